// The commands of the project command package and its three Tcl packages.
// Each handler records its words first and its answer last, so that a test
// sees every call in order, failing ones included.
#include <dlfcn.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "ktcl_package.h"
#include "projectpkg.h"
#include "projectpkg_state.h"

namespace {

const char* const k_source = "platform/projectpkg/projectpkg_tcl";

// Records the call; the answer is filled in when the handler returns.
class RECORDING {
public:
    RECORDING(int argc, const char** argv) : m_index(prj_state().log.size()) {
        PRJ_COMMAND_RECORD record;
        for (int i = 0; i < argc; ++i) record.words.emplace_back(argv[i] ? argv[i] : "");
        record.code = TCL_ERROR;  // until the handler says otherwise
        prj_state().log.push_back(std::move(record));
    }
    int answer(int code) {
        if (m_index < prj_state().log.size()) prj_state().log[m_index].code = code;
        return code;
    }

private:
    std::size_t m_index;
};

// The error's kind goes into its errorCode (usage unless the cause is another).
// A refusal about a file names it as the errorCode's detail.
int fail(Tcl_Interp* interp, RECORDING& recording, const std::string& text, const char* kind = KTCL_ERR_USAGE,
         const std::string& file = std::string()) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
    ktcl_set_error_code(kind, file.empty() ? nullptr : file.c_str());
    return recording.answer(TCL_ERROR);
}

// A command that only records its call (project_open, project_new,
// project_close, enable_natural_bus_naming).
int record_only(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    RECORDING recording(argc, argv);
    Tcl_ResetResult(interp);
    return recording.answer(TCL_OK);
}

// project_new PATH ?-revision R? and project_open PATH ?-revision R?: opened
// through the installed handler (only recorded without one).
int open_command(bool create, Tcl_Interp* interp, int argc, const char** argv) {
    RECORDING recording(argc, argv);
    Tcl_ResetResult(interp);
    PRJ_PROJECT_HANDLER* handler = prj_get_project_handler();
    if (handler == nullptr) return recording.answer(TCL_OK);
    const std::string command = argv[0];
    const char* path = nullptr;
    const char* revision = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-revision") == 0) {
            if (i + 1 >= argc) return fail(interp, recording, command + ": option -revision needs a value");
            if (revision != nullptr) return fail(interp, recording, command + ": option -revision given twice");
            revision = argv[++i];
        } else if (path == nullptr && argv[i][0] != '-') {
            path = argv[i];
        } else {
            return fail(interp, recording,
                        "wrong # args: should be \"" + command + " project_file ?-revision name?\"");
        }
    }
    if (path == nullptr)
        return fail(interp, recording, "wrong # args: should be \"" + command + " project_file ?-revision name?\"");
    std::string error;
    if (!handler->prj_open(create, path, revision, &error))
        return fail(interp, recording, error, KTCL_ERR_FILE, handler->prj_failed_file());
    return recording.answer(TCL_OK);
}

int project_open(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    return open_command(false, interp, argc, argv);
}
int project_new(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    return open_command(true, interp, argc, argv);
}

// project_close ?-dont_commit?: committed (unless told not to) and closed
// through the installed handler (only recorded without one).
int close_command(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    RECORDING recording(argc, argv);
    Tcl_ResetResult(interp);
    PRJ_PROJECT_HANDLER* handler = prj_get_project_handler();
    if (handler == nullptr) return recording.answer(TCL_OK);
    if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "-dont_commit") != 0))
        return fail(interp, recording, "wrong # args: should be \"project_close ?-dont_commit?\"");
    std::string error;
    // A file that cannot be written is a file error, any other refusal a state one.
    if (!handler->prj_close(argc == 1, &error)) {
        const std::string& file = handler->prj_failed_file();
        return fail(interp, recording, error, file.empty() ? KTCL_ERR_STATE : KTCL_ERR_FILE, file);
    }
    return recording.answer(TCL_OK);
}

