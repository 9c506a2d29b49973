// The calling convention of the legal-value getters: the rule engine's
// enumerations, the rule flags, the port records and the result containers.
// Every getter is exported under its plain name with seven arguments:
//
//   bool getter(RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* param_values,
//               const RBC_ACF_VALUES* acf_values, const RBC_CONNECT_STATES* connect_states,
//               const RBC_RULE_FLAGS* flags, void* unused, RBC_LEGAL_VALUES<T>* legal_values);
//
// RBC_PARAM_VALUES, RBC_ACF_VALUES and RBC_CONNECT_STATES are one record type
// per getter (generated ones in the getter's own namespace).
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "heapsvc.h"
#include "vtl_bool_vector_sys.h"
#include "widetime.h"

// The flow that asks, and the connection state of a port (the rule engine's).
enum RBCGEN_FLOW_TYPE_ENUM : int32_t {};
enum RBCGEN_CONNECT_STATE_ENUM : int32_t {};

// Every result container of the getters.
template <class T>
using RBC_LEGAL_VALUES = std::vector<T, MEM_STL_ALLOCATOR<T>>;
template <class T>
using RBC_LEGAL_RANGES = RBC_LEGAL_VALUES<std::pair<T, T>>;

// Appends one value to a result container. A small value that copies as
// its bytes goes in place while the container has room, and through an
// out-of-line growth (taking the value by copy) when it is full, so that the
// common append keeps no copy of the value on the stack. Others, and bools
// (packed bits), are plain push_back.
template <class V>
__attribute__((noinline, cold)) void rbc_append_growing(V* values, typename V::value_type value) {
    values->push_back(value);
}
template <class V>
inline void rbc_append(V* values, typename V::value_type value) {
    using T = typename V::value_type;
    if constexpr (std::is_trivially_copyable<T>::value && sizeof(T) <= 8 && !std::is_same<T, bool>::value) {
        if (__builtin_expect(values->size() != values->capacity(), 1))
            values->push_back(value);
        else
            rbc_append_growing(values, value);
    } else {
        values->push_back(std::move(value));
    }
}

// rbc_append of a small value that copies as its bytes, then true: for an
// append that is a getter's last step. The growth is a tail call, so that a
// getter whose every append ends it keeps no stack frame.
template <class V>
__attribute__((noinline, cold)) bool rbc_append_growing_and_succeed(V* values, typename V::value_type value) {
    values->push_back(value);
    return true;
}
template <class V>
inline bool rbc_append_and_succeed(V* values, typename V::value_type value) {
    using T = typename V::value_type;
    static_assert(std::is_trivially_copyable<T>::value && sizeof(T) <= 8 && !std::is_same<T, bool>::value,
                  "a small value that copies as its bytes");
    if (__builtin_expect(values->size() != values->capacity(), 1)) {
        values->push_back(value);
        return true;
    }
    return rbc_append_growing_and_succeed(values, value);
}

// The rule flags: bytes, each zero or non-zero. Getters test up to position 6.
constexpr int RBC_RULE_FLAG_COUNT = 7;
struct RBC_RULE_FLAGS {
    unsigned char m_flags[RBC_RULE_FLAG_COUNT];
};

inline bool rbc_flag_is_set(const RBC_RULE_FLAGS* flags, int position) { return flags->m_flags[position] != 0; }

// The flows the transceiver rules answer (0, 2 and 3). Inline so that the
// generated fixed lists test the flow in place; the exported
// rbc_is_supported_flow_type answers the same.
inline bool rbc_flow_is_supported(int32_t flow) { return flow == 0 || flow == 2 || flow == 3; }

// A valid flag or a bool value of a record, read as its byte: the caller's
// byte counts as true when it is not zero, whatever it holds.
inline bool rbc_byte_is_set(const bool& field) {
    unsigned char b;
    std::memcpy(&b, &field, 1);
    return b != 0;
}

// One port's connection states with its valid flag, an entry of
// RBC_CONNECT_STATES.
struct RBC_CONNECT_STATE_ENTRY {
    RBC_LEGAL_VALUES<RBCGEN_CONNECT_STATE_ENUM> states;
    bool is_valid;
};

// One assignment value of RBC_ACF_VALUES: the value (an ACF_ENUM_VALUE_ENUM
// or an integer) and its valid byte, one value every 8 bytes.
struct RBC_ACF_VALUE {
    int32_t value;
    bool is_valid;
};
static_assert(sizeof(RBC_ACF_VALUE) == 8, "assignment values are 8 bytes apart");

// A legal source of an input port and a legal destination of an output port.
struct ATOM_PORT_SRC {
    int32_t connect_kind;
    int32_t atom_type;
    int32_t port_type;
    int16_t port_index;
};
struct ATOM_PORT_DEST {
    int32_t connect_kind;
    int32_t atom_type;
    int32_t port_type;
    int16_t port_index;
};
static_assert(sizeof(ATOM_PORT_SRC) == 16 && sizeof(ATOM_PORT_DEST) == 16, "port records are 16 bytes");
