// Argument legality over the argument table and the `arguments` bits of the
// file-category rows.
#include "acf_argument_legality.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "acf_context.h"
#include "acf_maps_internal.h"
#include "diagpost.h"
#include "widetime.h"

namespace {

// The context lookups below pass this constant as the family, since their callers supply a
// variable and two flags but no family.
constexpr DEV_FAMILY_ENUM k_any_family = static_cast<DEV_FAMILY_ENUM>(58);
// The argument trait that asks for a time whose delay fits.
constexpr auto k_trait_bounded_delay = static_cast<ACF_ARGUMENT_TRAIT_TYPE_ENUM>(3);

// Null, empty or made only of blank, TAB, CR and LF.
bool is_blank(const char* value) {
    if (!value) return true;
    for (const char* p = value; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    return true;
}

// The `arguments` text holds one character per argument number, and '1' marks an accepted
// argument. The range test has to come before the index, because a negative or too large argument
// number would read outside the text. A row without the text accepts nothing.
bool argument_bit(const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO& row, ACF_ARGUMENT_TYPE_ENUM argument) {
    const char* bits = acf_table_string(row.arguments);
    return bits && argument >= 0 && argument < ACF_ARGUMENT_BITS && bits[argument] == '1';
}

}  // namespace

bool acf_is_integer_argument_text(const char* text, const int* min_value, const int* max_value) {
    if (!text) return false;
    const char* end = std::strchr(text, '.');
    if (!end) end = text + std::strlen(text);
    const char* p = text;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    if (p == end) return false;
    int64_t magnitude = 0;
    bool fits = true;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') return false;
        // Accumulation stops once the magnitude passes 2^31, so a long run of digits cannot
        // overflow the 64-bit sum. The scan itself goes on, because a later non-digit must still
        // reject the text. 2^31 itself is let through for the sake of -2147483648; the positive
        // 2147483648 is turned down by the INT32_MAX test below.
        if (fits) {
            magnitude = magnitude * 10 + (*p - '0');
            if (magnitude > (int64_t{1} << 31)) fits = false;
        }
    }
    // With either bound missing only the form counts, so a number of any length passes here, even
    // one that did not fit.
    if (!min_value || !max_value) return true;
    const int64_t number = negative ? -magnitude : magnitude;
    if (!fits || number < INT32_MIN || number > INT32_MAX) return false;
    return number >= *min_value && number <= *max_value;
}

bool acf_is_argument_legal(ACF_ARGUMENT_TYPE_ENUM argument, const char* value) {
    if (argument == ACF_ARGUMENT_TYPE_NONE) return true;
    const ACF_VALUE_TYPE_ENUM type = acf_get_argument_type(argument);
    // Blank text is settled before the switch, so the cases below see a value with at least one
    // other character.
    if (is_blank(value)) return type == ACF_VALUE_TYPE_NONE || type == ACF_VALUE_TYPE_BOOLEAN;
    switch (static_cast<int>(type)) {
        case 0:
        case 1: return false;
        case 2:
        case 3:
        case 9: return true;
        // An argument without a range in the table is held to the form alone. With a range of 1 to
        // 10, "7" and "7.5" pass, both read as 7, while "11" and "x" fail.
        case 4: {
            int min_value = 0, max_value = 0;
            if (!acf_get_argument_integer_range(argument, min_value, max_value))
                return acf_is_integer_argument_text(value, nullptr, nullptr);
            return acf_is_integer_argument_text(value, &min_value, &max_value);
        }
        case 5: return std::strspn(value, "-0123456789.") == std::strlen(value);
        case 6: {
            const ACF_ARGUMENT_ENUM_VALUE_ENUM named = acf_get_argument_value_enum_from_string(value);
            if (named == ACF_ARGUMENT_ENUM_VALUE_NONE) return false;
            // Two steps are needed: the word must name a known value at all, and that value must
            // also be among those listed for this particular argument.
            ACF_ARGUMENT_ENUM_VALUE_LIST legal;
            acf_get_argument_value_types(argument, &legal);
            return std::find(legal.begin(), legal.end(), named) != legal.end();
        }
        case 7:
        case 8: {
            // Zero from is_legal is the accepting answer. Arguments without the bounded-delay
            // trait are done at that point; the others must also convert to a delay that is
            // neither of the two limits tested below.
            if (BIG_TIME::is_legal(value) != 0) return false;
            if (!acf_test_argument_trait_of(argument, k_trait_bounded_delay)) return true;
            const int delay = BIG_TIME(value, true).convert_to_tsm_delay();
            return delay != -2147483647 && delay < 2147483647;
        }
        default: VX_INTERNAL_ERROR("Invalid case in switch");
    }
}

