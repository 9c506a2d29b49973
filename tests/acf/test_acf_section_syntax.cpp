// The section syntax of old-format project and settings files: the scanner's
// tokens, the parser's statements, sections and error recovery, and what an
// ACF_FILE then holds (accepted and refused assignments, section lookups,
// finding the file on disk).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "acf_file.h"
#include "acf_maps.h"
#include "acf_msgs.h"
#include "acf_scanner.h"
#include "acf_test_storage.h"
#include "diagpost.h"
#include "vx_test_support.h"

namespace {

// ---- scanner -------------------------------------------------------------------------------

std::string token_list(const std::string& text) {
    // The names are indexed by the token kind, so their order must follow ACF_TOKEN_KIND. A kind
    // added in the middle would shift all names behind it.
    static const char* const names[] = {"END", "CE", "--", "->", "W", ":", ",", "=", ";", "{", "}", "(", ")", "S"};
    // The scanner gets a pointer and a length, so the end of the text is given by the length and
    // not by a terminator.
    ACF_SCANNER scanner(text.data(), text.size());
    std::string out;
    for (;;) {
        const ACF_TOKEN_KIND kind = scanner.next();
        // The end token is not printed, so empty input yields an empty list.
        if (kind == ACF_TOKEN_END) break;
        if (!out.empty()) out += ' ';
        out += names[kind];
        // Only these kinds show their text in angle brackets; for the others the kind already says
        // it all. Quotes and resolved escapes therefore become visible in the expected strings.
        if (kind == ACF_TOKEN_WORD || kind == ACF_TOKEN_STRAY || kind == ACF_TOKEN_COMMENT_END)
            out += "<" + scanner.text() + ">";
    }
    return out;
}

struct TOKEN_CASE {
    const char* name;
    std::string text;
    const char* tokens;
};

class AcfScannerTest : public ::testing::TestWithParam<TOKEN_CASE> {};

TEST_P(AcfScannerTest, Tokens) { EXPECT_EQ(token_list(GetParam().text), GetParam().tokens); }

INSTANTIATE_TEST_SUITE_P(
    Cases, AcfScannerTest,
    ::testing::Values(
        TOKEN_CASE{"hyphen_inside_word", "a-b", "W<a> S<-> W<b>"},
        TOKEN_CASE{"dash_and_arrow", "--x->y", "-- W<x> -> W<y>"},
        TOKEN_CASE{"singles", "{}(),:=;", "{ } ( ) , : = ;"},
        TOKEN_CASE{"word_characters", "a%b@c`d!#$&'*+./?[\\]^_|~", "W<a%b@c`d!#$&'*+./?[\\]^_|~>"},
        TOKEN_CASE{"escaped_quote_in_bare_word", "a\\\"b", "W<a\"b>"},
        TOKEN_CASE{"quoted_with_blank", "x \"q v\" ;", "W<x> W<q v> ;"},
        TOKEN_CASE{"quoted_escaped_quote", "\"a\\\"b\"", "W<a\"b>"},
        TOKEN_CASE{"quoted_two_backslashes_stay", "\"a\\\\b\"", "W<a\\\\b>"},
        TOKEN_CASE{"quoted_ends_at_last_escaped_quote", "\"abc\\\"de\nz", "W<abc\\> W<de> W<z>"},
        TOKEN_CASE{"unclosed_quote_is_stray", "\"abc\nz", "S<\"> W<abc> W<z>"},
        TOKEN_CASE{"comment_end", "; \t% my note \r\nz", "CE<; \t% my note \r\n> W<z>"},
        TOKEN_CASE{"comment_end_needs_line_feed", ";% x", "; W<%> W<x>"},
        TOKEN_CASE{"percent_elsewhere_is_a_word", "% x;", "W<%> W<x> ;"},
        TOKEN_CASE{"block_comment", "a /* b\n c */ d", "W<a> W<d>"},
        TOKEN_CASE{"block_comment_needs_non_word_char", "/*b */", "W</*b> W<*/>"},
        TOKEN_CASE{"open_block_comment_ends_input", "a /* b ; c", "W<a>"},
        TOKEN_CASE{"line_comment", "a // b c\nd", "W<a> W<d>"},
        TOKEN_CASE{"line_comment_without_line_feed_is_a_word", "a //b c", "W<a> W<//b> W<c>"},
        TOKEN_CASE{"stray_characters", std::string("<>\x01\x7f\x80", 5), "S<<> S<>> S<\x01> S<\x7f> S<\x80>"},
        TOKEN_CASE{"crlf_is_blank", "a\r\nb", "W<a> W<b>"}),
    [](const ::testing::TestParamInfo<TOKEN_CASE>& info) { return std::string(info.param.name); });

// ---- parser and file contents -----------------------------------------------------------------

class AcfSectionSyntaxTest : public ::testing::Test {
protected:
    // The factory takes the storage's address, which is why storage is declared before factory and
    // so is built first and destroyed last.
    AcfSectionSyntaxTest() : factory(&storage) {}

