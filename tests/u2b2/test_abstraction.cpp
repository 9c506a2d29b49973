// The value wrappers: lookups by id, null wrappers, term queries, drivers
// and the fanout walk.
#include <gtest/gtest.h>

#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_test_support.h"

using namespace U2B2_NETLIST;
using u2test::internal_error_of;
using u2test::NETLIST_BUILDER;

namespace {
// A small netlist shared by the tests. The comb output of lut drives three input terms on two
// flip-flops, and ff1 also has an inverted clear tied to VCC, an output at index 3 and one enum
// parameter. Ids 10, 11 and 12 belong to lut, ff1 and ff2.
struct CIRCUIT {
    NETLIST_BUILDER b;
    CDB_ATOM_NODE* lut;
    CDB_ATOM_NODE* ff1;
    CDB_ATOM_NODE* ff2;
    CIRCUIT() {
        lut = b.atom(10, CDB_ATOM_CALDRIX_LCELL_COMB, "lut");
        ff1 = b.atom(11, CDB_ATOM_CALDRIX_FF, "ff1");
        ff2 = b.atom(12, CDB_ATOM_CALDRIX_FF, "ff2");
        CDB_ATOM_OTERM* out = NETLIST_BUILDER::oterm(lut, DB_OUTPUT_COMB_OUT);
        // The order of these three calls is the order the fanout walk is expected to give: 11, 12,
        // 12.
        out->insert_fanout(NETLIST_BUILDER::iterm(ff1, DB_INPUT_DATAIN));
        out->insert_fanout(NETLIST_BUILDER::iterm(ff2, DB_INPUT_DATAIN));
        out->insert_fanout(NETLIST_BUILDER::iterm(ff2, DB_INPUT_ENA0));
        CDB_ATOM_ITERM* clr = NETLIST_BUILDER::iterm(ff1, DB_INPUT_ACLR);
        // A tie is a constant and not a driver, so this term is connected yet has no driving
        // output.
        clr->set_tie(CDB_NET_ITERM::TIE_VCC);
        clr->set_inverted(true);
        NETLIST_BUILDER::oterm(ff1, DB_OUTPUT_REGOUT, 3);
        CDB_PARAM_VALUE mode;
        mode.number = 2;
        ff1->set_parameter(CDB_PARAM_KEY{CDB_PARAM_ENUM, 131}, mode);
    }
};
}  // namespace

TEST(Abstraction, NodesByIdAndCopies) {
    CIRCUIT c;
    // A second atom with an id already in use. The lookup must still return the first one added,
    // ff1.
    c.b.atom(11, CDB_ATOM_CALDRIX_LCELL_COMB, "second 11");
    ATOM_NETLIST_ABSTRACTION netlist(c.b.netlist.get());
    EXPECT_TRUE(netlist.get_node(99).is_null());
    ATOM_NODE_ABSTRACTION ff1 = netlist.get_node(11);
    ASSERT_FALSE(ff1.is_null());
    EXPECT_EQ(ff1.get_cdb_node(), c.ff1);
    EXPECT_EQ(ff1.get_id(), 11u);
    EXPECT_EQ(ff1.get_basic_type(), BASIC_ATOM_TYPE_SYMBOL("FF"));
    EXPECT_EQ(ff1.get_enum_data(static_cast<CGA_ENUM_DATA_ENUM>(131)).get_value(), 2);
    // A parameter that was never set raises an internal error instead of returning a default.
    EXPECT_EQ(internal_error_of([&] { ff1.get_enum_data(static_cast<CGA_ENUM_DATA_ENUM>(132)); }),
              "Could not retrieve CGA parameter");
    // The current interface is global state. It is taken away to reach the check for null and must
    // be restored below, or later lookups would fail as well.
    cga_set_current_interface(nullptr);
    EXPECT_EQ(internal_error_of([&] { ff1.get_enum_data(static_cast<CGA_ENUM_DATA_ENUM>(131)); }), "iface != NULL");
    cga_restore_default_interface();
    ATOM_NETLIST_ABSTRACTION copy(netlist);
    ATOM_NETLIST_ABSTRACTION assigned(nullptr);
    assigned = netlist;
    // Copy construction and assignment must both leave a wrapper able to look up nodes; assigned
    // began with a null netlist.
    for (const ATOM_NETLIST_ABSTRACTION* n : {&copy, &assigned}) {
        EXPECT_EQ(n->get_node(11).get_cdb_node(), c.ff1);
        EXPECT_TRUE(n->get_node(99).is_null());
    }
}

