// scriptbind stand-in: the command framework over Tcl 8.6. It holds the one
// shared interpreter, sets packages up (namespace, version, command table),
// turns every command into an object command of the package namespace whose
// handler gets its words as C strings, and parses the words of a command
// against the option table of its definition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <tcl.h>

// ---- command tables -------------------------------------------------------------

// A handler: client data (unused), the interpreter, the word count and the
// words (the command name first); answers TCL_OK or TCL_ERROR.
typedef int (*KTCL_HANDLER)(ClientData client_data, Tcl_Interp* interp, int argc, const char** argv);

// One row of a package's command table; the table ends with a row of zeros.
struct KTCL_CALLBACK {
    KTCL_HANDLER handler;
    const char* name;
    intptr_t reserved;  // zero in every row
};

// ---- command definitions ----------------------------------------------------------

// Argument kinds of an option.
enum KTCL_ARG_KIND : int32_t {
    KTCL_ARG_NONE = 0,    // a flag
    KTCL_ARG_STRING = 1,  // one word of text
    KTCL_ARG_UINT = 4,    // one unsigned number
};

// One entry of a command's option table; an entry with option 0 ends it.
struct KTCL_OPTION {
    int32_t option;
    int32_t arg_kind;
    uint8_t positional;
    uint8_t optional;
    const int32_t* legal_values;  // zero-terminated value identifiers, or null
};

typedef const char* (*KTCL_ID_TO_NAME)(int32_t id);
typedef int32_t (*KTCL_NAME_TO_ID)(const char* name);

// What the generated layer says of one command.
struct KTCL_CMD_DEFINITION {
    const char* package;                 // last component of the namespace
    const char* command;
    KTCL_ID_TO_NAME option_name;         // option identifier to its name
    KTCL_NAME_TO_ID option_id;           // this command's name (or prefix) lookup
    KTCL_ID_TO_NAME value_name;          // value identifier to its word, or null
    KTCL_NAME_TO_ID value_id;            // value word to its identifier, or null
    const KTCL_OPTION* options;
    const int32_t* const* groups;        // null-terminated, each zero-terminated
    const int32_t* const* groups2;
};

// The parsing state of one command, made once from its definition.
class KTCL_CMD {
public:
    explicit KTCL_CMD(const KTCL_CMD_DEFINITION* definition);
    ~KTCL_CMD();
    KTCL_CMD(const KTCL_CMD&) = delete;
    KTCL_CMD& operator=(const KTCL_CMD&) = delete;

    const KTCL_CMD_DEFINITION* get_definition() const { return m_definition; }
    // The option entry of an identifier, or null.
    const KTCL_OPTION* find_option(int32_t option) const;
    // Named options (help options excluded) and positional options, in table order.
    const std::vector<const KTCL_OPTION*>& named_options() const { return m_named; }
    const std::vector<const KTCL_OPTION*>& positional_options() const { return m_positional; }
    // The one-line usage: "name ?-flag? ?-option value? ... positional".
    std::string usage(const char* command_word) const;

    // Command objects alive in the process (for tests of their lifetime).
    static long live_count();

private:
    const KTCL_CMD_DEFINITION* m_definition;
    std::vector<const KTCL_OPTION*> m_named;
    std::vector<const KTCL_OPTION*> m_positional;
};

// The parsed words of one command call.
class KTCL_ARGS {
public:
    KTCL_ARGS();
    ~KTCL_ARGS();
    KTCL_ARGS(const KTCL_ARGS&) = delete;
    KTCL_ARGS& operator=(const KTCL_ARGS&) = delete;

    // Parses the words. 0: valid (with *help set when a help option was
    // answered); otherwise TCL_ERROR with the message set in the framework's
    // interpreter.
    int process_tcl_command_arguments(KTCL_CMD* cmd, bool* help, int argc, const char** argv);

