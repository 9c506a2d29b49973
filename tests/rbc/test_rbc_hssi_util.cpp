// The transceiver utilities over fixture devices: hints, device questions,
// timing limits, ranges and sets, the PLL solver and the effective data-rate
// ranges from fixture limits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_pkg_info.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_effective_rate_limits_auto.h"
#include "rbc_hint_class.h"
#include "rbc_hssi_util.h"
#include "rulecasts.h"
#include "timingdata.h"

namespace {

BIG_TIME T(const char* text) { return BIG_TIME(text, true); }

std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// A current device with basic data (a part when one is given), fixture
// timing limits and, when asked, a package; the family the rules see is set.
class FIXTURE {
public:
    explicit FIXTURE(int32_t family, int32_t part = -1, bool with_timing = true, int pkg_key1 = -1) {
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
        if (part >= 0) basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), part);
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        if (pkg_key1 >= 0) {
            DEV_PKG_INFO_BODY* pkg = new DEV_PKG_INFO_BODY();
            pkg->set_bool_data(static_cast<DEV_PKG_INFO_BOOL_DATA_ENUM>(1), pkg_key1 == 1);
            body->set_pkg_info(new DEV_PKG_INFO(pkg));
        }
        if (with_timing) body->set_timing_info(&timing);
        device.reset(new DEV_DEVICE(body));
        DMGR_UTILITY::set_current_device(device.get());
        RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
    }
    ~FIXTURE() {
        DMGR_UTILITY::set_current_device(nullptr);
        RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
        rbc_saved_rule_option_flag = 0;
    }
    // A micro limit of a PLL type's node (as rbc_get_timing_limit reads it).
    void micro(int32_t id, int32_t type_node, int32_t value, int32_t mode_node = 0) {
        timing.set_micro_node_delay(static_cast<DTM_ENUM>(id), {20, type_node, mode_node, 0, 0, 0, 0, 0, 0, 0}, value);
    }
    // A limit of an effective data-rate list by label.
    void rate(const RBC_EFFECTIVE_RATE_LIMIT* list, int count, const char* label, int32_t value) {
        for (int i = 0; i < count; ++i)
            if (std::string(list[i].label) == label)
                timing.set_integer_node_delay(static_cast<DTM_ENUM>(list[i].id), 0, list[i].nodes, value);
    }
    void p(const char* label, int32_t value) { rate(RBC_BY_FAMILY_LIMITS, RBC_BY_FAMILY_LIMIT_COUNT, label, value); }
    void q(const char* label, int32_t value) { rate(RBC_BY_PACKAGE_LIMITS, RBC_BY_PACKAGE_LIMIT_COUNT, label, value); }
    void r(const char* label, int32_t value, bool with_87) {
        for (int i = 0; i < RBC_PACKAGE_CLOCKS_LIMIT_COUNT; ++i)
            if (std::string(RBC_PACKAGE_CLOCKS_LIMITS[i].label) == label) {
                int32_t n[DTM_NODE_COUNT];
                for (int k = 0; k < DTM_NODE_COUNT; ++k) n[k] = RBC_PACKAGE_CLOCKS_LIMITS[i].nodes[k];
                if (!with_87) n[5] = 0;
                timing.set_integer_node_delay(static_cast<DTM_ENUM>(RBC_PACKAGE_CLOCKS_LIMITS[i].id), 0, n, value);
            }
    }

    DTM_TIMING_INFO timing;
    std::unique_ptr<DEV_DEVICE> device;
};

using RANGES = RBC_TIME_RANGES;
using INTS = RBC_INT_VALUES;

std::string text(const RANGES& r) {
    std::string out;
    for (const auto& p : r) {
        out += "[" + std::string(p.first.to_string(p.first.get_time_unit(), 6, true).c_str()) + ", " +
               std::string(p.second.to_string(p.second.get_time_unit(), 6, true).c_str()) + "]";
    }
    return out;
}

