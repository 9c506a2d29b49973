/*
 * Serves as the front through which the assignments of a revision are read, set and removed, with
 * the work itself done by the storage in m_storage. A query object carries the keyword, the names
 * and a fallback value: a lookup settles whether a global, an instance or a freeform assignment is
 * meant, the storage finds it, and typed readers convert its text. Typed setters go the other way,
 * from value to text to storage. What the setters and the bulk removals change is added to the
 * storage's change list, which write_unlock clears after its broadcast. The forwarding methods use
 * m_storage unchecked, so after delete_storage a new storage has to be set before they are called.
 */
#include "acf_revision_manager.h"

#include <cstdio>
#include <cstring>

#include "acf_assignment.h"
#include "acf_manager_storage.h"
#include "acf_manager_storage_null.h"
#include "acf_maps.h"
#include "basicutil.h"
#include "diagpost.h"
#include "notifyhub.h"
#include "notifyqueue.h"
#include "startupopts.h"

namespace {

// Puts the query's file category in place of the storage's file-category
// filter while it lives.
class FILE_CATEGORY_SCOPE {
public:
    // The old filter is saved in the initializer list, before the body replaces it. The storage
    // must not be null and must outlive the scope.
    FILE_CATEGORY_SCOPE(ACF_MANAGER_STORAGE* storage, ACF_FILE_CATEGORY_ENUM category)
        : m_storage(storage), m_saved(storage->get_file_category_filter()) {
        m_storage->replace_file_category_filter(category);
    }
    // Runs on each way out of the enclosing block, early returns included, so a query cannot leave
    // its category behind for the next one.
    ~FILE_CATEGORY_SCOPE() { m_storage->replace_file_category_filter(m_saved); }
    // A copy would put the saved filter back a second time, possibly over one set in the meantime.
    FILE_CATEGORY_SCOPE(const FILE_CATEGORY_SCOPE&) = delete;
    FILE_CATEGORY_SCOPE& operator=(const FILE_CATEGORY_SCOPE&) = delete;

private:
    ACF_MANAGER_STORAGE* m_storage;
    ACF_FILE_CATEGORY_ENUM m_saved;
};

// Null and "" both count as no text, which is what sends the typed readers to their fallback
// value.
bool empty_text(const char* s) { return s == nullptr || *s == '\0'; }

// Only "on", in any letter case, is true. Other text, such as "1" or "true", reads as false.
bool text_is_on(const char* s) { return s && gen_stricmp(s, "on") == 0; }

}  // namespace

// ---- construction and storage ------------------------------------------------------------

ACF_REVISION_MANAGER::ACF_REVISION_MANAGER(ACF_MANAGER_STORAGE* storage) : m_storage(storage) {
    VX_ASSERT_TEXT(m_storage != nullptr, "m_storage != NULL");
    // The empty parentheses set the whole array to false, so a flag reads false until
    // set_bool_data changes it.
    m_bool_data = new bool[MAX_BOOL_DATA]();
    // The storage learns its manager here, as it does again whenever set_current_storage_to runs.
    m_storage->set_acf_revision_manager(this);
    m_is_ui_process = gen_get_is_ui_process();
}

// Starts on a null storage of its own, so that forwarding methods have an object to call before a
// real storage is given.
ACF_REVISION_MANAGER::ACF_REVISION_MANAGER()
    : m_bool_data(new bool[MAX_BOOL_DATA]()), m_storage(new ACF_MANAGER_STORAGE_NULL()), m_owns_storage(true) {
    m_is_ui_process = gen_get_is_ui_process();
}

ACF_REVISION_MANAGER::~ACF_REVISION_MANAGER() {
    delete[] m_bool_data;
    // The null storage the manager made is its own; any other storage
    // belongs to whoever gave it.
    if (m_owns_storage) delete m_storage;
}