    // The file is returned even if parsing failed, so that a test can look at what a failed parse
    // leaves in it. The result of the parse itself goes out through ok.
    std::unique_ptr<ACF_FILE> parse(const std::string& text, ACF_FILE_TYPE_ENUM type, bool* ok = nullptr) {
        // The path is only a label here, as the text comes from memory and nothing is read from
        // disk.
        std::unique_ptr<ACF_FILE> file(new ACF_FILE("/old/top.csf", type, &factory));
        const bool parsed = acf_parse_section_syntax(file.get(), text.data(), text.size());
        if (ok) *ok = parsed;
        return file;
    }

    // The form follows the section syntax: "--" for an ignored assignment, then source, target,
    // variable, value and the note. An ignored DEVICE with value X reads "--DEVICE=X". Source,
    // target and comments are dereferenced without a check, so they must be empty strings and not
    // null where absent.
    static std::string describe(const ACF_ASSIGNMENT* a) {
        std::string out = a->is_ignored() ? "--" : "";
        if (*a->get_source()) out += std::string(a->get_source()) + "->";
        if (*a->get_target()) out += std::string(a->get_target()) + ":";
        out += std::string(a->get_variable_string()) + "=" + a->get_unmodified_value(true);
        if (*a->get_comments()) out += std::string("%") + a->get_comments();
        return out;
    }

