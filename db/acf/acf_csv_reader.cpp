// ACF_CSV_READER: the CSV assignment import.
#include "acf_csv_reader.h"

#include <strings.h>
#include <sys/stat.h>

#include <fstream>

#include "acf_maps.h"
#include "acf_msgs.h"
#include "acf_string_helpers.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

using RM = ACF_REVISION_MANAGER;

// Lists the blanks itself, so the result does not depend on the locale and bytes above 127 are no
// problem, as they would be for isspace with a negative char.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Works on the half-open range from begin to end and leaves text unchanged. A range of nothing but
// blanks gives an empty string; " a " with 0 and 3 gives "a".
std::string trimmed(const std::string& text, std::size_t begin, std::size_t end) {
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool non_empty(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace

ACF_CSV_READER::ACF_CSV_READER(ACF_MANAGER_STORAGE* storage)
    : m_storage(storage), m_assignment_factory(storage) {}

// Returns false when the file is missing, refused or cannot be opened, when the lock is not
// granted, or when the header does not suffice. Errors in data lines do not change the result:
// they are gathered in m_error_lines and posted by report().
bool ACF_CSV_READER::read(const char* file_name, bool post_messages, bool apply, bool collect,
                          bool record_file_names, ACF_ARGUMENT_TYPE_ENUM extra_argument,
                          const char* extra_argument_value) {
    VX_ASSERT_TEXT(file_name != nullptr, "file_name != NULL");
    VX_ASSERT_TEXT(m_storage != nullptr, "mgr_storage != NULL");
    m_file_name = file_name;
    m_post_messages = post_messages;
    m_apply = apply;
    m_collect = collect;
    m_record_file_names = record_file_names;
    m_extra_argument_type = extra_argument;
    m_extra_argument_value = extra_argument_value;

    const FIO_PATH path(file_name);
    if (!FIO_FILE_SYSTEM::exists(path)) {
        if (m_post_messages)
            acf_post_and_delete_message(acf_new_msg_wacf_project_file_does_not_exist(path.fullpath().c_str()), nullptr);
        return false;
    }
    // Only a regular file is read: a device or a FIFO would give no end (or
    // wait for a writer).
    const std::string refusal = fio_read_refusal(path);
    if (!refusal.empty()) {
        if (m_post_messages)
            acf_post_and_delete_message(acf_new_msg_wacf_unknown_error((path.fullpath() + " (" + refusal + ")").c_str()),
                                        nullptr);
        return false;
    }
    std::ifstream in(path.fullpath(), std::ios::binary);
    if (!in) return false;

    // The lock is taken only if the storage is not write-locked yet, and released only if it was
    // taken here. A caller that already holds it still holds it after the import.
    const bool took_lock = !m_storage->is_write_locked();
    if (took_lock && !m_storage->write_lock(false)) return false;
    bool result = true;
    try {
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            // Only the header can stop the loop, because read_line returns true for data lines,
            // faulty ones included. One bad line thus does not keep the following ones from being
            // imported.
            result = read_line(line);
            if (!result) break;
        }
        // Runs after a refused header too. No data line has been read then, so the import adds
        // nothing to the lists.
        report();
    } catch (...) {
        // Without this an exception from a line would leave the storage locked for good, as the
        // lock is not tied to an object that releases it.
        if (took_lock) m_storage->write_unlock();
        throw;
    }
    if (took_lock) m_storage->write_unlock();
    return result;
}

bool ACF_CSV_READER::read_line(std::string& line) {
    // split_line changes the line in place. The copy keeps the text as it stands in the file for
    // the messages.
    const std::string original = line;
    split_line(line);
    // Blank lines and # comments give no fields. They are passed over before the header is looked
    // for, so comments may stand above it.
    if (m_fields.empty()) return true;
    if (!m_header_seen) {
        m_header_seen = true;
        return read_header(original);
    }
    read_data_line(original);
    return true;
}

void ACF_CSV_READER::split_line(std::string& line) {
    m_fields.clear();
    if (!line.empty()) {
        // The backslashes are removed in the character buffer itself, which does not change the
        // size the string knows. The resize sets it to the new end of the text; the test for empty
        // guards the access to line[0].
        acf_remove_escape_backslashes(&line[0]);
        line.resize(std::char_traits<char>::length(line.c_str()));
    }
    line = trimmed(line, 0, line.size());
    // Tested after trimming, so an indented # starts a comment as well, and a line holding just
    // the carriage return of a CRLF file counts as blank.
    if (line.empty() || line[0] == '#') return;
    // A comma inside quotes does not split, and the quotes stay in the field. Example: a,"b,c",
    // gives three fields: a, then "b,c" with its quotes, then an empty one for the end after the
    // last comma. An unclosed quote keeps the rest of the line in one field.
    bool in_quotes = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            in_quotes = !in_quotes;
        } else if (line[i] == ',' && !in_quotes) {
            m_fields.push_back(trimmed(line, start, i));
            start = i + 1;
        }
    }
    m_fields.push_back(trimmed(line, start, line.size()));
}

