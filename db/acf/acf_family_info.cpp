/*
 * Finds the device family of a part number by one index into an array, and prints the comment
 * block for the top of generated files. The array is filled once, when the single manager object
 * is constructed, from a generated list of the parts at which families begin. Callers with an
 * unchecked part number go through the free function, which tests the range before it asks the
 * manager; the member function asserts instead. The printing shares no state with the lookup.
 */
#include "acf_family_info.h"

#include <string>

#include "basicutil.h"
#include "buildinfo.h"
#include "diagpost.h"

extern const DEV_PART_ENUM acf_family_first_parts[];
extern const int acf_family_first_part_count;

ACF_FAMILY_INFO_MGR* ACF_FAMILY_INFO_MGR::get_instance() {
    static ACF_FAMILY_INFO_MGR instance;
    return &instance;
}

ACF_FAMILY_INFO_MGR::ACF_FAMILY_INFO_MGR() { init_family_by_part_enum(); }

void ACF_FAMILY_INFO_MGR::init_family_by_part_enum() {
    // One slot more than DEV_PART_MAX, so that this value is itself a valid index.
    m_family_by_part.assign(static_cast<size_t>(static_cast<int32_t>(DEV_PART_MAX)) + 1,
                            static_cast<DEV_FAMILY_ENUM>(0));
    // Families 1-25 and 27-57; each runs up to the first part of the next
    // family in that order, the last up to DEV_PART_GENERIC.
    int32_t p = 1;
    int boundary_index = 0;
    for (int f = 1; f <= 57; ++f) {
        if (f == 26) continue;
        const int32_t boundary = boundary_index < acf_family_first_part_count
                                     ? static_cast<int32_t>(acf_family_first_parts[boundary_index])
                                     : static_cast<int32_t>(DEV_PART_GENERIC);
        // Counted apart from `f` because family 26 has no entry: family 25 reads entry 24 and
        // family 27 reads entry 25.
        ++boundary_index;
        for (; p < boundary; ++p) m_family_by_part[static_cast<size_t>(p)] = static_cast<DEV_FAMILY_ENUM>(f);
    }
    m_family_by_part[0] = static_cast<DEV_FAMILY_ENUM>(0);
    m_family_by_part[static_cast<size_t>(static_cast<int32_t>(DEV_PART_GENERIC))] = static_cast<DEV_FAMILY_ENUM>(0);
    m_family_by_part[static_cast<size_t>(static_cast<int32_t>(DEV_PART_MAX))] = static_cast<DEV_FAMILY_ENUM>(0);
}

DEV_FAMILY_ENUM ACF_FAMILY_INFO_MGR::get_family_of(DEV_PART_ENUM part) const {
    VX_ASSERT_TEXT(part < DEV_PART_GENERIC && part > DEV_PART_INVALID,
                   "(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)");
    return m_family_by_part[static_cast<size_t>(static_cast<int32_t>(part))];
}

DEV_FAMILY_ENUM acf_family_of_part(DEV_PART_ENUM part) {
    // Repeats the range of the assertion in get_family_of, so an outside part gives an answer here
    // instead of an internal error.
    if (!(part < DEV_PART_GENERIC && part > DEV_PART_INVALID)) return static_cast<DEV_FAMILY_ENUM>(58);
    return ACF_FAMILY_INFO_MGR::get_instance()->get_family_of(part);
}

void acf_print_project_file_header(std::ostream& out) {
    const char* dashes = "# -------------------------------------------------------------------------- #";
    out << dashes << "\n";
    out << "#\n";
    out << gen_get_legal_text("# ");
    out << "#\n";
    out << dashes << "\n";
    out << "#\n";
    out << "# " << ver_get_dravok_product_name() << std::endl;
    out << "# " << ver_get_full_version(true) << std::endl;
    std::string date;
    // The date line is left out when the date cannot be formatted; the rest of the block is still
    // printed.
    if (gen_format_current_date_and_time("%H:%M:%S  %B %d, %Y", date)) out << "# Date created = " << date << std::endl;
    out << "#\n";
    out << dashes << "\n";
}
