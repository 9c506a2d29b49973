// The intra-block routing graphs: the text form and its refusals, the ports,
// edges and their block-configuration ports, bindings, routed marks, the dot
// file, and the manager's blocks by location, type and layer.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "blockgraphs.h"
#include "vx_test_support.h"

namespace {

// Ports get ids in the order they are listed: datab is 0, lut_in 1 and lut_out 2, and the # line
// takes no id. The text mixes the accepted forms on purpose: a bcm= with and without a path, a
// port with no bcm=, and one line ending in \r\n.
const char* const GRAPH =
    "vornexa-block-graph 1\n"
    "# a logic cell's inputs reach its LUT\n"
    "port datab top_level bcm=.:datab\n"
    "port lut_in bcm=le0/lut:b\r\n"
    "port lut_out timing_top\n"
    "edge datab lut_in\n"
    "edge lut_in lut_out\n";

// The name t.graph is the prefix of each expected error message. The length goes along with the
// pointer, so a NUL inside the text reaches the parser instead of ending the text there.
std::unique_ptr<CDB_IBR_GRAPH> parse(const std::string& text, std::string* error = nullptr) {
    return CDB_IBR_GRAPH::parse("t.graph", text.data(), text.size(), error);
}

TEST(BlockGraphs, PortsEdgesAndBlockPorts) {
    std::string error;
    std::unique_ptr<CDB_IBR_GRAPH> g = parse(GRAPH, &error);
    ASSERT_TRUE(g) << error;
    ASSERT_EQ(3u, g->get_num_ports());
    const unsigned datab = g->get_port_id(CDB_IBR_SYMBOL("datab"));
    const unsigned lut_in = g->get_port_id(CDB_IBR_SYMBOL("lut_in"));
    const unsigned lut_out = g->get_port_id(CDB_IBR_SYMBOL("lut_out"));
    EXPECT_EQ(CDB_IBR_GRAPH::NO_PORT, g->get_port_id(CDB_IBR_SYMBOL("nosuch")));
    // With three ports the valid ids are 0 to 2, so 3 is the first id past the end and gives null.
    EXPECT_EQ(nullptr, g->get_port(3));
    EXPECT_TRUE(g->get_port(lut_out)->is_using_top_level_port_as_timing_port());
    EXPECT_FALSE(g->get_port(datab)->is_using_top_level_port_as_timing_port());
    // The bcm= value splits at the colon, and a path of "." is stored as the empty string: .:datab
    // becomes path "" and port datab.
    const CDB_IBR_BCM_PORT& top = g->ibr_node_to_bcm_port(CDB_IBR_SYMBOL("datab"));
    EXPECT_EQ("", top.m_path);
    EXPECT_EQ(VSYM("datab"), top.m_port);
    EXPECT_TRUE(top.m_top_level);
    // le0/lut:b gives path le0/lut and port b. This is also the \r\n line, so a carriage return
    // left on the word would make the port name differ from b and fail here.
    const CDB_IBR_BCM_PORT& inner = g->ibr_node_to_bcm_port(CDB_IBR_SYMBOL("lut_in"));
    EXPECT_EQ("le0/lut", inner.m_path);
    EXPECT_EQ(VSYM("b"), inner.m_port);
    EXPECT_FALSE(inner.m_top_level);
    // A port without bcm= and a name the graph lacks both answer with port UNDEFINED. The result
    // is a reference, so there is no null to test for, and a caller cannot tell the two cases
    // apart by it.
    EXPECT_EQ(VSYM("UNDEFINED"), g->ibr_node_to_bcm_port(CDB_IBR_SYMBOL("lut_out")).m_port);
    EXPECT_EQ(VSYM("UNDEFINED"), g->ibr_node_to_bcm_port(CDB_IBR_SYMBOL("nosuch")).m_port);
    std::vector<unsigned> fanin, fanout;
    for (auto it = g->begin_fanin(lut_in); it != g->end_fanin(lut_in); ++it) fanin.push_back(*it);
    for (auto it = g->begin_fanout(lut_in); it != g->end_fanout(lut_in); ++it) fanout.push_back(*it);
    EXPECT_EQ(std::vector<unsigned>{datab}, fanin);
    EXPECT_EQ(std::vector<unsigned>{lut_out}, fanout);
    // An id out of range gives an empty range, with begin equal to end, so a loop over the edges
    // of an unknown port runs zero times.
    EXPECT_EQ(g->begin_fanout(99), g->end_fanout(99));
}

// The name becomes the suffix of the test's name, so it must be unique and hold just letters,
// digits or underscores, as GoogleTest requires. The text is a C string and ends at its first NUL,
// which is why the NUL case has a test of its own.
struct BAD_GRAPH {
    const char* name;
    const char* text;
    const char* error;
};

class BlockGraphRefusals : public testing::TestWithParam<BAD_GRAPH> {};

TEST_P(BlockGraphRefusals, NameTheLineAndTheCause) {
    std::string error;
    EXPECT_FALSE(parse(GetParam().text, &error));
    EXPECT_EQ(GetParam().error, error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockGraphRefusals,
    testing::Values(
        BAD_GRAPH{"Empty", "", "t.graph:0: empty (first line \"vornexa-block-graph 1\")"},
        BAD_GRAPH{"NoHeader", "port a\n", "t.graph:1: not a block graph (first line \"vornexa-block-graph 1\")"},
        BAD_GRAPH{"OtherVersion", "vornexa-block-graph 2\n",
                  "t.graph:1: not a block graph (first line \"vornexa-block-graph 1\")"},
        BAD_GRAPH{"PortTwice", "vornexa-block-graph 1\nport a\nport a\n", "t.graph:3: port a is defined twice"},
        BAD_GRAPH{"PortWithoutName", "vornexa-block-graph 1\nport\n", "t.graph:2: a port needs a name"},
        BAD_GRAPH{"UnknownWord", "vornexa-block-graph 1\nport a fast\n", "t.graph:2: unknown port word fast"},
        BAD_GRAPH{"BadBcm", "vornexa-block-graph 1\nport a bcm=x\n", "t.graph:2: bcm= takes <path>:<port>"},
        BAD_GRAPH{"EdgeToNothing", "vornexa-block-graph 1\nport a\nedge a b\n", "t.graph:3: unknown port b"},
        BAD_GRAPH{"EdgeTwice", "vornexa-block-graph 1\nport a\nport b\nedge a b\nedge a b\n",
                  "t.graph:5: edge a b is given twice"},
        BAD_GRAPH{"ShortEdge", "vornexa-block-graph 1\nport a\nedge a\n", "t.graph:3: an edge takes two port names"},
        BAD_GRAPH{"UnknownLine", "vornexa-block-graph 1\nnode a\n", "t.graph:2: unknown line node"}),
    [](const testing::TestParamInfo<BAD_GRAPH>& info) { return std::string(info.param.name); });

TEST(BlockGraphs, NulByteIsRefused) {
    // The explicit length keeps the NUL in the string. The header line takes 22 bytes and "port
    // a", the NUL and "b" take 8, which makes 30. The closing newline is left out, so the refusal
    // also holds for a last line that is not ended.
    const std::string text("vornexa-block-graph 1\nport a\0b\n", 30);
    std::string error;
    EXPECT_FALSE(parse(text, &error));
    EXPECT_EQ("t.graph:2: a NUL byte", error);
}

TEST(BlockGraphs, BlocksBindPortsAndMarkRoutedEdges) {
    std::unique_ptr<CDB_IBR_GRAPH> g = parse(GRAPH);
    ASSERT_TRUE(g);
    // The block gets a plain pointer while g keeps ownership. g is declared first and so is
    // destroyed after the block.
    CDB_IBR_BLOCK block(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 2, 0, 0), g.get());
    const unsigned datab = block.get_port_id(CDB_IBR_SYMBOL("datab"));
    const unsigned lut_in = block.get_port_id(CDB_IBR_SYMBOL("lut_in"));
    EXPECT_EQ(CDB_IBR_SYMBOL("lut_in"), block.get_port_name(lut_in));
    EXPECT_TRUE(block.get_port_name(42).is_null());
    // One logical port is bound to two graph ports below, so the lookup returns a list, which is
    // empty until the first binding.
    const CDB_IBR_LOGICAL_PORT port{7, VSYM("DATAB"), 0};
    EXPECT_TRUE(block.get_graph_ports_from_logical_port(port).empty());
    EXPECT_TRUE(block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("datab"), port));
    EXPECT_TRUE(block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("lut_in"), port));
    EXPECT_FALSE(block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("nosuch"), port));
    EXPECT_EQ((std::vector<unsigned>{datab, lut_in}), block.get_graph_ports_from_logical_port(port));
    // A later run's commit into the same block binds again: each binding stays one.
    EXPECT_TRUE(block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("datab"), port));
    EXPECT_TRUE(block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("lut_in"), port));
    EXPECT_EQ((std::vector<unsigned>{datab, lut_in}), block.get_graph_ports_from_logical_port(port));
    // Edges have a direction: datab to lut_in exists, the reverse does not, so marking the reverse
    // is refused and leaves no mark.
    EXPECT_FALSE(block.set_routed(lut_in, datab)) << "no such edge";
    EXPECT_TRUE(block.set_routed(datab, lut_in));
    EXPECT_TRUE(block.is_routed(datab, lut_in));
    EXPECT_FALSE(block.is_routed(lut_in, datab));

    const std::string dir = vxtest::make_temp_dir("block_graphs");
    const std::string dot = dir + "/la_lab.dot";
    // The file is written while datab to lut_in is still marked, because the mark shows up in it
    // as style=bold. Moving the reset above this line would break the comparison.
    ASSERT_TRUE(block.write_dot_file(dot.c_str()));
    std::ifstream in(dot);
    std::stringstream text;
    text << in.rdbuf();
    // Nodes are named p plus the port id and labelled with the port name, and they come before the
    // edges. The unmarked edge p1 to p2 carries no style.
    EXPECT_EQ("digraph \"la_lab\" {\n  p0 [label=\"datab\"];\n  p1 [label=\"lut_in\"];\n  p2 [label=\"lut_out\"];\n"
              "  p0 -> p1 [style=bold];\n  p1 -> p2;\n}\n",
              text.str());
    // A directory that does not exist makes the write return false; it is not created.
    EXPECT_FALSE(block.write_dot_file((dir + "/missing/x.dot").c_str()));
    block.reset_all_routed();
    EXPECT_FALSE(block.is_routed(datab, lut_in));
}

