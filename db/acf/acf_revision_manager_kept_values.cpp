// The assignments the revision manager keeps up to date itself once a
// revision's files were read: the version that created the revision and its
// creation time (only while the revision has no settings file), the version
// that last worked on it, two obsolete freeform entries, and the values
// carried over from a variable to its successor.
#include <string>

#include "acf_assignment.h"
#include "acf_manager_storage.h"
#include "acf_revision_manager.h"
#include "acf_table.h"
#include "basicutil.h"
#include "buildinfo.h"
#include "diagpost.h"
#include "filepaths.h"

std::string acf_get_version_text() {
    std::string text = ver_get_version();
    const char* service_pack = ver_get_service_pack_with_kvs();
    if (service_pack != nullptr && *service_pack != '\0') {
        text += " SP";
        text += service_pack;
    }
    return text;
}

void ACF_REVISION_MANAGER::resolve_special_cases() {
    VX_ASSERT_TEXT(!get_storage()->is_null(), "!get_storage()->is_null()");
    ACF_MANAGER_STORAGE* storage = get_storage();
    ACF_MGR_INPUT_PARAMETERS P;
    const std::string version = acf_get_version_text();

    // A global assignment of the revision itself (no default-settings fallback).
    auto lookup = [&](ACF_VARIABLE_TYPE_ENUM variable) {
        P.reset();
        P.set_variable_type(variable);
        return storage->get_assignment_ptr(&P, true, false, false);
    };
    // Made as the manager's own change: it is announced and committed.
    auto create = [&](ACF_VARIABLE_TYPE_ENUM variable, const char* value) {
        P.reset();
        P.set_variable_type(variable);
        P.set_value_string(value);
        ACF_ASSIGNMENT* made = storage->set_assignment(&P, false, true, false, true, nullptr, true, false, false, false);
        if (made != nullptr) storage->add_to_change_list(made);
    };

    // A new revision records the version that made it and when.
    if (!FIO_FILE_SYSTEM::exists(FIO_PATH(storage->get_active_revision_path())) &&
        lookup(ACF_VARIABLE_TYPE_ORIGINAL_VORNEXA_VERSION) == nullptr) {
        create(ACF_VARIABLE_TYPE_ORIGINAL_VORNEXA_VERSION, version.c_str());
        std::string created;
        if (lookup(ACF_VARIABLE_TYPE_PROJECT_CREATION_TIME_DATE) == nullptr &&
            gen_format_current_date_and_time("%H:%M:%S  %B %d, %Y", created))
            create(ACF_VARIABLE_TYPE_PROJECT_CREATION_TIME_DATE, created.c_str());
    }

    // The version that last worked on the revision; an older one first
    // writes the revision's defaults of its time.
    if (const ACF_ASSIGNMENT* last = lookup(ACF_VARIABLE_TYPE_LAST_VORNEXA_VERSION)) {
        const char* recorded = last->get_unmodified_value(false);
        if (gen_stricmp(recorded ? recorded : "", version.c_str()) != 0) {
            const std::string recorded_text = recorded ? recorded : "";
            storage->write_assignment_defaults_file(recorded_text.c_str(), version.c_str());
            create(ACF_VARIABLE_TYPE_LAST_VORNEXA_VERSION, version.c_str());
        }
    } else {
        create(ACF_VARIABLE_TYPE_LAST_VORNEXA_VERSION, version.c_str());
    }

    // Obsolete freeform entries.
    for (const char* keyword : {"~ELA~DEPTH", "~ELA~WIDTH"}) {
        P.reset();
        P.set_variable_type(ACF_VARIABLE_TYPE_NONE);
        P.set_variable_string(keyword);
        storage->remove_freeform_assignment(&P);
    }

    // A successor variable takes the value the user gave its predecessor.
    ACF_MIGRATE_VALUE_FROM_LIST migrations;
    acf_get_migrate_value_from_list(&migrations);
    for (const ACF_VARIABLE_MIGRATE_VALUE_FROM* row : migrations) {
        if (row == nullptr) continue;
        ACF_MGR_INPUT_PARAMETERS q;
        q.set_variable_type(row->variable);
        ACF_ASSIGNMENT* successor = get_global_assignment_ptr(&q);
        q.reset();
        q.set_variable_type(row->from_variable);
        ACF_ASSIGNMENT* source = get_global_assignment_ptr(&q);
        if (source == nullptr || source->is_default_value()) continue;
        if (successor != nullptr && !successor->is_default_value()) continue;
        P.reset();
        if (successor == nullptr) {
            source->fill_in_input_parameter(&P);
            P.set_variable_type(row->variable);
            P.set_variable_string(acf_variable_type_to_string(row->variable));
        } else {
            successor->fill_in_input_parameter(&P);
            const std::string value = source->get_value(false) ? source->get_value(false) : "";
            P.set_value_string(value.c_str());
        }
        if (!storage->is_legal_global_assignment(&P) &&
            storage->get_last_error_status() != ACF_REVISION_MANAGER::DUPLICATE_FOUND)
            continue;
        ACF_ASSIGNMENT* set = set_global_assignment(&P);
        if (set != nullptr) storage->add_to_change_list(set);
    }
}