bool acf_is_argument_legal(ACF_ARGUMENT_TYPE_ENUM argument, const char* value, ACF_VARIABLE_TYPE_ENUM variable,
                           bool has_section_id, bool has_entity) {
    // An argument without a table row is accepted with whatever value it has. The context check is
    // skipped for arguments valid everywhere and when no variable is given; the two-parameter
    // overload then judges the value.
    const ACF_ARGUMENT_SEMANTIC_INFO* row = acf_find_argument_row(argument);
    if (argument == ACF_ARGUMENT_TYPE_NONE || !row) return true;
    if (!row->is_valid_for_all_variables && variable != ACF_VARIABLE_TYPE_NONE &&
        !acf_is_argument_valid_for_variable(variable, has_section_id, has_entity, argument))
        return false;
    return acf_is_argument_legal(argument, value);
}

bool acf_is_argument_valid_for_variable(ACF_VARIABLE_TYPE_ENUM variable, bool has_section_id, bool has_entity,
                                        ACF_ARGUMENT_TYPE_ENUM argument) {
    const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* row =
        acf_find_context_row(variable, has_section_id, has_entity, k_any_family);
    return row && argument_bit(*row, argument);
}

bool acf_is_argument_valid_for_variable(ACF_VARIABLE_TYPE_ENUM variable, ACF_ARGUMENT_TYPE_ENUM argument) {
    // One accepting row is enough, whatever context it belongs to, so this can say yes where the
    // overload that takes a context says no.
    for (const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* row : acf_file_category_rows(variable))
        if (argument_bit(*row, argument)) return true;
    return false;
}

void acf_get_arguments_for_variable(ACF_VARIABLE_TYPE_ENUM variable, bool has_section_id, bool has_entity,
                                    ACF_ARGUMENT_TYPE_LIST* coll) {
    VX_ASSERT_TEXT(coll != nullptr, "coll != NULL");
    const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* row =
        acf_find_context_row(variable, has_section_id, has_entity, k_any_family);
    if (!row) return;
    // Arguments are appended in ascending number. What the list already holds is neither cleared
    // nor checked for duplicates.
    for (int a = 0; a < ACF_ARGUMENT_BITS; ++a)
        if (argument_bit(*row, static_cast<ACF_ARGUMENT_TYPE_ENUM>(a)))
            coll->push_back(static_cast<ACF_ARGUMENT_TYPE_ENUM>(a));
}

void acf_get_arguments_for_variable(ACF_VARIABLE_TYPE_ENUM variable, ACF_ARGUMENT_TYPE_LIST* coll) {
    VX_ASSERT_TEXT(coll != nullptr, "coll != NULL");
    for (const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* row : acf_file_category_rows(variable))
        for (int a = 0; a < ACF_ARGUMENT_BITS; ++a) {
            const auto argument = static_cast<ACF_ARGUMENT_TYPE_ENUM>(a);
            // Several rows may set the same bit, so an argument already in the list is passed
            // over, including one the caller put there. Rows with bits 2 and 5, then 3 and 5, give
            // 2, 5, 3: the order is by row first, then by number.
            if (argument_bit(*row, argument) && std::find(coll->begin(), coll->end(), argument) == coll->end())
                coll->push_back(argument);
        }
}
