// The UIB block: the routing solver's bindings (data groups, control rows,
// global inputs), the record properties of U2B2_UIB_CONFIG_HELPER, and the
// creator's records, population and port maps.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chipentries.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_port_map_db.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_uib_config_helper.h"
#include "u2b2_xj_uib_config_creator_module.h"
#include "u2b2_xj_uib_ibr.h"

namespace {

using ramtest::ATOM;
using ramtest::IN_TERM;
using ramtest::NETLIST_OF_ATOMS;

// Runs `f` and turns a raised ERR_MSG_EXCEPTION into its text, so a refusal can be compared as a
// string. An empty result means that `f` returned normally. An exception of an unrelated type
// isn't caught here and ends the test as a failure.
template <class F>
std::string error_of(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// The helper takes its port kinds as an enum, and the tests give them as plain numbers: 33 selects
// the path recorded for CLK0, 34 the one for CLK1 and 39 the one for ENA0.
DB_INPUT_PORT_TYPE in(int t) { return static_cast<DB_INPUT_PORT_TYPE>(t); }

// Parses a graph from the test data directory. The caller owns the result and must keep it alive
// as long as a block uses it, because UIB_RECORD passes on a bare pointer. A parse failure is
// reported with the parser's message but doesn't stop the test, and null comes back.
std::unique_ptr<CDB_IBR_GRAPH> read_graph(const char* name) {
    // Binary mode hands the parser the file's bytes without newline translation, and the size
    // passed below is then the size of the file.
    std::ifstream file(std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string s = text.str();
    std::string error;
    std::unique_ptr<CDB_IBR_GRAPH> graph = CDB_IBR_GRAPH::parse(name, s.data(), s.size(), &error);
    EXPECT_NE(nullptr, graph) << error;
    return graph;
}

// A UIB record of the netlist's atoms over a block of `graph` (or the
// built-in "ui_uib" graph).
class UIB_RECORD {
public:
    // Builds a record that is ready for the solver: its atoms are added, their places are filed
    // with the manager, and bridge and block are attached. Without a `graph` argument, or with a
    // null one, the block uses the built-in graph.
    UIB_RECORD(NETLIST_OF_ATOMS& netlist, const std::vector<unsigned>& atoms, const CDB_IBR_GRAPH* graph = nullptr)
        : m_bridge(&netlist),
          m_block(CDB_IBR_SYMBOL("ui_uib"), GEN_COORD(4, 4, 0, 0),
                  graph ? graph : CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("ui_uib"))),
          m_config(BCM_SYMBOL("uib"), BCM_SYMBOL("ui_uib")) {
        // The place comes from the netlist, so an atom's x, y and z must be set before the record
        // is built. The fourth coordinate, the layer, is filed as 0 here; a test that needs
        // another layer has to call set_location after this constructor.
        for (unsigned id : atoms) {
            m_config.add_atom(id);
            const DBCM_COORDINATE at = netlist.get_location(id, false);
            // The manager is shared by all records of a test and files places by atom id. A second
            // record with the same id therefore replaces the place that the first one filed.
            U2B2_CFG_DB_MANAGER::get_or_create_instance()->set_location(
                id, GEN_COORD(at.get_x(), at.get_y(), at.get_z(), 0));
        }
        m_config.set_netlist_bridge(&m_bridge);
        m_config.set_ibr_block(&m_block);
    }
    // Takes the atoms out while the record, its bridge and its block still exist, since a
    // destructor's body runs before its members are destroyed.
    ~UIB_RECORD() {
        // The ids are copied first because remove_atom changes the very set that a direct loop
        // over the record would be walking.
        std::vector<unsigned> ids(m_config.begin(), m_config.end());
        for (unsigned id : ids) m_config.remove_atom(id);
    }
    U2B2_CONFIG& config() { return m_config; }
    // The block built by this class. After populate_config the record may point at a different
    // one, so tests of the creator read config().get_ibr_block() instead.
    CDB_IBR_BLOCK& block() { return m_block; }

private:
    // Declared before the record that points to them, the bridge and the block are destroyed after
    // it.
    ramtest::BRIDGE m_bridge;
    CDB_IBR_BLOCK m_block;
    U2B2_CONFIG m_config;
};

// Lists the names of the graph ports bound to one bit of an atom's pin. An unbound bit gives an
// empty list, and a bit bound twice gives two names, so comparing with a one-name list also proves
// that there is no second binding.
std::vector<std::string> bound(const CDB_IBR_BLOCK& block, unsigned atom, VSYM type, unsigned index = 0) {
    std::vector<std::string> names;
    for (unsigned p : block.get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, type, index}))
        names.push_back(block.get_port_name(p).cname());
    return names;
}
using NAMES = std::vector<std::string>;

