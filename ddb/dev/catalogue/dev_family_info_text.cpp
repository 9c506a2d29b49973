// The family-information text: the reader that fills the catalogue from text
// files (with their includes) and the writer of the text dump.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_archive.h"
#include "dev_debug.h"
#include "dev_family_info_kinds.h"
#include "dev_family_info_mgr_body.h"
#include "dev_grammar.h"
#include "diagpost.h"

namespace {

const char* const k_source_file = "ddb/dev/dev_family_info_mgr_body";
const int k_max_include_depth = 32;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// `^\s*$`
bool is_blank_line(const DEV_STRING& line) {
    for (char c : line)
        if (!is_space(c)) return false;
    return true;
}

// `^\s*[#|//].*$`: the first non-blank character is '#', '|' or '/'.
bool is_comment_line(const DEV_STRING& line) {
    for (char c : line) {
        if (is_space(c)) continue;
        return c == '#' || c == '|' || c == '/';
    }
    return false;
}

bool leading_word_is(const DEV_STRING& line, const char* word) {
    std::size_t begin = 0, size = 0;
    if (!dev_cat_leading_word(line, &begin, &size)) return false;
    return line.compare(begin, size, word) == 0 && std::char_traits<char>::length(word) == size;
}

// The identity of a file for the include-cycle check.
std::string canonical_path(const FIO_PATH& path) {
    return dev_grammar_file_identity(DEV_STRING(path.fullpath().c_str())).c_str();
}

void report_syntax_error(const FIO_PATH& path, int line_number, const DEV_STRING& line) {
    dev_debug_printf("Syntax error in file %s, line %d: %s", path.filename().c_str(), line_number, line.c_str());
}

// One physical line; false at the end of the input (a last line without a
// line feed is still a line).
bool read_line(DEV_ARCHIVE& archive, DEV_STRING* line) {
    if (!archive.good()) {
        line->clear();
        return false;
    }
    const bool complete = archive.getline(line);
    return complete || !line->empty();
}

// The block-level patterns of one file read.
struct LINE_PATTERNS {
    DEV_REGEXP include{"^\\s*include\\s+\"(.+)\"\\s*$", true};
    DEV_REGEXP family{"^\\s*family\\s+(\\w+)\\s*$", true};
    DEV_REGEXP device{"^\\s*device\\s+(\\w+)\\s*$", true};
    DEV_REGEXP part{"^\\s*part\\s+(\\w+)\\s*$", true};
    DEV_REGEXP operating_conditions{"^\\s*operating_conditions\\s+(\\w+)\\s*$", true};
    DEV_REGEXP end{"^\\s*end\\s*$", true};
    DEV_REGEXP resources_open{"^\\s*DEV_RESOURCES\\s+=\\s*{\\s*$", true};
    DEV_REGEXP resources_close{"^\\s*}\\s*$", true};
    // The devices folder that the dump writes into family blocks; the folder
    // of a family is fixed by the installation, so the line is accepted and
    // its value not stored.
    DEV_REGEXP devices_folder{"^\\s*DEVICES_FOLDER\\s*=\\s*(\\S*)\\s*$", true};
};

// The resource entry pattern, kept for the life of the process.
DEV_REGEXP& resource_entry_pattern() {
    static DEV_REGEXP s_pattern("[^\"]*\"([^\"]*)\"\\s*=\\s*(\\d+)\\s*$", true);
    return s_pattern;
}

// Reads the entries of a DEV_RESOURCES block after its opening line. True
// when at least one entry was read; the line at which it stopped is left in
// `next_line` (false: the line that was no good entry).
bool read_resources(DEV_ARCHIVE* fp, DEV_RESOURCE_COUNTS* v, DEV_STRING* next_line, int* line_number) {
    VX_ASSERT_TEXT(fp != NULL, "fp != NULL");
    VX_ASSERT_TEXT(v != NULL, "v != NULL");
    VX_ASSERT_TEXT(next_line != NULL, "next_line != NULL");
    DEV_REGEXP& entry = resource_entry_pattern();
    if (!fp->good()) {
        next_line->clear();
        return false;
    }
    bool complete = fp->getline(next_line);
    if (complete || !next_line->empty()) ++*line_number;
    if (!complete || !entry.match(*next_line)) return false;
    for (;;) {
        DEV_STRING name, count;
        entry.group(1, name);
        entry.group(2, count);
        if (name.empty() || count.empty() || !dstr_exists_dev_resource_enum_by_string(name.c_str())) {
            dev_debug_printf("Bad device resource line %s", next_line->c_str());
            return false;
        }
        int value = 0;
        if (!gen_atoi(count.c_str(), value)) {
            dev_debug_printf("Bad resource count %s on line %s", count.c_str(), next_line->c_str());
            return false;
        }
        const int32_t resource = static_cast<int32_t>(dstr_get_dev_resource_enum_by_string(name.c_str()));
        if (resource < 0 || resource >= DEV_CATALOGUE_NUM_RESOURCES) {
            dev_debug_printf("Bad device resource line %s", next_line->c_str());
            return false;
        }
        if (v->size() < static_cast<std::size_t>(DEV_CATALOGUE_NUM_RESOURCE_SLOTS))
            v->resize(DEV_CATALOGUE_NUM_RESOURCE_SLOTS, -1);
        (*v)[resource] = value;
        if (!fp->good()) {
            next_line->clear();
            return true;
        }
        complete = fp->getline(next_line);
        if (complete || !next_line->empty()) ++*line_number;
        if (!complete) return true;
        if (!entry.match(*next_line)) return true;
    }
}

}  // namespace