// Passing null means going back to a null storage, so m_storage is not left null by this method.
void ACF_REVISION_MANAGER::set_current_storage_to(ACF_MANAGER_STORAGE* storage) {
    // The one case skipped is a null storage in place when null is asked for again: the present
    // object is kept. A null m_storage, as delete_storage leaves it, enters the block.
    if (m_storage == nullptr || !(m_storage->is_null() && storage == nullptr)) {
        // Only a null storage is deleted here; a real one is left to whoever gave it. The
        // comparison keeps an object from being deleted just before it is installed again.
        if (m_storage != nullptr && m_storage->is_null() && m_storage != storage) delete m_storage;
        m_storage = storage ? storage : new ACF_MANAGER_STORAGE_NULL();
        m_owns_storage = storage == nullptr;
    }
    VX_ASSERT_TEXT(m_storage != nullptr, "m_storage != NULL");
    m_storage->set_acf_revision_manager(this);
}

// Deletes the storage whether it was made here or given, so whoever gave it must not delete it
// again. Clearing the pointer and the ownership flag keeps the destructor from doing so too.
void ACF_REVISION_MANAGER::delete_storage() {
    delete m_storage;
    m_storage = nullptr;
    m_owns_storage = false;
}

const char* ACF_REVISION_MANAGER::get_active_revision_name() const { return m_storage->get_active_revision_name(); }
const char* ACF_REVISION_MANAGER::get_active_revision_path() const { return m_storage->get_active_revision_path(); }
const char* ACF_REVISION_MANAGER::get_top_level_entity_name() const {
    return m_storage->get_top_level_entity_name().c_str();
}

void ACF_REVISION_MANAGER::set_bool_data(BOOL_DATA e, bool value) {
    // The value indexes the array directly, and MAX_BOOL_DATA is its size, so the highest usable
    // index is one less.
    VX_ASSERT_TEXT(e >= 0 && e < ACF_REVISION_MANAGER::MAX_BOOL_DATA, "e < ACF_REVISION_MANAGER::MAX_BOOL_DATA");
    m_bool_data[e] = value;
}

bool ACF_REVISION_MANAGER::get_bool_data(BOOL_DATA e) const {
    VX_ASSERT_TEXT(e >= 0 && e < ACF_REVISION_MANAGER::MAX_BOOL_DATA, "e < ACF_REVISION_MANAGER::MAX_BOOL_DATA");
    return m_bool_data[e];
}

// ---- locks and notification ----------------------------------------------------------------

bool ACF_REVISION_MANAGER::write_lock(bool post_messages) { return m_storage->write_lock(post_messages); }

// Without the write lock this does nothing, so an extra call has no effect. The steps run while
// the lock is still held and in this order: filters reset, listeners told, settings files written,
// lock given up last.
void ACF_REVISION_MANAGER::write_unlock(bool notify) {
    if (!m_storage->is_write_locked()) return;
    m_storage->reset_filters();
    if (notify) {
        // The change list is cleared after the broadcast, so it is still filled while listeners
        // run. With `notify` false the list is left as it is and later changes add to it.
        broadcast_change_notification();
        m_storage->clear_change_list();
    }
    // Two ways lead to writing the files at unlock: the option is on, in whatever process, or this
    // is the UI process and user setting 51 is off. A process without UI therefore writes here
    // only when the option is on.
    if (cfg_is_on("acf_commit_in_write_unlock", false) || (m_is_ui_process && !cfg_user_ini_is_on(51, false)))
        m_storage->write_settings_files(true, true);
    m_storage->write_unlock();
}

bool ACF_REVISION_MANAGER::is_write_locked() const { return m_storage->is_write_locked(); }
bool ACF_REVISION_MANAGER::read_lock() { return m_storage->read_lock(true); }
bool ACF_REVISION_MANAGER::read_lock_and_post_no_messages() { return m_storage->read_lock(false); }
void ACF_REVISION_MANAGER::read_unlock() { m_storage->read_unlock(); }
bool ACF_REVISION_MANAGER::is_read_locked() const { return m_storage->is_read_locked(); }

