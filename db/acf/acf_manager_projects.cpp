// ACF_MANAGER: opening, committing and closing projects; adding, removing
// and activating revisions; side revisions.
//
// Every name that makes or names files is checked first: a project or
// revision name holding one of "^&?*|<>;'", a control character or '/' is
// refused with 31 (a '/' would place a revision's files outside the
// project directory, a line break would split the project file's line).
#include <initializer_list>
#include <string>

#include "acf_manager.h"
#include "acf_manager_conversion.h"
#include "acf_manager_storage.h"
#include "acf_manager_storage_real.h"
#include "acf_msgs.h"
#include "acf_msgs_auto.h"
#include "acf_string_helpers.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

using ES = ACF_REVISION_MANAGER::ERROR_STATUS;

// An empty directory stays empty, because turning it into "/" would make a missing directory the
// root. "/work/a" becomes "/work/a/", and a directory that already ends in '/' comes back
// unchanged.
std::string with_slash(const std::string& directory) {
    return !directory.empty() && directory.back() != '/' ? directory + "/" : directory;
}

// Null and "" count alike, so the revision entry points can answer EMPTY_NAME before anything
// dereferences the name.
bool empty(const char* s) { return s == nullptr || *s == '\0'; }

// What makes the project file's name or the revision name illegal, for the
// message: a control character named ("TAB (U+0009)") or a '/' when one of
// them holds it, else the list of the illegal characters.
std::string illegal_characters_found(const std::string& project_file, const std::string& revision) {
    // Without a '/' rfind gives npos, and npos + 1 wraps to 0, so the whole string is then taken
    // as the file name. The directory part is left out and plays no role in the message.
    const std::string base = project_file.substr(project_file.rfind('/') + 1);
    // The project file's name is looked at before the revision, so when both hold a control
    // character the one in the project name is told.
    for (const std::string* name : {&base, &revision}) {
        const std::string control = acf_control_character_name(name->c_str());
        if (!control.empty()) return control;
    }
    // Only the revision can still hold a '/' here, since the project name was cut after its last
    // one.
    if (revision.find('/') != std::string::npos) return "/";
    return ACF_MANAGER::illegal_characters_text();
}

}  // namespace

// The map key of a revision of the project now open. It depends on the current storage, so it has
// to be taken before that storage is replaced.
std::string ACF_MANAGER::key_of_open_project(const char* revision) const {
    std::string key;
    create_manager_storage_search_key(revision, &key);
    return key;
}

// Gives the revision name as the project file spells it, so that map keys and file names built
// from it agree: with "Top" listed, "top" comes back as "Top". A name that is not listed, or asked
// for with no project open, comes back as it was, and null comes back as "". Callers point their
// revision argument into the returned string, so they must keep that string alive for as long as
// they use the name.
std::string ACF_MANAGER::listed_revision_name(const char* revision) {
    std::string name = revision ? revision : "";
    if (name.empty() || !is_project_open()) return name;
    std::list<std::string> listed;
    get_list_of_revisions_for_project(get_project_full_path(), &listed);
    for (const std::string& r : listed)
        if (same_revision_name(r.c_str(), name.c_str())) return r;
    return name;
}

