// The protocol-based PLL accessors and query with any ints, families and
// field masks: an index error is the only internal error, and a query finds
// exactly the rows of the family's table that agree with every set field.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "diagpost.h"
#include "rbc_fuzz_input.h"
#include "rbc_protocol_based_pll.h"

namespace {

const int32_t k_families[] = {0, 7, 8, 9, 17, 32, 41, 42, 44, 48, 50, 58, -1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rbcfuzz::INPUT in{data, size};
    const int32_t raw = in.value<int32_t>();
    const int32_t family = (raw & 1) ? raw >> 1 : k_families[static_cast<uint32_t>(raw >> 1) % 13];
    const int32_t index = in.value<int32_t>();
    const int32_t rows = rbc_get_protocol_based_pll_params_table_size(family);
    try {
        const RBC_PROTOCOL_BASED_PLL_PARAMS* row = rbc_get_protocol_based_pll_params(family, index);
        if ((row == nullptr) != (rows == 0)) std::abort();
        if (rows && (index < 0 || index >= rows)) std::abort();  // should have raised
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (rows == 0 || (index >= 0 && index < rows) || e.text().rfind("index < rbc_", 0) != 0) std::abort();
    }
    rbc_check_protocol_based_pll_params_query_field(family, in.value<int32_t>());

    RBC_PROTOCOL_BASED_PLL_QUERY q;
    const int settings = static_cast<uint32_t>(in.value<int32_t>()) % 8;
    for (int k = 0; k < settings; ++k) {
        const int32_t field = in.value<int32_t>() % 20;
        const int32_t value = in.value<int32_t>();
        if (value & 1)
            q.set_query_field(field, BIG_TIME(static_cast<int64_t>(value >> 1) * 1000, BIG_TIME::HERTZ));
        else
            q.set_query_field(field, value >> 1);
    }
    RBC_PROTOCOL_BASED_PLL_ROWS out;
    q.find_matching_params(family, &out);
    std::size_t matching = 0;
    if (q.has_legal_query_fields(family))
        for (int32_t i = 0; i < rows; ++i) matching += q.matches(*rbc_get_protocol_based_pll_params(family, i));
    if (out.size() != matching) std::abort();
    for (const RBC_PROTOCOL_BASED_PLL_PARAMS& r : out)
        if (!q.matches(r)) std::abort();
    return 0;
}
