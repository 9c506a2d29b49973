// ACF_ASGN_STORAGE: the in-memory indexes that own the assignments of one
// open revision: the assignment-key multimap, the file order (with kept
// comment lines), the entity counts and the set of assignments destroyed
// since the storage last asked. Each assignment knows its key node, its
// file-order entry and whether it holds an entity reference, so moving,
// removing and purging never scan whole lists. The entries of a list
// variable (one assignment per value, all under one key) are also filed by
// value, so that finding, setting and removing one of them does not walk
// the whole list.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "acf_manager_storage.h"
#include "vx_export.h"

class ACF_ASSIGNMENT_FACTORY;

// One entry of the file order: a kept comment line (comment and file name
// owned) or an assignment (not owned, both strings null).
struct VX_EXPORT ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT {
    char* m_comment = nullptr;
    char* m_file_name = nullptr;
    ACF_ASSIGNMENT* m_assignment = nullptr;
    ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT() = default;
    ~ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT();
    ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT(const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT&) = delete;
    ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT& operator=(const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT&) = delete;
};

// The argument types of a query with their values, side by side.
struct ACF_QUERY_ARGUMENTS {
    std::vector<ACF_ARGUMENT_TYPE_ENUM> types;
    std::vector<std::string> values;
    explicit ACF_QUERY_ARGUMENTS(const ACF_MGR_INPUT_PARAMETERS& q) {
        q.get_argument_types(&types);
        std::list<std::string> v;
        q.get_argument_values(&v);
        values.assign(v.begin(), v.end());
        values.resize(types.size());
    }
};

// What one pass over the whole file order saw of the changed flags: the
// assignments whose flag was set, and how many assignments it passed.
struct ACF_ASGN_CHANGE_RECORD {
    std::vector<ACF_ASSIGNMENT*> changed;
    std::size_t passed = 0;
    bool taken = false;  // a pass filled it in
};

using ACF_COMMENT_ASSIGNMENT_LIST = std::list<ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT*>;
using ACF_SEEN_IDENTIFIER_MAP = std::map<std::string, int>;

// The neutral filter record {58, 0, 0, 0, 16, 21}.
VX_EXPORT const ACF_STORAGE_FILTERS& acf_neutral_filters();
// Whether the assignment passes every filter of the record that is not neutral.
VX_EXPORT bool acf_passes_filters(const ACF_ASSIGNMENT* assignment, const ACF_STORAGE_FILTERS& filters);

class VX_EXPORT ACF_ASGN_STORAGE {
public:
    ACF_ASGN_STORAGE(ACF_MANAGER_STORAGE* storage, ACF_ASSIGNMENT_FACTORY* factory);
    // A copy bound to the same storage and factory: the file order replayed,
    // removed assignments copied as live ones.
    explicit ACF_ASGN_STORAGE(const ACF_ASGN_STORAGE* other);
    ~ACF_ASGN_STORAGE();
    ACF_ASGN_STORAGE(const ACF_ASGN_STORAGE&) = delete;
    ACF_ASGN_STORAGE& operator=(const ACF_ASGN_STORAGE&) = delete;

    ACF_ASSIGNMENT* add_assignment(const ACF_MGR_INPUT_PARAMETERS* query, bool is_default, bool is_global,
                                   bool is_freeform, bool changed, bool no_reuse);
    ACF_ASSIGNMENT* get_assignment_ptr(const ACF_MGR_INPUT_PARAMETERS* query, const ACF_STORAGE_FILTERS& filters,
                                       bool actual_value, bool is_global, bool is_freeform);
    ACF_ASSIGNMENT* get_global_assignment_of_type(ACF_VARIABLE_TYPE_ENUM variable);
    bool has_assignment(const ACF_MGR_INPUT_PARAMETERS* query, bool is_global, bool is_freeform);
    ACF_ASSIGNMENT* find_assignment_to_update(const ACF_MGR_INPUT_PARAMETERS* query,
                                              const ACF_STORAGE_FILTERS& filters, bool actual_value, bool is_global,
                                              bool is_freeform, bool want_removed);
    void get_assignment_coll(const ACF_MGR_INPUT_PARAMETERS* query, const ACF_STORAGE_FILTERS& filters,
                             bool actual_value, bool is_global, bool is_freeform, ACF_ASSIGNMENT_LIST* coll);
    void get_all_assignments(const ACF_STORAGE_FILTERS& filters, bool include_ignored, bool include_removed,
                             bool take_global, bool take_instance, bool take_freeform, ACF_ASSIGNMENT_LIST* coll);
    bool has_conflicting_argument(const ACF_MGR_INPUT_PARAMETERS* query, bool is_global, bool is_freeform,
                                  ACF_ARGUMENT_TYPE_ENUM argument, const char* value);

