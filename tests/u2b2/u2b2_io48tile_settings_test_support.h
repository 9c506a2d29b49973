// The attributes of the 48-pad IO tile translator's rule tables, for the
// tests, the fuzz target and the benchmark: every block of the tile gets the
// attributes its steps write with all the settings they can write (the
// generated block list), and the frame's own ("func_mode" of the lane
// wrappers, the centre's "mode"). The chip is to be made after them.
#pragma once

#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_device.h"
#include "dbcm_intent.h"
#include "u2b2_io48tile_settings_auto.h"

namespace io48test {

inline void add_custom_attribute(DBCM_DEVICE* device, const char* block, const char* name,
                                 const std::vector<const char*>& settings) {
    DBCM_INTENT* intent = device->get_or_create_intent(BCM_SYMBOL(block));
    if (intent->is_valid_attribute(BCM_SYMBOL(name))) return;
    DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(name), settings.size(), 8);
    for (const char* s : settings) a->add_setting(BCM_SYMBOL(s));
    a->set_default(BCM_SYMBOL(settings.front()));
    intent->add_attribute(a);
}

inline void add_direct_attribute(DBCM_DEVICE* device, const char* block, const char* name, unsigned width) {
    DBCM_INTENT* intent = device->get_or_create_intent(BCM_SYMBOL(block));
    if (!intent->is_valid_attribute(BCM_SYMBOL(name)))
        intent->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL(name), width));
}

inline void add_setting_attributes(DBCM_DEVICE* device) {
    for (const U2B2_IO48_BLOCK_ATTRIBUTE_ROW& a : U2B2_IO48_BLOCK_ATTRIBUTES) {
        if (a.bitvec) {
            add_direct_attribute(device, a.block, a.attribute, a.width);
            continue;
        }
        const std::vector<const char*> settings(U2B2_IO48_BLOCK_SETTINGS + a.first_setting,
                                                U2B2_IO48_BLOCK_SETTINGS + a.first_setting + a.setting_count);
        add_custom_attribute(device, a.block, a.attribute, settings);
    }
    add_custom_attribute(device, "io_lane_ddr_wrapper", "func_mode", {"DDR", "LVDS"});
    add_custom_attribute(device, "io_lane_lvds_wrapper", "func_mode", {"DDR", "LVDS"});
    add_custom_attribute(device, "io_center", "mode", {"TILE_DDR", "TILE_LVDS"});
}

}  // namespace io48test
