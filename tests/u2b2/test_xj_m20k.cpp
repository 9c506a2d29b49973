// The Caldrix M20K memory-block module: its registrar, the creator's records,
// population and port maps, and the translator's block description, LEIM
// lookup, core settings, signal selections and memory rows, over small
// memory atoms (u2b2_ram_test_support.h) and a test device whose one
// "mm_m20k" instance carries the settings of h/data/u2b2_core/m20k_settings.tsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "basicutil.h"
#include "chipentries.h"
#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dev_device.h"
#include "devcore_test_support.h"
#include "startupopts.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_mapping_test_support.h"
#include "u2b2_memory_tables.h"
#include "u2b2_port_map_db.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_xj_m20k_config_creator_module.h"
#include "u2b2_xj_m20k_ibr.h"
#include "u2b2_xj_m20k_translator_module.h"
#include "vx_test_support.h"

namespace {

using devtest::internal_error_of;
using ramtest::ATOM;
using ramtest::IN_TERM;
using ramtest::NETLIST_OF_ATOMS;
using ramtest::RECORD;
using XJ = U2B2_XJ_M20K_TRANSLATOR_MODULE;

// The name is taken relative to the u2b2 folder of the test data directory, so both the golden
// listing and the port-map graph are looked up there.
std::string fixture(const char* name) { return std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name; }

// Path of the one memory instance that make_m20k_device adds. The device builder, the fixtures and
// setting() all go through this constant, so they cannot drift apart. The sample-device tests use
// another device, whose instance has a different path.
const char* const M20K_PATH = "M20K_X1_Y1";

// Counts the 1 bits of one row. Summed over all rows it shows that nothing landed outside the
// expected places, which testing single bits cannot show.
int set_bits(const VTL_BOOL_VECTOR& bits) {
    int n = 0;
    for (uint32_t i = 0; i < bits.size(); ++i) n += bits.test(i) ? 1 : 0;
    return n;
}

// The golden listing; a listing that differs is written beside the build's
// test files as <name>.actual, for a look.
void expect_golden(const char* name, const std::string& actual) {
    // The comparison is over the whole text, so a changed order or a missing final newline counts
    // as a difference too. EXPECT rather than ASSERT lets the run go on to write the .actual file.
    const std::string expected = vxtest::read_file(fixture(name));
    EXPECT_EQ(expected, actual) << name;
    if (expected != actual) vxtest::write_file(std::string(VX_TEST_TMP_DIR) + "/" + name + ".actual", actual);
}

// A device with one "mm_m20k" instance (ports of the port-map graph) holding
// every setting the translator writes and the 128 memory rows, and one LAB.
std::unique_ptr<DBCM_DEVICE> make_m20k_device() {
    // The port names are a contract with the port-map tests. The outer block carries din0, din1,
    // clk0, clk1 and dout0, which those tests look up by name, while addr0 sits on the nested core
    // block and so is not a port of the memory block itself.
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("xjm20kdev"));
    IHC_BLOCK* core = d->create_block(BCM_SYMBOL("m20k_xcore"));
    core->add_port("addr0", IHC_PORT_TYPE_INPUT);
    IHC_BLOCK* m20k = d->create_block(BCM_SYMBOL("mm_m20k"));
    for (const char* p : {"din0", "din1", "clk0", "clk1"}) m20k->add_port(p, IHC_PORT_TYPE_INPUT);
    m20k->add_port("dout0", IHC_PORT_TYPE_OUTPUT);
    // The core becomes a nested block named xcore, which puts its port one level below the top of
    // the memory block. The port maps accept top-level ports only, and a test below relies on that
    // refusal.
    m20k->add_sub_block(core, "xcore");
    IHC_BLOCK* lab = d->create_block(BCM_SYMBOL("la_lab"));
    lab->add_port("i", IHC_PORT_TYPE_INPUT);
    d->get_or_create_intent(BCM_SYMBOL("m20k_xcore"));
    d->get_or_create_intent(BCM_SYMBOL("la_lab"));
    DBCM_INTENT* intent = d->get_or_create_intent(BCM_SYMBOL("mm_m20k"));
    // Each data row of the table is a setting name, a tab, and its allowed values separated by
    // commas. A row "s, tab, A,B" becomes an attribute s that accepts A or B. A value the
    // translator writes therefore has to be listed in the table for the test device to know it.
    std::ifstream in(std::string(VX_REGISTRY_DIR) + "/u2b2_core/m20k_settings.tsv");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // The text before the tab is the name and the text after it the value list, so a row needs
        // its tab. It also needs at least one value, because front() is taken from the list
        // further down.
        const std::size_t tab = line.find('\t');
        std::vector<std::string> values;
        std::istringstream split(line.substr(tab + 1));
        for (std::string v; std::getline(split, v, ',');) values.push_back(v);
        DBCM_ATTRIBUTE* a =
            DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(line.substr(0, tab).c_str()), values.size(), 8);
        for (const std::string& v : values) a->add_setting(BCM_SYMBOL(v.c_str()));
        // The first value listed is the attribute's default, so the order of the values within a
        // row matters.
        a->set_default(BCM_SYMBOL(values.front().c_str()));
        intent->add_attribute(a);
    }
    // The rows are plain bit vectors of 160 bits, not named values, so they come from the list of
    // row names and not from the settings table. 128 rows of 160 bits give 20480 bits.
    for (const char* row : U2B2_XJ_M20K_ERAM_ROWS)
        intent->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL(row), 160));
    d->add_bcm_intent_instance(BCM_SYMBOL("mm_m20k"), BCM_SYMBOL(M20K_PATH));
    // The LAB instance gives the creator test something of another type to pass over.
    d->add_bcm_intent_instance(BCM_SYMBOL("la_lab"), BCM_SYMBOL("LAB_X2_Y1"));
    return d;
}

// Reads one setting of the test instance as text. A setting that was not written comes back as
// "<unset>", so a failed comparison shows that plainly and get_symbol is not called for a name the
// instance does not hold.
std::string setting(DBCM_CHIP& chip, const DBCM_DEVICE& d, const char* attribute) {
    DBCM_INSTANCE& inst = chip.get_instance(d.get_path(M20K_PATH));
    return inst.symbol_exists(BCM_SYMBOL(attribute)) ? inst.get_symbol(BCM_SYMBOL(attribute)).cname() : "<unset>";
}

// Builds an input term at index 0 that is fed by output Q of another atom. The driver decides more
// than connectivity: a clock with a driver yields a register port in the timing map, one without
// yields an unregister port. The driving atom's number need not exist in the netlist.
IN_TERM driven(const char* type, unsigned driver_atom, bool inverted = false) {
    IN_TERM t{type, 0};
    t.has_driver = true;
    t.inverted = inverted;
    t.driver = ramtest::DRIVER{driver_atom, "Q", 0};
    return t;
}

// A RAM atom in RAM mode `mode` (flag on port A) whose two ports share a
// data width and width mode, each with write mode 78 and port B's clock.
ATOM& ram_atom(NETLIST_OF_ATOMS& netlist, unsigned id, int z, int mode, int width, int width_mode, int physical = 0) {
    // The atom is returned by reference so that a test can chain more flags and terms onto it.
    // Flags add up, so calling flag() again cannot replace write mode 78 or the clock flag 11. A
    // test that needs an atom without them clears the flags or builds the atom by hand.
    ATOM& atom = netlist.add(id, z);
    atom.width(0, width, width_mode).width(1, width, width_mode).physical(physical).view(0).flag(0, mode);
    atom.flag(0, 78).flag(1, 78).flag(1, 11);
    return atom;
}

// The environment of the translator tests: the store's manager, a chip of
// the test device and the translator.
struct XjM20kTranslate : testing::Test {
    void SetUp() override {
        // The store's manager is a process-wide singleton, and other tests in this program destroy
        // it. It is therefore created on demand here, and a test does not depend on which test ran
        // before it.
        if (!U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::create_instance();
        device = make_m20k_device();
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
    }
    void TearDown() override {
        // The read-before-write switches are global configuration. Clearing them here, whatever
        // the test did, keeps a case that stopped early from changing the result of later tests.
        cfg_test_clear_value("xj_enable_all_read_before_write_modes");
        cfg_test_clear_value("xj_enable_sp_read_before_write_modes");
        cfg_test_clear_value("xj_enable_tdp_read_before_write_modes");
    }
    // Binds the record's atoms as the creator does, then translates.
    std::string translate(RECORD& record, bool bind = true) {
        // The path comes first because it selects the instance that receives the settings; a
        // record without one is left alone by the translator. Binding then runs before
        // translation, since the LEIM look-up reads the bindings. The result is the text of the
        // internal error, or an empty string when there was none. Tests that take the routing
        // block away must pass bind as false.
        record.config().set_hpath(device->get_path(M20K_PATH));
        return internal_error_of([&] {
            if (bind) U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr();
            translator.translate(&record.config(), chip.get());
        });
    }
    std::string get(const char* attribute) { return setting(*chip, *device, attribute); }

    NETLIST_OF_ATOMS netlist;
    // The chip is built on a raw pointer to the device, so the device is declared first. Members
    // are destroyed in reverse order, and the chip goes before the device it refers to.
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    // One translator serves all translations of a test. get_block(), get_leim_map() and get_port()
    // give access to the state of the latest translation, so a test reads them before it
    // translates the next record.
    U2B2_XJ_M20K_TRANSLATOR_MODULE translator;
};

}  // namespace

// ---- registrar and creator -----------------------------------------------------------------

