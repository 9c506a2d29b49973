// familyhelper stand-in: the timing corners of a speed grade (dat_timing_models
// 0 the default corner, 1 the minimum corner) and their timing-model strings.
#pragma once

#include <string>

#include "dstr_translator.h"

class DMGR_UTILITY {
public:
    // The timing model loaded for the corner; DEV_TIMING_MODEL_INVALID for an unknown corner.
    static DEV_TIMING_MODEL_ENUM get_loaded_timing_model_enum(int corner);
    // "<corner name>_<model>", the model's debug string in lower case (upper case when `upper`);
    // "" for an unknown corner or model.
    static std::string get_speed_grade_timing_model_string(int corner, DEV_TIMING_MODEL_ENUM model, bool upper);
};
