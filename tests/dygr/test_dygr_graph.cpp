// The synthetic routing graph of the routinggraph stand-in: sizes and gids by
// element type, names and their gids, edges and timing nodes, place blocks
// with their hierarchy, block interfaces with LEIM nodes, and the shape that a
// device's basic data gives.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "devcore/devcore_test_support.h"
#include "dygr_query_model.h"
#include "routinggraph.h"

namespace {

using dygrtest::graph_kind;

DYGR_GRAPH_SHAPE small_shape() {
    DYGR_GRAPH_SHAPE shape;
    shape.nx = 12;
    shape.ny = 7;
    shape.kinds = {graph_kind(DEV_ELEMENT_LAB_LINE, 200, 8, 3, 1), graph_kind(DEV_ELEMENT_LOCAL, 90, 4, 2, 2),
                  graph_kind(DEV_ELEMENT_LEIM, 50, 0, 0, 0), graph_kind(DEV_ELEMENT_WIRE_MUX, 33, 2, 5, 0)};
    return shape;
}

// A die serving a shape's graph, loaded.
struct GRAPH_DIE {
    explicit GRAPH_DIE(const DYGR_GRAPH_SHAPE& shape) {
        die.set_graph_shape(shape);
        loaded = die.get_place_info()->load_data() && die.get_route_info()->load_data() &&
                 die.get_route_timing_info()->load_data();
    }
    DYGR_DIE_INFO die;
    bool loaded = false;
    const DYGR_ROUTE_INFO& route() const { return *die.get_route_info(); }
};

TEST(DygrGraph, TypesHoldTheirNodesInOrderWithGidsAndNamesOneToOne) {
    const DYGR_GRAPH_SHAPE shape = small_shape();
    GRAPH_DIE g(shape);
    ASSERT_TRUE(g.loaded);
    const auto* list = g.route().get_element_list();
    const auto* info = g.route().get_body()->get_route_element_list_info();
    ASSERT_TRUE(list && info);
    EXPECT_EQ(shape.num_nodes(), list->size());
    EXPECT_EQ(static_cast<std::size_t>(DEV_ELEMENT_MAX), info->size());
    std::set<unsigned> gids;
    for (const DYGR_GRAPH_SHAPE::KIND& k : shape.kinds) {
        SCOPED_TRACE(dstr_get_debug_string(k.type));
        EXPECT_EQ(k.count, g.route().get_num_element(k.type));
        EXPECT_EQ(k.count, (*info)[k.type].num_elements);
        for (unsigned i = 0; i < k.count; ++i) {
            const unsigned gid = g.route().get_global_id(k.type, i);
            const unsigned index = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
            ASSERT_EQ((*info)[k.type].first_index + i, index);
            ASSERT_EQ(k.type, (*list)[index].get_element_enum());
            ASSERT_EQ(&(*list)[index], g.route().get_route_element(gid));
            const std::string name = g.route().get_body()->get_string_representation(gid);
            ASSERT_EQ(std::string(dstr_get_debug_string(k.type)) + ":" + std::to_string(i), name);
            ASSERT_EQ(gid, g.route().get_global_id(name));
            gids.insert(gid);
        }
        EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, g.route().get_global_id(k.type, k.count));
    }
    EXPECT_EQ(shape.num_nodes(), gids.size());
    EXPECT_EQ(0u, g.route().get_num_element(DEV_ELEMENT_LAB));
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, g.route().get_global_id(DEV_ELEMENT_LAB, 0));
}

TEST(DygrGraph, NamesThatNameNoNodeGiveNoGid) {
    GRAPH_DIE g(small_shape());
    ASSERT_TRUE(g.loaded);
    for (const char* name : {"", ":", "LAB_LINE", "LAB_LINE:", ":3", "LAB_LINE:200", "LAB_LINE:1x", "LAB_LINE:-1",
                             "LAB_LINE:+1", "NO_SUCH_TYPE:1", "lab_line:1", "LAB:0", "LAB_LINE:99999999999999"}) {
        EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, g.route().get_global_id(std::string(name))) << name;
    }
    EXPECT_EQ("", g.route().get_body()->get_string_representation(DEV_ILLEGAL_GLOBAL_ID));
    EXPECT_EQ("", g.route().get_body()->get_string_representation(DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | 373));
    EXPECT_EQ(nullptr, g.route().get_route_element(DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | 373));
    EXPECT_EQ(nullptr, g.route().get_route_element(5));
    EXPECT_EQ(nullptr, g.die.get_route_timing_info()->get_timing_node(DEV_ILLEGAL_GLOBAL_ID));

    // The route and timing views build the graph on first use, without load_data.
    DYGR_DIE_INFO lazy;
    lazy.set_graph_shape(small_shape());
    const unsigned gid = lazy.get_route_info()->get_body()->get_global_id("LOCAL:7");
    ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, gid);
    EXPECT_EQ(gid, lazy.get_route_info()->get_global_id(DEV_ELEMENT_LOCAL, 7));
    EXPECT_EQ(90u, lazy.get_route_info()->get_num_element(DEV_ELEMENT_LOCAL));
    EXPECT_NE(nullptr, lazy.get_route_timing_info()->get_timing_node(gid));
    EXPECT_EQ(0, lazy.get_place_info()->get_nx()) << "place blocks wait for the place view's load_data";
}