void ACF_REVISION_MANAGER::broadcast_change_notification() {
    // A process without UI, or a storage with no modification, sends nothing. write_unlock still
    // clears the change list afterwards.
    if (!m_is_ui_process || !m_storage->is_modified()) return;
    // The flag is up exactly while the notification calls below run.
    m_in_broadcast_mode = true;
    // One channel is used, not both: the Qt queue, or else the notify manager. With neither
    // available the change goes unannounced.
    if (gen_get_is_qt()) {
        ntfq_broadcast_notify(NTFQ_MSG_ACF_ASSIGNMENTS_CHANGED, nullptr);
    } else if (NTF_NOTIFY_MGR* mgr = ntf_get_notify_mgr()) {
        mgr->broadcast_notify_ntf_only(ACF_NOTIFY_ACF_MANAGER_ASSIGNMENTS_CHANGED, nullptr, nullptr, true);
    }
    m_in_broadcast_mode = false;
}

bool ACF_REVISION_MANAGER::synchronize() {
    const bool read = m_storage->synchronize();
    // Special cases are worked out again only when the storage reports true; otherwise the earlier
    // results stand.
    if (read) resolve_special_cases();
    return read;
}

// ---- lookups --------------------------------------------------------------------------------

bool ACF_REVISION_MANAGER::resolve_keyword(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    // A type already in the query wins and its keyword text is not looked at. A type found from
    // the text is stored in the query, so the caller's object changes and a second call skips the
    // lookup. The result is false when no type is known after that, and the callers then return
    // without asking the storage.
    if (input_parameters->get_variable_type() == ACF_VARIABLE_TYPE_NONE && input_parameters->get_variable_string())
        input_parameters->set_variable_type(acf_user_name_to_variable_type_enum(input_parameters->get_variable_string()));
    return input_parameters->get_variable_type() != ACF_VARIABLE_TYPE_NONE;
}

ACF_ASSIGNMENT* ACF_REVISION_MANAGER::get_global_assignment_ptr(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    if (!resolve_keyword(input_parameters)) return nullptr;
    // The two flags after the query tell the storage the kind wanted: true, false for global;
    // false, false for instance; false, true for freeform.
    return m_storage->get_assignment_ptr(input_parameters, true, false, true);
}

ACF_ASSIGNMENT* ACF_REVISION_MANAGER::get_instance_assignment_ptr(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    if (!resolve_keyword(input_parameters)) return nullptr;
    return m_storage->get_assignment_ptr(input_parameters, false, false, true);
}

ACF_ASSIGNMENT* ACF_REVISION_MANAGER::get_freeform_assignment_ptr(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    // A freeform assignment has no variable type and is known by its keyword text alone, so
    // resolve_keyword is not called and a query without text finds nothing.
    if (input_parameters->get_variable_string() == nullptr) return nullptr;
    // Must stay a named local: the filter has to hold until the storage call below has returned.
    FILE_CATEGORY_SCOPE scope(m_storage, input_parameters->get_file_category());
    return m_storage->get_assignment_ptr(input_parameters, false, true, true);
}

ACF_ASSIGNMENT* ACF_REVISION_MANAGER::get_assignment_ptr(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    // Type NONE goes straight to freeform, without trying to resolve the keyword text. A caller
    // who has only the text of a known keyword must set the type first, or call the global or
    // instance lookup, which resolve it.
    if (input_parameters->get_variable_type() == ACF_VARIABLE_TYPE_NONE)
        return get_freeform_assignment_ptr(input_parameters);
    if (acf_query_names_instance(input_parameters)) return get_instance_assignment_ptr(input_parameters);
    return get_global_assignment_ptr(input_parameters);
}

void ACF_REVISION_MANAGER::get_global_assignment_coll(ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                                      ACF_ASSIGNMENT_LIST* coll, bool create_default) {
    VX_ASSERT_TEXT(coll != nullptr, "coll != NULL");
    // No query means every global assignment; the instance version below does the same for its
    // kind, with the true flag one place further on.
    if (input_parameters == nullptr) {
        m_storage->get_all_assignments(coll, false, true, false, false);
        return;
    }
    // An unknown keyword leaves `coll` as the caller passed it.
    if (!resolve_keyword(input_parameters)) return;
    m_storage->get_assignment_coll(input_parameters, true, false, coll, create_default);
}

