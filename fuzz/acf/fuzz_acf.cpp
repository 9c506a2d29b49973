// Arbitrary bytes through the catalogue's text helpers and its by-name scans.
// The first byte chooses the quoting flag; the rest, up to the first zero, is
// the text. Checked properties: quoting leaves a text without special
// characters unchanged and otherwise wraps it in double quotes; removing
// escape backslashes never lengthens the text; the obsolete-name test agrees
// with a plain case-insensitive scan of the list; the argument and trait
// lookups give a row whose name, option or trait name matches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "acf_table.h"
#include "basicutil.h"

namespace {

bool scan_obsolete(const char* name) {
    if (!*name) return false;
    for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v)
        if (gen_stricmp(acf_variable_type_to_string(static_cast<ACF_VARIABLE_TYPE_ENUM>(v)), name) == 0) return false;
    for (int i = 0; acf_table_string(acf_obsolete_variable_names[i]); ++i)
        if (gen_stricmp(acf_table_string(acf_obsolete_variable_names[i]), name) == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool escape_quotes = data[0] & 1;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string text(bytes.c_str());

    const std::string quoted = acf_quote_value_if_needed(bytes, escape_quotes);
    if (bytes.find_first_of("\t \"#(),-:;<=>{}") == std::string::npos) {
        if (quoted != bytes) std::abort();
    } else if (quoted.size() < bytes.size() + 2 || quoted.front() != '"' || quoted.back() != '"') {
        std::abort();
    }

    std::string buffer = text;
    acf_remove_escape_backslashes(&buffer[0]);
    if (std::strlen(buffer.c_str()) > text.size()) std::abort();

    if (acf_is_obsolete_assignment_name(text.c_str()) != scan_obsolete(text.c_str())) std::abort();

    const ACF_ARGUMENT_TYPE_ENUM argument = acf_convert_argument_string_to_enum(text.c_str());
    if (argument != ACF_ARGUMENT_TYPE_NONE && gen_stricmp(acf_convert_argument_to_string(argument), text.c_str()) != 0 &&
        gen_stricmp(acf_get_argument_vsf_name(argument), text.c_str()) != 0 &&
        gen_stricmp(acf_get_argument_ui_name(argument), text.c_str()) != 0)
        std::abort();

    const ACF_VARIABLE_TRAIT_TYPE_ENUM trait = acf_string_to_variable_trait(text.c_str());
    if (trait != ACF_VARIABLE_TRAIT_TYPE_GENERIC_TRAIT &&
        gen_stricmp(acf_variable_trait_to_string(trait), text.c_str()) != 0)
        std::abort();
    return 0;
}
