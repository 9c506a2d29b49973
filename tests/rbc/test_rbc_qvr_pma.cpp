// The QVR receiver and transmitter PMA checks bound by name from legalrules:
// signal detection by flow, flags and whether detection is on, with its
// traces; adaptive equalisation; the eye monitor; VOD, slew rate and the
// pre-emphasis rules over the strength tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_hand_records.h"
#include "rbc_qvr_hssi_pma.h"
#include "rbc_qvr_test_calls.h"

using namespace rbctest;

namespace {

// Joined to the rule name in each case. The eye monitor getter does not share this prefix and is
// spelled out where it is used.
const std::string RX = "rbc_get_check_rx_pma_";
const std::string TX = "rbc_get_check_tx_pma_";

// Both ends are included, so range(1, 3) is 1, 2, 3; a high end below the low one gives an empty
// list.
INTS range(int32_t low, int32_t high) {
    INTS v;
    for (int32_t i = low; i <= high; ++i) v.push_back(i);
    return v;
}

// The first list is taken by value and extended, so the caller's list is unchanged. The order is
// kept, because expected lists are compared element by element: a value that must come first goes
// into the first argument.
INTS join(INTS a, const INTS& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Value 0 is the protocol hint, value 1 the data rate and value 2 the 8b10b setting, as the traces
// further down print them.
const std::vector<std::string> k_sd = {"int", "time", "int"};

// The flow comes last with a default, so a row names it only when it needs something other than 1.
struct INT_CASE {
    std::string getter;
    REC rec;
    FLAGS flags;
    INTS expected;
    bool answer;
    int32_t flow = 1;
};

void run(const std::vector<INT_CASE>& cases) {
    for (const INT_CASE& c : cases) {
        // A new list for each case, since getters append to what they are given.
        RBC_INT_VALUES out;
        EXPECT_EQ(c.answer, call(c.getter, c.flow, c.rec, c.flags, &out)) << c.getter;
        EXPECT_EQ(c.expected, values(out)) << c.getter;
    }
}

}  // namespace

TEST(QvrRxPma, SignalDetectionByHintModeFlowAndFlags) {
    const std::string loss = RX + "signal_detect_loss_threshold" + S;
    const std::string valid = RX + "signal_detect_hysteresis_valid_threshold" + S;
    const std::string hysteresis = RX + "signal_detect_hysteresis" + S;
    auto sd = [](int32_t hint) { return REC(k_sd).i(0, hint).t(1, "2500 Mbps"); };
    // With hint 7 the loss threshold puts 9 first and then the rest of 1 to 14; setting value 2 to
    // 1 leaves 9 alone, while 0, -1 and unset do not narrow it. Hint 9 gives 3 alone and hint 20
    // the whole range unsorted by preference. The flow matters for flags: hint 9 with flag 1 is
    // refused in flow 1 but accepted in flow 0, where flag 0 is refused instead. A record without
    // a rate gives an empty list and false.
    run({
        {loss, sd(7).i(2, 0), {}, join({9}, join(range(1, 8), range(10, 14))), true},
        {loss, sd(7).i(2, -1), {}, join({9}, join(range(1, 8), range(10, 14))), true},
        {loss, sd(7).i(2, 1), {}, {9}, true},
        {loss, sd(9), {}, {3}, true},
        {loss, sd(20), {}, range(1, 14), true},
        {loss, sd(20), {2}, {}, false},
        {loss, sd(9), {1}, {}, false},
        {loss, sd(9), {1}, {3}, true, 0},
        {loss, sd(9), {0}, {}, false, 0},
        {loss, REC(k_sd).i(0, 9), {}, {}, false},
        {valid, sd(10), {}, {14}, true},
        {valid, sd(7), {}, join({14}, range(1, 13)), true},
        {hysteresis, sd(7).i(2, 1), {}, {2, 6}, true},
        {hysteresis, sd(7), {}, {2, 1, 3, 4, 5, 6, 7, 8}, true},
        {hysteresis, sd(10), {3}, {4}, true},
    });
}

TEST(QvrRxPma, SignalDetectionTraces) {
    // Has to exist before the calls, since the traces are read back from it.
    MSG_CAPTURE capture;
    RBC_INT_VALUES out;
    // Flow 3 is traced as VALIDATE, value 2 at 1 as SINGLE, and flag 3 turns advanced_ini to TRUE.
    EXPECT_TRUE(call(RX + "signal_detect_hysteresis" + S, 3, REC(k_sd).i(0, 7).t(1, "2500 Mbps").i(2, 1), {3}, &out));
    const std::vector<std::string> expected = {
        ">>> rx_pma_signal_detect_hysteresis: flow = VALIDATE",
        ">>> is_rbc_sd_enabled: protocol_hint = HINT_07, data_rate = 2500.0 Mbps, 8b10b = SINGLE, advanced_ini = TRUE",
        ">>> rx_pma_signal_detect_hysteresis: SD feature ena = TRUE"};
    EXPECT_EQ(expected, capture.debug_lines());
    // The comparison takes the complete list of lines, so the first call's traces must go. The
    // second call leaves only two lines: hint 9 does not reach the trace about the feature being
    // enabled.
    capture.clear();
    EXPECT_TRUE(call(RX + "signal_detect_loss_threshold" + S, 0, REC(k_sd).i(0, 9).t(1, "622.08 Mbps"), {}, &out));
    EXPECT_EQ((std::vector<std::string>{
                  ">>> rx_pma_signal_detect_loss_threshold: flow = COMPILE",
                  ">>> is_rbc_sd_enabled: protocol_hint = PCIE_GEN1, data_rate = 622.08 Mbps, 8b10b = NONE, "
                  "advanced_ini = FALSE"}),
              capture.debug_lines());
}

TEST(QvrRxPma, AdaptiveEqualisationAndEyeMonitor) {
    const std::string adce = RX + "adaptive_equalization_mode" + S;
    const std::string eyemon = "rbc_get_check_eyemon_bandwidth" + S;
    const std::vector<std::string> k = {"int", "int", "time", "int"};
    // The defaults describe a record that equalisation accepts, apart from the type and rate
    // passed in. A case overrides one value by chaining another setter, as in i(1, 10).
    auto rec = [&](int32_t type, const char* rate) { return REC(k).i(0, type).i(1, 7).t(2, rate).i(3, 1); };
    RBC_INT_VALUES out;
    // Without a current device the check answers true and adds nothing, so the caller sees no
    // restriction.
    EXPECT_TRUE(call(adce, 0, rec(0, "2500 Mbps"), {}, &out)) << "no device";
    EXPECT_TRUE(out.empty());
    {
        // Leaves out the parts that take a different path: engineering samples, speed 16, and
        // devices 443 and 446. The blocks below test some of those on their own.
        const DEV_PART_ENUM part = find_part([](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
            return static_cast<int32_t>(m.get_family_of(p)) == 50 && !is_es(m, p) &&
                   static_cast<int32_t>(m.get_speed_of(p)) != 16 && static_cast<int32_t>(m.get_device_of(p)) != 443 &&
                   static_cast<int32_t>(m.get_device_of(p)) != 446;
        });
        ASSERT_NE(DEV_PART_INVALID, part);
        FIXTURE device(50, part);
        MSG_CAPTURE capture;
        // Equalisation offers 0, 1, 2 from 2500 up to and including 6500 Mbps; 6501 Mbps, a
        // missing value 3 or type 2 at 3000 Mbps leave 0 alone. The eye monitor moves one
        // bandwidth to the front by rate and keeps 0 last: 999 Mbps puts 1 first, 1000 puts 2,
        // 4999 puts 3 and 5000 puts 4. Without a rate the list is simply 0 to 4.
        run({
            {adce, rec(0, "2500 Mbps"), {}, {0, 1, 2}, true},
            {adce, rec(1, "6500 Mbps"), {1}, {0, 1, 2}, false},
            {adce, rec(4, "6501 Mbps"), {}, {0}, true},
            {adce, rec(2, "3000 Mbps"), {}, {0}, true},
            {adce, rec(0, "2500 Mbps").i(1, 10), {2}, {0, 1, 2}, true},
            {adce, REC(k).i(0, 0).i(1, 7).t(2, "3000 Mbps"), {}, {0}, true},
            {eyemon, REC({"time"}).t(0, "5000 Mbps"), {}, {4, 1, 2, 3, 0}, true},
            {eyemon, REC({"time"}).t(0, "999 Mbps"), {}, {1, 2, 3, 4, 0}, true},
            {eyemon, REC({"time"}).t(0, "1000 Mbps"), {}, {2, 1, 3, 4, 0}, true},
            {eyemon, REC({"time"}).t(0, "4999 Mbps"), {}, {3, 1, 2, 4, 0}, true},
            {eyemon, REC({"time"}), {}, {0, 1, 2, 3, 4}, true},
        });
        // Drops the traces of the cases above. The next four calls are made for their traces only,
        // one line each, and their results are ignored.
        capture.clear();
        call(adce, 0, rec(0, "7000 Mbps"), {}, &out);
        // Leaves value 3 unset, which is what leads to the trace about 8b/10b; the rate itself is
        // within the limits.
        call(adce, 0, REC(k).i(0, 0).i(1, 7).t(2, "3000 Mbps"), {}, &out);
        call(adce, 0, rec(0, "3000 Mbps").i(1, 9), {}, &out);
        call(eyemon, 0, REC({"time"}), {}, &out);
        EXPECT_EQ((std::vector<std::string>{">>> ADCE invalid for speeds outside of 2.5-6.5Gbps",
                                            ">>> ADCE invalid for non-8b/10b", ">>> ADCE invalid in PCIE mode",
                                            ">>> rx_pma eyemon bandwidth fixup: engineering sample trait false"}),
                  capture.debug_lines());
    }
    {
        FIXTURE device(42, part_of_family(50, false));
        MSG_CAPTURE capture;
        // Both checks fall back to 0, but only the eye monitor leaves a trace on this family.
        run({{adce, rec(0, "2500 Mbps"), {}, {0}, true}, {eyemon, REC({"time"}).t(0, "5000 Mbps"), {}, {0}, true}});
        EXPECT_EQ((std::vector<std::string>{">>> rx_pma eyemon bandwidth fixup for Corvash"}), capture.debug_lines());
    }
    {
        // An engineering sample of device 443 gets 0 alone, although 5000 Mbps puts 4 first on an
        // ordinary part.
        const DEV_PART_ENUM es = part_of_device(443, true);
        ASSERT_NE(DEV_PART_INVALID, es);
        FIXTURE device(50, es);
        MSG_CAPTURE capture;
        run({{eyemon, REC({"time"}).t(0, "5000 Mbps"), {}, {0}, true}});
        EXPECT_EQ((std::vector<std::string>{">>> rx_pma eyemon bandwidth fixup for ES devices"}), capture.debug_lines());
    }
    {
        // Engineering samples of other devices keep the rate-dependent order. The search does not
        // ask for a family, because the FIXTURE supplies 50 in any case.
        const DEV_PART_ENUM es = find_part([](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
            const int32_t d = static_cast<int32_t>(m.get_device_of(p));
            return is_es(m, p) && d != 443 && d != 446 && d != 447 && static_cast<int32_t>(m.get_speed_of(p)) != 16;
        });
        ASSERT_NE(DEV_PART_INVALID, es);
        FIXTURE device(50, es);
        MSG_CAPTURE capture;
        run({{eyemon, REC({"time"}).t(0, "1000 Mbps"), {}, {2, 1, 3, 4, 0}, true}});
        // This message has two spaces after the colon where the one for ordinary parts has one;
        // the comparison is exact, so the text must be kept as it stands.
        EXPECT_EQ((std::vector<std::string>{">>> rx_pma eyemon bandwidth fixup:  engineering sample trait true"}),
                  capture.debug_lines());
    }
    {
        // Speed 16 is the grade that the trace calls -4. The record is one that other parts accept
        // with 0, 1, 2.
        const DEV_PART_ENUM slow = find_part([](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
            return static_cast<int32_t>(m.get_speed_of(p)) == 16;
        });
        ASSERT_NE(DEV_PART_INVALID, slow);
        FIXTURE device(50, slow);
        MSG_CAPTURE capture;
        run({{adce, rec(0, "2500 Mbps"), {2}, {0}, true}});
        EXPECT_EQ((std::vector<std::string>{">>> ADCE invalid for -4 speedgrades"}), capture.debug_lines());
    }
}

TEST(QvrRxPma, DeviceAndChannelTypeRules) {
    const std::vector<std::string> type_rate = {"int", "time"};
    RBC_INT_VALUES out;
    // With no current device even a set flag does not turn the answer false, and nothing is added.
    EXPECT_TRUE(call(RX + "termination_setting" + S, 0, REC(ints(1)).i(0, 0), {0}, &out)) << "no device";
    EXPECT_TRUE(out.empty());
    FIXTURE device(50, part_with_variant(50, 7));
    // Value 1 of the reverse serial loopback is offered up to and including 8500 Mbps and gone at
    // 8501. A type the rule does not cover gives an empty list with a true answer, as for
    // eq_dc_gain with type 2. The order is part of the result: dfe_piclk_phase starts with 1, then
    // 0, then 2 to 16.
    run({
        {RX + "send_direct_reverse_serial_loopback" + S, REC(type_rate).i(0, 4).t(1, "8500 Mbps"), {}, {0, 1, 2}, true},
        {RX + "send_direct_reverse_serial_loopback" + S, REC(type_rate).i(0, 4).t(1, "8501 Mbps"), {}, {0, 2}, true},
        {RX + "send_direct_reverse_serial_loopback" + S, REC(type_rate).i(0, 5), {}, {}, true},
        {RX + "eq_dc_gain" + S, REC(ints(1)).i(0, 4), {}, {0, 3, 6, 9, 12}, true},
        {RX + "eq_dc_gain" + S, REC(ints(1)).i(0, 2), {}, {}, true},
        {RX + "dfe_piclk_phase" + S, REC({}), {}, join({1, 0}, range(2, 16)), true},
        {RX + "dfe_piclk_sel" + S, REC({}), {0}, join({1, 0}, range(2, 8)), false},
        {RX + "ppm_gen1_x2cnt_ena" + S, REC({}), {}, {0}, true, 2},
        {RX + "common_mode" + S, REC(ints(2)).i(1, 4), {}, {4, 2}, true},
        {TX + "serialization_factor" + S, REC(ints(2)).i(0, 2).i(1, 8), {}, {64}, true},
        {TX + "serialization_factor" + S, REC(ints(2)).i(0, 0).i(1, 14), {}, {16, 20}, true},
        {"rbc_get_check_rx_pma_deserialization_factor" + S, REC(ints(2)).i(0, 3), {}, {10}, true},
        {TX + "channel_type" + S, REC(ints(1)).i(0, 0), {}, {1, 0, 2, 4}, true},
        {TX + "analog_power" + S, REC({}), {}, {3, 2, 1}, true},
        {TX + "common_mode" + S, REC(ints(1)).i(0, 18), {}, {}, true},
        {TX + "common_mode" + S, REC(ints(1)).i(0, 9), {}, {3, 4}, true},
    });
    {
        RBC_LEGAL_RANGES<int32_t> ranges;
        EXPECT_TRUE(call(RX + "eqv_ctrl" + S, 0, REC({}), {}, &ranges));
        // The flag makes the answer false, but the range 0 to 63 is still added behind the one
        // from the call before.
        EXPECT_TRUE(call(RX + "ppmselect" + S, 0, REC({}), {0}, &ranges) == false);
        EXPECT_EQ((RBC_LEGAL_RANGES<int32_t>{{0, 7}, {0, 63}}), ranges);
    }
    BOOLS b;
    EXPECT_TRUE(call(RX + "force_signal_detect" + S, 0, REC(ints(1)).i(0, 9), {}, &b));
    EXPECT_FALSE(call(RX + "force_signal_detect" + S, 0, REC(ints(1)).i(0, 7), {1}, &b));
    EXPECT_TRUE(call(RX + "force_signal_detect" + S, 0, REC(ints(1)).i(0, 7), {2}, &b));
    EXPECT_TRUE(call(TX + "use_pma_direct" + S, 0, REC(ints(1)).i(0, 3), {}, &b));
    // Four calls leave five entries, checked together at the end, so adding or moving a call above
    // shifts the expected list.
    EXPECT_EQ((std::vector<bool>{true, false, true, false, true}), std::vector<bool>(b.begin(), b.end()));
}

TEST(QvrTxPma, StrengthTables) {
    EXPECT_EQ(12, rbc_qvr_get_vod_current(7));
    // Setting 7 is the last one with a current; one past it reads as 0 and not as an error.
    EXPECT_EQ(0, rbc_qvr_get_vod_current(8));
    EXPECT_EQ(400, rbc_qvr_get_preemp_tap_strength(30, 25, 1));
    EXPECT_EQ(588, rbc_qvr_get_preemp_tap_strength(30, 31, 1));
    EXPECT_EQ(113, rbc_qvr_get_preemp_tap_strength(30, 8, 0));
    EXPECT_EQ(63, rbc_qvr_get_preemp_tap_strength(30, 4, 2));
    EXPECT_EQ(525, rbc_qvr_get_preemp_tap_strength(32, 23, 1));
    // Anything outside the tables has strength 0: an unknown termination such as 1, setting 16 of
    // tap 0, or tap 3. Callers therefore cannot tell a missing entry from a real zero by the
    // result.
    EXPECT_EQ(0, rbc_qvr_get_preemp_tap_strength(1, 15, 0));
    EXPECT_EQ(0, rbc_qvr_get_preemp_tap_strength(30, 16, 0));
    EXPECT_EQ(0, rbc_qvr_get_preemp_tap_strength(30, 3, 3));
}

TEST(QvrTxPma, VodSlewRateAndPreEmphasis) {
    const std::string vod = TX + "vod_selection" + S;
    const std::string slew = TX + "slew_rate" + S;
    const std::string pre = TX + "preemp_pretap_settings_rule_";
    const std::string post1 = TX + "preemp_posttap1_settings_rule_";
    const std::string post2 = TX + "preemp_posttap2_settings_rule_";
    // The record layouts come from the getters' names. The layout of rule 1 also serves rules 2
    // and 3 in the cases below, so the three rules of a tap have to share one layout.
    const std::vector<std::string> vod_k = hand_kinds(vod);
    const std::vector<std::string> post1_k = hand_kinds(post1 + "1" + S);
    const std::vector<std::string> pre_k = hand_kinds(pre + "1" + S);
    const std::vector<std::string> post2_k = hand_kinds(post2 + "1" + S);
    // A pre-tap record (three values) or, with a pre-tap setting b, a second
    // post-tap record (four values).
    auto taps = [&](int32_t t, int32_t v, int32_t a, int32_t b = -1) {
        // The default of -1 for the last argument selects the pre-tap layout; 0 or more selects
        // the second post-tap layout and fills its fourth value.
        REC r = REC(b >= 0 ? post2_k : pre_k).i(0, t).i(1, v).i(2, a);
        if (b >= 0) r.i(3, b);
        return r;
    };
    // Leaves the fourth value unset, which taps cannot do for this layout.
    auto post2_taps = [&](int32_t t, int32_t v, int32_t a) { return REC(post2_k).i(0, t).i(1, v).i(2, a); };
    {
        FIXTURE device(50, part_with_variant(50, 7));
        // The VOD range shrinks by one for each step of termination: 30 allows 0 to 7, 31 allows 0
        // to 6 and 32 allows 0 to 5. A missing value and an unknown one differ: VOD selection
        // without value 1 gives an empty list and true, but termination 1 gives an empty list and
        // false.
        run({
            {vod, REC(vod_k).i(0, 30).i(1, 0), {}, range(0, 7), true},
            {vod, REC(vod_k).i(0, 31).i(1, 0), {}, range(0, 6), true},
            {vod, REC(vod_k).i(0, 32).i(1, 0), {}, range(0, 5), true},
            {vod, REC(vod_k).i(0, 1).i(1, 0), {}, {}, false},
            {vod, REC(vod_k).i(0, 30), {}, {}, true},
            {slew, REC({"int", "time"}).i(0, 7).t(1, "1000.0 Mbps"), {}, {1, 2, 3, 0}, true},
            {slew, REC({"int", "time"}).i(0, 7).t(1, "3000.0 Mbps"), {}, {0, 1}, true},
            {slew, REC({"int", "time"}).i(0, 7).t(1, "999 Mbps"), {}, {2, 1, 3}, true},
            {slew, REC({"int", "time"}).i(0, 8).t(1, "6000 Mbps"), {}, {0, 1, 2, 3}, true},
            {slew, REC({"int", "time"}).i(0, 22), {}, {}, true},
            {pre + "2" + S, taps(30, 7, 0), {}, range(0, 15), true},
            {pre + "1" + S, taps(30, 7, 25), {}, range(0, 7), true},
            {pre + "1" + S, taps(30, 7, 31), {}, {}, true},
            {pre + "3" + S, taps(30, 0, 5), {}, range(0, 3), true},
            {pre + "1" + S, taps(1, 7, 0), {}, range(0, 15), false},
            {pre + "2" + S, taps(1, 7, 0), {}, {}, false},
            {pre + "1" + S, taps(34, 7, 0), {}, {}, true},
            {pre + "1" + S, REC(pre_k).i(0, 30).i(1, 7), {}, {}, true},
            {post1 + "2" + S, REC(post1_k).i(0, 30).i(1, 0).i(2, 0), {}, {0}, true},
            {post1 + "1" + S, REC(post1_k).i(0, 30).i(1, 0), {}, {}, true},
            {post2 + "2" + S, taps(30, 7, 0, 0), {}, range(0, 15), true},
            {post2 + "1" + S, taps(30, 8, 0, 0), {}, {}, true},
            {post2 + "2" + S, post2_taps(30, 7, 0), {}, {}, true},
        });
    }
    {
        FIXTURE device(42, part_with_variant(50, 7));
        // Everything but the rate is fixed, so the two cases that use it show its effect alone.
        auto p1 = [&](const char* rate) { return REC(post1_k).i(0, 32).i(1, 0).i(2, 0).i(3, 8).t(4, rate); };
        // On family 42 VOD selection works without value 1 and skips 0 and 3, and termination 32
        // with value 2 at 8 and 5000 Mbps leaves 7 alone. The first post-tap takes 23 alone at
        // 6000 Mbps, while 4000 Mbps gives 0 and then 1 to 21 in steps of 4. Pre-tap and second
        // post-tap stay at 0.
        run({
            {vod, REC(vod_k).i(0, 30), {}, {1, 2, 4, 5, 6, 7}, true},
            {vod, REC(vod_k).i(0, 32).i(2, 8).t(3, "5000.0 Mbps"), {}, {7}, true},
            {vod, REC(vod_k).i(0, 1), {}, {}, false},
            {post1 + "1" + S, p1("6000 Mbps"), {}, {23}, true},
            {post1 + "1" + S, p1("4000 Mbps"), {}, {0, 1, 5, 9, 13, 17, 21}, true},
            {post1 + "1" + S, REC(post1_k).i(0, 31).i(1, 0), {}, {}, true},
            {pre + "1" + S, taps(30, 7, 0), {}, {0}, true},
            {post2 + "3" + S, post2_taps(30, 7, 0), {}, {0}, true},
            {slew, REC({"int", "time"}).i(0, 8).t(1, "6000 Mbps"), {}, {1}, true},
        });
    }
}

TEST(QvrRxPma, BasicDataWithoutADeviceCodeIsNoDevice) {
    // A current device whose basic data holds a family only: adaptive
    // equalisation and the eye monitor do not ask for its device code.
    DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), 50);
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    body->set_basic_info(new DEV_BASIC_INFO(basic));
    std::unique_ptr<DEV_DEVICE> device(new DEV_DEVICE(body));
    DMGR_UTILITY::set_current_device(device.get());
    // No FIXTURE is used, so the current device and the family are both set by hand and have to be
    // put back at the end.
    RBC_DEVICE_UTILITY::set_family_enum_for_test(50);
    const std::vector<std::string> k = {"int", "int", "time", "int"};
    RBC_INT_VALUES out;
    // An empty string means that nothing was raised; the expectations inside still report their
    // own failures.
    EXPECT_EQ("", error_of([&] {
                  EXPECT_TRUE(call(RX + "adaptive_equalization_mode" + S, 0,
                                   REC(k).i(0, 0).i(1, 7).t(2, "3000 Mbps").i(3, 1), {}, &out));
                  EXPECT_TRUE(call("rbc_get_check_eyemon_bandwidth" + S, 0, REC({"time"}).t(0, "6000 Mbps"), {}, &out));
              }));
    // Both calls append to one list: 0, 1, 2 from equalisation, then 0 to 4 from the eye monitor.
    // The second part is in plain ascending order, as for a record with no rate.
    EXPECT_EQ((INTS{0, 1, 2, 0, 1, 2, 3, 4}), values(out));
    // Done while the device still exists; it is destroyed at the end of the test, and the
    // current-device pointer would otherwise be left dangling for later tests.
    DMGR_UTILITY::set_current_device(nullptr);
    RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
}