    // "TYPE(id){a;b} ... | refused: c;d"
    static std::string dump(ACF_FILE& file) {
        std::string out;
        // The none type with a null identifier selects all sections that the file kept, in file
        // order.
        for (ACF_SECTION* s : *file.get_sections(ACF_SECTION_TYPE_NONE, nullptr)) {
            if (!out.empty()) out += ' ';
            // The type is printed as its number, so the expected texts depend on the values of the
            // enum: CHIP(top) appears as "24(top)". Renumbering the section types would break the
            // cases.
            out += std::to_string(static_cast<int>(s->get_type())) + "(" + s->get_identifier() + "){";
            bool first = true;
            // The order of this list is part of the expected text. FILES and the action points
            // keep the order of the file. A CHIP section sorts by variable first and target
            // second, so z:IO_STANDARD comes before a:LOCATION, and a:LOCATION before b:LOCATION.
            for (ACF_ASSIGNMENT* a : *s->get_assignment_list(ACF_VARIABLE_TYPE_NONE)) {
                if (!first) out += ';';
                first = false;
                out += describe(a);
            }
            out += '}';
        }
        // Refused assignments belong to the file and not to a section, so they show up even where
        // their section was dropped. With no section kept the text begins with the blank, as in "
        // | refused: DEVICE=X".
        if (file.has_refused_assignments()) {
            out += " | refused:";
            for (std::size_t i = 0; i < file.get_refused_assignment_count(); ++i)
                out += " " + describe(file.get_refused_assignment(i));
        }
        return out;
    }

    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT_FACTORY factory;
};

struct PARSE_CASE {
    const char* name;
    // The kind of file decides which sections are kept. CHIP stays in a compiler settings file,
    // but in a project settings file it is dropped and its DEVICE is refused.
    ACF_FILE_TYPE_ENUM type;
    std::string text;
    // False stands for errors the parser cannot get past: a bad section header, a statement
    // outside a section, or the end of the input inside a body or while skipping. A skipped
    // statement, a dropped section or a refused assignment still counts as parsed.
    bool parses;
    // The expected dump. It is empty in every case that fails to parse, even if a complete section
    // came before the error, because a failed parse leaves nothing behind.
    const char* contents;
};

// Joining the fixture with the parameter interface gives the parameterised test the same parse and
// dump helpers that the plain tests use.
class AcfSectionSyntaxParse : public AcfSectionSyntaxTest, public ::testing::WithParamInterface<PARSE_CASE> {};

TEST_P(AcfSectionSyntaxParse, Contents) {
    const PARSE_CASE& c = GetParam();
    bool ok = false;
    std::unique_ptr<ACF_FILE> file = parse(c.text, c.type, &ok);
    EXPECT_EQ(ok, c.parses);
    EXPECT_EQ(dump(*file), c.contents);
}

constexpr ACF_FILE_TYPE_ENUM PRJ = ACF_FILE_TYPE_PROJECT_FILE;
constexpr ACF_FILE_TYPE_ENUM PSF = ACF_FILE_TYPE_PROJECT_SETTINGS_FILE;
constexpr ACF_FILE_TYPE_ENUM CSF = ACF_FILE_TYPE_COMPILER_SETTINGS_FILE;
constexpr ACF_FILE_TYPE_ENUM ESF = ACF_FILE_TYPE_ENTITY_SETTINGS_FILE;

// After an error in a statement the parser skips to the next plain semicolon, whatever lies
// between. In "CHIP(a) { DEVICE = X }" followed by "CHIP(b) { DEVICE = Y; p : ..." that is the one
// behind Y, so the header of b is swallowed and p lands in section a. A semicolon fused with a %
// note does not stop the skipping, which costs the statement after it as well. A repeated global
// keeps its first value and refuses the second, while a repeated target takes the new value.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcfSectionSyntaxParse,
    ::testing::Values(
        // The statement forms.
        PARSE_CASE{"global_statement", CSF, "CHIP(top) { DEVICE = VX01_F256; }", true, "24(top){DEVICE=VX01_F256}"},
        PARSE_CASE{"global_statement_refused_by_its_section", CSF, "COMPILER_SETTINGS { DEVICE = VX01_F256; }", true,
                   "25(){} | refused: DEVICE=VX01_F256"},
        PARSE_CASE{"source_and_target", PSF, "DEFAULT_TIMING_REQUIREMENTS { a -> b : MULTICYCLE = 2; }", true,
                   "13(){} | refused: a->b:MULTICYCLE=2"},
        PARSE_CASE{"target", CSF, "CHIP(top) { pin_a : IO_STANDARD = PERIPHERY_CLOCK; }", true,
                   "24(top){pin_a:IO_STANDARD=PERIPHERY_CLOCK}"},
        PARSE_CASE{"disabled_with_quoted_blank", CSF, "CHIP(top) { -- DEVICE = \"VX 01\"; }", true,
                   "24(top){--DEVICE=VX 01}"},
        PARSE_CASE{"quoted_escapes", CSF, "CHIP(top) { DEVICE = \"a\\\"b\\\\c\"; }", true,
                   "24(top){DEVICE=a\"b\\\\c}"},
        PARSE_CASE{"comment_end_keeps_note", CSF, "CHIP(top) { DEVICE = VX01; % my note \n}", true,
                   "24(top){DEVICE=VX01%my note}"},
        PARSE_CASE{"comment_end_at_end_of_file_fails", CSF, "CHIP(top) { DEVICE = VX01; % my note", false, ""},
        // Error recovery inside a section body.
        PARSE_CASE{"hyphen_in_value_skips_statement", CSF,
                   "CHIP(top) { DEVICE = a-b; pin_a : IO_STANDARD = PERIPHERY_CLOCK; }", true,
                   "24(top){pin_a:IO_STANDARD=PERIPHERY_CLOCK}"},
        PARSE_CASE{"comma_list_skips_statement", CSF, "CHIP(top) { DEVICE = a, b; pin_a : LOCATION = PIN_7; }", true,
                   "24(top){pin_a:LOCATION=PIN_7}"},
        PARSE_CASE{"missing_value_skips_to_its_semicolon", CSF, "CHIP(top) { DEVICE = ; pin_a : LOCATION = PIN_7; }",
                   true, "24(top){pin_a:LOCATION=PIN_7}"},
        PARSE_CASE{"comment_end_does_not_end_skipping", CSF,
                   "CHIP(top) { DEVICE = a-b ;% note\n pin_a : LOCATION = PIN_7; pin_b : LOCATION = PIN_8; }", true,
                   "24(top){pin_b:LOCATION=PIN_8}"},
        PARSE_CASE{"missing_semicolon_runs_into_next_section", CSF,
                   "CHIP(a) { DEVICE = X }\nCHIP(b) { DEVICE = Y; p : LOCATION = PIN_7; }\n", true,
                   "24(a){p:LOCATION=PIN_7}"},
        PARSE_CASE{"end_of_file_while_skipping_fails", CSF, "CHIP(a) { DEVICE = Y; } CHIP(b) { DEVICE = X }", false,
                   ""},
        PARSE_CASE{"end_of_file_inside_body_fails", CSF, "CHIP(a) { DEVICE = Y;", false, ""},
        // Comments and section names.
        PARSE_CASE{"block_comment_skipped", CSF, "/* old\n header */ CHIP(top) { DEVICE = X; }", true,
                   "24(top){DEVICE=X}"},
        PARSE_CASE{"block_comment_glued_to_letter_fails", CSF, "/*old */ CHIP(top) { DEVICE = X; }", false, ""},
        PARSE_CASE{"section_name_in_any_case", CSF, "chip(top) { DEVICE = X; } Compiler_Settings { FAMILY = F; }",
                   true, "24(top){DEVICE=X} 25(){FAMILY=F}"},
        PARSE_CASE{"unknown_section_dropped", CSF, "NOT_A_SECTION { DEVICE = X; } CHIP(top) { DEVICE = Y; }", true,
                   "24(top){DEVICE=Y} | refused: DEVICE=X"},
        PARSE_CASE{"header_error_fails", CSF, "CHIP(top) { DEVICE = X; } CHIP(c { DEVICE = Y; }", false, ""},
        PARSE_CASE{"statement_outside_section_fails", CSF, "DEVICE = X;", false, ""},
        PARSE_CASE{"empty_file", CSF, "  // nothing\n", true, ""},
        // Which sections a file keeps.
        PARSE_CASE{"identifier_twins_differing_in_case", CSF, "CHIP(top) { DEVICE = X; } CHIP(TOP) { DEVICE = Y; }",
                   true, "24(top){DEVICE=X}"},
        PARSE_CASE{"second_section_without_identifier_dropped", CSF,
                   "COMPILER_SETTINGS { FAMILY = F; } COMPILER_SETTINGS { FAMILY = G; }", true, "25(){FAMILY=F}"},
        PARSE_CASE{"section_missing_its_identifier_dropped", CSF, "CHIP { DEVICE = X; }", true, ""},
        PARSE_CASE{"section_not_of_this_file_kind_dropped", PSF, "CHIP(top) { DEVICE = X; }", true,
                   " | refused: DEVICE=X"},
        PARSE_CASE{"identifier_the_row_does_not_ask_for", CSF, "COMPILER_SETTINGS(x) { FAMILY = F; }", true,
                   "25(x){FAMILY=F}"},
        // What a section accepts.
        PARSE_CASE{"global_repeat_first_value_stands", CSF, "CHIP(top) { DEVICE = X; DEVICE = Y; }", true,
                   "24(top){DEVICE=X} | refused: DEVICE=Y"},
        PARSE_CASE{"target_repeat_replaces", CSF, "CHIP(top) { p : LOCATION = PIN_1; p : LOCATION = PIN_2; }", true,
                   "24(top){p:LOCATION=PIN_2}"},
        PARSE_CASE{"boolean_on_accepted", CSF, "DEFAULT_DEVICE_OPTIONS { ENABLE_COMPACT_REPORT_TABLE = On; }", true,
                   "21(){ENABLE_COMPACT_REPORT_TABLE=ON}"},
        PARSE_CASE{"boolean_on_accepted_yes_refused", CSF,
                   "CHIP(a) { DEVICE = X; } DEFAULT_DEVICE_OPTIONS { ENABLE_COMPACT_REPORT_TABLE = yes; }"
                   " CHIP(b) { DEVICE = Y; }",
                   true, "24(a){DEVICE=X} 21(){} 24(b){DEVICE=Y} | refused: ENABLE_COMPACT_REPORT_TABLE=YES"},
        PARSE_CASE{"enumeration_values", CSF,
                   "CHIP(top) { p : IO_STANDARD = periphery_clock; q : IO_STANDARD = NO_SUCH_VALUE; }", true,
                   "24(top){p:IO_STANDARD=PERIPHERY_CLOCK} | refused: q:IO_STANDARD=NO_SUCH_VALUE"},
        PARSE_CASE{"global_statement_refused_where_only_targets_go", CSF, "CHIP(top) { LOCATION = PIN_1; }", true,
                   "24(top){} | refused: LOCATION=PIN_1"},
        PARSE_CASE{"parameters_take_anything", ESF, "PARAMETERS { MY_OWN_PARAMETER = 3; a -> b : X = 1; }", true,
                   "35(){MY_OWN_PARAMETER=3;a->b:X=1}"},
        PARSE_CASE{"multiple_values_repeat_refused", PSF,
                   "DEFAULT_LOGIC_OPTIONS { MESSAGE_DISABLE = 101; MESSAGE_DISABLE = 102; MESSAGE_DISABLE = 101; }",
                   true, "12(){MESSAGE_DISABLE=101;MESSAGE_DISABLE=102} | refused: MESSAGE_DISABLE=101"},
        PARSE_CASE{"action_points_list_their_names", PRJ,
                   "COMPILER_ACTION_POINTS { CAP_NAME = rev_b; CAP_NAME = rev_a; }"
                   " SIMULATOR_ACTION_POINTS { SAP_NAME = sim_a; }",
                   true, "2(){COMPILER_SETTINGS=rev_b;COMPILER_SETTINGS=rev_a} 3(){SIMULATOR_SETTINGS=sim_a}"},
        PARSE_CASE{"files_keep_file_order", PRJ, "FILES { VXP_FILE = b.vxp; PERSONA_FILE = a.per; BDF_FILE = c.bdf; }",
                   true, "1(){VXP_FILE=b.vxp;PERSONA_FILE=a.per;BDF_FILE=c.bdf}"},
        PARSE_CASE{"other_sections_in_key_order", CSF,
                   "CHIP(top) { z : IO_STANDARD = PERIPHERY_CLOCK; b : LOCATION = PIN_2; a : LOCATION = PIN_1;"
                   " DEVICE = X; }",
                   true, "24(top){DEVICE=X;z:IO_STANDARD=PERIPHERY_CLOCK;a:LOCATION=PIN_1;b:LOCATION=PIN_2}"}),
    [](const ::testing::TestParamInfo<PARSE_CASE>& info) { return std::string(info.param.name); });

