// The Caldrix transceiver PLL utilities: limits, candidate lists, the
// connect-state flag, the timing lookups over a fixture device, the
// reference clock range and the protocol-table test.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "clockrules.h"
#include "diagpost.h"
#include "rbc_caldrix_hssi_util.h"
#include "rbc_hssi_device.h"

namespace {

using INTS = std::vector<int32_t>;
// Builds a time from readable text such as "875 MHz" or "1750 Mbps", so expected clocks and data
// rates can be written with their unit.
BIG_TIME T(const char* text) { return BIG_TIME(text, true); }

// Turns a thrown internal error into its text, so a test can compare it in one expression. A call
// that throws nothing fails such a comparison, and an exception of another type passes through to
// the test framework.
std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// Copies the container into a plain vector, so that results compare directly with the expected
// lists.
INTS ints(const RBC_LEGAL_VALUES<int32_t>& v) { return INTS(v.begin(), v.end()); }

TEST(CaldrixLimits, ConstantByType) {
    // Field order: ref min/max, ppm max, output min/max, vco min/max, band 1 min/max, pfd min/max.
    const char* other[11] = {"100 MHz", "6400 MHz", "800 MHz", "2400 MHz", "16000 MHz", "8000 MHz",
                             "16000 MHz", "0 MHz", "0 MHz", "100 MHz", "350 MHz"};
    const char* atx[11] = {"100 MHz", "6400 MHz", "800 MHz", "500 MHz", "16000 MHz", "8000 MHz",
                           "10500 MHz", "10000 MHz", "16000 MHz", "100 MHz", "800 MHz"};
    // Only type 2, the ATX PLL, has limits of its own. Types 0 and 1, and even 7, share the other
    // set, so an unlisted type gets those limits and not a refusal.
    for (RBC_HSSI_PLL_TYPE type : {0, 1, 2, 7}) {
        RBC_HSSI_PLL_LIMITS l;
        ASSERT_TRUE(rbc_caldrix_get_pll_limits(&l, type));
        // These pointers must stay in the same order as the two text arrays above, since field k
        // is compared with entry k.
        const BIG_TIME* f[11] = {&l.ref_clock_min, &l.ref_clock_max, &l.ppm_clock_max, &l.output_clock_min,
                                 &l.output_clock_max, &l.vco_min, &l.vco_max, &l.vco_band1_min, &l.vco_band1_max,
                                 &l.pfd_min, &l.pfd_max};
        for (int k = 0; k < 11; ++k) {
            EXPECT_EQ(*f[k], T(type == 2 ? atx[k] : other[k])) << type << " field " << k;
            // The unit is checked apart from the value, so each limit must be held in MHz and not
            // merely be equal to the expected time.
            EXPECT_EQ(f[k]->get_time_unit(), BIG_TIME::MEGAHERTZ);
        }
    }
}

TEST(CaldrixCandidates, NCounters) {
    INTS one_to_31;
    for (int32_t n = 1; n <= 31; ++n) one_to_31.push_back(n);
    // For an ATX PLL, N comes from 1, 2, 4 and 8, and an N is dropped when reference / N exceeds
    // the PFD maximum of 800 MHz. 1600 / 2 is exactly 800 and stays; 1601 / 2 is 800.5 and goes;
    // 3300 / 4 is 825, which leaves only 8. A zero or missing reference filters nothing. Types 0
    // and 1 get 1 to 31 whatever the reference, and the fixed flag reduces the list to 1.
    const struct {
        const char* reference;  // null: no value
        RBC_HSSI_PLL_TYPE type;
        bool fixed;
        INTS expected;
    } cases[] = {{"875 MHz", 2, false, {2, 4, 8}},  {"3300 MHz", 2, false, {8}}, {"800 MHz", 2, false, {1, 2, 4, 8}},
                 {"1600 MHz", 2, false, {2, 4, 8}}, {"1601 MHz", 2, false, {4, 8}}, {"3200 MHz", 2, false, {4, 8}},
                 {"0 MHz", 2, false, {1, 2, 4, 8}}, {nullptr, 2, false, {1, 2, 4, 8}},
                 {"875 MHz", 0, false, one_to_31},  {"875 MHz", 1, false, one_to_31},
                 {"875 MHz", 2, true, {1}},         {"875 MHz", 0, true, {1}}};
    const BIG_TIME pfd_max = T("800 MHz"), zero = T("0 MHz");
    for (const auto& c : cases) {
        // The 99 is a marker: it must be gone afterwards, which shows that the function replaces
        // the list and does not add to it.
        RBC_LEGAL_VALUES<int32_t> out = {99};
        const BIG_TIME r = c.reference ? T(c.reference) : BIG_TIME();
        rbc_caldrix_get_n_counter_candidates(&r, &zero, &pfd_max, c.type, &out, c.fixed);
        EXPECT_EQ(ints(out), c.expected) << (c.reference ? c.reference : "none") << " type " << c.type;
    }
}

TEST(CaldrixCandidates, MPfdLPdLCounters) {
    // The 32 M values run from largest to smallest, and the exact order is compared, so sorting
    // the list would break this test.
    const INTS m = {200, 160, 128, 120, 100, 96, 80, 72, 64, 60, 50, 48, 40, 36, 32, 30,
                    25,  24,  20,  18,  16,  15, 12, 10, 9,  8,  6,  5,  4,  3,  2,  1};
    for (RBC_HSSI_PLL_TYPE type : {0, 1, 2}) {
        RBC_LEGAL_VALUES<int32_t> out = {99};
        rbc_caldrix_get_m_counter_candidates(type, &out);
        EXPECT_EQ(ints(out), m);
        out = {99};
        rbc_caldrix_get_pd_l_counter_candidates(type, &out, true);
        EXPECT_EQ(ints(out), (INTS{1, 2, 4, 8, 16}));
    }
    // In the ATX rows an L of 2 or more is listed while output * L stays below 16000 MHz. For 1000
    // MHz, 8 gives 8000 and stays, while 16 gives exactly 16000 and is dropped. From 8000 MHz on
    // even 2 is out, and 1 takes its place. A zero or missing output keeps 16, 8, 4 and 2. Types 0
    // and 1 get the whole list in ascending order whatever the output.
    const struct {
        const char* output;
        RBC_HSSI_PLL_TYPE type;
        INTS expected;
    } cases[] = {{"500 MHz", 2, {16, 8, 4, 2}}, {"1000 MHz", 2, {8, 4, 2}}, {"3000 MHz", 2, {4, 2}},
                 {"7999 MHz", 2, {2}},          {"8000 MHz", 2, {1}},       {"9000 MHz", 2, {1}},
                 {"0 MHz", 2, {16, 8, 4, 2}},   {nullptr, 2, {16, 8, 4, 2}}, {"500 MHz", 0, {1, 2, 4, 8, 16}},
                 {"9000 MHz", 1, {1, 2, 4, 8, 16}}};
    for (const auto& c : cases) {
        RBC_LEGAL_VALUES<int32_t> out = {99};
        const BIG_TIME f = c.output ? T(c.output) : BIG_TIME();
        rbc_caldrix_get_pfd_l_counter_candidates(&f, c.type, true, &out, true);
        EXPECT_EQ(ints(out), c.expected) << (c.output ? c.output : "none") << " type " << c.type;
    }
}

TEST(CaldrixConnectState, LastStateDecides) {
    // The last state sets the flag: 2 gives 1 and 0 gives 0, so {2, 0} ends at 0 and {0, 2} at 1.
    // When the states are not valid the flag is left alone and the answer is false. With an empty
    // list the start value stands: a flag that begins at 1 answers true, one at -1 answers false.
    const struct {
        bool valid;
        std::vector<int32_t> states;
        int32_t start;
        int32_t flag;
        bool answer;
    } cases[] = {{true, {2, 0}, -1, 0, true}, {true, {0, 2}, -1, 1, true}, {true, {2}, -1, 1, true},
                 {false, {2}, -1, -1, false}, {true, {}, -1, -1, false},   {true, {}, 1, 1, true}};
    for (const auto& c : cases) {
        RBC_LEGAL_VALUES<RBCGEN_CONNECT_STATE_ENUM> states;
        for (int32_t s : c.states) states.push_back(static_cast<RBCGEN_CONNECT_STATE_ENUM>(s));
        int32_t flag = c.start;
        EXPECT_EQ(rbc_get_connect_state_flag(c.valid, states, &flag), c.answer);
        EXPECT_EQ(flag, c.flag);
    }
}

TEST(CaldrixTiming, LookupsOverTheCurrentDevice) {
    // The 1 MHz is a marker that differs from each limit of the fixture, so an output that was
    // wrongly written would be noticed.
    BIG_TIME t = T("1 MHz");
    RBC_LEGAL_RANGES<BIG_TIME> ranges;
    // No current device: false, output unchanged.
    EXPECT_FALSE(rbc_caldrix_get_pll_pfd_min(0, BIG_TIME::MEGAHERTZ, &t));
    EXPECT_EQ(t, T("1 MHz"));
    EXPECT_FALSE(rbc_caldrix_add_pll_pfd_range(1, BIG_TIME::MEGAHERTZ, &ranges));
    EXPECT_TRUE(ranges.empty());
    {
        // The inner block limits the device's lifetime; the checks above it must run before a
        // device exists.
        rbctest::HSSI_DEVICE device;  // limits at node 219 only
        // Types 0 and 1 read the same node and so get the same three limits, while type 2 reads
        // node 220.
        for (RBC_HSSI_PLL_TYPE type : {0, 1}) {
            EXPECT_TRUE(rbc_caldrix_get_pll_pfd_min(type, BIG_TIME::MEGAHERTZ, &t));
            EXPECT_EQ(t, T("40 MHz"));
            EXPECT_TRUE(rbc_caldrix_get_pll_pfd_max(type, BIG_TIME::MEGAHERTZ, &t));
            EXPECT_EQ(t, T("400 MHz"));
            EXPECT_TRUE(rbc_caldrix_get_pll_ppm_clock_max(type, BIG_TIME::MEGAHERTZ, &t));
            EXPECT_EQ(t, T("250 MHz"));
        }
        // The range pairs the two single lookups, minimum first and maximum second.
        ASSERT_TRUE(rbc_caldrix_add_pll_pfd_range(0, BIG_TIME::MEGAHERTZ, &ranges));
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0].first, T("40 MHz"));
        EXPECT_EQ(ranges[0].second, T("400 MHz"));
        // Node 220 has no value: the sentinel answers false and appends nothing.
        t = T("1 MHz");
        EXPECT_FALSE(rbc_caldrix_get_pll_pfd_min(2, BIG_TIME::MEGAHERTZ, &t));
        EXPECT_EQ(t, T("1 MHz"));
        EXPECT_FALSE(rbc_caldrix_add_pll_pfd_range(2, BIG_TIME::MEGAHERTZ, &ranges));
        EXPECT_EQ(ranges.size(), 1u);
        // An unknown type is an internal error and not a false answer, unlike a node that has no
        // value.
        for (RBC_HSSI_PLL_TYPE type : {-1, 3})
            EXPECT_EQ(error_of([&] { rbc_caldrix_get_pll_pfd_max(type, BIG_TIME::MEGAHERTZ, &t); }),
                      "Unsupported pll type");
    }
}

