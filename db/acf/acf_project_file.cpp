// The project file of a project and the file helpers of its revisions.
//
// The project file lists the revisions of the project, one
// PROJECT_REVISION line each, under a header, the version and the date. It
// is always written whole: the text goes to a temporary file in the same
// directory that is renamed over the old file once complete, so a failed
// write leaves the old list as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "acf_family_info.h"
#include "acf_manager.h"
#include "acf_manager_conversion.h"
#include "acf_manager_storage.h"
#include "acf_manager_storage_real.h"
#include "acf_msgs.h"
#include "acf_msgs_auto.h"
#include "acf_write_failures.h"
#include "basicutil.h"
#include "buildinfo.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

const char k_revision_prefix[] = "PROJECT_REVISION = \"";
const char k_defaults_format_suffix[] = "_assignment_defaults.vdf";

// The project file is replaced whole (acf_replace_file: a temporary file renamed
// over it; on failure the old file is untouched).
bool write_project_file(const char* prj_path, const std::list<std::string>* revisions) {
    VX_ASSERT_TEXT(prj_path != nullptr, "prj_path != NULL");
    std::ostringstream out;
    acf_print_project_file_header(out);
    out << "\nVORNEXA_VERSION = \"" << ver_get_version() << "\"\n";
    std::string date;
    if (gen_format_current_date_and_time("%H:%M:%S  %B %d, %Y", date)) out << "DATE = \"" << date << "\"\n";
    out << "\n# Revisions\n\n";
    if (revisions)
        for (const std::string& r : *revisions)
            if (!r.empty()) out << k_revision_prefix << r << "\"\n";
    errno = 0;
    if (acf_replace_file(prj_path, out.str())) return true;
    acf_note_failed_write(prj_path, errno);
    acf_post_and_delete_message(acf_new_msg_wacf_unable_to_open_output_file(prj_path), nullptr);
    return false;
}

// The revision of one line of a project file (without its line break),
// empty when the line names none. Names are written as they are, quotes
// included, so the closing quote is the line's last character (blanks, tabs
// and a CR after it aside): the name runs from the opening quote to there.
// A line that does not end in a quote keeps the older reading: the name runs
// to the next quote, or to the end of the line when it has none. Blanks
// around the line are ignored. A plain name is a view into the line;
// a name with a dot or a slash is made in `made` (a settings file named in
// place of the revision gives its revision; any other dot belongs to the
// name: "v1.2" stays "v1.2").
std::string_view revision_of_line(std::string_view line, std::string* made) {
    std::size_t b = 0, e = line.size();
    while (b < e && line[b] == ' ') ++b;
    while (e > b && line[e - 1] == ' ') --e;
    line = line.substr(b, e - b);
    if (line.empty() || (line.size() >= 2 && line[0] == '#')) return {};
    const std::size_t prefix = sizeof k_revision_prefix - 1;
    if (line.size() < prefix || line.compare(0, prefix, std::string_view(k_revision_prefix, prefix)) != 0) return {};
    std::string_view value = line.substr(prefix);
    std::size_t last = value.size();
    while (last > 0 && (value[last - 1] == ' ' || value[last - 1] == '\t' || value[last - 1] == '\r')) --last;
    if (last > 0 && value[last - 1] == '"') {
        value = value.substr(0, last - 1);
    } else {
        const std::size_t close = value.find('"');
        if (close != std::string_view::npos) value = value.substr(0, close);
    }
    bool plain = true;
    for (const char c : value) plain = plain && c != '.' && c != '/';
    if (plain) return value;
    const FIO_PATH path{std::string(value)};
    *made = fio_get_extension_type(path) == FIO_EXTENSION_SETTINGS ? path.base() : path.filename();
    return *made;
}

