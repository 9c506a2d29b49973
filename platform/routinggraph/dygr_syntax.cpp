// The syntax tree of the delay-model text files, its reader (an explicit
// stack, so nesting depth never reaches the C++ stack) and its printer.
#include "dygr_syntax.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "filepaths.h"
#include "dev_archive.h"
#include "diagpost.h"

// ---- nodes ---------------------------------------------------------------------

DYGR_SYNTAX_NODE::DYGR_SYNTAX_NODE(const std::string& text, int line_number)
    : m_owned(text), m_text(m_owned.c_str()), m_length(m_owned.size()), m_line_number(line_number) {}

// Takes exactly `length` characters, so the text needs no terminator of its own. m_text points
// into m_owned, which works because the class declares m_owned first and it is therefore built
// first.
DYGR_SYNTAX_NODE::DYGR_SYNTAX_NODE(const char* text, std::size_t length, int line_number)
    : m_owned(text, length), m_text(m_owned.c_str()), m_length(m_owned.size()), m_line_number(line_number) {}

DYGR_SYNTAX_NODE::~DYGR_SYNTAX_NODE() {
    // A node of a tree read frees only what was added to it one by one.
    if (m_pooled && !m_children) return;
    // Detach the children first and free them from a work list; pooled nodes
    // are the pool's to free.
    std::vector<DYGR_SYNTAX_NODE*> pending(m_child_array, m_child_array + m_num_children);
    // Takes from the back, so children are visited before their later siblings' parents are done;
    // the order doesn't matter, since a node's children are copied to the list before the node
    // goes.
    while (!pending.empty()) {
        DYGR_SYNTAX_NODE* node = pending.back();
        pending.pop_back();
        // A pooled node is skipped together with what hangs below it. Children added to it one by
        // one are freed by its own destructor, which release_tree calls.
        if (node->m_pooled) continue;
        pending.insert(pending.end(), node->m_child_array, node->m_child_array + node->m_num_children);
        // Emptied before the delete, so that the node's own destructor finds no children and
        // neither recurses nor frees those already on the list.
        node->m_child_array = nullptr;
        node->m_num_children = 0;
        node->m_children.reset();
        delete node;
    }
}

// The child must come from `new` or from the pool, and must hang under one parent only, as the
// destructor deletes the unpooled children it finds. A non-null m_children also tells the
// destructor that a pooled node has something of its own to free.
DYGR_SYNTAX_NODE* DYGR_SYNTAX_NODE::add_child_node(DYGR_SYNTAX_NODE* child) {
    VX_ASSERT_TEXT(child != nullptr && child != this, "child != 0");
    // Children that lie in a pool are copied over first.
    if (!m_children) m_children.reset(new std::vector<DYGR_SYNTAX_NODE*>(m_child_array, m_child_array + m_num_children));
    m_children->push_back(child);
    // Refreshed after each append, because push_back may move the vector's storage and leave the
    // old array pointer dangling.
    m_child_array = m_children->data();
    m_num_children = static_cast<int>(m_children->size());
    return child;
}

// Braces are mere counts on a node, so this changes no structure: with children A and B, B is then
// printed as "{B".
void DYGR_SYNTAX_NODE::add_opening_brace_to_last_child() {
    if (m_num_children > 0) m_child_array[m_num_children - 1]->increment_num_opening_braces();
}

void DYGR_SYNTAX_NODE::add_closing_brace_to_last_child() {
    if (m_num_children > 0) m_child_array[m_num_children - 1]->increment_num_closing_braces();
}

// A single child gets both braces: A alone becomes "{A}", while A, B, C become "{A", "B", "C}".
// Without children nothing changes.
void DYGR_SYNTAX_NODE::wrap_children_with_braces() {
    if (m_num_children == 0) return;
    m_child_array[0]->increment_num_opening_braces();
    m_child_array[m_num_children - 1]->increment_num_closing_braces();
}

// ---- the parser ----------------------------------------------------------------

