// The library's pieces of the text files: the record description, the type
// block with one module per cell, and the input port map text.
#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "dev_debug.h"
#include "dev_kp_library.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

// The line shapes of the text, anchored to the whole line. Group 1 is the name or key, and group 2
// of the key pattern is the value. The patterns for type and include exist in order to refuse such
// lines inside a library with an error of their own.
struct LIB_PATTERNS {
    DEV_REGEXP end_record{"^\\s*end_record\\s*$", true};
    DEV_REGEXP type{"^\\s*type\\s+(\\w+)\\s*$", true};
    DEV_REGEXP end_type{"^\\s*end_type\\s*$", true};
    DEV_REGEXP module{"^\\s*module\\s+(\\w+)\\s*$", true};
    DEV_REGEXP end_module{"^\\s*end_module\\s*$", true};
    DEV_REGEXP input{"^\\s*input\\s+(\\w+|\\w+\\[\\d+\\])\\s*$", true};
    DEV_REGEXP output{"^\\s*output\\s+(\\w+|\\w+\\[\\d+\\])\\s*$", true};
    DEV_REGEXP key{"^\\s*(\\w+)\\s*=\\s*(.*)$", true};
    DEV_REGEXP include{"^\\s*include\\s+\"(.+)\"\\s*$", true};
    DEV_REGEXP comment{"^\\s*[#|//].*$", true};
    DEV_REGEXP blank{"^\\s*$", true};
};

// One set, built at the first call and shared by all reads. A match leaves its groups in the
// pattern, where dev_kp_group() picks them up, so they must be taken before the same pattern is
// matched again.
LIB_PATTERNS& patterns() {
    static LIB_PATTERNS p;
    return p;
}

// Both the line test and one of the two patterns must agree before a line is passed over;
// otherwise the caller reports it as unexpected.
bool skippable(LIB_PATTERNS& p, const DEV_STRING& line) {
    return dev_kp_blank_or_comment(line) && (p.blank.match(line) || p.comment.match(line));
}

// The atom type of a library key's value; 720 is a broken precondition.
CDB_WYSIWYG_TYPE atom_type_of(DEV_KP_TEXT_INPUT& in, const std::string& value) {
    // The name is tested before it is converted, so an unknown name becomes an error in the text
    // input, while the maximum enum value from a known name is an internal error.
    DBS_TRANSLATOR translator;
    if (!translator.exists_wysiwyg_type_by_string(value.c_str()))
        DEV_KP_FAIL(in, "Error: Invalid atom type string " + value);
    const CDB_WYSIWYG_TYPE type = translator.get_wysiwyg_type_by_string(value.c_str());
    if (type == CDB_MAXIMUM_WYSIWYG_TYPE_ENUM) VX_INTERNAL_ERROR("m_wys_type != CDB_MAXIMUM_WYSIWYG_TYPE_ENUM");
    return type;
}

// The keys that both the record description and the type block set: the
// version and the atom type. False for any other key.
bool read_description_key(DEV_KP_TEXT_INPUT& in, const std::string& key, const std::string& value,
                          std::string* version, CDB_WYSIWYG_TYPE* wys_type) {
    if (key == "STRING_VERSION") {
        if (value.empty()) DEV_KP_FAIL(in, "Error: Invalid (empty) STRING_VERSION " + value);
        *version = value;
        return true;
    }
    if (key == "INT_WYSIWYG_TYPE_ENUM") {
        *wys_type = atom_type_of(in, value);
        return true;
    }
    return false;
}

// Gives an empty string when the cell has no name value, so it can be used while building error
// messages.
std::string name_of(const DEV_KP_CELL_DESC* cell, int column) {
    std::string name;
    if (column >= 0 && static_cast<std::size_t>(column) < cell->fields.size() && cell->fields[column])
        cell->fields[static_cast<std::size_t>(column)]->get_value_as_string(&name);
    return name;
}

// The id is fixed at -1 because a cell refused for lack of room never received one.
std::string format_id_error(const std::string& name) {
    return "Error: Illegal ID -1 in the record " + name;
}

}  // namespace

// ---- the input port map

