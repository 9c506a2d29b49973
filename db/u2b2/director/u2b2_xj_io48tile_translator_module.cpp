// The 48-pad IO tile translator and registrar: grouping by the tile at an
// atom's top-level location, the frame of the tile walk (lane wrappers,
// centre with its IO PLL, the IO register top of a lane pin) and the setting
// steps of the blocks below it (lanes, lane pins, serializers, DDR buffer
// pairs, GPIO registers), whose attribute rules are generated from
// h/data/u2b2_core/io48tile_settings.tsv.
#include "u2b2_xj_io48tile_translator_module.h"

#include <string>
#include <vector>

#include "blockenumtext.h"
#include "cellgenapi.h"
#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_director_debug.h"
#include "u2b2_io48tile_settings_auto.h"
#include "u2b2_netlist.h"
#include "u2b2_xj_io48tile_config_creator_module.h"
#include "u2b2_xj_pll_translator_module.h"
#include "vtl_bool_vector_sys.h"

namespace {

// Walks a tile record's tree of blocks from the top down and writes each block's attributes from
// design values found in record properties or in the lane atom. A parent puts properties and atoms
// on a child record before it calls the child's step, because the step reads them back from the
// record and not from parameters. Most steps fill a STEP_VALUES and call write, which picks one
// rule per attribute from compiled tables that all steps share. Where children are sorted by block
// type, an unlisted type is an internal error.
struct XJ_IO48TILE_TRANSLATOR_SYMBOLS {
    LOCATION_ELEMENT_SYMBOL ddr_tile{"IO_48_DDR_TILE"}, lvds_tile{"IO_48_LVDS_TILE"};
    BASIC_ATOM_TYPE_SYMBOL iopll{"IOPLL"};
    BCM_SYMBOL io48tile{"io48tile"};
    BCM_SYMBOL lvds_wrapper{"io_lane_lvds_wrapper"}, ddr_wrapper{"io_lane_ddr_wrapper"}, io_center{"io_center"};
    BCM_SYMBOL xio_center{"xio_center"}, gpio_reg{"gpio_reg"};
    BCM_SYMBOL io_12_lane{"io_12_lane"}, lvdsio_buf_x2{"io_lvdsio_buf_x2"}, serdes_dpa{"io_serdes_dpa"};
    BCM_SYMBOL ddrio_buf_x2{"io_ddrio_buf_x2"}, gpio_wrapper{"io_gpio_wrapper"}, ioereg_pnr{"io_ioereg_pnr"};
    BCM_SYMBOL clknet_48{"io_clknet_48"}, dll_top{"io_dll_top"}, hmc{"io_hmc"}, oct{"io_oct"};
    BCM_SYMBOL pm_iopll{"pm_iopll"};
    BCM_SYMBOL func_mode{"func_mode"}, lvds{"LVDS"}, ddr{"DDR"};
    BCM_SYMBOL mode{"mode"}, tile_ddr{"TILE_DDR"};
};

// The struct is built on the first call, so the symbols do not depend on the order in which static
// objects of different source files are constructed.
const XJ_IO48TILE_TRANSLATOR_SYMBOLS& symbols() {
    static const XJ_IO48TILE_TRANSLATOR_SYMBOLS s;
    return s;
}

// A record without a hierarchical path is an internal error here, so the steps that look up an
// instance through this function need no test of their own.
const BCM_HPATH* path_of(const U2B2_CONFIG* config) {
    if (config->get_hpath() == nullptr) VX_INTERNAL_ERROR("bcm_hpath != NULL");
    return static_cast<const BCM_HPATH*>(config->get_hpath());
}

// The block type of a record: the intent name of the chip's instance at the
// record's hierarchical path.
BCM_SYMBOL block_type(const U2B2_CONFIG* config, const DBCM_CHIP* chip) {
    return chip->get_device()->get_intent_instance(path_of(config))->get_type();
}

// The name the step errors show for a record.
std::string path_name(const U2B2_CONFIG* config) { return path_of(config)->get_symbol().cname(); }

// The record's children in child-map order (a step may add to a record's
// atoms but never to its children, so the list stays true while it runs).
std::vector<U2B2_CONFIG*> children_of(U2B2_CONFIG* config) {
    std::vector<U2B2_CONFIG*> out;
    for (auto it = config->children_begin(); it != config->children_end(); ++it) out.push_back(it->second);
    return out;
}

// Writes the one setting of a lane wrapper, "func_mode", after the line that
// tells it is chosen without a property; any other attribute of the
// `wrapper` block is an internal error.
void write_func_mode(U2B2_CONFIG* config, DBCM_CHIP* chip, BCM_SYMBOL value, const char* wrapper) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    DBCM_INSTANCE& instance = chip->get_instance(path_of(config));
    const DBCM_INTENT& intent = instance.get_intent();
    // A wrapper whose intent has no attributes passes through without a write or a debug line.
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const BCM_SYMBOL name = it.get_value()->get_name();
        if (name != s.func_mode) VX_INTERNAL_ERRORF("Unknown %s attribute %s", wrapper, name.cname());
        u2b2_director_debug("Warning arbitrarily setting bit: %s", name.cname());
        instance.set_symbol(name, value);
    }
}

}  // namespace

// ---- registrar ---------------------------------------------------------------------------------

U2B2_MODULE* U2B2_XJ_IO48TILE_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    if (static_cast<int>(family) != 41 && static_cast<int>(family) != 10) return nullptr;
    return u2b2_make_module<U2B2_XJ_IO48TILE_TRANSLATOR_MODULE, U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE>("io48tile");
}

// ---- grouping ------------------------------------------------------------------------------------

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                     const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    // The set is only read: atoms of other elements are passed over and stay in it.
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    for (const unsigned atom : *atoms) {
        const VSYM element = netlist->get_element_type(atom, true);
        if (element != s.ddr_tile && element != s.lvds_tile) continue;
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(netlist->get_location(atom, true));
        // The key is the path of the instance at the atom's top-level location, so the lane atoms
        // and the IO PLL atom of one tile end up in the same record. The device must know an
        // instance at that location.
        db->get_config(BCM_SYMBOL(instance->get_path()->get_symbol()))->add_atom(atom);
    }
}

