// The device gates, timing lookups, PLL limits with their range switches,
// conversions and PPM divider candidates of the Veltor V transceiver
// utilities, over fixture devices with parts of the sample catalogue and
// fixture timing limits.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_info.h"
#include "dev_part_manager.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "filepaths.h"
#include "rbc_veltorv_hssi_util.h"
#include "rulecasts.h"
#include "startupopts.h"
#include "timingdata.h"

namespace {

constexpr BIG_TIME::TIME_UNIT MHZ = BIG_TIME::MEGAHERTZ;
BIG_TIME T(const char* text) { return BIG_TIME(text, true); }

std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

void load_catalogue() {
    static const bool loaded =
        DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(FIO_PATH(VX_SAMPLE_FAMILY_INFO));
    ASSERT_TRUE(loaded);
}

// The first part of the catalogue that the predicate accepts.
DEV_PART_ENUM find_part(const std::function<bool(const DEV_PART_MANAGER&, DEV_PART_ENUM)>& accept) {
    load_catalogue();
    const DEV_PART_MANAGER m;
    for (int32_t p = 1; p < static_cast<int32_t>(DEV_PART_GENERIC); ++p)
        if (accept(m, static_cast<DEV_PART_ENUM>(p))) return static_cast<DEV_PART_ENUM>(p);
    return DEV_PART_INVALID;
}

bool is_es(const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
    return m.test_part_trait_of(p, static_cast<DEV_PART_TRAIT_ENUM>(13));
}

DEV_PART_ENUM part_of_device(int32_t device, bool es) {
    return find_part([&](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
        return static_cast<int32_t>(m.get_device_of(p)) == device && is_es(m, p) == es;
    });
}

constexpr int32_t OTHER_VARIANT = -2;  // a variant outside 13 to 17 other than 0

DEV_PART_ENUM part_of_family(int32_t family, bool es, int32_t variant = -1) {
    return find_part([&](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
        const int32_t v = static_cast<int32_t>(m.get_family_variant_of(p));
        return (family < 0 || static_cast<int32_t>(m.get_family_of(p)) == family) && is_es(m, p) == es &&
               (variant == -1 || v == variant || (variant == OTHER_VARIANT && v != 0 && (v < 13 || v > 17)));
    });
}

// A current device of the family with basic data naming the part (none for
// DEV_PART_INVALID), part information when asked, and fixture limits.
class FIXTURE {
public:
    explicit FIXTURE(int32_t family, DEV_PART_ENUM part = DEV_PART_INVALID, bool with_part_info = true,
                     bool with_timing = true) {
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), family);
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0),
                             part != DEV_PART_INVALID ? static_cast<int32_t>(DEV_PART_MANAGER().get_device_of(part))
                                                      : static_cast<int32_t>(DEV_DEVICE_GENERIC));
        if (part != DEV_PART_INVALID)
            basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), static_cast<int32_t>(part));
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        if (with_part_info) body->set_part_info(new DEV_PART_INFO());
        if (with_timing) body->set_timing_info(&timing);
        device.reset(new DEV_DEVICE(body));
        DMGR_UTILITY::set_current_device(device.get());
        RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
    }
    ~FIXTURE() {
        DMGR_UTILITY::set_current_device(nullptr);
        RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
    }
    void micro(int32_t kind, std::initializer_list<int32_t> after_20, int32_t value) {
        timing.set_micro_node_delay(static_cast<DTM_ENUM>(kind), nodes(after_20), value);
    }
    void integer(int32_t kind, int32_t index, std::initializer_list<int32_t> after_20, int32_t value) {
        timing.set_integer_node_delay(static_cast<DTM_ENUM>(kind), index, nodes(after_20), value);
    }
    DTM_TIMING_INFO timing;

private:
    static const int32_t (&nodes(std::initializer_list<int32_t> after_20))[DTM_NODE_COUNT] {
        static thread_local int32_t n[DTM_NODE_COUNT];
        for (int32_t& x : n) x = 0;
        n[0] = 20;
        int k = 1;
        for (int32_t x : after_20) n[k++] = x;
        return n;
    }
    std::unique_ptr<DEV_DEVICE> device;
};

// ---- device gates -------------------------------------------------------------

