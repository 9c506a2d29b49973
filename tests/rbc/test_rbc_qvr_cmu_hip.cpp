// The QVR CMU getters (bonded-quad mode, the default-or-given counters, the
// VCCEH supply check over packages with and without the raised-supply mark)
// and the PCI Express hard-IP checks and limits, bound by name from
// legalrules over fixture devices.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dev_pkg_info.h"
#include "rbc_qvr_test_calls.h"

using namespace rbctest;

namespace {

// Each prefix is joined to the short getter name in a case row, so a row lists just the part of
// the name that differs. A renamed getter shows up here as a failed lookup by name, not as a build
// error.
const std::string CMU = "rbc_get_cmu_";
const std::string HIP = "rbc_get_check_hip_";
const std::string LIMIT = "rbc_get_limit_hip_";

using INT_RANGES = RBC_LEGAL_RANGES<int32_t>;
using PATTERNS = RBC_LEGAL_VALUES<VTL_BOOL_VECTOR>;

// Copies element by element into a standard vector, so results can be compared with a braced list
// in EXPECT_EQ; order and length both count.
std::vector<bool> bools(const BOOLS& b) { return std::vector<bool>(b.begin(), b.end()); }

// Package information of the current device, with the rows of table 5.
void set_package(const DEV_INT_2D_VECTOR& table5, bool with_table = true) {
    // Needs a current device, because the device pointer is used without a check; the callers
    // construct a FIXTURE first. The body and the package information are handed over as raw
    // pointers and are not deleted here.
    auto* body = new DEV_PKG_INFO_BODY();
    // Without the table, entry 5 is not set at all, which is a different state from a table 5 with
    // no rows.
    if (with_table) body->set_2d_int_data(static_cast<DEV_PKG_INFO_2D_INT_DATA_ENUM>(5), table5);
    DMGR_UTILITY::get_current_device()->get_device_body()->set_pkg_info(new DEV_PKG_INFO(body));
}

// Rows may differ in length, as in {1, 2} next to {5, 30, 29}; nothing is padded.
DEV_INT_2D_VECTOR rows(std::initializer_list<std::initializer_list<int>> r) {
    DEV_INT_2D_VECTOR out;
    for (const auto& row : r) out.emplace_back(row.begin(), row.end());
    return out;
}

// Twenty kinds in all: positions 0 to 7 alternate rate and integer, so rates sit at the even
// positions and integers at the odd ones, and positions 8 to 19 are rates. The cases below address
// values by these positions, so a change of order here changes their meaning.
std::vector<std::string> vcceh_kinds() {
    std::vector<std::string> k = {"time", "int", "time", "int", "time", "int", "time", "int"};
    for (int i = 0; i < 12; ++i) k.push_back("time");
    return k;
}

// A record whose value `k` holds a copy of the pattern's words pointer (the
// pattern outlives the call).
void set_pattern(REC& rec, std::size_t k, const VTL_BOOL_VECTOR& pattern) {
    // The copy is bytewise, so the slot gets no words of its own. Resizing or destroying the
    // pattern before the call would leave the record pointing at the old words.
    std::memcpy(rec.r.data() + rec.r.offset(k), &pattern, sizeof pattern);
    // The bytes alone do not make a value count as given; the valid mark is kept separately and
    // has to be set as well.
    rec.r.set_valid(k, 1);
}

// The width matters as much as the content: the tests use 8 bits for lanes and 7 for hot-plug, and
// a pattern of the wrong width is not taken over.
VTL_BOOL_VECTOR clear_bits(uint32_t n) {
    VTL_BOOL_VECTOR v;
    v.resize(n, false);
    return v;
}

}  // namespace

