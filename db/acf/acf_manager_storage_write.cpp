// Writing a revision's settings files: every listed file marked written is
// rebuilt from the file order (kept text for unchanged assignments, fresh
// lines for changed ones, comment lines unchanged), and the file-category
// rewrite that lays the assignments out under category, section and entity
// headings. A file is replaced whole: its text goes to a temporary file in
// the same directory, which is renamed over the target once complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "acf_asgn_storage.h"
#include "acf_asgn_storage_walk.h"
#include "acf_assignment.h"
#include "acf_assignment_impl.h"
#include "acf_family_info.h"
#include "acf_manager_storage_real.h"
#include "acf_table.h"
#include "acf_write_failures.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

using RM = ACF_REVISION_MANAGER;

const char* const k_dash_line = "# -------------------------------------------------------------------------- #";

// Replaces the file at `file` by `text` (fio_write_whole_file): a new file
// gets 0666 less the user's umask, a replaced one keeps its permission bits,
// and a link is followed (the file it names is replaced). On failure the old
// file is untouched.
bool replace_file(const std::string& file, const std::string& text) { return fio_write_whole_file(file, text); }

void append_notes(std::string& out, const std::string& revision) {
    out += "#\n# Notes:\n#\n# 1) The default values for assignments are stored in the file:\n#\t\t";
    out += revision;
    out += "_assignment_defaults.vdf\n#    If this file doesn't exist, see file:\n#\t\tassignment_defaults.vdf\n#\n"
           "# 2) Dravok recommends that you do not modify this file. This\n"
           "#    file is updated automatically by the Vornexa software\n"
           "#    and any changes you make may be lost or overwritten.\n#\n";
    out += k_dash_line;
    out += '\n';
}

// "# " and hyphens up to the length of `line`.
std::string dash_under(const std::string& line) {
    return "# " + std::string(line.size() > 2 ? line.size() - 2 : 0, '-');
}

}  // namespace

// The whole-file replacement, for the other writers of the settings store.
bool acf_replace_file(const std::string& file, const std::string& text) { return replace_file(file, text); }

bool ACF_MANAGER_STORAGE_REAL::write_settings_files(bool with_notes, bool flush) {
    if (is_read_only(true)) {
        m_last_error_status = RM::OUTPUT_FILE_IS_READ_ONLY;
        return false;
    }
    if (!is_write_locked()) {
        m_last_error_status = RM::WRITE_LOCK_REQUIRED;
        return false;
    }
    m_last_error_status = RM::NO_ERROR_STATUS;
    const bool changed =
        (m_status_flags & REWRITE_PENDING) != 0 || !m_script_line_removals.empty() || any_assignment_changed();
    if (!changed && FIO_FILE_SYSTEM::exists(FIO_PATH(m_revision_path))) {
        // No assignment has its changed flag set: nothing to clear.
        set_status(REWRITE_PENDING, false);
        return true;
    }
    // Cleared again on both ways out; meanwhile each file's writer knows the
    // storage changed without looking at every assignment again.
    set_status(REWRITE_PENDING, true);
    mark_settings_file_for_writing();
    // The first file's pass over the file order notes every changed
    // assignment; their flags are cleared only once every file is in place.
    ACF_ASGN_CHANGE_RECORD changes;
    // The lines the shell's removals take out of the scripts the revision
    // runs go with the same commit.
    const bool written = write_marked_settings_files(with_notes, flush, &changes);
    if (!written || !write_script_line_removals()) {
        m_last_error_status = RM::UNABLE_TO_OPEN_OUTPUT_FILE;
        post_storage_error(RM::UNABLE_TO_OPEN_OUTPUT_FILE, m_failed_write_path.c_str(), -1, nullptr, nullptr, nullptr,
                           false);
        set_status(REWRITE_PENDING, false);
        return false;
    }
    record_settings_file(m_revision_path.c_str(), true);
    indexes()->clear_changed_status(changes);
    set_status(LOADED, true);
    set_status(REWRITE_PENDING, false);
    return true;
}

// The last entries of the change list are the likeliest to hold a changed
// assignment: one whose flag is set answers at once. Otherwise (the list
// also keeps assignments whose flags were cleared since) every assignment's
// flag is looked at.
bool ACF_MANAGER_STORAGE_REAL::any_assignment_changed() const {
    constexpr int k_latest = 8;
    int looked = 0;
    for (auto it = m_change_list.rbegin(); it != m_change_list.rend() && looked < k_latest; ++it, ++looked)
        if ((*it)->has_changed()) return true;
    return indexes()->has_changed_assignments();
}

// The revision's own settings file is always written, also when an include
// file was listed first.
void ACF_MANAGER_STORAGE_REAL::mark_settings_file_for_writing() {
    record_settings_file(m_revision_path.c_str(), true);
}

