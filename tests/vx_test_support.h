// Helpers shared by the tests and fuzzers: temporary directories inside the
// build tree, files that live in memory only, the scratch directory of a fuzz
// or benchmark process, whole-file reads and writes,
// ASCII lower case, splitting lines into fields and names of table-driven
// cases.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace vxtest {

#ifdef VX_TEST_TMP_DIR
// A fresh directory whose name begins with "<tag>_", below the one directory
// of the build tree that holds every test's temporary files; "" when it cannot
// be made. It is removed with its content when the test process ends.
inline std::string make_temp_dir(const std::string& tag) {
    static std::mutex lock;
    static std::vector<std::string>* made = nullptr;
    std::lock_guard<std::mutex> hold(lock);
    std::error_code ec;
    std::filesystem::create_directories(VX_TEST_TMP_DIR, ec);
    std::string pattern = std::string(VX_TEST_TMP_DIR) + "/" + tag + "_XXXXXX";
    if (!::mkdtemp(&pattern[0])) return std::string();
    if (!made) {
        made = new std::vector<std::string>();
        static const pid_t owner = ::getpid();
        std::atexit([] {
            if (::getpid() != owner) return;  // a forked child leaves them to its parent
            for (const std::string& dir : *made) {
                std::error_code ignored;
                std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
                std::filesystem::remove_all(dir, ignored);
            }
        });
    }
    made->push_back(pattern);
    return pattern;
}
#endif

// A file that exists in memory only (an anonymous memory file named through
// /proc/self/fd): fuzz targets hand their input to path readers through it,
// so that nothing is left on disk however the process ends.
class MEMORY_FILE {
public:
    explicit MEMORY_FILE(const char* name) : m_fd(::memfd_create(name, 0)) {
        if (m_fd >= 0) m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~MEMORY_FILE() {
        if (m_fd >= 0) ::close(m_fd);
    }
    MEMORY_FILE(const MEMORY_FILE&) = delete;
    MEMORY_FILE& operator=(const MEMORY_FILE&) = delete;

    // The path that opens the file; "" when no memory file could be made.
    const std::string& path() const { return m_path; }
    // Replaces the content with the bytes; false when that failed.
    bool assign(const void* bytes, std::size_t size) {
        if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0) return false;
        const char* p = static_cast<const char*>(bytes);
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::pwrite(m_fd, p + done, size - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool assign(const std::string& bytes) { return assign(bytes.data(), bytes.size()); }

private:
    int m_fd;
    std::string m_path;
};

#ifdef VX_PROCESS_SCRATCH_ROOT
// The one scratch directory of a fuzz or benchmark process,
// VX_PROCESS_SCRATCH_ROOT/<tag>_<pid> inside the build tree, for readers that
// need a real file name (a suffix, a sibling written beside it, a writer that
// renames over its target). Each name gives one fixed path that every use
// reuses. The directory goes at exit; on SIGINT or SIGTERM its fixed files
// and the directory are unlinked before the handler that was there before
// runs; what a crash leaves (libFuzzer and the sanitizers end with _Exit) is
// swept by the next process of the same build.
class PROCESS_SCRATCH {
public:
    // The directory of the process, made on the first call (whose tag names it).
    static PROCESS_SCRATCH& get(const char* tag) {
        static PROCESS_SCRATCH* scratch = new PROCESS_SCRATCH(tag);
        return *scratch;
    }
    const std::string& dir() const { return m_dir; }
    // The fixed path of the name in the directory.
    std::string path(const std::string& name) {
        std::string full = m_dir + "/" + name;
        for (int i = 0; i < s_count; ++i)
            if (full == s_files[i]) return full;
        if (s_count < MAX_FILES && full.size() < sizeof(s_files[0])) {
            std::memcpy(s_files[s_count], full.c_str(), full.size() + 1);
            ++s_count;
        }
        return full;
    }

private:
    static constexpr int MAX_FILES = 16;
    static inline char s_dir[PATH_MAX];
    static inline char s_files[MAX_FILES][PATH_MAX];
    static inline volatile sig_atomic_t s_count = 0;
    static inline struct sigaction s_previous[2];
    static constexpr int SIGNALS[2] = {SIGINT, SIGTERM};

    explicit PROCESS_SCRATCH(const char* tag) {
        std::error_code ec;
        std::filesystem::create_directories(VX_PROCESS_SCRATCH_ROOT, ec);
        sweep_dead_processes();
        m_dir = std::string(VX_PROCESS_SCRATCH_ROOT) + "/" + tag + "_" + std::to_string(::getpid());
        std::filesystem::remove_all(m_dir, ec);
        std::filesystem::create_directories(m_dir, ec);
        if (ec || m_dir.size() >= sizeof(s_dir)) std::abort();
        std::memcpy(s_dir, m_dir.c_str(), m_dir.size() + 1);
        static const pid_t owner = ::getpid();
        std::atexit([] {
            if (::getpid() != owner) return;
            std::error_code ignored;
            std::filesystem::remove_all(s_dir, ignored);
        });
        for (int i = 0; i < 2; ++i) {
            struct sigaction action {};
            action.sa_sigaction = on_signal;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            ::sigaction(SIGNALS[i], &action, &s_previous[i]);
        }
    }

    // Unlinks what the process made (async-signal-safe calls only), then
    // hands the signal to the handler that was there before.
    static void on_signal(int sig, siginfo_t* info, void* context) {
        for (int i = 0; i < s_count; ++i) ::unlink(s_files[i]);
        ::rmdir(s_dir);
        const struct sigaction& before = s_previous[sig == SIGINT ? 0 : 1];
        if (before.sa_flags & SA_SIGINFO) {
            if (before.sa_sigaction) before.sa_sigaction(sig, info, context);
        } else if (before.sa_handler != SIG_IGN && before.sa_handler != SIG_DFL && before.sa_handler) {
            before.sa_handler(sig);
        } else if (before.sa_handler == SIG_DFL) {
            ::signal(sig, SIG_DFL);
            ::raise(sig);
        }
    }

    // Removes the directories of processes that are gone (ended by a crash).
    static void sweep_dead_processes() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(VX_PROCESS_SCRATCH_ROOT, ec)) {
            const std::string name = entry.path().filename().string();
            const std::size_t cut = name.rfind('_');
            if (cut == std::string::npos || cut + 1 == name.size()) continue;
            char* end = nullptr;
            const long pid = std::strtol(name.c_str() + cut + 1, &end, 10);
            if (*end != '\0' || pid <= 0) continue;
            if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }

    std::string m_dir;
};
#endif

// Writes the bytes as the whole file (made or truncated); gives the path.
inline std::string write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return path;
}

// The bytes of a whole file; "" when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text with 'A'..'Z' lower-cased (whatever the locale).
inline std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The fields of a line between the separators (one field more than separators).
inline std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == separator) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Names a parameterised case by its place in the table: "case0", "case1", ...
// (use as the name generator of INSTANTIATE_TEST_SUITE_P).
struct CASE_INDEX_NAME {
    template <typename INFO>
    std::string operator()(const INFO& info) const {
        return "case" + std::to_string(info.index);
    }
};

// Names a parameterised case by a label of its own: letters and digits are
// kept, every other character becomes "_"; the place in the table follows,
// so that two labels that read alike still give two names.
inline std::string label_name(std::size_t index, const char* label) {
    std::string name;
    for (const char* c = label ? label : ""; *c; ++c)
        name += ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) ? *c : '_';
    return name + "_" + std::to_string(index);
}

}  // namespace vxtest
