// The device-database grammar over arbitrary bytes with the small test
// schema: reading may report errors or end in an internal error, never
// crash or hang. What was read, written and read again must read without an
// error, and a second write and read must give the same data again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tests/grammar/grammar_schema.h"
#include "../../tests/vx_test_support.h"
#include "diagpost.h"

namespace {

// The input and the text written from it, in memory only.
vxtest::MEMORY_FILE& memory_file(bool output) {
    static vxtest::MEMORY_FILE in("fuzz_grammar_in"), out("fuzz_grammar_out");
    return output ? out : in;
}

bool read_into(const std::string& path, GT_DATA& data, bool fatal, bool slash_comments, int* errors) {
    DEV_GRAMMAR_READER reader;
    reader.set_fatal(fatal);
    reader.set_include_mode(DEV_GRAMMAR_INCLUDE_RELATIVE);
    reader.set_comment_style(slash_comments ? DEV_GRAMMAR_READER::COMMENT_HASH_BAR_SLASH
                                            : DEV_GRAMMAR_READER::COMMENT_HASH);
    gt_bind_schema(reader, data);
    const bool ok = reader.read(FIO_PATH(path));
    if (errors) *errors = reader.error_count();
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Debug lines go nowhere.
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const bool slash_comments = size > 0 && (bytes[0] & 1);
    const std::string& input = memory_file(false).path();
    if (!memory_file(false).assign(bytes, size)) return 0;

    // Fatal reading: an internal error is an acceptable end.
    try {
        GT_DATA fatal;
        read_into(input, fatal, true, slash_comments, nullptr);
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    if (DEV_GRAMMAR_INCLUDE_SCOPE::depth() != 0) std::abort();

    GT_DATA first;
    try {
        read_into(input, first, false, slash_comments, nullptr);
    } catch (const ERR_MSG_EXCEPTION&) {
        return 0;  // internal errors of the owners are not the grammar's
    }
    // The text of what was read reads back without an error, and again to
    // the same data.
    const DEV_STRING text1 = gt_write_data(first);
    const std::string& written = memory_file(true).path();
    if (!memory_file(true).assign(text1.data(), text1.size())) return 0;
    GT_DATA second;
    int errors = 0;
    if (!read_into(written, second, false, slash_comments, &errors) || errors != 0) std::abort();
    const DEV_STRING text2 = gt_write_data(second);
    if (!memory_file(true).assign(text2.data(), text2.size())) return 0;
    GT_DATA third;
    if (!read_into(written, third, false, slash_comments, &errors) || errors != 0) std::abort();
    if (!(third == second)) std::abort();
    return 0;
}
