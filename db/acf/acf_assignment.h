// ACF_ASSIGNMENT: one setting of a design (a variable with a value, globally
// or in a context of source, target, entity and section identifier, with
// arguments, a comment and flags), owned by the storage of its revision and
// made only through ACF_ASSIGNMENT_FACTORY. Changing the value or the
// context is reserved to the storage, the managers, the factory and the file
// readers, which are friends.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "acf_context.h"
#include "acf_mgr_input_parameters.h"
#include "acf_table.h"
#include "vx_export.h"

class ACF_ASSIGNMENT_IMPL;
class ACF_MANAGER_STORAGE;

class VX_EXPORT ACF_ASSIGNMENT {
public:
    // Result of is_legal.
    enum ERROR_STATUS : int {
        LEGAL = 0,
        ILLEGAL_SECTION = 1,
        ILLEGAL_VARIABLE = 2,
        ILLEGAL_TARGET = 3,
        ILLEGAL_VALUE = 4,
        DUPLICATE = 5,
        OTHER_ERROR = 6
    };

    // ---- queries ----
    ACF_VARIABLE_TYPE_ENUM get_type() const;
    bool is_removed() const;
    bool is_ignored() const;
    bool is_default_value() const;
    bool has_changed() const;
    bool is_global() const;
    bool is_freeform() const;
    // Transient, or carrying a VNP or SIP argument (read from an included file).
    bool is_transient() const;
    // The text, or "" when absent.
    const char* get_source() const;
    const char* get_target() const;
    const char* get_comments() const;
    // The text, or null when absent.
    const char* get_section_identifier() const;
    const char* get_entity_name() const;
    const char* get_variable_string() const;
    const char* get_variable_ui_name() const;
    const char* get_description() const;
    bool is_valid_for_family(DEV_FAMILY_ENUM family) const;
    bool is_valid_for_ase_category(ASE_CATEGORY_ENUM category) const;
    bool test_trait_of(ACF_VARIABLE_TRAIT_TYPE_ENUM trait) const;
    ACF_FILE_CATEGORY_ENUM get_file_category() const;
    const char* get_variable_tcl_set_function() const;
    bool is_argument_valid(ACF_ARGUMENT_TYPE_ENUM argument) const;
    bool test_section_type_of(ACF_CATEGORY_SECTION_TYPE_ENUM section_type) const;
    bool test_target_type_of(ACF_FILE_CATEGORY_TARGET_TYPE_ENUM target_type) const;
    bool test_category_trait_of(ACF_CATEGORY_TRAIT_TYPE_ENUM trait) const;
    DEV_FAMILY_ENUM get_family_enum() const;

    // The value; an ignored assignment answers its default unless `actual`.
    // A file value of a variable that resolves file names answers the file's
    // full path when it is found (kept per assignment).
    const char* get_value(bool actual) const;
    const char* get_unmodified_value(bool actual) const;
    // "" for an instance assignment; else the storage's default of the context.
    const char* get_default_value() const;
    // The file it was read from, or the revision's settings file.
    const char* get_acf_file_name() const;

    bool does_any_arguments_exist() const;
    bool does_argument_exist(ACF_ARGUMENT_TYPE_ENUM argument) const;
    // Null when the argument is not carried.
    const char* get_argument_value(ACF_ARGUMENT_TYPE_ENUM argument) const;
    // Appends the carried arguments in ascending order.
    void get_arguments(std::vector<ACF_ARGUMENT_TYPE_ENUM>* arguments) const;

    void fill_in_input_parameter(ACF_MGR_INPUT_PARAMETERS* input_params) const;
    ERROR_STATUS is_legal() const;

    // The settings-file line of the assignment; an entity equal to
    // `implicit_entity` (null: the storage's top-level entity) is left out.
    void get_variable_tcl_set_command(std::string* returned_tcl_command, const char* implicit_entity) const;
    // The line as read from its file, when the reader kept it.
    bool get_variable_original_tcl_command_from_file(std::string* returned_tcl_command) const;

