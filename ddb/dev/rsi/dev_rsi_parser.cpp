// The RSI reader and the listing writer. Lines are classified by the
// patterns of the device-database grammar; a cheap test of the first
// non-blank characters picks the few patterns a line can match.
#include "dev_rsi_parser.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

#include "blockenumtext.h"
#include "dev_debug.h"
#include "dev_routing_switch_info.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

#define DEV_RSI_PATTERN_GLOBAL "^\\s*global_info\\s*$"
#define DEV_RSI_PATTERN_SWITCH "^\\s*routing_switch\\s+(\\w+)\\s*$"
#define DEV_RSI_PATTERN_PASS_TREE "^\\s*pass_tree\\s+(\\w+)\\s*$"
#define DEV_RSI_PATTERN_PASS_TREES "^\\s*PASS_TREES\\s*=\\s*(.*)\\s*$"

const int k_mcf_key = 2;

struct PATTERNS {
    DEV_REGEXP include{DEV_PATTERN_INCLUDE, true};
    DEV_REGEXP global{DEV_RSI_PATTERN_GLOBAL, true};
    DEV_REGEXP routing_switch{DEV_RSI_PATTERN_SWITCH, true};
    DEV_REGEXP pass_tree{DEV_RSI_PATTERN_PASS_TREE, true};
    DEV_REGEXP bool_line{DEV_PATTERN_BOOL, true};
    DEV_REGEXP string_line{DEV_PATTERN_STRING, true};
    DEV_REGEXP int_line{DEV_PATTERN_INT, true};
    DEV_REGEXP table_line{DEV_PATTERN_2D_INT, true};
    DEV_REGEXP continuation{DEV_PATTERN_2D_INT_CONTINUATION, true};
    DEV_REGEXP pass_trees{DEV_RSI_PATTERN_PASS_TREES, true};
};

// The blanks of the grammar's \s.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Only blanks from position p on.
bool blank_from(const DEV_STRING& line, std::size_t p) {
    for (; p < line.size(); ++p)
        if (!is_blank(line[p])) return false;
    return true;
}

// The text from the first non-blank character starts with the word.
bool starts_with(const DEV_STRING& line, std::size_t p, const char* word) {
    const std::size_t n = std::strlen(word);
    return line.size() - p >= n && line.compare(p, n, word) == 0;
}