// Works out the project file P and the settings file Q, converts an old project when asked, checks
// the files and reads the revision into a new storage. On success that storage is the current one,
// unlocked, and the caller must put it into the map or delete it. A failure before the storage is
// made leaves the current storage as it was; a later one deletes the new storage and leaves none
// current. Callers that want the earlier storage back must therefore have kept it and set it
// again.
ES ACF_MANAGER::internal_open_create_project(const std::string& directory, const std::string& project_name,
                                             const std::string& revision, bool create_or_convert,
                                             bool ignore_open_project, bool skip_file_checks,
                                             bool revision_was_derived, bool commit_new_revision, bool move_to_top) {
    if (directory.empty() || project_name.empty()) return EMPTY_NAME;
    if (directory_has_illegal_characters(directory.c_str()) || !is_legal_file_name(project_name.c_str()) ||
        !is_legal_file_name(revision.c_str()))
        return ILLEGAL_CHARACTERS_IN_NAME;
    // Callers that open a second revision beside the open one pass ignore_open_project and put the
    // earlier storage back themselves.
    if (!ignore_open_project && get_storage()->is_project_open()) return PROJECT_ALREADY_OPEN;
    FIO_PATH P(with_slash(directory) + FIO_PATH(project_name).base());
    P.extension(FIO_EXTENSION_PROJECT);
    FIO_PATH Q(with_slash(directory));
    bool derived = revision_was_derived;
    if (!revision.empty()) {
        Q.filename(FIO_PATH(revision).base());
    } else {
        // Only a UI process asks the workspace for its active revision. Any other process goes
        // straight to a revision named like the project.
        const std::string active = gen_get_is_ui_process() ? get_active_cap_from_vpf_or_vws_file(P.fullpath().c_str())
                                                           : std::string();
        Q.filename(active.empty() ? P.base() : active);
        // A name merely assumed from the project is marked derived, which lets the steps below
        // replace it with a revision the project file really lists.
        if (active.empty()) derived = true;
    }
    Q.extension(FIO_EXTENSION_SETTINGS);
    if (P.relative()) return PROJECT_PATH_NOT_ABSOLUTE;
    std::list<std::string> listed;
    if (create_or_convert) {
        // Conversion is tried only when there is no project file. With skip_file_checks an
        // existing settings file is enough to leave it out.
        if (!FIO_FILE_SYSTEM::exists(P) && !(skip_file_checks && FIO_FILE_SYSTEM::exists(Q))) {
            FIO_PATH old(P);
            old.extension(FIO_EXTENSION_OLD_PROJECT);
            // An old project file lists its own revisions, so no name is passed along with it.
            // Without one, Q's base name becomes the single revision of the converted project.
            convert_project(old.fullpath(), FIO_FILE_SYSTEM::exists(old) ? std::string() : Q.base());
        }
        // A revision the project file does not list gives way to the first one listed: with "a"
        // and "b" listed and Q at "top", Q becomes "a". While the file checks are on this applies
        // to a name the caller gave as well, not just to a derived one. An empty list leaves Q
        // alone, and the checks below then decide.
        if (derived || !skip_file_checks) {
            get_list_of_revisions_for_project(P.fullpath().c_str(), &listed);
            if (!is_revision_listed_in_project(P.fullpath().c_str(), Q.base().c_str()) && !listed.empty()) {
                Q.base(listed.front());
            }
        }
    }
    // A derived name may be listed and still have no settings file, or conversion may not have
    // been asked for, so the first listed revision is tried here too. A name the caller gave is
    // kept, and its missing file is reported below.
    if (derived && !skip_file_checks && !FIO_FILE_SYSTEM::exists(Q)) {
        listed.clear();
        get_list_of_revisions_for_project(P.fullpath().c_str(), &listed);
        if (!listed.empty()) Q.base(listed.front());
    }
    // Revision names are one ignoring case: the project file's spelling
    // names the settings file.
    listed.clear();
    get_list_of_revisions_for_project(P.fullpath().c_str(), &listed);
    for (const std::string& r : listed)
        if (same_revision_name(r.c_str(), Q.base().c_str())) Q.base(r);
    // The order decides which error the caller sees: a missing project file comes before a missing
    // settings file, and that before a revision that is not listed.
    if (!skip_file_checks) {
        if (!FIO_FILE_SYSTEM::exists(P)) return PROJECT_FILE_DOES_NOT_EXIST;
        if (!FIO_FILE_SYSTEM::exists(Q)) return REVISION_FILE_DOES_NOT_EXIST;
        if (!is_revision_listed_in_project(P.fullpath().c_str(), Q.base().c_str()))
            return REVISION_NOT_INCLUDED_IN_PROJECT;
    }
    const std::string name = Q.base();
    if (move_to_top) move_revision_to_top_of_project_file_list(P.fullpath().c_str(), name.c_str());

    ES status = NO_ERROR_STATUS;
    ACF_MANAGER_STORAGE_REAL* storage = nullptr;
    // Read until a revision stands as written: a revision converted from
    // old-format settings and committed is read once more from its new file.
    for (;;) {
        // Each pass reads into a fresh storage, so nothing from the pass before the conversion was
        // written is carried over. It is made current before locking because resolve_special_cases
        // and commit_files_to_disk work on the manager's current storage.
        storage = new ACF_MANAGER_STORAGE_REAL(P.fullpath().c_str(), name.c_str(), this, true);
        set_current_storage_to(storage);
        storage->set_opening_flag(true);
        if (!storage->write_lock(true)) {
            status = WRITE_LOCK_REQUIRED;
        }
        // Looked at whether or not the lock was granted, so an error in the settings file takes
        // the place of WRITE_LOCK_REQUIRED as the more exact answer. The deferred messages are
        // posted before the storage that holds them is deleted.
        if (storage->get_last_error_status() == ERROR_IN_SETTINGS_FILE) {
            status = ERROR_IN_SETTINGS_FILE;
            storage->post_deferred_messages();
            if (storage->is_write_locked()) storage->write_unlock();
            // Detached before the delete, or the manager would go on pointing at freed memory.
            set_current_storage_to(nullptr);
            delete storage;
            return status;
        }
        if (storage->is_write_locked()) {
            resolve_special_cases();
            // A revision without a settings file yet takes the old-format
            // settings of the project. The import enters them into the
            // process-wide manager, so only that manager's own opening asks for
            // it (another manager's would fill the process-wide one's revision).
            if (is_process_wide() && !storage->get_converted_flag() && !FIO_FILE_SYSTEM::exists(Q)) {
                {
                    // The factory is bound to this storage, so the inner block ends its life, and
                    // the converter's, before the commit and well before the storage can be
                    // deleted for another pass.
                    ACF_ASSIGNMENT_FACTORY factory(storage);
                    // The old compiler, simulator and project settings files are looked up under
                    // the project's base name, not the revision's; Q only supplies the directory.
                    ACF_CONVERT_PROJECT(&factory).import_old_settings_files(P.base(), Q.fullpath());
                }
                // Marked converted only once its file is written: a revision
                // whose file cannot be written would be imported and read
                // again without end. It then keeps the import in memory, for
                // the next commit to write.
                if (commit_new_revision && commit_files_to_disk(true, false) && FIO_FILE_SYSTEM::exists(Q))
                    storage->set_converted_flag(true);
            }
            // The import's messages are told once, also when the revision is
            // read again from its new file (that reading does not repeat them).
            storage->post_deferred_messages();
            storage->write_unlock();
            // What opening entered is no change made by a user of the manager, so it is taken out
            // of the change list and a later notification does not report it.
            storage->clear_change_list();
        }
        // A second pass finds Q on disk and skips the import above, so the import cannot ask for a
        // third.
        if (!storage->get_converted_flag()) break;
        storage->set_converted_flag(false);
        set_current_storage_to(nullptr);
        delete storage;
    }
    // WRITE_LOCK_REQUIRED gets here, since the settings file error has already returned. The
    // storage was not opened properly and must not stay current.
    if (status != NO_ERROR_STATUS) {
        set_current_storage_to(nullptr);
        delete storage;
        return status;
    }
    storage->set_opening_flag(false);
    // Opening itself does not count as a modification. This has to come last, after the steps
    // above that may have entered assignments.
    storage->clear_modified();
    return status;
}

