// The FDI reader: the sections of a syntax tree into a delay-model body.
// Groups are runs of sibling nodes from an opening to a closing brace; each
// group's members are found once and the group is stored at its close.
#include <climits>
#include <cstdint>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_die_info.h"
#include "diagpost.h"
#include "dygr_fitter_delay_info_parser.h"
#include "dygr_fdi_routes.h"
#include "dygr_power_setting.h"
#include "startupopts.h"

namespace {

const char* const k_source = "ddb/dygr/dygr_fitter_delay_info_parser";

[[noreturn]] void fdi_error(const char* text, int line) { MSG_INTERNAL_ERROR::report(text, "DYGR_FDI", k_source, line); }

#define FDI_CHECK(cond)                      \
    do {                                     \
        if (!(cond)) fdi_error(#cond, __LINE__); \
    } while (0)

#define FDI_DEBUG(...) msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, __VA_ARGS__)

// Positions along a wire beyond this are refused: a wire-position vector
// grows to the position read.
const int k_max_wire_position = 32767;

using NODE = DYGR_SYNTAX_NODE;

bool opens(const NODE* n) { return n->get_num_opening_braces() > 0; }
bool closes(const NODE* n) { return n->get_num_closing_braces() > 0; }

int16_t low16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(v) & 0xFFFFu)); }

}  // namespace

DYGR_FITTER_DELAY_INFO_PARSER::DYGR_FITTER_DELAY_INFO_PARSER(DYGR_FITTER_DELAY_INFO_BODY* body)
    : m_fdi_body(body), m_enable_per_wc_fragging(cfg_is_on("fdi_enable_per_wc_fragging", false)) {
    if (!m_fdi_body) fdi_error("m_fdi_body != 0", __LINE__);
}

DYGR_FITTER_DELAY_INFO_PARSER::~DYGR_FITTER_DELAY_INFO_PARSER() { m_fdi_body = nullptr; }

// ---- messages and lookups ------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::unsupported_keyword(const NODE* node) const {
    FDI_DEBUG("Unsupported keyword '%s' on line %d of FDI.", node->get_string().c_str(), node->get_line_number_tag());
    fdi_error("FDI parsing error.", __LINE__);
}

void DYGR_FITTER_DELAY_INFO_PARSER::unexpected_keyword(const NODE* node) const {
    FDI_DEBUG("Unexpected keyword on line %d of FDI: '%s'", node->get_line_number_tag(), node->get_string().c_str());
    fdi_error("FDI parsing error, unexpected keyword.", __LINE__);
}

DYGR_SEMANTIC_KEYWORD_ENUM DYGR_FITTER_DELAY_INFO_PARSER::keyword_of(const NODE* node) const {
    DYGR_SEMANTIC_KEYWORD_ENUM keyword = find_keyword(node->get_string());
    if (keyword == DYGR_KEYWORD_INVALID) fdi_error("has_keyword_enum_from_string(node->get_string())", __LINE__);
    return keyword;
}

const DEV_BASIC_INFO_BODY* DYGR_FITTER_DELAY_INFO_PARSER::basic_info_body() const {
    const DEV_BASIC_INFO* basic_info = dygr_fdi_basic_info(m_fdi_body->get_die_info());
    FDI_CHECK(basic_info != nullptr);
    FDI_CHECK(basic_info->get_body() != nullptr);
    return basic_info->get_body();
}

const DYGR_ROUTE_INFO_BODY* DYGR_FITTER_DELAY_INFO_PARSER::route_body() const {
    return dygr_fdi_route_body(m_fdi_body->get_die_info());
}

unsigned DYGR_FITTER_DELAY_INFO_PARSER::gid_of(const std::string& name, const NODE* where) const {
    unsigned gid = dygr_fdi_gid_of(route_body(), name);
    if (gid == DEV_ILLEGAL_GLOBAL_ID) {
        FDI_DEBUG("Unknown routing element '%s' on line %d of FDI file.", name.c_str(), where->get_line_number_tag());
        fdi_error("gid != DEV_ILLEGAL_GLOBAL_ID", __LINE__);
    }
    return gid;
}

DEV_ELEMENT_ENUM DYGR_FITTER_DELAY_INFO_PARSER::element_of(const std::string& name, const NODE* where) const {
    if (!dstr_exists_dev_element_enum_by_string(name.c_str())) {
        FDI_DEBUG("Don't understand routing element '%s' on line %d of FDI file.", name.c_str(),
                  where->get_line_number_tag());
        fdi_error("FDI parse error -- matching string to element enum.", __LINE__);
    }
    return dstr_get_dev_element_enum_by_string(name.c_str());
}

CDB_PWR_TILE_SETTING_ENUM DYGR_FITTER_DELAY_INFO_PARSER::power_setting_of(const std::string& name) const {
    FDI_CHECK(dygr_power_setting_exists(name.c_str()));
    return dygr_power_setting_by_name(name.c_str());
}

// ---- parse ---------------------------------------------------------------------

