#include "kelplat/ChildProcess.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <thread>

using kel::ChildProcess;
using namespace std::chrono_literals;

namespace {

// Bounds for waits that only matter when something is broken.
constexpr auto kLong = 20s;

// Everything the child writes on stdout until it closes it.
std::string readAll(ChildProcess& child)
{
    std::string out;
    while (true) {
        const auto r = child.readOutput(out, kLong);
        if (r == ChildProcess::Read::Closed)
            return out;
        if (r != ChildProcess::Read::Data) {
            ADD_FAILURE() << "read ended with " << static_cast<int>(r);
            return out;
        }
    }
}

} // namespace

TEST(ChildProcess, EchoesInputThroughPipes)
{
    ChildProcess cat;
    ASSERT_TRUE(cat.start("/bin/cat", {})) << cat.lastError();
    EXPECT_GT(cat.pid(), 0);
    EXPECT_TRUE(cat.running());
    const std::string text = std::string(200000, 'x') + "\nend\n";   // more than a pipe holds
    std::thread writer([&] {
        EXPECT_TRUE(cat.write(text));
        cat.closeInput();
    });
    const std::string out = readAll(cat);
    writer.join();
    EXPECT_EQ(out, text);
    ASSERT_TRUE(cat.wait(kLong));
    EXPECT_FALSE(cat.running());
    EXPECT_EQ(cat.exitCode(), 0);
}

TEST(ChildProcess, PassesArgumentsWithoutShell)
{
    ChildProcess child;
    ASSERT_TRUE(child.start("printf", {"[%s]", "two words", "$HOME", "*", "a;b", ""}));
    EXPECT_EQ(readAll(child), "[two words][$HOME][*][a;b][]");
    ASSERT_TRUE(child.wait(kLong));
    EXPECT_EQ(child.exitCode(), 0);
}

TEST(ChildProcess, ReportsExitStatusAndSignal)
{
    struct Case { const char* script; int code; };
    const Case cases[] = {{"exit 0", 0}, {"exit 7", 7}, {"kill -TERM $$", 128 + SIGTERM},
                          {"kill -KILL $$", 128 + SIGKILL}};
    for (const auto& c : cases) {
        ChildProcess child;
        ASSERT_TRUE(child.start("/bin/sh", {"-c", c.script}));
        ASSERT_TRUE(child.wait(std::chrono::milliseconds::max()));   // waits for ever
        EXPECT_EQ(child.exitCode(), c.code) << c.script;
    }
}

TEST(ChildProcess, RefusesWhatCannotStart)
{
    kel::test::TempDir dir;
    kel::test::writeFile(dir / "plain.sh", "#!/bin/sh\necho hi\n");
    ::chmod((dir / "plain.sh").c_str(), 0644);

    for (const auto& program : {dir / "missing", dir / "plain.sh", dir.path()}) {
        ChildProcess child;
        EXPECT_FALSE(child.start(program, {})) << program;
        EXPECT_FALSE(child.lastError().empty());
        EXPECT_FALSE(child.running());
        EXPECT_EQ(child.exitCode(), -1);
        EXPECT_FALSE(child.write("x"));
        std::string out;
        EXPECT_EQ(child.readOutput(out, 0ms), ChildProcess::Read::Closed);
    }
}

TEST(ChildProcess, ReadsLinesEndedByLfOrCrLf)
{
    ChildProcess child;
    ASSERT_TRUE(child.start("printf", {"one\r\ntwo\n\nthree\nlast without end"}));
    std::string line;
    for (const char* expected : {"one", "two", "", "three", "last without end"}) {
        ASSERT_EQ(child.readLine(line, kLong), ChildProcess::Read::Data);
        EXPECT_EQ(line, expected);
    }
    EXPECT_EQ(child.readLine(line, kLong), ChildProcess::Read::Closed);
}

TEST(ChildProcess, SeparatesOrMergesStderr)
{
    const std::vector<std::string> args = {"-c", "echo out; echo err >&2"};
    {
        ChildProcess child;
        ASSERT_TRUE(child.start("/bin/sh", args));
        EXPECT_EQ(readAll(child), "out\n");
        std::string err;
        while (child.readError(err, kLong) == ChildProcess::Read::Data) {
        }
        EXPECT_EQ(err, "err\n");
    }
    {
        ChildProcess child;
        ChildProcess::Options options;
        options.mergeStderr = true;
        ASSERT_TRUE(child.start("/bin/sh", args, options));
        EXPECT_EQ(readAll(child), "out\nerr\n");
        std::string err;
        EXPECT_EQ(child.readError(err, 0ms), ChildProcess::Read::Closed);
    }
}

