// DEV_HDR_PARSER: the basic-data text reader (one loop over the lines of a
// file, trying include, headers and then the open block's kinds of line) and
// the writer of the complete layout.
#include "dev_hdr_parser.h"

#include <sys/stat.h>

#include <cstring>

#include "dev_catalogue_enums.h"
#include "dev_debug.h"
#include "dev_grammar.h"
#include "dev_utility.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

// What the reader is inside of. Blocks do not nest, so one value is enough: header() sets it,
// close_block() puts it back to NO_BLOCK, and typed_line() uses it to choose which descriptor and
// which key enumeration a line belongs to.
enum BLOCK { NO_BLOCK, LOCATION_BLOCK, PORT_BLOCK, ELEMENT_BLOCK };

// Fixed positions in the key enumerations, written as numbers and cast. They must stay in step
// with the order of those enumerations: if a key were inserted ahead of one of these, the code
// below would compile but read and write a different key.
const DEV_LOCATION_DESC_INT_DATA_ENUM k_location_kind = static_cast<DEV_LOCATION_DESC_INT_DATA_ENUM>(0);
const DEV_LOCATION_DESC_STRING_DATA_ENUM k_location_name = static_cast<DEV_LOCATION_DESC_STRING_DATA_ENUM>(0);
const DEV_PORT_DESC_INT_DATA_ENUM k_input_type = static_cast<DEV_PORT_DESC_INT_DATA_ENUM>(0);
const DEV_PORT_DESC_INT_DATA_ENUM k_output_type = static_cast<DEV_PORT_DESC_INT_DATA_ENUM>(1);
const DEV_PORT_DESC_STRING_DATA_ENUM k_port_name = static_cast<DEV_PORT_DESC_STRING_DATA_ENUM>(0);
const DEV_ELEMENT_DESC_INT_DATA_ENUM k_element_kind = static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0);
const DEV_ELEMENT_DESC_INT_DATA_ENUM k_element_re_type = static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(14);
const DEV_ELEMENT_DESC_STRING_DATA_ENUM k_element_name = static_cast<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(0);

// Cached at the end of the first read of the process.
int s_dump_hdr_read = -1;

// Written out by hand, so the result does not depend on the locale as isspace would.
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Index of the first character that is not blank, or npos for an empty or all-blank line. For "
// end" it gives 2. The handlers take this index as p, so the keyword tests look past the
// indentation without copying the line.
std::size_t first_non_blank(const DEV_STRING& line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (!is_blank(line[i])) return i;
    return DEV_STRING::npos;
}

// Cheap test made before a regular expression is tried. p must not be past the end of the line,
// since size() - p is unsigned and would wrap. For "  port" with p = 2 and the word "port", 4
// characters remain and 4 are needed, so it matches. It does not check what follows the word:
// "ports" also starts with "port", and the pattern has to decide.
inline bool starts_with(const DEV_STRING& line, std::size_t p, const char* word) {
    const std::size_t n = std::strlen(word);
    return line.size() - p >= n && std::memcmp(line.data() + p, word, n) == 0;
}

// The compiled line patterns of a read (one set per file).
struct PATTERNS {
    DEV_REGEXP include{DEV_PATTERN_INCLUDE, true};
    // The three header patterns are built from the same block words that header() tests with
    // starts_with and that write_file() gives to dev_grammar_write_block_header. A renamed block
    // word has to change in all of these places.
    DEV_REGEXP location{dev_grammar_header_pattern("location", true), true};
    DEV_REGEXP port{dev_grammar_header_pattern("port", true), true};
    DEV_REGEXP element{dev_grammar_header_pattern("element", true), true};
    DEV_REGEXP end{DEV_PATTERN_END, true};
    DEV_REGEXP comment{DEV_PATTERN_COMMENT, true};
    // In the five typed patterns that follow, typed_line() reads group 1 as the key and group 2 as
    // the value, whichever one matched. A changed pattern must keep that numbering.
    DEV_REGEXP boolean{DEV_PATTERN_BOOL, true};
    DEV_REGEXP integer{DEV_PATTERN_INT, true};
    DEV_REGEXP enumeration{DEV_PATTERN_ENUM, true};
    DEV_REGEXP string{DEV_PATTERN_STRING, true};
    DEV_REGEXP table{DEV_PATTERN_2D_INT, true};
    DEV_REGEXP table_continuation{DEV_PATTERN_2D_INT_CONTINUATION, true};
    // The group needs at least one character and stops before trailing blanks: "  PORTS = A, B  "
    // gives "A, B". A line with nothing after the equals sign does not match and ends as a syntax
    // error, which is why the writer leaves out empty lists.
    DEV_REGEXP locations{"^\\s*LOCATIONS\\s*=\\s*(.+?)\\s*$", true};
    DEV_REGEXP ports{"^\\s*PORTS\\s*=\\s*(.+?)\\s*$", true};
};

