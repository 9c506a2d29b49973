// The QVR clock-divider and transceiver-PLL getters bound by name from
// legalrules, as the rule engine calls them (the Veltor II GX ones in their
// five-argument form), over fixture devices of the sample catalogue's parts
// and fixture timing limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dstr_translator.h"
#include "rbc_hssi_util.h"
#include "rbc_qvr_hssi_clock_divider.h"
#include "rbc_qvr_test_calls.h"

using namespace rbctest;

// Declared by hand because the flag 6 test calls this getter directly instead of looking it up by
// name through call(). The record comes second, the flag bytes fifth and the ranges to fill last;
// that test passes null for the rest. C linkage carries no parameter types for a linker to
// compare, so this signature has to be kept equal to the definition by hand.
extern "C" bool rbc_get_qvr_hssi_clock_divider_effective_data_rate_qvr_hssi_config_legal_values(
    int32_t, const void*, const void*, const void*, const unsigned char*, void*, void*);

// ---- clock divider -------------------------------------------------------------

TEST(QvrClockDivider, DividerTypeByFlowFamilyAndVariant) {
    const std::string name = Q + "clock_divider_divider_type" + S;
    const REC none({});
    RBC_INT_VALUES out;
    // No fixture device exists yet, so these calls pin what the getter answers without one: flow 1
    // lists five types, flow 6 succeeds with an empty list, and flag 1 makes flow 1 fail without
    // adding anything.
    EXPECT_TRUE(call(name, 1, none, {}, &out));
    EXPECT_EQ((INTS{0, 1, 2, 3, 4}), values(out));
    out.clear();
    EXPECT_TRUE(call(name, 6, none, {}, &out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(call(name, 1, none, {1}, &out));
    EXPECT_TRUE(out.empty());
    struct CASE {
        int32_t family, variant;
        INTS expected;
    } cases[] = {{32, 13, {4, 0, 1, 2, 3}}, {50, 13, {4, 0, 1, 2, 3}}, {32, 7, {0, 1, 2, 3}}, {7, 7, {0, 1, 2, 3}},
                 {42, 13, {0, 1, 2, 3}}};
    for (const CASE& c : cases) {
        // The part is looked up in family 50 for every row, so the device family and the part's
        // own family can differ, as in {32, 13}. That lets the rows vary family and variant
        // separately. The comparison is ordered: families 32 and 50 with variant 13 must list 4
        // first, while {42, 13} shows that variant 13 alone does not bring it in.
        FIXTURE device(c.family, part_with_variant(50, c.variant));
        // These three flows must agree on a device, and the list is cleared so that each flow is
        // compared on its own.
        for (int32_t flow : {0, 2, 3}) {
            out.clear();
            EXPECT_TRUE(call(name, flow, none, {}, &out));
            EXPECT_EQ(c.expected, values(out)) << "family " << c.family << " variant " << c.variant;
        }
    }
}

// Flows 0, 2 and 3 take one block each. The getter answers true in all three, so the debug line is
// what tells an unsupported device apart, and its wording depends on what is known: variant and
// family, family alone, or neither.
TEST(QvrClockDivider, DividerTypeTracesAnEmptyAnswer) {
    const std::string name = Q + "clock_divider_divider_type" + S;
    const REC none({});
    RBC_INT_VALUES out;
    {
        // A valid family and variant that have no divider.
        FIXTURE device(44, part_with_variant(50, 7));
        // Opened after the fixture, so that the count of one line below is about the getter call
        // and not about setting up the device.
        MSG_CAPTURE capture;
        EXPECT_TRUE(call(name, 0, none, {}, &out));
        EXPECT_TRUE(out.empty());
        // The enum names go through the translator instead of being written out, so a change of a
        // display name does not break this check; the words around them and their order are fixed.
        const std::string expected = std::string("family_variant_enum = ") +
                                     dstr_get_user_string(static_cast<DEV_FAMILY_VARIANT_ENUM>(7)) +
                                     ", family_num = " + dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(44)) +
                                     " DOES NOT CONTAIN HSSI_DIVIDER";
        // A wrong count leaves the test here, so index 0 in the failure message below exists.
        ASSERT_EQ(1u, capture.debug_lines().size());
        EXPECT_TRUE(capture.has_debug(expected)) << capture.debug_lines()[0];
    }
    {
        // No part, so no valid variant.
        FIXTURE device(44);
        MSG_CAPTURE capture;
        EXPECT_TRUE(call(name, 2, none, {}, &out));
        EXPECT_TRUE(capture.has_debug(std::string("family_enum = ") +
                                      dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(44)) +
                                      " DOES NOT CONTAIN HSSI_DIVIDER"));
    }
    {
        FIXTURE device(0);
        MSG_CAPTURE capture;
        EXPECT_TRUE(call(name, 3, none, {}, &out));
        ASSERT_EQ(1u, capture.debug_lines().size());
        // Family 0 still gets the fixed ending of the message, but no family name in front of it.
        EXPECT_TRUE(capture.has_debug("DOES NOT CONTAIN HSSI_DIVIDER"));
        EXPECT_FALSE(capture.has_debug("family_enum"));
    }
}

