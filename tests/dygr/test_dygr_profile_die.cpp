// Dies of explicit tables and the profile dies of the served base families:
// the checks of the tables, what every profile holds (wiring from sources to
// LAB lines, wires inside the die, composite LABs, overlaps, z), and the
// profile of a device's basic data.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "dygr_builder_test_support.h"
#include "routinggraph.h"
#include "routinggraph_tables.h"

namespace {

using TABLES = DYGR_DIE_TABLES;

// The smallest tables that pass check(): a 2 by 2 grid with a single H4 element and no edges or
// blocks. The tests below start from it, so whatever they change is the only difference from a
// valid die.
TABLES one_element() {
    TABLES t;
    t.nx = t.ny = 2;
    TABLES::ELEMENT e;
    e.type = DEV_ELEMENT_H4;
    e.drivers = {6};
    t.elements.push_back(e);
    return t;
}

// One fault: damage changes valid tables in place, and cause is the whole text that check() must
// then return. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct CHECK_CASE {
    const char* name;
    std::function<void(TABLES&)> damage;
    const char* cause;
};

class DygrDieTablesCheck : public ::testing::TestWithParam<CHECK_CASE> {};

// The undamaged tables are checked first, so a refusal can come only from the damage. The same
// tables then go to a fresh die, which must refuse the load and stay without route info.
TEST_P(DygrDieTablesCheck, TablesThatDescribeNoDieAreRefused) {
    TABLES t = one_element();
    ASSERT_EQ("", t.check());
    GetParam().damage(t);
    EXPECT_EQ(GetParam().cause, t.check());
    DYGR_DIE_INFO die;
    EXPECT_FALSE(die.set_die_tables(t));
    EXPECT_EQ(nullptr, die.get_route_info());
}

// Each case makes a single fault in tables with one element and at most one block, which is why
// the causes name index 0.
INSTANTIATE_TEST_SUITE_P(
    Faults, DygrDieTablesCheck,
    ::testing::Values(
        CHECK_CASE{"NoGrid", [](TABLES& t) { t.nx = 0; }, "the grid is empty or too large"},
        CHECK_CASE{"NoElements", [](TABLES& t) { t.elements.clear(); }, "there are no routing elements"},
        CHECK_CASE{"NoType", [](TABLES& t) { t.elements[0].type = DEV_ELEMENT_INVALID; }, "element 0 has no element type"},
        CHECK_CASE{"ZeroTimingLength", [](TABLES& t) { t.elements[0].timing_length = 0; }, "element 0 has a bad length"},
        CHECK_CASE{"FourDrivers", [](TABLES& t) { t.elements[0].drivers = {1, 2, 3, 4}; },
                   "element 0 has more than three drivers"},
        CHECK_CASE{"EdgeToNowhere", [](TABLES& t) { t.elements[0].edges.push_back({5, 0, 0}); },
                   "element 0 leads to no element"},
        CHECK_CASE{"RedundantPastEdges", [](TABLES& t) { t.elements[0].first_redundant = 1; },
                   "element 0 has bad edges"},
        CHECK_CASE{"BlockWithoutType",
                   [](TABLES& t) {
                       // The tables have no block types at all, so a LAB block finds none to refer
                       // to.
                       TABLES::BLOCK b;
                       b.type = DEV_ELEMENT_LAB;
                       t.blocks.push_back(b);
                   },
                   "block 0 has no block type"},
        CHECK_CASE{"ParentAfterChild",
                   [](TABLES& t) {
                       // The IO type is listed with an implementation so that the block's type is
                       // in order and the parent remains the only fault.
                       TABLES::BLOCK_TYPE bt;
                       bt.type = DEV_ELEMENT_IO;
                       bt.impls.push_back(TABLES::IMPL());
                       t.block_types.push_back(bt);
                       TABLES::BLOCK b;
                       b.type = DEV_ELEMENT_IO;
                       // The block will itself be number 0, so it names itself as parent. This is
                       // the boundary of the rule: a parent's index must be smaller than the
                       // child's.
                       b.parent = 0;
                       t.blocks.push_back(b);
                   },
                   "block 0 has a parent not listed before it"}),
    [](const ::testing::TestParamInfo<CHECK_CASE>& info) { return std::string(info.param.name); });

