// The atom view: handles and ranges, node and term queries, cell parameters,
// LUT masks, locations through the configuration-store manager, location
// names and the "Not implemented" slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "cellgenapi.h"
#include "diagpost.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_test_support.h"

using namespace U2B2_NETLIST;
using u2test::internal_error_of;
using u2test::NETLIST_BUILDER;

namespace {

// Collects the ids in iteration order. A position whose handle is empty is recorded as 0xFFFFFFFF
// instead of being skipped, so the result also shows where null elements sit; a netlist walked
// here must not hold a real node with that id, or the two could not be told apart.
std::vector<unsigned> walk_ids(const NETLIST& netlist) {
    std::vector<unsigned> ids;
    NODE_ITERATOR_PTR it = netlist.node_begin();
    NODE_ITERATOR_PTR end = netlist.node_end();
    for (; it->not_equal(*end); it->next()) {
        NODE_PTR node = it->get();
        ids.push_back(node.get() ? node->get_id() : 0xFFFFFFFFu);
    }
    return ids;
}

// Counts its destructions, to see that handles delete once.
struct COUNTED_OTERM : OTERM {
    // The counter belongs to the caller and must outlive every handle to this term, because the
    // destructor writes through the pointer.
    explicit COUNTED_OTERM(int* deaths) : m_deaths(deaths) {}
    ~COUNTED_OTERM() override { ++*m_deaths; }
    std::string get_name() const override { return "counted"; }
    VSYM get_type() const override { return VSYM(); }
    // Empty iterators are enough because the test asks this term for its name and never for its
    // fanout.
    ITERM_ITERATOR_PTR fanout_begin() const override { return ITERM_ITERATOR_PTR(); }
    ITERM_ITERATOR_PTR fanout_end() const override { return ITERM_ITERATOR_PTR(); }
    int* m_deaths;
};

}  // namespace

TEST(AtomHandles, EmptyNetlistMissingIdAndCopiesThatDeleteOnce) {
    CDB_ATOM_NETLIST empty;
    // The view is given a raw pointer to the netlist, so the netlist is declared first and is
    // destroyed after the view.
    ATOM_NETLIST view(&empty, nullptr);
    // With no nodes, begin and end compare equal, so the usual iteration loop runs zero times.
    EXPECT_FALSE(view.node_begin()->not_equal(*view.node_end()));
    // An unknown id gives an empty handle here rather than an internal error. The handle still
    // reports that it owns, so owns() cannot be used to test whether a node was found; get() can.
    NODE_PTR missing = view.get_node(7);
    EXPECT_EQ(missing.get(), nullptr);
    EXPECT_TRUE(missing.owns());

    int deaths = 0;
    {
        OTERM_PTR first(new COUNTED_OTERM(&deaths));
        // Copying moves ownership: the source handle is emptied. The object goes from first to
        // second to third, and a maintainer must not read a handle after copying from it.
        OTERM_PTR second(first);
        EXPECT_EQ(first.get(), nullptr);
        EXPECT_EQ(second->get_name(), "counted");
        OTERM_PTR third;
        // Assignment hands over in the same way as the copy. The target was empty, so nothing is
        // deleted yet and the count is still 0.
        third = second;
        EXPECT_EQ(second.get(), nullptr);
        EXPECT_EQ(deaths, 0);
    }
    // Three handles have gone out of scope, but just one of them still held the term, so the count
    // is 1. A count of 3 would mean that copies share the pointer and each delete it.
    EXPECT_EQ(deaths, 1);
}

TEST(AtomHandles, DuplicateIdsNullElementsAndTwoGetsAtOnePosition) {
    NETLIST_BUILDER b;
    b.atom(4, CDB_ATOM_CALDRIX_FF, "first");
    // A null node takes up a position in the netlist. The walk below must yield an empty handle
    // there and carry on to the nodes behind it.
    b.netlist->add_node(nullptr);
    b.atom(4, CDB_ATOM_CALDRIX_LCELL_COMB, "second");
    b.atom(9, CDB_ATOM_CALDRIX_FF, "third");
    ATOM_NETLIST view(b.netlist.get(), nullptr);
    EXPECT_EQ(walk_ids(view), (std::vector<unsigned>{4, 0xFFFFFFFFu, 4, 9}));
    // Iteration shows both nodes with id 4, while the lookup by id settles on the one added first.
    EXPECT_EQ(view.get_node(4)->get_name(), "first");

    NODE_ITERATOR_PTR it = view.node_begin();
    NODE_PTR a = it->get();
    NODE_PTR c = it->get();
    // Each get() makes a new wrapper object, so two handles at one position differ in address
    // although both stand for the same database node. Compare nodes by id or by get_cdb_node(),
    // not by wrapper pointer.
    EXPECT_NE(a.get(), c.get());
    EXPECT_EQ(dynamic_cast<ATOM_NODE*>(a.get())->get_cdb_node(), dynamic_cast<ATOM_NODE*>(c.get())->get_cdb_node());
    // Both temporaries live until the end of the full expression, so the two wrappers exist
    // together and their addresses can be compared.
    EXPECT_NE(view.get_node(9).get(), view.get_node(9).get());
}

