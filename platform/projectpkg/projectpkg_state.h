// The package's process-wide state, shared by its two sources.
#pragma once

#include <string>
#include <vector>

#include "projectpkg.h"

struct PRJ_STATE {
    std::vector<PRJ_ASSIGNMENT_TARGET*> targets;  // announced, innermost last
    PRJ_ASSIGNMENT_TARGET* selected = nullptr;
    std::string include_kind;  // "", "vnp" or "sip"
    std::string include_path;
    std::vector<PRJ_COMMAND_RECORD> log;
    PRJ_PROJECT_HANDLER* handler = nullptr;
};

PRJ_STATE& prj_state();
