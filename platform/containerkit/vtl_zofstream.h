// containerkit stand-in: an output file stream that writes plain text or
// gzip-compressed data through zlib. The file is written beside its final
// name and put in place when the stream closes, so a file appears complete
// or not at all: a stream that fails, or that is destroyed while an
// exception propagates, leaves no file (an older one stays as it was).
#pragma once

#include <cstddef>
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

    // Creates the scratch file of `path`; false when it cannot be created.
    bool open(const std::string& path, bool compressed);
    bool is_open() const { return m_file != nullptr; }
    // Writes what is buffered, closes the scratch file and renames it over
    // the final name; false (and no file) when any write failed.
    bool commit();
    // Closes and removes the scratch file.
    void discard();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool flush_buffer();
    void* m_file = nullptr;  // gzFile
    bool m_failed = false;
    std::string m_path, m_scratch;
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
