// ACF_CSV_READER: imports a revision's assignments from a comma-separated
// value file (a pin table): the first line names the columns, each further
// line gives one named assignment ("Assignment Name" and "Value") and one
// assignment per column of a variable ("Location", "I/O Standard", ...). The
// assignments are set in the storage, collected as free-standing ones, or
// both; what was imported, what failed and what was skipped is posted as three
// messages. The file is only read, never evaluated.
#pragma once

#include <string>
#include <vector>

#include "acf_assignment_factory.h"
#include "acf_manager_storage.h"
#include "acf_table.h"
#include "vx_export.h"

enum ACF_CSV_COLUMN_KIND : int {
    ACF_CSV_COLUMN_SOURCE = 0,
    ACF_CSV_COLUMN_TARGET = 1,
    ACF_CSV_COLUMN_ASSIGNMENT_NAME = 2,
    ACF_CSV_COLUMN_VALUE = 3,
    ACF_CSV_COLUMN_UNKNOWN = 5,  // ignored; also ends the column table
    ACF_CSV_COLUMN_COMMENT = 6,
    ACF_CSV_COLUMN_ENABLED = 8,
    ACF_CSV_COLUMN_ENTITY = 9,
    ACF_CSV_COLUMN_TAG = 10
};

// The headers of the column table, each ended by a NUL; a row holds where
// its header begins, so that the table holds no pointers for the loader to
// relocate.
VX_EXPORT extern const char acf_csv_column_headers[];

struct ACF_CSV_COLUMN_INFO {
    unsigned header_at;  // in acf_csv_column_headers
    ACF_CSV_COLUMN_KIND kind;
    ACF_VARIABLE_TYPE_ENUM variable;  // 0: none

    const char* header() const { return acf_csv_column_headers + header_at; }
};

// Generated from h/data/acf/csv_columns.tsv, ended by a row of kind 5 with an
// empty header.
VX_EXPORT extern const ACF_CSV_COLUMN_INFO acf_csv_column_table[];
VX_EXPORT extern const int acf_csv_column_count;

class VX_EXPORT ACF_CSV_READER {
public:
    explicit ACF_CSV_READER(ACF_MANAGER_STORAGE* storage);

    // Reads the file into the storage, under its write lock (taken here when
    // the caller holds none). True for a missing or unopenable file (a missing
    // one posts a warning); false when the header lacks the columns an import
    // needs or the lock cannot be had.
    bool read(const char* file_name, bool post_messages, bool apply, bool collect, bool record_file_names,
              ACF_ARGUMENT_TYPE_ENUM extra_argument, const char* extra_argument_value);

    const std::vector<std::string>& imported_commands() const { return m_imported_commands; }
    const std::vector<std::string>& error_lines() const { return m_error_lines; }
    const std::vector<std::string>& skipped_lines() const { return m_skipped_lines; }

private:
    bool read_line(std::string& line);
    void split_line(std::string& line);
    bool read_header(const std::string& line);
    void read_data_line(const std::string& line);
    // Legality of the query, with the top-level entity retried when the
    // variable needs an entity the line does not give.
    bool check_legality(ACF_MGR_INPUT_PARAMETERS* query, bool is_global, bool is_freeform);
    // Sets (with apply) and collects (with collect) the checked query.
    struct MADE {
        bool applied = false;
        bool collected = false;
    };
    MADE make_assignment(const ACF_MGR_INPUT_PARAMETERS& query, bool is_global, bool is_freeform);
    bool apply_value_column(ACF_VARIABLE_TYPE_ENUM variable, const char* value, const ACF_MGR_INPUT_PARAMETERS& line);
    bool collect_assignment(const ACF_MGR_INPUT_PARAMETERS* query);
    void finish_assignment(ACF_ASSIGNMENT* assignment, const ACF_MGR_INPUT_PARAMETERS& query);
    const char* get_field_of_kind(ACF_CSV_COLUMN_KIND kind) const;
    const char* get_field_of_variable(ACF_VARIABLE_TYPE_ENUM variable) const;
    void report() const;

    ACF_MANAGER_STORAGE* m_storage;
    ACF_ASSIGNMENT_FACTORY m_assignment_factory;
    unsigned m_column_count = 0;
    std::vector<std::string> m_fields;
    std::vector<ACF_CSV_COLUMN_KIND> m_column_kinds;
    std::vector<ACF_VARIABLE_TYPE_ENUM> m_column_variables;
    bool m_header_seen = false;
    bool m_post_messages = false;
    bool m_apply = false;
    bool m_collect = false;
    bool m_record_file_names = false;
    std::vector<std::string> m_imported_commands;
    std::vector<std::string> m_error_lines;
    std::vector<std::string> m_skipped_lines;
    ACF_ARGUMENT_TYPE_ENUM m_extra_argument_type = ACF_ARGUMENT_TYPE_NONE;
    const char* m_extra_argument_value = nullptr;
    const char* m_file_name = nullptr;
    ACF_ASSIGNMENT_LIST m_changed;
};
