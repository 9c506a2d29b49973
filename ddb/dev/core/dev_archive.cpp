#include "dev_archive.h"

#include <cstdarg>
#include <cstring>
#include <cstdio>
#include <exception>
#include <new>

#include <unistd.h>

#include "filepaths.h"
#include "deflatewrap.h"
#include "dev_debug.h"
#include "diagpost.h"

namespace {
const char* const k_already_open = "DEV_ARCHIVE is already openned. Please call close().";
const char* const k_illegal_io = "Illegal io type encounter.";
const char* const k_write_only = "DEV_ARCHIVE::WRITE == m_io_type";
}  // namespace

// ---------------------------------------------------------------------------
// zlib's allocation callbacks: the suite's tracked heap.

void* DEV_ARCHIVE::zalloc(void*, uint32_t items, uint32_t size) {
    const uint64_t bytes = static_cast<uint64_t>(items) * size;
    if (bytes > 0xFFFFFFFFull) return nullptr;  // zlib answers Z_MEM_ERROR
    try {
        return mem_malloc_wrapper(static_cast<std::size_t>(bytes), "DEV_ARCHIVE", __FILE__);
    } catch (const std::bad_alloc&) {
        return nullptr;  // never throw through zlib
    }
}

void DEV_ARCHIVE::zfree(void*, void* address) {
    if (address) mem_free_wrapper(address);
}

// ---------------------------------------------------------------------------

DEV_ARCHIVE::DEV_ARCHIVE(int compression_level)
    : m_compression_level(compression_level),
      m_io_type(NONE),
      m_end_of_stream(false),
      m_start_time(0),
      m_block_pos(0),
      m_block_end(0),
      m_read_past_end(false),
      m_stream_error(false),
      m_deflate_failed(false) {
    std::memset(&m_compressor, 0, sizeof(m_compressor));
    VX_ASSERT_TEXT((m_compression_level >= ZLIB_NO_COMPRESSION) && (m_compression_level <= ZLIB_BEST_COMPRESSION),
                   "(m_compression_level >= ZLIB_NO_COMPRESSION) && (m_compression_level <= ZLIB_BEST_COMPRESSION)");
    reset_stream();
}

DEV_ARCHIVE::~DEV_ARCHIVE() {
    try {
        close(false);
    } catch (...) {
        // An internal error cannot leave a destructor.
    }
}

void DEV_ARCHIVE::reset_stream() {
    m_compressor.zalloc = &DEV_ARCHIVE::zalloc;
    m_compressor.zfree = &DEV_ARCHIVE::zfree;
    m_compressor.opaque = nullptr;
    m_compressor.next_out = m_out_buffer;
    m_compressor.avail_out = COMPRESSED_BUFFER_SIZE;
}

// ---------------------------------------------------------------------------
// Opening

bool DEV_ARCHIVE::is_file_compressed(const FIO_PATH& path) {
    std::ifstream test(path.fullpath().c_str(), std::ios::in | std::ios::binary);
    if (!test.good()) return false;
    test.read(reinterpret_cast<char*>(m_in_buffer), COMPRESSED_BUFFER_SIZE);
    const uInt first = static_cast<uInt>(test.gcount());
    m_compressor.next_in = m_in_buffer;
    m_compressor.avail_in = first;
    m_compressor.next_out = m_out_buffer;
    m_compressor.avail_out = COMPRESSED_BUFFER_SIZE;
    if (zlib_inflateInit(&m_compressor) != Z_OK) {
        dev_debug_printf("zlib_inflateInit() failed.");
        return false;
    }
    bool compressed = true;  // an empty file counts as compressed
    if (first != 0) {
        for (;;) {
            const int result = zlib_inflate(&m_compressor, Z_SYNC_FLUSH);
            if (m_compressor.avail_in == 0 && !test.eof()) {
                test.read(reinterpret_cast<char*>(m_in_buffer), COMPRESSED_BUFFER_SIZE);
                m_compressor.next_in = m_in_buffer;
                m_compressor.avail_in = static_cast<uInt>(test.gcount());
            }
            if (result != Z_OK && result != Z_STREAM_END) {
                compressed = false;  // a plain text fails the header check
                break;
            }
            if (result == Z_STREAM_END || m_compressor.avail_out != COMPRESSED_BUFFER_SIZE) break;
            if (m_compressor.avail_in == 0) {
                // Used up without a byte of output or the end of a stream: a
                // zlib stream cut short, which reading reports as damaged.
                // Only a file shorter than the two-byte header (a lone "x")
                // cannot be one: that is text.
                compressed = m_compressor.total_in >= 2;
                break;
            }
        }
    }
    zlib_inflateEnd(&m_compressor);
    return compressed;
}

