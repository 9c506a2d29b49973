// The conversion of old-format projects (ACF_CONVERT_PROJECT) and the
// manager's entry point to it; the revisions an old project file lists.
//
// Planning decides the revisions: one per compiler action point, paired with
// the simulator action point that uses it, then the simulator action points
// left over, then the settings files no action point took; each revision is
// named after its action point, with a number added while the name is taken.
// Writing reads the old settings files (project level, entity level, and the
// revision's own compiler and simulator settings), and has a temporary
// manager write each revision's settings file and list it in the project
// file.
//
// Files are touched only in the project directory and only under names made
// from legal file names. A settings file that a revision replaces is renamed
// aside first and put back when the revision is not written, so a failed
// conversion loses nothing; old files are left as they are.
#include "acf_manager_conversion.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "acf_assignment.h"
#include "acf_file.h"
#include "acf_manager.h"
#include "acf_manager_storage.h"
#include "acf_manager_storage_real.h"
#include "acf_mgr_input_parameters.h"
#include "acf_msgs.h"
#include "acf_msgs_auto.h"
#include "acf_string_helpers.h"
#include "basicutil.h"
#include "diagpost.h"

namespace {

// Action point and revision names count as one when they differ only in case, so "Top" and "TOP"
// match. The planning steps and the duplicate checks below depend on this comparison.
bool same_name(const std::string& a, const std::string& b) { return gen_stricmp(a.c_str(), b.c_str()) == 0; }

bool is_directory(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a directory counts as one. A path that stat fails
    // on gives false, just like a path of another kind.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The directory of a path, ending in '/' ("" for a bare name).
std::string directory_of(const std::string& path) {
    // The slash is kept so that a file name can be appended directly: "/p/old" gives "/p/", and
    // "/p/" gives itself. A directory passed without its closing slash would lose its last part,
    // since "/p/lib" also gives "/p/".
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name from an old file that may name a file of the project directory.
bool usable_name(const std::string& name, const char* what, const std::string& file) {
    // An empty name is dropped without a message because it only means that the old file gave
    // none. A name that is not legal is reported in the debug output, since a setting of the old
    // project is then being left out.
    if (name.empty()) return false;
    if (ACF_MANAGER::is_legal_file_name(name.c_str())) return true;
    acf_debug_printf("Conversion skips %s \"%s\" of %s: it cannot name a file of the project directory\n", what,
                     name.c_str(), file.c_str());
    return false;
}

// The base names of the regular files of `directory` whose extension is of
// the kind (ignoring case), in byte order.
std::vector<std::string> files_of_kind(const std::string& directory, FIO_EXTENSION_TYPE type) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    // A directory that cannot be opened gives an empty list, the same answer as one without such
    // files.
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        const FIO_PATH p(entry->d_name);
        // The entry name is appended as it is, so `directory` must be empty or end in '/'. The
        // file test leaves out directories that happen to carry the extension.
        if (fio_get_extension_type(p) != type || !is_regular_file(directory + entry->d_name)) continue;
        names.push_back(entry->d_name);
    }
    closedir(dir);
    // readdir promises no order. Sorting makes the files get read, and their assignments entered,
    // in the same order on each run. It is done while the names still have their extensions; the
    // next step cuts them down to base names.
    std::sort(names.begin(), names.end());
    for (std::string& n : names) n = FIO_PATH(n).base();
    return names;
}

// A free name beside `path` for the file it names while a conversion
// replaces it.
std::string aside_name(const std::string& path) {
    // The first try has no number, then 1, 2 and so on follow: "x.conversion_kept",
    // "x.conversion_kept1". lstat is used so that a dangling symbolic link also counts as a taken
    // name; stat would report it as absent and the rename would replace it.
    for (int i = 0;; ++i) {
        std::string candidate = path + ".conversion_kept" + (i ? std::to_string(i) : std::string());
        struct stat st;
        if (::lstat(candidate.c_str(), &st) != 0) return candidate;
    }
}

}  // namespace

// ---- the manager's entry point ----

bool ACF_MANAGER::convert_project(const std::string& old_project_file, const std::string& revision) {
    FIO_PATH old(old_project_file);
    // The extension is replaced before the tests below, so the existence check looks for the old
    // project file whatever kind of path the caller gave.
    old.extension(FIO_EXTENSION_OLD_PROJECT);
    if (!get_storage()->is_null() || old.relative()) return false;
    // A missing old project file is accepted when a revision is named, because read_project_file
    // can then plan from that name alone. With neither a file nor a name there is nothing to plan.
    if (!FIO_FILE_SYSTEM::exists(old) && revision.empty()) return false;
    ACF_ASSIGNMENT_FACTORY factory(get_storage());
    ACF_CONVERT_PROJECT conversion(&factory);
    return conversion.convert_project(old.fullpath(), revision);
}

// ---- the revisions of an old project file ----