// The node-by-id table through its growth (no room reserved), with the
// extreme ids, ids that differ only in their high bits and repeated ids.
TEST(AtomHandles, IdTableGrowsAndKeepsTheFirstNodeOfAnId) {
    // Zero and the all-ones value are ordinary ids, so the table cannot reserve either of them as
    // a plain marker for an empty slot.
    std::vector<unsigned> ids = {0u, 0xFFFFFFFFu, 0x80000000u, 1u};
    // The largest value is 999 << 20, which still fits in 32 bits. These ids have twenty zero low
    // bits, so a hash that looked at the low bits alone would put them all in one place.
    for (unsigned k = 0; k < 1000; ++k) ids.push_back(k << 20);  // k = 0 repeats id 0
    // This gives 5, 8, 11 and so on up to 3002, which stays below 1 << 20 and so repeats none of
    // the shifted ids.
    for (unsigned k = 0; k < 1000; ++k) ids.push_back(k * 3 + 5);
    ids.push_back(1u);
    ids.push_back(5u);
    std::vector<std::unique_ptr<CDB_ATOM_NODE>> nodes;
    // The loop runs up to and including ids.size(), which makes one node more than there are ids.
    // The spare one is offered later under an id that is already taken.
    for (std::size_t i = 0; i <= ids.size(); ++i) nodes.emplace_back(new CDB_ATOM_NODE(CDB_ATOM_CALDRIX_FF));
    ATOM_NODE_BY_ID table;
    // A lookup before the first insert must cope with a table that holds nothing.
    EXPECT_EQ(table.find(0), nullptr);
    for (std::size_t i = 0; i < ids.size(); ++i) table.insert(ids[i], nodes[i].get());
    // The repeats and a null node enter nothing.
    table.insert(7u, nullptr);
    // Were a repeated id to overwrite, the spare node would show up under 0xFFFFFFFF in the loop
    // below, which expects nodes[1] there.
    table.insert(0xFFFFFFFFu, nodes[ids.size()].get());
    // There are 4 + 1000 + 1000 + 2 = 2006 ids, and three of them are repeats: the second 0, the
    // second 1 and the second 5. That leaves 2003 entries.
    EXPECT_EQ(table.size(), ids.size() - 3);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The expected node is the one at the first occurrence of the id. For the 0 at position 4
        // the search gives position 0, so nodes[0] is expected and not nodes[4].
        const std::size_t first = std::find(ids.begin(), ids.end(), ids[i]) - ids.begin();
        ASSERT_EQ(table.find(ids[i]), nodes[first].get()) << "id " << ids[i];
    }
    // 7 was offered with a null node, and 3u << 21 | 1u differs from the stored 6 << 20 in its
    // lowest bit alone. A lookup that compared only part of the id would find a node for it.
    for (unsigned absent : {2u, 7u, 0xFFFFFFFEu, 3u << 21 | 1u}) EXPECT_EQ(table.find(absent), nullptr) << absent;
}

TEST(AtomHandles, IteratorsOfAnotherKindAreRefused) {
    NETLIST_BUILDER b;
    CDB_ATOM_NODE* n = b.atom(1, CDB_ATOM_CALDRIX_FF, "ff");
    NETLIST_BUILDER::iterm(n, DB_INPUT_DATAA);
    NETLIST_BUILDER::oterm(n, DB_OUTPUT_REGOUT);
    ATOM_NETLIST view(b.netlist.get(), nullptr);
    NODE_PTR node = view.get_node(1);
    ITERM_ITERATOR_PTR iterms = node->iterm_begin();
    OTERM_PTR out = node->get_oterm_by_type(OTERM_SYMBOL("REGOUT"), 0);
    // The static type is the same as that of the node's own term iterator, so the compiler accepts
    // the comparison below. The kinds differ behind the interface, and the check happens when they
    // are compared.
    ITERM_ITERATOR_PTR fanout = out->fanout_end();
    // The comparison raises an internal error instead of answering true or false. A loop that
    // mixed up its begin and end would otherwise run past the end or stop at once.
    EXPECT_EQ(internal_error_of([&] { iterms->not_equal(*fanout); }), "other_proxy != NULL");
}