namespace {

// Sets all 256 entries, so the table needs no earlier initialisation. A null `extra` means no
// extra characters, and NUL can't become a token character because it ends the loop over `extra`.
void fill_token_table(bool* table, const char* extra) {
    for (int c = 0; c < 256; ++c)
        table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // The cast keeps bytes above 127 from turning into negative indexes where char is signed.
    for (const char* p = extra ? extra : ""; *p; ++p) table[static_cast<unsigned char>(*p)] = true;
}

}  // namespace

DYGR_SYNTAX_PARSER::DYGR_SYNTAX_PARSER(const std::list<std::string>& files, const char* token_chars, bool debug_trace)
    : m_files(files), m_debug_trace(debug_trace) {
    // The table is filled once here and stays the same for all files; the files themselves are not
    // touched until build_syntax_tree.
    fill_token_table(m_token_table, token_chars);
}

// m_files stays empty here, so calling build_syntax_tree on such a parser frees the given root and
// yields a new one without children.
DYGR_SYNTAX_PARSER::DYGR_SYNTAX_PARSER(DYGR_SYNTAX_NODE* root) : m_root(root) { fill_token_table(m_token_table, ""); }

DYGR_SYNTAX_PARSER::~DYGR_SYNTAX_PARSER() { release_tree(); }

namespace {

// Blocks stay below the allocator's mmap threshold, so that reading one tree
// after another reuses the heap instead of mapping fresh pages.
const std::size_t k_nodes_per_block = 1024;
// Counted in pointers: with 8-byte pointers a block takes 8192 * 8 = 65536 bytes. This and the
// text size are minimums, as a larger single request gets a block of its own size.
const std::size_t k_children_per_block = 8192;
const std::size_t k_text_per_block = 65536;

}  // namespace

// Leaves the parser as if nothing had been read, so it can be called repeatedly and before each
// build. Node pointers and strings handed out from the old tree are invalid afterwards.
void DYGR_SYNTAX_PARSER::release_tree() {
    // A root made with `new` takes its subtree along. The flag has to be read while the root is
    // alive, hence before the blocks are cleared.
    if (m_root && !m_root->m_pooled) delete m_root;
    m_root = nullptr;
    for (std::size_t b = 0; b < m_node_blocks.size(); ++b) {
        auto* nodes = reinterpret_cast<DYGR_SYNTAX_NODE*>(m_node_blocks[b].get());
        // Blocks before the last are full. With 2500 nodes there are three blocks, and the last
        // holds 2500 - 2 * 1024 = 452.
        const std::size_t count = b + 1 == m_node_blocks.size() ? m_nodes_in_last_block : k_nodes_per_block;
        // The blocks are raw bytes, so destructors are called by hand. Nodes go in the order they
        // were made, parents before the children read under them; a parent with added children
        // still looks at its children's m_pooled, so those must be alive then.
        for (std::size_t i = 0; i < count; ++i) nodes[i].~DYGR_SYNTAX_NODE();
    }
    m_node_blocks.clear();
    m_nodes_in_last_block = 0;
    m_child_blocks.clear();
    m_child_next = nullptr;
    m_child_room = 0;
    m_text_blocks.clear();
    m_text_next = nullptr;
    m_text_room = 0;
}

// Builds the node in place in the current block. Blocks are never resized, so the address stays
// good until release_tree.
DYGR_SYNTAX_NODE* DYGR_SYNTAX_PARSER::pooled_node(const char* text, std::size_t length, int line) {
    if (m_node_blocks.empty() || m_nodes_in_last_block == k_nodes_per_block) {
        m_node_blocks.emplace_back(new unsigned char[k_nodes_per_block * sizeof(DYGR_SYNTAX_NODE)]);
        m_nodes_in_last_block = 0;
    }
    void* at = m_node_blocks.back().get() + m_nodes_in_last_block * sizeof(DYGR_SYNTAX_NODE);
    auto* node = new (at) DYGR_SYNTAX_NODE(std::string(), line);
    // Counted as soon as it is constructed, since release_tree destroys exactly the counted nodes.
    ++m_nodes_in_last_block;
    node->m_pooled = true;
    // The constructor got an empty string, so m_owned stays empty and the text is redirected to
    // the arena copy.
    node->m_text = pooled_text(text, length);
    node->m_length = length;
    return node;
}