void acf_read_old_project_revisions(const char* project_path, ACF_MANAGER_STORAGE* storage,
                                    std::list<std::string>* out) {
    VX_ASSERT_TEXT(project_path != nullptr, "project_path != NULL");
    // With no list to fill or no storage for the factory the call does nothing. A file that cannot
    // be read likewise leaves `out` as it was.
    if (out == nullptr || storage == nullptr) return;
    ACF_ASSIGNMENT_FACTORY factory(storage);
    std::unique_ptr<ACF_FILE> file(acf_read_acf_file(project_path, ACF_FILE_TYPE_PROJECT_FILE, &factory));
    if (!file) return;
    for (ACF_SECTION_TYPE_ENUM type :
         {ACF_SECTION_TYPE_COMPILER_ACTION_POINTS, ACF_SECTION_TYPE_SIMULATOR_ACTION_POINTS}) {
        const ACF_SECTION* section = file->find_section(type, nullptr);
        if (section == nullptr) continue;
        for (const ACF_ASSIGNMENT* a : *section->get_assignment_list(ACF_VARIABLE_TYPE_NONE)) {
            // Compiler action points are taken before simulator ones, which fixes the order of the
            // names added. Names the caller already had in `out` stay in front and take part in
            // the duplicate test: with "top" present, "TOP" is not added.
            const std::string name = a->get_unmodified_value(false);
            if (!usable_name(name, "revision", file->get_path())) continue;
            bool listed = false;
            for (const std::string& r : *out) listed = listed || same_name(r, name);
            if (!listed) out->push_back(name);
        }
    }
}

// ---- ACF_CONVERT_PROJECT ----

ACF_CONVERT_PROJECT::OWNED_LIST::~OWNED_LIST() {
    // The list owns its assignments, so they are freed on an early exit or an exception too. Code
    // that deletes them sooner has to empty the list as well, as delete_assignments does.
    for (ACF_ASSIGNMENT* a : list) delete a;
}

// The factory is borrowed: the destructor does not delete it, so it must outlive this object. In
// ACF_MANAGER::convert_project it is declared first and therefore destroyed last.
ACF_CONVERT_PROJECT::ACF_CONVERT_PROJECT(ACF_ASSIGNMENT_FACTORY* factory) : m_assignment_factory(factory) {
    VX_ASSERT_TEXT(factory != nullptr, "acf_assignment_factory != NULL");
}

ACF_CONVERT_PROJECT::~ACF_CONVERT_PROJECT() {
    delete m_illegal_assignments_msg;
    delete_plan();
}

// Both lists are emptied after their entries are deleted, so calling this again is harmless. That
// matters because it runs before planning, after a conversion and in the destructor.
void ACF_CONVERT_PROJECT::delete_plan() {
    for (ACF_CAP_SAP_INFO* e : m_cap_sap_info) delete e;
    m_cap_sap_info.clear();
    for (ACF_SAP_USE_CAP_INFO* u : m_sap_use_cap_info) delete u;
    m_sap_use_cap_info.clear();
}

// m_project_path supplies only the directory here, so it must be set before any planning step asks
// for a path. The result is built, not looked up: the file may be absent or spelled with other
// case on disk.
std::string ACF_CONVERT_PROJECT::project_file_path(const std::string& name, FIO_EXTENSION_TYPE type) const {
    FIO_PATH p(directory_of(m_project_path) + name);
    p.extension(type);
    return p.fullpath();
}

bool ACF_CONVERT_PROJECT::project_file_exists(const std::string& name, FIO_EXTENSION_TYPE type) const {
    // An empty name is refused first; otherwise the search would be for a file made of the
    // directory and the extension alone. The search ignores case, unlike the path built by
    // project_file_path.
    return !name.empty() && !acf_find_file_ignoring_case(FIO_PATH(project_file_path(name, type))).empty();
}

ACF_CONVERT_PROJECT::ACF_CAP_SAP_INFO* ACF_CONVERT_PROJECT::new_entry(const std::string& name) const {
    ACF_CAP_SAP_INFO* e = new ACF_CAP_SAP_INFO;
    VX_ASSERT_TEXT(e != nullptr, "cap_sap_info != NULL");
    // Both names start out equal. base_name then stays fixed while complete_cap_sap_info may put a
    // number on it to form revision_name.
    e->base_name = name;
    e->revision_name = name;
    return e;
}

bool ACF_CONVERT_PROJECT::convert_project(const std::string& old_project_path, const std::string& revision) {
    ACF_MANAGER* manager = ACF_MANAGER::get_acf_manager();
    VX_ASSERT_TEXT(manager != nullptr, "acf_manager != NULL");
    // The conversion does not start while the process-wide manager holds a read or write lock. The
    // answer is then false, the same as when no revision was written.
    if (manager->is_read_locked() || manager->is_write_locked()) return false;
    bool written = false;
    try {
        if (!plan_revisions(old_project_path, revision)) {
            delete_plan();
            return false;
        }
        written = create_revisions(revision);
    } catch (...) {
        // The plan is made of raw pointers, so it is freed here before the exception goes on,
        // rather than being kept until the destructor runs.
        delete_plan();
        throw;
    }
    delete_plan();
    return written;
}

