// Loading and unloading the settings library: what its start-up unit makes
// at load, and the order in which its exit handlers run at unload. This test
// does not link the library; it loads it with dlopen and watches, from the
// debug lines of the general string pool, what is already gone at each step.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "diagpost.h"
#include "diagpost_messages.h"
#include "heapsvc.h"
#include "notifyhub.h"
#include "startupopts.h"

#if defined(__SANITIZE_ADDRESS__)
#define VX_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_TEST_LSAN 1
#endif
#endif
#ifdef VX_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

// The library's classes, named only as the result types of the functions bound.
class ACF_MANAGER;
class ACF_MANAGER_FACTORY;
class ACF_STRING_POOL;

namespace {

const char k_notification[] = "ACF_NOTIFY_ACF_MANAGER_ASSIGNMENTS_CHANGED";

bool id_registered(unsigned id) {
    for (const MSG_REGISTERED_ID& r : msg_registered_ids())
        if (r.id == id) return true;
    return false;
}

bool notification_registered() {
    for (NTF_ID id = 1; id < 4096; ++id) {
        const std::string name = ntf_get_notification_name(id);
        if (name == k_notification) return true;
        if (name.empty()) return false;
    }
    return false;
}

// One debug line of the pool at unload, with what existed when it came.
struct STEP {
    std::string line;
    bool ids_registered;
    bool factory;
    bool manager;
};

// Loads the settings library with the libraries it needs. Their start-up
// makes the script binding's and the project package's state, which lives as
// long as the process (commands may run from exit handlers) and is lost only
// because this test unloads the whole chain: not a leak of the code under test.
void* load_settings_library_and_its_needs() {
#ifdef VX_TEST_LSAN
    __lsan::ScopedDisabler process_lifetime_state;
#endif
    return dlopen(SETTINGSTORE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
}

// The settings library brings in the Tcl library, which cannot be unloaded
// and loaded again in one process (the second load crashed). It stays loaded
// when the settings library goes, and the settings library itself still
// comes and goes, again and again.
TEST(TclLibraryLifetime, StaysLoadedWhileTheSettingsLibraryComesAndGoes) {
    ASSERT_EQ(nullptr, dlopen(TCL_SONAME, RTLD_NOW | RTLD_NOLOAD)) << "loaded before the test";
    for (int round = 0; round < 4; ++round) {
        void* lib = load_settings_library_and_its_needs();
        ASSERT_NE(nullptr, lib) << "round " << round << ": " << dlerror();
        ASSERT_EQ(0, dlclose(lib));
        EXPECT_EQ(nullptr, dlopen(SETTINGSTORE_LIBRARY, RTLD_NOW | RTLD_NOLOAD)) << "the settings library stayed";
        void* tcl = dlopen(TCL_SONAME, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(nullptr, tcl) << "round " << round << ": the Tcl library was unloaded";
        dlclose(tcl);
    }
}

class LoadOrder : public ::testing::Test {
protected:
    // As in a tclsh or a host, the project package, the script binding and
    // the Tcl library stay loaded while the settings library comes and goes:
    // unloaded with it, the state they keep for the whole process (never
    // freed, for their exit handlers) would be lost with each unload.
    static void SetUpTestSuite() {
        static void* const host = dlopen(PROJECTPKG_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(nullptr, host) << dlerror();
    }
    void SetUp() override { cfg_test_set_value("acf_debug_string_pool", "on"); }
    void TearDown() override { cfg_test_clear_value("acf_debug_string_pool"); }

    void* load() {
        void* lib = dlopen(SETTINGSTORE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) return nullptr;
        get_factory = reinterpret_cast<const ACF_MANAGER_FACTORY* (*)()>(dlsym(lib, "_ZN19ACF_MANAGER_FACTORY11get_factoryEv"));
        peek_manager = reinterpret_cast<ACF_MANAGER* (*)()>(dlsym(lib, "_ZN11ACF_MANAGER16peek_acf_managerEv"));
        get_manager = reinterpret_cast<ACF_MANAGER* (*)()>(dlsym(lib, "_ZN11ACF_MANAGER15get_acf_managerEv"));
        peek_pool = reinterpret_cast<ACF_STRING_POOL* (*)()>(dlsym(lib, "_Z28acf_peek_general_string_poolv"));
        return lib;
    }

    // Unloads the library, recording the pool's lines: the steps of the
    // manager's teardown that clear or destroy the general pool.
    std::vector<STEP> unload(void* lib) {
        std::vector<STEP> steps;
        const MSG_DEBUG_SINK previous = msg_set_debug_sink([&](const char*, int, const std::string& text) {
            if (text.find("ACF_STRING_POOL 'GENERAL_POOL'") == std::string::npos) return;
            steps.push_back({text, id_registered(125000), get_factory() != nullptr, peek_manager() != nullptr});
        });
        dlclose(lib);
        msg_set_debug_sink(previous);
        return steps;
    }

    // Each with the type of the function it binds: a call through another
    // function type is undefined, and clang's UBSan stops at it.
    const ACF_MANAGER_FACTORY* (*get_factory)() = nullptr;
    ACF_MANAGER* (*peek_manager)() = nullptr;
    ACF_MANAGER* (*get_manager)() = nullptr;
    ACF_STRING_POOL* (*peek_pool)() = nullptr;
};

bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST_F(LoadOrder, LoadMakesTheUnitsObjectsAndUnloadTakesThemDownInReverse) {
    ASSERT_FALSE(id_registered(125000));
    ASSERT_FALSE(notification_registered());
    const std::size_t tags_before = mem_registered_module_tags().size();

    void* lib = load();
    ASSERT_NE(nullptr, lib) << dlerror();
    ASSERT_NE(nullptr, get_factory);
    ASSERT_NE(nullptr, peek_manager);
    ASSERT_NE(nullptr, get_manager);
    ASSERT_NE(nullptr, peek_pool);
    // At load: the memory initialiser's tag, the general pool, the factory,
    // the notification and the 94 message ids, the first and last of them
    // in registration order; the process-wide manager waits for its first use.
    const std::vector<std::string> tags = mem_registered_module_tags();
    ASSERT_GT(tags.size(), tags_before);
    EXPECT_EQ("ACF", tags.back());
    EXPECT_NE(nullptr, peek_pool());
    EXPECT_NE(nullptr, get_factory());
    EXPECT_EQ(nullptr, peek_manager());
    EXPECT_TRUE(notification_registered());
    const std::vector<MSG_REGISTERED_ID> ids = msg_registered_ids();
    std::vector<unsigned> ours;
    for (const MSG_REGISTERED_ID& r : ids)
        if ((r.id >= 125000 && r.id <= 125100) || r.id == 12364) ours.push_back(r.id);
    ASSERT_EQ(94u, ours.size());
    EXPECT_EQ(125000u, ours.front());
    EXPECT_EQ(125100u, ours.back());

    // Unloaded without the process-wide manager: only the factory and the
    // tables go. The message ids went first; the factory is gone before the
    // pool is cleared once and destroyed.
    std::vector<STEP> steps = unload(lib);
    EXPECT_EQ(nullptr, dlopen(SETTINGSTORE_LIBRARY, RTLD_NOW | RTLD_NOLOAD)) << "the library stayed loaded";
    ASSERT_EQ(3u, steps.size());
    EXPECT_TRUE(starts(steps[0].line, "STATS FOR ACF_STRING_POOL 'GENERAL_POOL'")) << steps[0].line;
    EXPECT_NE(std::string::npos, steps[1].line.find("IS BEING DESTROYED")) << steps[1].line;
    EXPECT_TRUE(starts(steps[2].line, "STATS FOR ACF_STRING_POOL 'GENERAL_POOL'")) << steps[2].line;
    for (const STEP& s : steps) {
        EXPECT_FALSE(s.ids_registered) << s.line;
        EXPECT_FALSE(s.factory) << s.line;
        EXPECT_FALSE(s.manager) << s.line;
    }
    EXPECT_FALSE(id_registered(125000));

    // With the process-wide manager: it goes first (its destruction clears
    // the pool while the factory still exists), then the factory, then the
    // tables and the pool.
    lib = load();
    ASSERT_NE(nullptr, lib) << dlerror();
    EXPECT_TRUE(id_registered(125000));
    ASSERT_NE(nullptr, get_manager());
    EXPECT_EQ(get_manager(), peek_manager());
    steps = unload(lib);
    EXPECT_EQ(nullptr, dlopen(SETTINGSTORE_LIBRARY, RTLD_NOW | RTLD_NOLOAD));
    ASSERT_EQ(4u, steps.size());
    EXPECT_TRUE(starts(steps[0].line, "STATS FOR ACF_STRING_POOL 'GENERAL_POOL'")) << steps[0].line;
    EXPECT_TRUE(steps[0].factory);
    EXPECT_FALSE(steps[0].ids_registered);
    EXPECT_TRUE(starts(steps[1].line, "STATS FOR ACF_STRING_POOL 'GENERAL_POOL'")) << steps[1].line;
    EXPECT_FALSE(steps[1].factory);
    EXPECT_FALSE(steps[1].manager);
    EXPECT_NE(std::string::npos, steps[2].line.find("IS BEING DESTROYED")) << steps[2].line;
    EXPECT_TRUE(starts(steps[3].line, "STATS FOR ACF_STRING_POOL 'GENERAL_POOL'")) << steps[3].line;
}

}  // namespace
