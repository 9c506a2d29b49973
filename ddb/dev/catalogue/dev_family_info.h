// The catalogue's records: one descriptor per family, device, part and
// operating-condition set, their trait bit sets, and the bundle of descriptor
// lists that archives and text dumps move.
#pragma once

#include <cstdint>
#include <cstring>
#include <list>
#include <vector>

#include "dev_catalogue_enums.h"
#include "dev_enum_flag.h"
#include "diagpost.h"
#include "heapsvc.h"
#include "pdb_sys.h"
#include "vx_export.h"

// The operations of a trait set (DEV_ENUM_FLAG<E, N>: N/8+1 bytes, value v
// is bit v mod 8 of byte v/8; bit 0, the invalid value, is never set). A
// value outside 1..N-1 has no bit: setting it is an internal error, testing
// it answers false.
template <class E, int N>
void dev_enum_flag_set(DEV_ENUM_FLAG<E, N>& flag, E value) {
    const int v = static_cast<int>(value);
    VX_ASSERT_TEXT(v > 0 && v < N, "(value > 0) && (value < N)");
    flag.m_flags[v / 8] = static_cast<unsigned char>(flag.m_flags[v / 8] | (1u << (v % 8)));
}
template <class E, int N>
void dev_enum_flag_reset(DEV_ENUM_FLAG<E, N>& flag, E value) {
    const int v = static_cast<int>(value);
    if (v <= 0 || v >= N) return;
    flag.m_flags[v / 8] = static_cast<unsigned char>(flag.m_flags[v / 8] & ~(1u << (v % 8)));
}
template <class E, int N>
bool dev_enum_flag_test(const DEV_ENUM_FLAG<E, N>& flag, E value) {
    const int v = static_cast<int>(value);
    if (v <= 0 || v >= N) return false;
    return (flag.m_flags[v / 8] >> (v % 8)) & 1u;
}
template <class E, int N>
bool dev_enum_flag_any(const DEV_ENUM_FLAG<E, N>& flag) {
    for (unsigned char byte : flag.m_flags)
        if (byte) return true;
    return false;
}

using DEV_FAMILY_TRAIT_FLAG = DEV_ENUM_FLAG<DEV_FAMILY_TRAIT_ENUM, 198>;
using DEV_DEVICE_TRAIT_FLAG = DEV_ENUM_FLAG<DEV_DEVICE_TRAIT_ENUM, 19>;
using DEV_PART_TRAIT_FLAG = DEV_ENUM_FLAG<DEV_PART_TRAIT_ENUM, 32>;

using DEV_DESC_STRING = MEM_STRING;
using DEV_RESOURCE_COUNTS = std::vector<int32_t, MEM_STL_ALLOCATOR<int32_t>>;