struct GATE_CASE {
    const char* what;
    std::function<std::unique_ptr<FIXTURE>()> device;
    int32_t status;
    bool es_406_415;
};

void PrintTo(const GATE_CASE& c, std::ostream* os) { *os << c.what; }

class Gates : public ::testing::TestWithParam<GATE_CASE> {};

TEST_P(Gates, StatusAndTheGatesBuiltOnIt) {
    const GATE_CASE& c = GetParam();
    const std::unique_ptr<FIXTURE> f = c.device();
    EXPECT_EQ(rbc_get_engineering_sample_status(), c.status);
    EXPECT_EQ(rbc_is_production_device(), c.status == 1);
    EXPECT_EQ(rbc_is_engineering_sample_device(), c.status == 0);
    EXPECT_EQ(rbc_is_engineering_sample_of_devices_406_415(), c.es_406_415);
}

std::unique_ptr<FIXTURE> make(int32_t family, DEV_PART_ENUM part, bool with_part_info = true) {
    EXPECT_NE(part, DEV_PART_INVALID) << "no such part in the sample catalogue";
    return std::unique_ptr<FIXTURE>(new FIXTURE(family, part, with_part_info));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, Gates,
    ::testing::Values(
        GATE_CASE{"no device", [] { return std::unique_ptr<FIXTURE>(); }, 2, false},
        GATE_CASE{"es part of device 415", [] { return make(48, part_of_device(415, true)); }, 0, true},
        GATE_CASE{"es part of device 416", [] { return make(48, part_of_device(416, true)); }, 0, false},
        GATE_CASE{"production part of device 415", [] { return make(48, part_of_device(415, false)); }, 1, false},
        GATE_CASE{"es part without part information", [] { return make(48, part_of_device(415, true), false); }, 2,
                  false},
        GATE_CASE{"simbra v es part", [] { return make(8, part_of_family(8, true)); }, 2, false},
        GATE_CASE{"simbra v gz production part", [] { return make(9, part_of_family(9, false)); }, 1, false},
        GATE_CASE{"veltor v without a part",
                  [] { return std::unique_ptr<FIXTURE>(new FIXTURE(48)); }, 2, false}),
    [](const ::testing::TestParamInfo<GATE_CASE>& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Gates, FamilyClassGradeVariantFlowsAndPositiveValues) {
    {
        FIXTURE f(48);
        EXPECT_EQ(rbc_get_hssi_family_class(), 0);
        EXPECT_EQ(rbc_get_current_temperature_grade(), 0);
        EXPECT_EQ(rbc_get_current_family_variant(), 0);
    }
    for (const auto& fc : {std::pair<int, int>{9, 0}, {8, 1}, {17, 2}}) {
        FIXTURE f(fc.first);
        EXPECT_EQ(rbc_get_hssi_family_class(), fc.second) << fc.first;
    }
    {
        FIXTURE f(50);
        EXPECT_EQ(error_of([] { rbc_get_hssi_family_class(); }), "Unsupported family type");
    }
    const DEV_PART_ENUM part = part_of_family(48, false);
    FIXTURE f(48, part);
    EXPECT_EQ(rbc_get_current_temperature_grade(), DEV_PART_MANAGER().get_temperature_grade_of(part));
    EXPECT_EQ(rbc_get_current_family_variant(), DEV_PART_MANAGER().get_family_variant_of(part));
    for (int flow : {-1, 0, 1, 2, 3, 4, 5}) EXPECT_EQ(rbc_is_supported_flow_type(flow), flow == 0 || flow == 2 || flow == 3);
    EXPECT_FALSE(rbc_is_positive_value(false, T("5 Gbps")));
    EXPECT_FALSE(rbc_is_positive_value(true, T("0 Mbps")));
    EXPECT_FALSE(rbc_is_positive_value(true, T("-1 MHz")));
    EXPECT_FALSE(rbc_is_positive_value(true, BIG_TIME()));
    EXPECT_TRUE(rbc_is_positive_value(true, T("1 Hz")));
    BIG_TIME unset;
    EXPECT_TRUE(rbc_check_time_value(&unset));
}

// ---- timing lookups with the node substitutions -------------------------------------

struct NODE_CASE {
    const char* what;
    int32_t family;
    int32_t variant;  // -1: a device without a part (variant 0); OTHER_VARIANT
    int32_t node;
    int32_t index;    // -1: micro lookup
    std::vector<int32_t> stored_at;  // the nodes after 20 where the value is, empty: nowhere
    bool found;
};

void PrintTo(const NODE_CASE& c, std::ostream* os) { *os << c.what; }

class NodeLists : public ::testing::TestWithParam<NODE_CASE> {};

TEST_P(NodeLists, AskTheSubstitutedNodes) {
    const NODE_CASE& c = GetParam();
    // A part of the variant in any family: the rules see the family the test sets.
    const DEV_PART_ENUM part = c.variant == -1 ? DEV_PART_INVALID : part_of_family(-1, false, c.variant);
    if (c.variant != -1) {
        ASSERT_NE(part, DEV_PART_INVALID) << "no part of variant " << c.variant;
    }
    FIXTURE f(c.family, part);
    int32_t n[DTM_NODE_COUNT] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t k = 0; k < c.stored_at.size(); ++k) n[k + 1] = c.stored_at[k];
    if (!c.stored_at.empty()) {
        if (c.index == -1)
            f.timing.set_micro_node_delay(static_cast<DTM_ENUM>(494), n, 4321);
        else
            f.timing.set_integer_node_delay(static_cast<DTM_ENUM>(494), c.index, n, 4321);
    }
    BIG_TIME out = T("7 MHz");
    const bool found = c.index == -1 ? rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(494), c.node, MHZ, &out)
                                     : rbc_get_hssi_integer_node_time(static_cast<DTM_ENUM>(494), c.node, c.index,
                                                                      MHZ, &out);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(out, c.found ? T("4321 MHz") : T("7 MHz"));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, NodeLists,
    ::testing::Values(
        NODE_CASE{"other variant 220 becomes 382", 48, OTHER_VARIANT, 220, 0, {382}, true},
        NODE_CASE{"other variant 220 not asked as is", 48, OTHER_VARIANT, 220, 0, {220}, false},
        NODE_CASE{"high speed 220 becomes 383 379 385", 48, 13, 220, 0, {383, 379, 385}, true},
        NODE_CASE{"high speed 219 adds 379", 48, 13, 219, 1, {219, 379}, true},
        NODE_CASE{"high speed 221 as is", 48, 13, 221, 0, {221}, true},
        NODE_CASE{"high speed 222 has no value", 48, 13, 222, 0, {222}, false},
        NODE_CASE{"index -1 asks the micro form", 48, 13, 219, -1, {219, 379}, true},
        NODE_CASE{"micro lookup substitutes too", 48, OTHER_VARIANT, 220, -1, {382}, true},
        NODE_CASE{"no part: variant 0", 48, -1, 220, 0, {382}, true},
        NODE_CASE{"simbra v asks the node itself", 8, -1, 220, 0, {220}, true},
        NODE_CASE{"simbra v micro", 8, -1, 220, -1, {220}, true},
        NODE_CASE{"tornal v asks the node itself", 17, -1, 219, 2, {219}, true},
        NODE_CASE{"missing value", 48, -1, 219, 0, {}, false}),
    [](const ::testing::TestParamInfo<NODE_CASE>& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(NodeLists, WithoutTimingInformationNothingIsAskedAndTheOutputStays) {
    FIXTURE f(48, DEV_PART_INVALID, true, false);
    BIG_TIME out = T("7 MHz");
    EXPECT_FALSE(rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(494), 219, MHZ, &out));
    EXPECT_FALSE(rbc_get_hssi_integer_node_time(static_cast<DTM_ENUM>(494), 219, 0, MHZ, &out));
    EXPECT_EQ(out, T("7 MHz"));
    EXPECT_EQ(rbc_get_veltorv_node_delay(static_cast<DTM_ENUM>(494), 219, 0), RBC_NO_NODE_DELAY);
    EXPECT_EQ(rbc_get_tornalv_integer_node_delay(static_cast<DTM_ENUM>(494), 219, 0), RBC_NO_NODE_DELAY);
    EXPECT_EQ(error_of([&] { rbc_get_hssi_pll_vco_max_frequency(4, 0, MHZ, &out); }), "Unsupported pll type");
    EXPECT_EQ(error_of([&] { rbc_get_hssi_pll_ppm_clock_max(-1, MHZ, &out); }), "Unsupported pll type");
}

