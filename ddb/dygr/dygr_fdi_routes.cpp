// The die's device data and routing-graph names for the FDI reader and writer.
#include "dygr_fdi_routes.h"

#include "dev_basic_info.h"
#include "dev_device.h"
#include "diagpost.h"
#include "routinggraph.h"

const DEV_BASIC_INFO* dygr_fdi_basic_info(const DYGR_DIE_INFO* die) {
    if (!die || !die->get_body()) return nullptr;
    const DEV_DEVICE* device = die->get_body()->get_device();
    return device ? device->get_basic_info() : nullptr;
}

DEV_SPEED_ENUM dygr_fdi_speed_grade(const DEV_BASIC_INFO_BODY* body) {
    VX_ASSERT_TEXT(body != nullptr, "basic_info != NULL");
    const auto key = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(4);
    int speed = body->is_valid_enum_enum(key) ? body->get_enum_data(key) : DEV_SPEED_INVALID;
    VX_ASSERT_TEXT(speed > DEV_SPEED_INVALID && speed < DEV_SPEED_GENERIC,
                   "speed_grade != DEV_SPEED_INVALID && speed_grade != DEV_SPEED_GENERIC && speed_grade != DEV_SPEED_MAX");
    return static_cast<DEV_SPEED_ENUM>(speed);
}

// Until the routing graph serves element names, a die has none.
const DYGR_ROUTE_INFO_BODY* dygr_fdi_route_body(const DYGR_DIE_INFO* die) {
    VX_ASSERT_TEXT(die != nullptr, "die_info != 0");
    VX_INTERNAL_ERROR("route_info != 0");
}

unsigned dygr_fdi_gid_of(const DYGR_ROUTE_INFO_BODY*, const std::string&) { VX_INTERNAL_ERROR("route_info != 0"); }

std::string dygr_fdi_name_of(const DYGR_ROUTE_INFO_BODY*, unsigned) { VX_INTERNAL_ERROR("route_info != 0"); }

unsigned dygr_fdi_num_element(const DYGR_DIE_INFO* die, DEV_ELEMENT_ENUM) {
    VX_ASSERT_TEXT(die != nullptr, "die_info != 0");
    VX_INTERNAL_ERROR("route_info != 0");
}