namespace {
// The clock divider's effective-rate record: side 0 with PLL type `type` and
// rate `rate`, protocol value 10 (a protocol of the PLL tables).
REC effective_rate_record(int32_t type, const char* rate) {
    // Sixteen slots: 0 to 7 are ints, 8 and 9 times, 10 and 11 ints, 12 and 13 times, 14 and 15
    // ints. The rate has to go to slot 8, the first time slot. Slots not set below stay not given,
    // which the getters treat differently from a given 0.
    std::vector<std::string> k = ints(8);
    for (const char* x : {"time", "time", "int", "int", "time", "time", "int", "int"}) k.push_back(x);
    REC rec(k);
    rec.i(1, 0).i(2, 10).i(7, type).t(8, rate);
    return rec;
}

// A family-50 device of the chosen variant whose timing limits lie below the 5000 Mbps the test
// asks for, so a range can come out only where a flag raises the maximum.
struct LIMITED_DEVICE {
    // Data-rate limits 600 to 3000 Mbps for PLL types 9 and 10.
    explicit LIMITED_DEVICE(int32_t variant) : device(50, part_with_variant(50, variant)) {
        // Each node gets both bounds, 500 holding the lower and 501 the upper one. The device
        // member is initialised before this body runs, so it is ready to take them.
        for (int32_t node : {218, 220}) {
            device.micro(500, {node}, 600);
            device.micro(501, {node}, 3000);
        }
    }
    // Held as a member so that the fixture device lasts as long as the LIMITED_DEVICE around it.
    FIXTURE device;
};
}  // namespace

// Each row asks for 5000 Mbps, so the text shows whether the maximum in force lets it through:
// 3000 gives an empty list, 6400 or 11300 gives [5000.0, 5000.0]. A rate that is too high is not a
// failure, the answer stays true; the one false row comes from flag 0, and its range is still
// there.
TEST(QvrClockDivider, EffectiveDataRateMaximaByFlagVariantAndType) {
    const std::string name = Q + "clock_divider_effective_data_rate" + S;
    struct CASE {
        int32_t variant, type;
        FLAGS flags;
        std::string expected;
        bool answer;
    } cases[] = {
        {13, 9, {}, "", true},                                 // 5000 Mbps is above the device's 3000
        {13, 9, {3}, "[5000.0, 5000.0]", true},                // 11300 Mbps
        {7, 9, {3}, "", true},                                 // only on variant 13
        // Two table rows give type 10 a divider of 1 at 5000 Mbps: one range each.
        {13, 10, {4}, "[5000.0, 5000.0][5000.0, 5000.0]", true},     // 6400 Mbps
        {13, 10, {3}, "", true},                                     // flag 3 does not hold for type 10
        {13, 10, {3, 4}, "[5000.0, 5000.0][5000.0, 5000.0]", true},  // and falls through to flag 4
        {13, 9, {0, 3}, "[5000.0, 5000.0]", false},            // flags 0 and 1 after the appends
    };
    for (const CASE& c : cases) {
        // A new device and a new list for each row, so no limits or ranges carry over from the row
        // before.
        LIMITED_DEVICE d(c.variant);
        RANGES out;
        EXPECT_EQ(c.answer, call(name, 0, effective_rate_record(c.type, "5000 Mbps"), c.flags, &out));
        EXPECT_EQ(c.expected, text(out)) << "variant " << c.variant << " type " << c.type;
    }
    // Without timing limits the answer fails, the ranges are still computed.
    FIXTURE no_limits(50, part_with_variant(50, 13), true, false);
    RANGES out;
    // The same record without flags gave no range under the 3000 Mbps limit. Here there is no
    // limit to drop it, so the range stays and only the answer tells the caller that something was
    // missing.
    EXPECT_FALSE(call(name, 0, effective_rate_record(9, "5000 Mbps"), {}, &out));
    EXPECT_EQ("[5000.0, 5000.0]", text(out));
}

TEST(QvrClockDivider, EffectiveDataRateStoresFlag6ForThePostScale) {
    // Post-scale values of a rate without protocol rows: 8, 4, 2, 1, or 1, 2,
    // 4, 8 once a getter stored a set flag. The getters are called here in
    // the copy linked into the test, beside the solver that reads the flag.
    FIXTURE device(50);
    const BIG_TIME rate("7777 Mbps", true);
    RBC_INT_VALUES out;
    RANGES ranges;
    for (int flag6 = 0; flag6 < 2; ++flag6) {
        // Preset to the opposite of what the getter should store: 1 before the call with flag 6
        // clear, 0 before the call with it set. A getter that stored nothing would leave the wrong
        // value and the solver would return the other order.
        rbc_saved_rule_option_flag = static_cast<unsigned char>(1 - flag6);
        const FLAGS f = flag6 ? FLAGS({6}) : FLAGS();
        // The answer is ignored, since the stored flag is what counts here. The record is a
        // temporary that lives until the end of this full expression, so the pointer into it holds
        // for the call but must not be kept beyond it.
        rbc_get_qvr_hssi_clock_divider_effective_data_rate_qvr_hssi_config_legal_values(
            0, effective_rate_record(9, "7777 Mbps").r.data(), nullptr, nullptr, f.bytes, nullptr, &ranges);
        out.clear();
        // Reads the flag the getter has just stored. The rate is the same 7777 Mbps, and a rate
        // with protocol rows would not show the fallback order.
        rbc_get_vco_post_scale_legal_values(false, false, &rate, 9, 7, 0, &out);
        EXPECT_EQ(flag6 ? (INTS{1, 2, 4, 8}) : (INTS{8, 4, 2, 1}), values(out));
    }
    // The post-scale getter stores its own flag 4 first.
    REC rate_record({"time", "int", "int", "int", "int", "int", "int", "int", "int", "int", "int"});
    rate_record.t(0, "7777 Mbps").i(5, 7);
    for (int flag4 = 0; flag4 < 2; ++flag4) {
        out.clear();
        // The answer is false with flag 4 clear and set alike, yet the values are filled in, so
        // their order is still a usable sign of the flag.
        EXPECT_FALSE(call(Q + "pll_vco_post_scale" + S, 0, rate_record, flag4 ? FLAGS({4}) : FLAGS(), &out));
        EXPECT_EQ(flag4 ? (INTS{1, 2, 4, 8}) : (INTS{8, 4, 2, 1}), values(out));
    }
    // The flag is a global that outlives the test. The checks above are EXPECTs, which do not
    // leave the function on failure, so this reset is reached and a later test does not inherit
    // the value.
    rbc_saved_rule_option_flag = 0;
}