// A UI process prompts with its own form of each message, and other processes post the error form.
// A status without a case here, such as PROJECT_ALREADY_OPEN or WRITE_LOCK_REQUIRED, shows
// nothing, and the caller has only the returned value to go by.
void ACF_MANAGER::display_message_when_open_failed(ES status, const std::string& project_file,
                                                   const std::string& revision) {
    const bool ui = gen_get_is_ui_process();
    const char* f = project_file.c_str();
    const char* r = revision.c_str();
    switch (status) {
    case PROJECT_FILE_DOES_NOT_EXIST:
        ui ? (void)acf_prompt_and_delete_message(acf_new_msg_oacf_project_file_does_not_exist(f), nullptr)
           : (void)acf_post_and_delete_message(acf_new_msg_eacf_project_file_does_not_exist(f), nullptr);
        break;
    case REVISION_FILE_DOES_NOT_EXIST:
        ui ? (void)acf_prompt_and_delete_message(acf_new_msg_oacf_revision_file_does_not_exist(r), nullptr)
           : (void)acf_post_and_delete_message(acf_new_msg_eacf_revision_file_does_not_exist(r), nullptr);
        break;
    case REVISION_NOT_INCLUDED_IN_PROJECT:
        ui ? (void)acf_prompt_and_delete_message(acf_new_msg_oacf_revision_not_included_in_project(r, f), nullptr)
           : (void)acf_post_and_delete_message(acf_new_msg_eacf_revision_not_included_in_project(r, f), nullptr);
        break;
    case ERROR_IN_SETTINGS_FILE:
        ui ? (void)acf_prompt_and_delete_message(acf_new_msg_oacf_error_in_settings_file_no_open_project(), nullptr)
           : (void)acf_post_and_delete_message(acf_new_msg_eacf_error_in_settings_file_no_open_project(), nullptr);
        break;
    case ILLEGAL_CHARACTERS_IN_NAME: {
        const std::string found = illegal_characters_found(project_file, revision);
        ui ? (void)acf_prompt_and_delete_message(
                 acf_new_msg_oacf_illegal_characters_in_project_or_revision_name(found.c_str()), nullptr)
           : (void)acf_post_and_delete_message(
                 acf_new_msg_eacf_illegal_characters_in_project_or_revision_name(found.c_str()), nullptr);
        break;
    }
    default:
        break;
    }
}

