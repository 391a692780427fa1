#include "kelui_wx/WxHtmlScreen.h"

#include "kelui_wx/PageScript.h"
#include "kelui_wx/WxNative.h"

#include "kelui/CWnd.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include <webkit2/webkit2.h>

#include <deque>
#include <map>

namespace kel::ui::wx {

namespace {

const char* const kBridgeScript =
#include "kelui_wx/BridgeScript.inc"
    ;

// Changes of the screen's own besides the view's bits.
constexpr int kScroll = 1 << 10;

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

wxString wxText(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

bool isCheckable(const HtmlElement& element)
{
    const std::string tag = element.tag();
    if (tag == "toggle")
        return true;
    if (tag != "input")
        return false;
    std::string type = element.attribute("type").value_or("");
    for (char& c : type)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return type == "checkbox" || type == "radio";
}

} // namespace

struct WxHtmlScreen::Impl : std::enable_shared_from_this<Impl> {
    HtmlView& view;
    wxWeakRef<wxWebView> web;
    wxWeakRef<wxWindow> host;
    bool dead = false;

    // The page: its load number, whether it reported itself ready and painted.
    uint64_t generation = 0;
    bool ready = false;
    bool painted = false;
    bool reloadPending = false;
    std::string baseUrl;
    std::vector<std::string> ownScripts;  // the inline scripts of the page as loaded

    // The program's changes not yet in the page, in the order of their first change.
    std::vector<std::pair<HtmlElement, int>> pending;
    std::map<uint64_t, size_t> pendingAt;
    std::vector<std::string> queuedCalls;
    bool flushScheduled = false;

    // The page's reports not yet handled.
    std::deque<std::string> inbox;
    bool inboxScheduled = false;
    int busy = 0;          // inside a script run that waits for its result
    bool processing = false;

    // While the dialog is offered a key: the page's share of it.
    bool offeringKey = false;
    bool pageAsked = false;

    explicit Impl(HtmlView& v) : view(v) {}

    // Runs a script whose result nobody waits for. Straight to WebKit: a result of
    // wx's own asynchronous runs would be taken by its next waiting run.
    void post(const std::string& script)
    {
        if (!web || script.empty())
            return;
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(web->GetNativeBackend()), script.data(),
                                            static_cast<gssize>(script.size()), nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    template <typename F>
    void later(F task)
    {
        std::weak_ptr<Impl> weak = weak_from_this();
        wxTheApp->CallAfter([weak, task] {
            if (auto self = weak.lock(); self && !self->dead)
                task(*self);
        });
    }

    // ---- Showing ----------------------------------------------------------------------------

    void attach()
    {
        if (web || dead || !view.window())
            return;
        wxWindow* parent = nativeWindowOf(*view.window());
        if (!parent)
            return;
        host = parent;
        wxWebView* w = wxWebView::New(parent, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 0), parent->GetClientSize(),
                                      wxWebViewBackendDefault, wxBORDER_NONE);
        if (!w)
            return;
        web = w;
        w->EnableContextMenu(false);
        w->EnableAccessToDevTools(false);
        // wx also makes the handler a global of the page under this name.
        w->AddScriptMessageHandler("kelChannel");
        w->AddUserScript(wxText(kBridgeScript), wxWEBVIEW_INJECT_AT_DOCUMENT_START);
        std::weak_ptr<Impl> weak = weak_from_this();
        w->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, [weak](wxWebViewEvent& e) {
            if (auto self = weak.lock(); self && !self->dead) {
                self->inbox.push_back(utf8(e.GetString()));
                self->scheduleInbox();
            }
        });
        w->Bind(wxEVT_WEBVIEW_NAVIGATING, [weak](wxWebViewEvent& e) {
            // The page stays the program's document: links lead nowhere.
            auto self = weak.lock();
            if (self && utf8(e.GetURL()) != self->baseUrl && e.GetURL() != wxWebViewDefaultURLStr)
                e.Veto();
        });
        parent->Bind(wxEVT_SIZE, &Impl::onHostSize, this);
        reloadPending = true;
        scheduleFlush();
    }

    void detach()
    {
        if (host)
            host->Unbind(wxEVT_SIZE, &Impl::onHostSize, this);
        if (web) {
            wxWebView* w = web;
            w->Hide();
            w->Destroy();
        }
        web = nullptr;
        host = nullptr;
    }

    void onHostSize(wxSizeEvent& e)
    {
        e.Skip();
        if (web && host)
            web->SetSize(0, 0, host->GetClientSize().x, host->GetClientSize().y);
    }

