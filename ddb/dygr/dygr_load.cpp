// Loading a delay model into a body: from the family's archive (one segment
// per timing corner), from FDI text (read aside, then swapped in), through the
// delay builder, or through the outside builder library; the facade's
// corner handling over them and the C entry points that load.
#include <chrono>
#include <list>
#include <memory>
#include <utility>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_family_manager.h"
#include "dev_path.h"
#include "diagpost.h"
#include "dygr_fdi_routes.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_fitter_delay_info_parser.h"
#include "heapsvc.h"
#include "lockkit.h"
#include "routinggraph.h"

namespace {

// The trait load_data_from_ascii tests to choose its route: a family with it goes to the outside
// library, any other reads the FDI text or builds in process.
const DEV_FAMILY_TRAIT_ENUM k_ddb_fdi_support = static_cast<DEV_FAMILY_TRAIT_ENUM>(180);
// The outside builder library of the families with k_ddb_fdi_support.
const char* const k_builder_library = "delaymaker";

// Shared by all bodies. While null, load_data_from_ascii uses DYGR_FITTER_DELAY_INFO_BUILDER;
// nothing here deletes the builder, so whoever sets it keeps it alive while it is set.
DYGR_FITTER_DELAY_INFO_BODY::DELAY_BUILDER* s_delay_builder = nullptr;

// Whole seconds, cut and not rounded: a load of 1.9 s is logged as 1. The steady clock keeps the
// figure right when the system time is changed during a load.
int seconds_since(std::chrono::steady_clock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
}

// Callers dereference the result at once, so a die without basic info has to stop here.
const DEV_BASIC_INFO* checked_basic_info(const DYGR_DIE_INFO* die) {
    const DEV_BASIC_INFO* basic_info = dygr_fdi_basic_info(die);
    VX_ASSERT_TEXT(basic_info != nullptr, "basic_info != NULL");
    return basic_info;
}

// The builder reads the die's place, route and route-timing views loaded;
// a view the die lacks or that does not load is an internal error.
void load_die_views(DYGR_DIE_INFO* die) {
    // The load itself runs inside the assertion's condition, here and for the two views below, so
    // these lines do the work as well as check it. The null test comes first and keeps load_data
    // from being called on a missing view.
    DYGR_PLACE_INFO* place = die->get_place_info();
    VX_ASSERT_TEXT(place != nullptr && place->load_data(), "place_info->load_data()");
    DYGR_ROUTE_INFO* route = die->get_route_info();
    VX_ASSERT_TEXT(route != nullptr && route->load_data(), "route_info->load_data()");
    DYGR_ROUTE_TIMING_INFO* timing = die->get_route_timing_info();
    VX_ASSERT_TEXT(timing != nullptr && timing->load_data(), "route_timing_info->load_data()");
}

// Loads the outside builder library by its full path, calls one of its
// functions and unloads it; a library or function not found is an internal
// error with the loader's text.
template <typename FN, typename... ARGS>
void call_builder_library(const char* function, ARGS... args) {
    const std::string path = DYGR_FITTER_DELAY_INFO_BODY::delay_builder_library_path();
    THR_DRL_HANDLE handle = thr_drl_load(path.c_str());
    if (!handle) VX_INTERNAL_ERROR(thr_drl_get_error());
    // The cast is unchecked: FN, which each caller spells out, has to match the signature the
    // library exports under this name.
    FN fn = reinterpret_cast<FN>(thr_drl_find_function(handle, function));
    if (!fn) {
        // The text is copied before the unload, since that is another loader call and may replace
        // the loader's last error.
        std::string error = thr_drl_get_error();
        thr_drl_unload(handle);
        VX_INTERNAL_ERROR(error.c_str());
    }
    // The function's code lives in the library, so the unload has to wait until it returns.
    // Arguments go by value; a pointer among them has to stay valid for the call only.
    fn(args...);
    thr_drl_unload(handle);
}

}  // namespace

// ---- body ----------------------------------------------------------------------

DYGR_FITTER_DELAY_INFO_BODY::DELAY_BUILDER* DYGR_FITTER_DELAY_INFO_BODY::set_delay_builder(DELAY_BUILDER* builder) {
    // The previous builder is handed back so that a caller can put its own in place for a while
    // and then restore the old one. Passing null returns to the built-in builder.
    DELAY_BUILDER* previous = s_delay_builder;
    s_delay_builder = builder;
    return previous;
}

std::string DYGR_FITTER_DELAY_INFO_BODY::delay_builder_library_path() { return thr_drl_resolve_path(k_builder_library); }

