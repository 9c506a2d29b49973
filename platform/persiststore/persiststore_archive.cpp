// Archive files: opening and parsing them, their segments, the commit of a
// write, and archive images for tests and fuzzing.

#include "persiststore_detail.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "diagpost.h"
#include "filepaths.h"

using namespace pdb_detail;

// ---- archives --------------------------------------------------------------

PDB_ARCHIVE_BASE::PDB_ARCHIVE_BASE() = default;
PDB_ARCHIVE_BASE::~PDB_ARCHIVE_BASE() = default;

// Opens for reading and for later writing alike: true means usable, not undamaged. A missing file
// in an existing directory opens with m_exists false, while a damaged, empty or foreign file opens
// with m_error set and no segments. On false, m_open stays false.
bool PDB_ARCHIVE_BASE::open(const char* path) {
    // Closing comes first, so a failed open never leaves the segments of the previous archive
    // behind.
    close();
    if (!path || !*path) return false;
    m_path = path;
    struct stat st;
    // A regular file only; opening a FIFO or a device never waits.
    std::string why;
    bool refused = false;
    const int fd = fio_open_for_read(FIO_PATH(m_path), &why, &refused);
    if (refused) {
        // Among the early returns, this one leaves a reason in m_error.
        m_error = m_path + ": " + why;
        return false;
    }
    if (fd >= 0) {
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return false;
        }
        // The file's bytes are read once, into the buffer its segments keep;
        // a large file is mapped instead.
        const std::size_t want = static_cast<std::size_t>(st.st_size);
        std::shared_ptr<const unsigned char> bytes;
        const unsigned char* buffer = nullptr;
        std::size_t got = 0;
        bool read_error = false;
        // A failed mapping gives null and falls through to the ordinary read. A successful one
        // sets got to want, so the read loop below is never entered and nothing is written through
        // the read-only pages.
        if (want >= LARGE_BUFFER && (bytes = map_file(fd, want))) {
            buffer = bytes.get();
            got = want;
        } else {
            std::shared_ptr<unsigned char> owner = transient_bytes(want);
            // Both pointers share one owner, so the buffer outlives this block; the non-const one
            // serves only to reach the writable address.
            bytes = owner;
            buffer = owner.get();
        }
        while (got < want) {
            ssize_t r = ::read(fd, const_cast<unsigned char*>(buffer) + got, want - got);
            if (r < 0) {
                // A signal that interrupts the read is no failure; the same range is asked for
                // again.
                if (errno == EINTR) continue;
                read_error = true;
                break;
            }
            // The file may have shrunk since fstat. Parsing then gets only the bytes that arrived,
            // not the size first reported.
            if (r == 0) break;
            got += static_cast<std::size_t>(r);
        }
        ::close(fd);
        if (read_error) return false;
        m_exists = true;
        if (got < sizeof FILE_MAGIC || std::memcmp(buffer, FILE_MAGIC, sizeof FILE_MAGIC) != 0) {
            // An empty file is a damaged archive (a write replaces it); any
            // other file is not ours and is never overwritten.
            m_foreign = got != 0;
            m_error = m_foreign ? "File " + m_path + " is not an archive" : "Archive " + m_path + " is empty";
        } else {
            // Damage does not fail the open. The segments parsed before the error are dropped, so
            // callers see all segments or none, and m_error stays set until close or end_commit
            // clears it.
            try {
                parse(bytes, buffer, got);
            } catch (const PDB_DATABASE_EXCEPTION& e) {
                m_error = e.text();
                m_segments.clear();
            }
        }
    } else {
        // An existing file that cannot be read is refused; a missing one may
        // be created in an existing directory.
        if (::stat(path, &st) == 0) return false;
        std::string dir = m_path;
        std::size_t slash = dir.find_last_of('/');
        // The directory part: "a.db" gives ".", "/a.db" gives "/" and "/x/a.db" gives "/x". The
        // root needs its own case because substr(0, 0) would be an empty path.
        dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    m_open = true;
    return true;
}

bool PDB_ARCHIVE_BASE::close() {
    bool was_open = m_open;
    m_open = false;
    m_exists = false;
    m_foreign = false;
    m_error.clear();
    m_segments.clear();
    return was_open;
}