bool DEV_ARCHIVE::open(const FIO_PATH& path, IO_TYPE mode) {
    if (m_io_type != NONE) VX_INTERNAL_ERROR(k_already_open);
    if (mode != READ && mode != WRITE) VX_INTERNAL_ERROR(k_illegal_io);
    m_io_type = mode;
    m_path = path;
    m_start_time = static_cast<int64_t>(std::time(nullptr));
    m_stream_error = false;
    m_deflate_failed = false;
    const char* full = m_path.fullpath().c_str();

    if (mode == WRITE) {
        m_write_error.clear();
        m_exceptions_at_open = std::uncaught_exceptions();
        if (!m_out_file.open(m_path.fullpath())) {
            // Nothing can be written: say so instead of pretending.
            m_write_error = m_out_file.cause();
            dev_debug_printf("Cannot open file %s for writing: %s", full, m_write_error.c_str());
            m_deflate_failed = true;
            return false;
        }
        if (m_compression_level != 0) {
            m_compressor.next_in = nullptr;
            m_compressor.avail_in = 0;
            m_compressor.next_out = m_out_buffer;
            m_compressor.avail_out = COMPRESSED_BUFFER_SIZE;
            if (zlib_deflateInit(&m_compressor, m_compression_level) != Z_OK) {
                dev_debug_printf("zlib_deflateInit() failed.");
                m_deflate_failed = true;
                return false;
            }
        }
        return true;
    }

    if (!FIO_FILE_SYSTEM::exists(m_path)) {
        dev_debug_printf("File %s does not exist.", full);
        m_compression_level = 0;  // nothing to decompress until the next open
        return false;
    }
    // A regular file only: a FIFO or a device would block the open or never end.
    const std::string refusal = fio_read_refusal(m_path);
    if (!refusal.empty()) {
        dev_debug_printf("File %s cannot be read: %s.", full, refusal.c_str());
        m_compression_level = 0;
        return false;
    }
    m_end_of_stream = false;
    m_read_past_end = false;
    m_block_pos = m_block_end = 0;
    if (!m_read_buffer) m_read_buffer.reset(new char[READ_BLOCK_SIZE + READ_INPUT_SIZE]);
    m_compression_level = is_file_compressed(m_path) ? 9 : 0;
    m_in_file.open(full, std::ios::in | std::ios::binary);
    if (m_compression_level == 9 && m_in_file.good()) {
        read_compressed_input();
        m_compressor.next_out = reinterpret_cast<Bytef*>(m_read_buffer.get());
        m_compressor.avail_out = READ_BLOCK_SIZE;
        if (zlib_inflateInit(&m_compressor) != Z_OK) dev_debug_printf("zlib_inflateInit() failed.");
    }
    return true;
}

// ---------------------------------------------------------------------------
// Reading

bool DEV_ARCHIVE::good() {
    if (m_io_type == WRITE) VX_INTERNAL_ERROR("Illega call to good() for write operation.");
    if (m_io_type != READ) VX_INTERNAL_ERROR(k_illegal_io);
    if (m_in_file.bad()) return false;
    if (m_in_file.fail() && !m_in_file.eof()) return false;
    // The file stream meets its end while the block still holds text: only
    // a read that found no more character ends the input (for a compressed
    // file also when bytes follow the stream).
    return !eof();
}

bool DEV_ARCHIVE::eof() {
    if (m_io_type == WRITE) VX_INTERNAL_ERROR("Illega call to eof() for write operation.");
    if (m_io_type != READ) VX_INTERNAL_ERROR(k_illegal_io);
    // True once a read found no more character, so that the last character
    // is handed out before the end shows, and bytes after the end of a zlib
    // stream are not part of the text.
    return m_read_past_end;
}

void DEV_ARCHIVE::read_compressed_input() {
    char* input = m_read_buffer.get() + READ_BLOCK_SIZE;
    m_in_file.read(input, READ_INPUT_SIZE);
    m_compressor.next_in = reinterpret_cast<Bytef*>(input);
    m_compressor.avail_in = static_cast<uInt>(m_in_file.gcount());
}

