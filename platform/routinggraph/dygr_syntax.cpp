// The syntax tree of the delay-model text files, its reader (an explicit
// stack, so nesting depth never reaches the C++ stack) and its printer.
#include "dygr_syntax.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "dev_archive.h"
#include "diagpost.h"

// ---- nodes ---------------------------------------------------------------------

DYGR_SYNTAX_NODE::DYGR_SYNTAX_NODE(const std::string& text, int line_number)
    : m_string(text), m_line_number(line_number) {}

DYGR_SYNTAX_NODE::~DYGR_SYNTAX_NODE() {
    // Detach the children first and free them from a work list.
    std::vector<DYGR_SYNTAX_NODE*> pending;
    pending.swap(m_children);
    while (!pending.empty()) {
        DYGR_SYNTAX_NODE* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->m_children.begin(), node->m_children.end());
        node->m_children.clear();
        delete node;
    }
}

const DYGR_SYNTAX_NODE* DYGR_SYNTAX_NODE::get_child_node(int index) const {
    return index >= 0 && index < get_num_children() ? m_children[static_cast<std::size_t>(index)] : nullptr;
}

DYGR_SYNTAX_NODE* DYGR_SYNTAX_NODE::get_child_node(int index) {
    return index >= 0 && index < get_num_children() ? m_children[static_cast<std::size_t>(index)] : nullptr;
}

DYGR_SYNTAX_NODE* DYGR_SYNTAX_NODE::add_child_node(DYGR_SYNTAX_NODE* child) {
    VX_ASSERT_TEXT(child != nullptr && child != this, "child != 0");
    m_children.push_back(child);
    return child;
}

void DYGR_SYNTAX_NODE::add_opening_brace_to_last_child() {
    if (!m_children.empty()) m_children.back()->increment_num_opening_braces();
}

void DYGR_SYNTAX_NODE::add_closing_brace_to_last_child() {
    if (!m_children.empty()) m_children.back()->increment_num_closing_braces();
}

void DYGR_SYNTAX_NODE::wrap_children_with_braces() {
    if (m_children.empty()) return;
    m_children.front()->increment_num_opening_braces();
    m_children.back()->increment_num_closing_braces();
}

// ---- the parser ----------------------------------------------------------------

DYGR_SYNTAX_PARSER::DYGR_SYNTAX_PARSER(const std::list<std::string>& files, const char* token_chars, bool debug_trace)
    : m_files(files), m_token_chars(token_chars ? token_chars : ""), m_debug_trace(debug_trace) {}

DYGR_SYNTAX_PARSER::DYGR_SYNTAX_PARSER(DYGR_SYNTAX_NODE* root) : m_root(root) {}

DYGR_SYNTAX_PARSER::~DYGR_SYNTAX_PARSER() { delete m_root; }

const char* DYGR_SYNTAX_PARSER::get_root_string() { return "DYGR_SYNTAX_ROOT"; }

bool DYGR_SYNTAX_PARSER::is_token_char(char c) const {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_') return true;
    return c != '\0' && m_token_chars.find(c) != std::string::npos;
}

DYGR_SYNTAX_NODE* DYGR_SYNTAX_PARSER::build_syntax_tree() {
    delete m_root;
    m_root = new DYGR_SYNTAX_NODE(get_root_string(), 0);
    m_error.clear();
    for (const std::string& file : m_files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in || in.bad()) {
            m_error = "Cannot read file '" + file + "'";
        } else {
            if (m_debug_trace) msg_local_debug("DYGR", MSG_D_LEVEL_2, "Reading syntax file %s", file.c_str());
            if (parse_text(text.str(), file)) continue;
        }
        msg_local_debug("DYGR", MSG_D_LEVEL_2, "%s", m_error.c_str());
        delete m_root;
        m_root = nullptr;
        return nullptr;
    }
    return m_root;
}

DYGR_SYNTAX_NODE* DYGR_SYNTAX_PARSER::build_syntax_tree_from_text(const std::string& text, const std::string& name) {
    delete m_root;
    m_root = new DYGR_SYNTAX_NODE(get_root_string(), 0);
    m_error.clear();
    if (parse_text(text, name)) return m_root;
    msg_local_debug("DYGR", MSG_D_LEVEL_2, "%s", m_error.c_str());
    delete m_root;
    m_root = nullptr;
    return nullptr;
}

