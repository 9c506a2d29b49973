#include "dev_pdb_archive.h"

#include "diagpost.h"

bool dev_pdb_write_object_tree(const char* path, PDB_ROOT_FN root_fn, void* root, int compression_level) {
    VX_ASSERT(compression_level != 0);
    bool written = false;
    PDB_ARCHIVE archive("");
    archive.open(path);
    VX_ASSERT(archive.is_open());
    try {
        PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        written = pdb_write_ptr(writer, root_fn, root, compression_level, CLW_COMPRESSION_ZLIB);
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
    PDB_ARCHIVE archive("");
    archive.open(path);
    PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
    reader.set_module_tag("DEV");
    reader.set_allocation_record("dev_pdb_archive");
    root = nullptr;
    return pdb_read_ptr(reader, root_fn, root);
}
