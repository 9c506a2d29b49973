// The syntax layer of the delay-model text files: a tree of nodes (a string,
// child nodes, the braces that stand before and after the node, the line it
// came from), the parser that reads files into such a tree and prints a tree
// back, in a node syntax of our own:
//
//   {*TOKEN [ CHILD ... ] }*
//
// A token is a run of letters, digits, '_' and the parser's extra token
// characters, or a double-quoted string (with \" and \\) for anything else;
// '[' ... ']' hold the children; '{' before and '}' after a node are its
// braces; '#' starts a comment up to the end of the line. Printing and reading
// back gives the same tree (strings, children, brace counts). The printer puts
// one node per line, indented two spaces per depth, with its braces beside its
// token; a node whose children are all leaves keeps them on its own line while
// that line stays within 100 columns.
#pragma once

#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vx_export.h"

// A node's string: NUL-terminated characters that the node (when made one by
// one) or the reading parser's text arena (for a tree read) holds, so that
// reading a tree allocates nothing per node.
class DYGR_SYNTAX_TEXT {
public:
    DYGR_SYNTAX_TEXT(const char* data, std::size_t size) : m_data(data), m_size(size) {}
    const char* c_str() const { return m_data; }
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    char operator[](std::size_t i) const { return m_data[i]; }
    const char* begin() const { return m_data; }
    const char* end() const { return m_data + m_size; }
    operator std::string_view() const { return std::string_view(m_data, m_size); }
    operator std::string() const { return std::string(m_data, m_size); }
    std::string str() const { return std::string(m_data, m_size); }

    friend bool operator==(const DYGR_SYNTAX_TEXT& a, std::string_view b) { return std::string_view(a) == b; }
    friend bool operator==(std::string_view a, const DYGR_SYNTAX_TEXT& b) { return a == std::string_view(b); }
    friend bool operator==(const DYGR_SYNTAX_TEXT& a, const DYGR_SYNTAX_TEXT& b) {
        return std::string_view(a) == std::string_view(b);
    }
    friend bool operator==(const DYGR_SYNTAX_TEXT& a, const std::string& b) { return std::string_view(a) == b; }
    friend bool operator==(const std::string& a, const DYGR_SYNTAX_TEXT& b) { return a == std::string_view(b); }
    friend bool operator==(const DYGR_SYNTAX_TEXT& a, const char* b) { return std::string_view(a) == b; }
    friend bool operator==(const char* a, const DYGR_SYNTAX_TEXT& b) { return a == std::string_view(b); }
    template <typename T>
    friend bool operator!=(const DYGR_SYNTAX_TEXT& a, const T& b) {
        return !(a == b);
    }
    friend std::string operator+(const std::string& a, const DYGR_SYNTAX_TEXT& b) {
        return std::string(a).append(b.data(), b.size());
    }
    friend std::ostream& operator<<(std::ostream& out, const DYGR_SYNTAX_TEXT& t) { return out << std::string_view(t); }

private:
    const char* m_data;
    std::size_t m_size;
};

class VX_EXPORT DYGR_SYNTAX_NODE {
    friend class DYGR_SYNTAX_PARSER;

public:
    DYGR_SYNTAX_NODE(const std::string& text, int line_number);
    DYGR_SYNTAX_NODE(const char* text, std::size_t length, int line_number);
    // Frees the whole subtree (without recursion, so deep trees are safe);
    // the nodes of a tree read by a parser belong to the parser's pool.
    ~DYGR_SYNTAX_NODE();
    DYGR_SYNTAX_NODE(const DYGR_SYNTAX_NODE&) = delete;
    DYGR_SYNTAX_NODE& operator=(const DYGR_SYNTAX_NODE&) = delete;

    DYGR_SYNTAX_TEXT get_string() const { return DYGR_SYNTAX_TEXT(m_text, m_length); }
    int get_num_children() const { return m_num_children; }
    // Null outside [0, get_num_children()).
    const DYGR_SYNTAX_NODE* get_child_node(int index) const {
        return index >= 0 && index < m_num_children ? m_child_array[index] : nullptr;
    }
    DYGR_SYNTAX_NODE* get_child_node(int index) {
        return index >= 0 && index < m_num_children ? m_child_array[index] : nullptr;
    }
    int get_num_opening_braces() const { return m_num_opening_braces; }
    int get_num_closing_braces() const { return m_num_closing_braces; }
    int get_line_number_tag() const { return m_line_number; }

