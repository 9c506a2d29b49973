// The fractional-PLL getters of the three families and the Caldrix IOPLL
// member getters (on a 256 KB thread stack), bound by name in the
// loaded library: every name of the member tables over flows, an answering or
// declining computation and an empty or filled container, with the fake
// marking the one member asked; forced cast failures; the mimic order; the
// computed range and output-clock getters.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <pthread.h>

#include <sstream>
#include <string>
#include <vector>

#include "clockcalc.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rbc_pll_fixture.h"
#include "rulecasts.h"

namespace {

// Both names key CLOCKCALC_FAKE::set_member. The three fractional families share this one, so
// members named in the tornalv and simbrav tables are marked in the veltorv record too.
const char* const k_record = "PLL_VELTORV_FRACTIONAL_PLL_SETTINGS";
const char* const k_iopll_record = "PLL_CALDRIX_IOPLL_SETTINGS";

using DEVICE = rbctest::PLL_DEVICE;
using PARAMS = rbctest::FRACTIONAL_PARAMS;
using ACF = rbctest::FRACTIONAL_ACF;
using rbctest::lines_of;



// Loaded on first use and never deleted, so getters bound from it stay callable until the process
// ends and no unloading runs at exit.
rbctest::LIBRARY& library() {
    static rbctest::LIBRARY* l = new rbctest::LIBRARY(RBC_LIBRARY);
    return *l;
}

// One name of a member table with what it answers for.
struct MEMBER_NAME {
    // `element` picks the container type in call(), `kind` picks the byte layout in marker_of(),
    // and `shape` is only ever compared with "mimic". A wrong `element` would hand the getter a
    // container of another type, which the untyped call cannot notice.
    std::string name, table, shape, element, member, kind;
    std::string record, variable;  // the fake's record name, the record in the error texts
    std::string flow_rule;         // "flow = 3", "flow in {2, 3}" or "flow is not 1"
    bool answers(int flow) const {
        if (flow_rule == "flow = 3") return flow == 3;
        if (flow_rule == "flow in {2, 3}") return flow == 2 || flow == 3;
        if (flow_rule == "flow is not 1") return flow != 1;
        // A rule text the tables gain later stops the test here instead of counting as "does not
        // answer".
        throw std::runtime_error("unknown flow rule " + flow_rule);
    }
};


// member -> kind word of the clockcalc fractional-PLL table.
std::map<std::string, std::string> member_kinds(const std::string& record_table) {
    std::map<std::string, std::string> kinds;
    const auto lines = lines_of(std::string(CLOCKCALC_TABLE_DIR) + "/" + record_table + ".tsv");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto cells = rbctest::split(lines[i], "\t");
        kinds[cells[1]] = cells[2];
    }
    return kinds;
}

// Flattens the four getter tables into one entry per exported name. Rows are matched with
// member_kinds() by member name, and all three fractional tables use the veltorv kinds. The files
// are read again on each call.
std::vector<MEMBER_NAME> member_names() {
    std::vector<MEMBER_NAME> out;
    for (const char* table : {"rbc_veltorv_fractional_pll", "rbc_tornalv_fractional_pll", "rbc_simbrav_fractional_pll",
                              "rbc_caldrix_iopll"}) {
        const bool iopll = std::string(table) == "rbc_caldrix_iopll";
        const auto kinds =
            member_kinds(iopll ? "pll_caldrix_iopll_settings" : "pll_veltorv_fractional_pll_settings");
        const auto lines = lines_of(std::string(RBC_TABLE_DIR) + "/" + table + ".tsv");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto cells = rbctest::split(lines[i], "\t");
            // Cell 4 holds the member and the flow rule, parted by the first ", ". Only
            // decision[0] is used from this split, because a rule may contain the separator
            // itself.
            const auto decision = rbctest::split(cells[4], ", ");
            MEMBER_NAME m;
            m.table = table;
            m.shape = cells[1];
            m.element = cells[2];
            m.member = decision[0];
            // at() throws for a member the kinds table does not have, so a mismatch between the
            // two tables ends the test rather than leaving an empty kind.
            m.kind = kinds.at(m.member);
            // Takes everything after the first ", ". A cell "x, flow in {2, 3}" thus gives "flow
            // in {2, 3}", where the split above would have cut it into "flow in {2" and "3}".
            m.flow_rule = cells[4].substr(cells[4].find(", ") + 2);
            m.record = iopll ? k_iopll_record : k_record;
            m.variable = iopll ? "legal_settings" : "fractional_pll_settings";
            // One row may list several getters for the same member; each becomes an entry that
            // differs in its name alone.
            for (const std::string& n : rbctest::split(cells[0], ", ")) {
                m.name = n;
                out.push_back(m);
            }
        }
    }
    return out;
}