TEST(CaldrixRanges, ReferenceClockAndConversions) {
    RBC_LEGAL_RANGES<BIG_TIME> ranges;
    EXPECT_TRUE(rbc_caldrix_add_pll_ref_clock_range(2, BIG_TIME::MEGABPS, &ranges));
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first, T("400 MHz"));
    EXPECT_EQ(ranges[0].second, T("875 MHz"));
    RBC_LEGAL_RANGES<BIG_TIME> rates;
    // A data rate is twice the clock, as two bits pass in each clock period: 400 MHz becomes 800
    // Mbps and 875 MHz becomes 1750 Mbps. The result goes to a second container.
    rbc_caldrix_convert_ranges_to_data_rate(&ranges, &rates);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0].first, T("800 Mbps"));
    EXPECT_EQ(rates[0].second, T("1750 Mbps"));
    BIG_TIME out;
    // Zero does not count as positive, so the call answers false even though the value was given
    // as valid.
    EXPECT_FALSE(rbc_caldrix_get_positive_value_in_mhz(true, T("0 MHz"), &out));
    // The same factor of two applies the other way: 5000 Mbps is a clock of 2500 MHz.
    EXPECT_TRUE(rbc_caldrix_get_positive_value_in_mhz(true, T("5000 Mbps"), &out));
    EXPECT_EQ(out, T("2500 MHz"));
    EXPECT_EQ(error_of([] { rbc_caldrix_convert_time_unit(nullptr, BIG_TIME::MEGAHERTZ); }), "time != NULL");
    EXPECT_EQ(error_of([] { rbc_caldrix_vector_to_int_array(nullptr); }), "vec != NULL");
    const RBC_LEGAL_VALUES<int32_t> v = {3, 1, 2};
    // The caller owns the returned array and must free it with delete[]. It holds the elements in
    // their original order, unsorted.
    int32_t* a = rbc_caldrix_vector_to_int_array(&v);
    EXPECT_EQ(a[0], 3);
    EXPECT_EQ(a[2], 2);
    delete[] a;
}

