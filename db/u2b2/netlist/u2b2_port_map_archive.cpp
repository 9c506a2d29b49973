// The port-map database in the project database of the current revision or in
// a named archive file: one unnamed compiler-database segment holding the
// database as "ptr".
#include <cinttypes>

#include "basicutil.h"
#include "dbm_pdb_helper_sys.h"
#include "heapsvc.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_port_map_db.h"

namespace {

const char kDatabaseName[] = "u2b2_db_port";

// Reads the database of an open archive file; only the persistence
// library's exception is caught (and posted). Null when the file is missing,
// holds no segment or is damaged; what was read is freed then.
U2B2_PORT_MAP_DB* read_file_catching_database_errors(const std::string& path) {
    U2B2_PORT_MAP_DB* db = nullptr;
    try {
        PDB_ARCHIVE archive("");
        if (path.empty() || !archive.open(path.c_str())) return nullptr;
        PDB_SEGMENT_READER reader(archive, PDB_CDB_SEG_BASE::s_segment_info, "", PDB_CDB_SEG_BASE::extension());
        reader.set_module_tag(VX_MODULE_TAG);
        if (!pdb_read_root(reader, db)) db = nullptr;
        archive.close();
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
        db = nullptr;
    }
    return db;
}

}  // namespace

std::string U2B2_PORT_MAP_DB::get_revision_name() { return dbm_pdb_current_revision_name(); }

void U2B2_PORT_MAP_DB::write_to_pdb(U2B2_PORT_MAP_DB* db) {
    GEN_PROFILER profiler("U2B2_CDB", "Write U2B2_PORT_MAP_DB to project DB");
    dbm_pdb_write_object<U2B2_PORT_MAP_DB, PDB_CDB_SEG_BASE>(db, get_revision_name(), kDatabaseName, 9, 0);
}

void U2B2_PORT_MAP_DB::write_to_pdb(U2B2_PORT_MAP_DB* db, const std::string& file_name) {
    if (db == nullptr) MSG_INTERNAL_ERROR::report("port_map_db!= NULL", VX_MODULE_TAG, "u2b2_port_map_db", __LINE__);
    // The file is committed whole or not at all; a failure is posted.
    const bool ok = dbm_pdb_write_file<PDB_CDB_SEG_BASE>(file_name, [&](PDB_SEGMENT_WRITER& writer) {
        return pdb_write_root(writer, db, 7, CLW_COMPRESSION_NONE);
    });
    u2b2_netlist_debug(ok ? "U2B2_PORT_MAP_DB::write_to_pdb() wrote %s"
                          : "U2B2_PORT_MAP_DB::write_to_pdb() failed to write %s",
                       file_name.c_str());
}

U2B2_PORT_MAP_DB* U2B2_PORT_MAP_DB::read_from_pdb() {
    GEN_PROFILER profiler("U2B2_CDB", "Read U2B2_PORT_MAP_DB from project DB");
    return dbm_pdb_read_object<U2B2_PORT_MAP_DB, PDB_CDB_SEG_BASE>(get_revision_name(), kDatabaseName);
}

U2B2_PORT_MAP_DB* U2B2_PORT_MAP_DB::read_from_pdb(const std::string& file_name) {
    GEN_PROFILER profiler("U2B2_CDB", "Read U2B2_PORT_MAP_DB from PDB");
    const long long before = MEM_MANAGER::current_total_memory();
    U2B2_PORT_MAP_DB* db = read_file_catching_database_errors(file_name);
    u2b2_netlist_debug(db ? "U2B2_PORT_MAP_DB::read_from_pdb() read %s"
                          : "U2B2_PORT_MAP_DB::read_from_pdb() failed to read %s",
                       file_name.c_str());
    const int64_t grown = static_cast<int64_t>(MEM_MANAGER::current_total_memory() - before);
    u2b2_netlist_debug("U2B2_PORT_MAP_DB::read_from_pdb() allocated %" PRId64 " bytes of memory", grown);
    return db;
}