// The marker the fake writes into the member, and the values it stands for.
struct MARKER {
    // The raw image of the whole member, zero bytes included, so its length must equal the
    // member's size in the record.
    std::string bytes;
    std::vector<std::string> values;
};
// An array argument is deduced with its length, so the whole array is copied: a pair of int32_t
// gives 8 bytes. T must be trivially copyable, as only its object bytes are taken.
template <class T>
std::string bytes_of(const T& v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof(v));
}
// Pairs a member image with the texts the getter must append for it. Images of list kinds also
// carry entries beyond the list, so a getter that copies too many entries gives a different
// result.
MARKER marker_of(const MEMBER_NAME& m) {
    if (m.kind == "bool") return {bytes_of(PLL_TRUE), {"1"}};
    if (m.kind == "boolparam") {
        // Only the first entry is expected in the container; the PLL_FALSE behind it must not
        // appear.
        const PLL_BOOL_PARAMETER_STRUCT legal = {{PLL_TRUE, PLL_FALSE}, 1};
        return {bytes_of(legal), {"1"}};
    }
    if (m.kind == "int4097") {
        // The first element is the count: 2 here, so 7 and 9 are expected and the 4094 zeros after
        // them are not. The 16,388 bytes live on the heap because the caller may be running on the
        // 256 KB stack.
        std::vector<int32_t> a(4097, 0);
        a[0] = 2, a[1] = 7, a[2] = 9;
        return {std::string(reinterpret_cast<const char*>(a.data()), a.size() * 4), {"7", "9"}};
    }
    if (m.kind == "bool2") {
        // PLL_NO_BOOLEAN fills the unused second slot and must not be appended.
        const int32_t pair[2] = {PLL_TRUE, PLL_NO_BOOLEAN};
        return {bytes_of(pair), {"1"}};
    }
    if (m.kind == "int") return {bytes_of(int32_t(1234)), {"1234"}};
    if (m.kind == "int4") {
        // Count first again: 3, followed by exactly three values, so this is the case of a
        // completely full list.
        const int32_t a[4] = {3, 11, 12, 13};
        return {bytes_of(a), {"11", "12", "13"}};
    }
    if (m.kind == "int256") {
        int32_t a[256] = {2, 7, 9};
        return {bytes_of(a), {"7", "9"}};
    }
    if (m.kind == "phase6") {
        PLL_PHASE_VALUE_TYPE a[6];
        // Every slot starts out as "no value"; only slot 0 is then given a phase, so one value is
        // expected out of six.
        for (auto& e : a) e = {0, PLL_NO_VALUE_CODE, 0};
        a[0] = {5000, 1, 0};
        // The expected text goes through BIG_TIME as well, so it does not depend on the unit in
        // which BIG_TIME stores 5000 ps.
        return {bytes_of(a), {std::to_string(BIG_TIME(5000, BIG_TIME::PICOSECOND).get_time_value())}};
    }
    // Above the largest int32_t (2147483647) but within 32 unsigned bits, so a getter that went
    // through a signed int would show a different number.
    if (m.kind == "u64") return {bytes_of(uint64_t(4000000000u)), {"4000000000"}};
    // Must come after the kind tests and before the plain enumeration. A mimic getter turns the
    // single computed 2 into six values: 2 itself, the other group 3, 4, 5, then the rest of its
    // own group 0, 1.
    if (m.shape == "mimic") return {bytes_of(int32_t(2)), {"2", "3", "4", "5", "0", "1"}};
    return {bytes_of(int32_t(2)), {"2"}};  // an enumeration appended unchanged
}

// Calls the getter with a container of its element, prefilled or empty, and
// answers the container's values as texts.
struct OUTCOME {
    bool answer;
    std::vector<std::string> values;
};
// The BIG_TIME overload below is preferred for times, being a non-template match. A bool is
// promoted to int here, so true reads "1" and false "0".
template <class T>
std::string text_of(const T& v) {
    return std::to_string(v);
}
std::string text_of(const BIG_TIME& v) { return std::to_string(v.get_time_value()); }

