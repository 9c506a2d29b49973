// The delay builder's node delay sampling: every element type of the element
// table gets its delay element in the body, one constant delay, groups of
// equal delay by gid, or wire classes by RC with one sampled representative
// each; with the fanout effect, multicorner samples, statistics and the FDI
// cache objects that let the second pass and later runs replay the paths.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_element.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_text_file.h"
#include "routinggraph.h"

namespace {

// The "no value" marker in this code for a table row and for a group id. Both count from 0, so it
// can't collide with a real one.
const int k_open = -1;
// The stride of the wire class key. A driver type must stay below it, or the key of one RC step
// would run into that of the next.
const int k_num_switch_types = 426;  // DEV_ROUTING_SWITCH_MAX
// Caps the classes of representative length that sample_rc_node_delays collects for multicorner
// scaling. The best class is appended after the cap is applied, so up to 21 nodes can be sampled.
const std::size_t k_max_multicorner_candidates = 20;

// A strict order with the rise delay first; the fall delay decides only between equal rises. (2,
// 1) is thus greater than (1, 9). A maximum kept with it is one real sample, and its fall part
// need not be the largest fall seen.
bool is_greater(const DYGR_DELAY& a, const DYGR_DELAY& b) {
    return a.rise_delay > b.rise_delay || (a.rise_delay == b.rise_delay && a.fall_delay > b.fall_delay);
}

// Exact float order, rise first: the groups of the id method.
struct DELAY_LESS {
    // No tolerance is applied: two delays that differ in the last bit of either part land in
    // separate groups.
    bool operator()(const DYGR_DELAY& a, const DYGR_DELAY& b) const { return is_greater(b, a); }
};

DYGR_DELAY scaled(const DYGR_DELAY& d, float k) { return DYGR_DELAY(d.rise_delay * k, d.fall_delay * k); }
DYGR_DELAY divided(const DYGR_DELAY& d, float k) { return DYGR_DELAY(d.rise_delay / k, d.fall_delay / k); }

// The six RC properties of a class are those of its representative.
void take_properties(DYGR_FITTER_DELAY_INFO_BUILDER::WIRE_RC_CLASS& c, const DYGR_FITTER_DELAY_INFO::NODE_RC_PROPERTIES& p) {
    // Called when a class is created and again whenever its representative changes. Length and
    // driver type are part of how the class was found and stay the same then; the RC value may
    // shift within the femtosecond that the key keeps.
    c.resistance = p.resistance;
    c.capacitance = p.capacitance;
    c.rc = p.rc_delay;
    c.own_capacitance = p.wire_capacitance;
    c.driver_type = p.driver_type;
    c.logical_length = p.length;
}

// The delay element of a pass: in the first a new one with the row's lengths
// (owned here until the body takes it), in the second the body's.
template <typename T>
T* pass_element(bool first, const DYGR_FITTER_DELAY_INFO_BUILDER::ELEMENT_INFO& row, DYGR_FITTER_DELAY_INFO_BODY* body,
                std::unique_ptr<T>& owned) {
    if (first) {
        owned.reset(new T(row.m_re_type));
        // A length of -1 in the row means none is given, and the element then keeps what its
        // constructor set.
        if (row.m_maximum_length != -1) owned->set_maximum_length(row.m_maximum_length);
        if (row.m_representative_length != -1) owned->set_representative_full_length(row.m_representative_length);
        return owned.get();
    }
    // The second pass relies on the first having put an element of the same class into the body. A
    // type sampled by another method in between would fail the cast and stop here.
    T* element = dynamic_cast<T*>(body->get_mutable_fitter_delay_element(row.m_re_type));
    VX_ASSERT_TEXT(element != nullptr, "delay_element != NULL");
    return element;
}

}  // namespace

// ---- type predicates -------------------------------------------------------------

bool DYGR_FITTER_DELAY_INFO_BUILDER::is_fanout_effect_type(DEV_ELEMENT_ENUM type) const {
    // The option is tested here, so callers need no test of their own. That differs from the
    // multicorner predicate, whose callers check m_compute_scaling_factors themselves.
    if (!m_options.m_sample_fanout_effect) return false;
    switch (type) {
    case DEV_ELEMENT_LAB_LINE: case DEV_ELEMENT_LOCAL: case DEV_ELEMENT_H4: case DEV_ELEMENT_H8: case DEV_ELEMENT_H20:
    case DEV_ELEMENT_H24: case DEV_ELEMENT_V4: case DEV_ELEMENT_V8: case DEV_ELEMENT_V12: case DEV_ELEMENT_V16:
    case DEV_ELEMENT_LE_BUFFER: case DEV_ELEMENT_SMALL_EAB_BUFFER: case DEV_ELEMENT_MEDIUM_EAB_BUFFER:
    case DEV_ELEMENT_MEGA_RAM_BUFFER: case DEV_ELEMENT_MAC_BUFFER: case DEV_ELEMENT_HSSI_QUAD_OUT:
    case DEV_ELEMENT_HSSI_GEN_OUT: case DEV_ELEMENT_IO_DATAIN:
        return true;
    default:
        return false;
    }
}

// Depends on the type alone. Callers combine it with m_compute_scaling_factors.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_multicorner_type(DEV_ELEMENT_ENUM type) {
    switch (type) {
    case DEV_ELEMENT_H4: case DEV_ELEMENT_H8: case DEV_ELEMENT_H20: case DEV_ELEMENT_H24: case DEV_ELEMENT_V4:
    case DEV_ELEMENT_V8: case DEV_ELEMENT_V12: case DEV_ELEMENT_V16: case DEV_ELEMENT_LE_BUFFER:
    case DEV_ELEMENT_LAB_CLK: case DEV_ELEMENT_LOCAL: case DEV_ELEMENT_IO_BUS:
        return true;
    default:
        return false;
    }
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::is_wire_position_type(DEV_ELEMENT_ENUM type) const {
    if (static_cast<int>(m_base_family) == DEV_FAMILY_PRENSK) return false;
    switch (type) {
    case DEV_ELEMENT_H4: case DEV_ELEMENT_H20: case DEV_ELEMENT_H24: case DEV_ELEMENT_V4: case DEV_ELEMENT_V12:
    case DEV_ELEMENT_V16:
        return true;
    default:
        return false;
    }
}

// ---- RC classification ---------------------------------------------------------------

int32_t DYGR_FITTER_DELAY_INFO_BUILDER::wire_rc_class_key(float rc, int driver_type) {
    // Packs the RC value in whole femtoseconds and the driver type into one integer. An RC of
    // 150.5 fs with driver type 3 gives 150 * 426 + 3 = 63903. Nodes whose RC falls in the same
    // femtosecond and that share the driver type get equal keys; the length is not in the key,
    // because each length has its own bucket.
    const double fs = static_cast<double>(rc) * 1e15;
    // The femtosecond count must leave room for the driver type in 32 bits.
    VX_ASSERT_TEXT(fs + 1 < INT_MAX / k_num_switch_types && fs > -(INT_MAX / k_num_switch_types),
                   "int_rc + 1 < INT_MAX / DEV_ROUTING_SWITCH_MAX");
    const int32_t int_rc = static_cast<int32_t>(fs);
    return int_rc * k_num_switch_types + driver_type;
}

