// No project's defaults behind the catalogue, for the tests, benchmarks and
// fuzz targets of revision storages; and their once-per-process set-up that
// also drops posted messages.
#pragma once

#include "acf_manager_seam.h"
#include "diagpost.h"

namespace acftest {

struct NO_PROJECT : ACF_CATALOGUE_MANAGER {
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM, const char*, bool, DEV_FAMILY_ENUM) override {
        return nullptr;
    }
};

// Once per process.
inline void setup_without_project() {
    static NO_PROJECT no_project;
    static bool done = [] {
        acf_catalogue_set_manager(&no_project);
        msg_set_post_sink([](const MSG_POSTED&) {});
        return true;
    }();
    (void)done;
}

}  // namespace acftest
