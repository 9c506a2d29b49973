// A tour of the part catalogue over the sample device database: the listed
// families, the parts of one family filtered and sorted, and the traits,
// resources and family of one part. Every answer is loaded on first use from
// the catalogue archives below the device-database directory.
//
// usage: vornexa_catalogue_tour [FAMILY [PIN_COUNT [SPEED]]]
#include <cstdio>
#include <string>
#include <vector>

#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_part_manager.h"
#include "diagpost.h"

int main(int argc, char** argv) {
    const std::string family_name = argc > 1 ? argv[1] : "SIMBRAV";
    const std::string pin_count = argc > 2 ? argv[2] : "1152";
    const std::string speed = argc > 3 ? argv[3] : "";
    try {
        DEV_FAMILY_MANAGER families;
        DEV_PART_MANAGER parts;

        std::vector<DEV_FAMILY_ENUM> listed;
        families.filter_family_list(&listed, static_cast<DEV_FAMILY_ENUM>(0), nullptr, true);
        std::printf("%zu listed families:\n", listed.size());
        for (DEV_FAMILY_ENUM f : listed) {
            std::string folder;
            families.get_ddb_fullpath_of(f, folder);
            std::printf("  %-20s %-22s commercial %d..%d C  %s\n", dstr_get_debug_string(f),
                        families.get_user_string_name(f), families.get_min_temperature_of(f, DEV_TEMPERATURE_COMMERCIAL),
                        families.get_max_temperature_of(f, DEV_TEMPERATURE_COMMERCIAL), folder.c_str());
        }

        if (!families.exists_family_enum_by_string(family_name)) {
            std::fprintf(stderr, "%s is no family name\n", family_name.c_str());
            return 1;
        }
        std::vector<DEV_PART_ENUM> list;
        parts.filter_part_list(&list, family_name, "", pin_count, speed, true, false);
        std::printf("\n%zu listed parts of %s with pin count %s%s%s:\n", list.size(), family_name.c_str(),
                    pin_count.c_str(), speed.empty() ? "" : " and speed grade ", speed.c_str());
        for (DEV_PART_ENUM p : list)
            std::printf("  %-24s device %-14s package %-6s speed %-4s %s\n", parts.get_ordering_code_of(p).c_str(),
                        dstr_get_debug_string(parts.get_device_of(p)), dstr_get_debug_string(parts.get_pkg_of(p)),
                        dstr_get_user_string(parts.get_speed_of(p)),
                        parts.test_part_trait_of(p, static_cast<DEV_PART_TRAIT_ENUM>(14)) ? "FASTEST" : "");
        if (list.empty()) return 0;

        const DEV_PART_ENUM part = list.front();
        std::printf("\n%s (%s):\n", parts.get_user_string_name(part), dstr_get_debug_string(part));
        std::printf("  family %s (internal %s), device %s, %d pins, %d I/O, %d logic cells\n",
                    dstr_get_debug_string(parts.get_external_family_view()->get_external_family_of(part)),
                    dstr_get_debug_string(parts.get_family_of(part)), dstr_get_debug_string(parts.get_device_of(part)),
                    parts.get_pin_count_of(part), parts.get_io_count_of(part), parts.get_lcell_count_of(part));
        std::printf("  traits:");
        for (int t = 1; t <= 30; ++t)
            if (parts.test_part_trait_of(part, static_cast<DEV_PART_TRAIT_ENUM>(t)))
                std::printf(" %s", dstr_get_debug_string(static_cast<DEV_PART_TRAIT_ENUM>(t)));
        std::printf("\n  resources:");
        for (int r = 0; r < 34; ++r) {
            const int count = parts.get_device_resource_count_of(part, r);
            if (count < 0) continue;
            const char* name = dstr_get_user_string(static_cast<DEV_RESOURCE_ENUM>(r));
            std::printf(" %s=%d", name && *name ? name : dstr_get_debug_string(static_cast<DEV_RESOURCE_ENUM>(r)),
                        count);
        }
        std::printf("\n");
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "internal error: %s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