void ACF_REVISION_MANAGER::get_instance_assignment_coll(ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                                        ACF_ASSIGNMENT_LIST* coll) {
    VX_ASSERT_TEXT(coll != nullptr, "coll != NULL");
    if (input_parameters == nullptr) {
        m_storage->get_all_assignments(coll, false, false, true, false);
        return;
    }
    if (!resolve_keyword(input_parameters)) return;
    // Instance and freeform collections pass a fixed true where the global one passes the caller's
    // `create_default`.
    m_storage->get_assignment_coll(input_parameters, false, false, coll, true);
}

void ACF_REVISION_MANAGER::get_freeform_assignment_coll(ACF_ASSIGNMENT_LIST* coll, const char* entity) {
    VX_ASSERT_TEXT(coll != nullptr, "coll != NULL");
    // The entity name is the only thing set in this query, so no keyword narrows the result.
    // get_assignment_coll passes a null entity when it wants all kinds.
    ACF_MGR_INPUT_PARAMETERS params;
    params.set_entity_name(entity);
    m_storage->get_assignment_coll(&params, false, true, coll, true);
}

void ACF_REVISION_MANAGER::get_assignment_coll(ACF_MGR_INPUT_PARAMETERS* input_parameters, ACF_ASSIGNMENT_LIST* coll,
                                               bool create_default) {
    VX_ASSERT_TEXT(coll != nullptr, "coll != NULL");
    // Without a query the three kinds are gathered into the same list, global first, then
    // instance, then freeform.
    if (input_parameters == nullptr) {
        get_global_assignment_coll(nullptr, coll, create_default);
        get_instance_assignment_coll(nullptr, coll);
        get_freeform_assignment_coll(coll, nullptr);
        return;
    }
    // Chooses the kind by the same tests, in the same order, as get_assignment_ptr.
    // `create_default` matters only on the global path.
    if (input_parameters->get_variable_type() == ACF_VARIABLE_TYPE_NONE)
        get_freeform_assignment_coll(coll, input_parameters->get_entity_name());
    else if (acf_query_names_instance(input_parameters))
        get_instance_assignment_coll(input_parameters, coll);
    else
        get_global_assignment_coll(input_parameters, coll, create_default);
}

// ---- reads ----------------------------------------------------------------------------------

const char* ACF_REVISION_MANAGER::read_text(ACF_ASSIGNMENT* assignment, ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                            bool unmodified) {
    // With no assignment found, the query's original value string is the answer, so a null result
    // means that this is missing too, or that the assignment itself gave null.
    if (assignment == nullptr)
        return input_parameters ? input_parameters->get_original_value_string() : nullptr;
    // The storage's filter decides whether the value of an ignored assignment may be returned.
    const bool allow = m_storage->get_allow_ignored_assignments_filter();
    return unmodified ? assignment->get_unmodified_value(allow) : assignment->get_value(allow);
}

const char* ACF_REVISION_MANAGER::get_global_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    // Tested before the lookup, which asserts that the query is not null. The read methods thus
    // accept a null query and answer null.
    if (!input_parameters) return nullptr;
    return read_text(get_global_assignment_ptr(input_parameters), input_parameters, false);
}

const char* ACF_REVISION_MANAGER::get_global_unmodified_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    if (!input_parameters) return nullptr;
    return read_text(get_global_assignment_ptr(input_parameters), input_parameters, true);
}

const char* ACF_REVISION_MANAGER::get_instance_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    if (!input_parameters) return nullptr;
    return read_text(get_instance_assignment_ptr(input_parameters), input_parameters, false);
}

const char* ACF_REVISION_MANAGER::get_instance_unmodified_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    if (!input_parameters) return nullptr;
    return read_text(get_instance_assignment_ptr(input_parameters), input_parameters, true);
}

