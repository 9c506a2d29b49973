// Builds the catalogue archives of a device database from family-information
// text with the catalogue's own reader and archive writer:
//   <ddb>/<devices folder>/ddb_<family>_{family,devices,parts,info}.ddb
//   <ddb>/ddb_cumulative_{family,devices,parts,info}.ddb
// and the empty data files that make a device count as installed:
//   <ddb>/<devices folder>/<device dir>/ the device file, ddb_<device>.{hdr,pad}
//   and ddb_<part file name>.pkg (the names the database's file searches expect)
// for every device but the last of each family, and none for the families
// whose number is a multiple of 10 (so that the sample database has devices
// and families without installed parts).
//
// usage: vornexa_ddb_build FAMILY_INFO_TEXT DDB_DIR
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "basicutil.h"
#include "dev_catalogue_enums.h"
#include "dev_family_info_mgr_body.h"
#include "dev_path.h"
#include "diagpost.h"

namespace {

bool make_directory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return true;
    std::fprintf(stderr, "vornexa_ddb_build: cannot create %s\n", path.c_str());
    return false;
}

bool touch(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "vornexa_ddb_build: cannot create %s\n", path.c_str());
        return false;
    }
    return std::fclose(f) == 0;
}

std::string lower(const char* text) {
    std::string s(text);
    gen_tolower(s);
    return s;
}

// True for the devices the sample database installs (see the head of this file).
bool sample_installs(DEV_FAMILY_INFO_MGR_BODY* body, DEV_DEVICE_ENUM device) {
    const int d = static_cast<int>(device);
    if (d < 1 || d > DEV_CATALOGUE_NUM_DEVICES) return false;
    const DEV_FAMILY_ENUM family = body->get_family_of(device);
    const bool last_of_family =
        d == DEV_CATALOGUE_NUM_DEVICES || body->get_family_of(static_cast<DEV_DEVICE_ENUM>(d + 1)) != family;
    return !last_of_family && static_cast<int>(family) % 10 != 0;
}

// Creates the file a search expects when it finds none: its default name,
// in the text form "<name>.<kind>" rather than as an empty archive.
bool touch_default(bool found, const FIO_PATH& path, const std::string& kind) {
    std::string name = path.fullpath();
    if (found || name.empty() || name.back() == '/') return true;
    const std::string archive_suffix = "_" + kind + ".ddb";
    if (name.size() > archive_suffix.size() &&
        name.compare(name.size() - archive_suffix.size(), archive_suffix.size(), archive_suffix) == 0)
        name = name.substr(0, name.size() - archive_suffix.size()) + "." + kind;
    return touch(name);
}

// The empty data files of the installed devices: the device directory, then
// the names the database's own file searches look for.
bool write_device_files(DEV_FAMILY_INFO_MGR_BODY* body) {
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(d);
        if (!sample_installs(body, device)) continue;
        const DEV_DEVICE_DESC* desc = body->get_desc_of(device);
        const DEV_DEVICE_ENUM named = static_cast<int32_t>(desc->base_device) != 0 ? desc->base_device : device;
        std::string dir;
        body->get_ddb_fullpath_of(body->get_family_of(device), &dir);
        if (!make_directory(dir + lower(dstr_get_debug_string(named)))) return false;
        for (const char* kind : {"device", "hdr", "pad"}) {
            FIO_PATH path;
            if (!touch_default(DEV_PATH::get_existing_device_file_path(device, kind, &path, nullptr), path, kind))
                return false;
        }
    }
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        const DEV_PART_ENUM part(p);
        if (!sample_installs(body, body->get_desc_of(part)->device)) continue;
        FIO_PATH path;
        if (!touch_default(DEV_PATH::get_existing_device_file_path(part, "pkg", &path, false, false), path, "pkg"))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FAMILY_INFO_TEXT DDB_DIR\n", argv[0]);
        return 2;
    }
    using BODY = DEV_FAMILY_INFO_MGR_BODY;
    try {
        std::string root = argv[2];
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        if (!make_directory(root)) return 1;
        gen_set_device_db_fullpath(root.c_str());
        BODY* body = BODY::get_instance();
        if (!body->read_family_data(FIO_PATH(std::string(argv[1])))) {
            std::fprintf(stderr, "vornexa_ddb_build: no catalogue data in %s\n", argv[1]);
            return 1;
        }
        const BODY::DEV_FAMILY_DATA_TYPE types[] = {BODY::FAMILY_DATA, BODY::DEVICE_DATA, BODY::PART_DATA,
                                                    BODY::ALL_DATA};
        for (int f = 1; f <= 58; ++f) {
            const DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(f);
            std::string dir;
            body->get_ddb_fullpath_of(family, &dir);
            if (!make_directory(dir)) return 1;
            for (BODY::DEV_FAMILY_DATA_TYPE type : types) {
                if (!body->write_data_to_pdb(family, type, nullptr, 9)) {
                    FIO_PATH path;
                    body->generate_pdb_path(family, type, nullptr, &path);
                    std::fprintf(stderr, "vornexa_ddb_build: failed writing %s\n", path.fullpath().c_str());
                    return 1;
                }
            }
        }
        if (!write_device_files(body)) return 1;
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_ddb_build: %s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
