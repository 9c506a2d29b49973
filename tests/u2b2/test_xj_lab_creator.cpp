// The configuration creator of the Caldrix logic block over the family-41
// design of LABs (tests/data/u2b2/caldrix_labs.*): records, population
// through both solvers with each ALM's LUT mode, the empty and LUTRAM-only
// records, the Graphviz file under the debug switch, and the port maps that
// follow the committed routing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "startupopts.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_netlist_factory.h"
#include "u2b2_solver_test_support.h"
#include "u2b2_work_dir.h"
#include "u2b2_test_support.h"
#include "u2b2_xj_lab_config_creator_module.h"
#include "vx_test_support.h"

using namespace soltest;

namespace {

using devtest::internal_error_of;

std::string fixture(const char* name) { return std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name; }

using LAB_KEY = std::pair<int, int>;

// Loads the netlist, builds the look-up objects over it and files one record per (x, y). The
// records and the look-ups are given raw pointers to other members, so declaration order matters:
// members are destroyed in reverse, which removes the records first, then the bridge, the view and
// the abstraction, and the netlist's owner after them.
class XjLabCreator : public SolverTest {
protected:
    // The order is needed. The manager must exist before read_places stores locations in it, the
    // view before the bridge that is built on it, and the abstraction and bridge before new_record
    // passes them to a record.
    void SetUp() override {
        SolverTest::SetUp();
        ASSERT_TRUE(work.entered());
        // The manager is one instance per process. Dropping one that an earlier test left keeps
        // that test's atom locations out of this design, since locations are stored by atom id
        // alone.
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
        U2B2_CFG_DB_MANAGER::create_instance();
        std::string error;
        entry.reset(cdb_read_atom_netlist(fixture("caldrix_labs_lcb.atoms").c_str(), &error));
        ASSERT_NE(entry, nullptr) << error;
        abstraction.reset(new U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION(entry->get_atom_netlist()));
        view.reset(U2B2_NETLIST_FACTORY::create(nullptr, entry->get_atom_netlist(), nullptr));
        bridge.reset(new U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP(view.get(), nullptr));
        // The ASSERTs inside read_places return from that function only; the wrapper makes such a
        // failure end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(read_places(fixture("caldrix_labs.place")));
    }
    void TearDown() override {
        // The records go while the manager and the look-ups they point to still exist; the
        // fixture's own members would otherwise live until its destructor, after the manager is
        // gone.
        labs.clear();
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
        SolverTest::TearDown();
    }

    // The caller owns the returned record; the callers in this file put it into a unique_ptr. The
    // record gets the fixture's abstraction and bridge as raw pointers, so it must not outlive
    // them. Without add_atom it stays an empty record, which two of the tests rely on.
    U2B2_CONFIG* new_record(const char* uid) {
        auto* record = new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
        record->set_netlist_abstraction(abstraction.get());
        record->set_netlist_bridge(bridge.get());
        record->properties().set_symbol(VSYM("UID"), VSYM(uid));
        return record;
    }