void DEV_ARCHIVE::fill_out_buffer() {
    m_compressor.avail_out = READ_BLOCK_SIZE;
    m_compressor.next_out = reinterpret_cast<Bytef*>(m_read_buffer.get());
    m_block_pos = m_block_end = 0;
    if (m_stream_error) {
        m_end_of_stream = true;
        return;
    }
    int result = Z_OK;
    do {
        if (m_compressor.avail_out != READ_BLOCK_SIZE) break;
        result = zlib_inflate(&m_compressor, Z_SYNC_FLUSH);
        if (m_compressor.avail_in == 0 && !m_in_file.eof()) read_compressed_input();
    } while (result == Z_OK);
    m_end_of_stream = result == Z_STREAM_END || result < 0;
    if (result >= 0) {
        m_block_end = READ_BLOCK_SIZE - m_compressor.avail_out;
        return;
    }
    // Out of compressed data with nothing produced. An empty file is the
    // empty text; a stream that began and was cut short is a damaged file.
    if (result == Z_BUF_ERROR && m_compressor.avail_in == 0 && m_compressor.avail_out == READ_BLOCK_SIZE &&
        m_compressor.total_in == 0) {
        dev_debug_printf("zlib_inflat() normal cond to indicate no data.");
        return;
    }
    // What the failing call produced is not trusted; later reads find the end.
    m_stream_error = true;
    dev_debug_printf("zlib_inflate() returned error: %d", result);
    VX_INTERNAL_ERROR("encounter error.");
}

bool DEV_ARCHIVE::next_block() {
    m_block_pos = m_block_end = 0;
    if (m_compression_level == 0) {
        if (m_in_file.good()) {
            m_in_file.read(m_read_buffer.get(), READ_BLOCK_SIZE);
            m_block_end = static_cast<uint32_t>(m_in_file.gcount());
        }
    } else if (!m_end_of_stream) {
        fill_out_buffer();
    }
    if (m_block_end == 0) m_read_past_end = true;
    return m_block_end != 0;
}

// One character: true when one was read, false at the end of the input
// (`c` is then 0xFF).
bool DEV_ARCHIVE::read_char(char& c) {
    if (m_block_pos == m_block_end && !next_block()) {
        c = static_cast<char>(0xFF);
        return false;
    }
    c = m_read_buffer[m_block_pos++];
    return true;
}

DEV_ARCHIVE& DEV_ARCHIVE::get(char& c) {
    if (m_io_type != READ) VX_INTERNAL_ERROR(k_illegal_io);
    read_char(c);
    return *this;
}

