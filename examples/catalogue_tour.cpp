// A tour of the part catalogue over the sample device database: the
// catalogue's size, the listed families, the installed listed parts of one
// family filtered and sorted, the grades they are offered in, and the
// traits, resources, family and basic data of one part. Every answer is
// loaded on first use from the archives below the device-database directory.
//
// Words as the pages use them: a family or a part is listed when the
// catalogue shows it in its lists (a part that is not is hidden); a device is
// installed when its data files are in the database, and a part is installed
// when its device is. get_part_list of ::vornexa::device answers the
// installed listed parts, as this tour shows them.
//
// usage: vornexa_catalogue_tour [FAMILY [PIN_COUNT [SPEED]]]
//        vornexa_catalogue_tour -h   this text
//   FAMILY: a family name (default SIMBRAV), as the list of families gives it;
//   PIN_COUNT: a pin count, or "any" (default 1152);
//   SPEED: a speed grade ("2", "4L", "8"), or a temperature letter and a speed
//          grade as the part numbers write them ("C2", "I3", "A7", "M4").
#include <cctype>
#include <cstdio>
#include <exception>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_part_manager.h"
#include "dev_path.h"
#include "dev_pkg_info.h"
#include "dev_voltage_info.h"
#include "diagpost.h"

namespace {

// Rows of a part list printed in full; longer lists are cut after them.
constexpr std::size_t k_rows_shown = 15;
constexpr DEV_PART_TRAIT_ENUM k_fastest = static_cast<DEV_PART_TRAIT_ENUM>(14);

// The letter of a temperature grade in the part numbers.
char temperature_letter(DEV_TEMPERATURE_ENUM t) {
    switch (t) {
        case DEV_TEMPERATURE_COMMERCIAL: return 'C';
        case DEV_TEMPERATURE_INDUSTRIAL: return 'I';
        case DEV_TEMPERATURE_EXTENDED: return 'E';
        case DEV_TEMPERATURE_AUTOMOTIVE: return 'A';
        case DEV_TEMPERATURE_MILITARY: return 'M';
        default: return '-';
    }
}

// "C2": the temperature letter and the speed grade of a part.
std::string grade_of(const DEV_PART_MANAGER& parts, DEV_PART_ENUM p) {
    const char* speed = dstr_get_user_string(parts.get_speed_of(p));
    return std::string(1, temperature_letter(parts.get_temperature_grade_of(p))) + (speed ? speed : "");
}

void print_part_row(const DEV_PART_MANAGER& parts, DEV_PART_ENUM p) {
    std::printf("  %-22s device %-13s %-5s %4d pins %4d I/O  speed %-3s %-11s %s\n",
                parts.get_ordering_code_of(p).c_str(), dstr_get_debug_string(parts.get_device_of(p)),
                dstr_get_debug_string(parts.get_pkg_of(p)), parts.get_pin_count_of(p), parts.get_io_count_of(p),
                dstr_get_user_string(parts.get_speed_of(p)),
                dstr_get_user_string(parts.get_temperature_grade_of(p)),
                parts.test_part_trait_of(p, k_fastest) ? "FASTEST" : "");
}

void print_part_list(const DEV_PART_MANAGER& parts, const std::vector<DEV_PART_ENUM>& list) {
    for (std::size_t i = 0; i < list.size() && i < k_rows_shown; ++i) print_part_row(parts, list[i]);
    if (list.size() > k_rows_shown) std::printf("  ... and %zu more\n", list.size() - k_rows_shown);
}

}  // namespace