bool ACF_CONVERT_PROJECT::plan_revisions(const std::string& old_project_path, const std::string& revision) {
    delete_plan();
    m_project_path = old_project_path;
    if (!read_project_file(revision)) return false;
    // The order of the steps matters. The uses come from m_saps, the compiler entries are paired
    // through those uses, and the simulator step adds only what the pairing left over. Filling
    // gaps and settling names come last because they need the whole list.
    collect_sap_use_cap_info();
    build_cap_sap_info();
    add_sap_only_info();
    complete_cap_sap_info();
    return true;
}

bool ACF_CONVERT_PROJECT::read_project_file(const std::string& revision) {
    m_caps.clear();
    m_saps.clear();
    const std::string found = acf_find_file_ignoring_case(FIO_PATH(m_project_path));
    // Without an old project file the named revision serves as both a compiler and a simulator
    // action point, so settings files of that name can still be found. A name that is not usable
    // leaves both lists empty; the call still succeeds, and the plan then has no entries.
    if (found.empty()) {
        if (usable_name(revision, "revision", m_project_path)) {
            m_caps.push_back(revision);
            m_saps.push_back(revision);
        }
        return true;
    }
    std::unique_ptr<ACF_FILE> file(acf_read_acf_file(found.c_str(), ACF_FILE_TYPE_PROJECT_FILE, m_assignment_factory));
    if (!file) return false;
    struct READ {
        ACF_SECTION_TYPE_ENUM section;
        ACF_VARIABLE_TYPE_ENUM variable;
        FIO_EXTENSION_TYPE kind;
        std::vector<std::string>* out;
    };
    const READ reads[] = {
        {ACF_SECTION_TYPE_COMPILER_ACTION_POINTS, ACF_VARIABLE_TYPE_CAP_NAME, FIO_EXTENSION_OLD_COMPILER_SETTINGS,
         &m_caps},
        {ACF_SECTION_TYPE_SIMULATOR_ACTION_POINTS, ACF_VARIABLE_TYPE_SAP_NAME, FIO_EXTENSION_OLD_SIMULATOR_SETTINGS,
         &m_saps},
    };
    for (const READ& r : reads) {
        const ACF_SECTION* section = file->find_section(r.section, nullptr);
        if (section == nullptr) continue;
        for (const ACF_ASSIGNMENT* a : *section->get_assignment_list(r.variable)) {
            const std::string name = a->get_unmodified_value(false);
            if (!usable_name(name, "action point", file->get_path())) continue;
            // The spelling of the settings file on disk replaces the one in the project file. If
            // the project lists "Top" and the file's base name is "top", the action point is
            // called "top"; with no file found, the listed spelling stays.
            r.out->push_back(find_action_point_file_name(name.c_str(), r.kind));
        }
    }
    return true;
}

std::string ACF_CONVERT_PROJECT::find_action_point_file_name(const char* ap_name, FIO_EXTENSION_TYPE type) const {
    VX_ASSERT_TEXT(ap_name != nullptr, "ap_name != NULL");
    const std::string found = acf_find_file_ignoring_case(FIO_PATH(project_file_path(ap_name, type)));
    return found.empty() ? std::string(ap_name) : FIO_PATH(found).base();
}

void ACF_CONVERT_PROJECT::collect_sap_use_cap_info() {
    for (const std::string& s : m_saps) {
        ACF_SAP_USE_CAP_INFO* u = new ACF_SAP_USE_CAP_INFO;
        VX_ASSERT_TEXT(u != nullptr, "sap_use_cap_info != NULL");
        // The entry joins the list before its file is read, so delete_plan frees it even if
        // reading throws.
        m_sap_use_cap_info.push_back(u);
        u->sap_name = s;
        const std::string found =
            acf_find_file_ignoring_case(FIO_PATH(project_file_path(s, FIO_EXTENSION_OLD_SIMULATOR_SETTINGS)));
        // An entry without a settings file keeps ssf_file and use_cap empty. It still counts:
        // build_cap_sap_info can pair it with a compiler action point of the same name.
        if (found.empty()) continue;
        u->ssf_file = found;
        std::unique_ptr<ACF_FILE> file(
            acf_read_acf_file(found.c_str(), ACF_FILE_TYPE_SIMULATOR_SETTINGS_FILE, m_assignment_factory));
        const ACF_SECTION* section = file ? file->find_section(ACF_SECTION_TYPE_SIMULATOR_SETTINGS, nullptr) : nullptr;
        const ACF_ASSIGNMENT* use = section ? section->find_assignment(ACF_VARIABLE_TYPE_USE_CAP) : nullptr;
        if (use == nullptr) continue;
        const std::string cap = use->get_unmodified_value(false);
        // A use that cannot name a file is treated as no use at all, which leaves the entry open
        // to pairing by name.
        if (usable_name(cap, "compiler action point", found)) u->use_cap = cap;
    }
}