float DYGR_FITTER_DELAY_INFO_BUILDER::quantise_rc(float rc, float step) {
    // Half a step is added away from zero before truncation, which rounds to the nearest multiple
    // on both sides. With a step of 10 fs, 27 fs gives trunc(3.2) = 3 steps, or 30 fs, and -27 fs
    // gives -30 fs. The step must not be zero, since it is the divisor.
    const float sign = rc > 0.0f ? 1.0f : -1.0f;
    return std::trunc((sign * step * 0.5f + rc) / step) * step;
}

DYGR_FITTER_DELAY_INFO_BUILDER::WIRE_RC_CLASS* DYGR_FITTER_DELAY_INFO_BUILDER::classify_wire_rc(
    const DYGR_FITTER_DELAY_INFO::NODE_RC_PROPERTIES& p, RC_BUCKETS& buckets, bool& created, bool count_existing) {
    // The length indexes the buckets directly. sample_rc_node_delays sizes them to the row's
    // maximum length plus one beforehand, so a longer wire means that the row and the node
    // disagree.
    VX_ASSERT_TEXT(p.length >= 0, "wire_rc.logical_length >= 0");
    VX_ASSERT_TEXT(p.length < static_cast<int>(buckets.size()),
                   "wire_rc.logical_length < (int)inout_classifications.size()");
    created = false;
    const int32_t key = wire_rc_class_key(p.rc_delay, p.driver_type);
    RC_BUCKET& bucket = buckets[p.length];
    // In a multimap lower_bound gives the first class of the key, so the same class is counted up
    // each time even if several share the key.
    auto found = bucket.lower_bound(key);
    // With count_existing false an equal key is ignored and a new class is made.
    // restore_wire_classes needs this: two cached ids whose representatives now yield the same key
    // must stay two classes, each with its own id.
    if (found != bucket.end() && found->first == key && count_existing) {
        WIRE_RC_CLASS& c = *found->second;
        ++c.num_nodes;
        VX_ASSERT_TEXT(c.logical_length == p.length && c.driver_type == p.driver_type,
                       "RC Classification Engine is Broken!");
        return &c;
    }
    // The class is held by pointer, so its address survives later inserts and a resize of the
    // buckets. The id maps use that address as their key, which makes this a condition for them to
    // work.
    std::unique_ptr<WIRE_RC_CLASS> c(new WIRE_RC_CLASS());
    take_properties(*c, p);
    // Without a representative the first node offered is accepted by is_better_representative,
    // whatever its quality. The illegal delay marks the class as not sampled until
    // sample_rc_node_delays stores a result.
    c->sampled_gid = DEV_ILLEGAL_GLOBAL_ID;
    c->num_nodes = 1;
    c->delay = DYGR_DELAY::ILLEGAL_DYGR_DELAY;
    created = true;
    // A multimap inserts behind the classes of an equal key.
    return bucket.insert(std::make_pair(key, std::move(c)))->second.get();
}