// Opens a project, or activates another revision when that project is already open. Names are
// checked first, then the cache is kept or dropped, and the revision comes from the map or else
// from its files. A given or guessed revision name is brought to the project file's spelling
// before it is used as a key.
ES ACF_MANAGER::open_project(const std::string& directory_in, const std::string& project_name,
                             const std::string& revision_in, bool create_or_convert, bool skip_file_checks,
                             bool report_failure, bool commit_new_revision, bool move_to_top) {
    // The project directory setting is changed further down, before the outcome is known, so the
    // old value is kept to be put back on failure.
    const std::string saved_directory = gen_get_project_dir_path();
    const ACF_MANAGER_ACTIVITY activity("opening the project " + with_slash(directory_in) + project_name);
    acf_debug_printf("ACF_MANAGER::open_project start at %s\n", gen_get_current_time().c_str());
    const std::string directory = with_slash(directory_in);
    FIO_PATH P(directory);
    P.filename(project_name);
    P.extension(FIO_EXTENSION_PROJECT);
    ES status = NO_ERROR_STATUS;
    bool done = false;
    if (directory_has_illegal_characters(directory.c_str()) || !is_legal_file_name(project_name.c_str()) ||
        !is_legal_file_name(revision_in.c_str())) {
        status = ILLEGAL_CHARACTERS_IN_NAME;
        if (report_failure) display_message_when_open_failed(status, P.fullpath(), revision_in);
        done = true;
    } else if (!FIO_FILE_SYSTEM::exists(P) || get_bool_data(BOOL_DATA_3) ||
               !FIO_PATH::os_specific_comparison(P, FIO_PATH(m_cached_project_file))) {
        // The map serves one project at a time. Its storages are dropped when another project is
        // asked for, when the project file is gone, or when BOOL_DATA_3 is set;
        // m_cached_project_file then records whose revisions the map will hold.
        free_cached_storage();
        m_cached_project_file = P.fullpath();
    } else if (get_storage()->is_project_open()) {
        // The open project: another revision of it is activated.
        if (revision_in.empty() || same_revision_name(revision_in.c_str(), get_active_revision_name())) {
            done = true;
        } else {
            status = set_active_revision_name(revision_in.c_str(), commit_new_revision, move_to_top);
            done = true;
        }
    }
    // Caught before anything is opened, so that a project whose revisions have no files gets a
    // message about the project and not about one guessed revision.
    if (!done && !skip_file_checks && FIO_FILE_SYSTEM::exists(P) && !check_for_revision_files(P.fullpath().c_str())) {
        status = REVISION_FILE_DOES_NOT_EXIST;
        if (report_failure) {
            if (gen_get_is_ui_process())
                acf_prompt_and_delete_message(acf_new_msg_oacf_no_revisions_exist_for_project(P.fullpath().c_str()),
                                              nullptr);
            else
                acf_post_and_delete_message(acf_new_msg_eacf_no_revisions_exist_for_project(P.fullpath().c_str()),
                                            nullptr);
        }
        done = true;
    }
    if (!done) {
        std::string revision = revision_in;
        // Remembered before the name is filled in below, because a filled-in name is a guess that
        // internal_open_create_project may replace with a listed revision.
        const bool derived = revision.empty();
        if (revision.empty() && gen_get_is_ui_process())
            revision = get_active_cap_from_vpf_or_vws_file(P.fullpath().c_str());
        // Outside a UI process the name stays empty, and internal_open_create_project picks the
        // revision.
        if (revision.empty() && gen_get_is_ui_process()) revision = P.base();
        // The project file's spelling of the revision names its cache entry.
        std::list<std::string> listed;
        get_list_of_revisions_for_project(P.fullpath().c_str(), &listed);
        for (const std::string& r : listed)
            if (same_revision_name(r.c_str(), revision.c_str())) revision = r;
        gen_set_project_dir_path(directory.c_str());
        const std::string key = storage_key(directory, P.base(), revision);
        // An empty name identifies no map entry, so it goes the way of an uncached revision
        // without a lookup.
        const auto cached = revision.empty() ? m_acf_manager_storage_map.end() : m_acf_manager_storage_map.find(key);
        if (cached == m_acf_manager_storage_map.end()) {
            status = internal_open_create_project(directory, project_name, revision, create_or_convert, false,
                                                  skip_file_checks, derived, commit_new_revision, move_to_top);
            // The key is built from the names the storage ended up with, not from those asked for:
            // if "top" was asked for and the first listed revision "a" was opened, the entry must
            // be found under "a".
            if (status == NO_ERROR_STATUS)
                insert_storage_in_map(storage_key(directory, get_storage()->get_project_name(),
                                                  get_storage()->get_active_revision_name()),
                                      get_storage());
            else if (report_failure)
                display_message_when_open_failed(status, P.fullpath(), revision);
        } else {
            // A cached revision skips internal_open_create_project, so the move to the top, the
            // deferred messages and the opening flag have to be dealt with here.
            set_storage_from_cache(cached->second);
            VX_ASSERT_TEXT(!get_storage()->is_null(), "!get_storage()->is_null()");
            ACF_MANAGER_STORAGE* s = get_storage();
            s->set_opening_flag(true);
            if (s->write_lock(true) && s->get_last_error_status() != ERROR_IN_SETTINGS_FILE) {
                if (move_to_top)
                    move_revision_to_top_of_project_file_list(s->get_project_full_path(), s->get_active_revision_name());
                s->post_deferred_messages();
                s->set_opening_flag(false);
                s->write_unlock();
            } else if (s->get_last_error_status() == ERROR_IN_SETTINGS_FILE) {
                status = ERROR_IN_SETTINGS_FILE;
                s->post_deferred_messages();
                if (s->is_write_locked()) s->write_unlock();
                // The storage is detached before its map entry is deleted, so the manager is not
                // left with a pointer to it. The next open then reads the revision from its files
                // again.
                set_current_storage_to(nullptr);
                delete_storage_in_map(key);
                if (report_failure) display_message_when_open_failed(status, P.fullpath(), revision);
            } else {
                s->set_opening_flag(false);
            }
        }
    }
    // Read-only files bring a warning and leave the status alone; the project stays open.
    if (status == NO_ERROR_STATUS && get_storage()->is_read_only(false))
        acf_post_and_delete_message(acf_new_msg_wacf_files_are_read_only(), nullptr);
    if (status != NO_ERROR_STATUS) gen_set_project_dir_path(saved_directory.c_str());
    acf_debug_printf("ACF_MANAGER::open_project end at %s\n", gen_get_current_time().c_str());
    return status;
}

