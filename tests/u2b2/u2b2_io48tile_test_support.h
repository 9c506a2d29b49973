// The kit of the 48-pad IO tile creator tests: a current family-41 device
// whose die holds a DDR tile at (1, 0) and an LVDS tile at (2, 0), each with
// twelve place blocks per pad (z = 1 + 12 x pad + slot; slots 8, 9 and 10
// implement IO_OUT_FF, IO_OE_FF and IO_IN_FF) and eight more without a pad,
// a LAB at (3, 0) for core atoms, the pads with their tile index (datum 31)
// on every block of their IO; a block-configuration device of the two tile
// hard blocks (tests/data/u2b2/io48tile.ihc) with one instance each and the
// chip; and a builder of atom netlists in the stand-in's text form.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "dbcm_chip.h"
#include "dbcm_db.h"
#include "dbcm_device.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_pad_info.h"
#include "dstr_translator.h"
#include "familyhelper.h"
#include "hardblocks.h"
#include "portstrings.h"
#include "routinggraph.h"
#include "routinggraph_tables.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_netlist_factory.h"
#include "u2b2_port_map_db.h"
#include "u2b2_xj_io48tile_config_creator_module.h"

// The creator's private members, for the tests.
struct U2B2_XJ_IO48TILE_TEST_ACCESS {
    using M = U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE;
    static int get_pad_idx(const M& m, unsigned atom, const VSYM_PROPERTY_TABLE& p) { return m.get_pad_idx(atom, p); }
    static bool is_same_io(const M& m, U2B2_NETLIST::NETLIST* n, const VSYM_PROPERTY_TABLE& p, unsigned a,
                           unsigned b) {
        return m.is_same_io(n, p, a, b);
    }
    static bool has_atom(const M& m, const U2B2_CONFIG* c) { return m.has_atom(c); }
};

namespace io48test {

constexpr int DDR_X = 1;
constexpr int LVDS_X = 2;
constexpr int CORE_X = 3;
constexpr int SLOTS = 12;
constexpr int PADS = 48;
// Place blocks of a tile without a pad: z = FREE_Z + k, k 0-7; the last
// one carries a pad without a tile index.
constexpr int FREE_Z = 1 + SLOTS * PADS;
constexpr int NO_INDEX_Z = FREE_Z + 7;

// IO_OUT_FF, IO_OE_FF and IO_IN_FF: the implementations of slots 8 to 10.
constexpr int FF_IMPLS[3] = {395, 396, 394};

enum SLOT { PAD = 0, OBUF, IBUF, DLY_A, DLY_B, DDIO_A, DDIO_B, DDIO_C, FF_OUT, FF_OE, FF_IN, FF_PLAIN };

inline std::string fixture(const char* name) { return std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name; }

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline const char* in_name(int type) {
    static const DBS_TRANSLATOR t;
    return t.get_input_port_type_string(static_cast<DB_INPUT_PORT_TYPE>(type));
}
inline const char* out_name(int type) {
    static const DBS_TRANSLATOR t;
    return t.get_output_port_type_string(static_cast<DB_OUTPUT_PORT_TYPE>(type));
}

// An atom netlist in the text form: atoms with their terms and parameters,
// then every connection.
class ATOMS {
public:
    // An atom at slot `slot` of pad `pad` of the tile at x, or at a free
    // block of the tile (pad -1, slot k), or in the core LAB (x CORE_X).
    ATOMS& atom(unsigned id, const char* type, int x, int pad, int slot) {
        int z = 0;
        if (x != CORE_X) z = pad >= 0 ? 1 + SLOTS * pad + slot : FREE_Z + slot;
        m_text += "atom " + std::to_string(id) + " " + type + " - IO " + std::to_string(x) + " 0 " +
                  std::to_string(z) + "\n";
        return *this;
    }
    ATOMS& in(int type, int index = 0, const char* flags = "") {
        m_text += std::string("iterm ") + in_name(type) + " " + std::to_string(index) + (*flags ? " " : "") + flags +
                  "\n";
        return *this;
    }
    ATOMS& out(int type, int index = 0) {
        m_text += std::string("oterm ") + out_name(type) + " " + std::to_string(index) + "\n";
        return *this;
    }
    ATOMS& param(const char* kind, int key, int value) {
        m_text += std::string("param ") + kind + " " + std::to_string(key) + " " + std::to_string(value) + "\n";
        return *this;
    }
    // A parameter named by its key's name (the atom text's name form).
    ATOMS& named_param(const char* kind, const std::string& key, int value) {
        m_text += std::string("param ") + kind + " " + key + " " + std::to_string(value) + "\n";
        return *this;
    }
    // A parameter whose value is written as it stands (bits: "b" and the
    // bits from bit 0).
    ATOMS& param(const char* kind, int key, const std::string& value) {
        m_text += std::string("param ") + kind + " " + std::to_string(key) + " " + value + "\n";
        return *this;
    }
    ATOMS& connect(unsigned from, int out_type, unsigned to, int in_type, int out_index = 0, int in_index = 0) {
        m_connections += "connect " + std::to_string(from) + " " + out_name(out_type) + " " +
                         std::to_string(out_index) + " " + std::to_string(to) + " " + in_name(in_type) + " " +
                         std::to_string(in_index) + "\n";
        return *this;
    }
    std::string text() const { return "vornexa-atoms 1\npart CDX_01_FBGA1152_C2\n" + m_text + m_connections; }

