// ACF_MANAGER: a new revision made from a base revision. The base's settings
// file is read into the new revision's storage and its assignments are set
// there, except those that are removed, that only record a default, or whose
// variable is not to be copied; files named after the base revision are
// renamed after the new one and copied.
#include <string>
#include <utility>

#include "acf_assignment.h"
#include "acf_manager.h"
#include "acf_manager_storage_real.h"
#include "acf_mgr_input_parameters.h"
#include "acf_string_helpers.h"
#include "acf_table.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

std::string directory_of(const std::string& project_file) {
    FIO_PATH p(project_file);
    p.filename("");
    return p.fullpath();
}

// The canonical directory, ending in '/'.
std::string canonical_directory(const std::string& directory) {
    std::string dir = fio_canonical_path(FIO_PATH(directory));
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// Whether `path` names a file below `canonical_dir` (itself canonical). The
// path's directory is made canonical (links resolved) and its file name
// kept, so that a file not yet made is judged by where it would be made.
bool inside(const std::string& path, const std::string& canonical_dir) {
    const FIO_PATH p(path);
    const std::string name = p.filename();
    if (name.empty() || name == "." || name == "..") return false;
    std::string parent = p.fullpath().substr(0, p.fullpath().size() - name.size());
    const std::string full = canonical_directory(parent.empty() ? "./" : parent) + name;
    return full.size() > canonical_dir.size() && full.compare(0, canonical_dir.size(), canonical_dir) == 0;
}

// A file value made a full path against the project directory.
std::string full_path(const std::string& value, const std::string& directory) {
    return FIO_PATH(value).relative() ? directory + value : value;
}

}  // namespace

void ACF_MANAGER::copy_base_revision_assignments(ACF_MANAGER_STORAGE_REAL* storage, const char* base_revision,
                                                 const char* new_revision, bool* write_header,
                                                 std::list<std::pair<std::string, std::string>>* renamed_files) {
    FIO_PATH base_file(storage->get_active_revision_path());
    base_file.base(base_revision);
    ACF_READ_OPTIONS options;
    options.collect = true;
    options.report_errors = true;
    options.clear_collection = true;
    options.record_file_names = true;
    options.keep_comments = true;
    storage->read_assignment_setting_file(base_file.fullpath().c_str(), true, &options);
    ACF_ASSIGNMENT_LIST* read = storage->get_read_assignment_collection();
    if (read->empty()) return;

    const std::string directory = directory_of(storage->get_project_full_path());
    const std::string base_defaults = std::string(base_revision) + "_" + get_assignment_defaults_file_name();
    const std::string new_defaults = std::string(new_revision) + "_" + get_assignment_defaults_file_name();
    const std::string version = acf_get_version_text();
    // Copied from a list of its own: setting assignments may change the collection.
    const ACF_ASSIGNMENT_LIST assignments(*read);
    for (ACF_ASSIGNMENT* asgn : assignments) {
        VX_ASSERT_TEXT(asgn != nullptr, "asgn != NULL");
        const char* file = asgn->get_acf_file_name();
        const bool from_base = !gen_is_empty_string(file) &&
                               (FIO_PATH::os_specific_comparison(FIO_PATH(file), base_file) ||
                                same_revision_name(FIO_PATH(file).base().c_str(), new_revision));
        if (!from_base) continue;
        const ACF_VARIABLE_TYPE_ENUM variable = asgn->get_type();
        if (variable == ACF_VARIABLE_TYPE_NONE && gen_is_empty_string(asgn->get_variable_string())) {
            std::string text = asgn->get_comments();
            if (text.empty()) continue;
            const std::size_t at = text.find(base_defaults);
            if (at != std::string::npos) text.replace(at, base_defaults.size(), new_defaults);
            // The base's header came with its comments: no second one is written.
            if (text.find("Copyright") != std::string::npos) *write_header = false;
            storage->add_comment_assignment(text.c_str(), storage->get_active_revision_path());
            continue;
        }
        if (asgn->is_removed()) continue;
        if (asgn->is_default_value() && !asgn->test_trait_of(ACF_VARIABLE_TRAIT_TYPE_ALWAYS_WRITE_TO_FILE)) continue;
        if (asgn->test_trait_of(ACF_VARIABLE_TRAIT_TYPE_DONT_COPY_TO_NEW_FILE_FORMAT) ||
            asgn->test_trait_of(ACF_VARIABLE_TRAIT_TYPE_DONT_COPY_TO_NEW_REVISION))
            continue;
        ACF_MGR_INPUT_PARAMETERS params;
        asgn->fill_in_input_parameter(&params);
        std::string value;
        if (variable == ACF_VARIABLE_TYPE_ORIGINAL_VORNEXA_VERSION || variable == ACF_VARIABLE_TYPE_LAST_VORNEXA_VERSION) {
            value = version;
            params.set_value_string(value.c_str());
        } else if (variable == ACF_VARIABLE_TYPE_PROJECT_CREATION_TIME_DATE) {
            if (gen_format_current_date_and_time("%H:%M:%S  %B %d, %Y", value)) params.set_value_string(value.c_str());
        } else if (asgn->test_trait_of(ACF_VARIABLE_TRAIT_TYPE_REVISION_BASED_FILE_NAME) &&
                   acf_get_value_type(variable) == ACF_VALUE_TYPE_FILE) {
            FIO_PATH renamed(params.get_value_string() ? params.get_value_string() : "");
            if (!renamed.empty() && renamed.base() == base_revision) {
                const std::string from = full_path(renamed.fullpath(), directory);
                renamed.base(new_revision);
                value = renamed.fullpath();
                params.set_value_string(value.c_str());
                renamed_files->emplace_back(from, full_path(value, directory));
            }
        }
        if (ACF_ASSIGNMENT* made = set_assignment(&params)) storage->move_assignment_to_end(made);
    }
}

void ACF_MANAGER::copy_revision_based_files(const std::string& project_file,
                                            const std::list<std::pair<std::string, std::string>>& renamed_files) {
    if (renamed_files.empty()) return;
    // Only files of the project directory are copied, into it, and never
    // over a file that exists: a value of the base revision must not make
    // this copy read or write elsewhere.
    const std::string dir = canonical_directory(directory_of(project_file));
    for (const auto& pair : renamed_files) {
        const FIO_PATH from(pair.first), to(pair.second);
        if (!FIO_FILE_SYSTEM::exists(from) || FIO_FILE_SYSTEM::exists(to)) continue;
        if (!inside(pair.first, dir) || !inside(pair.second, dir)) continue;
        FIO_FILE_SYSTEM::copy(from, to, true, false);
    }
}
