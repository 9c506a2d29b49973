// The hard-cell information archive (the body with its library descriptions)
// and the paths and archives of its libraries' cells.
#include <sys/stat.h>

#include <ctime>
#include <functional>

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_kp_archive.h"
#include "dev_family_info_mgr_body.h"
#include "dev_kp_info.h"
#include "diagpost.h"

namespace {

// The family must lie strictly between the two bounds: DEV_FAMILY_INVALID, DEV_FAMILY_GENERIC and
// anything beyond them raise an internal error before a folder is looked up.
void check_family(DEV_FAMILY_ENUM family) {
    if (!(family > DEV_FAMILY_INVALID && family < DEV_FAMILY_GENERIC))
        VX_INTERNAL_ERROR("family > DEV_FAMILY_INVALID && family < DEV_FAMILY_GENERIC");
}

// The family's database folder with `name`, lower-cased.
void family_file(DEV_FAMILY_ENUM family, std::string name, FIO_PATH* path) {
    check_family(family);
    std::string folder;
    DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_ddb_fullpath_of(family, &folder);
    // Only the file name is lower-cased; the folder keeps its case, which matters where the file
    // system tells the cases apart.
    gen_tolower(name);
    *path = FIO_PATH(folder);
    // A folder such as /a/b gets its missing slash, so that the name does not run into its last
    // part; an empty folder stays empty and leaves the bare name.
    if (!folder.empty() && folder.back() != '/') *path = FIO_PATH(folder + "/");
    *path = FIO_PATH(path->fullpath() + name);
}

// The base name of a library file: the entry base, "_", the type, `suffix`.
void library_base(FIO_PATH* path, const std::string& entry_base, DEV_KP_RECORD_ENUM type, const char* suffix) {
    // An entry base "Kp", a type printed as "ABC" and the suffix "_lib" give "kp_abc_lib"; the
    // entry base is lower-cased along with the rest.
    std::string base = entry_base + "_" + dstr_get_debug_string(type) + suffix;
    gen_tolower(base);
    path->base(base);
}

}  // namespace

void DEV_KP_INFO_BODY::get_kp_info_path(DEV_FAMILY_ENUM family, FIO_PATH* file_path) {
    if (file_path == nullptr) VX_INTERNAL_ERROR("file_path != NULL");
    family_file(family, std::string("ddb_") + dstr_get_debug_string(family) + "_kpi.ddb", file_path);
}

void DEV_KP_INFO_BODY::get_library_path(DEV_FAMILY_ENUM family, DEV_KP_RECORD_ENUM rec_type,
                                        FIO_PATH* standard_path) const {
    if (standard_path == nullptr) VX_INTERNAL_ERROR("standard_path != NULL");
    family_file(family,
                std::string("ddb_") + dstr_get_debug_string(family) + "_" + dstr_get_debug_string(rec_type) + "_lib.ddb",
                standard_path);
}

// The family is checked once per library, through get_library_path. A filled slot therefore needs
// a valid family, while a body without libraries passes with any family.
void DEV_KP_INFO_BODY::update_library_paths() {
    for (DEV_KP_LIBRARY* lib : m_libs) {
        if (lib == nullptr) continue;
        FIO_PATH path;
        get_library_path(m_family, lib->get_record_type(), &path);
        lib->set_library_path(path.fullpath());
    }
}

// Null has two causes: a file that cannot be found, which is silent, and a file that does not open
// or has no root, which leaves a debug message. Damage reaches the caller as an exception from the
// read. Nothing here keeps the pointer, so the caller owns the body.
DEV_KP_INFO_BODY* DEV_KP_INFO_BODY::load_kp_info_from_pdb(const FIO_PATH& path) {
    const std::time_t start = std::time(nullptr);
    if (gen_stricmp("ddb", path.extension().c_str()) != 0)
        VX_INTERNAL_ERRORF("%s must have ddb extension", path.filename().c_str());
    struct stat st;
    if (::stat(path.fullpath().c_str(), &st) != 0) return nullptr;
    DEV_KP_INFO_BODY* body = dev_kp_read_root<DEV_KP_INFO_BODY>(path.fullpath());
    if (body == nullptr) {
        dev_debug_printf("Failed to load kp_info from %s", path.fullpath().c_str());
        return nullptr;
    }
    // Both steps wait for the loaded body, because the paths are derived from its family and the
    // record types of its libraries.
    body->set_initialized();
    body->update_library_paths();
    dev_debug_printf("Spent %.0f seconds reading KP_INFO from PDB: %s", std::difftime(std::time(nullptr), start),
                     path.fullpath().c_str());
    return body;
}

