// The PAD text reader and writer. Lines are offered to the handlers in a
// fixed order: include, block headers, the keys of the open block, the keys
// of the pad information, blank and comment lines; anything else is a syntax
// error. Every error in the file ends the read with an internal error.
#include "dev_pad_parser.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_grammar.h"
#include "dev_pad_info.h"
#include "dev_prefetch.h"
#include "dev_text_block_reader.h"
#include "diagpost.h"

namespace {

const char k_parser_source[] = "ddb/dev/dev_pad_parser";

// Ends the read or write on a broken precondition. It does not return, so the code after a check
// may use the tested pointer without a second test. The line number passed on is that of this
// helper and is the same for its callers, so the text is what tells one check from another.
[[noreturn]] void parser_error(const char* text) { MSG_INTERNAL_ERROR::report(text, "DEV", k_parser_source, __LINE__); }

// Keys that the reader or the writer treats specially, given by their number in the key
// enumerations. A change of order in one of those enumerations must be matched here: the cast
// compiles with any number, and the special handling would silently move to another key.
const DEV_PAD_INFO_INT_DATA_ENUM k_pad_count_key = DEV_PAD_INFO_INT_DATA_ENUM(0);
const DEV_IO_STANDARD_DESC_INT_DATA_ENUM k_io_std_enum_key = DEV_IO_STANDARD_DESC_INT_DATA_ENUM(8);
const DEV_IO_STANDARD_DESC_STRING_DATA_ENUM k_io_std_name_key = DEV_IO_STANDARD_DESC_STRING_DATA_ENUM(0);
const DEV_IO_RULE_INT_DATA_ENUM k_io_rule_enum_key = DEV_IO_RULE_INT_DATA_ENUM(0);
const DEV_IO_RULE_INT_DATA_ENUM k_io_rule_name_key = DEV_IO_RULE_INT_DATA_ENUM(3);
const DEV_IO_RULE_STRING_DATA_ENUM k_io_rule_string_name_key = DEV_IO_RULE_STRING_DATA_ENUM(0);
const DEV_PAD_INT_DATA_ENUM k_pad_gid_key = DEV_PAD_INT_DATA_ENUM(0);
const DEV_PAD_STRING_DATA_ENUM k_pad_name_key = DEV_PAD_STRING_DATA_ENUM(4);
const DEV_PAD_STRING_DATA_ENUM k_pad_alias_key = DEV_PAD_STRING_DATA_ENUM(5);

// The tokens of a list split at commas and blanks (", \t\r", empty tokens
// dropped), each handed to f(token) in one reused string; the count.
template <class F>
std::size_t for_each_list_token(const DEV_STRING& text, F f) {
    // The carriage return counts as a blank, so a list at the end of a CRLF line does not leave
    // one on its last token. The text "A, B,,C" gives the tokens A, B and C and the count 3.
    auto delimiter = [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r'; };
    DEV_STRING token;
    std::size_t count = 0;
    for (std::size_t i = 0, n = text.size(); i < n;) {
        while (i < n && delimiter(text[i])) ++i;
        const std::size_t begin = i;
        while (i < n && !delimiter(text[i])) ++i;
        // Reached with an empty range when the text ends in delimiters; i is then at the end and
        // the loop stops without calling f.
        if (i == begin) continue;
        // The string is overwritten by the next token, so f must copy what it wants to keep.
        token.assign(text, begin, i - begin);
        f(token);
        ++count;
    }
    return count;
}

// Registers one name of a pad; with a sub-delimiter, a name that was added
// (or is held by no pad) is split once more and its parts registered too.
void register_pad_name(DEV_PAD_INFO_BODY* info, std::string name, unsigned id, char sub_delimiter) {
    // Parts cut from "A, B" come with their blanks; trimming before the lookup makes " B" and "B"
    // the same name.
    gen_remove_leading_and_trailing_white_spaces(name);
    const auto it = info->m_ids_by_string.find(name);
    const bool present = !it.is_end();
    // The first pad to register a part keeps it, and a part already taken is not split further. A
    // name that is present but mapped to DEV_PAD_ILLEGAL_ID is not added again, yet its own parts
    // still get their turn.
    if (present && it.get_value() != DEV_PAD_ILLEGAL_ID) return;
    if (!present) info->add_to_ids_by_string_hash(name, id);
    // The recursive calls below pass 0 as the delimiter, which stops them here, so the splitting
    // goes one level deep.
    if (sub_delimiter == 0 || name.find(sub_delimiter) == std::string::npos) return;
    DEV_TOKENIZER tokenizer;
    tokenizer.init(DEV_STRING(name.c_str()), std::string(1, sub_delimiter).c_str(), false, false);
    DEV_STRING part;
    while (tokenizer.get_token(part)) register_pad_name(info, dev_text_plain(part), id, 0);
}

// The names of pad STRING key 4 in a family with new-database support: the
// whole value, then its parts split at "," (each split again at "/") or,
// without a comma, at "/".
void register_pad_names(DEV_PAD_INFO_BODY* info, const std::string& value, unsigned id) {
    // The whole value goes in without the lookup that register_pad_name makes for the parts. If
    // the names are still free, "A/B, C" registers "A/B, C", then "A/B", "A", "B" and "C", while
    // "A/B" registers "A/B", "A" and "B".
    info->add_to_ids_by_string_hash(value, id);
    const bool comma = value.find(',') != std::string::npos;
    if (!comma && value.find('/') == std::string::npos) return;
    DEV_TOKENIZER tokenizer;
    // The comma wins when both delimiters occur; the slash is then left to register_pad_name as
    // the second level.
    tokenizer.init(DEV_STRING(value.c_str()), comma ? "," : "/", false, false);
    DEV_STRING part;
    while (tokenizer.get_token(part)) register_pad_name(info, dev_text_plain(part), id, comma ? '/' : 0);
}

}  // namespace

// The compiled patterns, made once per thread: compiling them costs about as
// much as reading a small file. A read uses them from its first line to its
// last (includes too) and calls no other reader meanwhile.
struct DEV_PAD_PARSER::PATTERNS {
    using P = DEV_TEXT_PATTERN;
    DEV_REGEXP include{DEV_PATTERN_INCLUDE, true};
    // The header patterns accept one word of letters, digits and underscores. A pad label such as
    // A1 therefore passes the pad pattern and is refused later, by the integer test in
    // handle_line.
    P io_standard{"^\\s*io_standard\\s+(\\w+)\\s*$", P::HEADER, "io_standard"};
    P io_rule{"^\\s*io_rule\\s+(\\w+)\\s*$", P::HEADER, "io_rule"};
    P pad{"^\\s*pad\\s+(\\w+)\\s*$", P::HEADER, "pad"};
    P default_pad{"^\\s*default_pad\\s*$", P::WORD_LINE, "default_pad"};
    P end{DEV_PATTERN_END, P::WORD_LINE, "end"};
    DEV_REGEXP comment{DEV_PATTERN_COMMENT, true};
    P string_key{DEV_PATTERN_STRING, P::TYPED, "STRING_", P::QUOTED};
    P int_key{DEV_PATTERN_INT, P::TYPED, "INT_"};
    P bool_key{DEV_PATTERN_BOOL, P::TYPED, "BOOL_", P::NAME};
    P vec_string_key{DEV_PATTERN_VEC_STRING, P::TYPED, "VEC_STRING_", P::BRACED};
    P vec_int_key{DEV_PATTERN_VEC_INT, P::TYPED, "VEC_INT_"};
    P two_d_key{DEV_PATTERN_2D_INT, P::TYPED, "2D_INT_"};
    P string_hash_key{DEV_PATTERN_STRING_HASH, P::TYPED, "STRING_HASH_"};
    DEV_REGEXP two_d_continuation{DEV_PATTERN_2D_INT_CONTINUATION, true};
    DEV_REGEXP string_hash_continuation{DEV_PATTERN_STRING_HASH_CONTINUATION, true};
    // The lazy group followed by \s*$ leaves trailing blanks out of the value: "CURRENT_SET = 4, 8
    // " yields "4, 8". The IO_STANDARDS pattern is built the same way, so blanks at the end of a
    // line do not make two equal lists differ.
    P current_set{"^\\s*CURRENT_SET\\s*=\\s*(.+?)\\s*$", P::NAMED, "CURRENT_SET"};
    // Group 1 is the current strength in the brackets, group 2 the signed decimal current.
    // handle_line reads both patterns with the same code, so their groups must stay in the same
    // order.
    DEV_REGEXP real_gnd{"^\\s*REAL_GND_CURRENT\\[(\\w+)\\]\\s*=\\s*(-?\\d+)\\s*$", true};
    DEV_REGEXP real_vcc{"^\\s*REAL_VCC_CURRENT\\[(\\w+)\\]\\s*=\\s*(-?\\d+)\\s*$", true};
    P io_standards{"^\\s*IO_STANDARDS\\s*=\\s*(.+?)\\s*$", P::NAMED, "IO_STANDARDS"};

