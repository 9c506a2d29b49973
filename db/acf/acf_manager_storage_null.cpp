/*
 * Answers for the null storage with a generic part, an empty top-level entity name and defaults
 * taken straight from the catalogue table. The default lookup walks one variable's rows and
 * returns the first value that fits, keeping no state between calls.
 */
#include "acf_manager_storage_null.h"

#include "acf_maps_internal.h"
#include "basicutil.h"

ACF_MANAGER_STORAGE_NULL::~ACF_MANAGER_STORAGE_NULL() = default;

DEV_PART_ENUM ACF_MANAGER_STORAGE_NULL::get_project_part_enum() const { return DEV_PART_GENERIC; }

const std::string& ACF_MANAGER_STORAGE_NULL::get_top_level_entity_name() const { return acf_null_storage_empty_name(); }

const char* ACF_MANAGER_STORAGE_NULL::get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable,
                                                                   const char* section_identifier, bool takes_entity,
                                                                   DEV_FAMILY_ENUM family) {
    // The rows of one variable keep the table's order, so the first row that
    // fits is the one a scan of the whole table would find.
    for (const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* row : acf_file_category_rows(variable)) {
        const char* value = acf_table_string(row->default_value);
        if (value == nullptr || *value == '\0') continue;
        if (row->has_section_id) {
            if (section_identifier == nullptr) continue;
            const char* own = acf_table_string(row->section_id);
            // Just null is refused above: "" fits a row for any section, and a row without an
            // identifier fits any name.
            if (*section_identifier && own && *own && gen_stricmp(section_identifier, own) != 0) continue;
        } else if (section_identifier != nullptr) {
            continue;
        }
        if (row->has_entity != takes_entity) continue;
        // 58 on either side fits every family; otherwise the two must be equal.
        if (row->family != 58 && family != 58 && row->family != family) continue;
        return value;
    }
    return nullptr;
}
