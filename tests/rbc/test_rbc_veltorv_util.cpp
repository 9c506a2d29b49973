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
#include "clockcalc.h"
#include "clockrules.h"
#include "rbc_catalogue_device.h"
#include "rbc_harness.h"
#include "rbc_veltorv_hssi_util.h"
#include "rulecasts.h"
#include "startupopts.h"
#include "timingdata.h"

namespace {

constexpr BIG_TIME::TIME_UNIT MHZ = BIG_TIME::MEGAHERTZ;
BIG_TIME T(const char* text) { return BIG_TIME(text, true); }

using namespace rbctest;

// ---- device gates -------------------------------------------------------------

struct GATE_CASE {
    const char* what;
    // A factory instead of a ready device, because the rules take no device argument and read the
    // current one from shared state. Built inside the test, the fixture is the current device for
    // that test and goes away at its end. A null result stands for no device at all.
    std::function<std::unique_ptr<FIXTURE>()> device;
    // 1 is a production part, 0 an engineering sample, and 2 means that neither can be told, for
    // example without a part or without part information.
    int32_t status;
    // Kept apart from the status, since the device number matters too: a sample of device 416 has
    // status 0 but is false here.
    bool es_406_415;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by its
// description when a check fails, instead of dumping the bytes of the struct.
void PrintTo(const GATE_CASE& c, std::ostream* os) { *os << c.what; }

class Gates : public ::testing::TestWithParam<GATE_CASE> {};

// The production and sample gates are both derived from the status, so for status 2 both must be
// false. A caller must not take "not production" to mean "engineering sample".
TEST_P(Gates, StatusAndTheGatesBuiltOnIt) {
    const GATE_CASE& c = GetParam();
    const std::unique_ptr<FIXTURE> f = c.device();
    EXPECT_EQ(rbc_get_engineering_sample_status(), c.status);
    EXPECT_EQ(rbc_is_production_device(), c.status == 1);
    EXPECT_EQ(rbc_is_engineering_sample_device(), c.status == 0);
    EXPECT_EQ(rbc_is_engineering_sample_of_devices_406_415(), c.es_406_415);
}

// The check is the non-fatal EXPECT because the ASSERT macros need a function that returns void. A
// part missing from the catalogue is therefore reported, and the fixture is still built and
// returned.
std::unique_ptr<FIXTURE> make(int32_t family, DEV_PART_ENUM part, bool with_part_info = true) {
    EXPECT_NE(part, DEV_PART_INVALID) << "no such part in the sample catalogue";
    return std::unique_ptr<FIXTURE>(new FIXTURE(family, part, with_part_info));
}

// The rows vary one condition at a time. The same sample part of device 415 goes from 0 to 2 when
// its part information is left out, and a sample part of family 8 gives 2 although it is a sample,
// while a production part of family 9 gives 1.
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
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "no
        // device" becomes "no_device". The names must still differ after the replacement. The cast
        // to unsigned char keeps a negative char out of isalnum, where it would be undefined
        // behaviour.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Runs in the suite Gates, while the parameterised cases above carry the prefix Devices/Gates. The
// fixtures sit in blocks of their own so that one is destroyed before the next device is made
// current.
TEST(Gates, FamilyClassGradeVariantFlowsAndPositiveValues) {
    {
        FIXTURE f(48);
        EXPECT_EQ(rbc_get_hssi_family_class(), 0);
        EXPECT_EQ(rbc_get_current_temperature_grade(), 0);
        EXPECT_EQ(rbc_get_current_family_variant(), 0);
    }
    // Families 48 and 9 share class 0, family 8 is class 1 and family 17 is class 2. Family 50 has
    // no class and ends in an internal error instead of a default.
    for (const auto& fc : {std::pair<int, int>{9, 0}, {8, 1}, {17, 2}}) {
        FIXTURE f(fc.first);
        EXPECT_EQ(rbc_get_hssi_family_class(), fc.second) << fc.first;
    }
    {
        FIXTURE f(50);
        EXPECT_EQ(error_of([] { rbc_get_hssi_family_class(); }), "Unsupported family type");
    }
    // With a part, grade and variant have to agree with the part manager's answer for that part.
    // The block at the top shows the other case: without a part both are 0.
    const DEV_PART_ENUM part = part_of_family(48, false);
    FIXTURE f(48, part);
    EXPECT_EQ(rbc_get_current_temperature_grade(), DEV_PART_MANAGER().get_temperature_grade_of(part));
    EXPECT_EQ(rbc_get_current_family_variant(), DEV_PART_MANAGER().get_family_variant_of(part));
    // Flows 0, 2 and 3 are supported. The loop also covers -1 and the gaps at 1, 4 and 5, so a
    // plain range check would fail here.
    for (int flow : {-1, 0, 1, 2, 3, 4, 5}) EXPECT_EQ(rbc_is_supported_flow_type(flow), flow == 0 || flow == 2 || flow == 3);
    // A value counts as positive when its validity flag is set and it is above zero. A cleared
    // flag, zero, a negative value and an unset time are all refused, and 1 Hz is enough.
    EXPECT_FALSE(rbc_is_positive_value(false, T("5 Gbps")));
    EXPECT_FALSE(rbc_is_positive_value(true, T("0 Mbps")));
    EXPECT_FALSE(rbc_is_positive_value(true, T("-1 MHz")));
    EXPECT_FALSE(rbc_is_positive_value(true, BIG_TIME()));
    EXPECT_TRUE(rbc_is_positive_value(true, T("1 Hz")));
    // This check accepts the address of a time that holds no value, so passing it does not mean
    // that the time is set.
    BIG_TIME unset;
    EXPECT_TRUE(rbc_check_time_value(&unset));
}

// ---- timing lookups with the node substitutions -------------------------------------

struct NODE_CASE {
    // One lookup: the node the caller names, and the node list under which the fixture holds the
    // value. The two differ where the rule substitutes nodes before it asks.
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

// The value is stored under one exact node list, and the rule is then called with the plain node.
// The lookup succeeds only if the substitution leads to that list, so a found value proves the
// nodes that were asked and a miss proves that the plain node was not used.
TEST_P(NodeLists, AskTheSubstitutedNodes) {
    const NODE_CASE& c = GetParam();
    // A part of the variant in any family: the rules see the family the test sets.
    const DEV_PART_ENUM part = c.variant == -1 ? DEV_PART_INVALID : part_of_family(-1, false, c.variant);
    if (c.variant != -1) {
        ASSERT_NE(part, DEV_PART_INVALID) << "no part of variant " << c.variant;
    }
    FIXTURE f(c.family, part);
    // The node list starts with 20 and is padded with zeros. For stored_at {383, 379, 385} it
    // becomes 20, 383, 379, 385, 0 and so on. Slot 0 is taken, which is why the copy below writes
    // to k + 1.
    int32_t n[DTM_NODE_COUNT] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t k = 0; k < c.stored_at.size(); ++k) n[k + 1] = c.stored_at[k];
    if (!c.stored_at.empty()) {
        // Index -1 selects the micro table, which has no index. The lookup below has to make the
        // same choice as this store, or the value would be in the other table.
        if (c.index == -1)
            f.timing.set_micro_node_delay(static_cast<DTM_ENUM>(494), n, 4321);
        else
            f.timing.set_integer_node_delay(static_cast<DTM_ENUM>(494), c.index, n, 4321);
    }
    // The output starts with a value that is stored nowhere, so a failed lookup can be seen to
    // leave it alone.
    BIG_TIME out = T("7 MHz");
    const bool found = c.index == -1 ? rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(494), c.node, MHZ, &out)
                                     : rbc_get_hssi_integer_node_time(static_cast<DTM_ENUM>(494), c.node, c.index,
                                                                      MHZ, &out);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(out, c.found ? T("4321 MHz") : T("7 MHz"));
}

// For family 48 the replacement of node 220 depends on the variant: 382 in general, and 383, 379,
// 385 for variant 13. Variant 13 also adds 379 to node 219, keeps 221 as it is and has no value
// for 222 even though one is stored there. Families 8 and 17 ask the node unchanged.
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
    // The last argument leaves out the timing information. The lookups then answer false, and the
    // two delay functions return RBC_NO_NODE_DELAY.
    FIXTURE f(48, DEV_PART_INVALID, true, false);
    BIG_TIME out = T("7 MHz");
    EXPECT_FALSE(rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(494), 219, MHZ, &out));
    EXPECT_FALSE(rbc_get_hssi_integer_node_time(static_cast<DTM_ENUM>(494), 219, 0, MHZ, &out));
    EXPECT_EQ(out, T("7 MHz"));
    EXPECT_EQ(rbc_get_veltorv_node_delay(static_cast<DTM_ENUM>(494), 219, 0), RBC_NO_NODE_DELAY);
    EXPECT_EQ(rbc_get_tornalv_integer_node_delay(static_cast<DTM_ENUM>(494), 219, 0), RBC_NO_NODE_DELAY);
    // An unknown PLL type is an internal error even when there is no timing information, so the
    // missing data must not turn it into a plain false.
    EXPECT_EQ(error_of([&] { rbc_get_hssi_pll_vco_max_frequency(4, 0, MHZ, &out); }), "Unsupported pll type");
    EXPECT_EQ(error_of([&] { rbc_get_hssi_pll_ppm_clock_max(-1, MHZ, &out); }), "Unsupported pll type");
}

