// The fixed family tables, the family views, range checks and the records.
#include <gtest/gtest.h>

#include "catalogue_test_support.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_manager.h"

namespace {

struct FAMILY_RUNS {
    int family;
    int first_device, last_device;  // 0 0: none
    int first_part, last_part;
    int first_oc, last_oc;
    const char* folder;
};

// The runs of every family as the catalogue fixes them.
const FAMILY_RUNS k_runs[] = {
    {1, 1, 4, 1, 55, 0, 0, "legacy"},           {2, 5, 7, 56, 156, 0, 0, "legacy"},
    {3, 0, 0, 157, 209, 0, 0, "legacy"},        {4, 8, 17, 210, 444, 0, 0, "legacy"},
    {5, 18, 22, 445, 483, 0, 0, "legacy"},      {6, 23, 29, 484, 619, 0, 0, "veltorii"},
    {7, 30, 34, 620, 660, 1, 15, "simbraiigz"}, {8, 35, 94, 661, 2021, 16, 39, "simbrav"},
    {9, 95, 98, 2022, 2069, 40, 62, "simbravgz"}, {10, 99, 101, 2070, 2096, 63, 64, "20nm"},
    {11, 102, 115, 2097, 2112, 0, 0, "configuration"}, {12, 116, 122, 2113, 2182, 0, 0, "veltorgx"},
    {13, 123, 124, 2183, 2186, 0, 0, "bs"},     {14, 125, 134, 2187, 2389, 65, 84, "tornaliii"},
    {15, 135, 142, 2390, 2551, 0, 0, "tornalii"}, {16, 143, 152, 2552, 2762, 85, 100, "tornalive"},
    {17, 153, 195, 2763, 3797, 101, 116, "tornalv"}, {18, 196, 198, 3798, 3815, 0, 0, "legacy"},
    {19, 199, 200, 3816, 3817, 0, 0, "legacy"}, {20, 201, 202, 3818, 3828, 0, 0, "configuration"},
    {21, 203, 203, 3829, 3833, 0, 0, "configuration"}, {22, 204, 206, 3834, 3850, 0, 0, "legacy"},
    {23, 207, 211, 3851, 3857, 0, 0, "legacy"}, {24, 212, 218, 3858, 3904, 0, 0, "legacy"},
    {25, 219, 224, 3905, 3984, 0, 0, "legacy"}, {26, 0, 0, 0, 0, 0, 0, "legacy"},
    {27, 225, 232, 3985, 4170, 0, 0, "legacy"}, {28, 233, 238, 4171, 4226, 0, 0, "legacy"},
    {29, 239, 242, 4227, 4230, 0, 0, "legacy"}, {30, 243, 248, 4231, 4273, 0, 0, "plenarii"},
    {31, 249, 261, 4274, 4305, 117, 128, "plenariii"}, {32, 262, 270, 4306, 4338, 129, 140, "plenariii"},
    {33, 271, 280, 4339, 4349, 0, 0, "configuration"}, {34, 281, 285, 4350, 4401, 0, 0, "lumo3000a"},
    {35, 286, 287, 4402, 4444, 0, 0, "lumo7000a"}, {36, 288, 292, 4445, 4533, 0, 0, "lumo7000ae"},
    {37, 293, 297, 4534, 4624, 0, 0, "lumo7000b"}, {38, 298, 303, 4625, 4701, 0, 0, "lumo7000s"},
    {39, 304, 309, 4702, 4707, 0, 0, "legacy"}, {40, 310, 320, 4708, 4828, 0, 0, "lumov"},
    {41, 321, 324, 4829, 4854, 141, 141, "20nm"}, {42, 325, 337, 4855, 5049, 142, 160, "simbraii"},
    {43, 338, 338, 5050, 5050, 0, 0, "configuration"}, {44, 339, 347, 5051, 5172, 161, 175, "tornalivgx"},
    {45, 348, 354, 5173, 5186, 0, 0, "legacy"}, {46, 355, 369, 5187, 5274, 0, 0, "veltoriigx"},
    {47, 370, 381, 5275, 5308, 0, 0, "simbragx"}, {48, 382, 432, 5309, 7822, 176, 198, "veltorv"},
    {49, 433, 438, 7823, 7868, 199, 215, "tornaliii"}, {50, 439, 469, 7869, 8351, 216, 243, "veltoriv"},
    {51, 470, 482, 8352, 8593, 244, 265, "veltoriii"}, {52, 483, 488, 8594, 8658, 0, 0, "tornal"},
    {53, 489, 503, 8659, 8831, 0, 0, "lumoii"}, {54, 504, 507, 8832, 8840, 0, 0, "configuration"},
    {55, 508, 508, 8841, 8841, 0, 0, "legacy"}, {56, 509, 520, 8842, 9000, 0, 0, "veltor"},
    {57, 0, 0, 9001, 9003, 266, 275, "murvane"},
};

DEV_FAMILY_INFO_MGR_BODY* body() { return DEV_FAMILY_INFO_MGR_BODY::get_instance(); }

TEST(CatalogueTables, EveryRunMapsToItsFamilyAtBothEnds) {
    for (const FAMILY_RUNS& r : k_runs) {
        SCOPED_TRACE(r.family);
        const DEV_FAMILY_ENUM f = static_cast<DEV_FAMILY_ENUM>(r.family);
        if (r.first_part) {
            EXPECT_EQ(f, body()->get_family_of(DEV_PART_ENUM(r.first_part)));
            EXPECT_EQ(f, body()->get_family_of(DEV_PART_ENUM(r.last_part)));
        }
        if (r.first_device) {
            EXPECT_EQ(f, body()->get_family_of(static_cast<DEV_DEVICE_ENUM>(r.first_device)));
            EXPECT_EQ(f, body()->get_family_of(static_cast<DEV_DEVICE_ENUM>(r.last_device)));
        }
        if (r.first_oc) {
            EXPECT_EQ(f, body()->get_family_of(static_cast<DEV_OPERATING_CONDITIONS_ENUM>(r.first_oc)));
            EXPECT_EQ(f, body()->get_family_of(static_cast<DEV_OPERATING_CONDITIONS_ENUM>(r.last_oc)));
        }
        EXPECT_EQ(r.folder, body()->get_devices_folder_of(f));
    }
    EXPECT_EQ("", body()->get_devices_folder_of(static_cast<DEV_FAMILY_ENUM>(0)));
    EXPECT_EQ("", body()->get_devices_folder_of(static_cast<DEV_FAMILY_ENUM>(58)));
}

TEST(CatalogueTables, EveryValueBelongsToExactlyTheRunThatHoldsIt) {
    int part_family[9004] = {0}, device_family[521] = {0}, oc_family[276] = {0};
    for (const FAMILY_RUNS& r : k_runs) {
        for (int p = r.first_part; r.first_part && p <= r.last_part; ++p) part_family[p] = r.family;
        for (int d = r.first_device; r.first_device && d <= r.last_device; ++d) device_family[d] = r.family;
        for (int o = r.first_oc; r.first_oc && o <= r.last_oc; ++o) oc_family[o] = r.family;
    }
    for (int p = 1; p <= 9003; ++p) ASSERT_EQ(part_family[p], body()->get_family_of(DEV_PART_ENUM(p))) << p;
    for (int d = 1; d <= 520; ++d)
        ASSERT_EQ(device_family[d], body()->get_family_of(static_cast<DEV_DEVICE_ENUM>(d))) << d;
    for (int o = 1; o <= 275; ++o)
        ASSERT_EQ(oc_family[o], body()->get_family_of(static_cast<DEV_OPERATING_CONDITIONS_ENUM>(o))) << o;
}

TEST(CatalogueTables, ValuesOutsideTheRangesAreInternalErrors) {
    struct CASE {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[] { body()->get_family_of(DEV_PART_ENUM(9004)); }, "(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)"},
        {[] { body()->get_family_of(DEV_PART_ENUM(0)); }, "(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)"},
        {[] { body()->get_family_of(static_cast<DEV_DEVICE_ENUM>(521)); },
         "(device < DEV_DEVICE_GENERIC) && (device > DEV_DEVICE_INVALID)"},
        {[] { body()->get_family_of(static_cast<DEV_OPERATING_CONDITIONS_ENUM>(276)); },
         "(operating_conditions < DEV_OPERATING_CONDITIONS_GENERIC) && (operating_conditions > "
         "DEV_OPERATING_CONDITIONS_INVALID)"},
        {[] { body()->get_desc_of(static_cast<DEV_FAMILY_ENUM>(58)); },
         "(family < DEV_FAMILY_GENERIC) && (family > DEV_FAMILY_INVALID)"},
        {[] { body()->get_desc_of(DEV_PART_ENUM(9004)); }, "(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)"},
        {[] { body()->set_dev_resource_for_part(DEV_PART_ENUM(1), 34, 1); },
         "(resource < DEV_RESOURCE_MAX) && (resource > DEV_RESOURCE_INVALID)"},
        {[] { body()->set_dev_resource_for_part(DEV_PART_ENUM(1), -1, 1); },
         "(resource < DEV_RESOURCE_MAX) && (resource > DEV_RESOURCE_INVALID)"},
        {[] { body()->set_num_of_io_for_part(DEV_PART_ENUM(9004), 1); },
         "(part_enum < DEV_PART_GENERIC) && (part_enum > DEV_PART_INVALID)"},
        {[] { body()->get_internal_family_view()->get_internal_family_of(static_cast<DEV_DEVICE_ENUM>(521)); },
         "(device < DEV_DEVICE_GENERIC) && (device > DEV_DEVICE_INVALID)"},
        {[] { body()->get_external_family_view()->get_external_family_of(DEV_PART_GENERIC); },
         "(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)"},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.text, cattest::internal_error_of(c.call));
}