TEST(XjM20kRegistrar, ModuleForFamiliesFortyOneAndTenOnly) {
    // The registrar is found by its dynamic type among all registered ones. This proves that the
    // library registered it by itself, since the test creates none.
    U2B2_XJ_M20K_REGISTRAR* registrar = nullptr;
    for (U2B2_MODULE_REGISTRAR* r : U2B2_MODULE_REGISTRY::get_instance()->registrars())
        if (auto* x = dynamic_cast<U2B2_XJ_M20K_REGISTRAR*>(r)) registrar = x;
    ASSERT_NE(nullptr, registrar) << "the library's registrar is registered";
    // 8, 9 and 40 lie right next to the supported families 10 and 41, so a range check in place of
    // an exact comparison would show up here.
    for (int family : {8, 9, 40}) EXPECT_EQ(nullptr, registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
    for (int family : {41, 10}) {
        // The caller owns what create() returns, hence the unique_ptr. The two sub-modules are
        // reached through the module and are not deleted here.
        std::unique_ptr<U2B2_MODULE> module(registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
        ASSERT_NE(nullptr, module);
        EXPECT_EQ(BCM_SYMBOL("m20k"), module->get_type());
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_M20K_CONFIG_CREATOR_MODULE*>(module->get_config_creator_module()));
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_M20K_TRANSLATOR_MODULE*>(module->get_translator_module()));
        EXPECT_FALSE(module->run_on_empty_blocks());
    }
}

// One record per "mm_m20k" instance, none for another type, one however
// often the instance is offered.
TEST(XjM20kCreator, OneRecordPerMemoryInstance) {
    std::unique_ptr<DBCM_DEVICE> device = make_m20k_device();
    U2B2_XJ_M20K_CONFIG_CREATOR_MODULE creator;
    U2B2_CFG_DB db;
    // The second pass offers the same instances again. The creator has to recognise the record it
    // already made, because the database is shared by both passes.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = device->top_level_intent_instance_begin(); !it.is_end(); ++it)
            creator.create_configs(it.get_value(), &db);
    EXPECT_FALSE(db.config_exists(BCM_SYMBOL("LAB_X2_Y1")));
    const U2B2_CONFIG* config = db.get_config(BCM_SYMBOL(M20K_PATH));
    ASSERT_NE(nullptr, config);
    EXPECT_EQ(BCM_SYMBOL("m20k"), config->get_module());
    EXPECT_EQ(BCM_SYMBOL("mm_m20k"), config->get_type());
    EXPECT_EQ(device->get_path(M20K_PATH), config->get_hpath());
    // Creation alone leaves the UID property absent, not present with an empty value.
    EXPECT_FALSE(config->properties().exists(VSYM("UID")));
}

// Population over the mapping environment's die: the block is the one at
// the lowest atom's top-level place, its atoms are bound, "UTST_MODE" is
// false; an empty record gets no block; an atom without a place has no
// block and stops the run.
TEST(XjM20kCreator, PopulateFindsTheBlockAtTheLowestAtomsTopLevelPlace) {
    // The mapping environment sets up these singletons itself, so leftovers of earlier tests are
    // removed first. The store's manager goes first and the device database manager last. The same
    // sequence opens the grouping test below.
    if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    if (A2C_INTERFACE::get_instance()) A2C_INTERFACE::destroy_instance();
    if (DBCM_BUNDLE_SINGLETON::get_instance()) DBCM_BUNDLE_SINGLETON::destroy_instance();
    if (DBCM_DB_MANAGER::get_instance()) DBCM_DB_MANAGER::destroy_instance();
    u2test::MAP_ENV env;
    ASSERT_TRUE(env.tables_loaded);
    U2B2_XJ_M20K_CONFIG_CREATOR_MODULE creator;
    NETLIST_OF_ATOMS netlist;
    // Atoms after the first are slices of width 1, as the binder requires.
    ram_atom(netlist, 7, 1, 3, 1, 20).inputs.push_back(driven("CLK0", 50));
    ram_atom(netlist, 4, 2, 3, 20, 20).inputs.push_back(driven("CLK0", 51));
    ramtest::BRIDGE bridge(&netlist);
    U2B2_CFG_DB_MANAGER* store = U2B2_CFG_DB_MANAGER::get_instance();
    store->set_location(7, GEN_COORD(1, 0, 1, 0));  // below the LAB block at (1, 0)
    store->set_location(4, GEN_COORD(2, 0, 1, 0));  // below the one at (2, 0)

    U2B2_CONFIG empty(BCM_SYMBOL("m20k"), BCM_SYMBOL("mm_m20k"));
    // The check before the call matters: it proves that the manager seen afterwards was made by
    // populate_config and not by the environment.
    ASSERT_EQ(nullptr, env.entry->get_ibr_manager());
    creator.populate_config(&empty, env.entry.get(), env.bcm_device.get());
    EXPECT_NE(nullptr, env.entry->get_ibr_manager()) << "the manager is made even for an empty record";
    EXPECT_EQ(nullptr, empty.get_ibr_block());
    EXPECT_TRUE(empty.properties().exists(VSYM("UTST_MODE")));
    EXPECT_FALSE(empty.properties().get_bool(VSYM("UTST_MODE")));

    U2B2_CONFIG config(BCM_SYMBOL("m20k"), BCM_SYMBOL("mm_m20k"));
    config.set_netlist_bridge(&bridge);
    config.add_atom(7);
    config.add_atom(4);
    // The pointer is kept to show that the manager is made once per entry. A second one would drop
    // whatever the first had recorded for earlier records.
    const CDB_IBR_MANAGER* manager = env.entry->get_ibr_manager();
    creator.populate_config(&config, env.entry.get(), env.bcm_device.get());
    EXPECT_EQ(manager, env.entry->get_ibr_manager()) << "later records use the same manager";
    ASSERT_NE(nullptr, config.get_ibr_block());
    EXPECT_EQ(2, config.get_ibr_block()->get_location().get_x()) << "atom 4, the lowest id";
    EXPECT_EQ(0, config.get_ibr_block()->get_location().get_z()) << "the top-level block";
    EXPECT_FALSE(config.properties().get_bool(VSYM("UTST_MODE")));
    // One graph port found for atom 4's CLK0 shows that population ran the binder as well as
    // choosing the block.
    EXPECT_EQ(1u, config.get_ibr_block()
                      ->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{4, ITERM_SYMBOL("CLK0"), 0})
                      .size());
    // The atoms leave the record before it is destroyed. Records that the tests build directly are
    // emptied this way throughout, also after a failed call, as with atom 99 below.
    config.remove_atom(7);
    config.remove_atom(4);

    U2B2_CONFIG unplaced(BCM_SYMBOL("m20k"), BCM_SYMBOL("mm_m20k"));
    unplaced.set_netlist_bridge(&bridge);
    // The store was given no location for atom 99, so no block can be found. This is told apart
    // from the empty record above, which has no atom to place and passes without a block.
    unplaced.add_atom(99);
    EXPECT_NE(std::string::npos,
              internal_error_of([&] { creator.populate_config(&unplaced, env.entry.get(), env.bcm_device.get()); })
                  .find("config->m_block != NULL"));
    unplaced.remove_atom(99);
}