TEST(HssiUtil, SmallFunctions) {
    for (int h : {0, 1, 7, 8, 9, 10, 20, 21}) EXPECT_EQ(rbc_get_protocol_hint_class(h), h);
    for (int h : {6, 11, 19, 22, 31, 32, 64, -1, INT32_MIN, INT32_MAX}) EXPECT_EQ(rbc_get_protocol_hint_class(h), 7);
    const char* hint_errors[] = {"", "", "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X1",
                                 "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X4",
                                 "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X8",
                                 "protocol_hint != CDB_CDR_PROTOCOL_HINT_SONET"};
    for (int h = 2; h <= 5; ++h) EXPECT_EQ(error_of([h] { rbc_get_protocol_hint_class(h); }), hint_errors[h]);
    // The generated class rules compare the class in place: the same answers
    // as the classification for every class asked (and one that is none), with
    // its internal errors for hints 2 to 5.
    for (int h : {-1, 0, 1, 6, 7, 8, 9, 10, 11, 19, 20, 21, 22, 31, 32, 64, INT32_MIN, INT32_MAX})
        for (int k : {0, 1, 7, 8, 9, 10, 20, 21, 6, 22})
            EXPECT_EQ(rbc_protocol_hint_class_is(h, k), rbc_get_protocol_hint_class(h) == k) << h << " " << k;
    for (int h = 2; h <= 5; ++h)
        for (int k : {1, 7})
            EXPECT_EQ(error_of([h, k] { rbc_protocol_hint_class_is(h, k); }), hint_errors[h]) << h << " " << k;
    EXPECT_EQ(rbc_get_code_or_default(12, false), 9);
    EXPECT_EQ(rbc_get_code_or_default(12, true), 12);
    EXPECT_EQ(rbc_get_base_data_rate_select(5, 13, false, true), 3);
    EXPECT_EQ(rbc_get_base_data_rate_select(5, 13, false, false), 0);
    EXPECT_EQ(rbc_get_base_data_rate_select(5, 14, false, true), -1);
    EXPECT_EQ(rbc_get_base_data_rate_select(5, 14, true, true), 5);
    EXPECT_TRUE(rbc_values_agree_if_valid(1, 2, true, false));
    EXPECT_FALSE(rbc_values_agree_if_valid(1, 2, true, true));
    EXPECT_EQ(rbc_select_by_index(4, 1, 2, 3, 4, 5), 5);
    EXPECT_EQ(rbc_select_by_index(-1, 1, 2, 3, 4, 5), 5);
    EXPECT_EQ(rbc_select_by_index(2, 1, 2, 3, 4, 5), 3);
    const int oct[][2] = {{30, 100}, {31, 120}, {32, 150}, {33, 85}, {39, -1}};
    for (const auto& o : oct) EXPECT_EQ(rbc_get_oct_ohms(o[0]), o[1]);
    EXPECT_EQ(error_of([] { rbc_get_oct_ohms(34); }), "Unsupported OCT value");
    // Query fields from hints and PLL types.
    const int protocols[][2] = {{9, 1}, {10, 2}, {0, 4}, {6, 5}, {1, 6}, {12, 7}, {11, 8}, {17, -1}};
    for (const auto& p : protocols) {
        RBC_PROTOCOL_BASED_PLL_QUERY q;
        rbc_set_query_protocol(&q, p[0]);
        EXPECT_EQ(q.get_values().protocol, p[1]);
        EXPECT_TRUE(q.is_query_field_set(0));
    }
    const int classes[][2] = {{9, 0}, {10, 2}, {14, 1}, {11, -1}};
    for (const auto& c : classes) {
        RBC_PROTOCOL_BASED_PLL_QUERY q;
        rbc_set_query_pll_type_class(&q, c[0]);
        EXPECT_EQ(q.get_values().pll_type_class, c[1]);
    }
}

TEST(HssiUtil, WithoutADeviceTheQuestionsAnswerTheirEmptyValues) {
    DMGR_UTILITY::set_current_device(nullptr);
    EXPECT_EQ(rbc_get_current_part(), DEV_PART_GENERIC);
    EXPECT_EQ(rbc_get_current_device(), 0);
    EXPECT_EQ(rbc_get_current_base_device(), 0);
    EXPECT_EQ(rbc_get_current_family_variant(), 0);
    EXPECT_EQ(rbc_get_current_speed(), 0);
    EXPECT_FALSE(rbc_test_current_part_trait(static_cast<DEV_PART_TRAIT_ENUM>(13)));
    EXPECT_EQ(rbc_get_current_timing_info(), nullptr);
    BIG_TIME out = T("5 MHz");
    EXPECT_FALSE(rbc_get_timing_limit(9, static_cast<DTM_ENUM>(499), BIG_TIME::MEGAHERTZ, &out));
    EXPECT_TRUE(out == T("5 MHz"));
    EXPECT_EQ(RBC_DEVICE_UTILITY::get_family_enum(), 58);
    EXPECT_EQ(error_of([] { RANGES r; rbc_get_effective_data_rate_range(true, 0, true, 0, false, false, false, 0,
                                                                        false, false, false, 0, &r, false); }),
              "device != 0");
    EXPECT_EQ(error_of([] { RANGES r; rbc_get_effective_data_rate_range_by_package(true, 0, false, false, false, 0,
                                                                                   false, false, &r); }),
              "device != 0");
}

// A device whose basic data holds no part: the part is DEV_PART_INVALID and
// the device questions answer their empty values instead of an error.
TEST(HssiUtil, APartThatIsNotOrderableGetsTheEmptyAnswers) {
    FIXTURE f(50);
    EXPECT_EQ(rbc_get_current_part(), DEV_PART_INVALID);
    EXPECT_EQ(rbc_get_current_device(), 0);
    EXPECT_EQ(rbc_get_current_base_device(), 0);
    EXPECT_EQ(rbc_get_current_family_variant(), 0);
    EXPECT_EQ(rbc_get_current_speed(), 0);
    EXPECT_FALSE(rbc_test_current_part_trait(static_cast<DEV_PART_TRAIT_ENUM>(13)));
}

