/*
 * Collects stream output in a 64 KiB put area and hands it to the file writer, either as it is or
 * through zlib's deflate. The stream class owns the buffer class and turns its results into
 * iostream state bits. Characters fill the put area, flush_buffer empties it, and commit finishes
 * the gzip data before the writer puts the file in place. A file begins with open and ends with
 * commit or discard.
 */
#include "vtl_zofstream.h"

#include <zlib.h>

#include <exception>

namespace {
const std::size_t k_buffer_bytes = 1 << 16;
}  // namespace

// gzip data is made with zlib's deflate (a gzip wrapper: window bits 15 + 16)
// and written through FIO_FILE_WRITER, which puts the file in place.
struct VTL_ZOFSTREAM_BUF::DEFLATE_STATE {
    z_stream stream{};
    unsigned char out[k_buffer_bytes];
};

VTL_ZOFSTREAM_BUF::VTL_ZOFSTREAM_BUF() : m_buffer(k_buffer_bytes) {}

VTL_ZOFSTREAM_BUF::~VTL_ZOFSTREAM_BUF() { discard(); }

bool VTL_ZOFSTREAM_BUF::open(const std::string& path, bool compressed) {
    discard();
    if (path.empty() || !m_writer.open(path)) return false;
    if (compressed) {
        m_deflate.reset(new DEFLATE_STATE);
        if (deflateInit2(&m_deflate->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
            Z_OK) {
            // A failed deflateInit2 leaves nothing to end, so the state is freed without
            // deflateEnd.
            m_deflate.reset();
            m_writer.abandon();
            return false;
        }
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return true;
}

bool VTL_ZOFSTREAM_BUF::deflate_out(const char* data, std::size_t size, int flush) {
    z_stream& z = m_deflate->stream;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(size);
    // Repeats until deflate leaves room in the output block, which shows that no more output is
    // waiting. If the output is exactly 65536 bytes, avail_out is 0 and one more round runs, makes
    // nothing and ends the loop. Z_FINISH instead runs until Z_STREAM_END, when the gzip trailer
    // is out.
    for (;;) {
        z.next_out = m_deflate->out;
        z.avail_out = sizeof m_deflate->out;
        const int result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR) {
            m_writer.fail("the data could not be compressed");
            return false;
        }
        const std::size_t made = sizeof m_deflate->out - z.avail_out;
        if (made > 0 && !m_writer.write(m_deflate->out, made)) return false;
        if (flush == Z_FINISH ? result == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0)) return true;
    }
}

bool VTL_ZOFSTREAM_BUF::flush_buffer() {
    const std::ptrdiff_t n = pptr() - pbase();
    bool ok = m_writer.is_open() && !m_writer.failed();
    if (ok && n > 0) {
        if (m_deflate)
            ok = deflate_out(pbase(), static_cast<std::size_t>(n), Z_NO_FLUSH);
        else
            ok = m_writer.write(pbase(), static_cast<std::size_t>(n));
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return ok;
}

VTL_ZOFSTREAM_BUF::int_type VTL_ZOFSTREAM_BUF::overflow(int_type c) {
    if (!flush_buffer()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    // An eof argument stores nothing, and not_eof keeps that success from looking like the failure
    // value.
    return traits_type::not_eof(c);
}

std::streamsize VTL_ZOFSTREAM_BUF::xsputn(const char* s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        std::streamsize room = epptr() - pptr();
        if (room == 0) {
            if (!flush_buffer()) return done;
            room = epptr() - pptr();
        }
        const std::streamsize k = n - done < room ? n - done : room;
        traits_type::copy(pptr(), s + done, static_cast<std::size_t>(k));
        pbump(static_cast<int>(k));
        done += k;
    }
    return done;
}

int VTL_ZOFSTREAM_BUF::sync() { return flush_buffer() ? 0 : -1; }

bool VTL_ZOFSTREAM_BUF::commit() {
    if (!m_writer.is_open()) return false;
    bool ok = flush_buffer();
    // deflateEnd runs even after a failed flush, because DEFLATE_STATE has no destructor that
    // frees zlib's memory.
    if (m_deflate) {
        if (ok) ok = deflate_out(nullptr, 0, Z_FINISH);
        deflateEnd(&m_deflate->stream);
        m_deflate.reset();
    }
    setp(nullptr, nullptr);
    if (!ok) m_writer.fail("");
    return m_writer.commit();
}

void VTL_ZOFSTREAM_BUF::discard() {
    if (m_deflate) {
        deflateEnd(&m_deflate->stream);
        m_deflate.reset();
    }
    setp(nullptr, nullptr);
    m_writer.abandon();
}

VTL_ZOFSTREAM::VTL_ZOFSTREAM() : std::ostream(nullptr) {
    // The base is built before m_buf, so the buffer is attached here. rdbuf clears the state, so
    // badbit has to be set after it.
    rdbuf(&m_buf);
    setstate(std::ios::badbit);
}

VTL_ZOFSTREAM::VTL_ZOFSTREAM(const FIO_PATH& path, bool compressed) : VTL_ZOFSTREAM() { open(path, compressed); }

VTL_ZOFSTREAM::~VTL_ZOFSTREAM() {
    if (!m_buf.is_open()) return;
    // A stream opened during unwinding, at count 1, still closes normally at count 1; a count of 2
    // means a newer exception, and the file is dropped.
    if (std::uncaught_exceptions() > m_exceptions_at_open)
        m_buf.discard();
    else
        close();
}

bool VTL_ZOFSTREAM::open(const FIO_PATH& path, bool compressed) {
    m_exceptions_at_open = std::uncaught_exceptions();
    if (!m_buf.open(path.fullpath(), compressed)) {
        setstate(std::ios::badbit);
        return false;
    }
    clear();
    return true;
}

bool VTL_ZOFSTREAM::close() {
    if (!m_buf.is_open()) {
        setstate(std::ios::failbit);
        return false;
    }
    if (!good()) {
        m_buf.discard();
        setstate(std::ios::failbit);
        return false;
    }
    if (!m_buf.commit()) {
        setstate(std::ios::failbit);
        return false;
    }
    return true;
}