    // Built at the first call in a thread and then shared by the parsers of that thread. A match
    // leaves its groups in the pattern object, so a second read started on the same thread in the
    // middle of a line could overwrite groups that the first has not read yet.
    static PATTERNS& of_thread() {
        thread_local PATTERNS patterns;
        return patterns;
    }
};

// Keeps a plain pointer to the pad information, which must outlive the use of the parser. A null
// pointer is accepted here and reported by parse and write. m_patterns stays null until parse sets
// it, and handle_line dereferences it without a test.
DEV_PAD_PARSER::DEV_PAD_PARSER(DEV_PAD_INFO_BODY* pad_info)
    : m_pad_info(pad_info),
      m_in_io_rule(false),
      m_in_io_standard(false),
      m_in_pad(false),
      m_in_progress_pad(nullptr),
      m_in_progress_pad_body(nullptr),
      m_in_progress_io_standard(nullptr),
      m_in_progress_io_standard_body(nullptr),
      m_in_progress_io_rule(nullptr),
      m_in_progress_io_rule_body(nullptr),
      m_patterns(nullptr) {}

DEV_PAD_PARSER::~DEV_PAD_PARSER() = default;

// Reads a file and what it includes into the pad information. The setup happens here and not in
// parse_file, because parse_file also runs for included files, in the middle of a read.
void DEV_PAD_PARSER::parse(const FIO_PATH& file) {
    if (m_pad_info == nullptr) parser_error("this->m_pad_info != NULL");
    m_patterns = &PATTERNS::of_thread();
    // The remembered IO_STANDARDS list holds plain descriptor pointers found during one read.
    // Dropping it here makes a new read look its names up afresh.
    m_io_standards_list_known = false;
    dev_text_read_top(k_parser_source, file, [this](const DEV_STRING& path) { parse_file(path); });
}

// Uses the variable named in of the calling scope, so it works just where the text input goes by
// that name, as in handle_line and its lambdas.
#define PAD_REPORT(message) DEV_TEXT_REPORT(k_parser_source, in, message)

// Called for the top file and, through the include handler, again for an included one. The state
// of the read lives in members and is left alone here, so an included file carries on where the
// including line stood.
void DEV_PAD_PARSER::parse_file(const DEV_STRING& path) {
    if (!FIO_FILE_SYSTEM::exists(FIO_PATH(dev_text_plain(path))))
        MSG_INTERNAL_ERROR::reportf("DEV", k_parser_source, __LINE__, "File: %s does not exist!", path.c_str());
    dev_text_read_lines(k_parser_source, path,
                        [this](DEV_TEXT_INPUT& in, const DEV_STRING& line) { return handle_line(in, line); });
}

// Handles one line and returns true when it was consumed, false when no handler knows it. The
// first handler that takes the line ends the search, so moving a section changes which record a
// key reaches. The open block is kept in the m_in_ members because it lasts over many calls.
bool DEV_PAD_PARSER::handle_line(DEV_TEXT_INPUT& in, const DEV_STRING& line) {
    PATTERNS& p = *m_patterns;
    DEV_STRING key;
    DEV_STRING value;

    const DEV_LINE_START at(line);
    // Blank lines and lines that start with # are settled before the patterns are tried. The
    // result for a # line is returned as it is, so such a line does not reach the key handlers.
    if (at.blank()) return true;
    if (at.is("#")) return dev_text_comment(p.comment, at);

    // Tried before the block sections and without a look at the open block. An include inside a
    // pad block therefore feeds its lines to that pad, and an end line in the included file closes
    // the block.
    if (dev_text_include(k_parser_source, in, p.include, at, line, DEV_GRAMMAR_INCLUDE_RELATIVE,
                         [this](const DEV_STRING& included) { parse_file(included); }))
        return true;

    // block headers
    DEV_STRING name;
    // At most one flag becomes true, and no further header is tried once one has matched, so name
    // still holds the word of the matching header.
    const bool is_io_standard = p.io_standard.take(at, &name);
    const bool is_io_rule = !is_io_standard && p.io_rule.take(at, &name);
    const bool is_pad = !is_io_standard && !is_io_rule && p.pad.take(at, &name);
    const bool is_default_pad = !is_io_standard && !is_io_rule && !is_pad && p.default_pad.take(at);
    if (is_io_standard || is_io_rule || is_pad || is_default_pad) {
        // Without this test two m_in_ flags could be set together, and the lines would then go by
        // the order of the sections below, the pad first, whichever block was opened last.
        if (in_block()) PAD_REPORT(DEV_STRING("Embedded definitions not allowed!"));
        if (is_io_standard) {
            // A block whose name is already known reopens that record and adds to it; just an
            // unknown name makes a new one.
            DEV_IO_STANDARD_DESC* desc = m_pad_info->get_io_standard_by_string(dev_text_plain(name));
            if (desc == nullptr) {
                auto* body = new DEV_IO_STANDARD_DESC_BODY();
                desc = new DEV_IO_STANDARD_DESC(body);
                body->set_int_data(k_io_std_enum_key, 0);
                body->set_string_data(k_io_std_name_key, name);
                // The pad information takes the record over. The parser keeps pointers to it for
                // the length of the block and does not delete it.
                m_pad_info->add_io_standard(desc);
            }
            m_in_io_standard = true;
            m_in_progress_io_standard = desc;
            m_in_progress_io_standard_body = desc->m_body;
        } else if (is_io_rule) {
            // The set of rules is fixed by the enumeration, unlike the IO standards, where a new
            // name makes a new record. An unknown rule name ends the read before a record is made.
            if (!dstr_exists_dev_io_rule_enum_by_string(name.c_str()))
                parser_error("::dstr_exists_dev_io_rule_enum_by_string(name.c_str())");
            const DEV_IO_RULE_ENUM rule_enum = dstr_get_dev_io_rule_enum_by_string(name.c_str());
            DEV_IO_RULE* rule = m_pad_info->get_io_rule_by_enum(rule_enum);
            if (rule == nullptr) {
                auto* body = new DEV_IO_RULE_BODY();
                rule = new DEV_IO_RULE(body);
                // The enumeration value must be in the body before the block's keys are read: the
                // rule's string name is derived from it further down.
                body->set_int_data(k_io_rule_enum_key, rule_enum);
                m_pad_info->add_io_rule(rule);
            }
            m_in_io_rule = true;
            m_in_progress_io_rule = rule;
            m_in_progress_io_rule_body = rule->m_body;
        } else if (is_pad) {
            if (!dev_string_is_integer(name)) parser_error("ERROR: pad label should be an integer number!");
            // The count key creates the pads, so it must come before the first pad block. With a
            // count of 4, the labels 0 to 3 are accepted and "pad 4" ends the read. A pad block
            // fills an existing pad and does not create one.
            const int count = m_pad_info->get_int_data(k_pad_count_key);
            const int index = dev_grammar_atoi(name.c_str());
            const DEV_PAD_VECTOR& pads = m_pad_info->get_pad_list();
            if (index < 0 || index >= count || static_cast<std::size_t>(index) >= pads.size() || pads[index] == nullptr)
                MSG_INTERNAL_ERROR::reportf("DEV", k_parser_source, __LINE__, "ERROR: Ignoring pad %d as PAD_INFO only has %d pads",
                                            index, count);
            m_in_progress_pad = pads[index];
            m_in_progress_pad_body = pads[index]->m_body;
            m_in_pad = true;
            // Pads are mostly filled in order, long after the count made
            // them: the next pad's body is fetched while this one is read.
            const std::size_t next = static_cast<std::size_t>(index) + 1;
            if (next < pads.size() && pads[next] != nullptr && pads[next]->m_body != nullptr)
                dev_prefetch_bytes(pads[next]->m_body, sizeof(DEV_PAD_BODY), true);
        } else {
            // The null pad with a body set marks the default pad; the pad section derives real_pad
            // from it and skips the registration of names and global ids.
            m_in_progress_pad = nullptr;
            m_in_progress_pad_body = m_pad_info->get_default_pad_body();
            m_in_pad = true;
        }
        return true;
    }

    // key and value are shared by the lambdas below. take fills them, and the callbacks given to
    // typed read value from here, which is why the string callback receives nothing but the key.
    auto take = [&](DEV_TEXT_PATTERN& pattern) { return pattern.take(at, &key, &value); };
    // Receives the input itself, so that the continuation lines of a table or pair list are
    // gathered into value at this point. It must run before value is converted. The flag selects
    // the continuation pattern: pairs for STRING_HASH, rows for 2D_INT.
    auto multi_line = [&](bool pairs) {
        dev_text_multi_line(in, pairs ? p.string_hash_continuation : p.two_d_continuation, pairs, value);
    };
    // The conversion takes the key as well as the text, so the key has to be resolved before the
    // value can be read.
    auto int_value = [&](auto k, int* out) {
        if (!dev_string_to_int_data(k, value, out)) PAD_REPORT("Invalid int value: \"" + value + "\"");
    };
    auto bool_value = [&](bool* out) {
        if (!dev_string_to_bool(value, *out)) PAD_REPORT("Invalid boolean value: " + value);
    };
    // STRING, INT, BOOL and 2D_INT of a record of key enumerations S, I, B, T.
    auto typed = [&](auto* record, auto s_key, auto i_key, auto b_key, auto t_key, auto on_string, auto on_int) {
        using S = decltype(s_key);
        using I = decltype(i_key);
        using B = decltype(b_key);
        using T = decltype(t_key);
        // The enumeration arguments of typed serve for their types alone; their value 0 is not
        // used. Strings and ints go through callbacks because some of their keys have side
        // effects, such as registering a name or creating the pads. Bools and tables are stored
        // directly.
        if (take(p.string_key)) {
            S k{};
            if (!dev_text_find_key(key, &k)) PAD_REPORT("Invalid string key: " + key);
            on_string(k);
            return true;
        }
        if (take(p.int_key)) {
            I k{};
            if (!dev_text_find_key(key, &k)) PAD_REPORT("Invalid int key: " + key);
            int v = 0;
            int_value(k, &v);
            on_int(k, v);
            return true;
        }
        if (take(p.bool_key)) {
            bool v = false;
            // The value is checked before the key here, so a line with both wrong reports its
            // value; the other kinds report the key first.
            bool_value(&v);
            B k{};
            if (!dev_text_find_key(key, &k)) PAD_REPORT("Invalid boolean key: " + key);
            record->set_bool_data(k, v);
            return true;
        }
        // A record without 2D_INT tables passes nullptr. The branch is then discarded at compile
        // time, so the record needs no set_2d_int_data.
        if constexpr (!std::is_same<T, std::nullptr_t>::value) {
            if (take(p.two_d_key)) {
                T k{};
                // The key is looked up before the continuation lines are read, so that a wrong key
                // is reported at the line that holds it.
                if (!dev_text_find_key(key, &k)) PAD_REPORT("Invalid 2D_INT key: " + key);
                multi_line(false);
                DEV_INT_2D_VECTOR table;
                if (!dev_string_to_2d_int_data(k, value, &table)) PAD_REPORT("Invalid 2D_INT value: " + value);
                record->set_2d_int_data(k, table);
                return true;
            }
        }
        // The line is of none of the kinds tried. An unknown key of a kind that matched has
        // already ended the read, so it cannot slip through to another record.
        return false;
    };

    // pad and default-pad blocks
    if (m_in_pad) {
        DEV_PAD_BODY* pad_body = m_in_progress_pad_body;
        if (pad_body == nullptr) parser_error("pad_body != NULL");
        const bool real_pad = m_in_progress_pad != nullptr;
        if (p.io_standards.take(at, &value)) {
            // Pads repeat a few lists: a list that every name of resolved
            // before gives the same descriptors again (a name once known
            // keeps its descriptor for the whole read).
            if (m_io_standards_list_known && value == m_io_standards_text) {
                // The comparison is by text: "A, B" and "A,B" name the same standards but are
                // resolved separately.
                pad_body->m_io_standards.reserve(pad_body->m_io_standards.size() + m_io_standards_descs.size());
                for (DEV_IO_STANDARD_DESC* desc : m_io_standards_descs) pad_body->add_io_standard(desc);
                return true;
            }
            // Cleared before the new list is resolved and set again after its last name. If a name
            // is unknown, the report leaves a half-filled list that is not marked as known.
            m_io_standards_list_known = false;
            m_io_standards_descs.clear();
            // Counted first, so that the pad's list grows once.
            const std::size_t count = for_each_list_token(value, [](const DEV_STRING&) {});
            pad_body->m_io_standards.reserve(pad_body->m_io_standards.size() + count);
            for_each_list_token(value, [&](const DEV_STRING& token) {
                // A standard must have been declared by an io_standard block before a pad names
                // it. The writer keeps to this by writing the standards ahead of the pads.
                DEV_IO_STANDARD_DESC* desc = m_pad_info->get_io_standard_by_string(dev_text_plain(token));
                if (desc == nullptr) PAD_REPORT("Invalid IO standard type: " + token);
                pad_body->add_io_standard(desc);
                m_io_standards_descs.push_back(desc);
            });
            m_io_standards_text = value;
            m_io_standards_list_known = true;
            return true;
        }
        const bool taken = typed(
            pad_body, DEV_PAD_STRING_DATA_ENUM(0), DEV_PAD_INT_DATA_ENUM(0), DEV_PAD_BOOL_DATA_ENUM(0),
            DEV_PAD_2D_INT_DATA_ENUM(0),
            [&](DEV_PAD_STRING_DATA_ENUM k) {
                // The device and its basic information are needed for the family test below, yet
                // they are demanded for the default pad too, so a STRING key in a pad block cannot
                // be read without them.
                DEV_DEVICE* device = m_pad_info->get_device();
                if (device == nullptr) parser_error("this->m_pad_info->get_device() != NULL");
                const DEV_BASIC_INFO* basic_info = device->get_basic_info();
                if (basic_info == nullptr) parser_error("this->m_pad_info->get_device()->get_basic_info() != NULL");
                pad_body->set_string_data(k, value);
                // Names set on the default pad belong to no pad: they are not
                // registered, so every real pad may still take them.
                if (!real_pad) return;
                const unsigned id = pad_body->get_id();
                // The family decides about the name key alone: with new-database support its value
                // is split and registered, otherwise it is just stored. The alias key is
                // registered as one whole name in either case.
                const bool new_ddb = m_family_manager.has_new_ddb_support(basic_info->get_family_enum());
                if (new_ddb && k == k_pad_name_key) {
                    register_pad_names(m_pad_info, dev_text_plain(value), id);
                } else if (k == k_pad_alias_key) {
                    m_pad_info->add_to_ids_by_string_hash(dev_text_plain(value), id);
                }
            },
            [&](DEV_PAD_INT_DATA_ENUM k, int v) {
                // The value is stored whatever it is, but DEV_PAD_ILLEGAL_ID is kept out of the
                // global id map, since it stands for no id and several pads may carry it.
                pad_body->set_int_data(k, v);
                // A global id on the default pad stays there: it names no pad.
                if (k == k_pad_gid_key && real_pad && static_cast<unsigned>(v) != DEV_PAD_ILLEGAL_ID)
                    m_pad_info->add_to_ids_by_global_id_hash(static_cast<unsigned>(v), pad_body->get_id(), true);
            });
        if (taken) return true;
        // Pairs are known to pad blocks alone. Elsewhere no section takes such a line and it ends
        // as an unknown one.
        if (take(p.string_hash_key)) {
            DEV_PAD_STRING_HASH_DATA_ENUM k{};
            if (!dev_text_find_key(key, &k)) PAD_REPORT("Invalid STRING_HASH key: " + key);
            multi_line(true);
            DEV_STRING_STRING_HASH hash;
            if (!dev_string_to_string_hash(value, hash)) PAD_REPORT("Invalid STRING_HASH value: " + value);
            pad_body->set_string_hash_data(k, hash);
            return true;
        }
        // Tried last in the block and just while a block is open, so a stray end line outside a
        // block is not consumed. The pointers are cleared with the flag, so that no later line can
        // reach the closed pad.
        if (p.end.take(at)) {
            m_in_pad = false;
            m_in_progress_pad = nullptr;
            m_in_progress_pad_body = nullptr;
            return true;
        }
    }

    // IO standard blocks
    if (m_in_io_standard) {
        if (m_in_progress_io_standard == nullptr) parser_error("m_in_progress_io_standard != NULL");
        DEV_IO_STANDARD_DESC_BODY* body = m_in_progress_io_standard_body;
        if (body == nullptr) parser_error("io_standard_body != NULL");
        if (p.current_set.take(at, &value)) {
            for_each_list_token(value, [&](const DEV_STRING& token) {
                int strength = 0;
                // A plain number is taken as the enumeration value itself, a word is looked up by
                // name. This is what lets write_current_name fall back to a number for a strength
                // without a usable name.
                if (dev_string_is_integer(token)) {
                    strength = dev_grammar_atoi(token.c_str());
                } else if (dstr_exists_dev_current_strength_enum_by_string(token.c_str())) {
                    strength = dstr_get_dev_current_strength_enum_by_string(token.c_str());
                } else {
                    PAD_REPORT("Invalid current value: " + token);
                }
                body->add_current_enum(static_cast<DEV_CURRENT_STRENGTH_ENUM>(strength));
            });
            return true;
        }
        // The prefix test spares the regular expression for other lines. The groups read below
        // belong to the last match of the chosen pattern, so nothing may match with it in between.
        const bool gnd = at.is("REAL_GND_CURRENT") && p.real_gnd.match(line);
        if (gnd || (at.is("REAL_VCC_CURRENT") && p.real_vcc.match(line))) {
            DEV_REGEXP& pattern = gnd ? p.real_gnd : p.real_vcc;
            pattern.group(1, key);
            pattern.group(2, value);
            DEV_CURRENT_STRENGTH_ENUM strength;
            if (!dev_string_to_current_strength(key, strength)) PAD_REPORT("Invalid current value: " + key);
            if (!dev_string_is_integer(value)) PAD_REPORT("Invalid int value: \"" + value + "\"");
            if (gnd)
                body->set_real_gnd_current(strength, dev_grammar_atoi(value.c_str()));
            else
                body->set_real_vcc_current(strength, dev_grammar_atoi(value.c_str()));
            return true;
        }
        const bool taken = typed(
            body, DEV_IO_STANDARD_DESC_STRING_DATA_ENUM(0), DEV_IO_STANDARD_DESC_INT_DATA_ENUM(0),
            DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM(0), DEV_IO_STANDARD_DESC_2D_INT_DATA_ENUM(0),
            [&](DEV_IO_STANDARD_DESC_STRING_DATA_ENUM k) {
                // The record was looked up by the name in its block header. Taking another name
                // from a key line would leave the record with a name it was not found under, so
                // the line is consumed without being stored.
                if (k == k_io_std_name_key) {
                    dev_debug_printf("PAD parser ignoring I/O std STRING_INTERNAL_NAME assignment, using io_standard "
                                     "declaration instead.");
                    return;
                }
                body->set_string_data(k, value);
            },
            [&](DEV_IO_STANDARD_DESC_INT_DATA_ENUM k, int v) { body->set_int_data(k, v); });
        if (taken) return true;
        if (p.end.take(at)) {
            m_in_io_standard = false;
            m_in_progress_io_standard = nullptr;
            m_in_progress_io_standard_body = nullptr;
            return true;
        }
    }

    // IO rule blocks
    if (m_in_io_rule) {
        if (m_in_progress_io_rule == nullptr) parser_error("m_in_progress_io_rule != NULL");
        DEV_IO_RULE_BODY* body = m_in_progress_io_rule_body;
        if (body == nullptr) parser_error("io_rule_body != NULL");
        // The nullptr leaves 2D_INT lines untaken in a rule block; they go on to the pad
        // information below.
        const bool taken = typed(
            body, DEV_IO_RULE_STRING_DATA_ENUM(0), DEV_IO_RULE_INT_DATA_ENUM(0), DEV_IO_RULE_BOOL_DATA_ENUM(0), nullptr,
            [&](DEV_IO_RULE_STRING_DATA_ENUM k) { body->set_string_data(k, value); },
            [&](DEV_IO_RULE_INT_DATA_ENUM k, int v) {
                body->set_int_data(k, v);
                if (k == k_io_rule_name_key) {
                    char suffix[16];
                    // The string name is the value as written in the file plus the rule's
                    // enumeration value raised by one, padded to six digits: value 7 in the rule
                    // with enumeration value 4 gives "7_000005". The longest int needs 13 bytes
                    // with the underscore and the final zero, so 16 are enough.
                    std::snprintf(suffix, sizeof suffix, "_%06d", body->get_int_data(k_io_rule_enum_key) + 1);
                    body->set_string_data(k_io_rule_string_name_key, value + suffix);
                }
            });
        if (taken) return true;
        if (p.end.take(at)) {
            m_in_io_rule = false;
            m_in_progress_io_rule = nullptr;
            m_in_progress_io_rule_body = nullptr;
            return true;
        }
    }

    // the pad information itself
    DEV_PAD_INFO_BODY* info = m_pad_info;
    if (info == nullptr) parser_error("this->m_pad_info != NULL");
    // Reached outside blocks and also for lines that the open block did not take. A VEC_INT key
    // inside a pad block therefore sets the pad information, not the pad.
    const bool taken = typed(
        info, DEV_PAD_INFO_STRING_DATA_ENUM(0), DEV_PAD_INFO_INT_DATA_ENUM(0), DEV_PAD_INFO_BOOL_DATA_ENUM(0), nullptr,
        [&](DEV_PAD_INFO_STRING_DATA_ENUM k) { info->set_string_data(k, value); },
        [&](DEV_PAD_INFO_INT_DATA_ENUM k, int v) {
            if (k != k_pad_count_key) {
                info->set_int_data(k, v);
                return;
            }
            // The count is checked before anything is stored or allocated.
            if (v < 0 || v > DEV_PAD_MAX_PAD_COUNT) PAD_REPORT("Invalid int value: \"" + value + "\"");
            const std::size_t held = info->get_pad_list().size();
            // The pads can be created once per pad information. A second positive count would
            // append new pads behind the existing ones, and list position and pad id would no
            // longer follow from the count.
            if (held != 0 && v > 0) {
                char message[256];
                std::snprintf(message, sizeof message,
                              "new_id [%d] must be equal to pad->get_id [%d] -- (INT_PAD_COUNT = %d). Perhaps you've "
                              "already created all the pads but are duplicating the work.",
                              0, static_cast<int>(held), v);
                PAD_REPORT(DEV_STRING(message));
            }
            info->set_int_data(k, v);
            dev_debug_printf("Allocating %d PADS", v);
            // On the empty list this creates the pads 0 to v - 1 in order; a count of 3 makes 0, 1
            // and 2. Pad blocks then find their pad by using the label as an index.
            for (int id = 0; id < v; ++id) info->add_pad(info->make_pad());
        });
    if (taken) return true;
    if (take(p.vec_string_key)) {
        using E = DEV_PAD_INFO_VEC_STRING_DATA_ENUM;
        // exists is asked first, so that get is called with a known key name.
        if (!DEV_DATA_KEY_TRAITS<E>::exists(key.c_str())) PAD_REPORT("Invalid VEC_STRING key: " + key);
        DEV_STRING_VECTOR values;
        if (!dev_string_to_vec_string(value, values)) PAD_REPORT("Invalid VEC_STRING value: " + value);
        info->set_vec_string_data(DEV_DATA_KEY_TRAITS<E>::get(key.c_str()), values);
        return true;
    }
    if (take(p.vec_int_key)) {
        using E = DEV_PAD_INFO_VEC_INT_DATA_ENUM;
        if (!DEV_DATA_KEY_TRAITS<E>::exists(key.c_str())) PAD_REPORT("Invalid VEC_INT key: " + key);
        const E k = DEV_DATA_KEY_TRAITS<E>::get(key.c_str());
        DEV_INT_VECTOR values;
        // Names the first token that failed instead of the whole list, which can be long.
        if (!dev_string_to_vec_int_data(k, value, values)) PAD_REPORT("Invalid VEC_INT value: " + dev_text_first_bad_vec_int_token(k, value));
        info->set_vec_int_data(k, values);
        return true;
    }
    if (take(p.two_d_key)) {
        using E = DEV_PAD_INFO_2D_INT_DATA_ENUM;
        if (!DEV_DATA_KEY_TRAITS<E>::exists(key.c_str())) PAD_REPORT("Invalid 2D_INT key: " + key);
        // Here too the key is checked before further lines are read, and the value is converted
        // after they are joined.
        multi_line(false);
        const E k = DEV_DATA_KEY_TRAITS<E>::get(key.c_str());
        DEV_INT_2D_VECTOR table;
        if (!dev_string_to_2d_int_data(k, value, &table)) PAD_REPORT("Invalid 2D_INT value: " + value);
        info->set_2d_int_data(k, table);
        return true;
    }
    // No handler took the line; the caller gets false and treats it as a syntax error.
    return false;
}

// ---- writer ---------------------------------------------------------------------

namespace {

template <class E, class RECORD, class WRITE>
void for_keys(const RECORD& record, bool (RECORD::*is_valid)(E) const, WRITE write) {
    // Walks the key numbers from 0 up and writes those the record answers, so the output order
    // follows the enumeration and two writes of the same data agree. The enumeration type is
    // deduced from the member function passed in.
    for (int k = 0; k < DEV_DATA_KEY_TRAITS<E>::max; ++k)
        if ((record.*is_valid)(static_cast<E>(k))) write(static_cast<E>(k));
}

// A name as a comment line keeps it: a line feed would end the comment.
std::string comment_text(std::string name) {
    std::replace(name.begin(), name.end(), '\n', ' ');
    std::replace(name.begin(), name.end(), '\r', ' ');
    return name;
}

void write_current_name(DEV_STRING& out, DEV_CURRENT_STRENGTH_ENUM s) {
    // The name is used just when looking it up gives the same strength back. A strength that is
    // unnamed, or whose name belongs to another value, is written as its number, so 12 without a
    // name becomes "12". The validity test comes first, so no name is asked for an invalid value.
    const char* name = dstr_is_valid_dev_current_strength_enum(s) ? dstr_get_debug_string(s) : nullptr;
    if (name != nullptr && *name != '\0' && dstr_exists_dev_current_strength_enum_by_string(name) &&
        dstr_get_dev_current_strength_enum_by_string(name) == s) {
        out.append(name);
    } else {
        out.append(std::to_string(static_cast<int>(s)).c_str());
    }
}

void write_io_standard(DEV_STRING& out, const DEV_IO_STANDARD_DESC_BODY& b) {
    const std::string name = b.get_name();
    // The reader's header pattern needs a word after io_standard, so a block without a name could
    // not be read back.
    if (name.empty()) parser_error("!io_standard_name.empty()");
    dev_grammar_write_block_header(out, "io_standard", DEV_STRING(name.c_str()), true);
    const DEV_CURRENT_STRENGTH_VECTOR& set = b.get_current_set();
    // Real currents are written for the strengths in the set. With an empty set the line is left
    // out, because the reader's pattern wants at least one character after the equals sign.
    if (!set.empty()) {
        out.append("\tCURRENT_SET = ");
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (i > 0) out.append(", ");
            write_current_name(out, set[i]);
        }
        out.push_back('\n');
        for (DEV_CURRENT_STRENGTH_ENUM s : set) {
            // The range and validity checks of the currents themselves.
            const int vcc = b.get_real_vcc_current(s);
            const int gnd = b.get_real_gnd_current(s);
            out.append("\tREAL_VCC_CURRENT[");
            write_current_name(out, s);
            out.append("] = ");
            out.append(std::to_string(vcc).c_str());
            out.append("\n\tREAL_GND_CURRENT[");
            write_current_name(out, s);
            out.append("] = ");
            out.append(std::to_string(gnd).c_str());
            out.push_back('\n');
        }
    }
    for_keys(b, &DEV_IO_STANDARD_DESC_BODY::is_valid_bool_enum, [&](auto k) { dev_grammar_write_bool(out, true, k, b.get_bool_data(k)); });
    for_keys(b, &DEV_IO_STANDARD_DESC_BODY::is_valid_int_enum, [&](auto k) { dev_grammar_write_int(out, true, k, b.get_int_data(k)); });
    for_keys(b, &DEV_IO_STANDARD_DESC_BODY::is_valid_string_enum, [&](auto k) { dev_grammar_write_string(out, true, k, b.get_string_data(k)); });
    for_keys(b, &DEV_IO_STANDARD_DESC_BODY::is_valid_2d_int_enum,
             [&](auto k) { dev_grammar_write_2d_int(out, true, k, b.get_2d_int_data(k), DEV_2D_INT_INDENT_BLOCK); });
    dev_grammar_write_block_end(out);
}

void write_io_rule(DEV_STRING& out, const DEV_IO_RULE_BODY& b) {
    const int rule = b.get_int_data(k_io_rule_enum_key);
    // The name is asked for strictly between the two bounds; outside them it stays empty and ends
    // the write. The header must carry a name because the reader finds the rule by it.
    const char* name = (rule > DEV_IO_RULE_INVALID && rule < DEV_IO_RULE_MAX) ? dstr_get_debug_string(static_cast<DEV_IO_RULE_ENUM>(rule)) : "";
    if (name == nullptr || *name == '\0') parser_error("!io_rule_name.empty()");
    out.append("io_rule ");
    out.append(name);
    out.push_back('\n');
    for_keys(b, &DEV_IO_RULE_BODY::is_valid_bool_enum, [&](auto k) { dev_grammar_write_bool(out, true, k, b.get_bool_data(k)); });
    for_keys(b, &DEV_IO_RULE_BODY::is_valid_int_enum, [&](auto k) { dev_grammar_write_int(out, true, k, b.get_int_data(k)); });
    // Strings follow the ints on purpose of the read: an INT line may derive the rule's string
    // name, and a string name written after it then has the last word.
    for_keys(b, &DEV_IO_RULE_BODY::is_valid_string_enum, [&](auto k) { dev_grammar_write_string(out, true, k, b.get_string_data(k)); });
    dev_grammar_write_block_end(out);
}

// A pad body: its IO standards, the BOOL keys that differ from the default
// pad, the INT and STRING keys it answers, its own tables and pair lists.
// The global id and the names are written only where they are held: read
// back in every pad, a value inherited from the default pad would register
// one global id or name for several pads.
void write_pad_body(DEV_STRING& out, const DEV_PAD_BODY& b) {
    const DEV_IO_STANDARD_DESC_VECTOR& stds = b.get_io_standard_descs();
    if (!stds.empty()) {
        out.append("\tIO_STANDARDS = ");
        for (std::size_t i = 0; i < stds.size(); ++i) {
            if (i > 0) out.append(", ");
            out.append(stds[i]->m_body->get_name().c_str());
        }
        out.push_back('\n');
    }
    // Null for the default pad itself, which has nothing to inherit from; its keys are then
    // written in full.
    const DEV_PAD_BODY* d = b.get_default_pad_body();
    for_keys(b, &DEV_PAD_BODY::is_valid_bool_enum, [&](DEV_PAD_BOOL_DATA_ENUM k) {
        const bool v = b.get_bool_data(k);
        // A value equal to the inherited one is left out. If the default pad has true, a pad with
        // true gets no line and a pad with false gets one. A key the default pad does not answer
        // is written in any case.
        if (d != nullptr && d->is_valid_bool_enum(k) && d->get_bool_data(k) == v) return;
        dev_grammar_write_bool(out, true, k, v);
    });
    const bool is_default = d == nullptr;
    for_keys(b, &DEV_PAD_BODY::is_valid_int_enum, [&](DEV_PAD_INT_DATA_ENUM k) {
        // holds_int_enum asks about the pad's own value, while is_valid_int_enum also accepts an
        // inherited one. The default pad is exempt, since its global id is not registered on
        // reading.
        if (k == k_pad_gid_key && !is_default && !b.holds_int_enum(k)) return;
        dev_grammar_write_int(out, true, k, b.get_int_data(k));
    });
    for_keys(b, &DEV_PAD_BODY::is_valid_string_enum, [&](DEV_PAD_STRING_DATA_ENUM k) {
        if ((k == k_pad_name_key || k == k_pad_alias_key) && !is_default && !b.holds_string_enum(k)) return;
        dev_grammar_write_string(out, true, k, b.get_string_data(k));
    });
    for_keys(b, &DEV_PAD_BODY::is_valid_2d_int_enum,
             [&](auto k) { dev_grammar_write_2d_int(out, true, k, b.get_2d_int_data(k), DEV_2D_INT_INDENT_BLOCK); });
    for_keys(b, &DEV_PAD_BODY::is_valid_string_hash_enum,
             [&](auto k) { dev_grammar_write_string_hash(out, true, k, b.get_string_hash_data(k)); });
}

}  // namespace

