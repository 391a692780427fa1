#pragma once
// The screen of an HTML view: a web view (WebKitGTK) over the client area of the
// view's window. It shows the document, mirrors the program's changes into it as
// small script patches, runs page functions, and hands what the user does back to
// the view on the UI thread. The header keeps wx out of its includers.
#include "kelui/HtmlView.h"

#include <memory>
#include <optional>
#include <string>

namespace kel::ui::wx {

class WxHtmlScreen : public HtmlScreen {
public:
    explicit WxHtmlScreen(HtmlView& view);
    ~WxHtmlScreen() override;

    void changed(HtmlView& view, const HtmlElement& element, int what) override;
    void scrollToView(HtmlView& view, const HtmlElement& element) override;
    std::optional<HtmlValue> callFunction(HtmlView& view, const std::string& name,
                                          const std::vector<HtmlValue>& args) override;
    bool message(HtmlView& view, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // Puts the web view over the window once the window has its native.
    void attach();
    // The page is loaded, painted, and has every change of the program and reported
    // every input that reached it.
    bool settled() const;
    // A script run in the page; its text result (for tests).
    std::optional<std::string> runScript(const std::string& script);
    // Where an element is on the screen; empty when it is not shown.
    CRect screenRect(const HtmlElement& element);

    struct Impl;

private:
    std::shared_ptr<Impl> m;
};

} // namespace kel::ui::wx