// T must be the element type the getter was built for, since the container is passed by plain
// address. Exceptions from the getter are let through; the cast tests catch them.
template <class T>
OUTCOME call_with(rbctest::GETTER g, int flow, const void* p, const void* a, const T* prefill) {
    RBC_LEGAL_VALUES<T> v;
    // A value already present shows whether the getter appends behind it or replaces it.
    if (prefill) v.push_back(*prefill);
    // Flags 0 and 1 are set on every member call, while the expected answers depend on the flow
    // alone: the member getters must ignore these flags.
    const rbctest::FLAGS flags({0, 1});
    OUTCOME o;
    o.answer = g(flow, p, a, nullptr, flags.bytes, nullptr, &v);
    for (const T& e : v) o.values.push_back(text_of(e));
    return o;
}
struct INPUTS {
    // Borrowed pointers. Those from inputs() point at static storage; a caller that supplies its
    // own record must keep it alive during the call.
    const void* params;
    const void* acf;
};
// Chooses the container type from the element text and runs the getter once. Each prefill differs
// from the values the markers stand for and must agree with prefill_text().
OUTCOME call(const MEMBER_NAME& m, int flow, const INPUTS& in, bool prefilled) {
    const void* p = in.params;
    const void* a = in.acf;
    rbctest::GETTER g = library().getter(m.name);
    if (!g) throw std::runtime_error("not exported: " + m.name);
    if (m.element == "bool") {
        const bool pre = false;
        return call_with<bool>(g, flow, p, a, prefilled ? &pre : nullptr);
    }
    if (m.element == "int") {
        const int pre = -7;
        return call_with<int>(g, flow, p, a, prefilled ? &pre : nullptr);
    }
    if (m.element == "unsigned int") {
        const unsigned pre = 77;
        return call_with<unsigned>(g, flow, p, a, prefilled ? &pre : nullptr);
    }
    if (m.element == "BIG_TIME") {
        const BIG_TIME pre(1, BIG_TIME::HERTZ);
        return call_with<BIG_TIME>(g, flow, p, a, prefilled ? &pre : nullptr);
    }
    // Every element not named above is an enumeration, handled as its 32-bit value.
    const int32_t pre = 99;
    return call_with<int32_t>(g, flow, p, a, prefilled ? &pre : nullptr);
}
// The texts of the prefills in call(); change the two together.
std::string prefill_text(const MEMBER_NAME& m) {
    if (m.element == "bool") return "0";
    if (m.element == "int") return "-7";
    if (m.element == "unsigned int") return "77";
    if (m.element == "BIG_TIME") return "1";
    return "99";
}

// Records with every value given and valid, as a rule engine would pass them.
PARAMS valid_params() {
    PARAMS p{BIG_TIME("100 MHz", true), BIG_TIME("250 MHz", true), 1, {true, true, true}};
    return p;
}
ACF valid_acf() {
    return ACF{true, true, 61, true, BIG_TIME("5 MHz", true), true, 70, true, 109, true};
}
PARAMS invalid_params() {
    PARAMS p = valid_params();
    // Clears the valid bytes and keeps the values, so a getter that converts a value without
    // looking at its valid byte is found out.
    std::memset(p.valid, 0, sizeof(p.valid));
    return p;
}
ACF invalid_acf() {
    ACF a = valid_acf();
    a.auto_reset_valid = a.bandwidth_preset_valid = a.channel_spacing_valid = a.compensation_mode_valid =
        a.feedback_clock_signal_valid = false;
    return a;
}