// Makes bit 0 of a control input. `connected` and `driven` are independent, so a term can have a
// driver and still count as unconnected, as CLK1 does in the port map test. The driver is atom 99,
// an id that these netlists don't contain.
IN_TERM control(const char* type, bool global, bool driven = false, bool connected = true) {
    IN_TERM t{type, 0};
    t.global = global;
    t.connected = connected;
    t.has_driver = driven;
    if (driven) t.driver = ramtest::DRIVER{99, "Q", 0};
    return t;
}

// Base of both fixtures in this file: one netlist and one helper per test.
class Uib : public testing::Test {
protected:
    // The manager outlives a single record, so it is destroyed here to keep the places filed by
    // one test out of the next. Records local to a test body are already gone by now. The null
    // test covers tests that made no manager.
    void TearDown() override {
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    }
    // Adds an atom at (4, 4, z), the column and row of the block that UIB_RECORD builds. The
    // returned reference lets the caller add pins.
    ATOM& atom(unsigned id, const char* type, int z) {
        ATOM& a = netlist.add(id, z);
        a.basic_type = type;
        a.x = 4;
        a.y = 4;
        return a;
    }
    NETLIST_OF_ATOMS netlist;
    U2B2_UIB_CONFIG_HELPER helper;
};

}  // namespace

TEST_F(Uib, DataBitsBindTheirGroupsPorts) {
    // Halving z gives the group number: 0 and 1 share group 0, 5 gives 2 and 19 gives 9. The
    // prefix follows the atom's type and not the parity of z, which is why a write atom at the odd
    // place 19 still gets a wdrc name.
    atom(1, "UIB_WDRC", 0).in("DATAIN", 5);
    atom(2, "UIB_RDRC", 1).out("DATAOUT", 4);
    atom(3, "UIB_WDRC", 19).in("DATAIN", 2);
    atom(4, "UIB_RDRC", 5).out("DATAOUT", 3);
    netlist.atom(4).outputs[1].fanout = false;  // bit 1 has no fanout: unbound
    // Both pin flags are changed before populate_ibr, which is when the solver looks at them.
    netlist.atom(1).inputs[1].connected = false;
    UIB_RECORD record(netlist, {1, 2, 3, 4});
    // The solver can be a temporary, because its results are the bindings it leaves in the
    // record's block.
    U2B2_XJ_UIB_IBR_SOLVER(&record.config()).populate_ibr();
    const CDB_IBR_BLOCK& b = record.block();
    // The bit index picks the port within the group: 0 is leima, 2 is leime0 and 3 is leimf0. Bit
    // 1 is cut off on this atom, so its port, leimdc0, is checked on atom 3 below.
    EXPECT_EQ(NAMES{"wdrc0_leima"}, bound(b, 1, ITERM_SYMBOL("DATAIN"), 0));
    EXPECT_EQ(NAMES{}, bound(b, 1, ITERM_SYMBOL("DATAIN"), 1)) << "unconnected";
    EXPECT_EQ(NAMES{"wdrc0_leime0"}, bound(b, 1, ITERM_SYMBOL("DATAIN"), 2));
    EXPECT_EQ(NAMES{"wdrc0_leimf0"}, bound(b, 1, ITERM_SYMBOL("DATAIN"), 3));
    EXPECT_EQ(NAMES{}, bound(b, 1, ITERM_SYMBOL("DATAIN"), 4)) << "a bare group name is no port of the graph";
    EXPECT_EQ(NAMES{"rdrc0_uibouta_l"}, bound(b, 2, OTERM_SYMBOL("DATAOUT"), 0)) << "slices 0 and 1 share group 0";
    // The read side has its own order: bit 0 is uibouta_l, bit 2 is uibouta_r and bit 3 is
    // uiboutb_r.
    EXPECT_EQ(NAMES{"rdrc0_uiboutb_r"}, bound(b, 2, OTERM_SYMBOL("DATAOUT"), 3));
    EXPECT_EQ(NAMES{"wdrc9_leimdc0"}, bound(b, 3, ITERM_SYMBOL("DATAIN"), 1));
    EXPECT_EQ(NAMES{"rdrc2_uibouta_r"}, bound(b, 4, OTERM_SYMBOL("DATAOUT"), 2));
    EXPECT_EQ(NAMES{}, bound(b, 4, OTERM_SYMBOL("DATAOUT"), 1)) << "no fanout";
}

