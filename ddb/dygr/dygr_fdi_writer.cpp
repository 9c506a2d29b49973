// The FDI writer: the syntax tree of a delay-model body, sections in the
// written order, groups marked by one opening brace on their first member
// and one closing brace on their last.
#include <algorithm>
#include <cstdio>
#include <set>

#include "blockenumtext.h"
#include "dev_basic_info.h"
#include "diagpost.h"
#include "dygr_fdi_check.h"
#include "dygr_fdi_routes.h"
#include "dygr_fitter_delay_info_parser.h"

namespace {

using NODE = DYGR_SYNTAX_NODE;

std::string int_text(int v) { return std::to_string(v); }

// Ten decimals in scientific form give 11 significant digits, more than the nine a float needs to
// be read back to the same value, however small the delay is.
std::string float_text(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10e", static_cast<double>(v));
    return buf;
}

// Fixed notation keeps exponents such as "e-05" out of the text, so for non-negative values the
// one hyphen is the separator. The pair 0.9 and 1.1 becomes "0.8999999762-1.1000000238", the
// floats' stored values. The buffer holds even two of the largest floats, about 50 characters
// each.
std::string range_text(std::pair<float, float> r) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.10f-%.10f", static_cast<double>(r.first), static_cast<double>(r.second));
    return buf;
}

}  // namespace

// Returns the new child, not the parent, so callers can hang values or a nested section beneath
// it.
NODE* DYGR_FITTER_DELAY_INFO_PARSER::add_keyword(NODE* parent, int keyword) const {
    return parent->add_child_node(new NODE(get_keyword_string_from_enum(keyword), -1));
}

// Empty text is refused, because a node without text would leave a gap where a value belongs. The
// returned node can be a parent in its turn: create_syntax_tree puts a whole element below its
// type name.
NODE* DYGR_FITTER_DELAY_INFO_PARSER::add_value(NODE* parent, const std::string& text) {
    FDI_CHECK(!text.empty());
    return parent->add_child_node(new NODE(text, -1));
}

// The value becomes a child of the keyword, not its sibling, so each pair takes one place in the
// parent's child list. The brace handling relies on this, since it works on the parent's last
// child.
NODE* DYGR_FITTER_DELAY_INFO_PARSER::add_keyword_value(NODE* parent, int keyword, const std::string& text) const {
    NODE* node = add_keyword(parent, keyword);
    add_value(node, text);
    return node;
}

// Appends the members as neighbouring children of parent and marks them as one group. The list
// must not be empty, as the opening brace goes on its first member.
void DYGR_FITTER_DELAY_INFO_PARSER::add_group(NODE* parent, std::initializer_list<GROUP_MEMBER> members) const {
    // Taken before the members are added, since the parent may already hold earlier groups. With
    // three children present, a group of three takes places 3 to 5: child 3 gets the opening brace
    // and child 5 the closing one.
    const int first = parent->get_num_children();
    for (const GROUP_MEMBER& m : members) add_keyword_value(parent, m.first, m.second);
    parent->get_child_node(first)->increment_num_opening_braces();
    parent->add_closing_brace_to_last_child();
}

// Writes one group for each power setting with a legal delay. Settings without one are left out
// rather than written as a placeholder, and the keyword itself is written even if no setting is
// legal.
void DYGR_FITTER_DELAY_INFO_PARSER::write_multi_delay(NODE* parent, const DYGR_MULTI_DELAY& delays) const {
    NODE* node = add_keyword(parent, DYGR_KEYWORD_DELAY);
    for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
        if (!delays[s].is_legal()) continue;
        add_group(node, {{DYGR_KEYWORD_POWER_SETTING, astr_get_debug_string(static_cast<CDB_PWR_TILE_SETTING_ENUM>(s))},
                          {DYGR_KEYWORD_RISE, float_text(delays[s].rise_delay)},
                          {DYGR_KEYWORD_FALL, float_text(delays[s].fall_delay)}});
    }
    node->wrap_children_with_braces();
}

