// ACF_FILE: finding, reading and querying a section-syntax file.
#include "acf_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <strings.h>

#include "acf_context.h"
#include "acf_msgs.h"
#include "diagpost.h"
#include "filepaths.h"
#include "scriptbind.h"

namespace {

// A null pointer counts as an empty string, so null and "" compare equal.
bool same_ignoring_case(const char* a, const char* b) { return strcasecmp(a ? a : "", b ? b : "") == 0; }

// stat follows symbolic links, so a link to a regular file passes; a path that cannot be examined
// counts as no file.
bool is_regular_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string acf_find_file_ignoring_case(const FIO_PATH& path) {
    if (is_regular_file(path.fullpath())) return path.fullpath();
    const std::string name = path.filename();
    // Only the file name is cut off, so the directory keeps its trailing slash and a found name
    // can be appended directly: "/p/top.acf" gives "/p/".
    std::string directory = path.fullpath().substr(0, path.fullpath().size() - name.size());
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return std::string();
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) != 0 || !is_regular_file(directory + entry->d_name)) continue;
        // readdir promises no order, so the smallest name is kept to make the choice repeatable:
        // for "top.acf", with "Top.acf" and "TOP.acf" present, "TOP.acf" wins because 'O' sorts
        // before 'o'.
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
    }
    closedir(dir);
    return best.empty() ? std::string() : directory + best;
}

ACF_FILE::ACF_FILE(const char* path, ACF_FILE_TYPE_ENUM file_type, ACF_ASSIGNMENT_FACTORY* factory)
    : m_path(path ? path : ""), m_file_type(file_type), m_assignment_factory(factory) {
    VX_ASSERT_TEXT(factory != nullptr, "acf_assignment_factory != NULL");
}

ACF_FILE::~ACF_FILE() {
    m_section_lists.clear();
    m_assignment_lists.clear();
    clear_sections();
}

// Sections and refused assignments are owned through raw pointers and have to be deleted by hand;
// the vectors are emptied as well, so a second call, such as the destructor's after a failed
// parse, deletes nothing twice.
void ACF_FILE::clear_sections() {
    for (ACF_SECTION* section : m_sections) delete section;
    m_sections.clear();
    for (ACF_ASSIGNMENT* a : m_refused_assignments) delete a;
    m_refused_assignments.clear();
}

void ACF_FILE::add_section(ACF_SECTION* section) {
    section->m_file = this;
    m_sections.push_back(section);
}

// The lists live in a std::list because its elements stay put when more are added; the returned
// pointer therefore survives later calls.
ACF_FILE_ASSIGNMENT_LIST* ACF_FILE::new_assignment_list() {
    m_assignment_lists.emplace_back();
    return &m_assignment_lists.back();
}

bool ACF_FILE::parse() {
    // Only a regular file is parsed: a device or a FIFO would give no end.
    if (!fio_read_refusal(FIO_PATH(m_path)).empty()) {
        clear_sections();
        return false;
    }
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        clear_sections();
        return false;
    }
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(&text[0], size);
        // The text is cut to what was really read, in case the file shrank after its size was
        // taken. Such a short read sets eofbit and failbit but not badbit, so it still reaches the
        // parser.
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        clear_sections();
        return false;
    }
    return acf_parse_section_syntax(this, text.data(), text.size());
}

// A section must be of a type known for this kind of file and carry an identifier where its type
// takes one. Named sections of one type must differ in more than letter case: after "Top", "TOP"
// is refused.
bool ACF_FILE::can_add_section(const ACF_SECTION* section) const {
    if (acf_get_section_semantic_info(section->get_type(), m_file_type) == nullptr) return false;
    const char* identifier = section->get_identifier();
    if (acf_section_takes_identifier(m_file_type, section->get_type()) && *identifier == '\0') return false;
    if (*identifier == '\0') {
        // Without an identifier, a section is refused if its type is already present, named or
        // not. The reverse is allowed: an unnamed section does not block a later named one.
        for (const ACF_SECTION* s : m_sections)
            if (s->get_type() == section->get_type()) return false;
        return true;
    }
    return find_section(section->get_type(), identifier) == nullptr;
}

