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
    if (d == nullptr) return true;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const FIO_PATH candidate(directory + name);
        const std::string ext = candidate.extension();
        if (ext.size() != extension.size() ||
            !std::equal(ext.begin(), ext.end(), extension.begin(),
                        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                    std::tolower(static_cast<unsigned char>(b)); }))
            continue;
        if (is_regular(candidate.fullpath())) out->push_back(candidate.fullpath());
    }
    ::closedir(d);
    std::sort(out->begin(), out->end());
    return true;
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
    if (::lstat(to.fullpath().c_str(), &target) == 0 && !overwrite) return false;
    const int in = ::open(from.fullpath().c_str(), O_RDONLY);
    if (in < 0) return false;
    static unsigned counter = 0;
    std::string temporary;
    int out = -1;
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        temporary = to.fullpath() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (out < 0 && errno != EEXIST) break;
    }
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = !keep_mode || ::fchmod(out, source.st_mode & 07777) == 0;
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        ssize_t done = 0;
        while (ok && done < n) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok = false;
            else done += w;
        }
    }
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (ok && !overwrite) {
        // No rename over a file that appeared meanwhile.
        ok = ::link(temporary.c_str(), to.fullpath().c_str()) == 0;
        ::unlink(temporary.c_str());
        return ok;
    }
    if (ok && std::rename(temporary.c_str(), to.fullpath().c_str()) != 0) ok = false;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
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
