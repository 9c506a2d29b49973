// GEN_STRING_HASH as a persisted keyed collection that keeps its shape: the
// bucket count and the growth flag, then the entry count and the entries in
// insertion order (key, then value of kind VK). A read table has the buckets,
// growth and iteration order of the one written.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "gen_string_hash_sys.h"
#include "pdb_stl_sys.h"

template <class VK>
struct PDB_K_GEN_STRING_HASH : PDB_K_BY_TYPE {
    // Bucket count, growth flag and entry count.
    template <class M>
    static unsigned min_bytes() {
        return 9;
    }

    template <class V>
    static void xfer(PDB_SEGMENT& s, GEN_STRING_HASH<V>& m) {
        if (s.is_releasing()) {
            for (auto* e = m.get_first(); e; e = e->get_next()) VK::xfer(s, e->get_value());
            return;
        }
        const int buckets = s.move_int(m.get_bucket_count());
        const unsigned char grow = s.move_uchar(m.get_auto_grow() ? 1 : 0);
        const unsigned n = pdb_collection_count(s, m.size(), 4u + VK::template min_bytes<int>());
        PDB_DISTANCE_SCOPE keep(s);
        s.stl_begin();
        const void* previous = PDB_SEGMENT::neutral_item();
        if (s.is_reading()) {
            // A table of the size written; a damaged count cannot make a table
            // far larger than its entries need.
            const unsigned limit = std::max(1u << 16, 8u * n);
            if (buckets < 1 || static_cast<unsigned>(buckets) > limit || grow > 1)
                throw PDB_DATABASE_EXCEPTION("Damaged archive: a string hash has an impossible shape");
            m.reset(buckets, grow == 1);
            for (unsigned i = 0; i < n; ++i) {
                pdb_next_element(s);
                std::string key;
                s.m_ref_distance = pdb_address_distance(&key, previous);
                PDB_K_STRING::xfer(s, key);
                if (std::memchr(key.data(), '\0', key.size()) != nullptr)
                    throw PDB_DATABASE_EXCEPTION("Damaged archive: a key of a string hash holds a NUL character");
                // One lookup adds the key with the value V(); a key already
                // there leaves the count as it was.
                const unsigned before = m.size();
                V& value = m[key.c_str()];
                if (m.size() == before)
                    throw PDB_DATABASE_EXCEPTION("Damaged archive: a key of a string hash occurs twice");
                s.m_ref_distance = pdb_address_distance(&value, previous);
                VK::xfer(s, value);
                previous = &value;
            }
        } else {
            for (auto* e = m.get_first(); e; e = e->get_next()) {
                pdb_next_element(s);
                std::string key(e->get_key());
                s.m_ref_distance = pdb_address_distance(&e->get_key(), previous);
                PDB_K_STRING::xfer(s, key);
                V& value = e->get_value();
                s.m_ref_distance = pdb_address_distance(&value, previous);
                VK::xfer(s, value);
                previous = &value;
            }
        }
        s.stl_end();
    }
};