TEST(NodeLists, NegativeValuesAreStoredAndTheBandIsTheIndex) {
    FIXTURE f(48);
    f.integer(494, 1, {382}, -5);  // node 220 of a part without variant
    f.integer(762, 0, {219}, 9000);
    f.micro(1062, {221}, 250);
    BIG_TIME out;
    EXPECT_TRUE(rbc_get_hssi_pll_vco_max_frequency(2, 1, MHZ, &out));
    EXPECT_EQ(out, T("-5 MHz"));
    EXPECT_FALSE(rbc_get_hssi_pll_vco_max_frequency(2, 0, MHZ, &out));
    EXPECT_TRUE(rbc_get_hssi_pll_vco_gear_limit(1, 0, MHZ, &out));
    EXPECT_EQ(out, T("9000 MHz"));
    EXPECT_TRUE(rbc_get_hssi_pll_ppm_clock_max(3, MHZ, &out));
    EXPECT_EQ(out, T("250 MHz"));
}

// ---- limits ---------------------------------------------------------------------

// Every limit of a PLL node (after 20), numbered by timing value so that each
// field shows where it came from.
void fill_limits(FIXTURE& f, int32_t node) {
    f.micro(498, {node}, 60);
    f.micro(503, {node}, 50);
    f.micro(499, {node}, 700);
    f.micro(504, {node}, 400);
    f.micro(1062, {node}, 300);
    f.integer(500, 0, {node}, 600);
    f.integer(501, 0, {node}, 5000);
    f.integer(501, 1, {node}, 5100);
    f.integer(493, 0, {node}, 4000);
    f.integer(494, 0, {node}, 6000);
    f.integer(493, 1, {node}, 7000);
    f.integer(494, 1, {node}, 9000);
}