void ACF_CONVERT_PROJECT::build_cap_sap_info() {
    for (const std::string& c : m_caps) {
        ACF_CAP_SAP_INFO* e = new_entry(c);
        e->cap_name = c;
        e->csf_file = project_file_path(c, FIO_EXTENSION_OLD_COMPILER_SETTINGS);
        m_cap_sap_info.push_back(e);
        // The first use that passes the first test any use passes.
        const ACF_SAP_USE_CAP_INFO* chosen = nullptr;
        int chosen_by = 0;
        // The tests run from strongest to weakest, each over all uses: same name and used, then
        // used, then same name with no use given. For compiler "top" and the uses fast->top,
        // top->top, the first test picks "top" although "fast" is listed earlier. A simulator
        // "top" that uses "other" passes none of them.
        for (int test = 1; test <= 3 && chosen == nullptr; ++test)
            for (const ACF_SAP_USE_CAP_INFO* u : m_sap_use_cap_info) {
                const bool ok = test == 1   ? same_name(u->sap_name, c) && same_name(u->use_cap, c)
                                : test == 2 ? same_name(u->use_cap, c)
                                            : same_name(u->sap_name, c) && u->use_cap.empty();
                if (ok) {
                    chosen = u;
                    chosen_by = test;
                    break;
                }
            }
        // A compiler action point that no simulator matches keeps its entry with the simulator
        // half empty. complete_cap_sap_info may fill it later by name.
        if (chosen == nullptr) continue;
        e->sap_name = chosen->sap_name;
        // A match by the third test may have no settings file, so its path is built from the name.
        // The path may then name nothing, which read_old_settings_file answers with false.
        e->ssf_file = chosen_by == 3 ? project_file_path(chosen->sap_name, FIO_EXTENSION_OLD_SIMULATOR_SETTINGS)
                                     : chosen->ssf_file;
    }
}

void ACF_CONVERT_PROJECT::add_sap_only_info() {
    for (const std::string& s : m_saps) {
        // The test looks at the growing list, so a simulator name listed twice, even in different
        // case, gets one entry here.
        bool planned = false;
        for (const ACF_CAP_SAP_INFO* e : m_cap_sap_info) planned = planned || same_name(e->sap_name, s);
        if (planned) continue;
        ACF_CAP_SAP_INFO* e = new_entry(s);
        e->sap_name = s;
        e->ssf_file = project_file_path(s, FIO_EXTENSION_OLD_SIMULATOR_SETTINGS);
        const ACF_SAP_USE_CAP_INFO* u = nullptr;
        for (const ACF_SAP_USE_CAP_INFO* x : m_sap_use_cap_info)
            if (u == nullptr && same_name(x->sap_name, s)) u = x;
        const std::string use_cap = u ? u->use_cap : std::string();
        const ACF_CAP_SAP_INFO* by_use = nullptr;
        const ACF_CAP_SAP_INFO* by_name = nullptr;
        for (const ACF_CAP_SAP_INFO* x : m_cap_sap_info) {
            // An entry for the compiler action point that the simulator uses is preferred to one
            // that merely shares its name; in both cases the first match wins.
            if (by_use == nullptr && !use_cap.empty() && same_name(x->cap_name, use_cap)) by_use = x;
            if (by_name == nullptr && same_name(x->cap_name, s)) by_name = x;
        }
        std::string current;
        // The new entry shares the compiler settings of the one found. With compiler "top" and
        // simulators top->top and sim->top, "top" is paired with "top", and "sim" gets a second
        // entry that reads top's compiler settings but keeps "sim" as its revision name.
        if (by_use != nullptr || by_name != nullptr) {
            const ACF_CAP_SAP_INFO* from = by_use ? by_use : by_name;
            e->cap_name = from->cap_name;
            e->csf_file = from->csf_file;
        } else if (project_file_exists(use_cap, FIO_EXTENSION_OLD_COMPILER_SETTINGS)) {
            // The settings are read from the file of the used action point, while the compiler
            // name recorded is the simulator's own.
            e->cap_name = s;
            e->csf_file = project_file_path(use_cap, FIO_EXTENSION_OLD_COMPILER_SETTINGS);
        } else if (project_file_exists(s, FIO_EXTENSION_OLD_COMPILER_SETTINGS)) {
            e->cap_name = s;
            e->csf_file = project_file_path(s, FIO_EXTENSION_OLD_COMPILER_SETTINGS);
        } else if (!(current = get_current_cap()).empty() &&
                   usable_name(current, "current compiler action point", m_project_path)) {
            // Only the name is set here and in the last choice below. complete_cap_sap_info adds
            // the path when such a settings file exists.
            e->cap_name = find_action_point_file_name(current.c_str(), FIO_EXTENSION_OLD_COMPILER_SETTINGS);
        } else if (!m_caps.empty()) {
            e->cap_name = m_caps.front();
        }
        m_cap_sap_info.push_back(e);
    }
}

