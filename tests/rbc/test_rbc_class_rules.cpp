// The protocol-hint class rules of the QVR PCS, called as the rule
// engine calls them: the literal cases of tests/data/rbc/qvr_pcs_cases.tsv,
// and, over every row of the class tables, each class, odd hints, the hint
// and its qualifiers valid or not, flags 0 and 1 first or last, and an empty
// against a pre-filled container.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "diagpost.h"
#include "rbc_harness.h"

using namespace rbctest;

namespace {

// A table added here feeds both the EveryRow suite and the ClassTables tests. ROW_NAME cuts four
// characters from each end of the name, so it has to begin with "rbc_" and end in ".tsv".
const char* const k_class_tables[] = {"rbc_qvr_hssi_rx_pcs.tsv", "rbc_qvr_hssi_tx_pcs.tsv", "rbc_harpex_hssi_tx_pcs.tsv",
                                       "rbc_harpex_hssi_rx_pcs.tsv", "rbc_qvr_hssi_clock_divider_getters.tsv",
                                       "rbc_qvr_hssi_pll_getters.tsv", "rbc_qvr_hssi_cmu_getters.tsv",
                                       "rbc_qvr_hssi_pcie_hip_getters.tsv", "rbc_qvr_hssi_pma_getters.tsv",
                                       "rbc_harpex_hssi_pma_getters.tsv"};

// The library is opened on first use and the one instance is shared by all the tests, so getters
// looked up through it stay usable between calls.
LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

// One member of a record by byte position: w0, b4, ok5.
struct MEMBER {
    char kind;  // 'w', 'b' or 'v' (valid byte)
    std::size_t offset;
};

// A parsed table row. values and valids run in parallel: record_of pairs values[k] with valids[k],
// so the member cell must list both kinds in the same order. values[0] is the hint; the rest are
// its qualifiers.
struct CLASS_ROW {
    std::string table;
    int line = 0;
    std::vector<std::string> names;
    std::string element;
    std::vector<MEMBER> values, valids;
    std::string flags;
    bool uses_class = false;  // decides on the class (else on the raw hint)
    std::size_t size = 0;  // the record's length, padded to its alignment
};

// Splits at the first digit: "w0" becomes kind 'w' at offset 0, and "ok5" becomes kind 'v' at
// offset 5. Text without a digit throws, because substr is then given npos.
MEMBER parse_member(const std::string& text) {
    MEMBER m{};
    std::size_t digits = text.find_first_of("0123456789");
    const std::string kind = text.substr(0, digits);
    m.kind = kind == "ok" ? 'v' : kind[0];
    m.offset = std::stoul(text.substr(digits));
    return m;
}

// The tables are parsed once and kept in a static, so references into the rows, such as those from
// row_of, stay valid for the whole run. A table that cannot be opened throws instead of quietly
// giving fewer rows.
const std::vector<CLASS_ROW>& class_rows() {
    static const std::vector<CLASS_ROW> rows = [] {
        std::vector<CLASS_ROW> out;
        for (const char* table : k_class_tables) {
            const std::string path = std::string(RBC_TABLE_DIR) + "/" + table;
            std::ifstream in(path);
            if (!in) throw std::runtime_error("cannot read " + path);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (n == 1) continue;
                const std::vector<std::string> c = split(line, "\t");
                // Rows of another kind or with another number of cells are passed over without an
                // error, as the tables may hold more than class rules.
                if (c.size() != 7 || c[1] != "class") continue;
                CLASS_ROW r;
                r.table = table;
                r.line = n;
                // One row can speak for several getters: the cell is split at ", " and each part
                // may expand into more names.
                for (const std::string& name : split(c[0], ", "))
                    for (const std::string& e : expand(name)) r.names.push_back(e);
                r.element = c[2];
                bool wide = false;
                // "-" marks a rule without record members; both member lists then stay empty and
                // the size stays 0.
                for (const std::string& m : c[3] == "-" ? std::vector<std::string>{} : split(c[3], ", ")) {
                    const MEMBER member = parse_member(m);
                    (member.kind == 'v' ? r.valids : r.values).push_back(member);
                    wide = wide || member.kind == 'w';
                    // The size is the farthest end of any member, not the sum, so gaps between
                    // members are counted.
                    r.size = std::max(r.size, member.offset + (member.kind == 'w' ? 4 : 1));
                }
                // A four-byte member gives the record an alignment of 4. With w0, b4 and ok5 the
                // farthest end is 6, and (6 + 3) / 4 * 4 makes it 8. Records of single bytes are
                // not padded.
                if (wide) r.size = (r.size + 3) / 4 * 4;
                r.flags = c[5];
                // "class d0" in the rule text sets the mark. The loop after it clears the mark
                // when "d0 = ", "d0 in " or the unequal form turns up without "class " in the six
                // characters before it, since the rule then looks at the raw hint as well.
                r.uses_class = c[4].find("class d0") != std::string::npos;
                // A rule that also tells raw hints apart answers class-7 hints each its own way.
                for (const char* raw : {"d0 = ", "d0 in ", "d0 \u2260 "})
                    for (std::size_t at = c[4].find(raw); at != std::string::npos; at = c[4].find(raw, at + 1))
                        if (at < 6 || c[4].compare(at - 6, 6, "class ") != 0) r.uses_class = false;
                out.push_back(std::move(r));
            }
        }
        return out;
    }();
    return rows;
}

