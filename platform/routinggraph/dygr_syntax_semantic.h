// The keywords of the delay-model text files (from h/data/routinggraph) and
// the typed values read out of syntax nodes. A malformed value is an internal
// error that names the text and its line.
#pragma once

#include <string>
#include <utility>

#include "dygr_semantic_keywords_auto.h"
#include "dygr_syntax.h"
#include "vx_export.h"

class VX_EXPORT DYGR_SEMANTIC_PARSER {
public:
    DYGR_SEMANTIC_PARSER() = default;
    virtual ~DYGR_SEMANTIC_PARSER() = default;

    bool has_keyword_enum_from_string(std::string_view text) const;
    // The keyword of a text, or DYGR_KEYWORD_INVALID (one lookup).
    DYGR_SEMANTIC_KEYWORD_ENUM find_keyword(std::string_view text) const;
    // Internal error for a text that is no keyword.
    DYGR_SEMANTIC_KEYWORD_ENUM get_keyword_enum_from_string(std::string_view text) const;
    bool has_keyword_string_from_enum(int keyword) const;
    // Internal error outside [0, NUM_DYGR_SEMANTIC_KEYWORDS) or for a value without a keyword.
    const char* get_keyword_string_from_enum(int keyword) const;

    // Readers of a keyword node's single value child.
    int get_integer_data_from_node(const DYGR_SYNTAX_NODE* node) const;
    float get_float_data_from_node(const DYGR_SYNTAX_NODE* node) const;
    std::string get_string_data_from_node(const DYGR_SYNTAX_NODE* node) const;
    // "TRUE" or "FALSE".
    bool get_bool_data_from_node(const DYGR_SYNTAX_NODE* node) const;
    // Two floats joined by a hyphen, "first-second".
    std::pair<float, float> get_float_range_from_node(const DYGR_SYNTAX_NODE* node) const;
    // The node's own string as an integer.
    int get_integer_from_node(const DYGR_SYNTAX_NODE* node) const;

private:
    const DYGR_SYNTAX_NODE* value_child(const DYGR_SYNTAX_NODE* node) const;
};
