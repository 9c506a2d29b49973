// ACF_MGR_INPUT_PARAMETERS: the record with which callers of the assignment
// manager describe an assignment (query, update or result). It owns one body
// object; copies are deep.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "acf_table.h"
#include "vx_export.h"

class ACF_MGR_INPUT_PARAMETERS_IMPL;

class VX_EXPORT ACF_MGR_INPUT_PARAMETERS {
public:
    ACF_MGR_INPUT_PARAMETERS();
    ACF_MGR_INPUT_PARAMETERS(const ACF_MGR_INPUT_PARAMETERS& other);
    ~ACF_MGR_INPUT_PARAMETERS();
    void operator=(const ACF_MGR_INPUT_PARAMETERS* other);
    ACF_MGR_INPUT_PARAMETERS& operator=(const ACF_MGR_INPUT_PARAMETERS& other);

    // Every field back to its state after construction.
    void reset();

    void set_variable_type(ACF_VARIABLE_TYPE_ENUM variable);
    ACF_VARIABLE_TYPE_ENUM get_variable_type() const;

    // A null text makes the field absent; any other is copied.
    void set_variable_string(const char* text);
    void set_value_string(const char* text);
    void set_from(const char* text);
    void set_to(const char* text);
    void set_entity_name(const char* text);
    void set_section_identifier(const char* text);
    void set_comments(const char* text);
    // Null for an absent field, else the record's own copy.
    const char* get_variable_string() const;
    const char* get_value_string() const;
    const char* get_from() const;
    const char* get_to() const;
    const char* get_entity_name() const;
    const char* get_section_identifier() const;
    const char* get_comments() const;

    void set_value_bool(bool value);
    bool get_value_bool() const;
    void set_value_int(int value);
    int get_value_int() const;
    void set_value_double(double value);
    double get_value_double() const;
    void set_value_enum(ACF_ENUM_VALUE_ENUM value);
    ACF_ENUM_VALUE_ENUM get_value_enum() const;

    void set_is_ignored(bool ignored);
    bool get_is_ignored() const;
    void set_skip_non_defaults(bool skip);
    bool get_skip_non_defaults() const;
    void set_file_category(ACF_FILE_CATEGORY_ENUM category);
    ACF_FILE_CATEGORY_ENUM get_file_category() const;

    // Adds an argument after its legality check; true when the argument now
    // stands in the record with that value.
    bool add_argument(ACF_ARGUMENT_TYPE_ENUM argument, const char* value);
    void get_argument_types(std::vector<ACF_ARGUMENT_TYPE_ENUM>* types) const;
    size_t get_argument_count() const;
    void get_argument_values(std::list<std::string>* values) const;

protected:
    // The revision manager answers a read without assignment with it.
    friend class ACF_REVISION_MANAGER;
    // The pointer last passed to set_value_string, as passed.
    const char* get_original_value_string() const;

private:
    void copy_from(const ACF_MGR_INPUT_PARAMETERS* src);

    ACF_MGR_INPUT_PARAMETERS_IMPL* m_impl;
};