const char* ACF_REVISION_MANAGER::get_freeform_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    if (!input_parameters) return nullptr;
    // The category filter is already back to its old value when read_text runs; only the lookup is
    // done under the query's category.
    return read_text(get_freeform_assignment_ptr(input_parameters), input_parameters, false);
}

const char* ACF_REVISION_MANAGER::get_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    if (!input_parameters) return nullptr;
    return read_text(get_assignment_ptr(input_parameters), input_parameters, false);
}

const char* ACF_REVISION_MANAGER::get_unmodified_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    if (!input_parameters) return nullptr;
    return read_text(get_assignment_ptr(input_parameters), input_parameters, true);
}

namespace {

// Non-empty text decides, then the query's own bool, then false. Since read_text has already tried
// the original value string, that bool is used when the string is empty as well. "ON" gives true
// and "off" gives false whatever the query holds; null text with a query bool of true gives true.
// The int, double and enum versions below follow the same order.
bool to_bool(const char* s, const ACF_MGR_INPUT_PARAMETERS* p) {
    if (!empty_text(s)) return text_is_on(s);
    return p ? p->get_value_bool() : false;
}
int to_int(const char* s, const ACF_MGR_INPUT_PARAMETERS* p) {
    if (!empty_text(s)) return gen_local_atoi(s);
    return p ? p->get_value_int() : 0;
}
double to_double(const char* s, const ACF_MGR_INPUT_PARAMETERS* p) {
    if (!empty_text(s)) return gen_local_atof(s);
    return p ? p->get_value_double() : 0.0;
}
ACF_ENUM_VALUE_ENUM to_enum(const char* s, const ACF_MGR_INPUT_PARAMETERS* p) {
    // Text that is present goes to the conversion even if it names no enum value; the query's enum
    // is used only for null or empty text.
    if (!empty_text(s)) return acf_string_to_enum_type(s);
    return p ? p->get_value_enum() : ACF_ENUM_VALUE_ENUM(0);
}

}  // namespace

// A null query is allowed here and in the typed readers below: the text comes back null and the
// result is false, zero or enum value 0.
bool ACF_REVISION_MANAGER::get_global_bool_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    return to_bool(get_global_assignment(p), p);
}
int ACF_REVISION_MANAGER::get_global_int_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    return to_int(get_global_assignment(p), p);
}
double ACF_REVISION_MANAGER::get_global_double_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    return to_double(get_global_assignment(p), p);
}
ACF_ENUM_VALUE_ENUM ACF_REVISION_MANAGER::get_global_enum_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    return to_enum(get_global_assignment(p), p);
}
ACF_ENUM_VALUE_ENUM ACF_REVISION_MANAGER::get_enum_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    return get_global_enum_assignment(p);
}
bool ACF_REVISION_MANAGER::get_instance_bool_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    return to_bool(get_instance_assignment(p), p);
}
int ACF_REVISION_MANAGER::get_instance_int_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    return to_int(get_instance_assignment(p), p);
}
double ACF_REVISION_MANAGER::get_instance_double_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    return to_double(get_instance_assignment(p), p);
}
ACF_ENUM_VALUE_ENUM ACF_REVISION_MANAGER::get_instance_enum_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    return to_enum(get_instance_assignment(p), p);
}
// These three leave the choice of kind to get_assignment, and so to the type and names in the
// query.
bool ACF_REVISION_MANAGER::get_bool_assignment(ACF_MGR_INPUT_PARAMETERS* p) { return to_bool(get_assignment(p), p); }
int ACF_REVISION_MANAGER::get_int_assignment(ACF_MGR_INPUT_PARAMETERS* p) { return to_int(get_assignment(p), p); }
double ACF_REVISION_MANAGER::get_double_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    return to_double(get_assignment(p), p);
}

ACF_REVISION_MANAGER::ERROR_STATUS ACF_REVISION_MANAGER::get_last_error_status() const {
    return m_storage->get_last_error_status();
}