    bool get_no_arg_option(int32_t option) const;
    // The value of a named option; "" when it was not given.
    const char* get_one_arg_option(int32_t option) const;
    // The value of a positional option (0 selects the first); "" when absent.
    const char* get_one_arg_pos_option(int32_t option) const;
    // The number of an option; *given tells whether it was given.
    uint32_t get_uint_arg_option(int32_t option, bool* given) const;
    // The value identifier of a word option (0 when absent or unknown).
    int32_t get_enum_arg_option(int32_t option) const;
    int32_t get_enum_arg_pos_option(int32_t option) const;
    bool is_option_specified_by_user(int32_t option) const;

private:
    struct VALUE {
        int32_t option;
        const KTCL_OPTION* entry;
        std::string text;
        uint32_t number;
    };
    const VALUE* find(int32_t option) const;
    const VALUE* find_positional(int32_t option) const;

    KTCL_CMD* m_cmd;
    std::vector<VALUE> m_values;
};

// A word of a command echoed in an error message, cut to a readable length:
// past 200 characters the first 200, "..." and the length of the whole
// ("... (2097152 characters)").
std::string ktcl_echo_text(const std::string& text);
// A message built elsewhere (a library's, Tcl's) with the words of the
// command it holds cut as ktcl_echo_text cuts them, the rest of the sentence
// kept whole: wherever a run of the message repeats more than the first 200
// characters of one of the words (the whole word, or a beginning of it such
// as a path's directory), that run is cut.
std::string ktcl_echo_words_in(const std::string& message, const std::vector<std::string>& words);
// True when a word holds a NUL character, which Tcl hands over as the two
// bytes C0 80: no file can be named with one (Tcl's own open refuses it).
bool ktcl_holds_nul(const std::string& word);
// Why a file name cannot name a file, as a command's error says it after the
// name ("the name holds the character NUL (U+0000), ..."), or "".
std::string ktcl_file_name_problem(const std::string& name);

// ---- error codes --------------------------------------------------------------------

// The kinds of a command's error: the third word of its errorCode
// {VORNEXA <PACKAGE> <KIND> ?detail?}, where PACKAGE is the last component of
// the command's namespace in capitals (docs/tcl-errors.md lists them).
#define KTCL_ERR_USAGE "USAGE"        // words the command does not take
#define KTCL_ERR_NOT_FOUND "NOTFOUND" // a name that names nothing known
#define KTCL_ERR_FILE "FILE"          // a file that cannot be read or written
#define KTCL_ERR_FORMAT "FORMAT"      // a file or value whose content is malformed
#define KTCL_ERR_STATE "STATE"        // a command given in an order or state that cannot serve it

// ---- package setup ----------------------------------------------------------------

