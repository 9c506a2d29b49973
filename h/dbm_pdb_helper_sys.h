// One object in the project database of a revision: the archive that
// gen_generate_pdb_filename names from the revision and a database name,
// holding the unnamed device-database segment with the object as "ptr".
#pragma once

#include <string>
#include <sys/stat.h>

#include "basicutil.h"
#include "diagpost.h"
#include "pdb_sys.h"

// Writes the object (compression type 0: uncompressed at level -1; 1: zlib at
// `level`); false, with the debug line "An error occurred while writing the
// database.", when any step fails, the close included: the archive is
// committed whole or not at all.
template <class T>
bool dbm_pdb_write_object(T* object, const std::string& revision, const char* database, int level,
                          int compression_type) {
    CLW_COMPRESSION_TYPE type = CLW_COMPRESSION_NONE;
    if (compression_type == 0) {
        level = -1;
    } else if (compression_type == 1) {
        type = CLW_COMPRESSION_ZLIB;
    } else {
        MSG_INTERNAL_ERROR::report("Unsupported compression type.", VX_MODULE_TAG, "h/dbm_pdb_helper_sys", __LINE__);
    }
    bool ok = false;
    try {
        const std::string path = gen_generate_pdb_filename(revision, database ? database : "");
        if (path.empty()) throw PDB_DATABASE_EXCEPTION("No project-database file for revision \"" + revision + "\"");
        ::mkdir(gen_get_project_db_directory().c_str(), 0777);
        PDB_ARCHIVE archive("");
        if (!archive.open(path.c_str())) throw PDB_DATABASE_EXCEPTION("Cannot open archive " + path + " for writing");
        {
            PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
            ok = pdb_write_root(writer, object, level, type);
        }
        ok = archive.close() && ok;
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
        ok = false;
    } catch (const ERR_MSG_EXCEPTION& e) {
        e.post();
        ok = false;
    }
    if (!ok) msg_local_debug(VX_MODULE_TAG, MSG_D_LEVEL_2, "An error occurred while writing the database.");
    return ok;
}

// The object read back, or null (a missing file, a damaged archive: the
// exception's message is posted and every object read is freed).
template <class T>
T* dbm_pdb_read_object(const std::string& revision, const char* database) {
    T* object = nullptr;
    try {
        const std::string path = gen_generate_pdb_filename(revision, database ? database : "");
        if (path.empty()) return nullptr;
        PDB_ARCHIVE archive("");
        if (!archive.open(path.c_str())) return nullptr;
        PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        reader.set_module_tag(VX_MODULE_TAG);
        if (!pdb_read_root(reader, object)) object = nullptr;
        archive.close();
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
        object = nullptr;
    } catch (const ERR_MSG_EXCEPTION& e) {
        e.post();
        object = nullptr;
    }
    return object;
}
