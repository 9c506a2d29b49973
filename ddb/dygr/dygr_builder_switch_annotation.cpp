// The delay builder's switch delays from its sampled routes: a few fixed
// element-pair switches no other stage reaches, how each connected element
// pair stores its switch delay (per element pair, per pair of routing
// elements or per pair of wire classes), the delay ids of every switch a
// sampled route crosses in the build's switch maps, the check that every
// switch got ids, and the list of element pairs never sampled.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "blockenumtext.h"
#include "diagpost.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"

namespace {

void debug_line(const char* text) { msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", text); }

// Type 0 is named here without asking dstr_get_debug_string.
const char* type_name(uint32_t type) {
    return type == 0 ? "INVALID" : dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(type));
}

// A row or column beyond the matrix reads as not connected, so the loops can run up to
// DEV_ELEMENT_MAX whatever size the matrices have.
bool test_bit(const std::vector<VTL_BOOL_VECTOR>& matrix, uint32_t from, uint32_t to) {
    return from < matrix.size() && to < matrix[from].size() && matrix[from].test(to);
}

bool test_bit(const VTL_BOOL_VECTOR& bits, uint32_t type) { return type < bits.size() && bits.test(type); }

// The sums of one element pair's switch delays and their count.
using SAMPLE_SUMS = std::map<DYGR_ELEM_PAIR, std::pair<DYGR_DELAY, int>>;

// Starts with the parenthesis that closes the pair opened in each of the messages it ends.
const char* const k_not_sampled = ") is not sampled, there're probably some disconnected MCF elements";

}  // namespace

// ---- special switches --------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_special_switch(DEV_ELEMENT_ENUM from_type, DEV_ELEMENT_ENUM to_type,
                                                           bool anchor_at_from) {
    // Takes element 0 of the anchor type and looks up its partner at the anchor's coordinates, so
    // a single switch stands for the whole type pair. Both types must have elements.
    VX_ASSERT_TEXT(m_dygr_route_info->get_num_element(from_type) != 0 &&
                       m_dygr_route_info->get_num_element(to_type) != 0,
                   "m_dygr_route_info->get_num_element(from_re) != 0 && m_dygr_route_info->get_num_element(to_re) != 0");
    const DYGR_ROUTE_INFO_BODY* routes = m_dygr_route_info->get_body();
    unsigned from = DEV_ILLEGAL_GLOBAL_ID, to = DEV_ILLEGAL_GLOBAL_ID;
    if (anchor_at_from) {
        from = m_dygr_route_info->get_global_id(from_type, 0u);
        const DYGR_ROUTE_ELEMENT& re = get_route_element(from);
        to = routes->get_global_id(to_type, re.get_x(), re.get_y(), 0, 0);
    } else {
        to = m_dygr_route_info->get_global_id(to_type, 0u);
        const DYGR_ROUTE_ELEMENT& re = get_route_element(to);
        from = routes->get_global_id(from_type, re.get_x(), re.get_y(), 0, 0);
    }
    VX_ASSERT_TEXT(from != DEV_ILLEGAL_GLOBAL_ID && to != DEV_ILLEGAL_GLOBAL_ID,
                   "from_gid != DEV_ILLEGAL_GLOBAL_ID && to_gid != DEV_ILLEGAL_GLOBAL_ID");
    // The two elements form a route of their own, which gives annotate_switch_delays exactly this
    // one switch to take up.
    SAMPLED_ROUTE route = simulate_route(std::vector<unsigned>{from, to});
    add_sampled_route(route);
}

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_special_re_to_re_switches() {
    note_call("sample_special_re_to_re_switches");
    const int base = m_base_family;
    // The element counts are tested before the calls because sample_special_switch asserts that
    // its types have elements.
    if (base != 48 && m_dygr_route_info->get_num_element(DEV_ELEMENT_LAB_CLK_INTERNAL) != 0) {
        sample_special_switch(DEV_ELEMENT_LAB_SEC_MUX, DEV_ELEMENT_LAB_CLK_INTERNAL, false);
        if (m_dygr_route_info->get_num_element(DEV_ELEMENT_BLK_CLK_BUF) != 0)
            sample_special_switch(DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_LAB_CLK_INTERNAL, false);
    }
    if (base == 15 || base == 6) sample_special_switch(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_CLKBUF_IN, false);
}

