#pragma once
#include "host/CThread.h"

#include <string>

// The progress text of scripts and parameter sheets: it keeps the addresses of a
// title and a text buffer, a shown or hidden request and a running flag, and runs a
// thread that only waits until it is finished. It puts nothing on the screen and
// never reads the buffers.
class CThreadedProgressText : public CThread {
public:
    CThreadedProgressText(const char* title, const char* text);
    ~CThreadedProgressText() override;   // finishes and joins the thread

    void showWindow(bool show);
    // Clears the running flag; the thread then ends.
    void finish();

    // Copies at most 99 bytes of the text into a buffer, cut before a partial UTF-8
    // character. The terminating zero goes behind each byte before the byte itself, so
    // that a reader on another thread always finds a terminated text.
    static void copyText(char (&buffer)[100], const std::string& text);

    bool isShown() const { return m_shown; }
    bool isRunning() const;
    const char* titleBuffer() const { return m_title; }
    const char* textBuffer() const { return m_text; }

protected:
    void Run() override;

private:
    const char* m_title;
    const char* m_text;
    bool m_shown = false;
    bool m_running = true;   // under m_mutex
};
