#include "kelui/CMenu.h"

#include "kelui/CWnd.h"
#include "kelui/WindowBackend.h"

#include <algorithm>
#include <cctype>

namespace {

// The words of a MENU resource: quoted texts, names and numbers, commas and braces.
struct MenuToken {
    enum Kind { Text, Word, Comma, End } kind = End;
    std::string value;
};

class MenuTokens {
public:
    explicit MenuTokens(const std::string& text) : m_text(text) {}

    MenuToken next()
    {
        skip();
        MenuToken token;
        if (m_at >= m_text.size())
            return token;
        const char c = m_text[m_at];
        if (c == ',') {
            ++m_at;
            token.kind = MenuToken::Comma;
            return token;
        }
        if (c == '"') {
            token.kind = MenuToken::Text;
            ++m_at;
            while (m_at < m_text.size()) {
                if (m_text[m_at] == '"') {
                    if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '"') {
                        token.value += '"';
                        m_at += 2;
                        continue;
                    }
                    ++m_at;
                    return unescape(token);
                }
                token.value += m_text[m_at++];
            }
            m_bad = true;
            return MenuToken();
        }
        if (c == '{' || c == '}') {
            ++m_at;
            token.kind = MenuToken::Word;
            token.value = c == '{' ? "BEGIN" : "END";
            return token;
        }
        token.kind = MenuToken::Word;
        while (m_at < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_at])) && m_text[m_at] != ','
               && m_text[m_at] != '"' && m_text[m_at] != '{' && m_text[m_at] != '}')
            token.value += m_text[m_at++];
        return token;
    }

    MenuToken peek()
    {
        const size_t at = m_at;
        MenuToken token = next();
        m_at = at;
        return token;
    }

    bool bad() const { return m_bad; }

private:
    void skip()
    {
        while (m_at < m_text.size()) {
            if (std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
                ++m_at;
            } else if (m_text.compare(m_at, 2, "//") == 0) {
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    ++m_at;
            } else {
                break;
            }
        }
    }

    // \t in a resource text is a tab (the shortcut column).
    static MenuToken unescape(MenuToken token)
    {
        std::string out;
        for (size_t i = 0; i < token.value.size(); ++i) {
            if (token.value[i] == '\\' && i + 1 < token.value.size() && token.value[i + 1] == 't') {
                out += '\t';
                ++i;
            } else {
                out += token.value[i];
            }
        }
        token.value = out;
        return token;
    }

    const std::string& m_text;
    size_t m_at = 0;
    bool m_bad = false;
};