// Closes the project even when the commit fails; the result then tells that the changes were not
// all written. It returns false as well when no project is open. The storage is only detached: its
// map entry stays, and a later open_project of the same project can take it up again.
bool ACF_MANAGER::close_project(bool commit) {
    if (!get_storage()->is_project_open()) return false;
    const ACF_MANAGER_ACTIVITY activity(std::string("closing the project ") + get_project_full_path());
    bool ok = true;
    if (commit) {
        // A lock the caller already holds is used for the commit and not released here; one taken
        // here is released here.
        const bool held = is_write_locked();
        if (held || write_lock(false)) {
            ok = commit_files_to_disk(false, true);
            if (!held) write_unlock(true);
        } else {
            ok = false;
        }
    }
    set_current_storage_to(nullptr);
    return ok;
}

// Drops the open revision without writing it. Unlike close_project it also removes the map entry,
// so the next open does not find the discarded changes.
void ACF_MANAGER::discard_open_revision() {
    if (!get_storage()->is_project_open()) return;
    const std::string key = key_of_open_project(get_active_revision_name());
    const auto cached = m_acf_manager_storage_map.find(key);
    // The entry is kept while side managers use its storage, and also when it holds a storage
    // other than the current one.
    if (cached != m_acf_manager_storage_map.end() && !cached->second->has_side_managers() &&
        cached->second->m_storage == get_storage())
        delete_storage_in_map(key);
    set_current_storage_to(nullptr);
}

// Writes the current revision's settings files. The result speaks for that write alone, not for
// the project file update after it.
bool ACF_MANAGER::commit_files_to_disk(bool notify, bool second_flag) {
    ACF_MANAGER_STORAGE* s = get_storage();
    if (s->is_null()) return false;
    // Notification goes before the change list is cleared, as afterwards there would be no changes
    // left to report.
    if (notify) broadcast_change_notification();
    if (s->is_modified()) s->clear_change_list();
    const bool ok = s->write_settings_files(true, second_flag);
    const char* project = s->get_project_full_path();
    // On the first commit of a new project there is no project file yet, so the active revision is
    // entered in its list here. An existing file keeps its order.
    if (project && !FIO_FILE_SYSTEM::exists(FIO_PATH(project)))
        move_revision_to_top_of_project_file_list(project, s->get_active_revision_name());
    return ok;
}

bool ACF_MANAGER::is_revision_included_in_project(const char* revision) {
    if (revision == nullptr || !is_project_open()) return false;
    return is_revision_listed_in_project(get_project_full_path(), revision);
}

// Lists a new revision and writes its settings file, optionally filled from a base revision. The
// manager must hold no lock, because the current storage is swapped for a temporary one and locked
// here. The active revision is the same before and after.
ES ACF_MANAGER::add_revision_to_project(const char* revision, bool copy_from_base, const char* base_revision) {
    VX_ASSERT_TEXT(revision != nullptr, "revision_name != NULL");
    if (*revision == '\0') return EMPTY_NAME;
    if (!is_legal_file_name(revision)) return ILLEGAL_CHARACTERS_IN_NAME;
    if (!is_project_open()) return NO_PROJECT_OPEN;
    if (is_read_locked() || is_write_locked()) return MANAGER_IS_LOCKED;
    const std::string project = get_project_full_path();
    if (is_revision_listed_in_project(project.c_str(), revision)) return REVISION_ALREADY_IN_PROJECT;
    // A request to copy without naming a base is treated as a plain new revision.
    const bool with_base = copy_from_base && !empty(base_revision);
    std::string base;
    if (with_base) {
        if (!is_legal_file_name(base_revision)) return ILLEGAL_CHARACTERS_IN_NAME;
        if (!is_revision_listed_in_project(project.c_str(), base_revision)) return REVISION_NOT_INCLUDED_IN_PROJECT;
        // The project file's spelling names the base's files.
        std::list<std::string> listed;
        get_list_of_revisions_for_project(project.c_str(), &listed);
        base = base_revision;
        for (const std::string& r : listed)
            if (same_revision_name(r.c_str(), base_revision)) base = r;
        // The active base is committed first so that its settings file is current.
        if (same_revision_name(base.c_str(), get_active_revision_name()) && write_lock(false)) {
            commit_files_to_disk(true, false);
            write_unlock(true);
        }
    }
    move_revision_to_bottom_of_project_file_list(project.c_str(), revision);

    // Kept so that it can be made current again at the end; the new storage is only needed for
    // writing the files.
    ACF_MANAGER_STORAGE* previous = get_storage();
    auto* storage = new ACF_MANAGER_STORAGE_REAL(project.c_str(), revision, this, true);
    set_current_storage_to(storage);
    if (with_base) duplicate_base_vdf_for_new_revision(base.c_str(), revision);
    std::list<std::pair<std::string, std::string>> renamed_files;
    if (write_lock(false)) {
        // Copying the base clears this when the base's comments already bring a header, and the
        // writer is told so before it runs. Otherwise the new file would carry two.
        bool header = true;
        if (with_base) {
            storage->copy_device_from(previous);
            copy_base_revision_assignments(storage, base.c_str(), revision, &header, &renamed_files);
        }
        storage->set_first_option_flag(header);
        storage->write_settings_files(true, false);
        // The assignments read from the base file have served their purpose once the new file is
        // written.
        if (!storage->get_read_assignment_collection()->empty()) storage->clear_read_assignment_collection();
        write_unlock(true);
    }
    // Uses the pairs gathered while copying, for example from "base.x" to "new.x". Without a base
    // the list is empty and nothing is copied.
    copy_revision_based_files(project, renamed_files);
    // The previous storage is made current before the temporary one is deleted. The new revision
    // is not put into the map, so activating it later reads the file written here.
    set_current_storage_to(previous);
    delete storage;
    return NO_ERROR_STATUS;
}

