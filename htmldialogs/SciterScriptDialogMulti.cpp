// Multi-value properties: lists of values of one parameter with Add and Remove buttons,
// whose item count is remembered per property name.
#include "SciterScriptDialog.h"

#include "objects/KelSchema.h"

#include <algorithm>
#include <regex>

using kel::ui::HtmlElement;
using kel::ui::HtmlView;

namespace {

std::string itemName(const std::string& name, int32_t index)
{
    return name + "_" + std::to_string(index);
}

// The label of an item moved from index `from` to `to`: a label ending in " " + from
// keeps its text and takes the new index; any other becomes NAME + " " + to.
std::string movedLabel(const std::string& label, const std::string& name, int32_t from, int32_t to)
{
    const std::string suffix = " " + std::to_string(from);
    if (label.size() >= suffix.size() && label.compare(label.size() - suffix.size(), suffix.size(), suffix) == 0)
        return label.substr(0, label.size() - suffix.size()) + " " + std::to_string(to);
    return name + " " + std::to_string(to);
}

} // namespace

template <class Write>
std::string SciterScriptDialog::writeFragment(Write write)
{
    const SciterHtmlGenerator form(*this);
    clear();
    write();
    const std::string text = getHtml();
    static_cast<SciterHtmlGenerator&>(*this) = form;
    return text;
}

bool SciterScriptDialog::addMultiProperty(const std::string& name, const std::string& label,
                                          std::vector<KelValue> values)
{
    ScriptObject store;
    store.setID(name + "_load", false);
    store.addProperty("Count", "Count", 0L, std::string(), true, true);
    store.setSerializable(true);
    m_multiStores[name] = store;

    store.retrieve();
    long count = 0;
    store.getProperty("Count", &count);
    if (count > 0 && !values.empty())
        values.assign(static_cast<size_t>(count), KelValue(values.front()));

    manageCategories();
    addDiv("multi-values", name, "");
    bool added = false;
    for (size_t i = 0; i < values.size(); ++i)
        added = addMultiValue(itemName(name, static_cast<int32_t>(i)), values[i], label + " " + std::to_string(i));
    closeDiv();
    addDiv("Button", "", "");
    addDiv("form-group", "", "");
    addLabel("", "btn_label", "labelProperties", "");
    addImageButton(name + "_AddBtn", "add.png", "OnMultiButtonClick(" + name + "_AddBtn)", false, true);
    closeDiv();
    closeDiv();
    return added;
}

bool SciterScriptDialog::addMultiValue(const std::string& item, const KelValue& value, const std::string& label)
{
    if (m_properties.count(item) != 0)
        return false;
    addDiv("form-group", item + "_group", "");
    addLabel(label, item + "_label", "labelProperties", "");
    KelSchema::field field;
    field.name = item;
    field.defaultValue = value;
    addInput(field, false, "", false, "", "", "");
    addImageButton(item + "_RemoveBtn", "remove.png", "OnMultiButtonClick(" + item + "_RemoveBtn)", false, true);
    closeDiv();
    FormProperty entry;
    entry.kind = FormPropertyKind::MultiValue;
    entry.value = value;
    entry.label = label;
    storeProperty(item, entry);
    return true;
}

int32_t SciterScriptDialog::countMultiValues(const std::string& name) const
{
    int32_t count = 0;
    while (m_properties.count(itemName(name, count)) != 0)
        ++count;
    return count;
}

bool SciterScriptDialog::getMultiValues(const std::string& name, std::vector<KelValue>* out) const
{
    const int32_t count = countMultiValues(name);
    for (int32_t i = 0; i < count; ++i)
        out->push_back(m_properties.at(itemName(name, i)).value);
    return count > 0;
}

void SciterScriptDialog::removeProperty(const std::string& name)
{
    m_properties.erase(name);
    std::erase(m_propertyNames, name);
}

void SciterScriptDialog::onMultiButtonClick(const std::string& argument)
{
    std::string name;
    std::string fragment;
    const size_t add = argument.find("_AddBtn");
    if (add != std::string::npos) {
        name = argument.substr(0, add);
        collectValues();
        const int32_t count = countMultiValues(name);
        fragment = writeFragment(
            [&] { addMultiValue(itemName(name, count), KelValue(0.0), name + " " + std::to_string(count)); });
    } else if (argument.find("_RemoveBtn") != std::string::npos) {
        static const std::regex pattern(R"(^([\w\-\.]+)_([0-9]+)_RemoveBtn$)", std::regex::ECMAScript);
        std::smatch match;
        if (!std::regex_match(argument, match, pattern))
            return;
        name = match[1].str();
        int32_t removed = 0;
        try {
            removed = std::stoi(match[2].str());
        } catch (const std::exception&) {
            return;
        }
        const int32_t count = countMultiValues(name);
        if (count <= 1)
            return;
        collectValues();
        fragment = writeFragment([&] {
            if (removed >= count)
                return;
            for (int32_t i = removed; i < count; ++i) {
                const std::string item = itemName(name, i);
                element(item + "_group").detach();
                const FormProperty kept = m_properties[item];
                removeProperty(item);
                if (i > removed)
                    addMultiValue(itemName(name, i - 1), kept.value, movedLabel(kept.label, name, i, i - 1));
            }
        });
    } else {
        return;
    }

    HtmlElement container = element(name);
    if (container)
        applyHtml(container.html() + fragment, container, kel::ui::HTML_REPLACE_CONTENT);
    if (HtmlView* view = HtmlView::find(this)) {
        view->root().update();
        view->callFunction("setMaxLabelWidth");
    }
    fillValues();
}
