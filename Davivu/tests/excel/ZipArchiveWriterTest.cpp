#include "excel/ZipArchiveWriter.h"
#include "DistributionPython.h"
#include "ExcelTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <sstream>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using excel_test::TempDir;
using excel_test::readBytes;
using excel_test::writeBytes;

namespace {

uint32_t le16(const std::vector<char>& b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

uint32_t le32(const std::vector<char>& b, size_t at)
{
    return le16(b, at) | (le16(b, at + 2) << 16);
}

std::vector<char> textOfSize(size_t size, unsigned seed)
{
    static const char* words[] = {"<row r=\"", "\"><c t=\"n\"><v>", "550082.15", "</v></c>",
                                  "</row>", "copper ", "hole ", "A-11 "};
    std::mt19937 gen(seed);
    std::string s;
    while (s.size() < size) {
        s += words[gen() % 8];
        s += std::to_string(gen() % 1000);
    }
    return std::vector<char>(s.begin(), s.begin() + static_cast<long>(size));
}

std::vector<char> randomBytes(size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<char> b(size);
    for (char& c : b)
        c = static_cast<char>(gen() & 0xFF);
    return b;
}

// Python's view of the archive: one line per entry, then the testzip line.
std::vector<std::string> pythonCheck(const std::string& zip,
                                     const std::vector<std::pair<std::string, std::string>>& sources)
{
    std::vector<std::string> args{zip};
    for (const auto& [name, path] : sources) {
        args.push_back(name);
        args.push_back(path);
    }
    std::string out;
    std::string errors;
    EXPECT_TRUE(kel::test::runPythonScript(std::string(KEL_TEST_DATA_DIR) + "/excel/check_zip.py",
                                           args, out, errors))
        << errors;
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(ZipArchiveWriter, EmptyArchiveIsTheEndRecordAlone)
{
    TempDir dir;
    ZipArchiveHandle* zip = CreateZipArchive(dir / "empty.zip");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(CloseZipArchive(zip), ZIP_OK);
    const std::vector<char> bytes = readBytes(dir / "empty.zip");
    ASSERT_EQ(bytes.size(), 22U);
    EXPECT_EQ(le32(bytes, 0), 0x06054B50U);
    for (size_t i = 4; i < 22; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
}

TEST(ZipArchiveWriter, PythonReadsEveryEntryBack)
{
    TempDir dir;
    struct Source {
        std::string entry;
        std::vector<char> bytes;
        int method;
        int flags;
    };
    const std::vector<Source> sources = {
        {"[Content_Types].xml", textOfSize(1200, 1), 8, 2},
        {"xl\\worksheets\\sheet1.xml", textOfSize(300000, 2), 8, 2},  // slides the window
        {"noise.bin", randomBytes(70000, 3), 8, 2},                    // stored blocks
        {"empty.txt", {}, 8, 2},
        {"one.txt", {'x'}, 8, 2},
        {"runs.txt", std::vector<char>(100000, 'a'), 8, 2},
        {"data.tar.GZ", textOfSize(5000, 4), 0, 0},
        {"mixed.xml", [] {
             std::vector<char> m = textOfSize(40000, 5);
             const std::vector<char> r = randomBytes(40000, 6);
             m.insert(m.end(), r.begin(), r.end());
             return m;
         }(), 8, 2},
    };
    std::vector<std::pair<std::string, std::string>> check;
    ZipArchiveHandle* zip = CreateZipArchive(dir / "book.zip");
    ASSERT_NE(zip, nullptr);
    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string path = dir / ("source" + std::to_string(i));
        writeBytes(path, sources[i].bytes);
        EXPECT_EQ(AddFileToZipArchive(zip, sources[i].entry, path), ZIP_OK) << sources[i].entry;
        std::string name = sources[i].entry;
        std::replace(name.begin(), name.end(), '\\', '/');
        check.emplace_back(name, path);
    }
    const std::vector<ZipEntryRecord> records = zip->writer->getEntries();
    EXPECT_EQ(CloseZipArchive(zip), ZIP_OK);

    const std::vector<std::string> lines = pythonCheck(dir / "book.zip", check);
    ASSERT_EQ(lines.size(), sources.size() + 1);
    for (size_t i = 0; i < sources.size(); ++i) {
        std::ostringstream expected;
        expected << check[i].first << ' ' << sources[i].method << ' ' << sources[i].flags << " same";
        EXPECT_EQ(lines[i], expected.str());
    }
    EXPECT_EQ(lines.back(), "testzip none");

    // Compression pays on text; the local headers carry the final sizes and flags.
    ASSERT_EQ(records.size(), sources.size());
    EXPECT_LT(records[1].compressedSize, 300000U / 4);
    EXPECT_LT(records[5].compressedSize, 1000U);
    EXPECT_LE(records[2].compressedSize, 70000U + 70000U / 1000 + 20);
    const std::vector<char> bytes = readBytes(dir / "book.zip");
    for (const ZipEntryRecord& r : records) {
        const size_t at = r.localHeaderOffset;
        EXPECT_EQ(le32(bytes, at), 0x04034B50U);
        EXPECT_EQ(le16(bytes, at + 6), r.flags);
        EXPECT_EQ(le32(bytes, at + 14), r.crc);
        EXPECT_EQ(le32(bytes, at + 18), r.compressedSize);
        EXPECT_EQ(le32(bytes, at + 22), r.uncompressedSize);
        EXPECT_EQ(le16(bytes, at + 28), 17U);
        EXPECT_EQ(r.externalAttributes >> 16, 0x8180U);
        EXPECT_EQ(r.externalAttributes & 0xFF, 0x20U);
    }
}

TEST(ZipArchiveWriter, StoredNames)
{
    struct Case {
        const char* name;
        bool stored;
    };
    for (const Case& c : {Case{"a.ZIP", true}, Case{"b.Gz", true}, Case{"c.tgz", true},
                          Case{"d.tar.gz", true}, Case{".zip", true}, Case{"e.Z", true},
                          Case{"data.zip/part.xml", false}, Case{"noextension", false},
                          Case{"f.xml", false}, Case{"g.arj", true}})
        EXPECT_EQ(ZipArchiveWriter::isStoredName(c.name), c.stored) << c.name;
}

TEST(ZipArchiveWriter, DosTimeOfTheLastWriteInUtc)
{
    TempDir dir;
    const std::string path = dir / "stamped.xml";
    writeBytes(path, textOfSize(100, 9));
    // 2024-05-17 10:20:31 UTC.
    const timespec times[2] = {{1715941231, 0}, {1715941231, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ZipArchiveHandle* zip = CreateZipArchive(dir / "t.zip");
    ASSERT_EQ(AddFileToZipArchive(zip, "stamped.xml", path), ZIP_OK);
    ASSERT_EQ(CloseZipArchive(zip), ZIP_OK);
    const std::vector<char> bytes = readBytes(dir / "t.zip");
    EXPECT_EQ(le16(bytes, 10), 10U * 2048 + 20 * 32 + 15);
    EXPECT_EQ(le16(bytes, 12), (2024U - 1980) * 512 + 5 * 32 + 17);
    EXPECT_EQ(le32(bytes, 30 + 11 + 5), 1715941231U);  // the "UT" field's write time
}

TEST(ZipArchiveWriter, BadCallsAndMissingSources)
{
    TempDir dir;
    EXPECT_EQ(CreateZipArchive(dir / "no/such/folder/x.zip"), nullptr);
    EXPECT_EQ(zipLastResult, ZIP_ERR_OPEN);
    EXPECT_EQ(AddFileToZipArchive(nullptr, "a", "b"), ZIP_ERR_ARGS);
    EXPECT_EQ(CloseZipArchive(nullptr), ZIP_ERR_ARGS);

    const std::string good = dir / "good.txt";
    writeBytes(good, textOfSize(500, 3));
    ZipArchiveHandle* zip = CreateZipArchive(dir / "x.zip");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(AddFileToZipArchive(zip, "", good), ZIP_ERR_ARGS);
    EXPECT_EQ(AddFileToZipArchive(zip, "a.txt", ""), ZIP_ERR_ARGS);
    EXPECT_EQ(AddFileToZipArchive(zip, "missing.txt", dir / "missing.txt"), ZIP_ERR_OPEN);
    EXPECT_EQ(zipLastResult, ZIP_ERR_OPEN);
    EXPECT_EQ(AddFileToZipArchive(zip, "good.txt", good), ZIP_OK);
    zip->kind = 1;
    EXPECT_EQ(AddFileToZipArchive(zip, "good.txt", good), ZIP_ERR_MODE);
    zip->kind = 2;
    EXPECT_EQ(CloseZipArchive(zip), ZIP_OK);
    const auto lines = pythonCheck(dir / "x.zip", {{"good.txt", good}});
    EXPECT_EQ(lines, (std::vector<std::string>{"good.txt 8 2 same", "testzip none"}));
    EXPECT_STREQ(ZipResultMessage(ZIP_ERR_ENDED), "Caller: additions to the zip have already been ended");
    EXPECT_STREQ(ZipResultMessage(7), "unknown zip result code");
}


TEST(ZipArchiveWriter, FailingWritesAreReported)
{
    TempDir dir;
    const std::string text = dir / "text.xml";
    const std::string noise = dir / "noise.bin";
    const std::string packed = dir / "packed.gz";
    writeBytes(text, textOfSize(200000, 11));
    writeBytes(noise, randomBytes(50000, 12));
    writeBytes(packed, randomBytes(30000, 13));
    auto pack = [&](const std::string& target) {
        ZipResult worst = ZIP_OK;
        ZipArchiveHandle* zip = CreateZipArchive(target);
        if (!zip)
            return ZIP_ERR_OPEN;
        for (const auto& [name, path] : {std::pair{"text.xml", text}, std::pair{"noise.bin", noise},
                                         std::pair{"packed.gz", packed}}) {
            const ZipResult r = AddFileToZipArchive(zip, name, path);
            if (worst == ZIP_OK)
                worst = r;
        }
        const ZipResult closed = CloseZipArchive(zip);
        return worst == ZIP_OK ? closed : worst;
    };
    ASSERT_EQ(pack(dir / "full.zip"), ZIP_OK);
    const size_t full = readBytes(dir / "full.zip").size();
    for (size_t limit : {size_t{0}, size_t{20}, size_t{60}, size_t{5000}, full / 2, full - 30, full - 1}) {
        const std::string target = dir / ("cut" + std::to_string(limit) + ".zip");
        ZipResult result = ZIP_OK;
        excel_test::withFileSizeLimit(limit, [&] { result = pack(target); });
        EXPECT_NE(result, ZIP_OK) << limit;
        EXPECT_LE(readBytes(target).size(), limit);
    }
    ZipResult result = ZIP_ERR_WRITE;
    excel_test::withFileSizeLimit(full, [&] { result = pack(dir / "exact.zip"); });
    EXPECT_EQ(result, ZIP_OK);
}
