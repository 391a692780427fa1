#include "exchange/ExternalProgram.h"

#include "kelplat/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ExternalProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("runner_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root);
        base = root / "maker" / "app" / "bin";
        fs::create_directories(base);
        setExternalProgramBase(base);
    }
    void TearDown() override
    {
        setExternalProgramBase({});
        fs::remove_all(root);
    }
    static void touch(const fs::path& p)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    // A small shell program, made executable.
    std::string script(const std::string& name, const std::string& body) const
    {
        const fs::path p = root / name;
        std::ofstream(p) << "#!/bin/sh\n" << body;
        fs::permissions(p, fs::perms::owner_all);
        return p.string();
    }
    fs::path root;
    fs::path base;
};

TEST_F(ExternalProgram, LookupTriesTheProgramsOwnFoldersInOrder)
{
    const std::string name = "Geometry/Geometry";
    EXPECT_EQ(externalProgramPath(name), "");
    const fs::path places[] = {
        root / "maker" / "TKW" / "Moravel_External" / name,
        base.parent_path() / "Moravel_External" / name,
        base / "Moravel_External" / name,
        base / "graphic" / name,
        base / name,
    };
    // Each newly placed copy sits in an earlier place and wins.
    for (const fs::path& place : places) {
        touch(place);
        EXPECT_EQ(externalProgramPath(name), place.string());
    }
}

TEST_F(ExternalProgram, NamesWithSeveralSeparatorsAreJoinedUnchanged)
{
    touch(base.parent_path() / "Moravel_External" / "gnuplot" / "binary" / "gnuplot");
    EXPECT_EQ(externalProgramPath("gnuplot/binary/gnuplot"),
              (base.parent_path() / "Moravel_External" / "gnuplot/binary/gnuplot").string());
}

TEST_F(ExternalProgram, ProgramPlantedBesideTheWorkingFolderIsNotFound)
{
    const fs::path cwd = root / "elsewhere" / "work";
    fs::create_directories(cwd);
    touch(root / "elsewhere" / "Moravel_External" / "Geometry" / "Geometry");
    touch(cwd / "Geometry" / "Geometry");
    const fs::path before = fs::current_path();
    fs::current_path(cwd);
    const std::string found = externalProgramPath("Geometry/Geometry");
    fs::current_path(before);
    EXPECT_EQ(found, "");
}

TEST_F(ExternalProgram, FoldersAndMissingFilesAreNotReadable)
{
    fs::create_directories(base / "Geometry" / "Geometry");
    EXPECT_FALSE(isReadableFile((base / "Geometry" / "Geometry").string()));
    EXPECT_FALSE(isReadableFile(""));
    EXPECT_EQ(externalProgramPath("Geometry/Geometry"), "");

    ProcessHolder holder;
    EXPECT_EQ(startRedirectedProcess(&holder, (root / "missing").string()), nullptr);
    EXPECT_FALSE(holder.process);
    EXPECT_EQ(readProcessOutput(&holder, nullptr, -1), "");
}

TEST_F(ExternalProgram, SilentChildGivesAnEmptyBurstAfterItsPolls)
{
    ProcessHolder holder;
    ASSERT_NE(startRedirectedProcess(&holder, script("silent", "read line\n")), nullptr);
    EXPECT_EQ(readProcessOutput(&holder, nullptr, 0), "");
    EXPECT_EQ(readProcessOutput(&holder, nullptr, 2), "");
    EXPECT_TRUE(isProcessOutputOpen(&holder));
    bool stop = true;
    EXPECT_EQ(readProcessOutput(&holder, &stop, -1), "");  // returns at once
    closeProcessInput(&holder);
    EXPECT_EQ(readProcessOutput(&holder, nullptr, -1), "");  // the child ends, its output closes
    EXPECT_FALSE(isProcessOutputOpen(&holder));
}

TEST_F(ExternalProgram, BurstsEndAtAZeroByteAndLeaveLaterTextInThePipe)
{
    ProcessHolder holder;
    ASSERT_NE(startRedirectedProcess(&holder, script("talk", "printf 'abc\\000def'\nread line\n"
                                                                "printf \"got $line\"\nread line\nexit 0\n")),
              nullptr);
    EXPECT_EQ(readProcessOutput(&holder, nullptr, -1), "abc");
    writeProcessInput(&holder, "hello\n");
    EXPECT_EQ(readProcessOutput(&holder, nullptr, -1), "got hello");
    closeProcessInput(&holder);
    EXPECT_EQ(readProcessOutput(&holder, nullptr, -1), "");
    EXPECT_TRUE(holder.process->wait(std::chrono::seconds(30)));
    EXPECT_EQ(holder.process->exitCode(), 0);
}

TEST_F(ExternalProgram, ChildrenRunFromWorkerThreads)
{
    const std::string echo = script("echo", "while read line; do echo \"echo $line\"; done\n");
    std::vector<std::string> results(4);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            ProcessHolder holder;
            if (!startRedirectedProcess(&holder, echo))
                return;
            writeProcessInput(&holder, std::to_string(t) + "\n");
            results[t] = readProcessOutput(&holder, nullptr, -1);
            closeProcessInput(&holder);
        });
    }
    for (auto& w : workers)
        w.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(results[t], "echo " + std::to_string(t) + "\n");
}

TEST_F(ExternalProgram, TimeoutBecomesPolls)
{
    EXPECT_EQ(pollsForTimeout(std::chrono::milliseconds(0)), 1.0);
    EXPECT_EQ(pollsForTimeout(std::chrono::seconds(3)), 30.0);
}

} // namespace
