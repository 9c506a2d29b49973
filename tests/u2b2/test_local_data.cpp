// Local data (set once, copied by value) and the views that answer from it,
// and the prototype view's node groups.
#include <gtest/gtest.h>

#include "u2b2_atom_netlist_local_data.h"
#include "u2b2_netlist_factory.h"
#include "u2b2_test_support.h"

using namespace U2B2_NETLIST;
using u2test::internal_error_of;
using u2test::NETLIST_BUILDER;

namespace {
DEV_LOCATION at(int x, int y, int z) {
    DEV_LOCATION l;
    l[DEV_LOCATION_X] = x;
    l[DEV_LOCATION_Y] = y;
    l[DEV_LOCATION_Z] = z;
    return l;
}

// Each step dereferences the node handle, so the walk relies on the iterator passing over null
// entries in the netlist. PrototypeGroups puts one in the list to check that.
std::vector<unsigned> walk_ids(const NETLIST& netlist) {
    std::vector<unsigned> ids;
    for (NODE_ITERATOR_PTR it = netlist.node_begin(), end = netlist.node_end(); it->not_equal(*end); it->next())
        ids.push_back(it->get()->get_id());
    return ids;
}
}  // namespace

TEST(LocalData, SetOnceReadSetValuesAndCopiesStandApart) {
    ATOM_NETLIST_LOCAL_DATA data;
    data.set_location(3, at(1, 2, 3));
    data.set_lutmask(3, 0xABCDull);
    // The expected text is the condition that failed inside the setter. A second value for id 3 is
    // refused and the first one stays, as the copies below show by still giving 1, 2, 3 and
    // 0xABCD.
    EXPECT_EQ(internal_error_of([&] { data.set_location(3, at(0, 0, 0)); }), "found == m_id_to_location.end()");
    EXPECT_EQ(internal_error_of([&] { data.set_lutmask(3, 1); }), "found == m_id_to_lutmask.end()");
    EXPECT_EQ(internal_error_of([&] { data.get_location(4); }), "found != m_id_to_location.end()");
    uint64_t mask = 0;
    EXPECT_EQ(internal_error_of([&] { data.get_lutmask(4, mask); }), "found != m_id_to_lutmask.end()");

    // Both kinds of copy are made before id 4 enters the source. If they shared the source's maps
    // they would answer for id 4; instead they must raise the not-found error.
    ATOM_NETLIST_LOCAL_DATA copy(data);
    ATOM_NETLIST_LOCAL_DATA assigned;
    assigned = data;
    data.set_location(4, at(7, 7, 7));
    data.set_lutmask(4, 9);
    for (const ATOM_NETLIST_LOCAL_DATA* d : {&copy, &assigned}) {
        EXPECT_EQ(d->get_location(3), at(1, 2, 3));
        d->get_lutmask(3, mask);
        EXPECT_EQ(mask, 0xABCDull);
        EXPECT_EQ(internal_error_of([&] { d->get_location(4); }), "found != m_id_to_location.end()");
    }
}

TEST(LocalData, TheViewAnswersFromIt) {
    NETLIST_BUILDER b;
    b.atom(1, CDB_ATOM_CALDRIX_LCELL_COMB, "lut");
    b.atom(2, CDB_ATOM_CALDRIX_FF, "ff");
    b.atom(3, CDB_ATOM_CALDRIX_RAM, "ram");
    ATOM_NETLIST_LOCAL_DATA data;
    data.set_location(1, at(4, 5, 6));
    data.set_lutmask(1, 0x8000ull);
    std::unique_ptr<NETLIST> view(U2B2_NETLIST_FACTORY::create(nullptr, b.netlist.get(), &data));
    // The view says yes even for atom 2, which has no stored location, and for 77, which has no
    // atom. A true answer therefore does not promise that get_location succeeds: the call for 2
    // below raises an internal error.
    for (unsigned id : {1u, 2u, 77u}) EXPECT_TRUE(view->has_location(id)) << id;
    EXPECT_EQ(view->get_location(1, true), DBCM_COORDINATE(4, 5, 6, -1));
    EXPECT_EQ(view->get_lutmask(1), 0x8000ull);
    EXPECT_EQ(view->get_adder_lutmask(1), 0x8000ull);
    EXPECT_EQ(view->get_element_type(1, false), LOCATION_ELEMENT_SYMBOL("LAB"));
    EXPECT_EQ(view->get_element_type(2, true), LOCATION_ELEMENT_SYMBOL("LAB"));
    EXPECT_EQ(view->get_element_type(3, false), LOCATION_ELEMENT_SYMBOL("fake_bogus_element"));
    EXPECT_EQ(internal_error_of([&] { view->get_element_type(77, false); }),
              "There is no atom with id 77 in the netlist");
    EXPECT_EQ(internal_error_of([&] { view->get_location(2, false); }), "found != m_id_to_location.end()");
    EXPECT_EQ(internal_error_of([&] { view->get_lutmask(2); }), "found != m_id_to_lutmask.end()");
}

