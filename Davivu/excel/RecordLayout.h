#pragma once
#include "excel/ByteOrder.h"
#include "excel/LargeString.h"
#include "excel/Record.h"
#include "excel/SmallString.h"
#include "excel/YEOF.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

// Record layouts as data: a record kind names its fields in file order, and one generic
// Read and Write serve every kind.
namespace YExcel::layout {

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using type = T;
};

// A reserved field: read into its member, always written as 0.
template <auto Member>
struct Zeroed {
    static constexpr auto member = Member;
};

template <auto F>
constexpr bool kZeroed = requires { std::remove_cvref_t<decltype(F)>::member; };

template <auto F>
constexpr auto memberOf()
{
    if constexpr (kZeroed<F>)
        return std::remove_cvref_t<decltype(F)>::member;
    else
        return F;
}

// A group of fields laid out by another Fields (the fields a few records share).
template <auto F>
constexpr bool kGroup = requires { std::remove_cvref_t<decltype(F)>::kSize; };

template <class T>
struct InFile {
    using type = T;
};
// The row bounds of INDEX are held in 64 bits and stored in 32.
template <>
struct InFile<uint64_t> {
    using type = uint32_t;
};

template <class T>
constexpr uint32_t widthOf()
{
    if constexpr (requires { T::Layout::kSize; })
        return T::Layout::kSize;
    else
        return sizeof(typename InFile<T>::type);
}

// A little-endian value of `width` bytes at `offset`; bytes at or past `size` read 0.
inline uint64_t getBits(const char* d, uint32_t size, uint32_t offset, uint32_t width)
{
    uint64_t v = 0;
    for (uint32_t i = 0; i < width; ++i)
        v |= uint64_t(byteorder::getU8(d, size, offset + i)) << (8 * i);
    return v;
}

inline void putBits(char* d, uint64_t v, uint32_t width)
{
    for (uint32_t i = 0; i < width; ++i)
        d[i] = char((v >> (8 * i)) & 0xFF);
}

template <class T>
void getValue(T& v, const char* d, uint32_t size, uint32_t offset)
{
    if constexpr (requires { T::Layout::kSize; }) {
        T::Layout::Get(v, d, size, offset);
    } else if constexpr (std::is_same_v<T, std::array<uint8_t, 8>>) {
        for (uint32_t i = 0; i < 8; ++i)
            v[i] = byteorder::getU8(d, size, offset + i);
    } else if constexpr (std::is_same_v<T, double>) {
        const uint64_t bits = getBits(d, size, offset, 8);
        std::memcpy(&v, &bits, sizeof v);
    } else {
        v = T(getBits(d, size, offset, widthOf<T>()));
    }
}

template <class T>
void putValue(const T& v, char* d)
{
    if constexpr (requires { T::Layout::kSize; }) {
        T::Layout::Put(v, d);
    } else if constexpr (std::is_same_v<T, std::array<uint8_t, 8>>) {
        std::memcpy(d, v.data(), 8);
    } else if constexpr (std::is_same_v<T, double>) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        putBits(d, bits, 8);
    } else {
        putBits(d, uint64_t(v), widthOf<T>());
    }
}

// Fields in file order, one directly after the other; widths follow from the members' types.
template <auto F>
constexpr uint32_t fieldWidth()
{
    if constexpr (kGroup<F>)
        return std::remove_cvref_t<decltype(F)>::kSize;
    else
        return widthOf<typename MemberOf<decltype(memberOf<F>())>::type>();
}

template <auto... Fs>
struct Fields {
    static constexpr uint32_t kSize = (0 + ... + fieldWidth<Fs>());

    // Reads every field from data of `size` bytes starting at `offset`; missing bytes read 0.
    template <class R>
    static void Get(R& r, const char* d, uint32_t size, uint32_t offset = 0)
    {
        uint32_t at = offset;
        (getOne<Fs>(r, d, size, at), ...);
    }

