#include "ScriptObjectAdapter.h"

#include "SciterScriptDialog.h"

#include "kelui/CWnd.h"

#include <cmath>

bool ScriptObjectAdapter::m_legacyGlobal = false;

namespace {

// The main window when it is live, else the window that has the keyboard (possibly none).
CWnd* dialogParent()
{
    if (ScriptObject::mainWnd && CWnd::isLive(ScriptObject::mainWnd))
        return ScriptObject::mainWnd;
    CWnd* focus = CWnd::GetFocus();
    return focus ? focus->GetTopLevel() : nullptr;
}

int32_t truncated(double x)
{
    return static_cast<int32_t>(static_cast<long long>(std::trunc(x)));
}

} // namespace

ScriptObjectAdapter::ScriptObjectAdapter(bool overrideGlobal, bool legacy)
    : m_legacy(overrideGlobal ? legacy : m_legacyGlobal)
{
    if (!m_legacy)
        m_dialog = std::make_unique<SciterScriptDialog>(dialogParent());
}

ScriptObjectAdapter::~ScriptObjectAdapter() = default;

ScriptObjectAdapter::ScriptObjectAdapter(ScriptObjectAdapter&& other) noexcept
    : ScriptObject(other), m_legacy(other.m_legacy), m_dialog(std::move(other.m_dialog))
{
}

ScriptObjectAdapter& ScriptObjectAdapter::operator=(ScriptObjectAdapter&& other) noexcept
{
    if (this == &other)
        return *this;
    ScriptObject::operator=(other);
    m_legacy = other.m_legacy;
    m_dialog = std::move(other.m_dialog);
    return *this;
}

// ---- Adding properties -----------------------------------------------------------------------

bool ScriptObjectAdapter::addProperty(const std::string& name, const std::string& caption, bool value,
                                      bool enabled, int32_t radioIndex, bool visible)
{
    if (m_legacy)
        return ScriptObject::addProperty(name, caption, value, enabled, radioIndex, visible);
    const bool radio = radioIndex >= 0;
    return m_dialog->addFormProperty(name, caption, KelValue(value), !enabled, !visible,
                                     radio ? "radio" : "checkbox", radio ? "DefaultRadioGroup" : "", false);
}

bool ScriptObjectAdapter::addToggleProperty(const std::string& name, const std::string& caption, bool value,
                                            bool enabled, long radioIndex, bool visible)
{
    if (m_legacy)
        return ScriptObject::addProperty(name, caption, value, enabled, static_cast<int32_t>(radioIndex), visible);
    return m_dialog->addFormProperty(name, caption, KelValue(value), !enabled, !visible,
                                     radioIndex >= 0 ? "radio" : "checkbox", "DefaultRadioGroup", true);
}

bool ScriptObjectAdapter::addRadioProperty(const std::string& name, const std::string& caption, bool value,
                                           bool enabled, long index, const std::string& group, bool visible)
{
    if (m_legacy)
        return addProperty(name, caption, value, enabled, static_cast<int32_t>(index), visible);
    return m_dialog->addFormProperty(name, caption, KelValue(value), !enabled, !visible, "radio", group, false);
}

bool ScriptObjectAdapter::addProperty(const std::string& name, const std::string& caption, float value,
                                      const std::string& kind, bool enabled, bool visible)
{
    if (m_legacy)
        return ScriptObject::addProperty(name, caption, value, kind, enabled, visible);
    // The sheet part's float overload hands over to the double one through the virtual
    // call, which would reach the form; its double overload is called directly.
    return ScriptObject::addProperty(name, caption, static_cast<double>(value), kind, enabled, visible);
}

bool ScriptObjectAdapter::addProperty(const std::string& name, const std::string& caption, double value,
                                      const std::string& kind, bool enabled, bool visible)
{
    if (m_legacy)
        return ScriptObject::addProperty(name, caption, value, kind, enabled, visible);
    return m_dialog->addFormProperty(name, caption, KelValue(value), !enabled, !visible, kind, "", false);
}

bool ScriptObjectAdapter::addProperty(const std::string& name, const std::string& caption, long value,
                                      const std::string& kind, bool enabled, bool visible)
{
    if (m_legacy)
        return ScriptObject::addProperty(name, caption, value, kind, enabled, visible);
    return m_dialog->addFormProperty(name, caption, KelValue(static_cast<int32_t>(value)), !enabled, !visible,
                                     kind, "", false);
}

