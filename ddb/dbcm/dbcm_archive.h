// The archives of the block configuration model: one root object in the
// unnamed device-database segment of a persiststore archive, as "ptr".
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "diagpost.h"
#include "filepaths.h"
#include "heapsvc.h"
#include "pdb_root_file_sys.h"

// The archive path of a text: ".ddb" added when the file name has no
// extension, so that a write and a read of one text meet.
std::string dbcm_archive_path(const char* path);

// The root written to, or read from, the archive of a path text (see
// dbcm_archive_path); errors are posted.
template <class T>
bool dbcm_write_root(const char* path, T* root, int level, CLW_COMPRESSION_TYPE type) {
    return pdb_write_root_file(dbcm_archive_path(path), root, level, type);
}
template <class T>
T* dbcm_read_root(const char* path) {
    return pdb_read_root_file<T>(dbcm_archive_path(path), "DBCM");
}

// The debug lines of a write ("<CLASS>: Successfully wrote <kind> to disk" or
// "... Could not write ...") and of a read (success or failure from the
// <kind> database, then the memory the read allocated since `before`).
void dbcm_report_write(bool written, const char* class_name, const char* kind);
void dbcm_report_read(bool read, const char* class_name, const char* kind, long long before);
// Writes a text file whole or not at all: write(file) makes the text in
// memory, which is then written with fio_write_whole_file (a temporary beside
// the target renamed over it; a device or FIFO written in place). False, with
// the system's reason in *why, otherwise.
bool dbcm_write_text_file(const char* path, std::string* why, const std::function<void(FILE*)>& write);

// Posts why an archive that read without error is refused.
void dbcm_post_refused(const char* what, const char* path, const std::string& why);

// Reads the root of class T and lets adopt(root) take in what it was read
// with and answer why the model is unsound ("" when it is sound); an unsound
// model is posted and deleted. Reports on the debug channel.
template <class T, class ADOPT>
T* dbcm_read_model(const char* path, const char* class_name, const char* kind, ADOPT adopt) {
    const long long before = MEM_MANAGER::current_total_memory();
    T* root = dbcm_read_root<T>(path);
    if (root) {
        const std::string why = adopt(root);
        if (!why.empty()) {
            dbcm_post_refused(kind, path, why);
            delete root;
            root = nullptr;
        }
    }
    dbcm_report_read(root != nullptr, class_name, kind, before);
    return root;
}
