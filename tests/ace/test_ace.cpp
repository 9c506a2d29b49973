// The channel drawings: the display tables, the strip fixture read and
// converted (plain and CRLF), its rectangles, trees and locate, the two
// passes, the debug dump, the bad files, and the value classes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "dev_ace_info.h"
#include "devcore/devcore_test_support.h"
#include "startupopts.h"
#include "vx_test_support.h"

namespace {

using BODY = DEV_ACE_INFO_BODY;
using devtest::internal_error_of;

// The folder ends in a slash because file names are appended to it as they are. The tests that
// pass another folder keep to this.
std::string ace_dir() { return std::string(VX_TEST_DATA_DIR) + "/ace/"; }
DEV_ELEMENT_ENUM element(const char* name) { return dstr_get_dev_element_enum_by_string(name); }
DEV_ACE_TEMPLATE_ENUM block(const char* name) { return dstr_get_dev_ace_template_enum_by_string(name); }

// The second field, true here, says that the element names a drawing; elsewhere in these tests it
// is false together with an empty file name.
BODY::DRAWING_REQUEST request(const char* file, bool second_pass = false, const char* elem = "HSSI_STRIP") {
    return BODY::DRAWING_REQUEST{element(elem), true, file, second_pass};
}

std::unique_ptr<BODY> read_drawings(const std::vector<BODY::DRAWING_REQUEST>& requests, bool* ok,
                                    const std::string& folder = ace_dir()) {
    // The body is returned whatever the outcome, so that a caller can look at what a failed
    // reading leaves. Success goes out through ok.
    std::unique_ptr<BODY> body(new BODY());
    *ok = body->initialize_from_requests(requests, folder);
    return body;
}

void expect_rect(const DEV_ACE_INT_RECT& r, int l, int t, int rt, int b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

TEST(AceTables, DisplayAttributesOfANewBody) {
    BODY body;
    EXPECT_FALSE(body.is_initialized());
    // Element 1 is expected to have no display attributes, so the answers are the defaults: -1 for
    // a position and -1.0 for a size.
    const DEV_ELEMENT_ENUM unnamed = static_cast<DEV_ELEMENT_ENUM>(1);
    EXPECT_EQ(body.block_x(unnamed), -1);
    EXPECT_EQ(body.block_dx(unnamed), -1.0);
    EXPECT_FALSE(body.is_hssi(element("HSSI_STRIP")));
    EXPECT_EQ(body.block_x(element("HSSI_STRIP")), 5);
    EXPECT_EQ(body.block_dx(element("HSSI_STRIP")), 23.0);
    EXPECT_TRUE(body.is_tx_block(element("HSSI_TX_PLD_PCS_INTERFACE")));
    EXPECT_FALSE(body.is_rx_block(element("HSSI_TX_PLD_PCS_INTERFACE")));
    EXPECT_TRUE(body.is_common_block(element("CDR_PLL")));
    EXPECT_FALSE(body.is_disp(element("IO")));
    EXPECT_TRUE(body.is_hssi(element("IO")));
    EXPECT_EQ(body.label_text(DEV_ACE_DD_CHANNEL_TX), "HSSI TX Channel");
    EXPECT_TRUE(body.rev_port_dir(DEV_ACE_DD_CHANNEL_TX));
    EXPECT_EQ(body.label_text(DEV_ACE_DD_CHANNEL_SPACER), "Channel Spacer Block");
    EXPECT_EQ(body.block_dy(DEV_ACE_DD_CHANNEL_SPACER), 0.5);
    EXPECT_EQ(body.block_y(DEV_ACE_DD_CHANNEL_SPACER), 3.5);
    EXPECT_EQ(body.label_text(DEV_ACE_DD_CHANNEL_INVALID), "");
    EXPECT_EQ(body.get_template_enum_for_dev_elem_enum(element("IO")), DEV_ACE_TEMPLATE_INVALID);
    // Out of range is an internal error, not a read past the tables.
    EXPECT_EQ(internal_error_of([&] { body.block_x(DEV_ELEMENT_MAX); }), "element >= 0 && element < DEV_ELEMENT_MAX");
    EXPECT_EQ(internal_error_of([&] { body.block_dy(DEV_ACE_DD_CHANNEL_MAX); }),
              "channel >= 0 && channel < DEV_ACE_DD_CHANNEL_MAX");
    // The valid template name shows that the missing initialisation alone raises this error. After
    // a successful reading, an undefined template gives null instead, as the strip test expects.
    EXPECT_EQ(internal_error_of([&] { body.get_block_definition(block("HSSI_QUAD_001")); }),
              "this->is_initialized () && block != DEV_ACE_TEMPLATE_INVALID");
    EXPECT_EQ(BODY::get_shape_debug_string(DEV_ACE_SHAPE_PORT_TEXT), "DEV_ACE_SHAPE_PORT_TEXT");
    // Layer names are matched with their letter case: "ports" is unknown and gives -1. The entity
    // table below relies on that same -1 as a layer mask.
    EXPECT_EQ(BODY::get_layer_for_name("PORTS"), 2048);
    EXPECT_EQ(BODY::get_layer_for_name("ports"), -1);
}

// The parameter is the file name. Both files must give the same blocks, offsets and rectangles, so
// trouble with one form of line end shows up in just one of the two runs.
class AceStrip : public ::testing::TestWithParam<const char*> {};

TEST_P(AceStrip, BlocksPrimitivesInstancesAndRectangles) {
    bool ok = false;
    auto body = read_drawings({request(GetParam())}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(body->is_initialized());
    const DEV_ACE_TEMPLATE_ENUM root = block("HSSI_QUAD_001"), channel = block("HSSI_CHANNEL_001"),
                                pll = block("HSSI_PLL_001");
    EXPECT_EQ(body->get_element_roots().at(element("HSSI_STRIP")), root);
    ASSERT_EQ(body->get_files().size(), 1u);
    // The anonymous blocks and the repeated block were dropped.
    EXPECT_EQ(body->get_files()[0]->m_blocks.size(), 3u);

    const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* top = body->get_block_definition(root);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->m_children.size(), 1u);
    const DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* inst = top->m_children[0];
    EXPECT_EQ(inst->m_template, channel);  // named in lower case in the file
    // Truncated before the origin (0.5, 20.2) is subtracted; y negated.
    EXPECT_EQ(inst->m_x_offset, 100);
    EXPECT_EQ(inst->m_y_offset, -180);
    EXPECT_EQ(inst->m_attributes.at("index"), "1F");  // the first of two
    // The index is read as hexadecimal, so "1F" gives 1 * 16 + 15 = 31. The locator test finds the
    // channel by this number.
    EXPECT_EQ(inst->get_index(), 31);
    EXPECT_EQ(inst->get_port_side(), 2);
    EXPECT_EQ(inst->get_font_size(), 12);
    EXPECT_EQ(inst->get_fill_clr(), -1);

    const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* mid = body->get_block_definition(channel);
    ASSERT_NE(mid, nullptr);
    // The shapes are compared as one list first, because the checks below pick primitives by
    // position and depend on this order.
    std::vector<DEV_ACE_SHAPE_ENUM> shapes;
    for (const auto* p : mid->m_primitives) shapes.push_back(p->m_shape);
    // Sorted by shape; the comment text is gone.
    EXPECT_EQ(shapes, (std::vector<DEV_ACE_SHAPE_ENUM>{DEV_ACE_SHAPE_LINE, DEV_ACE_SHAPE_CLOSED_POLYGON,
                                                       DEV_ACE_SHAPE_RECT, DEV_ACE_SHAPE_CIRCLE,
                                                       DEV_ACE_SHAPE_PORT_TEXT}));
    const DEV_ACE_ACAD_DRAWING_PRIMITIVE* line = mid->m_primitives[0];
    ASSERT_EQ(line->m_points.size(), 2u);
    EXPECT_TRUE(line->m_points[0].is_same_as(DEV_ACE_INT_POINT(1, -2)));
    EXPECT_TRUE(line->m_points[1].is_same_as(DEV_ACE_INT_POINT(4, -6)));
    EXPECT_EQ(line->m_color, 3);
    EXPECT_EQ(line->m_thickness, 1);
    EXPECT_EQ(line->m_layer, 1);
    const DEV_ACE_ACAD_DRAWING_PRIMITIVE* polygon = mid->m_primitives[1];
    ASSERT_EQ(polygon->m_points.size(), 3u);  // the vertices, not the polyline's own point
    EXPECT_TRUE(polygon->m_points[2].is_same_as(DEV_ACE_INT_POINT(3, -4)));
    const DEV_ACE_ACAD_DRAWING_PRIMITIVE* circle = mid->m_primitives[3];
    EXPECT_FLOAT_EQ(circle->m_size, 2.9f);
    // The rectangle reaches 2 to each side of (10, -10), so the size of 2.9 counts as 2 whole
    // units.
    expect_rect(circle->m_bounding_rect, 8, -12, 12, -8);
    EXPECT_EQ(mid->m_primitives[4]->m_layer, 2048);
    ASSERT_EQ(mid->m_children.size(), 1u);
    EXPECT_EQ(mid->m_children[0]->m_template, pll);

    // The first block of a repeated name stays: a text, not a point.
    const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* leaf = body->get_block_definition(pll);
    ASSERT_EQ(leaf->m_primitives.size(), 1u);
    EXPECT_EQ(leaf->m_primitives[0]->m_text, "pll");
    // A text has no extent of its own: the rectangle is the single point (2, -3).
    expect_rect(leaf->m_bound_rect, 2, -3, 2, -3);
    // Primitives and the child's rectangle shifted by (10, -20).
    expect_rect(mid->m_bound_rect, 0, -23, 12, 0);
    // This is the middle of the rectangle above: 12 / 2 = 6, and -23 / 2 drops its fraction toward
    // zero and gives -11.
    EXPECT_TRUE(mid->m_port_point.is_same_as(DEV_ACE_INT_POINT(6, -11)));
    // The channel's rectangle (0, -23, 12, 0) moved by the instance offset (100, -180): -23 - 180
    // = -203 and 0 + 100 = 100.
    expect_rect(top->m_bound_rect, 100, -203, 112, -180);
    EXPECT_EQ(body->get_block_definition(block("HSSI_QUAD_002")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, AceStrip, ::testing::Values("strip.dxf", "STRIP_CRLF.DXF"),
    vxtest::CASE_INDEX_NAME());

TEST(AceTree, CachedTreesFlatListsAndLocate) {
    bool ok = false;
    auto body = read_drawings({request("strip.dxf")}, &ok);
    ASSERT_TRUE(ok);
    const DEV_ACE_TEMPLATE_ENUM root = block("HSSI_QUAD_001");
    DEV_ACE_BLOCK_INSTANCE_ROOT_AND_FLAT* tree = body->get_block_hierarchy_for_template_at_detail(root, 0);
    ASSERT_EQ(tree->m_flat.size(), 3u);
    EXPECT_EQ(tree->m_flat[0], tree->m_root);
    // The root's own offset is the height of its rectangle, -180 + 203 = 23. The child's y of -180
    // shows that this offset is not added to the positions below the root.
    EXPECT_EQ(tree->m_root->m_instance->m_y_offset, body->get_block_definition(root)->m_bound_rect.get_height());
    EXPECT_EQ(tree->m_flat[1]->m_x, 100);
    EXPECT_EQ(tree->m_flat[1]->m_y, -180);
    // Positions add up along the path: the channel's (100, -180) and the offset (10, -20) give
    // (110, -200).
    EXPECT_EQ(tree->m_flat[2]->m_x, 110);
    EXPECT_EQ(tree->m_flat[2]->m_y, -200);
    EXPECT_EQ(tree->m_flat[2]->m_parent, tree->m_flat[1]);
    // Comparing pointers shows that a second call with the same template and detail gets the
    // stored tree, while detail 7 gets a tree of its own with equal positions.
    EXPECT_EQ(body->get_block_hierarchy_for_template_at_detail(root, 0), tree);
    DEV_ACE_BLOCK_INSTANCE_ROOT_AND_FLAT* other = body->get_block_hierarchy_for_template_at_detail(root, 7);
    EXPECT_NE(other->m_root, tree->m_root);
    EXPECT_EQ(other->m_flat[2]->m_x, 110);
    std::vector<DEV_ACE_BLOCK_INSTANCE*> post;
    tree->m_root->convert_tree_to_queue(&post, DEV_ACE_BLOCK_INSTANCE::POST_ORDER);
    EXPECT_EQ(post, (std::vector<DEV_ACE_BLOCK_INSTANCE*>{tree->m_flat[2], tree->m_flat[1], tree->m_flat[0]}));

    DEV_ACE_ACAD_BLOCK_INSTANCE_LOCATOR locator;
    // The path starts below the root, which is given to locate separately. Each step is a template
    // and an index; 31 is the hexadecimal "1F" of the drawing.
    locator.m_path = {{block("HSSI_CHANNEL_001"), 31}, {block("HSSI_PLL_001"), 0}};
    DEV_ACE_INT_POINT at(0, 0);
    DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* found = body->locate(locator, root, &at);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_template, block("HSSI_PLL_001"));
    EXPECT_TRUE(at.is_same_as(DEV_ACE_INT_POINT(110, -200)));
    locator.m_path[0].second = 30;
    // A path that matches nothing gives null, whereas the empty path below is an internal error.
    // The position argument may be null when it is not wanted.
    EXPECT_EQ(body->locate(locator, root, nullptr), nullptr);
    locator.clear();
    EXPECT_EQ(internal_error_of([&] { body->locate(locator, root, nullptr); }), "locator.m_path.size () > 0");
    EXPECT_EQ(body->locate_child(block("HSSI_CHANNEL_001"), block("HSSI_PLL_001"), 0),
              body->get_block_definition(block("HSSI_CHANNEL_001"))->m_children[0]);
    // An undefined template is an internal error here, though get_block_definition answers it with
    // null.
    EXPECT_EQ(internal_error_of([&] { body->get_block_hierarchy_for_template_at_detail(block("HSSI_QUAD_003"), 0); }),
              "block_def != NULL");
    body->destroy();
    EXPECT_EQ(body->get_files().size(), 0u);
}

TEST(AcePasses, SecondPassFilesReadAfterFirstAndEachFileOnce) {
    bool ok = false;
    // Listed first, read second: its block places a template of strip.dxf.
    auto body = read_drawings({request("PASS2.dxf", true, "IO"), request("Strip.DXF", false, "IO_PAD"),
                               request("strip.dxf", false, "HSSI_STRIP")},
                              &ok);
    ASSERT_TRUE(ok);
    // Three requests give two files, since Strip.DXF and strip.dxf differ only in letter case and
    // count as one. HSSI_STRIP, the later request for that file, gets no root.
    EXPECT_EQ(body->get_files().size(), 2u);
    EXPECT_EQ(body->get_element_roots().count(element("HSSI_STRIP")), 0u);
    EXPECT_EQ(body->get_element_roots().at(element("IO")), block("HSSI_QUAD_002"));
    const auto* second = body->get_block_definition(block("HSSI_QUAD_002"));
    ASSERT_NE(second, nullptr);
    // The rectangle is that of the channel, (0, -23, 12, 0), moved 1000 to the right. It can come
    // out only if strip.dxf was converted before PASS2.dxf, against the order of the requests.
    expect_rect(second->m_bound_rect, 1000, -23, 1012, 0);

    // Elements that name no drawing: true, nothing defined.
    BODY empty;
    EXPECT_TRUE(empty.initialize_from_requests({BODY::DRAWING_REQUEST{element("IO"), false, "", false}}, ace_dir()));
    EXPECT_EQ(empty.get_block_definition(block("HSSI_QUAD_001")), nullptr);
    EXPECT_EQ(internal_error_of([&] {
                  BODY b;
                  b.initialize_from_requests({BODY::DRAWING_REQUEST{DEV_ELEMENT_INVALID, false, "", false}}, ace_dir());
              }),
              "element > DEV_ELEMENT_INVALID && element < DEV_ELEMENT_GENERIC");
}

TEST(AceDump, DumpSwitchWritesEveryMessage) {
    devtest::SCRATCH_DIR scratch("ace_dump");
    const auto old = std::filesystem::current_path();
    // The dump file is expected in the current directory, so the test moves into a scratch folder.
    // The old directory is put back before the checks.
    std::filesystem::current_path(scratch.path());
    cfg_test_set_value("dev_ace_dump", "1");
    bool ok = false;
    read_drawings({request("strip.dxf")}, &ok);
    std::filesystem::current_path(old);
    const std::string text = vxtest::read_file(scratch.path() + "/DEV_ACE_debug_dump.txt");
    EXPECT_TRUE(ok);
    EXPECT_NE(text.find("  Removing invalid block *Model_Space. \n"), std::string::npos);
    EXPECT_NE(text.find("Error: Block HSSI_PLL_001 already defined in the file. Skipping."), std::string::npos);
    EXPECT_NE(text.find("  Block HSSI_QUAD_001 is root\n"), std::string::npos);
    EXPECT_NE(text.find("  index = 31\n"), std::string::npos);
    // The y in the dump is already negated, while the coordinates are still decimal numbers:
    // truncation comes later, in the conversion.
    EXPECT_NE(text.find("Entity type 'LINE'  PT: (1.0, -2.0)    Layer 'SIMPLE'"), std::string::npos);
}

TEST(AceDump, NothingWrittenWithTheSwitchOff) {
    devtest::SCRATCH_DIR scratch("ace_quiet");
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
    bool ok = false;
    read_drawings({request("strip.dxf")}, &ok);
    std::filesystem::current_path(old);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/DEV_ACE_debug_dump.txt"));
}

TEST(AceRects, WithoutChildRectanglesADefinitionOfChildrenOnlyStaysEmpty) {
    cfg_test_set_value("dev_ace_include_child_bound_rects", "0");
    bool ok = false;
    auto body = read_drawings({request("strip.dxf")}, &ok);
    ASSERT_TRUE(ok);
    // This block holds a child and no primitives. With child rectangles counted, the strip test
    // expects (100, -203, 112, -180); without them nothing is left to measure.
    const auto* top = body->get_block_definition(block("HSSI_QUAD_001"));
    expect_rect(top->m_bound_rect, 0, 0, 0, 0);
    EXPECT_TRUE(top->m_port_point.is_same_as(DEV_ACE_INT_POINT(0, 0)));
}

// ---------------------------------------------------------------------------
// Bad files

struct BAD_CASE {
    const char* file;
    const char* internal_error;  // null: initialize gives false
};
// GoogleTest finds this by the argument's namespace and prints the file name for a failed case in
// place of the bytes of the struct.
void PrintTo(const BAD_CASE& c, std::ostream* os) { *os << c.file; }

class AceBadFile : public ::testing::TestWithParam<BAD_CASE> {};

TEST_P(AceBadFile, FailsCleanly) {
    bool ok = true;
    std::unique_ptr<BODY> body;
    const std::string error = internal_error_of([&] { body = read_drawings({request(GetParam().file)}, &ok, ace_dir() + "bad/"); });
    // When an internal error is expected the body is not looked at, as the assignment in the
    // lambda may not have taken place.
    if (GetParam().internal_error) {
        EXPECT_EQ(error, GetParam().internal_error);
        return;
    }
    EXPECT_EQ(error, "");
    EXPECT_FALSE(ok);
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->is_initialized());
}

// Nine files must be refused with a plain false and two with an internal error, whose text is
// compared in full. A new row takes null unless the reader reports an internal error.
const BAD_CASE k_bad_cases[] = {
    {"self_insert.dxf", nullptr}, {"cycle.dxf", nullptr},          {"line_without_y.dxf", nullptr},
    {"long_line.dxf", nullptr},   {"cut.dxf", nullptr},            {"no_blocks.dxf", nullptr},
    {"one_vertex.dxf", nullptr},  {"unknown_block.dxf", nullptr},  {"missing.dxf", nullptr},
    {"two_roots.dxf", "Double root found."},
    {"attrib_first.dxf", "bl_inst != NULL"},
};
INSTANTIATE_TEST_SUITE_P(Rows, AceBadFile, ::testing::ValuesIn(k_bad_cases), vxtest::CASE_INDEX_NAME());

TEST(AceBadFile, CycleGuardsTheWalksOfTheDefinitionsLeftBehind) {
    BODY body;
    // The steps of an initialisation are done by hand here, because a cycle makes the normal one
    // fail and the walks below need the definitions that the failed conversion leaves behind.
    body.reset_definitions();
    DEV_ACE_ACAD_FILE file;
    ASSERT_TRUE(file.read(ace_dir() + "bad/cycle.dxf"));
    DEV_ACE_TEMPLATE_ENUM root = DEV_ACE_TEMPLATE_INVALID;
    EXPECT_FALSE(body.convert_to_interface_types(&file, &root));
    // get_block_definition asks for an initialised body, so the flag has to be set by hand after
    // the conversion has failed.
    body.set_initialized(true);
    const DEV_ACE_TEMPLATE_ENUM a = block("HSSI_QUAD_001");
    DEV_ACE_BLOCK_INSTANCE* tree = body.generate_instance_hierarchy(a, 0, 0, 0, nullptr, nullptr);
    std::vector<DEV_ACE_BLOCK_INSTANCE*> all;
    tree->convert_tree_to_queue(&all, DEV_ACE_BLOCK_INSTANCE::PRE_ORDER);
    EXPECT_EQ(all.size(), 3u);  // A, B, and A again as a leaf
    // The list holds pointers into the tree, so its size is checked before the tree is deleted.
    // The tree was built directly and the test deletes it itself.
    body.delete_instance_hierarchy(tree);
    body.set_blockdef_bound_rect(body.get_block_definition(a));
    EXPECT_TRUE(body.get_block_definition(a)->m_bound_rect.is_initialized());
}

TEST(AceBadFile, BlockWithoutNameIsDroppedAndCutFileReportedOnTheDebugChannel) {
    bool ok = false;
    auto body = read_drawings({request("no_name.dxf")}, &ok, ace_dir() + "bad/");
    ASSERT_TRUE(ok);
    EXPECT_EQ(body->get_files()[0]->m_blocks.size(), 1u);
    EXPECT_NE(body->get_block_definition(block("HSSI_QUAD_001")), nullptr);

    std::string debug;
    // The sink holds a reference to the local string, so it has to be taken out again before the
    // test ends.
    msg_set_debug_sink([&](const char*, int, const std::string& line) { debug += line + "\n"; });
    body = read_drawings({request("cut.dxf")}, &ok, ace_dir() + "bad/");
    msg_set_debug_sink(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_NE(debug.find("Error: drawing file " + ace_dir() + "bad/cut.dxf ends"), std::string::npos) << debug;
}

TEST(AceBadFile, UndefinedChildIsEmpty) {
    bool ok = false;
    auto body = read_drawings({request("undefined_child.dxf")}, &ok, ace_dir() + "bad/");
    ASSERT_TRUE(ok);
    const DEV_ACE_TEMPLATE_ENUM root = block("HSSI_QUAD_001");
    expect_rect(body->get_block_definition(root)->m_bound_rect, 0, 0, 4, 4);
    DEV_ACE_BLOCK_INSTANCE_ROOT_AND_FLAT* tree = body->get_block_hierarchy_for_template_at_detail(root, 0);
    // The undefined child still has a node in the tree, one without children. locate finds it too,
    // as the instance exists, but a step below it gives null because there is no definition to
    // search.
    ASSERT_EQ(tree->m_flat.size(), 2u);
    EXPECT_TRUE(tree->m_flat[1]->m_children.empty());
    DEV_ACE_ACAD_BLOCK_INSTANCE_LOCATOR locator;
    locator.m_path = {{block("HSSI_PLL_002"), 3}};
    EXPECT_NE(body->locate(locator, root, nullptr), nullptr);
    locator.m_path.push_back({block("HSSI_PLL_003"), 0});
    EXPECT_EQ(body->locate(locator, root, nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Value classes and conversions

TEST(AceValues, RectanglesAndPoints) {
    DEV_ACE_INT_RECT r(0, 0, 10, 10);
    EXPECT_EQ(r.get_width(), 10);
    EXPECT_EQ(r.get_height(), 10);
    EXPECT_TRUE(r.get_mid_point().is_same_as(DEV_ACE_INT_POINT(5, 5)));
    // The edges do not belong to the rectangle: x = 0 and x = 10 are both outside.
    EXPECT_TRUE(r.contains_point(DEV_ACE_INT_POINT(5, 5)));
    EXPECT_FALSE(r.contains_point(DEV_ACE_INT_POINT(0, 5)));
    EXPECT_FALSE(r.contains_point(DEV_ACE_INT_POINT(10, 5)));
    // -3 / 2 goes toward zero and gives -1; rounding down would give -2.
    EXPECT_TRUE(DEV_ACE_INT_RECT(-3, -3, 0, 0).get_mid_point().is_same_as(DEV_ACE_INT_POINT(-1, -1)));
    EXPECT_FALSE(DEV_ACE_INT_RECT().is_initialized());
    // The union takes the lesser left and top and the greater right and bottom: min(0, -5) = -5,
    // min(0, 2) = 0, max(10, 3) = 10, max(10, 20) = 20.
    r.union_with(DEV_ACE_INT_RECT(-5, 2, 3, 20));
    expect_rect(r, -5, 0, 10, 20);
    r.offset(DEV_ACE_INT_POINT(1, 2));
    expect_rect(r, -4, 2, 11, 22);
}

// Coordinates a whole int range apart give clamped sizes, not an overflow.
TEST(AceValues, RectangleSizesAtExtremeCoordinates) {
    const DEV_ACE_INT_RECT wide(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(wide.get_width(), INT_MAX);
    EXPECT_EQ(wide.get_height(), INT_MAX);
    const DEV_ACE_INT_RECT inverted(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    EXPECT_EQ(inverted.get_width(), INT_MIN);
    EXPECT_EQ(inverted.get_height(), INT_MIN);
    // Just at the limit: -1 - INT_MIN is exactly INT_MAX and needs no clamping, while 0 - INT_MIN
    // is one more and is held at INT_MAX.
    const DEV_ACE_INT_RECT edge(INT_MIN, INT_MIN, -1, 0);
    EXPECT_EQ(edge.get_width(), INT_MAX);
    EXPECT_EQ(edge.get_height(), INT_MAX);
    // INT_MIN + INT_MAX is -1, and half of it toward zero is 0.
    EXPECT_TRUE(wide.get_mid_point().is_same_as(DEV_ACE_INT_POINT(0, 0)));
    EXPECT_TRUE(wide.contains_point(DEV_ACE_INT_POINT(0, 0)));
    EXPECT_FALSE(wide.contains_point(DEV_ACE_INT_POINT(INT_MIN, 0)));
}

TEST(AceValues, PolygonTypes) {
    struct ROW {
        std::vector<DEV_ACE_INT_POINT> points;
        DEV_ACE_SHAPE_ENUM expected;
    };
    // A rectangle is recognised in either direction of turning, and with or without its first
    // corner repeated at the end. The diamond has slanted sides and the last row a fifth corner
    // that differs from the first, so both remain closed polygons.
    const ROW rows[] = {
        {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}, DEV_ACE_SHAPE_RECT},
        {{{0, 0}, {0, 5}, {10, 5}, {10, 0}, {0, 0}}, DEV_ACE_SHAPE_RECT},
        {{{0, 0}, {5, 5}, {10, 0}, {5, -5}}, DEV_ACE_SHAPE_CLOSED_POLYGON},
        {{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {1, 1}}, DEV_ACE_SHAPE_CLOSED_POLYGON},
    };
    for (const ROW& row : rows) {
        DEV_ACE_ACAD_DRAWING_PRIMITIVE p;
        p.m_shape = DEV_ACE_SHAPE_CLOSED_POLYGON;
        p.m_points = row.points;
        BODY::set_polygon_type(&p);
        EXPECT_EQ(p.m_shape, row.expected);
    }
    DEV_ACE_ACAD_DRAWING_PRIMITIVE one;
    one.m_points = {{1, 1}};
    EXPECT_EQ(internal_error_of([&] { BODY::set_polygon_type(&one); }), "Polygon should have more then one vertex");
    DEV_ACE_ACAD_DRAWING_PRIMITIVE composite;
    composite.m_shape = DEV_ACE_SHAPE_COMPOSITE;
    composite.m_points = {{1, 1}};
    EXPECT_EQ(internal_error_of([&] { BODY::set_primitive_bounding_box(&composite); }),
              "Don't know how to handle primitive type");
}

// Every form a value line may take is read as atof reads it: blanks before
// it, signs, exponents, hexadecimal numbers, trailing text, no number at all,
// values beyond float and double.
TEST(AceValues, CoordinatesAreReadAsAtofReadsThem) {
    const char* const forms[] = {"2.5",    " 2.5",   "\t-3.25", "+4.5", "0x10",  "0x1p4", "1e3",
                                 "1.5e-2", "7",      "-0",      ".5",   "5.",    "12abc", "abc",
                                 "",       "1e400",  "-1e400",  "1e-400", "3e38", "inf",  "-INFINITY"};
    // A drawing is read in pairs of lines, a group code and then its value. Here 10 and 20 carry x
    // and y, so each form is tried once as x and once as y of a point.
    std::string text = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nNUMBERS\n 10\n0.0\n 20\n0.0\n";
    for (const char* form : forms) text += std::string("  0\nPOINT\n 10\n") + form + "\n 20\n" + form + "\n";
    text += "  0\nENDBLK\n  0\nENDSEC\n  0\nEOF\n";
    const std::string dir = vxtest::make_temp_dir("ace_numbers");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/numbers.dxf";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    DEV_ACE_ACAD_FILE file;
    ASSERT_TRUE(file.read(path));
    ASSERT_EQ(file.m_blocks.count("NUMBERS"), 1u);
    const DEV_ACE_ACAD_BLOCK& numbers = *file.m_blocks.at("NUMBERS");
    // A point is expected for each form, even for "abc" and the empty value. The loop also needs
    // this match, because it uses one index for both lists.
    ASSERT_EQ(numbers.m_entities.size(), sizeof forms / sizeof forms[0]);
    for (std::size_t i = 0; i < numbers.m_entities.size(); ++i) {
        SCOPED_TRACE(std::string("value \"") + forms[i] + "\"");
        // atof itself gives the wanted number, which is then narrowed to float. The comparison is
        // exact, but 0 and -0 count as equal, so the sign of a zero is not checked.
        const float want = static_cast<float>(std::atof(forms[i]));
        ASSERT_EQ(numbers.m_entities[i].m_points.size(), 1u);
        EXPECT_EQ(numbers.m_entities[i].m_points[0].x, want);
        EXPECT_EQ(numbers.m_entities[i].m_points[0].y, -want);
    }
}

TEST(AceValues, IntegerAttributes) {
    struct ROW {
        const char* tag;
        const char* value;
        int attribute;
        int expected;
    };
    // index and bundle are read as hexadecimal ("1F" is 31, "a" is 10), font and rotate as decimal
    // ("12" stays 12). A side is a word in upper case, so "left" gives -1, as does the colour
    // "zz".
    const ROW rows[] = {
        {"index", "1F", 0, 31}, {"font", "12", 4, 12},   {"side", "LEFT", 2, 2},  {"side", "left", 2, -1},
        {"fillclr", "zz", 1, -1}, {"bundle", "a", 3, 10}, {"rotate", "-90", 5, -90},
    };
    for (const ROW& row : rows) {
        SCOPED_TRACE(row.tag);
        DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE instance;
        instance.m_attributes[row.tag] = row.value;
        // The integers are worked out from the text attributes, so the attribute must be in place
        // before this call.
        instance.init_int_attribs();
        EXPECT_EQ(instance.m_int_attribs[row.attribute], row.expected);
    }
}

TEST(AceFacade, NullBodyAndUninitialisedModel) {
    EXPECT_EQ(internal_error_of([] { DEV_ACE_INFO info(nullptr); }), "this->m_body != 0");
    DEV_ACE_INFO info(new BODY());
    // The error text is not the one the body gives in the table test, so the facade makes a check
    // of its own first. The enum and shape names below need no initialised model.
    EXPECT_EQ(internal_error_of([&] { info.get_block_definition(block("HSSI_QUAD_001")); }), "is_initialized ()");
    EXPECT_EQ(info.get_enum_debug_string(block("HSSI_QUAD_001")), "HSSI_QUAD_001");
    EXPECT_EQ(info.get_shape_debug_string(DEV_ACE_SHAPE_CIRCLE), "DEV_ACE_SHAPE_CIRCLE");
}

}  // namespace

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"

namespace {

// initialize over a device: the family folder of its basic data, the
// drawing keys of its elements, the second pass after the first.
TEST(AceDevice, InitializeReadsTheDrawingsTheElementsName) {
    devtest::SCRATCH_DIR scratch("ace_device");
    auto* catalogue = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    const DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(1);
    catalogue->get_desc_of(family);
    gen_set_device_db_fullpath(scratch.path().c_str());
    std::string folder;
    // The family folder is asked for after the database path has been set, and the drawings are
    // copied there because that is where initialize is expected to look for them.
    catalogue->get_ddb_fullpath_of(family, &folder);
    devtest::put_file(folder, "strip.dxf", vxtest::read_file(ace_dir() + "strip.dxf"));
    devtest::put_file(folder, "pass2.dxf", vxtest::read_file(ace_dir() + "pass2.dxf"));

    DEV_BASIC_INFO_BODY* basic_body = new DEV_BASIC_INFO_BODY();
    basic_body->read_hdr_file(FIO_PATH(ace_dir() + "family/drawings.hdr"));
    DEV_DEVICE_BODY* device_body = new DEV_DEVICE_BODY();
    device_body->set_basic_info(new DEV_BASIC_INFO(basic_body));
    DEV_DEVICE device(device_body);

    BODY* body = new BODY();
    device_body->set_ace_info(new DEV_ACE_INFO(body));
    // The drawings to read are found through the device, so the body must have it before
    // initialize is called.
    body->set_device(&device);
    ASSERT_TRUE(device.get_ace_info()->initialize());
    EXPECT_EQ(body->get_files().size(), 2u);
    EXPECT_EQ(body->get_element_roots().at(element("HSSI_STRIP")), block("HSSI_QUAD_001"));
    EXPECT_EQ(body->get_element_roots().at(element("IO")), block("HSSI_QUAD_002"));
    EXPECT_EQ(body->get_element_roots().count(element("IO_PAD")), 0u);
    const auto* second = device.get_ace_info()->get_block_definition(block("HSSI_QUAD_002"));
    ASSERT_NE(second, nullptr);
    // The same rectangle as in the pass test, which again needs strip.dxf converted first. Here
    // the order comes from the header data, not from a list of requests.
    expect_rect(second->m_bound_rect, 1000, -23, 1012, 0);
}

}  // namespace

#include "dev_basic_info_body.h"
#include "dev_path.h"

namespace {

// The sample database: devices whose elements name the family's channel
// drawing initialise their drawing model from it.
TEST(AceSample, DevicesWithTransceiverElementsInitialiseTheirDrawings) {
    int drawn = 0;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES && drawn < 3; ++d) {
        FIO_PATH hdr;
        // Devices without a header file, or with one that is not a PDB file, are passed over and
        // do not count toward the three.
        if (!DEV_PATH::get_existing_device_file_path(static_cast<DEV_DEVICE_ENUM>(d), "hdr", &hdr, nullptr)) continue;
        DEV_BASIC_INFO_BODY* basic = DEV_PATH::is_pdb_file(hdr) ? DEV_BASIC_INFO_BODY::load_hdr_from_pdb(hdr) : nullptr;
        if (!basic) continue;
        DEV_DEVICE_BODY* device_body = new DEV_DEVICE_BODY();
        DEV_DEVICE device(device_body);
        device_body->set_basic_info(new DEV_BASIC_INFO(basic));
        // A device counts when at least one of its elements has a valid string number 7.
        bool named = false;
        for (DEV_ELEMENT_ENUM e : device.get_basic_info()->get_element_enums())
            named = named || device.get_basic_info()->get_element_by_enum(e)->is_valid_string_enum(
                                 static_cast<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(7));
        if (!named) continue;
        SCOPED_TRACE(d);
        BODY* body = new BODY();
        device_body->set_ace_info(new DEV_ACE_INFO(body));
        body->set_device(&device);
        ASSERT_TRUE(body->initialize());
        ASSERT_EQ(body->get_files().size(), 1u);
        const DEV_ACE_TEMPLATE_ENUM root = body->get_element_roots().begin()->second;
        ASSERT_NE(root, DEV_ACE_TEMPLATE_INVALID);
        EXPECT_EQ(body->get_block_hierarchy_for_template_at_detail(root, 0)->m_flat.size(), 9u);
        ++drawn;
    }
    // A database with fewer than three such devices fails the test, so an empty one cannot pass
    // without a check.
    EXPECT_EQ(drawn, 3);
}

}  // namespace

namespace {

// One block of one entity, converted: the shape, layer mask and points the
// entity gives, or that it leaves no primitive.
struct ENTITY_CASE {
    const char* what;
    std::vector<std::pair<int, const char*>> groups;
    DEV_ACE_SHAPE_ENUM shape;  // DEV_ACE_SHAPE_INVALID: no primitive
    int layer;
    std::vector<DEV_ACE_INT_POINT> points;
    std::size_t children;
};
void PrintTo(const ENTITY_CASE& c, std::ostream* os) { *os << c.what; }

std::string dxf_of(const std::vector<std::pair<int, const char*>>& groups, const char* origin_x,
                   const char* origin_y) {
    std::string text;
    auto g = [&](int code, const std::string& value) { text += std::to_string(code) + "\n" + value + "\n"; };
    g(0, "SECTION");
    g(2, "BLOCKS");
    g(0, "BLOCK");
    g(2, dstr_get_debug_string(block("HSSI_QUAD_001")));
    g(10, origin_x);
    g(20, origin_y);
    for (const auto& group : groups) g(group.first, group.second);
    g(0, "ENDBLK");
    g(0, "ENDSEC");
    return text;
}

class AceEntity : public ::testing::TestWithParam<ENTITY_CASE> {};

TEST_P(AceEntity, ConvertsAsItsKindSays) {
    devtest::SCRATCH_DIR scratch("ace_entity");
    const ENTITY_CASE& c = GetParam();
    // With this origin the first row's (3.4, 25.5) gives x = 3 - 0 = 3 and y = -25 + 20 = -5. The
    // x tells the order of the steps apart: subtracting first would give 2.9 and so 2.
    devtest::put_file(scratch.path(), "one.dxf", dxf_of(c.groups, "0.5", "20.2"));
    bool ok = false;
    auto body = read_drawings({request("one.dxf")}, &ok, scratch.path() + "/");
    ASSERT_TRUE(ok);
    const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* def = body->get_block_definition(block("HSSI_QUAD_001"));
    ASSERT_NE(def, nullptr);
    // Checked before the early return, because an insert on the comment layer leaves no primitive
    // but must still place one child.
    EXPECT_EQ(def->m_children.size(), c.children);
    if (c.shape == DEV_ACE_SHAPE_INVALID) {
        EXPECT_TRUE(def->m_primitives.empty());
        return;
    }
    ASSERT_EQ(def->m_primitives.size(), 1u);
    const DEV_ACE_ACAD_DRAWING_PRIMITIVE* p = def->m_primitives[0];
    EXPECT_EQ(p->m_shape, c.shape);
    EXPECT_EQ(p->m_layer, c.layer);
    ASSERT_EQ(p->m_points.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i)
        EXPECT_TRUE(p->m_points[i].is_same_as(c.points[i])) << i << ": " << p->m_points[i].x << "," << p->m_points[i].y;
}

// The block's origin is (0.5, 20.2): x truncates to 0, y to -20 (negated).
const ENTITY_CASE k_entity_cases[] = {
    {"truncation before the origin is subtracted", {{0, "POINT"}, {8, "SIMPLE"}, {10, "3.4"}, {20, "25.5"}},
     DEV_ACE_SHAPE_POINT, 1, {{3, -5}}, 0},
    {"a point on lower-case ports is a point of mask -1", {{0, "POINT"}, {8, "ports"}, {10, "1"}, {20, "0"}},
     DEV_ACE_SHAPE_POINT, -1, {{1, 20}}, 0},
    {"a point on block ports is a port text", {{0, "POINT"}, {8, "BLOCK_PORTS"}, {10, "1"}, {20, "0"}},
     DEV_ACE_SHAPE_PORT_TEXT, 8, {{1, 20}}, 0},
    {"a polyline of flag 129 is open",
     {{0, "POLYLINE"}, {8, "SIMPLE"}, {10, "0"}, {20, "0"}, {70, "129"}, {0, "VERTEX"}, {10, "1"}, {20, "0"},
      {0, "VERTEX"}, {10, "2"}, {20, "0"}, {0, "SEQEND"}},
     DEV_ACE_SHAPE_POLYGON, 1, {{1, 20}, {2, 20}}, 0},
    {"a light polyline of flag 0 is closed",
     {{0, "LWPOLYLINE"}, {8, "SIMPLE"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}, {10, "10"}, {20, "0"}},
     DEV_ACE_SHAPE_CLOSED_POLYGON, 1, {{0, 20}, {5, 15}, {10, 20}}, 0},
    {"a comment text is dropped", {{0, "TEXT"}, {8, "COMMENT"}, {10, "1"}, {20, "1"}, {1, "x"}},
     DEV_ACE_SHAPE_INVALID, 0, {}, 0},
    {"an insert on the comment layer still places its block",
     {{0, "INSERT"}, {8, "COMMENT"}, {2, "hssi_pll_001"}, {10, "1"}, {20, "1"}}, DEV_ACE_SHAPE_INVALID, 0, {}, 1},
    {"an insert of no template places nothing", {{0, "INSERT"}, {8, "0"}, {2, "NO_TEMPLATE"}, {10, "1"}, {20, "1"}},
     DEV_ACE_SHAPE_INVALID, 0, {}, 0},
    {"an attribute definition is dropped", {{0, "ATTDEF"}, {8, "0"}, {2, "TAG"}, {1, "v"}}, DEV_ACE_SHAPE_INVALID, 0,
     {}, 0},
};
INSTANTIATE_TEST_SUITE_P(Rows, AceEntity, ::testing::ValuesIn(k_entity_cases), vxtest::CASE_INDEX_NAME());

}  // namespace
