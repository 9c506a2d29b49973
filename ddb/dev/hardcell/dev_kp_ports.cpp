// Port blocks of the library text file, the port facades and the HLE grid.
#include "dev_kp_ports.h"

#include <cstdio>

#include "dev_debug.h"
#include "dev_kp_info.h"
#include "dev_smart_value.h"
#include "diagpost.h"
#include "primitiveinfo.h"

namespace {

// The HLE grid of the families that have one: x and y divisors.
bool hle_divisors(DEV_FAMILY_ENUM family, double* x, double* y) {
    switch (family) {
    case DEV_FAMILY_ALBREK:
        *x = 3.28;
        *y = 4.92;
        return true;
    case DEV_FAMILY_WMZ:
    case DEV_FAMILY_WMZIV:
        *x = 1.95;
        *y = 3.0;
        return true;
    default:
        return false;
    }
}

struct PORT_PATTERNS {
    DEV_REGEXP bracket{"^(\\w+)\\[(\\d+)\\]$", true};
    DEV_REGEXP word_digits{"^(\\w+\\D)(\\d+)$", true};
    DEV_REGEXP letter_digits{"^([a-zA-Z])(\\d+)$", true};
    DEV_REGEXP lutram_control{"^(clk|CLK|ena|ENA|clr|CLR)\\d+$", true};
    DEV_REGEXP end{"^\\s*end_(in|out)put\\s*$", true};
    DEV_REGEXP key{"^\\s*(\\w+)\\s*=\\s*(.*)$", true};
    DEV_REGEXP comment{"^\\s*[#|//].*$", true};
    DEV_REGEXP blank{"^\\s*$", true};
};

PORT_PATTERNS& patterns() {
    static PORT_PATTERNS p;
    return p;
}

// The fields that the input and output blocks share.
struct PORT_FIELDS {
    float* x;
    float* y;
    DEV_HLE_PORT_ENUM* hle;
    int32_t* bus;
    bool* inverted;  // null for outputs
};

// Splits a bus name into its base and index; the index stays -1 without one.
void split_bus_name(DEV_KP_TEXT_INPUT& in, const std::string& name, CDB_WYSIWYG_TYPE atom, bool input,
                    std::string* base, int32_t* bus) {
    PORT_PATTERNS& p = patterns();
    const DEV_STRING text(name.c_str());
    bool allow_word = true;
    bool allow_letter = atom != 330;
    if (input && atom == 78) {
        dev_debug_printf("Processing lutram %s ", name.c_str());
        if (p.lutram_control.match(text)) {
            dev_debug_printf("Processing lutram %s auto-bus recognition disabled", name.c_str());
            allow_word = allow_letter = false;
        }
    }
    DEV_REGEXP* hit = nullptr;
    if (p.bracket.match(text))
        hit = &p.bracket;
    else if (allow_word && p.word_digits.match(text))
        hit = &p.word_digits;
    else if (allow_letter && p.letter_digits.match(text))
        hit = &p.letter_digits;
    *base = name;
    if (hit == nullptr) return;
    *base = dev_kp_group(*hit, 1);
    const std::string index = dev_kp_group(*hit, 2);
    int value = -1;
    if (std::sscanf(index.c_str(), "%d", &value) != 1 || value < 0) {
        char message[600];
        std::snprintf(message, sizeof message, "Error: bad bus index %s in port %s.", index.c_str(), base->c_str());
        DEV_KP_FAIL(in, message);
    }
    *bus = value;
}

// The key lines of a port block up to its end line.
void read_port_keys(DEV_KP_TEXT_INPUT& in, const std::string& name, PORT_FIELDS f) {
    PORT_PATTERNS& p = patterns();
    DEV_STRING line;
    std::string key, value;
    while (in.next(line)) {
        if (dev_kp_starts_with_word(line, "end_") && p.end.match(line)) {
            if (name.empty()) DEV_KP_FAIL(in, "Error: X, Y or name is missing or invalid");
            return;
        }
        if (dev_kp_has_equals(line) && p.key.match(line)) {
            dev_kp_group(p.key, line, 1, &key);
            dev_kp_group(p.key, line, 2, &value);
            bool ok = true;
            if (key == "INT_HLE_X" || key == "INT_HLE_Y") {
            } else if (key == "FLOAT_X_POSITION") {
                ok = std::sscanf(value.c_str(), "%f", f.x) == 1;
            } else if (key == "FLOAT_Y_POSITION") {
                ok = std::sscanf(value.c_str(), "%f", f.y) == 1;
            } else if (key == "INT_HLE_PORT_ENUM") {
                int number = 0;
                if (dstr_exists_dev_hle_port_enum_by_string(value.c_str())) {
                    *f.hle = dstr_get_dev_hle_port_enum_by_string(value.c_str());
                } else if (std::sscanf(value.c_str(), "%d", &number) == 1 && number >= -1 && number <= 28) {
                    *f.hle = static_cast<DEV_HLE_PORT_ENUM>(number);
                } else {
                    char message[600];
                    std::snprintf(message, sizeof message, "Error: Illegal %s port data value %s", key.c_str(),
                                  value.c_str());
                    DEV_KP_FAIL(in, message);
                }
            } else if (key == "BOOL_IS_INVERTED" && f.inverted) {
                ok = DEV_BOOL_VALUE::parse_bool_text(value, f.inverted);
            } else if (key == "INT_BUS_INDEX") {
                ok = std::sscanf(value.c_str(), "%d", f.bus) == 1;
            } else {
                ok = false;
            }
            if (!ok) {
                std::string message = "Error: Illegal port data key " + key + " or value " + value;
                message += f.inverted ? "\nValid keys: INT_HLE_X, INT_HLE_Y, INT_HLE_PORT_ENUM, INT_BUS_INDEX, "
                                        "BOOL_IS_INVERTED"
                                      : "\nValid keys: INT_HLE_X, INT_HLE_Y, INT_HLE_PORT_ENUM, INT_BUS_INDEX";
                DEV_KP_FAIL(in, message);
            }
            continue;
        }
        if (dev_kp_blank_or_comment(line) && (p.blank.match(line) || p.comment.match(line))) continue;
        DEV_KP_FAIL(in, std::string("Error: Unexpected non-empty non-comment port data line ") + line.c_str());
    }
}

// The port type of a name: the base name first, then the whole name.
int lookup_port_type(const std::string& base, const std::string& whole, CDB_WYSIWYG_TYPE atom, bool input,
                     int none) {
    for (const std::string* n : {&base, &whole}) {
        const CDB_WYSIWYG_PORT_MAP map = WYS_INFO::get_port_map_value(n->c_str(), atom, DEV_PHYS_IMPL_DEFAULT);
        if (input ? map.is_input() : map.is_output()) return map.get_port_type();
    }
    const char* atom_name = DBS_TRANSLATOR().get_debug_string_name(atom);
    if (input)
        dev_debug_printf("Error: Supposedly WYS %s input port %s (derived from %s) not recognized by WYS as input.",
                         atom_name, base.c_str(), whole.c_str());
    else
        dev_debug_printf("Error: Supposedly wys %s output port %s (derived from %s) not recognized by WYS as output.",
                         atom_name, base.c_str(), whole.c_str());
    return none;
}

void write_common(DEV_ARCHIVE* out, float x, float y, DEV_HLE_PORT_ENUM hle, int32_t bus, DEV_FAMILY_ENUM family) {
    out->sprintf("\t\t%s = %d\n", "INT_HLE_X", dev_kp_hle_x_offset(x, family));
    out->sprintf("\t\t%s = %d\n", "INT_HLE_Y", dev_kp_hle_y_offset(y, family));
    out->sprintf("\t\t%s = %.3f\n", "FLOAT_X_POSITION", x);
    out->sprintf("\t\t%s = %.3f\n", "FLOAT_Y_POSITION", y);
    out->sprintf("\t\t%s = %s\n", "INT_HLE_PORT_ENUM",
                 hle >= DEV_HLE_PORT_BEGIN && hle < DEV_HLE_PORT_END ? dstr_get_debug_string(hle) : "-1");
    if (bus >= 0) out->sprintf("\t\t%s = %d\n", "INT_BUS_INDEX", bus);
}

DEV_FAMILY_ENUM family_of(const DEV_KP_INFO* info) {
    VX_ASSERT(info != nullptr);
    return info->get_body()->get_family();
}

}  // namespace

