// Tests of assignments and their settings-file lines: construction and the
// normalising of context and comment, values in canonical form, arguments,
// flags, copies and legality, with the texts owned and pooled; the lines of
// typical assignments as goldens.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "acf_assignment.h"
#include "acf_assignment_factory.h"
#include "acf_maps.h"
#include "acf_string_pool.h"
#include "acf_test_storage.h"
#include "acf_test_support.h"
#include "basicutil.h"
#include "diagpost.h"
#include "startupopts.h"
#include "vx_test_support.h"

namespace {

using A = ACF_ASSIGNMENT_TEST_ACCESS;
using acftest::internal_error;

// Assignments made with k_none carry a free keyword such as KEY and come out as set_parameter
// lines. The same value marks a failed lookup in the helpers below.
const auto k_family = ACF_VARIABLE_TYPE_FAMILY;
const auto k_location = ACF_VARIABLE_TYPE_LOCATION;
const auto k_none = ACF_VARIABLE_TYPE_NONE;

ACF_VARIABLE_TYPE_ENUM variable(const char* keyword) { return acf_string_to_variable_type_enum(keyword); }

// The first variable of the value type without CASE_SENSITIVE.
ACF_VARIABLE_TYPE_ENUM first_of_type(ACF_VALUE_TYPE_ENUM type) {
    for (auto it = acf_begin_const_iter_for_acf_variable_type_enum(); it != acf_end_const_iter_for_acf_variable_type_enum();
         ++it)
        if (acf_get_value_type(*it) == type && !acf_test_variable_trait_of(*it, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE))
            return *it;
    // No variable fits. Callers assert against k_none before they build an assignment, because
    // k_none would otherwise yield a freeform assignment and test something else.
    return k_none;
}

// ---- texts owned and pooled ----------------------------------------------------------

class ACF_ASSIGNMENT_TEXTS : public testing::TestWithParam<bool> {
protected:
    // Runs before each test body, so the option is on before the body makes its first assignment.
    // Without the parameter the option is left alone and the texts are owned.
    void SetUp() override {
        if (GetParam()) cfg_test_set_value("ACF_ASSIGNMENT_USE_STRING_POOL", "on");
    }
    ACF_TEST_STORAGE storage;
};

TEST_P(ACF_ASSIGNMENT_TEXTS, ContextAndCommentAreNormalised) {
    struct CASE {
        const char* source;
        const char* target;
        const char* comment;
        const char* want_source;
        const char* want_target;
        const char* want_comment;
        bool global;
    };
    // One leading bar is dropped when a name follows it, so "|top|a" gives "top|a", while a lone
    // "|" stays. Null and empty both read back as empty text. In comments the leading semicolon,
    // percent sign and blanks go, as do trailing blanks and line ends. Inside a comment each
    // control character becomes one blank, so "\r\n" leaves two.
    const CASE cases[] = {
        {"|top|a", nullptr, nullptr, "top|a", "", "", false},
        {"|", nullptr, nullptr, "|", "", "", false},
        {"", "", nullptr, "", "", "", true},
        {nullptr, "|t", nullptr, "", "t", "", false},
        {nullptr, nullptr, ";  % note  \r\n", "", "", "note", true},
        {nullptr, nullptr, "   \t ", "", "", "", true},
        {nullptr, nullptr, "two\nlines\r\nhere", "", "", "two lines  here", true},
    };
    for (const CASE& c : cases) {
        // A std::string must not be built from a null pointer, so null fields are replaced by a
        // readable word in the trace.
        SCOPED_TRACE(std::string(c.source ? c.source : "(null)") + "/" + (c.comment ? c.comment : "(null)"));
        ACF_ASSIGNMENT* a = storage.make(k_none, "KEY", c.source, c.target, "v", c.comment);
        EXPECT_STREQ(c.want_source, a->get_source());
        EXPECT_STREQ(c.want_target, a->get_target());
        EXPECT_STREQ(c.want_comment, a->get_comments());
        // Global means that neither a source nor a target is left after normalising. The lone "|"
        // survives as a source and so makes its case not global.
        EXPECT_EQ(c.global, a->is_global());
        // Rewriting the texts during construction does not count as a change.
        EXPECT_FALSE(a->has_changed());
    }
}

TEST_P(ACF_ASSIGNMENT_TEXTS, ValuesAreStoredInCanonicalForm) {
    const ACF_VARIABLE_TYPE_ENUM boolean = first_of_type(ACF_VALUE_TYPE_BOOLEAN);
    ASSERT_NE(k_none, boolean);
    ACF_ASSIGNMENT* a = storage.make(boolean, nullptr, nullptr, nullptr, "On");
    EXPECT_STREQ("ON", A::get_actual_value(a));
    // Cleared first, so that a flag found set after the next call could only come from that call.
    A::set_changed_status(a, false);
    EXPECT_FALSE(A::set_value(a, "on"));  // equal ignoring case: nothing changes
    EXPECT_FALSE(a->has_changed());

    // A renamed value is put into canonical form as well.
    ACF_ASSIGNMENT* renamed = storage.make(variable("SMART_RECOMPILE"), nullptr, nullptr, nullptr, "Normal");
    // Here the text itself is replaced, not merely its case: "Normal" is stored as "OFF".
    EXPECT_STREQ("OFF", A::get_actual_value(renamed));

    // The case of a case-sensitive variable is kept.
    ACF_ASSIGNMENT* family = storage.make(k_family, nullptr, nullptr, nullptr, "Veltor V");
    EXPECT_STREQ("Veltor V", A::get_actual_value(family));
    // The comparison respects case for this variable, so "veltor v" over "Veltor V" is a change,
    // unlike "on" over "ON" above.
    EXPECT_TRUE(A::set_value(family, "veltor v"));

    // A time value is rewritten as number, blank and unit.
    const ACF_VARIABLE_TYPE_ENUM time = first_of_type(ACF_VALUE_TYPE_TIME);
    ASSERT_NE(k_none, time);
    // "10.0ns" loses its empty fraction and gains a blank before the unit, giving "10 ns".
    EXPECT_STREQ("10 ns", A::get_actual_value(storage.make(time, nullptr, nullptr, nullptr, "10.0ns")));
}

TEST_P(ACF_ASSIGNMENT_TEXTS, NullValueIsTheEmptyTextAndAlwaysAChange) {
    ACF_ASSIGNMENT* a = storage.make(k_none, "KEY", nullptr, nullptr, nullptr);
    A::set_changed_status(a, false);
    EXPECT_TRUE(A::set_value(a, nullptr));
    EXPECT_TRUE(a->has_changed());
    EXPECT_STREQ("", a->get_value(true));
    A::set_changed_status(a, false);
    // Null over a value that is already empty still reports a change. The equality shortcut that
    // made "on" over "ON" a non-change does not apply to null.
    EXPECT_TRUE(A::set_value(a, nullptr));
    EXPECT_TRUE(a->has_changed());
    // An owned empty value is written as nothing after its blank; a pooled
    // body holds no empty text, so there is no value piece at all.
    std::string line;
    a->get_variable_tcl_set_command(&line, nullptr);
    EXPECT_EQ(GetParam() ? "set_parameter -name KEY" : "set_parameter -name KEY ", line);
}

TEST_P(ACF_ASSIGNMENT_TEXTS, PooledTextsAreShared) {
    ACF_ASSIGNMENT* a = storage.make(k_none, "KEY", "src", nullptr, "shared value");
    ACF_ASSIGNMENT* b = storage.make(k_none, "KEY", "src", nullptr, "shared value");
    // Addresses are compared here, not characters. Two equal values have one address when pooled
    // and two when owned, so the comparison must equal the test parameter.
    EXPECT_EQ(GetParam(), A::get_actual_value(a) == A::get_actual_value(b));
    // Asked after assignments exist: in pooled mode there is a pool by now, in owned mode there is
    // none.
    EXPECT_EQ(GetParam(), acf_get_assignment_string_pool() != nullptr);
    // A copy keeps the mode and the texts.
    ACF_ASSIGNMENT_FACTORY factory(&storage);
    ACF_ASSIGNMENT* copy = factory.copy_assignment(a);
    EXPECT_STREQ("src", copy->get_source());
    EXPECT_EQ(GetParam(), A::get_actual_value(copy) == A::get_actual_value(a));
    // The factory hands its copy to the caller, so the test destroys it. Assignments from
    // storage.make are not destroyed by the tests.
    A::destroy(copy);
}

TEST_P(ACF_ASSIGNMENT_TEXTS, DefaultsAndIgnoredValues) {
    // The storage answers this default for FAMILY. An ignored assignment falls back to it when
    // asked with false, and gives its own value when asked with true.
    storage.default_variable = k_family;
    storage.default_value = "Tornal II";
    ACF_ASSIGNMENT* global = storage.make(k_family, nullptr, nullptr, nullptr, "Veltor V", nullptr, true);
    EXPECT_STREQ("Tornal II", global->get_value(false));
    EXPECT_STREQ("Veltor V", global->get_value(true));
    EXPECT_STREQ("Tornal II", global->get_unmodified_value(false));
    // The target "pin" makes this an instance assignment. It gets an empty default even though the
    // storage has one for the same variable.
    ACF_ASSIGNMENT* instance = storage.make(k_family, nullptr, nullptr, "pin", "Veltor V", nullptr, true);
    EXPECT_STREQ("", instance->get_default_value());
}

TEST_P(ACF_ASSIGNMENT_TEXTS, Arguments) {
    ACF_ASSIGNMENT* a = storage.make(k_none, "KEY", nullptr, nullptr, "1");
    EXPECT_EQ(nullptr, a->get_argument_value(ACF_ARGUMENT_TYPE_WIDTH));
    EXPECT_FALSE(a->does_any_arguments_exist());
    EXPECT_TRUE(a->add_argument(ACF_ARGUMENT_TYPE_WIDTH, "8"));
    // An argument that is already present is not overwritten: the second width is refused and "8"
    // stays. Adding the same value again, as done below, is accepted.
    EXPECT_FALSE(a->add_argument(ACF_ARGUMENT_TYPE_WIDTH, "4"));
    EXPECT_STREQ("8", a->get_argument_value(ACF_ARGUMENT_TYPE_WIDTH));
    EXPECT_TRUE(a->add_argument(ACF_ARGUMENT_TYPE_WIDTH, "8"));
    // A height must be a number, so "x" is refused and the argument is not carried; the list below
    // confirms this.
    EXPECT_FALSE(a->add_argument(ACF_ARGUMENT_TYPE_HEIGHT, "x"));
    // Rise is a bare flag and takes no value. Null is accepted for it, also when repeated, and it
    // is still listed once.
    EXPECT_TRUE(a->add_argument(ACF_ARGUMENT_TYPE_RISE, nullptr));
    EXPECT_TRUE(a->add_argument(ACF_ARGUMENT_TYPE_RISE, nullptr));
    std::vector<ACF_ARGUMENT_TYPE_ENUM> carried;
    a->get_arguments(&carried);
    // The order is not that of adding: width went in first but rise is listed first.
    EXPECT_EQ((std::vector<ACF_ARGUMENT_TYPE_ENUM>{ACF_ARGUMENT_TYPE_RISE, ACF_ARGUMENT_TYPE_WIDTH}), carried);
    // Removal with a value demands a match, so "9" against the stored "8" removes nothing. An
    // empty value removes the argument whatever it holds.
    EXPECT_FALSE(a->remove_argument(ACF_ARGUMENT_TYPE_WIDTH, "9"));
    EXPECT_TRUE(a->remove_argument(ACF_ARGUMENT_TYPE_WIDTH, ""));
    EXPECT_FALSE(a->does_argument_exist(ACF_ARGUMENT_TYPE_WIDTH));
    // internal_error returns the text of the condition that failed, so these checks pin the exact
    // wording of the assertion.
    EXPECT_EQ("arguments != NULL", internal_error([&] { a->get_arguments(nullptr); }));

    EXPECT_FALSE(a->is_transient());
    // Carrying this argument is enough to make an assignment transient, whatever the storage's
    // mode.
    EXPECT_TRUE(a->add_argument(ACF_ARGUMENT_TYPE_SIP, "a.sip"));
    EXPECT_TRUE(a->is_transient());
    // Switched on last, since the checks above need an assignment that is not transient to begin
    // with. The new one has no arguments and is transient through the storage alone.
    storage.transient_mode = true;
    EXPECT_TRUE(storage.make(k_none, "KEY", nullptr, nullptr, "1")->is_transient());
}

TEST_P(ACF_ASSIGNMENT_TEXTS, SectionIdentifierEntityAndFileName) {
    // FAMILY takes no section identifier: refused, nothing changes.
    ACF_ASSIGNMENT* family = storage.make(k_family, nullptr, nullptr, nullptr, "Veltor V");
    A::set_changed_status(family, false);
    EXPECT_FALSE(A::set_section_identifier(family, "R1"));
    EXPECT_EQ(nullptr, family->get_section_identifier());
    EXPECT_FALSE(family->has_changed());

    ACF_ASSIGNMENT* a = storage.make(k_none, "KEY", nullptr, nullptr, "1");
    EXPECT_TRUE(A::set_section_identifier(a, "R1"));
    // The setter reports whether something changed, so repeating the same identifier returns
    // false.
    EXPECT_FALSE(A::set_section_identifier(a, "R1"));
    EXPECT_STREQ("R1", a->get_section_identifier());
    // An empty name counts as a change even on an assignment that had no entity. It reads back as
    // null, unlike source and target, which read back as empty text.
    EXPECT_TRUE(A::set_entity_name(a, ""));
    EXPECT_EQ(nullptr, a->get_entity_name());
    EXPECT_TRUE(A::set_entity_name(a, "sub"));
    EXPECT_FALSE(A::set_entity_name(a, "sub"));

    // The revision's own settings file is not kept as a file name; a copy
    // answers the revision's file whatever the copied one was read from.
    A::set_acf_file_name(a, "/work/project/./top.vsf");
    // The answer has no "./" although the path passed in had one: it is recognised as the
    // revision's own file and the revision's path is returned instead.
    EXPECT_STREQ("/work/project/top.vsf", a->get_acf_file_name());
    A::set_acf_file_name(a, "/work/project/inc.vnp");
    EXPECT_STREQ("/work/project/inc.vnp", a->get_acf_file_name());
    ACF_ASSIGNMENT_FACTORY factory(&storage);
    ACF_ASSIGNMENT* copy = factory.copy_assignment(a);
    EXPECT_STREQ("/work/project/top.vsf", copy->get_acf_file_name());
    A::destroy(copy);
}

TEST_P(ACF_ASSIGNMENT_TEXTS, ResolvedFilePathsAreKeptPerAssignment) {
    // The loop has no early exit, so the last variable that takes a file and resolves its name is
    // used. Any match would serve.
    ACF_VARIABLE_TYPE_ENUM file_variable = k_none;
    for (auto it = acf_begin_const_iter_for_acf_variable_type_enum(); it != acf_end_const_iter_for_acf_variable_type_enum();
         ++it)
        if (acf_get_value_type(*it) == ACF_VALUE_TYPE_FILE &&
            acf_test_variable_trait_of(*it, ACF_VARIABLE_TRAIT_TYPE_RESOLVE_FILENAME))
            file_variable = *it;
    ASSERT_NE(k_none, file_variable);
    const std::string dir = vxtest::make_temp_dir("acf_resolve");
    ASSERT_FALSE(dir.empty());
    vxtest::write_file(dir + "/one.txt", "1");
    vxtest::write_file(dir + "/two.txt", "2");
    ACF_ASSIGNMENT* one = storage.make(file_variable, nullptr, nullptr, nullptr, (dir + "/one.txt").c_str());
    ACF_ASSIGNMENT* two = storage.make(file_variable, nullptr, nullptr, nullptr, (dir + "/two.txt").c_str());
    const char* first = one->get_value(true);
    // Both values are fetched before either is compared. If the resolved paths shared one buffer,
    // this call would overwrite the text behind first.
    const char* second = two->get_value(true);
    EXPECT_EQ(dir + "/one.txt", first);
    EXPECT_EQ(dir + "/two.txt", second);
    ACF_ASSIGNMENT* missing = storage.make(file_variable, nullptr, nullptr, nullptr, "no_such_file.txt");
    // A file that cannot be found leaves the stored text as the value.
    EXPECT_STREQ(A::get_actual_value(missing), missing->get_value(true));
}

TEST_P(ACF_ASSIGNMENT_TEXTS, FlagsAndInputParameters) {
    ACF_ASSIGNMENT* a = storage.make(k_none, "KEY", "s", "t", "v", "c");
    EXPECT_TRUE(a->set_ignore_status(true));
    EXPECT_FALSE(a->set_ignore_status(true));
    A::set_changed_status(a, false);
    // Marking for removal also sets the changed flag, which was cleared just before so that this
    // shows.
    A::set_remove_status(a, true);
    EXPECT_TRUE(a->is_removed());
    EXPECT_TRUE(a->has_changed());
    EXPECT_TRUE(A::set_default_status(a, true));
    EXPECT_FALSE(A::set_default_status(a, true));
    EXPECT_TRUE(a->add_argument(ACF_ARGUMENT_TYPE_WIDTH, "3"));

    ACF_MGR_INPUT_PARAMETERS p;
    // A leftover value must be replaced by the fill, not kept, since callers may reuse a parameter
    // object.
    p.set_value_string("stale");
    a->fill_in_input_parameter(&p);
    EXPECT_EQ(k_none, p.get_variable_type());
    EXPECT_STREQ("KEY", p.get_variable_string());
    EXPECT_STREQ("v", p.get_value_string());
    EXPECT_STREQ("s", p.get_from());
    EXPECT_STREQ("t", p.get_to());
    // An entity that was never set is passed on as null, not as empty text.
    EXPECT_EQ(nullptr, p.get_entity_name());
    EXPECT_STREQ("c", p.get_comments());
    EXPECT_TRUE(p.get_is_ignored());
    std::vector<ACF_ARGUMENT_TYPE_ENUM> types;
    p.get_argument_types(&types);
    EXPECT_EQ(std::vector<ACF_ARGUMENT_TYPE_ENUM>{ACF_ARGUMENT_TYPE_WIDTH}, types);
    EXPECT_EQ("input_params != NULL", internal_error([&] { a->fill_in_input_parameter(nullptr); }));
}

// Short texts share the assignment's own block, longer ones have arrays of
// their own: replacing, clearing and copying texts of every length (and a
// text taken from the field it replaces) leaves each field its own text.
TEST_P(ACF_ASSIGNMENT_TEXTS, ReplacedTextsKeepTheirNeighbours) {
    const std::string long_text(70, 'X');
    ACF_ASSIGNMENT* a = storage.make(k_none, "KEY", "src", "dst", "V0", "note");
    struct STEP {
        const char* value;
        const char* comment;
        const char* entity;
        const char* section;
    };
    // A null field leaves the text as it was; an empty one clears it. The steps go from short to
    // long and back: the value runs from "V1" over 25 and 70 characters to empty, then "V2", so a
    // text moves between the shared block and its own array in both directions.
    const STEP steps[] = {
        {"V1", nullptr, "ent", nullptr},
        {"A_LONGER_VALUE_0123456789", "a comment of some length", nullptr, "SEC"},
        {long_text.c_str(), nullptr, long_text.c_str(), nullptr},
        {"", "", "", ""},
        {"V2", "c", "e", "S"},
        {"V_MIDDLE_0123456789012345678901234", long_text.c_str(), nullptr, "SEC2"},
        {"V3", "x", "ent2", nullptr},
    };
    // The expected texts persist over the steps, because a step may skip a field. "SEC" from the
    // second step must still be there after the third, which sets no section.
    std::string want_value = "V0", want_comment = "note", want_entity, want_section;
    bool has_entity = false, has_section = false;
    for (const STEP& s : steps) {
        SCOPED_TRACE(s.value);
        A::set_value(a, s.value);
        want_value = s.value;
        if (s.comment) {
            A::set_comment(a, s.comment);
            want_comment = s.comment;
        }
        if (s.entity) {
            A::set_entity_name(a, s.entity);
            want_entity = s.entity;
            // Cleared entities and sections read back as null, while a cleared value or comment
            // reads back as empty text. The flag keeps the two expectations apart.
            has_entity = *s.entity != '\0';
        }
        if (s.section) {
            A::set_section_identifier(a, s.section);
            want_section = s.section;
            has_section = *s.section != '\0';
        }
        EXPECT_STREQ(want_value.c_str(), A::get_actual_value(a));
        EXPECT_STREQ(want_comment.c_str(), a->get_comments());
        // Source and target are never set again, so a change here would mean that a neighbour's
        // text overwrote them.
        EXPECT_STREQ("src", a->get_source());
        EXPECT_STREQ("dst", a->get_target());
        // EXPECT_STREQ takes null on either side and lets null match null but not the empty text.
        EXPECT_STREQ(has_entity ? want_entity.c_str() : nullptr, a->get_entity_name());
        EXPECT_STREQ(has_section ? want_section.c_str() : nullptr, a->get_section_identifier());
        ACF_ASSIGNMENT_FACTORY factory(&storage);
        ACF_ASSIGNMENT* copy = factory.copy_assignment(a);
        EXPECT_STREQ(want_value.c_str(), A::get_actual_value(copy));
        EXPECT_STREQ(want_comment.c_str(), copy->get_comments());
        EXPECT_STREQ(has_entity ? want_entity.c_str() : nullptr, copy->get_entity_name());
        // Destroying the copy must leave the original's texts intact; the next round reads them
        // again.
        A::destroy(copy);
    }
    // A value taken from the value itself, its tail.
    const std::string tail = std::string(A::get_actual_value(a) + 1);
    EXPECT_TRUE(A::set_value(a, A::get_actual_value(a) + 1));
    EXPECT_EQ(tail, A::get_actual_value(a));
    EXPECT_TRUE(A::set_section_identifier(a, ""));
    EXPECT_EQ(nullptr, a->get_section_identifier());
    EXPECT_STREQ("x", a->get_comments());
}

// Every test of the fixture runs once with each mode, and the mode's name becomes part of the test
// name.
INSTANTIATE_TEST_SUITE_P(Pool, ACF_ASSIGNMENT_TEXTS, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Pooled" : "Owned"; });

// ---- legality --------------------------------------------------------------------------------

// Answers every legality check with a status of its choice.
class ACF_STATUS_STORAGE : public ACF_TEST_STORAGE {
public:
    // Records which kind of check was asked for, so that a test can see how the assignment
    // classified itself. The result and get_last_error_status both derive from status and cannot
    // disagree.
    bool check_assignment_legality(const ACF_MGR_INPUT_PARAMETERS*, bool is_global, bool is_freeform) override {
        last_global = is_global;
        last_freeform = is_freeform;
        return status == ACF_REVISION_MANAGER::NO_ERROR_STATUS;
    }
    ACF_REVISION_MANAGER::ERROR_STATUS get_last_error_status() const override { return status; }
    ACF_REVISION_MANAGER::ERROR_STATUS status = ACF_REVISION_MANAGER::NO_ERROR_STATUS;
    bool last_global = false;
    bool last_freeform = false;
};

TEST(AcfAssignmentLegality, StatusesFoldIntoTheAssignmentsOwn) {
    // The storage's statuses are given as plain numbers and cast below. Several fold into one: 9
    // and 13 both give ILLEGAL_SECTION, and numbers without an answer of their own, such as 11 or
    // 42, give OTHER_ERROR.
    const std::pair<int, ACF_ASSIGNMENT::ERROR_STATUS> cases[] = {
        {0, ACF_ASSIGNMENT::LEGAL},           {9, ACF_ASSIGNMENT::ILLEGAL_SECTION},
        {13, ACF_ASSIGNMENT::ILLEGAL_SECTION}, {10, ACF_ASSIGNMENT::ILLEGAL_VARIABLE},
        {14, ACF_ASSIGNMENT::ILLEGAL_TARGET},  {16, ACF_ASSIGNMENT::ILLEGAL_VALUE},
        {17, ACF_ASSIGNMENT::DUPLICATE},       {11, ACF_ASSIGNMENT::OTHER_ERROR},
        {12, ACF_ASSIGNMENT::OTHER_ERROR},     {15, ACF_ASSIGNMENT::OTHER_ERROR},
        {27, ACF_ASSIGNMENT::OTHER_ERROR},     {42, ACF_ASSIGNMENT::OTHER_ERROR},
    };
    ACF_STATUS_STORAGE storage;
    ACF_ASSIGNMENT* global = storage.make(k_family, nullptr, nullptr, nullptr, "Veltor V");
    for (const auto& c : cases) {
        storage.status = static_cast<ACF_REVISION_MANAGER::ERROR_STATUS>(c.first);
        EXPECT_EQ(c.second, global->is_legal()) << c.first;
    }
    storage.status = ACF_REVISION_MANAGER::NO_ERROR_STATUS;
    // Freeform, global and instance checks by the assignment's kind.
    storage.make(k_none, "KEY", nullptr, "t", "1")->is_legal();
    // The free keyword decides this, even though the assignment also has a target.
    EXPECT_TRUE(storage.last_freeform);
    global->is_legal();
    EXPECT_TRUE(storage.last_global);
    storage.make(k_location, nullptr, "s", nullptr, "PIN_A1")->is_legal();
    // The flag was left true by the previous call, so false here shows that this check passed its
    // own kind: a source makes the assignment an instance one.
    EXPECT_FALSE(storage.last_global);
    EXPECT_FALSE(storage.last_freeform);
}

TEST(AcfAssignmentFactory, RefusesANullStorageAndTheCopyOfNull) {
    EXPECT_EQ("m_storage != NULL", internal_error([] { ACF_ASSIGNMENT_FACTORY f(nullptr); }));
    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT_FACTORY factory(&storage);
    EXPECT_EQ("asgn != NULL", internal_error([&] { factory.copy_assignment(nullptr); }));
}

TEST(AcfAssignmentRemoval, RemoveAsksTheStorageOnlyWithAProjectOpen) {
    struct REMOVING_STORAGE : ACF_TEST_STORAGE {
        bool remove_assignment(const ACF_MGR_INPUT_PARAMETERS* p) override {
            // Copied into a string so that the name can be checked after the call has returned.
            seen = p->get_variable_string();
            return true;
        }
        std::string seen;
    } storage;
    ACF_ASSIGNMENT* a = storage.make(k_none, "KEY", nullptr, nullptr, "1");
    EXPECT_TRUE(a->remove_assignment());
    EXPECT_EQ("KEY", storage.seen);

    // This storage stands for having no project open. The assignment made over it belongs to the
    // test, which destroys it at the end.
    ACF_MANAGER_STORAGE_NULL none;
    ACF_ASSIGNMENT_FACTORY factory(&none);
    ACF_ASSIGNMENT* free_standing = factory.create_assignment(k_none, "KEY", nullptr, nullptr, "1", nullptr, false);
    free_standing->remove();  // no project: nothing happens
    EXPECT_FALSE(free_standing->is_removed());
    A::destroy(free_standing);
}

// ---- settings-file lines ---------------------------------------------------------------------

struct LINE_CASE {
    // Also used as the test name, so it must be unique and made of letters, digits or underscores.
    const char* name;
    ACF_VARIABLE_TYPE_ENUM variable;
    // The name for cases with k_none; null there gives an empty name, which leaves two blanks in
    // the line. Cases with a known variable leave it null.
    const char* keyword;
    const char* source;
    const char* target;
    const char* value;
    const char* comment;
    bool ignored;
    bool removed;
    // The entity "top" is left out of the line as implicit, while "Top" is written, so the
    // comparison respects case.
    const char* entity;
    const char* section_id;
    // Given in the order of adding, which is not the order of the line: family, width and rise
    // come out as rise and width before the section identifier, and family after the comment. A
    // null value means a bare flag, and an empty one leaves the argument out.
    std::vector<std::pair<ACF_ARGUMENT_TYPE_ENUM, const char*>> arguments;
    const char* line;
};

// The kind picks the command: a free keyword gives set_parameter, a location puts its value first
// without -name, a source or target gives set_instance_assignment, and the rest are global. Texts
// with blanks, quotes, dollar signs or a leading dash are quoted. Brackets alone are escaped
// without quotes, so data[3] becomes data\[3\]. A tab turns into four blanks, a line feed or
// carriage return into one.
const LINE_CASE k_line_cases[] = {
    {"Family", k_family, nullptr, nullptr, nullptr, "Veltor V", nullptr, false, false, nullptr, nullptr, {},
     "set_global_assignment -name FAMILY \"Veltor V\""},
    {"DisabledWithComment", k_family, nullptr, nullptr, nullptr, "Veltor V", "old value", true, false, nullptr,
     nullptr, {}, "set_global_assignment -name FAMILY \"Veltor V\" -disable -comment \"old value\""},
    {"Location", k_location, nullptr, nullptr, "clk", "PIN_A1", nullptr, false, false, nullptr, nullptr, {},
     "set_location_assignment PIN_A1 -to clk"},
    {"BusBit", k_location, nullptr, nullptr, "data[3]", "PIN_B2", nullptr, false, false, nullptr, nullptr, {},
     "set_location_assignment PIN_B2 -to data\\[3\\]"},
    {"WidthBeforeFamilyAfterSection", k_none, "REGION", nullptr, nullptr, "1", "c", false, false, nullptr, "R1",
     {{ACF_ARGUMENT_TYPE_FAMILY, "Veltor V"}, {ACF_ARGUMENT_TYPE_WIDTH, "4"}, {ACF_ARGUMENT_TYPE_RISE, nullptr}},
     "set_parameter -name REGION 1 -rise -width 4 -section_id R1 -comment c -family \"Veltor V\""},
    {"DisabledAndRemoved", k_none, "KEY", nullptr, nullptr, "x", nullptr, true, true, nullptr, nullptr, {},
     "set_parameter -name KEY x -disable -remove"},
    {"EmptyNoneName", k_none, nullptr, nullptr, nullptr, "x", nullptr, false, false, nullptr, nullptr, {},
     "set_parameter -name  x"},
    {"SpecialCharacters", k_none, "a$b\"c", "s t", "-x", "{x}$y\\z\t", "q\"", false, false, "top", nullptr, {},
     "set_parameter -name \"a\\$b\\\"c\" \"\\{x\\}\\$y\\\\z    \" -from \"s t\" -to \"-x\" -comment \"q\\\"\""},
    {"EntityOtherThanTop", k_none, "KEY", nullptr, "t", "1", nullptr, false, false, "Top", nullptr, {},
     "set_parameter -name KEY 1 -to t -entity Top"},
    {"EmptyArgumentLeftOut", k_none, "KEY", nullptr, nullptr, "1", nullptr, false, false, nullptr, nullptr,
     {{ACF_ARGUMENT_TYPE_FAMILY, ""}}, "set_parameter -name KEY 1"},
    {"InstanceWithSourceOnly", k_family, nullptr, "src", nullptr, "Veltor V", nullptr, false, false, nullptr, nullptr,
     {}, "set_instance_assignment -name FAMILY \"Veltor V\" -from src"},
    {"ControlCharactersBecomeBlanks", k_none, "KEY", nullptr, "a\nb", "x\ry", nullptr, false, false, nullptr,
     nullptr, {}, "set_parameter -name KEY \"x y\" -to \"a b\""},
};

// Printed by name (the bytes of the case hold padding).
void PrintTo(const LINE_CASE& c, std::ostream* os) { *os << c.name; }

class ACF_TCL_LINE : public testing::TestWithParam<LINE_CASE> {};

TEST_P(ACF_TCL_LINE, Golden) {
    const LINE_CASE& c = GetParam();
    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT* a = storage.make(c.variable, c.keyword, c.source, c.target, c.value, c.comment, c.ignored);
    // storage.make takes the ignored flag but not the removed one, so it is set afterwards. With
    // both set, -disable comes before -remove.
    A::set_remove_status(a, c.removed);
    if (c.entity) A::set_entity_name(a, c.entity);
    if (c.section_id) {
        // A refused identifier stops the test here, since the line would otherwise differ for a
        // reason that is hard to see.
        ASSERT_TRUE(A::set_section_identifier(a, c.section_id));
    }
    for (const auto& arg : c.arguments) a->add_argument(arg.first, arg.second);
    std::string line;
    a->get_variable_tcl_set_command(&line, nullptr);
    EXPECT_EQ(c.line, line);
}

INSTANTIATE_TEST_SUITE_P(Lines, ACF_TCL_LINE, testing::ValuesIn(k_line_cases),
                         [](const testing::TestParamInfo<LINE_CASE>& info) { return info.param.name; });

TEST(AcfTclLine, ImplicitEntityAndKeptCommand) {
    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT* a = storage.make(k_none, "KEY", nullptr, "t", "1");
    A::set_entity_name(a, "top");
    std::string line;
    a->get_variable_tcl_set_command(&line, nullptr);
    // With null as the second argument "top" counts as the implicit entity and is left out. Naming
    // another entity, as below, makes the line state it.
    EXPECT_EQ("set_parameter -name KEY 1 -to t", line);
    a->get_variable_tcl_set_command(&line, "other");
    EXPECT_EQ("set_parameter -name KEY 1 -to t -entity top", line);

    EXPECT_FALSE(a->get_variable_original_tcl_command_from_file(&line));
    // Without a kept command the output is emptied, not left alone: the line still held the
    // previous result before this call.
    EXPECT_EQ("", line);
    A::set_original_command(a, "set_parameter   -name KEY 1 -to t");
    EXPECT_TRUE(a->get_variable_original_tcl_command_from_file(&line));
    // The kept command comes back character for character, with its three blanks, and is not
    // rebuilt from the assignment.
    EXPECT_EQ("set_parameter   -name KEY 1 -to t", line);
    EXPECT_EQ("returned_tcl_command != NULL", internal_error([&] { a->get_variable_tcl_set_command(nullptr, nullptr); }));
}

}  // namespace
