// The archives of the block configuration model: one root object in the
// unnamed device-database segment of a persiststore archive, as "ptr".
#pragma once

#include <string>

#include "diagpost.h"
#include "filepaths.h"
#include "pdb_sys.h"

// The archive path of a text: ".ddb" added when the file name has no
// extension, so that a write and a read of one text meet.
std::string dbcm_archive_path(const char* path);

// Writes the root; an archive error is posted and answers false.
template <class T>
bool dbcm_write_root(const char* path, T* root, int level, CLW_COMPRESSION_TYPE type) {
    const std::string file = dbcm_archive_path(path);
    try {
        PDB_ARCHIVE archive("");
        if (!archive.open(file.c_str())) {
            PDB_DATABASE_EXCEPTION("Cannot open archive " + file + " for writing").post();
            return false;
        }
        bool ok;
        {
            PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
            ok = pdb_write_root(writer, root, level, type);
        }
        archive.close();
        return ok;
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
    } catch (const ERR_MSG_EXCEPTION& e) {
        e.post();
    }
    return false;
}

// Reads the root; null when the file or its segment is missing, or (the
// message posted) when the archive is damaged: persiststore then releases
// every object it read.
template <class T>
T* dbcm_read_root(const char* path) {
    const std::string file = dbcm_archive_path(path);
    T* root = nullptr;
    try {
        PDB_ARCHIVE archive("");
        if (!archive.open(file.c_str())) return nullptr;
        PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        reader.set_module_tag("DBCM");
        if (!pdb_read_root(reader, root)) return nullptr;
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
        return nullptr;
    } catch (const ERR_MSG_EXCEPTION& e) {
        e.post();
        return nullptr;
    }
    return root;
}
