// The package side of scriptbind: the shared interpreter, package setups,
// the object commands with their trampoline into string handlers, messages
// and printed lines, and the loader entry that pkgIndex.tcl loads first.
#include "scriptbind.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>

#include "diagpost.h"
#include "filepaths.h"

namespace {

// One command of a package as the trampoline sees it.
struct BINDING {
    KTCL_HANDLER handler;
    std::string full_name;
    const std::string* module_tag;
    const std::string* package_word;  // the second word of the command's errorCode
    std::string usage;                // set for a command that parses its own words
};

struct PACKAGE {
    std::string name_space;
    std::string version;
    std::string module_tag;
    std::string package_word;  // "DEVICE" for ::vornexa::device
    std::deque<BINDING> bindings;  // stable addresses: they are client data
    std::vector<Tcl_Interp*> created_in;  // every interpreter that holds the commands
    // The static names of the libraries whose load_package set the package up.
    std::vector<std::string> loaded_as;
};

struct SETUP {
    bool open = false;
    bool unregistering = false;
    std::string name_space;
    std::string version;
    std::string module_tag;
    KTCL_CALLBACK* table = nullptr;
};

struct STATE {
    Tcl_Interp* interp = nullptr;
    bool owns_interp = false;
    int loading_depth = 0;
    Tcl_Interp* current = nullptr;  // the interpreter of the running command
    // The interpreters that are loading a package library through
    // load_package, innermost last: a package set up meanwhile goes there.
    std::vector<Tcl_Interp*> loading;
    // The static names those load_package calls load, innermost last.
    std::vector<std::string> loading_names;
    // Interpreters whose deletion the framework watches, so that it never
    // keeps a pointer to a deleted one.
    std::vector<Tcl_Interp*> watched;
    SETUP setup;
    // The error kind the running command has set (ktcl_set_error_code), and
    // whether its errorCode is written already (an internal error's).
    bool error_kind_set = false;
    std::string error_kind;
    std::string error_detail;
    bool error_code_written = false;
    // Package setups registered so far (a library's entry ran).
    long registrations = 0;
    std::deque<PACKAGE> packages;
    // Packages whose libraries are linked into the process: name, static name.
    std::vector<std::pair<std::string, std::string>> linked;
};

// The Tcl library keeps state for the whole process that it cannot give
// back (its allocator, thread keys and exit handlers): unloaded with the last
// library that needs it and loaded again, it crashes. Once this library has
// brought it in, it stays loaded; only the Tcl library is held this way, so
// the libraries above it still come and go with dlopen and dlclose.
struct TCL_LIBRARY_PIN {
    TCL_LIBRARY_PIN() {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&Tcl_StaticPackage), &info) != 0 && info.dli_fname != nullptr)
            dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
} s_tcl_library_pin;

STATE& state() {
    static STATE* s = new STATE;  // lives as long as the process: commands may run from exit handlers
    return *s;
}

bool holds(const std::vector<Tcl_Interp*>& list, Tcl_Interp* interp) {
    return std::find(list.begin(), list.end(), interp) != list.end();
}

void drop(std::vector<Tcl_Interp*>* list, Tcl_Interp* interp) {
    list->erase(std::remove(list->begin(), list->end(), interp), list->end());
}

// An interpreter is going away: Tcl removes its commands itself, the
// framework forgets every pointer to it.
void forget_interp(ClientData, Tcl_Interp* interp) {
    STATE& s = state();
    drop(&s.watched, interp);
    drop(&s.loading, interp);
    for (PACKAGE& p : s.packages) drop(&p.created_in, interp);
    if (s.current == interp) s.current = nullptr;
    if (s.interp == interp) {
        s.interp = nullptr;
        s.owns_interp = false;
    }
}

void watch(Tcl_Interp* interp) {
    STATE& s = state();
    if (interp == nullptr || holds(s.watched, interp)) return;
    Tcl_CallWhenDeleted(interp, forget_interp, nullptr);
    s.watched.push_back(interp);
}

PACKAGE* find_package(const std::string& name_space) {
    for (PACKAGE& p : state().packages)
        if (p.name_space == name_space) return &p;
    return nullptr;
}

// The last component of a namespace in capitals: "::vornexa::u2b2_cdb" gives "U2B2_CDB".
std::string package_word_of(const std::string& name_space) {
    const std::size_t colon = name_space.rfind(':');
    std::string word = colon == std::string::npos ? name_space : name_space.substr(colon + 1);
    for (char& c : word)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return word;
}

