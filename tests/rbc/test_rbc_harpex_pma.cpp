// The Harpex PMA checks bound by name from legalrules: the output-voltage
// model of VOD and post-tap, termination by family, signal detect by flow
// and flags, raw-hint tables with their internal errors, the protocol hints
// of a device, the equaliser settings put in front and the fallback range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rbc_qvr_test_calls.h"

using namespace rbctest;

namespace {

// Names are built as CHECK + getter + H and looked up by call, which passes a flow, a record,
// flags and an output container. The answer and the values left in the container are checked
// apart, since neither follows from the other: a rule may answer true with an empty list, or false
// after filling one. Table-driven cases go through run. Checks on other value types, internal
// errors or several calls into one container are written out in the tests.
const std::string H = "_harpex_hssi_config_legal_values";
const std::string CHECK = "rbc_get_check_";
using UNSIGNED = RBC_LEGAL_VALUES<uint32_t>;

// The copy into a plain vector makes the comparison exact in order and in duplicates, so {14, 9}
// and {9, 14} differ.
std::vector<uint32_t> u(const UNSIGNED& v) { return std::vector<uint32_t>(v.begin(), v.end()); }

// One call and its outcome. An empty expected list says nothing about the answer: termination code
// 39 gives {} with true, a record without its field gives {} with false.
struct U_CASE {
    std::string getter;
    REC rec;
    FLAGS flags;
    std::vector<uint32_t> expected;
    bool answer;
    // Rows that leave this out run under flow 0, so a row about another flow must name it last.
    int32_t flow = 0;
};

void run(const std::vector<U_CASE>& cases) {
    for (const U_CASE& c : cases) {
        // A new container per case, so expected is the whole output and no row depends on the one
        // before it.
        UNSIGNED out;
        EXPECT_EQ(c.answer, call(CHECK + c.getter + H, c.flow, c.rec, c.flags, &out)) << c.getter;
        EXPECT_EQ(c.expected, u(out)) << c.getter;
    }
}

}  // namespace

TEST(HarpexPma, VodAndPostTapFromTheVoltageModel) {
    // Field 0 is the termination code and field 1 the VOD selection; swapping them would still
    // build a valid record.
    auto tap = [](int32_t t, int32_t vod) { return REC(ints(2)).i(0, t).i(1, vod); };
    // Codes 30, 31 and 32 stand for 100, 120 and 150 ohms, and the VOD list shrinks as the
    // resistance grows: up to 6, 5 and 4. A flag turns the answer for code 30 from true to false
    // and leaves the list empty.
    run({
        {"tx_pma_vod_selection", REC(ints(1)).i(0, 30), {}, {1, 2, 3, 4, 5, 6}, true},
        {"tx_pma_vod_selection", REC(ints(1)).i(0, 31), {}, {1, 2, 3, 4, 5}, true},
        {"tx_pma_vod_selection", REC(ints(1)).i(0, 32), {}, {1, 2, 3, 4}, true},
        {"tx_pma_vod_selection", REC(ints(1)).i(0, 39), {}, {}, true},
        {"tx_pma_vod_selection", REC(ints(1)), {}, {}, false},
        {"tx_pma_vod_selection", REC(ints(1)).i(0, 30), {1}, {}, false},
        {"tx_pma_preemp_posttap1_settings_rule_1", tap(32, 4), {}, {0, 1}, true},
        {"tx_pma_preemp_posttap1_settings_rule_1", tap(32, 7), {}, {}, false},
        {"tx_pma_preemp_posttap1_settings_rule_2", tap(30, 2), {}, {0, 1, 5, 9, 13, 16, 17, 18, 19, 20, 21}, true},
        {"tx_pma_preemp_posttap1_settings_rule_3", tap(30, 1), {}, {0, 1, 5, 9, 13, 16, 17, 18, 19, 20, 21}, true},
        {"tx_pma_rx_detect", REC({"bool"}).b(0, true), {}, {0, 1, 2, 3}, true},
        {"tx_pma_rx_detect", REC({"bool"}).b(0, false), {}, {0}, true},
        {"tx_pma_serialization_factor", REC(ints(1)).i(0, 12), {}, {8, 10}, true},
    });
    UNSIGNED out;
    // Code 5 is an internal error, unlike code 39, which gives an empty list and true.
    EXPECT_EQ("Unsupported OCT value",
              error_of([&] { call(CHECK + "tx_pma_vod_selection" + H, 0, REC(ints(1)).i(0, 5), {}, &out); }));
}