bool ACF_CSV_READER::read_header(const std::string& line) {
    m_column_count = static_cast<unsigned>(m_fields.size());
    // Both vectors run parallel to the fields of a line, so index c means the same column in all
    // three. A column that matches no table row keeps these neutral values and is ignored in data
    // lines.
    m_column_kinds.assign(m_column_count, ACF_CSV_COLUMN_UNKNOWN);
    m_column_variables.assign(m_column_count, ACF_VARIABLE_TYPE_NONE);
    bool has_value = false, has_name_or_variable = false;
    for (unsigned c = 0; c < m_column_count; ++c) {
        if (m_fields[c].empty()) continue;
        // The table ends with a row of kind ACF_CSV_COLUMN_UNKNOWN. Header texts are compared
        // without regard to case, and the first matching row sets kind and variable.
        for (const ACF_CSV_COLUMN_INFO* row = acf_csv_column_table; row->kind != ACF_CSV_COLUMN_UNKNOWN; ++row) {
            if (strcasecmp(row->header(), m_fields[c].c_str()) != 0) continue;
            m_column_kinds[c] = row->kind;
            m_column_variables[c] = row->variable;
            break;
        }
        if (m_column_kinds[c] == ACF_CSV_COLUMN_VALUE) has_value = true;
        if (m_column_kinds[c] == ACF_CSV_COLUMN_ASSIGNMENT_NAME || m_column_variables[c] != ACF_VARIABLE_TYPE_NONE)
            has_name_or_variable = true;
    }
    // A header needs a column of the value kind and, besides, an assignment-name column or one
    // tied to a variable. Without them the import ends before a data line is read.
    if (has_value && has_name_or_variable) return true;
    if (m_post_messages) {
        MSG_W* message = acf_new_msg_wacf_insufficient_column_headers_in_csv_file(m_file_name);
        if (message) message->add_sub_message(acf_new_msg_wacf_acf_assignment_info(line.c_str()));
        acf_post_and_delete_message(message, nullptr);
    }
    return false;
}

const char* ACF_CSV_READER::get_field_of_kind(ACF_CSV_COLUMN_KIND kind) const {
    // The first column of the kind decides: if its field is empty the result is null, even when a
    // second such column holds text. The pointer leads into m_fields and lasts until the next line
    // is split.
    for (unsigned c = 0; c < m_column_count && c < m_fields.size(); ++c)
        if (m_column_kinds[c] == kind) return m_fields[c].empty() ? nullptr : m_fields[c].c_str();
    return nullptr;
}

const char* ACF_CSV_READER::get_field_of_variable(ACF_VARIABLE_TYPE_ENUM variable) const {
    // Must not be asked for ACF_VARIABLE_TYPE_NONE, which is what columns without a variable hold:
    // the first of those would match. read_data_line leaves such table rows out.
    for (unsigned c = 0; c < m_column_count && c < m_fields.size(); ++c)
        if (m_column_variables[c] == variable) return m_fields[c].empty() ? nullptr : m_fields[c].c_str();
    return nullptr;
}

bool ACF_CSV_READER::check_legality(ACF_MGR_INPUT_PARAMETERS* query, bool is_global, bool is_freeform) {
    // A duplicate counts as legal, so a line may set an assignment that exists already. The error
    // status belongs to the latest check and has to be read before another storage call can
    // replace it.
    if (m_storage->check_assignment_legality(query, is_global, is_freeform) ||
        m_storage->get_last_error_status() == RM::DUPLICATE_FOUND)
        return true;
    // The second try is for a missing entity alone. An entity that the line names itself and the
    // check refuses stays an error.
    if (m_storage->get_last_error_status() != RM::ILLEGAL_ENTITY_NAME || non_empty(query->get_entity_name()))
        return false;
    // The variable needs an entity and the line gives none: take the top-level one.
    ACF_MGR_INPUT_PARAMETERS root;
    root.set_variable_type(ACF_VARIABLE_TYPE_ROOT);
    root.set_variable_string("");
    const ACF_ASSIGNMENT* top = m_storage->get_assignment_ptr(&root, true, false, true);
    if (top == nullptr || !non_empty(top->get_value(true))) return false;
    // Writes into the caller's query, which is how the entity reaches the assignment made later.
    // read_data_line sees from this change that the second try took place.
    query->set_entity_name(top->get_value(true));
    return m_storage->check_assignment_legality(query, is_global, false) ||
           m_storage->get_last_error_status() == RM::DUPLICATE_FOUND;
}