// Takes a revision out of the project, with its settings file if asked. The steps that can be
// refused come first, so a refusal leaves both the project file and the map as they were.
ES ACF_MANAGER::remove_revision_from_project(const char* revision, bool delete_settings_file) {
    const std::string listed = listed_revision_name(revision);
    // A null argument stays null and is answered with EMPTY_NAME; any other name is replaced by
    // its listed spelling, which also names the settings file below.
    if (revision != nullptr) revision = listed.c_str();
    if (empty(revision)) return EMPTY_NAME;
    if (!is_legal_file_name(revision)) return ILLEGAL_CHARACTERS_IN_NAME;
    if (!is_project_open()) return NO_PROJECT_OPEN;
    if (is_read_locked() || is_write_locked()) return MANAGER_IS_LOCKED;
    if (same_revision_name(revision, get_active_revision_name())) return REVISION_IS_ACTIVE;
    const std::string project = get_project_full_path();
    if (!is_revision_listed_in_project(project.c_str(), revision)) return REVISION_NOT_INCLUDED_IN_PROJECT;
    ACF_MANAGER_STORAGE_INFO* info = find_revision_in_map(revision);
    // Side managers work directly on the cached storage, so it must not be deleted under them.
    if (info && info->has_side_managers()) return MANAGER_IS_LOCKED;
    if (delete_settings_file) {
        FIO_PATH settings(project);
        settings.filename(revision);
        settings.extension(FIO_EXTENSION_SETTINGS);
        // A file that cannot be deleted stops the removal while the revision is still listed, so
        // no settings file is left behind by a revision the project no longer names.
        if (!FIO_FILE_SYSTEM::remove_if_exists(settings)) return REVISION_FILE_NOT_DELETED;
    }
    if (info) delete_storage_in_map(key_of_open_project(revision));
    remove_revision_name_from_project_file(project.c_str(), revision);
    return NO_ERROR_STATUS;
}

// Commits the active revision, then makes another one current, from the map if it is there and
// otherwise from its files. It needs an unlocked manager, since it takes the lock for the commit
// itself.
ES ACF_MANAGER::set_active_revision_name(const char* revision, bool commit_new_revision, bool move_to_top) {
    const std::string listed = listed_revision_name(revision);
    if (revision != nullptr) revision = listed.c_str();
    if (empty(revision)) return EMPTY_NAME;
    if (!is_legal_file_name(revision)) return ILLEGAL_CHARACTERS_IN_NAME;
    if (!is_project_open()) return NO_PROJECT_OPEN;
    if (is_read_locked() || is_write_locked()) return MANAGER_IS_LOCKED;
    const std::string project = get_project_full_path();
    // For the revision already active only its place in the project file can change; nothing is
    // committed or read.
    if (same_revision_name(revision, get_active_revision_name())) {
        if (move_to_top) move_revision_to_top_of_project_file_list(project.c_str(), revision);
        return NO_ERROR_STATUS;
    }
    ACF_MANAGER_STORAGE_INFO* info = find_revision_in_map(revision);
    if (info && info->has_side_managers()) return MANAGER_IS_LOCKED;
    const ACF_MANAGER_ACTIVITY activity(std::string("activating the revision ") + revision);
    // The outgoing revision is written before the switch. If the lock is refused, the call returns
    // with the old revision still active.
    if (!write_lock(false)) return UNABLE_TO_OPEN_OUTPUT_FILE;
    commit_files_to_disk(false, false);
    write_unlock(true);
    // Path and name are copied into strings because the getters answer from the current storage,
    // which the opening below replaces.
    const std::string path = with_slash(get_project_path() ? get_project_path() : "");
    const std::string name = get_project_name() ? get_project_name() : "";
    const std::string key = key_of_open_project(revision);
    if (info == nullptr) {
        ACF_MANAGER_STORAGE* previous = get_storage();
        // The previous revision is still open, hence ignore_open_project; conversion is off
        // because the project is already in the new format. On failure the previous storage is
        // made current again.
        const ES status = internal_open_create_project(path, name, revision, false, true, false, false,
                                                       commit_new_revision, move_to_top);
        if (status == NO_ERROR_STATUS) insert_storage_in_map(storage_key(path, name, revision), get_storage());
        else set_current_storage_to(previous);
        return status;
    }
    // The uncached branch leaves this move to internal_open_create_project, so the cached one does
    // it here.
    if (move_to_top) move_revision_to_top_of_project_file_list(project.c_str(), revision);
    set_storage_from_cache(info);
    VX_ASSERT_TEXT(!get_storage()->is_null(), "!get_storage()->is_null()");
    if (write_lock(false)) write_unlock(true);
    return NO_ERROR_STATUS;
}