// ---- switch sampling types -----------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BUILDER::classify_switch_sampling_types() {
    note_call("classify_switch_sampling_types");
    // The types depend on connections and not on the power setting, so they are settled once in
    // the first setting.
    if (m_first_power_setting_done) return;
    const uint32_t n = static_cast<uint32_t>(DEV_ELEMENT_MAX);
    // Pairs connected through a transitive element.
    std::vector<VTL_BOOL_VECTOR> reach(n, VTL_BOOL_VECTOR(n));
    // Sets reach[r][c] when r connects to a transitive type a and a connects to c in the chip
    // matrix. One such step is followed; a chain of two transitive types is not.
    for (uint32_t a = 0; a < n; ++a) {
        if (!test_bit(m_is_transitive_re, a)) continue;
        for (uint32_t r = 0; r < n; ++r) {
            if (!test_bit(m_chip_conn_matrix, r, a)) continue;
            for (uint32_t c = 0; c < n; ++c)
                if (test_bit(m_chip_conn_matrix, a, c)) reach[r].set(c);
        }
    }
    DYGR_FITTER_DELAY_INFO_BODY::SWITCH_TYPE_MAP types;
    // The words of row `a` of a matrix (none past its rows).
    auto row_words = [](const std::vector<VTL_BOOL_VECTOR>& matrix, uint32_t a, uint32_t& count) -> const uint32_t* {
        // A missing row gives count 0 and a null pointer. The pointer is never read, because each
        // use first compares the word number with the count.
        count = a < matrix.size() ? matrix[a].get_word_count() : 0;
        return count ? matrix[a].get_words() : nullptr;
    };
    for (uint32_t a = 0; a < n; ++a) {
        if (test_bit(m_is_transitive_re, a)) continue;
        const DEV_ELEMENT_ENUM from = static_cast<DEV_ELEMENT_ENUM>(a);
        // Only the 32-type stretches where one of the three rows has a bit
        // set can hold a connected pair: the others are passed over whole.
        uint32_t chip_count, periphery_count, reach_count;
        const uint32_t* chip_words = row_words(m_chip_conn_matrix, a, chip_count);
        const uint32_t* periphery_words = row_words(m_periphery_conn_matrix, a, periphery_count);
        const uint32_t* reach_words = row_words(reach, a, reach_count);
        for (uint32_t b = 0; b < n; ++b) {
            // Looks at a whole word once, at its first type. A row too short to have this word
            // counts as empty.
            if (b % 32 == 0) {
                const uint32_t w = b / 32;
                const uint32_t any = (w < chip_count ? chip_words[w] : 0) |
                                     (w < periphery_count ? periphery_words[w] : 0) |
                                     (w < reach_count ? reach_words[w] : 0);
                if (any == 0) {
                    // The loop's own increment adds the last step: from 32, b becomes 63 and then
                    // 64, the start of the next word.
                    b += 31;
                    continue;
                }
            }
            // Transitive types get no entry of their own; the types on either side of them are
            // joined through reach instead.
            if (test_bit(m_is_transitive_re, b)) continue;
            if (!test_bit(m_chip_conn_matrix, a, b) && !test_bit(m_periphery_conn_matrix, a, b) && !reach[a].test(b))
                continue;
            const DEV_ELEMENT_ENUM to = static_cast<DEV_ELEMENT_ENUM>(b);
            // Storage per element pair is the default. Two periphery types are stored per pair of
            // routing elements, and the wire-class form is considered only if at least one side is
            // not periphery.
            DYGR_SWITCH_SAMPLING_TYPE_ENUM type = DYGR_SWITCH_SAMPLING_TYPE_RE;
            if (wire_type_of(from) == WIRE_TYPE_PERIPHERY && wire_type_of(to) == WIRE_TYPE_PERIPHERY) {
                type = DYGR_SWITCH_SAMPLING_TYPE_GID;
            } else {
                const int from_row = element_row_of(from), to_row = element_row_of(to);
                VX_ASSERT_TEXT(from_row != -1 && to_row != -1, "from_type_idx != OPEN && to_type_idx != OPEN");
                // With wire-class sampling the source and destination sets decide. Without it,
                // both types must have sampling method 2.
                const bool rc = m_options.m_use_wire_class_switch_sampling
                                    ? test_bit(m_is_wc_switch_src, a) && test_bit(m_is_wc_switch_dest, b)
                                    : m_element_info[from_row].m_sampling_method == 2 &&
                                          m_element_info[to_row].m_sampling_method == 2;
                if (rc) type = DYGR_SWITCH_SAMPLING_TYPE_RC;
            }
            types[DYGR_ELEM_PAIR(from, to)] = type;
        }
    }
    // The finished map is handed over in one call; copy_lab_sec_switch_delay later relies on it
    // holding both of its pairs.
    m_delays->set_elem_pair_switch_type_map(types);
}

