#include "kelui/CMFCRibbonBar.h"

#include "kelui/CCmdUI.h"
#include "kelui/CDC.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

namespace {

constexpr int kRibbonHeight = 140;
constexpr int kRibbonTabHeight = 24;
constexpr int kRibbonElementWidth = 90;

const xmlNode* ribbonChild(const xmlNode* node, const char* name)
{
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
            return c;
    return nullptr;
}

std::vector<const xmlNode*> ribbonChildren(const xmlNode* node, const char* name)
{
    std::vector<const xmlNode*> found;
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
            found.push_back(c);
    return found;
}

std::string ribbonText(const xmlNode* node)
{
    if (!node)
        return {};
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

} // namespace

// Reads the definition into categories; the first fault stops it.
class RibbonDefinitionReader {
public:
    std::string error;

    bool number(const xmlNode* node, const char* what, long long low, long long high, long long& value)
    {
        const std::string text = ribbonText(node);
        const char* end = text.data() + text.size();
        auto [ptr, status] = std::from_chars(text.data(), end, value);
        if (text.empty() || status != std::errc() || ptr != end || value < low || value > high) {
            error = std::string(what) + " is not a number in range: \"" + text + "\"";
            return false;
        }
        return true;
    }

    bool optionalNumber(const xmlNode* parent, const char* name, long long low, long long high, int& out)
    {
        const xmlNode* node = ribbonChild(parent, name);
        long long value = 0;
        if (!node)
            return true;
        if (!number(node, name, low, high, value))
            return false;
        out = static_cast<int>(value);
        return true;
    }

    bool element(const xmlNode* node, int depth, std::unique_ptr<CMFCRibbonBaseElement>& out)
    {
        using Kind = CMFCRibbonBaseElement::Kind;
        static const std::map<std::string, Kind> kinds = {
            {"Button", Kind::Button},     {"Button_Main", Kind::MainButton}, {"CheckBox", Kind::CheckBox}, {"Edit", Kind::Edit},
            {"ComboBox", Kind::ComboBox}, {"Slider", Kind::Slider},          {"Separator", Kind::Separator},
        };
        auto e = std::make_unique<CMFCRibbonBaseElement>();
        const std::string kindName = ribbonText(ribbonChild(node, "ELEMENT_NAME"));
        const auto kind = kinds.find(kindName);
        if (kind == kinds.end()) {
            error = "unknown element kind \"" + kindName + "\"";
            return false;
        }
        e->m_kind = kind->second;
        if (const xmlNode* id = ribbonChild(node, "ID"); id && ribbonChild(id, "VALUE")) {
            long long value = 0;
            if (!number(ribbonChild(id, "VALUE"), "ID", 0, 0xFFFF, value))
                return false;
            e->m_id = static_cast<UINT>(value);
        }
        e->m_text = ribbonText(ribbonChild(node, "TEXT"));
        e->m_keys = ribbonText(ribbonChild(node, "KEYS"));
        e->m_large = ribbonText(ribbonChild(node, "ALWAYS_LARGE")) == "TRUE";
        e->m_editText = ribbonText(ribbonChild(node, "EDIT_TEXT"));
        if (!optionalNumber(node, "WIDTH", 0, 4000, e->m_width))
            return false;
        for (const xmlNode* item : ribbonChildren(ribbonChild(node, "ITEMS"), "ITEM"))
            e->m_items.push_back(ribbonText(item));
        if (!optionalNumber(node, "SELECTION", -1, static_cast<long long>(e->m_items.size()) - 1, e->m_curSel))
            return false;
        if (e->m_curSel >= 0)
            e->m_editText = e->m_items[static_cast<size_t>(e->m_curSel)];
        if (!optionalNumber(node, "MIN", -1000000, 1000000, e->m_min) || !optionalNumber(node, "MAX", e->m_min, 1000000, e->m_max))
            return false;
        e->m_pos = e->m_min;
        if (!optionalNumber(node, "POS", e->m_min, e->m_max, e->m_pos))
            return false;
        const auto subs = ribbonChildren(ribbonChild(node, "ELEMENTS"), "ELEMENT");
        if (!subs.empty()) {
            // Drop-downs go two levels deep at most.
            if (depth >= 2) {
                error = "drop-down deeper than two levels under \"" + e->m_text + "\"";
                return false;
            }
            if (e->m_kind == Kind::Button)
                e->m_kind = Kind::MenuButton;
            for (const xmlNode* sub : subs) {
                std::unique_ptr<CMFCRibbonBaseElement> child;
                if (!element(sub, depth + 1, child))
                    return false;
                e->m_subItems.push_back(std::move(child));
            }
        }
        out = std::move(e);
        return true;
    }