bool DYGR_FITTER_DELAY_INFO_PARSER::parse(const NODE* root) {
    FDI_CHECK(root != NULL);
    bool device = false, speed = false, elements = false, switches = false, lab = false;
    for (int i = 0; i < root->get_num_children(); ++i) {
        const NODE* section = root->get_child_node(i);
        DYGR_SEMANTIC_KEYWORD_ENUM kw_section = find_keyword(section->get_string());
        if (kw_section == DYGR_KEYWORD_INVALID) unsupported_keyword(section);
        switch (kw_section) {
        case DYGR_KEYWORD_DEVICE:
            read_device(section);
            device = true;
            break;
        case DYGR_KEYWORD_SPEED_GRADE:
            read_speed_grade(section);
            speed = true;
            break;
        case DYGR_KEYWORD_ELEMENT_DELAYS:
            // An empty section is accepted: a body without elements writes it so.
            for (int e = 0; e < section->get_num_children(); ++e) read_element(section->get_child_node(e));
            elements = true;
            break;
        case DYGR_KEYWORD_SWITCH_DELAYS:
            read_switch_delays(section);
            switches = true;
            break;
        case DYGR_KEYWORD_INTERCONNECT_SCALING_FACTORS:
            read_scaling_factors(section);
            break;
        case DYGR_KEYWORD_INTERCONNECT_SCALING_FACTORS_COMPUTATION_DATA:
            read_computation_data(section);
            break;
        case DYGR_KEYWORD_LEIM_SWITCH_ADJUSTMENT_DELAYS:
            read_port_delays(section, false);
            break;
        case DYGR_KEYWORD_LAB_OUTPUT_MODE_DELTA_DELAYS:
            read_port_delays(section, true);
            lab = true;
            break;
        case DYGR_KEYWORD_REFINED_DEST_WIRE_CLASS_ID_MAP:
            read_refined_dest(section);
            break;
        case DYGR_KEYWORD_REFINED_SRC_WIRE_CLASS_ID_MAP:
            read_refined_src(section);
            break;
        case DYGR_KEYWORD_WIRE_CLASS_ID_TO_RC_MAP:
            read_wcid_to_rc(section);
            break;
        default:
            unsupported_keyword(section);
        }
    }
    if (!device || !speed || !elements || !switches || !lab) {
        FDI_DEBUG("Mandatory field(s) missing:%s%s%s%s%s", device ? "" : " DEVICE", speed ? "" : " SPEED_GRADE",
                  elements ? "" : " ELEMENT_DELAYS", switches ? "" : " SWITCH_DELAYS",
                  lab ? "" : " LAB_OUTPUT_MODE_DELTA_DELAYS");
        fdi_error("Could not find mandatory fields in FDI file.", __LINE__);
    }
    // Every switch's delay identifiers index the switch-delay table (ids are
    // unsigned 16-bit; 0xFFFF is unset).
    const std::size_t table = m_fdi_body->get_switch_delay_lookup().size();
    auto check_ids = [&](const DYGR_MULTI_DELAY_ID_PAIR& ids) {
        for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
            for (int16_t id : {ids[s].rise_delay_id, ids[s].fall_delay_id}) {
                uint16_t u = static_cast<uint16_t>(id);
                if (u != 0xFFFFu && u >= table) fdi_error("Switch delay id outside SWITCH_DELAY_IDS.", __LINE__);
            }
        }
    };
    for (const DYGR_ELEM_PAIR& p : m_fdi_body->get_switch_delay_list())
        check_ids(m_fdi_body->get_switch_property(p.from, p.to).delay_id);
    for (const auto& p : m_fdi_body->get_gid_based_switch_delay_list())
        check_ids(m_fdi_body->get_gid_based_switch_property(p.first, p.second));
    for (const auto& p : m_fdi_body->get_rc_based_switch_delay_list())
        check_ids(m_fdi_body->get_rc_based_switch_property(p.first, p.second));
    return true;
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_device(const NODE* node) const {
    FDI_CHECK(node->get_num_children() == 1 && node->get_child_node(0)->get_num_children() == 0);
    const char* in_memory = dstr_get_debug_string(basic_info_body()->get_device_enum());
    const std::string& in_file = node->get_child_node(0)->get_string();
    if (in_file != in_memory) {
        FDI_DEBUG("Device in memory '%s' does not match device in FDI file '%s'", in_memory, in_file.c_str());
        fdi_error("Device mismatch in FDI ASCII loading.", __LINE__);
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_speed_grade(const NODE* node) const {
    FDI_CHECK(node->get_num_children() == 1 && node->get_child_node(0)->get_num_children() == 0);
    DEV_SPEED_ENUM speed = dygr_fdi_speed_grade(basic_info_body());
    const char* in_memory = dstr_get_debug_string(speed);
    const std::string& in_file = node->get_child_node(0)->get_string();
    if (in_file != in_memory) {
        FDI_DEBUG("Speed grade in memory '%s' does not match speed grade in FDI file '%s'", in_memory,
                  in_file.c_str());
        fdi_error("Speed grade mismatch in FDI ASCII loading.", __LINE__);
    }
}

// ---- delays --------------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::read_delay_groups(const NODE* node, bool ids, DYGR_MULTI_DELAY* delays,
                                                      DYGR_MULTI_DELAY_ID_PAIR* id_pairs) const {
    bool has_setting = false, has_rise = false, has_fall = false;
    CDB_PWR_TILE_SETTING_ENUM setting = CDB_PWR_TILE_SETTING_MAX_SETTING;
    float rise = 0, fall = 0;
    int rise_id = -1, fall_id = -1;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) has_setting = has_rise = has_fall = false;
        DYGR_SEMANTIC_KEYWORD_ENUM kw_c = find_keyword(c->get_string());
        if (kw_c == DYGR_KEYWORD_INVALID) unsupported_keyword(c);
        switch (kw_c) {
        case DYGR_KEYWORD_POWER_SETTING:
            FDI_CHECK(!has_setting);
            setting = power_setting_of(get_string_data_from_node(c));
            has_setting = true;
            break;
        case DYGR_KEYWORD_RISE:
            FDI_CHECK(!has_rise);
            if (ids) rise_id = get_integer_data_from_node(c);
            else rise = get_float_data_from_node(c);
            has_rise = true;
            break;
        case DYGR_KEYWORD_FALL:
            FDI_CHECK(!has_fall);
            if (ids) fall_id = get_integer_data_from_node(c);
            else fall = get_float_data_from_node(c);
            has_fall = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_setting && has_rise && has_fall);
            if (ids) (*id_pairs)[setting] = DYGR_DELAY_ID_PAIR(low16(rise_id), low16(fall_id));
            else (*delays)[setting] = DYGR_DELAY(rise, fall);
        }
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_multi_delay(const NODE* node, DYGR_MULTI_DELAY& delays) const {
    read_delay_groups(node, false, &delays, nullptr);
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_multi_delay_id(const NODE* node, DYGR_MULTI_DELAY_ID_PAIR& ids) const {
    read_delay_groups(node, true, nullptr, &ids);
}

// ---- elements ------------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::read_element(const NODE* node) {
    DEV_ELEMENT_ENUM type = element_of(node->get_string(), node);
    DYGR_TIMING_PATTERN_ENUM pattern = DYGR_TIMING_PATTERN_INVALID;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (c->get_string() != get_keyword_string_from_enum(DYGR_KEYWORD_TIMING_PATTERN)) continue;
        FDI_CHECK(c->get_num_children() == 1 && c->get_child_node(0)->get_num_children() == 0);
        const NODE* value = c->get_child_node(0);
        FDI_CHECK(has_keyword_enum_from_string(value->get_string()));
        switch (get_keyword_enum_from_string(value->get_string())) {
        case DYGR_KEYWORD_CONSTANT: pattern = DYGR_TIMING_PATTERN_CONSTANT; break;
        case DYGR_KEYWORD_ID: pattern = DYGR_TIMING_PATTERN_ID; break;
        case DYGR_KEYWORD_RC: pattern = DYGR_TIMING_PATTERN_RC; break;
        default:
            FDI_DEBUG("No DYGR_TIMING_PATTERN_ENUM value for '%s'", value->get_string().c_str());
            fdi_error("Could not parse FDI file.", __LINE__);
        }
        break;
    }
    std::unique_ptr<DYGR_FITTER_DELAY_ELEMENT> element(
        DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(pattern, type));
    FDI_CHECK(node->get_num_children() > 0);
    bool has_min = false, has_max = false, has_rep = false, has_delay = false, has_pattern_data = false,
         has_wcid_vector = false;
    DYGR_MULTI_DELAY average;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        DYGR_SEMANTIC_KEYWORD_ENUM k = find_keyword(c->get_string());
        if (k == DYGR_KEYWORD_INVALID) unexpected_keyword(c);
        switch (k) {
        case DYGR_KEYWORD_TIMING_PATTERN:
            break;
        case DYGR_KEYWORD_MIN_LENGTH:
            FDI_CHECK(!has_min);
            element->set_minimum_length(get_integer_data_from_node(c));
            has_min = true;
            break;
        case DYGR_KEYWORD_MAX_LENGTH: {
            FDI_CHECK(!has_max);
            int length = get_integer_data_from_node(c);
            // The wire-position vector takes length + 1 entries.
            FDI_CHECK(length <= k_max_wire_position);
            element->set_maximum_length(length);
            has_max = true;
            break;
        }
        case DYGR_KEYWORD_REP_FULL_LENGTH:
            FDI_CHECK(!has_rep);
            element->set_representative_full_length(get_integer_data_from_node(c));
            has_rep = true;
            break;
        case DYGR_KEYWORD_DELAY:
            FDI_CHECK(!has_delay);
            read_multi_delay(c, average);
            has_delay = true;
            break;
        case DYGR_KEYWORD_FANOUT_EFFECT_DELAYS:
            read_fanout_effect_delays(c, element.get());
            break;
        case DYGR_KEYWORD_WIRE_POSITION_DELAYS:
            read_wire_position_delays(c, element.get());
            break;
        case DYGR_KEYWORD_ID_PATTERN_DATA:
            FDI_CHECK(pattern == DYGR_TIMING_PATTERN_ID);
            FDI_CHECK(!has_pattern_data);
            read_id_pattern(c, element.get());
            has_pattern_data = true;
            break;
        case DYGR_KEYWORD_RC_PATTERN_DATA:
            FDI_CHECK(pattern == DYGR_TIMING_PATTERN_RC);
            FDI_CHECK(!has_pattern_data);
            read_rc_pattern(c, element.get());
            has_pattern_data = true;
            break;
        case DYGR_KEYWORD_WIRE_CLASS_ID_VECTOR:
            FDI_CHECK(pattern == DYGR_TIMING_PATTERN_RC);
            FDI_CHECK(!has_wcid_vector);
            read_wire_class_id_vector(c, element.get());
            has_wcid_vector = true;
            break;
        default:
            unexpected_keyword(c);
        }
    }
    FDI_CHECK(has_delay);
    for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s)
        if (average[s].is_legal())
            element->set_average_linear_delays(average[s], static_cast<CDB_PWR_TILE_SETTING_ENUM>(s));
    if (pattern != DYGR_TIMING_PATTERN_CONSTANT && !has_pattern_data)
        fdi_error("FDI parsing -- require a *_PATTERN_DATA field for this element.", __LINE__);
    FDI_CHECK(!m_fdi_body->has_fitter_delay_element(type));
    element->set_parent_fitter_delay_body_ptr(m_fdi_body);
    m_fdi_body->add_fitter_delay_element(element.release());
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_fanout_effect_delays(const NODE* node,
                                                              DYGR_FITTER_DELAY_ELEMENT* element) const {
    bool has_element = false, has_rise = false, has_fall = false;
    DEV_ELEMENT_ENUM to = DEV_ELEMENT_INVALID;
    float rise = 0, fall = 0;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) has_element = has_rise = has_fall = false;
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_ELEMENT:
            FDI_CHECK(!has_element);
            to = element_of(get_string_data_from_node(c), c);
            has_element = true;
            break;
        case DYGR_KEYWORD_RISE:
            FDI_CHECK(!has_rise);
            rise = get_float_data_from_node(c);
            has_rise = true;
            break;
        case DYGR_KEYWORD_FALL:
            FDI_CHECK(!has_fall);
            fall = get_float_data_from_node(c);
            has_fall = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_element && has_rise && has_fall);
            FDI_CHECK(!element->has_fanout_effect_delay_of_element(to));
            element->add_fanout_effect_delay(to, DYGR_DELAY(rise, fall));
        }
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_wire_position_delays(const NODE* node,
                                                              DYGR_FITTER_DELAY_ELEMENT* element) const {
    bool has_pos = false, has_rise = false, has_fall = false;
    int pos = -1;
    float rise = 0, fall = 0;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) has_pos = has_rise = has_fall = false;
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_WIRE_POSITION:
            FDI_CHECK(!has_pos);
            pos = get_integer_data_from_node(c);
            // Positions outside the wire are refused rather than grown to.
            FDI_CHECK(pos >= 0 && pos <= k_max_wire_position);
            has_pos = true;
            break;
        case DYGR_KEYWORD_RISE:
            FDI_CHECK(!has_rise);
            rise = get_float_data_from_node(c);
            has_rise = true;
            break;
        case DYGR_KEYWORD_FALL:
            FDI_CHECK(!has_fall);
            fall = get_float_data_from_node(c);
            has_fall = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_pos && has_rise && has_fall);
            FDI_CHECK(!element->has_wire_position_delay_at_pos(pos));
            element->add_wire_position_delay(pos, DYGR_DELAY(rise, fall));
        }
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_id_pattern(const NODE* node, DYGR_FITTER_DELAY_ELEMENT* element) const {
    DYGR_FITTER_DELAY_ELEMENT_ID* id = element->cast_to_id_pattern();
    FDI_CHECK(id != nullptr);
    const DYGR_ROUTE_INFO_BODY* routes = route_body();
    (void)routes;
    bool has_members = false, has_delay = false;
    int group = -1;
    DYGR_MULTI_DELAY delays;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c) || group < 0) {
            group = id->add_new_group_id();
            has_members = has_delay = false;
            // Each group starts with both settings unset.
            delays = DYGR_MULTI_DELAY();
        }
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_ROUTING_ELEMENTS:
            for (int m = 0; m < c->get_num_children(); ++m) {
                const NODE* name = c->get_child_node(m);
                FDI_CHECK(name->get_num_children() == 0);
                unsigned gid = gid_of(name->get_string(), name);
                id->add_gid_to_group_id(gid, group);
                has_members = true;
            }
            break;
        case DYGR_KEYWORD_DELAY:
            FDI_CHECK(!has_delay);
            read_multi_delay(c, delays);
            has_delay = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_members && has_delay);
            FDI_CHECK(delays[CDB_PWR_TILE_SETTING_MAX_SETTING].is_legal());
            for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s)
                if (delays[s].is_legal()) id->add_simple_delays(group, delays[s], static_cast<CDB_PWR_TILE_SETTING_ENUM>(s));
            group = -1;
        }
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_rc_pattern(const NODE* node, DYGR_FITTER_DELAY_ELEMENT* element) const {
    DYGR_FITTER_DELAY_ELEMENT_RC* rc = element->cast_to_rc_pattern();
    FDI_CHECK(rc != nullptr);
    bool has_length = false, has_driver = false, has_data = false;
    int length = -1;
    DEV_ROUTING_SWITCH_ENUM driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(-1);
    DYGR_MULTI_DELAY delays;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) {
            has_length = has_driver = has_data = false;
            length = -1;
            driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(-1);
        }
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_LENGTH:
            FDI_CHECK(!has_length);
            length = get_integer_data_from_node(c);
            has_length = true;
            break;
        case DYGR_KEYWORD_DRIVER: {
            FDI_CHECK(!has_driver);
            std::string name = get_string_data_from_node(c);
            FDI_CHECK(dstr_exists_dev_routing_switch_enum_by_string(name.c_str()));
            driver = dstr_get_dev_routing_switch_enum_by_string(name.c_str());
            has_driver = true;
            break;
        }
        case DYGR_KEYWORD_DELAY_DATA:
            FDI_CHECK(has_length && has_driver && !has_data);
            read_delay_data(c, rc, length, driver, delays);
            has_data = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) FDI_CHECK(has_length && has_driver && has_data);
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_delay_data(const NODE* node, DYGR_FITTER_DELAY_ELEMENT_RC* element,
                                                    int length, DEV_ROUTING_SWITCH_ENUM driver,
                                                    DYGR_MULTI_DELAY& delays) const {
    bool has_rc = false, has_wcid = false, has_delay = false;
    float rc = -1.0f;
    int wcid = -1;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) {
            has_rc = has_wcid = has_delay = false;
            rc = -1.0f;
            wcid = -1;
            delays = DYGR_MULTI_DELAY();
        }
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_RC:
            FDI_CHECK(!has_rc);
            rc = get_float_data_from_node(c);
            FDI_CHECK(rc >= 0);
            has_rc = true;
            break;
        case DYGR_KEYWORD_WIRE_CLASS_ID:
            FDI_CHECK(!has_wcid);
            wcid = low16(get_integer_data_from_node(c));
            has_wcid = true;
            break;
        case DYGR_KEYWORD_DELAY:
            FDI_CHECK(!has_delay);
            read_multi_delay(c, delays);
            has_delay = true;
            break;
        case DYGR_KEYWORD_WIRE_POSITION_DELAYS: {
            FDI_CHECK(has_wcid);
            bool has_pos = false, has_rise = false, has_fall = false;
            int pos = -1;
            float rise = 0, fall = 0;
            for (int p = 0; p < c->get_num_children(); ++p) {
                const NODE* g = c->get_child_node(p);
                if (opens(g)) has_pos = has_rise = has_fall = false;
                switch (keyword_of(g)) {
                case DYGR_KEYWORD_WIRE_POSITION:
                    FDI_CHECK(!has_pos);
                    pos = get_integer_data_from_node(g);
                    FDI_CHECK(pos >= 0 && pos <= length);
                    has_pos = true;
                    break;
                case DYGR_KEYWORD_RISE:
                    FDI_CHECK(!has_rise);
                    rise = get_float_data_from_node(g);
                    has_rise = true;
                    break;
                case DYGR_KEYWORD_FALL:
                    FDI_CHECK(!has_fall);
                    fall = get_float_data_from_node(g);
                    has_fall = true;
                    break;
                default:
                    unsupported_keyword(g);
                }
                if (closes(g)) {
                    FDI_CHECK(has_pos && has_rise && has_fall);
                    m_fdi_body->add_entry_to_wire_pos_delay_map(static_cast<int16_t>(wcid), low16(pos),
                                                                DYGR_DELAY(rise, fall));
                }
            }
            break;
        }
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_rc && has_wcid && has_delay);
            for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s)
                if (delays[s].is_legal())
                    element->add_simple_delays(length, driver, rc, delays[s], static_cast<int16_t>(wcid),
                                               static_cast<CDB_PWR_TILE_SETTING_ENUM>(s), false);
        }
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_wire_class_id_vector(const NODE* node,
                                                              DYGR_FITTER_DELAY_ELEMENT* element) const {
    DYGR_FITTER_DELAY_ELEMENT_RC* rc = element->cast_to_rc_pattern();
    FDI_CHECK(rc != nullptr);
    unsigned expected = dygr_fdi_num_element(m_fdi_body->get_die_info(), element->get_element_enum());
    FDI_CHECK(static_cast<unsigned>(node->get_num_children()) == expected);
    std::vector<int16_t> ids;
    ids.reserve(expected);
    for (int i = 0; i < node->get_num_children(); ++i) ids.push_back(low16(get_integer_from_node(node->get_child_node(i))));
    rc->set_vec_of_wire_class_id(ids);
}

