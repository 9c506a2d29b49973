// The process-wide manager of the configuration store: the layer databases,
// the location and layer of every atom, the atoms of each layer and the
// record that holds each atom. Only the locations are archived, in the
// revision's project database "u2b2_db_cfg_db".
#pragma once

#include <set>
#include <string>
#include <vector>

#include "pdb_vtl_sys.h"
#include "u2b2_cfg_db.h"
#include "vgl_types.h"
#include "vtl_hash_lite_sys.h"

// The two maps keyed by atom id hold an entry for every atom of the design,
// often millions: their pools grow the chunks fourfold up to 4 MB, so that
// the nodes lie together in memory and a pass over the atoms streams through
// them instead of hopping between small chunks among other allocations.
struct U2B2_ATOM_MAP_POOL_SETUP {
    static const VTL_MEM_POOL_SETUP_TABLE& get() {
        static const VTL_MEM_POOL_SETUP_TABLE setup = {4, 512, 4u << 20, 4, 7};
        return setup;
    }
};
template <>
struct VTL_HASH_LITE_POOL_SETUP<unsigned, GEN_COORD, VTL_OPS<unsigned>> : U2B2_ATOM_MAP_POOL_SETUP {};
template <>
struct VTL_HASH_LITE_POOL_SETUP<unsigned, U2B2_CONFIG*, VTL_OPS<unsigned>> : U2B2_ATOM_MAP_POOL_SETUP {};

class VX_EXPORT U2B2_CFG_DB_MANAGER : public PDB_OBJECT<U2B2_CFG_DB_MANAGER> {
    PDB_PERSISTENT_CLASS(U2B2_CFG_DB_MANAGER, PDB_CDB_SEG_BASE)
public:
    using LOCATION_MAP = VTL_HASH_LITE<unsigned, GEN_COORD, VTL_OPS<unsigned>>;
    using CONFIG_MAP = VTL_HASH_LITE<unsigned, U2B2_CONFIG*, VTL_OPS<unsigned>>;
    using ATOM_SET = std::set<unsigned>;

    static U2B2_CFG_DB_MANAGER* create_instance();
    static U2B2_CFG_DB_MANAGER* get_instance() { return s_instance; }
    static U2B2_CFG_DB_MANAGER* get_or_create_instance();
    static void destroy_instance();

    ~U2B2_CFG_DB_MANAGER();
    U2B2_CFG_DB_MANAGER(const U2B2_CFG_DB_MANAGER&) = delete;
    U2B2_CFG_DB_MANAGER& operator=(const U2B2_CFG_DB_MANAGER&) = delete;

    U2B2_CFG_DB* get_or_create(unsigned layer);
    void destroy(unsigned layer);
    // Forgets a design: every layer database with its records, every
    // location and the atom-to-record map.
    void clear();
    // The slots of layer databases (some may be null).
    std::size_t get_num_layer_slots() const { return m_layer_dbs.size(); }
    unsigned get_num_layers() const { return static_cast<unsigned>(m_atom_ids_by_layer.size()); }

    void set_location(unsigned atom, const GEN_COORD& location);
    // (0, 0, 0, -1) for an atom without a location; with `top_level`, x, y
    // and z of the top-level block that holds it.
    GEN_COORD get_location(unsigned atom, bool top_level) const;
    unsigned get_global_id(unsigned atom, bool top_level) const;
    void clear_location(unsigned atom);
    void clear_all_locations();
    const ATOM_SET* get_atoms_on_layer(unsigned layer_id) const;

    void set_config(unsigned atom, U2B2_CONFIG* config);
    U2B2_CONFIG* get_config(unsigned atom) const;
    void clear_id_to_config(unsigned atom);
    void clear_all_id_to_configs() { m_id_to_config.clear(false, false); }

    static void write_to_pdb();
    static void read_from_pdb();

private:
    friend struct U2B2_CFG_DB_MANAGER_ARCHIVE;
    U2B2_CFG_DB_MANAGER() = default;
    static std::string get_revision_name();
    // The place-block global id of a stored location.
    static unsigned place_global_id(const GEN_COORD& location, bool top_level);

    std::vector<U2B2_CFG_DB*> m_layer_dbs;
    LOCATION_MAP m_id_to_location;
    CONFIG_MAP m_id_to_config;
    std::vector<ATOM_SET*> m_atom_ids_by_layer;

    static U2B2_CFG_DB_MANAGER* s_instance;
};
