// The property vocabulary of memory-mode logic-block records: which slice of
// the block each memory atom occupies, where it sits, which block output its
// data reaches and which control-block node each control input reaches. The
// memory-mode creator writes the properties; the memory-mode attribute
// translator reads them back through the same getters. The UIB helper uses
// the same key builders.
//
// Keys: "SLICE_%d__%s" (slice, name), "ATOM_%d__%s" (atom, name) and
// "ATOM_%d_PORT_%s[%u]__%s" (atom, port-type debug name, index, name), all
// with integer values; a custom property is a symbol under its own name.
#pragma once

#include <cstdint>
#include <string>

#include "portstrings.h"
#include "symboltable.h"
#include "vx_export.h"

class U2B2_CONFIG;
namespace U2B2_NETLIST {
class NETLIST;
}

// The atom netlist a memory-mode or UIB record's atoms are read through: its
// netlist bridge's atom view ("bridge != NULL" and "atom_netlist != NULL"
// are internal errors).
VX_EXPORT const U2B2_NETLIST::NETLIST* u2b2_record_atom_netlist(const U2B2_CONFIG* config);

constexpr int U2B2_LUTRAM_CONFIG_HELPER_MAX_SLICES = 20;
constexpr int U2B2_LUTRAM_CONFIG_HELPER_SLICE_LOCATION_INDEX = 3;
constexpr int U2B2_LUTRAM_CONFIG_HELPER_ATOMS_PER_ALM = 6;
constexpr int U2B2_LUTRAM_CONFIG_HELPER_NUM_SLICE_DATA_OUTPUTS = 2;

// The port paths of one slice: two data-output entries and six control
// inputs (33, 34, 39, 40, 41, 6 in that order).
class VX_EXPORT U2B2_LUTRAM_SLICE_PORT_INFO {
public:
    enum LCB_PORT_TYPE : int32_t {
        LCB_LSIMA = 0,
        LCB_LSIMB = 1,
        LCB_LSIMC = 2,
        LCB_LSIMD = 3,
        LCB_LSIME = 4,
        LCB_LSIMF = 5,
        LCB_LABCLKA = 6,
        LCB_LABCLKB = 7,
        LCB_LABCLKC = 8,
        LCB_LABCLKD = 9,
        LCB_UNBOUND = 10,
        LCB_INVALID = 13
    };
    enum LE_OUTPUT_TYPE : int32_t { LE_OUTPUT_0 = 0, LE_OUTPUT_1 = 1, LE_OUTPUT_2 = 3, LE_OUTPUT_3 = 4, LE_OUTPUT_INVALID = 6 };

    U2B2_LUTRAM_SLICE_PORT_INFO() { reset(); }
    void reset();
    LE_OUTPUT_TYPE get_data_output_port(int index) const;
    void set_data_output_port(LE_OUTPUT_TYPE type, int index);
    LCB_PORT_TYPE get_input_port(DB_INPUT_PORT_TYPE kind) const;
    void set_input_port(DB_INPUT_PORT_TYPE kind, LCB_PORT_TYPE type);

private:
    static int input_entry(DB_INPUT_PORT_TYPE kind);
    int32_t m_data_outputs[U2B2_LUTRAM_CONFIG_HELPER_NUM_SLICE_DATA_OUTPUTS];
    int32_t m_inputs[6];
};

class VX_EXPORT U2B2_LUTRAM_CONFIG_HELPER {
public:
    using LCB_PORT_TYPE = U2B2_LUTRAM_SLICE_PORT_INFO::LCB_PORT_TYPE;
    using LE_OUTPUT_TYPE = U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_TYPE;

    // Position of the output digit in a data-output graph-port name.
    static constexpr int leout_number_index = 8;
    // The control inputs recorded per atom, in recording order.
    static constexpr int NUM_CONTROL_INPUTS = 6;
    static const DB_INPUT_PORT_TYPE control_inputs[NUM_CONTROL_INPUTS];
    // The data output's port type.
    static constexpr int DATA_OUTPUT_TYPE = 42;

    static BCM_SYMBOL get_slice_symbol(unsigned slice, const std::string& name);
    static BCM_SYMBOL get_atom_property_symbol(unsigned atom, const std::string& name);
    static BCM_SYMBOL get_atom_port_symbol(unsigned atom, const std::string& port, unsigned index,
                                           const std::string& name);

    void set_slice_property(U2B2_CONFIG* config, unsigned slice, const std::string& name, int value,
                            bool overwrite) const;
    void set_atom_property(U2B2_CONFIG* config, unsigned atom, const std::string& name, int value,
                           bool overwrite) const;
    // -1 when absent.
    int get_slice_int_property(const U2B2_CONFIG* config, unsigned slice, const std::string& name) const;
    int get_atom_int_property(const U2B2_CONFIG* config, unsigned atom, const std::string& name) const;
    void set_custom_symbol_property(U2B2_CONFIG* config, const std::string& name, const std::string& value,
                                    bool check) const;
    // The empty symbol when absent.
    BCM_SYMBOL get_custom_symbol_property(const U2B2_CONFIG* config, const std::string& name) const;

    void set_port_path_info(U2B2_CONFIG* config, unsigned atom, DB_OUTPUT_PORT_TYPE port, unsigned index,
                            LE_OUTPUT_TYPE type) const;
    // LE_OUTPUT_INVALID (6) when absent.
    LE_OUTPUT_TYPE get_port_path_info(const U2B2_CONFIG* config, unsigned atom, DB_OUTPUT_PORT_TYPE port,
                                      unsigned index) const;
    void set_port_path_info(U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE port, unsigned index,
                            LCB_PORT_TYPE type) const;
    // LCB_INVALID (13) when absent.
    LCB_PORT_TYPE get_port_path_info(const U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE port,
                                     unsigned index) const;

    // The atom's slice (z / 3, z below 60 and 0 or 3 modulo 6): "ATOM_ID" of
    // the slice, the atom's "ALE", "BLE", "X", "Y", "Z".
    void populate_atom_slice_index(U2B2_CONFIG* config, unsigned atom) const;
    // The block outputs the data output (type 42) reaches, from the digit at
    // position 8 of each bound graph port's name.
    void populate_leout_port_type(U2B2_CONFIG* config, unsigned atom) const;
    // set_lcb_type for the six control inputs.
    void set_lcb_input_port_info(U2B2_CONFIG* config, unsigned atom) const;
    // The control-block node input `kind` was bound to.
    void set_lcb_type(U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE kind) const;
    // Fixed defaults, without asking the routing block.
    void set_default_output_port(U2B2_CONFIG* config, unsigned atom) const;
    void set_default_input_port(U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE kind) const;
};