std::vector<std::string> fields(const RBC_HSSI_PLL_LIMITS& l) {
    std::vector<std::string> out;
    for (const BIG_TIME* t : {&l.ref_clock_min, &l.ref_clock_max, &l.ppm_clock_max, &l.output_clock_min,
                              &l.output_clock_max, &l.vco_min, &l.vco_max, &l.vco_band1_min, &l.vco_band1_max,
                              &l.pfd_min, &l.pfd_max})
        out.push_back(t->is_set() ? t->to_string_without_unit(MHZ, 0, true).c_str() : "-");
    return out;
}

using FIELDS = std::vector<std::string>;

// The limits of a Veltor V device without a part (node 220 is asked as 382),
// in a child process whose ini switches are set first: they are read once.
FIELDS limits_in_child(const std::vector<const char*>& switches, int32_t type, bool without_ref_clock_max) {
    int fds[2];
    if (::pipe(fds) != 0) return {"pipe"};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string text;
        try {
            cfg_test_clear_all();
            for (const char* s : switches) cfg_test_set_value(s, "on");
            FIXTURE f(48);
            fill_limits(f, 219);
            fill_limits(f, 382);
            fill_limits(f, 221);
            RBC_HSSI_PLL_LIMITS limits;
            if (without_ref_clock_max) {
                f.timing.set_micro_node_delay(static_cast<DTM_ENUM>(499), {20, 219, 0, 0, 0, 0, 0, 0, 0, 0},
                                              DTM_ILLEGAL_DELAY);
                limits.ref_clock_max = T("1 MHz");
            }
            text = rbc_get_hssi_pll_limits(&limits, type) ? "ok" : "failed";
            for (const std::string& s : fields(limits)) text += " " + s;
        } catch (const ERR_MSG_EXCEPTION& e) {
            text = e.text();
        }
        if (::write(fds[1], text.data(), text.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    FIELDS out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(' ', from)) != std::string::npos; from = at + 1)
        out.push_back(text.substr(from, at - from));
    out.push_back(text.substr(from));
    return out;
}

struct LIMITS_CASE {
    const char* what;
    std::vector<const char*> switches;
    int32_t type;
    bool without_ref_clock_max;
    FIELDS expected;  // the answer, then ref min, ref max, ppm, out min, out max, vco min, vco max, band1 min,
                      // band1 max, pfd min, pfd max in MHz ("-" unset)
};

