// Tcl evaluation of the scripts and include files a revision names: the
// constructor's loading of the project command package, the frame of one
// evaluation (project commands moved aside, transient mode, the revision and
// include file announced to the package, recursion and nesting guarded,
// errors reported) and the door through which the package's assignment
// commands reach this storage.
//
// Every command the storage sends goes as a list of words (Tcl_EvalObjv) and
// the include file's directory is set through Tcl_SetVar2Ex, so a revision
// name or a path is always one word, never script.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <initializer_list>
#include <list>
#include <string>
#include <vector>

#include <tcl.h>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_context.h"
#include "acf_manager.h"
#include "acf_manager_reader.h"
#include "acf_maps.h"
#include "acf_msgs.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"
#include "projectpkg.h"
#include "scriptbind.h"

namespace {

using RM = ACF_REVISION_MANAGER;

// The longest full path a script may have.
constexpr std::size_t k_max_path_length = 260;

// How many top-level evaluations (of any storage) hide the project commands.
int g_project_commands_hidden = 0;

const char* kind_name_of(int kind) { return kind == 1 ? "vnp" : kind == 2 ? "sip" : ""; }

// The renames go to the debug channel at its deepest level.
void debug_command(const std::vector<std::string>& words) {
    if (!msg_local_debug_is_on(MSG_D_LEVEL_3)) return;
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    msg_local_debug("ACF", MSG_D_LEVEL_3, "Evaluating: %s", text.c_str());
}

// Sends one command as its words at global level; the result is dropped.
int send_command(Tcl_Interp* interp, const std::vector<std::string>& words) {
    debug_command(words);
    std::vector<Tcl_Obj*> objs;
    objs.reserve(words.size());
    for (const std::string& w : words) {
        Tcl_Obj* o = Tcl_NewStringObj(w.data(), static_cast<int>(w.size()));
        Tcl_IncrRefCount(o);
        objs.push_back(o);
    }
    const int rc = Tcl_EvalObjv(interp, static_cast<int>(objs.size()), objs.data(), TCL_EVAL_GLOBAL);
    for (Tcl_Obj* o : objs) Tcl_DecrRefCount(o);
    Tcl_ResetResult(interp);
    return rc;
}

// Moves project_open, project_new and project_close aside while a top-level
// evaluation runs (the first one hides them, the last one to end restores
// them), so that a script cannot open or close the project under the storage.
void rename_project_commands(Tcl_Interp* interp, bool hide) {
    if (hide ? g_project_commands_hidden++ != 0 : (g_project_commands_hidden == 0 || --g_project_commands_hidden != 0))
        return;
    for (const char* name : {"project_open", "project_new", "project_close"}) {
        const std::string renamed = std::string(name) + "_renamed";
        if (hide)
            send_command(interp, {"rename", name, renamed});
        else
            send_command(interp, {"rename", renamed, name});
    }
}

// Whether the path names a regular file (links followed); an unreadable one
// is one too (its permission is looked at apart).
bool is_regular_file(const std::string& path) {
    bool refused = false;
    const int fd = fio_open_for_read(FIO_PATH(path), nullptr, &refused);
    if (fd >= 0) ::close(fd);
    return !refused;
}

// The directory of a full path, without its final '/' (except the root).
std::string directory_of(const std::string& full_path) {
    const std::string::size_type slash = full_path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : full_path.substr(0, slash);
}

// The storage as the project command package sees it during an evaluation.
class ACF_TCL_TARGET : public PRJ_ASSIGNMENT_TARGET {
public:
    // `from_shell`: the commands come from the shell, outside any evaluation.
    explicit ACF_TCL_TARGET(ACF_MANAGER_STORAGE_REAL* storage, bool from_shell = false)
        : m_storage(storage), m_from_shell(from_shell) {}

    std::string prj_revision_name() const override { return m_storage->get_active_revision_name(); }
    void prj_set_transient_mode(bool on) override { m_storage->set_transient_assignments_mode(on); }

