// Default-settings files (.vdf): the catalogue's default of every global
// assignment as settings-file lines, written once. The installation's file
// adds the history of the defaults that changed between versions; a
// revision's file carries, for each variable whose default changed since the
// version the revision was last opened with, the value of the oldest such
// change, so that the revision keeps behaving as it did.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "acf_default_changes.h"
#include "acf_family_info.h"
#include "acf_manager_storage_real.h"
#include "acf_msgs.h"
#include "acf_table.h"
#include "acf_write_failures.h"
#include "basicutil.h"
#include "dstr_translator.h"



namespace {

// The same rule closes the file's header block and the history, so both parts of a written file
// look alike.
const char* const k_dash_line = "# -------------------------------------------------------------------------- #";

// Uses the scale of acf_parse_version_text, so a table row can be compared directly with a parsed
// version: version 13.0 with service pack 1 gives 13.01, which sorts after 13.0 and before 13.1.
double change_key(const ACF_DEFAULT_CHANGE_INFO& c) { return c.version + c.service_pack / 100.0; }

// Callers append the result to a std::string, which must not be given a null pointer, so a family
// without a string becomes empty text.
const char* family_user_string(DEV_FAMILY_ENUM family) {
    const char* s = dstr_get_user_string(family);
    return s ? s : "";
}

// The changes taken in the given scan order: a row of the variable and
// family taken last is passed over; `accept` judges the others. The result
// is ordered by version, newest first, equal versions in the order taken.
template <class ACCEPT>
std::vector<const ACF_DEFAULT_CHANGE_INFO*> take_changes(bool from_last, ACCEPT accept) {
    std::vector<const ACF_DEFAULT_CHANGE_INFO*> taken;
    const ACF_DEFAULT_CHANGE_INFO* last = nullptr;
    for (int i = 0; i < acf_default_change_count; ++i) {
        const ACF_DEFAULT_CHANGE_INFO& c = acf_default_change_table[from_last ? acf_default_change_count - 1 - i : i];
        // Compares with the row last taken, not the row last seen: a rejected row leaves `last`
        // alone, so the next row of the same variable and family still gets its chance. This
        // relies on such rows being adjacent. With rows 13.0, 12.0 and 11.0 scanned from the last
        // and a limit of 11.5, 11.0 is rejected, 12.0 is taken and 13.0 is passed over.
        if (last != nullptr && last->variable == c.variable && last->family == c.family) continue;
        if (!accept(c)) continue;
        taken.push_back(&c);
        last = &c;
    }
    // The sort must be stable, since many changes share one version and would otherwise come out
    // in an unspecified order.
    std::stable_sort(taken.begin(), taken.end(), [](const ACF_DEFAULT_CHANGE_INFO* a,
                                                    const ACF_DEFAULT_CHANGE_INFO* b) {
        return change_key(*a) > change_key(*b);
    });
    return taken;
}

struct DEFAULT_LINE {
    std::string section;
    std::string text;
};

// Gives the value in the form a settings line needs. Letters are raised to upper case except in
// time and frequency values and for variables whose values are case sensitive, where the case must
// survive.
std::string carried_value(const ACF_DEFAULT_CHANGE_INFO& c) {
    std::string value = c.value();
    const ACF_VALUE_TYPE_ENUM type = acf_get_value_type(c.variable);
    if (type != ACF_VALUE_TYPE_TIME && type != ACF_VALUE_TYPE_FREQUENCY &&
        !acf_test_variable_trait_of(c.variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE)) {
        // toupper is undefined for negative values other than EOF, so the character goes through
        // unsigned char first.
        for (char& ch : value) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return acf_quote_value_if_needed(value, true);
}

void append_history(std::string& out) {
    out += "#\n# Default value changes:\n#\n";
    // Scanning forward over rows that are newest first and accepting everything yields one line
    // for each block of a variable and family: its latest change. Older changes of the block are
    // not listed.
    for (const ACF_DEFAULT_CHANGE_INFO* c : take_changes(false, [](const ACF_DEFAULT_CHANGE_INFO&) { return true; })) {
        if (c->family != DEV_FAMILY_GENERIC && acf_is_family_skipped_in_defaults_file(c->family)) continue;
        out += "# In ";
        out += c->version_text();
        if (c->service_pack != 0) {
            out += " Service Pack ";
            out += c->service_pack_text();
        }
        out += ", the default value of assignment ";
        out += acf_get_variable_user_name(c->variable);
        out += " has changed to \"";
        out += c->value();
        out += "\"";
        if (c->family != DEV_FAMILY_GENERIC) {
            out += " for device family \"";
            out += family_user_string(c->family);
            out += "\"";
        }
        out += '\n';
    }
    out += "#\n";
    out += k_dash_line;
    out += '\n';
}

}  // namespace

std::string acf_join_directory(const std::string& directory, const std::string& name) {
    // An empty directory gives the bare name, hence a relative path; adding the slash here would
    // turn it into a path at the root.
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

double acf_parse_version_text(const char* text, double* base) {
    // Set before the early return, so the caller's base is defined for a null or empty text too.
    if (base) *base = 0;
    if (text == nullptr || *text == '\0') return 0;
    // atof stops at the blank, so "13.0 SP1" gives 13.0. A text that does not begin with a number
    // gives 0, the same result as no text.
    const double b = std::atof(text);
    if (base) *base = b;
    const char* blank = std::strchr(text, ' ');
    int service_pack = 0;
    // " SP1": the blank and the two letters of the mark, then the number.
    if (blank != nullptr && std::strlen(blank) > 3) service_pack = std::atoi(blank + 3);
    return b + service_pack / 100.0;
}

bool acf_write_default_settings_file(const std::string& directory, const char* revision, double old_version,
                                     double old_base, const char* old_text, std::string* path_out) {
    const std::string path = acf_join_directory(
        directory, revision ? std::string(revision) + "_assignment_defaults.vdf" : "assignment_defaults.vdf");
    // Handed out before anything can fail, so the caller knows the path even when the result is
    // false.
    if (path_out) *path_out = path;
    struct stat st;
    // An existing file is never overwritten. lstat does not follow links, so a symbolic link whose
    // target is gone also counts as existing.
    if (::lstat(path.c_str(), &st) == 0) return false;

    std::vector<const ACF_DEFAULT_CHANGE_INFO*> carried;
    if (revision) {
        // Scanning from the last row meets the oldest change of each block first, so the first one
        // accepted is the oldest within the limit.
        carried = take_changes(true, [&](const ACF_DEFAULT_CHANGE_INFO& c) {
            // For an old text "13.0 SP1" the base is 13.0 and the full version 13.01: a plain 13.0
            // row passes against the base, although 13.0 is below 13.01, and a 13.0 SP1 row passes
            // against the full version. A 12.1 row fails.
            return c.service_pack == 0 ? c.version >= old_base : change_key(c) >= old_version;
        });
    }

    std::vector<DEFAULT_LINE> groups[4];
    for (int i = 0; i < ACF_FILE_CATEGORY_ROW_COUNT; ++i) {
        const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO& row = acf_variable_file_category_semantic_table[i];
        const char* value = acf_table_string(row.default_value);
        // A row without a default has nothing to preserve and gets no line.
        if (value == nullptr || *value == '\0') continue;
        if (acf_test_variable_trait_of(row.variable, ACF_VARIABLE_TRAIT_TYPE_IS_DEBUG)) continue;
        if (row.family != DEV_FAMILY_GENERIC && acf_is_family_skipped_in_defaults_file(row.family)) continue;
        std::string section;
        if (row.has_section_id) {
            const char* id = acf_table_string(row.section_id);
            // The question mark stands for a missing section name. It also keeps `section`
            // non-empty for each row that takes one, which the tests of section.empty() below
            // depend on.
            section = (id && *id) ? id : "?";
        }
        const std::string prefix = std::string("set_global_assignment -name ") + acf_get_variable_user_name(row.variable);
        std::string line = prefix + " " + acf_quote_value_if_needed(value, true);
        for (const ACF_DEFAULT_CHANGE_INFO* c : carried) {
            // Entity, section and family must all agree, because one variable can have several
            // rows. A change for a single family thus leaves the line for all families as it was.
            if (c->variable == row.variable && c->takes_entity == row.has_entity &&
                c->takes_section == !section.empty() && c->family == row.family) {
                line = prefix + " -value " + carried_value(*c);
                break;
            }
        }
        if (!section.empty()) line += " -section_id " + section;
        if (row.has_entity) line += " -entity ?";
        if (row.family != DEV_FAMILY_GENERIC) {
            line += " -family ";
            line += acf_quote_value_if_needed(family_user_string(row.family), true);
        }
        // Index 0 is plain, 1 has a section, 2 an entity and 3 both; the file lists the groups in
        // that order.
        groups[(row.has_entity ? 2 : 0) + (section.empty() ? 0 : 1)].push_back({section, line});
    }
    // Only groups 1 and 3 hold lines with sections. Sorting brings each section together, and
    // stability keeps the table order within it.
    for (int g : {1, 3}) {
        std::stable_sort(groups[g].begin(), groups[g].end(),
                         [](const DEFAULT_LINE& a, const DEFAULT_LINE& b) { return a.section < b.section; });
    }

    std::ostringstream header;
    acf_print_project_file_header(header);
    std::string out = header.str();
    out += "#\n# Note:\n#\n# 1) Do not modify this file. This file was generated\n"
           "#    automatically by the Vornexa software and is used\n"
           "#    to preserve global assignments across Vornexa versions.\n#\n";
    out += k_dash_line;
    out += '\n';
    if (!revision) append_history(out);
    out += '\n';
    for (const auto& group : groups) {
        for (const DEFAULT_LINE& line : group) {
            out += line.text;
            out += '\n';
        }
    }
    // The failed lstat above has already set errno, so it is cleared to keep that old code out of
    // the failure note.
    errno = 0;
    if (!acf_replace_file(path, out)) {
        acf_note_failed_write(path, errno);
        return false;
    }
    // Posted only once the file is in place, since the message names its path.
    if (revision && old_text) {
        acf_post_and_delete_message(acf_new_msg_iacf_revision_default_file_created(revision, old_text, path.c_str()),
                                    nullptr);
    }
    return true;
}

// Runs when a revision moves to a newer version: writes the revision's defaults file, records in
// the converted flag whether that happened, and otherwise points the user to the installation's
// file.
void ACF_MANAGER_STORAGE_REAL::write_assignment_defaults_file(const char* old_text, const char* new_text) {
    double old_base = 0;
    const double old_version = acf_parse_version_text(old_text, &old_base);
    const double new_version = acf_parse_version_text(new_text);
    // A version of 0 means the text was empty or not a number. Without two known versions in
    // rising order nothing is written or posted, and the converted flag keeps its value.
    if (old_version == 0 || new_version == 0 || !(old_version < new_version)) return;
    const bool written =
        acf_write_default_settings_file(m_project_path, m_revision_name.c_str(), old_version, old_base, old_text);
    set_converted_flag(written);
    // Reached both when the revision's file already existed and when writing it failed. The
    // installed file is only named in the message; its presence is not checked here.
    if (!written) {
        const std::string installed = acf_join_directory(gen_get_module_path(), "assignment_defaults.vdf");
        acf_post_and_delete_message(acf_new_msg_iacf_where_to_view_default_changes(installed.c_str()), nullptr);
    }
}