TEST(NodeLists, NegativeValuesAreStoredAndTheBandIsTheIndex) {
    // The three stores belong to different PLL types: type 2 reads node 220, asked as 382 here,
    // type 1 reads 219 and type 3 reads 221.
    FIXTURE f(48);
    f.integer(494, 1, {382}, -5);  // node 220 of a part without variant
    f.integer(762, 0, {219}, 9000);
    f.micro(1062, {221}, 250);
    BIG_TIME out;
    // The band goes in as the index, so band 1 finds the value stored at index 1 and band 0 finds
    // nothing. The stored -5 comes back as a real value: a negative delay must not be mistaken for
    // a missing one.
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
    // 498 and 503 differ on purpose. The reference clock minimum is the smaller of the two, here
    // 50, and 503 alone is also the PFD minimum.
    f.micro(498, {node}, 60);
    f.micro(503, {node}, 50);
    f.micro(499, {node}, 700);
    f.micro(504, {node}, 400);
    f.micro(1062, {node}, 300);
    f.integer(500, 0, {node}, 600);
    // The index of 501 tells the PLL kinds apart: the type 0, 1 and 3 limits show 5000 from index
    // 0 and the type 2 limits show 5100 from index 1. For 493 and 494 the index is the VCO band.
    f.integer(501, 0, {node}, 5000);
    f.integer(501, 1, {node}, 5100);
    f.integer(493, 0, {node}, 4000);
    f.integer(494, 0, {node}, 6000);
    f.integer(493, 1, {node}, 7000);
    f.integer(494, 1, {node}, 9000);
}

std::vector<std::string> fields(const RBC_HSSI_PLL_LIMITS& l) {
    // The order of this list is the order of the expected words in LIMITS_CASE, so the two change
    // together. An unset limit becomes "-", which keeps it apart from a limit that is set to 0. No
    // entry may contain a space, because limits_in_child joins the entries with spaces and splits
    // them again.
    std::vector<std::string> out;
    for (const BIG_TIME* t : {&l.ref_clock_min, &l.ref_clock_max, &l.ppm_clock_max, &l.output_clock_min,
                              &l.output_clock_max, &l.vco_min, &l.vco_max, &l.vco_band1_min, &l.vco_band1_max,
                              &l.pfd_min, &l.pfd_max})
        out.push_back(t->is_set() ? t->to_string_without_unit(MHZ, 0, true).c_str() : "-");
    return out;
}

using FIELDS = std::vector<std::string>;

