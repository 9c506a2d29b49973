// Tokenizers, regular expressions and string conversions of the text layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dev_utility.h"
#include "diagpost.h"

namespace {
using STRINGS = std::vector<std::string>;

// S and D pass an explicit length, so the conversion itself does not stop at a NUL. The Replace
// case built as "fo\0o" with length 4 depends on this to hand all four characters to the code
// under test.
std::string S(const DEV_STRING& s) { return std::string(s.data(), s.size()); }
DEV_STRING D(const std::string& s) { return DEV_STRING(s.data(), s.size()); }

// Every token of a DEV_STRTOK over a writable copy of `text`.
STRINGS strtok_all(const std::string& text, const char* delimiters, bool merge, std::string* after = nullptr) {
    // The tokenizer overwrites delimiters with NULs, so it gets a private, writable, terminated
    // copy. buf has to outlive the loop that reads the tokens.
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    DEV_STRTOK tok(delimiters, merge);
    tok.set_string(buf.data());
    STRINGS out;
    // The bound turns a tokenizer that never reports its end into a failed comparison of 100
    // tokens instead of a hanging test.
    for (int guard = 0; guard < 100; ++guard) {
        char* t = tok.get_token();
        if (!t) break;
        // Each token is copied into a std::string at once, so the result stays valid after buf is
        // gone.
        out.emplace_back(t);
    }
    // Copies by the original length: the terminator added above is left out, while NULs written
    // over delimiters are kept for the caller to compare.
    if (after) after->assign(buf.data(), text.size());
    return out;
}

STRINGS tokenizer_all(const std::string& text, const char* delimiters, bool keep_empty, bool keep_delimiter) {
    DEV_TOKENIZER tok;
    tok.init(D(text), delimiters, keep_empty, keep_delimiter);
    STRINGS out;
    DEV_STRING t;
    // The guard is tested before get_token, so at most 100 tokens are taken. The loop normally
    // ends when get_token returns false.
    for (int guard = 0; guard < 100 && tok.get_token(t); ++guard) out.push_back(S(t));
    // The call that reports the end must also clear its output, so a caller cannot mistake the
    // previous token for a new one.
    EXPECT_TRUE(t.empty());
    return out;
}
}  // namespace

// ---------------------------------------------------------------------------

struct STRTOK_CASE {
    const char* text;
    const char* delimiters;
    bool merge;
    STRINGS tokens;
};

// Merging shortens a run of delimiters but does not remove a leading empty token. In "  abc" the
// first blank ends an empty token and the second is absorbed, giving "" and "abc"; without merging
// the second blank ends another empty token. An empty token is given only when more text follows
// it, so "," yields nothing while ",a" yields "" and "a".
TEST(DevStrtok, CutsTokensInPlace) {
    const STRTOK_CASE cases[] = {
        {"a,,b", ",", false, {"a", "", "b"}},
        {"a,,b", ",", true, {"a", "b"}},
        {"  abc", " \t\n", true, {"", "abc"}},
        {"  abc", " \t\n", false, {"", "", "abc"}},
        {",a", ",", false, {"", "a"}},
        {"a,", ",", false, {"a"}},  // no trailing empty token
        {"a,,", ",", false, {"a"}},  // the empty token before the end is not given
        {"", ",", false, {}},
        {",", ",", false, {}},
        {"abc", ",", true, {"abc"}},
        {"x\xff" "y", "\xff", true, {"x", "y"}},  // bytes above 127 index the table
    };
    for (const auto& c : cases) {
        // The printed text and merge flag identify the failing row, since several rows share the
        // same text.
        EXPECT_EQ(strtok_all(c.text, c.delimiters, c.merge), c.tokens) << c.text << " merge " << c.merge;
    }
}

// Pins the side effect on the caller's buffer. The text has 8 characters with delimiters at
// positions 0, 1, 3, 5 and 6, and each of them becomes a NUL, including the newline absorbed by
// merging after the tab.
TEST(DevStrtok, DefaultsLeaveNulsWhereDelimitersStood) {
    std::string after;
    const std::string text = "  a b\t\nc";
    EXPECT_EQ(strtok_all(text, " \t\n", true, &after), (STRINGS{"", "a", "b", "c"}));
    // The length 8 is required: built from the bare literal, the expected string would end at its
    // first NUL and be empty.
    EXPECT_EQ(after, std::string("\0\0a\0b\0\0c", 8));
}

