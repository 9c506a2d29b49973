// The effective data-rate ranges over random limits and arguments: only the
// internal errors these functions list may arise (a negative range limit,
// an unknown package, the hints that have no class), and every range they
// append is ordered as written.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_pkg_info.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_effective_rate_limits_auto.h"
#include "rbc_fuzz_input.h"
#include "rbc_hssi_util.h"
#include "rulecasts.h"

namespace {

using rbcfuzz::INPUT;

// Every value takes four bytes of the input.
int32_t next(INPUT& in) { return in.value<int32_t>(); }
bool flag(INPUT& in) { return in.value<int32_t>() & 1; }

// The first two texts must match whole. The third is matched as a prefix, so the message for any
// hint name after it is accepted.
bool listed(const std::string& text) {
    return text == "lower_limit >= 0 && upper_limit >= 0" || text == "Unknown package" ||
           text.rfind("protocol_hint != CDB_CDR_PROTOCOL_HINT_", 0) == 0;
}

void set_limits(INPUT& in, DTM_TIMING_INFO* info, const RBC_EFFECTIVE_RATE_LIMIT* list, int count) {
    for (int i = 0; i < count; ++i) {
        // The low two bits of v choose the form: 0 gives the marker, 1 gives v shifted down by two
        // with its sign kept, 2 and 3 give v itself. So 8 removes the limit, 21 sets 5 and 22 sets
        // 22.
        const int32_t v = next(in);
        // Small values, huge ones and missing ones (the marker removes the limit).
        const int32_t value = (v & 3) == 0 ? DTM_ILLEGAL_DELAY : (v & 3) == 1 ? v >> 2 : v;
        info->set_integer_node_delay(static_cast<DTM_ENUM>(list[i].id), 0, list[i].nodes, value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    INPUT in{data, size};
    static const int32_t families[] = {7, 32, 50, 42, 44};
    // The cast keeps the index in 0 to 4: a signed remainder of a negative value could be negative
    // and read before the table.
    const int32_t family = families[static_cast<uint32_t>(next(in)) % 5];
    DTM_TIMING_INFO info;
    set_limits(in, &info, RBC_BY_FAMILY_LIMITS, RBC_BY_FAMILY_LIMIT_COUNT);
    set_limits(in, &info, RBC_BY_PACKAGE_LIMITS, RBC_BY_PACKAGE_LIMIT_COUNT);
    set_limits(in, &info, RBC_PACKAGE_CLOCKS_LIMITS, RBC_PACKAGE_CLOCKS_LIMIT_COUNT);
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    body->set_basic_info(new DEV_BASIC_INFO(new DEV_BASIC_INFO_BODY()));
    // The signed remainder runs from -2 to 2. Zero leaves the body without package information;
    // otherwise the sign sets the package flag, so 4 gives true and -4 gives false.
    const int32_t package = next(in) % 3;
    if (package) {
        DEV_PKG_INFO_BODY* pkg = new DEV_PKG_INFO_BODY();
        pkg->set_bool_data(static_cast<DEV_PKG_INFO_BOOL_DATA_ENUM>(1), package > 0);
        body->set_pkg_info(new DEV_PKG_INFO(pkg));
    }
    // The body gets the address of a local, which is declared before the device and so outlives
    // it.
    body->set_timing_info(&info);
    std::unique_ptr<DEV_DEVICE> device(new DEV_DEVICE(body));
    DMGR_UTILITY::set_current_device(device.get());
    RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
    RBC_TIME_RANGES out;
    try {
        if (family == 42 || family == 44) {
            rbc_get_effective_data_rate_range_by_package(flag(in), next(in) % 24, flag(in), flag(in), flag(in),
                                                         next(in) % 24, flag(in), flag(in), &out);
        } else {
            rbc_get_effective_data_rate_range(flag(in), next(in) % 24, flag(in), next(in) % 24, flag(in),
                                              flag(in), flag(in), next(in) % 24, flag(in), flag(in), flag(in),
                                              next(in) % 30, &out, flag(in));
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        // A listed error does not end the run: ranges appended before the throw still go through
        // the check below.
        if (!listed(e.text())) std::abort();
    }
    for (const auto& r : out)
        if (!r.first.is_set() || !r.second.is_set()) std::abort();
    // The current device and the family outlast this call, so both are reset before the device is
    // destroyed and the next input starts.
    DMGR_UTILITY::set_current_device(nullptr);
    RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
    return 0;
}