// Each place (x, y, z) answers one block: a top-level block before any
// sub-block, else the last listed. Over a tile of close z values, a tile of
// far-apart ones, places outside the grid (tables hold none there) and a
// block added after the load.
TEST(DygrDieTables, EachPlaceAnswersItsTopLevelBlockElseTheLastListed) {
    TABLES t = one_element();
    t.nx = 4;
    t.ny = 3;
    TABLES::BLOCK_TYPE lab;
    lab.type = DEV_ELEMENT_LAB;
    lab.composite = true;
    lab.impls.push_back(TABLES::IMPL());
    TABLES::BLOCK_TYPE io;
    io.type = DEV_ELEMENT_IO;
    io.impls.push_back(TABLES::IMPL());
    t.block_types = {lab, io};
    // Appends a block and returns its index in t.blocks. That index serves twice: as the parent of
    // blocks added later, and as the number gid_of turns into the expected global id.
    auto add = [&](DEV_ELEMENT_ENUM type, int x, int y, int z, int parent) {
        TABLES::BLOCK b;
        b.type = type;
        b.x = x;
        b.y = y;
        b.z = z;
        b.sub_location = z;
        b.parent = parent;
        t.blocks.push_back(b);
        return static_cast<int>(t.blocks.size()) - 1;
    };
    // Listed first because its sub-blocks name it as parent. At z 0 the top-level block comes
    // before the sub-block sharing its place, at z 3 after it, so it must win in either order. At
    // z 2 there are two sub-blocks and no top-level block, so the later one answers.
    const int top = add(DEV_ELEMENT_LAB, 1, 1, 0, -1);
    const int shares_top_z = add(DEV_ELEMENT_IO, 1, 1, 0, top);
    const int first_at_2 = add(DEV_ELEMENT_IO, 1, 1, 2, top);
    const int last_at_2 = add(DEV_ELEMENT_IO, 1, 1, 2, top);
    const int sub_at_3 = add(DEV_ELEMENT_IO, 1, 1, 3, top);
    const int top_at_3 = add(DEV_ELEMENT_IO, 1, 1, 3, -1);
    const int sub_at_6 = add(DEV_ELEMENT_IO, 1, 1, 6, top);
    // This tile's three blocks span z from -20000 to 5000, whereas those of tile (1, 1) lie within
    // 0 to 6.
    const int near = add(DEV_ELEMENT_IO, 2, 2, -3, -1);
    const int far = add(DEV_ELEMENT_IO, 2, 2, 5000, -1);
    const int far_below = add(DEV_ELEMENT_IO, 2, 2, -20000, -1);
    (void)shares_top_z;
    (void)first_at_2;
    (void)sub_at_3;
    ASSERT_EQ("", t.check());
    DYGR_DIE_INFO die;
    ASSERT_TRUE(die.set_die_tables(t));
    DYGR_PLACE_INFO* place = die.get_place_info();
    // The blocks of tables take their gids in the order listed.
    auto gid_of = [](int block) {
        // The tag is combined with the list index, so block 3 becomes tag | 3. The negative index
        // must be caught first: cast to unsigned it would have every bit set and hide the tag.
        return block < 0 ? DEV_ILLEGAL_GLOBAL_ID
                         : DYGR_DIE_INFO_BODY::DYGR_PLACE_BLOCK_GID_TAG | static_cast<unsigned>(block);
    };
    struct CASE {
        int x, y, z;
        int block;  // -1: none
    };
    // Besides the occupied places, the cases ask just beside them: z 1 lies in a gap, 7 is one
    // past the last block, and 4999 is one below the far block. On the 4 by 3 grid x = 4 is the
    // first column outside, while (3, 2) is the last tile inside and is still empty.
    const CASE cases[] = {
        {1, 1, 0, top},          {1, 1, 2, last_at_2},       {1, 1, 3, top_at_3},       {1, 1, 6, sub_at_6},
        {1, 1, 1, -1},           {1, 1, 7, -1},              {1, 1, -1, -1},            {2, 2, -3, near},
        {2, 2, 5000, far},       {2, 2, -20000, far_below},  {2, 2, 0, -1},             {2, 2, 4999, -1},
        {-1, 2, 0, -1},          {4, 0, 1, -1},              {2, -1, 0, -1},            {0, 0, 0, -1},
        {3, 2, 0, -1},           {1, 1, 40000, -1},          {1, 1, -40000, -1},        {70000, 1, 0, -1},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(gid_of(c.block), place->get_global_id_at(c.x, c.y, c.z)) << c.x << ", " << c.y << ", " << c.z;
    // A block added after the load is answered at its place, the others stay.
    const unsigned added = place->add_top_level_block(DEV_ELEMENT_IO, 3, 2, 4);
    // The table above found nothing in this tile, so an answer here can come only from the new
    // block.
    EXPECT_EQ(added, place->get_global_id_at(3, 2, 4));
    EXPECT_EQ(gid_of(top_at_3), place->get_global_id_at(1, 1, 3));
    EXPECT_EQ(gid_of(far), place->get_global_id_at(2, 2, 5000));
    // The new block answers for z 4 alone, not for its whole tile.
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, place->get_global_id_at(3, 2, 3));
}

