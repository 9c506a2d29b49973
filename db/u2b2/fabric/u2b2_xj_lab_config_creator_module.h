// The configuration creator of the Caldrix logic block ("lab", families 41
// and 10): one record per "la_lab" instance; for a record with atoms it
// solves the block's control signals and packs and routes its ALMs, commits
// the routing to the block's intra-block routing graph and records each
// ALM's LUT mode; after translation it records the block's port maps by
// walking the committed routing.
#pragma once

#include <string>
#include <vector>

#include "blockgraphs.h"
#include "u2b2_cdb_u2b2_port_map_type_enum_translator_auto.h"
#include "u2b2_cdb_xj_lab_ibr_module.h"
#include "u2b2_config_creator_module.h"

class DBCM_INSTANCE;

class VX_EXPORT U2B2_XJ_LAB_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    static constexpr int NUM_ALMS = 10;

    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE();
    ~U2B2_XJ_LAB_CONFIG_CREATOR_MODULE() override;
    // Move-only: the LAB solver has one owner. A moved-from creator has no
    // solver; populating a record with atoms through it is an internal error.
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE(U2B2_XJ_LAB_CONFIG_CREATOR_MODULE&& other) noexcept;
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE& operator=(U2B2_XJ_LAB_CONFIG_CREATOR_MODULE&& other) noexcept;
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE(const U2B2_XJ_LAB_CONFIG_CREATOR_MODULE&) = delete;
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE& operator=(const U2B2_XJ_LAB_CONFIG_CREATOR_MODULE&) = delete;

    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    bool run_on_empty_blocks() const override { return false; }

    // Kept for callers; LUT rotations are not configurable here.
    static void tmp_set_lut_rotations_allowed(bool) {}

    // False only for a record of LUTRAM atoms without any logic cell or
    // register (left to the memory-mode module); true for an empty record.
    static bool might_be_logic_lab(const U2B2_CONFIG* config);
    // The property value of a solved ALM mode; the empty symbol for a mode
    // outside the table.
    static BCM_SYMBOL lut_mode_value(int mode);
    // "<UID>.lab.ibr.dot" with every character of the UID but letters,
    // digits, "_", "-" and "." made "_", so the file stays in the working
    // directory.
    static std::string dot_file_name(const char* uid);

    const SOLVER_HARDWARE_LAB* get_solver() const { return m_solver; }
    const BCM_SYMBOL& alm_mode_property(int alm) const { return m_alm_mode_names[alm]; }

private:
    void populate_empty(U2B2_CONFIG* config);
    void populate_non_empty(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device);

    // The walks of the port maps, from graph port `id` of `block`.
    static void find_timing_input(const CDB_IBR_BLOCK* block, unsigned id, std::vector<const CDB_IBR_BCM_PORT*>* found);
    static void find_timing_output(const CDB_IBR_BLOCK* block, unsigned id,
                                   std::vector<const CDB_IBR_BCM_PORT*>* found);
    static void find_top_level_inputs(const CDB_IBR_BLOCK* block, unsigned id,
                                      std::vector<const CDB_IBR_BCM_PORT*>* found);
    static void find_top_level_outputs(const CDB_IBR_BLOCK* block, unsigned id, std::vector<BCM_SYMBOL>* found);

    SOLVER_HARDWARE_LAB* m_solver;
    BCM_SYMBOL m_alm_mode_names[NUM_ALMS];
};