// Reading a group sets both sides, so overlapping groups leave one-sided
// entries (A's partner B while B's partner is C). Such an entry is written
// before the group that sets its partner's side again: one-sided entries
// first, the longest chain of them first, then the pairs in rising order.
// A map without one-sided entries is written in rising order alone.
std::vector<std::size_t> DEV_KP_LIB_DATA::iport_map_write_order() const {
    const std::vector<DB_INPUT_PORT_TYPE>& map = *m_iport_map;
    const std::size_t n = std::min(map.size(), static_cast<std::size_t>(DB_MAX_INPUT_PORT_TYPE));
    // Gives n for an entry without a usable partner; n is not a valid index, so the walks below
    // end there.
    const auto partner_index = [&](std::size_t i) {
        const DB_INPUT_PORT_TYPE p = map[i];
        return p >= 0 && static_cast<std::size_t>(p) < n ? static_cast<std::size_t>(p) : n;
    };
    // chain[i]: 0 for a pair or no entry, else the number of one-sided
    // entries from i on; kUnknown before it is known, kOnWalk on the walk.
    constexpr int kUnknown = -1, kOnWalk = -2;
    std::vector<int> chain(n, kUnknown);
    std::vector<std::size_t> one_sided;
    for (std::size_t i = 0; i < n; ++i) {
        if (map[i] == DB_MAX_INPUT_PORT_TYPE) {
            chain[i] = 0;
            continue;
        }
        const std::size_t p = partner_index(i);
        // Two entries that name each other are a pair, and so is an entry that names itself. With
        // 5 to 2, 2 to 3 and 3 to 2, entries 2 and 3 are a pair and 5 is one-sided. Rising order
        // would write 5 last and read back as 2 to 5.
        if (p < n && static_cast<std::size_t>(map[p]) == i) chain[i] = 0;
        else one_sided.push_back(i);
    }
    std::vector<std::size_t> walk;
    for (std::size_t start : one_sided) {
        walk.clear();
        std::size_t j = start;
        // The walk stops at a known length, at a missing partner, or at an entry already marked on
        // this same walk, so a ring cannot loop forever. Known lengths are reused, and no entry is
        // walked twice.
        while (j < n && chain[j] == kUnknown) {
            chain[j] = kOnWalk;
            walk.push_back(j);
            j = partner_index(j);
        }
        // A ring of one-sided entries (no text makes one) counts from 0.
        int depth = j < n && chain[j] >= 0 ? chain[j] : 0;
        // Lengths are given from the far end back. With 1 to 2, 2 to 3 and 3 paired with 4, the
        // walk is 1, 2; entry 2 gets length 1 and entry 1 gets 2, so 1 is written before 2.
        for (auto it = walk.rbegin(); it != walk.rend(); ++it) chain[*it] = ++depth;
    }
    // A one-sided partner in a chain has a shorter length and thus comes later, which restores the
    // side that the earlier group has overwritten. Equal lengths keep rising order, so the text is
    // the same on each write.
    std::stable_sort(one_sided.begin(), one_sided.end(),
                     [&](std::size_t a, std::size_t b) { return chain[a] > chain[b]; });
    std::vector<std::size_t> order = one_sided;
    // Both halves of a pair are added, so a pair appears as two groups. The second sets the same
    // two entries to the same values.
    for (std::size_t i = 0; i < n; ++i)
        if (chain[i] == 0 && map[i] != DB_MAX_INPUT_PORT_TYPE) order.push_back(i);
    return order;
}

// Builds text such as {{A B}{C D}}. The result tells whether there is a group at all;
// write_library() leaves the line out on false, as parse_iport_map() refuses a text without
// groups.
bool DEV_KP_LIB_DATA::write_iport_map(std::string* value_str) const {
    if (value_str == nullptr) VX_INTERNAL_ERROR("value_str != NULL");
    value_str->clear();
    if (m_iport_map == nullptr) return false;
    DBS_TRANSLATOR translator;
    bool pair = false;
    std::string text = "{";
    for (std::size_t i : iport_map_write_order()) {
        text += "{";
        text += translator.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(i));
        text += " ";
        text += translator.get_debug_string_name((*m_iport_map)[i]);
        text += "}";
        pair = true;
    }
    text += "}";
    *value_str = text;
    return pair;
}

