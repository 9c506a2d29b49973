// The delay builder's object, its construction and the order of its stages.
#include "dygr_fitter_delay_info_builder.h"

#include <cstddef>
#include <cstdio>
#include <memory>

#include "blockenumtext.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_family_manager.h"
#include "diagpost.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_text_file.h"
#include "dygr_tim_interface.h"
#include "familyhelper.h"
#include "routinggraph.h"
#include "startupopts.h"

// Builds the routing-delay model of one die by sampling paths through a timing interface and
// handing the results to the delay body it was given. The constructor takes the route, place and
// route-timing views from the body's die and settles the options. After that, build() loads or
// creates the cache, sets up the lookup tables, runs one sampling pass per power setting and then
// finishes the switch delays. The passes share one set of switch maps, and
// m_first_power_setting_done keeps once-only work in the first pass. Each stage is also recorded
// with its start time and path count, from which a summary file is written at the end.
static_assert(sizeof(DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS) == 36, "nine 32-bit words");
// These checks pin fields to 32-bit words: word 8 starts at byte 8 * 4 = 32 and ends the 36-byte
// struct. Inserting, resizing or reordering a field stops the build here.
static_assert(offsetof(DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS, m_num_fanout_samples) == 4, "word 1");
static_assert(offsetof(DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS, m_compute_scaling_factors) == 8, "word 2");
static_assert(offsetof(DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS, m_wc_instance_threshold) == 24, "word 6");
static_assert(offsetof(DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS, m_use_rc_resolution) == 28, "word 7");
static_assert(offsetof(DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS, m_rc_resolution) == 32, "word 8");