// ---- the frame -----------------------------------------------------------------------------------

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // Runs in two passes: first the lane wrappers among the children, then the centre, once for
    // each IOPLL atom in the tile record. A tile without such an atom leaves its centre unwritten.
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        if (type == s.lvds_wrapper)
            translate_io_lane_lvds_wrapper(child, chip);
        else if (type == s.ddr_wrapper)
            translate_io_lane_ddr_wrapper(child, chip);
        else if (type != s.io_center)
            VX_INTERNAL_ERRORF("Unknow io_48_tile child config %s", path_name(child).c_str());
    }

    // A dynamic_cast of a null pointer gives null, so the null test may follow the cast. A bridge
    // of another class also gives null and is reported through the atom_netlist test instead.
    const auto* bridge = dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    if (config->get_netlist_bridge() == nullptr) VX_INTERNAL_ERROR("bridge != NULL");
    const U2B2_NETLIST::NETLIST* atom_netlist = bridge ? bridge->m_atom_netlist : nullptr;
    if (atom_netlist == nullptr) VX_INTERNAL_ERROR("atom_netlist != NULL");
    // The centre's step may add atoms to the tile record: walk a copy.
    const std::vector<unsigned> atoms(config->begin(), config->end());
    for (const unsigned atom : atoms) {
        U2B2_NETLIST::NODE_PTR node = atom_netlist->get_node(atom);
        // Lane atoms and ids for which the netlist gives no node are skipped; the lanes receive
        // their atom from other records.
        if (!node.get() || node->get_basic_type() != s.iopll) continue;
        if (!config->has_atom(atom)) config->add_atom(atom);
        U2B2_CONFIG* center = config->get_child(s.xio_center);
        // The centre's own record must hold the atom, because translate_io_center looks for an
        // IOPLL atom there and not in the tile record.
        if (!center->has_atom(atom)) center->add_atom(atom);
        translate_io_center(center, chip);
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_center(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    // The tile's kind as the creator recorded it ("TILE_LVDS" in an LVDS
    // tile); a DDR tile records none.
    VSYM recorded;
    const BCM_SYMBOL mode =
        config->properties().find_symbol(s.mode, recorded) ? BCM_SYMBOL(recorded.cname()) : s.tile_ddr;
    // The centre's mode is written straight to the instance, without the rule tables, and before
    // its children are visited.
    chip->get_instance(path_of(config)).set_symbol(s.mode, mode);
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        // These four blocks are accepted but get no settings from this walk.
        if (type == s.clknet_48 || type == s.dll_top || type == s.hmc || type == s.oct) continue;
        if (type != s.pm_iopll) VX_INTERNAL_ERRORF("Unknow io_center child config %s", path_name(child).c_str());
        if (config->is_empty()) VX_INTERNAL_ERROR("has_atom(config)");
        // The lookup is by basic type and answers -1 when the centre holds atoms but no IOPLL
        // among them, which is an error at this point.
        const int atom = config->get_atom_of_type(s.iopll);
        if (atom == -1) VX_INTERNAL_ERROR("atom_id != -1");
        u2b2_director_debug("PLL Atom ID %u", static_cast<unsigned>(atom));
        // Without the atom translate_iopll would find an empty record, log a power-down and write
        // nothing.
        if (!child->has_atom(static_cast<unsigned>(atom))) child->add_atom(static_cast<unsigned>(atom));
        translate_iopll(child, chip);
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_lane_lvds_wrapper(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    // The wrapper's own setting goes first; the lanes and serializers below it do not read it
    // back.
    write_func_mode(config, chip, s.lvds, "io_lane_lvds_wrapper");
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        if (type == s.io_12_lane)
            translate_io_12_lane(child, chip);
        else if (type == s.serdes_dpa)
            translate_io_serdes_dpa(child, chip);
        else if (type != s.lvdsio_buf_x2)
            VX_INTERNAL_ERRORF("Unknown io_lane_lvds_wrapper child config %s", path_name(child).c_str());
    }
}

// Differs from the LVDS wrapper in that each accepted child type has a step of its own, so no
// child is passed over in silence.
void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_lane_ddr_wrapper(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    write_func_mode(config, chip, s.ddr, "io_lane_ddr_wrapper");
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        if (type == s.io_12_lane)
            translate_io_12_lane(child, chip);
        else if (type == s.ddrio_buf_x2)
            translate_io_ddrio_buf_x2(child, chip);
        else
            VX_INTERNAL_ERRORF("Unknown io_lane_ddr_wrapper child config %s", path_name(child).c_str());
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_ioereg_top(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_IO48TILE_TRANSLATOR_SYMBOLS& s = symbols();
    const DBCM_INTENT& intent = chip->get_instance(path_of(config)).get_intent();
    auto first = intent.attribute_begin();
    // This block is expected to have no attributes at all, so finding a first one is already an
    // error and the rest need no visit.
    if (!first.is_end()) VX_INTERNAL_ERRORF("Unknown ioereg_top attribute %s", first.get_value()->get_name().cname());
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        // The GPIO registers sit one level further down: the wrapper's gpio_reg child is
        // translated, while no attribute of the wrapper itself is written.
        if (type == s.gpio_wrapper)
            translate_io_gpio_reg(child->get_child(s.gpio_reg), chip);
        else if (type == s.ioereg_pnr)
            translate_io_ioereg_pnr(child, chip);
        else
            VX_INTERNAL_ERRORF("Unknown io_ioereg_top child config %s", path_name(child).c_str());
    }
}

// ---- the setting rules ---------------------------------------------------------------------------
// Every sub-block step prepares its design values (the variables of its row
// in io48tile_steps.tsv) and hands them to `write_settings`, which visits the
// instance's attributes in the intent's order and writes, for each, the value
// of the first rule of its row whose conditions hold.

namespace {

// One test on one design value. Op 2 asks whether the number lies in lo to hi, both ends included;
// op 0 asks whether the symbol is among words; any other op asks that it is not.
struct COMPILED_CONDITION {
    unsigned variable;
    unsigned op;
    std::vector<BCM_SYMBOL> words;
    long lo, hi;
};
// The kind decides which members count: 0 writes the fixed symbol, 1 writes the variable itself, 2
// builds a symbol from prefix, number and suffix, 3 writes fixed bits, and 4 raises text as an
// error. Conditions are joined by "and".
struct COMPILED_RULE {
    std::vector<COMPILED_CONDITION> conditions;
    unsigned kind;
    BCM_SYMBOL setting;  // kind 0
    std::string text;    // kinds 2 (prefix) and 4 (the error)
    std::string suffix;  // kind 2
    VTL_BOOL_VECTOR bits;  // kind 3
    unsigned variable;
};
// The rules stand in order of priority, since the first one that holds is taken. bitvec matters
// for kind 1, where it chooses between a symbol and a bit vector; width is used when a number is
// spread into bits; debug values 1 to 3 select a warning line.
struct COMPILED_ROW {
    BCM_SYMBOL attribute;
    bool bitvec;
    unsigned width;
    unsigned debug;
    std::vector<COMPILED_RULE> rules;
};
// The message is the error for an attribute without a row and must contain a "%s", which is
// replaced by the attribute's name.
struct COMPILED_STEP {
    std::string message;
    std::vector<COMPILED_ROW> rows;
};

// The generated tables with every name and word interned, made once.
const std::vector<COMPILED_STEP>& compiled_steps() {
    // The vector is allocated once and not deleted, so references to it remain valid until the
    // process ends, even while static objects are being destroyed.
    static const std::vector<COMPILED_STEP>* steps = [] {
        auto* out = new std::vector<COMPILED_STEP>(U2B2_IO48_NUM_STEPS);
        for (unsigned i = 0; i < U2B2_IO48_NUM_STEPS; ++i) {
            const U2B2_IO48_STEP_ROW& step = U2B2_IO48_STEPS[i];
            COMPILED_STEP& c = (*out)[i];
            c.message = step.message;
            // The generated tables are flat, and each level names a slice of the next by first
            // index and count. A step with first_row 10 and row_count 3 covers rows 10, 11 and 12;
            // rules, conditions and words are cut out the same way.
            for (unsigned r = step.first_row; r < step.first_row + step.row_count; ++r) {
                const U2B2_IO48_SETTING_ROW& row = U2B2_IO48_SETTINGS[r];
                COMPILED_ROW cr{BCM_SYMBOL(row.attribute), row.bitvec != 0, row.width, row.debug, {}};
                for (unsigned k = row.first_rule; k < row.first_rule + row.rule_count; ++k) {
                    const U2B2_IO48_RULE_ROW& rule = U2B2_IO48_RULES[k];
                    COMPILED_RULE rr;
                    rr.kind = rule.value_kind;
                    rr.variable = rule.variable;
                    rr.text = rule.text;
                    rr.suffix = rule.suffix;
                    // The rule's text means different things by kind, so it is interned as a
                    // symbol or parsed as bits only for the kind that needs it. For kinds 2 and 4
                    // the plain string copied above is used.
                    if (rr.kind == 0) rr.setting = BCM_SYMBOL(rule.text);
                    if (rr.kind == 3) rr.bits = rule.text;
                    for (unsigned q = rule.first_condition; q < rule.first_condition + rule.condition_count; ++q) {
                        const U2B2_IO48_CONDITION_ROW& cond = U2B2_IO48_CONDITIONS[q];
                        COMPILED_CONDITION cc{cond.variable, cond.op, {}, cond.lo, cond.hi};
                        for (unsigned w = cond.first_word; w < cond.first_word + cond.word_count; ++w)
                            cc.words.emplace_back(U2B2_IO48_WORDS[w]);
                        rr.conditions.push_back(std::move(cc));
                    }
                    // Appending keeps the generated order, on which the first-match choice in
                    // write_row depends.
                    cr.rules.push_back(std::move(rr));
                }
                c.rows.push_back(std::move(cr));
            }
        }
        return out;
    }();
    return *steps;
}

const BCM_SYMBOL& true_word() {
    static const BCM_SYMBOL s("true");
    return s;
}
const BCM_SYMBOL& false_word() {
    static const BCM_SYMBOL s("false");
    return s;
}

// The design values of one step, by the variable numbers of its row.
class STEP_VALUES {
public:
    // Sizes the store from the step's variable count. A value that is not set stays an empty
    // symbol, number 0 and no bits, which is what the conditions then see.
    explicit STEP_VALUES(U2B2_IO48_STEP step) : m_step(step), m_values(U2B2_IO48_STEPS[step].variable_count) {}
    // Variable numbers index the vector without a range check, so v must be one of the numbers
    // generated for this very step. The setters return the object so that calls can be chained up
    // to write.
    STEP_VALUES& sym(unsigned v, const VSYM& value) {
        m_values[v].sym = BCM_SYMBOL(value);
        return *this;
    }
    // A flag is stored as the word "true" or "false", so conditions test it like any other symbol
    // and a kind 1 rule can write the word itself.
    STEP_VALUES& flag(unsigned v, bool value) {
        m_values[v].sym = value ? true_word() : false_word();
        return *this;
    }
    // The number is read by range conditions, by kind 2 names, and by kind 1 rules of bit-vector
    // rows that were given no bits.
    STEP_VALUES& num(unsigned v, long value) {
        m_values[v].num = value;
        return *this;
    }
    STEP_VALUES& bits(unsigned v, const VTL_BOOL_VECTOR& value) {
        m_values[v].bits = value;
        // Marks the value as a vector, so that write_row writes these bits as they are and does
        // not build them from num.
        m_values[v].has_bits = true;
        return *this;
    }

    // Writes the settings of the record's instance; an attribute without a
    // row in the step's table is the step's internal error.
    void write(const U2B2_CONFIG* config, DBCM_CHIP* chip) const {
        // Walks the instance's attributes and not the table's rows, so a row whose attribute the
        // instance lacks is simply not used, whereas an attribute lacking a row is an error.
        const COMPILED_STEP& step = compiled_steps()[m_step];
        DBCM_INSTANCE& instance = chip->get_instance(path_of(config));
        const DBCM_INTENT& intent = instance.get_intent();
        for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
            const BCM_SYMBOL name = it.get_value()->get_name();
            const COMPILED_ROW* row = nullptr;
            // A linear search in which the first row with the name wins; a second row for the same
            // attribute would have no effect.
            for (const COMPILED_ROW& r : step.rows)
                if (r.attribute == name) {
                    row = &r;
                    break;
                }
            if (row == nullptr) {
                std::string text = step.message;
                // The name is put into the text first and the result printed through a fixed "%s"
                // format, so a percent sign in a name is not read as a format.
                text.replace(text.find("%s"), 2, name.cname());
                VX_INTERNAL_ERRORF("%s", text.c_str());
            }
            write_row(*row, instance);
        }
    }

private:
    struct VALUE {
        BCM_SYMBOL sym;
        long num = 0;
        VTL_BOOL_VECTOR bits;
        bool has_bits = false;
    };

    bool holds(const COMPILED_CONDITION& c) const {
        const VALUE& v = m_values[c.variable];
        // Both ends belong to the range: with lo 4 and hi 8, the number 8 holds and 9 does not.
        // The symbol is not looked at.
        if (c.op == 2) return v.num >= c.lo && v.num <= c.hi;
        bool found = false;
        // With an empty word list found stays false, so op 0 fails and the negated op holds.
        for (const BCM_SYMBOL& w : c.words) found = found || w == v.sym;
        return c.op == 0 ? found : !found;
    }

    // Takes the first rule whose conditions all hold and returns after writing it. A rule without
    // conditions holds for every design and so serves as the catch-all at the end of a row. If no
    // rule holds, the attribute is left alone without a message.
    void write_row(const COMPILED_ROW& row, DBCM_INSTANCE& instance) const {
        for (const COMPILED_RULE& rule : row.rules) {
            bool all = true;
            for (const COMPILED_CONDITION& c : rule.conditions) all = all && holds(c);
            if (!all) continue;
            // An error rule is raised before the debug lines, so no "setting bit" warning is
            // logged for a value that is not written.
            if (rule.kind == 4) VX_INTERNAL_ERRORF("%s", rule.text.c_str());
            if (row.debug == 1) u2b2_director_debug("Warning arbitrarily setting bit: %s", row.attribute.cname());
            if (row.debug == 2)
                u2b2_director_debug("Warning arbitrarily setting obsolete bit: %s", row.attribute.cname());
            if (row.debug == 3)
                u2b2_director_debug("Warning arbitrarily setting bit based on range: %s", row.attribute.cname());
            // The variable is looked up only for kinds 1 and 2; for the other kinds the pointer
            // stays null and the branches below do not use it.
            const VALUE* v = rule.kind == 1 || rule.kind == 2 ? &m_values[rule.variable] : nullptr;
            if (rule.kind == 0) {
                instance.set_symbol(row.attribute, rule.setting);
            } else if (rule.kind == 3) {
                instance.set_bitvec(row.attribute, rule.bits);
            } else if (rule.kind == 2) {
                // The prefix "A", number 3 and suffix "B" give the symbol "A3B".
                instance.set_symbol(row.attribute, BCM_SYMBOL(rule.text + std::to_string(v->num) + rule.suffix));
            } else if (!row.bitvec) {
                instance.set_symbol(row.attribute, v->sym);
            } else if (v->has_bits) {
                instance.set_bitvec(row.attribute, v->bits);
            } else {
                // An integer fills bits 0 to width - 1; higher bits are dropped.
                VTL_BOOL_VECTOR bits(row.width);
                // The number 20 with width 4 is binary 10100: bit 2 is set and bit 4 falls outside
                // the width, so the attribute receives 4.
                for (unsigned b = 0; b < row.width && b < 63; ++b)
                    if ((static_cast<unsigned long>(v->num) >> b) & 1u) bits.set(b);
                instance.set_bitvec(row.attribute, bits);
            }
            return;
        }
    }

    U2B2_IO48_STEP m_step;
    std::vector<VALUE> m_values;
};

// Names are grouped by role, and one word may appear under several members. Arrays are indexed by
// the pad or mux number, so the element order must follow the number in the name.
struct SUB_BLOCK_SYMBOLS {
    BASIC_ATOM_TYPE_SYMBOL lane_atom{"IO_12_LANE"};
    // record and child names
    BCM_SYMBOL xio_gpio_oreg{"xio_gpio_oreg"}, xio_gpio_ireg{"xio_gpio_ireg"}, xio_jtag{"xio_jtag"};
    BCM_SYMBOL in_clk_rst_gen{"xio_gpio_in_clk_rst_gen"}, ddio_in{"xio_gpio_ddio_in"};
    BCM_SYMBOL mux[4]{"xio_gpio_4to1_mux0", "xio_gpio_4to1_mux1", "xio_gpio_4to1_mux2", "xio_gpio_4to1_mux3"};
    BCM_SYMBOL reg_mux{"xio_gpio_4to1_mux"}, halfrate{"xio_gpio_halfrate_oreg_ereg"};
    BCM_SYMBOL halfrate0{"xio_gpio_halfrate_oreg_ereg_0"}, halfrate1{"xio_gpio_halfrate_oreg_ereg_1"};
    BCM_SYMBOL ddio_out{"xio_gpio_ddio_out"}, out_clk_rst_gen{"xio_gpio_out_clk_rst_gen"};
    BCM_SYMBOL oe_reg{"xio_gpio_oe_reg"}, oe_clk_rst_gen{"xio_gpio_oe_clk_rst_gen"};
    BCM_SYMBOL xddrio{"xddrio"}, xiobuf[2]{"xiobuf0", "xiobuf1"}, xinbuf{"xinbuf"}, xoutbuf{"xoutbuf"};
    BCM_SYMBOL xio_dqsin{"xio_dqsin"}, xout_mux{"xout_mux"}, xio_top_ddrio{"xio_top_ddrio"};
    BCM_SYMBOL xio_oct_csr{"xio_oct_csr"}, xio_oct_mux[2]{"xio_oct_mux0", "xio_oct_mux1"};
    BCM_SYMBOL xio_oct_serpar{"xio_oct_serpar"}, xio_cnfg_ddrio{"xio_cnfg_ddrio"};
    BCM_SYMBOL xio_se_csr_lgc[2]{"xio_se_csr_lgc0", "xio_se_csr_lgc1"}, xio_wkpull[2]{"xio_wkpull0", "xio_wkpull1"};
    BCM_SYMBOL ioereg_pnr{"ioereg_pnr"}, dqs_lgc_pnr{"dqs_lgc_pnr"};
    BCM_SYMBOL xio_dpa{"xio_dpa"}, xio_serdes_top{"xio_serdes_top"}, xio_serdes{"xio_serdes"};
    BCM_SYMBOL xio_bslip{"xio_bslip"}, xio_clock_source{"xio_clock_source"};
    BCM_SYMBOL xio_lclkdist{"xio_lclkdist"}, xio_serdes_clock{"xio_serdes_clock"};
    // block types
    BCM_SYMBOL gpio_oe_dly_chn{"io_gpio_oe_dly_chn"}, gpio_oreg{"io_gpio_oreg"}, gpio_ireg{"io_gpio_ireg"};
    BCM_SYMBOL gpio_prgrmvrt{"io_gpio_prgrmvrt"}, gpio_jtag{"io_gpio_jtag"}, gpio_out_dly_chn{"io_gpio_out_dly_chn"};
    BCM_SYMBOL gpio_in_dly_chn{"io_gpio_in_dly_chn"}, gpio_ereg{"io_gpio_ereg"}, gpio_dfm{"io_gpio_dfm"};
    BCM_SYMBOL data_buffer{"io_data_buffer"}, dqs_lgc_top{"io_dqs_lgc_top"}, ioereg_top{"io_ioereg_top"};
    BCM_SYMBOL vref{"io_vref"}, rdwr_buffer{"io_rdwr_buffer"};
    // property names
    BCM_SYMBOL mode{"mode"}, sync_mode{"sync_mode"}, async_mode{"async_mode"}, fr_hr{"fr_hr"};
    BCM_SYMBOL ddr_or_gpio_bool{"ddr_or_gpio_bool"}, is_inverted{"is_inverted"}, dly_setting{"dly_setting"};
    // The numbered names belong to records that describe both pads of a pair; the index is the pad
    // number, 0 or 1.
    BCM_SYMBOL io_mode[2]{"IO_MODE_0", "IO_MODE_1"}, io_std_type[2]{"IO_STD_TYPE_0", "IO_STD_TYPE_1"};
    BCM_SYMBOL is_rzq_n[2]{"IS_RZQ_0", "IS_RZQ_1"}, is_wkpullup_n[2]{"IS_WKPULLUP_0", "IS_WKPULLUP_1"};
    // The names without a number are for records that describe a single pad. io_mode_1 stands for
    // plain "IO_MODE" and is not the pad 1 entry of io_mode.
    BCM_SYMBOL io_std{"IO_STD"}, io_mode_1{"IO_MODE"}, is_rzq{"IS_RZQ"}, lvds_input_enable{"LVDS_INPUT_ENABLE"};
    BCM_SYMBOL iostd_type{"IOSTD_TYPE"}, is_wk_pullup_enable{"IS_WK_PULLUP_ENABLE"}, lane_pin{"LANE_PIN"};
    BCM_SYMBOL pin_usage{"pin_usage"}, bitslip_rollover{"bitslip_rollover"}, data_width{"data_width"};
    BCM_SYMBOL enable_clock_pin_mode{"enable_clock_pin_mode"}, serdestop_function{"serdestop_function"};
    BCM_SYMBOL serdes_function{"serdes_function"}, bslip_mode{"bslip_mode"}, bslip_function{"bslip_function"};
    BCM_SYMBOL rx_or_tx{"rx_or_tx"};
    // values
    BCM_SYMBOL power_down_mode{"POWER_DOWN_MODE"}, dq_phy_mode{"DQ_PHY_MODE"}, in_mode{"IN_MODE"};
    BCM_SYMBOL out_mode{"OUT_MODE"}, bidir_mode{"BIDIR_MODE"}, no_reset{"NO_RESET"}, full_rate{"FULL_RATE"};
    BCM_SYMBOL fr_mode{"FR_MODE"}, hr_mode{"HR_MODE"}, combi_mode{"COMBI_MODE"}, reg_mode{"REG_MODE"};
    BCM_SYMBOL se_non_volt_ref{"SE_NON_VOLT_REF"}, input{"INPUT"}, output{"OUTPUT"}, bidir{"BIDIR"};
    BCM_SYMBOL differential{"DIFFERENTIAL"}, lvds{"LVDS"};
    BCM_SYMBOL out_rate_full{"OUT_RATE_FULL"}, out_rate_1_2{"OUT_RATE_1_2"}, in_rate_full{"IN_RATE_FULL"};
    BCM_SYMBOL in_rate_1_2{"IN_RATE_1_2"}, in_rate_1_4{"IN_RATE_1_4"}, vref_ext{"VREF_EXT"}, vccn_0_45{"VCCN_0_45"};
    BCM_SYMBOL burst_length_2{"BURST_LENGTH_2"}, crc_disable{"CRC_DISABLE"}, dbi_disable{"DBI_DISABLE"};
    BCM_SYMBOL dbi_dq0{"DBI_DQ0"}, x8_mode{"X8_MODE"}, dq_mode{"DQ_MODE"}, mode_ddr{"MODE_DDR"}, data{"DATA"};
    BCM_SYMBOL strobe{"STROBE"}, clock{"CLOCK"}, pin_unset{"PIN_UNSET"}, pin_dqs{"PIN_DQS"}, pin_clock{"PIN_CLOCK"};
    BCM_SYMBOL pin_dq{"PIN_DQ"};
    BCM_SYMBOL off_mode{"OFF_MODE"}, dpa_mode_fifo{"DPA_MODE_FIFO"}, dpa_mode_cdr{"DPA_MODE_CDR"};
    BCM_SYMBOL non_dpa_mode{"NON_DPA_MODE"}, non_dpa_mode_rx{"NON_DPA_MODE_RX"}, tx_mode{"TX_MODE"};
    BCM_SYMBOL fifo{"FIFO"}, cdr{"CDR"}, user{"USER"}, user_mode{"USER_MODE"}, pll{"PLL"}, des{"DES"}, ser{"SER"};
    BCM_SYMBOL test{"TEST"}, txclk_out{"TXCLK_OUT"}, loopback{"LOOPBACK"}, engineering_mode{"ENGINEERING_MODE"};
    BCM_SYMBOL others{"OTHERS"}, dpa_source{"DPA_SOURCE"}, pll_0{"PLL_0"}, pll_1{"PLL_1"}, core_clock{"CORE_CLOCK"};
    BCM_SYMBOL power_down{"POWER_DOWN"}, local{"LOCAL"};
};

const SUB_BLOCK_SYMBOLS& sub() {
    static const SUB_BLOCK_SYMBOLS s;
    return s;
}

// For properties a record may lack. Steps that call get_symbol directly rely on their parent
// having set the property first.
VSYM symbol_or(const U2B2_CONFIG* config, const VSYM& name, const VSYM& fallback) {
    VSYM value;
    return config->properties().find_symbol(name, value) ? value : fallback;
}
// The same for booleans: the found value is taken even when it is false, and the fallback applies
// only when the property is absent.
bool flag_or(const U2B2_CONFIG* config, const VSYM& name, bool fallback) {
    bool value = fallback;
    return config->properties().find_bool(name, value) ? value : fallback;
}

// A named child that must hold a record: `what` is the text of the error
// when its entry holds none (a missing name is the store's own error).
U2B2_CONFIG* named_child(const U2B2_CONFIG* config, const BCM_SYMBOL& name, const char* what = nullptr) {
    U2B2_CONFIG* child = config->get_child(name);
    if (child == nullptr) VX_INTERNAL_ERROR(what ? what : "child != NULL");
    return child;
}

// The lane atom of a record that holds atoms (id -1 and no node when the
// record holds none), read through the record's netlist bridge.
class LANE_ATOM {
public:
    explicit LANE_ATOM(const U2B2_CONFIG* config) {
        // Returns before the bridge is tested, so a record without atoms needs no netlist bridge
        // and the steps use their fixed fallback values.
        if (config->is_empty()) return;
        if (config->get_netlist_bridge() == nullptr) VX_INTERNAL_ERROR("bridge != NULL");
        const auto* bridge =
            dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
        const U2B2_NETLIST::NETLIST* netlist = bridge ? bridge->m_atom_netlist : nullptr;
        if (netlist == nullptr) VX_INTERNAL_ERROR("atom_netlist != NULL");
        m_id = config->get_atom_of_type(sub().lane_atom);
        // A record that holds atoms but no lane atom is an error; it is not treated like an empty
        // one.
        if (m_id == -1) VX_INTERNAL_ERROR("lane_atom_id != -1");
        m_node = netlist->get_node(static_cast<unsigned>(m_id));
        if (!m_node.get()) VX_INTERNAL_ERROR("!lane_node.is_null()");
    }
    bool present() const { return m_id != -1; }
    // Meaningful only when present() is true, since -1 would turn into a huge unsigned number.
    // Callers test present() before they use the id or read a parameter.
    unsigned id() const { return static_cast<unsigned>(m_id); }
    // An enumerated parameter as the debug name of its value.
    BCM_SYMBOL enumerated(int key) const {
        const CGA_ENUM_DATA_ENUM k = static_cast<CGA_ENUM_DATA_ENUM>(key);
        MEM_STRING name;
        // The rule tables compare words, so an enumerated value is carried as its debug name; the
        // name must match the word in the table exactly, or the condition fails.
        astr_get_enum_data_debug_string(k, m_node->get_cga_enum(k).get_value(), &name);
        return BCM_SYMBOL(name.c_str());
    }
    bool flag(int key) const { return m_node->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(key)); }
    VTL_BOOL_VECTOR bits(int key) const { return m_node->get_cga_bits(key); }

private:
    int m_id = -1;
    U2B2_NETLIST::NODE_PTR m_node;
};