TEST(HarpexPma, RawHintTablesAndTheirInternalErrors) {
    run({
        {"rx_pma_deserialization_factor", REC(ints(1)).i(0, 20), {}, {8, 10}, true},
        {"rx_pma_deserialization_factor", REC(ints(1)).i(0, 17), {}, {10}, true},
        {"rx_pma_eq_dc_gain", REC({}), {}, {0, 3, 6}, true},
    });
    RBC_INT_VALUES codes;
    EXPECT_TRUE(call(CHECK + "tx_pma_slew_rate" + H, 0, REC(ints(1)).i(0, 1), {}, &codes));
    EXPECT_EQ((INTS{1, 3}), values(codes));
    UNSIGNED out;
    // Hint 12 raises here but is accepted by the use_rx_detect rule below, so the set of known
    // hints belongs to each table.
    EXPECT_EQ("Unsupported protocol hint", error_of([&] {
                  call(CHECK + "rx_pma_deserialization_factor" + H, 0, REC(ints(1)).i(0, 12), {}, &out);
              }));
    EXPECT_EQ("Unsupported protocol hint",
              error_of([&] { call(CHECK + "tx_pma_slew_rate" + H, 0, REC(ints(1)).i(0, 3), {}, &codes); }));
    BOOLS b;
    EXPECT_TRUE(call(CHECK + "tx_pma_use_rx_detect" + H, 0, REC(ints(1)).i(0, 9), {}, &b));
    EXPECT_TRUE(call(CHECK + "tx_pma_use_rx_detect" + H, 0, REC(ints(1)).i(0, 12), {}, &b));
    // Two calls answered true into b, yet it holds one value: the number of values does not follow
    // from the number of true answers.
    EXPECT_EQ((std::vector<bool>{true}), std::vector<bool>(b.begin(), b.end()));
    // The equaliser settings go in front of what the caller had.
    UNSIGNED eq{9};
    EXPECT_TRUE(call(CHECK + "rx_pma_eq_setting" + H, 0, REC({}), {}, &eq));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 4, 5, 7, 9}), u(eq));
    EXPECT_FALSE(call(CHECK + "rx_pma_eq_setting" + H, 0, REC({}), {0}, &eq));
    // Five settings plus the caller's 9 make six; the refused call with a flag must not add them a
    // second time.
    EXPECT_EQ(6u, eq.size());
}

TEST(HarpexPma, CommonModeSignalDetectAndLoopsByFlow) {
    const std::vector<std::string> sd = {"bool", "int"};
    // The first three rows share one record. Flag list {1} gives {3} under flow 0 and a refusal
    // under flow 1, and flag list {2} is refused under flow 0 as well.
    run({
        {"rx_pma_signal_detect_loss_threshold", REC(sd).b(0, 0).i(1, 9), {1}, {3}, true, 0},
        {"rx_pma_signal_detect_loss_threshold", REC(sd).b(0, 0).i(1, 9), {1}, {}, false, 1},
        {"rx_pma_signal_detect_loss_threshold", REC(sd).b(0, 0).i(1, 9), {2}, {}, false, 0},
        {"rx_pma_signal_detect_loss_threshold", REC(sd).b(0, 0).i(1, 21), {}, {14, 9}, true},
        {"rx_pma_signal_detect_loss_threshold", REC(sd).b(0, 0).i(1, 7), {}, {14, 1, 9}, true},
        {"rx_pma_signal_detect_loss_threshold", REC(sd).i(1, 7), {}, {}, false},
        {"rx_pma_signal_detect_hysteresis", REC(sd).b(0, 1).i(1, 0), {}, {1, 8}, true},
        {"rx_pma_signal_detect_hysteresis_valid_threshold", REC(sd).b(0, 1).i(1, 9), {}, {14}, true},
        {"rx_pma_loop_1_digital_filter", REC({"int", "bool"}).i(0, 0).b(1, 0), {}, {8}, true, 0},
        {"rx_pma_loop_1_digital_filter", REC({"int", "bool"}).i(0, 0).b(1, 0), {}, {}, false, 1},
        {"rx_pma_loop_1_digital_filter", REC({"int", "bool"}).i(0, 0).b(1, 0), {2}, {}, false, 2},
    });
    RBC_INT_VALUES modes;
    EXPECT_TRUE(call(CHECK + "tx_pma_common_mode" + H, 0, REC(ints(1)).i(0, 0), {}, &modes));
    EXPECT_TRUE(call(CHECK + "tx_pma_common_mode" + H, 2, REC(ints(1)).i(0, 0), {}, &modes));
    EXPECT_TRUE(call(CHECK + "rx_pma_common_mode" + H, 3, REC(ints(1)).i(0, 0), {}, &modes));
    EXPECT_FALSE(call(CHECK + "rx_pma_common_mode" + H, 3, REC(ints(1)), {}, &modes));
    // The list is not cleared between the four calls, so this compares their joint result, and
    // reordering the calls may change it.
    EXPECT_EQ((INTS{3, 3, 0, 4, 0}), values(modes));
    BOOLS b;
    EXPECT_FALSE(call(CHECK + "rx_pma_enable_second_order_loop" + H, 1, REC(ints(1)).i(0, 0), {}, &b));
    EXPECT_TRUE(call(CHECK + "rx_pma_enable_second_order_loop" + H, 0, REC(ints(1)).i(0, 0), {}, &b));
    // The refused flow 1 call came first, so a value it had left would show here beside the false.
    EXPECT_EQ((std::vector<bool>{false}), std::vector<bool>(b.begin(), b.end()));
    PORT_VECTOR ports;
    EXPECT_TRUE(call(CHECK + "serial_loopback_connection" + H, 0, REC({}), {}, &ports));
    EXPECT_EQ((PORT_VECTOR{{3, 720, 9224, -1}, {2, 145, 677, -1}}), ports);
    RBC_LEGAL_RANGES<int32_t> ranges;
    EXPECT_TRUE(call(CHECK + "rx_pma_ppmselect" + H, 0, REC({}), {}, &ranges));
    // 16 and 32 lie in the gaps, so joining the ranges into 0 to 63 would be wrong.
    EXPECT_EQ((RBC_LEGAL_RANGES<int32_t>{{0, 15}, {17, 31}, {33, 63}}), ranges);
}

