// Reading a revision's settings files into its storage: the dispatch by
// extension, the walk over the line reader's records (applied through
// set_assignment or made free-standing), the entity defaults of the lines
// and the reports of failing lines. A line that is not applied stays in the
// file order as its raw text, so that writing the file back loses nothing.
#include <algorithm>
#include <cstring>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_assignment_factory.h"
#include "acf_context.h"
#include "acf_csv_reader.h"
#include "acf_manager_reader.h"
#include "acf_manager_storage_real.h"
#include "acf_maps.h"
#include "acf_string_helpers.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

using RM = ACF_REVISION_MANAGER;
using LINE = ACF_MGR_ASGN_LINE;

// The scratch parameters reserved to reads.
constexpr int k_read_scratch = 10;

// Lines that the entity pre-pass looks at: taken apart, with keyword and value.
bool is_value_line(const LINE* line) {
    // The tests are the reverse of the first two branches in apply_line, so a line that passes
    // here is one that apply_line hands on to apply_assignment_line.
    return !line->unparsed && !line->not_assignment && line->has(LINE::KEYWORD) && line->has(LINE::VALUE);
}

}  // namespace

// Each path keeps one entry: a path already listed has its time and size taken anew, and
// record_file, which appends without looking, is reached only for a new one. An empty or null path
// is ignored.
void ACF_MANAGER_STORAGE_REAL::record_settings_file(const char* path, bool written) {
    if (path == nullptr || *path == '\0') return;
    for (ACF_MGR_FILE_INFO* f : m_file_infos) {
        if (!FIO_PATH::os_specific_comparison(f->path, path)) continue;
        f->refresh();
        // The flag can go from false to true but not back. A file first recorded as read only as
        // an include and later as written stays written, and is_read_only goes on checking it.
        f->written = f->written || written;
        return;
    }
    record_file(path, written);
}

namespace {

// A file the reader refused, named with the cause for its message.
std::string refused_file_text(const char* file, const std::string& reason) {
    // A null name becomes empty text. With the name "a.txt" and the reason "too long" the result
    // is "a.txt (too long)"; with no reason it is the bare name.
    std::string text = file ? file : "";
    if (!reason.empty()) text += " (" + reason + ")";
    return text;
}

}  // namespace

// Entry point for reading one file: it marks the storage as reading, clears the last error, checks
// the lock and leaves the rest to read_file_by_extension. The reading mode is cleared again on the
// refused path as well as after a read.
bool ACF_MANAGER_STORAGE_REAL::read_assignment_setting_file(const char* file_name, bool require_write_lock,
                                                            const ACF_READ_OPTIONS* options) {
    set_mode(READING_FILE, true);
    m_last_error_status = RM::NO_ERROR_STATUS;
    bool result = false;
    // Broadcast mode refuses the read even when the caller asks for no write lock. Both refusals
    // give the same status, and no message is posted for either.
    if ((require_write_lock && !is_write_locked()) || get_acf_revision_manager()->get_in_broadcast_mode()) {
        m_last_error_status = RM::WRITE_LOCK_REQUIRED;
    } else {
        // The functions below use options without testing for null, so a caller that passes none
        // gets this shared default set.
        static const ACF_READ_OPTIONS k_no_options;
        result = read_file_by_extension(file_name, false, options ? options : &k_no_options);
    }
    set_mode(READING_FILE, false);
    return result;
}

bool ACF_MANAGER_STORAGE_REAL::read_file_by_extension(const char* file_name, bool is_defaults_file,
                                                      const ACF_READ_OPTIONS* options) {
    VX_ASSERT_TEXT(file_name != nullptr, "file_name != NULL");
    if (!FIO_FILE_SYSTEM::exists(FIO_PATH(file_name))) {
        if (options->report_errors)
            post_storage_error(RM::PROJECT_FILE_DOES_NOT_EXIST, file_name, -1, nullptr, nullptr, nullptr, false);
        return false;
    }
    // This comes after the existence test, so asking for a missing file leaves the assignments
    // collected by an earlier read in place.
    if (options->collect && options->clear_collection) clear_read_assignment_collection();
    switch (fio_get_extension_type(FIO_PATH(file_name))) {
        case FIO_EXTENSION_DEFAULT_SETTINGS:
        case FIO_EXTENSION_SETTINGS: return read_settings_file(file_name, is_defaults_file, options);
        case FIO_EXTENSION_CSV: return read_csv_file(file_name, is_defaults_file, options);
        case FIO_EXTENSION_OLD_PROJECT:
        case FIO_EXTENSION_OLD_PROJECT_SETTINGS:
        case FIO_EXTENSION_OLD_COMPILER_SETTINGS:
        case FIO_EXTENSION_OLD_SIMULATOR_SETTINGS:
        case FIO_EXTENSION_OLD_ENTITY_SETTINGS: return read_old_format_file(file_name, is_defaults_file, options);
        default:
            m_last_error_status = RM::UNKNOWN_FILE_EXTENSION;
            post_storage_error(RM::UNKNOWN_FILE_EXTENSION, file_name, 1, nullptr, nullptr, nullptr, false);
            return false;
    }
}

