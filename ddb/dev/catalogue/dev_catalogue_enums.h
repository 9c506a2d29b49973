// The enumerations the catalogue is built on, from the translator library,
// and the few bounds the catalogue tables are sized by.
#pragma once

#include <cstdint>

#include "dstr_translator.h"
#include "dstr_enum_translators.h"

// Table sizes of the catalogue (one slot per value, end values included).
enum : int32_t {
    DEV_CATALOGUE_NUM_FAMILIES = 57,
    DEV_CATALOGUE_NUM_DEVICES = 520,
    DEV_CATALOGUE_NUM_PARTS = 9003,
    DEV_CATALOGUE_NUM_OPERATING_CONDITIONS = 275,
    DEV_CATALOGUE_NUM_TIMING_MODELS = 71,
    DEV_CATALOGUE_NUM_FAMILY_TRAITS = 196,
    DEV_CATALOGUE_NUM_DEVICE_TRAITS = 17,
    DEV_CATALOGUE_NUM_PART_TRAITS = 30,
    DEV_CATALOGUE_NUM_RESOURCES = 34,  // DEV_RESOURCE_ENUM 0..33
    DEV_CATALOGUE_NUM_RESOURCE_SLOTS = 35,
    DEV_CATALOGUE_NUM_FAMILY_VARIANTS = 30,
};

// The number inside a part value, and a part value from a number.
inline int32_t dev_part_number(DEV_PART_ENUM part) { return part.m_value; }
inline DEV_PART_ENUM dev_make_part(int32_t number) {
    DEV_PART_ENUM part;
    part.m_value = number;
    return part;
}
