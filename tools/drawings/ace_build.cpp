// Installs the channel drawings of a device database: for every device
// whose basic data is installed, each drawing its elements name (element
// string key 7) is copied from the generated drawings into the family's
// folder, and the device's drawing model must then initialise.
//
// usage: vornexa_ace_build DRAWING_DIR DDB_DIR
#include <set>
#include <string>

#include "basicutil.h"
#include "dev_ace_info.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_path.h"
#include "diagpost.h"
#include "vx_sample_build.h"
#include "vx_test_support.h"

// Walks the devices, loads the basic data of each one that has an hdr file, and copies the
// drawings named by its elements into its family folder. One set of target paths is shared by the
// whole walk, so devices of a family do not copy the same drawing twice. The copies come before
// the drawing model is initialised, which serves as the check on that device.
int main(int argc, char** argv) {
    return vxsample::run(argc, argv, "vornexa_ace_build", "DRAWING_DIR DDB_DIR", [](const std::vector<std::string>& args) {
        const DEV_ELEMENT_DESC_STRING_DATA_ENUM drawing_key = static_cast<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(7);
        gen_set_device_db_fullpath(args[1].c_str());
        std::set<std::string> installed;
        return vxsample::for_each_device([&](DEV_DEVICE_ENUM device_enum, const std::string&) {
            FIO_PATH hdr;
            // Returning true here skips a device without basic data; it does not count as a
            // failure.
            if (!DEV_PATH::get_existing_device_file_path(device_enum, "hdr", &hdr, nullptr)) return true;
            DEV_BASIC_INFO_BODY* basic_body = nullptr;
            // The basic data may be an archive or plain text, and each form has its own reader.
            if (DEV_PATH::is_pdb_file(hdr)) {
                basic_body = DEV_BASIC_INFO_BODY::load_hdr_from_pdb(hdr);
            } else {
                basic_body = new DEV_BASIC_INFO_BODY();
                basic_body->read_hdr_file(hdr);
            }
            if (!basic_body) return true;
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
                // Set before the duplicate test, so a device whose drawings were all copied for
                // earlier devices still has its model checked.
                named = true;
                std::string name = desc->get_string_data(drawing_key).c_str();
                gen_tolower(name);
                // No separator is added, so the folder path has to end with a slash.
                const std::string target = folder.fullpath() + name;
                if (!installed.insert(target).second) continue;
                const std::string text = vxtest::read_file(args[0] + "/" + name);
                // read_file gives "" for an unreadable file, so a missing drawing and an empty one
                // both stop here.
                if (text.empty()) return vxsample::fail("no drawing %s/%s", args[0].c_str(), name.c_str());
                vxtest::write_file(target, text);
            }
            if (!named) return true;
            DEV_ACE_INFO_BODY* ace = new DEV_ACE_INFO_BODY();
            device_body->set_ace_info(new DEV_ACE_INFO(ace));
            // The model gets its device, already holding the basic data, before it initialises.
            ace->set_device(&device);
            if (!ace->initialize())
                return vxsample::fail("the drawings of %s do not initialise", dstr_get_debug_string(device_enum));
            return true;
        });
    });
}