TEST(QvrClockDivider, TransmitterEffectiveRateFlagsAndTheFamily32Cap) {
    const std::string name = Q + "tx_pcs_pma_effective_datarate" + S;
    RANGES out;
    REC rec(ints(16));
    // Each flag is tried alone and before any device exists: any one of them is enough for the
    // widest range together with a false answer. The call without flags below fails too, but
    // leaves the list empty.
    for (const FLAGS& f : {FLAGS({0}), FLAGS({1}), FLAGS({2})}) {
        out.clear();
        EXPECT_FALSE(call(name, 0, rec, f, &out));
        EXPECT_EQ("[1.0, 1000000.0]", text(out));
    }
    // Without a device the rule does not apply.
    out.clear();
    EXPECT_FALSE(call(name, 0, rec, {}, &out));
    EXPECT_TRUE(out.empty());

    // The cap keeps the caller's ranges and the first appended one, lowered.
    FIXTURE device(50, part_with_variant(50, 7));
    const DEV_PART_ENUM to_32 = find_part(
        [](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) { return static_cast<int32_t>(m.get_family_of(p)) == 32; });
    // If the catalogue has no family-32 part the test stops here, because the last migration list
    // would otherwise hold an invalid part.
    ASSERT_NE(DEV_PART_INVALID, to_32);
    auto range = [](const char* a, const char* b) { return std::make_pair(BIG_TIME(a, true), BIG_TIME(b, true)); };
    // The first range plays the one the caller already had, the other two the ones appended after
    // it; the count of 1 passed below marks that border.
    RANGES ranges{range("1 Mbps", "9000 Mbps"), range("600 Mbps", "8500 Mbps"), range("100 Mbps", "200 Mbps")};
    rbc_qvr_cap_family32_migration(&ranges, 1);
    EXPECT_EQ("[1.0, 9000.0][600.0, 8500.0][100.0, 200.0]", text(ranges)) << "no migration list";
    // The list now holds a part, but one of family 50, which shows that a list alone does not
    // trigger the cap.
    set_migration({part_with_variant(50, 7)});
    rbc_qvr_cap_family32_migration(&ranges, 1);
    EXPECT_EQ("[1.0, 9000.0][600.0, 8500.0][100.0, 200.0]", text(ranges)) << "no family-32 target";
    set_migration({part_with_variant(50, 7), to_32});
    // With a count of 1, index 0 keeps its 9000 although that is above the cap, index 1 drops from
    // 8500 to 6500, and index 2 is removed.
    rbc_qvr_cap_family32_migration(&ranges, 1);
    EXPECT_EQ("[1.0, 9000.0][600.0, 6500.0]", text(ranges));
    // The migration list with the family-32 part is still set. A maximum of 3125 is already below
    // 6500 and must not be raised to it, and a count equal to the list's size means there is no
    // appended range to touch.
    RANGES low{range("600 Mbps", "3125 Mbps")};
    rbc_qvr_cap_family32_migration(&low, 0);
    EXPECT_EQ("[600.0, 3125.0]", text(low));
    rbc_qvr_cap_family32_migration(&low, 1);
    EXPECT_EQ("[600.0, 3125.0]", text(low)) << "nothing appended";
}

