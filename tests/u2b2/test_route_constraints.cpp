// The routing-netlist text: a netlist read over an atom netlist writes back
// the same text; bad input is refused with the file's line and builds nothing.
#include <gtest/gtest.h>

#include <string>

#include "cellnetlist.h"
#include "chipentries.h"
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
        BAD_RCF{"UnknownLine", "vornexa-rcf 1\nwire 1\n", "t.rcf:2: unknown line \"wire\""}),
    [](const testing::TestParamInfo<BAD_RCF>& info) { return std::string(info.param.name); });

TEST(RouteConstraints, MissingFileAndUnwritableTarget) {
    RCF_DRL_RCF_WRAPPER rcf;
    EXPECT_FALSE(rcf.read_file("/nonexistent/x.rcf", 0, 0));
    EXPECT_EQ("/nonexistent/x.rcf:0: cannot be opened", rcf.get_error());
    RCF_ENTRY e;
    rcf.set_chip_db_entry(&e.entry, 0);
    EXPECT_FALSE(rcf.write_file("/nonexistent/x.rcf", 1, 0, e.entry.get_atom_netlist(), 0));
}

}  // namespace