const CLASS_ROW& row_of(const std::string& name) { return row_named(class_rows(), name, "class table"); }

// A record of exactly the row's length.
struct BYTES {
    // The trailing parentheses zero the bytes, so a member that is not set reads as 0 and its
    // valid byte as not valid. With n of 0 the pointer is still not null.
    explicit BYTES(std::size_t n) : size(n), data(new unsigned char[n]()) {}
    std::size_t size;
    std::unique_ptr<unsigned char[]> data;
    // Only 'w' members take the full four bytes; the others keep the low byte of v. The copy is
    // made with memcpy because the storage is an array of bytes, not of integers.
    void set(const MEMBER& m, int32_t v) {
        if (m.kind == 'w')
            std::memcpy(data.get() + m.offset, &v, 4);
        else
            data[m.offset] = static_cast<unsigned char>(v);
    }
};

using BOOL_VECTOR = std::vector<bool, MEM_STL_ALLOCATOR<bool>>;
using PATTERN_VECTOR = std::vector<std::string, MEM_STL_ALLOCATOR<std::string>>;
using RANGE_VECTOR = std::vector<std::pair<int32_t, int32_t>, MEM_STL_ALLOCATOR<std::pair<int32_t, int32_t>>>;

// The container of the row's element, pre-filled with `before` (values of
// that element written as text), and the call's result written back as text.
std::string call(const std::string& name, const BYTES& rec, const FLAGS& flags, const std::string& before,
                 bool& answer) {
    GETTER g = library().getter(name);
    if (!g) throw std::runtime_error(name + " does not resolve");
    const std::string& element = row_of(name).element;
    std::vector<std::string> items;
    // Drops the two brackets before splitting, so "[7, 8]" gives "7" and "8". The empty list is
    // handled apart, which leaves items empty.
    if (before != "[]") items = split(before.substr(1, before.size() - 2), ", ");
    std::ostringstream out;
    out << "[";
    const char* sep = "";
    // All four container types are passed through the same last argument, so the compiler cannot
    // tell when one is wrong: the branch has to match the element the getter appends.
    if (element == "bool") {
        BOOL_VECTOR v;
        for (const std::string& i : items) v.push_back(i == "true");
        answer = g(0, rec.data.get(), nullptr, nullptr, flags.bytes, nullptr, &v);
        // std::exchange hands out the empty separator once and ", " from then on, so the text has
        // no leading or trailing comma and compares directly with the expected cell.
        for (bool b : v) out << std::exchange(sep, ", ") << (b ? "true" : "false");
    } else if (element == "range") {
        RANGE_VECTOR v;
        // Splitting at ", " also cuts each range in two: "(9, 9)" arrives as "(9" and "9)". Hence
        // the step of two; substr(1) drops the opening bracket, and stoi stops at the closing one
        // by itself.
        for (std::size_t k = 0; k + 1 < items.size(); k += 2)
            v.emplace_back(std::stoi(items[k].substr(1)), std::stoi(items[k + 1]));
        answer = g(0, rec.data.get(), nullptr, nullptr, flags.bytes, nullptr, &v);
        for (const auto& p : v) out << std::exchange(sep, ", ") << "(" << p.first << ", " << p.second << ")";
    } else if (element == "pattern") {
        PATTERN_VECTOR v;
        // Takes off the surrounding quotes, which are put back when the result is written out.
        for (const std::string& i : items) v.push_back(i.substr(1, i.size() - 2));
        answer = g(0, rec.data.get(), nullptr, nullptr, flags.bytes, nullptr, &v);
        for (const std::string& p : v) out << std::exchange(sep, ", ") << '"' << p << '"';
    } else {
        // Element names other than bool, range and pattern are read and written as 32-bit
        // integers.
        ENUM_VECTOR v;
        for (const std::string& i : items) v.push_back(std::stoi(i));
        answer = g(0, rec.data.get(), nullptr, nullptr, flags.bytes, nullptr, &v);
        for (int32_t x : v) out << std::exchange(sep, ", ") << x;
    }
    out << "]";
    return out.str();
}

