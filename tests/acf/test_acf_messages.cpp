// Tests of the settings messages: every factory's id, kind, identifier and
// arguments against the registry, suppressed warnings and information
// messages, posting and prompting through the message library (with
// sub-messages and locations), and the ids registered at load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acf_msgs.h"
#include "acf_msgs_cases.h"
#include "acf_test_support.h"
#include "diagpost.h"
#include "diagpost_messages.h"

namespace {

// The registry text with each placeholder %n!s! replaced by "An" and %n!d!
// by 11 * n.
std::string filled(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A placeholder is exactly five characters, so its number is one digit: "%10!s!" does not
        // match here and is copied as it stands. The bound on i + 4 keeps the reads inside the
        // string, and a '%' too near the end is copied like any other character.
        if (text[i] == '%' && i + 4 < text.size() && text[i + 2] == '!' && text[i + 4] == '!') {
            const int n = text[i + 1] - '0';
            // The digit picks the value, not the order of appearance: "%2!s! at %1!d!" becomes "A2
            // at 11". A letter other than 's' is filled as a number.
            out += text[i + 3] == 's' ? "A" + std::to_string(n) : std::to_string(11 * n);
            // Steps over four of the five characters; the loop's own ++i takes the fifth.
            i += 4;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// Kind letters are matched in upper case, and any letter besides these three counts as a prompt. A
// mistyped kind in a registry row therefore shows up only as a mismatch with the type it is
// compared with.
MSG_POST_TYPE post_type(char kind) {
    switch (kind) {
        case 'E': return MSG_POST_ERROR;
        case 'W': return MSG_POST_WARNING;
        case 'I': return MSG_POST_INFO;
        default: return MSG_POST_PROMPT;
    }
}

TEST(AcfMessages, EveryFactoryMakesItsMessage) {
    const auto rows = acftest::registry_rows("acf/messages.tsv");
    ASSERT_EQ(101u, rows.size());
    // Rows and cases are paired by position, so both tables must keep the same order. The
    // assertion stops the test before the loop can index past the end of the shorter one.
    ASSERT_EQ(rows.size(), acf_msg_case_count);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const ACF_MSG_CASE& c = acf_msg_cases[i];
        SCOPED_TRACE(row[2]);
        std::unique_ptr<MSG_BASE> msg(c.make());
        EXPECT_EQ(std::stoul(row[0]), msg->get_id());
        EXPECT_EQ(post_type(row[1][0]), msg->get_post_type());
        EXPECT_EQ(row[2], msg->get_identifier());
        EXPECT_EQ(filled(row[4]), msg->get_text());
        // For a warning or information message this holds only while its id is not suppressed in
        // the default index, so a test that suppresses ids has to clear them again.
        EXPECT_FALSE(msg->is_null());
    }
}

TEST(AcfMessages, TextsWithRepeatedAndReorderedPlaceholders) {
    struct CASE {
        MSG_BASE* msg;
        unsigned id;
        const char* text;
    };
    // All six messages are made here, before the loop runs, and have no owner until the loop wraps
    // each one. The first text uses "2.1" twice, the second puts its third argument first, and the
    // fourth shows that a null string is filled in as empty, which leaves the space before the
    // comma.
    const CASE cases[] = {
        {acf_new_msg_iacf_revision_default_file_created("rev", "2.1", "rev.vdf"), 125068,
         "Revision \"rev\" was previously opened in Vornexa software version 2.1. Created Vornexa Default Settings "
         "File rev.vdf, which contains the default assignment setting information from Vornexa software version "
         "2.1."},
        {acf_new_msg_wacf_dev_fam_conflict("VX100", "Tornal II", "Veltor V"), 125096,
         "Overriding device family setting Veltor V -- part VX100 belongs to device family Tornal II"},
        {acf_new_msg_eacf_file_name_too_long("a/b.vsf", "260"), 125099,
         "File name a/b.vsf exceeds the maximum number of 260 characters. Specify a file name with fewer characters."},
        {acf_new_msg_wacf_unknown_error_with_line_number(nullptr, 7), 125047, "Error reading Vornexa Settings File , line 7"},
        {acf_new_msg_oacf_settings_file_file_changed_discarding_changes(), 125082,
         "Settings file for current revision has changed. The Vornexa software will reset this dialog/window with "
         "assignment values from the updated settings file and discard any changes made in the dialog/window"},
        {acf_new_msg_wacf_illegal_argument_in_context_assignment_removed("X", "-y"), 12364,
         "Assignment \"X\" contains invalid argument \"-y\" -- removing assignment from Vornexa Settings File"},
    };
    for (const CASE& c : cases) {
        std::unique_ptr<MSG_BASE> msg(c.msg);
        EXPECT_EQ(c.id, msg->get_id());
        EXPECT_EQ(c.text, msg->get_text());
    }
}

TEST(AcfMessages, SuppressedWarningsAndInformationAreNullMessages) {
    MSG_INDEX* index = MSG_INDEX::get_default_index();
    // Must come before the factories run, since a message is a null one or a real one from the
    // moment it is made. 125051 is the id of the prompt below, suppressed here to show that this
    // has no effect on it.
    for (unsigned id : {125000u, 125063u, 125046u, 125051u}) index->test_set_suppressed(id, true);
    std::unique_ptr<MSG_W> warning(acf_new_msg_wacf_output_file_is_read_only("f"));
    std::unique_ptr<MSG_I> info(acf_new_msg_iacf_acf_assignment_info("line"));
    EXPECT_TRUE(warning->is_null());
    EXPECT_TRUE(dynamic_cast<MSG_W_NULL*>(warning.get()) != nullptr);
    EXPECT_TRUE(dynamic_cast<MSG_I_NULL*>(info.get()) != nullptr);
    EXPECT_EQ(0u, warning->get_id());
    EXPECT_EQ("", warning->get_text());
    // Errors and prompts never ask the index.
    std::unique_ptr<MSG_E> error(acf_new_msg_eacf_unknown_error("f"));
    std::unique_ptr<MSG_O> prompt(acf_new_msg_oacf_no_revisions_exist_for_project("p"));
    EXPECT_FALSE(error->is_null());
    EXPECT_EQ(125051u, prompt->get_id());

    MSG_CAPTURE capture;
    // The call deletes the message, hence release(). Posting a null message still returns true
    // although nothing is recorded; a null pointer returns false.
    EXPECT_TRUE(acf_post_and_delete_message(warning.release(), nullptr));
    EXPECT_TRUE(capture.posted().empty());
    // The default index is shared by the tests of this process, and ids left suppressed would turn
    // later warnings into null messages.
    index->test_clear();
}

TEST(AcfMessages, PostingAndPromptingGoThroughTheMessageLibrary) {
    MSG_CAPTURE capture;
    MSG_E* msg = acf_new_msg_eacf_illegal_value_with_name_and_variable("7", "FAMILY");
    MSG_I* sub = acf_new_msg_iacf_acf_assignment_info("set_global_assignment -name FAMILY 7");
    sub->set_location(MSG_LOCATION("a.vsf", MSG_TEXT_LOCATION_SCHEMA("a.vsf", 3, -1)));
    msg->add_sub_message(sub);
    // A null sub-message is ignored, so the count below stays at one.
    msg->add_sub_message(nullptr);
    msg->set_location(MSG_LOCATION("a.vsf", MSG_TEXT_LOCATION_SCHEMA("a.vsf", 3, -1)));
    EXPECT_EQ(1u, msg->get_sub_message_count());
    // msg is gone after this call, so its own count is checked before and everything else is read
    // from the capture.
    EXPECT_TRUE(acf_post_and_delete_message(msg, nullptr));
    ASSERT_EQ(1u, capture.posted().size());
    const MSG_POSTED& posted = capture.posted()[0];
    EXPECT_EQ(MSG_POST_ERROR, posted.type);
    EXPECT_EQ(125036, posted.id);
    EXPECT_EQ("Assignment value 7 for assignment FAMILY is illegal", posted.text);
    EXPECT_EQ("EACF_ILLEGAL_VALUE_WITH_NAME_AND_VARIABLE", posted.identifier);
    EXPECT_EQ("a.vsf", posted.file);
    EXPECT_EQ(3, posted.line);
    ASSERT_EQ(1u, posted.sub_messages.size());
    EXPECT_EQ(125063, posted.sub_messages[0].id);
    EXPECT_EQ("set_global_assignment -name FAMILY 7", posted.sub_messages[0].text);
    EXPECT_EQ(3, posted.sub_messages[0].line);

    // The answer is tied to one id. The second prompt has none set and gets OK.
    MSG_INDEX::get_default_index()->test_set_prompt_answer(125057, MSG_PROMPT::MSG_VALUE_CANCEL);
    EXPECT_EQ(MSG_PROMPT::MSG_VALUE_CANCEL,
              acf_prompt_and_delete_message(acf_new_msg_oacf_project_file_does_not_exist("p.vpf"), nullptr));
    EXPECT_EQ(MSG_PROMPT::MSG_VALUE_OK,
              acf_prompt_and_delete_message(acf_new_msg_oacf_error_in_settings_file_no_open_project(), nullptr));
    ASSERT_EQ(2u, capture.prompts().size());
    EXPECT_EQ("Can't open project -- can't find Vornexa Project File p.vpf", capture.prompts()[0].text);
    // Still one: prompts are recorded apart from posted messages.
    EXPECT_EQ(1u, capture.posted().size());
    EXPECT_FALSE(acf_post_and_delete_message(nullptr, nullptr));
    MSG_INDEX::get_default_index()->test_clear();
}

TEST(AcfMessages, TheRegisteredIdsInOrder) {
    const auto rows = acftest::registry_rows("acf/message_registrations.tsv");
    std::vector<MSG_REGISTERED_ID> registered = msg_registered_ids();
    ASSERT_EQ(94u, rows.size());
    // Also guards the fixed positions read at the end of the test.
    ASSERT_EQ(94u, registered.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(std::stoul(rows[i][0]), registered[i].id) << i;
        EXPECT_EQ(post_type(rows[i][1][0]), registered[i].type) << i;
    }
    EXPECT_EQ(125000u, registered.front().id);
    // The order is that of registration, not of the numbers: 12364 stands at position 57, after
    // 125000. These values are written out so that they hold independently of the registry file.
    EXPECT_EQ(12364u, registered[57].id);
    EXPECT_EQ(125083u, registered[78].id);
    EXPECT_EQ(MSG_POST_INFO, registered[78].type);
    EXPECT_EQ(125100u, registered.back().id);
}

}  // namespace
