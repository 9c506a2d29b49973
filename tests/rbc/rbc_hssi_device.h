// A current Veltor V device (the rules' family forced to 48) whose timing
// limits hold every PLL limit at the nodes 219, 382 (node 220 without a
// family variant) and 221; for benchmarks and fuzzers.
#pragma once

#include <memory>
#include <utility>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "familyhelper.h"
#include "rulecasts.h"
#include "timingdata.h"

namespace rbctest {

// Every PLL limit at the node `node`: input clock 50-800 MHz (lower bound 40
// MHz after the divider), phase detector up to 400 MHz, data rate 300-6250
// Mbps (6500 in the second list), VCO 4000-6250 MHz (6000-7000).
inline void add_pll_limits(DTM_TIMING_INFO* timing, int32_t node) {
    const int32_t nodes[DTM_NODE_COUNT] = {20, node, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::pair<int32_t, int32_t> micro[] = {{498, 50}, {499, 800}, {503, 40}, {504, 400}, {1062, 250}};
    for (const auto& m : micro) timing->set_micro_node_delay(static_cast<DTM_ENUM>(m.first), nodes, m.second);
    const int32_t integer[][3] = {{500, 0, 300}, {501, 0, 6250}, {501, 1, 6500}, {493, 0, 4000},
                                  {493, 1, 6000}, {494, 0, 6250}, {494, 1, 7000}, {762, 0, 5000}};
    for (const auto& i : integer) timing->set_integer_node_delay(static_cast<DTM_ENUM>(i[0]), i[1], nodes, i[2]);
}

struct HSSI_DEVICE {
    HSSI_DEVICE() {
        for (int32_t node : {219, 382, 221}) add_pll_limits(&timing, node);
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), static_cast<int32_t>(DEV_DEVICE_GENERIC));
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        body->set_timing_info(&timing);
        device.reset(new DEV_DEVICE(body));
        DMGR_UTILITY::set_current_device(device.get());
        RBC_DEVICE_UTILITY::set_family_enum_for_test(48);
    }
    ~HSSI_DEVICE() {
        DMGR_UTILITY::set_current_device(nullptr);
        RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
    }
    HSSI_DEVICE(const HSSI_DEVICE&) = delete;
    HSSI_DEVICE& operator=(const HSSI_DEVICE&) = delete;
    DTM_TIMING_INFO timing;
    std::unique_ptr<DEV_DEVICE> device;
};

}  // namespace rbctest