bool DYGR_SYNTAX_PARSER::parse_text(const std::string& text, const std::string& name) {
    std::vector<DYGR_SYNTAX_NODE*> parents{m_root};
    std::vector<int> open_lines;
    DYGR_SYNTAX_NODE* last = nullptr;  // the last node of the current child list
    int pending_open = 0;              // '{' waiting for their node
    int line = 1;
    auto fail = [&](const std::string& why) {
        m_error = why + " on line " + std::to_string(line) + " of '" + name + "'";
        return false;
    };
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '#') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '{') {
            ++pending_open;
            ++i;
        } else if (c == '}') {
            if (!last || pending_open) return fail("'}' without a node before it");
            last->increment_num_closing_braces();
            ++i;
        } else if (c == '[') {
            if (!last || pending_open) return fail("'[' without a node before it");
            if (static_cast<int>(parents.size()) > MAX_DEPTH) return fail("Nesting too deep");
            if (last->get_num_children() > 0) return fail("A node's children given twice");
            parents.push_back(last);
            open_lines.push_back(line);
            last = nullptr;
            ++i;
        } else if (c == ']') {
            if (parents.size() < 2) return fail("']' without '['");
            if (pending_open) return fail("'{' without a node after it");
            last = parents.back();
            parents.pop_back();
            open_lines.pop_back();
            ++i;
        } else {
            std::string token;
            int token_line = line;
            if (c == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    char d = text[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d == '\\') {
                        if (i >= n || (text[i] != '"' && text[i] != '\\')) return fail("Bad escape in a quoted token");
                        d = text[i++];
                    }
                    if (d == '\n' || d == '\0') return fail("Line break or NUL in a quoted token");
                    token += d;
                }
                if (!closed) return fail("Unterminated quoted token");
            } else if (is_token_char(c)) {
                while (i < n && is_token_char(text[i])) token += text[i++];
            } else {
                return fail("Unexpected character");
            }
            DYGR_SYNTAX_NODE* node = parents.back()->add_child_node(new DYGR_SYNTAX_NODE(token, token_line));
            for (; pending_open > 0; --pending_open) node->increment_num_opening_braces();
            last = node;
        }
    }
    if (pending_open) return fail("'{' without a node after it");
    if (parents.size() > 1) {
        line = open_lines.back();
        return fail("'[' without ']'");
    }
    return true;
}

namespace {

bool needs_quotes(const std::string& s, const std::string& token_chars) {
    if (s.empty()) return true;
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        bool word = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                    token_chars.find(c) != std::string::npos;
        if (!word) return true;
    }
    return false;
}

void put_token(std::string& out, const std::string& s) {
    // The printer quotes with the characters every FDI reader takes as a token.
    if (!needs_quotes(s, "-+.:")) {
        out += s;
        return;
    }
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    out += '"';
}

bool is_simple(const DYGR_SYNTAX_NODE* node) {
    for (int i = 0; i < node->get_num_children(); ++i)
        if (node->get_child_node(i)->get_num_children() > 0) return false;
    return true;
}

}  // namespace

std::string DYGR_SYNTAX_PARSER::print_syntax_tree() const {
    std::string out;
    if (!m_root) return out;
    // Work list of (node, depth, closing marker): a marker prints a node's ']'
    // and its closing braces once its children are printed.
    struct ITEM {
        const DYGR_SYNTAX_NODE* node;
        int depth;
        bool close;
    };
    std::vector<ITEM> work;
    for (int i = m_root->get_num_children() - 1; i >= 0; --i) work.push_back({m_root->get_child_node(i), 0, false});
    while (!work.empty()) {
        ITEM item = work.back();
        work.pop_back();
        const DYGR_SYNTAX_NODE* node = item.node;
        if (item.close) {
            out.append(static_cast<std::size_t>(item.depth) * 2, ' ');
            out += ']';
            out.append(static_cast<std::size_t>(node->get_num_closing_braces()), '}');
            out += '\n';
            continue;
        }
        out.append(static_cast<std::size_t>(item.depth) * 2, ' ');
        out.append(static_cast<std::size_t>(node->get_num_opening_braces()), '{');
        put_token(out, node->get_string());
        if (node->get_num_children() == 0) {
            out.append(static_cast<std::size_t>(node->get_num_closing_braces()), '}');
            out += '\n';
        } else if (is_simple(node)) {
            // Leaf children on the node's own line.
            out += " [";
            for (int i = 0; i < node->get_num_children(); ++i) {
                const DYGR_SYNTAX_NODE* child = node->get_child_node(i);
                out += ' ';
                out.append(static_cast<std::size_t>(child->get_num_opening_braces()), '{');
                put_token(out, child->get_string());
                out.append(static_cast<std::size_t>(child->get_num_closing_braces()), '}');
            }
            out += " ]";
            out.append(static_cast<std::size_t>(node->get_num_closing_braces()), '}');
            out += '\n';
        } else {
            out += " [\n";
            work.push_back({node, item.depth, true});
            for (int i = node->get_num_children() - 1; i >= 0; --i)
                work.push_back({node->get_child_node(i), item.depth + 1, false});
        }
    }
    return out;
}

bool DYGR_SYNTAX_PARSER::dump_syntax_tree(const std::string& path) const {
    return dev_archive_write_whole(path, 0, print_syntax_tree().c_str(), true);
}
