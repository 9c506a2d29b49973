// Reads arbitrary bytes as a delay-model archive. Input that starts like an
// archive file is read as a file; anything else is taken as the payload of
// the model's segment behind a valid checksum, so that the body's decoder
// itself is reached. No body (the archive's message posted) is a fine
// outcome; a crash, a leak or a sanitizer report is a bug.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_fitter_delay_info_body.h"
#include "../../tests/vx_test_support.h"

namespace {

const char* const kSegment = "normal_fdi";

const std::string& scratch_path() {
    static const std::string path = vxtest::PROCESS_SCRATCH::get("fuzz_dygr_archive").path("input.ddb");
    return path;
}

void read_body(const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(scratch_path().c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    delete DYGR_FITTER_DELAY_INFO_BODY::read_body_from_archive(scratch_path(), kSegment);
    std::remove(scratch_path().c_str());
}

}  // namespace

// The archive's message of every refused input is expected: it is not printed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    msg_set_post_sink([](const MSG_POSTED&) {});
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    static const char magic[] = "VXPDB";
    if (size >= 5 && std::memcmp(data, magic, 5) == 0)
        read_body(bytes);
    else
        read_body(pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, kSegment, "ddb", bytes, (size % 2) == 1));
    return 0;
}
