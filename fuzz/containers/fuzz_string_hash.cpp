// The string hash, GEN_STRING_HASH and the string-keyed VTL_HASH over
// arbitrary bytes. The input is a program of operations (add, set, find,
// erase, resize, clear) on keys taken from the input, checked against a
// std::map model and against a plain re-statement of the hash rule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "gen_string_hash_sys.h"
#include "vtl_hash_sys.h"

namespace {

uint32_t reference_hash(const std::string& k, bool nocase) {
    uint32_t h = 0;
    for (unsigned char b : k) {
        int32_t c = b >= 0x80 ? static_cast<int32_t>(b) - 256 : b;
        if (nocase && c >= 'A' && c <= 'Z') c += 32;
        h = h ^ ((h << 5) + (h >> 2) + static_cast<uint32_t>(c));
    }
    return h;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

void check(bool ok) {
    if (!ok) std::abort();
}

struct Reader {
    const uint8_t* p;
    size_t n;
    bool empty() const { return n == 0; }
    uint8_t byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    // A key of up to 24 bytes; it ends at the first zero byte, as a C string would.
    std::string key() {
        const size_t len = byte() % 25;
        std::string k;
        for (size_t i = 0; i < len && n; ++i) {
            const char c = static_cast<char>(byte());
            if (c == 0) break;
            k.push_back(c);
        }
        return k;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const uint8_t setup = in.byte();
    GEN_STRING_HASH<int> gen(1 + setup % 13, (setup & 0x80) != 0);
    VTL_HASH<std::string, int, VTL_STL_STRING_OPS> vh;
    VTL_HASH<std::string, int, VTL_CASE_INSENSITIVE_STL_STRING_OPS> ci;
    std::map<std::string, int> model;
    std::vector<std::string> order;  // insertion order of the model
    std::map<std::string, int> ci_model;
    std::map<std::string, int> vh_model;

    int counter = 0;
    while (!in.empty()) {
        const uint8_t op = in.byte() % 6;
        const std::string k = in.key();
        check(VTL_STL_STRING_OPS::hash(k) == reference_hash(k, false));
        check(VTL_CSTRING_OPS::hash(k.c_str()) == reference_hash(k, false));
        check(VTL_CASE_INSENSITIVE_STL_STRING_OPS::hash(k) == reference_hash(k, true));
        check(VTL_CASE_INSENSITIVE_CSTRING_OPS::hash(k.c_str()) == reference_hash(k, true));
        switch (op) {
        case 0: {  // add through operator[]
            int& v = gen[k.c_str()];
            if (model.emplace(k, 0).second) order.push_back(k);
            check(v == model[k]);
            vh_model.emplace(k, 0);
            check(vh[k] == vh_model[k]);
            ci_model.emplace(lower(k), 0);
            ci[k];
            break;
        }
        case 1: {  // set
            const int v = ++counter;
            GEN_STRING_RBTREE_NODE<int>* n = gen.set(k.c_str(), v);
            check(n && n->get_key() == k && n->get_value() == v);
            if (model.emplace(k, v).second) order.push_back(k);
            model[k] = v;
            if (!vh.insert(k, v).second) vh[k] = v;
            vh_model[k] = v;
            ci_model[lower(k)] = v;
            ci[k] = v;
            break;
        }
        case 2: {  // find
            auto m = model.find(k);
            GEN_STRING_RBTREE_NODE<int>* n = gen.find(k.c_str());
            check((n != nullptr) == (m != model.end()));
            if (n) check(n->get_value() == m->second && n->get_key() == k);
            auto vm = vh_model.find(k);
            auto it = vh.find(k);
            check((it != vh.end()) == (vm != vh_model.end()));
            if (it != vh.end()) check(it.get_value() == vm->second);
            auto c = ci_model.find(lower(k));
            auto ct = ci.find(k);
            check((ct != ci.end()) == (c != ci_model.end()));
            if (ct != ci.end()) check(ct.get_value() == c->second && lower(ct.get_key()) == lower(k));
            break;
        }
        case 3: {  // resize to a bounded size
            const int32_t req = static_cast<int32_t>((in.byte() << 8 | in.byte()) % 20000) - 100;
            const int32_t before = gen.get_bucket_count();
            gen.resize(req);
            check(gen.get_bucket_count() == (req > before ? req : before));
            break;
        }
        case 4:  // erase from the VTL_HASH (GEN_STRING_HASH has no erase)
            vh.erase(k);
            vh_model.erase(k);
            ci.erase(k);
            ci_model.erase(lower(k));
            break;
        case 5:
            if ((in.byte() & 7) == 0) {
                gen.clear();
                model.clear();
                order.clear();
                vh.clear();
                vh_model.clear();
                ci.clear();
                ci_model.clear();
            }
            break;
        }
        check(gen.size() == model.size());
        check(ci.size() == ci_model.size());
        check(vh.size() == vh_model.size());
    }
    // Insertion order survives every growth; every entry is found; the
    // VTL_HASH holds its model's pairs.
    size_t i = 0;
    for (GEN_STRING_RBTREE_NODE<int>* n = gen.get_first(); n; n = n->get_next(), ++i) {
        check(i < order.size() && n->get_key() == order[i]);
        check(n->get_value() == model[order[i]]);
    }
    check(i == order.size());
    for (auto it = vh.begin(); it != vh.end(); ++it) check(vh_model.at(it.get_key()) == it.get_value());
    uint32_t seen = 0;
    for (auto it = ci.begin(); it != ci.end(); ++it) ++seen;
    check(seen == ci.size());
    return 0;
}
