// The Caldrix logic-block module ("lab", families 41 and 10): its registrar
// and its translator, which puts register and logic-cell atoms into their
// blocks' records and writes each block: every ALM (LUT mode, the LUT mask
// moved to the routed pins, the output and register elements) from the
// routing the creator committed, then the control routing.
#pragma once

#include <cstdint>

#include "blockgraphs.h"
#include "u2b2_module.h"
#include "u2b2_xj_ale_bindings_auto.h"
#include "vtl_bool_vector_sys.h"

class DBCM_INSTANCE;

// A six-input truth table whose entries are each locked to a value or free.
// Entry i is bit i of two words (value, locked).
class VX_EXPORT ASM_LUTMASK {
public:
    ASM_LUTMASK() = default;
    virtual ~ASM_LUTMASK() = default;

    uint32_t size() const { return 64; }
    bool is_locked(uint32_t index) const { return index < 64 && ((m_locked >> index) & 1u) != 0; }
    bool get_value(uint32_t index) const { return index < 64 && ((m_value >> index) & 1u) != 0; }
    // Locks every entry locked in `other` to its value; a locked entry of
    // this mask must agree.
    void merge(const ASM_LUTMASK& other);
    void set_value(uint32_t index, bool value);
    // Exchanges inputs a and b (a < b) of every entry, value and lock.
    void swap_inputs(int a, int b);
    // Frees every entry whose input k differs from v.
    void unlock_unless_input(int k, bool v);
    bool is_independent_of_input(int k) const;
    // Flips every value bit, locked or not.
    void invert() { m_value = ~m_value; }
    // Bit i: entry i's value, 0 for a free entry.
    uint64_t to_mask() const { return m_value & m_locked; }

private:
    uint64_t m_value = 0;
    uint64_t m_locked = 0;
};

class VX_EXPORT U2B2_XJ_LAB_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "lab" for families 41 and 10; for any other a debug line and null.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_XJ_LAB_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    static constexpr int ALES_PER_LAB = 10;
    static constexpr int ATOMS_PER_ALE = 6;

    U2B2_XJ_LAB_TRANSLATOR_MODULE();

    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    // Writes ALM iale of the record: the six fragment atoms (-1 where empty),
    // the ALM's element path in the chip.
    void translate_alm(const U2B2_CONFIG* config, int iale, const int* atoms, DBCM_CHIP* chip,
                       const BCM_HPATH* alm_path) const;
    // The ALM's 64-bit LUT mask from its two LUT cells (-1 for none).
    uint64_t get_alm_lutmask(const U2B2_CONFIG* config, int top_atom, int bottom_atom, int iale,
                             const BCM_SYMBOL& mode) const;

    // The routing questions about ALM iale's bindings (routed edges of the
    // committed routing); false without a block.
    bool is_ale_ibr_edge_used(const U2B2_CONFIG* config, int iale, int src, int dst) const;
    bool is_ale_ibr_input_connected(const U2B2_CONFIG* config, int iale, int binding) const;
    bool is_ale_ibr_output_connected(const U2B2_CONFIG* config, int iale, int binding) const;
    // Per logical LUT input 0..5 of the atom, the physical pin 0..5 of the
    // half's LUT it was routed to, or -1 when unconnected.
    void get_lut_pin_rotation(const U2B2_CONFIG* config, int iale, int half, const U2B2_NETLIST::NODE* node,
                              int* rotation) const;
    // An atom's six-input mask with input i moved to pin rotation[i]. With
    // `trace` each step goes to the debug channel.
    static uint64_t rotate_lutmask(uint64_t mask, const int* rotation, bool trace = false);
    // An adder mask of two 16-entry sub-LUTs (the first, LUT 0, in the upper
    // half). With `trace` each step goes to the debug channel.
    static uint64_t rotate_adder_lutmask(uint64_t mask, const int* rotation, bool shared_arithmetic,
                                         bool trace = false);
    // Exchanges inputs i and j of a six-input mask.
    static uint64_t switch_inputs(uint64_t mask, int i, int j);

    const CDB_IBR_SYMBOL& binding_name(int iale, int binding) const { return m_ale_ports[iale][binding]; }

private:
    BCM_SYMBOL get_alm_lut_mode(const U2B2_CONFIG* config, int iale) const;
    void translate_lut_mode(const U2B2_CONFIG* config, int iale, const BCM_SYMBOL& mode, DBCM_INSTANCE& xlut) const;
    void translate_leout(const U2B2_CONFIG* config, int iale, bool top, DBCM_INSTANCE& leout) const;
    void translate_register_mode(const U2B2_CONFIG* config, int iale, bool top, DBCM_INSTANCE& reg) const;
    void translate_ef_input_sel(const U2B2_CONFIG* config, int iale, bool top, DBCM_INSTANCE& reg) const;
    void translate_regclk(const U2B2_CONFIG* config, int iale, bool top, DBCM_INSTANCE& reg) const;
    void translate_regclr(const U2B2_CONFIG* config, int iale, bool top, DBCM_INSTANCE& reg) const;
    void process_wire_lutmask(ASM_LUTMASK* target, int pin, int half) const;
    void process_regular_lutmask(const U2B2_CONFIG* config, int iale, int half, const BCM_SYMBOL& mode,
                                 const U2B2_NETLIST::NETLIST* netlist, const U2B2_NETLIST::NODE* node,
                                 ASM_LUTMASK* target, bool e0, bool e1, bool f0, bool f1) const;
    void process_adder_lutmask(const U2B2_CONFIG* config, int iale, int half, const U2B2_NETLIST::NETLIST* netlist,
                               const U2B2_NETLIST::NODE* node, ASM_LUTMASK* target, const BCM_SYMBOL& mode) const;
    bool is_atom_input_connected(const U2B2_NETLIST::NODE* node, int input_type) const;
    bool is_input_vcc(const U2B2_NETLIST::NODE* node, int input_type) const;
    bool is_atom_output_used(const U2B2_NETLIST::NODE* node, int output_type) const;

    BCM_SYMBOL m_alm_mode_names[ALES_PER_LAB];
    BCM_SYMBOL m_lut_modes[7];
    VSYM m_lut_inputs[6];
    int m_port_types[12];
    CDB_IBR_SYMBOL m_ale_ports[ALES_PER_LAB][U2B2_XJ_ALE_NUM_BINDINGS];
};