TEST(QvrCmu, BondedQuadAndDefaultOrGivenRules) {
    struct CASE {
        std::string getter;
        REC rec;
        FLAGS flags;
        INTS expected;
        bool answer;
    };
    // For bonded_quad_mode, value 0 at 3 removes mode 0 from the list, and one further value
    // decides the rest: value 2 at 1 leaves 2 and 1, value 3 at 2 leaves 1, value 4 at 1 leaves 2,
    // and none leaves an empty list that still answers true. For pma_done_count, value 0 decides
    // whether value 1 is used: unset gives 250000, 1 with 9 gives 9, and 0 with 9 gives nothing
    // and false.
    const std::vector<CASE> cases = {
        {"bonded_quad_mode", REC(ints(5)), {}, {0, 2, 1}, true},
        {"bonded_quad_mode", REC(ints(5)).i(0, 3).i(2, 1), {}, {2, 1}, true},
        {"bonded_quad_mode", REC(ints(5)).i(0, 3).i(3, 2), {}, {1}, true},
        {"bonded_quad_mode", REC(ints(5)).i(0, 3).i(4, 1), {}, {2}, true},
        {"bonded_quad_mode", REC(ints(5)).i(0, 3), {}, {}, true},
        {"bonded_quad_mode", REC(ints(5)).i(1, 1).i(2, 1), {}, {0}, true},
        {"bonded_quad_mode", REC(ints(5)).i(0, 1), {0}, {0}, false},
        {"pma_done_count", REC(ints(2)), {}, {250000}, true},
        {"pma_done_count", REC(ints(2)).i(0, 0).i(1, 9), {}, {}, false},
        {"pma_done_count", REC(ints(2)).i(0, 1).i(1, 9), {}, {9}, true},
        {"pma_done_count", REC(ints(2)).i(0, 1), {}, {}, false},
        {"pma_done_count", REC(ints(2)), {1}, {}, false},
        {"rx0_clk1_mux_select", REC(ints(2)), {}, {0, 3}, true},
        {"rx0_clk2_mux_select", REC(ints(2)), {}, {0, 1, 2, 3}, true},
        {"auto_spd_phystatus_notify_count", REC(ints(2)), {}, {14}, true},
        {"rx0_channel_bonding", REC(ints(1)).i(0, 6), {}, {6}, true},
        {"tx0_channel_bonding", REC(ints(1)), {}, {0, 1, 2, 5, 6}, true},
        {"tx0_channel_bonding", REC(ints(1)).i(0, 0), {}, {}, false},
        {"tx0_rd_clk_select", REC(ints(2)).i(0, 2).i(1, 3), {}, {3}, true},
    };
    for (const CASE& c : cases) {
        RBC_INT_VALUES out;
        // The answer and the list are checked separately because neither follows from the other: a
        // true answer can come with an empty list, and a false one with a filled list.
        EXPECT_EQ(c.answer, call(CMU + c.getter + S, 0, c.rec, c.flags, &out)) << c.getter;
        EXPECT_EQ(c.expected, values(out)) << c.getter;
    }
}

TEST(QvrCmu, BoolRules) {
    struct CASE {
        std::string getter;
        REC rec;
        FLAGS flags;
        std::vector<bool> expected;
        bool answer;
    };
    // A plain flag that is not given yields both values, and a given one yields itself. The
    // two-value getters accept the given flag only in a fitting mode: rx0_ph_fifo_reg_mode takes
    // true when value 0 is 1 and refuses it when value 0 is 0, while tx0_use_double_data_mode
    // refuses a record with nothing set.
    const std::vector<CASE> cases = {
        {"mode_is_xaui", REC(ints(1)).i(0, 1), {0}, {true}, true},
        {"mode_is_xaui", REC(ints(1)), {}, {false}, true},
        {"use_deskew_fifo", REC({"bool"}), {}, {false, true}, true},
        {"use_deskew_fifo", REC({"bool"}).b(0, true), {}, {true}, true},
        {"rx0_ph_fifo_reg_mode", REC({"int", "bool"}), {}, {false, true}, true},
        {"rx0_ph_fifo_reg_mode", REC({"int", "bool"}).i(0, 1).b(1, true), {}, {true}, true},
        {"rx0_ph_fifo_reg_mode", REC({"int", "bool"}).i(0, 0).b(1, true), {}, {}, false},
        {"tx0_use_double_data_mode", REC({"int", "bool"}), {}, {}, false},
        {"tx0_use_double_data_mode", REC({"int", "bool"}).i(0, 2).b(1, false), {}, {false}, true},
        {"rx_xaui_sm_backward_compatible_enable", REC(ints(1)).i(0, 8), {}, {false}, true},
        {"tx_xaui_sm_backward_compatible_enable", REC(ints(1)).i(0, 7), {1}, {true, false}, false},
        {"offset_all_errors_align", REC({}), {}, {false}, true},
    };
    for (const CASE& c : cases) {
        BOOLS out;
        EXPECT_EQ(c.answer, call(CMU + c.getter + S, 0, c.rec, c.flags, &out)) << c.getter;
        EXPECT_EQ(c.expected, bools(out)) << c.getter;
    }
}

