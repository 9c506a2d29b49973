// The delay-model facade: it owns one body, forwards every query to it,
// answers the per-class wire-position lookup itself, and the plain C entry
// points over it.
#include "dygr_fitter_delay_info.h"

#include "diagpost.h"
#include "dygr_fitter_delay_info_body.h"

// Installing the body through set_body, not by assigning m_body, also sets the query-data view
// that the inline switch and wire queries read. The new body starts out unloaded, so
// is_data_loaded stays false until data arrives.
DYGR_FITTER_DELAY_INFO::DYGR_FITTER_DELAY_INFO() { set_body(new DYGR_FITTER_DELAY_INFO_BODY()); }

DYGR_FITTER_DELAY_INFO::~DYGR_FITTER_DELAY_INFO() {
    if (m_body) {
        // The body's own destructor calls destroy_data again. For a loaded body this call has
        // already cleared the loaded flag, so the second one returns at once.
        m_body->destroy_data();
        delete m_body;
        // Passing null through set_body drops the query-data view together with the body, so
        // neither pointer is left aimed at freed memory.
        set_body(nullptr);
    }
}

void DYGR_FITTER_DELAY_INFO::destroy_data() {
    // Empties the body but keeps it installed, so the facade can still be asked whether data is
    // loaded. A null body is accepted here, whereas the forwarded queries assert on it.
    if (m_body) m_body->destroy_data();
}

const DYGR_FITTER_DELAY_INFO_BODY& DYGR_FITTER_DELAY_INFO::body() const {
    // The forwarders reach the body through this one check, while get_body hands out the raw
    // pointer and leaves the null test to its caller.
    VX_ASSERT_TEXT(m_body != nullptr, "m_body != NULL");
    return *m_body;
}

bool DYGR_FITTER_DELAY_INFO::is_data_loaded() const { return body().is_data_loaded(); }

DYGR_DELAY DYGR_FITTER_DELAY_INFO::get_per_wc_wire_position_delay(int16_t wire_class_id, int16_t position) const {
    const auto& map = body().get_wire_pos_delay_map();
    // The key is ordered, class first and position second, so class 3 at position 5 is a different
    // entry from class 5 at position 3. A miss is an ordinary result here, not an error, so a
    // caller has to test the delay before using it.
    auto it = map.find(WCID_POS(wire_class_id, position));
    return it == map.end() ? DYGR_DELAY::ILLEGAL_DYGR_DELAY : it->second;
}

// ---- forwarders ----------------------------------------------------------------

const DYGR_FITTER_DELAY_ELEMENT* DYGR_FITTER_DELAY_INFO::get_fitter_delay_element(DEV_ELEMENT_ENUM a) const { return body().get_fitter_delay_element(a); }

bool DYGR_FITTER_DELAY_INFO::has_fitter_delay_element(DEV_ELEMENT_ENUM a) const { return body().has_fitter_delay_element(a); }

const std::vector<DEV_ELEMENT_ENUM>& DYGR_FITTER_DELAY_INFO::get_vector_of_contained_elements() const { return body().get_vector_of_contained_elements(); }

bool DYGR_FITTER_DELAY_INFO::has_switch_property(DEV_ELEMENT_ENUM a, DEV_ELEMENT_ENUM b) const { return body().has_switch_property(a, b); }

// An absent pair is an internal error in the body, so has_switch_property comes first when the
// pair may be missing. The reference points into the body's map and ends with destroy_data or
// replace_body.
const DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY& DYGR_FITTER_DELAY_INFO::get_switch_property(DEV_ELEMENT_ENUM a, DEV_ELEMENT_ENUM b) const { return body().get_switch_property(a, b); }

const std::vector<DYGR_ELEM_PAIR>& DYGR_FITTER_DELAY_INFO::get_switch_delay_list() const { return body().get_switch_delay_list(); }

bool DYGR_FITTER_DELAY_INFO::has_gid_based_switch_property(unsigned a, unsigned b) const { return body().has_gid_based_switch_property(a, b); }

const DYGR_DELAY_ID_PAIR& DYGR_FITTER_DELAY_INFO::get_gid_based_switch_property(unsigned a, unsigned b, CDB_PWR_TILE_SETTING_ENUM s) const { return body().get_gid_based_switch_property(a, b, s); }

const std::vector<std::pair<unsigned, unsigned>>& DYGR_FITTER_DELAY_INFO::get_gid_based_switch_delay_list() const { return body().get_gid_based_switch_delay_list(); }

bool DYGR_FITTER_DELAY_INFO::has_rc_based_switch_property(int16_t a, int16_t b) const { return body().has_rc_based_switch_property(a, b); }

const DYGR_DELAY_ID_PAIR& DYGR_FITTER_DELAY_INFO::get_rc_based_switch_property(int16_t a, int16_t b, CDB_PWR_TILE_SETTING_ENUM s) const { return body().get_rc_based_switch_property(a, b, s); }

const std::vector<std::pair<int16_t, int16_t>>& DYGR_FITTER_DELAY_INFO::get_rc_based_switch_delay_list() const { return body().get_rc_based_switch_delay_list(); }

