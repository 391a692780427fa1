#include "objects/ScriptObject.h"

#include "host/CThreadedProgressText.h"
#include "objects/CListCtrlEx.h"
#include "objects/MacroText.h"

#include <charconv>
#include <cmath>

using kel::script::macroBool;
using kel::script::macroReal;
using kel::script::macroText;
using kel::script::scriptLiteral;

bool ScriptObject::m_printMacro = false;
long ScriptObject::m_locale = 0;
CWnd* ScriptObject::mainWnd = nullptr;
void (*ScriptObject::m_before)() = nullptr;
void (*ScriptObject::m_after)() = nullptr;
std::map<std::string, long> ScriptObject::m_winheight;
std::map<std::string, long> ScriptObject::m_winwidth;
ScriptObject::WindowRect ScriptObject::s_lastRect;
bool ScriptObject::s_lastRectKnown = false;
int ScriptObject::s_requestedWidth = 0;
int ScriptObject::s_requestedHeight = 0;
bool ScriptObject::s_useRequestedSize = false;

namespace {

// The longest list a combo slider builds; a finer step is cut there.
constexpr int MaxSliderOptions = 100000;

std::string shortestText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

// ---- Lifecycle ------------------------------------------------------------------------

ScriptObject::ScriptObject()
{
    forgetProgressText();
}

ScriptObject::ScriptObject(const ScriptObject& other) = default;

ScriptObject& ScriptObject::operator=(const ScriptObject& other) = default;

ScriptObject::~ScriptObject()
{
    if (CThreadedProgressText* progress = progressTextObject())
        progress->finish();
}

void ScriptObject::addRef()
{
    ++m_refCount;
}

void ScriptObject::release()
{
    if (m_refCount-- == 1)
        delete this;
}

void ScriptObject::clear()
{
    m_translations.clear();
    m_classes.clear();
    m_classIsGroup.clear();
    m_classFirst.clear();
    m_classLast.clear();
    m_classEvaluate.clear();
    m_classIndex.clear();
    m_groupTemplates.clear();
    m_groupElements.clear();
    m_groupKeyIndex.clear();
    m_groupIndexKey.clear();
    m_groupFirst.clear();
    m_groupSelection.clear();
    m_groupCanAdd.clear();
    m_groupCanDelete.clear();
    m_groupCanReorder.clear();
    m_groupCanRename.clear();
    m_groupNames.clear();
    m_categories.clear();
    m_categoryFirst.clear();
    m_optionLists.clear();
    m_pendingOptions.clear();
    m_names.clear();
    m_labels.clear();
    m_extras.clear();
    m_kinds.clear();
    m_enabled.clear();
    m_visible.clear();
    m_listeners.clear();
    m_texts.clear();
    m_longs.clear();
    m_doubles.clear();
    m_bools.clear();
    m_nameIndex.clear();
    m_boolStyles.clear();
    m_boolStyleFlags.clear();
    m_hints.clear();
    m_secrets.clear();
    m_computations.clear();
    m_errorConstraints.clear();
    m_errorMessages.clear();
    m_warningConstraints.clear();
    m_warningMessages.clear();
    m_enableConstraints.clear();
    m_title.clear();
}

// ---- Declaring properties --------------------------------------------------------------

long ScriptObject::indexOf(const std::string& name) const
{
    const auto it = m_nameIndex.find(name);
    return it == m_nameIndex.end() ? -1 : it->second;
}

long ScriptObject::createProperty(const std::string& name, const std::string& label, bool enabled,
                                  bool visible)
{
    if (m_nameIndex.count(name) != 0)
        return -1;
    const int index = static_cast<int>(m_names.size());
    if (!m_classLast.empty())
        m_classLast.back() = index;
    m_nameIndex[name] = index;
    m_names.push_back(name);
    m_labels.push_back(label);
    m_enabled.push_back(enabled);
    m_visible.push_back(visible);
    m_listeners.push_back(nullptr);
    m_extras.emplace_back();
    m_kinds.push_back('?');
    m_texts.emplace_back();
    m_longs.push_back(0);
    m_doubles.push_back(0.0);
    m_bools.push_back(false);
    return index;
}

void ScriptObject::writeStatement(const std::string& print, const std::string& declaration) const
{
    if (m_printMacro)
        m_macro += "Print(" + scriptLiteral(print + "\n") + ");\n";
    m_macro += declaration + "\n";
}

long ScriptObject::createBool(const std::string& name, const std::string& label, bool value,
                              bool enabled, int32_t style, bool visible)
{
    const long i = createProperty(name, label, enabled, visible);
    if (i < 0)
        return i;
    m_bools[i] = value;
    m_kinds[i] = 'b';
    m_boolStyleFlags[i] = 0;
    if (style > 2) {
        m_boolStyleFlags[i] = 1;
        style -= 3;
    }
    m_boolStyles[i] = style;
    return i;
}

long ScriptObject::createInteger(const std::string& name, const std::string& label, int value,
                                 const std::string& extra, bool enabled, bool visible, bool& asOption)
{
    asOption = !m_pendingOptions.empty();
    if (asOption)
        return createOption(name, label, value, enabled, visible);
    const long i = createProperty(name, label, enabled, visible);
    if (i < 0)
        return i;
    m_longs[i] = value;
    m_kinds[i] = extra == "color" ? 'c' : 'l';
    m_extras[i] = extra;
    return i;
}

long ScriptObject::createReal(const std::string& name, const std::string& label, double value,
                              const std::string& extra, bool enabled, bool visible)
{
    const long i = createProperty(name, label, enabled, visible);
    if (i < 0)
        return i;
    m_doubles[i] = value;
    m_kinds[i] = 'd';
    m_extras[i] = extra;
    return i;
}

long ScriptObject::createOption(const std::string& name, const std::string& label, int value,
                                bool enabled, bool visible)
{
    std::vector<std::string> options;
    options.swap(m_pendingOptions);
    const long i = createProperty(name, label, enabled, visible);
    if (i < 0)
        return i;
    m_longs[i] = value;
    m_optionLists[i] = std::move(options);
    m_kinds[i] = 'o';
    return i;
}

bool ScriptObject::addProperty(const std::string& name, const std::string& label, bool value,
                               bool enabled, int32_t style, bool visible)
{
    const long i = createBool(name, label, value, enabled, style, visible);
    writeStatement("Property '" + name + "' = " + macroBool(value),
                   "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(label) + ","
                       + macroBool(value) + "," + macroBool(enabled) + "," + macroBool(visible) + ");");
    return i >= 0;
}

bool ScriptObject::addProperty(const std::string& name, const std::string& label, float value,
                               const std::string& extra, bool enabled, bool visible)
{
    return addProperty(name, label, static_cast<double>(value), extra, enabled, visible);
}

bool ScriptObject::addProperty(const std::string& name, const std::string& label, double value,
                               const std::string& extra, bool enabled, bool visible)
{
    const long i = createReal(name, label, value, extra, enabled, visible);
    const std::string text = macroReal(value);
    writeStatement("Property '" + name + "' = " + text,
                   "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(label) + ","
                       + text + "," + scriptLiteral(extra) + "," + macroBool(enabled) + ","
                       + macroBool(visible) + ");");
    return i >= 0;
}

bool ScriptObject::addProperty(const std::string& name, const std::string& label, int value,
                               const std::string& extra, bool enabled, bool visible)
{
    if (!m_pendingOptions.empty())
        return addOptionProperty(name, label, value, enabled, visible);
    bool asOption = false;
    const long i = createInteger(name, label, value, extra, enabled, visible, asOption);
    const std::string text = std::to_string(value);
    writeStatement("Property '" + name + "' = " + text,
                   "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(label) + ","
                       + text + "," + scriptLiteral(extra) + "," + macroBool(enabled) + ","
                       + macroBool(visible) + ");");
    return i >= 0;
}

bool ScriptObject::addProperty(const std::string& name, const std::string& label, long value,
                               const std::string& extra, bool enabled, bool visible)
{
    return addProperty(name, label, static_cast<int>(value), extra, enabled, visible);
}

bool ScriptObject::addProperty(const std::string& name, const std::string& label, const char* value,
                               const char* filter, bool folder, bool enabled, bool visible)
{
    const std::string text = value ? value : "";
    const long i = createProperty(name, label, enabled, visible);
    if (i >= 0) {
        m_texts[i] = text;
        m_kinds[i] = folder ? 'F' : 'f';
        m_extras[i] = filter ? filter : "";
    }
    const std::string shown = macroText(text);
    writeStatement("Property '" + name + "' = '" + shown + "'",
                   "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(label) + ","
                       + scriptLiteral(shown) + "," + macroBool(enabled) + "," + macroBool(visible)
                       + ");");
    return i >= 0;
}

bool ScriptObject::addProperty(const std::string& name, const std::string& label, const char* value,
                               bool enabled, bool button, bool visible)
{
    const std::string text = value ? value : "";
    const long i = createProperty(name, label, enabled, visible);
    if (i < 0)
        return false;
    m_texts[i] = text;
    m_kinds[i] = button ? 'e' : 's';
    const std::string shown = macroText(text);
    writeStatement("Property '" + name + "' = '" + shown + "'",
                   "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(label) + ","
                       + scriptLiteral(shown) + "," + macroBool(enabled) + "," + macroBool(visible)
                       + ");");
    return true;
}

void ScriptObject::addOption(const std::string& text)
{
    m_pendingOptions.push_back(text);
}

bool ScriptObject::addOptionProperty(const std::string& name, const std::string& label, long value,
                                     bool enabled, bool visible)
{
    return addOptionProperty(name, label, static_cast<int>(value), enabled, visible);
}

bool ScriptObject::addOptionProperty(const std::string& name, const std::string& label, int value,
                                     bool enabled, bool visible)
{
    const long i = createOption(name, label, value, enabled, visible);
    const std::string text = std::to_string(value);
    writeStatement("Property '" + name + "' = " + text,
                   "object.addOptionProperty(" + scriptLiteral(name) + "," + scriptLiteral(label) + ","
                       + text + "," + macroBool(enabled) + "," + macroBool(visible) + ");");
    return i >= 0;
}

bool ScriptObject::addToggleProperty(const std::string& name, const std::string& label, bool value,
                                     bool enabled, long style, bool visible)
{
    return addProperty(name, label, value, enabled, static_cast<int32_t>(style), visible);
}

bool ScriptObject::addRadioProperty(const std::string& name, const std::string& label, bool value,
                                    bool enabled, long style, const std::string& /*group*/,
                                    bool visible)
{
    return addProperty(name, label, value, enabled, static_cast<int32_t>(style), visible);
}

bool ScriptObject::addSliderProperty(const std::string& name, const std::string& label, long value,
                                     long step, long min, long max, bool enabled, bool visible,
                                     const std::string& style)
{
    if (style == "combo")
        return addSliderProperty(name, label, static_cast<double>(value), static_cast<double>(step),
                                 static_cast<double>(min), static_cast<double>(max), enabled, visible,
                                 style);
    return addProperty(name, label, value, std::string(), enabled, visible);
}

bool ScriptObject::addSliderProperty(const std::string& name, const std::string& label, double value,
                                     double step, double min, double max, bool enabled, bool visible,
                                     const std::string& style)
{
    if (style != "combo")
        return addProperty(name, label, value, std::string(), enabled, visible);
    // A step that does not advance gives the one option min.
    const bool advances = step > 0 && std::isfinite(step);
    long selected = 0;
    int count = 0;
    for (double x = min; x <= max && count < MaxSliderOptions; x += step) {
        addOption(shortestText(x));
        if (x == value)
            selected = count;
        ++count;
        if (!advances)
            break;
    }
    return addOptionProperty(name, label, selected, enabled, visible);
}

void ScriptObject::addSubGroup()
{
}

void ScriptObject::closeSubGroup()
{
}

bool ScriptObject::addListener(const std::string& name, KelStampListener* listener)
{
    const long i = indexOf(name);
    if (i < 0)
        return false;
    m_listeners[i] = listener;
    return true;
}

// ---- Reading and writing values --------------------------------------------------------

bool ScriptObject::getProperty(const std::string& name, bool* out) const
{
    const long i = indexOf(name);
    if (i >= 0)
        *out = m_bools[i];
    writeStatement("Property '" + name + "' = " + macroBool(*out),
                   "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(getLabel(name))
                       + "," + macroBool(*out) + ",false,false);");
    return i >= 0;
}

bool ScriptObject::getProperty(const std::string& name, float* out) const
{
    const long i = indexOf(name);
    if (i >= 0)
        *out = static_cast<float>(m_doubles[i]);
    const std::string text = macroReal(*out);
    writeStatement("Property '" + name + "' = " + text,
                   "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(getLabel(name))
                       + "," + text + ",\"\",false,false);");
    return i >= 0;
}

bool ScriptObject::getProperty(const std::string& name, double* out) const
{
    const long i = indexOf(name);
    if (i >= 0)
        *out = m_doubles[i];
    const std::string text = macroReal(*out);
    writeStatement("Property '" + name + "' = " + text,
                   "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(getLabel(name))
                       + "," + text + ",\"\",false,false);");
    return i >= 0;
}

bool ScriptObject::getProperty(const std::string& name, long* out) const
{
    int value = static_cast<int>(*out);
    const bool known = getProperty(name, &value);
    if (known)
        *out = value;
    return known;
}

bool ScriptObject::getProperty(const std::string& name, int* out) const
{
    const long i = indexOf(name);
    if (i >= 0)
        *out = m_longs[i];
    const std::string text = std::to_string(*out);
    writeStatement("Property '" + name + "' = " + text,
                   "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(getLabel(name))
                       + "," + text + ",\"\",false,false);");
    return i >= 0;
}

bool ScriptObject::getProperty(const std::string& name, std::string* out) const
{
    const long i = indexOf(name);
    if (i >= 0)
        *out = m_texts[i];
    // A secret is never written into the macro text in the clear.
    const std::string shown = i >= 0 && m_secrets.count(i) != 0 ? std::string() : macroText(*out);
    writeStatement("Property '" + name + "' = '" + shown + "'",
                   "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(getLabel(name))
                       + "," + scriptLiteral(shown) + ",false,false);");
    return i >= 0;
}

bool ScriptObject::setProperty(const std::string& name, bool value)
{
    const long i = indexOf(name);
    if (i < 0)
        return false;
    m_bools[i] = value;
    return true;
}

bool ScriptObject::setProperty(const std::string& name, float value)
{
    return setProperty(name, static_cast<double>(value));
}

bool ScriptObject::setProperty(const std::string& name, double value)
{
    const long i = indexOf(name);
    if (i < 0)
        return false;
    m_doubles[i] = value;
    return true;
}

bool ScriptObject::setProperty(const std::string& name, long value)
{
    return setProperty(name, static_cast<int>(value));
}

bool ScriptObject::setProperty(const std::string& name, int value)
{
    const long i = indexOf(name);
    if (i < 0)
        return false;
    m_longs[i] = value;
    return true;
}

bool ScriptObject::setProperty(const std::string& name, const std::string& value)
{
    const long i = indexOf(name);
    if (i < 0)
        return false;
    m_texts[i] = value;
    return true;
}

bool ScriptObject::getOptionProperty(const std::string& name, std::string* out)
{
    const long i = indexOf(name);
    if (i < 0)
        return false;
    const auto list = m_optionLists.find(i);
    if (list == m_optionLists.end())
        return getProperty(name, out);
    int selected = 0;
    getProperty(name, &selected);
    if (selected < 0 || selected >= static_cast<int>(list->second.size()))
        return false;
    *out = list->second[selected];
    return true;
}

bool ScriptObject::setOptionProperty(const std::string& name, const std::string& text)
{
    const long i = indexOf(name);
    if (i < 0)
        return false;
    const auto list = m_optionLists.find(i);
    if (list == m_optionLists.end())
        return false;
    int selected = 0;
    getProperty(name, &selected);
    if (selected < 0 || selected >= static_cast<int>(list->second.size()))
        return false;
    list->second[selected] = text;
    setProperty(name, selected);
    return true;
}

std::string ScriptObject::getLabel(const std::string& name) const
{
    const long i = indexOf(name);
    return i < 0 ? std::string() : m_labels[i];
}

int32_t ScriptObject::getPropertiesCount() const
{
    return static_cast<int32_t>(m_names.size());
}

std::string ScriptObject::getPropertyName(int32_t index) const
{
    if (index < 0 || index >= getPropertiesCount())
        return {};
    return m_names[index];
}

int32_t ScriptObject::getPropertyType(int32_t index) const
{
    if (index < 0 || index >= getPropertiesCount())
        return kUnknown;
    switch (m_kinds[index]) {
    case 'l': case 'c': case 'o': return kInteger;
    case 'd': return kReal;
    case 'b': return kBoolean;
    case 's': case 'e': case 'f': case 'F': return kText;
    default: return kUnknown;
    }
}

int32_t ScriptObject::getPropertyTypeByName(const std::string& name) const
{
    const long i = indexOf(name);
    return i < 0 ? kUnknown : getPropertyType(static_cast<int32_t>(i));
}

void ScriptObject::setTitle(const std::string& title)
{
    m_title = title;
    if (m_id.empty())
        m_id = title;
}

void ScriptObject::setID(const std::string& id, bool noStore)
{
    m_id = id;
    m_noStore = noStore;
}

bool ScriptObject::getPrintMacro()
{
    return m_printMacro;
}

void ScriptObject::setPrintMacro(bool on)
{
    m_printMacro = on;
}

void ScriptObject::swapPrintMacro()
{
    m_printMacro = !m_printMacro;
}

void ScriptObject::setLocale(long locale)
{
    m_locale = locale;
}

long ScriptObject::getLocale()
{
    return m_locale;
}

void ScriptObject::setMainWindow(CWnd* window)
{
    if (!mainWnd)
        mainWnd = window;
}

void ScriptObject::setWindowSize(long width, long height)
{
    if (m_id.empty() || m_winheight.count(m_id) != 0)
        return;
    m_sizeRequested = true;
    const long lastHeight = s_lastRectKnown ? s_lastRect.height() : 0;
    const long lastWidth = s_lastRectKnown ? s_lastRect.width() : 0;
    s_useRequestedSize = false;
    if (lastHeight < height) {
        s_requestedHeight = static_cast<int>(height);
        s_useRequestedSize = true;
    } else {
        s_requestedHeight = static_cast<int>(lastHeight);
    }
    if (lastWidth < width) {
        s_requestedWidth = static_cast<int>(width);
        s_useRequestedSize = true;
    } else {
        s_requestedWidth = static_cast<int>(lastWidth);
    }
    m_winheight[m_id] = height;
    m_winwidth[m_id] = width;
}

// ---- Classes and categories --------------------------------------------------------------

void ScriptObject::addClass(const std::string& name)
{
    addClass(name, true);
}

void ScriptObject::addClass(const std::string& name, bool evaluate)
{
    if (m_classIndex.count(name) != 0)
        return;
    m_classIndex[name] = static_cast<int>(m_classes.size());
    m_classes.push_back(name);
    m_classIsGroup.push_back(false);
    m_classFirst.push_back(getPropertiesCount());
    m_classLast.push_back(0);
    m_classEvaluate.push_back(evaluate);
}

void ScriptObject::addCategory(const std::string& name)
{
    m_categories.push_back(name);
    m_categoryFirst.push_back(getPropertiesCount());
}

// ---- Groups -------------------------------------------------------------------------------

void ScriptObject::addGroup(const std::string& name, ScriptObject& element, bool canAdd,
                            bool canDelete, bool canReorder, bool canRename)
{
    m_currentGroup = name;
    if (m_groupFirst.count(name) != 0)
        return;
    if (m_classes.empty())
        addClass(name, true);
    m_classIsGroup.back() = true;
    m_groupFirst[name] = getPropertiesCount();
    m_groupCanAdd[name] = canAdd;
    m_groupCanDelete[name] = canDelete;
    m_groupCanReorder[name] = canReorder;
    m_groupCanRename[name] = canRename;
    m_groupTemplates[name] = element;
    append(element);
    m_groupSelection[name] = -1;
    m_groupNames.push_back(name);
}

bool ScriptObject::groupHasElements(const std::string& group) const
{
    return m_groupElements.count(group) != 0;
}

void ScriptObject::addGroupElement(ScriptObject& element, const std::string& group,
                                   const std::string& key)
{
    auto list = m_groupElements.find(group);
    if (list == m_groupElements.end()) {
        m_groupElements[group] = {element};
        m_groupKeyIndex[group][key] = 0;
        m_groupIndexKey[group][0] = key;
        m_groupSelection[group] = 0;
        return;
    }
    const int n = static_cast<int>(list->second.size());
    m_groupKeyIndex[group][key] = n;
    m_groupIndexKey[group][n] = key;
    list->second.push_back(element);
}

void ScriptObject::addGroupElement(ScriptObject& element, const std::string& key)
{
    addGroupElement(element, m_currentGroup, key);
}

void ScriptObject::addGroupElement(const std::string& group, const std::string& key)
{
    if (!groupHasElements(group))
        return;
    ScriptObject element = m_groupTemplates[group];
    addGroupElement(element, group, key);
}

void ScriptObject::clearGroup(const std::string& group)
{
    auto list = m_groupElements.find(group);
    if (list == m_groupElements.end())
        return;
    m_groupKeyIndex[group].clear();
    m_groupIndexKey[group].clear();
    list->second.clear();
    m_groupSelection.erase(group);
}

int32_t ScriptObject::getGroupsCount() const
{
    return static_cast<int32_t>(m_groupNames.size());
}

std::string ScriptObject::getGroupName(int32_t index) const
{
    if (index < 0 || index >= getGroupsCount())
        return {};
    return m_groupNames[index];
}

int32_t ScriptObject::getGroupSize(int32_t index) const
{
    if (index < 0 || index >= getGroupsCount())
        return 0;
    return static_cast<int32_t>(m_groupElements[m_groupNames[index]].size());
}

long ScriptObject::getGroupSize(const std::string& group) const
{
    const auto list = m_groupElements.find(group);
    return list == m_groupElements.end() ? 0 : static_cast<long>(list->second.size());
}

bool ScriptObject::getGroup(const std::string& group, long index, ScriptObject* out) const
{
    const auto list = m_groupElements.find(group);
    if (list == m_groupElements.end() || index < 0
        || index >= static_cast<long>(list->second.size()))
        return false;
    *out = list->second[index];
    return true;
}

long ScriptObject::getGroupElement(const std::string& group) const
{
    const auto selection = m_groupSelection.find(group);
    return selection == m_groupSelection.end() ? 0 : selection->second;
}

void ScriptObject::setGroupElement(const std::string& group, long index)
{
    m_groupSelection[group] = static_cast<int>(index);
}

KelStamp* ScriptObject::getGroupElement(const std::string& group, const std::string& key)
{
    const auto keys = m_groupKeyIndex.find(group);
    const auto list = m_groupElements.find(group);
    if (keys == m_groupKeyIndex.end() || list == m_groupElements.end())
        return nullptr;
    const auto index = keys->second.find(key);
    if (index == keys->second.end() || index->second < 0
        || index->second >= static_cast<int>(list->second.size()))
        return nullptr;
    return &list->second[index->second];
}

std::string ScriptObject::getGroupElementKey(const std::string& group, int32_t index) const
{
    const auto keys = m_groupIndexKey.find(group);
    if (keys == m_groupIndexKey.end())
        return {};
    const auto key = keys->second.find(index);
    return key == keys->second.end() ? std::string() : key->second;
}

bool ScriptObject::setGroupElement(const std::string& group, const std::string& key, KelStamp& source)
{
    if (KelStamp* element = getGroupElement(group, key))
        source.copyPropertiesTo(*element, {});
    return true;
}

void ScriptObject::getGroupDlg(CListCtrlEx* /*list*/, long offset)
{
    const CListCtrlEx::WorkingCopy& copy = CListCtrlEx::workingCopy();
    for (size_t i = 0; i < m_names.size(); ++i) {
        const size_t at = static_cast<size_t>(offset) + i;
        if (offset < 0 || at >= copy.size())
            break;
        m_texts[i] = copy.m_strValues[at];
        m_longs[i] = copy.m_longValues[at];
        m_doubles[i] = copy.m_dblValues[at];
        m_bools[i] = copy.m_boolValues[at];
    }
}

void ScriptObject::setGroupDlg(CListCtrlEx* /*list*/, long offset)
{
    if (offset < 0)
        return;
    CListCtrlEx::WorkingCopy& copy = CListCtrlEx::workingCopy();
    copy.reserve(static_cast<size_t>(offset) + m_names.size());
    for (size_t i = 0; i < m_names.size(); ++i) {
        const size_t at = static_cast<size_t>(offset) + i;
        copy.m_strValues[at] = m_texts[i];
        copy.m_longValues[at] = m_longs[i];
        copy.m_dblValues[at] = m_doubles[i];
        copy.m_boolValues[at] = m_bools[i];
    }
}

// ---- Walking the structure ---------------------------------------------------------------

void ScriptObject::resetIterators()
{
    m_classCursor = 0;
    m_categoryCursor = 0;
    m_propertyCursor = 0;
    m_classEnd = NoLimit;
    m_categoryEnd = NoLimit;
}

bool ScriptObject::getNextClass(std::string* name, bool* evaluate)
{
    const int count = static_cast<int>(m_classes.size());
    if (m_classCursor < count && m_classIsGroup[m_classCursor])
        ++m_classCursor;
    if (m_classCursor >= count) {
        if (count == 0 && m_classCursor == 0) {
            // An object without classes shows its properties as one unnamed class.
            name->clear();
            *evaluate = true;
            ++m_classCursor;
            return true;
        }
        return false;
    }
    *name = m_classes[m_classCursor];
    *evaluate = m_classEvaluate[m_classCursor];
    m_classEnd = m_classLast[m_classCursor];
    ++m_classCursor;
    return true;
}

bool ScriptObject::getNextCategory(std::string* name)
{
    const int count = static_cast<int>(m_categories.size());
    if (m_categoryCursor >= count || m_classEnd < m_categoryFirst[m_categoryCursor])
        return false;
    *name = m_categories[m_categoryCursor];
    ++m_categoryCursor;
    m_categoryEnd = m_categoryCursor < count ? m_categoryFirst[m_categoryCursor] : NoLimit;
    return true;
}

bool ScriptObject::getNextProperty(std::string* name, int32_t* index)
{
    if (m_propertyCursor >= getPropertiesCount() || m_propertyCursor >= m_categoryEnd)
        return false;
    *name = m_names[m_propertyCursor];
    *index = m_propertyCursor;
    ++m_propertyCursor;
    return true;
}

// ---- Merging ------------------------------------------------------------------------------

long ScriptObject::createCompositProperties(ScriptObject& other)
{
    if (m_classes.empty())
        return -1;
    append(other);
    return 0;
}

bool ScriptObject::append(KelStamp& otherStamp)
{
    auto* otherObject = dynamic_cast<ScriptObject*>(&otherStamp);
    if (!otherObject)
        return false;
    if (otherObject == this) {
        // The walk must not see what it adds.
        ScriptObject copy = *this;
        return append(copy);
    }
    ScriptObject& other = *otherObject;
    bool result = true;
    other.resetIterators();
    std::string className;
    bool evaluate = true;
    while (other.getNextClass(&className, &evaluate)) {
        if (!className.empty()) {
            const int returned = other.m_classCursor - 1;
            const bool groupClass = returned >= 0 && returned < static_cast<int>(other.m_classIsGroup.size())
                                    && other.m_classIsGroup[returned];
            if (!m_classes.empty() && groupClass) {
                ScriptObject element;
                if (const auto t = other.m_groupTemplates.find(className); t != other.m_groupTemplates.end())
                    element = t->second;
                addGroup(className, element, other.m_groupCanAdd[className],
                         other.m_groupCanDelete[className], other.m_groupCanReorder[className],
                         other.m_groupCanRename[className]);
                if (const auto list = other.m_groupElements.find(className);
                    list != other.m_groupElements.end())
                    m_groupElements[className] = list->second;
                if (const auto selection = other.m_groupSelection.find(className);
                    selection != other.m_groupSelection.end())
                    m_groupSelection[className] = selection->second;
                continue;
            }
            addClass(className, evaluate);
        }
        std::string category;
        while (other.getNextCategory(&category)) {
            if (!category.empty())
                addCategory(category);
            std::string name;
            int32_t c = 0;
            while (other.getNextProperty(&name, &c)) {
                const std::string& label = other.m_labels[c];
                const bool enabled = other.m_enabled[c];
                const bool visible = other.m_visible[c];
                bool asOption = false;
                switch (other.m_kinds[c]) {
                case 'b': {
                    // A radio button keeps its style, not its style flag.
                    const auto style = other.m_boolStyles.find(c);
                    const int32_t kept = style != other.m_boolStyles.end() ? style->second : -1;
                    result = createBool(name, label, other.m_bools[c], enabled, kept, visible) >= 0
                             && result;
                    break;
                }
                case 'l':
                case 'c':
                    result = createInteger(name, label, other.m_longs[c], other.m_extras[c], enabled,
                                           visible, asOption) >= 0
                             && result;
                    break;
                case 'd':
                    result = createReal(name, label, other.m_doubles[c], other.m_extras[c], enabled,
                                        visible) >= 0
                             && result;
                    break;
                case 'o': {
                    const long i = createOption(name, label, other.m_longs[c], enabled, visible);
                    if (i >= 0) {
                        const auto list = other.m_optionLists.find(c);
                        m_optionLists[i] = list == other.m_optionLists.end() ? std::vector<std::string>()
                                                                              : list->second;
                    }
                    result = i >= 0 && result;
                    break;
                }
                case 's':
                case 'e': {
                    const bool created = addProperty(name, label, other.m_texts[c].c_str(), enabled,
                                                     other.m_kinds[c] == 'e', visible);
                    addListener(name, other.m_listeners[c]);
                    if (created)
                        m_extras[indexOf(name)] = other.m_extras[c];
                    result = created && result;
                    break;
                }
                case 'f':
                case 'F':
                    result = addProperty(name, label, other.m_texts[c].c_str(), other.m_extras[c].c_str(),
                                         other.m_kinds[c] == 'F', enabled, visible)
                             && result;
                    break;
                default:
                    break;
                }
                // The rules follow the property onto this object's property of that name.
                if (const auto hint = other.m_hints.find(c); hint != other.m_hints.end()) {
                    if (const long mine = indexOf(name); mine >= 0)
                        m_hints[mine] = hint->second;
                }
                if (other.m_secrets.count(c) != 0)
                    setSecret(name, true);
                if (const auto formula = other.m_computations.find(c); formula != other.m_computations.end())
                    addComputation(name, formula->second);
                if (const auto rules = other.m_errorConstraints.find(c); rules != other.m_errorConstraints.end()) {
                    const auto& messages = other.m_errorMessages[c];
                    for (size_t j = 0; j < rules->second.size(); ++j)
                        addErrorConstraint(name, rules->second[j], j < messages.size() ? messages[j] : "");
                }
                if (const auto rules = other.m_warningConstraints.find(c);
                    rules != other.m_warningConstraints.end()) {
                    const auto& messages = other.m_warningMessages[c];
                    for (size_t j = 0; j < rules->second.size(); ++j)
                        addWarningConstraint(name, rules->second[j], j < messages.size() ? messages[j] : "");
                }
                if (const auto rules = other.m_enableConstraints.find(c); rules != other.m_enableConstraints.end())
                    for (const auto& formula : rules->second)
                        addEnableConstraint(name, formula);
            }
        }
    }
    m_translations.insert(m_translations.end(), other.m_translations.begin(), other.m_translations.end());
    return result;
}
