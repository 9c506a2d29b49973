// scriptbind's parsing of command words against a definition with every kind
// of option: flags, text, unsigned numbers, words of a fixed vocabulary and a
// positional word, as the block-configuration package uses them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scriptbind.h"

namespace {

// Options 1-3 are the help options; 4 positional "kind", 5 "size", 6 "type", 7 "verbose".
const char* const OPTIONS[] = {nullptr, "h", "help", "long_help", "kind", "size", "type", "verbose"};
const char* const WORDS[] = {nullptr, "bcm_chip", "bcm_device", "custom", "direct"};

const char* option_name(int32_t id) { return OPTIONS[id]; }
const char* word_name(int32_t id) { return WORDS[id]; }

// Exact names of the named options, else a prefix only one of them begins with.
int32_t option_id(const char* name) {
    if (*name == '\0') return 8;
    const int32_t named[] = {1, 2, 3, 5, 6, 7};
    for (int32_t id : named)
        if (std::strcmp(OPTIONS[id], name) == 0) return id;
    int32_t found = 0;
    for (int32_t id : named)
        if (std::strncmp(OPTIONS[id], name, std::strlen(name)) == 0) found = found ? -1 : id;
    return found > 0 ? found : 0;
}

int32_t word_id(const char* name) {
    if (*name == '\0') return 5;
    for (int32_t id = 1; id <= 4; ++id)
        if (std::strcmp(WORDS[id], name) == 0) return id;
    return 0;
}

const int32_t KINDS[] = {2, 1, 0};
const int32_t TYPES[] = {3, 4, 0};
const KTCL_OPTION TABLE[] = {
    {5, KTCL_ARG_UINT, 0, 1, nullptr},
    {6, KTCL_ARG_STRING, 0, 0, TYPES},
    {7, KTCL_ARG_NONE, 0, 1, nullptr},
    {4, KTCL_ARG_STRING, 1, 0, KINDS},
    {0, 0, 0, 0, nullptr},
};
const KTCL_CMD_DEFINITION DEFINITION = {"test", "probe", option_name, option_id, word_name, word_id,
                                        TABLE, nullptr, nullptr};

struct CASE {
    std::vector<const char*> words;
    int rc;
    const char* message;  // the interpreter's result after an error
};

class ScriptbindArgs : public ::testing::TestWithParam<CASE> {};

TEST_P(ScriptbindArgs, RefusesBrokenWordsWithTclStyleMessages) {
    const CASE& c = GetParam();
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(nullptr, interp);
    Tcl_ResetResult(interp);
    KTCL_CMD cmd(&DEFINITION);
    KTCL_ARGS args;
    bool help = false;
    std::vector<const char*> words = {"probe"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(c.rc, args.process_tcl_command_arguments(&cmd, &help, static_cast<int>(words.size()), words.data()));
    EXPECT_STREQ(c.message, Tcl_GetStringResult(interp));
    EXPECT_FALSE(help);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptbindArgs,
    ::testing::Values(
        CASE{{"bcm_chip", "-type", "custom"}, TCL_OK, ""},
        CASE{{"-size", "abc", "bcm_chip", "-type", "custom"}, TCL_ERROR, "expected unsigned integer but got \"abc\""},
        CASE{{"-size", "-1", "bcm_chip", "-type", "custom"}, TCL_ERROR, "expected unsigned integer but got \"-1\""},
        CASE{{"-size", "4294967296", "bcm_chip", "-type", "custom"}, TCL_ERROR,
             "expected unsigned integer but got \"4294967296\""},
        CASE{{"bcm_chip", "-type", "other"}, TCL_ERROR, "bad value \"other\" for option \"-type\": must be custom or direct"},
        CASE{{"nope", "-type", "custom"}, TCL_ERROR, "bad value \"nope\" for kind: must be bcm_device or bcm_chip"},
        CASE{{"bcm_chip"}, TCL_ERROR, "missing required option \"-type\""},
        CASE{{"-type", "custom"}, TCL_ERROR,
             "wrong # args: should be \"probe ?-size number? -type value ?-verbose? kind\""},
        CASE{{"bcm_chip", "bcm_device", "-type", "custom"}, TCL_ERROR,
             "wrong # args: should be \"probe ?-size number? -type value ?-verbose? kind\""},
        CASE{{"bcm_chip", "-type"}, TCL_ERROR, "missing value for option \"-type\""},
        CASE{{"bcm_chip", "-", "-type", "custom"}, TCL_ERROR,
             "bad option \"-\": must be -h, -help, -long_help, -size, -type, or -verbose"},
        CASE{{"bcm_chip", "-kind", "x", "-type", "custom"}, TCL_ERROR,
             "bad option \"-kind\": must be -h, -help, -long_help, -size, -type, or -verbose"}),
    [](const ::testing::TestParamInfo<CASE>& info) { return "case" + std::to_string(info.index); });

TEST(ScriptbindArgs, GettersAnswerWhatWasGivenAndDefaultsOtherwise) {
    ktcl_create_interpreter();
    KTCL_CMD cmd(&DEFINITION);
    KTCL_ARGS args;
    bool help = true;
    const char* words[] = {"probe", "-ver", "bcm_device", "-si", "12", "-type", "direct", "-size", "7"};
    ASSERT_EQ(0, args.process_tcl_command_arguments(&cmd, &help, 9, words));
    EXPECT_FALSE(help);
    bool given = false;
    EXPECT_EQ(7u, args.get_uint_arg_option(5, &given));  // the last of a repeated option
    EXPECT_TRUE(given);
    EXPECT_TRUE(args.get_no_arg_option(7));
    EXPECT_TRUE(args.is_option_specified_by_user(6));
    EXPECT_EQ(4, args.get_enum_arg_option(6));
    EXPECT_STREQ("direct", args.get_one_arg_option(6));
    // The positional option answers to 0 and to its own identifier.
    EXPECT_EQ(2, args.get_enum_arg_pos_option(0));
    EXPECT_EQ(2, args.get_enum_arg_pos_option(4));
    EXPECT_STREQ("bcm_device", args.get_one_arg_pos_option(4));

    const char* fewer[] = {"probe", "bcm_chip", "-type", "custom"};
    ASSERT_EQ(0, args.process_tcl_command_arguments(&cmd, &help, 4, fewer));
    EXPECT_EQ(0u, args.get_uint_arg_option(5, &given));
    EXPECT_FALSE(given);
    EXPECT_FALSE(args.get_no_arg_option(7));
    EXPECT_STREQ("", args.get_one_arg_option(5));
}

TEST(ScriptbindArgs, HelpPrintsTheUsageOnTheInterpretersStdout) {
    Tcl_Interp* interp = ktcl_create_interpreter();
    KTCL_CMD cmd(&DEFINITION);
    KTCL_ARGS args;
    bool help = false;
    const char* words[] = {"probe", "-h", "-type"};
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, args.process_tcl_command_arguments(&cmd, &help, 3, words));
    Tcl_Flush(Tcl_GetStdChannel(TCL_STDOUT));
    // The words of the options with a fixed vocabulary follow the usage, in the case they are taken.
    EXPECT_EQ("Usage: probe ?-size number? -type value ?-verbose? kind\n-type: custom or direct\nkind: bcm_device or bcm_chip\n",
              testing::internal::GetCapturedStdout());
    EXPECT_TRUE(help);
    EXPECT_STREQ("", Tcl_GetStringResult(interp));
}

}  // namespace