// The IOPLL records: 29 values then their valid bytes; four pairs.
std::vector<std::string> iopll_kinds() {
    std::vector<std::string> k = {"time", "time"};
    // Nine output clocks of three values each: with the two leading times that makes 2 + 9 * 3 =
    // 29. Clock k's frequency is at 2 + 3k, its phase at 3 + 3k and its duty cycle at 4 + 3k.
    for (int n = 0; n < 9; ++n) k.insert(k.end(), {"time", "time", "int"});
    return k;
}
// Read by the getter as raw memory, so order and widths matter. Each valid byte directly follows
// its value, and the int32_t members are aligned to 4: bandwidth_preset is at offset 4 and its
// valid byte at 8.
struct IOPLL_ACF {
    bool auto_reset, auto_reset_valid;
    int32_t bandwidth_preset;
    bool bandwidth_preset_valid;
    int32_t compensation_mode;
    bool compensation_mode_valid;
    int32_t feedback_clock_signal;
    bool feedback_clock_signal_valid;
};
// Builds each of the two records once and keeps it for good. The result is shared by all callers,
// so a test that wants other values must copy it first.
const rbctest::RECORD& iopll_params(bool valid) {
    static rbctest::RECORD* records[2] = {nullptr, nullptr};
    if (!records[valid]) {
        auto* r = new rbctest::RECORD(iopll_kinds());
        const auto kinds = iopll_kinds();
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            if (kinds[k] == "time") {
                // Values differ by position, so a mix-up can be seen: k = 2 gives 2 MHz, k = 3
                // gives 30 ps, k = 5 gives 5 MHz.
                const BIG_TIME t = k == 0 ? BIG_TIME("100 MHz", true) : k == 1 ? BIG_TIME("800 MHz", true)
                                   : (k - 2) % 3 == 0 ? BIG_TIME(1000000 * k, BIG_TIME::HERTZ)
                                                      : BIG_TIME(10 * k, BIG_TIME::PICOSECOND);
                std::memcpy(r->data() + r->offset(k), &t, sizeof(t));
            } else {
                r->set_int(k, 50);
            }
            r->set_valid(k, valid ? 1 : 0);
        }
        records[valid] = r;
    }
    return *records[valid];
}
INPUTS inputs(const MEMBER_NAME& m, bool valid) {
    // Index 0 is the invalid set and index 1 the valid one, so `valid` serves as the index; keep
    // that order in all three arrays.
    static const PARAMS params[2] = {invalid_params(), valid_params()};
    static const ACF acfs[2] = {invalid_acf(), valid_acf()};
    static const IOPLL_ACF iopll_acfs[2] = {{true, false, 61, false, 70, false, 108, false},
                                            {true, true, 61, true, 70, true, 108, true}};
    if (m.table == "rbc_caldrix_iopll") return {iopll_params(valid).data(), &iopll_acfs[valid]};
    return {&params[valid], &acfs[valid]};
}

// Runs `f` on a thread with a 256 KB stack, as a host thread may have.
void on_small_stack(const std::function<void()>& f) {
    // `f` is passed by address and the join below comes before the return, so it outlives the
    // thread. An exception leaving `f` would not reach gtest from here but end the process, so
    // expected ones must be caught inside `f`.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    // It captures nothing because pthread_create needs a plain function pointer; `f` arrives
    // through `arg`.
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&f)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST(FractionalPllMembers, EveryNameAnswersByTheFlowAndCopiesItsOwnMember) {
    const auto names = member_names();
    // Pins the 364 names, so a row lost from a table fails here instead of quietly shrinking the
    // loops. With four flows, two computation answers and two container states that makes 5824
    // calls.
    ASSERT_EQ(names.size(), 201u + 163u);
    on_small_stack([&] {
    for (const MEMBER_NAME& m : names)
        for (int flow : {0, 1, 2, 3})
            for (bool answering : {true, false})
                for (bool prefilled : {false, true}) {
                    SCOPED_TRACE(m.name + " flow " + std::to_string(flow) + (answering ? " answering" : " declining") +
                                 (prefilled ? " filled" : " empty"));
                    // Made anew for each combination, before the marker is set; the call count of
                    // one checked below holds only if the previous calls are no longer in the log.
                    DEVICE device;
                    const MARKER marker = marker_of(m);
                    ASSERT_TRUE(CLOCKCALC_FAKE::set_member(m.record, m.member, marker.bytes.data(), marker.bytes.size()));
                    // Both computations are made to decline, as the name may belong to either
                    // record.
                    if (!answering) {
                        CLOCKCALC_FAKE::set_answer("pll_get_veltorv_fractional_pll_settings", 0);
                        CLOCKCALC_FAKE::set_answer("pll_get_caldrix_iopll_settings", 0);
                    }
                    const OUTCOME o = call(m, flow, inputs(m, true), prefilled);
                    // The answer follows the flow even when the computation declines, and the
                    // values below are appended even for a flow that answers false. The two
                    // results are independent.
                    EXPECT_EQ(o.answer, m.answers(flow));
                    std::vector<std::string> want;
                    if (prefilled) want.push_back(prefill_text(m));
                    if (answering) want.insert(want.end(), marker.values.begin(), marker.values.end());
                    EXPECT_EQ(o.values, want);
                    // One computation per call, also for flows the getter does not answer for.
                    ASSERT_EQ(CLOCKCALC_FAKE::calls().size(), 1u);
                }
    });
}