TEST(DygrGraph, EdgesLeadToTheNextKindsAndTimingNodesMatchTheirElements) {
    const DYGR_GRAPH_SHAPE shape = small_shape();
    GRAPH_DIE g(shape);
    ASSERT_TRUE(g.loaded);
    const DYGR_ROUTE_TIMING_INFO& timing = *g.die.get_route_timing_info();
    bool saw_nil = false, saw_later_driver = false;
    for (std::size_t k = 0; k < shape.kinds.size(); ++k) {
        const DYGR_GRAPH_SHAPE::KIND& kd = shape.kinds[k];
        for (unsigned i = 0; i < kd.count; ++i) {
            const unsigned gid = g.route().get_global_id(kd.type, i);
            const DYGR_ROUTE_ELEMENT* re = g.route().get_route_element(gid);
            const DYGR_ROUTE_TIMING_NODE* tn = timing.get_timing_node(gid);
            ASSERT_TRUE(re && tn);
            ASSERT_EQ(static_cast<int>(kd.fanout + kd.redundant), re->get_num_edges());
            ASSERT_EQ(static_cast<int>(kd.fanout), re->get_first_purely_redundant_edge());
            ASSERT_EQ(re->get_num_edges(), tn->get_num_loads());
            ASSERT_EQ(re->get_length(), tn->get_length());
            ASSERT_LE(re->get_length(), kd.max_length);
            ASSERT_EQ(static_cast<int>(i % (shape.nx * shape.ny)), re->get_x() * shape.ny + re->get_y());
            ASSERT_GE(tn->get_num_drivers(), 1);
            for (int d = 0; d < tn->get_num_drivers(); ++d) saw_nil |= tn->get_driver_type(d) == 2;
            for (int e = 0; e < re->get_num_edges(); ++e) {
                const unsigned f = re->get_fanout_incl_purely_redundant_edges(e);
                const std::size_t next = (k + 1 + (e < re->get_first_purely_redundant_edge() ? e : e - kd.fanout)) %
                                         shape.kinds.size();
                const DYGR_ROUTE_ELEMENT* fe = g.route().get_route_element(f);
                ASSERT_TRUE(fe);
                ASSERT_EQ(shape.kinds[next].type, fe->get_element_enum());
                const int idriver = tn->get_load_idriver(e);
                ASSERT_GE(idriver, 0);
                ASSERT_LT(idriver, timing.get_timing_node(f)->get_num_drivers());
                saw_later_driver |= idriver >= 1;
                ASSERT_EQ(f, tn->get_load(e).second);
                ASSERT_LE(tn->get_load(e).first, re->get_length());
            }
            EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, re->get_fanout_incl_purely_redundant_edges(re->get_num_edges()));
            EXPECT_EQ(-1, tn->get_load_idriver(re->get_num_edges()));
            const int leims = g.route().get_body()->get_num_leim_fanout_from_lab_or_local_line(gid);
            if (kd.type == DEV_ELEMENT_LAB_LINE || kd.type == DEV_ELEMENT_LOCAL) {
                ASSERT_GE(leims, 0);
                ASSERT_LE(leims, 2);
            } else {
                ASSERT_EQ(0, leims);
            }
        }
    }
    EXPECT_TRUE(saw_nil);
    EXPECT_TRUE(saw_later_driver);
}

TEST(DygrGraph, SameShapeSameGraphAndAFixedDriverHoldsForEveryNode) {
    DYGR_GRAPH_SHAPE shape = small_shape();
    shape.kinds[1].driver = 74;
    GRAPH_DIE a(shape), b(shape);
    shape.seed = 9;
    GRAPH_DIE c(shape);
    ASSERT_TRUE(a.loaded && b.loaded && c.loaded);
    bool differs = false;
    for (unsigned i = 0; i < shape.kinds[0].count; ++i) {
        const unsigned gid = a.route().get_global_id(DEV_ELEMENT_LAB_LINE, i);
        const DYGR_ROUTE_ELEMENT* ea = a.route().get_route_element(gid);
        const DYGR_ROUTE_ELEMENT* eb = b.route().get_route_element(gid);
        const DYGR_ROUTE_ELEMENT* ec = c.route().get_route_element(gid);
        ASSERT_EQ(ea->get_length(), eb->get_length());
        for (int e = 0; e < ea->get_num_edges(); ++e)
            ASSERT_EQ(ea->get_fanout_incl_purely_redundant_edges(e), eb->get_fanout_incl_purely_redundant_edges(e));
        differs |= ea->get_fanout_incl_purely_redundant_edges(0) != ec->get_fanout_incl_purely_redundant_edges(0);
    }
    EXPECT_TRUE(differs) << "the seed changes the graph";
    for (unsigned i = 0; i < shape.kinds[1].count; ++i) {
        const DYGR_ROUTE_TIMING_NODE* tn =
            a.die.get_route_timing_info()->get_timing_node(a.route().get_global_id(DEV_ELEMENT_LOCAL, i));
        for (int d = 0; d < tn->get_num_drivers(); ++d) ASSERT_EQ(74, tn->get_driver_type(d));
    }
}