    bool prj_assignment_command(int argc, const char* const* argv, const std::string& include_kind,
                                const std::string& include_path, std::string* error) override {
        // The command called by its qualified name (::vornexa::project::set_...)
        // is the same command: the reader takes its plain name.
        std::string command = argv[0];
        const std::string::size_type qualifier = command.rfind("::");
        if (qualifier != std::string::npos) command.erase(0, qualifier + 2);
        std::vector<const char*> words(argv, argv + argc);
        words[0] = command.c_str();
        ACF_MANAGER_READER reader;
        const ACF_MGR_ASGN_LINE* line = reader.read_command_words(argc, words.data());
        if (line == nullptr && reader.get_dropped_flag()) {
            // Dropped as the reader drops such a line of a file (an obsolete
            // name, an include argument given by hand): its message, no error.
            std::list<MSG_BASE*> messages;
            reader.move_messages_to(&messages);
            const bool post = (m_storage->status_flags() & ACF_MANAGER_STORAGE_REAL::POST_MESSAGES) != 0;
            for (MSG_BASE* m : messages) {
                MSG_POST* message = dynamic_cast<MSG_POST*>(m);
                if (post && message != nullptr) acf_post_and_delete_message(message, nullptr);
                else delete m;
            }
            return true;
        }
        if (line == nullptr || !line->has(ACF_MGR_ASGN_LINE::KEYWORD)) {
            *error = command + ": the words are no assignment the settings reader takes";
            return false;
        }
        using LINE = ACF_MGR_ASGN_LINE;
        const char* keyword = line->get(LINE::KEYWORD);
        ACF_VARIABLE_TYPE_ENUM variable = ACF_VARIABLE_TYPE_NONE;
        bool freeform = true;
        if (!line->set_parameter) {
            variable = acf_user_name_to_variable_type_enum(keyword);
            if (variable != ACF_VARIABLE_TYPE_NONE &&
                !acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_IS_FREEFORM)) {
                keyword = nullptr;
                freeform = false;
            }
        }
        if (!line->removed && !line->has(LINE::VALUE)) {
            *error = command + ": no value given";
            return false;
        }
        // A control character would split the settings line or be written
        // altered: the command is refused, naming it.
        {
            struct FIELD_NAME {
                LINE::FIELD field;
                const char* what;
            };
            const FIELD_NAME fields[] = {{LINE::KEYWORD, "name"},   {LINE::VALUE, "value"},
                                         {LINE::TARGET, "target"},  {LINE::SOURCE, "source"},
                                         {LINE::ENTITY, "entity"},  {LINE::SECTION_ID, "section identifier"}};
            for (const FIELD_NAME& f : fields) {
                const std::string bad = acf_control_character_name(line->get(f.field));
                if (!bad.empty()) {
                    *error = command + ": the " + f.what + " holds the control character " + bad +
                             ", which a settings line cannot hold";
                    return false;
                }
            }
            for (const ACF_MGR_ARGUMENT_INFO& a : line->arguments()) {
                const std::string bad = acf_control_character_name(a.value.c_str());
                if (!bad.empty()) {
                    *error = command + ": an option's value holds the control character " + bad +
                             ", which a settings line cannot hold";
                    return false;
                }
            }
        }
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(variable);
        p.set_variable_string(keyword);
        p.set_from(line->get(LINE::SOURCE));
        p.set_to(line->get(LINE::TARGET));
        p.set_value_string(line->get(LINE::VALUE));
        p.set_entity_name(line->get(LINE::ENTITY));
        // As in a settings file, a context that the variable has only with
        // an entity means the top-level entity when the words name none.
        if (!line->has(LINE::ENTITY) &&
            acf_line_takes_top_level_entity(variable, line->set_parameter, line->has(LINE::SOURCE),
                                            line->has(LINE::TARGET), line->has(LINE::SECTION_ID))) {
            const std::string& top = m_storage->get_top_level_entity_name();
            p.set_entity_name(top.empty() ? m_storage->get_active_revision_name() : top.c_str());
        }
        p.set_section_identifier(line->get(LINE::SECTION_ID));
        if (line->has(LINE::COMMENT)) p.set_comments(line->get(LINE::COMMENT));
        p.set_is_ignored(line->disabled);
        for (const ACF_MGR_ARGUMENT_INFO& a : line->arguments()) {
            if (!p.add_argument(a.type, a.value.empty() ? nullptr : a.value.c_str())) {
                *error = command + ": an argument is not legal for this assignment";
                return false;
            }
        }
        // What an include file sets carries its path, where the variable takes it.
        if (include_kind == "vnp") p.add_argument(ACF_ARGUMENT_TYPE_VNP, include_path.c_str());
        if (include_kind == "sip") p.add_argument(ACF_ARGUMENT_TYPE_SIP, include_path.c_str());

