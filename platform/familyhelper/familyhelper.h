// familyhelper stand-in: the device the current compilation targets, set by
// hosts and tests, and the timing corners of a speed grade (dat_timing_models
// 0 the default corner, 1 the minimum corner) with their timing-model strings.
#pragma once

#include <string>

#include "dstr_translator.h"

class DEV_DEVICE;

class DMGR_UTILITY {
public:
    // The current device, or null; not owned.
    static DEV_DEVICE* get_current_device();
    static void set_current_device(DEV_DEVICE* device);
    // Makes the part's device current: its basic data from the device
    // database (the part enumeration set on it) and a routing-graph die over
    // the synthetic graph of that data (familyhelper_device.cpp). The devices
    // made live until the process ends. True at once when the current device
    // is the part's. False (nothing changed) when the part
    // has no basic data or the data cannot be read.
    static bool create_device(DEV_PART_ENUM part);

    // The timing model loaded for the corner; DEV_TIMING_MODEL_INVALID for an unknown corner.
    static DEV_TIMING_MODEL_ENUM get_loaded_timing_model_enum(int corner);
    // "<corner name>_<model>", the model's debug string in lower case (upper case when `upper`);
    // "" for an unknown corner or model.
    static std::string get_speed_grade_timing_model_string(int corner, DEV_TIMING_MODEL_ENUM model, bool upper);

    // Reads the timing limits of the current device from its
    // "ddb_<device>_timing_limits.txt" beside its files and sets them on its
    // body, which borrows them: familyhelper owns them. True when the device
    // has timing limits afterwards (also when it had them before); false
    // without a current device or basic data, or when the file cannot be
    // read or is malformed, with the reason (naming the file) in `error`.
    static bool load_timing_info(std::string* error = nullptr);
};