TEST(DygrGraph, PlaceBlocksNestInLabsAndInterfacesFollowTheGrid) {
    const DYGR_GRAPH_SHAPE shape = small_shape();
    GRAPH_DIE g(shape);
    ASSERT_TRUE(g.loaded);
    const DYGR_PLACE_INFO& place = *g.die.get_place_info();
    EXPECT_EQ(shape.nx, place.get_nx());
    EXPECT_EQ(shape.ny, place.get_ny());
    const DYGR_BLK_INTERFACES_INFO* ifaces = place.get_blk_interfaces_info();
    ASSERT_TRUE(ifaces);
    const auto T1 = DYGR_BLOCK_INTERFACE_TYPE_LAB;
    int labs = 0;
    for (int x = 0; x < shape.nx; ++x)
        for (int y = 0; y < shape.ny; ++y) {
            const std::string& name = ifaces->get_interface_name(T1, x, y);
            const unsigned top = place.get_global_id(0, x, y, 0);
            if (name == "LAB") {
                ++labs;
                const DYGR_PLACE_BLOCK* lab = place.get_place_block(top);
                ASSERT_TRUE(lab);
                EXPECT_EQ(DEV_ELEMENT_LAB, lab->get_element_enum());
                EXPECT_EQ(nullptr, lab->get_parent());
                const DYGR_PLACE_BLOCK* ff = place.get_place_block(place.get_global_id(0, x, y, 1 + shape.les_per_lab));
                ASSERT_TRUE(ff && ff->get_parent() && ff->get_parent()->get_parent() == lab);
                EXPECT_EQ(DEV_ELEMENT_FF, ff->get_element_enum());
                EXPECT_EQ(DEV_ELEMENT_LE, ff->get_parent()->get_element_enum());
                EXPECT_EQ(top, place.get_hierarchy_info()->get_top_level_parent(ff->get_global_id()));
            } else if (name == "IO") {
                EXPECT_TRUE(x == 0 || y == 0 || x == shape.nx - 1 || y == shape.ny - 1);
                ASSERT_TRUE(place.get_place_block(top));
                EXPECT_EQ(DEV_ELEMENT_IO, place.get_place_block(top)->get_element_enum());
            } else {
                EXPECT_EQ("MEM", name);
                EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, top);
            }
            EXPECT_EQ("", ifaces->get_interface_name(DYGR_BLOCK_INTERFACE_TYPE_NONE, x, y));
        }
    EXPECT_GT(labs, 0);
    EXPECT_EQ("", ifaces->get_interface_name(T1, shape.nx, 0));
    EXPECT_EQ("", ifaces->get_interface_name(T1, 0, -1));
    EXPECT_EQ(nullptr, place.get_place_block(DEV_ILLEGAL_GLOBAL_ID));
    EXPECT_EQ(nullptr, place.get_place_block(g.route().get_global_id(DEV_ELEMENT_LAB_LINE, 0)));

    const DYGR_ROUTE_BLOCK_INTERFACE* lab = g.route().get_block_interface(T1, "LAB");
    ASSERT_TRUE(lab);
    const auto& leims = lab->get_node_group(DEV_ELEMENT_LEIM);
    ASSERT_EQ(shape.leims_per_lab, leims.size());
    EXPECT_EQ("0_A", leims[0].get_name());
    EXPECT_EQ("6_E1", leims[6].get_name());
    EXPECT_EQ(6, leims[6].get_leim_index());
    EXPECT_EQ("-1_DC1", leims.back().get_name());
    EXPECT_TRUE(lab->get_node_group(DEV_ELEMENT_LAB_LINE).empty());
    EXPECT_TRUE(g.route().get_block_interface(T1, "IO"));
    EXPECT_EQ(nullptr, g.route().get_block_interface(T1, "NONE"));
    EXPECT_EQ(nullptr, g.route().get_block_interface(DYGR_BLOCK_INTERFACE_TYPE_NONE, "LAB"));
}

// Shapes that describe no graph: every load_data answers false and the views stay empty.
TEST(DygrGraph, ShapesWithoutAGraphDoNotLoad) {
    struct CASE {
        const char* what;
        void (*change)(DYGR_GRAPH_SHAPE&);
    };
    const CASE cases[] = {
        {"no grid", [](DYGR_GRAPH_SHAPE& s) { s.nx = 0; }},
        {"negative grid", [](DYGR_GRAPH_SHAPE& s) { s.ny = -3; }},
        {"no kinds", [](DYGR_GRAPH_SHAPE& s) { s.kinds.clear(); }},
        {"invalid type", [](DYGR_GRAPH_SHAPE& s) { s.kinds[0].type = DEV_ELEMENT_INVALID; }},
        {"type beyond the enumeration", [](DYGR_GRAPH_SHAPE& s) { s.kinds[0].type = DEV_ELEMENT_MAX; }},
        {"repeated type", [](DYGR_GRAPH_SHAPE& s) { s.kinds[1].type = s.kinds[0].type; }},
        {"too many edges", [](DYGR_GRAPH_SHAPE& s) { s.kinds[0].fanout = 255; }},
        {"too many nodes", [](DYGR_GRAPH_SHAPE& s) { s.kinds[0].count = 0x01000000u; }},
        {"negative length", [](DYGR_GRAPH_SHAPE& s) { s.kinds[0].max_length = -1; }},
        {"more place blocks than place-block gids", [](DYGR_GRAPH_SHAPE& s) { s.nx = s.ny = 32767; }},
        {"grid beyond 16-bit coordinates", [](DYGR_GRAPH_SHAPE& s) { s.nx = 40000; s.ny = 1; }},
        {"too many LEs in a LAB", [](DYGR_GRAPH_SHAPE& s) { s.les_per_lab = 65; }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        DYGR_GRAPH_SHAPE shape = small_shape();
        c.change(shape);
        DYGR_DIE_INFO die;
        die.set_graph_shape(shape);
        EXPECT_FALSE(die.get_route_info()->load_data());
        EXPECT_FALSE(die.get_route_timing_info()->load_data());
        EXPECT_FALSE(die.get_place_info()->load_data());
        EXPECT_EQ(nullptr, die.get_route_info()->get_element_list());
        EXPECT_EQ(0, die.get_place_info()->get_nx());
        EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, die.get_route_info()->get_global_id(std::string("LAB_LINE:0")));
    }
    DYGR_DIE_INFO bare;
    EXPECT_EQ(nullptr, bare.get_route_info());
    EXPECT_FALSE(bare.set_graph_shape_from_device());
}

