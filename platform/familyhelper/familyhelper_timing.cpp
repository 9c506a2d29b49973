// DMGR_UTILITY::load_timing_info: the current device's timing limits, read
// from the text beside its files and kept here for the process.
#include <map>
#include <memory>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "dev_path.h"
#include "familyhelper.h"
#include "timingdata.h"

namespace {

// The limits handed to each device body, by body.
std::map<const DEV_DEVICE_BODY*, std::unique_ptr<DTM_TIMING_INFO>>& owned() {
    static auto* m = new std::map<const DEV_DEVICE_BODY*, std::unique_ptr<DTM_TIMING_INFO>>();
    return *m;
}

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

}  // namespace

bool DMGR_UTILITY::load_timing_info(std::string* error) {
    DEV_DEVICE* device = get_current_device();
    if (!device) return fail(error, "no current device");
    if (device->get_timing_info()) return true;
    const DEV_BASIC_INFO* basic = device->get_basic_info();
    if (!basic || !basic->get_body()->is_valid_enum_enum(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0)))
        return fail(error, "the current device has no basic data naming its device");
    const DEV_DEVICE_ENUM code = basic->get_device_enum();
    const DEV_FAMILY_ENUM family = DEV_PART_MANAGER().get_family_of(code);
    FIO_PATH path;
    DEV_PATH::build_device_level_file_path(family, code, std::string(dstr_get_debug_string(code)) + "_timing_limits.txt",
                                           &path);
    std::string why;
    DTM_TIMING_INFO* info = DTM_TIMING_INFO::read_file(path.fullpath(), &why);
    if (!info) return fail(error, why);
    owned()[device->get_device_body()].reset(info);
    device->get_device_body()->set_timing_info(info);
    return true;
}
