// The syntax layer of the delay-model text files: texts that read to a tree
// and print back to the same tree, malformed texts refused with their line,
// the keyword table and the typed value readers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "dygr_syntax_semantic.h"
#include "dygr_test_support.h"
#include "vx_test_support.h"

using namespace dygrtest;

namespace {

// Strings, children and which nodes carry braces agree.
std::string tree_difference(const DYGR_SYNTAX_NODE* a, const DYGR_SYNTAX_NODE* b, const std::string& where = "") {
    if (a->get_string() != b->get_string()) return where + ": '" + a->get_string() + "' vs '" + b->get_string() + "'";
    if ((a->get_num_opening_braces() > 0) != (b->get_num_opening_braces() > 0) ||
        (a->get_num_closing_braces() > 0) != (b->get_num_closing_braces() > 0))
        return where + "/" + a->get_string() + ": braces";
    if (a->get_num_children() != b->get_num_children()) return where + "/" + a->get_string() + ": children";
    for (int i = 0; i < a->get_num_children(); ++i) {
        std::string d = tree_difference(a->get_child_node(i), b->get_child_node(i), where + "/" + a->get_string());
        if (!d.empty()) return d;
    }
    return "";
}

DYGR_SYNTAX_PARSER parser_over() { return DYGR_SYNTAX_PARSER(std::list<std::string>(), "-+.:", false); }

struct TEXT_CASE {
    const char* text;
    int top_level;  // children of the root
};

class SyntaxTexts : public ::testing::TestWithParam<TEXT_CASE> {};

TEST_P(SyntaxTexts, ReadPrintAndReadAgainGiveTheSameTree) {
    DYGR_SYNTAX_PARSER first(std::list<std::string>(), "-+.:", false);
    DYGR_SYNTAX_NODE* root = first.build_syntax_tree_from_text(GetParam().text, "case");
    ASSERT_NE(root, nullptr) << first.get_error_text();
    EXPECT_EQ(root->get_string(), DYGR_SYNTAX_PARSER::get_root_string());
    EXPECT_EQ(root->get_num_children(), GetParam().top_level);
    DYGR_SYNTAX_PARSER second(std::list<std::string>(), "-+.:", false);
    DYGR_SYNTAX_NODE* again = second.build_syntax_tree_from_text(first.print_syntax_tree(), "printed");
    ASSERT_NE(again, nullptr) << second.get_error_text() << "\n" << first.print_syntax_tree();
    EXPECT_EQ(tree_difference(root, again), "") << first.print_syntax_tree();
    EXPECT_EQ(first.print_syntax_tree(), second.print_syntax_tree());
}

INSTANTIATE_TEST_SUITE_P(Syntax, SyntaxTexts,
                         ::testing::Values(TEXT_CASE{"", 0}, TEXT_CASE{"# only a comment\n", 0},
                                           TEXT_CASE{"DEVICE [ d1 ] SPEED_GRADE [ s ]", 2},
                                           TEXT_CASE{"A [ {B [ 1.5e-10 ] C [ -3 ]} {B [ +2.0E+05 ] C [ 0.95-1.05 ]} ]", 1},
                                           TEXT_CASE{"A [ {{B}} {C}} ] D", 2},
                                           TEXT_CASE{"X [ \"a name with spaces\" \"q\\\"uote\" \"back\\\\slash\" ]", 1},
                                           TEXT_CASE{"X [ \"\" ] LAB:3:left_side", 2},
                                           TEXT_CASE{"L1 [ L2 [ L3 [ L4 [ v ] ] ] ]\r\nL5", 2}),
                         vxtest::CASE_INDEX_NAME());

TEST(Syntax, TokensKeepTheExtraCharactersAndNodesTheirLines) {
    DYGR_SYNTAX_PARSER p = parser_over();
    const DYGR_SYNTAX_NODE* root =
        p.build_syntax_tree_from_text("RANGE [ 0.9500000000-1.0500000000 ]\n\n{ NAME [ 12_LAB:x.y ] }\nE [ -1.0e+30 ]", "t");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->get_num_children(), 3);
    EXPECT_EQ(root->get_child_node(0)->get_child_node(0)->get_string(), "0.9500000000-1.0500000000");
    EXPECT_EQ(root->get_child_node(1)->get_child_node(0)->get_string(), "12_LAB:x.y");
    EXPECT_EQ(root->get_child_node(1)->get_line_number_tag(), 3);
    EXPECT_EQ(root->get_child_node(1)->get_num_opening_braces(), 1);
    EXPECT_EQ(root->get_child_node(1)->get_num_closing_braces(), 1);
    EXPECT_EQ(root->get_child_node(2)->get_line_number_tag(), 4);
    // Without the extra characters a range is no single token.
    DYGR_SYNTAX_PARSER plain(std::list<std::string>(), "", false);
    EXPECT_EQ(plain.build_syntax_tree_from_text("A [ 1.5 ]", "t"), nullptr);
}