namespace {

// Port maps over the small graph: atom 1 with two data inputs, two clocks
// (CLK0 driven, CLK1 not), an output, and terms the block has no graph port for.
class XjM20kPortMap : public testing::Test {
protected:
    void SetUp() override {
        if (!U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::create_instance();
        // The graph is parsed from a small text fixture. Its graph ports, such as A_DIN0 and
        // LEIMCLK0, are the names that bind() takes, and the ports they lead to are those of the
        // test device.
        const std::string text = vxtest::read_file(fixture("m20k_port_map.graph"));
        std::string error;
        graph = CDB_IBR_GRAPH::parse("m20k_port_map.graph", text.data(), text.size(), &error);
        ASSERT_NE(nullptr, graph) << error;
        device = make_m20k_device();
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        // The port maps look the instance up through a const chip, which cannot create it. A
        // sparse chip starts without it, so it is touched once here.
        chip->get_instance(BCM_SYMBOL(M20K_PATH));  // made before the const look-up
        ATOM& atom = ram_atom(netlist, 1, 0, 3, 2, 2);
        // The terms exist on the atom from the start, but none is bound to a graph port yet. Each
        // test binds what it needs, and the terms left over serve as the unbound cases.
        atom.in("PORTADATAIN", 2).out("PORTBDATAOUT", 1).in("PORTAADDR", 1).in("PORTABYTEENAMASKS", 1);
        atom.inputs.push_back(driven("CLK0", 9));
        atom.inputs.push_back(IN_TERM{"CLK1", 0});
        atom.inputs.push_back(IN_TERM{"ENA0", 0});
        bridge.reset(new ramtest::BRIDGE(&netlist));
        record.reset(new U2B2_CONFIG(BCM_SYMBOL("m20k"), BCM_SYMBOL("mm_m20k")));
        record->set_hpath(device->get_path(M20K_PATH));
        // The record gets its bridge before its first atom, the order the creator test uses as
        // well. The bridge wraps the fixture's netlist and both outlive the record.
        record->set_netlist_bridge(bridge.get());
        record->add_atom(1);
        reset_block();
    }
    void TearDown() override {
        // The guard covers a SetUp that stopped at the graph assertion, before the record was
        // made; TearDown still runs then.
        if (record) record->remove_atom(1);
    }
    // Replaces the block by one without bindings. The old block is freed by the reset, so the
    // record is given the new pointer at once. The fixture owns the block and the record merely
    // refers to it, which is why another record can share it in a test below.
    void reset_block() {
        block.reset(new CDB_IBR_BLOCK(CDB_IBR_SYMBOL("mm_m20k"), GEN_COORD(1, 1, 0, 0), graph.get()));
        record->set_ibr_block(block.get());
    }
    // Ties a graph port to a term of atom 1. Inputs and outputs have separate symbol spaces, so an
    // output has to be asked for with the last argument. ASSERT_TRUE in this helper leaves the
    // helper only; the test itself goes on.
    void bind(const char* graph_port, const char* type, unsigned index = 0, bool output = false) {
        const VSYM symbol = output ? VSYM(OTERM_SYMBOL(type)) : VSYM(ITERM_SYMBOL(type));
        ASSERT_TRUE(block->bind_graph_port_to_logical_port(CDB_IBR_SYMBOL(graph_port),
                                                           CDB_IBR_LOGICAL_PORT{1, symbol, index}));
    }
    VGL::UID32 port(const char* path, const char* name) const {
        return device->get_port_id(device->get_path(path), BCM_SYMBOL(name));
    }
    // Copies the mapped ids into a vector so that they can be compared with an expected list in
    // one step. An unmapped port gives an empty list, not an error.
    static std::vector<VGL::UID32> ids(const U2B2_PORT_MAP_DB& db, const U2B2_LOGICAL_PORT& p,
                                       U2B2_PORT_MAP_TYPE_ENUM type) {
        const auto& v = db.get(p, type);
        return std::vector<VGL::UID32>(v.begin(), v.end());
    }

    NETLIST_OF_ATOMS netlist;
    std::unique_ptr<ramtest::BRIDGE> bridge;
    // The block is built on a raw pointer to the graph and the record refers to the block. This
    // order of declaration destroys the record first, then the block, then the graph.
    std::unique_ptr<CDB_IBR_GRAPH> graph;
    std::unique_ptr<CDB_IBR_BLOCK> block;
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    std::unique_ptr<U2B2_CONFIG> record;
    U2B2_XJ_M20K_CONFIG_CREATOR_MODULE creator;
};

}  // namespace

TEST_F(XjM20kPortMap, BoundPortsMapToTheirBlockPortsAndClocksGiveRegisters) {
    bind("A_DIN0", "PORTADATAIN", 0);
    bind("A_DIN1", "PORTADATAIN", 1);
    bind("B_DOUT0", "PORTBDATAOUT", 0, true);
    bind("LEIMCLK0", "CLK0");
    bind("LEIMCLK1", "CLK1");
    // Both maps go into one database under different map types, so the table can check that
    // neither call disturbs the other's entries.
    U2B2_PORT_MAP_DB db;
    creator.port_map_timing(&db, record.get(), chip.get());
    creator.port_map_top_level(&db, record.get(), chip.get());
    const VGL::UID32 clk0 = port(M20K_PATH, "clk0"), clk1 = port(M20K_PATH, "clk1");
    using P = std::vector<VGL::UID32>;
    // The register names carry the clock's number: CLK0 gives register_clock0 and CLK1 gives
    // register_clock1. CLK0 has a driver, so the registered form is expected for it; CLK1 has none
    // and gets the unregistered form.
    const U2B2_LOGICAL_PORT reg0 = U2B2_LOGICAL_PORT_FACTORY::create_register_port(1, "register_clock0", 0);
    const U2B2_LOGICAL_PORT unreg1 = U2B2_LOGICAL_PORT_FACTORY::create_unregister_port(1, "register_clock1", 0);
    const struct {
        const char* what;
        U2B2_LOGICAL_PORT port;
        P timing, top_level;
    } cases[] = {
        {"data 0", U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("PORTADATAIN"), 0), {port(M20K_PATH, "din0")}, {port(M20K_PATH, "din0")}},
        {"data 1", U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("PORTADATAIN"), 1), {port(M20K_PATH, "din1")}, {port(M20K_PATH, "din1")}},
        {"output", U2B2_LOGICAL_PORT(1, OTERM_SYMBOL("PORTBDATAOUT"), 0), {port(M20K_PATH, "dout0")}, {port(M20K_PATH, "dout0")}},
        {"clock 0", U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("CLK0"), 0), {clk0}, {clk0}},
        {"clock 1", U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("CLK1"), 0), {clk1}, {clk1}},
        {"driven clock's register", reg0, {clk0}, {}},
        {"undriven clock's unregister", unreg1, {clk1}, {}},
        {"unbound address", U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("PORTAADDR"), 0), {}, {}},
        {"unbound enable", U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("ENA0"), 0), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.timing, ids(db, c.port, TIMING));
        EXPECT_EQ(c.top_level, ids(db, c.port, TOP_LEVEL));
        // An unbound term such as PORTAADDR is skipped silently. It has no entry, and it is not
        // recorded as deliberately unmapped either, which would be a different statement to the
        // readers of the database.
        EXPECT_FALSE(db.has_unmap(c.port));
        EXPECT_FALSE(db.has_timing_unmap(c.port));
    }
    // The opposite forms must be absent, so a clock appears as either registered or unregistered
    // but not as both.
    EXPECT_EQ(P{}, ids(db, U2B2_LOGICAL_PORT_FACTORY::create_unregister_port(1, "register_clock0", 0), TIMING));
    EXPECT_EQ(P{}, ids(db, U2B2_LOGICAL_PORT_FACTORY::create_register_port(1, "register_clock1", 0), TIMING));
}

TEST_F(XjM20kPortMap, UnboundClockGivesNoRegisterAndEmptyOrPathlessRecordsMapNothing) {
    U2B2_PORT_MAP_DB db;
    creator.port_map_timing(&db, record.get(), chip.get());
    EXPECT_TRUE(ids(db, U2B2_LOGICAL_PORT_FACTORY::create_register_port(1, "register_clock0", 0), TIMING).empty());
    EXPECT_TRUE(ids(db, U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("CLK0"), 0), TIMING).empty());

    // The clock is bound now, so the missing path is the sole reason for the pathless record to
    // map nothing. The empty record after it has the path but no atoms. Both write to the database
    // already used above, which must still hold nothing for CLK0.
    bind("LEIMCLK0", "CLK0");
    U2B2_CONFIG pathless(BCM_SYMBOL("m20k"), BCM_SYMBOL("mm_m20k"));
    pathless.set_netlist_bridge(bridge.get());
    pathless.set_ibr_block(block.get());
    pathless.add_atom(1);
    creator.port_map_timing(&db, &pathless, chip.get());
    creator.port_map_top_level(&db, &pathless, chip.get());
    pathless.remove_atom(1);
    U2B2_CONFIG empty(BCM_SYMBOL("m20k"), BCM_SYMBOL("mm_m20k"));
    empty.set_hpath(device->get_path(M20K_PATH));
    creator.port_map_timing(&db, &empty, chip.get());
    creator.port_map_top_level(&db, &empty, chip.get());
    EXPECT_TRUE(ids(db, U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("CLK0"), 0), TIMING).empty());
    EXPECT_TRUE(ids(db, U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("CLK0"), 0), TOP_LEVEL).empty());
}

TEST_F(XjM20kPortMap, SeveralGraphPortsOrABlockPortBelowTheBlockAreInternalErrors) {
    // Two graph ports are tied to the same bit of the same term, which leaves no single physical
    // port to map it to. The timing map names the logical port in its message, while the top-level
    // map does not.
    bind("A_DIN0", "PORTADATAIN", 0);
    bind("A_DIN1", "PORTADATAIN", 0);
    U2B2_PORT_MAP_DB db;
    EXPECT_NE(std::string::npos, internal_error_of([&] { creator.port_map_timing(&db, record.get(), chip.get()); })
                                     .find("XJ M20k has logical port (1, PORTADATAIN, 0) mapped to multiple physical ports"));
    EXPECT_NE(std::string::npos, internal_error_of([&] { creator.port_map_top_level(&db, record.get(), chip.get()); })
                                     .find("XJ M20k has logical port mapped to multiple physical ports"));
    for (const char* graph_port : {"A_ADD0", "A_BE0"}) {
        SCOPED_TRACE(graph_port);
        // The double binding from above would raise its own error first, so each round starts from
        // a block without bindings and an empty database.
        reset_block();
        bind(graph_port, "PORTAADDR");
        U2B2_PORT_MAP_DB fresh;
        EXPECT_NE(std::string::npos, internal_error_of([&] { creator.port_map_top_level(&fresh, record.get(), chip.get()); })
                                         .find("ibr_bcm_port.m_top_level"));
        EXPECT_NE(std::string::npos, internal_error_of([&] { creator.port_map_timing(&fresh, record.get(), chip.get()); })
                                         .find("ibr_bcm_port.m_top_level"));
    }
}

// ---- LEIM lookup ---------------------------------------------------------------------------

