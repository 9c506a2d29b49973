// The Caldrix DSP block written from its atom through the setting tables.
#include "u2b2_xj_dsp_translator_util.h"

#include <utility>
#include <vector>

#include "cellgenapi.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_dsp_translator_util.h"
#include "u2b2_xj_dsp_portmap_util.h"
#include "vsym.h"

namespace {

// Turns one DSP atom into block settings, going from the atom's input terms and parameters to
// setting words that m_table_util translates and stores. translate runs the steps in a fixed order
// and ends with write_defaults, which can also be called alone when there is no atom. Clock
// controls and input inversion are written for both kinds of atom, while mode, subtract enable and
// registers follow only when the constructor set m_is_fp. Tables of setting name, input type and
// index become symbols on first use and stay in function-local statics, so later blocks reuse
// them.
VSYM make_iterm_symbol(int type) {
    return ITERM_SYMBOL(U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(
        static_cast<DB_INPUT_PORT_TYPE>(type)));
}

// The input types the translation reads, their symbols made once.
const int READ_TYPES[] = {6, 7, 8, 406, 407, 408, 409, 3041, 3043, 3045, 3046, 3194, 3195, 3196, 3362};

// Looks the type up in a vector built from READ_TYPES on the first call. A type missing from that
// list still gets a symbol, but it is made anew on each call, so an input type added to a table
// below belongs in READ_TYPES as well.
VSYM iterm_symbol(int type) {
    static const std::vector<std::pair<int, VSYM>> known = [] {
        std::vector<std::pair<int, VSYM>> all;
        for (int t : READ_TYPES) all.emplace_back(t, make_iterm_symbol(t));
        return all;
    }();
    for (const auto& k : known)
        if (k.first == type) return k.second;
    return make_iterm_symbol(type);
}

struct PORT_SETTING {
    const char* setting;
    int type;
    int index;
};

// A row of a table of PORT_SETTINGs with its setting name and input type as
// symbols.
struct PORT_SETTING_SYMBOLS {
    BCM_SYMBOL setting;
    VSYM type;
    // Kept beside the symbol because is_inverted queries the atom by number, while
    // get_iterm_by_type is called here with the symbol.
    int type_number;
    unsigned short index;
};

// The rows of a table as symbols (each table's made once).
template <std::size_t N>
std::vector<PORT_SETTING_SYMBOLS> setting_symbols(const PORT_SETTING (&rows)[N]) {
    std::vector<PORT_SETTING_SYMBOLS> all;
    for (const PORT_SETTING& row : rows)
        all.push_back({BCM_SYMBOL(row.setting), iterm_symbol(row.type), row.type,
                       static_cast<unsigned short>(row.index)});
    return all;
}

}  // namespace

U2B2_XJ_DSP_TRANSLATOR_UTIL::U2B2_XJ_DSP_TRANSLATOR_UTIL(DBCM_INSTANCE* instance, U2B2_NETLIST::NODE_PTR* node)
    : m_table_util(nullptr), m_node(node), m_is_fp(false) {
    static const VSYM fp_mac = BASIC_ATOM_TYPE_SYMBOL("FP_MAC");
    // A null pointer or an empty handle leaves the flag false, so a utility made just for defaults
    // does not touch a node here.
    m_is_fp = node != nullptr && node->get() != nullptr && node->get()->get_basic_type() == fp_mac;
    // This object owns the table utility and deletes it in the destructor, whereas m_node remains
    // the caller's handle and is not freed.
    m_table_util = new U2B2_DSP_TRANSLATOR_UTIL(U2B2_XJ_DSP_SETTING_TABLES, U2B2_XJ_DSP_SETTING_TABLE_COUNT, instance,
                                                node);
}

U2B2_XJ_DSP_TRANSLATOR_UTIL::~U2B2_XJ_DSP_TRANSLATOR_UTIL() {
    delete m_table_util;
    m_table_util = nullptr;
}

