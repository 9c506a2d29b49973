#include "acf_msgs.h"

#include <memory>

bool acf_post_and_delete_message(MSG_POST* message, MSG_REPORT* report) {
    std::unique_ptr<MSG_POST> owned(message);
    if (!owned) return false;
    owned->set_report(report);
    return owned->post();
}

MSG_PROMPT::MSG_VALUE acf_prompt_and_delete_message(MSG_O* message, MSG_REPORT* report) {
    std::unique_ptr<MSG_O> owned(message);
    if (!owned) return MSG_PROMPT::MSG_VALUE_NONE;
    return owned->prompt(report);
}
