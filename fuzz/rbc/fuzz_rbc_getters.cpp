// The generated getters over arbitrary records: the input picks a getter of
// legalrules or of the fixture library and fills its dependency record and
// flags. Every record is a heap block of exactly its size (the records a
// getter never reads are empty blocks), so a read past one is reported; two
// calls with the same records must give the same answer and values.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rbc_harness.h"

using namespace rbctest;

namespace {

struct TARGET {
    GETTER getter;
    std::vector<std::string> kinds;
    bool ports;
};

std::vector<TARGET>& targets() {
    static std::vector<TARGET> t;
    return t;
}

void add_table(const LIBRARY& lib, const std::string& path) {
    for (const RULE_ROW& r : read_rule_table(path))
        for (const std::string& name : r.names) {
            GETTER g = lib.getter(name);
            if (!g) std::abort();
            targets().push_back({g, r.param_kinds, r.element.rfind("ATOM_PORT_", 0) == 0});
        }
}

template <class VECTOR>
bool same_twice(GETTER g, int32_t flow, const void* values, const unsigned char* flags) {
    std::unique_ptr<unsigned char[]> acf(new unsigned char[0]);
    std::unique_ptr<unsigned char[]> connect(new unsigned char[0]);
    VECTOR a, b;
    const bool ra = g(flow, values, acf.get(), connect.get(), flags, nullptr, &a);
    const bool rb = g(flow, values, acf.get(), connect.get(), flags, nullptr, &b);
    return ra == rb && a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static LIBRARY rules(RBC_LIBRARY);
    static LIBRARY fixture(RBC_FIXTURE_LIBRARY);
    add_table(rules, std::string(RBC_TABLE_DIR) + "/rbc_port_getters.tsv");
    for (const std::string& path : rule_table_paths(RBC_TABLE_DIR)) add_table(rules, path);
    add_table(fixture, std::string(RBC_FIXTURE_TABLE_DIR) + "/rbc_fixture_rules.tsv");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 + 4 + 7) return 0;
    const TARGET& t = targets()[(data[0] | data[1] << 8) % targets().size()];
    int32_t flow;
    std::memcpy(&flow, data + 2, 4);
    std::unique_ptr<unsigned char[]> flags(new unsigned char[7]);
    std::memcpy(flags.get(), data + 6, 7);
    data += 13;
    size -= 13;
    RECORD rec(t.kinds);
    for (std::size_t i = 0; i < rec.size(); ++i) rec.data()[i] = i < size ? data[i] : 0;
    const bool same = t.ports ? same_twice<PORT_VECTOR>(t.getter, flow, rec.data(), flags.get())
                              : same_twice<ENUM_VECTOR>(t.getter, flow, rec.data(), flags.get());
    if (!same) std::abort();
    return 0;
}
