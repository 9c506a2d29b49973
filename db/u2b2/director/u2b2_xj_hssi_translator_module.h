// The Caldrix transceiver module ("hssi", families 41 and 10): its registrar
// and its translator, which only puts the transceiver atoms into their
// blocks' records (the creator port-maps them); the settings of transceiver
// blocks are written by another tool.
#pragma once

#include "u2b2_module.h"
#include "u2b2_xj_hssi_common_module.h"

class VX_EXPORT U2B2_XJ_HSSI_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "hssi" for families 41 and 10; null for any other.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_XJ_HSSI_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE,
                                                 protected U2B2_XJ_HSSI_COMMON_MODULE {
public:
    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    // Writes nothing.
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    // Whether an element name begins (case-sensitively) with "HSSI",
    // "LC_PLL", "CDR_PLL" or "CMU_FPLL".
    static bool is_transceiver_element(const char* name);
};
