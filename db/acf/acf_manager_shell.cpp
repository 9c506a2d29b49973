// The shell's project commands outside an evaluation: project_new and
// project_open open through the process-wide manager, the set commands set
// in its active revision under its write lock, project_close commits and
// closes. The handler is installed in the project command package while the
// library is loaded. A failure answers the text of the message the manager
// posted for it (caught here, so that it reaches the script as its error).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "acf_manager.h"
#include "acf_manager_storage_real.h"
#include "acf_project_files_undo.h"
#include "acf_table_lifetime.h"
#include "acf_write_failures.h"
#include "diagpost.h"
#include "filepaths.h"
#include "projectpkg.h"
#include "scriptbind.h"

namespace {

// Collects what is posted or prompted while it lives, instead of showing it.
class CAUGHT_MESSAGES {
public:
    CAUGHT_MESSAGES() {
        m_post = msg_set_post_sink([this](const MSG_POSTED& m) { keep(m, false); });
        m_prompt = msg_set_prompt_sink([this](const MSG_POSTED& m) { keep(m, true); });
    }
    ~CAUGHT_MESSAGES() {
        msg_set_post_sink(m_post);
        msg_set_prompt_sink(m_prompt);
    }
    CAUGHT_MESSAGES(const CAUGHT_MESSAGES&) = delete;
    CAUGHT_MESSAGES& operator=(const CAUGHT_MESSAGES&) = delete;
    // Shows what was caught after all (the command succeeded: its warnings
    // are the user's to see), through the sinks that were there before.
    void pass_on() {
        msg_set_post_sink(m_post);
        msg_set_prompt_sink(m_prompt);
        for (const auto& m : m_records) (m.second ? msg_prompt_record(m.first) : msg_post_record(m.first));
        m_records.clear();
        m_post = msg_set_post_sink([this](const MSG_POSTED& m) { keep(m, false); });
        m_prompt = msg_set_prompt_sink([this](const MSG_POSTED& m) { keep(m, true); });
    }
    // The caught texts, one a line, or `fallback` when none was posted.
    std::string text_or(const std::string& fallback) const {
        std::string all;
        for (const std::string& t : m_texts) all += (all.empty() ? "" : "\n") + t;
        return all.empty() ? fallback : all;
    }

