// The custom defined-contribution plan editor, offscreen, on a copy of the
// baseline database: the commands and their questions, what the window
// enables, shows and collapses, and the plan text it stores.
//
// The standard 401(k) limits shown are those of the fund type's base year
// (IRS Notice 2025-67 for 2026: $24,500 deferral, $8,000 catch-up, $72,000
// combined).
#include "DialogsTestSupport.h"

#include "clients/ui/CustomPlanEditor.h"
#include "core/AgentSetup.h"
#include "core/Config.h"
#include "core/types/ColumnModel.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetireFundTypes.h"
#include "plans/FundTypes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int Fund401k = 2;

class CustomPlanEditorTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        RegisterPlanFundTypes();
        Exec("delete from CustomPlanInfo");
        AddAgent(60, u"plans"_s, u"x"_s);
        TAgentSetup* agents = GetConfigAs<TAgentSetup>(u"Agents"_s);
        ASSERT_NE(agents, nullptr);
        agents->SetAgentID(60);
    }

    std::unique_ptr<TfrmCustomPensionPlans> Open(int aPlanID = -1)
    {
        auto editor = std::make_unique<TfrmCustomPensionPlans>(
            nullptr, *FDB, [](const QString& aName) { return aName.compare(u"Library Plan"_s, Qt::CaseInsensitive) == 0; });
        TCustomPlanEditorDialogs dialogs;
        dialogs.AskName = [this](QWidget*, const QString&, QString& aName) {
            Asked << aName;
            if (Names.isEmpty())
                return false;
            aName = Names.takeFirst();
            return true;
        };
        editor->SetDialogs(dialogs);
        editor->LoadPensionPlan(aPlanID);
        return editor;
    }

    int Insert(const QString& aName, const QString& aData)
    {
        TdmCustomPensionPlans dm(*FDB, [] { return 60; });
        return dm.CreatePlan(aName, true, aData);
    }

    QString StoredText(int aID)
    {
        return FDB->SelectValue(u"select Data from CustomPlanInfo where CustomPlan_Id=%1"_s.arg(aID)).toString();
    }

    static void Finish(QDoubleSpinBox* aBox, double aValue)
    {
        aBox->setValue(aValue);
        emit aBox->editingFinished();
    }
    static bool Shown(const QWidget* aWidget) { return !aWidget->isHidden(); }
    static void Choose(QComboBox* aBox, int aValue) { aBox->setCurrentIndex(aBox->findData(aValue)); }
    static bool TabEnabled(TfrmCustomPensionPlans& aEditor, QWidget* aTab)
    {
        for (int i = 0; i < aEditor.pgcPlan->count(); ++i)
            if (aEditor.pgcPlan->widget(i)->isAncestorOf(aTab))
                return aEditor.pgcPlan->isTabEnabled(i);
        return false;
    }

    QStringList Names;
    QStringList Asked;
};

}   // namespace

TEST_F(CustomPlanEditorTest, NewPlanIsStoredAtOnceAndKeptWhenClosedWithoutSaving)
{
    auto editor = Open();
    EXPECT_FALSE(editor->actRename->isEnabled());
    EXPECT_FALSE(Shown(editor->pgcPlan));
    Names = {u"Acme 401(k)"_s};
    editor->NewPlan();
    ASSERT_GT(editor->PlanID(), 0);
    EXPECT_EQ(editor->cbxPlanName->currentText(), u"Acme 401(k)"_s);
    EXPECT_TRUE(editor->ModifiedPlan());
    EXPECT_TRUE(Shown(editor->pgcPlan));
    EXPECT_EQ(editor->icbDCPlanType->currentData().toInt(), Fund401k);
    EXPECT_EQ(Rows(u"select CustomPlanName, Data from CustomPlanInfo"_s), QStringList{u"Acme 401(k)|"_s});
    EXPECT_TRUE(editor->CloseQuery());
    EXPECT_TRUE(FUi.Questions.empty());
    const int id = editor->PlanID();
    editor.reset();

    // the empty plan loads with every default and the default plan type
    auto reopened = Open(id);
    EXPECT_EQ(reopened->PlanID(), id);
    EXPECT_TRUE(reopened->chkUseStandardLimits->isChecked());
    EXPECT_EQ(reopened->icbDCPlanType->currentData().toInt(), Fund401k);
    EXPECT_FALSE(reopened->DataChangedFlag());
}