// The record of one family. Name lists hold names each followed by one blank.
class VX_EXPORT DEV_FAMILY_DESC : public PDB_OBJECT<DEV_FAMILY_DESC> {
    PDB_PERSISTENT_CLASS(DEV_FAMILY_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_FAMILY_DESC();

    DEV_FAMILY_ENUM family;
    uint8_t bak_version;
    uint8_t encryption_id;
    DEV_FAMILY_ENUM base_family_id;
    DEV_FAMILY_ENUM kp_library_family;
    DEV_FAMILY_TRAIT_FLAG traits;
    DEV_DESC_STRING autoselected_part;
    DEV_DESC_STRING config_devices;
    DEV_DESC_STRING migration_families;
    DEV_DESC_STRING unified_suffix;
    int32_t max_automotive_temp;
    int32_t max_commercial_temp;
    int32_t max_extended_temp;
    int32_t max_industrial_temp;
    int32_t max_military_temp;
    int32_t min_automotive_temp;
    int32_t min_commercial_temp;
    int32_t min_extended_temp;
    int32_t min_industrial_temp;
    int32_t min_military_temp;
};

// The record of one device (die).
class VX_EXPORT DEV_DEVICE_DESC : public PDB_OBJECT<DEV_DEVICE_DESC> {
    PDB_PERSISTENT_CLASS(DEV_DEVICE_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_DEVICE_DESC();

    DEV_DEVICE_ENUM device;
    uint8_t bak_version;
    DEV_DEVICE_ENUM base_device;
    DEV_DEVICE_TRAIT_FLAG traits;
    DEV_FAMILY_ENUM family;
    DEV_FAMILY_ENUM internal_family;
    DEV_VOLTAGE_ENUM voltage;
    DEV_DESC_STRING file_name;
    DEV_DESC_STRING migration_devices;
    DEV_DESC_STRING migration_devices_exclude;
};

// The record of one orderable part. Its own number is not archived: the
// catalogue takes it from `part_name` when it adopts an archived part.
class VX_EXPORT DEV_PART_DESC : public PDB_OBJECT<DEV_PART_DESC> {
    PDB_PERSISTENT_CLASS(DEV_PART_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_PART_DESC();

    DEV_PART_ENUM part;
    DEV_DEVICE_ENUM device;
    DEV_FAMILY_ENUM family;
    DEV_FAMILY_VARIANT_ENUM family_variant;
    DEV_GRADE_REVISION_ENUM fast_grade_revision;
    DEV_GRADE_REVISION_ENUM grade_revision;
    DEV_OPERATING_CONDITIONS_ENUM operating_conditions;
    DEV_PART_TRAIT_FLAG traits;
    DEV_PKG_ENUM package;
    DEV_POWER_MODEL_STATUS_ENUM power_model_status;
    DEV_SPEED_ENUM fast_corner_grade;
    DEV_SPEED_ENUM speed_grade;
    DEV_TEMPERATURE_ENUM max_power_characteristics_temp_grade;
    DEV_TEMPERATURE_ENUM temperature_grade;
    DEV_DESC_STRING fast_timing_corners;
    DEV_DESC_STRING migration_devices;
    DEV_DESC_STRING migration_parts;
    DEV_DESC_STRING ordering_code;
    DEV_DESC_STRING package_ddb_file_name_suffix;
    DEV_DESC_STRING part_name;
    DEV_DESC_STRING slow_timing_corners;
    int32_t num_of_io;
    int32_t num_of_lcells;
    int32_t pin_count;
    int32_t pof_id;
    // One count per DEV_RESOURCE_ENUM value 0..33 (and one spare); -1 is
    // "not given".
    DEV_RESOURCE_COUNTS dev_resources;
};

// The record of one operating-condition set.
class VX_EXPORT DEV_OPERATING_CONDITIONS_DESC : public PDB_OBJECT<DEV_OPERATING_CONDITIONS_DESC> {
    PDB_PERSISTENT_CLASS(DEV_OPERATING_CONDITIONS_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_OPERATING_CONDITIONS_DESC();

    DEV_OPERATING_CONDITIONS_ENUM operating_conditions;
    DEV_FAMILY_ENUM family;
    DEV_DESC_STRING default_fast_timing_corner;
    DEV_DESC_STRING default_slow_timing_corner;
    DEV_DESC_STRING fast_timing_corners;
    DEV_DESC_STRING slow_timing_corners;
};

using DEV_FAMILY_DESC_LIST = std::list<DEV_FAMILY_DESC*, MEM_STL_ALLOCATOR<DEV_FAMILY_DESC*>>;
using DEV_DEVICE_DESC_LIST = std::list<DEV_DEVICE_DESC*, MEM_STL_ALLOCATOR<DEV_DEVICE_DESC*>>;
using DEV_PART_DESC_LIST = std::list<DEV_PART_DESC*, MEM_STL_ALLOCATOR<DEV_PART_DESC*>>;
using DEV_OPERATING_CONDITIONS_DESC_LIST =
    std::list<DEV_OPERATING_CONDITIONS_DESC*, MEM_STL_ALLOCATOR<DEV_OPERATING_CONDITIONS_DESC*>>;

// The bundle of catalogue data that an archive holds: four lists of
// descriptor pointers, each absent (null) when the bundle has none of that
// kind. The bundle owns its lists, never the descriptors they point to.
class VX_EXPORT DEV_FAMILY_INFO : public PDB_OBJECT<DEV_FAMILY_INFO> {
    PDB_PERSISTENT_CLASS(DEV_FAMILY_INFO, PDB_DDB_SEG_BASE)

public:
    DEV_FAMILY_INFO();
    ~DEV_FAMILY_INFO();
    DEV_FAMILY_INFO(const DEV_FAMILY_INFO&) = delete;
    DEV_FAMILY_INFO& operator=(const DEV_FAMILY_INFO&) = delete;

    // Deletes each list that is present (not the descriptors) and sets it
    // back to null.
    void clean_up();
    // Deletes every descriptor the lists point to, then the lists.
    void delete_descriptors_and_lists();

    DEV_FAMILY_DESC_LIST* m_family_data;
    DEV_DEVICE_DESC_LIST* m_device_data;
    DEV_PART_DESC_LIST* m_part_data;
    DEV_OPERATING_CONDITIONS_DESC_LIST* m_operating_conditions_data;
};
