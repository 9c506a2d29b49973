// The FDI reader: the sections of a syntax tree into a delay-model body.
// Groups are runs of sibling nodes from an opening to a closing brace; each
// group's members are found once and the group is stored at its close.
#include <climits>
#include <cstdint>
#include <initializer_list>

#include "blockenumtext.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_die_info.h"
#include "diagpost.h"
#include "dygr_fdi_check.h"
#include "dygr_fdi_routes.h"
#include "dygr_fitter_delay_info_parser.h"
#include "startupopts.h"

namespace {

// Positions along a wire beyond this are refused: a wire-position vector
// grows to the position read.
const int k_max_wire_position = 32767;

using NODE = DYGR_SYNTAX_NODE;

bool opens(const NODE* n) { return n->get_num_opening_braces() > 0; }
bool closes(const NODE* n) { return n->get_num_closing_braces() > 0; }

int16_t low16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(v) & 0xFFFFu)); }

}  // namespace

// ---- groups --------------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::GROUP::take(const DYGR_SEMANTIC_PARSER& k, int keyword, const NODE* node) {
    if (m_seen & (1ull << keyword))
        MSG_INTERNAL_ERROR::reportf("DYGR_FDI", "ddb/dygr/dygr_fitter_delay_info_parser", __LINE__,
                                    "Member %s given twice in a group on line %d of FDI.",
                                    k.get_keyword_string_from_enum(keyword), node->get_line_number_tag());
    m_seen |= 1ull << keyword;
}

void DYGR_FITTER_DELAY_INFO_PARSER::GROUP::require(const DYGR_SEMANTIC_PARSER& k, std::initializer_list<int> keywords,
                                                   const NODE* node) const {
    for (int keyword : keywords)
        if (!has(keyword))
            MSG_INTERNAL_ERROR::reportf("DYGR_FDI", "ddb/dygr/dygr_fitter_delay_info_parser", __LINE__,
                                        "Group ending on line %d of FDI has no %s.", node->get_line_number_tag(),
                                        k.get_keyword_string_from_enum(keyword));
}

template <typename OPEN, typename MEMBER, typename CLOSE>
void DYGR_FITTER_DELAY_INFO_PARSER::walk_groups(const NODE* node, GROUP& group, OPEN&& open, MEMBER&& member,
                                                CLOSE&& close) const {
    group.reset();
    open();
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (opens(c)) {
            group.reset();
            open();
        }
        const DYGR_SEMANTIC_KEYWORD_ENUM keyword = keyword_of(c);
        group.take(*this, keyword, c);
        member(c, keyword);
        if (closes(c)) close(c);
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_rise_fall_groups(
    const NODE* node, int key_keyword, const std::function<void(const NODE*)>& read_key,
    const std::function<void(const NODE*, const DYGR_DELAY&)>& store) const {
    GROUP group;
    float rise = 0, fall = 0;
    walk_groups(
        node, group, [] {},
        [&](const NODE* c, int keyword) {
            if (keyword == DYGR_KEYWORD_RISE)
                rise = get_float_data_from_node(c);
            else if (keyword == DYGR_KEYWORD_FALL)
                fall = get_float_data_from_node(c);
            else if (keyword == key_keyword)
                read_key(c);
            else
                unsupported_keyword(c);
        },
        [&](const NODE* c) {
            if (key_keyword >= 0) group.require(*this, {key_keyword}, c);
            group.require(*this, {DYGR_KEYWORD_RISE, DYGR_KEYWORD_FALL}, c);
            store(c, DYGR_DELAY(rise, fall));
        });
}

DYGR_FITTER_DELAY_INFO_PARSER::DYGR_FITTER_DELAY_INFO_PARSER(DYGR_FITTER_DELAY_INFO_BODY* body)
    : m_fdi_body(body), m_enable_per_wc_fragging(cfg_is_on("fdi_enable_per_wc_fragging", false)) {
    if (!m_fdi_body) dygr_fdi_error("m_fdi_body != 0", __LINE__);
}

DYGR_FITTER_DELAY_INFO_PARSER::~DYGR_FITTER_DELAY_INFO_PARSER() { m_fdi_body = nullptr; }

// ---- messages and lookups ------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::unsupported_keyword(const NODE* node) const {
    FDI_DEBUG("Unsupported keyword '%s' on line %d of FDI.", node->get_string().c_str(), node->get_line_number_tag());
    dygr_fdi_error("FDI parsing error.", __LINE__);
}