// One table for several getters, run with flow 1. An empty list with a true answer and an empty
// list with a false one are different outcomes, so every row states both, and the order of the
// expected values counts as well.
TEST(QvrClockDivider, DivideByPreDivideAndSelections) {
    struct CASE {
        std::string getter;
        REC rec;
        FLAGS flags;
        INTS expected;
        bool answer;
    };
    // Fills the three values the divide-by rows share: type, width and a 0 in value 3. In these
    // rows type 4 with width 64 gives 16 and type 0 with width 20 gives 5, a quarter of the width,
    // while type 3 with width 8 gives 4, half of it. Type 4 with width 16 gives nothing but still
    // answers true.
    auto divide_by = [](int32_t type, int32_t width) { return REC(ints(9)).i(0, type).i(2, width).i(3, 0); };
    const std::vector<CASE> cases = {
        {"clock_divider_divide_by", divide_by(4, 64), {}, {16}, true},
        {"clock_divider_divide_by", divide_by(4, 16), {}, {}, true},
        {"clock_divider_divide_by", divide_by(0, 20), {}, {5}, true},
        {"clock_divider_divide_by", divide_by(3, 8), {}, {4}, true},
        {"clock_divider_divide_by", divide_by(3, 8).i(4, 2), {}, {4}, false},         // mode 2, side value 0
        {"clock_divider_divide_by", divide_by(3, 8).i(4, 2).i(1, 1).i(8, 2), {}, {4}, true},
        {"clock_divider_divide_by", divide_by(3, 8), {1}, {}, false},
        {"clock_divider_pre_divide_by", REC({"int", "time", "int", "int", "int", "int", "int", "int", "time", "int",
                                             "int", "time", "int", "int"}),
         {}, {1}, true},
        {"clock_divider_refclkin_select", REC(ints(6)).i(0, 1).i(1, 0).i(3, 0), {}, {1, 0}, true},
        {"clock_divider_refclkin_select", REC(ints(6)).i(0, 3).i(1, 1).i(5, 0), {}, {0}, true},
        {"clock_divider_refclkin_select", REC(ints(6)).i(0, 1), {}, {}, false},
        {"clock_divider_rate_switch_done_in_select", REC(ints(4)).i(0, 1).i(1, 0).i(3, 0), {}, {1, 0}, true},
        {"clock_divider_rate_switch_base_clk_in_select", REC(ints(4)).i(0, 5).i(1, 0), {}, {}, true},
        {"clock_divider_inclk_select", REC({"int", "bool", "bool", "int", "int"}).i(0, 3).b(1, true).b(2, true), {},
         {0, 1}, true},
        {"clock_divider_inclk_select", REC({"int", "bool", "bool", "int", "int"}).i(0, 0).b(1, true).b(2, true).i(4, 0),
         {}, {1}, true},
    };
    for (const CASE& c : cases) {
        RBC_INT_VALUES out;
        EXPECT_EQ(c.answer, call(Q + c.getter + S, 1, c.rec, c.flags, &out)) << c.getter;
        EXPECT_EQ(c.expected, values(out)) << c.getter;
    }
    // The input-clock selection of flow 0.
    RBC_INT_VALUES out;
    // Called apart from the table because the loop passes flow 1.
    EXPECT_TRUE(call(Q + "clock_divider_inclk_select" + S, 0, REC({"int", "bool", "bool", "int", "int"}).i(0, 2).b(1, 0).b(2, 0),
                     {}, &out));
    EXPECT_EQ((INTS{1}), values(out));
}

// The rows rely on a value that is not given being different from a given 0. In the two
// dynamic_divider_connection rows the only change is that value 2 is given as 0, and the answer
// goes from {false} to {true}. Several failing rows still expect a pushed false, so the list has
// to be checked even where the answer is false.
TEST(QvrClockDivider, BoolSelectionsDynamicDividersAndVcoBypass) {
    struct CASE {
        std::string getter;
        REC rec;
        FLAGS flags;
        std::vector<bool> expected;
        bool answer;
    };
    const std::vector<CASE> cases = {
        {"clock_divider_enable_dynamic_divider", REC(ints(13)).i(0, 0).i(3, 9).i(4, 1), {}, {false, true}, true},
        {"clock_divider_enable_dynamic_divider", REC(ints(13)).i(0, 0).i(3, 11).i(5, 10), {}, {true}, true},
        {"clock_divider_enable_dynamic_divider", REC(ints(13)).i(0, 0).i(12, 10), {}, {true}, true},
        {"clock_divider_enable_dynamic_divider", REC(ints(13)).i(0, 1).i(2, 0), {}, {false, true}, true},
        {"clock_divider_enable_dynamic_divider", REC(ints(13)).i(0, 3), {}, {}, false},
        {"clock_divider_enable_dynamic_divider", REC(ints(13)).i(0, 0).i(7, 1).i(11, 2), {}, {false}, false},
        {"clock_divider_enable_dynamic_divider", REC(ints(13)).i(0, 0).i(10, 3).i(8, 1), {}, {false}, false},
        {"lc_clock_divider_enable_dynamic_divider", REC(ints(11)).i(0, 0), {}, {}, false},
        {"lc_clock_divider_enable_dynamic_divider", REC(ints(11)).i(0, 3).i(4, 10), {}, {true}, true},
        {"lc_clock_divider_enable_dynamic_divider", REC(ints(11)).i(0, 3), {0}, {false}, false},
        {"clock_divider_select_local_refclk", REC(ints(1)).i(0, 3), {}, {true, false}, true},
        {"clock_divider_select_local_rate_switch_done", REC(ints(4)).i(0, 4), {}, {false}, true},
        {"clock_divider_enable_dynamic_divider_connection", REC(ints(4)).i(0, 0).i(3, 0), {}, {false}, true},
        {"clock_divider_enable_dynamic_divider_connection", REC(ints(4)).i(0, 0).i(3, 0).i(2, 0), {}, {true}, true},
        {"clock_divider_use_vco_bypass_internal", REC(ints(2)).i(0, 2).i(1, 0), {}, {false, true}, true},
        {"clock_divider_use_vco_bypass_internal", REC(ints(2)).i(0, 4).i(1, 0), {0, 1}, {false}, true},
        {"clock_divider_use_vco_bypass_internal", REC(ints(2)).i(0, 1), {0}, {}, false},
        {"clock_divider_coreclk_out_gated_by_quad_reset", REC({}), {}, {false}, true},
        {"clock_divider_use_refclk_post_divider", REC({}), {}, {}, false},
        {"rtest_is_test_only", REC({}), {0, 1}, {false, true}, true},
    };
    for (const CASE& c : cases) {
        BOOLS out;
        // This getter does not share the common prefix of the others, so its name is put together
        // separately.
        const std::string name = c.getter == "rtest_is_test_only" ? "rbc_get_" + c.getter + S : Q + c.getter + S;
        EXPECT_EQ(c.answer, call(name, 1, c.rec, c.flags, &out)) << c.getter;
        EXPECT_EQ(c.expected, std::vector<bool>(out.begin(), out.end())) << c.getter;
    }
    // Declared outside the lambda and captured by reference, so what was pushed before the error
    // can still be looked at after it.
    BOOLS out;
    EXPECT_EQ("Unsupported CGA_ENUM_DIVIDER_TYPE",
              error_of([&] { call(Q + "clock_divider_use_vco_bypass_internal" + S, 1, REC(ints(2)).i(0, 5), {}, &out); }));
    EXPECT_EQ(std::vector<bool>{false}, std::vector<bool>(out.begin(), out.end())) << "false is pushed before";
}