// The patterns are compiled once per process and shared by the files being
// read (an included file's read reuses them; the reader is not reentrant).
PATTERNS& patterns() {
    // Held through a pointer that is not deleted, so the set has no destructor run at exit. Since
    // nested reads share these objects, a group must be copied out before anything can match the
    // same pattern again.
    static PATTERNS* const s_patterns = new PATTERNS;
    return *s_patterns;
}

// The state of one file being read.
class FILE_READ {
public:
    // Keeps plain pointers to the parser and the body, so both must outlive the read. Each
    // included file gets its own FILE_READ with its own reader, line buffer and block state; the
    // body and the patterns are what they share.
    FILE_READ(DEV_HDR_PARSER* parser, DEV_BASIC_INFO_BODY* body, const FIO_PATH& path)
        : m_parser(parser), m_body(body), m_path(path.fullpath().c_str()), m_patterns(patterns()) {}

    void run();

private:
    // Reports at the current input line and does not come back. The helpers below rely on that:
    // they use a key or a converted value straight after the check, with no error return for their
    // callers to test.
    [[noreturn]] void fail(const DEV_STRING& message) {
        dev_grammar_report_error(__FILE__, __LINE__, m_path, m_input.line_number(), message, true);
        VX_INTERNAL_ERROR(message.c_str());  // not reached: the report does not return
    }
    void warn(const DEV_STRING& message) {
        dev_grammar_report_warning(__FILE__, __LINE__, m_path, m_input.line_number(), message);
    }

    bool header(std::size_t p);
    bool typed_line(std::size_t p);
    bool element_list(std::size_t p);
    void close_block();

    // A typed key of enumeration E: the key's number, or the error.
    template <class E>
    E key_of(const DEV_STRING& name, DEV_GRAMMAR_KIND kind) {
        // One lookup: an absent name gives -1.
        const E key = DEV_DATA_KEY_TRAITS<E>::get(name.c_str());
        // A name is looked up in the enumeration of the open block, so a key that exists for
        // elements is still an error in a port block if the port enumeration lacks it.
        if (static_cast<int>(key) < 0) fail(dev_grammar_invalid_key_message(kind) + name);
        return key;
    }
    // The conversion takes the key as well as the text, so the key must be resolved first. That is
    // also why an unknown key is reported ahead of a bad value for integers, while booleans go the
    // other way round.
    template <class E>
    int int_value_of(E key, const DEV_STRING& text, DEV_GRAMMAR_KIND kind) {
        int value = 0;
        if (!dev_string_to_int_data(key, text, &value)) fail(dev_grammar_invalid_value_message(kind) + text);
        return value;
    }
    bool bool_value_of(const DEV_STRING& text) {
        bool value = false;
        if (!dev_string_to_bool(text, value)) fail(dev_grammar_invalid_value_message(DEV_GRAMMAR_BOOL) + text);
        return value;
    }
    // Takes the text by reference because it may grow: a table may start with a lone "{" on the
    // key line, and the rest is then read from the following lines into the same string. This
    // moves the input forward, so an error found afterwards is reported at the line reached, not
    // the line of the key.
    template <class E>
    DEV_INT_2D_VECTOR table_of(E key, DEV_STRING& text) {
        if (text == "{") m_input.read_continuation(m_patterns.table_continuation, false, text);
        DEV_INT_2D_VECTOR table;
        if (!dev_string_to_2d_int_data(key, text, &table))
            fail(dev_grammar_invalid_value_message(DEV_GRAMMAR_2D_INT) + text);
        return table;
    }

    DEV_HDR_PARSER* m_parser;
    DEV_BASIC_INFO_BODY* m_body;
    DEV_STRING m_path;
    DEV_GRAMMAR_LINE_READER m_input;
    PATTERNS& m_patterns;
    DEV_STRING m_line, m_key, m_value;
    // At most one of the three descriptor pointers below is set, the one that fits m_block. They
    // are borrowed from the body and are valid between header() and close_block().
    BLOCK m_block = NO_BLOCK;
    DEV_LOCATION_DESC* m_location = nullptr;
    DEV_PORT_DESC* m_port = nullptr;
    DEV_ELEMENT_DESC* m_element = nullptr;
};

