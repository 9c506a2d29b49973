// The Caldrix clock-network module ("dcm", families 41 and 10): its registrar
// and its translator, which puts the atoms placed in clock-network tiles into
// the tiles' records and writes every tile record and its descendants of a
// known block type: first the block's default settings, then the record's
// own "cc_dcm" properties, which the creator decided from the routing.
#pragma once

#include "u2b2_module.h"

class VX_EXPORT U2B2_XJ_DCM_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "dcm" for families 41 and 10; null for any other.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_XJ_DCM_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    U2B2_XJ_DCM_TRANSLATOR_MODULE();

    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    // The nine tile types; the five bottom ones.
    bool is_dcm_type(const BCM_SYMBOL& type) const;
    bool is_bottom_dcm_type(const BCM_SYMBOL& type) const;
    // The fourteen block types whose settings are written (tiles and the
    // blocks inside them).
    bool is_translated_type(const BCM_SYMBOL& type) const;

    void set_default_settings(const U2B2_CONFIG* config, DBCM_CHIP* chip) const;
    void set_property_settings(const U2B2_CONFIG* config, DBCM_CHIP* chip) const;
    void translate_config(const U2B2_CONFIG* config, DBCM_CHIP* chip) const;
    void translate_config_level(const U2B2_CONFIG* config, DBCM_CHIP* chip) const;
    void translate_config_hier(const U2B2_CONFIG* config, DBCM_CHIP* chip) const;

private:
    BCM_SYMBOL m_symbols[15];
};
