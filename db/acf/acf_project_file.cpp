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
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acf_family_info.h"
#include "acf_manager.h"
#include "acf_manager_conversion.h"
#include "acf_manager_storage.h"
#include "acf_manager_storage_real.h"
#include "acf_msgs.h"
#include "acf_msgs_auto.h"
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
    if (acf_replace_file(prj_path, out.str())) return true;
    acf_post_and_delete_message(acf_new_msg_wacf_unable_to_open_output_file(prj_path), nullptr);
    return false;
}

void append_unique(std::list<std::string>* out, const std::string& name) {
    for (const std::string& listed : *out)
        if (ACF_MANAGER::same_revision_name(listed.c_str(), name.c_str())) return;
    out->push_back(name);
}

// The revision of one line of a project file, "" when the line names none.
// The name runs from the opening quote to the next quote, or to the end of
// the line when it has no closing one.
std::string revision_of_line(std::string line) {
    gen_remove_leading_and_trailing_spaces(line);
    if (line.empty() || (line.size() >= 2 && line[0] == '#')) return "";
    const std::size_t prefix = sizeof k_revision_prefix - 1;
    if (line.compare(0, prefix, k_revision_prefix) != 0) return "";
    const std::size_t close = line.find('"', prefix);
    FIO_PATH value(line.substr(prefix, close == std::string::npos ? std::string::npos : close - prefix));
    // A settings file named in place of the revision gives its revision;
    // any other dot belongs to the name ("v1.2" stays "v1.2").
    return fio_get_extension_type(value) == FIO_EXTENSION_SETTINGS ? value.base() : value.filename();
}

void read_project_file(const std::string& path, std::list<std::string>* out) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::string name = revision_of_line(line);
        if (!name.empty()) append_unique(out, name);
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
