#include "exchange/MeshLabConnector.h"

#include "exchange/ExternalProgram.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A pymeshlab that keeps a log of its calls and appends the filter script's text to the
// mesh text; FAKE_MESHLAB_MODE makes it fail, hang or save nothing.
const char* kFakePymeshlab = R"(import os, time
LOG = os.environ["FAKE_MESHLAB_LOG"]
MODE = os.environ.get("FAKE_MESHLAB_MODE", "")

def _log(*parts):
    with open(LOG, "a", encoding="utf-8") as f:
        f.write("\t".join(parts) + "\n")

class MeshSet:
    def load_new_mesh(self, name):
        _log("load", name)
        with open(name, encoding="utf-8") as f:
            self.mesh = f.read()

    def load_filter_script(self, path):
        _log("script", path)
        with open(path, encoding="utf-8") as f:
            self.script = f.read()

    def apply_filter_script(self):
        if MODE == "fail":
            print("Applying filter... Failed: mesh has no faces")
        if MODE == "hang":
            time.sleep(120)
        self.mesh += self.script

    def save_current_mesh(self, name):
        _log("save", name)
        if MODE != "nosave":
            with open(name, "w", encoding="utf-8") as f:
                f.write(self.mesh)
)";

class MeshLabConnectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() /
               ("meshlab_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        external = root / "Moravel_External";
        fs::create_directories(root / "bin");
        fs::create_directories(root / "module");
        fs::create_directories(external / "Python");
        fs::create_directories(external / "MeshLab" / "Script");
        fs::create_directories(root / "work");
        fs::create_symlink("/usr/bin/python3", external / "Python" / "python");
        write(root / "module" / "pymeshlab.py", kFakePymeshlab);
        for (const char* name : {"RemoveDuplicate", "RemoveNonManifoldEdges", "Repair", "CloseHole",
                                 "selfIntersect", "nonManifold", "FindHole", "Smooth"})
            write(external / "MeshLab" / "Script" / (std::string(name) + ".mlx"), std::string(name) + "\n");
        setExternalProgramBase(root / "bin");
        ::setenv("PYTHONPATH", (root / "module").c_str(), 1);
        ::setenv("FAKE_MESHLAB_LOG", log().c_str(), 1);
        ::unsetenv("FAKE_MESHLAB_MODE");
    }
    void TearDown() override
    {
        setExternalProgramBase({});
        ::unsetenv("PYTHONPATH");
        ::unsetenv("FAKE_MESHLAB_LOG");
        ::unsetenv("FAKE_MESHLAB_MODE");
        fs::remove_all(root);
    }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string log() const { return (root / "work" / "calls.log").string(); }
    std::string work(const std::string& name) const { return (root / "work" / name).string(); }
    std::string script(const std::string& name) const
    {
        return (external / "MeshLab" / "Script" / (name + ".mlx")).string();
    }

    fs::path root, external;
};

TEST_F(MeshLabConnectorTest, RepairChainTakesTurnsAndEndsInTheSecondFile)
{
    const std::string first = work("first's \\ mesh.off"), second = work("second.off");
    write(first, "mesh\n");
    int32_t progress = -1;
    char text[100] = "x";
    bool stop = false;
    MeshLabConnector connector(&progress, text, &stop);
    std::string error = "old";
    EXPECT_TRUE(connector.repair(first, second, &error, ""));
    EXPECT_EQ(progress, 1000);
    EXPECT_STREQ(text, "Finished");
    EXPECT_EQ(error, "");
    EXPECT_EQ(read(second), "mesh\nRemoveDuplicate\nRemoveNonManifoldEdges\nRepair\nCloseHole\nCloseHole\n");
    std::string expected;
    const char* scripts[] = {"RemoveDuplicate", "RemoveNonManifoldEdges", "Repair", "CloseHole", "CloseHole"};
    for (int i = 0; i < 5; ++i) {
        const std::string& in = i % 2 == 0 ? first : second;
        const std::string& out = i % 2 == 0 ? second : first;
        expected += "load\t" + in + "\nscript\t" + script(scripts[i]) + "\nsave\t" + out + "\n";
    }
    // The name with a quote and a backslash arrives unchanged.
    EXPECT_EQ(read(log()), expected);
}

TEST_F(MeshLabConnectorTest, ChecksRunTheirScripts)
{
    struct Case {
        bool (MeshLabConnector::*check)(const std::string&, const std::string&, std::string*);
        const char* script;
    };
    const Case cases[] = {{&MeshLabConnector::getSelfIntersect, "selfIntersect"},
                          {&MeshLabConnector::getNotManifold, "nonManifold"},
                          {&MeshLabConnector::findHole, "FindHole"},
                          {&MeshLabConnector::closeHole, "CloseHole"}};
    write(work("in.off"), "faces\n");
    for (const Case& c : cases) {
        MeshLabConnector connector;
        std::string error;
        EXPECT_TRUE((connector.*c.check)(work("in.off"), work("out.off"), &error)) << c.script << error;
        EXPECT_EQ(read(work("out.off")), std::string("faces\n") + c.script + "\n");
    }
    // Another kind runs the script of that name.
    int32_t progress = 5;
    char text[100] = "";
    MeshLabConnector connector(&progress, text, nullptr);
    EXPECT_TRUE(connector.repair(work("in.off"), work("out.off"), nullptr, "Smooth"));
    EXPECT_EQ(read(work("out.off")), "faces\nSmooth\n");
    EXPECT_STREQ(text, "Smooth");
    EXPECT_EQ(progress, 5);
}

TEST_F(MeshLabConnectorTest, FailuresAreReported)
{
    struct Case {
        const char* mode;
        bool interpreter;
        const char* error;
    };
    const Case cases[] = {
        {"", false, "Could not connect to MeshLab, make sure external package is installed."},
        {"fail", true, "Failed to apply script"},
        {"nosave", true, "Failed to apply script"},
        {"hang", true, "Failed to apply script"},
    };
    write(work("in.off"), "faces\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        if (!c.interpreter)
            fs::remove(external / "Python" / "python");
        else if (!fs::exists(external / "Python" / "python"))
            fs::create_symlink("/usr/bin/python3", external / "Python" / "python");
        ::setenv("FAKE_MESHLAB_MODE", c.mode, 1);
        write(work("out.off"), "left from an earlier run");
        MeshLabConnector connector;
        connector.setTimeout(std::chrono::milliseconds(1500));
        std::string error;
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_FALSE(connector.findHole(work("in.off"), work("out.off"), &error));
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(30));
        EXPECT_EQ(error, c.error);
        if (std::string(c.mode) != "fail") {
            EXPECT_FALSE(fs::exists(work("out.off")));
        }
    }
}

TEST_F(MeshLabConnectorTest, StopSkipsTheRemainingSteps)
{
    write(work("first.off"), "mesh\n");
    int32_t progress = -1;
    char text[100] = "";
    bool stop = true;
    MeshLabConnector connector(&progress, text, &stop);
    EXPECT_FALSE(connector.repair(work("first.off"), work("second.off"), nullptr, ""));
    EXPECT_EQ(progress, 1000);
    EXPECT_STREQ(text, "Finished");
    EXPECT_FALSE(fs::exists(log())); // no step ran
    EXPECT_FALSE(fs::exists(work("second.off")));
}

} // namespace
