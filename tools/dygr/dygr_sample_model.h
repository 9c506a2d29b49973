// The sample delay models of the sample database, shared by the build step
// that writes them, the tour and the tests that read them: the families whose
// first device the delay builder serves, a device of each kind of family, its
// die from its basic data (a profile die for a served base family), a model
// filled over a synthetic graph through the body's setters (the families the
// builder does not serve), and the archive path, segments and FDI texts the
// loaders read.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_part_manager.h"
#include "dev_catalogue_enums.h"
#include "dev_path.h"
#include "dygr_fitter_delay_info.h"
#include "dygr_fitter_delay_info_body.h"
#include "routinggraph.h"

namespace dygrsample {

// The families whose scaling factors the model averages; the others keep ranges.
inline bool is_average_mode_family(int family) {
    for (int f : {7, 9, 14, 16, 42, 44, 48, 49, 50, 51})
        if (f == family) return true;
    return false;
}

// The three kinds of sample model, each of its own family: one whose scaling
// factors keep ranges, one that averages them, and one (in range mode) with
// timing operating conditions, a model per corner.
enum class SAMPLE_KIND { RANGE_MODE, AVERAGE_MODE, MULTI_CORNER };

inline const char* kind_name(SAMPLE_KIND kind) {
    switch (kind) {
    case SAMPLE_KIND::RANGE_MODE: return "range-mode";
    case SAMPLE_KIND::AVERAGE_MODE: return "average-mode";
    case SAMPLE_KIND::MULTI_CORNER: return "multi-corner";
    }
    return "";
}

// The first device with basic data of a listed family of that kind;
// DEV_DEVICE_INVALID when none has.
inline DEV_DEVICE_ENUM sample_device(SAMPLE_KIND kind) {
    DEV_FAMILY_INFO_MGR_BODY* catalogue = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    DEV_FAMILY_MANAGER families;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const auto device = static_cast<DEV_DEVICE_ENUM>(d);
        const DEV_FAMILY_ENUM family = catalogue->get_family_of(device);
        if (families.test_trait_of(family, DEV_FAMILY_TRAIT_NOT_LISTED)) continue;
        const bool corners = families.test_trait_of(family, DEV_FAMILY_TRAIT_HAS_TIMING_OPERATING_CONDITIONS);
        const bool average = is_average_mode_family(family);
        const bool fits = kind == SAMPLE_KIND::MULTI_CORNER   ? corners && !average
                          : kind == SAMPLE_KIND::AVERAGE_MODE ? average
                                                              : !average && !corners;
        if (!fits) continue;
        FIO_PATH path;
        if (DEV_PATH::get_existing_device_file_path(device, "hdr", &path, nullptr)) return device;
    }
    return DEV_DEVICE_INVALID;
}

// The families whose first device with basic data gets its model from the
// delay builder, one per base family the builder serves (family 53 for base
// family 56, whose own family has no timing model).
inline const std::vector<int>& built_families() {
    static const std::vector<int> families{6, 14, 15, 42, 44, 48, 50, 51, 53};
    return families;
}

// The first device with basic data of a family; DEV_DEVICE_INVALID when none has.
inline DEV_DEVICE_ENUM first_device_of_family(int family) {
    DEV_FAMILY_INFO_MGR_BODY* catalogue = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const auto device = static_cast<DEV_DEVICE_ENUM>(d);
        if (static_cast<int>(catalogue->get_family_of(device)) != family) continue;
        FIO_PATH path;
        if (DEV_PATH::get_existing_device_file_path(device, "hdr", &path, nullptr)) return device;
    }
    return DEV_DEVICE_INVALID;
}

// The speed grade of the first part of a device that has a real one;
// DEV_SPEED_INVALID when none has.
inline DEV_SPEED_ENUM speed_of(DEV_DEVICE_ENUM device) {
    DEV_PART_MANAGER parts;
    for (int p = 1; p < DEV_CATALOGUE_NUM_PARTS; ++p) {
        const DEV_PART_ENUM part = dev_make_part(p);
        if (parts.get_device_of(part) != device) continue;
        const DEV_SPEED_ENUM speed = parts.get_speed_of(part);
        if (speed != DEV_SPEED_INVALID && speed != DEV_SPEED_GENERIC && speed != DEV_SPEED_MAX) return speed;
    }
    return DEV_SPEED_INVALID;
}