// Copies the text with a terminator and returns the copy. When the current block lacks room its
// rest is left unused: a token of 70000 characters gets a block of 70001 bytes, which leaves no
// room, and the next token starts a new one.
const char* DYGR_SYNTAX_PARSER::pooled_text(const char* text, std::size_t length) {
    if (length + 1 > m_text_room) {
        const std::size_t size = std::max(length + 1, k_text_per_block);
        m_text_blocks.emplace_back(new char[size]);
        m_text_next = m_text_blocks.back().get();
        m_text_room = size;
    }
    char* at = m_text_next;
    std::memcpy(at, text, length);
    at[length] = '\0';
    m_text_next += length + 1;
    m_text_room -= length + 1;
    return at;
}

// Gives one contiguous run, which get_child_node needs for indexing. The entries are uninitialised
// and the caller has to fill all of them.
DYGR_SYNTAX_NODE** DYGR_SYNTAX_PARSER::pooled_children(std::size_t count) {
    if (count > m_child_room) {
        const std::size_t size = std::max(count, k_children_per_block);
        m_child_blocks.emplace_back(new DYGR_SYNTAX_NODE*[size]);
        m_child_next = m_child_blocks.back().get();
        m_child_room = size;
    }
    DYGR_SYNTAX_NODE** at = m_child_next;
    m_child_next += count;
    m_child_room -= count;
    return at;
}

const char* DYGR_SYNTAX_PARSER::get_root_string() { return "DYGR_SYNTAX_ROOT"; }

namespace {

// The bytes of a file, mapped when it can be (no copy), else read.
class FILE_BYTES {
public:
    bool open(const std::string& path) {
        // A regular file only, opened without waiting (a FIFO would block).
        const int fd = fio_open_for_read(FIO_PATH(path), nullptr);
        if (fd < 0) return false;
        struct stat st;
        bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        // mmap refuses a length of zero, so an empty file goes to read_all and ends up as an empty
        // m_copy.
        if (ok && st.st_size > 0) {
            // The mapping stays valid after the descriptor is closed; it ends with munmap in the
            // destructor.
            void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                m_map = static_cast<const char*>(map);
                m_size = static_cast<std::size_t>(st.st_size);
            }
        }
        if (!m_map) ok = read_all(fd);
        ::close(fd);
        return ok;
    }
    ~FILE_BYTES() {
        if (m_map) ::munmap(const_cast<char*>(m_map), m_size);
    }
    // The pointer is good only while this object lives. The parser copies each token into its
    // arena, so the tree doesn't depend on it.
    const char* data() const { return m_map ? m_map : m_copy.data(); }
    std::size_t size() const { return m_map ? m_size : m_copy.size(); }

private:
    // Collects the bytes up to the end of the input. A read interrupted by a signal is repeated,
    // any other error gives false.
    bool read_all(int fd) {
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return false;
            if (got == 0) return true;
            m_copy.append(buffer, static_cast<std::size_t>(got));
        }
    }
    const char* m_map = nullptr;
    std::size_t m_size = 0;
    std::string m_copy;
};

}  // namespace

// The first file that fails drops the whole tree, including what earlier files gave; there is no
// partial result.
DYGR_SYNTAX_NODE* DYGR_SYNTAX_PARSER::build_syntax_tree() {
    release_tree();
    m_root = pooled_node(get_root_string(), std::strlen(get_root_string()), 0);
    m_error.clear();
    for (const std::string& file : m_files) {
        FILE_BYTES bytes;
        if (!bytes.open(file)) {
            m_error = "Cannot read file '" + file + "'";
        } else {
            if (m_debug_trace) msg_local_debug("DYGR", MSG_D_LEVEL_2, "Reading syntax file %s", file.c_str());
            if (parse_text(bytes.data(), bytes.size(), file)) continue;
        }
        msg_local_debug("DYGR", MSG_D_LEVEL_2, "%s", m_error.c_str());
        release_tree();
        return nullptr;
    }
    return m_root;
}

