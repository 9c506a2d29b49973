// Tests of family-dependent selection: the selectors under both names against
// the registry, the group lists, recommendations, legal values and integer
// ranges by family and by the open project's family.
#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "acf_family_selection.h"
#include "acf_manager_seam.h"
#include "acf_maps.h"
#include "diagpost.h"
#include "acf_test_support.h"
#include "vx_test_support.h"

namespace {

using acftest::internal_error;

using SELECTOR = ACF_VARIABLE_TYPE_ENUM (*)(DEV_FAMILY_ENUM);

struct SELECTOR_PAIR {
    const char* name;
    SELECTOR plain;
    SELECTOR with_enum;
};

#define PAIR(name) {#name, name, name##_enum}
const SELECTOR_PAIR k_selectors[] = {
    PAIR(acf_get_clique_type_variable),         PAIR(acf_get_device_io_standard_variable),
    PAIR(acf_get_enable_low_volt_mode_variable), PAIR(acf_get_eprom_jtag_code_variable),
    PAIR(acf_get_jtag_bst_support_variable),    PAIR(acf_get_optimization_technique_variable),
    PAIR(acf_get_programming_mode_variable),    PAIR(acf_get_register_packing_variable),
    PAIR(acf_get_reserve_all_unused_pins_variable), PAIR(acf_get_tech_mapper_variable),
    PAIR(acf_get_user_jtag_code_variable),      PAIR(acf_get_use_configuration_device_name_variable)};
#undef PAIR

// Family debug name -> number, from the registry.
std::map<std::string, int> family_numbers() {
    std::map<std::string, int> out;
    for (const auto& cells : acftest::registry_rows("dev_family_enum.tsv")) out[cells[1]] = std::stoi(cells[0]);
    return out;
}

TEST(AcfFamilySelection, SelectorsAnswerTheRegistryUnderBothNames) {
    const auto families = family_numbers();
    std::map<std::string, std::map<int, std::string>> wanted;
    for (const auto& cells : acftest::registry_rows("acf/family_selectors.tsv"))
        wanted[cells[0]][families.at(cells[2])] = cells[1];
    ASSERT_EQ(12u, wanted.size());
    for (const SELECTOR_PAIR& s : k_selectors) {
        ASSERT_EQ(1u, wanted.count(s.name)) << s.name;
        for (int f = -2; f <= 60; ++f) {
            const auto family = static_cast<DEV_FAMILY_ENUM>(f);
            auto it = wanted[s.name].find(f);
            const std::string expected = it == wanted[s.name].end() ? "" : it->second;
            EXPECT_EQ(expected, acf_variable_type_to_string(s.plain(family))) << s.name << " " << f;
            EXPECT_EQ(s.plain(family), s.with_enum(family)) << s.name << " " << f;
        }
        EXPECT_EQ(0, s.plain(DEV_FAMILY_MURVANE)) << s.name;
        EXPECT_EQ(0, s.plain(DEV_FAMILY_GENERIC)) << s.name;
    }
    EXPECT_EQ(ACF_VARIABLE_TYPE_CLIQUE_TYPE_DRIMM10K, acf_get_clique_type_variable(DEV_FAMILY_ULVET1K));
    EXPECT_EQ(0, acf_get_clique_type_variable(DEV_FAMILY_VELTORV));
    EXPECT_EQ(ACF_VARIABLE_TYPE_VELTORV_CONFIGURATION_SCHEME, acf_get_programming_mode_variable(DEV_FAMILY_TORNALV));
    EXPECT_EQ(ACF_VARIABLE_TYPE_RESERVE_ALL_UNUSED_PINS_NO_OUTPUT_GND,
              acf_get_reserve_all_unused_pins_variable(DEV_FAMILY_LUMO7000S));
    EXPECT_EQ(ACF_VARIABLE_TYPE_RESERVE_ALL_UNUSED_PINS,
              acf_get_reserve_all_unused_pins_variable(DEV_FAMILY_LUMO7000AE));
    EXPECT_EQ(ACF_VARIABLE_TYPE_USER_JTAG_CODE_LUMO7000S, acf_get_user_jtag_code_variable(DEV_FAMILY_LUMO7000A));
    EXPECT_EQ(ACF_VARIABLE_TYPE_USER_JTAG_CODE_LUMO7000S, acf_get_user_jtag_code_variable(DEV_FAMILY_LUMO7000S));
    EXPECT_EQ(ACF_VARIABLE_TYPE_USER_JTAG_CODE_LUMO7000, acf_get_user_jtag_code_variable(DEV_FAMILY_LUMO3000A));
}

TEST(AcfFamilySelection, GroupLists) {
    std::list<ACF_VARIABLE_TYPE_ENUM> list = {ACF_VARIABLE_TYPE_FAMILY};
    acf_get_variable_enums_for_family_group("tech_mapper", &list);
    EXPECT_EQ((std::list<ACF_VARIABLE_TYPE_ENUM>{ACF_VARIABLE_TYPE_TECH_MAPPER_PRENSK, ACF_VARIABLE_TYPE_TECH_MAPPER_LUMO7000,
                                                 ACF_VARIABLE_TYPE_TECH_MAPPER_OMBRIX20K, ACF_VARIABLE_TYPE_TECH_MAPPER_VOSK,
                                                 ACF_VARIABLE_TYPE_TECH_MAPPER_DRIMM6K,
                                                 ACF_VARIABLE_TYPE_TECH_MAPPER_DRIMM10K}),
              list);
    acf_get_variable_enums_for_family_group("", &list);
    EXPECT_TRUE(list.empty());
    list = {ACF_VARIABLE_TYPE_FAMILY};
    acf_get_variable_enums_for_family_group("TECH_MAPPER_", &list);
    EXPECT_TRUE(list.empty());
    // Each group holds exactly the variables its selector can give.
    for (const SELECTOR_PAIR& s : k_selectors) {
        std::string group = s.name + std::string("acf_get_").size();
        group = group.substr(0, group.size() - std::string("_variable").size());
        acf_get_variable_enums_for_family_group(group.c_str(), &list);
        std::set<ACF_VARIABLE_TYPE_ENUM> selected;
        for (int f = 0; f < 58; ++f)
            if (s.plain(static_cast<DEV_FAMILY_ENUM>(f))) selected.insert(s.plain(static_cast<DEV_FAMILY_ENUM>(f)));
        EXPECT_EQ(selected, std::set<ACF_VARIABLE_TYPE_ENUM>(list.begin(), list.end())) << group;
        EXPECT_EQ(selected.size(), list.size()) << group;
    }
    EXPECT_EQ("family_group != NULL", internal_error([&list] { acf_get_variable_enums_for_family_group(nullptr, &list); }));
    EXPECT_EQ("family_group_list != NULL",
              internal_error([] { acf_get_variable_enums_for_family_group("TECH_MAPPER", nullptr); }));
}

TEST(AcfFamilySelection, RecommendationsOfTheMigrationList) {
    ACF_MGR_INPUT_PARAMETERS par;
    std::list<ACF_MGR_INPUT_PARAMETERS> list;
    acf_get_recommendation_for_variable(&par, &list);
    EXPECT_TRUE(list.empty());
    par.set_variable_type(ACF_VARIABLE_TYPE_DEVICE_TECHNOLOGY_MIGRATION_LIST);
    acf_get_recommendation_for_variable(&par, &list);
    acf_get_recommendation_for_variable(&par, &list);  // appended, never emptied
    ASSERT_EQ(24u, list.size());
    const auto& first = list.front();
    EXPECT_EQ(ACF_VARIABLE_TYPE_PHYSICAL_SYNTHESIS_COMBO_LOGIC_FOR_AREA, first.get_variable_type());
    EXPECT_STREQ("Off", first.get_value_string());
    EXPECT_EQ(nullptr, first.get_to());
    EXPECT_EQ(ACF_FILE_CATEGORY_ANY, first.get_file_category());
    auto it = list.begin();
    std::advance(it, 10);
    EXPECT_EQ(ACF_VARIABLE_TYPE_RESERVE_ALL_UNUSED_PINS, it->get_variable_type());
    EXPECT_STREQ("As input tri-stated with weak pull-up", it->get_value_string());
    EXPECT_STREQ(acf_enum_type_to_user_string(ACF_ENUM_VALUE_AS_INPUT_TRI_STATED_WITH_WEAK_PULL_UP),
                 it->get_value_string());
    EXPECT_EQ(ACF_VARIABLE_TYPE_OPTIMIZE_FAST_CORNER_TIMING, (++it)->get_variable_type());
    EXPECT_EQ("par != NULL", internal_error([&list] { acf_get_recommendation_for_variable(nullptr, &list); }));
    EXPECT_EQ("list != NULL", internal_error([&par] { acf_get_recommendation_for_variable(&par, nullptr); }));
}

class PROJECT_MANAGER : public ACF_CATALOGUE_MANAGER {
public:
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM, const char*, bool, DEV_FAMILY_ENUM) override {
        return nullptr;
    }
    bool is_project_open() override { return m_family != DEV_FAMILY_GENERIC; }
    DEV_FAMILY_ENUM get_project_family_enum() override {
        ++m_asked;
        return m_family;
    }
    DEV_FAMILY_ENUM m_family = DEV_FAMILY_GENERIC;
    int m_asked = 0;
};