// The begin and end iterators must come from the same storage; a storage switched between the two
// calls would give a pair that does not belong together.
ACF_ASSIGNMENT_LIST::const_iterator ACF_REVISION_MANAGER::get_assignment_defaults_begin_iter() const {
    return m_storage->get_assignment_defaults_begin_iter();
}

ACF_ASSIGNMENT_LIST::const_iterator ACF_REVISION_MANAGER::get_assignment_defaults_end_iter() const {
    return m_storage->get_assignment_defaults_end_iter();
}

// ---- updates --------------------------------------------------------------------------------

ACF_ASSIGNMENT* ACF_REVISION_MANAGER::set_with_storage(ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global,
                                                       bool is_freeform) {
    // The storage fills this list with what the call changed, and it is then added to the change
    // list that write_unlock clears.
    ACF_ASSIGNMENT_LIST changed;
    ACF_ASSIGNMENT* assignment = m_storage->set_assignment(input_parameters, false, is_global, is_freeform, true,
                                                           &changed, true, false, false, false);
    // The storage may return null. Otherwise the ignore mark and the comment are copied from the
    // query, so a query without them overwrites what the assignment had before.
    if (assignment) {
        assignment->set_ignore_status(input_parameters->get_is_ignored());
        assignment->set_comment(input_parameters->get_comments());
    }
    // Done for a null result as well, so that whatever the storage reported as changed is not
    // lost.
    m_storage->add_coll_to_change_list(&changed);
    return assignment;
}

ACF_ASSIGNMENT* ACF_REVISION_MANAGER::set_global_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    // An unknown keyword sets nothing and returns null; the instance setter does the same.
    if (!resolve_keyword(input_parameters)) return nullptr;
    return set_with_storage(input_parameters, true, false);
}

ACF_ASSIGNMENT* ACF_REVISION_MANAGER::set_instance_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    if (!resolve_keyword(input_parameters)) return nullptr;
    return set_with_storage(input_parameters, false, false);
}

ACF_ASSIGNMENT* ACF_REVISION_MANAGER::set_freeform_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    if (input_parameters->get_variable_string() == nullptr) return nullptr;
    // The assignment is set under the query's file category, the same one
    // get_freeform_assignment_ptr searches with.
    FILE_CATEGORY_SCOPE scope(m_storage, input_parameters->get_file_category());
    return set_with_storage(input_parameters, false, true);
}

ACF_ASSIGNMENT* ACF_REVISION_MANAGER::set_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    // The tests and their order match get_assignment_ptr, so reading and writing with the same
    // query deal with the same kind of assignment.
    if (input_parameters->get_variable_type() == ACF_VARIABLE_TYPE_NONE) return set_freeform_assignment(input_parameters);
    if (acf_query_names_instance(input_parameters)) return set_instance_assignment(input_parameters);
    return set_global_assignment(input_parameters);
}

// `set` is a pointer to one of this class's setters, so one body serves each typed variant.
template <class SET>
ACF_ASSIGNMENT* ACF_REVISION_MANAGER::set_typed(ACF_MGR_INPUT_PARAMETERS* input_parameters, const std::string& text,
                                                SET set) {
    // The text is lent to the query for this call only.
    input_parameters->set_value_string(text.c_str());
    ACF_ASSIGNMENT* assignment = (this->*set)(input_parameters);
    // Clears the pointer so that the query is not left with text that ends with this call. A value
    // string the caller had put there before is gone afterwards; the typed value stays.
    input_parameters->set_value_string(nullptr);
    return assignment;
}

namespace {

// Writes the words that text_is_on reads back: "on" is true and "off" is false.
std::string bool_text(const ACF_MGR_INPUT_PARAMETERS* p) { return p->get_value_bool() ? "on" : "off"; }
std::string int_text(const ACF_MGR_INPUT_PARAMETERS* p) { return gen_itoa(p->get_value_int()); }
std::string double_text(const ACF_MGR_INPUT_PARAMETERS* p) {
    // The largest double has 309 digits before the point; with a sign, the point and six decimals
    // that makes 317 characters, which fits. "%f" rounds to six decimals, so 2.5 is stored as
    // "2.500000".
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", p->get_value_double());
    return buffer;
}
std::string enum_text(const ACF_MGR_INPUT_PARAMETERS* p) {
    const char* s = acf_enum_type_to_user_string(p->get_value_enum());
    // A std::string must not be built from a null pointer, so an enum value without a name becomes
    // empty text.
    return s ? s : "";
}

}  // namespace