TEST_F(XjM20kTranslate, LeimFromTheRoutedGraphPortAndTheTermsInversion) {
    // Each row is one look-up: port type, term, inversion and graph port give the LEIM number. The
    // graph port alone does not decide it. LEIMCLK1 gives 3 for port type 33 inverted and 4 for
    // port type 34 not inverted, while MEMCLKE gives 20 for both 88 and 89.
    const struct {
        int32_t port_type;
        const char* term;     // the atom's term of that type, "" for none
        bool inverted;
        const char* graph_port;  // "" for none
        int32_t leim;
    } cases[] = {
        {33, "CLK0", false, "LEIMCLK0", 0},     {33, "CLK0", true, "LEIMCLK0", 2},
        {33, "CLK0", false, "MEMCLKA", 1},      {33, "CLK0", true, "LEIMCLK1", 3},
        {34, "CLK1", false, "LEIMCLK1", 4},     {34, "CLK1", true, "MEMCLKB", 7},
        {37, "CLR0", true, "LEIMCLR0", 10},     {38, "CLR1", false, "LEIMCLR0", 13},
        {38, "CLR1", true, "LEIMCLR1", 14},     {39, "ENA0", false, "LEIMCE01", 29},
        {40, "ENA1", true, "LEIMCE00", 30},     {41, "ENA2", false, "LEIMCE00", 38},
        {42, "ENA3", true, "LEIMCE11", 35},     {88, "PORTAWE", false, "MEMCLKE", 20},
        {88, "PORTAWE", true, "LEIMWE1", 25},   {89, "PORTARE", true, "LEIMRE0", 22},
        {89, "PORTARE", false, "MEMCLKE", 20},  {100, "PORTBWE", false, "MEMCLKF", 21},
        {101, "PORTBRE", true, "MEMCLKF", 27},  {101, "PORTBRE", false, "LEIMRE1", 17},
        {33, "CLK0", false, "", 38},
        // No term: a port-B enable counts as inverted unless the block is
        // simple or true dual port or packed (mode 4 here); others are not inverted.
        {100, "", false, "LEIMWE0", 24},        {39, "", false, "LEIMCE00", 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.port_type) + " " + c.graph_port);
        // A new netlist and record per row keep a binding of one row from being found by the next.
        NETLIST_OF_ATOMS atoms;
        ATOM& atom = ram_atom(atoms, 1, 0, 4, 20, 20);
        if (*c.term) atom.inputs.push_back(driven(c.term, 5, c.inverted));
        RECORD record(atoms, "mm_m20k", {1});
        if (*c.graph_port) {
            // Without a term the binding still needs a symbol, and it must be the one the look-up
            // searches for. The two rows without a term use 100 and 39, hence the choice of
            // PORTBWE or ENA0. A new row of that kind with another port type has to extend this
            // expression.
            const char* type = *c.term ? c.term : (c.port_type == 100 ? "PORTBWE" : "ENA0");
            ASSERT_TRUE(record.block().bind_graph_port_to_logical_port(
                CDB_IBR_SYMBOL(c.graph_port), CDB_IBR_LOGICAL_PORT{1, ITERM_SYMBOL(type), 0}));
        }
        // The creator's population step, which writes this property, is not run here, so the test
        // sets it itself.
        record.config().properties().set_bool(VSYM("UTST_MODE"), false);
        EXPECT_EQ(c.leim, translator.get_leim_from_ibr(&record.config(), c.port_type));
    }
    NETLIST_OF_ATOMS atoms;
    ram_atom(atoms, 1, 0, 4, 20, 20).inputs.push_back(driven("CLK0", 5));
    RECORD record(atoms, "mm_m20k", {1});
    // Two graph ports for one clock term make the answer ambiguous, and the look-up insists on
    // exactly one. No bound port is not an error: the table expects 38 for it.
    for (const char* p : {"LEIMCLK0", "LEIMCLK1"})
        record.block().bind_graph_port_to_logical_port(CDB_IBR_SYMBOL(p), CDB_IBR_LOGICAL_PORT{1, ITERM_SYMBOL("CLK0"), 0});
    EXPECT_NE(std::string::npos,
              internal_error_of([&] { translator.get_leim_from_ibr(&record.config(), 33); }).find("port_ids.size() == 1"));
    // 81 is not among the port types the look-up handles. It is refused with and without the test
    // mode, as the next test repeats.
    EXPECT_NE(std::string::npos, internal_error_of([&] { translator.get_leim_from_ibr(&record.config(), 81); })
                                     .find("Invalid logical port to IBR"));
}

// In "UTST_MODE" the result is fixed by the port type, the routing block untouched.
TEST_F(XjM20kTranslate, TestModeFixesTheLeimByPortType) {
    ram_atom(netlist, 1, 0, 4, 20, 20);
    RECORD record(netlist, "mm_m20k", {1});
    // With the block removed, a look-up that touched the routing would have nothing to read. The
    // term and its inversion play no part either, since the atom has no input terms at all.
    record.config().set_ibr_block(nullptr);
    record.config().properties().set_bool(VSYM("UTST_MODE"), true);
    // Pairs of port type and expected LEIM. The values are a fixed choice of their own and need
    // not match a routed block: 34 gives 5 here, but 4 or 7 in the routed cases above.
    const int32_t expected[][2] = {{9224, 38}, {33, 0},  {34, 5},  {37, 8},   {38, 12},  {39, 28}, {40, 29},
                                   {41, 32},   {42, 33}, {88, 18}, {89, 16}, {100, 25}, {101, 17}};
    for (const auto& e : expected) EXPECT_EQ(e[1], translator.get_leim_from_ibr(&record.config(), e[0])) << e[0];
    EXPECT_NE(std::string::npos, internal_error_of([&] { translator.get_leim_from_ibr(&record.config(), 81); })
                                     .find("Invalid logical port to IBR"));
}

// ---- block description and core settings ---------------------------------------------------

// An empty record gets its rows cleared and the 82 defaults, nothing else;
// a record without a path is left alone.
TEST_F(XjM20kTranslate, EmptyRecordGetsClearedRowsAndTheDefaults) {
    RECORD record(netlist, "mm_m20k", {});
    ASSERT_EQ("", translate(record, false));
    DBCM_INSTANCE& inst = chip->get_instance(device->get_path(M20K_PATH));
    // The table of defaults serves as the expected result too, so this checks that every default
    // reaches the chip. It does not check the values in the table themselves.
    for (const U2B2_SETTING_DEFAULT& row : U2B2_XJ_M20K_XCORE_DEFAULTS) EXPECT_EQ(row.value, get(row.setting));
    for (const char* row : U2B2_XJ_M20K_ERAM_ROWS) EXPECT_EQ(std::string(160, '0'), inst.get_bitvec(BCM_SYMBOL(row)).to_string());

    // A second chip is needed because the first already holds the defaults, which would hide a
    // write made by the pathless record. One setting from the defaults stands for all of them.
    std::unique_ptr<DBCM_CHIP> other(new DBCM_SPARSE_CHIP(device.get()));
    U2B2_CONFIG pathless(BCM_SYMBOL("m20k"), BCM_SYMBOL("mm_m20k"));
    translator.translate(&pathless, other.get());
    EXPECT_FALSE(other->get_instance(device->get_path(M20K_PATH)).symbol_exists(BCM_SYMBOL("xcore__m20k_pwrdwn")));
}

// The whole setting listing of a simple-dual-port x20 block with a clear,
// an output register and inverted enables: a golden.
TEST_F(XjM20kTranslate, SimpleDualPortBlockSettingsGolden) {
    ATOM& atom = ram_atom(netlist, 1, 0, 3, 20, 20);
    atom.flag(1, 9).flag(1, 26).flag(1, 21);       // port B's output registered on clock 1, cleared
    atom.flag(0, 20).flag(0, 65).flag(0, 75);      // port A's address clear, input enable, flow-through
    atom.inputs.push_back(driven("CLK0", 5));
    atom.inputs.push_back(driven("CLK1", 6));
    atom.inputs.push_back(driven("CLR0", 7));
    // ENA0 and PORTAWE are inverted at their terms, so the listing also depends on the inverted
    // LEIM numbers and not just on the routing.
    atom.inputs.push_back(driven("ENA0", 8, true));
    atom.inputs.push_back(driven("PORTAWE", 9, true));
    RECORD record(netlist, "mm_m20k", {1});
    ASSERT_EQ("", translate(record));
    std::string listing;
    DBCM_INSTANCE& inst = chip->get_instance(device->get_path(M20K_PATH));
    // The listing follows the order of the defaults table, one "name value" line per setting.
    // Reordering that table or adding to it changes the golden text even when the translation
    // stays the same.
    for (const U2B2_SETTING_DEFAULT& row : U2B2_XJ_M20K_XCORE_DEFAULTS)
        listing += std::string(row.setting) + " " + inst.get_symbol(BCM_SYMBOL(row.setting)).cname() + "\n";
    expect_golden("m20k_sdp_x20.settings", listing);
}

TEST_F(XjM20kTranslate, WidthSumsDecideWideAndAWideBlockStreamsNothingThrough) {
    // An x10 atom and width-1 slices: sums 20 and 21.
    for (const int slices : {10, 11}) {
        SCOPED_TRACE(std::to_string(slices) + " slices");
        const bool wide = slices == 11;
        NETLIST_OF_ATOMS atoms;
        ram_atom(atoms, 1, 0, 3, 10, 20).flag(0, 75).flag(1, 75);
        std::vector<unsigned> ids = {1};
        for (int n = 0; n < slices; ++n) {
            ram_atom(atoms, static_cast<unsigned>(2 + n), 1 + n, 3, 1, 20);
            ids.push_back(static_cast<unsigned>(2 + n));
        }
        RECORD record(atoms, "mm_m20k", ids);
        // The translator leaves a setting alone that the chip already holds, so a chip reused from
        // the round before would keep that round's values. This is why the loops here make a new
        // chip for every round.
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        ASSERT_EQ("", translate(record));
        EXPECT_EQ(wide, translator.get_block().wide);
        EXPECT_EQ(wide ? "XCORE__A_FLOW_THROUGH_OFF" : "XCORE__A_FLOW_THROUGH_ON", get("xcore__m20k_a_data_flow_thru"));
        EXPECT_EQ(wide ? "XCORE__B_FLOW_THROUGH_OFF" : "XCORE__B_FLOW_THROUGH_ON", get("xcore__m20k_b_data_flow_thru"));
        EXPECT_EQ("XCORE__SIMPLE_DUAL_PORT", get("xcore__m20k_true_dual_port"));
    }
}

// Two atoms of port-A widths 10 and 10 are not wide, 10 and 11 are: in the
// fixed test mode, whose LEIM inputs need no binding.
TEST_F(XjM20kTranslate, TwoAtomsWidthsTenAndTenOrElevenInTheTestMode) {
    for (const int second : {10, 11}) {
        SCOPED_TRACE(second);
        NETLIST_OF_ATOMS atoms;
        ram_atom(atoms, 1, 0, 3, 10, 20);
        ram_atom(atoms, 2, 1, 3, second, 20);
        // The binder takes only width-1 atoms after the first, so a second atom of width 10 or 11
        // cannot be bound. The test mode avoids the binder: the block is removed, the LEIMs are
        // fixed, and translate() is told not to bind.
        RECORD record(atoms, "mm_m20k", {1, 2});
        record.config().set_ibr_block(nullptr);
        record.config().properties().set_bool(VSYM("UTST_MODE"), true);
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        ASSERT_EQ("", translate(record, false));
        EXPECT_EQ(second == 11, translator.get_block().wide);
        // The LEIM map is keyed by port type, and the first half of its value is the LEIM. 25 for
        // port type 100 is the number the test mode fixes for it.
        EXPECT_EQ(25, translator.get_leim_map().find(100).value().first);
        EXPECT_EQ("XSECMUX__XMUXS0B__XWE__OUT_SEL_INV_IN0", get("xsecmux__xmuxs0b__xwe__m20k_3to1_inv_sel"));
        EXPECT_EQ("XSECMUX__XMUXS0B__XCLK__CLK_SEL_CK1", get("xsecmux__xmuxs0b__xclk__m20k_clk_sel_s0"));
    }
}