namespace {

const char* const k_stage_line = "************************************************************************";
const DEV_BASIC_INFO_INT_DATA_ENUM k_z_location_key = static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(50);
const int k_location_z = 15;
// Used as a vector size, so the valid indexes run from 0 to 32766.
const int k_num_wire_class_ids = 32767;

// The families that always build with the new wire fragging and sampling-path construction.
bool is_new_construction_family(DEV_FAMILY_ENUM family) {
    // The cast lets the labels be plain numbers. Family 51 has to stay in this list:
    // read_builder_switches asserts the new sampling-path construction for it, which would
    // otherwise depend on a configuration switch.
    switch (static_cast<int>(family)) {
    case 50: case 7: case 42: case 51: case 14: case 44: case 49: case 16: case 48:
        return true;
    default:
        return false;
    }
}

// Whole seconds, so a stage that starts and ends within the same second is reported as 0.
int64_t now_seconds() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

// ---- construction ------------------------------------------------------------

DYGR_FITTER_DELAY_INFO_BUILDER::DYGR_FITTER_DELAY_INFO_BUILDER(DYGR_FITTER_DELAY_INFO_BODY* delays,
                                                               const BUILDER_OPTIONS* options) {
    VX_ASSERT_TEXT(options != nullptr, "options != NULL");
    // The options are copied, so the adjustments made later in read_builder_switches do not reach
    // the caller's struct.
    m_options = *options;
    m_delays = delays;
    VX_ASSERT_TEXT(m_delays != nullptr, "m_delays != NULL");

    DEV_DIE_INFO* die = m_delays->get_die_info();
    // A missing die makes both pointers null, and the assertions below then report it instead of
    // the code dereferencing it here.
    m_dev_device = die ? die->get_body()->get_device() : nullptr;
    m_dygr_die_info = die ? die->cast_to_wrz_die_info() : nullptr;
    VX_ASSERT_TEXT(m_dygr_die_info != nullptr, "m_dygr_die_info != 0");
    VX_ASSERT_TEXT(m_dev_device != nullptr, "m_dev_device != NULL");
    const DEV_BASIC_INFO* basic = m_dev_device->get_basic_info();
    VX_ASSERT_TEXT(basic != nullptr, "basic_info != NULL");

    m_dygr_route_timing_info = m_dygr_die_info->get_route_timing_info();
    VX_ASSERT_TEXT(m_dygr_route_timing_info != nullptr, "m_dygr_route_timing_info != 0");
    // The route-timing data must be loaded before a builder is created; the constructor only
    // checks for it.
    VX_ASSERT_TEXT(m_dygr_route_timing_info->is_data_loaded(), "m_dygr_route_timing_info->is_data_loaded()");
    m_place_info = m_dygr_die_info->get_place_info();
    VX_ASSERT_TEXT(m_place_info != nullptr, "m_place_info != NULL");
    m_dygr_route_info = m_dygr_die_info->get_route_info();
    VX_ASSERT_TEXT(m_dygr_route_info != nullptr, "m_dygr_route_info != NULL");

    // The validity test comes first so that the value is read only when the device has this key;
    // without it the flag is false.
    m_arch_use_z_coordinates =
        basic->is_valid_int_enum(k_z_location_key) && basic->get_int_data(k_z_location_key) == k_location_z;

    // This list and the element-list info below belong to the die's route data. The destructor
    // does not free them, so the die must outlive the builder.
    m_vector_route_elements_ptr = m_dygr_route_info->get_element_list();
    VX_ASSERT_TEXT(m_vector_route_elements_ptr != nullptr, "m_vector_route_elements_ptr != NULL");
    m_vector_route_element_list_info_ptr = m_dygr_route_info->get_body()->get_route_element_list_info();
    VX_ASSERT_TEXT(m_vector_route_element_list_info_ptr != nullptr, "m_vector_route_element_list_info_ptr != NULL");

    m_family = basic->get_internal_family_view()->get_internal_family_enum();
    m_base_family = DEV_FAMILY_MANAGER().get_base_family_enum(m_family);

    // For a listed family both features are on and the configuration switches are not consulted.
    // This must come before read_builder_switches, which reads m_family and the sampling-path
    // flag.
    const bool new_family = is_new_construction_family(m_family);
    m_use_new_wire_fragging = new_family || cfg_is_on("fdi_enable_new_wire_fragging");
    m_use_new_sampling_path_construction = new_family || cfg_is_on("fdi_enable_new_sampling_path_construction");

    read_builder_switches();

    m_tim_interface_ptr = new DYGR_TIM_INTERFACE(m_dev_device, m_options.m_compute_scaling_factors);
    // The destructor does not run for a constructor that stops: the timing interface goes here then.
    try {
        finish_construction(basic);
    } catch (...) {
        delete m_tim_interface_ptr;
        m_tim_interface_ptr = nullptr;
        throw;
    }
}

// Runs with the die views and the timing interface already in place. An exception from any step
// here reaches the constructor's catch block, which deletes the interface.
void DYGR_FITTER_DELAY_INFO_BUILDER::finish_construction(const DEV_BASIC_INFO* basic) {
    std::string prefix = dstr_get_debug_string(static_cast<DEV_DEVICE_ENUM>(basic->get_body()->get_enum_data(
        static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0))));
    prefix += DMGR_UTILITY::get_speed_grade_timing_model_string(0, DMGR_UTILITY::get_loaded_timing_model_enum(0), false);
    // Leads the name of the stage file: a prefix "abc" gives "abc_stage_info.txt".
    m_file_prefix = prefix;

    init_transitive_re();
    init_route_block_interfaces();
    init_low_power_re();

    m_echo_files_enabled = cfg_is_on("fdi_enable_echo_files_during_generation");
    m_debug_sample_all_wires_with_length = cfg_is_on("fdi_debug_sample_all_wires_with_length");
    // Space for the evaluation data is reserved only when both switches are on, the same condition
    // under which the first pass writes the evaluation file.
    if (m_echo_files_enabled && m_debug_sample_all_wires_with_length) m_wcid_evaluation_gids.resize(k_num_wire_class_ids);
}