    // Common shapes. An output pad: pad (input 24) driven by an output
    // buffer (output 114; data input 9, enable input 21).
    ATOMS& output_pad(unsigned pad_id, unsigned obuf_id, int x, int pad) {
        atom(pad_id, "CALDRIX_IO_PAD", x, pad, PAD).in(24);
        atom(obuf_id, "CALDRIX_IO_OBUF", x, pad, OBUF).in(9).in(21).out(114);
        return connect(obuf_id, 114, pad_id, 24);
    }
    // An input pad: pad (output 116) feeding an input buffer (input 10,
    // output 114).
    ATOMS& input_pad(unsigned pad_id, unsigned ibuf_id, int x, int pad) {
        atom(pad_id, "CALDRIX_IO_PAD", x, pad, PAD).out(116);
        atom(ibuf_id, "CALDRIX_IO_IBUF", x, pad, IBUF).in(10).out(114);
        return connect(pad_id, 116, ibuf_id, 10);
    }
    // A core cell that drives (output 3) or reads (input 19) a signal.
    ATOMS& core(unsigned id) {
        return atom(id, "CALDRIX_LCELL_COMB", CORE_X, 0, 0).in(19).out(3);
    }

    // Every pad of the DDR tile bidirectional with a registered output,
    // output enable and input (core cell 1 drives the registers, core cell
    // id + 6 reads the input): 288 atoms of the tile.
    ATOMS& full_ddr_tile() {
        core(1);
        for (int p = 0; p < PADS; ++p) {
            const unsigned id = 100 + 10 * static_cast<unsigned>(p);
            atom(id, "CALDRIX_IO_PAD", DDR_X, p, PAD).in(24).out(116);
            atom(id + 1, "CALDRIX_IO_OBUF", DDR_X, p, OBUF).in(9).in(21).out(114);
            atom(id + 2, "CALDRIX_IO_IBUF", DDR_X, p, IBUF).in(10).out(114);
            for (int slot : {FF_OUT, FF_OE, FF_IN})
                atom(id + 3 + static_cast<unsigned>(slot - FF_OUT), "CALDRIX_FF", DDR_X, p, slot).in(19).in(7).in(8)
                    .out(10);
            core(id + 6);
            connect(id + 1, 114, id, 24).connect(id, 116, id + 2, 10);
            connect(id + 3, 10, id + 1, 9).connect(id + 4, 10, id + 1, 21).connect(id + 2, 114, id + 5, 19);
            connect(id + 5, 10, id + 6, 19);
            for (unsigned ff = id + 3; ff <= id + 5; ++ff) {
                connect(1, 3, ff, 7).connect(1, 3, ff, 8);
                if (ff != id + 5) connect(1, 3, ff, 19);
            }
        }
        return *this;
    }

private:
    std::string m_text;
    std::string m_connections;
};

class ENV {
public:
    ENV() {
        auto* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), DEV_DEVICE_GENERIC);
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), static_cast<DEV_FAMILY_ENUM>(41));
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), 4829);
        for (DEV_ELEMENT_ENUM e : {ddr_element(), lvds_element(), DEV_ELEMENT_IO, DEV_ELEMENT_LAB, DEV_ELEMENT_LOCAL})
            add_element(basic, e);
        auto* body = new DEV_DEVICE_BODY();
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        die = new DYGR_DIE_INFO();
        body->set_die_info(die);
        pads = new DEV_PAD_INFO_BODY(0);
        body->set_pad_info(new DEV_PAD_INFO(pads));
        device.reset(new DEV_DEVICE(body));
        die->get_body()->set_device(device.get());

        DYGR_DIE_TABLES t;
        t.nx = 4;
        t.ny = 1;
        t.third_dimension = 15;
        DYGR_DIE_TABLES::ELEMENT local;
        local.type = DEV_ELEMENT_LOCAL;
        t.elements.push_back(local);
        auto type = [&](DEV_ELEMENT_ENUM e, bool composite, std::vector<int> impls) {
            DYGR_DIE_TABLES::BLOCK_TYPE bt;
            bt.type = e;
            bt.composite = composite;
            for (int i : impls) {
                DYGR_DIE_TABLES::IMPL impl;
                impl.impl = i;
                bt.impls.push_back(impl);
            }
            t.block_types.push_back(bt);
        };
        type(ddr_element(), true, {1});
        type(lvds_element(), true, {1});
        type(DEV_ELEMENT_IO, false, {1});
        type(DEV_ELEMENT_LAB, false, {1});
        auto block = [&](DEV_ELEMENT_ENUM e, int x, int z, int parent, int impl) {
            DYGR_DIE_TABLES::BLOCK b;
            b.type = e;
            b.x = x;
            b.z = z;
            b.sub_location = z;
            b.parent = parent;
            b.impl = impl;
            t.blocks.push_back(b);
            return static_cast<int>(t.blocks.size() - 1);
        };
        for (int x : {DDR_X, LVDS_X}) {
            const int tile = block(x == DDR_X ? ddr_element() : lvds_element(), x, 0, -1, 0);
            for (int z = 1; z <= NO_INDEX_Z; ++z) block(DEV_ELEMENT_IO, x, z, tile, 0);
        }
        block(DEV_ELEMENT_LAB, CORE_X, 0, -1, 0);
        tables_loaded = die->set_die_tables(t);
        // The IO's register blocks implement the IO registers.
        DYGR_PLACE_INFO* place = die->get_place_info();
        for (int x : {DDR_X, LVDS_X})
            for (int p = 0; p < PADS; ++p)
                for (int slot = FF_OUT; slot <= FF_IN; ++slot)
                    place->set_physical_implementation(gid(x, 1 + SLOTS * p + slot),
                                                       static_cast<DEV_PHYS_IMPL_ENUM>(FF_IMPLS[slot - FF_OUT]));
        DMGR_UTILITY::set_current_device(device.get());

        // Every block of a pad's IO carries that pad; one more pad has no index.
        for (int x : {DDR_X, LVDS_X}) {
            for (int p = 0; p < PADS; ++p) {
                DEV_PAD* pad = pads->make_pad();
                pad->get_body()->set_int_data(static_cast<DEV_PAD_INT_DATA_ENUM>(31), p);
                pads->add_pad(pad);
                for (int k = 0; k < SLOTS; ++k) pads->add_to_ids_by_global_id_hash(gid(x, 1 + SLOTS * p + k), pad->get_id(), k == 0);
            }
            DEV_PAD* bare = pads->make_pad();
            pads->add_pad(bare);
            pads->add_to_ids_by_global_id_hash(gid(x, NO_INDEX_Z), bare->get_id(), true);
        }

        bcm.reset(new DBCM_DEVICE("io48tile_sample"));
        std::string error;
        blocks_read = ihc_read_text_form(read_text(fixture("io48tile.ihc")), *bcm->get_ihc_factory_manager(),
                                         &error) != nullptr;
        if (!blocks_read) load_error = error;
        IHC_BLOCK* other = bcm->create_block(BCM_SYMBOL("other_blk"));
        other->add_port("a", IHC_PORT_TYPE_INPUT);
        // A transceiver PLL block beside the tiles: the PLL creator's other
        // record kind.
        IHC_BLOCK* fpll = bcm->create_block(BCM_SYMBOL("pm_cmu_fpll"));
        fpll->add_port("refclk", IHC_PORT_TYPE_INPUT);
        for (const char* name : {"io_48_ddr_tile", "io_48_lvds_tile", "other_blk", "pm_cmu_fpll"})
            bcm->get_or_create_intent(BCM_SYMBOL(name));
        bcm->add_bcm_intent_instance(BCM_SYMBOL("io_48_ddr_tile"), BCM_SYMBOL("IO48_DDR_X1Y0"));
        bcm->add_bcm_intent_instance(BCM_SYMBOL("io_48_lvds_tile"), BCM_SYMBOL("IO48_LVDS_X2Y0"));
        bcm->add_bcm_intent_instance(BCM_SYMBOL("other_blk"), BCM_SYMBOL("OTHER_X3Y0"));
        bcm->add_bcm_intent_instance(BCM_SYMBOL("pm_cmu_fpll"), BCM_SYMBOL("FPLL_X3Y0"));
        bcm->finalize_block();
        bcm->add_uid_mapping(BCM_SYMBOL("IO48_DDR_X1Y0"), DDR_X, 0, 0);
        bcm->add_uid_mapping(BCM_SYMBOL("IO48_LVDS_X2Y0"), LVDS_X, 0, 0);
        DBCM_DB_MANAGER* mgr = DBCM_DB_MANAGER::create_instance("rev");
        chip = mgr->create_chip(bcm.get());
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
        U2B2_CFG_DB_MANAGER::create_instance();
    }
    ~ENV() {
        // The database owns the tile records, and each record the child records made for its path.
        db.cleanup();
        bridge.reset();
        view.reset();
        entry.reset();
        U2B2_CFG_DB_MANAGER::destroy_instance();
        DBCM_DB_MANAGER::destroy_instance();
        DMGR_UTILITY::set_current_device(nullptr);
    }
    ENV(const ENV&) = delete;
    ENV& operator=(const ENV&) = delete;

    static DEV_ELEMENT_ENUM ddr_element() { return dstr_get_dev_element_enum_by_string("IO_48_DDR_TILE"); }
    static DEV_ELEMENT_ENUM lvds_element() { return dstr_get_dev_element_enum_by_string("IO_48_LVDS_TILE"); }
    unsigned gid(int x, int z) const { return die->get_place_info()->get_global_id(0, x, 0, z); }

    // Reads the netlist and locates every placed atom in the store.
    // False, with `load_error` set, when the text is refused.
    bool load(const ATOMS& atoms) {
        const std::string text = atoms.text();
        entry.reset(cdb_parse_atom_netlist("tile.atoms", text.c_str(), text.size(), &load_error));
        if (!entry) return false;
        CDB_ATOM_NETLIST* netlist = entry->get_atom_netlist();
        for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
            if (!*it || (*it)->get_location_index() == 0xFFFFFFFFu) continue;
            DEV_LOCATION where;
            die->get_location((*it)->get_location_index(), where);
            U2B2_CFG_DB_MANAGER::get_instance()->set_location(
                (*it)->get_id(), GEN_COORD(where[DEV_LOCATION_X], where[DEV_LOCATION_Y], where[DEV_LOCATION_Z], 0));
        }
        view.reset(U2B2_NETLIST_FACTORY::create(nullptr, netlist, nullptr));
        bridge.reset(new U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP(view.get(), nullptr));
        return true;
    }

    // The record of the tile at x, made by the creator, holding every atom
    // placed in that tile (as the grouping would file them).
    U2B2_CONFIG* tile(int x) {
        const char* name = x == DDR_X ? "IO48_DDR_X1Y0" : "IO48_LVDS_X2Y0";
        const BCM_HPATH* path = bcm->get_path(name);
        creator.create_configs(bcm->get_intent_instance(path), &db);
        if (!db.config_exists(path->get_symbol())) return nullptr;
        U2B2_CONFIG* record = db.get_config(path->get_symbol());
        if (bridge) record->set_netlist_bridge(bridge.get());
        if (entry) {
            CDB_ATOM_NETLIST* netlist = entry->get_atom_netlist();
            for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
                if (!*it || (*it)->get_location_index() == 0xFFFFFFFFu) continue;
                DEV_LOCATION where;
                die->get_location((*it)->get_location_index(), where);
                if (where[DEV_LOCATION_X] == x) record->add_atom((*it)->get_id());
            }
        }
        return record;
    }

    // A record below the tile by its "/"-separated child names.
    static U2B2_CONFIG* child(const U2B2_CONFIG* record, const std::string& names) {
        std::size_t start = 0;
        const U2B2_CONFIG* at = record;
        while (at && start <= names.size()) {
            const std::size_t end = names.find('/', start);
            const std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
            at = at->child_exists(BCM_SYMBOL(name)) ? at->get_child(BCM_SYMBOL(name)) : nullptr;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return const_cast<U2B2_CONFIG*>(at);
    }
    // The GPIO register block of a pad of a DDR or LVDS tile.
    static std::string gpio(int pad, bool lvds = false) {
        return std::string(lvds ? "xio_lane_lvds_wrapper_" : "xio_lane_ddr_wrapper_") + std::to_string(pad / 12) +
               "/xio_12_lane/ioereg_top_" + std::to_string(pad % 12) + "_/gpio_wrapper/gpio_reg";
    }
    static std::string symbol(const U2B2_CONFIG* record, const char* key) {
        VSYM value;
        return record && record->properties().find_symbol(VSYM(key), value) ? value.cname() : "<none>";
    }
    static std::vector<unsigned> atoms_of(const U2B2_CONFIG* record) {
        return record ? std::vector<unsigned>(record->begin(), record->end()) : std::vector<unsigned>();
    }

    // The full paths of the ports a logical port is mapped to in one map.
    std::vector<std::string> mapped(unsigned atom, const std::string& term, bool input, bool top_level,
                                    unsigned index = 0) const {
        const VSYM type = input ? VSYM(ITERM_SYMBOL(term)) : VSYM(OTERM_SYMBOL(term));
        const U2B2_LOGICAL_PORT logical(atom, type, index);
        std::vector<std::string> out;
        for (VGL::UID32 id : port_map_db.get(logical, top_level ? TOP_LEVEL : TIMING)) {
            std::string path;
            if (id.is_valid()) bcm->load_full_path(id, path);
            out.push_back(id.is_valid() ? path : "<invalid>");
        }
        return out;
    }

    std::unique_ptr<DEV_DEVICE> device;
    DYGR_DIE_INFO* die = nullptr;
    DEV_PAD_INFO_BODY* pads = nullptr;
    bool tables_loaded = false;
    bool blocks_read = false;
    std::string load_error;
    std::unique_ptr<DBCM_DEVICE> bcm;
    DBCM_CHIP* chip = nullptr;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry;
    std::unique_ptr<U2B2_NETLIST::NETLIST> view;
    std::unique_ptr<U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE> bridge;
    U2B2_CFG_DB db;
    U2B2_PORT_MAP_DB port_map_db;
    U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE creator;

private:
    static void add_element(DEV_BASIC_INFO_BODY* basic, DEV_ELEMENT_ENUM type) {
        auto* b = new DEV_ELEMENT_DESC_BODY();
        b->set_int_data(static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0), type);
        basic->add_element(new DEV_ELEMENT_DESC(b));
    }
};

}  // namespace io48test