// ---- switches ------------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::read_switch_delays(const NODE* node) const {
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        DYGR_SEMANTIC_KEYWORD_ENUM kw_c = find_keyword(c->get_string());
        if (kw_c == DYGR_KEYWORD_INVALID) unsupported_keyword(c);
        switch (kw_c) {
        case DYGR_KEYWORD_SWITCH_SAMPLING_METHODS: read_sampling_methods(c); break;
        case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_GID: read_gid_switches(c); break;
        case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_RE: read_re_switches(c); break;
        case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_RC: read_rc_switches(c); break;
        case DYGR_KEYWORD_SWITCH_DELAY_IDS: read_switch_delay_ids(c); break;
        case DYGR_KEYWORD_SWITCH_DELAY_RESOLUTION:
            // Read back, so that a model written and read again keeps it.
            m_fdi_body->set_switch_delay_resolution(get_integer_data_from_node(c));
            break;
        default: unsupported_keyword(c);
        }
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_sampling_methods(const NODE* node) const {
    DYGR_FITTER_DELAY_INFO_BODY::SWITCH_TYPE_MAP map;
    bool has_from = false, has_to = false, has_type = false;
    DEV_ELEMENT_ENUM from = DEV_ELEMENT_INVALID, to = DEV_ELEMENT_INVALID;
    DYGR_SWITCH_SAMPLING_TYPE_ENUM type = DYGR_SWITCH_SAMPLING_TYPE_GID;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) has_from = has_to = has_type = false;
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_FROM:
            FDI_CHECK(!has_from);
            from = element_of(get_string_data_from_node(c), c);
            has_from = true;
            break;
        case DYGR_KEYWORD_TO:
            FDI_CHECK(!has_to);
            to = element_of(get_string_data_from_node(c), c);
            has_to = true;
            break;
        case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE: {
            FDI_CHECK(!has_type);
            std::string text = get_string_data_from_node(c);
            FDI_CHECK(has_keyword_enum_from_string(text));
            switch (get_keyword_enum_from_string(text)) {
            case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_GID: type = DYGR_SWITCH_SAMPLING_TYPE_GID; break;
            case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_RE: type = DYGR_SWITCH_SAMPLING_TYPE_RE; break;
            case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_RC: type = DYGR_SWITCH_SAMPLING_TYPE_RC; break;
            default:
                FDI_DEBUG("No DYGR_SWITCH_SAMPLING_TYPE_ENUM value for '%s'", text.c_str());
                fdi_error("Could not parse FDI file.", __LINE__);
            }
            has_type = true;
            break;
        }
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_from && has_to && has_type);
            map[DYGR_ELEM_PAIR(from, to)] = type;
        }
    }
    m_fdi_body->set_elem_pair_switch_type_map(map);
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_re_switches(const NODE* node) const {
    bool has_from = false, has_to = false, has_lumped = false, has_ids = false;
    DEV_ELEMENT_ENUM from = DEV_ELEMENT_INVALID, to = DEV_ELEMENT_INVALID;
    DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY prop;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) {
            has_from = has_to = has_lumped = has_ids = false;
            prop = DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY();
        }
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_FROM:
            FDI_CHECK(!has_from);
            from = element_of(get_string_data_from_node(c), c);
            has_from = true;
            break;
        case DYGR_KEYWORD_TO:
            FDI_CHECK(!has_to);
            to = element_of(get_string_data_from_node(c), c);
            has_to = true;
            break;
        case DYGR_KEYWORD_FRONT_DELAY_LUMPED:
            FDI_CHECK(!has_lumped);
            prop.is_front_delay_lumped = get_bool_data_from_node(c);
            has_lumped = true;
            break;
        case DYGR_KEYWORD_DELAY_ID:
            FDI_CHECK(!has_ids);
            read_multi_delay_id(c, prop.delay_id);
            has_ids = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_from && has_to && has_lumped && has_ids);
            m_fdi_body->add_switch_property(from, to, prop);
        }
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_gid_switches(const NODE* node) const {
    bool has_from = false, has_to = false, has_ids = false;
    std::string from, to;
    const NODE* from_node = node;
    const NODE* to_node = node;
    DYGR_MULTI_DELAY_ID_PAIR ids;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) {
            has_from = has_to = has_ids = false;
            ids = DYGR_MULTI_DELAY_ID_PAIR();
        }
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_FROM:
            FDI_CHECK(!has_from);
            from = get_string_data_from_node(c);
            from_node = c;
            has_from = true;
            break;
        case DYGR_KEYWORD_TO:
            FDI_CHECK(!has_to);
            to = get_string_data_from_node(c);
            to_node = c;
            has_to = true;
            break;
        case DYGR_KEYWORD_DELAY_ID:
            FDI_CHECK(!has_ids);
            read_multi_delay_id(c, ids);
            has_ids = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_from && has_to && has_ids);
            m_fdi_body->add_gid_based_switch_property(gid_of(from, from_node), gid_of(to, to_node), ids);
        }
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_rc_switches(const NODE* node) const {
    bool has_from = false, has_to = false, has_ids = false;
    int from = -1, to = -1;
    DYGR_MULTI_DELAY_ID_PAIR ids;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) {
            has_from = has_to = has_ids = false;
            ids = DYGR_MULTI_DELAY_ID_PAIR();
        }
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_FROM:
            FDI_CHECK(!has_from);
            from = get_integer_data_from_node(c);
            has_from = true;
            break;
        case DYGR_KEYWORD_TO:
            FDI_CHECK(!has_to);
            to = get_integer_data_from_node(c);
            has_to = true;
            break;
        case DYGR_KEYWORD_DELAY_ID:
            FDI_CHECK(!has_ids);
            read_multi_delay_id(c, ids);
            has_ids = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_from && has_to && has_ids);
            m_fdi_body->add_rc_based_switch_property(low16(from), low16(to), ids);
        }
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_switch_delay_ids(const NODE* node) const {
    int size = 0;
    for (int i = 0; i < node->get_num_children(); ++i)
        if (opens(node->get_child_node(i))) ++size;
    std::vector<int32_t> table(static_cast<std::size_t>(size), 0);
    bool has_id = false, has_delay = false;
    int id = -1, delay = 0;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) has_id = has_delay = false;
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_ID: {
            FDI_CHECK(!has_id);
            // An id of the unsigned 16-bit table: tables above 32767 entries read back.
            id = static_cast<uint16_t>(low16(get_integer_data_from_node(c)));
            FDI_CHECK(id >= 0 && id < size);
            has_id = true;
            break;
        }
        case DYGR_KEYWORD_DELAY:
            FDI_CHECK(!has_delay);
            delay = get_integer_data_from_node(c);
            has_delay = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_id && has_delay);
            FDI_CHECK(id < node->get_num_children());
            table[static_cast<std::size_t>(id)] = delay;
        }
    }
    m_fdi_body->set_switch_delay_lookup(table);
}

