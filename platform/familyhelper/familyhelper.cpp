// The familyhelper stand-in: the current device and the timing corners over
// the generated table.
#include "familyhelper.h"

#include "dmgr_timing_corners_auto.h"

namespace {
DEV_DEVICE* s_current_device = nullptr;
}

DEV_DEVICE* DMGR_UTILITY::get_current_device() { return s_current_device; }
void DMGR_UTILITY::set_current_device(DEV_DEVICE* device) { s_current_device = device; }

DEV_TIMING_MODEL_ENUM DMGR_UTILITY::get_loaded_timing_model_enum(int corner) {
    if (corner < 0 || corner >= DMGR_NUM_TIMING_CORNERS) return DEV_TIMING_MODEL_INVALID;
    return DMGR_TIMING_CORNERS[corner].model;
}

std::string DMGR_UTILITY::get_speed_grade_timing_model_string(int corner, DEV_TIMING_MODEL_ENUM model, bool upper) {
    if (corner < 0 || corner >= DMGR_NUM_TIMING_CORNERS || model <= DEV_TIMING_MODEL_INVALID ||
        model >= DEV_TIMING_MODEL_MAX)
        return std::string();
    std::string text = std::string(DMGR_TIMING_CORNERS[corner].name) + "_" + dstr_get_debug_string(model);
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}
