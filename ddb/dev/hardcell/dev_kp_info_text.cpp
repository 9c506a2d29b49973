// The hard-cell information text file and the library text files: reading,
// writing, includes.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_grammar.h"
#include "dev_kp_info.h"
#include "diagpost.h"
#include "heapsvc.h"

namespace {

// The line forms of both text files. Each pattern is anchored at both ends, so a line with
// trailing text after a valid form does not match it.
struct INFO_PATTERNS {
    DEV_REGEXP property{"^\\s*(\\w+)\\s*=\\s*(.*)$", true};
    DEV_REGEXP library{"^\\s*record_(\\d+)\\s+(\\w+)\\s*$", true};
    DEV_REGEXP cname{"^\\s*(C\\d+)\\s*$", true};
    DEV_REGEXP include{"^\\s*include\\s+\"(.+)\"\\s*$", true};
    DEV_REGEXP type{"^\\s*type\\s+(\\w+)\\s*$", true};
    DEV_REGEXP blank{"^\\s*$", true};
    DEV_REGEXP comment{"^\\s*[#|//].*$", true};
    DEV_REGEXP end{"^\\s*end\\s*$", true};
    DEV_REGEXP port{"^\\s*(IN|SWN_IN|OUT|SWN_OUT|BI|SWN_BI|SWN_SWONLY_IN|SWN_SWONLY_OUT|SWN_SWONLY_BI|"
                    "SWN_ALWAYS_CONNECTED_IN|SWN_ALWAYS_CONNECTED_OUT|SWN_ALWAYS_CONNECTED_BI)\\s+(\\w+)\\s*$",
                    true};
    // Splits a port keyword into prefix and direction: SWN_SWONLY_IN gives "SWN_SWONLY" and "IN",
    // while a bare OUT has no prefix.
    DEV_REGEXP kind{"^(SWN|SWN_SWONLY|SWN_ALWAYS_CONNECTED)?_?(IN|OUT|BI)$", true};
};

// One set, built on the first call and shared by every read, nested includes included. A match
// changes the object, so the groups of a line must be taken out before the same pattern is matched
// again.
INFO_PATTERNS& patterns() {
    static INFO_PATTERNS p;
    return p;
}

bool skippable(INFO_PATTERNS& p, const DEV_STRING& line) { return p.blank.match(line) || p.comment.match(line); }

// Opens a text file for reading: a regular file only (the archive refuses
// any other).
bool open_regular(DEV_ARCHIVE& archive, const FIO_PATH& path) {
    return archive.open(path, DEV_ARCHIVE::READ) && archive.good();
}

// Any prefix not listed, the empty one among them, counts as the plain kind SW.
DEV_KP_HARDCELL_PORT_TYPE_ENUM kind_of_prefix(const std::string& prefix) {
    if (prefix == "SWN") return DEV_KP_HARDCELL_PORT_TYPE_SWN;
    if (prefix == "SWN_SWONLY") return DEV_KP_HARDCELL_PORT_TYPE_SWN_SWONLY;
    if (prefix == "SWN_ALWAYS_CONNECTED") return DEV_KP_HARDCELL_PORT_TYPE_SWN_ALWAYS_CONNECTED;
    return DEV_KP_HARDCELL_PORT_TYPE_SW;
}

}  // namespace

