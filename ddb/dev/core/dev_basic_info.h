// DEV_BASIC_INFO: the basic data of one device, a facade over
// DEV_BASIC_INFO_BODY, which keeps the device's typed values (BOOL, ENUM,
// INT, STRING and 2D_INT tables, each with one validity bit per key).
#pragma once

#include <cstdint>
#include <string>

#include "astr_data_enums_auto.h"
#include "dev_grammar.h"
#include "dev_typed_data.h"
#include "vtl_bool_vector_sys.h"
#include "vx_export.h"

class VX_EXPORT DEV_BASIC_INFO_BODY {
public:
    DEV_BASIC_INFO_BODY();
    ~DEV_BASIC_INFO_BODY();
    DEV_BASIC_INFO_BODY(const DEV_BASIC_INFO_BODY&) = delete;
    DEV_BASIC_INFO_BODY& operator=(const DEV_BASIC_INFO_BODY&) = delete;

    bool is_valid_bool_enum(DEV_BASIC_INFO_BOOL_DATA_ENUM key) const;
    bool is_valid_int_enum(DEV_BASIC_INFO_INT_DATA_ENUM key) const;
    bool is_valid_enum_enum(DEV_BASIC_INFO_ENUM_DATA_ENUM key) const;
    bool is_valid_string_enum(DEV_BASIC_INFO_STRING_DATA_ENUM key) const;
    bool is_valid_2d_int_enum(DEV_BASIC_INFO_2D_INT_DATA_ENUM key) const;

    bool get_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key) const;
    int get_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key) const;
    int get_enum_data(DEV_BASIC_INFO_ENUM_DATA_ENUM key) const;
    const DEV_STRING& get_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key) const;
    const DEV_INT_2D_VECTOR& get_2d_int_data(DEV_BASIC_INFO_2D_INT_DATA_ENUM key) const;

    // Probing getters: false (the output untouched) for a key outside the
    // table or without a value.
    bool get_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key, bool* value) const;
    bool get_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key, int* value) const;
    bool get_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key, std::string* value) const;

    void set_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key, bool value);
    void set_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key, int value);
    void set_enum_data(DEV_BASIC_INFO_ENUM_DATA_ENUM key, int value);
    void set_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key, const DEV_STRING& value);
    void set_2d_int_data(DEV_BASIC_INFO_2D_INT_DATA_ENUM key, const DEV_INT_2D_VECTOR& value);

private:
    void reset_values();

    VTL_BOOL_VECTOR m_bool_data;
    int32_t m_enum_data[DEV_BASIC_INFO_ENUM_DATA_MAX];
    int32_t m_int_data[DEV_BASIC_INFO_INT_DATA_MAX];
    DEV_STRING m_string_data[DEV_BASIC_INFO_STRING_DATA_MAX];
    DEV_INT_2D_VECTOR m_2d_int_data[DEV_BASIC_INFO_2D_INT_DATA_MAX];
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_enum_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
};

class VX_EXPORT DEV_BASIC_INFO {
public:
    explicit DEV_BASIC_INFO(DEV_BASIC_INFO_BODY* body);
    // A facade without a body is an internal error (raised, hence noexcept(false)).
    ~DEV_BASIC_INFO() noexcept(false);
    DEV_BASIC_INFO(const DEV_BASIC_INFO&) = delete;
    DEV_BASIC_INFO& operator=(const DEV_BASIC_INFO&) = delete;

    DEV_BASIC_INFO_BODY* get_body() const { return m_body; }

    bool is_valid_bool_enum(DEV_BASIC_INFO_BOOL_DATA_ENUM key) const { return m_body->is_valid_bool_enum(key); }
    bool is_valid_int_enum(DEV_BASIC_INFO_INT_DATA_ENUM key) const { return m_body->is_valid_int_enum(key); }
    bool is_valid_enum_enum(DEV_BASIC_INFO_ENUM_DATA_ENUM key) const { return m_body->is_valid_enum_enum(key); }
    bool is_valid_string_enum(DEV_BASIC_INFO_STRING_DATA_ENUM key) const {
        return m_body->is_valid_string_enum(key);
    }
    bool is_valid_2d_int_enum(DEV_BASIC_INFO_2D_INT_DATA_ENUM key) const {
        return m_body->is_valid_2d_int_enum(key);
    }
    bool get_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key) const { return m_body->get_bool_data(key); }
    int get_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key) const { return m_body->get_int_data(key); }
    const DEV_STRING& get_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key) const {
        return m_body->get_string_data(key);
    }
    const DEV_INT_2D_VECTOR& get_2d_int_data(DEV_BASIC_INFO_2D_INT_DATA_ENUM key) const {
        return m_body->get_2d_int_data(key);
    }
    bool get_bool_data(DEV_BASIC_INFO_BOOL_DATA_ENUM key, bool* value) const {
        return m_body->get_bool_data(key, value);
    }
    bool get_int_data(DEV_BASIC_INFO_INT_DATA_ENUM key, int* value) const {
        return m_body->get_int_data(key, value);
    }
    bool get_string_data(DEV_BASIC_INFO_STRING_DATA_ENUM key, std::string* value) const {
        return m_body->get_string_data(key, value);
    }

private:
    DEV_BASIC_INFO_BODY* m_body;
};