TEST_F(AcfSectionSyntaxTest, TargetRepeatMarksTheSectionsOwnEarlierAssignmentRemoved) {
    std::unique_ptr<ACF_FILE> file = parse("CHIP(top) { p : LOCATION = PIN_1; p : LOCATION = PIN_2; }", CSF);
    // The identifier is found in any case: the file says "top".
    ACF_SECTION* chip = file->find_section(ACF_SECTION_TYPE_CHIP, "TOP");
    ASSERT_NE(chip, nullptr);
    // The count still includes the assignment that was replaced, whereas the list holds only the
    // live one. Code that needs the live number must take the size of the list.
    EXPECT_EQ(chip->get_assignment_count(), 2u);
    const ACF_FILE_ASSIGNMENT_LIST* live = chip->get_assignment_list(ACF_VARIABLE_TYPE_NONE);
    ASSERT_EQ(live->size(), 1u);
    EXPECT_STREQ((*live)[0]->get_unmodified_value(true), "PIN_2");
    // The storage the factory serves was never asked to remove anything.
    EXPECT_EQ(storage.sets, 0);
}

TEST_F(AcfSectionSyntaxTest, AssignmentsCarryTheirSectionAndEntity) {
    // The entity name is expected to be the file's name without directory and extension, with its
    // case kept: "/old/Top.esf" gives "Top".
    std::unique_ptr<ACF_FILE> file(new ACF_FILE("/old/Top.esf", ESF, &factory));
    const std::string text = "CLIQUE(grp) { n1 : MEMBER_OF_CLIQUE = ON; } PARAMETERS { W = 8; }";
    ASSERT_TRUE(acf_parse_section_syntax(file.get(), text.data(), text.size()));
    // Both sections are walked, so the name must be set in a section with an identifier as well as
    // in one without.
    for (ACF_SECTION* s : *file->get_sections(ACF_SECTION_TYPE_NONE, nullptr))
        for (ACF_ASSIGNMENT* a : *s->get_assignment_list(ACF_VARIABLE_TYPE_NONE)) {
            ASSERT_NE(a->get_entity_name(), nullptr);
            EXPECT_STREQ(a->get_entity_name(), "Top");
        }
    ACF_SECTION* params = file->find_section(ACF_SECTION_TYPE_PARAMETERS, nullptr);
    ASSERT_NE(params, nullptr);
    // This also shows that the loop above had at least one assignment to check and did not pass on
    // empty lists.
    EXPECT_EQ(params->get_assignment_list(ACF_VARIABLE_TYPE_NONE)->size(), 1u);
}

