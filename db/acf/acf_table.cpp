// The catalogue's lookups: direct columns indexed by variable, scans of the
// small row tables, and the generated indexes behind the lookups that readers
// call once per line (obsolete names, debug values, GUI locations).
#include "acf_table.h"

#include <atomic>
#include <cstring>

#include "acf_manager_seam.h"
#include "acf_maps_internal.h"
#include "acf_table_lifetime.h"
#include "acf_table_mutex.h"
#include "basicutil.h"
#include "diagpost.h"
#include "lockkit.h"

namespace {

// The shared answer for unknown variables and arguments in lookups that promise a text, so callers
// get a valid pointer and not null.
const char k_empty[] = "";

// Variables outside 1..1603 answer like NONE and values outside 1..464 like
// none, so that a stray number reads no memory beyond a column.
inline bool is_variable(int variable) { return variable > 0 && variable <= ACF_VARIABLE_COUNT; }
inline bool is_value(int value) { return value > 0 && value <= ACF_ENUM_VALUE_COUNT; }

// Columns hold text references, which acf_table_string turns into text. The range check comes
// before the column is indexed.
inline const char* column_text(const uint32_t* column, ACF_VARIABLE_TYPE_ENUM variable) {
    return is_variable(variable) ? acf_table_string(column[variable]) : k_empty;
}

inline bool is_nonempty(const char* text) { return text && *text; }

// Whether character [index] of a bit string of `bits` characters is '1'.
inline bool bit_is_set(const char* bits, int index, int length) {
    // The bounds are tested first, so an index outside the text's declared length answers false
    // without a read. In "0100" index 1 is set, while index 4 or -1 is not.
    return index >= 0 && index < length && bits[index] == '1';
}

// A linear scan, so argument values need not match row positions. The row returned belongs to the
// table; null means the argument has no row, and callers turn that into their own default.
const ACF_ARGUMENT_SEMANTIC_INFO* find_argument(ACF_ARGUMENT_TYPE_ENUM argument) {
    for (int i = 0; i < ACF_ARGUMENT_TABLE_SIZE; ++i)
        if (acf_argument_table[i].argument == argument) return &acf_argument_table[i];
    return nullptr;
}

// The catalogue's case-insensitive hash of a name (the obsolete-keyword index
// is generated with the same rule).
inline uint32_t case_hash(const char* text) {
    // Only A to Z are folded, so "AB" and "ab" both give 97 * 17 + 98 = 1747. Changing this rule
    // without regenerating the slot table would make lookups start at the wrong slot and miss
    // names.
    uint32_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned char c = *p;
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        h = h * 17u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    return h;
}

// ---- skipped-family flags, built once under their own mutex --------------------

std::atomic<const unsigned char*> g_skipped_family_flags{nullptr};

// Double-checked creation: once the array is published, readers take the first load and never
// touch the mutex.
const unsigned char* skipped_family_flags() {
    const unsigned char* flags = g_skipped_family_flags.load(std::memory_order_acquire);
    if (flags) return flags;
    static ACF_TABLE_MUTEX s_mutex;
    s_mutex.lock();
    // Another thread may have published the array while this one waited for the mutex, so the
    // pointer is read again before building.
    flags = g_skipped_family_flags.load(std::memory_order_acquire);
    if (!flags) {
        // The trailing parentheses zero the array, so families absent from the list read as not
        // skipped.
        unsigned char* built = new unsigned char[DEV_FAMILY_GENERIC]();
        for (const DEV_FAMILY_ENUM* f = acf_defaults_file_skipped_families; *f != DEV_FAMILY_INVALID; ++f)
            if (*f > 0 && *f < DEV_FAMILY_GENERIC) built[*f] = 1;
        // The release store comes after the array is filled and pairs with the acquire load, so a
        // reader that sees the pointer also sees the finished flags.
        g_skipped_family_flags.store(built, std::memory_order_release);
        flags = built;
    }
    s_mutex.unlock();
    return flags;
}

// The list 1 to ACF_VARIABLE_COUNT is built on the first call and then shared. The begin and end
// functions both take their iterators from it, which is what makes those iterators comparable.
const ACF_VARIABLE_TYPE_LIST& all_variables() {
    static const ACF_VARIABLE_TYPE_LIST s_list = [] {
        ACF_VARIABLE_TYPE_LIST list;
        list.reserve(ACF_VARIABLE_COUNT);
        for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v) list.push_back(static_cast<ACF_VARIABLE_TYPE_ENUM>(v));
        return list;
    }();
    return s_list;
}

}  // namespace

