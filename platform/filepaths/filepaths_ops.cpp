// File operations of the path library: deletion, copies and the "*"
// patterns of one directory.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "filepaths.h"

namespace {

// Deletes, copies and searches files, with a "*" pattern naming several files of one directory at
// once. copy_files, remove_files and findfirst first expand the pattern through matches into a
// sorted list of paths and act on it only after the directory is closed, so their own changes
// cannot disturb the listing. Each copy streams its source into an FIO_FILE_WRITER, whose commit
// puts the finished file in place. No state is kept between calls, and callers learn only success
// or failure, not the cause.
bool is_regular(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The matches of a pattern, sorted by name; false when it is not a pattern.
bool matches(const FIO_PATH& pattern, std::vector<std::string>* out) {
    if (pattern.base() != "*") return false;
    const std::string& text = pattern.fullpath();
    const std::size_t slash = text.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
    const std::string extension = pattern.extension();
    DIR* d = ::opendir(directory.empty() ? "." : directory.c_str());
    // A directory that cannot be opened counts as one without matches, so copy_files and
    // remove_files succeed with nothing to do and findfirst finds nothing.
    if (d == nullptr) return true;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const FIO_PATH candidate(directory + name);
        const std::string ext = candidate.extension();
        // The sizes are compared first because std::equal reads as many characters from the second
        // text as the first one has. The casts matter too: tolower is undefined for negative char
        // values.
        if (ext.size() != extension.size() ||
            !std::equal(ext.begin(), ext.end(), extension.begin(),
                        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                    std::tolower(static_cast<unsigned char>(b)); }))
            continue;
        // The check follows links, so a link to a regular file matches as well; remove_files then
        // deletes the link, not the file it names.
        if (is_regular(candidate.fullpath())) out->push_back(candidate.fullpath());
    }
    ::closedir(d);
    std::sort(out->begin(), out->end());
    return true;
}

// The process's umask, read without changing it (other threads may be
// creating files).
mode_t current_umask() {
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask);
    }
    // Fallback when /proc gives no mask: umask can only be read by setting it, so 022 holds for
    // the whole process until the next call restores the old value.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace

bool FIO_FILE_SYSTEM::remove(const FIO_PATH& path) {
    return !path.empty() && ::unlink(path.fullpath().c_str()) == 0;
}

bool FIO_FILE_SYSTEM::remove_if_exists(const FIO_PATH& path) {
    struct stat st;
    if (path.empty() || ::lstat(path.fullpath().c_str(), &st) != 0) return true;
    return ::unlink(path.fullpath().c_str()) == 0;
}

bool FIO_FILE_SYSTEM::copy(const FIO_PATH& from, const FIO_PATH& to, bool keep_mode, bool overwrite) {
    struct stat source;
    if (from.empty() || to.empty() || ::stat(from.fullpath().c_str(), &source) != 0 || !S_ISREG(source.st_mode))
        return false;
    struct stat target;
    // lstat also sees a link that names nothing, so such a link counts as an existing target.
    if (::lstat(to.fullpath().c_str(), &target) == 0 && !overwrite) return false;
    const int in = ::open(from.fullpath().c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    FIO_FILE_WRITER out;
    bool ok = out.open(to.fullpath());
    // The mode is set explicitly, or the writer would keep the bits of a replaced file. With umask
    // 022, 0666 becomes 0644.
    if (ok) out.set_mode(keep_mode ? source.st_mode & 07777 : 0666 & ~current_umask());
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        // Zero is the end of the source and leaves ok true; a read error has just cleared it.
        if (n <= 0) break;
        ok = out.write(buffer, static_cast<std::size_t>(n));
    }
    ::close(in);
    // Without `overwrite` no file that appeared meanwhile is replaced.
    if (!ok) {
        out.abandon();
        return false;
    }
    return out.commit(overwrite);
}

bool FIO_FILE_SYSTEM::copy_files(const FIO_PATH& pattern, const FIO_PATH& to_directory, bool keep_mode,
                                 bool overwrite) {
    std::vector<std::string> found;
    if (!matches(pattern, &found) || to_directory.empty()) return false;
    std::string directory = to_directory.fullpath();
    if (directory.back() != '/') directory += '/';
    bool ok = true;
    for (const std::string& f : found) {
        FIO_PATH target(directory);
        // The target starts as the bare directory, so "in/a.csv" copied to "out" becomes
        // "out/a.csv".
        target.filename(FIO_PATH(f).filename());
        if (!copy(FIO_PATH(f), target, keep_mode, overwrite)) ok = false;
    }
    return ok;
}

bool FIO_FILE_SYSTEM::remove_files(const FIO_PATH& pattern) {
    std::vector<std::string> found;
    if (!matches(pattern, &found)) return false;
    bool ok = true;
    for (const std::string& f : found)
        if (::unlink(f.c_str()) != 0) ok = false;
    return ok;
}

bool FIO_FILE_SYSTEM::findfirst(const FIO_PATH& pattern, FIO_PATH* found) {
    std::vector<std::string> all;
    if (found == nullptr || !matches(pattern, &all) || all.empty()) return false;
    *found = FIO_PATH(all.front());
    return true;
}

void FIO_FILE_SYSTEM::findclose(FIO_PATH* found) {
    if (found) found->clear();
}
