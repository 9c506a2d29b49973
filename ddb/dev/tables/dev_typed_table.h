// Typed data tables: the storage of the named properties of the device
// records (pad information, pads, IO standards, IO rules, packages, pins,
// part information, power supplies). Per value kind a record keeps one store
// with a slot per key of the kind's key enumeration and one bit vector that
// tells which keys hold a value. The record classes, their kinds and the form
// of their unset-read errors are listed once, in dev_typed_data_classes.def;
// every operation here is a range check and an array or bit access.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "blockenumtext.h"
#include "dev_data_key_traits_auto.h"
#include "dev_typed_data.h"
#include "dev_utility.h"
#include "diagpost.h"
#include "heapsvc.h"
#include "vtl_bool_vector_sys.h"
#include "vtl_hash_sys.h"

// Value types of the kinds that hold containers.
using DEV_TYPED_INT_VECTOR = std::vector<int, MEM_STL_ALLOCATOR<int>>;
using DEV_TYPED_INT_2D_VECTOR = std::vector<DEV_TYPED_INT_VECTOR, MEM_STL_ALLOCATOR<DEV_TYPED_INT_VECTOR>>;
using DEV_TYPED_DOUBLE_VECTOR = std::vector<double, MEM_STL_ALLOCATOR<double>>;
using DEV_TYPED_STRING_VECTOR = std::vector<DEV_STRING, MEM_STL_ALLOCATOR<DEV_STRING>>;

// The form of the internal error that a read of an unset key raises.
enum DEV_TYPED_UNSET_FORM {
    DEV_TYPED_UNSET_KEY,    // "Key not defined in data file: " and the key's name
    DEV_TYPED_UNSET_ASSERT  // "this->is_valid_<kind>_enum(key)"
};

// The value kinds: the type one slot holds and the kind's assert text.
#define DEV_TYPED_KIND_TAG(KIND, TYPE, NAME)                                         \
    struct DEV_TYPED_KIND_##KIND {                                                   \
        using value_type = TYPE;                                                     \
        static constexpr const char* assert_text = "this->is_valid_" NAME "_enum(key)"; \
    };
DEV_TYPED_KIND_TAG(BOOL, bool, "bool")
DEV_TYPED_KIND_TAG(INT, int, "int")
DEV_TYPED_KIND_TAG(ENUM, int, "enum")
DEV_TYPED_KIND_TAG(STRING, DEV_STRING, "string")
DEV_TYPED_KIND_TAG(2D_INT, DEV_TYPED_INT_2D_VECTOR, "2d_int")
DEV_TYPED_KIND_TAG(VEC_INT, DEV_TYPED_INT_VECTOR, "vec_int")
DEV_TYPED_KIND_TAG(VEC_DOUBLE, DEV_TYPED_DOUBLE_VECTOR, "vec_double")
DEV_TYPED_KIND_TAG(VEC_STRING, DEV_TYPED_STRING_VECTOR, "vec_string")
DEV_TYPED_KIND_TAG(STRING_HASH, DEV_STRING_STRING_HASH, "string_hash")
#undef DEV_TYPED_KIND_TAG

// One row of the class table per key enumeration E: its class, kind, unset
// form and source; `store` is the member type of the kind's store.
template <class E>
struct DEV_TYPED_ROW;

#define DEV_TYPED_CLASS(CLASS, SOURCE) \
    struct DEV_TYPED_CLASS_##CLASS {   \
        static constexpr const char* name = #CLASS; \
        static constexpr const char* source = SOURCE; \
    };
#define DEV_TYPED_KIND(CLASS, KIND, E, FORM)                                                     \
    template <>                                                                                  \
    struct DEV_TYPED_ROW<E> {                                                                    \
        using record = DEV_TYPED_CLASS_##CLASS;                                                  \
        using kind = DEV_TYPED_KIND_##KIND;                                                      \
        using value_type = kind::value_type;                                                     \
        static constexpr int max = DEV_DATA_KEY_TRAITS<E>::max;                                  \
        static constexpr DEV_TYPED_UNSET_FORM form = DEV_TYPED_UNSET_##FORM;                     \
        using store = std::conditional_t<std::is_same<value_type, bool>::value, VTL_BOOL_VECTOR, \
                                         value_type[DEV_DATA_KEY_TRAITS<E>::max]>;               \
    };
#include "dev_typed_data_classes.def"
#undef DEV_TYPED_CLASS
#undef DEV_TYPED_KIND

// The member types of a record of key enumeration E.
template <class E>
using DEV_TYPED_STORE = typename DEV_TYPED_ROW<E>::store;
template <class E>
using DEV_TYPED_VALUE = typename DEV_TYPED_ROW<E>::value_type;