    // Takes ownership of the child and appends it.
    DYGR_SYNTAX_NODE* add_child_node(DYGR_SYNTAX_NODE* child);
    void increment_num_opening_braces() { ++m_num_opening_braces; }
    void increment_num_closing_braces() { ++m_num_closing_braces; }
    // One brace on the last child (nothing without children).
    void add_opening_brace_to_last_child();
    void add_closing_brace_to_last_child();
    // An opening brace on the first child and a closing one on the last.
    void wrap_children_with_braces();

private:
    // The string: in m_owned for nodes made one by one, in the reading
    // parser's text arena for the nodes of a tree read.
    std::string m_owned;
    const char* m_text;
    std::size_t m_length;
    // The children: in m_children for nodes made one by one, in the reading
    // parser's pool for the nodes of a tree read.
    DYGR_SYNTAX_NODE** m_child_array = nullptr;
    std::unique_ptr<std::vector<DYGR_SYNTAX_NODE*>> m_children;
    int m_num_children = 0;
    int m_num_opening_braces = 0;
    int m_num_closing_braces = 0;
    int m_line_number;
    bool m_pooled = false;
};

class VX_EXPORT DYGR_SYNTAX_PARSER {
public:
    // Reads the files in order under one root. `token_chars` are the
    // characters beside letters, digits and '_' that belong to a token;
    // `debug_trace` writes one debug line per file read.
    DYGR_SYNTAX_PARSER(const std::list<std::string>& files, const char* token_chars, bool debug_trace);
    // Over a tree made elsewhere, which the parser then owns and frees.
    explicit DYGR_SYNTAX_PARSER(DYGR_SYNTAX_NODE* root);
    ~DYGR_SYNTAX_PARSER();
    DYGR_SYNTAX_PARSER(const DYGR_SYNTAX_PARSER&) = delete;
    DYGR_SYNTAX_PARSER& operator=(const DYGR_SYNTAX_PARSER&) = delete;

    // The string of every root node.
    static const char* get_root_string();

    // Reads the files; the root (owned by the parser) or null when a file is
    // missing or malformed (get_error_text says where and why, and the text
    // goes to the debug channel).
    DYGR_SYNTAX_NODE* build_syntax_tree();
    // The same over text in memory (`name` names it in messages).
    DYGR_SYNTAX_NODE* build_syntax_tree_from_text(const std::string& text, const std::string& name);
    DYGR_SYNTAX_NODE* get_root() const { return m_root; }
    const std::string& get_error_text() const { return m_error; }

    // The tree's text (the root's children at the top level).
    std::string print_syntax_tree() const;
    // Writes that text to `path` whole, through a temporary file renamed over
    // it; false (the previous file untouched) when it cannot be written.
    bool dump_syntax_tree(const std::string& path, std::string* cause = nullptr) const;

    // Nesting deeper than this is refused when reading.
    static const int MAX_DEPTH = 64;

private:
    bool parse_text(const char* text, std::size_t size, const std::string& name);
    bool is_token_char(char c) const { return m_token_table[static_cast<unsigned char>(c)]; }
    DYGR_SYNTAX_NODE* pooled_node(const char* text, std::size_t length, int line);
    const char* pooled_text(const char* text, std::size_t length);
    DYGR_SYNTAX_NODE** pooled_children(std::size_t count);
    void release_tree();

    std::list<std::string> m_files;
    bool m_token_table[256];
    // The nodes of the tree read and their child arrays, in blocks (stable
    // addresses; freed with the tree).
    std::vector<std::unique_ptr<unsigned char[]>> m_node_blocks;
    std::size_t m_nodes_in_last_block = 0;
    std::vector<std::unique_ptr<DYGR_SYNTAX_NODE*[]>> m_child_blocks;
    DYGR_SYNTAX_NODE** m_child_next = nullptr;
    std::size_t m_child_room = 0;
    std::vector<std::unique_ptr<char[]>> m_text_blocks;
    char* m_text_next = nullptr;
    std::size_t m_text_room = 0;
    bool m_debug_trace = false;
    DYGR_SYNTAX_NODE* m_root = nullptr;
    std::string m_error;
};