TEST(BlockGraphs, ManagerKeepsOneBlockPerPlaceTypeAndLayer) {
    CDB_IBR_MANAGER manager(nullptr);
    const CDB_IBR_SYMBOL lab("la_lab"), mlab("mm_m10k");
    const auto family = static_cast<DEV_FAMILY_ENUM>(41);
    // The first request for a place and type creates the block, and repeating the request returns
    // the same pointer.
    CDB_IBR_BLOCK* b0 = manager.get_block_at(GEN_COORD(1, 1, 0, 0), lab, family);
    ASSERT_NE(nullptr, b0);
    EXPECT_EQ(CDB_IBR_GRAPH::find(lab), b0->graph()) << "a type with a built-in graph gets it";
    EXPECT_EQ(b0, manager.get_block_at(GEN_COORD(1, 1, 0, 0), lab, family));
    CDB_IBR_BLOCK* m0 = manager.get_block_at(GEN_COORD(1, 1, 0, 0), mlab, family);
    EXPECT_NE(b0, m0);
    // The graph pointer is usable even for a type that has no graph, so callers can ask for its
    // ports without a null check.
    EXPECT_EQ(0u, m0->graph()->get_num_ports()) << "a type without graph has an empty one";
    // The fourth coordinate is the layer. These two calls add blocks on layers 1 and 2, at
    // different places, and their results are not needed.
    manager.get_block_at(GEN_COORD(1, 1, 0, 1), lab, family);
    manager.get_block_at(GEN_COORD(2, 1, 0, 2), lab, family);
    // A negative layer is refused with null and adds nothing, so the count is b0, m0 and the two
    // blocks just added: 4.
    EXPECT_EQ(nullptr, manager.get_block_at(GEN_COORD(1, 1, 0, -1), lab, family));
    EXPECT_EQ(4u, manager.get_num_blocks());
    // The cut is by layer alone, whatever the place: layers 1 and 2 go, while b0 and m0 on layer 0
    // stay and b0 keeps its address.
    manager.delete_blocks_for_layer_and_above(1);
    EXPECT_EQ(2u, manager.get_num_blocks());
    EXPECT_EQ(b0, manager.find_block_at(GEN_COORD(1, 1, 0, 0), lab));
    // find_block_at looks up without creating, unlike get_block_at, so it can show that the
    // deleted block is gone.
    EXPECT_EQ(nullptr, manager.find_block_at(GEN_COORD(1, 1, 0, 1), lab));
    manager.delete_blocks_for_layer_and_above(0);
    EXPECT_EQ(0u, manager.get_num_blocks());
}

}  // namespace
