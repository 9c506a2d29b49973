// Internal to settingstore: the rows of one section or variable in the three
// context tables, reached through the lookup maps (built on first use).
#pragma once

#include "acf_table_auto_sys.h"

// The rows of one key, in table order.
template <class ROW>
struct ACF_ROW_SPAN {
    const ROW* const* first = nullptr;
    const ROW* const* last = nullptr;
    const ROW* const* begin() const { return first; }
    const ROW* const* end() const { return last; }
    bool empty() const { return first == last; }
};

ACF_ROW_SPAN<ACF_SECTION_SEMANTIC_INFO> acf_section_rows(ACF_SECTION_TYPE_ENUM section);
ACF_ROW_SPAN<ACF_VARIABLE_SEMANTIC_INFO> acf_variable_rows(ACF_VARIABLE_TYPE_ENUM variable);
ACF_ROW_SPAN<ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO> acf_file_category_rows(ACF_VARIABLE_TYPE_ENUM variable);

// The row of an argument in the argument table, or null.
const ACF_ARGUMENT_SEMANTIC_INFO* acf_find_argument_row(ACF_ARGUMENT_TYPE_ENUM argument);

// Frees the skipped-family flags of the default-settings writer.
void acf_table_release_skipped_family_flags();