TEST(CaldrixProtocolRows, FamilyWithoutTableAnswersFalse) {
    rbctest::HSSI_DEVICE device;  // family 48: a protocol table
    // The override has to follow the fixture, which sets up a family with a table. Protocols 0, 1
    // and 5 must then all be refused.
    RBC_DEVICE_UTILITY::set_family_enum_for_test(41);
    for (int32_t protocol : {0, 1, 5}) EXPECT_FALSE(rbc_caldrix_has_protocol_based_pll_rows(protocol));
    RBC_DEVICE_UTILITY::set_family_enum_for_test(58);
    EXPECT_FALSE(rbc_caldrix_has_protocol_based_pll_rows(1));
}

// Each library call ends with the family class 3 (the check of N takes none).
TEST(CaldrixSearches, EveryCallEndsWithThree) {
    // The call log is shared between tests, so it is emptied before use; otherwise the counts
    // below would include earlier calls.
    CLOCKRULES_FAKE::reset();
    const BIG_TIME ref = T("100 MHz"), out = T("5000 MHz");
    RBC_LEGAL_VALUES<int32_t> v;
    RBC_LEGAL_RANGES<BIG_TIME> r;
    bool ok = true;
    for (RBC_HSSI_PLL_TYPE type : {0, 1, 2}) {
        // No device is set up in this test: the searches and the VCO check work from the constant
        // limits. The N check needs timing data and has its own test.
        EXPECT_TRUE(rbc_caldrix_get_supported_n_counters(&ref, &out, type, false, &v, 0, 0));
        EXPECT_TRUE(rbc_caldrix_get_supported_pfd_l_counters(&ref, &out, type, 1, false, &v));
        EXPECT_TRUE(rbc_caldrix_get_supported_m_counters(&ref, &out, type, 1, 1, false, true, &v, 0, 0));
        EXPECT_TRUE(rbc_caldrix_get_supported_pd_l_counters(&ref, &out, type, 1, 50, 1, false, false, &v));
        EXPECT_TRUE(rbc_caldrix_get_supported_reference_clock_frequencies(true, out, type, false, &r, 0, 0));
        EXPECT_TRUE(rbc_caldrix_get_supported_output_clock_frequencies(true, ref, type, false, &r, true, false));
        rbc_caldrix_check_vco_post_scale_legal(&ref, &out, type, 1, 50, 1, 1, false, true, &ok);
    }
    const auto& calls = CLOCKRULES_FAKE::calls();
    // Seven functions for three PLL types, with one library call for each: 7 * 3 = 21.
    ASSERT_EQ(calls.size(), 21u);
    for (const auto& c : calls) {
        EXPECT_EQ(c.function.compare(0, 15, "rbc_xj_hssi_pll"), 0) << c.function;
        // Each recorded argument is a list of numbers, so a single value such as the family class
        // appears as a list of one.
        EXPECT_EQ(c.args.back(), std::vector<int64_t>{3}) << c.function;
    }
    // The N search hands over the eleven limits, the four lists and the fixed-M pair.
    EXPECT_EQ(calls[0].function, "rbc_xj_hssi_pll_get_supported_n");
    // Call 0 belongs to type 0, the first in the loop, which is why its N list has 31 entries and
    // not the four of an ATX PLL.
    EXPECT_EQ(calls[0].args[3].size(), 11u);
    EXPECT_EQ(calls[0].args[4].size(), 31u);  // N of a CMU
    EXPECT_EQ(calls[0].args[7], (std::vector<int64_t>{1, 2, 4, 8, 16}));
    CLOCKRULES_FAKE::reset();
}

