// The open records of failed writes, innermost last (one thread at a time).
#include "acf_write_failures.h"

#include <algorithm>
#include <cstring>

namespace {

std::vector<ACF_WRITE_FAILURE_RECORD*>& open_records() {
    // The vector is never deleted, so a record that is destroyed late, during exit, still finds
    // it.
    static std::vector<ACF_WRITE_FAILURE_RECORD*>* records = new std::vector<ACF_WRITE_FAILURE_RECORD*>;
    return *records;
}

}  // namespace

std::string ACF_FAILED_WRITE::cause() const {
    return error != 0 ? std::strerror(error) : "it could not be written in full";
}

ACF_WRITE_FAILURE_RECORD::ACF_WRITE_FAILURE_RECORD() { open_records().push_back(this); }

ACF_WRITE_FAILURE_RECORD::~ACF_WRITE_FAILURE_RECORD() {
    std::vector<ACF_WRITE_FAILURE_RECORD*>& records = open_records();
    // Removes by address, so records need not close in reverse order.
    records.erase(std::remove(records.begin(), records.end(), this), records.end());
}

void acf_note_failed_write(const std::string& path, int error) {
    for (ACF_WRITE_FAILURE_RECORD* record : open_records()) {
        // A path is kept once per record: if it fails with ENOSPC and later with EACCES, the
        // record still says ENOSPC, while a record opened in between gets EACCES.
        const bool seen = std::any_of(record->m_failures.begin(), record->m_failures.end(),
                                      [&](const ACF_FAILED_WRITE& f) { return f.path == path; });
        if (!seen) record->m_failures.push_back(ACF_FAILED_WRITE{path, error});
    }
}