    // The caught texts as the pinned part of an error: " (text; text)", or
    // "" when none was posted. The files of `failures` they name are echoed
    // cut, as the sentence before them echoes them.
    std::string in_parentheses(const ACF_WRITE_FAILURE_RECORD& failures) const {
        std::string all;
        for (std::string t : m_texts) {
            for (const ACF_FAILED_WRITE& f : failures.failures()) {
                const std::string cut = ktcl_echo_text(f.path);
                if (cut == f.path) continue;
                for (std::string::size_type at = 0; (at = t.find(f.path, at)) != std::string::npos; at += cut.size())
                    t.replace(at, f.path.size(), cut);
            }
            all += (all.empty() ? "" : "; ") + t;
        }
        return all.empty() ? all : " (" + all + ")";
    }

private:
    void keep(const MSG_POSTED& m, bool prompt) {
        m_texts.push_back(m.text);
        m_records.emplace_back(m, prompt);
    }
    std::vector<std::string> m_texts;
    std::vector<std::pair<MSG_POSTED, bool>> m_records;
    MSG_POST_SINK m_post, m_prompt;
};

std::string current_directory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// False with the refusal in `error` while the settings store opens, activates
// or closes a revision or runs a script for one (a script that a settings
// file sources): opening or closing a project then would free the storage
// in use.
bool idle(const std::string& command, std::string* error) {
    const std::string work = ACF_MANAGER_ACTIVITY::current();
    if (work.empty()) return true;
    *error = command + ": refused while the settings store is " + work +
             " (no project can be opened, created or closed, and no assignment set outside it, meanwhile)";
    return false;
}

class ACF_SHELL_PROJECTS : public PRJ_PROJECT_HANDLER {
public:
    ACF_SHELL_PROJECTS() = default;
    // Runs only at unload, with the static object that installed it.
    ACF_LOAD_TIME_CODE ~ACF_SHELL_PROJECTS() override {}
    bool prj_open(bool create, const std::string& project_file, const char* revision,
                  std::string* error) override {
        const std::string command = create ? "project_new" : "project_open";
        m_failed_file.clear();
        if (!idle(command, error)) return false;
        if (project_file.empty()) {
            *error = command + ": the project file name is empty";
            return false;
        }
        std::string path = project_file;
        if (path[0] != '/') {
            const std::string cwd = current_directory();
            if (cwd.empty()) {
                *error = command + ": the current directory cannot be read (" + std::strerror(errno) + ")";
                return false;
            }
            path = cwd + "/" + path;
        }
        // PATH names the project file; its ".vpf" may be left out.
        const std::string extension = ".vpf";
        if (path.size() > extension.size() && path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
            path.resize(path.size() - extension.size());
        const std::string::size_type slash = path.rfind('/');
        const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
        const std::string name = path.substr(slash + 1);
        if (name.empty()) {
            *error = command + ": \"" + project_file + "\" names no project file";
            return false;
        }
        struct stat st;
        if (stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            *error = command + ": the directory \"" + directory + "\" does not exist";
            return false;
        }
        const std::string vpf = path + extension;
        const std::string rev = revision != nullptr ? revision : create ? name : std::string();
        ACF_MANAGER* manager = ACF_MANAGER::get_acf_manager();
        CAUGHT_MESSAGES caught;
        if (!create) {
            const ACF_REVISION_MANAGER::ERROR_STATUS status =
                manager->open_project(directory, name, rev, false, false, true, false, false);
            if (status != ACF_REVISION_MANAGER::NO_ERROR_STATUS) {
                *error = caught.text_or(command + ": \"" + vpf + "\" cannot be opened (settings status " +
                                        std::to_string(static_cast<int>(status)) + ")");
                return false;
            }
            caught.pass_on();
            return true;
        }
        // A new project never replaces one (its revisions would be lost):
        // a new revision joins the existing project instead.
        const bool joins = FIO_FILE_SYSTEM::exists(FIO_PATH(vpf));
        if (joins && (revision == nullptr || manager->is_revision_listed_in_project(vpf.c_str(), revision))) {
            *error = command + ": the project file \"" + vpf + "\" exists (project_open opens it)";
            return false;
        }
        // Every file of the command is written, or none: what it wrote is
        // taken back when one of them fails.
        ACF_PROJECT_FILES_UNDO undo(directory);
        ACF_WRITE_FAILURE_RECORD failures;
        const PREVIOUS previous = PREVIOUS::of(manager);
        std::string refusal;
        bool done = joins ? add_revision(manager, directory, name, vpf, revision, &refusal)
                          : new_project(manager, directory, name, vpf, rev, &refusal);
        std::string missing;
        if (done && failures.empty()) missing = unwritten_file(manager);
        if (done && failures.empty() && missing.empty()) {
            caught.pass_on();
            return true;
        }
        // Nothing of the command stays: the revision it opened is dropped
        // with its files, and a revision of the project open before is open again.
        if (!previous.is_open(manager)) manager->discard_open_revision();
        const std::string not_back = undo.take_back();
        previous.reopen(manager, vpf);
        if (!failures.empty()) {
            const ACF_FAILED_WRITE& first = failures.failures().front();
            m_failed_file = first.path;
            *error = command + ": \"" + ktcl_echo_text(first.path) + "\" cannot be written (" + first.cause() + ")";
        } else if (!missing.empty()) {
            m_failed_file = missing;
            *error = command + ": \"" + ktcl_echo_text(missing) + "\" was not written";
        } else {
            *error = caught.text_or(refusal);
            return false;
        }
        *error += not_back.empty() ? ": the project is left as it was" : ": and not all could be taken back: " + not_back;
        *error += caught.in_parentheses(failures);
        return false;
    }

    const std::string& prj_failed_file() const override { return m_failed_file; }

    // The project open before a command, to open again after it failed.
    struct PREVIOUS {
        std::string project_file, directory, name, revision;
        static PREVIOUS of(ACF_MANAGER* manager) {
            PREVIOUS p;
            if (!manager->is_project_open()) return p;
            p.project_file = manager->get_project_full_path() ? manager->get_project_full_path() : "";
            p.directory = manager->get_project_path() ? manager->get_project_path() : "";
            p.name = manager->get_project_name() ? manager->get_project_name() : "";
            p.revision = manager->get_active_revision_name() ? manager->get_active_revision_name() : "";
            return p;
        }
        // Whether that revision is the open one.
        bool is_open(ACF_MANAGER* manager) const {
            return !revision.empty() && manager->is_project_open() && manager->get_project_full_path() != nullptr &&
                   FIO_PATH::os_specific_comparison(FIO_PATH(project_file), FIO_PATH(manager->get_project_full_path())) &&
                   ACF_MANAGER::same_revision_name(revision.c_str(), manager->get_active_revision_name());
        }
        // Only a revision of the same project is still in memory to open again.
        void reopen(ACF_MANAGER* manager, const std::string& vpf) const {
            if (revision.empty() || !FIO_PATH::os_specific_comparison(FIO_PATH(project_file), FIO_PATH(vpf))) return;
            if (manager->is_project_open()) return;
            manager->open_project(directory, name, revision, false, true, false, false, false);
        }
    };

    // A new project with its one revision, written at once. False with the
    // refusal in `refusal` when the manager refuses it.
    static bool new_project(ACF_MANAGER* manager, const std::string& directory, const std::string& name,
                            const std::string& vpf, const std::string& rev, std::string* refusal) {
        const ACF_REVISION_MANAGER::ERROR_STATUS status =
            manager->open_project(directory, name, rev, true, true, true, false, false);
        if (status != ACF_REVISION_MANAGER::NO_ERROR_STATUS) {
            *refusal = "project_new: \"" + ktcl_echo_text(vpf) + "\" cannot be opened (settings status " +
                       std::to_string(static_cast<int>(status)) + ")";
            return false;
        }
        bool written = false;
        if (manager->write_lock(true)) {
            written = manager->commit_files_to_disk(false, false);
            manager->write_unlock(false);
        }
        if (!written) *refusal = "project_new: the files of \"" + ktcl_echo_text(vpf) + "\" cannot be written";
        return written;
    }

    // Opens the existing project, adds the revision, makes it the active one
    // and writes its files.
    static bool add_revision(ACF_MANAGER* manager, const std::string& directory, const std::string& name,
                             const std::string& vpf, const char* revision, std::string* refusal) {
        using ES = ACF_REVISION_MANAGER::ERROR_STATUS;
        ES status = manager->open_project(directory, name, std::string(), false, false, true, false, false);
        if (status == ES::NO_ERROR_STATUS) status = manager->add_revision_to_project(revision, false, nullptr);
        // Its settings file is written by the commit below: opened without the file checks.
        if (status == ES::NO_ERROR_STATUS) {
            manager->close_project(false);
            status = manager->open_project(directory, name, revision, true, true, true, false, false);
        }
        bool written = false;
        if (status == ES::NO_ERROR_STATUS && manager->write_lock(true)) {
            written = manager->commit_files_to_disk(false, false);
            manager->write_unlock(false);
        }
        if (written) return true;
        *refusal = "project_new: revision \"" + ktcl_echo_text(revision) + "\" cannot be added to \"" +
                   ktcl_echo_text(vpf) + "\"" +
                   (status == ES::NO_ERROR_STATUS ? std::string(": its files cannot be written")
                                                  : " (settings status " + std::to_string(static_cast<int>(status)) + ")");
        return false;
    }

    // The file of the open revision that is not on disk as a command that
    // wrote them leaves them (the project file listing the revision, the
    // revision's settings file), or "".
    static std::string unwritten_file(ACF_MANAGER* manager) {
        if (!manager->is_project_open()) return std::string();
        const std::string vpf = manager->get_project_full_path() ? manager->get_project_full_path() : "";
        const char* active = manager->get_active_revision_name();
        if (!FIO_FILE_SYSTEM::exists(FIO_PATH(vpf)) || active == nullptr ||
            !manager->is_revision_listed_in_project(vpf.c_str(), active))
            return vpf;
        const char* settings = manager->get_active_revision_path();
        if (settings != nullptr && !FIO_FILE_SYSTEM::exists(FIO_PATH(settings))) return settings;
        return std::string();
    }

    bool prj_close(bool commit, std::string* error) override {
        m_failed_file.clear();
        if (!idle("project_close", error)) return false;
        ACF_MANAGER* manager = ACF_MANAGER::peek_acf_manager();
        if (manager == nullptr || !manager->is_project_open()) {
            *error = "project_close: no project is open";
            return false;
        }
        CAUGHT_MESSAGES caught;
        ACF_WRITE_FAILURE_RECORD failures;
        const bool closed = manager->close_project(commit);
        if (closed && failures.empty()) {
            caught.pass_on();
            return true;
        }
        if (failures.empty()) {
            *error = caught.text_or("project_close: the project's files cannot be written");
            return false;
        }
        // The revision stays in memory with its changes (closing keeps it
        // cached): the next project_open of it finds them to commit again.
        const ACF_FAILED_WRITE& first = failures.failures().front();
        m_failed_file = first.path;
        *error = "project_close: \"" + ktcl_echo_text(first.path) + "\" cannot be written (" + first.cause() +
                 "): the project is closed and its changes are kept in memory; open it again with project_open "
                 "and close it once the file can be written" +
                 caught.in_parentheses(failures);
        return false;
    }

    bool prj_is_open() const override {
        ACF_MANAGER* manager = ACF_MANAGER::peek_acf_manager();
        return manager != nullptr && manager->is_project_open();
    }

    bool prj_assignment_command(int argc, const char* const* argv, std::string* error) override {
        ACF_MANAGER* manager = ACF_MANAGER::peek_acf_manager();
        const std::string command = argv[0];
        m_failed_file.clear();
        if (!idle(command, error)) return false;
        if (manager == nullptr || !manager->is_project_open()) {
            *error = command + ": no project is open";
            return false;
        }
        CAUGHT_MESSAGES caught;
        // Where the unlock commits (the user-interface process, or as the
        // ini switch says), a file it cannot write is the command's error.
        ACF_WRITE_FAILURE_RECORD failures;
        if (!manager->write_lock(true)) {
            *error = caught.text_or(command + ": the open revision cannot be locked for writing");
            return false;
        }
        const bool done = manager->set_from_command_words(argc, argv, error);
        const ACF_REVISION_MANAGER::ERROR_STATUS status = manager->get_last_error_status();
        manager->write_unlock(true);
        if (!done) {
            *error = caught.text_or(*error);
            return false;
        }
        // A family or device that names none is kept as set, and its message
        // is the command's error: the value must not look accepted.
        if (status == ACF_REVISION_MANAGER::INVALID_FAMILY || status == ACF_REVISION_MANAGER::INVALID_PART) {
            *error = caught.text_or(command + ": the value names no " +
                                    (status == ACF_REVISION_MANAGER::INVALID_PART ? "device" : "family"));
            return false;
        }
        if (!failures.empty()) {
            const ACF_FAILED_WRITE& first = failures.failures().front();
            m_failed_file = first.path;
            *error = command + ": the assignment is set, but \"" + ktcl_echo_text(first.path) +
                     "\" cannot be written (" + first.cause() + "): the next commit writes it" +
                     caught.in_parentheses(failures);
            return false;
        }
        caught.pass_on();
        return true;
    }

private:
    std::string m_failed_file;  // the file the last refusal is about
};

struct SHELL_INSTALL {
    ACF_SHELL_PROJECTS handler;
    ACF_LOAD_TIME_CODE SHELL_INSTALL() { prj_set_project_handler(&handler); }
    ACF_LOAD_TIME_CODE ~SHELL_INSTALL() {
        if (prj_get_project_handler() == &handler) prj_set_project_handler(nullptr);
    }
} s_shell_install;

}  // namespace

bool ACF_MANAGER::set_from_command_words(int argc, const char* const* argv, std::string* error) {
    auto* storage = dynamic_cast<ACF_MANAGER_STORAGE_REAL*>(get_storage());
    if (storage == nullptr) {
        *error = std::string(argv[0]) + ": no project is open";
        return false;
    }
    return acf_storage_assignment_words(storage, argc, argv, error);
}
