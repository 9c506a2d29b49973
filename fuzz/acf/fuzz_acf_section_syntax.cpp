// Arbitrary bytes as a section-syntax file of each kind (the first byte
// chooses the kind): the parser must end (open block comments, long skips,
// any byte), and every section, list and refused-assignment report of the
// file must be reachable. Reading the same bytes again gives the same file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "acf_file.h"
#include "acf_msgs.h"
#include "acf_test_storage.h"

namespace {

std::string describe(ACF_FILE& file) {
    std::string out;
    for (ACF_SECTION* s : *file.get_sections(ACF_SECTION_TYPE_NONE, nullptr)) {
        out += std::to_string(static_cast<int>(s->get_type())) + "(" + s->get_identifier() + "){";
        for (ACF_ASSIGNMENT* a : *s->get_assignment_list(ACF_VARIABLE_TYPE_NONE)) {
            out += a->get_source();
            out += '>';
            out += a->get_target();
            out += ':';
            out += a->get_variable_string();
            out += '=';
            out += a->get_unmodified_value(true);
            out += ';';
        }
        out += '}';
    }
    out += "|" + std::to_string(file.get_refused_assignment_count());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ACF_FILE_TYPE_ENUM type = static_cast<ACF_FILE_TYPE_ENUM>(1 + data[0] % 5);
    const char* text = reinterpret_cast<const char*>(data + 1);
    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT_FACTORY factory(&storage);
    ACF_FILE first("/fuzz/old.csf", type, &factory);
    acf_parse_section_syntax(&first, text, size - 1);
    ACF_FILE second("/fuzz/old.csf", type, &factory);
    acf_parse_section_syntax(&second, text, size - 1);
    const std::string a = describe(first), b = describe(second);
    if (a != b) {
        std::fprintf(stderr, "two reads differ:\n%s\n%s\n", a.c_str(), b.c_str());
        std::abort();
    }
    std::unique_ptr<MSG_I> message(acf_new_msg_iacf_acf_assignment_info("fuzz"));
    first.report_refused_assignments(message.get());
    for (ACF_SECTION* s : *first.get_sections(ACF_SECTION_TYPE_NONE, "x"))
        for (ACF_ASSIGNMENT* asgn : *s->get_assignment_list(ACF_VARIABLE_TYPE_NONE))
            s->find_assignment(asgn->get_source(), asgn->get_target(), asgn->get_type(), asgn->get_variable_string(),
                               asgn->get_unmodified_value(false), false);
    return 0;
}