    // ---- changes ----
    void set_transient(bool transient);
    bool set_ignore_status(bool ignored);
    bool add_argument(ACF_ARGUMENT_TYPE_ENUM argument, const char* text);
    bool remove_argument(ACF_ARGUMENT_TYPE_ENUM argument, const char* text);
    void clear_arguments();
    // Has the storage mark the assignment removed (only with a project open).
    void remove();
    bool remove_assignment();

private:
    friend class ACF_ASSIGNMENT_FACTORY;
    friend class ACF_MANAGER_STORAGE;
    friend class ACF_MANAGER_STORAGE_REAL;
    friend class ACF_MANAGER_STORAGE_NULL;
    friend class ACF_ASGN_STORAGE;
    friend class ACF_REVISION_MANAGER;
    friend class ACF_MANAGER;
    friend class ACF_MANAGER_READER;
    friend class ACF_CSV_READER;
    friend class ACF_FILE;
    friend class ACF_SECTION;
    friend class ACF_PARSER;
    friend class ACF_CONVERT_PROJECT;
    // Tests and fuzz targets reach the private operations through this.
    friend struct ACF_ASSIGNMENT_TEST_ACCESS;

    // Each constructor comes in two forms: a facade on a friend's stack puts
    // its body on the heap; one the factory makes in a block of new_block()
    // is given the room behind it (`room`, from room_in()) for its body.
    ACF_ASSIGNMENT(ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable, const char* keyword,
                   const char* source, const char* target, const char* value, const char* comment, bool ignored);
    ACF_ASSIGNMENT(ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable, const std::string* keyword,
                   const std::string* source, const std::string* target, const std::string* value,
                   const std::string* comment, bool ignored);
    explicit ACF_ASSIGNMENT(const ACF_ASSIGNMENT* asgn);
    ACF_ASSIGNMENT(ACF_ASSIGNMENT_IMPL* room, ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable,
                   const char* keyword, const char* source, const char* target, const char* value,
                   const char* comment, bool ignored);
    ACF_ASSIGNMENT(ACF_ASSIGNMENT_IMPL* room, ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable,
                   const std::string* keyword, const std::string* source, const std::string* target,
                   const std::string* value, const std::string* comment, bool ignored);
    ACF_ASSIGNMENT(ACF_ASSIGNMENT_IMPL* room, const ACF_ASSIGNMENT* asgn);
    ~ACF_ASSIGNMENT();
    ACF_ASSIGNMENT(const ACF_ASSIGNMENT&) = delete;
    ACF_ASSIGNMENT& operator=(const ACF_ASSIGNMENT&) = delete;

    void init(ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable, const char* keyword, const char* source,
              const char* target, const char* value, const char* comment, bool ignored);

    ACF_MANAGER_STORAGE* get_manager_storage() const;
    const char* get_actual_value() const;
    // Tells the storage that what the index files a listed assignment by
    // (value, disabled state, entity, section identifier) changed.
    void note_filing_change();

    bool set_value(const char* text);
    void set_comment(const char* text);
    bool set_section_identifier(const char* text);
    bool set_entity_name(const char* text);
    void clear_section_identifier();
    void set_old_section_info(const char* section_identifier, const char* file_path, bool take_entity);
    void set_acf_file_name(const char* text);
    void set_variable_original_tcl_command_from_file(const char* text);
    // The kept line without a copy, or null (for the writers).
    const char* get_original_tcl_command_text() const;
    bool set_family_enum();
    void set_changed_status(bool changed);
    void set_remove_status(bool removed);
    bool set_default_status(bool is_default);
    void convert_a_value_string_to_canonical_form(std::string& value) const;
    bool replace_value_string_if_rename_is_required(std::string& value) const;
    bool replace_value_string_with_default_if_debug(std::string& value) const;

    // Sets the entity (`entity`) or the section identifier.
    bool set_entity_name_or_identifier(bool entity, const char* text);
    void add_option_and_value_to_tcl_command(std::string* returned_tcl_command, const char* option_name,
                                             const std::string* value) const;
    void add_argument_to_tcl_command(std::string* returned_tcl_command, ACF_ARGUMENT_TYPE_ENUM argument) const;

    // An assignment the factory makes carries its body in the same block:
    // the factory places the facade at the start of a block of new_block()
    // and gives it the room behind it. Deleting one frees the block.
    static void* operator new(std::size_t size) = delete;
    static void operator delete(void* p);
    static void* new_block();
    static ACF_ASSIGNMENT_IMPL* room_in(void* block);
    void build(ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable, const char* keyword, const char* source,
               const char* target, const char* value, const char* comment, bool ignored);
    void make_body(bool pooled);
    void destroy_body();

    ACF_ASSIGNMENT_IMPL* m_impl;
};

// The assignment-string pool when the ini switch ACF_ASSIGNMENT_USE_STRING_POOL
// is on (read once), else null.
class ACF_STRING_POOL;
VX_EXPORT ACF_STRING_POOL* acf_get_assignment_string_pool();