bool parseMenuBlock(MenuTokens& tokens, CMenu& menu, const std::function<std::optional<UINT>(const std::string&)>& idOf)
{
    if (tokens.next().value != "BEGIN")
        return false;
    for (;;) {
        const MenuToken head = tokens.next();
        if (head.kind == MenuToken::End || tokens.bad())
            return false;
        if (head.value == "END")
            return true;
        if (head.value == "MENUITEM") {
            const MenuToken text = tokens.next();
            if (text.kind == MenuToken::Word && text.value == "SEPARATOR") {
                menu.AppendMenu(MF_SEPARATOR);
                continue;
            }
            if (text.kind != MenuToken::Text || tokens.next().kind != MenuToken::Comma)
                return false;
            const MenuToken name = tokens.next();
            if (name.kind != MenuToken::Word)
                return false;
            std::optional<UINT> id;
            if (!name.value.empty() && std::all_of(name.value.begin(), name.value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                id = static_cast<UINT>(std::stoul(name.value));
            else if (idOf)
                id = idOf(name.value);
            if (!id)
                return false;
            UINT flags = MF_STRING;
            while (tokens.peek().kind == MenuToken::Comma) {
                tokens.next();
                const std::string option = tokens.next().value;
                if (option == "CHECKED")
                    flags |= MF_CHECKED;
                else if (option == "GRAYED")
                    flags |= MF_GRAYED;
                else if (option == "INACTIVE")
                    flags |= MF_DISABLED;
                else if (option != "MENUBARBREAK" && option != "MENUBREAK" && option != "HELP")
                    return false;
            }
            menu.AppendMenu(flags, *id, text.value);
            continue;
        }
        if (head.value == "POPUP") {
            const MenuToken text = tokens.next();
            if (text.kind != MenuToken::Text)
                return false;
            UINT flags = MF_POPUP;
            while (tokens.peek().kind == MenuToken::Comma) {
                tokens.next();
                const std::string option = tokens.next().value;
                if (option == "GRAYED")
                    flags |= MF_GRAYED;
                else if (option == "INACTIVE")
                    flags |= MF_DISABLED;
            }
            CMenu sub;
            sub.CreatePopupMenu();
            if (!parseMenuBlock(tokens, sub, idOf))
                return false;
            menu.AppendMenu(flags, &sub, text.value);
            continue;
        }
        return false;
    }
}

} // namespace

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

bool CMenu::CreateMenu()
{
    if (m_exists)
        return false;
    m_exists = true;
    m_popup = false;
    return true;
}

bool CMenu::CreatePopupMenu()
{
    if (m_exists)
        return false;
    m_exists = true;
    m_popup = true;
    return true;
}

bool CMenu::DestroyMenu()
{
    const bool was = m_exists;
    m_items.clear();
    m_exists = false;
    return was;
}

bool CMenu::loadResourceText(const std::string& text, const std::function<std::optional<UINT>(const std::string&)>& idOf)
{
    m_items.clear();
    m_exists = true;
    MenuTokens tokens(text);
    // An optional head: "<name> MENU" or "<name> MENUEX", then the block.
    if (tokens.peek().value != "BEGIN") {
        tokens.next();
        const std::string kind = tokens.next().value;
        if (kind != "MENU" && kind != "MENUEX") {
            m_items.clear();
            return false;
        }
        while (tokens.peek().kind == MenuToken::Word && tokens.peek().value != "BEGIN")
            tokens.next();
    }
    if (!parseMenuBlock(tokens, *this, idOf) || tokens.next().kind != MenuToken::End) {
        m_items.clear();
        return false;
    }
    return true;
}

void CMenu::fill(Item& item, UINT flags, UINT id, const std::string& text)
{
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MFT_RADIOCHECK | MF_BITMAP | MF_OWNERDRAW);
    item.id = (flags & MF_SEPARATOR) ? 0 : id;
    item.text = (flags & MF_SEPARATOR) ? std::string() : text;
}

bool CMenu::AppendMenu(UINT flags, UINT id, const std::string& text)
{
    if (!m_exists || (flags & MF_POPUP))
        return false;
    Item item;
    fill(item, flags, id, text);
    m_items.push_back(std::move(item));
    return true;
}

bool CMenu::AppendMenu(UINT flags, CMenu* popup, const std::string& text)
{
    if (!m_exists || !popup || popup == this)
        return false;
    Item item;
    fill(item, flags | MF_POPUP, 0, text);
    item.id = 0;
    item.popup = std::make_unique<CMenu>();
    item.popup->m_exists = true;
    item.popup->m_popup = true;
    item.popup->m_items = std::move(popup->m_items);
    popup->m_items.clear();
    m_items.push_back(std::move(item));
    return true;
}

CMenu::Item* CMenu::locate(UINT position, UINT flags, CMenu** owner, size_t* index)
{
    if (flags & MF_BYPOSITION) {
        if (position >= m_items.size())
            return nullptr;
        if (owner)
            *owner = this;
        if (index)
            *index = position;
        return &m_items[position];
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (!item.popup && !(item.flags & MF_SEPARATOR) && item.id == position) {
            if (owner)
                *owner = this;
            if (index)
                *index = i;
            return &item;
        }
        if (item.popup)
            if (Item* found = item.popup->locate(position, flags, owner, index))
                return found;
    }
    return nullptr;
}

const CMenu::Item* CMenu::locate(UINT position, UINT flags) const
{
    return const_cast<CMenu*>(this)->locate(position, flags);
}

CMenu::Item* CMenu::findCommand(UINT id)
{
    return locate(id, MF_BYCOMMAND);
}

const CMenu::Item* CMenu::findCommand(UINT id) const
{
    return locate(id, MF_BYCOMMAND);
}

