// The die's device data and routing-graph names for the FDI reader and writer.
#include "dygr_fdi_routes.h"

#include "dev_basic_info.h"
#include "dev_device.h"
#include "diagpost.h"
#include "routinggraph.h"

const DEV_BASIC_INFO* dygr_fdi_basic_info(const DYGR_DIE_INFO* die) {
    if (!die || !die->get_body()) return nullptr;
    // The three links are followed in order: the die and its body are tested before the device is
    // asked for, and the device before its basic data. The result can be null, so
    // create_syntax_tree checks both it and its body.
    const DEV_DEVICE* device = die->get_body()->get_device();
    return device ? device->get_basic_info() : nullptr;
}

DEV_SPEED_ENUM dygr_fdi_speed_grade(const DEV_BASIC_INFO_BODY* body) {
    VX_ASSERT_TEXT(body != nullptr, "basic_info != NULL");
    const auto key = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(4);
    // A missing entry becomes DEV_SPEED_INVALID, so the range test below rejects an absent grade
    // and an invalid one alike.
    int speed = body->is_valid_enum_enum(key) ? body->get_enum_data(key) : DEV_SPEED_INVALID;
    VX_ASSERT_TEXT(speed > DEV_SPEED_INVALID && speed < DEV_SPEED_GENERIC,
                   "speed_grade != DEV_SPEED_INVALID && speed_grade != DEV_SPEED_GENERIC && speed_grade != DEV_SPEED_MAX");
    return static_cast<DEV_SPEED_ENUM>(speed);
}

// The die's route information, built on first use.
static const DYGR_ROUTE_INFO* route_info_of(const DYGR_DIE_INFO* die) {
    VX_ASSERT_TEXT(die != nullptr, "die_info != 0");
    DYGR_ROUTE_INFO* route_info = die->get_route_info();
    VX_ASSERT_TEXT(route_info != nullptr, "route_info != 0");
    VX_ASSERT_TEXT(route_info->load_data(), "route_info->load_data()");
    return route_info;
}

const DYGR_ROUTE_INFO_BODY* dygr_fdi_route_body(const DYGR_DIE_INFO* die) {
    // Going through route_info_of means load_data has been called before the body is asked for.
    const DYGR_ROUTE_INFO_BODY* body = route_info_of(die)->get_body();
    VX_ASSERT_TEXT(body != nullptr, "route_info_body != 0");
    return body;
}

unsigned dygr_fdi_gid_of(const DYGR_DIE_INFO* die, const std::string& name, DYGR_FDI_NAME_RUN* run) {
    const DYGR_ROUTE_INFO* route = route_info_of(die);
    const std::size_t prefix = run->prefix.size();
    // Fast path for a name of the same type as the last hit. At most eight digits are taken, so
    // index stays at or below 99999999 and cannot overflow. With prefix "X:", the name "X:120"
    // builds 1, 12, 120 and looks up that index directly; "X:12a" stops at the letter and takes
    // the full lookup below.
    if (run->type != DEV_ELEMENT_INVALID && name.size() > prefix && name.size() - prefix <= 8 &&
        name.compare(0, prefix, run->prefix) == 0) {
        // "<type>:" then only digits: the same name the graph's lookup takes.
        unsigned index = 0;
        std::size_t i = prefix;
        for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
            index = index * 10 + static_cast<unsigned>(name[i] - '0');
        if (i == name.size()) return route->get_global_id(run->type, index);
    }
    const unsigned gid = route->get_body()->get_global_id(name);
    // A failed lookup leaves run as it was, so one unknown name does not lose the remembered type.
    // The stored prefix includes the colon.
    if (gid != DEV_ILLEGAL_GLOBAL_ID) {
        run->type = route->get_route_element(gid)->get_element_enum();
        run->prefix.assign(name, 0, name.rfind(':') + 1);
    }
    return gid;
}

std::string dygr_fdi_name_of(const DYGR_ROUTE_INFO_BODY* routes, unsigned gid) {
    std::string name = routes->get_string_representation(gid);
    VX_ASSERT_TEXT(!name.empty(), "gid names a routing element");
    return name;
}

unsigned dygr_fdi_num_element(const DYGR_DIE_INFO* die, DEV_ELEMENT_ENUM type) {
    return route_info_of(die)->get_num_element(type);
}