// Two revision names are one when same_revision_name says so: equal up to
// their first NUL, ASCII letters ignoring case.
std::string_view name_key(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] == '\0') return name.substr(0, i);
    return name;
}
unsigned char folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }
uint64_t folded_hash(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : s) h = (h ^ folded(static_cast<unsigned char>(c))) * 1099511628211ull;
    return h;
}
bool folded_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(static_cast<unsigned char>(a[i])) != folded(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The revision names seen, by that rule: an open-addressing table of views,
// grown by doubling. A view may point into a buffer that goes before the
// table: the caller points it at the kept name with rebind_last.
class SEEN_NAMES {
public:
    explicit SEEN_NAMES(std::size_t expected) {
        std::size_t n = 16;
        while (n < 2 * expected) n *= 2;
        m_slots.assign(n, SLOT());
    }
    // Enters the key; false when an equal one is there already.
    bool insert(std::string_view key) {
        if (2 * (m_size + 1) > m_slots.size()) grow();
        const uint64_t h = folded_hash(key);
        m_last = find(key, h);
        if (m_slots[m_last].used) return false;
        m_slots[m_last] = SLOT{key, h, true};
        ++m_size;
        return true;
    }
    // Points the key entered last at an equal text that lives longer.
    void rebind_last(std::string_view key) { m_slots[m_last].key = key; }

private:
    struct SLOT {
        std::string_view key;
        uint64_t hash = 0;
        bool used = false;
    };
    std::size_t find(std::string_view key, uint64_t h) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
            const SLOT& slot = m_slots[i];
            if (!slot.used || (slot.hash == h && folded_equal(slot.key, key))) return i;
        }
    }
    void grow() {
        std::vector<SLOT> old(m_slots.size() * 2);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const SLOT& slot : old) {
            if (!slot.used) continue;
            std::size_t i = static_cast<std::size_t>(slot.hash) & mask;
            while (m_slots[i].used) i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }
    std::vector<SLOT> m_slots;
    std::size_t m_size = 0;
    std::size_t m_last = 0;
};

// Appends the revisions of the file not yet in `out`. The file is read
// whole and split at its line breaks; the names seen are kept in a hash set
// of views into `out` (list elements stay in place), so that a long list
// reads in linear time.
void read_project_file(const std::string& path, std::list<std::string>* out) {
    // Only a regular file lists revisions: a device or a FIFO would be read
    // without end (or wait for a writer).
    if (!fio_read_refusal(FIO_PATH(path)).empty()) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string text;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && st.st_size > 0) {
        text.resize(static_cast<std::size_t>(st.st_size));
        in.read(&text[0], static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    // Whatever is there beyond the size first seen (a file still growing).
    if (in) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += rest.str();
    }
    // Room for a revision per line (a revision line has 20 bytes or more).
    SEEN_NAMES seen(out->size() + text.size() / 20);
    for (const std::string& listed : *out) seen.insert(name_key(listed));
    std::string made;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view name = revision_of_line(std::string_view(text).substr(at, end - at), &made);
        at = end + 1;
        if (name.empty() || !seen.insert(name_key(name))) continue;
        out->emplace_back(name);
        seen.rebind_last(name_key(out->back()));
    }
}

FIO_PATH with_kind(const char* path, FIO_EXTENSION_TYPE kind) {
    FIO_PATH p(path);
    p.extension(kind);
    return p;
}

// The settings file of a revision beside the project file.
FIO_PATH settings_file_of(const char* prj_path, const std::string& revision) {
    FIO_PATH p(prj_path);
    p.filename(revision);
    p.extension(FIO_EXTENSION_SETTINGS);
    return p;
}

}  // namespace

bool ACF_MANAGER::same_revision_name(const char* a, const char* b) {
    return a != nullptr && b != nullptr && gen_stricmp(a, b) == 0;
}

bool ACF_MANAGER::directory_has_illegal_characters(const char* directory) {
    return directory != nullptr && std::strpbrk(directory, illegal_characters_text()) != nullptr;
}

bool ACF_MANAGER::is_legal_file_name(const char* name) {
    if (name == nullptr) return true;
    for (const char* c = name; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < 32 || u == 127 || u == '/' || std::strchr(illegal_characters_text(), u) != nullptr) return false;
    }
    return true;
}

bool ACF_MANAGER::write_vpf_file(const char* prj_path, const std::list<std::string>* revisions) {
    return write_project_file(prj_path, revisions);
}

void ACF_MANAGER::get_list_of_revisions_for_project(const char* project_path, std::list<std::string>* out) {
    VX_ASSERT_TEXT(project_path != nullptr, "project_path != NULL");
    if (out == nullptr || !FIO_FILE_SYSTEM::exists(FIO_PATH(project_path))) return;
    const FIO_EXTENSION_TYPE kind = fio_get_extension_type(FIO_PATH(project_path));
    if (kind == FIO_EXTENSION_PROJECT) read_project_file(project_path, out);
    else if (kind == FIO_EXTENSION_OLD_PROJECT) acf_read_old_project_revisions(project_path, get_storage(), out);
}

void ACF_MANAGER::get_list_of_revisions_for_project(std::list<std::string>* out) {
    const char* path = get_storage() ? get_storage()->get_project_full_path() : nullptr;
    if (path == nullptr || out == nullptr) return;
    get_list_of_revisions_for_project(path, out);
}

bool ACF_MANAGER::is_revision_listed_in_project(const char* prj_path, const char* revision_name) {
    VX_ASSERT_TEXT(prj_path != nullptr, "prj_path != NULL");
    VX_ASSERT_TEXT(revision_name != nullptr, "revision_name != NULL");
    std::list<std::string> listed;
    get_list_of_revisions_for_project(prj_path, &listed);
    for (const std::string& r : listed)
        if (same_revision_name(r.c_str(), revision_name)) return true;
    return false;
}