// Gives code outside this file's unnamed namespace the same row search, with null for an unknown
// argument.
const ACF_ARGUMENT_SEMANTIC_INFO* acf_find_argument_row(ACF_ARGUMENT_TYPE_ENUM argument) {
    return find_argument(argument);
}

// The exchange leaves null behind, so a second call deletes nothing and a later query would build
// the flags again. No thread may still be reading the array when this runs.
ACF_LOAD_TIME_CODE void acf_table_release_skipped_family_flags() { delete[] g_skipped_family_flags.exchange(nullptr); }

// ---- variable columns ------------------------------------------------------------

const char* acf_variable_type_to_string(ACF_VARIABLE_TYPE_ENUM variable) {
    return column_text(acf_variable_names, variable);
}

// Falls back to the variable's plain name when the user name column is empty, so a known variable
// without a user name still has something to show.
const char* acf_get_variable_user_name(ACF_VARIABLE_TYPE_ENUM variable) {
    if (!is_variable(variable)) return k_empty;
    const char* user = acf_table_string(acf_variable_user_names[variable]);
    return is_nonempty(user) ? user : acf_table_string(acf_variable_names[variable]);
}

// Tries the UI name, then the user name, then the plain name; the last two steps are left to
// acf_get_variable_user_name.
const char* acf_get_variable_ui_name_string(ACF_VARIABLE_TYPE_ENUM variable) {
    if (!is_variable(variable)) return k_empty;
    const char* ui = acf_table_string(acf_variable_ui_names[variable]);
    return is_nonempty(ui) ? ui : acf_get_variable_user_name(variable);
}

const char* acf_get_variable_desc(ACF_VARIABLE_TYPE_ENUM variable) {
    return column_text(acf_variable_descriptions, variable);
}

const char* acf_get_variable_cmp_smart_action_string(ACF_VARIABLE_TYPE_ENUM variable) {
    return column_text(acf_variable_cmp_smart_actions, variable);
}

ACF_VALUE_TYPE_ENUM acf_get_value_type(ACF_VARIABLE_TYPE_ENUM variable) {
    return is_variable(variable) ? acf_variable_value_types[variable] : ACF_VALUE_TYPE_NONE;
}

// Zero stands for an unknown variable here.
ACF_RESOLUTION_ENUM acf_get_resolution(ACF_VARIABLE_TYPE_ENUM variable) {
    return is_variable(variable) ? acf_variable_resolutions[variable] : static_cast<ACF_RESOLUTION_ENUM>(0);
}

// An unknown variable, or one with an empty family text, counts as available in every family. Only
// a non-empty text restricts it, and then a family beyond ACF_FAMILY_BITS answers false.
bool acf_variable_includes_family(ACF_VARIABLE_TYPE_ENUM variable, DEV_FAMILY_ENUM family) {
    if (!is_variable(variable)) return true;
    const char* families = acf_table_string(acf_variable_families[variable]);
    if (!is_nonempty(families)) return true;
    return bit_is_set(families, family, ACF_FAMILY_BITS);
}

// A variable out of range has no trait text to read, so it is given two fixed traits, case
// sensitive and freeform, and denied all others.
bool acf_test_variable_trait_of(ACF_VARIABLE_TYPE_ENUM variable, ACF_VARIABLE_TRAIT_TYPE_ENUM trait) {
    if (!is_variable(variable))
        return trait == ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE || trait == ACF_VARIABLE_TRAIT_TYPE_IS_FREEFORM;
    return bit_is_set(acf_table_string(acf_variable_traits[variable]), trait, ACF_TRAIT_BITS);
}

// The empty case is the reverse of the family test: a variable without category text belongs to no
// category.
bool acf_variable_includes_ase_category(ACF_VARIABLE_TYPE_ENUM variable, ASE_CATEGORY_ENUM category) {
    if (!is_variable(variable)) return false;
    const char* categories = acf_table_string(acf_variable_ase_categories[variable]);
    return is_nonempty(categories) && bit_is_set(categories, category, ACF_ASE_CATEGORY_BITS);
}