TEST(ChildProcess, RunsInTheGivenWorkingDirectory)
{
    kel::test::TempDir dir;
    ChildProcess child;
    ChildProcess::Options options;
    options.workingDirectory = dir.path();
    ASSERT_TRUE(child.start("/bin/pwd", {"-P"}, options));
    EXPECT_EQ(readAll(child), std::filesystem::canonical(dir.path()).string() + "\n");
}

TEST(ChildProcess, TimesOutWhileTheChildIsSilent)
{
    ChildProcess cat;
    ASSERT_TRUE(cat.start("/bin/cat", {}));
    std::string out;
    EXPECT_EQ(cat.readOutput(out, 10ms), ChildProcess::Read::Timeout);
    EXPECT_EQ(cat.readLine(out, 0ms), ChildProcess::Read::Timeout);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(cat.wait(0ms));
    EXPECT_EQ(cat.exitCode(), -1);
    // Half a line stays buffered until its end arrives.
    ASSERT_TRUE(cat.write("half"));
    std::string line;
    EXPECT_EQ(cat.readLine(line, 10ms), ChildProcess::Read::Timeout);
    ASSERT_TRUE(cat.write(" and rest\nnext"));
    ASSERT_EQ(cat.readLine(line, kLong), ChildProcess::Read::Data);
    EXPECT_EQ(line, "half and rest");
    // What readLine buffered beyond its line comes out of readOutput first.
    std::string next;
    while (next.size() < 4 && cat.readOutput(next, kLong) == ChildProcess::Read::Data) {
    }
    EXPECT_EQ(next, "next");
    cat.terminate();
    EXPECT_FALSE(cat.running());
    EXPECT_EQ(cat.exitCode(), 128 + SIGTERM);
}

TEST(ChildProcess, WritingToAGoneChildFailsWithoutSignal)
{
    ChildProcess child;
    ASSERT_TRUE(child.start("/bin/true", {}));
    ASSERT_TRUE(child.wait(kLong));
    EXPECT_FALSE(child.write(std::string(1 << 20, 'x')));
    EXPECT_FALSE(child.write("more"));
    EXPECT_FALSE(child.lastError().empty());
}

TEST(ChildProcess, ChildStartsWithDefaultSigpipe)
{
    // This process ignores SIGPIPE now; the child must not inherit that.
    ChildProcess child;
    ASSERT_TRUE(child.start("grep", {"^SigIgn:", "/proc/self/status"}));
    const std::string out = readAll(child);
    ASSERT_EQ(out.rfind("SigIgn:", 0), 0u) << out;
    const unsigned long long ignored = std::stoull(out.substr(7), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u);
}

TEST(ChildProcess, TerminateKillsAChildThatIgnoresSigterm)
{
    ChildProcess child;
    ASSERT_TRUE(child.start("/bin/sh", {"-c", "trap '' TERM; echo ready; exec sleep 1000"}));
    std::string line;
    ASSERT_EQ(child.readLine(line, kLong), ChildProcess::Read::Data);
    ASSERT_EQ(line, "ready");
    child.terminate();
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.exitCode(), 128 + SIGKILL);
}

TEST(ChildProcess, DestructorEndsARunningChild)
{
    int pid = -1;
    {
        ChildProcess child;
        ASSERT_TRUE(child.start("sleep", {"1000"}));
        pid = child.pid();
    }
    // Ended and reaped: the process id no longer exists.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(ChildProcess, RestartsAfterTheChildEnded)
{
    ChildProcess child;
    ASSERT_TRUE(child.start("/bin/cat", {}));
    EXPECT_FALSE(child.start("/bin/echo", {"too early"}));
    ASSERT_TRUE(child.write("first\n"));
    child.closeInput();
    EXPECT_EQ(readAll(child), "first\n");
    ASSERT_TRUE(child.wait(kLong));
    ASSERT_TRUE(child.start("/bin/echo", {"second"}));
    EXPECT_EQ(readAll(child), "second\n");
}

TEST(ChildProcess, ManyChildrenFromManyThreads)
{
    // Each cat ends only when its input closes: a pipe end leaking into another
    // child started at the same time would keep it waiting.
    constexpr int threads = 6, perThread = 8;
    std::vector<std::thread> workers;
    std::vector<int> ok(threads, 0);
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t, &ok] {
            for (int i = 0; i < perThread; ++i) {
                ChildProcess cat;
                if (!cat.start("/bin/cat", {}))
                    return;
                const std::string text = "thread " + std::to_string(t) + " child " + std::to_string(i) + "\n";
                if (!cat.write(text))
                    return;
                cat.closeInput();
                std::string out;
                ChildProcess::Read r;
                while ((r = cat.readOutput(out, kLong)) == ChildProcess::Read::Data) {
                }
                if (r != ChildProcess::Read::Closed || out != text || !cat.wait(kLong) || cat.exitCode() != 0)
                    return;
                ++ok[t];
            }
        });
    for (auto& w : workers)
        w.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(ok[t], perThread) << "thread " << t;
}
