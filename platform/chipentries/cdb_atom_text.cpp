// The ".atoms" text form of an atom netlist: reader and writer.
#include "cdb_atom_text.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "astr_functions_auto.h"
#include "cellnetlist.h"
#include "chipentries.h"
#include "dev_device.h"
#include "dstr_translator.h"
#include "familyhelper.h"
#include "filepaths.h"
#include "hdb_instance_name.h"
#include "portstrings.h"
#include "routinggraph.h"

namespace {

using SV = std::string_view;

// The reader compares the first line with this text as a whole, so a trailing space or another
// number after the name is refused. The writer puts out the same constant, which keeps the two in
// step.
const char* const HEADER = "vornexa-atoms 1";
const char* const NO_PLACE = "there is no current device with place blocks to place atoms on";

// The port and atom types by name, built once; the keys point at the
// translators' own texts.
struct NAME_TABLES {
    // The keys are views, not copies. The translator in the constructor is gone once the tables
    // are built, so the views stay good only as long as the texts do not belong to that object.
    std::unordered_map<SV, int> inputs;
    std::unordered_map<SV, int> outputs;
    std::unordered_map<SV, CDB_ATOM_TYPE> atom_types;
    NAME_TABLES() {
        DBS_TRANSLATOR t;
        for (int i = 0; i < DB_MAX_INPUT_PORT_TYPE; ++i) {
            const char* name = t.get_input_port_type_string(static_cast<DB_INPUT_PORT_TYPE>(i));
            // Types without a name are left out, so no line can refer to them. emplace keeps the
            // first entry, so if two types share a name the lower number wins.
            if (name && *name) inputs.emplace(SV(name), i);
        }
        for (int i = 0; i < DB_MAX_OUTPUT_PORT_TYPE; ++i) {
            const char* name = t.get_output_port_type_string(static_cast<DB_OUTPUT_PORT_TYPE>(i));
            if (name && *name) outputs.emplace(SV(name), i);
        }
        // Starts at 1, so atom type 0 never enters the table and an atom line cannot ask for it.
        for (int i = 1; i < CDB_ATOM_TYPE_MAX; ++i) {
            const char* name = cdb_get_atom_type_string(static_cast<CDB_ATOM_TYPE>(i));
            if (name && *name) atom_types.emplace(SV(name), static_cast<CDB_ATOM_TYPE>(i));
        }
    }
};
// The tables are built on the first call and shared by later readers. Initialisation of a local
// static is thread-safe, and nothing changes the tables afterwards.
const NAME_TABLES& name_tables() {
    static const NAME_TABLES tables;
    return tables;
}

// How a parameter's value is spelled: 0 or 1, a decimal integer, or "b" and a row of bits. Enum
// values are written as plain integers, not by name.
enum VALUE_KIND { VALUE_BOOL, VALUE_INT, VALUE_BITS, VALUE_ENUM, VALUE_TIME };
// Which enumeration can name a parameter's key. KEYS_NONE means that the key is always a number.
enum KEY_NAMES { KEYS_NONE, KEYS_BOOL, KEYS_INT, KEYS_ENUM, KEYS_TIME };
// One row tells reader and writer all they need about a parameter kind: its word in the text, how
// many indices stand between key and value, how the value is spelled and where key names come
// from.
struct PARAM_KIND_ROW {
    const char* name;
    CDB_PARAM_KIND kind;
    int indices;
    VALUE_KIND value;
    KEY_NAMES keys;
};
// The writer uses the kind's numeric value as an index into this array, so the row order must
// follow the CDB_PARAM_KIND enumerators from 0 without gaps. A new kind needs its row at the
// matching position, or parameters are written under the wrong word.
const PARAM_KIND_ROW PARAM_KINDS[] = {
    {"bool", CDB_PARAM_BOOL, 0, VALUE_BOOL, KEYS_BOOL},
    {"bits", CDB_PARAM_BITS, 0, VALUE_BITS, KEYS_NONE},
    {"bits_at", CDB_PARAM_BITS_AT, 1, VALUE_BITS, KEYS_NONE},
    {"int", CDB_PARAM_INT, 0, VALUE_INT, KEYS_INT},
    {"int_alt", CDB_PARAM_INT_ALT, 0, VALUE_INT, KEYS_NONE},
    {"int_at", CDB_PARAM_INT_AT, 1, VALUE_INT, KEYS_NONE},
    {"bits_alt", CDB_PARAM_BITS_ALT, 0, VALUE_BITS, KEYS_NONE},
    {"enum", CDB_PARAM_ENUM, 0, VALUE_ENUM, KEYS_ENUM},
    {"time", CDB_PARAM_TIME, 0, VALUE_TIME, KEYS_TIME},
    {"int_at_alt", CDB_PARAM_INT_AT_ALT, 1, VALUE_INT, KEYS_NONE},
    {"int_at2", CDB_PARAM_INT_AT2, 2, VALUE_INT, KEYS_NONE},
};

// Used when reading: a linear search by the word in the text, null if no row has that name.
const PARAM_KIND_ROW* param_kind(SV name) {
    for (const PARAM_KIND_ROW& row : PARAM_KINDS)
        if (name == row.name) return &row;
    return nullptr;
}
// Used when writing: a direct index without a bounds check, so the kind must be one that has a
// row.
const PARAM_KIND_ROW& param_kind(CDB_PARAM_KIND kind) { return PARAM_KINDS[kind]; }

// The exclusive upper bound for a key given as a number: valid keys run from 0 to the count minus
// one. It gives 0 for KEYS_NONE, whose keys the reader does not range-check.
int key_count(KEY_NAMES keys) {
    switch (keys) {
        case KEYS_BOOL: return CGA_BOOL_DATA_MAX;
        case KEYS_INT: return CGA_INT_DATA_MAX;
        case KEYS_ENUM: return CGA_ENUM_DATA_MAX;
        case KEYS_TIME: return CGA_TIME_DATA_MAX;
        default: return 0;
    }
}

// The key of a name of the kind's key enumeration, or -1.
int key_by_name(KEY_NAMES keys, const std::string& name) {
    const char* n = name.c_str();
    switch (keys) {
        // The existence test comes first so that an unknown name turns into -1 here and is not
        // handed to the lookup.
        case KEYS_BOOL: return astr_exists_cga_bool_data_enum_by_string(n) ? astr_get_cga_bool_data_enum_by_string(n) : -1;
        case KEYS_INT: return astr_exists_cga_int_data_enum_by_string(n) ? astr_get_cga_int_data_enum_by_string(n) : -1;
        case KEYS_ENUM: return astr_exists_cga_enum_data_enum_by_string(n) ? astr_get_cga_enum_data_enum_by_string(n) : -1;
        case KEYS_TIME: return astr_exists_cga_time_data_enum_by_string(n) ? astr_get_cga_time_data_enum_by_string(n) : -1;
        default: return -1;
    }
}

// The inverse of key_by_name. A key without a usable name is written as its number, which the
// reader also takes, so the parameter can still be read back if the number is in range.
std::string key_name(KEY_NAMES keys, int key) {
    const char* name = nullptr;
    switch (keys) {
        case KEYS_BOOL: name = astr_get_debug_string(static_cast<CGA_BOOL_DATA_ENUM>(key)); break;
        case KEYS_INT: name = astr_get_debug_string(static_cast<CGA_INT_DATA_ENUM>(key)); break;
        case KEYS_ENUM: name = astr_get_debug_string(static_cast<CGA_ENUM_DATA_ENUM>(key)); break;
        case KEYS_TIME: {
            // A time key's debug name is "TIME_" and its name in capitals;
            // the text names it by its name.
            std::string debug = astr_get_debug_string(static_cast<CGA_TIME_DATA_ENUM>(key));
            // A debug name without the prefix cannot be turned into a key name, so the number is
            // written instead.
            if (debug.compare(0, 5, "TIME_") != 0) return std::to_string(key);
            debug.erase(0, 5);
            for (char& c : debug) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The lowercased name is checked against the lookup the reader uses. For example
            // "TIME_ABC" becomes "abc", and if the lookup does not know "abc" the key's number is
            // written.
            return astr_exists_cga_time_data_enum_by_string(debug.c_str()) ? debug : std::to_string(key);
        }
        default: break;
    }
    return name && *name ? std::string(name) : std::to_string(key);
}

// Covers what would break the line format: blanks and tabs that separate fields, line ends and
// other control characters, and '%' itself. Bytes from 0x7F up are escaped too, so the escaped
// text is printable ASCII.
bool needs_escape(unsigned char c) { return c <= 0x20 || c >= 0x7F || c == '%'; }

std::string escape(const std::string& text) {
    // A lone "-" in the text means that there is no name, so a name that really is "-" has to look
    // different. unescape turns "%2D" back into "-".
    if (text == "-") return "%2D";
    std::string out;
    out.reserve(text.size());
    static const char* hex = "0123456789ABCDEF";
    // The loop variable is unsigned so that bytes from 0x80 up give a hex index between 0 and 15.
    // The byte 0xC3 becomes "%C3", and "a b%" becomes "a%20b%25".
    for (unsigned char c : text) {
        if (needs_escape(c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes "%XX" with hex digits in either case and copies other characters as they are. The text
// must not point into out, which is cleared first. On failure out holds the part decoded so far.
bool unescape(SV text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the '%'. In "%2D" the test is 0 + 2 >= 3, which passes; in
        // "%2" it is 2 >= 2, which fails.
        if (i + 2 >= text.size()) return false;
        const int hi = hex_digit(text[i + 1]);
        const int lo = hex_digit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        // Steps over the two digits; the loop's own increment steps over the '%'.
        i += 2;
    }
    return true;
}

// Strict number parsing: the whole field must be digits of the base, with a minus sign for signed
// types only. A leading '+', a "0x" prefix, trailing characters and values too large for T are
// refused. For an unsigned short "65535" is read and "65536" fails.
template <class T>
bool number(SV text, T& value, int base = 10) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value, base);
    return result.ec == std::errc() && result.ptr == end;
}

// Walks from the current device to its routing die and gives null if any step is missing,
// including a die without place info. Callers can therefore use get_place_info() on a non-null
// result without testing it again.
const DYGR_DIE_INFO* current_die() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_DIE_INFO* die = device ? device->get_die_info() : nullptr;
    const DYGR_DIE_INFO* route_die = die ? die->cast_to_wrz_die_info() : nullptr;
    return route_die && route_die->get_place_info() ? route_die : nullptr;
}

// Parses one text, line by line. Line number, atom table and part flag are not reset, so each
// parse needs a new reader. The tokens are views into the caller's text, which must stay in place
// until parse returns.
class READER {
public:
    READER(const char* name, std::string* error) : m_name(name ? name : ""), m_error(error) {}