bool is_help_word(const char* word) {
    return word != nullptr &&
           (std::strcmp(word, "-h") == 0 || std::strcmp(word, "-help") == 0 || std::strcmp(word, "-long_help") == 0);
}

int answer_internal_error(Tcl_Interp* interp, const std::string& text, const std::string& tag) {
    state().error_code_written = true;
    Tcl_ResetResult(interp);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(("ERROR: " + text).c_str(), -1));
    Tcl_SetErrorCode(interp, "VORNEXA", "INTERNAL", tag.c_str(), (char*)nullptr);
    return TCL_ERROR;
}

// Hands the words to the string handler; no exception leaves a command, so
// Tcl input can neither end the process nor skip the interpreter's cleanup.
int trampoline(ClientData client_data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    const BINDING* binding = static_cast<const BINDING*>(client_data);
    STATE& s = state();
    Tcl_Interp* previous = s.current;
    // A command may run inside another's evaluation: the outer one's error kind is kept aside.
    const bool previous_set = s.error_kind_set, previous_written = s.error_code_written;
    const std::string previous_kind = s.error_kind, previous_detail = s.error_detail;
    s.current = interp;
    s.error_kind_set = false;
    s.error_code_written = false;
    s.error_kind.clear();
    s.error_detail.clear();
    int rc;
    try {
        std::vector<const char*> argv(static_cast<size_t>(objc) + 1, nullptr);
        for (int i = 0; i < objc; ++i) argv[i] = Tcl_GetString(objv[i]);
        bool help = false;
        // A command that parses its own words answers the help options here.
        for (int i = 1; i < objc && !binding->usage.empty() && !help; ++i) help = is_help_word(argv[i]);
        if (help) {
            Tcl_ResetResult(interp);
            ktcl_print_msg("Usage: %s", binding->usage.c_str());
            rc = TCL_OK;
        } else {
            rc = binding->handler(nullptr, interp, objc, argv.data());
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        rc = answer_internal_error(interp, e.text(), e.module_tag());
    } catch (const std::bad_alloc&) {
        rc = answer_internal_error(interp, "out of memory", *binding->module_tag);
    } catch (const std::exception& e) {
        rc = answer_internal_error(interp, e.what(), *binding->module_tag);
    } catch (...) {
        rc = answer_internal_error(interp, "unknown internal error", *binding->module_tag);
    }
    if (rc == TCL_ERROR && !s.error_code_written) {
        const std::string kind = s.error_kind_set ? s.error_kind : std::string(KTCL_ERR_STATE);
        if (s.error_detail.empty())
            Tcl_SetErrorCode(interp, "VORNEXA", binding->package_word->c_str(), kind.c_str(), (char*)nullptr);
        else
            Tcl_SetErrorCode(interp, "VORNEXA", binding->package_word->c_str(), kind.c_str(), s.error_detail.c_str(),
                             (char*)nullptr);
    }
    s.current = previous;
    s.error_kind_set = previous_set;
    s.error_code_written = previous_written;
    s.error_kind = previous_kind;
    s.error_detail = previous_detail;
    return rc;
}

void create_commands(PACKAGE& package, Tcl_Interp* interp) {
    if (interp == nullptr || holds(package.created_in, interp) || Tcl_InterpDeleted(interp)) return;
    watch(interp);
    Tcl_Namespace* ns = Tcl_FindNamespace(interp, package.name_space.c_str(), nullptr, 0);
    if (ns == nullptr) ns = Tcl_CreateNamespace(interp, package.name_space.c_str(), nullptr, nullptr);
    if (ns != nullptr) Tcl_Export(interp, ns, "*", 0);
    for (BINDING& b : package.bindings)
        Tcl_CreateObjCommand(interp, b.full_name.c_str(), trampoline, &b, nullptr);
    package.created_in.push_back(interp);
}

void create_pending_commands() {
    for (PACKAGE& p : state().packages) create_commands(p, state().interp);
}

// A refusal of load_package: the sentence, and errorCode
// {VORNEXA SCRIPTBIND <kind> ?file?}.
int load_package_error(Tcl_Interp* interp, const std::string& text, const char* kind, const char* file = nullptr) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(("::vornexa::scriptbind::load_package: " + text).c_str(), -1));
    if (file != nullptr)
        Tcl_SetErrorCode(interp, "VORNEXA", "SCRIPTBIND", kind, file, (char*)nullptr);
    else
        Tcl_SetErrorCode(interp, "VORNEXA", "SCRIPTBIND", kind, (char*)nullptr);
    return TCL_ERROR;
}