TEST(AtomNodes, TermsTypesNamesAndConnections) {
    NETLIST_BUILDER b;
    CDB_ATOM_NODE* lut = b.atom(1, CDB_ATOM_CALDRIX_LCELL_COMB, "top|lut");
    CDB_ATOM_NODE* ff = b.atom(2, CDB_ATOM_CALDRIX_FF, "top|ff");
    CDB_ATOM_OTERM* comb = NETLIST_BUILDER::oterm(lut, DB_OUTPUT_COMB_OUT);
    CDB_ATOM_ITERM* data = NETLIST_BUILDER::iterm(ff, DB_INPUT_DATAIN);
    CDB_ATOM_ITERM* clr = NETLIST_BUILDER::iterm(ff, DB_INPUT_ACLR);
    CDB_ATOM_ITERM* ena = NETLIST_BUILDER::iterm(ff, DB_INPUT_ENA0, 2);
    ASSERT_TRUE(comb->insert_fanout(data));
    // Connecting the same pair again is refused with false and adds no second entry; the fanout
    // list read further down holds node 2 once.
    EXPECT_FALSE(comb->insert_fanout(data));
    clr->set_tie(CDB_NET_ITERM::TIE_GND);
    ena->set_tie(CDB_NET_ITERM::TIE_VCC);
    ena->set_inverted(true);
    ena->set_global(true);
    ff->set_active_high_port(DB_INPUT_ENA0, true);
    ff->set_feedthrough_port(DB_INPUT_DATAIN, true);
    // The instance name of the cell is passed as the parent, which is why the term later reads as
    // "top|lut|comb".
    comb->set_name(new HDB_INSTANCE_NAME("comb", lut->get_instance_name()));
    ATOM_NETLIST view(b.netlist.get(), nullptr);

    NODE_PTR node = view.get_node(2);
    EXPECT_EQ(node->get_type(), ATOM_TYPE_SYMBOL("CALDRIX_FF"));
    EXPECT_EQ(node->get_basic_type(), BASIC_ATOM_TYPE_SYMBOL("FF"));
    EXPECT_EQ(node->get_name(), "top|ff");
    // The first query follows the feedthrough flag, set for DATAIN, and the second the active-high
    // flag, set for ENA0. Asking the first about ENA0 shows that the two flags are kept apart.
    EXPECT_TRUE(node->atom_query_1(DB_INPUT_DATAIN));
    EXPECT_FALSE(node->atom_query_1(DB_INPUT_ENA0));
    EXPECT_TRUE(node->atom_query_2(DB_INPUT_ENA0));
    // The type exists on this node, but at index 2, so index 0 finds nothing. A symbol that names
    // no port at all also gives an empty handle and not an error.
    EXPECT_EQ(node->get_iterm_by_type(ITERM_SYMBOL("ENA0"), 0).get(), nullptr);
    EXPECT_EQ(node->get_iterm_by_type(ITERM_SYMBOL("NO_SUCH_PORT"), 0).get(), nullptr);
    EXPECT_EQ(node->get_oterm_by_type(OTERM_SYMBOL("REGOUT"), 0).get(), nullptr);

    struct EXPECTED {
        const char* type;
        unsigned short index;
        const char* name;
        bool vcc, gnd, inverted, global, connected;
    };
    // The terms come in the order they were created. A name is the type in lower case, with the
    // index appended when it is not 0: ENA0 at index 2 reads "ena02", while DATAIN at index 0 is
    // plain "datain". A term tied to a constant counts as connected.
    const EXPECTED expected[] = {{"DATAIN", 0, "datain", false, false, false, false, true},
                                 {"ACLR", 0, "aclr", false, true, false, false, true},
                                 {"ENA0", 2, "ena02", true, false, true, true, true}};
    std::size_t at = 0;
    for (ITERM_ITERATOR_PTR it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next(), ++at) {
        // Stops the test before expected is read past its three entries, should the iterator yield
        // too many terms.
        ASSERT_LT(at, 3u);
        ITERM_PTR t = it->get();
        const EXPECTED& e = expected[at];
        SCOPED_TRACE(e.type);
        EXPECT_EQ(t->get_type(), ITERM_SYMBOL(e.type));
        EXPECT_EQ(t->get_index(), e.index);
        EXPECT_EQ(t->get_name(), e.name);
        EXPECT_EQ(t->is_vcc(), e.vcc);
        EXPECT_EQ(t->is_gnd(), e.gnd);
        EXPECT_EQ(t->is_vcc_or_gnd(), e.vcc || e.gnd);
        EXPECT_EQ(t->is_inverted(), e.inverted);
        EXPECT_EQ(t->is_global(), e.global);
        EXPECT_EQ(t->is_connected(), e.connected);
        EXPECT_EQ(t->get_node()->get_id(), 2u);
        // Only DATAIN, at position 0, has another term driving it. The tied terms are connected
        // but have an empty driver handle, so callers must check the handle before using it.
        EXPECT_EQ(t->get_driver().get() != nullptr, at == 0);
    }
    // The loop would also pass if it ended early, so the count is checked separately.
    EXPECT_EQ(at, 3u);
    ITERM_PTR datain = node->get_iterm_by_type(ITERM_SYMBOL("DATAIN"), 0);
    OTERM_PTR driver = datain->get_driver();
    EXPECT_EQ(driver->get_name(), "top|lut|comb");
    EXPECT_EQ(driver->get_type(), OTERM_SYMBOL("COMB_OUT"));
    EXPECT_EQ(driver->get_node()->get_id(), 1u);
    EXPECT_TRUE(driver->has_fanout());
    std::vector<unsigned> fanout;
    for (ITERM_ITERATOR_PTR it = driver->fanout_begin(), end = driver->fanout_end(); it->not_equal(*end); it->next())
        fanout.push_back(it->get()->get_node()->get_id());
    EXPECT_EQ(fanout, (std::vector<unsigned>{2}));

    // An output term without a name object, and one that drives nothing.
    CDB_ATOM_OTERM* bare = NETLIST_BUILDER::oterm(ff, DB_OUTPUT_REGOUT);
    (void)bare;
    // The view was built before this term was added and still finds it, so terms are read from the
    // database node and not from a snapshot taken by the view.
    OTERM_PTR regout = view.get_node(2)->get_oterm_by_type(OTERM_SYMBOL("REGOUT"), 0);
    EXPECT_EQ(regout->get_name(), "UNDEFINED");
    EXPECT_FALSE(regout->has_fanout());
    // Without fanout the two iterators are still valid objects that compare equal, so a caller can
    // loop without asking has_fanout() first.
    EXPECT_FALSE(regout->fanout_begin()->not_equal(*regout->fanout_end()));
    EXPECT_EQ(view.get_node(2)->get_iterm_by_type(ITERM_SYMBOL("ACLR"), 0)->get_driver().get(), nullptr);
}