// Wraps load_data_from_pdb with memory logging. The caller owns the returned body; null means that
// the archive gave none.
DYGR_FITTER_DELAY_INFO_BODY* DYGR_FITTER_DELAY_INFO_BODY::load_data(DYGR_DIE_INFO* die_info, bool fast_corner) {
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "DEV LOAD FROM DISK:  fitter_delay_info");
    const long long before = MEM_MANAGER::current_total_memory();
    DYGR_FITTER_DELAY_INFO_BODY* body = load_data_from_pdb(die_info, fast_corner);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "fitter_delay_info: Total memory delta: %u",
                    static_cast<unsigned>(MEM_MANAGER::current_total_memory() - before));
    return body;
}

// Both corners lie in one file, found by family and model name; fast_corner selects only the
// segment read from it. The result is a new body owned by the caller, and no existing body is
// touched.
DYGR_FITTER_DELAY_INFO_BODY* DYGR_FITTER_DELAY_INFO_BODY::load_data_from_pdb(DYGR_DIE_INFO* die_info, bool fast_corner) {
    const auto start = std::chrono::steady_clock::now();
    const DEV_BASIC_INFO* basic_info = checked_basic_info(die_info);
    const auto model_key = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(14);
    // The device's own model string names the archive when it has one; otherwise the device enum's
    // debug string does. Both arms make a std::string, so the name does not depend on how long the
    // source text lives.
    std::string name = basic_info->get_body()->is_valid_string_enum(model_key)
                           ? std::string(basic_info->get_body()->get_string_data(model_key).c_str())
                           : std::string(dstr_get_debug_string(basic_info->get_device_enum()));
    FIO_PATH path;
    DEV_PATH::build_family_level_file_path(basic_info->get_external_family_view()->get_external_family_enum(), name,
                                           &path, false);
    // A null result is passed on to the caller, after the time spent has been logged all the same.
    DYGR_FITTER_DELAY_INFO_BODY* body = read_body_from_archive(path.fullpath(), fdi_segment_name(fast_corner));
    if (body) {
        // The body read from the archive is tied to its die here, and is marked as loaded only
        // after that.
        body->set_transient_data_members(die_info);
        body->m_data_loaded = true;
    }
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Spent %d seconds loading fitter delay info from PDB: %s",
                    seconds_since(start), path.fullpath().c_str());
    return body;
}

bool DYGR_FITTER_DELAY_INFO_BODY::load_data_from_ascii(DYGR_DIE_INFO* die_info, const FIO_PATH& fdi_path) {
    // A body that already holds a model is left alone, whatever path is given; without this a
    // second call would parse or build again.
    if (m_data_loaded) return true;
    VX_ASSERT_TEXT(die_info != nullptr, "die_info != 0");
    set_transient_data_members(die_info);
    const auto start = std::chrono::steady_clock::now();
    if (!DEV_FAMILY_MANAGER().test_trait_of(m_internal_family, k_ddb_fdi_support)) {
        // An existing text file wins over a build. With x.fdi absent, the model is built and
        // written to x.fdi; a fresh body given the same path later reads x.fdi instead, and a
        // changed die is not noticed until the file is removed.
        if (FIO_FILE_SYSTEM::exists(fdi_path)) {
            msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Reading in the file from the source file");
            process_fdi_file(fdi_path);
            // Writes the model back out under a second name, x.fdi giving x.fdi.from_ascii, so the
            // source file stays as it was and the two can be compared.
            dump_to_ascii(FIO_PATH(fdi_path.fullpath() + ".from_ascii"));
        } else {
            // Built aside: a builder that stops leaves this body as it was.
            std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> built(new DYGR_FITTER_DELAY_INFO_BODY());
            // The new body needs the die for itself, because the builder works on it and
            // swap_model does not carry the die across.
            built->set_transient_data_members(die_info);
            // A builder set from outside gets the body without the die's views being loaded first;
            // one that reads them has to load them itself.
            if (s_delay_builder) {
                s_delay_builder->build(*built);
            } else {
                load_die_views(die_info);
                const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
                DYGR_FITTER_DELAY_INFO_BUILDER builder(built.get(), &options);
                builder.build();
            }
            // After the swap, built holds this body's former contents and frees them at the end of
            // the block. The dump comes afterwards because it writes the model of this body.
            swap_model(*built);
            dump_to_ascii(fdi_path);
        }
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Spent %d seconds loading fitter delay info", seconds_since(start));
        m_data_loaded = true;
        return true;
    }
    // The outside library builds the model from the path; the cache file it
    // makes first lies beside the FDI file.
    const DEV_BASIC_INFO* basic_info = checked_basic_info(die_info);
    FIO_PATH cache(fdi_path.fullpath());
    cache.filename(DEV_PATH::get_device_name_for_fdi_cache(basic_info->get_device_enum()) + ".fdi_cache.ddb");
    // The cache is named by device and not by corner, so the first corner built makes it and later
    // ones in the same directory find it. The library is loaded and unloaded separately for this
    // call and for the build below.
    if (!FIO_FILE_SYSTEM::exists(cache)) call_builder_library<void (*)()>("fdi_build_create_cache");
    // Kept in a named string because the library gets a bare pointer into it, which has to last
    // until the call returns.
    const std::string full = fdi_path.fullpath();
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2,
                    "==================== PREPARING TO BUILD: %s============================", full.c_str());
    call_builder_library<void (*)(const char*)>("fdi_build_timing_corner", full.c_str());
    return true;
}

