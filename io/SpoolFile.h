#pragma once
// Records of one size appended to a temporary file that has no name: it
// holds what would not fit in memory, and goes with the program however the
// program ends. Read back a record or a column at a time (the same bytes of
// every record).

#include <cstddef>
#include <string>

namespace thalorin::io {

class SpoolFile {
public:
    // A new file in `folder`, of records of `recordBytes`. Throws FileWriteExc
    // ("folder: reason") when it cannot be made.
    SpoolFile(const std::string& folder, size_t recordBytes);
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    // Appends one record of recordBytes; throws FileWriteExc when the disk
    // cannot take it (the file then holds the records before it).
    void append(const void* record);
    size_t records() const { return records_; }
    // Bytes `offset` to `offset + bytes` of every record, one after another,
    // into `out` (records() * bytes). Throws FileWriteExc when it cannot read.
    void readColumn(size_t offset, size_t bytes, void* out) const;
    // Record `index` whole into `out` (recordBytes). Throws FileWriteExc
    // when it cannot read.
    void readRecord(size_t index, void* out) const;
    // Writes `record` over record `index`, one appended before. Throws
    // FileWriteExc when it cannot write.
    void rewriteRecord(size_t index, const void* record);
    // Drops the records from `count` on, giving their disk space back.
    void keepFirst(size_t count);

private:
    template <typename Transfer>
    void transfer(Transfer call, void* data, size_t bytes, size_t at) const;

    std::string folder_;
    size_t recordBytes_;
    size_t records_ = 0;
    int fd_ = -1;
};

}  // namespace thalorin::io
