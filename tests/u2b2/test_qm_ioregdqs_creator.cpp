// The family-8 IO register and strobe creator: records and their x4 groups,
// the refused block names, placement into a record and its ancestors, the
// same-type index among siblings, the atom query (with and without a
// physical implementation), the delay-chain driver of a record without a
// chain, the dump's file name and contents.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "dbcm_device.h"
#include "dev_basic_info.h"
#include "dev_location.h"
#include "routinggraph.h"
#include "dbcm_chip.h"
#include "u2b2_cfg_db.h"
#include "u2b2_ioregdqs_device_support.h"
#include "u2b2_port_map_db.h"
#include "u2b2_qm_ioregdqs_config_creator_module.h"
#include "u2b2_ram_test_support.h"
#include "startupopts.h"
#include "vx_test_support.h"

#include <unistd.h>

namespace {

using ramtest::ATOM;
using ramtest::NETLIST_OF_ATOMS;

// Runs `f` and hands back the text of the ERR_MSG_EXCEPTION it throws. A normal return gives "",
// so comparing with "" checks that nothing was raised; an exception of another type is not caught
// here and fails the test by itself.
template <class F>
std::string error_of(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// The "ir_ioregdqs16" block tree and a block of another type, with the given
// "ir_ioregdqs16" instances and one "ir_other" instance; the leaf has the
// timing-map port "rb_ireg_t1_sel[0]".
std::unique_ptr<DBCM_DEVICE> make_device(const std::vector<std::string>& instances) {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("ioregcreator"));
    // The port is put on the leaf block type, so each place where that type is instantiated has a
    // port of this name; the timing-map test resolves one of them by path.
    ioregdqstest::add_ioregdqs16_blocks(d.get(), {"rb_ireg_t1_sel[0]"});
    // The second type needs a block and an intent of its own, so that its instance is a real path
    // of the device and create_configs can tell it apart by type alone.
    d->create_block(BCM_SYMBOL("ir_other"))->add_port("i", IHC_PORT_TYPE_INPUT);
    d->get_or_create_intent(BCM_SYMBOL("ir_other"));
    for (const std::string& name : instances) d->add_bcm_intent_instance(BCM_SYMBOL("ir_ioregdqs16"), BCM_SYMBOL(name));
    d->add_bcm_intent_instance(BCM_SYMBOL("ir_other"), BCM_SYMBOL("OTHER_X1_Y1"));
    return d;
}

// Split at '_' this gives five tokens. Token 0 names no group; tokens 1 to 4 name the x4 groups,
// so A1, B2, C3 and D4 stand for the sub-blocks x1, x17, x18 and x19.
const char* const BLOCK = "IOR_A1_B2_C3_D4";

// Sets up one record the way the creator itself makes it: create_configs files the record of BLOCK
// in `db`, which is then looked up by its path symbol and given the bridge to the test netlist.
// Tests add atoms to `netlist` and to records, and TearDown takes the atoms out of the whole tree
// again.
class IoregdqsCreatorTest : public testing::Test {
public:
    void SetUp() override {
        // The second name has four tokens, one short of what the groups need, and serves the
        // refusal case. It is an instance of the right type, so it is refused for its name and not
        // skipped for its type.
        device = make_device({BLOCK, "IOR_A1_B2_C3"});
        creator.create_configs(device->get_intent_instance(device->get_path(BLOCK)), &db);
        record = db.get_config(device->get_path(BLOCK)->get_symbol());
        // Atom types and elements are read from `netlist` through this bridge, so it has to be set
        // before a test puts atoms into the record or its children.
        record->set_netlist_bridge(&bridge);
    }
    void TearDown() override { release(record); }
    static void release(U2B2_CONFIG* config) {
        // The ids are copied first because remove_atom changes the very container that begin() and
        // end() walk over.
        std::vector<unsigned> ids(config->begin(), config->end());
        for (unsigned id : ids) config->remove_atom(id);
        for (auto it = config->children_begin(); it != config->children_end(); ++it) release(it->second);
    }
    // Follows a '/'-separated path of child names down from the block record, so "x0/x0/x5" takes
    // three get_child steps and "" gives the record itself. Each name must be an existing child,
    // as the result of one step is used for the next without a check.
    U2B2_CONFIG* at(const std::string& path) {
        U2B2_CONFIG* c = record;
        std::string rest = path;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            c = c->get_child(BCM_SYMBOL(rest.substr(0, slash)));
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        return c;
    }
    // The creator's atom map over unplaced nodes of these ids.
    void map_atoms(const std::vector<unsigned>& ids) {
        // Builds a small netlist in the text format that cdb_parse_atom_netlist reads, one line
        // per atom. The parsed entry is kept in `entry`, because the creator's map is made from
        // the netlist that the entry hands out.
        std::string text = "vornexa-atoms 1\npart -\n";
        for (unsigned id : ids) text += "atom " + std::to_string(id) + " SIMBRAV_FF a" + std::to_string(id) + " FF unplaced\n";
        std::string error;
        entry.reset(cdb_parse_atom_netlist("ioreg.atoms", text.data(), text.size(), &error));
        // A fatal assertion in a helper leaves only the helper; the calling test goes on with
        // whatever state it has.
        ASSERT_NE(nullptr, entry) << error;
        creator.sync_atom_map(entry->get_atom_netlist());
    }
    // Reads the "SAME_TYPE_INDEX_<atom id>" property of a record as text. An absent property gives
    // "-", which keeps "never placed here" apart from a true index of 0.
    static std::string index_of(const U2B2_CONFIG* c, unsigned atom) {
        int32_t v = 0;
        return c->properties().find_int32(BCM_SYMBOL("SAME_TYPE_INDEX_" + std::to_string(atom)), v) ? std::to_string(v)
                                                                                                       : "-";
    }