void ACF_CSV_READER::finish_assignment(ACF_ASSIGNMENT* assignment, const ACF_MGR_INPUT_PARAMETERS& query) {
    if (m_extra_argument_type != ACF_ARGUMENT_TYPE_NONE)
        assignment->add_argument(m_extra_argument_type, m_extra_argument_value);
    assignment->set_ignore_status(query.get_is_ignored());
    assignment->set_comment(query.get_comments());
    if (m_record_file_names) assignment->set_acf_file_name(m_file_name);
}

ACF_CSV_READER::MADE ACF_CSV_READER::make_assignment(const ACF_MGR_INPUT_PARAMETERS& query, bool is_global,
                                                     bool is_freeform) {
    MADE made;
    if (m_apply) {
        // A null result means that the storage did not set the assignment. The remaining details
        // and the line for the report are added only to one that was set.
        ACF_ASSIGNMENT* a = m_storage->set_assignment(&query, false, is_global, is_freeform, true, &m_changed, false,
                                                      false, false, false);
        made.applied = a != nullptr;
        if (a != nullptr) {
            finish_assignment(a, query);
            std::string command;
            // The "" as implicit entity makes the reported command name its entity even when that
            // is the top-level one.
            a->get_variable_tcl_set_command(&command, "");
            if (!command.empty()) m_imported_commands.push_back(command);
        }
    }
    // Applying and collecting are independent switches: with both on, one query is set in the
    // storage and also added to the read collection.
    if (m_collect) made.collected = collect_assignment(&query);
    return made;
}

void ACF_CSV_READER::read_data_line(const std::string& line) {
    // With another number of fields the columns no longer line up with the header, so the whole
    // line is rejected. Example: three fields under a header of four columns, even if just the
    // last comma is missing.
    if (m_fields.size() != m_column_count) {
        m_error_lines.push_back(line);
        return;
    }
    // Holds what the assignments of the line share. Each gets its own copy, because check_legality
    // may fill in an entity that must not carry over to the next column.
    ACF_MGR_INPUT_PARAMETERS common;
    common.set_from(get_field_of_kind(ACF_CSV_COLUMN_SOURCE));
    common.set_to(get_field_of_kind(ACF_CSV_COLUMN_TARGET));
    common.set_comments(get_field_of_kind(ACF_CSV_COLUMN_COMMENT));
    common.set_entity_name(get_field_of_kind(ACF_CSV_COLUMN_ENTITY));
    // Only "No", in upper or lower case, disables the assignment. Other text such as "0" leaves it
    // enabled, and an empty or missing field leaves the setting untouched.
    if (const char* enabled = get_field_of_kind(ACF_CSV_COLUMN_ENABLED))
        common.set_is_ignored(strcasecmp(enabled, "No") == 0);
    // The target alone decides: a line with a source but no target is treated as global.
    const bool is_global = !non_empty(common.get_to());
    bool failed = false, used = false, skipped = false;

    if (const char* name = get_field_of_kind(ACF_CSV_COLUMN_ASSIGNMENT_NAME)) {
        used = true;
        ACF_MGR_INPUT_PARAMETERS query(common);
        const char* value = get_field_of_kind(ACF_CSV_COLUMN_VALUE);
        // A name without a value is an error of the line, not a reason to pass over it silently.
        if (value == nullptr) {
            failed = true;
        } else {
            const ACF_VARIABLE_TYPE_ENUM variable = acf_user_name_to_variable_type_enum(name);
            query.set_variable_type(variable);
            query.set_variable_string(name);
            query.set_value_string(value);
            // A name that the catalogue does not know is taken as a freeform assignment, with the
            // name kept as its variable string.
            const bool freeform = variable == ACF_VARIABLE_TYPE_NONE;
            const bool had_entity = non_empty(query.get_entity_name());
            if (check_legality(&query, is_global, freeform)) {
                // A retried entity makes the assignment one of a catalogue variable.
                const bool retried = !had_entity && non_empty(query.get_entity_name());
                const MADE made = make_assignment(query, is_global, retried ? false : freeform);
                // When the import only collects, nothing is set in the storage, so a missing
                // result there is no failure.
                if (m_apply && !made.applied) failed = true;
            } else if (m_storage->get_last_error_status() == RM::ILLEGAL_SECTION_ID) {
                skipped = true;
            } else {
                failed = true;
            }
        }
    }

    // A line can make several assignments: one from the name and value columns and more from the
    // columns tied to a variable. An empty field makes none and does not count as use of the line.
    for (const ACF_CSV_COLUMN_INFO* row = acf_csv_column_table; row->kind != ACF_CSV_COLUMN_UNKNOWN; ++row) {
        if (row->variable == ACF_VARIABLE_TYPE_NONE) continue;
        const char* value = get_field_of_variable(row->variable);
        if (value == nullptr) continue;
        used = true;
        if (apply_value_column(row->variable, value, common)) continue;
        // Reads the status left by the failed column. An illegal section identifier marks the line
        // as skipped; other failures mark it as an error.
        if (m_storage->get_last_error_status() == RM::ILLEGAL_SECTION_ID)
            skipped = true;
        else
            failed = true;
    }
    // A line can land in both lists, for instance when one column is skipped and another fails. A
    // line from which nothing was used is reported as an error.
    if (skipped) m_skipped_lines.push_back(line);
    if (!used || failed) m_error_lines.push_back(line);
}