// Tcl's own refusal of the load, as a sentence with its kind; Tcl's text
// follows in parentheses.
int tcl_load_error(Tcl_Interp* interp, const std::string& path, const std::string& static_name) {
    Tcl_Obj* options = Tcl_GetReturnOptions(interp, TCL_ERROR);
    Tcl_IncrRefCount(options);
    Tcl_Obj* key = Tcl_NewStringObj("-errorcode", -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj* code = nullptr;
    Tcl_DictObjGet(nullptr, options, key, &code);
    const std::string error_code = code ? Tcl_GetString(code) : "";
    Tcl_DecrRefCount(key);
    Tcl_DecrRefCount(options);
    const std::string said = ktcl_echo_text(Tcl_GetStringResult(interp));
    // An error of the package's own (its entry ran) keeps its errorCode.
    if (error_code.compare(0, 8, "VORNEXA ") == 0) return TCL_ERROR;
    Tcl_ResetResult(interp);
    const std::string library = ktcl_echo_text(path);
    if (error_code == "TCL OPERATION LOAD SPLITPERSONALITY")
        return load_package_error(interp,
                                  "the library " + library + " is loaded already under another static name than " +
                                      ktcl_echo_text(static_name) + ": give the static name it was loaded with (" +
                                      said + ")",
                                  KTCL_ERR_NOT_FOUND, path.c_str());
    if (error_code.compare(0, 10, "TCL LOOKUP") == 0)
        return load_package_error(interp,
                                  "the library " + library + " has no entry point for the static name " +
                                      ktcl_echo_text(static_name) +
                                      ": give the static name of a package the library holds (" + said + ")",
                                  KTCL_ERR_NOT_FOUND, path.c_str());
    return load_package_error(interp,
                              "the file " + library +
                                  " is no package library this process can load: give the path of a package "
                                  "library of the build (" + said + ")",
                              KTCL_ERR_FORMAT, path.c_str());
}

// Provides again, in the interpreter, the packages that the library of
// `static_name` set up there and whose commands it still holds (a `package
// forget` drops only the package's name). False when there is none.
bool provide_again(Tcl_Interp* interp, const std::string& static_name) {
    bool any = false;
    for (PACKAGE& p : state().packages) {
        if (std::find(p.loaded_as.begin(), p.loaded_as.end(), static_name) == p.loaded_as.end()) continue;
        if (!holds(p.created_in, interp)) continue;
        if (Tcl_PkgProvide(interp, p.name_space.c_str(), p.version.c_str()) != TCL_OK) return false;
        any = true;
    }
    return any;
}

// ::vornexa::scriptbind::load_package path static_name
int load_package_cmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc == 2 && is_help_word(Tcl_GetString(objv[1]))) {
        Tcl_ResetResult(interp);
        ktcl_print_msg("Usage: ::vornexa::scriptbind::load_package path static_name");
        return TCL_OK;
    }
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "path static_name");
        Tcl_SetErrorCode(interp, "VORNEXA", "SCRIPTBIND", KTCL_ERR_USAGE, (char*)nullptr);
        return TCL_ERROR;
    }
    const std::string path = Tcl_GetString(objv[1]);
    const std::string static_name = Tcl_GetString(objv[2]);
    // The library must be a regular file: the loader would wait on a FIFO
    // forever and read a device without end. An empty path names a package
    // linked into the process.
    // The check takes the name as the loader will (a leading ~ expanded); a
    // file of a virtual file system is Tcl's own to copy out.
    const char* native = path.empty() ? nullptr : static_cast<const char*>(Tcl_FSGetNativePath(objv[1]));
    if (native != nullptr) {
        const std::string refusal = fio_read_refusal(FIO_PATH(native));
        if (!refusal.empty())
            return load_package_error(interp,
                                      "cannot load the library " + ktcl_echo_text(path) + ": " + refusal +
                                          ": give the path of a package library of the build",
                                      KTCL_ERR_FILE, path.c_str());
    }
    Tcl_Obj* words[3] = {Tcl_NewStringObj("load", -1), objv[1], objv[2]};
    Tcl_IncrRefCount(words[0]);
    STATE& s = state();
    watch(interp);
    ++s.loading_depth;
    s.loading.push_back(interp);
    s.loading_names.push_back(static_name);
    const long registrations = s.registrations;
    int rc = Tcl_EvalObjv(interp, 3, words, 0);
    // The interpreter may have been deleted meanwhile; then it is gone from the list.
    if (!s.loading.empty() && s.loading.back() == interp) s.loading.pop_back();
    s.loading_names.pop_back();
    --s.loading_depth;
    Tcl_DecrRefCount(words[0]);
    if (rc == TCL_ERROR && !Tcl_InterpDeleted(interp)) return tcl_load_error(interp, path, static_name);
    // Tcl runs a library's entry once per interpreter: a load of a library
    // that the interpreter holds already runs nothing. When the package was
    // only forgotten there (package forget), its commands are still there
    // and the package is provided again.
    if (rc == TCL_OK && s.registrations == registrations && !Tcl_InterpDeleted(interp)) {
        if (provide_again(interp, static_name)) {
            Tcl_ResetResult(interp);
            return TCL_OK;
        }
        // Tcl keeps a library unloaded from one interpreter (while others
        // hold it) in that interpreter's list, and a later load there runs no
        // entry: the package would silently not come back.
        return load_package_error(interp,
                                  ktcl_echo_text(path) +
                                      " was unloaded from this interpreter while another one holds it, and Tcl "
                                      "does not run its entry here again: load the package in a new interpreter",
                                  KTCL_ERR_STATE, nullptr);
    }
    return rc;
}