TEST(FractionalPllMembers, WithoutADeviceNothingIsAppendedAndTheFlowStillAnswers) {
    for (const MEMBER_NAME& m : member_names()) {
        SCOPED_TRACE(m.name);
        DEVICE device(false);
        // Flow 3 satisfies all three flow rules, so every name must answer true here.
        const OUTCOME o = call(m, 3, inputs(m, true), true);
        EXPECT_TRUE(o.answer);
        EXPECT_EQ(o.values, std::vector<std::string>{prefill_text(m)});
        EXPECT_TRUE(CLOCKCALC_FAKE::calls().empty());
    }
}

TEST(FractionalPllMembers, AFailedCastIsTheInternalErrorOfTheTablesModule) {
    on_small_stack([] {
    for (const MEMBER_NAME& m : member_names()) {
        SCOPED_TRACE(m.name);
        DEVICE device;
        // Inputs not valid: the builder casts nothing, only the member's cast fails.
        RBC_CAST_UTILITY::set_fail_for_test(true);
        // Only these four element types pass through the cast utility. Enumerations are appended
        // without a cast and so must still answer while casts are forced to fail.
        const bool casts = m.element == "bool" || m.element == "int" || m.element == "unsigned int" ||
                           m.element == "BIG_TIME";
        try {
            const OUTCOME o = call(m, 3, inputs(m, false), false);
            EXPECT_FALSE(casts) << "a failed cast answered";
            // A mimic getter expands its one value to six; any other enumeration getter gives one.
            EXPECT_EQ(o.values.size(), m.shape == "mimic" ? 6u : 1u);
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_TRUE(casts) << e.text();
            // A 64-bit member is narrowed before the cast, and the error text quotes that whole
            // expression.
            const std::string member = m.kind == "u64" ? "static_cast<UINT>(" + m.variable + "." + m.member + ")"
                                                       : m.variable + "." + m.member;
            EXPECT_EQ(e.text(), "RBC_CAST_UTILITY::cast(" + member + ", legal_values)");
            EXPECT_EQ(e.file(), "db/rbc/" + m.table);
            EXPECT_EQ(e.module_tag(), "RBC");
        }
    }
    });
}

MEMBER_NAME named(const std::string& name) {
    // Returns a copy, since the vector it is found in lives only for this loop. The match is on
    // the full exported name.
    for (const MEMBER_NAME& m : member_names())
        if (m.name == name) return m;
    throw std::runtime_error("no such name " + name);
}

TEST(FractionalPllMembers, FractionalDivisionIsHeldToUintMax) {
    for (const char* family : {"veltorv", "tornalv", "simbrav"}) {
        const MEMBER_NAME m = named(std::string("rbc_get_fractional_pll_pll_fractional_division_") + family +
                                    "_pll_config_legal_values");
        SCOPED_TRACE(m.name);
        DEVICE device;
        // The largest value that fits and the first that does not. Without the check 4294967296
        // would be cut to 32 bits and appended as 0.
        const uint64_t max = 4294967295u, over = 4294967296u;
        ASSERT_TRUE(CLOCKCALC_FAKE::set_member(k_record, m.member, &max, 8));
        EXPECT_EQ(call(m, 3, inputs(m, true), false).values, std::vector<std::string>{"4294967295"});
        ASSERT_TRUE(CLOCKCALC_FAKE::set_member(k_record, m.member, &over, 8));
        try {
            call(m, 3, inputs(m, true), false);
            ADD_FAILURE() << "4294967296 was cast";
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), "fractional_pll_settings.pll_fractional_division <= UINT_MAX");
            EXPECT_EQ(e.file(), std::string("db/rbc/rbc_") + family + "_fractional_pll");
        }
    }
}

TEST(FractionalPllMembers, MimicOrderPutsTheComputedTypeFirstThenTheOtherGroup) {
    // The groups are 0, 1, 2 and 3, 4, 5. For a computed 4 the order is 4, then 0, 1, 2, then 3,
    // 5. Values outside both groups, 6 and -1, stand alone.
    const std::vector<std::pair<int32_t, std::vector<std::string>>> cases = {
        {0, {"0", "3", "4", "5", "1", "2"}}, {1, {"1", "3", "4", "5", "0", "2"}},
        {3, {"3", "0", "1", "2", "4", "5"}}, {4, {"4", "0", "1", "2", "3", "5"}},
        {5, {"5", "0", "1", "2", "3", "4"}}, {6, {"6"}},
        {-1, {"-1"}},
    };
    for (const char* family : {"veltorv", "tornalv", "simbrav"})
        for (const auto& c : cases) {
            const MEMBER_NAME m =
                named(std::string("rbc_get_fractional_pll_mimic_fbclk_type_") + family + "_pll_config_legal_values");
            SCOPED_TRACE(m.name + " computed " + std::to_string(c.first));
            DEVICE device;
            ASSERT_TRUE(CLOCKCALC_FAKE::set_member(k_record, m.member, &c.first, 4));
            const OUTCOME o = call(m, 2, inputs(m, true), false);
            EXPECT_TRUE(o.answer);
            EXPECT_EQ(o.values, c.second);
        }
}