void DYGR_FITTER_DELAY_INFO_PARSER::unexpected_keyword(const NODE* node) const {
    FDI_DEBUG("Unexpected keyword on line %d of FDI: '%s'", node->get_line_number_tag(), node->get_string().c_str());
    dygr_fdi_error("FDI parsing error, unexpected keyword.", __LINE__);
}

DYGR_SEMANTIC_KEYWORD_ENUM DYGR_FITTER_DELAY_INFO_PARSER::keyword_of(const NODE* node) const {
    DYGR_SEMANTIC_KEYWORD_ENUM keyword = find_keyword(node->get_string());
    if (keyword == DYGR_KEYWORD_INVALID) dygr_fdi_error("has_keyword_enum_from_string(node->get_string())", __LINE__);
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
    unsigned gid = dygr_fdi_gid_of(m_fdi_body->get_die_info(), name, &m_name_run);
    if (gid == DEV_ILLEGAL_GLOBAL_ID) {
        FDI_DEBUG("Unknown routing element '%s' on line %d of FDI file.", name.c_str(), where->get_line_number_tag());
        dygr_fdi_error("gid != DEV_ILLEGAL_GLOBAL_ID", __LINE__);
    }
    return gid;
}

DEV_ELEMENT_ENUM DYGR_FITTER_DELAY_INFO_PARSER::element_of(const std::string& name, const NODE* where) const {
    if (!dstr_exists_dev_element_enum_by_string(name.c_str())) {
        FDI_DEBUG("Don't understand routing element '%s' on line %d of FDI file.", name.c_str(),
                  where->get_line_number_tag());
        dygr_fdi_error("FDI parse error -- matching string to element enum.", __LINE__);
    }
    return dstr_get_dev_element_enum_by_string(name.c_str());
}