bool ACF_CSV_READER::apply_value_column(ACF_VARIABLE_TYPE_ENUM variable, const char* value,
                                        const ACF_MGR_INPUT_PARAMETERS& line) {
    // With nothing to set the answer is true, since false is read by read_data_line as a failure
    // of the line.
    if (variable == ACF_VARIABLE_TYPE_NONE || !non_empty(value)) return true;
    ACF_MGR_INPUT_PARAMETERS query(line);
    query.set_variable_type(variable);
    query.set_variable_string(acf_variable_type_to_string(variable));
    query.set_value_string(value);
    const bool is_global = !non_empty(query.get_to());
    if (!check_legality(&query, is_global, false)) return false;
    const MADE made = make_assignment(query, is_global, false);
    // While collecting, the result of the collection is the answer; otherwise it is whether the
    // storage set the assignment.
    return m_collect ? made.collected : made.applied;
}

bool ACF_CSV_READER::collect_assignment(const ACF_MGR_INPUT_PARAMETERS* query) {
    VX_ASSERT_TEXT(query != nullptr, "input_params != NULL");
    VX_ASSERT_TEXT(m_storage != nullptr, "mgr_storage != NULL");
    // Comment and ignore status go in at creation here, whereas finish_assignment sets them
    // afterwards on an applied assignment. The extra argument, entity and file name are added
    // before the assignment joins the collection.
    ACF_ASSIGNMENT* a = m_assignment_factory.create_assignment(
        query->get_variable_type(), query->get_variable_string(), query->get_from(), query->get_to(),
        query->get_value_string(), query->get_comments(), query->get_is_ignored());
    VX_ASSERT_TEXT(a != nullptr, "asgn != NULL");
    if (m_extra_argument_type != ACF_ARGUMENT_TYPE_NONE) a->add_argument(m_extra_argument_type, m_extra_argument_value);
    if (non_empty(query->get_entity_name())) a->set_entity_name(query->get_entity_name());
    if (m_record_file_names) a->set_acf_file_name(m_file_name);
    m_storage->add_to_read_assignment_collection(a);
    return true;
}

void ACF_CSV_READER::report() const {
    if (!m_post_messages) return;
    // Posts one message with a sub-message for each line. The flag picks the warning or the
    // information form of the sub-messages to suit the parent; a null parent posts nothing.
    auto post = [](MSG_POST* message, const std::vector<std::string>& lines, bool warning) {
        if (message == nullptr) return;
        for (const std::string& l : lines)
            message->add_sub_message(warning ? static_cast<MSG_BASE*>(acf_new_msg_wacf_acf_assignment_info(l.c_str()))
                                             : static_cast<MSG_BASE*>(acf_new_msg_iacf_acf_assignment_info(l.c_str())));
        acf_post_and_delete_message(message, nullptr);
    };
    // Empty lists post no message. Rejected lines go out as warnings, imported commands and
    // skipped lines as information.
    if (!m_imported_commands.empty())
        post(acf_new_msg_iacf_assignments_added_from_csv_file(m_file_name), m_imported_commands, false);
    if (!m_error_lines.empty()) post(acf_new_msg_wacf_errors_in_csv_file(m_file_name), m_error_lines, true);
    if (!m_skipped_lines.empty())
        post(acf_new_msg_iacf_lines_skipped_in_csv_file(m_file_name), m_skipped_lines, false);
}