// ---- the computed getters ---------------------------------------------------

using RANGES = RBC_LEGAL_RANGES<BIG_TIME>;
// The valid byte sits right after the 32-bit value. It serves two getters: as the divisor of the
// VCO range and as the flag of the reference clock range.
struct INT_RECORD {
    int32_t value;
    bool valid;
};
struct SPACING {
    BIG_TIME spacing;
    bool valid;
};

// Plain integer pairs can be compared and printed by gtest directly.
std::vector<std::pair<int64_t, int64_t>> pairs_of(const RANGES& r) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const auto& p : r) out.push_back({p.first.get_time_value(), p.second.get_time_value()});
    return out;
}

TEST(FractionalPllComputed, VcoRangeDividedByAValidNonZeroDivisor) {
    struct CASE {
        uint64_t lower, upper;
        int32_t divisor;
        bool valid;
        int64_t want_lower, want_upper;
    };
    // The division truncates: 1300 / 3 is 433. A divisor that is zero or not valid leaves the
    // range as it is. For -1 the result is 0 to 0, as when the divisor is taken as a huge unsigned
    // number, not -600 to -1600.
    const CASE cases[] = {
        {600, 1600, 2, true, 300, 800}, {600, 1300, 3, true, 200, 433}, {600, 1600, 2, false, 600, 1600},
        {600, 1600, 0, true, 600, 1600}, {600, 1600, -1, true, 0, 0}, {600, 1600, 1, true, 600, 1600},
    };
    for (const char* family : {"veltorv", "tornalv", "simbrav"})
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(family) + " divisor " + std::to_string(c.divisor) + (c.valid ? "" : " not valid"));
            DEVICE device;
            const PLL_FREQUENCY_RANGE_TYPE fvco = {c.lower, c.upper, 0, 0};
            ASSERT_TRUE(CLOCKCALC_FAKE::set_member("PLL_VELTORV_DEVICE_LIMITS", "fvco", &fvco, sizeof(fvco)));
            auto g = library().getter(std::string("rbc_get_fractional_pll_fvco_device_range_") + family +
                                      "_pll_config_legal_values");
            ASSERT_NE(g, nullptr);
            const INT_RECORD p{c.divisor, c.valid};
            RANGES r;
            EXPECT_TRUE(g(3, &p, nullptr, nullptr, rbctest::FLAGS({0, 1}).bytes, nullptr, &r));
            EXPECT_EQ(pairs_of(r), (std::vector<std::pair<int64_t, int64_t>>{{c.want_lower, c.want_upper}}));
            // Flow 1 answers false and must add nothing, so the single range of the call before
            // remains.
            EXPECT_FALSE(g(1, &p, nullptr, nullptr, rbctest::FLAGS().bytes, nullptr, &r));
            EXPECT_EQ(r.size(), 1u);
        }
}