TEST(CaldrixSearches, EdgeCases) {
    CLOCKRULES_FAKE::reset();
    const BIG_TIME zero = T("0 MHz"), out = T("5000 MHz"), ref = T("100 MHz");
    RBC_LEGAL_VALUES<int32_t> v = {99};
    // The PFD L search without a reference clock: true, nothing asked.
    EXPECT_TRUE(rbc_caldrix_get_supported_pfd_l_counters(&zero, &out, 2, 1, false, &v));
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(CLOCKRULES_FAKE::calls().empty());
    // A CMU takes the PD L list too.
    EXPECT_TRUE(rbc_caldrix_get_supported_pd_l_counters(&ref, &out, 0, 1, 50, 1, false, false, &v));
    ASSERT_EQ(CLOCKRULES_FAKE::calls().size(), 1u);
    EXPECT_EQ(CLOCKRULES_FAKE::calls()[0].args[4], (std::vector<int64_t>{1, 2, 4, 8, 16}));
    // Equal reference clocks are kept once, in MHz.
    CLOCKRULES_FAKE::reset();
    // The library reports plain Hz. The repeated 100000000 checks that equal neighbours are
    // merged: three values in, two ranges out, with the second at 125 MHz.
    CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_get_supported_reference_clock_frequency", 1,
                                {100000000, 100000000, 125000000}, 3);
    RBC_LEGAL_RANGES<BIG_TIME> r;
    EXPECT_TRUE(rbc_caldrix_get_supported_reference_clock_frequencies(true, out, 2, false, &r, 0, 0));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].first, T("100 MHz"));
    EXPECT_EQ(r[0].first.get_time_unit(), BIG_TIME::MEGAHERTZ);
    EXPECT_EQ(r[1].second, T("125 MHz"));
    // An ATX reference-clock search asks with N {1, 2, 4, 8} and a fixed M.
    CLOCKRULES_FAKE::reset();
    EXPECT_TRUE(rbc_caldrix_get_supported_reference_clock_frequencies(true, out, 2, false, &r, 1, 40));
    ASSERT_EQ(CLOCKRULES_FAKE::calls().size(), 1u);
    EXPECT_EQ(CLOCKRULES_FAKE::calls()[0].args[3], (std::vector<int64_t>{1}));
    EXPECT_EQ(CLOCKRULES_FAKE::calls()[0].args[4], (std::vector<int64_t>{40}));
    // Without their input: the reference clock range, and the output clock range of the limits.
    CLOCKRULES_FAKE::reset();
    EXPECT_TRUE(rbc_caldrix_get_supported_reference_clock_frequencies(false, out, 0, false, &r, 0, 0));
    // With the first argument false the given output clock is ignored and the single range 400 to
    // 875 MHz is returned. The ranges left by the search before are replaced.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first, T("400 MHz"));
    EXPECT_EQ(r[0].second, T("875 MHz"));
    // The last two flags choose what is reported: the first the clock range, the second the data
    // rate range. With both set, the ATX limits of 500 to 16000 MHz are followed by the doubled
    // 1000 to 32000 Mbps.
    EXPECT_TRUE(rbc_caldrix_get_supported_output_clock_frequencies(false, ref, 2, false, &r, true, true));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].first, T("500 MHz"));
    EXPECT_EQ(r[0].second, T("16000 MHz"));
    EXPECT_EQ(r[1].first, T("1000 Mbps"));
    EXPECT_EQ(r[1].second, T("32000 Mbps"));
    // With the clock flag off only the data rate range remains, and its lower end is twice the
    // 2400 MHz output minimum of type 0.
    EXPECT_TRUE(rbc_caldrix_get_supported_output_clock_frequencies(false, ref, 0, false, &r, false, true));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first, T("4800 Mbps"));
    EXPECT_TRUE(CLOCKRULES_FAKE::calls().empty());
}