// The limits of a Veltor V device without a part (node 220 is asked as 382),
// in a child process whose ini switches are set first: they are read once per
// process, so the test process itself must not have read them (ctest runs
// every test in a process of its own).
FIELDS limits_in_child(const std::vector<const char*>& switches, int32_t type, bool without_ref_clock_max) {
    int fds[2];
    if (::pipe(fds) != 0) return {"pipe"};
    // Flushes the buffered output before the fork. Otherwise the child would inherit a copy of it,
    // and the same text could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string text;
        try {
            // The switches must be in place before the first rule runs, since their values are
            // kept for the rest of the process. Clearing first removes whatever the child
            // inherited.
            cfg_test_clear_all();
            for (const char* s : switches) cfg_test_set_value(s, "on");
            FIXTURE f(48);
            // Without a part, type 1 reads node 219, type 2 reads 382 and type 3 reads 221, so one
            // set of data serves the whole table.
            fill_limits(f, 219);
            fill_limits(f, 382);
            fill_limits(f, 221);
            RBC_HSSI_PLL_LIMITS limits;
            if (without_ref_clock_max) {
                // Overwrites timing value 499 of node 219 so that its lookup fails. The 1 MHz set
                // below is expected to survive as the field's value, which shows that a failed
                // lookup does not write.
                f.timing.set_micro_node_delay(static_cast<DTM_ENUM>(499), {20, 219, 0, 0, 0, 0, 0, 0, 0, 0},
                                              DTM_ILLEGAL_DELAY);
                limits.ref_clock_max = T("1 MHz");
            }
            text = rbc_get_hssi_pll_limits(&limits, type) ? "ok" : "failed";
            for (const std::string& s : fields(limits)) text += " " + s;
        } catch (const ERR_MSG_EXCEPTION& e) {
            text = e.text();
        }
        // The child leaves through _exit so that it does not return into GoogleTest or run the
        // exit handlers of the parent's copy. A failed write gives exit code 2.
        if (::write(fds[1], text.data(), text.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent has closed its own copy of the write end by now. Without that, read would not
    // report end of file after the child exits, and the loop below would wait forever.
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    // The child is reaped after the pipe has been read to its end. Waiting first could block both
    // processes if the child were stuck on a full pipe.
    int status = 0;
    ::waitpid(pid, &status, 0);
    FIELDS out;
    // Splits at single spaces: n spaces give n + 1 words, so the error text "Unsupported pll type"
    // comes back as three.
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
    // Makes the lookup of timing value 499 fail for node 219, so it has an effect on a type that
    // reads this node.
    bool without_ref_clock_max;
    FIELDS expected;  // the answer, then ref min, ref max, ppm, out min, out max, vco min, vco max, band1 min,
                      // band1 max, pfd min, pfd max in MHz ("-" unset)
};

void PrintTo(const LIMITS_CASE& c, std::ostream* os) { *os << c.what; }

class Limits : public ::testing::TestWithParam<LIMITS_CASE> {};

// The whole word list is compared at once, so a limit that a switch should have left alone is
// caught as well as the one it changes.
TEST_P(Limits, InFieldOrderUnderTheSwitches) {
    const LIMITS_CASE& c = GetParam();
    EXPECT_EQ(limits_in_child(c.switches, c.type, c.without_ref_clock_max), c.expected);
}

const char* k12p8 = "rbc_extend_hssi_pll_range_to_12p8g";
const char* k14p1 = "rbc_extend_hssi_range_to_14p1g_to_support_specially_screened_parts";
const char* kdash = "hssi_enable_14p1g_for_all_dash_one_atx_plls";
const char* kext = "hssi_enable_extended_atx_pll_range";

// The fill_limits values as types 0, 1 and 3 see them. The reference minimum 50 is the smaller of
// 60 and 50, the output maximum is 5000, and the second VCO band is set to 0 instead of being left
// unset.
const FIELDS k_cdr = {"ok", "50", "700", "300", "600", "5000", "4000", "6000", "0", "0", "50", "400"};
// Type 2 differs in three places: its PPM limit stays unset, its output maximum is 5100, and the
// second VCO band has real limits, 7000 to 9000.
const FIELDS k_atx = {"ok", "50", "700", "-", "600", "5100", "4000", "6000", "7000", "9000", "50", "400"};

// Returns a copy of the base list with single words replaced. Word 0 is the answer, so a limit
// sits one place after its position among the fields: 5 is the output maximum, 7 the VCO maximum
// and 9 the maximum of VCO band 1.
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

// Node 221 has no data in this fixture, so the 400 to 875 MHz range of type 3 does not come from a
// timing lookup.
TEST(Limits, ReferenceClockAndPfdRanges) {
    FIXTURE f(48);
    fill_limits(f, 219);
    f.timing.set_micro_node_delay(static_cast<DTM_ENUM>(499), {20, 219, 0, 0, 0, 0, 0, 0, 0, 0}, DTM_ILLEGAL_DELAY);
    // The smaller of 498 and 503 is the reference clock minimum.
    f.micro(503, {219}, 70);
    // 503 is now 70, so the minimum moves to 498's 60. This lookup still succeeds although 499 is
    // illegal.
    BIG_TIME low;
    EXPECT_TRUE(rbc_get_hssi_pll_ref_clock_min(1, MHZ, &low));
    EXPECT_EQ(low, T("60 MHz"));
    RBC_LEGAL_RANGES<BIG_TIME> ranges;
    // A range needs both ends. With the maximum missing the call answers false and appends
    // nothing, so a caller does not see a half-built range.
    EXPECT_FALSE(rbc_add_hssi_pll_ref_clock_range(1, MHZ, &ranges));
    EXPECT_TRUE(ranges.empty());
    EXPECT_TRUE(rbc_add_hssi_pll_ref_clock_range(3, MHZ, &ranges));
    // The PFD range runs from 503, now 70, to 504, which is 400. It goes after the reference clock
    // range that is already in the list.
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
    // A data rate is twice the frequency: 3125 MHz gives 6250 Mbps and 10312.5 Mbps gives 5156.25
    // MHz. A change from frequency to rate ends in Mbps even if Gbps was asked. If the target is
    // of the same kind, or is a time such as nanoseconds, the value and its unit stay as they
    // were. Half of 1 bps comes out as 0 MHz.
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
        // Value and unit are checked separately, because the unit a result carries is part of what
        // the conversion promises.
        EXPECT_EQ(out, T(c.out)) << c.in;
        EXPECT_EQ(out.get_time_unit(), c.out_unit) << c.in;
    }
    // A period and a number without a unit are neither frequency nor data rate, so they end in an
    // internal error.
    for (const char* bad : {"3 ns", "0"}) {
        const BIG_TIME in = T(bad);
        BIG_TIME out;
        EXPECT_EQ(error_of([&] { rbc_convert_frequency_data_rate(&in, MHZ, &out); }), "Invalid frequency time unit");
    }
    // The output list already holds a range, which has to stay in front: the converted ranges are
    // appended. Both ends are doubled, 100 to 200 and 3125 to 6250.
    RBC_LEGAL_RANGES<BIG_TIME> in{{T("100 MHz"), T("3125 MHz")}}, out{{T("1 Mbps"), T("2 Mbps")}};
    rbc_convert_ranges_to_data_rate(&in, &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], std::make_pair(T("200 Mbps"), T("6250 Mbps")));
    // With the flag cleared the output keeps its old 1 MHz. With it set, the data rate of 10 Gbps
    // is first turned into a frequency and written as 5000 MHz.
    BIG_TIME mhz = T("1 MHz");
    EXPECT_FALSE(rbc_get_positive_value_in_mhz(false, T("10 Gbps"), &mhz));
    EXPECT_EQ(mhz, T("1 MHz"));
    EXPECT_TRUE(rbc_get_positive_value_in_mhz(true, T("10 Gbps"), &mhz));
    EXPECT_EQ(mhz, T("5000 MHz"));
    // The conversion works in place and changes the unit, not the amount. A null pointer ends in
    // an internal error whose text is the asserted condition.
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
    // Types 0 and 3 get fixed pairs without a look at the limit. Type 1 compares with the 100 MHz
    // limit: below 200 MHz the candidate is 1, from 200 up to and including 400 it is 2, and just
    // above 400 there is none, although the answer is still true. A divisor of 0 and type 2 answer
    // false.
    const CASE cases[] = {
        {0, "1 MHz", 1, true, {1, 2}},      {3, "1 MHz", 1, true, {2, 4}},
        {1, "1 MHz", 0, false, {}},         {1, "199 MHz", 2, true, {1}},
        {1, "200 MHz", 2, true, {2}},       {1, "400 MHz", 2, true, {2}},
        {1, "400.000002 MHz", 2, true, {}}, {2, "400 MHz", 2, false, {}},
    };
    for (const CASE& c : cases) {
        // The list starts with -7 so that the test can tell appending from replacing. Here the old
        // entry has to stay, in front of the new ones.
        RBC_LEGAL_VALUES<int32_t> out{-7};
        const BIG_TIME clock = T(c.clock);
        EXPECT_EQ(rbc_get_ppm_divider_candidates(c.type, &clock, c.divisor, &out), c.answer) << c.type << c.clock;
        std::vector<int32_t> want{-7};
        want.insert(want.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(std::vector<int32_t>(out.begin(), out.end()), want) << c.type << " " << c.clock;
    }
}

// ---- candidate lists -----------------------------------------------------------------

using INTS = std::vector<int32_t>;
INTS ints(const RBC_LEGAL_VALUES<int32_t>& v) { return INTS(v.begin(), v.end()); }
// The larger M values, which follow the four small ones in a candidate list where the type and
// clock allow them.
const INTS k_more_m = {12, 16, 20, 25, 32, 40, 50};
// Joins two lists and keeps the order, which is compared as well: the candidate functions put the
// values in a deliberate sequence.
INTS plus(INTS a, const INTS& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CandidateLists, ByTypeFamilyClockAndFlags) {
    struct CASE {
        const char* what;
        int32_t family;
        std::function<void(RBC_LEGAL_VALUES<int32_t>*)> list;
        INTS expected;
    };
    const BIG_TIME zero = T("0 MHz");
    // The order of a list depends on the clock. For N, 2 moves to the front above a 400 MHz
    // reference with type 1, but not at 400 itself. For PFD L of type 1 on family 48, 3250 MHz
    // starts with 1, 2000 with 2, 1000 with 4 and 700 with 8. Family 8 leaves out 1 for type 1.
    // The M list of family 17 gains its larger values at 2500 MHz but not at 3125.
    const CASE cases[] = {
        {"cdr reference above 400 Mbps", 48,
         [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME r = T("401 MHz"); rbc_get_n_counter_candidates(&r, &zero, 1, o, false); },
         {2, 1, 4, 8}},
        {"cdr reference at 400 Mbps", 48,
         [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME r = T("400 MHz"); rbc_get_n_counter_candidates(&r, &zero, 1, o, false); },
         {1, 2, 4, 8}},
        {"att upper at 5000 Mbps", 48,
         [&](RBC_LEGAL_VALUES<int32_t>* o) {
             const BIG_TIME r = T("500 MHz"), u = T("5000 Mbps");
             rbc_get_n_counter_candidates(&r, &u, 3, o, false);
         },
         {1, 2, 4, 8}},
        {"atx", 48,
         [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME r = T("500 MHz"); rbc_get_n_counter_candidates(&r, &zero, 2, o, false); },
         {1, 2, 4, 8}},
        {"fixed", 48,
         [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME r = T("500 MHz"); rbc_get_n_counter_candidates(&r, &zero, 1, o, true); },
         {1}},
        {"tornal v cmu at 3125 MHz", 17,
         [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("3125 MHz"); rbc_get_m_counter_candidates(0, o, &f); },
         {10, 8, 4, 5}},
        {"tornal v cmu at 2500 MHz", 17,
         [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("2500 MHz"); rbc_get_m_counter_candidates(0, o, &f); },
         plus({10, 8, 4, 5}, k_more_m)},
        {"simbra v att", 8,
         [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("9000 MHz"); rbc_get_m_counter_candidates(3, o, &f); },
         plus({4, 5, 8, 10}, k_more_m)},
        {"veltor v cdr at 2000 MHz", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("2000 MHz"); rbc_get_pfd_l_counter_candidates(&f, 1, true, o, true); }, {2, 4, 8, 1}},
        {"simbra v cdr at 3000 MHz", 8, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("3000 MHz"); rbc_get_pfd_l_counter_candidates(&f, 1, true, o, true); }, {2, 4, 8}},
        {"simbra v cdr at 5156.25 MHz", 8, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("5156.25 MHz"); rbc_get_pfd_l_counter_candidates(&f, 1, true, o, true); }, {2, 4, 8}},
        {"simbra v cmu at 3000 MHz", 8, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("3000 MHz"); rbc_get_pfd_l_counter_candidates(&f, 0, true, o, true); }, {1, 2, 4, 8}},
        {"veltor v cdr at 700 MHz", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("700 MHz"); rbc_get_pfd_l_counter_candidates(&f, 1, true, o, true); }, {8, 4, 2, 1}},
        {"veltor v cdr at 1000 MHz", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("1000 MHz"); rbc_get_pfd_l_counter_candidates(&f, 1, true, o, true); }, {4, 2, 1, 8}},
        {"veltor v cdr at 3250 MHz", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("3250 MHz"); rbc_get_pfd_l_counter_candidates(&f, 1, true, o, true); }, {1, 2, 4, 8}},
        {"any att", 9, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("700 MHz"); rbc_get_pfd_l_counter_candidates(&f, 3, true, o, true); }, {2}},
        {"narrow cmu", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("700 MHz"); rbc_get_pfd_l_counter_candidates(&f, 0, false, o, true); }, {1}},
        {"narrow atx", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("700 MHz"); rbc_get_pfd_l_counter_candidates(&f, 2, false, o, true); }, {2}},
        {"unordered cdr", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("3000 MHz"); rbc_get_pfd_l_counter_candidates(&f, 1, true, o, false); }, {8, 4, 2, 1}},
        {"unordered atx", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("3000 MHz"); rbc_get_pfd_l_counter_candidates(&f, 2, true, o, false); }, {8, 4, 2}},
        {"ordered atx", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { const BIG_TIME f = T("300 MHz"); rbc_get_pfd_l_counter_candidates(&f, 2, true, o, true); }, {2, 4, 8}},
        {"pd l cdr ascending", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { rbc_get_pd_l_counter_candidates(1, o, true); }, {1, 2, 4, 8}},
        {"pd l cdr descending", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { rbc_get_pd_l_counter_candidates(1, o, false); }, {8, 4, 2, 1}},
        {"pd l att", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { rbc_get_pd_l_counter_candidates(3, o, true); }, {1}},
        {"pd l atx", 48, [&](RBC_LEGAL_VALUES<int32_t>* o) { rbc_get_pd_l_counter_candidates(2, o, true); }, {}},
    };
    for (const CASE& c : cases) {
        FIXTURE f(c.family);
        // The -7 must be gone afterwards. These functions replace the contents of the list, unlike
        // the PPM divider candidates, which append.
        RBC_LEGAL_VALUES<int32_t> out{-7};
        c.list(&out);
        EXPECT_EQ(ints(out), c.expected) << c.what;
    }
    // Family 50 is not supported: the M and PFD L functions have to raise an internal error and
    // not return an empty list.
    FIXTURE f(50);
    RBC_LEGAL_VALUES<int32_t> out;
    const BIG_TIME clock = T("700 MHz");
    EXPECT_EQ(error_of([&] { rbc_get_m_counter_candidates(1, &out, &clock); }), "Unsupported family type");
    EXPECT_EQ(error_of([&] { rbc_get_pfd_l_counter_candidates(&clock, 1, true, &out, true); }), "Unsupported family type");
    EXPECT_EQ(error_of([] { rbc_excludes_pfd_l_counter_one(1); }), "Unsupported family type");
    // A null vector is an internal error, while an empty one gives a null pointer and not an array
    // of length zero.
    EXPECT_EQ(error_of([] { rbc_vector_to_int_array(nullptr); }), "vec != NULL");
    const RBC_LEGAL_VALUES<int32_t> empty;
    EXPECT_EQ(rbc_vector_to_int_array(&empty), nullptr);
}

