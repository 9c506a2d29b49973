// Whole-file writes: a temporary beside the target, renamed over it only when
// every write, the flush and the close succeeded.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "filepaths.h"

namespace {

// Writes files so that a regular target shows either its old content or the finished new one. open
// chooses between a temporary beside the target and writing a device or FIFO in place, write
// gathers small pieces in a buffer, write_at bypasses it, and commit flushes, closes and moves the
// temporary into place. The first failure stays in m_cause and turns later writes into no-ops, so
// checking commit alone is enough. The two free functions wrap this sequence, and the text one
// prints into memory before it touches the target.
const std::size_t k_buffer_bytes = 64 * 1024;

// Shared by every writer of the process; being atomic, it gives two threads different numbers,
// while the process id in the name keeps processes apart.
std::atomic<unsigned> g_counter{0};

// The file a link names, so that the link stays a link; the path itself when
// it is no link or names nothing.
std::string real_target(const std::string& target) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    char resolved[PATH_MAX];
    if (::realpath(target.c_str(), resolved) == nullptr) return target;
    return resolved;
}

}  // namespace

FIO_FILE_WRITER::~FIO_FILE_WRITER() { abandon(); }

// Keeps only the first failure, so an error from a later close cannot hide the write error that
// led to it. The result is false in every case, which lets callers return it directly.
bool FIO_FILE_WRITER::set_cause(int error_number) {
    if (m_cause.empty()) {
        m_errno = error_number ? error_number : EIO;
        m_cause = std::strerror(m_errno);
    }
    return false;
}

void FIO_FILE_WRITER::fail(const std::string& cause) {
    // The text must not be empty, because failed() is nothing but a test for a non-empty m_cause.
    if (!m_cause.empty()) return;
    m_errno = EIO;
    m_cause = cause.empty() ? std::string(std::strerror(EIO)) : cause;
}

void FIO_FILE_WRITER::close_descriptor() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool FIO_FILE_WRITER::open(const std::string& target) {
    // Must come before the resets below: abandon needs the old m_temporary to delete an unfinished
    // file.
    abandon();
    m_target = target;
    m_cause.clear();
    m_errno = 0;
    m_buffer.clear();
    m_in_place = false;
    m_mode_given = false;
    m_temporary.clear();
    if (target.empty()) {
        m_errno = ENOENT;
        m_cause = "no file name";
        return false;
    }
    // The temporary is named after the resolved path, so it lies in the directory of the real
    // file; rename and link do not work across file systems.
    m_real_target = real_target(target);
    struct stat st;
    const bool exists = ::stat(m_real_target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return set_cause(EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or FIFO is written as it is, never replaced by a file.
        // Opening a FIFO without a reader does not wait: it is refused.
        m_fd = ::open(m_real_target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0) return set_cause(errno);
        const int flags = ::fcntl(m_fd, F_GETFL);
        // Back to blocking mode, so that a full FIFO makes a write wait instead of failing with
        // EAGAIN.
        if (flags >= 0) ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
        m_in_place = true;
        return true;
    }
    m_mode = exists ? (st.st_mode & 07777) : 0;
    // For "out.vpf", process 812 and counter 5 the name is "out.vpf.tmp812_5".
    const std::string stem = m_real_target + ".tmp" + std::to_string(static_cast<long>(::getpid())) + "_";
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = stem + std::to_string(++g_counter);
        // A new file gets 0666 less the umask from the system itself.
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try with the next number; any other error
        // ends the loop.
        if (m_fd < 0 && errno != EEXIST) break;
    }
    if (m_fd < 0) {
        const int saved = errno;
        m_temporary.clear();
        return set_cause(saved);
    }
    if (exists && ::fchmod(m_fd, m_mode) != 0) {
        // Saved first, since the close and unlink in abandon may change errno.
        const int saved = errno;
        abandon();
        return set_cause(saved);
    }
    return true;
}

