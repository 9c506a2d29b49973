// The pieces of the archive code that its files share: the format's
// constants, the checks and cursor of its bytes, the transient buffers and
// file mappings, the inflaters and the class kinds. Callers use
// persiststore.h alone.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "persiststore.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the archive format is little-endian");

// (Hidden: none of it is exported by the library.)
namespace pdb_detail __attribute__((visibility("hidden"))) {

constexpr unsigned char FILE_MAGIC[8] = {'V', 'X', 'P', 'D', 'B', '\r', '\n', 0x1a};
// Version 2: the stored bytes carry the two-word-step checksum.
constexpr std::uint32_t FORMAT_VERSION = 2;
constexpr std::uint32_t SEGMENT_MAGIC = 0x4d474553;  // "SEGM"
constexpr std::uint32_t NEW_OBJECT = PDB_SEGMENT::PDB_NEW_OBJECT_TAG;
// The longest type name accepted in a class table.
constexpr std::uint32_t MAX_CLASS_NAME = 4096;
// From this size a transient buffer is mapped apart from the heap.
constexpr std::size_t LARGE_BUFFER = std::size_t(4) << 20;

// Formatting and raising PDB_DATABASE_EXCEPTION (persiststore_format.cpp).
std::string vformat(const char* format, va_list args);
[[noreturn]] void raise(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A stored class name (the compiler's encoding of the type) as the source
// spells the class ("11DBCM_DEVICE" -> "DBCM_DEVICE"); a name that decodes
// to nothing is answered as it is (persiststore_classes.cpp).
std::string plain_class_name(const std::string& stored_name);

// Checks and records of the format (persiststore_format.cpp).
std::uint64_t payload_checksum(const unsigned char* p, std::size_t n);
std::uint32_t crc(const unsigned char* p, std::size_t n);
std::vector<unsigned char> file_header(std::uint32_t segments);
std::vector<unsigned char> record_header(unsigned kind, const std::string& name, const std::string& extension,
                                         unsigned char compression, unsigned char level, std::uint64_t raw_size,
                                         std::size_t stored_size, std::uint64_t checksum);
bool pwrite_all(int fd, const unsigned char* p, std::size_t n, std::uint64_t at);

// Buffers and file mappings (persiststore_buffers.cpp).
unsigned char* alloc_bytes(std::size_t n);
std::shared_ptr<const unsigned char> own_bytes(unsigned char* p);
// `heap_fresh` (when given) tells whether the buffer is new heap memory: not
// taken from the thread's kept buffers and not mapped apart.
std::shared_ptr<unsigned char> transient_bytes(std::size_t n, bool* heap_fresh = nullptr);
std::shared_ptr<const unsigned char> map_file(int fd, std::size_t n);
void release_replaced_file(std::shared_ptr<const unsigned char>& bytes);

// The inflaters of a compressed segment (persiststore_inflate.cpp).
int inflate_exact(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size);
int inflate_whole(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size);

// Segment kinds (persiststore_classes.cpp).
const char* kind_name(unsigned kind);
bool kind_fits(PDB_SEGMENT_KIND class_kind, PDB_SEGMENT_KIND segment_kind);

// A bounded cursor over bytes of a file or payload.
struct CURSOR {
    const unsigned char* pos;
    const unsigned char* end;
    const char* what;
    std::size_t left() const { return static_cast<std::size_t>(end - pos); }
    void need(std::uint64_t n) const {
        if (n > left()) raise("Truncated archive: %s needs %llu bytes, %zu remain", what,
                              static_cast<unsigned long long>(n), left());
    }
    std::uint32_t u32() {
        need(4);
        std::uint32_t v;
        std::memcpy(&v, pos, 4);
        pos += 4;
        return v;
    }
    std::uint64_t u64() {
        need(8);
        std::uint64_t v;
        std::memcpy(&v, pos, 8);
        pos += 8;
        return v;
    }
    unsigned char u8() {
        need(1);
        return *pos++;
    }
    std::string str(std::uint32_t max) {
        std::uint32_t n = u32();
        if (n > max) raise("Damaged archive: a %s of %u bytes exceeds the limit of %u", what, n, max);
        need(n);
        std::string s(reinterpret_cast<const char*>(pos), n);
        pos += n;
        return s;
    }
};

// A segment with its record at `at` of the file; `at` then lies past it.
template <class SEGMENT>
bool write_segment_at(int fd, const SEGMENT& s, std::uint64_t& at) {
    const std::vector<unsigned char> rec =
        record_header(s.kind, s.name, s.extension, s.compression, s.level, s.raw_size, s.stored_size, s.checksum);
    if (!pwrite_all(fd, rec.data(), rec.size(), at) || !pwrite_all(fd, s.stored, s.stored_size, at + rec.size()))
        return false;
    at += rec.size() + s.stored_size;
    return true;
}

}  // namespace pdb_detail