CDB_PWR_TILE_SETTING_ENUM DYGR_FITTER_DELAY_INFO_PARSER::power_setting_of(const std::string& name) const {
    FDI_CHECK(astr_exists_cdb_pwr_tile_setting_enum_by_string(name.c_str()));
    return astr_get_cdb_pwr_tile_setting_enum_by_string(name.c_str());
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
        dygr_fdi_error("Could not find mandatory fields in FDI file.", __LINE__);
    }
    // Every switch's delay identifiers index the switch-delay table (ids are
    // unsigned 16-bit; 0xFFFF is unset).
    const std::size_t table = m_fdi_body->get_switch_delay_lookup().size();
    auto check_ids = [&](const DYGR_MULTI_DELAY_ID_PAIR& ids) {
        for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
            for (int16_t id : {ids[s].rise_delay_id, ids[s].fall_delay_id}) {
                uint16_t u = static_cast<uint16_t>(id);
                if (u != 0xFFFFu && u >= table) dygr_fdi_error("Switch delay id outside SWITCH_DELAY_IDS.", __LINE__);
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
    const std::string in_file = node->get_child_node(0)->get_string();
    if (in_file != in_memory) {
        FDI_DEBUG("Device in memory '%s' does not match device in FDI file '%s'", in_memory, in_file.c_str());
        dygr_fdi_error("Device mismatch in FDI ASCII loading.", __LINE__);
    }
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_speed_grade(const NODE* node) const {
    FDI_CHECK(node->get_num_children() == 1 && node->get_child_node(0)->get_num_children() == 0);
    DEV_SPEED_ENUM speed = dygr_fdi_speed_grade(basic_info_body());
    const char* in_memory = dstr_get_debug_string(speed);
    const std::string in_file = node->get_child_node(0)->get_string();
    if (in_file != in_memory) {
        FDI_DEBUG("Speed grade in memory '%s' does not match speed grade in FDI file '%s'", in_memory,
                  in_file.c_str());
        dygr_fdi_error("Speed grade mismatch in FDI ASCII loading.", __LINE__);
    }
}

// ---- delays --------------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::read_delay_groups(const NODE* node, bool ids, DYGR_MULTI_DELAY* delays,
                                                      DYGR_MULTI_DELAY_ID_PAIR* id_pairs) const {
    GROUP group;
    CDB_PWR_TILE_SETTING_ENUM setting = CDB_PWR_TILE_SETTING_MAX_SETTING;
    float rise = 0, fall = 0;
    int rise_id = -1, fall_id = -1;
    walk_groups(
        node, group, [] {},
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_POWER_SETTING: setting = power_setting_of(get_string_data_from_node(c)); break;
            case DYGR_KEYWORD_RISE:
                if (ids) rise_id = get_integer_data_from_node(c);
                else rise = get_float_data_from_node(c);
                break;
            case DYGR_KEYWORD_FALL:
                if (ids) fall_id = get_integer_data_from_node(c);
                else fall = get_float_data_from_node(c);
                break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_POWER_SETTING, DYGR_KEYWORD_RISE, DYGR_KEYWORD_FALL}, c);
            if (ids) (*id_pairs)[setting] = DYGR_DELAY_ID_PAIR(low16(rise_id), low16(fall_id));
            else (*delays)[setting] = DYGR_DELAY(rise, fall);
        });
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
            dygr_fdi_error("Could not parse FDI file.", __LINE__);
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
        dygr_fdi_error("FDI parsing -- require a *_PATTERN_DATA field for this element.", __LINE__);
    FDI_CHECK(!m_fdi_body->has_fitter_delay_element(type));
    element->set_parent_fitter_delay_body_ptr(m_fdi_body);
    m_fdi_body->add_fitter_delay_element(element.release());
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_fanout_effect_delays(const NODE* node,
                                                              DYGR_FITTER_DELAY_ELEMENT* element) const {
    DEV_ELEMENT_ENUM to = DEV_ELEMENT_INVALID;
    read_rise_fall_groups(
        node, DYGR_KEYWORD_ELEMENT, [&](const NODE* c) { to = element_of(get_string_data_from_node(c), c); },
        [&](const NODE*, const DYGR_DELAY& delay) {
            FDI_CHECK(!element->has_fanout_effect_delay_of_element(to));
            element->add_fanout_effect_delay(to, delay);
        });
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_wire_position_delays(const NODE* node,
                                                              DYGR_FITTER_DELAY_ELEMENT* element) const {
    int pos = -1;
    read_rise_fall_groups(
        node, DYGR_KEYWORD_WIRE_POSITION,
        [&](const NODE* c) {
            pos = get_integer_data_from_node(c);
            // Positions outside the wire are refused rather than grown to.
            FDI_CHECK(pos >= 0 && pos <= k_max_wire_position);
        },
        [&](const NODE*, const DYGR_DELAY& delay) {
            FDI_CHECK(!element->has_wire_position_delay_at_pos(pos));
            element->add_wire_position_delay(pos, delay);
        });
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_id_pattern(const NODE* node, DYGR_FITTER_DELAY_ELEMENT* element) const {
    DYGR_FITTER_DELAY_ELEMENT_ID* id = element->cast_to_id_pattern();
    FDI_CHECK(id != nullptr);
    route_body();
    // Room for every member at once: the gid map then fills without rehashing.
    std::size_t members = 0;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* c = node->get_child_node(i);
        if (find_keyword(c->get_string()) == DYGR_KEYWORD_ROUTING_ELEMENTS)
            members += static_cast<std::size_t>(c->get_num_children());
    }
    id->reserve_gids(members);
    GROUP group;
    int index = -1;
    bool has_members = false;
    DYGR_MULTI_DELAY delays;
    walk_groups(
        node, group,
        [&] {
            index = -1;
            has_members = false;
            // Each group starts with both settings unset.
            delays = DYGR_MULTI_DELAY();
        },
        [&](const NODE* c, int keyword) {
            if (index < 0) index = id->add_new_group_id();
            switch (keyword) {
            case DYGR_KEYWORD_ROUTING_ELEMENTS:
                // The one member that may repeat in its group.
                group.forget(keyword);
                FDI_CHECK(c->get_num_children() > 0);
                for (int m = 0; m < c->get_num_children(); ++m) {
                    const NODE* name = c->get_child_node(m);
                    FDI_CHECK(name->get_num_children() == 0);
                    id->add_gid_to_group_id(gid_of(name->get_string(), name), index);
                }
                has_members = true;
                break;
            case DYGR_KEYWORD_DELAY: read_multi_delay(c, delays); break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            FDI_CHECK(has_members);
            group.require(*this, {DYGR_KEYWORD_DELAY}, c);
            FDI_CHECK(delays[CDB_PWR_TILE_SETTING_MAX_SETTING].is_legal());
            for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s)
                if (delays[s].is_legal()) id->add_simple_delays(index, delays[s], static_cast<CDB_PWR_TILE_SETTING_ENUM>(s));
            index = -1;
        });
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_rc_pattern(const NODE* node, DYGR_FITTER_DELAY_ELEMENT* element) const {
    DYGR_FITTER_DELAY_ELEMENT_RC* rc = element->cast_to_rc_pattern();
    FDI_CHECK(rc != nullptr);
    GROUP group;
    int length = -1;
    DEV_ROUTING_SWITCH_ENUM driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(-1);
    walk_groups(
        node, group,
        [&] {
            length = -1;
            driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(-1);
        },
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_LENGTH: length = get_integer_data_from_node(c); break;
            case DYGR_KEYWORD_DRIVER: {
                std::string name = get_string_data_from_node(c);
                FDI_CHECK(dstr_exists_dev_routing_switch_enum_by_string(name.c_str()));
                driver = dstr_get_dev_routing_switch_enum_by_string(name.c_str());
                break;
            }
            case DYGR_KEYWORD_DELAY_DATA:
                group.require(*this, {DYGR_KEYWORD_LENGTH, DYGR_KEYWORD_DRIVER}, c);
                read_delay_data(c, rc, length, driver);
                break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_LENGTH, DYGR_KEYWORD_DRIVER, DYGR_KEYWORD_DELAY_DATA}, c);
        });
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_delay_data(const NODE* node, DYGR_FITTER_DELAY_ELEMENT_RC* element,
                                                    int length, DEV_ROUTING_SWITCH_ENUM driver) const {
    GROUP group;
    float rc = -1.0f;
    int wcid = -1;
    DYGR_MULTI_DELAY delays;
    walk_groups(
        node, group,
        [&] {
            rc = -1.0f;
            wcid = -1;
            delays = DYGR_MULTI_DELAY();
        },
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_RC:
                rc = get_float_data_from_node(c);
                FDI_CHECK(rc >= 0);
                break;
            case DYGR_KEYWORD_WIRE_CLASS_ID: wcid = low16(get_integer_data_from_node(c)); break;
            case DYGR_KEYWORD_DELAY: read_multi_delay(c, delays); break;
            case DYGR_KEYWORD_WIRE_POSITION_DELAYS: {
                group.forget(keyword);  // may repeat
                group.require(*this, {DYGR_KEYWORD_WIRE_CLASS_ID}, c);
                int pos = -1;
                read_rise_fall_groups(
                    c, DYGR_KEYWORD_WIRE_POSITION,
                    [&](const NODE* g) {
                        pos = get_integer_data_from_node(g);
                        FDI_CHECK(pos >= 0 && pos <= length);
                    },
                    [&](const NODE*, const DYGR_DELAY& delay) {
                        m_fdi_body->add_entry_to_wire_pos_delay_map(static_cast<int16_t>(wcid), low16(pos), delay);
                    });
                break;
            }
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_RC, DYGR_KEYWORD_WIRE_CLASS_ID, DYGR_KEYWORD_DELAY}, c);
            for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s)
                if (delays[s].is_legal())
                    element->add_simple_delays(length, driver, rc, delays[s], static_cast<int16_t>(wcid),
                                               static_cast<CDB_PWR_TILE_SETTING_ENUM>(s), false);
        });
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
    GROUP group;
    DEV_ELEMENT_ENUM from = DEV_ELEMENT_INVALID, to = DEV_ELEMENT_INVALID;
    DYGR_SWITCH_SAMPLING_TYPE_ENUM type = DYGR_SWITCH_SAMPLING_TYPE_GID;
    walk_groups(
        node, group, [] {},
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_FROM: from = element_of(get_string_data_from_node(c), c); break;
            case DYGR_KEYWORD_TO: to = element_of(get_string_data_from_node(c), c); break;
            case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE: {
                std::string text = get_string_data_from_node(c);
                FDI_CHECK(has_keyword_enum_from_string(text));
                switch (get_keyword_enum_from_string(text)) {
                case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_GID: type = DYGR_SWITCH_SAMPLING_TYPE_GID; break;
                case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_RE: type = DYGR_SWITCH_SAMPLING_TYPE_RE; break;
                case DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_RC: type = DYGR_SWITCH_SAMPLING_TYPE_RC; break;
                default:
                    FDI_DEBUG("No DYGR_SWITCH_SAMPLING_TYPE_ENUM value for '%s'", text.c_str());
                    dygr_fdi_error("Could not parse FDI file.", __LINE__);
                }
                break;
            }
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_FROM, DYGR_KEYWORD_TO, DYGR_KEYWORD_SWITCH_SAMPLING_TYPE}, c);
            map[DYGR_ELEM_PAIR(from, to)] = type;
        });
    m_fdi_body->set_elem_pair_switch_type_map(map);
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_re_switches(const NODE* node) const {
    GROUP group;
    DEV_ELEMENT_ENUM from = DEV_ELEMENT_INVALID, to = DEV_ELEMENT_INVALID;
    DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY prop;
    walk_groups(
        node, group, [&] { prop = DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY(); },
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_FROM: from = element_of(get_string_data_from_node(c), c); break;
            case DYGR_KEYWORD_TO: to = element_of(get_string_data_from_node(c), c); break;
            case DYGR_KEYWORD_FRONT_DELAY_LUMPED: prop.is_front_delay_lumped = get_bool_data_from_node(c); break;
            case DYGR_KEYWORD_DELAY_ID: read_multi_delay_id(c, prop.delay_id); break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_FROM, DYGR_KEYWORD_TO, DYGR_KEYWORD_FRONT_DELAY_LUMPED,
                                  DYGR_KEYWORD_DELAY_ID}, c);
            m_fdi_body->add_switch_property(from, to, prop);
        });
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_gid_switches(const NODE* node) const {
    GROUP group;
    const NODE* from = nullptr;
    const NODE* to = nullptr;
    DYGR_MULTI_DELAY_ID_PAIR ids;
    walk_groups(
        node, group, [&] { ids = DYGR_MULTI_DELAY_ID_PAIR(); },
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_FROM: get_string_data_from_node(c), from = c; break;
            case DYGR_KEYWORD_TO: get_string_data_from_node(c), to = c; break;
            case DYGR_KEYWORD_DELAY_ID: read_multi_delay_id(c, ids); break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_FROM, DYGR_KEYWORD_TO, DYGR_KEYWORD_DELAY_ID}, c);
            m_fdi_body->add_gid_based_switch_property(gid_of(get_string_data_from_node(from), from),
                                                      gid_of(get_string_data_from_node(to), to), ids);
        });
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_rc_switches(const NODE* node) const {
    GROUP group;
    int from = -1, to = -1;
    DYGR_MULTI_DELAY_ID_PAIR ids;
    walk_groups(
        node, group, [&] { ids = DYGR_MULTI_DELAY_ID_PAIR(); },
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_FROM: from = get_integer_data_from_node(c); break;
            case DYGR_KEYWORD_TO: to = get_integer_data_from_node(c); break;
            case DYGR_KEYWORD_DELAY_ID: read_multi_delay_id(c, ids); break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_FROM, DYGR_KEYWORD_TO, DYGR_KEYWORD_DELAY_ID}, c);
            m_fdi_body->add_rc_based_switch_property(low16(from), low16(to), ids);
        });
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_switch_delay_ids(const NODE* node) const {
    int size = 0;
    for (int i = 0; i < node->get_num_children(); ++i)
        if (opens(node->get_child_node(i))) ++size;
    std::vector<int32_t> table(static_cast<std::size_t>(size), 0);
    GROUP group;
    int id = -1, delay = 0;
    walk_groups(
        node, group, [] {},
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_ID:
                // An id of the unsigned 16-bit table: tables above 32767 entries read back.
                id = static_cast<uint16_t>(low16(get_integer_data_from_node(c)));
                FDI_CHECK(id >= 0 && id < size);
                break;
            case DYGR_KEYWORD_DELAY: delay = get_integer_data_from_node(c); break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_ID, DYGR_KEYWORD_DELAY}, c);
            FDI_CHECK(id < node->get_num_children());
            table[static_cast<std::size_t>(id)] = delay;
        });
    m_fdi_body->set_switch_delay_lookup(table);
}