std::string ACF_CONVERT_PROJECT::get_current_cap() const {
    return ACF_MANAGER::get_current_cap_from_vws_file(m_project_path.c_str());
}

void ACF_CONVERT_PROJECT::complete_cap_sap_info() {
    for (const std::string& c : m_caps) {
        bool named = false;
        for (const ACF_CAP_SAP_INFO* e : m_cap_sap_info) named = named || same_name(e->cap_name, c);
        if (named || !project_file_exists(c, FIO_EXTENSION_OLD_COMPILER_SETTINGS)) continue;
        ACF_CAP_SAP_INFO* e = new_entry(c);
        e->cap_name = c;
        e->csf_file = project_file_path(c, FIO_EXTENSION_OLD_COMPILER_SETTINGS);
        m_cap_sap_info.push_back(e);
    }
    for (const std::string& s : m_saps) {
        bool named = false;
        for (const ACF_CAP_SAP_INFO* e : m_cap_sap_info) named = named || same_name(e->sap_name, s);
        if (named || !project_file_exists(s, FIO_EXTENSION_OLD_SIMULATOR_SETTINGS)) continue;
        ACF_CAP_SAP_INFO* e = new_entry(s);
        e->sap_name = s;
        e->ssf_file = project_file_path(s, FIO_EXTENSION_OLD_SIMULATOR_SETTINGS);
        m_cap_sap_info.push_back(e);
    }
    // Names are filled before paths because the path tests use them. A missing half is taken from
    // an action point of the same name, and a path is added only if its file exists, so an entry
    // may end with one settings file or none.
    for (ACF_CAP_SAP_INFO* e : m_cap_sap_info) {
        if (e->cap_name.empty())
            for (const std::string& c : m_caps)
                if (e->cap_name.empty() && same_name(c, e->sap_name)) e->cap_name = c;
        if (e->sap_name.empty())
            for (const std::string& s : m_saps)
                if (e->sap_name.empty() && same_name(s, e->cap_name)) e->sap_name = s;
        if (!e->cap_name.empty() && e->csf_file.empty() &&
            project_file_exists(e->cap_name, FIO_EXTENSION_OLD_COMPILER_SETTINGS))
            e->csf_file = project_file_path(e->cap_name, FIO_EXTENSION_OLD_COMPILER_SETTINGS);
        if (!e->sap_name.empty() && e->ssf_file.empty() &&
            project_file_exists(e->sap_name, FIO_EXTENSION_OLD_SIMULATOR_SETTINGS))
            e->ssf_file = project_file_path(e->sap_name, FIO_EXTENSION_OLD_SIMULATOR_SETTINGS);
    }
    // Names already taken, by a project file of the directory or by an
    // earlier revision, get a number. Revision names are one ignoring case
    // (the project file lists one of two such names), so two names that
    // differ only in case are told apart by the number too.
    std::vector<std::string> taken;
    // Names are given out in list order, so an earlier entry keeps the plain name and a later one
    // gets the number. With "top" first and "Top" second, the second name is refused because it
    // differs only in case.
    for (ACF_CAP_SAP_INFO* e : m_cap_sap_info) {
        std::string name = e->revision_name;
        auto is_taken = [&](const std::string& n) {
            if (project_file_exists(n, FIO_EXTENSION_PROJECT)) return true;
            for (const std::string& t : taken)
                if (same_name(t, n)) return true;
            return false;
        };
        while (is_taken(name)) {
            ++e->suffix_counter;
            // The number is put on base_name, not on the last try: after "top1" comes "top2", not
            // "top12".
            name = e->base_name + std::to_string(e->suffix_counter);
        }
        e->revision_name = name;
        taken.push_back(name);
    }
}

// ---- reading old settings ----

bool ACF_CONVERT_PROJECT::read_old_settings_file(const std::string& dir_path, const std::string& base_name,
                                                 ACF_FILE_TYPE_ENUM file_type, ACF_ASSIGNMENT_LIST* list) {
    VX_ASSERT_TEXT(list != nullptr, "read_asgn_coll != NULL");
    // Only the directory part of `dir_path` is used. A project file path and a directory ending in
    // '/' therefore both work.
    FIO_PATH path(directory_of(dir_path) + base_name);
    path.extension(acf_file_type_to_fio_extension_type(file_type));
    const std::string found = acf_find_file_ignoring_case(path);
    if (found.empty()) return false;
    ACF_FILE file(found.c_str(), file_type, m_assignment_factory);
    // The result tells whether a file was found, not whether it was understood. A file that does
    // not parse is reported and adds nothing to the list, yet still counts as found.
    if (!file.parse()) {
        acf_post_and_delete_message(acf_new_msg_wacf_conversion_ignoring_file(found.c_str()), nullptr);
        return true;
    }
    ACF_CONVERT_PROJECT::copy_section_syntax_assignments(&file, m_assignment_factory, list);
    // One message gathers the refused assignments of all the files read by this object. It is made
    // at the first refusal, and create_revisions posts it after the last revision instead of once
    // per file.
    if (file.has_refused_assignments()) {
        if (m_illegal_assignments_msg == nullptr)
            m_illegal_assignments_msg = acf_new_msg_iacf_illegal_assignments_ignored_during_conversion();
        VX_ASSERT_TEXT(m_illegal_assignments_msg != nullptr, "m_illegal_assignments_msg != NULL");
        file.report_refused_assignments(m_illegal_assignments_msg);
    }
    return true;
}