// Replaces the whole map, not just the entries named in the text. After a bad name the map is left
// partly filled; read_library() turns the false result into an error.
bool DEV_KP_LIB_DATA::parse_iport_map(const std::string& text) {
    if (m_iport_map == nullptr) m_iport_map = new std::vector<DB_INPUT_PORT_TYPE>();
    // The full size is needed by check_after_read() and by the indexing below; each entry starts
    // as "no partner".
    m_iport_map->assign(static_cast<std::size_t>(DB_MAX_INPUT_PORT_TYPE), DB_MAX_INPUT_PORT_TYPE);
    DBS_TRANSLATOR translator;
    DEV_TOKENIZER groups;
    // With both braces as separators the nesting disappears: {{A B}{C D}} yields the groups "A B"
    // and "C D".
    groups.init(text.c_str(), "{}");
    DEV_STRING group;
    bool any = false;
    while (groups.get_token(group)) {
        DEV_TOKENIZER names;
        names.init(group, ", ");
        DEV_STRING a, b;
        names.get_token(a);
        names.get_token(b);
        for (const DEV_STRING* n : {&a, &b})
            if (!translator.exists_input_port_type_by_string(n->c_str())) {
                dev_debug_printf("Bad port type %s", n->c_str());
                return false;
            }
        // Each group sets both directions, and a later group overwrites what an earlier one set
        // for the same port type. The order of the groups therefore matters.
        const DB_INPUT_PORT_TYPE ta = translator.get_input_port_type_by_string(a.c_str());
        const DB_INPUT_PORT_TYPE tb = translator.get_input_port_type_by_string(b.c_str());
        (*m_iport_map)[static_cast<std::size_t>(ta)] = tb;
        (*m_iport_map)[static_cast<std::size_t>(tb)] = ta;
        any = true;
    }
    return any;
}

// ---- the record description

void DEV_KP_LIBRARY::read_record_description(const FIO_PATH& path, DEV_ARCHIVE* input, int* current_line) {
    VX_ASSERT_TEXT(input != nullptr, "input != NULL");
    VX_ASSERT_TEXT(current_line != nullptr, "current_line != NULL");
    DEV_KP_TEXT_INPUT in{path, *input, current_line};
    LIB_PATTERNS& p = patterns();
    // Starts with no valid field, so columns of an earlier description cannot survive beside the
    // new ones.
    m_valid_fields.assign(static_cast<std::size_t>(DEV_KP_FIELD_MAX), -1);
    DEV_STRING line;
    while (in.next(line)) {
        if (dev_kp_starts_with_word(line, "end_record") && p.end_record.match(line)) return;
        if (dev_kp_has_equals(line) && p.key.match(line)) {
            const std::string key = dev_kp_group(p.key, 1);
            const std::string value = dev_kp_group(p.key, 2);
            // The branch is empty because the call has already stored the value; true just means
            // that the key was handled.
            if (read_description_key(in, key, value, &m_version, &m_wys_type)) {
            } else if (key == "INT_VEC_VALID_FIELDS") {
                // A repeated line replaces the earlier field list instead of adding to it.
                m_rec_size = 0;
                m_valid_fields.assign(static_cast<std::size_t>(DEV_KP_FIELD_MAX), -1);
                DEV_TOKENIZER pieces;
                pieces.init(value.c_str(), "{}, ");
                DEV_STRING piece;
                while (pieces.get_token(piece)) {
                    const DEV_KP_FIELD_ENUM f = astr_get_dev_kp_field_enum_by_string(piece.c_str());
                    if (f < DEV_KP_FIELD_BEGIN || f >= DEV_KP_FIELD_MAX)
                        DEV_KP_FAIL(in, std::string("Error: Illegal data field: ") + piece.c_str());
                    // The place in the list becomes the column: three fields get columns 0, 1 and
                    // 2, and m_rec_size ends at 3. Stored cells are addressed by these columns, so
                    // the order must match the data they are used with.
                    m_valid_fields[static_cast<std::size_t>(f)] = m_rec_size++;
                }
                if (m_rec_size == 0)
                    DEV_KP_FAIL(in, std::string("Error: No data fields found for record ") +
                                        dstr_get_debug_string(m_rec_enum));
                // check_record() exempts column 0 as the id that may still be missing, which holds
                // only if INT_ID is listed first.
                if (m_valid_fields[DEV_KP_FIELD_INT_ID] != 0)
                    DEV_KP_FAIL(in, "Did not get INT_ID at index zero. It MUST be the zeroeth.");
            } else {
                DEV_KP_FAIL(in, "Error: Invalid record data field key: " + key);
            }
            continue;
        }
        if (skippable(p, line)) continue;
        DEV_KP_FAIL(in, std::string("Error: (KP_LIBRARY) Unexpected non-empty non-comment line ") + line.c_str());
    }
    // The regular way out is the return at end_record, so reaching this point means that the input
    // ran out.
    DEV_KP_FAIL(in, "Incomplete record description (file ends before the record end tag).");
}