// ---- the literal cases ---------------------------------------------------------

struct LITERAL_CASE {
    int line;
    // record holds assignments separated by spaces, such as "w0=7 ok5=1"; flags is "-" or the
    // number of a single flag; before and after are the container in the text form that call()
    // reads and writes.
    std::string getter, record, flags, before, after;
    bool answer;
};

void PrintTo(const LITERAL_CASE& c, std::ostream* os) { *os << c.getter << " (qvr_pcs_cases.tsv:" << c.line << ")"; }

// Skips the header and blank lines, but throws on a line that is not six cells, so a badly edited
// case stops the run and is not dropped. In the last cell, anything but "true" means false.
std::vector<LITERAL_CASE> read_literal_cases() {
    const std::string path = std::string(RBC_CASE_DIR) + "/qvr_pcs_cases.tsv";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<LITERAL_CASE> out;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (n == 1 || line.empty()) continue;
        const std::vector<std::string> c = split(line, "\t");
        if (c.size() != 6) throw std::runtime_error(path + ": line " + std::to_string(n) + " is not 6 cells");
        out.push_back({n, c[0], c[1], c[2], c[3], c[4], c[5] == "true"});
    }
    return out;
}

class LiteralCases : public ::testing::TestWithParam<LITERAL_CASE> {};

TEST_P(LiteralCases, AppendAndAnswerAsGiven) {
    const LITERAL_CASE& c = GetParam();
    const CLASS_ROW& row = row_of(c.getter);
    BYTES rec(row.size);
    // An empty cell sets nothing, which leaves the record all zero with every valid byte clear.
    for (const std::string& set : c.record.empty() ? std::vector<std::string>{} : split(c.record, " ")) {
        const std::size_t eq = set.find('=');
        rec.set(parse_member(set.substr(0, eq)), std::stoi(set.substr(eq + 1)));
    }
    FLAGS flags;
    if (c.flags != "-") flags.bytes[std::stoi(c.flags)] = 1;
    // Starts as the opposite of what is expected, so a result that was never stored cannot pass.
    bool answer = !c.answer;
    EXPECT_EQ(call(c.getter, rec, flags, c.before, answer), c.after);
    EXPECT_EQ(answer, c.answer);
}

