// The state of the project command package: the announced targets, the one
// set_vsf_mode selected, and the record of every command.
#include "projectpkg.h"

#include <algorithm>

#include "projectpkg_state.h"

namespace {

PRJ_STATE& state() {
    static PRJ_STATE* s = new PRJ_STATE;  // commands may run from exit handlers
    return *s;
}

}  // namespace

PRJ_STATE& prj_state() { return state(); }

void prj_announce_target(PRJ_ASSIGNMENT_TARGET* target) {
    if (target == nullptr) return;
    std::vector<PRJ_ASSIGNMENT_TARGET*>& t = state().targets;
    t.erase(std::remove(t.begin(), t.end(), target), t.end());
    t.push_back(target);
}

void prj_withdraw_target(PRJ_ASSIGNMENT_TARGET* target) {
    PRJ_STATE& s = state();
    s.targets.erase(std::remove(s.targets.begin(), s.targets.end(), target), s.targets.end());
    if (s.selected == target) {
        s.selected = nullptr;
        s.include_kind.clear();
        s.include_path.clear();
    }
}

PRJ_ASSIGNMENT_TARGET* prj_get_selected_target() { return state().selected; }

const std::vector<PRJ_COMMAND_RECORD>& prj_get_command_log() { return state().log; }

void prj_clear_command_log() { state().log.clear(); }

PRJ_PROJECT_HANDLER* prj_set_project_handler(PRJ_PROJECT_HANDLER* handler) {
    PRJ_PROJECT_HANDLER* previous = state().handler;
    state().handler = handler;
    return previous;
}

PRJ_PROJECT_HANDLER* prj_get_project_handler() { return state().handler; }

// Defined here, not inline: a function-local static of an inline function
// would be a unique symbol that keeps every library using it loaded.
const std::string& PRJ_PROJECT_HANDLER::prj_failed_file() const {
    static const std::string* const none = new std::string;
    return *none;
}
