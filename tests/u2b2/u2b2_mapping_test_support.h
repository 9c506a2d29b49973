// Shared by the tests of the mapping run's steps: a current device of family
// 41 whose die is given by explicit tables (a 4 x 2 grid: LAB blocks at (1, 0)
// and (2, 0), each with two LE sub-blocks, an IO block at (0, 0) and an FF
// block at (3, 0); the LAB type hosts LE_COMB and FF atoms through its table
// 29), basic-data items 31, 23 and 32, a block-configuration device with an
// instance at every top-level block, the chip manager with its layer-0 chip,
// the bundle, the atom-to-cluster store and the configuration-store manager.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "cellnetlist.h"
#include "chipentries.h"
#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_db.h"
#include "dbcm_device.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "devcore_test_support.h"
#include "familyhelper.h"
#include "hardblocks.h"
#include "routinggraph.h"
#include "routinggraph_tables.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_port_map_db.h"
#include "vx_test_support.h"

namespace u2test {

// A working directory of its own below the build tree for the life of the
// object (the files the flow writes in the current directory land there).
class WORKING_DIR {
public:
    // The constructor saves the current directory before changing into the new one. If either step
    // fails, m_previous is emptied, and that empty string is the single failure mark that
    // entered() and the destructor test.
    explicit WORKING_DIR(const std::string& tag) : m_dir(vxtest::make_temp_dir(tag)) {
        if (!getcwd(m_previous, sizeof m_previous) || chdir(m_dir.c_str()) != 0) m_previous[0] = '\0';
    }
    // Goes back only if the constructor succeeded. The current directory belongs to the whole
    // process, so nested objects must end in reverse order of creation; m_dir itself is not
    // removed here.
    ~WORKING_DIR() {
        if (m_previous[0] && chdir(m_previous) != 0) m_previous[0] = '\0';
    }
    WORKING_DIR(const WORKING_DIR&) = delete;
    WORKING_DIR& operator=(const WORKING_DIR&) = delete;
    // Check this before relying on relative paths: after a failure files still land in the
    // caller's directory.
    bool entered() const { return m_previous[0] != '\0'; }

private:
    std::string m_dir;
    char m_previous[4096] = {};
};

struct MAP_DEVICE_OPTIONS {
    // With the defaults L = 4 * 2 - 1 = 7 and S = 4 / 2 = 2. As c is a divisor, item_32 must not
    // be 0.
    int item_31 = 4;  // a: L = a * b - 1, S = a / c
    int item_23 = 2;  // b
    int item_32 = 2;  // c
    // When false, the FF block type, its block and its "ff_blk" instance are all left out, so
    // column x = 3 stays empty.
    bool with_ff_blocks = true;  // a dedicated FF block type at (3, 0)
};

class MAP_ENV {
public:
    // Builds from the bottom up: basic data, device and die, block-configuration device, chip,
    // netlist, then the singletons that refer to them. The singletons are process-wide, so only
    // one MAP_ENV should be alive at a time.
    explicit MAP_ENV(const MAP_DEVICE_OPTIONS& options = MAP_DEVICE_OPTIONS()) {
        auto* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), DEV_DEVICE_GENERIC);
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), static_cast<DEV_FAMILY_ENUM>(41));
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), 4829);
        basic->set_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(31), options.item_31);
        basic->set_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(23), options.item_23);
        basic->set_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(32), options.item_32);
        add_element(basic, DEV_ELEMENT_LAB, {{DEV_ELEMENT_LE_COMB, 0}, {DEV_ELEMENT_FF, 1}});
        // These types pass no host rows, so their table 29 is left unset rather than set to an
        // empty table.
        for (DEV_ELEMENT_ENUM e : {DEV_ELEMENT_LE, DEV_ELEMENT_FF, DEV_ELEMENT_IO, DEV_ELEMENT_LOCAL, DEV_ELEMENT_LE_COMB})
            add_element(basic, e, {});
        auto* body = new DEV_DEVICE_BODY();
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        die = new DYGR_DIE_INFO();
        body->set_die_info(die);
        device.reset(new DEV_DEVICE(body));
        // The die needs a pointer back to its device, which can only be given once the device has
        // been built around the body.
        die->get_body()->set_device(device.get());

        DYGR_DIE_TABLES t;
        // Columns run from 0 to 3 and rows from 0 to 1; the blocks below all lie in row 0, so row
        // 1 is empty.
        t.nx = 4;
        t.ny = 2;
        t.third_dimension = 15;
        DYGR_DIE_TABLES::ELEMENT local;
        local.type = DEV_ELEMENT_LOCAL;
        t.elements.push_back(local);
        auto type = [&](DEV_ELEMENT_ENUM e, bool composite, bool multi_purpose) {
            DYGR_DIE_TABLES::BLOCK_TYPE bt;
            bt.type = e;
            bt.composite = composite;
            bt.multi_purpose = multi_purpose;
            bt.impls.resize(1);
            t.block_types.push_back(bt);
        };
        type(DEV_ELEMENT_LAB, true, true);
        type(DEV_ELEMENT_LE, false, false);
        type(DEV_ELEMENT_IO, false, false);
        if (options.with_ff_blocks) type(DEV_ELEMENT_FF, false, false);
        // Returns the index of the new entry in t.blocks, which sub-blocks use as their parent; -1
        // marks a top-level block. The first LAB gets index 0 and its LEs 1 and 2, the second LAB
        // gets 3 and its LEs 4 and 5, so the order of the calls matters.
        auto block = [&](DEV_ELEMENT_ENUM e, int x, int y, int z, int parent) {
            DYGR_DIE_TABLES::BLOCK b;
            b.type = e;
            b.x = x;
            b.y = y;
            b.z = z;
            b.sub_location = z;
            b.parent = parent;
            t.blocks.push_back(b);
            return static_cast<int>(t.blocks.size() - 1);
        };
        const int lab1 = block(DEV_ELEMENT_LAB, 1, 0, 0, -1);
        block(DEV_ELEMENT_LE, 1, 0, 1, lab1);
        block(DEV_ELEMENT_LE, 1, 0, 2, lab1);
        const int lab2 = block(DEV_ELEMENT_LAB, 2, 0, 0, -1);
        block(DEV_ELEMENT_LE, 2, 0, 1, lab2);
        block(DEV_ELEMENT_LE, 2, 0, 2, lab2);
        block(DEV_ELEMENT_IO, 0, 0, 0, -1);
        if (options.with_ff_blocks) block(DEV_ELEMENT_FF, 3, 0, 0, -1);
        // The result is only recorded here and construction goes on regardless, so a test should
        // check tables_loaded first.
        tables_loaded = die->set_die_tables(t);
        DMGR_UTILITY::set_current_device(device.get());

        bcm_device.reset(new DBCM_DEVICE("mapping_sample"));
        add_instances("la_lab", {{"LAB_X1_Y0", 1}, {"LAB_X2_Y0", 2}}, {"datab", "ena"});
        add_instances("io_blk", {{"IO_X0_Y0", 0}});
        if (options.with_ff_blocks) add_instances("ff_blk", {{"FF_X3_Y0", 3}});
        DBCM_DB_MANAGER* mgr = DBCM_DB_MANAGER::create_instance("rev");
        chip = mgr->create_chip(bcm_device.get());

        entry.reset(new CDB_CHIP_DB_ENTRY(0));
        netlist = new CDB_ATOM_NETLIST();
        // atom() allocates nodes with new and this class never deletes them, so the netlist is
        // told to own them.
        netlist->set_own_all_nodes(true);
        entry->set_atom_netlist(netlist);
        // The bundle takes the chip, the netlist and the address of a member of this object, so it
        // has to be created after them and destroyed before they go.
        DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip, netlist, &port_map_db, nullptr));
        A2C_INTERFACE::create_instance();
        U2B2_CFG_DB_MANAGER::create_instance();
    }
    // Tears down in the reverse order of construction, so that users go before what they use. The
    // device pointer is cleared last, and only then do the members bcm_device and device die. The
    // two checks skip a singleton that a test has already destroyed.
    ~MAP_ENV() {
        U2B2_CFG_DB_MANAGER::destroy_instance();
        if (A2C_INTERFACE::get_instance()) A2C_INTERFACE::destroy_instance();
        if (DBCM_BUNDLE_SINGLETON::get_instance()) DBCM_BUNDLE_SINGLETON::destroy_instance();
        entry.reset();
        DBCM_DB_MANAGER::destroy_instance();
        DMGR_UTILITY::set_current_device(nullptr);
    }
    MAP_ENV(const MAP_ENV&) = delete;
    MAP_ENV& operator=(const MAP_ENV&) = delete;

    // A port of the LAB block instance at (x, 0).
    VGL::UID32 lab_port(int x, const char* port) const {
        // Any x other than 1 selects the LAB at x = 2. The LAB type is given just the ports
        // "datab" and "ena".
        return bcm_device->get_port_id(bcm_device->get_path(x == 1 ? "LAB_X1_Y0" : "LAB_X2_Y0"), BCM_SYMBOL(port));
    }
    unsigned gid(int x, int y, int z) const { return die->get_place_info()->get_global_id(0, x, y, z); }

    // A logic cell (placed at the block (x, y, z) unless `placed` is false).
    CDB_ATOM_NODE* lcell(unsigned id, bool placed = false, int x = 1, int y = 0, int z = 1) {
        return atom(id, CDB_ATOM_CALDRIX_LCELL_COMB, DEV_ELEMENT_LE_COMB, placed, x, y, z);
    }
    CDB_ATOM_NODE* atom(unsigned id, CDB_ATOM_TYPE type, DEV_ELEMENT_ENUM element, bool placed, int x = 0, int y = 0,
                        int z = 0) {
        CDB_ATOM_NODE* node = new CDB_ATOM_NODE(type);
        node->set_id(id);
        // An unplaced atom gets the all-ones id as its location, and x, y and z are then ignored.
        node->set_location(element, placed ? gid(x, y, z) : 0xFFFFFFFFu);
        netlist->add_node(node);
        return node;
    }
    // Links the carry output of `from` to the carry input of `to`.
    static void carry(CDB_ATOM_NODE* from, CDB_ATOM_NODE* to) { connect(from, 0, to, 2); }
    // Finds or creates the term at index 0 on each side, then links them. Calling connect(a, 0, b,
    // 2) and connect(a, 0, c, 2) gives one output term on a with two fanouts. The input term is
    // returned so that the caller can adjust it further.
    static CDB_ATOM_ITERM* connect(CDB_ATOM_NODE* from, int output_type, CDB_ATOM_NODE* to, int input_type) {
        const auto out_type = static_cast<DB_OUTPUT_PORT_TYPE>(output_type);
        const auto in_type = static_cast<DB_INPUT_PORT_TYPE>(input_type);
        CDB_ATOM_OTERM* o = from->get_output_term_by_type(out_type, 0);
        if (!o) {
            o = from->make_output_term(out_type);
            // Registers the term under the same type and index that the lookup above uses, so a
            // later call finds it again.
            from->set_output_term_by_type(o, out_type, 0);
        }
        CDB_ATOM_ITERM* i = to->get_input_term_by_type(in_type, 0);
        if (!i) {
            i = to->make_input_term(in_type);
            to->set_input_term_by_type(i, in_type, 0);
        }
        o->insert_fanout(i);
        return i;
    }

    std::unique_ptr<DEV_DEVICE> device;
    DYGR_DIE_INFO* die = nullptr;
    bool tables_loaded = false;
    std::unique_ptr<DBCM_DEVICE> bcm_device;
    DBCM_CHIP* chip = nullptr;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry;
    CDB_ATOM_NETLIST* netlist = nullptr;
    U2B2_PORT_MAP_DB port_map_db;

