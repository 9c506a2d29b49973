// The facade of a device's routing-delay model and the small types it
// declares for the body: the switch property, the scaling-factor route type,
// the clock-path kinds and the electrical summary of one routing node.
#pragma once

#include <cstdint>

#include "dygr_delay.h"
#include "dstr_enum_translators.h"
#include "vx_export.h"

class VX_EXPORT DYGR_FITTER_DELAY_INFO {
public:
    // The switch-delay identifiers of an element pair per setting; the flag
    // picks which of the two settings of a switch query applies.
    struct SWITCH_PROPERTY {
        DYGR_MULTI_DELAY_ID_PAIR delay_id;
        bool is_front_delay_lumped = false;
    };
    enum SCALING_FACTOR_ROUTE_TYPE : int { SCALING_FACTOR_ROUTE_TYPE_0 = 0, SCALING_FACTOR_ROUTE_TYPE_1 = 1,
                                           SCALING_FACTOR_ROUTE_MAX = 2 };
    // One of the sixteen clock-network paths of get_cached_path_delay.
    enum PATH_DELAY_TYPE : int { PATH_DELAY_TYPE_FIRST = 0, PATH_DELAY_TYPE_LAST = 15 };
    struct NODE_RC_PROPERTIES {
        float resistance = 0.0f;
        float capacitance = 0.0f;
        float rc_delay = 0.0f;
        float wire_capacitance = 0.0f;
        DEV_ROUTING_SWITCH_ENUM driver_type = static_cast<DEV_ROUTING_SWITCH_ENUM>(0);
        int32_t length = 0;
    };
};