// The device with its basic data (and the speed grade of its first part)
// and a routing-graph die of that data; null when the basic data does not
// load or no part gives a speed grade.
inline std::unique_ptr<DEV_DEVICE> load_device(DEV_DEVICE_ENUM device) {
    FIO_PATH path;
    if (!DEV_PATH::get_existing_device_file_path(device, "hdr", &path, nullptr)) return nullptr;
    DEV_BASIC_INFO_BODY* basic_body = new DEV_BASIC_INFO_BODY();
    basic_body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
    basic_body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1),
                              DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_family_of(device));
    DEV_BASIC_INFO* basic = new DEV_BASIC_INFO(basic_body);
    DEV_DEVICE_BODY* device_body = new DEV_DEVICE_BODY();
    device_body->set_basic_info(basic);
    DYGR_DIE_INFO* die = new DYGR_DIE_INFO();
    device_body->set_die_info(die);
    std::unique_ptr<DEV_DEVICE> result(new DEV_DEVICE(device_body));
    die->get_body()->set_device(result.get());
    const DEV_SPEED_ENUM speed = speed_of(device);
    if (speed == DEV_SPEED_INVALID || !basic->load_data(&path)) return nullptr;
    basic->get_body()->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(4), speed);
    if (!die->set_graph_shape_from_device()) return nullptr;
    return result;
}

inline DYGR_DIE_INFO* die_of(const DEV_DEVICE& device) { return device.get_die_info()->cast_to_wrz_die_info(); }

// Where the loader looks for the model of a device: the family-level file
// "ddb_<model name>" (basic string 14 when given, else the device's debug string).
inline FIO_PATH archive_path(const DEV_BASIC_INFO& basic) {
    const auto model_key = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(14);
    std::string name = dstr_get_debug_string(basic.get_device_enum());
    if (basic.is_valid_string_enum(model_key)) name.assign(basic.get_string_data(model_key).c_str());
    FIO_PATH path;
    DEV_PATH::build_family_level_file_path(basic.get_external_family_view()->get_external_family_enum(), name, &path,
                                           false);
    return path;
}

// The FDI text of a corner's model beside its archive: the archive path,
// "_", the corner's timing-model name and ".fdi".
inline FIO_PATH fdi_text_path(const DEV_BASIC_INFO& basic, bool fast_corner) {
    std::string corner = DYGR_FITTER_DELAY_INFO_BODY::fdi_segment_name(fast_corner);
    corner.resize(corner.size() - std::string("_fdi").size());
    return FIO_PATH(archive_path(basic).fullpath() + "_" + corner + ".fdi");
}

