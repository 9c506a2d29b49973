// The 48-pad IO tiles of the family-41 sample design mapped in the
// director's order over the sample device: a test module pairs the tile
// creator with the tile module's grouping (and no settings), every library
// module of the family switched off. Each tile's records (properties and
// atom sets through the tree), both port maps of every term of its atoms and
// the RPI bits the run sets are listed against a golden; every mapped id is
// a port of the device; the top-level port-map check of the run is a golden
// line too.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_db.h"
#include "dbcm_device.h"
#include "dbcm_rpi.h"
#include "scriptbind.h"
#include "startupopts.h"
#include "u2b2_cdb_tcl_impl.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "dbcm_instance.h"
#include "u2b2_director.h"
#include "u2b2_mapping_test_support.h"
#include "u2b2_module.h"
#include "u2b2_netlist_factory.h"
#include "u2b2_port_map_db.h"
#include "u2b2_xj_io48tile_config_creator_module.h"
#include "u2b2_xj_io48tile_translator_module.h"

namespace {

const char* const kModule = "io48tile_sample";

// What the run's tile records showed, one listing a tile record with atoms.
std::vector<std::string> g_listings;
unsigned g_empty_tiles = 0;
std::vector<std::string> g_bad_ids;

// The integer and Boolean properties the creator writes (symbols are listed
// from the table itself).
const char* const kValueKeys[] = {"has_delay_chain", "hr_ddio_hi", "hr_ddio_lo", "is_inverted", "IS_RZQ_0",
                                  "IS_RZQ_1", "IS_WKPULLUP_0", "IS_WKPULLUP_1", "serdes_dpa_index",
                                  "align_to_rising_edge_only", "lose_lock_on_one_change", "reset_fifo_at_first_lock",
                                  "enable_clock_pin_mode", "bitslip_rollover", "data_width", "loopback_mode",
                                  "io_lane_idx"};

std::string properties_of(const U2B2_CONFIG* record) {
    std::string out;
    for (const auto& entry : record->properties().symbol_entries())
        out += std::string(" ") + entry.first.cname() + "=" + entry.second.cname();
    for (const char* key : kValueKeys) {
        const VSYM name(key);
        switch (record->properties().get_kind(name)) {
        case VSYM_PROPERTY_TABLE::KIND_INT32:
            out += std::string(" ") + key + "=" + std::to_string(record->properties().get_int32(name));
            break;
        case VSYM_PROPERTY_TABLE::KIND_BOOL:
            out += std::string(" ") + key + "=" + (record->properties().get_bool(name) ? "true" : "false");
            break;
        default:
            break;
        }
    }
    return out;
}

// Every record of the tree that holds atoms or properties, depth first in name order.
void list_records(const U2B2_CONFIG* record, const std::string& path, std::ostringstream& out) {
    const std::string props = properties_of(record);
    if (!record->is_empty() || !props.empty()) {
        out << "record " << (path.empty() ? "." : path) << " [";
        for (unsigned atom : *record) out << " " << atom;
        out << " ]" << props << "\n";
    }
    std::vector<std::pair<std::string, const U2B2_CONFIG*>> children;
    for (auto it = record->children_begin(); it != record->children_end(); ++it)
        children.emplace_back(it->first.cname(), it->second);
    std::sort(children.begin(), children.end());
    for (const auto& child : children)
        list_records(child.second, path.empty() ? child.first : path + "/" + child.first, out);
}

std::string paths_of(const U2B2_PORT_MAP_DB::ID_VECTOR& ids, const DBCM_DEVICE* device, const std::string& where) {
    std::string out;
    for (VGL::UID32 id : ids) {
        std::string path;
        if (id.is_valid()) device->load_full_path(id, path);
        if (!id.is_valid() || path.empty()) g_bad_ids.push_back(where);
        out += " " + (path.empty() ? std::string("<invalid>") : path);
    }
    return out;
}

// The tile creator of the run; after its RPI step it lists the record.
class LISTING_CREATOR : public U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE {
public:
    // The tile records name the test's module, which the director runs them through.
    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override {
        U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::create_configs(instance, db);
        if (db->config_exists(instance->get_path()->get_symbol()))
            db->get_config(instance->get_path()->get_symbol())->set_module(BCM_SYMBOL(kModule));
    }
    void rpi_map(const U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* tile, DBCM_CHIP* chip) override {
        U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::rpi_map(db, tile, chip);
        if (tile->is_empty()) {
            ++g_empty_tiles;
            return;
        }
        const DBCM_DEVICE* device = chip->get_device();
        std::ostringstream out;
        out << "tile " << tile->properties().get_symbol(VSYM("UID")).cname() << " " << tile->get_type().cname() << "\n";
        const std::set<unsigned> atoms(tile->begin(), tile->end());
        out << "pad indices";
        for (unsigned atom : atoms)
            out << " " << atom << "=" << tile->properties().get_int32(VSYM(std::to_string(atom)));
        out << "\n";
        list_records(tile, "", out);
        const auto* bridge =
            dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(tile->get_netlist_bridge());
        U2B2_NETLIST::NETLIST* netlist = bridge->m_atom_netlist;
        for (unsigned atom : atoms) {
            const U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
            auto side = [&](const U2B2_LOGICAL_PORT& logical, const std::string& name) {
                const std::string where = "atom " + std::to_string(atom) + " " + name;
                out << where << ": top";
                if (db->has_unmap(logical)) out << " unmapped";
                out << paths_of(db->get(logical, TOP_LEVEL), device, where) << "; timing";
                if (db->has_timing_unmap(logical)) out << " unmapped";
                out << paths_of(db->get(logical, TIMING), device, where);
                for (VGL::UID32 id : db->get(logical, TOP_LEVEL)) {
                    if (!device->has_rpi_mux(id)) continue;
                    const DBCM_RPI& rpi = chip->get_rpi(device->get_port_path(id));
                    out << "; rpi " << (rpi.has_rpi_setting(id) ? (rpi.get_rpi_bit(id) ? "1" : "0") : "unset");
                }
                out << "\n";
            };
            for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
                const U2B2_NETLIST::ITERM_PTR term = it->get();
                side(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()),
                     std::string(term->get_type().cname()) + " " + std::to_string(term->get_index()));
            }
            for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
                const U2B2_NETLIST::OTERM_PTR term = it->get();
                side(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()),
                     std::string(term->get_type().cname()) + " " + std::to_string(term->get_index()));
            }
        }
        g_listings.push_back(out.str());
    }
};

