// The part-information file of a part lies in its device's directory, named
// after the part or, failing that, after the device or its base device:
// "<name>_part_info.ddb" (archive) or "<name>.part_info" (text).
#include "dev_part_info_file.h"

#include <string>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"

namespace {

std::string lower(const char* text) {
    std::string s(text);
    gen_tolower(s);
    return s;
}

bool find_named(const std::string& dir, const std::string& name, FIO_PATH* path) {
    const FIO_PATH archive(dir + name + "_part_info.ddb");
    if (FIO_FILE_SYSTEM::exists(archive)) {
        *path = archive;
        return true;
    }
    const FIO_PATH text(dir + name + ".part_info");
    if (FIO_FILE_SYSTEM::exists(text)) {
        *path = text;
        return true;
    }
    return false;
}

}  // namespace

bool dev_find_part_info_file(DEV_PART_ENUM part, FIO_PATH* path) {
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    const DEV_PART_DESC* part_desc = body->get_desc_of(part);
    if (part_desc == nullptr) return false;
    const DEV_DEVICE_ENUM device = part_desc->device;
    const int32_t d = static_cast<int32_t>(device);
    if (d <= 0 || d > DEV_CATALOGUE_NUM_DEVICES) return false;
    const DEV_DEVICE_DESC* device_desc = body->get_desc_of(device);
    if (device_desc == nullptr) return false;
    const DEV_DEVICE_ENUM base = device_desc->base_device;
    std::string dir;
    body->get_ddb_fullpath_of(body->get_family_of(device), &dir);
    dir += lower(dstr_get_debug_string(static_cast<int32_t>(base) != 0 ? base : device));
    dir += "/";
    if (find_named(dir, lower(dstr_get_debug_string(part)), path)) return true;
    if (find_named(dir, lower(dstr_get_debug_string(device)), path)) return true;
    return static_cast<int32_t>(base) != 0 && find_named(dir, lower(dstr_get_debug_string(base)), path);
}
