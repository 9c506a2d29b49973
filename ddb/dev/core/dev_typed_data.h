// The rules shared by the typed tables of the device data classes: a key
// enumeration E indexes one value table per type, with one validity bit per
// key. Asserting getters end in an internal error for a key outside the table
// or without a value; validity tests answer false for such keys.
//
// The checks take the caller's source file and line, so that an internal
// error names the class that raised it (use the DEV_TYPED_* macros).
#pragma once

#include "dev_data_key_traits_auto.h"
#include "diagpost.h"
#include "vtl_bool_vector_sys.h"

template <class E>
inline bool dev_typed_key_in_range(E key) {
    const int k = static_cast<int>(key);
    return k >= 0 && k < DEV_DATA_KEY_TRAITS<E>::max;
}

template <class E>
inline void dev_typed_require_key(E key, const char* file, int line) {
    if (!dev_typed_key_in_range(key))
        MSG_INTERNAL_ERROR::reportf(VX_MODULE_TAG, file, line, "key >= 0 && key < %s",
                                    DEV_DATA_KEY_TRAITS<E>::max_name);
}

// The validity bit of a key; false for a key outside the table.
template <class E>
inline bool dev_typed_is_valid(const VTL_BOOL_VECTOR& bits, E key) {
    return dev_typed_key_in_range(key) && static_cast<uint32_t>(key) < bits.size() &&
           bits.test(static_cast<uint32_t>(key));
}

// Range check, then the validity bit ("this->is_valid_<type>_enum(key)").
template <class E>
inline void dev_typed_require_value(const VTL_BOOL_VECTOR& bits, E key, const char* text, const char* file,
                                    int line) {
    dev_typed_require_key(key, file, line);
    if (!dev_typed_is_valid(bits, key)) MSG_INTERNAL_ERROR::report(text, VX_MODULE_TAG, file, line);
}

#define DEV_TYPED_REQUIRE_KEY(key) dev_typed_require_key((key), __FILE__, __LINE__)
#define DEV_TYPED_REQUIRE_VALUE(bits, key, type) \
    dev_typed_require_value((bits), (key), "this->is_valid_" type "_enum(key)", __FILE__, __LINE__)

// Declarations of the typed accessors of a class whose members follow the
// naming of the device data (m_<type>_data, m_<type>_enum_is_valid); their
// definitions are DEV_TYPED_<TYPE>_IMPL of dev_typed_table.h.
#define DEV_TYPED_BOOL_DECL(E)              \
    bool is_valid_bool_enum(E key) const;   \
    bool get_bool_data(E key) const;        \
    void set_bool_data(E key, bool value);
#define DEV_TYPED_INT_DECL(E)              \
    bool is_valid_int_enum(E key) const;   \
    int get_int_data(E key) const;         \
    void set_int_data(E key, int value);
#define DEV_TYPED_ENUM_DECL(E)              \
    bool is_valid_enum_enum(E key) const;   \
    int get_enum_data(E key) const;         \
    void set_enum_data(E key, int value);
#define DEV_TYPED_STRING_DECL(E)                         \
    bool is_valid_string_enum(E key) const;              \
    const DEV_STRING& get_string_data(E key) const;      \
    void set_string_data(E key, const DEV_STRING& value);
#define DEV_TYPED_2D_INT_DECL(E)                                \
    bool is_valid_2d_int_enum(E key) const;                     \
    const DEV_INT_2D_VECTOR& get_2d_int_data(E key) const;      \
    void set_2d_int_data(E key, const DEV_INT_2D_VECTOR& value);

// A facade's read-only forwards to its body (m_body).
#define DEV_TYPED_FORWARD(E, NAME, RET)                                                          \
    bool is_valid_##NAME##_enum(E key) const { return m_body->is_valid_##NAME##_enum(key); }   \
    RET get_##NAME##_data(E key) const { return m_body->get_##NAME##_data(key); }
