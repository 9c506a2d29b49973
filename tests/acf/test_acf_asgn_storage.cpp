// Tests of the assignment indexes: keys, matching and lookups, adding and
// reviving, removals with the include cascade, purging, the file order for
// the writers, section queries, entity counts and the copy. After every test
// the indexes' invariants hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <ostream>
#include <utility>
#include <vector>

#include "acf_asgn_storage.h"
#include "acf_asgn_storage_walk.h"
#include "acf_assignment.h"
#include "acf_assignment_factory.h"
#include "acf_test_storage.h"

namespace {

using A = ACF_ASSIGNMENT_TEST_ACCESS;

// Drives an ACF_ASGN_STORAGE through requests written as Q values and checks what it finds,
// revives, removes, orders and counts. The fixture's add, find and remove turn a Q into a
// parameter record and pass it to the index with neutral filters. Tests compare the returned
// pointers by identity, because a revived assignment has to be the same object and not an equal
// one. What the index reports back to its owner is recorded by INDEX_STORAGE. Removal only marks
// an assignment, so pointers stay usable until purge_removed_assignments runs.
const auto k_location = ACF_VARIABLE_TYPE_LOCATION;
const auto k_family = ACF_VARIABLE_TYPE_FAMILY;
const auto k_vnp_file = ACF_VARIABLE_TYPE_VNP_FILE;
const auto k_none = ACF_VARIABLE_TYPE_NONE;
const auto k_persona = ACF_VARIABLE_TYPE_PERSONA_FILE;  // takes the VNP and FAMILY arguments

// The indexes' seven ways back into their storage, recorded.
class INDEX_STORAGE : public ACF_TEST_STORAGE {
public:
    const char* get_project_name() const override { return "proj"; }
    const char* get_active_revision_name() const override { return "rev"; }
    DEV_FAMILY_ENUM get_project_family_enum() const override { return family; }
    // Only records the call; the inherited change_list is not touched, so tests look at unlisted
    // and listed instead.
    void remove_from_change_list(ACF_ASSIGNMENT* a) override { unlisted.push_back(a); }
    void add_to_change_list(ACF_ASSIGNMENT* a) override { listed.push_back(a); }
    // The family of the open project. A test of family matching sets it to an assignment's own
    // family and back again.
    DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(58);
    std::vector<ACF_ASSIGNMENT*> unlisted;
    std::vector<ACF_ASSIGNMENT*> listed;
};

// Describes one request in a form short enough for tables. Target comes before source here, the
// reverse of ACF_TEST_STORAGE::make, so check the order when moving a case from one to the other.
// The texts are borrowed pointers and must outlive the Q.
struct Q {
    using ARGS = std::vector<std::pair<ACF_ARGUMENT_TYPE_ENUM, const char*>>;
    // A constructor rather than an aggregate: g++ 12 at -O3 warned that the
    // argument vector of a braced case in a parameter table may be used
    // uninitialised.
    Q(ACF_VARIABLE_TYPE_ENUM variable_ = k_none, const char* value_ = nullptr, const char* to_ = nullptr,
      const char* from_ = nullptr, const char* entity_ = nullptr, const char* section_ = nullptr,
      const char* keyword_ = nullptr, ARGS args_ = {})
        : variable(variable_), value(value_), to(to_), from(from_), entity(entity_), section(section_),
          keyword(keyword_), args(std::move(args_)) {}
    ACF_VARIABLE_TYPE_ENUM variable;
    const char* value;
    const char* to;
    const char* from;
    const char* entity;
    const char* section;
    const char* keyword;
    ARGS args;
    ACF_MGR_INPUT_PARAMETERS make() const {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(variable);
        p.set_value_string(value);
        p.set_to(to);
        p.set_from(from);
        p.set_entity_name(entity);
        p.set_section_identifier(section);
        p.set_variable_string(keyword);
        // Arguments go in last because add_argument judges them by the variable, entity and
        // section identifier already in the record.
        for (auto& a : args) p.add_argument(a.first, a.second);
        return p;
    }
};

class AcfAsgnStorage : public ::testing::Test {
protected:
    AcfAsgnStorage() : factory(&storage), index(&storage, &factory) {}
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(index.verify_invariants(&why)) << why;
    }
    // The parameter record lives only for this call, while the returned assignment stays with the
    // index.
    ACF_ASSIGNMENT* add(const Q& q, bool is_global, bool is_freeform = false, bool is_default = false) {
        ACF_MGR_INPUT_PARAMETERS p = q.make();
        return index.add_assignment(&p, is_default, is_global, is_freeform, true, false);
    }
    // The helper takes `actual` last so that most calls can omit it, but the index expects it
    // before the two kind flags.
    ACF_ASSIGNMENT* find(const Q& q, bool is_global, bool is_freeform = false, bool actual = false) {
        ACF_MGR_INPUT_PARAMETERS p = q.make();
        return index.get_assignment_ptr(&p, acf_neutral_filters(), actual, is_global, is_freeform);
    }
    // Returns the assignments the request itself matched. Those removed along with an include file
    // are not in the list; they reach storage.listed.
    ACF_ASSIGNMENT_LIST remove(const Q& q, bool is_global, bool is_freeform = false) {
        ACF_MGR_INPUT_PARAMETERS p = q.make();
        ACF_ASSIGNMENT_LIST out;
        index.remove_assignments(&p, is_global, is_freeform, acf_neutral_filters(), &out);
        return out;
    }
    std::vector<std::string> entities() {
        ACF_STRING_LIST l;
        index.get_list_of_current_entities(&l);
        return {l.begin(), l.end()};
    }
    // The order of these three members matters: the factory and the index are built with the
    // storage's address, and as members die in reverse order, the index goes while the other two
    // still exist.
    INDEX_STORAGE storage;
    ACF_ASSIGNMENT_FACTORY factory;
    ACF_ASGN_STORAGE index;
};

