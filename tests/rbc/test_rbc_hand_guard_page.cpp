// Every hand-written getter of the transceiver checks called with its record
// placed against an unreadable page: the record ends as close to the end of a
// readable page as its alignment lets it start (its last byte the page's last
// when its length is a multiple of its alignment, at most alignment - 1 bytes
// before it otherwise), so a getter that reads past the record it is given
// ends the test at once. The records come from rbc_hand_records.tsv, the same
// table the fuzz target builds its records from.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_hand_records.h"
#include "rbc_qvr_test_calls.h"

using namespace rbctest;

namespace {

// Two pages, the second unreadable; `place` copies a record of n bytes to
// the last address of the first page that keeps `align` and the record in it.
class GUARDED_PAGE {
public:
    GUARDED_PAGE() : m_page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        void* p = mmap(nullptr, 2 * m_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_base = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
        if (m_base && mprotect(m_base + m_page, m_page, PROT_NONE) != 0) {
            munmap(m_base, 2 * m_page);
            m_base = nullptr;
        }
    }
    ~GUARDED_PAGE() {
        if (m_base) munmap(m_base, 2 * m_page);
    }
    GUARDED_PAGE(const GUARDED_PAGE&) = delete;
    GUARDED_PAGE& operator=(const GUARDED_PAGE&) = delete;
    bool ok() const { return m_base != nullptr; }
    unsigned char* place(const unsigned char* bytes, std::size_t n, std::size_t align) {
        std::memset(m_base, 0, m_page);
        unsigned char* at = m_base + (m_page - n) / align * align;
        if (n) std::memcpy(at, bytes, n);
        return at;
    }

private:
    std::size_t m_page;
    unsigned char* m_base = nullptr;
};

// The alignment the rule engine gives a record: that of its widest member
// (a time or a lane pattern 8, a 32-bit value 4).
std::size_t alignment(const HAND_RECORD& h) {
    std::size_t a = 1;
    for (const std::string& k : h.kinds) {
        if (k == "time" || k == "bool_vector") a = 8;
        else if ((k == "int" || k == "enum") && a < 4) a = 4;
    }
    return a;
}

// The record fillings of the sweep: every value valid with codes that reach
// the rules' deeper branches (termination 30 or 32, hint 8, a fast data rate),
// all zero, and every byte 0xff.
enum class FILL { DEEP, ZERO, ONES };

std::vector<unsigned char> filled(const HAND_RECORD& h, FILL fill, int32_t code) {
    if (fill == FILL::ZERO || fill == FILL::ONES) return std::vector<unsigned char>(h.size, fill == FILL::ONES ? 0xff : 0);
    REC rec(h.kinds);
    for (std::size_t k = 0; k < h.kinds.size(); ++k) {
        const std::string& kind = h.kinds[k];
        if (kind == "time")
            rec.t(k, "6000 Mbps");
        else if (kind == "bool")
            rec.b(k, true);
        else if (kind == "bool_vector")
            rec.r.set_valid(k, 1);  // the caller copies a real pattern in
        else if (kind.compare(0, 3, "pad") != 0)
            rec.i(k, code);
    }
    return std::vector<unsigned char>(rec.r.data(), rec.r.data() + rec.r.size());
}

template <class VECTOR>
void call_guarded(const HAND_RECORD& h, const unsigned char* first, const unsigned char* record) {
    VECTOR out;
    const FLAGS flags{};
    if (h.five) {
        library().getter5(h.name)(first, record, nullptr, flags.bytes, &out);
    } else {
        library().getter(h.name)(0, record, nullptr, nullptr, flags.bytes, nullptr, &out);
    }
}

void call_one(const HAND_RECORD& h, const unsigned char* first, const unsigned char* record) {
    if (h.element == "unsigned")
        call_guarded<RBC_LEGAL_VALUES<uint32_t>>(h, first, record);
    else if (h.element == "bools")
        call_guarded<RBC_LEGAL_VALUES<bool>>(h, first, record);
    else if (h.element == "time_ranges")
        call_guarded<RBC_LEGAL_RANGES<BIG_TIME>>(h, first, record);
    else if (h.element == "int_ranges")
        call_guarded<RBC_LEGAL_RANGES<int32_t>>(h, first, record);
    else if (h.element == "patterns")
        call_guarded<RBC_LEGAL_VALUES<VTL_BOOL_VECTOR>>(h, first, record);
    else
        call_guarded<RBC_INT_VALUES>(h, first, record);
}

}  // namespace

TEST(HandWrittenGetters, ReadNothingPastTheirRecord) {
    ASSERT_FALSE(hand_records().empty());
    GUARDED_PAGE first_page, record_page;
    ASSERT_TRUE(first_page.ok() && record_page.ok());
    const VTL_BOOL_VECTOR no_lanes;
    for (int32_t family : {-1, 50, 42, 7, 32}) {
        std::unique_ptr<FIXTURE> device;
        if (family >= 0) device.reset(new FIXTURE(family, part_with_variant(50, 7)));
        for (const HAND_RECORD& h : hand_records()) {
            ASSERT_NE(nullptr, library().symbol(h.name)) << h.name;
            for (FILL fill : {FILL::DEEP, FILL::ZERO, FILL::ONES}) {
                for (int32_t code : {30, 32, 8}) {
                    std::vector<unsigned char> bytes = filled(h, fill, code);
                    if (h.lanes) std::memcpy(bytes.data(), &no_lanes, sizeof no_lanes);
                    const std::vector<unsigned char> first_bytes(h.first, fill == FILL::ONES ? 0xff : 1);
                    const unsigned char* first = first_page.place(first_bytes.data(), first_bytes.size(), 8);
                    const unsigned char* record = record_page.place(bytes.data(), bytes.size(), alignment(h));
                    SCOPED_TRACE(h.name + " family " + std::to_string(family));
                    // An internal error is an answer here; reading past the
                    // record is not.
                    error_of([&] { call_one(h, first, record); });
                    if (fill != FILL::DEEP) break;
                }
            }
        }
    }
}
