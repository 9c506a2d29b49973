// One object in the project database of a revision: the archive that
// gen_generate_pdb_filename names from the revision and a database name,
// holding the unnamed segment of the object's kind (device database unless
// SEG says otherwise) with the object as "ptr".
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "basicutil.h"
#include "diagpost.h"
#include "hiername.h"
#include "pdb_sys.h"
#include "projectctl.h"

// The root of an archive file at `path`, read by read_root(reader, root)
// (pdb_read_root or pdb_read_virtual_root): null for a missing file or
// segment, and, with the exception's message posted, for a damaged archive
// (every object read is freed).
template <class T, class SEG = PDB_DDB_SEG_BASE, class READ_ROOT>
T* dbm_pdb_read_file(const std::string& path, READ_ROOT read_root) {
    T* object = nullptr;
    try {
        PDB_ARCHIVE archive("");
        if (path.empty() || !archive.open(path.c_str())) return nullptr;
        PDB_SEGMENT_READER reader(archive, SEG::s_segment_info, "", SEG::extension());
        reader.set_module_tag(VX_MODULE_TAG);
        if (!read_root(reader, object)) object = nullptr;
        archive.close();
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
        object = nullptr;
    } catch (const ERR_MSG_EXCEPTION& e) {
        e.post();
        object = nullptr;
    }
    return object;
}

// Writes the root of an archive file at `path` with write_root(writer);
// false, with the exception's message posted (and given in `error`), when any
// step fails, the close included: the file is committed whole or not at all.
template <class SEG = PDB_DDB_SEG_BASE, class WRITE_ROOT>
bool dbm_pdb_write_file(const std::string& path, WRITE_ROOT write_root, std::string* error = nullptr) {
    bool ok = false;
    std::string why;
    try {
        PDB_ARCHIVE archive("");
        errno = 0;
        if (path.empty() || !archive.open(path.c_str())) {
            // The cause: the system's word, or what the path names instead of a file.
            const int saved = errno;
            struct stat st;
            const std::string cause = path.empty()                                         ? "no file name"
                                      : ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? "not a regular file"
                                      : saved != 0                                         ? std::strerror(saved)
                                                                                           : "cannot be opened";
            throw PDB_DATABASE_EXCEPTION("Cannot open archive " + path + " for writing: " + cause);
        }
        {
            PDB_SEGMENT_WRITER writer(archive, SEG::s_segment_info, "", SEG::extension());
            ok = write_root(writer);
        }
        ok = archive.close() && ok;
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
        why = e.text();
        ok = false;
    } catch (const ERR_MSG_EXCEPTION& e) {
        e.post();
        why = e.text();
        ok = false;
    }
    if (!ok && error) *error = why.empty() ? "Cannot write archive " + path : why;
    return ok;
}

// Writes the object into the project database (compression type 0:
// uncompressed at level -1; 1: zlib at `level`); false, with the debug line
// "An error occurred while writing the database." (and the message naming
// the file and the cause in `error`), when any step fails.
template <class T, class SEG = PDB_DDB_SEG_BASE>
bool dbm_pdb_write_object(T* object, const std::string& revision, const char* database, int level,
                          int compression_type, std::string* error = nullptr) {
    CLW_COMPRESSION_TYPE type = CLW_COMPRESSION_NONE;
    if (compression_type == 0) {
        level = -1;
    } else if (compression_type == 1) {
        type = CLW_COMPRESSION_ZLIB;
    } else {
        MSG_INTERNAL_ERROR::report("Unsupported compression type.", VX_MODULE_TAG, "h/dbm_pdb_helper_sys", __LINE__);
    }
    const std::string path = gen_generate_pdb_filename(revision, database ? database : "");
    if (!path.empty()) ::mkdir(gen_get_project_db_directory().c_str(), 0777);
    const bool ok = dbm_pdb_write_file<SEG>(path, [&](PDB_SEGMENT_WRITER& writer) {
        return pdb_write_root(writer, object, level, type);
    }, error);
    if (!ok) msg_local_debug(VX_MODULE_TAG, MSG_D_LEVEL_2, "An error occurred while writing the database.");
    return ok;
}

// The object read back from the project database, or null (a missing file,
// a damaged archive).
template <class T, class SEG = PDB_DDB_SEG_BASE>
T* dbm_pdb_read_object(const std::string& revision, const char* database) {
    return dbm_pdb_read_file<T, SEG>(gen_generate_pdb_filename(revision, database ? database : ""),
                                [](PDB_SEGMENT_READER& reader, T*& root) { return pdb_read_root(reader, root); });
}

// The name of the current revision: the compiler instance of the current
// name manager when there is one, else the active revision of the current
// project.
inline std::string dbm_pdb_current_revision_name() {
    if (const HDB_NAME_MGR* names = hdb_get_current_name_mgr()) {
        const HDB_SECTION* compiler = names->get_compiler_instance();
        if (!compiler) VX_INTERNAL_ERROR("Compiler instance is not available");
        return compiler->get_name();
    }
    PJC_PROJECT_HANDLE project = PJC_PROJECT::get_current_project();
    if (!project) VX_INTERNAL_ERROR("Could not get revision name from HDB or PJC");
    PJC_REVISION_HANDLE revision = project->get_active_revision();
    if (!revision) VX_INTERNAL_ERROR("Revision is not loaded");
    return revision->get_revision_name_string();
}
