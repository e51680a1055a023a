#pragma once
// TQGPersonDataFields: the Gap Analysis input fields of one person (client
// or spouse), built in code inside the layout group its frame gives it (the
// "Client" or "Spouse" tab). Every editor is bound to the person's input
// values (TQGPersonInput, gap/QGPersonInput.h) through their field table;
// which rows show and how they are captioned, and what an edit does to the
// other values, are the model's rules (gap/QGPersonVisibility.h,
// gap/QGPersonReactions.h). The fields only move values and apply results.
//
//     TQGPersonDataFields client(frame, lgClient, csClient, data.Person(csClient).Input(), host);
//     client.LoadData();          // values into the editors, one refresh at the end
//     ... the agent edits; DataChanged(sender, ssMethodChanged) follows each edit
//     client.SaveData();          // the editors into the values
//
// Names: editors and layout items keep the names of the person fields
// followed by the person's suffix ("_C" for the client, "S" for the
// spouse), so that both sets live on one frame: "spnRetireAge_C",
// "liDOE" + "S".
//
// Lock count: loading and programmatic updates raise it; no reaction runs
// while it is above 0, and an update of the controls asked for meanwhile is
// made once, when the outermost lock ends.
#include "core/PensionTypes.h"
#include "core/types/DateTime.h"
#include "gap/QGPersonReactions.h"
#include "gap/QGPersonVisibility.h"
#include "shell/forms/PELXBaseFrame.h"

#include <QHash>
#include <QObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;
class TCurrencyEdit;
class TCustomEdit;
class TDateEdit;
class TEmploymentHistory;
class TfrmCustomGUIPrompts;
class TfrmQGERContrib;
class TfrmQGRaiseCheckNo;
class TfrmQGSSCalcMethod;
class TImageComboBox;
class TLayoutGroup;
class TLayoutItem;
class TSettingsBinder;
class TSpinEdit;
class TQGPersonData;
struct TQGPersonInput;

// What the person fields ask of their frame.
class IQGPersonFieldsHost
{
public:
    virtual ~IQGPersonFieldsHost() = default;
    // The settings of the visibility rules for the person, its plan's facts
    // included (Input points at the person's values).
    virtual TQGVisibilityInput VisibilitySettings(TClientSpouse aCS) const = 0;
    // The facts of a plan the agent is choosing (before it is the person's).
    virtual TQGPlanFacts PlanFacts(TClientSpouse aCS, int aPlanID) const = 0;
    // The plans the plan box offers (name, id).
    virtual std::vector<std::pair<QString, int>> RetirePlanItems() const = 0;
    // The payout methods offered (text, method).
    virtual std::vector<std::pair<QString, int>> PayoutMethodItems() const = 0;
    // The client's stored Social Security scenarios (short description, id).
    virtual std::vector<std::pair<QString, int>> ScenarioItems(TClientSpouse aCS) const = 0;
    // The person's plan history (the dialog edits a copy); null: none.
    virtual TEmploymentHistory* PlanHistory(TClientSpouse aCS) = 0;
    // Today, from the program's clock.
    virtual TDateTime Today() const = 0;
    // The person's model (its projection person, plan account and custom
    // data); null: none (the plan's custom prompts, plan questions and
    // balances at retirement are then left out).
    virtual TQGPersonData* PersonData(TClientSpouse) { return nullptr; }
};

class TQGPersonDataFields : public QObject
{
    Q_OBJECT
public:
    TQGPersonDataFields(QWidget* aOwner, TLayoutGroup* aParentGroup, TClientSpouse aCS, TQGPersonInput& aInput,
                        IQGPersonFieldsHost& aHost);
    ~TQGPersonDataFields() override;

    TClientSpouse CS() const { return FCS; }
    // "_C" or "S".
    QString Suffix() const;
    TQGPersonInput& Input() const { return FInput; }
    TLayoutGroup* ParentGroup() const { return FParentGroup; }
    // The control or item of that base name on this person's tab (null when
    // none).
    template <class T = QWidget>
    T* Find(const QString& aBaseName) const
    {
        return qobject_cast<T*>(FindWidget(aBaseName));
    }
    QWidget* FindWidget(const QString& aBaseName) const;

    void BeginUpdate();
    void EndUpdate();
    int LockCount() const { return FLockCount; }
    bool DataLoaded() const { return FDataLoaded; }
    bool RequestUpdateControls() const { return FRequestUpdateControls; }
    // How often the controls were brought up to date (each load ends in one).
    int RefreshCount() const { return FRefreshCount; }