TEST(CaldrixChecks, NCounterNeedsTheTimingData) {
    CLOCKRULES_FAKE::reset();
    const BIG_TIME ref = T("500 MHz"), out = T("5000 MHz");
    // The result starts as true, so the false expected below must have been written by the check
    // and cannot be left over.
    bool ok = true;
    // No current device: no PFD range, no call, false.
    EXPECT_FALSE(rbc_caldrix_check_n_counter_legal(&ref, &out, 0, 2, &ok));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(CLOCKRULES_FAKE::calls().empty());
    rbctest::HSSI_DEVICE device;
    for (RBC_HSSI_PLL_TYPE type : {0, 1}) {
        CLOCKRULES_FAKE::reset();
        ok = true;
        // The same call that failed without a device now succeeds, because the fixture supplies
        // the PFD limits at node 219 for both types.
        EXPECT_TRUE(rbc_caldrix_check_n_counter_legal(&ref, &out, type, 2, &ok));
        EXPECT_TRUE(ok);
        ASSERT_EQ(CLOCKRULES_FAKE::calls().size(), 1u);
        const auto& a = CLOCKRULES_FAKE::calls()[0].args;
        // Clocks reach the library in Hz: the 400 MHz low end of the reference range becomes
        // 400000000. The PFD maximum from the timing data happens to be the same number, so these
        // two lines cannot reveal a swap of the two.
        EXPECT_EQ(a[2][0], 400000000);  // reference range low
        EXPECT_EQ(a[5][0], 400000000);  // PFD maximum
        EXPECT_EQ(a[6][0], type == 1 ? 250000000 : 0);  // the PPM limit only for a CDR
    }
    CLOCKRULES_FAKE::reset();
}