// ---- keys ----------------------------------------------------------------------------------

struct KEY_CASE {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as googletest requires.
    const char* name;
    Q query;
    std::string key;
};

// Lets googletest print a failing case by name; without it the structure would be shown as raw
// bytes.
void PrintTo(const KEY_CASE& c, std::ostream* os) { *os << c.name; }

class AcfAsgnKey : public ::testing::TestWithParam<KEY_CASE> {};

// The key is the variable's name, the target, the source if there is a target, and the identity
// arguments, joined with no separator: LOCATION with target clk and source src gives
// "LOCATIONclksrc". The value is not part of it. A freeform request gives "#N" plus the target and
// leaves its keyword out, so freeform assignments of different keywords can share a key and must
// be told apart when matching.
TEST_P(AcfAsgnKey, KeyConcatenatesNameTargetSourceAndIdentityArguments) {
    const KEY_CASE& c = GetParam();
    EXPECT_EQ(c.key, ACF_ASGN_STORAGE::make_key(c.query.make()));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AcfAsgnKey,
    ::testing::Values(
        KEY_CASE{"global", {k_family, "Veltor V"}, "FAMILY"},
        KEY_CASE{"target_only", {k_location, "PIN_3", "clk"}, "LOCATIONclk"},
        KEY_CASE{"target_and_source", {k_location, "PIN_3", "clk", "src"}, "LOCATIONclksrc"},
        KEY_CASE{"source_without_target_adds_nothing", {k_location, "PIN_3", nullptr, "src"}, "LOCATION"},
        KEY_CASE{"freeform", {k_none, "1", "n", nullptr, nullptr, nullptr, "MY_KEY"}, "#Nn"},
        KEY_CASE{"library_argument",
                 {k_location, "PIN_3", "clk", nullptr, nullptr, nullptr, nullptr,
                  {{ACF_ARGUMENT_TYPE_LIBRARY, "work"}}},
                 "LOCATIONclkwork"},
        KEY_CASE{"vnp_and_family_arguments",
                 {k_persona, "p.bin", nullptr, nullptr, nullptr, nullptr, nullptr,
                  {{ACF_ARGUMENT_TYPE_VNP, "a.vnp"}, {ACF_ARGUMENT_TYPE_FAMILY, "Tornal V"}}},
                 std::string(acf_get_variable_user_name(k_persona)) + "a.vnpTornal V"}),
    [](const ::testing::TestParamInfo<KEY_CASE>& i) { return std::string(i.param.name); });