void PrintTo(const LIMITS_CASE& c, std::ostream* os) { *os << c.what; }

class Limits : public ::testing::TestWithParam<LIMITS_CASE> {};

TEST_P(Limits, InFieldOrderUnderTheSwitches) {
    const LIMITS_CASE& c = GetParam();
    EXPECT_EQ(limits_in_child(c.switches, c.type, c.without_ref_clock_max), c.expected);
}

const char* k12p8 = "rbc_extend_hssi_pll_range_to_12p8g";
const char* k14p1 = "rbc_extend_hssi_range_to_14p1g_to_support_specially_screened_parts";
const char* kdash = "hssi_enable_14p1g_for_all_dash_one_atx_plls";
const char* kext = "hssi_enable_extended_atx_pll_range";

const FIELDS k_cdr = {"ok", "50", "700", "300", "600", "5000", "4000", "6000", "0", "0", "50", "400"};
const FIELDS k_atx = {"ok", "50", "700", "-", "600", "5100", "4000", "6000", "7000", "9000", "50", "400"};

FIELDS with(FIELDS f, std::initializer_list<std::pair<int, const char*>> changes) {
    for (const auto& c : changes) f[static_cast<std::size_t>(c.first)] = c.second;
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, Limits,
    ::testing::Values(
        LIMITS_CASE{"cdr", {}, 1, false, k_cdr},
        LIMITS_CASE{"cmu 12p8g", {k12p8}, 0, false, with(k_cdr, {{5, "6400"}, {7, "6400"}})},
        LIMITS_CASE{"cdr both", {k12p8, k14p1}, 1, false, with(k_cdr, {{5, "7050"}, {7, "7050"}})},
        LIMITS_CASE{"cdr dash one alone", {kdash}, 1, false, k_cdr},
        LIMITS_CASE{"atx", {}, 2, false, k_atx},
        LIMITS_CASE{"atx screened", {k14p1}, 2, false, with(k_atx, {{9, "14100"}})},
        LIMITS_CASE{"atx dash one", {kdash}, 2, false, with(k_atx, {{9, "14100"}})},
        LIMITS_CASE{"atx screened and extended", {k14p1, kext}, 2, false, with(k_atx, {{9, "15100"}})},
        LIMITS_CASE{"atx 12p8g", {k12p8}, 2, false, k_atx},
        LIMITS_CASE{"att untouched", {k12p8, k14p1, kdash, kext}, 3, false, k_cdr},
        LIMITS_CASE{"type 4", {}, 4, false, {"Unsupported", "pll", "type"}},  // the error text, word by word
        // A failed lookup leaves its field as it was, and the others still run.
        LIMITS_CASE{"cdr without 499", {k12p8}, 1, true,
                    with(k_cdr, {{0, "failed"}, {2, "1"}, {5, "6400"}, {7, "6400"}})}),
    [](const ::testing::TestParamInfo<LIMITS_CASE>& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Limits, ReferenceClockAndPfdRanges) {
    FIXTURE f(48);
    fill_limits(f, 219);
    f.timing.set_micro_node_delay(static_cast<DTM_ENUM>(499), {20, 219, 0, 0, 0, 0, 0, 0, 0, 0}, DTM_ILLEGAL_DELAY);
    // The smaller of 498 and 503 is the reference clock minimum.
    f.micro(503, {219}, 70);
    BIG_TIME low;
    EXPECT_TRUE(rbc_get_hssi_pll_ref_clock_min(1, MHZ, &low));
    EXPECT_EQ(low, T("60 MHz"));
    RBC_LEGAL_RANGES<BIG_TIME> ranges;
    EXPECT_FALSE(rbc_add_hssi_pll_ref_clock_range(1, MHZ, &ranges));
    EXPECT_TRUE(ranges.empty());
    EXPECT_TRUE(rbc_add_hssi_pll_ref_clock_range(3, MHZ, &ranges));
    EXPECT_TRUE(rbc_add_hssi_pll_pfd_range(1, MHZ, &ranges));
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], std::make_pair(T("400 MHz"), T("875 MHz")));
    EXPECT_EQ(ranges[1], std::make_pair(T("70 MHz"), T("400 MHz")));
}

