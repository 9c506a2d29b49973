// The basic-data archive reader over arbitrary bytes. Input that starts like
// an archive file is read as a file; anything else is taken as a segment
// payload behind a valid checksum, so that the object decoder is reached. A
// damaged archive raises PDB_DATABASE_EXCEPTION or ends in an internal error;
// a crash, a leak or a sanitizer report is a bug. What reads is written and
// read again to the same body.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../tests/devcore/basic_info_compare.h"
#include "../../tests/vx_test_support.h"
#include "diagpost.h"
#include "pdb_sys.h"
#include "persiststore.h"

namespace {

std::string scratch(const char* tag) {
    return vxtest::PROCESS_SCRATCH::get("fuzz_basic_info_archive").path(std::string(tag) + ".ddb");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    msg_set_post_sink([](const MSG_POSTED&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string input = scratch("in"), output = scratch("out");
    std::string file(reinterpret_cast<const char*>(bytes), size);
    if (file.compare(0, 5, "VXPDB") != 0) {
        const std::vector<unsigned char> image = pdb_archive_image(
            PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension(),
            std::vector<unsigned char>(bytes, bytes + size), size % 2 == 1);
        file.assign(image.begin(), image.end());
    }
    vxtest::write_file(input, file);
    DEV_BASIC_INFO_BODY* body = nullptr;
    try {
        body = DEV_BASIC_INFO_BODY::load_hdr_from_pdb(FIO_PATH(input));
    } catch (const PDB_DATABASE_EXCEPTION&) {
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    if (body) {
        if (body->write_hdr_to_pdb(FIO_PATH(output), 1)) {
            DEV_BASIC_INFO_BODY* again = DEV_BASIC_INFO_BODY::load_hdr_from_pdb(FIO_PATH(output));
            const std::string difference = again ? devtest::basic_info_differences(*body, *again) : "not read back";
            if (!difference.empty()) {
                std::fprintf(stderr, "round trip differs: %s\n", difference.c_str());
                std::abort();
            }
            delete again;
        }
        delete body;
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    return 0;
}