// Handles one line per turn. The order of the attempts matters: include first, then headers,
// element lists and typed keys, then "end" and comments. Whatever none of them accepts is a syntax
// error.
void FILE_READ::run() {
    if (!m_input.open(FIO_PATH(std::string(m_path.c_str())))) VX_INTERNAL_ERROR("input.good()");
    while (m_input.next(m_line)) {
        const std::size_t p = first_non_blank(m_line);
        if (p == DEV_STRING::npos) continue;
        if (starts_with(m_line, p, "include") && m_patterns.include.match(m_line)) {
            DEV_STRING quoted;
            // Copied into a local before the nested read, which uses the same include pattern and
            // would overwrite its groups.
            m_patterns.include.group(1, quoted);
            // Read as written; the included file starts outside any block.
            DEV_GRAMMAR_INCLUDE_SCOPE scope(quoted);
            // The scope stays open for the whole nested read and is checked here, so that a
            // refused include is reported with the path and line of the including file.
            if (!scope.ok()) fail(scope.message());
            // Recursion through the parser, with the path passed on exactly as quoted and not
            // joined to the directory of this file. The nested read fills the same body, so what
            // it defines can be used from the next line on. The block state of this file is
            // untouched.
            m_parser->read_file(FIO_PATH(std::string(quoted.c_str())));
            continue;
        }
        // header() comes first so that a header inside an open block gets the message about
        // embedded definitions instead of a general syntax error.
        if (header(p) || element_list(p) || typed_line(p)) continue;
        // "end" counts only while a block is open. A stray one at the top level falls through to
        // the syntax error below.
        if (m_block != NO_BLOCK && starts_with(m_line, p, "end") && m_patterns.end.match(m_line)) {
            close_block();
            continue;
        }
        if (m_line[p] == '#' && m_patterns.comment.match(m_line)) continue;
        fail(dev_grammar_syntax_error_message(m_path, m_input.line_number(), m_line));
    }
    m_input.close();
}

// Opens a block if the line is a header and returns false otherwise, leaving the state alone. The
// descriptor is fetched or created by name, so a second block with the same name adds to the first
// one's data.
bool FILE_READ::header(std::size_t p) {
    DEV_REGEXP* pattern = nullptr;
    BLOCK kind = NO_BLOCK;
    if (starts_with(m_line, p, "location") && m_patterns.location.match(m_line)) {
        pattern = &m_patterns.location, kind = LOCATION_BLOCK;
    } else if (starts_with(m_line, p, "port") && m_patterns.port.match(m_line)) {
        pattern = &m_patterns.port, kind = PORT_BLOCK;
    } else if (starts_with(m_line, p, "element") && m_patterns.element.match(m_line)) {
        pattern = &m_patterns.element, kind = ELEMENT_BLOCK;
    } else {
        return false;
    }
    // Checked before the name is read and looked up, so a rejected header does not create a
    // descriptor.
    if (m_block != NO_BLOCK) fail("Embedded definitions not allowed!");
    DEV_STRING name;
    pattern->group(1, name);
    m_block = kind;
    if (kind == LOCATION_BLOCK) m_location = m_parser->get_or_create_location(name);
    if (kind == PORT_BLOCK) m_port = m_parser->get_or_create_port(name);
    if (kind == ELEMENT_BLOCK) m_element = m_parser->get_or_create_element(name);
    return true;
}

void FILE_READ::close_block() {
    // Tests the port as it stands in the body, not just the lines of this block. A port that got
    // an input type in an earlier block may be reopened without one, but adding an output type
    // there leaves both set and fails.
    if (m_block == PORT_BLOCK) {
        const bool in = m_port->is_valid_int_enum(k_input_type), out = m_port->is_valid_int_enum(k_output_type);
        if (!in && !out) fail("Missing port type. Either INT_INPUT_PORT_TYPE xor INT_OUTPUT_PORT_TYPE is required");
        if (in && out) fail("INT_INPUT_PORT_TYPE and INT_OUTPUT_PORT_TYPE are mutually exlusive. Set only one.");
    }
    m_block = NO_BLOCK;
    // Clearing the pointers together with m_block keeps the rule that a set pointer always belongs
    // to the open block.
    m_location = nullptr, m_port = nullptr, m_element = nullptr;
}

// Handles the LOCATIONS and PORTS lines of an element block. Names are resolved at once against
// the body, so each location and port must be defined earlier in the text or in a file already
// included; there is no second pass for forward references.
bool FILE_READ::element_list(std::size_t p) {
    if (m_block != ELEMENT_BLOCK) return false;
    const bool locations = starts_with(m_line, p, "LOCATIONS") && m_patterns.locations.match(m_line);
    if (!locations && !(starts_with(m_line, p, "PORTS") && m_patterns.ports.match(m_line))) return false;
    (locations ? m_patterns.locations : m_patterns.ports).group(1, m_value);
    // Static, so the buffers are reused from line to line. This works because the loop below reads
    // every token before returning and does not start another read in between.
    static DEV_TOKENIZER tokenizer;
    static DEV_STRING name;
    // Uses the separators that write_name_list() puts between names: "A, B" gives the tokens A and
    // B.
    tokenizer.init(m_value, ", ", false, false);
    while (tokenizer.get_token(name)) {
        if (locations) {
            DEV_LOCATION_DESC* location = m_body->get_location_by_string(name.c_str());
            if (location == nullptr) fail("Invalid location type: " + name);
            m_element->get_body()->add_location(location);
        } else {
            DEV_PORT_DESC* port = m_body->get_port_by_string(name.c_str());
            if (port == nullptr) fail("Invalid port type: " + name);
            m_element->get_body()->add_port(port);
        }
    }
    return true;
}