// Decides whether the candidate takes over as the node at which a class is sampled. The checks run
// from hard to soft: whether the node can be sampled, whether it has the preferred neighbours the
// row asks for, then closeness to the middle of the device.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_better_representative(int row, unsigned current, unsigned candidate) const {
    VX_ASSERT_TEXT(candidate != DEV_ILLEGAL_GLOBAL_ID, "second != DEV_ILLEGAL_GLOBAL_ID");
    if (current == DEV_ILLEGAL_GLOBAL_ID || !is_element_valid_for_sampling(current)) return true;
    // A candidate that cannot be sampled never replaces one that can: the class's delay is
    // sampled at its representative, and one that cannot be sampled leaves the class without.
    if (!is_element_valid_for_sampling(candidate)) return false;
    const bool fi = m_element_info[row].m_require_preferred_fanin, fo = m_element_info[row].m_require_preferred_fanout;
    if (!has_preferred_neighbours(candidate, fi, fo)) return false;
    if (!has_preferred_neighbours(current, fi, fo)) return true;
    // Manhattan distance from the wire's midpoint to the device centre, in whole grid units. With
    // nx = 101 the centre column is 50. The comparison is strict, so of two equally close nodes
    // the one seen first stays and the choice is repeatable for a fixed node order.
    const int cx = m_place_info->get_nx() / 2, cy = m_place_info->get_ny() / 2;
    auto distance = [&](unsigned gid) {
        const LOCATION m = get_wire_midpoint(gid);
        return std::abs(m.first - cx) + std::abs(m.second - cy);
    };
    return distance(candidate) < distance(current);
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::has_lab_at_element(unsigned gid) const {
    VX_ASSERT_TEXT(m_place_info != nullptr, "m_place_info != NULL");
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    // Looks at the block in slot 0 of the element's own location. A location without a place block
    // counts as having no LAB.
    const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
    const unsigned block = m_place_info->get_global_id_at(re.get_x(), re.get_y(), 0);
    const DYGR_PLACE_BLOCK* place_block = m_place_info->get_place_block(block);
    return place_block && place_block->get_element_enum() == DEV_ELEMENT_LAB;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::is_better_wire_class(int row, const WIRE_RC_CLASS* best,
                                                          const WIRE_RC_CLASS* cand) const {
    VX_ASSERT_TEXT(cand != nullptr, "second != NULL");
    // The first class offered is taken without further checks, so the caller ends up with a best
    // class as soon as one class has a legal delay.
    if (!best) return true;
    // Both classes need a legal representative here, because has_lab_at_element asserts on it.
    // sample_rc_node_delays skips classes without one before it asks.
    if (has_lab_at_element(cand->sampled_gid) && !has_lab_at_element(best->sampled_gid)) return true;
    const int r = m_element_info[row].m_representative_length;
    // Reaching the row's representative length outranks node count and length, but only when the
    // present best does not have that length. A row with -1 has no such preference.
    if (r != -1 && best->logical_length != r && cand->logical_length == r) return true;
    return cand->num_nodes > best->num_nodes || cand->logical_length > best->logical_length;
}

int16_t DYGR_FITTER_DELAY_INFO_BUILDER::get_or_create_wire_class_id(const WIRE_RC_CLASS* c) {
    if (!c) return NO_WIRE_CLASS_ID;
    // Ids are looked up by the address of the class, not by its contents. Asking again for the
    // same class returns the same id, so callers use this both to create an id and to read one
    // back.
    auto it = m_wire_class_to_id_map.find(c);
    if (it != m_wire_class_to_id_map.end()) return it->second;
    // The counter belongs to the builder and not to a row, so an id is unique across all element
    // types. The assertion keeps it within the range that the int16_t maps and the per-id tables
    // are made for.
    const int id = m_num_basic_wcids++;
    VX_ASSERT_TEXT(id < MAX_WIRE_CLASS_ID, "id < MAX_WIRE_CLASS_ID");
    m_wire_class_to_id_map[c] = static_cast<int16_t>(id);
    m_id_to_wire_class_map[static_cast<int16_t>(id)] = const_cast<WIRE_RC_CLASS*>(c);
    // This RC value is that of the class at its creation. classify_rc_nodes writes it again when a
    // better representative brings a different one.
    m_wcid_to_rc_map[static_cast<int16_t>(id)] = c->rc;
    return static_cast<int16_t>(id);
}

// ---- fanout effect and wire positions ------------------------------------------------

DYGR_DELAY DYGR_FITTER_DELAY_INFO_BUILDER::estimate_fanout_effect(const std::vector<DYGR_DELAY>& d,
                                                                  DYGR_DELAY& err) {
    // Turns the delays at rising fanout into one delay step per added fanout. Samples of 100, 103,
    // 106 and 109 have a mean of 104.5, which is 4.5 above the first; 4.5 * 2 / 3 gives a step of
    // 3. An empty list or a single sample gives zero effect and zero error.
    err = DYGR_DELAY(0.0f, 0.0f);
    if (d.empty()) return DYGR_DELAY(0.0f, 0.0f);
    const float n = static_cast<float>(d.size());
    float rise = 0.0f, fall = 0.0f;
    for (const DYGR_DELAY& x : d) {
        rise += x.rise_delay;
        fall += x.fall_delay;
    }
    rise /= n;
    fall /= n;
    // A series growing by one step per fanout has its mean (n - 1) / 2 steps above the first sample.
    DYGR_DELAY effect(d.size() > 1 ? (rise - d[0].rise_delay) * 2.0f / (n - 1.0f) : 0.0f,
                      d.size() > 1 ? (fall - d[0].fall_delay) * 2.0f / (n - 1.0f) : 0.0f);
    // Steps below one femtosecond are rounding noise from the float sums and become exactly zero.
    if (std::fabs(effect.rise_delay) < 1e-15f) effect.rise_delay = 0.0f;
    if (std::fabs(effect.fall_delay) < 1e-15f) effect.fall_delay = 0.0f;
    for (std::size_t k = 1; k < d.size(); ++k) {
        // The error is the largest gap between the estimated step and an actual one, by the
        // rise-first order. For 100, 103 and 107 the step is about 3.33 and the actual steps are 3
        // and 4, so the error is about 0.67.
        const DYGR_DELAY e(std::fabs(effect.rise_delay - (d[k].rise_delay - d[k - 1].rise_delay)),
                           std::fabs(effect.fall_delay - (d[k].fall_delay - d[k - 1].fall_delay)));
        if (is_greater(e, err)) err = e;
    }
    return effect;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_fanout_effect(DEV_ELEMENT_ENUM type, unsigned gid,
                                                          DYGR_FITTER_DELAY_ELEMENT* element) {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "node_gid != DEV_ILLEGAL_GLOBAL_ID");
    VX_ASSERT_TEXT(element != nullptr, "delay_element != NULL");
    const int row = element_row_of(type);
    VX_ASSERT_TEXT(row >= 0 && row < get_num_cached_dev_elements(), "re_idx < (int)get_num_cached_dev_elements()");
    DYGR_DELAY err;
    // A type that drives other elements is measured once for each type it connects to, since the
    // load differs. A route sink has nothing behind it and takes the branch below, which adds
    // loads to the node itself.
    if (!m_is_route_sink.test(type)) {
        for (std::size_t j = 0; j < m_element_info.size(); ++j) {
            const DEV_ELEMENT_ENUM to = m_element_info[j].m_re_type;
            if (!is_sampled_connection(type, to)) continue;
            std::vector<DYGR_DELAY> samples;
            sample_delays_with_fanout_paths(gid, samples, to);
            // One sample shows no growth, so two are the least that can give an effect. The given
            // node may lack enough fanouts of this type; another node of the same type is then
            // tried once before giving up.
            if (samples.size() < 2) {
                // Once more from the element of this type that drives the element of the fanout type at the wire's end.
                const LOCATION end = get_wire_end_point(gid);
                // Finds an element of the fanout type at the wire's end point and asks which node
                // drives it. Either lookup can come back empty, and the driver may be of another
                // type, hence the checks before it is sampled.
                const unsigned g2 = m_dygr_route_info->get_body()->get_global_id(to, end.first, end.second, 0, 0);
                const unsigned f = g2 == DEV_ILLEGAL_GLOBAL_ID ? DEV_ILLEGAL_GLOBAL_ID : get_connection_lookup_table_fanin(g2);
                // Only a node whose chain is complete can be measured (the lookup may name a dead fanin).
                if (f != DEV_ILLEGAL_GLOBAL_ID && get_element_type(f) == type && is_element_valid_for_sampling(f)) {
                    // The sample left from the first node must go, or the estimate would mix the
                    // delays of two different wires.
                    samples.clear();
                    sample_delays_with_fanout_paths(f, samples, to);
                }
            }
            if (samples.size() >= 2) {
                const DYGR_DELAY effect = estimate_fanout_effect(samples, err);
                msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "fanout effect to %s = (%g, %g) (%d samples, max error (%g, %g))",
                                dstr_get_debug_string(to), static_cast<double>(effect.rise_delay),
                                static_cast<double>(effect.fall_delay), static_cast<int>(samples.size()),
                                static_cast<double>(err.rise_delay), static_cast<double>(err.fall_delay));
                // The effect is kept twice: in the builder's table by row of source and target,
                // and in the delay element. A pair that could not be sampled leaves both
                // untouched.
                m_fanout_effect_delays[row][j] = effect;
                element->add_fanout_effect_delay(to, effect);
            } else {
                msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "unable to sample fanout effect to %s.", dstr_get_debug_string(to));
            }
        }
        return;
    }
    std::vector<DYGR_DELAY> samples;
    // Loads on a sink are not tied to a driven type, so one effect is measured and then entered
    // for every row of the element table.
    sample_delays_with_added_loads(gid, samples);
    if (samples.size() < 2) {
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "Unable to sample fanout effect of sink element.");
        return;
    }
    const DYGR_DELAY effect = estimate_fanout_effect(samples, err);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "fanout effect = (%g, %g) (%d samples, max error (%g, %g))",
                    static_cast<double>(effect.rise_delay), static_cast<double>(effect.fall_delay),
                    static_cast<int>(samples.size()), static_cast<double>(err.rise_delay),
                    static_cast<double>(err.fall_delay));
    for (std::size_t j = 0; j < m_element_info.size(); ++j) {
        m_fanout_effect_delays[row][j] = effect;
        element->add_fanout_effect_delay(m_element_info[j].m_re_type, effect);
    }
}

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_wire_position_delays(DEV_ELEMENT_ENUM type,
                                                                 DYGR_FITTER_DELAY_ELEMENT* element) {
    if (m_options.m_use_wire_class_switch_sampling) return;
    const int base = m_base_family;
    if (base != DEV_FAMILY_PRENSK && base != 6 && base != 15) return;
    const int row = element_row_of(type);
    VX_ASSERT_TEXT(row >= 0 && row < get_num_cached_dev_elements(), "re_idx < (int)get_num_cached_dev_elements()");
    const bool has_wire_mux = m_dygr_route_info->get_num_element(DEV_ELEMENT_WIRE_MUX) > 0;
    // Length, axis (true: x), fed through H4, end offset.
    int length = 0, end_offset = 0;
    bool horizontal = true, fed = false;
    switch (type) {
    case DEV_ELEMENT_H4: length = end_offset = 4; break;
    case DEV_ELEMENT_H8: length = end_offset = 8; break;
    case DEV_ELEMENT_H24: length = 24; end_offset = 31; fed = true; break;
    case DEV_ELEMENT_V4: length = end_offset = 4; horizontal = false; break;
    case DEV_ELEMENT_V8: length = end_offset = 8; horizontal = false; break;
    case DEV_ELEMENT_V16: length = end_offset = 16; horizontal = false; fed = true; break;
    default: VX_INTERNAL_ERROR("Unsupported wire");
    }
    // The 1-based place of the measured wire in the simulated route. Without feeding it follows
    // the LE buffer and is second. A fed wire comes after the LE buffer and an H4, so it is third,
    // or fourth when a wire mux step stands before it. It must be changed together with the steps
    // added below.
    const int measured = !fed ? 2 : (base == DEV_FAMILY_PRENSK || has_wire_mux) ? 4 : 3;
    // Positions run from 0 to the length inclusive, hence the extra entry. One for which no route
    // is found keeps the illegal delay and is still handed to the element in that state.
    std::vector<DYGR_DELAY> table(static_cast<std::size_t>(length) + 1, DYGR_DELAY::ILLEGAL_DYGR_DELAY);
    const bool via_wire_mux = has_wire_mux && (type == DEV_ELEMENT_H24 || type == DEV_ELEMENT_V16 ||
                                               type == DEV_ELEMENT_H20 || type == DEV_ELEMENT_V12);
    // Each position gets its own route from an LE buffer through the wire to a LAB line, with the
    // end shifted by one grid unit per step. The delay at the wire within that route becomes the
    // table entry.
    for (int k = 0; k <= length; ++k) {
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "sampling position %d", k);
        ROUTE_EXPERIMENT exp(has_wire_mux);
        exp.m_name = "wire position delay";
        exp.add_step(DEV_ELEMENT_LE_BUFFER, true);
        if (fed) exp.add_step(DEV_ELEMENT_H4, false);
        if (via_wire_mux) exp.add_step(DEV_ELEMENT_WIRE_MUX, false);
        exp.add_step(type, false);
        if (fed) exp.add_step(DEV_ELEMENT_H4, false);
        exp.add_step(DEV_ELEMENT_LAB_LINE, true);
        (horizontal ? exp.m_offset_x : exp.m_offset_y) = end_offset - length + k;
        exp.m_check_offset = exp.m_check_lab_at_end = true;
        exp.m_full_length_element = type;
        if (!prepare_route_experiment(exp)) continue;
        // The experiment lives on this iteration's stack, so the member may point to it only while
        // the search runs. It is put back before the test of the result, so that the continue
        // cannot leave it pointing to a dead object.
        ROUTE_EXPERIMENT* previous = m_current_route_experiment;
        m_current_route_experiment = &exp;
        // The route buffer needs one slot per element of the prepared route, so this has to follow
        // prepare_route_experiment.
        m_temp_route.assign(exp.m_route_elements.size(), 0);
        const bool found = run_route_experiment(m_place_info->get_nx() * 3, true);
        m_current_route_experiment = previous;
        if (!found) continue;
        VX_ASSERT_TEXT(is_path_valid_for_delay_sampling(m_temp_route), "is_path_valid_for_delay_sampling(m_temp_route)");
        const SAMPLED_ROUTE route = simulate_route(m_temp_route);
        VX_ASSERT_TEXT(static_cast<int>(route.size()) >= measured, "the route holds its measured element");
        table[k] = route[measured - 1].second;
    }
    // Comes after the loop and not inside it: the edges are given back once all positions have
    // been tried.
    release_first_step_edges();
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    for (int k = 0; k <= length; ++k) element->add_wire_position_delay(k, table[k]);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "wire position delay");
    for (int k = 0; k <= length; ++k)
        if (table[k].is_legal())
            msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "\tposition %d is (%g,%g)", k,
                            static_cast<double>(table[k].rise_delay), static_cast<double>(table[k].fall_delay));
}