    bool read(const xmlNode* root, std::vector<CMFCRibbonCategory>& categories)
    {
        if (!root || std::strcmp(reinterpret_cast<const char*>(root->name), "AFX_RIBBON") != 0) {
            error = "the root is not AFX_RIBBON";
            return false;
        }
        long long version = 0;
        if (!number(ribbonChild(ribbonChild(root, "HEADER"), "VERSION"), "VERSION", 1, 1, version))
            return false;
        const xmlNode* bar = ribbonChild(root, "RIBBON_BAR");
        for (const xmlNode* c : ribbonChildren(ribbonChild(bar, "CATEGORIES"), "CATEGORY")) {
            CMFCRibbonCategory category;
            category.name = ribbonText(ribbonChild(c, "NAME"));
            category.keys = ribbonText(ribbonChild(c, "KEYS"));
            for (const xmlNode* p : ribbonChildren(ribbonChild(c, "PANELS"), "PANEL")) {
                CMFCRibbonPanel panel;
                panel.name = ribbonText(ribbonChild(p, "NAME"));
                panel.keys = ribbonText(ribbonChild(p, "KEYS"));
                for (const xmlNode* e : ribbonChildren(ribbonChild(p, "ELEMENTS"), "ELEMENT")) {
                    std::unique_ptr<CMFCRibbonBaseElement> made;
                    if (!element(e, 0, made))
                        return false;
                    panel.elements.push_back(std::move(made));
                }
                category.panels.push_back(std::move(panel));
            }
            categories.push_back(std::move(category));
        }
        return true;
    }
};

// The element of one ribbon command for its update handler.
class CRibbonCmdUI : public CCmdUI {
public:
    CMFCRibbonBaseElement* element = nullptr;
    CWnd* bar = nullptr;
    void Enable(bool on) override
    {
        m_bEnableChanged = true;
        if (element->m_disabled != !on)
            bar->Invalidate();
        element->m_disabled = !on;
    }
    void SetCheck(int check) override
    {
        if (element->m_checked != (check != 0))
            bar->Invalidate();
        element->m_checked = check != 0;
    }
    void SetText(const std::string& text) override { element->m_text = text; }
};

bool CMFCRibbonBaseElement::SelectItem(int index)
{
    if (index < -1 || index >= static_cast<int>(m_items.size()))
        return false;
    m_curSel = index;
    m_editText = index >= 0 ? m_items[static_cast<size_t>(index)] : std::string();
    return true;
}

void CMFCRibbonBaseElement::SetPos(int pos)
{
    m_pos = std::clamp(pos, m_min, m_max);
}

bool CMFCRibbonBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateEx(0, "RibbonBar", "", style | WS_CHILD, CRect(0, 0, 0, kRibbonHeight), parent, id);
}

bool CMFCRibbonBar::LoadFromXML(const std::string& text, std::string* error)
{
    RibbonDefinitionReader reader;
    std::vector<CMFCRibbonCategory> categories;
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "ribbon.xml", "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    bool ok = false;
    if (!doc)
        reader.error = "not well-formed XML";
    else
        ok = reader.read(xmlDocGetRootElement(doc), categories);
    xmlFreeDoc(doc);
    if (!ok) {
        if (error)
            *error = reader.error;
        return false;
    }
    m_categories = std::move(categories);
    m_active = 0;
    Invalidate();
    return true;
}

const CMFCRibbonCategory* CMFCRibbonBar::GetCategory(int index) const
{
    return index >= 0 && index < GetCategoryCount() ? &m_categories[static_cast<size_t>(index)] : nullptr;
}

bool CMFCRibbonBar::SetActiveCategory(int index)
{
    if (!GetCategory(index))
        return false;
    m_active = index;
    Invalidate();
    return true;
}

namespace {

template <typename Visit>
bool eachRibbonElement(std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& elements, Visit&& visit)
{
    for (auto& e : elements) {
        if (visit(*e))
            return true;
        if (eachRibbonElement(const_cast<std::vector<std::unique_ptr<CMFCRibbonBaseElement>>&>(e->subItems()), visit))
            return true;
    }
    return false;
}

} // namespace

CMFCRibbonBaseElement* CMFCRibbonBar::FindByID(UINT id)
{
    CMFCRibbonBaseElement* found = nullptr;
    for (auto& category : m_categories)
        for (auto& panel : category.panels)
            if (eachRibbonElement(panel.elements, [&](CMFCRibbonBaseElement& e) {
                    if (e.GetID() != id)
                        return false;
                    found = &e;
                    return true;
                }))
                return found;
    return nullptr;
}