void U2B2_XJ_DSP_TRANSLATOR_UTIL::translate() {
    // The steps below dereference the node without testing it again, so an atom is required; a
    // caller without one goes to write_defaults directly.
    VX_ASSERT_TEXT(m_node != nullptr && m_node->get() != nullptr, "node != NULL");
    translate_clock_controls();
    translate_input_inversion();
    if (m_is_fp) {
        translate_dsp_mode();
        static const BCM_SYMBOL fp_sub_en("dsp_fp_sub_en");
        m_table_util->set_bool(fp_sub_en, node()->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(572)));
        translate_registers();
    }
    // Comes last because it is meant for settings still unset, and its list names dsp_proginv,
    // which translate_input_inversion has written by now.
    write_defaults();
}

void U2B2_XJ_DSP_TRANSLATOR_UTIL::translate_clock_controls() {
    static const BCM_SYMBOL permanently("PREMANMENTLT"), labclk("LABCLK"), lsim("LSIM");
    static const BCM_SYMBOL enables[] = {BCM_SYMBOL("dsp_clk_smux0_ce_ctrl"), BCM_SYMBOL("dsp_clk_smux1_ce_ctrl"),
                                         BCM_SYMBOL("dsp_clk_smux2_ce_ctrl")};
    // The three enables get the same word whatever the atom holds, so no input term is looked up
    // for them.
    for (const BCM_SYMBOL& s : enables) m_table_util->translate_and_set(s, permanently);
    static const PORT_SETTING rows[] = {{"dsp_clk_smux0_ctrl", 7, 0},
                                        {"dsp_clk_smux1_ctrl", 7, 1},
                                        {"dsp_clk_smux2_ctrl", 7, 2},
                                        {"dsp_nclr0_ctrl", 6, 0},
                                        {"dsp_nclr1_ctrl", 6, 1}};
    static const std::vector<PORT_SETTING_SYMBOLS> settings = setting_symbols(rows);
    for (const PORT_SETTING_SYMBOLS& row : settings) {
        U2B2_NETLIST::ITERM_PTR term = node()->get_iterm_by_type(row.type, row.index);
        // The tests run in this order so that a missing term is not dereferenced. A term that is
        // absent, has no driver or is not global gives LSIM.
        const bool global = term.get() && term->get_driver().get() && term->is_global();
        m_table_util->translate_and_set(row.setting, global ? labclk : lsim);
    }
}

bool U2B2_XJ_DSP_TRANSLATOR_UTIL::is_inverted(const U2B2_NETLIST::ITERM_PTR& term, int type) const {
    if (!term->is_connected()) return false;
    // A constant input counts as inverted when its level differs from what atom_query_2 gives for
    // the type. With a query result of false, a term tied to VCC is inverted and one tied to
    // ground is not.
    if (term->is_vcc_or_gnd()) return term->is_vcc() != node()->atom_query_2(static_cast<DB_INPUT_PORT_TYPE>(type));
    return term->is_inverted();
}

