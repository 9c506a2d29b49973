// The body of ACF_MGR_INPUT_PARAMETERS and its operations.
#include "acf_mgr_input_parameters.h"

#include <optional>

#include "acf_argument_legality.h"
#include "basicutil.h"
#include "diagpost.h"

class ACF_MGR_INPUT_PARAMETERS_IMPL {
public:
    using TEXT = std::optional<std::string>;

    TEXT variable_string;
    TEXT value_string;
    TEXT from;
    TEXT to;
    TEXT entity_name;
    TEXT section_identifier;
    TEXT comments;
    ACF_VARIABLE_TYPE_ENUM variable = ACF_VARIABLE_TYPE_NONE;
    const char* original_value_string = nullptr;
    bool value_bool = false;
    int value_int = 0;
    double value_double = 0.0;
    ACF_ENUM_VALUE_ENUM value_enum = ACF_ENUM_VALUE_NONE;
    bool is_ignored = false;
    bool skip_non_defaults = false;
    ACF_FILE_CATEGORY_ENUM file_category = ACF_FILE_CATEGORY_ANY;
    std::vector<ACF_ARGUMENT_TYPE_ENUM> argument_types;
    std::vector<std::string> argument_values;

    static void set(TEXT& field, const char* text) {
        if (text)
            field = text;
        else
            field.reset();
    }
    static const char* get(const TEXT& field) { return field ? field->c_str() : nullptr; }
};

namespace {
using IMPL = ACF_MGR_INPUT_PARAMETERS_IMPL;
inline bool present(const char* text) { return text && *text; }
}  // namespace

ACF_MGR_INPUT_PARAMETERS::ACF_MGR_INPUT_PARAMETERS() : m_impl(new IMPL) {}

ACF_MGR_INPUT_PARAMETERS::ACF_MGR_INPUT_PARAMETERS(const ACF_MGR_INPUT_PARAMETERS& other) : m_impl(new IMPL) {
    // A refused source leaves no body behind when the report returns by
    // throwing (the destructor of a record under construction does not run).
    try {
        copy_from(&other);
    } catch (...) {
        delete m_impl;
        throw;
    }
}

ACF_MGR_INPUT_PARAMETERS::~ACF_MGR_INPUT_PARAMETERS() { delete m_impl; }

void ACF_MGR_INPUT_PARAMETERS::operator=(const ACF_MGR_INPUT_PARAMETERS* other) { copy_from(other); }

ACF_MGR_INPUT_PARAMETERS& ACF_MGR_INPUT_PARAMETERS::operator=(const ACF_MGR_INPUT_PARAMETERS& other) {
    copy_from(&other);
    return *this;
}

void ACF_MGR_INPUT_PARAMETERS::reset() {
    *m_impl = IMPL();
    m_impl->argument_types.shrink_to_fit();
    m_impl->argument_values.shrink_to_fit();
}

void ACF_MGR_INPUT_PARAMETERS::copy_from(const ACF_MGR_INPUT_PARAMETERS* src) {
    VX_ASSERT_TEXT(src != nullptr, "src != NULL");
    VX_ASSERT_TEXT(src->get_variable_type() >= ACF_VARIABLE_TYPE_NONE,
                   "src->get_variable_type() >= ACF_VARIABLE_TYPE_NONE");
    VX_ASSERT_TEXT(src->get_variable_type() < ACF_VARIABLE_TYPE_ACF_ACF_LAST_VARIABLE,
                   "src->get_variable_type() < ACF_VARIABLE_TYPE_ACF_ACF_LAST_VARIABLE");
    if (src == this) return;
    *m_impl = *src->m_impl;
    // The copy's original value is its own copy of the value text, so that it
    // never points into the source record.
    m_impl->original_value_string = IMPL::get(m_impl->value_string);
}

void ACF_MGR_INPUT_PARAMETERS::set_variable_type(ACF_VARIABLE_TYPE_ENUM variable) { m_impl->variable = variable; }
ACF_VARIABLE_TYPE_ENUM ACF_MGR_INPUT_PARAMETERS::get_variable_type() const { return m_impl->variable; }

void ACF_MGR_INPUT_PARAMETERS::set_variable_string(const char* text) { IMPL::set(m_impl->variable_string, text); }
void ACF_MGR_INPUT_PARAMETERS::set_value_string(const char* text) {
    IMPL::set(m_impl->value_string, text);
    m_impl->original_value_string = text;
}
void ACF_MGR_INPUT_PARAMETERS::set_from(const char* text) { IMPL::set(m_impl->from, text); }
void ACF_MGR_INPUT_PARAMETERS::set_to(const char* text) { IMPL::set(m_impl->to, text); }
void ACF_MGR_INPUT_PARAMETERS::set_entity_name(const char* text) { IMPL::set(m_impl->entity_name, text); }
void ACF_MGR_INPUT_PARAMETERS::set_section_identifier(const char* text) {
    IMPL::set(m_impl->section_identifier, text);
}
void ACF_MGR_INPUT_PARAMETERS::set_comments(const char* text) { IMPL::set(m_impl->comments, text); }