namespace {

// A pre-tap record by byte position: termination, VOD and first post-tap
// setting at bytes 0, 4 and 8, their valid bytes at 12, 13 and 14.
std::vector<unsigned char> pretap_bytes(int32_t termination, int32_t vod, int32_t post_tap, unsigned char ok12,
                                        unsigned char ok13, unsigned char ok14) {
    // Fifteen bytes: three values of four bytes each and one valid byte for each value. A value is
    // written even when its valid byte is 0, so a case can show that the getter ignores a value
    // that is present but not marked valid.
    std::vector<unsigned char> b(15, 0);
    std::memcpy(&b[0], &termination, 4);
    std::memcpy(&b[4], &vod, 4);
    std::memcpy(&b[8], &post_tap, 4);
    b[12] = ok12;
    b[13] = ok13;
    b[14] = ok14;
    return b;
}

// The rule number is part of the getter's name, so one table covers all three rules.
struct PRETAP_CASE {
    int32_t family;
    int rule;
    std::vector<unsigned char> record;
    INTS expected;
    bool answer;
};

}  // namespace

TEST(QvrTxPma, PreTapRecordsHoldThreeValuesAndTheirValidBytesAt12) {
    // Ties the handwritten byte positions to the declared layout: if the layout changes size, the
    // test stops here and does not pass records of the wrong length.
    ASSERT_EQ(15u, RECORD(hand_kinds(TX + "preemp_pretap_settings_rule_1" + S)).size());
    // Rows with a cleared valid byte repeat the values of an accepted row. The first row gives 0
    // to 7; with byte 12 cleared the same numbers give an empty list, still with a true answer.
    const std::vector<PRETAP_CASE> cases = {
        // Family 50: every value counts by its own valid byte.
        {50, 1, pretap_bytes(30, 7, 25, 1, 1, 1), range(0, 7), true},
        {50, 2, pretap_bytes(30, 7, 0, 1, 1, 1), range(0, 15), true},
        {50, 3, pretap_bytes(30, 0, 5, 1, 1, 1), range(0, 3), true},
        {50, 1, pretap_bytes(30, 7, 25, 0, 1, 1), {}, true},
        {50, 1, pretap_bytes(30, 7, 25, 1, 0, 1), {}, true},
        {50, 2, pretap_bytes(30, 7, 0, 1, 1, 0), {}, true},
        {50, 3, pretap_bytes(30, 0, 5, 1, 1, 0), {}, true},
        // Rule 3 needs no valid termination: R is 0 and every strength 0.
        {50, 3, pretap_bytes(30, 0, 5, 0, 1, 1), range(0, 15), true},
        {50, 1, pretap_bytes(1, 7, 0, 1, 1, 1), range(0, 15), false},
        // Families 42 and 7: 0 alone; rule 3 only once VOD and post-tap are valid.
        {42, 1, pretap_bytes(30, 7, 25, 0, 0, 0), {0}, true},
        {7, 2, pretap_bytes(30, 7, 25, 0, 0, 0), {0}, true},
        {42, 3, pretap_bytes(30, 7, 25, 0, 1, 1), {0}, true},
        {7, 3, pretap_bytes(30, 7, 25, 1, 1, 0), {}, true},
        {42, 3, pretap_bytes(30, 7, 25, 1, 0, 1), {}, true},
    };
    for (const PRETAP_CASE& c : cases) {
        FIXTURE device(c.family, part_with_variant(50, 7));
        const std::string name = TX + "preemp_pretap_settings_rule_" + std::to_string(c.rule) + S;
        // Exactly the record's 15 bytes, as the rule engine hands them over.
        std::unique_ptr<unsigned char[]> record(new unsigned char[c.record.size()]);
        std::memcpy(record.get(), c.record.data(), c.record.size());
        RBC_INT_VALUES out;
        const FLAGS flags;
        // Goes straight to the getter by name with raw bytes, since call builds its input from a
        // REC. The flags are default-made, with none named.
        EXPECT_EQ(c.answer, library().getter(name)(0, record.get(), nullptr, nullptr, flags.bytes, nullptr, &out))
            << name << " family " << c.family;
        EXPECT_EQ(c.expected, values(out)) << name << " family " << c.family;
    }
}