bool ScriptObjectAdapter::addProperty(const std::string& name, const std::string& caption, const char* value,
                                      bool enabled, bool button, bool visible)
{
    if (m_legacy)
        return ScriptObject::addProperty(name, caption, value, enabled, button, visible);
    const std::string text = value ? value : "";
    if (button)
        return m_dialog->addButtonProperty(name, caption, text, false, "", "", "");
    return m_dialog->addFormProperty(name, caption, KelValue(text), !enabled, !visible, "text", "", false);
}

bool ScriptObjectAdapter::addProperty(const std::string& name, const std::string& caption,
                                      const std::string& value, bool enabled, bool button, bool visible)
{
    return addProperty(name, caption, value.c_str(), enabled, button, visible);
}

bool ScriptObjectAdapter::addProperty(const std::string& name, const std::string& caption, const char* value,
                                      const char* filter, bool folder, bool enabled, bool visible)
{
    if (m_legacy)
        return ScriptObject::addProperty(name, caption, value, filter, folder, enabled, visible);
    return m_dialog->addFileProperty(name, caption, value ? value : "", filter ? filter : "");
}

void ScriptObjectAdapter::addProperty(const std::string& name, const std::string& caption, const KelValue& value)
{
    if (!m_legacy) {
        m_dialog->addFormProperty(name, caption, value, false, false, "text", "", false);
        return;
    }
    if (value.isDouble())
        ScriptObject::addProperty(name, caption, value.getNumber(), std::string(), true, true);
    else if (value.isLong())
        ScriptObject::addProperty(name, caption, static_cast<long>(value.getLong()), std::string(), true, true);
    else if (value.isString())
        ScriptObject::addProperty(name, caption, value.getStringValue().c_str(), true, false, true);
}

bool ScriptObjectAdapter::addDateProperty(const std::string& name, const std::string& caption,
                                          const std::string& value, bool enabled)
{
    if (m_legacy)
        return ScriptObject::addProperty(name, caption, value.c_str(), enabled, false, true);
    return m_dialog->addFormProperty(name, caption, KelValue(value), !enabled, false, "date", "", false);
}

bool ScriptObjectAdapter::addOptionLookupProperty(const std::string& name, const std::string& caption,
                                                  const std::string& value, bool enabled, bool visible)
{
    if (m_legacy)
        return false;
    return m_dialog->addFormProperty(name, caption, KelValue(value), !enabled, !visible, "lookup", "", false);
}

void ScriptObjectAdapter::addOption(const std::string& text)
{
    if (m_legacy)
        ScriptObject::addOption(text);
    else
        m_dialog->addOption(text);
}

bool ScriptObjectAdapter::addOptionProperty(const std::string& name, const std::string& caption, long index,
                                            bool enabled, bool visible)
{
    if (m_legacy)
        return ScriptObject::addOptionProperty(name, caption, index, enabled, visible);
    return m_dialog->addFormProperty(name, caption, KelValue(static_cast<int32_t>(index)), !enabled, !visible,
                                     "combo", "", false);
}

bool ScriptObjectAdapter::addOptionProperty(const std::string& name, const std::string& caption, int index,
                                            bool enabled, bool visible)
{
    return addOptionProperty(name, caption, static_cast<long>(index), enabled, visible);
}

bool ScriptObjectAdapter::addSliderProperty(const std::string& name, const std::string& caption, long value,
                                            long step, long min, long max, bool enabled, bool visible,
                                            const std::string& kind)
{
    if (m_legacy)
        return ScriptObject::addSliderProperty(name, caption, value, step, min, max, enabled, visible, kind);
    return m_dialog->addSliderProperty(name, caption, KelValue(static_cast<int32_t>(value)),
                                       KelValue(static_cast<int32_t>(step)), KelValue(static_cast<int32_t>(min)),
                                       KelValue(static_cast<int32_t>(max)));
}

bool ScriptObjectAdapter::addSliderProperty(const std::string& name, const std::string& caption, double value,
                                            double step, double min, double max, bool enabled, bool visible,
                                            const std::string& kind)
{
    if (m_legacy)
        return ScriptObject::addSliderProperty(name, caption, value, step, min, max, enabled, visible, kind);
    return m_dialog->addSliderProperty(name, caption, KelValue(value), KelValue(step), KelValue(min),
                                       KelValue(max));
}

