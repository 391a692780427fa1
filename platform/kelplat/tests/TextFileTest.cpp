#include "kelplat/TextFile.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <vector>

using kel::test::readFile;
using kel::test::TempDir;
using kel::test::writeFile;

TEST(TextWriter, WritesCrLfLineEnds)
{
    TempDir dir;
    const auto path = dir / "out.txt";
    kel::TextWriter writer(path);
    ASSERT_TRUE(writer.isOpen());
    writer.write("a\nb\r\nc").writeLine("d").writeLine("").write("\n");
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(readFile(path), "a\r\nb\r\ncd\r\n\r\n\r\n");
}

TEST(TextWriter, KeepsCrLfSplitAcrossWrites)
{
    TempDir dir;
    const auto path = dir / "out.txt";
    kel::TextWriter writer(path);
    writer.write("x\r").write("\ny\r").write("z\n");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(readFile(path), "x\r\ny\rz\r\n");
}

TEST(TextWriter, AppendsOrTruncates)
{
    TempDir dir;
    const auto path = dir / "out.txt";
    writeFile(path, "old\r\n");
    {
        kel::TextWriter writer(path, true);
        writer.writeLine("new");
    }
    EXPECT_EQ(readFile(path), "old\r\nnew\r\n");
    kel::TextWriter writer;
    ASSERT_TRUE(writer.open(path));
    writer.writeLine("only");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(readFile(path), "only\r\n");
}

TEST(TextWriter, ReportsFailures)
{
    TempDir dir;
    kel::TextWriter missing;
    EXPECT_FALSE(missing.open(dir / "no-such-folder" / "out.txt"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.close());

    // Every write to /dev/full fails with "no space left".
    kel::TextWriter full("/dev/full");
    ASSERT_TRUE(full.isOpen());
    full.writeLine(std::string(1 << 16, 'x'));
    EXPECT_FALSE(full.close());
}

TEST(LineReader, AcceptsLfAndCrLf)
{
    TempDir dir;
    const auto path = dir / "in.txt";
    writeFile(path, "one\r\ntwo\n\nthree\r\n\r\nfour\rstill four\nlast");
    kel::LineReader reader(path);
    ASSERT_TRUE(reader.isOpen());
    std::vector<std::string> lines;
    std::string line;
    while (reader.readLine(line))
        lines.push_back(line);
    const std::vector<std::string> expected = {"one", "two", "", "three", "", "four\rstill four", "last"};
    EXPECT_EQ(lines, expected);
}

TEST(LineReader, EmptyAndMissingFiles)
{
    TempDir dir;
    writeFile(dir / "empty.txt", "");
    kel::LineReader reader(dir / "empty.txt");
    std::string line = "unchanged";
    EXPECT_FALSE(reader.readLine(line));

    kel::LineReader missing;
    EXPECT_FALSE(missing.open(dir / "missing.txt"));
    EXPECT_FALSE(missing.readLine(line));
}

TEST(ChompCr, StripsOneTrailingCr)
{
    struct Case { std::string in, out; };
    const Case cases[] = {{"", ""}, {"\r", ""}, {"a\r", "a"}, {"a\r\r", "a\r"}, {"a\rb", "a\rb"}, {"a", "a"}};
    for (const auto& c : cases) {
        std::string s = c.in;
        kel::chompCr(s);
        EXPECT_EQ(s, c.out) << "input of " << c.in.size() << " bytes";
    }
}