TEST(Syntax, PrintsOneNodePerLineIndentedByDepthWithShortLeafListsInline) {
    DYGR_SYNTAX_PARSER p = parser_over();
    std::string long_list = "WIDE [";
    for (int i = 0; i < 40; ++i) long_list += " v" + std::to_string(i);
    long_list += " ]";
    ASSERT_NE(p.build_syntax_tree_from_text("A [ {K [ 1 ] L [ x y ]} {K [ 2 ]} ] " + long_list + " B [ C [ D ] ]}", "t"),
              nullptr)
        << p.get_error_text();
    std::string expected = "A [\n  {K [ 1 ]\n  L [ x y ]}\n  {K [ 2 ]}\n]\nWIDE [\n";
    for (int i = 0; i < 40; ++i) expected += "  v" + std::to_string(i) + "\n";
    expected += "]\nB [\n  C [ D ]\n]}\n";
    EXPECT_EQ(p.print_syntax_tree(), expected);
}

// Every node read back from printed text is tagged with the line it stands
// on: the token is on that line, and a node that is not part of a one-line
// leaf list starts it (after its indentation and braces).
TEST(Syntax, NodesReadBackFromPrintedTextAreTaggedWithTheirOwnLines) {
    std::string text = "DEVICE [ d ] LIST [";
    for (int i = 0; i < 500; ++i) text += " " + std::to_string(i * 7919);
    text += " ] G [ {N [ 1.5e-10 ] M [ \"a b\" ]} {N [ 2 ] M [ LAB:3:x ] D [ E [ F [ 1 2 3 ] ] ]} ] TAIL";
    DYGR_SYNTAX_PARSER first = parser_over();
    ASSERT_NE(first.build_syntax_tree_from_text(text, "t"), nullptr) << first.get_error_text();
    const std::string printed = first.print_syntax_tree();
    const std::vector<std::string> lines = vxtest::split(printed, '\n');
    DYGR_SYNTAX_PARSER second = parser_over();
    const DYGR_SYNTAX_NODE* root = second.build_syntax_tree_from_text(printed, "printed");
    ASSERT_NE(root, nullptr) << second.get_error_text();
    EXPECT_EQ(second.print_syntax_tree(), printed);
    struct AT {
        const DYGR_SYNTAX_NODE* node;
        int depth;
        bool inline_leaf;
    };
    std::vector<AT> work;
    for (int i = 0; i < root->get_num_children(); ++i) work.push_back({root->get_child_node(i), 0, false});
    std::size_t checked = 0;
    while (!work.empty()) {
        AT at = work.back();
        work.pop_back();
        const int tag = at.node->get_line_number_tag();
        ASSERT_GE(tag, 1);
        ASSERT_LE(static_cast<std::size_t>(tag), lines.size());
        const std::string& line = lines[static_cast<std::size_t>(tag) - 1];
        std::string token = at.node->get_string();
        if (token.find(' ') != std::string::npos) token = "\"" + token + "\"";
        if (at.inline_leaf) {
            EXPECT_NE(line.find(" " + token), std::string::npos) << tag << ": " << line;
        } else {
            const std::string head = std::string(static_cast<std::size_t>(at.depth) * 2, ' ') +
                                     std::string(static_cast<std::size_t>(at.node->get_num_opening_braces()), '{') + token;
            EXPECT_EQ(line.compare(0, head.size(), head), 0) << tag << ": " << line;
        }
        ++checked;
        const bool children_inline = line.find(" ]") != std::string::npos && line.back() != '[';
        for (int i = 0; i < at.node->get_num_children(); ++i)
            work.push_back({at.node->get_child_node(i), at.depth + 1, children_inline});
    }
    EXPECT_GT(checked, 500u);
    // The long list is one value per line; no line is long.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 100u) << line;
}