    // Members are destroyed in reverse order, so `db` with its records goes before the device, the
    // bridge and the netlist. Keep the netlist ahead of the bridge, which is initialised with its
    // address.
    NETLIST_OF_ATOMS netlist;
    ramtest::BRIDGE bridge{&netlist};
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry;
    U2B2_CFG_DB db;
    U2B2_CONFIG* record = nullptr;
    U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE creator;
};

}  // namespace

TEST_F(IoregdqsCreatorTest, RecordsMirrorTheBlockAndNameItsX4Groups) {
    EXPECT_STREQ("ioregdqs", record->get_module().cname());
    EXPECT_TRUE(at("x0/x0/x5/xir_dqs_path/xir_pstamble_reg")->child_exists(BCM_SYMBOL("xir_pst_reg")));
    EXPECT_STREQ("ioregdqs", at("x18/xioereg_top_1_/x1/xir_ereg")->get_module().cname());
    // Each name token is a symbol property of the block record whose value is the sub-block of
    // that group; looking up B2, for example, gives x17. Placement later uses this to turn a group
    // name into a child record.
    const std::pair<const char*, const char*> groups[] = {{"A1", "x1"}, {"B2", "x17"}, {"C3", "x18"}, {"D4", "x19"}};
    for (const auto& g : groups) {
        VSYM value;
        ASSERT_TRUE(record->properties().find_symbol(BCM_SYMBOL(g.first), value)) << g.first;
        EXPECT_STREQ(g.second, value.cname());
    }
    VSYM none;
    EXPECT_FALSE(record->properties().find_symbol(BCM_SYMBOL("IOR"), none)) << "token 0 names no group";
    // Another type makes no record; a name of fewer than five tokens is refused, nothing filed.
    U2B2_CFG_DB other;
    creator.create_configs(device->get_intent_instance(device->get_path("OTHER_X1_Y1")), &other);
    // An empty range shows that the call filed no record, not even an empty one for the other
    // type.
    EXPECT_EQ(other.begin(), other.end());
    EXPECT_EQ("IO register block name IOR_A1_B2_C3 has 4 '_' tokens, the x4 groups need five",
              error_of([&] {
                  creator.create_configs(device->get_intent_instance(device->get_path("IOR_A1_B2_C3")), &other);
              }));
    EXPECT_EQ(other.begin(), other.end());
}

TEST_F(IoregdqsCreatorTest, PlacementEntersTheRecordAndEachAncestorOnce) {
    record->add_atom(5);  // the block record holds its atoms from the start
    creator.add_atom_to_config_hier(at("x0/x0/x5/xir_oct_reg/xir_oct"), 5, 2);
    // This record shares its parent xir_oct_reg with the one above, so the second call meets
    // ancestors that already hold atom 5. It has to add the atom to the new leaf and leave those
    // ancestors as they are.
    creator.add_atom_to_config_hier(at("x0/x0/x5/xir_oct_reg/xir_oct_clk_rst_gen"), 5, 2);
    EXPECT_EQ("2", index_of(at("x0/x0/x5/xir_oct_reg/xir_oct"), 5));
    EXPECT_EQ("2", index_of(at("x0/x0/x5/xir_oct_reg/xir_oct_clk_rst_gen"), 5));
    EXPECT_EQ("2", index_of(at("x0/x0/x5/xir_oct_reg"), 5));
    EXPECT_EQ("2", index_of(at("x0"), 5));
    EXPECT_TRUE(at("x0/x0")->has_atom(5));
    EXPECT_EQ("-", index_of(record, 5)) << "the block record is not changed";
    // An ancestor that holds the atom keeps its index.
    creator.add_atom_to_config_hier(at("x0/x0/x1"), 5, 7);
    EXPECT_EQ("7", index_of(at("x0/x0/x1"), 5));
    EXPECT_EQ("2", index_of(at("x0/x0"), 5));
}