const char* ACF_MGR_INPUT_PARAMETERS::get_variable_string() const { return IMPL::get(m_impl->variable_string); }
const char* ACF_MGR_INPUT_PARAMETERS::get_value_string() const { return IMPL::get(m_impl->value_string); }
const char* ACF_MGR_INPUT_PARAMETERS::get_from() const { return IMPL::get(m_impl->from); }
const char* ACF_MGR_INPUT_PARAMETERS::get_to() const { return IMPL::get(m_impl->to); }
const char* ACF_MGR_INPUT_PARAMETERS::get_entity_name() const { return IMPL::get(m_impl->entity_name); }
const char* ACF_MGR_INPUT_PARAMETERS::get_section_identifier() const {
    return IMPL::get(m_impl->section_identifier);
}
const char* ACF_MGR_INPUT_PARAMETERS::get_comments() const { return IMPL::get(m_impl->comments); }
const char* ACF_MGR_INPUT_PARAMETERS::get_original_value_string() const { return m_impl->original_value_string; }

void ACF_MGR_INPUT_PARAMETERS::set_value_bool(bool value) { m_impl->value_bool = value; }
bool ACF_MGR_INPUT_PARAMETERS::get_value_bool() const { return m_impl->value_bool; }
void ACF_MGR_INPUT_PARAMETERS::set_value_int(int value) { m_impl->value_int = value; }
int ACF_MGR_INPUT_PARAMETERS::get_value_int() const { return m_impl->value_int; }
void ACF_MGR_INPUT_PARAMETERS::set_value_double(double value) { m_impl->value_double = value; }
double ACF_MGR_INPUT_PARAMETERS::get_value_double() const { return m_impl->value_double; }
void ACF_MGR_INPUT_PARAMETERS::set_value_enum(ACF_ENUM_VALUE_ENUM value) { m_impl->value_enum = value; }
ACF_ENUM_VALUE_ENUM ACF_MGR_INPUT_PARAMETERS::get_value_enum() const { return m_impl->value_enum; }

void ACF_MGR_INPUT_PARAMETERS::set_is_ignored(bool ignored) { m_impl->is_ignored = ignored; }
bool ACF_MGR_INPUT_PARAMETERS::get_is_ignored() const { return m_impl->is_ignored; }
void ACF_MGR_INPUT_PARAMETERS::set_skip_non_defaults(bool skip) { m_impl->skip_non_defaults = skip; }
bool ACF_MGR_INPUT_PARAMETERS::get_skip_non_defaults() const { return m_impl->skip_non_defaults; }
void ACF_MGR_INPUT_PARAMETERS::set_file_category(ACF_FILE_CATEGORY_ENUM category) {
    m_impl->file_category = category;
}
ACF_FILE_CATEGORY_ENUM ACF_MGR_INPUT_PARAMETERS::get_file_category() const { return m_impl->file_category; }

bool ACF_MGR_INPUT_PARAMETERS::add_argument(ACF_ARGUMENT_TYPE_ENUM argument, const char* value) {
    if (argument == ACF_ARGUMENT_TYPE_NONE) return false;
    value = acf_convert_old_argument_value(argument, value);
    const bool has_value = present(value);
    const bool has_section_id = present(get_section_identifier());
    const bool has_entity = present(get_entity_name());
    bool legal = acf_is_argument_legal(argument, value, m_impl->variable, has_section_id, has_entity);
    if (!legal && has_section_id) legal = acf_is_argument_legal(argument, value, m_impl->variable, false, has_entity);
    if (!legal) return false;
    for (std::size_t i = 0; i < m_impl->argument_types.size(); ++i) {
        if (m_impl->argument_types[i] != argument) continue;
        if (!has_value) return true;
        const bool case_sensitive = acf_test_argument_trait_of(argument, ACF_ARGUMENT_TRAIT_TYPE_CASE_SENSITIVE);
        const char* stored = m_impl->argument_values[i].c_str();
        return (case_sensitive ? gen_strcmp(stored, value) : gen_stricmp(stored, value)) == 0;
    }
    m_impl->argument_types.push_back(argument);
    m_impl->argument_values.push_back(has_value ? value : "");
    return true;
}

void ACF_MGR_INPUT_PARAMETERS::get_argument_types(std::vector<ACF_ARGUMENT_TYPE_ENUM>* types) const {
    if (types) types->insert(types->end(), m_impl->argument_types.begin(), m_impl->argument_types.end());
}

size_t ACF_MGR_INPUT_PARAMETERS::get_argument_count() const { return m_impl->argument_types.size(); }

void ACF_MGR_INPUT_PARAMETERS::get_argument_values(std::list<std::string>* values) const {
    if (values) values->insert(values->end(), m_impl->argument_values.begin(), m_impl->argument_values.end());
}