    // The values into the editors (the lists refilled first); one refresh
    // of the controls when the load ends.
    void LoadData();
    // The editors into the values; nothing before the first load.
    void SaveData();
    // The visibility rules applied; only requested while locked or before
    // the first load.
    void UpdateControls();
    // The date-of-entry check of the model; a corrected date is shown and
    // reported in the error box.
    void CheckDateOfEntry();
    // The input check: a visible date of entry left empty.
    bool GetDataErrors(QStringList* aMsgs) const;

    // The payout box refilled with the methods offered now, showing the
    // person's method (the frame holds it to them first).
    void UpdatePayoutMethods();
    // After the custom plans changed: a person on a custom plan gets the
    // plan as it is now (its fields, prompts and account made again);
    // true when the person is on one.
    bool ResetCustomPlan();

    // The date of birth, held to its bounds (the editor shows the bound).
    TDateTime DOB();
    void SetDOB(TDateTime aValue);
    // The partner's date of birth on the DB fields.
    void SetSpousesDOB(TDateTime aValue);

    // The pop-ups, for the frame and the tests.
    TfrmQGRaiseCheckNo* RaisePopup() const { return FfrmQGRaiseCheckNo; }
    TfrmQGSSCalcMethod* SSValuePopup() const { return FfrmSSValueMethod; }
    TfrmQGERContrib* ERContribPopup() const { return FfrmQGERContrib; }
    QMenu* DOEMenu() const { return FDOEMenu; }
    QMenu* ContribMenu() const { return FContribMenu; }
    QMenu* RetirePlanConfigMenu() const { return FPlanMenu; }
    QTimer* PayoutVisibleTimer() const { return FtmrUpdatePayoutVisible; }
    // The plan's custom prompts, placed in the "Custom Fields" group.
    TfrmCustomGUIPrompts* CustomPromptsForm() const { return FfrmCustomPrompts; }
    // The plan-question items of the plan menu (answer sub-menus and check
    // buttons), in menu order.
    const QList<QAction*>& PlanQuestionItems() const { return FRetireCustomMenu; }
    // The rows of the balances at retirement.
    int RetireBalanceCount() const { return static_cast<int>(FRetireBalances.size()); }
    const TQGRetireBalances& RetireBalanceRow(int aIndex) const { return *FRetireBalances[aIndex]; }

    // The plan's custom prompts built anew for the person's plan account,
    // the plan-question items with them; the stored values shown (read
    // from the custom data first unless locked).
    void ConfigCustomRetirePlanPrompts();
    // After a calculation: the balances at retirement, the custom prompts'
    // script.
    void AfterCalcUpdateControls();