void U2B2_XJ_DSP_TRANSLATOR_UTIL::translate_input_inversion() {
    // Bit b of the written vector is set when position b is a present input
    // that is not inverted: the positions no term reaches stay clear.
    VTL_BOOL_VECTOR written(108);
    struct LIST {
        int type;
        int count;
    };
    static const LIST fp_list[] = {{406, 32}, {407, 32}, {3041, 32}};
    static const LIST fixed_list[] = {{406, 27}, {407, 27}, {3041, 26}, {408, 18},
                                      {409, 19}, {3362, 18}, {3043, 3},  {3046, 3}};
    // Bus 0 takes the top 18 positions and bus 5 the lowest: bus 0 bit 17 lands at 90 + 17 = 107
    // and bus 5 bit 0 at 0. Six buses of 18 bits fill the 108 positions exactly.
    static const int base[6] = {90, 72, 54, 36, 18, 0};
    const LIST* list = m_is_fp ? fp_list : fixed_list;
    const int count = m_is_fp ? 3 : 8;
    U2B2_XJ_DSP_PORTMAP_UTIL mapper(m_node);
    for (int l = 0; l < count; ++l) {
        const VSYM type = iterm_symbol(list[l].type);
        for (int k = 0; k < list[l].count; ++k) {
            U2B2_NETLIST::ITERM_PTR term = node()->get_iterm_by_type(type, static_cast<unsigned short>(k));
            if (!term.get()) continue;
            // The start value 21 lies outside 0 to 5, so a bus the lookup left unchanged would
            // fail the range check below.
            int bus = 21, bit = 0;
            if (!mapper.find_input_ip_port_and_index(U2B2_XJ_DSP_PORTMAP_UTIL::fpdsp_data_input_map,
                                                     static_cast<int>(mapper.m_num_fpdsp_data_input_rows), term, &bus,
                                                     &bit))
                VX_INTERNAL_ERROR(
                    "dsp_mapper.find_input_ip_port_and_index( data_input_map, data_map_size, atom_iterm, "
                    "&physical_type, &physical_index)");
            // The table's data rows reach buses 0 to 5, bits 0 to 17.
            VX_ASSERT_TEXT(bus >= 0 && bus <= 5 && bit >= 0 && bit <= 17, "physical_type <= 5");
            // An unconnected term counts as not inverted and therefore sets its bit. Should two
            // terms map to one position, the one later in list order decides.
            written.set_value(static_cast<uint32_t>(bit + base[bus]), !is_inverted(term, list[l].type));
        }
    }
    if (m_is_fp) {
        // Done after the loop so that these eight positions are fixed for a floating-point atom
        // whatever its inputs gave. Positions 87 to 89 are bus 1 bits 15 to 17 (72 + 15 = 87), 105
        // to 107 are the same bits of bus 0, and 86 and 104 are bit 14 of each.
        for (uint32_t b : {87u, 88u, 89u, 105u, 106u, 107u}) written.set(b);
        written.clear(86);
        written.clear(104);
    }
    static const BCM_SYMBOL proginv("dsp_proginv");
    // The cast lets the call take over the vector's contents, so written must not be read after
    // this line.
    m_table_util->set_bitvec_of_width(proginv, static_cast<VTL_BOOL_VECTOR&&>(written), 108);

    static const PORT_SETTING rows[] = {
        {"dsp_pgm_invert_for_acc", 3195, 0},       {"dsp_pgm_invert_for_preload", 3194, 0},
        {"dsp_pgm_invert_for_dec", 3045, 0},       {"dsp_pgm_invert_for_sub", 3196, 0},
        {"dsp_pgm_invert_for_ce0", 8, 0},          {"dsp_pgm_invert_for_ce1", 8, 1},
        {"dsp_pgm_invert_for_ce2", 8, 2},          {"dsp_pgm_invert_for_clk_smux0", 7, 0},
        {"dsp_pgm_invert_for_clk_smux1", 7, 1},    {"dsp_pgm_invert_for_clk_smux2", 7, 2},
        {"dsp_pgm_invert_for_nclr0", 6, 0},        {"dsp_pgm_invert_for_nclr1", 6, 1}};
    static const BCM_SYMBOL default_word("DEFAULT"), inverted("INVERTED"), uninverted("UNINVERTED");
    static const std::vector<PORT_SETTING_SYMBOLS> settings = setting_symbols(rows);
    for (const PORT_SETTING_SYMBOLS& row : settings) {
        U2B2_NETLIST::ITERM_PTR term = node()->get_iterm_by_type(row.type, row.index);
        // An absent input gives DEFAULT, which differs from an input that is present but
        // unconnected: that one gives UNINVERTED.
        const BCM_SYMBOL word = !term.get() ? default_word : is_inverted(term, row.type_number) ? inverted : uninverted;
        m_table_util->translate_and_set(row.setting, word);
    }
}

void U2B2_XJ_DSP_TRANSLATOR_UTIL::translate_dsp_mode() {
    static const BCM_SYMBOL mult_add("SP_MULT_ADD"), chain_hack("SP_MULT_CHAIN_HACK");
    BCM_SYMBOL mode = m_table_util->get_mac_mode();
    // Flag 573 matters for SP_MULT_ADD alone; with any other mode the word from get_mac_mode is
    // passed on unchanged.
    if (mode == mult_add && node()->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(573))) mode = chain_hack;
    static const BCM_SYMBOL dsp_mode("dsp_mode");
    m_table_util->translate_and_set(dsp_mode, mode);
}

