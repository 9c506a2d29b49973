// Archive services of the device data: one object tree written into or read
// from the unnamed device-database segment of an archive file.
#pragma once

#include "pdb_sys.h"
#include "vx_export.h"

// How a writer answers a target that does not open: raised as an internal
// error, or posted and answered false.
enum class DEV_PDB_OPEN_FAILURE { RAISED, POSTED };

// Writes the tree whose root `root` is moved by `root_fn` into the archive at
// `path`, compressed by `type` at `compression_level`. A target that does not
// open is the internal error "archive.is_open()", raised or posted as
// `open_failure` says; the raised form also holds a level of 0 to be the
// internal error "compression_level != 0". A type other than none or zlib is
// posted as "Encountered invalid compression type.", as is any other failed
// write; a posted failure answers false and leaves the previous file as it was.
VX_EXPORT bool dev_pdb_write_object_tree(const char* path, PDB_ROOT_FN root_fn, void* root, int compression_level,
                                         CLW_COMPRESSION_TYPE type = CLW_COMPRESSION_ZLIB,
                                         DEV_PDB_OPEN_FAILURE open_failure = DEV_PDB_OPEN_FAILURE::RAISED);

// Reads the tree of the archive at `path` into `root` (null when the archive
// or its segment is missing). A damaged archive raises PDB_DATABASE_EXCEPTION,
// an internal error of a transfer ERR_MSG_EXCEPTION; neither is caught here.
VX_EXPORT bool dev_pdb_read_object_tree(const char* path, PDB_ROOT_FN root_fn, void*& root);
// The same, with `check` judging the root while the reader still holds every
// object of the read: a refused tree is freed whole (objects that no member
// owns included), `root` is null and `refused` raised.
VX_EXPORT bool dev_pdb_read_checked_object_tree(const char* path, PDB_ROOT_FN root_fn, PDB_ROOT_CHECK check,
                                                void*& root, bool& refused);

// Typed forms for a root of class T (the write leaves it as it is): the read
// deletes what `root` held first.
template <class T>
bool dev_pdb_write_tree(const char* path, const T* root, int compression_level,
                        CLW_COMPRESSION_TYPE type = CLW_COMPRESSION_ZLIB,
                        DEV_PDB_OPEN_FAILURE open_failure = DEV_PDB_OPEN_FAILURE::RAISED) {
    return dev_pdb_write_object_tree(path, &pdb_root_ptr_fn<T>, const_cast<T*>(root),
                                     compression_level, type, open_failure);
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