// The 48-pad IO tiles whose elements carry a location prefix stand on the
// left border column, row 1 the first named: a tile block holding 48 x 12 IO
// blocks of pads and eight more, the register slots of each pad with their
// IO register implementations; rows past the tiles keep their IO block.
TEST(DygrGraph, BorderIoTilesOfTheBasicData) {
    devtest::SCRATCH_DIR dir("dygr_graph_tiles");
    const std::string path = devtest::put_file(dir.path(), "tiles.hdr",
                                               "INT_KEY_000 = 5\nINT_KEY_001 = 6\n"
                                               "element LOCAL\nend\n"
                                               "element IO_48_LVDS_TILE\n\tSTRING_LOC_PREFIX = \"IOLVDS\"\nend\n"
                                               "element IO_48_DDR_TILE\nend\n");
    DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY();
    body->read_hdr_file(FIO_PATH(path));
    DEV_BASIC_INFO basic(body);
    const DYGR_GRAPH_SHAPE shape = DYGR_GRAPH_SHAPE::from_basic_info(&basic);
    ASSERT_EQ(std::vector<DEV_ELEMENT_ENUM>{DEV_ELEMENT_IO_48_LVDS_TILE}, shape.border_tiles)
        << "the DDR tile's element has no location prefix";
    GRAPH_DIE g(shape);
    ASSERT_TRUE(g.loaded);
    const DYGR_PLACE_INFO* place = g.die.get_place_info();
    const unsigned tile = place->get_global_id(0, 0, 1, 0);
    ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, tile);
    EXPECT_EQ(DEV_ELEMENT_IO_48_LVDS_TILE, place->get_place_block(tile)->get_element_enum());
    EXPECT_TRUE(place->get_place_block(tile)->is_composite());
    EXPECT_EQ(584u, place->get_subblocks_of(tile).size());
    const struct {
        int z;
        DEV_PHYS_IMPL_ENUM impl;
    } blocks[] = {{1, DEV_PHYS_IMPL_DEFAULT}, {9, DEV_PHYS_IMPL_IO_OUT_FF}, {10, DEV_PHYS_IMPL_IO_OE_FF},
                  {11, DEV_PHYS_IMPL_IO_IN_FF}, {12, DEV_PHYS_IMPL_DEFAULT}, {1 + 12 * 47 + 10, DEV_PHYS_IMPL_IO_IN_FF},
                  {584, DEV_PHYS_IMPL_DEFAULT}};
    for (const auto& b : blocks) {
        SCOPED_TRACE("z " + std::to_string(b.z));
        const DYGR_PLACE_BLOCK* block = place->get_place_block(place->get_global_id(0, 0, 1, b.z));
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(DEV_ELEMENT_IO, block->get_element_enum());
        EXPECT_EQ(tile, block->get_parent()->get_global_id());
        EXPECT_EQ(b.impl, block->get_physical_implementation()->get_base_phys_impl_enum());
    }
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, place->get_global_id(0, 0, 1, 585));
    // Row 2 and the other border cells keep a plain IO block.
    for (int y : {0, 2}) {
        const DYGR_PLACE_BLOCK* io = place->get_place_block(place->get_global_id(0, 0, y, 0));
        ASSERT_NE(nullptr, io) << y;
        EXPECT_EQ(DEV_ELEMENT_IO, io->get_element_enum()) << y;
        EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, place->get_global_id(0, 0, y, 1)) << y;
    }
}