        RM* manager = m_storage->get_acf_revision_manager();
        const bool instance = line->has(LINE::TARGET) || line->has(LINE::SOURCE);
        if (line->removed) {
            // Given outside any evaluation (the shell), the removal reaches
            // the scripts that set the assignment too.
            if (m_from_shell) return m_storage->remove_and_reach_scripts(&p, instance, freeform, command.c_str(), error);
            if (freeform) manager->remove_freeform_assignment(&p);
            else if (instance) manager->remove_instance_assignment(&p);
            else manager->remove_global_assignment(&p);
            return true;
        }
        ACF_ASSIGNMENT* set = freeform ? manager->set_freeform_assignment(&p)
                              : instance ? manager->set_instance_assignment(&p)
                                         : manager->set_global_assignment(&p);
        if (set == nullptr) {
            *error = command + ": the assignment was refused (settings status " +
                     std::to_string(static_cast<int>(m_storage->get_last_error_status())) + ")";
            return false;
        }
        return true;
    }

private:
    ACF_MANAGER_STORAGE_REAL* m_storage;
    bool m_from_shell;
};

// The fields of a settings line as the set commands pass them on.
void fill_params_of_line(const ACF_MGR_ASGN_LINE& line, ACF_MGR_INPUT_PARAMETERS* p) {
    using LINE = ACF_MGR_ASGN_LINE;
    const char* keyword = line.get(LINE::KEYWORD);
    ACF_VARIABLE_TYPE_ENUM variable = ACF_VARIABLE_TYPE_NONE;
    if (!line.set_parameter) {
        variable = acf_user_name_to_variable_type_enum(keyword);
        if (variable != ACF_VARIABLE_TYPE_NONE &&
            !acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_IS_FREEFORM))
            keyword = nullptr;
    }
    p->reset();
    p->set_variable_type(variable);
    p->set_variable_string(keyword);
    p->set_from(line.get(LINE::SOURCE));
    p->set_to(line.get(LINE::TARGET));
    p->set_value_string(line.get(LINE::VALUE));
    p->set_entity_name(line.get(LINE::ENTITY));
    p->set_section_identifier(line.get(LINE::SECTION_ID));
    for (const ACF_MGR_ARGUMENT_INFO& a : line.arguments())
        p->add_argument(a.type, a.value.empty() ? nullptr : a.value.c_str());
}

// The line of the query's assignment in the writer's form, without what two
// lines of one assignment may differ in (the comment, -disable).
std::string reach_form(RM* manager, ACF_MGR_INPUT_PARAMETERS* p) {
    p->set_comments(nullptr);
    p->set_is_ignored(false);
    std::string out;
    manager->get_tcl_set_command(p, out);
    return out;
}

// The lines of a script that set an assignment, by the writer's form of it,
// with their numbers (lines of the files it sources are not its own).
std::map<std::string, std::vector<int>> assignment_lines_of(RM* manager, const std::string& script) {
    std::map<std::string, std::vector<int>> forms;
    if (!is_regular_file(script)) return forms;
    ACF_MANAGER_READER reader;
    reader.read_file(script.c_str(), false, nullptr, false, true);
    if (reader.is_unreadable()) return forms;
    ACF_MGR_INPUT_PARAMETERS p;
    for (auto it = reader.get_lines_begin(); it != reader.get_lines_end(); ++it) {
        const ACF_MGR_ASGN_LINE* line = *it;
        if (line->file_index != 0 || line->unparsed || line->not_assignment || line->removed ||
            !line->has(ACF_MGR_ASGN_LINE::KEYWORD) || !line->has(ACF_MGR_ASGN_LINE::VALUE))
            continue;
        fill_params_of_line(*line, &p);
        forms[reach_form(manager, &p)].push_back(line->line_number);
    }
    return forms;
}

}  // namespace