TEST(HssiUtil, TimingLimitsByTypeAndMode) {
    FIXTURE f(50);
    f.micro(499, 218, 650);
    f.micro(498, 218, 30);
    f.micro(503, 218, 40);
    f.micro(493, 220, 2400, 248);
    const auto MHZ = BIG_TIME::MEGAHERTZ;
    BIG_TIME out;
    EXPECT_TRUE(rbc_get_timing_limit(9, static_cast<DTM_ENUM>(499), MHZ, &out));
    EXPECT_TRUE(out == T("650 MHz"));
    EXPECT_FALSE(rbc_get_timing_limit(14, static_cast<DTM_ENUM>(499), MHZ, &out));
    EXPECT_TRUE(rbc_get_timing_limit_for_mode(10, 27, static_cast<DTM_ENUM>(493), MHZ, &out));
    EXPECT_TRUE(out == T("2400 MHz"));
    EXPECT_FALSE(rbc_get_timing_limit_for_mode(10, 28, static_cast<DTM_ENUM>(493), MHZ, &out));
    // N = 1 with hint 17: the upper limit is 27, the capped lower one 27 only above it.
    const struct {
        int n, hint;
        int32_t l503;
        const char* upper;
        const char* capped;
        const char* lower;
    } cases[] = {{1, 17, 40, "27 MHz", "27 MHz", "27 MHz"},
                 {1, 17, 20, "27 MHz", "20 MHz", "20 MHz"},
                 {2, 17, 40, "650 MHz", "40 MHz", "30 MHz"},
                 {1, 7, 40, "650 MHz", "40 MHz", "30 MHz"}};
    for (const auto& c : cases) {
        f.micro(503, 218, c.l503);
        BIG_TIME upper, capped, lower;
        EXPECT_TRUE(rbc_get_input_clock_upper_limit(c.n, c.hint, 9, MHZ, &upper));
        EXPECT_TRUE(rbc_get_capped_input_clock_lower_limit(c.n, c.hint, 9, MHZ, &capped));
        EXPECT_TRUE(rbc_get_input_clock_lower_limit(c.n, c.hint, 9, MHZ, &lower));
        EXPECT_TRUE(upper == T(c.upper) && capped == T(c.capped) && lower == T(c.lower)) << c.n << " " << c.hint;
    }
    RANGES ranges;
    EXPECT_TRUE(rbc_push_input_clock_ranges(1, 17, 9, MHZ, &ranges));
    EXPECT_EQ(text(ranges), "[27.0 MHz, 27.0 MHz][30.0 MHz, 650.0 MHz]");
    f.micro(498, 218, DTM_ILLEGAL_DELAY);
    ranges.clear();
    EXPECT_FALSE(rbc_push_input_clock_ranges(1, 7, 9, MHZ, &ranges));
    EXPECT_TRUE(ranges.empty());
}

// A table made where an earlier one lay (the same address) is read for
// itself, not answered from what was read of the earlier one.
TEST(HssiUtil, TimingLimitsOfATableMadeInThePlaceOfAnother) {
    for (int32_t k = 0; k < 4; ++k) {
        FIXTURE f(50);
        f.micro(499, 218, 600 + k);
        BIG_TIME out;
        EXPECT_TRUE(rbc_get_timing_limit(9, static_cast<DTM_ENUM>(499), BIG_TIME::MEGAHERTZ, &out)) << k;
        EXPECT_TRUE(out == BIG_TIME(600 + k, BIG_TIME::MEGAHERTZ)) << k;
    }
}