// Hands out the one side manager that all users of a revision share. The revision must be in the
// map already, which load_side_revision_if_needed sees to, and must not be the active one. Each
// successful call needs a matching release_side_manager.
ES ACF_MANAGER::retain_side_manager(const char* revision, ACF_REVISION_MANAGER** out) {
    const std::string listed = listed_revision_name(revision);
    if (revision != nullptr) revision = listed.c_str();
    if (out) *out = nullptr;
    if (empty(revision)) return EMPTY_NAME;
    if (!is_project_open()) return NO_PROJECT_OPEN;
    if (same_revision_name(revision, get_active_revision_name())) return UNKNOWN_ERROR;
    if (!is_revision_listed_in_project(get_project_full_path(), revision)) return REVISION_NOT_INCLUDED_IN_PROJECT;
    ACF_MANAGER_STORAGE_INFO* info = find_revision_in_map(revision);
    if (info == nullptr) return UNKNOWN_ERROR;
    // Two retains bring the count to 2; the first release brings it to 1 and changes nothing else,
    // and the second brings it to 0, writes the files and deletes the manager.
    ++info->m_side_manager_count;
    if (info->m_side_manager == nullptr) {
        info->m_side_manager = new ACF_REVISION_MANAGER(info->m_storage);
        // The side manager takes its write lock once, when it is made, and holds it until the last
        // release.
        info->m_side_manager->write_lock(false);
    }
    if (out) *out = info->m_side_manager;
    return NO_ERROR_STATUS;
}

// Gives back one use of a side manager. The last release writes the revision's settings files, and
// its result is the storage's error status from that write.
ES ACF_MANAGER::release_side_manager(const char* revision) {
    const std::string listed = listed_revision_name(revision);
    if (revision != nullptr) revision = listed.c_str();
    if (empty(revision)) return EMPTY_NAME;
    if (!is_project_open()) return NO_PROJECT_OPEN;
    if (same_revision_name(revision, get_active_revision_name())) return UNKNOWN_ERROR;
    ACF_MANAGER_STORAGE_INFO* info = find_revision_in_map(revision);
    if (info == nullptr || info->m_side_manager == nullptr || info->m_side_manager_count == 0) return UNKNOWN_ERROR;
    if (--info->m_side_manager_count > 0) return NO_ERROR_STATUS;
    VX_ASSERT_TEXT(info->m_side_manager->is_write_locked(), "storage_info->m_side_manager->is_write_locked()");
    // Written while the side manager still holds the lock, and the status is read before unlocking
    // so that the unlock cannot change what is reported.
    info->m_storage->write_settings_files(true, true);
    const ES status = info->m_storage->get_last_error_status();
    info->m_side_manager->write_unlock(false);
    delete info->m_side_manager;
    // Reset so that the next retain makes a new manager instead of handing out the deleted one.
    info->m_side_manager = nullptr;
    // The side manager pointed the storage at itself; the storage is ours again.
    info->m_storage->set_acf_revision_manager(this);
    return status;
}

// Null is passed on as an empty name and gives EMPTY_NAME. After the last release the caller's
// pointer is no longer valid, as the manager has been deleted.
ES ACF_MANAGER::release_side_manager(ACF_REVISION_MANAGER* side_manager) {
    if (side_manager == nullptr) return release_side_manager("");
    return release_side_manager(side_manager->get_active_revision_name());
}

