// The outside PLL and timing stand-ins that the rules call: rule casts,
// the clockcalc records and fake, the timing-limit reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clockcalc.h"
#include "familyhelper.h"
#include "rulecasts.h"
#include "timingdata.h"
#include "vx_test_support.h"

namespace {

// Builds a value from text that carries its own unit, so the expectations below read as
// quantities.
BIG_TIME T(const char* text) { return BIG_TIME(text, true); }
// Copies a container into a std::vector of the same element type, so that it can be compared with
// a literal list in one expectation.
template <class V>
std::vector<typename V::value_type> plain(const V& v) {
    return std::vector<typename V::value_type>(v.begin(), v.end());
}

TEST(RuleCasts, ValuesRoundTripAndRefuseWhatDoesNotConvert) {
    // The code word is set to 2 beforehand to show that the cast fills in the frequency and leaves
    // this word alone.
    PLL_FREQUENCY_VALUE_TYPE f{7, 2, 0};
    ASSERT_TRUE(RBC_CAST_UTILITY::cast(T("156.25 MHz"), &f));
    EXPECT_EQ(f.hertz, 156250000u);
    EXPECT_EQ(f.code, 2);  // the code word is the caller's
    BIG_TIME back;
    ASSERT_TRUE(RBC_CAST_UTILITY::cast(f, &back));
    EXPECT_TRUE(back == T("156.25 MHz"));
    // The value comes back in hertz although it went in as megahertz; the equality above compares
    // quantities, not units.
    EXPECT_EQ(back.get_time_unit(), BIG_TIME::HERTZ);
    PLL_PHASE_VALUE_TYPE p{0, 5, 0};
    ASSERT_TRUE(RBC_CAST_UTILITY::cast(T("1.5 ns"), &p));
    // Phases are held in picoseconds, so 1.5 ns becomes 1500.
    EXPECT_EQ(p.picoseconds, 1500);
    // Refused, the destination unchanged.
    const PLL_FREQUENCY_VALUE_TYPE before = f;
    // In turn: an unset value, a time where a frequency is needed, a negative frequency and a data
    // rate. After each one f must still hold 156250000.
    for (const BIG_TIME& bad : {BIG_TIME(), T("10 ns"), T("-1 MHz"), T("2500 Mbps")}) {
        EXPECT_FALSE(RBC_CAST_UTILITY::cast(bad, &f));
        EXPECT_EQ(f.hertz, before.hertz);
    }
    EXPECT_FALSE(RBC_CAST_UTILITY::cast(T("1 MHz"), &p));
    // Half a picosecond is refused, not rounded to 0 or 1.
    EXPECT_FALSE(RBC_CAST_UTILITY::cast(T("0.5 ps"), &p));
    // The way back can fail too: a count of hertz at the top of the 64-bit range is refused.
    EXPECT_FALSE(RBC_CAST_UTILITY::cast(PLL_FREQUENCY_VALUE_TYPE{UINT64_MAX, 1, 0}, &back));

    // One source enumeration feeds two targets. No row converts to both, and the last two rows
    // convert to neither, so a cast must refuse values that belong to the other target.
    const struct {
        int acf;
        int preset;  // -1 refused
        int mode;
    } enums[] = {{62, 0, -1}, {87, 1, -1}, {61, 2, -1}, {113, -1, 0}, {70, -1, 1},
                 {115, -1, 2}, {117, -1, 3}, {116, -1, 4}, {33, -1, -1}, {-5, -1, -1}};
    for (const auto& e : enums) {
        // Both targets start at 9, which no row expects, so a refused cast that still wrote
        // something would be seen.
        PLL_BANDWIDTH_PRESET_ENUM preset = static_cast<PLL_BANDWIDTH_PRESET_ENUM>(9);
        PLL_COMPENSATION_MODE_ENUM mode = static_cast<PLL_COMPENSATION_MODE_ENUM>(9);
        const ACF_ENUM_VALUE_ENUM v = static_cast<ACF_ENUM_VALUE_ENUM>(e.acf);
        EXPECT_EQ(RBC_CAST_UTILITY::cast(v, &preset), e.preset >= 0) << e.acf;
        EXPECT_EQ(static_cast<int>(preset), e.preset >= 0 ? e.preset : 9);
        EXPECT_EQ(RBC_CAST_UTILITY::cast(v, &mode), e.mode >= 0) << e.acf;
        EXPECT_EQ(static_cast<int>(mode), e.mode >= 0 ? e.mode : 9);
    }
    PLL_BOOLEAN b = PLL_FALSE;
    EXPECT_TRUE(RBC_CAST_UTILITY::cast(true, &b));
    EXPECT_EQ(b, PLL_TRUE);
    EXPECT_EQ(rbc_cast_to_pll_boolean(false), PLL_FALSE);
    EXPECT_EQ(static_cast<int>(PLL_FALSE), 0);
}

TEST(RuleCasts, ContainersAreAppendedTheFilledEntries) {
    // The entry already present must survive, since casts to a container append and do not
    // replace.
    RBC_CAST_UTILITY::VECTOR<BIG_TIME> times{T("1 MHz")};
    PLL_FREQUENCY_VALUE_TYPE six[6];
    // An entry is empty by its code word, not by a frequency of 0.
    for (auto& e : six) e = {0, PLL_NO_VALUE_CODE, 0};
    // Entries 1 and 4 are filled with gaps around them, so the cast has to skip empty entries and
    // not stop at the first. With the entry already held that makes three, in array order.
    six[1] = {100000000, 1, 0};
    six[4] = {625000000, 1, 0};
    ASSERT_TRUE(RBC_CAST_UTILITY::cast(six, &times));
    ASSERT_EQ(times.size(), 3u);
    EXPECT_TRUE(times[1] == T("100 MHz") && times[2] == T("625 MHz"));
    static PLL_FREQUENCY_VALUE_TYPE many[512];
    for (auto& e : many) e = {0, PLL_NO_VALUE_CODE, 0};
    // The filled entry is the last of 512, so the count of 1 shows that the array is scanned to
    // its end.
    many[511] = {1, 0, 0};  // code word 0 is a value
    times.clear();
    ASSERT_TRUE(RBC_CAST_UTILITY::cast(many, &times));
    EXPECT_EQ(times.size(), 1u);
    // The first phase is 0 ps with a real code word and therefore counts, which puts 250 ps at
    // index 1.
    PLL_PHASE_VALUE_TYPE phases[6] = {{0, 1, 0}, {250, 2, 0}, {0, PLL_NO_VALUE_CODE, 0},
                                      {0, PLL_NO_VALUE_CODE, 0}, {0, PLL_NO_VALUE_CODE, 0}, {0, PLL_NO_VALUE_CODE, 0}};
    times.clear();
    ASSERT_TRUE(RBC_CAST_UTILITY::cast(phases, &times));
    ASSERT_EQ(times.size(), 2u);
    EXPECT_TRUE(times[1] == T("250 ps"));

    RBC_CAST_UTILITY::VECTOR<int> ints{9};
    // The first element is the count and the values follow it: 2 takes 5 and 6 and leaves the 7
    // out.
    int four[4] = {2, 5, 6, 7};
    ASSERT_TRUE(RBC_CAST_UTILITY::cast(four, &ints));
    EXPECT_EQ(plain(ints), (std::vector<int>{9, 5, 6}));
    static int table[4097];
    // A count of 100000 is cut down to the 4096 elements that follow the count in an array of
    // 4097.
    table[0] = 100000;  // held to the array
    ints.clear();
    ASSERT_TRUE(RBC_CAST_UTILITY::cast(table, &ints));
    EXPECT_EQ(ints.size(), 4096u);
    RBC_CAST_UTILITY::VECTOR<unsigned> unsigneds;
    // The value is above the largest 32-bit signed integer, so a detour through int would change
    // it. A single value appends one entry.
    EXPECT_TRUE(RBC_CAST_UTILITY::cast(4000000000u, &unsigneds));
    EXPECT_EQ(unsigneds.at(0), 4000000000u);

    RBC_CAST_UTILITY::VECTOR<bool> bools;
    // The second element is the mark for no value, so the pair appends just one true.
    const PLL_BOOLEAN pair[2] = {PLL_TRUE, static_cast<PLL_BOOLEAN>(PLL_NO_BOOLEAN)};
    ASSERT_TRUE(RBC_CAST_UTILITY::cast(pair, &bools));
    // Here the count of 2 covers both elements, which brings the list to true, false, true.
    EXPECT_TRUE(RBC_CAST_UTILITY::cast(PLL_BOOL_PARAMETER_STRUCT{{PLL_FALSE, PLL_TRUE}, 2}, &bools));
    EXPECT_EQ(plain(bools), (std::vector<bool>{true, false, true}));
    // A count of 3 exceeds the two elements and is refused, unlike the integer table above, whose
    // count is cut down. Neither this cast nor the next may append anything, hence the size of 3
    // below.
    EXPECT_FALSE(RBC_CAST_UTILITY::cast(PLL_BOOL_PARAMETER_STRUCT{{PLL_FALSE, PLL_TRUE}, 3}, &bools));
    EXPECT_FALSE(RBC_CAST_UTILITY::cast(static_cast<PLL_BOOLEAN>(4), &bools));
    EXPECT_EQ(bools.size(), 3u);

    RBC_CAST_UTILITY::TIME_RANGES ranges;
    // The two frequencies become one pair, lowest first: 5000000 Hz and 800000000 Hz read as 5 MHz
    // and 800 MHz.
    ASSERT_TRUE(RBC_CAST_UTILITY::cast(PLL_FREQUENCY_RANGE_TYPE{5000000, 800000000, 1, 0}, &ranges));
    EXPECT_TRUE(ranges.at(0).first == T("5 MHz") && ranges.at(0).second == T("800 MHz"));

    // The switch forces every cast to fail, changing nothing.
    RBC_CAST_UTILITY::set_fail_for_test(true);
    PLL_BOOLEAN b = PLL_FALSE;
    PLL_FREQUENCY_VALUE_TYPE f{};
    EXPECT_FALSE(RBC_CAST_UTILITY::cast(true, &b));
    EXPECT_FALSE(RBC_CAST_UTILITY::cast(T("1 MHz"), &f));
    EXPECT_FALSE(RBC_CAST_UTILITY::cast(7, &ints));
    EXPECT_FALSE(RBC_CAST_UTILITY::cast(six, &times));
    // The switch outlives the test, so it must be turned off here or later casts in the same
    // process would fail. The checks above use EXPECT, which lets the test reach this line even
    // after a failure.
    RBC_CAST_UTILITY::set_fail_for_test(false);
    EXPECT_EQ(b, PLL_FALSE);
    // Still the two phases from before, although the array passed in had two filled entries to
    // append.
    EXPECT_EQ(times.size(), 2u);
}

TEST(RuleCasts, DeviceFactsWithoutADevice) {
    // Cleared first, so that the test does not depend on a device left current by another one.
    DMGR_UTILITY::set_current_device(nullptr);
    EXPECT_EQ(RBC_DEVICE_UTILITY::get_family_enum(), 58);
    PLL_VELTORV_DEVICE_SETTINGS d{1, 2, 3, 4};
    EXPECT_FALSE(RBC_DEVICE_UTILITY::get_device_settings(&d));
    // A failed request leaves the caller's record as it was.
    EXPECT_EQ(d.mode, 4);
    // The forced family takes precedence until -1 lifts it, after which the answer for no device
    // returns. Left in place, it would carry over into other tests.
    RBC_DEVICE_UTILITY::set_family_enum_for_test(9);
    EXPECT_EQ(RBC_DEVICE_UTILITY::get_family_enum(), 9);
    RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
    EXPECT_EQ(RBC_DEVICE_UTILITY::get_family_enum(), 58);
}

// The fractional PLL record's members lie where the rules read them.
TEST(ClockcalcRecords, MembersByName) {
    // Offsets and sizes are in bytes. They are looked up in the record descriptions by name, so a
    // member that moves is reported under its own name.
    const struct {
        const char* record;
        const char* member;
        uint32_t offset, size;
    } cases[] = {
        {"PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "mimic_fbclk_type", 64, 4},
        {"PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "pll_dsm_dither", 204, 4},
        {"PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "pll_dsm_out_sel", 208, 4},
        {"PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "pll_fbclk_mux_1", 228, 4},
        {"PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "pll_fbclk_mux_2", 232, 4},
        {"PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "pll_m_cnt_in_src", 484, 4},
        {"PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "pll_m_cnt_prst", 500, 1024},
        {"PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "vccd1g_atb", 1920, 4},
        {"PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "feedback_use_global_clk", 1940, 4},
        {"PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "feedback_use_near_return_path", 1948, 4},
        {"PLL_VELTORV_DEVICE_LIMITS", "fvco", 72, 24},
        {"PLL_VELTORV_DEVICE_LIMITS", "fout", 96, 24},
        {"PLL_VELTORV_PLL_LVDS_OUTPUT_SETTINGS", "pll_lvdsclk_fine_dly", 304, 96},
        {"PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS", "dprio1_cnt_odd_div_even_duty_en", 276, 4},
        {"PLL_VELTORV_PLL_DPA_OUTPUT_SETTINGS", "pll_vcoph_div", 16, 4},
    };
    for (const auto& c : cases) {
        const CLOCKCALC_RECORD* r = nullptr;
        for (const CLOCKCALC_RECORD& x : k_clockcalc_records)
            if (std::string(x.name) == c.record) r = &x;
        // Has to stop the test, because the loop below reads through the pointer.
        ASSERT_NE(r, nullptr) << c.record;
        // Without this, a member missing from the description would skip both comparisons and pass
        // unnoticed.
        bool found = false;
        for (uint32_t i = 0; i < r->member_count; ++i)
            if (std::string(r->members[i].name) == c.member) {
                found = true;
                EXPECT_EQ(r->members[i].offset, c.offset) << c.member;
                EXPECT_EQ(r->members[i].size, c.size) << c.member;
            }
        EXPECT_TRUE(found) << c.member;
    }
    // The last member listed starts at 1948 and takes 4 bytes, which ends exactly at 1952.
    EXPECT_EQ(sizeof(PLL_VELTORV_FRACTIONAL_PLL_SETTINGS), 1952u);
    EXPECT_EQ(sizeof(PLL_VELTORV_DEVICE_SETTINGS), 16u);
}

TEST(ClockcalcFake, AnswersValuesAndTheCallLog) {
    // The scripted values, answers and call log are shared by the whole process, so the test
    // starts from an empty state.
    CLOCKCALC_FAKE::reset();
    PLL_VELTORV_DEVICE_SETTINGS d{48, 1, 2, 6};
    static PLL_VELTORV_FRACTIONAL_PLL_SETTINGS s;
    // With the record zeroed, the 12 read further down can have come only from the scripted
    // member.
    std::memset(&s, 0, sizeof(s));
    EXPECT_EQ(pll_get_veltorv_fractional_pll_settings(&d, &s), 1);
    const int32_t cp_current = 12;
    ASSERT_TRUE(CLOCKCALC_FAKE::set_member("PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "pll_cp_current", &cp_current, 4));
    // The size must match the member's 4 bytes. A wrong size, an unknown member and an unknown
    // record are each refused.
    EXPECT_FALSE(CLOCKCALC_FAKE::set_member("PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "pll_cp_current", &cp_current, 2));
    EXPECT_FALSE(CLOCKCALC_FAKE::set_member("PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", "no_such_member", &cp_current, 4));
    EXPECT_FALSE(CLOCKCALC_FAKE::set_member("NO_RECORD", "pll_cp_current", &cp_current, 4));
    CLOCKCALC_FAKE::set_answer("pll_get_veltorv_fractional_pll_settings", 0);
    // Changed between the two calls so that the log can tell them apart: 6 for the first, 0 for
    // the second.
    d.mode = 0;
    EXPECT_EQ(pll_get_veltorv_fractional_pll_settings(&d, &s), 0);
    // The scripted member is written even though the call answers 0; the answer and the values are
    // scripted independently.
    EXPECT_EQ(s.pll_cp_current, 12);
    // The counter divider answers 0 on success.
    static PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS c;
    const PLL_FREQUENCY_VALUE_TYPE f{100000000, 2, 0};
    EXPECT_EQ(pll_output_counter_divider_settings(&f, &c, 50, &c), 0);
    // A result array is emptied, then takes the scripted entries.
    PLL_FREQUENCY_VALUE_TYPE dpa[6];
    const PLL_FREQUENCY_VALUE_TYPE first{400000000, 1, 0};
    // One entry for an array of six: the first takes 400 MHz and the other places stay marked as
    // empty, checked at the last one.
    ASSERT_TRUE(CLOCKCALC_FAKE::set_result("pll_get_veltorv_dpa_output_clock_frequency_values", &first, sizeof(first)));
    // Not every function takes a scripted result array; for this one the request is refused.
    EXPECT_FALSE(CLOCKCALC_FAKE::set_result("pll_get_device_limits", &first, sizeof(first)));
    EXPECT_EQ(pll_get_veltorv_dpa_output_clock_frequency_values(&d, &f, &dpa), 1);
    EXPECT_EQ(dpa[0].hertz, 400000000u);
    EXPECT_EQ(dpa[5].code, PLL_NO_VALUE_CODE);
    const auto& calls = CLOCKCALC_FAKE::calls();
    // Two settings calls, one counter call and one DPA call. Scripting the fake adds nothing to
    // the log.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].function, "pll_get_veltorv_fractional_pll_settings");
    EXPECT_EQ(calls[0].device_word4, 6);
    EXPECT_EQ(calls[1].device_word4, 0);
    EXPECT_EQ(calls[2].function, "pll_output_counter_divider_settings");
    // This function is given no device settings, and the log shows that as -1.
    EXPECT_EQ(calls[2].device_word4, -1);
    CLOCKCALC_FAKE::reset();
    EXPECT_TRUE(CLOCKCALC_FAKE::calls().empty());
}

// ---- timing limits -------------------------------------------------------------

TEST(TimingData, ReadsALimitText) {
    std::string error;
    // The cells are id, index or '-', nodes and value. The comment and the blank line are skipped,
    // which leaves three limits.
    std::unique_ptr<DTM_TIMING_INFO> info(DTM_TIMING_INFO::read_text(
        "# limits\n493\t-\t20, 218\t2400\n\n25\t0\t13, 20, 241\t6375000\n25\t3\t13, 20, 241\t-5\n", "x.txt", &error));
    ASSERT_NE(info, nullptr) << error;
    EXPECT_EQ(info->size(), 3u);
    // A limit written with '-' is read through the micro call. Unused node places are 0, so "20,
    // 218" matches 20, 218 and eight zeros.
    EXPECT_EQ(info->get_micro_node_delay(static_cast<DTM_ENUM>(493), 20, 218, 0, 0, 0, 0, 0, 0, 0, 0), 2400);
    // A limit without an index is not the same as one with index 0: the same id and nodes find
    // nothing here. The last lookup below shows the reverse.
    EXPECT_EQ(info->get_integer_node_delay(static_cast<DTM_ENUM>(493), 0, 20, 218, 0, 0, 0, 0, 0, 0, 0, 0),
              DTM_ILLEGAL_DELAY);
    EXPECT_EQ(info->get_integer_node_delay(static_cast<DTM_ENUM>(25), 0, 13, 20, 241, 0, 0, 0, 0, 0, 0, 0), 6375000);
    // Negative limits are legal, so a missing limit needs a value of its own and cannot be
    // reported as just any negative number.
    EXPECT_EQ(info->get_integer_node_delay(static_cast<DTM_ENUM>(25), 3, 13, 20, 241, 0, 0, 0, 0, 0, 0, 0), -5);
    EXPECT_EQ(info->get_micro_node_delay(static_cast<DTM_ENUM>(25), 13, 20, 241, 0, 0, 0, 0, 0, 0, 0),
              DTM_ILLEGAL_DELAY);
    EXPECT_EQ(DTM_ILLEGAL_DELAY, static_cast<int32_t>(0x80000001u));
}

// Limits set, replaced and removed in any order are found exactly as set.
TEST(TimingData, SetReplaceAndRemoveKeepEveryOtherLimit) {
    DTM_TIMING_INFO info;
    // Together k % 7 and k / 7 identify k, so the 600 keys are distinct. For example, k = 23 gives
    // id 2, index 3 and third node 1.
    const auto id = [](int k) { return static_cast<DTM_ENUM>(k % 7); };
    for (int k = 0; k < 600; ++k) info.set_integer_node_delay(id(k), k / 7, {13, 20, k % 11, 0, 0, 0, 0, 0, 0, 0}, k);
    // Setting the no-limit value removes the entry. This takes out 0, 3, 6 up to 597, which is 200
    // limits.
    for (int k = 0; k < 600; k += 3) info.set_integer_node_delay(id(k), k / 7, {13, 20, k % 11, 0, 0, 0, 0, 0, 0, 0},
                                                                 DTM_ILLEGAL_DELAY);
    // Replaces another 200 under their existing keys, so the size stays at 600 - 200 = 400.
    for (int k = 1; k < 600; k += 3) info.set_integer_node_delay(id(k), k / 7, {13, 20, k % 11, 0, 0, 0, 0, 0, 0, 0},
                                                                 -k);
    EXPECT_EQ(info.size(), 400u);
    for (int k = 0; k < 600; ++k) {
        // For example, 9 was removed, 10 now holds -10 and 11 still holds 11.
        const int32_t want = k % 3 == 0 ? DTM_ILLEGAL_DELAY : k % 3 == 1 ? -k : k;
        EXPECT_EQ(info.get_integer_node_delay(id(k), k / 7, 13, 20, k % 11, 0, 0, 0, 0, 0, 0, 0), want) << k;
    }
    // Removed from the last set to the first, the rest go; set again, each is found.
    for (int k = 599; k >= 0; --k)
        info.set_integer_node_delay(id(k), k / 7, {13, 20, k % 11, 0, 0, 0, 0, 0, 0, 0}, DTM_ILLEGAL_DELAY);
    // A third of these keys were already gone, so removing a missing limit must not change the
    // count.
    EXPECT_EQ(info.size(), 0u);
    EXPECT_EQ(info.get_integer_node_delay(id(5), 0, 13, 20, 5, 0, 0, 0, 0, 0, 0, 0), DTM_ILLEGAL_DELAY);
    // A table that has been emptied must take new limits like a fresh one.
    for (int k = 0; k < 50; ++k) info.set_integer_node_delay(id(k), k / 7, {13, 20, k % 11, 0, 0, 0, 0, 0, 0, 0}, k);
    EXPECT_EQ(info.size(), 50u);
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(info.get_integer_node_delay(id(k), k / 7, 13, 20, k % 11, 0, 0, 0, 0, 0, 0, 0), k) << k;
}

// The change stamp: new with every set (a removal too), never shared by two
// tables; a copy and both sides of a move take new ones.
TEST(TimingData, TheChangeStampIsNewWithEverySetAndEveryTable) {
    DTM_TIMING_INFO a, b;
    EXPECT_NE(a.get_change_stamp(), b.get_change_stamp());
    uint64_t last = a.get_change_stamp();
    // The three values set, replace and remove the same limit, and each step must change the
    // stamp.
    for (int32_t value : {5, 6, DTM_ILLEGAL_DELAY}) {
        a.set_micro_node_delay(static_cast<DTM_ENUM>(1), {20, 218, 0, 0, 0, 0, 0, 0, 0, 0}, value);
        EXPECT_NE(a.get_change_stamp(), last) << value;
        last = a.get_change_stamp();
    }
    // The loop ended with a removal, so a limit is put back for the copy and the moves to carry.
    a.set_micro_node_delay(static_cast<DTM_ENUM>(1), {20, 218, 0, 0, 0, 0, 0, 0, 0, 0}, 7);
    DTM_TIMING_INFO copy(a);
    EXPECT_NE(copy.get_change_stamp(), a.get_change_stamp());
    EXPECT_EQ(copy.get_micro_node_delay(static_cast<DTM_ENUM>(1), 20, 218, 0, 0, 0, 0, 0, 0, 0, 0), 7);
    const uint64_t before = a.get_change_stamp();
    DTM_TIMING_INFO moved(std::move(a));
    EXPECT_NE(moved.get_change_stamp(), before);
    // The source of a move loses its limits, so its stamp changes too; whoever remembered the old
    // stamp can tell that the contents are different.
    EXPECT_NE(a.get_change_stamp(), before);
    EXPECT_EQ(moved.get_micro_node_delay(static_cast<DTM_ENUM>(1), 20, 218, 0, 0, 0, 0, 0, 0, 0, 0), 7);
    EXPECT_EQ(a.size(), 0u);  // NOLINT(bugprone-use-after-move): a moved-from table is empty
    EXPECT_EQ(a.get_micro_node_delay(static_cast<DTM_ENUM>(1), 20, 218, 0, 0, 0, 0, 0, 0, 0, 0), DTM_ILLEGAL_DELAY);
    const uint64_t b_before = b.get_change_stamp();
    b = copy;
    EXPECT_NE(b.get_change_stamp(), b_before);
    // Equal contents do not mean equal stamps: after the assignment both tables hold the same
    // limit under different stamps.
    EXPECT_NE(b.get_change_stamp(), copy.get_change_stamp());
    EXPECT_EQ(b.get_micro_node_delay(static_cast<DTM_ENUM>(1), 20, 218, 0, 0, 0, 0, 0, 0, 0, 0), 7);
    b = std::move(copy);
    EXPECT_EQ(copy.size(), 0u);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(b.get_micro_node_delay(static_cast<DTM_ENUM>(1), 20, 218, 0, 0, 0, 0, 0, 0, 0, 0), 7);
}

// Each text must give a null table and a message that names the source and the line, counted from
// 1. Where the first line is good and the second is not, the good one is dropped as well.
TEST(TimingData, MalformedLinesAreTheReadersErrorWithNoPartialTable) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"493\t-\t20\n", "x.txt:1: expected 4 cells: id, index or '-', nodes, value"},
        {"1\t-\t20\t5\n493\t-\t20\t5\textra\n", "x.txt:2: expected 4 cells"},
        {"-3\t-\t20\t5\n", "x.txt:1: id '-3' is not a number from 0"},
        {"4\tx\t20\t5\n", "x.txt:1: index 'x' is not '-' or a 32-bit number"},
        {"4\t-\t20,21\t5\n", "x.txt:1: node '20,21' is not a number from 0"},
        {"4\t-\t1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11\t5\n", "x.txt:1: more than 10 nodes"},
        {"4\t-\t20\t99999999999\n", "x.txt:1: value '99999999999' is not a 32-bit number"},
        {"4\t-\t20\t-2147483647\n", "x.txt:1: value '-2147483647' is not a 32-bit number other than the no-limit"},
        {"4\t-\t20\t5\r\n", "x.txt:1: value '5\r' is not"},
        {"4\t-\t20\t5\n4\t-\t20\t6\n", "x.txt:2: the limit is given twice"},
        {"4\t-\t\t5\n", "x.txt:1: node '' is not a number from 0"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DTM_TIMING_INFO::read_text(c.text, "x.txt", &error), nullptr) << c.text;
        // Searching backwards from position 0 can match only at the start, so each case may list
        // just the beginning of its message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    EXPECT_EQ(DTM_TIMING_INFO::read_file(vxtest::make_temp_dir("timing") + "/missing.txt", &error), nullptr);
    EXPECT_NE(error.find("missing.txt:0: cannot read"), std::string::npos) << error;
}

TEST(TimingData, LoadingNeedsACurrentDevice) {
    DMGR_UTILITY::set_current_device(nullptr);
    std::string error;
    EXPECT_FALSE(DMGR_UTILITY::load_timing_info(&error));
    // The message is compared in full, and without a device it names neither a file nor a line.
    EXPECT_EQ(error, "no current device");
}

}  // namespace
