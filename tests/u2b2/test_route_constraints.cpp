// The routing-netlist text: a netlist read over an atom netlist writes back
// the same text; bad input is refused with the file's line and builds nothing;
// the block routing forest goes to the entry that holds the netlist, and its
// elements may be named on the current device's routing graph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cellnetlist.h"
#include "chipentries.h"
#include "familyhelper.h"
#include "routinggraph.h"
#include "routeconstraints.h"
#include "routingnetlist.h"
#include "u2b2_test_support.h"

namespace {

const char* const TEXT =
    "vornexa-rcf 1\n"
    "node 7\ninput DATAB 0\noutput\n"
    "node 9 LE_COMB lut%20b\ninput DATAA 0\ninput DATAA 1\noutput\n"
    "node 11 LOCAL -\ninput DATAIN 0\n"
    "connect 0 0 1 1\nconnect 0 0 2 0\nconnect 1 0 1 0\n"
    "atom_iterm 4 DATAB 0 0 0\natom_oterm 4 DATAOUT 0 1 0\n";

// An entry whose atom 4 has a DATAB input and a DATAOUT output.
struct RCF_ENTRY {
    RCF_ENTRY() : entry(0) {
        u2test::NETLIST_BUILDER b;
        CDB_ATOM_NODE* a = b.atom(4, CDB_ATOM_CALDRIX_LCELL_COMB);
        in = u2test::NETLIST_BUILDER::iterm(a, static_cast<DB_INPUT_PORT_TYPE>(13));
        out = u2test::NETLIST_BUILDER::oterm(a, static_cast<DB_OUTPUT_PORT_TYPE>(1));
        entry.set_atom_netlist(b.netlist.release());
        entry.set_re_netlist(new CDB_RE_NETLIST());
    }
    CDB_CHIP_DB_ENTRY entry;
    CDB_ATOM_ITERM* in;
    CDB_ATOM_OTERM* out;
};

TEST(RouteConstraints, ReadBuildAndWriteBackUnchanged) {
    RCF_ENTRY e;
    RCF_DRL_RCF_WRAPPER rcf;
    ASSERT_TRUE(rcf.read_text("t.rcf", TEXT, std::strlen(TEXT))) << rcf.get_error();
    ASSERT_TRUE(rcf.build_netlist(e.entry.get_atom_netlist(), e.entry.get_re_netlist(), 0)) << rcf.get_error();
    EXPECT_EQ(3u, e.entry.get_re_netlist()->size());
    ASSERT_NE(nullptr, e.in->get_equivalent_re_iterm());
    EXPECT_EQ(7u, e.in->get_equivalent_re_iterm()->get_re_node()->get_global_id());
    EXPECT_EQ(9u, e.out->get_equivalent_re_oterm()->get_re_node()->get_global_id());
    RCF_DRL_RCF_WRAPPER writer;
    writer.set_chip_db_entry(&e.entry, 0);
    std::string text;
    ASSERT_TRUE(writer.format_text(&text)) << writer.get_error();
    EXPECT_EQ(TEXT, text);
    EXPECT_FALSE(rcf.build_netlist(e.entry.get_atom_netlist(), e.entry.get_re_netlist(), 0));
    EXPECT_EQ("t.rcf:0: the routing netlist already has nodes", rcf.get_error());
}

struct BAD_RCF {
    const char* name;
    const char* text;
    const char* error;
};

class RouteConstraintRefusals : public testing::TestWithParam<BAD_RCF> {};

TEST_P(RouteConstraintRefusals, NameTheLineAndBuildNothing) {
    RCF_ENTRY e;
    RCF_DRL_RCF_WRAPPER rcf;
    const std::string text = GetParam().text;
    const bool built = rcf.read_text("t.rcf", text.data(), text.size()) &&
                       rcf.build_netlist(e.entry.get_atom_netlist(), e.entry.get_re_netlist(), 0);
    EXPECT_FALSE(built);
    EXPECT_EQ(GetParam().error, rcf.get_error());
    EXPECT_EQ(0u, e.entry.get_re_netlist()->size());
    EXPECT_EQ(nullptr, e.in->get_equivalent_re_iterm());
    EXPECT_TRUE(e.entry.get_blc_re_network()->empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouteConstraintRefusals,
    testing::Values(
        BAD_RCF{"Empty", "", "t.rcf:0: empty (first line \"vornexa-rcf 1\")"},
        BAD_RCF{"NoHeader", "node 1\n", "t.rcf:1: not a routing netlist (first line \"vornexa-rcf 1\")"},
        BAD_RCF{"BadGid", "vornexa-rcf 1\nnode x\n", "t.rcf:2: bad global id \"x\""},
        BAD_RCF{"HugeGid", "vornexa-rcf 1\nnode 99999999999\n", "t.rcf:2: bad global id \"99999999999\""},
        BAD_RCF{"UnknownElement", "vornexa-rcf 1\nnode 1 NOPE -\n", "t.rcf:2: unknown element \"NOPE\""},
        BAD_RCF{"BadEscape", "vornexa-rcf 1\nnode 1 LOCAL a%2\n", "t.rcf:2: bad escape in name \"a%2\""},
        BAD_RCF{"InputFirst", "vornexa-rcf 1\ninput DATAA 0\n", "t.rcf:2: \"input\" before the first node"},
        BAD_RCF{"UnknownType", "vornexa-rcf 1\nnode 1\ninput NOPE 0\n", "t.rcf:3: unknown input type \"NOPE\""},
        BAD_RCF{"BigIndex", "vornexa-rcf 1\nnode 1\ninput DATAA 70000\n", "t.rcf:3: bad index \"70000\""},
        BAD_RCF{"ConnectNoOutput", "vornexa-rcf 1\nnode 1\ninput DATAA 0\nconnect 0 0 0 0\n",
                "t.rcf:4: connect names no output object defined above"},
        BAD_RCF{"SecondDriver",
                "vornexa-rcf 1\nnode 1\noutput\noutput\nnode 2\ninput DATAA 0\nconnect 0 0 1 0\nconnect 0 1 1 0\n",
                "t.rcf:8: the input object already has a driver"},
        BAD_RCF{"NoSuchAtom", "vornexa-rcf 1\nnode 1\ninput DATAA 0\natom_iterm 5 DATAB 0 0 0\n",
                "t.rcf:4: there is no atom 5"},
        BAD_RCF{"NoSuchTerm", "vornexa-rcf 1\nnode 1\ninput DATAA 0\natom_iterm 4 DATAC 0 0 0\n",
                "t.rcf:4: atom 4 has no such term"},
        BAD_RCF{"TermTwice",
                "vornexa-rcf 1\nnode 1\ninput DATAA 0\ninput DATAA 1\natom_iterm 4 DATAB 0 0 0\natom_iterm 4 DATAB 0 0 1\n",
                "t.rcf:6: the atom term has an equivalent already"},
        BAD_RCF{"UnknownLine", "vornexa-rcf 1\nwire 1\n", "t.rcf:2: unknown line \"wire\""},
        BAD_RCF{"ForestNoElement", "vornexa-rcf 1\nforest\n", "t.rcf:2: a forest root is \"forest <element>\""},
        BAD_RCF{"ChildShort", "vornexa-rcf 1\nforest 5\nchild 0\n", "t.rcf:3: a child is \"child <slot> <element>\""},
        BAD_RCF{"ChildOfLaterSlot", "vornexa-rcf 1\nforest 5\nchild 1 6\n",
                "t.rcf:3: child names no forest slot defined above"},
        BAD_RCF{"IllegalGid", "vornexa-rcf 1\nforest 4294967295\n", "t.rcf:2: bad routing element \"4294967295\""},
        BAD_RCF{"BadName", "vornexa-rcf 1\nforest NOPE:3\n", "t.rcf:2: bad routing element \"NOPE:3\""},
        BAD_RCF{"NameWithoutIndex", "vornexa-rcf 1\nforest LOCAL:\n", "t.rcf:2: bad routing element \"LOCAL:\""},
        BAD_RCF{"NodeBadName", "vornexa-rcf 1\nnode NOPE:3\n", "t.rcf:2: bad routing element \"NOPE:3\""},
        BAD_RCF{"NodeNameWithoutIndex", "vornexa-rcf 1\nnode LE_BUFFER:\n",
                "t.rcf:2: bad routing element \"LE_BUFFER:\""},
        BAD_RCF{"ConnectNodeTwice", "vornexa-rcf 1\nnode 1\noutput\nnode 2\nconnect 0 0 1 -\nconnect 0 0 1 -\n",
                "t.rcf:6: the node already has a driver"},
        BAD_RCF{"ConnectNoSuchNode", "vornexa-rcf 1\nnode 1\noutput\nconnect 0 0 1 -\n",
                "t.rcf:4: connect names no input object defined above"},
        BAD_RCF{"NodeNamedInstance", "vornexa-rcf 1\nnode LOCAL:1 LOCAL -\n", "t.rcf:2: bad global id \"LOCAL:1\""},
        BAD_RCF{"DeletedUnknown", "vornexa-rcf 1\nforest 5\ndeleted 1\n",
                "t.rcf:3: deleted names no forest slot defined above"},
        BAD_RCF{"DeletedShort", "vornexa-rcf 1\nforest 5\ndeleted\n", "t.rcf:3: a deleted mark is \"deleted <slot>\""},
        BAD_RCF{"ElementTwice", "vornexa-rcf 1\nforest 5\nchild 0 6\nchild 0 5\n",
                "t.rcf:4: routing element 5 is in the forest already"}),
    [](const testing::TestParamInfo<BAD_RCF>& info) { return std::string(info.param.name); });

// Roots, children in order, a deleted mark: the entry's forest, written back
// unchanged after the netlist's lines.
TEST(RouteConstraints, ForestGoesToTheEntryAndWritesBack) {
    const std::string text =
        std::string(TEXT) + "forest 20\nchild 0 21\nchild 0 22\nforest 30\nchild 2 23\ndeleted 3\n";
    RCF_ENTRY e;
    RCF_DRL_RCF_WRAPPER rcf;
    ASSERT_TRUE(rcf.read_text("t.rcf", text.data(), text.size())) << rcf.get_error();
    ASSERT_TRUE(rcf.build_netlist(e.entry.get_atom_netlist(), e.entry.get_re_netlist(), 0)) << rcf.get_error();
    const CDB_RE_FOREST& forest = *e.entry.get_blc_re_network();
    ASSERT_EQ(5u, forest.size());
    ASSERT_EQ(2u, forest.get_roots().size());
    EXPECT_EQ(30u, forest.get_value(forest.get_roots()[1]).m_val);
    const VGL::UID32 first = forest.get_first_child(VGL::UID32(0u));
    EXPECT_EQ(21u, forest.get_value(first).m_val);
    EXPECT_EQ(22u, forest.get_value(forest.get_next_sibling(first)).m_val);
    EXPECT_EQ(23u, forest.get_value(forest.get_first_child(VGL::UID32(2u))).m_val);
    EXPECT_TRUE(forest.is_deleted(VGL::UID32(3u)));
    EXPECT_FALSE(forest.is_deleted(VGL::UID32(4u)));
    RCF_DRL_RCF_WRAPPER writer;
    writer.set_chip_db_entry(&e.entry, 0);
    std::string written;
    ASSERT_TRUE(writer.format_text(&written)) << writer.get_error();
    EXPECT_EQ(text, written);
    // A forest repeating an element cannot be written so that it reads back.
    e.entry.get_blc_re_network()->add_root(VGL::UID32(20u));
    EXPECT_FALSE(writer.format_text(&written));
    EXPECT_EQ("routing element 20 is in the forest twice", writer.get_error());
    // An entry with a forest already: a second one is refused, the first kept.
    RCF_ENTRY other;
    other.entry.get_blc_re_network()->add_root(VGL::UID32(9u));
    const std::string again = "vornexa-rcf 1\nforest 40\n";
    ASSERT_TRUE(rcf.read_text("u.rcf", again.data(), again.size()));
    EXPECT_FALSE(rcf.build_netlist(other.entry.get_atom_netlist(), other.entry.get_re_netlist(), 0));
    EXPECT_EQ("u.rcf:0: the chip entry already has a block routing forest", rcf.get_error());
    EXPECT_EQ(1u, other.entry.get_blc_re_network()->size());
}

// A netlist that no entry holds has no place for a forest: refused, nothing built.
TEST(RouteConstraints, ForestOfANetlistWithoutEntryIsRefused) {
    RCF_ENTRY e;
    CDB_RE_NETLIST loose;
    const std::string text = "vornexa-rcf 1\nnode 7\nforest 5\n";
    RCF_DRL_RCF_WRAPPER rcf;
    ASSERT_TRUE(rcf.read_text("t.rcf", text.data(), text.size()));
    EXPECT_FALSE(rcf.build_netlist(e.entry.get_atom_netlist(), &loose, 0));
    EXPECT_EQ("t.rcf:3: the routing netlist is held by no chip entry: its forest has no place", rcf.get_error());
    EXPECT_FALSE(loose.has_nodes());
}

// Elements named "<element type>:<index>" resolve on the current device's
// routing graph and are written by name; a name the graph lacks is refused.
TEST(RouteConstraints, NamedForestElementsOfTheCurrentDevice) {
    if (DMGR_UTILITY::get_current_device() == nullptr) {
        RCF_ENTRY e;
        RCF_DRL_RCF_WRAPPER rcf;
        const std::string text = "vornexa-rcf 1\nforest LOCAL:1\n";
        ASSERT_TRUE(rcf.read_text("t.rcf", text.data(), text.size()));
        EXPECT_FALSE(rcf.build_netlist(e.entry.get_atom_netlist(), e.entry.get_re_netlist(), 0));
        EXPECT_EQ("t.rcf:2: routing element \"LOCAL:1\" named with no device loaded", rcf.get_error());
    }
    u2test::DEVICE_ENV env(false, static_cast<DEV_FAMILY_ENUM>(41), 6);
    const unsigned local3 = env.route_gid(DEV_ELEMENT_LOCAL, 3);
    const std::string text =
        "vornexa-rcf 1\nforest LOCAL:3\nchild 0 LOCAL:5\nchild 0 " + std::to_string(local3 + 1) + "\n";
    RCF_ENTRY e;
    RCF_DRL_RCF_WRAPPER rcf;
    ASSERT_TRUE(rcf.read_text("t.rcf", text.data(), text.size()));
    ASSERT_TRUE(rcf.build_netlist(e.entry.get_atom_netlist(), e.entry.get_re_netlist(), 0)) << rcf.get_error();
    const CDB_RE_FOREST& forest = *e.entry.get_blc_re_network();
    EXPECT_EQ(local3, forest.get_value(VGL::UID32(0u)).m_val);
    EXPECT_EQ(env.route_gid(DEV_ELEMENT_LOCAL, 5), forest.get_value(VGL::UID32(1u)).m_val);
    RCF_DRL_RCF_WRAPPER writer;
    writer.set_chip_db_entry(&e.entry, 0);
    std::string written;
    ASSERT_TRUE(writer.format_text(&written)) << writer.get_error();
    EXPECT_EQ("vornexa-rcf 1\nforest LOCAL:3\nchild 0 LOCAL:5\nchild 0 LOCAL:4\n", written);
    RCF_ENTRY other;
    const std::string missing = "vornexa-rcf 1\nforest LOCAL:6\n";
    ASSERT_TRUE(rcf.read_text("m.rcf", missing.data(), missing.size()));
    EXPECT_FALSE(rcf.build_netlist(other.entry.get_atom_netlist(), other.entry.get_re_netlist(), 0));
    EXPECT_EQ("m.rcf:2: the device has no routing element \"LOCAL:6\"", rcf.get_error());
}

// Graph-element nodes named "<element type>:<index>" resolve on the current
// device's routing graph when built and are written by name: the element
// type and index a routing term's node answers are those of the name.
TEST(RouteConstraints, NamedGraphElementNodesOfTheCurrentDevice) {
    // The buffer is reached through an input object of its own, the local line as a whole ("-").
    const std::string text =
        "vornexa-rcf 1\nnode 7\ninput DATAB 0\noutput\nnode LE_BUFFER:5\ninput DATAIN 0\nnode LOCAL:2\n"
        "connect 0 0 1 0\nconnect 0 0 2 -\natom_iterm 4 DATAB 0 0 0\n";
    if (DMGR_UTILITY::get_current_device() == nullptr) {
        RCF_ENTRY e;
        RCF_DRL_RCF_WRAPPER rcf;
        ASSERT_TRUE(rcf.read_text("t.rcf", text.data(), text.size())) << rcf.get_error();
        EXPECT_FALSE(rcf.build_netlist(e.entry.get_atom_netlist(), e.entry.get_re_netlist(), 0));
        EXPECT_EQ("t.rcf:5: routing element \"LE_BUFFER:5\" named with no device loaded", rcf.get_error());
        EXPECT_EQ(0u, e.entry.get_re_netlist()->size());
    }
    u2test::DEVICE_ENV env(false, static_cast<DEV_FAMILY_ENUM>(8), 6);
    RCF_ENTRY e;
    RCF_DRL_RCF_WRAPPER rcf;
    ASSERT_TRUE(rcf.read_text("t.rcf", text.data(), text.size())) << rcf.get_error();
    ASSERT_TRUE(rcf.build_netlist(e.entry.get_atom_netlist(), e.entry.get_re_netlist(), 0)) << rcf.get_error();
    const CDB_RE_NETLIST& netlist = *e.entry.get_re_netlist();
    ASSERT_EQ(3u, netlist.size());
    std::vector<unsigned> gids;
    for (auto it = netlist.begin_node(); it != netlist.end_node(); ++it) gids.push_back((*it)->get_global_id());
    const unsigned buffer = env.route_gid(DEV_ELEMENT_LE_BUFFER, 5), local = env.route_gid(DEV_ELEMENT_LOCAL, 2);
    EXPECT_EQ((std::vector<unsigned>{7u, buffer, local}), gids);
    EXPECT_EQ(5, env.die->get_location_index(buffer));
    // The output's destinations: the buffer's input object, then the local line itself.
    const CDB_RE_NODE* driver = *netlist.begin_node();
    const CDB_RE_OTERM* out = static_cast<const CDB_RE_OTERM*>(driver->begin_outputs().get());
    std::vector<const CDB_RE_ITERM*> loads;
    for (auto d = out->begin_destinations(); d != out->end_destinations(); ++d) loads.push_back(*d);
    ASSERT_EQ(2u, loads.size());
    EXPECT_EQ(buffer, loads[0]->get_re_node()->get_global_id());
    EXPECT_NE(static_cast<const CDB_RE_ITERM*>(loads[0]->get_re_node()), loads[0]);
    EXPECT_EQ(static_cast<const CDB_RE_ITERM*>(loads[1]->get_re_node()), loads[1]) << "the node is the destination";
    EXPECT_EQ(local, loads[1]->get_re_node()->get_global_id());
    EXPECT_EQ(out, loads[1]->get_driver());
    RCF_DRL_RCF_WRAPPER writer;
    writer.set_chip_db_entry(&e.entry, 0);
    std::string written;
    ASSERT_TRUE(writer.format_text(&written)) << writer.get_error();
    EXPECT_EQ(text, written);
    RCF_ENTRY other;
    const std::string missing = "vornexa-rcf 1\nnode LE_BUFFER:999\n";
    ASSERT_TRUE(rcf.read_text("m.rcf", missing.data(), missing.size()));
    EXPECT_FALSE(rcf.build_netlist(other.entry.get_atom_netlist(), other.entry.get_re_netlist(), 0));
    EXPECT_EQ("m.rcf:2: the device has no routing element \"LE_BUFFER:999\"", rcf.get_error());
    EXPECT_EQ(0u, other.entry.get_re_netlist()->size());
}

TEST(RouteConstraints, MissingFileAndUnwritableTarget) {
    RCF_DRL_RCF_WRAPPER rcf;
    EXPECT_FALSE(rcf.read_file("/nonexistent/x.rcf", 0, 0));
    EXPECT_EQ("/nonexistent/x.rcf:0: cannot be opened: No such file or directory", rcf.get_error());
    RCF_ENTRY e;
    rcf.set_chip_db_entry(&e.entry, 0);
    EXPECT_FALSE(rcf.write_file("/nonexistent/x.rcf", 1, 0, e.entry.get_atom_netlist(), 0));
}

}  // namespace