    // "place ATOM X Y Z" locates the atom and adds it to its LAB's record;
    // "route ATOM PORT NAME" records a routing name of the atom's input.
    void read_places(const std::string& path) {
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        std::string line;
        const DBS_TRANSLATOR translator;
        while (std::getline(in, line)) {
            // Blank lines and lines that start with '#' are skipped. A line with any verb other
            // than "place" and "route" falls through both branches without effect.
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            std::string verb;
            unsigned atom = 0;
            // The result needs no check here: once an extraction fails the stream stays failed, so
            // the ASSERT_TRUE in the verb's branch reports a line without an atom number.
            fields >> verb >> atom;
            if (verb == "place") {
                int x = 0, y = 0, z = 0;
                ASSERT_TRUE(fields >> x >> y >> z) << line;
                U2B2_CFG_DB_MANAGER::get_instance()->set_location(atom, GEN_COORD(x, y, z, 0));
                // The look-up makes an empty slot for a LAB's first atom, and the reference lets
                // reset() fill that slot in the map. The first atom at x 2, y 1 creates the key
                // (2, 1) and the UID "lab_x2_y1"; later atoms at the same x and y find the record
                // and only add themselves, whatever their z.
                std::unique_ptr<U2B2_CONFIG>& record = labs[LAB_KEY(x, y)];
                if (!record) {
                    const std::string uid = "lab_x" + std::to_string(x) + "_y" + std::to_string(y);
                    record.reset(new_record(uid.c_str()));
                }
                record->add_atom(atom);
            } else if (verb == "route") {
                std::string port, name;
                ASSERT_TRUE(fields >> port >> name) << line;
                // The search runs over the whole node list, skipping null nodes and terms, and
                // matches the atom id and the port's type name. The term stays null when either is
                // not found, which the ASSERT below reports with the line.
                CDB_ATOM_ITERM* term = nullptr;
                for (auto it = entry->get_atom_netlist()->begin_node_list();
                     it != entry->get_atom_netlist()->end_node_list(); ++it)
                    if (*it && (*it)->get_id() == atom)
                        for (CDB_ATOM_ITERM* t : (*it)->get_iterms())
                            if (t && port == translator.get_input_port_type_string(t->get_port_type())) term = t;
                ASSERT_NE(term, nullptr) << line;
                // The interface is used without a null check and this class does not create it, so
                // the base SetUp has to have made it before the place file is read.
                A2C_INTERFACE::get_instance()->set_atom_mapping(term, VSYM(name.c_str()));
            }
        }
    }

    // The solved modes of the golden listing, per LAB: ALM -> mode.
    static std::map<LAB_KEY, std::map<int, int>> golden_modes() {
        // A "lab X Y" line sets the current LAB, and the "ale" lines after it belong to that LAB.
        // Their second field is a word that is read and dropped: after "lab 1 1", a line with ALM
        // 3 and mode 7 stores modes[(1, 1)][3] = 7.
        std::map<LAB_KEY, std::map<int, int>> modes;
        // A listing that cannot be opened gives an empty map here. The test then fails at
        // modes.at(), which throws for a LAB without an entry.
        std::ifstream in(fixture("solver_caldrix_labs.txt"));
        std::string line;
        LAB_KEY lab;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string verb;
            fields >> verb;
            if (verb == "lab") {
                fields >> lab.first >> lab.second;
                // The bare index is needed: it creates the entry of a LAB that has no "ale" lines.
                // Such a LAB is then found by at(), and its ten ALMs count as having no solved
                // mode.
                modes[lab];
            } else if (verb == "ale") {
                int alm = 0, mode = 0;
                std::string word;
                fields >> alm >> word >> mode;
                modes[lab][alm] = mode;
            }
        }
        return modes;
    }

    SCOPED_WORK_DIR work{"xj_lab_creator"};
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION> abstraction;
    std::unique_ptr<U2B2_NETLIST::NETLIST> view;
    std::unique_ptr<U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE> bridge;
    std::map<LAB_KEY, std::unique_ptr<U2B2_CONFIG>> labs;
};

}  // namespace

// Several solver modes share one value: 7 and 8 are both arithmetic, and 1, 3 and 9 are all
// normal. -1 is the number used for an ALM without a solved mode. Numbers outside the handled ones
// give a null symbol, which is checked with is_null() and not by its text.
TEST(XjLabCreatorModes, ValueOfEachSolvedMode) {
    const struct {
        int mode;
        const char* value;
    } cases[] = {{7, "XJ_ALM_ARITHMETIC_MODE"},      {8, "XJ_ALM_ARITHMETIC_MODE"},
                 {5, "XJ_ALM_ARITHMETIC_ATSC_MODE"}, {6, "XJ_ALM_ARITHMETIC_ATSC_MODE"},
                 {0, "XJ_ALM_FRACTURED_MODE"},       {1, "XJ_ALM_NORMAL_MODE"},
                 {3, "XJ_ALM_NORMAL_MODE"},          {9, "XJ_ALM_NORMAL_MODE"},
                 {2, "XJ_ALM_7LUT_TOP"},             {4, "XJ_ALM_7LUT_BOTTOM"},
                 {-1, "XJ_ALM_NO_LUT_MODE"},         {10, ""},
                 {-2, ""}};
    for (const auto& c : cases) {
        const BCM_SYMBOL value = U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::lut_mode_value(c.mode);
        if (*c.value)
            EXPECT_STREQ(c.value, value.cname()) << c.mode;
        else
            EXPECT_TRUE(value.is_null()) << c.mode;
    }
}

