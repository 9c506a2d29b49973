// The delay builder's route sources and sinks, its physical and sampled
// connection matrices, the routing switch types that may not drive, the
// element types good as switch-sample sources, and the lumped switch pairs
// of each power-setting pass.
#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_builder_type_lists.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"

namespace {

// Works out which routing element types can drive which, and keeps the answers in bit sets that
// the const queries read. Family type lists supply the fixed facts; periphery records, wire types,
// block ports and the chip matrix add what the loaded device shows. Route sources must be settled
// before the connection matrices, which read them in their last step. Block ports write into the
// chip matrix that the connection matrices and the lumped pairs consult, so they belong ahead of
// both.
const uint32_t k_num_types = DEV_ELEMENT_MAX;
// Bounds the forbidden-driver table: a listed switch number at or above this is dropped, and a
// query for it answers false.
const uint32_t k_num_switch_types = 426;

// Flattens an ordered pair into one row-major bit number. With 100 types, 2 driving 3 is bit 203
// and 3 driving 2 is bit 302. Nothing is range-checked: a target of 100 in row 2 would land on bit
// 300, the start of row 3.
uint32_t pair_bit(int from, int to) { return static_cast<uint32_t>(from) * k_num_types + static_cast<uint32_t>(to); }

// Both ends are excluded, so a type that passes is a valid row and column for pair_bit.
bool is_type(int t) { return t > DEV_ELEMENT_INVALID && t < DEV_ELEMENT_MAX; }

}  // namespace

// The size test stands before the bit test so that a query made before init_conn_matrices answers
// false instead of reading an empty bit set.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_physical_connection(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const {
    return is_type(from) && is_type(to) && m_physical_conn_matrix.size() && m_physical_conn_matrix.test(pair_bit(from, to));
}