// Without a path the file name comes from the family, which must then be set. The extension test
// ignores case and applies to either target.
bool DEV_KP_INFO_BODY::write_kp_info_to_pdb(const FIO_PATH* path, int compression_level) const {
    FIO_PATH target;
    if (path) {
        target = *path;
    } else {
        if (m_family == DEV_FAMILY_INVALID) VX_INTERNAL_ERROR("Missing family data - can't write PDB");
        get_kp_info_path(m_family, &target);
    }
    if (gen_stricmp("ddb", target.extension().c_str()) != 0)
        VX_INTERNAL_ERRORF("%s must have ddb extension", target.filename().c_str());
    const std::time_t start = std::time(nullptr);
    const bool ok = dev_pdb_write_tree(target.fullpath().c_str(), this, compression_level);
    if (ok)
        dev_debug_printf("Spent %.0f seconds writing KP_INFO to PDB: %s", std::difftime(std::time(nullptr), start),
                         target.fullpath().c_str());
    else
        dev_debug_printf("Error: Failed writing KP_INFO to PDB file %s", target.filename().c_str());
    return ok;
}

// Runs fn on one library or, for DEV_KP_RECORD_MAX, on each filled slot. For a single type the
// path is passed on exactly as given and a missing library is a failure; for the bulk form empty
// slots are skipped, so a body with no libraries answers true. A null path is handed to fn as
// null.
bool DEV_KP_INFO_BODY::each_library(DEV_KP_RECORD_ENUM rec_type, FIO_PATH* path,
                                    const std::function<bool(DEV_KP_LIBRARY&, const FIO_PATH*)>& fn) const {
    if (rec_type >= DEV_KP_RECORD_BEGIN && rec_type < DEV_KP_RECORD_END) {
        DEV_KP_LIBRARY* lib = get_library_of_type(rec_type);
        if (lib == nullptr) {
            dev_debug_printf("Failed accessing KP library of type %s (lib ID %d)", dstr_get_debug_string(rec_type),
                             m_rec_type_to_lib_id[static_cast<std::size_t>(rec_type)]);
            return false;
        }
        return fn(*lib, path);
    }
    if (rec_type == DEV_KP_RECORD_MAX) {
        // Every library in slot order, under the base names that the bulk
        // write writes ("_lib" behind the type), until the first failure.
        const std::string entry_base = path ? path->base() : "";
        for (DEV_KP_LIBRARY* lib : m_libs) {
            if (lib == nullptr) continue;
            // The name is built from the saved entry base because path itself changes on each
            // round: starting from its current base would make kp_a_lib into kp_a_lib_b_lib. The
            // caller's path is left with the last name tried.
            if (path) library_base(path, entry_base, lib->get_record_type(), "_lib");
            if (!fn(*lib, path)) return false;
        }
        return true;
    }
    dev_debug_printf("Failed accessing KP library of type %s (lib ID %d)", "<ILLEGAL>", -1);
    return false;
}

bool DEV_KP_INFO_BODY::load_lib_data_from_pdb(DEV_KP_RECORD_ENUM rec_type, FIO_PATH* path) {
    return each_library(rec_type, path, [](DEV_KP_LIBRARY& lib, const FIO_PATH* p) { return lib.load_from_pdb(p); });
}

bool DEV_KP_INFO_BODY::write_lib_data_to_pdb(DEV_FAMILY_ENUM, DEV_KP_RECORD_ENUM rec_type, FIO_PATH* path,
                                             int compression_level) const {
    return each_library(rec_type, path, [compression_level](DEV_KP_LIBRARY& lib, const FIO_PATH* p) {
        return lib.write_to_pdb(p, compression_level);
    });
}