bool is_word(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The groups of "^\s*(<prefix>\w+)\s*=\s*(.+?)\s*$" (the int and table
// lines) without the matcher, for the lines whose value holds a non-blank
// character: the key is the prefix and its word characters, the value runs
// from the first to the last non-blank character after the "=". False when
// the line is not of that plain form; the matcher then decides.
bool split_key_line(const DEV_STRING& line, std::size_t p, std::size_t prefix_length, DEV_STRING& key,
                    DEV_STRING& value) {
    std::size_t q = p + prefix_length;
    while (q < line.size() && is_word(line[q])) ++q;
    if (q == p + prefix_length) return false;
    std::size_t e = q;
    while (e < line.size() && is_blank(line[e])) ++e;
    if (e == line.size() || line[e] != '=') return false;
    std::size_t v = e + 1;
    while (v < line.size() && is_blank(line[v])) ++v;
    std::size_t end = line.size();
    while (end > v && is_blank(line[end - 1])) --end;
    if (v >= end) return false;
    key.assign(line, p, q - p);
    value.assign(line, v, end - v);
    return true;
}

enum BLOCK { NO_BLOCK, GLOBAL_BLOCK, SWITCH_BLOCK, PASS_TREE_BLOCK };

// The state of one file being read.
class READING {
public:
    READING(DEV_RSI_PARSER& parser, DEV_ROUTING_SWITCH_INFO_BODY& body, const DEV_STRING& path)
        : m_parser(parser), m_body(body), m_path(path) {}

    void run(DEV_GRAMMAR_LINE_READER& input);

private:
    // Every failure is fatal: the debug line, then the internal error.
    [[noreturn]] void fail(int source_line, const DEV_STRING& message) {
        dev_grammar_report_error(__FILE__, source_line, m_path, m_input->line_number(), message, true);
        VX_INTERNAL_ERROR(message.c_str());  // not reached: the report does not return
    }
    [[noreturn]] void syntax_error(int source_line) {
        fail(source_line, dev_grammar_syntax_error_message(m_path, m_input->line_number(), m_line));
    }
    // A blank line or a comment: what "^\s*$" and "^\s*#.*$" match (a
    // line holds no line feed), tested without the matcher.
    bool skippable(std::size_t p) const { return p == DEV_STRING::npos || m_line[p] == '#'; }
    // What "^\s*end\s*$" matches.
    bool end_line(std::size_t p) const { return starts_with(m_line, p, "end") && blank_from(m_line, p + 3); }
    void include(std::size_t p);
    bool heading(std::size_t p);
    template <class E, class RECORD>
    bool int_line(std::size_t p, RECORD* record);
    template <class E, class RECORD>
    bool table_line(std::size_t p, RECORD* record);
    bool string_line(std::size_t p);
    bool bool_line(std::size_t p);
    bool pass_tree_list(std::size_t p);

    DEV_RSI_PARSER& m_parser;
    DEV_ROUTING_SWITCH_INFO_BODY& m_body;
    DEV_STRING m_path;
    DEV_GRAMMAR_LINE_READER* m_input = nullptr;
    PATTERNS m_patterns;
    BLOCK m_block = NO_BLOCK;
    DEV_ROUTING_GLOBAL_INFO_BODY* m_global = nullptr;
    DEV_ROUTING_SWITCH_DESC_BODY* m_switch = nullptr;
    DEV_PASS_TREE_DESC_BODY* m_pass_tree = nullptr;
    DEV_STRING m_line, m_key, m_value;
};

void READING::include(std::size_t) {
    DEV_STRING quoted;
    m_patterns.include.group(1, quoted);
    const DEV_STRING included = dev_grammar_include_path(m_path, quoted, DEV_GRAMMAR_INCLUDE_RELATIVE);
    // The nested read has its own block state; the body is shared.
    m_parser.read_file(FIO_PATH(std::string(included.c_str())));
}

bool READING::heading(std::size_t p) {
    const bool global = starts_with(m_line, p, "global_info") && m_patterns.global.match(m_line);
    const bool routing_switch =
        !global && starts_with(m_line, p, "routing_switch") && m_patterns.routing_switch.match(m_line);
    const bool pass_tree =
        !global && !routing_switch && starts_with(m_line, p, "pass_tree") && m_patterns.pass_tree.match(m_line);
    if (!global && !routing_switch && !pass_tree) return false;
    if (m_block != NO_BLOCK) fail(__LINE__, "Embedded definitions not allowed!");
    DEV_STRING name;
    if (global) {
        m_global = m_parser.get_or_create_global_info()->get_body();
        m_block = GLOBAL_BLOCK;
    } else if (routing_switch) {
        m_patterns.routing_switch.group(1, name);
        m_switch = m_parser.get_or_create_routing_switch(name)->get_body();
        m_block = SWITCH_BLOCK;
    } else {
        m_patterns.pass_tree.group(1, name);
        m_pass_tree = m_parser.get_or_create_pass_tree(name)->get_body();
        m_block = PASS_TREE_BLOCK;
    }
    return true;
}

template <class E, class RECORD>
bool READING::int_line(std::size_t p, RECORD* record) {
    if (!starts_with(m_line, p, "INT_")) return false;
    if (!split_key_line(m_line, p, 4, m_key, m_value)) {
        if (!m_patterns.int_line.match(m_line)) return false;
        m_patterns.int_line.group(1, m_key);
        m_patterns.int_line.group(2, m_value);
    }
    if (!DEV_DATA_KEY_TRAITS<E>::exists(m_key.c_str())) fail(__LINE__, "Invalid int key: " + m_key);
    const E key = DEV_DATA_KEY_TRAITS<E>::get(m_key.c_str());
    int value = 0;
    if (!dev_string_to_int_data(key, m_value, &value)) fail(__LINE__, "Invalid int value: " + m_value);
    record->set_int_data(key, value);
    return true;
}

template <class E, class RECORD>
bool READING::table_line(std::size_t p, RECORD* record) {
    if (!starts_with(m_line, p, "2D_INT_")) return false;
    if (!split_key_line(m_line, p, 7, m_key, m_value)) {
        if (!m_patterns.table_line.match(m_line)) return false;
        m_patterns.table_line.group(1, m_key);
        m_patterns.table_line.group(2, m_value);
    }
    if (!DEV_DATA_KEY_TRAITS<E>::exists(m_key.c_str())) fail(__LINE__, "Invalid 2D_INT key: " + m_key);
    const E key = DEV_DATA_KEY_TRAITS<E>::get(m_key.c_str());
    // "{" alone: the rows follow, one braced text a line.
    if (m_value == "{") m_input->read_continuation(m_patterns.continuation, false, m_value);
    DEV_INT_2D_VECTOR table;
    if (!dev_string_to_2d_int_data(key, m_value, &table)) fail(__LINE__, "Invalid 2D_INT value: " + m_value);
    record->set_2d_int_data(key, table);
    return true;
}

bool READING::string_line(std::size_t p) {
    using E = DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM;
    if (!starts_with(m_line, p, "STRING_") || !m_patterns.string_line.match(m_line)) return false;
    m_patterns.string_line.group(1, m_key);
    m_patterns.string_line.group(2, m_value);
    if (!DEV_DATA_KEY_TRAITS<E>::exists(m_key.c_str())) fail(__LINE__, "Invalid string key: " + m_key);
    const E key = DEV_DATA_KEY_TRAITS<E>::get(m_key.c_str());
    // The MCF name goes to the body's table, never onto the switch.
    if (key == k_mcf_key)
        m_body.add_to_routing_switch_enums_by_mcf_string_hash(m_value.c_str(), m_switch->get_routing_switch_enum());
    else
        m_switch->set_string_data(key, m_value);
    return true;
}

bool READING::bool_line(std::size_t p) {
    using E = DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM;
    if (!starts_with(m_line, p, "BOOL_") || !m_patterns.bool_line.match(m_line)) return false;
    m_patterns.bool_line.group(1, m_key);
    m_patterns.bool_line.group(2, m_value);
    bool value = false;
    if (!dev_string_to_bool(m_value, value)) fail(__LINE__, "Invalid boolean value: " + m_value);
    if (!DEV_DATA_KEY_TRAITS<E>::exists(m_key.c_str())) fail(__LINE__, "Invalid boolean key: " + m_key);
    m_switch->set_bool_data(DEV_DATA_KEY_TRAITS<E>::get(m_key.c_str()), value);
    return true;
}

bool READING::pass_tree_list(std::size_t p) {
    if (!starts_with(m_line, p, "PASS_TREES") || !m_patterns.pass_trees.match(m_line)) return false;
    DEV_STRING list;
    m_patterns.pass_trees.group(1, list);
    DEV_TOKENIZER tokenizer;
    tokenizer.init(list, ", ", false, false);
    std::vector<DEV_PASS_TREE_ENUM> kinds;
    DEV_STRING token;
    while (tokenizer.get_token(token)) {
        if (!dstr_exists_dev_pass_tree_enum_by_string(token.c_str())) fail(__LINE__, "Invalid string key: " + list);
        kinds.push_back(dstr_get_dev_pass_tree_enum_by_string(token.c_str()));
    }
    for (DEV_PASS_TREE_ENUM kind : kinds) m_switch->add_pass_tree_enum(kind);
    return true;
}

void READING::run(DEV_GRAMMAR_LINE_READER& input) {
    m_input = &input;
    while (input.next(m_line)) {
        std::size_t p = 0;
        while (p < m_line.size() && is_blank(m_line[p])) ++p;
        if (p == m_line.size()) p = DEV_STRING::npos;

        if (p != DEV_STRING::npos && starts_with(m_line, p, "include") && m_patterns.include.match(m_line)) {
            include(p);
            continue;
        }
        if (p != DEV_STRING::npos && heading(p)) continue;

        switch (m_block) {
        case NO_BLOCK:
            if (skippable(p)) continue;
            syntax_error(__LINE__);
        case GLOBAL_BLOCK:
            if (p != DEV_STRING::npos &&
                (int_line<DEV_ROUTING_GLOBAL_INT_DATA_ENUM>(p, m_global) ||
                 table_line<DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM>(p, m_global)))
                continue;
            break;
        case SWITCH_BLOCK:
            if (p != DEV_STRING::npos &&
                (pass_tree_list(p) || string_line(p) || int_line<DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM>(p, m_switch) ||
                 table_line<DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM>(p, m_switch) || bool_line(p)))
                continue;
            break;
        case PASS_TREE_BLOCK:
            if (p != DEV_STRING::npos && (int_line<DEV_PASS_TREE_DESC_INT_DATA_ENUM>(p, m_pass_tree) ||
                                          table_line<DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM>(p, m_pass_tree)))
                continue;
            break;
        }
        if (p != DEV_STRING::npos && end_line(p)) {
            m_block = NO_BLOCK;
            continue;
        }
        if (skippable(p)) continue;
        syntax_error(__LINE__);
    }
    // The end of the input inside a block keeps what the block received.
}

// The `dev_dump_rsi_read` switch, read when the first file read completes.
bool dump_rsi_read() {
    static const bool on = cfg_is_on("dev_dump_rsi_read", false);
    return on;
}

}  // namespace

// ---------------------------------------------------------------------------

void DEV_RSI_PARSER::read_file(const FIO_PATH& path) {
    const DEV_STRING full(path.fullpath().c_str());
    if (!FIO_FILE_SYSTEM::exists(path)) VX_INTERNAL_ERRORF("File %s does not exist", full.c_str());
    DEV_GRAMMAR_LINE_READER input;
    if (!input.open(path)) VX_INTERNAL_ERROR("input.good()");
    VX_ASSERT(this->m_routing_switch_info != NULL);
    {
        // Includes deeper than the grammar allows, or a file that includes
        // itself through others, are reported errors.
        DEV_GRAMMAR_INCLUDE_SCOPE scope(full);
        if (!scope.ok()) {
            input.close();
            dev_grammar_report_error(__FILE__, __LINE__, full, 0, scope.message(), true);
        }
        READING reading(*this, *m_routing_switch_info, full);
        reading.run(input);
    }
    input.close();
    if (dump_rsi_read()) {
        FIO_PATH verify(path);
        verify.base(path.base() + "verify");
        write_file(verify, 0);
    }
}

DEV_ROUTING_GLOBAL_INFO* DEV_RSI_PARSER::get_or_create_global_info() {
    DEV_ROUTING_GLOBAL_INFO* global_info = m_routing_switch_info->get_global_info();
    if (global_info) return global_info;
    DEV_ROUTING_GLOBAL_INFO_BODY* global_info_body = new DEV_ROUTING_GLOBAL_INFO_BODY();
    global_info = new DEV_ROUTING_GLOBAL_INFO(global_info_body);
    m_routing_switch_info->set_global_info(global_info);
    return global_info;
}

DEV_ROUTING_SWITCH_DESC* DEV_RSI_PARSER::get_or_create_routing_switch(const DEV_STRING& name) {
    DEV_ROUTING_SWITCH_DESC* routing_switch = m_routing_switch_info->get_routing_switch_by_string(name.c_str());
    if (routing_switch) return routing_switch;
    DEV_ROUTING_SWITCH_ENUM kind = DEV_ROUTING_SWITCH_INVALID;
    if (dstr_exists_dev_routing_switch_enum_by_string(name.c_str())) {
        kind = dstr_get_dev_routing_switch_enum_by_string(name.c_str());
    } else {
        std::printf("Warning: No corresponding DEV_ROUTING_SWITCH_ENUM found for %s\n", name.c_str());
        std::fflush(stdout);
    }
    DEV_ROUTING_SWITCH_DESC_BODY* body = new DEV_ROUTING_SWITCH_DESC_BODY();
    body->set_int_data(static_cast<DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM>(0), kind);
    routing_switch = new DEV_ROUTING_SWITCH_DESC(body);
    m_routing_switch_info->add_routing_switch(routing_switch);
    m_routing_switch_info->add_to_routing_switches_by_string_hash(name.c_str(), routing_switch);
    return routing_switch;
}

DEV_PASS_TREE_DESC* DEV_RSI_PARSER::get_or_create_pass_tree(const DEV_STRING& name) {
    DEV_PASS_TREE_DESC* pass_tree = m_routing_switch_info->get_pass_tree_by_string(name.c_str());
    if (pass_tree) return pass_tree;
    DEV_PASS_TREE_ENUM kind = DEV_PASS_TREE_INVALID;
    if (dstr_exists_dev_pass_tree_enum_by_string(name.c_str()))
        kind = dstr_get_dev_pass_tree_enum_by_string(name.c_str());
    DEV_PASS_TREE_DESC_BODY* body = new DEV_PASS_TREE_DESC_BODY();
    body->set_int_data(static_cast<DEV_PASS_TREE_DESC_INT_DATA_ENUM>(0), kind);
    pass_tree = new DEV_PASS_TREE_DESC(body);
    m_routing_switch_info->add_pass_tree(pass_tree);
    m_routing_switch_info->add_to_pass_trees_by_string_hash(name.c_str(), pass_tree);
    return pass_tree;
}

// ---------------------------------------------------------------------------
// The listing

namespace {

// The name a descriptor was filed under; its kind's name when it has none.
template <class HASH, class DESC>
std::map<const DESC*, DEV_STRING> names_of(const HASH& table) {
    std::map<const DESC*, DEV_STRING> names;
    for (auto it = table.begin(); !it.is_end(); ++it) {
        auto found = names.find(it.get_value());
        // Several names for one descriptor: the smallest, for a stable listing.
        const DEV_STRING name(it.get_key().c_str());
        if (found == names.end() || name < found->second) names[it.get_value()] = name;
    }
    return names;
}

template <class ENUM>
DEV_STRING kind_name(ENUM kind, int max) {
    if (kind < 0 || kind >= max) return DEV_STRING();
    const char* text = dstr_get_debug_string(kind);
    return DEV_STRING(text ? text : "");
}

template <class E, class RECORD>
void write_ints(DEV_STRING& out, const RECORD& record, bool in_block, int first) {
    for (int k = first; k < DEV_DATA_KEY_TRAITS<E>::max; ++k)
        if (record.is_valid_int_enum(static_cast<E>(k)))
            dev_grammar_write_int(out, in_block, static_cast<E>(k), record.get_int_data(static_cast<E>(k)));
}

template <class E, class RECORD>
void write_tables(DEV_STRING& out, const RECORD& record, const char* indentation) {
    for (int k = 0; k < DEV_DATA_KEY_TRAITS<E>::max; ++k)
        if (record.is_valid_2d_int_enum(static_cast<E>(k)))
            dev_grammar_write_2d_int(out, false, static_cast<E>(k), record.get_2d_int_data(static_cast<E>(k)),
                                     indentation);
}

}  // namespace

void DEV_RSI_PARSER::write_listing(const DEV_ROUTING_SWITCH_INFO_BODY& body, DEV_STRING& out) {
    static const char k_rule[] = "#######################################################\n";
    out.append(k_rule);
    const std::time_t now = std::time(nullptr);
    char stamp[64] = "";
    std::tm local{};
    if (localtime_r(&now, &local) && !asctime_r(&local, stamp)) stamp[0] = '\0';
    out.append("### Information written on ");
    out.append(stamp[0] ? stamp : "\n");
    out.append(k_rule);
    if (cfg_is_on("dev_debug_rsi_parser", false)) {
        char line[96];
        std::snprintf(line, sizeof line, "# is_initialized: %d\n# num switches: %d\n# num pass_trees: %d\n",
                      body.is_initialized() ? 1 : 0, body.get_total_routing_switches(), body.get_total_pass_trees());
        out.append(line);
        out.append("# routing switches:\n");
    }

    if (const DEV_ROUTING_GLOBAL_INFO* global = body.get_global_info()) {
        out.append("global_info\n");
        write_ints<DEV_ROUTING_GLOBAL_INT_DATA_ENUM>(out, *global, true, 0);
        write_tables<DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM>(out, *global, DEV_2D_INT_INDENT_FILE);
        out.append("\nend\n\n");
    }

    // The MCF names, each under the first switch of its kind.
    std::map<int, std::vector<DEV_STRING>> mcf_by_switch;
    for (auto it = body.get_mcf_table().begin(); !it.is_end(); ++it) {
        int first = -1;
        for (int id = 0; id < body.get_total_routing_switches() && first < 0; ++id)
            if (body.get_routing_switch_by_id(id)->get_routing_switch_enum() == it.get_value()) first = id;
        if (first < 0) {
            dev_debug_printf("Warning: MCF name %s names no switch of the body and is not listed",
                             it.get_key().c_str());
            continue;
        }
        mcf_by_switch[first].push_back(DEV_STRING(it.get_key().c_str()));
    }

    const auto switch_names = names_of<DEV_ROUTING_SWITCH_STRING_HASH, DEV_ROUTING_SWITCH_DESC>(
        body.get_routing_switch_name_table());
    for (int id = 0; id < body.get_total_routing_switches(); ++id) {
        const DEV_ROUTING_SWITCH_DESC* routing_switch = body.get_routing_switch_by_id(id);
        auto named = switch_names.find(routing_switch);
        const DEV_STRING name = named != switch_names.end()
                                    ? named->second
                                    : kind_name(routing_switch->get_routing_switch_enum(), DEV_ROUTING_SWITCH_MAX);
        dev_grammar_write_block_header(out, "routing_switch", name, true);
        // Int key 0 is the kind, which the heading sets.
        write_ints<DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM>(out, *routing_switch, true, 1);
        write_tables<DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM>(out, *routing_switch, DEV_2D_INT_INDENT_BLOCK);
        for (int k = 0; k < DEV_ROUTING_SWITCH_DESC_STRING_DATA_MAX; ++k) {
            const auto key = static_cast<DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM>(k);
            if (k != k_mcf_key && routing_switch->is_valid_string_enum(key))
                dev_grammar_write_string(out, true, key, routing_switch->get_string_data(key));
        }
        auto mcf = mcf_by_switch.find(id);
        if (mcf != mcf_by_switch.end())
            for (const DEV_STRING& mcf_name : mcf->second)
                dev_grammar_write_string(out, true, static_cast<DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM>(k_mcf_key),
                                         mcf_name);
        for (int k = 0; k < DEV_ROUTING_SWITCH_DESC_BOOL_DATA_MAX; ++k) {
            const auto key = static_cast<DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM>(k);
            if (routing_switch->is_valid_bool_enum(key))
                dev_grammar_write_bool(out, true, key, routing_switch->get_bool_data(key));
        }
        out.append("\tPASS_TREES = ");
        const DEV_PASS_TREE_ENUM_VECTOR& trees = routing_switch->get_pass_tree_enums();
        for (std::size_t i = 0; i < trees.size(); ++i) {
            if (i > 0) out.append(", ");
            out.append(dstr_get_debug_string(trees[i]));
        }
        out.append("\nend\n\n");
    }

    const auto tree_names =
        names_of<DEV_PASS_TREE_STRING_HASH, DEV_PASS_TREE_DESC>(body.get_pass_tree_name_table());
    for (int id = 0; id < body.get_total_pass_trees(); ++id) {
        const DEV_PASS_TREE_DESC* pass_tree = body.get_pass_tree_by_id(id);
        auto named = tree_names.find(pass_tree);
        const DEV_STRING name = named != tree_names.end()
                                    ? named->second
                                    : kind_name(pass_tree->get_pass_tree_enum(), DEV_PASS_TREE_MAX);
        dev_grammar_write_block_header(out, "pass_tree", name, true);
        write_ints<DEV_PASS_TREE_DESC_INT_DATA_ENUM>(out, *pass_tree, false, 0);
        write_tables<DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM>(out, *pass_tree, DEV_2D_INT_INDENT_BLOCK);
        out.append("end\n\n");
    }
}

void DEV_RSI_PARSER::write_file(const FIO_PATH& path, int compression_level) {
    VX_ASSERT(this->m_routing_switch_info != NULL);
    DEV_STRING text;
    write_listing(*m_routing_switch_info, text);
    std::string cause;
    if (!dev_archive_write_whole(path.fullpath(), compression_level, text.c_str(), false, &cause))
        dev_debug_printf("Cannot write RSI file %s: %s", path.fullpath().c_str(), cause.c_str());
}
