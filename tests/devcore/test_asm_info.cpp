// Assembler-die data through the diestream stand-in: the calls it sees, the
// file names, a missing library, and no loading when nothing is held.
#include <gtest/gtest.h>

#include <string>

#include "basicutil.h"
#include "dev_asm_info.h"
#include "dev_basic_info.h"
#include "dev_family_info_mgr_body.h"
#include "devcore_test_support.h"
#include "diestream.h"
#include "lockkit.h"
#include "startupopts.h"

namespace {

const auto k_device = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0);
const auto k_family = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1);
const auto k_dirt = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(9);
const auto k_name = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(11);
const auto k_power_name = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(14);
const DEV_DEVICE_ENUM k_first_device = static_cast<DEV_DEVICE_ENUM>(1);

// The stand-in's own entry points (one handle for the process).
template <class FN>
FN stand_in(const char* symbol) {
    static THR_DRL_HANDLE h = thr_drl_load("diestream");
    return h ? reinterpret_cast<FN>(thr_drl_find_function(h, symbol)) : nullptr;
}
int calls(const char* symbol) { return stand_in<DIESTREAM_CALL_COUNT_FN>("diestream_call_count")(symbol); }
ASMDB_DIE* make_die(const char* payload) { return stand_in<DIESTREAM_MAKE_DIE_FN>("diestream_make_die")(payload); }
ASMDB_DIRT* make_dirt(const char* payload) {
    return stand_in<DIESTREAM_MAKE_DIRT_FN>("diestream_make_dirt")(payload);
}
std::string payload(const ASMDB_DIE* die) { return stand_in<DIESTREAM_DIE_PAYLOAD_FN>("diestream_die_payload")(die); }

class AsmInfo : public ::testing::Test {
protected:
    void SetUp() override {
        gen_set_device_db_fullpath(m_scratch.path().c_str());
        DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_ddb_fullpath_of(family(), &m_family_dir);
        std::filesystem::create_directories(m_family_dir);
        m_info.reset(new DEV_BASIC_INFO(new DEV_BASIC_INFO_BODY));
        m_info->get_body()->set_enum_data(k_device, k_first_device);
        m_info->get_body()->set_enum_data(k_family, family());
    }
    static DEV_FAMILY_ENUM family() { return DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_family_of(k_first_device); }
    // Writes a die (and dirt data) under "ddb_<name>" of the family directory.
    void install(const std::string& name, const char* die_payload, bool dirt) {
        DEV_ASM_INFO writer;
        writer.set_asmdb_die(make_die(die_payload));
        if (dirt) writer.set_asmdb_dirt(make_dirt("dirt"));
        ASSERT_TRUE(writer.write_data_to_pdb(FIO_PATH(m_family_dir + "ddb_" + vxtest::lower(name))));
    }

    devtest::SCRATCH_DIR m_scratch{"asm_info"};
    std::string m_family_dir;
    std::unique_ptr<DEV_BASIC_INFO> m_info;
};

TEST_F(AsmInfo, NameRulesAndTheCallsTheLibrarySees) {
    install("ByKey11", "eleven", false);
    install("ByKey14", "fourteen", false);
    install(dstr_get_debug_string(k_first_device), "device", true);
    struct {
        const char* key11;
        const char* key14;
        const char* read;
    } cases[] = {{"ByKey11", "ByKey14", "eleven"}, {nullptr, "ByKey14", "fourteen"}, {nullptr, nullptr, "device"}};
    for (const auto& c : cases) {
        m_info.reset(new DEV_BASIC_INFO(new DEV_BASIC_INFO_BODY));
        m_info->get_body()->set_enum_data(k_device, k_first_device);
        m_info->get_body()->set_enum_data(k_family, family());
        if (c.key11) m_info->get_body()->set_string_data(k_name, c.key11);
        if (c.key14) m_info->get_body()->set_string_data(k_power_name, c.key14);
        DEV_ASM_INFO a;
        const int reads = calls("asmdb_pdb_read_die"), dirt_reads = calls("asmdb_pdb_read_dirt");
        EXPECT_TRUE(a.load_data_from_pdb(m_info.get()));
        EXPECT_EQ(c.read, payload(a.get_asmdb_die()));
        EXPECT_EQ(reads + 1, calls("asmdb_pdb_read_die"));
        EXPECT_EQ(dirt_reads, calls("asmdb_pdb_read_dirt"));  // STRING key 9 unset
        EXPECT_EQ("m_asmdb_die == NULL", devtest::internal_error_of([&] { a.load_data_from_pdb(m_info.get()); }));
    }
    // With STRING key 9 the dirt data is read too; destroying both deletes both.
    m_info->get_body()->set_string_data(k_dirt, "yes");
    const int die_deletes = calls("asmdb_delete_die"), dirt_deletes = calls("asmdb_delete_dirt");
    {
        DEV_ASM_INFO a;
        EXPECT_TRUE(a.load_data_from_pdb(m_info.get()));
        EXPECT_NE(nullptr, a.get_asmdb_dirt());
    }
    EXPECT_EQ(die_deletes + 1, calls("asmdb_delete_die"));
    EXPECT_EQ(dirt_deletes + 1, calls("asmdb_delete_dirt"));
}