// ---- wire-class maps -----------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::read_refined_dest(const NODE* node) const {
    DYGR_FITTER_DELAY_INFO_BODY::REFINED_DEST_MAP map;
    GROUP group;
    int wcid = -1, refined = -1;
    DEV_ROUTING_SWITCH_ENUM driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(-1);
    walk_groups(
        node, group, [] {},
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_WIRE_CLASS_ID: wcid = get_integer_data_from_node(c); break;
            case DYGR_KEYWORD_DRIVER: {
                // A driver the routing-switch table does not know is refused.
                std::string name = get_string_data_from_node(c);
                FDI_CHECK(dstr_exists_dev_routing_switch_enum_by_string(name.c_str()));
                driver = dstr_get_dev_routing_switch_enum_by_string(name.c_str());
                break;
            }
            case DYGR_KEYWORD_REFINED_WIRE_CLASS_ID: refined = get_integer_data_from_node(c); break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_WIRE_CLASS_ID, DYGR_KEYWORD_DRIVER, DYGR_KEYWORD_REFINED_WIRE_CLASS_ID}, c);
            map[DYGR_FITTER_DELAY_INFO_BODY::WCID_SWITCH(low16(wcid), driver)] = low16(refined);
        });
    m_fdi_body->set_refined_dest_wire_class_id_map(map);
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_refined_src(const NODE* node) const {
    DYGR_FITTER_DELAY_INFO_BODY::REFINED_SRC_MAP map;
    GROUP group;
    int wcid = -1, pos = -1, refined = -1;
    walk_groups(
        node, group, [] {},
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_WIRE_CLASS_ID: wcid = get_integer_data_from_node(c); break;
            case DYGR_KEYWORD_LOAD_POSITION: pos = get_integer_data_from_node(c); break;
            case DYGR_KEYWORD_REFINED_WIRE_CLASS_ID: refined = get_integer_data_from_node(c); break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_WIRE_CLASS_ID, DYGR_KEYWORD_LOAD_POSITION, DYGR_KEYWORD_REFINED_WIRE_CLASS_ID},
                          c);
            map[DYGR_FITTER_DELAY_INFO_BODY::WCID_POS(low16(wcid), low16(pos))] = low16(refined);
        });
    m_fdi_body->set_refined_src_wire_class_id_map(map);
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_wcid_to_rc(const NODE* node) const {
    std::map<int16_t, float> map;
    GROUP group;
    int wcid = -1;
    float rc = -1.0f;
    walk_groups(
        node, group, [] {},
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_WIRE_CLASS_ID: wcid = get_integer_data_from_node(c); break;
            case DYGR_KEYWORD_RC: rc = get_float_data_from_node(c); break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_WIRE_CLASS_ID, DYGR_KEYWORD_RC}, c);
            map[low16(wcid)] = rc;
        });
    m_fdi_body->set_wcid_to_rc_map(map);
}