// Slashes and blanks become underscores while dots and hyphens stay, so "../up/lab" turns into
// ".._up_lab" before the suffix is added. With no slash left, the name cannot lead to another
// directory.
TEST(XjLabCreatorDot, FileNameKeepsToTheWorkingDirectory) {
    const struct {
        const char* uid;
        const char* name;
    } cases[] = {{"la_lab_x1_y1", "la_lab_x1_y1.lab.ibr.dot"},
                 {"../up/lab", ".._up_lab.lab.ibr.dot"},
                 {"/abs path", "_abs_path.lab.ibr.dot"},
                 {"a-b.c", "a-b.c.lab.ibr.dot"},
                 {"", ".lab.ibr.dot"}};
    for (const auto& c : cases) EXPECT_EQ(c.name, U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::dot_file_name(c.uid)) << c.uid;
}

// The solver's address is noted before the first move, so the test can tell a handed-over solver
// from a newly built one. The sources are read after the move on purpose: they must hold null, or
// two modules would refer to one solver.
TEST(XjLabCreatorMove, MoveHandsTheSolverOnAndKeepsTheNames) {
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE a;
    const SOLVER_HARDWARE_LAB* solver = a.get_solver();
    ASSERT_NE(nullptr, solver);
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE b(std::move(a));
    EXPECT_EQ(solver, b.get_solver());
    EXPECT_EQ(nullptr, a.get_solver());
    // This module starts with its own solver, so the assignment has to replace an existing one,
    // unlike the move construction above.
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE c;
    c = std::move(b);
    EXPECT_EQ(solver, c.get_solver());
    EXPECT_EQ(nullptr, b.get_solver());
    EXPECT_STREQ("ALM_9_LUT_MODE", c.alm_mode_property(9).cname());
    EXPECT_FALSE(c.run_on_empty_blocks());
}

// One creator, and so one solver, serves the LABs in turn. Anything the solver kept from one LAB
// would show up as a wrong mode in a later one.
TEST_F(XjLabCreator, EveryLabOfTheDesignGetsItsBlockAndTheSolvedModes) {
    const auto modes = golden_modes();
    // A short place file would otherwise let the loop below pass with fewer LABs compared.
    ASSERT_EQ(4u, labs.size());
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE creator;
    for (auto& lab : labs) {
        SCOPED_TRACE("lab " + std::to_string(lab.first.first) + " " + std::to_string(lab.first.second));
        U2B2_CONFIG* record = lab.second.get();
        EXPECT_TRUE(U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::might_be_logic_lab(record));
        creator.populate_config(record, entry.get(), nullptr);
        ASSERT_NE(nullptr, record->get_ibr_block());
        EXPECT_EQ(lab.first.first, record->get_ibr_block()->get_location().get_x());
        // The block stands for the whole LAB, so its z is 0 even though the atoms in it have
        // sub-locations of their own.
        EXPECT_EQ(0, record->get_ibr_block()->get_location().get_z());
        EXPECT_TRUE(record->properties().get_bool(VSYM("HSLP_TILE_SETTING")));
        const std::map<int, int>& solved = modes.at(lab.first);
        for (int n = 0; n < 10; ++n) {
            const auto it = solved.find(n);
            // An ALM that the listing does not name is expected to have the value of mode -1,
            // "XJ_ALM_NO_LUT_MODE", and not to lack the property.
            const BCM_SYMBOL expected =
                U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::lut_mode_value(it == solved.end() ? -1 : it->second);
            EXPECT_EQ(expected, record->properties().get_symbol(creator.alm_mode_property(n))) << "ALM " << n;
        }
    }
    // The manager made for the first record serves the others.
    ASSERT_NE(nullptr, entry->get_ibr_manager());
    EXPECT_EQ(4u, entry->get_ibr_manager()->get_num_blocks());
    EXPECT_FALSE(std::ifstream("lab_x1_y1.lab.ibr.dot").good()) << "switch off: no file";
}

