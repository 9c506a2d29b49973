// The builder's last step over the switch delays: the table of distinct
// switch delays (one per whole picosecond) is compressed to a resolution at
// which at most 1000 values remain, every id of the three switch maps is
// renumbered to its compressed id, and the body receives the switch
// properties, the compressed lookup and the resolution.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "diagpost.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"

namespace {

const std::size_t k_max_compressed_delays = 1000;
const float k_max_delay_resolution = 1e-11f;
const float k_ps = 1e-12f;
const int k_num_settings = 2;
static_assert(CDB_PWR_TILE_SETTING_MAX == k_num_settings, "two power settings");

// round(d / r), half away from zero, every step in single precision.
int64_t round_to_resolution(float d, float r) {
    const float sign = d >= 0.0f ? 1.0f : -1.0f;
    const float half = (sign * r) * 0.5f;
    const float shifted = half + d;
    const float quotient = shifted / r;
    return static_cast<int64_t>(quotient);
}

// The distinct rounded values of the delays, ascending.
void rounded_values(const std::vector<float>& delays, float r, std::vector<int64_t>& out) {
    out.clear();
    out.reserve(delays.size());
    for (float d : delays) out.push_back(round_to_resolution(d, r));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// An id pair is set when neither id is 65535.
bool is_set(const DYGR_DELAY_ID_PAIR& ids) { return ids.is_legal(); }

int16_t converted(int16_t id, const std::vector<uint16_t>& conv) {
    const int old_id = static_cast<uint16_t>(id);
    VX_ASSERT_TEXT(old_id >= 0 && old_id < static_cast<int>(conv.size()),
                   "old_id >= 0 && old_id < static_cast<int>(m_id_conv_lookup.size())");
    return static_cast<int16_t>(conv[old_id]);
}

void renumber(DYGR_MULTI_DELAY_ID_PAIR& ids, int setting, const std::vector<uint16_t>& conv) {
    DYGR_DELAY_ID_PAIR& pair = ids[setting];
    if (!is_set(pair)) return;
    pair.rise_delay_id = converted(pair.rise_delay_id, conv);
    pair.fall_delay_id = converted(pair.fall_delay_id, conv);
}

}  // namespace

void DYGR_FITTER_DELAY_INFO_BUILDER::compress_switch_delays(const std::vector<float>& delays,
                                                            std::vector<uint16_t>& id_conv_lookup,
                                                            std::vector<int32_t>& compressed_lookup,
                                                            int32_t& resolution_ps) {
    float r = k_ps;
    std::vector<int64_t> set_values;
    rounded_values(delays, r, set_values);
    while (set_values.size() > k_max_compressed_delays) {
        r *= 2.0f;
        rounded_values(delays, r, set_values);
    }
    // The resolution is a power of two picoseconds (r doubles exactly from
    // 1 ps), so each compressed delay is its value times that many whole
    // picoseconds, exact: the product taken in floats and truncated could
    // land one picosecond low (61 ps as 60).
    const int64_t step_ps = static_cast<int64_t>(r / k_ps);
    compressed_lookup.clear();
    compressed_lookup.reserve(set_values.size());
    for (int64_t v : set_values) compressed_lookup.push_back(static_cast<int32_t>(v * step_ps));
    id_conv_lookup.clear();
    id_conv_lookup.reserve(delays.size());
    for (float d : delays) {
        const int64_t v = round_to_resolution(d, r);
        const auto it = std::lower_bound(set_values.begin(), set_values.end(), v);
        VX_ASSERT_TEXT(it != set_values.end() && *it == v, "map_iter != set_values.end()");
        id_conv_lookup.push_back(static_cast<uint16_t>(it - set_values.begin()));
    }
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "switch delay compression results:");
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "number of switches = %d", static_cast<int>(set_values.size()));
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "resolution = %d ps", static_cast<int>(r / k_ps));
    VX_ASSERT_TEXT(r <= k_max_delay_resolution, "resolution <= MAX_DELAY_RESOLUTION");
    resolution_ps = static_cast<int32_t>(r / k_ps);
}

void DYGR_FITTER_DELAY_INFO_BUILDER::finish_switch_delays(SWITCH_MAP& re_pair_map, GID_SWITCH_MAP& gid_map,
                                                          WCID_SWITCH_MAP& wcid_map) {
    compress_switch_delays(m_switch_delay_lookup, m_id_conv_lookup, m_compressed_switch_delay_lookup,
                           m_switch_delay_resolution);
    for (int setting = 0; setting < k_num_settings; ++setting) {
        for (auto& entry : re_pair_map) renumber(entry.second.delay_id, setting, m_id_conv_lookup);
        for (auto& entry : gid_map) renumber(entry.second, setting, m_id_conv_lookup);
        for (auto& entry : wcid_map) renumber(entry.second, setting, m_id_conv_lookup);
    }
    const bool wc_sampling = m_options.m_use_wire_class_switch_sampling;
    const char* const unset_text = "illegal switch/power mode combination";
    for (const auto& entry : re_pair_map) {
        const bool set0 = is_set(entry.second.delay_id[0]);
        if (wc_sampling) VX_ASSERT_TEXT(set0, unset_text);
        if (set0) m_delays->add_switch_property(entry.first.from, entry.first.to, entry.second);
    }
    for (const auto& entry : gid_map) {
        if (wc_sampling) VX_ASSERT_TEXT(is_set(entry.second[0]), unset_text);
        for (int setting = 0; setting < k_num_settings; ++setting)
            if (is_set(entry.second[setting]))
                m_delays->add_gid_based_switch_property(entry.first.first, entry.first.second, entry.second[setting],
                                                        static_cast<CDB_PWR_TILE_SETTING_ENUM>(setting));
    }
    for (const auto& entry : wcid_map) {
        if (wc_sampling) VX_ASSERT_TEXT(is_set(entry.second[0]), unset_text);
        for (int setting = 0; setting < k_num_settings; ++setting)
            if (is_set(entry.second[setting]))
                m_delays->add_rc_based_switch_property(entry.first.first, entry.first.second, entry.second[setting],
                                                       static_cast<CDB_PWR_TILE_SETTING_ENUM>(setting));
    }
    m_delays->set_switch_delay_lookup(m_compressed_switch_delay_lookup);
    m_delays->set_switch_delay_resolution(m_switch_delay_resolution);
}
