// The family-8 logic-block module ("lab"): its registrar and its translator,
// which puts logic-cell and register atoms into their blocks' records and
// writes each block's look-up-table mode and the output selection of its
// twenty logic-element outputs.
#pragma once

#include "u2b2_module.h"

class VX_EXPORT U2B2_QM_LAB_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "lab" for family 8, null for any other.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_QM_LAB_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    static constexpr int NUM_OUTPUTS = 20;

    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    // The flags of every register of the record are gathered first and the
    // sixty output settings written once.
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    // The logic-element output of a register at sub-location z:
    // 2 x (z div 6) + (z mod 3); internal error past the twenty outputs.
    static int output_index(int z);
    // Whether a LE_BUFFER at index component `index` selects the first
    // buffer of its output (remainder modulo 4, sign of the dividend, not 0).
    static bool selects_first_buffer(int index) { return static_cast<int16_t>(index) % 4 != 0; }
};
