// Archive services of the device data: one object tree written into or read
// from the unnamed device-database segment of an archive file.
#pragma once

#include "pdb_sys.h"
#include "vx_export.h"

// Writes the tree whose root `root` is moved by `root_fn` into the archive at
// `path`, zlib-compressed at `compression_level` (which must not be 0:
// internal error "compression_level != 0"). An archive that cannot be opened
// is the internal error "archive.is_open()". A failed write posts its message
// and answers false; the previous file is then left as it was.
VX_EXPORT bool dev_pdb_write_object_tree(const char* path, PDB_ROOT_FN root_fn, void* root, int compression_level);

// Reads the tree of the archive at `path` into `root` (null when the archive
// or its segment is missing). A damaged archive raises PDB_DATABASE_EXCEPTION,
// an internal error of a transfer ERR_MSG_EXCEPTION; neither is caught here.
VX_EXPORT bool dev_pdb_read_object_tree(const char* path, PDB_ROOT_FN root_fn, void*& root);

// Typed forms for a root of class T: the read deletes what `root` held first.
template <class T>
bool dev_pdb_write_tree(const char* path, T* root, int compression_level) {
    return dev_pdb_write_object_tree(path, &pdb_root_ptr_fn<T>, root, compression_level);
}
template <class T>
bool dev_pdb_read_tree(const char* path, T*& root) {
    delete root;
    root = nullptr;
    void* p = nullptr;
    bool ok = dev_pdb_read_object_tree(path, &pdb_root_ptr_fn<T>, p);
    root = static_cast<T*>(p);
    return ok;
}