    template <class R>
    static void Put(const R& r, char* d)
    {
        (putOne<Fs>(r, d), ...);
    }

private:
    template <auto F, class R>
    static void getOne(R& r, const char* d, uint32_t size, uint32_t& at)
    {
        if constexpr (kGroup<F>)
            std::remove_cvref_t<decltype(F)>::Get(r, d, size, at);
        else
            getValue(r.*memberOf<F>(), d, size, at);
        at += fieldWidth<F>();
    }

    template <auto F, class R>
    static void putOne(const R& r, char*& d)
    {
        if constexpr (kGroup<F>)
            std::remove_cvref_t<decltype(F)>::Put(r, d);
        else if constexpr (kZeroed<F>)
            putValue(std::remove_cvref_t<decltype(r.*memberOf<F>())>{}, d);
        else
            putValue(r.*memberOf<F>(), d);
        d += fieldWidth<F>();
    }
};

// Bodies that follow the fields: raw bytes, a list of values or of laid-out entries, a string.
inline uint32_t bodySize(const std::vector<char>& v) { return uint32_t(v.size()); }
template <class T>
uint32_t bodySize(const std::vector<T>& v) { return widthOf<T>() * uint32_t(v.size()); }
inline uint32_t bodySize(SmallString& s) { return s.DataSize(); }
inline uint32_t bodySize(LargeString& s) { return s.DataSize(); }

inline void putBody(const std::vector<char>& v, char* d)
{
    if (!v.empty())
        std::memcpy(d, v.data(), v.size());
}
template <class T>
void putBody(const std::vector<T>& v, char* d)
{
    for (const T& e : v) {
        putValue(e, d);
        d += widthOf<T>();
    }
}
inline void putBody(SmallString& s, char* d) { s.Write(d); }
inline void putBody(LargeString& s, char* d) { s.Write(d); }

// The whole of `size` bytes; a list takes as many whole entries as fit. False when a
// string does not fit.
inline bool getBody(std::vector<char>& v, const char* d, uint32_t size)
{
    v.assign(d, d + size);
    return true;
}
template <class T>
bool getBody(std::vector<T>& v, const char* d, uint32_t size)
{
    v.resize(size / widthOf<T>());
    for (size_t i = 0; i < v.size(); ++i)
        getValue(v[i], d, size, uint32_t(i * widthOf<T>()));
    return true;
}
inline bool getBody(SmallString& s, const char* d, uint32_t size) { return s.Read(d, size) != 0; }
inline bool getBody(LargeString& s, const char* d, uint32_t size)
{
    s = LargeString();
    return s.Read(d, size) != 0;
}

} // namespace YExcel::layout

namespace YExcel {

// A record whose data is exactly the fields of Derived::Layout. Reading is lenient:
// missing bytes read 0, extra bytes are dropped, and the record is written back at its
// layout size.
template <class Derived, uint16_t Id>
class FixedRecord : public Record {
public:
    static constexpr uint16_t kId = Id;

    FixedRecord() : Record(Id, Derived::Layout::kSize) {}

    uint32_t Read(const char* p, uint32_t available) override
    {
        const uint32_t consumed = Record::Read(p, available);
        if (consumed == 0)
            return 0;
        Derived::Layout::Get(self(), data.data(), dataLength);
        FixLayout(Derived::Layout::kSize);
        return consumed;
    }

    uint32_t Write(char* p) override
    {
        data.assign(std::max(dataLength, Derived::Layout::kSize), 0);
        Derived::Layout::Put(self(), data.data());
        return Record::Write(p);
    }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

// A record of Derived::Layout fields, then the body Derived::kBody names, then the
// fields of Derived::Tail (none unless it names some). Its size follows from its
// fields; Read refuses data shorter than the fields or a body that does not fit.
template <class Derived, uint16_t Id>
class GrowableRecord : public Record {
public:
    static constexpr uint16_t kId = Id;

    GrowableRecord() : Record(Id, Derived::Layout::kSize + TailSize()) {}

