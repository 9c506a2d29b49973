// The undo of a project command's files: the project files of a directory
// kept before the command and put back after a failure.
#include "acf_project_files_undo.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "acf_manager_storage_real.h"

namespace {

// The suffix has to be given in lower case, because only the letters of the name are folded. A
// name that is nothing but the suffix does not match: ".vpf" has 4 characters and 4 <= 4 fails,
// while "a.VPF" passes.
bool ends_with_ignoring_case(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    if (s.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != suffix[i]) return false;
    }
    return true;
}

// The names of the directory's entries, or false when it cannot be listed.
bool list_directory(const std::string& directory, std::vector<std::string>* names) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names->push_back(name);
    }
    ::closedir(dir);
    return true;
}

// The whole file, or false with errno set.
bool read_whole(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    // An empty file sets the fail bit of `text`, not of `in`, so it still counts as read and gives
    // empty bytes.
    text << in.rdbuf();
    if (in.bad()) {
        errno = EIO;
        return false;
    }
    *bytes = text.str();
    return true;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool ACF_PROJECT_FILES_UNDO::is_project_file_name(const std::string& name) {
    return ends_with_ignoring_case(name, ".vpf") || ends_with_ignoring_case(name, ".vsf") ||
           ends_with_ignoring_case(name, ".vdf");
}

// Takes the snapshot, so the object has to exist before the command writes anything. An unreadable
// file is recorded by name instead of being dropped; otherwise take_back would find it in neither
// map and delete it as a file the command made.
ACF_PROJECT_FILES_UNDO::ACF_PROJECT_FILES_UNDO(const std::string& directory) : m_directory(directory) {
    while (m_directory.size() > 1 && m_directory.back() == '/') m_directory.pop_back();
    std::vector<std::string> names;
    list_directory(m_directory, &names);
    for (const std::string& name : names) {
        if (!is_project_file_name(name)) continue;
        const std::string path = path_of(name);
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        KEPT kept;
        if (!read_whole(path, &kept.bytes)) {
            m_unreadable[name] = errno;
            continue;
        }
        // Drops the file-type bits, so that the value can be compared and given to chmod: 0100644
        // becomes 0644.
        kept.mode = st.st_mode & 07777;
        kept.device = st.st_dev;
        kept.inode = st.st_ino;
        kept.size = st.st_size;
        kept.modified = st.st_mtim;
        m_kept.emplace(name, std::move(kept));
    }
}

std::string ACF_PROJECT_FILES_UNDO::take_back() {
    std::string problems;
    const auto problem = [&](const std::string& path, const std::string& what, int error) {
        problems += (problems.empty() ? "" : "\n") + ("\"" + path + "\" " + what + " (" + std::strerror(error) + ")");
    };
    // The files the command made go first: their room may be needed to put
    // the others back.
    std::vector<std::string> names;
    list_directory(m_directory, &names);
    for (const std::string& name : names) {
        if (!is_project_file_name(name) || m_kept.count(name) != 0 || m_unreadable.count(name) != 0) continue;
        const std::string path = path_of(name);
        struct stat st;
        // Directories and links with a matching name were possibly there before, as the
        // constructor does not record everything it skips. lstat looks at the entry itself, so
        // these are left alone.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.c_str()) != 0) problem(path, "was made by the command and cannot be removed", errno);
    }
    for (const auto& entry : m_kept) {
        const std::string path = path_of(entry.first);
        const KEPT& kept = entry.second;
        struct stat st;
        const bool exists = ::stat(path.c_str(), &st) == 0;
        // Same file, size and time: taken as unchanged without reading it. A file replaced by
        // rename normally shows up here by its new inode.
        if (exists && st.st_dev == kept.device && st.st_ino == kept.inode && st.st_size == kept.size &&
            same_time(st.st_mtim, kept.modified))
            continue;
        std::string now;
        // Rewritten with the same bytes and mode: nothing to put back. `exists` is tested first
        // because `st` is not filled when stat fails.
        if (exists && S_ISREG(st.st_mode) && (st.st_mode & 07777) == kept.mode && read_whole(path, &now) &&
            now == kept.bytes)
            continue;
        // Cleared so that an older error is not reported as the cause; if the failure leaves it at
        // 0, EIO is reported.
        errno = 0;
        if (!acf_replace_file(path, kept.bytes)) {
            problem(path, "cannot be put back as it was", errno != 0 ? errno : EIO);
            continue;
        }
        // The kept mode is applied after the contents, since the replacement need not carry it.
        if (::chmod(path.c_str(), kept.mode) != 0) problem(path, "was put back but not its permissions", errno);
    }
    return problems;
}
