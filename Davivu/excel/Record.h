#pragma once
#include <cstdint>
#include <vector>

namespace YExcel {

// A BIFF8 record: 2-byte id, 2-byte length, data. Data longer than 8224 bytes goes on
// in CONTINUE records that follow directly.
//
// Read takes the record's first byte and the number of stream bytes available from
// there; it returns the bytes consumed, or 0 when the record runs past them.
class Record {
public:
    static constexpr uint32_t kMaxDataPiece = 8224;
    static constexpr uint16_t kContinueId = 0x003C;

    Record();
    virtual ~Record();
    Record(const Record&) = default;
    Record& operator=(const Record&) = default;
    Record(Record&&) noexcept = default;
    Record& operator=(Record&&) noexcept = default;

    virtual uint32_t Read(const char* p, uint32_t available);
    virtual uint32_t Write(char* p);
    virtual uint32_t DataSize();
    virtual uint32_t RecordSize();

    // Bytes a record of dataSize bytes takes when split in pieces of at most 8224.
    static uint32_t FramedSize(uint32_t dataSize);

    uint16_t recordId = 0;
    std::vector<char> data;
    uint32_t dataLength = 0;
    uint32_t recordLength = 4;
    std::vector<uint32_t> continueOffsets;

protected:
    // A record of that id with `dataSize` bytes of data, in one piece.
    Record(uint16_t id, uint32_t dataSize);

    // After a lenient read of a fixed-layout record: its data becomes exactly `size`
    // bytes (missing bytes zero), written back as one record.
    void FixLayout(uint32_t size);
};

} // namespace YExcel