// Random clocks and types, and library answers that claim more values than
// their capacity: no search ends in an internal error or takes more than it asked.
TEST(CaldrixSearches, RandomClocksAndClaimedCounts) {
    // The fixed seed makes each run draw the same sequence, so a failing round number can be
    // reproduced.
    std::mt19937_64 rng(45);
    rbctest::HSSI_DEVICE device;
    const char* functions[] = {"rbc_xj_hssi_pll_get_supported_n", "rbc_xj_hssi_pll_get_supported_m",
                               "rbc_xj_hssi_pll_get_supported_pfd_vco_post_scale",
                               "rbc_xj_hssi_pll_get_supported_pd_vco_post_scale",
                               "rbc_xj_hssi_pll_get_supported_reference_clock_frequency",
                               "rbc_xj_hssi_pll_get_supported_output_clock_frequency"};
    for (int round = 0; round < 2000; ++round) {
        CLOCKRULES_FAKE::reset();
        // About half of the rounds keep the fake's default answers. The others hand over at most
        // seven values but claim a count of up to 99999, which the searches must cut down to what
        // they asked for.
        if (rng() % 2) {
            std::vector<int64_t> values(rng() % 8);
            // The random shift spreads the values over all magnitudes, from tiny numbers to full
            // 64-bit patterns, which can turn negative after the cast.
            for (int64_t& v : values) v = static_cast<int64_t>(rng() >> (rng() % 64));
            for (const char* f : functions)
                CLOCKRULES_FAKE::set_result(f, 1, values, static_cast<int32_t>(rng() % 100000));
        }
        const BIG_TIME ref(static_cast<int64_t>(rng() >> (rng() % 64)), static_cast<BIG_TIME::TIME_UNIT>(7 + rng() % 4));
        const BIG_TIME out(static_cast<int64_t>(rng() >> (rng() % 64)), static_cast<BIG_TIME::TIME_UNIT>(7 + rng() % 4));
        const RBC_HSSI_PLL_TYPE type = static_cast<RBC_HSSI_PLL_TYPE>(rng() % 3);
        // The range is -2 to 17, so zero and negative counters are tried as well. Its low bits
        // also serve as the flags below, which varies these without further draws.
        const int32_t k = static_cast<int32_t>(rng() % 20) - 2;
        RBC_LEGAL_VALUES<int32_t> v;
        RBC_LEGAL_RANGES<BIG_TIME> r;
        bool ok = true;
        try {
            rbc_caldrix_get_supported_n_counters(&ref, &out, type, false, &v, k & 1, k);
            // Each bound is the length of the longest candidate list: 31 for N, 32 for M and 5 for
            // both L counters. The same container is used throughout, so the bounds also require
            // each search to clear it first.
            EXPECT_LE(v.size(), 31u);
            rbc_caldrix_get_supported_pfd_l_counters(&ref, &out, type, k, false, &v);
            EXPECT_LE(v.size(), 5u);
            rbc_caldrix_get_supported_m_counters(&ref, &out, type, k, 2, false, k & 1, &v, k & 2, k);
            EXPECT_LE(v.size(), 32u);
            rbc_caldrix_get_supported_pd_l_counters(&ref, &out, type, 1, k, 2, false, false, &v);
            EXPECT_LE(v.size(), 5u);
            rbc_caldrix_get_supported_reference_clock_frequencies(k & 1, out, type, false, &r, k & 2, k);
            rbc_caldrix_get_supported_output_clock_frequencies(k & 1, ref, type, false, &r, k & 2, k & 4);
            rbc_caldrix_check_n_counter_legal(&ref, &out, type, k, &ok);
            rbc_caldrix_check_vco_post_scale_legal(&ref, &out, type, k, 10, 2, 1, false, true, &ok);
        } catch (const ERR_MSG_EXCEPTION& e) {
            // Any internal error ends the test at once and names the round, since one unhandled
            // clock is enough to break the rule.
            FAIL() << "round " << round << ": " << e.text();
        }
    }
    CLOCKRULES_FAKE::reset();
}