bool ACF_CONVERT_PROJECT::read_entity_settings_files(const std::string& path, ACF_ASSIGNMENT_LIST* list) {
    const std::string directory = directory_of(path);
    bool found = false;
    // The read stands before `|| found` on purpose: the other way round, the first file found
    // would stop the rest from being read. The library loop and create_revisions keep the same
    // order.
    for (const std::string& base : files_of_kind(directory, FIO_EXTENSION_OLD_ENTITY_SETTINGS))
        found = read_old_settings_file(directory, base, ACF_FILE_TYPE_ENTITY_SETTINGS_FILE, list) || found;
    return found;
}

bool ACF_CONVERT_PROJECT::read_library_entity_settings_files(ACF_ASSIGNMENT_LIST* psf_assignment_coll,
                                                             ACF_ASSIGNMENT_LIST* esf_assignment_coll) {
    VX_ASSERT_TEXT(psf_assignment_coll != nullptr, "psf_assignment_coll");
    VX_ASSERT_TEXT(esf_assignment_coll != nullptr, "esf_assignment_coll");
    std::string libraries;
    // The loop does not stop at a match, so the last such assignment in the list decides.
    for (const ACF_ASSIGNMENT* a : *psf_assignment_coll)
        if (a != nullptr && a->get_type() == ACF_VARIABLE_TYPE_NONDEFAULT_LIBS)
            libraries = a->get_unmodified_value(false);
    if (libraries.empty()) return false;
    bool found = false;
    std::size_t begin = 0;
    for (std::size_t end; (end = libraries.find(';', begin)) != std::string::npos; begin = end + 1) {
        std::string directory = libraries.substr(begin, end - begin);
        if (directory.empty()) continue;
        // The closing slash is needed because read_entity_settings_files cuts its path at the last
        // one: "/lib/x" would be searched as "/lib/". Empty parts, as between the semicolons of
        // "a;;b;", were skipped above.
        if (directory.back() != '/') directory += '/';
        // A relative library lies below the project directory.
        if (directory.front() != '/') directory = directory_of(m_project_path) + directory;
        if (!is_directory(directory)) {
            acf_debug_printf("Conversion skips library \"%s\": no such directory\n", directory.c_str());
            continue;
        }
        found = read_entity_settings_files(directory, esf_assignment_coll) || found;
    }
    return found;
}

void ACF_CONVERT_PROJECT::resolve_top_level_entity(ACF_ASSIGNMENT_LIST* revision_coll,
                                                   ACF_ASSIGNMENT_LIST* esf_assignment_coll,
                                                   const std::string& name) {
    VX_ASSERT_TEXT(revision_coll != nullptr, "cap_sap_assignment_coll != NULL");
    VX_ASSERT_TEXT(esf_assignment_coll != nullptr, "esf_assignment_coll != NULL");
    std::string top;
    bool has_root = false;
    // The first root assignment decides the top-level entity. One with an empty value still
    // counts, so no second one is made for it.
    for (const ACF_ASSIGNMENT* a : *revision_coll)
        if (a != nullptr && a->get_type() == ACF_VARIABLE_TYPE_ROOT) {
            top = a->get_unmodified_value(false);
            has_root = true;
            break;
        }
    if (!has_root) {
        // Without a name the old project's own name, not its path.
        top = name.empty() ? FIO_PATH(m_project_path).base() : name;
        ACF_ASSIGNMENT* root = m_assignment_factory->create_assignment(ACF_VARIABLE_TYPE_ROOT, nullptr, nullptr,
                                                                       nullptr, top.c_str(), nullptr, false);
        VX_ASSERT_TEXT(root != nullptr, "asgn != NULL");
        // The new root joins the revision's own list, which then owns it, and is entered together
        // with the assignments read from files.
        revision_coll->push_back(root);
    }
    if (top.empty()) return;
    // One leading '|' is dropped for the comparison only, so "|top" is compared as "top" while the
    // root assignment keeps its value. A lone "|" is left as it is.
    if (top.size() >= 2 && top[0] == '|') top.erase(0, 1);
    bool exact = false;
    for (const ACF_ASSIGNMENT* a : *esf_assignment_coll) exact = exact || (a && top == a->get_entity_name());
    // If some entity already has the exact spelling, the others that differ in case are left
    // alone, as they may be different entities.
    if (exact) return;
    // With "Top" as root and assignments for "TOP", those are renamed to "Top". The entity list is
    // shared by all planned revisions, so the next revision starts from the new spelling.
    for (ACF_ASSIGNMENT* a : *esf_assignment_coll)
        if (a && gen_stricmp(top.c_str(), a->get_entity_name()) == 0) a->set_entity_name(top.c_str());
}