TEST(DevStrtok, DefaultConstructorAndCopy) {
    char buf[] = "p q";
    DEV_STRTOK a(",", false);
    DEV_STRTOK b;  // " \t\n", merge
    // Assignment has to replace the delimiter set. Had a kept its comma, "p q" would come back as
    // a single token.
    a = b;
    a.set_string(buf);
    EXPECT_STREQ(a.get_token(), "p");
    EXPECT_STREQ(a.get_token(), "q");
    EXPECT_EQ(a.get_token(), nullptr);
    // Asking again after the end must keep returning null rather than read on past the buffer.
    EXPECT_EQ(a.get_token(), nullptr);
    DEV_STRTOK unset;
    // Without a set_string call there is no text, and get_token answers null.
    EXPECT_EQ(unset.get_token(), nullptr);
}

// ---------------------------------------------------------------------------

struct TOKENIZER_CASE {
    const char* text;
    const char* delimiters;
    bool keep_empty;
    // When set, a token carries the delimiter that ended it, so the last token has none unless the
    // text ends with one.
    bool keep_delimiter;
    STRINGS tokens;
};

// Without keep_empty, leading, repeated and trailing delimiters all vanish. With it, "a,,b" gives
// the middle empty token, but a trailing comma still adds nothing, so "a," gives just "a". With
// both flags the empty middle token becomes "," because its delimiter is attached. An empty
// delimiter set leaves the whole text as one token.
TEST(DevTokenizer, Tokens) {
    const TOKENIZER_CASE cases[] = {
        {"", ",", false, false, {}},
        {",,,", ",", false, false, {}},
        {"", ",", true, false, {}},
        {",,a,,b,,", ",", false, false, {"a", "b"}},
        {"a,,b", ",", true, false, {"a", "", "b"}},
        {",a", ",", true, false, {"", "a"}},
        {"a,", ",", true, false, {"a"}},
        {"a,b", ",", false, true, {"a,", "b"}},
        {"a,,b", ",", true, true, {"a,", ",", "b"}},
        {"{1, 2}", "{}, ", false, false, {"1", "2"}},
        {"abc", "", false, false, {"abc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tokenizer_all(c.text, c.delimiters, c.keep_empty, c.keep_delimiter), c.tokens)
            << c.text << " " << c.keep_empty << c.keep_delimiter;
    }
}

TEST(DevTokenizer, OverloadsRestartAndCallOperator) {
    DEV_TOKENIZER tok;
    DEV_STRING t;
    tok.init("x y", " ");
    EXPECT_TRUE(tok(t));
    EXPECT_EQ(S(t), "x");
    // restart goes back to the start of the same text and keeps the delimiters, so the first token
    // "x" is given a second time.
    tok.restart();
    EXPECT_TRUE(tok.get_token(t));
    EXPECT_EQ(S(t), "x");
    // A new init replaces both text and delimiters. Nothing of "x y" may remain, though its second
    // token was never fetched.
    tok.init(D("1;2"), D(";"), false, false);
    EXPECT_TRUE(tok(t));
    EXPECT_TRUE(tok(t));
    EXPECT_EQ(S(t), "2");
    EXPECT_FALSE(tok(t));
    // The end is a lasting state: a further call returns false again instead of starting over.
    EXPECT_FALSE(tok(t));
}

// ---------------------------------------------------------------------------

TEST(DevRegexp, RewritesClassEscapes) {
    struct CASE {
        const char* pattern;
        // The pattern expected after rewriting, in the form handed to the matching engine.
        std::string engine;
    };
    // Inside brackets \d, \w and \s expand to their bare character lists, since the brackets are
    // already there; outside they bring their own. A negated escape cannot be spliced into a list,
    // so it adds nothing and "[\D]" becomes "[]". Escaped parentheses lose the backslash and turn
    // into group marks, while "\." keeps it. A doubled backslash is consumed as a pair, so the d
    // in "\\d" stays a plain letter. A lone backslash at the end is dropped.
    const CASE cases[] = {
        {"[\\d\\s]", "[0-9 \t\n\r\f]"},
        {"[\\D]", "[]"},
        {"[\\W\\S]", "[]"},
        {"a\\(b\\)", "a(b)"},
        {"a\\.b", "a\\.b"},
        {"ab\\", "ab"},
        {"\\d\\D", "[0-9][^0-9]"},
        {"\\w\\W", "[a-zA-Z0-9_][^a-zA-Z0-9_]"},
        {"\\s\\S", "[ \t\n\r\f][^ \t\n\r\f]"},
        {"[\\w]", "[a-zA-Z0-9_]"},
        {"\\\\d", "\\\\d"},
        {"\\[\\d\\]", "\\[[0-9]\\]"},  // escaped brackets do not open a class
        {"^\\s*(BOOL_\\w+)\\s*=\\s*(\\w+)\\s*$",
         "^[ \t\n\r\f]*(BOOL_[a-zA-Z0-9_]+)[ \t\n\r\f]*=[ \t\n\r\f]*([a-zA-Z0-9_]+)[ \t\n\r\f]*$"},
    };
    for (const auto& c : cases) {
        DEV_STRING out;
        DEV_REGEXP::rewrite_pattern(c.pattern, out);
        EXPECT_EQ(S(out), c.engine) << c.pattern;
    }
}

struct MATCH_CASE {
    const char* pattern;
    // Chooses whether the pattern goes through rewrite_pattern. It decides what "\(a\)" means: a
    // group around a when true, literal parentheses when false.
    bool rewrite;
    const char* text;
    // Counts characters from the start of the text, so 0 is a successful empty match and differs
    // from failure.
    int matched;  // -1: no match
    // Only the groups listed are compared; an empty list leaves the groups of that row unchecked.
    STRINGS groups;  // groups 1..n
};

// The match must begin at the first character but need not reach the end, so "12-345xyz" matches 6
// characters. In the first row the 23 are 2 blanks, 12 for the name, 3 for " = ", 4 for "true",
// then a blank and a carriage return, which \s also accepts.
TEST(DevRegexp, MatchAnchorsGroupsAndLazyRepeats) {
    const MATCH_CASE cases[] = {
        {"^\\s*(BOOL_\\w+)\\s*=\\s*(\\w+)\\s*$", true, "  BOOL_IS_HARD = true \r", 23, {"BOOL_IS_HARD", "true"}},
        {"^\\s*(BOOL_\\w+)\\s*=\\s*(\\w+)\\s*$", true, "BOOL_X = a b", -1, {}},
        {"(\\d+)-(\\d+)", true, "12-345xyz", 6, {"12", "345"}},
        {"\\d+", true, "x12", -1, {}},                 // anchored at the start
        {"a(x)?b", true, "ab", 2, {""}},               // a group that took no part
        {"<(.+?)>", true, "<a><b>", 3, {"a"}},         // lazy repeat
        {"<(.+)>", true, "<a><b>", 6, {"a><b"}},
        {"x*", true, "abc", 0, {}},                    // an empty match is a match
        {"a\\.b", true, "a.b", 3, {}},
        {"a\\.b", true, "axb", -1, {}},
        {"\\(a\\)", true, "a", 1, {"a"}},
        {"\\(a\\)", false, "(a)", 3, {}},              // unchanged: escaped parentheses
        {"[\\D]", true, "x", -1, {}},                  // rejected pattern matches nothing
        {"\\w+$", true, "abc", 3, {}},
        {"abc$", true, "abcd", -1, {}},
    };
    for (const auto& c : cases) {
        DEV_REGEXP re(c.pattern, c.rewrite);
        const bool ok = re.match(D(c.text));
        EXPECT_EQ(ok, c.matched != -1) << c.pattern << " on " << c.text;
        EXPECT_EQ(re.characters_matched(), c.matched) << c.pattern << " on " << c.text;
        for (std::size_t i = 0; i < c.groups.size(); ++i) {
            DEV_STRING g;
            // Group 0 is the whole match, so entry i of the list belongs to group i + 1.
            re.group(static_cast<int>(i + 1), g);
            EXPECT_EQ(S(g), c.groups[i]) << c.pattern << " group " << i + 1;
        }
    }
}

TEST(DevRegexp, GroupPositionsAndCopies) {
    // (\w*) greedily takes all of "val", leaving nothing for the optional third group. That gives
    // a group which exists in the pattern but took no part in the match.
    DEV_REGEXP re("(\\w+)=(\\w*)(x)?", true);
    EXPECT_EQ(re.characters_matched(), -1);
    ASSERT_TRUE(re.match(D("key=val")));
    // Counts the whole match as well: group 0 plus the three in parentheses.
    EXPECT_EQ(re.groups(), 4u);
    EXPECT_EQ(re.group_begin(1), 0u);
    EXPECT_EQ(re.group_end(1), 3u);
    EXPECT_EQ(re.group_size(2), 3u);
    // A group that took no part reports npos at both ends, which differs from an empty group at a
    // real position. Its range is empty.
    EXPECT_EQ(re.group_begin(3), DEV_REGEXP::npos);
    EXPECT_EQ(re.group_end(3), DEV_REGEXP::npos);
    EXPECT_TRUE(re.group_range(3).empty());
    // Numbers outside the pattern's groups, 99 here and -1 below, give an empty result rather than
    // an error.
    EXPECT_TRUE(re.group_range(99).empty());
    DEV_STRING g;
    re.group(-1, g);
    EXPECT_TRUE(g.empty());

    DEV_REGEXP copy(re);
    // The copy also takes over the result of the last match: "key=val" is 7 characters.
    EXPECT_EQ(copy.characters_matched(), 7);
    ASSERT_TRUE(copy.match(D("a=b")));
    copy.group(2, g);
    EXPECT_EQ(S(g), "b");
    DEV_REGEXP assigned;
    assigned = copy;
    ASSERT_TRUE(assigned.match(D("zz=q")));
    assigned.group(1, g);
    EXPECT_EQ(S(g), "zz");
    // The original is not disturbed by its copies.
    re.group(1, g);
    EXPECT_EQ(S(g), "key");

    DEV_REGEXP none;
    // A regexp built without a pattern matches nothing and has no groups, not even group 0.
    EXPECT_FALSE(none.match(D("x")));
    EXPECT_EQ(none.groups(), 0u);
}

TEST(DevRegexp, Search) {
    struct CASE {
        const char* pattern;
        const char* text;
        // Position where the search starts. In "ab123cd45" position 5 is the c, so the first
        // number is already passed and "45" is found.
        std::size_t begin;
        bool found;
        const char* found_text;
        int matched;
    };
    const CASE cases[] = {
        {"\\d+", "ab123cd45", 0, true, "123", 3},
        {"\\d+", "ab123cd45", 5, true, "45", 2},
        {"x*", "abc", 0, false, "", -1},  // an empty match is no match
        {"^b", "ab", 0, false, "", -1},
        {"q", "abc", 0, false, "", -1},
    };
    for (const auto& c : cases) {
        DEV_REGEXP re(c.pattern, true);
        // Starts with other text to show that a failed search clears the output.
        DEV_STRING found("stale");
        EXPECT_EQ(re.search(D(c.text), found, c.begin), c.found) << c.pattern;
        EXPECT_EQ(S(found), c.found_text) << c.pattern;
        EXPECT_EQ(re.characters_matched(), c.matched) << c.pattern;
    }
    // The groups are those of the match found.
    DEV_REGEXP re("(\\w)=(\\d)", true);
    ASSERT_TRUE(re.search(D("-- a=1 b=2")));
    DEV_STRING g;
    re.group(1, g);
    EXPECT_EQ(S(g), "a");
    // Positions count from the start of the searched text: the match "a=1" follows the three
    // characters "-- ".
    EXPECT_EQ(re.group_begin(0), 3u);
    // A bounded search whose match ends at the bound: "b$" in "bc" over 1.
    DEV_REGEXP end("b$", true);
    EXPECT_TRUE(end.search(D("abc"), 1, 1));
    EXPECT_EQ(end.characters_matched(), 1);
}

TEST(DevRegexp, Replace) {
    struct CASE {
        const char* pattern;
        std::string text;
        std::size_t begin;
        // Number of characters from begin that may be searched; npos means up to the end of the
        // text.
        std::size_t length;
        const char* replacement;
        bool all;
        // Number of replacements made, which is 0 when nothing matched.
        int count;
        std::string result;
    };
    // A backslash followed by a digit inserts that group. Before any other character the backslash
    // stays, so "\x" is inserted as written. In "a=b c=d" the blank ends the first match, which
    // gives two swaps. Text outside the begin and length window is kept: "oooo" with begin 2
    // becomes "ooxx", and with length 2 "xxoo".
    const CASE cases[] = {
        {"o", "foo boo", 0, DEV_REGEXP::npos, "0", true, 4, "f00 b00"},
        {"o", "foo boo", 0, DEV_REGEXP::npos, "0", false, 1, "f0o boo"},
        {"q", "foo", 0, DEV_REGEXP::npos, "x", true, 0, "foo"},
        {"q", std::string("fo\0o", 4), 0, DEV_REGEXP::npos, "x", true, 0, "fo"},  // cut at the NUL
        {"(\\w+)=(\\w+)", "a=b c=d", 0, DEV_REGEXP::npos, "\\2=\\1", true, 2, "b=a d=c"},
        {"o", "foo", 0, DEV_REGEXP::npos, "\\\\", true, 2, "f\\\\\\\\"},  // two backslashes each
        {"o", "fo", 0, DEV_REGEXP::npos, "\\x", true, 1, "f\\x"},
        {"o", "fo", 0, DEV_REGEXP::npos, "y\\", true, 1, "fy"},          // a trailing backslash goes
        {"o", "fo", 0, DEV_REGEXP::npos, "<\\5>", true, 1, "f<>"},       // a group that does not exist
        {"o", "oooo", 2, DEV_REGEXP::npos, "x", true, 2, "ooxx"},
        {"o", "oooo", 0, 2, "x", true, 2, "xxoo"},                       // end stops the loop
        {"x*", "abc", 0, DEV_REGEXP::npos, "y", true, 0, "abc"},         // no loop on an empty match
        {"o", "foo", 10, DEV_REGEXP::npos, "x", true, 0, "foo"},         // begin beyond the text
    };
    for (const auto& c : cases) {
        DEV_REGEXP re(c.pattern, true);
        // replace edits its argument in place, so each row gets a fresh string.
        DEV_STRING text = D(c.text);
        EXPECT_EQ(re.replace(text, c.begin, c.length, c.replacement, c.all), c.count) << c.pattern;
        EXPECT_EQ(S(text), c.result) << c.pattern << " / " << c.replacement;
    }
    DEV_REGEXP re("b", true);
    DEV_STRING text("abc");
    // \0 stands for the whole match. The inserted "[b]" contains a b again, and the count of 1
    // shows that inserted text is not searched a second time.
    DEV_STRING repl("[\\0]");
    EXPECT_EQ(re.replace(text, 0, DEV_REGEXP::npos, repl, true), 1);
    EXPECT_EQ(S(text), "a[b]c");
    DEV_STRING self("b");
    EXPECT_EQ(re.replace(self, 0, DEV_REGEXP::npos, self, true), 1);  // replacement aliases the text
    EXPECT_EQ(S(self), "b");
}

// ---------------------------------------------------------------------------

TEST(DevGetline, KeepsDelimiterAndCr) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs("ab\ncd", f);
    // The stream was just written; it has to be repositioned before reading, and rewind also puts
    // it at the first byte.
    std::rewind(f);
    DEV_STRING line;
    EXPECT_TRUE(dev_getline(line, f, '\n'));
    EXPECT_EQ(S(line), "ab\n");
    EXPECT_TRUE(dev_getline(line, f, '\n'));
    // The last line has no delimiter in the file, so none is added. Only the next call, with
    // nothing left to read, returns false and empties the line.
    EXPECT_EQ(S(line), "cd");
    EXPECT_FALSE(dev_getline(line, f, '\n'));
    EXPECT_EQ(S(line), "");
    std::fclose(f);

    f = std::tmpfile();
    std::fputs("x\r\ny;z", f);
    std::rewind(f);
    EXPECT_TRUE(dev_getline(line, f, '\n'));
    EXPECT_EQ(S(line), "x\r\n");
    // The delimiter belongs to the call, not to the stream, so it may change between reads. The
    // read stops right after ";" and leaves "z" unread.
    EXPECT_TRUE(dev_getline(line, f, ';'));
    EXPECT_EQ(S(line), "y;");
    std::fclose(f);
}

TEST(DevStringChomp, TrailingCharacters) {
    // The whole trailing run is removed, not just one character, and a newline inside the text
    // stays.
    const std::pair<const char*, const char*> cases[] = {
        {"abc\n\n", "abc"}, {"abc", "abc"}, {"", ""}, {"\n", ""}, {"a\nb", "a\nb"}};
    for (const auto& c : cases) {
        DEV_STRING s = D(c.first);
        dev_string_chomp(s, '\n');
        EXPECT_EQ(S(s), c.second);
    }
}

TEST(DevNumberTests, Integers) {
    // An empty string counts as an integer, which matches dev_string_to_int giving 0 for it. The
    // only sign accepted is one leading minus with a digit after it; a plus or blanks are refused.
    const std::pair<const char*, bool> cases[] = {
        {"", true},    {"0", true},    {"123", true},  {"-5", true},  {"-", false}, {"1-2", false},
        {"--", false}, {"--1", false}, {"+1", false},  {" 1", false}, {"1 ", false}, {"12a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(dev_string_is_integer(D(c.first)), c.second) << '"' << c.first << '"';
}

TEST(DevNumberTests, Floats) {
    // The accepted form is not that of strtod. Blanks may surround the number but not split it,
    // and d works as an exponent letter. ".5" is refused while "+.5" passes, and "1." is refused
    // while "1.e5" passes. An exponent letter needs digits after it.
    const std::pair<const char*, bool> cases[] = {
        {"1", true},         {"-2.5", true},  {"+.5", true},   {"1.e5", true}, {"1.5E-3", true},
        {"7 ", true},        {"  -1.25e+3\t", true},           {"-e5", true},  {"2d3", true},
        {"", false},         {" ", false},    {".5", false},   {"1.", false},  {"1e", false},
        {"1e+", false},      {"1 2", false},  {"abc", false},  {"1e5.", false}, {"+", false},
        {"1e 5", false},     {"1.2.3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(dev_string_is_float(D(c.first)), c.second) << '"' << c.first << '"';
}

TEST(DevConversions, IntAndBool) {
    struct INT_CASE {
        const char* text;
        bool ok;
        int value;
    };
    // The limits of a 32-bit int are accepted and one above the upper limit is refused. The
    // smallest value is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied.
    const INT_CASE ints[] = {
        {"", true, 0},          {"42", true, 42},           {"-17", true, -17},
        {"12a", false, 99},     {"1-2", false, 99},         {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},             {"2147483648", false, 99},
        {"99999999999999999999999", false, 99},
    };
    for (const auto& c : ints) {
        // 99 is a marker: on failure the output must keep it, so callers can preset a default.
        int v = 99;
        EXPECT_EQ(dev_string_to_int(D(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    struct BOOL_CASE {
        const char* text;
        bool ok;
        bool value;
    };
    const BOOL_CASE bools[] = {{"true", true, true},   {"false", true, false}, {"True", false, true},
                               {" true", false, true}, {"1", false, true},     {"", false, true}};
    for (const auto& c : bools) {
        // Starting at true makes both outcomes visible: "false" must change it, and a refused text
        // must leave it alone. Only the exact lower-case words are accepted.
        bool v = true;
        EXPECT_EQ(dev_string_to_bool(D(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(DevConversions, LettersAndNumbers) {
    // Letters are digits 1 to 26 in base 26, in either case: "BZ" is 2 * 26 + 26 = 78 and "ab" is
    // 1 * 26 + 2 = 28. The empty string gives 0.
    const std::pair<const char*, int> letters[] = {
        {"", 0}, {"A", 1}, {"Z", 26}, {"AA", 27}, {"ab", 28}, {"BZ", 78}, {"zzzzzz", 321272406},
        {"ZZZZZZZZZZZZ", -1}};  // beyond an int: -1, never a wrapped value
    for (const auto& c : letters) EXPECT_EQ(dev_letters_to_number(c.first), c.second) << c.first;

    // Counting starts at 0 here and at 1 in dev_letters_to_number, so the two are off by one: 77
    // gives "BZ", which reads back as 78.
    const std::pair<int, const char*> numbers[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"},
                                                   {52, "BA"}, {77, "BZ"}};
    for (const auto& c : numbers) EXPECT_STREQ(dev_number_to_letters(c.first), c.second) << c.first;
    // The two values just outside the accepted range 0 to 77. Returning normally is reported as a
    // failure.
    for (int bad : {-1, 78}) {
        try {
            dev_number_to_letters(bad);
            ADD_FAILURE() << bad;
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), "number >=0 && number < 78");
            EXPECT_EQ(e.module_tag(), "DEV");
        }
    }
}

TEST(DevConversions, VecDouble) {
    struct CASE {
        const char* text;
        bool ok;
        std::vector<double> values;
    };
    // The first bad element is recorded as -1.0 and ends the conversion, so the 3 in "{1, x, 3}"
    // is never added. An element must satisfy the same rules as dev_string_is_float, which is why
    // ".5" fails.
    const CASE cases[] = {
        {"{1, 2.5,3}", true, {1.0, 2.5, 3.0}},
        {"{1, x, 3}", false, {1.0, -1.0}},
        {"{}", true, {}},
        {"", true, {}},
        {"{ -1.5e2 }", true, {-150.0}},
        {"{.5}", false, {-1.0}},
    };
    for (const auto& c : cases) {
        // The 9.0 must be gone afterwards, even for empty input: the output is replaced, not
        // extended.
        std::vector<double, MEM_STL_ALLOCATOR<double>> v{9.0};
        EXPECT_EQ(dev_string_to_vec_double(D(c.text), v), c.ok) << c.text;
        // Copied into a plain vector because vectors with different allocators are different types
        // and cannot be compared directly.
        EXPECT_EQ(std::vector<double>(v.begin(), v.end()), c.values) << c.text;
    }
}

TEST(DevConversions, VecString) {
    struct CASE {
        const char* text;
        bool ok;
        STRINGS values;
    };
    // Quotes protect blanks, commas and braces, and make an empty element possible. Outside quotes
    // the blanks around an element are dropped, and braces are not required.
    const CASE cases[] = {
        {"{\"a b\", \"\", c}", true, {"a b", "", "c"}},
        {"{a,b , c}", true, {"a", "b", "c"}},
        {"{\"x, {y}\"}", true, {"x, {y}"}},
        {"{}", true, {}},
        {"", true, {}},
        {"abc", true, {"abc"}},
        {"{\"abc}", false, {"ab"}},  // never closed: what was gathered
        {"{\"a b}", false, {"a "}},
        {"\"", false, {""}},
    };
    for (const auto& c : cases) {
        std::vector<DEV_STRING, MEM_STL_ALLOCATOR<DEV_STRING>> v{DEV_STRING("stale")};
        EXPECT_EQ(dev_string_to_vec_string(D(c.text), v), c.ok) << c.text;
        STRINGS got;
        for (const auto& s : v) got.push_back(S(s));
        EXPECT_EQ(got, c.values) << c.text;
    }
}

// Each failing call stops halfway, in an open quote or after a bad number. The good call that
// follows must start clean and return just its own single element.
TEST(DevConversions, ScratchStateDoesNotLeakBetweenCalls) {
    std::vector<DEV_STRING, MEM_STL_ALLOCATOR<DEV_STRING>> v;
    EXPECT_FALSE(dev_string_to_vec_string(D("{\"open"), v));
    EXPECT_TRUE(dev_string_to_vec_string(D("{z}"), v));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(S(v[0]), "z");
    std::vector<double, MEM_STL_ALLOCATOR<double>> d;
    EXPECT_FALSE(dev_string_to_vec_double(D("{1, x, 3}"), d));
    EXPECT_TRUE(dev_string_to_vec_double(D("{4}"), d));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0], 4.0);
}