// Builds m_segments from the bytes without copying any payload: each segment points into the file
// buffer. It raises at the first inconsistency, possibly after some segments were added, and does
// not compare the magic, which its callers must have done.
void PDB_ARCHIVE_BASE::parse(const std::shared_ptr<const unsigned char>& bytes, const unsigned char* file,
                             std::size_t size) {
    CURSOR c{file, file + size, "file header"};
    // The header is 8 bytes of magic, the version, the count and a CRC of the 16 bytes before it.
    // All 20 are asked for here because the CRC reads the buffer directly, not through the cursor.
    c.need(20);
    std::uint32_t header_crc = crc(file, 16);
    c.pos += 8;
    std::uint32_t version = c.u32();
    std::uint32_t count = c.u32();
    // Checked ahead of the version, so that a flipped bit in the version field is reported as
    // damage and not as another format.
    if (c.u32() != header_crc) raise("Damaged archive %s: the file header is corrupt", m_path.c_str());
    if (version != FORMAT_VERSION)
        raise("Archive %s has format version %u; this program reads version %u", m_path.c_str(), version,
              FORMAT_VERSION);
    // Each segment record takes at least 52 bytes.
    if (count > c.left() / 52) raise("Damaged archive %s: %u segments cannot fit in the file", m_path.c_str(), count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Kept because the record's CRC runs from its magic up to the CRC field itself.
        const unsigned char* record = c.pos;
        c.what = "segment record";
        if (c.u32() != SEGMENT_MAGIC) raise("Damaged archive %s: segment record %u is corrupt", m_path.c_str(), i);
        SEGMENT s;
        s.kind = c.u32();
        s.name = c.str(0xFFFF);
        s.extension = c.str(0xFFFF);
        s.compression = c.u8();
        s.level = c.u8();
        // Two bytes are read and dropped; the record's CRC still covers them.
        c.u8();
        c.u8();
        s.raw_size = c.u64();
        std::uint64_t stored = c.u64();
        std::uint64_t sum = c.u64();
        // Must be computed before the next u32 moves the cursor past the stored CRC.
        std::uint32_t record_crc = crc(record, static_cast<std::size_t>(c.pos - record));
        if (c.u32() != record_crc)
            raise("Damaged archive %s: the record of segment %u is corrupt", m_path.c_str(), i);
        if (s.compression > 1)
            raise("Damaged archive %s: segment \"%s\" has unknown compression %u", m_path.c_str(), s.name.c_str(),
                  s.compression);
        c.what = "segment data";
        // The stored size must fit in the rest of the file before the pointer moves by it. The raw
        // size is then held against it: 100 compressed bytes may claim at most 100 * 1032 + 64 =
        // 103264, and uncompressed ones exactly 100.
        c.need(stored);
        // A zlib stream expands at most about 1032 times; anything more is damage.
        if (s.compression == 0 ? s.raw_size != stored : (s.raw_size > stored * 1032 + 64 || s.raw_size > 0xFFFFFFFFull))
            raise("Damaged archive %s: segment \"%s\" claims %llu bytes from %llu stored", m_path.c_str(),
                  s.name.c_str(), static_cast<unsigned long long>(s.raw_size),
                  static_cast<unsigned long long>(stored));
        // Each segment holds a share of the file's bytes, so its stored pointer stays valid while
        // the segment lives. When the caller passes null, the caller must keep the buffer alive.
        s.bytes = bytes;
        s.stored = c.pos;
        s.stored_size = static_cast<std::size_t>(stored);
        s.checksum = sum;
        // The payload checksum is left to verify, so opening a large mapped archive does not have
        // to read its data.
        s.verified = false;
        c.pos += stored;
        m_segments.push_back(std::move(s));
    }
    if (c.left() != 0) raise("Damaged archive %s: %zu bytes follow the last segment", m_path.c_str(), c.left());
}

// The first match wins. The pointer leads into m_segments, so adding or clearing segments
// invalidates it.
PDB_ARCHIVE_BASE::SEGMENT* PDB_ARCHIVE_BASE::find(unsigned kind, const std::string& name) {
    for (SEGMENT& s : m_segments)
        if (s.kind == kind && s.name == name) return &s;
    return nullptr;
}

// Checks the bytes as stored, before any decompression, and once per segment. After a failure the
// flag stays false, so the next call checks and raises again.
void PDB_ARCHIVE_BASE::verify(SEGMENT& segment) const {
    if (segment.verified) return;
    if (payload_checksum(segment.stored, segment.stored_size) != segment.checksum)
        raise("Damaged archive %s: the data of segment \"%s\" is corrupt", m_path.c_str(), segment.name.c_str());
    segment.verified = true;
}

int PDB_ARCHIVE_BASE::begin_commit(std::string& tmp) {
    if (m_foreign) raise("File %s exists and is not an archive; it is not overwritten", m_path.c_str());
    // FIO_FILE_WRITER: a temporary beside the archive, renamed over it by
    // end_commit (a device is written in place, never replaced).
    m_commit.reset(new FIO_FILE_WRITER);
    if (!m_commit->open(m_path)) {
        // Copied before the reset, which destroys the writer that reports it.
        const std::string cause = m_commit->cause();
        m_commit.reset();
        raise("Cannot write archive %s: %s", m_path.c_str(), cause.c_str());
    }
    tmp = m_path;
    // The descriptor belongs to m_commit; end_commit finishes the write through that writer and
    // ignores the descriptor and name passed to it.
    return m_commit->descriptor();
}

