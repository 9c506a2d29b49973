// The timing limits of the sample device database: every written text
// loads as the current device's limits through familyhelper, and the rules
// read them; the first device of a family lacks the limits marked so.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "familyhelper.h"
#include "rbc_caldrix_hssi_util.h"
#include "rbc_hssi_util.h"
#include "rbc_simbrav_hssi_pcs_data_rate_check.h"
#include "rbc_veltorv_hssi_pcs_data_rate_check.h"
#include "rbc_veltorv_hssi_util.h"
#include "timingdata.h"

namespace {

// A device of the catalogue made current with basic data naming it.
struct CURRENT {
    explicit CURRENT(int device) {
        DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        dev.reset(new DEV_DEVICE(body));
        DMGR_UTILITY::set_current_device(dev.get());
    }
    ~CURRENT() { DMGR_UTILITY::set_current_device(nullptr); }
    std::unique_ptr<DEV_DEVICE> dev;
};

TEST(SampleTimingLimits, EveryDeviceOfTheFamiliesLoads) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    DEV_PART_MANAGER parts;
    int loaded = 0;
    std::map<int, int> first_of_family;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const int family = parts.get_family_of(static_cast<DEV_DEVICE_ENUM>(d));
        if (family != 7 && family != 32 && family != 42 && family != 44 && family != 50) continue;
        const bool first = first_of_family.emplace(family, d).second;
        CURRENT current(d);
        std::string error;
        ASSERT_TRUE(DMGR_UTILITY::load_timing_info(&error)) << d << ": " << error;
        ASSERT_TRUE(DMGR_UTILITY::load_timing_info(&error));  // loaded once, kept
        const DTM_TIMING_INFO* info = current.dev->get_timing_info();
        ASSERT_NE(info, nullptr);
        BIG_TIME vco, pfd;
        EXPECT_TRUE(rbc_get_timing_limit(9, static_cast<DTM_ENUM>(493), BIG_TIME::MEGAHERTZ, &vco));
        EXPECT_TRUE(vco == BIG_TIME("2400 MHz", true));
        // The first device of each family lacks the phase-detector limit of type 9.
        EXPECT_EQ(rbc_get_timing_limit(9, static_cast<DTM_ENUM>(504), BIG_TIME::MEGAHERTZ, &pfd), !first) << d;
        ++loaded;
    }
    EXPECT_EQ(first_of_family.size(), 5u);
    EXPECT_GT(loaded, 5);
}

TEST(SampleTimingLimits, ADeviceWithoutATextIsAClearFailure) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    DEV_PART_MANAGER parts;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        if (parts.get_family_of(static_cast<DEV_DEVICE_ENUM>(d)) != 1) continue;
        CURRENT current(d);
        std::string error;
        EXPECT_FALSE(DMGR_UTILITY::load_timing_info(&error));
        EXPECT_NE(error.find("_timing_limits.txt:0: cannot read"), std::string::npos) << error;
        EXPECT_EQ(current.dev->get_timing_info(), nullptr);
        return;
    }
    FAIL() << "no device of family 1";
}

// Each device of the transceiver families 8, 9, 17 and 48 made current with
// its limits loaded, in turn: `check(device, family, first of its family)`.
// Answers the number of families met.
std::size_t for_each_transceiver_device(const std::function<void(int, int, bool)>& check) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    DEV_PART_MANAGER parts;
    std::map<int, int> devices_of_family;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const int family = parts.get_family_of(static_cast<DEV_DEVICE_ENUM>(d));
        if (family != 8 && family != 9 && family != 17 && family != 48) continue;
        const bool first = ++devices_of_family[family] == 1;
        CURRENT current(d);
        std::string error;
        EXPECT_TRUE(DMGR_UTILITY::load_timing_info(&error)) << d << ": " << error;
        check(d, family, first);
    }
    return devices_of_family.size();
}