TEST(Syntax, TokensLongerThanATextBlockAndManySmallOnesKeepTheirCharacters) {
    const std::string huge(100000, 'x');
    std::string text = "A [ " + huge + " \"" + huge + " y\" ]";
    for (int i = 0; i < 20000; ++i) text += " T" + std::to_string(i) + ".5e-10";
    DYGR_SYNTAX_PARSER p = parser_over();
    const DYGR_SYNTAX_NODE* root = p.build_syntax_tree_from_text(text, "t");
    ASSERT_NE(root, nullptr) << p.get_error_text();
    ASSERT_EQ(root->get_num_children(), 20001);
    EXPECT_EQ(root->get_child_node(0)->get_child_node(0)->get_string(), huge);
    EXPECT_EQ(root->get_child_node(0)->get_child_node(1)->get_string(), huge + " y");
    for (int i = 0; i < 20000; ++i) {
        const DYGR_SYNTAX_TEXT t = root->get_child_node(i + 1)->get_string();
        ASSERT_EQ(t, "T" + std::to_string(i) + ".5e-10");
        ASSERT_EQ(t.c_str()[t.size()], '\0');
    }
}

struct BAD_TEXT {
    const char* text;
    const char* error;
};

class SyntaxErrors : public ::testing::TestWithParam<BAD_TEXT> {};

TEST_P(SyntaxErrors, AreRefusedWithTheirLine) {
    DYGR_SYNTAX_PARSER p = parser_over();
    MSG_CAPTURE capture;
    EXPECT_EQ(p.build_syntax_tree_from_text(GetParam().text, "bad"), nullptr);
    EXPECT_EQ(p.get_root(), nullptr);
    EXPECT_NE(p.get_error_text().find(GetParam().error), std::string::npos) << p.get_error_text();
    EXPECT_TRUE(capture.has_debug(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(Syntax, SyntaxErrors,
                         ::testing::Values(BAD_TEXT{"A [ B", "'[' without ']' on line 1"},
                                           BAD_TEXT{"A\n]", "']' without '[' on line 2"},
                                           BAD_TEXT{"}", "'}' without a node before it on line 1"},
                                           BAD_TEXT{"A {", "'{' without a node after it"},
                                           BAD_TEXT{"[ A ]", "'[' without a node before it"},
                                           BAD_TEXT{"A [ B ] [ C ]", "A node's children given twice"},
                                           BAD_TEXT{"A \"open", "Unterminated quoted token"},
                                           BAD_TEXT{"A \"x\\n\"", "Bad escape"},
                                           BAD_TEXT{"A ; B", "Unexpected character on line 1"}),
                         vxtest::CASE_INDEX_NAME());

TEST(Syntax, NestingBeyondTheLimitIsRefusedNotRecursed) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "N [ ";
    DYGR_SYNTAX_PARSER p = parser_over();
    EXPECT_EQ(p.build_syntax_tree_from_text(deep, "deep"), nullptr);
    EXPECT_NE(p.get_error_text().find("Nesting too deep"), std::string::npos);
    // A deep tree made in memory is freed without recursion.
    DYGR_SYNTAX_NODE* root = new DYGR_SYNTAX_NODE("R", -1);
    DYGR_SYNTAX_NODE* at = root;
    for (int i = 0; i < 200000; ++i) at = at->add_child_node(new DYGR_SYNTAX_NODE("N", -1));
    delete root;
}

TEST(Syntax, FilesAreReadInOrderUnderOneRootAndAMissingOneGivesNoTree) {
    devtest::SCRATCH_DIR dir("dygr_syntax");
    std::string a = devtest::put_file(dir.path(), "a.fdi", "A [ 1 ]\n");
    std::string b = devtest::put_file(dir.path(), "b.fdi", "B\n");
    DYGR_SYNTAX_PARSER both({a, b}, "-+.:", true);
    const DYGR_SYNTAX_NODE* root = both.build_syntax_tree();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->get_num_children(), 2);
    EXPECT_EQ(root->get_child_node(1)->get_string(), "B");
    DYGR_SYNTAX_PARSER missing({a, dir.path() + "/none.fdi"}, "-+.:", false);
    EXPECT_EQ(missing.build_syntax_tree(), nullptr);
    EXPECT_NE(missing.get_error_text().find("none.fdi"), std::string::npos);
}

TEST(Syntax, DumpWritesTheWholeFileOrLeavesTheOldOne) {
    devtest::SCRATCH_DIR dir("dygr_dump");
    DYGR_SYNTAX_NODE* root = new DYGR_SYNTAX_NODE(DYGR_SYNTAX_PARSER::get_root_string(), -1);
    root->add_child_node(new DYGR_SYNTAX_NODE("A", -1))->add_child_node(new DYGR_SYNTAX_NODE("v", -1));
    root->wrap_children_with_braces();
    DYGR_SYNTAX_PARSER printer(root);
    const std::string target = dir.path() + "/out.fdi";
    ASSERT_TRUE(printer.dump_syntax_tree(target));
    EXPECT_EQ(vxtest::read_file(target), "{A [ v ]}\n");
    EXPECT_FALSE(printer.dump_syntax_tree(dir.path() + "/no/such/dir/out.fdi"));
    std::size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);  // no temporary left behind
}

