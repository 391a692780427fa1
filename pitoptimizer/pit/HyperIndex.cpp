#include "pit/HyperIndex.h"

#include "kelplat/Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

constexpr size_t kHyperRecord = 8;
constexpr size_t kHyperFlushBytes = size_t(1) << 20;

void putHyperRecord(std::vector<unsigned char>& out, HyperIndex::HyperNode node)
{
    for (size_t b = 0; b < kHyperRecord; ++b)
        out.push_back(static_cast<unsigned char>(node >> (8 * b)));
}

bool writeAllHyper(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

HyperIndex::HyperIndex(HyperIndex&& other) noexcept
{
    swapWith(other);
}

HyperIndex& HyperIndex::operator=(HyperIndex&& other) noexcept
{
    if (this != &other) {
        closeFile();
        HyperIndex fresh;
        swapWith(fresh);
        swapWith(other);
    }
    return *this;
}

HyperIndex::~HyperIndex()
{
    closeFile();
}

void HyperIndex::swapWith(HyperIndex& other) noexcept
{
    std::swap(lastAddGenerator, other.lastAddGenerator);
    std::swap(lastNode, other.lastNode);
    std::swap(lastNewGenerator, other.lastNewGenerator);
    std::swap(lastNewNode, other.lastNewNode);
    std::swap(addMemo, other.addMemo);
    std::swap(memoRound, other.memoRound);
    std::swap(memoUsed, other.memoUsed);
    std::swap(chunks, other.chunks);
    std::swap(pending, other.pending);
    std::swap(fd, other.fd);
    std::swap(path, other.path);
    std::swap(onFile, other.onFile);
    std::swap(writing, other.writing);
    std::swap(failedRead, other.failedRead);
}

void HyperIndex::closeFile()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (!path.empty()) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        path.clear();
    }
    pending.clear();
}

void HyperIndex::writeNode(HyperNode node)
{
    if (onFile) {
        putHyperRecord(pending, node);
        if (pending.size() >= kHyperFlushBytes)
            flushPending();
    } else {
        if (chunks.empty() || chunks.back().size() == kChunkSize) {
            chunks.emplace_back();
            chunks.back().reserve(kChunkSize);
        }
        chunks.back().push_back(node);
    }
}

bool HyperIndex::flushPending()
{
    if (pending.empty())
        return true;
    const bool ok = fd >= 0 && writeAllHyper(fd, pending.data(), pending.size());
    pending.clear();
    return ok;
}

int32_t HyperIndex::createNew(int32_t generator)
{
    if (generator == lastNewGenerator)
        return lastNewNode;
    writeNode(makeNode(generator, -1));
    ++lastNode;
    lastNewNode = lastNode;
    lastNewGenerator = generator;
    return lastNode;
}

void HyperIndex::clearMemo()
{
    memoUsed = 0;
    if (++memoRound == 0) { // the round numbers wrapped: forget every entry for real
        std::fill(addMemo.begin(), addMemo.end(), MemoSlot());
        memoRound = 1;
    }
}

HyperIndex::MemoSlot& HyperIndex::memoSlot(int32_t previous)
{
    if (2 * (memoUsed + 1) > addMemo.size()) {
        // Grow to keep the table at most half full; the live entries move over.
        std::vector<MemoSlot> old(std::max<size_t>(1024, addMemo.size() * 2));
        old.swap(addMemo);
        memoUsed = 0;
        for (const MemoSlot& e : old)
            if (e.round == memoRound && memoRound != 0) {
                MemoSlot& to = memoSlot(e.previous);
                to = e;
                ++memoUsed;
            }
    }
    const size_t mask = addMemo.size() - 1;
    size_t at = static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(previous)) *
                                     0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (addMemo[at].round == memoRound && addMemo[at].previous != previous)
        at = (at + 1) & mask;
    return addMemo[at];
}

int32_t HyperIndex::add(int32_t previous, int32_t generator)
{
    if (generator != lastAddGenerator || memoRound == 0) {
        lastAddGenerator = generator;
        clearMemo();
    }
    MemoSlot& slot = memoSlot(previous);
    if (slot.round == memoRound)
        return slot.node;
    slot = {memoRound, previous, lastNode + 1};
    ++memoUsed;
    writeNode(makeNode(generator, previous));
    ++lastNode;
    return lastNode;
}

bool HyperIndex::readNode(int32_t node, HyperNode* out)
{
    if (node < 0 || node > lastNode) {
        failedRead = true;
        return false;
    }
    if (!onFile) {
        *out = chunks[static_cast<size_t>(node) >> kChunkBits][static_cast<size_t>(node) & (kChunkSize - 1)];
        return true;
    }
    if (writing) {
        // The first read ends the filling: the records written so far go to the file.
        if (!flushPending()) {
            failedRead = true;
            return false;
        }
        writing = false;
    }
    unsigned char record[kHyperRecord];
    const off_t at = static_cast<off_t>(node) * static_cast<off_t>(kHyperRecord);
    size_t got = 0;
    while (got < kHyperRecord) {
        const ssize_t n = ::pread(fd, record + got, kHyperRecord - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failedRead = true;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    HyperNode value = 0;
    for (size_t b = 0; b < kHyperRecord; ++b)
        value |= static_cast<HyperNode>(record[b]) << (8 * b);
    *out = value;
    return true;
}

HyperIndex::HyperNode HyperIndex::getNode(int32_t node)
{
    HyperNode n = makeNode(-1, -1);
    readNode(node, &n);
    return n;
}

std::set<int32_t> HyperIndex::getSet(int32_t node)
{
    std::set<int32_t> out;
    forEach(node, [&](int32_t generator) { out.insert(generator); });
    return out;
}

bool HyperIndex::openWriteFile()
{
    static std::atomic<uint64_t> serial{0};
    const std::filesystem::path folder = kel::tempFolder();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            folder / ("pit_index_" + std::to_string(::getpid()) + "_" +
                      std::to_string(serial.fetch_add(1)) + ".bin");
        const int opened = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (opened >= 0) {
            fd = opened;
            path = candidate;
            writing = true;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    writing = false;
    return false;
}

bool HyperIndex::workOnFile()
{
    if (onFile)
        return true;
    if (!openWriteFile())
        return false;
    for (const auto& chunk : chunks) {
        for (HyperNode n : chunk)
            putHyperRecord(pending, n);
        if (!flushPending()) {
            closeFile();
            writing = false;
            return false;
        }
    }
    chunks.clear();
    chunks.shrink_to_fit();
    onFile = true;
    return true;
}
