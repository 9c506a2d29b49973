// The IO PLL translator: key formation from sub-instance and attribute
// names, the setting rules of the four parameter kinds, the walk of the PLL's
// sub-instances (the dynamic phase-shift blocks keep their settings).
#include "u2b2_xj_pll_translator_module.h"

#include <strings.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "blockenumtext.h"
#include "cellgenapi.h"
#include "widetime.h"
#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_director_debug.h"
#include "u2b2_netlist.h"
#include "vtl_bool_vector_sys.h"

namespace {

// The names the walk compares against: the two instance types by intent name, the atom type that
// carries the parameters, and the two location elements whose atoms are collected.
struct XJ_PLL_TRANSLATOR_SYMBOLS {
    BCM_SYMBOL pm_iopll{"pm_iopll"}, pm_dprio_dps_iopll{"pm_dprio_dps_iopll"};
    BASIC_ATOM_TYPE_SYMBOL iopll{"IOPLL"};
    LOCATION_ELEMENT_SYMBOL pll{"PLL"}, aux{"AUX"};
};

// Built on the first call rather than at program start, so the symbols do not depend on the order
// in which static objects of other source files are initialised.
const XJ_PLL_TRANSLATOR_SYMBOLS& symbols() {
    static const XJ_PLL_TRANSLATOR_SYMBOLS s;
    return s;
}

// The format must hold exactly one %d. Text beyond 63 characters would be cut off; the formats
// used here stay well below that.
std::string indexed(const char* format, int index) {
    char text[64];
    std::snprintf(text, sizeof text, format, index);
    return text;
}

// The index i of `name` == format % i for i in [0, count), or -1.
int index_of(const std::string& name, const char* format, int count) {
    // Compares whole names with case, so a longer name or an index at or above `count` finds
    // nothing: with count 2, "xextclk1" gives 1 and "xextclk2" gives -1.
    for (int i = 0; i < count; ++i)
        if (name == indexed(format, i)) return i;
    return -1;
}

// Callers such as counter_suffix have no return after this call, so VX_INTERNAL_ERROR has to end
// the flow here.
[[noreturn]] void unrecognized(const std::string& attribute) {
    u2b2_director_debug("Unrecognized attribute: %s", attribute.c_str());
    VX_INTERNAL_ERROR("Unrecognized attribute");
}

[[noreturn]] void invalid(const std::string& instance, const std::string& attribute, const std::string& key,
                          const char* text) {
    u2b2_director_debug("Invalid attribute type: BCM instance = %s, BCM attribute = %s, atom attribute = %s",
                        instance.c_str(), attribute.c_str(), key.c_str());
    VX_INTERNAL_ERROR(text);
}

// The counter suffix of a counter attribute.
std::string counter_suffix(const std::string& attribute) {
    // The M counter and the nine C counters share these attribute names, so the suffix alone does
    // not tell them apart; key_body puts the counter's prefix in front. On xccnt_iopll3,
    // dprio_c_m_cnt_hi_div_user becomes c_cnt_3_hi_div, on xmcnt_iopll it becomes m_cnt_hi_div.
    static const char* const rows[][2] = {{"c_m_cnt_in_src", "in_src"},
                                          {"c_m_cnt_ph_mux_prst", "ph_mux_prst"},
                                          {"c_m_cnt_prst", "prst"},
                                          {"dprio_c_m_cnt_bypass_en", "bypass_en"},
                                          {"dprio_c_m_cnt_even_duty_en", "even_duty_en"},
                                          {"dprio_c_m_cnt_hi_div_user", "hi_div"},
                                          {"dprio_c_m_cnt_lo_div_user", "lo_div"}};
    for (const auto& row : rows)
        if (attribute == row[0]) return row[1];
    unrecognized(attribute);
}

// Works on a copy because the attribute's full name is still needed for messages.
std::string stripped(const std::string& value) {
    std::string v = value;
    U2B2_XJ_PLL_TRANSLATOR_MODULE::strip_pll_prefix(&v);
    return v;
}

}  // namespace

// ---- key formation -------------------------------------------------------------------------------

