#pragma once
// TframeQGClientData: the input panel of a Gap Analysis, the household's
// fields (inflation, the retirement income need, whether the spouse takes
// part) above the Client and Spouse tabs, each holding one person's fields
// (TQGPersonDataFields). The values, their storage in the client's rows,
// the transfer into the projection case and the checks are the model's
// (TQGClientData, gap/QGPersonData.h); the frame shows them, answers the
// person fields' questions and turns every edit into one DataChanged.
//
//     TframeQGClientData frame(window, master, module, calcs, defaults, pensionConfig);
//     frame.LoadData();                  // rows into the model and the editors
//     frame.AfterLoaded();
//     QStringList errors;
//     if (!frame.GetDataErrors(&errors)) { frame.AssignFromEditors(); calculate(); }
//     frame.SaveData();                  // the editors into the rows (left in edit)
#include "core/PensionTypes.h"
#include "gap/ui/input/QGPersonDataFields.h"
#include "shell/forms/PELXBaseFrame.h"
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QMenu;
class QTabWidget;
class TCurrencyEdit;
class TDefaultSetup;
class TdmFedPenData;
class TdmMaster;
class TfrmQGIncomeNeedMethod;
class TLayoutControl;
class TLayoutItem;
class TPensionConfig;
class TPensionPlanAbstracts;
class TQGClientData;
class TQGSocialSecurityModels;
class TRetireCalcs;
class TRetirePlanMenuMgr;
class TSettingsBinder;

class TframeQGClientData : public TPELXBaseFrame, public IQGPersonFieldsHost
{
    Q_OBJECT
public:
    // aCatalogue: the plan library's catalogue for the plan-visibility
    // menu (null: no menu).
    TframeQGClientData(QWidget* aOwner, TdmMaster& aMaster, TdmFedPenData& aData, TRetireCalcs& aCalcs,
                       const TDefaultSetup& aDefaults, TPensionConfig& aConfig,
                       const TPensionPlanAbstracts* aCatalogue = nullptr);
    ~TframeQGClientData() override;

    TQGClientData& Data() const { return *FData; }
    // The client's stored Social Security scenarios (not owned; null:
    // none offered). Brought up to date on every load.
    void SetSocialSecurityModels(TQGSocialSecurityModels* aModels) { FSSModels = aModels; }
    TQGPersonDataFields& Person(TClientSpouse aCS) const { return *FPersons[aCS]; }

    void LoadData();
    void SaveData();
    void AfterLoaded();
    void AssignFromEditors();
    void AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes, const QString& aActUniqueName);
    void UpdateControls(bool aUpdateCS);
    void AfterCalcUpdateControls();
    // Clears aMsgs when given; true when there is an input error.
    bool GetDataErrors(QStringList* aMsgs);

    TClientSpouse ClientSpouseShowing() const;
    bool HasSpouse() const;
    bool SingleInflation() const;
    void SetSingleInflation(bool aValue);
    // After the agent changed the payout methods offered: both persons'
    // payout boxes offer the new set; a person whose method is no longer
    // offered gets the default one, and that is a change of the data.
    void UpdatePayoutMethods();
    // After the custom plans changed: the client and, when included, the
    // spouse get their custom plan as it is now. True when either is on a
    // custom plan (the calculations need updating).
    bool ResetCustomPlan();
    // The detail rows (the defined-benefit additions) may show.
    bool ShowDetailFields() const { return FShowDetailFields; }
    void SetShowDetailFields(bool aValue);
    // Risk-profile input is never active in this frame.
    void SetUseRiskProfile(bool) {}
    bool UseRiskProfile() const { return false; }
    int LockCount() const { return FLockCount; }
    bool RequestUpdateControls() const { return FRequestUpdateControls; }
    QTabWidget* ClientSpouseTabs() const { return lgClientSpouse; }
    QMenu* VisiblePlansMenu() const { return FVisiblePlans; }
    TfrmQGIncomeNeedMethod* NeedPopup() const { return FfrmNeedMethod; }

    // IQGPersonFieldsHost
    TQGVisibilityInput VisibilitySettings(TClientSpouse aCS) const override;
    TQGPlanFacts PlanFacts(TClientSpouse aCS, int aPlanID) const override;
    std::vector<std::pair<QString, int>> RetirePlanItems() const override;
    std::vector<std::pair<QString, int>> PayoutMethodItems() const override;
    std::vector<std::pair<QString, int>> ScenarioItems(TClientSpouse aCS) const override;
    TEmploymentHistory* PlanHistory(TClientSpouse aCS) override;
    TDateTime Today() const override;
    TQGPersonData* PersonData(TClientSpouse aCS) override;

signals:
    void DataChanged(QObject* aSender, bool aUpdateCS);
    void ClientSpouseFocusChanged(QObject* aSender);
    void EditSetup1(QObject* aSender, const QString& aPage);
    void EditCustomRetirePlan(QObject* aSender, int aPlanID);
    void RetirePlanChanged(QObject* aSender);
    void PlanVisibiiltyChanged(QObject* aSender);

private:
    void BuildLayout();
    void WirePerson(TQGPersonDataFields& aFields);
    void ShowValues();
    void SaveEditors();
    void ChangeReaction(bool aUpdateCS);
    void NeedChanged();
    void OpenNeedPopup(QWidget* aEditor);
    void IncludeSpouseClicked();
    void RefreshNeedText();

    TdmMaster& FMaster;
    TdmFedPenData& FModule;
    TRetireCalcs& FCalcs;
    TPensionConfig& FConfig;
    const TPensionPlanAbstracts* FCatalogue;
    TQGSocialSecurityModels* FSSModels = nullptr;
    std::unique_ptr<TQGClientData> FData;
    std::unique_ptr<TSettingsBinder> FBinder;
    std::array<std::unique_ptr<TQGPersonDataFields>, 2> FPersons;
    std::unique_ptr<TRetirePlanMenuMgr> FPlanVisibleMgr;
    int FLockCount = 0;
    bool FRequestUpdateControls = false;
    bool FShowDetailFields = true;

    TLayoutControl* lcQGPersonData = nullptr;
    TCurrencyEdit* curInflationPreRetire = nullptr;
    TCurrencyEdit* curInflationRetire = nullptr;
    TCurrencyEdit* curInflation = nullptr;
    QCheckBox* lcbIncludeSpouse = nullptr;
    TCurrencyEdit* curNeedPercent = nullptr;
    TCurrencyEdit* curNeedDollars = nullptr;
    QLineEdit* edtNeedBoth = nullptr;
    TLayoutItem* lciRetireNeed1Percent = nullptr;
    TLayoutItem* lciRetireNeed1Dollar = nullptr;
    TLayoutItem* lciRetireNeedBoth = nullptr;
    QWidget* lgInflation2Rates = nullptr;
    TLayoutItem* lciInflation1Rate = nullptr;
    QTabWidget* lgClientSpouse = nullptr;
    TLayoutControl* lgClient = nullptr;
    TLayoutControl* lgSpouse = nullptr;
    QMenu* FVisiblePlans = nullptr;
    TfrmQGIncomeNeedMethod* FfrmNeedMethod = nullptr;
};
