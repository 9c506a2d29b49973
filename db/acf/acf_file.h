// ACF_FILE and ACF_SECTION: a file of the section syntax (old project,
// project, compiler, simulator and entity settings files) read whole into
// memory: its accepted sections with the assignments each accepted, and the
// assignments the sections refused. Nothing is written back. The caller
// deletes the file; the file owns its sections, its refused assignments and
// every list it hands out (valid until the file is deleted).
#pragma once

#include <list>
#include <string>
#include <vector>

#include "acf_assignment.h"
#include "acf_assignment_factory.h"
#include "acf_table.h"
#include "vx_export.h"

class ACF_FILE;
class ACF_SECTION;
class MSG_BASE;
class FIO_PATH;

using ACF_SECTION_LIST = std::vector<ACF_SECTION*>;
using ACF_FILE_ASSIGNMENT_LIST = std::vector<ACF_ASSIGNMENT*>;

class VX_EXPORT ACF_SECTION {
public:
    ACF_SECTION(ACF_FILE* file, ACF_SECTION_TYPE_ENUM type, const char* identifier);
    ~ACF_SECTION();
    ACF_SECTION(const ACF_SECTION&) = delete;
    ACF_SECTION& operator=(const ACF_SECTION&) = delete;

    ACF_SECTION_TYPE_ENUM get_type() const { return m_type; }
    // The identifier in parentheses, "" when none.
    const char* get_identifier() const { return m_identifier.c_str(); }
    // A new list, owned by the section's file, of the accepted assignments not
    // marked removed, of `variable` unless it is 0: in file order for a FILES
    // section, else by variable user name, target and source (equal keys in
    // file order).
    const ACF_FILE_ASSIGNMENT_LIST* get_assignment_list(ACF_VARIABLE_TYPE_ENUM variable) const;
    // The first global assignment of the variable not marked removed (a
    // disabled one only when its value without the actual flag is not empty).
    ACF_ASSIGNMENT* find_assignment(ACF_VARIABLE_TYPE_ENUM variable) const;
    // The full form: source and target are compared when not empty, the
    // keyword (for variable NONE) ignoring case when given, the value against
    // get_unmodified_value(flag) when given.
    ACF_ASSIGNMENT* find_assignment(const char* source, const char* target, ACF_VARIABLE_TYPE_ENUM variable,
                                    const char* keyword, const char* value, bool flag) const;

    // Whether the section takes the assignment (context, value, repeats); a
    // repeat with a target or source marks the section's earlier one removed.
    bool check_assignment(const char* source, const char* target, ACF_VARIABLE_TYPE_ENUM variable,
                          const char* keyword, const char* value);
    void add_assignment(ACF_ASSIGNMENT* assignment);
    std::size_t get_assignment_count() const { return m_assignments.size(); }

private:
    friend class ACF_FILE;
    // The ordering key: the variable's user name ("#0" for NONE), target, source.
    static std::string make_key(ACF_VARIABLE_TYPE_ENUM variable, const char* target, const char* source);
    // The first accepted assignment (by position) of exactly this variable,
    // target and source, or -1; later ones follow through m_next.
    int find_first(ACF_VARIABLE_TYPE_ENUM variable, const char* target, const char* source) const;
    void grow_index();

    ACF_FILE* m_file;
    ACF_SECTION_TYPE_ENUM m_type;
    std::string m_identifier;
    // Accepted assignments in reading order, with an open-addressing index by
    // (variable, target, source) whose slots hold the position of the first
    // one; m_next chains the later ones of the same triple in reading order.
    // Lists in key order are sorted on demand.
    std::vector<ACF_ASSIGNMENT*> m_assignments;
    std::vector<int> m_next;
    std::vector<int> m_last;  // the last of each chain, by position of its first
    std::vector<int> m_slots;
    std::size_t m_distinct = 0;
};

class VX_EXPORT ACF_FILE {
public:
    ACF_FILE(const char* path, ACF_FILE_TYPE_ENUM file_type, ACF_ASSIGNMENT_FACTORY* factory);
    ~ACF_FILE();
    ACF_FILE(const ACF_FILE&) = delete;
    ACF_FILE& operator=(const ACF_FILE&) = delete;

    const char* get_path() const { return m_path.c_str(); }
    ACF_FILE_TYPE_ENUM get_file_type() const { return m_file_type; }
    ACF_ASSIGNMENT_FACTORY* get_assignment_factory() const { return m_assignment_factory; }

    // The first section of the type (0: any) whose identifier equals `name`
    // ignoring case (any identifier when `name` is null or empty), or null.
    ACF_SECTION* find_section(ACF_SECTION_TYPE_ENUM type, const char* name) const;
    // A new list, owned by the file, of the sections of the type (0: any) in
    // file order; with a name, a section whose type carries an identifier in
    // this kind of file is listed only when its identifier equals the name
    // ignoring case.
    const ACF_SECTION_LIST* get_sections(ACF_SECTION_TYPE_ENUM type, const char* name);
    bool has_refused_assignments() const { return !m_refused_assignments.empty(); }
    std::size_t get_refused_assignment_count() const { return m_refused_assignments.size(); }
    const ACF_ASSIGNMENT* get_refused_assignment(std::size_t i) const { return m_refused_assignments.at(i); }
    // Attaches the refused assignments (obsolete names and empty lines passed
    // over) to `message` as one IACF_ACF_ASSIGNMENT_INFO message naming the
    // file, with one sub-message per assignment; posts nothing.
    void report_refused_assignments(MSG_BASE* message) const;

    // Reads the file; false when it cannot be opened or does not parse (the
    // file then holds no sections).
    bool parse();

private:
    friend class ACF_SECTION;
    friend class ACF_PARSER;
    friend bool acf_parse_section_syntax(ACF_FILE* file, const char* text, std::size_t size);

    bool can_add_section(const ACF_SECTION* section) const;
    void add_refused_assignment(ACF_ASSIGNMENT* assignment) { m_refused_assignments.push_back(assignment); }
    void add_section(ACF_SECTION* section);
    void clear_sections();
    ACF_FILE_ASSIGNMENT_LIST* new_assignment_list();

    std::string m_path;
    ACF_FILE_TYPE_ENUM m_file_type;
    std::vector<ACF_SECTION*> m_sections;
    std::list<ACF_SECTION_LIST> m_section_lists;
    std::list<ACF_FILE_ASSIGNMENT_LIST> m_assignment_lists;
    std::vector<ACF_ASSIGNMENT*> m_refused_assignments;
    ACF_ASSIGNMENT_FACTORY* m_assignment_factory;
};

// The path as given when a regular file is there; else the first name (in
// byte order) of its directory that equals its file name ignoring case,
// with that directory; else "".
VX_EXPORT std::string acf_find_file_ignoring_case(const FIO_PATH& path);

// Reads a file of the section syntax. Null when no file exists at the name
// (the exact name first, else the one file of its directory whose name equals
// it ignoring case); a file that cannot be read or parsed gives a file with
// no sections. Null arguments are internal errors.
VX_EXPORT ACF_FILE* acf_read_acf_file(const char* filename, ACF_FILE_TYPE_ENUM file_type,
                                      ACF_ASSIGNMENT_FACTORY* factory);

// Reads section-syntax text from memory into `file` (for tests and fuzz
// targets; `parse` reads the file's own path this way).
VX_EXPORT bool acf_parse_section_syntax(ACF_FILE* file, const char* text, std::size_t size);
