// Installs the channel drawings of a device database: for every device
// whose basic data is installed, each drawing its elements name (element
// string key 7) is copied from the generated drawings into the family's
// folder, and the device's drawing model must then initialise.
//
// usage: vornexa_ace_build DRAWING_DIR DDB_DIR
#include <cstdio>
#include <set>
#include <string>

#include "basicutil.h"
#include "dev_ace_info.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_path.h"
#include "diagpost.h"
#include "vx_test_support.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DRAWING_DIR DDB_DIR\n", argv[0]);
        return 2;
    }
    const DEV_ELEMENT_DESC_STRING_DATA_ENUM drawing_key = static_cast<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(7);
    try {
        gen_set_device_db_fullpath(argv[2]);
        std::set<std::string> installed;
        for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
            const DEV_DEVICE_ENUM device_enum = static_cast<DEV_DEVICE_ENUM>(d);
            FIO_PATH hdr;
            if (!DEV_PATH::get_existing_device_file_path(device_enum, "hdr", &hdr, nullptr)) continue;
            DEV_BASIC_INFO_BODY* basic_body = nullptr;
            if (DEV_PATH::is_pdb_file(hdr)) {
                basic_body = DEV_BASIC_INFO_BODY::load_hdr_from_pdb(hdr);
            } else {
                basic_body = new DEV_BASIC_INFO_BODY();
                basic_body->read_hdr_file(hdr);
            }
            if (!basic_body) continue;
            DEV_DEVICE_BODY* device_body = new DEV_DEVICE_BODY();
            DEV_DEVICE device(device_body);
            device_body->set_basic_info(new DEV_BASIC_INFO(basic_body));
            DEV_BASIC_INFO* basic = device_body->get_basic_info();
            FIO_PATH folder;
            DEV_PATH::get_ddb_path_of(DEV_BASIC_INFO_EXTERNAL_FAMILY_VIEW(basic).get_external_family_enum(), &folder);
            bool named = false;
            for (DEV_ELEMENT_ENUM element : basic->get_element_enums()) {
                const DEV_ELEMENT_DESC* desc = basic->get_element_by_enum(element);
                if (!desc || !desc->is_valid_string_enum(drawing_key)) continue;
                named = true;
                std::string name = desc->get_string_data(drawing_key).c_str();
                gen_tolower(name);
                const std::string target = folder.fullpath() + name;
                if (!installed.insert(target).second) continue;
                const std::string text = vxtest::read_file(std::string(argv[1]) + "/" + name);
                if (text.empty()) {
                    std::fprintf(stderr, "vornexa_ace_build: no drawing %s/%s\n", argv[1], name.c_str());
                    return 1;
                }
                vxtest::write_file(target, text);
            }
            if (!named) continue;
            DEV_ACE_INFO_BODY* ace = new DEV_ACE_INFO_BODY();
            device_body->set_ace_info(new DEV_ACE_INFO(ace));
            ace->set_device(&device);
            if (!ace->initialize()) {
                std::fprintf(stderr, "vornexa_ace_build: the drawings of %s do not initialise\n",
                             dstr_get_debug_string(device_enum));
                return 1;
            }
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_ace_build: %s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
