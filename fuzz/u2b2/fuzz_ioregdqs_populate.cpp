// The family-8 IO register creator over random dies and blocks: random place
// hierarchies (IO and strobe-logic tops, every path element, registers,
// chains, other and unknown elements, blocks under any earlier block),
// element tables that describe only some of those elements, die names at
// levels 1 and 12 (empty, prefix only, other groups, random text), block
// names of any token count, atoms placed anywhere or nowhere with tied,
// unconnected or driven delay-chain inputs, through create_configs and
// populate_config. An internal error is an accepted answer; anything else (a
// crash, a hang, a sanitizer report) is a fault.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "dbcm_device.h"
#include "u2b2_ioregdqs_device_support.h"
#include "dev_basic_info.h"
#include "diagpost.h"
#include "routinggraph.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_qm_ioregdqs_config_creator_module.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_test_support.h"

namespace {

struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

DEV_ELEMENT_ENUM el(int e) { return static_cast<DEV_ELEMENT_ENUM>(e); }

// IO, strobe logic, their paths, FF, delay chain, a logic cell, LAB, none.
const int kElements[] = {163, 835, 840, 841, 842, 843, 844, 845, 846, 847, 1118, 596, 627, 508, 1, 0};
constexpr unsigned kNumElements = sizeof kElements / sizeof kElements[0];
const char* const kGroups[] = {"G4_B2", "G4_A1", "G4_D4", "", "G4_", "G4_Q9", "AB", "G4_C3"};
const char* const kPins[] = {"PIN1", "PIN0", "", "N", "PIN7"};
const char* const kBlocks[] = {"IOR_A1_B2_C3_D4", "IOR_A1_B2_C3", "IOR", "IOR_A1_B2_C3_D4_E5", "_A1_B2_C3_D4", "I_O_R_S_T"};
const char* const kAtoms[] = {"SIMBRAV_FF f FF", "CALDRIX_DELAY_CHAIN c DQS_DELAY_CHAIN", "CALDRIX_IO_PAD p IO"};

// The record tree of an "ir_ioregdqs16" block.
std::unique_ptr<DBCM_DEVICE> make_device() {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("ioregfuzz"));
    ioregdqstest::add_ioregdqs16_blocks(d.get());
    for (const char* name : kBlocks) d->add_bcm_intent_instance(BCM_SYMBOL("ir_ioregdqs16"), BCM_SYMBOL(name));
    return d;
}

void release(U2B2_CONFIG* config) {
    std::vector<unsigned> ids(config->begin(), config->end());
    for (unsigned id : ids) config->remove_atom(id);
    for (auto it = config->children_begin(); it != config->children_end(); ++it) release(it->second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        return true;
    }();
    (void)quiet;
    static DBCM_DEVICE* device = make_device().release();
    BYTES in{data, size};
    u2test::DEVICE_ENV env(false, static_cast<DEV_FAMILY_ENUM>(8));
    // The element table: the descriptors of a random part of the elements.
    const DEV_BASIC_INFO* basic = env.device->get_basic_info();
    const unsigned described = in.next() | in.next() << 8;
    for (unsigned k = 0; k < kNumElements; ++k)
        if (kElements[k] > 0 && (described >> k & 1) && !basic->get_element_by_enum(el(kElements[k]))) {
            DEV_ELEMENT_DESC_BODY* b = new DEV_ELEMENT_DESC_BODY();
            b->set_int_data(static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0), el(kElements[k]));
            basic->get_body()->add_element(new DEV_ELEMENT_DESC(b));
        }
    // The place hierarchy: blocks at one grid place, each under an earlier one or a top.
    DYGR_PLACE_INFO* place = env.die->get_place_info();
    DYGR_PLACE_HIERARCHY* hierarchy = place->get_hierarchy_info();
    std::vector<unsigned> gids;
    for (unsigned k = 0, count = 1 + in.next() % 12; k < count; ++k) {
        const int element = kElements[in.next() % kNumElements];
        const unsigned gid = place->add_top_level_block(el(element), 1 + in.next() % 2, 1, static_cast<int>(k));
        const unsigned parent = in.next();
        if (!gids.empty() && parent % 3 != 0) hierarchy->set_parent(gid, gids[parent % gids.size()]);
        if (in.next() & 1) env.die->set_element_name(gid, 1, kGroups[in.next() % 8]);
        if (in.next() & 1) env.die->set_element_name(gid, 12, kPins[in.next() % 5]);
        gids.push_back(gid);
    }
    // Atoms: placed at a random block or unplaced; the delay chain's input tied, open or driven.
    std::string text = "vornexa-atoms 1\npart -\n";
    const unsigned atoms = 1 + in.next() % 5;
    std::vector<unsigned> places(atoms + 1, DEV_ILLEGAL_GLOBAL_ID);
    for (unsigned id = 1; id <= atoms; ++id) {
        text += "atom " + std::to_string(id) + " " + kAtoms[in.next() % 3] + " unplaced\n";
        text += "oterm DATAOUT 0\n";
        text += in.next() % 4 == 0 ? "iterm IN_0269 0 gnd\n" : "iterm IN_0269 0\n";
        if (in.next() % 4 != 0) places[id] = gids[in.next() % gids.size()];
    }
    for (unsigned id = 1; id <= atoms; ++id) {
        const unsigned from = 1 + in.next() % atoms;
        if (from != id && in.next() & 1)
            text += "connect " + std::to_string(from) + " DATAOUT 0 " + std::to_string(id) + " IN_0269 0\n";
    }
    std::string error;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_parse_atom_netlist("fuzz.atoms", text.data(), text.size(), &error));
    if (!entry) return 0;
    for (auto it = entry->get_atom_netlist()->begin_node_list(); it != entry->get_atom_netlist()->end_node_list(); ++it)
        if ((*it)->get_id() <= atoms && places[(*it)->get_id()] != DEV_ILLEGAL_GLOBAL_ID)
            (*it)->set_location(env.die->get_element_enum(places[(*it)->get_id()]), places[(*it)->get_id()]);

    ramtest::NETLIST_OF_ATOMS netlist;
    ramtest::BRIDGE bridge{&netlist};
    for (unsigned id = 1; id <= atoms; ++id) {
        ramtest::ATOM& a = netlist.add(id, 0);
        a.basic_type = in.next() & 1 ? "DELAY_CHAIN" : "FF";
        a.element = in.next() & 1 ? "DQS_DELAY_CHAIN" : "FF";
    }
    U2B2_CFG_DB db;
    U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE creator;
    const char* name = kBlocks[in.next() % (sizeof kBlocks / sizeof kBlocks[0])];
    U2B2_CONFIG* record = nullptr;
    try {
        creator.create_configs(device->get_intent_instance(device->get_path(name)), &db);
        record = db.get_config(device->get_path(name)->get_symbol());
        record->set_netlist_bridge(&bridge);
        for (unsigned id = 1; id <= atoms; ++id)
            if (in.next() & 1) record->add_atom(id);
        creator.populate_config(record, entry.get(), device);
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    if (record) release(record);
    if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    return 0;
}