TEST(CaldrixProtocolLookups, WithoutTableAnswerTrueAndEmpty) {
    rbctest::HSSI_DEVICE device;
    RBC_DEVICE_UTILITY::set_family_enum_for_test(41);
    const BIG_TIME ref = T("100 MHz"), out = T("5000 MHz");
    // The marker is put back before each lookup, so each of the four has to clear the list itself.
    RBC_LEGAL_VALUES<int32_t> v = {99};
    // A family without a table has no rows to offer, which is a valid result: the answer is true
    // and the list empty. Asking whether there are such rows answers false for the same family.
    EXPECT_TRUE(rbc_caldrix_get_protocol_n_counters(&ref, &out, 0, 1, &v));
    EXPECT_TRUE(v.empty());
    v = {99};
    EXPECT_TRUE(rbc_caldrix_get_protocol_pfd_l_counters(&ref, &out, 2, 1, 1, &v));
    EXPECT_TRUE(v.empty());
    v = {99};
    EXPECT_TRUE(rbc_caldrix_get_protocol_m_counters(&ref, &out, 1, 1, 1, 1, true, &v));
    EXPECT_TRUE(v.empty());
    v = {99};
    EXPECT_TRUE(rbc_caldrix_get_protocol_pd_l_counters(&ref, &out, 1, 1, 1, 50, 1, true, &v));
    EXPECT_TRUE(v.empty());
}