class AcfFamilyValues : public testing::Test {
protected:
    void SetUp() override { m_previous = acf_catalogue_set_manager(&m_manager); }
    void TearDown() override { acf_catalogue_set_manager(m_previous); }
    PROJECT_MANAGER m_manager;
    ACF_CATALOGUE_MANAGER* m_previous = nullptr;
};

using VALUES = ACF_ENUM_VALUE_TYPE_LIST;

TEST_F(AcfFamilyValues, LegalValuesByFamily) {
    const auto V = ACF_VARIABLE_TYPE_HSSI_VCCER_VCCET_VOLTAGE;
    EXPECT_EQ((VALUES{ACF_ENUM_VALUE_0_85V, ACF_ENUM_VALUE_1_0V, ACF_ENUM_VALUE_1_1V}),
              acf_get_variable_enum_value_types(V, false, DEV_FAMILY_CALDRIX));
    EXPECT_EQ(6u, acf_get_variable_enum_value_types(V, false, DEV_FAMILY_BELVOR).size());
    EXPECT_TRUE(
        acf_get_variable_enum_value_types(ACF_VARIABLE_TYPE_VELTORV_CONFIGURATION_SCHEME, true, DEV_FAMILY_BELVOR).empty());
    const auto G = ACF_VARIABLE_TYPE_GLOBAL;
    EXPECT_EQ((VALUES{ACF_ENUM_VALUE_GLOBAL_CLOCK, ACF_ENUM_VALUE_OFF}),
              acf_get_variable_enum_value_types(G, false, DEV_FAMILY_TORNALII));
    const VALUES with_debug = acf_get_variable_enum_value_types(G, true, DEV_FAMILY_TORNALII);
    EXPECT_EQ((VALUES{ACF_ENUM_VALUE_REGIONAL_CLOCK, ACF_ENUM_VALUE_FAR_GLOBAL_CLOCK, ACF_ENUM_VALUE_FAR_REGIONAL_CLOCK,
                      ACF_ENUM_VALUE_NEAR_GLOBAL_CLOCK, ACF_ENUM_VALUE_NEAR_REGIONAL_CLOCK, ACF_ENUM_VALUE_GLOBAL_CLOCK,
                      ACF_ENUM_VALUE_OFF}),
              with_debug);
    EXPECT_EQ(8u, acf_get_variable_enum_value_types(G, false, DEV_FAMILY_GENERIC).size());
    EXPECT_EQ(8u, acf_get_variable_enum_value_types(G, true, DEV_FAMILY_MIRL).size());
    m_manager.m_family = DEV_FAMILY_TORNALII;  // the open project's family stands for 58
    EXPECT_EQ(2u, acf_get_variable_enum_value_types(G, false, DEV_FAMILY_GENERIC).size());
    EXPECT_TRUE(acf_get_variable_enum_value_types(ACF_VARIABLE_TYPE_LOCATION, true, DEV_FAMILY_GENERIC).empty());
    EXPECT_TRUE(acf_get_variable_enum_value_types(static_cast<ACF_VARIABLE_TYPE_ENUM>(99999), true, DEV_FAMILY_MIRL).empty());
}