// Tells an empty category text apart from one that merely lacks a given category, which the test
// above answers with false in both cases.
bool acf_variable_has_ase_categories(ACF_VARIABLE_TYPE_ENUM variable) {
    return is_variable(variable) && is_nonempty(acf_table_string(acf_variable_ase_categories[variable]));
}

// A command listed for the variable wins over both flags. Otherwise the parameter flag is tested
// before the global one, so with both set the answer is "set_parameter".
const char* acf_get_variable_tcl_set_function(ACF_VARIABLE_TYPE_ENUM variable, bool is_global, bool is_parameter) {
    if (is_variable(variable)) {
        const char* own = acf_table_string(acf_variable_tcl_set_functions[variable]);
        if (is_nonempty(own)) return own;
    }
    if (is_parameter) return "set_parameter";
    if (is_global) return "set_global_assignment";
    return "set_instance_assignment";
}

// The default comes from the catalogue manager and not from a column, so the manager must exist
// before this is called.
const char* acf_get_variable_default_value(ACF_VARIABLE_TYPE_ENUM variable, const char* section_identifier, bool flag,
                                           DEV_FAMILY_ENUM family) {
    ACF_CATALOGUE_MANAGER* acf_mgr = acf_catalogue_get_manager();
    VX_ASSERT_TEXT(acf_mgr != nullptr, "acf_mgr != NULL");
    return acf_mgr->get_assignment_default_value(variable, section_identifier, flag, family);
}

// Location 0 is the answer for a variable out of range.
GAVL_ENUM acf_get_gui_location_for_variable(ACF_VARIABLE_TYPE_ENUM variable) {
    return static_cast<GAVL_ENUM>(is_variable(variable) ? acf_gui_location_by_variable[variable] : 0);
}

// Searches a generated open-addressed index without regard to case. An empty or null name is never
// obsolete.
bool acf_is_obsolete_assignment_name(const char* name) {
    if (!is_nonempty(name)) return false;
    // Masking in place of a remainder relies on the slot count being a power of two.
    const uint32_t mask = ACF_OBSOLETE_NAME_SLOTS - 1;
    for (uint32_t slot = case_hash(name) & mask;; slot = (slot + 1) & mask) {
        const int16_t index = acf_obsolete_name_slots[slot];
        // A negative entry marks a free slot and ends the probe. The generated table must keep at
        // least one, or a name that is absent would be searched for endlessly.
        if (index < 0) return false;
        // Different names can land on the same slot, so the text itself decides; a mismatch moves
        // on to the next slot.
        if (gen_stricmp(acf_table_string(acf_obsolete_variable_names[index]), name) == 0) return true;
    }
}

// ---- traits, sections and values -------------------------------------------------

const char* acf_variable_trait_to_string(ACF_VARIABLE_TRAIT_TYPE_ENUM trait) {
    return trait >= 0 && trait < ACF_VARIABLE_TRAIT_COUNT ? acf_table_string(acf_variable_trait_names[trait]) : nullptr;
}

// Empty and unknown texts both give the generic trait, so the result alone does not show that a
// name was recognized.
ACF_VARIABLE_TRAIT_TYPE_ENUM acf_string_to_variable_trait(const char* text) {
    if (!is_nonempty(text)) return ACF_VARIABLE_TRAIT_TYPE_GENERIC_TRAIT;
    for (int t = 0; t < ACF_VARIABLE_TRAIT_COUNT; ++t)
        if (gen_stricmp(acf_table_string(acf_variable_trait_names[t]), text) == 0)
            return static_cast<ACF_VARIABLE_TRAIT_TYPE_ENUM>(t);
    return ACF_VARIABLE_TRAIT_TYPE_GENERIC_TRAIT;
}

// Sections run from 1 to ACF_SECTION_COUNT inclusive; section 0 has no name and gives null, not an
// empty text.
const char* acf_get_section_name(ACF_SECTION_TYPE_ENUM section) {
    return section > 0 && section <= ACF_SECTION_COUNT ? acf_table_string(acf_section_names[section]) : nullptr;
}