// An initialised x32 block with ECC: the four ECC settings and its rows as
// codewords of its contents.
TEST_F(XjM20kTranslate, EccBlockWritesCodewordRows) {
    ATOM& atom = ram_atom(netlist, 1, 0, 3, 32, 32);
    atom.flag(0, 2).flag(0, 80).addresses(0, 0, 511);
    // 32 bits for each of 512 addresses give 16384 bits. Setting every seventh bit varies the
    // pattern from word to word, since 7 does not divide 512.
    atom.content = VTL_BOOL_VECTOR(32 * 512);
    for (uint32_t i = 0; i < atom.content.size(); i += 7) atom.content.set(i);
    RECORD record(netlist, "mm_m20k", {1});
    ASSERT_EQ("", translate(record));
    EXPECT_EQ("XCORE__ECC_ON_PIPELINE", get("xcore__m20k_ecc"));
    EXPECT_EQ("XCORE__ECC_ENC_WRAPBACK_ON", get("xcore__m20k_ecc_enc_wrapback"));
    EXPECT_EQ("XCORE__ENCODER_ON", get("xcore__m20k_ecc_encoder"));
    EXPECT_EQ("XCORE__ECC_WRAPBACK_ON", get("xcore__m20k_ecc_wrapback"));
    // The x32 block is stored in x40 mode because a codeword holds 32 data bits and 8 check bits.
    EXPECT_EQ("XCORE__A_X40_MODE", get("xcore__m20k_a_data_width"));
    std::vector<VTL_BOOL_VECTOR> expected;
    // The expected rows come from the same builder the translator uses, so this checks that
    // contents, widths and the ECC choice are passed on correctly. The codewords themselves are
    // checked bit by bit in a later test. Steps of 31 sample rows 0, 31, 62, 93 and 124.
    XJ::build_eram_rows(atom.content, 32, 32, false, true, &expected);
    DBCM_INSTANCE& inst = chip->get_instance(device->get_path(M20K_PATH));
    for (unsigned r = 0; r < 128; r += 31)
        EXPECT_EQ(expected[r].to_string(), inst.get_bitvec(BCM_SYMBOL(U2B2_XJ_M20K_ERAM_ROWS[r])).to_string()) << r;
}

// The debug lines of a translation: per atom its width modes and side, the
// LEIM results, the signal table, the memory rows (or why there are none).
TEST_F(XjM20kTranslate, DebugLines) {
    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so it must be taken out before this
    // function returns.
    MSG_DEBUG_SINK previous =
        msg_set_debug_sink([&lines](const char*, int, const std::string& text) { lines.push_back(text); });
    ATOM& atom = ram_atom(netlist, 1, 0, 3, 20, 20);
    atom.flag(0, 2).addresses(0, 0, 1023);
    atom.content = VTL_BOOL_VECTOR(20 * 1024);
    atom.content.set(0);
    atom.inputs.push_back(driven("CLK0", 5));
    RECORD record(netlist, "mm_m20k", {1});
    const std::string error = translate(record);
    // The second atom has no contents and no initialisation flag, so its translation takes the
    // early exit. That adds the "not initialized" line to the list and no memory rows.
    NETLIST_OF_ATOMS plain;
    ram_atom(plain, 1, 0, 3, 20, 20);
    RECORD uninitialised(plain, "mm_m20k", {1});
    chip.reset(new DBCM_SPARSE_CHIP(device.get()));
    const std::string second = translate(uninitialised);
    // The previous sink goes back before the first ASSERT. An ASSERT returns from the test, and
    // the global sink would then keep a reference to a vector that no longer exists.
    msg_set_debug_sink(previous);
    ASSERT_EQ("", error);
    ASSERT_EQ("", second);
    auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // Lines are compared whole, so the trailing blank and newline in some of them are part of the
    // expected text.
    for (const char* line : {"atom no.1 - a_width_mode = 20 \n", "atom no.1 - b_width_mode = 20 \n",
                             "this atom is for A side \n", "U2B2: get_leim_from_ibr - set CLK0 with 0",
                             "U2B2: get_leim_from_ibr - Skipped inversion for, CLR1", "signal_info for port 1",
                             "U2B2_XJ_M20K_CORECLK = 33", "s1_clk for port 0", "s1_clk, outclk_leim = 0",
                             "s1_clr, addclr_phys = 9224", "translate_eram_bitvec, addr_wide_offset = 10",
                             "Exiting translate_eram_bitvec, RAM not initialized."})
        EXPECT_TRUE(has(line)) << line;
    // The row is printed with its highest bit first, so bit 0 is the last character after 159
    // zeros.
    EXPECT_TRUE(has("Row 0:  " + std::string(159, '0') + "1")) << "bit 0 of address 0 at row bit 0";
    // Exactly 128 row lines come from the two translations together, so the uninitialised block
    // printed none.
    EXPECT_EQ(128, std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Row ", 0) == 0; }));
}

// Write mode 79 (read before write) by RAM mode and switches.
TEST_F(XjM20kTranslate, ReadBeforeWriteByRamModeAndSwitch) {
    // Mode 3 needs no switch. Mode 4 needs the sp or the all switch, and the tdp switch does not
    // help it. Mode 29 needs the tdp or the all switch. The message names the configuration that
    // was refused.
    const struct {
        int ram_mode;
        const char* switch_on;  // "" for none
        const char* error;      // "" for the OFF form
    } cases[] = {
        {3, "", ""},
        {4, "", "XJ read before write mode in single port configuration is detected"},
        {4, "xj_enable_sp_read_before_write_modes", ""},
        {4, "xj_enable_tdp_read_before_write_modes", "XJ read before write mode in single port configuration is detected"},
        {4, "xj_enable_all_read_before_write_modes", ""},
        {29, "", "XJ read before write mode in true dual port configuration is detected"},
        {29, "xj_enable_tdp_read_before_write_modes", ""},
        {29, "xj_enable_all_read_before_write_modes", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ram_mode) + " " + c.switch_on);
        if (*c.switch_on) cfg_test_set_value(c.switch_on, "on");
        NETLIST_OF_ATOMS atoms;
        ATOM& atom = ram_atom(atoms, 1, 0, c.ram_mode, 20, 20);
        // ram_atom has already given port A write mode 78, and flags cannot be taken away one by
        // one. The whole set is replaced by an empty one, and then the RAM mode has to be given
        // again along with 79. Port B keeps its 78.
        atom.flags[0] = VTL_BOOL_VECTOR(87);
        atom.flag(0, c.ram_mode).flag(0, 79);
        RECORD record(atoms, "mm_m20k", {1});
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        const std::string error = translate(record);
        // The switch is cleared straight after the translation, ahead of the checks and the
        // continue, so the next case starts with all switches off.
        if (*c.switch_on) cfg_test_clear_value(c.switch_on);
        if (*c.error) {
            EXPECT_NE(std::string::npos, error.find(c.error)) << error;
            continue;
        }
        ASSERT_EQ("", error);
        EXPECT_EQ("XCORE__A_FAST_WRITE_OFF", get("xcore__m20k_a_fast_write"));
        EXPECT_EQ("XCORE__B_FAST_WRITE_OFF", get("xcore__m20k_b_fast_write"));
    }
}

