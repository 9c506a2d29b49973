// Arbitrary texts as every field of a freeform assignment: its settings-file
// line is written into a file, which the settings store's line reader reads
// back. The input is split at zero bytes into keyword, value, source,
// target, entity, section identifier, comment and three argument values
// (bytes above 127 folded into ASCII; a leading '-' gets an 'x' in front,
// as such a text would read as an option). The record must hold the texts
// the assignment holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acf/acf_reader_round_trip.h"
#include "vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vxtest::MEMORY_FILE file("line");
    std::string texts[10];
    int field = 0;
    for (size_t i = 0; i < size && field < 10; ++i) {
        if (data[i] == 0) {
            ++field;
            continue;
        }
        const char c = static_cast<char>(data[i] & 0x7f);
        if (c != 0) texts[field].push_back(c);
    }
    for (std::string& t : texts)
        if (!t.empty() && t[0] == '-') t.insert(t.begin(), 'x');
    if (texts[0].empty() || texts[1].empty()) return 0;
    using A = ACF_ASSIGNMENT_TEST_ACCESS;
    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT* a = storage.make(ACF_VARIABLE_TYPE_NONE, texts[0].c_str(), texts[2].c_str(), texts[3].c_str(),
                                     texts[1].c_str(), texts[6].c_str());
    if (!texts[4].empty()) A::set_entity_name(a, texts[4].c_str());
    if (!texts[5].empty()) A::set_section_identifier(a, texts[5].c_str());
    const ACF_ARGUMENT_TYPE_ENUM arguments[] = {ACF_ARGUMENT_TYPE_HDL_VERSION, ACF_ARGUMENT_TYPE_CREATED_BY,
                                                ACF_ARGUMENT_TYPE_LIBRARY};
    for (int i = 0; i < 3; ++i)
        if (!texts[7 + i].empty()) a->add_argument(arguments[i], texts[7 + i].c_str());
    std::string line;
    a->get_variable_tcl_set_command(&line, nullptr);
    if (!file.assign(line)) return 0;
    ACF_MANAGER_READER reader;
    reader.read_file(file.path().c_str(), false, nullptr, false, false);
    if (reader.get_lines_begin() == reader.get_lines_end() || reader.get_lines_end() - reader.get_lines_begin() != 1) {
        std::fprintf(stderr, "the line is not one record: %s\n", line.c_str());
        std::abort();
    }
    const std::string want = acftest::expected_record(a, storage.top_level_entity);
    const std::string got = acftest::record_text(*reader.get_lines_begin());
    if (want != got) {
        std::fprintf(stderr, "line: %s\nwant: %s\ngot:  %s\n", line.c_str(), want.c_str(), got.c_str());
        std::abort();
    }
    return 0;
}