// A node's lookups by type skip types none of its terms has had; types that
// share a bit (equal modulo 64) and a term whose type changes after it was
// installed are still found exactly.
TEST(AtomNodes, LookupsByTypeAcrossSharedBitsAndChangedTypes) {
    CDB_ATOM_NODE node(CDB_ATOM_CALDRIX_LCELL_COMB);
    // The tests need types by number, chosen for their remainder modulo 64, so integers are cast
    // to the enumerations.
    const auto in = [](int t) { return static_cast<DB_INPUT_PORT_TYPE>(t); };
    const auto out = [](int t) { return static_cast<DB_OUTPUT_PORT_TYPE>(t); };
    CDB_ATOM_ITERM* d = node.make_input_term(in(15));
    ASSERT_TRUE(node.set_input_term_by_type(d, in(15), 0));
    CDB_ATOM_OTERM* q = node.make_output_term(out(252));
    ASSERT_TRUE(node.set_output_term_by_type(q, out(252), 0));
    EXPECT_EQ(node.get_input_term_by_type(in(15), 0), d);
    // The type is present and the index is not, so the index has to be compared too.
    EXPECT_EQ(node.get_input_term_by_type(in(15), 1), nullptr);
    EXPECT_EQ(node.get_input_term_by_type(in(79), 0), nullptr);   // 79 shares 15's bit
    EXPECT_EQ(node.get_input_term_by_type(in(271), 0), nullptr);  // so does 271
    EXPECT_EQ(node.get_input_term_by_type(in(16), 0), nullptr);
    EXPECT_FALSE(node.has_input_port_type(in(79)));
    EXPECT_EQ(node.get_output_term_by_type(out(252), 0), q);
    // 252 - 3 * 64 = 60, so both types fall on one bit. The bit can rule a type out but cannot
    // prove it present; the terms themselves decide.
    EXPECT_EQ(node.get_output_term_by_type(out(60), 0), nullptr);  // 252 mod 64
    // The term is already installed when its type changes from 15 to 40. The node has to learn of
    // 40, or its quick test would skip the term and the next lookup would return null.
    d->set_port_type(in(40));
    q->set_port_type(out(9));
    EXPECT_EQ(node.get_input_term_by_type(in(40), 0), d);
    EXPECT_TRUE(node.has_input_port_type(in(40)));
    EXPECT_EQ(node.get_input_term_by_type(in(15), 0), nullptr);
    EXPECT_EQ(node.get_output_term_by_type(out(9), 0), q);
    EXPECT_TRUE(node.has_output_port_type(out(9)));
    // The old type is no longer reported, so the answer rests on the types the terms have now and
    // not on those they once had.
    EXPECT_FALSE(node.has_output_port_type(out(252)));
}