// noexcept(false) lets an exception leave the destructor; under the default rule it would
// terminate the program. The cache goes into a unique_ptr first so that it is freed on that path
// too. The delay body is not owned and is only forgotten.
DYGR_FITTER_DELAY_INFO_BUILDER::~DYGR_FITTER_DELAY_INFO_BUILDER() noexcept(false) {
    std::unique_ptr<DYGR_FDI_CACHE> cache(m_fdi_cache);
    m_fdi_cache = nullptr;
    VX_ASSERT_TEXT(m_tim_interface_ptr != nullptr, "m_tim_interface_ptr != NULL");
    delete m_tim_interface_ptr;
    m_tim_interface_ptr = nullptr;
    m_delays = nullptr;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::read_builder_switches() {
    m_options.m_dump_connection_lookup_table =
        cfg_is_on("fdi_builder_dump_connection_lookup_table", m_options.m_dump_connection_lookup_table);
    // Replaces whatever the caller passed: rise/fall support is a property of the body.
    m_options.m_has_risefall_support = m_delays->has_risefall_support();
    if (static_cast<int>(m_family) == 51)
        VX_ASSERT_TEXT(m_use_new_sampling_path_construction, "m_use_new_sampling_path_construction");
    // The new construction overrides the caller's resolution settings; with the old one they stay
    // as passed.
    if (m_use_new_sampling_path_construction) {
        m_options.m_use_rc_resolution = true;
        m_options.m_rc_resolution = 1e-13f;
    }
}

// ---- the sequence ------------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BUILDER::note_call(const char* stage) { m_stage_calls.push_back(stage); }

void DYGR_FITTER_DELAY_INFO_BUILDER::build() {
    build_setup();
    if (cfg_is_on("fdi_builder_sample_test_route")) sample_test_routes();

    // One set of maps spans both passes, so the second works on what the first collected, and
    // finish_switch_delays sees the results of both.
    std::unique_ptr<SWITCH_MAPS> maps(new SWITCH_MAPS());
    run_power_setting_pass(static_cast<CDB_PWR_TILE_SETTING_ENUM>(0), *maps);
    // Setting 0 has to go first, since the classification, the RC map and the cache file are
    // produced only in the first pass.
    if (m_has_low_power_mode) run_power_setting_pass(static_cast<CDB_PWR_TILE_SETTING_ENUM>(1), *maps);

    finish_switch_delays(maps->re_pair, maps->gid, maps->wcid);
    // A closing marker: a stage's duration is the distance to the next record, so without it the
    // last real stage would be missing from the file written next.
    record_stage("end_of_fdi_delay_sampling");
    write_stage_info_file();
    // The one-step index of the lookup table and the dense element types
    // served the passes' walks; later lookups go through the table's rows and
    // the routing graph. The route experiments' edge places served their searches.
    std::vector<connection_lookup*>().swap(m_lookup_by_element);
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<uint16_t>().swap(m_element_type_by_index);
    release_step_displacements();
    if (cfg_is_on("fdi_builder_only_build_one_fdi")) VX_INTERNAL_ERROR("finished building one FDI");
    // The pointer refers into maps, which is destroyed on return, so it must not be left set.
    m_switch_map = nullptr;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::run_power_setting_pass(CDB_PWR_TILE_SETTING_ENUM setting, SWITCH_MAPS& maps) {
    if (m_fdi_cache) m_fdi_cache->reset_object_iterators();
    VX_ASSERT_TEXT(setting >= 0 && setting < CDB_PWR_TILE_SETTING_MAX,
                   "pwr_setting >= 0 && pwr_setting < CDB_PWR_TILE_SETTING_MAX");
    const std::string s = astr_get_user_string(setting);
    m_current_sampling_power_mode = setting;
    // Without a low-power mode the timing interface is never told a setting from here and keeps
    // the one it has.
    if (m_has_low_power_mode) {
        VX_ASSERT_TEXT(m_tim_interface_ptr != nullptr, "m_tim_interface_ptr != 0");
        m_tim_interface_ptr->set_pwr_tile_setting(setting);
    }

    record_stage("node_delay_sampling : " + s);
    sample_node_delays();
    if (!m_first_power_setting_done && m_echo_files_enabled) {
        write_wire_class_summary_file();
        if (m_debug_sample_all_wires_with_length) write_wire_class_evaluation_file();
    }
    VX_ASSERT_TEXT(m_num_general_routes_sampled == 0, "m_num_general_routes_sampled == 0");
    // Fixes the number of routes that node sampling produced. If it left 40, the value stays 40
    // during the switch stages even if m_sampled_routes grows.
    m_num_general_routes_sampled = static_cast<int>(m_sampled_routes.size());

    record_stage("sample_characteristic_switch_delays : " + s);
    sample_characteristic_switch_delays();
    record_stage("sample_periphery_switch_delays : " + s);
    sample_periphery_switch_delays();

    // The sums are new for each pass, so one power setting's totals do not run into the next.
    std::unique_ptr<WC_SWITCH_DELAY_SUMS> sums(new WC_SWITCH_DELAY_SUMS());
    add_lumped_switch_pairs(maps.re_pair);
    // Gives the stages that take no map argument a way to the element-pair map.
    m_switch_map = &maps.re_pair;

    record_stage("sample_wire_class_based_switch_delays : " + s);
    sample_wire_class_based_switch_delays(maps.wcid, maps.re_pair, *sums);
    record_stage("sample_res_implicitly_driven_by_leims : " + s);
    sample_res_implicitly_driven_by_leims();
    record_stage("sample_special_re_to_re_switches : " + s);
    sample_special_re_to_re_switches();
    // The classification is made once, before the first annotation, and the second pass reuses it.
    if (!m_first_power_setting_done) classify_switch_sampling_types();
    annotate_switch_delays(maps.wcid, maps.gid, maps.re_pair, *sums);
    record_stage("sample_additional_switch_delays : " + s);
    sample_leim_switch_adjustment_delays();
    sample_lab_output_mode_delta_delays();

    if (!m_first_power_setting_done) {
        // Set this late because the earlier checks in this pass, including the one in
        // sample_node_delays, must still see false.
        m_first_power_setting_done = true;
        // A cache that came from its file is not written again. A new one is saved here, before
        // any second pass, so it holds first-pass data only.
        if (m_fdi_cache && !m_fdi_cache->is_data_loaded_from_pdb()) {
            record_stage("saving to FDI cache");
            const bool success = m_fdi_cache->write_data_to_pdb();
            VX_ASSERT_TEXT(success, "success");
        }
    }
    // Both resets are needed by a following pass, which asserts a zero count and takes the new
    // count from the size of the vector.
    m_num_general_routes_sampled = 0;
    m_sampled_routes.clear();
}

void DYGR_FITTER_DELAY_INFO_BUILDER::build_setup() {
    VX_ASSERT_TEXT(m_delays != nullptr, "m_delays != NULL");
    load_fdi_cache();
    setup();
}

void DYGR_FITTER_DELAY_INFO_BUILDER::mark_node_sampling_kinds_loaded() {
    // There is no cache object when the configuration switch disables it.
    if (!m_fdi_cache) return;
    m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT);
    m_fdi_cache->set_data_loaded(true);
    m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA);
    m_fdi_cache->set_data_loaded(true);
    m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL);
    m_fdi_cache->set_data_loaded(true);
}

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_node_delays() {
    for (const ELEMENT_INFO& row : m_element_info) {
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "RE : %s", dstr_get_debug_string(row.m_re_type));
        // Each element row names its own method: a row with 2, for example, goes to
        // sample_rc_node_delays. Any value other than 0, 1 or 2 is an internal error.
        switch (row.m_sampling_method) {
        case 0: sample_constant_node_delays(row.m_re_type); break;
        case 1: sample_id_node_delays(row.m_re_type); break;
        case 2: sample_rc_node_delays(row.m_re_type); break;
        default: VX_INTERNAL_ERROR("Unsupported sampling method");
        }
    }
    // Comes after the whole loop, so sampling that stops halfway does not leave the cache kinds
    // marked as loaded.
    mark_node_sampling_kinds_loaded();
    if (!m_first_power_setting_done) {
        write_node_sampling_stats();
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "rc resolution = %g\n", static_cast<double>(m_options.m_rc_resolution));
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "number of basic wcids = %d\n", m_num_basic_wcids);
        // The body takes a copy, so changes made to m_wcid_to_rc_map in a second pass are not
        // handed over here.
        m_delays->set_wcid_to_rc_map(m_wcid_to_rc_map);
    }
}