// ---- help words of commands that parse their own words ------------------------------

struct HELP_CASE {
    std::vector<const char*> words;  // after the command name
    bool help;
};

class ScriptbindHelpRule : public ::testing::TestWithParam<HELP_CASE> {};

// A parser whose -revision and -vnp take a value: a help word is a request
// only where it reads an option, never as a value or after "--".
TEST_P(ScriptbindHelpRule, HelpWordsAreRequestsOnlyWhereAnOptionIsRead) {
    const HELP_CASE& c = GetParam();
    static const char* const k_values[] = {"-revision", "-vnp", nullptr};
    std::vector<const char*> words = {"probe"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(c.help, ktcl_help_word_among_options(static_cast<int>(words.size()), words.data(), k_values));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptbindHelpRule,
    ::testing::Values(HELP_CASE{{"-h"}, true}, HELP_CASE{{"-help"}, true}, HELP_CASE{{"-long_help"}, true},
                      HELP_CASE{{"p", "-start", "-h"}, true}, HELP_CASE{{"-revision", "r", "-help"}, true},
                      HELP_CASE{{"-revision", "-h"}, false}, HELP_CASE{{"-vnp", "-long_help", "-revision", "-help"}, false},
                      HELP_CASE{{"-revision", "--", "-h"}, true}, HELP_CASE{{"--", "-h"}, false},
                      HELP_CASE{{"-revision"}, false}, HELP_CASE{{"-hel"}, false}, HELP_CASE{{"-H"}, false},
                      HELP_CASE{{"h"}, false}, HELP_CASE{{}, false}, HELP_CASE{{"-h", "-revision"}, true}),
    [](const ::testing::TestParamInfo<HELP_CASE>& info) { return "case" + std::to_string(info.index); });

// ---- long words echoed in messages made elsewhere -----------------------------------

TEST(ScriptbindEcho, WordsInAMessageAreCutAndTheSentenceKept) {
    const std::string word(300, 'w');
    const std::string cut = std::string(200, 'w') + "... (300 characters)";
    const std::string dir = "/d/" + std::string(250, 'p');
    const std::string path = dir + "/file";
    struct ROW {
        std::string message;
        std::vector<std::string> words;
        std::string expected;
    };
    const ROW rows[] = {
        // The word twice, the text around and between it whole.
        {"a \"" + word + "\" b " + word + " c", {word}, "a \"" + cut + "\" b " + cut + " c"},
        // A word the message extends (a path with its extension).
        {"open " + word + ".vpf failed", {word}, "open " + cut + ".vpf failed"},
        // A beginning of the word (the directory of a path) is cut at its own length.
        {"the directory \"" + dir + "\" does not exist", {path},
         "the directory \"" + dir.substr(0, 200) + "... (253 characters)\" does not exist"},
        // Short words, words not in the message and a run of only 200 of its characters stay.
        {"short word x", {"x", word}, "short word x"},
        {std::string(200, 'w') + " tail", {word}, std::string(200, 'w') + " tail"},
        // Two words, each cut.
        {word + " and " + path, {word, path}, cut + " and " + path.substr(0, 200) + "... (258 characters)"},
    };
    for (const ROW& r : rows) EXPECT_EQ(r.expected, ktcl_echo_words_in(r.message, r.words)) << r.message.substr(0, 40);
}

TEST(ScriptbindEcho, AFileNameWithANulIsNamedAsNoFileName) {
    EXPECT_TRUE(ktcl_holds_nul("a\xC0\x80" "b"));
    EXPECT_FALSE(ktcl_holds_nul("a\xC0" "b\x80"));
    EXPECT_FALSE(ktcl_holds_nul("plain\tname"));
    EXPECT_EQ("the name holds the character NUL (U+0000), which no file name can hold",
              ktcl_file_name_problem("x\xC0\x80"));
    EXPECT_EQ("", ktcl_file_name_problem("dir/file.ddb"));
}