// Reads the file line by line in two states: while cname is set, lines belong to that cell's port
// block; otherwise they are properties, libraries, cell names or includes. m_initialized is
// cleared first and set again only after the final checks, so a read that is broken off leaves the
// body marked as not initialized.
void DEV_KP_INFO_BODY::read_kp_info_file(const FIO_PATH& path) {
    dev_debug_printf("Reading KP_INFO from %s", path.filename().c_str());
    if (m_initialized) dev_debug_printf("WARNING: KP_INFO already initialized. Overwriting");
    m_initialized = false;
    DEV_ARCHIVE archive(0);
    if (!open_regular(archive, path)) VX_INTERNAL_ERROR("Failed opening the input KP_INFO file");
    // The old cell data goes only once the new file is open. Libraries are not dropped here; a
    // slot is replaced when a record line names it.
    clear_cname_data();
    int line_number = 0;
    DEV_KP_TEXT_INPUT in{path, archive, &line_number};
    INFO_PATTERNS& p = patterns();
    std::string cname;
    DEV_STRING line;
    while (in.next(line)) {
        // Inside a port block only ports, "end", blank lines and comments are accepted, so a
        // property or a new cell name before the "end" is an error.
        if (!cname.empty()) {
            if (p.end.match(line)) {
                cname.clear();
            } else if (p.port.match(line)) {
                const std::string keyword = dev_kp_group(p.port, 1);
                const std::string port = dev_kp_group(p.port, 2);
                // The result needs no test: every keyword that the port pattern lets through also
                // fits this one.
                p.kind.match(DEV_STRING(keyword.c_str()));
                const DEV_KP_HARDCELL_PORT_TYPE_ENUM kind = kind_of_prefix(dev_kp_group(p.kind, 1));
                // OUT and BI are both kept as outputs, so the distinction between them is not
                // stored.
                const bool input = dev_kp_group(p.kind, 2) == "IN";
                // Port names are made of word characters and cannot hold a comma, so a key such as
                // "C12,A" stands for one cell and one port. Inputs and outputs have separate
                // hashes: the same name may appear once in each, but not twice in one.
                const std::string key = cname + "," + port;
                DEV_KP_PORT_KIND_HASH& kinds = input ? m_kp_in_port_types : m_kp_out_port_types;
                if (kinds.contains(key))
                    DEV_KP_FAIL(in, (input ? "Error: Found duplicate INPUT port:" : "Error: Found duplicate OUTPUT/BI port:") +
                                        port);
                // SWN_SWONLY is not hardwired: its ports share the lists of the plain ones, and
                // only the kind stored below tells them apart.
                const bool hardwired =
                    kind == DEV_KP_HARDCELL_PORT_TYPE_SWN || kind == DEV_KP_HARDCELL_PORT_TYPE_SWN_ALWAYS_CONNECTED;
                DEV_KP_CNAME_HASH& lists = input ? (hardwired ? m_kp_in_ports_hardwired : m_kp_in_ports)
                                                 : (hardwired ? m_kp_out_ports_hardwired : m_kp_out_ports);
                // The lookup is not tested because the line that opened the block put an entry for
                // this cell into all four hashes.
                lists.find(cname).get_value()->push_back(port);
                kinds.insert(key, kind);
            } else if (!skippable(p, line)) {
                DEV_KP_FAIL(in, std::string("Error: (KP_INFO_BODY) Unexpected non-empty non-comment line ") + line.c_str());
            }
            continue;
        }
        // The value may be empty, as the pattern accepts nothing after the equals sign. An empty
        // STRING_PNR_VERSION is kept, while an empty STRING_VERSION is caught by the check at the
        // end.
        if (p.property.match(line)) {
            const std::string key = dev_kp_group(p.property, 1);
            const std::string value = dev_kp_group(p.property, 2);
            if (key == "INT_FAMILY_ENUM") {
                if (!dstr_exists_dev_family_enum_by_string(value.c_str()))
                    DEV_KP_FAIL(in, "Error: (KP_INFO_BODY) Invalid family name " + value);
                m_family = dstr_get_dev_family_enum_by_string(value.c_str());
            } else if (key == "STRING_VERSION") {
                m_version = value;
            } else if (key == "STRING_PNR_VERSION") {
                m_pnr_version = value;
            } else {
                DEV_KP_FAIL(in, "Error: (KP_INFO_BODY) Unexpected property " + key);
            }
        } else if (p.library.match(line)) {
            const std::string digits = dev_kp_group(p.library, 1);
            const std::string type_name = dev_kp_group(p.library, 2);
            const DEV_KP_RECORD_ENUM type = dstr_get_dev_kp_record_enum_by_string(type_name.c_str());
            // The type is used below as an index into m_rec_type_to_lib_id, so it has to be in
            // range before anything is stored.
            if (type < DEV_KP_RECORD_BEGIN || type >= DEV_KP_RECORD_END)
                DEV_KP_FAIL(in, "Error: Invalid record type string " + type_name);
            // Leading zeros are allowed; a number too long to convert is bad.
            const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
            // "007" has one significant digit and gives 7; "0000000000" has none and gives 0,
            // since first is capped at the length; ten significant digits give -1 and fail the
            // range test without being converted.
            long long lib_id = digits.size() - first > 9 ? -1 : std::strtoll(digits.c_str(), nullptr, 10);
            if (lib_id < 0 || lib_id >= DEV_KP_LIBRARY_SLOTS) DEV_KP_FAIL(in, "Error: Bad library ID " + digits);
            // The family line must come before the first record line; write_kp_info_file keeps
            // that order.
            if (m_family == DEV_FAMILY_INVALID) DEV_KP_FAIL(in, "Error: Missing family name defined by INT_FAMILY_ENUM");
            DEV_KP_LIBRARY*& slot = m_libs[static_cast<std::size_t>(lib_id)];
            if (slot != nullptr) {
                dev_debug_printf("Replacing existing %s library object", type_name.c_str());
                // The record-type entry of the replaced library no longer
                // names a library of its type.
                int& old_entry = m_rec_type_to_lib_id[static_cast<std::size_t>(slot->get_record_type())];
                // If slot 3 held type A and now gets type B, the entry of A goes from 3 to -1. Had
                // A been declared again in slot 5 meanwhile, its entry would be 5 and must stay.
                if (old_entry == lib_id) old_entry = -1;
                delete slot;
                slot = nullptr;
            }
            slot = new DEV_KP_LIBRARY(type, lib_id);
            m_rec_type_to_lib_id[static_cast<std::size_t>(type)] = lib_id;
            dev_debug_printf("Created %s library object", type_name.c_str());
            // The description is read from the same archive with the same line counter, so this
            // loop goes on right behind it. It must also use up the closing "end_record", which no
            // pattern of this loop accepts.
            slot->read_record_description(path, &archive, &line_number);
            if (archive.eof()) break;
        } else if (p.cname.match(line)) {
            cname = dev_kp_group(p.cname, 1);
            m_cnames.push_back(cname);
            // Every cell gets a list in all four hashes, even if it stays empty: the port lines
            // above and write_kp_info_file rely on finding it. The hashes hold plain pointers, so
            // an old list is deleted before its entry is overwritten.
            for (DEV_KP_CNAME_HASH* h :
                 {&m_kp_in_ports, &m_kp_in_ports_hardwired, &m_kp_out_ports, &m_kp_out_ports_hardwired}) {
                auto it = h->find(cname);
                if (it != h->end()) {
                    delete it.get_value();
                    it.get_value() = new DEV_KP_PORT_NAMES();
                } else {
                    h->insert(cname, new DEV_KP_PORT_NAMES());
                }
            }
        } else if (p.include.match(line)) {
            // The path is the quoted text alone, not joined to the folder of this file. Includes
            // belong after the record lines, because read_library_file fails on a type that has no
            // library yet.
            read_library_file(FIO_PATH(dev_kp_group(p.include, 1)));
        } else if (!skippable(p, line)) {
            DEV_KP_FAIL(in, std::string("Error: (KP_INFO_BODY) Unexpected non-empty non-comment line ") + line.c_str());
        }
    }
    archive.close(true);
    // Checked after the loop because the version may stand anywhere outside a port block and the
    // family is needed even when no library is declared.
    if (m_family == DEV_FAMILY_INVALID) DEV_KP_FAIL(in, "Error: Missing family name defined by INT_FAMILY_ENUM");
    if (m_version.empty()) DEV_KP_FAIL(in, "Error: Missing version defined by STRING_VERSION");
    dev_debug_printf("Read ports for %d C-names", static_cast<int>(m_cnames.size()));
    m_initialized = true;
    // Waits until the family and the whole set of libraries are known, as each path depends on
    // both.
    update_library_paths();
}