// ---- wire-class maps -----------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::read_refined_dest(const NODE* node) const {
    DYGR_FITTER_DELAY_INFO_BODY::REFINED_DEST_MAP map;
    bool has_wcid = false, has_driver = false, has_refined = false;
    int wcid = -1, refined = -1;
    DEV_ROUTING_SWITCH_ENUM driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(-1);
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) has_wcid = has_driver = has_refined = false;
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_WIRE_CLASS_ID:
            FDI_CHECK(!has_wcid);
            wcid = get_integer_data_from_node(c);
            has_wcid = true;
            break;
        case DYGR_KEYWORD_DRIVER: {
            FDI_CHECK(!has_driver);
            // A driver the routing-switch table does not know is refused.
            std::string name = get_string_data_from_node(c);
            FDI_CHECK(dstr_exists_dev_routing_switch_enum_by_string(name.c_str()));
            driver = dstr_get_dev_routing_switch_enum_by_string(name.c_str());
            has_driver = true;
            break;
        }
        case DYGR_KEYWORD_REFINED_WIRE_CLASS_ID:
            FDI_CHECK(!has_refined);
            refined = get_integer_data_from_node(c);
            has_refined = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_wcid && has_driver && has_refined);
            map[DYGR_FITTER_DELAY_INFO_BODY::WCID_SWITCH(low16(wcid), driver)] = low16(refined);
        }
    }
    m_fdi_body->set_refined_dest_wire_class_id_map(map);
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_refined_src(const NODE* node) const {
    DYGR_FITTER_DELAY_INFO_BODY::REFINED_SRC_MAP map;
    bool has_wcid = false, has_pos = false, has_refined = false;
    int wcid = -1, pos = -1, refined = -1;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) has_wcid = has_pos = has_refined = false;
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_WIRE_CLASS_ID:
            FDI_CHECK(!has_wcid);
            wcid = get_integer_data_from_node(c);
            has_wcid = true;
            break;
        case DYGR_KEYWORD_LOAD_POSITION:
            FDI_CHECK(!has_pos);
            pos = get_integer_data_from_node(c);
            has_pos = true;
            break;
        case DYGR_KEYWORD_REFINED_WIRE_CLASS_ID:
            FDI_CHECK(!has_refined);
            refined = get_integer_data_from_node(c);
            has_refined = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_wcid && has_pos && has_refined);
            map[DYGR_FITTER_DELAY_INFO_BODY::WCID_POS(low16(wcid), low16(pos))] = low16(refined);
        }
    }
    m_fdi_body->set_refined_src_wire_class_id_map(map);
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_wcid_to_rc(const NODE* node) const {
    std::map<int16_t, float> map;
    bool has_wcid = false, has_rc = false;
    int wcid = -1;
    float rc = -1.0f;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) has_wcid = has_rc = false;
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_WIRE_CLASS_ID:
            FDI_CHECK(!has_wcid);
            wcid = get_integer_data_from_node(c);
            has_wcid = true;
            break;
        case DYGR_KEYWORD_RC:
            FDI_CHECK(!has_rc);
            rc = get_float_data_from_node(c);
            has_rc = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_wcid && has_rc);
            map[low16(wcid)] = rc;
        }
    }
    m_fdi_body->set_wcid_to_rc_map(map);
}

