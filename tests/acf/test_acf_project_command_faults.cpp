// The shell's project commands on a machine that cannot take their files: a
// file-size limit, a full disk, a directory with room for no more (or one
// more) file, an immutable file, a name the system refuses as too long. A
// project_new whose files are not all written is a Tcl error of kind FILE
// naming the file and the system's cause, and the project directory is as
// it was before, byte for byte; a project_close, or a set command whose
// unlock commits, that cannot write says the same and keeps the changes for
// the next commit. Once the fault is gone
// the same work succeeds.
//
// The full disk and the inode limit are a small tmpfs mounted in a mount
// namespace of the test's own; it and the immutable file need root, and
// their cases are skipped with a note without it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "acf_manager.h"
#include "projectpkg.h"
#include "scriptbind.h"
#include "startupopts.h"
#include "vx_test_faults.h"
#include "vx_test_support.h"

namespace {

enum FAULT { NO_FAULT, FILE_SIZE_LIMIT, FULL_DISK, FEW_INODES, IMMUTABLE };

struct FAULT_CASE {
    const char* name;
    FAULT fault;
    // FILE_SIZE_LIMIT: the limit is the size of `sized` (when given) plus
    // `amount` bytes; FEW_INODES: `amount` more files fit; IMMUTABLE: `sized`
    // is made immutable.
    const char* sized;
    long amount;
    const char* setup;    // Tcl run before the fault; %D the project directory
    const char* command;  // Tcl run under the fault
    const char* failed;   // the file the error names, in %D (%N: a 300-character name)
    int cause;            // the errno whose text the error gives
    const char* retry;    // Tcl run once the fault is gone ("" for none)
    const char* retried;  // then a file of %D and a text it holds
    const char* holds;
    // The write unlock of a set command commits (ini switch); the project
    // stays open when the command fails.
    bool commit_on_unlock = false;
};

const FAULT_CASE k_cases[] = {
    // A new project: nothing of it stays.
    {"NewProjectOverFileSizeLimit", FILE_SIZE_LIMIT, nullptr, 600, "", "project_new %D/n -revision n1",
     "n1.vsf", EFBIG, "project_new %D/n -revision n1", "n.vpf", "PROJECT_REVISION = \"n1\""},
    {"NewProjectOnFullDisk", FULL_DISK, nullptr, 0, "", "project_new %D/n -revision n1", "n1.vsf", ENOSPC,
     "project_new %D/n -revision n1", "n.vpf", "PROJECT_REVISION = \"n1\""},
    {"NewProjectWithRoomForOneFile", FEW_INODES, nullptr, 1, "", "project_new %D/n -revision n1", "n.vpf", ENOSPC,
     "project_new %D/n -revision n1", "n.vpf", "PROJECT_REVISION = \"n1\""},
    {"NewProjectNameTooLong", NO_FAULT, nullptr, 0, "", "project_new %D/%N", "%N.vsf", ENAMETOOLONG, "", "", ""},
    {"NewRevisionNameTooLong", NO_FAULT, nullptr, 0, "", "project_new %D/pjn -revision %N", "%N.vsf", ENAMETOOLONG,
     "", "", ""},
    // A revision added to a project: the project file keeps its list.
    {"NewRevisionWithImmutableProjectFile", IMMUTABLE, "p.vpf", 0, "project_new %D/p -revision r1; project_close",
     "project_new %D/p -revision r2", "p.vpf", EPERM, "project_new %D/p -revision r2", "p.vpf",
     "PROJECT_REVISION = \"r2\""},
    {"NewRevisionOverFileSizeLimit", FILE_SIZE_LIMIT, "p.vpf", 100, "project_new %D/p -revision r1; project_close",
     "project_new %D/p -revision r2", "r2.vsf", EFBIG, "project_new %D/p -revision r2", "p.vpf",
     "PROJECT_REVISION = \"r2\""},
    {"NewRevisionOnFullDisk", FULL_DISK, nullptr, 0, "project_new %D/p -revision r1; project_close",
     "project_new %D/p -revision r2", "p.vpf", ENOSPC, "project_new %D/p -revision r2", "p.vpf",
     "PROJECT_REVISION = \"r2\""},
    {"NewRevisionWithRoomForNoFile", FEW_INODES, nullptr, 0, "project_new %D/p -revision r1; project_close",
     "project_new %D/p -revision r2", "p.vpf", ENOSPC, "project_new %D/p -revision r2", "p.vpf",
     "PROJECT_REVISION = \"r2\""},
    // A commit at close: the old settings file stays, the change waits in memory.
    {"CloseOverFileSizeLimit", FILE_SIZE_LIMIT, nullptr, 100,
     "project_new %D/p -revision r1; set_global_assignment -name SEARCH_PATH from_shell", "project_close", "r1.vsf",
     EFBIG, "project_open %D/p -revision r1; project_close", "r1.vsf", "SEARCH_PATH from_shell"},
    {"CloseWithImmutableSettingsFile", IMMUTABLE, "r1.vsf", 0,
     "project_new %D/p -revision r1; set_global_assignment -name SEARCH_PATH from_shell", "project_close", "r1.vsf",
     EPERM, "project_open %D/p -revision r1; project_close", "r1.vsf", "SEARCH_PATH from_shell"},
    {"CloseOnFullDisk", FULL_DISK, nullptr, 0,
     "project_new %D/p -revision r1; set_global_assignment -name SEARCH_PATH from_shell", "project_close", "r1.vsf",
     ENOSPC, "project_open %D/p -revision r1; project_close", "r1.vsf", "SEARCH_PATH from_shell"},
    // A set command whose unlock commits: the assignment stays set for the next commit.
    {"SetCommittedOnUnlockOverFileSizeLimit", FILE_SIZE_LIMIT, nullptr, 100, "project_new %D/p -revision r1",
     "set_global_assignment -name SEARCH_PATH from_shell", "r1.vsf", EFBIG,
     "project_close", "r1.vsf", "SEARCH_PATH from_shell", true},
    {"SetCommittedOnUnlockWithImmutableSettingsFile", IMMUTABLE, "r1.vsf", 0, "project_new %D/p -revision r1",
     "set_global_assignment -name SEARCH_PATH from_shell", "r1.vsf", EPERM, "project_close", "r1.vsf",
     "SEARCH_PATH from_shell", true},
};

void PrintTo(const FAULT_CASE& c, std::ostream* out) { *out << c.name; }

std::string substituted(std::string text, const std::string& dir) {
    const std::string long_name(300, 'n');
    for (std::string::size_type at; (at = text.find("%D")) != std::string::npos;) text.replace(at, 2, dir);
    for (std::string::size_type at; (at = text.find("%N")) != std::string::npos;) text.replace(at, 2, long_name);
    return text;
}

// Every entry below `dir`: its path, its kind and permissions, and a file's bytes.
std::map<std::string, std::string> disk_of(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string path = entry.path().string().substr(dir.size());
        struct stat st;
        ::lstat(entry.path().c_str(), &st);
        std::string value = std::to_string(st.st_mode);
        if (S_ISREG(st.st_mode)) value += ":" + vxtest::read_file(entry.path().string());
        out[path] = value;
    }
    return out;
}