// ---- searches through the PLL-rule library ----------------------------------------------

std::vector<int64_t> mhz_counts(std::initializer_list<int64_t> mhz) {
    // The PLL library takes frequencies as whole counts of hertz, so 50 MHz is expected as
    // 50000000. The 64-bit type is needed: 5000 MHz does not fit into 32 bits.
    std::vector<int64_t> v;
    for (int64_t x : mhz) v.push_back(x * 1000000);
    return v;
}

// A Veltor V device without a part (node 220 asked as 382) with all limits.
struct SEARCH_FIXTURE : FIXTURE {
    // The fake library keeps its canned results and recorded calls in shared state, so it is reset
    // before the test starts. The limits are filled in even without timing information, and the
    // lookups then fail all the same.
    SEARCH_FIXTURE(int32_t family = 48, bool with_timing = true) : FIXTURE(family, DEV_PART_INVALID, true, with_timing) {
        CLOCKRULES_FAKE::reset();
        fill_limits(*this, 219);
        fill_limits(*this, 382);
        fill_limits(*this, 221);
    }
    // Resets the fake again, so that canned results set here do not answer a later test's
    // searches.
    ~SEARCH_FIXTURE() { CLOCKRULES_FAKE::reset(); }
};

// The same eleven limits as k_cdr, in the same order but without the leading answer word, and in
// hertz.
const std::vector<int64_t> k_cdr_limits = mhz_counts({50, 700, 300, 600, 5000, 4000, 6000, 0, 0, 50, 400});

TEST(Searches, TheNSearchHandsOverEveryArgumentAndAppendsAtMostTheCapacity) {
    SEARCH_FIXTURE f;
    // The fake claims nine results and offers five. The caller made room for four, one for each N
    // candidate, so 99 must be dropped and the claimed count must not be used as the length.
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_n", 1, {4, 2, 1, 8, 99}, 9);
    const BIG_TIME ref = T("100 MHz"), out = T("2500 MHz");
    RBC_LEGAL_VALUES<int32_t> v{-7};
    EXPECT_TRUE(rbc_get_supported_n_counters(&ref, &out, 1, false, &v, false, 0));
    EXPECT_EQ(ints(v), INTS({4, 2, 1, 8}));
    ASSERT_EQ(CLOCKRULES_FAKE::calls().size(), 1u);
    const auto& a = CLOCKRULES_FAKE::calls()[0].args;
    // In order: reference and output clock, PLL type, the eleven limits, then the candidates for
    // N, M, PFD L and PD L, and the capacity of 4. The order within a candidate list counts too:
    // PFD L starts with 2 for an output clock of 2500 MHz.
    const std::vector<std::vector<int64_t>> want = {
        {100000000}, {2500000000}, {1}, k_cdr_limits, {1, 2, 4, 8}, {10, 8, 4, 5, 12, 16, 20, 25, 32, 40, 50},
        {2, 4, 8, 1}, {1, 2, 4, 8}, {4}, {0}, {0}, {0}, {0}};
    EXPECT_EQ(a, want);
}

TEST(Searches, TheArithmeticFindsTheCountersThatFit) {
    // No canned result is set, so the fake works the counters out from the limits it is given. N =
    // 4 is missing from the first answer because 100 / 4 = 25 MHz lies below the PFD minimum of
    // 50.
    SEARCH_FIXTURE f;
    const BIG_TIME ref = T("100 MHz"), out = T("2500 MHz");
    RBC_LEGAL_VALUES<int32_t> v;
    EXPECT_TRUE(rbc_get_supported_n_counters(&ref, &out, 1, false, &v, false, 0));
    EXPECT_EQ(ints(v), INTS({1, 2}));  // PFD 100 or 50 MHz, M 25 or 50, VCO 5000 MHz with PFD L 2
    // With N = 2 the PFD runs at 50 MHz, so M has to be 50 to reach 2500 MHz.
    EXPECT_TRUE(rbc_get_supported_m_counters(&ref, &out, 1, 2, 2, true, 0, &v, false, 0));
    EXPECT_EQ(ints(v), INTS({50}));
    EXPECT_TRUE(rbc_get_supported_pfd_l_counters(&ref, &out, 1, 1, false, &v));
    EXPECT_EQ(ints(v), INTS({2}));
    // A PD L of 8 would give 312.5 MHz, below the output minimum of 600, so it is left out.
    EXPECT_TRUE(rbc_get_supported_pd_l_counters(&ref, &out, 1, 1, 25, 2, false, 0, &v));
    EXPECT_EQ(ints(v), INTS({1, 2, 4}));  // 2500, 1250, 625 MHz within 600 to 5000
    // Call 1 is the M search, since the N search above was call 0. Inserting another search before
    // it would shift this index.
    const auto& m_args = CLOCKRULES_FAKE::calls()[1].args;
    EXPECT_EQ(m_args[3], mhz_counts({600, 5000, 4000, 6000, 0, 0}));  // the six limits
    EXPECT_EQ(m_args.size(), 14u);
    EXPECT_EQ(m_args[6], std::vector<int64_t>({2}));   // N
    EXPECT_EQ(m_args[7], std::vector<int64_t>({2}));   // PFD L
    EXPECT_EQ(m_args[13], std::vector<int64_t>({1}));  // restrict flag
}