    CDB_CHIP_DB_ENTRY* parse(const char* text, std::size_t size) {
        // Held by a unique_ptr until the end, so each early return deletes the half-built entry
        // and the caller gets a complete one or null.
        std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(new CDB_CHIP_DB_ENTRY(0));
        m_netlist = new CDB_ATOM_NETLIST();
        m_netlist->set_own_all_nodes(true);
        entry->set_atom_netlist(m_netlist);
        SV all(text ? text : "", text ? size : 0);
        std::size_t at = 0;
        bool header = false;
        while (at < all.size()) {
            ++m_line;
            std::size_t end = all.find('\n', at);
            // The last line may lack its newline. Setting at to end + 1 then moves it past the
            // size and ends the loop; a text that does end in a newline gives no extra empty line.
            if (end == SV::npos) end = all.size();
            SV line = all.substr(at, end - at);
            at = end + 1;
            // Accepts files with CRLF line ends. This must come before the header comparison,
            // which is exact.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!header) {
                // The header has to be the very first line, so neither a blank line nor a comment
                // may come before it. The comma expression records the error and then returns
                // null.
                if (line != HEADER) return fail("the first line is not \"" + std::string(HEADER) + "\""), nullptr;
                header = true;
                continue;
            }
            if (!split(line)) return nullptr;
            // A '#' starts a comment only at the first field of a line. Tokens are never empty, so
            // looking at the first character is valid once the count is not 0.
            if (m_count == 0 || m_tokens[0][0] == '#') continue;
            if (!statement(*entry)) return nullptr;
        }
        if (!header) {
            m_line = 0;
            return fail("the file is empty"), nullptr;
        }
        if (!m_has_part) {
            m_line = 0;
            return fail("the file names no part"), nullptr;
        }
        // Ownership passes to the caller.
        return entry.release();
    }

private:
    // Builds "name:line: cause" and returns false, so callers can write "return fail(...)". The
    // error pointer may be null; the parse then fails without a message.
    bool fail(const std::string& cause) {
        if (m_error) *m_error = m_name + ":" + std::to_string(m_line) + ": " + cause;
        return false;
    }