    void OpenRaisePopup();
    void OpenSSValuePopup();
    void OpenERContribPopup();
    // The date-of-entry button: the YOS-method menu when the plan allows the
    // YOS-date method, else the employment history dialog.
    void DOEButtonClicked();
    void OpenEmploymentHistory();
    // The contribution menu for a part and a time, popped up under aAnchor
    // (null: not shown, for tests).
    void OpenContribMenu(TDCContribTime aTime, TDCActType aPart, QWidget* aAnchor);

signals:
    // After every edit; aSSMethodChanged when the Social Security start
    // method changed.
    void DataChanged(QObject* aSender, bool aSSMethodChanged);
    // aWhich 0: the person's own date of birth, 1: the spouse's on the DB fields.
    void DOBChanged(QObject* aSender, TClientSpouse aCS, int aWhich);
    void RetirePlanChanged(QObject* aSender);
    void EditSetup(QObject* aSender, const QString& aPage);
    void EditCustomRetirePlan(QObject* aSender, int aPlanID);
    // After the plan's custom prompts were built and their values shown.
    void ConfigCustomPrompts(TfrmCustomGUIPrompts* aPrompts);

protected:
    // Ctrl+Enter in the plan box edits the plan: a custom plan in its
    // editor, a library plan on the Retirement Plans setup page.
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    // Names already looked up: a refresh asks for every row by name, and a
    // search of the tab's whole tree each time costs more than the rest of
    // the refresh. An entry counts only while its widget lives and still
    // carries the name (rows of custom prompts come and go).
    mutable QHash<QString, QPointer<QWidget>> FFound;
    void BuildMenus();
    void BuildLayout();
    void BuildContribPart(TLayoutGroup* aGroup, const QString& aPart, bool aRoth);
    void FillLists();
    void ApplyVisibility(const TQGPersonVisibility& aVis);
    // The first caption of every row of the tab in one column.
    void AlignRowCaptions();
    // An edit of the agent's: the editors into the values, aReaction, the
    // values shown again, DataChanged, UpdateControls.
    void Changed(bool aSSMethod, const std::function<void()>& aReaction = {});
    void PlanBoxChanged();
    void UpdatePayoutGroup(int aPlanID);
    void UpdateContribMenu();
    void ShowSSValueText();
    void BuildCustomPrompts();
    void BuildPlanQuestionItems();
    // A plan-question answer or check of the agent's.
    void PlanAnswerChosen(const std::function<bool(TQGPersonData&)>& aSet);
    void UpdateRetireBalances();
    QString Name(const QString& aBase) const { return aBase + Suffix(); }
    TLayoutGroup* Group(TLayoutGroup* aParent, const QString& aBase, const QString& aCaption,
                        bool aHorizontal = false);
    TLayoutItem* Item(TLayoutGroup* aGroup, const QString& aItemBase, const QString& aCaption, QWidget* aControl);
    // An editor named, sized, placed in its row and bound to a row of
    // aObject's field table; aReactOnExit: leaving it after a change is an
    // edit of the agent's.
    template <class TEdit, class TObject>
    TEdit* Place(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor, TEdit* aEdit, TObject* aObject,
                 const QString& aField, const QString& aCaption, int aWidth, bool aReactOnExit);
    // Number editors bound to a row of the person's or a part's table.
    template <class TObject>
    TCurrencyEdit* Number(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor, TObject* aObject,
                          const QString& aField, const QString& aCaption = QString());
    template <class TObject>
    TSpinEdit* Spin(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor, TObject* aObject,
                    const QString& aField, const QString& aCaption = QString());
    TDateEdit* Date(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor, const QString& aField,
                    const QString& aCaption = QString());
    TImageComboBox* Choice(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor,
                           const QString& aCaption, const std::vector<std::pair<QString, int>>& aItems);
    // A read-only text with a drop-down button that opens a pop-up.
    QLineEdit* PopupEdit(TLayoutGroup* aGroup, const QString& aItem, const QString& aEditor, const QString& aCaption,
                         std::function<void()> aOpen);

    QWidget* FOwner;
    TLayoutGroup* FParentGroup;
    TClientSpouse FCS;
    TQGPersonInput& FInput;
    IQGPersonFieldsHost& FHost;
    std::unique_ptr<TSettingsBinder> FBinder;
    int FLockCount = 1;
    bool FDataLoaded = false;
    bool FRequestUpdateControls = false;
    int FRefreshCount = 0;
    TDCContribTime FDCContribTime = dcctToday;
    TDCActType FDCActType = dcatPreTax;

    TfrmQGSSCalcMethod* FfrmSSValueMethod = nullptr;
    TfrmQGRaiseCheckNo* FfrmQGRaiseCheckNo = nullptr;
    TfrmQGERContrib* FfrmQGERContrib = nullptr;
    QTimer* FtmrUpdatePayoutVisible = nullptr;
    QMenu* FDOEMenu = nullptr;
    QAction* FDOEMethod[2] = {};
    QMenu* FContribMenu = nullptr;
    QMenu* FPlanMenu = nullptr;
    QAction* FPlanCashSection = nullptr;
    QList<QAction*> FRetireCustomMenu;
    TfrmCustomGUIPrompts* FfrmCustomPrompts = nullptr;
    std::vector<std::unique_ptr<TQGRetireBalances>> FRetireBalances;

    TSpinEdit* spnPaychecksPerYear = nullptr;
    TCurrencyEdit* curPaycheckIncome = nullptr;
    TCurrencyEdit* curAvgRaise = nullptr;
    TDateEdit* dteDOB = nullptr;
    TDateEdit* dteDOE = nullptr;
    TDateEdit* dteDBSpousesDOB = nullptr;
    TImageComboBox* icbRetirePlan = nullptr;
    TImageComboBox* icbSocialSecurityMethod = nullptr;
    TImageComboBox* icbSocialSecurityModels = nullptr;
    TImageComboBox* icbActPayoutMethod = nullptr;
    TImageComboBox* icbDCEEProfitSharingClass = nullptr;
    TCurrencyEdit* curActPayoutROR = nullptr;
    QLineEdit* pueSocialSecurityValueMethod = nullptr;
    QLineEdit* pueDCERContrib = nullptr;
};