// One id under every row a read can name (each PLL type's node, the node of
// any other type, the mode nodes), read twice and again after a change;
// ids the kept reads do not hold (negative, 2^27 and beyond, one whose key
// would wrap onto a kept id's) read as they are; two tables read in turn.
TEST(HssiUtil, TimingLimitsKeptPerTableRowAndId) {
    FIXTURE f(50);
    const auto MHZ = BIG_TIME::MEGAHERTZ;
    const auto id = static_cast<DTM_ENUM>(499);
    const struct {
        int32_t type, mode, node, mode_node, value;
    } rows[] = {{9, 0, 218, 0, 901},   {10, 0, 220, 0, 902},  {11, 0, 223, 0, 903}, {12, 0, 222, 0, 904},
                {13, 0, 224, 0, 905},  {14, 0, 219, 0, 906},  {3, 0, 0, 0, 907},    {10, 27, 220, 248, 908},
                {10, 28, 220, 249, 909}, {15, 27, 0, 248, 910}, {9, 5, 218, 0, 901}};
    for (const auto& r : rows) f.micro(499, r.node, r.value, r.mode_node);
    auto read = [&](int32_t type, int32_t mode, DTM_ENUM limit, BIG_TIME* out) {
        return mode == 0 ? rbc_get_timing_limit(type, limit, MHZ, out)
                         : rbc_get_timing_limit_for_mode(type, mode, limit, MHZ, out);
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& r : rows) {
            BIG_TIME out;
            EXPECT_TRUE(read(r.type, r.mode, id, &out)) << r.type << " " << r.mode << " " << pass;
            EXPECT_TRUE(out == BIG_TIME(r.value, MHZ)) << r.type << " " << r.mode << " " << pass;
        }
    f.micro(499, 220, 1902);
    BIG_TIME out;
    EXPECT_TRUE(rbc_get_timing_limit(10, id, MHZ, &out));
    EXPECT_TRUE(out == BIG_TIME(1902, MHZ));
    EXPECT_TRUE(rbc_get_timing_limit(9, id, MHZ, &out));
    EXPECT_TRUE(out == BIG_TIME(901, MHZ));

    const int32_t far[] = {-5, 1 << 27, 499 + (1 << 27), INT32_MAX};
    for (int32_t k : far) f.micro(k, 218, 700 + (k & 0xff));
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t k : far) {
            EXPECT_TRUE(rbc_get_timing_limit(9, id, MHZ, &out));
            EXPECT_TRUE(out == BIG_TIME(901, MHZ)) << k;
            EXPECT_TRUE(rbc_get_timing_limit(9, static_cast<DTM_ENUM>(k), MHZ, &out)) << k;
            EXPECT_TRUE(out == BIG_TIME(700 + (k & 0xff), MHZ)) << k;
        }
    EXPECT_FALSE(rbc_get_timing_limit(9, static_cast<DTM_ENUM>(-6), MHZ, &out));

    DTM_TIMING_INFO other;
    other.set_micro_node_delay(id, {20, 218, 0, 0, 0, 0, 0, 0, 0, 0}, 555);
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    body->set_basic_info(new DEV_BASIC_INFO(new DEV_BASIC_INFO_BODY()));
    body->set_timing_info(&other);
    DEV_DEVICE second(body);
    for (int pass = 0; pass < 2; ++pass) {
        DMGR_UTILITY::set_current_device(&second);
        EXPECT_TRUE(rbc_get_timing_limit(9, id, MHZ, &out));
        EXPECT_TRUE(out == BIG_TIME(555, MHZ)) << pass;
        EXPECT_FALSE(rbc_get_timing_limit(10, id, MHZ, &out)) << pass;
        DMGR_UTILITY::set_current_device(f.device.get());
        EXPECT_TRUE(rbc_get_timing_limit(9, id, MHZ, &out));
        EXPECT_TRUE(out == BIG_TIME(901, MHZ)) << pass;
    }
}

TEST(HssiUtil, RangesAndSets) {
    FIXTURE f(44);
    RANGES r;
    rbc_push_mbps_range(2500000, 2500000, &r);
    rbc_push_mbps_range(0, 0, &r);
    rbc_push_mhz_range(622080, 637500, &r);
    EXPECT_EQ(text(r), "[2500.0 Mbps, 2500.0 Mbps][0.0 Mbps, 0.0 Mbps][622.08 MHz, 637.5 MHz]");
    EXPECT_EQ(error_of([&] { rbc_push_mbps_range(-1, 5, &r); }), "lower_limit >= 0 && upper_limit >= 0");
    EXPECT_FALSE(rbc_add_point_range_if_uncovered(T("637.5 MHz"), &r));
    EXPECT_TRUE(rbc_add_point_range_if_uncovered(T("700 MHz"), &r));
    RANGES empty;
    EXPECT_TRUE(rbc_add_point_range_if_uncovered(BIG_TIME(), &empty));
    BIG_TIME t = T("2500 MHz");
    rbc_relabel_time_unit(BIG_TIME::MEGABPS, &t);
    EXPECT_TRUE(t == T("2500 Mbps"));
    // The number is kept to the unit's last decimal, sign included.
    const struct {
        const char* from;
        BIG_TIME::TIME_UNIT unit;
        const char* to;
    } relabels[] = {{"622.08 MHz", BIG_TIME::MEGABPS, "622.08 Mbps"}, {"-0.000001 Mbps", BIG_TIME::MEGAHERTZ, "-1 Hz"},
                    {"0 Mbps", BIG_TIME::MEGAHERTZ, "0 MHz"}, {"5 Gbps", BIG_TIME::GIGAHERTZ, "5 GHz"},
                    {"9223372036854.775807 MHz", BIG_TIME::MEGABPS, "9223372036854.775807 Mbps"}};
    for (const auto& r : relabels) {
        BIG_TIME v = T(r.from);
        ASSERT_TRUE(v.is_set()) << r.from;
        rbc_relabel_time_unit(r.unit, &v);
        EXPECT_TRUE(v == T(r.to) && v.get_time_unit() == r.unit) << r.from;
    }
    EXPECT_EQ(error_of([&] { rbc_relabel_time_unit(BIG_TIME::HERTZ, &t); }),
              "old_unit_max_precision == new_unit_max_precision");

    const struct {
        int family, setting;
        bool flag, result;
        std::vector<int> values;
    } oct[] = {{7, 2, false, true, {1, 30, 31, 32}},    {7, 2, true, false, {1, 30, 31, 32}},
               {8, 0, false, false, {}},                 {50, 4, false, true, {1, 33, 30, 31, 32}},
               {32, 4, false, true, {1, 30, 31, 32}},    {32, 5, false, true, {}},
               {44, -1, false, true, {1, 33, 30, 32}},   {47, 9, false, true, {1, 30}}};
    for (const auto& c : oct) {
        INTS out;
        EXPECT_EQ(rbc_get_legal_oct_values(c.family, c.setting, c.flag, &out), c.result) << c.family;
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), c.values) << c.family << " " << c.setting;
    }
    const int set[] = {10, 20, 30};
    const std::pair<int32_t, int32_t> table[] = {{1, 20}, {2, 40}, {3, 30}, {3, 10}};
    INTS out;
    rbc_order_value_set_by_default(set, 3, table, 4, 1, &out);
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{20, 10, 30}));
    EXPECT_EQ(error_of([&] { rbc_order_value_set_by_default(set, 3, table, 4, 2, &out); }),
              "end != (value_set + value_set_size)");
    out.clear();
    rbc_get_legal_values_by_key(set, 3, table, 4, 3, false, &out);
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{30, 10}));
    out.clear();
    rbc_get_legal_values_by_key(set, 3, table, 4, 3, true, &out);
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{30, 10, 20}));

    // Family 44 with no device code: its hints and false.
    out.clear();
    EXPECT_FALSE(rbc_get_legal_protocol_hints(&out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{0, 7, 9, 20, 21}));
    // No row for the protocol (family 44 has no table): the fallbacks.
    out.clear();
    const BIG_TIME base = T("5000 Mbps"), effective = T("2500 Mbps"), zero(0);
    EXPECT_TRUE(rbc_get_legal_pre_divide_values(9, 9, 0, &effective, &base, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{2}));
    EXPECT_FALSE(rbc_get_legal_pre_divide_values(9, 9, 0, &zero, &base, &out));
    out.clear();
    EXPECT_TRUE(rbc_get_protocol_based_pll_n_candidates(&base, &base, 9, 9, true, true, true, true, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{1, 2, 4, 8}));
}