// The reader takes the whole file apart first, then the entity defaults are worked out over all
// its lines, and only then is each line applied in order. A refused file returns before any of its
// lines reach the storage.
bool ACF_MANAGER_STORAGE_REAL::read_settings_file(const char* file_name, bool is_defaults_file,
                                                  const ACF_READ_OPTIONS* options) {
    VX_ASSERT_TEXT(file_name != nullptr, "file_name != NULL");
    const bool tcl_enabled = (m_mode_flags & TCL_ENABLED) != 0;
    ACF_MANAGER_READER reader;
    // The reader adds the include files it meets to m_include_files, which
    // get_list_of_include_files later hands out.
    reader.read_file(file_name, is_defaults_file, &m_include_files, false, tcl_enabled);
    if (reader.is_unreadable()) {
        // A file that exists but cannot be read is no empty file.
        m_last_error_status = RM::UNKNOWN_ERROR;
        if (options->report_errors)
            post_storage_error(RM::UNKNOWN_ERROR, refused_file_text(file_name, reader.unreadable_reason()).c_str(),
                               -1, nullptr, nullptr, nullptr, true);
        return false;
    }
    // With Tcl on, include files are recorded as read but not written. With Tcl off, apply_line
    // records them one by one as written.
    if (tcl_enabled)
        for (const std::string& f : m_include_files) record_settings_file(f.c_str(), false);
    // The messages now belong to the storage. They wait until post_deferred_messages posts them,
    // and the destructor deletes any still queued.
    reader.move_messages_to(&m_queued_messages);

    // The revision's own settings file, once applied, is one the storage writes.
    if (options->apply && !is_defaults_file && FIO_PATH::os_specific_comparison(FIO_PATH(file_name), m_revision_path))
        record_settings_file(file_name, true);
    bool set_loaded = false;
    if (!is_defaults_file) {
        // When the reader reports that it dropped something, the storage counts as modified even
        // if no assignment changes.
        if (reader.get_dropped_flag()) set_status(MODIFIED | REWRITE_PENDING, true);
        // This has to run before the loop below, because it writes the entity into the lines
        // themselves and apply_line reads it from there.
        apply_entity_defaults_of_lines(&reader, options->apply);
        set_loaded = options->apply;
    }
    bool result = true;
    // One failing line does not end the walk; the lines after it are still applied and reported.
    // The storage is marked as loaded afterwards even when the result is false.
    for (auto it = reader.get_lines_begin(); it != reader.get_lines_end(); ++it) {
        const char* line_file = reader.get_file_name((*it)->file_index);
        apply_line(*it, line_file ? line_file : file_name, is_defaults_file, options, &result);
    }
    if (set_loaded) set_status(LOADED, true);
    return result;
}

