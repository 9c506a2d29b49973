// The hard-block file reader over arbitrary bytes: a damaged file is refused
// (null) and leaves the factory without blocks; a file read is sound.
#include <cstdint>
#include <cstdlib>

#include "fuzz_dbcm_support.h"
#include "hardblocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dbcmfuzz::silence();
    const std::string& path = dbcmfuzz::write_input("fuzz_hard_block_input.ddb", data, size);
    IHC_FACTORY_MANAGER factory;
    IHC_BLOCK* top = factory.load_block_from_pdb(path.c_str());
    if (!top) {
        if (factory.num_blocks() != 0) std::abort();
        return 0;
    }
    if (!top->check_tree().empty()) std::abort();
    // Every port id of the tree has a path that leads back to it.
    const uint64_t total = top->total_port_count();
    for (uint64_t id = 0; id < total && id < 256; ++id) {
        const std::string p = top->get_path_by_port_id(VGL::UID32(static_cast<unsigned>(id)), &factory);
        if (p.empty()) std::abort();
    }
    return 0;
}
