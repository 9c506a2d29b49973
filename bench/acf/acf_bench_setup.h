// The set-up the benchmarks of revision storages share: no project's
// defaults behind the catalogue, and posted messages dropped.
#pragma once

#include "acf_manager_seam.h"
#include "diagpost.h"

namespace acfbench {

struct NO_PROJECT : ACF_CATALOGUE_MANAGER {
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM, const char*, bool, DEV_FAMILY_ENUM) override {
        return nullptr;
    }
};

// Once per process.
inline void setup() {
    static NO_PROJECT no_project;
    static bool done = [] {
        acf_catalogue_set_manager(&no_project);
        msg_set_post_sink([](const MSG_POSTED&) {});
        return true;
    }();
    (void)done;
}

}  // namespace acfbench