TEST(QvrTxPma, Family42FastPcieLikeChannelTakesPostTap23WhateverTheSwing) {
    const std::string post1 = TX + "preemp_posttap1_settings_rule_";
    const std::vector<std::string> k = hand_kinds(post1 + "1" + S);
    FIXTURE device(42, part_with_variant(50, 7));
    // Nine calls, three rules with three VOD values, each expecting 23 alone. The third value is 0
    // in all of them, and the record layout of rule 1 is used for every rule.
    for (int rule : {1, 2, 3}) {
        for (int32_t vod : {0, 3, 7}) {
            RBC_INT_VALUES out;
            EXPECT_TRUE(call(post1 + std::to_string(rule) + S, 0,
                             REC(k).i(0, 32).i(1, vod).i(2, 0).i(3, 8).t(4, "6000 Mbps"), {}, &out));
            EXPECT_EQ(INTS{23}, values(out)) << "rule " << rule << " VOD " << vod;
        }
    }
    // Termination 1 (R = 0) never reaches 23: the candidates are tested.
    RBC_INT_VALUES out;
    // The rest of the record matches the accepted calls above with VOD 7, so only the termination
    // turns the answer false.
    EXPECT_FALSE(call(post1 + "2" + S, 0, REC(k).i(0, 1).i(1, 7).i(2, 0).i(3, 8).t(4, "6000 Mbps"), {}, &out));
}
