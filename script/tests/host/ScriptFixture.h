#pragma once
#include "host/ScriptConsole.h"
#include "host/ScriptEngine.h"
#include "host/ScriptHost.h"
#include "objects/ScriptObject.h"

#include "kelui/ConsoleDevice.h"
#include "kelui/HeadlessConsole.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// An engine configured by the host, a headless console and a script folder of its
// own; the host's clock advances one millisecond per reading.
class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptConsole::instance().close();
        ScriptConsole::clearBreak();
        kel::ui::ConsoleDevice::install(nullptr);
        console().reset();
        s_ticks = 0;
        ScriptHost::setClock([] { return ++s_ticks; });
        ScriptHost::setRunTimeLimit(ScriptHost::DefaultRunTimeLimit);
        ScriptHost::instance().breakpoints.clear();

        m_folder = std::filesystem::temp_directory_path()
                   / ("script-host-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        SetPath(m_folder.string());

        engine = AngelScript::asCreateScriptEngine(ANGELSCRIPT_VERSION);
        ASSERT_NE(engine, nullptr);
        context = ConfigureScriptEngine(engine);
        ASSERT_NE(context, nullptr);
    }

    void TearDown() override
    {
        if (context)
            context->Release();
        if (engine)
            engine->ShutDownAndRelease();
        ScriptObject::m_before = nullptr;
        ScriptObject::m_after = nullptr;
        ScriptHost::setClock(nullptr);
        ScriptHost::setRunTimeLimit(ScriptHost::DefaultRunTimeLimit);
        ScriptHost::instance().breakpoints.clear();
        ScriptHost::instance().currentContext = nullptr;
        ScriptConsole::instance().close();
        ScriptConsole::clearBreak();
        console().reset();
        std::filesystem::remove_all(m_folder);
    }

    static kel::ui::HeadlessConsole& console() { return kel::ui::ConsoleDevice::headless(); }
    static ScriptHost& host() { return ScriptHost::instance(); }

    // Builds the text and runs the function through RunScript; the state it returns.
    int run(const std::string& text, const char* declaration = "void main()")
    {
        if (!CompileScript(engine, text)) {
            ADD_FAILURE() << "does not build: " << messages();
            return -100;
        }
        AngelScript::asIScriptFunction* function =
            engine->GetModule("main")->GetFunctionByDecl(declaration);
        if (!function) {
            ADD_FAILURE() << "no function " << declaration;
            return -100;
        }
        const int prepared = context->Prepare(function);
        if (prepared < 0)
            return prepared;
        return RunScript(context);
    }

    // What "void main()" printed to the console.
    std::string printed(const std::string& body)
    {
        const size_t before = console().output().size();
        const int state = run("void main() {\n" + body + "\n}\n");
        EXPECT_EQ(state, AngelScript::asEXECUTION_FINISHED) << body;
        return console().output().substr(before);
    }

    std::string messages() const
    {
        std::string all;
        for (const auto& text : ScriptHost::instance().messageTexts)
            all += text;
        return all;
    }

    std::filesystem::path folder() const { return m_folder; }

    AngelScript::asIScriptEngine* engine = nullptr;
    AngelScript::asIScriptContext* context = nullptr;
    static inline uint32_t s_ticks = 0;

private:
    std::filesystem::path m_folder;
};
