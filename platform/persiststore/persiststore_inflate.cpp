// Inflating the stored bytes of a compressed segment: in one call with
// libdeflate, and with zlib's streamed inflate, which says why a stream is
// refused.

#include "persiststore_detail.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>

using namespace pdb_detail;

namespace {

// Whether the `in_size` bytes at `in` can hold a zlib stream: a header of a
// deflate stream in a window of at most 32 KiB without a preset dictionary,
// and room for the trailer.
bool zlib_header_ok(const unsigned char* in, std::size_t in_size) {
    if (in_size < 6) return false;
    const unsigned cmf = in[0], flg = in[1];
    return (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0 && (flg & 0x20) == 0;
}

// The calling thread's whole-buffer decompressor (made on first use, freed
// with the thread), or null when it cannot be had.
libdeflate_decompressor* thread_decompressor() {
    struct HOLDER {
        libdeflate_decompressor* d = nullptr;
        ~HOLDER() { libdeflate_free_decompressor(d); }
    };
    static thread_local HOLDER holder;
    if (!holder.d) holder.d = libdeflate_alloc_decompressor();
    return holder.d;
}

}  // namespace

namespace pdb_detail {

// Inflates the zlib stream of `in_size` bytes at `in` into exactly `out_size`
// bytes at `out`: Z_OK, or why not (Z_DATA_ERROR for a bad stream header or
// a stream that does not end with its 4-byte trailer). The Adler-32 of the
// trailer is not recomputed: the stored bytes have passed the segment
// checksum, which catches any damage to them, and inflating given bytes
// always gives the same result.
int inflate_exact(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size) {
    if (!zlib_header_ok(in, in_size)) return Z_DATA_ERROR;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return Z_MEM_ERROR;
    const unsigned char* in_end = in + in_size;
    unsigned char* out_end = out + out_size;
    z.next_in = const_cast<unsigned char*>(in + 2);
    z.next_out = out;
    int rc;
    do {
        std::size_t in_left = static_cast<std::size_t>(in_end - z.next_in);
        std::size_t out_left = static_cast<std::size_t>(out_end - z.next_out);
        z.avail_in = static_cast<uInt>(std::min<std::size_t>(in_left, 0xFFFFFFFFu));
        z.avail_out = static_cast<uInt>(std::min<std::size_t>(out_left, 0xFFFFFFFFu));
        rc = inflate(&z, Z_NO_FLUSH);
    } while (rc == Z_OK);
    const bool exact = z.next_out == out_end && in_end - z.next_in == 4;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return rc;
    return exact ? Z_OK : Z_DATA_ERROR;
}

// inflate_exact at the speed of a whole-buffer inflater: the stream is
// inflated in one call, which must fill `out` exactly and leave exactly the
// trailer. A stream it refuses goes to zlib, so that a damaged one is
// refused with zlib's own code (and one zlib takes is taken).
int inflate_whole(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size) {
    if (!zlib_header_ok(in, in_size)) return Z_DATA_ERROR;
    if (libdeflate_decompressor* d = thread_decompressor()) {
        std::size_t used = 0;
        if (libdeflate_deflate_decompress_ex(d, in + 2, in_size - 2, out, out_size, &used, nullptr) ==
                LIBDEFLATE_SUCCESS &&
            used == in_size - 6)
            return Z_OK;
    }
    return inflate_exact(in, in_size, out, out_size);
}

}  // namespace pdb_detail

int pdb_inflate_stored(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size,
                       PDB_INFLATER inflater) {
    return inflater == PDB_INFLATE_ZLIB ? inflate_exact(in, in_size, out, out_size)
                                        : inflate_whole(in, in_size, out, out_size);
}