TEST_F(AcfSectionSyntaxTest, SectionLookups) {
    std::unique_ptr<ACF_FILE> file =
        parse("CHIP(a) { DEVICE = X; } COMPILER_SETTINGS { FAMILY = F; } CHIP(B) { DEVICE = Y; }", CSF);
    // A null identifier takes the first section of the type in file order, here a and not B.
    EXPECT_EQ(file->find_section(ACF_SECTION_TYPE_CHIP, nullptr)->get_identifier(), std::string("a"));
    // The match ignores case, but the section keeps the spelling of the file.
    EXPECT_EQ(file->find_section(ACF_SECTION_TYPE_CHIP, "b")->get_identifier(), std::string("B"));
    EXPECT_EQ(file->find_section(ACF_SECTION_TYPE_CHIP, "c"), nullptr);
    // With no type and an empty identifier the very first section of the file is returned.
    EXPECT_EQ(file->find_section(ACF_SECTION_TYPE_NONE, "")->get_type(), ACF_SECTION_TYPE_CHIP);
    EXPECT_EQ(file->get_sections(ACF_SECTION_TYPE_CHIP, nullptr)->size(), 2u);
    EXPECT_EQ(file->get_sections(ACF_SECTION_TYPE_CHIP, "A")->size(), 1u);
    // A section whose type carries no identifier in this kind of file is listed whatever the name.
    const ACF_SECTION_LIST* any = file->get_sections(ACF_SECTION_TYPE_NONE, "b");
    // The two are COMPILER_SETTINGS and CHIP(B); CHIP(a) falls out because its identifier differs.
    // The file order puts COMPILER_SETTINGS first.
    ASSERT_EQ(any->size(), 2u);
    EXPECT_EQ((*any)[0]->get_type(), ACF_SECTION_TYPE_COMPILER_SETTINGS);

    ACF_SECTION* chip = file->find_section(ACF_SECTION_TYPE_CHIP, "a");
    const ACF_VARIABLE_TYPE_ENUM device = acf_user_name_to_variable_type("DEVICE");
    ASSERT_NE(chip->find_assignment(device), nullptr);
    EXPECT_STREQ(chip->find_assignment(device)->get_unmodified_value(true), "X");
    EXPECT_EQ(chip->find_assignment(acf_user_name_to_variable_type("LOCATION")), nullptr);
    // This overload also compares the value, so the same variable is found with "X" and not with
    // "Y".
    EXPECT_NE(chip->find_assignment(nullptr, nullptr, device, nullptr, "X", true), nullptr);
    EXPECT_EQ(chip->find_assignment(nullptr, nullptr, device, nullptr, "Y", true), nullptr);
}

