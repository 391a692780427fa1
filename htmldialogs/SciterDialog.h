#pragma once
#include "kelui/CDialog.h"
#include "kelui/HtmlView.h"
#include "objects/KelValue.h"

#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

class SciterHtmlGenerator;

// The empty dialog that the HTML dialogs of this library are made from: a sizable
// pop-up with caption and system menu whose whole client area is the page.
enum : long { IDD_SCITER_DIALOG = 102 };
// The dialog template of a template id; false when the library has none of that id.
bool sciterDialogTemplate(long templateId, DialogTemplate* out);

// The base of every HTML dialog: a modal dialog whose window is an HTML view. Its window
// procedure feeds the view, the dialog is the view's event handler, the page file is
// loaded when the window is created, and derived dialogs read and write the page's
// controls by id through the protected operations.
class SciterDialog : public CDialog, public kel::ui::HtmlEventHandler {
public:
    // A queued keyboard or window message on its way to a window.
    struct MSG {
        CWnd* hwnd = nullptr;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    // The icon that WM_SETICON carries (lParam points to it; it lives as long as the
    // process).
    struct Icon {
        std::string path;
        int width = 0;
        int height = 0;
    };
    // What WM_CREATE carries.
    struct CREATESTRUCT {
        CWnd* parent = nullptr;
        CRect rect;
        DWORD style = 0;
        std::string name;
    };

    SciterDialog(long templateId, CWnd* parent = nullptr);
    ~SciterDialog() override;
    SciterDialog(const SciterDialog&) = delete;
    SciterDialog& operator=(const SciterDialog&) = delete;

    // Full path of the page file (UTF-8).
    void setHtmlFile(std::string path);
    // Runs the dialog modally; the end code is not returned.
    void edit();

    // -1 when the template id names no template of this library.
    intptr_t DoModal() override;

    // ---- Message handling ------------------------------------------------------------
    // Keys go to keyDown, then to the view; true consumes the message.
    virtual bool PreTranslateMessage(MSG* msg);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    // Enter and the OK command never end an HTML dialog.
    void OnOK() override;

    // ---- For derived dialogs ----------------------------------------------------------
    // Called once the page has loaded (at window creation).
    virtual void initialize();
    virtual void onDelete();
    // Sets the program folder's images/Moravel.ico as the window's small icon.
    virtual void initIconResource();
    // Called at the close request, after the window size was saved.
    virtual void onCloseWindow();
    // Keyboard messages before the page sees them; true consumes the message.
    virtual bool keyDown(UINT message, WPARAM wParam, LPARAM lParam);

    // kelui's key hook: routes the keys of this window through PreTranslateMessage.
    bool PreTranslateKey(UINT message, int key) override;

protected:
    // Element values by id, searched from the window's root element; an id that matches
    // nothing gives an empty text and changes nothing.
    std::wstring getValueFromElement(std::wstring id);
    std::string getValueFromElement(std::string id);
    bool getCheckBoxValue(std::string id);
    void setElementValue(std::string id, std::wstring value);
    void setElementValue(std::string id, std::string value);
    void setCheckBoxValue(std::string id, bool checked);
    // Replaces the element's content with the HTML, or clears it when the HTML is empty.
    void setDivValue(std::string id, std::string html);
    // Colour controls hold CSS text; the program holds red + green * 256 + blue * 65536.
    void setColorElementValue(std::string id, long colour);
    long getColorElementValue(std::string id);

    // Puts HTML into an element with the insertion mode (kel::ui::HTML_REPLACE_CONTENT, ...);
    // empty HTML clears the element; the element is redrawn.
    void applyHtml(SciterHtmlGenerator& generator, kel::ui::HtmlElement target, int mode);
    void applyHtml(const std::string& html, kel::ui::HtmlElement target, int mode);
    // The element with that id under m_root; its content is replaced.
    void applyHtml(const std::string& html, std::string id);

    // Checks the number typed into a numeric input; text receives the input's text.
    KelValue validateNumber(std::string& text, kel::ui::HtmlElement input, const KelValue& previous);
    // Loads (save false) or stores the window size kept under m_dialogName.
    void getOrUpdateWindowSize(long* width, long* height, bool save);

    // The page's "#main" element (else root) as plain text.
    std::string buildMainText(kel::ui::HtmlElement root, bool structured);
    // A multi-line log as escaped HTML lines.
    std::string convertLogToHtml(const std::string& log);

    int OnCreate(CREATESTRUCT* create);
    void OnClose();

    std::string m_htmlFile;
    kel::ui::HtmlElement m_root;
    bool m_trackWindowSize = false;
    bool m_eventsDetached = false;
    std::string m_dialogName;
    long m_windowWidth = 600;
    long m_windowHeight = 800;
    long m_templateId;

private:
    friend struct SciterDialogInternals;

    // The colour a CSS colour text names, or 0; lower-cases text in place.
    long parseColor(std::wstring& text);
    // Lower-case colour name -> "#rrggbb".
    static const std::unordered_map<std::wstring, std::wstring>& colorNames();
    void collectRowsRecursive(kel::ui::HtmlElement element, std::vector<kel::ui::HtmlElement>& rows);
    void appendElementText(kel::ui::HtmlElement element, std::stringstream& out);
    // The element of that id under the window's root element; empty when none.
    kel::ui::HtmlElement findElement(const std::string& id);
};