// ---- scaling factors -----------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::read_scaling_factors(const NODE* node) const {
    FDI_CHECK(node->get_num_children() > 0);
    bool local = false, global = false;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* route = node->get_child_node(i);
        int route_type = 0;
        switch (keyword_of(route)) {
        case DYGR_KEYWORD_LOCAL:
            FDI_CHECK(!local);
            local = true;
            route_type = 0;
            break;
        case DYGR_KEYWORD_GLOBAL:
            FDI_CHECK(!global);
            global = true;
            route_type = 1;
            break;
        default:
            unsupported_keyword(route);
        }
        FDI_CHECK(route->get_num_children() > 0);
        bool rising = false, falling = false;
        for (int e = 0; e < route->get_num_children(); ++e) {
            const NODE* edge = route->get_child_node(e);
            switch (keyword_of(edge)) {
            case DYGR_KEYWORD_RISING:
                FDI_CHECK(!rising);
                rising = true;
                read_scaling_edge(edge, route_type, false);
                break;
            case DYGR_KEYWORD_FALLING:
                FDI_CHECK(!falling);
                falling = true;
                read_scaling_edge(edge, route_type, true);
                break;
            default:
                unsupported_keyword(edge);
            }
        }
        FDI_CHECK(rising && falling);
    }
    FDI_CHECK(local && global);
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_scaling_edge(const NODE* node, int route_type, bool fall_based) const {
    bool has_setting = false, has_normal = false, has_min = false;
    CDB_PWR_TILE_SETTING_ENUM setting = CDB_PWR_TILE_SETTING_MAX_SETTING;
    const auto rt = static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(route_type);
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) has_setting = has_normal = has_min = false;
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_POWER_SETTING:
            FDI_CHECK(!has_setting);
            setting = power_setting_of(get_string_data_from_node(c));
            has_setting = true;
            break;
        case DYGR_KEYWORD_NORMAL_CORNER:
            FDI_CHECK(has_setting && !has_normal);
            m_fdi_body->set_delay_scaling_factors(rt, 0, fall_based, true, get_float_range_from_node(c), setting);
            has_normal = true;
            break;
        case DYGR_KEYWORD_MIN_CORNER:
            FDI_CHECK(has_setting && !has_min);
            m_fdi_body->set_delay_scaling_factors(rt, 1, fall_based, true, get_float_range_from_node(c), setting);
            has_min = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) FDI_CHECK(has_setting && has_normal && has_min);
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_computation_data(const NODE* node) const {
    bool local = false, global = false;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* route = node->get_child_node(i);
        int route_type = 0;
        switch (keyword_of(route)) {
        case DYGR_KEYWORD_LOCAL:
            FDI_CHECK(!local);
            local = true;
            route_type = 0;
            break;
        case DYGR_KEYWORD_GLOBAL:
            FDI_CHECK(!global);
            global = true;
            route_type = 1;
            break;
        default:
            unsupported_keyword(route);
        }
        const auto rt = static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(route_type);
        for (int s = 0; s < route->get_num_children(); ++s) {
            const NODE* setting_node = route->get_child_node(s);
            CDB_PWR_TILE_SETTING_ENUM setting = power_setting_of(setting_node->get_string());
            bool has_rise = false, has_fall = false;
            float rise = 0, fall = 0;
            for (int g = 0; g < setting_node->get_num_children(); ++g) {
                const NODE* c = setting_node->get_child_node(g);
                if (opens(c)) has_rise = has_fall = false;
                switch (keyword_of(c)) {
                case DYGR_KEYWORD_RISE:
                    FDI_CHECK(!has_rise);
                    rise = get_float_data_from_node(c);
                    has_rise = true;
                    break;
                case DYGR_KEYWORD_FALL:
                    FDI_CHECK(!has_fall);
                    fall = get_float_data_from_node(c);
                    has_fall = true;
                    break;
                default:
                    unsupported_keyword(c);
                }
                if (closes(c)) {
                    FDI_CHECK(has_rise && has_fall);
                    DYGR_DELAY delay(rise, fall);
                    m_fdi_body->add_scaling_factor_computation_data(rt, setting, delay);
                }
            }
        }
    }
    FDI_CHECK(local && global);
}

