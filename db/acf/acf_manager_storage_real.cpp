// The revision storage object: construction, locks, filters, flags, the
// change list and every small operation.
#include "acf_manager_storage_real.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_assignment_factory.h"
#include "acf_manager_storage_null.h"
#include "acf_msgs.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {
// The family filter and the storage's own family both start at this value, and clear_filters puts
// the filter back to it.
const DEV_FAMILY_ENUM k_no_family = static_cast<DEV_FAMILY_ENUM>(58);
}  // namespace

// Compares the base name of the running program without regard to case. The constructor turns Tcl
// off when this is true.
bool acf_is_command_line_shell() {
    return strcasecmp(gen_get_executable_base_name().c_str(), "vornexa_cmd") == 0;
}

// Gives null for a value that only repeats the storage's own name, and otherwise the same pointer
// it was given. With a revision named "top", the value "TOP" gives null for a variable of the chip
// section.
const char* acf_drop_own_name_value(const ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable,
                                    const char* value) {
    if (variable == ACF_VARIABLE_TYPE_NONE || value == nullptr || *value == '\0' || storage == nullptr) return value;
    // The two traits are tried in order. A variable with the first is compared with the revision
    // name only, even if it has the second as well.
    if (acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_INCLUDED_IN_OLD_CHIP_SECTION)) {
        const char* revision = storage->get_active_revision_name();
        if (revision && strcasecmp(value, revision) == 0) return nullptr;
    } else if (acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_INCLUDED_IN_OLD_PROJECT_INFO_SECTION)) {
        const char* project = storage->get_project_name();
        if (project && strcasecmp(value, project) == 0) return nullptr;
    }
    return value;
}

// Null and empty text count as blank. Only space, tab, carriage return and line feed are skipped,
// so a form feed makes the text not blank.
bool acf_is_blank_value(const char* text) {
    if (text == nullptr) return true;
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    return true;
}

// Names the first control character in the text, or returns empty text if there is none: "a", tab,
// "b" gives "TAB (U+0009)". acf_has_control_character relies on the empty result.
std::string acf_control_character_name(const char* text) {
    if (text == nullptr) return std::string();
    // The names in place rather than pointed at: constant data with no
    // relocation for the loader to write.
    static const char k_names[32][4] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                        "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                        "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    // Four hexadecimal digits and the terminator fit, since the value printed is one byte.
    char code[8];
    // The bytes are read as unsigned; with a signed char, those from 80 up would be negative and
    // pass for control characters. Looking at p[1] stays inside the text, because p[0] is not the
    // terminator.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // Tcl hands a NUL over as the two bytes C0 80.
        if (p[0] == 0xC0 && p[1] == 0x80) return "NUL (U+0000)";
        // Bytes from 80 up are let through, since UTF-8 text uses them for its longer characters.
        if (*p >= 0x20 && *p != 0x7F) continue;
        std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(*p));
        // DEL is 7F, far beyond the 32 names of the table, so it must be chosen before the table
        // is indexed.
        return std::string(*p == 0x7F ? "DEL" : k_names[*p]) + " (U+" + code + ")";
    }
    return std::string();
}

bool acf_has_control_character(const char* text) { return !acf_control_character_name(text).empty(); }

// ---- construction -----------------------------------------------------------------------------------

ACF_MANAGER_STORAGE_REAL::ACF_MANAGER_STORAGE_REAL(const char* project_file_path, const char* revision_name,
                                                   ACF_REVISION_MANAGER* revision_manager,
                                                   bool settings_extension)
    : m_family_filter(k_no_family),
      m_variable_trait_filter(static_cast<ACF_VARIABLE_TRAIT_TYPE_ENUM>(0)),
      m_category_trait_filter(static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(0)),
      m_ase_category_filter(static_cast<ASE_CATEGORY_ENUM>(0)),
      m_file_category_filter(static_cast<ACF_FILE_CATEGORY_ENUM>(21)),
      m_section_category_filter(static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(16)),
      m_family(k_no_family),
      m_part(DEV_PART_GENERIC),
      m_project_full_path(project_file_path ? project_file_path : ""),
      m_revision_name(revision_name ? revision_name : ""),
      m_acf_revision_manager(revision_manager) {
    // The factory comes first because the assignment storage is built with it.
    m_assignment_factory = new ACF_ASSIGNMENT_FACTORY(this);
    FIO_PATH path(m_project_full_path);
    // The project name must be read before the base is replaced by the revision name below. For a
    // project file chip in /work and a revision rev_a, the project is chip and the revision path
    // lies in /work under the name rev_a.
    m_project_name = path.base();
    m_project_path = path.full_directory();
    path.base(m_revision_name);
    // Without this, the revision path keeps the extension of the project file.
    if (settings_extension) path.extension(FIO_EXTENSION_SETTINGS);
    FIO_PATH full(path.full_directory() + path.filename());
    // read_settings_file compares a file with this path to tell whether it is the revision's own.
    m_revision_path = full.fullpath();
    m_asgn_storage = new ACF_ASGN_STORAGE(this, m_assignment_factory);
    if (acf_is_command_line_shell()) set_mode(TCL_ENABLED, false);
    // Without a shared interpreter Tcl enabled is cleared.
    load_tcl_packages();
}