TEST(FractionalPllComputed, ReferenceClockRangeByFlowDeviceAndAnswer) {
    for (const char* family : {"veltorv", "tornalv", "simbrav"}) {
        auto g = library().getter(std::string("rbc_get_fractional_pll_reference_clock_frequency_") + family +
                                  "_pll_config_legal_values");
        ASSERT_NE(g, nullptr);
        const INT_RECORD p{1, false};
        const SPACING a{BIG_TIME("5 MHz", true), true};
        const PLL_FREQUENCY_RANGE_TYPE range = {10000000, 700000000, 0, 0};
        {
            // The inner block ends this device before the one without a device is made below.
            DEVICE device;
            ASSERT_TRUE(CLOCKCALC_FAKE::set_result("pll_get_reference_clock_frequency_range", &range, sizeof(range)));
            RANGES r;
            EXPECT_TRUE(g(2, &p, &a, nullptr, rbctest::FLAGS({0}).bytes, nullptr, &r));
            EXPECT_EQ(pairs_of(r), (std::vector<std::pair<int64_t, int64_t>>{{10000000, 700000000}}));
            EXPECT_FALSE(g(0, &p, &a, nullptr, rbctest::FLAGS().bytes, nullptr, &r));
            CLOCKCALC_FAKE::set_answer("pll_get_reference_clock_frequency_range", 0);
            // A declining computation does not change the answer: flow 3 still gives true, only
            // without a new range.
            EXPECT_TRUE(g(3, &p, &a, nullptr, rbctest::FLAGS().bytes, nullptr, &r));
            EXPECT_EQ(r.size(), 1u) << "a declining computation adds nothing";
            // A channel spacing that does not convert.
            const SPACING bad{BIG_TIME("5 ns", true), true};
            try {
                g(3, &p, &bad, nullptr, rbctest::FLAGS().bytes, nullptr, &r);
                ADD_FAILURE() << "a time converted as a channel spacing";
            } catch (const ERR_MSG_EXCEPTION& e) {
                EXPECT_EQ(e.text(), "RBC_CAST_UTILITY::cast(acf_values.this_pll_channel_spacing, &channel_spacing)");
                EXPECT_EQ(e.file(), std::string("db/rbc/rbc_") + family + "_fractional_pll");
            }
        }
        DEVICE none(false);
        RANGES r;
        // Unlike the member getters, this one answers false without a device, even for flow 3.
        EXPECT_FALSE(g(3, &p, &a, nullptr, rbctest::FLAGS().bytes, nullptr, &r));
        EXPECT_TRUE(r.empty());
    }
}

struct OUTCLK {
    BIG_TIME reference;
    int32_t d1;
    BIG_TIME output, phase;
    int32_t d4;
    // One byte per value in the order above, so valid[2] belongs to `output`.
    bool valid[5];
};

TEST(FractionalPllComputed, OutputClockAlwaysAnswersFalseAndChecksItsInputs) {
    for (const char* family : {"veltorv", "tornalv", "simbrav"}) {
        SCOPED_TRACE(family);
        DEVICE device;
        auto g = library().getter(std::string("rbc_get_fractional_pll_output_clock_frequency_") + family +
                                  "_pll_config_legal_values");
        ASSERT_NE(g, nullptr);
        OUTCLK p{BIG_TIME("100 MHz", true), 0, BIG_TIME("50 MHz", true), BIG_TIME("100 ps", true), 0,
                 {true, true, true, true, true}};
        const SPACING a{BIG_TIME("5 MHz", true), true};
        RANGES untouched = {{BIG_TIME(1, BIG_TIME::HERTZ), BIG_TIME(2, BIG_TIME::HERTZ)}};
        // Neither flow nor good inputs make this getter answer true or touch the container.
        for (int flow : {0, 1, 2, 3}) EXPECT_FALSE(g(flow, &p, &a, nullptr, rbctest::FLAGS().bytes, nullptr, &untouched));
        EXPECT_EQ(untouched.size(), 1u);
        // The bad value shows that the inputs are converted even though the answer is false in any
        // case.
        p.output = BIG_TIME("3 ns", true);
        try {
            g(3, &p, &a, nullptr, rbctest::FLAGS().bytes, nullptr, &untouched);
            ADD_FAILURE() << "a time converted as a frequency";
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), "RBC_CAST_UTILITY::cast(param_values.pll_output_counter_cga_time_output_clock_frequency, "
                                "&counter_output_clock_frequency)");
        }
        p.valid[2] = false;  // the same value, not valid: not converted
        EXPECT_FALSE(g(3, &p, &a, nullptr, rbctest::FLAGS().bytes, nullptr, &untouched));
    }
}