TEST_F(AcfSectionSyntaxTest, ReportRefusedAssignments) {
    std::unique_ptr<ACF_FILE> file = parse(
        "CHIP(top) { DEVICE = X; DEVICE = Y; ADV_NETLIST_OPT_FIT_LE_DUPLICATION = ON; LOCATION = PIN_1; }", CSF);
    // Three are refused for different reasons: the second DEVICE repeats a global, the long name
    // is obsolete, and LOCATION lacks the target it needs.
    ASSERT_EQ(file->get_refused_assignment_count(), 3u);
    std::unique_ptr<MSG_I> message(acf_new_msg_iacf_acf_assignment_info("conversion"));
    file->report_refused_assignments(message.get());
    // The report hangs one message for the file under the one passed in, and the lines under that.
    // Its text is the file's path.
    ASSERT_EQ(message->get_sub_message_count(), 1u);
    const MSG_BASE* file_msg = message->get_sub_message(0);
    EXPECT_EQ(file_msg->get_text(), "/old/top.csf");
    // The obsolete name is passed over; the other two are listed as settings-file lines.
    ASSERT_EQ(file_msg->get_sub_message_count(), 2u);
    // The text is written as a settings line, with a blank between name and value where the
    // section syntax has an equals sign.
    EXPECT_NE(file_msg->get_sub_message(0)->get_text().find("DEVICE Y"), std::string::npos);
    EXPECT_NE(file_msg->get_sub_message(1)->get_text().find("PIN_1"), std::string::npos)
        << file_msg->get_sub_message(1)->get_text();

    std::unique_ptr<ACF_FILE> clean = parse("CHIP(top) { DEVICE = X; }", CSF);
    std::unique_ptr<MSG_I> untouched(acf_new_msg_iacf_acf_assignment_info("conversion"));
    clean->report_refused_assignments(untouched.get());
    // With nothing refused, not even the message for the file is added, so a caller can use the
    // count to decide whether there is something to post.
    EXPECT_EQ(untouched->get_sub_message_count(), 0u);
    // The null check comes before the question whether anything was refused, as this file has no
    // refused assignments and still throws.
    EXPECT_THROW(clean->report_refused_assignments(nullptr), ERR_MSG_EXCEPTION);

    // A refused line of 2 MB is listed cut, with its length.
    std::unique_ptr<ACF_FILE> big =
        parse("CHIP(top) { DEVICE = X; DEVICE = " + std::string(2000000, 'y') + "; }", CSF);
    ASSERT_EQ(big->get_refused_assignment_count(), 1u);
    std::unique_ptr<MSG_I> cut(acf_new_msg_iacf_acf_assignment_info("conversion"));
    big->report_refused_assignments(cut.get());
    ASSERT_EQ(cut->get_sub_message_count(), 1u);
    ASSERT_EQ(cut->get_sub_message(0)->get_sub_message_count(), 1u);
    const std::string line = cut->get_sub_message(0)->get_sub_message(0)->get_text();
    // The bound leaves room for the command, the start of the value and the note on the length,
    // but not for the value of two million characters.
    EXPECT_LT(line.size(), 300u);
    EXPECT_NE(line.find("DEVICE yyy"), std::string::npos) << line;
    // Only the first digits are compared because the stated length covers more than the value. The
    // 2000000 characters plus the few dozen around them still give a number that starts with
    // 20000.
    EXPECT_NE(line.find("... (20000"), std::string::npos) << line;
}