// The parameter is a base family number. The plain TESTs further down share the suite name but not
// this fixture: TEST derives from ::testing::Test, and the parameterized instances run under the
// prefix Families/.
class DygrProfileDie : public ::testing::TestWithParam<int> {};

TEST_P(DygrProfileDie, SourcesReachLabLinesThroughWiresInsideTheDie) {
    const int family = GetParam();
    const TABLES t = dygr_profile_die(family, 12, 10);
    ASSERT_EQ("", t.check());
    DYGR_DIE_INFO die;
    ASSERT_TRUE(die.set_die_tables(t));
    const DYGR_ROUTE_INFO* routes = die.get_route_info();
    const DYGR_PLACE_INFO* place = die.get_place_info();
    EXPECT_EQ(12, place->get_nx());
    // Of the served families, 6, 15 and 56 expect 0 here; the other six expect 15.
    EXPECT_EQ(family == 14 || family == 42 || family == 44 || family == 48 || family == 50 || family == 51 ? 15 : 0, place->get_third_dimension_enum());
    // Collects the element types found two edges away from all LE buffers together, so a LAB line
    // behind one of them is enough for the check after the loop.
    std::set<DEV_ELEMENT_ENUM> reached;
    const unsigned sources = routes->get_num_element(DEV_ELEMENT_LE_BUFFER);
    ASSERT_GT(sources, 0u);
    for (unsigned s = 0; s < sources; ++s) {
        const unsigned gid = routes->get_global_id(DEV_ELEMENT_LE_BUFFER, s);
        EXPECT_TRUE(DYGR_DIE_INFO_BODY::is_router_id(gid));
        // Two hops on: LAB lines.
        const DYGR_ROUTE_ELEMENT* re = routes->get_route_element(gid);
        // Stopping at the first purely redundant edge leaves those edges out, so a LAB line
        // reachable only through one would not count.
        for (int e = 0; e < re->get_first_purely_redundant_edge(); ++e) {
            const DYGR_ROUTE_ELEMENT* next = routes->get_route_element(re->get_fanout_incl_purely_redundant_edges(e));
            ASSERT_NE(nullptr, next);
            for (int f = 0; f < next->get_first_purely_redundant_edge(); ++f)
                reached.insert(routes->get_route_element(next->get_fanout_incl_purely_redundant_edges(f))->get_element_enum());
        }
    }
    EXPECT_TRUE(reached.count(DEV_ELEMENT_LAB_LINE));
    // Every wire ends inside the die.
    for (const DYGR_ROUTE_ELEMENT& re : *routes->get_element_list()) {
        // Directions 1 and 2 are measured along x, 3 and 4 along y. On this 12 by 10 die a wire of
        // length 4 along x may start at 8 (8 + 4 = 12) but not at 9.
        const int d = re.get_direction();
        if (d == 1 || d == 2) {
            EXPECT_LE(re.get_x() + re.get_length(), 12);
        }
        if (d == 3 || d == 4) {
            EXPECT_LE(re.get_y() + re.get_length(), 10);
        }
        // Purely redundant edges form the tail of the edge list; when both values are equal, the
        // element has none.
        EXPECT_LE(re.get_first_purely_redundant_edge(), re.get_num_edges());
    }
    // A composite LAB with sub-blocks, two-tile MACs overlapping the tile above.
    const unsigned lab = place->get_block_global_id_by_index(DEV_ELEMENT_LAB, 0);
    ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, lab);
    EXPECT_TRUE(place->get_place_block(lab)->is_composite());
    EXPECT_FALSE(place->get_subblocks_of(lab).empty());
    EXPECT_FALSE(DYGR_DIE_INFO_BODY::is_router_id(lab));
    // The place query answers the LAB itself, also where its first sub-block shares its z.
    const DYGR_PLACE_BLOCK* lab_block = place->get_place_block(lab);
    EXPECT_EQ(lab, place->get_global_id_at(lab_block->get_x(), lab_block->get_y(), lab_block->get_z()));
    bool shared_z = false;
    for (const unsigned sub : place->get_subblocks_of(lab))
        shared_z = shared_z || place->get_place_block(sub)->get_z() == lab_block->get_z();
    // Compares two truth values, so it also demands that no sub-block shares the LAB's z in
    // families whose third dimension is 0.
    EXPECT_EQ(place->get_third_dimension_enum() != 0, shared_z);  // the z families' first cell sits at the LAB's z
    // The LAB's logic cells take each data input (A .. F0): the LEIM adjustment measures them one by one.
    const int cell = place->get_block_type(family == 56 ? DEV_ELEMENT_LE : DEV_ELEMENT_LE_COMB);
    // The result is used as an index into the block type list below, so a negative answer must end
    // the test here.
    ASSERT_GE(cell, 0);
    std::set<int> inputs;
    for (const DYGR_BLK_PORT_INFO& port : place->get_blk_type_info_list()[cell].get_physical_implementation_list()[0].get_ports())
        if (port.get_kind() == 0) inputs.insert(port.get_type());
    // The sets must match exactly: a missing input fails, and so does an additional type among the
    // ports of kind 0.
    EXPECT_EQ((std::set<int>{12, 13, 14, 15, 16, 17}), inputs);
    ASSERT_EQ(1u, place->get_block_overlaps(4, 2).size());
    EXPECT_EQ(DEV_ELEMENT_MAC, place->get_place_block(place->get_block_overlaps(4, 2)[0])->get_element_enum());
    // The LAB interfaces: LEIM names by alias, one without a LAB input; LIM nodes.
    const DYGR_ROUTE_BLOCK_INTERFACE* leim = routes->get_block_interface(1, "LAB");
    const DYGR_ROUTE_BLOCK_INTERFACE* lim = routes->get_block_interface(0, "LAB");
    ASSERT_TRUE(leim && lim);
    EXPECT_EQ("-1_A", leim->get_node_group(DEV_ELEMENT_LEIM).back().get_name());
    EXPECT_FALSE(lim->get_node_group(DEV_ELEMENT_LAB_LINE).empty());
}