TEST(Abstraction, NullTermWrappers) {
    // Yes-or-no queries on a null wrapper answer false, so callers may chain them without a check.
    // Asking for an id has no sensible answer and raises an internal error.
    const ATOM_ITERM_ABSTRACTION none;
    EXPECT_TRUE(none.is_null());
    EXPECT_FALSE(none.is_connected());
    EXPECT_FALSE(none.is_vcc());
    EXPECT_FALSE(none.is_gnd());
    EXPECT_FALSE(none.is_inverted());
    EXPECT_FALSE(none.is_global());
    EXPECT_EQ(internal_error_of([&] { none.get_id(); }), "! is_null()");
    EXPECT_EQ(internal_error_of([] { ATOM_OTERM_ABSTRACTION().get_id(); }), "! is_null()");
}

TEST(Abstraction, TermsDriversAndFanout) {
    CIRCUIT c;
    ATOM_NETLIST_ABSTRACTION netlist(c.b.netlist.get());
    ATOM_NODE_ABSTRACTION ff1 = netlist.get_node(11);
    ATOM_ITERM_ABSTRACTION clr = ff1.get_iterm_by_type(ITERM_SYMBOL("ACLR"), 0);
    ASSERT_FALSE(clr.is_null());
    // A term reports the id of the atom it belongs to, not a number of its own.
    EXPECT_EQ(clr.get_id(), 11u);
    EXPECT_EQ(clr.get_type(), ITERM_SYMBOL("ACLR"));
    EXPECT_TRUE(clr.is_connected());
    EXPECT_TRUE(clr.is_vcc());
    EXPECT_TRUE(clr.is_inverted());
    // The term is connected through its tie alone, so both driver lookups give null wrappers, and
    // is_connected does not promise a driver.
    EXPECT_TRUE(clr.get_driver_oterm().is_null());
    EXPECT_TRUE(clr.get_driver_node().is_null());
    EXPECT_TRUE(ff1.get_iterm_by_type(ITERM_SYMBOL("ENA0"), 0).is_null());
    // Lookup needs both type and index to agree: REGOUT exists on ff1 only at index 3.
    EXPECT_TRUE(ff1.get_oterm_by_type(OTERM_SYMBOL("REGOUT"), 0).is_null());

    ATOM_ITERM_ABSTRACTION data = ff1.get_iterm_by_type(ITERM_SYMBOL("DATAIN"), 0);
    EXPECT_EQ(data.get_driver_node().get_cdb_node(), c.lut);
    ATOM_OTERM_ABSTRACTION out = data.get_driver_oterm();
    EXPECT_EQ(out.get_id(), 10u);
    EXPECT_EQ(out.get_type(), OTERM_SYMBOL("COMB_OUT"));
    EXPECT_EQ(out.get_index(), 0);
    EXPECT_TRUE(out.has_fanout());
    EXPECT_EQ(out.get_number_of_fanout(), 3);
    // Terms and nodes are counted separately: ff2 is reached through DATAIN and ENA0 but counts
    // once.
    EXPECT_EQ(out.get_number_of_fanout_nodes(), 2);
    EXPECT_EQ(out.get_my_node().get_id(), 10u);
    std::vector<unsigned> walked;
    // The walk goes term by term, so an atom appears once for each of its driven inputs.
    for (auto it = out.fanout(); !it.at_end(); it.next()) walked.push_back(it.get()->get_my_node()->get_id());
    EXPECT_EQ(walked, (std::vector<unsigned>{11, 12, 12}));

    ATOM_OTERM_ABSTRACTION regout = ff1.get_oterm_by_type(OTERM_SYMBOL("REGOUT"), 3);
    ASSERT_FALSE(regout.is_null());
    EXPECT_EQ(regout.get_index(), 3);
    EXPECT_FALSE(regout.has_fanout());
    EXPECT_TRUE(regout.fanout().at_end());
}
