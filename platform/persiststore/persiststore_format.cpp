// The archive format: error texts, the checksums, and the file header and
// segment records as bytes.

#include "persiststore_detail.h"

#include <zlib.h>

#include <cerrno>
#include <cstdarg>

#include <unistd.h>

#include "diagpost.h"

using namespace pdb_detail;

namespace {

void put_bytes(std::vector<unsigned char>& out, const void* p, std::size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) { put_bytes(out, &v, 4); }
void put64(std::vector<unsigned char>& out, std::uint64_t v) { put_bytes(out, &v, 8); }

}  // namespace

namespace pdb_detail {

// A format the C library cannot expand stands as its own text.
std::string vformat(const char* format, va_list args) { return msg_vformat(format, args, format); }

[[noreturn]] void raise(const char* format, ...) __attribute__((format(printf, 1, 2)));
void raise(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    throw PDB_DATABASE_EXCEPTION(text);
}

inline std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

// Checksum of the stored bytes of a segment: four lanes, each taking two
// words a step by x -> rotl((x ^ w0) * P2, 31) + w1. A step is a bijection of
// the lane in either word and in the lane's state, and the final mix is a
// bijection in each lane, so any change of a single word (a flipped byte)
// always changes the result. Two words per multiplication keep it well
// ahead of reading the bytes.
std::uint64_t payload_checksum(const unsigned char* p, std::size_t n) {
    const std::uint64_t P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full;
    std::uint64_t a = P1 ^ n, b = P2, c = P1 + P2, d = ~P1;
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        std::uint64_t w[8];
        std::memcpy(w, p + i, 64);
        a = rotl((a ^ w[0]) * P2, 31) + w[1];
        b = rotl((b ^ w[2]) * P2, 31) + w[3];
        c = rotl((c ^ w[4]) * P2, 31) + w[5];
        d = rotl((d ^ w[6]) * P2, 31) + w[7];
    }
    for (; i < n; ++i) a = rotl((a ^ p[i]) * P1, 23);
    std::uint64_t h = a;
    h = rotl(h, 7) ^ (b * P1);
    h = rotl(h, 11) ^ (c * P2);
    h = rotl(h, 13) ^ (d * P1);
    return h ^ (h >> 29);
}

std::uint32_t crc(const unsigned char* p, std::size_t n) {
    return static_cast<std::uint32_t>(crc32(0L, p, static_cast<uInt>(n)));
}

std::vector<unsigned char> file_header(std::uint32_t segments) {
    unsigned char head[20];
    std::memcpy(head, FILE_MAGIC, sizeof FILE_MAGIC);
    std::memcpy(head + 8, &FORMAT_VERSION, 4);
    std::memcpy(head + 12, &segments, 4);
    const std::uint32_t sum = crc(head, 16);
    std::memcpy(head + 16, &sum, 4);
    return std::vector<unsigned char>(head, head + sizeof head);
}

std::vector<unsigned char> record_header(unsigned kind, const std::string& name, const std::string& extension,
                                         unsigned char compression, unsigned char level, std::uint64_t raw_size,
                                         std::size_t stored_size, std::uint64_t checksum) {
    std::vector<unsigned char> rec;
    put32(rec, SEGMENT_MAGIC);
    put32(rec, kind);
    put32(rec, static_cast<std::uint32_t>(name.size()));
    put_bytes(rec, name.data(), name.size());
    put32(rec, static_cast<std::uint32_t>(extension.size()));
    put_bytes(rec, extension.data(), extension.size());
    rec.push_back(compression);
    rec.push_back(level);
    rec.push_back(0);
    rec.push_back(0);
    put64(rec, raw_size);
    put64(rec, stored_size);
    put64(rec, checksum);
    put32(rec, crc(rec.data(), rec.size()));
    return rec;
}

// Writes n bytes at offset `at` of the file; false, with errno set, when the
// file refuses them.
bool pwrite_all(int fd, const unsigned char* p, std::size_t n, std::uint64_t at) {
    while (n) {
        const ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(at));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        at += static_cast<std::uint64_t>(w);
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace pdb_detail