    void remove_assignments(const ACF_MGR_INPUT_PARAMETERS* query, bool is_global, bool is_freeform,
                            const ACF_STORAGE_FILTERS& filters, ACF_ASSIGNMENT_LIST* coll);
    void remove_instance_assignments(const char* target, const char* source, ACF_ASSIGNMENT_LIST* coll);
    void remove_all_assignments_of_ase_category(ASE_CATEGORY_ENUM category, ACF_ASSIGNMENT_LIST* coll);
    void remove_all_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable, ACF_ASSIGNMENT_LIST* coll, bool globals,
                                        bool instances);
    void remove_all_non_default_assignments();
    // Marks one assignment removed (a variable always written to the file
    // takes its default instead), with the include cascade. Readers that
    // mark assignments removed go through here, so that the purge finds them.
    void remove_one_assignment(ACF_ASSIGNMENT* assignment);
    ACF_ASSIGNMENT* find_removed_assignment(const ACF_MGR_INPUT_PARAMETERS* query, const std::string& key,
                                            bool is_global, bool is_freeform, bool purge);
    void purge_removed_assignments();
    void get_removed_assignments(ACF_ASSIGNMENT_LIST* coll);
    bool is_assignment_deleted(const ACF_ASSIGNMENT* assignment) const;
    void forget_deleted_assignments() { m_deleted_assignments.clear(); }
    void clear_changed_status();
    bool has_changed_assignments() const;

    // Clears the changed flags: those of the recorded assignments when the
    // record's pass met every assignment of the index (nothing else had its
    // flag set), else every assignment's.
    void clear_changed_status(const ACF_ASGN_CHANGE_RECORD& record);

    void add_comment_assignment(const char* comment, const char* file_name);
    void remove_comment_lines();
    void move_assignment_to_end(ACF_ASSIGNMENT* assignment);
    // Counts a live assignment's entity again (a revival by the storage).
    void add_entity_reference(ACF_ASSIGNMENT* assignment);
    // Files a list variable's assignment again by its value and state (the
    // assignment reports each change of them).
    void refile_listed(ACF_ASSIGNMENT* assignment);

    // `any_changed` (may be null) tells whether any assignment of the file,
    // kept or not, has its changed flag set.
    void get_file_entries(ACF_COMMENT_ASSIGNMENT_LIST* entries, const char* file_name, bool take_unnamed,
                          bool keep_unchanged, bool* any_changed = nullptr);
    // The same selection into an array (without a list node per entry).
    void select_file_entries(std::vector<ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT*>* entries, const char* file_name,
                             bool take_unnamed, bool keep_unchanged, bool* any_changed);
    // The same selection handed entry by entry to `take` in file order, in
    // one pass (defined in acf_asgn_storage_walk.h, for the library's own
    // writers). `record` (may be null) gets every changed assignment of the
    // whole file order, of whatever file.
    struct FILE_SELECTION {
        bool changed = false;      // a written assignment of the file has its changed flag set
        bool own_changed = false;  // any assignment of the file, kept or not, has it set
    };
    template <class TAKE>
    FILE_SELECTION walk_file_entries(const char* file_name, bool take_unnamed, TAKE&& take,
                                     ACF_ASGN_CHANGE_RECORD* record);
    bool get_section_assignments(ACF_ASSIGNMENT_LIST* coll, ACF_FILE_CATEGORY_ENUM file_category,
                                 ACF_CATEGORY_SECTION_TYPE_ENUM section_type, const char* identifier,
                                 const char* entity);
    bool assignments_exist_for_section(ACF_CATEGORY_SECTION_TYPE_ENUM section_type, const char* identifier,
                                       ACF_FILE_CATEGORY_ENUM file_category);
    void get_list_of_section_identifiers(ACF_CATEGORY_SECTION_TYPE_ENUM section_type,
                                         ACF_FILE_CATEGORY_ENUM file_category, ACF_STRING_LIST* identifiers,
                                         ACF_SEEN_IDENTIFIER_MAP* seen, const char* entity);
    void get_list_of_current_entities(ACF_STRING_LIST* entities) const;

    // The key under which the (normalised) query is filed.
    static std::string make_key(const ACF_MGR_INPUT_PARAMETERS& query);

    // Read-only views for the writers and for checks.
    const ACF_COMMENT_ASSIGNMENT_LIST& file_order() const { return m_file_order; }
    size_t size() const { return m_assignments.size(); }
    bool holds(const ACF_ASSIGNMENT* assignment) const { return m_nodes.count(assignment) != 0; }
    // Checks that every assignment has one file-order entry and one key
    // node, and that the entity counts equal a recount of the live
    // assignments; false with the first broken rule in `why`.
    bool verify_invariants(std::string* why) const;

