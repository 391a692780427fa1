#pragma once
#include "objects/KelValue.h"
#include "objects/ScriptObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KelStampListener;
class SciterScriptDialog;

// A ScriptObject whose sheet is shown as an HTML form. Feature code fills and edits it
// exactly as a ScriptObject; in HTML mode the properties added through the operations
// below live in the owned dialog (the ScriptObject part does not see them), in legacy
// mode every call goes to the ScriptObject part.
class ScriptObjectAdapter : public ScriptObject {
public:
    // The mode that constructors take unless told otherwise.
    static bool m_legacyGlobal;

    explicit ScriptObjectAdapter(bool overrideGlobal = false, bool legacy = false);
    ~ScriptObjectAdapter() override;
    ScriptObjectAdapter(ScriptObjectAdapter&& other) noexcept;
    ScriptObjectAdapter& operator=(ScriptObjectAdapter&& other) noexcept;
    ScriptObjectAdapter(const ScriptObjectAdapter&) = delete;
    ScriptObjectAdapter& operator=(const ScriptObjectAdapter&) = delete;

    using ScriptObject::addOptionProperty;
    using ScriptObject::addProperty;
    using ScriptObject::getProperty;

    // ---- Overridden operations of the sheet ----------------------------------------------
    bool addProperty(const std::string& name, const std::string& caption, bool value, bool enabled,
                     int32_t radioIndex, bool visible) override;
    // A float property stays in the sheet part: it never reaches the form.
    bool addProperty(const std::string& name, const std::string& caption, float value,
                     const std::string& kind, bool enabled, bool visible) override;
    bool addProperty(const std::string& name, const std::string& caption, double value,
                     const std::string& kind, bool enabled, bool visible) override;
    bool addProperty(const std::string& name, const std::string& caption, long value,
                     const std::string& kind, bool enabled, bool visible) override;
    bool addProperty(const std::string& name, const std::string& caption, const char* value,
                     const char* filter, bool folder, bool enabled, bool visible) override;
    bool addProperty(const std::string& name, const std::string& caption, const char* value,
                     bool enabled, bool button, bool visible) override;
    void addOption(const std::string& text) override;
    bool addOptionProperty(const std::string& name, const std::string& caption, long index,
                           bool enabled, bool visible) override;
    bool addOptionProperty(const std::string& name, const std::string& caption, int index,
                           bool enabled, bool visible) override;
    int32_t getPropertiesCount() const override;
    std::string getPropertyName(int32_t index) const override;
    bool getProperty(const std::string& name, bool* out) const override;
    bool getProperty(const std::string& name, double* out) const override;
    bool getProperty(const std::string& name, long* out) const override;
    bool getProperty(const std::string& name, int* out) const override;
    bool getProperty(const std::string& name, std::string* out) const override;
    bool addListener(const std::string& name, KelStampListener* listener) override;
    bool edit() override;
    void setTitle(const std::string& title) override;
    void addClass(const std::string& name) override;
    void addCategory(const std::string& name) override;
    void addErrorConstraint(const std::string& name, const std::string& condition,
                            const std::string& message) override;
    void addWarningConstraint(const std::string& name, const std::string& condition,
                              const std::string& message) override;
    void addEnableConstraint(const std::string& name, const std::string& condition) override;
    void addHint(const std::string& name, const std::string& text) override;
    void setWindowSize(long width, long height) override;
    void retrieve() override;
    void setID(const std::string& id, bool doNotSave) override;
    bool addToggleProperty(const std::string& name, const std::string& caption, bool value,
                           bool enabled, long radioIndex, bool visible) override;
    bool addRadioProperty(const std::string& name, const std::string& caption, bool value,
                          bool enabled, long index, const std::string& group, bool visible) override;
    bool addSliderProperty(const std::string& name, const std::string& caption, long value, long step,
                           long min, long max, bool enabled, bool visible, const std::string& kind) override;
    bool addSliderProperty(const std::string& name, const std::string& caption, double value,
                           double step, double min, double max, bool enabled, bool visible,
                           const std::string& kind) override;
    void addSubGroup() override;
    void closeSubGroup() override;
    bool getOptionProperty(const std::string& name, std::string* out) override;
    int prompt(const std::string& question, int value) override;
    std::string prompt(const std::string& question, const std::string& value) override;
    double prompt(const std::string& question, double value) override;

    // ---- Operations of the form only -------------------------------------------------------
    bool addProperty(const std::string& name, const std::string& caption, const std::string& value,
                     bool enabled, bool button, bool visible);
    void addProperty(const std::string& name, const std::string& caption, const KelValue& value);
    bool addDateProperty(const std::string& name, const std::string& caption, const std::string& value,
                         bool enabled);
    bool addOptionLookupProperty(const std::string& name, const std::string& caption,
                                 const std::string& value, bool enabled, bool visible);
    bool addMultiProperty(const std::string& name, const std::string& caption,
                          const std::vector<KelValue>& values);
    bool getProperties(const std::string& name, std::vector<KelValue>* out) const;
    void addBoxArea();
    void closeBoxArea();
    void addTextArea(const std::string& text);
    void setDisplaySaveLoadButtons(bool show);
    void showRtfDialog(const std::string& text, const std::string& title);
    // -1 for min or max means no bound.
    bool prompt(const std::string& question, const std::string& title, KelValue* value, double min,
                double max);
    // The form's properties and current values as a sheet with this sheet's id.
    ScriptObject getScriptObject() const;

    bool isLegacy() const { return m_legacy; }
    // The dialog of the form; null in legacy mode and after a move.
    SciterScriptDialog* dialog() const { return m_dialog.get(); }

private:
    bool m_legacy = false;
    std::unique_ptr<SciterScriptDialog> m_dialog;
};