bool DEV_FAMILY_INFO_MGR_BODY::read_family_data(const FIO_PATH& path) {
    std::vector<std::string> open_files;
    return read_family_data(path, 0, &open_files);
}

bool DEV_FAMILY_INFO_MGR_BODY::read_family_data(const FIO_PATH& path, int depth, std::vector<std::string>* open_files) {
    DEV_ARCHIVE archive(0);
    archive.open(path, DEV_ARCHIVE::READ);
    if (!archive.good()) VX_INTERNAL_ERROR("Failed opening data file for DEV_PART_MANAGER");

    enum BLOCK { NONE, FAMILY, DEVICE, PART, OPERATING_CONDITIONS };
    BLOCK block = NONE;
    int32_t value = 0;
    bool existed = false;
    int line_number = 0;
    bool pending = false;
    bool result = true;
    DEV_STRING line;

    if (!read_line(archive, &line)) {
        archive.close(true);
        return false;
    }
    line_number = 1;
    pending = true;

    open_files->push_back(canonical_path(path));
    LINE_PATTERNS patterns;

    for (;;) {
        if (!pending) {
            if (!read_line(archive, &line)) break;
            ++line_number;
        }
        pending = false;

        if (block == NONE) {
            if (leading_word_is(line, "include") && patterns.include.match(line)) {
                DEV_STRING name;
                patterns.include.group(1, name);
                const FIO_PATH included(std::string(name.c_str()));
                const std::string id = canonical_path(included);
                bool ok = false;
                bool cycle = false;
                for (const std::string& open : *open_files)
                    if (open == id) cycle = true;
                FIO_FILE_STATUS status;
                const bool special = FIO_FILE_SYSTEM::status(included, &status) && !S_ISREG(status.mode);
                if (special) {
                    // Only files are read: a directory or device would never end.
                    dev_debug_printf("Include of %s skipped: it is no regular file", name.c_str());
                } else if (cycle || depth + 1 >= k_max_include_depth) {
                    dev_debug_printf("Include of %s skipped: it is already being read or includes nest deeper than %d",
                                     name.c_str(), k_max_include_depth);
                } else {
                    ok = read_family_data(included, depth + 1, open_files);
                }
                result = ok;
                if (!ok) dev_debug_printf("Failed loading included file %s", name.c_str());
                continue;
            }
            DEV_STRING name;
            if (leading_word_is(line, "family") && patterns.family.match(line)) {
                patterns.family.group(1, name);
                block = FAMILY;
                value = static_cast<int32_t>(dstr_get_dev_family_enum_by_string(name.c_str()));
                existed = m_family_descriptors[value] != nullptr;
                continue;
            }
            if (leading_word_is(line, "device") && patterns.device.match(line)) {
                patterns.device.group(1, name);
                block = DEVICE;
                value = static_cast<int32_t>(dstr_get_dev_device_enum_by_string(name.c_str()));
                existed = m_device_descriptors[value] != nullptr;
                continue;
            }
            if (leading_word_is(line, "part") && patterns.part.match(line)) {
                patterns.part.group(1, name);
                block = PART;
                value = dev_part_number(dstr_get_dev_part_enum_by_string(name.c_str()));
                existed = m_part_descriptors[value] != nullptr;
                continue;
            }
            if (leading_word_is(line, "operating_conditions") && patterns.operating_conditions.match(line)) {
                patterns.operating_conditions.group(1, name);
                block = OPERATING_CONDITIONS;
                value = static_cast<int32_t>(dstr_get_dev_operating_conditions_enum_by_string(name.c_str()));
                existed = m_operating_conditions_descriptors[value] != nullptr;
                continue;
            }
            if (is_blank_line(line) || is_comment_line(line)) continue;
            report_syntax_error(path, line_number, line);
            continue;
        }

        // Inside a block.
        if (leading_word_is(line, "end") && patterns.end.match(line)) {
            int32_t family = 0;
            switch (block) {
                case FAMILY:
                    VX_ASSERT_TEXT(m_family_descriptors[value] != NULL, "m_family_descriptors[family_enum] != NULL");
                    break;
                case DEVICE:
                    VX_ASSERT_TEXT(m_device_descriptors[value] != NULL, "m_device_descriptors[device_enum] != NULL");
                    family = static_cast<int32_t>(m_device_descriptors[value]->family);
                    break;
                case PART:
                    VX_ASSERT_TEXT(m_part_descriptors[value] != NULL, "m_part_descriptors[part_enum] != NULL");
                    family = static_cast<int32_t>(m_part_descriptors[value]->family);
                    break;
                case OPERATING_CONDITIONS:
                    VX_ASSERT_TEXT(m_operating_conditions_descriptors[value] != NULL,
                                   "m_operating_conditions_descriptors[operating_conditions_enum] != NULL");
                    family = static_cast<int32_t>(m_operating_conditions_descriptors[value]->family);
                    break;
                case NONE: break;
            }
            if (block != FAMILY) {
                if (family == 0)
                    VX_INTERNAL_ERRORF("Missing family name in file %s, line %d: %s", path.filename().c_str(),
                                       line_number, line.c_str());
                if (!existed) {
                    if (block == DEVICE) ++m_num_devices_of_family[family];
                    if (block == PART) ++m_num_parts_of_family[family];
                    if (block == OPERATING_CONDITIONS) ++m_num_operating_conditions_of_family[family];
                }
            }
            block = NONE;
            continue;
        }

        bool handled = false;
        switch (block) {
            case FAMILY:
                if (!m_family_descriptors[value]) {
                    m_family_descriptors[value] = new DEV_FAMILY_DESC();
                    m_family_descriptors[value]->family = static_cast<DEV_FAMILY_ENUM>(value);
                }
                handled = parse_family_data(line, static_cast<DEV_FAMILY_ENUM>(value));
                if (!handled && leading_word_is(line, "DEVICES_FOLDER") && patterns.devices_folder.match(line))
                    handled = true;
                break;
            case DEVICE:
                if (!m_device_descriptors[value]) {
                    m_device_descriptors[value] = new DEV_DEVICE_DESC();
                    m_device_descriptors[value]->device = static_cast<DEV_DEVICE_ENUM>(value);
                }
                handled = parse_device_data(line, static_cast<DEV_DEVICE_ENUM>(value));
                break;
            case PART:
                if (!m_part_descriptors[value]) {
                    m_part_descriptors[value] = new DEV_PART_DESC();
                    m_part_descriptors[value]->part = dev_make_part(value);
                }
                handled = parse_part_data(line, dev_make_part(value));
                break;
            case OPERATING_CONDITIONS:
                if (!m_operating_conditions_descriptors[value]) {
                    m_operating_conditions_descriptors[value] = new DEV_OPERATING_CONDITIONS_DESC();
                    m_operating_conditions_descriptors[value]->operating_conditions =
                        static_cast<DEV_OPERATING_CONDITIONS_ENUM>(value);
                }
                handled = parse_operating_conditions_data(line, static_cast<DEV_OPERATING_CONDITIONS_ENUM>(value));
                break;
            case NONE: break;
        }
        if (handled) continue;

        if (block == PART && leading_word_is(line, "DEV_RESOURCES") && patterns.resources_open.match(line)) {
            DEV_STRING next_line;
            if (read_resources(&archive, &m_part_descriptors[value]->dev_resources, &next_line, &line_number)) {
                if (!patterns.resources_close.match(next_line)) {
                    const std::string message = std::string("Bad hash entry or ending: ") + next_line.c_str();
                    dev_debug_printf("Error at %s, line %d parsing file %s, line number %d - %s", k_source_file,
                                     __LINE__, path.fullpath().c_str(), line_number, message.c_str());
                    VX_INTERNAL_ERROR(message.c_str());
                }
            } else {
                if (!is_blank_line(next_line) && !is_comment_line(next_line))
                    report_syntax_error(path, line_number, next_line);
                line = next_line;
                pending = true;
            }
            continue;
        }

        if (is_blank_line(line) || is_comment_line(line)) continue;
        report_syntax_error(path, line_number, line);
    }

    open_files->pop_back();
    archive.close(true);
    return result;
}