void ACF_MANAGER::remove_revision_name_from_project_file(const char* prj_path, const char* revision_name) {
    VX_ASSERT_TEXT(prj_path != nullptr, "prj_path != NULL");
    VX_ASSERT_TEXT(revision_name != nullptr, "revision_name != NULL");
    std::list<std::string> listed, kept;
    get_list_of_revisions_for_project(prj_path, &listed);
    for (const std::string& r : listed)
        if (!same_revision_name(r.c_str(), revision_name)) kept.push_back(r);
    write_vpf_file(prj_path, &kept);
}

void ACF_MANAGER::move_revision_to_top_of_project_file_list(const char* prj_path, const char* revision_name) {
    VX_ASSERT_TEXT(prj_path != nullptr, "prj_path != NULL");
    VX_ASSERT_TEXT(revision_name != nullptr, "revision_name != NULL");
    std::list<std::string> listed, moved, others;
    get_list_of_revisions_for_project(prj_path, &listed);
    if (!listed.empty() && same_revision_name(listed.front().c_str(), revision_name)) return;
    for (const std::string& r : listed) {
        if (same_revision_name(r.c_str(), revision_name)) moved.push_front(r);
        else others.push_back(r);
    }
    if (moved.empty()) moved.push_back(revision_name);
    moved.splice(moved.end(), others);
    write_vpf_file(prj_path, &moved);
}

void ACF_MANAGER::move_revision_to_bottom_of_project_file_list(const char* prj_path, const char* revision_name) {
    VX_ASSERT_TEXT(prj_path != nullptr, "prj_path != NULL");
    VX_ASSERT_TEXT(revision_name != nullptr, "revision_name != NULL");
    std::list<std::string> listed, kept;
    get_list_of_revisions_for_project(prj_path, &listed);
    std::string last = revision_name;
    for (const std::string& r : listed) {
        if (same_revision_name(r.c_str(), revision_name)) last = r;
        else kept.push_back(r);
    }
    kept.push_back(last);
    write_vpf_file(prj_path, &kept);
}

std::string ACF_MANAGER::get_active_cap_from_vpf_or_vws_file(const char* prj_path) {
    VX_ASSERT_TEXT(prj_path != nullptr, "prj_path != NULL");
    const FIO_PATH project = with_kind(prj_path, FIO_EXTENSION_PROJECT);
    if (FIO_FILE_SYSTEM::exists(project)) {
        std::list<std::string> listed;
        get_list_of_revisions_for_project(project.fullpath().c_str(), &listed);
        for (const std::string& r : listed)
            if (FIO_FILE_SYSTEM::exists(settings_file_of(project.fullpath().c_str(), r))) return r;
    }
    return get_current_cap_from_vws_file(prj_path);
}

std::string ACF_MANAGER::get_current_cap_from_vws_file(const char* prj_path) {
    VX_ASSERT_TEXT(prj_path != nullptr, "prj_path != NULL");
    const FIO_PATH workspace = with_kind(prj_path, FIO_EXTENSION_WORKSPACE);
    if (!FIO_FILE_SYSTEM::exists(workspace)) return "";
    if (!fio_read_refusal(workspace).empty()) return "";
    std::ifstream in(workspace.fullpath(), std::ios::binary);
    std::string line;
    // Lines of at most 99 characters; a longer one ends the scan.
    while (std::getline(in, line) && line.size() <= 99) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        gen_remove_leading_and_trailing_spaces(key);
        if (key != "CurrentCAP") continue;
        std::string value = line.substr(equals + 1);
        gen_remove_leading_and_trailing_spaces(value);
        return value;
    }
    return "";
}

void ACF_MANAGER::get_active_revision_for_project(const std::string& directory, const std::string& project_name,
                                                  const std::string& revision, std::string* out) {
    std::string result = revision;
    std::string path = directory;
    if (!path.empty() && path.back() != '/') path += '/';
    FIO_PATH project(path + FIO_PATH(project_name).base());
    project.extension(FIO_EXTENSION_PROJECT);
    if (gen_get_is_ui_process() && result.empty()) {
        result = get_active_cap_from_vpf_or_vws_file(project.fullpath().c_str());
        if (result.empty()) result = project.base();
    }
    if (out) *out = result;
}