// Answers true for a subset of the physical connections, because init_conn_matrices sets each
// sampled bit together with its physical one.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_sampled_connection(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const {
    return is_type(from) && is_type(to) && m_sampled_conn_matrix.size() && m_sampled_conn_matrix.test(pair_bit(from, to));
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::is_forbidden_driver(int switch_type, DEV_ELEMENT_ENUM source) const {
    // Switch numbers outside the table count as allowed, and so does any number before
    // init_forbidden_driver_types has run, while the size is 0. The check also covers the index
    // into the exceptions below, which get the same length.
    if (switch_type < 0 || static_cast<uint32_t>(switch_type) >= m_is_forbidden_driver_type.size()) return false;
    return m_is_forbidden_driver_type.test(static_cast<uint32_t>(switch_type)) &&
           m_forbidden_driver_exceptions[switch_type].count(source) == 0;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::init_block_port_types() {
    note_call("init_block_port_types");
    VX_ASSERT_TEXT(m_place_info != nullptr, "m_place_info != 0");
    // Shrinking to 0 first makes the next resize fill the whole set with false, so a repeated call
    // forgets earlier ports. Bits it has put into the chip matrix stay.
    m_is_leim_driven_port_re.resize(0);
    m_is_leim_driven_port_re.resize(k_num_types, false);
    auto present = [this](DEV_ELEMENT_ENUM t) { return m_dygr_route_info->get_num_element(t) > 0; };
    // Drivers without a row in the chip matrix are skipped; the matrix is not grown here.
    auto chip = [this](int f, int t) {
        if (static_cast<std::size_t>(f) < m_chip_conn_matrix.size()) m_chip_conn_matrix[f].set(static_cast<uint32_t>(t));
    };
    // Block ports of port type 2 are driven by LEIMs.
    for (const DYGR_BLK_TYPE_INFO& type_info : m_place_info->get_blk_type_info_list())
        for (const DYGR_BLK_PHYSICAL_IMPLEMENTATION& impl : type_info.get_physical_implementation_list())
            for (const DYGR_BLK_PORT_INFO& port : impl.get_ports()) {
                if (port.get_type() != 2) continue;
                const DEV_ELEMENT_ENUM e = port.get_element_enum();
                // A port counts only if its element is a real type, occurs in the device and has a
                // known wire type. Because presence is settled here,
                // sample_res_implicitly_driven_by_leims can take element 0 of a flagged type.
                if (!is_type(e) || !present(e) || static_cast<std::size_t>(e) >= m_wire_type.size() ||
                    m_wire_type[e] == WIRE_TYPE_UNKNOWN)
                    continue;
                m_is_leim_driven_port_re.set(static_cast<uint32_t>(e));
                chip(DEV_ELEMENT_LEIM, e);
            }
    // add_lumped_switch_pairs reads these bits back to find the drivers of LAB_CLK_INTERNAL.
    if (static_cast<int>(m_base_family) != 48 && present(DEV_ELEMENT_LAB_CLK_INTERNAL)) {
        chip(DEV_ELEMENT_LAB_SEC_MUX, DEV_ELEMENT_LAB_CLK_INTERNAL);
        if (present(DEV_ELEMENT_BLK_CLK_BUF)) chip(DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_LAB_CLK_INTERNAL);
    }
    // add_lumped_switch_pairs tests the same two families for this pair, so a change here needs
    // the same change there.
    if (static_cast<int>(m_base_family) == 15 || static_cast<int>(m_base_family) == 6)
        chip(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_CLKBUF_IN);
}

void DYGR_FITTER_DELAY_INFO_BUILDER::init_route_src_sink() {
    note_call("init_route_src_sink");
    VX_ASSERT_TEXT(m_is_route_src.size() == 0, "m_is_route_src.size() == 0");
    VX_ASSERT_TEXT(m_is_route_sink.size() == 0, "m_is_route_sink.size() == 0");
    m_is_route_src.resize(k_num_types, false);
    m_is_route_sink.resize(k_num_types, false);
    dygr_for_each_listed_type(DYGR_TYPE_LIST_ROUTE_SOURCE, m_base_family, m_family,
                              [&](int t, int) { m_is_route_src.set(static_cast<uint32_t>(t)); });
    dygr_for_each_listed_type(DYGR_TYPE_LIST_ROUTE_SINK, m_base_family, m_family,
                              [&](int t, int) { m_is_route_sink.set(static_cast<uint32_t>(t)); });
    // set_value writes false as well as true, so a periphery record overrules the lists: a listed
    // source whose record has is_src false ends up cleared. The loop must therefore follow the
    // lists.
    for (const periphery_re_type_info& r : m_periphery_re_type_info) {
        if (!is_type(r.re_type)) continue;
        m_is_route_src.set_value(r.re_type, r.is_src);
        m_is_route_sink.set_value(r.re_type, r.is_sink);
    }
    // Interface types end up as both source and sink whatever the lists or records said, because
    // this loop runs last.
    for (uint32_t t = 1; t < m_wire_type.size() && t < k_num_types; ++t)
        if (m_wire_type[t] == WIRE_TYPE_INTERFACE) {
            m_is_route_src.set(t);
            m_is_route_sink.set(t);
        }
}

// The steps after the allocation only set bits. Their order does not change the result, a pair
// added twice does no harm, and no later step can withdraw a connection.
void DYGR_FITTER_DELAY_INFO_BUILDER::init_conn_matrices() {
    note_call("init_conn_matrices");
    VX_ASSERT_TEXT(m_physical_conn_matrix.size() == 0, "m_physical_conn_matrix.size() == 0");
    VX_ASSERT_TEXT(m_sampled_conn_matrix.size() == 0, "m_sampled_conn_matrix.size() == 0");
    if (!in_family_set(DYGR_TYPE_LIST_CONN_FAMILIES)) VX_INTERNAL_ERROR("unsupported architecture");
    // One bit for each ordered pair of types; the row width must stay the factor that pair_bit
    // uses.
    m_physical_conn_matrix.resize(k_num_types * k_num_types, false);
    m_sampled_conn_matrix.resize(k_num_types * k_num_types, false);
    auto both = [this](int f, int t) {
        m_physical_conn_matrix.set(pair_bit(f, t));
        m_sampled_conn_matrix.set(pair_bit(f, t));
    };
    auto present = [this](DEV_ELEMENT_ENUM t) { return m_dygr_route_info->get_num_element(t) > 0; };

    // The fixed connections of every family and of the device's family.
    dygr_for_each_listed_type(DYGR_TYPE_LIST_CONN_BOTH, m_base_family, m_family, both);
    // These pairs enter the physical matrix alone, so is_sampled_connection stays false for them
    // unless another step adds them through both.
    dygr_for_each_listed_type(DYGR_TYPE_LIST_CONN_PHYSICAL, m_base_family, m_family,
                              [this](int f, int t) { m_physical_conn_matrix.set(pair_bit(f, t)); });
    for (uint32_t f = 1; f < m_periphery_conn_matrix.size() && f < k_num_types; ++f)
        for (uint32_t t = 1; t < m_periphery_conn_matrix[f].size() && t < k_num_types; ++t)
            if (m_periphery_conn_matrix[f].test(t)) both(f, t);

    // The clock network's connections, by the clock buffers present.
    if (in_family_set(DYGR_TYPE_LIST_CLOCK_CONNECTIONS)) {
        // The chain to LAB_LINE is as long as the buffers present make it: straight from LAB_CLK,
        // through BLK_CLK_BUF, or through BLK_CLK_BUF and then BLK_CLK_LIM. Only the links of the
        // chosen chain are set here.
        if (!present(DEV_ELEMENT_BLK_CLK_BUF)) {
            both(DEV_ELEMENT_LAB_CLK, DEV_ELEMENT_LAB_LINE);
        } else {
            both(DEV_ELEMENT_LAB_CLK, DEV_ELEMENT_BLK_CLK_BUF);
            both(DEV_ELEMENT_TB_IO_CLK, DEV_ELEMENT_BLK_CLK_BUF);
            both(DEV_ELEMENT_LR_IO_CLK, DEV_ELEMENT_BLK_CLK_BUF);
            if (!present(DEV_ELEMENT_BLK_CLK_LIM)) {
                both(DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_LAB_LINE);
            } else {
                both(DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_BLK_CLK_LIM);
                both(DEV_ELEMENT_BLK_CLK_LIM, DEV_ELEMENT_LAB_LINE);
            }
        }
        if (present(DEV_ELEMENT_SCLK_TO_ROWCLK_BUF)) {
            both(DEV_ELEMENT_SCLK_TO_ROWCLK_BUF, DEV_ELEMENT_LAB_CLK);
            both(DEV_ELEMENT_SCLK_TO_ROWCLK_BUF, DEV_ELEMENT_TB_IO_CLK);
        }
    }
    // Families whose core connectivity comes from the routing graph.
    if (in_family_set(DYGR_TYPE_LIST_CHIP_CORE_CONNECTIONS))
        for (uint32_t f = 1; f < m_chip_conn_matrix.size() && f < k_num_types; ++f) {
            // Both ends must be core wires, so chip connections that touch a type of another wire
            // kind are left out.
            if (m_wire_type[f] != WIRE_TYPE_CORE) continue;
            for (uint32_t t = 1; t < k_num_types; ++t)
                if (m_wire_type[t] == WIRE_TYPE_CORE && m_chip_conn_matrix[f].test(t)) both(f, t);
        }
    // Every route source reaches LAB lines.
    for (uint32_t f = 1; f < k_num_types; ++f)
        if (m_is_route_src.test(f)) both(f, DEV_ELEMENT_LAB_LINE);
}

void DYGR_FITTER_DELAY_INFO_BUILDER::init_forbidden_driver_types() {
    note_call("init_forbidden_driver_types");
    VX_ASSERT_TEXT(m_is_forbidden_driver_type.size() == 0, "m_is_forbidden_driver_type.size() == 0");
    m_is_forbidden_driver_type.resize(k_num_switch_types, false);
    m_forbidden_driver_exceptions.assign(k_num_switch_types, std::set<DEV_ELEMENT_ENUM>());
    dygr_for_each_listed_type(DYGR_TYPE_LIST_FORBIDDEN_DRIVER, m_base_family, m_family, [this](int s, int exception) {
        if (s < 0 || static_cast<uint32_t>(s) >= k_num_switch_types) return;
        m_is_forbidden_driver_type.set(static_cast<uint32_t>(s));
        // An exception of 0 means none. Rows for one switch add up: if switch 7 is listed with
        // exception E, is_forbidden_driver(7, E) is false and other sources get true; a further
        // row for 7 with 0 leaves E exempt.
        if (exception) m_forbidden_driver_exceptions[s].insert(static_cast<DEV_ELEMENT_ENUM>(exception));
    });
}

void DYGR_FITTER_DELAY_INFO_BUILDER::init_good_switch_sources() {
    note_call("init_good_switch_sources");
    VX_ASSERT_TEXT(m_src_re_good_for_switch_sampling.size() == 0, "m_src_re_good_for_switch_sampling.empty()");
    // Types start out good, and all stay so on a family without a threshold.
    m_src_re_good_for_switch_sampling.resize(k_num_types, true);
    // Families whose periphery types with fewer routing elements than the
    // family's count are no good switch sources.
    int threshold = 0;
    // The first nonzero count among the applying rows wins; later rows are ignored.
    dygr_for_each_listed_type(DYGR_TYPE_LIST_GOOD_SOURCE_THRESHOLD, m_base_family, m_family, [&threshold](int, int n) {
        if (threshold == 0) threshold = n;
    });
    if (threshold == 0) return;
    // Reaching the threshold is enough: with 10, a periphery type of 9 elements is cleared and one
    // of 10 stays. Types of other wire kinds keep their bit whatever their count.
    for (uint32_t t = 1; t < k_num_types && t < m_wire_type.size(); ++t)
        if (m_wire_type[t] == WIRE_TYPE_PERIPHERY &&
            m_dygr_route_info->get_num_element(static_cast<DEV_ELEMENT_ENUM>(t)) < static_cast<unsigned>(threshold))
            m_src_re_good_for_switch_sampling.clear(t);
}

void DYGR_FITTER_DELAY_INFO_BUILDER::add_lumped_switch_pairs(SWITCH_MAP& re_pair_map) {
    note_call("add_lumped_switch_pairs");
    auto present = [this](int t) { return is_type(t) && m_dygr_route_info->get_num_element(static_cast<DEV_ELEMENT_ENUM>(t)) > 0; };
    // Indexing the map creates a missing pair and leaves the other fields of an existing one
    // alone, so marking a pair twice is harmless.
    auto lump = [&re_pair_map](int f, int t) {
        re_pair_map[DYGR_ELEM_PAIR(static_cast<DEV_ELEMENT_ENUM>(f), static_cast<DEV_ELEMENT_ENUM>(t))]
            .is_front_delay_lumped = true;
    };
    // Until init_transitive_re has sized the set, no type counts as transitive.
    auto transitive = [this](uint32_t t) { return t < m_is_transitive_re.size() && m_is_transitive_re.test(t); };
    for (uint32_t f = 1; f < m_periphery_conn_matrix.size() && f < k_num_types; ++f) {
        // A periphery pair is lumped only if both ends occur in the device and neither is
        // transitive.
        if (transitive(f) || !present(static_cast<int>(f))) continue;
        for (uint32_t t = 1; t < k_num_types; ++t)
            if (m_periphery_conn_matrix[f].test(t) && !transitive(t) && present(static_cast<int>(t))) lump(f, t);
    }
    if (present(DEV_ELEMENT_LEIM))
        for (uint32_t t = 1; t < m_is_leim_driven_port_re.size(); ++t)
            if (m_is_leim_driven_port_re.test(t) && present(static_cast<int>(t))) lump(DEV_ELEMENT_LEIM, t);
    if (present(DEV_ELEMENT_LAB_CLK_INTERNAL))
        for (uint32_t f = 1; f < m_chip_conn_matrix.size() && f < k_num_types; ++f)
            if (present(static_cast<int>(f)) && m_chip_conn_matrix[f].test(DEV_ELEMENT_LAB_CLK_INTERNAL))
                lump(f, DEV_ELEMENT_LAB_CLK_INTERNAL);
    const int base = m_base_family;
    if ((base == 15 || base == 6) && present(DEV_ELEMENT_LAB_LINE) && present(DEV_ELEMENT_CLKBUF_IN))
        lump(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_CLKBUF_IN);
    // The clock network's pairs, on the families whose matrices have its connections.
    if (!in_family_set(DYGR_TYPE_LIST_CLOCK_CONNECTIONS)) return;
    if (present(DEV_ELEMENT_BLK_CLK_BUF)) {
        // init_conn_matrices connects all three clock types to the buffer without asking whether
        // they occur; here each is tested, so no map entry appears for a clock type the device
        // lacks.
        for (int f : {DEV_ELEMENT_LAB_CLK, DEV_ELEMENT_LR_IO_CLK, DEV_ELEMENT_TB_IO_CLK})
            if (present(f)) lump(f, DEV_ELEMENT_BLK_CLK_BUF);
        if (present(DEV_ELEMENT_BLK_CLK_LIM)) {
            lump(DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_BLK_CLK_LIM);
            lump(DEV_ELEMENT_BLK_CLK_LIM, DEV_ELEMENT_LAB_LINE);
        } else {
            lump(DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_LAB_LINE);
        }
    } else if (present(DEV_ELEMENT_LAB_CLK) && present(DEV_ELEMENT_LAB_LINE)) {
        lump(DEV_ELEMENT_LAB_CLK, DEV_ELEMENT_LAB_LINE);
    }
    if (present(DEV_ELEMENT_SCLK_TO_ROWCLK_BUF)) {
        if (present(DEV_ELEMENT_LAB_CLK)) lump(DEV_ELEMENT_SCLK_TO_ROWCLK_BUF, DEV_ELEMENT_LAB_CLK);
        if (present(DEV_ELEMENT_TB_IO_CLK)) lump(DEV_ELEMENT_SCLK_TO_ROWCLK_BUF, DEV_ELEMENT_TB_IO_CLK);
    }
}
