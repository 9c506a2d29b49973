// The settings-file line reader: files are read whole and split at line
// breaks (lines of any length), each line is split into words in one pass
// (a backslash takes the next character, a double quote opens a word that
// runs to the next unescaped quote) and the words of an assignment command
// are taken apart into a record.
#include "acf_manager_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "acf_argument_legality.h"
#include "acf_maps.h"
#include "acf_msgs.h"
#include "acf_table.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

inline bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Characters that end a run of plain characters: in a bare word the
// separators and the backslash, in a quoted word the quote and the backslash.
struct STOP_TABLE {
    bool bare[256] = {};
    bool quoted[256] = {};
    constexpr STOP_TABLE() {
        for (unsigned char c : {' ', '\t', '\r', '\n', '\\'}) bare[c] = true;
        for (unsigned char c : {'"', '\\'}) quoted[c] = true;
    }
};
// Built by the compiler: constant data, no work at load.
constexpr STOP_TABLE k_stops;
inline bool stops(const bool* table, char c) { return table[static_cast<unsigned char>(c)]; }

// A backslash escapes the next character unless it ends the line (a CR or
// LF after it belongs to the line break).
inline bool escapes(const char* p, std::size_t i, std::size_t n) {
    return p[i] == '\\' && i + 1 < n && p[i + 1] != '\r' && p[i + 1] != '\n';
}

// ASCII comparison with a lower-case text of `size` characters, ignoring
// case, the length first.
bool iequals(std::string_view a, const char* b, std::size_t size) {
    if (a.size() != size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}
template <std::size_t N>
bool iequals(std::string_view a, const char (&b)[N]) {
    return iequals(a, b, N - 1);
}

// The argument named by an option word ("-tag" names CREATED_BY), or 0.
ACF_ARGUMENT_TYPE_ENUM argument_of(std::string_view option) {
    return acf_convert_argument_string_to_enum(std::string(option.substr(1)).c_str());
}

ACF_VARIABLE_TYPE_ENUM special_command_variable(const std::string& command) {
    for (const ACF_TCL_SET_COMMAND_ROW* row = acf_tcl_set_command_table; *acf_table_string(row->command); ++row)
        if (gen_stricmp(acf_table_string(row->command), command.c_str()) == 0) return row->variable;
    return ACF_VARIABLE_TYPE_NONE;
}


}  // namespace

// ---- records --------------------------------------------------------------------------------------

const char* ACF_MGR_TEXT_ARENA::copy(const char* text, std::size_t size) {
    // Shared blocks start at 1 KB and double up to 64 KB: a reader made for
    // one command's words copies a few dozen bytes, and a 64 KB block taken
    // and freed for each command would also make the allocator consolidate
    // its free lists every time.
    constexpr std::size_t k_block = 64 * 1024;
    constexpr std::size_t k_first_block = 1024;
    if (size + 1 > m_left) {
        if (size + 1 > k_block / 4) {
            // A long text gets a block of its own; the current block stays.
            m_blocks.emplace_back(new char[size + 1]);
            char* own = m_blocks.back().get();
            std::memcpy(own, text, size);
            own[size] = '\0';
            return own;
        }
        std::size_t block = m_block_size == 0 ? k_first_block : std::min(k_block, 2 * m_block_size);
        while (block < size + 1) block *= 2;
        m_blocks.emplace_back(new char[block]);
        m_next = m_blocks.back().get();
        m_left = block;
        m_block_size = block;
    }
    char* out = m_next;
    std::memcpy(out, text, size);
    out[size] = '\0';
    m_next += size + 1;
    m_left -= size + 1;
    return out;
}

bool ACF_MGR_ASGN_LINE::set_once(FIELD field, std::string_view text) {
    if (has(field)) return false;
    set(field, text);
    return true;
}

void ACF_MGR_ASGN_LINE::set(FIELD field, std::string_view text) {
    m_fields[field] = m_arena->copy(text.data(), text.size());
}

void ACF_MGR_ASGN_LINE::add_argument(ACF_ARGUMENT_TYPE_ENUM type, std::string_view value) {
    if (type == ACF_ARGUMENT_TYPE_NONE) return;
    m_arguments.push_back(ACF_MGR_ARGUMENT_INFO{type, std::string(value)});
}