void U2B2_XJ_PLL_TRANSLATOR_MODULE::strip_pll_prefix(std::string* value) {
    // Cuts through the end of the first "pll_" wherever it stands, not only at the start: both
    // "pll_x" and "iopll_x" give "x". The upper-case form is looked for only when there is no
    // lower-case one. A value without either, or with nothing behind it, is an internal error, so
    // callers must handle unprefixed names themselves.
    if (value->empty()) VX_INTERNAL_ERROR("!value->empty()");
    std::size_t at = value->find("pll_");
    if (at == std::string::npos) at = value->find("PLL_");
    if (at == std::string::npos) {
        u2b2_director_debug("Error in removing 'pll_' prefix from value = %s", value->c_str());
        VX_INTERNAL_ERROR("prefix_pos != STL_STRING::npos");
    }
    value->erase(0, at + 4);
    if (value->empty()) VX_INTERNAL_ERROR("!value->empty()");
}

// Turns a counter's instance name, compared without case, into the start of its key:
// "xccnt_iopll2" gives "c_cnt_2_". On false, `prefix` is left as it was.
bool U2B2_XJ_PLL_TRANSLATOR_MODULE::get_counter_prefix(const std::string& counter_name, std::string* prefix) {
    u2b2_director_debug("counter_name = %s", counter_name.c_str());
    for (int i = 0; i < 9; ++i)
        if (strcasecmp(counter_name.c_str(), indexed("xccnt_iopll%d", i).c_str()) == 0) {
            *prefix = indexed("c_cnt_%d_", i);
            return true;
        }
    if (strcasecmp(counter_name.c_str(), "xmcnt_iopll") == 0) {
        *prefix = "m_cnt_";
        return true;
    }
    return false;
}

// Forms the key without its leading "iopll_", which the caller adds. False means the attribute has
// no atom parameter and `body` is not set; the caller then leaves that setting alone. `invert` is
// true when the atom's flag has the opposite sense to the attribute, and it affects only boolean
// parameters.
bool U2B2_XJ_PLL_TRANSLATOR_MODULE::key_body(const std::string& n, const std::string& a, const std::string& parent,
                                             std::string* body, bool* invert) {
    *invert = false;
    int i = -1;
    if (n == "xpm_iopll") {
        *body = a == "iopll_mode" ? "mode" : a;
    } else if (n == "xclkin_sw" || n == "xpm_pll_so") {
        *body = a;
    } else if (n == "xmcnt_iopll") {
        *body = "m_cnt_" + counter_suffix(a);
    } else if ((i = index_of(n, "xccnt_iopll%d", 9)) >= 0) {
        *body = indexed("c_cnt_%d_", i) + counter_suffix(a);
    } else if (n == "xpm_fine_dly") {
        if (a == "pll_dly_enable_disable") return false;
        std::string prefix;
        // The delay block has the same name under each counter, so the counter is known only from
        // the parent instance. Under xmcnt_iopll, an attribute pll_x gets the body m_cnt_x.
        if (!get_counter_prefix(parent, &prefix)) {
            u2b2_director_debug("Invalid attribute type: BCM instance = %s, BCM attribute = %s, atom attribute = %s",
                                n.c_str(), a.c_str(), "iopll_");
            VX_INTERNAL_ERROR("Unrecognized counter attribute");
        }
        *body = prefix + stripped(a);
    } else if (n == "xfine_dly_n") {
        if (a == "pll_dly_enable_disable") return false;
        *body = "n_cnt_" + stripped(a);
    } else if ((i = index_of(n, "xfine_dly_%d", 4)) >= 0) {
        *body = a == "pll_dly_enable_disable" ? indexed("pll_dly_%d_enable", i) : a + indexed("_%d", i);
    } else if ((i = index_of(n, "xextclk%d", 2)) >= 0) {
        const std::string clock = indexed("extclk_%d", i);
        // The attribute name holds 0_0 whichever clock it belongs to; the index comes from the
        // instance name, so on xextclk1 the body is extclk_1_cnt_src. The two invert spellings
        // lead to one parameter.
        if (a == "pll_extclk_0_0_cnt_src")
            *body = clock + "_cnt_src";
        else if (a == "pll_extclk_enable")
            *body = clock + "_enable";
        else if (a == "pll_extclk_invert" || a == "pll_extclk_prgmnvrt")
            *body = clock + "_invert";
        else
            unrecognized(a);
    } else if (n == "xchgpmplf_iopll") {
        // These two have no parameter. The others keep their "pll_" in the key, unlike in the next
        // branch, so pll_cp_comp is looked up as iopll_pll_cp_comp.
        if (a == "pll_vctrl_test_voltage" || a == "pll_lf_testen") return false;
        *body = a;
        *invert = a == "pll_cp_comp";
    } else if (n == "xvco_iopll" || n == "xtestmux" || n == "xref" || n == "xncnt_iopll" || n == "xlockf" ||
               n == "xfb" || n == "xdllout") {
        // The phase attributes carry no "pll_" and would fail in stripped, so they are matched
        // first: dft_vco_ph3_up_ndwn becomes dft_vco_ph3_en.
        const int phase = index_of(a, "dft_vco_ph%d_up_ndwn", 8);
        *body = phase >= 0 ? indexed("dft_vco_ph%d_en", phase) : stripped(a);
    } else if (n == "xatb_iopll") {
        if (a != "iopll_atb") unrecognized(a);
        *body = "atb";
    } else if (n == "xfpll_ctrl") {
        // vccr_pd is inverted: with the parameter vccr_pd_en true, the attribute gets its first
        // setting, with false its second.
        if (a == "vccr_pd") {
            *body = "vccr_pd_en";
            *invert = true;
        } else if (a == "plniotri_override") {
            *body = "dft_plniotri_override";
        } else if (a == "nreset_prgmnvrt") {
            *body = "nreset_invert";
        } else if (a == "pll_enable" || a == "pll_slf_rst" || a == "pll_test_enable") {
            *body = stripped(a);
        } else {
            *body = a;
        }
    } else if ((i = index_of(n, "xvreg_1v%d", 2)) >= 0) {
        if (a != "vccdreg_output") unrecognized(a);
        *body = indexed("vreg%d_output", i);
    } else {
        // An instance name without a branch above stops the translation, so a new kind of
        // sub-instance with attributes needs its own branch here.
        invalid(n, a, "iopll_", "Unrecognized attribute");
    }
    return true;
}