std::string vformat(const char* format, va_list args) { return msg_vformat(format, args, "(unprintable message)"); }

}  // namespace

std::string ktcl_echo_text(const std::string& text) {
    const std::size_t limit = 200;
    if (text.size() <= limit) return text;
    // snprintf rather than std::to_string, whose digit table would pin the library in the process.
    char length[32];
    std::snprintf(length, sizeof length, "%zu", text.size());
    return text.substr(0, limit) + "... (" + length + " characters)";
}

extern "C" {

void ktcl_begin_package_setup(const char* name_space, const char* version, const char*, const char*,
                              bool unregistering) {
    SETUP& setup = state().setup;
    setup = SETUP();
    setup.open = true;
    setup.unregistering = unregistering;
    setup.name_space = name_space ? name_space : "";
    setup.version = version ? version : "";
}

void ktcl_set_package_module_tag(const char* module_tag) { state().setup.module_tag = module_tag ? module_tag : ""; }

void ktcl_register_callbacks(KTCL_CALLBACK* table) { state().setup.table = table; }

void ktcl_end_package_setup() {
    STATE& s = state();
    SETUP setup = s.setup;
    s.setup = SETUP();
    if (!setup.open || setup.unregistering || setup.table == nullptr) return;
    ++s.registrations;
    PACKAGE* package = find_package(setup.name_space);
    if (package == nullptr) {
        s.packages.emplace_back();
        package = &s.packages.back();
        package->name_space = setup.name_space;
        package->package_word = package_word_of(setup.name_space);
    }
    if (!s.loading_names.empty() &&
        std::find(package->loaded_as.begin(), package->loaded_as.end(), s.loading_names.back()) ==
            package->loaded_as.end())
        package->loaded_as.push_back(s.loading_names.back());
    package->version = setup.version;
    if (package->bindings.empty()) package->module_tag = setup.module_tag;
    // A second library may add commands to a namespace that already has some
    // (the project commands beside open_project): its new commands join the
    // package, also in the interpreters that hold the package already.
    const std::size_t known = package->bindings.size();
    for (const KTCL_CALLBACK* row = setup.table; row->handler != nullptr && row->name != nullptr; ++row) {
        const std::string full_name = package->name_space + "::" + row->name;
        // A library loaded again after every interpreter unloaded the package (so that
        // the library may have gone) brings its handlers anew; while an interpreter
        // holds the commands, a command stays with the library that made it first.
        bool present = false;
        for (BINDING& b : package->bindings)
            if (b.full_name == full_name) {
                present = true;
                if (package->created_in.empty()) b.handler = row->handler;
            }
        if (!present) package->bindings.push_back(
                BINDING{row->handler, full_name, &package->module_tag, &package->package_word, std::string()});
    }
    for (Tcl_Interp* interp : package->created_in) {
        if (Tcl_InterpDeleted(interp)) continue;
        for (std::size_t i = known; i < package->bindings.size(); ++i) {
            BINDING& b = package->bindings[i];
            Tcl_CreateObjCommand(interp, b.full_name.c_str(), trampoline, &b, nullptr);
        }
    }
    create_commands(*package, ktcl_get_interpreter());
}

void ktcl_unregister_package(Tcl_Interp* interp) {
    STATE& s = state();
    PACKAGE* package = find_package(s.setup.name_space);
    if (package == nullptr || interp == nullptr) return;
    if (holds(package->created_in, interp)) {
        drop(&package->created_in, interp);
        for (const BINDING& b : package->bindings) Tcl_DeleteCommand(interp, b.full_name.c_str());
        if (Tcl_Namespace* ns = Tcl_FindNamespace(interp, package->name_space.c_str(), nullptr, 0))
            Tcl_DeleteNamespace(ns);
    }
    Tcl_Obj* words[3] = {Tcl_NewStringObj("package", -1), Tcl_NewStringObj("forget", -1),
                         Tcl_NewStringObj(package->name_space.c_str(), -1)};
    for (Tcl_Obj* w : words) Tcl_IncrRefCount(w);
    Tcl_EvalObjv(interp, 3, words, TCL_EVAL_GLOBAL);
    for (Tcl_Obj* w : words) Tcl_DecrRefCount(w);
    Tcl_ResetResult(interp);
}

void ktcl_set_error_code(const char* kind, const char* detail) {
    STATE& s = state();
    s.error_kind_set = true;
    s.error_kind = kind && *kind ? kind : KTCL_ERR_STATE;
    s.error_detail = detail ? detail : "";
}

void ktcl_set_command_usage(const char* name_space, const char* command, const char* usage) {
    PACKAGE* package = find_package(name_space ? name_space : "");
    if (package == nullptr || command == nullptr) return;
    const std::string full_name = package->name_space + "::" + command;
    for (BINDING& b : package->bindings)
        if (b.full_name == full_name) b.usage = usage ? usage : command;
}

void ktcl_begin_unload(Tcl_Interp* interp) {
    STATE& s = state();
    watch(interp);
    s.loading.push_back(interp);
}

void ktcl_end_unload(Tcl_Interp* interp) {
    STATE& s = state();
    // The interpreter may have been deleted meanwhile; then it is gone from the list.
    if (!s.loading.empty() && s.loading.back() == interp) s.loading.pop_back();
}

Tcl_Interp* ktcl_get_interpreter() {
    const STATE& s = state();
    return s.loading.empty() ? s.interp : s.loading.back();
}

Tcl_Interp* ktcl_get_command_interpreter() { return state().current ? state().current : state().interp; }

bool ktcl_is_dynamically_loading() { return state().loading_depth > 0; }

void ktcl_error_msg(Tcl_Interp* interp, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    if (interp == nullptr) interp = ktcl_get_command_interpreter();
    if (interp != nullptr) Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
}

void ktcl_print_msg(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    line += '\n';
    STATE& s = state();
    Tcl_Channel out = (s.current || s.interp) ? Tcl_GetStdChannel(TCL_STDOUT) : nullptr;
    if (out != nullptr) {
        Tcl_WriteChars(out, line.data(), static_cast<int>(line.size()));
    } else {
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
}

Tcl_Interp* ktcl_create_interpreter() {
    STATE& s = state();
    if (s.interp != nullptr) return s.interp;
    Tcl_FindExecutable(nullptr);
    Tcl_Interp* interp = Tcl_CreateInterp();
    if (interp == nullptr) return nullptr;
    // Without an installed script library the interpreter still runs every
    // command this layer needs; Tcl_Init only adds the library's procedures.
    Tcl_Init(interp);
    Tcl_ResetResult(interp);
    s.interp = interp;
    s.owns_interp = true;
    watch(interp);
    create_pending_commands();
    return interp;
}

void ktcl_delete_interpreter() {
    STATE& s = state();
    if (s.interp == nullptr || !s.owns_interp) return;
    Tcl_Interp* interp = s.interp;
    Tcl_DeleteInterp(interp);
    // A deletion Tcl defers (the interpreter is still in use) is forgotten now.
    if (holds(s.watched, interp)) {
        Tcl_DontCallWhenDeleted(interp, forget_interp, nullptr);
        forget_interp(nullptr, interp);
    }
}

void ktcl_set_interpreter(Tcl_Interp* interp) {
    STATE& s = state();
    if (s.interp == interp) return;
    if (s.owns_interp) ktcl_delete_interpreter();
    s.interp = interp;
    s.owns_interp = false;
    watch(interp);
    create_pending_commands();
}

__attribute__((visibility("default"))) int Scriptbind_Init(Tcl_Interp* interp) {
    // The first interpreter that loads the framework becomes its shared
    // interpreter until it is deleted; a later one (a child interpreter)
    // never replaces it. Packages loaded through load_package get their
    // commands in the interpreter that loads them.
    STATE& s = state();
    if (s.interp == nullptr) ktcl_set_interpreter(interp);
    watch(interp);
    if (Tcl_FindNamespace(interp, "::vornexa::scriptbind", nullptr, 0) == nullptr)
        Tcl_CreateNamespace(interp, "::vornexa::scriptbind", nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "::vornexa::scriptbind::load_package", load_package_cmd, nullptr, nullptr);
    return Tcl_PkgProvide(interp, "vornexa::scriptbind", "1.0");
}

void ktcl_register_linked_package(const char* package_name, const char* static_name) {
    if (package_name == nullptr || static_name == nullptr) return;
    for (auto& row : state().linked)
        if (row.first == package_name) {
            row.second = static_name;
            return;
        }
    state().linked.emplace_back(package_name, static_name);
}

int ktcl_package_require(Tcl_Interp* interp, const char* name, const char* version, bool exact,
                         bool import_commands) {
    if (interp == nullptr) return TCL_ERROR;
    if (name == nullptr || *name == '\0') {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("ktcl_package_require: no package name", -1));
        return TCL_ERROR;
    }
    const std::string package = std::strstr(name, "::") ? name : std::string("::vornexa::") + name;
    const bool versioned = version != nullptr && *version != '\0';
    int rc = TCL_OK;
    const std::string* static_name = nullptr;
    for (const auto& row : state().linked)
        if (row.first == package) static_name = &row.second;
    // A linked library is always loaded (Tcl loads it once per interpreter):
    // another library may have provided a package of the same name already.
    if (static_name != nullptr ||
        Tcl_PkgPresentEx(interp, package.c_str(), versioned ? version : nullptr, exact, nullptr) == nullptr) {
        Tcl_ResetResult(interp);
        // Every word goes as one list element: no name is read as script.
        std::vector<Tcl_Obj*> words;
        if (static_name != nullptr) {
            words = {Tcl_NewStringObj("load", -1), Tcl_NewObj(), Tcl_NewStringObj(static_name->c_str(), -1)};
        } else {
            words = {Tcl_NewStringObj("package", -1), Tcl_NewStringObj("require", -1)};
            if (exact && versioned) words.push_back(Tcl_NewStringObj("-exact", -1));
            words.push_back(Tcl_NewStringObj(package.c_str(), -1));
            if (versioned) words.push_back(Tcl_NewStringObj(version, -1));
        }
        for (Tcl_Obj* w : words) Tcl_IncrRefCount(w);
        rc = Tcl_EvalObjv(interp, static_cast<int>(words.size()), words.data(), TCL_EVAL_GLOBAL);
        for (Tcl_Obj* w : words) Tcl_DecrRefCount(w);
        if (rc == TCL_OK && static_name != nullptr &&
            Tcl_PkgPresentEx(interp, package.c_str(), versioned ? version : nullptr, exact, nullptr) == nullptr)
            rc = TCL_ERROR;  // the library did not provide what was asked (its result says why)
    }
    if (rc == TCL_OK && import_commands) {
        Tcl_Obj* words[4] = {Tcl_NewStringObj("namespace", -1), Tcl_NewStringObj("import", -1),
                             Tcl_NewStringObj("-force", -1), Tcl_NewStringObj((package + "::*").c_str(), -1)};
        for (Tcl_Obj* w : words) Tcl_IncrRefCount(w);
        rc = Tcl_EvalObjv(interp, 4, words, TCL_EVAL_GLOBAL);
        for (Tcl_Obj* w : words) Tcl_DecrRefCount(w);
    }
    if (rc == TCL_OK) Tcl_ResetResult(interp);
    return rc;
}

int ktcl_tcl_eval(Tcl_Interp* interp, const char* command) {
    if (interp == nullptr || command == nullptr) return TCL_ERROR;
    return Tcl_EvalEx(interp, command, -1, TCL_EVAL_GLOBAL);
}

int ktcl_get_package_command_count(const char* name_space) {
    PACKAGE* package = find_package(name_space ? name_space : "");
    return package ? static_cast<int>(package->bindings.size()) : -1;
}

}  // extern "C"