struct RANGE_CASE {
    ACF_VARIABLE_TYPE_ENUM variable;
    DEV_FAMILY_ENUM family;
    DEV_FAMILY_ENUM project;  // GENERIC: no project open
    bool found;
    int min_value, max_value;
};

const RANGE_CASE k_range_cases[] = {
    {ACF_VARIABLE_TYPE_SLEW_RATE, DEV_FAMILY_VELTORV, DEV_FAMILY_GENERIC, true, 0, 1},
    {ACF_VARIABLE_TYPE_SLEW_RATE, DEV_FAMILY_MIRL, DEV_FAMILY_GENERIC, true, 0, 2},
    {ACF_VARIABLE_TYPE_SLEW_RATE, DEV_FAMILY_HARPEX, DEV_FAMILY_GENERIC, true, 0, 2},
    {ACF_VARIABLE_TYPE_SLEW_RATE, DEV_FAMILY_BELVOR, DEV_FAMILY_GENERIC, true, 0, 3},
    // Without a family of its own or a project, the range for any family.
    {ACF_VARIABLE_TYPE_SLEW_RATE, DEV_FAMILY_GENERIC, DEV_FAMILY_GENERIC, true, 0, 3},
    {ACF_VARIABLE_TYPE_FIT_ATTEMPTS_TO_SKIP, DEV_FAMILY_GENERIC, DEV_FAMILY_GENERIC, true, 0, 0},
    {ACF_VARIABLE_TYPE_FIT_ATTEMPTS_TO_SKIP, DEV_FAMILY_PRENSK, DEV_FAMILY_GENERIC, true, 0, 2},
    {ACF_VARIABLE_TYPE_SLEW_RATE, DEV_FAMILY_GENERIC, DEV_FAMILY_VELTORV, true, 0, 1},
    {ACF_VARIABLE_TYPE_SLEW_RATE, DEV_FAMILY_MIRL, DEV_FAMILY_VELTORV, true, 0, 2},
    {ACF_VARIABLE_TYPE_HSSI_RX_CT_EQUALIZER_SETTING, DEV_FAMILY_GENERIC, DEV_FAMILY_GENERIC, true, 1, 16},
    {ACF_VARIABLE_TYPE_MULTIPLY_BASE_CLOCK_BY, DEV_FAMILY_MIRL, DEV_FAMILY_GENERIC, true, 1, 10000000},
    {ACF_VARIABLE_TYPE_LOCATION, DEV_FAMILY_MIRL, DEV_FAMILY_GENERIC, false, -1, -1},
    {ACF_VARIABLE_TYPE_MAX_LABS, DEV_FAMILY_MIRL, DEV_FAMILY_GENERIC, false, -1, -1},
    {ACF_VARIABLE_TYPE_NONE, DEV_FAMILY_MIRL, DEV_FAMILY_GENERIC, false, -1, -1},
};