// Turns a time in picoseconds into the index of a setting, by dividing it by the step of the named
// parameter. With TIME_IOPLL_C_CNT_2_FINE_DLY, whose step is 50, both 150 and 170 give 3. A name
// that is not in the table gives -1, which the caller treats as an error.
int U2B2_XJ_PLL_TRANSLATOR_MODULE::time_position(const char* debug_name, int64_t value) {
    struct ROW {
        std::string name;
        int64_t divisor;
    };
    // The table is filled once, on the first call. Coarse delays step by 200, fine delays by 50
    // and the two buffer delays by 1000.
    static const std::vector<ROW> rows = [] {
        std::vector<ROW> r = {{"TIME_IOPLL_REF_BUF_DLY", 1000},     {"TIME_IOPLL_M_CNT_COARSE_DLY", 200},
                              {"TIME_IOPLL_M_CNT_FINE_DLY", 50},    {"TIME_IOPLL_N_CNT_COARSE_DLY", 200},
                              {"TIME_IOPLL_N_CNT_FINE_DLY", 50},    {"TIME_IOPLL_CMP_BUF_DLY", 1000}};
        for (int i = 0; i < 4; ++i) r.push_back({indexed("TIME_IOPLL_PLL_FINE_DLY_%d", i), 50});
        for (int i = 0; i < 4; ++i) r.push_back({indexed("TIME_IOPLL_PLL_COARSE_DLY_%d", i), 200});
        for (int i = 0; i < 9; ++i) r.push_back({indexed("TIME_IOPLL_C_CNT_%d_COARSE_DLY", i), 200});
        for (int i = 0; i < 9; ++i) r.push_back({indexed("TIME_IOPLL_C_CNT_%d_FINE_DLY", i), 50});
        return r;
    }();
    for (const ROW& row : rows)
        if (strcasecmp(debug_name, row.name.c_str()) == 0) {
            // Truncating toward zero; every negative position is refused
            // (a position below -1 would start the setting walk at its first
            // setting and write it).
            const int64_t position = value / row.divisor;
            if (position < 0) VX_INTERNAL_ERROR("time_key != -1");
            // The clamp keeps a huge quotient from wrapping to a small or negative int. The
            // clamped index instead runs past the last setting, where the caller's walk reports
            // it.
            return position > 0x7fffffff ? 0x7fffffff : static_cast<int>(position);
        }
    return -1;
}

// ---- grouping and translation --------------------------------------------------------------------

void U2B2_XJ_PLL_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    const XJ_PLL_TRANSLATOR_SYMBOLS& s = symbols();
    for (const unsigned atom : *atoms) {
        const VSYM element = netlist->get_element_type(atom, true);
        // Atoms on other location elements are passed over and stay in `atoms`, which is only read
        // here.
        if (element != s.pll && element != s.aux) continue;
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(netlist->get_location(atom, true));
        if (instance == nullptr) VX_INTERNAL_ERROR("instance != NULL");
        // Records are keyed by the path symbol of the device instance at the atom's location, so
        // atoms placed in the same instance gather in one record.
        db->get_config(BCM_SYMBOL(instance->get_path()->get_symbol()))->add_atom(atom);
    }
}