// ---- conversions and PPM dividers -----------------------------------------------------

TEST(Conversions, ThroughTextBetweenFrequencyAndDataRate) {
    struct CASE {
        const char* in;
        BIG_TIME::TIME_UNIT target;
        const char* out;
        BIG_TIME::TIME_UNIT out_unit;
    };
    const CASE cases[] = {
        {"3125 MHz", BIG_TIME::MEGABPS, "6250 Mbps", BIG_TIME::MEGABPS},
        {"3.125 GHz", BIG_TIME::GIGABPS, "6250 Mbps", BIG_TIME::MEGABPS},
        {"10312.5 Mbps", MHZ, "5156.25 MHz", MHZ},
        {"1 bps", MHZ, "0 MHz", MHZ},
        {"644.53125 MHz", BIG_TIME::GIGAHERTZ, "644.53125 MHz", MHZ},
        {"5 Gbps", BIG_TIME::MEGABPS, "5 Gbps", BIG_TIME::GIGABPS},
        {"5 Gbps", BIG_TIME::NANOSECOND, "5 Gbps", BIG_TIME::GIGABPS},
    };
    for (const CASE& c : cases) {
        const BIG_TIME in = T(c.in);
        BIG_TIME out;
        rbc_convert_frequency_data_rate(&in, c.target, &out);
        EXPECT_EQ(out, T(c.out)) << c.in;
        EXPECT_EQ(out.get_time_unit(), c.out_unit) << c.in;
    }
    for (const char* bad : {"3 ns", "0"}) {
        const BIG_TIME in = T(bad);
        BIG_TIME out;
        EXPECT_EQ(error_of([&] { rbc_convert_frequency_data_rate(&in, MHZ, &out); }), "Invalid frequency time unit");
    }
    RBC_LEGAL_RANGES<BIG_TIME> in{{T("100 MHz"), T("3125 MHz")}}, out{{T("1 Mbps"), T("2 Mbps")}};
    rbc_convert_ranges_to_data_rate(&in, &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], std::make_pair(T("200 Mbps"), T("6250 Mbps")));
    BIG_TIME mhz = T("1 MHz");
    EXPECT_FALSE(rbc_get_positive_value_in_mhz(false, T("10 Gbps"), &mhz));
    EXPECT_EQ(mhz, T("1 MHz"));
    EXPECT_TRUE(rbc_get_positive_value_in_mhz(true, T("10 Gbps"), &mhz));
    EXPECT_EQ(mhz, T("5000 MHz"));
    BIG_TIME t = T("1.5 GHz");
    rbc_convert_time_unit(&t, MHZ);
    EXPECT_EQ(t, T("1500 MHz"));
    EXPECT_EQ(t.get_time_unit(), MHZ);
    EXPECT_EQ(error_of([] { rbc_convert_time_unit(nullptr, MHZ); }), "time != NULL");
}

TEST(PpmDividers, ByTypeAndByTheClockAgainstTwiceTheLimit) {
    FIXTURE f(48);
    f.micro(1062, {219}, 100);  // the CDR's limit T
    struct CASE {
        int32_t type;
        const char* clock;
        int32_t divisor;
        bool answer;
        std::vector<int32_t> appended;
    };
    const CASE cases[] = {
        {0, "1 MHz", 1, true, {1, 2}},      {3, "1 MHz", 1, true, {2, 4}},
        {1, "1 MHz", 0, false, {}},         {1, "199 MHz", 2, true, {1}},
        {1, "200 MHz", 2, true, {2}},       {1, "400 MHz", 2, true, {2}},
        {1, "400.000002 MHz", 2, true, {}}, {2, "400 MHz", 2, false, {}},
    };
    for (const CASE& c : cases) {
        RBC_LEGAL_VALUES<int32_t> out{-7};
        const BIG_TIME clock = T(c.clock);
        EXPECT_EQ(rbc_get_ppm_divider_candidates(c.type, &clock, c.divisor, &out), c.answer) << c.type << c.clock;
        std::vector<int32_t> want{-7};
        want.insert(want.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(std::vector<int32_t>(out.begin(), out.end()), want) << c.type << " " << c.clock;
    }
}

}  // namespace