// One row of the control table: the atom type, the input name and the global flag together select
// the graph node.
struct CONTROL_CASE {
    const char* atom_type;
    const char* input;
    bool global;
    const char* node;  // "" for none
};

TEST_F(Uib, ControlInputsByTheTable) {
    // CLK0 and ENA0 have separate local nodes for the two sides, while CLK1 and ACLR share lsima
    // and lsimb. The global flag moves a clock to a clkmx node. ENA0 and ACLR have no global node
    // on the write side, EXT_CLK has a node only for a global write-side input, and a logic cell
    // gets none.
    const CONTROL_CASE cases[] = {
        {"UIB_WDRC", "CLK0", false, "lsimc"},  {"UIB_WDRC", "CLK0", true, "clkmx0"},
        {"UIB_WDRC", "CLK1", false, "lsima"},  {"UIB_WDRC", "CLK1", true, "clkmx2"},
        {"UIB_WDRC", "EXT_CLK", false, ""},    {"UIB_WDRC", "EXT_CLK", true, "clkmx3"},
        {"UIB_WDRC", "ENA0", false, "lsime"},  {"UIB_WDRC", "ENA0", true, ""},
        {"UIB_WDRC", "ACLR", false, "lsimb"},  {"UIB_WDRC", "ACLR", true, ""},
        {"UIB_RDRC", "CLK0", false, "lsimd"},  {"UIB_RDRC", "CLK0", true, "clkmx1"},
        {"UIB_RDRC", "CLK1", false, "lsima"},  {"UIB_RDRC", "CLK1", true, "clkmx2"},
        {"UIB_RDRC", "EXT_CLK", true, ""},     {"UIB_RDRC", "ENA0", false, "lsimf"},
        {"UIB_RDRC", "ACLR", false, "lsimb"},  {"LCELL_COMB", "CLK0", false, ""},
    };
    for (const CONTROL_CASE& c : cases) {
        SCOPED_TRACE(std::string(c.atom_type) + " " + c.input + (c.global ? " global" : " local"));
        // Each row gets its own netlist and record, so a binding left by an earlier row can't
        // satisfy a later one. The manager is shared, but it only sees atom 7 at the same place
        // again.
        NETLIST_OF_ATOMS n;
        ATOM& a = n.add(7, 2);
        a.basic_type = c.atom_type;
        a.inputs.push_back(control(c.input, c.global));
        // In the local ACLR rows this term names the same pin and bit as the one under test, so
        // the single expected name also shows that the unconnected term added nothing.
        a.inputs.push_back(control("ACLR", false, false, false));  // unconnected: never bound
        UIB_RECORD record(n, {7});
        U2B2_XJ_UIB_IBR_SOLVER(&record.config()).populate_ibr();
        // An empty node name has to become an empty list. NAMES{""} would be a list holding one
        // empty name and would not equal the result for an unbound pin.
        EXPECT_EQ(*c.node ? NAMES{c.node} : NAMES{}, bound(record.block(), 7, ITERM_SYMBOL(c.input)));
    }
}