struct LITERAL_NAME {
    std::string operator()(const ::testing::TestParamInfo<LITERAL_CASE>& info) const {
        // Cuts the common prefix and suffix off the getter's name; the resize throws if the suffix
        // is missing. The line number in front keeps the names unique, as gtest requires, when one
        // getter has several cases.
        std::string n = info.param.getter.substr(std::string("rbc_get_").size());
        n.resize(n.rfind("_hssi_config_legal_values"));
        return "line" + std::to_string(info.param.line) + "_" + n;
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, LiteralCases, ::testing::ValuesIn(read_literal_cases()), LITERAL_NAME());

// ---- every row, over its inputs ----------------------------------------------------

// The hints tried: each class, and codes that count as class 7.
const int32_t k_hints[] = {0, 1, 7, 8, 9, 10, 20, 21, 6, 13, 30};

struct INPUT {
    int32_t hint;
    bool hint_valid;
    std::vector<int> others;  // per further value: -1 not valid, else the value
};

BYTES record_of(const CLASS_ROW& row, const INPUT& in) {
    BYTES rec(row.size);
    if (row.values.empty()) return rec;
    rec.set(row.values[0], in.hint);
    rec.set(row.valids[0], in.hint_valid);
    for (std::size_t k = 1; k < row.values.size(); ++k) {
        // -1 stands for not valid: the member is then written as 0 with its valid byte clear.
        // Values of 0 and up are written as they are, with the valid byte set.
        rec.set(row.values[k], std::max(in.others[k - 1], 0));
        rec.set(row.valids[k], in.others[k - 1] >= 0);
    }
    return rec;
}

// Every hint, valid or not, with each further value not valid, 0, 1 or 2
// (the first one varied, the others alike).
std::vector<INPUT> inputs_of(const CLASS_ROW& row) {
    std::vector<INPUT> out;
    // The empty row is handled first because size() - 1 would wrap around to a huge count.
    const std::size_t others = row.values.empty() ? 0 : row.values.size() - 1;
    // k_hints leaves out 2 to 5, which end in internal errors and have a test of their own below.
    // Eleven hints, two validities and four values of a make 88 inputs, and three times that, 264,
    // for a row with two or more qualifiers.
    for (int32_t hint : k_hints)
        for (bool valid : {false, true})
            for (int a : {-1, 0, 1, 2})
                for (int b : others > 1 ? std::vector<int>{-1, 0, 1} : std::vector<int>{-1}) {
                    // Fills every qualifier with b and then overwrites the first with a, so b
                    // matters only from the second qualifier on.
                    INPUT in{hint, valid, std::vector<int>(others, b)};
                    if (others) in.others[0] = a;
                    out.push_back(in);
                }
    return out;
}

// Recovers what a call added behind the values it found. From "[99]" and "[99, 5]" the common
// start "[99" is removed, ", 5]" is left, and the result is "[5]"; if nothing was added it is
// "[]". When the old values are gone it returns a text that matches no container, so the
// comparison fails and shows what was lost.
std::string appended(const std::string& before, const std::string& after) {
    if (before == "[]") return after;
    if (after.compare(0, before.size() - 1, before, 0, before.size() - 1) != 0) return "(lost " + before + ")";
    const std::string rest = after.substr(before.size() - 1);
    return rest == "]" ? "[]" : "[" + rest.substr(2);
}

void PrintTo(const CLASS_ROW& r, std::ostream* os) { *os << r.names[0] << " (" << r.table << ":" << r.line << ")"; }

class EveryRow : public ::testing::TestWithParam<CLASS_ROW> {};

TEST_P(EveryRow, FlagsContainerAndHintsAsTheSkeletonSays) {
    const CLASS_ROW& row = GetParam();
    // The auto getters (rbc_get_rxpcs_auto_<setting>), not the plain getters
    // of the auto_spd settings.
    const bool is_auto = row.names[0].find("pcs_auto_") != std::string::npos &&
                         row.names[0].find("pcs_auto_spd_") == std::string::npos;
    const std::string prefill = row.element == "bool"      ? "[true]"
                                : row.element == "range"   ? "[(9, 9)]"
                                : row.element == "pattern" ? "[\"1\"]"
                                                           : "[99]";
    for (const INPUT& in : inputs_of(row)) {
        const BYTES rec = record_of(row, in);
        std::ostringstream what;
        what << row.table << ":" << row.line << " hint " << in.hint << (in.hint_valid ? "" : " (not valid)");
        for (int o : in.others) what << " " << o;
        bool answer = false;
        // This call, without flags and into an empty container, is the reference that the other
        // calls for the same input are measured against.
        const std::string plain = call(row.names[0], rec, FLAGS{}, "[]", answer);
        // An auto getter whose hint is not valid has nothing to decide: it must succeed and append
        // nothing, whatever the qualifiers hold.
        if (is_auto && !in.hint_valid) {
            EXPECT_EQ(plain, "[]") << what.str();
            EXPECT_TRUE(answer) << what.str();
        }
        // Every name answers alike; a pre-filled container keeps its values.
        for (const std::string& name : row.names) {
            // Begins as the opposite of the reference answer, so equality can come only from the
            // call itself.
            bool a = !answer;
            EXPECT_EQ(appended(prefill, call(name, rec, FLAGS{}, prefill, a)), plain) << name << " " << what.str();
            EXPECT_EQ(a, answer) << name << " " << what.str();
        }
        // Flags 0 and 1: false; nothing appended when tested first.
        for (int flag : {0, 1}) {
            bool a = true;
            const std::string flagged = call(row.names[0], rec, FLAGS{flag}, "[]", a);
            // Rules marked "none" do not look at the flags, so answer and contents must equal the
            // reference.
            if (row.flags == "none") {
                EXPECT_EQ(flagged, plain) << what.str();
                EXPECT_EQ(a, answer) << what.str();
                continue;
            }
            EXPECT_FALSE(a) << what.str() << " flag " << flag;
            // "first 0 1" means the flags are tested before the rule runs, leaving the container
            // empty. In the other flagged rows the rule appends its values first and the flag then
            // only turns the answer to false.
            EXPECT_EQ(flagged, row.flags == "first 0 1" ? "[]" : plain) << what.str() << " flag " << flag;
        }
        // Flags 2 to 6 change nothing.
        bool a = !answer;
        // The five flags are set together in one call, so a failure here does not tell which of
        // them mattered.
        EXPECT_EQ(call(row.names[0], rec, FLAGS{2, 3, 4, 5, 6}, "[]", a), plain) << what.str();
        EXPECT_EQ(a, answer) << what.str();
        // Codes outside the named classes count as class 7.
        if (row.uses_class && (in.hint == 6 || in.hint == 13 || in.hint == 30)) {
            // Only the hint is replaced; its valid byte and the qualifiers stay, so a difference
            // can come from nothing but the classification.
            INPUT seven = in;
            seven.hint = 7;
            bool a7 = !answer;
            EXPECT_EQ(call(row.names[0], record_of(row, seven), FLAGS{}, "[]", a7), plain) << what.str();
            EXPECT_EQ(a7, answer) << what.str();
        }
    }
}

struct ROW_NAME {
    std::string operator()(const ::testing::TestParamInfo<CLASS_ROW>& info) const {
        std::string t = info.param.table.substr(0, info.param.table.size() - 4);
        return t.substr(4) + "_line" + std::to_string(info.param.line);
    }
};

INSTANTIATE_TEST_SUITE_P(Rows, EveryRow, ::testing::ValuesIn(class_rows()), ROW_NAME());

TEST(ClassTables, EveryNameResolves) {
    std::size_t names = 0;
    for (const CLASS_ROW& r : class_rows())
        for (const std::string& n : r.names) {
            EXPECT_NE(library().symbol(n), nullptr) << n;
            ++names;
        }
    // Without this the test would pass when the tables yield no class rows at all, since the loops
    // would have nothing to look up.
    EXPECT_GT(names, 0u);
}

}  // namespace

