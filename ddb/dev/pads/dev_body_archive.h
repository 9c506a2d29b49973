// The archive road that the pad and package bodies share: a body as the one
// root of an archive file, written or read with the timing debug line of
// its kind ("PAD", "PKG"). The callers check the extension first.
#pragma once

#include <chrono>
#include <string>

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_pdb_archive.h"
#include "diagpost.h"
#include "filepaths.h"

inline bool dev_has_ddb_extension(const FIO_PATH& path) { return gen_stricmp("ddb", path.extension().c_str()) == 0; }

inline double dev_seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes `body` into the archive at `path`. A target that does not open is
// posted and answered false, as every other failure of the write.
template <class T>
bool dev_write_body_archive(const T* body, const FIO_PATH& path, int compression_level, CLW_COMPRESSION_TYPE type,
                            const char* kind) {
    const auto start = std::chrono::steady_clock::now();
    const std::string full = path.fullpath();
    const bool result = dev_pdb_write_tree(full.c_str(), body, compression_level, type, DEV_PDB_OPEN_FAILURE::POSTED);
    dev_debug_printf("Spent %.0f seconds writing %s info to PDB: %s", dev_seconds_since(start), kind, full.c_str());
    return result;
}

// Whether a body just read has parts that fit together (T::is_consistent).
template <class T>
bool dev_body_is_consistent(const void* body, const PDB_SEGMENT_READER&) {
    return static_cast<const T*>(body)->is_consistent();
}

// Reads the body of the archive at `path`, or null when it holds none. A
// body that `check` refuses is freed with every object the read built and
// `inconsistent` raised as an internal error of `source`.
template <class T>
T* dev_load_body_archive(const FIO_PATH& path, const char* kind, const char* source, const char* inconsistent,
                         PDB_ROOT_CHECK check = &dev_body_is_consistent<T>) {
    const auto start = std::chrono::steady_clock::now();
    const std::string full = path.fullpath();
    void* root = nullptr;
    bool refused = false;
    dev_pdb_read_checked_object_tree(full.c_str(), &pdb_root_ptr_fn<T>, check, root, refused);
    if (refused) MSG_INTERNAL_ERROR::report(inconsistent, "DEV", source, __LINE__);
    T* body = static_cast<T*>(root);
    dev_debug_printf("Spent %.0f seconds loading %s info from PDB: %s", dev_seconds_since(start), kind, full.c_str());
    return body;
}