// Handles one line in three steps: apply it or find an error code, keep its raw text if nothing
// else kept it, then report the error. The result is passed in and out, so a failure of an earlier
// line normally survives a good one.
void ACF_MANAGER_STORAGE_REAL::apply_line(const ACF_MGR_ASGN_LINE* line, const char* line_file,
                                          bool is_defaults_file, const ACF_READ_OPTIONS* options, bool* result) {
    const bool result_before = *result;
    RM::ERROR_STATUS code = RM::NO_ERROR_STATUS;
    std::string error_text;
    bool params_used = false;
    // An include file that was refused, named with the cause.
    std::string refused_file;
    // Lines of an include file carry that file's name in the file order.
    const char* entry_file = line->file_index > 0 ? line_file : nullptr;
    // Defaults files never put raw text into the file order, whatever the options say.
    const bool applying = options->apply && !is_defaults_file;
    bool kept = false;  // applied, or otherwise kept in the file order

    if (line->not_assignment) {
        // Set at once because the branch below adds the raw text itself; otherwise the step near
        // the end would add the same line a second time.
        kept = true;
        if (is_defaults_file) {
            // Default-settings files keep none of their other lines.
        } else if (options->apply) {
            add_comment_assignment(line->raw_text, entry_file);
            // From here on the line is an include. Its text already stands in the file order, so
            // an include that fails still keeps its place.
            if (line->source_line && line->has(LINE::INCLUDE_FILE)) {
                const char* include = line->include_path;
                if (line->include_refusal == LINE::INCLUDE_RECURSION) {
                    code = RM::TCL_SCRIPT_INFINITE_RECURSION;
                    error_text = include;
                } else if (line->include_refusal == LINE::INCLUDE_REFUSED) {
                    // No regular file, or a line beyond the reader's bound:
                    // neither read nor run.
                    code = RM::UNKNOWN_ERROR;
                    refused_file = refused_file_text(include, line->include_reason);
                } else if ((m_mode_flags & TCL_ENABLED) != 0) {
                    // A script that fails can only turn the result false. The code stays at no
                    // error, so this function posts no message of its own for it.
                    if (!evaluate_tcl_file(include, TCL_SCRIPT_FILE) && options->fail_on_error) *result = false;
                } else {
                    // Recorded before the existence test, so a missing include is watched too. Its
                    // entry holds size -1, and has_any_settings_file_changed_since_last_read
                    // reports a change once the file appears.
                    record_settings_file(include, true);
                    if (!FIO_FILE_SYSTEM::exists(FIO_PATH(include))) {
                        code = RM::INCLUDE_FILE_MISSING;
                        error_text = include;
                    } else if (line->include_refusal == LINE::INCLUDE_UNREADABLE) {
                        code = RM::UNKNOWN_ERROR;
                    }
                }
                if (code != RM::NO_ERROR_STATUS && options->fail_on_error) *result = false;
            }
        } else if (options->keep_comments) {
            // When nothing is applied, the comment becomes an assignment outside the indexes, made
            // only if the caller wants comments kept.
            ACF_ASSIGNMENT* comment = m_assignment_factory->create_assignment(
                ACF_VARIABLE_TYPE_NONE, nullptr, nullptr, nullptr, nullptr, line->raw_text, false);
            VX_ASSERT_TEXT(comment != nullptr, "asgn != NULL");
            comment->set_acf_file_name(line_file);
            if (options->made_assignments) options->made_assignments->push_back(comment);
            if (options->collect) add_to_read_assignment_collection(comment);
        }
    } else if (line->unparsed || !line->has(LINE::KEYWORD) || !line->has(LINE::VALUE)) {
        if (options->fail_on_error) *result = false;
        // A line that could not be taken apart gives UNKNOWN_ERROR, one without a keyword
        // ILLEGAL_VARIABLE, and one with a keyword but no value ILLEGAL_VALUE.
        code = line->unparsed ? RM::UNKNOWN_ERROR
                              : (!line->has(LINE::KEYWORD) ? RM::ILLEGAL_VARIABLE : RM::ILLEGAL_VALUE);
    } else {
        apply_assignment_line(line, line_file, options, &code, &params_used, &kept);
        if (code != RM::NO_ERROR_STATUS && options->fail_on_error) *result = false;
    }
    // What was not applied keeps its place and its bytes.
    if (!kept && applying) add_comment_assignment(line->raw_text, entry_file);

    // In this mode a failed line counts as a success and is not reported. The test stands after
    // the raw text is kept, so the file order is complete in this mode too.
    if (get_acf_revision_manager()->get_bypass_project_open_failure_status()) {
        *result = true;
        return;
    }
    if (!options->report_errors || code == RM::NO_ERROR_STATUS) return;
    // A refused include is reported under its own name with no line number, other errors under the
    // file and number of the line. The scratch parameters go along only if this line filled them;
    // otherwise they would still describe an earlier line.
    const RM::ERROR_STATUS posted =
        post_storage_error(code, refused_file.empty() ? line_file : refused_file.c_str(),
                           refused_file.empty() ? line->line_number : -1,
                           params_used ? &m_scratch_params[k_read_scratch] : nullptr,
                           error_text.empty() ? nullptr : error_text.c_str(), line->raw_text, true);
    m_last_error_status = posted;
    // A report that resolves to no error takes back only this line's failure.
    if (posted == RM::NO_ERROR_STATUS) *result = result_before;
}