// ---- the three methods -------------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BUILDER::print_sampling_statistics(int total, int sampled, const DYGR_DELAY& max,
                                                               const DYGR_DELAY& min, const DYGR_DELAY& sum) {
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "total count = %d", total);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "number of delays sampled = %d", sampled);
    // Without a counted node, max and min still hold their start values of -1e30 and 1e30 and the
    // average would divide by zero.
    if (total <= 0) return;
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "max delay = (%g, %g)", static_cast<double>(max.rise_delay),
                    static_cast<double>(max.fall_delay));
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "min delay = (%g, %g)", static_cast<double>(min.rise_delay),
                    static_cast<double>(min.fall_delay));
    // The sum has to be weighted to match the total. The RC method passes node counts on both
    // sides, so total exceeds the number of delays sampled.
    const DYGR_DELAY avg = divided(sum, static_cast<float>(total));
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "avg delay = (%g, %g)", static_cast<double>(avg.rise_delay),
                    static_cast<double>(avg.fall_delay));
}

// For callers that index the tables with the result at once; a type without a row would give -1.
int DYGR_FITTER_DELAY_INFO_BUILDER::checked_row_of(DEV_ELEMENT_ENUM type) const {
    const int row = element_row_of(type);
    VX_ASSERT_TEXT(row != k_open, "itype != OPEN");
    return row;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::size_node_sampling_tables() {
    // Both tables run parallel to the element table. They are resized only when the size differs,
    // so what the first pass stored is still there in the second.
    if (m_cached_all_route_delay.size() != m_element_info.size()) m_cached_all_route_delay.resize(m_element_info.size());
    if (m_rc_classifications.size() != m_element_info.size()) m_rc_classifications.resize(m_element_info.size());
}

// Samples a type with one delay for all its nodes. The delay comes from a cached path or from the
// first node that yields a legal one. In the second pass it is entered only for low-power types,
// while other types are sampled and then dropped at the record test.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_constant_node_delays(DEV_ELEMENT_ENUM type) {
    note_call("sample_constant_node_delays");
    const int row = checked_row_of(type);
    const ELEMENT_INFO& info = m_element_info[row];
    const bool first = !m_first_power_setting_done;
    const bool record = first || m_is_low_power_re.test(type);
    DYGR_DELAY delay = DYGR_DELAY::ILLEGAL_DYGR_DELAY;
    unsigned gid = DEV_ILLEGAL_GLOBAL_ID;
    // Cached objects are handed out in sequence, so calls must come in the same order of types and
    // passes in which they were written. That is why the object is taken before the record test,
    // even in a pass whose result is not used.
    if (m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT)) {
        const DYGR_FDI_CACHE_OBJECT* object = m_fdi_cache->get_next_object(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT);
        const DYGR_FDI_PATH* path = object ? object->cast_to_path() : nullptr;
        VX_ASSERT_TEXT(path != nullptr, "path != NULL");
        if (!path->get_path().empty()) {
            // On success the gid must be set along with the delay, because the fanout and
            // multicorner sampling below start from that node.
            sample_cached_path_delay(delay, *path, true, !record);
            gid = path->get_path_gid();
        }
    } else {
        std::vector<unsigned> path;
        int idx = -1;
        // Stops at the first legal delay, which leaves gid, path and idx describing the node that
        // gave it. The path is cleared for each try so that a failed node adds nothing to it.
        for (int k = 0; k < info.m_nelem; ++k) {
            gid = m_dygr_route_info->get_global_id(type, static_cast<unsigned>(k));
            path.clear();
            sample_node_delay(delay, gid, info.m_require_preferred_fanin, info.m_require_preferred_fanout, true, path,
                              idx, !record);
            if (delay.is_legal()) break;
        }
        // Stores the path and not the delay. A replay simulates the path again and so picks up the
        // delays of the run and power mode it is used in.
        if (delay.is_legal() && m_fdi_cache) {
            auto* object = new DYGR_FDI_PATH_RE_NODE_CONSTANT();
            object->set_path(std::vector<uint32_t>(path.begin(), path.end()));
            object->set_idx(idx);
            m_fdi_cache->add_object(object);
        }
    }
    if (!record) return;
    VX_ASSERT_TEXT(delay.is_legal(), "delay.is_legal()");
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    std::unique_ptr<DYGR_FITTER_DELAY_ELEMENT_CONSTANT> owned;
    DYGR_FITTER_DELAY_ELEMENT_CONSTANT* element = pass_element(first, info, m_delays, owned);
    element->set_average_linear_delays(delay, m_current_sampling_power_mode);
    const bool corvash = static_cast<int>(m_base_family) == DEV_FAMILY_CORVASH;
    // The fanout effect is sampled in one pass only: the second for CORVASH and the first for
    // every other family.
    if (is_fanout_effect_type(type) && (first != corvash)) sample_fanout_effect(type, gid, element);
    if (m_options.m_compute_scaling_factors && is_multicorner_type(type)) sample_multicorner_scaling(gid);
    if (first) {
        // Needs to precede the release below, while the element is still being filled by this
        // pass. The table is written in the first pass alone.
        if (is_wire_position_type(type)) sample_wire_position_delays(type, element);
        // Ownership moves to the body here. Until then an early exit would free the element
        // through the unique_ptr.
        m_delays->add_fitter_delay_element(owned.release());
    }
    print_sampling_statistics(1, 1, delay, delay, delay);
    ELEMENT_INFO& out = m_element_info[row];
    out.m_average_delay = out.m_maximum_delay = out.m_min_representative_delay = out.m_average_representative_delay =
        delay;
}