// Over the Veltor V table: the rows of the protocol, type, clocks and given
// counters in table order, each row's answer field once both checks accept it.
TEST(CaldrixProtocolLookups, RowsOfATableFamily) {
    rbctest::HSSI_DEVICE device;
    // The family is changed after the fixture is built, so the device limits stay those of the
    // fixture while the protocol rows come from another family's table.
    RBC_DEVICE_UTILITY::set_family_enum_for_test(9);
    enum { N, PFD_L, M, PD_L };
    struct CASE {
        const char* what;
        int lookup;
        const char *ref, *out;
        RBC_HSSI_PLL_TYPE type;
        // These are the counters already chosen. The lookups build on each other: PFD L takes N, M
        // takes N and PFD L, and PD L takes all three. A 0 here marks a counter that the lookup in
        // that case is not given.
        int32_t protocol, n, m, pfd_l;
        bool vco_accepts;
        bool answer;
        INTS expected;
    };
    // A zero reference or output clock matches any row. Values are not merged, so two matching
    // rows with N 2 give {2, 2}. In the PD L case with a zero output the clock cannot rule out row
    // 45, so the given N of 1 has to. A row refused by the VCO check only shortens the list, while
    // missing device limits turn the answer false.
    const CASE cases[] = {
        {"N, any reference: rows 0 and 1", N, "0 MHz", "1250 MHz", 0, 1, 0, 0, 0, true, true, {2, 2}},
        {"N, reference 100 MHz: row 0", N, "100 MHz", "1250 MHz", 0, 1, 0, 0, 0, true, true, {2}},
        {"N of a CDR: rows 27 and 28", N, "0 MHz", "1250 MHz", 1, 1, 0, 0, 0, true, true, {1, 1}},
        {"PFD L of CDR protocol 8, N 1: rows 43, 44, 46", PFD_L, "0 MHz", "311 MHz", 1, 8, 1, 0, 0, true, true,
         {8, 8, 1}},
        {"PFD L, N 2: row 47", PFD_L, "0 MHz", "311 MHz", 1, 8, 2, 0, 0, true, true, {1}},
        {"M of CMU protocol 7: rows 12 to 14", M, "0 MHz", "1244.16 MHz", 0, 7, 1, 0, 2, true, true, {16, 8, 4}},
        {"M, reference 311.04 MHz: row 14", M, "311.04 MHz", "1244.16 MHz", 0, 7, 1, 0, 2, true, true, {4}},
        {"M, PFD L 4: no row", M, "0 MHz", "1244.16 MHz", 0, 7, 1, 0, 4, true, true, {}},
        {"PD L of CDR protocol 8, M 8, PFD L 1: row 46", PD_L, "0 MHz", "311 MHz", 1, 8, 1, 8, 1, true, true, {8}},
        {"PD L, M 4, PFD L 8: row 44 (row 45 has N 2)", PD_L, "0 MHz", "0 MHz", 1, 8, 1, 4, 8, true, true, {8}},
        {"no row of the protocol", N, "0 MHz", "1250 MHz", 0, 777, 0, 0, 0, true, true, {}},
        {"the VCO check refuses every row", N, "0 MHz", "1250 MHz", 0, 1, 0, 0, 0, false, true, {}},
        // The device has no ATX limits (node 220): the N check fails, nothing is answered.
        {"ATX protocol 5 without its limits", N, "0 MHz", "0 MHz", 2, 5, 0, 0, 0, true, false, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        CLOCKRULES_FAKE::reset();
        // The N check accepts throughout this test, so a row can be lost only to the table filter,
        // to the VCO check or to missing limits.
        CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_check_n_is_legal", 1, {}, 0);
        CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_check_vco_post_scale_is_legal", c.vco_accepts ? 1 : 0, {}, 0);
        const BIG_TIME ref = T(c.ref), out = T(c.out);
        // The marker must vanish even in the case that answers false: the list is cleared there
        // too.
        RBC_LEGAL_VALUES<int32_t> v = {-7};
        bool answer = false;
        switch (c.lookup) {
            case N: answer = rbc_caldrix_get_protocol_n_counters(&ref, &out, c.type, c.protocol, &v); break;
            case PFD_L: answer = rbc_caldrix_get_protocol_pfd_l_counters(&ref, &out, c.type, c.protocol, c.n, &v); break;
            case M:
                answer = rbc_caldrix_get_protocol_m_counters(&ref, &out, c.type, c.protocol, c.n, c.pfd_l, false, &v);
                break;
            default:
                answer = rbc_caldrix_get_protocol_pd_l_counters(&ref, &out, c.type, c.protocol, c.n, c.m, c.pfd_l,
                                                                 false, &v);
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(ints(v), c.expected);
        // Both checks of each accepted row carry the family class 3 where they take one.
        for (const auto& call : CLOCKRULES_FAKE::calls())
            if (call.function == "rbc_xj_hssi_pll_check_vco_post_scale_is_legal") {
                EXPECT_EQ(call.args.back(), std::vector<int64_t>{3});
            }
    }
    CLOCKRULES_FAKE::reset();
}

// The N lookup checks each row's own N, the other lookups the given N; a
// row the N check refuses is never asked of the VCO check.
TEST(CaldrixProtocolLookups, ChecksSeeTheRowCounters) {
    rbctest::HSSI_DEVICE device;
    RBC_DEVICE_UTILITY::set_family_enum_for_test(9);
    CLOCKRULES_FAKE::reset();
    // With both checks accepting, each matching row passes through both of them, so the log shows
    // the counters of all four rows.
    CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_check_n_is_legal", 1, {}, 0);
    CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_check_vco_post_scale_is_legal", 1, {}, 0);
    const BIG_TIME zero = T("0 MHz"), out = T("311 MHz");
    RBC_LEGAL_VALUES<int32_t> v;
    // CDR protocol 8 at 311 MHz: rows 43, 44, 46, 47 (N 1, 1, 1, 2; M 5, 4, 8, 8).
    EXPECT_TRUE(rbc_caldrix_get_protocol_n_counters(&zero, &out, 1, 8, &v));
    EXPECT_EQ(ints(v), INTS({1, 1, 1, 2}));
    std::vector<int64_t> n_checked, m_checked;
    for (const auto& call : CLOCKRULES_FAKE::calls()) {
        // The N check takes no family class, so its last argument is the N itself.
        if (call.function == "rbc_xj_hssi_pll_check_n_is_legal") n_checked.push_back(call.args.back()[0]);
        // Argument 10 of the VCO check is M. It comes from the row, as the N lookup is given no M
        // of its own.
        if (call.function == "rbc_xj_hssi_pll_check_vco_post_scale_is_legal") m_checked.push_back(call.args[10][0]);
    }
    EXPECT_EQ(n_checked, (std::vector<int64_t>{1, 1, 1, 2}));
    EXPECT_EQ(m_checked, (std::vector<int64_t>{5, 4, 8, 8}));
    CLOCKRULES_FAKE::reset();
    CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_check_n_is_legal", 0, {}, 0);
    // A refusal by the library differs from missing limits: the answer stays true and only the
    // rows are dropped.
    EXPECT_TRUE(rbc_caldrix_get_protocol_pfd_l_counters(&zero, &out, 1, 8, 1, &v));
    EXPECT_TRUE(v.empty());
    for (const auto& call : CLOCKRULES_FAKE::calls())
        EXPECT_NE(call.function, "rbc_xj_hssi_pll_check_vco_post_scale_is_legal");
    CLOCKRULES_FAKE::reset();
}

}  // namespace
