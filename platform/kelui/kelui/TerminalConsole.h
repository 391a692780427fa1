#pragma once
#include "kelui/ConsoleDevice.h"

#include <string>

namespace kel::ui {

// The console of a program started from a terminal: text goes to the output
// descriptor, colours, cursor, clearing and the title become ANSI sequences, input
// comes from the input descriptor, and Ctrl+C (SIGINT) sets the stop request.
// Without a terminal on the output nothing can be allocated; text is still written,
// without sequences. A terminal's size is its own: buffer size and window
// rectangle requests are accepted and change nothing, and it has no window of the
// program's to show, hide or strip of its Close command.
class TerminalConsole : public ConsoleDevice {
public:
    explicit TerminalConsole(int inputFd = 0, int outputFd = 1);

    int allocate() override;
    int release() override;
    void installBreakHandler() override;

    bool screenInfo(ConsoleScreenInfo& info) const override;
    bool setBufferSize(int16_t width, int16_t height) override;
    bool setAttributes(uint16_t attributes) override;
    bool setWindowRect(int16_t left, int16_t top, int16_t right, int16_t bottom) override;
    bool clear() override;
    bool setCursor(int16_t x, int16_t y) override;

    void setTitle(const std::string& title) override;
    std::string title() const override;
    bool hasWindow() const override { return false; }
    void show(int) override {}
    void removeCloseCommand() override {}

    void write(std::string_view text) override;
    int readChar() override;
    int readKey() override;

    // The select-graphic-rendition sequence of console attributes.
    static std::string sgr(uint16_t attributes);

private:
    bool emit(std::string_view sequence);

    int m_in;
    int m_out;
    bool m_allocated = false;
    uint16_t m_attributes = 0x07;
    int16_t m_cursorX = 0;
    int16_t m_cursorY = 0;
    std::string m_title;
};

} // namespace kel::ui
