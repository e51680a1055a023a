#pragma once
// The base of the windows that turn a plan's custom prompt definitions into
// live editors: it owns the editors made for the prompts, the association
// of each prompt value with its editor, the contribution (dollar/percent)
// and "Maximum Value" pop-up menus, the screen script and the loading and
// saving of the entered values as INI text.
//
//   TfrmCustomGUIPrompts gui(nullptr, group);         // PromptsCustomGUI.h
//   ConfigureCustomPrompts(&plan.PromptDefs, &gui, &account.CustomPrompts);
//   gui.LoadData(ini, u"Custom"_s);                   // the stored values
//   ...
//   gui.SaveData(ini, u"Custom"_s);                   // true when written
//
// Contract:
// - Change events are quiet while the window loads (LoadData, construction).
// - Script compile and run-time errors never raise: a compile error goes to
//   OnCompileException (which may keep it from the message box) and the
//   script does not run; a run-time error is shown, ScriptErrorOccurred is
//   set and the script stops.
// - Contribution method access on a control the window did not make, or on
//   one that is not a currency editor, raises Exception (texts below).
#include "plans/PromptCustomValues.h"
#include "platform/script/ScriptValue.h"
#include "shell/forms/PELXBaseForm.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QIODevice;
class QMenu;
class TCurrencyEdit;
class TEditRepository;
class TEditRepositoryCurrencyItem;
class TMemIniFile;
namespace script {
class TatScripter;
}

using TCompileExceptionEvent =
    std::function<void(QObject* Sender, int aRow, int aCOl, const QString& aErrorMsg, bool& aShowError)>;
using TSetControlVisibleEvent = std::function<void(QObject* Sender, QWidget* aControl, bool aVisible)>;
using TCustomPromptNotifyEvent = std::function<void(QObject* Sender)>;

// The key suffixes of the saved values.
inline constexpr const char16_t* CustomPromptMethodSuffix = u"_Method";
inline constexpr const char16_t* CustomPromptPercentSuffix = u"_Percent";
inline constexpr const char16_t* CustomPromptDollarSuffix = u"_Dollar";
inline constexpr const char16_t* CustomPromptMaxSuffix = u"_Max";

// A word-wrapped label of fixed width made as high as its text needs.
void FitPromptLabelHeight(QLabel* aLabel);

class TfrmCustomPromptBaseForm : public TPELXBaseForm
{
    Q_OBJECT
public:
    // The contribution repository items' ranges.
    static constexpr double ContribDollarMax = 999999;
    static constexpr double ContribPercentMax = 90;

    explicit TfrmCustomPromptBaseForm(QWidget* aOwner = nullptr, const QString& aName = QString());
    ~TfrmCustomPromptBaseForm() override;

    // Adds or replaces (by name, any case) an object scripts see under that
    // name. Call before the first LoadScript.
    void AddScriptObject(const QString& aName, script::ObjectHandle aObject);
    template <typename T>
    void AddScriptObject(const QString& aName, T* aObject, const QString& aClassName);

    // HasScript := the trimmed text is not empty; a non-empty script is
    // compiled (a script written for "frmCustomPrompts" is first made to
    // name this window). Compile errors: see the contract.
    void LoadScript(const QStringList& aScript);
    // Runs the compiled script's main block.
    void RunScript();
    void ClearScript();
    bool HasScript() const { return FHasScript; }
    bool ScriptErrorOccurred() const { return FScriptErrorOccurred; }
    script::TatScripter* Scripter() const { return FScripter.get(); }

    // Raises OnSetControlVisible for the "_Max" label (the prompt's
    // "Maximum Value" flag) and its editor (the opposite) of every numeric
    // prompt that offers the maximum; without a handler shows or hides them
    // (with their layout items) itself.
    void UpdateControls();
    // The editor of the prompt value of that name (any case); null.
    QWidget* GetPromptByName(const QString& aName) const;

    TCustomContribMethod GetContribMethod(QWidget* aControl) const;
    void SetContribMethod(QWidget* aControl, TCustomContribMethod aValue);
    // Chooses the dollar or percent repository item; aValue is kept within
    // the item's range and becomes the editor's value.
    virtual void SetContribEditor(bool aForce, TCurrencyEdit* aEdit, double& aValue, bool aDollar);

    virtual void DoDataChanged();
    // DoDataChanged when not loading and the sender was edited.
    virtual void EditorValueChanged(QObject* Sender);
    // Clears the associations, frees every component that is not protected
    // and clears the script.
    virtual void Reset();
    // Writes the saved keys (see the .cpp) of every association with data;
    // true when anything was written.
    virtual bool SaveData(TMemIniFile& aIF, const QString& aSection);
    // The INI text in aStream; replaced only when something was written.
    bool SaveData(QIODevice& aStream, const QString& aSection);
    virtual void LoadData(TMemIniFile& aIF, const QString& aSection);
    void LoadData(QIODevice& aStream, const QString& aSection);
    // Runs the script when there is one.
    virtual void AfterCalcUpdateControls();

