#pragma once
#include "FormProperty.h"
#include "SciterDialog.h"
#include "SciterHtmlGenerator.h"

#include "objects/KelValue.h"
#include "objects/ScriptObject.h"
#include "sql/LineParser.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KelStampListener;
class SciterUtil;

// The HTML form in which a parameter sheet is edited: the parameters of a command,
// the answer to a prompt, or a read-only report. Each add operation writes one form
// group into the page text (through the generator base) and one entry into the
// property table; the dialog shows its page, keeps the table in step with the page,
// checks the conditions on the values while the user edits, and hands the values back.
class SciterScriptDialog : public SciterDialog, public SciterHtmlGenerator {
public:
    using MessageHandler = void (SciterScriptDialog::*)();

    explicit SciterScriptDialog(CWnd* parent);
    ~SciterScriptDialog() override;

    // ---- Building the form --------------------------------------------------------------
    // False, writing nothing, when the name is taken. inputKind: "text", "checkbox",
    // "radio", "date", "combo", "lookup" or a number's kind text ("color").
    bool addFormProperty(const std::string& name, const std::string& label, const KelValue& value,
                         bool disabled, bool hidden, const std::string& inputKind,
                         const std::string& radioGroup, bool toggle);
    // Always writes; an existing entry of that name is replaced.
    bool addSliderProperty(const std::string& name, const std::string& label, const KelValue& value,
                           const KelValue& step, const KelValue& minimum, const KelValue& maximum,
                           bool = false, bool = false, const std::string& = {});
    bool addButtonProperty(const std::string& name, const std::string& label, const std::string& value,
                           bool, const std::string& clickHandler, const std::string&,
                           const std::string& image);
    // filter: "Description (*.ext)|*.ext||".
    bool addFileProperty(const std::string& name, const std::string& label, const std::string& path,
                         const std::string& filter);
    void addHint(const std::string& name, const std::string& hint);
    void storeProperty(const std::string& name, const FormProperty& entry);
    // The text unchanged inside a block of class "selectable".
    void addTextBlock(const std::string& html);

    // ---- Conditions -----------------------------------------------------------------------
    void addErrorConstraint(const std::string& name, const std::string& condition, const std::string& message);
    void addWarningConstraint(const std::string& name, const std::string& condition, const std::string& message);
    void addEnableConstraint(const std::string& name, const std::string& condition);
    // Marks the controls whose conditions fail, enables and disables controls and the
    // OK button; the table is refreshed from the page first.
    void checkConstraints();
    // True when an error condition fails (its control is marked).
    bool hasErrors();

    // ---- Multi-value properties -----------------------------------------------------------
    // Items NAME_0, NAME_1, ...; their count is remembered per name from one OK to the next.
    bool addMultiProperty(const std::string& name, const std::string& label, std::vector<KelValue> values);
    bool addMultiValue(const std::string& item, const KelValue& value, const std::string& label);
    int32_t countMultiValues(const std::string& name) const;
    // Appends the item values in order; false when there is none.
    bool getMultiValues(const std::string& name, std::vector<KelValue>* out) const;
    void onMultiButtonClick(const std::string& argument);
    void removeProperty(const std::string& name);

    // ---- Values ---------------------------------------------------------------------------
    bool getBoolValue(const std::string& name, bool* out) const;
    bool getTextValue(const std::string& name, std::string* out) const;
    ScriptObject toScriptObject() const;
    void setValues(ScriptObject sheet);

    // ---- Prompt and report ----------------------------------------------------------------
    // -1 for a bound means none. True after OK, *value then holds the answer.
    bool prompt(const std::string& label, const std::string& title, KelValue* value, double minimum,
                double maximum);
    void showRtfDialog(const std::string& text, const std::string& title);

    // ---- Page actions ---------------------------------------------------------------------
    void onButtonClicked(const std::string& name);
    void onFileSelect(const std::string& name);
    kel::ui::HtmlValue suggestLookupOptions(const kel::ui::HtmlValue& id, const kel::ui::HtmlValue& typed) const;

    // ---- Overrides ------------------------------------------------------------------------
    void initialize() override;
    // Enter is the OK action at its key-down; its character and key-up do nothing.
    bool keyDown(UINT message, WPARAM key, LPARAM lParam) override;
    virtual kel::ui::HtmlValue onSendMessage(kel::ui::HtmlValue message);
    bool on_script_call(kel::ui::HtmlElement element, const std::string& name,
                        const std::vector<kel::ui::HtmlValue>& args, kel::ui::HtmlValue& result) override;
    bool handle_event(kel::ui::HtmlElement element, BehaviorEvent& params) override;

    // ---- Settings written by the owner before the dialog runs -------------------------------
    std::map<std::string, ScriptObject> m_multiStores;
    std::map<std::string, MessageHandler> m_messageHandlers;
    std::string m_title;
    bool m_doNotSave = false;
    bool m_showSaveLoad = true;
    bool m_showCancel = true;
    bool m_reportMode = false;
    LineParser m_parser{10000};
    KelStampListener* m_listener = nullptr;
    std::map<std::string, FormProperty> m_properties;
    std::vector<std::string> m_propertyNames;
    std::vector<std::string> m_constrainedNames;
    std::unique_ptr<SciterUtil> m_rootUtil;

    // Reads every control into the table.
    void collectValues();
    // Writes the table into the controls, then checks the conditions.
    void fillValues();

protected:
    // The owner writes the base's id and size settings.
    friend class ScriptObjectAdapter;

    void computeDefaultSize();
    void selectOption(const std::string& name, int32_t index);
    void okAction();
    void onCancelMessage();
    void saveToFileMessage();
    void loadFromFileMessage();
    void saveToProjectMessage();
    void loadFromProjectMessage();
    void copyMenu();

private:
    void setParserVariables();
    bool evaluateConstraint(const std::string& name, const std::string& condition, bool warning);
    void evaluateEnableConstraint(const std::string& name, const std::string& condition);
    // Runs write on a cleared generator and gives the finished text; the form's own
    // page text and height are kept for later runs of the dialog.
    template <class Write>
    std::string writeFragment(Write write);
    // The element of a control, under the current page's root.
    kel::ui::HtmlElement element(const std::string& id) const;
};