// These getters take no flow. The family arrives in the second record, so no fixture device is
// needed, and the same first record can give different answers: with an empty one,
// rx_enum_oct_type lists nothing for family 9 and four values for family 44. For the CDR modes on
// family 46, flag 0 opens the longer lists; without it the rx row expects {0} alone.
TEST(VeltorIIGx, FiveArgumentTerminationAndCdrModes) {
    struct CASE {
        std::string getter;
        REC first;
        int32_t family;
        FLAGS flags;
        INTS expected;
        bool answer;
    };
    const std::vector<CASE> cases = {
        {"rx_enum_oct_type", REC({}), 9, {}, {}, true},
        {"tx_enum_oct_type", REC({}), 9, {}, {}, false},
        {"rx_enum_oct_type", REC({}), 44, {}, {1, 33, 30, 32}, true},
        {"tx_enum_oct_type", REC({}), 42, {}, {1, 30}, true},
        {"rx_flag_cdr_dprio_config_mode", REC({"int", "int", "int", "bool", "bool"}).i(0, 0).b(3, false).b(4, false),
         46, {0}, {0, 1, 2, 4}, true},
        {"rx_flag_cdr_dprio_config_mode", REC({"int", "int", "int", "bool", "bool"}).i(0, 0).i(2, 5).b(3, true).b(4, false),
         46, {0}, {0, 1, 3, 4}, true},
        {"rx_flag_cdr_dprio_config_mode", REC({"int", "int", "int", "bool", "bool"}), 46, {}, {0}, true},
        {"tx_flag_cdr_dprio_config_mode", REC({"int", "int", "bool"}).i(0, 0).b(2, false), 46, {0}, {0, 1, 2, 3, 4}, true},
        {"tx_flag_cdr_dprio_config_mode", REC({"int", "int", "bool"}).i(1, 16), 47, {0}, {0, 1}, true},
        {"tx_flag_cdr_dprio_config_mode", REC({"int", "int", "bool"}), 7, {0}, {}, false},
    };
    for (const CASE& c : cases) {
        GETTER5 g = library().getter5("rbc_get_" + c.getter + "_veltoriigx_hssi_config_legal_values");
        // A name that is not found leaves the test here, before the null pointer could be called.
        ASSERT_NE(nullptr, g) << c.getter;
        const REC second = REC({"int"}).i(0, c.family);
        RBC_INT_VALUES out;
        EXPECT_EQ(c.answer, g(c.first.r.data(), second.r.data(), nullptr, c.flags.bytes, &out)) << c.getter;
        EXPECT_EQ(c.expected, values(out)) << c.getter << " family " << c.family;
    }
}

// ---- transceiver PLL --------------------------------------------------------------