// With location prefixes on the IO paths, their registers, the strobe logic
// and its delay chain, the IO cells of the left and right border columns are
// IO register cells: eight IOs ten z apart, each with its three paths and
// their FF and DDIO, the strobe logic at z 80 with its chain path and chain;
// their IOs are named by x4 group and pin, cells numbered down the left
// column, then down the right one. Without one of the prefixes, or in the
// other border rows, an IO cell keeps its one plain IO block.
TEST(DygrGraph, IoRegisterCellsOfTheBasicData) {
    devtest::SCRATCH_DIR dir("dygr_graph_ioreg");
    const char* const prefixed[] = {"IO_OUTPUT_PATH", "IO_INPUT_PATH", "IO_OUTPUT_ENABLE_PATH", "FF",
                                    "MP_DDIO_OUT",    "DQS_LOGIC",     "DQS_DELAY_CHAIN_PATH",  "DQS_DELAY_CHAIN"};
    auto shape_of = [&](const char* without) {
        std::string text = "INT_KEY_000 = 5\nINT_KEY_001 = 6\nelement LOCAL\nend\nelement IO\nend\n";
        for (const char* e : prefixed)
            text += std::string("element ") + e +
                    (std::string(e) == without ? "" : "\n\tSTRING_LOC_PREFIX = \"P" + std::string(e) + "\"") + "\nend\n";
        DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY();
        body->read_hdr_file(FIO_PATH(devtest::put_file(dir.path(), "ioreg.hdr", text)));
        DEV_BASIC_INFO basic(body);
        return DYGR_GRAPH_SHAPE::from_basic_info(&basic);
    };
    EXPECT_FALSE(shape_of("MP_DDIO_OUT").io_register_cells);
    const DYGR_GRAPH_SHAPE shape = shape_of("");
    ASSERT_TRUE(shape.io_register_cells);
    GRAPH_DIE g(shape);
    ASSERT_TRUE(g.loaded);
    const DYGR_PLACE_INFO* place = g.die.get_place_info();
    const DEV_DIE_INFO* die = &g.die;
    auto element_at = [&](int x, int y, int z) {
        const unsigned gid = place->get_global_id(0, x, y, z);
        return gid == DEV_ILLEGAL_GLOBAL_ID ? DEV_ELEMENT_INVALID : place->get_place_block(gid)->get_element_enum();
    };
    auto parent_at = [&](int x, int y, int z) {
        const int parent = place->get_hierarchy_info()->get_parent(place->get_global_id(0, x, y, z));
        return parent < 0 ? -1 : place->get_place_block(static_cast<unsigned>(parent))->get_z();
    };
    // IO 3 of the cell at (0, 2): its paths, registers and parents.
    const struct {
        int z;
        DEV_ELEMENT_ENUM element;
        int parent_z;
    } blocks[] = {{30, DEV_ELEMENT_IO, -1},
                  {31, DEV_ELEMENT_IO_OUTPUT_PATH, 30},
                  {32, DEV_ELEMENT_FF, 31},
                  {33, DEV_ELEMENT_MP_DDIO_OUT, 31},
                  {34, DEV_ELEMENT_IO_INPUT_PATH, 30},
                  {36, DEV_ELEMENT_MP_DDIO_OUT, 34},
                  {37, DEV_ELEMENT_IO_OUTPUT_ENABLE_PATH, 30},
                  {38, DEV_ELEMENT_FF, 37},
                  {80, DEV_ELEMENT_DQS_LOGIC, -1},
                  {81, DEV_ELEMENT_DQS_DELAY_CHAIN_PATH, 80},
                  {82, DEV_ELEMENT_DQS_DELAY_CHAIN, 81},
                  {83, DEV_ELEMENT_INVALID, -1}};
    for (const auto& b : blocks) {
        SCOPED_TRACE("z " + std::to_string(b.z));
        EXPECT_EQ(b.element, element_at(0, 2, b.z));
        if (b.element != DEV_ELEMENT_INVALID) {
            EXPECT_EQ(b.parent_z, parent_at(0, 2, b.z));
        }
    }
    EXPECT_EQ(3u, place->get_subblocks_of(place->get_global_id(0, 0, 2, 30)).size());
    EXPECT_TRUE(place->get_place_block(place->get_global_id(0, 0, 2, 30))->is_composite());
    // The names of an IO at levels 1 and 12: cells (0, 1) .. (0, 3) are 0 .. 2, (5, 1) .. (5, 3) 3 .. 5.
    const struct {
        int x, y, z;
        const char* group;
        const char* x1;
    } names[] = {{0, 1, 0, "io_g1", "io_g1_0"},   {0, 1, 10, "io_g1", "io_g1_1"},   {0, 1, 70, "io_g4", "io_g4_1"},
                 {0, 3, 40, "io_g11", "io_g11_0"}, {5, 1, 0, "io_g13", "io_g13_0"}, {5, 3, 50, "io_g23", "io_g23_1"},
                 {2, 0, 0, "IO", "N0"}};
    for (const auto& n : names) {
        SCOPED_TRACE(std::to_string(n.x) + "," + std::to_string(n.y) + "," + std::to_string(n.z));
        const unsigned gid = place->get_global_id(0, n.x, n.y, n.z);
        ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, gid);
        EXPECT_EQ(n.group, die->get_icd_name(gid, 1));
        EXPECT_EQ(n.x1, die->get_icd_name(gid, 12));
    }
    // The bottom and top rows' IO cells and the corners keep one plain IO block.
    for (const auto& c : {std::make_pair(2, 0), std::make_pair(3, 4), std::make_pair(0, 0), std::make_pair(5, 4)}) {
        EXPECT_EQ(DEV_ELEMENT_IO, element_at(c.first, c.second, 0)) << c.first << "," << c.second;
        EXPECT_EQ(DEV_ELEMENT_INVALID, element_at(c.first, c.second, 10)) << c.first << "," << c.second;
    }
    // A path's name is no IO's.
    int group = 0, pin = 0;
    EXPECT_FALSE(place->get_io_register_pin(place->get_global_id(0, 0, 1, 1), group, pin));
}

TEST(DygrGraph, BasicDataGivesTheGridAndTheElementTypes) {
    devtest::SCRATCH_DIR dir("dygr_graph");
    const std::string path = devtest::put_file(dir.path(), "graph.hdr",
                                               "INT_KEY_000 = 5\nINT_KEY_001 = 9\n"
                                               "element LAB_LINE\n\tINT_KEY_002 = 3\nend\n"
                                               "element LOCAL\nend\n");
    DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY();
    body->read_hdr_file(FIO_PATH(path));
    DEV_BASIC_INFO basic(body);
    const DYGR_GRAPH_SHAPE shape = DYGR_GRAPH_SHAPE::from_basic_info(&basic);
    EXPECT_EQ(9, shape.nx);
    EXPECT_EQ(5, shape.ny);
    ASSERT_EQ(2u, shape.kinds.size());
    EXPECT_EQ(DEV_ELEMENT_LAB_LINE, shape.kinds[0].type);
    EXPECT_EQ(4u * 14u, shape.kinds[0].count);
    EXPECT_EQ(DEV_ELEMENT_LOCAL, shape.kinds[1].type);
    EXPECT_EQ(14u, shape.kinds[1].count);
    GRAPH_DIE g(shape);
    EXPECT_TRUE(g.loaded);
    EXPECT_TRUE(DYGR_GRAPH_SHAPE::from_basic_info(nullptr).kinds.empty());
    // A grid the coordinates cannot hold gives no graph.
    const std::string huge = devtest::put_file(dir.path(), "huge.hdr", "INT_KEY_000 = 5\nINT_KEY_001 = 2000000000\n"
                                                                       "element LOCAL\nend\n");
    DEV_BASIC_INFO_BODY* huge_body = new DEV_BASIC_INFO_BODY();
    huge_body->read_hdr_file(FIO_PATH(huge));
    DEV_BASIC_INFO huge_basic(huge_body);
    EXPECT_EQ(0, DYGR_GRAPH_SHAPE::from_basic_info(&huge_basic).nx);
}