// Defines one typed setter from a name, a value-to-text helper and the untyped setter to use. The
// assertion comes first because the helper reads through `p` at once. With int_text and
// set_global_assignment, a query holding 8 sets the global assignment to "8".
#define ACF_TYPED_SET(name, text, set)                                                  \
    ACF_ASSIGNMENT* ACF_REVISION_MANAGER::name(ACF_MGR_INPUT_PARAMETERS* p) {           \
        VX_ASSERT_TEXT(p != nullptr, "input_parameters != NULL");                       \
        return set_typed(p, text(p), &ACF_REVISION_MANAGER::set);                       \
    }
// Four value types for each of three targets: global, instance, and the kind that set_assignment
// picks from the query.
ACF_TYPED_SET(set_global_bool_assignment, bool_text, set_global_assignment)
ACF_TYPED_SET(set_global_int_assignment, int_text, set_global_assignment)
ACF_TYPED_SET(set_global_double_assignment, double_text, set_global_assignment)
ACF_TYPED_SET(set_global_enum_assignment, enum_text, set_global_assignment)
ACF_TYPED_SET(set_instance_bool_assignment, bool_text, set_instance_assignment)
ACF_TYPED_SET(set_instance_int_assignment, int_text, set_instance_assignment)
ACF_TYPED_SET(set_instance_double_assignment, double_text, set_instance_assignment)
ACF_TYPED_SET(set_instance_enum_assignment, enum_text, set_instance_assignment)
ACF_TYPED_SET(set_bool_assignment, bool_text, set_assignment)
ACF_TYPED_SET(set_int_assignment, int_text, set_assignment)
ACF_TYPED_SET(set_double_assignment, double_text, set_assignment)
ACF_TYPED_SET(set_enum_assignment, enum_text, set_assignment)
#undef ACF_TYPED_SET

bool ACF_REVISION_MANAGER::set_default_status(ACF_ASSIGNMENT* assignment, bool is_default) {
    return m_storage->set_default_status(assignment, is_default);
}

// ---- removals -------------------------------------------------------------------------------

bool ACF_REVISION_MANAGER::remove_global_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    VX_ASSERT_TEXT(p != nullptr, "input_parameters != NULL");
    // The single removals hand the query over unresolved and collect no list here, unlike the bulk
    // removals below, which go through collect_removed.
    return m_storage->remove_global_assignment(p);
}
bool ACF_REVISION_MANAGER::remove_instance_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    VX_ASSERT_TEXT(p != nullptr, "input_parameters != NULL");
    return m_storage->remove_instance_assignment(p);
}
bool ACF_REVISION_MANAGER::remove_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    VX_ASSERT_TEXT(p != nullptr, "input_parameters != NULL");
    return m_storage->remove_assignment(p);
}
bool ACF_REVISION_MANAGER::remove_freeform_assignment(ACF_MGR_INPUT_PARAMETERS* p) {
    VX_ASSERT_TEXT(p != nullptr, "input_parameters != NULL");
    return m_storage->remove_freeform_assignment(p);
}

// Last step of each bulk removal: puts the removed assignments on the change list and returns
// their number. The size is read after the hand-over, so add_coll_to_change_list has to leave the
// elements in the list.
int ACF_REVISION_MANAGER::collect_removed(ACF_ASSIGNMENT_LIST& removed) {
    m_storage->add_coll_to_change_list(&removed);
    return static_cast<int>(removed.size());
}

int ACF_REVISION_MANAGER::remove_all_global_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable) {
    ACF_ASSIGNMENT_LIST removed;
    // Type NONE removes nothing and gives 0. The last two flags select global and instance
    // assignments: true, false here; false, true for instances; both true for all.
    if (variable != ACF_VARIABLE_TYPE_NONE) m_storage->remove_all_assignments_of_type(variable, &removed, true, false);
    return collect_removed(removed);
}