const char* acf_get_section_user_name(ACF_SECTION_TYPE_ENUM section) {
    return section > 0 && section <= ACF_SECTION_COUNT ? acf_table_string(acf_section_user_names[section]) : nullptr;
}

// Category sections start at 0, so the count itself is already out of range.
const char* acf_get_category_section_name(ACF_CATEGORY_SECTION_TYPE_ENUM type) {
    return type >= 0 && type < ACF_CATEGORY_SECTION_COUNT ? acf_table_string(acf_category_section_names[type])
                                                           : nullptr;
}

const char* acf_get_file_category_title(ACF_FILE_CATEGORY_ENUM category, int kind) {
    if (kind != 0 && kind != 1) return nullptr;
    // ACF_FILE_CATEGORY_ANY is the exclusive upper bound and therefore has no title of its own.
    return category >= 0 && category < ACF_FILE_CATEGORY_ANY ? acf_table_string(acf_file_category_titles[category])
                                                             : nullptr;
}

// Unknown values give null here, where the variable columns give an empty text, so callers must
// test before using the result.
const char* acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM value) {
    return is_value(value) ? acf_table_string(acf_enum_value_names[value]) : nullptr;
}

const char* acf_enum_type_to_user_string(ACF_ENUM_VALUE_ENUM value) {
    return is_value(value) ? acf_table_string(acf_enum_value_user_strings[value]) : nullptr;
}

// A caption listed for this exact pair of variable and value overrides the value's general user
// string. The table ends at a row for no variable, so passing ACF_VARIABLE_TYPE_NONE goes straight
// to the general string.
const char* acf_variable_enum_to_ui_string(ACF_VARIABLE_TYPE_ENUM variable, ACF_ENUM_VALUE_ENUM value) {
    for (const ACF_VALUE_UI_STRING_INFO* row = acf_value_ui_string_table; row->variable != ACF_VARIABLE_TYPE_NONE;
         ++row)
        if (row->variable == variable && row->value == value) return acf_table_string(row->caption);
    return value > 0 ? acf_enum_type_to_user_string(value) : nullptr;
}

// Each variable owns a run in one shared list, given by a first index and a count: first 5 and
// count 2 would cover entries 5 and 6. The range check must come first, because both columns are
// indexed by the variable.
bool acf_is_value_debug(ACF_VARIABLE_TYPE_ENUM variable, ACF_ENUM_VALUE_ENUM value) {
    if (!is_variable(variable) || value == ACF_ENUM_VALUE_NONE) return false;
    const ACF_ENUM_VALUE_ENUM* debug = acf_value_debug_values + acf_value_debug_first[variable];
    const int count = acf_value_debug_count[variable];
    // Most variables have no debug value and the rest one: the first entry
    // is compared whether the variable has one or not, without a branch (the
    // list ends in a NONE entry and every first index lies within it, so the
    // read stays inside the table), and only longer lists loop.
    bool hit = (count > 0) & (debug[0] == value);
    for (int i = 1; i < count; ++i) hit |= debug[i] == value;
    return hit;
}

// The variable's rows form one contiguous block, so only that block is scanned. A count of 0 skips
// the loop and gives false.
bool acf_is_enum_value_listed_for_variable(ACF_VARIABLE_TYPE_ENUM variable, ACF_ENUM_VALUE_ENUM value) {
    if (!is_variable(variable)) return false;
    const ACF_VALUE_SEMANTIC_INFO* row = acf_value_semantic_table + acf_value_block_first[variable];
    for (int i = acf_value_block_count[variable]; i > 0; --i, ++row)
        if (row->value == value) return true;
    return false;
}

// ---- files ---------------------------------------------------------------------------

FIO_FILE_TYPE acf_var_type_to_fio_file_type(ACF_VARIABLE_TYPE_ENUM variable) {
    // The table ends at file type -1, not at an empty variable. The first row for the variable
    // wins, and 0 means it has no row.
    for (const ACF_FIO_FILE_TYPE_INFO* row = acf_fio_file_type_table; row->file_type != -1; ++row)
        if (row->variable == variable) return static_cast<FIO_FILE_TYPE>(row->file_type);
    return static_cast<FIO_FILE_TYPE>(0);
}