DYGR_SYNTAX_NODE* DYGR_SYNTAX_PARSER::build_syntax_tree_from_text(const std::string& text, const std::string& name) {
    release_tree();
    m_root = pooled_node(get_root_string(), std::strlen(get_root_string()), 0);
    m_error.clear();
    if (parse_text(text.data(), text.size(), name)) return m_root;
    msg_local_debug("DYGR", MSG_D_LEVEL_2, "%s", m_error.c_str());
    release_tree();
    return nullptr;
}

// Reads one text and adds its top level to m_root, which must exist already. On failure nodes may
// be left in the pool unattached, so both callers release the tree.
bool DYGR_SYNTAX_PARSER::parse_text(const char* text, std::size_t n, const std::string& name) {
    // Children of the open nodes are collected on one stack and handed to
    // their parent in one piece at its ']'; the top level goes to the root.
    std::vector<DYGR_SYNTAX_NODE*> pending;
    // starts, parents and, without the root's entry, open_lines grow and shrink together. For "A [
    // B [ C ] D ]" the starts are 0, 1, 2: the inner ']' gives C to B and leaves A, B; D follows,
    // and the outer ']' takes from index 1, giving B and D to A.
    std::vector<std::size_t> starts{pending.size()};
    std::vector<DYGR_SYNTAX_NODE*> parents{m_root};
    std::vector<int> open_lines;
    DYGR_SYNTAX_NODE* last = nullptr;  // the last node of the current child list
    int pending_open = 0;              // '{' waiting for their node
    int line = 1;
    auto fail = [&](const std::string& why) {
        m_error = why + " on line " + std::to_string(line) + " of '" + name + "'";
        return false;
    };
    auto close_list = [&]() {
        DYGR_SYNTAX_NODE* parent = parents.back();
        // Everything from here to the end of the stack belongs to the list being closed, as inner
        // lists have already been taken off.
        const std::size_t from = starts.back();
        const std::size_t count = pending.size() - from;
        if (parent == m_root && parent->m_num_children > 0) {
            // A later file's top level joins the earlier ones.
            for (std::size_t k = from; k < pending.size(); ++k) parent->add_child_node(pending[k]);
        } else if (count > 0) {
            DYGR_SYNTAX_NODE** array = pooled_children(count);
            std::copy(pending.begin() + static_cast<std::ptrdiff_t>(from), pending.end(), array);
            parent->m_child_array = array;
            parent->m_num_children = static_cast<int>(count);
        }
        pending.resize(from);
        starts.pop_back();
        parents.pop_back();
        return parent;
    };
    std::size_t i = 0;
    while (i < n) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            // Indentation comes in runs.
            ++i;
            while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
        } else if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '#') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '{') {
            ++pending_open;
            ++i;
        } else if (c == '}') {
            // `last` is null at the start of a text and right after '[', so a brace can't close a
            // node outside the current list.
            if (!last || pending_open) return fail("'}' without a node before it");
            last->increment_num_closing_braces();
            ++i;
        } else if (c == '[') {
            if (!last || pending_open) return fail("'[' without a node before it");
            // parents also holds the root, so its size is the number of open '[' plus one: 64 may
            // be open at once, and the 65th is refused.
            if (static_cast<int>(parents.size()) > MAX_DEPTH) return fail("Nesting too deep");
            // "A [ B ] [ C ]" fails here, since a second list would replace the first array. An
            // empty first list passes, as it sets no children.
            if (last->get_num_children() > 0) return fail("A node's children given twice");
            parents.push_back(last);
            starts.push_back(pending.size());
            open_lines.push_back(line);
            last = nullptr;
            ++i;
        } else if (c == ']') {
            if (parents.size() < 2) return fail("']' without '['");
            if (pending_open) return fail("'{' without a node after it");
            // The closed node becomes the last one again, so a '}' after ']' counts for it and not
            // for its last child.
            last = close_list();
            open_lines.pop_back();
            ++i;
        } else {
            std::string token;
            const char* token_text = nullptr;
            std::size_t token_length = 0;
            const int token_line = line;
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
                token_text = token.data();
                token_length = token.size();
            } else if (is_token_char(c)) {
                const std::size_t start = i;
                while (i < n && is_token_char(text[i])) ++i;
                token_text = text + start;
                token_length = i - start;
            } else {
                return fail("Unexpected character");
            }
            // The text is copied at this point, while the local token or the file's bytes it
            // points to still exist.
            DYGR_SYNTAX_NODE* node = pooled_node(token_text, token_length, token_line);
            node->m_num_opening_braces = pending_open;
            pending_open = 0;
            pending.push_back(node);
            last = node;
        }
    }
    if (pending_open) return fail("'{' without a node after it");
    if (parents.size() > 1) {
        // Reports the line of the innermost '[' still open, as the end of the text would say
        // little.
        line = open_lines.back();
        return fail("'[' without ']'");
    }
    // The top level has no ']' of its own, so its nodes are handed to the root here.
    close_list();
    return true;
}