// The counterpart of write_multi_delay for switches: it writes integer ids instead of delays. An
// id of -1 marks an unset edge, and a setting is dropped when either its rise or its fall id is
// unset, so no half pair is written.
void DYGR_FITTER_DELAY_INFO_PARSER::write_multi_delay_id(NODE* parent, const DYGR_MULTI_DELAY_ID_PAIR& ids) const {
    NODE* node = add_keyword(parent, DYGR_KEYWORD_DELAY_ID);
    for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
        if (ids[s].rise_delay_id == -1 || ids[s].fall_delay_id == -1) continue;
        add_group(node, {{DYGR_KEYWORD_POWER_SETTING, astr_get_debug_string(static_cast<CDB_PWR_TILE_SETTING_ENUM>(s))},
                          {DYGR_KEYWORD_RISE, int_text(ids[s].rise_delay_id)},
                          {DYGR_KEYWORD_FALL, int_text(ids[s].fall_delay_id)}});
    }
    node->wrap_children_with_braces();
}

// Builds the whole tree from the body and hands it to the caller, who must delete it. The device
// and speed grade are fetched and checked first, so a model without them fails before a node is
// made.
DYGR_SYNTAX_NODE* DYGR_FITTER_DELAY_INFO_PARSER::create_syntax_tree() const {
    FDI_CHECK(m_fdi_body != NULL);
    const DEV_BASIC_INFO* basic_info = dygr_fdi_basic_info(m_fdi_body->get_die_info());
    FDI_CHECK(basic_info != nullptr && basic_info->get_body() != nullptr);
    const DEV_BASIC_INFO_BODY* basic = basic_info->get_body();
    DEV_SPEED_ENUM speed = dygr_fdi_speed_grade(basic);

    std::unique_ptr<NODE> root(new NODE(DYGR_SYNTAX_PARSER::get_root_string(), -1));
    add_keyword_value(root.get(), DYGR_KEYWORD_DEVICE, dstr_get_debug_string(basic->get_device_enum()));
    add_keyword_value(root.get(), DYGR_KEYWORD_SPEED_GRADE, dstr_get_debug_string(speed));

    // The mandatory sections are written also when empty: the reader needs them.
    NODE* elements = add_keyword(root.get(), DYGR_KEYWORD_ELEMENT_DELAYS);
    // The list of contained elements and the element lookup must agree: a listed type has to lie
    // inside the enum's range and have an element, or the write stops here.
    for (DEV_ELEMENT_ENUM type : m_fdi_body->get_vector_of_contained_elements()) {
        FDI_CHECK(type > DEV_ELEMENT_INVALID && type < DEV_ELEMENT_MAX);
        FDI_CHECK(m_fdi_body->has_fitter_delay_element(type));
        // The type name is itself the parent of the element's settings, so write_element adds its
        // keywords below that name and the braces wrap them there.
        NODE* node = add_value(elements, dstr_get_debug_string(type));
        write_element(node, m_fdi_body->get_fitter_delay_element(type));
        node->wrap_children_with_braces();
    }
    elements->wrap_children_with_braces();

    // The three maps from here on are optional, and an empty one leaves no trace in the text. In
    // the two refined maps the key list sets the order of the groups, and the refined id is looked
    // up key by key.
    if (!m_fdi_body->get_refined_dest_wire_class_id_pair_list().empty()) {
        NODE* node = add_keyword(root.get(), DYGR_KEYWORD_REFINED_DEST_WIRE_CLASS_ID_MAP);
        for (const auto& key : m_fdi_body->get_refined_dest_wire_class_id_pair_list()) {
            add_group(node, {{DYGR_KEYWORD_WIRE_CLASS_ID, int_text(key.first)},
                              {DYGR_KEYWORD_DRIVER, dstr_get_debug_string(key.second)},
                              {DYGR_KEYWORD_REFINED_WIRE_CLASS_ID, int_text(m_fdi_body->get_refined_dest_wire_class_id(key))}});
        }
        node->wrap_children_with_braces();
    }
    if (!m_fdi_body->get_refined_src_wire_class_id_pair_list().empty()) {
        NODE* node = add_keyword(root.get(), DYGR_KEYWORD_REFINED_SRC_WIRE_CLASS_ID_MAP);
        for (const auto& key : m_fdi_body->get_refined_src_wire_class_id_pair_list()) {
            add_group(node, {{DYGR_KEYWORD_WIRE_CLASS_ID, int_text(key.first)},
                              {DYGR_KEYWORD_LOAD_POSITION, int_text(key.second)},
                              {DYGR_KEYWORD_REFINED_WIRE_CLASS_ID, int_text(m_fdi_body->get_refined_src_wire_class_id(key))}});
        }
        node->wrap_children_with_braces();
    }
    if (!m_fdi_body->get_wcid_to_rc_map().empty()) {
        NODE* node = add_keyword(root.get(), DYGR_KEYWORD_WIRE_CLASS_ID_TO_RC_MAP);
        for (const auto& entry : m_fdi_body->get_wcid_to_rc_map()) {
            add_group(node, {{DYGR_KEYWORD_WIRE_CLASS_ID, int_text(entry.first)},
                              {DYGR_KEYWORD_RC, float_text(entry.second)}});
        }
        node->wrap_children_with_braces();
    }
    write_switch_delays(root.get());
    write_scaling_factors(root.get());
    // The two port sections differ: the LEIM one is left out when its map is empty, while the LAB
    // one is written regardless.
    if (!m_fdi_body->get_leim_switch_adjustment_delays().empty()) write_port_delays(root.get(), false);
    write_port_delays(root.get(), true);
    return root.release();
}