TEST_F(AsmInfo, AFailedReadIsAFailedLoad) {
    DEV_ASM_INFO a;
    // No die installed: the load says so (the die read gave null).
    EXPECT_FALSE(a.load_data_from_pdb(m_info.get()));
    EXPECT_EQ(nullptr, a.get_asmdb_die());
    install(dstr_get_debug_string(k_first_device), "device", false);
    m_info->get_body()->set_string_data(k_dirt, "yes");
    DEV_ASM_INFO b;
    EXPECT_FALSE(b.load_data_from_pdb(m_info.get()));  // no dirt data: the die stays held
    EXPECT_NE(nullptr, b.get_asmdb_die());
    EXPECT_EQ(nullptr, b.get_asmdb_dirt());
}

TEST_F(AsmInfo, FileNameAndSetters) {
    DEV_ASM_INFO a;
    EXPECT_EQ(m_family_dir + "ddb_" + vxtest::lower(dstr_get_debug_string(k_first_device)) + "_asmm",
              a.get_filename_asmm_pdb(m_info.get()).fullpath());
    DEV_BASIC_INFO bare(new DEV_BASIC_INFO_BODY);
    EXPECT_EQ("this->is_valid_enum_enum(key)", devtest::internal_error_of([&] { a.get_filename_asmm_pdb(&bare); }));
    a.set_asmdb_die(make_die("x"));
    EXPECT_EQ("m_asmdb_die == NULL", devtest::internal_error_of([&] { a.set_asmdb_die(nullptr); }));
    a.set_asmdb_dirt(make_dirt("x"));
    EXPECT_EQ("m_asmdb_dirt == NULL", devtest::internal_error_of([&] { a.set_asmdb_dirt(nullptr); }));
    MSG_CAPTURE capture;
    cfg_test_set_value("ddb_compression_level", "4");
    EXPECT_TRUE(a.write_data_to_pdb(FIO_PATH(m_family_dir + "both")));
    EXPECT_TRUE(capture.has_debug("Compression Level: 4"));
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(FIO_PATH(m_family_dir + "both.die")));
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(FIO_PATH(m_family_dir + "both.dirt")));
}

TEST_F(AsmInfo, AMissingLibraryAndNoLoadWhenNothingIsHeld) {
    // lockkit takes the library's full path from the ini file: a path where
    // no library is shows that nothing is loaded for an empty purge or write.
    cfg_test_set_value("drl_path_diestream", (m_scratch.path() + "/no/libdiestream.so").c_str());
    {
        DEV_ASM_INFO empty;
        empty.purge_data();
        EXPECT_TRUE(empty.write_data_to_pdb(FIO_PATH(m_family_dir + "nothing")));
    }
    DEV_ASM_INFO a;
    const std::string error = devtest::internal_error_of([&] { a.load_data_from_pdb(m_info.get()); });
    EXPECT_FALSE(error.empty());
    THR_DRL_HANDLE none = thr_drl_load("diestream");
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(std::string(thr_drl_get_error()), error);
    EXPECT_NE(std::string::npos, error.find("/no/libdiestream.so"));
}

}  // namespace