// ---- annotation ---------------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BUILDER::annotate_switch_delays(WCID_SWITCH_MAP& wcid_map, GID_SWITCH_MAP& gid_map,
                                                            SWITCH_MAP& re_pair_map, WC_SWITCH_DELAY_SUMS& sums) {
    // A switch's delay is what a node shows in a sampled route beyond its annotated node delay, so
    // the node delays must be in place before this runs. Samples are gathered per element pair,
    // averaged, and written as delay ids for the current power setting only.
    note_call("annotate_switch_delays");
    const int setting = m_current_sampling_power_mode;
    auto minus = [](const DYGR_DELAY& a, const DYGR_DELAY& b) {
        return DYGR_DELAY(a.rise_delay - b.rise_delay, a.fall_delay - b.fall_delay);
    };
    // A later setting writes only the ids of switches whose lumped side is a low-power type.
    auto skipped_in_setting = [this](DEV_ELEMENT_ENUM a, DEV_ELEMENT_ENUM b) {
        return m_first_power_setting_done && !switch_touches_low_power_re(a, b);
    };

    // Every switch a sampled route crosses, a switch into a transitive element taken on to the next one.
    SAMPLE_SUMS collected;
    for (std::size_t r = 0; r < m_sampled_routes.size(); ++r) {
        const SAMPLED_ROUTE& route = m_sampled_routes[r];
        // The general routes come first in the list, and this count marks where the specially
        // sampled ones begin.
        const bool general = r < static_cast<std::size_t>(m_num_general_routes_sampled);
        for (std::size_t i = 1; i < route.size(); ++i) {
            const unsigned f = route[i - 1].first;
            const DEV_ELEMENT_ENUM a = get_element_type(f);
            unsigned t = route[i].first;
            DEV_ELEMENT_ENUM b = get_element_type(t);
            // In a route A, T, B with T transitive, position 1 books the switch as A to B, and
            // position 2 is passed over because it starts at T.
            if (test_bit(m_is_transitive_re, b)) {
                VX_ASSERT_TEXT(i < route.size() - 1, "inode < sampled_route.size() - 1");
                t = route[i + 1].first;
                b = get_element_type(t);
            } else if (test_bit(m_is_transitive_re, a)) {
                continue;  // taken one position earlier
            }
            // Only general routes are tested for a valid connection; a special route counts as
            // given.
            if (general && !is_valid_connection(f, t)) continue;
            const DYGR_ELEM_PAIR key(a, b);
            auto sum = sums.find(std::make_pair(static_cast<int16_t>(a), static_cast<int16_t>(b)));
            // The stored sum and its count are taken over together, once per pair, and so pass
            // through the same averaging as the route samples.
            if (sum != sums.end()) {
                // The wire-class stage's sums stand for the pair; the route's own sample is not used.
                if (collected.find(key) == collected.end()) collected[key] = sum->second;
                continue;
            }
            const DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY& property = re_pair_map[key];  // a new entry: unset ids, not lumped
            DYGR_DELAY delay;
            // The flag tells which node carries the switch's delay, the one in front or the one
            // behind. If that node shows 130 ps in the route and its annotated delay is 100 ps,
            // the switch gets 30 ps.
            if (property.is_front_delay_lumped) {
                VX_ASSERT_TEXT(route[i - 1].second.is_legal(), "sampled_route[inode - 1].second.is_legal()");
                const DYGR_DELAY node = get_node_delay(f);
                VX_ASSERT_TEXT(node.is_legal(), "annotated_delay.is_legal()");
                delay = minus(route[i - 1].second, node);
            } else {
                // The delay of the node at this position (the transitive element's when there is one).
                VX_ASSERT_TEXT(route[i].second.is_legal(), "sampled_route[inode].second.is_legal()");
                const DYGR_DELAY node = get_node_delay(t);
                VX_ASSERT_TEXT(node.is_legal(), "annotated_delay.is_legal()");
                delay = minus(route[i].second, node);
            }
            auto it = collected.find(key);
            if (it == collected.end()) {
                collected[key] = std::make_pair(delay, 1);
            } else {
                it->second.first += delay;
                ++it->second.second;
            }
            // Special periphery routes also store ids for this exact pair of elements, taken from
            // the single sample and not from the pair's mean.
            if (!general && wire_type_of(a) == WIRE_TYPE_PERIPHERY && wire_type_of(b) == WIRE_TYPE_PERIPHERY) {
                const int16_t rise = get_switch_delay_id(delay_to_ps(delay.rise_delay));
                const int16_t fall = get_switch_delay_id(delay_to_ps(delay.fall_delay));
                // A later route over the same two routing elements replaces the ids.
                if (!skipped_in_setting(a, b)) gid_map[std::make_pair(f, t)][setting] = DYGR_DELAY_ID_PAIR(rise, fall);
            }
        }
    }

    // The mean of each pair's samples, truncated to picoseconds.
    for (const auto& kv : collected) {
        // Pairs whose delay lies on a type without low power keep the ids of the first setting and
        // get none for this one.
        if (skipped_in_setting(kv.first.from, kv.first.to)) continue;
        // Samples of 30 and 35 ps sum to 65, the mean is 32.5, and 32 ps gets the id.
        const float count = static_cast<float>(kv.second.second);
        const int16_t rise = get_switch_delay_id(delay_to_ps(kv.second.first.rise_delay / count));
        const int16_t fall = get_switch_delay_id(delay_to_ps(kv.second.first.fall_delay / count));
        // Creates the entry if the pair came only from the wire-class sums, which take no entry in
        // the loop above.
        re_pair_map[kv.first].delay_id[setting] = DYGR_DELAY_ID_PAIR(rise, fall);
    }

    // Every switch of the three maps has ids for the first setting.
    if (!m_first_power_setting_done && m_options.m_use_wire_class_switch_sampling) {
        // An entry without ids is a pair that was put in the map but for which no sample was
        // collected.
        for (const auto& kv : re_pair_map)
            if (!kv.second.delay_id[setting].is_legal())
                VX_INTERNAL_ERROR((std::string("RE->RE switch (") + type_name(kv.first.from) + " -> " +
                                   type_name(kv.first.to) + k_not_sampled)
                                      .c_str());
        const DYGR_ROUTE_INFO_BODY* routes = m_dygr_route_info->get_body();
        for (const auto& kv : gid_map)
            if (!kv.second[setting].is_legal())
                VX_INTERNAL_ERROR(("GID->GID switch (" + routes->get_string_representation(kv.first.first) + " -> " +
                                   routes->get_string_representation(kv.first.second) + k_not_sampled)
                                      .c_str());
        // This map is only checked here, so its ids must be filled in before the call.
        for (const auto& kv : wcid_map)
            if (!kv.second[setting].is_legal())
                VX_INTERNAL_ERROR(("WCID->WCID switch (" + std::to_string(kv.first.first) + " -> " +
                                   std::to_string(kv.first.second) + k_not_sampled)
                                      .c_str());
    }

    // Must follow the averaging, which would otherwise overwrite the copied ids with the pair's
    // own mean.
    copy_lab_sec_switch_delay(re_pair_map);

    // What follows looks at which pairs exist, not at their delays, and is done for the first
    // setting only.
    if (m_first_power_setting_done) return;
    debug_line("");
    debug_line("Checking for unsampled switches ...");
    bool unsampled = false, peripheral = false;
    const uint32_t n = static_cast<uint32_t>(DEV_ELEMENT_MAX);
    for (uint32_t a = 0; a < n; ++a) {
        if (test_bit(m_is_transitive_re, a)) continue;
        for (uint32_t b = 0; b < n; ++b) {
            if (test_bit(m_is_transitive_re, b)) continue;
            // Only direct connections are looked at; pairs joined through a transitive type are
            // not reported as unsampled.
            if (!test_bit(m_chip_conn_matrix, a, b) && !test_bit(m_periphery_conn_matrix, a, b)) continue;
            const DEV_ELEMENT_ENUM from = static_cast<DEV_ELEMENT_ENUM>(a), to = static_cast<DEV_ELEMENT_ENUM>(b);
            // Having an entry is enough to count as sampled here; the ids themselves are not
            // looked at.
            if (re_pair_map.find(DYGR_ELEM_PAIR(from, to)) != re_pair_map.end()) continue;
            msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s -> %s not sampled", type_name(a), type_name(b));
            unsampled = true;
            // One side outside the core is enough to make the gap a peripheral one.
            if (wire_type_of(from) != WIRE_TYPE_CORE || wire_type_of(to) != WIRE_TYPE_CORE) peripheral = true;
        }
    }
    // A peripheral gap always stops the build. A gap among core types stops it only with
    // wire-class sampling and is otherwise just reported.
    if (!unsampled) {
        debug_line("Perfect. All switches are sampled");
    } else if (peripheral) {
        VX_INTERNAL_ERROR("Some peripheral switches are not sampled, exiting");
    } else if (!m_options.m_use_wire_class_switch_sampling) {
        debug_line("Some core switches are not sampled, but that's ok");
    } else {
        VX_INTERNAL_ERROR("Some core switches are not sampled, exiting");
    }
}