// Writes the form that read_kp_info_file reads: version and family first, then the libraries by
// slot number, then the cells with their ports. Banner lines start with "#" and are skipped as
// comments on reading.
bool DEV_KP_INFO_BODY::write_kp_info_file(const FIO_PATH& path, int compression_level) const {
    DEV_ARCHIVE out(compression_level);
    dev_debug_printf("Writing KP_INFO to %s", path.filename().c_str());
    if (!out.open(FIO_PATH(path.fullpath()), DEV_ARCHIVE::WRITE)) return false;
    out.sprintf("#######################################################\n");
    out.sprintf("### Information written on %s ###\n", gen_get_current_date_and_time().c_str());
    out.sprintf("### \tProduced by the internal writer\n");
    out.sprintf("#######################################################\n\n");
    out.sprintf("STRING_VERSION = %s\n", m_version.c_str());
    out.sprintf("INT_FAMILY_ENUM = %s\n", dstr_get_debug_string(m_family));
    out.sprintf("\n");
    for (int i = 0; i < DEV_KP_LIBRARY_SLOTS; ++i) {
        const DEV_KP_LIBRARY* lib = m_libs[static_cast<std::size_t>(i)];
        if (lib == nullptr) continue;
        out.sprintf("record_%d %s\n", i, dstr_get_debug_string(lib->get_record_type()));
        lib->write_record_description(&out);
        out.sprintf("end_record\n\n");
    }
    out.sprintf("\n################ Hard Cell port names #################\n");
    out.sprintf("STRING_PNR_VERSION = %s\n\n", m_pnr_version.c_str());
    for (const std::string& cname : m_cnames) {
        // Even indexes are inputs and odd ones outputs; the last two are the hardwired lists.
        // Order is kept within a list, but a cell's ports come out grouped by list.
        const DEV_KP_CNAME_HASH* hashes[4] = {&m_kp_in_ports, &m_kp_out_ports, &m_kp_in_ports_hardwired,
                                              &m_kp_out_ports_hardwired};
        const DEV_KP_PORT_NAMES* lists[4];
        for (int h = 0; h < 4; ++h) {
            auto hi = hashes[h]->find(cname);
            if (hi == hashes[h]->end()) VX_INTERNAL_ERRORF("Failed to find cell name %s in port hashes", cname.c_str());
            if (hi.get_value() == nullptr) VX_INTERNAL_ERROR("(*hi).second != NULL");
            lists[h] = hi.get_value();
        }
        out.sprintf("%s\n", cname.c_str());
        // Each port is written with the keyword that reads back to its list
        // and kind (a bidirectional port is kept as an output).
        for (int h = 0; h < 4; ++h) {
            const bool input = h == 0 || h == 2;
            const DEV_KP_PORT_KIND_HASH& kinds = input ? m_kp_in_port_types : m_kp_out_port_types;
            for (const std::string& port : *lists[h]) {
                auto k = kinds.find(cname + "," + port);
                // A port without a stored kind is written as a plain IN or OUT.
                const DEV_KP_HARDCELL_PORT_TYPE_ENUM kind = k == kinds.end() ? DEV_KP_HARDCELL_PORT_TYPE_SW : k.get_value();
                if (kind == DEV_KP_HARDCELL_PORT_TYPE_SW)
                    out.sprintf("\t%s\t%s\n", input ? "IN" : "OUT", port.c_str());
                else
                    out.sprintf("\t%s_%s\t%s\n", dstr_get_debug_string(kind), input ? "IN" : "OUT", port.c_str());
            }
        }
        out.sprintf("end\n\n");
    }
    out.close(true);
    // The flag is read after the close, so the answer covers the whole of the writing.
    return !out.write_failed();
}