// Assignments go before the factory, and the change list before the assignments it points to.
ACF_MANAGER_STORAGE_REAL::~ACF_MANAGER_STORAGE_REAL() {
    m_change_list.clear();
    m_change_entries.clear();
    delete m_asgn_storage;
    // Several methods test this pointer for null, so a call that reaches them while the remaining
    // assignments are deleted does nothing instead of using freed indexes.
    m_asgn_storage = nullptr;
    // The collected and default assignments are owned by these lists, so they are deleted here and
    // not with the indexes.
    for (ACF_ASSIGNMENT* a : m_read_assignment_coll) delete a;
    m_read_assignment_coll.clear();
    for (ACF_ASSIGNMENT* a : m_assignment_defaults) delete a;
    m_assignment_defaults.clear();
    clear_default_records();
    for (ACF_MGR_FILE_INFO* f : m_file_infos) delete f;
    for (MSG_BASE* m : m_queued_messages) delete m;
    delete m_assignment_factory;
    m_assignment_factory = nullptr;
    m_acf_revision_manager = nullptr;
}

// The result is used without a null test by the callers here. Methods that may run without the
// indexes test m_asgn_storage themselves instead.
ACF_ASGN_STORAGE* ACF_MANAGER_STORAGE_REAL::indexes() const {
    VX_ASSERT_TEXT(m_asgn_storage != nullptr, "m_asgn_storage != NULL");
    return m_asgn_storage;
}

// Takes over only the family and the part. A null storage leaves both as they are.
void ACF_MANAGER_STORAGE_REAL::copy_device_from(ACF_MANAGER_STORAGE* other) {
    if (other == nullptr) return;
    m_family = other->get_project_family_enum();
    m_part = other->get_project_part_enum();
}

void ACF_MANAGER_STORAGE_REAL::set_acf_revision_manager(ACF_REVISION_MANAGER* revision_manager) {
    VX_ASSERT_TEXT(revision_manager != nullptr, "revision_manager != NULL");
    m_acf_revision_manager = revision_manager;
}

ACF_REVISION_MANAGER* ACF_MANAGER_STORAGE_REAL::get_acf_revision_manager() const {
    VX_ASSERT_TEXT(m_acf_revision_manager != nullptr, "m_acf_revision_manager != NULL");
    return m_acf_revision_manager;
}

bool ACF_MANAGER_STORAGE_REAL::is_write_locked_outside_broadcast() const {
    return is_write_locked() && !get_acf_revision_manager()->get_in_broadcast_mode();
}

// ---- locks and filters ----------------------------------------------------------------------------

bool ACF_MANAGER_STORAGE_REAL::write_lock(bool post_messages) {
    // The flag is set before the lock is tested, so a refused call changes it too.
    set_status(POST_MESSAGES, post_messages);
    // Any lock still counted, for reading or writing, refuses the request at once instead of
    // waiting at the semaphore. A holder of a read lock therefore cannot turn it into a write
    // lock.
    if (m_write_locked || m_lock_count != 0) return false;
    // Fetched before the semaphore is taken, so a failing assertion does not come with the lock
    // already held.
    ACF_REVISION_MANAGER* owner = get_acf_revision_manager();
    m_semaphore.write_lock();
    ++m_lock_count;
    m_write_locked = true;
    // reset_filters does nothing unless the storage counts as locked, so it has to follow the lock
    // count.
    reset_filters();
    owner->synchronize();
    return true;
}

