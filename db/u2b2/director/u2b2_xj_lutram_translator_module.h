// The Caldrix memory-mode logic-block module ("mlab", families 41 and 10):
// its registrar and its translator. The translator puts the atoms placed at
// memory-mode logic elements ("MP_MLAB_COMB") into their blocks' records and
// writes each record: a record whose lowest atom is a memory atom
// ("LUTRAM") through the memory-mode attribute translation, any other as a
// logic block (the memory sub-block in LUT mode, then the owned logic-block
// translator).
#pragma once

#include <memory>

#include "u2b2_lutram_attribute_translator.h"
#include "u2b2_module.h"
#include "u2b2_xj_lab_translator_module.h"

class VX_EXPORT U2B2_XJ_LUTRAM_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "mlab" for families 41 and 10; for any other a debug line and null.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_XJ_LUTRAM_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    U2B2_XJ_LUTRAM_TRANSLATOR_MODULE();
    ~U2B2_XJ_LUTRAM_TRANSLATOR_MODULE() override;
    U2B2_XJ_LUTRAM_TRANSLATOR_MODULE(const U2B2_XJ_LUTRAM_TRANSLATOR_MODULE&) = delete;
    U2B2_XJ_LUTRAM_TRANSLATOR_MODULE& operator=(const U2B2_XJ_LUTRAM_TRANSLATOR_MODULE&) = delete;

    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    const U2B2_XJ_LAB_TRANSLATOR_MODULE* get_lab_translator() const { return m_lab_translator; }
    // Whether the attribute translator of a memory-mode record is still held
    // (it is released once its record is written).
    bool holds_attribute_translator() const { return m_attribute_translator != nullptr; }

private:
    void translate_lutram(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void check_lutram_record();

    std::unique_ptr<U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR> m_attribute_translator;
    U2B2_CONFIG* m_config = nullptr;
    U2B2_XJ_LAB_TRANSLATOR_MODULE* m_lab_translator;
};
