// Location names.
#include "placenames.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "dev_device.h"
#include "dev_location.h"
#include "familyhelper.h"
#include "routinggraph.h"

namespace {

const DYGR_DIE_INFO* current_die() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_DIE_INFO* die = device ? device->get_die_info() : nullptr;
    return die ? die->cast_to_wrz_die_info() : nullptr;
}

// A decimal number of at most six digits (coordinates are small).
bool coordinate(const std::string& text, int* value) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *value = std::atoi(text.c_str());
    return true;
}

}  // namespace

bool DLOC_TRANSLATOR::get_location_from_name(const std::string& name, DEV_ELEMENT_ENUM* element,
                                             unsigned* global_id) const {
    const std::size_t n = name.rfind("_N");
    const std::size_t y = n == std::string::npos ? n : name.rfind("_Y", n);
    const std::size_t x = y == std::string::npos ? y : name.rfind("_X", y);
    if (x == std::string::npos || x == 0) return false;
    int cx = 0, cy = 0, cz = 0;
    if (!coordinate(name.substr(x + 2, y - x - 2), &cx) || !coordinate(name.substr(y + 2, n - y - 2), &cy) ||
        !coordinate(name.substr(n + 2), &cz))
        return false;
    const std::string element_name = name.substr(0, x);
    DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
    for (int e = 1; e < DEV_ELEMENT_GENERIC; ++e)
        if (element_name == dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(e))) {
            type = static_cast<DEV_ELEMENT_ENUM>(e);
            break;
        }
    if (type == DEV_ELEMENT_INVALID) return false;
    const DYGR_DIE_INFO* die = current_die();
    if (!die || !die->get_place_info()) return false;
    const unsigned gid = die->get_place_info()->get_global_id(0, cx, cy, cz);
    if (gid == DEV_ILLEGAL_GLOBAL_ID) return false;
    *element = type;
    *global_id = gid;
    return true;
}

std::string DLOC_TRANSLATOR::get_name_of_location(DEV_ELEMENT_ENUM element, unsigned global_id) const {
    const DYGR_DIE_INFO* die = current_die();
    if (!die || global_id == DEV_ILLEGAL_GLOBAL_ID || element <= DEV_ELEMENT_INVALID || element >= DEV_ELEMENT_GENERIC)
        return std::string();
    DEV_LOCATION location;
    die->get_location(global_id, location);
    if (location[DEV_LOCATION_X] < 0) return std::string();
    return std::string(dstr_get_debug_string(element)) + "_X" + std::to_string(location[DEV_LOCATION_X]) + "_Y" +
           std::to_string(location[DEV_LOCATION_Y]) + "_N" + std::to_string(location[DEV_LOCATION_Z]);
}

const DLOC_TRANSLATOR* dloc_get_translator(DEV_PART_ENUM part) {
    static auto* translators = new std::map<int, std::unique_ptr<DLOC_TRANSLATOR>>();
    if (part == DEV_PART_INVALID) return nullptr;
    std::unique_ptr<DLOC_TRANSLATOR>& slot = (*translators)[static_cast<int>(part)];
    if (!slot) slot.reset(new DLOC_TRANSLATOR(part));
    return slot.get();
}
