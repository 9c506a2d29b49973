// Builds the catalogue archives of a device database from family-information
// text with the catalogue's own reader and archive writer:
//   <ddb>/<devices folder>/ddb_<family>_{family,devices,parts,info}.ddb
//   <ddb>/ddb_cumulative_{family,devices,parts,info}.ddb
//
// usage: vornexa_ddb_build FAMILY_INFO_TEXT DDB_DIR
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "diagpost.h"

namespace {

bool make_directory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return true;
    std::fprintf(stderr, "vornexa_ddb_build: cannot create %s\n", path.c_str());
    return false;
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
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_ddb_build: %s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