// The reverse lookup; several rows may share a file type, so table order decides between them.
ACF_VARIABLE_TYPE_ENUM acf_fio_file_type_to_var_type(FIO_FILE_TYPE file_type, bool any_variable) {
    for (const ACF_FIO_FILE_TYPE_INFO* row = acf_fio_file_type_table; row->file_type != -1; ++row) {
        if (row->file_type != file_type) continue;
        // Takes the first matching row as it stands, even one that names no variable. Without the
        // flag, rows are passed over until one names a project source file variable.
        if (any_variable) return row->variable;
        if (row->variable != ACF_VARIABLE_TYPE_NONE &&
            acf_test_variable_trait_of(row->variable, ACF_VARIABLE_TRAIT_TYPE_PROJECT_SOURCE_FILE))
            return row->variable;
    }
    // An unmatched file type is treated as a plain source file, so this fallback cannot be told
    // from a real match.
    return ACF_VARIABLE_TYPE_SOURCE_FILE;
}

// Stricter than the neighbouring lookups: both no type and a number out of range are raised as
// internal errors before the column is read. Valid types run from 1 to ACF_FILE_TYPE_COUNT
// inclusive.
FIO_EXTENSION_TYPE acf_file_type_to_fio_extension_type(ACF_FILE_TYPE_ENUM file_type) {
    if (file_type == ACF_FILE_TYPE_NONE) VX_INTERNAL_ERROR("Function does not expect parameter ACF_FILE_TYPE_NONE.");
    if (file_type < 0 || file_type > ACF_FILE_TYPE_COUNT) VX_INTERNAL_ERROR("Not a recognized ACF_FILE_TYPE_ENUM.");
    return static_cast<FIO_EXTENSION_TYPE>(acf_file_type_extension_types[file_type]);
}

// ---- arguments -----------------------------------------------------------------------

ACF_ARGUMENT_TYPE_ENUM acf_convert_argument_string_to_enum(const char* text) {
    if (!is_nonempty(text)) return ACF_ARGUMENT_TYPE_NONE;
    // Three passes, name, option, UI name: an earlier column wins.
    static constexpr uint32_t ACF_ARGUMENT_SEMANTIC_INFO::*const k_columns[] = {
        &ACF_ARGUMENT_SEMANTIC_INFO::name, &ACF_ARGUMENT_SEMANTIC_INFO::vsf_name,
        &ACF_ARGUMENT_SEMANTIC_INFO::ui_name};
    // The column loop is the outer one, so a name match in the last row beats an option match in
    // the first. Swapping the loops would change which argument an ambiguous text gives.
    for (auto column : k_columns)
        for (int i = 0; i < ACF_ARGUMENT_TABLE_SIZE; ++i)
            if (gen_stricmp(acf_table_string(acf_argument_table[i].*column), text) == 0)
                return acf_argument_table[i].argument;
    return ACF_ARGUMENT_TYPE_NONE;
}

const char* acf_convert_argument_to_string(ACF_ARGUMENT_TYPE_ENUM argument) {
    const ACF_ARGUMENT_SEMANTIC_INFO* row = find_argument(argument);
    return row ? acf_table_string(row->name) : k_empty;
}

// An argument without a UI name shows its plain name; an unknown argument gives an empty text.
const char* acf_get_argument_ui_name(ACF_ARGUMENT_TYPE_ENUM argument) {
    const ACF_ARGUMENT_SEMANTIC_INFO* row = find_argument(argument);
    if (!row) return k_empty;
    const char* ui = acf_table_string(row->ui_name);
    return is_nonempty(ui) ? ui : acf_table_string(row->name);
}

// Has no fallback to the plain name, so an empty result can also mean a known argument without
// such a name.
const char* acf_get_argument_vsf_name(ACF_ARGUMENT_TYPE_ENUM argument) {
    const ACF_ARGUMENT_SEMANTIC_INFO* row = find_argument(argument);
    return row ? acf_table_string(row->vsf_name) : k_empty;
}

const char* acf_get_argument_description(ACF_ARGUMENT_TYPE_ENUM argument) {
    const ACF_ARGUMENT_SEMANTIC_INFO* row = find_argument(argument);
    return row ? acf_table_string(row->description) : k_empty;
}