TEST(CatalogueTables, FamilyThirteenCountsAsFourteenOnlyInTheInternalView) {
    const DEV_PART_MANAGER_INTERNAL_FAMILY_VIEW* internal = body()->get_internal_family_view();
    const DEV_PART_MANAGER_EXTERNAL_FAMILY_VIEW* external = body()->get_external_family_view();
    for (int p = 1; p <= 9003; ++p) {
        const int listed = body()->get_family_of(DEV_PART_ENUM(p));
        EXPECT_EQ(listed, external->get_external_family_of(DEV_PART_ENUM(p)));
        EXPECT_EQ(listed == 13 ? 14 : listed, internal->get_internal_family_of(DEV_PART_ENUM(p)));
    }
    for (int d : {123, 124}) {
        EXPECT_EQ(13, external->get_external_family_of(static_cast<DEV_DEVICE_ENUM>(d)));
        EXPECT_EQ(14, internal->get_internal_family_of(static_cast<DEV_DEVICE_ENUM>(d)));
    }
    DEV_PART_MANAGER manager;
    EXPECT_EQ(internal, manager.get_internal_family_view());
    EXPECT_EQ(14, manager.get_family_of(DEV_PART_ENUM(2183)));
}

TEST(CatalogueTables, BuildingTheBodyCreatesNoDescriptor) {
    DEV_PART_MANAGER manager;
    for (int p = 0; p <= 9004; ++p) ASSERT_EQ(nullptr, body()->peek_desc_of(p));
    for (int f = 0; f <= 58; ++f) ASSERT_EQ(nullptr, body()->peek_desc_of_family(f));
}

