// The port-inversion (RPI) bits of the ports of one block instance of a
// chip, keyed by port id; only ports that the device feeds through an RPI
// mux can hold one.
#pragma once

#include <string>

#include "dbcm_device.h"
#include "dbcm_instance_sys.h"
#include "pdb_vtl_sys.h"
#include "vgl_types.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"

class VX_EXPORT DBCM_RPI : public PDB_OBJECT<DBCM_RPI> {
    PDB_PERSISTENT_CLASS(DBCM_RPI, PDB_DDB_SEG_BASE)
public:
    using RPI_MAP = VTL_HASH_LITE<VGL::UID32, bool, VTL_OPS<VGL::UID32>>;
    using const_iterator = RPI_MAP::const_iterator;

    DBCM_RPI(const BCM_HPATH* hpath, const DBCM_DEVICE* device) : m_hpath(hpath), m_device(device) {}
    // For archive reading: empty table, no path, no device.
    DBCM_RPI() = default;
    DBCM_RPI(const DBCM_RPI& other) : m_map(other.m_map), m_hpath(other.m_hpath), m_device(other.m_device) {}
    DBCM_RPI& operator=(const DBCM_RPI& other) {
        m_map = other.m_map;
        m_hpath = other.m_hpath;
        m_device = other.m_device;
        return *this;
    }

    const BCM_HPATH* get_hpath() const { return m_hpath; }
    const DBCM_DEVICE* get_device() const { return m_device; }
    RPI_MAP& get_rpi_map() { return m_map; }
    const RPI_MAP& get_rpi_map() const { return m_map; }
    const_iterator rpi_begin() const { return m_map.begin(); }
    const_iterator rpi_end() const { return m_map.end(); }

    bool has_rpi_setting(VGL::UID32 port) const { return m_map.contains(port); }
    bool get_rpi_bit(VGL::UID32 port) const;
    // Records the bit; the other value than the one held is an internal error.
    void set_rpi_bit(VGL::UID32 port, bool bit);
    void unset_rpi_bit(VGL::UID32 port);

private:
    // Internal error with the port's name and owning path when it has no mux.
    void require_mux(VGL::UID32 port) const;
    [[noreturn]] void port_error(const char* format, VGL::UID32 port) const;

    RPI_MAP m_map;
    const BCM_HPATH* m_hpath = nullptr;
    const DBCM_DEVICE* m_device = nullptr;
};