// ---- finding and reading files ------------------------------------------------------------------

void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST_F(AcfSectionSyntaxTest, ReadFileFromDisk) {
    const std::string dir = vxtest::make_temp_dir("acf_old") + "/Project_Dir";
    // The directory is made with upper-case letters in its name, and the rest of the test relies
    // on it, hence the assertion.
    ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
    write_file(dir + "/Top.esf", "PARAMETERS { W = 8; }");
    write_file(dir + "/Chip.CSF", "CHIP(top) { DEVICE = X; }");
    write_file(dir + "/broken.csf", "CHIP(top) { DEVICE = X; } CHIP(");

    // A missing file gives null and no exception; only null arguments throw, as the end of the
    // test shows.
    EXPECT_EQ(acf_read_acf_file((dir + "/none.csf").c_str(), CSF, &factory), nullptr);
    EXPECT_EQ(acf_read_acf_file(dir.c_str(), CSF, &factory), nullptr);  // a directory is no file

    // The returned file belongs to the caller, so it goes straight into a unique_ptr.
    std::unique_ptr<ACF_FILE> esf(acf_read_acf_file((dir + "/Top.esf").c_str(), ESF, &factory));
    ASSERT_NE(esf, nullptr);
    EXPECT_EQ(std::string(esf->get_path()), dir + "/Top.esf");
    ACF_SECTION* params = esf->find_section(ACF_SECTION_TYPE_PARAMETERS, nullptr);
    ASSERT_NE(params, nullptr);
    // The entity name comes from the name on disk here, just as it did for the file built in
    // memory.
    EXPECT_STREQ((*params->get_assignment_list(ACF_VARIABLE_TYPE_NONE))[0]->get_entity_name(), "Top");

    // A name differing only in case finds the one file of its directory.
    std::unique_ptr<ACF_FILE> csf(acf_read_acf_file((dir + "/chip.csf").c_str(), CSF, &factory));
    ASSERT_NE(csf, nullptr);
    // The path reported is the real name on disk and not the one asked for, so later work on the
    // file uses the spelling that exists.
    EXPECT_EQ(std::string(csf->get_path()), dir + "/Chip.CSF");
    EXPECT_NE(csf->find_section(ACF_SECTION_TYPE_CHIP, "top"), nullptr);

    std::unique_ptr<ACF_FILE> broken(acf_read_acf_file((dir + "/broken.csf").c_str(), CSF, &factory));
    // A syntax error does not give null. The caller receives a file without sections, so null only
    // means that there was no file to read.
    ASSERT_NE(broken, nullptr);
    // The complete CHIP(top) before the broken header is gone too: a file is taken whole or not at
    // all.
    EXPECT_TRUE(broken->get_sections(ACF_SECTION_TYPE_NONE, nullptr)->empty());
    EXPECT_FALSE(broken->has_refused_assignments());

    EXPECT_THROW(acf_read_acf_file(nullptr, CSF, &factory), ERR_MSG_EXCEPTION);
    EXPECT_THROW(acf_read_acf_file((dir + "/Top.esf").c_str(), ESF, nullptr), ERR_MSG_EXCEPTION);
}