class ProjectCommandFaults : public ::testing::TestWithParam<FAULT_CASE> {
protected:
    void SetUp() override {
        // The settings library's manager answers the shell's project commands.
        ASSERT_NE(ACF_MANAGER::get_acf_manager(), nullptr);
        if (GetParam().commit_on_unlock) cfg_test_set_value("acf_commit_in_write_unlock", "on");
        interp = ktcl_create_interpreter();
        ASSERT_NE(interp, nullptr);
        ASSERT_EQ(ktcl_package_require(interp, "project", nullptr, true, true), TCL_OK);
        root = vxtest::make_temp_dir("acf_project_faults");
        ASSERT_FALSE(root.empty());
        dir = root;
        const FAULT fault = GetParam().fault;
        if (fault == FULL_DISK || fault == FEW_INODES) {
            // The test's own mount namespace: the tmpfs is seen by this process only.
            std::string why;
            if (::geteuid() != 0 || !vxtest::PRIVATE_TMPFS::enter_namespace(&why))
                GTEST_SKIP() << "a tmpfs of the test's own needs root and a mount namespace" << (why.empty() ? "" : ": ") << why;
            dir = root + "/mnt";
            ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
            ASSERT_TRUE(tmpfs.mount(dir, k_tmpfs_options, &why)) << why;
            // A page in use, so that a disk the size of what it holds is full.
            vxtest::write_file(dir + "/filler", std::string(4096, 'f'));
        }
        if (fault == IMMUTABLE && ::geteuid() != 0) GTEST_SKIP() << "an immutable file needs root";
    }
    void TearDown() override {
        disarm();
        if (interp != nullptr) Tcl_Eval(interp, "catch project_close");
        tmpfs.unmount();
        cfg_test_clear_value("acf_commit_in_write_unlock");
    }
    int run(const std::string& script) { return Tcl_Eval(interp, substituted(script, dir).c_str()); }
    std::string result() const { return Tcl_GetStringResult(interp); }
    std::vector<std::string> error_code() const {
        std::vector<std::string> words;
        const char* code = Tcl_GetVar(interp, "errorCode", TCL_GLOBAL_ONLY);
        int n = 0;
        const char** list = nullptr;
        if (code != nullptr && Tcl_SplitList(nullptr, code, &n, &list) == TCL_OK) {
            words.assign(list, list + n);
            Tcl_Free(reinterpret_cast<char*>(list));
        }
        return words;
    }
    void arm() {
        const FAULT_CASE& c = GetParam();
        switch (c.fault) {
        case FILE_SIZE_LIMIT: {
            struct stat st {};
            if (c.sized != nullptr) {
                ASSERT_EQ(::stat((dir + "/" + c.sized).c_str(), &st), 0);
            }
            size_limit.emplace(static_cast<rlim_t>(st.st_size + c.amount));
            ASSERT_TRUE(size_limit->set()) << std::strerror(errno);
            break;
        }
        case FULL_DISK:
        case FEW_INODES: {
            struct statfs fs {};
            ASSERT_EQ(::statfs(dir.c_str(), &fs), 0);
            const unsigned long used_blocks = fs.f_blocks - fs.f_bfree;
            const unsigned long used_inodes = fs.f_files - fs.f_ffree;
            const std::string options =
                c.fault == FULL_DISK ? "size=" + std::to_string(used_blocks * fs.f_bsize)
                                     : "nr_inodes=" + std::to_string(used_inodes + c.amount);
            ASSERT_TRUE(tmpfs.remount(options)) << options << ": " << std::strerror(errno);
            break;
        }
        case IMMUTABLE:
            immutable = dir + "/" + c.sized;
            if (!vxtest::set_immutable(immutable, true)) {
                immutable.clear();
                GTEST_SKIP() << "the file system of the build tree takes no immutable flag";
            }
            break;
        case NO_FAULT:
            break;
        }
    }
    void disarm() {
        size_limit.reset();
        if (!immutable.empty()) vxtest::set_immutable(immutable, false);
        immutable.clear();
        if (tmpfs.mounted()) tmpfs.remount(k_tmpfs_options);
    }