// The transceiver families: every device's limits load, the PLL limits of
// each type come out of them (node 220 of Veltor V and Simbra V GZ as 382),
// and the first device of each family lacks the CDR's PPM-clock limit.
TEST(SampleTimingLimits, TheTransceiverFamiliesGiveThePllLimits) {
    const std::size_t families = for_each_transceiver_device([](int d, int, bool first) {
        RBC_HSSI_PLL_LIMITS cdr, atx, att;
        EXPECT_EQ(rbc_get_hssi_pll_limits(&cdr, 1), !first) << d;
        EXPECT_FALSE(cdr.ppm_clock_max.is_set() && first) << d;
        EXPECT_TRUE(cdr.vco_max == BIG_TIME("6250 MHz", true)) << d;
        EXPECT_TRUE(cdr.ref_clock_min == BIG_TIME("40 MHz", true)) << d;
        EXPECT_TRUE(rbc_get_hssi_pll_limits(&atx, 2)) << d;
        EXPECT_TRUE(atx.vco_band1_max == BIG_TIME("7000 MHz", true)) << d;
        EXPECT_TRUE(atx.output_clock_max == BIG_TIME("6500 MHz", true)) << d;
        EXPECT_TRUE(rbc_get_hssi_pll_limits(&att, 3)) << d;
        BIG_TIME gear;
        EXPECT_TRUE(rbc_get_hssi_pll_vco_gear_limit(2, 0, BIG_TIME::MEGAHERTZ, &gear)) << d;
        EXPECT_TRUE(gear == BIG_TIME("5000 MHz", true)) << d;
    });
    EXPECT_EQ(families, 4u);
}

// Caldrix: the PFD range at both nodes; the first device lacks the PPM clock limit of the channel PLL.
TEST(SampleTimingLimits, CaldrixGivesThePfdRangeAndPpmLimit) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    DEV_PART_MANAGER parts;
    int devices = 0;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        if (parts.get_family_of(static_cast<DEV_DEVICE_ENUM>(d)) != 41) continue;
        const bool first = ++devices == 1;
        CURRENT current(d);
        std::string error;
        ASSERT_TRUE(DMGR_UTILITY::load_timing_info(&error)) << d << ": " << error;
        RBC_LEGAL_RANGES<BIG_TIME> cdr, atx;
        ASSERT_TRUE(rbc_caldrix_add_pll_pfd_range(1, BIG_TIME::MEGAHERTZ, &cdr)) << d;
        EXPECT_TRUE(cdr[0].first == BIG_TIME("100 MHz", true) && cdr[0].second == BIG_TIME("350 MHz", true)) << d;
        ASSERT_TRUE(rbc_caldrix_add_pll_pfd_range(2, BIG_TIME::MEGAHERTZ, &atx)) << d;
        EXPECT_TRUE(atx[0].second == BIG_TIME("800 MHz", true)) << d;
        BIG_TIME ppm;
        EXPECT_EQ(rbc_caldrix_get_pll_ppm_clock_max(0, BIG_TIME::MEGAHERTZ, &ppm), !first) << d;
        EXPECT_TRUE(rbc_caldrix_get_pll_ppm_clock_max(2, BIG_TIME::MEGAHERTZ, &ppm)) << d;
        EXPECT_TRUE(ppm == BIG_TIME("800 MHz", true)) << d;
    }
    EXPECT_GE(devices, 2);
}

// The PCS and PMA limits that the data-rate computations read: Veltor V and
// Simbra V GZ by the w5 nodes, Simbra V and Tornal V by the q5 nodes; the
// first device of each family lacks the 8G limit at widths 20/40, node 237.
TEST(SampleTimingLimits, TheTransceiverFamiliesGiveThePcsDataRateLimits) {
    auto text = [](const RBC_TIME_RANGES& v) {
        std::string out;
        for (const auto& r : v)
            out += std::string(out.empty() ? "" : " ") + r.first.to_string_without_unit(BIG_TIME::MEGABPS, 3, true).c_str() +
                   ".." + r.second.to_string_without_unit(BIG_TIME::MEGABPS, 3, true).c_str();
        return out;
    };
    const std::size_t families = for_each_transceiver_device([&](int d, int family, bool first) {
        RBC_TIME_RANGES eight_g, ten_g;
        if (family == 9 || family == 48) {
            get_w5_pcs_data_rate_range(true, false, 20, 40, false, &eight_g, BIG_TIME::MEGABPS, nullptr, false);
            get_w5_pcs_data_rate_range(false, false, 40, 40, false, &ten_g, BIG_TIME::MEGABPS, nullptr, false);
            EXPECT_EQ(text(ten_g), "600.0..12500.0") << d;
        } else {
            get_q5_pcs_data_rate_range(false, 20, 399, 237, 314, 324, &eight_g, BIG_TIME::MEGABPS, false, false, false,
                                       false);
            get_q5_pcs_data_rate_range(true, 20, 399, 250, 314, 322, &ten_g, BIG_TIME::MEGABPS, false, false, false,
                                       false);
            EXPECT_EQ(text(ten_g), "1000.0..12500.0 1000.0..8000.0") << d;
        }
        EXPECT_EQ(text(eight_g), first ? "" : "600.0..5000.0") << d;
    });
    EXPECT_EQ(families, 4u);
}

}  // namespace
