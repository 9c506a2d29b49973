#include "projectctl.h"

namespace {
PJC_PROJECT_HANDLE& current() {
    static PJC_PROJECT_HANDLE* s_current = new PJC_PROJECT_HANDLE();
    return *s_current;
}
}  // namespace

PJC_PROJECT_HANDLE PJC_PROJECT::get_current_project() { return current(); }
void PJC_PROJECT::set_current_project(PJC_PROJECT_HANDLE project) { current() = std::move(project); }