// ---- lookups -------------------------------------------------------------------------------

TEST_F(AcfAsgnStorage, SectionIdentifierSeparatesAssignmentsOfOneKey) {
    // Both assignments get the key "#N", since neither keyword nor section identifier enters it.
    // They stay separate only because matching compares the section as well.
    ACF_ASSIGNMENT* plain = add({k_none, "A", nullptr, nullptr, nullptr, nullptr, "KEY"}, true, true);
    ACF_ASSIGNMENT* sectioned = add({k_none, "B", nullptr, nullptr, nullptr, "sec1", "KEY"}, true, true);
    EXPECT_NE(plain, sectioned);
    EXPECT_EQ(2u, index.size());
    EXPECT_EQ(ACF_ASGN_STORAGE::make_key(Q{k_none}.make()), "#N");
    // The keyword is matched without regard to case, and a request without a section finds the
    // assignment that has none, not just any of that keyword.
    EXPECT_EQ(plain, find({k_none, nullptr, nullptr, nullptr, nullptr, nullptr, "key"}, true, true));
    // Section identifiers ignore case too: "SEC1" finds "sec1".
    EXPECT_EQ(sectioned, find({k_none, nullptr, nullptr, nullptr, nullptr, "SEC1", "KEY"}, true, true));
    // An unknown section gives nothing; the lookup does not fall back to the assignment without a
    // section.
    EXPECT_EQ(nullptr, find({k_none, nullptr, nullptr, nullptr, nullptr, "other", "KEY"}, true, true));
}

TEST_F(AcfAsgnStorage, MatchingByKindValueEntityTargetAndFamilyArgument) {
    ACF_ASSIGNMENT* global = add({k_location, "PIN_1"}, true);
    // This one and the next share the key "LOCATIONclk" and differ in entity, so a request without
    // an entity must give this one and a request for "sub" the other.
    ACF_ASSIGNMENT* pin = add({k_location, "PIN_2", "clk"}, false);
    ACF_ASSIGNMENT* pin_e = add({k_location, "PIN_3", "clk", nullptr, "sub"}, false);
    // Values ignore case while entity and target respect it. The request without a target has the
    // key "LOCATION", which does not lead to \"LOCATIONclk\", so that row is found only by
    // searching beyond the key.
    struct CASE {
        const char* name;
        Q q;
        bool is_global;
        ACF_ASSIGNMENT* want;
    } cases[] = {
        {"global finds only the global", {k_location}, true, global},
        {"instance by target", {k_location, nullptr, "clk"}, false, pin},
        {"instance by value, case-insensitive", {k_location, "pin_2", "clk"}, false, pin},
        {"instance with entity", {k_location, nullptr, "clk", nullptr, "sub"}, false, pin_e},
        {"entity is case-sensitive", {k_location, nullptr, "clk", nullptr, "SUB"}, false, nullptr},
        {"target is case-sensitive", {k_location, nullptr, "CLK"}, false, nullptr},
        {"instance without target scans", {k_location, "PIN_2"}, false, pin},
        {"value mismatch", {k_location, "PIN_9", "clk"}, false, nullptr},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.want, find(c.q, c.is_global)) << c.name;

    // A -family argument naming another family hides the assignment.
    ACF_ASSIGNMENT* fam = add({k_persona, "p.bin", nullptr, nullptr, nullptr, nullptr, nullptr,
                               {{ACF_ARGUMENT_TYPE_FAMILY, "Veltor V"}}},
                              true);
    // The assignment's family number has to be set before it can be compared with the project's.
    ASSERT_TRUE(A::set_family_enum(fam));
    // Taking the number from the assignment makes the project's family match without the test
    // having to know it.
    storage.family = fam->get_family_enum();
    EXPECT_EQ(fam, find({k_persona, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         {{ACF_ARGUMENT_TYPE_FAMILY, "Veltor V"}}},
                        true));
    // The request is the same as before and still names the assignment's own argument; only the
    // project's family has changed, and that is enough to hide it.
    storage.family = static_cast<DEV_FAMILY_ENUM>(58);
    EXPECT_EQ(nullptr, find({k_persona, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             {{ACF_ARGUMENT_TYPE_FAMILY, "Veltor V"}}},
                            true));
}