namespace {

bool needs_quotes(std::string_view s, const std::string& token_chars) {
    // An empty string has to be printed as "" because the reader makes no node from nothing.
    if (s.empty()) return true;
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        bool word = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                    token_chars.find(c) != std::string::npos;
        if (!word) return true;
    }
    return false;
}

void put_token(std::string& out, std::string_view s) {
    // The printer quotes with the characters every FDI reader takes as a token.
    if (!needs_quotes(s, "-+.:")) {
        out += s;
        return;
    }
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // The reader refuses a line break inside quotes, so a space is printed in its place.
        out += c == '\n' ? ' ' : c;
    }
    out += '"';
}

// A node whose children are all leaves goes on one line while that line
// stays this short; longer lists put each child on a line of its own.
const std::size_t k_max_inline_width = 100;

void put_braced_token(std::string& out, const DYGR_SYNTAX_NODE* node) {
    out.append(static_cast<std::size_t>(node->get_num_opening_braces()), '{');
    put_token(out, node->get_string());
}

// Appends the node with its leaf children on one line to `line` (which holds
// the indentation), or gives false when a child has children or the line
// grows too long.
bool put_inline(std::string& line, const DYGR_SYNTAX_NODE* node) {
    put_braced_token(line, node);
    line += " [";
    for (int i = 0; i < node->get_num_children(); ++i) {
        const DYGR_SYNTAX_NODE* child = node->get_child_node(i);
        // The length is tested before each child, so a long list is given up early; the test at
        // the end covers the last child and the closing part.
        if (child->get_num_children() > 0 || line.size() > k_max_inline_width) return false;
        line += ' ';
        put_braced_token(line, child);
        line.append(static_cast<std::size_t>(child->get_num_closing_braces()), '}');
    }
    line += " ]";
    line.append(static_cast<std::size_t>(node->get_num_closing_braces()), '}');
    return line.size() <= k_max_inline_width;
}

}  // namespace

// The root's own string and braces are not printed, and without a root the result is empty.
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
    std::string line;
    // Pushed from last to first, so that the first child is on top and printed first.
    for (int i = m_root->get_num_children() - 1; i >= 0; --i) work.push_back({m_root->get_child_node(i), 0, false});
    while (!work.empty()) {
        // Taken by value, as the pushes below may move the list's storage.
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
        const std::size_t indent = static_cast<std::size_t>(item.depth) * 2;
        // A node read from "A [ ]" has no children either and is printed as plain "A", which reads
        // back to the same tree.
        if (node->get_num_children() == 0) {
            out.append(indent, ' ');
            put_braced_token(out, node);
            out.append(static_cast<std::size_t>(node->get_num_closing_braces()), '}');
            out += '\n';
            continue;
        }
        line.assign(indent, ' ');
        if (put_inline(line, node)) {
            out += line;
            out += '\n';
        } else {
            out.append(indent, ' ');
            put_braced_token(out, node);
            out += " [\n";
            // The marker goes in before the children and so comes out after all of them and their
            // descendants. It keeps the node's own depth, which lines ']' up with the token.
            work.push_back({node, item.depth, true});
            for (int i = node->get_num_children() - 1; i >= 0; --i)
                work.push_back({node->get_child_node(i), item.depth + 1, false});
        }
    }
    return out;
}

// Without a tree the text is empty, and that empty text is still passed on for writing.
bool DYGR_SYNTAX_PARSER::dump_syntax_tree(const std::string& path, std::string* cause) const {
    return dev_archive_write_whole(path, 0, print_syntax_tree().c_str(), true, cause);
}