void ACF_MANAGER_STORAGE_REAL::write_unlock() {
    VX_ASSERT_TEXT(get_writelocked(), "this->get_writelocked()");
    // The filters are reset while the lock still counts; after the count drops, reset_filters
    // would refuse and leave them for the next holder.
    reset_filters();
    --m_lock_count;
    m_write_locked = false;
    m_semaphore.write_unlock();
}

bool ACF_MANAGER_STORAGE_REAL::read_lock(bool post_messages) {
    // Under a write lock no read lock is added, and the false return says so. A matching
    // read_unlock is harmless, because it returns early while the write lock is held.
    if (m_write_locked) {
        set_status(POST_MESSAGES, post_messages);
        return false;
    }
    ACF_REVISION_MANAGER* owner = get_acf_revision_manager();
    m_semaphore.read_lock();
    set_status(POST_MESSAGES, post_messages);
    // Read locks nest: after two calls the count is 2, and write_lock is refused until both are
    // given back.
    ++m_lock_count;
    // A nested read lock also clears the filters that were set under the outer one.
    reset_filters();
    owner->synchronize();
    return true;
}

void ACF_MANAGER_STORAGE_REAL::read_unlock() {
    // With nothing to release, the call is ignored, so the count cannot fall below zero.
    if (m_write_locked || m_lock_count == 0) return;
    // This clears the filters even if other read locks remain.
    reset_filters();
    --m_lock_count;
    m_semaphore.read_unlock();
}

// Like the filters that follow, this one can be set only under a lock. Taking or releasing a lock
// resets them all, so a filter has to be set again after each new lock.
bool ACF_MANAGER_STORAGE_REAL::set_family_filter(DEV_FAMILY_ENUM family) {
    if (!is_read_locked()) return false;
    m_family_filter = family;
    return true;
}
bool ACF_MANAGER_STORAGE_REAL::set_variable_trait_filter(ACF_VARIABLE_TRAIT_TYPE_ENUM trait) {
    if (!is_read_locked()) return false;
    m_variable_trait_filter = trait;
    return true;
}
bool ACF_MANAGER_STORAGE_REAL::set_category_trait_filter(ACF_CATEGORY_TRAIT_TYPE_ENUM trait) {
    if (!is_read_locked()) return false;
    m_category_trait_filter = trait;
    return true;
}
bool ACF_MANAGER_STORAGE_REAL::set_ase_category_filter(ASE_CATEGORY_ENUM category) {
    if (!is_read_locked()) return false;
    m_ase_category_filter = category;
    return true;
}
bool ACF_MANAGER_STORAGE_REAL::set_file_category_filter(ACF_FILE_CATEGORY_ENUM category) {
    if (!is_read_locked()) return false;
    m_file_category_filter = category;
    return true;
}
bool ACF_MANAGER_STORAGE_REAL::set_section_category_filter(ACF_CATEGORY_SECTION_TYPE_ENUM category) {
    if (!is_read_locked()) return false;
    m_section_category_filter = category;
    return true;
}
bool ACF_MANAGER_STORAGE_REAL::set_allow_ignored_assignments_filter(bool allow) {
    if (!is_read_locked()) return false;
    // This filter is a status flag, not a member of its own, so get_filters does not carry it.
    set_status(ALLOW_IGNORED, allow);
    return true;
}

// The form for use under a lock; clear_filters does the same work without asking for one.
bool ACF_MANAGER_STORAGE_REAL::reset_filters() {
    if (!is_read_locked()) return false;
    clear_filters();
    return true;
}

// The values here must match those in the constructor, so that a cleared storage filters as a new
// one does.
void ACF_MANAGER_STORAGE_REAL::clear_filters() {
    set_status(ALLOW_IGNORED, false);
    m_variable_trait_filter = static_cast<ACF_VARIABLE_TRAIT_TYPE_ENUM>(0);
    m_category_trait_filter = static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(0);
    m_ase_category_filter = static_cast<ASE_CATEGORY_ENUM>(0);
    m_family_filter = k_no_family;
    m_file_category_filter = static_cast<ACF_FILE_CATEGORY_ENUM>(21);
    m_section_category_filter = static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(16);
}