// Element types with a location prefix and places stand as top-level blocks
// outside the grid; rows that are no place outside it, and the places of a
// type without a prefix, give no block.
TEST(DygrGraph, PlacesOfPrefixedElementsAreTopLevelBlocksOutsideTheGrid) {
    devtest::SCRATCH_DIR dir("dygr_graph_places");
    const std::string path = devtest::put_file(
        dir.path(), "places.hdr",
        "INT_KEY_000 = 5\nINT_KEY_001 = 9\n"
        "element LOCAL\nend\n"
        "element CC_DCM_IO_B_0\n\tSTRING_LOC_PREFIX = \"DCMB\"\n"
        "\t2D_INT_PLACES = {{111 1 0} {2 2 0} {7 1} {-1 9 0} {40000 1 0}}\nend\n"
        "element HSSI_QUAD\n\tSTRING_LOC_PREFIX = \"XCVR\"\n\t2D_INT_PLACES = {{120 1 0} {111 1 0}}\nend\n"
        "element HSSI_PMA_AUX\n\t2D_INT_PLACES = {{120 3 0}}\nend\n");
    DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY();
    body->read_hdr_file(FIO_PATH(path));
    DEV_BASIC_INFO basic(body);
    const DYGR_GRAPH_SHAPE shape = DYGR_GRAPH_SHAPE::from_basic_info(&basic);
    ASSERT_EQ(3u, shape.periphery_blocks.size());
    GRAPH_DIE g(shape);
    ASSERT_TRUE(g.loaded);
    const DYGR_PLACE_INFO& place = *g.die.get_place_info();
    const struct {
        int x, y, z;
        DEV_ELEMENT_ENUM element;  // DEV_ELEMENT_INVALID: no block
    } cases[] = {{111, 1, 0, DEV_ELEMENT_CC_DCM_IO_B_0},  // a repeated place keeps its first block
                 {120, 1, 0, DEV_ELEMENT_HSSI_QUAD},
                 {120, 3, 0, DEV_ELEMENT_INVALID},  // no location prefix
                 {2, 2, 0, DEV_ELEMENT_INVALID},    // inside the grid
                 {7, 1, 0, DEV_ELEMENT_INVALID}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const unsigned gid = place.get_global_id(0, c.x, c.y, c.z);
        if (c.element == DEV_ELEMENT_INVALID) {
            EXPECT_TRUE(gid == DEV_ILLEGAL_GLOBAL_ID ||
                        place.get_place_block(gid)->get_element_enum() != DEV_ELEMENT_CC_DCM_IO_B_0);
            continue;
        }
        const DYGR_PLACE_BLOCK* block = place.get_place_block(gid);
        ASSERT_TRUE(block);
        EXPECT_EQ(c.element, block->get_element_enum());
        EXPECT_EQ(-1, place.get_hierarchy_info()->get_parent(gid));
        std::vector<unsigned> top;
        place.get_top_level_blocks_at_coordinate(c.x, c.y, top);
        EXPECT_EQ(std::vector<unsigned>{gid}, top);
        EXPECT_GE(place.get_block_type(c.element), 0);
    }
}

