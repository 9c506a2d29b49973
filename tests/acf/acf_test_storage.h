// A small storage for the tests of assignments and the revision manager: the
// null storage with an open project, locks that count, a list of
// assignments it owns (looked up by variable, keyword, source and target),
// a change list and a record of the settings-file writes. And the door to
// the private operations of ACF_ASSIGNMENT.
#pragma once

#include <cstring>
#include <string>

#include "acf_assignment.h"
#include "acf_assignment_factory.h"
#include "acf_manager_storage_null.h"

// Holds real ACF_ASSIGNMENT objects in memory, so that code under test can look up, set and remove
// assignments with no settings file behind it. set_assignment first searches through
// get_assignment_ptr and goes to the factory only when nothing matches. Removal here only marks an
// assignment: the object stays in m_assignments until the storage is destroyed, and the access
// struct does the deleting. The public fields serve both as settings a test writes before a call
// and as counters and records it reads afterwards.
struct ACF_ASSIGNMENT_TEST_ACCESS {
    static void destroy(ACF_ASSIGNMENT* a) { delete a; }
    static bool set_value(ACF_ASSIGNMENT* a, const char* v) { return a->set_value(v); }
    static void set_comment(ACF_ASSIGNMENT* a, const char* c) { a->set_comment(c); }
    static bool set_section_identifier(ACF_ASSIGNMENT* a, const char* s) { return a->set_section_identifier(s); }
    static bool set_entity_name(ACF_ASSIGNMENT* a, const char* e) { return a->set_entity_name(e); }
    static void set_remove_status(ACF_ASSIGNMENT* a, bool r) { a->set_remove_status(r); }
    static bool set_default_status(ACF_ASSIGNMENT* a, bool d) { return a->set_default_status(d); }
    static void set_changed_status(ACF_ASSIGNMENT* a, bool c) { a->set_changed_status(c); }
    static void set_acf_file_name(ACF_ASSIGNMENT* a, const char* f) { a->set_acf_file_name(f); }
    static void set_original_command(ACF_ASSIGNMENT* a, const char* t) {
        a->set_variable_original_tcl_command_from_file(t);
    }
    static bool set_family_enum(ACF_ASSIGNMENT* a) { return a->set_family_enum(); }
    static const char* get_actual_value(const ACF_ASSIGNMENT* a) { return a->get_actual_value(); }
};

// Owns the assignments it makes; everything else is the null storage's.
class ACF_TEST_STORAGE : public ACF_MANAGER_STORAGE_NULL {
public:
    // Pointers handed out by make, set_assignment, last_made or change_list are borrowed and die
    // here, so a test must not use them after the storage is gone.
    ~ACF_TEST_STORAGE() override {
        for (ACF_ASSIGNMENT* a : m_assignments) ACF_ASSIGNMENT_TEST_ACCESS::destroy(a);
    }

    bool is_null() const override { return false; }
    bool is_project_open() const override { return true; }
    const char* get_active_revision_path() const override { return revision_path.c_str(); }
    const std::string& get_top_level_entity_name() const override { return top_level_entity; }
    bool get_transient_assignments_mode() const override { return transient_mode; }
    void set_acf_revision_manager(ACF_REVISION_MANAGER* manager) override { revision_manager = manager; }

