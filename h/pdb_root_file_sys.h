// One root object (moved as "ptr") in a device-database segment of an archive
// file, the unnamed one unless a segment is named, written or read with
// archive errors posted: the form of the hard-block files, the
// block-configuration archives and the delay-model segments.
#pragma once

#include <string>

#include "diagpost.h"
#include "pdb_sys.h"

// False when the file cannot be opened or the write fails (posted); a failed
// write leaves the previous file as it was.
template <class T>
bool pdb_write_root_file(const std::string& path, T* root, int level, CLW_COMPRESSION_TYPE type,
                         const char* segment = "") {
    try {
        PDB_ARCHIVE archive("");
        if (!archive.open(path.c_str())) {
            PDB_DATABASE_EXCEPTION("Cannot open archive " + path + " for writing").post();
            return false;
        }
        bool ok;
        {
            PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, segment, PDB_DDB_SEG_BASE::extension());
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

// Null when the file or its segment is missing, or (posted) when the archive
// is damaged: persiststore then releases every object it read.
template <class T>
T* pdb_read_root_file(const std::string& path, const char* module_tag, const char* segment = "") {
    T* root = nullptr;
    try {
        PDB_ARCHIVE archive("");
        if (!archive.open(path.c_str())) return nullptr;
        PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, segment, PDB_DDB_SEG_BASE::extension());
        reader.set_module_tag(module_tag);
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