bool ACF_MANAGER_STORAGE_REAL::remove_and_reach_scripts(ACF_MGR_INPUT_PARAMETERS* query, bool instance,
                                                         bool freeform, const char* command, std::string* error) {
    RM* manager = get_acf_revision_manager();
    // What scripts set is transient: those alive before the removal.
    ACF_ASSIGNMENT_LIST alive;
    std::vector<ACF_ASSIGNMENT*> scripted;
    if (m_asgn_storage != nullptr) {
        ACF_STORAGE_FILTERS any;
        indexes()->get_all_assignments(any, true, false, true, true, true, &alive);
        for (ACF_ASSIGNMENT* a : alive)
            if (a != nullptr && a->is_transient()) scripted.push_back(a);
    }
    if (freeform) manager->remove_freeform_assignment(query);
    else if (instance) manager->remove_instance_assignment(query);
    else manager->remove_global_assignment(query);
    std::vector<ACF_ASSIGNMENT*> gone;
    for (ACF_ASSIGNMENT* a : scripted)
        if (a->is_removed()) gone.push_back(a);
    // The scripts the revision runs: the files it recorded without writing them.
    std::vector<std::string> scripts;
    for (const ACF_MGR_FILE_INFO* f : m_file_infos)
        if (!f->written && !FIO_PATH::os_specific_comparison(f->path, m_revision_path)) scripts.push_back(f->path);
    // Transient assignments of a revision that runs no script were set so by
    // their callers: removed, they are gone.
    if (gone.empty() || scripts.empty()) return true;

    std::vector<std::map<std::string, std::vector<int>>> lines;
    for (const std::string& script : scripts) lines.push_back(assignment_lines_of(manager, script));
    std::string unreached;
    ACF_MGR_INPUT_PARAMETERS p;
    for (ACF_ASSIGNMENT* a : gone) {
        a->fill_in_input_parameter(&p);
        const std::string form = reach_form(manager, &p);
        bool reached = false;
        for (std::size_t i = 0; i < scripts.size(); ++i)
            if (lines[i].count(form) != 0) {
                m_script_line_removals[scripts[i]].insert(form);
                reached = true;
            }
        if (!reached) unreached += (unreached.empty() ? "" : ", ") + form;
    }
    if (unreached.empty()) return true;
    std::string named;
    for (const std::string& script : scripts) named += (named.empty() ? "" : ", ") + script;
    *error = std::string(command) + ": removed until the revision is read again, but no line of the scripts it runs (" +
             named + ") sets " + unreached +
             " in a form the settings store can take out, so the assignment comes back at the next open: "
             "remove it from the script that sets it";
    return false;
}

bool ACF_MANAGER_STORAGE_REAL::write_script_line_removals() {
    for (auto it = m_script_line_removals.begin(); it != m_script_line_removals.end();) {
        const std::string& script = it->first;
        std::ifstream in(script, std::ios::binary);
        if (!in || !is_regular_file(script)) {
            it = m_script_line_removals.erase(it);  // gone or no file: nothing to take out
            continue;
        }
        std::ostringstream read;
        read << in.rdbuf();
        std::vector<std::string> physical;
        {
            const std::string text = read.str();
            std::string::size_type from = 0;
            for (;;) {
                const std::string::size_type end = text.find('\n', from);
                physical.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
                if (end == std::string::npos) break;
                from = end + 1;
            }
        }
        std::set<int> dropped;
        for (const auto& entry : assignment_lines_of(get_acf_revision_manager(), script))
            if (it->second.count(entry.first) != 0)
                for (int n : entry.second)
                    if (n >= 1 && static_cast<std::size_t>(n) <= physical.size()) dropped.insert(n);
        if (!dropped.empty()) {
            // The other lines stay byte for byte, line ends included.
            std::string text;
            bool first = true;
            for (std::size_t i = 0; i < physical.size(); ++i) {
                if (dropped.count(static_cast<int>(i + 1)) != 0) continue;
                if (!first) text += '\n';
                text += physical[i];
                first = false;
            }
            if (!acf_replace_file(script, text)) {
                if (m_failed_write_path.empty()) m_failed_write_path = script;
                return false;
            }
            record_settings_file(script.c_str(), false);
        }
        it = m_script_line_removals.erase(it);
    }
    return true;
}