TEST_F(AcfAsgnStorage, FreeformKeysNeverMeetNamedVariables) {
    // Both assignments have the target "n1", but their keys are "#Nn1" and "LOCATIONn1", so they
    // never meet in a lookup by key.
    ACF_ASSIGNMENT* ff = add({k_none, "1", "n1", nullptr, nullptr, nullptr, "MY_FLAG"}, false, true);
    ACF_ASSIGNMENT* named = add({k_location, "PIN_1", "n1"}, false);
    EXPECT_EQ(ff, find({k_none, nullptr, "n1", nullptr, nullptr, nullptr, "my_flag"}, false, true));
    // The key "#Nn1" does lead to an assignment here; the differing keyword is what rejects it.
    EXPECT_EQ(nullptr, find({k_none, nullptr, "n1", nullptr, nullptr, nullptr, "OTHER"}, false, true));
    EXPECT_EQ(named, find({k_location, nullptr, "n1"}, false));
    // find returns a position, so 0 means that the key starts with "#N", not that it is absent.
    EXPECT_EQ(0u, ACF_ASGN_STORAGE::make_key(Q{k_none, "1", "n1"}.make()).find("#N"));
}

TEST_F(AcfAsgnStorage, IgnoredAssignmentWithEmptyDefaultNeedsActualValue) {
    ACF_MGR_INPUT_PARAMETERS p = Q{k_location, "PIN_1", "clk"}.make();
    // Q has no field for the ignored mark, so this test fills the record and calls the index
    // itself.
    p.set_is_ignored(true);
    ACF_ASSIGNMENT* a = index.add_assignment(&p, false, false, false, true, false);
    ASSERT_TRUE(a->is_ignored());
    // An ignored assignment counts with its default value, which is empty here, so the ordinary
    // lookup passes over it. Asking for the actual value, as the next line does, finds it.
    EXPECT_EQ(nullptr, find({k_location, nullptr, "clk"}, false, false, false));
    EXPECT_EQ(a, find({k_location, nullptr, "clk"}, false, false, true));
}

// ---- adding, reviving, removing ------------------------------------------------------------------

TEST_F(AcfAsgnStorage, RemovedAssignmentIsRevivedInPlace) {
    ACF_ASSIGNMENT* first = add({k_location, "PIN_1", "a"}, false);
    ACF_ASSIGNMENT* second = add({k_location, "PIN_2", "b"}, false);
    ASSERT_EQ(1u, remove({k_location, nullptr, "a"}, false).size());
    // The object still exists and can be read; it is only marked and no longer found.
    EXPECT_TRUE(first->is_removed());
    EXPECT_EQ(nullptr, find({k_location, nullptr, "a"}, false));
    ACF_ASSIGNMENT* again = add({k_location, "PIN_7", "a"}, false);
    // Adding under the same key takes the removed object back into use with the new value, so
    // pointers held from before the removal are valid again.
    EXPECT_EQ(first, again);
    EXPECT_FALSE(again->is_removed());
    EXPECT_STREQ("PIN_7", again->get_value(true));
    EXPECT_EQ(first, index.file_order().front()->m_assignment);  // its place stays
    EXPECT_EQ(second, index.file_order().back()->m_assignment);
}

TEST_F(AcfAsgnStorage, RevivedDefaultWithNewValueMovesToTheEnd) {
    // Added as a default, unlike the assignments of the previous test, and that is what changes
    // its place on revival.
    ACF_ASSIGNMENT* d = add({k_location, "PIN_1", "a"}, false, false, true);
    add({k_location, "PIN_2", "b"}, false);
    remove({k_location, nullptr, "a"}, false);
    // The same object comes back, now with a value of its own. It no longer counts as a default
    // and goes behind the assignment of target b, whereas a revived non-default keeps its place.
    EXPECT_EQ(d, add({k_location, "PIN_5", "a"}, false));
    EXPECT_FALSE(d->is_default_value());
    EXPECT_EQ(d, index.file_order().back()->m_assignment);
}