void U2B2_XJ_PLL_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_PLL_TRANSLATOR_SYMBOLS& s = symbols();
    if (config == nullptr) VX_INTERNAL_ERROR("config");
    if (chip == nullptr) VX_INTERNAL_ERROR("chip");
    const BCM_HPATH* path = static_cast<const BCM_HPATH*>(config->get_hpath());
    if (path == nullptr) VX_INTERNAL_ERROR("top_level_hpath");
    // translate_iopll_config does not check the type of the instance it starts from, so the top of
    // the tree is checked here.
    if (chip->get_instance(path).get_intent().get_name() != s.pm_iopll)
        VX_INTERNAL_ERROR("intent.get_name() == pm_iopll");
    // This single atom supplies the parameters for the whole tree: its id is handed down unchanged
    // to the child records.
    const int atom = config->get_atom_of_type(s.iopll);
    if (atom == -1) VX_INTERNAL_ERROR("iopll_atom_id != -1");
    translate_iopll_config(config, chip, path, atom);
}

void U2B2_XJ_PLL_TRANSLATOR_MODULE::translate_iopll_config(U2B2_CONFIG* config, DBCM_CHIP* chip,
                                                           const BCM_HPATH* path, int atom_id) {
    const XJ_PLL_TRANSLATOR_SYMBOLS& s = symbols();
    if (config == nullptr) VX_INTERNAL_ERROR("config");
    if (chip == nullptr) VX_INTERNAL_ERROR("chip");
    if (path == nullptr) VX_INTERNAL_ERROR("top_level_hpath");
    if (config->get_netlist_bridge() == nullptr) VX_INTERNAL_ERROR("bridge != NULL");
    // Only this bridge implementation carries the atom netlist. A bridge of another type makes the
    // cast null and ends in the error below.
    const auto* bridge = dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    const U2B2_NETLIST::NETLIST* atom_netlist = bridge ? bridge->m_atom_netlist : nullptr;
    if (atom_netlist == nullptr) VX_INTERNAL_ERROR("atom_netlist != NULL");
    // An id of -1 would skip the settings of this instance and still walk the children; translate
    // has already refused it.
    if (atom_id != -1) {
        U2B2_NETLIST::NODE_PTR node = atom_netlist->get_node(static_cast<unsigned>(atom_id));
        if (!node.get()) VX_INTERNAL_ERROR("!pll_node.is_null()");
        if (config->get_hpath() == nullptr) VX_INTERNAL_ERROR("hpath != NULL");
        if (chip->get_device() == nullptr) VX_INTERNAL_ERROR("device != NULL");
        // The instance is taken from the record's own path. Both callers pass that same path as
        // `path`, which is only tested for null here.
        const BCM_HPATH* own = static_cast<const BCM_HPATH*>(config->get_hpath());
        DBCM_INSTANCE& instance = chip->get_instance(own);
        const std::string n = VSYM(instance.get_intent_instance()->get_name()).cname();
        // Only the fine delay blocks need the parent's name. It is empty for a path without a
        // parent, a case refused below for those blocks.
        const std::string parent = own->get_parent() ? VSYM(own->get_parent()->get_symbol()).cname() : "";
        const DBCM_INTENT& intent = instance.get_intent();
        for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
            const DBCM_ATTRIBUTE* attribute = it.get_value();
            const std::string a = attribute->get_name().cname();
            u2b2_director_debug("top_instance_sym name = %s\n", n.c_str());
            if (n == "xpm_fine_dly" && a != "pll_dly_enable_disable" && own->get_parent() == nullptr)
                VX_INTERNAL_ERROR("counter_hpath != NULL");
            std::string body;
            bool invert = false;
            // A skipped attribute keeps the setting it already has.
            if (!key_body(n, a, parent, &body, &invert)) continue;
            const std::string key = "iopll_" + body;
            if (attribute->is_custom()) {
                // The key's parameter kind is found by trying the enum, boolean and time names in
                // turn, and the first that knows the key decides. An enum needs no index, because
                // the debug string of its value is the name of the setting.
                if (astr_exists_cga_enum_data_enum_by_string(key.c_str())) {
                    const CGA_ENUM_DATA_ENUM k = astr_get_cga_enum_data_enum_by_string(key.c_str());
                    if (static_cast<int>(k) == -1) VX_INTERNAL_ERROR("attribute_enum != CGA_ENUM_DATA_INVALID");
                    MEM_STRING name;
                    astr_get_enum_data_debug_string(k, node->get_cga_enum(k).get_value(), &name);
                    instance.set_symbol(attribute->get_name(), BCM_SYMBOL(name.c_str()));
                    continue;
                }
                int position = -1;
                if (astr_exists_cga_bool_data_enum_by_string(key.c_str())) {
                    const CGA_BOOL_DATA_ENUM k = astr_get_cga_bool_data_enum_by_string(key.c_str());
                    if (static_cast<int>(k) == -1) VX_INTERNAL_ERROR("attribute_bool != CGA_BOOL_DATA_INVALID");
                    // The index relies on the attribute listing its off setting first and its on
                    // setting second. With `invert`, true gives 0 and false gives 1.
                    position = node->get_cga_bool(k) != invert ? 1 : 0;
                } else if (astr_exists_cga_time_data_enum_by_string(key.c_str())) {
                    const CGA_TIME_DATA_ENUM k = astr_get_cga_time_data_enum_by_string(key.c_str());
                    if (static_cast<int>(k) == -1) VX_INTERNAL_ERROR("attribute_time != CGA_TIME_DATA_INVALID");
                    // The divisors are picoseconds; a time counts femtoseconds.
                    position = time_position(astr_get_debug_string(k),
                                             node->get_cga_time(k).get_time_value() / 1000);
                    // A time parameter whose debug name has no row in time_position ends here, so
                    // a new one needs a row there as well as a key.
                    if (position == -1) VX_INTERNAL_ERROR("enum_key != -1");
                } else {
                    invalid(n, a, key, "Invalid attribute");
                }
                std::unique_ptr<VTL::ABSTRACT_ITERATOR<VSYM>> settings(attribute->get_setting_iterator());
                int reached = 0;
                settings->first();
                // Index 0 stays on the first setting and index 3 takes three steps. With four
                // settings, index 4 reaches the end and is refused below rather than falling back
                // to the last one. Booleans take the same walk, although the message speaks of
                // time.
                while (!settings->is_done() && reached < position) {
                    settings->next();
                    ++reached;
                }
                if (settings->is_done()) {
                    u2b2_director_debug("Error in IOPLL time setting iterator past end, time_key = %d, iterator = %d",
                                        position, reached);
                    VX_INTERNAL_ERROR("!setting_iter->done()");
                }
                instance.set_symbol(attribute->get_name(), BCM_SYMBOL(settings->current_item()));
            } else if (attribute->is_direct()) {
                // Direct attributes take integer parameters only; a key known as another kind is
                // an error.
                if (!astr_exists_cga_int_data_enum_by_string(key.c_str())) invalid(n, a, key, "Invalid attribute");
                const CGA_INT_DATA_ENUM k = astr_get_cga_int_data_enum_by_string(key.c_str());
                if (static_cast<int>(k) == -1) VX_INTERNAL_ERROR("attribute_int != CGA_INT_DATA_INVALID");
                const uint32_t value = static_cast<uint32_t>(node->get_cga_int(k));
                VTL_BOOL_VECTOR bits(attribute->get_size());
                // Bit b of the value goes to bit b of the attribute. The lower of 32 and the
                // attribute's size ends the copy, so higher bits of the value are dropped: 300 in
                // an 8-bit attribute is stored as 44. The limit of 32 also keeps the shift defined
                // for wider attributes.
                for (uint32_t b = 0; b < 32 && b < attribute->get_size(); ++b)
                    if ((value >> b) & 1u) bits.set(b);
                instance.set_bitvec(attribute->get_name(), bits);
            }
        }
    }
    for (auto it = config->children_begin(); it != config->children_end(); ++it) {
        U2B2_CONFIG* child = it->second;
        const BCM_HPATH* child_path = static_cast<const BCM_HPATH*>(child->get_hpath());
        const BCM_SYMBOL type = chip->get_instance(child_path).get_intent().get_name();
        if (type.is_null()) VX_INTERNAL_ERROR("child_type");
        // Skips the block together with whatever lies below it, since the walk does not descend
        // into it.
        if (type == s.pm_dprio_dps_iopll) continue;
        // The child record brings its own path, from which the call derives the instance and
        // parent names, while the parameters still come from the top record's atom.
        translate_iopll_config(child, chip, child_path, atom_id);
    }
}
