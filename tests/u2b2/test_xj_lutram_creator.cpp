// The memory-mode logic block's record properties (U2B2_LUTRAM_CONFIG_HELPER)
// and its creator: keys, slices from z, the data-output and control paths
// read from the block's bindings, the property rules, population through the
// LUTRAM binder, the hand-over of logic records, and the port maps.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chipentries.h"
#include "dbcm_chip.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_lutram_config_helper.h"
#include "u2b2_mlab_test_support.h"
#include "u2b2_port_map_db.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_xj_lutram_config_creator_module.h"

namespace {

using ramtest::ATOM;
using ramtest::IN_TERM;
using ramtest::NETLIST_OF_ATOMS;
using PORT_INFO = U2B2_LUTRAM_SLICE_PORT_INFO;

// Turns a thrown ERR_MSG_EXCEPTION into its text so a test can compare the whole message. A call
// that returns normally gives "", which is why the case tables below use "" for success.
// Exceptions of other types pass through and fail the test.
template <class F>
std::string error_of(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// Reads the whole file in binary mode and hands the parser a pointer and a length. A file that
// cannot be opened reaches the parser as empty text. EXPECT does not stop the test, so a failed
// parse still returns the null pointer, with the parser's error in the report.
std::unique_ptr<CDB_IBR_GRAPH> read_graph(const char* name) {
    const std::string path = std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::string s = text.str();
    std::unique_ptr<CDB_IBR_GRAPH> graph = CDB_IBR_GRAPH::parse(name, s.data(), s.size(), &error);
    EXPECT_NE(nullptr, graph) << error;
    return graph;
}

// The tests write port kinds as plain numbers and cast them here. KeysFollowTheirFormats ties two
// of them to names: input 1026 is EXT_CLK and output 42 is PORTBDATAOUT.
DB_INPUT_PORT_TYPE in(int t) { return static_cast<DB_INPUT_PORT_TYPE>(t); }
DB_OUTPUT_PORT_TYPE out(int t) { return static_cast<DB_OUTPUT_PORT_TYPE>(t); }

// A record of the netlist's atoms over a block of `graph` (or of the
// built-in "la_mlab" graph), with the atoms' locations in the store.
class MLAB_RECORD {
public:
    // With no graph given, the block uses the built-in one. A graph passed in stays owned by the
    // caller, so the tests hold it in a unique_ptr declared before the record. Atom places are
    // read from the netlist here, so they have to be set before the record is built.
    MLAB_RECORD(NETLIST_OF_ATOMS& netlist, const std::vector<unsigned>& atoms, const CDB_IBR_GRAPH* graph = nullptr)
        : m_bridge(&netlist),
          m_block(CDB_IBR_SYMBOL("la_mlab"), GEN_COORD(4, 1, 0, 0),
                  graph ? graph : CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_mlab"))),
          m_config(BCM_SYMBOL("mlab"), BCM_SYMBOL("la_mlab")) {
        // Copies the atom's x, y and z into the store with 0 as the fourth coordinate. The first
        // record of a test also brings the store into being, which the fixture's TearDown undoes.
        for (unsigned id : atoms) {
            m_config.add_atom(id);
            const DBCM_COORDINATE at = netlist.get_location(id, false);
            U2B2_CFG_DB_MANAGER::get_or_create_instance()->set_location(
                id, GEN_COORD(at.get_x(), at.get_y(), at.get_z(), 0));
        }
        m_config.set_netlist_bridge(&m_bridge);
        m_config.set_ibr_block(&m_block);
    }
    // Takes the atoms out again before the config goes. The ids are copied to a vector first,
    // because remove_atom changes the set that begin() and end() walk over.
    ~MLAB_RECORD() {
        std::vector<unsigned> ids(m_config.begin(), m_config.end());
        for (unsigned id : ids) m_config.remove_atom(id);
    }
    U2B2_CONFIG& config() { return m_config; }
    CDB_IBR_BLOCK& block() { return m_block; }
    // Ties a graph node to one logical port: atom, terminal symbol and index. ASSERT_TRUE leaves
    // only this function on a node the block refuses, so the test itself runs on with the failure
    // recorded.
    void bind(const char* node, unsigned atom, VSYM type, unsigned index = 0) {
        ASSERT_TRUE(m_block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL(node), CDB_IBR_LOGICAL_PORT{atom, type, index}))
            << node;
    }

private:
    // The config holds pointers to the bridge and the block. Declaring it last means it is
    // destroyed first, while both still exist.
    ramtest::BRIDGE m_bridge;
    CDB_IBR_BLOCK m_block;
    U2B2_CONFIG m_config;
};

class LutramHelper : public testing::Test {
protected:
    // The store is one object for the process, so it is destroyed after each test to keep atom
    // places from reaching the next one. Tests that build no record never create it, hence the
    // check.
    void TearDown() override {
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    }
    // Adds an atom with the type name that marks memory mode, and returns it so the caller can set
    // its place or terminals before building a record.
    ATOM& lutram(unsigned id, int z) {
        ATOM& a = netlist.add(id, z);
        a.basic_type = "LUTRAM";
        return a;
    }
    NETLIST_OF_ATOMS netlist;
    U2B2_LUTRAM_CONFIG_HELPER helper;
};

}  // namespace

// Pins the three key shapes letter by letter. A reader that composed a key differently would get
// no error, just the value for an absent property, such as -1 or 13.
TEST_F(LutramHelper, KeysFollowTheirFormats) {
    EXPECT_STREQ("SLICE_19__ATOM_ID", U2B2_LUTRAM_CONFIG_HELPER::get_slice_symbol(19, "ATOM_ID").cname());
    EXPECT_STREQ("ATOM_7__BLE", U2B2_LUTRAM_CONFIG_HELPER::get_atom_property_symbol(7, "BLE").cname());
    EXPECT_STREQ("ATOM_7_PORT_CLK0[0]__PHYSICAL_PATH",
                 U2B2_LUTRAM_CONFIG_HELPER::get_atom_port_symbol(7, "CLK0", 0, "PHYSICAL_PATH").cname());
    // The port names are the registry's debug names, as the binder binds them.
    lutram(3, 0);
    // Built after its atom, since the constructor asks the netlist for the location of each id it
    // is given.
    MLAB_RECORD record(netlist, {3});
    helper.set_port_path_info(&record.config(), 3, in(1026), 0, PORT_INFO::LCB_LSIMD);
    // Output codes do not follow the output number throughout: LE_OUTPUT_3 is stored as 4, and the
    // data-output test below reads out2 as 3. Input codes start at lsima with 0, so LCB_LSIMD is
    // 3.
    helper.set_port_path_info(&record.config(), 3, out(42), 1, PORT_INFO::LE_OUTPUT_3);
    int32_t value = 0;
    EXPECT_TRUE(record.config().properties().find_int32(VSYM("ATOM_3_PORT_EXT_CLK[0]__PHYSICAL_PATH"), value));
    EXPECT_EQ(3, value);
    EXPECT_TRUE(record.config().properties().find_int32(VSYM("ATOM_3_PORT_PORTBDATAOUT[1]__PHYSICAL_PATH"), value));
    EXPECT_EQ(4, value);
}

// One z value with the slice it must give, or -1 and the full text of the check that refuses it.
// Accepted values are multiples of 3 and the slice is z / 3, so 57 gives 19, the last one, and 60
// is past the end. The value -3 is a multiple of 3 as well but fails the sign check.
struct SLICE_CASE {
    int z;
    int slice;  // -1: refused
    const char* error;
};

TEST_F(LutramHelper, SliceFromZ) {
    const SLICE_CASE cases[] = {
        {0, 0, ""},
        {3, 1, ""},
        {6, 2, ""},
        {57, 19, ""},
        {60, -1, "slice_z_location < U2B2_LUTRAM_CONFIG_HELPER_MAX_SLICES * U2B2_LUTRAM_CONFIG_HELPER_SLICE_LOCATION_INDEX"},
        {-3, -1, "slice_z_location >= 0"},
        {4, -1,
         "slice_z_location % U2B2_LUTRAM_CONFIG_HELPER_ATOMS_PER_ALM == U2B2_LUTRAM_CONFIG_HELPER_SLICE_LOCATION_INDEX || "
         "slice_z_location % U2B2_LUTRAM_CONFIG_HELPER_ATOMS_PER_ALM == 0"},
        {9, 3, ""},
        {1, -1,
         "slice_z_location % U2B2_LUTRAM_CONFIG_HELPER_ATOMS_PER_ALM == U2B2_LUTRAM_CONFIG_HELPER_SLICE_LOCATION_INDEX || "
         "slice_z_location % U2B2_LUTRAM_CONFIG_HELPER_ATOMS_PER_ALM == 0"},
    };
    // Each case has its own netlist and record, so keys written for one z cannot hide or block
    // those of the next.
    for (const SLICE_CASE& c : cases) {
        SCOPED_TRACE("z " + std::to_string(c.z));
        NETLIST_OF_ATOMS n;
        ATOM& a = n.add(5, c.z);
        a.basic_type = "LUTRAM";
        a.x = 4;
        a.y = 2;
        MLAB_RECORD record(n, {5});
        EXPECT_EQ(c.error, error_of([&] { helper.populate_atom_slice_index(&record.config(), 5); }));
        if (c.slice < 0) {
            EXPECT_EQ(0u, record.config().properties().size()) << "nothing written before the checks";
            continue;
        }
        const U2B2_CONFIG& config = record.config();
        EXPECT_EQ(5, helper.get_slice_int_property(&config, c.slice, "ATOM_ID"));
        // Two slices share an ALE, and BLE tells which half a slice is. For z 57 the slice is 19,
        // which gives ALE 9 and BLE 1.
        EXPECT_EQ(c.slice / 2, helper.get_atom_int_property(&config, 5, "ALE"));
        EXPECT_EQ(c.slice % 2, helper.get_atom_int_property(&config, 5, "BLE"));
        EXPECT_EQ(4, helper.get_atom_int_property(&config, 5, "X"));
        EXPECT_EQ(2, helper.get_atom_int_property(&config, 5, "Y"));
        EXPECT_EQ(c.z, helper.get_atom_int_property(&config, 5, "Z"));
    }
}

TEST_F(LutramHelper, OneZTwiceAndTheOverwriteFlag) {
    lutram(1, 3);
    lutram(2, 3);
    MLAB_RECORD record(netlist, {1, 2});
    helper.populate_atom_slice_index(&record.config(), 1);
    // Both atoms sit at z 3 and so claim slice 1. The second claim is refused, and the slice keeps
    // atom 1, as the next check shows.
    EXPECT_EQ("Trying to set slice property \"SLICE_1__ATOM_ID\" that already exists",
              error_of([&] { helper.populate_atom_slice_index(&record.config(), 2); }));
    EXPECT_EQ(1, helper.get_slice_int_property(&record.config(), 1, "ATOM_ID"));
    // With the last argument false an existing key is refused, even for a new value; with true the
    // value is replaced.
    EXPECT_EQ("Trying to set atom property \"ATOM_1__X\" that already exists",
              error_of([&] { helper.set_atom_property(&record.config(), 1, "X", 9, false); }));
    helper.set_atom_property(&record.config(), 1, "X", 9, true);
    EXPECT_EQ(9, helper.get_atom_int_property(&record.config(), 1, "X"));
    // A key holding a "%" is data in the report, not a format.
    helper.set_slice_property(&record.config(), 2, "%s%n", 1, false);
    EXPECT_EQ("Trying to set slice property \"SLICE_2__%s%n\" that already exists",
              error_of([&] { helper.set_slice_property(&record.config(), 2, "%s%n", 1, false); }));
}

// Graph nodes bound to the atom's data output, and the codes expected at output index 0 and 1. A
// second value of -1 stands for a slot left empty, which reads back as 6. When error is set, the
// codes are not looked at.
struct LEOUT_CASE {
    std::vector<const char*> nodes;
    int first, second;  // -1: none
    const char* error;
};

// The output number is the character at position 8 of the node name, counted from 0: in
// "ale1_out2" that is '2', stored as code 3. One or two bindings are accepted. A name with no
// digit there is refused, and so is a digit without a code, such as the 7 in "ale0_out7".
TEST_F(LutramHelper, DataOutputFromTheDigitAtPositionEight) {
    const std::unique_ptr<CDB_IBR_GRAPH> graph = read_graph("lutram_helper_nodes.graph");
    const char* const size_error =
        "0 < ibr_port_ids.size() && ibr_port_ids.size() <= U2B2_LUTRAM_CONFIG_HELPER_NUM_SLICE_DATA_OUTPUTS";
    const char* const digit_error = "str[leout_number_index] >= '0' && str[leout_number_index] <= '9'";
    const LEOUT_CASE cases[] = {
        {{"ale0_out0", "ale1_out2"}, 0, 3, ""},
        {{"ale0_out1"}, 1, -1, ""},
        {{"ale0_out3"}, 4, -1, ""},
        {{}, -1, -1, size_error},
        {{"ale0_out0", "ale0_out1", "ale1_out2"}, -1, -1, size_error},
        {{"out0"}, -1, -1, digit_error},
        {{"ale0_outx"}, -1, -1, digit_error},
        {{"ale0_out7"}, -1, -1, "Unsupported leout index for lutram"},
    };
    for (const LEOUT_CASE& c : cases) {
        // A fresh record per case matters here, because bindings left over from an earlier case
        // would count towards the limit of two.
        NETLIST_OF_ATOMS n;
        n.add(8, 0).basic_type = "LUTRAM";
        MLAB_RECORD record(n, {8}, graph.get());
        std::string trace;
        for (const char* node : c.nodes) {
            record.bind(node, 8, OTERM_SYMBOL("PORTBDATAOUT"));
            trace += std::string(node) + " ";
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(c.error, error_of([&] { helper.populate_leout_port_type(&record.config(), 8); }));
        if (*c.error) continue;
        EXPECT_EQ(c.first, helper.get_port_path_info(&record.config(), 8, out(42), 0));
        EXPECT_EQ(c.second < 0 ? 6 : c.second, helper.get_port_path_info(&record.config(), 8, out(42), 1));
    }
}

// A control input is recorded by the name of the node it is bound to: lsima to lsimf give 0 to 5,
// labclka to labclkd give 6 to 9. The node leima is none of these and gives 13, the value an
// unrecorded path reads as too.
TEST_F(LutramHelper, ControlInputsFromTheirNodes) {
    const std::unique_ptr<CDB_IBR_GRAPH> graph = read_graph("lutram_helper_nodes.graph");
    const char* const nodes[] = {"lsima",   "lsimb",   "lsimc",   "lsimd",   "lsime", "lsimf",
                                 "labclka", "labclkb", "labclkc", "labclkd", "leima"};
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13};
    for (int k = 0; k < 11; ++k) {
        NETLIST_OF_ATOMS n;
        n.add(2, 0).basic_type = "LUTRAM";
        MLAB_RECORD record(n, {2}, graph.get());
        record.bind(nodes[k], 2, ITERM_SYMBOL("ACLR"));
        helper.set_lcb_type(&record.config(), 2, in(6));
        EXPECT_EQ(expected[k], helper.get_port_path_info(&record.config(), 2, in(6), 0)) << nodes[k];
    }
    NETLIST_OF_ATOMS n;
    n.add(2, 0).basic_type = "LUTRAM";
    MLAB_RECORD record(n, {2}, graph.get());
    // Nothing is bound in this record, so all six control kinds must be written as LCB_UNBOUND.
    // That is a recorded value, distinct from the 13 of a kind that was not examined.
    helper.set_lcb_input_port_info(&record.config(), 2);
    for (int kind : {33, 34, 39, 40, 41, 6})
        EXPECT_EQ(PORT_INFO::LCB_UNBOUND, helper.get_port_path_info(&record.config(), 2, in(kind), 0)) << kind;
    // Two nodes for one logical port leave no single path to record, so the call is refused rather
    // than picking one of them.
    record.bind("lsima", 2, ITERM_SYMBOL("CLK0"));
    record.bind("lsimb", 2, ITERM_SYMBOL("CLK0"));
    EXPECT_EQ("ibr_port_ids.size() <= 1", error_of([&] { helper.set_lcb_type(&record.config(), 2, in(33)); }));
}

TEST_F(LutramHelper, AbsentValuesCustomPropertiesAndDefaults) {
    lutram(4, 9);
    MLAB_RECORD record(netlist, {4});
    U2B2_CONFIG* config = &record.config();
    // Nothing has been written yet, so these are the values for absent keys: 13 for an input path,
    // 6 for an output path, -1 for a number and an empty symbol. Callers tell a missing property
    // from a real one by them.
    EXPECT_EQ(13, helper.get_port_path_info(config, 4, in(33), 0));
    EXPECT_EQ(6, helper.get_port_path_info(config, 4, out(42), 0));
    EXPECT_EQ(-1, helper.get_slice_int_property(config, 3, "ATOM_ID"));
    EXPECT_EQ(-1, helper.get_atom_int_property(config, 4, "X"));
    EXPECT_STREQ("", helper.get_custom_symbol_property(config, "DEVICE_NAME").cname());

    // With the last argument true, writing the same value again is accepted and adds no property,
    // while a different value is refused. With false, further down, the value is replaced.
    helper.set_custom_symbol_property(config, "DEVICE_NAME", "CALDRIX01", true);
    const std::size_t size = config->properties().size();
    helper.set_custom_symbol_property(config, "DEVICE_NAME", "CALDRIX01", true);
    EXPECT_EQ(size, config->properties().size());
    EXPECT_EQ("Trying to set property \"DEVICE_NAME\" with different value \"OTHER%s\". Previous value was \"CALDRIX01\"",
              error_of([&] { helper.set_custom_symbol_property(config, "DEVICE_NAME", "OTHER%s", true); }));
    helper.set_custom_symbol_property(config, "DEVICE_NAME", "OTHER", false);
    EXPECT_STREQ("OTHER", helper.get_custom_symbol_property(config, "DEVICE_NAME").cname());

    // Pairs of input kind and default path code. In the names of the control-input test, kind 6
    // defaults to lsimb (1), 33 to labclka (6), 34 to labclkb (7), 39 to lsima (0) and 40 to lsimc
    // (2). Kinds 41 and 1026 get 13.
    const int defaults[][2] = {{6, 1}, {33, 6}, {34, 7}, {39, 0}, {40, 2}, {41, 13}, {1026, 13}};
    for (const auto& d : defaults) {
        helper.set_default_input_port(config, 4, in(d[0]));
        EXPECT_EQ(d[1], helper.get_port_path_info(config, 4, in(d[0]), 0)) << d[0];
    }
    // No BLE property has been set in this record, so the half has to come from the atom's place:
    // z 9 is slice 3, the odd one of its pair, which defaults to code 4.
    helper.set_default_output_port(config, 4);  // z 9: the ALE's second half
    EXPECT_EQ(4, helper.get_port_path_info(config, 4, out(42), 0));

    // A null config is refused by the reading and the writing side with the same message.
    EXPECT_EQ("config != NULL", error_of([&] { helper.get_slice_int_property(nullptr, 0, "ATOM_ID"); }));
    EXPECT_EQ("config != NULL", error_of([&] { helper.set_custom_symbol_property(nullptr, "A", "B", false); }));
}

// The object starts with the values that stand for absent paths, 6 for outputs and 13 for inputs,
// and reset brings them back.
TEST(LutramSlicePortInfo, InitialValuesAndTheirChecks) {
    U2B2_LUTRAM_SLICE_PORT_INFO info;
    EXPECT_EQ(6, info.get_data_output_port(0));
    EXPECT_EQ(6, info.get_data_output_port(1));
    for (int kind : {33, 34, 39, 40, 41, 6}) EXPECT_EQ(13, info.get_input_port(in(kind))) << kind;
    info.set_input_port(in(40), PORT_INFO::LCB_LSIMC);
    info.set_data_output_port(PORT_INFO::LE_OUTPUT_3, 1);
    U2B2_LUTRAM_SLICE_PORT_INFO copy;
    // The target already exists, so this runs the assignment operator and not the copy
    // constructor. Paths that were set and paths still at their initial value must both come
    // across.
    copy = info;
    EXPECT_EQ(2, copy.get_input_port(in(40)));
    EXPECT_EQ(13, copy.get_input_port(in(41)));
    EXPECT_EQ(4, copy.get_data_output_port(1));
    copy.reset();
    EXPECT_EQ(13, copy.get_input_port(in(40)));
    EXPECT_EQ("data_output_index < U2B2_LUTRAM_CONFIG_HELPER_NUM_SLICE_DATA_OUTPUTS",
              error_of([&] { info.get_data_output_port(2); }));
    // Kind 35 is not among the six control kinds the object has room for, so it is refused instead
    // of being dropped.
    EXPECT_EQ("unexpected clk port type", error_of([&] { info.set_input_port(in(35), PORT_INFO::LCB_LSIMA); }));
}

// ---- the creator --------------------------------------------------------------------------------

namespace {

// Adds to the helper fixture an atom with bound terminals and a chip entry, so that
// populate_config can run the binder before the helper reads the bindings.
class LutramCreator : public LutramHelper {
protected:
    // A memory atom with the control inputs the binder reads.
    ATOM& memory(unsigned id, int z, bool global_clock) {
        ATOM& a = lutram(id, z);
        // The order of the inputs matters: PORTADATAIN, CLK0, ACLR, ENA0. The port-map test keeps
        // the first two by erasing from index 2 on.
        a.in("PORTADATAIN", 1).out("PORTBDATAOUT", 1);
        // The global flag decides the clock's node, lsima for a local clock and labclka for a
        // global one. The driver makes the clock count as driven, which the port-map test needs to
        // find it under a register port.
        IN_TERM clk{"CLK0", 0};
        clk.global = global_clock;
        clk.has_driver = true;
        clk.driver = ramtest::DRIVER{90, "Q", 0};
        a.inputs.push_back(clk);
        IN_TERM clr{"ACLR", 0};
        clr.global = true;
        a.inputs.push_back(clr);
        IN_TERM ena{"ENA0", 0};
        ena.global = true;
        a.inputs.push_back(ena);
        return a;
    }
    // Keeps the block manager that the first populate_config makes, so later records of the same
    // test share it.
    CDB_CHIP_DB_ENTRY entry{0};
};

}  // namespace

TEST_F(LutramCreator, RecordsOnlyForMemoryModeInstancesOnce) {
    std::unique_ptr<DBCM_DEVICE> device = mlabtest::make_mlab_device({"MLAB_X4_Y1"});
    // A logic block next to the memory block, to show that an instance of another type yields no
    // record.
    device->create_block(BCM_SYMBOL("la_lab"));
    device->get_or_create_intent(BCM_SYMBOL("la_lab"));
    device->add_bcm_intent_instance(BCM_SYMBOL("la_lab"), BCM_SYMBOL("LAB_X1_Y1"));
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE creator;
    U2B2_CFG_DB db;
    creator.create_configs(device->get_intent_instance(device->get_path("LAB_X1_Y1")), &db);
    EXPECT_EQ(0, std::distance(db.begin(), db.end()));
    const DBCM_INTENT_INSTANCE* mlab = device->get_intent_instance(device->get_path("MLAB_X4_Y1"));
    creator.create_configs(mlab, &db);
    // The second call for the same instance must find the record filed by the first and leave the
    // count at one.
    creator.create_configs(mlab, &db);
    ASSERT_EQ(1, std::distance(db.begin(), db.end()));
    const U2B2_CONFIG* config = db.get_config(mlab->get_path()->get_symbol());
    EXPECT_STREQ("mlab", config->get_module().cname());
    EXPECT_STREQ("la_mlab", config->get_type().cname());
    EXPECT_EQ(mlab->get_path(), config->get_hpath());
    EXPECT_STREQ("MLAB_X4_Y1", config->properties().get_symbol(VSYM("UID")).cname());
    EXPECT_FALSE(creator.run_on_empty_blocks());
}

TEST_F(LutramCreator, MemoryRecordGetsBlockBindingsAndEveryProperty) {
    memory(1, 0, false);
    memory(2, 3, true);
    ATOM& logic = netlist.add(3, 6);  // a logic cell above the memory atoms: no properties
    logic.basic_type = "LCELL_COMB";
    // The record comes with a block of its own. populate_config has to replace it by one from the
    // entry's manager, which the pointer comparison below checks.
    MLAB_RECORD record(netlist, {1, 2, 3});
    U2B2_CONFIG* config = &record.config();
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE creator;
    creator.populate_config(config, &entry, nullptr);
    ASSERT_NE(nullptr, entry.get_ibr_manager()) << "the entry keeps the manager made for it";
    CDB_IBR_BLOCK* block = config->get_ibr_block();
    ASSERT_NE(nullptr, block);
    EXPECT_NE(&record.block(), block) << "the block comes from the entry's manager";
    EXPECT_STREQ("la_mlab", block->get_type().cname());
    EXPECT_EQ(1, helper.get_slice_int_property(config, 0, "ATOM_ID"));
    EXPECT_EQ(2, helper.get_slice_int_property(config, 1, "ATOM_ID"));
    EXPECT_EQ(-1, helper.get_slice_int_property(config, 2, "ATOM_ID"));
    EXPECT_EQ(-1, helper.get_atom_int_property(config, 3, "Z"));
    EXPECT_EQ(1, helper.get_atom_int_property(config, 2, "BLE"));
    // Slice 0's output reaches ale0_out0, slice 1's ale0_out3.
    EXPECT_EQ(0, helper.get_port_path_info(config, 1, out(42), 0));
    EXPECT_EQ(4, helper.get_port_path_info(config, 2, out(42), 0));
    // Local clock to lsima, global to labclka; the global clear to labclkc;
    // the global enable to "INVALID", which the graph lacks: unbound.
    EXPECT_EQ(0, helper.get_port_path_info(config, 1, in(33), 0));
    // Code 6 is labclka, and below 8 is labclkc and 10 is the unbound code. The two atoms differ
    // in their clock's global flag, which alone moves the path from 0 to 6.
    EXPECT_EQ(6, helper.get_port_path_info(config, 2, in(33), 0));
    EXPECT_EQ(8, helper.get_port_path_info(config, 1, in(6), 0));
    EXPECT_EQ(10, helper.get_port_path_info(config, 1, in(39), 0));
    // Atom 1 has no terminal for kind 34. It still gets a recorded value, the same unbound code as
    // the enable whose node does not exist.
    EXPECT_EQ(10, helper.get_port_path_info(config, 1, in(34), 0));

    // A second record in the same entry shares the manager.
    NETLIST_OF_ATOMS other;
    ATOM& a = other.add(11, 0);
    a.basic_type = "LUTRAM";
    // Another x puts this atom in another place, so the shared manager has to hand out a different
    // block.
    a.x = 9;
    a.out("PORTBDATAOUT", 1);
    MLAB_RECORD second(other, {11});
    CDB_IBR_MANAGER* manager = entry.get_ibr_manager();
    creator.populate_config(&second.config(), &entry, nullptr);
    EXPECT_EQ(manager, entry.get_ibr_manager());
    EXPECT_NE(block, second.config().get_ibr_block());
}

TEST_F(LutramCreator, LogicRecordsGoToTheLogicBlockCreator) {
    // An empty record: the logic-block creator's empty population.
    MLAB_RECORD empty(netlist, {});
    // A record without atoms is not a memory record, so it takes the path to the logic-block
    // creator.
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE creator;
    creator.populate_config(&empty.config(), &entry, nullptr);
    EXPECT_FALSE(empty.config().properties().get_bool(VSYM("HSLP_TILE_SETTING")));
    EXPECT_STREQ("XJ_ALM_NO_LUT_MODE", empty.config().properties().get_symbol(VSYM("ALM_9_LUT_MODE")).cname());
    // The record arrived with a block attached, and the empty population takes it away.
    EXPECT_EQ(nullptr, empty.config().get_ibr_block());

    // The lowest atom a logic cell, a memory atom above it: handed over, and
    // the logic-block creator takes the block of the record's own type.
    netlist.add(1, 0).basic_type = "LCELL_COMB";
    memory(2, 3, false);
    MLAB_RECORD logic(netlist, {1, 2});
    // This error is the sign that control reached the logic-block creator, whose solver needs a
    // database the test does not set up. The block is attached before that step, so it can be
    // checked afterwards.
    const std::string error = error_of([&] { creator.populate_config(&logic.config(), &entry, nullptr); });
    EXPECT_EQ("A2C database was not initialized", error) << "the control-block solver of the logic-block creator ran";
    ASSERT_NE(nullptr, logic.config().get_ibr_block());
    EXPECT_STREQ("la_mlab", logic.config().get_ibr_block()->get_type().cname());
    EXPECT_EQ(-1, helper.get_slice_int_property(&logic.config(), 1, "ATOM_ID")) << "no memory properties";
    // The lowest atom decides the mode: the logic cell at z 0 outweighs the memory atom at z 3.
    EXPECT_FALSE(U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::is_lutram_config(&logic.config()));
}

// Follows one logic-block creator through a move construction and a move assignment by comparing
// its address. Each source must be left with null, since two owners would delete it twice.
TEST_F(LutramCreator, MovedCreatorOwnsNoLogicBlockCreator) {
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE source;
    const U2B2_XJ_LAB_CONFIG_CREATOR_MODULE* owned = source.get_lab_creator();
    ASSERT_NE(nullptr, owned);
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE target(std::move(source));
    EXPECT_EQ(nullptr, source.get_lab_creator());
    EXPECT_EQ(owned, target.get_lab_creator());
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE third;
    // The creator that third was built with gives way to the one taken over from target.
    third = std::move(target);
    EXPECT_EQ(owned, third.get_lab_creator());
    EXPECT_EQ(nullptr, target.get_lab_creator());
    // An empty record needs the logic-block creator, so on a moved-from object it meets the
    // ownership check instead of a null pointer.
    MLAB_RECORD empty(netlist, {});
    EXPECT_EQ("m_lab_config_creator != NULL",
              error_of([&] { source.populate_config(&empty.config(), &entry, nullptr); }));
}

TEST_F(LutramCreator, PortMapsFromTheBindings) {
    std::unique_ptr<DBCM_DEVICE> device = mlabtest::make_mlab_device({"MLAB_X4_Y1"});
    DBCM_SPARSE_CHIP chip(device.get());
    chip.get_instance(device->get_path("MLAB_X4_Y1"));  // made as translation makes it
    const std::unique_ptr<CDB_IBR_GRAPH> graph = read_graph("mlab_port_map.graph");
    // Atom 1: clock driven (local, lsima), atom 2: clock undriven (global,
    // labclka); both have a data input and output.
    std::vector<IN_TERM>& first_inputs = memory(1, 0, false).inputs;
    // Done before the next atom is added, as first_inputs refers into an atom held by the netlist.
    first_inputs.erase(first_inputs.begin() + 2, first_inputs.end());  // PORTADATAIN, CLK0
    // Shares z 0 with atom 1. No slice properties are populated in this test, so the two do not
    // compete for slice 0.
    ATOM& second = lutram(2, 0);
    second.in("PORTADATAIN", 1);
    IN_TERM clk{"CLK0", 0};
    clk.global = true;
    second.inputs.push_back(clk);
    ATOM& logic = netlist.add(3, 6);
    logic.basic_type = "LCELL_COMB";
    logic.inputs.push_back(IN_TERM{"CLK1", 0});
    MLAB_RECORD record(netlist, {1, 2, 3}, graph.get());
    U2B2_CONFIG* config = &record.config();
    // Port ids are looked up below this path. Without it both maps stay empty, as the end of the
    // test shows.
    config->set_hpath(device->get_path("MLAB_X4_Y1"));
    // The bindings are made by hand instead of by the binder, so the expected port follows from
    // the node: ale0_leime0 leads to din0, ale0_out0 to dout0, lsima to lsim0, labclka to clka and
    // labclkb to clkb.
    record.bind("ale0_leime0", 1, ITERM_SYMBOL("PORTADATAIN"));
    record.bind("ale0_out0", 1, OTERM_SYMBOL("PORTBDATAOUT"));
    record.bind("lsima", 1, ITERM_SYMBOL("CLK0"));
    record.bind("labclka", 2, ITERM_SYMBOL("CLK0"));
    record.bind("labclkb", 3, ITERM_SYMBOL("CLK1"));
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE creator;
    U2B2_PORT_MAP_DB db;
    // Both maps live in one database and are told apart by the TOP_LEVEL or TIMING argument of
    // get.
    creator.port_map_top_level(&db, config, &chip);
    creator.port_map_timing(&db, config, &chip);
    auto port_id = [&](const char* name) { return device->get_port_id(device->get_path("MLAB_X4_Y1"), BCM_SYMBOL(name)); };
    using IDS = U2B2_PORT_MAP_DB::ID_VECTOR;
    EXPECT_EQ(IDS{port_id("din0")}, db.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("PORTADATAIN"), 0), TOP_LEVEL));
    EXPECT_EQ(IDS{port_id("dout0")}, db.get(U2B2_LOGICAL_PORT(1, OTERM_SYMBOL("PORTBDATAOUT"), 0), TOP_LEVEL));
    EXPECT_EQ(IDS{port_id("clkb")}, db.get(U2B2_LOGICAL_PORT(3, ITERM_SYMBOL("CLK1"), 0), TOP_LEVEL))
        << "every atom of a memory record is mapped";
    EXPECT_EQ(IDS{port_id("lsim0")}, db.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("CLK0"), 0), TIMING));
    const VSYM registers = VSYM::use_namespace("REGISTER");
    // Besides the atom's own ports, the timing map holds an entry for the clock of its registers.
    // CLK0 becomes register_clock0 in the REGISTER namespace, with the same port id as the clock
    // itself.
    U2B2_LOGICAL_PORT driven(1, VSYM::use(registers, "register_clock0"), 0);
    driven.set_register_port();
    EXPECT_EQ(IDS{port_id("lsim0")}, db.get(driven, TIMING));
    U2B2_LOGICAL_PORT undriven(2, VSYM::use(registers, "register_clock0"), 0);
    // Atom 2's clock has no driver, so its entry is filed as an unregister port. The mark belongs
    // to the port used as the key and is set before the lookup.
    undriven.set_unregister_port();
    EXPECT_EQ(IDS{port_id("clka")}, db.get(undriven, TIMING));
    // The number follows the clock terminal, so CLK1 gives register_clock1, here even for the
    // logic cell in a memory record.
    U2B2_LOGICAL_PORT clock1(3, VSYM::use(registers, "register_clock1"), 0);
    clock1.set_unregister_port();
    EXPECT_EQ(IDS{port_id("clkb")}, db.get(clock1, TIMING));

    // A bound graph port that is no block port is refused in both maps; a
    // record without path gets nothing.
    record.bind("lsimd", 2, ITERM_SYMBOL("PORTADATAIN"));
    U2B2_PORT_MAP_DB other;
    EXPECT_EQ("ibr_bcm_port.m_top_level", error_of([&] { creator.port_map_top_level(&other, config, &chip); }));
    EXPECT_EQ("ibr_bcm_port.m_top_level", error_of([&] { creator.port_map_timing(&other, config, &chip); }));
    // A missing path is not an error for the port maps: the same bindings that were refused just
    // above are no longer looked at.
    config->set_hpath(nullptr);
    U2B2_PORT_MAP_DB none;
    creator.port_map_top_level(&none, config, &chip);
    creator.port_map_timing(&none, config, &chip);
    EXPECT_TRUE(none.begin_timing_port_map() == none.end_timing_port_map());
    EXPECT_TRUE(none.begin_top_level_port_map() == none.end_top_level_port_map());
}

TEST_F(LutramCreator, NoBlockAtTheLowestAtomsPlace) {
    memory(1, 0, false);
    // An atom the store has not located (no layer): the manager has no block there.
    U2B2_CFG_DB_MANAGER::get_or_create_instance();
    // Put together by hand, because MLAB_RECORD would write the atom's location into the store and
    // so give the manager a place to find a block.
    ramtest::BRIDGE bridge(&netlist);
    U2B2_CONFIG config(BCM_SYMBOL("mlab"), BCM_SYMBOL("la_mlab"));
    config.set_netlist_bridge(&bridge);
    config.add_atom(1);
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE creator;
    EXPECT_EQ("config->m_block != NULL", error_of([&] { creator.populate_config(&config, &entry, nullptr); }));
    // Does what the destructor of MLAB_RECORD does in the other tests: the atom leaves the config
    // before the config is destroyed.
    config.remove_atom(1);
}