bool ACF_MANAGER_STORAGE_REAL::write_marked_settings_files(bool with_notes, bool flush,
                                                           ACF_ASGN_CHANGE_RECORD* changes) {
    bool ok = true;
    m_failed_write_path.clear();
    for (const ACF_MGR_FILE_INFO* f : m_file_infos) {
        if (!f->written) continue;
        ACF_ASGN_CHANGE_RECORD* record = changes != nullptr && !changes->taken ? changes : nullptr;
        errno = 0;
        if (!write_one_settings_file(f->path.c_str(), with_notes, flush, false, record)) {
            acf_note_failed_write(f->path, errno);
            if (ok) m_failed_write_path = f->path;
            ok = false;
        }
    }
    return ok;
}

bool ACF_MANAGER_STORAGE_REAL::write_one_settings_file(const char* path, bool with_notes, bool flush,
                                                       bool as_new_file, ACF_ASGN_CHANGE_RECORD* changes) {
    if (path == nullptr || *path == '\0') return false;
    (void)flush;  // the text is written whole before the file is renamed into place
    const FIO_PATH file(path);
    const bool settings_file = FIO_PATH::os_specific_comparison(file, FIO_PATH(m_revision_path));
    const bool exists = FIO_FILE_SYSTEM::exists(file);
    const bool storage_changed = (m_status_flags & REWRITE_PENDING) != 0 || any_assignment_changed();
    // The settings file is written when the storage changed or the file is
    // missing; any other file only when one of its own assignments changed
    // (also a removed one, whose line goes), and then whole: its comments and
    // unchanged lines are written back as read.
    const bool keep_unchanged = !settings_file || storage_changed || !exists;

    std::string out;
    out.reserve(m_last_write_size);
    bool first = true;
    if ((!exists || as_new_file) && (m_mode_flags & WRITE_HEADER) != 0) {
        std::ostringstream header;
        acf_print_project_file_header(header);
        out = header.str();
        if (with_notes && settings_file) {
            append_notes(out, m_revision_name);
            first = false;  // the notes count as the first item
        }
        out += '\n';
    }
    const std::size_t header_size = out.size();
    // The lines are emitted as the pass selects their entries: an unchanged
    // assignment's kept text as read, a changed one's line made afresh.
    std::string line;
    const char* top = m_top_level_entity_name.c_str();
    const auto emit = [&](ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry) {
        ACF_ASSIGNMENT* a = entry->m_assignment;
        const char* text = nullptr;
        if (a != nullptr) {
            const ACF_ASSIGNMENT_IMPL& body = *a->m_impl;
            // (Only an assignment with arguments can carry the ones that make it transient.)
            if (body.family != 58 || body.transient || (body.arguments() != nullptr && a->is_transient())) return;
            if (body.changed) a->set_variable_original_tcl_command_from_file(nullptr);
            text = body.command;
            if (text == nullptr) {
                a->get_variable_tcl_set_command(&line, top);
                text = line.c_str();
            }
            if (*text == '\0') return;
        } else if (entry->m_comment != nullptr) {
            text = entry->m_comment;
        } else {
            return;
        }
        if (!first) out += '\n';
        out += text;
        first = false;
    };
    // Each entry is emitted once the pass has taken the next one: its text,
    // which lies apart from the entry, is asked for meanwhile.
    ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* pending = nullptr;
    const ACF_ASGN_STORAGE::FILE_SELECTION selection = indexes()->walk_file_entries(
        path, settings_file,
        [&](ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry) {
            const char* text = entry->m_assignment ? entry->m_assignment->m_impl->command : entry->m_comment;
            if (text != nullptr) __builtin_prefetch(text);
            if (pending != nullptr) emit(pending);
            pending = entry;
        },
        changes);
    if (pending != nullptr) emit(pending);
    if (!settings_file && !selection.own_changed) return true;
    // A settings file none of whose written assignments changed, while the
    // storage did not and the file is there, gets no lines.
    if (!selection.changed && !keep_unchanged) out.resize(header_size);
    m_last_write_size = std::max(m_last_write_size, out.size());
    if (!replace_file(file.fullpath(), out)) return false;
    // The storage's own write is no outside change: the file's record takes
    // the time stamp and size of what was written (an include as well as the
    // settings file), so that the next lock does not read the files again.
    record_settings_file(path, false);
    return true;
}

bool ACF_MANAGER_STORAGE_REAL::write_revision_file_using_file_category_model() {
    if (!is_write_locked()) return false;
    ACF_ASGN_STORAGE* current = indexes();
    auto* fresh = new ACF_ASGN_STORAGE(this, m_assignment_factory);
    VX_ASSERT_TEXT(fresh != nullptr, "new_asgn_storage != NULL");
    build_entity_block(nullptr, fresh);
    ACF_STRING_LIST entities;
    current->get_list_of_current_entities(&entities);
    for (const std::string& entity : entities)
        if (!entity.empty()) build_entity_block(entity.c_str(), fresh);
    // The change list points into the index about to be freed.
    m_change_list.clear();
    m_change_entries.clear();
    delete current;
    m_asgn_storage = fresh;
    set_mode(WRITE_HEADER, true);
    set_status(REWRITE_PENDING, true);
    // The rebuilt file replaces the old one whole, with header and notes.
    errno = 0;
    const bool written = write_one_settings_file(m_revision_path.c_str(), true, true, true);
    if (written) record_settings_file(m_revision_path.c_str(), true);
    else acf_note_failed_write(m_revision_path, errno);
    synchronize();
    indexes()->clear_changed_status();
    return written;
}