// Text becomes a syntax tree, the tree fills a body made aside, and only a complete parse is
// swapped in. A parse that throws therefore leaves this body's model unchanged.
void DYGR_FITTER_DELAY_INFO_BODY::process_fdi_file(const FIO_PATH& path) {
    std::list<std::string> files{path.fullpath()};
    std::unique_ptr<DYGR_SYNTAX_PARSER> syntax_parser(new DYGR_SYNTAX_PARSER(files, "-+.:", false));
    DYGR_SYNTAX_NODE* root_node = syntax_parser->build_syntax_tree();
    VX_ASSERT_TEXT(root_node != nullptr, "root_node != 0");
    // A tree with another root is refused before anything is read from it.
    VX_ASSERT_TEXT(root_node->get_string() == syntax_parser->get_root_string(),
                   "root_node->get_string() == syntax_parser->get_root_string()");
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> aside(new DYGR_FITTER_DELAY_INFO_BODY());
    aside->set_transient_data_members(m_die_info);
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_PARSER> parser(new DYGR_FITTER_DELAY_INFO_PARSER(aside.get()));
    parser->parse(root_node);
    // The parser holds a pointer to the aside body, so it goes first; anything it does on
    // destruction then still meets the model it filled.
    parser.reset();
    swap_model(*aside);
}

// A failed write is posted as an error message but not returned, so a load that ends with this
// dump still succeeds with its model in memory.
void DYGR_FITTER_DELAY_INFO_BODY::dump_to_ascii(const FIO_PATH& path) {
    DYGR_FITTER_DELAY_INFO_PARSER parser(this);
    DYGR_SYNTAX_PARSER printer(parser.create_syntax_tree());
    std::string cause;
    if (!printer.dump_syntax_tree(path.fullpath(), &cause)) {
        std::string text = "Cannot write FDI file " + path.fullpath() + ": " + cause;
        msg_post(MSG_POST_ERROR, 0, text.c_str());
    }
}