private:
    static void add_element(DEV_BASIC_INFO_BODY* basic, DEV_ELEMENT_ENUM type,
                            const std::vector<std::vector<int>>& hosts) {
        auto* b = new DEV_ELEMENT_DESC_BODY();
        b->set_int_data(static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0), type);
        if (!hosts.empty()) {
            DEV_INT_2D_VECTOR table;
            for (const std::vector<int>& row : hosts) table.push_back(DEV_INT_VECTOR(row.begin(), row.end()));
            b->set_2d_int_data(static_cast<DEV_ELEMENT_DESC_2D_INT_DATA_ENUM>(29), table);
        }
        basic->add_element(new DEV_ELEMENT_DESC(b));
    }
    // Creates one block type with its input ports, then an instance for each name and column pair.
    // The position mappings follow in a second loop, after finalize_block; "LAB_X2_Y0" is mapped
    // to (2, 0, 0), in step with the die tables.
    void add_instances(const char* type, const std::vector<std::pair<const char*, int>>& at_x,
                       const std::vector<const char*>& ports = {}) {
        IHC_BLOCK* ihc = bcm_device->create_block(BCM_SYMBOL(type));
        for (const char* port : ports) ihc->add_port(port, IHC_PORT_TYPE_INPUT);
        bcm_device->create_intent(BCM_SYMBOL(type));
        for (const auto& i : at_x) bcm_device->add_bcm_intent_instance(BCM_SYMBOL(type), BCM_SYMBOL(i.first));
        bcm_device->finalize_block();
        for (const auto& i : at_x) bcm_device->add_uid_mapping(BCM_SYMBOL(i.first), i.second, 0, 0);
    }
};

}  // namespace u2test