class ACF_INTEGER_RANGE : public AcfFamilyValues, public testing::WithParamInterface<RANGE_CASE> {};

TEST_P(ACF_INTEGER_RANGE, ForTheFamilyOrTheProject) {
    const RANGE_CASE& c = GetParam();
    m_manager.m_family = c.project;
    int lo = -1, hi = -1;
    EXPECT_EQ(c.found, acf_get_integer_range_for_variable(c.variable, lo, hi, c.family));
    EXPECT_EQ(c.min_value, lo);
    EXPECT_EQ(c.max_value, hi);
}

INSTANTIATE_TEST_SUITE_P(Cases, ACF_INTEGER_RANGE, testing::ValuesIn(k_range_cases), vxtest::CASE_INDEX_NAME());

TEST(AcfFamilySelection, FamilyQueriesWithoutAManager) {
    ACF_CATALOGUE_MANAGER* previous = acf_catalogue_set_manager(nullptr);
    int lo = 0, hi = 0;
    EXPECT_EQ("acf_mgr != NULL", internal_error([&] {
                  acf_get_integer_range_for_variable(ACF_VARIABLE_TYPE_SLEW_RATE, lo, hi, DEV_FAMILY_GENERIC);
              }));
    EXPECT_EQ("acf_mgr != NULL", internal_error([] {
                  acf_get_variable_enum_value_types(ACF_VARIABLE_TYPE_GLOBAL, false, DEV_FAMILY_GENERIC);
              }));
    // A family of its own needs no manager.
    EXPECT_TRUE(acf_get_integer_range_for_variable(ACF_VARIABLE_TYPE_SLEW_RATE, lo, hi, DEV_FAMILY_BELVOR));
    EXPECT_EQ(2u, acf_get_variable_enum_value_types(ACF_VARIABLE_TYPE_GLOBAL, false, DEV_FAMILY_TORNALII).size());
    acf_catalogue_set_manager(previous);
}

}  // namespace
