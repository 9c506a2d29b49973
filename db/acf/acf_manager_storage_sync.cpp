// Keeping a revision storage in step with its files on disk: the first load
// (reset, defaults, settings file) and the re-read of the settings file when
// one of the recorded files changed. A re-read applies the file as any read
// does: the assignments still in the file keep their objects, those whose
// lines vanished end removed, on the change list and last in the file order,
// and lines that fail are kept verbatim at their places; a file with
// failing lines is then rewritten by the ordinary writer, which keeps every
// line the user wrote.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_manager_storage_real.h"
#include "acf_msgs.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

using RM = ACF_REVISION_MANAGER;

// The time stamp and size of a file as one text ("" when it cannot be examined).
std::string stamp_of(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return "";
    return std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
           std::to_string(static_cast<long long>(st.st_mtim.tv_nsec)) + ":" +
           std::to_string(static_cast<long long>(st.st_size));
}

}  // namespace

void ACF_MANAGER_STORAGE_REAL::clear_file_infos() {
    for (ACF_MGR_FILE_INFO* f : m_file_infos) delete f;
    m_file_infos.clear();
}

void ACF_MANAGER_STORAGE_REAL::reset_storage(bool read_defaults, bool recreate_index) {
    // The change list names assignments of the index: emptied first.
    clear_change_list();
    delete m_asgn_storage;
    m_asgn_storage = nullptr;
    m_family = static_cast<DEV_FAMILY_ENUM>(58);
    m_family_flag = false;
    m_part = DEV_PART_GENERIC;
    m_include_files.clear();
    m_instantiated_contexts.clear();
    clear_default_records();
    clear_read_assignment_collection();
    for (ACF_ASSIGNMENT* a : m_assignment_defaults) delete a;
    m_assignment_defaults.clear();
    set_status(LOADED, false);
    m_last_error_status = RM::NO_ERROR_STATUS;
    clear_filters();
    clear_file_infos();
    for (MSG_BASE* m : m_queued_messages) delete m;
    m_queued_messages.clear();
    m_unopenable_stamp.clear();
    m_script_line_removals.clear();
    if (recreate_index) {
        m_asgn_storage = new ACF_ASGN_STORAGE(this, m_assignment_factory);
        for (int64_t& t : m_category_change_times) t = 0;
        for (int64_t& t : m_feature_change_times) t = 0;
    }
    if (read_defaults) load_assignment_defaults();
}

bool ACF_MANAGER_STORAGE_REAL::synchronize() {
    const bool was_loaded = (m_status_flags & LOADED) != 0;
    if (was_loaded && !has_any_settings_file_changed_since_last_read()) return false;
    if ((m_status_flags & SYNCHRONIZING) != 0) return false;
    const bool noted_post_messages = post_messages();
    set_status(SYNCHRONIZING, true);
    ACF_REVISION_MANAGER* manager = get_acf_revision_manager();

    // The re-read needs the write lock: a read lock is given back for it and
    // taken again afterwards.
    bool retake_read_lock = false;
    if (m_lock_count > 0 && !m_write_locked) {
        read_unlock();
        retake_read_lock = true;
    }
    bool took_write_lock = false;
    if (!is_write_locked() && !manager->get_in_broadcast_mode()) {
        took_write_lock = write_lock(false);
        // The lock itself posts nothing; the read reports as the caller asked.
        set_status(POST_MESSAGES, noted_post_messages);
    }
    bool result = false;
    if (is_write_locked() && !manager->get_in_broadcast_mode()) result = synchronize_files(was_loaded);

    // What the read changed is announced (a re-read with failing lines
    // applied the edit too).
    if (took_write_lock) manager->write_unlock(true);
    if (retake_read_lock) read_lock(noted_post_messages);
    set_status(SYNCHRONIZING, false);
    return result;
}