bool CMenu::InsertMenu(UINT position, UINT flags, UINT id, const std::string& text)
{
    if (!m_exists || (flags & MF_POPUP))
        return false;
    CMenu* owner = this;
    size_t index = m_items.size();
    if (!(flags & MF_BYPOSITION) || position < m_items.size())
        if (!locate(position, flags, &owner, &index))
            return false;
    Item item;
    fill(item, flags & ~MF_BYPOSITION, id, text);
    owner->m_items.insert(owner->m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return true;
}

bool CMenu::ModifyMenu(UINT position, UINT flags, UINT id, const std::string& text)
{
    Item* item = locate(position, flags);
    if (!item || (flags & MF_POPUP))
        return false;
    fill(*item, flags & ~MF_BYPOSITION, id, text);
    item->popup.reset();
    return true;
}

bool CMenu::DeleteMenu(UINT position, UINT flags)
{
    CMenu* owner = nullptr;
    size_t index = 0;
    if (!locate(position, flags, &owner, &index))
        return false;
    owner->m_items.erase(owner->m_items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

UINT CMenu::CheckMenuItem(UINT position, UINT flags)
{
    Item* item = locate(position, flags);
    if (!item)
        return kMenuNoItem;
    const UINT previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~(MF_CHECKED | MFT_RADIOCHECK)) | (flags & MF_CHECKED);
    return previous;
}

bool CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT position, UINT flags)
{
    bool found = false;
    if (flags & MF_BYPOSITION) {
        for (UINT p = first; p <= last && p < m_items.size(); ++p) {
            Item& item = m_items[p];
            item.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
            if (p == position) {
                item.flags |= MF_CHECKED | MFT_RADIOCHECK;
                found = true;
            }
        }
        return found;
    }
    for (UINT id = first; id <= last; ++id)
        if (Item* item = locate(id, MF_BYCOMMAND)) {
            item->flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
            if (id == position) {
                item->flags |= MF_CHECKED | MFT_RADIOCHECK;
                found = true;
            }
        }
    return found;
}

UINT CMenu::EnableMenuItem(UINT position, UINT flags)
{
    Item* item = locate(position, flags);
    if (!item)
        return kMenuNoItem;
    const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

UINT CMenu::GetMenuState(UINT position, UINT flags) const
{
    const Item* item = locate(position, flags);
    if (!item)
        return kMenuNoItem;
    if (item->popup)
        return (static_cast<UINT>(item->popup->GetMenuItemCount()) << 8) | (item->flags & 0xFF);
    return item->flags;
}

bool CMenu::SetMenuItemBitmaps(UINT position, UINT flags, const CBitmap* unchecked, const CBitmap* checked)
{
    Item* item = locate(position, flags);
    if (!item)
        return false;
    item->uncheckedBitmap = unchecked;
    item->checkedBitmap = checked;
    return true;
}

UINT CMenu::GetMenuItemID(int position) const
{
    if (position < 0 || position >= GetMenuItemCount())
        return kMenuNoItem;
    const Item& item = m_items[static_cast<size_t>(position)];
    return item.popup ? kMenuNoItem : item.id;
}

int CMenu::GetMenuString(UINT position, std::string& text, UINT flags) const
{
    const Item* item = locate(position, flags);
    text = item ? item->text : std::string();
    return static_cast<int>(text.size());
}

CMenu* CMenu::GetSubMenu(int position) const
{
    if (position < 0 || position >= GetMenuItemCount())
        return nullptr;
    return m_items[static_cast<size_t>(position)].popup.get();
}

void CMenu::initPopups(CWnd& window, int index)
{
    window.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(this), MAKELPARAM(index, 0));
    for (size_t i = 0; i < m_items.size() && CWnd::isLive(&window); ++i)
        if (m_items[i].popup)
            m_items[i].popup->initPopups(window, static_cast<int>(i));
}

int CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* window, const CRect*)
{
    if (!m_exists || !window || !CWnd::isLive(window))
        return 0;
    if (!(flags & TPM_NONOTIFY))
        initPopups(*window, 0);
    if (!CWnd::isLive(window))
        return 0;
    UINT chosen = kel::ui::windowBackend().trackPopup(*this, CPoint(x, y), window);
    const Item* item = chosen ? findCommand(chosen) : nullptr;
    if (!item || (item->flags & (MF_GRAYED | MF_DISABLED)))
        chosen = 0;
    if (flags & TPM_RETURNCMD)
        return static_cast<int>(chosen);
    if (chosen && CWnd::isLive(window))
        window->PostMessage(WM_COMMAND, chosen, 0);
    return chosen ? 1 : 0;
}
