// The rule tables of the transceiver PCS, PIPE and PCI Express hard-IP
// blocks, called as the rule engine calls them: the behaviour cases of
// tests/data/rbc/rule_cases.tsv (each also with flag 0 or 1, flag 2 alone and
// twice on one container), every name of the tables resolving once, the
// names of one behaviour answering alike, and the hand-written width check.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "primitiveinfo.h"
#include "rbc_harness.h"
#include "vtl_bool_vector_sys.h"
#include "vx_test_support.h"

using namespace rbctest;

namespace {

// Every test in the file shares this one library object. It is opened on the first call and kept
// until the program ends, so getters and symbols taken from it in one test remain usable in the
// next.
LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

// The rule tables of the rules (not the port getters) and their rows by name.
const std::vector<RULE_ROW>& rule_rows() {
    // Parsed once and never changed afterwards, which is what lets row_of hand out pointers into
    // the vector.
    static const std::vector<RULE_ROW> rows = [] {
        std::vector<RULE_ROW> out;
        for (const std::string& path : rule_table_paths(RBC_TABLE_DIR))
            for (RULE_ROW& r : read_rule_table(path)) out.push_back(std::move(r));
        return out;
    }();
    return rows;
}

// Searches every name of each row in turn and returns the first row that holds the name, or null
// when none does, so callers check the result before using it.
const RULE_ROW* row_of(const std::string& name) {
    for (const RULE_ROW& r : rule_rows())
        if (std::find(r.names.begin(), r.names.end(), name) != r.names.end()) return &r;
    return nullptr;
}

// Both "-" and "[]" give an empty list. A bracketed list loses its first and last character before
// it is split at comma and space: "[3, 7]" becomes "3, 7" and then 3 and 7, while a bare "5" gives
// just 5. A piece that does not start with a number makes std::stoi throw.
std::vector<int32_t> parse_values(std::string text) {
    std::vector<int32_t> out;
    if (text == "-" || text == "[]") return out;
    if (text.front() == '[') text = text.substr(1, text.size() - 2);
    for (const std::string& v : split(text, ", ")) out.push_back(std::stoi(v));
    return out;
}

struct RULE_CASE {
    int line;
    std::string getter;
    std::vector<int32_t> record;
    // The whole container before and after the call, not the appended part alone: before {5} and
    // after {5, 8} means that the rule appended 8.
    std::vector<int32_t> before, after;
    bool answer;
};

// GoogleTest finds this overload through the namespace of RULE_CASE, so the two must stay
// together. A failing case then prints its getter and line instead of raw bytes.
void PrintTo(const RULE_CASE& c, std::ostream* os) { *os << c.getter << " (rule_cases.tsv:" << c.line << ")"; }

// Runs while the suite is being instantiated, before any test body, so an unreadable file or a
// malformed row throws instead of failing an assertion.
std::vector<RULE_CASE> read_cases() {
    const std::string path = std::string(RBC_CASE_DIR) + "/rule_cases.tsv";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<RULE_CASE> out;
    std::string line;
    // Counts the header and blank lines too, so the number in a failure message is the real line
    // of the file.
    for (int n = 1; std::getline(in, line); ++n) {
        if (n == 1 || line.empty()) continue;
        const std::vector<std::string> c = split(line, "\t");
        if (c.size() != 5) throw std::runtime_error(path + ": line " + std::to_string(n) + " is not 5 cells");
        // Just the exact text "true" counts as true; other text in the last cell reads as false.
        out.push_back({n, c[0], parse_values(c[1]), parse_values(c[2]), parse_values(c[3]), c[4] == "true"});
    }
    return out;
}

// The case's values as enumerations, in a record of the length that the
// rule reads (the buffer is exactly that long).
bool call(GETTER g, const RULE_ROW& row, const std::vector<int32_t>& values, const FLAGS& flags, ENUM_VECTOR& v) {
    // Takes the larger of the two counts: two values for a rule of five parameters still give five
    // entries, and surplus values get an entry each, so set_int never writes past the record.
    std::vector<std::string> kinds(std::max(values.size(), row.param_kinds.size()), "enum");
    RECORD rec(kinds);
    for (std::size_t k = 0; k < values.size(); ++k) rec.set_int(k, values[k]);
    return g(0, rec.data(), nullptr, nullptr, flags.bytes, nullptr, &v);
}

class RuleCases : public ::testing::TestWithParam<RULE_CASE> {};

TEST_P(RuleCases, AppendAfterWhatTheContainerHeldAndAnswerByFlagsZeroAndOne) {
    const RULE_CASE& c = GetParam();
    GETTER g = library().getter(c.getter);
    ASSERT_NE(g, nullptr) << c.getter;
    // The row supplies the parameter count that sizes the record, so a getter missing from the
    // tables cannot be called here.
    const RULE_ROW* row = row_of(c.getter);
    ASSERT_NE(row, nullptr) << c.getter << " is in no rule table";
    const std::vector<int32_t> appended(c.after.begin() + static_cast<std::ptrdiff_t>(c.before.size()), c.after.end());
    // Unless the old contents lead the new ones, the slice taken above is not what the rule
    // appended and the comparisons below mean nothing.
    ASSERT_TRUE(std::equal(c.before.begin(), c.before.end(), c.after.begin())) << "line " << c.line;

    struct VARIANT {
        // The numbers in the braces are the positions of the flags that are set, so FLAGS{0} sets
        // flag 0 and FLAGS{} sets none.
        FLAGS flags;
        bool answer;
    };
    // Flag 0 or 1 appends all the same and answers false; flag 2 alone and
    // the positions beyond change nothing.
    for (const VARIANT& variant : {VARIANT{FLAGS{}, c.answer}, VARIANT{FLAGS{0}, false}, VARIANT{FLAGS{1}, false},
                                   VARIANT{FLAGS{2}, c.answer}, VARIANT{FLAGS{3, 4, 5, 6}, c.answer}}) {
        // Filled anew for each variant, so values appended under one set of flags cannot show up
        // under the next.
        ENUM_VECTOR v(c.before.begin(), c.before.end());
        EXPECT_EQ(call(g, *row, c.record, variant.flags, v), variant.answer) << "line " << c.line;
        // Compared even when the expected answer is false, because a false answer does not mean
        // that nothing was appended.
        EXPECT_EQ(std::vector<int32_t>(v.begin(), v.end()), c.after) << "line " << c.line;
    }
    // Twice on one container: the values twice, the same answer.
    ENUM_VECTOR v(c.before.begin(), c.before.end());
    EXPECT_EQ(call(g, *row, c.record, FLAGS{}, v), c.answer);
    EXPECT_EQ(call(g, *row, c.record, FLAGS{}, v), c.answer);
    // With before {5} and after {5, 8}, the appended part is {8} and two calls must leave {5, 8,
    // 8}.
    std::vector<int32_t> twice = c.after;
    twice.insert(twice.end(), appended.begin(), appended.end());
    EXPECT_EQ(std::vector<int32_t>(v.begin(), v.end()), twice) << "line " << c.line;
}

// "line12_hssi_8g_rx_pcs_wa_pd_rule_veltorv": the case's line and its getter's words.
struct CASE_NAME {
    // Test names must be unique within the suite. One getter may have several cases, so the line
    // number tells them apart.
    std::string operator()(const ::testing::TestParamInfo<RULE_CASE>& info) const {
        std::string n = info.param.getter;
        n = n.substr(std::string("rbc_get_").size());
        const std::string tail = "_config_legal_values";
        // The size test comes first so that the subtraction cannot wrap round; a name without the
        // tail is kept whole.
        if (n.size() > tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0)
            n.resize(n.size() - tail.size());
        return "line" + std::to_string(info.param.line) + "_" + n;
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, RuleCases, ::testing::ValuesIn(read_cases()), CASE_NAME());

TEST(RuleTables, EveryNameResolvesAndIsDefinedOnce) {
    // One set collects the names from the rule tables, the port getters and the hand-written list,
    // so a name given in two of these sources fails just like one repeated within a table.
    std::set<std::string> seen;
    for (const RULE_ROW& r : rule_rows())
        for (const std::string& n : r.names) {
            EXPECT_TRUE(seen.insert(n).second) << n << " twice";
            EXPECT_NE(library().symbol(n), nullptr) << n;
        }
    // These names are checked for repeats only; no symbol is looked up for them here.
    for (const RULE_ROW& r : read_rule_table(std::string(RBC_TABLE_DIR) + "/rbc_port_getters.tsv"))
        for (const std::string& n : r.names) EXPECT_TRUE(seen.insert(n).second) << n << " twice";
    for (const std::string& n : read_hand_written_exports(RBC_TABLE_DIR)) EXPECT_TRUE(seen.insert(n).second) << n;
    // Names spelled as written, beside their regular neighbours.
    for (const char* n : {"rbc_get_hd_zelpe2_hip_top_max_payload_size0_rule_simbrav_hssi_config_legal_values",
                          "rbc_get_hd_zelpe2_hip_top_max_link_width_0_rule_simbrav_hssi_config_legal_values",
                          "rbc_get_hd_zelpe2_hip_top_ecrc_gen_capable__rule_simbrav_hssi_config_legal_values",
                          "rbc_get_hd_zelpe2_hip_top_bar2_prefetchable__rule_simbrav_hssi_config_legal_values",
                          "rbc_get_hd_zelpe2_hip_top_d0_pme_5_rule_d0_pme_5_simbrav_hssi_config_legal_values"})
        EXPECT_NE(library().symbol(n), nullptr) << n;
    // The regular spellings must be absent: "ecrc_gen_capable__rule" resolves above,
    // "ecrc_gen_capable_1_rule" must not. This also shows that symbol answers null for an unknown
    // name, without which the checks above would prove little.
    for (const char* n : {"rbc_get_hd_zelpe2_hip_top_ecrc_gen_capable_1_rule_simbrav_hssi_config_legal_values",
                          "rbc_get_hd_zelpe2_hip_top_d0_pme_5_rule_simbrav_hssi_config_legal_values",
                          "rbc_get_hd_zelpe2_hip_top_bar2_prefetchable_3_rule_simbrav_hssi_config_legal_values",
                          "rbc_get_hd_zelpe2_hip_top_porttype_func8_rule_simbrav_hssi_config_legal_values"})
        EXPECT_EQ(library().symbol(n), nullptr) << n;
}

// Over random records and flags, every name of a behaviour appends and
// answers as its first name does.
TEST(RuleTables, AllNamesOfABehaviourAnswerAlike) {
    // The fixed seed repeats the same sequence on each run, so a mismatch can be reproduced.
    std::mt19937 rng(4321);
    std::uniform_int_distribution<int32_t> value(-1, 12);
    for (const RULE_ROW& r : rule_rows()) {
        for (const std::vector<std::string>& group : r.alike) {
            // A group of one name has nothing to be compared with.
            if (group.size() < 2) continue;
            std::vector<GETTER> getters;
            for (const std::string& n : group) getters.push_back(library().getter(n));
            for (int round = 0; round < 40; ++round) {
                std::vector<int32_t> values(r.param_kinds.size());
                for (int32_t& x : values) x = value(rng);
                FLAGS flags;
                // Each flag is set with a chance of one in four, so rounds with no flag, one flag
                // and several flags all occur.
                for (unsigned char& b : flags.bytes) b = (rng() % 4 == 0) ? 1 : 0;
                ENUM_VECTOR first;
                const bool answer = call(getters[0], r, values, flags, first);
                // The first getter is the reference. Agreement alone is tested, not whether the
                // shared answer is right; that is left to the cases from the file.
                for (std::size_t i = 1; i < getters.size(); ++i) {
                    ENUM_VECTOR v;
                    ASSERT_EQ(call(getters[i], r, values, flags, v), answer) << group[i] << " vs " << group[0];
                    ASSERT_EQ(v, first) << group[i] << " vs " << group[0];
                }
            }
        }
    }
}

// The width check's record: the bit pattern, then its valid flag.
struct WIDTH_RECORD {
    // The getter receives the bare address of this record, so the order and types of the members
    // are part of the call.
    VTL_BOOL_VECTOR bits;
    bool valid;
};

// Called directly and not through call(), which builds records of enumerations only and cannot
// hold a bit vector.
const char* const k_width_check = "rbc_get_hssi_gen3_pcie_hip_width_check_veltorv_hssi_config_legal_values";

struct WIDTH_CASE {
    bool valid;
    int extra_bits;  // bits beyond the length of the default text
    bool answer;
};

void PrintTo(const WIDTH_CASE& c, std::ostream* os) {
    *os << "valid " << c.valid << ", " << c.extra_bits << " bits beyond the text";
}

class WidthCheck : public ::testing::TestWithParam<WIDTH_CASE> {};

TEST_P(WidthCheck, AnswersWhetherThePatternIsWiderThanTheDefaultText) {
    const WIDTH_CASE& c = GetParam();
    GETTER g = library().getter(k_width_check);
    ASSERT_NE(g, nullptr);
    const auto atom = static_cast<CDB_WYSIWYG_TYPE>(683);
    const auto param = static_cast<WYS_PARAM_TYPE>(5290);
    ASSERT_TRUE(WYS_INFO::is_param_defined(atom, param, 1));
    // Measured from the text itself, so the cases hold for any default text longer than one
    // character.
    const int length = static_cast<int>(std::strlen(WYS_INFO::get_param_default_str(atom, param, 1)));
    // The cases with -1 need at least one bit left after the subtraction.
    ASSERT_GT(length, 1);
    WIDTH_RECORD rec;
    // For a text of 16 characters, the extras -1, 0, 1 and 40 give 15, 16, 17 and 56 bits.
    rec.bits.resize(static_cast<uint32_t>(length + c.extra_bits));
    rec.valid = c.valid;
    // One value is present from the start, so clearing the container would show as well as
    // appending to it.
    ENUM_VECTOR v{5};
    // Unlike the table rules, this check gives the same answer with flags 0 and 1 set.
    for (const FLAGS& f : {FLAGS{}, FLAGS{0, 1, 2}}) {
        EXPECT_EQ(g(0, &rec, nullptr, nullptr, f.bytes, nullptr, &v), c.answer);
        EXPECT_EQ(v, (ENUM_VECTOR{5}));  // the container stays untouched
    }
}

// With the valid flag set the comparison is strict: equal length answers false, one bit more
// answers true. Without it the answer is true, even for a pattern shorter than the text.
INSTANTIATE_TEST_SUITE_P(Cases, WidthCheck,
                         ::testing::Values(WIDTH_CASE{true, 0, false}, WIDTH_CASE{true, 1, true},
                                           WIDTH_CASE{true, -1, false}, WIDTH_CASE{true, 40, true},
                                           WIDTH_CASE{false, 0, true}, WIDTH_CASE{false, -1, true}),
                         vxtest::CASE_INDEX_NAME());

// The undefined path of the check rests on these answers of the stand-in.
TEST(WidthCheck, ParameterDefinedOnlyForItsAtomTypeAndImplementation) {
    const auto atom = static_cast<CDB_WYSIWYG_TYPE>(683);
    for (int impl : {0, 2}) {
        EXPECT_FALSE(WYS_INFO::is_param_defined(atom, static_cast<WYS_PARAM_TYPE>(5290), impl));
        // An undefined parameter gives an empty string and not null.
        EXPECT_STREQ(WYS_INFO::get_param_default_str(atom, static_cast<WYS_PARAM_TYPE>(5290), impl), "");
    }
    // This line and the next change one part of the key each, the parameter and then the atom
    // type, to show that both count in the lookup.
    EXPECT_FALSE(WYS_INFO::is_param_defined(atom, static_cast<WYS_PARAM_TYPE>(5291), 1));
    EXPECT_FALSE(WYS_INFO::is_param_defined(static_cast<CDB_WYSIWYG_TYPE>(684), static_cast<WYS_PARAM_TYPE>(5290), 1));
}

}  // namespace