// Writes the settings shared by the patterns first, then the data that belongs to the ID or RC
// pattern. A constant element has no further block, since its average linear delays say
// everything.
void DYGR_FITTER_DELAY_INFO_PARSER::write_element(NODE* node, const DYGR_FITTER_DELAY_ELEMENT* element) const {
    // Indexed by the pattern's enum value, so the entries must stay in the enum's order. A pattern
    // added to the enum without an entry here would get 0 as its keyword.
    static const int k_pattern_keywords[NUM_DYGR_TIMING_PATTERNS] = {-1, DYGR_KEYWORD_CONSTANT, DYGR_KEYWORD_ID,
                                                                      DYGR_KEYWORD_RC};
    DYGR_TIMING_PATTERN_ENUM pattern = element->get_timing_pattern_type();
    // Must come before the table is read: it keeps the index inside the array and off the -1 in
    // the first slot.
    if (pattern <= DYGR_TIMING_PATTERN_INVALID || pattern >= NUM_DYGR_TIMING_PATTERNS)
        dygr_fdi_error("Unsupported sampling method.", __LINE__);
    add_keyword_value(node, DYGR_KEYWORD_TIMING_PATTERN, get_keyword_string_from_enum(k_pattern_keywords[pattern]));
    write_multi_delay(node, element->get_average_linear_delays());
    // Each length is written under its own validity test, so an unset one is absent from the text
    // instead of appearing as a number.
    if (element->has_valid_minimum_length())
        add_keyword_value(node, DYGR_KEYWORD_MIN_LENGTH, int_text(element->get_minimum_length()));
    if (element->has_valid_maximum_length())
        add_keyword_value(node, DYGR_KEYWORD_MAX_LENGTH, int_text(element->get_maximum_length()));
    if (element->has_valid_representative_full_length())
        add_keyword_value(node, DYGR_KEYWORD_REP_FULL_LENGTH, int_text(element->get_representative_full_length()));
    if (!element->get_fanout_effect_delays().empty()) {
        NODE* fanout = add_keyword(node, DYGR_KEYWORD_FANOUT_EFFECT_DELAYS);
        // Sorted by target type, so equal models write equal text.
        std::map<int, DYGR_DELAY> sorted(element->get_fanout_effect_delays().begin(),
                                         element->get_fanout_effect_delays().end());
        for (const auto& entry : sorted) {
            add_group(fanout, {{DYGR_KEYWORD_ELEMENT, dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(entry.first))},
                               {DYGR_KEYWORD_RISE, float_text(entry.second.rise_delay)},
                               {DYGR_KEYWORD_FALL, float_text(entry.second.fall_delay)}});
        }
        fanout->wrap_children_with_braces();
    }
    const auto& positions = element->get_wire_position_delays();
    if (!positions.empty()) {
        NODE* wp = add_keyword(node, DYGR_KEYWORD_WIRE_POSITION_DELAYS);
        // The position is the index in the vector and is written out with its delay. No entry is
        // skipped, so three entries give the positions 0, 1 and 2.
        for (std::size_t p = 0; p < positions.size(); ++p) {
            add_group(wp, {{DYGR_KEYWORD_WIRE_POSITION, int_text(static_cast<int>(p))},
                              {DYGR_KEYWORD_RISE, float_text(positions[p].rise_delay)},
                              {DYGR_KEYWORD_FALL, float_text(positions[p].fall_delay)}});
        }
        wp->wrap_children_with_braces();
    }
    if (pattern == DYGR_TIMING_PATTERN_ID) {
        write_id_pattern(node, element);
    } else if (pattern == DYGR_TIMING_PATTERN_RC) {
        write_rc_pattern(node, element);
        // The cast needs no null check here, because write_rc_pattern has just made the same cast
        // on this element and checked it. The id vector follows the RC data as a sibling and is
        // not nested in it.
        const DYGR_FITTER_DELAY_ELEMENT_RC* rc = element->cast_to_rc_pattern();
        if (!rc->get_vec_of_wire_class_id()->empty()) {
            NODE* vec = add_keyword(node, DYGR_KEYWORD_WIRE_CLASS_ID_VECTOR);
            for (int16_t id : *rc->get_vec_of_wire_class_id()) add_value(vec, int_text(id));
            vec->wrap_children_with_braces();
        }
    }
}

