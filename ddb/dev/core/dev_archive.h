// DEV_ARCHIVE: the stream through which every device-database text file is
// read and written. A file is plain text or one zlib stream of that text;
// reading detects the form and decompresses transparently, writing chooses it
// by the compression level (0 plain, 1..9 deflate).
#pragma once

#include <cstdint>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include <zlib.h>

#include "filepaths.h"
#include "heapsvc.h"
#include "vx_export.h"

#define ZLIB_NO_COMPRESSION 0
#define ZLIB_BEST_COMPRESSION 9

class VX_EXPORT DEV_ARCHIVE {
public:
    enum IO_TYPE { NONE = 0, READ = 1, WRITE = 2 };
    enum { COMPRESSED_BUFFER_SIZE = 1024 };

    explicit DEV_ARCHIVE(int compression_level = 0);
    ~DEV_ARCHIVE();
    DEV_ARCHIVE(const DEV_ARCHIVE&) = delete;
    DEV_ARCHIVE& operator=(const DEV_ARCHIVE&) = delete;

    // READ: false when the file does not exist (the archive stays in READ
    // until close). WRITE: false when the file cannot be created (the archive
    // stays in WRITE until close; writes then have no effect). A file opened
    // for WRITE is written beside its target and put in place by close only
    // when every write succeeded (FIO_FILE_WRITER), so a failed write leaves
    // the previous file as it was.
    bool open(const FIO_PATH& path, IO_TYPE mode);

    bool good();
    bool eof();
    DEV_ARCHIVE& get(char& c);
    // One line without its delimiter (kept when keep_delimiter); a CR before
    // a line-feed delimiter is dropped. False when the end of the input was
    // reached during this call: the line then holds what was read before it.
    // Plain and compressed files give the same lines and results.
    bool getline(MEM_STRING* line, int delimiter = '\n', bool keep_delimiter = false);

    void sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Finishes the file; unless quiet, writes the timing line. A file
    // written while an exception propagates is dropped, not put in place.
    void close(bool quiet = false);
    // After closing a file opened for WRITE, until the next open: true and
    // the system's error text when the file could not be written (the target
    // is then as it was before the open).
    bool write_failed() const { return !m_write_error.empty(); }
    const std::string& write_error() const { return m_write_error; }

    int compression_level() const { return m_compression_level; }
    IO_TYPE io_type() const { return m_io_type; }

private:
    // Reading: the file's text goes through one block, read from a plain file
    // or inflated from a compressed one, in pieces far larger than a line.
    enum { READ_BLOCK_SIZE = 64 * 1024, READ_INPUT_SIZE = 16 * 1024 };

    void flush();
    bool is_file_compressed(const FIO_PATH& path);
    bool read_char(char& c);
    // A new block of text; false (and m_read_past_end set) at the end of the input.
    bool next_block();
    void read_compressed_input();
    void fill_out_buffer();
    void reset_stream();
    void write_pending();
    static void* zalloc(void* opaque, uint32_t items, uint32_t size);
    static void zfree(void* opaque, void* address);

    int32_t m_compression_level;
    IO_TYPE m_io_type;
    bool m_end_of_stream;
    FIO_FILE_WRITER m_out_file;
    std::ifstream m_in_file;
    int64_t m_start_time;
    unsigned char m_out_buffer[COMPRESSED_BUFFER_SIZE];
    unsigned char m_in_buffer[COMPRESSED_BUFFER_SIZE];
    MEM_STRING m_text;
    // Reading: the block of text (READ_BLOCK_SIZE), then the compressed
    // input (READ_INPUT_SIZE); made by the first open for reading.
    std::unique_ptr<char[]> m_read_buffer;
    // The characters of the block not yet handed out: [m_block_pos, m_block_end).
    uint32_t m_block_pos;
    uint32_t m_block_end;
    z_stream m_compressor;
    FIO_PATH m_path;
    // Reading: a read found no more character.
    bool m_read_past_end;
    // Set when the compressed stream was cut short or corrupt: reading stops.
    bool m_stream_error;
    // Set when deflate failed while writing: nothing more is compressed.
    bool m_deflate_failed;
    // Why the last file opened for WRITE was not written ("" when it was).
    std::string m_write_error;
    // Exceptions in flight at the open for WRITE: more at close means the
    // writer is being unwound and its file is incomplete.
    int m_exceptions_at_open = 0;
};

// Writes `text` whole to `target`, plain or zlib-compressed at
// `compression_level`: into a temporary file beside the target, renamed over it
// when complete, so a failed write leaves the previous file as it was. False
// (and no temporary left) when the file cannot be written; `cause` then gets
// the system's error text. `quiet` is the archive's close flag (true: no
// timing line).
VX_EXPORT bool dev_archive_write_whole(const std::string& target, int compression_level, const char* text,
                                       bool quiet = false, std::string* cause = nullptr);