// The typed key lines of the open context, in the context's order.
bool FILE_READ::typed_line(std::size_t p) {
    PATTERNS& pt = m_patterns;
    // Each test requires the earlier ones to have failed, so at most one flag is true and later
    // patterns are not run once one has matched. A line that has the prefix but does not fit its
    // pattern stays unmatched and becomes a syntax error in run().
    const bool is_string = starts_with(m_line, p, "STRING_") && pt.string.match(m_line);
    const bool is_int = !is_string && starts_with(m_line, p, "INT_") && pt.integer.match(m_line);
    const bool is_bool = !is_string && !is_int && starts_with(m_line, p, "BOOL_") && pt.boolean.match(m_line);
    // ENUM keys exist at the top level only, and tables at the top level or in an element block.
    // Anywhere else such a line matches nothing here and run() reports it as a syntax error.
    const bool is_enum = m_block == NO_BLOCK && !is_string && !is_int && !is_bool && starts_with(m_line, p, "ENUM_") &&
                         pt.enumeration.match(m_line);
    const bool tables = m_block == NO_BLOCK || m_block == ELEMENT_BLOCK;
    const bool is_table = tables && !is_string && !is_int && !is_bool && !is_enum &&
                          starts_with(m_line, p, "2D_INT_") && pt.table.match(m_line);
    DEV_REGEXP* matched = is_string ? &pt.string
                          : is_int  ? &pt.integer
                          : is_bool ? &pt.boolean
                          : is_enum ? &pt.enumeration
                          : is_table ? &pt.table
                                     : nullptr;
    if (matched == nullptr) return false;
    // Copied out now because reading the rest of a table replaces the input line, and because
    // m_value is the buffer that table_of() extends.
    matched->group(1, m_key);
    matched->group(2, m_value);

    if (is_bool) {
        // The value is checked before the key.
        const bool value = bool_value_of(m_value);
        switch (m_block) {
            case NO_BLOCK:
                m_body->set_bool_data(key_of<DEV_BASIC_INFO_BOOL_DATA_ENUM>(m_key, DEV_GRAMMAR_BOOL), value);
                break;
            case LOCATION_BLOCK:
                m_location->get_body()->set_bool_data(key_of<DEV_LOCATION_DESC_BOOL_DATA_ENUM>(m_key, DEV_GRAMMAR_BOOL),
                                                      value);
                break;
            case PORT_BLOCK:
                m_port->get_body()->set_bool_data(key_of<DEV_PORT_DESC_BOOL_DATA_ENUM>(m_key, DEV_GRAMMAR_BOOL), value);
                break;
            case ELEMENT_BLOCK:
                m_element->get_body()->set_bool_data(key_of<DEV_ELEMENT_DESC_BOOL_DATA_ENUM>(m_key, DEV_GRAMMAR_BOOL),
                                                     value);
                break;
        }
        return true;
    }
    if (is_enum) {
        // ENUM keys report with the INT messages.
        const auto key = key_of<DEV_BASIC_INFO_ENUM_DATA_ENUM>(m_key, DEV_GRAMMAR_INT);
        m_body->set_enum_data(key, int_value_of(key, m_value, DEV_GRAMMAR_INT));
        return true;
    }
    if (is_int) {
        switch (m_block) {
            case NO_BLOCK: {
                const auto key = key_of<DEV_BASIC_INFO_INT_DATA_ENUM>(m_key, DEV_GRAMMAR_INT);
                m_body->set_int_data(key, int_value_of(key, m_value, DEV_GRAMMAR_INT));
                break;
            }
            case LOCATION_BLOCK: {
                const auto key = key_of<DEV_LOCATION_DESC_INT_DATA_ENUM>(m_key, DEV_GRAMMAR_INT);
                m_location->get_body()->set_int_data(key, int_value_of(key, m_value, DEV_GRAMMAR_INT));
                break;
            }
            case PORT_BLOCK: {
                const auto key = key_of<DEV_PORT_DESC_INT_DATA_ENUM>(m_key, DEV_GRAMMAR_INT);
                m_port->get_body()->set_int_data(key, int_value_of(key, m_value, DEV_GRAMMAR_INT));
                break;
            }
            case ELEMENT_BLOCK: {
                const auto key = key_of<DEV_ELEMENT_DESC_INT_DATA_ENUM>(m_key, DEV_GRAMMAR_INT);
                int value = 0;
                // The routing-element type indexes a table of 1997 slots.
                const bool ok = dev_string_to_int_data(key, m_value, &value) &&
                                (key != k_element_re_type || (value >= 0 && value < CDB_RE_ILLEGAL_TYPE));
                if (!ok) {
                    char message[64];
                    std::snprintf(message, sizeof message, "%d", m_input.line_number());
                    fail("Invalid int value " + m_value + " (key " + m_key + ", file " + m_path + ", line " + message +
                         ": " + m_line + ")");
                }
                // Must be read before set_int_data() overwrites it. -1 means that no type was set;
                // it cannot be confused with a type accepted here, since the check above rejects
                // negative values. Example: type 5 followed by type 9 gives earlier_re = 5, so the
                // element is entered under 9 and taken out of 5. With 5 given twice the removal is
                // skipped, otherwise the element would lose the entry it still needs.
                const int earlier_re = key == k_element_re_type && m_element->is_valid_int_enum(key)
                                           ? m_element->get_int_data(key)
                                           : -1;
                m_element->get_body()->set_int_data(key, value);
                if (key == k_element_re_type) {
                    m_body->add_to_elements_by_cdb_re_type(static_cast<CDB_RE_TYPE>(value), m_element);
                    // A type given again replaces the earlier one in the table too (the writer writes
                    // the last type only).
                    if (earlier_re >= 0 && earlier_re != value)
                        m_body->remove_from_elements_by_cdb_re_type(static_cast<CDB_RE_TYPE>(earlier_re), m_element);
                }
                break;
            }
        }
        return true;
    }
    if (is_string) {
        switch (m_block) {
            case NO_BLOCK:
                m_body->set_string_data(key_of<DEV_BASIC_INFO_STRING_DATA_ENUM>(m_key, DEV_GRAMMAR_STRING), m_value);
                break;
            case LOCATION_BLOCK: {
                const auto key = key_of<DEV_LOCATION_DESC_STRING_DATA_ENUM>(m_key, DEV_GRAMMAR_STRING);
                m_location->get_body()->set_string_data(key, m_value);
                // Key 0 is the name itself (k_location_name). A value given for key 0, 3 or 4
                // becomes a further name under which get_location_by_string() can find this
                // location, in addition to the one from the header. Element blocks do the same
                // below.
                if (key == 0 || key == 3 || key == 4) m_body->add_to_locations_by_string_hash(m_value.c_str(), m_location);
                break;
            }
            case PORT_BLOCK: {
                const auto key = key_of<DEV_PORT_DESC_STRING_DATA_ENUM>(m_key, DEV_GRAMMAR_STRING);
                // The port keeps the name that get_or_create_port() took from the block header.
                // The line is accepted with a warning, so a file that spells the name out can
                // still be read.
                if (key == k_port_name) {
                    warn("Ignored DEBUG_NAME of " + m_value + " - debug names set automatically only");
                } else {
                    m_port->get_body()->set_string_data(key, m_value);
                }
                break;
            }
            case ELEMENT_BLOCK: {
                const auto key = key_of<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(m_key, DEV_GRAMMAR_STRING);
                m_element->get_body()->set_string_data(key, m_value);
                if (key == 0 || key == 3 || key == 4) m_body->add_to_elements_by_string_hash(m_value.c_str(), m_element);
                break;
            }
        }
        return true;
    }
    // A table, at the top level or in an element block.
    if (m_block == NO_BLOCK) {
        // The key is resolved before table_of() runs, so an unknown key is reported at its own
        // line, before any continuation lines are read.
        const auto key = key_of<DEV_BASIC_INFO_2D_INT_DATA_ENUM>(m_key, DEV_GRAMMAR_2D_INT);
        m_body->set_2d_int_data(key, table_of(key, m_value));
    } else {
        const auto key = key_of<DEV_ELEMENT_DESC_2D_INT_DATA_ENUM>(m_key, DEV_GRAMMAR_2D_INT);
        m_element->get_body()->set_2d_int_data(key, table_of(key, m_value));
    }
    return true;
}