// Returns a copy, which later changes to the filters do not touch. get_all_assignments passes the
// setting for ignored assignments separately.
ACF_STORAGE_FILTERS ACF_MANAGER_STORAGE_REAL::get_filters() const {
    ACF_STORAGE_FILTERS f;
    f.family = m_family_filter;
    f.variable_trait = m_variable_trait_filter;
    f.category_trait = m_category_trait_filter;
    f.ase_category = m_ase_category_filter;
    f.section_category = m_section_category_filter;
    f.file_category = m_file_category_filter;
    return f;
}

// ---- change times and files ------------------------------------------------------------------------

bool ACF_MANAGER_STORAGE_REAL::have_any_assignments_of_category_type_changed(ACF_CATEGORY_TRAIT_TYPE_ENUM category,
                                                                             int64_t time) {
    // Valid categories run from 0 to 5, and others report no change. The comparison is strict: a
    // change at time 100 does not count as later than 100.
    if (category < 0 || category >= 6) return false;
    return m_category_change_times[category] > time;
}

int64_t ACF_MANAGER_STORAGE_REAL::get_latest_change_time_of_feature(ACF_FEATURE_TYPE_ENUM feature) {
    // Valid features run from 0 to 9; for others the time is 0.
    if (feature < 0 || feature >= 10) return 0;
    return m_feature_change_times[feature];
}

// Appends without looking for an entry with the same path; record_settings_file makes that search.
// The storage owns the entry until its destructor.
void ACF_MANAGER_STORAGE_REAL::record_file(const char* path, bool written) {
    if (path == nullptr) return;
    auto* info = new ACF_MGR_FILE_INFO;
    info->path = path;
    // The path must be set before this, since refresh examines the file under it.
    info->refresh();
    info->written = written;
    m_file_infos.push_back(info);
}

// Asks the disk anew instead of using the recorded times. Files that cannot be examined are passed
// over, and with none left the result is 0.
int64_t ACF_MANAGER_STORAGE_REAL::get_latest_actual_time_of_files() {
    int64_t latest = 0;
    for (const ACF_MGR_FILE_INFO* f : m_file_infos) {
        FIO_FILE_STATUS status;
        if (FIO_FILE_SYSTEM::status(FIO_PATH(f->path), &status) && status.modification_time > latest)
            latest = status.modification_time;
    }
    return latest;
}

void ACF_MANAGER_STORAGE_REAL::ACF_MGR_FILE_INFO::refresh() {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        modification_time = static_cast<int64_t>(st.st_mtim.tv_sec);
        modification_nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
        size = static_cast<int64_t>(st.st_size);
    } else {
        // A file that cannot be examined gets size -1, which no real file has. If it appears
        // later, changed_on_disk sees a difference even when it is empty.
        modification_time = 0;
        modification_nanoseconds = 0;
        size = -1;
    }
}

bool ACF_MANAGER_STORAGE_REAL::ACF_MGR_FILE_INFO::changed_on_disk() const {
    struct stat st;
    // It follows that deleting a recorded file is not reported as a change.
    if (::stat(path.c_str(), &st) != 0) return false;  // cannot be examined: unchanged
    // The nanoseconds tell apart two writes within the same second that leave the size as it was.
    return static_cast<int64_t>(st.st_mtim.tv_sec) != modification_time ||
           static_cast<int64_t>(st.st_mtim.tv_nsec) != modification_nanoseconds ||
           static_cast<int64_t>(st.st_size) != size;
}

bool ACF_MANAGER_STORAGE_REAL::has_any_settings_file_changed_since_last_read() {
    for (const ACF_MGR_FILE_INFO* f : m_file_infos)
        if (f->changed_on_disk()) return true;
    return false;
}

bool ACF_MANAGER_STORAGE_REAL::is_read_only(bool post_message) {
    for (const ACF_MGR_FILE_INFO* f : m_file_infos) {
        // Files that were only read do not matter here, since the storage does not write them.
        if (!f->written) continue;
        FIO_FILE_STATUS status;
        // A file that is not there does not count as read-only.
        if (!FIO_FILE_SYSTEM::status(FIO_PATH(f->path), &status)) continue;
        // In a POSIX mode this bit is the owner's write permission: 0644 has it and passes, 0444
        // lacks it and counts as read-only.
        if ((status.mode & 0x80) != 0) continue;
        if (post_message) {
            // Posting may change the last error, and asking whether a file is read-only should
            // not, so the status is put back.
            const ACF_REVISION_MANAGER::ERROR_STATUS kept = m_last_error_status;
            post_storage_error(ACF_REVISION_MANAGER::OUTPUT_FILE_IS_READ_ONLY, f->path.c_str(), -1, nullptr,
                               nullptr, nullptr, false);
            m_last_error_status = kept;
        }
        // The first read-only file ends the search, so one call posts at most one message.
        return true;
    }
    return false;
}