TEST_F(CustomPlanEditorTest, NameChecksAskAgainOrAbandon)
{
    const int id = Insert(u"Acme"_s, QString());
    auto editor = Open(id);
    // renaming to its own name is refused; OK asks again with the rejected name, Cancel abandons
    Names = {u"acme"_s, u"Library Plan"_s};
    FUi.Answers = {mrOk, mrCancel};
    editor->RenamePlan();
    ASSERT_EQ(FUi.Questions.size(), 2u);
    EXPECT_EQ(FUi.Questions[0].Caption, u"Custom Plan Already Exists"_s);
    EXPECT_EQ(FUi.Questions[1].Caption, u"Pension Plan Already Exists"_s);
    EXPECT_EQ(Asked, (QStringList{u"Acme"_s, u"acme"_s}));
    EXPECT_EQ(Rows(u"select CustomPlanName from CustomPlanInfo"_s), QStringList{u"Acme"_s});

    Names = {u"Acme Corp"_s};
    editor->RenamePlan();
    EXPECT_EQ(editor->cbxPlanName->currentText(), u"Acme Corp"_s);
    EXPECT_EQ(Rows(u"select CustomPlanName from CustomPlanInfo"_s), QStringList{u"Acme Corp"_s});
}

TEST_F(CustomPlanEditorTest, StandardLimitsShowTheFundTypesLimitsAndAreNotStored)
{
    const int id = Insert(u"Plan"_s, u"[Main]\r\nDCPlanType=2\r\n"_s);
    auto editor = Open(id);
    ASSERT_TRUE(editor->chkUseStandardLimits->isChecked());
    const TBaseRetireFundTypeClass fund = RetireFundTypeClasses().GetFundByID(Fund401k);
    ASSERT_TRUE(fund);
    EXPECT_DOUBLE_EQ(editor->curEEAnnualLimit->value(), fund->AnnualEEContribLimit().ToDouble());
    EXPECT_DOUBLE_EQ(editor->curEEAnnualLimit->value(), 24500);
    EXPECT_DOUBLE_EQ(editor->curEECatchup->value(), 8000);
    EXPECT_DOUBLE_EQ(editor->curTotalContribAllowed->value(), 72000);
    EXPECT_EQ(editor->spnContribLimitBaseYear->value(), fund->ContribLimitYear());
    for (QWidget* w : {static_cast<QWidget*>(editor->curEEAnnualLimit), static_cast<QWidget*>(editor->curEECatchup),
                       static_cast<QWidget*>(editor->curTotalContribAllowed),
                       static_cast<QWidget*>(editor->spnContribLimitBaseYear),
                       static_cast<QWidget*>(editor->chkERHasDollarLimit)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    Finish(editor->curERPercent, 2);
    editor->SavePlan();
    TMemIniFile ini;
    ini.SetText(StoredText(id));
    EXPECT_FALSE(ini.ValueExists(u"DC"_s, u"EEAnnualLimit"_s));
    EXPECT_FALSE(ini.ValueExists(u"DC"_s, u"TotalContribAllowed"_s));

    // own limits start from what the standard ones showed
    editor->chkUseStandardLimits->setChecked(false);
    EXPECT_TRUE(editor->curEEAnnualLimit->isEnabled());
    EXPECT_DOUBLE_EQ(editor->curEEAnnualLimit->value(), 24500);
    EXPECT_FALSE(editor->curERDollarLimit->isEnabled());   // no annual employer limit yet
    editor->chkERHasDollarLimit->setChecked(true);
    EXPECT_TRUE(editor->curERDollarLimit->isEnabled());
    EXPECT_TRUE(editor->chkIndexERContribLimits->isEnabled());
    editor->chkIndexContribLimits->setChecked(false);
    EXPECT_FALSE(editor->chkIndexERContribLimits->isEnabled());
    EXPECT_FALSE(editor->chkIndexERContribLimits->isChecked());
    EXPECT_FALSE(editor->spnContribLimitBaseYear->isEnabled());
    editor->SavePlan();
    ini.SetText(StoredText(id));
    EXPECT_EQ(ini.ReadString(u"DC"_s, u"EEAnnualLimit"_s, QString()), u"24500"_s);
}

TEST_F(CustomPlanEditorTest, EmployerContributionsOffDisableTheTabButKeepItsValues)
{
    const int id = Insert(u"Plan"_s, u"[Main]\r\nDCPlanType=2\r\n[DC]\r\nUseStandardLimits=0\r\nERPercent=4\r\n"_s);
    auto editor = Open(id);
    EXPECT_TRUE(TabEnabled(*editor, editor->tabERContrib));
    editor->chkERContribAllowed->setChecked(false);
    EXPECT_FALSE(TabEnabled(*editor, editor->tabERContrib));
    editor->SavePlan();
    TMemIniFile ini;
    ini.SetText(StoredText(id));
    EXPECT_FALSE(ini.ReadBool(u"DC"_s, u"ERContribAllowed"_s, true));
    EXPECT_EQ(ini.ReadString(u"DC"_s, u"ERPercent"_s, QString()), u"4"_s);
    // the employee's side follows its own box
    editor->chkEEContribAllowed->setChecked(false);
    EXPECT_FALSE(TabEnabled(*editor, editor->tabAccount));
    EXPECT_FALSE(editor->curEEAnnualLimit->isEnabled());
}

TEST_F(CustomPlanEditorTest, EditableRateDisablesTheMethodsAndCountsPercentOfSalaryInUse)
{
    const int id = Insert(u"Plan"_s, u"[Main]\r\nDCPlanType=2\r\n"_s);
    auto editor = Open(id);
    // auto-collapse: only groups in use are open
    for (int t = 0; t < 6; ++t)
        EXPECT_FALSE(editor->GroupExpanded(t)) << t;
    EXPECT_FALSE(editor->icbEREditableMethods->isEnabled());
    editor->chkERContribEditable->setChecked(true);
    EXPECT_TRUE(editor->icbEREditableMethods->isEnabled());
    for (int t : {ectERMatching, ectPercentOfSalary, ectProfitSharing, ectDollar, ectConditionalContrib,
                  ectTieredMatching})
        EXPECT_FALSE(editor->lgMethod[t]->isEnabled()) << t;
    EXPECT_TRUE(ERContribTypesInUse(editor->Plan()) & (1 << ectPercentOfSalary));
    editor->SetCollapseOptions(true, true);
    EXPECT_TRUE(editor->GroupExpanded(ectPercentOfSalary));
    EXPECT_FALSE(editor->GroupExpanded(ectERMatching));
    // without "Allow Collapse" every group is open and a caption click changes nothing
    editor->SetCollapseOptions(false, true);
    for (int t = 0; t < 7; ++t)
        EXPECT_TRUE(editor->GroupExpanded(t)) << t;
    editor->ToggleGroup(ectDollar);
    EXPECT_TRUE(editor->GroupExpanded(ectDollar));
    editor->SetCollapseOptions(true, false);
    editor->ToggleGroup(ectDollar);
    EXPECT_FALSE(editor->GroupExpanded(ectDollar));
}

TEST_F(CustomPlanEditorTest, SimpleIRAHidesTheMethodGroupsAndKeepsTheirValues)
{
    const int id = Insert(u"Plan"_s, u"[Main]\r\nDCPlanType=2\r\n[DC]\r\nERMatchPercent=50\r\nERMaxPercent=6\r\n"_s);
    // The program's registry does not offer the SIMPLE IRA type; a registry
    // that does gets its election in place of the method groups.
    const QList<TBaseRetireFundTypeClass> registered(RetireFundTypeClasses().begin(), RetireFundTypeClasses().end());
    RetireFundTypeClasses().RegisterClasses({TSimpleIRA::ClassRef()});
    struct Restore
    {
        QList<TBaseRetireFundTypeClass> Classes;
        ~Restore()
        {
            RetireFundTypeClasses().Clear();
            RetireFundTypeClasses().RegisterClasses(Classes);
        }
    } restore{registered};
    auto editor = Open(id);
    ASSERT_GE(editor->icbDCPlanType->findData(SimpleIRAFundTypeID), 0);
    Choose(editor->icbDCPlanType, SimpleIRAFundTypeID);
    for (int t = 0; t < 6; ++t)
        EXPECT_FALSE(Shown(editor->lgMethod[t])) << t;
    EXPECT_FALSE(Shown(editor->lgEditable));
    EXPECT_FALSE(Shown(editor->btnSafeHarbor));
    EXPECT_TRUE(Shown(editor->lgSimple));
    EXPECT_TRUE(editor->rbSimpleMatching->isChecked());
    Choose(editor->icbDCPlanType, Fund401k);
    EXPECT_TRUE(Shown(editor->lgMethod[ectERMatching]));
    EXPECT_DOUBLE_EQ(editor->curERMatchPercent->value(), 50);
    EXPECT_DOUBLE_EQ(editor->curERMaxPercent->value(), 6);
}

TEST_F(CustomPlanEditorTest, InputRangesOfTheEditors)
{
    auto editor = Open();
    struct Case
    {
        QDoubleSpinBox* Box;
        double Min, Max;
        int Decimals;
    };
    const Case cases[] = {
        {editor->curERProfitSharingSSICustomValue, 0, 5.7, 4},
        {editor->curERMatchPercent, 0, 400, 4},
        {editor->curERMaxPercent, 0, 400, 2},
        {editor->curEEHigherCatchUpMinPercentOfBase, 100, 500, 2},
        {editor->curEEAnnualLimit, 0, 999999, 0},
        {editor->spnEEQualifyingYears, 0, 9.99, 2},
        {editor->curEEContribPercent, 0, 90, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Box->objectName().toStdString());
        EXPECT_DOUBLE_EQ(c.Box->minimum(), c.Min);
        EXPECT_DOUBLE_EQ(c.Box->maximum(), c.Max);
        EXPECT_EQ(c.Box->decimals(), c.Decimals);
    }
    editor->curERProfitSharingSSICustomValue->setValue(9);
    EXPECT_DOUBLE_EQ(editor->curERProfitSharingSSICustomValue->value(), 5.7);
    EXPECT_EQ(editor->spnContribLimitBaseYear->minimum(), 2008);
    EXPECT_EQ(editor->spnContribLimitBaseYear->maximum(), ContribLimitsLastYear);
}

TEST_F(CustomPlanEditorTest, SeparateRothMatchingShowsTheAggregateLimit)
{
    const int id = Insert(u"Plan"_s, u"[Main]\r\nDCPlanType=2\r\n[DC]\r\nHasRothAccount=1\r\n"_s);
    auto editor = Open(id);
    EXPECT_TRUE(TabEnabled(*editor, editor->tabRoth));
    EXPECT_TRUE(editor->chkRothIntegrated->isEnabled());
    EXPECT_TRUE(Shown(editor->lgRothMatching));
    EXPECT_TRUE(Shown(editor->lgMethod[ectAggMatch]));
    editor->chkRothIntegrated->setChecked(true);
    EXPECT_FALSE(Shown(editor->lgRothMatching));
    EXPECT_FALSE(Shown(editor->lgMethod[ectAggMatch]));
    editor->chkRothIntegrated->setChecked(false);
    editor->chkHasRothAccount->setChecked(false);
    EXPECT_FALSE(editor->chkRothIntegrated->isEnabled());
    EXPECT_FALSE(editor->chkAllowsRothLoans->isEnabled());
    EXPECT_FALSE(Shown(editor->lgMethod[ectAggMatch]));
}

TEST_F(CustomPlanEditorTest, TieredPresetWithAutomaticEnrollment)
{
    const int id = Insert(u"Plan"_s, u"[Main]\r\nDCPlanType=2\r\n[DC]\r\nERPercent=4\r\n"_s);
    auto editor = Open(id);
    EXPECT_FALSE(Shown(editor->grdTiers));
    editor->ApplyPreset(shpAutoTiered);
    EXPECT_TRUE(editor->DataChangedFlag());
    EXPECT_TRUE(editor->actSave->isEnabled());
    EXPECT_EQ(editor->icbDCTierMethod->currentText(), u"Tiered Matching"_s);
    EXPECT_DOUBLE_EQ(editor->curERPercent->value(), 0);
    ASSERT_EQ(editor->grdTiers->model()->rowCount(), 2);
    EXPECT_TRUE(Shown(editor->grdTiers));
    EXPECT_EQ(editor->grdTiers->model()->headerData(1, Qt::Horizontal).toString(), u"Percent Matching"_s);
    EXPECT_TRUE(editor->GroupExpanded(ectTieredMatching));
    EXPECT_FALSE(editor->GroupExpanded(ectPercentOfSalary));
    EXPECT_TRUE(editor->chkERMatchHasTrueUpContrib->isEnabled());
    editor->SavePlan();
    TMemIniFile ini;
    ini.SetText(StoredText(id));
    EXPECT_EQ(ini.ReadInteger(u"DCERTiers"_s, u"Count"_s, 0), 2);
    EXPECT_EQ(ini.ReadString(u"DCERTiers"_s, u"Item0"_s, QString()), u"1,100,"_s);
}

TEST_F(CustomPlanEditorTest, BadProfitSharingClassesAreDroppedAfterTheWarning)
{
    const int id = Insert(u"Plan"_s, u"[Main]\r\nDCPlanType=2\r\n[DC]\r\nERProfitSharingMethod=2\r\n"
                                     u"[DC_ProfitSharing]\r\nCount=4\r\nItem0=A,1\r\nItem1=a,2\r\nItem2=\"\",3\r\n"
                                     u"Item3=B,4\r\n"_s);
    auto editor = Open(id);
    EXPECT_TRUE(Shown(editor->grdProfitSharing));
    EXPECT_TRUE(Shown(editor->lblClassNote));
    EXPECT_FALSE(Shown(editor->lliERProfitSharing));
    EXPECT_TRUE(Shown(editor->lliERProfitSharingSSIMethod));
    EXPECT_FALSE(Shown(editor->lliERProfitSharingSSICustomValue));
    editor->chkVisible->setChecked(false);
    // Cancel keeps everything as it is
    FUi.Answers = {mrCancel};
    editor->SavePlan();
    EXPECT_TRUE(editor->DataChangedFlag());
    FUi.Answers = {mrYes};
    editor->SavePlan();
    ASSERT_EQ(FUi.Questions.size(), 2u);
    EXPECT_EQ(FUi.Questions[1].Text, u"For employer profit sharing classes, duplicate and/or empty employee classes "
                                     u"will be deleted.  Save data?"_s);
    EXPECT_FALSE(editor->DataChangedFlag());
    TMemIniFile ini;
    ini.SetText(StoredText(id));
    EXPECT_EQ(ini.ReadInteger(u"DC_ProfitSharing"_s, u"Count"_s, 0), 2);
    EXPECT_EQ(ini.ReadString(u"DC_ProfitSharing"_s, u"Item0"_s, QString()), u"a,2"_s);
    EXPECT_EQ(ini.ReadString(u"DC_ProfitSharing"_s, u"Item1"_s, QString()), u"B,4"_s);
    EXPECT_EQ(Rows(u"select Visible from CustomPlanInfo"_s), QStringList{u"F"_s});
    EXPECT_EQ(editor->grdProfitSharing->model()->rowCount(), 2);
}

TEST_F(CustomPlanEditorTest, SwitchingPlansWithUnsavedChangesAsks)
{
    const int a = Insert(u"A plan"_s, QString());
    const int b = Insert(u"B plan"_s, QString());
    auto editor = Open(a);
    Finish(editor->curERPercent, 3);
    ASSERT_TRUE(editor->DataChangedFlag());
    // Cancel: the shown plan stays selected
    FUi.Answers = {mrCancel};
    editor->cbxPlanName->setCurrentIndex(editor->cbxPlanName->findData(b));
    EXPECT_EQ(editor->cbxPlanName->currentData().toInt(), a);
    EXPECT_EQ(editor->PlanID(), a);
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Caption, u"Data Not Saved"_s);
    // Yes: saves A, then shows B
    FUi.Answers = {mrYes};
    editor->cbxPlanName->setCurrentIndex(editor->cbxPlanName->findData(b));
    EXPECT_EQ(editor->PlanID(), b);
    EXPECT_TRUE(StoredText(a).contains(u"ERPercent=3"_s));
    EXPECT_FALSE(editor->DataChangedFlag());
    // No: the change is dropped
    Finish(editor->curERPercent, 7);
    FUi.Answers = {mrNo};
    editor->cbxPlanName->setCurrentIndex(editor->cbxPlanName->findData(a));
    EXPECT_EQ(editor->PlanID(), a);
    EXPECT_TRUE(StoredText(b).isEmpty());
    EXPECT_DOUBLE_EQ(editor->curERPercent->value(), 3);
}

TEST_F(CustomPlanEditorTest, DeleteAsksAndShowsTheFirstRemainingPlan)
{
    const int a = Insert(u"A plan"_s, QString());
    const int b = Insert(u"B plan"_s, QString());
    auto editor = Open(b);
    FUi.Answers = {mrNo};
    editor->DeletePlan();
    EXPECT_EQ(Rows(u"select count(*) from CustomPlanInfo"_s), QStringList{u"2"_s});
    FUi.Answers = {mrYes};
    editor->DeletePlan();
    EXPECT_EQ(FUi.Questions.back().Caption, u"Delete Custom Pension Plan"_s);
    EXPECT_EQ(editor->PlanID(), a);
    EXPECT_EQ(editor->cbxPlanName->count(), 1);
    EXPECT_TRUE(editor->ModifiedPlan());
}

TEST_F(CustomPlanEditorTest, DamagedTextIsShownAndNeverSavedOver)
{
    const QString damaged = u"not an ini text\r\n[DC]\r\nERPercent=3"_s;
    const int id = Insert(u"Broken"_s, damaged);
    auto editor = Open(id);
    EXPECT_TRUE(Shown(editor->lblOldYOSNote));
    EXPECT_TRUE(editor->lblOldYOSNote->text().contains(u"line 1"_s));
    Finish(editor->curERPercent, 5);
    editor->SavePlan();
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_EQ(StoredText(id), damaged);
    EXPECT_TRUE(editor->DataChangedFlag());
}

// A plan filled on every tab is stored and shown again as entered; with
// PELX_GRAB_DIR set the tabs are drawn into that folder (the pictures of
// docs/screenshots).
TEST_F(CustomPlanEditorTest, FilledPlanOnEveryTabIsStoredAndShownAgain)
{
    const int id = Insert(u"Acme Manufacturing 401(k)"_s, u"[Main]\r\nDCPlanType=2\r\n"_s);
    auto editor = Open(id);
    TfrmCustomPensionPlans& e = *editor;
    e.chkUseStandardLimits->setChecked(false);
    e.chkERHasDollarLimit->setChecked(true);
    Finish(e.curERDollarLimit, 15000);
    Finish(e.curERMatchPercent, 100);
    Finish(e.curERMaxPercent, 4);
    Choose(e.icbERProfitSharingMethod, epsmEmployeeClass);
    e.btnAddClass->click();
    e.grdProfitSharing->model()->setData(e.grdProfitSharing->model()->index(0, 0), u"Salaried"_s);
    e.grdProfitSharing->model()->setData(e.grdProfitSharing->model()->index(0, 1), 3);
    e.grdProfitSharing->model()->setData(e.grdProfitSharing->model()->index(1, 0), u"Hourly"_s);
    e.grdProfitSharing->model()->setData(e.grdProfitSharing->model()->index(1, 1), 2);
    Choose(e.icbERProfitSharingSSIMethod, 1);
    Finish(e.curERProfitSharingMaxDollar, 5000);
    Choose(e.icbDCTierMethod, etmYOSPercentMatching);
    e.btnAddTier->click();
    e.btnAddTier->click();
    QAbstractItemModel* tiers = e.grdTiers->model();
    tiers->setData(tiers->index(0, 0), 5);
    tiers->setData(tiers->index(0, 1), 50);
    tiers->setData(tiers->index(0, 2), 3);
    tiers->setData(tiers->index(1, 0), 40);
    tiers->setData(tiers->index(1, 1), 100);
    tiers->setData(tiers->index(1, 2), 6);
    e.chkERMatchHasTrueUpContrib->setChecked(true);
    e.chkHasRothAccount->setChecked(true);
    Finish(e.curRothMatchPercent, 50);
    Finish(e.curRothMaxPercent, 3);
    Finish(e.curERAggregatedLimit, 6);
    Finish(e.spnEEQualifyingYears, 1);
    e.SetCollapseOptions(true, true);
    EXPECT_TRUE(Shown(e.lblTierNote));
    EXPECT_TRUE(e.chkERMatchHasTrueUpContrib->isEnabled());
    EXPECT_TRUE(Shown(e.lblTrueUpNote));
    EXPECT_TRUE(Shown(e.lblTrueUpYOS));   // profit sharing and tiers are in use as well
    e.SavePlan();
    EXPECT_FALSE(e.DataChangedFlag());

    if (const QByteArray dir = qgetenv("PELX_GRAB_DIR"); !dir.isEmpty())
    {
        e.show();
        QApplication::processEvents();
        e.resize(1366, 768);
        const std::pair<QWidget*, const char*> tabs[] = {
            {e.tabLimits, "limits"}, {e.tabERContrib, "employer-contributions"}, {e.tabRoth, "roth"},
            {e.tabAccount, "account"}};
        for (const auto& [tab, name] : tabs)
        {
            for (int i = 0; i < e.pgcPlan->count(); ++i)
                if (e.pgcPlan->widget(i)->isAncestorOf(tab))
                    e.pgcPlan->setCurrentIndex(i);
            QApplication::processEvents();
            e.grab().save(QString::fromLocal8Bit(dir) + u"/custom-plan-"_s + QString::fromLatin1(name) + u".png"_s);
        }
        e.hide();
    }

    editor.reset();
    auto reopened = Open(id);
    const TCustomPlanSettings& p = reopened->Plan();
    EXPECT_FALSE(p.UseStandardLimits);
    EXPECT_DOUBLE_EQ(p.ERDollarLimit, 15000);
    EXPECT_DOUBLE_EQ(p.ERMatchPercent, 100);
    ASSERT_EQ(p.ProfitSharingClasses.size(), 2);
    EXPECT_EQ(p.ProfitSharingClasses[1].EmployeeClass, u"Hourly"_s);
    ASSERT_EQ(p.Tiers.size(), 2);
    EXPECT_DOUBLE_EQ(p.Tiers[1].TierEnd, 40);
    EXPECT_DOUBLE_EQ(p.Tiers[1].MaxPercentOfSalary.value_or(-1), 6);
    EXPECT_TRUE(p.HasRothAccount);
    EXPECT_DOUBLE_EQ(p.RothMatchPercent, 50);
    EXPECT_DOUBLE_EQ(p.ERAggregatedLimit, 6);
    EXPECT_DOUBLE_EQ(p.EEQualifyingYears, 1);
    EXPECT_TRUE(p.ERMatchHasTrueUpContrib);
}