// Exchanges the model member by member and leaves the die and the loaded flag with their bodies. A
// model member added to the class has to be added here too, or its new value is lost with the body
// built aside.
void DYGR_FITTER_DELAY_INFO_BODY::swap_model(DYGR_FITTER_DELAY_INFO_BODY& other) {
    using std::swap;
    // Both bodies are told, since the switch tables of both change hands below.
    note_switch_table_change();
    other.note_switch_table_change();
    swap(m_fitter_delay_element_hash, other.m_fitter_delay_element_hash);
    swap(m_vector_of_contained_elements, other.m_vector_of_contained_elements);
    swap(m_switch_map, other.m_switch_map);
    swap(m_gid_based_switch_map, other.m_gid_based_switch_map);
    swap(m_rc_based_switch_map, other.m_rc_based_switch_map);
    swap(m_switch_list, other.m_switch_list);
    swap(m_gid_based_switch_list, other.m_gid_based_switch_list);
    swap(m_rc_based_switch_list, other.m_rc_based_switch_list);
    swap(m_switch_delay_lookup, other.m_switch_delay_lookup);
    swap(m_switch_delay_resolution, other.m_switch_delay_resolution);
    swap(m_refined_src_wire_class_id_map, other.m_refined_src_wire_class_id_map);
    swap(m_refined_src_wire_class_id_pair_list, other.m_refined_src_wire_class_id_pair_list);
    swap(m_refined_dest_wire_class_id_map, other.m_refined_dest_wire_class_id_map);
    swap(m_refined_dest_wire_class_id_pair_list, other.m_refined_dest_wire_class_id_pair_list);
    swap(m_wcid_to_rc_map, other.m_wcid_to_rc_map);
    swap(m_wire_pos_delay_map, other.m_wire_pos_delay_map);
    swap(m_elem_pair_switch_type_map, other.m_elem_pair_switch_type_map);
    swap(m_elem_pair_switch_type_list, other.m_elem_pair_switch_type_list);
    // Each sum moves together with its count, for every power setting, so that no sum is left
    // beside the count of another model.
    for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
        swap(m_rise_based_rising_scaling_factors_sum[s], other.m_rise_based_rising_scaling_factors_sum[s]);
        swap(m_rise_based_rising_scaling_factors_count[s], other.m_rise_based_rising_scaling_factors_count[s]);
        swap(m_rise_based_falling_scaling_factors_sum[s], other.m_rise_based_falling_scaling_factors_sum[s]);
        swap(m_rise_based_falling_scaling_factors_count[s], other.m_rise_based_falling_scaling_factors_count[s]);
        swap(m_fall_based_rising_scaling_factors_sum[s], other.m_fall_based_rising_scaling_factors_sum[s]);
        swap(m_fall_based_rising_scaling_factors_count[s], other.m_fall_based_rising_scaling_factors_count[s]);
        swap(m_fall_based_falling_scaling_factors_sum[s], other.m_fall_based_falling_scaling_factors_sum[s]);
        swap(m_fall_based_falling_scaling_factors_count[s], other.m_fall_based_falling_scaling_factors_count[s]);
    }
    swap(m_leim_switch_adjustment_delays_port_to_delay_map, other.m_leim_switch_adjustment_delays_port_to_delay_map);
    swap(m_lab_output_mode_delta_delays_port_to_delay_map, other.m_lab_output_mode_delta_delays_port_to_delay_map);
    swap(m_scaling_factor_computation_data, other.m_scaling_factor_computation_data);
    swap(m_has_low_power_mode, other.m_has_low_power_mode);
    // The elements came over with the hash but still belong to the body they were made for. They
    // are moved to their new holder because the other body is usually destroyed right after the
    // swap.
    for (auto& kv : m_fitter_delay_element_hash) kv.second->move_to_fitter_delay_body(this);
    for (auto& kv : other.m_fitter_delay_element_hash) kv.second->move_to_fitter_delay_body(&other);
}

// ---- facade --------------------------------------------------------------------

bool DYGR_FITTER_DELAY_INFO::load_data(bool optimize_fast_corner) {
    VX_ASSERT_TEXT(m_body != nullptr, "m_body != 0");
    DYGR_DIE_INFO* die_info = m_body->get_die_info();
    VX_ASSERT_TEXT(die_info != nullptr, "die_info != 0");
    // Once a model is loaded, optimize_fast_corner has no effect: the scaling factors are not
    // worked out again.
    if (m_body->is_data_loaded()) return true;
    DYGR_FITTER_DELAY_INFO_BODY* body = m_body->has_multiple_operating_conditions()
                                            ? load_body_based_on_operating_conditions(optimize_fast_corner)
                                            : DYGR_FITTER_DELAY_INFO_BODY::load_data(die_info, false);
    // The present body stays in place when the load yields nothing, so the facade still has its
    // die and a later call can try again.
    if (!body) return false;
    replace_body(body);
    return true;
}

// Takes ownership of body and deletes the old one, so pointers got earlier from get_body are stale
// afterwards. The test for the same body matters: without it the body would be deleted and then
// installed.
void DYGR_FITTER_DELAY_INFO::replace_body(DYGR_FITTER_DELAY_INFO_BODY* body) {
    if (body == m_body) return;
    delete m_body;
    set_body(body);
}