// Samples every node in the first pass and puts nodes of exactly equal delay into one group. The
// second pass samples one node per group and applies its delay to the rest, so the grouping is
// fixed by the first pass and the two must run in that order.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_id_node_delays(DEV_ELEMENT_ENUM type) {
    note_call("sample_id_node_delays");
    const int row = checked_row_of(type);
    size_node_sampling_tables();
    const ELEMENT_INFO& info = m_element_info[row];
    const bool first = !m_first_power_setting_done;
    const int n = info.m_nelem;
    // The start values lie far outside any real delay, so the first legal sample replaces both.
    DYGR_DELAY max(-1e30f, -1e30f), min(1e30f, 1e30f), sum(0.0f, 0.0f);
    int count = 0;
    bool multicorner_done = false;
    std::vector<DYGR_DELAY>& cached = m_cached_all_route_delay[row];

    std::unique_ptr<DYGR_FITTER_DELAY_ELEMENT_ID> owned;
    DYGR_FITTER_DELAY_ELEMENT_ID* element = pass_element(first, info, m_delays, owned);
    // Sized in the first pass only. The second writes into the same entries by index.
    if (first) cached.assign(static_cast<std::size_t>(std::max(n, 0)), DYGR_DELAY::ILLEGAL_DYGR_DELAY);

    if (first) {
        std::map<DYGR_DELAY, int, DELAY_LESS> groups;
        const bool from_cache = m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL);
        for (int k = 0; k < n; ++k) {
            const unsigned gid = m_dygr_route_info->get_global_id(type, static_cast<unsigned>(k));
            DYGR_DELAY delay = DYGR_DELAY::ILLEGAL_DYGR_DELAY;
            if (from_cache) {
                const DYGR_FDI_CACHE_OBJECT* object = m_fdi_cache->get_next_object(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL);
                const DYGR_FDI_PATH* path = object ? object->cast_to_path() : nullptr;
                VX_ASSERT_TEXT(path != nullptr, "path != NULL");
                // An index of -1 marks a node that had no path when the cache was written. It is
                // left without delay and group, the same as a node that fails to sample now.
                if (path->get_idx() != -1) {
                    sample_cached_path_delay(delay, *path, true, false);
                    VX_ASSERT_TEXT(delay.is_legal(), "delay.is_legal()");
                }
            } else {
                std::vector<unsigned> path;
                int idx = -1;
                sample_node_delay(delay, gid, info.m_require_preferred_fanin, info.m_require_preferred_fanout, true, path,
                                  idx, false);
                if (m_fdi_cache) {
                    // An object is written for each node, also for one without a legal delay. On
                    // replay the k-th object then belongs to the k-th node; leaving some out would
                    // shift all later paths to wrong nodes.
                    auto* object = new DYGR_FDI_PATH_RE_NODE_ALL();
                    object->set_path(std::vector<uint32_t>(path.begin(), path.end()));
                    object->set_idx(idx);
                    m_fdi_cache->add_object(object);
                }
            }
            if (!delay.is_legal()) continue;
            cached[k] = delay;
            if (is_greater(delay, max)) max = delay;
            if (is_greater(min, delay)) min = delay;
            sum += delay;
            ++count;
            int group = k_open;
            // With delays of 100, 120 and 100 the first and third node share a group and the
            // second gets its own. The delay is entered when the group is created, so later
            // members only add their gid.
            auto it = groups.find(delay);
            if (it != groups.end()) {
                group = it->second;
            } else {
                group = element->add_new_group_id();
                groups[delay] = group;
                element->add_simple_delays(group, delay, m_current_sampling_power_mode);
            }
            VX_ASSERT_TEXT(group != k_open, "group_id != OPEN");
            element->add_gid_to_group_id(gid, group);
            // Once per type is enough here: the first node with a legal delay is used and the flag
            // blocks the rest.
            if (m_options.m_compute_scaling_factors && is_multicorner_type(type) && !multicorner_done) {
                sample_multicorner_scaling(gid);
                multicorner_done = true;
            }
        }
    } else {
        const bool record = m_is_low_power_re.test(type);
        const auto& gids = element->get_group_id_to_gid_mmap();
        for (int g = 0; g < static_cast<int>(element->get_num_group_ids()); ++g) {
            DYGR_DELAY d = DYGR_DELAY::ILLEGAL_DYGR_DELAY;
            bool first_gid = true;
            for (auto range = gids.equal_range(g); range.first != range.second; ++range.first) {
                const unsigned gid = range.first->second;
                if (first_gid) {
                    // Only the first gid of the group is sampled. The delay stays in d for the
                    // remaining gids, which saves a simulation per node.
                    sample_node_delay(d, gid, info.m_require_preferred_fanin, info.m_require_preferred_fanout, true,
                                      !record);
                    if (record) {
                        VX_ASSERT_TEXT(d.is_legal(), "delay.is_legal()");
                        if (is_greater(d, max)) max = d;
                        if (is_greater(min, d)) min = d;
                    }
                }
                if (!first_gid || record) {
                    cached[get_index_in_type(gid)] = d;
                    sum += d;
                    ++count;
                    if (m_options.m_compute_scaling_factors && is_multicorner_type(type) && record && !multicorner_done) {
                        sample_multicorner_scaling(gid);
                        multicorner_done = true;
                    }
                }
                first_gid = false;
            }
            if (record) element->add_simple_delays(g, d, m_current_sampling_power_mode);
        }
        // Types without a low-power variant end here, so their averages and limits from the first
        // pass are kept.
        if (!record) return;
    }
    if (first && is_wire_position_type(type)) sample_wire_position_delays(type, element);
    print_sampling_statistics(count, count, max, min, sum);
    // Stands before the average because count is its divisor. A type with no node that can be
    // sampled is an error and not an empty result.
    VX_ASSERT_TEXT(count >= 1, "icount >= 1");
    ELEMENT_INFO& out = m_element_info[row];
    out.m_average_delay = divided(sum, static_cast<float>(count));
    out.m_minimum_delay = min;
    out.m_maximum_delay = max;
    // Has to be set before the first pass hands the element to the body, which ends this method's
    // ownership of it.
    element->set_average_linear_delays(out.m_average_delay, m_current_sampling_power_mode);
    if (first) m_delays->add_fitter_delay_element(owned.release());
}