void DEV_KP_LIBRARY::write_record_description(DEV_ARCHIVE* fp) const {
    if (fp == nullptr) VX_INTERNAL_ERROR("fp != NULL");
    // An empty version (a description without one) is left out: the reader
    // refuses an empty STRING_VERSION line and keeps the version empty.
    if (!m_version.empty()) fp->sprintf("\tSTRING_VERSION = %s\n", m_version.c_str());
    fp->sprintf("\tINT_WYSIWYG_TYPE_ENUM = %s\n", DBS_TRANSLATOR().get_debug_string_name(m_wys_type));
    std::string fields = "{ ";
    // Fields go out in enum order, not by column. A description that is read back therefore
    // numbers its columns in enum order.
    for (int f = DEV_KP_FIELD_BEGIN; f < DEV_KP_FIELD_MAX; ++f)
        if (get_column(static_cast<DEV_KP_FIELD_ENUM>(f)) >= 0) {
            fields += astr_get_debug_string(static_cast<DEV_KP_FIELD_ENUM>(f));
            fields += " ";
        }
    fields += "}";
    fp->sprintf("\tINT_VEC_VALID_FIELDS = %s\n", fields.c_str());
}

// ---- the type block

int DEV_KP_LIBRARY::read_library(const FIO_PATH& path, DEV_ARCHIVE* input, int* current_line,
                                 DEV_FAMILY_ENUM family) {
    // Reads up to end_type and merges the modules into the cells already held. A cell with an id
    // or a known name is stored at its end_module; a brand-new one waits until the whole block is
    // read. The result is the number of modules in the text.
    if (input == nullptr) VX_INTERNAL_ERROR("input != NULL");
    if (current_line == nullptr) VX_INTERNAL_ERROR("current_line != NULL");
    // The description must have been read before: without the id and name columns no cell can be
    // identified.
    const int KP_ID_FIELD = get_column(DEV_KP_FIELD_INT_ID);
    const int NAME_FIELD = get_column(DEV_KP_FIELD_STRING_NAME);
    if (!(KP_ID_FIELD >= 0)) VX_INTERNAL_ERROR("KP_ID_FIELD >= 0");
    if (!(NAME_FIELD >= 0)) VX_INTERNAL_ERROR("NAME_FIELD >= 0");
    if (m_valid_fields.empty()) VX_INTERNAL_ERROR("!m_valid_fields.empty()");
    const int RECORD_SIZE = m_rec_size;
    if (!(RECORD_SIZE > 0)) VX_INTERNAL_ERROR("RECORD_SIZE > 0");
    static const bool debug_kp_lib = cfg_is_on("dev_debug_kp_lib", false);
    m_family = family;
    // Existing cells are kept, so a read can update a library. With the input at its end nothing
    // is created, and the missing end tag raises the error below.
    if (!input->eof() && m_records == nullptr) m_records = new DEV_KP_LIB_DATA();
    DEV_KP_TEXT_INPUT in{path, *input, current_line};
    LIB_PATTERNS& p = patterns();

    std::unordered_set<std::string> names;       // module names of this file
    std::vector<DEV_KP_CELL_DESC*> brand_new;    // cells without id, in order
    std::size_t appended = 0;                    // those of them stored already
    struct PENDING_GUARD {                       // frees what an error leaves
        DEV_KP_CELL_DESC** cell;
        std::vector<DEV_KP_CELL_DESC*>* brand_new;
        const std::size_t* appended;
        ~PENDING_GUARD() {
            // The guard holds addresses, so it sees the state at the moment of the error.
            // Ownership passes by setting cell to null or raising appended; a hand-over without
            // that step would delete the cell twice.
            delete *cell;
            for (std::size_t i = *appended; i < brand_new->size(); ++i) delete (*brand_new)[i];
        }
    };
    DEV_KP_CELL_DESC* cell = nullptr;
    // Declared after the variables it points to, so it is destroyed before them.
    PENDING_GUARD guard{&cell, &brand_new, &appended};
    std::string module_name;
    std::string key, value;  // of a field line, their storage reused
    std::vector<bool> assigned;
    bool ended = false;
    DEV_STRING line;

    // Stores the finished cell at universal id i (step "storing at an id").
    auto store_at = [&](int i) {
        std::string message;
        // Checked while the cell still belongs to the guard, which frees it if the record is
        // refused.
        if (!check_record(cell, &message)) DEV_KP_FAIL(in, "Error: " + module_name + " " + message);
        // An id from the text must carry this library's low byte and an index below
        // DEV_KP_MAX_CELLS. In library 3, id 1283 goes to index 5, while 1284 is refused because
        // its low byte is 4.
        const int index = i >> 8;
        if ((i & 0xFF) != (m_id_mask & 0xFF) || index < 0 || index >= DEV_KP_MAX_CELLS) {
            char text[600];
            std::snprintf(text, sizeof text, "Error: Illegal ID %d in the record %s", i, module_name.c_str());
            DEV_KP_FAIL(in, text);
        }
        m_records->add_record(cell, index);
        // The library owns the cell from here on. The null also tells the line loop that no module
        // is open.
        cell = nullptr;
        m_ids_by_name[module_name] = i;
    };

    while (in.next(line)) {
        // Tested before the module state, so an end_type inside an open module also leaves the
        // loop and is then reported as an incomplete record.
        if (dev_kp_starts_with_word(line, "end_type") && p.end_type.match(line)) {
            ended = true;
            break;
        }
        // A null cell means between modules: only library keys, module starts, blanks and comments
        // are accepted here.
        if (cell == nullptr) {
            if (dev_kp_starts_with_word(line, "module") && p.module.match(line)) {
                module_name = dev_kp_group(p.module, 1);
                // The name joins the names of this file here; a module that
                // does not finish ends the read with an error.
                if (!names.insert(module_name).second)
                    DEV_KP_FAIL(in, "Error: Duplicate record found in this file: " + module_name);
                // The cell gets one null value per column; check_record() later finds those the
                // text did not fill.
                cell = new DEV_KP_CELL_DESC(RECORD_SIZE);
                assigned.assign(static_cast<std::size_t>(DEV_KP_FIELD_MAX), false);
            } else if (dev_kp_has_equals(line) && p.key.match(line)) {
                const std::string key = dev_kp_group(p.key, 1);
                const std::string value = dev_kp_group(p.key, 2);
                if (read_description_key(in, key, value, &m_version, &m_wys_type)) {
                } else if (key == "2D_INT_IPORT_MAP") {
                    if (!m_records->parse_iport_map(value))
                        DEV_KP_FAIL(in, "Error: Invalid 2D_INT_IPORT_MAP string " + value);
                } else {
                    DEV_KP_FAIL(in, "Error: Invalid library data field key: " + key);
                }
            } else if (dev_kp_starts_with_word(line, "type") && p.type.match(line)) {
                // A nested type would be refused as an unexpected line anyway; this branch gives
                // the reader a clearer message.
                DEV_KP_FAIL(in, "Error: Embedded library type definitions not allowed!");
            } else if (dev_kp_starts_with_word(line, "include") && p.include.match(line)) {
                DEV_KP_FAIL(in, "Error: includes within the library not allowed!");
            } else if (!skippable(p, line)) {
                DEV_KP_FAIL(in, std::string("Error: (KP_LIBRARY) Unexpected non-empty non-comment line ") +
                                    line.c_str());
            }
            continue;
        }
        // Inside a module.
        if (dev_kp_has_equals(line) && p.key.match(line)) {
            dev_kp_group(p.key, line, 1, &key);
            dev_kp_group(p.key, line, 2, &value);
            const DEV_KP_FIELD_ENUM f = astr_get_dev_kp_field_enum_by_string(key.c_str());
            if (f < DEV_KP_FIELD_BEGIN || f >= DEV_KP_FIELD_MAX)
                DEV_KP_FAIL(in, "Error: Invalid data field key: " + key);
            const int column = get_column(f);
            if (column < 0)
                DEV_KP_FAIL(in, "Record:" + module_name + " " + key + " data field key is not valid for this library type");
            // Found before a value is made: a second assignment would overwrite the owned pointer
            // of the first and lose it.
            if (assigned[static_cast<std::size_t>(f)])
                DEV_KP_FAIL(in, "Error: Multiple assignments to the same data field not allowed: " + key);
            DEV_SMART_VALUE* v = create_default_value(f, value);
            if (v == nullptr) DEV_KP_FAIL(in, value + " is illegal for data field " + key);
            // From here the cell owns the value, so the guard frees it together with the cell.
            cell->fields[static_cast<std::size_t>(column)] = v;
            assigned[static_cast<std::size_t>(f)] = true;
        } else if (dev_kp_starts_with_word(line, "input") && p.input.match(line)) {
            DEV_KP_IPORT_BODY body;
            // The port is read with the atom type known so far, so a type line in this block must
            // precede the modules that depend on it.
            dev_kp_read_iport(in, dev_kp_group(p.input, 1), m_wys_type, &body);
            cell->iports.push_back(body);
        } else if (dev_kp_starts_with_word(line, "output") && p.output.match(line)) {
            DEV_KP_OPORT_BODY body;
            dev_kp_read_oport(in, dev_kp_group(p.output, 1), m_wys_type, &body);
            cell->oports.push_back(body);
        } else if (dev_kp_starts_with_word(line, "end_module") && p.end_module.match(line)) {
            const std::string given_name = name_of(cell, NAME_FIELD);
            // The field is optional in the text, but if present it must equal the module name
            // exactly, letter case included.
            if (cell->fields[static_cast<std::size_t>(NAME_FIELD)] && given_name != module_name) {
                DEV_KP_FAIL(in, "Error: One record with two names: " + module_name + " and " + given_name +
                                    " (STRING_NAME field)");
            }
            // The name known to the library (e) and the id in the text (parsed) decide between
            // three cases: a new cell with a given id, a brand-new cell without one, and the
            // replacement of a known cell.
            auto known = m_ids_by_name.find(module_name);
            const int e = known == m_ids_by_name.end() ? DEV_ILLEGAL_KP_ID : known.get_value();
            int parsed = DEV_ILLEGAL_KP_ID;
            // A reference into the cell, so assigning to it fills the id column.
            DEV_SMART_VALUE*& id_value = cell->fields[static_cast<std::size_t>(KP_ID_FIELD)];
            if (id_value) id_value->get_int_value(&parsed);
            if (e == DEV_ILLEGAL_KP_ID && parsed != DEV_ILLEGAL_KP_ID) {
                // The slot already belongs to a cell of another name. Storing here would overwrite
                // that cell, so a rename under the same id is refused.
                if (parsed >= 0 && m_records->get_record(parsed >> 8) != nullptr) {
                    char text[600];
                    std::snprintf(text, sizeof text,
                                  "Error: ID %d for %s is not found in name hash, but the record exists! Wrong ID or name?",
                                  parsed, module_name.c_str());
                    VX_INTERNAL_ERROR(text);
                }
                store_at(parsed);
            } else if (e == DEV_ILLEGAL_KP_ID) {
                // Only a brand-new cell gets its name from the module line. In the other two cases
                // a library with a name column needs STRING_NAME in the text, or check_record()
                // finds the record incomplete.
                if (cell->fields[static_cast<std::size_t>(NAME_FIELD)] == nullptr)
                    cell->fields[static_cast<std::size_t>(NAME_FIELD)] = new DEV_STRING_VALUE(module_name);
                std::string message;
                if (!check_record(cell, &message)) DEV_KP_FAIL(in, "Error: " + module_name + " " + message);
                // The cell waits without an id so that ids given further down keep their slots. If
                // it were appended at once to an empty library 3, it would take index 0, and a
                // later module with id 3 would find that slot occupied.
                brand_new.push_back(cell);
                cell = nullptr;
            } else {
                if (parsed == DEV_ILLEGAL_KP_ID) {
                    if (id_value != nullptr) VX_INTERNAL_ERROR("(new_record->fields)[KP_ID_FIELD] == NULL");
                    // A known cell may leave out its id; the one under its name is filled in, so
                    // references to it stay valid.
                    id_value = new DEV_INT_VALUE(e);
                } else if (parsed != e) {
                    char text[600];
                    std::snprintf(text, sizeof text, "Error: Existing ID %d for %s does not match the parsed ID %d", e,
                                  module_name.c_str(), parsed);
                    DEV_KP_FAIL(in, text);
                }
                DEV_KP_CELL_DESC* old = m_records->get_record(e >> 8);
                if (old == nullptr) {
                    char text[600];
                    std::snprintf(text, sizeof text, "Error: ID %d found for %s, but the record is NULL!", e,
                                  module_name.c_str());
                    VX_INTERNAL_ERROR(text);
                }
                // The new cell is checked before the old one goes, so that a
                // failed check leaves the library whole.
                std::string message;
                if (!check_record(cell, &message)) DEV_KP_FAIL(in, "Error: " + module_name + " " + message);
                // The slot is emptied before the old cell is deleted, so the library never holds a
                // dangling pointer, even if store_at() still refuses the id.
                m_records->m_data[static_cast<std::size_t>(e >> 8)] = nullptr;
                delete old;
                store_at(e);
            }
            module_name.clear();
        } else if (!skippable(p, line)) {
            DEV_KP_FAIL(in, std::string("Error: Unexpected non-empty non-comment line ") + line.c_str());
        }
    }
    // Tested before the missing end_type, because an open module is the more exact report when
    // both are missing.
    if (cell != nullptr) DEV_KP_FAIL(in, "Incomplete record (file ends before the module end tag).");
    if (!ended) DEV_KP_FAIL(in, "Incomplete library (file ends before the library (type) end tag).");

    while (appended < brand_new.size()) {
        // Raising appended takes the cell away from the guard, so from here this loop must store
        // it or delete it itself.
        DEV_KP_CELL_DESC* c = brand_new[appended++];
        // Without the limit, appended cells could get an index that store_at() would refuse when
        // the written text is read again.
        if (m_records->m_data.size() >= static_cast<std::size_t>(DEV_KP_MAX_CELLS)) {
            const std::string n = name_of(c, NAME_FIELD);
            delete c;
            DEV_KP_FAIL(in, format_id_error(n));
        }
        // New cells go behind the last slot in the order of the text; holes further down are not
        // filled. With 10 slots in library 3, the next cell gets index 10 and id 10 << 8 | 3 =
        // 2563.
        const int index = m_records->add_record(c, DEV_ILLEGAL_KP_ID);
        const int stored_id = universal_id(index);
        if (stored_id == DEV_ILLEGAL_KP_ID) VX_INTERNAL_ERROR("stored_id != DEV_ILLEGAL_KP_ID");
        const DEV_SMART_VALUE* sv = c->fields[static_cast<std::size_t>(NAME_FIELD)];
        if (sv == nullptr) VX_INTERNAL_ERROR("sv != NULL");
        const std::string n = name_of(c, NAME_FIELD);
        m_ids_by_name[n] = stored_id;
        DEV_SMART_VALUE*& id_value = c->fields[static_cast<std::size_t>(KP_ID_FIELD)];
        if (id_value != nullptr) VX_INTERNAL_ERROR("(new_record->fields)[KP_ID_FIELD] == NULL");
        // The id column was the one gap check_record() had allowed; with it filled the record is
        // complete and is checked again.
        id_value = new DEV_INT_VALUE(stored_id);
        std::string message;
        if (!check_record(c, &message)) DEV_KP_FAIL(in, "Error: " + n + " " + message);
        if (debug_kp_lib) dev_debug_printf("Added brand new cell %s with ID %d", n.c_str(), stored_id);
    }
    // Replaced and new cells both count, so this is not the size of the library.
    return static_cast<int>(names.size());
}