TEST(Searches, FailuresAndEmptyLists) {
    const BIG_TIME ref = T("100 MHz"), out = T("2500 MHz");
    RBC_LEGAL_VALUES<int32_t> v{-7};
    {
        // The limits cannot be looked up, so the search answers false before it reaches the
        // library. The list is cleared even so.
        SEARCH_FIXTURE f(48, false);  // no timing information
        EXPECT_FALSE(rbc_get_supported_n_counters(&ref, &out, 1, false, &v, false, 0));
        EXPECT_TRUE(v.empty());
        EXPECT_TRUE(CLOCKRULES_FAKE::calls().empty());
    }
    {
        SEARCH_FIXTURE f;
        // The list is refilled, so that the empty result below shows clearing and not a leftover
        // of the block above.
        v.assign(1, -7);
        // Types 0 and 2 have nothing to search for PD L. That is a success with an empty list, and
        // the library is not asked.
        EXPECT_TRUE(rbc_get_supported_pd_l_counters(&ref, &out, 0, 1, 25, 2, false, 0, &v));
        EXPECT_TRUE(v.empty());
        EXPECT_TRUE(rbc_get_supported_pd_l_counters(&ref, &out, 2, 1, 25, 2, false, 0, &v));
        EXPECT_TRUE(CLOCKRULES_FAKE::calls().empty());
        // A count of 0 and a negative count both mean no results. The 5 offered with a count of -3
        // must not be copied.
        CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_m", 1, {}, 0);
        EXPECT_TRUE(rbc_get_supported_m_counters(&ref, &out, 1, 2, 2, false, 0, &v, false, 0));
        EXPECT_TRUE(v.empty());
        CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_m", 1, {5}, -3);
        EXPECT_TRUE(rbc_get_supported_m_counters(&ref, &out, 1, 2, 2, false, 0, &v, false, 0));
        EXPECT_TRUE(v.empty());
    }
    // Forces a supported family with no current device behind it, so the false comes from the
    // missing device and not from the family check. The last line takes the forced family back, so
    // that 48 does not stay set for whatever runs next.
    DMGR_UTILITY::set_current_device(nullptr);
    RBC_DEVICE_UTILITY::set_family_enum_for_test(48);
    EXPECT_FALSE(rbc_get_supported_n_counters(&ref, &out, 1, false, &v, false, 0));
    RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
}

TEST(Searches, ReferenceClocksAreDistinctPointRangesInMhz) {
    SEARCH_FIXTURE f;
    // Results that are too close to one already kept are dropped. 50000010 stays next to 50000000,
    // but 50000019 does not stay next to 50000010. At 200 MHz a step of 99 Hz is dropped and one
    // of 300 Hz is kept. The last entry repeats an earlier one that is not its neighbour, so the
    // comparison has to cover all kept values.
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_reference_clock_frequency", 1,
                                {50000000, 50000010, 50000019, 200000000, 200000099, 200000300, 50000010}, 7);
    RBC_LEGAL_RANGES<BIG_TIME> v{{T("1 MHz"), T("2 MHz")}};
    EXPECT_TRUE(rbc_get_supported_reference_clock_frequencies(true, T("2500 MHz"), 1, false, &v, true, 25));
    std::vector<std::string> got;
    // A single frequency is stored as a range whose two ends are equal, so callers can handle
    // points and true ranges alike.
    for (const auto& r : v) {
        EXPECT_EQ(r.first, r.second);
        EXPECT_EQ(r.first.get_time_unit(), MHZ);
        got.push_back(r.first.to_string(MHZ, 6, true).c_str());
    }
    EXPECT_EQ(got, std::vector<std::string>({"50.0 MHz", "50.00001 MHz", "200.0 MHz", "200.0003 MHz"}));
    const auto& a = CLOCKRULES_FAKE::calls().at(0).args;
    EXPECT_EQ(a[0], std::vector<int64_t>({2500000000}));
    EXPECT_EQ(a[3], std::vector<int64_t>({1}));   // fixed M 25: N narrowed to 1
    EXPECT_EQ(a[4], std::vector<int64_t>({25}));  // and M the fixed value
    EXPECT_EQ(a[7], std::vector<int64_t>({16}));  // 1 x 1 x 4 x 4 results
    // Without a usable output clock: the type's reference clock range.
    v.clear();
    EXPECT_TRUE(rbc_get_supported_reference_clock_frequencies(false, BIG_TIME(), 3, false, &v, false, 0));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], std::make_pair(T("400 MHz"), T("875 MHz")));
    // With no earlier values any frequency is distinct, and the array pointer may then be null.
    EXPECT_TRUE(rbc_is_distinct_frequency_value(100, nullptr, 0));
}

TEST(Searches, OutputClocksAsFrequenciesDataRatesOrBoth) {
    SEARCH_FIXTURE f;
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_output_clock_frequency", 1,
                                {2500000000, 2500000000, 1250000000}, 3);
    struct CASE {
        bool frequency, data_rate;
        std::vector<std::string> expected;
    };
    // The library's repeated 2500 MHz shows up once. Data rates are twice the frequencies and come
    // after all of them. With neither form asked for, the result is the same as with both.
    const CASE cases[] = {{true, false, {"2500 MHz", "1250 MHz"}},
                          {false, true, {"5000 Mbps", "2500 Mbps"}},
                          {true, true, {"2500 MHz", "1250 MHz", "5000 Mbps", "2500 Mbps"}},
                          {false, false, {"2500 MHz", "1250 MHz", "5000 Mbps", "2500 Mbps"}}};
    for (const CASE& c : cases) {
        RBC_LEGAL_RANGES<BIG_TIME> v;
        EXPECT_TRUE(rbc_get_supported_output_clock_frequencies(true, T("100 MHz"), 1, false, &v, c.frequency, c.data_rate));
        std::vector<std::string> got;
        for (const auto& r : v) {
            EXPECT_EQ(r.first, r.second);
            const BIG_TIME::TIME_UNIT unit = r.first.get_time_unit();
            got.push_back(std::string(r.first.to_string_without_unit(unit, 0, true).c_str()) + " " +
                          BIG_TIME::get_time_unit_string(unit));
        }
        EXPECT_EQ(got, c.expected) << c.frequency << c.data_rate;
    }
    // A library answer whose data rate would not count is left out.
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_output_clock_frequency", 1,
                                {INT64_MAX / 2 + 1, 1250000000}, 2);
    // The first canned value is just over half of the 64-bit maximum, so doubling it would
    // overflow. It is left out of both forms, and the two entries that remain are 1250 MHz and its
    // data rate.
    RBC_LEGAL_RANGES<BIG_TIME> huge;
    EXPECT_TRUE(rbc_get_supported_output_clock_frequencies(true, T("100 MHz"), 1, false, &huge, false, false));
    ASSERT_EQ(huge.size(), 2u);
    EXPECT_EQ(huge[0].first, T("1250 MHz"));
    // Without a reference clock: one range without values, in both forms.
    RBC_LEGAL_RANGES<BIG_TIME> v;
    EXPECT_TRUE(rbc_get_supported_output_clock_frequencies(false, BIG_TIME(), 3, false, &v, true, true));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FALSE(v[0].first.is_set());
    EXPECT_FALSE(v[1].second.is_set());
}

