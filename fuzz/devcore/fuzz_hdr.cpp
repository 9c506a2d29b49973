// The basic-data text reader over arbitrary bytes, plain or (when the first
// byte is odd) as one zlib stream. A read may end in an internal error,
// never a crash or a hang; what was read is written, read again and must
// give the same body.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../tests/devcore/basic_info_compare.h"
#include "../../tests/vx_test_support.h"
#include "../../tests/vx_test_zlib.h"
#include "dev_grammar.h"
#include "diagpost.h"

namespace {

std::string scratch(const char* tag) {
    return vxtest::PROCESS_SCRATCH::get("fuzz_hdr").path(std::string(tag) + ".hdr");
}

bool is_word(const DEV_STRING& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Whether the writer's text reads back to the same body: no ENUM value the
// writer leaves out, and every descriptor still named and of the kind its
// name gives (a file can rename a descriptor or change its kind after its
// header; the text then names it differently).
bool round_trips(const DEV_BASIC_INFO_BODY& b) {
    const int left_out[] = {DEV_DEVICE_GENERIC, DEV_FAMILY_GENERIC, DEV_PART_GENERIC.m_value, 17, 59};
    for (int k = 0; k < 5; ++k) {
        const auto key = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(k);
        if (b.is_valid_enum_enum(key) && b.get_enum_data(key) == left_out[k]) return false;
    }
    for (const DEV_LOCATION_DESC* l : b.get_location_descs()) {
        const DEV_STRING& name = l->get_string_data(static_cast<DEV_LOCATION_DESC_STRING_DATA_ENUM>(0));
        if (!is_word(name) || dstr_get_dev_location_enum_by_string(name.c_str()) != l->get_location_enum()) return false;
    }
    for (const DEV_ELEMENT_DESC* e : b.get_element_descs()) {
        const DEV_STRING& name = e->get_string_data(static_cast<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(0));
        if (!is_word(name) || dstr_get_dev_element_enum_by_string(name.c_str()) != e->get_element_enum()) return false;
    }
    for (auto it = b.get_port_hash().begin(); it != b.get_port_hash().end(); ++it)
        if (!is_word(DEV_STRING(it.get_key().c_str()))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes), size);
    const bool compressed = size > 0 && (bytes[0] & 1);
    const std::string input = scratch("in"), output = scratch("out");
    vxtest::write_file(input, compressed ? vxtest::deflate_text(text, 6) : text);
    DEV_BASIC_INFO_BODY first;
    bool read = true;
    try {
        first.read_hdr_file(FIO_PATH(input));
    } catch (const ERR_MSG_EXCEPTION&) {
        read = false;
    }
    if (DEV_GRAMMAR_INCLUDE_SCOPE::depth() != 0) std::abort();
    if (read) {
        try {
            first.write_hdr_file(FIO_PATH(output), compressed ? 9 : 0);
        } catch (const ERR_MSG_EXCEPTION&) {
            read = false;  // a body the writer refuses (a port without its type)
        }
    }
    if (read && round_trips(first)) {
        DEV_BASIC_INFO_BODY second;
        second.read_hdr_file(FIO_PATH(output));
        const std::string difference = devtest::basic_info_differences(first, second);
        if (!difference.empty()) {
            std::fprintf(stderr, "round trip differs: %s\n", difference.c_str());
            std::abort();
        }
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    return 0;
}