    void reload()
    {
        reloadPending = false;
        if (!web)
            return;
        ready = false;
        painted = false;
        pending.clear();
        pendingAt.clear();
        baseUrl = PageScript::folderUrl(view.baseFolder());
        web->SetPage(wxText(PageScript::withPolicy(view.screenMarkup(), generation, ownScripts)), wxText(baseUrl));
    }

    // ---- The program's changes --------------------------------------------------------------

    void note(const HtmlElement& element, int what)
    {
        if (what & HtmlScreen::Document) {
            // A new document: what the old page still reports is dropped.
            ++generation;
            // The page's own inline scripts are those of the document as it was read:
            // script that the program inserts later (from data) never runs.
            ownScripts.clear();
            for (const HtmlElement& script : view.root().selectAll("script"))
                if (!script.attribute("src"))
                    ownScripts.push_back(script.text());
            ready = false;
            painted = false;
            reloadPending = true;
            pending.clear();
            pendingAt.clear();
            queuedCalls.clear();
        } else if (element && what) {
            const auto [at, fresh] = pendingAt.emplace(element.uid(), pending.size());
            if (fresh)
                pending.emplace_back(element, what);
            else
                pending[at->second].second |= what;
        }
        scheduleFlush();
    }

    void scheduleFlush()
    {
        if (flushScheduled)
            return;
        flushScheduled = true;
        later([](Impl& self) {
            self.flushScheduled = false;
            self.flush();
        });
    }

    std::string patchScript()
    {
        std::string changes;
        for (const auto& [element, what] : pending) {
            const std::string uid = std::to_string(element.uid());
            std::vector<std::string> ops;
            if (what & HtmlScreen::Removed) {
                ops.push_back("{\"op\":\"remove\",\"uid\":" + uid + "}");
            } else {
                if (what & (HtmlScreen::Content | HtmlScreen::Attributes))
                    ops.push_back("{\"op\":\"markup\",\"uid\":" + uid + ",\"content\":"
                                  + ((what & HtmlScreen::Content) ? "true" : "false")
                                  + ",\"html\":" + PageScript::quote(view.screenMarkup(element)) + "}");
                if (what & (HtmlScreen::State | HtmlScreen::Content | HtmlScreen::Attributes)) {
                    const unsigned state = element.state();
                    ops.push_back("{\"op\":\"state\",\"uid\":" + uid + ",\"checked\":"
                                  + ((state & HTML_STATE_CHECKED) ? "true" : "false") + ",\"disabled\":"
                                  + ((state & HTML_STATE_DISABLED) ? "true" : "false") + "}");
                }
                if ((what & (HtmlScreen::Value | HtmlScreen::Content)) && !isCheckable(element)) {
                    const std::string tag = element.tag();
                    if (tag == "input" || tag == "select" || tag == "textarea" || tag == "reactor")
                        ops.push_back("{\"op\":\"value\",\"uid\":" + uid + ",\"v\":" + PageScript::encode(element.value()) + "}");
                }
                if (what & kScroll)
                    ops.push_back("{\"op\":\"scroll\",\"uid\":" + uid + "}");
            }
            for (const auto& op : ops) {
                if (!changes.empty())
                    changes += ',';
                changes += op;
            }
        }
        pending.clear();
        pendingAt.clear();
        return changes.empty() ? std::string() : "kel.patch([" + changes + "]);";
    }

    void flush()
    {
        if (dead)
            return;
        attach();
        if (!web)
            return;
        if (reloadPending)
            reload();
        if (!ready || busy)
            return;
        std::string script = patchScript();
        for (const auto& call : queuedCalls)
            script += call + ";";
        queuedCalls.clear();
        if (!script.empty())
            post(script);
    }

    std::optional<HtmlValue> call(const std::string& name, const std::vector<HtmlValue>& args)
    {
        attach();
        if (!web)
            return std::nullopt;
        if (reloadPending)
            reload();
        if (!ready) {
            // The page's script is not running yet: the call waits for it.
            queuedCalls.push_back(PageScript::callScript(name, args));
            return std::nullopt;
        }
        std::string script = patchScript();
        for (const auto& queued : queuedCalls)
            script += queued + ";";
        queuedCalls.clear();
        script += PageScript::callScript(name, args);
        wxString output;
        auto keep = shared_from_this();
        ++busy;
        const bool ran = web->RunScript(wxText(script), &output);
        --busy;
        if (!inbox.empty())
            scheduleInbox();
        return PageScript::callResult(ran, utf8(output));
    }

    // ---- The page's reports -----------------------------------------------------------------