void DYGR_FITTER_DELAY_INFO_BUILDER::setup() {
    index_element_types();
    record_stage("setup_periphery_sampling_data");
    assign_wire_types();
    setup_periphery_re_info();
    init_block_port_types();

    record_stage("setup_data_for_building_connection_lookup_table");
    m_num_cached_dev_elements = build_element_table(true);
    init_route_src_sink();
    // The second call's result is dropped, so m_num_cached_dev_elements keeps the count from the
    // first call, made before the route sources and sinks were set up.
    build_element_table(false);
    init_conn_matrices();
    init_forbidden_driver_types();
    init_good_switch_sources();

    record_stage("building_connection_lookup_table");
    build_connection_lookup_table();
}

void DYGR_FITTER_DELAY_INFO_BUILDER::load_fdi_cache() {
    if (cfg_is_on("fdi_builder_disable_fdi_cache")) return;
    record_stage("loading FDI cache");
    m_fdi_cache = DYGR_FDI_CACHE::load_data(m_dygr_die_info);
    if (m_fdi_cache) {
        m_fdi_cache->dump_stats();
    } else {
        // With no stored cache, an empty one is bound to the die for the first pass to fill and
        // save. Either way the builder owns the object and the destructor deletes it.
        m_fdi_cache = new DYGR_FDI_CACHE();
        m_fdi_cache->set_die_info(m_dygr_die_info);
    }
}

