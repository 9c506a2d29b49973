/*
 * Takes a tool from its command line to its exit status: `run` stores the name that `fail` prints,
 * then calls the body with the arguments. `open_catalogue` and the two loops hand a failure back
 * as null, -1 or false, which the body turns into its own answer. An ERR_MSG_EXCEPTION ends in
 * `run`, except that the manifest loop catches it earlier, while the line being worked on is still
 * known.
 */
#include "vx_sample_build.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "diagpost.h"

namespace vxsample {

namespace {
const char* g_tool = "vornexa_sample_build";
}

bool fail(const char* format, ...) {
    std::fprintf(stderr, "%s: ", g_tool);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return false;
}

int run(int argc, char** argv, const char* tool, const char* usage,
        const std::function<bool(const std::vector<std::string>& args)>& body) {
    g_tool = tool;
    // Usage "RSI_TEXT_DIR DDB_DIR" gives 2 words, so argc must be 3. The argc < 1 test comes first
    // because argc - 1 would turn into a huge unsigned number.
    std::size_t words = 0;
    std::istringstream in(usage);
    for (std::string word; in >> word;) ++words;
    if (argc < 1 || static_cast<std::size_t>(argc - 1) != words) {
        std::fprintf(stderr, "usage: %s %s\n", argc > 0 ? argv[0] : tool, usage);
        return 2;
    }
    try {
        return body(std::vector<std::string>(argv + 1, argv + argc)) ? 0 : 1;
    } catch (const ERR_MSG_EXCEPTION& e) {
        fail("%s", e.text().c_str());
        return 1;
    }
}

int for_each_manifest_line(const std::string& path, std::size_t min_cells,
                           const std::function<bool(const std::vector<std::string>& cells)>& step) {
    std::ifstream manifest(path);
    if (!manifest) {
        fail("cannot read %s", path.c_str());
        return -1;
    }
    int count = 0;
    // Declared outside the try block so that the handler can print it.
    std::string line;
    try {
        while (std::getline(manifest, line)) {
            if (line.empty()) continue;
            std::vector<std::string> cells;
            // An empty cell between tabs is kept, but one after a last tab is not: "a\t\tb" gives
            // 3 cells, "a\tb\t" gives 2.
            std::istringstream in(line);
            for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
            if (cells.size() < min_cells) {
                fail("bad manifest line: %s", line.c_str());
                return -1;
            }
            if (!step(cells)) return -1;
            ++count;
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        fail("%s (%s)", e.text().c_str(), line.c_str());
        return -1;
    }
    return count;
}

DEV_FAMILY_INFO_MGR_BODY* open_catalogue(const std::string& family_text, const std::string& ddb_dir) {
    // "/data/db//" becomes "/data/db", while a lone "/" stays.
    std::string root = ddb_dir;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    gen_set_device_db_fullpath(root.c_str());
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    if (!body->read_family_data(FIO_PATH(family_text))) {
        fail("no catalogue data in %s", family_text.c_str());
        return nullptr;
    }
    return body;
}

bool for_each_device(const std::function<bool(DEV_DEVICE_ENUM device, const std::string& name)>& step) {
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(d);
        std::string name = dstr_get_debug_string(device);
        gen_tolower(name);
        if (!step(device, name)) return false;
    }
    return true;
}

}  // namespace vxsample
