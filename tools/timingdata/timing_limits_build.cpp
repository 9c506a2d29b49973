// Writes the timing-limit text of every device of the families that the
// rule table names ("ddb_<device>_timing_limits.txt" where the device's
// files are) and reads each back with the timing library's own reader. The
// first device of each family leaves out the limits the table marks
// "lacks", so that the rules meet a device without them.
//
// usage: vornexa_timing_limits_build FAMILY_INFO_TEXT DDB_DIR RULE_TABLE
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dev_family_info_mgr_body.h"
#include "dev_path.h"
#include "diagpost.h"
#include "timingdata.h"
#include "vx_sample_build.h"

namespace {

// One rule of the table, applied to each device whose family name is in `families`.
struct LIMIT {
    std::set<std::string> families;  // debug names
    std::string line;                // id, index, nodes, value as the text holds them
    bool first_device_lacks;
};

// Unlike a getline loop, this keeps an empty last cell: "a\tb\t" gives 3 cells, and an empty line
// gives 1. The exact cell count in `read_rules` relies on that.
std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t from = 0, at;
    while ((at = line.find('\t', from)) != std::string::npos) {
        cells.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    cells.push_back(line.substr(from));
    return cells;
}

bool read_rules(const std::string& path, std::vector<LIMIT>* limits) {
    std::ifstream in(path);
    if (!in) return vxsample::fail("%s:0: cannot read", path.c_str());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (++n == 1) continue;
        const std::vector<std::string> c = cells_of(line);
        // A blank line yields one cell and therefore fails here; the table may not contain any
        // after its heading.
        if (c.size() != 6 || (c[5] != "has" && c[5] != "lacks"))
            return vxsample::fail("%s:%d: expected families, id, index, nodes, value, has or lacks", path.c_str(), n);
        LIMIT l;
        std::istringstream words(c[0]);
        std::string w;
        while (words >> w) l.families.insert(w);
        // The four middle cells are joined again with tabs and not interpreted; the reader in
        // `write_and_read_back` is what judges them.
        l.line = c[1] + "\t" + c[2] + "\t" + c[3] + "\t" + c[4];
        l.first_device_lacks = c[5] == "lacks";
        limits->push_back(l);
    }
    return true;
}

// `count` is the number of limit lines in `text`, without its "#" heading line.
bool write_and_read_back(const std::string& path, const std::string& text, std::size_t count) {
    const std::string temporary = path + ".writing";
    {
        // The inner block closes the stream before the rename. The explicit flush makes a failed
        // write show up while the old file at `path` is still untouched.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return vxsample::fail("cannot write %s", temporary.c_str());
    }
    // The temporary name lies in the same directory, so on POSIX the rename replaces an older file
    // in one step and no reader sees half a text.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return vxsample::fail("cannot write %s", path.c_str());
    std::string error;
    std::unique_ptr<DTM_TIMING_INFO> info(DTM_TIMING_INFO::read_file(path, &error));
    if (!info) return vxsample::fail("%s", error.c_str());
    // Catches lines that the reader passed over without an error, which a successful read alone
    // would not show.
    if (info->size() != count)
        return vxsample::fail("%s holds %zu limits, %zu written", path.c_str(), info->size(), count);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    return vxsample::run(argc, argv, "vornexa_timing_limits_build", "FAMILY_INFO_TEXT DDB_DIR RULE_TABLE",
                         [](const std::vector<std::string>& args) {
        std::vector<LIMIT> limits;
        // The rules are read first, so a malformed table stops the tool before the catalogue is
        // loaded or a file written.
        if (!read_rules(args[2], &limits)) return false;
        DEV_FAMILY_INFO_MGR_BODY* body = vxsample::open_catalogue(args[0], args[1]);
        if (!body) return false;
        std::set<int> families_seen;
        int written = 0;
        const bool ok = vxsample::for_each_device([&](DEV_DEVICE_ENUM device, const std::string&) {
            const DEV_FAMILY_ENUM family = body->get_family_of(device);
            const std::string family_name = dstr_get_debug_string(family);
            // `insert` answers true only when the family was not yet in the set, which marks the
            // first device in catalogue order.
            const bool first = families_seen.insert(static_cast<int>(family)).second;
            std::string text = "# Timing limits of the sample device " + std::string(dstr_get_debug_string(device)) +
                               " (generated)\n";
            std::size_t count = 0;
            for (const LIMIT& l : limits) {
                // With two matching rules, one "has" and one "lacks", the family's first device
                // gets 1 limit and the next device gets 2.
                if (!l.families.count(family_name) || (first && l.first_device_lacks)) continue;
                text += l.line + "\n";
                ++count;
            }
            // No file is written for a device without limits, and it does not use up its family's
            // place as first: the erase lets the next device of that family be treated as first
            // instead.
            if (count == 0) {
                families_seen.erase(static_cast<int>(family));
                return true;
            }
            FIO_PATH path;
            DEV_PATH::build_device_level_file_path(
                family, device, std::string(dstr_get_debug_string(device)) + "_timing_limits.txt", &path);
            ++written;
            return write_and_read_back(path.fullpath(), text, count);
        });
        // Reached with nothing written when no rule applied to a device, for instance because the
        // family names in the table are not spelled as the debug names. Testing `ok` first keeps
        // this message from following a failure that was already reported.
        if (ok && written == 0) return vxsample::fail("no device of the families in %s", args[2].c_str());
        return ok;
    });
}
