// Shared by the mapping-netlist tests: a current device whose basic data has
// the element descriptors the views read and whose die serves a small
// synthetic graph (a 3 x 3 grid: a LAB with two LEs and two FFs at (1, 1),
// IO blocks around it, LOCAL and LE_BUFFER routing elements), the bundle of
// a block-configuration device with the LAB's intent instance, and small
// atom netlists built through the stand-in's calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cellnetlist.h"
#include "chipentries.h"
#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "devcore_test_support.h"
#include "familyhelper.h"
#include "hdb_instance_name.h"
#include "routinggraph.h"
#include "routingnetlist.h"

namespace u2test {

using devtest::internal_error_of;

// The numbers of a vector of ids, for comparing with a list.
inline std::vector<unsigned> ids_of(const std::vector<VGL::UID32>& ids) {
    std::vector<unsigned> out;
    for (const VGL::UID32& id : ids) out.push_back(id.m_val);
    return out;
}

inline constexpr int kCaldrixPart = 4829;

class DEVICE_ENV {
public:
    // `with_bundle`: also install the bundle naming the LAB at (1, 1, 0);
    // `local_elements`: the number of LOCAL routing elements.
    explicit DEVICE_ENV(bool with_bundle = true, DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(41),
                        unsigned local_elements = 6) {
        DEV_BASIC_INFO_BODY* basic_body = new DEV_BASIC_INFO_BODY();
        basic_body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), DEV_DEVICE_GENERIC);
        basic_body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), family);
        basic_body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), kCaldrixPart);
        add_element(basic_body, DEV_ELEMENT_LAB, "LAB");
        add_element(basic_body, DEV_ELEMENT_LE, "LE");
        add_element(basic_body, DEV_ELEMENT_FF, "FF");
        add_element(basic_body, DEV_ELEMENT_IO, "IOBLK");
        add_element(basic_body, DEV_ELEMENT_LOCAL, "LOCAL_WIRE");
        add_element(basic_body, DEV_ELEMENT_LE_BUFFER, nullptr);  // no location prefix
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        body->set_basic_info(new DEV_BASIC_INFO(basic_body));
        die = new DYGR_DIE_INFO();
        body->set_die_info(die);
        device.reset(new DEV_DEVICE(body));
        die->get_body()->set_device(device.get());
        DYGR_GRAPH_SHAPE shape;
        shape.nx = 3;
        shape.ny = 3;
        DYGR_GRAPH_SHAPE::KIND local;
        local.type = DEV_ELEMENT_LOCAL;
        local.count = local_elements;
        DYGR_GRAPH_SHAPE::KIND buffer;
        buffer.type = DEV_ELEMENT_LE_BUFFER;
        buffer.count = 6;
        shape.kinds = {local, buffer};
        die->set_graph_shape(shape);
        die->get_place_info()->load_data();
        die->get_route_info()->load_data();
        DMGR_UTILITY::set_current_device(device.get());
        if (with_bundle) install_bundle();
    }
    ~DEVICE_ENV() {
        if (bundle_installed) DBCM_BUNDLE_SINGLETON::destroy_instance();
        DMGR_UTILITY::set_current_device(nullptr);
    }
    DEVICE_ENV(const DEVICE_ENV&) = delete;
    DEVICE_ENV& operator=(const DEVICE_ENV&) = delete;

    void install_bundle() {
        bcm_device.reset(new DBCM_DEVICE("sample"));
        bcm_device->create_block(BCM_SYMBOL("la_lab"));
        bcm_device->create_intent(BCM_SYMBOL("la_lab"));
        bcm_device->add_bcm_intent_instance(BCM_SYMBOL("la_lab"), BCM_SYMBOL("LAB_X1_Y1"));
        bcm_device->add_bcm_intent_instance(BCM_SYMBOL("la_lab"), BCM_SYMBOL("IO_X0_Y1"));
        bcm_device->finalize_block();
        bcm_device->add_uid_mapping(BCM_SYMBOL("LAB_X1_Y1"), 1, 1, 0);
        bcm_device->add_uid_mapping(BCM_SYMBOL("IO_X0_Y1"), 0, 1, 0);
        chip.reset(new DBCM_SPARSE_CHIP(bcm_device.get()));
        DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip.get()));
        bundle_installed = true;
    }

    unsigned place_gid(int x, int y, int z) const { return die->get_place_info()->get_global_id(0, x, y, z); }
    unsigned route_gid(DEV_ELEMENT_ENUM type, unsigned index) const {
        return die->get_route_info()->get_global_id(type, index);
    }

    std::unique_ptr<DEV_DEVICE> device;
    DYGR_DIE_INFO* die = nullptr;
    std::unique_ptr<DBCM_DEVICE> bcm_device;
    std::unique_ptr<DBCM_CHIP> chip;
    bool bundle_installed = false;

private:
    static void add_element(DEV_BASIC_INFO_BODY* basic, DEV_ELEMENT_ENUM type, const char* prefix) {
        DEV_ELEMENT_DESC_BODY* b = new DEV_ELEMENT_DESC_BODY();
        b->set_int_data(static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0), type);
        if (prefix) b->set_string_data(DEV_ELEMENT_DESC_STRING_LOC_PREFIX, prefix);
        basic->add_element(new DEV_ELEMENT_DESC(b));
    }
};

// Atom netlists built by the stand-in's calls; the netlist owns its nodes.
class NETLIST_BUILDER {
public:
    NETLIST_BUILDER() : netlist(new CDB_ATOM_NETLIST()) { netlist->set_own_all_nodes(true); }

    CDB_ATOM_NODE* atom(unsigned id, CDB_ATOM_TYPE type, const char* name = nullptr,
                        unsigned location_index = 0xFFFFFFFFu) {
        CDB_ATOM_NODE* node = new CDB_ATOM_NODE(type);
        node->set_id(id);
        if (name) node->set_instance_name(new HDB_INSTANCE_NAME(name));
        if (location_index != 0xFFFFFFFFu) node->set_location(DEV_ELEMENT_LE_COMB, location_index);
        netlist->add_node(node);
        return node;
    }
    // A new term of the node, installed with the type and index (null when
    // the node already has one).
    static CDB_ATOM_ITERM* iterm(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE type, unsigned short index = 0) {
        CDB_ATOM_ITERM* t = node->make_input_term(type);
        return kept(t, node->set_input_term_by_type(t, type, index));
    }
    static CDB_ATOM_OTERM* oterm(CDB_ATOM_NODE* node, DB_OUTPUT_PORT_TYPE type, unsigned short index = 0) {
        CDB_ATOM_OTERM* t = node->make_output_term(type);
        return kept(t, node->set_output_term_by_type(t, type, index));
    }

    std::unique_ptr<CDB_ATOM_NETLIST> netlist;

private:
    template <class TERM>
    static TERM* kept(TERM* term, bool installed) {
        if (installed) return term;
        delete term;
        return nullptr;
    }
};

}  // namespace u2test