// The walked ids describe iteration alone. Lookup by id does not depend on the group: with group 7
// nothing is walked, yet nodes 5, 2 and 9 are still found.
struct GROUP_CASE {
    const char* name;
    int group;
    bool with_nodes;
    std::vector<unsigned> walked;
};

class PrototypeGroups : public ::testing::TestWithParam<GROUP_CASE> {};

TEST_P(PrototypeGroups, IterateTheChosenGroupAndFindEveryNode) {
    const GROUP_CASE& c = GetParam();
    CDB_CHIP_DB_ENTRY entry(0);
    NETLIST_BUILDER b;
    if (c.with_nodes) {
        b.atom(5, CDB_ATOM_CALDRIX_FF, "a");
        // A null entry between atoms 5 and 2. Group 1 must skip it and give 5, 2, 9, which is list
        // order and not id order.
        b.netlist->add_node(nullptr);
        b.atom(2, CDB_ATOM_CALDRIX_FF, "b");
        b.atom(9, CDB_ATOM_CALDRIX_FF, "c");
    } else {
        b.netlist->add_node(nullptr);
    }
    // release() ends the builder's hold on the netlist, so that it is not deleted a second time
    // when the builder goes out of scope.
    entry.set_atom_netlist(b.netlist.release());
    ATOM_NETLIST_PROTOTYPE prototype(&entry, c.group);
    EXPECT_EQ(walk_ids(prototype), c.walked);
    if (c.with_nodes) {
        for (unsigned id : {5u, 2u, 9u}) EXPECT_EQ(prototype.get_node(id)->get_id(), id);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrototypeGroups,
    ::testing::Values(GROUP_CASE{"Group1AllInListOrder", 1, true, {5, 2, 9}}, GROUP_CASE{"Group0None", 0, true, {}},
                      GROUP_CASE{"OtherGroupEmpty", 7, true, {}}, GROUP_CASE{"NegativeGroupEmpty", -1, true, {}},
                      GROUP_CASE{"NoNodesGroup1Empty", 1, false, {}}, GROUP_CASE{"NoNodesGroup0Empty", 0, false, {}}),
    [](const ::testing::TestParamInfo<GROUP_CASE>& info) { return std::string(info.param.name); });

TEST(Prototype, FactoryMakesGroupZeroAndItsIteratorsAreOfAnotherKind) {
    CDB_CHIP_DB_ENTRY entry(0);
    NETLIST_BUILDER b;
    b.atom(1, CDB_ATOM_CALDRIX_FF, "a");
    // The raw pointer is kept because b.netlist is null after release(), and the plain view below
    // needs the same netlist.
    CDB_ATOM_NETLIST* netlist = b.netlist.release();
    entry.set_atom_netlist(netlist);
    std::unique_ptr<NETLIST> prototype(U2B2_NETLIST_FACTORY::create_atom_netlist(&entry));
    EXPECT_TRUE(walk_ids(*prototype).empty());
    EXPECT_EQ(prototype->get_node(1)->get_id(), 1u);
    ATOM_NETLIST plain(netlist, nullptr);
    NODE_ITERATOR_PTR a = prototype->node_begin();
    NODE_ITERATOR_PTR other = plain.node_begin();
    // Both iterators run over one netlist, so what the comparison rejects is the other iterator's
    // kind and not its content.
    EXPECT_EQ(internal_error_of([&] { a->not_equal(*other); }), "other_proxy != NULL");
    EXPECT_EQ(internal_error_of([] { ATOM_NETLIST_PROTOTYPE p(nullptr, 1); }), "The chip database entry is null");
}
