// Turns the generated part-information text of every sample device into the
// device's part-information archive, with the system's own reader and
// archive writer, where DEV_PATH looks for it.
//
// usage: vornexa_part_info_build FAMILY_INFO_TEXT DDB_DIR TEXT_DIR
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_info.h"
#include "dev_path.h"
#include "vx_sample_build.h"

namespace {

// Makes every directory of a file's path.
bool make_directories_of(const std::string& file) {
    for (std::size_t p = file.find('/', 1); p != std::string::npos; p = file.find('/', p + 1)) {
        const std::string dir = file.substr(0, p);
        if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return vxsample::fail("cannot create %s", dir.c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    return vxsample::run(argc, argv, "vornexa_part_info_build", "FAMILY_INFO_TEXT DDB_DIR TEXT_DIR",
                         [](const std::vector<std::string>& args) {
        DEV_FAMILY_INFO_MGR_BODY* body = vxsample::open_catalogue(args[0], args[1]);
        if (!body) return false;
        return vxsample::for_each_device([&](DEV_DEVICE_ENUM device, const std::string& name) {
            const FIO_PATH text(args[2] + "/" + name + ".part_info");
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
            if (!make_directories_of(dir + folder + "/")) return false;
            FIO_PATH target;
            DEV_PATH::get_existing_device_file_path(device, "part_info", &target, nullptr);
            if (!DEV_PATH::is_pdb_file(target)) target.extension("ddb", "");
            DEV_PART_INFO_BODY info;
            info.read_ascii_file(text);
            if (!make_directories_of(target.fullpath()) || !info.write_to_pdb(target, 9))
                return vxsample::fail("failed writing %s", target.fullpath().c_str());
            return true;
        });
    });
}
