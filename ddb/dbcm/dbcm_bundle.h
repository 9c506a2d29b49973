// The bundle: the chip being configured, the atom netlist, the port-map
// database and the block walker of the mapping flow in one place, and the
// process-wide holder of the current bundle.
#pragma once

#include "dbcm_instance_sys.h"
#include "dbcm_intent_sys.h"
#include "vx_export.h"

// Objects of the mapping flow and the compiler that the bundle only points to.
class CDB_ATOM_NETLIST;
class U2B2_PORT_MAP_DB;
class U2B2_BLC_WALKER;

// Owns none of the four objects; any of them may be null.
class VX_EXPORT DBCM_BUNDLE {
public:
    explicit DBCM_BUNDLE(DBCM_CHIP* chip = nullptr, CDB_ATOM_NETLIST* atom_netlist = nullptr,
                         U2B2_PORT_MAP_DB* port_map_db = nullptr, U2B2_BLC_WALKER* blc_walker = nullptr)
        : m_chip(chip), m_atom_netlist(atom_netlist), m_port_map_db(port_map_db), m_blc_walker(blc_walker) {}

    DBCM_CHIP* get_chip() const { return m_chip; }
    CDB_ATOM_NETLIST* get_atom_netlist() const { return m_atom_netlist; }
    U2B2_PORT_MAP_DB* get_port_map_db() const { return m_port_map_db; }
    U2B2_BLC_WALKER* get_blc_walker() const { return m_blc_walker; }
    void set_blc_walker(U2B2_BLC_WALKER* blc_walker) { m_blc_walker = blc_walker; }
    // The chip's device; internal error without chip.
    const DBCM_DEVICE* get_device() const;

private:
    DBCM_CHIP* m_chip;
    CDB_ATOM_NETLIST* m_atom_netlist;
    U2B2_PORT_MAP_DB* m_port_map_db;
    U2B2_BLC_WALKER* m_blc_walker;
};

// Holds (and deletes) the current bundle, never the objects inside it.
class VX_EXPORT DBCM_BUNDLE_SINGLETON {
public:
    static void create_instance(DBCM_BUNDLE* bundle);
    static DBCM_BUNDLE_SINGLETON* get_instance() { return s_instance; }
    static DBCM_BUNDLE* get_bundle() { return s_instance ? s_instance->m_bundle : nullptr; }
    static void destroy_instance();

protected:
    explicit DBCM_BUNDLE_SINGLETON(DBCM_BUNDLE* bundle) : m_bundle(bundle) {}
    ~DBCM_BUNDLE_SINGLETON() { delete m_bundle; }
    DBCM_BUNDLE_SINGLETON(const DBCM_BUNDLE_SINGLETON&) = delete;
    DBCM_BUNDLE_SINGLETON& operator=(const DBCM_BUNDLE_SINGLETON&) = delete;

private:
    DBCM_BUNDLE* m_bundle;
    static DBCM_BUNDLE_SINGLETON* s_instance;
};