extern "C" {
// Opens the setup of a package. Registration passes null library name and
// prefix and false; unregistration the library name, the prefix and true.
void ktcl_begin_package_setup(const char* name_space, const char* version, const char* library_name,
                              const char* prefix, bool unregistering);
// The module tag that internal errors caught in the package's commands carry
// when the error itself names none (std::bad_alloc, archive errors).
void ktcl_set_package_module_tag(const char* module_tag);
// Hands the command table (ending in a row of zeros) to the open setup.
void ktcl_register_callbacks(KTCL_CALLBACK* table);
// Closes the setup: a registration creates the commands in the framework's
// interpreter when one exists, otherwise when one is set later.
void ktcl_end_package_setup();
// Removes the commands and the namespace of the package the open setup names.
void ktcl_unregister_package(Tcl_Interp* interp);

// The framework's interpreter, or null; while load_package runs, the
// interpreter that is loading, so that each interpreter that loads a package
// gets the commands. A deleted interpreter is forgotten.
Tcl_Interp* ktcl_get_interpreter();
// The interpreter of the command that is running, else the framework's.
Tcl_Interp* ktcl_get_command_interpreter();
// True while the interpreter is loading a package library itself.
bool ktcl_is_dynamically_loading();

// Makes the command's error message from a printf format (the handler then
// answers TCL_ERROR).
void ktcl_error_msg(Tcl_Interp* interp, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Sets the kind (and an optional detail word, e.g. the file) of the error
// the running command answers; the framework writes the errorCode when the
// command returns TCL_ERROR. A command error without a kind is a STATE error.
// Internal errors caught by the framework keep {VORNEXA INTERNAL <module tag>}.
void ktcl_set_error_code(const char* kind, const char* detail);

// Gives a command that parses its own words (no option table) its one-line
// usage: the framework then answers a help request (-h, -help or
// -long_help) by printing "Usage: <usage>" and TCL_OK, without running the
// command. Without a rule (below) a help word is a request when it is the
// command's only word: any other word may be a value.
void ktcl_set_command_usage(const char* name_space, const char* command, const char* usage);
// Says where a command that parses its own words reads an option: given the
// words (the command name first), true when they make a help request, that
// is when a help word stands where the command's parser reads an option
// (never where it reads a value). Set after the usage; null: the rule above.
typedef bool (*KTCL_HELP_REQUEST)(int argc, const char* const* argv);
void ktcl_set_command_help_rule(const char* name_space, const char* command, KTCL_HELP_REQUEST rule);
// True when the word is exactly -h, -help or -long_help.
bool ktcl_is_help_word(const char* word);
// The rule of a parser that takes its options in any order and reads every
// word as an option except the value that follows one of `value_options`
// (a null-terminated list, or null) and every word after "--": true when a
// help word stands where such a parser reads an option.
bool ktcl_help_word_among_options(int argc, const char* const* argv, const char* const* value_options);

// While a package library's unload entry runs for an interpreter, that
// interpreter is the framework's (ktcl_get_interpreter), so that unloading
// takes the package out of that interpreter only.
void ktcl_begin_unload(Tcl_Interp* interp);
void ktcl_end_unload(Tcl_Interp* interp);

// Prints one line (a line feed is added) on the interpreter's stdout channel,
// so that it interleaves with puts; on the process's stdout without one.
void ktcl_print_msg(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- packages and scripts of a host ------------------------------------------------

// Tells the framework that the library of a package is linked into the
// process: `package_name` ("::vornexa::misc") is then loaded with
// `load {} static_name` (the library registered the static package) instead
// of through a package index.
void ktcl_register_linked_package(const char* package_name, const char* static_name);
// Requires a package in the interpreter. A name without "::" is one of the
// system's packages (::vornexa::<name>). A linked package (above) is always
// loaded from the process (Tcl loads a library once per interpreter; another
// library may have provided a package of that name), any other through
// `package require` unless present (with `-exact` when `exact` and a version
// are given). With `import_commands` the commands the
// package's namespace exports are imported into the global namespace, so
// that scripts call them by their plain names. Answers TCL_OK or TCL_ERROR
// with the cause in the interpreter's result; a null interpreter or name
// is TCL_ERROR.
int ktcl_package_require(Tcl_Interp* interp, const char* name, const char* version, bool exact,
                         bool import_commands);
// Evaluates a command text at global level; answers Tcl's return code, the
// result stays in the interpreter. A null interpreter or text is TCL_ERROR.
int ktcl_tcl_eval(Tcl_Interp* interp, const char* command);

// ---- hosts ------------------------------------------------------------------------

// A host's interpreter: made and initialised (Tcl_FindExecutable, Tcl_Init)
// on first call, and made the framework's. Null when Tcl cannot start.
Tcl_Interp* ktcl_create_interpreter();
// Deletes the interpreter that ktcl_create_interpreter made.
void ktcl_delete_interpreter();
// Makes an interpreter the framework's (null forgets it).
void ktcl_set_interpreter(Tcl_Interp* interp);

// Loader entry of the framework itself, loaded by pkgIndex.tcl before a
// package library: it makes the loading interpreter the framework's (unless
// the framework has a live one already) and adds
// ::vornexa::scriptbind::load_package path static_name, which loads a package
// library with ktcl_is_dynamically_loading true.
int Scriptbind_Init(Tcl_Interp* interp);

// For tests: the number of commands a package setup has handed over (whether
// or not they exist in an interpreter yet), -1 for an unknown namespace.
int ktcl_get_package_command_count(const char* name_space);
}