    // Splits at runs of blanks and tabs into m_tokens, without copying. A blank line gives a count
    // of 0.
    bool split(SV line) {
        m_count = 0;
        // Several names are later passed on as C strings, where a NUL would end the name early and
        // hide the rest of the field.
        if (line.find('\0') != SV::npos) return fail("the line holds a NUL byte");
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i >= line.size()) break;
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            // Tested before the store, so the array is never written past its end.
            if (m_count == MAX_TOKENS) return fail("too many fields");
            m_tokens[m_count++] = line.substr(i, j - i);
            i = j;
        }
        return true;
    }

    // The limits count the statement word itself: args(2, 2) means the word and one field.
    bool args(std::size_t min, std::size_t max) {
        if (m_count < min || m_count > max)
            return fail("wrong number of fields for \"" + std::string(m_tokens[0]) + "\"");
        return true;
    }

    // Returns null, with the error already set, if no atom line came before or if the last node
    // line was "null".
    CDB_ATOM_NODE* current_atom() {
        if (!m_atom) fail("\"" + std::string(m_tokens[0]) + "\" follows no atom line");
        return m_atom;
    }

    bool input_type(SV text, DB_INPUT_PORT_TYPE& type) {
        auto it = name_tables().inputs.find(text);
        if (it == name_tables().inputs.end()) return fail("unknown input port type \"" + std::string(text) + "\"");
        type = static_cast<DB_INPUT_PORT_TYPE>(it->second);
        return true;
    }

    bool output_type(SV text, DB_OUTPUT_PORT_TYPE& type) {
        auto it = name_tables().outputs.find(text);
        if (it == name_tables().outputs.end()) return fail("unknown output port type \"" + std::string(text) + "\"");
        type = static_cast<DB_OUTPUT_PORT_TYPE>(it->second);
        return true;
    }

    bool term_index(SV text, unsigned short& index) {
        if (!number(text, index)) return fail("bad term index \"" + std::string(text) + "\"");
        return true;
    }

    // Dispatches on the first field. The part line must come first; the lines for terms, masks,
    // ports and parameters apply to the latest atom, while connect lines name their atoms by id.
    bool statement(CDB_CHIP_DB_ENTRY& entry) {
        const SV word = m_tokens[0];
        if (word == "part") return part(entry);
        if (!m_has_part) return fail("the part must come before \"" + std::string(word) + "\"");
        if (word == "atom") return atom();
        if (word == "null") {
            if (!args(1, 1)) return false;
            // An empty slot is kept as a node of its own, so the atoms after it keep their
            // positions in the list. Clearing m_atom stops later term or parameter lines from
            // landing on the atom before the slot.
            m_netlist->add_node(nullptr);
            m_atom = nullptr;
            return true;
        }
        if (word == "iterm") return iterm();
        if (word == "oterm") return oterm();
        if (word == "lutmask" || word == "adder_lutmask") return lutmask(word == "adder_lutmask");
        if (word == "feedthrough" || word == "active_high") return port_flag(word == "feedthrough");
        if (word == "param") return param();
        if (word == "connect") return connect();
        return fail("unknown line \"" + std::string(word) + "\"");
    }

    bool part(CDB_CHIP_DB_ENTRY& entry) {
        if (!args(2, 2)) return false;
        if (m_has_part) return fail("a second part line");
        m_has_part = true;
        // "-" stands for an entry without a part. It still counts as the part line, so the other
        // statements may follow.
        if (m_tokens[1] == "-") return true;
        const std::string name(m_tokens[1]);
        if (!dstr_exists_dev_part_enum_by_string(name.c_str())) return fail("unknown part \"" + name + "\"");
        const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string(name.c_str());
        // The generic part is known to the name lookup but is not accepted as the part of a
        // netlist.
        if (static_cast<int>(part) == static_cast<int>(DEV_PART_GENERIC)) return fail("unknown part \"" + name + "\"");
        entry.set_part_enum(part);
        return true;
    }

    bool atom() {
        // Six fields end in "unplaced" and eight end in x, y and z, as in "atom 7 TYPE name -
        // unplaced" or "atom 7 TYPE name - 3 4 0". No other count is possible.
        if (m_count != 6 && m_count != 8) return fail("wrong number of fields for \"atom\"");
        unsigned id = 0;
        // NO_ID is kept for nodes without an id, so no atom in the text may carry it.
        if (!number(m_tokens[1], id) || id == CDB_ATOM_NODE::NO_ID)
            return fail("bad atom id \"" + std::string(m_tokens[1]) + "\"");
        if (m_atoms.count(id)) return fail("duplicate atom id " + std::to_string(id));
        auto type_it = name_tables().atom_types.find(m_tokens[2]);
        if (type_it == name_tables().atom_types.end())
            return fail("unknown atom type \"" + std::string(m_tokens[2]) + "\"");
        const CDB_ATOM_TYPE type = type_it->second;
        DEV_ELEMENT_ENUM element = DEV_ELEMENT_INVALID;
        if (m_tokens[4] != "-" && !element_of(m_tokens[4], element)) return false;
        // All ones means "no location", both here and in what get_global_id returns for
        // coordinates that do not exist. The writer tests for the same value.
        unsigned gid = 0xFFFFFFFFu;
        if (m_count == 6) {
            if (m_tokens[5] != "unplaced") return fail("a placement is \"x y z\" or \"unplaced\"");
        } else {
            int x = 0, y = 0, z = 0;
            if (!number(m_tokens[5], x) || !number(m_tokens[6], y) || !number(m_tokens[7], z))
                return fail("bad placement coordinates");
            // The device is needed only for placed atoms, so a netlist without placements can be
            // read with no current device.
            const DYGR_DIE_INFO* die = current_die();
            if (!die) return fail(NO_PLACE);
            gid = die->get_place_info()->get_global_id(0, x, y, z);
            if (gid == 0xFFFFFFFFu)
                return fail("(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) +
                            ") is not a location of the current device");
        }
        // The node is made only after type, element and placement have passed their checks. The
        // unique_ptr covers the name decoding that can still fail, and the node is released just
        // before it enters the netlist.
        std::unique_ptr<CDB_ATOM_NODE> node(new CDB_ATOM_NODE(type));
        node->set_id(id);
        if (m_tokens[3] != "-") {
            if (!unescape(m_tokens[3], m_scratch)) return fail("bad escape in name \"" + std::string(m_tokens[3]) + "\"");
            node->set_instance_name(new HDB_INSTANCE_NAME(m_scratch));
        }
        if (element != DEV_ELEMENT_INVALID || gid != 0xFFFFFFFFu) node->set_location(element, gid);
        m_atom = node.release();
        m_netlist->add_node(m_atom);
        m_atoms.emplace(id, m_atom);
        return true;
    }

    // Element names repeat from atom to atom: each is looked up once.
    bool element_of(SV text, DEV_ELEMENT_ENUM& element) {
        const std::string name(text);
        auto cached = m_elements.find(name);
        if (cached != m_elements.end()) {
            element = cached->second;
            return true;
        }
        if (!dstr_exists_dev_element_enum_by_string(name.c_str())) return fail("unknown element \"" + name + "\"");
        element = dstr_get_dev_element_enum_by_string(name.c_str());
        m_elements.emplace(name, element);
        return true;
    }

    bool iterm() {
        CDB_ATOM_NODE* node = current_atom();
        // The upper limit of 9 is the word, type and index plus one each of the six possible
        // flags.
        if (!node || !args(2, 9)) return false;
        if (m_tokens[1] == "-") {
            if (!args(2, 2)) return false;
            // Keeps an empty position in the atom's term list, as "null" does in the node list.
            node->add_null_iterm();
            return true;
        }
        if (m_count < 3) return fail("wrong number of fields for \"iterm\"");
        DB_INPUT_PORT_TYPE type;
        unsigned short index;
        if (!input_type(m_tokens[1], type) || !term_index(m_tokens[2], index)) return false;
        std::unique_ptr<CDB_ATOM_ITERM> term(node->make_input_term(type));
        // The ties are only noted in the loop and set after it, so that "vcc gnd" is refused in
        // either order and does not leave the later one in force.
        bool vcc = false, gnd = false;
        for (std::size_t i = 3; i < m_count; ++i) {
            const SV flag = m_tokens[i];
            if (flag == "vcc") {
                vcc = true;
            } else if (flag == "gnd") {
                gnd = true;
            } else if (flag == "inverted") {
                term->set_inverted(true);
            } else if (flag == "global") {
                // substr shortens the count for a flag of fewer than five characters, so short
                // flags compare unequal and need no length test.
                term->set_global(true);
            } else if (flag.substr(0, 5) == "port=") {
                // An empty port name is refused; the writer leaves the flag out when a term has no
                // port name of its own.
                if (!unescape(flag.substr(5), m_scratch) || m_scratch.empty())
                    return fail("bad port name \"" + std::string(flag) + "\"");
                term->set_wysiwyg_port_name(m_scratch);
            } else if (flag.substr(0, 6) == "usage=") {
                DB_INPUT_PORT_TYPE usage;
                if (!input_type(flag.substr(6), usage)) return false;
                term->set_usage_as(usage);
            } else {
                return fail("unknown input term flag \"" + std::string(flag) + "\"");
            }
        }
        if (vcc && gnd) return fail("an input term tied to both VCC and GND");
        if (vcc) term->set_tie(CDB_NET_ITERM::TIE_VCC);
        if (gnd) term->set_tie(CDB_NET_ITERM::TIE_GND);
        // The usage is read before the term goes into the atom and set again afterwards, so the
        // value from the flag holds whatever the insertion does to it.
        const DB_INPUT_PORT_TYPE usage = term->get_any_usage_as();
        // The unique_ptr still owns the term during this call. If the type and index are taken,
        // the return deletes the term; only after success is it released to the atom.
        if (!node->set_input_term_by_type(term.get(), type, index))
            return fail("duplicate input term " + std::string(m_tokens[1]) + "[" + std::to_string(index) + "]");
        term.release()->set_usage_as(usage);
        return true;
    }

    bool oterm() {
        CDB_ATOM_NODE* node = current_atom();
        if (!node || !args(2, 5)) return false;
        if (m_tokens[1] == "-") {
            if (!args(2, 2)) return false;
            node->add_null_oterm();
            return true;
        }
        if (m_count < 3) return fail("wrong number of fields for \"oterm\"");
        DB_OUTPUT_PORT_TYPE type;
        unsigned short index;
        if (!output_type(m_tokens[1], type) || !term_index(m_tokens[2], index)) return false;
        std::unique_ptr<CDB_ATOM_OTERM> term(node->make_output_term(type));
        for (std::size_t i = 3; i < m_count; ++i) {
            const SV flag = m_tokens[i];
            if (flag.substr(0, 5) == "name=") {
                // Unlike "port=", an empty name is accepted here, because the writer emits "name="
                // for any term that has a name object, even an empty one.
                if (!unescape(flag.substr(5), m_scratch)) return fail("bad escape in name \"" + std::string(flag) + "\"");
                term->set_name(new HDB_INSTANCE_NAME(m_scratch));
            } else if (flag.substr(0, 6) == "usage=") {
                DB_OUTPUT_PORT_TYPE usage;
                if (!output_type(flag.substr(6), usage)) return false;
                term->set_usage_as(usage);
            } else {
                return fail("unknown output term flag \"" + std::string(flag) + "\"");
            }
        }
        // Same order as for input terms: save the usage, insert, release, then set the usage
        // again.
        const DB_OUTPUT_PORT_TYPE usage = term->get_any_usage_as();
        if (!node->set_output_term_by_type(term.get(), type, index))
            return fail("duplicate output term " + std::string(m_tokens[1]) + "[" + std::to_string(index) + "]");
        term.release()->set_usage_as(usage);
        return true;
    }

    bool lutmask(bool adder) {
        CDB_ATOM_NODE* node = current_atom();
        if (!node || !args(3, 3)) return false;
        int inputs = 0;
        uint64_t mask = 0;
        // Six is the limit because a LUT of n inputs has 2^n mask bits, and 2^6 = 64 fills the
        // uint64_t.
        if (!number(m_tokens[1], inputs) || inputs < 0 || inputs > 6) return fail("a LUT has 0 to 6 inputs");
        if (!number(m_tokens[2], mask, 16)) return fail("bad LUT mask \"" + std::string(m_tokens[2]) + "\"");
        const CDB_LUTMASK value(inputs, mask);
        // Relies on CDB_LUTMASK dropping the bits that do not fit, so that a mask read back
        // unequal was too wide. Two inputs have 4 mask bits, so "lutmask 2 f" fits and "lutmask 2
        // 1f" does not.
        if (value.get_mask() != mask) return fail("the LUT mask has bits above its inputs");
        node->set_lutmask(value, adder);
        return true;
    }

    bool port_flag(bool feedthrough) {
        CDB_ATOM_NODE* node = current_atom();
        if (!node || !args(2, 2)) return false;
        DB_INPUT_PORT_TYPE type;
        if (!input_type(m_tokens[1], type)) return false;
        if (feedthrough)
            node->set_feedthrough_port(type, true);
        else
            node->set_active_high_port(type, true);
        return true;
    }

    bool param() {
        CDB_ATOM_NODE* node = current_atom();
        if (!node) return false;
        if (m_count < 2) return fail("wrong number of fields for \"param\"");
        const PARAM_KIND_ROW* kind = param_kind(m_tokens[1]);
        if (!kind) return fail("unknown parameter kind \"" + std::string(m_tokens[1]) + "\"");
        // The fixed fields are the word, kind, key and value; the indices come between key and
        // value. An "int_at2" line thus has 4 + 2 = 6 fields, with its value in token 3 + 2 = 5.
        if (m_count != static_cast<std::size_t>(4 + kind->indices)) return fail("wrong number of fields for \"param\"");
        // Indices that the kind does not use stay 0, so the same parameter always gives the same
        // key for the duplicate test.
        CDB_PARAM_KEY key{kind->kind, 0, 0, 0};
        const std::string key_text(m_tokens[2]);
        const int named = key_by_name(kind->keys, key_text);
        // A name is tried first and a number second. Numbers are checked against the enumeration's
        // range only for kinds that have one; the others take any int as key.
        if (named >= 0) {
            key.key = named;
        } else if (!number(m_tokens[2], key.key)) {
            return fail("unknown parameter key \"" + key_text + "\"");
        } else if (kind->keys != KEYS_NONE && (key.key < 0 || key.key >= key_count(kind->keys))) {
            return fail("parameter key " + key_text + " is out of range");
        }
        if (kind->indices > 0 && !number(m_tokens[3], key.index1)) return fail("bad parameter index");
        if (kind->indices > 1 && !number(m_tokens[4], key.index2)) return fail("bad parameter index");
        const SV text = m_tokens[3 + kind->indices];
        CDB_PARAM_VALUE value;
        switch (kind->value) {
            case VALUE_BOOL:
                if (text != "0" && text != "1") return fail("a boolean parameter is 0 or 1");
                value.number = text == "1";
                break;
            case VALUE_INT:
            case VALUE_ENUM: {
                // Parsed as an int first, so values beyond the int range are refused here. Time
                // values are read straight into value.number and have that type's range.
                int v = 0;
                if (!number(text, v)) return fail("bad integer parameter \"" + std::string(text) + "\"");
                value.number = v;
                break;
            }
            case VALUE_TIME:
                if (!number(text, value.number)) return fail("bad time parameter \"" + std::string(text) + "\"");
                break;
            case VALUE_BITS:
                // The "b" keeps an empty bit vector visible as a field: "b" alone means no bits.
                // The first digit after it becomes element 0, so "b100" sets element 0 only.
                if (text.empty() || text[0] != 'b') return fail("a bit parameter is \"b\" followed by its bits");
                for (char c : text.substr(1)) {
                    if (c != '0' && c != '1') return fail("a bit parameter is \"b\" followed by its bits");
                    value.bits.push_back(c == '1');
                }
                break;
        }
        // Tested before setting, so a repeated parameter is an error and does not replace the
        // earlier value.
        if (node->find_parameter(key)) return fail("duplicate parameter");
        node->set_parameter(key, std::move(value));
        return true;
    }

    // Joins an output term to an input term. Both atoms and both terms must already have been
    // read, since they are looked up here and not created; the line does not change the current
    // atom.
    bool connect() {
        if (!args(7, 7)) return false;
        unsigned from = 0, to = 0;
        DB_OUTPUT_PORT_TYPE out_type;
        DB_INPUT_PORT_TYPE in_type;
        unsigned short out_index, in_index;
        if (!number(m_tokens[1], from) || !number(m_tokens[4], to)) return fail("bad atom id in a connection");
        if (!output_type(m_tokens[2], out_type) || !term_index(m_tokens[3], out_index) ||
            !input_type(m_tokens[5], in_type) || !term_index(m_tokens[6], in_index))
            return false;
        auto source = m_atoms.find(from);
        if (source == m_atoms.end()) return fail("connection from the missing atom " + std::to_string(from));
        auto destination = m_atoms.find(to);
        if (destination == m_atoms.end()) return fail("connection to the missing atom " + std::to_string(to));
        CDB_ATOM_OTERM* out = source->second->get_output_term_by_type(out_type, out_index);
        if (!out)
            return fail("atom " + std::to_string(from) + " has no output term " + std::string(m_tokens[2]) + "[" +
                        std::to_string(out_index) + "]");
        CDB_ATOM_ITERM* in = destination->second->get_input_term_by_type(in_type, in_index);
        if (!in)
            return fail("atom " + std::to_string(to) + " has no input term " + std::string(m_tokens[5]) + "[" +
                        std::to_string(in_index) + "]");
        // An input term has at most one driver, so a second connect line to the same input ends
        // the parse.
        if (!out->insert_fanout(in)) return fail("the input term already has a driver");
        return true;
    }

    static const std::size_t MAX_TOKENS = 16;
    std::string m_name;
    std::string* m_error;
    unsigned m_line = 0;
    // Views into the text being parsed, valid for the current line only up to m_count.
    SV m_tokens[MAX_TOKENS];
    std::size_t m_count = 0;
    bool m_has_part = false;
    CDB_ATOM_NETLIST* m_netlist = nullptr;
    // The atom that term, mask, port and parameter lines apply to; null before the first atom and
    // after a "null" line.
    CDB_ATOM_NODE* m_atom = nullptr;
    // Atoms by id, used to refuse duplicates and to find the two ends of a connection. The
    // pointers are borrowed.
    std::unordered_map<unsigned, CDB_ATOM_NODE*> m_atoms;
    std::unordered_map<std::string, DEV_ELEMENT_ENUM> m_elements;
    // Buffer for decoded names, reused from line to line. Each unescape overwrites it, so a name
    // must be handed on before the next one is decoded.
    std::string m_scratch;
};