TEST(AtomNodes, NullTermSlotsGiveNullHandles) {
    NETLIST_BUILDER b;
    CDB_ATOM_NODE* n = b.atom(3, CDB_ATOM_CALDRIX_FF, "ff");
    n->add_null_iterm();
    NETLIST_BUILDER::iterm(n, DB_INPUT_DATAIN);
    ATOM_NETLIST view(b.netlist.get(), nullptr);
    ITERM_ITERATOR_PTR it = view.get_node(3)->iterm_begin();
    // The empty slot is a position of its own. Code that walks terms must check the handle before
    // using it, and next() then reaches the real term.
    EXPECT_EQ(it->get().get(), nullptr);
    it->next();
    EXPECT_EQ(it->get()->get_name(), "datain");
}

TEST(AtomNodes, CellParametersOfEveryKind) {
    NETLIST_BUILDER b;
    CDB_ATOM_NODE* n = b.atom(1, CDB_ATOM_CALDRIX_RAM, "ram");
    // Stores one parameter under the full key of kind, number and two indices. Either the number
    // or the bits carry the value, depending on the kind; the other is left at 0 or empty.
    auto set = [&](CDB_PARAM_KIND kind, int key, int i1, int i2, int64_t number, std::vector<bool> bits = {}) {
        CDB_PARAM_KEY k{kind, key, i1, i2};
        CDB_PARAM_VALUE v;
        v.number = number;
        v.bits = std::move(bits);
        n->set_parameter(k, v);
    };
    set(CDB_PARAM_BOOL, 90, 0, 0, 1);
    set(CDB_PARAM_BITS, 5, 0, 0, 0, {true, false, true});
    set(CDB_PARAM_BITS_AT, 5, 2, 0, 0, std::vector<bool>(40, true));
    set(CDB_PARAM_INT, 38, 0, 0, 36);
    set(CDB_PARAM_INT_ALT, 4, 0, 0, -2);
    set(CDB_PARAM_INT_AT, 5, 1, 0, 18);
    set(CDB_PARAM_BITS_ALT, 6, 0, 0, 0, {false, true});
    set(CDB_PARAM_ENUM, 131, 0, 0, 3);
    set(CDB_PARAM_TIME, 0, 0, 0, 1500);
    set(CDB_PARAM_INT_AT_ALT, 7, 1, 0, 1023);
    set(CDB_PARAM_INT_AT2, 8, 1, 2, 77);
    ATOM_NETLIST view(b.netlist.get(), nullptr);
    NODE_PTR node = view.get_node(1);
    EXPECT_TRUE(node->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(90)));
    VTL_BOOL_VECTOR bits = node->get_cga_bits(5);
    ASSERT_EQ(bits.size(), 3u);
    EXPECT_TRUE(bits.get_value(0));
    EXPECT_FALSE(bits.get_value(1));
    EXPECT_TRUE(bits.get_value(2));
    // Number 5 is in use under three kinds at once: plain bits, bits at index 2 and an integer at
    // index 1. The getter picks the kind, so they do not disturb each other.
    VTL_BOOL_VECTOR wide = node->get_cga_bits_at(5, 2);
    ASSERT_EQ(wide.size(), 40u);
    // Bit 39 lies beyond a 32-bit word, so this would fail if the vector were cut down to one.
    EXPECT_TRUE(wide.get_value(39));
    EXPECT_EQ(node->get_cga_int(static_cast<CGA_INT_DATA_ENUM>(38)), 36);
    EXPECT_EQ(node->get_cga_int_alt(4), -2);
    EXPECT_EQ(node->get_cga_int_at(5, 1), 18);
    EXPECT_EQ(node->get_cga_bits_alt(6).size(), 2u);
    EXPECT_EQ(node->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(131)).get_value(), 3);
    // The stored number is a count of picoseconds, so 1500 reads back as 1.5 nanoseconds.
    EXPECT_EQ(node->get_cga_time(static_cast<CGA_TIME_DATA_ENUM>(0)), BIG_TIME(1500, BIG_TIME::PICOSECOND));
    EXPECT_EQ(node->get_cga_int_at_alt(7, 1), 1023);
    EXPECT_EQ(node->get_cga_int_at2(8, 1, 2), 77);

    // Most of these keys are near misses. Bits 6 exists under the alternative kind alone, bits at
    // 5 exists for index 2 but not 3, and the last call swaps the indices 1 and 2. Each must fail
    // and not fall back to a neighbour or to a default value.
    const std::function<void()> missing[] = {
        [&] { node->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(91)); },
        [&] { node->get_cga_bits(6); },
        [&] { node->get_cga_bits_at(5, 3); },
        [&] { node->get_cga_int(static_cast<CGA_INT_DATA_ENUM>(13)); },
        [&] { node->get_cga_int_alt(5); },
        [&] { node->get_cga_int_at(5, 0); },
        [&] { node->get_cga_bits_alt(5); },
        [&] { node->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(1)); },
        [&] { node->get_cga_time(static_cast<CGA_TIME_DATA_ENUM>(1)); },
        [&] { node->get_cga_int_at_alt(7, 2); },
        [&] { node->get_cga_int_at2(8, 2, 1); },
    };
    for (const auto& call : missing) EXPECT_EQ(internal_error_of(call), "Could not retrieve CGA parameter");
    // With no interface the same calls fail earlier, at the check of the interface, so the message
    // changes although the keys are just as absent.
    cga_set_current_interface(nullptr);
    for (const auto& call : missing) EXPECT_EQ(internal_error_of(call), "iface != NULL");
    // The current interface is global state. Without this call, later tests in the same process
    // would find none and fail.
    cga_restore_default_interface();
}

