// The assembler-die stand-in: objects hold a payload text; every entry point
// counts its calls.
#include "diestream.h"

#include "filepaths.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "filepaths.h"

#define DIESTREAM_EXPORT extern "C" __attribute__((visibility("default")))

struct ASMDB_DIE {
    std::string payload;
};
struct ASMDB_DIRT {
    std::string payload;
};

namespace {

std::mutex g_mutex;
std::map<std::string, int>& counts() {
    static std::map<std::string, int> s_counts;
    return s_counts;
}

void count(const char* symbol) {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++counts()[symbol];
}

// The payload of a file of the kind, false when the file is missing or not
// of that kind.
bool read_payload(const std::string& path, const char* kind, std::string* payload) {
    // A regular file only: a FIFO or a device would block or never end.
    if (!fio_read_refusal(FIO_PATH(path)).empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string head;
    if (!std::getline(in, head) || head != std::string("DIESTREAM 1 ") + kind) return false;
    payload->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Written whole (a temporary beside the file, renamed over it).
bool write_payload(const std::string& path, const char* kind, const std::string& payload) {
    return fio_write_whole_file(path, std::string("DIESTREAM 1 ") + kind + "\n" + payload);
}

}  // namespace

DIESTREAM_EXPORT ASMDB_DIE* asmdb_pdb_read_die(const std::string& path) {
    count("asmdb_pdb_read_die");
    std::string payload;
    if (!read_payload(path + ".die", "die", &payload)) return nullptr;
    return new ASMDB_DIE{payload};
}

DIESTREAM_EXPORT ASMDB_DIRT* asmdb_pdb_read_dirt(const std::string& path) {
    count("asmdb_pdb_read_dirt");
    std::string payload;
    if (!read_payload(path + ".dirt", "dirt", &payload)) return nullptr;
    return new ASMDB_DIRT{payload};
}

DIESTREAM_EXPORT bool asmdb_pdb_write_die(ASMDB_DIE* die, const std::string& path, int) {
    count("asmdb_pdb_write_die");
    return die != nullptr && write_payload(path + ".die", "die", die->payload);
}

DIESTREAM_EXPORT bool asmdb_pdb_write_dirt(ASMDB_DIRT* dirt, const std::string& path, int) {
    count("asmdb_pdb_write_dirt");
    return dirt != nullptr && write_payload(path + ".dirt", "dirt", dirt->payload);
}

DIESTREAM_EXPORT void asmdb_delete_die(ASMDB_DIE* die) {
    count("asmdb_delete_die");
    delete die;
}

DIESTREAM_EXPORT void asmdb_delete_dirt(ASMDB_DIRT* dirt) {
    count("asmdb_delete_dirt");
    delete dirt;
}

DIESTREAM_EXPORT ASMDB_DIE* diestream_make_die(const char* payload) { return new ASMDB_DIE{payload ? payload : ""}; }
DIESTREAM_EXPORT ASMDB_DIRT* diestream_make_dirt(const char* payload) {
    return new ASMDB_DIRT{payload ? payload : ""};
}
DIESTREAM_EXPORT const char* diestream_die_payload(const ASMDB_DIE* die) { return die ? die->payload.c_str() : ""; }
DIESTREAM_EXPORT int diestream_call_count(const char* symbol) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = counts().find(symbol ? symbol : "");
    return it == counts().end() ? 0 : it->second;
}
