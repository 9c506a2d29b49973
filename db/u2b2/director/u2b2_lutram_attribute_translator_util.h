// The computed settings of a memory-mode logic block: each ALE's LUT mode
// and mask, each slice's register and output selections and the block-wide
// clock, clock-enable, clear and power selections, read from the slice,
// atom and port properties the memory-mode creator recorded and from the
// memory atoms themselves. It writes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "portstrings.h"
#include "u2b2_netlist.h"
#include "vtl_bool_vector_sys.h"
#include "vx_export.h"

class U2B2_CONFIG;

class VX_EXPORT U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL {
public:
    static constexpr unsigned NUM_SLICES = 20;
    static constexpr unsigned NUM_ALES = 10;

    explicit U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL(U2B2_CONFIG* config) : m_config(config) {}
    virtual ~U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL() = default;

    // The slice's "ATOM_ID", -1 for an empty slice.
    int slice_atom(unsigned slice) const;
    bool slice_has_atom(unsigned slice) const { return slice_atom(slice) != -1; }
    // The lowest used slice, or -1.
    int first_used_slice() const;
    // The recorded control-block path of an atom's input (13 when absent).
    int input_path(int atom, int port) const;

    bool query_atom_port(int atom, DB_INPUT_PORT_TYPE port) const;
    bool is_input_inverted(int atom, DB_INPUT_PORT_TYPE port) const;
    bool is_port_held(unsigned slice, DB_INPUT_PORT_TYPE port) const;
    bool uses_write_port(unsigned slice, DB_INPUT_PORT_TYPE clock, DB_INPUT_PORT_TYPE enable) const;

    std::string get_lut_mode(unsigned ale) const;
    VTL_BOOL_VECTOR get_lut_mask(unsigned ale) const;

    std::string get_register_mode(unsigned slice, unsigned parity, unsigned tbff) const;
    std::string get_register_clock(unsigned slice, unsigned parity) const;
    std::string get_register_clear(unsigned slice, unsigned parity) const;
    std::string get_leout(unsigned slice, unsigned index) const;

    std::string get_secmux_lutram() const;
    std::string get_mcrg_voltage() const;
    std::string get_maddg_voltage() const;
    std::string get_lab_clear_source(unsigned index) const;
    std::string get_smxclk_ens(unsigned index) const;
    std::string get_smxclk_inputs(unsigned index) const;
    std::string get_labclk_ens(unsigned index) const;
    std::string get_clkgen_labclk_ens(unsigned index) const;
    std::string get_rsmux_sel6() const;
    std::string get_rsmux_sel3() const;

    // The contents of a memory atom reversed within its depth.
    uint64_t get_ram_contents(const U2B2_NETLIST::NODE* node, bool lutram_mode) const;
    // The 64-bit mask of an ALE from the atoms of its two slices (null for an
    // empty slice).
    VTL_BOOL_VECTOR combine_lut_mask(const U2B2_NETLIST::NODE* node_a, const U2B2_NETLIST::NODE* node_b,
                                     unsigned slice_a, unsigned slice_b) const;
    static std::string get_lcb_clock_name(int path);

private:
    const U2B2_NETLIST::NETLIST* atom_netlist() const;
    std::string slice_mode(unsigned slice) const;
    bool is_role_x(unsigned slice, unsigned parity) const;
    bool clear_flag(unsigned slice) const;
    bool block_uses_write_port() const;
    // The input type of a clock-enable index (39, 41, 40).
    static DB_INPUT_PORT_TYPE enable_type(unsigned index);

    U2B2_CONFIG* m_config;
    // The record does not change while it is translated: what was read or
    // decided once is kept for the utility's life.
    mutable bool m_slices_read = false;
    mutable int m_slice_atoms[NUM_SLICES] = {};
    mutable std::map<std::pair<int, int>, int> m_paths;  // (atom, input type) -> path
    mutable std::string m_lut_modes[NUM_ALES];
    mutable int m_write_use = -1;  // -1 not yet decided
};