    void scheduleInbox()
    {
        if (inboxScheduled)
            return;
        inboxScheduled = true;
        later([](Impl& self) {
            self.inboxScheduled = false;
            self.processInbox();
        });
    }

    void processInbox()
    {
        if (busy || processing)
            return;
        auto keep = shared_from_this();
        processing = true;
        while (!inbox.empty() && !dead) {
            const std::string text = std::move(inbox.front());
            inbox.pop_front();
            if (auto message = PageScript::parse(text); message && message->kind == PageScript::Json::Object)
                handle(*message);
        }
        processing = false;
        if (!dead)
            flush();
    }

    HtmlElement elementOf(const PageScript::Json& message)
    {
        const double uid = message.numberOf("uid");
        return uid > 0 ? view.elementByUid(static_cast<uint64_t>(uid)) : HtmlElement();
    }

    void handle(const PageScript::Json& message)
    {
        const std::string kind = message.textOf("k");
        if (static_cast<uint64_t>(message.numberOf("g")) != generation || generation == 0) {
            return;
        }
        if (kind == "ready") {
            ready = true;
            flush();
        } else if (kind == "painted") {
            painted = true;
            auto* top = web ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(web)) : nullptr;
            if (top && top->IsActive() && !web->HasFocus())
                web->SetFocus();
        } else if (kind == "change") {
            if (HtmlElement element = elementOf(message))
                userChange(element, message.get("v") ? PageScript::decode(*message.get("v")) : HtmlValue());
        } else if (kind == "click") {
            if (HtmlElement element = elementOf(message)) {
                if (const PageScript::Json* was = message.get("was"); was && was->kind == PageScript::Json::Bool)
                    // The page changed the state already; the view's click changes it again.
                    view.userChecked(element, was->boolean);
                view.click(element);
            }
        } else if (kind == "dblclick") {
            if (HtmlElement element = elementOf(message))
                view.doubleClick(element);
        } else if (kind == "menu") {
            if (HtmlElement element = elementOf(message))
                view.contextMenu(element);
        } else if (kind == "call") {
            nativeCall(message);
        } else if (kind == "key") {
            const auto flag = [&](const char* name) { return message.get(name) && message.get(name)->boolean; };
            offerKey(static_cast<int>(message.numberOf("vk")), flag("down"), flag("used"));
        } else if (kind == "unused") {
            dialogKey(static_cast<int>(message.numberOf("vk")));
        }
    }

    // A value the user changed: stored without echo, then the events and change
    // handlers that a change of the view sends.
    void userChange(HtmlElement element, const HtmlValue& value)
    {
        std::vector<std::pair<HtmlElement, std::string>> handlers;
        for (HtmlElement e = element; e; e = e.parent())
            if (auto text = e.attribute("onchange"))
                handlers.emplace_back(e, *text);
        view.userValue(element, value);
        view.sendEvent(element, element.tag() == "select" ? HTML_SELECT_SELECTION_CHANGED : HTML_EDIT_VALUE_CHANGED);
        for (const auto& [holder, text] : handlers) {
            if (dead)
                return;
            view.callNative("sendMessage", {HtmlValue::fromString(text)}, nullptr, holder);
        }
    }

    void nativeCall(const PageScript::Json& message)
    {
        std::vector<HtmlValue> args;
        if (const PageScript::Json* list = message.get("args"); list && list->kind == PageScript::Json::Array)
            for (const auto& item : list->items)
                args.push_back(PageScript::decode(item));
        HtmlValue result;
        const bool handled = view.callNative(message.textOf("name"), args, &result, elementOf(message));
        const double reply = message.numberOf("reply");
        if (reply > 0 && !dead && web && ready) {
            const std::string answer = handled ? "{\"v\":" + PageScript::encode(result) + "}" : std::string("{}");
            post("kel.reply(" + std::to_string(static_cast<long long>(reply)) + "," + answer + ");");
        }
    }

    // ---- Keys -------------------------------------------------------------------------------

    // The dialog's keyboard path: the windows' key filters from the view's window up;
    // what none of them takes goes to the page and, unused there, to the dialog. A
    // key the page used already (a new line in a text area) is only shown to them.
    void offerKey(int key, bool down, bool used)
    {
        CWnd* window = view.window();
        if (!window || !CWnd::isLive(window))
            return;
        auto filtered = [&](UINT message) {
            offeringKey = true;
            pageAsked = false;
            bool consumed = false;
            for (CWnd* w = window; w && !consumed; w = w->GetParent())
                consumed = w->PreTranslateKey(message, key);
            offeringKey = false;
            return consumed && !pageAsked;
        };
        if (!down || used) {
            filtered(down ? WM_KEYDOWN : WM_KEYUP);
            return;
        }
        if (filtered(WM_KEYDOWN) || dead)
            return;
        if (!pageAsked && (filtered(WM_CHAR) || dead))
            return;
        if (web && ready)
            post("kel.keyDefault(" + std::to_string(key) + ");");
    }