TEST_F(AcfAsgnStorage, RemovingAnIncludeFileRemovesItsAssignments) {
    // The include file and the argument naming it differ in case on purpose: "Part.VNP" must still
    // take "part.vnp" with it.
    ACF_ASSIGNMENT* vnp = add({k_vnp_file, "Part.VNP"}, true);
    ACF_ASSIGNMENT* inside = add({k_persona, "p1.bin", nullptr, nullptr, nullptr, nullptr, nullptr,
                                  {{ACF_ARGUMENT_TYPE_VNP, "part.vnp"}}},
                                 true);
    ACF_ASSIGNMENT* other = add({k_persona, "p2.bin", nullptr, nullptr, nullptr, nullptr, nullptr,
                                 {{ACF_ARGUMENT_TYPE_VNP, "other.vnp"}}},
                                true);
    ACF_ASSIGNMENT_LIST out = remove({k_vnp_file}, true);
    // Only the include file's own assignment is reported to the caller. The one removed with it is
    // announced through add_to_change_list, which is why it appears in storage.listed below.
    EXPECT_EQ(1u, out.size());
    EXPECT_TRUE(vnp->is_removed());
    EXPECT_TRUE(inside->is_removed());
    EXPECT_TRUE(inside->has_changed());
    // An assignment from another include file is untouched, although it has the same variable.
    EXPECT_FALSE(other->is_removed());
    EXPECT_EQ(std::vector<ACF_ASSIGNMENT*>{inside}, storage.listed);
}

TEST_F(AcfAsgnStorage, AlwaysWrittenVariableFallsBackToItsDefault) {
    // Gives FAMILY a known default, independent of the catalogue, for the removal below to fall
    // back on.
    storage.default_variable = k_family;
    storage.default_value = "Veltor V";
    ACF_ASSIGNMENT* f = add({k_family, "Other"}, true);
    // Cleared first, so that the flag checked at the end can only come from the removal.
    A::set_changed_status(f, false);
    remove({k_family}, true);
    // For this variable a removal means going back to the default: the assignment stays live,
    // takes the value "Veltor V" and is marked as changed.
    EXPECT_FALSE(f->is_removed());
    EXPECT_STREQ("Veltor V", f->get_value(true));
    EXPECT_TRUE(f->has_changed());
}

// An entity is listed while at least one live assignment names it. Here e1 starts with two and e2
// with one.
TEST_F(AcfAsgnStorage, EntityCountsFollowLiveAssignments) {
    ACF_ASSIGNMENT* a = add({k_location, "PIN_1", "a", nullptr, "e1"}, false);
    add({k_location, "PIN_2", "b", nullptr, "e1"}, false);
    add({k_location, "PIN_3", "c", nullptr, "e2"}, false, false, true);  // a default names e2 too
    EXPECT_EQ((std::vector<std::string>{"e1", "e2"}), entities());
    remove({k_location, nullptr, "a", nullptr, "e1"}, false);
    // Repeating the removal matches nothing. If it released the entity again, e1 would fall from 1
    // to 0 and vanish while the assignment of target b still names it.
    remove({k_location, nullptr, "a", nullptr, "e1"}, false);  // nothing left to release
    EXPECT_EQ((std::vector<std::string>{"e1", "e2"}), entities());
    remove({k_location, nullptr, "b", nullptr, "e1"}, false);
    EXPECT_EQ((std::vector<std::string>{"e2"}), entities());
    // Revival has to count the entity again, bringing e1 from 0 back to 1.
    EXPECT_EQ(a, add({k_location, "PIN_1", "a", nullptr, "e1"}, false));  // revival counts again
    EXPECT_EQ((std::vector<std::string>{"e1", "e2"}), entities());
    remove({k_location, nullptr, "a", nullptr, "e1"}, false);
    // The removal above already released e1, so destroying the object must not release it a second
    // time.
    index.purge_removed_assignments();  // released once, not twice
    EXPECT_EQ((std::vector<std::string>{"e2"}), entities());
}

