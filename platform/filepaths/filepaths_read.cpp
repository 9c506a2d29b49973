// Opening and reading a named file: a regular file only, never waiting.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "filepaths.h"

namespace {

// What a file that is no regular file is, for the message.
const char* kind_refusal(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory, not a regular file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    return "not a regular file";
}

void set(std::string* why, const std::string& text) {
    if (why) *why = text;
}

}  // namespace

// On success the caller owns the descriptor and must close it. `*refused` is reset first and set
// only for a file that opened but is not regular, so an empty path or a system error leaves it
// false.
int fio_open_for_read(const FIO_PATH& path, std::string* why, bool* refused) {
    if (refused) *refused = false;
    if (path.empty()) {
        set(why, "no file name");
        return -1;
    }
    // Not blocking, so that a FIFO without a writer or a device never makes
    // the open wait; what it is is asked of the open file (one path walk).
    const int fd = ::open(path.fullpath().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        set(why, std::strerror(errno));
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        set(why, std::strerror(errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        set(why, kind_refusal(st.st_mode));
        if (refused) *refused = true;
        ::close(fd);
        return -1;
    }
    // Only the open needed O_NONBLOCK; the other status flags are written back unchanged.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* fio_fopen_for_read(const FIO_PATH& path, std::string* why) {
    const int fd = fio_open_for_read(path, why);
    if (fd < 0) return nullptr;
    // From here a successful stream owns the descriptor and fclose closes it. When fdopen fails
    // the descriptor is still ours, so it is closed below, after errno has been turned into text.
    std::FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) {
        set(why, std::strerror(errno));
        ::close(fd);
    }
    return f;
}

std::string fio_read_refusal(const FIO_PATH& path) {
    std::string why;
    const int fd = fio_open_for_read(path, &why);
    // An empty result means the file can be read, so a refusal must never return an empty text.
    if (fd < 0) return why.empty() ? std::string("cannot be opened") : why;
    ::close(fd);
    return std::string();
}

bool fio_read_whole_file(const FIO_PATH& path, std::string* out, std::size_t max_line, std::string* why,
                         bool* refused) {
    out->clear();
    if (refused) *refused = false;
    const int fd = fio_open_for_read(path, why, refused);
    if (fd < 0) return false;
    struct stat st;
    // The size only saves reallocations. The loop reads until read returns 0, so a file that grows
    // or shrinks meanwhile does no harm.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out->reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    // Carried across chunks: a first line of 100000 bytes counts 65536 in the first chunk and
    // 34464 more in the second.
    std::size_t line = 0;  // bytes since the last line break
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            set(why, std::strerror(errno));
            ok = false;
            break;
        }
        if (got == 0) break;
        const char* p = chunk;
        const char* end = chunk + got;
        while (p < end) {
            const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            const std::size_t run =
                nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - p) : static_cast<std::size_t>(end - p);
            line += run;
            // Without a line break the rest of the chunk belongs to an unfinished line, so its
            // count is kept for the next chunk. The break itself is not counted, and a line of
            // exactly `max_line` bytes passes.
            if (line > max_line || nl == nullptr) break;
            line = 0;
            p = static_cast<const char*>(nl) + 1;
        }
        // Checked before the append, so the chunk that breaks the bound is not stored.
        if (line > max_line) {
            char bound[32];
            std::snprintf(bound, sizeof bound, "%zu", max_line >> 20);
            set(why, std::string("a line longer than ") + bound + " MiB");
            if (refused) *refused = true;
            ok = false;
            break;
        }
        out->append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // Swapping with a temporary gives the memory back, which clear() alone need not do.
    if (!ok) std::string().swap(*out);
    return ok;
}