TEST_F(IoregdqsCreatorTest, SameTypeIndexCountsSiblingsOfOneElementAndImplementation) {
    DYGR_PLACE_INFO place;
    const auto element = [](int e) { return static_cast<DEV_ELEMENT_ENUM>(e); };
    // All blocks share one location and differ in the last coordinate, so position cannot tell
    // them apart; the index must come from the hierarchy and the element.
    const unsigned parent = place.add_top_level_block(element(163), 0, 5, 0);
    const unsigned a = place.add_top_level_block(element(841), 0, 5, 1);
    const unsigned other = place.add_top_level_block(element(842), 0, 5, 2);
    const unsigned b = place.add_top_level_block(element(841), 0, 5, 3);
    const unsigned c = place.add_top_level_block(element(841), 0, 5, 4);
    DYGR_PLACE_HIERARCHY* h = place.get_hierarchy_info();
    // The siblings are attached in the order a, other, b, c. Of these a, b and c have element 841,
    // which gives them the indices 0, 1 and 2; `other` has element 842 and is skipped in that
    // count.
    for (unsigned g : {a, other, b, c}) h->set_parent(g, parent);
    EXPECT_EQ(0, creator.get_index_relative_to_blocks_of_same_type(a, &place, h));
    EXPECT_EQ(0, creator.get_index_relative_to_blocks_of_same_type(other, &place, h)) << "the only one of its element";
    EXPECT_EQ(2, creator.get_index_relative_to_blocks_of_same_type(c, &place, h));
    // The parent block was given no parent of its own, so there are no siblings to count it among
    // and the call ends in the index assertion instead of returning -1.
    EXPECT_EQ("relative_idx != -1",
              error_of([&] { creator.get_index_relative_to_blocks_of_same_type(parent, &place, h); }));
    h->set_parent(b, a);  // moved below another parent: the third becomes the second
    EXPECT_EQ(1, creator.get_index_relative_to_blocks_of_same_type(c, &place, h));
}

TEST_F(IoregdqsCreatorTest, GetAtomWithAndWithoutImplementation) {
    U2B2_CONFIG* x0 = at("x0");
    // The three atoms start out alike and differ only in their index, id - 1, so 0, 1 and 2. Atom
    // 3 is then turned into an FF with an implementation but keeps its index 2.
    for (unsigned id : {1u, 2u, 3u}) {
        ATOM& a = netlist.add(id, 0);
        a.basic_type = "DELAY_CHAIN";
        a.element = "DQS_DELAY_CHAIN";
        x0->add_atom(id);
        x0->properties().set_int32(BCM_SYMBOL("SAME_TYPE_INDEX_" + std::to_string(id)), static_cast<int>(id) - 1);
    }
    netlist.atom(3).basic_type = "FF";
    netlist.atom(3).phys_impl = "M1_MULT_9x9";
    // The text lists the atoms as plain FFs, yet the queries below find 1 and 2 as delay chains:
    // type, element and implementation come from `netlist` through the bridge, and the map serves
    // to turn the id found into a node.
    map_atoms({1, 2, 3});
    const auto chain = static_cast<CDB_ATOM_BASIC_TYPE>(38);
    const auto element = static_cast<DEV_ELEMENT_ENUM>(627);
    // DEFAULT asks for no implementation: type, element and index decide
    // (every atom without implementation matched before, a false "more than one").
    EXPECT_EQ(1u, creator.get_atom(x0, chain, element, static_cast<DEV_PHYS_IMPL_ENUM>(1), 0)->get_id());
    EXPECT_EQ(2u, creator.get_atom(x0, chain, element, static_cast<DEV_PHYS_IMPL_ENUM>(1), 1)->get_id());
    // Index 2 belongs to atom 3, which no longer has the requested type, so nothing matches. No
    // match is a null result, not an error.
    EXPECT_EQ(nullptr, creator.get_atom(x0, chain, element, static_cast<DEV_PHYS_IMPL_ENUM>(1), 2));
    // A requested implementation finds its atom whatever its type, element and index.
    EXPECT_EQ(3u, creator.get_atom(x0, chain, element, static_cast<DEV_PHYS_IMPL_ENUM>(2), 0)->get_id());
    // Atoms 2 and 3 now share the implementation. Index 0 fits neither of them, but with an
    // implementation requested the index does not narrow the search, so both count and the query
    // is refused as ambiguous.
    netlist.atom(2).phys_impl = "M1_MULT_9x9";
    EXPECT_EQ("Found more than one result for get_atom",
              error_of([&] { creator.get_atom(x0, chain, element, static_cast<DEV_PHYS_IMPL_ENUM>(2), 0); }));
    // A stored -1 and an absent property are treated alike: the creator's lookup asserts on both
    // and hands no -1 to its caller.
    x0->properties().set_int32(BCM_SYMBOL("SAME_TYPE_INDEX_2"), -1);
    EXPECT_EQ("relative_idx != -1", error_of([&] { creator.get_same_type_index(2, x0); }));
    EXPECT_EQ("relative_idx != -1", error_of([&] { creator.get_same_type_index(9, x0); })) << "absent";
    EXPECT_EQ("it != m_atom_map.end()", error_of([&] { creator.get_atom_from_id(9); }));
}

