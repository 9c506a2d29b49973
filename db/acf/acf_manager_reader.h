// ACF_MANAGER_READER: the settings store's own reader of settings files. It
// reads a file (and the files its `source` lines name) line by line, splits
// each line into words as Tcl would for the lines the writer produces,
// recognises the assignment commands and their options and turns every line
// into one ACF_MGR_ASGN_LINE record. It sets nothing and posts nothing: the
// storage walks the records, applies them and reports the failing ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "acf_manager_storage.h"
#include "filepaths.h"
#include "vx_export.h"

class MSG_BASE;

// One extra argument of a line: its type (never 0) and its value ("" when
// the argument takes none).
struct ACF_MGR_ARGUMENT_INFO {
    ACF_ARGUMENT_TYPE_ENUM type;
    std::string value;
};

// The texts of a reader's records, in blocks that live as long as the reader.
class VX_EXPORT ACF_MGR_TEXT_ARENA {
public:
    // A NUL-terminated copy of the `size` characters.
    const char* copy(const char* text, std::size_t size);

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_block_size = 0;  // of the block m_next points into (0 before the first)
};

// One line of a settings file.
class VX_EXPORT ACF_MGR_ASGN_LINE {
public:
    // The text fields of a line; each is set at most once.
    enum FIELD : int { INCLUDE_FILE, KEYWORD, SOURCE, TARGET, VALUE, ENTITY, SECTION_ID, COMMENT, FIELD_COUNT };
    // Why a `source` line's file was not read.
    // INCLUDE_REFUSED: no regular file, or a line beyond MAX_LINE_BYTES.
    enum INCLUDE_REFUSAL : uint8_t {
        INCLUDE_READ = 0,
        INCLUDE_RECURSION = 1,
        INCLUDE_UNREADABLE = 2,
        INCLUDE_REFUSED = 3
    };

    int file_index = -1;
    int line_number = 0;
    bool unparsed = false;
    bool disabled = false;
    bool removed = false;
    bool source_line = false;
    bool set_parameter = false;
    bool not_assignment = false;
    INCLUDE_REFUSAL include_refusal = INCLUDE_READ;
    // The whole line as read, line break excluded (a CR before it stays);
    // NUL-terminated, owned by the reader.
    const char* raw_text = "";
    std::size_t raw_size = 0;
    // A `source` line's file made absolute against its file's directory ("" for other lines).
    const char* include_path = "";
    // Why an unreadable `source` file was refused ("" when it was read or is missing).
    const char* include_reason = "";

    explicit ACF_MGR_ASGN_LINE(ACF_MGR_TEXT_ARENA* arena) : m_arena(arena) {}
    std::string raw() const { return std::string(raw_text, raw_size); }
    // Null when the field is absent.
    const char* get(FIELD field) const { return m_fields[field]; }
    bool has(FIELD field) const { return m_fields[field] != nullptr; }
    // False (and nothing changes) when the field is already set.
    bool set_once(FIELD field, std::string_view text);
    // Replaces the field (the storage's entity defaults).
    void set(FIELD field, std::string_view text);
    // Nothing for type 0; no value is the empty text.
    void add_argument(ACF_ARGUMENT_TYPE_ENUM type, std::string_view value);
    const std::vector<ACF_MGR_ARGUMENT_INFO>& arguments() const { return m_arguments; }

private:
    ACF_MGR_TEXT_ARENA* m_arena;
    const char* m_fields[FIELD_COUNT] = {};
    std::vector<ACF_MGR_ARGUMENT_INFO> m_arguments;
};

class VX_EXPORT ACF_MANAGER_READER {
public:
    using LINE_LIST = std::vector<ACF_MGR_ASGN_LINE*>;
    // A line holds at most this many words; a longer one is unparsed.
    static constexpr int MAX_TOKENS = 100;
    // A file with a longer line is refused whole: no input grows one line
    // without bound.
    static constexpr std::size_t MAX_LINE_BYTES = FIO_MAX_LINE_BYTES;
    // `source` files nest at most this deep below the file read first.
    static constexpr int MAX_INCLUDE_DEPTH = 32;

    ACF_MANAGER_READER();
    ~ACF_MANAGER_READER();
    ACF_MANAGER_READER(const ACF_MANAGER_READER&) = delete;
    ACF_MANAGER_READER& operator=(const ACF_MANAGER_READER&) = delete;