TEST(CaldrixIopll, PortsAppendOneRecordAndReferenceClocksAnswerFalse) {
    DEVICE device;
    const rbctest::FLAGS all({0, 1, 2, 3, 4, 5, 6});
    struct PORT {
        const char* name;
        int32_t port_type;
    };
    for (const PORT& p : {PORT{"rbc_get_caldrix_iopll_iport_fbclk_in_caldrix_pll_config_legal_values", 8189},
                          PORT{"rbc_get_caldrix_iopll_oport_fbclk_out_caldrix_pll_config_legal_values", 7334}}) {
        SCOPED_TRACE(p.name);
        auto g = library().getter(p.name);
        ASSERT_NE(g, nullptr);
        const rbctest::PORT_RECORD want = {2, 644, p.port_type, -1};
        // The container already holds an equal record, so a getter that skipped duplicates would
        // leave fewer than three.
        rbctest::PORT_VECTOR v = {want};
        for (int flow : {1, 3}) {
            // Flow 1 goes with all flags set and flow 3 with none. Both calls answer false and
            // still append, and the null records show that no input is needed.
            EXPECT_FALSE(g(flow, nullptr, nullptr, nullptr, (flow == 1 ? all : rbctest::FLAGS()).bytes, nullptr, &v));
        }
        ASSERT_EQ(v.size(), 3u) << "one record per call, an equal one present or not";
        EXPECT_TRUE(v[1] == want && v[2] == want);
    }
    for (const char* name : {"rbc_get_iopll_reference_clock_frequency_caldrix_pll_config_legal_values",
                             "rbc_get_cmu_fpll_reference_clock_frequency_caldrix_pll_config_legal_values"})
        for (bool with_device : {true, false}) {
            SCOPED_TRACE(name);
            DEVICE d(with_device);
            auto g = library().getter(name);
            ASSERT_NE(g, nullptr);
            // One default range, so both an append and a clear would change the size.
            RANGES untouched(1);
            for (int flow : {0, 1, 2, 3})
                EXPECT_FALSE(g(flow, nullptr, nullptr, nullptr, all.bytes, nullptr, &untouched));
            EXPECT_EQ(untouched.size(), 1u);
            EXPECT_TRUE(CLOCKCALC_FAKE::calls().empty());
        }
}

TEST(FractionalPllComputed, TheReferenceClockFlagIsReadWithoutItsValidByte) {
    struct CASE {
        int32_t flag;
        bool valid;
        PLL_BOOLEAN seen;
    };
    for (const char* family : {"veltorv", "tornalv", "simbrav"})
        for (const CASE& c : {CASE{1, false, PLL_TRUE}, CASE{7, true, PLL_TRUE}, CASE{0, true, PLL_FALSE}}) {
            SCOPED_TRACE(std::string(family) + " flag " + std::to_string(c.flag));
            DEVICE device;
            auto g = library().getter(std::string("rbc_get_fractional_pll_reference_clock_frequency_") + family +
                                      "_pll_config_legal_values");
            const INT_RECORD p{c.flag, c.valid};
            // Not valid, so the default time is never converted and cannot raise an error of its
            // own.
            const SPACING a{BIG_TIME(), false};
            RANGES r;
            EXPECT_TRUE(g(3, &p, &a, nullptr, rbctest::FLAGS().bytes, nullptr, &r));
            EXPECT_EQ(CLOCKCALC_FAKE::last_tables().flag, c.seen);
        }
}

// The IOPLL record holds output clock k's frequency, phase and duty cycle
// apart: a value that does not convert names the member of its own kind and
// index.
TEST(CaldrixIopll, DependencyValuesReachTheBuilderGroupedByKind) {
    struct CASE {
        std::size_t value;  // position in the record: 2 + 3k frequency, 3 + 3k phase
        const char* text;
    };
    const CASE cases[] = {
        {2 + 3 * 7, "RBC_CAST_UTILITY::cast(output_clock_frequency_7, &iopll_settings->output_clock_frequency_7)"},
        {3 + 3 * 4, "RBC_CAST_UTILITY::cast(phase_shift_4, &iopll_settings->phase_shift_4)"},
        {1, "RBC_CAST_UTILITY::cast(vco_frequency, &iopll_settings->vco_frequency)"},
    };
    const MEMBER_NAME m = named("rbc_get_iopll_pll_c_counter_3_high_caldrix_pll_config_legal_values");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        DEVICE device;
        rbctest::RECORD params(iopll_kinds());
        // Works on a copy, valid bytes included, because iopll_params() hands out the shared
        // record.
        std::memcpy(params.data(), iopll_params(true).data(), params.size());
        // Gives each position the wrong kind: a time for frequencies, a frequency for phases.
        // Position 1, the VCO frequency, is tested by itself because 1 - 2 wraps around in size_t.
        const BIG_TIME wrong = (c.value - 2) % 3 == 0 || c.value == 1 ? BIG_TIME("3 ns", true) : BIG_TIME("3 MHz", true);
        std::memcpy(params.data() + params.offset(c.value), &wrong, sizeof(wrong));
        const INPUTS in = {params.data(), inputs(m, true).acf};
        try {
            call(m, 3, in, false);
            ADD_FAILURE() << "no internal error";
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), c.text);
            // The error carries the module of the shared builder, not that of the getter's table
            // as a failed member cast does.
            EXPECT_EQ(e.file(), "db/rbc/rbc_pll_util");
        }
    }
}

}  // namespace