// Writes one record per group of routing elements that share a delay. A record spans two
// neighbouring children, the list of members and the delay, with the opening brace on the first
// and the closing brace on the second.
void DYGR_FITTER_DELAY_INFO_PARSER::write_id_pattern(NODE* parent, const DYGR_FITTER_DELAY_ELEMENT* element) const {
    const DYGR_ROUTE_INFO_BODY* routes = route_body();
    const DYGR_FITTER_DELAY_ELEMENT_ID* id = element->cast_to_id_pattern();
    FDI_CHECK(id != nullptr);
    const int num_groups = static_cast<int>(id->get_num_group_ids());
    FDI_CHECK(num_groups > 0);
    NODE* node = add_keyword(parent, DYGR_KEYWORD_ID_PATTERN_DATA);
    const auto& mmap = id->get_group_id_to_gid_mmap();
    // Group ids must run from 0 to num_groups - 1 without a gap, as the loop counts through them
    // and an id with no member fails the check below. With three groups, ids 0, 1 and 3 would stop
    // at 2.
    for (int g = 0; g < num_groups; ++g) {
        NODE* members = add_keyword(node, DYGR_KEYWORD_ROUTING_ELEMENTS);
        // This brace opens the record of the group. It is separate from the braces that wrap the
        // member names further down.
        members->increment_num_opening_braces();
        auto range = mmap.equal_range(g);
        FDI_CHECK(range.first != range.second);
        for (auto it = range.first; it != range.second; ++it) {
            // equal_range should return entries of group g alone. The test stops the write if the
            // multimap breaks that, since a gid under the wrong group would be given another
            // group's delay.
            if (it->first != g) {
                msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2,
                                "Multimap says gid %u is in group %d (currently only inspecting group %d)", it->second,
                                it->first, g);
                dygr_fdi_error("Bug in multimap!", __LINE__);
            }
            add_value(members, dygr_fdi_name_of(routes, it->second));
        }
        members->wrap_children_with_braces();
        // Delays are indexed by the group id, so the vector needs an entry for each group. The
        // closing brace goes on after the delay has been added, because it lands on whichever
        // child is last at that moment.
        write_multi_delay(node, id->get_simple_delays()[static_cast<std::size_t>(g)]);
        node->add_closing_brace_to_last_child();
    }
    node->wrap_children_with_braces();
}

