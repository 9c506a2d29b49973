// VTL_ENUM_FLAG: a fixed-size set of flags over an enumeration, one bit per
// member of a VTL_BOOL_VECTOR of exactly MAX_SIZE bits. A set is made empty
// or taken from a bit vector of that size (bit n = member n); a vector of
// another size is refused, since a flag read from it would stand for
// another member.
#pragma once

#include <cstdint>

#include "diagpost.h"
#include "vtl_bool_vector_sys.h"

template <class ENUM, uint32_t MAX_SIZE>
class VTL_ENUM_FLAG {
public:
    VTL_ENUM_FLAG() : m_bits(MAX_SIZE) {}
    explicit VTL_ENUM_FLAG(const VTL_BOOL_VECTOR& rhs) : m_bits(MAX_SIZE) { assign(rhs); }

    VTL_ENUM_FLAG& operator=(const VTL_BOOL_VECTOR& rhs) {
        assign(rhs);
        return *this;
    }

    static constexpr uint32_t size() { return MAX_SIZE; }

    // Whether the member is set; a member outside 0 .. MAX_SIZE - 1 is not.
    bool is_set(ENUM member) const {
        const int n = static_cast<int>(member);
        return n >= 0 && static_cast<uint32_t>(n) < MAX_SIZE && m_bits.test(static_cast<uint32_t>(n));
    }
    bool operator[](ENUM member) const { return is_set(member); }

    // A member outside the set is an internal error.
    void set(ENUM member, bool value = true) {
        const int n = static_cast<int>(member);
        if (!(n >= 0 && static_cast<uint32_t>(n) < MAX_SIZE))
            MSG_INTERNAL_ERROR::report("flag < MAX_SIZE", VX_MODULE_TAG, "vtl_enum_flag_sys", __LINE__);
        m_bits.set_value(static_cast<uint32_t>(n), value);
    }
    void clear(ENUM member) { set(member, false); }
    void clear_all() { m_bits.clear_all(); }

    bool any() const {
        const uint32_t* w = m_bits.get_words();
        for (uint32_t i = 0; i < m_bits.get_word_count(); ++i)
            if (w[i]) return true;
        return false;
    }

    const VTL_BOOL_VECTOR& get_bits() const { return m_bits; }

    bool operator==(const VTL_ENUM_FLAG& o) const { return m_bits == o.m_bits; }
    bool operator!=(const VTL_ENUM_FLAG& o) const { return m_bits != o.m_bits; }

private:
    void assign(const VTL_BOOL_VECTOR& rhs) {
        if (!(rhs.size() == MAX_SIZE))
            MSG_INTERNAL_ERROR::report("rhs.size() == MAX_SIZE", VX_MODULE_TAG, "vtl_enum_flag_sys", __LINE__);
        m_bits = rhs;
    }

    VTL_BOOL_VECTOR m_bits;
};