TEST_F(Uib, SolverRefusals) {
    // Slices run from 0 to 19, so these are the first values outside at either end, and each end
    // has its own message.
    for (int z : {20, -1}) {
        NETLIST_OF_ATOMS n;
        ATOM& a = n.add(1, z);
        a.basic_type = "UIB_WDRC";
        a.in("DATAIN", 1);
        UIB_RECORD record(n, {1});
        EXPECT_EQ(z < 0 ? "slice_z_location >= 0" : "slice_z_location < U2B2_UIB_CONFIG_HELPER_MAX_SLICES",
                  error_of([&] { U2B2_XJ_UIB_IBR_SOLVER(&record.config()).populate_ibr(); }));
        // The range is checked before the data pin is bound, so a refused atom leaves the block as
        // it was.
        EXPECT_EQ(NAMES{}, bound(record.block(), 1, ITERM_SYMBOL("DATAIN"))) << "nothing bound";
    }
    atom(1, "UIB_WDRC", 0);
    UIB_RECORD record(netlist, {1});
    record.config().set_netlist_bridge(nullptr);
    EXPECT_EQ("m_atom_netlist", error_of([&] { U2B2_XJ_UIB_IBR_SOLVER(&record.config()).populate_ibr(); }));
    // The bridge is still null here, yet the message changes to the block's: the block is checked
    // before the netlist.
    record.config().set_ibr_block(nullptr);
    EXPECT_EQ("m_block", error_of([&] { U2B2_XJ_UIB_IBR_SOLVER(&record.config()).populate_ibr(); }));
    UIB_RECORD empty(netlist, {});
    // With no atoms there is nothing to ask the netlist, so a missing bridge is accepted for an
    // empty record, unlike for the record above.
    empty.config().set_netlist_bridge(nullptr);
    record.block().set_routed(0u, 1u);
    EXPECT_EQ("", error_of([&] { U2B2_XJ_UIB_IBR_SOLVER(&empty.config()).populate_ibr(); }));
}