    static constexpr const char* k_tmpfs_options = "size=4m,nr_inodes=64";
    Tcl_Interp* interp = nullptr;
    std::string root, dir, immutable;
    vxtest::PRIVATE_TMPFS tmpfs;
    std::optional<vxtest::FILE_SIZE_LIMIT> size_limit;
};

TEST_P(ProjectCommandFaults, FailsNamingTheFileAndLeavesTheDiskAsItWas) {
    const FAULT_CASE& c = GetParam();
    ASSERT_EQ(run(c.setup), TCL_OK) << result();
    const std::map<std::string, std::string> before = disk_of(dir);
    ASSERT_NO_FATAL_FAILURE(arm());
    if (IsSkipped()) return;
    const int rc = run(c.command);
    const std::string message = result();
    const std::vector<std::string> code = error_code();
    disarm();
    const std::string failed = dir + "/" + substituted(c.failed, dir);
    ASSERT_EQ(rc, TCL_ERROR) << message;
    EXPECT_EQ(code, (std::vector<std::string>{"VORNEXA", "PROJECT", "FILE", failed})) << message;
    EXPECT_NE(message.find("\"" + ktcl_echo_text(failed) + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(c.cause)), std::string::npos) << message;
    EXPECT_EQ(disk_of(dir), before) << message;
    PRJ_PROJECT_HANDLER* handler = prj_get_project_handler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->prj_is_open(), c.commit_on_unlock);
    if (*c.retry == '\0') return;
    // Without the fault the same work is done.
    ASSERT_EQ(run(c.retry), TCL_OK) << result();
    const std::string retried = dir + "/" + c.retried;
    EXPECT_NE(vxtest::read_file(retried).find(c.holds), std::string::npos) << retried;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectCommandFaults, ::testing::ValuesIn(k_cases),
                         [](const ::testing::TestParamInfo<FAULT_CASE>& info) { return info.param.name; });

// A project that was open when a revision could not be added to it is
// open again afterwards with its own revision and its unsaved change.
TEST(ProjectCommandFaultsOpenProject, TheOpenRevisionStaysWithItsChange) {
    if (::geteuid() != 0) GTEST_SKIP() << "an immutable file needs root";
    ASSERT_NE(ACF_MANAGER::get_acf_manager(), nullptr);
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(interp, nullptr);
    ASSERT_EQ(ktcl_package_require(interp, "project", nullptr, true, true), TCL_OK);
    const std::string dir = vxtest::make_temp_dir("acf_project_faults_open");
    ASSERT_FALSE(dir.empty());
    const std::string vpf = dir + "/p.vpf";
    ASSERT_EQ(Tcl_Eval(interp, ("project_new " + dir + "/p -revision r1").c_str()), TCL_OK);
    ASSERT_EQ(Tcl_Eval(interp, "set_global_assignment -name SEARCH_PATH unsaved"), TCL_OK);
    const std::map<std::string, std::string> before = disk_of(dir);
    if (!vxtest::set_immutable(vpf, true)) GTEST_SKIP() << "the file system of the build tree takes no immutable flag";
    const int rc = Tcl_Eval(interp, ("project_new " + dir + "/p -revision r2").c_str());
    const std::string message = Tcl_GetStringResult(interp);
    vxtest::set_immutable(vpf, false);
    EXPECT_EQ(rc, TCL_ERROR) << message;
    EXPECT_EQ(disk_of(dir), before);
    ASSERT_TRUE(prj_get_project_handler()->prj_is_open());
    ASSERT_EQ(Tcl_Eval(interp, "project_close"), TCL_OK) << Tcl_GetStringResult(interp);
    EXPECT_NE(vxtest::read_file(dir + "/r1.vsf").find("SEARCH_PATH unsaved"), std::string::npos);
    EXPECT_EQ(vxtest::read_file(vpf).find("r2"), std::string::npos);
}

}  // namespace
