// The configuration creator of the family-8 IO register and strobe blocks
// ("ioregdqs"): one record per "ir_ioregdqs16" instance whose child records
// mirror the block's hardware tree, with the block's x4 pin groups named on
// it; population files every atom in the sub-block record its place
// hierarchy names, with its index among the same-type blocks of its parent,
// then tells every strobe-logic record ("ir_dqs_lgc_top") where its DQS
// delay chain is driven from. The timing map sends every term of the block's
// atoms to one block port; a debug dump lists the records and their atoms.
#pragma once

#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cellnetlist.h"
#include "dstr_translator.h"
#include "symboltable.h"
#include "u2b2_config_creator_module.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class DEV_DIE_INFO;
class DYGR_DIE_INFO;
class DYGR_PLACE_HIERARCHY;
class DYGR_PLACE_INFO;

class VX_EXPORT U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    using HIER_LEVELS = std::vector<std::pair<DEV_ELEMENT_ENUM, unsigned>>;

    U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE() = default;
    // The atom map is copied entry by entry.
    U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE(const U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE&) = default;
    U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE& operator=(const U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE&) = default;
    ~U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE() override = default;

    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB*, const U2B2_CONFIG*, const DBCM_CHIP*) override {}

    // Tokens 1 to 4 of the block's path name (split at "_") name its x4
    // groups "x1", "x17", "x18", "x19".
    void annotate_x16_to_x4_mapping(U2B2_CONFIG* config);
    // The map from atom id to node, rebuilt only for another netlist than the
    // one it was built from.
    void sync_atom_map(CDB_ATOM_NETLIST* netlist);
    CDB_ATOM_NODE* get_atom_from_id(unsigned id) const;
    void populate_software_hier_vector(unsigned gid, HIER_LEVELS& levels, const DEV_DIE_INFO* die,
                                       const DYGR_PLACE_HIERARCHY* hierarchy) const;
    int get_index_relative_to_blocks_of_same_type(unsigned gid, const DYGR_PLACE_INFO* place,
                                                  const DYGR_PLACE_HIERARCHY* hierarchy) const;
    void add_atom_to_config(U2B2_CONFIG* config, unsigned atom, int index) const;
    void add_atom_to_config_hier(U2B2_CONFIG* config, unsigned atom, int index) const;

    void populate_config_hier(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device);
    void populate_config_level(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device);
    void populate_ir_dqs_lgc_top(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device);
    // "SAME_TYPE_INDEX_<atom>"; absent or -1 is an internal error.
    int get_same_type_index(int atom, const U2B2_CONFIG* config) const;
    // The one atom of that type, element and index (a null implementation),
    // or the one atom of that implementation; null when none.
    CDB_ATOM_NODE* get_atom(const U2B2_CONFIG* config, const BASIC_ATOM_TYPE_SYMBOL& type,
                            const LOCATION_ELEMENT_SYMBOL& element, const PHYS_IMPL_SYMBOL& phys_impl,
                            int index) const;
    CDB_ATOM_NODE* get_atom(const U2B2_CONFIG* config, CDB_ATOM_BASIC_TYPE type, DEV_ELEMENT_ENUM element,
                            DEV_PHYS_IMPL_ENUM phys_impl, int index) const;

    // "<path>.dump" (the path's name characters kept, others "_").
    void dump_config(U2B2_CONFIG* config);
    void dump_config_helper(U2B2_CONFIG* config, FILE* file);
    // The dump file's name for a path text.
    static std::string dump_file_name(const std::string& path_text);

private:
    void place_io_atom(U2B2_CONFIG* block, unsigned atom, const HIER_LEVELS& levels, const DEV_DIE_INFO* die,
                       int index) const;
    void place_dqs_atom(U2B2_CONFIG* block, unsigned atom, const HIER_LEVELS& levels, int index) const;

    std::unordered_map<unsigned, CDB_ATOM_NODE*> m_atom_map;
    const CDB_ATOM_NETLIST* m_atom_map_netlist = nullptr;
};