const std::vector<int32_t>& DYGR_FITTER_DELAY_INFO::get_switch_delay_lookup() const { return body().get_switch_delay_lookup(); }

bool DYGR_FITTER_DELAY_INFO::has_elem_pair_switch_type(const DYGR_ELEM_PAIR& p) const { return body().has_elem_pair_switch_type(p); }

DYGR_SWITCH_SAMPLING_TYPE_ENUM DYGR_FITTER_DELAY_INFO::get_elem_pair_switch_type(const DYGR_ELEM_PAIR& p) const { return body().get_elem_pair_switch_type(p); }

bool DYGR_FITTER_DELAY_INFO::has_lab_output_mode_delta_delay(int32_t p) const { return body().has_lab_output_mode_delta_delay(p); }

const DYGR_DELAY& DYGR_FITTER_DELAY_INFO::get_lab_output_mode_delta_delay(int32_t p, CDB_PWR_TILE_SETTING_ENUM s) const { return body().get_lab_output_mode_delta_delay(p, s); }

bool DYGR_FITTER_DELAY_INFO::has_leim_switch_adjustment_delay(int32_t p) const { return body().has_leim_switch_adjustment_delay(p); }

const DYGR_DELAY& DYGR_FITTER_DELAY_INFO::get_leim_switch_adjustment_delay(int32_t p, CDB_PWR_TILE_SETTING_ENUM s) const { return body().get_leim_switch_adjustment_delay(p, s); }

bool DYGR_FITTER_DELAY_INFO::has_refined_src_wire_class_id(const WCID_POS& k) const { return body().has_refined_src_wire_class_id(k); }

int16_t DYGR_FITTER_DELAY_INFO::get_refined_src_wire_class_id(const WCID_POS& k) const { return body().get_refined_src_wire_class_id(k); }

bool DYGR_FITTER_DELAY_INFO::has_refined_dest_wire_class_id(const WCID_SWITCH& k) const { return body().has_refined_dest_wire_class_id(k); }

int16_t DYGR_FITTER_DELAY_INFO::get_refined_dest_wire_class_id(const WCID_SWITCH& k) const { return body().get_refined_dest_wire_class_id(k); }

const std::map<int16_t, float>& DYGR_FITTER_DELAY_INFO::get_wcid_to_rc_map() const { return body().get_wcid_to_rc_map(); }

const std::map<DYGR_FITTER_DELAY_INFO::WCID_POS, DYGR_DELAY>& DYGR_FITTER_DELAY_INFO::get_wire_pos_delay_map() const { return body().get_wire_pos_delay_map(); }

std::pair<float, float> DYGR_FITTER_DELAY_INFO::get_delay_scaling_factors(SCALING_FACTOR_ROUTE_TYPE rt, int corner, bool fall_based, CDB_PWR_TILE_SETTING_ENUM s, bool rising) const { return body().get_delay_scaling_factors(rt, corner, fall_based, s, rising); }

// ---- C entry points ------------------------------------------------------------

namespace {

DYGR_FITTER_DELAY_INFO& checked(DYGR_FITTER_DELAY_INFO* fdi) {
    VX_ASSERT_TEXT(fdi != nullptr, "fdi_ptr != NULL");
    return *fdi;
}

}  // namespace

extern "C" {

// The caller owns the new facade and gives it back through dygr_fdi_drl_mem_delete, which frees
// the body along with it.
DYGR_FITTER_DELAY_INFO* dygr_fdi_drl_mem_new() { return new DYGR_FITTER_DELAY_INFO(); }

// Unlike a plain delete, a null pointer trips the assertion in checked instead of being ignored.
void dygr_fdi_drl_mem_delete(DYGR_FITTER_DELAY_INFO* fdi) { delete &checked(fdi); }

void dygr_fdi_drl_destory_data(DYGR_FITTER_DELAY_INFO* fdi) { checked(fdi).destroy_data(); }

bool dygr_fdi_drl_is_data_loaded(DYGR_FITTER_DELAY_INFO* fdi) { return checked(fdi).is_data_loaded(); }

void dygr_fdi_drl_set_die_info(DYGR_FITTER_DELAY_INFO* fdi, DYGR_DIE_INFO* die_info) {
    // The body() accessor is private and const, while set_die_info changes the body, so the raw
    // pointer is fetched here and needs its own null check.
    DYGR_FITTER_DELAY_INFO_BODY* body = checked(fdi).get_body();
    VX_ASSERT_TEXT(body != nullptr, "m_body != NULL");
    // The body asserts that the facade held by die_info leads back to this same body, so the die
    // must already be linked to fdi when this is called.
    body->set_die_info(die_info);
}

bool dygr_fdi_drl_write_data_to_pdb(DYGR_FITTER_DELAY_INFO* fdi, const FIO_PATH& path) {
    DYGR_FITTER_DELAY_INFO_BODY* body = checked(fdi).get_body();
    VX_ASSERT_TEXT(body != nullptr, "m_body != NULL");
    return body->write_data_to_pdb(path);
}

}  // extern "C"
