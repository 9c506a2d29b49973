/*
 * Answers whether files of one kind are present for a family, a device or a part by building
 * candidate paths and testing them on disk. The part test falls back to the device test, and the
 * family test runs the device test over the family's devices until one succeeds. Descriptors come
 * from the catalogue body, whose lookups may load an archive first.
 */
#include "dev_catalogue_file_search.h"

#include <string>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "filepaths.h"

namespace {

std::string lower(const char* text) {
    std::string s(text);
    gen_tolower(s);
    return s;
}

// The directory of a device without the directory check of the body.
std::string device_directory(DEV_FAMILY_INFO_MGR_BODY* body, DEV_DEVICE_ENUM device) {
    std::string dir;
    body->get_ddb_fullpath_of(body->get_family_of(device), &dir);
    const DEV_DEVICE_DESC* desc = body->get_desc_of(device);
    // The folder carries the base device's name when there is one, so a device with a base shares
    // its base's folder.
    const DEV_DEVICE_ENUM named = static_cast<int32_t>(desc->base_device) != 0 ? desc->base_device : device;
    dir += lower(dstr_get_debug_string(named));
    dir += "/";
    return dir;
}

bool file_of_kind_exists(const std::string& dir, const std::string& name, const char* kind) {
    return FIO_FILE_SYSTEM::exists(FIO_PATH(dir + name + "." + kind)) ||
           FIO_FILE_SYSTEM::exists(FIO_PATH(dir + name + "_" + kind + ".ddb"));
}

}  // namespace

bool dev_catalogue_device_file_installed(DEV_FAMILY_INFO_MGR_BODY* body, DEV_DEVICE_ENUM device, const char* kind) {
    const std::string dir = device_directory(body, device);
    if (file_of_kind_exists(dir, lower(dstr_get_debug_string(device)), kind)) return true;
    // Files named after the base device count too; a base of 0 means there is none.
    const DEV_DEVICE_ENUM base = body->get_desc_of(device)->base_device;
    return static_cast<int32_t>(base) != 0 && file_of_kind_exists(dir, lower(dstr_get_debug_string(base)), kind);
}

bool dev_catalogue_part_file_installed(DEV_FAMILY_INFO_MGR_BODY* body, DEV_PART_ENUM part, const char* kind) {
    const DEV_DEVICE_ENUM device = body->get_desc_of(part)->device;
    const int32_t d = static_cast<int32_t>(device);
    // device_directory asks get_family_of, which asserts outside 1..DEV_CATALOGUE_NUM_DEVICES, so
    // such a part answers false here instead.
    if (d <= 0 || d > DEV_CATALOGUE_NUM_DEVICES) return false;
    const std::string dir = device_directory(body, device);
    if (file_of_kind_exists(dir, lower(dstr_get_debug_string(part)), kind)) return true;
    return dev_catalogue_device_file_installed(body, device, kind);
}

bool dev_catalogue_family_file_installed(DEV_FAMILY_INFO_MGR_BODY* body, DEV_FAMILY_ENUM family, const char* kind) {
    for (int32_t d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(d);
        // The family comes from the fixed table, so devices of other families are passed over
        // without loading their descriptors.
        if (body->get_family_of(device) != family) continue;
        if (dev_catalogue_device_file_installed(body, device, kind)) return true;
    }
    return false;
}