TEST(QvrCmu, VccehVoltagesByFamilyPackageAndRates) {
    const std::string name = "rbc_get_check_cmu_vcceh_voltage" + S;
    RBC_INT_VALUES out;
    // Checked while no FIXTURE is alive: without a current device the getter raises an error
    // instead of returning false, and the text compared is the failed condition itself.
    EXPECT_EQ("dev_device != NULL", error_of([&] { call(name, 0, REC(vcceh_kinds()), {}, &out); }));
    struct CASE {
        int32_t family;
        bool es, package, raised;
        REC rec;
        FLAGS flags;
        INTS expected;
        bool answer;
    };
    // Family 42 yields 27 and 32 whatever the package or the rates. Family 50 with the raised
    // supply yields 30 for an engineering sample and 29 otherwise, each followed by 32. Without it
    // the list is 28, 27, 32, and 27 drops out for certain values, such as value 1 at 10 or a rate
    // of 4300 Mbps at position 19. A missing package makes the answer false but still fills the
    // list.
    const std::vector<CASE> cases = {
        {42, false, false, false, REC(vcceh_kinds()).t(2, "9000 Mbps").i(3, 1).t(0, "1 Mbps"), {}, {27, 32}, false},
        {42, false, true, true, REC(vcceh_kinds()), {}, {27, 32}, true},
        {50, true, true, true, REC(vcceh_kinds()), {}, {30, 32}, true},
        {50, false, true, true, REC(vcceh_kinds()), {}, {29, 32}, true},
        {50, false, true, false, REC(vcceh_kinds()), {}, {28, 27, 32}, true},
        {50, false, true, false, REC(vcceh_kinds()).i(1, 10), {}, {28, 32}, true},
        {50, false, true, false, REC(vcceh_kinds()).i(5, 10), {0}, {28, 32}, false},
        {50, false, true, false, REC(vcceh_kinds()).t(0, "1 Mbps").t(2, "5000 Mbps").i(3, 1), {}, {28, 32}, true},
        {50, false, true, false, REC(vcceh_kinds()).t(0, "1 Mbps").t(2, "2000 Mbps").i(3, 2), {}, {28, 27, 32}, true},
        {50, false, true, false, REC(vcceh_kinds()).t(18, "1 Mbps").t(19, "4300 Mbps"), {}, {28, 32}, true},
        {50, false, false, false, REC(vcceh_kinds()), {}, {28, 27, 32}, false},
    };
    for (const CASE& c : cases) {
        // The family comes from the case but the part is taken from family 50 throughout, so the
        // part contributes only its engineering-sample trait. The package has to be set after this
        // line, on the device made here.
        FIXTURE device(c.family, part_of_family(50, c.es));
        // A table-5 row marks the raised supply only with 30 and then 29 or 30.
        if (c.package) set_package(c.raised ? rows({{1, 2}, {5, 30, 29}}) : rows({{1, 30}, {5, 30, 28}, {30, 29, 30}}));
        // The list is shared by the whole test, so it is emptied before each call; otherwise the
        // values of the previous case would stay in front.
        out.clear();
        EXPECT_EQ(c.answer, call(name, 0, c.rec, c.flags, &out)) << "family " << c.family;
        EXPECT_EQ(c.expected, values(out)) << "family " << c.family << " es " << c.es << " raised " << c.raised;
    }
    // A package without table 5 has no raised supply.
    FIXTURE device(50, part_of_family(50, true));
    // The part is an engineering sample, yet the result is the list for the ordinary supply: the
    // sample trait changes the voltage only together with the raised mark.
    set_package({}, false);
    out.clear();
    EXPECT_TRUE(call(name, 0, REC(vcceh_kinds()), {}, &out));
    EXPECT_EQ((INTS{28, 27, 32}), values(out));
}