bool FIO_FILE_WRITER::write_at(uint64_t offset, const void* data, std::size_t size) {
    // A writer that is not open reports EBADF, unless an earlier cause is already recorded, which
    // then stays.
    if (m_fd < 0) return m_cause.empty() ? set_cause(EBADF) : false;
    // Buffered bytes go out first, at the file's own position, which pwrite does not move: after
    // 10 bytes from write and a write_at at 100, the next write continues at 10.
    if (failed() || !flush_buffer()) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(m_fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return set_cause(n < 0 ? errno : EIO);
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

bool FIO_FILE_WRITER::write_all(const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 for a non-empty request is made an error, or the loop could spin forever.
        if (n <= 0) return set_cause(n < 0 ? errno : EIO);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FIO_FILE_WRITER::flush_buffer() {
    if (failed()) return false;
    const bool ok = write_all(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return ok;
}

bool FIO_FILE_WRITER::write(const void* data, std::size_t size) {
    if (m_fd < 0) return m_cause.empty() ? set_cause(EBADF) : false;
    if (failed()) return false;
    if (m_buffer.capacity() < k_buffer_bytes) m_buffer.reserve(k_buffer_bytes);
    const char* p = static_cast<const char*>(data);
    // With 60000 bytes buffered, 10000 more would pass 65536, so the buffer is flushed and the new
    // bytes start it afresh. A piece of 65536 bytes or more that does not fit is written directly,
    // without a copy.
    if (m_buffer.size() + size > k_buffer_bytes) {
        if (!flush_buffer()) return false;
        if (size >= k_buffer_bytes) return write_all(p, size);
    }
    m_buffer.append(p, size);
    return true;
}

void FIO_FILE_WRITER::set_mode(unsigned mode) {
    m_mode = mode & 07777;
    m_mode_given = true;
}

bool FIO_FILE_WRITER::commit(bool replace) {
    if (m_fd < 0) return m_cause.empty() ? set_cause(EBADF) : false;
    // The result can be ignored because a failure is recorded in m_cause, and the descriptor has
    // to be closed either way.
    flush_buffer();
    // Done after the flush, since writing can clear the set-user-ID and set-group-ID bits, and
    // before the close, since it needs the descriptor.
    if (!m_in_place && m_mode_given && !failed() && ::fchmod(m_fd, m_mode) != 0) set_cause(errno);
    // Some file systems report a failed write only here. The descriptor is forgotten even after an
    // error, so that abandon does not close it twice.
    if (::close(m_fd) != 0) set_cause(errno);
    m_fd = -1;
    if (!m_in_place && !failed()) {
        // rename replaces an existing target in one step. link fails with EEXIST instead, so no
        // gap lies between check and creation; after it the file has two names, and the temporary
        // one is removed.
        if (replace) {
            if (::rename(m_temporary.c_str(), m_real_target.c_str()) != 0) set_cause(errno);
        } else if (::link(m_temporary.c_str(), m_real_target.c_str()) != 0) {
            set_cause(errno);
        } else {
            ::unlink(m_temporary.c_str());
        }
    }
    if (failed()) {
        abandon();
        return false;
    }
    // The name is no longer ours, so the abandon in the destructor must not unlink it.
    m_temporary.clear();
    return true;
}

void FIO_FILE_WRITER::abandon() {
    close_descriptor();
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_buffer.clear();
}

bool fio_write_whole_file(const std::string& target, const void* data, std::size_t size, std::string* error,
                          std::string* cause) {
    FIO_FILE_WRITER writer;
    const bool ok = writer.open(target) && writer.write(data, size) && writer.commit();
    if (!ok) {
        writer.abandon();
        if (error) *error = writer.error();
        if (cause) *cause = writer.cause();
        // Set last, because the unlink in abandon may change errno.
        errno = writer.error_number();
    }
    return ok;
}

bool fio_write_text_file(const std::string& target, const std::function<void(std::FILE*)>& write, std::string* error,
                         std::string* cause) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* memory = ::open_memstream(&text, &size);
    std::string why;
    int failure = 0;
    if (memory == nullptr) {
        failure = errno;
        why = std::strerror(failure);
    } else {
        // The memory goes also when write() raises.
        struct OWNER {
            // References, so the destructor sees the current values: once `memory` is null it does
            // not close the stream again, and `text` is the final buffer.
            std::FILE*& file;
            char*& text;
            ~OWNER() {
                if (file) std::fclose(file);
                std::free(text);
            }
        } owner{memory, text};
        write(memory);
        const bool failed = std::ferror(memory) != 0;
        const int saved = errno;
        // The buffer address and size are dependable only after a flush or close, so the close
        // comes before they are used.
        const int closed = std::fclose(memory);
        const int close_errno = errno;
        memory = nullptr;
        if (failed || closed != 0) {
            failure = failed ? saved : close_errno;
            why = std::strerror(failure);
        } else {
            // The buffer is still alive here; the owner frees it after the result has been
            // computed.
            return fio_write_whole_file(target, text, size, error, cause);
        }
    }
    if (error) *error = target + ": " + why;
    if (cause) *cause = why;
    errno = failure ? failure : EIO;
    return false;
}