// ---- LAB port delays -----------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::read_port_delays(const NODE* node, bool lab_output) const {
    DBS_TRANSLATOR translator;
    bool has_port = false, has_delay = false;
    int port = -1;
    DYGR_MULTI_DELAY delays;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) {
            has_port = has_delay = false;
            delays = DYGR_MULTI_DELAY();
        }
        switch (keyword_of(c)) {
        case DYGR_KEYWORD_PORT: {
            FDI_CHECK(!has_port);
            std::string name = get_string_data_from_node(c);
            if (lab_output) {
                FDI_CHECK(translator.exists_output_port_type_by_string(name.c_str()));
                port = translator.get_output_port_type_by_string(name.c_str());
            } else {
                FDI_CHECK(translator.exists_input_port_type_by_string(name.c_str()));
                port = translator.get_input_port_type_by_string(name.c_str());
            }
            has_port = true;
            break;
        }
        case DYGR_KEYWORD_DELAY:
            FDI_CHECK(!has_delay);
            read_multi_delay(c, delays);
            has_delay = true;
            break;
        default:
            unsupported_keyword(c);
        }
        if (closes(c)) {
            FDI_CHECK(has_port && has_delay);
            if (lab_output) {
                FDI_CHECK(!m_fdi_body->has_lab_output_mode_delta_delay(port));
                m_fdi_body->set_lab_output_mode_delta_delay(port, delays);
            } else {
                FDI_CHECK(!m_fdi_body->has_leim_switch_adjustment_delay(port));
                m_fdi_body->set_leim_switch_adjustment_delay(port, delays);
            }
        }
    }
}
