// The file writes of the settings store that failed while a record is open.
// A command that must report a failed write (the file and the system's
// cause) or take back what it wrote opens a record around its work; every
// writer of the store notes its failures, and each open record keeps them.
// Without an open record a note is dropped (the writers' own results and
// messages stand as before).
#pragma once

#include <string>
#include <vector>

struct ACF_FAILED_WRITE {
    std::string path;
    int error = 0;  // errno of the step that failed; 0 when the system gave none
    // "No space left on device", or a plain sentence when no cause is known.
    std::string cause() const;
};

class ACF_WRITE_FAILURE_RECORD {
public:
    ACF_WRITE_FAILURE_RECORD();
    ~ACF_WRITE_FAILURE_RECORD();
    ACF_WRITE_FAILURE_RECORD(const ACF_WRITE_FAILURE_RECORD&) = delete;
    ACF_WRITE_FAILURE_RECORD& operator=(const ACF_WRITE_FAILURE_RECORD&) = delete;
    // The failures in the order they happened (one per file: the first).
    const std::vector<ACF_FAILED_WRITE>& failures() const { return m_failures; }
    bool empty() const { return m_failures.empty(); }

private:
    friend void acf_note_failed_write(const std::string& path, int error);
    std::vector<ACF_FAILED_WRITE> m_failures;
};

// Notes that `path` could not be written, with the errno of the failed step.
void acf_note_failed_write(const std::string& path, int error);
