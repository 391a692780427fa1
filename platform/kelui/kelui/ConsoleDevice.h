#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kel::ui {

class HeadlessConsole;

// Text attributes: bits 0-2 the foreground colour (blue, green, red), bit 3 its
// intensity, bits 4-6 the background colour, bit 7 its intensity.
struct ConsoleScreenInfo {
    int16_t width = 0;             // buffer, in character cells
    int16_t height = 0;
    int16_t cursorX = 0;
    int16_t cursorY = 0;
    uint16_t attributes = 0;
    int16_t maxWindowWidth = 0;    // the largest window the screen allows
    int16_t maxWindowHeight = 0;
};

// The console of the process as the script console uses it: a screen buffer with
// colours and a cursor, a titled window, the standard output and input streams, and
// Ctrl+C turned into a stop request (ConsoleBreak).
class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;

    // Gives the process its console: 0, or an error code when it cannot.
    virtual int allocate() = 0;
    // Frees it: 0, or an error code.
    virtual int release() = 0;
    // From now on Ctrl+C sets the stop request instead of ending the process.
    virtual void installBreakHandler() = 0;

    virtual bool screenInfo(ConsoleScreenInfo& info) const = 0;
    virtual bool setBufferSize(int16_t width, int16_t height) = 0;
    virtual bool setAttributes(uint16_t attributes) = 0;
    // Absolute coordinates in the buffer, inclusive.
    virtual bool setWindowRect(int16_t left, int16_t top, int16_t right, int16_t bottom) = 0;
    // Fills the buffer with blanks in the current attributes; cursor to column 0, row 0.
    virtual bool clear() = 0;
    virtual bool setCursor(int16_t x, int16_t y) = 0;

    virtual void setTitle(const std::string& title) = 0;
    virtual std::string title() const = 0;
    // Whether a console window of the process can be found (shown or hidden).
    virtual bool hasWindow() const = 0;
    // 0 hides the window, 1 shows it normally; nothing without a window.
    virtual void show(int showState) = 0;
    // The window can no longer be closed from its own menu.
    virtual void removeCloseCommand() = 0;

    // Standard output, written at once, in the current attributes.
    virtual void write(std::string_view text) = 0;
    // The next byte of standard input; -1 at its end.
    virtual int readChar() = 0;
    // One key press without echo; -1 when none can come.
    virtual int readKey() = 0;

    // One line of standard input without its line end (LF or CR LF); false when the
    // input has ended before any character.
    bool readLine(std::string& line);

    // The device in force: the headless one unless a program installs another.
    static std::shared_ptr<ConsoleDevice> current();
    // Null restores the headless default.
    static void install(std::shared_ptr<ConsoleDevice> device);
    // The headless default, whether in force or not.
    static HeadlessConsole& headless();
};

} // namespace kel::ui