// Writes nested records: one for each length and driver in use, and inside it one for each RC
// sample. The braces are set by hand instead of through add_group, because the records hold whole
// sections as well as single values.
void DYGR_FITTER_DELAY_INFO_PARSER::write_rc_pattern(NODE* parent, const DYGR_FITTER_DELAY_ELEMENT* element) const {
    const DYGR_FITTER_DELAY_ELEMENT_RC* rc = element->cast_to_rc_pattern();
    FDI_CHECK(rc != nullptr);
    NODE* node = add_keyword(parent, DYGR_KEYWORD_RC_PATTERN_DATA);
    // Sorted copies of the sets, so equal models write equal text.
    std::set<int> lengths(rc->get_set_of_valid_lengths().begin(), rc->get_set_of_valid_lengths().end());
    std::set<DEV_ROUTING_SWITCH_ENUM> drivers(rc->get_set_of_valid_drivers().begin(),
                                              rc->get_set_of_valid_drivers().end());
    // Fetched once, ahead of the nested loops, and keyed by wire class id and position. It is read
    // only when per wire class fragging is enabled.
    const std::map<DYGR_FITTER_DELAY_INFO_BODY::WCID_POS, DYGR_DELAY> positions = m_fdi_body->get_wire_pos_delay_map();
    for (int length : lengths) {
        for (DEV_ROUTING_SWITCH_ENUM driver : drivers) {
            // The loops run over every combination of length and driver, but an element need not
            // use them all. Two lengths and three drivers give six candidates, and those without
            // simple delays are passed over here.
            if (!rc->is_length_driver_pair_used_for_simple_delays(length, driver)) continue;
            add_keyword_value(node, DYGR_KEYWORD_LENGTH, int_text(length));
            node->add_opening_brace_to_last_child();
            add_keyword_value(node, DYGR_KEYWORD_DRIVER, dstr_get_debug_string(driver));
            NODE* data = add_keyword(node, DYGR_KEYWORD_DELAY_DATA);
            // Closes the record opened on the length, since the delay data is its last member. The
            // brace is counted on this node itself, so it can be set before the samples are added
            // below it.
            data->increment_num_closing_braces();
            for (const auto& sample : rc->get_rc_to_delays_function(length, driver)) {
                const float rc_value = sample.first;
                const int16_t wcid = sample.second.first;
                const DYGR_MULTI_DELAY& delay = sample.second.second;
                // Written as a negated test so that an RC value that is not a number is rejected
                // as well: it fails rc_value >= 0. The second half ensures that write_multi_delay
                // has at least one legal setting to write for the sample.
                if (!(rc_value >= 0 && delay[CDB_PWR_TILE_SETTING_MAX_SETTING].is_legal()))
                    dygr_fdi_error("rc >= 0 && delay[CDB_PWR_TILE_SETTING_MAX_SETTING].is_legal()", __LINE__);
                add_keyword_value(data, DYGR_KEYWORD_WIRE_CLASS_ID, int_text(wcid));
                data->add_opening_brace_to_last_child();
                add_keyword_value(data, DYGR_KEYWORD_RC, float_text(rc_value));
                write_multi_delay(data, delay);
                if (m_enable_per_wc_fragging) {
                    // Built apart from the tree, because it is not known yet whether this wire
                    // class has any positions. If none is found, the unique_ptr frees the node and
                    // no empty section appears.
                    std::unique_ptr<NODE> wp(new NODE(get_keyword_string_from_enum(DYGR_KEYWORD_WIRE_POSITION_DELAYS), -1));
                    // Both ends count, so a length of 4 looks up the positions 0 to 4. The bound
                    // of 32767 keeps the cast to int16_t from wrapping to a negative position on a
                    // longer length.
                    for (int p = 0; p <= length && p <= 32767; ++p) {
                        auto it = positions.find(DYGR_FITTER_DELAY_INFO_BODY::WCID_POS(wcid, static_cast<int16_t>(p)));
                        if (it == positions.end()) continue;
                        add_group(wp.get(), {{DYGR_KEYWORD_WIRE_POSITION, int_text(p)},
                                             {DYGR_KEYWORD_RISE, float_text(it->second.rise_delay)},
                                             {DYGR_KEYWORD_FALL, float_text(it->second.fall_delay)}});
                    }
                    if (wp->get_num_children() > 0) {
                        wp->wrap_children_with_braces();
                        // Ownership passes from the unique_ptr to the tree here.
                        data->add_child_node(wp.release());
                    }
                }
                // Has to stay after the optional positions: the record ends at the last child,
                // which is the position section if there is one and the delay if not.
                data->add_closing_brace_to_last_child();
            }
            data->wrap_children_with_braces();
        }
    }
    node->wrap_children_with_braces();
}