    // The pop-ups. Prepare... marks the menu for the editor (or its "_Max"
    // label) as opening it would; Open... also shows it under the control.
    QMenu* ContribMethodMenu() const { return FContribMenu; }
    QMenu* RolloverMethodMenu() const { return FRolloverMenu; }
    void PrepareContribPopup(QWidget* aEditor);
    void OpenContribPopup(QWidget* aEditor);
    void PrepareMaxValuePopup(QWidget* aControl);
    void OpenMaxValuePopup(QWidget* aControl);
    QString PopupControlName() const { return FPopupControlName; }

    TPromptAndControlAssns& CustomPromptAssns() { return *FCustomPromptAssns; }
    const QString& ProductName() const { return FProductName; }
    void SetProductName(const QString& aValue) { FProductName = aValue; }
    int ProductID() const { return FProductID; }
    void SetProductID(int aValue) { FProductID = aValue; }
    const QString& RunTimeErrorMsg() const { return FRunTimeErrorMsg; }
    bool ContribMethodChanged() const { return FContribMethodChanged; }
    bool Loading() const { return FLoading > 0; }

    TCustomPromptNotifyEvent OnDataChanged;
    TCustomPromptNotifyEvent OnDataBeingModifed;
    TCompileExceptionEvent OnCompileException;
    TSetControlVisibleEvent OnSetControlVisible;

protected:
    // Holds change events back for its life.
    class TLoadingScope
    {
    public:
        explicit TLoadingScope(TfrmCustomPromptBaseForm& aForm) : FForm(aForm) { ++FForm.FLoading; }
        ~TLoadingScope() { --FForm.FLoading; }
        TLoadingScope(const TLoadingScope&) = delete;
        TLoadingScope& operator=(const TLoadingScope&) = delete;

    private:
        TfrmCustomPromptBaseForm& FForm;
    };

    // The editor of a prompt definition (the editor table), named after the
    // prompt; null for notations. Extra controls (the "_Max" label) go into
    // aAddControls. Other types raise "Custom Prompt Type not defined: ".
    QWidget* CreatePromptEditor(const TCustomPromptDef& aDef, TAddControls& aAddControls);
    // A component made for the prompts (it may sit in another window's
    // layout): freed by Reset and with this window.
    void OwnComponent(QObject* aComp);
    void FreeOwnedComponents();
    // Components made from now on that Reset must keep.
    void ProtectComponent(QObject* aComp) { FProtectedComps.append(aComp); }
    bool IsProtected(const QObject* aComp) const;
    TEditRepositoryCurrencyItem* ContribItem(bool aDollar) const { return aDollar ? FContribDollar : FContribPercent; }

    // The calculator key in a contribution or maximum-value editor.
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    // The script's error handlers.
    void ScriptCompileError(int aRow, int aCol, const QString& aMessage);
    void ScriptRuntimeError(int aRow, int aCol, const QString& aMessage);

private:
    void CreateComponents();
    // A checkable entry of a pop-up menu, named, calling aChosen.
    QAction* AddPopupChoice(QMenu* aMenu, const QString& aCaption, const QString& aName, std::function<void()> aChosen);
    TPromptAndControlAssn* AssnOfControl(const QObject* aControl) const;
    TPromptAndControlAssn* PopupAssn() const;
    // The editor when the window made it and it is a currency editor; else
    // the messages above, with aVerb "access" or "set".
    TCurrencyEdit* ManagedContribEditor(QWidget* aControl, const QString& aVerb) const;
    static void PopupUnder(QMenu* aMenu, QWidget* aControl);
    void ContribMethodClick(TCustomContribMethod aMethod);
    void MaxValueClick(bool aMax);
    void WireChangeEvents(QWidget* aEditor);

    std::unique_ptr<TPromptAndControlAssns> FCustomPromptAssns;
    QString FPopupControlName;
    std::unique_ptr<script::TatScripter> FScripter;
    bool FScriptErrorOccurred = false;
    bool FHasScript = false;
    QString FRunTimeErrorMsg;
    QString FProductName;
    int FProductID = 0;
    QList<QPointer<QObject>> FProtectedComps;
    QList<QPointer<QObject>> FOwnedComps;
    QList<QPair<QString, script::ObjectHandle>> FScriptObjects;
    int FLoading = 0;
    QList<QPointer<QObject>> FContribEditorsAssigned;
    bool FContribMethodChanged = false;

    TEditRepository* FRepository = nullptr;
    TEditRepositoryCurrencyItem* FContribPercent = nullptr;
    TEditRepositoryCurrencyItem* FContribDollar = nullptr;
    QMenu* FContribMenu = nullptr;
    QAction* FContribDollarAction = nullptr;
    QAction* FContribPercentAction = nullptr;
    QMenu* FRolloverMenu = nullptr;
    QAction* FRolloverEnterValueAction = nullptr;
    QAction* FRolloverMaxAction = nullptr;
};

#include "platform/script/ScriptObjects.h"

template <typename T>
void TfrmCustomPromptBaseForm::AddScriptObject(const QString& aName, T* aObject, const QString& aClassName)
{
    AddScriptObject(aName, script::ScriptObjects::Register(aObject, aClassName));
}