ACF_VALUE_TYPE_ENUM acf_get_argument_type(ACF_ARGUMENT_TYPE_ENUM argument) {
    const ACF_ARGUMENT_SEMANTIC_INFO* row = find_argument(argument);
    return row ? row->value_type : ACF_VALUE_TYPE_NONE;
}

// Boolean arguments count as not requiring a value, and so do arguments without a row.
bool acf_does_argument_require_value(ACF_ARGUMENT_TYPE_ENUM argument) {
    const ACF_ARGUMENT_SEMANTIC_INFO* row = find_argument(argument);
    return row && row->value_type != ACF_VALUE_TYPE_NONE && row->value_type != ACF_VALUE_TYPE_BOOLEAN;
}

bool acf_test_argument_trait_of(ACF_ARGUMENT_TYPE_ENUM argument, ACF_ARGUMENT_TRAIT_TYPE_ENUM trait) {
    // No argument is answered before the table search, and case sensitive is the one trait it has.
    if (argument == ACF_ARGUMENT_TYPE_NONE) return trait == ACF_ARGUMENT_TRAIT_TYPE_CASE_SENSITIVE;
    const ACF_ARGUMENT_SEMANTIC_INFO* row = find_argument(argument);
    return row && bit_is_set(acf_table_string(row->traits), trait, ACF_ARGUMENT_TRAIT_BITS);
}

// True only for an integer argument that has a range row. In every other case both outputs keep
// what the caller had in them, so the result must be tested before they are used.
bool acf_get_argument_integer_range(ACF_ARGUMENT_TYPE_ENUM argument, int& min_value, int& max_value) {
    if (argument == ACF_ARGUMENT_TYPE_NONE) return false;
    const ACF_ARGUMENT_SEMANTIC_INFO* row = find_argument(argument);
    if (!row || row->value_type != ACF_VALUE_TYPE_INTEGER) return false;
    for (const ACF_ARGUMENT_INT_RANGE_INFO* range = acf_argument_int_range_table;
         range->argument != ACF_ARGUMENT_TYPE_NONE; ++range) {
        if (range->argument == argument) {
            min_value = range->min_value;
            max_value = range->max_value;
            return true;
        }
    }
    return false;
}

ACF_ARGUMENT_ENUM_VALUE_ENUM acf_get_argument_value_enum_from_string(const char* text) {
    if (!is_nonempty(text)) return ACF_ARGUMENT_ENUM_VALUE_NONE;
    // The position in the list is the enumeration value, and ACF_NULL_TEXT ends the list.
    for (int i = 0; acf_argument_value_strings[i] != ACF_NULL_TEXT; ++i)
        if (gen_stricmp(acf_table_string(acf_argument_value_strings[i]), text) == 0)
            return static_cast<ACF_ARGUMENT_ENUM_VALUE_ENUM>(i);
    return ACF_ARGUMENT_ENUM_VALUE_NONE;
}

const char* acf_get_argument_value_string_from_enum(ACF_ARGUMENT_ENUM_VALUE_ENUM value) {
    // Only entry 0 exists; any other value reads nothing past the table.
    return value == ACF_ARGUMENT_ENUM_VALUE_NONE ? acf_table_string(acf_argument_value_strings[0]) : k_empty;
}

void acf_get_argument_value_types(ACF_ARGUMENT_TYPE_ENUM /*argument*/, ACF_ARGUMENT_ENUM_VALUE_LIST* coll) {
    VX_ASSERT_TEXT(coll != nullptr, "coll != NULL");
}