TEST(AtomNodes, LutMasksOfLogicCellsOnly) {
    NETLIST_BUILDER b;
    CDB_ATOM_NODE* lut = b.atom(1, CDB_ATOM_CALDRIX_LCELL_COMB, "lut");
    lut->set_lutmask(CDB_LUTMASK(6, 0xF0F0F0F0F0F0F0F0ull), false);
    // The flag selects which of two masks is set: false is read back by get_lutmask and true by
    // get_adder_lutmask. Setting the second leaves the first as it was.
    lut->set_lutmask(CDB_LUTMASK(4, 0x6996), true);
    b.atom(2, CDB_ATOM_CALDRIX_FF, "ff");
    ATOM_NETLIST view(b.netlist.get(), nullptr);
    EXPECT_EQ(view.get_lutmask(1), 0xF0F0F0F0F0F0F0F0ull);
    EXPECT_EQ(view.get_adder_lutmask(1), 0x6996u);
    // A flip-flop has no mask, and both paths, by id through the view and directly on the node,
    // refuse with the same message instead of returning 0.
    EXPECT_EQ(internal_error_of([&] { view.get_lutmask(2); }), "unknown LCELL COMB atom");
    EXPECT_EQ(internal_error_of([&] { view.get_node(2)->get_adder_lutmask(); }), "unknown LCELL COMB atom");
}

