// Internal to settingstore: the selection of one file's entries from the
// file order, shared by select_file_entries and the settings-file writer,
// which emits each line as the pass meets it instead of collecting the
// entries first.
#pragma once

#include <cstring>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_assignment_impl.h"
#include "acf_table.h"
#include "filepaths.h"

// The entries of `file_name`: comment lines and assignments whose file it is
// (an assignment without a file of its own belongs to the revision's settings
// file), and with `take_unnamed` the comment lines of no file. A default
// assignment is left out unless its variable is always written, and so is a
// removed one (neither applies to a variable that is not copied to new files).
template <class TAKE>
ACF_ASGN_STORAGE::FILE_SELECTION ACF_ASGN_STORAGE::walk_file_entries(const char* file_name, bool take_unnamed,
                                                                     TAKE&& take, ACF_ASGN_CHANGE_RECORD* record) {
    FILE_SELECTION selection;
    // Entries of one file name the same text one after the other: the last
    // comparison is kept, so that each text is compared once in a row.
    const char* last_pointer = nullptr;
    std::string last_file;
    bool last_match = false;
    const char* wanted = file_name ? file_name : "";
    const char* revision_path = storage()->get_active_revision_path();
    if (revision_path == nullptr) revision_path = "";
    std::size_t passed = 0;
    for (ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry : m_file_order) {
        ACF_ASSIGNMENT* a = entry->m_assignment;
        const ACF_ASSIGNMENT_IMPL* body = a ? a->m_impl : nullptr;
        const char* file;
        if (body != nullptr) {
            ++passed;
            if (record != nullptr && body->changed) record->changed.push_back(a);
            const char* own = body->file_name();
            file = own == nullptr || *own == '\0' ? revision_path : own;
        } else {
            file = entry->m_file_name;
        }
        if (file == nullptr || *file == '\0') {
            if (!take_unnamed) continue;
        } else {
            if (file != last_pointer && (last_pointer == nullptr || last_file != file)) {
                last_file = file;
                last_match = FIO_PATH::os_specific_comparison(file, wanted);
            }
            last_pointer = file;
            if (!last_match) continue;
        }
        if (body != nullptr) {
            if (body->changed) selection.own_changed = true;
            if (!acf_test_variable_trait_of(body->variable, ACF_VARIABLE_TRAIT_TYPE_DONT_COPY_TO_NEW_FILE_FORMAT)) {
                if (body->is_default &&
                    !acf_test_variable_trait_of(body->variable, ACF_VARIABLE_TRAIT_TYPE_ALWAYS_WRITE_TO_FILE))
                    continue;
                if (body->removed) continue;
                if (body->changed) selection.changed = true;
            }
        }
        take(entry);
    }
    if (record != nullptr) {
        record->passed = passed;
        record->taken = true;
    }
    return selection;
}
