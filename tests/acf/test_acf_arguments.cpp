// Tests of argument legality and of the input-parameters record: value rules
// by argument type, arguments by variable and context, the record's fields,
// deep copies and the adding of arguments.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "acf_argument_legality.h"
#include "acf_mgr_input_parameters.h"
#include "diagpost.h"
#include "acf_test_support.h"
#include "vx_test_support.h"

namespace {

using acftest::internal_error;

// Checks which arguments may accompany an assignment and with what values, and the
// ACF_MGR_INPUT_PARAMETERS record that carries such a request. The first tests call the legality
// functions directly, from the value rule alone up to the rule by variable and context. The later
// ones fill records, read them back through texts, types and values, and rely on add_argument
// applying the same rules. Every test builds its own records, so none depends on another having
// run. Internal errors are compared by their exact text, so rewording a checked condition breaks a
// test here.
const auto k_no_row = static_cast<ACF_ARGUMENT_TYPE_ENUM>(11);

// A null value stands for an argument given without any text, which is not the same input as "".
struct VALUE_CASE {
    ACF_ARGUMENT_TYPE_ENUM argument;
    const char* value;
    bool legal;
};

// RISE acts as a flag and is legal only without text. WIDTH wants an optional minus sign and at
// least one digit before any dot, so "-" and ".5" fail while "-3" passes. k_no_row accepts "" and
// refuses "x".
const VALUE_CASE k_value_cases[] = {
    {ACF_ARGUMENT_TYPE_NONE, "anything", true},
    {ACF_ARGUMENT_TYPE_RISE, "", true},
    {ACF_ARGUMENT_TYPE_RISE, nullptr, true},
    {ACF_ARGUMENT_TYPE_RISE, "1", false},
    {ACF_ARGUMENT_TYPE_WIDTH, "", false},
    {ACF_ARGUMENT_TYPE_WIDTH, "   ", false},
    {ACF_ARGUMENT_TYPE_WIDTH, " \t\r\n", false},
    {ACF_ARGUMENT_TYPE_WIDTH, "12", true},
    {ACF_ARGUMENT_TYPE_WIDTH, "12.7", true},
    {ACF_ARGUMENT_TYPE_WIDTH, "12.x", true},  // the fraction is cut unread
    {ACF_ARGUMENT_TYPE_WIDTH, "-3", true},
    {ACF_ARGUMENT_TYPE_WIDTH, "99999999999", true},  // no range applies
    {ACF_ARGUMENT_TYPE_WIDTH, "1x", false},
    {ACF_ARGUMENT_TYPE_WIDTH, " 12", false},
    {ACF_ARGUMENT_TYPE_WIDTH, "-", false},
    {ACF_ARGUMENT_TYPE_WIDTH, "--", false},
    {ACF_ARGUMENT_TYPE_WIDTH, "1-2", false},
    {ACF_ARGUMENT_TYPE_WIDTH, ".5", false},
    {ACF_ARGUMENT_TYPE_HEIGHT, "-0", true},
    {ACF_ARGUMENT_TYPE_HDL_VERSION, "VHDL_2008", true},
    {ACF_ARGUMENT_TYPE_LIBRARY, "work lib", true},
    {ACF_ARGUMENT_TYPE_VNP, "a.vnp", true},
    {ACF_ARGUMENT_TYPE_SIP, "-", true},
    {ACF_ARGUMENT_TYPE_FAMILY, "Tornal V", true},
    {ACF_ARGUMENT_TYPE_CREATED_BY, "", false},
    {k_no_row, "", true},
    {k_no_row, "x", false},
};

class ACF_ARGUMENT_VALUE : public testing::TestWithParam<VALUE_CASE> {};

TEST_P(ACF_ARGUMENT_VALUE, FollowsTheArgumentsValueType) {
    const VALUE_CASE& c = GetParam();
    // This two-argument form knows no variable or context, so the value rule alone decides.
    EXPECT_EQ(c.legal, acf_is_argument_legal(c.argument, c.value));
}

INSTANTIATE_TEST_SUITE_P(Cases, ACF_ARGUMENT_VALUE, testing::ValuesIn(k_value_cases), vxtest::CASE_INDEX_NAME());

// Both limits are inclusive: with -5 and 10, the texts "-5" and "10" pass while "-6" and "11"
// fail. "10.9" passes because the fraction is cut before the comparison.
TEST(AcfArguments, IntegerTextsWithARange) {
    const int lo = -5, hi = 10;
    // The large numbers guard against a narrow conversion: -4294967291 is 5 - 2^32, which would
    // wrap to 5 in 32 bits and seem to lie within -5..10. The 20-digit text does the same for 64
    // bits.
    struct {
        const char* text;
        bool legal;
    } cases[] = {{"10", true},         {"-5", true},        {"11", false},      {"-6", false},
                 {"10.9", true},       {"0", true},         {"4294967296", false},  // wraps to 0 in 32 bits
                 {"-4294967291", false}, {"99999999999999999999", false}, {"-", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(c.legal, acf_is_integer_argument_text(c.text, &lo, &hi)) << c.text;
    // With null limits only the form of the text is checked, so a number too large for 64 bits
    // passes.
    EXPECT_TRUE(acf_is_integer_argument_text("99999999999999999999", nullptr, nullptr));
    EXPECT_FALSE(acf_is_integer_argument_text(nullptr, nullptr, nullptr));
}

TEST(AcfArguments, ArgumentsByVariableAndContext) {
    const auto L = ACF_VARIABLE_TYPE_LOCATION, P = ACF_VARIABLE_TYPE_PERSONA_FILE;
    // VNP belongs to PERSONA_FILE and not to LOCATION, so the same argument and value turn from
    // illegal to legal with the variable alone.
    EXPECT_FALSE(acf_is_argument_legal(ACF_ARGUMENT_TYPE_VNP, "a.vnp", L, false, false));
    EXPECT_TRUE(acf_is_argument_legal(ACF_ARGUMENT_TYPE_VNP, "a.vnp", P, false, false));
    EXPECT_FALSE(acf_is_argument_legal(ACF_ARGUMENT_TYPE_VNP, "a.vnp", P, false, true));  // no entity row
    // With no variable there is no row to consult, so the context flags that refused VNP one line
    // above do not matter.
    EXPECT_TRUE(acf_is_argument_legal(ACF_ARGUMENT_TYPE_VNP, "a.vnp", ACF_VARIABLE_TYPE_NONE, true, true));
    // Naming a variable makes k_no_row pass with any text, although the value rule alone refuses
    // "x", and although it does not count as valid for the variable further down.
    EXPECT_TRUE(acf_is_argument_legal(k_no_row, "anything", L, false, false));
    for (auto every : {ACF_ARGUMENT_TYPE_CREATED_BY, ACF_ARGUMENT_TYPE_LIBRARY, ACF_ARGUMENT_TYPE_FAMILY}) {
        EXPECT_TRUE(acf_is_argument_legal(every, "x", L, true, true));  // no such context row: skipped
        // Here the context has a row, so the value rule applies and the empty text fails.
        EXPECT_FALSE(acf_is_argument_legal(every, "", L, false, false));
    }
    EXPECT_TRUE(acf_is_argument_valid_for_variable(P, ACF_ARGUMENT_TYPE_VNP));
    EXPECT_FALSE(acf_is_argument_valid_for_variable(L, ACF_ARGUMENT_TYPE_VNP));
    EXPECT_FALSE(acf_is_argument_valid_for_variable(L, false, false, ACF_ARGUMENT_TYPE_VNP));
    EXPECT_TRUE(acf_is_argument_valid_for_variable(L, false, false, ACF_ARGUMENT_TYPE_FAMILY));
    EXPECT_FALSE(acf_is_argument_valid_for_variable(L, false, false, k_no_row));

    using LIST = ACF_ARGUMENT_TYPE_LIST;
    // The three arguments every variable in this test gets in its plain context, in the order the
    // function appends them.
    const LIST generic = {ACF_ARGUMENT_TYPE_CREATED_BY, ACF_ARGUMENT_TYPE_LIBRARY, ACF_ARGUMENT_TYPE_FAMILY};
    LIST list;
    acf_get_arguments_for_variable(L, false, false, &list);
    EXPECT_EQ(generic, list);
    // The form with context flags appends without looking at what the list holds: 3 entries become
    // 6.
    acf_get_arguments_for_variable(L, false, false, &list);  // appended again
    EXPECT_EQ(6u, list.size());
    list.clear();
    acf_get_arguments_for_variable(L, true, false, &list);  // no such row
    EXPECT_TRUE(list.empty());
    acf_get_arguments_for_variable(P, false, false, &list);
    // The variable's own argument comes first, then the generic three.
    EXPECT_EQ((LIST{ACF_ARGUMENT_TYPE_VNP, ACF_ARGUMENT_TYPE_CREATED_BY, ACF_ARGUMENT_TYPE_LIBRARY,
                    ACF_ARGUMENT_TYPE_FAMILY}),
              list);
    // The form without context flags keeps what is in the list and adds only what is missing:
    // FAMILY stays in front and is not repeated, giving 4 entries and not 5.
    list = {ACF_ARGUMENT_TYPE_FAMILY};
    acf_get_arguments_for_variable(P, &list);  // without duplicates
    EXPECT_EQ((LIST{ACF_ARGUMENT_TYPE_FAMILY, ACF_ARGUMENT_TYPE_VNP, ACF_ARGUMENT_TYPE_CREATED_BY,
                    ACF_ARGUMENT_TYPE_LIBRARY}),
              list);
    // Both forms treat a null list as an internal error, unlike the getters of the record, which
    // accept null.
    EXPECT_EQ("coll != NULL", internal_error([] { acf_get_arguments_for_variable(ACF_VARIABLE_TYPE_LOCATION, nullptr); }));
    EXPECT_EQ("coll != NULL", internal_error([] {
                  acf_get_arguments_for_variable(ACF_VARIABLE_TYPE_LOCATION, false, false, nullptr);
              }));
}

// ---- the input-parameters record ----------------------------------------------------------

class PARAMETERS : public ACF_MGR_INPUT_PARAMETERS {
public:
    using ACF_MGR_INPUT_PARAMETERS::ACF_MGR_INPUT_PARAMETERS;
    using ACF_MGR_INPUT_PARAMETERS::get_original_value_string;
    using ACF_MGR_INPUT_PARAMETERS::operator=;
};

// Writes null as "<null>" so that a text never set is told apart from one set to "". Callers
// compare by position: keyword, value, source, target, entity, section identifier, comment.
std::vector<std::string> texts(const ACF_MGR_INPUT_PARAMETERS& p) {
    auto s = [](const char* t) { return t ? std::string(t) : std::string("<null>"); };
    return {s(p.get_variable_string()), s(p.get_value_string()), s(p.get_from()), s(p.get_to()),
            s(p.get_entity_name()), s(p.get_section_identifier()), s(p.get_comments())};
}

// Types come out in the order the arguments were added, and values() follows the same order, so
// the two lists pair up by index.
std::vector<ACF_ARGUMENT_TYPE_ENUM> types(const ACF_MGR_INPUT_PARAMETERS& p) {
    std::vector<ACF_ARGUMENT_TYPE_ENUM> out;
    p.get_argument_types(&out);
    return out;
}

std::list<std::string> values(const ACF_MGR_INPUT_PARAMETERS& p) {
    std::list<std::string> out;
    p.get_argument_values(&out);
    return out;
}

// States what an untouched record looks like. It is applied after construction, after reset and
// after copying an empty record, so a new field checked here is covered in all three cases.
void expect_fresh(const PARAMETERS& p) {
    EXPECT_EQ(ACF_VARIABLE_TYPE_NONE, p.get_variable_type());
    EXPECT_EQ(std::vector<std::string>(7, "<null>"), texts(p));
    EXPECT_EQ(nullptr, p.get_original_value_string());
    EXPECT_EQ(ACF_FILE_CATEGORY_ANY, p.get_file_category());
    EXPECT_FALSE(p.get_is_ignored());
    EXPECT_FALSE(p.get_skip_non_defaults());
    EXPECT_FALSE(p.get_value_bool());
    EXPECT_EQ(0, p.get_value_int());
    EXPECT_EQ(0.0, p.get_value_double());
    EXPECT_EQ(ACF_ENUM_VALUE_NONE, p.get_value_enum());
    EXPECT_TRUE(types(p).empty());
    EXPECT_TRUE(values(p).empty());
}

// Gives every field something other than its fresh value, so that a field missed by a copy or by
// reset shows up. The record remembers the address of `value` as well as its text, so the caller's
// buffer must outlive the record's use of it.
void fill(PARAMETERS& p, const char* value) {
    p.set_variable_type(ACF_VARIABLE_TYPE_PERSONA_FILE);
    p.set_variable_string("PERSONA_FILE");
    p.set_value_string(value);
    // An empty source is set on purpose: it must come back as "" and not as null.
    p.set_from("");
    p.set_to("top|a");
    p.set_entity_name("top");
    p.set_section_identifier("id");
    p.set_comments("# note");
    p.set_value_bool(true);
    p.set_value_int(-7);
    p.set_value_double(2.5);
    p.set_value_enum(ACF_ENUM_VALUE_ON);
    p.set_is_ignored(true);
    p.set_skip_non_defaults(true);
    p.set_file_category(static_cast<ACF_FILE_CATEGORY_ENUM>(3));
    // The variable type has to be set before this point, because add_argument judges arguments
    // against it; two are accepted and RISE is refused.
    EXPECT_TRUE(p.add_argument(ACF_ARGUMENT_TYPE_FAMILY, "Tornal V"));
    EXPECT_TRUE(p.add_argument(ACF_ARGUMENT_TYPE_CREATED_BY, "tool"));
    EXPECT_FALSE(p.add_argument(ACF_ARGUMENT_TYPE_RISE, nullptr));  // not an argument of PERSONA_FILE
}

TEST(AcfInputParameters, FieldsResetAndOptionalTexts) {
    PARAMETERS p;
    expect_fresh(p);
    // Null output lists are allowed, and the calls simply have to return.
    p.get_argument_types(nullptr);
    p.get_argument_values(nullptr);
    // A local array rather than a literal, so that its address is surely distinct from the
    // record's own copy of the text.
    char value[] = "a.sv";
    fill(p, value);
    EXPECT_EQ((std::vector<std::string>{"PERSONA_FILE", "a.sv", "", "top|a", "top", "id", "# note"}), texts(p));
    // The record keeps its own copy of the value, while the original value string is the caller's
    // very pointer.
    EXPECT_NE(static_cast<const char*>(value), p.get_value_string());
    EXPECT_EQ(static_cast<const char*>(value), p.get_original_value_string());
    EXPECT_EQ(-7, p.get_value_int());
    EXPECT_EQ(2.5, p.get_value_double());
    EXPECT_EQ((std::list<std::string>{"Tornal V", "tool"}), values(p));
    // Setting null takes the earlier "" away; it does not store an empty text.
    p.set_from(nullptr);
    EXPECT_EQ(nullptr, p.get_from());
    p.reset();
    expect_fresh(p);
}

TEST(AcfInputParameters, CopiesAreIndependent) {
    // Held by pointer so that the original can be destroyed while its copies are still being read.
    auto original = std::make_unique<PARAMETERS>();
    char value[] = "a.sv";
    fill(*original, value);
    const std::vector<std::string> filled = texts(*original);
    // Copy constructor, assignment from a reference and assignment from a pointer are separate
    // ways in, and all three must give the same deep copy.
    PARAMETERS by_constructor(*original);
    PARAMETERS by_reference;
    by_reference = *original;
    PARAMETERS by_pointer;
    by_pointer = original.get();
    for (PARAMETERS* copy : {&by_constructor, &by_reference, &by_pointer}) {
        EXPECT_EQ(filled, texts(*copy));
        // Different addresses with equal texts show that the copy owns its value and does not
        // share the original's.
        EXPECT_NE(original->get_value_string(), copy->get_value_string());
        EXPECT_STREQ("a.sv", copy->get_original_value_string());
        EXPECT_EQ(types(*original), types(*copy));
        EXPECT_EQ(values(*original), values(*copy));
        EXPECT_EQ(-7, copy->get_value_int());
        EXPECT_TRUE(copy->get_is_ignored());
        EXPECT_EQ(3, copy->get_file_category());
    }
    // The original changes and is then destroyed. A copy sharing its texts or arguments would show
    // "other", three arguments or freed memory; each must still have "top|a" and two arguments.
    original->set_to("other");
    original->add_argument(ACF_ARGUMENT_TYPE_LIBRARY, "lib");
    original.reset();
    for (PARAMETERS* copy : {&by_constructor, &by_reference, &by_pointer}) {
        EXPECT_EQ(filled, texts(*copy));
        EXPECT_STREQ("a.sv", copy->get_original_value_string());
        EXPECT_EQ(2u, values(*copy).size());
    }
    const PARAMETERS& itself = by_reference;  // named twice, so that the self-assignment is meant
    by_reference = itself;                    // onto itself: unchanged
    EXPECT_EQ(filled, texts(by_reference));
    PARAMETERS empty;
    // Copying an empty record over a filled one must also clear the texts and arguments that were
    // there before.
    by_pointer = &empty;
    expect_fresh(by_pointer);
}

TEST(AcfInputParameters, CopyErrors) {
    PARAMETERS p;
    EXPECT_EQ("src != NULL", internal_error([&p] { p = static_cast<const ACF_MGR_INPUT_PARAMETERS*>(nullptr); }));
    PARAMETERS bad;
    // The setter takes an out-of-range type without complaint; the check comes when the record is
    // copied.
    bad.set_variable_type(static_cast<ACF_VARIABLE_TYPE_ENUM>(-1));
    EXPECT_EQ("src->get_variable_type() >= ACF_VARIABLE_TYPE_NONE", internal_error([&] { p = bad; }));
    // The upper limit is exclusive, so the end marker itself is refused. This case goes through
    // the copy constructor and the one before it through assignment, so both are seen to check.
    bad.set_variable_type(ACF_VARIABLE_TYPE_ACF_ACF_LAST_VARIABLE);
    EXPECT_EQ("src->get_variable_type() < ACF_VARIABLE_TYPE_ACF_ACF_LAST_VARIABLE",
              internal_error([&] { PARAMETERS copy(bad); }));
}

// A second add of the same argument succeeds only if its value equals the stored one, and the
// stored one is then kept. Whether case matters in that comparison depends on the argument: it
// does for LIBRARY and does not for FAMILY.
TEST(AcfInputParameters, AddArgument) {
    PARAMETERS p;
    EXPECT_FALSE(p.add_argument(ACF_ARGUMENT_TYPE_NONE, "x"));
    EXPECT_TRUE(p.add_argument(ACF_ARGUMENT_TYPE_FAMILY, "Tornal V"));
    EXPECT_TRUE(p.add_argument(ACF_ARGUMENT_TYPE_FAMILY, "TORNAL v"));  // same ignoring case
    EXPECT_FALSE(p.add_argument(ACF_ARGUMENT_TYPE_FAMILY, "Mirl"));
    EXPECT_FALSE(p.add_argument(ACF_ARGUMENT_TYPE_FAMILY, ""));  // a family needs a name
    EXPECT_TRUE(p.add_argument(ACF_ARGUMENT_TYPE_LIBRARY, "Work"));
    EXPECT_FALSE(p.add_argument(ACF_ARGUMENT_TYPE_LIBRARY, "work"));  // case-sensitive argument
    EXPECT_TRUE(p.add_argument(ACF_ARGUMENT_TYPE_LIBRARY, "Work"));
    EXPECT_FALSE(p.add_argument(ACF_ARGUMENT_TYPE_WIDTH, "1x"));
    EXPECT_FALSE(p.add_argument(ACF_ARGUMENT_TYPE_WIDTH, "   "));
    // The refused texts before it left no WIDTH entry behind, or this add would meet a conflicting
    // value.
    EXPECT_TRUE(p.add_argument(ACF_ARGUMENT_TYPE_WIDTH, "12.7"));
    EXPECT_TRUE(p.add_argument(ACF_ARGUMENT_TYPE_CREATED_BY, "tool"));
    // Eight successful adds, or repeats of them, and the refusals leave four entries in the order
    // of first success.
    EXPECT_EQ((std::vector<ACF_ARGUMENT_TYPE_ENUM>{ACF_ARGUMENT_TYPE_FAMILY, ACF_ARGUMENT_TYPE_LIBRARY,
                                                   ACF_ARGUMENT_TYPE_WIDTH, ACF_ARGUMENT_TYPE_CREATED_BY}),
              types(p));
    // FAMILY keeps its first spelling, and WIDTH keeps "12.7" as given: the fraction is cut only
    // for checking.
    EXPECT_EQ((std::list<std::string>{"Tornal V", "Work", "12.7", "tool"}), values(p));

    PARAMETERS flag;
    EXPECT_TRUE(flag.add_argument(ACF_ARGUMENT_TYPE_RISE, nullptr));
    EXPECT_TRUE(flag.add_argument(ACF_ARGUMENT_TYPE_RISE, ""));
    EXPECT_FALSE(flag.add_argument(ACF_ARGUMENT_TYPE_RISE, "1"));
    // A flag given as null is stored as an empty text, so the value list still has one entry for
    // it, and repeating it as "" adds no second one.
    EXPECT_EQ((std::list<std::string>{""}), values(flag));

    // The context of the record decides for arguments bound to variables: a
    // section identifier that no row has is dropped for a second check.
    PARAMETERS file;
    file.set_variable_type(ACF_VARIABLE_TYPE_PERSONA_FILE);
    file.set_section_identifier("id");
    // PERSONA_FILE has no row with a section identifier, so the first check fails; the second,
    // made without it, finds the plain row and VNP is accepted.
    EXPECT_TRUE(file.add_argument(ACF_ARGUMENT_TYPE_VNP, "a.vnp"));
    file.set_entity_name("top");
    EXPECT_FALSE(file.add_argument(ACF_ARGUMENT_TYPE_SIP, "a.sip"));
    PARAMETERS location;
    location.set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
    EXPECT_FALSE(location.add_argument(ACF_ARGUMENT_TYPE_VNP, "a.vnp"));
    // A refused argument leaves no trace in the record.
    EXPECT_TRUE(types(location).empty());
}

}  // namespace