TEST_F(AcfAsgnStorage, PurgeDestroysRemovedAssignmentsAndUnlistsThem) {
    ACF_ASSIGNMENT* a = add({k_location, "PIN_1", "a"}, false);
    ACF_ASSIGNMENT* b = add({k_location, "PIN_2", "b"}, false);
    // A comment line has a place in the file order but is no assignment, so size() does not count
    // it.
    index.add_comment_assignment("# kept", "x.vsf");
    remove({k_location, nullptr, "a"}, false);
    ACF_ASSIGNMENT_LIST removed;
    index.get_removed_assignments(&removed);
    EXPECT_EQ(ACF_ASSIGNMENT_LIST{a}, removed);
    // From here on `a` points to a destroyed object; the checks below may compare the pointer but
    // not read through it.
    index.purge_removed_assignments();
    EXPECT_EQ(1u, index.size());
    // The owner is told to drop the assignment from its change list, which would otherwise keep a
    // dangling pointer.
    EXPECT_EQ(std::vector<ACF_ASSIGNMENT*>{a}, storage.unlisted);
    EXPECT_FALSE(index.is_assignment_deleted(b));
    // Two entries against a size() of 1, because the order also holds comment lines.
    EXPECT_EQ(2u, index.file_order().size());  // b and the comment line
}

TEST_F(AcfAsgnStorage, GroupRemovals) {
    ACF_ASSIGNMENT* g = add({k_location, "PIN_1"}, true);
    ACF_ASSIGNMENT* i1 = add({k_location, "PIN_2", "a", "s"}, false);
    ACF_ASSIGNMENT* i2 = add({k_location, "PIN_3", "a"}, false);
    ACF_ASSIGNMENT* d = add({k_location, "PIN_4", "z"}, false, false, true);
    ACF_ASSIGNMENT_LIST out;
    // Target and source must both match: the second assignment of target a has no source and
    // stays.
    index.remove_instance_assignments("a", "s", &out);
    EXPECT_EQ(ACF_ASSIGNMENT_LIST{i1}, out);
    out.clear();
    // Two empty names select nothing, rather than every assignment that lacks a target and source.
    index.remove_instance_assignments("", "", &out);
    EXPECT_TRUE(out.empty());
    // The flags ask for instance assignments and not global ones. The one with source s was
    // removed earlier and is not reported again.
    index.remove_all_assignments_of_type(k_location, &out, false, true);
    EXPECT_EQ(ACF_ASSIGNMENT_LIST{i2}, out);  // the default stays
    EXPECT_FALSE(g->is_removed());
    EXPECT_FALSE(d->is_removed());
    // Takes the global one too, but a default survives this call as it did the one before.
    index.remove_all_non_default_assignments();
    EXPECT_TRUE(g->is_removed());
    EXPECT_FALSE(d->is_removed());
}

// ---- file order and sections -----------------------------------------------------------------