int dev_kp_hle_x_offset(float x_pos, DEV_FAMILY_ENUM family) {
    double x = 0, y = 0;
    if (!hle_divisors(family, &x, &y)) VX_INTERNAL_ERROR("Unknown family. Unable to determine HLE dimension.");
    return static_cast<int>(static_cast<double>(x_pos) / x);
}

int dev_kp_hle_y_offset(float y_pos, DEV_FAMILY_ENUM family) {
    double x = 0, y = 0;
    if (!hle_divisors(family, &x, &y)) VX_INTERNAL_ERROR("Unknown family. Unable to determine HLE dimension.");
    return static_cast<int>(static_cast<double>(y_pos) / y);
}

void dev_kp_read_iport(DEV_KP_TEXT_INPUT& in, const std::string& name, CDB_WYSIWYG_TYPE atom,
                       DEV_KP_IPORT_BODY* body) {
    *body = DEV_KP_IPORT_BODY();
    std::string base;
    split_bus_name(in, name, atom, true, &base, &body->m_bus_index);
    body->m_input_type =
        static_cast<DB_INPUT_PORT_TYPE>(lookup_port_type(base, name, atom, true, DB_MAX_INPUT_PORT_TYPE));
    read_port_keys(in, name,
                   {&body->m_x_pos, &body->m_y_pos, &body->m_hle_port_type, &body->m_bus_index, &body->m_inverted});
}

