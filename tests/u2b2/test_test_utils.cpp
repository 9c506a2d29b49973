// The test utilities and the device loader over the test device of part 4829.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chipentries.h"
#include "diagpost.h"
#include "hdb_action_point.h"
#include "hdb_instance_name.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_mapping_test_support.h"
#include "u2b2_test_utils.h"

namespace {

using devtest::internal_error_of;
using u2test::MAP_ENV;

TEST(TestUtils, EnvironmentAtomsAndConnections) {
    MAP_ENV env;
    U2B2_CFG_DB_MANAGER::destroy_instance();
    A2C_INTERFACE::destroy_instance();
    U2B2_TEST_UTILS utils;
    EXPECT_EQ(internal_error_of([&] { utils.create_ff("r", 1, 0, 1); }), "m_chip_entry != NULL");
    CDB_CHIP_DB_ENTRY* entry = utils.create_fitter_environment("CDX_01_FBGA1152_C2");
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(4829, static_cast<int>(entry->get_part_enum()));
    EXPECT_EQ(41, static_cast<int>(entry->get_family_enum()));
    EXPECT_NE(nullptr, entry->get_hdb_chip());
    EXPECT_NE(nullptr, A2C_INTERFACE::get_instance());
    ASSERT_NE(nullptr, U2B2_CFG_DB_MANAGER::get_instance());
    EXPECT_EQ("top", utils.get_facade()->get_assignment(309));
    EXPECT_EQ(std::string(dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(41))),
              utils.get_facade()->get_assignment(303));

    CDB_ATOM_NODE* unnamed = utils.create_lcell(nullptr, 1, 0, 1, 0x6996);
    CDB_ATOM_NODE* named = utils.create_ff("top|r", 1, 0, 2);
    CDB_ATOM_NODE* empty = utils.create_input("", 0, 0, 0);
    EXPECT_EQ("atom0", unnamed->get_instance_name()->get_name()) << "the first atom of the process";
    EXPECT_EQ("top|r", named->get_instance_name()->get_name());
    EXPECT_EQ("atom2", empty->get_instance_name()->get_name()) << "named atoms count too";
    EXPECT_EQ(0x6996u, unnamed->get_lutmask_of(false).get_mask());
    EXPECT_EQ(env.gid(1, 0, 2), named->get_location_index());
    EXPECT_EQ(DEV_ELEMENT_IO_INPUT_BUFFER, empty->get_element_type());
    EXPECT_EQ(3u, utils.get_atom_netlist()->size());
    EXPECT_EQ(internal_error_of([&] { utils.create_pad("p", 9, 9, 9); }), "(9,9,9) is not a valid location");

    const auto out = static_cast<DB_OUTPUT_PORT_TYPE>(1);
    const auto in = static_cast<DB_INPUT_PORT_TYPE>(0);
    utils.connect(unnamed, out, named, in);
    utils.connect(unnamed, out, named, in);  // an existing connection is no error
    CDB_ATOM_OTERM* o = unnamed->get_output_term_by_type(out, 0);
    CDB_ATOM_ITERM* i = named->get_input_term_by_type(in, 0);
    ASSERT_NE(nullptr, o);
    ASSERT_NE(nullptr, i);
    EXPECT_EQ(i, o->get_first_fanout());
    EXPECT_EQ(o, i->get_source());

    entry->set_base_family_enum(static_cast<DEV_FAMILY_ENUM>(8));
    EXPECT_EQ(internal_error_of([&] { utils.create_ff("x", 1, 0, 1); }), "get_family() == DEV_FAMILY_CALDRIX");
    entry->set_base_family_enum(static_cast<DEV_FAMILY_ENUM>(41));
    HDB_CMP_ACTION_PT_INSTANCE* first_point = HDB_NAME_MGR::get_action_point();
    U2B2_TEST_UTILS second;
    EXPECT_EQ(internal_error_of([&] { second.create_fitter_environment("CDX_01_FBGA1152_C2"); }), "s_instance == NULL");
    // What the refused second environment made before the store refused it.
    HDB_CMP_ACTION_PT_INSTANCE* second_point = HDB_NAME_MGR::get_action_point();
    ASSERT_NE(first_point, second_point);
    CDB_DB_ENTRIES* second_entries = CDB_CMP_ENTRY::get_db_entries(second_point);
    CDB_CMP_ENTRY::set_db_entries(second_point, nullptr);
    delete second_entries->get_chip_db_entry(0);
    delete second_entries;
    delete second.get_facade();
    delete second_point;
    HDB_NAME_MGR::init(first_point);

    utils.destroy_fitter_environment();
    EXPECT_EQ(nullptr, A2C_INTERFACE::get_instance());
    EXPECT_EQ(nullptr, U2B2_CFG_DB_MANAGER::get_instance());
    EXPECT_EQ(nullptr, CDB_CMP_ENTRY::get_db_entries(nullptr));
    U2B2_CFG_DB_MANAGER::create_instance();
    A2C_INTERFACE::create_instance();
    // The chip entry, facade and action point outlive the environment: the caller's to free.
    delete entry;
    delete utils.get_facade();
    delete first_point;
}

TEST(TestUtils, UnknownPartNameIsRefusedBeforeTheLookUp) {
    MAP_ENV env;
    U2B2_TEST_UTILS utils;
    EXPECT_EQ(internal_error_of([&] { utils.create_fitter_environment("NO_SUCH_PART"); }),
              "There is no part named NO_SUCH_PART");
}

TEST(DeviceLoader, CurrentPartIsReturnedAtOnceAndDevicesAreCachedOnce) {
    MAP_ENV env;
    EXPECT_EQ(env.device.get(), u2b2_device_loader().load_dygr_device(static_cast<DEV_PART_ENUM>(4829)));
    std::vector<std::string> lines;
    MSG_DEBUG_SINK previous = msg_set_debug_sink([&](const char* tag, int, const std::string& text) {
        if (std::string(tag) == "U2B2_CDB") lines.push_back(text);
    });
    const auto part = static_cast<DEV_PART_ENUM>(4829);
    DBCM_DEVICE* first = u2b2_device_loader().load_bcm_device(part);
    EXPECT_EQ(first, u2b2_device_loader().load_bcm_device(part));
    msg_set_debug_sink(previous);
    EXPECT_EQ((std::vector<std::string>{"U2B2_DEVICE_LOADER is loading CDX_01_FBGA1152_C2"}), lines);
}

}  // namespace
