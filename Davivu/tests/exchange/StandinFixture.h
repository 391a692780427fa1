#pragma once
#include "exchange/ExternalProgram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

// Installs the stand-in programs into a temporary Moravel_External and points the
// lookup at it; the stand-ins take their behaviour from STANDIN_MODE.
class StandinFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        root = std::filesystem::temp_directory_path() / ("standins_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(work());
        install("geometry_standin", "Geometry/Geometry");
        install("gslib_standin", "GsLib/sgsim");
        install("gslib_standin", "GsLib/kt3d");
        install("gslib_standin", "GsLib/ik3d");
        install("sgems_standin", "SGemsConsole/console");
        setExternalProgramBase(root / "bin");
        ::setenv("STANDIN_DIR", work().c_str(), 1);
        mode("");
    }
    void TearDown() override
    {
        setExternalProgramBase({});
        ::unsetenv("STANDIN_DIR");
        ::unsetenv("STANDIN_MODE");
        std::filesystem::remove_all(root);
    }

    void install(const std::string& standin, const std::string& name)
    {
        const auto target = root / "Moravel_External" / name;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::filesystem::path(KEL_STANDIN_DIR) / standin, target,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static void mode(const std::string& m) { ::setenv("STANDIN_MODE", m.c_str(), 1); }
    std::filesystem::path work() const { return root / "work"; }
    std::string file(const std::string& name) const { return (work() / name).string(); }
    std::string read(const std::string& name) const
    {
        std::ifstream in(work() / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void gate(const std::string& name) const { std::ofstream(work() / name) << "open\n"; }

    // Waits for a condition that the stand-in's progress makes true; gives up (and fails
    // the test) only after a long safety limit, so the outcome never depends on speed.
    static bool eventually(const std::function<bool()>& condition)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The process id a stand-in reports when it starts to block.
    int blockingPid() const
    {
        if (!eventually([&] { return std::filesystem::exists(work() / "blocking"); }))
            return -1;
        return std::stoi(read("blocking"));
    }
    static bool processGone(int pid) { return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH; }

    std::filesystem::path root;
};

// Runs a watcher beside the operation under test and joins it.
class Watcher {
public:
    explicit Watcher(std::function<void()> body) : m_thread(std::move(body)) {}
    ~Watcher() { m_thread.join(); }

private:
    std::thread m_thread;
};