// Without atoms there is nothing to solve, yet the ten mode properties must still be written: the
// translator reads the mode of the ALM it works on and stops with an internal error if it finds
// none.
TEST_F(XjLabCreator, EmptyRecordHasNoBlockAndNoLutInEveryAlm) {
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE creator;
    std::unique_ptr<U2B2_CONFIG> record(new_record("lab_empty"));
    creator.populate_config(record.get(), entry.get(), nullptr);
    EXPECT_EQ(nullptr, record->get_ibr_block());
    EXPECT_FALSE(record->properties().get_bool(VSYM("HSLP_TILE_SETTING")));
    for (int n = 0; n < 10; ++n)
        EXPECT_STREQ("XJ_ALM_NO_LUT_MODE", record->properties().get_symbol(creator.alm_mode_property(n)).cname());
    // The entry is read afresh in SetUp, so a manager found here could only come from this call.
    EXPECT_EQ(nullptr, entry->get_ibr_manager()) << "no manager made for an empty record";
}

TEST_F(XjLabCreator, DotFileOnlyUnderTheDebugSwitch) {
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE creator;
    U2B2_CONFIG* record = labs.at(LAB_KEY(2, 1)).get();
    // Replaces the UID given by read_places with one that points to the parent directory. The
    // expected name is ".._lab21" plus the suffix, and the last check looks at the place the raw
    // UID would have led to.
    record->properties().set_symbol(VSYM("UID"), VSYM("../lab21"));
    cfg_test_set_value("u2b2_debug_msg", "on");
    creator.populate_config(record, entry.get(), nullptr);
    // The switch is set for the process, so it is turned off again before the checks and does not
    // stay on for later tests.
    cfg_test_set_value("u2b2_debug_msg", "off");
    const std::string dot = vxtest::read_file(".._lab21.lab.ibr.dot");
    EXPECT_NE(std::string::npos, dot.find("digraph")) << "the file stays in the working directory";
    EXPECT_FALSE(std::ifstream("../lab21.lab.ibr.dot").good());
}

// ---- port maps -------------------------------------------------------------------------------

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "u2b2_logical_port.h"
#include "u2b2_port_map_db.h"

namespace {

// A device whose LAB "LAB_X1_Y1" has the inputs lsima, lsimb, labclka, the
// outputs leout0, leout1 and an element xsub with the input din.
std::unique_ptr<DBCM_DEVICE> make_port_map_device() {
    // The element is created before the LAB because add_sub_block takes its pointer. The sub-block
    // name "xsub" becomes a step of the path: the element's input is looked up as port "din" of
    // "LAB_X1_Y1/xsub".
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("xjportdev"));
    IHC_BLOCK* sub = d->create_block(BCM_SYMBOL("xj_sub"));
    sub->add_port("din", IHC_PORT_TYPE_INPUT);
    IHC_BLOCK* lab = d->create_block(BCM_SYMBOL("la_lab"));
    for (const char* p : {"lsima", "lsimb", "labclka"}) lab->add_port(p, IHC_PORT_TYPE_INPUT);
    for (const char* p : {"leout0", "leout1"}) lab->add_port(p, IHC_PORT_TYPE_OUTPUT);
    lab->add_sub_block(sub, "xsub");
    d->get_or_create_intent(BCM_SYMBOL("xj_sub"));
    d->get_or_create_intent(BCM_SYMBOL("la_lab"));
    d->add_bcm_intent_instance(BCM_SYMBOL("la_lab"), BCM_SYMBOL("LAB_X1_Y1"));
    return d;
}

std::string read_text(const std::string& path) { return vxtest::read_file(path); }

