// Build step: writes the installation's default-settings file
// ("assignment_defaults.vdf") into the directory given, the library
// directory of the build.
#include <cstdio>
#include <string>

#include "acf_default_changes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <library directory>\n", argv[0]);
        return 2;
    }
    std::string path;
    if (!acf_write_default_settings_file(argv[1], nullptr, 0, 0, nullptr, &path)) {
        std::fprintf(stderr, "%s: cannot write %s (it exists or the directory is not writable)\n", argv[0],
                     path.c_str());
        return 1;
    }
    return 0;
}
