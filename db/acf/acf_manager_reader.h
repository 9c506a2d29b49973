// ACF_MANAGER_READER: the settings store's own reader of settings files. It
// reads a file (and the files its `source` lines name) line by line, splits
// each line into words as Tcl would for the lines the writer produces,
// recognises the assignment commands and their options and turns every line
// into one ACF_MGR_ASGN_LINE record. It sets nothing and posts nothing: the
// storage walks the records, applies them and reports the failing ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "acf_manager_storage.h"
#include "vx_export.h"

class MSG_BASE;

// One extra argument of a line: its type (never 0) and its value ("" when
// the argument takes none).
struct ACF_MGR_ARGUMENT_INFO {
    ACF_ARGUMENT_TYPE_ENUM type;
    std::string value;
};

// One line of a settings file.
class VX_EXPORT ACF_MGR_ASGN_LINE {
public:
    // The text fields of a line; each is set at most once.
    enum FIELD : int { INCLUDE_FILE, KEYWORD, SOURCE, TARGET, VALUE, ENTITY, SECTION_ID, COMMENT, FIELD_COUNT };
    // Why a `source` line's file was not read.
    enum INCLUDE_REFUSAL : uint8_t { INCLUDE_READ = 0, INCLUDE_RECURSION = 1, INCLUDE_UNREADABLE = 2 };

    int file_index = -1;
    int line_number = 0;
    bool unparsed = false;
    bool disabled = false;
    bool removed = false;
    bool source_line = false;
    bool set_parameter = false;
    bool not_assignment = false;
    INCLUDE_REFUSAL include_refusal = INCLUDE_READ;
    // The whole line as read, line break excluded (a CR before it stays).
    std::string raw_text;
    // A `source` line's file made absolute against its file's directory.
    std::string include_path;

    // Null when the field is absent.
    const char* get(FIELD field) const { return (m_present >> field) & 1u ? m_fields[field].c_str() : nullptr; }
    bool has(FIELD field) const { return (m_present >> field) & 1u; }
    // False (and nothing changes) when the field is already set.
    bool set_once(FIELD field, const std::string& text);
    // Replaces the field (the storage's entity defaults).
    void set(FIELD field, const std::string& text);
    // Nothing for type 0.
    void add_argument(ACF_ARGUMENT_TYPE_ENUM type, const char* value);
    const std::vector<ACF_MGR_ARGUMENT_INFO>& arguments() const { return m_arguments; }

private:
    std::string m_fields[FIELD_COUNT];
    uint32_t m_present = 0;
    std::vector<ACF_MGR_ARGUMENT_INFO> m_arguments;
};

class VX_EXPORT ACF_MANAGER_READER {
public:
    using LINE_LIST = std::vector<ACF_MGR_ASGN_LINE*>;
    // A line holds at most this many words; a longer one is unparsed.
    static constexpr int MAX_TOKENS = 100;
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

    // Takes one line apart into a record of the current file (public for the
    // tests of the line grammar; read_file calls it for each line).
    void read_line(const char* text, std::size_t size, bool defaults_file);

private:
    void read_one_file(const std::string& full_path, const std::string& key, bool defaults_file,
                       ACF_STRING_LIST* include_files, bool keep_out, bool keep_out_includes);
    bool tokenize_line(const char* text, std::size_t size);
    void add_unparsed_line(const char* text, std::size_t size);
    ACF_MGR_ASGN_LINE* new_line(const char* text, std::size_t size);
    bool parse_options(ACF_MGR_ASGN_LINE* line, int first);
    bool check_line(ACF_MGR_ASGN_LINE* line, bool defaults_file);

    int m_current_file_index = -1;
    int m_current_line_number = -1;
    LINE_LIST m_lines_to_process;
    LINE_LIST m_all_lines;
    std::vector<std::string> m_file_names;
    // Canonical paths of the files read (a file is read once).
    std::set<std::string> m_files_already_read;
    // Canonical paths of the files being read, outermost first.
    std::vector<std::string> m_includers;
    std::string m_tokens[MAX_TOKENS];
    int m_token_count = 0;
    bool m_too_many_tokens = false;
    bool m_dropped = false;
    bool m_first_unreadable = false;
    std::list<MSG_BASE*> m_queued_messages;
    std::string m_file_buffer;
};
