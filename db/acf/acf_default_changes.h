// The default values that changed between versions of the suite, and the
// writer of default-settings files (.vdf): the installation's
// "assignment_defaults.vdf" beside the libraries and a revision's
// "<revision>_assignment_defaults.vdf" that keeps the defaults of the older
// version the revision was last opened with.
#pragma once

#include <string>

#include "acf_table_auto_sys.h"
#include "vx_export.h"

// The texts of the change table, each ended by a NUL; a row holds where its
// texts begin. The table thus holds no pointers: it is constant data that
// the loader neither relocates nor copies when the library is loaded.
VX_EXPORT extern const char acf_default_change_texts[];

struct ACF_DEFAULT_CHANGE_INFO {
    ACF_VARIABLE_TYPE_ENUM variable;  // 0 in the end row
    double version;                   // the version of the change
    unsigned version_text_at;         // in acf_default_change_texts
    int service_pack;
    unsigned service_pack_text_at;
    unsigned value_at;  // the default from that version on
    bool takes_entity;
    bool takes_section;
    DEV_FAMILY_ENUM family;  // 58: all families

    const char* version_text() const { return acf_default_change_texts + version_text_at; }
    const char* service_pack_text() const { return acf_default_change_texts + service_pack_text_at; }
    const char* value() const { return acf_default_change_texts + value_at; }
};

// Generated from h/data/acf/default_changes.tsv: rows of one variable and
// family adjacent, newest first, then the end row (variable 0, empty texts).
VX_EXPORT extern const ACF_DEFAULT_CHANGE_INFO acf_default_change_table[];
VX_EXPORT extern const int acf_default_change_count;

// A version text ("13.0", "13.0 SP1") as base + service pack / 100; the base
// alone goes to `base` when given. An empty or null text gives 0.
VX_EXPORT double acf_parse_version_text(const char* text, double* base = nullptr);

// Writes a default-settings file into `directory` unless it exists: the
// installation's file when `revision` is null (with the history of changed
// defaults), else the revision's file, whose lines carry the values of the
// oldest changes not older than `old_version` (`old_base` judges changes
// without a service pack). True when the file was written; `path_out`
// receives the file's path. Posts 125068 for a revision with an old text.
VX_EXPORT bool acf_write_default_settings_file(const std::string& directory, const char* revision,
                                               double old_version, double old_base, const char* old_text,
                                               std::string* path_out = nullptr);

// "<directory>/<name>", with no doubled slash.
VX_EXPORT std::string acf_join_directory(const std::string& directory, const std::string& name);
