// The settings messages: the generated factories (acf_msgs_auto.h, from
// h/data/acf/messages.tsv) and the two functions that post or ask a message
// and delete it.
#pragma once

#include "acf_msgs_auto.h"
#include "diagpost_messages.h"
#include "vx_export.h"

// Gives the message the report, posts it, deletes it and answers what posting
// answered; a null message posts nothing and answers false.
VX_EXPORT bool acf_post_and_delete_message(MSG_POST* message, MSG_REPORT* report);
// Asks the prompt against the report, deletes it and answers the user's
// answer; a null prompt answers MSG_VALUE_NONE.
VX_EXPORT MSG_PROMPT::MSG_VALUE acf_prompt_and_delete_message(MSG_O* message, MSG_REPORT* report);