// Assigns each node of the row to a class by length, driver type and RC, and picks the
// representative of each class on the way. Entry k of ids belongs to the k-th node of the type;
// nodes without RC properties keep NO_WIRE_CLASS_ID. The buckets must already be sized for the
// row.
void DYGR_FITTER_DELAY_INFO_BUILDER::classify_rc_nodes(int row, std::vector<int16_t>& ids) {
    const ELEMENT_INFO& info = m_element_info[row];
    const DEV_ELEMENT_ENUM type = info.m_re_type;
    RC_BUCKETS& buckets = m_rc_classifications[row];
    ids.assign(static_cast<std::size_t>(std::max(info.m_nelem, 0)), NO_WIRE_CLASS_ID);
    const bool evaluate = m_echo_files_enabled && m_debug_sample_all_wires_with_length;
    for (int k = 0; k < info.m_nelem; ++k) {
        const unsigned gid = m_dygr_route_info->get_global_id(type, static_cast<unsigned>(k));
        DYGR_FITTER_DELAY_INFO::NODE_RC_PROPERTIES p;
        if (!m_delays->find_node_rc(gid, p)) continue;
        // Rounding comes before the key is formed, so a coarser resolution merges more nodes into
        // one class and lowers the number of paths to simulate.
        if (m_options.m_use_rc_resolution) p.rc_delay = quantise_rc(p.rc_delay, m_options.m_rc_resolution);
        bool created = false;
        WIRE_RC_CLASS* c = classify_wire_rc(p, buckets, created, true);
        const int16_t id = get_or_create_wire_class_id(c);
        ids[k] = id;
        m_wcid_to_re_type_map[id] = type;
        // Nodes are collected for evaluate_wire_classes only when the echo files and the debug
        // flag are both on. Wires of length 1 are left out except for the three types named.
        if (evaluate && gid != DEV_ILLEGAL_GLOBAL_ID &&
            (get_route_element(gid).get_length() > 1 || type == DEV_ELEMENT_LAB_LINE || type == DEV_ELEMENT_LOCAL ||
             type == DEV_ELEMENT_LE_BUFFER)) {
            VX_ASSERT_TEXT(id < MAX_WIRE_CLASS_ID, "wcid < MAX_WIRE_CLASS_ID");
            if (static_cast<std::size_t>(id) < m_wcid_evaluation_gids.size()) m_wcid_evaluation_gids[id].push_back(gid);
        }
        // Runs for every node, so the representative settles over the whole loop. RC properties
        // and the RC map follow it, which keeps the class's RC equal to that of the node actually
        // sampled.
        if (is_better_representative(row, c->sampled_gid, gid)) {
            c->sampled_gid = gid;
            take_properties(*c, p);
            m_wcid_to_rc_map[id] = p.rc_delay;
        }
    }
    if (m_fdi_cache) {
        auto* object = new DYGR_FDI_RE_NODE_RC_SAMPLING_DATA();
        object->set_vec_of_wire_class_id(ids);
        // Filled after the loop, when representatives and node counts are final. The id call finds
        // ids that were given above and creates none here.
        std::map<int16_t, wcid_details> details;
        for (const RC_BUCKET& bucket : buckets)
            for (const auto& entry : bucket) {
                wcid_details d;
                d.sampled_gid = entry.second->sampled_gid;
                d.num_nodes = entry.second->num_nodes;
                d.re_type = type;
                details[get_or_create_wire_class_id(entry.second.get())] = d;
            }
        object->set_wcid_details_map(details);
        m_fdi_cache->add_object(object);
    }
}