TEST_F(IoregdqsCreatorTest, AStrobeLogicRecordWithoutDelayChainIsUndriven) {
    // An empty netlist still has to be parsed, since populate_config takes `entry` as an argument.
    map_atoms({});
    creator.populate_config(record, entry.get(), device.get());
    VSYM value;
    ASSERT_TRUE(at("x0")->properties().find_symbol(BCM_SYMBOL("DQS_DELAY_CHAIN_DRIVER"), value));
    EXPECT_STREQ("UNDRIVEN", value.cname());
    EXPECT_FALSE(at("x0/x0")->properties().find_symbol(BCM_SYMBOL("DQS_DELAY_CHAIN_DRIVER"), value))
        << "records of other types get none";
    // A record holding a delay-chain atom whose control input is not connected.
    ATOM& chain = netlist.add(4, 0);
    chain.basic_type = "DELAY_CHAIN";
    chain.element = "DQS_DELAY_CHAIN";
    at("x0")->add_atom(4);
    at("x0")->properties().set_int32(BCM_SYMBOL("SAME_TYPE_INDEX_4"), 0);
    // The atom has an input term IN_0269 but no connect line, so the term exists and is not tied,
    // and just the last of the three conditions in the assertion fails. The tied input is covered
    // by the driver-side test.
    std::string text = "vornexa-atoms 1\npart -\natom 4 CALDRIX_DELAY_CHAIN c4 DQS_DELAY_CHAIN unplaced\niterm IN_0269 0\n";
    std::string error;
    entry.reset(cdb_parse_atom_netlist("chain.atoms", text.data(), text.size(), &error));
    ASSERT_NE(nullptr, entry) << error;
    // populate_config_hier is called directly below, so the test brings the creator's atom map in
    // line with the new entry itself.
    creator.sync_atom_map(entry->get_atom_netlist());
    EXPECT_EQ("delay_ctrl_in_iterm != NULL && !delay_ctrl_in_iterm->is_vcc_or_gnd() && "
              "::cdb_is_connected(delay_ctrl_in_iterm)",
              error_of([&] { creator.populate_config_hier(at("x0"), entry.get(), device.get()); }));
}

