// The IO PLL translator: the settings of a "pm_iopll" instance and of its
// sub-instances from the IOPLL atom's cell parameters. Each attribute reads
// the parameter whose key is "iopll_" and a body formed from the
// sub-instance's and the attribute's names; the parameter's kind (enumerated,
// Boolean, time, integer) chooses the setting. It belongs to no module: the
// IO tile translator makes one for each IO PLL record it translates.
#pragma once

#include <cstdint>
#include <string>

#include "u2b2_module.h"

class BCM_HPATH;
class DBCM_CHIP;
class U2B2_CONFIG;

class VX_EXPORT U2B2_XJ_PLL_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    // Files every atom whose top-level element is "PLL" or "AUX" in the
    // record of the device's instance at its top-level location.
    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    // The record of a "pm_iopll" instance holding its IOPLL atom.
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    // The key body of attribute `attribute` under sub-instance `instance`;
    // `parent` is the name of the sub-instance's parent (read under
    // "xpm_fine_dly" only). False when the attribute is skipped. Sets
    // `*invert` for the attributes whose Boolean sense is reversed.
    static bool key_body(const std::string& instance, const std::string& attribute, const std::string& parent,
                         std::string* body, bool* invert);
    // "c_cnt_<n>_" or "m_cnt_" for a counter instance name (any letter case).
    static bool get_counter_prefix(const std::string& counter_name, std::string* prefix);
    // Removes everything up to and including the first "pll_" (or, without
    // one, the first "PLL_").
    static void strip_pll_prefix(std::string* value);
    // The setting position of a time parameter by its debug name and value
    // in picoseconds; -1 when the name is none of the delay keys.
    static int time_position(const char* debug_name, int64_t value);

private:
    void translate_iopll_config(U2B2_CONFIG* config, DBCM_CHIP* chip, const BCM_HPATH* path, int atom_id);
};