// A writer's pass over one file's entries notes the changed assignments of
// every file, and clearing by its record takes exactly those flags; a record
// that did not meet every assignment (or none at all) clears every flag.
TEST_F(AcfAsgnStorage, APassRecordsTheChangedAssignmentsOfEveryFile) {
    ACF_ASSIGNMENT* own = add({k_location, "PIN_1", "a"}, false);
    ACF_ASSIGNMENT* other = add({k_location, "PIN_2", "b"}, false);
    ACF_ASSIGNMENT* quiet = add({k_location, "PIN_3", "c"}, false);
    // Moves this assignment to another file, so the pass over the revision's file does not hand it
    // to the callback but still has to note its change.
    A::set_acf_file_name(other, "/elsewhere/other.vsf");
    // Starts from no flags at all, so that only the two set next can appear in the record.
    index.clear_changed_status();
    A::set_changed_status(own, true);
    A::set_changed_status(other, true);
    ACF_ASGN_CHANGE_RECORD record;
    std::vector<ACF_ASSIGNMENT*> taken;
    // The callback receives the entries of the one file, changed or not, in file order, while the
    // record covers all files in the same pass.
    const ACF_ASGN_STORAGE::FILE_SELECTION selection = index.walk_file_entries(
        storage.revision_path.c_str(), true,
        [&](ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* e) { taken.push_back(e->m_assignment); }, &record);
    EXPECT_EQ((std::vector<ACF_ASSIGNMENT*>{own, quiet}), taken);
    EXPECT_TRUE(selection.changed);
    EXPECT_TRUE(record.taken);
    // Counts every assignment met, whatever its file or flag: own, other and quiet make 3.
    // Clearing later compares this with the number the index holds.
    EXPECT_EQ(3u, record.passed);
    EXPECT_EQ((std::vector<ACF_ASSIGNMENT*>{own, other}), record.changed);

    // Only the recorded flags go: a flag set after the pass stays.
    A::set_changed_status(quiet, true);
    // Works from the recorded pointers, so a change made after the pass is not lost before it is
    // written.
    index.clear_changed_status(record);
    EXPECT_FALSE(own->has_changed());
    EXPECT_FALSE(other->has_changed());
    EXPECT_TRUE(quiet->has_changed());

    // The index holds 3 assignments, so records claiming 2 or 4 do not fit it. The changed list
    // cannot be relied on then, and every flag is cleared, even though that list is empty here.
    for (const std::size_t passed : {std::size_t{2}, std::size_t{4}}) {
        A::set_changed_status(own, true);
        A::set_changed_status(quiet, true);
        ACF_ASGN_CHANGE_RECORD partial;
        partial.taken = true;
        partial.passed = passed;
        index.clear_changed_status(partial);
        EXPECT_FALSE(index.has_changed_assignments()) << passed;
    }
    A::set_changed_status(quiet, true);
    // A record never taken is handled like one that does not fit: all flags go.
    index.clear_changed_status(ACF_ASGN_CHANGE_RECORD{});
    EXPECT_FALSE(index.has_changed_assignments());
}

TEST_F(AcfAsgnStorage, FileEntriesAreEmptyWhenNothingChanged) {
    ACF_ASSIGNMENT* a = add({k_location, "PIN_1", "a"}, false);
    index.add_comment_assignment("# note", nullptr);
    ACF_ASSIGNMENT* b = add({k_location, "PIN_2", "b"}, false);
    index.clear_changed_status();
    ACF_COMMENT_ASSIGNMENT_LIST entries;
    // The last argument says whether entries are wanted even if nothing changed; with false and no
    // changed flag the list stays empty.
    index.get_file_entries(&entries, storage.revision_path.c_str(), true, false);
    EXPECT_TRUE(entries.empty());
    index.get_file_entries(&entries, storage.revision_path.c_str(), true, true);
    // Two assignments and the comment line between them.
    EXPECT_EQ(3u, entries.size());
    // One changed assignment is enough to bring back all entries of the file, unchanged ones and
    // comment lines included.
    A::set_changed_status(b, true);
    index.move_assignment_to_end(a);
    index.get_file_entries(&entries, storage.revision_path.c_str(), true, false);
    // The list already held 3 entries from the call before, so a count of 3 shows that the call
    // replaces its contents instead of appending.
    ASSERT_EQ(3u, entries.size());
    // With a moved behind b, the order is now comment, b, a.
    EXPECT_STREQ("# note", entries.front()->m_comment);
    EXPECT_EQ(a, entries.back()->m_assignment);
}