void dev_kp_read_oport(DEV_KP_TEXT_INPUT& in, const std::string& name, CDB_WYSIWYG_TYPE atom,
                       DEV_KP_OPORT_BODY* body) {
    *body = DEV_KP_OPORT_BODY();
    std::string base;
    split_bus_name(in, name, atom, false, &base, &body->m_bus_index);
    body->m_output_type =
        static_cast<DB_OUTPUT_PORT_TYPE>(lookup_port_type(base, name, atom, false, DB_MAX_OUTPUT_PORT_TYPE));
    read_port_keys(in, name, {&body->m_x_pos, &body->m_y_pos, &body->m_hle_port_type, &body->m_bus_index, nullptr});
}

void dev_kp_write_iport(DEV_ARCHIVE* out, const DEV_KP_IPORT_BODY& body, CDB_WYSIWYG_TYPE atom,
                        DEV_FAMILY_ENUM family) {
    VX_ASSERT_TEXT(out != nullptr, "fp != NULL");
    out->sprintf("\tinput %s\n",
                 WYS_INFO::get_input_port_map_value(atom, body.m_input_type, DEV_PHYS_IMPL_DEFAULT).get_name());
    write_common(out, body.m_x_pos, body.m_y_pos, body.m_hle_port_type, body.m_bus_index, family);
    out->sprintf("\t\t%s = %s\n", "BOOL_IS_INVERTED", body.m_inverted ? "true" : "false");
    out->sprintf("\tend_input\n");
}

void dev_kp_write_oport(DEV_ARCHIVE* out, const DEV_KP_OPORT_BODY& body, CDB_WYSIWYG_TYPE atom,
                        DEV_FAMILY_ENUM family) {
    VX_ASSERT_TEXT(out != nullptr, "fp != NULL");
    out->sprintf("\toutput %s\n",
                 WYS_INFO::get_output_port_map_value(atom, body.m_output_type, DEV_PHYS_IMPL_DEFAULT).get_name());
    write_common(out, body.m_x_pos, body.m_y_pos, body.m_hle_port_type, body.m_bus_index, family);
    out->sprintf("\tend_output\n");
}

DEV_KP_IPORT::DEV_KP_IPORT(const DEV_KP_IPORT_BODY* body) : m_body(body) {
    if (body == nullptr) VX_INTERNAL_ERROR("NULL body not allowed for KP_IPORTs. Only DEV can instantiate");
}
DEV_KP_IPORT::~DEV_KP_IPORT() { delete m_body; }
int DEV_KP_IPORT::x_offset(const DEV_KP_INFO* info) const { return dev_kp_hle_x_offset(m_body->m_x_pos, family_of(info)); }
int DEV_KP_IPORT::y_offset(const DEV_KP_INFO* info) const { return dev_kp_hle_y_offset(m_body->m_y_pos, family_of(info)); }

DEV_KP_OPORT::DEV_KP_OPORT(const DEV_KP_OPORT_BODY* body) : m_body(body) {
    if (body == nullptr) VX_INTERNAL_ERROR("NULL body not allowed for KP_OPORTs. Only DEV can instantiate");
}
DEV_KP_OPORT::~DEV_KP_OPORT() { delete m_body; }
int DEV_KP_OPORT::x_offset(const DEV_KP_INFO* info) const { return dev_kp_hle_x_offset(m_body->m_x_pos, family_of(info)); }
int DEV_KP_OPORT::y_offset(const DEV_KP_INFO* info) const { return dev_kp_hle_y_offset(m_body->m_y_pos, family_of(info)); }