// Fills a model over the die's graph: element kind i is RC (i % 3 == 0; four
// wire classes by node), ID (i % 3 == 1; four delay groups) or constant; a
// switch between every kind and the two kinds its edges reach; scaling
// factors and their computation data from a few samples. Every delay is multiplied by `scale`
// (a faster corner below 1). False when the graph does not load.
inline bool fill_model(DYGR_FITTER_DELAY_INFO_BODY& body, DYGR_DIE_INFO& die, float scale = 1.0f) {
    DYGR_ROUTE_INFO* route = die.get_route_info();
    if (!route || !route->load_data() || !die.get_place_info()->load_data()) return false;
    const CDB_PWR_TILE_SETTING_ENUM s0 = CDB_PWR_TILE_SETTING_MAX_SETTING;
    body.set_transient_data_members(&die);
    std::vector<int32_t> lookup;
    for (int i = 0; i < 64; ++i) lookup.push_back(static_cast<int32_t>(scale * static_cast<float>(40 + 15 * i) + 0.5f));
    body.set_switch_delay_lookup(lookup);
    body.set_switch_delay_resolution(1);

    std::vector<DEV_ELEMENT_ENUM> types;
    for (int t = 1; t < DEV_ELEMENT_MAX; ++t)
        if (route->get_num_element(static_cast<DEV_ELEMENT_ENUM>(t)) > 0) types.push_back(static_cast<DEV_ELEMENT_ENUM>(t));
    // Kinds in the graph's order (by their first node), as its edges follow it.
    std::sort(types.begin(), types.end(), [&](DEV_ELEMENT_ENUM a, DEV_ELEMENT_ENUM b) {
        return route->get_global_id(a, 0) < route->get_global_id(b, 0);
    });
    const DEV_ROUTING_SWITCH_ENUM driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(30);
    for (std::size_t i = 0; i < types.size(); ++i) {
        const DEV_ELEMENT_ENUM type = types[i];
        const unsigned count = route->get_num_element(type);
        const float base = scale * 1e-10f * static_cast<float>(1 + i % 9);
        const DYGR_TIMING_PATTERN_ENUM pattern =
            i % 3 == 0 ? DYGR_TIMING_PATTERN_RC : i % 3 == 1 ? DYGR_TIMING_PATTERN_ID : DYGR_TIMING_PATTERN_CONSTANT;
        DYGR_FITTER_DELAY_ELEMENT* element = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(pattern, type);
        body.add_fitter_delay_element(element);
        element->set_average_linear_delays(DYGR_DELAY(base, 1.1f * base), s0);
        element->set_minimum_length(1);
        element->set_maximum_length(8);
        element->set_representative_full_length(4);
        if (pattern == DYGR_TIMING_PATTERN_RC) {
            DYGR_FITTER_DELAY_ELEMENT_RC* rc = element->cast_to_rc_pattern();
            std::vector<int16_t> wcids(count);
            const int16_t first_class = static_cast<int16_t>(4 * (i / 3));
            for (unsigned n = 0; n < count; ++n) wcids[n] = static_cast<int16_t>(first_class + n % 4);
            rc->set_vec_of_wire_class_id(wcids);
            for (int c = 0; c < 4; ++c)
                rc->add_simple_delays(4, driver, 1.0f + c, DYGR_DELAY(base * (1 + 0.1f * c), base * (1.2f + 0.1f * c)),
                                      static_cast<int16_t>(first_class + c), s0, false);
        } else if (pattern == DYGR_TIMING_PATTERN_ID) {
            DYGR_FITTER_DELAY_ELEMENT_ID* id = element->cast_to_id_pattern();
            for (int g = 0; g < 4; ++g) {
                id->add_new_group_id();
                id->add_simple_delays(g, DYGR_DELAY(base * (1 + 0.05f * g), base * (1.1f + 0.05f * g)), s0);
            }
            for (unsigned n = 0; n < count; ++n) id->add_gid_to_group_id(route->get_global_id(type, n), static_cast<int>(n % 4));
        }
    }
    DYGR_FITTER_DELAY_INFO_BODY::SWITCH_TYPE_MAP sampling;
    for (std::size_t i = 0; i < types.size(); ++i)
        for (std::size_t step = 1; step <= 2 && types.size() > 1; ++step) {
            const DEV_ELEMENT_ENUM to = types[(i + step) % types.size()];
            if (body.has_switch_property(types[i], to)) continue;
            DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY property;
            const int16_t rise = static_cast<int16_t>((i * 5 + step) % lookup.size());
            property.delay_id[s0] = DYGR_DELAY_ID_PAIR(rise, static_cast<int16_t>((rise + 1) % lookup.size()));
            body.add_switch_property(types[i], to, property);
            sampling[DYGR_ELEM_PAIR(types[i], to)] = DYGR_SWITCH_SAMPLING_TYPE_RE;
        }
    body.set_elem_pair_switch_type_map(sampling);
    for (int route_type = 0; route_type < 2; ++route_type)
        for (int sample = 0; sample < 4; ++sample) {
            DYGR_DELAY normal(scale * 1e-9f * (1 + sample), scale * 1.2e-9f * (1 + sample));
            const DYGR_DELAY fast(scale * 0.7e-9f * (1 + sample), scale * 0.8e-9f * (1 + sample));
            const auto type = static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(route_type);
            body.update_scaling_factors_with_delays(type, s0, normal, fast, true);
            // The samples a multi-corner load feeds again against the fast corner's.
            body.add_scaling_factor_computation_data(type, s0, normal);
        }
    body.set_data_loaded(true);
    return true;
}

}  // namespace dygrsample