bool acf_storage_assignment_words(ACF_MANAGER_STORAGE_REAL* storage, int argc, const char* const* argv,
                                  std::string* error) {
    ACF_TCL_TARGET target(storage, true);
    return target.prj_assignment_command(argc, argv, std::string(), std::string(), error);
}

void ACF_MANAGER_STORAGE_REAL::load_tcl_packages() {
    if ((m_mode_flags & TCL_ENABLED) == 0) return;
    Tcl_Interp* interp = ktcl_get_interpreter();
    if (interp == nullptr) {
        set_mode(TCL_ENABLED, false);
        return;
    }
    ktcl_package_require(interp, "misc", nullptr, true, true);
    ktcl_package_require(interp, gen_get_is_qt() ? "project_ui" : "project", nullptr, true, true);
    ktcl_tcl_eval(interp, "enable_natural_bus_naming");
    Tcl_ResetResult(interp);
}

void ACF_MANAGER_STORAGE_REAL::normalize_tcl_file_path(std::string* path) {
    if (path == nullptr || path->empty()) return;
    FIO_PATH p(*path);
    if (p.has_directory()) p.become_simplified();
    if (p.relative()) p = FIO_PATH(p.full_directory() + p.filename());
    p.become_simplified();
    *path = p.fullpath();
}

bool ACF_MANAGER_STORAGE_REAL::check_tcl_file(const char* path) {
    std::string full = path ? path : "";
    if (full.empty()) return false;
    normalize_tcl_file_path(&full);
    if (full.size() > k_max_path_length) {
        m_last_error_status = RM::FILE_NAME_TOO_LONG;
        post_storage_error(RM::FILE_NAME_TOO_LONG, nullptr, -1, nullptr, full.c_str(), nullptr, true);
        m_last_error_status = RM::FILE_NAME_TOO_LONG;
        return false;
    }
    FIO_FILE_STATUS status;
    if (!FIO_FILE_SYSTEM::status(FIO_PATH(full), &status)) return false;
    // Only a regular file is run: a device or a FIFO would be read without
    // end (or wait for a writer), a directory holds no script.
    if (!is_regular_file(full)) {
        const std::string text = "File " + full + " is not a regular file: only a regular file can be sourced";
        m_last_error_status = RM::TCL_SCRIPT_NOT_READABLE;
        post_storage_error(RM::TCL_SCRIPT_NOT_READABLE, nullptr, -1, nullptr, text.c_str(), nullptr, true);
        m_last_error_status = RM::TCL_SCRIPT_NOT_READABLE;
        return false;
    }
    if ((status.mode & 0x100) == 0) {
        m_last_error_status = RM::TCL_SCRIPT_NOT_READABLE;
        post_storage_error(RM::TCL_SCRIPT_NOT_READABLE, nullptr, -1, nullptr, full.c_str(), nullptr, true);
        m_last_error_status = RM::TCL_SCRIPT_NOT_READABLE;
        return false;
    }
    return true;
}