TEST(QvrPll, ChargePumpCurrentByDeviceClass) {
    const std::string name = Q + "pll_charge_pump_current_bits" + S;
    // bandwidth 2, dividers 4 x 5, mode 0, code 10
    const REC rec = REC(ints(6)).i(0, 2).i(1, 4).i(2, 0).i(3, 10).i(4, 5);
    // Shared by all the blocks, so each one clears it at its end; the fixture of a block ends with
    // its scope, before the next device is made.
    RBC_INT_VALUES out;
    {
        // The plain class: family 7 with an ordinary variant 7 part gives 144. Each later block
        // changes one thing, a migration target, the part's device, the family or the engineering
        // sample, and expects 200 instead.
        FIXTURE device(7, part_with_variant(50, 7));
        EXPECT_TRUE(call(name, 0, rec, {}, &out));
        EXPECT_EQ((INTS{144}), values(out));
        out.clear();
        // A family-50 migration target on device 456 leaves the plain class.
        const DEV_PART_ENUM on_456 = find_part([](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
            // Both conditions are needed, as the rule under test is about a target that is in
            // family 50 and on device 456.
            return static_cast<int32_t>(m.get_device_of(p)) == 456 && static_cast<int32_t>(m.get_family_of(p)) == 50;
        });
        ASSERT_NE(DEV_PART_INVALID, on_456);
        set_migration({on_456});
        EXPECT_TRUE(call(name, 0, rec, {}, &out));
        EXPECT_EQ((INTS{200}), values(out));
        out.clear();
    }
    {
        // The current part on device 456.
        const DEV_PART_ENUM on_456 = part_of_device(456, false);
        ASSERT_NE(DEV_PART_INVALID, on_456);
        FIXTURE device(7, on_456);
        EXPECT_TRUE(call(name, 0, rec, {}, &out));
        EXPECT_EQ((INTS{200}), values(out));
        out.clear();
    }
    {
        FIXTURE device(42, part_with_variant(50, 7));
        EXPECT_TRUE(call(name, 0, rec, {}, &out));
        EXPECT_EQ((INTS{200}), values(out));
        out.clear();
    }
    {
        FIXTURE device(7, part_of_family(50, true));
        EXPECT_TRUE(call(name, 0, rec, {}, &out));
        EXPECT_EQ((INTS{200}), values(out)) << "an engineering sample is not plain";
        out.clear();
    }
    // Code 14 with value 5 of 9: 10 whatever the dividers; the answer is
    // whether values 0, 1, 2 and 4 are given.
    EXPECT_FALSE(call(name, 0, REC(ints(6)).i(3, 14).i(5, 9), {}, &out));
    EXPECT_EQ((INTS{10}), values(out));
    out.clear();
    // All of values 0, 1, 2 and 4 are given now, so the answer turns true, while the odd dividers
    // of 99 leave the result at 10.
    EXPECT_TRUE(call(name, 0, REC(ints(6)).i(0, 0).i(1, 99).i(2, 7).i(4, 99).i(3, 14).i(5, 9), {}, &out));
    EXPECT_EQ((INTS{10}), values(out));
    out.clear();
    // Without a device: the value of a device that is not plain, and false.
    EXPECT_FALSE(call(name, 0, rec, {}, &out));
    EXPECT_EQ((INTS{200}), values(out));
    out.clear();
    EXPECT_FALSE(call(name, 0, REC(ints(6)).i(3, 14).i(5, 10), {1}, &out));
    EXPECT_EQ((INTS{10}), values(out));
}

// The table runs on a family-42 device of variant 13, and the two blocks after it each make their
// own device to show that the same getters depend on the device class.
TEST(QvrPll, VcoRangeAndVoltageRegulators) {
    FIXTURE device(42, part_with_variant(50, 13));
    struct CASE {
        std::string getter;
        REC rec;
        FLAGS flags;
        INTS expected;
        bool answer;
    };
    const std::vector<std::string> rate_int_int = {"time", "int", "int"};
    // The control-bit rows probe both sides of a gap: code 10 gives 3 at 5000 and at 6000 Mbps,
    // but nothing at 5600, and still answers true there. For the output bits, code 9 moves from 20
    // to 30 between 9000 and 10000 Mbps, while code 13 stays at 20 at 10000.
    const std::vector<CASE> cases = {
        {"pll_vco_range", REC(rate_int_int).t(0, "6000 Mbps").i(1, 1).i(2, 9), {}, {0}, true},
        {"pll_vco_range", REC(rate_int_int).t(0, "6000 Mbps").i(1, 1).i(2, 13), {}, {1}, true},
        {"pll_vco_range", REC(rate_int_int).t(0, "6000 Mbps").i(1, 2000000000).i(2, 13), {}, {0}, true},
        {"pll_vco_range", REC(rate_int_int).t(0, "6000 Mbps"), {}, {}, false},
        {"pll_vco_range", REC(rate_int_int).t(0, "2000 Mbps").i(1, 1), {0}, {1}, false},
        {"pll_volt_reg_control_bits", REC(rate_int_int).t(0, "5600 Mbps").i(1, 10).i(2, 1), {}, {}, true},
        {"pll_volt_reg_control_bits", REC(rate_int_int).t(0, "5000 Mbps").i(1, 10).i(2, 1), {}, {3}, true},
        {"pll_volt_reg_control_bits", REC(rate_int_int).t(0, "6000 Mbps").i(1, 10).i(2, 1), {}, {3}, true},
        {"pll_volt_reg_control_bits", REC(rate_int_int).t(0, "6000 Mbps").i(1, 13).i(2, 1), {}, {3}, true},
        {"pll_volt_reg_control_bits", REC(rate_int_int).t(0, "6000 Mbps").i(1, 9).i(2, 1), {}, {}, false},
        {"pll_volt_reg_output_bits", REC({"time", "int"}).t(0, "10000 Mbps").i(1, 9), {}, {30}, true},
        {"pll_volt_reg_output_bits", REC({"time", "int"}).t(0, "9000 Mbps").i(1, 9), {}, {20}, true},
        {"pll_volt_reg_output_bits", REC({"time", "int"}).t(0, "10000 Mbps").i(1, 13), {}, {20}, true},
        {"pll_volt_reg_output_bits", REC({"time", "int"}), {}, {}, false},
    };
    for (const CASE& c : cases) {
        RBC_INT_VALUES out;
        EXPECT_EQ(c.answer, call(Q + c.getter + S, 0, c.rec, c.flags, &out)) << c.getter;
        EXPECT_EQ(c.expected, values(out)) << c.getter;
    }
    {
        // Made while the family-42 device still exists, and the call below has to see this one:
        // the same 5000 Mbps record gave 3 in the table and gives 4 here.
        FIXTURE es(50, part_of_family(50, true));
        RBC_INT_VALUES out;
        EXPECT_TRUE(call(Q + "pll_volt_reg_control_bits" + S, 0, REC(rate_int_int).t(0, "5000 Mbps").i(1, 10).i(2, 1),
                         {}, &out));
        EXPECT_EQ((INTS{4}), values(out)) << "2500 Mbps on an engineering sample";
    }
    {
        FIXTURE plain(7, part_with_variant(50, 7));
        RBC_INT_VALUES out;
        EXPECT_TRUE(call(Q + "pll_volt_reg_output_bits" + S, 0, REC({"time", "int"}).t(0, "1000 Mbps").i(1, 9), {}, &out));
        EXPECT_EQ((INTS{0}), values(out));
    }
}