TEST(CatalogueRecords, DefaultsAndTraitBits) {
    DEV_PART_DESC part;
    EXPECT_EQ(0, static_cast<int>(part.part));
    EXPECT_EQ(0, part.device);
    EXPECT_EQ(0, part.speed_grade);
    EXPECT_TRUE(part.part_name.empty());
    EXPECT_EQ(0, part.pin_count);
    ASSERT_EQ(35u, part.dev_resources.size());
    for (int v : part.dev_resources) EXPECT_EQ(-1, v);
    EXPECT_FALSE(dev_enum_flag_any(part.traits));

    DEV_FAMILY_DESC family;
    EXPECT_EQ(25, static_cast<int>(sizeof(family.traits.m_flags)));
    dev_enum_flag_set(family.traits, static_cast<DEV_FAMILY_TRAIT_ENUM>(196));
    EXPECT_EQ(1 << 4, family.traits.m_flags[24]);
    EXPECT_TRUE(dev_enum_flag_test(family.traits, static_cast<DEV_FAMILY_TRAIT_ENUM>(196)));
    EXPECT_FALSE(dev_enum_flag_test(family.traits, static_cast<DEV_FAMILY_TRAIT_ENUM>(0)));
    EXPECT_EQ(3, static_cast<int>(sizeof(DEV_DEVICE_DESC().traits.m_flags)));
    EXPECT_EQ(5, static_cast<int>(sizeof(part.traits.m_flags)));

    DEV_FAMILY_INFO info;
    info.clean_up();
    EXPECT_EQ(nullptr, info.m_part_data);
}

}  // namespace