    // Refuses while a lock of either kind is held, its own included, so a write lock does not
    // nest.
    bool write_lock(bool) override {
        if (write_locked || read_locks) return false;
        write_locked = true;
        return true;
    }
    // Counts the call even when no write lock was held, so unlocks can exceed the number of
    // successful write_lock calls.
    void write_unlock() override {
        write_locked = false;
        ++unlocks;
    }
    bool is_write_locked() const override { return write_locked; }
    // Read locks nest: two successful calls need two read_unlock calls before write_lock succeeds
    // again.
    bool read_lock(bool) override {
        if (write_locked) return false;
        ++read_locks;
        return true;
    }
    void read_unlock() override {
        // A surplus unlock stops at zero; a negative count would be non-zero and so read as
        // locked.
        if (read_locks) --read_locks;
    }
    // A write lock counts as read-locked too.
    bool is_read_locked() const override { return write_locked || read_locks; }
    // The qualified call bypasses the override of the null storage, so legality here and in the
    // next two methods follows the general rules of ACF_MANAGER_STORAGE.
    bool is_legal_global_assignment(const ACF_MGR_INPUT_PARAMETERS* p) override {
        return ACF_MANAGER_STORAGE::is_legal_global_assignment(p);
    }
    bool is_legal_instance_assignment(const ACF_MGR_INPUT_PARAMETERS* p) override {
        return ACF_MANAGER_STORAGE::is_legal_instance_assignment(p);
    }
    bool is_legal_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS* p) override {
        return ACF_MANAGER_STORAGE::is_legal_freeform_assignment(p);
    }
    bool reset_filters() override {
        ++filter_resets;
        return true;
    }
    // Only counts the request; modified and change_list stay as they were until clear_change_list.
    bool write_settings_files(bool, bool) override {
        ++writes;
        return true;
    }
    bool get_allow_ignored_assignments_filter() const override { return allow_ignored; }
    ACF_FILE_CATEGORY_ENUM get_file_category_filter() const override { return file_category; }
    void replace_file_category_filter(ACF_FILE_CATEGORY_ENUM c) override { file_category = c; }

    // The first live assignment of the query's variable (or keyword for
    // freeform), source and target.
    ACF_ASSIGNMENT* get_assignment_ptr(const ACF_MGR_INPUT_PARAMETERS* p, bool, bool is_freeform, bool) override {
        ++lookups;
        last_lookup_freeform = is_freeform;
        // Keeps the filter in force at the moment of the lookup, which a test can still read after
        // the caller has put the old filter back.
        last_lookup_category = file_category;
        // Scans in the order of making, so of two equal assignments the earlier one hides the
        // later.
        for (ACF_ASSIGNMENT* a : m_assignments)
            if (matches(a, p, is_freeform)) return a;
        return nullptr;
    }

    ACF_ASSIGNMENT* set_assignment(const ACF_MGR_INPUT_PARAMETERS* p, bool, bool is_global, bool is_freeform,
                                   bool mark_changed, ACF_ASSIGNMENT_LIST* change_coll, bool, bool, bool,
                                   bool) override {
        ++sets;
        last_set_global = is_global;
        last_set_freeform = is_freeform;
        last_set_category = file_category;
        // This search counts as a lookup too and overwrites the last_lookup fields. A removed
        // assignment does not match, so setting it again makes a second object instead of reviving
        // the first.
        ACF_ASSIGNMENT* a = get_assignment_ptr(p, is_global, is_freeform, false);
        if (a == nullptr) {
            ACF_ASSIGNMENT_FACTORY factory(this);
            // Entity name, section identifier and arguments of the query are not handed to the
            // factory, and the new assignment is made as not ignored.
            a = factory.create_assignment(p->get_variable_type(), p->get_variable_string(), p->get_from(),
                                          p->get_to(), p->get_value_string(), p->get_comments(), false);
            m_assignments.push_back(a);
        } else {
            // An existing assignment gets only the new value; the query's comment is not applied.
            ACF_ASSIGNMENT_TEST_ACCESS::set_value(a, p->get_value_string());
        }
        if (mark_changed) ACF_ASSIGNMENT_TEST_ACCESS::set_changed_status(a, true);
        // The assignment is reported even when mark_changed is false; add_coll_to_change_list
        // filters by the changed flag later.
        if (change_coll) change_coll->push_back(a);
        return a;
    }

    // Takes over only changed, non-null entries and sets modified only if there was one. Passing
    // the same collection twice lists its assignments twice.
    void add_coll_to_change_list(const ACF_ASSIGNMENT_LIST* coll) override {
        for (ACF_ASSIGNMENT* a : *coll)
            if (a && a->has_changed()) {
                change_list.push_back(a);
                modified = true;
            }
    }
    // Forgets the list but leaves the changed flags of the assignments themselves alone.
    void clear_change_list() override {
        change_list.clear();
        modified = false;
    }
    bool is_modified() const override { return modified; }

    void remove_all_assignments_of_type(ACF_VARIABLE_TYPE_ENUM v, ACF_ASSIGNMENT_LIST* removed, bool globals,
                                        bool instances) override {
        // Each assignment is tested against the flag of its own kind: with globals false and
        // instances true, only instance assignments go. Those already removed are skipped, so
        // `removed` gets just what this call took out.
        for (ACF_ASSIGNMENT* a : m_assignments)
            if (a->get_type() == v && !a->is_removed() && (a->is_global() ? globals : instances)) {
                ACF_ASSIGNMENT_TEST_ACCESS::set_remove_status(a, true);
                removed->push_back(a);
            }
    }

    // A default for one variable, else the catalogue's.
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM v, const char* s, bool e,
                                             DEV_FAMILY_ENUM f) override {
        // While default_variable is still ACF_VARIABLE_TYPE_NONE, a query for that type gets
        // default_value, which starts empty, and not the catalogue's answer.
        if (v == default_variable) return default_value.c_str();
        return ACF_MANAGER_STORAGE_NULL::get_assignment_default_value(v, s, e, f);
    }

    // Adds without searching first, so a test can create duplicates; the sets and lookups counters
    // do not move.
    ACF_ASSIGNMENT* make(ACF_VARIABLE_TYPE_ENUM v, const char* keyword, const char* source, const char* target,
                         const char* value, const char* comment = nullptr, bool ignored = false) {
        ACF_ASSIGNMENT_FACTORY factory(this);
        ACF_ASSIGNMENT* a = factory.create_assignment(v, keyword, source, target, value, comment, ignored);
        m_assignments.push_back(a);
        return a;
    }

    // The assignment made last (null before the first).
    ACF_ASSIGNMENT* last_made() const { return m_assignments.empty() ? nullptr : m_assignments.back(); }

    ACF_REVISION_MANAGER* revision_manager = nullptr;
    std::string revision_path = "/work/project/top.vsf";
    std::string top_level_entity = "top";
    bool transient_mode = false;
    bool write_locked = false;
    int read_locks = 0;
    int unlocks = 0;
    int filter_resets = 0;
    int writes = 0;
    int lookups = 0;
    int sets = 0;
    bool allow_ignored = false;
    bool modified = false;
    bool last_lookup_freeform = false;
    bool last_set_global = false;
    bool last_set_freeform = false;
    ACF_FILE_CATEGORY_ENUM file_category = static_cast<ACF_FILE_CATEGORY_ENUM>(21);
    ACF_FILE_CATEGORY_ENUM last_lookup_category = static_cast<ACF_FILE_CATEGORY_ENUM>(21);
    ACF_FILE_CATEGORY_ENUM last_set_category = static_cast<ACF_FILE_CATEGORY_ENUM>(21);
    ACF_VARIABLE_TYPE_ENUM default_variable = ACF_VARIABLE_TYPE_NONE;
    std::string default_value;
    ACF_ASSIGNMENT_LIST change_list;

private:
    // Null and "" compare equal, so a query with no source finds an assignment whose source is
    // empty.
    static bool same(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }
    bool matches(const ACF_ASSIGNMENT* a, const ACF_MGR_INPUT_PARAMETERS* p, bool is_freeform) const {
        if (a->is_removed()) return false;
        // Freeform assignments are told apart by their keyword, compared with case, and a query
        // without a keyword matches none. Named ones are compared by type. Value, entity and
        // section identifier play no part in the match.
        if (is_freeform) {
            if (!p->get_variable_string() || std::strcmp(a->get_variable_string(), p->get_variable_string()) != 0)
                return false;
        } else if (a->get_type() != p->get_variable_type()) {
            return false;
        }
        return same(a->get_source(), p->get_from()) && same(a->get_target(), p->get_to());
    }

    ACF_ASSIGNMENT_LIST m_assignments;
};
