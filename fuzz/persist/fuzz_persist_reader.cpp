// Reads arbitrary bytes as an archive of the test class graph. Input that
// starts like an archive file is read as a file; anything else is taken as a
// segment payload behind a valid checksum, so that the object decoder itself
// is reached. Input that starts with "INFL" is a stored stream (after a u32
// payload size) that the reader's inflater must refuse as zlib does (with
// zlib's code) or take with the bytes zlib gives; it may also take one that
// breaks a rule it does not check (a reserved code) where zlib refuses it.
// A PDB_DATABASE_EXCEPTION or an internal error is a fine
// outcome; a crash, a leak or a sanitizer report is a bug.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "fuzz_persist__pdb_auto.h"
#include "test_graph.h"
#include "vx_test_support.h"

namespace {

void read_graph(const std::vector<unsigned char>& bytes) {
    static vxtest::MEMORY_FILE file("fuzz_persist");
    if (!file.assign(bytes.data(), bytes.size())) return;
    try {
        PDB_ARCHIVE archive(file.path().c_str());
        PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        TP_NODE* root = nullptr;
        if (pdb_read_root(reader, root)) delete root;
    } catch (const PDB_DATABASE_EXCEPTION&) {
    } catch (const ERR_MSG_EXCEPTION&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_persist_pdb_register_classes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    static const char magic[] = "VXPDB";
    if (size >= 8 && std::memcmp(data, "INFL", 4) == 0) {
        std::uint32_t out_size;
        std::memcpy(&out_size, data + 4, 4);
        out_size %= 1u << 20;
        std::vector<unsigned char> by_read(out_size), by_zlib(out_size);
        const int rc = pdb_inflate_stored(data + 8, size - 8, by_read.data(), out_size, PDB_INFLATE_AS_READ);
        const int zrc = pdb_inflate_stored(data + 8, size - 8, by_zlib.data(), out_size, PDB_INFLATE_ZLIB);
        if ((rc != zrc && !(rc == 0 && zrc == Z_DATA_ERROR)) || (rc == 0 && zrc == 0 && by_read != by_zlib))
            __builtin_trap();
        return 0;
    }
    if (size >= 5 && std::memcmp(data, magic, 5) == 0) {
        read_graph(bytes);
    } else {
        read_graph(pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", bytes, (size % 2) == 1));
    }
    return 0;
}
