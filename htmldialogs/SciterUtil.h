#pragma once
#include "kelui/HtmlView.h"

#include <string>

// Small changes on the elements of a loaded page: holds one element (as a rule the
// page's root) and changes the class, tooltip link and enabled state of the elements
// below it by id. An id that matches nothing changes nothing.
class SciterUtil {
public:
    explicit SciterUtil(const kel::ui::HtmlElement& root);
    SciterUtil(const SciterUtil& other);
    SciterUtil& operator=(const SciterUtil& other);
    ~SciterUtil();

    // A new handle on the held element (empty when nothing is held).
    kel::ui::HtmlElement getRoot() const;

    // Replaces every class of the element by cls; scroll brings the element into view.
    void setElementClass(const std::string& id, const std::string& cls, bool scroll);
    void setElementClass(const std::wstring& id, const std::string& cls, bool scroll);
    void removeClass(const std::string& id);
    // Links the element to the popup whose id is tooltipId (attribute "titleid").
    void setElementTooltip(const std::string& id, const std::string& tooltipId);
    void removeTooltip(const std::string& id);
    void setElementEnabled(const std::string& id, bool enabled);

    // A date text YYYY-MM-DD (any two separators) as a date value at 12:10:10.010;
    // false, out unchanged, when the text is no valid date.
    static bool getValidDate(const std::wstring& date, kel::ui::HtmlValue* out);

private:
    void setAttribute(const std::string& id, const std::string& name, const std::string& value);
    void removeAttribute(const std::string& id, const std::string& name);
    kel::ui::HtmlElement find(const std::string& id) const;

    kel::ui::HtmlElement m_element;
};