bool dump_hdr_read() {
    // -1 stands for not asked yet. The option is looked up once and then kept as 0 or 1, so a
    // change made later in the process has no effect. With includes, the first call comes from the
    // innermost file that finishes first.
    if (s_dump_hdr_read < 0) s_dump_hdr_read = cfg_is_on("dev_dump_hdr_read", false) ? 1 : 0;
    return s_dump_hdr_read == 1;
}

// ---- writer ----------------------------------------------------------------

// Typed keys of a descriptor body T over its key enumerations, in key order.
template <class T, class B, class I, class S>
void write_descriptor_keys(DEV_STRING& out, const T* body) {
    // Only keys that are set are written, booleans first, then integers, then strings. A key that
    // was not given therefore stays absent in the output instead of appearing with a default
    // value.
    for (int k = 0; k < DEV_DATA_KEY_TRAITS<B>::max; ++k)
        if (body->is_valid_bool_enum(static_cast<B>(k)))
            dev_grammar_write_bool(out, true, static_cast<B>(k), body->get_bool_data(static_cast<B>(k)));
    for (int k = 0; k < DEV_DATA_KEY_TRAITS<I>::max; ++k)
        if (body->is_valid_int_enum(static_cast<I>(k)))
            dev_grammar_write_int(out, true, static_cast<I>(k), body->get_int_data(static_cast<I>(k)));
    for (int k = 0; k < DEV_DATA_KEY_TRAITS<S>::max; ++k)
        if (body->is_valid_string_enum(static_cast<S>(k)))
            dev_grammar_write_string(out, true, static_cast<S>(k), body->get_string_data(static_cast<S>(k)));
}