TEST(AtomNodes, NotImplementedSlots) {
    NETLIST_BUILDER b;
    CDB_ATOM_NODE* n = b.atom(1, CDB_ATOM_CALDRIX_FF, "ff");
    NETLIST_BUILDER::iterm(n, DB_INPUT_DATAIN);
    ATOM_NETLIST view(b.netlist.get(), nullptr);
    NODE_PTR node = view.get_node(1);
    ITERM_PTR term = node->get_iterm_by_type(ITERM_SYMBOL("DATAIN"), 0);
    const std::pair<const char*, std::function<void()>> slots[] = {
        {"re_query", [&] { node->re_query(0); }},
        {"get_blc_port", [&] { node->get_blc_port(true); }},
        {"get_driver_node(type)", [&] { node->get_driver_node(DB_INPUT_DATAIN); }},
        {"get_driver_node()", [&] { node->get_driver_node(); }},
        {"ITERM::get_driver_node", [&] { term->get_driver_node(); }},
    };
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.first);
        // The exception is caught here directly because its module tag and file are checked as
        // well as its text.
        try {
            slot.second();
            // Reached only when the slot returns normally, which counts as a failure.
            ADD_FAILURE() << "no internal error";
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), "Not implemented");
            EXPECT_EQ(e.module_tag(), "U2B2_CDB");
            EXPECT_EQ(e.file(), "u2b2_netlist");
        }
    }
}

TEST(AtomViewFaults, IdsWithoutNodeAndTermsWithoutRoutingEquivalent) {
    NETLIST_BUILDER b;
    CDB_ATOM_NODE* n = b.atom(1, CDB_ATOM_CALDRIX_LCELL_COMB, "lut");
    NETLIST_BUILDER::iterm(n, DB_INPUT_DATAA);
    NETLIST_BUILDER::oterm(n, DB_OUTPUT_COMB_OUT);
    CDB_ATOM_NODE* nameless = b.atom(2, CDB_ATOM_CALDRIX_FF);
    (void)nameless;
    ATOM_NETLIST view(b.netlist.get(), nullptr);
    const std::string no_atom = "There is no atom with id 42 in the netlist";
    // Queries by id on the view raise an error for an unknown id, unlike get_node, which returns
    // an empty handle.
    EXPECT_EQ(internal_error_of([&] { view.has_location(42); }), no_atom);
    EXPECT_EQ(internal_error_of([&] { view.get_lutmask(42); }), no_atom);
    EXPECT_EQ(internal_error_of([&] { view.get_adder_lutmask(42); }), no_atom);
    const std::string no_equivalent = "The term has no equivalent routing object";
    EXPECT_EQ(internal_error_of([&] { view.get_node(1)->get_iterm_by_type(ITERM_SYMBOL("DATAA"), 0)->get_re_gid(); }),
              no_equivalent);
    EXPECT_EQ(internal_error_of([&] { view.get_node(1)->get_oterm_by_type(OTERM_SYMBOL("COMB_OUT"), 0)->get_re_gid(); }),
              no_equivalent);
    // A node may exist without an instance name; asking for the name is then an error and does not
    // give an empty string.
    EXPECT_EQ(internal_error_of([&] { view.get_node(2)->get_name(); }), "iname != NULL");
    // Without the configuration-store manager.
    EXPECT_EQ(internal_error_of([&] { view.get_location(1, false); }), "db_manager != NULL");
    // These checks hold only while no manager instance exists, so a test that creates one has to
    // destroy it before it ends.
    EXPECT_EQ(internal_error_of([&] { view.get_element_type(1, false); }), "db_manager != NULL");
    EXPECT_EQ(internal_error_of([&] { view.get_phys_impl(1); }), "db_manager != NULL");
}

TEST(AtomLocations, ThroughTheManagerAndTheDevice) {
    u2test::DEVICE_ENV env;
    NETLIST_BUILDER b;
    const unsigned ff_gid = env.place_gid(1, 1, 3);
    ASSERT_NE(ff_gid, DEV_ILLEGAL_GLOBAL_ID);
    b.atom(1, CDB_ATOM_CALDRIX_FF, "ff", ff_gid);
    b.atom(2, CDB_ATOM_CALDRIX_FF, "unplaced");
    ATOM_NETLIST view(b.netlist.get(), nullptr);
    // This is asked before the manager is created, so has_location does not depend on it, whereas
    // get_location does.
    EXPECT_TRUE(view.has_location(1));
    EXPECT_FALSE(view.has_location(2));

    U2B2_CFG_DB_MANAGER* manager = U2B2_CFG_DB_MANAGER::create_instance();
    manager->set_location(1, GEN_COORD(1, 1, 3, 0));
    // The fourth coordinate comes back as -1 although 0 was stored with the location.
    EXPECT_EQ(view.get_location(1, false), DBCM_COORDINATE(1, 1, 3, -1));
    // With true, the answer is for the enclosing top-level block: z goes from 3 to 0, and the
    // element type below changes from FF to LAB in the same way.
    EXPECT_EQ(view.get_location(1, true), DBCM_COORDINATE(1, 1, 0, -1));
    EXPECT_EQ(view.get_element_type(1, false), LOCATION_ELEMENT_SYMBOL("FF"));
    EXPECT_EQ(view.get_element_type(1, true), LOCATION_ELEMENT_SYMBOL("LAB"));
    EXPECT_EQ(view.get_phys_impl(1), PHYS_IMPL_SYMBOL("DEFAULT"));
    // The physical implementation belongs to the placed block, so it is set through the gid. The
    // view reads DEFAULT before this call and the new value after it.
    ASSERT_TRUE(env.die->get_place_info()->set_physical_implementation(ff_gid, static_cast<DEV_PHYS_IMPL_ENUM>(2)));
    EXPECT_EQ(view.get_phys_impl(1), PHYS_IMPL_SYMBOL(dstr_get_debug_string(static_cast<DEV_PHYS_IMPL_ENUM>(2))));
    U2B2_CFG_DB_MANAGER::destroy_instance();
}