private:
    using KEY_MAP = std::multimap<std::string, ACF_ASSIGNMENT*>;
    struct NODE {
        KEY_MAP::iterator key_node;
        ACF_COMMENT_ASSIGNMENT_LIST::iterator file_entry;
        std::string counted_entity;  // the entity it holds a reference to
        bool counts = false;
        // Filed among the list entries that a lookup by value must always
        // look at: disabled, or its value not part of its identity.
        bool unsure = false;
        std::uint32_t dense_index = 0;  // its place in m_dense
        // Order of insertion: within one key the multimap keeps this order.
        std::uint64_t seq = 0;
        // A list variable's assignment: the value bucket it is filed under
        // (null for any other).
        std::pair<const std::string, std::vector<ACF_ASSIGNMENT*>>* listed_bucket = nullptr;
    };
    using CANDIDATES = std::vector<ACF_ASSIGNMENT*>;

    void normalize_query(const ACF_MGR_INPUT_PARAMETERS* query, bool is_global, bool is_freeform);
    bool assignment_matches(const ACF_ASSIGNMENT* assignment, const ACF_MGR_INPUT_PARAMETERS& query,
                            const ACF_STORAGE_FILTERS& filters, bool actual_value, bool want_removed, bool is_global,
                            bool is_freeform) const;
    bool arguments_equal(const ACF_ASSIGNMENT* assignment, const ACF_MGR_INPUT_PARAMETERS& query) const;
    void take_arguments(ACF_ASSIGNMENT* assignment, const ACF_MGR_INPUT_PARAMETERS& query) const;
    void release_entity(ACF_ASSIGNMENT* assignment);
    void cascade_includes(ACF_ASSIGNMENT* assignment);
    // Takes the assignment out of every index and frees it.
    void destroy(ACF_ASSIGNMENT* assignment, bool record_deleted);
    ACF_MANAGER_STORAGE* storage() const;
    // The key of the (normalised) query in a buffer of the object.
    const std::string& key_of(const ACF_MGR_INPUT_PARAMETERS& query);

    // The value index of list variables (each value an assignment of its
    // own, all under one key): every assignment of such a variable is filed
    // in a bucket of its variable and its value as the value comparison of
    // its variable sees it; the disabled ones and those whose value is not
    // part of their identity are also kept apart per variable. A walk that
    // compares the values of a key range visits only the bucket and those.
    static bool is_list_variable(ACF_VARIABLE_TYPE_ENUM variable);
    static std::string bucket_of(ACF_VARIABLE_TYPE_ENUM variable, const char* value);
    static void bucket_into(ACF_VARIABLE_TYPE_ENUM variable, const char* value, std::string* bucket);
    void file_listed(ACF_ASSIGNMENT* assignment, NODE& node);
    void unfile_listed(ACF_ASSIGNMENT* assignment, NODE& node);
    // The candidates, in the multimap's order, that a walk of the key range
    // `key` (all keys when null) for the query's value may match: the
    // bucket of the value, with `with_unsure` the assignments kept apart
    // too. False when the value index does not serve the query (no list
    // variable, no value): the caller walks as before.
    bool listed_candidates(const std::string* key, const ACF_MGR_INPUT_PARAMETERS& query, bool with_unsure,
                           CANDIDATES* out);
    // Calls `visit` for each assignment of the key range of `key` that a
    // walk comparing the query's value may match, in key order, until it
    // answers true (the whole range for queries the value index does not serve).
    template <class VISIT>
    void walk_key_range(const std::string& key, const ACF_MGR_INPUT_PARAMETERS& query, VISIT&& visit);
    // find_removed_assignment without purge; with `defaults_only` only a
    // removed default is taken.
    ACF_ASSIGNMENT* first_removed_match(const ACF_MGR_INPUT_PARAMETERS& query, const std::string& key,
                                        bool is_global, bool is_freeform, bool defaults_only);

    std::map<const ACF_ASSIGNMENT*, bool> m_deleted_assignments;
    KEY_MAP m_assignments;
    ACF_COMMENT_ASSIGNMENT_LIST m_file_order;
    std::map<std::string, int> m_entity_counts;
    ACF_MANAGER_STORAGE* m_acf_manager_storage;
    ACF_ASSIGNMENT_FACTORY* m_assignment_factory;
    ACF_MGR_INPUT_PARAMETERS m_query;
    std::unordered_map<const ACF_ASSIGNMENT*, NODE> m_nodes;
    // Every assignment once, in no particular order: the walks that read a
    // flag of each go through this array.
    std::vector<ACF_ASSIGNMENT*> m_dense;
    // Assignments this object marked removed since the last purge (a revived
    // one stays until the purge looks at it): the purge visits only these.
    std::unordered_set<const ACF_ASSIGNMENT*> m_removal_candidates;
    std::string m_key;
    std::string m_name;
    std::uint64_t m_next_seq = 0;
    std::unordered_map<std::string, CANDIDATES> m_value_buckets;
    std::unordered_map<int, std::unordered_set<ACF_ASSIGNMENT*>> m_unsure_listed;
    std::string m_bucket_scratch;
    std::string m_last_lookup;
    const std::pair<const std::string, CANDIDATES>* m_last_lookup_found = nullptr;
    bool m_last_lookup_valid = false;
};