// Returns the normal corner's body, its scaling factors fed with pairs of normal and fast samples.
// The fast corner serves only as a source of samples. Unlike the single-corner route, a corner
// that fails to load is an internal error here and not a null result.
DYGR_FITTER_DELAY_INFO_BODY* DYGR_FITTER_DELAY_INFO::load_body_based_on_operating_conditions(bool optimize_fast_corner) {
    using BODY = DYGR_FITTER_DELAY_INFO_BODY;
    DYGR_DIE_INFO* die_info = m_body->get_die_info();
    BODY::COMPUTATION_DATA fast_sc_data;
    if (optimize_fast_corner) {
        // Only the samples are copied out; the fast body is freed at the end of this block, so the
        // two full models are not in memory together.
        std::unique_ptr<BODY> fast(BODY::load_data(die_info, true));
        VX_ASSERT_TEXT(fast != nullptr, "fdi_ptr != 0");
        fast_sc_data = fast->get_scaling_factor_computation_data();
    }
    std::unique_ptr<BODY> normal(BODY::load_data(die_info, false));
    VX_ASSERT_TEXT(normal != nullptr, "fdi_ptr != 0");
    // A copy, so the updates made to normal in the loop cannot disturb the samples being walked.
    const BODY::COMPUTATION_DATA sc_data = normal->get_scaling_factor_computation_data();
    VX_ASSERT_TEXT(!optimize_fast_corner || (fast_sc_data.size() == sc_data.size() && fast_sc_data.size() > 0),
                   "!optimize_fast_corner || fast_sc_data.size() == sc_data.size() && fast_sc_data.size() > 0");
    const bool risefall = normal->has_risefall_support();
    for (int itype = 0; itype < SCALING_FACTOR_ROUTE_MAX; ++itype) {
        for (int ipwr = 0; ipwr < CDB_PWR_TILE_SETTING_MAX; ++ipwr) {
            // A model without samples of a route type or setting has none to feed.
            if (static_cast<std::size_t>(itype) >= sc_data.size() ||
                static_cast<std::size_t>(ipwr) >= sc_data[itype].size())
                continue;
            const auto& samples = sc_data[itype][ipwr];
            // Samples of the two corners are matched by position alone, so the counts have to
            // agree for each route type and setting. The index is checked before fast_sc_data is
            // read with it.
            VX_ASSERT_TEXT(!optimize_fast_corner || (static_cast<std::size_t>(ipwr) < fast_sc_data[itype].size() &&
                                                     fast_sc_data[itype][ipwr].size() == samples.size()),
                           "!optimize_fast_corner || fast_sc_data[itype][ipwr].size() == sc_data[itype][ipwr].size()");
            for (std::size_t i = 0; i < samples.size(); ++i) {
                // Without the fast corner each sample is paired with itself. With three samples
                // the calls get (n0, f0), (n1, f1), (n2, f2) when optimizing, and (n0, n0), (n1,
                // n1), (n2, n2) when not.
                const DYGR_DELAY& fast_sample = optimize_fast_corner ? fast_sc_data[itype][ipwr][i] : samples[i];
                normal->update_scaling_factors_with_delays(static_cast<SCALING_FACTOR_ROUTE_TYPE>(itype),
                                                           static_cast<CDB_PWR_TILE_SETTING_ENUM>(ipwr), samples[i],
                                                           fast_sample, risefall);
            }
        }
    }
    // Ownership passes to the caller only here; an exception before this point frees the body.
    return normal.release();
}

// ---- C entry points that load --------------------------------------------------

namespace {

DYGR_FITTER_DELAY_INFO_BODY* body_of(DYGR_FITTER_DELAY_INFO* fdi) {
    VX_ASSERT_TEXT(fdi != nullptr, "fdi_ptr != NULL");
    VX_ASSERT_TEXT(fdi->get_body() != nullptr, "m_body != NULL");
    return fdi->get_body();
}

}  // namespace

extern "C" {

// Fills the facade's present body in place, so pointers to that body stay valid, unlike the
// archive load below, which replaces it.
bool dygr_fdi_drl_load_data_from_ascii(DYGR_FITTER_DELAY_INFO* fdi, DYGR_DIE_INFO* die_info, const FIO_PATH& fdi_path) {
    return body_of(fdi)->load_data_from_ascii(die_info, fdi_path);
}

bool dygr_fdi_drl_load_data_from_pdb(DYGR_FITTER_DELAY_INFO* fdi, DYGR_DIE_INFO* die_info) {
    // Called for its checks alone, so that a null facade or body stops before the archive is read.
    body_of(fdi);
    // Goes straight to the normal corner: a model already loaded is read again and replaced, and
    // no scaling factors are fed, even for a body with several operating conditions.
    DYGR_FITTER_DELAY_INFO_BODY* body = DYGR_FITTER_DELAY_INFO_BODY::load_data_from_pdb(die_info, false);
    if (!body) return false;
    fdi->replace_body(body);
    return true;
}

bool dygr_fdi_drl_load_data(DYGR_FITTER_DELAY_INFO* fdi) {
    VX_ASSERT_TEXT(fdi != nullptr, "fdi_ptr != NULL");
    // The fast corner is not asked for, so a body with several operating conditions has its
    // scaling factors fed from normal samples only.
    return fdi->load_data(false);
}

}  // extern "C"