void ACF_MANAGER_STORAGE_REAL::build_entity_block(const char* entity, ACF_ASGN_STORAGE* target) {
    const bool in_entity = entity != nullptr;
    std::string end_line;
    if (in_entity) {
        const std::string start = std::string("# start ENTITY(") + entity + ")";
        target->add_comment_assignment("", nullptr);
        target->add_comment_assignment(dash_under(start).c_str(), nullptr);
        target->add_comment_assignment(start.c_str(), nullptr);
    }
    bool started = false;
    for (int c = 0; c < ACF_FILE_CATEGORY_ANY; ++c)
        build_category_block(static_cast<ACF_FILE_CATEGORY_ENUM>(c), static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(16),
                             nullptr, entity, target, in_entity, &started);
    const std::string indent = in_entity ? "\t" : "";
    for (int s = 0; s < 16; ++s) {
        const auto section = static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(s);
        ACF_STRING_LIST identifiers;
        ACF_SEEN_IDENTIFIER_MAP seen;
        indexes()->get_list_of_section_identifiers(section, ACF_FILE_CATEGORY_ANY, &identifiers, &seen, entity);
        const char* name = acf_get_category_section_name(section);
        for (const std::string& identifier : identifiers) {
            started = false;
            for (int c = 0; c < ACF_FILE_CATEGORY_ANY; ++c)
                build_category_block(static_cast<ACF_FILE_CATEGORY_ENUM>(c), section, identifier.c_str(), entity,
                                     target, in_entity, &started);
            if (!started) continue;
            const std::string end = std::string("# end ") + (name ? name : "") + "(" + identifier + ")";
            target->add_comment_assignment("", nullptr);
            target->add_comment_assignment((indent + end).c_str(), nullptr);
            target->add_comment_assignment((indent + dash_under(end)).c_str(), nullptr);
        }
    }
    if (in_entity) {
        const std::string end = std::string("# end ENTITY(") + entity + ")";
        target->add_comment_assignment("", nullptr);
        target->add_comment_assignment(end.c_str(), nullptr);
        target->add_comment_assignment(dash_under(end).c_str(), nullptr);
    }
}

void ACF_MANAGER_STORAGE_REAL::build_category_block(ACF_FILE_CATEGORY_ENUM category,
                                                    ACF_CATEGORY_SECTION_TYPE_ENUM section_type,
                                                    const char* identifier, const char* entity,
                                                    ACF_ASGN_STORAGE* target, bool in_entity, bool* started) {
    ACF_ASSIGNMENT_LIST collected;
    if (!indexes()->get_section_assignments(&collected, category, section_type, identifier, entity)) return;
    const std::string outer = in_entity ? "\t" : "";
    if (!*started && identifier != nullptr) {
        *started = true;
        const char* name = acf_get_category_section_name(section_type);
        const std::string start = std::string("# start ") + (name ? name : "") + "(" + identifier + ")";
        target->add_comment_assignment("", nullptr);
        target->add_comment_assignment((outer + start).c_str(), nullptr);
        target->add_comment_assignment((outer + dash_under(start)).c_str(), nullptr);
    }
    const std::string indent = outer + (identifier != nullptr ? "\t" : "");
    const char* title = acf_get_file_category_title(category, 0);
    const std::string heading = std::string("# ") + (title ? title : "");
    target->add_comment_assignment("", nullptr);
    target->add_comment_assignment((indent + heading).c_str(), nullptr);
    target->add_comment_assignment((indent + "# " + std::string(heading.size() - 2, '=')).c_str(), nullptr);

    ACF_MGR_INPUT_PARAMETERS params;
    std::string line;
    for (ACF_ASSIGNMENT* old : collected) {
        if (old->is_transient()) continue;
        old->fill_in_input_parameter(&params);
        params.set_comments(nullptr);  // the layout carries no comments
        const bool is_global = *old->get_source() == '\0' && *old->get_target() == '\0';
        ACF_ASSIGNMENT* copy = target->add_assignment(&params, false, is_global,
                                                      old->get_type() == ACF_VARIABLE_TYPE_NONE, false, true);
        if (copy == nullptr) continue;
        copy->get_variable_tcl_set_command(&line, m_top_level_entity_name.c_str());
        copy->set_variable_original_tcl_command_from_file((indent + line).c_str());
        target->move_assignment_to_end(copy);
    }
}
