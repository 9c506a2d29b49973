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
#include "acf/acf_round_trip_texts.h"
#include "vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vxtest::MEMORY_FILE file("line");
    acftest::ROUND_TRIP_TEXTS texts = acftest::texts_from_bytes(data, size);
    for (std::string& t : texts.texts)
        if (!t.empty() && t[0] == '-') t.insert(t.begin(), 'x');
    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT* a = acftest::make_round_trip_assignment(storage, texts);
    if (a == nullptr) return 0;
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
    if (!acftest::is_expected_record(a, storage.top_level_entity, got)) {
        std::fprintf(stderr, "line: %s\nwant: %s\ngot:  %s\n", line.c_str(), want.c_str(), got.c_str());
        std::abort();
    }
    return 0;
}
