// Routed marks of a block by port names, along a listed path and along the
// shortest path a fan-out takes; names and edges the graph lacks mark nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "blockgraphs.h"

namespace {
const char kGraph[] =
    "vornexa-block-graph 1\n"
    "port a\nport b\nport c\nport d\nport e\n"
    "edge a b\nedge b c\nedge c d\nedge a d\nedge d e\n";

struct BLOCK {
    std::unique_ptr<CDB_IBR_GRAPH> graph;
    std::unique_ptr<CDB_IBR_BLOCK> block;
    BLOCK() {
        std::string error;
        graph = CDB_IBR_GRAPH::parse("routes.graph", kGraph, sizeof kGraph - 1, &error);
        EXPECT_TRUE(graph) << error;
        block.reset(new CDB_IBR_BLOCK(CDB_IBR_SYMBOL("t"), GEN_COORD(), graph.get()));
    }
};
}  // namespace

TEST(BlockGraphRoutes, MarksByNameAndRefusesWhatIsMissing) {
    BLOCK t;
    CDB_IBR_BLOCK& b = *t.block;
    EXPECT_FALSE(b.is_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("b")));
    EXPECT_TRUE(b.set_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("b"), true));
    EXPECT_TRUE(b.is_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("b")));
    EXPECT_TRUE(b.is_routed(b.get_port_id(CDB_IBR_SYMBOL("a")), b.get_port_id(CDB_IBR_SYMBOL("b"))));
    EXPECT_FALSE(b.set_routed(CDB_IBR_SYMBOL("b"), CDB_IBR_SYMBOL("a"), true));  // no such edge
    EXPECT_FALSE(b.set_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("zz"), true));  // no such port
    EXPECT_FALSE(b.is_routed(CDB_IBR_SYMBOL("b"), CDB_IBR_SYMBOL("a")));
    EXPECT_FALSE(b.is_routed(CDB_IBR_SYMBOL("zz"), CDB_IBR_SYMBOL("b")));
    EXPECT_TRUE(b.set_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("b"), false));
    EXPECT_FALSE(b.is_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("b")));

    CDB_IBR_SYMBOL_LIST path;
    path << CDB_IBR_SYMBOL("a") << CDB_IBR_SYMBOL("b") << CDB_IBR_SYMBOL("c") << CDB_IBR_SYMBOL("e");
    EXPECT_FALSE(b.set_routed(path, true));  // c -> e is missing: nothing is marked
    EXPECT_FALSE(b.is_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("b")));
    path.reset() << CDB_IBR_SYMBOL("a") << CDB_IBR_SYMBOL("b") << CDB_IBR_SYMBOL("c");
    EXPECT_TRUE(b.set_routed(path, true));
    EXPECT_TRUE(b.is_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("b")));
    EXPECT_TRUE(b.is_routed(CDB_IBR_SYMBOL("b"), CDB_IBR_SYMBOL("c")));
    b.reset_all_routed();
    EXPECT_TRUE(b.set_routed(CDB_IBR_SYMBOL_LIST() << CDB_IBR_SYMBOL("a"), true));  // one name: no edge to mark
}

TEST(BlockGraphRoutes, FanoutTakesTheShortestPath) {
    BLOCK t;
    CDB_IBR_BLOCK& b = *t.block;
    EXPECT_TRUE(b.route_fanout(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("e")));
    EXPECT_TRUE(b.is_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("d")));
    EXPECT_TRUE(b.is_routed(CDB_IBR_SYMBOL("d"), CDB_IBR_SYMBOL("e")));
    EXPECT_FALSE(b.is_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("b")));
    EXPECT_FALSE(b.route_fanout(CDB_IBR_SYMBOL("e"), CDB_IBR_SYMBOL("a")));
    EXPECT_FALSE(b.route_fanout(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("a")));
    EXPECT_FALSE(b.route_fanout(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("zz")));
    CDB_IBR_BLOCK empty(CDB_IBR_SYMBOL("none"), GEN_COORD(), nullptr);
    EXPECT_FALSE(empty.route_fanout(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("b")));
    EXPECT_FALSE(empty.is_routed(CDB_IBR_SYMBOL("a"), CDB_IBR_SYMBOL("b")));
}

// Each edge has a mark of its own: a graph of 90 ports whose edges are given
// in no port order and span more than one word of marks (port k drives k + 1,
// and every fifth port also drives the port 7 past it, given last).
TEST(BlockGraphRoutes, EveryEdgeHasAMarkOfItsOwn) {
    std::string text = "vornexa-block-graph 1\n";
    std::vector<std::pair<unsigned, unsigned>> edges;
    for (unsigned k = 0; k < 90; ++k) text += "port p" + std::to_string(k) + "\n";
    for (unsigned k = 89; k-- > 0;) edges.emplace_back(k, k + 1);
    for (unsigned k = 0; k + 7 < 90; k += 5) edges.emplace_back(k, k + 7);
    for (const auto& e : edges) text += "edge p" + std::to_string(e.first) + " p" + std::to_string(e.second) + "\n";
    std::string error;
    std::unique_ptr<CDB_IBR_GRAPH> graph = CDB_IBR_GRAPH::parse("many.graph", text.data(), text.size(), &error);
    ASSERT_TRUE(graph) << error;
    ASSERT_EQ(graph->get_num_edges(), edges.size());
    CDB_IBR_BLOCK b(CDB_IBR_SYMBOL("t"), GEN_COORD(), graph.get());
    auto id = [&](unsigned k) { return b.get_port_id(CDB_IBR_SYMBOL("p" + std::to_string(k))); };
    for (std::size_t marked = 0; marked < edges.size(); ++marked) {
        ASSERT_TRUE(b.set_routed(id(edges[marked].first), id(edges[marked].second)));
        for (std::size_t e = 0; e < edges.size(); ++e)
            ASSERT_EQ(b.is_routed(id(edges[e].first), id(edges[e].second)), e == marked)
                << "edge " << e << " with edge " << marked << " marked";
        ASSERT_TRUE(b.set_routed(CDB_IBR_SYMBOL("p" + std::to_string(edges[marked].first)),
                                 CDB_IBR_SYMBOL("p" + std::to_string(edges[marked].second)), false));
    }
    EXPECT_FALSE(b.is_routed(id(1), id(0)));
    EXPECT_FALSE(b.is_routed(id(0), 90));
    EXPECT_FALSE(b.set_routed(90, id(0)));
}