TEST_F(XjM20kTranslate, CoreSettingRefusals) {
    // Each case breaks one thing and leaves the rest valid, so the expected message can come from
    // that thing alone. Two values mean "leave the flag out": 2 for the RAM mode and 0 for port
    // B's write mode.
    const struct {
        const char* what;
        int ram_mode, width_mode, write_b;
        bool bind;  // the binder refuses a width mode it has no address width for
        const char* error;
    } cases[] = {
        {"RAM mode", 2, 20, 78, true, "Unknown RAM Mode"},
        {"width mode", 3, 3, 78, false, "Unknown Port A RAM Data Width"},
        {"port B write mode", 3, 20, 0, true, "Unknown Port B RAM Write Mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NETLIST_OF_ATOMS atoms;
        // The atom is built by hand because ram_atom would give it a RAM mode and both write
        // modes, and leaving one of these out is the point of two of the cases.
        ATOM& atom = atoms.add(1, 0);
        atom.width(0, 20, c.width_mode).width(1, 20, 20).physical(0).view(0).flag(0, 78).flag(1, 11);
        if (c.ram_mode != 2) atom.flag(0, c.ram_mode);
        if (c.write_b) atom.flag(1, c.write_b);
        RECORD record(atoms, "mm_m20k", {1});
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        EXPECT_NE(std::string::npos, translate(record, c.bind).find(c.error));
    }
    // A read-only block writes no fast-write setting of its own: the default stays.
    NETLIST_OF_ATOMS atoms;
    ATOM& rom = atoms.add(1, 0);
    rom.width(0, 20, 20).width(1, 20, 20).physical(0).view(0).flag(0, 1);
    RECORD record(atoms, "mm_m20k", {1});
    chip.reset(new DBCM_SPARSE_CHIP(device.get()));
    ASSERT_EQ("", translate(record));
    // The setting is picked by its position in the defaults table. Index 5 has to remain the
    // fast-write setting meant here; if the table is reordered, this line would quietly check
    // something else.
    EXPECT_EQ(U2B2_XJ_M20K_XCORE_DEFAULTS[5].value, get(U2B2_XJ_M20K_XCORE_DEFAULTS[5].setting));
}

// ---- signal selections -----------------------------------------------------------------------

TEST_F(XjM20kTranslate, SignalSelectionCases) {
    // Port B's clear through LEIM 14: the B prefix on the b half's clear.
    {
        NETLIST_OF_ATOMS atoms;
        ATOM& atom = ram_atom(atoms, 1, 0, 29, 10, 10);
        atom.flag(1, 20).flag(1, 25);  // port B's address clear on clear 1
        atom.inputs.push_back(driven("CLR1", 5, true));
        RECORD record(atoms, "mm_m20k", {1});
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        ASSERT_EQ("", translate(record));
        // Port type 38 with CLR1 inverted through LEIMCLR1 is 14, as in the look-up table above.
        // The inversion then shows up in the s0 setting, while the s1 setting names the plain
        // clear 1.
        EXPECT_EQ(14, translator.get_leim_map().find(38).value().first);
        EXPECT_EQ("XSECMUX__XMUXS0B__XCLR__CLR_SEL_INV_CLR0", get("xsecmux__xmuxs0b__xclr__m20k_clr_sel_s0"));
        EXPECT_EQ("XSECMUX__XMUXS1B__XADDCLR__CLR_SEL_CLR1", get("xsecmux__xmuxs1b__xaddclr__m20k_clr_sel_s1"));
    }
    // A wide read-only block: port A's read enable on LEIM 16 also fixes
    // the b half, which port B's own read enable then leaves.
    {
        NETLIST_OF_ATOMS atoms;
        ATOM& atom = atoms.add(1, 0);
        atom.width(0, 40, 40).width(1, 40, 40).physical(0).view(0).flag(0, 1);
        RECORD record(atoms, "mm_m20k", {1});
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        ASSERT_EQ("", translate(record));
        EXPECT_EQ(16, translator.get_leim_map().find(89).value().first);
        EXPECT_EQ("XSECMUX__XMUXS0A__XRE__OUT_SEL_IN0", get("xsecmux__xmuxs0a__xre__m20k_3to1_inv_sel"));
        EXPECT_EQ("XSECMUX__XMUXS0B__XRE__OUT_SEL_IN1", get("xsecmux__xmuxs0b__xre__m20k_3to1_inv_sel"));
        EXPECT_EQ("XSECMUX__XMUXS0A__XWE__OUT_SEL_INV_IN0", get("xsecmux__xmuxs0a__xwe__m20k_3to1_inv_sel"));
        EXPECT_EQ("XSECMUX__XMUXS0B__XWE__OUT_SEL_INV_IN0", get("xsecmux__xmuxs0b__xwe__m20k_3to1_inv_sel"));
    }
    // A single-port block: port B's write-enable selection follows port A's
    // write-enable entry (no port: LEIM 38).
    {
        NETLIST_OF_ATOMS atoms;
        ram_atom(atoms, 1, 0, 4, 20, 20).inputs.push_back(driven("PORTAWE", 5));
        RECORD record(atoms, "mm_m20k", {1});
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        ASSERT_EQ("", translate(record));
        EXPECT_EQ("XSECMUX__XMUXS0A__XWE__OUT_SEL_IN0", get("xsecmux__xmuxs0a__xwe__m20k_3to1_inv_sel"));
        EXPECT_EQ("XSECMUX__XMUXS0B__XWE__OUT_SEL_INV_IN0", get("xsecmux__xmuxs0b__xwe__m20k_3to1_inv_sel"));
    }
    // Port B's core clock on the block's clock 1 (LEIM 4, the b set); port
    // A's clocks are always clock 0 and so always in the a set.
    {
        NETLIST_OF_ATOMS atoms;
        // Flag 24 comes on top of the clock flag 11 from ram_atom, and the sole driven clock is
        // CLK1.
        ram_atom(atoms, 1, 0, 3, 20, 20).flag(1, 24).inputs.push_back(driven("CLK1", 5));
        RECORD record(atoms, "mm_m20k", {1});
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        ASSERT_EQ("", translate(record));
        // The signal pairs a LEIM with a port type: 4 is LEIMCLK1 without inversion and 34 is the
        // port type of CLK1. Port B's s1 settings follow it to CLK1, while port A's core clock
        // stays on CLK0.
        EXPECT_EQ(XJ::SIGNAL(4, 34), translator.get_port(XJ::PORT_B).signals[XJ::CORECLK]);
        EXPECT_EQ("XSECMUX__XMUXS1B__XCORECLK__CLK_SEL_CLK1", get("xsecmux__xmuxs1b__xcoreclk__m20k_clk_sel_s1"));
        EXPECT_EQ("XSECMUX__XMUXS1B__XDINCLK__CLK_SEL_CLK1", get("xsecmux__xmuxs1b__xdinclk__m20k_clk_sel_s1"));
        EXPECT_EQ("XSECMUX__XMUXS1A__XCORECLK__CLK_SEL_CLK0", get("xsecmux__xmuxs1a__xcoreclk__m20k_clk_sel_s1"));
        EXPECT_EQ("XSECMUX__XMUXS0B__XCORECLK__OUT_SEL_IN0", get("xsecmux__xmuxs0b__xcoreclk__m20k_3to1_sel"));
        EXPECT_EQ("XSECMUX__XMUXS0B__XCLK__CLK_SEL_CK0", get("xsecmux__xmuxs0b__xclk__m20k_clk_sel_s0"));
    }
    // A setting already held keeps its value.
    {
        NETLIST_OF_ATOMS atoms;
        ram_atom(atoms, 1, 0, 3, 20, 20);
        RECORD record(atoms, "mm_m20k", {1});
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        // The value has to be placed after the new chip is made and before the translation. This
        // is the rule that obliges the other cases to start from a chip of their own.
        chip->get_instance(device->get_path(M20K_PATH))
            .set_symbol(BCM_SYMBOL("xsecmux__xmuxs0a__xclk__m20k_clk_sel_s0"),
                        BCM_SYMBOL("XSECMUX__XMUXS0A__XCLK__CLK_SEL_INV_CK1"));
        ASSERT_EQ("", translate(record));
        EXPECT_EQ("XSECMUX__XMUXS0A__XCLK__CLK_SEL_INV_CK1", get("xsecmux__xmuxs0a__xclk__m20k_clk_sel_s0"));
    }
}

TEST_F(XjM20kTranslate, SignalRefusals) {
    // A simple dual-port block whose port B has no clock: its data-in clock is missing.
    {
        NETLIST_OF_ATOMS atoms;
        ATOM& atom = atoms.add(1, 0);
        // Built by hand because ram_atom would set flag 11 and so give port B its clock. Both
        // write modes are present, which lets the translation get past the core settings and fail
        // at the clock.
        atom.width(0, 20, 20).width(1, 20, 20).physical(0).view(0).flag(0, 3).flag(0, 78).flag(1, 78);
        RECORD record(atoms, "mm_m20k", {1});
        EXPECT_NE(std::string::npos, translate(record).find("Invalid clock for Port B_DINCLK"));
    }
    // A global write enable reaches the block on its clock network (LEIM 20): no s0 selection takes it.
    {
        NETLIST_OF_ATOMS atoms;
        IN_TERM we = driven("PORTAWE", 5);
        // Being global is a property of the term, so it is set on a copy before the term joins the
        // atom. The LEIM look-up itself succeeds with 20, and the refusal comes later, from the
        // selection.
        we.global = true;
        ram_atom(atoms, 1, 0, 3, 20, 20).inputs.push_back(we);
        RECORD record(atoms, "mm_m20k", {1});
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        EXPECT_NE(std::string::npos, translate(record).find("Invalid A_WE found"));
        // The map was filled before the error was raised, so it can still be read after the failed
        // translation.
        EXPECT_EQ(20, translator.get_leim_map().find(88).value().first);
    }
    // A packed record needs an atom on each physical port (the binder,
    // which refuses such a record too, is left out).
    {
        NETLIST_OF_ATOMS atoms;
        // Both atoms lie on physical port 1, which leaves physical port 0 without one.
        ram_atom(atoms, 1, 0, 4, 1, 20, 1);
        ram_atom(atoms, 2, 1, 4, 1, 20, 1);
        RECORD record(atoms, "mm_m20k", {1, 2});
        const std::string error = translate(record, false);
        EXPECT_NE(std::string::npos, error.find("Packed mode must have atom on both physical port")) << error;
    }
}

// ---- memory rows -----------------------------------------------------------------------------

namespace {

// Contents filling the whole memory, one bit per draw. The generator's sequence is fixed by the
// C++ standard, so a seed gives the same bits on every platform and a failure can be repeated.
VTL_BOOL_VECTOR random_contents(unsigned seed) {
    std::mt19937 rng(seed);
    VTL_BOOL_VECTOR v(XJ::CONTENT_BITS);
    for (uint32_t i = 0; i < v.size(); ++i) v.set_value(i, (rng() & 1) != 0);
    return v;
}

}  // namespace

// Every row bit against the placement rules, written out per width mode
// (bit b of address a at b x 2^d + a): x20 and x10 one column step per
// word, x16 with every fifth entry empty, x40 in four columns; a packed pair
// of x20 halves reads port A's half and then port B's from the middle.
TEST(XjM20kRows, EveryRowBitFollowsThePlacement) {
    const VTL_BOOL_VECTOR contents = random_contents(7);
    // A place beyond the contents counts as 0. The index is 64 bits wide, so the products in the
    // rules below are compared with the size before being narrowed.
    auto bit = [&](int64_t index) { return index < contents.size() && contents.test(static_cast<uint32_t>(index)); };
    // The column whose row bits sit at i mod 8 (column order 0, 4, 1, 5, 2, 6, 3, 7).
    auto column = [](int i) {
        // The inverse of the column order: entry i gives the column stored at place i. Column 1 is
        // stored at place 4, so entry 4 holds 1.
        static const int of_pin[8] = {0, 2, 4, 6, 1, 3, 5, 7};
        return of_pin[i % 8];
    };
    struct CASE {
        const char* what;
        int width_a, width_b;
        // A packed block holds two independent halves, with rows 0 to 63 for port A and the rest
        // for port B.
        bool packed;
        // The expected value of row bit i of row r.
        std::function<bool(int r, int i)> expected;
    };
    const CASE cases[] = {
        {"x20", 20, 20, false,
         [&](int r, int i) {
             // A row holds 20 entries of 8 columns, so it covers 8 addresses. Row 1, bit 12: k = 1
             // and place 4 is column 1, which gives 1024 + 1 + 8 = 1033, that is bit 1 of address
             // 9.
             const int k = i / 8, c = column(i);
             return bit(int64_t{k} * 1024 + c + 8 * r);
         }},
        {"x10", 10, 10, false,
         [&](int r, int i) {
             // The 20 entries hold two words of 10 bits, so k / 10 chooses the even or the odd
             // address. Row 0, bit 80: k = 10 and column 0 give index 1, that is bit 0 of address
             // 1.
             const int k = i / 8, c = column(i);
             return bit(int64_t{k % 10} * 2048 + k / 10 + 2 * c + 16 * r);
         }},
        {"x16", 16, 16, false,
         [&](int r, int i) {
             const int k = i / 8, c = column(i);
             if (k % 5 == 4) return false;
             // Subtracting k / 5 closes the gaps left by the empty entries. Entry 3 holds data bit
             // 3, entry 4 is empty, and entry 5 holds data bit 5 - 1 = 4.
             return bit(int64_t{k - k / 5} * 1024 + c + 8 * r);
         }},
        {"x40", 40, 40, false,
         [&](int r, int i) {
             const int k = i / 4, c = i % 4;
             // Even entries hold the lower 20 data bits and odd ones the upper 20. Entry 1 is bit
             // 20, entry 2 is bit 1 and entry 39 is bit 19 + 20 = 39.
             const int b = k % 2 == 0 ? k / 2 : k / 2 + 20;
             return bit(int64_t{b} * 512 + c + 4 * r);
         }},
        {"x32", 32, 32, false,
         [&](int r, int i) {
             const int k = i / 4, c = i % 4;
             // The last two of every ten entries are empty, which leaves 32 of 40 in use. Entry 10
             // holds bit 5 - 1 = 4, entry 11 holds bit 16 + 5 - 1 = 20, and entry 37 holds bit 16
             // + 18 - 3 = 31.
             if (k % 10 >= 8) return false;
             const int b = k % 2 == 0 ? k / 2 - k / 10 : 16 + k / 2 - k / 10;
             return bit(int64_t{b} * 512 + c + 4 * r);
         }},
        {"packed x20 pair", 20, 20, true,
         [&](int r, int i) {
             const int k = i / 8, c = column(i);
             // Each half has 512 addresses of 20 bits, that is 10240 bits, so port B's contents
             // start at 10240. Row 64 is the first row of that half and counts from 0 again.
             const int64_t start = r < 64 ? 0 : 10240;
             return bit(start + int64_t{k} * 512 + c + 8 * (r % 64));
         }},
        {"packed x20 and x10", 20, 10, true,
         [&](int r, int i) {
             const int k = i / 8, c = column(i);
             if (r < 64) return bit(int64_t{k} * 512 + c + 8 * r);
             // Port B's half has the same 10240 bits but arranged as 1024 addresses of 10 bits, so
             // the stride doubles. Row 64, bit 80 gives 10240 + 0 + 1 = 10241, bit 0 of port B's
             // address 1.
             return bit(10240 + int64_t{k % 10} * 1024 + k / 10 + 2 * c + 16 * (r - 64));
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<VTL_BOOL_VECTOR> rows;
        XJ::build_eram_rows(contents, c.width_a, c.width_b, c.packed, false, &rows);
        ASSERT_EQ(128u, rows.size());
        // Every mismatch is counted, but the increment in the condition lets just the first three
        // print a failure. A wrong rule would otherwise flood the log with thousands of lines.
        int wrong = 0;
        for (int r = 0; r < 128; ++r)
            for (int i = 0; i < 160; ++i)
                if (rows[r].test(static_cast<uint32_t>(i)) != c.expected(r, i) && ++wrong < 4)
                    ADD_FAILURE() << "row " << r << " bit " << i;
        EXPECT_EQ(0, wrong);
    }
    std::vector<VTL_BOOL_VECTOR> rows;
    // With both widths 0 there is no data to place, and the builder still has to deliver rows, all
    // of them 0.
    XJ::build_eram_rows(contents, 0, 0, false, false, &rows);
    for (const VTL_BOOL_VECTOR& row : rows) EXPECT_EQ(std::string(160, '0'), row.to_string());
}

// The x32 ECC codewords: data at the positions that are not 5j + 3 in the
// placement's order, each check bit the sum its matrix row selects over the
// codeword as it stood when the bit was computed (later check bits still 0).
TEST(XjM20kRows, EccCodewordsCarryTheDataAndRecomputeTheirCheckBits) {
    const VTL_BOOL_VECTOR contents = random_contents(11);
    std::vector<VTL_BOOL_VECTOR> plain, coded;
    // The plain rows serve as the reference for the data bits. Both calls use the same contents
    // and widths, so the ECC switch is the sole difference between them.
    XJ::build_eram_rows(contents, 32, 32, false, false, &plain);
    XJ::build_eram_rows(contents, 32, 32, false, true, &coded);
    for (int r = 0; r < 128; r += 9) {
        for (uint32_t c = 0; c < 4; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            uint64_t word = 0;
            // A row holds four codewords side by side, one per column. Bit k of the codeword in
            // column c sits at row bit 4k + c, so the codeword of column 2 starts with bits 2, 6
            // and 10.
            for (int k = 0; k < 40; ++k)
                if (coded[r].test(static_cast<uint32_t>(4 * k) + c)) word |= 1ull << k;
            std::vector<bool> data;
            // A negative entry in the table marks a place that holds no data in the plain row.
            // Skipping those leaves the data bits in the order in which the codeword takes them
            // up.
            for (int k = 0; k < 40; ++k)
                if (U2B2_XJ_M20K_ERAM_T4[k] >= 0) data.push_back(plain[r].test(static_cast<uint32_t>(4 * k) + c));
            int n = 0;
            for (int i = 0; i < 40; ++i)
                if (i % 5 != 3) {
                    EXPECT_EQ(data[n], ((word >> i) & 1) != 0) << "data position " << i;
                    ++n;
                }
            for (int j = 0; j < 8; ++j) {
                uint64_t later_checks = 0;
                // The mask starts at j itself, as check bit j was not yet set when its own sum was
                // formed. For j = 0 it hides all eight check bits, at 3, 8 and so on to 38; for j
                // = 7 it hides bit 38 alone.
                for (int l = j; l < 8; ++l) later_checks |= 1ull << (5 * l + 3);
                const uint64_t sum = word & U2B2_XJ_M20K_ECC_MATRIX[j] & ~later_checks;
                // The check bit is the parity of the selected bits, 1 when an odd number of them
                // is set.
                EXPECT_EQ(__builtin_popcountll(sum) & 1, static_cast<int>((word >> (5 * j + 3)) & 1)) << "check " << j;
            }
        }
    }
    // The encoder flips check bits with a data bit: a single data flip changes the codeword's checks.
    VTL_BOOL_VECTOR zero(160), one(160);
    one.set(0);
    XJ::encode_ecc_row(zero);
    XJ::encode_ecc_row(one);
    EXPECT_EQ(std::string(160, '0'), zero.to_string());
    EXPECT_NE(std::string(160, '0'), one.to_string());
}

// Through the translator: an initialised x40 block's rows from its atom's
// contents; a block neither initialised nor read-only keeps every row 0.
TEST_F(XjM20kTranslate, RowsOfAnInitialisedBlockAndOfAnUninitialisedOne) {
    ATOM& atom = ram_atom(netlist, 1, 0, 3, 40, 40);
    // Flag 2 marks the block as initialised. Without it the contents are ignored, as the second
    // half of this test shows.
    atom.flag(0, 2).addresses(0, 0, 511);
    atom.content = VTL_BOOL_VECTOR(40 * 512);
    atom.content.set(0);              // bit 0 of address 0
    // Address 5 falls in row 5 / 4 = 1, column 5 mod 4 = 1. Data bit 39 is in the upper half and
    // sits in entry 39, so its row bit is 4 x 39 + 1 = 157.
    atom.content.set(39 * 512 + 5);   // bit 39 of address 5
    RECORD record(netlist, "mm_m20k", {1});
    ASSERT_EQ("", translate(record));
    DBCM_INSTANCE& inst = chip->get_instance(device->get_path(M20K_PATH));
    const VTL_BOOL_VECTOR& row0 = inst.get_bitvec(BCM_SYMBOL("xcore__xmem__m20k_eram_r0"));
    const VTL_BOOL_VECTOR& row1 = inst.get_bitvec(BCM_SYMBOL("xcore__xmem__m20k_eram_r1"));
    EXPECT_TRUE(row0.test(0)) << "entry 0 of column 0";
    EXPECT_TRUE(row1.test(4 * 39 + 1)) << "bit 39 (entry 39) of address 5: row 1, column 1";
    int set = 0;
    for (const char* name : U2B2_XJ_M20K_ERAM_ROWS) set += set_bits(inst.get_bitvec(BCM_SYMBOL(name)));
    EXPECT_EQ(2, set);

    NETLIST_OF_ATOMS plain;
    ATOM& uninitialised = ram_atom(plain, 1, 0, 3, 40, 40);
    // The same contents are given on purpose: the rows stay 0 because the block is not marked as
    // initialised, not because there is nothing to write.
    uninitialised.content = atom.content;
    RECORD second(plain, "mm_m20k", {1});
    chip.reset(new DBCM_SPARSE_CHIP(device.get()));
    ASSERT_EQ("", translate(second));
    DBCM_INSTANCE& again = chip->get_instance(device->get_path(M20K_PATH));
    for (const char* name : U2B2_XJ_M20K_ERAM_ROWS) EXPECT_EQ(0, set_bits(again.get_bitvec(BCM_SYMBOL(name)))) << name;
}

// Grouping: "MEDIUM_EAB" atoms join the record of the instance at their
// top-level place; others are skipped; a place without an instance stops.
namespace {
// A netlist that answers type and place from two maps, so the test decides both freely. at()
// throws for an id without an entry, which exposes a question about an atom that the test did not
// set up.
class GROUPING_NETLIST : public NETLIST_OF_ATOMS {
public:
    VSYM get_element_type(unsigned id, bool top_level) const override {
        // Grouping must ask for the type at the top level. The place function accepts either form
        // and ignores the argument.
        EXPECT_TRUE(top_level);
        return types.at(id);
    }
    DBCM_COORDINATE get_location(unsigned id, bool) const override { return places.at(id); }
    std::map<unsigned, VSYM> types;
    std::map<unsigned, DBCM_COORDINATE> places;
};
}  // namespace

TEST(XjM20kGroup, MemoryAtomsJoinTheirBlocksRecord) {
    if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    if (A2C_INTERFACE::get_instance()) A2C_INTERFACE::destroy_instance();
    if (DBCM_BUNDLE_SINGLETON::get_instance()) DBCM_BUNDLE_SINGLETON::destroy_instance();
    if (DBCM_DB_MANAGER::get_instance()) DBCM_DB_MANAGER::destroy_instance();
    u2test::MAP_ENV env;
    U2B2_XJ_M20K_TRANSLATOR_MODULE translator;
    U2B2_CFG_DB db;
    // The record is made by hand on a LAB instance of the mapping environment's device. Grouping
    // goes by the atom's element type and the instance at its place, so the instance need not be a
    // memory.
    db.add_config(BCM_SYMBOL("LAB_X1_Y0"), new U2B2_CONFIG(BCM_SYMBOL("m20k"), BCM_SYMBOL("mm_m20k")));
    GROUPING_NETLIST netlist;
    // Atoms 1 and 2 share one place and differ in type alone, so the type must be what keeps atom
    // 2 out. Atom 3 has the right type, but no instance exists at (3, 3).
    netlist.types = {{1, LOCATION_ELEMENT_SYMBOL("MEDIUM_EAB")}, {2, LOCATION_ELEMENT_SYMBOL("LAB")},
                     {3, LOCATION_ELEMENT_SYMBOL("MEDIUM_EAB")}};
    netlist.places = {{1, DBCM_COORDINATE(1, 0, 0, 0)}, {2, DBCM_COORDINATE(1, 0, 0, 0)}, {3, DBCM_COORDINATE(3, 3, 0, 0)}};
    std::set<unsigned> ids = {1, 2};
    translator.group_atoms(&ids, &netlist, env.bcm_device.get(), &db);
    const U2B2_CONFIG* record = db.get_config(BCM_SYMBOL("LAB_X1_Y0"));
    EXPECT_EQ((std::vector<unsigned>{1}), std::vector<unsigned>(record->begin(), record->end()));
    std::set<unsigned> stray = {3};
    EXPECT_NE(std::string::npos, internal_error_of([&] { translator.group_atoms(&stray, &netlist, env.bcm_device.get(), &db); })
                                     .find("Could not find intent instance at (3,3,0)"));
    db.get_config(BCM_SYMBOL("LAB_X1_Y0"))->remove_atom(1);
}

// The family-41 sample device's memory block takes every value the
// translator writes: an empty record's defaults and cleared rows, and a
// block in the fixed test mode with its settings and rows.
TEST(XjM20kSampleDevice, TranslatesIntoTheSampleDevicesMemoryBlock) {
    if (!U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::create_instance();
    // The directory has to be set before the device is read, because read_from_pdb is given
    // nothing but the part.
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    std::unique_ptr<DBCM_DEVICE> device(DBCM_DEVICE::read_from_pdb(dstr_get_dev_part_enum_by_string("CDX_01_FBGA1152_C2")));
    ASSERT_NE(nullptr, device);
    U2B2_XJ_M20K_CONFIG_CREATOR_MODULE creator;
    U2B2_CFG_DB db;
    for (auto it = device->top_level_intent_instance_begin(); !it.is_end(); ++it)
        creator.create_configs(it.get_value(), &db);
    U2B2_CONFIG* empty = db.get_config(BCM_SYMBOL("mm_m20k_x1_y1"));
    ASSERT_NE(nullptr, empty);
    U2B2_XJ_M20K_TRANSLATOR_MODULE translator;
    DBCM_SPARSE_CHIP chip(device.get());
    ASSERT_EQ("", internal_error_of([&] { translator.translate(empty, &chip); }));
    DBCM_INSTANCE& inst = chip.get_instance(device->get_path("mm_m20k_x1_y1"));
    // Simple dual port is the default here, so the block in mode 29 below, which expects true dual
    // port, proves that the setting was really written.
    EXPECT_EQ(BCM_SYMBOL("XCORE__SIMPLE_DUAL_PORT"), inst.get_symbol(BCM_SYMBOL("xcore__m20k_true_dual_port")));
    EXPECT_EQ(std::string(160, '0'), inst.get_bitvec(BCM_SYMBOL("xcore__xmem__m20k_eram_r127")).to_string());

    NETLIST_OF_ATOMS netlist;
    ATOM& atom = ram_atom(netlist, 1, 0, 29, 40, 40);
    atom.flag(0, 2).addresses(0, 0, 511).flag(1, 9).flag(1, 24);
    atom.content = VTL_BOOL_VECTOR(40 * 512);
    atom.content.set(3);
    RECORD record(netlist, "mm_m20k", {1});
    // No binder is run for this record. The test mode supplies the LEIMs, which keeps the test
    // about the device accepting the values and not about routing.
    record.config().set_ibr_block(nullptr);
    record.config().properties().set_bool(VSYM("UTST_MODE"), true);
    record.config().set_hpath(device->get_path("mm_m20k_x1_y1"));
    // A second chip keeps the defaults that the empty record wrote to this same instance from
    // blocking the new settings.
    DBCM_SPARSE_CHIP second(device.get());
    ASSERT_EQ("", internal_error_of([&] { translator.translate(&record.config(), &second); }));
    DBCM_INSTANCE& block = second.get_instance(device->get_path("mm_m20k_x1_y1"));
    EXPECT_EQ(BCM_SYMBOL("XCORE__TRUE_DUAL_PORT"), block.get_symbol(BCM_SYMBOL("xcore__m20k_true_dual_port")));
    EXPECT_EQ(BCM_SYMBOL("XCORE__B_REGISTER_OUTPUT"), block.get_symbol(BCM_SYMBOL("xcore__m20k_b_output_sel")));
    EXPECT_TRUE(block.get_bitvec(BCM_SYMBOL("xcore__xmem__m20k_eram_r0")).test(3)) << "bit 0 of address 3: row 0, column 3";
}

// Over the sample device and the built-in memory graph, the bound ports of
// an x20 atom map to the memory block's ports of the graph ports' names.
TEST(XjM20kSampleDevice, PortMapsReachTheSampleBlocksPorts) {
    if (!U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::create_instance();
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    std::unique_ptr<DBCM_DEVICE> device(DBCM_DEVICE::read_from_pdb(dstr_get_dev_part_enum_by_string("CDX_01_FBGA1152_C2")));
    ASSERT_NE(nullptr, device);
    NETLIST_OF_ATOMS netlist;
    ATOM& atom = ram_atom(netlist, 1, 0, 3, 20, 20);
    atom.in("PORTADATAIN", 20).out("PORTBDATAOUT", 20).in("PORTAADDR", 10);
    atom.inputs.push_back(driven("CLK0", 5));
    RECORD record(netlist, "mm_m20k", {1});
    record.config().set_hpath(device->get_path("mm_m20k_x1_y1"));
    // Binding fills the routing block that the port maps read. It runs on its own here because
    // nothing is translated in this test.
    ASSERT_EQ("", internal_error_of([&] { U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr(); }));
    DBCM_SPARSE_CHIP chip(device.get());
    chip.get_instance(device->get_path("mm_m20k_x1_y1"));  // made before the const look-up
    U2B2_XJ_M20K_CONFIG_CREATOR_MODULE creator;
    U2B2_PORT_MAP_DB db;
    ASSERT_EQ("", internal_error_of([&] {
        creator.port_map_timing(&db, &record.config(), &chip);
        creator.port_map_top_level(&db, &record.config(), &chip);
    }));
    const BCM_HPATH* path = device->get_path("mm_m20k_x1_y1");
    auto ids = [&](const U2B2_LOGICAL_PORT& p, U2B2_PORT_MAP_TYPE_ENUM type) {
        const auto& v = db.get(p, type);
        return std::vector<VGL::UID32>(v.begin(), v.end());
    };
    using P = std::vector<VGL::UID32>;
    // The names on the sample device equal the graph port names, so bit 4 of PORTADATAIN goes
    // through A_DIN4 to the device port A_DIN4. The small test device above uses other names, din0
    // for A_DIN0.
    const P din4{device->get_port_id(path, BCM_SYMBOL("A_DIN4"))};
    EXPECT_EQ(din4, ids(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("PORTADATAIN"), 4), TOP_LEVEL));
    EXPECT_EQ(din4, ids(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("PORTADATAIN"), 4), TIMING));
    const P dout19{device->get_port_id(path, BCM_SYMBOL("B_DOUT19"))};
    EXPECT_EQ(dout19, ids(U2B2_LOGICAL_PORT(1, OTERM_SYMBOL("PORTBDATAOUT"), 19), TOP_LEVEL));
    // CLK0 has a driver, so its register port exists and leads to the same device port as the
    // clock's own input, LEIMCLK0.
    const P clk{device->get_port_id(path, BCM_SYMBOL("LEIMCLK0"))};
    EXPECT_EQ(clk, ids(U2B2_LOGICAL_PORT_FACTORY::create_register_port(1, "register_clock0", 0), TIMING));
}