// ---- scaling factors -----------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::read_routes(const NODE* node,
                                                const std::function<void(const NODE*, int)>& read_route) const {
    GROUP routes;
    for (int i = 0; i < node->get_num_children(); ++i) {
        const NODE* route = node->get_child_node(i);
        const DYGR_SEMANTIC_KEYWORD_ENUM keyword = keyword_of(route);
        if (keyword != DYGR_KEYWORD_LOCAL && keyword != DYGR_KEYWORD_GLOBAL) unsupported_keyword(route);
        routes.take(*this, keyword, route);
        read_route(route, keyword == DYGR_KEYWORD_LOCAL ? 0 : 1);
    }
    routes.require(*this, {DYGR_KEYWORD_LOCAL, DYGR_KEYWORD_GLOBAL}, node);
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_scaling_factors(const NODE* node) const {
    FDI_CHECK(node->get_num_children() > 0);
    read_routes(node, [&](const NODE* route, int route_type) {
        FDI_CHECK(route->get_num_children() > 0);
        GROUP edges;
        for (int e = 0; e < route->get_num_children(); ++e) {
            const NODE* edge = route->get_child_node(e);
            const DYGR_SEMANTIC_KEYWORD_ENUM keyword = keyword_of(edge);
            if (keyword != DYGR_KEYWORD_RISING && keyword != DYGR_KEYWORD_FALLING) unsupported_keyword(edge);
            edges.take(*this, keyword, edge);
            read_scaling_edge(edge, route_type, keyword == DYGR_KEYWORD_FALLING);
        }
        edges.require(*this, {DYGR_KEYWORD_RISING, DYGR_KEYWORD_FALLING}, route);
    });
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_scaling_edge(const NODE* node, int route_type, bool fall_based) const {
    GROUP group;
    CDB_PWR_TILE_SETTING_ENUM setting = CDB_PWR_TILE_SETTING_MAX_SETTING;
    const auto rt = static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(route_type);
    walk_groups(
        node, group, [] {},
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_POWER_SETTING: setting = power_setting_of(get_string_data_from_node(c)); break;
            case DYGR_KEYWORD_NORMAL_CORNER:
            case DYGR_KEYWORD_MIN_CORNER:
                // Each corner is stored as read, so the setting comes first.
                group.require(*this, {DYGR_KEYWORD_POWER_SETTING}, c);
                m_fdi_body->set_delay_scaling_factors(rt, keyword == DYGR_KEYWORD_NORMAL_CORNER ? 0 : 1, fall_based,
                                                      true, get_float_range_from_node(c), setting);
                break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_POWER_SETTING, DYGR_KEYWORD_NORMAL_CORNER, DYGR_KEYWORD_MIN_CORNER}, c);
        });
}

