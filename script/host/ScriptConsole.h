#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kel::ui {
class ConsoleDevice;
}

// The console in which scripts print, read and colour text. One instance per process
// (instance()); the console is allocated on first use through the console device in
// force and released when the library is unloaded. Ctrl+C or Ctrl+Break in it becomes
// a request to stop the running script (isBreakRequested).
class ScriptConsole {
public:
    // Bits of info() and applySettings().
    enum Setting : int { BufferHeight = 1, BufferWidth = 2, Attributes = 4, MaxWindowHeight = 8 };

    static ScriptConsole& instance();

    ScriptConsole();
    ~ScriptConsole();   // close()
    ScriptConsole(const ScriptConsole&) = delete;
    ScriptConsole& operator=(const ScriptConsole&) = delete;

    // 1 when a console was allocated now; 0 when one already was or it failed
    // (lastError() then says why).
    int open();
    void close();
    // Opens the console when needed, applies the recorded settings and routes the
    // script's standard streams to it.
    void attach();
    // Blanks every cell in the current attributes; cursor to column 0, row 0.
    bool clear();
    // Whether the console has a window of its own.
    bool findWindow() const;
    void removeCloseCommand();
    void setTitle(const std::string& title);
    // 0 hides the window, 1 shows it normally.
    void show(int showState);
    // 1 buffer height, 2 buffer width, 4 current attributes, 8 largest window height;
    // 0 for other kinds or without a console.
    int info(int kind) const;
    int applySettings(int bits);
    void setCursor(int x, int y);
    void setForegroundColour(int colour);
    void setBackgroundColour(int colour);
    void setForegroundIntensity(bool on);
    void setBackgroundIntensity(bool on);

    // Standard output and input of the scripts.
    void write(std::string_view text);
    bool readLine(std::string& line);
    int readKey();

    static bool isBreakRequested();
    static void clearBreak();

    bool allocated() const { return m_consoleAllocated; }
    int attached() const { return m_attached; }
    int lastError() const { return m_lastError; }

private:
    uint16_t currentAttributes() const;
    void setAttributes(uint16_t attributes);

    // Kept for the life of the console so that the device outlives it.
    std::shared_ptr<kel::ui::ConsoleDevice> m_device;
    bool m_consoleAllocated = false;
    int m_attached = 0;
    int16_t m_width = 0;
    int16_t m_height = 0;
    uint16_t m_attributes = 0;
    int16_t m_maxWindowHeight = 0;
    int m_lastError = 0;
};