TEST(QvrPcieHip, ChecksAppendWhateverTheFlags) {
    struct CASE {
        std::string getter;
        REC rec;
        FLAGS flags;
        INTS expected;
        bool answer;
    };
    // The last entry of credit_buffer_allocation_aux is 3 in every row, after whatever the given
    // value adds: 2 gives 0 and then 3, -1 gives 0 to 3 and then 3 again, and an unset value gives
    // 3 alone. Flag 0 turns the answer false there without shortening the list.
    const std::vector<CASE> cases = {
        {"indicator", REC({"bool"}).b(0, false), {}, {0}, true},
        {"indicator", REC({"bool"}).b(0, true), {}, {0, 1, 2, 3, 4, 5, 6, 7}, true},
        {"completion_timeout", REC({"bool", "int"}).b(0, true).i(1, 3), {}, {0, 1, 2, 3, 4, 5, 6, 7}, true},
        {"completion_timeout", REC({"bool", "int"}).b(0, true).i(1, 0), {}, {0}, true},
        {"completion_timeout", REC({"bool", "int"}).b(0, true), {}, {}, true},
        {"credit_buffer_allocation_aux", REC(ints(1)).i(0, 2), {}, {0, 3}, true},
        {"credit_buffer_allocation_aux", REC(ints(1)).i(0, -1), {0}, {0, 1, 2, 3, 3}, false},
        {"credit_buffer_allocation_aux", REC(ints(1)), {}, {3}, true},
    };
    for (const CASE& c : cases) {
        RBC_INT_VALUES out;
        EXPECT_EQ(c.answer, call(HIP + c.getter + S, 0, c.rec, c.flags, &out)) << c.getter;
        EXPECT_EQ(c.expected, values(out)) << c.getter;
    }
    INT_RANGES ranges;
    EXPECT_TRUE(call(HIP + "device_number" + S, 0, REC(ints(1)).i(0, 4), {}, &ranges));
    EXPECT_FALSE(call(HIP + "device_number" + S, 0, REC(ints(1)).i(0, 0), {1}, &ranges));
    // Value 4 gave the range 0 to 31 and value 0 the range 0 to 0. The second call answered false
    // because of its flag but still added its range.
    EXPECT_EQ((INT_RANGES{{0, 31}, {0, 0}}), ranges);
    BOOLS b;
    EXPECT_TRUE(call(HIP + "advanced_errors" + S, 0, REC({"bool", "bool", "bool"}).b(0, 0).b(1, 0).b(2, 0), {}, &b));
    EXPECT_TRUE(call(HIP + "advanced_errors" + S, 0, REC({"bool", "bool", "bool"}).b(0, 0).b(1, 1).b(2, 0), {}, &b));
    // The entries are compared only after both calls, so the test fixes their joint order, not how
    // many each call adds.
    EXPECT_EQ((std::vector<bool>{true, false, true}), bools(b));
    b.clear();
    EXPECT_TRUE(call(HIP + "enable_msi_64bit_addressing" + S, 0, REC(ints(1)).i(0, 0), {}, &b));
    EXPECT_TRUE(call(HIP + "bypass_cdc" + S, 0, REC({"bool"}).b(0, 1), {}, &b));
    EXPECT_TRUE(call(HIP + "gen2_lane_rate_mode" + S, 0, REC({"bool"}).b(0, 0), {}, &b));
    EXPECT_EQ((std::vector<bool>{false, false, false}), bools(b));

    // Patterns: copies of the given lane mask (8 bits) and hot-plug pattern (7 bits).
    VTL_BOOL_VECTOR lanes = clear_bits(8), seven = clear_bits(7);
    lanes.set(2);
    REC lane_rec({"bool_vector"}), seven_rec({"bool_vector"});
    set_pattern(lane_rec, 0, lanes);
    set_pattern(seven_rec, 0, seven);
    PATTERNS p;
    // Of these four calls only the first and the third add a pattern. A pattern of the wrong width
    // is skipped while the answer stays true, and a flag makes the answer false while the pattern
    // is still added.
    EXPECT_TRUE(call(HIP + "lane_mask" + S, 0, lane_rec, {}, &p));
    EXPECT_TRUE(call(HIP + "lane_mask" + S, 0, seven_rec, {}, &p));
    EXPECT_FALSE(call(HIP + "hot_plug_support" + S, 0, seven_rec, {0}, &p));
    EXPECT_TRUE(call(HIP + "hot_plug_support" + S, 0, lane_rec, {}, &p));
    ASSERT_EQ(2u, p.size());
    // Bit 0 is printed last, so the set bit 2 appears third from the right.
    EXPECT_EQ("00000100", std::string(p[0].to_string().c_str()));
    EXPECT_EQ("0000000", std::string(p[1].to_string().c_str()));
}