    // Reads the file and, recursively, its `source` files (the lines of an
    // include file follow its `source` line). `include_files` (may be null)
    // receives the full path of each include file read. `keep_out` keeps this
    // file's records out of the lines to process; `keep_out_includes` does
    // so for the include files. A missing file is skipped silently; one that
    // exists but cannot be read is noted (is_unreadable).
    void read_file(const char* file_name, bool defaults_file, ACF_STRING_LIST* include_files, bool keep_out,
                   bool keep_out_includes);

    LINE_LIST::const_iterator get_lines_begin() const { return m_lines_to_process.begin(); }
    LINE_LIST::const_iterator get_lines_end() const { return m_lines_to_process.end(); }
    // The full path of the file with that index, or null.
    const char* get_file_name(int index) const;
    // Appends every queued message to the list (nothing when null) and empties the queue.
    void move_messages_to(std::list<MSG_BASE*>* messages);
    bool get_dropped_flag() const { return m_dropped; }
    // Whether the file read first exists but could not be opened or read.
    bool is_unreadable() const { return m_first_unreadable; }
    // Why it could not be read ("" when it was read).
    const std::string& unreadable_reason() const { return m_first_unreadable_reason; }
    // Takes the words of one assignment command apart as the line of a file
    // would be (the words come split and unescaped, as Tcl passes them).
    // Null when they make no assignment: no assignment command, or a line the
    // reader would leave unparsed or drop. The record lives as long as the
    // reader and is not among the lines to process.
    const ACF_MGR_ASGN_LINE* read_command_words(int argc, const char* const* argv);

private:
    // Takes one line (NUL-terminated at `size`) apart into a record of the current file.
    void read_line(const char* text, std::size_t size, bool defaults_file);
    void read_one_file(const std::string& full_path, const std::string& key, bool defaults_file,
                       ACF_STRING_LIST* include_files, bool keep_out, bool keep_out_includes);
    bool tokenize_line(const char* text, std::size_t size);
    void add_unparsed_line(const char* text, std::size_t size);
    ACF_MGR_ASGN_LINE* new_line(const char* text, std::size_t size);
    bool parse_options(ACF_MGR_ASGN_LINE* line, int first);
    bool check_line(ACF_MGR_ASGN_LINE* line, bool defaults_file);

    // The contents of the files read, each line ended by a NUL in place of
    // its line break: the records' raw texts point into them.
    std::deque<std::string> m_contents;
    ACF_MGR_TEXT_ARENA m_arena;
    std::deque<ACF_MGR_ASGN_LINE> m_records;
    int m_current_file_index = -1;
    int m_current_line_number = -1;
    LINE_LIST m_lines_to_process;
    LINE_LIST m_all_lines;  // in m_records
    std::vector<std::string> m_file_names;
    // Canonical paths of the files read (a file is read once).
    std::set<std::string> m_files_already_read;
    // Canonical paths of the files being read, outermost first.
    std::vector<std::string> m_includers;
    std::string_view m_tokens[MAX_TOKENS];
    // The words that held escapes, unescaped, by word index: made with all
    // MAX_TOKENS strings when a first word needs one (never grown after, so
    // the views in m_tokens stay valid), since a reader made for one
    // command's words seldom needs any.
    std::vector<std::string> m_unescaped;
    int m_token_count = 0;
    bool m_too_many_tokens = false;
    std::string m_last_command;
    bool m_last_is_command = false;
    bool m_last_special = false;
    ACF_VARIABLE_TYPE_ENUM m_last_special_variable = ACF_VARIABLE_TYPE_NONE;
    std::string m_last_keyword;
    bool m_last_obsolete = false;
    ACF_VARIABLE_TYPE_ENUM m_last_variable = ACF_VARIABLE_TYPE_NONE;
    bool m_dropped = false;
    bool m_first_unreadable = false;
    std::string m_first_unreadable_reason;
    // Why the last file read_one_file tried was not read, and whether the
    // reader refused it (no regular file, a line too long) rather than the
    // system.
    std::string m_last_refusal;
    bool m_last_refused = false;
    // The lines being read are kept out of the lines to process.
    bool m_keeping_out = false;
    std::list<MSG_BASE*> m_queued_messages;
};