// ---- reader ---------------------------------------------------------------------------------------

ACF_MANAGER_READER::ACF_MANAGER_READER() = default;

ACF_MANAGER_READER::~ACF_MANAGER_READER() {
    // Messages nobody took would otherwise be lost memory.
    for (MSG_BASE* m : m_queued_messages) delete m;
}

const char* ACF_MANAGER_READER::get_file_name(int index) const {
    if (index < 0 || index >= static_cast<int>(m_file_names.size())) return nullptr;
    return m_file_names[index].c_str();
}

void ACF_MANAGER_READER::move_messages_to(std::list<MSG_BASE*>* messages) {
    if (messages == nullptr) return;
    messages->splice(messages->end(), m_queued_messages);
}

void ACF_MANAGER_READER::read_file(const char* file_name, bool defaults_file, ACF_STRING_LIST* include_files,
                                   bool keep_out, bool keep_out_includes) {
    VX_ASSERT_TEXT(file_name != nullptr, "file_name != NULL");
    FIO_PATH path(file_name);
    FIO_PATH full(path.full_directory() + path.filename());
    full.become_simplified();
    const std::string key = fio_canonical_path(path);
    if (!m_files_already_read.insert(key).second) return;
    if (!FIO_FILE_SYSTEM::exists(path)) return;
    read_one_file(full.fullpath(), key, defaults_file, include_files, keep_out, keep_out_includes);
}

void ACF_MANAGER_READER::read_one_file(const std::string& full_path, const std::string& key, bool defaults_file,
                                       ACF_STRING_LIST* include_files, bool keep_out, bool keep_out_includes) {
    std::string content;
    m_last_refusal.clear();
    // Only a regular file is read (opened without waiting), and a line is bounded.
    if (!fio_read_whole_file(FIO_PATH(full_path), &content, MAX_LINE_BYTES, &m_last_refusal, &m_last_refused)) {
        if (m_includers.empty()) {
            m_first_unreadable = true;
            m_first_unreadable_reason = m_last_refusal;
        }
        return;
    }
    m_file_names.push_back(full_path);
    ++m_current_file_index;
    m_current_line_number = 0;
    const std::size_t first_record = m_all_lines.size();

    // Every piece between line breaks is a line; a final line break leaves
    // one empty line after it, and an empty file is one empty line.
    m_contents.push_back(std::move(content));
    std::string& kept = m_contents.back();
    char* data = &kept[0];
    const std::size_t size = kept.size();
    std::size_t begin = 0;
    // Lines kept out of processing (a `source` file the interpreter runs)
    // drop nothing and report nothing.
    const bool keeping_out = m_keeping_out;
    m_keeping_out = keep_out;
    for (;;) {
        void* nl = std::memchr(data + begin, '\n', size - begin);
        const std::size_t end = nl ? static_cast<char*>(nl) - data : size;
        if (nl) *static_cast<char*>(nl) = '\0';
        ++m_current_line_number;
        read_line(data + begin, end - begin, defaults_file);
        if (nl == nullptr) break;
        begin = end + 1;
    }
    m_keeping_out = keeping_out;

    const std::string directory = FIO_PATH(full_path).full_directory();
    m_includers.push_back(key);
    const std::size_t last_record = m_all_lines.size();
    for (std::size_t i = first_record; i < last_record; ++i) {
        ACF_MGR_ASGN_LINE* line = m_all_lines[i];
        if (!keep_out) m_lines_to_process.push_back(line);
        if (!line->source_line || !line->has(ACF_MGR_ASGN_LINE::INCLUDE_FILE)) continue;
        FIO_PATH include(line->get(ACF_MGR_ASGN_LINE::INCLUDE_FILE));
        if (include.relative()) include = FIO_PATH(directory + include.fullpath());
        include.become_simplified();
        line->include_path = m_arena.copy(include.fullpath().data(), include.fullpath().size());
        const std::string include_key = fio_canonical_path(include);
        bool includer = false;
        for (const std::string& k : m_includers) includer = includer || k == include_key;
        if (includer || static_cast<int>(m_includers.size()) > MAX_INCLUDE_DEPTH) {
            line->include_refusal = ACF_MGR_ASGN_LINE::INCLUDE_RECURSION;
            continue;
        }
        if (include_files != nullptr) include_files->push_back(include.fullpath());
        if (!m_files_already_read.insert(include_key).second) continue;
        if (!FIO_FILE_SYSTEM::exists(include)) continue;
        const int opened = static_cast<int>(m_file_names.size());
        read_one_file(include.fullpath(), include_key, defaults_file, include_files, keep_out_includes,
                      keep_out_includes);
        if (static_cast<int>(m_file_names.size()) == opened) {
            line->include_refusal =
                m_last_refused ? ACF_MGR_ASGN_LINE::INCLUDE_REFUSED : ACF_MGR_ASGN_LINE::INCLUDE_UNREADABLE;
            line->include_reason = m_arena.copy(m_last_refusal.data(), m_last_refusal.size());
        }
    }
    m_includers.pop_back();
}