// The basic data of the part's device, from its installed archive: the
// device's sizes, its locations and ports, and its first elements.
static void print_basic_info(const DEV_PART_MANAGER& parts, DEV_PART_ENUM part) {
    const DEV_DEVICE_ENUM device = parts.get_device_of(part);
    FIO_PATH path;
    if (!DEV_PATH::get_existing_device_file_path(part, "hdr", &path, false, false)) {
        std::printf("\n  basic data: not installed\n");
        return;
    }
    DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY;
    body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
    body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1),
                        parts.get_external_family_view()->get_external_family_of(device));
    DEV_BASIC_INFO info(body);
    info.load_data(&path);
    const DEV_BASIC_INFO_BODY* b = info.get_body();
    std::printf("\n  basic data of %s (%s):\n", dstr_get_debug_string(device), path.filename().c_str());
    std::printf("    %d locations, %u ports, %d elements\n", b->get_total_locations(), b->get_port_hash().size(),
                b->get_total_elements());
    const int shown = b->get_total_elements() < 5 ? b->get_total_elements() : 5;
    for (int id = 0; id < shown; ++id) {
        const DEV_ELEMENT_DESC* e = b->get_element_by_id(id);
        std::printf("    element %-22s kind %4d, %zu locations, %zu ports\n",
                    e->get_string_data(static_cast<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(0)).c_str(),
                    static_cast<int>(e->get_element_enum()), e->get_location_descs().size(), e->get_port_descs().size());
    }
}