bool ACF_MANAGER::check_for_revision_files(const char* project_path) {
    VX_ASSERT_TEXT(project_path != nullptr, "project_path != NULL");
    if (!FIO_FILE_SYSTEM::exists(FIO_PATH(project_path))) return false;
    std::list<std::string> listed;
    get_list_of_revisions_for_project(project_path, &listed);
    for (const std::string& r : listed)
        if (FIO_FILE_SYSTEM::exists(settings_file_of(project_path, r))) return true;
    return FIO_FILE_SYSTEM::exists(with_kind(project_path, FIO_EXTENSION_SETTINGS));
}

void ACF_MANAGER::remove_all_revision_files(const char* prj_path) {
    VX_ASSERT_TEXT(prj_path != nullptr, "prj_path");
    std::list<std::string> listed;
    get_list_of_revisions_for_project(prj_path, &listed);
    for (const std::string& r : listed) FIO_FILE_SYSTEM::remove_if_exists(settings_file_of(prj_path, r));
}

bool ACF_MANAGER::create_vpf_file_for_revision(const char* prj_path, const char* revision_name) {
    if (gen_is_empty_string(prj_path) || gen_is_empty_string(revision_name)) return false;
    if (FIO_FILE_SYSTEM::exists(FIO_PATH(prj_path))) return false;
    const std::list<std::string> one{revision_name};
    write_project_file(prj_path, &one);
    return FIO_FILE_SYSTEM::exists(FIO_PATH(prj_path));
}

void ACF_MANAGER::duplicate_base_vdf_for_new_revision(const char* base_revision, const char* new_revision) {
    if (gen_is_empty_string(base_revision) || new_revision == nullptr) return;
    const char* active = get_active_revision_path();
    FIO_PATH from(active ? active : ""), to(active ? active : "");
    from.filename(std::string(base_revision) + k_defaults_format_suffix);
    to.filename(std::string(new_revision) + k_defaults_format_suffix);
    if (FIO_FILE_SYSTEM::exists(from) && !FIO_FILE_SYSTEM::exists(to)) FIO_FILE_SYSTEM::copy(from, to, true, false);
}

// Backs up the old-format files of `directory` (every file of the old kinds)
// into `backup_directory`, then removes the old project's own files: with
// `remove_old_project` its old project file, with `remove_all_old` its old
// project file and its project settings file. Nothing is removed by wildcard, and with `backup`
// no file whose copy failed is removed.
bool ACF_MANAGER::backup_remove_old_setting_files(const char* directory, bool backup, const char* backup_directory,
                                                  bool remove_old_project, const char* old_project_name,
                                                  bool remove_all_old) {
    static const FIO_EXTENSION_TYPE k_old_kinds[] = {
        FIO_EXTENSION_OLD_PROJECT, FIO_EXTENSION_OLD_PROJECT_SETTINGS, FIO_EXTENSION_OLD_COMPILER_SETTINGS,
        FIO_EXTENSION_OLD_SIMULATOR_SETTINGS, FIO_EXTENSION_OLD_ENTITY_SETTINGS};
    if (gen_is_empty_string(directory)) return false;
    std::string dir = directory;
    if (dir.back() != '/') dir += '/';
    bool result = true;
    if (backup) {
        if (gen_is_empty_string(backup_directory)) return false;
        for (FIO_EXTENSION_TYPE kind : k_old_kinds) {
            FIO_PATH pattern(dir + "*");
            pattern.extension(kind);
            FIO_PATH found;
            if (FIO_FILE_SYSTEM::findfirst(pattern, &found) &&
                !FIO_FILE_SYSTEM::copy_files(pattern, FIO_PATH(backup_directory), true, false))
                result = false;
            FIO_FILE_SYSTEM::findclose(&found);
        }
    }
    if (result && remove_old_project) {
        if (gen_is_empty_string(old_project_name)) return false;
        FIO_PATH old_project(dir + FIO_PATH(old_project_name).base());
        old_project.extension(FIO_EXTENSION_OLD_PROJECT);
        if (FIO_FILE_SYSTEM::exists(old_project)) result = FIO_FILE_SYSTEM::remove(old_project);
    }
    if (result && remove_all_old && !gen_is_empty_string(old_project_name)) {
        // The old project's own settings file; the compiler and simulator
        // settings files are named in the old project file, which only the
        // section-syntax reader reads: none are known yet.
        for (FIO_EXTENSION_TYPE kind : {FIO_EXTENSION_OLD_PROJECT, FIO_EXTENSION_OLD_PROJECT_SETTINGS}) {
            FIO_PATH own(dir + FIO_PATH(old_project_name).base());
            own.extension(kind);
            if (!FIO_FILE_SYSTEM::remove_if_exists(own)) result = false;
        }
    }
    return result;
}

const char* ACF_MANAGER::get_assignment_defaults_file_name() { return "assignment_defaults.vdf"; }
