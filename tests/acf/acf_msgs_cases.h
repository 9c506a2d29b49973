// The generated table of every settings-message factory (acf_msgs_cases_auto.cpp).
#pragma once

#include <cstddef>

#include "diagpost_messages.h"

struct ACF_MSG_CASE {
    unsigned id;
    char kind;
    const char* identifier;
    MSG_BASE* (*make)();
};

extern const ACF_MSG_CASE acf_msg_cases[];
extern const std::size_t acf_msg_case_count;
