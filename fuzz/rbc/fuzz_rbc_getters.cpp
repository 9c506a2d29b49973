// The generated getters over arbitrary records: the input picks a getter of
// legalrules or of the fixture library and fills its dependency record and
// flags. Every record is a heap block of exactly its size (the records a
// getter never reads are empty blocks), so a read past one is reported; two
// calls with the same records must give the same answer and values.
// Hand-written getters also take connection-state entries (empty, single and
// several states, valid or not) and unsigned or bool containers; the only
// internal errors allowed are the deserializer mode's three.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_harness.h"

using namespace rbctest;

namespace {

struct TARGET {
    GETTER getter;
    std::vector<std::string> kinds;
    bool ports;
    std::string element;
    std::size_t connect = 0;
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
            targets().push_back({g, r.param_kinds, r.element.rfind("ATOM_PORT_", 0) == 0, r.element, connect_count(r)});
        }
}

template <class VECTOR>
bool same_twice(GETTER g, int32_t flow, const void* values, const unsigned char* flags, const void* states = nullptr) {
    std::unique_ptr<unsigned char[]> acf(new unsigned char[0]);
    std::unique_ptr<unsigned char[]> connect(new unsigned char[0]);
    const void* connect_states = states ? states : connect.get();
    VECTOR a, b;
    const bool ra = g(flow, values, acf.get(), connect_states, flags, nullptr, &a);
    const bool rb = g(flow, values, acf.get(), connect_states, flags, nullptr, &b);
    return ra == rb && a == b;
}

// The internal errors a getter may report, with their source and line.
bool allowed_error(const ERR_MSG_EXCEPTION& e) {
    static const std::pair<const char*, int> k_errors[] = {
        {"unsupported rxpcs8g_cga_enum_hd_pcs8g_digi_rx_pma_dw", 109},
        {"unsupported rxpcs10g_cga_enum_hd_pcs10g_rx_chnl_gb_rx_idwidth", 136},
        {"unsupported rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel", 148}};
    for (const auto& k : k_errors)
        if (e.text() == k.first && e.line() == k.second && e.module_tag() == "RBC" &&
            e.file() == "db/rbc/rbc_veltorv_hssi_pma_rx_deser_param_check")
            return true;
    return false;
}

using UNSIGNED_VECTOR = std::vector<uint32_t, MEM_STL_ALLOCATOR<uint32_t>>;
using BOOL_VECTOR = std::vector<bool, MEM_STL_ALLOCATOR<bool>>;

// A hand-written getter: connection-state entries from the input (a valid
// byte and up to three states each), an exact-size array of them, and the
// container its element asks for.
bool same_twice_hand_written(const TARGET& t, int32_t flow, const void* values, const unsigned char* flags,
                             const uint8_t* data, size_t size) {
    std::unique_ptr<CONNECT_ENTRY[]> entries(new CONNECT_ENTRY[t.connect]);
    for (std::size_t k = 0; k < t.connect; ++k) {
        const uint8_t b = k < size ? data[k] : 0;
        entries[k].is_valid = (b & 1) != 0;
        for (int n = 0; n < ((b >> 1) & 3); ++n) entries[k].states.push_back(b >> (3 + n) & 3);
    }
    const void* states = t.connect ? static_cast<const void*>(entries.get()) : nullptr;
    try {
        if (t.ports) return same_twice<PORT_VECTOR>(t.getter, flow, values, flags, states);
        if (t.element == "bool") return same_twice<BOOL_VECTOR>(t.getter, flow, values, flags, states);
        return same_twice<UNSIGNED_VECTOR>(t.getter, flow, values, flags, states);
    } catch (const ERR_MSG_EXCEPTION& e) {
        return allowed_error(e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static LIBRARY rules(RBC_LIBRARY);
    static LIBRARY fixture(RBC_FIXTURE_LIBRARY);
    add_table(rules, std::string(RBC_TABLE_DIR) + "/rbc_port_getters.tsv");
    for (const std::string& path : rule_table_paths(RBC_TABLE_DIR)) add_table(rules, path);
    for (const char* table : {"/rbc_veltorv_pcs_port_getters.tsv", "/rbc_8g_pcs_pipe_port_getters.tsv",
                              "/rbc_veltorv_pma_ser_deser_getters.tsv", "/rbc_simbrav_hip_lock_reset_port_getters.tsv"})
        add_table(rules, std::string(RBC_TABLE_DIR) + table);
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
    const std::size_t used = rec.size() < size ? rec.size() : size;
    const bool hand_written = t.connect || t.element == "bool" || t.element == "unsigned";
    const bool same = hand_written ? same_twice_hand_written(t, flow, rec.data(), flags.get(), data + used, size - used)
                      : t.ports    ? same_twice<PORT_VECTOR>(t.getter, flow, rec.data(), flags.get())
                                   : same_twice<ENUM_VECTOR>(t.getter, flow, rec.data(), flags.get());
    if (!same) std::abort();
    return 0;
}
