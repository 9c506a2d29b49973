/*
 * Writes an object tree to a persistent archive and reads it back, starting from a root pointer
 * and its root function. The writer turns exceptions into posted messages and a false result,
 * while the reader has no such handlers. Both name the same segment and extension, which must stay
 * equal for a written tree to be found.
 */
#include "dev_pdb_archive.h"

#include "diagpost.h"

bool dev_pdb_write_object_tree(const char* path, PDB_ROOT_FN root_fn, void* root, int compression_level,
                               CLW_COMPRESSION_TYPE type, DEV_PDB_OPEN_FAILURE open_failure) {
    const bool raised = open_failure == DEV_PDB_OPEN_FAILURE::RAISED;
    // The raised checks stand outside the try, so the handlers below do not take them.
    if (raised) VX_ASSERT(compression_level != 0);
    bool written = false;
    PDB_ARCHIVE archive("");
    archive.open(path);
    if (raised) VX_ASSERT(archive.is_open());
    try {
        if (!archive.is_open()) VX_INTERNAL_ERROR("archive.is_open()");
        if (type != CLW_COMPRESSION_NONE && type != CLW_COMPRESSION_ZLIB)
            VX_INTERNAL_ERROR("Encountered invalid compression type.");
        {
            // The inner scope ends the writer before the archive is closed.
            PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
            written = pdb_write_ptr(writer, root_fn, root, compression_level, type);
        }
        // Close comes first in the expression, so it runs even after a failed write.
        written = archive.close() && written;
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
        written = false;
    } catch (const ERR_MSG_EXCEPTION& e) {
        e.post();
        written = false;
    }
    return written;
}

bool dev_pdb_read_object_tree(const char* path, PDB_ROOT_FN root_fn, void*& root) {
    bool refused = false;
    return dev_pdb_read_checked_object_tree(path, root_fn, nullptr, root, refused);
}

bool dev_pdb_read_checked_object_tree(const char* path, PDB_ROOT_FN root_fn, PDB_ROOT_CHECK check, void*& root,
                                      bool& refused) {
    PDB_ARCHIVE archive("");
    archive.open(path);
    PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
    reader.set_module_tag("DEV");
    reader.set_allocation_record("dev_pdb_archive");
    root = nullptr;
    return pdb_read_checked_ptr(reader, root_fn, check, root, refused);
}
