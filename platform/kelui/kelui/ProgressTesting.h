#pragma once
// For tests only: writes into a progress window's targets the way a progress record
// does (every change announced, the display run before the stop flag is read), for
// layers below the record's library.
#include "kelui/ProgressWindow.h"

#include "kelplat/ProgressSignal.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace kel::ui::test {

class ProgressRecordWriter {
public:
    explicit ProgressRecordWriter(ProgressWindow& window) : m_window(window) {}

    void value(int32_t v)
    {
        std::atomic_ref<int32_t>(*m_window.valueTarget()).store(v);
        kel::progressChanged();
    }
    void text(const std::string& t) { store(m_window.textTarget(), t); }
    void title(const std::string& t) { store(m_window.titleTarget(), t); }
    bool stop()
    {
        kel::pumpProgress();
        return std::atomic_ref<bool>(*m_window.stopTarget()).load();
    }

private:
    static void store(char* target, const std::string& t)
    {
        {
            std::lock_guard lock(kel::progressTextMutex());
            std::strncpy(target, t.c_str(), 99);
            target[99] = '\0';
        }
        kel::progressChanged();
    }
    ProgressWindow& m_window;
};

} // namespace kel::ui::test