TEST(HssiUtil, QvrTableLookups) {
    FIXTURE f(50);
    INTS out;
    // A hint without rows of its protocol takes the fallback dividers.
    const BIG_TIME none;
    EXPECT_TRUE(rbc_get_protocol_based_pll_n_candidates(&none, &none, 9, 17, false, false, true, true, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{1, 2, 4, 8}));
    out.clear();
    const BIG_TIME clock = T("125 MHz"), base = T("2500 Mbps"), effective = T("1250 Mbps");
    EXPECT_TRUE(rbc_get_protocol_based_pll_n_candidates(&clock, &base, 9, 9, true, true, true, true, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{1}));  // row 1
    out.clear();
    EXPECT_TRUE(rbc_get_legal_pre_divide_values(0, 9, 0, &effective, &base, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{2}));  // row 7
    // Bandwidth types and loop-filter values.
    out.clear();
    const BIG_TIME rate = T("6000 Mbps");
    EXPECT_TRUE(rbc_get_legal_pll_bandwidth_types(&clock, 0, 9, 9, 4, 8, &rate, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{3, 2}));
    out.clear();
    EXPECT_TRUE(rbc_get_legal_pll_bandwidth_types(&base, 3, 7, 9, 4, 8, &rate, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{1, 0}));
    out.clear();
    // The part (none, DEV_PART_INVALID) is not the generic part: true.
    EXPECT_TRUE(rbc_get_legal_loop_filter_r_values(10, 9, 4, 5, 0, &out, false));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{6400}));
}

TEST(HssiUtil, PostScaleCandidatesAndTheSavedFlag) {
    FIXTURE f(44);  // no table rows, no VCO limits for this family
    INTS out;
    const BIG_TIME zero(0);
    EXPECT_FALSE(rbc_get_vco_post_scale_legal_values(false, false, &zero, 9, 7, 0, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{8, 4, 2, 1}));
    rbc_saved_rule_option_flag = 1;
    EXPECT_FALSE(rbc_get_vco_post_scale_legal_values(false, false, &zero, 9, 7, 0, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{1, 2, 4, 8}));
}

TEST(HssiUtil, PostScaleFilterByVcoWindow) {
    FIXTURE f(42);
    f.micro(493, 218, 2400);
    f.micro(494, 218, 5000);
    f.micro(500, 218, 600);
    f.micro(501, 218, 6500);
    INTS out;
    // h = 2500 MHz / 2 = 1250 MHz; 1250 x L within [2400, 5000]: L = 2, 4.
    const BIG_TIME rate = T("2500 Mbps");
    EXPECT_TRUE(rbc_get_vco_post_scale_legal_values(false, false, &rate, 9, 7, 0, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{4, 2}));
    const BIG_TIME too_fast = T("7000 Mbps");
    EXPECT_TRUE(rbc_get_vco_post_scale_legal_values(false, false, &too_fast, 9, 7, 0, &out));
    EXPECT_TRUE(out.empty());
}

// The solver over family 42 limits of type 9: VCO 2400-5000 MHz, data rate
// 600-7500 Mbps, input clock 50-700 MHz, phase detector up to 700 MHz.
class SOLVER : public FIXTURE {
public:
    SOLVER() : FIXTURE(42) {
        micro(493, 218, 2400);
        micro(494, 218, 5000);
        micro(500, 218, 600);
        micro(501, 218, 7500);
        micro(498, 218, 50);
        micro(503, 218, 50);
        micro(499, 218, 700);
        micro(504, 218, 700);
    }
};