bool DEV_ARCHIVE::getline(MEM_STRING* line, int delimiter, bool keep_delimiter) {
    line->clear();
    if (!good()) return false;
    if (eof()) return true;
    // Only a delimiter that a char can equal ends a line; any other reads to the end.
    const bool can_end = delimiter >= -128 && delimiter <= 127;
    bool at_delimiter = false;
    bool result = false;
    while (m_block_pos != m_block_end || next_block()) {
        const char* begin = m_read_buffer.get() + m_block_pos;
        const std::size_t avail = m_block_end - m_block_pos;
        const void* hit = can_end ? std::memchr(begin, static_cast<unsigned char>(delimiter), avail) : nullptr;
        if (hit) {
            const std::size_t run = static_cast<std::size_t>(static_cast<const char*>(hit) - begin);
            line->append(begin, run);
            m_block_pos += static_cast<uint32_t>(run + 1);
            at_delimiter = true;
            break;
        }
        line->append(begin, avail);
        m_block_pos = m_block_end;
    }
    if (at_delimiter) {
        // A CR before the line feed belongs to the line end.
        if (delimiter == '\n' && !line->empty() && line->back() == '\r') line->pop_back();
        if (keep_delimiter) *line += static_cast<char>(delimiter);
        result = true;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Writing

void DEV_ARCHIVE::write_pending() {
    const std::size_t pending = COMPRESSED_BUFFER_SIZE - m_compressor.avail_out;
    if (pending > 0) m_out_file.write(m_out_buffer, pending);
    m_compressor.next_out = m_out_buffer;
    m_compressor.avail_out = COMPRESSED_BUFFER_SIZE;
}

void DEV_ARCHIVE::sprintf(const char* format, ...) {
    if (m_io_type != WRITE) VX_INTERNAL_ERROR(k_write_only);
    va_list args;
    va_start(args, format);
    stl_vsprintf(m_text, format, args);
    va_end(args);
    if (m_compression_level == 0) {
        if (m_out_file.is_open()) m_out_file.write(m_text.data(), m_text.size());
        return;
    }
    if (m_deflate_failed || m_out_file.failed()) return;
    m_compressor.next_in = reinterpret_cast<Bytef*>(&m_text[0]);
    m_compressor.avail_in = static_cast<uInt>(m_text.size());
    while (m_compressor.avail_in > 0) {
        const int result = zlib_deflate(&m_compressor, Z_NO_FLUSH);
        if (m_compressor.avail_out == 0) write_pending();
        if (result != Z_OK) {
            // With room in the output deflate always moves on; anything else
            // is a broken stream, and looping on it would never end.
            dev_debug_printf("zlib_deflate() returned error: %d", result);
            m_deflate_failed = true;
            break;
        }
    }
    if (m_compressor.avail_out == 0) write_pending();
    m_compressor.next_in = nullptr;
    m_compressor.avail_in = 0;
}

void DEV_ARCHIVE::flush() {
    if (m_io_type != WRITE) VX_INTERNAL_ERROR(k_write_only);
    if (m_compression_level == 0 || !m_out_file.is_open()) return;
    write_pending();
    if (m_deflate_failed) return;
    for (;;) {
        const int result = zlib_deflate(&m_compressor, Z_FINISH);
        write_pending();
        if (result == Z_STREAM_END) break;
        if (result != Z_OK) {
            // Z_FINISH with a free block either progresses or the stream is
            // broken: stop instead of repeating forever.
            dev_debug_printf("zlib_deflate() returned error: %d", result);
            m_deflate_failed = true;
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Closing

void DEV_ARCHIVE::close(bool quiet) {
    const char* full = m_path.fullpath().c_str();
    if (m_io_type == WRITE) {
        const bool was_open = m_out_file.is_open();
        if (was_open) {
            if (std::uncaught_exceptions() > m_exceptions_at_open) {
                m_out_file.fail("the writer stopped before the end of the file");
            } else {
                try {
                    flush();
                } catch (...) {
                    m_out_file.abandon();
                    throw;
                }
            }
            if (m_deflate_failed) m_out_file.fail("the data could not be compressed");
            if (!m_out_file.commit()) {
                m_write_error = m_out_file.cause();
                dev_debug_printf("Cannot write file %s: %s", full, m_write_error.c_str());
            }
        }
        const uLong total_in = m_compressor.total_in;
        const uLong total_out = m_compressor.total_out;
        if (m_compression_level != 0 && was_open) zlib_deflateEnd(&m_compressor);
        const double secs = std::difftime(std::time(nullptr), static_cast<std::time_t>(m_start_time));
        if (!quiet) {
            if (m_compression_level != 0)
                dev_debug_printf("Spent %.0f secs writing \"%s\": %d bytes (%d compressed) (%1.1fx compression)", secs,
                                 full, static_cast<int>(total_in), static_cast<int>(total_out),
                                 total_out ? static_cast<double>(total_in) / static_cast<double>(total_out) : 0.0);
            else
                dev_debug_printf("Spent %.0f secs writing \"%s\"", secs, full);
        }
    } else if (m_io_type == READ) {
        const bool was_open = m_in_file.is_open();
        m_in_file.close();
        const uLong total_in = m_compressor.total_in;
        const uLong total_out = m_compressor.total_out;
        if (m_compression_level != 0 && was_open) zlib_inflateEnd(&m_compressor);
        const double secs = std::difftime(std::time(nullptr), static_cast<std::time_t>(m_start_time));
        if (!quiet) {
            if (m_compression_level != 0)
                dev_debug_printf("Spent %.0f secs reading \"%s\": %d bytes (%d compressed) (%1.1fx compression)", secs,
                                 full, static_cast<int>(total_out), static_cast<int>(total_in),
                                 total_in ? static_cast<double>(total_out) / static_cast<double>(total_in) : 0.0);
            else
                dev_debug_printf("Spent %.0f secs reading \"%s\"", secs, full);
        }
    } else if (m_io_type != NONE) {
        VX_INTERNAL_ERROR(k_illegal_io);
    }
    m_path.clear();
    m_io_type = NONE;
    m_block_pos = m_block_end = 0;
    m_end_of_stream = false;
    m_read_past_end = false;
    m_stream_error = false;
    m_deflate_failed = false;
    m_compressor.next_in = nullptr;
    m_compressor.avail_in = 0;
    reset_stream();
}

bool dev_archive_write_whole(const std::string& target, int compression_level, const char* text, bool quiet,
                             std::string* cause) {
    DEV_ARCHIVE archive(compression_level);
    if (archive.open(FIO_PATH(target), DEV_ARCHIVE::WRITE)) {
        archive.sprintf("%s", text);
        archive.close(quiet);
    } else {
        archive.close(true);
    }
    if (archive.write_failed() && cause) *cause = archive.write_error();
    return !archive.write_failed();
}