// ---- writer -------------------------------------------------------------------------------------

bool DEV_FAMILY_INFO_MGR_BODY::write_family_data(DEV_FAMILY_ENUM family, DEV_FAMILY_DATA_TYPE type,
                                                 const FIO_PATH& path, int32_t compression_level) {
    // The family is checked before the file is opened, so that a bad call
    // leaves no file behind.
    const int32_t f = static_cast<int32_t>(family);
    VX_ASSERT_TEXT(f > 0 && f < DEV_CATALOGUE_NUM_FAMILIES + 2,
                   "(family > DEV_FAMILY_INVALID) && (family < DEV_FAMILY_MAX)");

    DEV_ARCHIVE archive(compression_level);
    const bool result = archive.open(path, DEV_ARCHIVE::WRITE);
    archive.sprintf("#######################################################\n");
    archive.sprintf("### Family/device/part info - ASCII dump by DEV\n");
    archive.sprintf("#######################################################\n");

    DEV_FAMILY_INFO storage;
    prepare_output(family, type, &storage);
    bool written = false;

    if (storage.m_family_data) {
        archive.sprintf("\n########### families ############\n");
        for (const DEV_FAMILY_DESC* d : *storage.m_family_data) {
            if (!d) continue;
            const int32_t v = static_cast<int32_t>(d->family);
            archive.sprintf("family\t%s\n", dev_cat_owner_name<DEV_CAT_KIND_FAMILY>(v));
            archive.sprintf("######\t(User name - %s)\n",
                            v > 0 && v <= DEV_CATALOGUE_NUM_FAMILIES ? dstr_get_user_string(d->family) : "");
            archive.sprintf("\tDEVICES_FOLDER = %s\n", m_devices_folder_by_family[v].c_str());
            write_family_desc(&archive, d);
            archive.sprintf("end\n\n");
            written = true;
        }
    }
    if (storage.m_device_data) {
        archive.sprintf("\n########### devices ############\n");
        for (const DEV_DEVICE_DESC* d : *storage.m_device_data) {
            if (!d) continue;
            const int32_t v = static_cast<int32_t>(d->device);
            archive.sprintf("device\t%s\n", dev_cat_owner_name<DEV_CAT_KIND_DEVICE>(v));
            archive.sprintf("######\t(User name - %s)\n",
                            v > 0 && v <= DEV_CATALOGUE_NUM_DEVICES ? dstr_get_user_string(d->device) : "");
            write_device_desc(&archive, d);
            archive.sprintf("end\n\n");
            written = true;
        }
    }
    if (storage.m_part_data) {
        archive.sprintf("\n########### parts ############\n");
        for (const DEV_PART_DESC* d : *storage.m_part_data) {
            if (!d) continue;
            const int32_t v = dev_part_number(d->part);
            archive.sprintf("part\t%s\n", dev_cat_owner_name<DEV_CAT_KIND_PART>(v));
            archive.sprintf("####\t(User name - %s)\n",
                            v > 0 && v <= DEV_CATALOGUE_NUM_PARTS ? dstr_get_user_string(d->part) : "");
            write_part_desc(&archive, d);
            if (!d->dev_resources.empty()) {
                VX_ASSERT_TEXT(d->dev_resources.size() >= static_cast<std::size_t>(DEV_CATALOGUE_NUM_RESOURCES),
                               "v.size() >= DEV_RESOURCE_END");
                archive.sprintf("\tDEV_RESOURCES = {\n");
                for (int32_t r = 0; r < DEV_CATALOGUE_NUM_RESOURCES; ++r) {
                    if (d->dev_resources[r] < 0) continue;
                    // Resources without a user name are written by their
                    // debug name, which the reader accepts as well.
                    const DEV_RESOURCE_ENUM resource = static_cast<DEV_RESOURCE_ENUM>(r);
                    const char* name = dstr_get_user_string(resource);
                    if (!name || !*name) name = dstr_get_debug_string(resource);
                    archive.sprintf("%s\"%s\" = %d\n", "\t\t", name, d->dev_resources[r]);
                }
                archive.sprintf("\t}\n");
            }
            archive.sprintf("end\n\n");
            written = true;
        }
    }
    if (storage.m_operating_conditions_data) {
        archive.sprintf("\n########### operating_conditions ############\n");
        for (const DEV_OPERATING_CONDITIONS_DESC* d : *storage.m_operating_conditions_data) {
            if (!d) continue;
            const int32_t v = static_cast<int32_t>(d->operating_conditions);
            archive.sprintf("operating_conditions\t%s\n", dev_cat_owner_name<DEV_CAT_KIND_OPERATING_CONDITIONS>(v));
            archive.sprintf("####\t(User name - %s)\n", v > 0 && v <= DEV_CATALOGUE_NUM_OPERATING_CONDITIONS
                                                            ? dstr_get_user_string(d->operating_conditions)
                                                            : "");
            write_operating_conditions_desc(&archive, d);
            archive.sprintf("end\n\n");
            written = true;
        }
    }
    if (!written) archive.sprintf("\n### (none of the requested data was loaded - nothing to write) ###");
    archive.close();
    if (archive.write_failed()) {
        dev_debug_printf("Cannot write ASCII file %s: %s", path.fullpath().c_str(), archive.write_error().c_str());
        return false;
    }
    dev_debug_printf("Wrote ASCII file %s", path.fullpath().c_str());
    return result;
}
