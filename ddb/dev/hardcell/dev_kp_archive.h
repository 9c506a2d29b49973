// The archive form shared by the hard-cell information and library
// archives: one root in the unnamed device-database segment, the file opened
// under the name the caller gives.
#pragma once

#include <string>

#include "diagpost.h"
#include "pdb_sys.h"

// The root of the archive at `path`, or null when the file does not open or
// holds none. Damage raises PDB_DATABASE_EXCEPTION to the caller;
// persiststore releases what it read.
template <class T>
T* dev_kp_read_root(const std::string& path) {
    T* root = nullptr;
    PDB_ARCHIVE archive("");
    if (archive.open(path.c_str())) {
        PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        reader.set_module_tag("DEV");
        pdb_read_root(reader, root);
    }
    return root;
}

// Writes `root` (null allowed) zlib-compressed at `level`. An archive that
// does not open and a level of 0 are internal errors; a failed write posts
// its exception and answers false, leaving the previous file as it was.
template <class T>
bool dev_kp_write_root(const std::string& path, T* root, int level) {
    try {
        PDB_ARCHIVE archive("");
        archive.open(path.c_str());
        if (!archive.is_open()) VX_INTERNAL_ERROR("archive.is_open()");
        if (!(level != 0)) VX_INTERNAL_ERROR("compression_level != 0");
        bool ok;
        {
            PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
            ok = pdb_write_root(writer, root, level, CLW_COMPRESSION_ZLIB);
        }
        return archive.close() && ok;
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
    }
    return false;
}
