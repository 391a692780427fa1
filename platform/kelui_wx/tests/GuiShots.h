#pragma once
// Helpers of the GUI tests: letting the toolkit settle and saving what the X server
// shows of a window for a person to check.
#include "kelui/CDC.h"
#include "kelui/CWnd.h"
#include "kelui_wx/WxBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace kel::ui::wx::test {

inline void settle(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i) {
        yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Saves build/gui-screenshots/<name>.png and returns its path.
inline std::filesystem::path screenshot(CWnd& window, const std::string& name)
{
    const auto folder = std::filesystem::path(KEL_BIN_DIR).parent_path() / "gui-screenshots";
    std::filesystem::create_directories(folder);
    const auto shot = folder / (name + ".png");
    std::filesystem::remove(shot);
    CRect area;
    window.GetWindowRect(&area);
    const CRect shown = screenRectOf(window);
    if (!shown.IsRectEmpty())
        area = shown;
    const std::string command = "import -window root -crop " + std::to_string(area.Width()) + "x" + std::to_string(area.Height()) + "+"
                                + std::to_string(area.left) + "+" + std::to_string(area.top) + " '" + shot.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return shot;
}

// Saves build/gui-screenshots/<name>.png of the whole screen and returns its path.
inline std::filesystem::path screenshotOfScreen(const std::string& name)
{
    const auto folder = std::filesystem::path(KEL_BIN_DIR).parent_path() / "gui-screenshots";
    std::filesystem::create_directories(folder);
    const auto shot = folder / (name + ".png");
    std::filesystem::remove(shot);
    EXPECT_EQ(std::system(("import -window root '" + shot.string() + "'").c_str()), 0);
    return shot;
}

// A screenshot read back, for its pixels.
class ShotPixels {
public:
    explicit ShotPixels(const std::filesystem::path& shot)
    {
        m_read = m_bitmap.loadFile(shot.string());
        m_bitmap.GetBitmap(&m_info);
        m_dc.SelectObject(&m_bitmap);
    }
    bool read() const { return m_read; }
    int width() const { return m_info.bmWidth; }
    int height() const { return m_info.bmHeight; }
    COLORREF at(int x, int y) const { return m_dc.GetPixel(x, y); }

private:
    CBitmap m_bitmap;
    BITMAP m_info;
    CDC m_dc;
    bool m_read = false;
};

} // namespace kel::ui::wx::test