// Ends in one of three ways: an error code, a kept assignment, or neither, when the line is
// filtered out or set_assignment returns null. In the last case apply_line keeps the raw text.
void ACF_MANAGER_STORAGE_REAL::apply_assignment_line(const ACF_MGR_ASGN_LINE* line, const char* line_file,
                                                     const ACF_READ_OPTIONS* options,
                                                     RM::ERROR_STATUS* code, bool* params_used, bool* kept) {
    const char* keyword = line->get(LINE::KEYWORD);
    ACF_VARIABLE_TYPE_ENUM variable = ACF_VARIABLE_TYPE_NONE;
    bool freeform = true;
    // A parameter line keeps its name as text and has no variable type. For other lines the name
    // is looked up: a known variable that is not freeform is carried by its type alone, so the
    // keyword is dropped, while an unknown name stays as freeform text.
    if (!line->set_parameter) {
        variable = acf_user_name_to_variable_type_enum(keyword);
        if (variable != ACF_VARIABLE_TYPE_NONE &&
            !acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_IS_FREEFORM)) {
            keyword = nullptr;
            freeform = false;
        }
    }
    // An unknown name or a parameter has the type ACF_VARIABLE_TYPE_NONE here, so it passes the
    // filter only if the list holds that type.
    if (options->variables != nullptr &&
        std::find(options->variables->begin(), options->variables->end(), variable) == options->variables->end())
        return;

    // One slot serves every line, so it must be reset first, or fields of the line before would
    // show through. apply_line passes the same slot to the error report.
    ACF_MGR_INPUT_PARAMETERS& params = m_scratch_params[k_read_scratch];
    params.reset();
    params.set_variable_type(variable);
    params.set_variable_string(keyword);
    params.set_from(line->get(LINE::SOURCE));
    params.set_to(line->get(LINE::TARGET));
    params.set_value_string(line->get(LINE::VALUE));
    params.set_entity_name(line->get(LINE::ENTITY));
    params.set_section_identifier(line->get(LINE::SECTION_ID));
    *params_used = true;
    // An argument without a value is handed on as null, not as empty text. The first argument
    // refused ends the work on this line.
    for (const ACF_MGR_ARGUMENT_INFO& a : line->arguments()) {
        if (!params.add_argument(a.type, a.value.empty() ? nullptr : a.value.c_str())) {
            *code = RM::ILLEGAL_ARGUMENT;
            return;
        }
    }
    // Only the target counts: a line with a source but no target is still global.
    const bool is_global = !line->has(LINE::TARGET);
    // The check leaves its reason in m_last_error_status, which has to be read before another call
    // replaces it. A duplicate is no error while reading, and the line goes on to be set.
    if (!check_assignment_legality(&params, is_global, freeform) &&
        m_last_error_status != RM::DUPLICATE_FOUND) {
        *code = m_last_error_status;
        return;
    }

    // Null stands for the main file, so only assignments from an include get a file name in the
    // applied case.
    const char* include_file = line->file_index > 0 ? line_file : nullptr;
    if (options->apply) {
        ACF_ASSIGNMENT* a = set_assignment(&params, false, is_global, freeform, options->mark_changed,
                                           options->made_assignments, false, true, true, false);
        if (a == nullptr) return;
        *kept = true;
        // Taken before the calls below, which may mark the assignment as changed, so that the
        // state left by set_assignment can be put back.
        const bool changed = a->has_changed();
        if (options->extra_argument != ACF_ARGUMENT_TYPE_NONE)
            a->add_argument(options->extra_argument, options->extra_argument_value);
        if (options->record_file_names && include_file != nullptr) a->set_acf_file_name(include_file);
        a->set_comment(line->get(LINE::COMMENT));
        a->set_ignore_status(line->disabled);
        a->set_variable_original_tcl_command_from_file(line->raw_text);
        if (line->removed) indexes()->remove_one_assignment(a);
        // Taking over the line's own comment, flags and text is no change.
        a->set_changed_status(changed);
        // The entity pre-pass has already set the top-level entity, so its assignment can stand
        // ahead of lines read since. Moving it gives it the place of its own line.
        if (variable == ACF_VARIABLE_TYPE_ROOT) indexes()->move_assignment_to_end(a);
        return;
    }
    // Without apply, the parameters served only for the check. The assignment is built afresh from
    // the line and does not enter the indexes.
    ACF_ASSIGNMENT* a = m_assignment_factory->create_assignment(variable, keyword, line->get(LINE::SOURCE),
                                                                line->get(LINE::TARGET), line->get(LINE::VALUE),
                                                                line->get(LINE::COMMENT), line->disabled);
    VX_ASSERT_TEXT(a != nullptr, "asgn != NULL");
    *kept = true;
    if (options->extra_argument != ACF_ARGUMENT_TYPE_NONE)
        a->add_argument(options->extra_argument, options->extra_argument_value);
    // Unlike the applied case, the name is recorded for lines of the main file as well.
    if (options->record_file_names) a->set_acf_file_name(line_file);
    a->set_section_identifier(line->get(LINE::SECTION_ID));
    a->set_ignore_status(line->disabled);
    a->set_variable_original_tcl_command_from_file(line->raw_text);
    a->set_entity_name(line->get(LINE::ENTITY));
    for (const ACF_MGR_ARGUMENT_INFO& arg : line->arguments())
        a->add_argument(arg.type, arg.value.empty() ? nullptr : arg.value.c_str());
    if (line->removed) a->set_remove_status(true);
    a->set_family_enum();
    // Both lists receive the same pointer. With collect on, the storage owns the assignment, and
    // clearing the collection leaves the caller's pointer dangling.
    if (options->made_assignments) options->made_assignments->push_back(a);
    if (options->collect) add_to_read_assignment_collection(a);
}

