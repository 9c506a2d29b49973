// Write faults for the tests of writers: a file-size limit while a guard
// lives, an immutable file, and a small tmpfs of the test's own (a full disk,
// no inode left) in a mount namespace of the process's own.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace vxtest {

// Sets (`on`) or clears the immutable flag of the file; false when the file
// cannot be opened or its file system (or the user) does not take the flag.
inline bool set_immutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// The file-size limit while it lives (SIGXFSZ ignored, so that the write
// answers EFBIG instead of ending the process); the old limit and handler
// come back.
class FILE_SIZE_LIMIT {
public:
    explicit FILE_SIZE_LIMIT(rlim_t bytes) {
        m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
        m_saved = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        if (!m_saved) return;
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FILE_SIZE_LIMIT() {
        if (m_saved) ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_old_handler);
    }
    FILE_SIZE_LIMIT(const FILE_SIZE_LIMIT&) = delete;
    FILE_SIZE_LIMIT& operator=(const FILE_SIZE_LIMIT&) = delete;
    // Whether the limit is in force.
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_old_handler)(int) = nullptr;
    bool m_saved = false;
    bool m_set = false;
};

// A small tmpfs of the test's own, seen by this process only: the process
// enters a mount namespace of its own (once) with / made private, so that
// nothing is mounted for the rest of the machine. Needs root; false, with
// the reason, where that is not permitted. Unmounted when the object ends.
class PRIVATE_TMPFS {
public:
    PRIVATE_TMPFS() = default;
    PRIVATE_TMPFS(const PRIVATE_TMPFS&) = delete;
    PRIVATE_TMPFS& operator=(const PRIVATE_TMPFS&) = delete;
    ~PRIVATE_TMPFS() { unmount(); }

    // The mount namespace of the process's own, with / private.
    static bool enter_namespace(std::string* why) {
        static bool unshared = false;
        if (unshared) return true;
        if (::unshare(CLONE_NEWNS) != 0) {
            *why = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
            return false;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            *why = std::string("making / private: ") + std::strerror(errno);
            return false;
        }
        unshared = true;
        return true;
    }
    // A tmpfs with the mount options (size=, nr_inodes=) on the directory.
    bool mount(const std::string& dir, const std::string& options, std::string* why) {
        if (!enter_namespace(why)) return false;
        if (::mount("vx_test", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            *why = std::string("mounting a tmpfs: ") + std::strerror(errno);
            return false;
        }
        m_dir = dir;
        m_mounted = true;
        return true;
    }
    // Other options for the mounted tmpfs; errno tells why not.
    bool remount(const std::string& options) {
        return m_mounted && ::mount("vx_test", m_dir.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
    }
    bool mounted() const { return m_mounted; }
    void unmount() {
        if (m_mounted) ::umount2(m_dir.c_str(), MNT_DETACH);
        m_mounted = false;
    }

private:
    std::string m_dir;
    bool m_mounted = false;
};

}  // namespace vxtest