TEST(PllSolver, MultiplierReferenceDividerAndTypes) {
    SOLVER f;
    INTS out;
    // 7000 Mbps: only M 10 is a candidate; 350 MHz x 10 x 2 = 7000 x 1.
    const BIG_TIME rate = T("7000 Mbps"), clock = T("350 MHz"), other = T("400 MHz");
    EXPECT_TRUE(rbc_get_pll_m_legal_values(false, false, &rate, &clock, 1, 9, 7, 0, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{10}));
    EXPECT_TRUE(rbc_get_pll_m_legal_values(false, false, &rate, &other, 1, 9, 7, 0, &out));
    EXPECT_TRUE(out.empty());
    // N: 1, 2, 4, 8 tried (no rows for hint 7); only N 1 gives M 10 for 350 MHz.
    EXPECT_TRUE(rbc_get_pll_n_legal_values(false, false, false, &clock, &rate, 9, 7, 0, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{1}));
    // A type is listed only when its N, post-scale and pre-divide lists are all non-empty.
    const BIG_TIME effective = T("3500 Mbps");
    EXPECT_TRUE(rbc_get_pll_type_legal_values(false, false, false, &clock, &rate, &effective, 7, 0, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{9}));
}

// The solver reads each limit once within a call; a limit changed between
// two calls, or another device's table, is read again.
TEST(PllSolver, EachCallReadsTheLimitsAsTheyAre) {
    SOLVER f;
    INTS out;
    const BIG_TIME rate = T("7000 Mbps"), clock = T("350 MHz");
    EXPECT_TRUE(rbc_get_pll_m_legal_values(false, false, &rate, &clock, 1, 9, 7, 0, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{10}));
    // VCO maximum 3000 MHz: 7000 Mbps / 2 x L leaves the window for every L.
    f.micro(494, 218, 3000);
    EXPECT_TRUE(rbc_get_pll_m_legal_values(false, false, &rate, &clock, 1, 9, 7, 0, &out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(rbc_get_pll_n_legal_values(false, false, false, &clock, &rate, 9, 7, 0, &out));
    EXPECT_TRUE(out.empty());
    f.micro(494, 218, 5000);
    EXPECT_TRUE(rbc_get_pll_n_legal_values(false, false, false, &clock, &rate, 9, 7, 0, &out));
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{1}));
    // Without the VCO maximum the answer fails.
    f.micro(494, 218, DTM_ILLEGAL_DELAY);
    EXPECT_FALSE(rbc_get_pll_m_legal_values(false, false, &rate, &clock, 1, 9, 7, 0, &out));
}

// The device questions are answered once within a call, never across
// calls: the family the rules see changes between calls and each call
// follows it.
TEST(PllSolver, EachCallAsksTheDeviceAgain) {
    SOLVER f;
    INTS out;
    const BIG_TIME rate = T("2500 Mbps");
    for (int pass = 0; pass < 2; ++pass) {
        RBC_DEVICE_UTILITY::set_family_enum_for_test(42);
        EXPECT_TRUE(rbc_get_vco_post_scale_legal_values(false, false, &rate, 9, 7, 0, &out)) << pass;
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{4, 2})) << pass;
        // Family 44 reads no VCO window: the answer fails and no candidate is filtered out.
        RBC_DEVICE_UTILITY::set_family_enum_for_test(44);
        EXPECT_FALSE(rbc_get_vco_post_scale_legal_values(false, false, &rate, 9, 7, 0, &out)) << pass;
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), (std::vector<int>{8, 4, 2, 1})) << pass;
    }
}