VTL_BOOL_VECTOR zeros(unsigned n) { return VTL_BOOL_VECTOR(n); }

// The number formed by bits 0 to n - 1 of a vector (bits past its end 0).
unsigned low_bits(const VTL_BOOL_VECTOR& v, unsigned n) {
    unsigned out = 0;
    // With bits 0 and 2 set the result is 1 + 4 = 5. A vector shorter than n is read up to its own
    // end.
    for (unsigned b = 0; b < n && b < v.size(); ++b)
        if (v.test(b)) out |= 1u << b;
    return out;
}

// The output phase of a lane pin: by pin kind (strobe, data, other), output
// rate (full, half, other) and input rate (full, half, other), a base and a
// step per write-latency unit.
long output_phase(int kind, int out_rate, int in_rate, unsigned w) {
    static const int BASE[3][3][3] = {{{512, 256, 384}, {1088, 512, 640}, {448, 704, 192}},
                                      {{384, 128, 256}, {1024, 448, 576}, {416, 672, 160}},
                                      {{128, 640, 384}, {512, 384, 960}, {128, 0, 384}}};
    static const int STEP[3] = {512, 256, 128};
    // For a data pin (kind 1) at half output rate (1), other input rate (2) and w = 2, the result
    // is 576 + 256 * 2 = 1088. Kind 2 ignores w and gives its base alone.
    return BASE[kind][out_rate][in_rate] + (kind == 2 ? 0 : static_cast<long>(STEP[out_rate]) * w);
}

}  // namespace

