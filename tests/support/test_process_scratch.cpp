// The scratch directory of a fuzz or benchmark process: fixed paths, gone
// after a normal exit and after SIGINT or SIGTERM, and what a dead process
// left is swept by the next one. Each case runs in a child process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "vx_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string dir_of(const std::string& tag, pid_t pid) {
    return std::string(VX_PROCESS_SCRATCH_ROOT) + "/" + tag + "_" + std::to_string(pid);
}

// Runs body in a child process; gives its wait status.
template <typename BODY>
int in_child(BODY body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        std::exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(ProcessScratch, FixedPathsInOneDirectoryOfTheProcess) {
    const int status = in_child([] {
        vxtest::PROCESS_SCRATCH& s = vxtest::PROCESS_SCRATCH::get("fixed");
        if (s.dir() != dir_of("fixed", ::getpid()) || !fs::is_directory(s.dir())) std::_Exit(2);
        if (s.path("in.txt") != s.dir() + "/in.txt" || s.path("in.txt") != s.path("in.txt")) std::_Exit(3);
        // Later tags name nothing new: one directory a process.
        if (&vxtest::PROCESS_SCRATCH::get("other") != &s) std::_Exit(4);
        std::_Exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

struct ENDING {
    const char* name;
    int signal;  // 0: a normal exit
};
void PrintTo(const ENDING& e, std::ostream* os) { *os << e.name; }

class ProcessScratchEnd : public ::testing::TestWithParam<ENDING> {};

TEST_P(ProcessScratchEnd, LeavesNothing) {
    const int sig = GetParam().signal;
    int status = 0;
    const pid_t child = ::fork();
    if (child == 0) {
        vxtest::PROCESS_SCRATCH& s = vxtest::PROCESS_SCRATCH::get("end");
        vxtest::write_file(s.path("input.ddb"), "bytes");
        if (sig != 0) ::raise(sig);
        std::exit(0);
    }
    ::waitpid(child, &status, 0);
    if (sig == 0) {
        ASSERT_TRUE(WIFEXITED(status));
    } else {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(sig, WTERMSIG(status));  // the signal still ends the process
    }
    EXPECT_FALSE(fs::exists(dir_of("end", child)));
}

INSTANTIATE_TEST_SUITE_P(Endings, ProcessScratchEnd,
                         ::testing::Values(ENDING{"exit", 0}, ENDING{"sigint", SIGINT}, ENDING{"sigterm", SIGTERM}),
                         [](const ::testing::TestParamInfo<ENDING>& info) { return std::string(info.param.name); });

TEST(ProcessScratch, TheNextProcessSweepsWhatADeadOneLeft) {
    // A process that ends with _Exit (as libFuzzer does on a crash) leaves its directory.
    pid_t dead = ::fork();
    if (dead == 0) {
        vxtest::write_file(vxtest::PROCESS_SCRATCH::get("crashed").path("input.ddb"), "bytes");
        std::_Exit(1);
    }
    ::waitpid(dead, nullptr, 0);
    const std::string left = dir_of("crashed", dead);
    ASSERT_TRUE(fs::exists(left + "/input.ddb"));
    // A directory of a live process (this one) stays.
    const std::string live = dir_of("live", ::getpid());
    fs::create_directories(live);
    const int status = in_child([] { vxtest::PROCESS_SCRATCH::get("next"); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(live));
    fs::remove_all(live);
}

}  // namespace