// Builds the whole text in memory and hands it over in one call at the end, so an error while
// formatting leaves the target untouched. The sections follow the needs of the reader: the pad
// count and the IO standards must stand before the pads that depend on them.
void DEV_PAD_PARSER::write(const FIO_PATH& file, int compression_level) const {
    const DEV_PAD_INFO_BODY* info = m_pad_info;
    if (info == nullptr) parser_error("pad_info != NULL");
    // The steady clock does not jump when the system time is set, so the duration stays
    // meaningful.
    const auto start = std::chrono::steady_clock::now();
    DEV_STRING out;
    dev_grammar_write_file_header(out, "PAD info");
    for_keys(*info, &DEV_PAD_INFO_BODY::is_valid_bool_enum, [&](auto k) { dev_grammar_write_bool(out, false, k, info->get_bool_data(k)); });
    for_keys(*info, &DEV_PAD_INFO_BODY::is_valid_int_enum, [&](auto k) { dev_grammar_write_int(out, false, k, info->get_int_data(k)); });
    for_keys(*info, &DEV_PAD_INFO_BODY::is_valid_string_enum, [&](auto k) { dev_grammar_write_string(out, false, k, info->get_string_data(k)); });
    for_keys(*info, &DEV_PAD_INFO_BODY::is_valid_vec_string_enum,
             [&](auto k) { dev_grammar_write_vec_string(out, false, k, info->get_vec_string_data(k)); });
    for_keys(*info, &DEV_PAD_INFO_BODY::is_valid_vec_int_enum, [&](auto k) { dev_grammar_write_vec_int(out, false, k, info->get_vec_int_data(k)); });
    for_keys(*info, &DEV_PAD_INFO_BODY::is_valid_2d_int_enum,
             [&](auto k) { dev_grammar_write_2d_int(out, false, k, info->get_2d_int_data(k), DEV_2D_INT_INDENT_FILE); });
    out.push_back('\n');

    for (const DEV_IO_STANDARD_DESC* desc : info->get_io_standard_descs())
        if (desc != nullptr) write_io_standard(out, *desc->m_body);
    for (const DEV_IO_RULE* rule : info->get_io_rules())
        if (rule != nullptr) write_io_rule(out, *rule->m_body);

    const DEV_PAD_BODY* default_body = info->get_default_pad_body();
    // Checked because the default_pad block is written unconditionally and its body is
    // dereferenced below.
    if (default_body == nullptr) parser_error("pad_body != NULL");
    out.append("default_pad\n");
    write_pad_body(out, *default_body);
    dev_grammar_write_block_end(out);

    const DEV_PAD_VECTOR& pads = info->get_pad_list();
    for (unsigned id = 0; id < info->get_number_of_pads(); ++id) {
        // A gap in the list is skipped without renumbering; the label is the pad's position, and
        // the reader uses it as an index.
        if (id >= pads.size() || pads[id] == nullptr) continue;
        char header[32];
        std::snprintf(header, sizeof header, "pad %u\n", id);
        out.append(header);
        write_pad_body(out, *pads[id]->m_body);
        dev_grammar_write_block_end(out);
    }

    // The two maps that follow are comment lines, so reading the file back takes nothing from
    // them. A pad 3 with the global ids 10 and 11 gives "# { 10 11 } -> 3"; pads without global
    // ids get no line.
    out.append("# GIDs -> pad_id map for your reference\n");
    std::vector<unsigned> gids;
    for (unsigned id = 0; id < info->get_number_of_pads(); ++id) {
        info->get_pad_gids(id, &gids);
        if (gids.empty()) continue;
        out.append("# {");
        for (unsigned g : gids) {
            out.push_back(' ');
            out.append(std::to_string(g).c_str());
        }
        out.append(" } -> ");
        out.append(std::to_string(id).c_str());
        out.push_back('\n');
    }
    out.append("\n\n");

    out.append("# String -> PAD id for your reference\n");
    std::vector<std::string> names;
    info->get_pad_id_by_string_keys(&names);
    // Turns the name-to-pad map around. The ordered map sorts the lines by pad id, and the names
    // of a pad keep the order in which the keys were delivered.
    std::map<unsigned, std::vector<std::string>> by_pad;
    for (const std::string& name : names) by_pad[info->get_pad_id_by_string(name)].push_back(name);
    for (const auto& group : by_pad) {
        out.append("# { ");
        for (const std::string& name : group.second) {
            out.append(" \"");
            // Line breaks in a name are replaced by blanks here, so the comment may differ from
            // the registered name; the key lines above hold the real value.
            out.append(comment_text(name).c_str());
            out.push_back('"');
        }
        out.append(" } -> ");
        out.append(std::to_string(static_cast<int>(group.first)).c_str());
        out.append(" \n");
    }
    out.append("\n\n");

    // Written beside the target and renamed over it when complete: a failed
    // write leaves the previous file as it was.
    const std::string target = file.fullpath();
    std::string cause;
    if (!dev_archive_write_whole(target, compression_level, out.c_str(), false, &cause))
        MSG_INTERNAL_ERROR::reportf("DEV", k_parser_source, __LINE__, "Cannot open PAD file %s for writing: %s", target.c_str(),
                                    cause.c_str());
    // Covers the formatting as well as the writing, since the clock was started before the first
    // section.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    dev_debug_printf("Spent %.0f secs writing \"%s\"", seconds, target.c_str());
}
