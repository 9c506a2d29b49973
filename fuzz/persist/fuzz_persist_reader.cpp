// Reads arbitrary bytes as an archive of the test class graph. Input that
// starts like an archive file is read as a file; anything else is taken as a
// segment payload behind a valid checksum, so that the object decoder itself
// is reached. A PDB_DATABASE_EXCEPTION or an internal error is a fine
// outcome; a crash, a leak or a sanitizer report is a bug.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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
    if (size >= 5 && std::memcmp(data, magic, 5) == 0) {
        read_graph(bytes);
    } else {
        read_graph(pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", "ddb", bytes, (size % 2) == 1));
    }
    return 0;
}