ACF_MGR_ASGN_LINE* ACF_MANAGER_READER::new_line(const char* text, std::size_t size) {
    m_records.emplace_back(&m_arena);
    ACF_MGR_ASGN_LINE* line = &m_records.back();
    line->file_index = m_current_file_index;
    line->line_number = m_current_line_number;
    line->raw_text = text;
    line->raw_size = size;
    return line;
}

void ACF_MANAGER_READER::add_unparsed_line(const char* text, std::size_t size) {
    ACF_MGR_ASGN_LINE* line = new_line(text, size);
    line->unparsed = true;
    m_all_lines.push_back(line);
}

// Splits the line into words. A blank or comment line becomes its record at
// once (false); otherwise the words stand in m_tokens (true): views of the
// line itself, or of a buffer for a word whose escapes were removed.
bool ACF_MANAGER_READER::tokenize_line(const char* p, std::size_t n) {
    m_token_count = 0;
    m_too_many_tokens = false;
    std::size_t i = 0;
    for (;;) {
        while (i < n && is_separator(p[i])) ++i;
        if (i >= n) break;
        if (p[i] == '#') {
            if (m_token_count > 0) break;  // a trailing comment ends the line
            ACF_MGR_ASGN_LINE* line = new_line(p, n);
            line->not_assignment = true;
            m_all_lines.push_back(line);
            return false;
        }
        if (m_token_count == MAX_TOKENS) {
            m_too_many_tokens = true;
            break;
        }
        const bool quoted = p[i] == '"';
        const bool* table = quoted ? k_stops.quoted : k_stops.bare;
        if (quoted) ++i;
        const std::size_t start = i;
        bool escaped = false;
        bool closed = false;
        while (i < n) {
            while (i < n && !stops(table, p[i])) ++i;
            if (i >= n) break;
            if (quoted ? p[i] == '"' : is_separator(p[i])) {
                closed = quoted;
                break;
            }
            escaped = true;  // a backslash: it takes the next character
            i += escapes(p, i, n) ? 2 : 1;
        }
        const std::size_t end = i;
        if (closed) ++i;
        // A lone opening quote with nothing after it is no word.
        if (quoted && !closed && end == start) continue;
        if (!escaped) {
            m_tokens[m_token_count] = std::string_view(p + start, end - start);
        } else {
            if (m_unescaped.empty()) m_unescaped.resize(MAX_TOKENS);
            std::string& buffer = m_unescaped[m_token_count];
            buffer.clear();
            for (std::size_t j = start; j < end;) {
                const void* backslash = std::memchr(p + j, '\\', end - j);
                const std::size_t stop = backslash ? static_cast<const char*>(backslash) - p : end;
                buffer.append(p + j, stop - j);
                if (stop >= end) break;
                j = stop + (escapes(p, stop, end) ? 1 : 0);  // keep the escaped character
                buffer.push_back(p[j++]);
            }
            m_tokens[m_token_count] = buffer;
        }
        ++m_token_count;
    }
    if (m_token_count == 0) {
        ACF_MGR_ASGN_LINE* line = new_line(p, n);
        line->not_assignment = true;
        m_all_lines.push_back(line);
        return false;
    }
    // "catch { command } word" reads as the command.
    if (m_token_count >= 4 && iequals(m_tokens[0], "catch")) {
        for (int k = 2; k < m_token_count - 2; ++k) m_tokens[k - 2] = m_tokens[k];
        m_token_count -= 4;
    }
    return true;
}

