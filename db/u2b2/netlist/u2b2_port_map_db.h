// The port-map database: which physical ports of the block configuration
// model each logical port was mapped to, per kind (timing, top level), the
// ports declared to need no map of a kind, and per atom the register and
// unregister ports that received timing maps.
#pragma once

#include <string>
#include <vector>

#include "pdb_sys.h"
#include "pdb_vtl_sys.h"
#include "u2b2_cdb_u2b2_port_map_type_enum_translator_auto.h"
#include "u2b2_logical_port.h"
#include "vgl_types.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"

class DBCM_DEVICE;

class VX_EXPORT U2B2_PORT_MAP_DB : public PDB_OBJECT<U2B2_PORT_MAP_DB> {
    PDB_PERSISTENT_CLASS(U2B2_PORT_MAP_DB, PDB_CDB_SEG_BASE)

public:
    using ID_VECTOR = std::vector<VGL::UID32>;
    using PORT_VECTOR = std::vector<U2B2_LOGICAL_PORT>;
    using PORT_MAP = VTL_HASH_LITE<U2B2_LOGICAL_PORT, ID_VECTOR, U2B2_LOGICAL_PORT_OPS>;
    using UNPORT_MAP = VTL_HASH_LITE<U2B2_LOGICAL_PORT, bool, U2B2_LOGICAL_PORT_OPS>;
    using REGISTER_MAP = VTL_HASH_LITE<unsigned, PORT_VECTOR, VTL_OPS<unsigned>>;

    U2B2_PORT_MAP_DB() = default;
    U2B2_PORT_MAP_DB(const U2B2_PORT_MAP_DB&) = default;
    U2B2_PORT_MAP_DB& operator=(const U2B2_PORT_MAP_DB&) = default;
    // Writes the hash statistics of the timing map, then of the top-level map.
    ~U2B2_PORT_MAP_DB();

    // Appends the id to the port's ids of the kind.
    void map(const U2B2_LOGICAL_PORT& port, VGL::UID32 id, U2B2_PORT_MAP_TYPE_ENUM type);
    // The port's ids of the kind; a shared empty vector when it has none.
    const ID_VECTOR& get(const U2B2_LOGICAL_PORT& port, U2B2_PORT_MAP_TYPE_ENUM type) const;
    // Declares that the port needs no top-level (timing) map; refused when it
    // has one already (the declaration is entered first).
    void unmap(const U2B2_LOGICAL_PORT& port);
    void timing_unmap(const U2B2_LOGICAL_PORT& port);
    bool has_unmap(const U2B2_LOGICAL_PORT& port) const { return m_unport_map.contains(port); }
    bool has_timing_unmap(const U2B2_LOGICAL_PORT& port) const { return m_timing_unport_map.contains(port); }
    const PORT_VECTOR& get_logical_registers_for_atom(unsigned atom_id) const;
    const PORT_VECTOR& get_logical_unregisters_for_atom(unsigned atom_id) const;
    // Empties both maps and both per-atom lists; the unmap tables stay.
    void reset();

    PORT_MAP::const_iterator begin_timing_port_map() const { return m_port_map_timing.begin(); }
    PORT_MAP::const_iterator end_timing_port_map() const { return m_port_map_timing.end(); }
    PORT_MAP::const_iterator begin_top_level_port_map() const { return m_port_map_top_level.begin(); }
    PORT_MAP::const_iterator end_top_level_port_map() const { return m_port_map_top_level.end(); }
    UNPORT_MAP::const_iterator begin_unport_map() const { return m_unport_map.begin(); }
    UNPORT_MAP::const_iterator end_unport_map() const { return m_unport_map.end(); }
    UNPORT_MAP::const_iterator begin_timing_unport_map() const { return m_timing_unport_map.begin(); }
    UNPORT_MAP::const_iterator end_timing_unport_map() const { return m_timing_unport_map.end(); }
    REGISTER_MAP::const_iterator begin_register_map() const { return m_register_map.begin(); }
    REGISTER_MAP::const_iterator end_register_map() const { return m_register_map.end(); }

    // Writes one map as text lines "atom,port,offset ==> block/port", sorted
    // by atom, port symbol and offset ("--" for block and port without a
    // device). A file that cannot be opened is left alone.
    void debug_dump(const char* file_name, U2B2_PORT_MAP_TYPE_ENUM type, const DBCM_DEVICE* device) const;

    // The project database of the current revision (base name "u2b2_db_port")
    // or a named archive file. A failed write leaves a debug line; a failed
    // read gives null. The caller owns a database read.
    static void write_to_pdb(U2B2_PORT_MAP_DB* db);
    static void write_to_pdb(U2B2_PORT_MAP_DB* db, const std::string& file_name);
    static U2B2_PORT_MAP_DB* read_from_pdb();
    static U2B2_PORT_MAP_DB* read_from_pdb(const std::string& file_name);

private:
    static std::string get_revision_name();

    void map_timing(const U2B2_LOGICAL_PORT& port, VGL::UID32 id);
    void map_top_level(const U2B2_LOGICAL_PORT& port, VGL::UID32 id);
    const PORT_MAP& table_of(U2B2_PORT_MAP_TYPE_ENUM type) const;

    PORT_MAP m_port_map_timing;
    PORT_MAP m_port_map_top_level;
    UNPORT_MAP m_unport_map;
    UNPORT_MAP m_timing_unport_map;
    REGISTER_MAP m_register_map;
    REGISTER_MAP m_unregister_map;
};

// A port's ids are 32-bit values: nothing in them for a failed read to
// release, so the port maps' entries are read in batches.
template <>
struct PDB_K_HOLDS_NO_OBJECT<PDB_K_SEQUENCE<PDB_K_OBJ>, U2B2_PORT_MAP_DB::ID_VECTOR> : std::true_type {};
