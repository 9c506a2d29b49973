// The PCS getters of the QVR families and of Harpex on random input: every
// protocol-hint class row of the four PCS tables and every hand-written PCS
// getter, bound by name from legalrules, with records of exactly their size
// (random hints, values and valid bytes), random flags, a pre-filled
// container and a current device of a random family or none. Two calls must
// agree; the only internal errors allowed are the hint classification's four
// (hints 2-5), and, in the hand-written getters, the NONE test, the
// serialization factor of the self test and the width-set guard.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_fuzz_device.h"
#include "rbc_fuzz_input.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rulecasts.h"

using namespace rbctest;
using rbcfuzz::INPUT;

// The patterns of the pre-filled containers: up to four ones.
template <>
std::string rbcfuzz::item<std::string>(uint8_t b) {
    return std::string(b % 5, '1');
}

namespace {

enum class KIND { CODES, WIDTHS, BOOLS, RANGES, PATTERNS };

struct TARGET {
    GETTER getter;
    std::size_t size;  // the record's length
    KIND kind;
    bool hand_written;
};

std::vector<TARGET>& targets() {
    static std::vector<TARGET> t;
    return t;
}

KIND kind_of(const std::string& element) {
    if (element == "bool") return KIND::BOOLS;
    if (element == "unsigned") return KIND::WIDTHS;
    if (element == "range" || element == "int_range") return KIND::RANGES;
    if (element == "pattern") return KIND::PATTERNS;
    return KIND::CODES;
}

// A record's length from its members by byte position (w0, u8, b4, ok5),
// padded to four bytes when it holds a word.
std::size_t class_record_size(const std::string& params) {
    if (params == "-") return 0;
    std::size_t size = 0;
    bool wide = false;
    for (const std::string& m : split(params, ", ")) {
        const std::size_t digits = m.find_first_of("0123456789");
        const bool word = m.compare(0, digits, "w") == 0 || m.compare(0, digits, "u") == 0;
        size = std::max(size, std::stoul(m.substr(digits)) + (word ? 4 : 1));
        wide = wide || word;
    }
    return wide ? (size + 3) / 4 * 4 : size;
}

bool allowed_error(const TARGET& t, const ERR_MSG_EXCEPTION& e) {
    static const char* const k_class[] = {
        "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X1", "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X4",
        "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X8", "protocol_hint != CDB_CDR_PROTOCOL_HINT_SONET"};
    static const char* const k_hand[] = {"(*legal_values)[0] == CDB_CDR_8B10B_MODE_NONE",
                                         "Invalid PMA serialization factor in RXPCS self test mode",
                                         "avail_values.size() == 1"};
    for (const char* text : k_class)
        if (e.text() == text) return true;
    if (t.hand_written)
        for (const char* text : k_hand)
            if (e.text() == text) return true;
    return false;
}

// A current device of a random family, or none.
struct DEVICE {
    explicit DEVICE(uint8_t pick) : current(family_of(pick), pick & 8) {}
    static int32_t family_of(uint8_t pick) {
        static const int32_t k_families[] = {0, 7, 32, 42, 50, 44, 58, 3};
        return k_families[pick % 8];
    }
    rbcfuzz::CURRENT_DEVICE current;
};

using CODE_VECTOR = RBC_LEGAL_VALUES<int32_t>;
using WIDTH_VECTOR = RBC_LEGAL_VALUES<uint32_t>;
using BOOL_VECTOR = RBC_LEGAL_VALUES<bool>;
using RANGE_VECTOR = RBC_LEGAL_VALUES<std::pair<int32_t, int32_t>>;
using PATTERN_VECTOR = RBC_LEGAL_VALUES<std::string>;

// Both calls start from the same pre-filled container and must agree.
template <class VECTOR>
bool same_twice(const TARGET& t, const unsigned char* record, const unsigned char* flags, INPUT& in) {
    const VECTOR before = rbcfuzz::prefilled<VECTOR>(in);
    VECTOR a = before, b = before;
    std::unique_ptr<unsigned char[]> empty(new unsigned char[0]);
    const bool ra = t.getter(0, record, empty.get(), empty.get(), flags, nullptr, &a);
    const bool rb = t.getter(0, record, empty.get(), empty.get(), flags, nullptr, &b);
    return ra == rb && a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static LIBRARY rules(RBC_LIBRARY);
    // The class rows and the hand-written rows (shape 8) of the PCS tables.
    for (const char* table : {"/rbc_qvr_hssi_rx_pcs.tsv", "/rbc_qvr_hssi_tx_pcs.tsv", "/rbc_harpex_hssi_tx_pcs.tsv",
                              "/rbc_harpex_hssi_rx_pcs.tsv", "/rbc_qvr_hssi_rx_pcs_getters.tsv",
                              "/rbc_qvr_hssi_tx_pcs_getters.tsv", "/rbc_harpex_hssi_tx_pcs_getters.tsv",
                              "/rbc_harpex_hssi_rx_pcs_getters.tsv"}) {
        const std::string path = std::string(RBC_TABLE_DIR) + table;
        std::ifstream in(path);
        if (!in) std::abort();
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::vector<std::string> c = split(line, "\t");
            if (n == 1 || c.size() != 7 || (c[1] != "class" && c[1] != "8")) continue;
            for (const std::string& cell : split(c[0], ", "))
                for (const std::string& name : expand(cell)) {
                    GETTER g = rules.getter(name);
                    if (!g) std::abort();
                    targets().push_back({g, class_record_size(c[3]), kind_of(c[2]), c[1] == "8"});
                }
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    INPUT in{data, size};
    const unsigned low = in.byte(), high = in.byte();
    const TARGET& t = targets()[(low | high << 8) % targets().size()];
    const uint8_t mode = in.byte();
    const DEVICE device(in.byte());
    std::unique_ptr<unsigned char[]> flags(new unsigned char[7]);
    for (int i = 0; i < 7; ++i) flags[i] = (mode & 1) ? in.byte() : (in.byte() % 8 == 0);
    // A record of exactly its size; with mode bit 1 the aligned bytes are
    // small (hints 0-47 with 2-5, widths, codes) and the others mostly 0 or 1.
    std::unique_ptr<unsigned char[]> record(new unsigned char[t.size]);
    for (std::size_t i = 0; i < t.size; ++i) {
        const uint8_t b = in.byte();
        record[i] = !(mode & 2) ? b : i % 4 == 0 ? b % 48 : (b & 0x80) ? (b & 1) : 0;
    }
    try {
        bool same = true;
        switch (t.kind) {
            case KIND::CODES: same = same_twice<CODE_VECTOR>(t, record.get(), flags.get(), in); break;
            case KIND::WIDTHS: same = same_twice<WIDTH_VECTOR>(t, record.get(), flags.get(), in); break;
            case KIND::BOOLS: same = same_twice<BOOL_VECTOR>(t, record.get(), flags.get(), in); break;
            case KIND::RANGES: same = same_twice<RANGE_VECTOR>(t, record.get(), flags.get(), in); break;
            case KIND::PATTERNS: same = same_twice<PATTERN_VECTOR>(t, record.get(), flags.get(), in); break;
        }
        if (!same) std::abort();
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!allowed_error(t, e)) {
            std::fprintf(stderr, "internal error: %s (%s:%d)\n", e.text().c_str(), e.file().c_str(), e.line());
            std::abort();
        }
    }
    return 0;
}