namespace {

const char k_usage[] =
    "usage: vornexa_catalogue_tour [FAMILY [PIN_COUNT [SPEED]]]\n"
    "       vornexa_catalogue_tour -h   this text\n"
    "  FAMILY: a family name (default SIMBRAV), as the list of families gives it\n"
    "  PIN_COUNT: a pin count, or \"any\" (default 1152)\n"
    "  SPEED: a speed grade (\"2\", \"4L\", \"8\"), or a temperature letter and a speed\n"
    "         grade as the part numbers write them (\"C2\", \"I3\", \"A7\", \"M4\")\n"
    "Shows the catalogue's size, the listed families and the installed listed parts\n"
    "of FAMILY with PIN_COUNT and SPEED, then one part's traits, resources, basic data,\n"
    "power supplies, pads, IO standards and package pins.\n";

// Leaves out the parts for internal use only, which the Tcl commands never answer.
void drop_internal_parts(const DEV_PART_MANAGER& parts, std::vector<DEV_PART_ENUM>* list) {
    std::vector<DEV_PART_ENUM> kept;
    for (DEV_PART_ENUM p : *list)
        if (!parts.test_part_trait_of(p, DEV_PART_TRAIT_INTERNAL_USE_ONLY)) kept.push_back(p);
    list->swap(kept);
}

// The catalogue's size: every family, device and part, and of them the listed
// families, the installed devices and the installed parts; then the same
// without the parts for internal use only, as the Tcl commands count.
void print_catalogue_size(const DEV_FAMILY_MANAGER& families, const DEV_PART_MANAGER& parts) {
    std::vector<DEV_FAMILY_ENUM> all_families, listed_families;
    families.filter_family_list(&all_families, static_cast<DEV_FAMILY_ENUM>(0), nullptr, false);
    families.filter_family_list(&listed_families, static_cast<DEV_FAMILY_ENUM>(0), nullptr, true);
    std::vector<DEV_PART_ENUM> all, installed, installed_listed;
    parts.filter_part_list(&all, "ANY", "ANY", "", "", "", false, false);
    parts.filter_part_list(&installed, "ANY", "ANY", "", "", "", false, true);
    parts.filter_part_list(&installed_listed, "ANY", "ANY", "", "", "", true, true);
    auto devices_of = [&](const std::vector<DEV_PART_ENUM>& list) {
        std::set<DEV_DEVICE_ENUM> devices;
        for (DEV_PART_ENUM p : list) devices.insert(parts.get_device_of(p));
        return devices.size();
    };
    std::printf("The catalogue: %zu families (%zu listed), %zu devices (%zu installed), %zu parts (%zu installed)\n",
                all_families.size(), listed_families.size(), devices_of(all), devices_of(installed), all.size(),
                installed.size());
    drop_internal_parts(parts, &all);
    drop_internal_parts(parts, &installed);
    drop_internal_parts(parts, &installed_listed);
    std::printf("Without the parts for internal use only: %zu devices (%zu installed), %zu installed parts "
                "(%zu listed)\n\n",
                devices_of(all), devices_of(installed), installed.size(), installed_listed.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "-help") == 0 ||
                     std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(k_usage, stdout);
        return 0;
    }
    // No family name starts with '-': such a word is an option the tour does not know.
    if (argc > 4 || (argc > 1 && argv[1][0] == '-')) {
        std::fprintf(stderr, "vornexa_catalogue_tour: %s\n%s",
                     argc > 4 ? "too many arguments" : (std::string("unknown option ") + argv[1]).c_str(), k_usage);
        return 2;
    }
    const std::string family_name = argc > 1 ? argv[1] : "SIMBRAV";
    const std::string pin_count = argc > 2 ? argv[2] : "1152";
    std::string speed = argc > 3 ? argv[3] : "";
    // "C2" style: a temperature letter before a speed grade.
    char temperature = 0;
    if (speed.size() > 1 && std::isalpha(static_cast<unsigned char>(speed[0])) &&
        !dstr_exists_dev_speed_enum_by_string(speed.c_str()) &&
        dstr_exists_dev_speed_enum_by_string(speed.c_str() + 1)) {
        temperature = static_cast<char>(std::toupper(static_cast<unsigned char>(speed[0])));
        speed.erase(0, 1);
    }
    if (!speed.empty() && !dstr_exists_dev_speed_enum_by_string(speed.c_str())) {
        std::fprintf(stderr, "%s is no speed grade\n", argv[3]);
        return 1;
    }
    // A pin count is a whole positive number or "any"; any other text would filter nothing.
    const bool any_pins = pin_count.size() == 3 && std::tolower(static_cast<unsigned char>(pin_count[0])) == 'a' &&
                          std::tolower(static_cast<unsigned char>(pin_count[1])) == 'n' &&
                          std::tolower(static_cast<unsigned char>(pin_count[2])) == 'y';
    const bool digits = !pin_count.empty() && pin_count.size() <= 9 &&
                        pin_count.find_first_not_of("0123456789") == std::string::npos &&
                        pin_count.find_first_not_of('0') != std::string::npos;
    if (!any_pins && !digits) {
        std::fprintf(stderr, "%s is no pin count (a whole number, or \"any\")\n", pin_count.c_str());
        return 1;
    }
    bool failed = false;
    try {
        DEV_FAMILY_MANAGER families;
        DEV_PART_MANAGER parts;

        print_catalogue_size(families, parts);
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
        // The installed listed parts of the family with the pin count (what
        // get_part_list answers), and the grades they come in: what the speed
        // filter can choose from. Listed parts of devices not installed are
        // counted apart.
        std::vector<DEV_PART_ENUM> all, listed_parts;
        parts.filter_part_list(&all, family_name, "", pin_count, "", true, true);
        parts.filter_part_list(&listed_parts, family_name, "", pin_count, "", true, false);
        drop_internal_parts(parts, &all);
        drop_internal_parts(parts, &listed_parts);
        std::map<DEV_SPEED_ENUM, std::map<char, int>> grades;
        for (DEV_PART_ENUM p : all) ++grades[parts.get_speed_of(p)][temperature_letter(parts.get_temperature_grade_of(p))];
        std::printf("\n%zu installed listed parts of %s with pin count %s (and %zu listed parts of devices not "
                    "installed), by speed grade (fastest first):\n",
                    all.size(), family_name.c_str(), pin_count.c_str(), listed_parts.size() - all.size());
        for (const auto& g : grades) {
            std::printf("  speed %-3s", dstr_get_user_string(g.first));
            for (const auto& t : g.second) std::printf("  %c%s: %d", t.first, dstr_get_user_string(g.first), t.second);
            std::printf("\n");
        }

        // The parts of the chosen grade, in the facade's order (device,
        // package, pin count, speed grade).
        std::vector<DEV_PART_ENUM> list;
        parts.filter_part_list(&list, family_name, "", pin_count, speed, true, true);
        drop_internal_parts(parts, &list);
        if (temperature) {
            std::vector<DEV_PART_ENUM> kept;
            for (DEV_PART_ENUM p : list)
                if (temperature_letter(parts.get_temperature_grade_of(p)) == temperature) kept.push_back(p);
            list.swap(kept);
        }
        std::printf("\n%zu of them", list.size());
        if (!speed.empty())
            std::printf(" in grade %s%s", temperature ? std::string(1, temperature).c_str() : "", speed.c_str());
        std::printf(", sorted by device, package, pin count and speed grade:\n");
        print_part_list(parts, list);
        if (list.empty()) {
            // No installed listed part of the family at all, or none with this pin count and grade.
            std::vector<DEV_PART_ENUM> any;
            parts.filter_part_list(&any, family_name, "", "any", "", true, true);
            drop_internal_parts(parts, &any);
            if (any.empty()) {
                std::printf("%s has no installed device in this database. Families with installed parts:\n",
                            family_name.c_str());
                for (DEV_FAMILY_ENUM f : listed) {
                    std::vector<DEV_PART_ENUM> of_family;
                    parts.filter_part_list(&of_family, dstr_get_debug_string(f), "", "any", "", true, true);
                    drop_internal_parts(parts, &of_family);
                    if (!of_family.empty()) std::printf("  %s\n", families.get_user_string_name(f));
                }
            } else {
                std::printf("No installed part of %s matches; try another pin count or speed grade.\n",
                            family_name.c_str());
            }
            return 0;
        }

        // The fastest parts of every device and package among them.
        std::vector<DEV_PART_ENUM> fastest;
        for (DEV_PART_ENUM p : list)
            if (parts.test_part_trait_of(p, k_fastest)) fastest.push_back(p);
        std::printf("\n%zu of them are the fastest of their device and package:\n", fastest.size());
        print_part_list(parts, fastest);

        const DEV_PART_ENUM part = list.front();
        std::printf("\n%s (%s), grade %s:\n", parts.get_user_string_name(part), dstr_get_debug_string(part),
                    grade_of(parts, part).c_str());
        std::printf("  family %s (internal %s), device %s, %s %d pins, %d I/O, %d logic cells\n",
                    dstr_get_debug_string(parts.get_external_family_view()->get_external_family_of(part)),
                    dstr_get_debug_string(parts.get_family_of(part)), dstr_get_debug_string(parts.get_device_of(part)),
                    dstr_get_debug_string(parts.get_pkg_of(part)), parts.get_pin_count_of(part),
                    parts.get_io_count_of(part), parts.get_lcell_count_of(part));
        std::printf("  traits:");
        for (int t = 1; t <= 30; ++t)
            if (parts.test_part_trait_of(part, static_cast<DEV_PART_TRAIT_ENUM>(t)))
                std::printf(" %s", dstr_get_debug_string(static_cast<DEV_PART_TRAIT_ENUM>(t)));
        std::printf("\n  resources:\n");
        for (int r = 0; r < 34; ++r) {
            const int count = parts.get_device_resource_count_of(part, r);
            if (count < 0) continue;
            const char* name = dstr_get_user_string(static_cast<DEV_RESOURCE_ENUM>(r));
            std::printf("    %-36s %d\n", name && *name ? name : dstr_get_debug_string(static_cast<DEV_RESOURCE_ENUM>(r)),
                        count);
        }
        print_basic_info(parts, part);
        // The part's power supplies, from its part-information archive.
        DEV_PART_INFO info;
        if (info.load_data(nullptr, part)) {
            std::printf("  power supplies:\n");
            for (const DEV_POWER_SUPPLY_DESC* desc : info.get_body()->get_power_supply_desc_vec()) {
                const DEV_POWER_SUPPLY_ENUM supply = desc->get_power_supply_enum();
                std::printf("    %-8s %-24s", astr_get_debug_string(supply),
                            DEV_VOLTAGE_INFO::get_power_supply_user_string(&info, supply).c_str());
                if (desc->is_valid_2d_int_enum(static_cast<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>(0))) {
                    std::printf(" mV:");
                    for (int mv : DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(&info, supply))
                        std::printf(" %d", mv);
                } else {
                    std::printf(" adjustable, %d mV", desc->get_int_data(static_cast<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM>(0)));
                }
                std::printf("  (%zu region%s)\n", DEV_VOLTAGE_INFO::get_power_regions_of_power_supply(&info, supply).size(),
                            DEV_VOLTAGE_INFO::get_power_regions_of_power_supply(&info, supply).size() == 1 ? "" : "s");
            }
        } else {
            std::fprintf(stderr, "vornexa_catalogue_tour: no part information for %s\n", dstr_get_debug_string(part));
            failed = true;
        }
        // The device's pads and IO standards, from its pad archive.
        DEV_PAD_INFO pads(new DEV_PAD_INFO_BODY(0));
        if (pads.load_data(part)) {
            std::printf("  pads: %u, default IO standard %s\n", pads.get_number_of_pads(),
                        dstr_get_debug_string(pads.get_default_io_standard_enum()));
            std::printf("  IO standards:\n");
            for (const DEV_IO_STANDARD_DESC* desc : pads.get_io_standard_descs()) {
                std::printf("    %-16s %-16s", desc->get_body()->get_name().c_str(),
                            dstr_get_user_string(desc->get_io_standard_enum()));
                for (DEV_CURRENT_STRENGTH_ENUM s : desc->get_current_set())
                    std::printf(" %s", dstr_get_user_string(s));
                std::printf("\n");
            }
            for (unsigned id = 0; id < pads.get_number_of_pads() && id < 4; ++id) {
                const DEV_PAD* pad = pads.get_pad(id);
                std::printf("    pad %u: global id %d, %s,", id, pad->get_int_data(static_cast<DEV_PAD_INT_DATA_ENUM>(0)),
                            pad->get_string_data(static_cast<DEV_PAD_STRING_DATA_ENUM>(4)).c_str());
                for (const DEV_IO_STANDARD_DESC* desc : pad->get_io_standard_descs())
                    std::printf(" %s", desc->get_body()->get_name().c_str());
                std::printf("\n");
            }
            // The part's package: its first pins, their places and the pads
            // bonded to them.
            DEV_PKG_INFO pkg(new DEV_PKG_INFO_BODY);
            if (pkg.load_data(part)) {
                std::printf("  package: %u pins on a grid of %d x %d\n", pkg.get_number_of_pins(),
                            pkg.get_int_data(static_cast<DEV_PKG_INFO_INT_DATA_ENUM>(1)),
                            pkg.get_int_data(static_cast<DEV_PKG_INFO_INT_DATA_ENUM>(2)));
                for (unsigned id = 0; id < pkg.get_number_of_pins() && id < 8; ++id) {
                    std::printf("    pin %-6s column %2d row %2d kind %2d",
                                pkg.get_pin_string_data(id, DEV_PIN_STRING_DATA_ENUM(0)).c_str(),
                                pkg.get_pin_int_data(id, DEV_PIN_INT_DATA_ENUM(0)),
                                pkg.get_pin_int_data(id, DEV_PIN_INT_DATA_ENUM(1)),
                                pkg.get_pin_int_data(id, DEV_PIN_INT_DATA_ENUM(11)));
                    if (pkg.is_valid_pin_string_enum(id, DEV_PIN_STRING_DATA_ENUM(1)))
                        std::printf(" %s", pkg.get_pin_string_data(id, DEV_PIN_STRING_DATA_ENUM(1)).c_str());
                    for (unsigned pad_id : pkg.get_list_of_pad_ids(id)) {
                        const DEV_PAD* pad = pads.get_pad(pad_id);
                        std::printf(", pad %u %s", pad_id,
                                    pad ? pad->get_string_data(static_cast<DEV_PAD_STRING_DATA_ENUM>(4)).c_str() : "(none)");
                    }
                    std::printf("\n");
                }
            } else {
                std::fprintf(stderr, "vornexa_catalogue_tour: no package for %s\n", dstr_get_debug_string(part));
                failed = true;
            }
        } else {
            std::fprintf(stderr, "vornexa_catalogue_tour: no pad information for %s\n", dstr_get_debug_string(part));
            failed = true;
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "internal error: %s\n", e.text().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vornexa_catalogue_tour: %s\n", e.what());
        return 1;
    }
    // A step that found nothing to show is a failed tour.
    return failed ? 1 : 0;
}
