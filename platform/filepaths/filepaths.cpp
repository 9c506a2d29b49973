#include "filepaths.h"

#include <limits.h>
#include <sys/stat.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

std::string current_directory() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return std::string();
    return std::string(buffer);
}

}  // namespace

// ---- parts of the name ------------------------------------------------------

std::size_t FIO_PATH::name_begin() const {
    const std::size_t slash = m_text.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::size_t FIO_PATH::extension_dot() const {
    const std::size_t begin = name_begin();
    // Dots that begin the name belong to it: ".profile", "..", "...x".
    std::size_t first = begin;
    while (first < m_text.size() && m_text[first] == '.') ++first;
    if (first == m_text.size()) return std::string::npos;
    const std::size_t dot = m_text.rfind('.');
    return dot == std::string::npos || dot < first ? std::string::npos : dot;
}

std::string FIO_PATH::filename() const { return m_text.substr(name_begin()); }

void FIO_PATH::filename(const std::string& name) { m_text.replace(name_begin(), std::string::npos, name); }

std::string FIO_PATH::base() const {
    const std::size_t begin = name_begin();
    const std::size_t dot = extension_dot();
    return m_text.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
}

void FIO_PATH::base(const std::string& name) {
    const std::size_t begin = name_begin();
    const std::size_t dot = extension_dot();
    m_text.replace(begin, dot == std::string::npos ? std::string::npos : dot - begin, name);
}

std::string FIO_PATH::extension() const {
    const std::size_t dot = extension_dot();
    return dot == std::string::npos ? std::string() : m_text.substr(dot + 1);
}

void FIO_PATH::extension(const std::string& new_extension, const std::string& old_extension) {
    if (!old_extension.empty() && old_extension != extension()) return;
    const std::size_t dot = extension_dot();
    if (dot != std::string::npos) m_text.erase(dot);
    if (!new_extension.empty()) {
        m_text.push_back('.');
        m_text += new_extension;
    }
}

// ---- directories --------------------------------------------------------------

bool FIO_PATH::has_directory() const { return m_text.find('/') != std::string::npos; }

bool FIO_PATH::relative() const { return m_text.empty() || m_text[0] != '/'; }

std::string FIO_PATH::full_directory() const {
    std::string full = m_text;
    if (relative()) {
        std::string cwd = current_directory();
        if (!cwd.empty() && cwd.back() != '/') cwd.push_back('/');
        full = cwd + full;
    }
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? std::string("./") : full.substr(0, slash + 1);
}

void FIO_PATH::become_simplified() {
    if (m_text.empty()) return;
    const bool absolute = m_text[0] == '/';
    const bool trailing_slash = m_text.back() == '/';
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= m_text.size()) {
        std::size_t j = m_text.find('/', i);
        if (j == std::string::npos) j = m_text.size();
        std::string part = m_text.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) out.push_back('/');
        out += parts[k];
    }
    if (out.empty()) out = ".";
    if (trailing_slash && out.back() != '/') out.push_back('/');
    m_text = out;
}

// ---- file system ----------------------------------------------------------------

bool FIO_FILE_SYSTEM::exists(const FIO_PATH& path) {
    if (path.empty()) return false;
    struct stat st;
    return ::stat(path.fullpath().c_str(), &st) == 0;
}

bool FIO_FILE_SYSTEM::status(const FIO_PATH& path, FIO_FILE_STATUS* status) {
    if (path.empty() || status == nullptr) return false;
    struct stat st;
    if (::stat(path.fullpath().c_str(), &st) != 0) return false;
    status->mode = static_cast<uint32_t>(st.st_mode);
    status->modification_time = static_cast<int64_t>(st.st_mtime);
    return true;
}

// ---- comparison of file names --------------------------------------------------

namespace {

std::string absolute_simplified(const FIO_PATH& path) {
    std::string text = path.fullpath();
    if (path.relative()) {
        std::string cwd = current_directory();
        if (!cwd.empty() && cwd.back() != '/') cwd.push_back('/');
        text = cwd + text;
    }
    FIO_PATH full(text);
    full.become_simplified();
    return full.fullpath();
}

}  // namespace

bool FIO_PATH::os_specific_comparison(const FIO_PATH& a, const FIO_PATH& b) {
    return absolute_simplified(a) == absolute_simplified(b);
}

// ---- extension kinds ----------------------------------------------------------------------------

namespace {
struct EXTENSION_KIND {
    FIO_EXTENSION_TYPE type;
    const char* text;
};
const EXTENSION_KIND k_extension_kinds[] = {
    {FIO_EXTENSION_CSV, "csv"},
    {FIO_EXTENSION_OLD_PROJECT, "vornexa"},
    {FIO_EXTENSION_WORKSPACE, "vws"},
    {FIO_EXTENSION_OLD_PROJECT_SETTINGS, "psf"},
    {FIO_EXTENSION_OLD_COMPILER_SETTINGS, "csf"},
    {FIO_EXTENSION_OLD_SIMULATOR_SETTINGS, "ssf"},
    {FIO_EXTENSION_OLD_ENTITY_SETTINGS, "esf"},
    {FIO_EXTENSION_PROJECT, "vpf"},
    {FIO_EXTENSION_DEFAULT_SETTINGS, "vdf"},
    {FIO_EXTENSION_SETTINGS, "vsf"},
};
}  // namespace

const char* fio_get_extension_text(FIO_EXTENSION_TYPE type) {
    for (const EXTENSION_KIND& k : k_extension_kinds)
        if (k.type == type) return k.text;
    return "";
}

FIO_EXTENSION_TYPE fio_get_extension_type(const FIO_PATH& path) {
    const std::string ext = path.extension();
    if (ext.empty()) return FIO_EXTENSION_NONE;
    for (const EXTENSION_KIND& k : k_extension_kinds)
        if (strcasecmp(ext.c_str(), k.text) == 0) return k.type;
    return static_cast<FIO_EXTENSION_TYPE>(-1);
}

void FIO_PATH::extension(FIO_EXTENSION_TYPE type) { extension(fio_get_extension_text(type), ""); }

std::string fio_canonical_path(const FIO_PATH& path) {
    if (path.empty()) return std::string();
    std::string text = absolute_simplified(path);
    char buffer[PATH_MAX];
    if (::realpath(text.c_str(), buffer) != nullptr) text = buffer;
    return text;
}