// Gives the switch from LOCAL to LAB_SEC_MUX the ids of the one from LAB_LINE, replacing whatever
// was sampled for it. Both pairs must already have a switch type and an entry in the map.
void DYGR_FITTER_DELAY_INFO_BUILDER::copy_lab_sec_switch_delay(SWITCH_MAP& re_pair_map) {
    const DYGR_ELEM_PAIR ll(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LAB_SEC_MUX);
    const DYGR_ELEM_PAIR lo(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_SEC_MUX);
    VX_ASSERT_TEXT(m_delays->has_elem_pair_switch_type(ll), "m_delays->has_elem_pair_switch_type(ll_lsec_switch_id)");
    VX_ASSERT_TEXT(m_delays->has_elem_pair_switch_type(lo), "m_delays->has_elem_pair_switch_type(lo_lsec_switch_id)");
    auto from = re_pair_map.find(ll);
    VX_ASSERT_TEXT(from != re_pair_map.end(), "switch_map.find(ll_lsec_switch_id) != switch_map.end()");
    auto to = re_pair_map.find(lo);
    VX_ASSERT_TEXT(to != re_pair_map.end(), "switch_map.find(lo_lsec_switch_id) != switch_map.end()");
    // Follows the same rule as the annotation: in a later setting only pairs whose delay lies on a
    // low-power type get ids.
    if (m_first_power_setting_done && !switch_touches_low_power_re(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_SEC_MUX)) return;
    const int setting = m_current_sampling_power_mode;
    // Only the ids of the current setting are copied; the target keeps its own lumping flag and
    // its ids for other settings.
    to->second.delay_id[setting] = from->second.delay_id[setting];
}