bool ACF_MANAGER_STORAGE_REAL::evaluate_tcl_file(const char* file_name, int kind,
                                                 const ACF_MGR_INPUT_PARAMETERS* query) {
    const char* kind_name = kind_name_of(kind);
    Tcl_Interp* interp = ktcl_get_interpreter();
    VX_ASSERT_TEXT(interp != nullptr, "interp != NULL");
    const std::string name = file_name ? file_name : "";
    if (!check_tcl_file(name.c_str())) {
        // A file that is there but no regular file was refused with its
        // message: the run fails (it is no missing file).
        std::string checked = name;
        normalize_tcl_file_path(&checked);
        if (!checked.empty() && FIO_FILE_SYSTEM::exists(FIO_PATH(checked)) && !is_regular_file(checked)) return false;
        if (get_acf_revision_manager()->get_bool_data(RM::BOOL_DATA_0)) return false;
        m_last_error_status = post_storage_error(RM::MISSING_TCL_FILE, nullptr, -1, query, name.c_str(), nullptr, false);
        return true;
    }
    std::string full_path = name;
    normalize_tcl_file_path(&full_path);
    // A file is known by its canonical path, so that a link or another
    // spelling of a file being evaluated is recursion too.
    const std::string key = fio_canonical_path(FIO_PATH(full_path));
    if (m_files_in_evaluation.count(key) != 0 || m_reading_files.size() >= MAX_TCL_FILE_NESTING) {
        m_last_error_status = RM::TCL_SCRIPT_INFINITE_RECURSION;
        post_storage_error(RM::TCL_SCRIPT_INFINITE_RECURSION, nullptr, -1, query, name.c_str(), nullptr, true);
        m_last_error_status = RM::TCL_SCRIPT_INFINITE_RECURSION;
        return false;
    }
    record_settings_file(full_path.c_str(), false);
    const ACF_MANAGER_ACTIVITY activity("running " + full_path + " for the revision " + m_revision_name);

    const bool nested = !m_reading_dirs.empty();
    const std::string directory = directory_of(full_path);
    m_reading_files.push_back(full_path);
    m_reading_dirs.push_back(directory);
    m_reading_kinds.push_back(kind);
    m_files_in_evaluation.insert(key);

    ACF_TCL_TARGET target(this);
    // Starts the context of a file: the package hears the revision and the
    // include file, the script finds the include file's directory.
    auto start_context = [&](int file_kind, const std::string& path, const std::string& dir) {
        const char* k = kind_name_of(file_kind);
        std::vector<std::string> words = {"set_vsf_mode", "-start", "-revision", m_revision_name};
        if (*k) {
            words.push_back(std::string("-") + k);
            words.push_back(path);
        }
        send_command(interp, words);
        if (*k) {
            Tcl_Obj* value = Tcl_NewStringObj(dir.data(), static_cast<int>(dir.size()));
            Tcl_IncrRefCount(value);
            Tcl_SetVar2Ex(interp, "vornexa", (std::string(k) + "_path").c_str(), value, TCL_GLOBAL_ONLY);
            Tcl_DecrRefCount(value);
            Tcl_ResetResult(interp);
        }
    };
    // Ends the run, also when an internal error leaves it: the variable of
    // the include file goes, the stacks shrink, and the enclosing file's own
    // context holds again, or the top-level frame is closed.
    struct END_OF_RUN {
        std::function<void()> run;
        ~END_OF_RUN() { run(); }
    };

    if (!nested) {
        prj_announce_target(&target);
        rename_project_commands(interp, true);
        send_command(interp, {"set_acf_manager", "-transient_assignments_mode", "enable"});
        Tcl_EvalEx(interp, "foreach __vsf_reader__ [info vars ::*] { global $__vsf_reader__ }", -1, TCL_EVAL_GLOBAL);
        Tcl_ResetResult(interp);
    }
    int rc = TCL_OK;
    std::string error_info;
    {
        END_OF_RUN end{[&]() {
            if (*kind_name) Tcl_UnsetVar2(interp, "vornexa", (std::string(kind_name) + "_path").c_str(), TCL_GLOBAL_ONLY);
            m_reading_files.pop_back();
            m_reading_dirs.pop_back();
            m_reading_kinds.pop_back();
            m_files_in_evaluation.erase(key);
            if (nested) {
                start_context(m_reading_kinds.back(), m_reading_files.back(), m_reading_dirs.back());
            } else {
                send_command(interp, {"set_vsf_mode", "-end"});
                send_command(interp, {"set_acf_manager", "-transient_assignments_mode", "disable"});
                rename_project_commands(interp, false);
                prj_withdraw_target(&target);
            }
            Tcl_ResetResult(interp);
        }};
        start_context(kind, full_path, directory);
        rc = Tcl_EvalFile(interp, full_path.c_str());
        // The trace is taken at once: the commands that end the run must not
        // replace it.
        if (rc == TCL_ERROR) {
            const char* info = Tcl_GetVar(interp, "errorInfo", TCL_GLOBAL_ONLY);
            error_info = info ? info : Tcl_GetStringResult(interp);
        }
    }
    if (rc == TCL_ERROR) {
        m_last_error_status = RM::TCL_SCRIPT_ERROR;
        post_storage_error(RM::TCL_SCRIPT_ERROR, nullptr, -1, query, error_info.c_str(), nullptr, true);
        m_last_error_status = RM::TCL_SCRIPT_ERROR;
        return false;
    }
    return true;
}
