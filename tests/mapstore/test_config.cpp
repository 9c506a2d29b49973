// The configuration record: atoms and the manager's atom-to-record map,
// children and their bridge, records made from path trees, the one atom of a
// basic type and locations through the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>


#include "mapstore_test_support.h"

namespace {

using mstest::internal_error_of;

// Records declared inside a test body are destroyed before TearDown runs, so they can still take
// their atoms out of the manager's map. mgr() looks the instance up without creating it, which
// lets tests check that none exists.
class ConfigTest : public ::testing::Test {
protected:
    void TearDown() override { U2B2_CFG_DB_MANAGER::destroy_instance(); }
    static U2B2_CFG_DB_MANAGER* mgr() { return U2B2_CFG_DB_MANAGER::get_instance(); }
};

TEST_F(ConfigTest, ANewRecordIsEmptyWhateverItsChildrenAndProperties) {
    U2B2_CONFIG parent(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    EXPECT_EQ(parent.get_module(), "lab");
    EXPECT_EQ(parent.get_type(), "la_lab");
    EXPECT_EQ(parent.get_hpath(), nullptr);
    EXPECT_EQ(parent.get_netlist_bridge(), nullptr);
    U2B2_CONFIG child(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    // The child is a local object, which works because add_child does not take ownership. Neither
    // the child nor the property set next makes the parent non-empty, as is_empty looks at the
    // record's own atoms.
    parent.add_child(BCM_SYMBOL("le0"), &child);
    parent.properties().set_int32(VSYM("width"), 7);
    EXPECT_TRUE(parent.is_empty());
    child.add_atom(3);
    EXPECT_TRUE(parent.is_empty()) << "a child's atoms are not the parent's";
    EXPECT_FALSE(child.is_empty());
    // A default-made record has null symbols for module and type rather than symbols with empty
    // text.
    U2B2_CONFIG unnamed;
    EXPECT_TRUE(unnamed.get_module().is_null());
    EXPECT_TRUE(unnamed.get_type().is_null());
}

TEST_F(ConfigTest, AtomsIterateInIdOrderAndMapToTheirRecord) {
    U2B2_CONFIG r(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    EXPECT_EQ(mgr(), nullptr);
    // Id 2 is given twice and the ids are out of order; the record keeps each id once and iterates
    // as 2, 5, 9.
    for (unsigned id : {9u, 2u, 5u, 2u}) r.add_atom(id);
    ASSERT_NE(mgr(), nullptr) << "add_atom makes the manager";
    EXPECT_EQ(std::vector<unsigned>(r.begin(), r.end()), (std::vector<unsigned>{2, 5, 9}));
    EXPECT_EQ(mgr()->get_config(5), &r);
    // Removing an atom changes two places, the record's own set and the manager's map. The entries
    // of the record's other atoms stay, as the check on atom 9 shows.
    r.remove_atom(5);
    EXPECT_FALSE(r.has_atom(5));
    EXPECT_EQ(mgr()->get_config(5), nullptr);
    EXPECT_EQ(mgr()->get_config(9), &r);
}

// An atom in two records: the last one to add it owns the entry, and
// destroying the other one leaves that entry alone.
struct TWO_RECORDS_CASE {
    const char* name;
    bool destroy_first;   // else the second (the one the entry names)
    bool via_remove;      // remove_atom instead of destruction
    // True in just the cases that act on the first record, since the entry for the atom names the
    // second one by then.
    bool entry_survives;
};
class TwoRecords : public ::testing::TestWithParam<TWO_RECORDS_CASE> {
protected:
    void TearDown() override { U2B2_CFG_DB_MANAGER::destroy_instance(); }
};
// Dropping an atom must compare the manager's entry with the record itself before clearing it.
// Otherwise the death of the earlier record would erase the link to the later one, which is still
// alive and still has the atom.
TEST_P(TwoRecords, OnlyTheNamedRecordDropsTheEntry) {
    const TWO_RECORDS_CASE& c = GetParam();
    auto* first = new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    auto* second = new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    first->add_atom(4);
    // The later call takes over the manager's entry but leaves the atom in the first record, so
    // both answer true to has_atom while get_config names the second.
    second->add_atom(4);
    EXPECT_TRUE(first->has_atom(4));
    EXPECT_TRUE(second->has_atom(4));
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_instance();
    EXPECT_EQ(m->get_config(4), second);
    // A reference to the pointer, so that setting it to null after the delete also clears first or
    // second. The two deletes at the end then hit null for the record already gone instead of
    // freeing it twice.
    U2B2_CONFIG*& gone = c.destroy_first ? first : second;
    if (c.via_remove) {
        gone->remove_atom(4);
    } else {
        delete gone;
        gone = nullptr;
    }
    if (c.entry_survives)
        EXPECT_EQ(m->get_config(4), second);
    else
        EXPECT_EQ(m->get_config(4), nullptr);
    // In the remove cases both records are still alive here, in the destroy cases just one.
    // Whichever remains, the entry for atom 4 must be gone once both are deleted.
    delete first;
    delete second;
    EXPECT_EQ(m->get_config(4), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Cases, TwoRecords,
                         ::testing::Values(TWO_RECORDS_CASE{"destroy_earlier", true, false, true},
                                           TWO_RECORDS_CASE{"remove_from_earlier", true, true, true},
                                           TWO_RECORDS_CASE{"destroy_later", false, false, false},
                                           TWO_RECORDS_CASE{"remove_from_later", false, true, false}),
                         [](const ::testing::TestParamInfo<TWO_RECORDS_CASE>& i) { return std::string(i.param.name); });

TEST_F(ConfigTest, ChildrenAreUniqueByNameAndTakeTheBridge) {
    mstest::FAKE_NETLIST atoms;
    mstest::FAKE_BRIDGE bridge(&atoms);
    U2B2_CONFIG root, child, grandchild, late;
    root.add_child(BCM_SYMBOL("b"), &child);
    child.add_child(BCM_SYMBOL("c"), &grandchild);
    EXPECT_EQ(child.get_parent(), &root);
    EXPECT_EQ(grandchild.get_parent(), &child);
    // The refused child is not attached, so the same object can be added further down under
    // another name.
    EXPECT_EQ(internal_error_of([&] { root.add_child(BCM_SYMBOL("b"), &late); }), "! child_exists(name)");
    EXPECT_EQ(internal_error_of([&] { root.get_child(BCM_SYMBOL("zz")); }), "iter != m_children.end()");
    EXPECT_FALSE(root.child_exists(BCM_SYMBOL("zz")));
    EXPECT_EQ(root.get_child(BCM_SYMBOL("b")), &child);

    // The bridge is pushed down through the existing children at the moment it is set, so reading
    // it on a record does not depend on walking up to the parent.
    root.set_netlist_bridge(&bridge);
    EXPECT_EQ(grandchild.get_netlist_bridge(), &bridge) << "the bridge reaches grandchildren";
    // The test just compares this pointer with what the grandchild answers, which shows that the
    // abstraction travels down the tree like the bridge.
    auto* abstraction = reinterpret_cast<U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION*>(&atoms);
    root.set_netlist_abstraction(abstraction);
    EXPECT_EQ(grandchild.get_netlist_abstraction(), abstraction);
    // What a late child gets differs: it takes the parent's bridge, but the netlist abstraction
    // stays null until set_netlist_abstraction is called again on the parent or on the child
    // itself.
    root.add_child(BCM_SYMBOL("a"), &late);
    EXPECT_EQ(late.get_netlist_bridge(), &bridge) << "a child added later takes the bridge of the moment";
    EXPECT_EQ(late.get_netlist_abstraction(), nullptr) << "add_child passes the bridge only";
    std::vector<std::string> names;
    // "a" was added after "b" but is listed first, since iteration follows the text of the names
    // and not the order of adding.
    for (auto it = root.children_begin(); it != root.children_end(); ++it) names.push_back(it->first.cname());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

// Lookups go by symbol id while iteration goes by name: children whose
// names were made in an order unlike their texts' order are each found,
// listed by name, and an entry changed through the map's iterator is what a
// lookup then answers.
TEST_F(ConfigTest, ManyChildrenFoundByIdListedByName) {
    U2B2_CONFIG root;
    std::vector<std::unique_ptr<U2B2_CONFIG>> kids;
    std::vector<std::string> texts;
    // 17 and 40 have no common factor, so i * 17 % 40 gives each number from 0 to 39 once in mixed
    // order: 0, 17, 34, 11 and so on. Symbols are thus created in an order unlike that of their
    // texts.
    for (int i = 0; i < 40; ++i) texts.push_back("kid_" + std::to_string((i * 17) % 40) + "_z");
    for (const std::string& t : texts) {
        kids.emplace_back(new U2B2_CONFIG());
        root.add_child(BCM_SYMBOL(t), kids.back().get());
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(root.child_exists(BCM_SYMBOL(texts[i]))) << texts[i];
        EXPECT_EQ(root.get_child(BCM_SYMBOL(texts[i])), kids[i].get()) << texts[i];
    }
    EXPECT_FALSE(root.child_exists(BCM_SYMBOL("kid_40_z")));
    // A null symbol is a valid question and is answered with false, like a name that was never
    // added.
    EXPECT_FALSE(root.child_exists(BCM_SYMBOL()));
    std::vector<std::string> listed;
    for (auto it = root.children_begin(); it != root.children_end(); ++it) listed.push_back(it->first.cname());
    std::vector<std::string> sorted = texts;
    // The order is by characters and not by number: "kid_10_z" comes before "kid_1_z", because '0'
    // sorts before '_'.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(listed, sorted);
    std::vector<std::string> entries;
    for (const auto* entry : root.child_entries()) entries.push_back(entry->first.cname());
    EXPECT_EQ(entries, sorted) << "the entries walk in the map's order";
    U2B2_CONFIG other;
    // Writing through the iterator bypasses add_child. A lookup structure kept beside the map must
    // therefore not hold its own copy of the child pointer, or get_child would go on answering the
    // old record.
    root.children_begin()->second = &other;
    EXPECT_EQ(root.get_child(BCM_SYMBOL(sorted.front())), &other);
    EXPECT_EQ(root.child_entries().front()->second, &other);
}

TEST_F(ConfigTest, KeptAnswersHoldOnlyWhileWhatTheyCameFromIsUnchanged) {
    U2B2_CONFIG record;
    // The two integers serve just as distinct addresses to stand for chips; their values play no
    // part.
    int chip = 0, other_chip = 0;
    BCM_SYMBOL type;
    const VSYM_HPATH* path = nullptr;
    EXPECT_FALSE(record.find_chip_block(&chip, 5, type, path)) << "nothing kept yet";
    // A null chip with count 0 looks like the key of a record that has kept nothing, so it has to
    // miss explicitly instead of matching by accident.
    EXPECT_FALSE(record.find_chip_block(nullptr, 0, type, path)) << "no chip is never one kept";
    BCM_HPATH tree;
    const BCM_HPATH* block = tree.use_element(BCM_SYMBOL("blk"));
    // An answer is kept under the chip's address and the number given with it. Both must match on
    // lookup, so a changed number makes the answer stale even for the same chip.
    record.keep_chip_block(&chip, 5, BCM_SYMBOL("io_gpio_oreg"), block);
    ASSERT_TRUE(record.find_chip_block(&chip, 5, type, path));
    EXPECT_EQ(type, BCM_SYMBOL("io_gpio_oreg"));
    EXPECT_EQ(path, block);
    EXPECT_FALSE(record.find_chip_block(&other_chip, 5, type, path)) << "another chip";
    EXPECT_FALSE(record.find_chip_block(&chip, 6, type, path)) << "the chip has made instances since";
    // Setting the path drops the kept answer even though this is the very path that was kept with
    // it. Whoever sets a path has to expect the next lookup to miss.
    record.set_hpath(block);
    EXPECT_FALSE(record.find_chip_block(&chip, 5, type, path)) << "a new path";

    EXPECT_EQ(record.find_pad_indices(), nullptr) << "nothing kept yet";
    record.properties().set_int32(VSYM("7"), 3);
    // The kept list is stored as given: atom 9 has no property in the table, and its index -1 is
    // an ordinary value. That is why find reports success separately from the index.
    record.keep_pad_indices({{7, 3}, {9, -1}});
    ASSERT_NE(record.find_pad_indices(), nullptr);
    int32_t pad = 0;
    EXPECT_TRUE(record.find_pad_indices()->find(9, pad));
    EXPECT_EQ(pad, -1);
    // Any write or removal, of any name and kind, drops them.
    const std::vector<std::function<void(VSYM_PROPERTY_TABLE&)>> writes = {
        [](VSYM_PROPERTY_TABLE& t) { t.set_int32(VSYM("7"), 4); },
        [](VSYM_PROPERTY_TABLE& t) { t.set_bool(VSYM("other"), true); },
        [](VSYM_PROPERTY_TABLE& t) { t.set_symbol(VSYM("mode"), VSYM("x")); },
        [](VSYM_PROPERTY_TABLE& t) { t.set_bitvec(VSYM("bits"), VTL_BOOL_VECTOR()); },
        [](VSYM_PROPERTY_TABLE& t) { EXPECT_TRUE(t.remove(VSYM("7"))); },
    };
    for (std::size_t i = 0; i < writes.size(); ++i) {
        // The list is kept anew in each round because the previous write dropped it. Without this
        // the check after the write would pass for the wrong reason.
        record.keep_pad_indices({{7, 3}});
        ASSERT_NE(record.find_pad_indices(), nullptr) << i;
        writes[i](record.properties());
        EXPECT_EQ(record.find_pad_indices(), nullptr) << "write " << i;
    }
    // A removal that removes nothing, and reads, leave them.
    record.keep_pad_indices({{7, 3}});
    // A removal that finds nothing returns false and counts as no change. Reading a missing
    // integer gives 0 and does not create the property, so the kept list survives both.
    EXPECT_FALSE(record.properties().remove(VSYM("never")));
    EXPECT_EQ(record.properties().get_int32(VSYM("never")), 0);
    EXPECT_NE(record.find_pad_indices(), nullptr);

    // Kept symbols: the same rule, beside the pad indices.
    EXPECT_EQ(record.find_kept_symbols(), nullptr) << "nothing kept yet";
    // A kept pair may have a null value, and a whole pair may be null; both are stored by
    // position, so the caller can find each answer at its own index.
    record.keep_symbols({{{VSYM("mode"), VSYM("SDR_MODE")}, {VSYM("sync"), VSYM()}, {}}});
    ASSERT_NE(record.find_kept_symbols(), nullptr);
    EXPECT_EQ((*record.find_kept_symbols())[0].second, VSYM("SDR_MODE"));
    EXPECT_TRUE((*record.find_kept_symbols())[2].first.is_null());
    EXPECT_NE(record.find_pad_indices(), nullptr) << "keeping symbols writes nothing";
    // A single write makes both kinds of kept answers stale, whether or not they were made from
    // the property that changed.
    record.properties().set_symbol(VSYM("mode"), VSYM("DDR_MODE"));
    EXPECT_EQ(record.find_kept_symbols(), nullptr);
    EXPECT_EQ(record.find_pad_indices(), nullptr);
}

// Pad indices by atom id, close ids (a table by id) and far ones (a sorted
// list): each atom its own index, every other id none.
TEST_F(ConfigTest, PadIndicesAnswerEachAtomAndNoOther) {
    using PADS = std::vector<std::pair<unsigned, int32_t>>;
    // The cases cover an empty list, a single id 0, close ids with gaps, a range that starts well
    // above zero, and ids far apart, the last of them beyond the range of a signed int. The final
    // case uses the extreme index values, so no index can double as a marker for "not found".
    const std::vector<PADS> cases = {
        {},
        {{0, 4}},
        {{7, 3}, {8, -1}, {12, 47}},
        {{100, 0}, {101, 1}, {110, 2}, {575, 47}},
        {{1, 2}, {70000, 5}, {4000000000u, -7}},
        {{5, INT32_MIN}, {6, INT32_MAX}},
    };
    for (const PADS& pads : cases) {
        const U2B2_CONFIG::ATOM_PAD_INDICES indices(pads);
        EXPECT_EQ(indices.size(), pads.size());
        // These sit next to the ids in the cases: 99, 102 and 576 surround or fall between entries
        // of the fourth, and 69999 and 70001 enclose one of the fifth. Ids below the lowest entry
        // matter because an unsigned offset such as 0 - 100 wraps to a huge number.
        std::vector<unsigned> others = {0, 1, 2, 6, 9, 99, 102, 576, 69999, 70001, 4000000001u, 0xFFFFFFFFu};
        for (const auto& p : pads) {
            int32_t got = 12345;
            EXPECT_TRUE(indices.find(p.first, got)) << p.first;
            EXPECT_EQ(got, p.second) << p.first;
            // Ids that the case does contain are taken out, such as 6 in the last one, so what
            // remains must not be found.
            others.erase(std::remove(others.begin(), others.end(), p.first), others.end());
        }
        for (unsigned id : others) {
            // A failed lookup must leave the output alone, so callers may preset a default. The
            // preset value is not an index in any of the cases and would reveal a write.
            int32_t got = 12345;
            EXPECT_FALSE(indices.find(id, got)) << id;
            EXPECT_EQ(got, 12345) << "untouched";
        }
    }
}

TEST_F(ConfigTest, NoTwoTablesNorTwoStatesShareAVersion) {
    std::unique_ptr<VSYM_PROPERTY_TABLE> a(VSYM_PROPERTY_TABLE::create());
    const uint64_t first = a->version();
    // No table starts at version 0, which leaves that value free to mean that nothing has been
    // seen yet.
    EXPECT_NE(first, 0u);
    a->set_int32(VSYM("k"), 1);
    const uint64_t second = a->version();
    EXPECT_NE(second, first);
    // The table does not compare values before it counts a write. Anything kept for the old
    // version is dropped even though the content is the same.
    a->set_int32(VSYM("k"), 1);
    EXPECT_NE(a->version(), second) << "a write of the same value is a write";
    // A table made where another was freed still has a version of its own.
    const uint64_t old_version = a->version();
    a.reset(VSYM_PROPERTY_TABLE::create());
    std::unique_ptr<VSYM_PROPERTY_TABLE> b(VSYM_PROPERTY_TABLE::create());
    EXPECT_NE(a->version(), old_version);
    // Versions have to differ between tables too, not just within one. With a counter starting
    // afresh in each table, two new tables would share a version and could be mistaken for each
    // other.
    EXPECT_NE(a->version(), b->version());
}

TEST_F(ConfigTest, HierarchicalRecordsFollowThePathTree) {
    BCM_HPATH tree;
    // An element without children, so the record made for it gets its path and no child records.
    BCM_HPATH* flat = tree.use_element(BCM_SYMBOL("flat"));
    BCM_HPATH* top = tree.use_element(BCM_SYMBOL("top"));
    top->use_element(BCM_SYMBOL("y"))->use_element(BCM_SYMBOL("leaf"));
    top->use_element(BCM_SYMBOL("x"));

    U2B2_CONFIG single(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    single.create_hier_config(flat);
    EXPECT_EQ(single.get_hpath(), flat);
    EXPECT_EQ(single.children_begin(), single.children_end());

    U2B2_CONFIG root(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    // The record itself stands for "top" and takes its path; each element below gets a record
    // named after it, with the module and type of the record above. Here that makes x, y and,
    // below y, leaf.
    root.create_hier_config(top);
    ASSERT_TRUE(root.child_exists(BCM_SYMBOL("x")));
    ASSERT_TRUE(root.child_exists(BCM_SYMBOL("y")));
    U2B2_CONFIG* y = root.get_child(BCM_SYMBOL("y"));
    // The path of a made record is the element of the same tree and not a copy, so the tree has to
    // outlive the records.
    EXPECT_EQ(y->get_hpath(), top->get_element(BCM_SYMBOL("y")));
    EXPECT_EQ(y->get_module(), "lab");
    EXPECT_EQ(y->get_type(), "la_lab");
    ASSERT_TRUE(y->child_exists(BCM_SYMBOL("leaf")));
    U2B2_CONFIG* leaf = y->get_child(BCM_SYMBOL("leaf"));
    EXPECT_EQ(leaf->get_parent(), y);
    EXPECT_EQ(leaf->children_begin(), leaf->children_end());
}

// The records create_hier_config makes go with their top record (nothing else
// holds them): a grandchild's atom leaves the manager's map when the top
// record is deleted. A child a caller added stays the caller's.
TEST_F(ConfigTest, RecordsMadeForThePathTreeGoWithTheirTopRecord) {
    BCM_HPATH tree;
    BCM_HPATH* top = tree.use_element(BCM_SYMBOL("top"));
    top->use_element(BCM_SYMBOL("y"))->use_element(BCM_SYMBOL("leaf"));
    U2B2_CONFIG caller_child(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    // Allocated on the heap so that the test can delete it while the manager and the caller's
    // child are still there to be checked.
    auto* root = new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    root->create_hier_config(top);
    // The root now has both kinds of children, made by create_hier_config and added by the caller,
    // and has to tell them apart when it is destroyed. Deleting this one would free a local
    // object.
    root->add_child(BCM_SYMBOL("extra"), &caller_child);
    caller_child.add_atom(8);
    U2B2_CONFIG* leaf = root->get_child(BCM_SYMBOL("y"))->get_child(BCM_SYMBOL("leaf"));
    leaf->add_atom(7);
    ASSERT_EQ(mgr()->get_config(7), leaf);
    delete root;
    // The entry for atom 7 can vanish only if the leaf, two levels down, was destroyed along with
    // the root. The entry for atom 8 still names the caller's child, which is alive.
    EXPECT_EQ(mgr()->get_config(7), nullptr);
    EXPECT_EQ(mgr()->get_config(8), &caller_child);
}

struct ATOM_OF_TYPE_CASE {
    std::vector<const char*> types;  // basic types of atoms 1, 2, ...
    // -1 means that no atom has the type, which is a normal answer; two matches are an internal
    // error.
    int expected;                    // -2: the internal error
};
class AtomOfType : public ::testing::TestWithParam<ATOM_OF_TYPE_CASE> {
protected:
    void TearDown() override { U2B2_CFG_DB_MANAGER::destroy_instance(); }
};
TEST_P(AtomOfType, FindsTheOneMatch) {
    mstest::FAKE_NETLIST atoms;
    mstest::FAKE_BRIDGE bridge(&atoms);
    U2B2_CONFIG r(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    r.set_netlist_bridge(&bridge);
    // Ids start at 1 and follow the order of the types, so {"LCELL", "FF"} makes atom 2 the match.
    // In {"FF", "LCELL", "FF"} atoms 1 and 3 both match, and the second match trips the check that
    // nothing was found before.
    unsigned id = 1;
    for (const char* t : GetParam().types) {
        atoms.add(id, t);
        r.add_atom(id++);
    }
    // The netlist answers a null node for this id, so the search has to skip it. Being the highest
    // id, it is met after the other atoms.
    r.add_atom(99);  // not in the netlist
    const BASIC_ATOM_TYPE_SYMBOL ff("FF");
    if (GetParam().expected == -2)
        EXPECT_EQ(internal_error_of([&] { r.get_atom_of_type(ff); }), "return_id == -1");
    else
        EXPECT_EQ(r.get_atom_of_type(ff), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, AtomOfType,
                         ::testing::Values(ATOM_OF_TYPE_CASE{{}, -1}, ATOM_OF_TYPE_CASE{{"LCELL"}, -1},
                                           ATOM_OF_TYPE_CASE{{"LCELL", "FF"}, 2},
                                           ATOM_OF_TYPE_CASE{{"FF", "LCELL", "FF"}, -2}),
                         vxtest::CASE_INDEX_NAME());

TEST_F(ConfigTest, AtomOfTypeNeedsABridgeWithAnAtomNetlist) {
    U2B2_CONFIG r;
    EXPECT_EQ(internal_error_of([&] { r.get_atom_of_type(BASIC_ATOM_TYPE_SYMBOL("FF")); }), "bridge != NULL");
    // A bridge around a null atom netlist gets past the first check and reaches the second, so the
    // two missing pieces can be told apart by their errors.
    mstest::FAKE_BRIDGE empty(nullptr);
    r.set_netlist_bridge(&empty);
    EXPECT_EQ(internal_error_of([&] { r.get_atom_of_type(BASIC_ATOM_TYPE_SYMBOL("FF")); }), "atom_netlist != NULL");
}

TEST_F(ConfigTest, LocationsComeFromAnExistingManager) {
    U2B2_CONFIG r;
    // Unlike add_atom, asking for a location expects the manager to be there and fails without it.
    // The record does not need to hold the atom: atom 1 is never added to it, yet its location is
    // answered below.
    EXPECT_EQ(internal_error_of([&] { r.get_location(1, false); }), "mgr != NULL");
    EXPECT_EQ(mgr(), nullptr) << "get_location does not make the manager";
    U2B2_CFG_DB_MANAGER::create_instance()->set_location(1, GEN_COORD(3, 4, 5, 0));
    EXPECT_EQ(r.get_location(1, false), GEN_COORD(3, 4, 5, 0));
}

// The netlist handles the records read atoms through.
TEST(NetlistHandles, CopyingMovesTheObjectSoOneHandleDeletesIt) {
    // Static because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static int deleted = 0;
    struct COUNTED : mstest::FAKE_NODE {
        COUNTED() : FAKE_NODE(1, VSYM("FF")) {}
        ~COUNTED() override { ++deleted; }
    };
    {
        U2B2_NETLIST::NODE_PTR first(new COUNTED());
        // Copying hands the object over and leaves the source null, and assignment does the same.
        // A handle must therefore not be used after it was copied from, not even after passing it
        // by value.
        U2B2_NETLIST::NODE_PTR second(first);
        EXPECT_EQ(first.get(), nullptr);
        ASSERT_NE(second.get(), nullptr);
        EXPECT_EQ(second->get_id(), 1u);
        U2B2_NETLIST::NODE_PTR third;
        third = second;
        EXPECT_EQ(second.get(), nullptr);
        EXPECT_TRUE(third.owns());
    }
    EXPECT_EQ(deleted, 1);
    {
        U2B2_NETLIST::NODE_PTR borrowed(new COUNTED(), false);
        // The first handle was told not to own the node, so a second one built from the raw
        // pointer becomes its one owner. It is destroyed first, being declared last, and the
        // borrowing handle then goes without touching the freed node.
        U2B2_NETLIST::NODE_PTR keeper(borrowed.get());
    }
    EXPECT_EQ(deleted, 2) << "only the owning handle deletes";
    mstest::FAKE_NETLIST atoms;
    U2B2_NETLIST::NODE_PTR none = atoms.get_node(42);
    EXPECT_EQ(none.get(), nullptr);
    // owns() tells whether the handle would delete what it holds, not whether it holds anything,
    // so it cannot replace the test for null.
    EXPECT_TRUE(none.owns());
    atoms.add(3, "FF");
    U2B2_NETLIST::NODE_PTR a = atoms.get_node(3), b = atoms.get_node(3);
    EXPECT_NE(a.get(), b.get()) << "every call makes a new wrapper";
    // The fake node does not override these two, so the calls reach the interface's own versions,
    // which raise an internal error.
    EXPECT_EQ(internal_error_of([&] { a->get_driver_node(); }), "Not implemented");
    EXPECT_EQ(internal_error_of([&] { a->get_blc_port(true); }), "Not implemented");
}

}  // namespace
