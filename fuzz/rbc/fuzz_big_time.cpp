// The BIG_TIME text reader over arbitrary bytes: a legal text reads back to
// the same value from its text in every unit of its kind at the unit's
// greatest precision; the writer and the delay form take any value, also one
// whose bytes came from outside.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagpost.h"
#include "widetime.h"

namespace {

void check_round_trip(const BIG_TIME& t) {
    const int unit = t.get_time_unit();
    int first = unit, last = unit;
    if (unit >= BIG_TIME::FEMTOSECOND && unit <= BIG_TIME::SECOND) first = 1, last = 6;
    if (unit >= BIG_TIME::HERTZ && unit <= BIG_TIME::GIGAHERTZ) first = 7, last = 10;
    if (unit >= BIG_TIME::BPS && unit <= BIG_TIME::GIGABPS) first = 12, last = 14;
    for (int u = first; u <= last; ++u) {
        const auto tu = static_cast<BIG_TIME::TIME_UNIT>(u);
        const MEM_STRING s = t.to_string(tu, BIG_TIME::get_max_precision_for(tu), true);
        const BIG_TIME back(s.c_str(), true);
        if (!back.is_set() || !(back == t) || back.get_time_unit() != tu) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int legal = BIG_TIME::is_legal(text.c_str());
    BIG_TIME t(text.c_str(), true);
    if ((legal == 0) != t.is_set()) std::abort();
    if (legal == 0) check_round_trip(t);
    const uint16_t precision = size ? data[0] % 40 : 0;
    const auto unit = static_cast<BIG_TIME::TIME_UNIT>(size > 1 ? data[1] % 16 : 9);
    t.to_string(unit, precision, size > 2 && data[2] & 1);
    t.convert_to_tsm_delay();
    try {
        (void)(t * static_cast<int64_t>(size) / static_cast<int64_t>(size + 1));
    } catch (const ERR_MSG_EXCEPTION&) {
        // an overflow is an internal error
    }
    // A value whose 16 bytes are the input's.
    if (size >= sizeof(BIG_TIME)) {
        BIG_TIME raw;
        std::memcpy(static_cast<void*>(&raw), data, sizeof raw);
        raw.to_string(raw.get_time_unit(), BIG_TIME::get_max_precision_for(raw.get_time_unit()), false);
        raw.convert_to_tsm_delay();
    }
    return 0;
}