// "<a>, <b>, <c>\n" of the names.
template <class T, class NAME>
void write_name_list(DEV_STRING& out, const char* what, const DEV_PTR_VECTOR<T>& descs, NAME name_of) {
    // The list patterns of the reader need at least one name, so an empty list must produce no
    // line at all.
    if (descs.empty()) return;
    out.append("\t");
    out.append(what);
    out.append(" = ");
    for (std::size_t i = 0; i < descs.size(); ++i) {
        out.append(name_of(descs[i]));
        // The last name gets the line end instead of a separator: the names A and B under PORTS
        // come out as a tab, then "PORTS = A, B" and a newline.
        out.append(i + 1 < descs.size() ? ", " : "\n");
    }
}

}  // namespace

// Finds the location by name or builds it with its kind and name filled in. A new one is entered
// twice, in the numbered list that write_file() walks and in the name table that later lookups
// use; leaving out either would make it unwritten or impossible to find.
DEV_LOCATION_DESC* DEV_HDR_PARSER::get_or_create_location(const DEV_STRING& name) {
    DEV_LOCATION_DESC* location = m_basic_info->get_location_by_string(name.c_str());
    if (location) return location;
    DEV_LOCATION_DESC_BODY* body = new DEV_LOCATION_DESC_BODY;
    location = new DEV_LOCATION_DESC(body);
    // The kind is derived from the name. A generic result is logged but still creates the
    // location, so names without a specific kind are kept.
    const DEV_LOCATION_ENUM kind = dstr_get_dev_location_enum_by_string(name.c_str());
    body->set_int_data(k_location_kind, kind);
    body->set_string_data(k_location_name, name);
    if (kind == DEV_LOCATION_GENERIC) dev_debug_printf("Warning: found a generic location type %s!", name.c_str());
    m_basic_info->add_location(location);
    m_basic_info->add_to_locations_by_string_hash(name.c_str(), location);
    return location;
}

// Ports have no kind and no numbered list, unlike locations and elements. They are entered in the
// name table only, and write_file() goes through that table to write them.
DEV_PORT_DESC* DEV_HDR_PARSER::get_or_create_port(const DEV_STRING& name) {
    DEV_PORT_DESC* port = m_basic_info->get_port_by_string(name.c_str());
    if (port) {
        // Nothing is cleared here. Old values stay unless the new block sets the same key, and
        // close_block() then judges the combined result.
        dev_debug_printf("Warning: overwriting (or adding to) the previous data for port %s", name.c_str());
        return port;
    }
    DEV_PORT_DESC_BODY* body = new DEV_PORT_DESC_BODY;
    port = new DEV_PORT_DESC(body);
    body->set_string_data(k_port_name, name);
    m_basic_info->add_to_ports_by_string_hash(name.c_str(), port);
    return port;
}

// Works like get_or_create_location(), with the element's own kind lookup. The caller may get an
// element that already holds data from an earlier block, including a routing-element type, which
// typed_line() takes into account.
DEV_ELEMENT_DESC* DEV_HDR_PARSER::get_or_create_element(const DEV_STRING& name) {
    DEV_ELEMENT_DESC* element = m_basic_info->get_element_by_string(name.c_str());
    if (element) return element;
    DEV_ELEMENT_DESC_BODY* body = new DEV_ELEMENT_DESC_BODY;
    element = new DEV_ELEMENT_DESC(body);
    const DEV_ELEMENT_ENUM kind = dstr_get_dev_element_enum_by_string(name.c_str());
    body->set_int_data(k_element_kind, kind);
    body->set_string_data(k_element_name, name);
    if (kind == DEV_ELEMENT_GENERIC) dev_debug_printf("Warning: found a generic element type %s!", name.c_str());
    m_basic_info->add_element(element);
    m_basic_info->add_to_elements_by_string_hash(name.c_str(), element);
    return element;
}