namespace {

// Hints 2 to 5 end in the internal errors of the hint classification in every
// rule that decides on the class (every value given, no flag set).
TEST(ClassTables, HintsTwoToFiveAreInternalErrorsWhereTheClassIsAsked) {
    // Indexed by hint - 2, so the order of the texts has to follow the hints 2, 3, 4 and 5.
    const char* const texts[] = {"protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X1",
                                 "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X4",
                                 "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X8",
                                 "protocol_hint != CDB_CDR_PROTOCOL_HINT_SONET"};
    for (const CLASS_ROW& row : class_rows()) {
        if (!row.uses_class) continue;
        for (int32_t hint = 2; hint <= 5; ++hint) {
            BYTES rec(row.size);
            rec.set(row.values[0], hint);
            // Every valid byte is set so that the rule gets as far as classifying the hint; a rule
            // that finds its input not valid may answer earlier. The qualifiers themselves stay 0.
            for (const MEMBER& v : row.valids) rec.set(v, 1);
            std::string error;
            bool answer = false;
            try {
                call(row.names[0], rec, FLAGS{}, "[]", answer);
            } catch (const ERR_MSG_EXCEPTION& e) {
                error = e.text();
            }
            // error is still empty when nothing was thrown, so a missing error fails here as well
            // as a wrong text.
            EXPECT_EQ(error, texts[hint - 2]) << row.table << ":" << row.line << " hint " << hint;
        }
    }
}

}  // namespace
