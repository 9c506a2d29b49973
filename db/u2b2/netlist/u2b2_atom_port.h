// Atom ports: one bit of one input or output port of an atom by the
// compiler's port-type enumerations. The key of the block walker's tables.
#pragma once

#include <string>

#include "portstrings.h"
#include "u2b2_logical_port.h"
#include "vx_export.h"

class VX_EXPORT U2B2_ATOM_PORT {
public:
    // Atom 0, input, type 0, bit 0 until assigned: the tables copy a default
    // port over the keys they drop, which must not read undefined members.
    U2B2_ATOM_PORT() : m_atom_id(0), m_is_input(true), m_port_type(0), m_index(0) {}
    U2B2_ATOM_PORT(unsigned atom_id, DB_INPUT_PORT_TYPE type, unsigned short index)
        : m_atom_id(atom_id), m_is_input(true), m_port_type(static_cast<int32_t>(type)), m_index(index) {}
    U2B2_ATOM_PORT(unsigned atom_id, DB_OUTPUT_PORT_TYPE type, unsigned short index)
        : m_atom_id(atom_id), m_is_input(false), m_port_type(static_cast<int32_t>(type)), m_index(index) {}
    U2B2_ATOM_PORT(const U2B2_ATOM_PORT&) = default;
    U2B2_ATOM_PORT& operator=(const U2B2_ATOM_PORT&) = default;

    unsigned get_atom_id() const { return m_atom_id; }
    bool has_input_port() const { return m_is_input; }
    bool has_output_port() const { return !m_is_input; }
    // An output port is an internal error.
    DB_INPUT_PORT_TYPE get_input_port_type() const;
    unsigned short get_index() const { return m_index; }
    // The name of the port type in the port-string tables.
    std::string get_portname() const;
    // One debug line naming the port.
    void print() const;
    // The logical port of the same bit (ITERM or OTERM namespace, no flags).
    operator U2B2_LOGICAL_PORT() const;

private:
    friend struct U2B2_ATOM_PORT_OPS;
    unsigned m_atom_id;
    bool m_is_input;
    int32_t m_port_type;
    unsigned short m_index;
};

struct VX_EXPORT U2B2_ATOM_PORT_OPS {
    // One Park-Miller step by Schrage's method of v taken as a signed 32-bit
    // value: R(0) = 0, R(1) = 16807.
    static uint32_t park_miller_step(int32_t v) {
        const int32_t q = v / 127773;
        const int32_t r = v % 127773;
        int32_t h = 16807 * r - 2836 * q;
        if (h < 0) h += 2147483647;
        return static_cast<uint32_t>(h);
    }
    // The wrapping sum of the steps of the type, the index, the direction
    // (input 1) and the atom id.
    static int hash(const U2B2_ATOM_PORT& p) {
        const uint32_t sum = park_miller_step(p.m_port_type) + park_miller_step(p.m_index) +
                             park_miller_step(p.m_is_input ? 1 : 0) +
                             park_miller_step(static_cast<int32_t>(p.m_atom_id));
        return static_cast<int>(sum);
    }
    static bool equal(const U2B2_ATOM_PORT& a, const U2B2_ATOM_PORT& b) {
        return a.m_atom_id == b.m_atom_id && a.m_is_input == b.m_is_input && a.m_port_type == b.m_port_type &&
               a.m_index == b.m_index;
    }
    // By atom id, inputs before outputs, type (signed), index.
    static bool less(const U2B2_ATOM_PORT& a, const U2B2_ATOM_PORT& b) {
        if (a.m_atom_id != b.m_atom_id) return a.m_atom_id < b.m_atom_id;
        if (a.m_is_input != b.m_is_input) return a.m_is_input;
        if (a.m_port_type != b.m_port_type) return a.m_port_type < b.m_port_type;
        return a.m_index < b.m_index;
    }
};
