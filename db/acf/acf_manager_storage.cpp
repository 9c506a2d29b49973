/*
 * Routes each query to a virtual that the concrete storage implements, and keeps no state of its
 * own. Removals go by what the query names, legality questions by a fixed pair of flags to one
 * shared check.
 */
#include "acf_manager_storage.h"

#include "diagpost.h"

ACF_MANAGER_STORAGE::~ACF_MANAGER_STORAGE() = default;

// An empty string counts as absent, like null: target "" with source "a" is an instance query,
// target "" with a null source is not.
bool acf_query_names_instance(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    const char* to = input_parameters->get_to();
    const char* from = input_parameters->get_from();
    return (to && *to) || (from && *from);
}

bool ACF_MANAGER_STORAGE::remove_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    if (input_parameters->get_variable_type() == ACF_VARIABLE_TYPE_NONE) {
        const char* keyword = input_parameters->get_variable_string();
        // The chain stops at the first removal that answers true, so a freeform success leaves
        // globals and instances untouched.
        if (keyword == nullptr || *keyword == '\0')
            return remove_freeform_assignment(input_parameters) || remove_global_assignment(input_parameters) ||
                   remove_instance_assignment(input_parameters);
        return remove_freeform_assignment(input_parameters);
    }
    // A source alone makes an instance assignment as a target does.
    if (acf_query_names_instance(input_parameters)) return remove_instance_assignment(input_parameters);
    return remove_global_assignment(input_parameters);
}

bool ACF_MANAGER_STORAGE::is_legal_global_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    return check_assignment_legality(input_parameters, true, false);
}

bool ACF_MANAGER_STORAGE::is_legal_instance_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    // Instance has no flag of its own: it is neither global nor freeform.
    return check_assignment_legality(input_parameters, false, false);
}

bool ACF_MANAGER_STORAGE::is_legal_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    return check_assignment_legality(input_parameters, false, true);
}