void ACF_MANAGER_STORAGE_REAL::apply_entity_defaults_of_lines(ACF_MANAGER_READER* reader, bool apply) {
    // Used if the file names no top-level entity: the name the storage already has, or else the
    // revision name.
    std::string top = m_top_level_entity_name.empty() ? m_revision_name : m_top_level_entity_name;
    bool top_found = false;
    bool library_line = false;
    for (auto it = reader->get_lines_begin(); it != reader->get_lines_end(); ++it) {
        const LINE* line = *it;
        if (!is_value_line(line)) continue;
        const char* keyword = line->get(LINE::KEYWORD);
        // The first such line wins, and the keyword must match in case.
        if (!top_found && std::strcmp(keyword, "TOP_LEVEL_ENTITY") == 0) {
            top = line->get(LINE::VALUE);
            top_found = true;
        }
        // Each library line adds to the paths, so several lines build up one list in file order.
        if (apply && (std::strcmp(keyword, "USER_LIBRARIES") == 0 || std::strcmp(keyword, "SEARCH_PATH") == 0)) {
            gen_append_project_library_paths(line->get(LINE::VALUE));
            library_line = true;
        }
    }
    if (apply) {
        if (!library_line) gen_set_project_library_paths("");
        change_top_level_entity(top.c_str(), false);
        // Setting the top-level entity from the file is no edit, so its assignment must not count
        // as changed.
        if (ACF_ASSIGNMENT* root = indexes()->get_global_assignment_of_type(ACF_VARIABLE_TYPE_ROOT))
            root->set_changed_status(false);
    }
    for (auto it = reader->get_lines_begin(); it != reader->get_lines_end(); ++it) {
        LINE* line = *it;
        // A line that names its own entity keeps it.
        if (!is_value_line(line) || line->has(LINE::ENTITY)) continue;
        const bool has_target = line->has(LINE::TARGET);
        const bool has_section = line->has(LINE::SECTION_ID);
        // A context that the variable has only with an entity means the
        // top-level entity (the writer leaves out an -entity naming it).
        const ACF_VARIABLE_TYPE_ENUM variable =
            line->set_parameter ? ACF_VARIABLE_TYPE_NONE : acf_user_name_to_variable_type_enum(line->get(LINE::KEYWORD));
        if (acf_line_takes_top_level_entity(variable, line->set_parameter, line->has(LINE::SOURCE), has_target,
                                            has_section))
            line->set(LINE::ENTITY, top);
    }
}

bool ACF_MANAGER_STORAGE_REAL::read_csv_file(const char* file_name, bool /*is_defaults_file*/,
                                             const ACF_READ_OPTIONS* options) {
    VX_ASSERT_TEXT(file_name != nullptr, "file_name != NULL");
    acf_debug_printf("Reading file %s as comma separated value ...", file_name);
    ACF_CSV_READER reader(this);
    // A CSV file that names a script sets the assignment and runs nothing.
    suspend_script_evaluation(true);
    bool result = false;
    // Script evaluation has to come back on whichever way the reader ends. The exception is passed
    // on after that, so the caller still sees it.
    try {
        result = reader.read(file_name, post_messages(), options->apply, options->collect, options->record_file_names,
                             options->extra_argument, options->extra_argument_value);
    } catch (...) {
        suspend_script_evaluation(false);
        throw;
    }
    suspend_script_evaluation(false);
    // The storage's loaded flag stays as it was: an import alone must not
    // let the next write replace a settings file that was never read.
    if (!result) m_last_error_status = RM::UNKNOWN_ERROR;
    return result;
}