// Puts a revision that is not active into the map so that a side manager can be retained for it.
// The current storage is the same afterwards, whatever the outcome.
ES ACF_MANAGER::load_side_revision_if_needed(const char* revision) {
    const std::string listed = listed_revision_name(revision);
    if (revision != nullptr) revision = listed.c_str();
    if (empty(revision)) return EMPTY_NAME;
    if (!is_legal_file_name(revision)) return ILLEGAL_CHARACTERS_IN_NAME;
    if (!is_project_open()) return NO_PROJECT_OPEN;
    if (!is_write_locked()) return WRITE_LOCK_REQUIRED;
    if (same_revision_name(revision, get_active_revision_name())) return UNKNOWN_ERROR;
    if (!is_revision_listed_in_project(get_project_full_path(), revision)) return REVISION_NOT_INCLUDED_IN_PROJECT;
    if (ACF_MANAGER_STORAGE_INFO* info = find_revision_in_map(revision)) {
        VX_ASSERT_TEXT(same_revision_name(info->m_storage->get_active_revision_name(), revision),
                       "::acf_os_based_compare(storage_info->m_storage->get_active_revision_name(), revision_name)");
        return NO_ERROR_STATUS;
    }
    ACF_MANAGER_STORAGE* kept = get_storage();
    const std::string path = with_slash(get_project_path() ? get_project_path() : "");
    const std::string name = get_project_name() ? get_project_name() : "";
    // Opening may convert old settings, but with commit_new_revision off it does not write them,
    // and the order of the project file is left alone.
    const ES status = internal_open_create_project(path, name, revision, true, true, false, false, false, false);
    ACF_MANAGER_STORAGE* opened = get_storage();
    // An early refusal leaves the current storage unchanged; comparing with the kept one prevents
    // the active revision's storage from being entered under this revision's key.
    if (status == NO_ERROR_STATUS && opened != kept && !opened->is_null()) {
        insert_storage_in_map(storage_key(path, name, revision), opened);
    }
    set_current_storage_to(kept);
    if (status != NO_ERROR_STATUS) return status;
    ACF_MANAGER_STORAGE_INFO* info = find_revision_in_map(revision);
    return info == nullptr || info->m_storage->is_null() ? UNKNOWN_ERROR : NO_ERROR_STATUS;
}

// Sets one assignment in a revision that is not active by making its storage current for the
// length of the call. A cached storage is used if there is one; otherwise the revision is opened
// for this call and not put into the map. The manager itself must be write-locked.
ES ACF_MANAGER::set_other_revision_assignment(const char* revision, ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                              bool commit) {
    const std::string listed = listed_revision_name(revision);
    if (revision != nullptr) revision = listed.c_str();
    if (empty(revision) || input_parameters == nullptr) return EMPTY_NAME;
    if (!is_legal_file_name(revision)) return ILLEGAL_CHARACTERS_IN_NAME;
    if (!is_project_open()) return NO_PROJECT_OPEN;
    if (!is_write_locked()) return WRITE_LOCK_REQUIRED;
    if (same_revision_name(revision, get_active_revision_name())) return UNKNOWN_ERROR;
    if (!is_revision_listed_in_project(get_project_full_path(), revision)) return REVISION_NOT_INCLUDED_IN_PROJECT;
    ACF_MANAGER_STORAGE* kept = get_storage();
    ACF_MANAGER_STORAGE* storage = nullptr;
    bool one_call = false;
    if (ACF_MANAGER_STORAGE_INFO* info = find_revision_in_map(revision)) {
        // A side manager holds the lock on this storage and may be changing it, so the call is
        // refused.
        if (info->has_side_managers()) return MANAGER_IS_LOCKED;
        storage = info->m_storage;
    } else {
        const std::string path = with_slash(get_project_path() ? get_project_path() : "");
        const std::string name = get_project_name() ? get_project_name() : "";
        internal_open_create_project(path, name, revision, true, true, false, false, false, false);
        // The outcome of the opening is judged by the storage it left: one that differs from the
        // kept one and is not null is usable. Otherwise storage stays null and the call ends in
        // UNKNOWN_ERROR.
        if (get_storage() != kept && !get_storage()->is_null()) {
            storage = get_storage();
            one_call = true;
        }
    }
    ES status = UNKNOWN_ERROR;
    if (storage != nullptr) {
        set_current_storage_to(storage);
        // A lock already held on the storage is used and left in place.
        const bool held = storage->is_write_locked();
        if (held || storage->write_lock(false)) {
            // An input without a variable type is a freeform assignment, and one without a target
            // is global; the storage is told both.
            const bool freeform = input_parameters->get_variable_type() == ACF_VARIABLE_TYPE_NONE;
            const bool global = empty(input_parameters->get_to());
            ACF_ASSIGNMENT_LIST changed;
            ACF_ASSIGNMENT* a = storage->set_assignment(input_parameters, false, global, freeform, true, &changed,
                                                        true, false, false, false);
            if (a != nullptr) {
                status = NO_ERROR_STATUS;
                // For a revision opened just for this call, this write is what makes the
                // assignment last, since its storage is deleted at the end.
                if (commit) storage->write_settings_files(true, true);
            } else {
                status = storage->get_last_error_status();
            }
            if (!held) storage->write_unlock();
        } else {
            status = WRITE_LOCK_REQUIRED;
        }
    }
    // The active revision is made current again before the temporary storage is deleted, so the
    // manager does not point at freed memory.
    set_current_storage_to(kept);
    // The storage opened for this call alone goes with it.
    if (one_call) delete storage;
    return status;
}