    void dialogKey(int key)
    {
        CWnd* window = view.window();
        if (!window || !CWnd::isLive(window))
            return;
        CWnd* dialog = window;
        while (dialog && dialog->className() != "#32770" && dialog->GetParent())
            dialog = dialog->GetParent();
        if (dialog)
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(key == VK_RETURN ? IDOK : IDCANCEL, BN_CLICKED), 0);
    }
};

WxHtmlScreen::WxHtmlScreen(HtmlView& view) : m(std::make_shared<Impl>(view))
{
    m->attach();
}

WxHtmlScreen::~WxHtmlScreen()
{
    m->dead = true;
    m->detach();
}

void WxHtmlScreen::changed(HtmlView&, const HtmlElement& element, int what)
{
    m->note(element, what);
}

void WxHtmlScreen::scrollToView(HtmlView&, const HtmlElement& element)
{
    m->note(element, kScroll);
}

std::optional<HtmlValue> WxHtmlScreen::callFunction(HtmlView&, const std::string& name, const std::vector<HtmlValue>& args)
{
    return m->call(name, args);
}

bool WxHtmlScreen::message(HtmlView&, UINT message, WPARAM, LPARAM, LRESULT*)
{
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
    case WM_SHOWWINDOW:
        m->attach();
        return false;
    case WM_DESTROY:
        m->dead = true;
        m->detach();
        return false;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
        // A key the dialog offers while it came from the page: the page takes it.
        if (m->offeringKey) {
            m->pageAsked = true;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void WxHtmlScreen::attach()
{
    m->attach();
}

bool WxHtmlScreen::settled() const
{
    return m->web && m->ready && m->painted && !m->reloadPending && m->pending.empty() && m->queuedCalls.empty()
           && m->inbox.empty() && !m->processing;
}

std::optional<std::string> WxHtmlScreen::runScript(const std::string& script)
{
    if (!m->web || !m->ready)
        return std::nullopt;
    wxString output;
    auto keep = m;
    ++m->busy;
    const bool ran = m->web->RunScript(wxText(script), &output);
    --m->busy;
    if (!m->inbox.empty())
        m->scheduleInbox();
    if (!ran)
        return std::nullopt;
    return utf8(output);
}

CRect WxHtmlScreen::screenRect(const HtmlElement& element)
{
    if (!element || !m->web)
        return CRect();
    const auto answer = runScript("kel.rectOf(" + std::to_string(element.uid()) + ")");
    const auto rect = answer ? PageScript::parse(*answer) : std::nullopt;
    if (!rect || rect->kind != PageScript::Json::Array || rect->items.size() != 4)
        return CRect();
    const wxPoint origin = m->web->ClientToScreen(wxPoint(0, 0));
    const int left = origin.x + static_cast<int>(rect->items[0].number);
    const int top = origin.y + static_cast<int>(rect->items[1].number);
    return CRect(left, top, left + static_cast<int>(rect->items[2].number), top + static_cast<int>(rect->items[3].number));
}

namespace {

WxHtmlScreen* screenOf(const CWnd& window)
{
    HtmlView* view = HtmlView::find(&window);
    return view ? dynamic_cast<WxHtmlScreen*>(view->screen()) : nullptr;
}

} // namespace

bool htmlSettled(CWnd& window)
{
    WxHtmlScreen* screen = screenOf(window);
    return screen && screen->settled();
}

std::optional<std::string> runPageScript(CWnd& window, const std::string& script)
{
    WxHtmlScreen* screen = screenOf(window);
    return screen ? screen->runScript(script) : std::nullopt;
}

CRect screenRectOf(const HtmlElement& element)
{
    HtmlView* view = element.view();
    auto* screen = view ? dynamic_cast<WxHtmlScreen*>(view->screen()) : nullptr;
    return screen ? screen->screenRect(element) : CRect();
}

void attachHtmlScreen(CWnd& window)
{
    if (HtmlView* view = HtmlView::find(&window))
        if (auto* screen = dynamic_cast<WxHtmlScreen*>(view->screen()))
            screen->attach();
}

} // namespace kel::ui::wx