// Runs the test once for each family the profile code reports, so a family added there is covered
// without a change here. The debug string becomes the test's suffix and must differ between
// families.
INSTANTIATE_TEST_SUITE_P(Families, DygrProfileDie, ::testing::ValuesIn(dygr_profile_families()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(dstr_get_debug_string(static_cast<DEV_FAMILY_ENUM>(info.param)));
                         });

TEST(DygrProfileDie, OnlyServedFamiliesAndRealGridsHaveOne) {
    // A grid width of 0 stands for "no profile": family 41 is not served, and a width of 3 is
    // refused even for the served family 6.
    EXPECT_EQ(0, dygr_profile_die(41, 8, 8).nx);
    EXPECT_EQ(0, dygr_profile_die(6, 3, 8).nx);
    EXPECT_EQ((std::vector<int>{6, 14, 15, 42, 44, 48, 50, 51, 56}), dygr_profile_families());
}

TEST(DygrProfileDie, ADevicesBasicDataGivesItsBaseFamilysProfileAtItsGrid) {
    dygrtest::PROFILE_OPTIONS o;
    o.family = 40;
    o.base_family = 56;
    dygrtest::PROFILE_DEVICE device(o);
    ASSERT_TRUE(device.ready());
    DEV_BASIC_INFO_BODY* basic = device.device()->get_basic_info()->get_body();
    // Entry 0 gives the rows and entry 1 the columns, as the checks below show: 6 becomes ny and 9
    // becomes nx. The two differ, so swapped dimensions would be noticed.
    basic->set_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(0), 6);
    basic->set_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(1), 9);
    ASSERT_TRUE(device.die()->set_profile_die_from_device(*device.device()->get_basic_info()));
    EXPECT_EQ(9, device.die()->get_place_info()->get_nx());
    EXPECT_EQ(6, device.die()->get_place_info()->get_ny());
    EXPECT_GT(device.die()->get_route_info()->get_num_element(DEV_ELEMENT_LE_BUFFER), 0u);
}

}  // namespace
