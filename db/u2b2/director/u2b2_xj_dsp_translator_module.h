// The Caldrix DSP-block module ("dsp", families 41 and 10): its registrar and
// its translator, which puts the DSP atoms into their blocks' records (a
// floating-point atom hands its record to the module "fp_dsp") and writes
// each block's 81 settings from the record's properties in thirteen steps.
#pragma once

#include <cstdint>

#include "u2b2_module.h"
#include "vsym_property_table.h"
#include "vtl_bool_vector_sys.h"

class DBCM_INSTANCE;

class VX_EXPORT U2B2_XJ_DSP_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "dsp" for families 41 and 10; null for any other.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

// One block setting and how it is read from the record's property table.
struct VX_EXPORT U2B2_XJ_DSP_BCM_ALIGMENT {
    struct SYMBOL_ROW {
        const char* property_value;
        const char* setting_value;
    };
    struct BOOL_ROW {
        bool property_value;
        const char* setting_value;
    };

    U2B2_XJ_DSP_BCM_ALIGMENT();

    BCM_SYMBOL m_dsp_attribute;
    BCM_SYMBOL m_atom_setting;
    uint32_t m_data_type;  // 0 boolean, 1 symbol, 2 bit vector; 3 unset
    const SYMBOL_ROW* m_representation_table_symbol;
    const BOOL_ROW* m_representation_table_bool;
    uint64_t m_table_size;
    uint32_t m_bitvec_size;

    void apply(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) const;
    void apply_bool(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) const;
    void apply_symbol(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) const;
    void apply_bitvec(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) const;
    // The guarded writes: a first value stays, the same value again is
    // accepted, another value is an internal error naming both.
    static void set_symbol(DBCM_INSTANCE& instance, BCM_SYMBOL attribute, BCM_SYMBOL value);
    // Releases `value` (left empty) on every path.
    static void set_bitvec(DBCM_INSTANCE& instance, BCM_SYMBOL attribute, VTL_BOOL_VECTOR value);
};

class VX_EXPORT U2B2_XJ_DSP_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    // The first of "SMUX0" to "SMUX2" that no register flagged when "NO_CLOCK"
    // is flagged; "SMUX0" otherwise.
    static BCM_SYMBOL find_free_clock_mux(const VSYM_PROPERTY_TABLE& properties);
    // A clock-select property holding "NO_CLOCK" takes the mux.
    static void replace_no_clock(VSYM_PROPERTY_TABLE& properties, BCM_SYMBOL property, BCM_SYMBOL mux);

private:
    // The settings of one step, in table order; with a free mux each
    // property's "NO_CLOCK" is replaced by it just before the property is read.
    void translate_step(int step, DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties,
                        BCM_SYMBOL free_mux = BCM_SYMBOL());
    void translate_dsp_mode(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_preadder(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_sign(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_inversion(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_systolic(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_register_bypass(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_register_clocks(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_clock_sources(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_clock_enables(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_accumulator(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_chain(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_cascade(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
    void translate_fixed_settings(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties);
};