// ---- lists ------------------------------------------------------------------------------------------

void ACF_MANAGER_STORAGE_REAL::get_all_assignments(ACF_ASSIGNMENT_LIST* coll, bool include_removed,
                                                   bool take_global, bool take_instance, bool take_freeform) {
    // The status is cleared first, so after the call it tells about this call alone. Without a
    // lock it becomes NOT_LOCKED and the caller's list is left untouched.
    m_last_error_status = ACF_REVISION_MANAGER::NO_ERROR_STATUS;
    if (!is_read_locked()) {
        m_last_error_status = ACF_REVISION_MANAGER::NOT_LOCKED;
        return;
    }
    indexes()->get_all_assignments(get_filters(), get_allow_ignored_assignments_filter(), include_removed,
                                   take_global, take_instance, take_freeform, coll);
    indexes()->forget_deleted_assignments();
}

bool ACF_MANAGER_STORAGE_REAL::get_list_of_current_entities(ACF_STRING_LIST* entities) {
    m_last_error_status = ACF_REVISION_MANAGER::NO_ERROR_STATUS;
    if (!is_read_locked()) {
        m_last_error_status = ACF_REVISION_MANAGER::NOT_LOCKED;
        return false;
    }
    indexes()->get_list_of_current_entities(entities);
    return true;
}

bool ACF_MANAGER_STORAGE_REAL::check_if_assignments_exist_for_section(ACF_CATEGORY_SECTION_TYPE_ENUM section,
                                                                      const char* identifier) {
    m_last_error_status = ACF_REVISION_MANAGER::NO_ERROR_STATUS;
    if (!is_read_locked()) {
        m_last_error_status = ACF_REVISION_MANAGER::NOT_LOCKED;
        return false;
    }
    // Of the filters, only the file category is applied here.
    return indexes()->assignments_exist_for_section(section, identifier, m_file_category_filter);
}

// Deletes the assignments as well as the entries, so pointers handed out from an earlier
// collecting read are no longer valid.
void ACF_MANAGER_STORAGE_REAL::clear_read_assignment_collection() {
    for (ACF_ASSIGNMENT* a : m_read_assignment_coll) delete a;
    m_read_assignment_coll.clear();
}

// The storage takes ownership of the assignment. Null is ignored.
void ACF_MANAGER_STORAGE_REAL::add_to_read_assignment_collection(ACF_ASSIGNMENT* assignment) {
    if (assignment != nullptr) m_read_assignment_coll.push_back(assignment);
}

bool ACF_MANAGER_STORAGE_REAL::get_list_of_include_files(ACF_STRING_LIST* files) {
    VX_ASSERT_TEXT(files != nullptr, "include_files != NULL");
    // Appends to what the caller already has. The return value tells whether the storage knows any
    // include file, whatever the list held before.
    files->insert(files->end(), m_include_files.begin(), m_include_files.end());
    return !m_include_files.empty();
}

// ---- change list -------------------------------------------------------------------------------------

// An assignment stands in the change list at most once; taking one off uses
// its recorded place.
void ACF_MANAGER_STORAGE_REAL::add_to_change_list(ACF_ASSIGNMENT* assignment) {
    // An assignment that is not marked as changed is left out, so the caller has to mark it first.
    if (assignment == nullptr || !assignment->has_changed()) return;
    // The map remembers the place in the list, which lets remove_from_change_list work without a
    // search. The places must therefore stay valid while other entries come and go.
    if (m_change_entries.count(assignment) == 0)
        m_change_entries.emplace(assignment, m_change_list.insert(m_change_list.end(), assignment));
    set_status(MODIFIED, true);
}