// Replaces the solver's result with a small graph from a file and a block whose bindings each test
// sets by hand. populate_config is not called, so the maps depend on the graph and the bindings
// alone. The base fixture still supplies the netlist, with its terms and drivers.
class XjLabPortMap : public XjLabCreator {
protected:
    // The base runs first because new_record needs its abstraction and bridge. Graph before block
    // and device before chip follow from the pointers they are built on.
    void SetUp() override {
        XjLabCreator::SetUp();
        std::string error;
        const std::string text = read_text(fixture("xj_lab_port_map.graph"));
        graph = CDB_IBR_GRAPH::parse("xj_lab_port_map.graph", text.data(), text.size(), &error);
        ASSERT_NE(nullptr, graph) << error;
        block.reset(new CDB_IBR_BLOCK(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 1, 0, 0), graph.get()));
        device = make_port_map_device();
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        chip->get_instance(BCM_SYMBOL("LAB_X1_Y1"));  // made before the const look-up
        record.reset(new_record("LAB_X1_Y1"));
        record->add_atom(100);
        record->add_atom(102);
        // The block stays owned by the fixture; the record gets its address. A test that replaces
        // the block must therefore set the new address on the record too.
        record->set_ibr_block(block.get());
    }
    // Ties a port of the graph to the atom's port of the given type, with index 0. The flag
    // chooses between output and input type symbols, so "REGOUT" needs it set. The ASSERT ends
    // bind only and does not leave the calling test.
    void bind(const char* graph_port, unsigned atom, const char* type, bool output = false) {
        const VSYM symbol = output ? VSYM(OTERM_SYMBOL(type)) : VSYM(ITERM_SYMBOL(type));
        ASSERT_TRUE(block->bind_graph_port_to_logical_port(CDB_IBR_SYMBOL(graph_port),
                                                           CDB_IBR_LOGICAL_PORT{atom, symbol, 0}));
    }
    VGL::UID32 port(const char* path, const char* name) const {
        return device->get_port_id(device->get_path(path), BCM_SYMBOL(name));
    }
    // Returns null when no node has the id, so callers check the result before they use it.
    CDB_ATOM_NODE* atom_node(unsigned id) const {
        for (auto it = entry->get_atom_netlist()->begin_node_list(); it != entry->get_atom_netlist()->end_node_list(); ++it)
            if (*it && (*it)->get_id() == id) return *it;
        return nullptr;
    }
    static U2B2_LOGICAL_PORT in(unsigned atom, const char* type) {
        return U2B2_LOGICAL_PORT(atom, ITERM_SYMBOL(type), 0);
    }
    static U2B2_LOGICAL_PORT out(unsigned atom, const char* type) {
        return U2B2_LOGICAL_PORT(atom, OTERM_SYMBOL(type), 0);
    }
    // Copies the ids in their stored order into a plain vector, so a test can compare both the
    // members and the order, and an unmapped port compares as an empty vector.
    static std::vector<VGL::UID32> ids(const U2B2_PORT_MAP_DB& db, const U2B2_LOGICAL_PORT& p,
                                       U2B2_PORT_MAP_TYPE_ENUM type) {
        const auto& v = db.get(p, type);
        return std::vector<VGL::UID32>(v.begin(), v.end());
    }

    // The order of these members matters as in the base: the record goes first, then the chip
    // before its device and the block before its graph.
    std::unique_ptr<CDB_IBR_GRAPH> graph;
    std::unique_ptr<CDB_IBR_BLOCK> block;
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    std::unique_ptr<U2B2_CONFIG> record;
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE creator;
};

}  // namespace

