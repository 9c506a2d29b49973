// The UIB module ("uib", families 41 and 10): its registrar and its
// translator. The translator files the write-side and read-side atoms in
// their blocks' records and, per record, runs the four record checks and
// writes the block's settings through the UIB attribute translation; a
// record without atoms gets the settings of an unused block.
#pragma once

#include <memory>

#include "u2b2_module.h"
#include "u2b2_uib_attribute_translator.h"

class VX_EXPORT U2B2_XJ_UIB_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "uib" for families 41 and 10; for any other a debug line and null.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_XJ_UIB_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    U2B2_XJ_UIB_TRANSLATOR_MODULE() = default;
    ~U2B2_XJ_UIB_TRANSLATOR_MODULE() override = default;
    U2B2_XJ_UIB_TRANSLATOR_MODULE(const U2B2_XJ_UIB_TRANSLATOR_MODULE&) = delete;
    U2B2_XJ_UIB_TRANSLATOR_MODULE& operator=(const U2B2_XJ_UIB_TRANSLATOR_MODULE&) = delete;

    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    const U2B2_UIB_ATTRIBUTE_TRANSLATOR* get_attribute_translator() const { return m_attribute_translator.get(); }
    const U2B2_CONFIG* get_config() const { return m_config; }

private:
    void validate();
    void write_settings(U2B2_CONFIG* config, DBCM_CHIP* chip, bool empty);

    std::unique_ptr<U2B2_UIB_ATTRIBUTE_TRANSLATOR> m_attribute_translator;
    U2B2_CONFIG* m_config = nullptr;
};
