// Writing the properties of the parameter dialog, and the controls that act by
// themselves: button properties, file properties and edit lookups.
#include "SciterScriptDialog.h"

#include "TextFunctions.h"

#include "kelui/CFileDialog.h"
#include "objects/KelSchema.h"
#include "objects/KelStampListener.h"

#include <cctype>

using kel::ui::HtmlValue;

namespace {

KelSchema::field formField(const std::string& name, const std::string& label, const KelValue& value,
                           const std::string& inputKind)
{
    KelSchema::field field;
    field.name = name;
    field.caption = label;
    field.defaultValue = value;
    field.groupName = inputKind;
    field.isDate = inputKind == "date";
    return field;
}

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

constexpr size_t MaxSuggestions = 500;

} // namespace

bool SciterScriptDialog::addFormProperty(const std::string& name, const std::string& label,
                                         const KelValue& value, bool disabled, bool hidden,
                                         const std::string& inputKind, const std::string& radioGroup,
                                         bool toggle)
{
    if (m_properties.count(name) != 0)
        return false;
    const KelSchema::field field = formField(name, label, value, inputKind);
    manageCategories();
    if (!hidden) {
        addDiv("form-group", "", "");
        addLabel(label, name, "labelProperties", "Label_" + name);
    }
    if (inputKind == "combo")
        addOptionProperty(name, "inputChanged", static_cast<int32_t>(value.getNumber()), false, false);
    else if (inputKind == "lookup")
        addEditLookup(name, "", value.getString(), disabled);
    else if (toggle && value.isBool())
        addToggleInput(field, hidden, "", disabled, "inputChanged", "", "");
    else
        addInput(field, hidden, "", disabled, "inputChanged", "", radioGroup);
    if (!hidden)
        closeDiv();

    FormProperty entry;
    if (value.isBool())
        entry.kind = inputKind == "radio" ? FormPropertyKind::Radio : FormPropertyKind::CheckBox;
    else if (inputKind == "combo")
        entry.kind = FormPropertyKind::Select;
    else if (inputKind == "color")
        entry.kind = FormPropertyKind::Colour;
    else
        entry.kind = FormPropertyKind::Input;
    entry.value = value;
    entry.label = label;
    storeProperty(name, entry);
    return true;
}

bool SciterScriptDialog::addSliderProperty(const std::string& name, const std::string& label,
                                           const KelValue& value, const KelValue& step,
                                           const KelValue& minimum, const KelValue& maximum, bool, bool,
                                           const std::string&)
{
    manageCategories();
    addDiv("form-group", "", "");
    addLabel(label, name, "labelProperties", "Label_" + name);
    FormProperty entry;
    entry.kind = FormPropertyKind::Slider;
    entry.value = value;
    entry.label = label;
    storeProperty(name, entry);
    addSliderInput(formField(name, label, value, ""), minimum.getNumber(), maximum.getNumber(),
                   step.getNumber(), "inputChanged");
    closeDiv();
    return true;
}

bool SciterScriptDialog::addButtonProperty(const std::string& name, const std::string& label,
                                           const std::string& value, bool, const std::string& clickHandler,
                                           const std::string&, const std::string& image)
{
    if (m_properties.count(name) != 0)
        return false;
    const std::string handler = (clickHandler.empty() ? std::string("onButtonClick") : clickHandler) + "("
                                + name + ")";
    manageCategories();
    addDiv("form-group", "", "");
    addLabel(label, name + "_label", "labelProperties", "");
    // The division's content is markup: the value is shown as text.
    addDivArea(htmlEscape(value), "singlePath", name, handler);
    addImageButton(name + "_btn", image.empty() ? "search.png" : image, handler, false, true);
    closeDiv();
    FormProperty entry;
    entry.kind = FormPropertyKind::PathButton;
    entry.value = KelValue(value);
    entry.label = label;
    storeProperty(name, entry);
    return true;
}

bool SciterScriptDialog::addFileProperty(const std::string& name, const std::string& label,
                                         const std::string& path, const std::string& filter)
{
    const bool added = addButtonProperty(name, label, path, false, "onFileSelect", "", "folder.png");
    addFormProperty(name + "_filterIndex", name + "_filterIndex", KelValue(int32_t{0}), true, true, "text", "",
                    false);
    if (added)
        m_properties[name].fileFilter = filter;
    return added;
}

void SciterScriptDialog::addHint(const std::string& name, const std::string& hint)
{
    const auto entry = m_properties.find(name);
    if (entry == m_properties.end())
        return;
    addTooltip("Label_" + name, entry->second.label, hint, "");
}

void SciterScriptDialog::storeProperty(const std::string& name, const FormProperty& entry)
{
    m_properties[name] = entry;
    m_propertyNames.push_back(name);
}

void SciterScriptDialog::addTextBlock(const std::string& html)
{
    addDivArea(html, "selectable", "", "");
}

void SciterScriptDialog::onButtonClicked(const std::string& name)
{
    collectValues();
    const auto entry = m_properties.find(name);
    if (entry == m_properties.end() || !m_listener)
        return;
    const std::string text = m_listener->onButtonClick(name, entry->second.value.getString());
    entry->second.value = KelValue(text);
    if (entry->second.kind == FormPropertyKind::PathButton)
        setDivValue(name, htmlEscape(text));
    else
        setElementValue(name, text);
    checkConstraints();
}

void SciterScriptDialog::onFileSelect(const std::string& name)
{
    const auto entry = m_properties.find(name);
    const std::string filter = entry == m_properties.end() ? std::string() : entry->second.fileFilter;
    CFileDialog dialog(true, "", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, nullptr);
    std::string path;
    int index = 0;
    if (dialog.DoModal() == IDOK) {
        path = dialog.GetPathName();
        index = dialog.m_ofn.nFilterIndex;
    }
    applyHtml(htmlEscape(path), name);
    // The hidden input keeps the index as its value, where the page is read from.
    setElementValue(name + "_filterIndex", std::to_string(index));
}

HtmlValue SciterScriptDialog::suggestLookupOptions(const HtmlValue& id, const HtmlValue& typed) const
{
    const auto options = m_lookupOptions.find(id.toString());
    std::string answer;
    if (options == m_lookupOptions.end())
        return HtmlValue::fromString(answer);
    const std::string wanted = lowered(typed.toString());
    size_t taken = 0;
    for (const std::string& option : options->second) {
        if (lowered(option).find(wanted) == std::string::npos)
            continue;
        if (taken > 0)
            answer += '\n';
        answer += option;
        if (++taken == MaxSuggestions)
            break;
    }
    return HtmlValue::fromString(answer);
}