void U2B2_XJ_DSP_TRANSLATOR_UTIL::translate_registers() {
    auto clock = [&](int key) { return m_table_util->get_clock_setting(static_cast<CGA_ENUM_DATA_ENUM>(key)); };
    const BCM_SYMBOL c203 = clock(203), c154 = clock(154);
    (void)clock(149);  // read and not used
    const BCM_SYMBOL c164 = clock(164), c159 = clock(159), c167 = clock(167), c170 = clock(170), c166 = clock(166),
                     c168 = clock(168), c169 = clock(169);
    struct PAIR {
        BCM_SYMBOL reg;
        BCM_SYMBOL select;
    };
    // ay and az name the same clock select, as do by and bz. All four take c154 in words, so both
    // uses of a shared select agree; giving one of them another clock would make them conflict.
    static const PAIR pairs[] = {{"dsp_inreg_ctrl_ax", "dsp_clk_ctrl_ax17_0"},
                                 {"dsp_inreg_ctrl_bx", "dsp_clk_ctrl_bx17_0"},
                                 {"dsp_inreg_ctrl_ay", "dsp_clk_ctrl_ay17_0_az17_0"},
                                 {"dsp_inreg_ctrl_by", "dsp_clk_ctrl_by17_0_bz17_0"},
                                 {"dsp_inreg_ctrl_az", "dsp_clk_ctrl_ay17_0_az17_0"},
                                 {"dsp_inreg_ctrl_bz", "dsp_clk_ctrl_by17_0_bz17_0"},
                                 {"dsp_fporeg_ctrl", "dsp_clk_ctrl_fpopreg"},
                                 {"dsp_idireg_acc_ctrl", "dsp_clk_ctrl_dynamic_control_inputs"},
                                 {"dsp_preg_ctrl", "dsp_clk_ctrl_plreg"},
                                 {"dsp_fpaddireg_ctrl", "dsp_clk_ctrl_fpaddipreg"},
                                 {"dsp_fppreg_ctrl", "dsp_clk_ctrl_fpplreg"}};
    // Each pair's clock word, in the pairs' order.
    const BCM_SYMBOL words[] = {c203, c203, c154, c154, c154, c154, c164, c159, c167, c170, c166};
    for (std::size_t k = 0; k < sizeof pairs / sizeof pairs[0]; ++k)
        m_table_util->set_register_and_clock(pairs[k].reg, pairs[k].select, words[k]);
    static const BCM_SYMBOL no_clock("NO_CLK"), default_word("DEFAULT"), registered("REGISTERED");
    static const BCM_SYMBOL acc_pipeline("dsp_accfppreg_ctrl"), acc_adder("dsp_accfpaddireg_ctrl");
    // The accumulator pipeline register gets a DEFAULT or REGISTERED word below but no clock
    // select of its own, so when c168 and c166 are both real clocks they must be the same one.
    if (!(c168 == no_clock || c166 == no_clock || c168 == c166))
        VX_INTERNAL_ERROR("Invalid clock for ACCUM_PIPELINE_CLOCK");
    m_table_util->translate_and_set(acc_pipeline, c168 == no_clock ? default_word : registered);
    // The same rule for the accumulator adder register, held against c170, the clock of
    // dsp_fpaddireg_ctrl.
    if (!(c169 == no_clock || c170 == no_clock || c169 == c170))
        VX_INTERNAL_ERROR("Invalid clock for ACCUM_ADDER_CLOCK");
    m_table_util->translate_and_set(acc_adder, c169 == no_clock ? default_word : registered);
}

void U2B2_XJ_DSP_TRANSLATOR_UTIL::write_defaults() {
    // The four all-ones vectors, made once: set_defaults copies what it writes.
    static const std::vector<U2B2_DSP_BITVEC_DEFAULT> defaults = [] {
        auto ones = [](uint32_t n) {
            VTL_BOOL_VECTOR v(n);
            for (uint32_t i = 0; i < n; ++i) v.set(i);
            return v;
        };
        std::vector<U2B2_DSP_BITVEC_DEFAULT> all(4);
        all[0].attribute = BCM_SYMBOL("dsp_preload");
        all[0].value = ones(6);
        all[1].attribute = BCM_SYMBOL("dsp_coef_l");
        all[1].value = ones(144);
        all[2].attribute = BCM_SYMBOL("dsp_coef_h");
        all[2].value = ones(144);
        // The 108 bits match the width translate_input_inversion writes for the same attribute.
        all[3].attribute = BCM_SYMBOL("dsp_proginv");
        all[3].value = ones(108);
        return all;
    }();
    m_table_util->set_defaults(defaults.data(), static_cast<int32_t>(defaults.size()));
}
