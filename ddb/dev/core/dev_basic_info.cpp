// DEV_BASIC_INFO and its body: the typed tables of a device's basic data.
#include "dev_basic_info.h"

#include "diagpost.h"

DEV_BASIC_INFO_BODY::DEV_BASIC_INFO_BODY()
    : m_bool_data(DEV_BASIC_INFO_BOOL_DATA_MAX),
      m_bool_enum_is_valid(DEV_BASIC_INFO_BOOL_DATA_MAX),
      m_int_enum_is_valid(DEV_BASIC_INFO_INT_DATA_MAX),
      m_enum_enum_is_valid(DEV_BASIC_INFO_ENUM_DATA_MAX),
      m_string_enum_is_valid(DEV_BASIC_INFO_STRING_DATA_MAX),
      m_2d_int_enum_is_valid(DEV_BASIC_INFO_2D_INT_DATA_MAX) {
    reset_values();
}

DEV_BASIC_INFO_BODY::~DEV_BASIC_INFO_BODY() = default;

void DEV_BASIC_INFO_BODY::reset_values() {
    m_bool_data.clear_all();
    for (int32_t& v : m_enum_data) v = -1;
    for (int32_t& v : m_int_data) v = 0;
    for (DEV_STRING& v : m_string_data) v.clear();
    for (DEV_INT_2D_VECTOR& v : m_2d_int_data) DEV_INT_2D_VECTOR().swap(v);
    m_bool_enum_is_valid.clear_all();
    m_int_enum_is_valid.clear_all();
    m_enum_enum_is_valid.clear_all();
    m_string_enum_is_valid.clear_all();
    m_2d_int_enum_is_valid.clear_all();
}

bool DEV_BASIC_INFO_BODY::is_valid_bool_enum(DEV_BASIC_INFO_BOOL_DATA_ENUM key) const {
    return dev_typed_is_valid(m_bool_enum_is_valid, key);
}
bool DEV_BASIC_INFO_BODY::is_valid_int_enum(DEV_BASIC_INFO_INT_DATA_ENUM key) const {
    return dev_typed_is_valid(m_int_enum_is_valid, key);
}
bool DEV_BASIC_INFO_BODY::is_valid_enum_enum(DEV_BASIC_INFO_ENUM_DATA_ENUM key) const {
    return dev_typed_is_valid(m_enum_enum_is_valid, key);
}
bool DEV_BASIC_INFO_BODY::is_valid_string_enum(DEV_BASIC_INFO_STRING_DATA_ENUM key) const {
    return dev_typed_is_valid(m_string_enum_is_valid, key);
}
bool DEV_BASIC_INFO_BODY::is_valid_2d_int_enum(DEV_BASIC_INFO_2D_INT_DATA_ENUM key) const {
    return dev_typed_is_valid(m_2d_int_enum_is_valid, key);
}

bool DEV_BASIC_INFO_BODY::get_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key) const {
    DEV_TYPED_REQUIRE_VALUE(m_bool_enum_is_valid, key, "bool");
    return m_bool_data.test(key);
}
int DEV_BASIC_INFO_BODY::get_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key) const {
    DEV_TYPED_REQUIRE_VALUE(m_int_enum_is_valid, key, "int");
    return m_int_data[key];
}
int DEV_BASIC_INFO_BODY::get_enum_data(DEV_BASIC_INFO_ENUM_DATA_ENUM key) const {
    DEV_TYPED_REQUIRE_VALUE(m_enum_enum_is_valid, key, "enum");
    return m_enum_data[key];
}
const DEV_STRING& DEV_BASIC_INFO_BODY::get_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key) const {
    DEV_TYPED_REQUIRE_VALUE(m_string_enum_is_valid, key, "string");
    return m_string_data[key];
}
const DEV_INT_2D_VECTOR& DEV_BASIC_INFO_BODY::get_2d_int_data(DEV_BASIC_INFO_2D_INT_DATA_ENUM key) const {
    DEV_TYPED_REQUIRE_VALUE(m_2d_int_enum_is_valid, key, "2d_int");
    return m_2d_int_data[key];
}

bool DEV_BASIC_INFO_BODY::get_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key, bool* value) const {
    if (!is_valid_bool_enum(key)) return false;
    *value = m_bool_data.test(key);
    return true;
}
bool DEV_BASIC_INFO_BODY::get_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key, int* value) const {
    if (!is_valid_int_enum(key)) return false;
    *value = m_int_data[key];
    return true;
}
bool DEV_BASIC_INFO_BODY::get_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key, std::string* value) const {
    if (!is_valid_string_enum(key)) return false;
    value->assign(m_string_data[key].data(), m_string_data[key].size());
    return true;
}

void DEV_BASIC_INFO_BODY::set_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key, bool value) {
    DEV_TYPED_REQUIRE_KEY(key);
    m_bool_data.set_value(key, value);
    m_bool_enum_is_valid.set(key);
}
void DEV_BASIC_INFO_BODY::set_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key, int value) {
    DEV_TYPED_REQUIRE_KEY(key);
    m_int_data[key] = value;
    m_int_enum_is_valid.set(key);
}
void DEV_BASIC_INFO_BODY::set_enum_data(DEV_BASIC_INFO_ENUM_DATA_ENUM key, int value) {
    DEV_TYPED_REQUIRE_KEY(key);
    m_enum_data[key] = value;
    m_enum_enum_is_valid.set(key);
}
void DEV_BASIC_INFO_BODY::set_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key, const DEV_STRING& value) {
    DEV_TYPED_REQUIRE_KEY(key);
    m_string_data[key] = value;
    m_string_enum_is_valid.set(key);
}
void DEV_BASIC_INFO_BODY::set_2d_int_data(DEV_BASIC_INFO_2D_INT_DATA_ENUM key, const DEV_INT_2D_VECTOR& value) {
    DEV_TYPED_REQUIRE_KEY(key);
    m_2d_int_data[key] = value;
    m_2d_int_enum_is_valid.set(key);
}

DEV_BASIC_INFO::DEV_BASIC_INFO(DEV_BASIC_INFO_BODY* body) : m_body(body) {
    VX_ASSERT_TEXT(body != nullptr, "body != NULL");
}

DEV_BASIC_INFO::~DEV_BASIC_INFO() noexcept(false) {
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != NULL");
    delete m_body;
    m_body = nullptr;
}