TEST_F(Uib, HelperSlicesAndControlPaths) {
    // Atom 1 goes to slice 6 and atom 2 to slice 7. Atom 3 claims slice 6 a second time and atom 4
    // is no UIB atom; both are kept for the refusals further down.
    ATOM& w = atom(1, "UIB_WDRC", 6);
    w.inputs.push_back(control("CLK0", true));
    w.inputs.push_back(control("ENA0", false));
    ATOM& r = atom(2, "UIB_RDRC", 7);
    r.inputs.push_back(control("EXT_CLK", true));
    r.inputs.push_back(control("ACLR", true));
    atom(3, "UIB_WDRC", 6);
    atom(4, "LCELL_COMB", 8);
    UIB_RECORD record(netlist, {1, 2, 3, 4});
    U2B2_CONFIG* config = &record.config();
    // The solver has to run first, since the helper derives each control path from the graph ports
    // that are already bound in the block.
    U2B2_XJ_UIB_IBR_SOLVER(config).populate_ibr();
    // Atoms 3 and 4 are left out of this pass because each of them would raise an error.
    for (unsigned a : {1u, 2u}) {
        helper.populate_atom_slice_index(config, a);
        helper.set_ucb_input_port_info(config, a);
    }
    // ATOM_ID is stored per slice, while X and Z below are stored per atom. Together they let a
    // reader go from a slice to its atom and on to the atom's place.
    EXPECT_EQ(1, helper.get_slice_int_property(config, 6, "ATOM_ID"));
    EXPECT_EQ(2, helper.get_slice_int_property(config, 7, "ATOM_ID"));
    EXPECT_EQ(4, helper.get_atom_int_property(config, 2, "X"));
    EXPECT_EQ(7, helper.get_atom_int_property(config, 2, "Z"));
    // A global CLK0 on the write side was bound to clkmx0, and that node name is what becomes
    // UCB_CLKMX0.
    EXPECT_EQ(U2B2_UIB_CONFIG_HELPER::UCB_CLKMX0, helper.get_port_path_info(config, 1, in(33), 0));
    EXPECT_EQ(U2B2_UIB_CONFIG_HELPER::UCB_LSIME, helper.get_port_path_info(config, 1, in(39), 0));
    // Atom 1 has no CLK1 input. For a write atom the kind is still recorded, as UCB_UNBOUND, which
    // differs from the UCB_INVALID of a kind that wasn't recorded.
    EXPECT_EQ(U2B2_UIB_CONFIG_HELPER::UCB_UNBOUND, helper.get_port_path_info(config, 1, in(34), 0));
    EXPECT_EQ(U2B2_UIB_CONFIG_HELPER::UCB_UNBOUND, helper.get_port_path_info(config, 1, in(1026), 0));
    EXPECT_EQ(U2B2_UIB_CONFIG_HELPER::UCB_INVALID, helper.get_port_path_info(config, 2, in(1026), 0))
        << "a read-side atom never records kind 1026";
    EXPECT_EQ(U2B2_UIB_CONFIG_HELPER::UCB_UNBOUND, helper.get_port_path_info(config, 2, in(6), 0))
        << "a global clear binds the name INVALID, which the graph lacks";
    // The property name holds the slice number and not the atom, so atom 3 collides with the entry
    // that atom 1 made for slice 6.
    EXPECT_EQ("Trying to set slice property \"SLICE_6__ATOM_ID\" that already exists",
              error_of([&] { helper.populate_atom_slice_index(config, 3); }));
    EXPECT_EQ("unexpected atom type", error_of([&] { helper.set_ucb_input_port_info(config, 4); }));
    // A node name of another side or of no row reads 13; two bindings are refused.
    record.block().bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("lsimd"),
                                                   CDB_IBR_LOGICAL_PORT{1, ITERM_SYMBOL("CLK1"), 0});
    // lsimd is the read side's CLK0 node and is out of place on a write atom's CLK1. The call also
    // replaces the UCB_UNBOUND recorded earlier, so a path may be set again, unlike a slice's
    // ATOM_ID.
    helper.set_ucb_type(config, 1, in(34));
    EXPECT_EQ(U2B2_UIB_CONFIG_HELPER::UCB_INVALID, helper.get_port_path_info(config, 1, in(34), 0));
    record.block().bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("lsima"),
                                                   CDB_IBR_LOGICAL_PORT{1, ITERM_SYMBOL("CLK1"), 0});
    // Binding lsima adds to lsimd rather than replacing it. The pin now has two graph ports, and
    // no single path can be recorded for it.
    EXPECT_EQ("ibr_port_ids.size() <= 1", error_of([&] { helper.set_ucb_type(config, 1, in(34)); }));
    // The helper checks the same range as the solver, with the same two messages.
    for (int z : {20, -2}) {
        NETLIST_OF_ATOMS n;
        n.add(9, z).basic_type = "UIB_RDRC";
        UIB_RECORD bad(n, {9});
        EXPECT_EQ(z < 0 ? "slice_z_location >= 0" : "slice_z_location < U2B2_UIB_CONFIG_HELPER_MAX_SLICES",
                  error_of([&] { helper.populate_atom_slice_index(&bad.config(), 9); }));
        // The property count shows that the check comes before the first write, so a refused atom
        // leaves no half-filed slice.
        EXPECT_EQ(0u, bad.config().properties().size());
    }
    EXPECT_EQ("config != NULL", error_of([&] { helper.get_atom_int_property(nullptr, 1, "X"); }));
    // A record without a bridge is an internal error, not a crash.
    config->set_netlist_bridge(nullptr);
    // Atom 1 is already filed, so the bridge message also shows that the bridge is tested before
    // the duplicate slice property.
    EXPECT_EQ("bridge != NULL", error_of([&] { helper.populate_atom_slice_index(config, 1); }));
    EXPECT_EQ("bridge != NULL", error_of([&] { helper.set_ucb_input_port_info(config, 1); }));
}

// ---- the creator --------------------------------------------------------------------------------