// Reads records into libraries that already exist; it creates none. It calls itself for include
// lines, each file having its own archive and line counter, so messages give the position in the
// file being read.
void DEV_KP_INFO_BODY::read_library_file(const FIO_PATH& path) {
    dev_debug_printf("Reading library data from %s", path.filename().c_str());
    // The scope lives until the function returns, so nested files are read while it is still in
    // force. A refusal is raised before the file is opened.
    DEV_GRAMMAR_INCLUDE_SCOPE scope(DEV_STRING(path.fullpath().c_str()));
    if (!scope.ok()) VX_INTERNAL_ERRORF("%s", scope.message().c_str());
    DEV_ARCHIVE archive(0);
    if (!open_regular(archive, path)) VX_INTERNAL_ERROR("Failed opening the input library file");
    int line_number = 0;
    DEV_KP_TEXT_INPUT in{path, archive, &line_number};
    INFO_PATTERNS& p = patterns();
    DEV_STRING line;
    while (in.next(line)) {
        if (p.type.match(line)) {
            const std::string name = dev_kp_group(p.type, 1);
            const DEV_KP_RECORD_ENUM type = dstr_get_dev_kp_record_enum_by_string(name.c_str());
            if (type < DEV_KP_RECORD_BEGIN || type >= DEV_KP_RECORD_END)
                DEV_KP_FAIL(in, "Error: Invalid library type string " + name);
            DEV_KP_LIBRARY* lib = get_library_of_type(type);
            if (lib == nullptr) DEV_KP_FAIL(in, name + " Library is not applicable to the current device! Error: ");
            const long long before = MEM_MANAGER::current_total_memory();
            // Consumes the records from the shared archive and moves the line counter along; the
            // next type or include line is then handled by this loop.
            const int records = lib->read_library(path, &archive, &line_number, m_family);
            dev_debug_printf("Read %d records from %s into %s library", records, path.filename().c_str(), name.c_str());
            // The test also keeps the average below from dividing by zero. Growth of 20480 bytes
            // over 10 records is reported as a delta of 20 KB and 2048 bytes per record.
            if (records > 0) {
                const long long after = MEM_MANAGER::current_total_memory();
                dev_debug_printf("Total memory (KB) before: %lu, after: %lu, delta: %lu",
                                 static_cast<unsigned long>(before / 1024), static_cast<unsigned long>(after / 1024),
                                 static_cast<unsigned long>((after - before) / 1024));
                dev_debug_printf("Average Bytes per record for ASCII read (higher than PDB): %d",
                                 static_cast<int>((after - before) / records));
            }
        } else if (p.include.match(line)) {
            read_library_file(FIO_PATH(dev_kp_group(p.include, 1)));
        } else if (!skippable(p, line)) {
            DEV_KP_FAIL(in, std::string("Error: (KP_INFO_BODY) Unexpected non-empty non-comment line ") + line.c_str());
        }
    }
    archive.close(true);
}