// No fixture device is made in this test, so these answers come from the record and the flags
// alone.
TEST(QvrPll, ChannelsAddressesAndTables) {
    struct CASE {
        std::string getter;
        REC rec;
        FLAGS flags;
        INTS expected;
        bool answer;
    };
    // Leaving a value out selects a case of its own. For the loop filter, values 2, 14 and 10 give
    // 300, the same without the last give 600, and nothing given at all goes back to 300. For the
    // channel number, code 14 widens the answer from {5} to all six channels.
    const std::vector<CASE> cases = {
        {"pll_channel_number", REC(ints(8)).i(0, 14).i(1, 0).i(3, 4).i(6, 4), {}, {0, 1, 2, 3, 4, 5}, true},
        {"pll_channel_number", REC(ints(8)).i(1, 0).i(3, 4).i(6, 4), {}, {5}, true},
        {"pll_channel_number", REC(ints(8)).i(1, 0).i(3, 4).i(6, 4).i(4, 1).i(7, 1), {}, {4, 5}, true},
        {"pll_channel_number", REC(ints(8)).i(0, 10).i(1, 0).i(3, 0).i(6, 0), {}, {}, true},
        {"pll_channel_number", REC(ints(8)).i(0, 11), {0}, {0}, false},
        {"pll_charge_pump_mode_bits", REC(ints(1)).i(0, 13), {}, {1}, true},
        {"pll_charge_pump_mode_bits", REC(ints(1)), {1}, {0}, false},
        {"pll_logical_tx_pll_number", REC(ints(1)).i(0, 14), {}, {0}, true},
        {"pll_logical_tx_pll_number", REC(ints(1)), {}, {0, 1, 2, 3}, true},
        {"pll_pd_loop_filter_r_bits", REC(ints(3)).i(0, 2).i(1, 14).i(2, 10), {}, {300}, true},
        {"pll_pd_loop_filter_r_bits", REC(ints(3)).i(0, 2).i(1, 14), {}, {600}, true},
        {"pll_pd_loop_filter_r_bits", REC(ints(3)).i(0, 0), {}, {170}, true},
        {"pll_pd_loop_filter_r_bits", REC(ints(3)), {}, {300}, true},
        {"pll_pd_charge_pump_current_bits", REC(ints(2)).i(0, 14).i(1, 9), {}, {10}, false},
        {"pll_pfd_clk_select", REC(ints(1)).i(0, 10), {}, {0}, true},
        {"pll_pfd_fb_select", REC(ints(12)), {0}, {0, 1, 2}, false},
        {"pll_pfd_fb_select", REC(ints(12)), {}, {0}, true},
    };
    for (const CASE& c : cases) {
        RBC_INT_VALUES out;
        EXPECT_EQ(c.answer, call(Q + c.getter + S, 0, c.rec, c.flags, &out)) << c.getter;
        EXPECT_EQ(c.expected, values(out)) << c.getter;
    }
    RBC_INT_VALUES addresses;
    EXPECT_TRUE(call(Q + "pll_logical_channel_address" + S, 0, REC(ints(1)).i(0, 9), {}, &addresses));
    ASSERT_EQ(192u, addresses.size());
    // Of the 192 addresses only the last is compared: 764 is 191 x 4, which fits a list that
    // starts at 0 and goes up in steps of four.
    EXPECT_EQ(764, addresses.back());
    RBC_LEGAL_VALUES<VTL_BOOL_VECTOR> patterns;
    EXPECT_TRUE(call(Q + "pll_cdr_dprio_config_mode" + S, 0, REC(ints(1)).i(0, 14), {}, &patterns));
    // Stops the test on a wrong count, since the two lines below index the list directly.
    ASSERT_EQ(2u, patterns.size());
    EXPECT_EQ("000000", std::string(patterns[0].to_string().c_str()));
    EXPECT_EQ("010000", std::string(patterns[1].to_string().c_str()));
    BOOLS dynamic;
    EXPECT_TRUE(call(Q + "pll_enable_dynamic_divider" + S, 0, REC({"int", "int", "int", "bool"}).i(0, 14).i(2, 9).b(3, true),
                     {}, &dynamic));
    EXPECT_EQ((std::vector<bool>{false, true}), std::vector<bool>(dynamic.begin(), dynamic.end()));
}