namespace {

// Adds a small device to the base fixture: one UIB block with ports, and one MLAB block that the
// creator must pass over. TearDown is inherited, so the manager is still destroyed after each
// test.
class UibCreator : public Uib {
protected:
    void SetUp() override {
        device.reset(new DBCM_DEVICE("uibdev"));
        IHC_BLOCK* b = device->create_block(BCM_SYMBOL("ui_uib"));
        // These few ports are the targets that the port map test looks up: one clock, two write
        // bits and two read bits.
        for (const char* p : {"clk", "wdata0", "wdata1"}) b->add_port(p, IHC_PORT_TYPE_INPUT);
        for (const char* p : {"rdata0", "rdata1"}) b->add_port(p, IHC_PORT_TYPE_OUTPUT);
        device->create_block(BCM_SYMBOL("la_mlab"));
        device->get_or_create_intent(BCM_SYMBOL("ui_uib"));
        device->get_or_create_intent(BCM_SYMBOL("la_mlab"));
        device->add_bcm_intent_instance(BCM_SYMBOL("ui_uib"), BCM_SYMBOL("UIB_X4_Y4"));
        device->add_bcm_intent_instance(BCM_SYMBOL("la_mlab"), BCM_SYMBOL("MLAB_X4_Y1"));
        // populate_config copies this name into the DEVICE_NAME property of a record that has
        // atoms.
        entry.set_device_name("CALDRIX01");
    }
    // Looks up a port's id on UIB_X4_Y4, so that expectations name ports instead of relying on the
    // order in which SetUp added them.
    VGL::UID32 port_id(const char* name) const {
        return device->get_port_id(device->get_path("UIB_X4_Y4"), BCM_SYMBOL(name));
    }
    std::unique_ptr<DBCM_DEVICE> device;
    // The entry holds the routing manager, so one entry used for several populate_config calls
    // collects the blocks of all of them.
    CDB_CHIP_DB_ENTRY entry{0};
    U2B2_XJ_UIB_CONFIG_CREATOR_MODULE creator;
};

}  // namespace

TEST_F(UibCreator, RecordsAndPopulation) {
    U2B2_CFG_DB db;
    // An instance of another block type must add no record. The count of one below covers this
    // call as well as the two for the UIB instance.
    creator.create_configs(device->get_intent_instance(device->get_path("MLAB_X4_Y1")), &db);
    const DBCM_INTENT_INSTANCE* uib = device->get_intent_instance(device->get_path("UIB_X4_Y4"));
    creator.create_configs(uib, &db);
    // Repeating the call for the same instance must neither add a second record nor raise an
    // error.
    creator.create_configs(uib, &db);
    ASSERT_EQ(1, std::distance(db.begin(), db.end()));
    const U2B2_CONFIG* made = db.get_config(uib->get_path()->get_symbol());
    EXPECT_STREQ("uib", made->get_module().cname());
    EXPECT_STREQ("UIB_X4_Y4", made->properties().get_symbol(VSYM("UID")).cname());
    EXPECT_TRUE(creator.run_on_empty_blocks());

    // Empty: no block, no device name, no port maps.
    UIB_RECORD empty(netlist, {});
    // The record starts with the block that UIB_RECORD attached, so the null checked next shows
    // that populate_config takes the block away from an empty record.
    creator.populate_config(&empty.config(), &entry, device.get());
    EXPECT_EQ(nullptr, empty.config().get_ibr_block());
    EXPECT_STREQ("", helper.get_custom_symbol_property(&empty.config(), "DEVICE_NAME").cname());
    U2B2_PORT_MAP_DB maps;
    // A null chip is accepted here because a record without atoms has nothing to map.
    creator.port_map_timing(&maps, &empty.config(), nullptr);
    creator.port_map_top_level(&maps, &empty.config(), nullptr);
    EXPECT_TRUE(maps.begin_timing_port_map() == maps.end_timing_port_map());

    // The lowest atom read-side, a logic cell above: population runs; the
    // logic cell gets no properties. A second record shares the manager.
    ATOM& r = atom(1, "UIB_RDRC", 3);
    r.inputs.push_back(control("CLK0", false));
    r.out("DATAOUT", 1);
    atom(2, "LCELL_COMB", 4).inputs.push_back(control("CLK0", false));
    UIB_RECORD mixed(netlist, {1, 2});
    creator.populate_config(&mixed.config(), &entry, device.get());
    ASSERT_NE(nullptr, mixed.config().get_ibr_block());
    // The creator replaces the fixture's block by one of its own, so the bindings must be read
    // from the record.
    EXPECT_NE(&mixed.block(), mixed.config().get_ibr_block());
    EXPECT_STREQ("CALDRIX01", helper.get_custom_symbol_property(&mixed.config(), "DEVICE_NAME").cname());
    EXPECT_EQ(1, helper.get_slice_int_property(&mixed.config(), 3, "ATOM_ID"));
    EXPECT_EQ(U2B2_UIB_CONFIG_HELPER::UCB_LSIMD, helper.get_port_path_info(&mixed.config(), 1, in(33), 0));
    // -1 is what the helper answers for an integer property that isn't there; a place filed for
    // the logic cell would have read 4.
    EXPECT_EQ(-1, helper.get_atom_int_property(&mixed.config(), 2, "Z"));
    // Place 3 halves to group 1, hence rdrc1.
    EXPECT_EQ(NAMES{"rdrc1_uibouta_l"}, bound(*mixed.config().get_ibr_block(), 1, OTERM_SYMBOL("DATAOUT")));
    CDB_IBR_MANAGER* manager = entry.get_ibr_manager();
    ASSERT_NE(nullptr, manager);
    NETLIST_OF_ATOMS other;
    ATOM& w = other.add(5, 0);
    w.basic_type = "UIB_WDRC";
    w.x = 9;
    UIB_RECORD second(other, {5});
    creator.populate_config(&second.config(), &entry, device.get());
    EXPECT_EQ(manager, entry.get_ibr_manager());
    // The two blocks are the one for `mixed` at (4, 4) and the one for `second` at column 9.
    EXPECT_EQ(2u, manager->get_num_blocks());
    // The block is that of the lowest atom's layer, which the record's
    // location carries: a record of layer 1 gets a block of its own.
    UIB_RECORD layer_one(other, {5});
    // This has to follow the construction of `layer_one`, whose constructor files atom 5 on layer
    // 0.
    U2B2_CFG_DB_MANAGER::get_instance()->set_location(5, GEN_COORD(9, 0, 0, 1));
    creator.populate_config(&layer_one.config(), &entry, device.get());
    ASSERT_NE(nullptr, layer_one.config().get_ibr_block());
    EXPECT_EQ(GEN_COORD(9, 0, 0, 1), layer_one.config().get_ibr_block()->get_location());
    EXPECT_EQ(3u, manager->get_num_blocks());

    // The lowest atom of another type.
    NETLIST_OF_ATOMS wrong;
    // The atom with the lowest id decides whether the record is accepted, so the valid write atom
    // 2 doesn't help. In `mixed` the order was the other way round and population ran.
    wrong.add(1, 0).basic_type = "LCELL_COMB";
    wrong.add(2, 1).basic_type = "UIB_WDRC";
    UIB_RECORD bad(wrong, {1, 2});
    EXPECT_EQ("invalid atom_type", error_of([&] { creator.populate_config(&bad.config(), &entry, device.get()); }));
    // A device name of another entry is a conflict.
    entry.set_device_name("OTHER");
    EXPECT_EQ("Trying to set property \"DEVICE_NAME\" with different value \"OTHER\". Previous value was \"CALDRIX01\"",
              error_of([&] {
                  // The solver runs a second time over the record's present block. Had it refused,
                  // its message would show up here in place of the property conflict.
                  U2B2_XJ_UIB_IBR_SOLVER(&mixed.config()).populate_ibr();
                  creator.populate_config(&mixed.config(), &entry, device.get());
              }));
}