// set_vsf_mode -start -revision name ?-vnp path | -sip path?, or set_vsf_mode -end.
int set_vsf_mode(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    RECORDING recording(argc, argv);
    Tcl_ResetResult(interp);
    const char* usage = "wrong # args: should be \"set_vsf_mode -start -revision name ?-vnp path | -sip path? | -end\"";
    bool start = false, end = false;
    const char* revision = nullptr;
    std::string kind, path;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-start") {
            start = true;
        } else if (word == "-end") {
            end = true;
        } else if (word == "-revision" || word == "-vnp" || word == "-sip") {
            if (i + 1 >= argc) return fail(interp, recording, "set_vsf_mode: option " + word + " needs a value");
            if (word == "-revision") {
                revision = argv[++i];
            } else {
                if (!kind.empty())
                    return fail(interp, recording, "set_vsf_mode: give only one of -vnp and -sip");
                kind = word.substr(1);
                path = argv[++i];
            }
        } else {
            return fail(interp, recording,
                        "bad option \"" + ktcl_echo_text(word) + "\": must be -start, -end, -revision, -vnp or -sip");
        }
    }
    if (start == end || (start && revision == nullptr) || (end && (revision != nullptr || !kind.empty())))
        return fail(interp, recording, usage);
    PRJ_STATE& s = prj_state();
    if (end) {
        s.selected = nullptr;
        s.include_kind.clear();
        s.include_path.clear();
        return recording.answer(TCL_OK);
    }
    PRJ_ASSIGNMENT_TARGET* found = nullptr;
    for (auto it = s.targets.rbegin(); it != s.targets.rend() && found == nullptr; ++it)
        if ((*it)->prj_revision_name() == revision) found = *it;
    if (found == nullptr)
        return fail(interp, recording,
                    "set_vsf_mode: no file of revision \"" + ktcl_echo_text(revision) + "\" is being read",
                    KTCL_ERR_NOT_FOUND);
    s.selected = found;
    s.include_kind = kind;
    s.include_path = path;
    return recording.answer(TCL_OK);
}

// set_acf_manager -transient_assignments_mode enable|disable, on the
// innermost announced target.
int set_acf_manager(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    RECORDING recording(argc, argv);
    Tcl_ResetResult(interp);
    if (argc != 3 || std::strcmp(argv[1], "-transient_assignments_mode") != 0)
        return fail(interp, recording,
                    "wrong # args: should be \"set_acf_manager -transient_assignments_mode enable|disable\"");
    const bool enable = std::strcmp(argv[2], "enable") == 0;
    if (!enable && std::strcmp(argv[2], "disable") != 0)
        return fail(interp, recording,
                    "bad value \"" + ktcl_echo_text(argv[2]) + "\" of -transient_assignments_mode: must be enable or disable");
    PRJ_STATE& s = prj_state();
    if (s.targets.empty())
        return fail(interp, recording, "set_acf_manager: no revision's file is being read", KTCL_ERR_STATE);
    s.targets.back()->prj_set_transient_mode(enable);
    return recording.answer(TCL_OK);
}

// The assignment commands: the words go to the selected target.
int assignment_command(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    RECORDING recording(argc, argv);
    Tcl_ResetResult(interp);
    PRJ_STATE& s = prj_state();
    // Outside an evaluation the set commands go to the open project.
    if (s.selected == nullptr && s.targets.empty() && s.handler != nullptr && s.handler->prj_is_open()) {
        std::string error;
        if (!s.handler->prj_assignment_command(argc, argv, &error)) {
            const std::string& file = s.handler->prj_failed_file();
            return fail(interp, recording, error.empty() ? std::string(argv[0]) + ": refused" : error,
                        file.empty() ? KTCL_ERR_USAGE : KTCL_ERR_FILE, file);
        }
        return recording.answer(TCL_OK);
    }
    if (s.selected == nullptr)
        return fail(interp, recording,
                    std::string(argv[0]) + ": no revision's file is being read (set_vsf_mode -start names one)",
                    KTCL_ERR_STATE);
    std::string error;
    if (!s.selected->prj_assignment_command(argc, argv, s.include_kind, s.include_path, &error))
        return fail(interp, recording, error.empty() ? std::string(argv[0]) + ": refused" : error);
    return recording.answer(TCL_OK);
}

// recorded_project_commands ?-clear?: the record, one {words code} list per
// call, oldest first; -clear empties it afterwards.
int recorded_project_commands(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    const bool clear = argc == 2 && std::strcmp(argv[1], "-clear") == 0;
    if (argc > 2 || (argc == 2 && !clear)) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("wrong # args: should be \"recorded_project_commands ?-clear?\"", -1));
        ktcl_set_error_code(KTCL_ERR_USAGE, nullptr);
        return TCL_ERROR;
    }
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const PRJ_COMMAND_RECORD& r : prj_state().log) {
        Tcl_Obj* words = Tcl_NewListObj(0, nullptr);
        for (const std::string& w : r.words)
            Tcl_ListObjAppendElement(nullptr, words, Tcl_NewStringObj(w.data(), static_cast<int>(w.size())));
        Tcl_Obj* pair[2] = {words, Tcl_NewIntObj(r.code)};
        Tcl_ListObjAppendElement(nullptr, list, Tcl_NewListObj(2, pair));
    }
    if (clear) prj_state().log.clear();
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