// The tile module's own grouping; the settings are left to the tile translator's run.
class GROUPING_ONLY : public U2B2_TRANSLATOR_MODULE {
public:
    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override {
        m_tiles.group_atoms(atoms, netlist, device, db);
    }
    void translate(U2B2_CONFIG*, DBCM_CHIP*) override {}

private:
    U2B2_XJ_IO48TILE_TRANSLATOR_MODULE m_tiles;
};

class SAMPLE_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override {
        if (static_cast<int>(family) != 41) return nullptr;
        return U2B2_MODULE::create(BCM_SYMBOL(kModule), new LISTING_CREATOR(), new GROUPING_ONLY());
    }
};
SAMPLE_REGISTRAR s_registrar;

std::string eval(Tcl_Interp* interp, const std::string& script) {
    const int rc = Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    return (rc == TCL_OK ? "" : "error: ") + std::string(Tcl_GetStringResult(interp));
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Io48TileSample, DirectorOrderRunOverTheSampleDesign) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    // The family's library modules off: the test module alone maps the tiles.
    cfg_test_set_value("u2b2_module_disable", "dcm,dsp,fp_dsp,hssi,io48tile,lab,m20k,mlab,uib");
    u2test::WORKING_DIR dir("io48tile_sample");
    ASSERT_TRUE(dir.entered());
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(nullptr, interp);
    ASSERT_EQ("", eval(interp, "load {} U2b2_cdb; load {} U2b2_core"));
    const std::string designs = VX_SAMPLE_DESIGNS_DIR;
    for (const std::string& command :
         {std::string("::vornexa::project::open_project sample rev1"),
          "::vornexa::atoms::read_atom_netlist " + designs + "/caldrix01.atoms",
          std::string("::vornexa::u2b2_core::u2b2_initialize"),
          std::string("::vornexa::u2b2_cdb::u2b2_read_atom_netlist"),
          "::vornexa::u2b2_cdb::u2b2_read_re_netlist " + designs + "/caldrix01.rcf",
          std::string("::vornexa::u2b2_core::u2b2_run_prototype")})
        ASSERT_EQ("1", eval(interp, command)) << command;

    // The tiles in name order (the run's own order is the database's).
    std::sort(g_listings.begin(), g_listings.end());
    std::string listing;
    for (const std::string& l : g_listings) listing += l;
    listing += "empty tile records " + std::to_string(g_empty_tiles) + "\n";
    listing += "top-level check " + eval(interp, "::vornexa::u2b2_cdb::run_port_map_check -top_level") + "\n";
    listing += "timing check " + eval(interp, "::vornexa::u2b2_cdb::run_port_map_check -timing") + "\n";
    const std::string golden = std::string(VX_TEST_DATA_DIR) + "/u2b2/io48tile_sample.golden";
    if (listing != read_text(golden))
        std::ofstream(std::string(VX_TEST_TMP_DIR) + "/io48tile_sample.actual") << listing;
    EXPECT_EQ(read_text(golden), listing) << "the listing is written to " VX_TEST_TMP_DIR "/io48tile_sample.actual";
    EXPECT_EQ(2u, g_listings.size()) << "both tiles hold atoms";
    EXPECT_TRUE(g_bad_ids.empty()) << g_bad_ids.front();
    EXPECT_EQ("1", eval(interp, "::vornexa::u2b2_core::u2b2_uninitialize"));
    cfg_test_clear_value("u2b2_module_disable");
}

}  // namespace