void PDB_ARCHIVE_BASE::end_commit(int, const std::string&, bool ok, int saved) {
    if (!m_error.empty()) {
        // The damaged segments could not be kept; the archive was written anew.
        msg_local_debug("PDB", MSG_D_LEVEL_2, "Replacing damaged archive %s: %s", m_path.c_str(), m_error.c_str());
        m_error.clear();
    }
    // Taken out of the member first, so that m_commit is empty again however this function ends,
    // by return or by exception.
    std::unique_ptr<FIO_FILE_WRITER> writer = std::move(m_commit);
    if (!writer) raise("Cannot write archive %s: %s", m_path.c_str(), std::strerror(EBADF));
    // A failure without an errno value is reported as EIO.
    if (!ok) writer->fail(std::strerror(saved ? saved : EIO));
    if (!writer->commit()) raise("Cannot write archive %s: %s", m_path.c_str(), writer->cause().c_str());
    m_exists = true;
}

// Writes the whole archive anew: the header with the segment count, then the segments in order
// from the offset after it. The first failed write stops the loop, but end_commit still runs to
// settle the writer.
void PDB_ARCHIVE_BASE::commit() {
    std::string tmp;
    const int fd = begin_commit(tmp);
    std::vector<unsigned char> head = file_header(static_cast<std::uint32_t>(m_segments.size()));
    bool ok = pwrite_all(fd, head.data(), head.size(), 0);
    std::uint64_t at = head.size();
    for (std::size_t i = 0; ok && i < m_segments.size(); ++i) ok = write_segment_at(fd, m_segments[i], at);
    // errno is taken straight after the loop, before another call can change it; end_commit looks
    // at it only when ok is false.
    end_commit(fd, tmp, ok, errno);
}

PDB_ARCHIVE::PDB_ARCHIVE(const char* path) {
    // The result of open is dropped, so a failed open leaves a closed object.
    if (path && *path) open(path);
}

PDB_ARCHIVE::~PDB_ARCHIVE() = default;

// ---- archive images --------------------------------------------------------

std::vector<unsigned char> pdb_archive_image(const PDB_SEGMENT_INFO& info, const char* segment_name,
                                             const char* extension, const std::vector<unsigned char>& payload,
                                             bool compress) {
    std::vector<unsigned char> stored = payload;
    if (compress) {
        // compress2 needs room for the worst case; it then sets bound to the real length, to which
        // the vector is cut.
        uLongf bound = compressBound(static_cast<uLong>(payload.size()));
        stored.resize(bound);
        if (compress2(stored.data(), &bound, payload.data(), static_cast<uLong>(payload.size()), 6) != Z_OK)
            raise("Compression failed");
        stored.resize(bound);
    }
    std::vector<unsigned char> image = file_header(1);
    std::vector<unsigned char> rec = record_header(info.kind, segment_name ? segment_name : "",
                                                   extension ? extension : "", compress ? 1 : 0, compress ? 6 : 0,
                                                   payload.size(), stored.size(),
                                                   payload_checksum(stored.data(), stored.size()));
    image.insert(image.end(), rec.begin(), rec.end());
    image.insert(image.end(), stored.begin(), stored.end());
    return image;
}

std::vector<unsigned char> pdb_segment_stored(const std::vector<unsigned char>& image, const PDB_SEGMENT_INFO& info,
                                              const char* segment_name, std::uint64_t* raw_size, bool* compressed) {
    PDB_ARCHIVE_BASE archive;
    // parse skips the magic without looking at it, so it is compared here, as open does.
    if (image.size() < sizeof FILE_MAGIC || std::memcmp(image.data(), FILE_MAGIC, sizeof FILE_MAGIC) != 0)
        raise("The image is not an archive");
    // No owner is passed: the segments point into the caller's image, which is why the result is
    // returned as a copy.
    archive.parse(nullptr, image.data(), image.size());
    PDB_ARCHIVE_BASE::SEGMENT* s = archive.find(info.kind, segment_name ? segment_name : "");
    if (!s) raise("The image has no such segment");
    archive.verify(*s);
    if (raw_size) *raw_size = s->raw_size;
    if (compressed) *compressed = s->compression != 0;
    return std::vector<unsigned char>(s->stored, s->stored + s->stored_size);
}

std::vector<unsigned char> pdb_segment_payload(const std::vector<unsigned char>& image, const PDB_SEGMENT_INFO& info,
                                               const char* segment_name) {
    std::uint64_t raw_size = 0;
    bool compressed = false;
    std::vector<unsigned char> stored = pdb_segment_stored(image, info, segment_name, &raw_size, &compressed);
    if (!compressed) return stored;
    // parse has already limited the raw size by the stored size and to 32 bits, which bounds this
    // allocation.
    std::vector<unsigned char> out(static_cast<std::size_t>(raw_size));
    uLongf n = static_cast<uLongf>(out.size());
    // n goes in as the capacity and comes back as the bytes produced. A stream that ends early can
    // still return Z_OK, so the length is compared too.
    if (uncompress(out.data(), &n, stored.data(), static_cast<uLong>(stored.size())) != Z_OK || n != out.size())
        raise("The segment does not decompress");
    return out;
}