// Rebuilds the state that classify_rc_nodes leaves behind, from a cache object instead of a walk
// over all nodes. RC properties are read from the present body for each cached representative;
// ids, representatives and node counts come from the cache.
void DYGR_FITTER_DELAY_INFO_BUILDER::restore_wire_classes(int row, std::vector<int16_t>& ids) {
    const DYGR_FDI_CACHE_OBJECT* object = m_fdi_cache->get_next_object(DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA);
    const DYGR_FDI_RE_NODE_RC_SAMPLING_DATA* data = object ? object->cast_to_re_node_rc_sampling_data() : nullptr;
    VX_ASSERT_TEXT(data != nullptr, "rc_sampling_data != NULL");
    ids = data->get_vec_of_wire_class_id();
    RC_BUCKETS& buckets = m_rc_classifications[row];
    int largest = -1;
    for (const auto& entry : data->get_wcid_details_map()) {
        const int16_t id = entry.first;
        const wcid_details& details = entry.second;
        DYGR_FITTER_DELAY_INFO::NODE_RC_PROPERTIES p;
        // A class cannot be rebuilt without its representative's RC values, so a cache that does
        // not match the device stops the run here.
        if (details.sampled_gid == DEV_ILLEGAL_GLOBAL_ID || !m_delays->find_node_rc(details.sampled_gid, p))
            VX_INTERNAL_ERROR(("FDI cache: the representative " + std::to_string(details.sampled_gid) + " of wire class " +
                               std::to_string(id) + " has no RC properties")
                                  .c_str());
        // The same rounding as at classification, so that keys and stored RC values come out alike
        // for an equal resolution.
        if (m_options.m_use_rc_resolution) p.rc_delay = quantise_rc(p.rc_delay, m_options.m_rc_resolution);
        // Checks what the cache supplies before it is used as an index or key. An id already in
        // the map would make two classes share it, and the later one would take over the delays of
        // the other.
        if (p.length < 0 || p.length >= static_cast<int>(buckets.size()) || id < 0 || id >= MAX_WIRE_CLASS_ID ||
            m_id_to_wire_class_map.count(id))
            VX_INTERNAL_ERROR(("FDI cache: wire class " + std::to_string(id) + " does not fit the element type " +
                               dstr_get_debug_string(m_element_info[row].m_re_type))
                                  .c_str());
        bool created = false;
        WIRE_RC_CLASS* c = classify_wire_rc(p, buckets, created, false);
        c->sampled_gid = details.sampled_gid;
        // classify_wire_rc set the count to 1; the cached count replaces it, because it is the
        // weight of the class in the averages.
        c->num_nodes = details.num_nodes;
        m_wire_class_to_id_map[c] = id;
        m_id_to_wire_class_map[id] = c;
        m_wcid_to_rc_map[id] = c->rc;
        m_wcid_to_re_type_map[id] = details.re_type;
        largest = std::max(largest, static_cast<int>(id));
    }
    // Ids created later continue above every restored one.
    m_num_basic_wcids = std::max(m_num_basic_wcids, largest + 1);
}

// Samples one representative per wire class and weights its delay by the number of nodes in the
// class. The first pass builds or restores the classes, creates the element and hands it to the
// body. The second reuses the classes and records only low-power types.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_rc_node_delays(DEV_ELEMENT_ENUM type) {
    note_call("sample_rc_node_delays");
    const int row = checked_row_of(type);
    size_node_sampling_tables();
    const ELEMENT_INFO& info = m_element_info[row];
    const bool first = !m_first_power_setting_done;
    const bool record = first || m_is_low_power_re.test(type);
    const int max_length = info.m_maximum_length;
    VX_ASSERT_TEXT(max_length >= 0, "max_length >= 0");
    RC_BUCKETS& buckets = m_rc_classifications[row];
    // One bucket for each length from 0 to the maximum. The buckets only ever grow here, so the
    // second pass finds the classes of the first.
    if (buckets.size() < static_cast<std::size_t>(max_length) + 1) buckets.resize(static_cast<std::size_t>(max_length) + 1);
    std::vector<int16_t> ids;
    const bool restored = m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA);
    // Classes depend on RC and not on the power mode, so the second pass neither classifies nor
    // restores again.
    if (first) {
        if (restored) restore_wire_classes(row, ids);
        else classify_rc_nodes(row, ids);
    }

    std::unique_ptr<DYGR_FITTER_DELAY_ELEMENT_RC> owned;
    DYGR_FITTER_DELAY_ELEMENT_RC* element = pass_element(first, info, m_delays, owned);

    DYGR_DELAY max(-1e30f, -1e30f), min(1e30f, 1e30f), rep_min(1e30f, 1e30f), sum(0.0f, 0.0f), rep_sum(0.0f, 0.0f);
    int total_weight = 0, rep_weight = 0, sampled = 0;
    const WIRE_RC_CLASS* best = nullptr;
    std::vector<const WIRE_RC_CLASS*> candidates;
    const bool keep_existing = m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA);
    for (int l = 0; l <= max_length; ++l) {
        for (auto& entry : buckets[l]) {
            WIRE_RC_CLASS* c = entry.second.get();
            VX_ASSERT_TEXT(c != nullptr, "wire_ientry != NULL");
            if (c->sampled_gid == DEV_ILLEGAL_GLOBAL_ID) continue;
            DYGR_DELAY delay;
            std::vector<unsigned> path;
            int idx = -1;
            sample_node_delay(delay, c->sampled_gid, info.m_require_preferred_fanin, info.m_require_preferred_fanout, true,
                              path, idx, !record);
            if (!record) continue;
            const int16_t id = get_or_create_wire_class_id(c);
            // A class whose representative fails is noted and left out of all sums and limits. Its
            // delay keeps its former value.
            if (!delay.is_legal()) {
                m_unsampled_wcids.insert(id);
                continue;
            }
            c->delay = delay;
            if (is_greater(delay, max)) max = delay;
            if (is_greater(min, delay)) min = delay;
            const int w = c->num_nodes;
            // Weighting makes the average one over nodes and not over classes. Classes of 100 ps
            // with 3 nodes and 200 ps with 1 node sum to 500 ps, and 500 / 4 gives 125 ps.
            sum += scaled(delay, static_cast<float>(w));
            total_weight += w;
            ++sampled;
            element->add_simple_delays(l, c->driver_type, c->rc, delay, id, m_current_sampling_power_mode, keep_existing);
            const int length = get_route_element(c->sampled_gid).get_length();
            VX_ASSERT_TEXT(length == l, "re->get_length() == ilength");
            // The representative figures cover classes of the row's representative length. With -1
            // every class takes part, and the representative average then equals the overall one.
            if (info.m_representative_length == -1 || info.m_representative_length == length) {
                if (is_greater(rep_min, delay)) rep_min = delay;
                rep_sum += scaled(delay, static_cast<float>(w));
                rep_weight += w;
            }
            if (is_better_wire_class(row, best, c)) best = c;
            if (candidates.size() < k_max_multicorner_candidates && c->logical_length == info.m_representative_length)
                candidates.push_back(c);
        }
    }
    // Without recording, best is still null and the sums are empty, so nothing below may run.
    if (!record) return;
    print_sampling_statistics(total_weight, sampled, max, min, sum);
    ELEMENT_INFO& out = m_element_info[row];
    out.m_average_delay = total_weight ? divided(sum, static_cast<float>(total_weight)) : sum;
    out.m_minimum_delay = min;
    out.m_maximum_delay = max;
    // No sampled class had the representative length. The overall figures stand in, which also
    // avoids a division by zero and the 1e30 start value.
    if (rep_weight == 0) {
        out.m_average_representative_delay = out.m_average_delay;
        out.m_min_representative_delay = out.m_minimum_delay;
    } else {
        out.m_average_representative_delay = divided(rep_sum, static_cast<float>(rep_weight));
        out.m_min_representative_delay = rep_min;
    }
    // Fails when not a single class gave a legal delay. The steps below start from the
    // representative of this class.
    VX_ASSERT_TEXT(best != nullptr, "best_wire_class != NULL");
    if (first && is_fanout_effect_type(type)) sample_fanout_effect(type, best->sampled_gid, element);
    if (m_options.m_compute_scaling_factors && is_multicorner_type(type)) {
        // The best class is added so that there is a node to sample even when no class has the
        // representative length.
        candidates.push_back(best);
        for (const WIRE_RC_CLASS* c : candidates) sample_multicorner_scaling(c->sampled_gid);
    }
    if (first && is_wire_position_type(type)) sample_wire_position_delays(type, element);
    // BELVOR uses the average over all lengths as its linear delay; the other families use that of
    // the representative length.
    element->set_average_linear_delays(static_cast<int>(m_base_family) == DEV_FAMILY_BELVOR
                                           ? out.m_average_delay
                                           : out.m_average_representative_delay,
                                       m_current_sampling_power_mode);
    if (first) {
        // The ids are kept with the element because write_node_sampling_stats reads them back from
        // it to count the sampled nodes.
        element->set_vec_of_wire_class_id(ids);
        m_delays->add_fitter_delay_element(owned.release());
        if (m_echo_files_enabled && m_debug_sample_all_wires_with_length) evaluate_wire_classes(row);
    }
}

