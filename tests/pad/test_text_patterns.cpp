// The line patterns of the PAD and PKG readers: the quick scan of plain lines
// takes exactly the lines and groups the regular expression takes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dev_text_block_reader.h"

namespace {

// One line pattern described twice: as a regular expression, and as the shape, word and value kind
// the scan works from. The two must be changed together. The groups count, 0 to 2, tells the
// helpers how many captures to ask for and compare.
struct PATTERN_CASE {
    const char* name;
    const char* regexp;
    DEV_TEXT_PATTERN::SHAPE shape;
    const char* word;
    DEV_TEXT_PATTERN::VALUE value;
    int groups;
};

using P = DEV_TEXT_PATTERN;
// TYPED rows capture the name after the word and then the value. NAMED rows have a fixed name, so
// the value is their one group: "PAD_IDS = 1, 2  " gives "1, 2", because the lazy group leaves the
// trailing blanks to the end of the expression.
const PATTERN_CASE k_patterns[] = {
    {"bool", DEV_PATTERN_BOOL, P::TYPED, "BOOL_", P::NAME, 2},
    {"int", DEV_PATTERN_INT, P::TYPED, "INT_", P::ANY, 2},
    {"string", DEV_PATTERN_STRING, P::TYPED, "STRING_", P::QUOTED, 2},
    {"vec_string", DEV_PATTERN_VEC_STRING, P::TYPED, "VEC_STRING_", P::BRACED, 2},
    {"string_hash", DEV_PATTERN_STRING_HASH, P::TYPED, "STRING_HASH_", P::ANY, 2},
    {"pad ids", "^\\s*PAD_IDS\\s*=\\s*(.+?)\\s*$", P::NAMED, "PAD_IDS", P::ANY, 1},
    {"pin count", "^\\s*INT_NUM_PINS\\s*=\\s*(\\w+)\\s*$", P::NAMED, "INT_NUM_PINS", P::NAME, 1},
    {"pin", "^\\s*pin\\s+(\\w+)\\s*$", P::HEADER, "pin", P::ANY, 1},
    {"end", DEV_PATTERN_END, P::WORD_LINE, "end", P::ANY, 0},
    {"table row", DEV_PATTERN_2D_INT_CONTINUATION, P::ROW, "{", P::ANY, 1},
};

// What the pattern takes of a line: whether it matches, and its groups.
struct TAKEN {
    bool match = false;
    std::string first, second;
    bool operator==(const TAKEN& o) const { return match == o.match && first == o.first && second == o.second; }
};

// Makes control and high bytes visible in failure messages: a CR prints as \x0d. The loop variable
// is unsigned so that a byte such as 0xE9 prints as two digits and is not sign-extended.
std::string show(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// The outputs start as "stale", so a take that matches but forgets to write a group shows up as a
// difference. Groups the pattern lacks are passed as null, and after a failed match the outputs
// are ignored, whatever they hold.
TAKEN by_scan(DEV_TEXT_PATTERN& pattern, const PATTERN_CASE& c, const DEV_STRING& line) {
    DEV_STRING first("stale"), second("stale");
    TAKEN t;
    const DEV_LINE_START at(line);
    t.match = pattern.take(at, c.groups > 0 ? &first : nullptr, c.groups > 1 ? &second : nullptr);
    // Copies by pointer and size, since a group may contain a NUL byte that would cut a plain C
    // string short.
    if (t.match && c.groups > 0) t.first.assign(first.data(), first.size());
    if (t.match && c.groups > 1) t.second.assign(second.data(), second.size());
    return t;
}

TAKEN by_regexp(DEV_REGEXP& regexp, const PATTERN_CASE& c, const DEV_STRING& line) {
    TAKEN t;
    t.match = regexp.match(line);
    DEV_STRING g;
    if (t.match && c.groups > 0) {
        regexp.group(1, g);
        t.first.assign(g.data(), g.size());
    }
    if (t.match && c.groups > 1) {
        regexp.group(2, g);
        t.second.assign(g.data(), g.size());
    }
    return t;
}

// The pattern of a case both ways.
struct BOTH {
    // Built once per case and reused for all its lines, so a result that depended on an earlier
    // line would show up too.
    explicit BOTH(const PATTERN_CASE& c) : pattern(c.regexp, c.shape, c.word, c.value), regexp(c.regexp, true) {}
    DEV_TEXT_PATTERN pattern;
    DEV_REGEXP regexp;
};

void expect_same(const PATTERN_CASE& c, BOTH& both, const std::string& text) {
    DEV_TEXT_PATTERN& pattern = both.pattern;
    DEV_REGEXP& regexp = both.regexp;
    // The explicit size keeps NUL bytes inside the line instead of ending it there.
    const DEV_STRING line(text.data(), text.size());
    const TAKEN scanned = by_scan(pattern, c, line);
    const TAKEN expected = by_regexp(regexp, c, line);
    EXPECT_EQ(scanned.match, expected.match) << c.name << ": \"" << show(text) << "\"";
    EXPECT_EQ(scanned.first, expected.first) << c.name << ": \"" << show(text) << "\"";
    EXPECT_EQ(scanned.second, expected.second) << c.name << ": \"" << show(text) << "\"";
}

// Lines at the edges of each shape: blanks around every part, empty and
// blank values, missing or extra characters, CR, NUL and control bytes.
TEST(DevTextPattern, EdgeLinesTakeWhatTheRegexpTakes) {
    // Entries with a NUL are built with their length, which must count the NUL and what follows:
    // "BOOL_A = true" is 13 characters, so with the NUL and the x it is 15.
    const std::vector<std::string> lines = {
        "", " ", "\t", "BOOL_A = true", "  BOOL_A=true  ", "BOOL_A = true\r", "BOOL_A = tr ue", "BOOL_ = true",
        "BOOL_A =", "BOOL_A = ", "BOOL_A =  \t", "BOOL_A true", "BOOL_A = -1", "\tBOOL_A\t=\ttrue\t",
        "BOOL_A = true\v", "\vBOOL_A = true", "BOOL_A = true\f", "BOOL_A = t\x01", std::string("BOOL_A = true\0x", 15),
        "INT_A = 5", "INT_A = 5 6  ", "INT_A = {1, 2}", "INT_A = ", "INT_A =  ", "INT_A = \t", "INT_A=x", "INT_AB",
        "INT_A = \xff", "INT_A = 5\r", "INT_A = a\rb", std::string("INT_A = 5\0 6", 12), "INT_A- = 5", "INT_A = =",
        "STRING_A = \"x\"", "STRING_A = \"\"", "STRING_A = \"a b\"  ", "STRING_A = \"a\"b\"", "STRING_A = \"a",
        "STRING_A = x", "STRING_A = \"a\" x", "STRING_A = \"a\r\"", "STRING_A = \"\xc3\xa9\"", "STRING_A= \"\"\"",
        "VEC_STRING_A = {\"a\", \"b\"}", "VEC_STRING_A = {}", "VEC_STRING_A = {x}", "VEC_STRING_A = {x} y",
        "VEC_STRING_A = {x}} ", "VEC_STRING_A = x}", "VEC_STRING_A = {", "VEC_STRING_A = {}}",
        "STRING_HASH_A = { a -> b }", "STRING_HASH_A = {", "PAD_IDS = 1, 2", "PAD_IDS=3", "PAD_IDS = ",
        "PAD_IDSX = 3", "PAD_IDS 3", "INT_NUM_PINS = 4", "INT_NUM_PINS = 4 5", "INT_NUM_PINS = -4",
        "INT_NUM_PINSX = 4", "INT_NUM_PINS =", "pin 0", "pin  12 ", "pin", "pin ", "pins 3", "pin 1 2", "pin\t7",
        "pin -1", "pin a_b", "end", " end ", "end\r", "ending", "end x", "\tend\t",
        "{ 1 2 }", "\t{ 1 2 }}", "  {x}  \t", "{}", "{}}", "{{}", "{{}}", "{x}", "{ }", "{\t}", "{x} y", "{x}y}",
        "{ 1 }\r", "{ 1 }\v", "\v{ 1 }", "{ \xe9 }", std::string("{ \0 }", 5), "{", "{{", "}", "{ 1 }}}", "x{1}",
        "{ 1 2", " {}} ", "{ 1 } }",
    };
    // Each line is tried against each pattern, so a line written for one shape also tests that the
    // others agree on it.
    for (const PATTERN_CASE& c : k_patterns) {
        BOTH both(c);
        for (const std::string& line : lines) expect_same(c, both, line);
    }
}

// A line is plain when every byte is printable ASCII or a tab: each byte
// value at each place of lines around the eight-byte words, and the start
// past blanks as std::isspace finds it.
TEST(DevLineStart, PlainAndStartOfEveryByteAtEveryPlace) {
    // Sizes below, at and just past one word, one byte past two words, and three whole words, so
    // both full words and leftover bytes are covered.
    for (const std::size_t size : {1u, 7u, 8u, 9u, 17u, 24u}) {
        for (std::size_t at = 0; at < size; ++at) {
            for (int b = 0; b < 256; ++b) {
                // The filler is plain and not blank, so the one changed byte decides both results.
                // A vertical tab at place 0 makes the line not plain, yet the start still moves to
                // 1; at any later place the start stays 0.
                DEV_STRING line(size, 'a');
                line[at] = static_cast<char>(b);
                const bool expected = (b >= 0x20 && b <= 0x7E) || b == '\t';
                const DEV_LINE_START start(line);
                ASSERT_EQ(start.plain, expected) << size << " " << at << " " << b;
                std::size_t p = 0;
                while (p < line.size() && std::isspace(static_cast<unsigned char>(line[p]))) ++p;
                ASSERT_EQ(start.p, p) << size << " " << at << " " << b;
            }
        }
    }
}

// Random lines built from the pieces of every shape.
TEST(DevTextPattern, RandomLinesTakeWhatTheRegexpTakes) {
    // Blank, equals sign and quote appear twice so that they are drawn more often.
    const std::vector<std::string> pieces = {
        " ", " ", "\t", "=", "=", "\"", "\"", "{", "}", ",", "->", "-", "1", "42", "a", "Z", "_", "x y", "#", "\r",
        "\v", "\f", std::string(1, '\0'), "\x01", "\xe9", "BOOL_", "INT_", "STRING_", "VEC_STRING_", "STRING_HASH_",
        "PAD_IDS", "INT_NUM_PINS", "pin", "end", "KEY_0", "true"};
    // The fixed seed gives the same lines on every run, so a failure can be repeated. The cases
    // share one generator, so a change to the pieces or to the order of the cases changes the
    // lines that follow.
    std::mt19937 random(20261226);
    for (const PATTERN_CASE& c : k_patterns) {
        BOTH both(c);
        for (int n = 0; n < 3000; ++n) {
            // Mostly lines that begin with the word, as the readers see them.
            std::string line = random() % 4 ? std::string(random() % 3, ' ') + c.word : std::string();
            // Zero to six pieces; with zero the line is just the word after its blanks, or empty.
            const int count = static_cast<int>(random() % 7);
            for (int i = 0; i < count; ++i) line += pieces[random() % pieces.size()];
            expect_same(c, both, line);
            // Stops at the first line that differs, as thousands more could fail for the same
            // reason.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