bool CMFCRibbonBar::clickElement(UINT id)
{
    CMFCRibbonBaseElement* e = id ? FindByID(id) : nullptr;
    if (!e || e->IsDisabled() || e->kind() == CMFCRibbonBaseElement::Kind::Separator)
        return false;
    CWnd* target = GetTopLevel();
    if (!target)
        return false;
    target->SendMessage(WM_COMMAND, id, 0);
    return true;
}

UINT CMFCRibbonBar::keyTip(const std::string& keys)
{
    for (size_t c = 0; c < m_categories.size(); ++c) {
        const std::string& prefix = m_categories[c].keys;
        if (prefix.empty() || keys.compare(0, prefix.size(), prefix) != 0)
            continue;
        SetActiveCategory(static_cast<int>(c));
        const std::string rest = keys.substr(prefix.size());
        UINT pressed = 0;
        for (auto& panel : m_categories[c].panels)
            if (eachRibbonElement(panel.elements, [&](CMFCRibbonBaseElement& e) {
                    if (e.GetKeys().empty() || e.GetKeys() != rest)
                        return false;
                    pressed = e.GetID();
                    return true;
                }))
                break;
        return pressed && clickElement(pressed) ? pressed : 0;
    }
    return 0;
}

LRESULT CMFCRibbonBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI) {
        CWnd* top = GetTopLevel();
        if (!top)
            return 0;
        for (auto& category : m_categories)
            for (auto& panel : category.panels)
                eachRibbonElement(panel.elements, [&](CMFCRibbonBaseElement& e) {
                    if (e.GetID() == 0 || e.kind() == CMFCRibbonBaseElement::Kind::Separator)
                        return false;
                    CRibbonCmdUI ui;
                    ui.element = &e;
                    ui.bar = this;
                    ui.m_nID = e.GetID();
                    ui.m_pOther = this;
                    ui.DoUpdate(top, true);
                    return false;
                });
        return 0;
    }
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
        dc.SetBkMode(TRANSPARENT);
        int x = client.left + 4;
        for (size_t c = 0; c < m_categories.size(); ++c) {
            const CRect tab(x, client.top, x + kRibbonElementWidth, client.top + kRibbonTabHeight);
            if (static_cast<int>(c) == m_active)
                dc.FillSolidRect(tab, GetSysColor(COLOR_WINDOW));
            dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
            dc.DrawText(m_categories[c].name, tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            x = tab.right;
        }
        if (const CMFCRibbonCategory* category = GetCategory(m_active)) {
            int left = client.left + 4;
            for (const auto& panel : category->panels) {
                int ex = left;
                for (const auto& e : panel.elements) {
                    const CRect cell(ex, client.top + kRibbonTabHeight + 4, ex + kRibbonElementWidth, client.bottom - 24);
                    if (e->IsChecked())
                        dc.FillSolidRect(cell.inflated(-2, -2), GetSysColor(COLOR_HIGHLIGHT));
                    dc.SetTextColor(GetSysColor(e->IsDisabled() ? COLOR_GRAYTEXT : (e->IsChecked() ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT)));
                    dc.DrawText(e->GetText(), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
                    ex = cell.right;
                }
                const CRect frame(left, client.top + kRibbonTabHeight + 2, std::max(ex, left + kRibbonElementWidth), client.bottom - 2);
                dc.frameRect(frame, GetSysColor(COLOR_BTNSHADOW));
                dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
                dc.DrawText(panel.name, CRect(frame.left, frame.bottom - 20, frame.right, frame.bottom), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                left = frame.right + 4;
            }
        }
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        const CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        CRect client;
        GetClientRect(&client);
        if (p.y < client.top + kRibbonTabHeight) {
            SetActiveCategory((p.x - client.left - 4) / kRibbonElementWidth);
            return 0;
        }
        if (const CMFCRibbonCategory* category = GetCategory(m_active)) {
            int left = client.left + 4;
            for (const auto& panel : category->panels) {
                for (size_t i = 0; i < panel.elements.size(); ++i)
                    if (p.x >= left + static_cast<int>(i) * kRibbonElementWidth && p.x < left + static_cast<int>(i + 1) * kRibbonElementWidth) {
                        clickElement(panel.elements[i]->GetID());
                        return 0;
                    }
                left += std::max<int>(1, static_cast<int>(panel.elements.size())) * kRibbonElementWidth + 4;
            }
        }
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