// The periphery blocks' walker tables (h/data/routinggraph): once a die of
// periphery places is loaded (its place or route information), the first
// clock tile of its type holds its GCLK_CLUSTER_<n> sub-blocks, named so, and
// its routing elements (the type's own) answer the walker: interface ports,
// block identifiers at the tile or the cluster, the atom ports. A second
// place of the type gets no tables; before the load there are none.
TEST(DygrGraph, PeripheryBlocksCarryTheWalkerTablesOnceLoaded) {
    devtest::SCRATCH_DIR dir("dygr_graph_periphery");
    const std::string path = devtest::put_file(
        dir.path(), "periphery.hdr",
        "INT_KEY_000 = 5\nINT_KEY_001 = 9\n"
        "element LOCAL\nend\n"
        "element CC_DCM_IO_B_0\n\tINT_KEY_002 = 3\n\tSTRING_LOC_PREFIX = \"DCMB\"\n"
        "\t2D_INT_PLACES = {{111 1 0} {130 1 0}}\nend\n"
        "element HSSI_QUAD\n\tINT_KEY_002 = 3\n\tSTRING_LOC_PREFIX = \"XCVR\"\n\t2D_INT_PLACES = {{120 1 0}}\nend\n");
    DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY();
    body->read_hdr_file(FIO_PATH(path));
    DEV_BASIC_INFO basic(body);
    DYGR_DIE_INFO die;
    die.set_graph_shape(DYGR_GRAPH_SHAPE::from_basic_info(&basic));
    const DYGR_PLACE_INFO& place = *die.get_place_info();
    const DYGR_ROUTE_INFO& route = *die.get_route_info();
    ASSERT_TRUE(die.get_place_info()->load_data());
    const unsigned tile = place.get_global_id(0, 111, 1, 0);
    const unsigned xcvr = place.get_global_id(0, 120, 1, 0);
    ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, tile);
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, route.get_block_icd_port_gid(tile, "INPUT", "gclk[8]"));
    ASSERT_TRUE(die.load(1));
    // The clusters: sub-blocks at z 1 .. 4, contained, named for key 13.
    for (int k = 0; k < 4; ++k) {
        const unsigned sub = place.get_global_id(0, 111, 1, k + 1);
        ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, sub);
        EXPECT_EQ(static_cast<int>(tile), place.get_hierarchy_info()->get_parent(sub));
        EXPECT_EQ("GCLK_CLUSTER_" + std::to_string(8 + k), die.get_element_name(sub, 13));
    }
    std::vector<unsigned> top;
    place.get_top_level_blocks_at_coordinate(111, 1, top);
    EXPECT_EQ(std::vector<unsigned>{tile}, top);
    const struct {
        unsigned place_gid;
        DEV_ELEMENT_ENUM type;
        const char *direction, *port;  // the interface port asked
        const char* identifier;        // its block identifier's port
        int z;                         // its place
    } ports[] = {{tile, DEV_ELEMENT_CC_DCM_IO_B_0, "INPUT", "gclk[8]", "gclk[8]", 0},
                 {tile, DEV_ELEMENT_CC_DCM_IO_B_0, "BIDIR", "pad", "pad", 0},
                 {xcvr, DEV_ELEMENT_HSSI_QUAD, "INPUT", "pad_bidir_in[1]", "pad[1]", 0}};
    for (const auto& c : ports) {
        SCOPED_TRACE(c.port);
        const unsigned gid = route.get_block_icd_port_gid(c.place_gid, c.direction, c.port);
        ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, gid);
        const int index = die.get_location_index(gid);
        DEV_ELEMENT_ENUM block = DEV_ELEMENT_INVALID;
        std::string direction, name;
        ASSERT_TRUE(route.get_blc_icd_port_name(c.type, index, block, direction, name));
        EXPECT_EQ(c.type, block);
        EXPECT_EQ(c.identifier, name);
        DEV_LOCATION at;
        die.get_location(gid, at);
        EXPECT_EQ(place.get_place_block(c.place_gid)->get_x(), at[DEV_LOCATION_X]);
        EXPECT_EQ(c.z, at[DEV_LOCATION_Z]);
    }
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, route.get_block_icd_port_gid(tile, "INPUT", "gclk_tribuf[8]"));
    // The clock buffer's pins: its output is cluster 8's CLOCK_OUT, its clock
    // input an element of cluster 8 (z 1).
    const unsigned out = route.get_block_port_gid(tile, static_cast<DB_OUTPUT_PORT_TYPE>(1), 0);
    ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, out);
    DEV_ELEMENT_ENUM block = DEV_ELEMENT_INVALID;
    std::string direction, name;
    ASSERT_TRUE(route.get_blc_identifiers(DEV_ELEMENT_CC_DCM_IO_B_0, die.get_location_index(out), block, direction,
                                          name));
    EXPECT_EQ("CLOCK_OUT[0]", name);
    DEV_LOCATION at;
    die.get_location(out, at);
    EXPECT_EQ(1, at[DEV_LOCATION_Z]);
    // The second place of the type: a block without sub-blocks or tables.
    const unsigned second = place.get_global_id(0, 130, 1, 0);
    ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, second);
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, place.get_global_id(0, 130, 1, 1));
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, route.get_block_icd_port_gid(second, "INPUT", "gclk[8]"));
}