TEST(AtomLocationNames, UnplacedTopLevelAndTwoLevelsDownWithOneNotice) {
    u2test::DEVICE_ENV env;
    NETLIST_BUILDER b;
    b.atom(1, CDB_ATOM_CALDRIX_FF, "unplaced");
    b.atom(2, CDB_ATOM_CALDRIX_LCELL_COMB, "lab", env.place_gid(1, 1, 0));
    b.atom(3, CDB_ATOM_CALDRIX_LCELL_COMB, "le", env.place_gid(1, 1, 2));
    // The trailing numbers in a name are z values along the chain of parents. The block at z 3
    // lies in the one at z 1, which lies in the LAB, giving "lab_x1_y1.le1.ff3".
    b.atom(4, CDB_ATOM_CALDRIX_FF, "ff", env.place_gid(1, 1, 3));
    b.atom(5, CDB_ATOM_CALDRIX_IO_PAD, "pad", env.place_gid(0, 1, 0));
    ATOM_NETLIST view(b.netlist.get(), nullptr);
    // The capture must exist before the first name is asked for, since the notice is written
    // during that call.
    MSG_CAPTURE capture;
    struct CASE {
        unsigned id;
        const char* name;
    };
    for (const CASE& c : {CASE{1, ""}, CASE{2, "lab_x1_y1"}, CASE{3, "lab_x1_y1.le2"}, CASE{4, "lab_x1_y1.le1.ff3"},
                          CASE{5, "io_x0_y1"}, CASE{1, ""}, CASE{4, "lab_x1_y1.le1.ff3"}})
        EXPECT_EQ(view.get_node(c.id)->get_location_name(), c.name) << c.id;
    const std::vector<std::string>& lines = capture.debug_lines();
    // The unplaced atom is asked for twice, at the start and near the end, yet there are four
    // lines and not eight: the second query is silent.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "****** HACK WARNING ******");
    EXPECT_NE(lines[1].find("contains a hack by Returning empty str for unplaced atoms and is tracked by case 99037"),
              std::string::npos);
    EXPECT_EQ(lines[2], "\tDescription: All atoms of interest must be placed. YULD should filter out by atom type.");
    EXPECT_EQ(lines[3], "**** END HACK WARNING ****");
    // The free function does not accept the illegal gid. The empty string for an unplaced atom
    // therefore comes from get_location_name on the node.
    EXPECT_EQ(internal_error_of([] { u2b2_get_location_name(DEV_ILLEGAL_GLOBAL_ID); }),
              "global_id != DEV_ILLEGAL_GLOBAL_ID");
}

TEST(AtomLocationNames, WithoutBundleOrDeviceTheMissingPieceIsNamed) {
    NETLIST_BUILDER b;
    // The gid is written out by hand because there is no device yet to supply one.
    b.atom(1, CDB_ATOM_CALDRIX_FF, "ff", 0x02000004u);
    ATOM_NETLIST view(b.netlist.get(), nullptr);
    EXPECT_EQ(internal_error_of([&] { view.get_node(1)->get_location_name(); }), "There is no current device");
    // Created only now because the check above needs the state without a current device. The
    // argument false leaves out the bundle, so the next call gets past the device and fails on the
    // bundle.
    u2test::DEVICE_ENV env(false);
    EXPECT_EQ(internal_error_of([&] { u2b2_get_location_name(env.place_gid(1, 1, 0)); }),
              "There is no block-configuration bundle to name locations by");
}
