// basicutil stand-in: small string and number helpers, paths of the
// installation and of the device database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bucket count of a GEN_STRING_HASH asked to hold about `requested` entries:
// the smallest prime not below the request (never 0).
uint64_t gen_hash_next_size(uint64_t requested);

// 0 when equal (exactly, or ignoring ASCII letter case); the sign of the
// first difference otherwise, as strcmp.
int gen_strcmp(const char* a, const char* b);
int gen_stricmp(const char* a, const char* b);

// ASCII case conversion of one character and of a whole string in place.
char gen_toupper(char c);
char gen_tolower(char c);
void gen_toupper(std::string& s);
void gen_tolower(std::string& s);
void gen_toupper(char* s);

// Decimal conversion with an optional sign. The one-argument form answers 0
// for text that is not a number; the two-argument form answers true only when
// the whole text (after leading and trailing white space) was consumed and
// the value fits an int.
int gen_atoi(const char* s);
bool gen_atoi(const char* s, int& value);
std::string gen_itoa(long long value);
// The leading decimal integer of a text, as atoi in the C locale (0 when the
// text does not begin with a number, clamped to the int range).
int gen_local_atoi(const char* s);

// True when the suite runs with its Qt user interface: false unless a host
// (or a test) that has one says so.
bool gen_get_is_qt();
void gen_set_is_qt(bool is_qt);

// True for a null pointer or a text of white space only.
bool gen_is_empty_string(const char* s);

// Removes leading and trailing white space (space, tab, CR, LF, FF, VT).
void gen_remove_leading_and_trailing_white_spaces(std::string& s);
// Removes leading and trailing blanks only.
void gen_remove_leading_and_trailing_spaces(std::string& s);

// Directory of the installation: the directory above the one that holds this
// library (the build tree's `lib` directory sits below the build root).
std::string gen_get_vornexa_path();

// Device-database directory: the ini value `device_db_path` when set,
// otherwise `<installation>/devicedb`. Without a trailing slash.
std::string gen_get_device_db_fullpath();
// For tests and tools: use `path` as the device-database directory from now on.
void gen_set_device_db_fullpath(const char* path);

// The project-database archive of a revision and a database name (and an
// optional third name): "<folder>/<revision>.<database>[.<third>].ddb" in the
// project's database folder. Each name keeps letters, digits, "_", "-" and
// "."; every other character (a separator included) becomes "_", so no name
// reaches outside the folder. "" when the revision or database name is empty.
std::string gen_generate_pdb_filename(const std::string& revision, const std::string& database,
                                      const char* third = nullptr);
// The project's database folder: "db" in the working directory unless a host
// or test set another. Without a trailing slash.
std::string gen_get_project_db_directory();
void gen_set_project_db_directory(const char* path);

// A profiler scope: measures the time from its construction to its
// destruction and adds it to the totals of its module and name.
class GEN_PROFILER {
public:
    GEN_PROFILER(const char* module_tag, const char* name);
    ~GEN_PROFILER();
    GEN_PROFILER(const GEN_PROFILER&) = delete;
    GEN_PROFILER& operator=(const GEN_PROFILER&) = delete;

    // Scopes of `module_tag` and `name` that have ended, and their seconds.
    static unsigned long count(const char* module_tag, const char* name);
    static double total_seconds(const char* module_tag, const char* name);

private:
    std::string m_key;
    int64_t m_start_ns;
};

// The local date and time as "YYYY-MM-DD HH:MM:SS".
std::string gen_get_current_date_and_time();

// ---- process kind, file search, numbers and the clock (basicutil_process.cpp) ----

// True in the suite's user-interface process: false unless a host (or a
// test) says so.
bool gen_get_is_ui_process();
void gen_set_is_ui_process(bool is_ui_process);

class FIO_PATH;
// The file named by `name`: its absolute path when the name, as given or
// against the working directory, names an existing file; an empty path
// otherwise (and for a null or empty name).
FIO_PATH gen_find_file(const char* name);

// The leading decimal number of a text, as atof in the C locale (0 when the
// text does not begin with a number).
double gen_local_atof(const char* s);

// Formats the current local date and time with the strftime format into
// `out`; false (out emptied) when the formatting fails.
bool gen_format_current_date_and_time(const char* format, std::string& out);
// For tests: the clock reads `seconds` since the epoch from now on (a
// negative value restores the system clock); with `fail` set the
// formatting fails.
void gen_test_set_clock(long long seconds);
void gen_test_set_date_formatting_fails(bool fail);

// The current time in seconds since the epoch; the test clock when set.
long long gen_current_time();

// ---- the open project's paths and the running executable (basicutil_project.cpp) ----

// The project's library search paths, in the order appended; a path is held
// once. A value may name several paths separated by ';'.
void gen_append_project_library_paths(const char* paths);
void gen_set_project_library_paths(const char* paths);
void gen_remove_project_library_paths(const char* paths);
std::vector<std::string> gen_get_project_library_paths();
// The project's output directory ("" until set).
void gen_set_project_output_directory(const char* directory);
std::string gen_get_project_output_directory();
// The base name of the running executable, without directory; a test may
// set another name (an empty one restores the real name).
std::string gen_get_executable_base_name();
void gen_test_set_executable_name(const char* name);
// True in the suite's graphical executable: the running executable's base
// name is "vornexa", without regard to case.
bool gen_get_is_vornexa_exe();
// The suite's notice for the head of generated files, each line starting
// with `prefix` and ending with a line break.
std::string gen_get_legal_text(const char* prefix);

// The module path: the directory that holds the suite's libraries (this
// library's directory), without a trailing slash. A test may set another
// directory (null restores the real one).
std::string gen_get_module_path();
void gen_test_set_module_path(const char* directory);
