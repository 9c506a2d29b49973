#include "vtl_zofstream.h"

#include <zlib.h>

#include <cstdio>
#include <exception>

namespace {
const std::size_t k_buffer_bytes = 1 << 16;
gzFile as_gz(void* f) { return static_cast<gzFile>(f); }
}  // namespace

VTL_ZOFSTREAM_BUF::VTL_ZOFSTREAM_BUF() : m_buffer(k_buffer_bytes) {}

VTL_ZOFSTREAM_BUF::~VTL_ZOFSTREAM_BUF() { discard(); }

bool VTL_ZOFSTREAM_BUF::open(const std::string& path, bool compressed) {
    discard();
    if (path.empty()) return false;
    m_path = path;
    m_scratch = path + ".tmp";
    m_failed = false;
    // "T": zlib writes the bytes as they are, without a gzip wrapper.
    m_file = gzopen(m_scratch.c_str(), compressed ? "wb" : "wbT");
    if (!m_file) {
        std::remove(m_scratch.c_str());
        return false;
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return true;
}

bool VTL_ZOFSTREAM_BUF::flush_buffer() {
    const std::ptrdiff_t n = pptr() - pbase();
    if (n > 0 && !m_failed && m_file) {
        if (gzwrite(as_gz(m_file), pbase(), static_cast<unsigned>(n)) != static_cast<int>(n)) m_failed = true;
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return !m_failed && m_file;
}

VTL_ZOFSTREAM_BUF::int_type VTL_ZOFSTREAM_BUF::overflow(int_type c) {
    if (!flush_buffer()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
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
    if (!m_file) return false;
    flush_buffer();
    const bool closed = gzclose(as_gz(m_file)) == Z_OK;
    m_file = nullptr;
    setp(nullptr, nullptr);
    if (m_failed || !closed || std::rename(m_scratch.c_str(), m_path.c_str()) != 0) {
        std::remove(m_scratch.c_str());
        return false;
    }
    return true;
}

void VTL_ZOFSTREAM_BUF::discard() {
    if (!m_file) return;
    gzclose(as_gz(m_file));
    m_file = nullptr;
    setp(nullptr, nullptr);
    std::remove(m_scratch.c_str());
}

VTL_ZOFSTREAM::VTL_ZOFSTREAM() : std::ostream(nullptr) {
    rdbuf(&m_buf);
    setstate(std::ios::badbit);
}

VTL_ZOFSTREAM::VTL_ZOFSTREAM(const FIO_PATH& path, bool compressed) : VTL_ZOFSTREAM() { open(path, compressed); }

VTL_ZOFSTREAM::~VTL_ZOFSTREAM() {
    if (!m_buf.is_open()) return;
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