TEST_F(IoregdqsCreatorTest, DumpNamesItsFileFromThePathAndListsRecordsDepthFirst) {
    // The name is made from the path: letters, digits, '_', '-' and '.' stay, while '/' and the
    // space each become '_', and ".dump" is appended. So "top/ior x-1.2" gives
    // "top_ior_x-1.2.dump".
    EXPECT_EQ("IOR_A1_B2_C3_D4.dump", U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::dump_file_name("IOR_A1_B2_C3_D4"));
    EXPECT_EQ("top_ior_x-1.2.dump", U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::dump_file_name("top/ior x-1.2"));
    EXPECT_EQ(".._etc_x.dump", U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::dump_file_name("../etc/x"))
        << "no separator is left: the file stays in the working directory";
    ATOM& a = netlist.add(3, 0);
    a.basic_type = "FF";
    at("x18/xioereg_top_1_/x1/xir_oreg")->add_atom(3);
    std::string path;
    {
        const std::string dir = vxtest::make_temp_dir("ioregdqs_dump");
        path = dir + "/dump.txt";
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(nullptr, file);
        creator.dump_config_helper(at("x18/xioereg_top_1_"), file);
        // The file must be closed before it is read back, or part of the text could still sit in
        // the stdio buffer.
        std::fclose(file);
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Each record gives one line with its full path from the block, even though the dump starts
    // two levels down. A parent comes before its children, and a record's atoms follow its own
    // line behind a tab. Records without atoms are listed too.
    EXPECT_EQ("IOR_A1_B2_C3_D4/x18/xioereg_top_1_\n"
              "IOR_A1_B2_C3_D4/x18/xioereg_top_1_/x0\n"
              "IOR_A1_B2_C3_D4/x18/xioereg_top_1_/x1\n"
              "IOR_A1_B2_C3_D4/x18/xioereg_top_1_/x1/xir_ereg\n"
              "IOR_A1_B2_C3_D4/x18/xioereg_top_1_/x1/xir_ireg\n"
              "IOR_A1_B2_C3_D4/x18/xioereg_top_1_/x1/xir_oreg\n"
              "\tram3 => TEST_FF\n",
              text.str());
}

TEST_F(IoregdqsCreatorTest, EveryTermOfEveryAtomMapsToOneBlockPort) {
    DBCM_SPARSE_CHIP chip(device.get());
    chip.get_instance(device->get_path(BLOCK));  // the block's instance, as the translation leaves it
    U2B2_PORT_MAP_DB ports;
    creator.port_map_timing(&ports, record, &chip);
    // The first call runs with an empty record and leaves the map without an entry for atom 1, so
    // what is found after the second call comes from the atom added in between.
    EXPECT_EQ(0u, ports.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DATAIN"), 0), TIMING).size()) << "no atoms";
    ATOM& a = netlist.add(1, 0);
    // DATAIN gets two bits to show that the map is kept per bit: DATAIN 0 and DATAIN 1 are
    // separate logical ports, looked up one by one below.
    a.in("DATAIN", 2).in("CLK", 1).out("DATAOUT", 1);
    a.inputs.back().connected = false;  // unconnected terms are mapped too
    record->add_atom(1);
    creator.port_map_timing(&ports, record, &chip);
    // The expected port is on one fixed leaf, register top 0 of x18, whatever the term and
    // wherever the atom sits. The atom is in the block record alone and has no index.
    const VGL::UID32 port = device->get_port_id(device->get_path(std::string(BLOCK) + "/x18/xioereg_top_0_/x0"),
                                                BCM_SYMBOL("rb_ireg_t1_sel[0]"));
    using IDS = std::vector<VGL::UID32>;
    // Comparing with a one-element vector checks the port and also that it was entered once; a
    // repeated entry would make the vector longer.
    EXPECT_EQ(IDS{port}, ports.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DATAIN"), 0), TIMING));
    EXPECT_EQ(IDS{port}, ports.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DATAIN"), 1), TIMING));
    EXPECT_EQ(IDS{port}, ports.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("CLK"), 0), TIMING));
    EXPECT_EQ(IDS{port}, ports.get(U2B2_LOGICAL_PORT(1, OTERM_SYMBOL("DATAOUT"), 0), TIMING));
}

// ---- population over the die's place hierarchy ---------------------------------------------------

#include "u2b2_test_support.h"

namespace {

DEV_ELEMENT_ENUM el(int e) { return static_cast<DEV_ELEMENT_ENUM>(e); }

// The die of a 3-column device with the block's place hierarchy: an IO
// (x4 group "G4_B2", pin "PIN1") with an output path holding two FF blocks,
// and the strobe logic with a delay-chain path holding a delay chain; a
// driving IO at a column given per case, a logic cell, a LAB holding a
// register and a memory block.
class IoregdqsPopulateTest : public IoregdqsCreatorTest {
public:
    void SetUp() override {
        // The base fixture comes first because it makes the block record and the creator; the die
        // set up afterwards is used only through the locations and names that the tests give.
        IoregdqsCreatorTest::SetUp();
        env.reset(new u2test::DEVICE_ENV(false, static_cast<DEV_FAMILY_ENUM>(8)));
        DYGR_DIE_INFO* die = env->die;
        // The die describes a gid's element from the device's basic data:
        // the IO and strobe paths, their registers, chains and the logic cell.
        const DEV_BASIC_INFO* basic = env->device->get_basic_info();
        for (int e : {163, 841, 596, 835, 846, 627, 508})
            if (!basic->get_element_by_enum(el(e))) {
                DEV_ELEMENT_DESC_BODY* b = new DEV_ELEMENT_DESC_BODY();
                b->set_int_data(static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0), el(e));
                basic->get_body()->add_element(new DEV_ELEMENT_DESC(b));
            }
        DYGR_PLACE_INFO* place = die->get_place_info();
        DYGR_PLACE_HIERARCHY* h = place->get_hierarchy_info();
        // Creates a block at (9, 9) with the next free z, so no two blocks share a location, and
        // hangs it below `parent`. DEV_ILLEGAL_GLOBAL_ID stands for "no parent" and leaves a top
        // block.
        auto add = [&](int element, unsigned parent) {
            const unsigned gid = place->add_top_level_block(el(element), 9, 9, next_z++);
            if (parent != DEV_ILLEGAL_GLOBAL_ID) h->set_parent(gid, parent);
            return gid;
        };
        io = add(163, DEV_ILLEGAL_GLOBAL_ID);
        out_path = add(841, io);
        // The order of these two calls decides the same-type index below the output path: ff0
        // becomes 0 and ff1 becomes 1.
        ff0 = add(596, out_path);
        ff1 = add(596, out_path);
        // This block hangs right below the IO with no path level between, which is the case of an
        // atom that stays in the block record.
        pad = add(596, io);
        // Name 1 carries the x4 group behind a three-character prefix, so "G4_B2" is cut to "B2",
        // which the block's name maps to x17. Name 12 is the pin, and "PIN1" leads to
        // xioereg_top_1_.
        die->set_element_name(io, 1, "G4_B2");
        die->set_element_name(io, 12, "PIN1");
        dqs = add(835, DEV_ILLEGAL_GLOBAL_ID);
        chain_path = add(846, dqs);
        chain_block = add(627, chain_path);
        driver_io = add(163, DEV_ILLEGAL_GLOBAL_ID);
        logic = add(508, DEV_ILLEGAL_GLOBAL_ID);
        lab = add(227, DEV_ILLEGAL_GLOBAL_ID);
        // The register sits below the LAB, so its own element is the same as that of a register in
        // an IO; only its top block tells the two apart.
        lab_ff = add(596, lab);
        memory = add(260, DEV_ILLEGAL_GLOBAL_ID);
    }
    void TearDown() override {
        // The atoms are taken out of the records while the die still exists; the device
        // environment goes afterwards.
        IoregdqsCreatorTest::TearDown();
        env.reset();
    }
    // Atoms 1 and 2 (FFs), 3 the delay chain driven by atom 4 (placed at
    // `driver`, IN_0269 tied when `tied`), 5 an atom right below the IO
    // (at `level_one`).
    void build(unsigned driver, bool tied = false, unsigned level_one = 0) {
        std::string text = "vornexa-atoms 1\npart -\n"
                           "atom 1 SIMBRAV_FF f1 FF unplaced\natom 2 SIMBRAV_FF f2 FF unplaced\n"
                           "atom 4 CALDRIX_IO_PAD d4 IO unplaced\noterm DATAOUT 0\n"
                           "atom 3 CALDRIX_DELAY_CHAIN c3 DQS_DELAY_CHAIN unplaced\niterm IN_0269 0";
        // Finishes the iterm line begun above. With `tied` the input is put on gnd and atom 4
        // drives nothing; otherwise the line ends and a connect line joins DATAOUT of atom 4 to
        // IN_0269 of atom 3.
        text += tied ? " gnd\n" : "\nconnect 4 DATAOUT 0 3 IN_0269 0\n";
        text += "atom 5 CALDRIX_IO_PAD p5 IO unplaced\n";
        std::string error;
        entry.reset(cdb_parse_atom_netlist("populate.atoms", text.data(), text.size(), &error));
        ASSERT_NE(nullptr, entry) << error;
        // Pairs each atom id with the block it is placed on. A `level_one` of 0 means "not given"
        // and selects `pad`, so a block passed there must have a nonzero gid.
        const std::pair<unsigned, unsigned> places[] = {{1, ff0}, {2, ff1}, {3, chain_block}, {4, driver}, {5, level_one ? level_one : pad}};
        for (auto it = entry->get_atom_netlist()->begin_node_list(); it != entry->get_atom_netlist()->end_node_list();
             ++it)
            for (const auto& p : places)
                if ((*it)->get_id() == p.first) (*it)->set_location(env->die->get_element_enum(p.second), p.second);
        // Atom 4 is left out on purpose: it is the driver outside this block and is reached
        // through the connection of the delay chain, not through the record.
        for (unsigned id : {1u, 2u, 3u, 5u}) record->add_atom(id);
        for (unsigned id : {1u, 2u}) {
            ATOM& a = netlist.add(id, 0);
            a.basic_type = "FF";
            a.element = "FF";
        }
        ATOM& c = netlist.add(3, 0);
        c.basic_type = "DELAY_CHAIN";
        c.element = "DQS_DELAY_CHAIN";
        netlist.add(5, 0).basic_type = "IO_PAD";
    }
    std::string driver_value() {
        VSYM value;
        return at("x0")->properties().find_symbol(BCM_SYMBOL("DQS_DELAY_CHAIN_DRIVER"), value) ? value.cname() : "-";
    }

    std::unique_ptr<u2test::DEVICE_ENV> env;
    int next_z = 0;
    unsigned io, out_path, ff0, ff1, pad, dqs, chain_path, chain_block, driver_io, logic, lab, lab_ff, memory;
};

}  // namespace

TEST_F(IoregdqsPopulateTest, AtomsLandInTheirSubBlocksWithTheirIndices) {
    env->die->set_location(driver_io, 1, 9, 0);
    build(driver_io);
    creator.populate_config(record, entry.get(), device.get());
    // x4 group "B2" is "x17"; pin "PIN1" is register top 1.
    const std::string oreg = "x17/xioereg_top_1_/x1/xir_oreg";
    // The FFs lie below the output path of the IO, so both enter xir_oreg of group x17 and
    // register top 1, with the indices 0 and 1 from the place hierarchy.
    EXPECT_TRUE(at(oreg)->has_atom(1) && at(oreg)->has_atom(2));
    EXPECT_EQ("0", index_of(at(oreg), 1));
    EXPECT_EQ("1", index_of(at(oreg), 2));
    EXPECT_EQ("1", index_of(at("x17"), 2));
    // x1 is the group of A1. Atom 1 there would mean that the group name from the die had been
    // ignored.
    EXPECT_FALSE(at("x1/xioereg_top_1_/x1/xir_oreg")->has_atom(1));
    // The delay chain in both chain records, their common ancestors once.
    EXPECT_EQ("0", index_of(at("x0/x0/x1"), 3));
    EXPECT_EQ("0", index_of(at("x0/x0/x3"), 3));
    EXPECT_EQ("0", index_of(at("x0"), 3));
    // The IO-level atom stays in the block record alone.
    EXPECT_TRUE(record->has_atom(5));
    EXPECT_FALSE(at("x17")->has_atom(5));
    EXPECT_EQ("-", index_of(record, 1));
    EXPECT_EQ("LEFT", driver_value()) << "x 1 of nx 3";
}

TEST_F(IoregdqsPopulateTest, TheDelayChainDriverSide) {
    struct CASE {
        int x;
        // A pointer to member lets the table name a block whose gid is known only after SetUp; it
        // is read with this->*c.driver.
        unsigned IoregdqsPopulateTest::*driver;
        const char* value;
    };
    // A register of a LAB is the core's although its own element is FF, as
    // its IO's would be the periphery's; a memory block is the core's too.
    const CASE cases[] = {{1, &IoregdqsPopulateTest::driver_io, "LEFT"},
                          {2, &IoregdqsPopulateTest::driver_io, "RIGHT"},
                          {2, &IoregdqsPopulateTest::logic, "CORE"},
                          {2, &IoregdqsPopulateTest::lab_ff, "CORE"},
                          {2, &IoregdqsPopulateTest::memory, "CORE"}};
    for (const CASE& c : cases) {
        // build adds the same atom ids each round, so the records and the netlist are emptied
        // first. The netlist is assigned in place, which keeps the bridge's pointer to it valid.
        release(record);
        netlist = NETLIST_OF_ATOMS();
        const unsigned driver = this->*c.driver;
        env->die->set_location(driver, c.x, 9, 0);
        build(driver);
        creator.populate_config(record, entry.get(), device.get());
        EXPECT_EQ(c.value, driver_value()) << c.x << " " << env->die->get_element_name(driver, 1);
    }
    release(record);
    netlist = NETLIST_OF_ATOMS();
    // The input is tied to gnd this time, which fails the same assertion through its second
    // condition.
    build(driver_io, true);
    EXPECT_EQ("delay_ctrl_in_iterm != NULL && !delay_ctrl_in_iterm->is_vcc_or_gnd() && "
              "::cdb_is_connected(delay_ctrl_in_iterm)",
              error_of([&] { creator.populate_config(record, entry.get(), device.get()); }));
}

TEST_F(IoregdqsPopulateTest, RefusedPlaceNames) {
    struct CASE {
        const char* group;
        const char* pin;
        const char* error;
    };
    // Each row spoils one thing: no group name, a name that is just the prefix, a group that is no
    // token of the block's name, and a good group without a pin name.
    const CASE cases[] = {
        {"", "PIN1", "x4_io_group_icd_name != \"\""},
        {"G4_", "PIN1", "x4 IO group name G4_ has no characters after its three-character prefix"},
        {"G4_Q9", "PIN1", "x4 IO group Q9 is not a group of the block's name"},
        {"G4_B2", "", "x1_io_name != \"\""},
    };
    for (const CASE& c : cases) {
        release(record);
        netlist = NETLIST_OF_ATOMS();
        env->die->set_element_name(io, 1, c.group);
        env->die->set_element_name(io, 12, c.pin);
        build(driver_io);
        EXPECT_EQ(c.error, error_of([&] { creator.populate_config(record, entry.get(), device.get()); })) << c.group;
    }
    // An atom on the top IO block itself has no parent element.
    release(record);
    netlist = NETLIST_OF_ATOMS();
    // Both names are put back to valid values, because the last row left the pin empty and its
    // error would hide the one about the placement.
    env->die->set_element_name(io, 1, "G4_B2");
    env->die->set_element_name(io, 12, "PIN1");
    build(driver_io, false, io);
    EXPECT_EQ("an IO register atom placed on its top block has no parent element",
              error_of([&] { creator.populate_config(record, entry.get(), device.get()); }));
}

TEST_F(IoregdqsPopulateTest, TheDumpSwitchWritesTheBlocksFile) {
    env->die->set_location(driver_io, 1, 9, 0);
    build(driver_io);
    const std::string dir = vxtest::make_temp_dir("ioregdqs_switch");
    char previous[4096];
    // The dump is written under a relative name, so the test changes into an empty temporary
    // directory and must come back, or later tests would run in the wrong place.
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    ASSERT_EQ(0, chdir(dir.c_str()));
    creator.populate_config(record, entry.get(), device.get());
    // No file may exist after the first run, so the one read further down can only stem from the
    // second run with the switch on.
    std::ifstream off(std::string(BLOCK) + ".dump");
    EXPECT_FALSE(off.good()) << "the switch is off by default";
    cfg_test_set_value("u2b2_ioregdqs_dump_configs", "on");
    creator.populate_config(record, entry.get(), device.get());
    // The switch is cleared as soon as the run is over, so that it does not stay on for other
    // tests in the same process.
    cfg_test_clear_value("u2b2_ioregdqs_dump_configs");
    std::ifstream in(std::string(BLOCK) + ".dump");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    ASSERT_EQ(0, chdir(previous));
    // The block record is the first one dumped. Its path is the plain instance name, and its own
    // atoms follow directly, beginning with atom 1.
    EXPECT_EQ(BLOCK, first);
    EXPECT_EQ("\tram1 => TEST_FF", second);
}

TEST_F(IoregdqsPopulateTest, TheDieAnswersThroughItsBaseClass) {
    // The calls go through a const pointer to the base class, so they check that the test die's
    // overrides are reached by code that knows only DEV_DIE_INFO.
    const DEV_DIE_INFO* base = env->die;
    ASSERT_NE(nullptr, base->get_element_desc_of_gid(io));
    EXPECT_EQ(el(163), base->get_element_desc_of_gid(io)->get_element_enum());
    EXPECT_EQ(nullptr, base->get_element_desc_of_gid(0x7ffffu)) << "a gid the die does not know";
    EXPECT_EQ("G4_B2", base->get_icd_name(io, 1));
    EXPECT_EQ("PIN1", base->get_icd_name(io, 12));
    env->die->set_location(driver_io, 2, 9, 0);
    DEV_LOCATION where;
    base->get_location_of_gid(driver_io, &where);
    EXPECT_EQ(2, where[DEV_LOCATION_X]);
    base->get_location_of_gid(driver_io, nullptr);  // a null location is left alone
    // A level of the place hierarchy whose element the die cannot describe.
    env->die->set_location(driver_io, 1, 9, 0);
    build(driver_io);
    // out_path lies between the FF blocks and the IO, so the way up from atoms 1 and 2 passes a
    // level without a description. That must stop with an error and not skip the level.
    env->die->set_element_enum(out_path, DEV_ELEMENT_INVALID);
    EXPECT_EQ("desc != NULL", error_of([&] { creator.populate_config(record, entry.get(), device.get()); }));
}