int ACF_REVISION_MANAGER::remove_all_instance_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable) {
    ACF_ASSIGNMENT_LIST removed;
    if (variable != ACF_VARIABLE_TYPE_NONE) m_storage->remove_all_assignments_of_type(variable, &removed, false, true);
    return collect_removed(removed);
}

int ACF_REVISION_MANAGER::remove_all_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable) {
    ACF_ASSIGNMENT_LIST removed;
    if (variable != ACF_VARIABLE_TYPE_NONE) m_storage->remove_all_assignments_of_type(variable, &removed, true, true);
    return collect_removed(removed);
}

int ACF_REVISION_MANAGER::remove_all_assignments_of_ase_category(ASE_CATEGORY_ENUM category) {
    ACF_ASSIGNMENT_LIST removed;
    // Category 0 is skipped in the same way: the list stays empty and the result is 0.
    if (category != 0) m_storage->remove_all_assignments_of_ase_category(category, &removed);
    return collect_removed(removed);
}

int ACF_REVISION_MANAGER::remove_instance_assignments(const char* source, const char* target) {
    ACF_ASSIGNMENT_LIST removed;
    // Both names go to the storage as they are, null or empty included; what they match is decided
    // there.
    m_storage->remove_instance_assignments(source, target, &removed);
    return collect_removed(removed);
}

// ---- settings-file lines ----------------------------------------------------------------------

void ACF_REVISION_MANAGER::get_tcl_set_command(ACF_VARIABLE_TYPE_ENUM variable, const char* keyword,
                                               const char* from, const char* to, const char* value,
                                               const char* entity, const char* section_identifier,
                                               const char* comment, bool ignored, bool removed, std::string& out) {
    // A temporary assignment is built only to have its command text made; this method does not ask
    // the storage to set it. An empty `from` or `to` becomes null, so "" and an absent name give
    // the same command.
    ACF_ASSIGNMENT temp(m_storage, variable, keyword, empty_text(from) ? nullptr : from, empty_text(to) ? nullptr : to,
                        value, comment, ignored);
    temp.set_entity_name(entity);
    temp.set_section_identifier(section_identifier);
    // Has to be set before the text is made, as do the entity and the section, since the command
    // is built from the state of `temp`.
    temp.set_remove_status(removed);
    temp.get_variable_tcl_set_command(&out, nullptr);
}

void ACF_REVISION_MANAGER::get_tcl_set_command(ACF_MGR_INPUT_PARAMETERS* params, std::string& out) {
    VX_ASSERT_TEXT(params != nullptr, "input_params != NULL");
    const char* from = params->get_from();
    const char* to = params->get_to();
    // Takes the same route as the version above, with the fields read from the query. No remove
    // status is set here, but the query's arguments are added.
    ACF_ASSIGNMENT temp(m_storage, params->get_variable_type(), params->get_variable_string(),
                        empty_text(from) ? nullptr : from, empty_text(to) ? nullptr : to, params->get_value_string(),
                        params->get_comments(), params->get_is_ignored());
    temp.set_entity_name(params->get_entity_name());
    temp.set_section_identifier(params->get_section_identifier());
    std::vector<ACF_ARGUMENT_TYPE_ENUM> arguments;
    std::list<std::string> values;
    params->get_argument_types(&arguments);
    params->get_argument_values(&values);
    // The two lists are parallel: the first type belongs to the first value, and so on. The loop
    // counts by types and advances through the values unchecked, so fewer values than types would
    // run past the end.
    VX_ASSERT_TEXT(arguments.size() == values.size(), "arguments.size() == values.size()");
    auto value = values.begin();
    for (ACF_ARGUMENT_TYPE_ENUM argument : arguments) temp.add_argument(argument, (value++)->c_str());
    temp.get_variable_tcl_set_command(&out, nullptr);
}