TEST(Checks, VcoPostScaleAndN) {
    SEARCH_FIXTURE f;
    const BIG_TIME ref = T("100 MHz"), out = T("2500 MHz");
    // Two results have to be kept apart: the return value says whether the counters are legal, and
    // ok says whether the limits could be looked up at all.
    bool ok = true;
    EXPECT_TRUE(rbc_check_vco_post_scale_legal(&ref, &out, 1, 1, 25, 2, 1, true, true, &ok));
    EXPECT_TRUE(ok);
    // 100 MHz x 25 is the wanted 2500 MHz, and PFD L 2 puts the VCO at 5000, inside 4000 to 6000.
    // The arguments are both clocks, the VCO limits, the output limits, the type and the four
    // counters, followed by the flags.
    EXPECT_EQ(CLOCKRULES_FAKE::calls().at(0).args,
              (std::vector<std::vector<int64_t>>{{100000000}, {2500000000}, {4000000000}, {6000000000}, {0}, {0},
                                                 {600000000}, {5000000000}, {1}, {1}, {25}, {2}, {1}, {1}, {0}, {1}}));
    // M = 10 gives 1000 MHz instead of 2500. The counters are refused, but ok stays true because
    // no lookup failed.
    EXPECT_FALSE(rbc_check_vco_post_scale_legal(&ref, &out, 1, 1, 10, 2, 1, false, false, &ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(rbc_check_n_counter_legal(&ref, &out, 1, 1, &ok));
    // This check gets other limits than the one before: the reference clock range, the PFD range
    // and the PPM maximum, followed by the type and N.
    EXPECT_EQ(CLOCKRULES_FAKE::calls().back().args,
              (std::vector<std::vector<int64_t>>{{100000000}, {2500000000}, {50000000}, {700000000}, {50000000},
                                                 {400000000}, {300000000}, {1}, {1}}));
    EXPECT_FALSE(rbc_check_n_counter_legal(&ref, &out, 1, 4, &ok));  // PFD 25 MHz
    EXPECT_TRUE(ok);
    // A VCO limit of zero answers false without asking.
    f.integer(493, 0, {219}, 0);
    // Remembers the number of calls so far, so that the next check can show that the library was
    // not asked again.
    const std::size_t asked = CLOCKRULES_FAKE::calls().size();
    EXPECT_FALSE(rbc_check_vco_post_scale_legal(&ref, &out, 1, 1, 25, 2, 1, false, false, &ok));
    EXPECT_EQ(CLOCKRULES_FAKE::calls().size(), asked);
    // A failed limits lookup clears ok.
    f.timing.set_integer_node_delay(static_cast<DTM_ENUM>(494), 0, {20, 219, 0, 0, 0, 0, 0, 0, 0, 0}, DTM_ILLEGAL_DELAY);
    EXPECT_FALSE(rbc_check_vco_post_scale_legal(&ref, &out, 1, 1, 25, 2, 1, false, false, &ok));
    EXPECT_FALSE(ok);
}

// ---- protocol lookups ----------------------------------------------------------------------

TEST(ProtocolLookups, RowsInTableOrderThatTheChecksAccept) {
    SEARCH_FIXTURE f;
    // Both checks are made to accept everything, so what the lookups return below depends on the
    // protocol table alone.
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_check_n_is_legal", 1, {}, 0);
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_check_vco_post_scale_is_legal", 1, {}, 0);
    const BIG_TIME zero = T("0 MHz"), ref100 = T("100 MHz"), out = T("1250 MHz");
    RBC_LEGAL_VALUES<int32_t> v{-7};
    // Protocol 1, CMU: two rows (reference 100 and 125 MHz) with N 2 and M 25 and 20.
    EXPECT_TRUE(rbc_get_protocol_n_counters(&zero, &out, 0, 1, &v));
    // One entry per matching row, repeats included: both rows have N = 2, so 2 appears twice. The
    // reference clock search, in contrast, removes duplicates.
    EXPECT_EQ(ints(v), INTS({2, 2}));
    EXPECT_TRUE(rbc_get_protocol_m_counters(&zero, &out, 0, 1, 2, 2, false, &v));
    // A reference clock of 0 matches any row. Both rows reach 1250 MHz: 100 / 2 x 25 and 125 / 2 x
    // 20. Naming 100 MHz below leaves the first row, and asking for a counter of 4 instead of 2
    // leaves none, which is still a success.
    EXPECT_EQ(ints(v), INTS({25, 20}));
    EXPECT_TRUE(rbc_get_protocol_m_counters(&ref100, &out, 0, 1, 2, 2, false, &v));
    EXPECT_EQ(ints(v), INTS({25}));
    EXPECT_TRUE(rbc_get_protocol_m_counters(&zero, &out, 0, 1, 4, 2, false, &v));
    EXPECT_TRUE(v.empty());
    // No row of the code: true, empty, no check asked.
    const std::size_t asked = CLOCKRULES_FAKE::calls().size();
    EXPECT_TRUE(rbc_get_protocol_n_counters(&zero, &out, 0, 777, &v));
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(CLOCKRULES_FAKE::calls().size(), asked);
    // The ATT PFD L lookup answers 2 and 1 whatever the table holds.
    EXPECT_TRUE(rbc_get_protocol_pfd_l_counters(&zero, &out, 3, 1, 2, &v));
    EXPECT_EQ(ints(v), INTS({2, 1}));
    // A check that refuses drops the row.
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_check_vco_post_scale_is_legal", 0, {}, 0);
    EXPECT_TRUE(rbc_get_protocol_n_counters(&zero, &out, 0, 1, &v));
    EXPECT_TRUE(v.empty());
    // Without a device: false, but the ATT PFD L answer still comes.
    DMGR_UTILITY::set_current_device(nullptr);
    // With the device gone the first lookup fails. The type 3 PFD L lookup also answers false, yet
    // its list is filled, so a caller must look at the return value and not at whether the list is
    // empty.
    EXPECT_FALSE(rbc_get_protocol_n_counters(&zero, &out, 0, 1, &v));
    EXPECT_FALSE(rbc_get_protocol_pfd_l_counters(&zero, &out, 3, 1, 2, &v));
    EXPECT_EQ(ints(v), INTS({2, 1}));
}

// ---- bandwidth settings and interface helpers --------------------------------------------

TEST(Bandwidth, ModesSettingsAndTheFixedChargePumpRule) {
    SEARCH_FIXTURE f;
    const BIG_TIME t = T("1 MHz");
    struct CASE {
        const char* what;
        bool charge_pump;
        int32_t type, protocol, c1, c2;
        bool preset_valid;
        int32_t preset, setting_value;
        bool answer;
        INTS appended;
        // The library is asked in two steps. The first call takes the product of the two counters,
        // a mode and 0, and the second adds the setting after the product. A last call with three
        // numbers therefore means that the second step did not happen.
        std::vector<int64_t> last_call;  // the arguments of the last library call
    };
    // The product of the counters comes first: 5 x 4 = 20, 5 x 50 = 250. Types 0 and 1 use mode 1,
    // type 3 mode 4 and type 2 mode 5. A valid preset is the setting itself, and 0 stands in
    // without one. For the charge pump some cases force setting 3: type 0 with value 243 and
    // preset 0, or with protocol 2. An unknown type answers false for the resistor but true for
    // the charge pump.
    const CASE cases[] = {
        {"cdr resistor", false, 1, 0, 5, 4, true, 2, 0, true, {14}, {20, 2, 1, 0}},
        {"att resistor", false, 3, 0, 5, 4, false, 2, 0, true, {32}, {20, 0, 4, 0}},
        {"atx without part: mode 5", false, 2, 0, 5, 50, true, 1, 0, true, {5}, {250, 1, 5, 0}},
        {"invalid division", false, 1, 0, 30, 30, true, 1, 0, false, {}, {900, 1, 0}},
        {"type 4", false, 4, 0, 5, 4, true, 1, 0, false, {}, {}},
        {"cmu 243 preset 0: setting 3", true, 0, 0, 5, 4, true, 0, 243, true, {120}, {20, 3, 1, 0}},
        {"cmu 243 preset 1: no value", true, 0, 0, 5, 4, true, 1, 243, true, {}, {20, 1, 0}},
        {"cmu protocol 2: setting 3", true, 0, 2, 5, 4, false, 0, 0, true, {120}, {20, 3, 1, 0}},
        {"cdr 243: the preset", true, 1, 0, 5, 4, true, 1, 243, true, {60}, {20, 1, 1, 0}},
        {"cdr protocol 5 preset 0", true, 1, 5, 5, 4, true, 0, 0, true, {120}, {20, 3, 1, 0}},
        {"att charge pump", true, 3, 5, 5, 4, true, 2, 0, true, {90}, {20, 2, 4, 0}},
        {"charge pump invalid division", true, 1, 0, 30, 30, true, 1, 0, false, {}, {900, 1, 0}},
        {"charge pump type 9", true, 9, 0, 5, 4, true, 1, 0, true, {}, {}},
    };
    for (const CASE& c : cases) {
        // The recorded calls are cleared for each row, so that the last call is this row's own and
        // an empty record shows that nothing was asked.
        CLOCKCALC_FAKE::reset();
        RBC_LEGAL_VALUES<int32_t> v{-7};
        // The resistor function has no protocol parameter and gets 243 in each row. The protocol
        // and setting_value columns matter to the charge pump rows only.
        const bool answer =
            c.charge_pump ? rbc_get_charge_pump_current_settings(&t, &t, &t, &t, c.type, c.protocol, c.c1, c.c2,
                                                                 c.preset_valid, c.preset, true, c.setting_value, &v, 0)
                          : rbc_get_loop_filter_resistor_settings(&t, &t, &t, &t, c.type, c.c1, c.c2, c.preset_valid,
                                                                  c.preset, true, 243, &v, 0);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(ints(v), c.appended) << c.what;
        const auto& calls = CLOCKCALC_FAKE::calls();
        EXPECT_EQ(calls.empty() ? std::vector<int64_t>() : calls.back().args, c.last_call) << c.what;
    }
}

TEST(Bandwidth, AnEngineeringSampleAtxUsesMode2) {
    // Two parts of the same device, so the mode can differ only through the sample status: 2 for
    // the engineering sample and 5 for the production part.
    const DEV_PART_ENUM es = part_of_device(415, true), production = part_of_device(415, false);
    for (const auto& p : {std::make_pair(es, 2), std::make_pair(production, 5)}) {
        FIXTURE f(48, p.first);
        CLOCKCALC_FAKE::reset();
        RBC_LEGAL_VALUES<int32_t> v;
        const BIG_TIME t = T("1 MHz");
        rbc_get_loop_filter_resistor_settings(&t, &t, &t, &t, 2, 5, 4, false, 0, false, 0, &v, 0);
        ASSERT_FALSE(CLOCKCALC_FAKE::calls().empty());
        // Looks at the first library call, whose arguments are the counter product 5 x 4 and the
        // mode.
        EXPECT_EQ(CLOCKCALC_FAKE::calls()[0].args, std::vector<int64_t>({20, p.second, 0}));
    }
}

TEST(InterfaceHelpers, ProtocolCodesSidesUsageConnectionsAndFixedM) {
    // Modes 2 and 3 share code 9. Values outside the known modes, such as 6 and -1, give 0 and not
    // an error.
    const std::pair<int, int> modes[] = {{0, 1}, {1, 2}, {2, 9}, {3, 9}, {4, 4}, {5, 6}, {10, 3}, {6, 0}, {-1, 0}};
    for (const auto& m : modes) EXPECT_EQ(rbc_get_8g_protocol_code(m.first), m.second) << m.first;
    struct CODE {
        int32_t block, mode;
        bool f1;
        int32_t v1;
        bool f2;
        int32_t v2;
        int32_t code;
    };
    // The block select decides which inputs count. Block 0 uses the mode, so mode 3 gives 9 and
    // mode 0 gives 1, the same codes as above. Block 2 gives 0 and block 3 gives 3 whatever else
    // is set in these rows. The transmit and receive functions have to agree on all of them.
    const CODE codes[] = {{0, 3, false, 0, false, 0, 9}, {1, 3, true, 1, false, 0, 2}, {2, 3, true, 7, true, 7, 0},
                          {3, 0, false, 0, true, 5, 3},  {3, 0, true, 2, true, 0, 3}, {0, 0, false, 0, true, 0, 1},
                          {2, 0, false, 0, false, 0, 0}, {3, 0, false, 0, false, 0, 3}};
    for (const CODE& c : codes) {
        EXPECT_EQ(rbc_get_tx_protocol_code(c.block, c.mode, 9, 9, c.f1, c.v1, c.f2, c.v2), c.code) << c.block;
        EXPECT_EQ(rbc_get_rx_protocol_code(c.block, c.mode, 9, 9, c.f1, c.v1, c.f2, c.v2), c.code) << c.block;
    }
    // Block 1 with a value it does not know and a block number outside 0 to 3 are internal errors,
    // with a text that names the direction.
    EXPECT_EQ(error_of([] { rbc_get_tx_protocol_code(1, 0, 0, 0, false, 0, true, 7); }),
              "Unexpected TX PCS PMA IF Block Select");
    EXPECT_EQ(error_of([] { rbc_get_rx_protocol_code(4, 0, 0, 0, false, 0, false, 0); }),
              "Unexpected RX PCS PMA IF Block Select");

    RBC_PCS_PMA_SIDE side{};
    // The same record is used for all the steps below, so each step builds on the fields set
    // before it.
    side.select_first = true;
    side.first_block_select = 0;
    side.second_block_select = 2;
    side.first_value1 = 11, side.second_value1 = 21, side.first_value2 = 12, side.second_value2 = 22;
    side.first_value3 = 13, side.second_value3 = 23;
    EXPECT_FALSE(rbc_select_pcs_pma_side(&side));
    EXPECT_EQ(side.selected_value2, 12);
    // Sharing on both sides makes the answer true while the first side is selected. Once the
    // second side is selected the answer is false again, although the sharing flags are still set,
    // until second_block2 is set too.
    side.first_shared = side.second_shared = true;
    EXPECT_TRUE(rbc_select_pcs_pma_side(&side));
    side.select_first = false;
    EXPECT_FALSE(rbc_select_pcs_pma_side(&side));
    EXPECT_EQ(side.selected_block_select, 2);
    EXPECT_EQ(side.selected_value3, 23);
    side.second_block2 = true;
    EXPECT_TRUE(rbc_select_pcs_pma_side(&side));

    // Block 1 is refused even with all flags set. Block 2 is accepted with just the second to last
    // flag set, and block 3 with just the last.
    EXPECT_TRUE(rbc_check_pcs_pma_block_usage(0, false, false, true, true, false, false));
    EXPECT_FALSE(rbc_check_pcs_pma_block_usage(0, true, false, false, true, true, true));
    EXPECT_TRUE(rbc_check_pcs_pma_block_usage(2, false, false, false, false, true, false));
    EXPECT_TRUE(rbc_check_pcs_pma_block_usage(3, false, false, false, false, false, true));
    EXPECT_FALSE(rbc_check_pcs_pma_block_usage(1, true, true, true, true, true, true));

    EXPECT_TRUE(rbc_check_cdr_pll_usage(0, false, true, true, false, false, false, false));
    EXPECT_FALSE(rbc_check_cdr_pll_usage(0, true, false, false, false, false, false, true));
    EXPECT_FALSE(rbc_check_cdr_pll_usage(0, false, true, false, false, true, false, false));
    EXPECT_TRUE(rbc_check_cdr_pll_usage(1, false, true, true, true, true, false, true));
    EXPECT_FALSE(rbc_check_cdr_pll_usage(1, false, false, false, false, false, true, true));
    // Selects 2 and 7 are accepted with all flags cleared, so an unlisted select is not refused
    // here.
    EXPECT_TRUE(rbc_check_cdr_pll_usage(2, false, false, false, false, false, false, false));
    EXPECT_TRUE(rbc_check_cdr_pll_usage(7, false, false, false, false, false, false, false));

    // Two state lists that differ in the extra state 2, which marks an input as connected.
    const RBC_CONNECT_STATE_VECTOR connected{static_cast<RBCGEN_CONNECT_STATE_ENUM>(1),
                                             static_cast<RBCGEN_CONNECT_STATE_ENUM>(2)};
    const RBC_CONNECT_STATE_VECTOR open{static_cast<RBCGEN_CONNECT_STATE_ENUM>(1)};
    bool second = false;
    // The answer tells whether the two inputs differ, and the output reports the second input
    // alone. A connected list whose validity flag is false counts as not connected, so the second
    // call differs and clears the output.
    EXPECT_FALSE(rbc_differs_connect_state_2(true, connected, true, connected, &second));
    EXPECT_TRUE(second);
    EXPECT_TRUE(rbc_differs_connect_state_2(true, connected, false, connected, &second));
    EXPECT_FALSE(second);
    EXPECT_TRUE(rbc_differs_connect_state_2(true, open, true, connected, &second));
    EXPECT_TRUE(second);

    int32_t m = 0;
    rbc_get_fixed_m_value(open, true, 5, true, 99, false, 0, &m);
    EXPECT_EQ(m, 2);
    rbc_get_fixed_m_value(open, true, 5, false, 0, true, 3, &m);
    EXPECT_EQ(m, 6);
    // With the first flag cleared the function must leave m as it is, so it is given a
    // recognisable value first. A value of -1 with the flag set yields the largest 32-bit integer.
    m = 7;
    rbc_get_fixed_m_value(open, false, 5, true, 1, false, 3, &m);
    EXPECT_EQ(m, 7);
    rbc_get_fixed_m_value(open, true, -1, false, 0, false, 0, &m);
    EXPECT_EQ(m, 0x7fffffff);
}

// ---- the ATT CDR getters that call the searches, bound by name ---------------------------

rbctest::LIBRARY& rules() {
    // Loaded at the first use and kept until the process ends, so all tests bind their getters
    // from one loaded library.
    static rbctest::LIBRARY lib(RBC_LIBRARY);
    return lib;
}

struct ATT_CALL {
    // Declared before the record because members are initialised in this order and the record is
    // laid out from these kinds.
    std::vector<std::string> kinds;
    rbctest::RECORD record;
    explicit ATT_CALL(const std::string& part) : kinds(kinds_of(part)), record(kinds) {}
    // Static, since it runs while the object is still being built. It takes the first table row
    // whose name holds the part between "_att_" and "_veltorv", which keeps a short part name from
    // matching inside a longer one. An unknown part throws instead of giving an empty record.
    static std::vector<std::string> kinds_of(const std::string& part) {
        for (const rbctest::RULE_ROW& r :
             rbctest::read_rule_table(std::string(RBC_TABLE_DIR) + "/rbc_veltorv_cdr_att_getters.tsv"))
            if (r.names.at(0).find("_att_" + part + "_veltorv") != std::string::npos) return r.param_kinds;
        throw std::runtime_error("no ATT CDR getter " + part);
    }
    void time(std::size_t k, const char* text) {
        // The record is plain bytes laid out like the getter's parameter struct, so the time is
        // copied in at the offset of parameter k. The validity flag is stored apart from the
        // value: without it the getter treats the parameter as not given.
        const BIG_TIME t = T(text);
        std::memcpy(record.data() + record.offset(k), &t, sizeof t);
        record.set_valid(k, 1);
    }
    void integer(std::size_t k, int32_t v) {
        record.set_int(k, v);
        record.set_valid(k, 1);
    }
};

std::string att(const std::string& part) {
    // Builds the exported name, which must match exactly. The part is the same text that ATT_CALL
    // uses to find the table row, so the record and the getter belong together.
    return "rbc_get_veltorv_hssi_pma_cdr_att_" + part + "_veltorv_hssi_config_legal_values";
}

struct ACF2 {
    // Two settings, each a value with its validity flag. The getters receive the address of this
    // struct, so the order of the entries is part of the contract.
    RBC_ACF_VALUE values[2];
};

TEST(AttCdrGetters, CheckTheirInputsAndHandThemToTheSearches) {
    SEARCH_FIXTURE f;
    // The getters take the rule flags as bytes. In flag1 the flag with index 1 is set, in none
    // they are all clear.
    rbctest::FLAGS none, flag1{1};
    ACF2 acf{{{0, false}, {0, false}}};
    {
        // A zero reference clock: no search, nothing appended, true in flow 2.
        ATT_CALL c("ref_clk_div");
        c.time(0, "0 MHz");
        c.time(1, "10000 Mbps");
        RBC_LEGAL_VALUES<int32_t> v;
        EXPECT_TRUE(rules().getter(att("ref_clk_div"))(2, c.record.data(), &acf, nullptr, none.bytes, nullptr, &v));
        EXPECT_TRUE(v.empty());
        EXPECT_TRUE(CLOCKRULES_FAKE::calls().empty());
        // The same inputs give false in flow 1, which is not among the supported flows 0, 2 and 3.
        EXPECT_FALSE(rules().getter(att("ref_clk_div"))(1, c.record.data(), &acf, nullptr, none.bytes, nullptr, &v));
    }
    {
        // Counter A is N, counter B the PFD L; the data rate becomes half in MHz.
        ATT_CALL c("m_counter");
        c.time(0, "100 MHz");
        c.time(1, "5000 Mbps");
        c.integer(2, 1);
        c.integer(3, 2);
        RBC_LEGAL_VALUES<int32_t> v;
        EXPECT_TRUE(rules().getter(att("m_counter"))(0, c.record.data(), &acf, nullptr, none.bytes, nullptr, &v));
        ASSERT_EQ(CLOCKRULES_FAKE::calls().size(), 1u);
        // Argument 2 is PLL type 3, and arguments 6 and 7 are N = 1 and PFD L = 2. 5000 Mbps
        // arrives as 2500 MHz, so the conversion takes place in the getter before the search.
        const auto& a = CLOCKRULES_FAKE::calls()[0].args;
        EXPECT_EQ(a[0], std::vector<int64_t>({100000000}));
        EXPECT_EQ(a[1], std::vector<int64_t>({2500000000}));
        EXPECT_EQ(a[2], std::vector<int64_t>({3}));
        EXPECT_EQ(a[6], std::vector<int64_t>({1}));
        EXPECT_EQ(a[7], std::vector<int64_t>({2}));
        EXPECT_EQ(ints(v), INTS({25}));  // PFD 100 MHz x 25 = 2500 MHz, VCO 5000 MHz
        // A set flag turns the answer to false after the search has run, so a false answer does
        // not mean that the list was left empty.
        EXPECT_FALSE(rules().getter(att("m_counter"))(0, c.record.data(), &acf, nullptr, flag1.bytes, nullptr, &v));
        EXPECT_EQ(ints(v), INTS({25}));  // what the search appended stays
    }
    {
        // Without a usable data rate the reference-clock search still runs.
        ATT_CALL c("reference_clock_frequency");
        // No parameter is set, so the record's validity flags are clear and the search falls back
        // to the reference clock range of type 3.
        RBC_LEGAL_RANGES<BIG_TIME> v;
        EXPECT_TRUE(rules().getter(att("reference_clock_frequency"))(3, c.record.data(), &acf, nullptr, none.bytes,
                                                                     nullptr, &v));
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0], std::make_pair(T("400 MHz"), T("875 MHz")));
        // A bare number is no frequency: unusable, not a fault.
        ATT_CALL bare("reference_clock_frequency");
        // A time built from a number alone has no unit. Converting it would raise an internal
        // error, as the conversion test shows for "0", so the getter has to sort it out first.
        const BIG_TIME count(5);
        std::memcpy(bare.record.data(), &count, sizeof count);
        bare.record.set_valid(0, 1);
        EXPECT_TRUE(rules().getter(att("reference_clock_frequency"))(0, bare.record.data(), &acf, nullptr,
                                                                     none.bytes, nullptr, &v));
    }
    {
        // The PPM divider: the candidates of the ATT, answered whatever the search says.
        ATT_CALL c("clklow_fref_to_ppm_div_sel");
        c.time(0, "100 MHz");
        // With a divisor of 0 there are no candidates, yet the getter answers true. With 3 the
        // fixed pair of type 3 is returned.
        c.integer(1, 0);
        RBC_LEGAL_VALUES<int32_t> v;
        EXPECT_TRUE(rules().getter(att("clklow_fref_to_ppm_div_sel"))(0, c.record.data(), &acf, nullptr, none.bytes,
                                                                      nullptr, &v));
        EXPECT_TRUE(v.empty());
        c.integer(1, 3);
        EXPECT_TRUE(rules().getter(att("clklow_fref_to_ppm_div_sel"))(0, c.record.data(), &acf, nullptr, none.bytes,
                                                                      nullptr, &v));
        EXPECT_EQ(ints(v), INTS({2, 4}));
    }
}

