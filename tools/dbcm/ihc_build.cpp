// Builds hard-block files from their text form (see platform/hardblocks/hardblocks.h):
//   vornexa_ihc_build IN.ihc OUT.ddb [IN.ihc OUT.ddb ...]
//   vornexa_ihc_build --manifest FILE   (lines "IN.ihc OUT.ddb")
// Used for the test fixtures and the sample device database.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "hardblocks.h"

namespace {
// Reads the whole file through its stream buffer, in binary mode, so line ends reach the parser
// unchanged. Only a failed open gives false; text is then left as it was.
bool read_text(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Makes each prefix that ends before a slash, outermost first, since mkdir creates one level only:
// "a/b/c.ddb" makes "a", then "a/b". Starting at 1 skips the root slash of an absolute path.
// Results are ignored because a directory that already exists also makes mkdir fail.
void make_parent_directories(const std::string& path) {
    for (std::size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0777);
}

bool build(const std::string& in, const std::string& out) {
    std::string text, error;
    if (!read_text(in, text)) {
        std::fprintf(stderr, "ihc_build: cannot read %s\n", in.c_str());
        return false;
    }
    // Each job has a factory of its own, which stays alive until the block read with it has been
    // written.
    IHC_FACTORY_MANAGER factory;
    IHC_BLOCK* top = ihc_read_text_form(text, factory, &error);
    if (!top) {
        std::fprintf(stderr, "ihc_build: %s: %s\n", in.c_str(), error.c_str());
        return false;
    }
    make_parent_directories(out);
    if (!IHC_FACTORY_MANAGER::write_block_to_pdb(top, out.c_str())) {
        std::fprintf(stderr, "ihc_build: cannot write %s\n", out.c_str());
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> jobs;
    if (argc == 3 && std::string(argv[1]) == "--manifest") {
        std::ifstream m(argv[2]);
        if (!m) {
            std::fprintf(stderr, "ihc_build: cannot read %s\n", argv[2]);
            return 1;
        }
        // Paths are split at white space, so they cannot contain blanks.
        for (std::string in, out; m >> in >> out;) jobs.emplace_back(in, out);
    } else if (argc >= 3 && argc % 2 == 1) {
        // An odd argc means complete pairs: argc 5 gives jobs at i = 1 and 3.
        for (int i = 1; i + 1 < argc; i += 2) jobs.emplace_back(argv[i], argv[i + 1]);
    } else {
        std::fprintf(stderr, "usage: vornexa_ihc_build IN.ihc OUT.ddb [IN.ihc OUT.ddb ...] | --manifest FILE\n");
        return 2;
    }
    // The first failure ends the run; archives already written stay.
    for (const auto& j : jobs)
        if (!build(j.first, j.second)) return 1;
    return 0;
}