void ACF_MANAGER_READER::read_line(const char* text, std::size_t size, bool defaults_file) {
    if (!tokenize_line(text, size)) return;
    if (m_too_many_tokens) {
        add_unparsed_line(text, size);
        return;
    }
    if (m_token_count == 0) {  // "catch" around nothing
        add_unparsed_line(text, size);
        return;
    }
    // Lines of a file mostly repeat their command word: the last answer is kept.
    if (m_tokens[0] != m_last_command) {
        m_last_command = m_tokens[0];
        m_last_is_command = acf_is_tcl_set_command(m_last_command.c_str(), &m_last_special);
        m_last_special_variable =
            m_last_is_command && m_last_special ? special_command_variable(m_last_command) : ACF_VARIABLE_TYPE_NONE;
    }
    const bool special = m_last_special;
    if (!m_last_is_command) {
        if (iequals(m_tokens[0], "source")) {
            if (m_token_count != 2) {
                add_unparsed_line(text, size);
                return;
            }
            ACF_MGR_ASGN_LINE* line = new_line(text, size);
            line->not_assignment = true;
            line->source_line = true;
            line->set(ACF_MGR_ASGN_LINE::INCLUDE_FILE, m_tokens[1]);
            m_all_lines.push_back(line);
            return;
        }
        if (!defaults_file) add_unparsed_line(text, size);
        return;
    }
    ACF_VARIABLE_TYPE_ENUM special_variable = ACF_VARIABLE_TYPE_NONE;
    if (special) {
        special_variable = m_last_special_variable;
        if (special_variable == ACF_VARIABLE_TYPE_NONE) {
            add_unparsed_line(text, size);
            return;
        }
    }
    ACF_MGR_ASGN_LINE* line = new_line(text, size);
    line->set_parameter = iequals(m_tokens[0], "set_parameter");
    if (special) {
        const char* keyword = acf_get_variable_user_name(special_variable);
        line->set(ACF_MGR_ASGN_LINE::KEYWORD, keyword ? keyword : "");
    }
    if (!parse_options(line, 1) || !check_line(line, defaults_file)) {
        const bool dropped = line->unparsed;  // check_line marks a dropped record so
        m_records.pop_back();                 // the partial record is the last one made
        if (!dropped) add_unparsed_line(text, size);
        return;
    }
    m_all_lines.push_back(line);
}

const ACF_MGR_ASGN_LINE* ACF_MANAGER_READER::read_command_words(int argc, const char* const* argv) {
    if (argc < 1 || argc > MAX_TOKENS || argv == nullptr) return nullptr;
    std::string text;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] == nullptr) return nullptr;
        if (i) text += ' ';
        text += argv[i];
    }
    m_contents.push_back(std::move(text));
    const std::string& raw = m_contents.back();
    m_token_count = argc;
    m_too_many_tokens = false;
    for (int i = 0; i < argc; ++i) m_tokens[i] = std::string_view(argv[i]);
    bool special = false;
    if (!acf_is_tcl_set_command(argv[0], &special)) return nullptr;
    ACF_MGR_ASGN_LINE* line = new_line(raw.c_str(), raw.size());
    line->set_parameter = iequals(m_tokens[0], "set_parameter");
    if (special) {
        const ACF_VARIABLE_TYPE_ENUM variable = special_command_variable(argv[0]);
        const char* keyword = variable != ACF_VARIABLE_TYPE_NONE ? acf_get_variable_user_name(variable) : nullptr;
        if (keyword == nullptr) {
            m_records.pop_back();
            return nullptr;
        }
        line->set(ACF_MGR_ASGN_LINE::KEYWORD, keyword);
    }
    if (!parse_options(line, 1) || !check_line(line, false)) {
        m_records.pop_back();
        return nullptr;
    }
    return line;
}

