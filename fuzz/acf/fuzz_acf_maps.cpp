// Arbitrary bytes through every text lookup of the catalogue's maps, the
// context check and the adding of arguments. The first four bytes choose a
// variable, context flags and an argument; the rest, split at the first zero,
// gives a text and a section identifier. Checked properties: whatever a
// lookup finds carries the text as one of its names (ignoring case); the
// context check answers one of its codes; an argument the record accepts
// stands in it afterwards, once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "acf_context.h"
#include "acf_maps.h"
#include "acf_mgr_input_parameters.h"
#include "basicutil.h"

namespace {

bool same(const char* a, const char* b) { return a && b && gen_stricmp(a, b) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const auto variable = static_cast<ACF_VARIABLE_TYPE_ENUM>((data[0] | (data[1] << 8)) % 1700 - 40);
    const unsigned flags = data[2];
    const auto argument = static_cast<ACF_ARGUMENT_TYPE_ENUM>(data[3] % 13);
    const std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::string text(rest.c_str());
    const std::string id = text.size() < rest.size() ? std::string(rest.c_str() + text.size() + 1) : std::string();
    const char* t = text.c_str();

    if (ACF_ENUM_VALUE_ENUM v = acf_string_to_enum_type_enum(t))
        if (!same(acf_enum_type_to_string(v), t) && !same(acf_enum_type_to_user_string(v), t)) std::abort();
    if (ACF_VARIABLE_TYPE_ENUM v = acf_string_to_variable_type_enum(t))
        if (!same(acf_variable_type_to_string(v), t)) std::abort();
    if (ACF_VARIABLE_TYPE_ENUM v = acf_user_name_to_variable_type_enum(t))
        if (v < 1 || v > ACF_VARIABLE_COUNT) std::abort();
    if (ACF_SECTION_TYPE_ENUM s = acf_string_to_section_type_enum(t))
        if (!same(acf_get_section_name(s), t)) std::abort();
    if (ACF_SECTION_TYPE_ENUM s = acf_user_string_to_section_type(t))
        if (s < 1 || s > ACF_SECTION_COUNT) std::abort();
    if (const char* renamed = acf_convert_old_value_to_new(variable, t, DEV_FAMILY_GENERIC))
        if (!*renamed) std::abort();
    acf_variable_ui_string_to_enum(variable, t, flags & 1);
    acf_is_obsolete_name(t);
    bool specific = false;
    acf_is_tcl_set_command(t, &specific);

    const char* section_id = (flags & 0x80) ? nullptr : id.c_str();
    const int code = acf_check_assignment_context(variable, flags & 1, flags & 2, flags & 4, flags & 8, flags & 16,
                                                  section_id);
    if (code != 0 && (code < 12 || code > 15) && code != 42) std::abort();

    ACF_MGR_INPUT_PARAMETERS par;
    par.set_variable_type(variable);
    if (flags & 0x20) par.set_section_identifier(id.c_str());
    if (flags & 0x40) par.set_entity_name(t);
    const bool added = par.add_argument(argument, t);
    std::vector<ACF_ARGUMENT_TYPE_ENUM> types;
    par.get_argument_types(&types);
    if (added != (types.size() == 1) || (added && types[0] != argument)) std::abort();
    if (added && !par.add_argument(argument, nullptr) && acf_does_argument_require_value(argument) == false)
        std::abort();
    // Copying a record of an unknown variable is an internal error.
    if (variable < ACF_VARIABLE_TYPE_NONE || variable >= ACF_VARIABLE_TYPE_ACF_ACF_LAST_VARIABLE) return 0;
    ACF_MGR_INPUT_PARAMETERS copy(par);
    types.clear();
    copy.get_argument_types(&types);
    if (added != (types.size() == 1)) std::abort();
    return 0;
}