TEST(Keywords, TheTableHasTheFixedTextsAndDistinctWords) {
    DYGR_SEMANTIC_PARSER k;
    EXPECT_STREQ(k.get_keyword_string_from_enum(DYGR_KEYWORD_DEVICE), "DEVICE");
    EXPECT_STREQ(k.get_keyword_string_from_enum(DYGR_KEYWORD_SPEED_GRADE), "SPEED_GRADE");
    EXPECT_STREQ(k.get_keyword_string_from_enum(DYGR_KEYWORD_ELEMENT_DELAYS), "ELEMENT_DELAYS");
    EXPECT_STREQ(k.get_keyword_string_from_enum(DYGR_KEYWORD_SWITCH_DELAYS), "SWITCH_DELAYS");
    EXPECT_STREQ(k.get_keyword_string_from_enum(DYGR_KEYWORD_LAB_OUTPUT_MODE_DELTA_DELAYS),
                 "LAB_OUTPUT_MODE_DELTA_DELAYS");
    EXPECT_EQ(NUM_DYGR_SEMANTIC_KEYWORDS, 56);
    EXPECT_EQ(DYGR_KEYWORD_POWER_SETTING, 55);
    std::set<std::string> texts;
    for (int v = 0; v < NUM_DYGR_SEMANTIC_KEYWORDS; ++v) {
        if (v == 7 || v == 8) {
            EXPECT_FALSE(k.has_keyword_string_from_enum(v));
            continue;
        }
        ASSERT_TRUE(k.has_keyword_string_from_enum(v)) << v;
        std::string text = k.get_keyword_string_from_enum(v);
        EXPECT_TRUE(texts.insert(text).second) << text;
        EXPECT_EQ(k.get_keyword_enum_from_string(text), v);
    }
    EXPECT_FALSE(k.has_keyword_string_from_enum(-1));
    EXPECT_FALSE(k.has_keyword_string_from_enum(56));
    EXPECT_FALSE(k.has_keyword_enum_from_string("device"));
    EXPECT_EQ(internal_error_of([&] { k.get_keyword_string_from_enum(56); }),
              "keyword > DYGR_KEYWORD_INVALID && keyword < NUM_DYGR_SEMANTIC_KEYWORDS");
    EXPECT_EQ(internal_error_of([&] { k.get_keyword_string_from_enum(7); }), "has_keyword_string_from_enum(keyword)");
    EXPECT_EQ(internal_error_of([&] { k.get_keyword_enum_from_string("NOT_A_KEYWORD"); }),
              "has_keyword_enum_from_string(text)");
}

struct VALUE_CASE {
    const char* kind;  // i integer, f float, r range, b flag
    const char* text;
    bool ok;
    double first, second;
};

class SemanticValues : public ::testing::TestWithParam<VALUE_CASE> {};

