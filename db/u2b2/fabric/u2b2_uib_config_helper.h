// The property vocabulary of UIB records (the key scheme of the LUTRAM
// helper): each write-side ("UIB_WDRC") or read-side ("UIB_RDRC") atom's
// slice (its z), its place, and the routing-graph node each of its control
// inputs was bound to. The UIB creator writes them; the UIB translator
// reads them back.
#pragma once

#include <string>

#include "portstrings.h"
#include "symboltable.h"
#include "vx_export.h"

class U2B2_CONFIG;

constexpr int U2B2_UIB_CONFIG_HELPER_MAX_SLICES = 20;

class VX_EXPORT U2B2_UIB_CONFIG_HELPER {
public:
    enum UCB_PORT_TYPE : int {
        UCB_LSIMC = 0,
        UCB_CLKMX0 = 1,
        UCB_LSIMD = 2,
        UCB_CLKMX1 = 3,
        UCB_LSIMA = 4,
        UCB_CLKMX2 = 5,
        UCB_CLKMX3 = 6,
        UCB_LSIME = 7,
        UCB_LSIMF = 8,
        UCB_LSIMB = 9,
        UCB_UNBOUND = 10,
        UCB_INVALID = 13
    };
    // The control inputs recorded per side, in recording order.
    static constexpr int NUM_WRITE_CONTROLS = 5;
    static constexpr int NUM_READ_CONTROLS = 4;
    static const DB_INPUT_PORT_TYPE write_controls[NUM_WRITE_CONTROLS];
    static const DB_INPUT_PORT_TYPE read_controls[NUM_READ_CONTROLS];

    static BCM_SYMBOL get_slice_symbol(unsigned slice, const std::string& name);
    static BCM_SYMBOL get_atom_property_symbol(unsigned atom, const std::string& name);
    static BCM_SYMBOL get_atom_port_symbol(unsigned atom, const std::string& port, unsigned index,
                                           const std::string& name);

    void set_custom_symbol_property(U2B2_CONFIG* config, const std::string& name, const std::string& value,
                                    bool check) const;
    BCM_SYMBOL get_custom_symbol_property(const U2B2_CONFIG* config, const std::string& name) const;
    void set_atom_property(U2B2_CONFIG* config, unsigned atom, const std::string& name, int value,
                           bool overwrite) const;
    void set_slice_property(U2B2_CONFIG* config, unsigned slice, const std::string& name, int value,
                            bool overwrite) const;
    int get_atom_int_property(const U2B2_CONFIG* config, unsigned atom, const std::string& name) const;
    int get_slice_int_property(const U2B2_CONFIG* config, unsigned slice, const std::string& name) const;
    void set_port_path_info(U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE kind, unsigned index,
                            UCB_PORT_TYPE type) const;
    // UCB_INVALID (13) when absent.
    UCB_PORT_TYPE get_port_path_info(const U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE kind,
                                     unsigned index) const;

    // Slice z (0 to 19): "ATOM_ID" of the slice, the atom's "X", "Y", "Z".
    void populate_atom_slice_index(U2B2_CONFIG* config, unsigned atom) const;
    // set_ucb_type for the control inputs of the atom's side.
    void set_ucb_input_port_info(U2B2_CONFIG* config, unsigned atom) const;
    void set_ucb_type(U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE kind) const;
};