// Atom 100 (a LUT) and 102 (a register): inputs through a cycle, a port of
// an element below the LAB, a timing-port mark, an output, a term without
// graph port and the register's clock.
TEST_F(XjLabPortMap, BothMapsFollowTheRouting) {
    // DATAB of atom 100 and ENA of atom 102 are left unbound on purpose; they are the two rows
    // below without ports.
    bind("lut_in", 100, "DATAA");
    bind("ff_d", 102, "REG_DATA_IN");
    bind("ff_clk", 102, "CLK");
    bind("ff_q", 102, "REGOUT", true);
    U2B2_PORT_MAP_DB db;
    // Both maps go into one database, where the type TIMING or TOP_LEVEL keeps them apart.
    creator.port_map_timing(&db, record.get(), chip.get());
    creator.port_map_top_level(&db, record.get(), chip.get());
    const VGL::UID32 lsima = port("LAB_X1_Y1", "lsima"), lsimb = port("LAB_X1_Y1", "lsimb");
    const VGL::UID32 labclka = port("LAB_X1_Y1", "labclka"), leout0 = port("LAB_X1_Y1", "leout0");
    const VGL::UID32 din = port("LAB_X1_Y1/xsub", "din");
    const struct {
        U2B2_LOGICAL_PORT port;
        std::vector<VGL::UID32> timing, top_level;
        bool timing_unmapped;
    } cases[] = {
        {in(100, "DATAA"), {lsima}, {lsima}, false},       // through the cycle stage <-> loop
        {in(102, "REG_DATA_IN"), {din}, {lsimb}, false},   // timing stops below the LAB, top level goes on
        {in(102, "CLK"), {labclka}, {labclka}, false},     // timing port is the LAB's own
        {out(102, "REGOUT"), {leout0}, {leout0}, false},
        {in(100, "DATAB"), {}, {}, true},                  // no graph port: timing unmap, no top-level entry
        {in(102, "ENA"), {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.port.get_atom_id()) + " " + c.port.get_port_id().cname());
        EXPECT_EQ(c.timing, ids(db, c.port, TIMING));
        EXPECT_EQ(c.top_level, ids(db, c.port, TOP_LEVEL));
        EXPECT_EQ(c.timing_unmapped, db.has_timing_unmap(c.port));
        // A port without a graph port is only marked as unmapped for timing. The general mark is
        // set for tied inputs, as the next test shows, so the two cases stay distinguishable.
        EXPECT_FALSE(db.has_unmap(c.port));
    }
    // The register port is a separate key beside the atom's CLK input. It gets the same block
    // port, labclka, in the timing map but no entry in the top-level map.
    const U2B2_LOGICAL_PORT reg = U2B2_LOGICAL_PORT_FACTORY::create_register_port(102, "CLK", 0);
    EXPECT_EQ(std::vector<VGL::UID32>{labclka}, ids(db, reg, TIMING)) << "the register's clock port";
    EXPECT_TRUE(ids(db, reg, TOP_LEVEL).empty());
    ASSERT_EQ(1u, db.get_logical_registers_for_atom(102).size());
}

// An input tied to a constant has no driver: both maps unmap it though its
// graph port reaches a block port, and a register whose clock is tied gets
// no clock map (atom 100's DATAA tied to GND, atom 102's CLK to VCC).
TEST_F(XjLabPortMap, InputsTiedToAConstantAreUnmappedInBothMaps) {
    bind("lut_in", 100, "DATAA");
    bind("ff_clk", 102, "CLK");
    bind("ff_d", 102, "REG_DATA_IN");
    const DBS_TRANSLATOR translator;
    for (CDB_ATOM_NODE* node : {atom_node(100), atom_node(102)}) {
        ASSERT_NE(nullptr, node);
        for (CDB_ATOM_ITERM* term : node->get_iterms()) {
            const std::string type = translator.get_input_port_type_string(term->get_port_type());
            if (type != "DATAA" && type != "CLK") continue;
            // The binding alone is not enough for this test: the input needs a real driver first,
            // which the next step then takes away.
            ASSERT_NE(nullptr, term->get_source()) << type;
            // The term is removed from its driver's fanout before the tie is set, so it does not
            // have a source and a constant at once.
            term->get_source()->remove_fanout(term);
            term->set_tie(type == "DATAA" ? CDB_NET_ITERM::TIE_GND : CDB_NET_ITERM::TIE_VCC);
            // Shows why a test of is_connected() cannot tell a tied input from a driven one; the
            // port maps have to look at the driver.
            ASSERT_TRUE(term->is_connected()) << "a tied input counts as connected";
        }
    }
    U2B2_PORT_MAP_DB db;
    creator.port_map_timing(&db, record.get(), chip.get());
    creator.port_map_top_level(&db, record.get(), chip.get());
    for (const U2B2_LOGICAL_PORT& tied : {in(100, "DATAA"), in(102, "CLK")}) {
        SCOPED_TRACE(tied.get_port_id().cname());
        EXPECT_TRUE(ids(db, tied, TIMING).empty());
        EXPECT_TRUE(ids(db, tied, TOP_LEVEL).empty());
        EXPECT_TRUE(db.has_timing_unmap(tied));
        EXPECT_TRUE(db.has_unmap(tied));
    }
    const U2B2_LOGICAL_PORT reg = U2B2_LOGICAL_PORT_FACTORY::create_register_port(102, "CLK", 0);
    EXPECT_TRUE(ids(db, reg, TIMING).empty()) << "no clock map for a register with a tied clock";
    EXPECT_TRUE(db.get_logical_registers_for_atom(102).empty());
    // The driven input beside them is mapped as before.
    EXPECT_EQ(std::vector<VGL::UID32>{port("LAB_X1_Y1/xsub", "din")}, ids(db, in(102, "REG_DATA_IN"), TIMING));
}

