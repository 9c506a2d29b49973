// Reads arbitrary bytes as the FDI cache of a small profile die. Input that
// starts like an archive file is read as a file; anything else is taken as
// the payload of the cache's segment behind a valid checksum, so that the
// cache's decoder and its checks are reached. The archive's exception or the
// refusal of a cache that does not fit the die are fine outcomes; a crash, a
// leak or a sanitizer report is a bug. The bytes are read from a memory file.
// A cache that passes its checks is then the FDI cache of a delay build over
// a device of the same die: its stages replay the cached kinds (setup,
// node sampling, experiments, LEIM-driven routes) and the build finishes or
// stops with an internal error.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fstream>

#include "diagpost.h"
#include "dygr/dygr_builder_test_support.h"
#include "dygr_cache_seed_die.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_builder.h"
#include "startupopts.h"
#include "routinggraph.h"
#include "routinggraph_tables.h"
#include "vx_test_support.h"

namespace {

const DYGR_DIE_INFO* small_die() {
    static DYGR_DIE_INFO* die = [] {
        DYGR_DIE_INFO* d = new DYGR_DIE_INFO();
        d->set_die_tables(dygr_profile_die(6, dygrtest::k_cache_seed_grid, dygrtest::k_cache_seed_grid));
        return d;
    }();
    return die;
}

// A device of the same die, made once.
dygrtest::PROFILE_DEVICE* small_device() {
    static dygrtest::PROFILE_DEVICE* device = [] {
        auto* d = new dygrtest::PROFILE_DEVICE(dygrtest::cache_seed_options());
        return d->ready() ? d : nullptr;
    }();
    return device;
}

// A delay build whose FDI cache is the archive image.
void build_from(const std::vector<unsigned char>& image) {
    dygrtest::PROFILE_DEVICE* device = small_device();
    if (!device) return;
    {
        std::ofstream out(device->archive_path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        if (!out) return;
    }
    cfg_test_clear_all();
    DMGR_UTILITY::set_current_device(device->device());
    try {
        auto body = device->new_body();
        const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
        DYGR_FITTER_DELAY_INFO_BUILDER builder(body.get(), &options);
        builder.build();
    } catch (const PDB_DATABASE_EXCEPTION&) {
    } catch (const ERR_MSG_EXCEPTION&) {
    }
}

void read_cache(const std::vector<unsigned char>& bytes) {
    // A refused cache posts a warning: kept off the fuzzer's output.
    static const bool quiet = (msg_set_post_sink([](const MSG_POSTED&) {}), true);
    (void)quiet;
    static vxtest::MEMORY_FILE* file = new vxtest::MEMORY_FILE("fuzz_dygr_cache");
    if (file->path().empty() || !file->assign(bytes.data(), bytes.size())) return;
    try {
        std::unique_ptr<DYGR_FDI_CACHE> cache(DYGR_FDI_CACHE::read_checked(file->path(), small_die()));
        if (!cache) return;
        // A cache that passed its checks replays every object of every kind.
        for (int kind = 0; kind < NUM_DYGR_FDI_CACHE_TYPES; ++kind) {
            const auto k = static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(kind);
            for (std::size_t i = 0; i < cache->get_objects(k).size(); ++i) {
                const DYGR_FDI_CACHE_OBJECT* o = cache->get_next_object(k);
                if (const DYGR_FDI_PATH* p = o->cast_to_path()) (void)p->get_path_gid();
            }
        }
        cache->dump_stats();
        cache.reset();
        build_from(bytes);
    } catch (const PDB_DATABASE_EXCEPTION&) {
    } catch (const ERR_MSG_EXCEPTION&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    static const char magic[] = "VXPDB";
    if (size >= 5 && std::memcmp(data, magic, 5) == 0)
        read_cache(bytes);
    else
        read_cache(pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "_fdi_cache", "ddb", bytes, (size % 2) == 1));
    return 0;
}