// Translates a retired argument value to its replacement. When nothing matches, the caller's own
// pointer comes back, so the result may live only as long as the input text.
const char* acf_convert_old_argument_value(ACF_ARGUMENT_TYPE_ENUM argument, const char* text) {
    if (!is_nonempty(text)) return text;
    // Looked up once before the loop, since the argument stays the same for all rows; it picks the
    // comparison used for the old value.
    const bool case_sensitive = acf_test_argument_trait_of(argument, ACF_ARGUMENT_TRAIT_TYPE_CASE_SENSITIVE);
    for (const ACF_ARGUMENT_VALUE_RENAME_INFO* row = acf_argument_value_rename_table;
         row->argument != ACF_ARGUMENT_TYPE_NONE; ++row) {
        if (row->argument != argument) continue;
        const char* old_value = acf_table_string(row->old_value);
        // The first match ends the search and its new value is not looked up again: with rows a to
        // b and b to c, "a" gives "b".
        if ((case_sensitive ? gen_strcmp(old_value, text) : gen_stricmp(old_value, text)) == 0)
            return acf_table_string(row->new_value);
    }
    return text;
}

// ---- lists and sets --------------------------------------------------------------------

ACF_VARIABLE_TYPE_LIST::const_iterator acf_begin_const_iter_for_acf_variable_type_enum() {
    return all_variables().begin();
}

ACF_VARIABLE_TYPE_LIST::const_iterator acf_end_const_iter_for_acf_variable_type_enum() {
    return all_variables().end();
}

// Appends in ascending order and leaves earlier entries in place, so a reused list must be emptied
// by the caller. The generic trait acts as a wildcard that selects every variable.
void acf_get_list_of_variables_for_trait(ACF_VARIABLE_TRAIT_TYPE_ENUM trait, ACF_VARIABLE_TYPE_LIST* variable_list) {
    VX_ASSERT_TEXT(variable_list != nullptr, "variable_list != NULL");
    for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v) {
        const auto variable = static_cast<ACF_VARIABLE_TYPE_ENUM>(v);
        if (trait == ACF_VARIABLE_TRAIT_TYPE_GENERIC_TRAIT || acf_test_variable_trait_of(variable, trait))
            variable_list->push_back(variable);
    }
}

void acf_get_variables_with_family_dependent_defaults(ACF_VARIABLE_TYPE_LIST* list) {
    VX_ASSERT_TEXT(list != nullptr, "list != NULL");
    // The list of variables ends at ACF_VARIABLE_TYPE_NONE, which is not appended itself.
    for (const ACF_VARIABLE_TYPE_ENUM* v = acf_family_dependent_default_variables; *v != ACF_VARIABLE_TYPE_NONE; ++v)
        list->push_back(*v);
}

// Appends pointers to the table's own rows, not copies, so the caller must not free them.
void acf_get_migrate_value_from_list(ACF_MIGRATE_VALUE_FROM_LIST* migrate_value_from_list) {
    VX_ASSERT_TEXT(migrate_value_from_list != nullptr, "migrate_value_from_list != NULL");
    for (const ACF_VARIABLE_MIGRATE_VALUE_FROM* row = acf_migrate_value_from_table;
         row->variable != ACF_VARIABLE_TYPE_NONE; ++row)
        migrate_value_from_list->push_back(row);
}

// The bounds match the size of the flag array, so a family outside them answers false. Family 0
// does too, because the builder leaves its flag at zero.
bool acf_is_family_skipped_in_defaults_file(DEV_FAMILY_ENUM family) {
    const unsigned char* flags = skipped_family_flags();
    return family >= 0 && family < DEV_FAMILY_GENERIC && flags[family] != 0;
}

// ---- text helpers ------------------------------------------------------------------------

std::string acf_quote_value_if_needed(std::string value, bool escape_quotes) {
    // A value with none of these characters comes back unquoted, and so does an empty one. For
    // example, top_level stays as it is, while a-b gains quotes because of the hyphen.
    if (value.find_first_of("\t \"#(),-:;<=>{}") == std::string::npos) return value;
    std::string quoted;
    // Room for the two outer quotes; escaped inner quotes may still make the string grow further.
    quoted.reserve(value.size() + 2);
    quoted.push_back('"');
    for (char c : value) {
        if (c == '"' && escape_quotes) quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

void acf_remove_escape_backslashes(char* temp) {
    VX_ASSERT_TEXT(temp != nullptr, "temp != NULL");
    char* out = temp;
    for (const char* in = temp; *in; ++in) {
        // A backslash before another character is dropped and that character
        // kept as it is, so the second backslash of a pair is never an escape.
        if (*in == '\\' && in[1] != '\0') ++in;
        *out++ = *in;
    }
    *out = '\0';
}
