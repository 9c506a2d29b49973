// Routed marks of a block by port names, along a listed path and along the
// shortest path a fan-out takes; names and edges the graph lacks mark nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
