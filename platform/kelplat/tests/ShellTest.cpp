#include "kelplat/Shell.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using kel::test::readFile;
using kel::test::TempDir;
using kel::test::writeFile;

namespace {

// An opener that records its arguments and ends with the given status.
std::filesystem::path makeOpener(const TempDir& dir, int status)
{
    const auto path = dir / ("opener" + std::to_string(status));
    writeFile(path, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + (dir / "args").string() + "\"\nexit "
                        + std::to_string(status) + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

struct OpenerGuard {
    explicit OpenerGuard(const std::filesystem::path& p) { kel::setShellOpener(p); }
    ~OpenerGuard() { kel::setShellOpener({}); }
};

} // namespace

TEST(ShellOpen, SuccessPassesTheFileAsOneArgument)
{
    TempDir dir;
    const auto file = dir / "report with spaces.html";
    writeFile(file, "<p>x</p>");
    OpenerGuard guard(makeOpener(dir, 0));
    EXPECT_GT(kel::shellOpen(file), 32);
    EXPECT_EQ(readFile(dir / "args"), "1|" + file.string() + "|");
}

TEST(ShellOpen, MapsOpenerFailures)
{
    struct Case { int status; int result; };
    // xdg-open: 1 bad syntax, 2 file missing, 3 no tool found, 4 the action failed
    const Case cases[] = {{1, 31}, {2, 2}, {3, 31}, {4, 31}, {127, 31}};
    TempDir dir;
    const auto file = dir / "a.pdf";
    writeFile(file, "%PDF");
    for (const auto& c : cases) {
        OpenerGuard guard(makeOpener(dir, c.status));
        EXPECT_EQ(kel::shellOpen(file), c.result) << "status " << c.status;
    }
}

TEST(ShellOpen, MissingFileGivesTwoWithoutStartingTheOpener)
{
    TempDir dir;
    OpenerGuard guard(makeOpener(dir, 0));
    EXPECT_EQ(kel::shellOpen(dir / "missing.txt"), 2);
    EXPECT_EQ(kel::shellOpen(""), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "args"));
}

TEST(ShellOpen, NoOpenerProgramGivesThirtyOne)
{
    TempDir dir;
    writeFile(dir / "a.txt", "x");
    OpenerGuard absent(dir / "no-such-opener");
    EXPECT_EQ(kel::shellOpen(dir / "a.txt"), 31);
    OpenerGuard notOnPath("kel-no-such-opener-on-path");
    EXPECT_EQ(kel::shellOpen(dir / "a.txt"), 31);
}