void DEV_KP_INFO_BODY::write_library_header(DEV_ARCHIVE& out) const {
    out.sprintf("#######################################################\n");
    out.sprintf("### Information written on %s ###\n", gen_get_current_date_and_time().c_str());
    out.sprintf("#######################################################\n");
    // The family is written as a comment because read_library_file knows no property lines and
    // would reject it.
    out.sprintf("\n# INT_FAMILY_ENUM = %s\n\n", dstr_get_debug_string(m_family));
}

// With one file, the libraries follow each other in slot order behind a single header. With
// separate files, each library gets its own file and header.
bool DEV_KP_INFO_BODY::write_libraries(const FIO_PATH& path, int compression_level, bool separate_files) const {
    if (!separate_files) {
        DEV_ARCHIVE out(compression_level);
        dev_debug_printf("Writing library data to %s", path.filename().c_str());
        if (!out.open(FIO_PATH(path.fullpath()), DEV_ARCHIVE::WRITE)) return false;
        write_library_header(out);
        for (DEV_KP_LIBRARY* lib : m_libs)
            if (lib) lib->write_library(&out, m_family);
        out.close(true);
        return !out.write_failed();
    }
    // Every file is tried; the answer is false when any cannot be written.
    bool all_opened = true;
    for (DEV_KP_LIBRARY* lib : m_libs) {
        if (lib == nullptr) continue;
        DEV_ARCHIVE out(compression_level);
        FIO_PATH file = path;
        std::string base = path.base() + "_" + dstr_get_debug_string(lib->get_record_type());
        // The caller's base name is lower-cased too: "Kp" and a type printed as "ABC" give
        // "kp_abc". The bulk archives add "_lib" to such a name, these text files do not.
        gen_tolower(base);
        file.base(base);
        dev_debug_printf("Writing %s library data to %s", dstr_get_debug_string(lib->get_record_type()),
                         file.filename().c_str());
        if (!out.open(FIO_PATH(file.fullpath()), DEV_ARCHIVE::WRITE)) {
            all_opened = false;
            continue;
        }
        write_library_header(out);
        lib->write_library(&out, m_family);
        out.close(true);
        // A failed write counts like a failed open, but the remaining libraries are still written.
        if (out.write_failed()) all_opened = false;
    }
    return all_opened;
}
