// Arbitrary bytes through the four value-text conversions. The first byte
// chooses the variable (by value type) and the default-unit flag; the rest,
// up to the first zero, is the text. Checked properties: the escaped text
// holds no control character and no special character without its
// backslash, and reads back to the text; a canonical time converts to
// itself again; a cleaned node name ends in no white space and is never
// longer; the user-friendly form never lengthens a text that is
// not a time (nor an enumeration, whose user string may be longer).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "acf/acf_tcl_as_read.h"
#include "acf_manager_seam.h"
#include "acf_string_helpers.h"
#include "acf_table.h"
#include "diagpost.h"

namespace {

struct NO_PROJECT : ACF_CATALOGUE_MANAGER {
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM, const char*, bool, DEV_FAMILY_ENUM) override {
        return nullptr;
    }
};

ACF_VARIABLE_TYPE_ENUM variable_of_type(int type) {
    static ACF_VARIABLE_TYPE_ENUM first[10] = {};
    static bool made = false;
    if (!made) {
        for (auto it = acf_begin_const_iter_for_acf_variable_type_enum();
             it != acf_end_const_iter_for_acf_variable_type_enum(); ++it) {
            const int t = acf_get_value_type(*it);
            if (t > 0 && t < 10 && first[t] == ACF_VARIABLE_TYPE_NONE) first[t] = *it;
        }
        made = true;
    }
    return type > 0 && type < 10 ? first[type] : ACF_VARIABLE_TYPE_NONE;
}

// The text Tcl reads from an escaped word: each backslash drops, the
// character after it stays.
std::string unescaped(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        out.push_back(s[i]);
    }
    return out;
}

bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static NO_PROJECT no_project;
    static bool setup = [] {
        acf_catalogue_set_manager(&no_project);
        msg_set_post_sink([](const MSG_POSTED&) {});
        return true;
    }();
    (void)setup;
    const int type = data[0] % 10;
    const bool assume_unit = (data[0] / 10) & 1;
    const std::string text(std::string(reinterpret_cast<const char*>(data) + 1, size - 1).c_str());

    // Escaping.
    const std::string escaped = acf_escape_tcl_value(text);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(escaped[i]);
        if (c < 0x20) std::abort();
        if (c == '\\') {
            if (i + 1 >= escaped.size()) std::abort();
            ++i;
            continue;
        }
        if (c == '{' || c == '}' || c == '[' || c == ']' || c == '$' || c == '"') std::abort();
    }
    if (unescaped(escaped) != acftest::as_read(text)) std::abort();

    // Canonical times are a fixed point.
    std::string time = text;
    if (acf_convert_time_value_to_canonical_form(time)) {
        std::string again = time;
        if (acf_convert_time_value_to_canonical_form(again) || again != time) std::abort();
    }

    // Node names.
    std::string node;
    acf_normalize_node_name(text.c_str(), &node);
    if (node.size() > text.size()) std::abort();
    if (!node.empty() && is_ws(node.back())) std::abort();

    // The user-friendly form.
    const ACF_VARIABLE_TYPE_ENUM variable = variable_of_type(type);
    std::string friendly = text;
    acf_string_to_user_friendly(friendly, variable, assume_unit);
    const int value_type = acf_get_value_type(variable);
    if (value_type != 6 && value_type != 7 && value_type != 8 && friendly.size() > text.size()) std::abort();
    return 0;
}