TEST(AcfSectionSyntaxFuzzLike, ArbitraryBytesNeverCrash) {
    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT_FACTORY factory(&storage);
    // The fixed seed makes each run produce the same 2000 texts, so a crash can be repeated. The
    // arithmetic is unsigned, so its overflow wraps and is well defined.
    unsigned seed = 12345;
    // The alphabet is mostly the syntax's own punctuation, so random text reaches the parser's
    // error paths often. Characters are drawn singly, so whole words such as DEVICE appear only by
    // chance.
    const std::string alphabet = "CHIP(){}:;=-->\"\\/*%, \n\tDEVICE LOCATION p x";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // The seed is advanced first and then shifted. With a 32-bit unsigned the shift leaves 0
        // to 4095 and the remainder 0 to 79, so empty input can occur too. The first round gets
        // 3554416254 >> 20 = 3389, and 3389 % 80 = 29 characters.
        const int length = static_cast<int>((seed = seed * 1103515245u + 12345u) >> 20) % 80;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The upper bits are used because the low bits of such a generator repeat after very
            // few steps.
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        ACF_FILE file("/old/x.csf", ACF_FILE_TYPE_COMPILER_SETTINGS_FILE, &factory);
        // The result is ignored, since most of these texts are no valid file; the test only asks
        // that parsing returns.
        acf_parse_section_syntax(&file, text.data(), text.size());
        // Building the lists as well exercises the sections that a chance parse left behind, not
        // just the parser.
        for (ACF_SECTION* s : *file.get_sections(ACF_SECTION_TYPE_NONE, nullptr))
            s->get_assignment_list(ACF_VARIABLE_TYPE_NONE);
    }
}

}  // namespace