TEST_F(AcfAsgnStorage, SectionIdentifiersAreListedOncePerSeenMap) {
    add({k_none, "A", nullptr, nullptr, nullptr, "s1", "K1"}, true, true);
    add({k_none, "B", nullptr, nullptr, nullptr, "S1", "K2"}, true, true);
    add({k_none, "C", nullptr, nullptr, nullptr, "s2", "K3"}, true, true);
    ACF_STRING_LIST ids;
    // Shared by both calls below, so the second finds all identifiers already seen and adds none.
    ACF_SEEN_IDENTIFIER_MAP seen;
    const auto any_section = static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(16);
    const auto any_file = static_cast<ACF_FILE_CATEGORY_ENUM>(21);
    index.get_list_of_section_identifiers(any_section, any_file, &ids, &seen, nullptr);
    index.get_list_of_section_identifiers(any_section, any_file, &ids, &seen, "  ");
    std::vector<std::string> got(ids.begin(), ids.end());
    // Sorted because the order of listing is not part of what is tested; capitals come before
    // small letters, so "S1" is first.
    std::sort(got.begin(), got.end());
    // "S1" and "s1" are listed as two identifiers, since listing keeps the exact spelling.
    EXPECT_EQ((std::vector<std::string>{"S1", "s1", "s2"}), got);
    // Asking about a section ignores case, unlike listing.
    EXPECT_TRUE(index.assignments_exist_for_section(any_section, "S2", any_file));
    EXPECT_FALSE(index.assignments_exist_for_section(any_section, "s3", any_file));
    ACF_ASSIGNMENT_LIST in_section;
    EXPECT_TRUE(index.get_section_assignments(&in_section, acf_get_file_category(k_none), any_section, "s1",
                                              nullptr));
    // For the same reason "s1" collects the assignments of both spellings, K1 and K2.
    EXPECT_EQ(2u, in_section.size());
}

TEST_F(AcfAsgnStorage, CopyReplaysTheFileOrderAsLiveAssignments) {
    add({k_location, "PIN_1", "a", nullptr, "e"}, false);
    index.add_comment_assignment("# c", "f.vsf");
    add({k_location, "PIN_2", "b"}, false);
    // Removed in the source but not purged, so it still has its place in the file order when the
    // copy is made.
    remove({k_location, nullptr, "b"}, false);
    ACF_ASGN_STORAGE copy(&index);
    std::string why;
    // TearDown checks only the fixture's index, so the copy needs its own check here.
    EXPECT_TRUE(copy.verify_invariants(&why)) << why;
    ASSERT_EQ(3u, copy.file_order().size());
    auto it = copy.file_order().begin();
    EXPECT_STREQ("a", (*it)->m_assignment->get_target());
    EXPECT_STREQ("# c", (*++it)->m_comment);
    // The iterator was moved on by the line above and still points to the comment entry.
    EXPECT_STREQ("f.vsf", (*it)->m_file_name);
    // The assignment removed in the source is live in the copy: removal marks are not carried
    // over.
    EXPECT_FALSE((*++it)->m_assignment->is_removed());
    ACF_STRING_LIST ents;
    copy.get_list_of_current_entities(&ents);
    // Entity counts are rebuilt for the copy; only the assignment of target a names an entity.
    EXPECT_EQ(ACF_STRING_LIST{"e"}, ents);
}

TEST_F(AcfAsgnStorage, UpdateTakesOnlyTheSameArgumentSet) {
    ACF_ASSIGNMENT* lib = add({k_persona, "p.bin", nullptr, nullptr, nullptr, nullptr, nullptr,
                               {{ACF_ARGUMENT_TYPE_FAMILY, "Tornal V"}}},
                              true);
    // The value is left out, since an assignment to update is identified by its variable and
    // arguments and not by its value.
    ACF_MGR_INPUT_PARAMETERS same = Q{k_persona, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      {{ACF_ARGUMENT_TYPE_FAMILY, "Tornal V"}}}
                                        .make();
    ACF_MGR_INPUT_PARAMETERS none = Q{k_persona}.make();
    EXPECT_EQ(lib, index.find_assignment_to_update(&same, acf_neutral_filters(), false, true, false, false));
    // A request without the FAMILY argument must not update the assignment that has it, even
    // though the variable is the same; otherwise a general setting would overwrite one meant for a
    // single family.
    EXPECT_EQ(nullptr, index.find_assignment_to_update(&none, acf_neutral_filters(), false, true, false, false));
}

}  // namespace