TEST(QvrPll, PllTypeAndDataRates) {
    FIXTURE device(50, part_with_variant(50, 7));
    // Only the valid byte of value 3 asks for 14, appended last.
    std::vector<std::string> k = {"time", "time", "int", "int", "int", "int", "int", "int", "int", "int", "time",
                                  "int", "int"};
    RBC_INT_VALUES out;
    // Value 3 is given as 0, which shows that its being given is what matters and not its number.
    // Value 4 is missing, so 14 stands alone.
    EXPECT_TRUE(call(Q + "pll_pll_type" + S, 0, REC(k).t(0, "100 MHz").t(1, "2500 Mbps").i(3, 0), {}, &out));
    EXPECT_EQ((INTS{14}), values(out));
    out.clear();
    call(Q + "pll_pll_type" + S, 0, REC(k).t(0, "100 MHz").t(1, "2500 Mbps").i(3, 0).i(4, 0), {}, &out);
    // With value 4 given other types may come first, so only the end of the list is fixed. An
    // empty list has no last element, hence the ASSERT before back().
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(14, out.back());
    // Guards against 14 being added a second time when it is already in the list.
    EXPECT_EQ(1, std::count(out.begin(), out.end(), 14));
    out.clear();
    EXPECT_FALSE(call(Q + "pll_pll_type" + S, 0, REC(k).t(0, "100 MHz").t(1, "2500 Mbps").i(3, 0).i(11, 1).i(2, 2),
                      {}, &out))
        << "values 11 and 2 disagree";
    // The receiver's effective rate: a failed answer pushes [1, 1000000] Mbps.
    RANGES ranges;
    const std::vector<std::string> rx = {"int", "int", "int", "int", "int", "bool", "bool", "bool"};
    EXPECT_FALSE(call(Q + "rx_pcs_pma_effective_datarate" + S, 0, REC(rx).i(0, 9).i(2, 0), {}, &ranges));
    EXPECT_EQ("[1.0, 1000000.0]", text(ranges));
    ranges.clear();
    // The second device, of family 44, has to be the one in force from here on; flag 1 goes
    // unnoticed on it, while flag 2 fails and pushes the wide range.
    FIXTURE other(44, part_with_variant(50, 7));
    EXPECT_TRUE(call(Q + "rx_pcs_pma_effective_datarate" + S, 0, REC(rx).i(0, 14).i(2, 0), {1}, &ranges));
    EXPECT_TRUE(ranges.empty()) << "flag 1 is not asked";
    EXPECT_FALSE(call(Q + "rx_pcs_pma_effective_datarate" + S, 0, REC(rx).i(0, 14).i(2, 0), {2}, &ranges));
    EXPECT_EQ("[1.0, 1000000.0]", text(ranges));
    // The PLL effective rate: [0, 0] for other codes, false for 9 and 10.
    ranges.clear();
    const std::vector<std::string> eff = {"int", "time", "int", "int"};
    EXPECT_TRUE(call(Q + "pll_effective_data_rate" + S, 0, REC(eff).i(0, 12), {}, &ranges));
    ASSERT_EQ(1u, ranges.size());
    EXPECT_EQ(BIG_TIME(0), ranges[0].second);
    // The list is not cleared on purpose: it still holds the one range of the call before, so a
    // size of 1 proves that the failing call added nothing.
    EXPECT_FALSE(call(Q + "pll_effective_data_rate" + S, 0, REC(eff).i(0, 10), {}, &ranges));
    EXPECT_EQ(1u, ranges.size());
}

// The same flags 1 and 2 are set in both calls, so the difference comes from the device: without
// one the check fails and lists nothing.
TEST(QvrPll, M16And20ChecksOnlyOnTheSampleBaseDevices) {
    RBC_INT_VALUES out;
    EXPECT_FALSE(call(Q + "pll_m_16_20_checks" + S, 0, REC({}), {1, 2}, &out));
    EXPECT_TRUE(out.empty());
    const DEV_PART_ENUM es = find_part([](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
        const int32_t d = static_cast<int32_t>(m.get_device_of(p));
        // A base device of 0 means the device has none, and then its own number is compared, so a
        // base device itself matches as well as the devices derived from it.
        const int32_t base = static_cast<int32_t>(m.get_base_device_of(m.get_device_of(p)));
        const int32_t b = base ? base : d;
        return is_es(m, p) && (b == 443 || b == 446);
    });
    ASSERT_NE(DEV_PART_INVALID, es);
    FIXTURE device(50, es);
    EXPECT_TRUE(call(Q + "pll_m_16_20_checks" + S, 0, REC({}), {1, 2}, &out));
    // The order is part of the check: 16 and 20 come after 25, not in their numeric place.
    EXPECT_EQ((INTS{1, 4, 5, 8, 10, 25, 16, 20}), values(out));
}