TEST_F(UibCreator, PortMapsAndRegisterPorts) {
    const std::unique_ptr<CDB_IBR_GRAPH> graph = read_graph("uib_port_map.graph");
    // The port maps are asked through a chip, which is built over the fixture's device.
    DBCM_SPARSE_CHIP chip(device.get());
    chip.get_instance(device->get_path("UIB_X4_Y4"));  // made as translation makes it
    ATOM& w = atom(1, "UIB_WDRC", 0);
    w.in("DATAIN", 1);
    w.inputs.push_back(control("CLK0", false));               // undriven, lsimc
    w.inputs.push_back(control("EXT_CLK", true, true));       // driven, clkmx3
    w.inputs.push_back(control("CLK1", false, true, false));  // unconnected: nothing
    ATOM& r = atom(2, "UIB_RDRC", 1);
    r.out("DATAOUT", 1);
    r.inputs.push_back(control("CLK1", false, true));  // lsima
    ATOM& logic = atom(3, "LCELL_COMB", 2);
    logic.inputs.push_back(control("CLK0", true, true));
    // The graph read from the file is used instead of the built-in one, and `graph` is declared
    // first so that it outlives the record.
    UIB_RECORD record(netlist, {1, 2, 3}, graph.get());
    U2B2_CONFIG* config = &record.config();
    // Both port map calls need this path; the end of the test clears it and gets a refusal from
    // each.
    config->set_hpath(device->get_path("UIB_X4_Y4"));
    U2B2_XJ_UIB_IBR_SOLVER(config).populate_ibr();
    // The logic atom's clock, bound by hand: mapped as a read-side atom's.
    record.block().bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("clkmx0"),
                                                   CDB_IBR_LOGICAL_PORT{3, ITERM_SYMBOL("CLK0"), 0});
    U2B2_PORT_MAP_DB db;
    creator.port_map_top_level(&db, config, &chip);
    // Both maps go into one database, and each lookup below names the map it wants, TOP_LEVEL or
    // TIMING.
    creator.port_map_timing(&db, config, &chip);
    using IDS = U2B2_PORT_MAP_DB::ID_VECTOR;
    const VSYM registers = VSYM::use_namespace("REGISTER");
    // Builds the key of a clock's register port. The driven flag is part of the key, so the same
    // name can be found under one form and be absent under the other.
    auto reg = [&](unsigned atom, const char* name, bool driven) {
        U2B2_LOGICAL_PORT p(atom, VSYM::use(registers, name), 0);
        if (driven)
            p.set_register_port();
        else
            p.set_unregister_port();
        return p;
    };
    EXPECT_EQ(IDS{port_id("wdata0")}, db.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DATAIN"), 0), TOP_LEVEL));
    EXPECT_EQ(IDS{port_id("rdata0")}, db.get(U2B2_LOGICAL_PORT(2, OTERM_SYMBOL("DATAOUT"), 0), TIMING));
    EXPECT_EQ(IDS{port_id("clk")}, db.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("CLK0"), 0), TIMING));
    // The register name depends on side and input: a write atom's CLK0 gives register_clockw0 and
    // its EXT_CLK register_clockw2, a read atom's CLK0 gives register_clockr0, and CLK1 gives
    // register_clock1.
    EXPECT_EQ(IDS{port_id("clk")}, db.get(reg(1, "register_clockw0", false), TIMING));
    EXPECT_EQ(IDS{}, db.get(reg(1, "register_clockw0", true), TIMING)) << "undriven: the unregister port only";
    EXPECT_EQ(IDS{port_id("clk")}, db.get(reg(1, "register_clockw2", true), TIMING));
    EXPECT_EQ(IDS{}, db.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("CLK1"), 0), TIMING));
    EXPECT_EQ(IDS{}, db.get(reg(1, "register_clock1", true), TIMING)) << "an unbound clock adds no register port";
    EXPECT_EQ(IDS{port_id("clk")}, db.get(reg(2, "register_clock1", true), TIMING));
    EXPECT_EQ(IDS{port_id("clk")}, db.get(reg(3, "register_clockr0", true), TIMING));

    // A read-side atom's bound EXT_CLK, a graph port that is no block port, no path.
    record.block().bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("clkmx3"),
                                                   CDB_IBR_LOGICAL_PORT{2, ITERM_SYMBOL("EXT_CLK"), 0});
    // The input is added after the solver has run and is bound by hand, since the solver has no
    // node for EXT_CLK on a read atom.
    netlist.atom(2).inputs.push_back(control("EXT_CLK", true));
    U2B2_PORT_MAP_DB other;
    EXPECT_EQ("Unexpected clock type", error_of([&] { creator.port_map_timing(&other, config, &chip); }));
    // The input is taken away again so that the next refusals come from the data output and not
    // from the clock.
    netlist.atom(2).inputs.pop_back();
    record.block().bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("lsimd"),
                                                   CDB_IBR_LOGICAL_PORT{2, OTERM_SYMBOL("DATAOUT"), 0});
    EXPECT_EQ("ibr_bcm_port.m_top_level", error_of([&] { creator.port_map_top_level(&other, config, &chip); }));
    EXPECT_EQ("ibr_bcm_port.m_top_level", error_of([&] { creator.port_map_timing(&other, config, &chip); }));
    // The bad binding is still in place, so the path message shows that the path is checked before
    // the ports.
    config->set_hpath(nullptr);
    EXPECT_EQ("BCM HPATH should not be NULL", error_of([&] { creator.port_map_top_level(&other, config, &chip); }));
    EXPECT_EQ("BCM HPATH should not be NULL", error_of([&] { creator.port_map_timing(&other, config, &chip); }));
}