    uint32_t Read(const char* p, uint32_t available) override
    {
        const uint32_t consumed = Record::Read(p, available);
        if (consumed == 0 || dataLength < Derived::Layout::kSize + TailSize())
            return 0;
        const char* d = data.data();
        Derived::Layout::Get(self(), d, dataLength);
        ReadTail();
        const uint32_t bodyBytes = dataLength - Derived::Layout::kSize - TailSize();
        return layout::getBody(self().*Derived::kBody, d + Derived::Layout::kSize, bodyBytes) ? consumed : 0;
    }

    uint32_t Write(char* p) override
    {
        continueOffsets.clear();
        data.assign(DataSize(), 0);
        char* d = data.data();
        Derived::Layout::Put(self(), d);
        layout::putBody(self().*Derived::kBody, d + Derived::Layout::kSize);
        if constexpr (requires { typename Derived::Tail; })
            Derived::Tail::Put(self(), d + dataLength - TailSize());
        return Record::Write(p);
    }

    uint32_t DataSize() override
    {
        return dataLength = Derived::Layout::kSize + layout::bodySize(self().*Derived::kBody) + TailSize();
    }

    uint32_t RecordSize() override
    {
        return recordLength = FramedSize(DataSize());
    }

protected:
    static constexpr uint32_t TailSize()
    {
        if constexpr (requires { typename Derived::Tail; })
            return Derived::Tail::kSize;
        else
            return 0;
    }

    void ReadTail()
    {
        if constexpr (requires { typename Derived::Tail; })
            Derived::Tail::Get(self(), data.data() + dataLength - TailSize(), TailSize());
    }

    Derived& self() { return static_cast<Derived&>(*this); }
};

// What reading one record of a walk gave: the bytes it took (0: damaged, which ends the
// walk with 0) and whether the walk ends with it.
struct RecordStep {
    uint32_t bytes = 0;
    bool last = false;
};

// Reads records one after another from p: `readOne(id, at, left, pos)` reads the record
// at stream offset `pos`. Returns the bytes consumed through the last record, 0 when the
// records run past `available` or one is damaged.
template <class ReadOne>
uint32_t ReadRecords(const char* p, uint32_t available, ReadOne&& readOne)
{
    uint32_t pos = 0;
    while (true) {
        if (available - pos < 4)
            return 0;
        const RecordStep step = readOne(byteorder::getU16(p + pos), p + pos, available - pos, pos);
        if (step.bytes == 0)
            return 0;
        pos += step.bytes;
        if (step.last)
            return pos;
    }
}

// Reads a substream from its BOF through its EOF record: `readKnown(id, at, left)` reads
// a record it knows and returns the bytes consumed, or none for an id it leaves to be
// skipped. An EXCEPTION_YEOF raised while reading ends the substream at its EOF.
template <class ReadKnown>
uint32_t ReadSubstream(const char* p, uint32_t available, ReadKnown&& readKnown)
{
    return ReadRecords(p, available, [&](uint16_t id, const char* at, uint32_t left, uint32_t) -> RecordStep {
        if (id == YEOF::kId) {
            Record end;
            return {end.Read(at, left), true};
        }
        std::optional<uint32_t> n;
        try {
            n = readKnown(id, at, left);
        } catch (const EXCEPTION_YEOF& e) {
            return {e.bytesConsumed, true};
        }
        if (!n) {
            Record skipped;
            n = skipped.Read(at, left);
        }
        return {*n};
    });
}

// A substream (the globals, a worksheet): its parts written one after another in the
// order Derived::ForEachPart visits them; its size is the sum of their record sizes.
template <class Derived>
class Substream {
public:
    uint32_t Write(char* p)
    {
        uint32_t written = 0;
        self().ForEachPart([&](auto& part) { written += part.Write(p + written); });
        return written;
    }

    uint32_t DataSize()
    {
        uint32_t size = 0;
        self().ForEachPart([&](auto& part) { size += part.RecordSize(); });
        return size;
    }

    uint32_t RecordSize() { return DataSize(); }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

} // namespace YExcel