TEST(PllSolver, DataRatesAndInputClocks) {
    SOLVER f;
    RANGES out;
    // A clock in another unit than MHz: only the table's ranges (none for hint 7 here).
    const BIG_TIME in_mbps = T("350 Mbps"), clock = T("350 MHz");
    EXPECT_TRUE(rbc_get_pll_data_rate_legal_values(false, false, false, true, &in_mbps, 9, 7, 0, &out));
    EXPECT_TRUE(out.empty());
    // With 350 MHz: single rates 350 / N x M x 2 that the N and M computations accept, 7000 Mbps among them.
    EXPECT_TRUE(rbc_get_pll_data_rate_legal_values(false, false, false, true, &clock, 9, 7, 0, &out));
    bool has_7000 = false;
    for (const auto& r : out) {
        EXPECT_TRUE(r.first == r.second);
        has_7000 = has_7000 || r.first == T("7000 Mbps");
        INTS ns;
        rbc_get_pll_n_legal_values(false, false, false, &clock, &r.first, 9, 7, 0, &ns);
        EXPECT_FALSE(ns.empty()) << text(out);
    }
    EXPECT_TRUE(has_7000);
    // Without a clock: the device's data-rate range.
    const BIG_TIME none;
    EXPECT_TRUE(rbc_get_pll_data_rate_legal_values(false, false, false, false, &none, 9, 7, 0, &out));
    EXPECT_EQ(text(out), "[600.0 Mbps, 7500.0 Mbps]");
    // A given rate without a value is not 0 and has no Mbps unit: the computation stops at the table.
    EXPECT_TRUE(rbc_get_pll_input_clock_frequencies(false, false, false, false, true, &none, 9, 7, 0, &out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(rbc_get_pll_data_rate_legal_values(false, false, false, true, &none, 9, 7, 0, &out));
    EXPECT_TRUE(out.empty());
    // Table rows of the QVR table: hint 9 (protocol 1), type 9 at 2500 Mbps.
    const BIG_TIME rate = T("2500 Mbps");
    EXPECT_TRUE(rbc_get_pll_input_clock_frequencies(false, false, false, false, false, &rate, 9, 9, 0, &out));
    EXPECT_EQ(text(out), "[100.0 MHz, 100.0 MHz][125.0 MHz, 125.0 MHz][50.0 MHz, 700.0 MHz]");
    // More than one M for one N is an internal error of the N computation only when it can arise:
    // the M computation appends at most one M.
    INTS ms;
    EXPECT_TRUE(rbc_get_pll_m_legal_values(false, false, &rate, &clock, 1, 9, 9, 0, &ms));
    EXPECT_LE(ms.size(), 1u);
}

// Times at the end of the 64-bit counts: the products are compared in wide
// integers and a scaled value that cannot be held is no candidate, so no
// overflow error arises.
TEST(PllSolver, HugeTimesRaiseNothing) {
    SOLVER f;
    const BIG_TIME huge_rate(INT64_MAX / 1000000, BIG_TIME::MEGABPS), huge_clock(INT64_MAX / 1000000, BIG_TIME::MEGAHERTZ);
    INTS ints;
    RANGES ranges;
    EXPECT_NO_THROW(rbc_get_vco_post_scale_legal_values(false, false, &huge_rate, 9, 7, 0, &ints));
    EXPECT_NO_THROW(rbc_get_pll_m_legal_values(false, false, &huge_rate, &huge_clock, 8, 9, 7, 0, &ints));
    EXPECT_NO_THROW(rbc_get_pll_input_clock_frequencies(false, false, false, false, true, &huge_rate, 9, 7, 0, &ranges));
    EXPECT_NO_THROW(rbc_get_pll_data_rate_legal_values(false, false, false, true, &huge_clock, 9, 7, 0, &ranges));
    const BIG_TIME negative(INT64_MIN / 1000000, BIG_TIME::MEGABPS);
    EXPECT_NO_THROW(rbc_get_legal_pre_divide_values(9, 9, 0, &negative, &huge_rate, &ints));
    bool low = true, high = true;
    rbc_check_cmu_vcceh_voltage(true, &huge_clock, true, &huge_clock, true, 1000, &low, &high);
    EXPECT_FALSE(low);
}

// ---- effective data-rate ranges ------------------------------------------------

struct RATE_CASE {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> limits;
    std::function<bool(RANGES*)> call;
    bool result;
    const char* ranges;
};

class EffectiveRates : public testing::TestWithParam<RATE_CASE> {};

TEST_P(EffectiveRates, RangesFromTheLimits) {
    const RATE_CASE& c = GetParam();
    FIXTURE f(50);
    for (const auto& l : c.limits) f.p(l.first, l.second);
    RANGES out;
    rbc_push_mbps_range(1000, 1000, &out);  // a range of the caller's, kept unless the mismatch empties it
    EXPECT_EQ(c.call(&out), c.result);
    out.erase(out.begin(), out.begin() + (out.size() && out[0].first == T("1 Mbps") ? 1 : 0));
    EXPECT_EQ(text(out), c.ranges);
}

const std::vector<std::pair<const char*, int32_t>> k_limits = {
    {"P1", 6000000}, {"P2", 1000000}, {"P3", 3125000}, {"P4", 600000}, {"P5", 250000},  {"P6", 200000},
    {"P7", 300000},  {"P9", 400000},  {"P10", 280000}, {"P11", 2500000}, {"P19", 300000}, {"P23", 310000},
    {"P27", 350000}, {"P31", 320000}, {"P33", 100000}};

const RATE_CASE k_rate_cases[] = {
    {"SecondHintOnlyWidth10", k_limits,
     [](RANGES* o) { return rbc_get_effective_data_rate_range(false, 0, true, 7, false, false, true, 10, false, false,
                                                              false, 0, o, false); },
     true, "[600.0 Mbps, 2500.0 Mbps]"},
    {"MissingP3AnswersFalse", {{"P1", 6000000}},
     [](RANGES* o) { return rbc_get_effective_data_rate_range(true, 9, true, 7, false, false, true, 10, false, false,
                                                              false, 0, o, true); },
     false, ""},
    {"Class9SingleRate", k_limits,
     [](RANGES* o) { return rbc_get_effective_data_rate_range(true, 9, true, 7, false, false, true, 10, false, false,
                                                              false, 0, o, false); },
     true, "[2000.0 Mbps, 2000.0 Mbps]"},
    {"Class8Wide20Exception", k_limits,
     [](RANGES* o) { return rbc_get_effective_data_rate_range(true, 8, true, 7, true, true, true, 20, true, false,
                                                              false, 0, o, false); },
     true, "[1000.0 Mbps, 9830.5 Mbps]"},
    {"MismatchEmptiesTheVector", k_limits,
     [](RANGES* o) { return rbc_get_effective_data_rate_range(true, 9, true, 7, false, false, true, 10, false, false,
                                                              false, 0, o, true); },
     true, "[600.0 Mbps, 6000.0 Mbps]"},
    // Class 0 without option C is bounded by the candidate, not by 0.
    {"Class0WithoutCTakesTheCandidate", k_limits,
     [](RANGES* o) { return rbc_get_effective_data_rate_range(true, 0, true, 7, false, false, true, 10, false, false,
                                                              false, 0, o, false); },
     true, "[600.0 Mbps, 3100.0 Mbps]"},
    {"Class8CappedByP11", k_limits,
     [](RANGES* o) { return rbc_get_effective_data_rate_range(true, 7, true, 8, false, false, false, 0, false, false,
                                                              false, 0, o, false); },
     true, "[600.0 Mbps, 2500.0 Mbps]"},
    // Products are held at INT_MAX instead of wrapping.
    {"HugeLimitsHeld", {{"P1", 2147483647}, {"P3", 1}, {"P4", 0}, {"P5", 2147483647}},
     [](RANGES* o) { return rbc_get_effective_data_rate_range(false, 0, true, 7, false, false, true, 20, false, false,
                                                              false, 0, o, false); },
     true, "[0.0 Mbps, 2147483.647 Mbps]"},
    {"NeitherHintAppendsNothing", k_limits,
     [](RANGES* o) { return rbc_get_effective_data_rate_range(false, 0, false, 0, false, false, true, 10, false, false,
                                                              false, 0, o, true); },
     true, ""},
};

INSTANTIATE_TEST_SUITE_P(Qvr, EffectiveRates, testing::ValuesIn(k_rate_cases),
                         [](const testing::TestParamInfo<RATE_CASE>& i) { return std::string(i.param.name); });

TEST(EffectiveRatesByPackage, Family44AndFamily42) {
    {
        FIXTURE f(44);
        f.q("Q1", 5000000);
        f.q("Q2", 600000);
        RANGES out;
        for (int cls : {0, 1, 9}) {
            EXPECT_TRUE(rbc_get_effective_data_rate_range_by_package(true, cls, false, false, true, 20, true, false,
                                                                     &out));
        }
        EXPECT_TRUE(rbc_get_effective_data_rate_range_by_package(true, 7, false, false, true, 20, true, false, &out));
        EXPECT_TRUE(out.empty());  // U = 0 below the lower limit
        f.q("Q2", 0);
        EXPECT_TRUE(rbc_get_effective_data_rate_range_by_package(true, 7, false, false, true, 20, true, false, &out));
        EXPECT_EQ(text(out), "[0.0 Mbps, 0.0 Mbps]");
        out.clear();
        f.r("R19", 300000, false);
        f.q("Q6", 250000);
        EXPECT_TRUE(rbc_get_effective_data_rate_range_by_package(true, 1, true, true, true, 8, false, false, &out));
        EXPECT_EQ(text(out), "[0.0 Mbps, 2000.0 Mbps]");
        f.q("Q1", DTM_ILLEGAL_DELAY);
        EXPECT_FALSE(rbc_get_effective_data_rate_range_by_package(true, 7, false, false, true, 20, true, false, &out));
    }
    {
        FIXTURE f(42, -1, true, 0);
        f.q("Q1", 5000000);
        RANGES out;
        EXPECT_EQ(error_of([&] { rbc_get_effective_data_rate_range_by_package(true, 7, false, false, false, 0, false,
                                                                              false, &out); }),
                  "Unknown package");
    }
    {
        FIXTURE f(42);
        f.q("Q1", 5000000);
        RANGES out;
        EXPECT_FALSE(rbc_get_effective_data_rate_range_by_package(true, 7, false, false, false, 0, false, false, &out));
    }
    {
        FIXTURE f(42, -1, true, 1);
        f.q("Q1", 5000000);
        f.q("Q2", 1000000);
        f.r("R26", 200000, true);
        RANGES out;
        EXPECT_TRUE(rbc_get_effective_data_rate_range_by_package(true, 7, true, false, true, 16, false, false, &out));
        EXPECT_EQ(text(out), "[1000.0 Mbps, 3200.0 Mbps]");
    }
    {
        // No timing data and no limit file to load: the internal error.
        FIXTURE f(44, -1, false);
        RANGES out;
        EXPECT_EQ(error_of([&] { rbc_get_effective_data_rate_range_by_package(true, 7, false, false, false, 0, false,
                                                                              false, &out); }),
                  "tim_info != 0");
        EXPECT_EQ(error_of([&] { rbc_get_effective_data_rate_range(true, 7, false, 0, false, false, false, 0, false,
                                                                   false, false, 0, &out, false); }),
                  "tim_info != 0");
    }
}

}  // namespace