// Writes the sampling method of each element pair, then the switches in up to three forms (by
// element type, by gid and by RC), and finally the resolution and the table of delays. The first
// four parts are left out when empty; the last two are written regardless.
void DYGR_FITTER_DELAY_INFO_PARSER::write_switch_delays(NODE* root) const {
    NODE* node = add_keyword(root, DYGR_KEYWORD_SWITCH_DELAYS);
    if (!m_fdi_body->get_elem_pair_switch_type_list().empty()) {
        NODE* methods = add_keyword(node, DYGR_KEYWORD_SWITCH_SAMPLING_METHODS);
        for (const DYGR_ELEM_PAIR& pair : m_fdi_body->get_elem_pair_switch_type_list()) {
            int keyword = -1;
            // Each known type sets the keyword and the rest end in the error, so the starting -1
            // is not meant to reach get_keyword_string_from_enum.
            switch (m_fdi_body->get_elem_pair_switch_type(pair)) {
            case DYGR_SWITCH_SAMPLING_TYPE_GID: keyword = DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_GID; break;
            case DYGR_SWITCH_SAMPLING_TYPE_RE: keyword = DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_RE; break;
            case DYGR_SWITCH_SAMPLING_TYPE_RC: keyword = DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_RC; break;
            default: dygr_fdi_error("Unsupported switch sampling type", __LINE__);
            }
            add_group(methods, {{DYGR_KEYWORD_FROM, dstr_get_debug_string(pair.from)},
                              {DYGR_KEYWORD_TO, dstr_get_debug_string(pair.to)},
                              {DYGR_KEYWORD_SWITCH_SAMPLING_TYPE, get_keyword_string_from_enum(keyword)}});
        }
        methods->wrap_children_with_braces();
    }
    if (!m_fdi_body->get_switch_delay_list().empty()) {
        NODE* re = add_keyword(node, DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_RE);
        for (const DYGR_ELEM_PAIR& pair : m_fdi_body->get_switch_delay_list()) {
            const auto& prop = m_fdi_body->get_switch_property(pair.from, pair.to);
            // The record opens on the source and closes after the delay ids, with the lumped flag
            // between them. The gid and RC forms below are built the same way but have no such
            // flag.
            add_keyword_value(re, DYGR_KEYWORD_FROM, dstr_get_debug_string(pair.from));
            re->add_opening_brace_to_last_child();
            add_keyword_value(re, DYGR_KEYWORD_TO, dstr_get_debug_string(pair.to));
            add_keyword_value(re, DYGR_KEYWORD_FRONT_DELAY_LUMPED, prop.is_front_delay_lumped ? "TRUE" : "FALSE");
            write_multi_delay_id(re, prop.delay_id);
            re->add_closing_brace_to_last_child();
        }
        re->wrap_children_with_braces();
    }
    // Names of gids need the routing graph, asked only when there are gid switches.
    if (!m_fdi_body->get_gid_based_switch_delay_list().empty()) {
        const DYGR_ROUTE_INFO_BODY* routes = route_body();
        NODE* gid = add_keyword(node, DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_GID);
        for (const auto& pair : m_fdi_body->get_gid_based_switch_delay_list()) {
            // Gids are written as routing-element names, and dygr_fdi_name_of asserts that each
            // one has a name.
            add_keyword_value(gid, DYGR_KEYWORD_FROM, dygr_fdi_name_of(routes, pair.first));
            gid->add_opening_brace_to_last_child();
            add_keyword_value(gid, DYGR_KEYWORD_TO, dygr_fdi_name_of(routes, pair.second));
            write_multi_delay_id(gid, m_fdi_body->get_gid_based_switch_property(pair.first, pair.second));
            gid->add_closing_brace_to_last_child();
        }
        gid->wrap_children_with_braces();
    }
    if (!m_fdi_body->get_rc_based_switch_delay_list().empty()) {
        NODE* rc = add_keyword(node, DYGR_KEYWORD_SWITCH_SAMPLING_TYPE_RC);
        for (const auto& pair : m_fdi_body->get_rc_based_switch_delay_list()) {
            // The ends of an RC switch are plain integers, so this form needs no routing graph.
            add_keyword_value(rc, DYGR_KEYWORD_FROM, int_text(pair.first));
            rc->add_opening_brace_to_last_child();
            add_keyword_value(rc, DYGR_KEYWORD_TO, int_text(pair.second));
            write_multi_delay_id(rc, m_fdi_body->get_rc_based_switch_property(pair.first, pair.second));
            rc->add_closing_brace_to_last_child();
        }
        rc->wrap_children_with_braces();
    }
    add_keyword_value(node, DYGR_KEYWORD_SWITCH_DELAY_RESOLUTION, int_text(m_fdi_body->get_switch_delay_resolution()));
    NODE* ids = add_keyword(node, DYGR_KEYWORD_SWITCH_DELAY_IDS);
    const auto& lookup = m_fdi_body->get_switch_delay_lookup();
    // The index in the lookup is the id, so the order of its entries must be kept: changing it
    // would make the ids in the records above point to other delays. A lookup of 0, 35 and 80 is
    // written as id 0 with 0, id 1 with 35 and id 2 with 80.
    for (std::size_t i = 0; i < lookup.size(); ++i) {
        add_group(ids, {{DYGR_KEYWORD_ID, int_text(static_cast<int>(i))},
                          {DYGR_KEYWORD_DELAY, int_text(lookup[i])}});
    }
    ids->wrap_children_with_braces();
    node->wrap_children_with_braces();
}