// Reads one file and everything it includes into m_basic_info. It is the entry point for callers
// and also the recursive step for include lines, so the checks on the path apply to included files
// as well.
void DEV_HDR_PARSER::read_file(const FIO_PATH& path) {
    if (!FIO_FILE_SYSTEM::exists(path)) VX_INTERNAL_ERRORF("File %s does not exist!", path.fullpath().c_str());
    // A file may include any path: a device, a pipe or a directory would
    // never end or never read, so only regular files are read.
    FIO_FILE_STATUS status;
    if (!FIO_FILE_SYSTEM::status(path, &status) || !S_ISREG(status.mode))
        VX_INTERNAL_ERRORF("File %s is not a regular file!", path.fullpath().c_str());
    VX_ASSERT_TEXT(m_basic_info != nullptr, "this->m_basic_info != NULL");
    {
        // Files below the outermost are on the include stack already.
        const DEV_STRING full(path.fullpath().c_str());
        // The depth has to be taken before the scope below is opened. A nested file was already
        // checked and entered by run() under its quoted path, so the result of this second scope
        // is looked at only for the outermost file.
        const bool outermost = DEV_GRAMMAR_INCLUDE_SCOPE::depth() == 0;
        DEV_GRAMMAR_INCLUDE_SCOPE scope(full);
        if (outermost && !scope.ok()) VX_INTERNAL_ERROR(scope.message().c_str());
        FILE_READ(this, m_basic_info, path).run();
    }
    // Runs after the inner block has closed the scope. The dump goes beside the input with
    // "verify" added to its base name, so "abc" gives "abcverify". It holds the whole body read so
    // far, not just this file, and is written for each included file too.
    if (dump_hdr_read()) {
        FIO_PATH dump(path);
        dump.base(dump.base() + "verify");
        write_file(dump, 0);
    }
}

// Writes the keys of one port and then checks its type. It differs from write_descriptor_keys() in
// the name: if the body has none, the name from the table is written in its place.
void DEV_HDR_PARSER::write_port(const DEV_PORT_DESC* port, const std::string& name, DEV_STRING& out) {
    const DEV_PORT_DESC_BODY* body = port->get_body();
    for (int k = 0; k < DEV_PORT_DESC_BOOL_DATA_MAX; ++k) {
        const auto key = static_cast<DEV_PORT_DESC_BOOL_DATA_ENUM>(k);
        if (body->is_valid_bool_enum(key)) dev_grammar_write_bool(out, true, key, body->get_bool_data(key));
    }
    for (int k = 0; k < DEV_PORT_DESC_INT_DATA_MAX; ++k) {
        const auto key = static_cast<DEV_PORT_DESC_INT_DATA_ENUM>(k);
        if (body->is_valid_int_enum(key)) dev_grammar_write_int(out, true, key, body->get_int_data(key));
    }
    for (int k = 0; k < DEV_PORT_DESC_STRING_DATA_MAX; ++k) {
        const auto key = static_cast<DEV_PORT_DESC_STRING_DATA_ENUM>(k);
        if (body->is_valid_string_enum(key)) {
            dev_grammar_write_string(out, true, key, body->get_string_data(key));
        } else if (key == k_port_name) {
            // Written under its table name; the body stays as it is.
            dev_grammar_write_string(out, true, key, DEV_STRING(name.c_str()));
        }
    }
    // The same rule that close_block() applies on reading, repeated here because a port in the
    // body need not have come through a closed block.
    const bool in = body->is_valid_int_enum(k_input_type), output = body->is_valid_int_enum(k_output_type);
    if (!in && !output)
        VX_INTERNAL_ERRORF("Port %s missing port type. Either INT_INPUT_PORT_TYPE xor INT_OUTPUT_PORT_TYPE is required",
                           name.c_str());
    if (in && output)
        VX_INTERNAL_ERRORF("Port %s: INT_INPUT_PORT_TYPE and INT_OUTPUT_PORT_TYPE are mutually exlusive. Set only one.",
                           name.c_str());
}