TEST_P(SemanticValues, ReadOrRefuseTheValueChild) {
    const VALUE_CASE& c = GetParam();
    DYGR_SYNTAX_NODE key("K", 7);
    key.add_child_node(new DYGR_SYNTAX_NODE(c.text, 7));
    DYGR_SEMANTIC_PARSER p;
    std::string error = internal_error_of([&] {
        switch (c.kind[0]) {
        case 'i': EXPECT_EQ(p.get_integer_data_from_node(&key), static_cast<int>(c.first)); break;
        case 'f': EXPECT_FLOAT_EQ(p.get_float_data_from_node(&key), static_cast<float>(c.first)); break;
        case 'b': EXPECT_EQ(p.get_bool_data_from_node(&key), c.first != 0); break;
        default: {
            auto r = p.get_float_range_from_node(&key);
            EXPECT_FLOAT_EQ(r.first, static_cast<float>(c.first));
            EXPECT_FLOAT_EQ(r.second, static_cast<float>(c.second));
        }
        }
    });
    if (c.ok) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_NE(error.find("Malformed"), std::string::npos) << error;
        EXPECT_NE(error.find("line 7"), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Semantic, SemanticValues,
    ::testing::Values(VALUE_CASE{"i", "-25536", true, -25536, 0}, VALUE_CASE{"i", "2147483647", true, 2147483647, 0},
                      VALUE_CASE{"i", "2147483648", false, 0, 0}, VALUE_CASE{"i", "12x", false, 0, 0},
                      VALUE_CASE{"i", "1.5", false, 0, 0}, VALUE_CASE{"f", "1.2500000000e-10", true, 1.25e-10, 0},
                      VALUE_CASE{"f", "1.0000000150e+30", true, 1e30, 0}, VALUE_CASE{"f", "1e39", false, 0, 0},
                      VALUE_CASE{"f", "nan", false, 0, 0}, VALUE_CASE{"f", "inf", false, 0, 0},
                      VALUE_CASE{"f", "0.5e", false, 0, 0}, VALUE_CASE{"r", "0.9500000000-1.0500000000", true, 0.95, 1.05},
                      VALUE_CASE{"r", "-0.5--0.25", true, -0.5, -0.25}, VALUE_CASE{"r", "0.95", false, 0, 0},
                      VALUE_CASE{"r", "0.95-", false, 0, 0}, VALUE_CASE{"r", "0.9-1.0-2", false, 0, 0},
                      VALUE_CASE{"b", "TRUE", true, 1, 0}, VALUE_CASE{"b", "FALSE", true, 0, 0},
                      VALUE_CASE{"b", "true", false, 0, 0}),
    vxtest::CASE_INDEX_NAME());

TEST(Semantic, FloatsReadBackAsTheLibraryReadsThem) {
    // The printed forms of delays, rc values and factors, over many magnitudes.
    DYGR_SEMANTIC_PARSER p;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> digits(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-25, 31);
    for (int i = 0; i < 20000; ++i) {
        const float value = static_cast<float>((i % 2 ? -1 : 1) * digits(random) * std::pow(10.0, exponent(random)));
        char text[64];
        std::snprintf(text, sizeof text, i % 3 ? "%.10e" : "%.10f", static_cast<double>(value));
        DYGR_SYNTAX_NODE key("K", 1);
        key.add_child_node(new DYGR_SYNTAX_NODE(text, 1));
        const float expected = static_cast<float>(std::strtod(text, nullptr));
        if (!std::isfinite(expected)) continue;
        float got = 0;
        ASSERT_EQ(internal_error_of([&] { got = p.get_float_data_from_node(&key); }), "") << text;
        ASSERT_EQ(got, expected) << text;
        if (i % 3) {
            ASSERT_EQ(got, value) << text;  // ten decimals in exponent form keep every float
        }
    }
}

TEST(Semantic, AKeywordNeedsExactlyOneLeafValue) {
    DYGR_SEMANTIC_PARSER p;
    DYGR_SYNTAX_NODE none("K", 3);
    EXPECT_NE(internal_error_of([&] { p.get_integer_data_from_node(&none); }).find("needs one value"),
              std::string::npos);
    DYGR_SYNTAX_NODE deep("K", 3);
    deep.add_child_node(new DYGR_SYNTAX_NODE("V", 3))->add_child_node(new DYGR_SYNTAX_NODE("1", 3));
    EXPECT_NE(internal_error_of([&] { p.get_string_data_from_node(&deep); }).find("needs one value"),
              std::string::npos);
}

}  // namespace