void DYGR_FITTER_DELAY_INFO_PARSER::write_scaling_factors(NODE* root) const {
    // Indexed by route type: the same r picks the keyword here and is cast to
    // SCALING_FACTOR_ROUTE_TYPE below, so the two orders must match.
    const int keywords[2] = {DYGR_KEYWORD_LOCAL, DYGR_KEYWORD_GLOBAL};
    // The model holds one of two forms. With multiple operating conditions the data for computing
    // the factors is written and the method returns, so finished factors do not appear in the same
    // text.
    if (m_fdi_body->has_multiple_operating_conditions()) {
        NODE* node = add_keyword(root, DYGR_KEYWORD_INTERCONNECT_SCALING_FACTORS_COMPUTATION_DATA);
        const auto& data = m_fdi_body->get_scaling_factor_computation_data();
        for (int r = 0; r < 2; ++r) {
            NODE* route = add_keyword(node, keywords[r]);
            for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
                // The outer and inner sizes are tested before the cell is read, in that order, so
                // tables shorter than the two route types or the number of settings are accepted
                // and their missing cells skipped.
                if (static_cast<std::size_t>(r) >= data.size() || static_cast<std::size_t>(s) >= data[r].size() ||
                    data[r][s].empty())
                    continue;
                NODE* setting = add_value(route, astr_get_debug_string(static_cast<CDB_PWR_TILE_SETTING_ENUM>(s)));
                // The groups carry no index, so their order in the text is what tells one entry
                // from the next.
                for (const DYGR_DELAY& d : data[r][s]) {
                    add_group(setting, {{DYGR_KEYWORD_RISE, float_text(d.rise_delay)},
                                      {DYGR_KEYWORD_FALL, float_text(d.fall_delay)}});
                }
                setting->wrap_children_with_braces();
            }
            route->wrap_children_with_braces();
        }
        node->wrap_children_with_braces();
        return;
    }
    NODE* node = add_keyword(root, DYGR_KEYWORD_INTERCONNECT_SCALING_FACTORS);
    for (int r = 0; r < 2; ++r) {
        const auto rt = static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(r);
        NODE* route = add_keyword(node, keywords[r]);
        // Rising comes before falling, and both keywords are written for each route type even if
        // no setting below them has factors.
        for (bool fall_based : {false, true}) {
            NODE* edge = add_keyword(route, fall_based ? DYGR_KEYWORD_FALLING : DYGR_KEYWORD_RISING);
            for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
                const auto setting = static_cast<CDB_PWR_TILE_SETTING_ENUM>(s);
                // Cells never set hold no factors and are left out.
                if (!m_fdi_body->has_delay_scaling_factors(rt, 0, fall_based, setting, true) ||
                    !m_fdi_body->has_delay_scaling_factors(rt, 1, fall_based, setting, true))
                    continue;
                auto normal = m_fdi_body->get_delay_scaling_factors(rt, 0, fall_based, setting, true);
                // Leaves out a cell whose first normal factor is 9.9e29 or more, or is not a
                // number. The factor of 0.99 leaves room for rounding, so a float holding 1e30 is
                // still caught when compared as a double.
                if (!(static_cast<double>(normal.first) < 0.99 * 1e30)) continue;
                auto minimum = m_fdi_body->get_delay_scaling_factors(rt, 1, fall_based, setting, true);
                add_group(edge, {{DYGR_KEYWORD_POWER_SETTING, astr_get_debug_string(static_cast<CDB_PWR_TILE_SETTING_ENUM>(s))},
                                  {DYGR_KEYWORD_NORMAL_CORNER, range_text(normal)},
                                  {DYGR_KEYWORD_MIN_CORNER, range_text(minimum)}});
            }
            edge->wrap_children_with_braces();
        }
        route->wrap_children_with_braces();
    }
    node->wrap_children_with_braces();
}

// Serves both port sections. The flag picks the keyword, the map and the port enum, and the three
// must change together: the map's keys are cast to output ports for the LAB section and to input
// ports for the LEIM one.
void DYGR_FITTER_DELAY_INFO_PARSER::write_port_delays(NODE* root, bool lab_output) const {
    DBS_TRANSLATOR translator;
    NODE* node = add_keyword(root, lab_output ? DYGR_KEYWORD_LAB_OUTPUT_MODE_DELTA_DELAYS
                                              : DYGR_KEYWORD_LEIM_SWITCH_ADJUSTMENT_DELAYS);
    const auto& map = lab_output ? m_fdi_body->get_lab_output_mode_delta_delays()
                                 : m_fdi_body->get_leim_switch_adjustment_delays();
    for (const auto& entry : map) {
        const char* name = lab_output ? translator.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(entry.first))
                                      : translator.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(entry.first));
        add_keyword_value(node, DYGR_KEYWORD_PORT, name);
        // The port name opens the record and the delay added next closes it, so the two brace
        // calls must stay on either side of write_multi_delay.
        node->add_opening_brace_to_last_child();
        write_multi_delay(node, entry.second);
        node->add_closing_brace_to_last_child();
    }
    node->wrap_children_with_braces();
}