TEST(AttCdrGetters, BandwidthPresetsAndTheFamilyFirst) {
    SEARCH_FIXTURE f;
    rbctest::FLAGS none, flag0{0};
    ATT_CALL c("pfd_bw_ctrl");
    c.time(0, "10000 Mbps");
    c.integer(1, 5);
    c.integer(2, 4);
    // Each entry is a value and its validity flag, and both are valid here.
    ACF2 acf{{{62, true}, {243, true}}};  // preset LOW
    RBC_LEGAL_VALUES<int32_t> v;
    CLOCKCALC_FAKE::reset();
    EXPECT_TRUE(rules().getter(att("pfd_bw_ctrl"))(0, c.record.data(), &acf, nullptr, none.bytes, nullptr, &v));
    ASSERT_EQ(v.size(), 1u);
    // Two calls for one resistor value: the first with the counter product 5 x 4 = 20 and mode 4,
    // the second to turn the setting into a value.
    ASSERT_EQ(CLOCKCALC_FAKE::calls().size(), 2u);
    EXPECT_EQ(CLOCKCALC_FAKE::calls()[0].args, std::vector<int64_t>({20, 4, 0}));
    EXPECT_TRUE(rules().getter(att("pfd_charge_pump_current_ctrl"))(0, c.record.data(), &acf, nullptr, none.bytes,
                                                                     nullptr, &v));
    // Still one entry, because the charge pump getter replaces the resistor getter's result.
    EXPECT_EQ(v.size(), 1u);
    // A preset the cast refuses: false, the text on the debug channel.
    acf.values[0] = {5, true};
    {
        // The capture lives in a block of its own, so it collects just the messages of this call.
        // The expected text is the failed expression itself.
        MSG_CAPTURE capture;
        EXPECT_FALSE(rules().getter(att("pfd_bw_ctrl"))(0, c.record.data(), &acf, nullptr, none.bytes, nullptr, &v));
        EXPECT_TRUE(capture.has_debug("RBC_CAST_UTILITY::cast(acf_values.this_pll_bandwidth_preset, &bw_preset)"));
    }
    // An unsupported family ends in the internal error, flags set or not.
    RBC_DEVICE_UTILITY::set_family_enum_for_test(50);
    EXPECT_EQ(error_of([&] {
                  rules().getter(att("pfd_bw_ctrl"))(0, c.record.data(), &acf, nullptr, flag0.bytes, nullptr, &v);
              }),
              "Unsupported family type");
    // Puts the supported family back, so that the unsupported one does not outlast this check.
    RBC_DEVICE_UTILITY::set_family_enum_for_test(48);
}

}  // namespace