bool ACF_MANAGER_STORAGE_REAL::settings_file_opens() {
    // A regular file only, opened without waiting (a FIFO would block the lock).
    const bool opens = fio_read_refusal(FIO_PATH(m_revision_path)).empty();
    if (opens) {
        m_unopenable_stamp.clear();
        return true;
    }
    // Each lock looks again (the file may become readable without a new time
    // stamp); the error is reported once for each state of the file.
    const std::string stamp = stamp_of(m_revision_path);
    if (stamp != m_unopenable_stamp) {
        m_unopenable_stamp = stamp;
        const RM::ERROR_STATUS kept = m_last_error_status;
        post_storage_error(RM::UNKNOWN_ERROR, m_revision_path.c_str(), -1, nullptr, nullptr, nullptr, true);
        m_last_error_status = kept;
    }
    return false;
}

void ACF_MANAGER_STORAGE_REAL::enter_removed_assignments_into_change_list() {
    ACF_ASSIGNMENT_LIST removed;
    indexes()->get_removed_assignments(&removed);
    for (ACF_ASSIGNMENT* a : removed) {
        VX_ASSERT_TEXT(a != nullptr, "asgn != NULL");
        add_to_change_list(a);
        update_change_times(a);
        move_assignment_to_end(a);
    }
}

bool ACF_MANAGER_STORAGE_REAL::synchronize_files(bool was_loaded) {
    const bool file_exists = FIO_FILE_SYSTEM::exists(FIO_PATH(m_revision_path));
    if (!was_loaded) {
        reset_storage(true, true);
    } else {
        // A file that cannot be opened changes nothing and writes nothing.
        if (file_exists && !settings_file_opens()) return false;
        clear_filters();
        if (!file_exists) {
            // A deleted settings file keeps the assignments (the next commit
            // writes it again); the records take the files' present state.
            for (ACF_MGR_FILE_INFO* f : m_file_infos) f->refresh();
            return true;
        }
        // The scripts run again and set what they hold: the lines a removal
        // would have taken out of them are theirs again.
        m_script_line_removals.clear();
        indexes()->purge_removed_assignments();
        indexes()->remove_all_non_default_assignments();
        indexes()->remove_comment_lines();
    }

    ACF_ASSIGNMENT_LIST made;
    bool result = true;
    if (file_exists) {
        clear_file_infos();
        record_settings_file(m_revision_path.c_str(), true);
        ACF_READ_OPTIONS options;
        options.apply = true;
        options.report_errors = true;
        options.clear_collection = true;
        options.record_file_names = true;
        options.fail_on_error = true;
        options.mark_changed = was_loaded;
        options.made_assignments = &made;
        const bool read = read_assignment_setting_file(m_revision_path.c_str(), false, &options);
        if (was_loaded) {
            // Assignments whose lines vanished stay removed and are changes.
            enter_removed_assignments_into_change_list();
            if (!read) {
                // Failing lines were reported and kept verbatim at their
                // places; the file is rewritten at once from the storage,
                // every line the user wrote kept.
                set_status(POST_MESSAGES, true);
                if (gen_get_is_vornexa_exe())
                    acf_prompt_and_delete_message(acf_new_msg_oacf_error_in_settings_file_overwriting_changes(),
                                                  nullptr);
                else
                    post_or_keep(acf_new_msg_eacf_error_in_settings_file_overwriting_changes());
                set_status(REWRITE_PENDING, true);
                const RM::ERROR_STATUS kept = m_last_error_status;
                write_settings_files(true, true);
                m_last_error_status = kept;
            }
        } else if (!read) {
            // A first load with errors leaves no open revision.
            m_last_error_status = RM::ERROR_IN_SETTINGS_FILE;
            set_status(LOADED, false);
            result = false;
        }
    } else {
        // A new revision: it mirrors its (missing) file from now on, and the
        // file's appearance counts as a change.
        record_settings_file(m_revision_path.c_str(), true);
        set_status(LOADED, true);
    }
    if (!was_loaded) indexes()->clear_changed_status();
    if (m_last_error_status == RM::NO_ERROR_STATUS || was_loaded)
        for (ACF_ASSIGNMENT* a : made)
            if (indexes()->holds(a) && a->has_changed()) add_to_change_list(a);
    return result;
}