void ACF_CONVERT_PROJECT::enter_assignments(ACF_MANAGER* acf_manager, ACF_ASSIGNMENT_LIST* asgn_coll) {
    VX_ASSERT_TEXT(acf_manager != nullptr, "acf_manager != NULL");
    VX_ASSERT_TEXT(asgn_coll != nullptr, "asgn_coll != NULL");
    // Entering an assignment that names a script runs nothing.
    auto* real = dynamic_cast<ACF_MANAGER_STORAGE_REAL*>(acf_manager->get_storage());
    if (real) real->suspend_script_evaluation(true);
    // The destructor turns script evaluation back on however the function is left, including by an
    // exception from one of the set calls.
    struct RESUME {
        ACF_MANAGER_STORAGE_REAL* storage;
        ~RESUME() {
            if (storage) storage->suspend_script_evaluation(false);
        }
    } resume{real};
    // Parts that an assignment lacks may come as empty strings; they are passed on as null, so
    // that they count as not given.
    auto or_null = [](const char* s) { return s && *s ? s : nullptr; };
    for (const ACF_ASSIGNMENT* a : *asgn_coll) {
        // Values are handed over through a parameter object, so the list keeps its assignments and
        // can be entered again for the next revision.
        if (a == nullptr || a->is_removed()) continue;
        const ACF_VARIABLE_TYPE_ENUM variable = a->get_type();
        // Variables with this trait are left behind: they do not go into the new settings files.
        if (acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_DONT_COPY_TO_NEW_FILE_FORMAT)) continue;
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(variable);
        p.set_variable_string(or_null(a->get_variable_string()));
        p.set_value_string(a->get_unmodified_value(true));
        p.set_from(or_null(a->get_source()));
        p.set_to(or_null(a->get_target()));
        p.set_entity_name(or_null(a->get_entity_name()));
        p.set_section_identifier(or_null(a->get_section_identifier()));
        p.set_comments(or_null(a->get_comments()));
        p.set_is_ignored(a->is_ignored());
        // The freeform test comes first, so an assignment without a known variable goes that way
        // even if it is also global.
        if (variable == ACF_VARIABLE_TYPE_NONE ||
            acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_IS_FREEFORM))
            acf_manager->set_freeform_assignment(&p);
        else if (a->is_global())
            acf_manager->set_global_assignment(&p);
        else
            acf_manager->set_instance_assignment(&p);
    }
}

void ACF_CONVERT_PROJECT::delete_assignments(ACF_ASSIGNMENT_LIST* asgn_coll) {
    VX_ASSERT_TEXT(asgn_coll != nullptr, "asgn_coll != NULL");
    for (ACF_ASSIGNMENT* a : *asgn_coll) delete a;
    // Emptying the list is essential: the callers pass the list of an OWNED_LIST, whose destructor
    // would otherwise delete the same assignments again.
    asgn_coll->clear();
}

// ---- writing the revisions ----

