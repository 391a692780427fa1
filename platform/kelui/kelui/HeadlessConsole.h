#pragma once
#include "kelui/ConsoleDevice.h"

#include <string>
#include <string_view>
#include <vector>

namespace kel::ui {

// The console without a screen: tests feed its input, read what was written and
// press Ctrl+C. Text written advances the cursor (wrapping at the buffer width,
// scrolling at its height) but is kept as a transcript, not as a grid of cells.
class HeadlessConsole : public ConsoleDevice {
public:
    struct Write {
        std::string text;
        uint16_t attributes = 0;
    };
    struct Rect {
        int16_t left = 0, top = 0, right = 0, bottom = 0;
    };

    // Buffer 80 by 300 in light grey on black; a window of 80 by 25 that may grow to
    // 80 by 50.
    static constexpr ConsoleScreenInfo Initial{80, 300, 0, 0, 0x07, 80, 50};
    static constexpr Rect InitialWindow{0, 0, 79, 24};

    HeadlessConsole();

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
    bool hasWindow() const override;
    void show(int showState) override;
    void removeCloseCommand() override;

    void write(std::string_view text) override;
    int readChar() override;
    int readKey() override;

    // Test side.
    void feedInput(std::string_view text);
    // Ctrl+C in the window: sets the stop request when the break handler is installed
    // and returns whether it was (without a handler the press would end the process).
    bool pressCtrlC();
    // The next allocate fails with this code (0: it succeeds).
    void failAllocation(int error) { m_allocationError = error; }

    bool allocated() const { return m_allocated; }
    bool breakHandlerInstalled() const { return m_breakHandler; }
    int showState() const { return m_showState; }
    bool closeCommandRemoved() const { return m_closeRemoved; }
    Rect windowRect() const { return m_window; }
    int clearCount() const { return m_clears; }

    const std::string& output() const { return m_output; }   // all text ever written
    std::string shownText() const;                           // written since the last clear
    std::vector<std::string> lines() const;                  // output() by lines, ends dropped
    const std::vector<Write>& writes() const { return m_writes; }
    size_t unreadInput() const { return m_input.size() - m_inputPos; }

    // A fresh console: not allocated, nothing written or fed.
    void reset();

private:
    ConsoleScreenInfo m_screen = Initial;
    Rect m_window;
    bool m_allocated = false;
    int m_allocationError = 0;
    bool m_breakHandler = false;
    std::string m_title;
    int m_showState = 1;
    bool m_closeRemoved = false;
    int m_clears = 0;
    std::string m_output;
    size_t m_clearedAt = 0;   // length of m_output at the last clear
    std::vector<Write> m_writes;
    std::string m_input;
    size_t m_inputPos = 0;
};

} // namespace kel::ui
