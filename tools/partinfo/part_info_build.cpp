// Turns the generated part-information text of every sample device into the
// device's part-information archive, with the system's own reader and
// archive writer, where DEV_PATH looks for it.
//
// usage: vornexa_part_info_build FAMILY_INFO_TEXT DDB_DIR TEXT_DIR
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_info.h"
#include "dev_path.h"
#include "diagpost.h"

namespace {

// Makes every directory of a file's path.
bool make_directories_of(const std::string& file) {
    for (std::size_t p = file.find('/', 1); p != std::string::npos; p = file.find('/', p + 1)) {
        const std::string dir = file.substr(0, p);
        if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "vornexa_part_info_build: cannot create %s\n", dir.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FAMILY_INFO_TEXT DDB_DIR TEXT_DIR\n", argv[0]);
        return 2;
    }
    try {
        std::string root = argv[2];
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        gen_set_device_db_fullpath(root.c_str());
        DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
        if (!body->read_family_data(FIO_PATH(std::string(argv[1])))) {
            std::fprintf(stderr, "vornexa_part_info_build: no catalogue data in %s\n", argv[1]);
            return 1;
        }
        for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
            const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(d);
            std::string name = dstr_get_debug_string(device);
            gen_tolower(name);
            const FIO_PATH text(std::string(argv[3]) + "/" + name + ".part_info");
            // In the device's own directory (named after its base device, if
            // any), which the searches prefer: the archive name is the
            // search's default on false.
            const DEV_DEVICE_DESC* desc = body->get_desc_of(device);
            std::string folder =
                dstr_get_debug_string(desc && static_cast<int>(desc->base_device) != 0 ? desc->base_device : device);
            gen_tolower(folder);
            FIO_PATH family_dir;
            DEV_PATH::get_ddb_path_of(body->get_family_of(device), &family_dir);
            std::string dir = family_dir.fullpath();
            if (!dir.empty() && dir.back() != '/') dir += '/';
            if (!make_directories_of(dir + folder + "/")) return 1;
            FIO_PATH target;
            DEV_PATH::get_existing_device_file_path(device, "part_info", &target, nullptr);
            if (!DEV_PATH::is_pdb_file(target)) target.extension("ddb", "");
            DEV_PART_INFO_BODY info;
            info.read_ascii_file(text);
            if (!make_directories_of(target.fullpath()) || !info.write_to_pdb(target, 9)) {
                std::fprintf(stderr, "vornexa_part_info_build: failed writing %s\n", target.fullpath().c_str());
                return 1;
            }
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_part_info_build: %s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