// The writer's counterpart of the reader's fail: no line number, as the errors concern the netlist
// and not a text.
bool write_fail(std::string* error, const std::string& cause) {
    if (error) *error = cause;
    return false;
}

}  // namespace

// The name serves only for error messages and may be null. On success the caller owns the entry;
// on failure the result is null and the error, if asked for, tells the line.
CDB_CHIP_DB_ENTRY* cdb_parse_atom_netlist(const char* name, const char* text, std::size_t size, std::string* error) {
    READER reader(name, error);
    return reader.parse(text, size);
}

CDB_CHIP_DB_ENTRY* cdb_read_atom_netlist(const char* path, std::string* error) {
    const std::string name = path ? path : "";
    // A regular file only (a FIFO or a device would never end), opened
    // without waiting, and no line beyond the bound.
    std::string text, why;
    bool refused = false;
    if (!fio_read_whole_file(FIO_PATH(name), &text, FIO_MAX_LINE_BYTES, &why, &refused)) {
        if (error) *error = name + ":0: " + (refused ? why : "cannot open the file: " + why);
        return nullptr;
    }
    return cdb_parse_atom_netlist(name.c_str(), text.data(), text.size(), error);
}

// Writes the netlist so that the reader can take it back, and fails on atoms or links the text
// cannot express. The result is built in a local string, so *text stays as it was when the
// function fails. A null netlist gives just the header and the part line.
bool cdb_format_atom_netlist(const CDB_CHIP_DB_ENTRY& entry, std::string* text, std::string* error) {
    const CDB_ATOM_NETLIST* netlist = entry.get_atom_netlist();
    // This first pass over the nodes is complete before any text is made, because an atom may
    // drive one that comes later in the list. by_id finds ids used twice; ids tells whether a
    // load's atom belongs to this netlist.
    std::unordered_map<const CDB_ATOM_NODE*, unsigned> ids;
    std::unordered_map<unsigned, const CDB_ATOM_NODE*> by_id;
    if (netlist) {
        for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
            if (!*it) continue;
            if (!by_id.emplace((*it)->get_id(), *it).second)
                return write_fail(error, "atom id " + std::to_string((*it)->get_id()) +
                                             " appears twice; the text names atoms by id");
            ids.emplace(*it, (*it)->get_id());
        }
    }
    DBS_TRANSLATOR t;
    std::string out;
    out += HEADER;
    out += "\npart ";
    out += static_cast<int>(entry.get_part_enum()) == 0 ? std::string("-")
                                                          : std::string(dstr_get_debug_string(entry.get_part_enum()));
    out += '\n';
    // Connections are collected apart and appended after the last atom, since the reader can
    // connect only terms it has already seen.
    std::string connects;
    const DYGR_DIE_INFO* die = nullptr;
    char buffer[64];
    for (auto it = netlist ? netlist->begin_node_list() : CDB_ATOM_NODE_LIST_ITER();
         netlist && it != netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* node = *it;
        if (!node) {
            out += "null\n";
            continue;
        }
        const std::string type = cdb_get_atom_type_string(node->get_atom_type());
        if (type.empty()) return write_fail(error, "atom " + std::to_string(node->get_id()) + " has no known atom type");
        out += "atom " + std::to_string(node->get_id()) + " " + type + " ";
        out += node->get_instance_name() ? escape(node->get_instance_name()->get_short_hpath()) : std::string("-");
        const DEV_ELEMENT_ENUM element = node->get_element_type();
        out += " ";
        // Values outside the range of real elements are written as "-", which the reader takes as
        // no element.
        out += element > DEV_ELEMENT_INVALID && element < DEV_ELEMENT_GENERIC ? dstr_get_debug_string(element) : "-";
        const unsigned gid = node->get_location_index();
        if (gid == 0xFFFFFFFFu) {
            out += " unplaced\n";
        } else {
            // Looked up at the first placed atom and then kept, so an unplaced netlist can be
            // written without a current device.
            if (!die) die = current_die();
            if (!die) return write_fail(error, NO_PLACE);
            DEV_LOCATION where;
            die->get_location(gid, where);
            const int x = where[DEV_LOCATION_X], y = where[DEV_LOCATION_Y], z = where[DEV_LOCATION_Z];
            // The coordinates must lead back to the same global id through the call the reader
            // makes. Otherwise the atom would be refused or put elsewhere when the text is read.
            if (die->get_place_info()->get_global_id(0, x, y, z) != gid)
                return write_fail(error, "atom " + std::to_string(node->get_id()) + " is placed at global id " +
                                             std::to_string(gid) + ", no place block of the current device");
            out += " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
        }
        for (const CDB_ATOM_ITERM* term : node->get_iterms()) {
            if (!term) {
                out += "iterm -\n";
                continue;
            }
            out += "iterm ";
            out += t.get_input_port_type_string(term->get_port_type());
            out += " " + std::to_string(term->get_literal_index());
            if (term->is_vcc()) out += " vcc";
            if (term->is_gnd()) out += " gnd";
            if (term->is_inverted()) out += " inverted";
            if (term->is_global()) out += " global";
            if (!term->get_own_port_name().empty()) out += " port=" + escape(term->get_own_port_name());
            // The usage is written only where it differs from the port type, which keeps ordinary
            // term lines short.
            if (term->get_any_usage_as() != term->get_port_type())
                out += std::string(" usage=") + t.get_input_port_type_string(term->get_any_usage_as());
            out += '\n';
        }
        for (const CDB_ATOM_OTERM* term : node->get_oterms()) {
            if (!term) {
                out += "oterm -\n";
                continue;
            }
            const std::string out_type = t.get_output_port_type_string(term->get_port_type());
            out += "oterm " + out_type + " " + std::to_string(term->get_literal_index());
            if (term->get_name()) out += " name=" + escape(term->get_name()->get_short_hpath());
            if (term->get_any_usage_as() != term->get_port_type())
                out += std::string(" usage=") + t.get_output_port_type_string(term->get_any_usage_as());
            out += '\n';
            // Connect lines name a term by type and index, so that pair must lead back to this
            // very term. If it finds another one, the text could not tell the two apart.
            if (node->get_output_term_by_type(term->get_port_type(), term->get_literal_index()) != term)
                return write_fail(error, "atom " + std::to_string(node->get_id()) + " has two output terms " + out_type);
            for (const CDB_ATOM_ITERM* load = term->get_first_fanout(); load; load = load->get_next_fanout()) {
                const CDB_ATOM_NODE* owner = load->get_my_node();
                auto found = ids.find(owner);
                // The load's atom must be in this netlist, and the load must be the term found
                // under its type and index. The order matters: the owner is used only after it has
                // been found in ids, which also covers a null owner.
                if (found == ids.end() ||
                    owner->get_input_term_by_type(load->get_port_type(), load->get_literal_index()) != load)
                    return write_fail(error, "atom " + std::to_string(node->get_id()) +
                                                 " drives an input term outside the netlist");
                // Gives lines such as "connect 3 OUT 0 7 IN 1": source atom, output type and
                // index, then destination atom, input type and index.
                connects += "connect " + std::to_string(node->get_id()) + " " + out_type + " " +
                            std::to_string(term->get_literal_index()) + " " + std::to_string(found->second) + " " +
                            t.get_input_port_type_string(load->get_port_type()) + " " +
                            std::to_string(load->get_literal_index()) + "\n";
            }
        }
        for (bool adder : {false, true}) {
            const CDB_LUTMASK& mask = node->get_lutmask_of(adder);
            // An atom without a mask gets no line. A constant LUT with no inputs and mask 1 is
            // still written, as "lutmask 0 1".
            if (mask.get_num_inputs() == 0 && mask.get_mask() == 0) continue;
            // The longest line is 13 characters of word, up to 11 of int, 16 hex digits, two
            // blanks, a newline and the NUL, 44 in all, so the buffer of 64 is enough. The mask
            // has no "0x", which the reader would refuse.
            std::snprintf(buffer, sizeof buffer, "%s %d %llx\n", adder ? "adder_lutmask" : "lutmask",
                          mask.get_num_inputs(), static_cast<unsigned long long>(mask.get_mask()));
            out += buffer;
        }
        for (DB_INPUT_PORT_TYPE type : node->get_feedthrough_ports())
            out += std::string("feedthrough ") + t.get_input_port_type_string(type) + "\n";
        for (DB_INPUT_PORT_TYPE type : node->get_active_high_ports())
            out += std::string("active_high ") + t.get_input_port_type_string(type) + "\n";
        for (const auto& p : node->get_parameters()) {
            const PARAM_KIND_ROW& kind = param_kind(p.first.kind);
            out += std::string("param ") + kind.name + " " + key_name(kind.keys, p.first.key);
            // The indices are written in the order the reader expects, and only as many as the
            // kind has.
            if (kind.indices > 0) out += " " + std::to_string(p.first.index1);
            if (kind.indices > 1) out += " " + std::to_string(p.first.index2);
            out += " ";
            if (kind.value == VALUE_BITS) {
                out += 'b';
                for (bool bit : p.second.bits) out += bit ? '1' : '0';
            } else {
                out += std::to_string(p.second.number);
            }
            out += '\n';
        }
    }
    // Appended only now that each atom and term line is in place.
    out += connects;
    *text = std::move(out);
    return true;
}

bool cdb_write_atom_netlist(const CDB_CHIP_DB_ENTRY& entry, const char* path, std::string* error) {
    if (!path || !*path) return write_fail(error, "no file name to write the atom netlist to");
    std::string text;
    // The whole text is formatted before the file is touched, so a netlist that cannot be
    // expressed leaves an existing file as it was.
    if (!cdb_format_atom_netlist(entry, &text, error)) return false;
    const std::string target = path;
    std::string cause;
    if (fio_write_whole_file(target, text, nullptr, &cause)) return true;
    return write_fail(error, target + ": cannot write the file: " + cause);
}

std::string cdb_escape_name(const std::string& text) { return escape(text); }

// out must not be null and must be a different string from text, because it is cleared before text
// is read. It returns false on a broken escape.
bool cdb_unescape_name(const std::string& text, std::string* out) { return unescape(SV(text), *out); }