ACF_SECTION* ACF_FILE::find_section(ACF_SECTION_TYPE_ENUM type, const char* name) const {
    const bool any_name = name == nullptr || *name == '\0';
    for (ACF_SECTION* s : m_sections) {
        if (type != 0 && s->get_type() != type) continue;
        if (any_name || same_ignoring_case(s->get_identifier(), name)) return s;
    }
    return nullptr;
}

// Each call stores another list in the file, so a caller that needs the result repeatedly should
// keep the pointer.
const ACF_SECTION_LIST* ACF_FILE::get_sections(ACF_SECTION_TYPE_ENUM type, const char* name) {
    m_section_lists.emplace_back();
    ACF_SECTION_LIST& list = m_section_lists.back();
    const bool any_name = name == nullptr || *name == '\0';
    for (ACF_SECTION* s : m_sections) {
        if (type != 0 && s->get_type() != type) continue;
        // Sections whose type takes no identifier are listed whatever name is asked for, whereas
        // find_section compares the name for each type.
        if (!any_name && acf_section_takes_identifier(m_file_type, s->get_type()) &&
            !same_ignoring_case(s->get_identifier(), name))
            continue;
        list.push_back(s);
    }
    return &list;
}

void ACF_FILE::report_refused_assignments(MSG_BASE* message) const {
    VX_ASSERT_TEXT(message != nullptr, "orig_msg != NULL");
    MSG_I* file_msg = nullptr;
    std::string line;
    try {
        for (const ACF_ASSIGNMENT* a : m_refused_assignments) {
            // An assignment without a known variable has no user name to look up, so its own
            // keyword text is tested for being obsolete.
            if (a->get_type() == ACF_VARIABLE_TYPE_NONE) {
                if (acf_is_obsolete_assignment_name(a->get_variable_string())) continue;
            } else if (acf_is_obsolete_assignment_name(acf_get_variable_user_name(a->get_type()))) {
                continue;
            }
            line.clear();
            a->get_variable_tcl_set_command(&line, nullptr);
            if (line.empty()) continue;
            // The file message is made at the first assignment worth reporting, so nothing is
            // attached when all are skipped.
            if (!file_msg) {
                file_msg = acf_new_msg_iacf_acf_assignment_info(m_path.c_str());
                VX_ASSERT_TEXT(file_msg != nullptr, "file_msg != NULL");
            }
            file_msg->add_sub_message(acf_new_msg_iacf_acf_assignment_info(ktcl_echo_text(line).c_str()));
        }
    } catch (...) {
        // Until it is attached to the caller's message, file_msg belongs to this function and
        // would leak if an exception passed.
        delete file_msg;
        throw;
    }
    if (file_msg) message->add_sub_message(file_msg);
}

ACF_FILE* acf_read_acf_file(const char* filename, ACF_FILE_TYPE_ENUM file_type, ACF_ASSIGNMENT_FACTORY* factory) {
    VX_ASSERT_TEXT(filename != nullptr, "filename != NULL");
    VX_ASSERT_TEXT(factory != nullptr, "acf_assignment_factory != NULL");
    FIO_PATH full(filename);
    if (full.relative()) full = FIO_PATH(full.full_directory() + full.filename());
    full.become_simplified();
    const std::string found = acf_find_file_ignoring_case(full);
    if (found.empty()) return nullptr;
    // The file gets the path as spelled on disk, which may differ in letter case from the name the
    // caller gave.
    ACF_FILE* file = new ACF_FILE(found.c_str(), file_type, factory);
    try {
        // The result is not needed: a failed parse leaves no sections, and the caller still gets
        // the file object. Null is kept for a name that was not found.
        file->parse();
    } catch (...) {
        delete file;
        throw;
    }
    return file;
}
