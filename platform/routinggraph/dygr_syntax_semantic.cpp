// Keyword lookup and value readers of the delay-model text files.
#include "dygr_syntax_semantic.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "diagpost.h"

namespace {

const std::unordered_map<std::string, int>& keyword_index() {
    static const std::unordered_map<std::string, int> index = [] {
        std::unordered_map<std::string, int> m;
        for (int i = 0; i < NUM_DYGR_SEMANTIC_KEYWORDS; ++i)
            if (DYGR_SEMANTIC_KEYWORD_TEXTS[i]) m.emplace(DYGR_SEMANTIC_KEYWORD_TEXTS[i], i);
        return m;
    }();
    return index;
}

[[noreturn]] void bad_value(const char* kind, const DYGR_SYNTAX_NODE* node) {
    MSG_INTERNAL_ERROR::reportf("DYGR", __FILE__, __LINE__, "Malformed %s '%s' on line %d of FDI.", kind,
                                node->get_string().c_str(), node->get_line_number_tag());
}

// A float of the whole text from `begin`, stopping at `end` (or the text's end).
bool parse_float(const char* begin, const char** end, float* out) {
    errno = 0;
    char* stop = nullptr;
    double v = std::strtod(begin, &stop);
    if (stop == begin || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    *end = stop;
    *out = static_cast<float>(v);
    return true;
}

}  // namespace

bool DYGR_SEMANTIC_PARSER::has_keyword_enum_from_string(const std::string& text) const {
    return keyword_index().count(text) != 0;
}

DYGR_SEMANTIC_KEYWORD_ENUM DYGR_SEMANTIC_PARSER::get_keyword_enum_from_string(const std::string& text) const {
    auto it = keyword_index().find(text);
    VX_ASSERT_TEXT(it != keyword_index().end(), "has_keyword_enum_from_string(text)");
    return static_cast<DYGR_SEMANTIC_KEYWORD_ENUM>(it->second);
}

bool DYGR_SEMANTIC_PARSER::has_keyword_string_from_enum(int keyword) const {
    return keyword > DYGR_KEYWORD_INVALID && keyword < NUM_DYGR_SEMANTIC_KEYWORDS &&
           DYGR_SEMANTIC_KEYWORD_TEXTS[keyword] != nullptr;
}

const char* DYGR_SEMANTIC_PARSER::get_keyword_string_from_enum(int keyword) const {
    VX_ASSERT_TEXT(keyword > DYGR_KEYWORD_INVALID && keyword < NUM_DYGR_SEMANTIC_KEYWORDS,
                   "keyword > DYGR_KEYWORD_INVALID && keyword < NUM_DYGR_SEMANTIC_KEYWORDS");
    VX_ASSERT_TEXT(DYGR_SEMANTIC_KEYWORD_TEXTS[keyword] != nullptr, "has_keyword_string_from_enum(keyword)");
    return DYGR_SEMANTIC_KEYWORD_TEXTS[keyword];
}

const DYGR_SYNTAX_NODE* DYGR_SEMANTIC_PARSER::value_child(const DYGR_SYNTAX_NODE* node) const {
    VX_ASSERT_TEXT(node != nullptr, "node != 0");
    if (node->get_num_children() != 1 || node->get_child_node(0)->get_num_children() != 0)
        MSG_INTERNAL_ERROR::reportf("DYGR", __FILE__, __LINE__, "Keyword '%s' on line %d of FDI needs one value.",
                                    node->get_string().c_str(), node->get_line_number_tag());
    return node->get_child_node(0);
}

int DYGR_SEMANTIC_PARSER::get_integer_from_node(const DYGR_SYNTAX_NODE* node) const {
    VX_ASSERT_TEXT(node != nullptr, "node != 0");
    const char* text = node->get_string().c_str();
    errno = 0;
    char* stop = nullptr;
    long long v = std::strtoll(text, &stop, 10);
    if (stop == text || *stop != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) bad_value("integer", node);
    return static_cast<int>(v);
}

int DYGR_SEMANTIC_PARSER::get_integer_data_from_node(const DYGR_SYNTAX_NODE* node) const {
    return get_integer_from_node(value_child(node));
}

float DYGR_SEMANTIC_PARSER::get_float_data_from_node(const DYGR_SYNTAX_NODE* node) const {
    const DYGR_SYNTAX_NODE* value = value_child(node);
    const char* end = nullptr;
    float f = 0.0f;
    if (!parse_float(value->get_string().c_str(), &end, &f) || *end != '\0') bad_value("number", value);
    return f;
}

std::string DYGR_SEMANTIC_PARSER::get_string_data_from_node(const DYGR_SYNTAX_NODE* node) const {
    return value_child(node)->get_string();
}

bool DYGR_SEMANTIC_PARSER::get_bool_data_from_node(const DYGR_SYNTAX_NODE* node) const {
    const DYGR_SYNTAX_NODE* value = value_child(node);
    if (value->get_string() == "TRUE") return true;
    if (value->get_string() == "FALSE") return false;
    bad_value("flag", value);
}

std::pair<float, float> DYGR_SEMANTIC_PARSER::get_float_range_from_node(const DYGR_SYNTAX_NODE* node) const {
    const DYGR_SYNTAX_NODE* value = value_child(node);
    const char* end = nullptr;
    std::pair<float, float> range(0.0f, 0.0f);
    if (!parse_float(value->get_string().c_str(), &end, &range.first) || *end != '-' ||
        !parse_float(end + 1, &end, &range.second) || *end != '\0')
        bad_value("range", value);
    return range;
}
