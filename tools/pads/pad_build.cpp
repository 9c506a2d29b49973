// Turns the generated PAD text of every sample device into the device's pad
// archive, with the system's own reader and archive writer, where DEV_PATH
// looks for it; the devices of one family also get the compressed PAD text
// that the writer gives (the family of the first device).
//
// usage: vornexa_pad_build FAMILY_INFO_TEXT DDB_DIR TEXT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_pad_info.h"
#include "dev_path.h"
#include "diagpost.h"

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
            std::fprintf(stderr, "vornexa_pad_build: no catalogue data in %s\n", argv[1]);
            return 1;
        }
        const DEV_FAMILY_ENUM text_family = body->get_family_of(static_cast<DEV_DEVICE_ENUM>(1));
        for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
            const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(d);
            std::string name = dstr_get_debug_string(device);
            gen_tolower(name);
            // The reader asks the device's family about pad names.
            auto* device_body = new DEV_DEVICE_BODY;
            auto* basic = new DEV_BASIC_INFO_BODY;
            basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
            device_body->set_basic_info(new DEV_BASIC_INFO(basic));
            DEV_DEVICE owner(device_body);
            DEV_PAD_INFO_BODY info(0);
            info.set_device(&owner);
            info.read_pad_file(FIO_PATH(std::string(argv[3]) + "/" + name + ".pad"));

            // The archive name the search tries first, in the directory where
            // it finds the device's PAD file (or would look for it).
            FIO_PATH found;
            DEV_PATH::get_existing_device_file_path(device, "pad", &found, nullptr);
            const FIO_PATH target(found.full_directory() + "ddb_" + name + "_pad.ddb");
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(target.fullpath()).parent_path(), ec);
            if (!info.write_pad_to_pdb(target, 6, CLW_COMPRESSION_ZLIB)) {
                std::fprintf(stderr, "vornexa_pad_build: failed writing %s\n", target.fullpath().c_str());
                return 1;
            }
            if (body->get_family_of(device) == text_family) {
                info.write_pad_file(FIO_PATH(found.full_directory() + "ddb_" + name + ".pad"), 6);
            }
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_pad_build: %s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