bool ScriptObjectAdapter::addMultiProperty(const std::string& name, const std::string& caption,
                                           const std::vector<KelValue>& values)
{
    if (m_legacy)
        return false;
    return m_dialog->addMultiProperty(name, caption, values);
}

bool ScriptObjectAdapter::getProperties(const std::string& name, std::vector<KelValue>* out) const
{
    if (m_legacy)
        return false;
    return m_dialog->getMultiValues(name, out);
}

// ---- Hints, conditions, layout -----------------------------------------------------------------

void ScriptObjectAdapter::addHint(const std::string& name, const std::string& text)
{
    if (m_legacy)
        ScriptObject::addHint(name, text);
    else
        m_dialog->addHint(name, text);
}

void ScriptObjectAdapter::addErrorConstraint(const std::string& name, const std::string& condition,
                                             const std::string& message)
{
    if (m_legacy)
        ScriptObject::addErrorConstraint(name, condition, message);
    else
        m_dialog->addErrorConstraint(name, condition, message);
}

void ScriptObjectAdapter::addWarningConstraint(const std::string& name, const std::string& condition,
                                               const std::string& message)
{
    if (m_legacy)
        ScriptObject::addWarningConstraint(name, condition, message);
    else
        m_dialog->addWarningConstraint(name, condition, message);
}

void ScriptObjectAdapter::addEnableConstraint(const std::string& name, const std::string& condition)
{
    if (m_legacy)
        ScriptObject::addEnableConstraint(name, condition);
    else
        m_dialog->addEnableConstraint(name, condition);
}

void ScriptObjectAdapter::addClass(const std::string& name)
{
    if (m_legacy)
        ScriptObject::addClass(name);
    else
        m_dialog->addClass(name);
}

void ScriptObjectAdapter::addCategory(const std::string& name)
{
    if (m_legacy)
        ScriptObject::addCategory(name);
    else
        m_dialog->addCategory(name);
}

void ScriptObjectAdapter::addSubGroup()
{
    if (!m_legacy)
        m_dialog->addSubGroup();
}

void ScriptObjectAdapter::closeSubGroup()
{
    if (!m_legacy)
        m_dialog->closeSubGroup();
}

void ScriptObjectAdapter::addBoxArea()
{
    if (!m_legacy)
        m_dialog->addDiv("box", "", "");
}

void ScriptObjectAdapter::closeBoxArea()
{
    if (!m_legacy)
        m_dialog->closeDiv();
}

void ScriptObjectAdapter::addTextArea(const std::string& text)
{
    if (!m_legacy)
        m_dialog->addTextBlock(text);
}

bool ScriptObjectAdapter::addListener(const std::string& name, KelStampListener* listener)
{
    if (m_legacy)
        return ScriptObject::addListener(name, listener);
    m_dialog->m_listener = listener;
    return true;
}

// ---- Settings ------------------------------------------------------------------------------------

void ScriptObjectAdapter::setID(const std::string& id, bool doNotSave)
{
    ScriptObject::setID(id, doNotSave);
    if (!m_legacy) {
        m_dialog->m_dialogName = id;
        m_dialog->m_doNotSave = doNotSave;
    }
}

void ScriptObjectAdapter::setTitle(const std::string& title)
{
    if (m_legacy) {
        ScriptObject::setTitle(title);
        return;
    }
    m_dialog->m_title = title;
    if (m_dialog->m_dialogName.empty())
        m_dialog->m_dialogName = title;
}

void ScriptObjectAdapter::setWindowSize(long width, long height)
{
    if (m_legacy) {
        ScriptObject::setWindowSize(width, height);
        return;
    }
    m_dialog->m_windowWidth = width;
    m_dialog->m_windowHeight = height;
}

void ScriptObjectAdapter::setDisplaySaveLoadButtons(bool show)
{
    if (!m_legacy)
        m_dialog->m_showSaveLoad = show;
}

void ScriptObjectAdapter::showRtfDialog(const std::string& text, const std::string& title)
{
    if (m_legacy)
        showHtmlDialog(title, text);
    else
        m_dialog->showRtfDialog(text, title);
}

// ---- Reading values ------------------------------------------------------------------------------

int32_t ScriptObjectAdapter::getPropertiesCount() const
{
    if (m_legacy)
        return ScriptObject::getPropertiesCount();
    return static_cast<int32_t>(m_dialog->m_properties.size());
}