// Builds the complete text in memory and writes it in one call at the end, so the checks on ports
// and names run before the target file is touched. The order is that of the reader's needs:
// locations and ports come before the elements that list them by name.
void DEV_HDR_PARSER::write_file(const FIO_PATH& path, int compression_level) {
    const DEV_BASIC_INFO_BODY* b = m_basic_info;
    DEV_STRING out;
    dev_grammar_write_file_header(out, "Basic info (HDR file)");
    for (int k = 0; k < DEV_BASIC_INFO_BOOL_DATA_MAX; ++k) {
        const auto key = static_cast<DEV_BASIC_INFO_BOOL_DATA_ENUM>(k);
        if (b->is_valid_bool_enum(key)) dev_grammar_write_bool(out, false, key, b->get_bool_data(key));
    }
    for (int k = 0; k < DEV_BASIC_INFO_INT_DATA_MAX; ++k) {
        const auto key = static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(k);
        if (b->is_valid_int_enum(key)) dev_grammar_write_int(out, false, key, b->get_int_data(key));
    }
    // The generic values of the first ENUM keys are left out.
    const int left_out[DEV_BASIC_INFO_ENUM_DATA_MAX] = {DEV_DEVICE_GENERIC, DEV_FAMILY_GENERIC,
                                                        dev_part_number(DEV_PART_GENERIC), 17, 59, INT32_MIN};
    // left_out is indexed by the key number, so its entries must follow the order of the ENUM
    // keys. If the enumeration grew without a new entry here, that entry would be zero and a value
    // of 0 would be dropped silently.
    for (int k = 0; k < DEV_BASIC_INFO_ENUM_DATA_MAX; ++k) {
        const auto key = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(k);
        if (b->is_valid_enum_enum(key) && b->get_enum_data(key) != left_out[k])
            dev_grammar_write_int(out, false, key, b->get_enum_data(key));
    }
    for (int k = 0; k < DEV_BASIC_INFO_STRING_DATA_MAX; ++k) {
        const auto key = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(k);
        if (b->is_valid_string_enum(key)) dev_grammar_write_string(out, false, key, b->get_string_data(key));
    }
    for (int k = 0; k < DEV_BASIC_INFO_2D_INT_DATA_MAX; ++k) {
        const auto key = static_cast<DEV_BASIC_INFO_2D_INT_DATA_ENUM>(k);
        if (b->is_valid_2d_int_enum(key))
            dev_grammar_write_2d_int(out, false, key, b->get_2d_int_data(key), DEV_2D_INT_INDENT_FILE);
    }

    // Locations and elements are written in id order, which is the numbering kept by the body.
    // Ports below follow the iteration order of their name table.
    for (int id = 0; id < b->get_total_locations(); ++id) {
        const DEV_LOCATION_DESC_BODY* location = b->get_location_by_id(id)->get_body();
        dev_grammar_write_block_header(out, "location", location->get_string_data(k_location_name), true);
        write_descriptor_keys<DEV_LOCATION_DESC_BODY, DEV_LOCATION_DESC_BOOL_DATA_ENUM, DEV_LOCATION_DESC_INT_DATA_ENUM,
                              DEV_LOCATION_DESC_STRING_DATA_ENUM>(out, location);
        dev_grammar_write_block_end(out);
    }

    const DEV_NAME_HASH<DEV_PORT_DESC>& ports = b->get_port_hash();
    for (auto it = ports.begin(); it != ports.end(); ++it) {
        VX_ASSERT_TEXT(it.get_value() != nullptr, "(*port_i).second != NULL");
        // The header uses the table key and not the name stored in the port, so a port without a
        // stored name still gets a block that can be looked up again.
        dev_grammar_write_block_header(out, "port", DEV_STRING(it.get_key().c_str()), true);
        write_port(it.get_value(), it.get_key(), out);
        dev_grammar_write_block_end(out);
    }

    for (int id = 0; id < b->get_total_elements(); ++id) {
        const DEV_ELEMENT_DESC_BODY* element = b->get_element_by_id(id)->get_body();
        dev_grammar_write_block_header(out, "element", element->get_string_data(k_element_name), true);
        // The lists come ahead of the typed keys. They carry the stored names, which the reader
        // resolves through the name tables when the file is read back.
        write_name_list(out, "LOCATIONS", element->get_location_descs(), [](const DEV_LOCATION_DESC* l) {
            return l->get_string_data(k_location_name);
        });
        write_name_list(out, "PORTS", element->get_port_descs(), [](const DEV_PORT_DESC* port) {
            // No table key is at hand here, only the descriptor, so the fallback used by
            // write_port() is not possible and a port in a list must have its name stored.
            if (!port->is_valid_string_enum(k_port_name))
                VX_INTERNAL_ERROR("Could not find the required DEBUG_NAME of a port");
            return port->get_string_data(k_port_name);
        });
        write_descriptor_keys<DEV_ELEMENT_DESC_BODY, DEV_ELEMENT_DESC_BOOL_DATA_ENUM, DEV_ELEMENT_DESC_INT_DATA_ENUM,
                              DEV_ELEMENT_DESC_STRING_DATA_ENUM>(out, element);
        // Tables are written apart from write_descriptor_keys(), since among the block kinds only
        // elements have them.
        for (int k = 0; k < DEV_ELEMENT_DESC_2D_INT_DATA_MAX; ++k) {
            const auto key = static_cast<DEV_ELEMENT_DESC_2D_INT_DATA_ENUM>(k);
            if (element->is_valid_2d_int_enum(key))
                dev_grammar_write_2d_int(out, true, key, element->get_2d_int_data(key), DEV_2D_INT_INDENT_BLOCK);
        }
        dev_grammar_write_block_end(out);
    }

    std::string cause;
    // A failed write is logged and nothing is returned, so the caller cannot tell it from a
    // successful one and a read that asked for the dump carries on.
    if (!dev_archive_write_whole(path.fullpath(), compression_level, out.c_str(), true, &cause))
        dev_debug_printf("Cannot write HDR file %s: %s", path.fullpath().c_str(), cause.c_str());
}