TEST(HarpexPma, TerminationHintsAndRatesByDevice) {
    const std::string rx_term = CHECK + "rx_pma_termination_setting" + H;
    const std::string tx_term = CHECK + "tx_pma_termination_setting" + H;
    RBC_INT_VALUES out;
    EXPECT_TRUE(call(rx_term, 0, REC(ints(1)).i(0, 0), {}, &out)) << "no device: whether the rule applies";
    EXPECT_FALSE(call(rx_term, 0, REC(ints(1)), {}, &out));
    // The accepted call above added nothing either: without a device, true comes with no
    // termination values.
    EXPECT_TRUE(out.empty());
    RANGES rates;
    const std::vector<std::string> eff = {"int", "int", "bool", "bool"};
    EXPECT_FALSE(call("rbc_get_harpex_hssi_rx_pcs_pma_effective_datarate" + H, 0, REC(eff).i(0, 7).i(1, 20), {}, &rates));
    // The answer is false and the range is still filled in, so a caller cannot take false to mean
    // an empty result.
    EXPECT_EQ("[1.0, 1000000.0]", text(rates)) << "no device: the generic part";
    const DEV_PART_ENUM harpex2 = part_of_device(340, false);
    // ASSERT leaves the test here when no part is found, before a fixture is built on an invalid
    // one.
    ASSERT_NE(DEV_PART_INVALID, harpex2);
    {
        // The block ends this fixture's life before the one for family 3 is made.
        FIXTURE device(44, harpex2);
        EXPECT_TRUE(call(tx_term, 0, REC({"int", "bool"}).i(0, 0).b(1, 0), {}, &out));
        EXPECT_FALSE(call(rx_term, 0, REC(ints(1)).i(0, 0), {0}, &out));
        // The family's four values appear twice: the flagged call answers false but still adds
        // them, unlike the flagged VOD rule.
        EXPECT_EQ((INTS{1, 33, 30, 32, 1, 33, 30, 32}), values(out));
        // Drops the range from the call without a device, so the text below shows what the tx rule
        // gives.
        rates.clear();
        EXPECT_FALSE(call("rbc_get_harpex_hssi_tx_pcs_pma_effective_datarate" + H, 0, REC(eff).i(0, 7), {}, &rates));
        EXPECT_EQ("[1.0, 1000000.0]", text(rates));
        // Device 340 allows hint 8 up to 2400 Mbps.
        RBC_INT_VALUES slow, fast, family_hints;
        // Compares just the two answers; the separate lists keep the hints for 2400 and 3125 Mbps
        // apart for the checks below.
        EXPECT_EQ(call(CHECK + "rx_pma_protocol_hint" + H, 0, REC({"time"}).t(0, "2400 Mbps"), {}, &slow),
                  call(CHECK + "tx_pma_protocol_hint" + H, 0, REC({"time"}).t(0, "3125 Mbps"), {}, &fast));
        rbc_get_legal_protocol_hints(&family_hints);
        ASSERT_FALSE(slow.empty());
        EXPECT_EQ(8, slow.front());
        EXPECT_EQ(values(family_hints), values(fast));
        // At 3125 Mbps the list is the family's own; at 2400 Mbps hint 8 is put in front, hence
        // one more.
        EXPECT_EQ(fast.size() + 1, slow.size());
        EXPECT_FALSE(call(CHECK + "rx_pma_protocol_hint" + H, 0, REC({"time"}), {1}, &fast)) << "flags";
    }
    {
        FIXTURE device(3, harpex2);
        // Needed because out still holds eight values from family 44, which would fail the check
        // for an empty list.
        out.clear();
        EXPECT_FALSE(call(rx_term, 0, REC(ints(1)).i(0, 0), {}, &out));
        EXPECT_TRUE(out.empty()) << "a family without termination settings";
    }
    BOOLS b;
    EXPECT_FALSE(call(CHECK + "rx_pma_enable_local_divider" + H, 0, REC({"time", "int", "int", "bool", "bool"}), {}, &b))
        << "no device";
}