// ---- lanes ---------------------------------------------------------------------------------------

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_12_lane(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    // Reads the lane atom that the record may hold. Without one, the lane still gets all its
    // settings, from the fixed values in the other branch.
    const LANE_ATOM lane(config);
    STEP_VALUES v(U2B2_IO48_STEP_IO_12_LANE);
    if (lane.present())
        v.sym(U2B2_IO48_IO_12_LANE_RATE_OUT, lane.enumerated(8481))
            .sym(U2B2_IO48_IO_12_LANE_RATE_IN, lane.enumerated(8482))
            .bits(U2B2_IO48_IO_12_LANE_CAS, lane.bits(2721))
            .bits(U2B2_IO48_IO_12_LANE_WL, lane.bits(2722));
    else
        v.sym(U2B2_IO48_IO_12_LANE_RATE_OUT, s.out_rate_full)
            .sym(U2B2_IO48_IO_12_LANE_RATE_IN, s.in_rate_1_4)
            .bits(U2B2_IO48_IO_12_LANE_CAS, zeros(8))
            .bits(U2B2_IO48_IO_12_LANE_WL, zeros(10));
    v.write(config, chip);

    // Every pin numbered and given the lane atom before any child runs.
    for (int n = 0; n < 12; ++n) {
        const std::string top_name = "ioereg_top_" + std::to_string(n) + "_";
        const std::string top_error = "ioereg_top_" + std::to_string(n) + "_config != NULL";
        const std::string pnr_error = "ioereg_pnr_" + std::to_string(n) + "_config != NULL";
        // All twelve pins must exist, each with an ioereg_pnr below it; a child entry holding no
        // record ends with an error that names the pin number.
        U2B2_CONFIG* top = named_child(config, BCM_SYMBOL(top_name), top_error.c_str());
        U2B2_CONFIG* pnr = named_child(top, s.ioereg_pnr, pnr_error.c_str());
        if (lane.present()) pnr->add_atom(lane.id());
        // Set even when there is no lane atom, because translate_io_ioereg_pnr reads the number in
        // either case.
        pnr->properties().set_int32(s.lane_pin, n);
    }
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        if (type == s.data_buffer) {
            if (lane.present()) child->add_atom(lane.id());
            translate_io_data_buffer(child, chip);
        } else if (type == s.dqs_lgc_top) {
            // For this child the inner dqs_lgc_pnr record is translated, and the lane atom has to
            // go on that record because its step reads the atom from there.
            U2B2_CONFIG* pnr = named_child(child, s.dqs_lgc_pnr);
            if (lane.present()) pnr->add_atom(lane.id());
            translate_io_dqs_lgc_pnr(pnr, chip);
        } else if (type == s.ioereg_top) {
            // The atom goes on the ioereg_pnr and not on the top, since translate_io_ioereg_top
            // reads no atom and hands the inner record on.
            U2B2_CONFIG* pnr = named_child(child, s.ioereg_pnr);
            if (lane.present()) pnr->add_atom(lane.id());
            translate_io_ioereg_top(child, chip);
        } else if (type == s.vref) {
            if (lane.present()) child->add_atom(lane.id());
            translate_io_vref(child, chip);
        } else {
            VX_INTERNAL_ERRORF("Unknown io_12_lane child config %s", path_name(child).c_str());
        }
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_vref(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const LANE_ATOM lane(config);
    STEP_VALUES v(U2B2_IO48_STEP_VREF);
    // Without a lane atom the reference is VREF_EXT with the value VCCN_0_45; both come from the
    // atom together or from the fixed words together.
    v.sym(U2B2_IO48_VREF_MODE, lane.present() ? lane.enumerated(8532) : s.vref_ext)
        .sym(U2B2_IO48_VREF_VALUE, lane.present() ? lane.enumerated(8533) : s.vccn_0_45);
    v.write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_dqs_lgc_pnr(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const LANE_ATOM lane(config);
    STEP_VALUES v(U2B2_IO48_STEP_DQS_LGC_PNR);
    // Starts at zero so that the two delays below can be computed the same way with or without a
    // lane atom.
    VTL_BOOL_VECTOR cas = zeros(8);
    if (lane.present()) {
        cas = lane.bits(2721);
        v.sym(U2B2_IO48_DQS_LGC_PNR_RATE_OUT, lane.enumerated(8481))
            .sym(U2B2_IO48_DQS_LGC_PNR_RATE_IN, lane.enumerated(8482))
            .flag(U2B2_IO48_DQS_LGC_PNR_PREAMBLE, lane.flag(710))
            .bits(U2B2_IO48_DQS_LGC_PNR_PST_SHRINK, lane.bits(2724))
            .bits(U2B2_IO48_DQS_LGC_PNR_PHASE, lane.bits(2725))
            .sym(U2B2_IO48_DQS_LGC_PNR_BURST, lane.enumerated(8534))
            .bits(U2B2_IO48_DQS_LGC_PNR_THRESHOLD, lane.bits(2726));
    } else {
        v.sym(U2B2_IO48_DQS_LGC_PNR_RATE_OUT, s.out_rate_full)
            .sym(U2B2_IO48_DQS_LGC_PNR_RATE_IN, s.in_rate_1_4)
            .flag(U2B2_IO48_DQS_LGC_PNR_PREAMBLE, false)
            .bits(U2B2_IO48_DQS_LGC_PNR_PST_SHRINK, zeros(2))
            .bits(U2B2_IO48_DQS_LGC_PNR_PHASE, zeros(12))
            .sym(U2B2_IO48_DQS_LGC_PNR_BURST, s.burst_length_2)
            .bits(U2B2_IO48_DQS_LGC_PNR_THRESHOLD, zeros(7));
    }
    // The delays are fixed offsets from the number in cas: bits 0, 1 and 3 set give 11, so the
    // enable delay is 12 and the valid delay 17. Without a lane atom cas is 0 and they are 1 and
    // 6.
    const unsigned c = low_bits(cas, 8);
    v.bits(U2B2_IO48_DQS_LGC_PNR_CAS, cas)
        .num(U2B2_IO48_DQS_LGC_PNR_ENABLE_DELAY, c + 1)
        .num(U2B2_IO48_DQS_LGC_PNR_VALID_DELAY, c + 6);
    v.write(config, chip);
}

// ---- lane pins -----------------------------------------------------------------------------------

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_data_buffer(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const LANE_ATOM lane(config);
    STEP_VALUES v(U2B2_IO48_STEP_DATA_BUFFER);
    // Maps the index k to a variable number, so the loop does not rely on the generated numbers
    // being consecutive. The atom's parameter keys are consecutive, 8509 to 8517.
    static const unsigned CRC[9] = {U2B2_IO48_DATA_BUFFER_CRC0, U2B2_IO48_DATA_BUFFER_CRC1, U2B2_IO48_DATA_BUFFER_CRC2,
                                    U2B2_IO48_DATA_BUFFER_CRC3, U2B2_IO48_DATA_BUFFER_CRC4, U2B2_IO48_DATA_BUFFER_CRC5,
                                    U2B2_IO48_DATA_BUFFER_CRC6, U2B2_IO48_DATA_BUFFER_CRC7, U2B2_IO48_DATA_BUFFER_CRC8};
    // Each of the nine selections falls back to a word built from its own index, so k = 3 gives
    // "CRC_DQ3_PIN0".
    for (int k = 0; k < 9; ++k)
        v.sym(CRC[k], lane.present() ? lane.enumerated(8509 + k)
                                     : BCM_SYMBOL("CRC_DQ" + std::to_string(k) + "_PIN0"));
    if (lane.present())
        v.sym(U2B2_IO48_DATA_BUFFER_CRC_EN, lane.enumerated(8519))
            .sym(U2B2_IO48_DATA_BUFFER_DBI_EN, lane.enumerated(8508))
            .sym(U2B2_IO48_DATA_BUFFER_DBI_SEL, lane.enumerated(8507))
            .sym(U2B2_IO48_DATA_BUFFER_WIDTH_MODE, lane.enumerated(8518))
            .bits(U2B2_IO48_DATA_BUFFER_TILE_ID, lane.bits(2723))
            .flag(U2B2_IO48_DATA_BUFFER_BC_ID, lane.flag(672))
            .flag(U2B2_IO48_DATA_BUFFER_NLB, lane.flag(673));
    else
        v.sym(U2B2_IO48_DATA_BUFFER_CRC_EN, s.crc_disable)
            .sym(U2B2_IO48_DATA_BUFFER_DBI_EN, s.dbi_disable)
            .sym(U2B2_IO48_DATA_BUFFER_DBI_SEL, s.dbi_dq0)
            .sym(U2B2_IO48_DATA_BUFFER_WIDTH_MODE, s.x8_mode)
            .bits(U2B2_IO48_DATA_BUFFER_TILE_ID, zeros(9))
            .flag(U2B2_IO48_DATA_BUFFER_BC_ID, false)
            .flag(U2B2_IO48_DATA_BUFFER_NLB, false);
    v.write(config, chip);

    // Every read-write buffer numbered before the first one is translated.
    for (int n = 0; n < 12; ++n) {
        const std::string name = "rdwr_buffer_inst_" + std::to_string(n);
        const std::string error = "rdwr_buffer_" + std::to_string(n) + "_config != NULL";
        U2B2_CONFIG* buffer = named_child(config, BCM_SYMBOL(name), error.c_str());
        if (lane.present()) buffer->add_atom(lane.id());
        // The number tells translate_io_rdwr_buffer which of the lane atom's per-pin parameters to
        // read.
        buffer->properties().set_int32(s.lane_pin, n);
    }
    for (U2B2_CONFIG* child : children_of(config)) {
        // Only read-write buffers are allowed below a data buffer, so a child of any other type
        // stops the walk.
        if (block_type(child, chip) != s.rdwr_buffer)
            VX_INTERNAL_ERRORF("Unknown io_data_buffer child config %s", path_name(child).c_str());
        translate_io_rdwr_buffer(child, chip);
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_rdwr_buffer(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const LANE_ATOM lane(config);
    // The pin number must have been set by translate_io_data_buffer; it runs from 0 to 11.
    const int p = config->properties().get_int32(s.lane_pin);
    STEP_VALUES v(U2B2_IO48_STEP_RDWR_BUFFER);
    // Each pin owns three consecutive flags and one enumerated key. Pin 0 reads 674 to 676 and
    // 8520; pin 11 reads 707 to 709 and 8531. Without a lane atom the bypass is on and both
    // inversions are off.
    if (lane.present())
        v.flag(U2B2_IO48_RDWR_BUFFER_WR_INVERT, lane.flag(674 + 3 * p))
            .flag(U2B2_IO48_RDWR_BUFFER_OE_INVERT, lane.flag(675 + 3 * p))
            .flag(U2B2_IO48_RDWR_BUFFER_BYPASS, lane.flag(676 + 3 * p))
            .sym(U2B2_IO48_RDWR_BUFFER_PIN_MODE, lane.enumerated(8520 + p));
    else
        v.flag(U2B2_IO48_RDWR_BUFFER_WR_INVERT, false)
            .flag(U2B2_IO48_RDWR_BUFFER_OE_INVERT, false)
            .flag(U2B2_IO48_RDWR_BUFFER_BYPASS, true)
            .sym(U2B2_IO48_RDWR_BUFFER_PIN_MODE, s.dq_mode);
    v.write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_ioereg_pnr(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const LANE_ATOM lane(config);
    const int p = config->properties().get_int32(s.lane_pin);
    // A usage recorded on the pin takes precedence; PIN_UNSET means that it is derived from the
    // lane atom further down.
    BCM_SYMBOL usage = BCM_SYMBOL(symbol_or(config, s.pin_usage, s.pin_unset));
    BCM_SYMBOL mode = s.mode_ddr, alignment = s.data, rate_out = s.out_rate_full, rate_in = s.in_rate_1_4;
    VTL_BOOL_VECTOR latency = zeros(10);
    if (lane.present()) {
        // Two keys per pin, mode then alignment: pin 0 uses 8483 and 8484, pin 11 uses 8505 and
        // 8506. The rates and the latency are common to the whole lane.
        mode = lane.enumerated(8483 + 2 * p);
        alignment = lane.enumerated(8484 + 2 * p);
        rate_out = lane.enumerated(8481);
        rate_in = lane.enumerated(8482);
        latency = lane.bits(2722);
    }
    // Strobe alignment gives PIN_DQS, clock gives PIN_CLOCK and anything else PIN_DQ. Without a
    // lane atom the alignment is DATA, so an unset pin becomes PIN_DQ.
    if (usage == s.pin_unset) usage = alignment == s.strobe ? s.pin_dqs : alignment == s.clock ? s.pin_clock : s.pin_dq;
    // Only the latency modulo 4 enters the phase, so a latency of 6 counts as 2. The full vector
    // still goes to the rules as it is.
    const unsigned w = low_bits(latency, 10) % 4;
    // These three indices select the entry in output_phase. A usage or rate that is not listed
    // falls to index 2, so they stay within its tables. A pin with no lane atom and no recorded
    // usage gives kind 1, out 0, in 2 and w 0, hence phase 256.
    const int kind = usage == s.pin_dqs ? 0 : usage == s.pin_dq ? 1 : 2;
    const int out = rate_out == s.out_rate_full ? 0 : rate_out == s.out_rate_1_2 ? 1 : 2;
    const int in = rate_in == s.in_rate_full ? 0 : rate_in == s.in_rate_1_2 ? 1 : 2;
    STEP_VALUES v(U2B2_IO48_STEP_IOEREG_PNR);
    v.sym(U2B2_IO48_IOEREG_PNR_USAGE, usage)
        .sym(U2B2_IO48_IOEREG_PNR_MODE_DDR, mode)
        .sym(U2B2_IO48_IOEREG_PNR_RATE_IN, rate_in)
        .sym(U2B2_IO48_IOEREG_PNR_RATE_OUT, rate_out)
        .bits(U2B2_IO48_IOEREG_PNR_WL, latency)
        .num(U2B2_IO48_IOEREG_PNR_PHASE, output_phase(kind, out, in, w));
    v.write(config, chip);
}

// ---- LVDS serdes ---------------------------------------------------------------------------------

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_serdes_dpa(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    BCM_SYMBOL mode = s.off_mode;
    // The values for a record without atoms: width and rollover of 10, clock pin mode off and the
    // block in OFF_MODE.
    int width = 10, rollover = 10;
    bool pin_mode = false;
    // A record with atoms must carry all four properties, since they are read here without a
    // fallback.
    if (!config->is_empty()) {
        mode = BCM_SYMBOL(p.get_symbol(s.mode));
        rollover = p.get_int32(s.bitslip_rollover);
        width = p.get_int32(s.data_width);
        pin_mode = p.get_bool(s.enable_clock_pin_mode);
    }
    STEP_VALUES(U2B2_IO48_STEP_SERDES_DPA).sym(U2B2_IO48_SERDES_DPA_MODE, mode).write(config, chip);
    U2B2_CONFIG* dpa = named_child(config, s.xio_dpa, "io_dpa_config != NULL");
    U2B2_CONFIG* top = named_child(config, s.xio_serdes_top, "serdes_top_config != NULL");
    // Translates the block's mode into one word for the DPA and another for the serializer top.
    // Both start at OFF_MODE, so a branch names just what differs: NON_DPA_MODE and TX_MODE leave
    // the DPA off, and OFF_MODE itself changes nothing.
    BCM_SYMBOL dpa_mode = s.off_mode, function = s.off_mode;
    if (mode == s.dpa_mode_fifo) {
        dpa_mode = s.fifo;
        function = s.dpa_mode_fifo;
    } else if (mode == s.dpa_mode_cdr) {
        dpa_mode = s.cdr;
        function = s.dpa_mode_cdr;
    } else if (mode == s.non_dpa_mode) {
        // The receive mode without DPA goes by a different word one level down;
        // translate_serdes_top expects NON_DPA_MODE_RX and would reject the plain NON_DPA_MODE.
        function = s.non_dpa_mode_rx;
    } else if (mode == s.tx_mode) {
        function = s.tx_mode;
    } else if (mode != s.off_mode) {
        VX_INTERNAL_ERROR("mode_symbol == OFF_MODE");
    }
    // Both children receive their properties before either step is called, because the steps read
    // them without fallbacks.
    dpa->properties().set_symbol(s.mode, dpa_mode);
    VSYM_PROPERTY_TABLE& t = top->properties();
    t.set_symbol(s.mode, s.user);
    t.set_symbol(s.serdestop_function, function);
    t.set_int32(s.data_width, width);
    t.set_bool(s.enable_clock_pin_mode, pin_mode);
    t.set_int32(s.bitslip_rollover, rollover);
    translate_dpa(dpa, chip);
    translate_serdes_top(top, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_dpa(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // The mode read here is the FIFO, CDR or OFF_MODE word that translate_io_serdes_dpa stored,
    // not the mode of the parent block.
    STEP_VALUES(U2B2_IO48_STEP_DPA).sym(U2B2_IO48_DPA_MODE, config->properties().get_symbol(sub().mode)).write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_serdes_top(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    const BCM_SYMBOL mode = BCM_SYMBOL(p.get_symbol(s.mode));
    const BCM_SYMBOL function = BCM_SYMBOL(p.get_symbol(s.serdestop_function));
    STEP_VALUES(U2B2_IO48_STEP_SERDES_TOP)
        .sym(U2B2_IO48_SERDES_TOP_MODE, mode)
        .sym(U2B2_IO48_SERDES_TOP_FUNCTION, function)
        .write(config, chip);
    U2B2_CONFIG* serdes = named_child(config, s.xio_serdes, "serdes_config != NULL");
    U2B2_CONFIG* bslip = named_child(config, s.xio_bslip, "bslip_config != NULL");
    U2B2_CONFIG* clock = named_child(config, s.xio_clock_source, "clock_source_config != NULL");
    // Each property goes just to the child that uses it: width and pin mode to the clock source,
    // rollover to the bit slip.
    clock->properties().set_int32(s.data_width, p.get_int32(s.data_width));
    clock->properties().set_bool(s.enable_clock_pin_mode, p.get_bool(s.enable_clock_pin_mode));
    bslip->properties().set_int32(s.bitslip_rollover, p.get_int32(s.bitslip_rollover));
    // translate_io_serdes_dpa stores USER for each record, even one that is off. The function
    // carries the off state.
    if (mode != s.user) VX_INTERNAL_ERROR("mode_symbol == USER");
    // The start values describe a receiver clocked by the PLL, and the branches change what
    // differs. With OFF_MODE the serializer function stays DES and the receiver flag stays true,
    // while the clock source and the bit slip are off.
    BCM_SYMBOL bslip_function = s.off_mode, clock_mode = s.pll, serdes_function = s.des;
    bool receiver = true;
    if (function == s.dpa_mode_cdr) {
        bslip_function = s.dpa_mode_cdr;
        // With CDR the clock comes from the recovery path, so this is the one receive function
        // that does not keep the PLL clock mode.
        clock_mode = s.cdr;
    } else if (function == s.dpa_mode_fifo) {
        bslip_function = s.dpa_mode_fifo;
    } else if (function == s.non_dpa_mode_rx) {
        // The bit slip uses the shorter NON_DPA_MODE word, so the name given by
        // translate_io_serdes_dpa is turned back here.
        bslip_function = s.non_dpa_mode;
    } else if (function == s.tx_mode) {
        serdes_function = s.ser;
        // The transmit function is the one that clears this flag, which makes
        // translate_clock_source choose PLL_1 in place of PLL_0.
        receiver = false;
    } else if (function == s.off_mode) {
        clock_mode = s.off_mode;
    } else {
        VX_INTERNAL_ERROR("function_symbol == OFF_MODE");
    }
    serdes->properties().set_symbol(s.mode, s.user);
    serdes->properties().set_symbol(s.serdes_function, serdes_function);
    bslip->properties().set_symbol(s.bslip_mode, s.user_mode);
    bslip->properties().set_symbol(s.bslip_function, bslip_function);
    clock->properties().set_symbol(s.mode, clock_mode);
    clock->properties().set_bool(s.rx_or_tx, receiver);
    translate_serdes(serdes, chip);
    translate_bslip(bslip, chip);
    translate_clock_source(clock, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_serdes(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const BCM_SYMBOL mode = BCM_SYMBOL(config->properties().get_symbol(s.mode));
    const BCM_SYMBOL function = BCM_SYMBOL(config->properties().get_symbol(s.serdes_function));
    // Checked before each attribute's value; they do not depend on the
    // attribute, so once before the first one.
    if (!chip->get_instance(path_of(config)).get_intent().attribute_begin().is_end()) {
        if (mode == s.test) VX_INTERNAL_ERROR("mode_symbol != TEST");
        if (function == s.txclk_out) VX_INTERNAL_ERROR("function_symbol != TXCLK_OUT");
        if (function == s.loopback) VX_INTERNAL_ERROR("function_symbol != LOOPBACK");
    }
    STEP_VALUES(U2B2_IO48_STEP_SERDES)
        .sym(U2B2_IO48_SERDES_MODE, mode)
        .sym(U2B2_IO48_SERDES_FUNCTION, function)
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_bslip(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    const BCM_SYMBOL mode = BCM_SYMBOL(p.get_symbol(s.bslip_mode));
    // The mode is rejected only when the block has an attribute to write, in step with the checks
    // in translate_serdes. The rollover goes in as a number, so range conditions and generated
    // names can use it.
    if (mode == s.engineering_mode && !chip->get_instance(path_of(config)).get_intent().attribute_begin().is_end())
        VX_INTERNAL_ERROR("bslip_mode_symbol != ENGINEERING_MODE");
    STEP_VALUES(U2B2_IO48_STEP_BSLIP)
        .sym(U2B2_IO48_BSLIP_MODE, mode)
        .sym(U2B2_IO48_BSLIP_FUNCTION, p.get_symbol(s.bslip_function))
        .num(U2B2_IO48_BSLIP_ROLLOVER, p.get_int32(s.bitslip_rollover))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_clock_source(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    const BCM_SYMBOL mode = BCM_SYMBOL(p.get_symbol(s.mode));
    const bool pin_mode = p.get_bool(s.enable_clock_pin_mode);
    const bool receiver = p.get_bool(s.rx_or_tx);
    STEP_VALUES(U2B2_IO48_STEP_CLOCK_SOURCE).sym(U2B2_IO48_CLOCK_SOURCE_MODE, mode).write(config, chip);
    U2B2_CONFIG* lclkdist = named_child(config, s.xio_lclkdist, "lclkdist_config != NULL");
    U2B2_CONFIG* serdes_clock = named_child(config, s.xio_serdes_clock, "serdes_clock_config != NULL");
    // The width is passed to the clock distribution alone; both children need the pin mode.
    lclkdist->properties().set_int32(s.data_width, p.get_int32(s.data_width));
    lclkdist->properties().set_bool(s.enable_clock_pin_mode, pin_mode);
    serdes_clock->properties().set_bool(s.enable_clock_pin_mode, pin_mode);
    // One incoming mode is split into two words, one per child. The distribution stays in OFF_MODE
    // unless a branch below turns it on, while clock_mode is assigned in each branch that does not
    // raise an error.
    BCM_SYMBOL clock_mode, dist_mode = s.off_mode;
    if (mode == s.cdr) {
        // With CDR both children follow the DPA side: the serializer clock takes DPA_SOURCE and
        // the distribution CDR.
        clock_mode = s.dpa_source;
        dist_mode = s.cdr;
    } else if (mode == s.pll) {
        // Receivers use PLL_0 and transmitters PLL_1. The distribution is LOCAL only in clock pin
        // mode, so a transmitter without pin mode gives PLL_1 and OFF_MODE.
        clock_mode = receiver ? s.pll_0 : s.pll_1;
        dist_mode = pin_mode ? s.local : s.off_mode;
    } else if (mode == s.others) {
        clock_mode = s.core_clock;
    } else if (mode == s.off_mode) {
        clock_mode = s.power_down;
    } else {
        VX_INTERNAL_ERROR("mode_symbol == OFF_MODE");
    }
    // Stored before the two steps run, as each reads its mode back from its own record.
    serdes_clock->properties().set_symbol(s.mode, clock_mode);
    lclkdist->properties().set_symbol(s.mode, dist_mode);
    translate_serdes_clock(serdes_clock, chip);
    translate_lclkdist(lclkdist, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_lclkdist(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    // The three values were stored on this record by translate_clock_source and are read without
    // fallbacks.
    STEP_VALUES(U2B2_IO48_STEP_LCLKDIST)
        .sym(U2B2_IO48_LCLKDIST_MODE, p.get_symbol(s.mode))
        .num(U2B2_IO48_LCLKDIST_WIDTH, p.get_int32(s.data_width))
        .flag(U2B2_IO48_LCLKDIST_PIN_MODE, p.get_bool(s.enable_clock_pin_mode))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_serdes_clock(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    // Takes no width; its rules see just the clock word and the pin mode flag.
    STEP_VALUES(U2B2_IO48_STEP_SERDES_CLOCK)
        .sym(U2B2_IO48_SERDES_CLOCK_MODE, p.get_symbol(s.mode))
        .flag(U2B2_IO48_SERDES_CLOCK_PIN_MODE, p.get_bool(s.enable_clock_pin_mode))
        .write(config, chip);
}

// ---- DDR buffer pairs ----------------------------------------------------------------------------

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_ddrio_buf_x2(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    // The pads' data; an idle pad (no direction recorded) takes the
    // defaults: single-ended input without reference, weak pull-up on.
    VSYM std_kind[2] = {s.se_non_volt_ref, s.se_non_volt_ref}, dir[2] = {s.input, s.input};
    bool rzq[2] = {false, false}, pullup[2] = {true, true};
    for (int n = 0; n < 2; ++n) {
        // The direction alone tells whether a pad is in use. Once it is present, the standard type
        // and both flags must be present too, as they are read without a fallback.
        if (!p.has_symbol(s.io_mode[n])) continue;
        std_kind[n] = p.get_symbol(s.io_std_type[n]);
        dir[n] = p.get_symbol(s.io_mode[n]);
        rzq[n] = p.get_bool(s.is_rzq_n[n]);
        pullup[n] = p.get_bool(s.is_wkpullup_n[n]);
    }
    // These five flags join both pads, idle ones included. As an idle pad counts as an input, an
    // output on pad 0 with pad 1 idle sets both out and in.
    const bool diff = std_kind[0] == s.differential || std_kind[1] == s.differential;
    const bool lvds = std_kind[0] == s.lvds || std_kind[1] == s.lvds;
    const bool out = dir[0] == s.output || dir[1] == s.output;
    const bool in = dir[0] == s.input || dir[1] == s.input;
    const bool bidir = dir[0] == s.bidir || dir[1] == s.bidir;
    // The LVDS input flag: the pair's value comes from the last row (an LVDS
    // pad, no differential row, no output, some input).
    const bool lvds_input = !(diff && (out || in || bidir)) && !(lvds && out) && lvds && in;
    STEP_VALUES(U2B2_IO48_STEP_DDRIO_BUF_X2)
        .sym(U2B2_IO48_DDRIO_BUF_X2_STD0, std_kind[0])
        .sym(U2B2_IO48_DDRIO_BUF_X2_DIR0, dir[0])
        .flag(U2B2_IO48_DDRIO_BUF_X2_RZQ0, rzq[0])
        .sym(U2B2_IO48_DDRIO_BUF_X2_STD1, std_kind[1])
        .sym(U2B2_IO48_DDRIO_BUF_X2_DIR1, dir[1])
        .flag(U2B2_IO48_DDRIO_BUF_X2_RZQ1, rzq[1])
        .flag(U2B2_IO48_DDRIO_BUF_X2_DIFF, diff)
        .flag(U2B2_IO48_DDRIO_BUF_X2_LVDS, lvds)
        .flag(U2B2_IO48_DDRIO_BUF_X2_OUT, out)
        .flag(U2B2_IO48_DDRIO_BUF_X2_IN, in)
        .flag(U2B2_IO48_DDRIO_BUF_X2_BIDIR, bidir)
        .write(config, chip);

    U2B2_CONFIG* ddrio = named_child(config, s.xddrio);
    for (int n = 0; n < 2; ++n) {
        U2B2_CONFIG* buffer = named_child(ddrio, s.xiobuf[n]);
        // The pair's numbered values become plain names on each buffer, so translate_io_iobuf
        // works the same for pad 0 and pad 1.
        buffer->properties().set_symbol(s.io_std, std_kind[n]);
        buffer->properties().set_symbol(s.io_mode_1, dir[n]);
        buffer->properties().set_bool(s.is_rzq, rzq[n]);
        translate_io_iobuf(buffer, chip);
    }
    U2B2_CONFIG* dqsin = named_child(ddrio, s.xio_dqsin);
    // The flag belongs to the pair as a whole, so it is set once on the shared strobe input and
    // not per buffer.
    dqsin->properties().set_bool(s.lvds_input_enable, lvds_input);
    translate_io_dqsin(dqsin, chip);
    translate_io_out_mux(named_child(ddrio, s.xout_mux), chip);

    U2B2_CONFIG* top = named_child(config, s.xio_top_ddrio);
    U2B2_CONFIG* oct = named_child(top, s.xio_oct_csr);
    for (int n = 0; n < 2; ++n) {
        // This record keeps the numbered names, because its step needs the values of both pads at
        // once.
        oct->properties().set_bool(s.is_rzq_n[n], rzq[n]);
        oct->properties().set_bool(s.is_wkpullup_n[n], pullup[n]);
    }
    translate_io_oct_csr(oct, chip);
    U2B2_CONFIG* cnfg = named_child(top, s.xio_cnfg_ddrio);
    for (int n = 0; n < 2; ++n) {
        // Stored under numbered names as well; translate_io_cnfg_ddrio splits them per pad one
        // level down.
        cnfg->properties().set_symbol(s.io_std_type[n], std_kind[n]);
        cnfg->properties().set_symbol(s.io_mode[n], dir[n]);
    }
    translate_io_cnfg_ddrio(cnfg, chip);
    for (int n = 0; n < 2; ++n) {
        U2B2_CONFIG* pull = named_child(top, s.xio_wkpull[n]);
        // Each pad has a pull-up block of its own, so the value moves to the name without a
        // number. An idle pad keeps its pull-up on.
        pull->properties().set_bool(s.is_wk_pullup_enable, pullup[n]);
        translate_io_weak_kpull(pull, chip);
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_iobuf(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    const VSYM std_kind = p.get_symbol(s.io_std);
    STEP_VALUES(U2B2_IO48_STEP_IOBUF)
        .sym(U2B2_IO48_IOBUF_STD, std_kind)
        .sym(U2B2_IO48_IOBUF_DIR, p.get_symbol(s.io_mode_1))
        .flag(U2B2_IO48_IOBUF_RZQ, p.get_bool(s.is_rzq))
        .write(config, chip);
    U2B2_CONFIG* inbuf = named_child(config, s.xinbuf);
    // The input buffer's rules depend on the standard, so it is handed down; the output buffer is
    // given no property because its step reads none.
    inbuf->properties().set_symbol(s.io_std, std_kind);
    translate_io_inbuf(inbuf, chip);
    translate_io_outbuf(named_child(config, s.xoutbuf), chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_inbuf(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    STEP_VALUES(U2B2_IO48_STEP_INBUF)
        .sym(U2B2_IO48_INBUF_STD, config->properties().get_symbol(sub().io_std))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_outbuf(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // No design value is set, so the outcome does not depend on the design: conditions, if there
    // are any, see the unset values.
    STEP_VALUES(U2B2_IO48_STEP_OUTBUF).write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_dqsin(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    STEP_VALUES(U2B2_IO48_STEP_DQSIN)
        .flag(U2B2_IO48_DQSIN_LVDS_IN, config->properties().get_bool(sub().lvds_input_enable))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_out_mux(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // Like the output buffer, this block gets the same settings whatever the pads carry.
    STEP_VALUES(U2B2_IO48_STEP_OUT_MUX).write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_oct_csr(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    // Each flag is read under its pad's name and set on the variable with the same pad number, so
    // crossing an index here would swap the pads' settings.
    STEP_VALUES(U2B2_IO48_STEP_OCT_CSR)
        .flag(U2B2_IO48_OCT_CSR_WKPU0, p.get_bool(s.is_wkpullup_n[0]))
        .flag(U2B2_IO48_OCT_CSR_WKPU1, p.get_bool(s.is_wkpullup_n[1]))
        .flag(U2B2_IO48_OCT_CSR_RZQ0, p.get_bool(s.is_rzq_n[0]))
        .flag(U2B2_IO48_OCT_CSR_RZQ1, p.get_bool(s.is_rzq_n[1]))
        .write(config, chip);
    // The two muxes and the serializer below get no properties, so their order among themselves
    // does not matter.
    translate_io_oct_mux(named_child(config, s.xio_oct_mux[0]), chip);
    translate_io_oct_mux(named_child(config, s.xio_oct_mux[1]), chip);
    translate_io_oct_serpar(named_child(config, s.xio_oct_serpar), chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_oct_mux(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    STEP_VALUES(U2B2_IO48_STEP_OCT_MUX).write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_oct_serpar(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    STEP_VALUES(U2B2_IO48_STEP_OCT_SERPAR).write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_cnfg_ddrio(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    // The block's own attributes need no design value. The pad data stored on this record is just
    // passed through to the two children.
    STEP_VALUES(U2B2_IO48_STEP_CNFG_DDRIO).write(config, chip);
    for (int n = 0; n < 2; ++n) {
        U2B2_CONFIG* lgc = named_child(config, s.xio_se_csr_lgc[n]);
        // The standard is renamed from IO_STD_TYPE_n to IOSTD_TYPE, a different name from the
        // IO_STD used on the buffers; translate_io_se_csr_lgc looks for exactly this one.
        lgc->properties().set_symbol(s.iostd_type, config->properties().get_symbol(s.io_std_type[n]));
        lgc->properties().set_symbol(s.io_mode_1, config->properties().get_symbol(s.io_mode[n]));
        translate_io_se_csr_lgc(lgc, chip);
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_se_csr_lgc(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    STEP_VALUES(U2B2_IO48_STEP_SE_CSR_LGC)
        .sym(U2B2_IO48_SE_CSR_LGC_STD, config->properties().get_symbol(s.iostd_type))
        .sym(U2B2_IO48_SE_CSR_LGC_DIR, config->properties().get_symbol(s.io_mode_1))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_weak_kpull(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    STEP_VALUES(U2B2_IO48_STEP_WEAK_KPULL)
        .flag(U2B2_IO48_WEAK_KPULL_ON, config->properties().get_bool(sub().is_wk_pullup_enable))
        .write(config, chip);
}

// ---- GPIO registers ------------------------------------------------------------------------------

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_reg(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    // Without a recorded mode the register counts as powered down, but the written word still
    // depends on which of the two registers hold atoms.
    const VSYM mode = symbol_or(config, s.mode, s.power_down_mode);
    const U2B2_CONFIG* oreg = named_child(config, s.xio_gpio_oreg);
    const U2B2_CONFIG* ireg = named_child(config, s.xio_gpio_ireg);
    // The input register adds 1 and the output register 2, so n runs from 0 to 3 and serves as the
    // index into by_count: input alone gives 1, output alone 2, both 3.
    const int n = (ireg->is_empty() ? 0 : 1) + (oreg->is_empty() ? 0 : 2);
    VSYM pin_mode;
    // This mode overrides the count. The flag has to be on the JTAG record before the child loop,
    // because translate_io_gpio_jtag reads it there and takes false if it is absent.
    if (mode == s.dq_phy_mode) {
        pin_mode = s.dq_phy_mode;
        named_child(config, s.xio_jtag)->properties().set_bool(s.ddr_or_gpio_bool, true);
    } else {
        // The order follows n: 0 is powered down, 1 is input, 2 is output and 3 is bidirectional.
        // Moving an entry would change the written mode.
        const VSYM by_count[4] = {s.power_down_mode, s.in_mode, s.out_mode, s.bidir_mode};
        pin_mode = by_count[n];
    }
    STEP_VALUES(U2B2_IO48_STEP_GPIO_REG).sym(U2B2_IO48_GPIO_REG_MODE, pin_mode).write(config, chip);
    // Children are visited in map order and sorted by block type, so their steps must not depend
    // on one another; what they share was set above.
    for (U2B2_CONFIG* child : children_of(config)) {
        const BCM_SYMBOL type = block_type(child, chip);
        if (type == s.gpio_oe_dly_chn)
            translate_io_gpio_oe_dly_chn(child, chip);
        else if (type == s.gpio_oreg)
            translate_io_gpio_oreg(child, chip);
        else if (type == s.gpio_ireg)
            translate_io_gpio_ireg(child, chip);
        else if (type == s.gpio_prgrmvrt)
            translate_io_gpio_prgrmvrt(child, chip);
        else if (type == s.gpio_jtag)
            translate_io_gpio_jtag(child, chip);
        else if (type == s.gpio_out_dly_chn)
            translate_io_gpio_out_dly_chn(child, chip);
        else if (type == s.gpio_in_dly_chn)
            translate_io_gpio_in_dly_chn(child, chip);
        else if (type == s.gpio_ereg)
            translate_io_gpio_ereg(child, chip);
        else if (type == s.gpio_dfm)
            translate_io_gpio_dfm(child, chip);
        else
            VX_INTERNAL_ERRORF("Unknow io_gpio_reg child config %s", path_name(child).c_str());
    }
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_dfm(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    STEP_VALUES(U2B2_IO48_STEP_GPIO_DFM).write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_prgrmvrt(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // An inverter without a recorded property is written as not inverted.
    STEP_VALUES(U2B2_IO48_STEP_GPIO_PRGRMVRT)
        .flag(U2B2_IO48_GPIO_PRGRMVRT_INVERTED, flag_or(config, sub().is_inverted, false))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_jtag(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // True for a pin in DQ_PHY_MODE, where translate_io_gpio_reg stores the flag; without the
    // property the block is set up with false.
    STEP_VALUES(U2B2_IO48_STEP_GPIO_JTAG)
        .flag(U2B2_IO48_GPIO_JTAG_DDR, flag_or(config, sub().ddr_or_gpio_bool, false))
        .write(config, chip);
}

namespace {
// The "dly_setting" of a delay chain record, 0 when it has no integer one.
long delay_setting(const U2B2_CONFIG* config) {
    int32_t value = 0;
    // The type is tested before the value is fetched, so a property of the same name that is not
    // an integer gives 0.
    return config->properties().has_int32(sub().dly_setting) && config->properties().find_int32(sub().dly_setting, value)
               ? value
               : 0;
}
}  // namespace

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_in_dly_chn(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // The delay goes in as a number, which lets the rules test it against ranges, build a name
    // from it or spread it into bits. The other two delay chains work alike but use their own step
    // tables.
    STEP_VALUES(U2B2_IO48_STEP_GPIO_IN_DLY_CHN)
        .num(U2B2_IO48_GPIO_IN_DLY_CHN_DLY, delay_setting(config))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_oe_dly_chn(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    STEP_VALUES(U2B2_IO48_STEP_GPIO_OE_DLY_CHN)
        .num(U2B2_IO48_GPIO_OE_DLY_CHN_DLY, delay_setting(config))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_out_dly_chn(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    STEP_VALUES(U2B2_IO48_STEP_GPIO_OUT_DLY_CHN)
        .num(U2B2_IO48_GPIO_OUT_DLY_CHN_DLY, delay_setting(config))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_ireg(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    // The three values fall back to a powered-down register without resets, so a record with no
    // properties still sets up its children completely.
    const VSYM mode = symbol_or(config, s.mode, s.power_down_mode);
    const VSYM sync = symbol_or(config, s.sync_mode, s.no_reset);
    const VSYM async = symbol_or(config, s.async_mode, s.no_reset);
    U2B2_CONFIG* gen = named_child(config, s.in_clk_rst_gen);
    // The children read these properties without a fallback, so each is stored before the child's
    // step runs.
    gen->properties().set_symbol(s.mode, mode);
    gen->properties().set_symbol(s.sync_mode, sync);
    gen->properties().set_symbol(s.async_mode, async);
    translate_in_clk_rst_gen(gen, chip);
    U2B2_CONFIG* ddio = named_child(config, s.ddio_in);
    // This child is given the synchronous reset alone, as that is all its step reads.
    ddio->properties().set_symbol(s.sync_mode, sync);
    translate_ddio_in(ddio, chip);
    const bool fr_hr = mode == s.fr_mode || mode == s.hr_mode;
    // Muxes 0 and 1 follow the register mode when they support it and are powered down otherwise;
    // muxes 2 and 3 are HR_MODE or else COMBI_MODE. FR_MODE gives FR, FR, COMBI, COMBI; REG_MODE
    // gives power-down, REG, COMBI, COMBI; a powered-down register still has COMBI on the last
    // two. The VSYM casts give both arms of each choice one type.
    const VSYM mux_mode[4] = {fr_hr || mode == s.combi_mode ? mode : VSYM(s.power_down_mode),
                              fr_hr || mode == s.reg_mode ? mode : VSYM(s.power_down_mode),
                              mode == s.hr_mode ? mode : VSYM(s.combi_mode),
                              mode == s.hr_mode ? mode : VSYM(s.combi_mode)};
    for (int k = 0; k < 4; ++k) {
        U2B2_CONFIG* mux = named_child(config, s.mux[k]);
        mux->properties().set_symbol(s.mode, mux_mode[k]);
        translate_ireg_4to1_mux(mux, chip);
    }
    STEP_VALUES(U2B2_IO48_STEP_GPIO_IREG).sym(U2B2_IO48_GPIO_IREG_MODE, mode).write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_in_clk_rst_gen(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    STEP_VALUES(U2B2_IO48_STEP_IN_CLK_RST_GEN)
        .sym(U2B2_IO48_IN_CLK_RST_GEN_MODE, p.get_symbol(s.mode))
        .sym(U2B2_IO48_IN_CLK_RST_GEN_SYNC, p.get_symbol(s.sync_mode))
        .sym(U2B2_IO48_IN_CLK_RST_GEN_ASYNC, p.get_symbol(s.async_mode))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_ddio_in(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    STEP_VALUES(U2B2_IO48_STEP_DDIO_IN)
        .sym(U2B2_IO48_DDIO_IN_SYNC, config->properties().get_symbol(sub().sync_mode))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_ireg_4to1_mux(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // The mode is the mux's own, chosen per index by the parent, and may differ from the
    // register's mode. This step is separate from translate_4to1_mux, which serves output and
    // enable registers with another table.
    STEP_VALUES(U2B2_IO48_STEP_IREG_4TO1_MUX)
        .sym(U2B2_IO48_IREG_4TO1_MUX_MODE, config->properties().get_symbol(sub().mode))
        .write(config, chip);
}

namespace {
// Copies a register's four properties into every child record of it.
void copy_register_properties(U2B2_CONFIG* config, const VSYM& mode, const VSYM& fr_hr, const VSYM& sync,
                              const VSYM& async) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    // Each child receives all four values whether or not its step reads them, so a child step can
    // start using another of them without a change in the parent.
    for (U2B2_CONFIG* child : children_of(config)) {
        VSYM_PROPERTY_TABLE& p = child->properties();
        p.set_symbol(s.mode, mode);
        p.set_symbol(s.sync_mode, sync);
        p.set_symbol(s.async_mode, async);
        p.set_symbol(s.fr_hr, fr_hr);
    }
}
}  // namespace

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_oreg(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM mode = symbol_or(config, s.mode, s.power_down_mode);
    // Must come before the child steps, which read the properties without fallbacks. The fallbacks
    // are applied here once: powered down, full rate and no resets.
    copy_register_properties(config, mode, symbol_or(config, s.fr_hr, s.full_rate),
                             symbol_or(config, s.sync_mode, s.no_reset), symbol_or(config, s.async_mode, s.no_reset));
    translate_4to1_mux(named_child(config, s.reg_mux), chip);
    // The output register has two half-rate halves and both are set up alike; the output-enable
    // register has a single one under a name without a number.
    translate_halfrate_oreg_ereg(named_child(config, s.halfrate0), chip);
    translate_halfrate_oreg_ereg(named_child(config, s.halfrate1), chip);
    translate_ddio_out(named_child(config, s.ddio_out), chip);
    translate_out_clk_rst_gen(named_child(config, s.out_clk_rst_gen), chip);
    STEP_VALUES(U2B2_IO48_STEP_GPIO_OREG).sym(U2B2_IO48_GPIO_OREG_MODE, mode).write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_out_clk_rst_gen(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    // All four register properties matter here, unlike in the sibling steps, which read one or two
    // of them.
    STEP_VALUES(U2B2_IO48_STEP_OUT_CLK_RST_GEN)
        .sym(U2B2_IO48_OUT_CLK_RST_GEN_MODE, p.get_symbol(s.mode))
        .sym(U2B2_IO48_OUT_CLK_RST_GEN_FR_HR, p.get_symbol(s.fr_hr))
        .sym(U2B2_IO48_OUT_CLK_RST_GEN_SYNC, p.get_symbol(s.sync_mode))
        .sym(U2B2_IO48_OUT_CLK_RST_GEN_ASYNC, p.get_symbol(s.async_mode))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_ddio_out(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    // The reset choice is limited to the synchronous one; the asynchronous reset is handled by the
    // clock and reset generator.
    STEP_VALUES(U2B2_IO48_STEP_DDIO_OUT)
        .sym(U2B2_IO48_DDIO_OUT_MODE, config->properties().get_symbol(s.mode))
        .sym(U2B2_IO48_DDIO_OUT_SYNC, config->properties().get_symbol(s.sync_mode))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_4to1_mux(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // Shared by the output and the output-enable register, so a change to its values affects both.
    STEP_VALUES(U2B2_IO48_STEP_REG_4TO1_MUX)
        .sym(U2B2_IO48_REG_4TO1_MUX_MODE, config->properties().get_symbol(sub().mode))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_halfrate_oreg_ereg(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // Also shared by both registers. It depends on the rate alone, so a powered-down register
    // still has its half-rate stage written from fr_hr.
    STEP_VALUES(U2B2_IO48_STEP_HALFRATE_OREG_EREG)
        .sym(U2B2_IO48_HALFRATE_OREG_EREG_FR_HR, config->properties().get_symbol(sub().fr_hr))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_io_gpio_ereg(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    // Built like the output register: fallbacks, copy to the children, child steps, then the
    // register's own mode.
    const VSYM mode = symbol_or(config, s.mode, s.power_down_mode);
    copy_register_properties(config, mode, symbol_or(config, s.fr_hr, s.full_rate),
                             symbol_or(config, s.sync_mode, s.no_reset), symbol_or(config, s.async_mode, s.no_reset));
    // Each named child must exist, even when the register is powered down, as a missing record is
    // an error.
    translate_4to1_mux(named_child(config, s.reg_mux), chip);
    translate_halfrate_oreg_ereg(named_child(config, s.halfrate), chip);
    translate_oe_reg(named_child(config, s.oe_reg), chip);
    translate_oe_clk_rst_gen(named_child(config, s.oe_clk_rst_gen), chip);
    STEP_VALUES(U2B2_IO48_STEP_GPIO_EREG).sym(U2B2_IO48_GPIO_EREG_MODE, mode).write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_oe_reg(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    // The counterpart of translate_ddio_out for the enable path, with its own table but the same
    // two inputs.
    STEP_VALUES(U2B2_IO48_STEP_OE_REG)
        .sym(U2B2_IO48_OE_REG_MODE, config->properties().get_symbol(s.mode))
        .sym(U2B2_IO48_OE_REG_SYNC, config->properties().get_symbol(s.sync_mode))
        .write(config, chip);
}

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_oe_clk_rst_gen(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const SUB_BLOCK_SYMBOLS& s = sub();
    const VSYM_PROPERTY_TABLE& p = config->properties();
    // Reads the same four properties as translate_out_clk_rst_gen, under the variable numbers of
    // its own step; the numbers of one step must not be used with another.
    STEP_VALUES(U2B2_IO48_STEP_OE_CLK_RST_GEN)
        .sym(U2B2_IO48_OE_CLK_RST_GEN_MODE, p.get_symbol(s.mode))
        .sym(U2B2_IO48_OE_CLK_RST_GEN_FR_HR, p.get_symbol(s.fr_hr))
        .sym(U2B2_IO48_OE_CLK_RST_GEN_SYNC, p.get_symbol(s.sync_mode))
        .sym(U2B2_IO48_OE_CLK_RST_GEN_ASYNC, p.get_symbol(s.async_mode))
        .write(config, chip);
}

// ---- the IO PLL ----------------------------------------------------------------------------------

void U2B2_XJ_IO48TILE_TRANSLATOR_MODULE::translate_iopll(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // An unused PLL is just logged, and no settings are written for it. translate_io_center puts
    // the atom on this record first, so a PLL reached that way is not empty.
    if (config->is_empty()) {
        u2b2_director_debug("Powerdown iopll: %s", path_name(config).c_str());
        return;
    }
    u2b2_director_debug("Translating iopll: %s", path_name(config).c_str());
    // A translator made for this one call; it works on the same record and chip, so the PLL
    // settings are written by the PLL module's own rules and not by the step tables above.
    U2B2_XJ_PLL_TRANSLATOR_MODULE pll;
    pll.translate(config, chip);
}