TEST_F(XjLabPortMap, SeveralPortsAndSeveralTopLevelPortsAreInternalErrors) {
    {
        // Two graph ports bound to the same atom port give two starting points, which the timing
        // map refuses.
        bind("lut_in", 100, "DATAA");
        bind("stage", 100, "DATAA");
        U2B2_PORT_MAP_DB db;
        EXPECT_NE(std::string::npos,
                  internal_error_of([&] { creator.port_map_timing(&db, record.get(), chip.get()); })
                      .find("Atom 100 has 2 port maps"));
    }
    // The reset destroys the block the record still points to, so the next line must hand over the
    // new one before the record is used. A new block also drops the two bindings of the case
    // before.
    block.reset(new CDB_IBR_BLOCK(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 1, 0, 0), graph.get()));
    record->set_ibr_block(block.get());
    // Here one graph port is bound, but its paths reach two block ports. The timing map accepts
    // this and the top-level map does not.
    bind("two_in", 100, "DATAA");
    {
        U2B2_PORT_MAP_DB db;
        creator.port_map_timing(&db, record.get(), chip.get());
        EXPECT_EQ(std::vector<VGL::UID32>{port("LAB_X1_Y1", "lsima")}, ids(db, in(100, "DATAA"), TIMING))
            << "a timing walk takes the first found";
        EXPECT_NE(std::string::npos,
                  internal_error_of([&] { creator.port_map_top_level(&db, record.get(), chip.get()); })
                      .find("There were 2 mappings for iterm DATAA on atom 100"));
    }
    block.reset(new CDB_IBR_BLOCK(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 1, 0, 0), graph.get()));
    record->set_ibr_block(block.get());
    // The same refusal on the output side; the message then says "oterm" instead of "iterm".
    bind("two_out", 102, "REGOUT", true);
    U2B2_PORT_MAP_DB db;
    EXPECT_NE(std::string::npos, internal_error_of([&] { creator.port_map_top_level(&db, record.get(), chip.get()); })
                                     .find("There were 2 mappings for oterm REGOUT on atom 102"));
}

TEST_F(XjLabPortMap, EmptyRecordMapsNothing) {
    U2B2_PORT_MAP_DB db;
    // This record has neither atoms nor a block, so both calls must cope with a missing block.
    std::unique_ptr<U2B2_CONFIG> empty(new_record("LAB_X1_Y1"));
    creator.port_map_timing(&db, empty.get(), chip.get());
    creator.port_map_top_level(&db, empty.get(), chip.get());
    EXPECT_EQ(db.begin_timing_port_map(), db.end_timing_port_map());
    EXPECT_EQ(db.begin_timing_unport_map(), db.end_timing_unport_map());
    EXPECT_EQ(db.begin_unport_map(), db.end_unport_map());
}

// A timing walk that ends at a block port whose relative path names an
// element the LAB does not hold stops with "path".
TEST_F(XjLabPortMap, BlockPortBelowAnElementTheLabLacksIsAPathError) {
    bind("bad_d", 102, "REG_DATA_IN");
    U2B2_PORT_MAP_DB db;
    EXPECT_NE(std::string::npos,
              internal_error_of([&] { creator.port_map_timing(&db, record.get(), chip.get()); }).find("path"));
}