TEST(QvrPcieHip, LimitsByFamilyAndTheGen2x8Payload) {
    INT_RANGES ranges;
    BOOLS b;
    PATTERNS p;
    // Has to run before the first FIXTURE below, since it tests the limit with no current device.
    EXPECT_FALSE(call(LIMIT + "max_payload_size" + S, 0, REC({}), {}, &ranges)) << "no device";
    {
        FIXTURE device(42, part_of_family(50, false));
        EXPECT_TRUE(call(LIMIT + "max_payload_size" + S, 0, REC({}), {}, &ranges));
        EXPECT_TRUE(call(LIMIT + "retry_buffer_last_active_address" + S, 0, REC({}), {}, &ranges));
        // Unlike the checks in the test above, a flagged limit adds nothing: three calls leave two
        // ranges.
        EXPECT_FALSE(call(LIMIT + "retry_buffer_last_active_address" + S, 0, REC({}), {0}, &ranges));
        EXPECT_EQ((INT_RANGES{{0, 2}, {0, 255}}), ranges);
        EXPECT_TRUE(call(LIMIT + "enable_rx0buf_ecc" + S, 0, REC({}), {}, &b));
        EXPECT_TRUE(call(LIMIT + "vc1_clk_enable" + S, 0, REC({}), {}, &b));
        EXPECT_EQ((std::vector<bool>{true, false}), bools(b));
        b.clear();
        // The core-clock half rate: type 9 with value 1 of 2; type 10 only on family 7.
        EXPECT_TRUE(call(HIP + "enable_coreclk_out_half_rate" + S, 0, REC(ints(3)).i(1, 2).i(2, 9), {}, &b));
        EXPECT_FALSE(call(HIP + "enable_coreclk_out_half_rate" + S, 0, REC(ints(3)).i(1, 1).i(2, 10), {}, &b));
        EXPECT_EQ((std::vector<bool>{true}), bools(b));
    }
    {
        FIXTURE device(44, part_of_family(50, false));
        ranges.clear();
        EXPECT_FALSE(call(LIMIT + "max_payload_size" + S, 0, REC({}), {}, &ranges));
        EXPECT_TRUE(ranges.empty());
        RBC_INT_VALUES out;
        EXPECT_TRUE(call(LIMIT + "low_priority_vc" + S, 0, REC({}), {}, &out));
        EXPECT_EQ((INTS{0}), values(out));
        EXPECT_TRUE(call(HIP + "vc_enable" + S, 0, REC({}), {}, &p));
        ASSERT_EQ(1u, p.size());
        EXPECT_EQ("0000000", std::string(p[0].to_string().c_str()));
        b.clear();
        // The same record was accepted on family 42, so the refusal here comes from the family
        // alone.
        EXPECT_FALSE(call(HIP + "enable_coreclk_out_half_rate" + S, 0, REC(ints(3)).i(1, 2).i(2, 9), {}, &b));
        EXPECT_TRUE(b.empty());
    }
    {
        FIXTURE device(7, part_of_family(50, false));
        b.clear();
        EXPECT_TRUE(call(HIP + "enable_coreclk_out_half_rate" + S, 0, REC(ints(3)).i(1, 1).i(2, 10), {}, &b));
        EXPECT_EQ((std::vector<bool>{true}), bools(b));
    }
    // Gen2 x8: eight clear lanes, mode 1, on family 32 or migrating to it.
    const std::string gen2x8 = "rbc_get_limit_gen2x8_hip_max_payload_size" + S;
    // The records built from these patterns and the case table both point at them, so they have to
    // outlive the loop below.
    const VTL_BOOL_VECTOR clear = clear_bits(8);
    VTL_BOOL_VECTOR one_lane = clear_bits(8);
    one_lane.set(0);
    auto record = [](const VTL_BOOL_VECTOR& lanes, int mode) {
        REC rec({"bool_vector", "bool"});
        set_pattern(rec, 0, lanes);
        rec.b(1, mode);
        return rec;
    };
    // Looks for a real part of family 32 as the migration target; the test stops here if the part
    // data has none.
    const DEV_PART_ENUM to_32 = find_part(
        [](const DEV_PART_MANAGER& m, DEV_PART_ENUM part) { return static_cast<int32_t>(m.get_family_of(part)) == 32; });
    ASSERT_NE(DEV_PART_INVALID, to_32);
    // The limit holds on family 32 or on family 50 with migration to it. Each refused case changes
    // one condition: no migration, one lane set, mode 0, or a flag.
    struct CASE {
        int32_t family;
        bool migrates;
        const VTL_BOOL_VECTOR* lanes;
        int mode;
        FLAGS flags;
        bool answer;
    } cases[] = {
        {32, false, &clear, 1, {}, true},   {50, true, &clear, 1, {}, true},     {50, false, &clear, 1, {}, false},
        {32, false, &one_lane, 1, {}, false}, {32, false, &clear, 0, {}, false}, {32, false, &clear, 1, {1}, false},
    };
    for (const CASE& c : cases) {
        FIXTURE device(c.family, part_of_family(50, false));
        // The migration list names the device's own part as well as the target, and is set after
        // the FIXTURE that makes the device.
        if (c.migrates) set_migration({part_of_family(50, false), to_32});
        ranges.clear();
        EXPECT_EQ(c.answer, call(gen2x8, 0, record(*c.lanes, c.mode), c.flags, &ranges)) << "family " << c.family;
        EXPECT_EQ(c.answer ? (INT_RANGES{{0, 3}}) : INT_RANGES{}, ranges);
    }
}
