// dev_string_to_string_hash over the in-house string hash.
#include "dev_utility_internal.h"
#include "vtl_hash_sys.h"

// Hands the hash to the shared pair parser as a void pointer, which both captureless lambdas cast
// back; keys and values are copied by length into std::string.
bool dev_string_to_string_hash(const DEV_STRING& text, DEV_STRING_STRING_HASH& hash) {
    return dev_string_to_string_pairs(
        text, &hash, [](void* h) { static_cast<DEV_STRING_STRING_HASH*>(h)->clear(); },
        [](void* h, const DEV_STRING& key, const DEV_STRING& value) {
            (*static_cast<DEV_STRING_STRING_HASH*>(h))[std::string(key.data(), key.size())] =
                std::string(value.data(), value.size());
        });
}
