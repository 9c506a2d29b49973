// Writes the seed corpus of the FDI cache fuzzer in the cache's current
// layout: built_cache, the delay-model archive that a whole build of the
// fuzzer's die writes with the FDI cache on. Usage: make_dygr_cache_seeds DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "diagpost.h"
#include "dygr_fdi_cache.h"
#include "dygr_cache_seed_die.h"
#include "dygr_fitter_delay_info_builder.h"
#include "startupopts.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_dygr_cache_seeds DIR\n";
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    dygrtest::PROFILE_DEVICE device(dygrtest::cache_seed_options());
    if (!device.ready()) {
        std::cerr << "make_dygr_cache_seeds: the profile device could not be made\n";
        return 1;
    }
    cfg_test_clear_all();
    try {
        auto body = device.new_body();
        const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
        DYGR_FITTER_DELAY_INFO_BUILDER builder(body.get(), &options);
        builder.build();
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::cerr << "make_dygr_cache_seeds: the build failed: " << e.what() << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::filesystem::copy_file(device.archive_path(), out / "built_cache",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        std::cerr << "make_dygr_cache_seeds: cannot copy " << device.archive_path() << " to " << (out / "built_cache")
                  << ": " << ec.message() << "\n";
        return 1;
    }
    // The seed must pass the reader's checks against the fuzzer's die, or the fuzzer stops it there.
    try {
        std::unique_ptr<DYGR_FDI_CACHE> cache(DYGR_FDI_CACHE::read_checked((out / "built_cache").string(), device.die()));
        if (!cache) {
            std::cerr << "make_dygr_cache_seeds: " << (out / "built_cache") << " does not pass the cache's checks\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "make_dygr_cache_seeds: " << (out / "built_cache") << " cannot be read: " << e.what() << "\n";
        return 1;
    }
    std::cout << (out / "built_cache").string() << "\n";
    return 0;
}