// Error reports (never return).
[[noreturn]] inline void dev_typed_range_error(const char* max_name, const char* source) {
    const std::string text = std::string("key >= 0 && key < ") + max_name;
    MSG_INTERNAL_ERROR::report(text.c_str(), "DEV", source, __LINE__);
}

template <class E>
[[noreturn]] void dev_typed_unset_error(E key) {
    using ROW = DEV_TYPED_ROW<E>;
    if (ROW::form == DEV_TYPED_UNSET_ASSERT)
        MSG_INTERNAL_ERROR::report(ROW::kind::assert_text, "DEV", ROW::record::source, __LINE__);
    const std::string text = std::string("Key not defined in data file: ") + astr_get_debug_string(key);
    MSG_INTERNAL_ERROR::report(text.c_str(), "DEV", ROW::record::source, __LINE__);
}

template <class E>
inline void dev_typed_check_key(E key) {
    if (!dev_typed_key_in_range(key))
        dev_typed_range_error(DEV_DATA_KEY_TRAITS<E>::max_name, DEV_TYPED_ROW<E>::record::source);
}

// A new table: every bit clear, every value 0, false or empty.
template <class E>
void dev_typed_init(DEV_TYPED_STORE<E>& store, VTL_BOOL_VECTOR& valid) {
    constexpr int max = DEV_TYPED_ROW<E>::max;
    valid.resize(max);
    valid.clear_all();
    if constexpr (std::is_same<DEV_TYPED_VALUE<E>, bool>::value) {
        store.resize(max);
        store.clear_all();
    } else {
        for (int k = 0; k < max; ++k) store[k] = DEV_TYPED_VALUE<E>();
    }
}

// Whether a table read from an archive has the sizes of its enumeration.
template <class E>
bool dev_typed_has_shape(const DEV_TYPED_STORE<E>& store, const VTL_BOOL_VECTOR& valid) {
    if (valid.size() != static_cast<uint32_t>(DEV_TYPED_ROW<E>::max)) return false;
    if constexpr (std::is_same<DEV_TYPED_VALUE<E>, bool>::value)
        return store.size() == static_cast<uint32_t>(DEV_TYPED_ROW<E>::max);
    return true;
}

// is_valid_K_enum is dev_typed_is_valid (dev_typed_data.h): false outside
// the key range, else the key's bit.

// The stored value without a validity test (range check only).
template <class E>
inline decltype(auto) dev_typed_peek(const DEV_TYPED_STORE<E>& store, E key) {
    dev_typed_check_key(key);
    if constexpr (std::is_same<DEV_TYPED_VALUE<E>, bool>::value) {
        return store.test(static_cast<uint32_t>(key));
    } else {
        const DEV_TYPED_VALUE<E>& value = store[key];
        return value;
    }
}

// A bit of a vector of at least MAX bits (the tables' own vectors: made with
// dev_typed_init, or checked by dev_typed_has_shape after an archive read).
inline bool dev_typed_bit(const VTL_BOOL_VECTOR& bits, uint32_t k) {
    return (bits.get_words()[k >> 5] >> (k & 31u)) & 1u;
}

// get_K_data: the value of a key that holds one; otherwise the unset error.
template <class E>
inline decltype(auto) dev_typed_get(const DEV_TYPED_STORE<E>& store, const VTL_BOOL_VECTOR& valid, E key) {
    dev_typed_check_key(key);
    const uint32_t k = static_cast<uint32_t>(key);
    // A table of another size (read from an archive) is read with checks.
    if (k >= valid.size() || !dev_typed_bit(valid, k)) dev_typed_unset_error(key);
    if constexpr (std::is_same<DEV_TYPED_VALUE<E>, bool>::value) {
        return k < store.size() ? dev_typed_bit(store, k) : store.test(k);
    } else {
        const DEV_TYPED_VALUE<E>& value = store[k];
        return value;
    }
}

// set_K_data: stores (copies) the value and marks the key valid for good.
template <class E>
inline void dev_typed_set(DEV_TYPED_STORE<E>& store, VTL_BOOL_VECTOR& valid, E key,
                          const DEV_TYPED_VALUE<E>& value) {
    dev_typed_check_key(key);
    if constexpr (std::is_same<DEV_TYPED_VALUE<E>, bool>::value) {
        store.set_value(static_cast<uint32_t>(key), value);
    } else {
        if (&store[key] != &value) store[key] = value;
    }
    valid.set(static_cast<uint32_t>(key));
}

// Records with a default body (pads): a key that the record itself does not
// hold is read from its default body, and so along the chain. BODY offers
// get_default_body() (null at the end of the chain).
template <class E, class BODY, class STORE>
decltype(auto) dev_typed_get_chained(const BODY* body, E key, STORE BODY::*store, VTL_BOOL_VECTOR BODY::*valid) {
    dev_typed_check_key(key);
    for (const BODY* b = body; b != nullptr; b = b->get_default_body()) {
        if ((b->*valid).test(static_cast<uint32_t>(key))) return dev_typed_peek<E>(b->*store, key);
    }
    dev_typed_unset_error(key);
}