void DYGR_FITTER_DELAY_INFO_BUILDER::record_stage(const std::string& name) {
    FDI_STAGE_INFO info;
    info.name = name;
    info.start_time = now_seconds();
    // A running total since the timing interface began counting, not the number for this stage;
    // write_stage_info_file takes the differences.
    info.num_paths_sampled = static_cast<int32_t>(m_tim_interface_ptr->get_num_fdi_paths_sampled());
    m_stage_info.push_back(info);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", k_stage_line);
    // The time shown is relative to the first record. The new record is already in the list, so
    // front() exists and the first stage prints 0.
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Stage=%s, start_time=%d, num_fdi_paths_sampled=%d", name.c_str(),
                    static_cast<int>(info.start_time - m_stage_info.front().start_time), info.num_paths_sampled);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", k_stage_line);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
}

void DYGR_FITTER_DELAY_INFO_BUILDER::write_stage_info_file() const {
    // Also protects the front() and back() calls below, which need at least one record.
    if (m_stage_info.empty()) return;
    std::string text;
    char line[256];
    std::snprintf(line, sizeof line, "%-53s %10s %15s\n", "STAGE", "TIME", "SAMPLED_PATHS");
    text += line;
    // Each row is the difference between neighbouring records. Starts of 100, 130 and 190 with
    // totals of 0, 50 and 80 give rows of 30 s with 50 paths and 60 s with 30 paths. Writing i + 1
    // on the left avoids an unsigned subtraction.
    for (std::size_t i = 0; i + 1 < m_stage_info.size(); ++i) {
        const FDI_STAGE_INFO& a = m_stage_info[i];
        const FDI_STAGE_INFO& b = m_stage_info[i + 1];
        std::snprintf(line, sizeof line, "%-53s %10d %15d\n", a.name.c_str(),
                      static_cast<int>(b.start_time - a.start_time), b.num_paths_sampled - a.num_paths_sampled);
        text += line;
    }
    // The rule matches the table width: 53 + 1 + 10 + 1 + 15 = 80 columns.
    text += std::string(80, '=') + "\n";
    // For the same example this prints 90 and 80. The path column is the last running total, so
    // paths sampled before the first record would count here but in no row above.
    std::snprintf(line, sizeof line, "%-53s %10d %15d\n", "ALL",
                  static_cast<int>(m_stage_info.back().start_time - m_stage_info.front().start_time),
                  m_stage_info.back().num_paths_sampled);
    text += line;
    // A file that cannot be written is skipped without a message.
    dygr_write_text_file_whole(m_file_prefix + "_stage_info.txt", text);
}