// Writes the cells in memory as a type block that read_library() can take in. It does not load an
// archive: without cells it writes nothing and returns 0.
int DEV_KP_LIBRARY::write_library(DEV_ARCHIVE* fp, DEV_FAMILY_ENUM family) {
    if (fp == nullptr) VX_INTERNAL_ERROR("fp != NULL");
    if (m_records == nullptr) return 0;
    // An unset atom type is refused before the first line goes out, so no half-written block is
    // left behind.
    if (m_wys_type < 0 || m_wys_type >= CDB_MAXIMUM_WYSIWYG_TYPE_ENUM) VX_INTERNAL_ERROR("Illegal wys type enum");
    DBS_TRANSLATOR translator;
    // read_library() starts behind this line; inside the block it would refuse it as an embedded
    // type.
    fp->sprintf("type %s\n\n", dstr_get_debug_string(m_rec_enum));
    if (!m_version.empty()) fp->sprintf("%s = %s\n", "STRING_VERSION", m_version.c_str());
    fp->sprintf("%s = %s\n", "INT_WYSIWYG_TYPE_ENUM", translator.get_debug_string_name(m_wys_type));
    std::string map;
    if (m_records->write_iport_map(&map)) fp->sprintf("%s = %s\n", "2D_INT_IPORT_MAP", map.c_str());
    fp->sprintf("\n");
    const int name_column = get_column(DEV_KP_FIELD_STRING_NAME);
    int count = 0;
    for (std::size_t i = 0; i < m_records->m_data.size(); ++i) {
        const DEV_KP_CELL_DESC* cell = m_records->m_data[i];
        const DEV_SMART_VALUE* name_value = m_records->get_field(static_cast<int>(i), name_column);
        // Empty slots and cells without a name are left out, as a module line needs a name. The
        // other cells keep their ids through the id field.
        if (cell == nullptr || name_value == nullptr) continue;
        std::string name;
        if (!name_value->get_value_as_string(&name)) VX_INTERNAL_ERROR("result");
        fp->sprintf("module %s\n", name.c_str());
        for (int f = DEV_KP_FIELD_BEGIN; f < DEV_KP_FIELD_MAX; ++f) {
            const DEV_KP_FIELD_ENUM field = static_cast<DEV_KP_FIELD_ENUM>(f);
            const DEV_SMART_VALUE* v = m_records->get_field(static_cast<int>(i), get_column(field));
            // Fields without a value are omitted, not written empty.
            if (get_column(field) < 0 || v == nullptr) continue;
            std::string text;
            if (astr_get_enum_value_type(field) == GEN_TYPE_ENUM_IFACE) {
                int number = 0;
                v->get_int_value(&number);
                MEM_STRING enum_name;
                astr_get_enum_data_debug_string(field, number, &enum_name);
                // Enum values go out by name, or as a plain number if none is known.
                // create_default_value() reads both forms.
                text = enum_name.empty() ? std::to_string(number) : std::string(enum_name.c_str());
            } else if (!v->get_value_as_string(&text)) {
                VX_INTERNAL_ERROR("Failed to get string value for a record field");
            }
            fp->sprintf("\t%s = %s\n", astr_get_debug_string(field), text.c_str());
        }
        for (const DEV_KP_IPORT_BODY& b : cell->iports) dev_kp_write_iport(fp, b, m_wys_type, family);
        for (const DEV_KP_OPORT_BODY& b : cell->oports) dev_kp_write_oport(fp, b, m_wys_type, family);
        fp->sprintf("end_module\n\n");
        ++count;
    }
    fp->sprintf("end_type\n\n\n");
    // Only modules written are counted, which may be fewer than the slots in m_data.
    return count;
}
