// Turns the generated PAD text of every sample device into the device's pad
// archive, with the system's own reader and archive writer, where DEV_PATH
// looks for it; the devices of one family also get the compressed PAD text
// that the writer gives (the family of the first device).
//
// usage: vornexa_pad_build FAMILY_INFO_TEXT DDB_DIR TEXT_DIR
#include <filesystem>
#include <string>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_pad_info.h"
#include "dev_path.h"
#include "vx_sample_build.h"

int main(int argc, char** argv) {
    return vxsample::run(argc, argv, "vornexa_pad_build", "FAMILY_INFO_TEXT DDB_DIR TEXT_DIR",
                         [](const std::vector<std::string>& args) {
        DEV_FAMILY_INFO_MGR_BODY* body = vxsample::open_catalogue(args[0], args[1]);
        if (!body) return false;
        const DEV_FAMILY_ENUM text_family = body->get_family_of(static_cast<DEV_DEVICE_ENUM>(1));
        return vxsample::for_each_device([&](DEV_DEVICE_ENUM device, const std::string& name) {
            // The reader asks the device's family about pad names.
            auto* device_body = new DEV_DEVICE_BODY;
            auto* basic = new DEV_BASIC_INFO_BODY;
            basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
            device_body->set_basic_info(new DEV_BASIC_INFO(basic));
            DEV_DEVICE owner(device_body);
            DEV_PAD_INFO_BODY info(0);
            info.set_device(&owner);
            info.read_pad_file(FIO_PATH(args[2] + "/" + name + ".pad"));

            // The archive name the search tries first, in the directory where
            // it finds the device's PAD file (or would look for it).
            FIO_PATH found;
            DEV_PATH::get_existing_device_file_path(device, "pad", &found, nullptr);
            const FIO_PATH target(found.full_directory() + "ddb_" + name + "_pad.ddb");
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(target.fullpath()).parent_path(), ec);
            if (!info.write_pad_to_pdb(target, 6, CLW_COMPRESSION_ZLIB))
                return vxsample::fail("failed writing %s", target.fullpath().c_str());
            if (body->get_family_of(device) == text_family)
                info.write_pad_file(FIO_PATH(found.full_directory() + "ddb_" + name + ".pad"), 6);
            return true;
        });
    });
}
