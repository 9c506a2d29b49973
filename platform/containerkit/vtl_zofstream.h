// containerkit stand-in: an output file stream that writes plain text or
// gzip-compressed data through zlib. The file is written beside its final
// name and put in place when the stream closes, so a file appears complete
// or not at all: a stream that fails, or that is destroyed while an
// exception propagates, leaves no file (an older one stays as it was).
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "filepaths.h"

class VTL_ZOFSTREAM_BUF : public std::streambuf {
public:
    VTL_ZOFSTREAM_BUF();
    ~VTL_ZOFSTREAM_BUF() override;
    VTL_ZOFSTREAM_BUF(const VTL_ZOFSTREAM_BUF&) = delete;
    VTL_ZOFSTREAM_BUF& operator=(const VTL_ZOFSTREAM_BUF&) = delete;

    // Starts the file `path` (FIO_FILE_WRITER); false when it cannot be created.
    bool open(const std::string& path, bool compressed);
    bool is_open() const { return m_writer.is_open(); }
    // Writes what is buffered and puts the file in place; false (and the
    // previous file as it was) when any write failed.
    bool commit();
    // Drops the file; the previous one stays as it was.
    void discard();
    // Why the file could not be written ("" when it could).
    const std::string& cause() const { return m_writer.cause(); }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    struct DEFLATE_STATE;
    bool flush_buffer();
    bool deflate_out(const char* data, std::size_t size, int flush);
    FIO_FILE_WRITER m_writer;
    std::unique_ptr<DEFLATE_STATE> m_deflate;  // null for plain text
    std::vector<char> m_buffer;
};

class VTL_ZOFSTREAM : public std::ostream {
public:
    VTL_ZOFSTREAM();
    // Opens the file for writing (truncating it): plain text, or gzip data when `compressed`.
    explicit VTL_ZOFSTREAM(const FIO_PATH& path, bool compressed = false);
    // Closes the stream when it is still open; while an exception
    // propagates the file is dropped instead.
    ~VTL_ZOFSTREAM() override;
    VTL_ZOFSTREAM(const VTL_ZOFSTREAM&) = delete;
    VTL_ZOFSTREAM& operator=(const VTL_ZOFSTREAM&) = delete;

    // False (and the stream not good) when the file cannot be created.
    bool open(const FIO_PATH& path, bool compressed = false);
    bool is_open() const { return m_buf.is_open(); }
    // Puts the whole file in place; false (failbit set, no file) when a
    // write failed or the stream was not good.
    bool close();

private:
    VTL_ZOFSTREAM_BUF m_buf;
    int m_exceptions_at_open = 0;
};