// A LAB of its own cell count (INT_LAB_CELLS in place of items 31 x 23) keeps
// its cells, FFs and LAB at the z those give; sub-places add blocks at every
// other z of their ranges, inside each block of the type (a LAB's and a
// memory LAB's of the cell type, a memory's of its own), after every other
// block, so the gids of the others stay; bad rows add nothing.
TEST(DygrGraph, SubPlacesAddBlocksInsideTheBlocksOfTheirType) {
    devtest::SCRATCH_DIR dir("dygr_graph_sub_places");
    const std::string header = "INT_KEY_000 = 7\nINT_KEY_001 = 6\nINT_KEY_023 = 10\nINT_KEY_031 = 6\n"
                               "element LOCAL\nend\n"
                               "element MEDIUM_EAB\n\tSTRING_LOC_PREFIX = \"RAM\"\nend\n"
                               "element MP_MLAB\n\tSTRING_LOC_PREFIX = \"MLAB\"\nend\n"
                               "element MP_MLAB_COMB\n\tSTRING_LOC_PREFIX = \"MC\"\nend\n";
    const auto shape_of = [&](const std::string& name, const std::string& extra) {
        const std::string path = devtest::put_file(dir.path(), name, header + extra);
        DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY();
        body->read_hdr_file(FIO_PATH(path));
        DEV_BASIC_INFO basic(body);
        return DYGR_GRAPH_SHAPE::from_basic_info(&basic);
    };
    const DYGR_GRAPH_SHAPE plain = shape_of("plain.hdr", "element MP_LAB_COMB\n\tSTRING_LOC_PREFIX = \"LC\"\n"
                                                         "\tINT_LAB_CELLS = 4\nend\n"
                                                         "element LAB\n\tSTRING_LOC_PREFIX = \"LAB\"\nend\n");
    EXPECT_EQ(4u, plain.les_per_lab);
    EXPECT_TRUE(plain.sub_places.empty());
    const DYGR_GRAPH_SHAPE shape = shape_of(
        "sub.hdr", "element MP_LAB_COMB\n\tSTRING_LOC_PREFIX = \"LC\"\n\tINT_LAB_CELLS = 4\nend\n"
                   "element LAB\n\tSTRING_LOC_PREFIX = \"LAB\"\n"
                   "\t2D_INT_SUB_PLACES = {{9 11} {5 6} {20} {3 2} {-1 4} {4000 4096}}\nend\n"
                   "element MP_MAC\n\t2D_INT_SUB_PLACES = {{1 2}}\nend\n");
    ASSERT_EQ(2u, shape.sub_places.size()) << "rows of two z in 0 .. 4095, first <= last; a prefixed type's only";
    // Without a cell count of its own a LAB has items 31 x 23 cells; a count outside 1 .. 64 is not taken.
    EXPECT_EQ(60u, shape_of("span.hdr", "element MP_LAB_COMB\n\tSTRING_LOC_PREFIX = \"LC\"\nend\n").les_per_lab);
    EXPECT_EQ(60u, shape_of("bad.hdr", "element MP_LAB_COMB\n\tSTRING_LOC_PREFIX = \"LC\"\n\tINT_LAB_CELLS = 65\nend\n")
                       .les_per_lab);

    GRAPH_DIE before(plain), after(shape);
    ASSERT_TRUE(before.loaded);
    ASSERT_TRUE(after.loaded);
    const DYGR_PLACE_INFO& p0 = *before.die.get_place_info();
    const DYGR_PLACE_INFO& p1 = *after.die.get_place_info();
    // Every block of the plain die is where it was, of its type, with its gid.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 7; ++y)
            for (int z = 0; z < 12; ++z) {
                const unsigned gid = p0.get_global_id(0, x, y, z);
                if (gid == DEV_ILLEGAL_GLOBAL_ID) continue;
                EXPECT_EQ(gid, p1.get_global_id(0, x, y, z)) << x << "," << y << "," << z;
            }
    const struct {
        int x, y, z;
        DEV_ELEMENT_ENUM element;  // DEV_ELEMENT_INVALID: no block
        int parent_z;              // the parent's z, -1 for none
    } cases[] = {{1, 1, 3, DEV_ELEMENT_MP_LAB_COMB, 8}, {1, 1, 4, DEV_ELEMENT_FF, 0},
                 {1, 1, 8, DEV_ELEMENT_LAB, -1},          {1, 1, 5, DEV_ELEMENT_FF, 1},  // kept, not a sub-place
                 {1, 1, 9, DEV_ELEMENT_MP_LAB_COMB, 8},   {1, 1, 11, DEV_ELEMENT_MP_LAB_COMB, 8},
                 {1, 1, 12, DEV_ELEMENT_INVALID, -1},     {3, 5, 10, DEV_ELEMENT_MP_LAB_COMB, 8},
                 {4, 1, 9, DEV_ELEMENT_INVALID, -1}};     // a memory has no LAB's sub-places
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z));
        const unsigned gid = p1.get_global_id(0, c.x, c.y, c.z);
        if (c.element == DEV_ELEMENT_INVALID) {
            EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, gid);
            continue;
        }
        const DYGR_PLACE_BLOCK* block = p1.get_place_block(gid);
        ASSERT_TRUE(block);
        EXPECT_EQ(c.element, block->get_element_enum());
        if (c.parent_z < 0) {
            EXPECT_EQ(nullptr, block->get_parent());
        } else {
            ASSERT_TRUE(block->get_parent());
            EXPECT_EQ(p1.get_global_id(0, c.x, c.y, c.parent_z), block->get_parent()->get_global_id());
        }
        EXPECT_EQ(p1.get_global_id(0, c.x, c.y, 8), p1.get_hierarchy_info()->get_top_level_parent(gid));
    }

    // A memory's and a memory LAB's sub-places.
    const DYGR_GRAPH_SHAPE memory = shape_of(
        "mem.hdr", "element MP_LAB_COMB\n\tSTRING_LOC_PREFIX = \"LC\"\n\tINT_LAB_CELLS = 4\nend\n"
                   "element LAB\n\tSTRING_LOC_PREFIX = \"LAB\"\nend\n"
                   "element MEDIUM_EAB\n\tSTRING_LOC_PREFIX = \"RAM\"\n\t2D_INT_SUB_PLACES = {{20 21}}\nend\n"
                   "element MP_MLAB\n\tSTRING_LOC_PREFIX = \"MLAB\"\n\t2D_INT_SUB_PLACES = {{12 12}}\nend\n");
    GRAPH_DIE mem(memory);
    ASSERT_TRUE(mem.loaded);
    const DYGR_PLACE_INFO& p2 = *mem.die.get_place_info();
    const unsigned eab = p2.get_global_id(0, 4, 1, 0);
    ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, eab);
    for (int z : {20, 21}) {
        const DYGR_PLACE_BLOCK* slice = p2.get_place_block(p2.get_global_id(0, 4, 1, z));
        ASSERT_TRUE(slice) << z;
        EXPECT_EQ(DEV_ELEMENT_MEDIUM_EAB, slice->get_element_enum());
        EXPECT_EQ(eab, slice->get_parent()->get_global_id());
    }
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, p2.get_global_id(0, 4, 1, 19));
    const DYGR_PLACE_BLOCK* cell = p2.get_place_block(p2.get_global_id(0, 4, 2, 12));
    ASSERT_TRUE(cell);
    EXPECT_EQ(DEV_ELEMENT_MP_MLAB_COMB, cell->get_element_enum());
    EXPECT_EQ(DEV_ELEMENT_MP_MLAB, cell->get_parent()->get_element_enum());
}

}  // namespace