std::string ScriptObjectAdapter::getPropertyName(int32_t index) const
{
    if (m_legacy)
        return ScriptObject::getPropertyName(index);
    const auto& names = m_dialog->m_propertyNames;
    if (index < 0 || static_cast<size_t>(index) >= names.size())
        return {};
    return names[static_cast<size_t>(index)];
}

bool ScriptObjectAdapter::getProperty(const std::string& name, bool* out) const
{
    if (m_legacy)
        return ScriptObject::getProperty(name, out);
    return m_dialog->getBoolValue(name, out);
}

bool ScriptObjectAdapter::getProperty(const std::string& name, double* out) const
{
    if (m_legacy)
        return ScriptObject::getProperty(name, out);
    const auto entry = m_dialog->m_properties.find(name);
    if (entry == m_dialog->m_properties.end())
        return false;
    *out = entry->second.value.getNumber();
    return true;
}

bool ScriptObjectAdapter::getProperty(const std::string& name, long* out) const
{
    if (m_legacy)
        return ScriptObject::getProperty(name, out);
    double number = 0.0;
    if (!getProperty(name, &number))
        return false;
    *out = truncated(number);
    return true;
}

bool ScriptObjectAdapter::getProperty(const std::string& name, int* out) const
{
    if (m_legacy)
        return ScriptObject::getProperty(name, out);
    double number = 0.0;
    if (!getProperty(name, &number))
        return false;
    *out = truncated(number);
    return true;
}

bool ScriptObjectAdapter::getProperty(const std::string& name, std::string* out) const
{
    if (m_legacy)
        return ScriptObject::getProperty(name, out);
    return m_dialog->getTextValue(name, out);
}

bool ScriptObjectAdapter::getOptionProperty(const std::string& name, std::string* out)
{
    if (m_legacy)
        return ScriptObject::getOptionProperty(name, out);
    return m_dialog->getTextValue(name, out);
}

ScriptObject ScriptObjectAdapter::getScriptObject() const
{
    if (m_legacy)
        return ScriptObject(*this);
    ScriptObject sheet = m_dialog->toScriptObject();
    sheet.setID(getID(), getNoStore());
    return sheet;
}

// ---- Prompts -------------------------------------------------------------------------------------

double ScriptObjectAdapter::prompt(const std::string& question, double value)
{
    if (m_legacy)
        return ScriptObject::prompt(question, value);
    KelValue answer(value);
    m_dialog->prompt(question, "", &answer, -1.0, -1.0);
    return answer.getNumber();
}

std::string ScriptObjectAdapter::prompt(const std::string& question, const std::string& value)
{
    if (m_legacy)
        return ScriptObject::prompt(question, value);
    KelValue answer(value);
    m_dialog->prompt(question, "", &answer, -1.0, -1.0);
    return answer.getString();
}

int ScriptObjectAdapter::prompt(const std::string& question, int value)
{
    if (m_legacy)
        return ScriptObject::prompt(question, value);
    KelValue answer(static_cast<int32_t>(value));
    m_dialog->prompt(question, "", &answer, -1.0, -1.0);
    return answer.getLong();
}

bool ScriptObjectAdapter::prompt(const std::string& question, const std::string& title, KelValue* value,
                                 double min, double max)
{
    if (!m_legacy)
        return m_dialog->prompt(question, title, value, min, max);
    if (value->isLong()) {
        value->setValue(static_cast<int32_t>(prompt(question, static_cast<int>(value->getLong()))));
    } else if (value->isNumber()) {
        value->setValue(prompt(question, value->getNumber()));
    } else {
        value->setValue(prompt(question, value->getString()));
    }
    return true;
}

// ---- Editing -------------------------------------------------------------------------------------

bool ScriptObjectAdapter::edit()
{
    if (m_legacy)
        return ScriptObject::edit();
    const bool ok = m_dialog->DoModal() == IDOK;
    if (ok && getSerializable() && !getNoStore())
        getScriptObject().saveToDb(true);
    return ok;
}

void ScriptObjectAdapter::retrieve()
{
    if (m_legacy || !m_dialog) {
        ScriptObject::retrieve();
        return;
    }
    ScriptObject sheet = getScriptObject();
    sheet.retrieve();
    m_dialog->setValues(sheet);
}
