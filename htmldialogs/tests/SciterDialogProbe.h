#pragma once
#include "SciterDialog.h"

#include <string>
#include <vector>

// A dialog that opens the protected members of the base to the tests and records
// what the base calls of it.
class SciterDialogProbe : public SciterDialog {
public:
    explicit SciterDialogProbe(CWnd* parent = nullptr) : SciterDialog(IDD_SCITER_DIALOG, parent) {}

    using SciterDialog::applyHtml;
    using SciterDialog::buildMainText;
    using SciterDialog::convertLogToHtml;
    using SciterDialog::getCheckBoxValue;
    using SciterDialog::getColorElementValue;
    using SciterDialog::getOrUpdateWindowSize;
    using SciterDialog::getValueFromElement;
    using SciterDialog::setCheckBoxValue;
    using SciterDialog::setColorElementValue;
    using SciterDialog::setDivValue;
    using SciterDialog::setElementValue;
    using SciterDialog::validateNumber;

    using SciterDialog::m_dialogName;
    using SciterDialog::m_eventsDetached;
    using SciterDialog::m_htmlFile;
    using SciterDialog::m_root;
    using SciterDialog::m_trackWindowSize;
    using SciterDialog::m_windowHeight;
    using SciterDialog::m_windowWidth;

    struct Key {
        UINT message;
        WPARAM key;
    };

    void initialize() override
    {
        ++initializeCalls;
        if (kel::ui::HtmlView* view = kel::ui::HtmlView::find(this))
            pageAtInitialize = view->root().html();
        if (restoreSize) {
            getOrUpdateWindowSize(&m_windowWidth, &m_windowHeight, false);
            m_trackWindowSize = true;
        }
    }
    void onCloseWindow() override
    {
        ++closeCalls;
        sizeAtClose = {m_windowWidth, m_windowHeight};
    }
    bool keyDown(UINT message, WPARAM wParam, LPARAM) override
    {
        keys.push_back({message, wParam});
        return consumeKeys;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 0x0080)  // WM_SETICON
            iconMessages.push_back({wParam, lParam});
        return SciterDialog::WindowProc(message, wParam, lParam);
    }

    bool restoreSize = false;
    bool consumeKeys = false;
    int initializeCalls = 0;
    int closeCalls = 0;
    std::string pageAtInitialize;
    std::pair<long, long> sizeAtClose{0, 0};
    std::vector<Key> keys;
    std::vector<std::pair<WPARAM, LPARAM>> iconMessages;
};
