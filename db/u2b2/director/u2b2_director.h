// The mapping director: one run of the mapping flow over the compilation's
// chip database entry, layer by layer (records created, atoms grouped,
// records populated and translated, port maps and port inversion recorded),
// and the check operation that runs the port-map coverage check over a bundle.
#pragma once

#include "u2b2_netlist.h"
#include "vx_export.h"

class CDB_CHIP_DB_ENTRY;
class DBCM_BUNDLE;
class DBCM_CHIP;
class DBCM_DEVICE;
class U2B2_CFG_DB;
class U2B2_PORT_MAP_DB;

class VX_EXPORT U2B2_DIRECTOR_ARGS {
public:
    U2B2_DIRECTOR_ARGS(bool is_incremental, bool is_post_fit)
        : m_is_incremental(is_incremental), m_is_post_fit(is_post_fit) {}
    static U2B2_DIRECTOR_ARGS get_post_fpp_args() { return U2B2_DIRECTOR_ARGS(true, false); }
    static U2B2_DIRECTOR_ARGS get_post_fit_args() { return U2B2_DIRECTOR_ARGS(false, true); }
    static U2B2_DIRECTOR_ARGS get_default_args() { return get_post_fpp_args(); }

    bool is_incremental() const { return m_is_incremental; }
    // Every record is processed, with atoms or without.
    bool is_post_fit() const { return m_is_post_fit; }

private:
    friend class U2B2_DIRECTOR;
    U2B2_DIRECTOR_ARGS() : U2B2_DIRECTOR_ARGS(false, true) {}

    bool m_is_incremental;
    bool m_is_post_fit;
};

class VX_EXPORT U2B2_DIRECTOR {
public:
    U2B2_DIRECTOR() : m_args(U2B2_DIRECTOR_ARGS::get_default_args()) {}

    void work(CDB_CHIP_DB_ENTRY* entry) { work(entry, U2B2_DIRECTOR_ARGS::get_default_args()); }
    void work(CDB_CHIP_DB_ENTRY* entry, const U2B2_DIRECTOR_ARGS& args);
    void tmp_set_lut_rotations_allowed(bool) {}

    // The steps of one layer.
    void create_configs(const DBCM_DEVICE* device, U2B2_CFG_DB* db, unsigned layer);
    void group_atoms(U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device, const U2B2_CFG_DB* db,
                     unsigned layer);
    void populate_configs(U2B2_CFG_DB* db, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device,
                          U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE* bridge,
                          U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* abstraction);
    void translate(U2B2_CFG_DB* db, DBCM_CHIP* chip);
    void port_map_timing(U2B2_PORT_MAP_DB* port_map, const U2B2_CFG_DB* db, const DBCM_CHIP* chip);
    void port_map_top_level(U2B2_PORT_MAP_DB* port_map, const U2B2_CFG_DB* db, const DBCM_CHIP* chip);
    void rpi_map(const U2B2_PORT_MAP_DB* port_map, const U2B2_CFG_DB* db, DBCM_CHIP* chip);

    const U2B2_DIRECTOR_ARGS& get_args() const { return m_args; }

private:
    // Resets the bundle's chip, port map and walker, or makes them and the bundle.
    void initialize(CDB_CHIP_DB_ENTRY* entry, const U2B2_DIRECTOR_ARGS& args);
    // Whether a record takes part in the record steps.
    bool is_skipped(const class U2B2_CONFIG* config, const class U2B2_MODULE* module) const;
    // Runs a record step (profiling scope `step`) over the records that take part, in the database's order.
    template <class F>
    void for_each_record(const char* step, const U2B2_CFG_DB* db, F f) const;

    U2B2_DIRECTOR_ARGS m_args;
};

class VX_EXPORT U2B2_CHECK_OP {
public:
    explicit U2B2_CHECK_OP(const DBCM_BUNDLE* bundle) : m_bundle(bundle) {}
    // Runs the coverage check for the top-level and then the timing map on
    // one check object, whose counts add up over both; always true.
    bool work() const;

private:
    const DBCM_BUNDLE* m_bundle;
};