// The options of an assignment command; false when the line is unparsed.
bool ACF_MANAGER_READER::parse_options(ACF_MGR_ASGN_LINE* line, int first) {
    using F = ACF_MGR_ASGN_LINE;
    // The options in place rather than pointed at: constant data with no
    // relocation for the loader to write.
    static const struct {
        char option[12];
        std::size_t size;
        F::FIELD field;
    } k_named[] = {{"-name", 5, F::KEYWORD},  {"-from", 5, F::SOURCE},   {"-to", 3, F::TARGET},
                   {"-value", 6, F::VALUE},   {"-entity", 7, F::ENTITY}, {"-section_id", 11, F::SECTION_ID},
                   {"-comment", 8, F::COMMENT}};
    for (int i = first; i < m_token_count; ++i) {
        const std::string_view token = m_tokens[i];
        if (token.empty()) continue;
        if (iequals(token, "-disable")) {
            line->disabled = true;
            continue;
        }
        // Written for removed assignments of the variables kept whatever their state.
        if (iequals(token, "-remove")) {
            line->removed = true;
            continue;
        }
        if (token[0] != '-') {
            if (!line->set_once(F::VALUE, token)) return false;
            continue;
        }
        const bool last = i == m_token_count - 1;
        if (last) {
            const ACF_ARGUMENT_TYPE_ENUM argument = argument_of(token);
            if (argument != ACF_ARGUMENT_TYPE_NONE) {
                if (acf_does_argument_require_value(argument)) return false;
                line->add_argument(argument, {});
                continue;
            }
            if (!line->set_once(F::VALUE, token)) return false;
            continue;
        }
        bool named = false;
        for (const auto& n : k_named) {
            if (!iequals(token, n.option, n.size)) continue;
            named = true;
            if (!line->set_once(n.field, m_tokens[++i])) return false;
            break;
        }
        if (named) continue;
        const ACF_ARGUMENT_TYPE_ENUM argument = argument_of(token);
        if (argument != ACF_ARGUMENT_TYPE_NONE) {
            if (acf_does_argument_require_value(argument)) {
                line->add_argument(argument, m_tokens[++i]);
            } else {
                line->add_argument(argument, {});
            }
            continue;
        }
        if (!line->set_once(F::VALUE, token)) return false;
    }
    return true;
}

// The checks of a taken-apart line. False drops the record: as unparsed, or
// (with line->unparsed set) with a queued message and no record at all.
bool ACF_MANAGER_READER::check_line(ACF_MGR_ASGN_LINE* line, bool defaults_file) {
    const char* keyword = line->get(ACF_MGR_ASGN_LINE::KEYWORD);
    // Lines of a file often repeat their keyword: the last lookups are kept.
    if (keyword != nullptr && m_last_keyword != keyword) {
        m_last_keyword = keyword;
        m_last_obsolete = acf_is_obsolete_name(keyword);
        m_last_variable = acf_user_name_to_variable_type_enum(keyword);
    }
    if (keyword != nullptr && m_last_obsolete) {
        if (!defaults_file && !m_keeping_out) {
            m_queued_messages.push_back(acf_new_msg_iacf_obsoleted_assignment_removed(keyword));
            m_dropped = true;
        }
        line->unparsed = true;
        return false;
    }
    if (keyword == nullptr || line->set_parameter) return true;
    const ACF_VARIABLE_TYPE_ENUM variable = m_last_variable;
    if (variable == ACF_VARIABLE_TYPE_NONE) return false;
    bool include_argument = false;
    for (const ACF_MGR_ARGUMENT_INFO& a : line->arguments()) {
        if (a.type != ACF_ARGUMENT_TYPE_VNP && a.type != ACF_ARGUMENT_TYPE_SIP) continue;
        const char* name = acf_convert_argument_to_string(a.type);
        if (!m_keeping_out)
            m_queued_messages.push_back(
                acf_new_msg_wacf_illegal_argument_in_context_assignment_removed(keyword, name ? name : ""));
        include_argument = true;
    }
    if (include_argument) {
        if (!m_keeping_out) m_dropped = true;
        line->unparsed = true;
        return false;
    }
    const bool has_section = line->has(ACF_MGR_ASGN_LINE::SECTION_ID);
    const bool has_entity = line->has(ACF_MGR_ASGN_LINE::ENTITY);
    for (const ACF_MGR_ARGUMENT_INFO& a : line->arguments()) {
        if (!acf_is_argument_valid_for_variable(variable, has_section, has_entity, a.type) &&
            !acf_is_argument_valid_for_variable(variable, has_section, true, a.type))
            return false;
        if (acf_does_argument_require_value(a.type) != !a.value.empty()) return false;
    }
    return true;
}
