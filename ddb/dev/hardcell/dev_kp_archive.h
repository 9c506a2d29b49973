// The archive form shared by the hard-cell information and library
// archives: one root in the unnamed device-database segment, the file opened
// under the name the caller gives (written by dev_pdb_write_tree).
#pragma once

#include <string>

#include "dev_pdb_archive.h"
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
