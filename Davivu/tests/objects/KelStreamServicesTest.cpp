// Whole-object services of KelStream: clone, copy, comparison, hash, files, signature.
#include "objects/KelStream.h"
#include "objects/KelStreamDummy.h"

#include "StreamTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Records the mode it was written or read in.
class ModeSpy : public TestPoint {
public:
    KelStream* createInstance() const override { return new ModeSpy(); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        (read ? readMode : writeMode) = getSerialMode();
        TestPoint::serialize(stream, read, sized);
    }
    int32_t readMode = -1;
    int32_t writeMode = -1;
};

class TempFolder {
public:
    TempFolder()
        : m_path(fs::temp_directory_path() / ("kelstream-test-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

TEST(KelStreamDummy, HasAnEmptyStreamInEveryMode)
{
    KelStreamDummy dummy;
    std::unique_ptr<KelStream> copy(dummy.clone());
    EXPECT_NE(dynamic_cast<KelStreamDummy*>(copy.get()), nullptr);
    for (int32_t mode : {0, 1, 2}) {
        dummy.setSerialMode(mode);
        EXPECT_EQ(dummy.getStream(), "");
        EXPECT_EQ(static_cast<uint32_t>(dummy.getHashCode()), 0x84222325u);
        EXPECT_TRUE(dummy.equals(*copy));
    }
}

TEST(KelStreamServices, HashIsFnvOfTheStreamInTheObjectsMode)
{
    TestPoint point(1.5, -2.0);
    point.setSerialMode(1);
    EXPECT_EQ(static_cast<uint32_t>(point.getHashCode()), 0x19de454du);
    point.setSerialMode(0);
    EXPECT_NE(static_cast<uint32_t>(point.getHashCode()), 0x19de454du);
}

TEST(KelStreamServices, CopyToWorksInBinaryAndKeepsTheSourceMode)
{
    ModeSpy source;
    source.xCoord = 1.0 / 3.0;
    source.yCoord = -7.25;
    source.setSerialMode(2);
    ModeSpy target;
    target.setSerialMode(1);
    source.copyTo(&target);
    EXPECT_EQ(source.writeMode, 0);
    EXPECT_EQ(target.readMode, 0);
    EXPECT_EQ(source.getSerialMode(), 2);
    EXPECT_EQ(target.getSerialMode(), 2);
    EXPECT_EQ(target.xCoord, 1.0 / 3.0);  // bit for bit
    EXPECT_EQ(target.yCoord, -7.25);

    std::unique_ptr<KelStream> clone(source.clone());
    auto* copy = dynamic_cast<ModeSpy*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->xCoord, 1.0 / 3.0);
    EXPECT_EQ(copy->getSerialMode(), 2);
}

TEST(KelStreamServices, EqualsComparesBinaryStreamsWhateverTheModes)
{
    TestPoint a(1.0, 2.0);
    TestPoint b(1.0, 2.0);
    a.setSerialMode(1);
    b.setSerialMode(2);
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.getSerialMode(), 1);
    EXPECT_EQ(b.getSerialMode(), 2);
    b.yCoord = std::nextafter(2.0, 3.0);
    EXPECT_FALSE(a.equals(b));
}

TEST(KelStreamServices, TextStreamRoundTripsThroughSetStream)
{
    AllKinds source = AllKinds::sample();
    source.d = 123456.789012345678;
    source.setSerialMode(1);
    const std::string text = source.getStream();
    AllKinds back;
    back.setSerialMode(1);
    ASSERT_TRUE(back.setStream(text));
    EXPECT_NEAR(back.d, 123456.789012345678, 1e-9);
    EXPECT_EQ(back.s, source.s);
    EXPECT_EQ(back.ll, source.ll);
    EXPECT_EQ(back.getStream(), text);

    AllKinds damaged;
    damaged.setSerialMode(1);
    EXPECT_FALSE(damaged.setStream(text.substr(0, text.size() / 2)));
}

TEST(KelStreamFiles, SaveReportsAFileThatCannotBeCreated)
{
    TempFolder folder;
    TestPoint point(1.5, -2.0);
    const std::string path = folder.file("missing/folder/point.txt");
    EXPECT_FALSE(point.saveToFile(path.c_str(), nullptr, false));
    EXPECT_FALSE(fs::exists(path));
}

TEST(KelStreamFiles, XmlFileWithHeaderUsesCrLfAndLoadsBack)
{
    TempFolder folder;
    const std::string path = folder.file("point.xml");
    TestPoint point(1.5, -2.0);
    point.setSerialMode(2);
    ASSERT_TRUE(point.saveToFile(path.c_str(), "Moravel point", false));
    EXPECT_EQ(fileBytes(path), "Moravel point\r\n<KelPoint2D>\r\n<xCoord>\r\n1.5\r\n</xCoord>\r\n"
                               "<yCoord>\r\n-2\r\n</yCoord>\r\n</KelPoint2D>\r\n");
    TestPoint back;
    back.setSerialMode(2);
    ASSERT_TRUE(back.loadFromFile(path.c_str(), 1, false));
    EXPECT_EQ(back.xCoord, 1.5);
    EXPECT_EQ(back.yCoord, -2.0);
}

TEST(KelStreamFiles, TextFilesReadWithLfOrCrLf)
{
    TempFolder folder;
    for (const std::string& bytes : {std::string("18        \n1.5 -2 "), std::string("18        \r\n1.5 -2 ")}) {
        const std::string path = folder.file("point.txt");
        writeFile(path, bytes);
        TestPoint back;
        back.setSerialMode(1);
        ASSERT_TRUE(back.loadFromFile(path.c_str(), 0, true));
        EXPECT_EQ(back.xCoord, 1.5);
        EXPECT_EQ(back.yCoord, -2.0);
    }
}

TEST(KelStreamFiles, BinaryFileKeepsItsBytes)
{
    TempFolder folder;
    const std::string path = folder.file("point.bin");
    TestPoint point;
    const uint64_t lineFeeds = 0x0A0D0A0D0A0D0A0Dull;
    std::memcpy(&point.xCoord, &lineFeeds, sizeof point.xCoord);
    ASSERT_TRUE(point.saveToFile(path.c_str(), "ignored outside mode 2", true));
    std::stringstream expected;
    point.serialize(&expected, false, true);
    EXPECT_EQ(fileBytes(path), expected.str());
    TestPoint back;
    ASSERT_TRUE(back.loadFromFile(path.c_str(), 0, true));
    EXPECT_EQ(std::memcmp(&back.xCoord, &lineFeeds, sizeof back.xCoord), 0);
}

TEST(KelStreamFiles, LoadReportsAMissingOrDamagedFileAndKeepsTheObject)
{
    TempFolder folder;
    Named named;
    named.name = "kept";
    named.setSerialMode(1);
    EXPECT_FALSE(named.loadFromFile(folder.file("absent.txt").c_str(), 0, true));
    EXPECT_EQ(named.name, "kept");

    const std::string path = folder.file("short.txt");
    writeFile(path, "40        \nabc\n");
    EXPECT_FALSE(named.loadFromFile(path.c_str(), 0, true));
}

TEST(KelStreamServices, SignatureMismatchIsReportedAndTheStreamMovesOn)
{
    TestPoint point;
    point.setSerialMode(1);
    std::stringstream stream;
    EXPECT_TRUE(point.serializeSignature(&stream, "Moravel parameters 2", false));
    int32_t after = 77;
    point.inout(&stream, after, "after", false);

    EXPECT_FALSE(point.serializeSignature(&stream, "Moravel parameters 3", true));
    int32_t back = 0;
    point.inout(&stream, back, "after", true);
    EXPECT_EQ(back, 77);

    std::stringstream again(stream.str());
    EXPECT_TRUE(point.serializeSignature(&again, "Moravel parameters 2", true));
}

} // namespace