void DYGR_FITTER_DELAY_INFO_PARSER::read_computation_data(const NODE* node) const {
    read_routes(node, [&](const NODE* route, int route_type) {
        const auto rt = static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(route_type);
        for (int s = 0; s < route->get_num_children(); ++s) {
            const NODE* setting_node = route->get_child_node(s);
            CDB_PWR_TILE_SETTING_ENUM setting = power_setting_of(setting_node->get_string());
            read_rise_fall_groups(setting_node, -1, nullptr, [&](const NODE*, const DYGR_DELAY& d) {
                DYGR_DELAY delay = d;
                m_fdi_body->add_scaling_factor_computation_data(rt, setting, delay);
            });
        }
    });
}

// ---- LAB port delays -----------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_PARSER::read_port_delays(const NODE* node, bool lab_output) const {
    DBS_TRANSLATOR translator;
    GROUP group;
    int port = -1;
    DYGR_MULTI_DELAY delays;
    walk_groups(
        node, group, [&] { delays = DYGR_MULTI_DELAY(); },
        [&](const NODE* c, int keyword) {
            switch (keyword) {
            case DYGR_KEYWORD_PORT: {
                std::string name = get_string_data_from_node(c);
                if (lab_output) {
                    FDI_CHECK(translator.exists_output_port_type_by_string(name.c_str()));
                    port = translator.get_output_port_type_by_string(name.c_str());
                } else {
                    FDI_CHECK(translator.exists_input_port_type_by_string(name.c_str()));
                    port = translator.get_input_port_type_by_string(name.c_str());
                }
                break;
            }
            case DYGR_KEYWORD_DELAY: read_multi_delay(c, delays); break;
            default: unsupported_keyword(c);
            }
        },
        [&](const NODE* c) {
            group.require(*this, {DYGR_KEYWORD_PORT, DYGR_KEYWORD_DELAY}, c);
            if (lab_output) {
                FDI_CHECK(!m_fdi_body->has_lab_output_mode_delta_delay(port));
                m_fdi_body->set_lab_output_mode_delta_delay(port, delays);
            } else {
                FDI_CHECK(!m_fdi_body->has_leim_switch_adjustment_delay(port));
                m_fdi_body->set_leim_switch_adjustment_delay(port, delays);
            }
        });
}