bool ACF_CONVERT_PROJECT::create_revisions(const std::string& revision) {
    ACF_MANAGER* manager = ACF_MANAGER::get_acf_manager();
    VX_ASSERT_TEXT(manager != nullptr, "acf_manager != NULL");
    const std::string directory = directory_of(m_project_path);
    const std::string project_base = FIO_PATH(m_project_path).base();
    const std::string vpf = project_file_path(project_base, FIO_EXTENSION_PROJECT);

    // These two lists are read once and entered into every revision written, while the list in the
    // loop belongs to one revision. If any shared file is found, each planned revision has
    // something to write, even one without settings files of its own.
    OWNED_LIST project, entities;
    bool any = read_old_settings_file(m_project_path, project_base, ACF_FILE_TYPE_PROJECT_FILE, &project.list);
    any = read_old_settings_file(m_project_path, project_base, ACF_FILE_TYPE_PROJECT_SETTINGS_FILE, &project.list) ||
          any;
    any = read_entity_settings_files(m_project_path, &entities.list) || any;
    // This must follow the reading of the project files, because the library directories are taken
    // from an assignment in the project list.
    any = read_library_entity_settings_files(&project.list, &entities.list) || any;

    bool written = false;
    for (const ACF_CAP_SAP_INFO* e : m_cap_sap_info) {
        OWNED_LIST own;
        bool this_one = any;
        if (!e->csf_file.empty())
            this_one = read_old_settings_file(m_project_path, FIO_PATH(e->csf_file).base(),
                                              ACF_FILE_TYPE_COMPILER_SETTINGS_FILE, &own.list) ||
                       this_one;
        if (!e->ssf_file.empty())
            this_one = read_old_settings_file(m_project_path, FIO_PATH(e->ssf_file).base(),
                                              ACF_FILE_TYPE_SIMULATOR_SETTINGS_FILE, &own.list) ||
                       this_one;
        // The name is only a fallback, used when the revision's own files give no root: the
        // revision asked for, else the planned name.
        resolve_top_level_entity(&own.list, &entities.list, revision.empty() ? e->revision_name : revision);

        // The revision's settings file, when there is one, is renamed aside
        // rather than deleted: it comes back unless the new one is written.
        const std::string settings = project_file_path(e->revision_name, FIO_EXTENSION_SETTINGS);
        std::string kept;
        // The old file is moved only when there is something to write in its place. The move must
        // come before the new manager opens the revision, which would otherwise find the old
        // settings.
        if (this_one && FIO_FILE_SYSTEM::exists(FIO_PATH(settings))) {
            const std::string aside = aside_name(settings);
            if (std::rename(settings.c_str(), aside.c_str()) == 0) kept = aside;
        }
        // The file is still here if nothing was to be written or if the rename failed. Either way
        // it is left untouched, its revision is put at the top of the project file's list, and it
        // does not count as written.
        if (FIO_FILE_SYSTEM::exists(FIO_PATH(settings))) {
            manager->move_revision_to_top_of_project_file_list(vpf.c_str(), e->revision_name.c_str());
            continue;
        }
        bool this_written = false;
        if (this_one) {
            const ACF_MANAGER_FACTORY* factory = ACF_MANAGER_FACTORY::get_factory();
            ACF_MANAGER* temp = factory ? factory->create_new_manager() : nullptr;
            VX_ASSERT_TEXT(temp != nullptr, "temp_acf_manager != NULL");
            try {
                // The flags mean, in order: do not create or convert, skip the file checks, report
                // a failure, commit the new revision, move it to the top. Leaving conversion off
                // keeps this open from asking for another conversion.
                if (temp->open_project(directory, FIO_PATH(vpf).filename(), e->revision_name, false, true, true, true,
                                       true) == ACF_REVISION_MANAGER::NO_ERROR_STATUS) {
                    if (temp->write_lock(false)) {
                        enter_assignments(temp, &project.list);
                        enter_assignments(temp, &own.list);
                        enter_assignments(temp, &entities.list);
                        // The commit runs while the write lock is still held, and its result alone
                        // decides whether the revision counts as written. The lock is given back
                        // before the project is closed.
                        this_written = temp->commit_files_to_disk(false, false);
                        temp->write_unlock(false);
                    }
                    temp->close_project(true);
                }
            } catch (...) {
                // The manager is deleted before the old file is put back, so nothing it does while
                // closing can touch the restored file. The rename also replaces a partly written
                // new file.
                factory->delete_manager(temp);
                if (!kept.empty()) std::rename(kept.c_str(), settings.c_str());
                throw;
            }
            factory->delete_manager(temp);
        }
        // The old settings are removed only when the commit succeeded and the new file is really
        // there. In all other cases they return to their own name.
        if (!kept.empty()) {
            if (this_written && FIO_FILE_SYSTEM::exists(FIO_PATH(settings)))
                std::remove(kept.c_str());
            else
                std::rename(kept.c_str(), settings.c_str());
        }
        written = written || this_written;
    }
    delete_assignments(&project.list);
    delete_assignments(&entities.list);

    if (written)
        acf_post_and_delete_message(acf_new_msg_iacf_project_converted(m_project_path.c_str(), vpf.c_str()), nullptr);
    if (m_illegal_assignments_msg != nullptr) {
        // The message is posted only if refusals were added to it; an empty one is dropped, and
        // the pointer is cleared so the destructor does not delete it twice.
        if (m_illegal_assignments_msg->get_sub_message_count() > 0) {
            m_illegal_assignments_msg->post();
        } else {
            delete m_illegal_assignments_msg;
            m_illegal_assignments_msg = nullptr;
        }
    }
    return written;
}

void ACF_CONVERT_PROJECT::import_old_settings_files(const std::string& revision, const std::string& path) {
    ACF_MANAGER* manager = ACF_MANAGER::get_acf_manager();
    VX_ASSERT_TEXT(manager != nullptr, "acf_manager != NULL");
    // The settings go straight into the current storage of the process-wide manager, so the caller
    // must already hold its write lock; without it nothing is read or entered.
    if (!manager->is_write_locked()) return;
    OWNED_LIST read;
    read_entity_settings_files(path, &read.list);
    for (ACF_FILE_TYPE_ENUM kind : {ACF_FILE_TYPE_COMPILER_SETTINGS_FILE, ACF_FILE_TYPE_SIMULATOR_SETTINGS_FILE,
                                    ACF_FILE_TYPE_PROJECT_SETTINGS_FILE})
        read_old_settings_file(path, revision, kind, &read.list);
    // Entity settings of the whole directory were read first, then the compiler, simulator and
    // project settings files named after `revision`. They are entered in that order, and a kind
    // without a file adds nothing.
    enter_assignments(manager, &read.list);
    delete_assignments(&read.list);
}