void ACF_MANAGER_STORAGE_REAL::listed_assignment_changed(ACF_ASSIGNMENT* assignment) {
    // The null test lets an assignment report a change when the indexes are already gone.
    if (m_asgn_storage != nullptr) m_asgn_storage->refile_listed(assignment);
}

void ACF_MANAGER_STORAGE_REAL::remove_from_change_list(ACF_ASSIGNMENT* assignment) {
    auto found = m_change_entries.find(assignment);
    if (found == m_change_entries.end()) return;
    // The list entry goes first, because its place is read from the map entry erased next.
    m_change_list.erase(found->second);
    m_change_entries.erase(found);
    // Taking an assignment off marks the storage as modified as well; an assignment that was not
    // listed returns earlier and leaves the flag alone.
    set_status(MODIFIED, true);
}

void ACF_MANAGER_STORAGE_REAL::add_coll_to_change_list(const ACF_ASSIGNMENT_LIST* coll) {
    if (coll == nullptr) return;
    for (ACF_ASSIGNMENT* a : *coll) add_to_change_list(a);
}

void ACF_MANAGER_STORAGE_REAL::clear_change_list() {
    // List and map must be emptied together, or the map would keep places that no longer exist.
    m_change_list.clear();
    m_change_entries.clear();
    set_status(MODIFIED, false);
}

// Stops at the first rule that is broken and describes it in why, which may be null.
bool ACF_MANAGER_STORAGE_REAL::verify_invariants(std::string* why) const {
    if (!m_asgn_storage->verify_invariants(why)) return false;
    // The map holds each assignment once, so a difference in size shows a repeat: a list of A, B,
    // A has 3 entries against 2 in the map.
    if (m_change_entries.size() != m_change_list.size()) {
        if (why) *why = "the change list holds an assignment twice";
        return false;
    }
    for (const ACF_ASSIGNMENT* a : m_change_list) {
        // An assignment that left the indexes has to leave the change list too, or the list would
        // point to something the storage no longer holds.
        if (!m_asgn_storage->holds(a)) {
            if (why) *why = "the change list names an assignment the indexes do not hold";
            return false;
        }
    }
    return true;
}

// ---- small operations --------------------------------------------------------------------------------

void ACF_MANAGER_STORAGE_REAL::add_comment_assignment(const char* text, const char* file_name) {
    indexes()->add_comment_assignment(text, file_name);
}

void ACF_MANAGER_STORAGE_REAL::move_assignment_to_end(ACF_ASSIGNMENT* assignment) {
    indexes()->move_assignment_to_end(assignment);
}

bool ACF_MANAGER_STORAGE_REAL::is_assignment_deleted(const ACF_ASSIGNMENT* assignment) const {
    return m_asgn_storage != nullptr && m_asgn_storage->is_assignment_deleted(assignment);
}

bool ACF_MANAGER_STORAGE_REAL::set_default_status(ACF_ASSIGNMENT* assignment, bool is_default) {
    if (m_asgn_storage == nullptr || assignment == nullptr) return false;
    const bool changed = assignment->set_default_status(is_default);
    // Only a real change of the status moves the assignment; setting the value it already has
    // keeps its place in the order.
    if (changed) m_asgn_storage->move_assignment_to_end(assignment);
    return changed;
}

void ACF_MANAGER_STORAGE_REAL::post_deferred_messages() {
    std::list<MSG_BASE*> queued;
    // The queue is emptied before anything is posted. A message queued while these are posted goes
    // into the new queue and does not disturb the walk.
    queued.swap(m_queued_messages);
    for (MSG_BASE* m : queued) {
        // Only a MSG_POST can be posted; other kinds are deleted unposted. Either way the message
        // is gone afterwards.
        if (auto* post = dynamic_cast<MSG_POST*>(m)) acf_post_and_delete_message(post, nullptr);
        else delete m;
    }
}

// Takes over the message in every case, so the caller must not use it again.
void ACF_MANAGER_STORAGE_REAL::post_or_keep(MSG_BASE* message) {
    if (message == nullptr) return;
    // While the storage is opening, messages wait in the queue in their order until
    // post_deferred_messages runs.
    if ((m_status_flags & OPENING) != 0) {
        m_queued_messages.push_back(message);
        return;
    }
    if (auto* post = dynamic_cast<MSG_POST*>(message)) acf_post_and_delete_message(post, nullptr);
    else delete message;
}
