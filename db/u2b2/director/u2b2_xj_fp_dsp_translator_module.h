// The Caldrix floating-point DSP module ("fp_dsp", families 41 and 10): its
// registrar and its translator, which writes each block's settings straight
// from the block's floating-point atom through the DSP translator utility.
// Its records are DSP records the DSP translator moved to it.
#pragma once

#include "u2b2_module.h"

class VX_EXPORT U2B2_XJ_FP_DSP_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "fp_dsp" for families 41 and 10; null for any other.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_XJ_FP_DSP_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    // Does nothing: the DSP translator groups the atoms.
    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    // The record's lowest floating-point atom (its lowest atom when it holds
    // none) translated; a record without atoms gets the defaults alone.
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;
};