KTCL_CALLBACK s_misc_commands[] = {
    {record_only, "enable_natural_bus_naming", 0},
    {nullptr, nullptr, 0},
};

// "project" and "project_ui" offer the same commands.
KTCL_CALLBACK s_project_commands[] = {
    {set_vsf_mode, "set_vsf_mode", 0},
    {set_acf_manager, "set_acf_manager", 0},
    {project_open, "project_open", 0},
    {project_new, "project_new", 0},
    {close_command, "project_close", 0},
    {assignment_command, "set_global_assignment", 0},
    {assignment_command, "set_instance_assignment", 0},
    {assignment_command, "set_location_assignment", 0},
    {assignment_command, "set_parameter", 0},
    {recorded_project_commands, "recorded_project_commands", 0},
    {nullptr, nullptr, 0},
};

// The usage each command prints for -h, -help and -long_help.
const char* const k_usages[][2] = {
    {"enable_natural_bus_naming", "enable_natural_bus_naming"},
    {"set_vsf_mode", "set_vsf_mode -start -revision name ?-vnp path | -sip path? | -end"},
    {"set_acf_manager", "set_acf_manager -transient_assignments_mode enable|disable"},
    {"project_open", "project_open project_file ?-revision name?"},
    {"project_new", "project_new project_file ?-revision name?"},
    {"project_close", "project_close ?-dont_commit?"},
    {"set_global_assignment", "set_global_assignment -name name ?option value ...? value"},
    {"set_instance_assignment", "set_instance_assignment -name name -to target ?option value ...? value"},
    {"set_location_assignment", "set_location_assignment -to target location"},
    {"set_parameter", "set_parameter -name name ?option value ...? value"},
    {"recorded_project_commands", "recorded_project_commands ?-clear?"},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int Vxprojectpkg_Init(Tcl_Interp* interp);

namespace {

// The three packages share the library's one entry point: Tcl loads a file
// under one prefix only, so loading it sets all three up.
const KTCL_PACKAGE_DESC k_misc = {"Vxprojectpkg", Vxprojectpkg_Init, "::vornexa::misc", "1.0", "vx_projectpkg",
                                  "prj_misc", "PRJ", k_source, s_misc_commands};
const KTCL_PACKAGE_DESC k_project = {"Vxprojectpkg", Vxprojectpkg_Init, "::vornexa::project", "1.0",
                                     "vx_projectpkg", "prj_project", "PRJ", k_source, s_project_commands};
const KTCL_PACKAGE_DESC k_project_ui = {"Vxprojectpkg", Vxprojectpkg_Init, "::vornexa::project_ui", "1.0",
                                        "vx_projectpkg", "prj_project_ui", "PRJ", k_source, s_project_commands};

void package_exit() {
    ktcl_package_exit(k_project_ui);
    ktcl_package_exit(k_project);
    ktcl_package_exit(k_misc);
}

// The library's static initialiser: the static package, known to the
// framework as linked into the process under the three package names.
struct PRJ_STATIC_INIT {
    PRJ_STATIC_INIT() {
        ktcl_package_static_init(k_misc, package_exit);
        // A library a stock tclsh loads is found through the package index.
        if (!ktcl_is_dynamically_loading()) prj_register_linked_packages();
    }
} s_static_init;

}  // namespace

void prj_register_linked_packages() {
    for (const KTCL_PACKAGE_DESC* d : {&k_misc, &k_project, &k_project_ui})
        ktcl_register_linked_package(d->name_space, d->static_name);
}

// Loaded into a stock tclsh, the package loads the settings library beside
// it, whose handler makes the project commands real. It stays loaded for
// the life of the process (its manager holds the open project).
void load_settings_library() {
    if (prj_get_project_handler() != nullptr) return;
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&load_settings_library), &info) == 0 || info.dli_fname == nullptr) return;
    std::string path = info.dli_fname;
    const std::string::size_type slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + VX_SETTINGSTORE_FILE;
    dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

extern "C" int Vxprojectpkg_Init(Tcl_Interp* interp) {
    if (ktcl_is_dynamically_loading()) load_settings_library();
    for (const KTCL_PACKAGE_DESC* d : {&k_misc, &k_project, &k_project_ui}) {
        const int rc = ktcl_package_init(*d, interp);
        if (rc != 0) return rc;
        for (const auto& usage : k_usages) ktcl_set_command_usage(d->name_space, usage[0], usage[1]);
    }
    return 0;
}