// Measures how much the delays within a class spread, by sampling all nodes collected for it and
// not only the representative. The results are appended to m_wire_class_evaluations.
void DYGR_FITTER_DELAY_INFO_BUILDER::evaluate_wire_classes(int row) {
    const ELEMENT_INFO& info = m_element_info[row];
    for (int w = 0; w < MAX_WIRE_CLASS_ID && static_cast<std::size_t>(w) < m_wcid_evaluation_gids.size(); ++w) {
        std::vector<int> values;
        for (unsigned gid : m_wcid_evaluation_gids[w]) {
            // Ids are numbered across all types and this runs once per row, so the loop also meets
            // classes of other rows. Their nodes are passed over, the value list stays empty and
            // the class is not entered twice.
            if (get_element_type(gid) != info.m_re_type) continue;
            DYGR_DELAY d;
            sample_node_delay(d, gid, info.m_require_preferred_fanin, info.m_require_preferred_fanout, false, false);
            // The fall delay alone is used, cut to whole picoseconds: 152.7 ps counts as 152.
            if (d.is_legal()) values.push_back(static_cast<int>(d.fall_delay / 1e-12f));
        }
        if (values.empty()) continue;
        WIRE_CLASS_EVALUATION e;
        e.re_type = dstr_get_debug_string(info.m_re_type);
        e.wcid = static_cast<int16_t>(w);
        e.min_ps = 9999999;
        e.max_ps = -1;
        long long total = 0;
        for (int v : values) {
            e.min_ps = std::min(e.min_ps, v);
            e.max_ps = std::max(e.max_ps, v);
            total += v;
        }
        const float mean = static_cast<float>(total) / static_cast<float>(values.size());
        float squares = 0.0f;
        // The squared gaps are divided by the count, not by count minus one. Values of 100, 102
        // and 104 have a mean of 102, squares of 8 and a variance of about 2.67. A single value
        // gives 0.
        for (int v : values) squares += (static_cast<float>(v) - mean) * (static_cast<float>(v) - mean);
        e.mean = mean;
        e.variance = squares / static_cast<float>(values.size());
        e.count = static_cast<int>(values.size());
        m_wire_class_evaluations.push_back(e);
    }
}

// Writes one line per element type with the nodes that have a sampled delay out of those not dead.
// It reads what the sampling methods left behind, so it belongs after them.
void DYGR_FITTER_DELAY_INFO_BUILDER::write_node_sampling_stats() {
    note_call("write_node_sampling_stats");
    // Whether each wire-class id has a sampled delay, read once per rc node below.
    std::vector<char> sampled_ids(MAX_WIRE_CLASS_ID + 1, 0);
    for (const auto& entry : m_id_to_wire_class_map)
        if (entry.second && entry.second->delay.is_legal() && entry.first >= 0 && entry.first <= MAX_WIRE_CLASS_ID)
            sampled_ids[static_cast<std::size_t>(entry.first)] = 1;
    std::string text = "#sampled / #non-dead nodes\n";
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        const ELEMENT_INFO& info = m_element_info[row];
        if (m_wire_type[info.m_re_type] == WIRE_TYPE_UNKNOWN) continue;
        // The dead node table may be shorter than the element table; a row beyond its end counts
        // no dead nodes.
        const int non_dead = info.m_nelem - (row < m_num_dead_nodes.size() ? m_num_dead_nodes[row] : 0);
        int sampled = 0;
        switch (info.m_sampling_method) {
        // How a node counts depends on the method. One constant delay covers every living node,
        // the id method counts legal entries in its delay cache, and the RC method counts each
        // node whose class was sampled.
        case 0: sampled = non_dead; break;
        case 1:
            if (row < m_cached_all_route_delay.size())
                for (const DYGR_DELAY& d : m_cached_all_route_delay[row]) sampled += d.is_legal() ? 1 : 0;
            break;
        case 2: {
            const DYGR_FITTER_DELAY_ELEMENT* element = m_delays->get_fitter_delay_element(info.m_re_type);
            const DYGR_FITTER_DELAY_ELEMENT_RC* rc = element ? element->cast_to_rc_pattern() : nullptr;
            // A node counts as sampled if its class has a delay, even though only the
            // representative was simulated. Nodes with a negative id are in no class and add
            // nothing.
            if (rc)
                for (int16_t id : *rc->get_vec_of_wire_class_id())
                    sampled += id >= 0 ? sampled_ids[static_cast<std::size_t>(id)] : 0;
            break;
        }
        default: VX_INTERNAL_ERROR("Unsupported sampling method");
        }
        // A type whose every node is dead has no share to show.
        const int percent = non_dead > 0 ? static_cast<int>(sampled * 100.0 / non_dead) : 0;
        text += std::string(dstr_get_debug_string(info.m_re_type)) + " = " + std::to_string(sampled) + "/" +
                std::to_string(non_dead) + " (" + std::to_string(percent) + "%)\n";
    }
    // A file that cannot be written is skipped without a message.
    dygr_write_text_file_whole(m_file_prefix + "_node_sampling_stats.txt", text);
}