template <class E, class BODY>
bool dev_typed_is_valid_chained(const BODY* body, E key, VTL_BOOL_VECTOR BODY::*valid) {
    if (!dev_typed_key_in_range(key)) return false;
    for (const BODY* b = body; b != nullptr; b = b->get_default_body())
        if ((b->*valid).test(static_cast<uint32_t>(key))) return true;
    return false;
}

// The pin road of a package: a pin key is readable through the package only
// when some pin has it (the package-wide bit); the pin itself must exist.
// PIN_LIST is a vector of pin pointers; `pin_store` the pin's store member.
template <class E, class PIN_LIST, class PIN, class STORE>
decltype(auto) dev_typed_get_pin(const PIN_LIST& pins, const VTL_BOOL_VECTOR& package_valid, unsigned id, E key,
                                 STORE PIN::*pin_store) {
    using ROW = DEV_TYPED_ROW<E>;
    dev_typed_check_key(key);
    if (!package_valid.test(static_cast<uint32_t>(key))) dev_typed_unset_error(key);
    if (id >= pins.size()) MSG_INTERNAL_ERROR::report("id < this->m_pin_list.size()", "DEV", ROW::record::source, __LINE__);
    if (pins[id] == nullptr) MSG_INTERNAL_ERROR::report("this->m_pin_list[id] != 0", "DEV", ROW::record::source, __LINE__);
    return dev_typed_peek<E>(pins[id]->*pin_store, key);
}

template <class E, class PIN_LIST, class PIN, class STORE>
void dev_typed_set_pin(PIN_LIST& pins, VTL_BOOL_VECTOR& package_valid, unsigned id, E key, STORE PIN::*pin_store,
                       VTL_BOOL_VECTOR PIN::*pin_valid, const DEV_TYPED_VALUE<E>& value) {
    using ROW = DEV_TYPED_ROW<E>;
    dev_typed_check_key(key);
    if (id >= pins.size()) MSG_INTERNAL_ERROR::report("id < this->m_pin_list.size()", "DEV", ROW::record::source, __LINE__);
    if (pins[id] == nullptr) MSG_INTERNAL_ERROR::report("this->m_pin_list[id] != 0", "DEV", ROW::record::source, __LINE__);
    dev_typed_set<E>(pins[id]->*pin_store, pins[id]->*pin_valid, key, value);
    package_valid.set(static_cast<uint32_t>(key));
}

// The get, set and validity operations of one kind as members of a record
// class, over its store and validity members.
#define DEV_TYPED_ACCESSORS(kind, E, store, valid)                                                   \
    decltype(auto) get_##kind##_data(E key) const { return dev_typed_get<E>(store, valid, key); }    \
    void set_##kind##_data(E key, const DEV_TYPED_VALUE<E>& value) {                                 \
        dev_typed_set<E>(store, valid, key, value);                                                  \
    }                                                                                                \
    bool is_valid_##kind##_enum(E key) const { return dev_typed_is_valid<E>(valid, key); }

// Out-of-line definitions of the accessors that DEV_TYPED_<KIND>_DECL
// declares, over the members m_<kind>_data and m_<kind>_enum_is_valid.
#define DEV_TYPED_VALUE_IMPL(CLASS, E, RET, ARG, NAME)                                                      \
    bool CLASS::is_valid_##NAME##_enum(E key) const { return dev_typed_is_valid(m_##NAME##_enum_is_valid, key); } \
    RET CLASS::get_##NAME##_data(E key) const {                                                             \
        return dev_typed_get<E>(m_##NAME##_data, m_##NAME##_enum_is_valid, key);                            \
    }                                                                                                       \
    void CLASS::set_##NAME##_data(E key, ARG value) { dev_typed_set<E>(m_##NAME##_data, m_##NAME##_enum_is_valid, key, value); }
#define DEV_TYPED_BOOL_IMPL(CLASS, E) DEV_TYPED_VALUE_IMPL(CLASS, E, bool, bool, bool)
#define DEV_TYPED_INT_IMPL(CLASS, E) DEV_TYPED_VALUE_IMPL(CLASS, E, int, int, int)
#define DEV_TYPED_ENUM_IMPL(CLASS, E) DEV_TYPED_VALUE_IMPL(CLASS, E, int, int, enum)
#define DEV_TYPED_STRING_IMPL(CLASS, E) DEV_TYPED_VALUE_IMPL(CLASS, E, const DEV_STRING&, const DEV_STRING&, string)
#define DEV_TYPED_2D_INT_IMPL(CLASS, E) \
    DEV_TYPED_VALUE_IMPL(CLASS, E, const DEV_INT_2D_VECTOR&, const DEV_INT_2D_VECTOR&, 2d_int)
