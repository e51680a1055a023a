// The employer file editor and its dialogs, offscreen, on a copy of the
// baseline database with a federal table of the 2024 married schedule
// (multiple-jobs box) and a flat 5 % state table built in memory.
//
// The paycheck figures of the file made in the editor (2,000.00 every two
// weeks) follow IRS Publication 15 (2024 and later): Social Security 6.2 %
// and Medicare 1.45 % of wages, and IRS Publication 15-T (2024), the
// percentage method for a married employee with the Step 2 box checked:
// 52,000 a year, (52,000 - 26,200) x 12 % + 1,160 = 4,256, / 26 = 163.69.
#include "DialogsTestSupport.h"
#include "TaxTablesTestSupport.h"

#include "clients/EmployerEditorLogic.h"
#include "clients/ui/EmployerDialogs.h"
#include "clients/ui/EmployerEditor.h"
#include "core/TypedLists.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/TaxTables.h"
#include "paycheck/dmEmployer.h"
#include "paycheck/dmPayCalc.h"
#include "plans/FundTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// The store's Pennsylvania table, here a flat 5 % table of the test's own:
// the paycheck accepts only table ids the store has.
constexpr int StateTableID = 119;

class EmployerEditorTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        RegisterPlanFundTypes();
        SetTaxTables(&Tables);
        AddTestFederalTable(Tables);
        auto* table = new TTaxTable(StateTableID);
        table->TableName = u"Flat State"_s;
        table->IsState = true;
        Tables.Add(table);
        TTaxStatus* single = table->Years().Add(1, u"2024"_s)->Statuses().Add(0);
        single->StatusAbbr = u"S"_s;
        single->StatusName = u"Single"_s;
        AddTestBrackets(*single, {{-1, 0, 5, 0}});
        Exec("delete from AltPaycheckInfo");
        Exec("delete from PaycheckInfo");
        Exec("delete from EmployerInfo");
        Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) "
             "values (500, 'County Works', 24, 119)");
        Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) "
             "values (501, 'Acme Mills', 52, 119)");
    }
    void TearDown() override
    {
        SetTaxTables(nullptr);
        DialogsTest::TearDown();
    }

    // An editor whose dialogs answer from the test's lists.
    std::unique_ptr<TfrmEmployer> Open(int aID)
    {
        auto editor = std::make_unique<TfrmEmployer>(
            nullptr, *FDB, Valid, [] { return TEmployerNameItems{{u"Flat State"_s, StateTableID}, {u"New York"_s, 113}}; });
        TEmployerEditorDialogs d;
        d.AskNew = [this](QWidget*, const TEmployerNameItems& aSources, QString& aName, int& aSource)
        {
            Sources = aSources;
            if (NewAnswers.isEmpty())
                return false;
            aName = NewAnswers.takeFirst();
            aSource = NewSource;
            return true;
        };
        d.AskRename = [this](QWidget*, QString& aName)
        {
            if (RenameAnswers.isEmpty())
                return false;
            aName = RenameAnswers.takeFirst();
            return true;
        };
        d.AskSelect = [this](QWidget*, bool aDeleting, const QList<int>& aHide, int& aID)
        {
            SelectDeleting = aDeleting;
            SelectHidden = aHide;
            if (SelectAnswer == 0)
                return false;
            aID = SelectAnswer;
            return true;
        };
        d.AskSchedule = [this](QWidget*, const QString& aTitle, int aCount, QString& aSchedule)
        {
            ScheduleTitle = aTitle;
            ScheduleCount = aCount;
            aSchedule = ScheduleAnswer;
            return !ScheduleAnswer.isEmpty();
        };
        editor->SetDialogs(d);
        editor->SetOnFileChanged([this](QObject*, int aID) { FileChanged << aID; });
        editor->SetOnEditCustomRetirePlan([](QObject*, int) {});
        editor->SetOnEditSetup([](QObject*, const QString&, const QString&) {});
        editor->SetEmployerID(aID);
        editor->resize(1366, 768);
        editor->show();
        return editor;
    }

    static void Pick(QComboBox* aBox, int aValue)
    {
        const int at = aBox->findData(aValue);
        ASSERT_GE(at, 0) << aBox->objectName().toStdString() << " has no " << aValue;
        aBox->setCurrentIndex(at);
        emit aBox->activated(at);
    }
    static void Click(QCheckBox* aBox, bool aChecked)
    {
        if (aBox->isChecked() != aChecked)
            aBox->click();
    }
    static void Type(QLineEdit* aEdit, const QString& aText)
    {
        aEdit->setText(aText);
        emit aEdit->textEdited(aText);
        emit aEdit->editingFinished();
    }

    void Grab(TfrmEmployer& aEditor, QWidget* aTab, const QString& aName)
    {
        const QByteArray dir = qgetenv("PELX_GRAB_DIR");
        if (dir.isEmpty())
            return;
        aEditor.Tabs()->setCurrentWidget(aTab);
        aEditor.resize(1366, 768);
        QApplication::processEvents();
        aEditor.grab().save(QString::fromLocal8Bit(dir) + u"/employer-"_s + aName + u".png"_s);
    }

    // Fills the editor as the adviser would for a school district: advanced
    // mode, 26 checks on the bi-weekly table, 6.2 % and 1.45 %, the flat
    // state table, and one local tax of 1 % of gross.
    void FillHarborSchools(TfrmEmployer& e)
    {
        e.rbAdvanced->click();
        e.spnPayPerYear->setValue(26);
        emit e.spnPayPerYear->editingFinished();
        Pick(e.icbWithholdingTable, wtBiWeekly);
        Click(e.chkUseDefaultFICA, false);
        Click(e.chkFICA, true);
        Click(e.chkStateTaxes, true);
        Click(e.chkLocalTaxes, true);
        e.curFICA->setValue(6.2);
        e.curMedicare->setValue(1.45);
        Pick(e.icbStateTable, StateTableID);
        e.btnAddLocalTax->click();
        Type(e.edtLocalTaxName, u"City Wage Tax"_s);
        Pick(e.icbLocalTaxMethod, ltmPercentOfGross);
        e.curLocalTaxValue->setValue(1);
        Pick(e.icbType[0], 0);   // 403(b)
        Click(e.chk457, true);
        Pick(e.icbType[1], 1);   // 457(b)
        e.curMatchingPercent[0]->setValue(50);
        e.curMaxMatchPercent[0]->setValue(6);
        Click(e.chkSummerPay, true);
        e.spnSPChecks->setValue(4);
        e.spnSPAfterCheck->setValue(22);
        e.curRaisePercent->setValue(2.5);
        e.spnRaiseCheckNo->setValue(14);
        e.memAddress->setPlainText(u"400 Harbor Road"_s);
        Type(e.edtCity, u"Bayport"_s);
        Type(e.edtState, u"MD"_s);
        Type(e.edtZip, u"21001"_s);
        Type(e.edtContactName, u"Dana Ortiz"_s);
        Type(e.edtPhone, u"410-555-0142"_s);
    }

    // The tables are built in memory: every stored state table is kept.
    static int Valid(int aID) { return aID; }

    TTaxTables Tables;
    QStringList NewAnswers;
    int NewSource = 500;
    TEmployerNameItems Sources;
    QStringList RenameAnswers;
    int SelectAnswer = 0;
    bool SelectDeleting = false;
    QList<int> SelectHidden;
    QString ScheduleAnswer;
    QString ScheduleTitle;
    int ScheduleCount = 0;
    QList<int> FileChanged;
};

TEST_F(EmployerEditorTest, AFileMadeInTheEditorGivesTheClientsPaycheckItsWithholdingFICAAndLocalTax)
{
    auto e = Open(500);
    NewAnswers = {u"Harbor Schools"_s};
    e->NewEmployerFile();
    ASSERT_EQ(e->EmployerName(), u"Harbor Schools"_s);
    const int id = e->EmployerID();
    ASSERT_NE(id, 500);
    FillHarborSchools(*e);
    EXPECT_TRUE(e->DataChangedFlag());
    e->SaveEmployerFile();
    ASSERT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join(u'\n').toStdString();
    EXPECT_FALSE(e->DataChangedFlag());
    EXPECT_EQ(FileChanged.last(), id);

    // The client's paycheck gets the file through the paycheck data module.
    const int client = InsertClient("Ann", "Lee");
    InsertPerson(client, csClient, "DOB, PaycheckValue", "'1970-03-04', 2000");
    FDM->LoadFile(client);
    TdmEmployer employers(*FDB, Valid);
    TdmPayCalc pay(*FDM, employers);
    pay.LoadClient();
    pay.AssignNewEmployerFile(csClient, id);
    TPaycheck& p = pay.Paycheck(csClient, pitCurrent);
    ASSERT_NE(p.Employer(), nullptr);
    EXPECT_EQ(p.Employer()->EmployerName(), u"Harbor Schools"_s);
    p.SetIncome(Currency(2000));
    p.SetFedStatus(u"M"_s);
    p.SetFedMultipleJobs(true);
    p.SetStateStatus(u"S"_s);
    EXPECT_EQ(p.FICACalc(), Currency(124.00));      // 6.2 %
    EXPECT_EQ(p.MedicareCalc(), Currency(29.00));   // 1.45 %
    EXPECT_EQ(p.FedTaxCalc(), Currency(163.69));
    EXPECT_EQ(p.StateTaxCalc(), Currency(100.00));  // the flat 5 %
    EXPECT_EQ(p.LocalTaxes().TaxTotal(), Currency(20.00));   // 1 % of gross
    pay.SaveClient();
    EXPECT_EQ(Value(QStringLiteral("select Employer_Id from PaycheckInfo where Person_Id = %1")
                        .arg(FDM->GetPersonID(csClient)))
                  .toInt(),
              id);

    // The stored file reads back as it was entered.
    TEmployer er;
    employers.LoadEmployer(id, er);
    EXPECT_EQ(er.PayPerYear(), 26);
    EXPECT_EQ(er.EditorMode(), eemAdvanced);
    EXPECT_EQ(er.StateTaxTableID(), StateTableID);
    ASSERT_EQ(er.LocalTaxes().Count(), 1);
    EXPECT_EQ(er.LocalTaxes()[0]->TaxName(), u"City Wage Tax"_s);
    EXPECT_DOUBLE_EQ(er.TSA().MatchingPercent(), 50);
    EXPECT_TRUE(er.SummerPay().Active());
    EXPECT_EQ(er.SummerPay().AfterCheckNo(), 22);
    EXPECT_EQ(er.RaiseCheckNo(), 14);
    EXPECT_EQ(er.Contact().City, u"Bayport"_s);
    EXPECT_EQ(er.Contact().Address, u"400 Harbor Road"_s);

    Grab(*e, e->tabVisibleFields, u"visible-fields"_s);
    Grab(*e, e->tabRetirePlans, u"retirement-plans"_s);
    Grab(*e, e->tabTaxation, u"taxation"_s);
    Grab(*e, e->tabPension, u"sponsored-plan"_s);
    Grab(*e, e->tabSummerPay, u"summer-pay"_s);
    Grab(*e, e->tabMiscellaneous, u"miscellaneous"_s);
}

TEST_F(EmployerEditorTest, ANewOrRenamedFileWithATakenNameIsRefusedAndTheDialogAsksAgain)
{
    auto e = Open(500);
    NewAnswers = {u"acme MILLS"_s, u"Lakeside Clinic"_s};
    e->NewEmployerFile();
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Caption, u"Unable to Create Employer File"_s);
    EXPECT_EQ(FUi.Questions[0].Text, QString::fromUtf16(EmployerNameExistsText));
    EXPECT_EQ(e->EmployerName(), u"Lakeside Clinic"_s);
    EXPECT_EQ(Sources.size(), 2);
    EXPECT_EQ(Rows("select Employer_Name from EmployerInfo order by Employer_Name"),
              (QStringList{u"Acme Mills"_s, u"County Works"_s, u"Lakeside Clinic"_s}));
    // The copy takes the source's settings.
    EXPECT_EQ(e->spnPayPerYear->value(), 24);

    FUi.Questions.clear();
    struct TCase
    {
        const char* Name;
        QStringList Answers;
        size_t Refusals;
        QString Result;
    };
    const TCase cases[] = {
        {"own name in other case", {u"LAKESIDE clinic"_s}, 0, u"LAKESIDE clinic"_s},
        {"another file's name, then a free one", {u"county works"_s, u"Lakeside Health"_s}, 1, u"Lakeside Health"_s},
        {"cancel keeps the name", {}, 0, u"Lakeside Health"_s},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        FUi.Questions.clear();
        RenameAnswers = c.Answers;
        e->RenameEmployerFile();
        EXPECT_EQ(FUi.Questions.size(), c.Refusals);
        EXPECT_EQ(e->EmployerName(), c.Result);
    }
    // Renaming is stored by the next save only.
    EXPECT_EQ(Value("select count(*) from EmployerInfo where Employer_Name = 'Lakeside Health'").toInt(), 0);
    e->SaveEmployerFile();
    EXPECT_EQ(Value("select count(*) from EmployerInfo where Employer_Name = 'Lakeside Health'").toInt(), 1);
}

TEST_F(EmployerEditorTest, SavingWithoutChangesSaysFileSavedAndWritesNothing)
{
    auto e = Open(500);
    const QStringList before = Rows("select * from EmployerInfo order by Employer_Id");
    EXPECT_FALSE(e->actSave->isEnabled());
    e->SaveEmployerFile();
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Text, u"File Saved"_s);
    EXPECT_EQ(Rows("select * from EmployerInfo order by Employer_Id"), before);
    EXPECT_TRUE(FileChanged.isEmpty());
}

TEST_F(EmployerEditorTest, ARefusedSaveStoresNothingAndKeepsTheChanges)
{
    auto e = Open(500);
    const QStringList before = Rows("select * from EmployerInfo order by Employer_Id");
    e->rbAdvanced->click();
    Click(e->chkLocalTaxes, true);
    e->btnAddLocalTax->click();
    Type(e->edtLocalTaxName, u"   "_s);
    e->SaveEmployerFile();
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(FUi.Errors[0].contains(u"Local tax 1 has no name"_s)) << FUi.Errors[0].toStdString();
    EXPECT_TRUE(e->DataChangedFlag());
    EXPECT_EQ(Rows("select * from EmployerInfo order by Employer_Id"), before);
    // Answering Yes to the question on leaving tries the save, which is
    // refused again: the window stays.
    FUi.Answers = {mrYes};
    EXPECT_FALSE(e->CloseQuery());
}

TEST_F(EmployerEditorTest, TheDeleteListLeavesOutTheFilesInUseAndTheFileShown)
{
    Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) "
         "values (502, 'Spare Employer', 26, 119)");
    const int client = InsertClient("Bo", "Ray");
    const int person = InsertPerson(client, csClient, "PaycheckValue", "1000");
    Exec(QStringLiteral("insert into PaycheckInfo (Person_Id, Employer_Id) values (%1, 501)").arg(person));
    auto e = Open(500);
    SelectAnswer = 502;
    e->DeleteEmployerFile();
    EXPECT_TRUE(SelectDeleting);
    EXPECT_TRUE(SelectHidden.contains(500));
    EXPECT_TRUE(SelectHidden.contains(501));
    EXPECT_FALSE(SelectHidden.contains(502));
    EXPECT_EQ(Rows("select Employer_Id from EmployerInfo order by 1"), (QStringList{u"500"_s, u"501"_s}));
    EXPECT_EQ(FileChanged, QList<int>{500});
    // A file that is not offered is never deleted, even when named.
    SelectAnswer = 501;
    e->DeleteEmployerFile();
    EXPECT_EQ(Rows("select Employer_Id from EmployerInfo order by 1"), (QStringList{u"500"_s, u"501"_s}));
}

TEST_F(EmployerEditorTest, SimpleModeKeepsTheSectionChoicesAndSavesExactlyOneLocalTax)
{
    auto e = Open(500);
    e->rbAdvanced->click();
    Click(e->chkSec125, false);
    Click(e->chkAfterTax, true);
    Click(e->chkStateTaxes, false);
    Click(e->chkLocalTaxes, true);
    e->btnAddLocalTax->click();
    e->btnAddLocalTax->click();
    EXPECT_EQ(e->cbxLocalTax->count(), 2);
    EXPECT_EQ(e->cbxLocalTax->itemText(1), u"Local Tax: Local Tax #2"_s);
    e->curFICA->setValue(5.5);
    e->SaveEmployerFile();
    // Simple mode: the same choices on its own boxes.
    e->rbSimple->click();
    EXPECT_FALSE(e->chkSimpleSec125->isChecked());
    EXPECT_TRUE(e->chkSimpleAfterTax->isChecked());
    EXPECT_FALSE(e->chkSimpleStateTaxes->isChecked());
    EXPECT_TRUE(e->chkSimpleLocalTaxes->isChecked());
    EXPECT_FALSE(e->pgcEmployer->isTabVisible(e->pgcEmployer->indexOf(e->tabSummerPay)));
    EXPECT_FALSE(e->pgcEmployer->isTabVisible(e->pgcEmployer->indexOf(e->tabVisibleFields)));
    e->SaveEmployerFile();
    TdmEmployer employers(*FDB, Valid);
    TEmployer er;
    employers.LoadEmployer(500, er);
    EXPECT_EQ(er.EditorMode(), eemSimple);
    EXPECT_EQ(er.LocalTaxes().Count(), 1);
    EXPECT_EQ(er.LocalTaxes()[0]->TaxName(), u"Local Tax"_s);
    EXPECT_DOUBLE_EQ(er.FICARate(), 5.5) << "the simple mode keeps the stored FICA rate";
}

TEST_F(EmployerEditorTest, ClosingStoresTheFileShownAsTheLastOneEdited)
{
    TEmployerSetup* setup = GetConfigAs<TEmployerSetup>(u"Employer"_s);
    ASSERT_NE(setup, nullptr);
    setup->SetLastERFile(-1);
    auto e = Open(501);
    SelectAnswer = 500;
    e->LoadEmployerFile();
    EXPECT_EQ(e->EmployerName(), u"County Works"_s);
    e.reset();
    EXPECT_EQ(setup->LastERFile(), 500);
    // A missing file opens the last one edited.
    e = Open(999);
    EXPECT_EQ(e->EmployerID(), 500);
}

TEST_F(EmployerEditorTest, AHiddenStateTableOpensAsItsReplacementWithoutMarkingTheFileChanged)
{
    Exec("update EmployerInfo set State_Id = 300 where Employer_Id = 500");
    // Table 300 is hidden and names the store's 119 as its replacement.
    auto e = std::make_unique<TfrmEmployer>(
        nullptr, *FDB, [](int aID) { return aID == 300 ? StateTableID : aID; },
        [] { return TEmployerNameItems{{u"Flat State"_s, StateTableID}}; });
    e->SetEmployerID(500);
    EXPECT_EQ(e->icbStateTable->currentData().toInt(), StateTableID);
    EXPECT_FALSE(e->DataChangedFlag());
    EXPECT_FALSE(e->actSave->isEnabled());
}

TEST_F(EmployerEditorTest, LocalTaxesStopAtNineAndARenameToATakenNameGetsASuffix)
{
    auto e = Open(500);
    e->rbAdvanced->click();
    Click(e->chkLocalTaxes, true);
    for (int i = 0; i < 9; ++i)
        e->btnAddLocalTax->click();
    EXPECT_EQ(e->cbxLocalTax->count(), 9);
    EXPECT_FALSE(e->btnAddLocalTax->isEnabled());
    EXPECT_EQ(e->spnLocalTaxCount->maximum(), 9);
    // Tax 2 renamed to the first tax's name, in other letter case.
    e->cbxLocalTax->setCurrentIndex(1);
    emit e->cbxLocalTax->activated(1);
    Type(e->edtLocalTaxName, u"LOCAL TAX"_s);
    EXPECT_EQ(e->edtLocalTaxName->text(), u"LOCAL TAX_2"_s);
    Type(e->edtLocalTaxName, u"A name of twenty chr"_s);
    e->cbxLocalTax->setCurrentIndex(2);
    emit e->cbxLocalTax->activated(2);
    Type(e->edtLocalTaxName, u"a name of twenty chr"_s);
    EXPECT_EQ(e->edtLocalTaxName->text(), u"a name of twenty c_2"_s);
    // Local taxes out of use: every definition goes.
    Click(e->chkLocalTaxes, false);
    EXPECT_EQ(e->cbxLocalTax->count(), 0);
}

TEST_F(EmployerEditorTest, SummerPayChecksAChainOfLevelsAndPaysPerYearCutTheSchedules)
{
    auto e = Open(500);
    e->rbAdvanced->click();
    Click(e->chkSummerPay, true);
    Click(e->chkSec125, true);
    Click(e->chkLocalTaxes, true);
    e->chkSPCalcAfter[6]->click();   // "Local Taxes", level 4
    for (int i : {0, 1, 2, 3, 4})
        EXPECT_TRUE(e->chkSPCalcAfter[i]->isChecked()) << i;
    EXPECT_FALSE(e->chkSPCalcAfter[5]->isChecked()) << "the same level stays";
    e->chkSPCalcAfter[1]->click();   // unchecks "FICA & Medicare", level 2
    for (int i : {2, 3, 4, 5, 6, 7})
        EXPECT_FALSE(e->chkSPCalcAfter[i]->isChecked()) << i;
    EXPECT_TRUE(e->chkSPCalcAfter[0]->isChecked());

    // Constant dollars of 100.00, then percent: the amount becomes 0.
    Pick(e->icbSPMethod, spsmDollar);
    e->curSPValue->setValue(100);
    Pick(e->icbSPMethod, spsmPercent);
    EXPECT_DOUBLE_EQ(e->curSPValue->value(), 0);

    // A schedule from the dialog keeps its 52 characters; the count shows
    // the year's 24.
    ScheduleAnswer = u"FT"_s + QString(50, u'T');
    e->EditPaySchedule(1);
    EXPECT_EQ(ScheduleTitle, u"Employer Section 125 Schedule"_s);
    EXPECT_EQ(ScheduleCount, 24);
    EXPECT_EQ(e->lblScheduleCount[1]->text(), u"23 paychecks"_s);
    e->spnPayPerYear->setValue(20);
    emit e->spnPayPerYear->editingFinished();
    EXPECT_EQ(e->spnRaiseCheckNo->maximum(), 20);
    e->SaveEmployerFile();
    TdmEmployer employers(*FDB, Valid);
    TEmployer er;
    employers.LoadEmployer(500, er);
    EXPECT_EQ(er.Schedule125(), u"FT"_s + QString(18, u'T'));
    EXPECT_EQ(er.ScheduleAddIncome(), QString(20, u'T'));
}

// ---------------------------------------------------------------- dialogs

TEST_F(EmployerEditorTest, TheNameDialogsAcceptOnlyNamesOfFiveCharactersOrMore)
{
    TfrmEmployerNew dlg(nullptr);
    TfrmEmployerRename rename(nullptr);
    const std::pair<QString, bool> cases[] = {
        {u"Abcd    "_s, false}, {u"  Abcd"_s, false}, {u""_s, false}, {u"Abcde"_s, true}, {u"  Acme Mills "_s, true}};
    for (const auto& [name, ok] : cases)
    {
        SCOPED_TRACE(name.toStdString());
        dlg.SetNewEmployerName(name);
        rename.SetNewEmployerName(name);
        EXPECT_EQ(dlg.OKEnabled(), ok);
        EXPECT_EQ(rename.OKEnabled(), ok);
    }
    EXPECT_EQ(dlg.NewEmployerName(), u"Acme Mills"_s);
    dlg.SetSourceEmployers({{u"County Works"_s, 500}, {u"Acme Mills"_s, 501}});
    dlg.SetSourceERID(501);
    EXPECT_EQ(dlg.SourceERID(), 501);
    dlg.SetSourceERID(77);
    EXPECT_EQ(dlg.SourceERID(), 500) << "no such id: the first item";
}

TEST_F(EmployerEditorTest, TheSelectDialogFiltersByTheStartOfTheNameAndNeverListsHiddenFiles)
{
    Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) "
         "values (502, 'ACCESS Health', 26, 119)");
    Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) "
         "values (503, 'Academy Prep', 26, 119)");
    TfrmEmployerSelect dlg(nullptr, *FDB);
    dlg.HideIDs() = {503};
    dlg.SetEmployerID(502);
    dlg.SetDeleting(true);
    EXPECT_EQ(dlg.windowTitle(), u"Delete an Employer File"_s);
    dlg.RefreshList();
    EXPECT_EQ(dlg.EmployerID(), 502);
    auto* filter = Child<QLineEdit>(&dlg, "edtFilter");
    filter->setText(u"ac"_s);
    EXPECT_EQ(dlg.ListedNames(), (QStringList{u"ACCESS Health"_s, u"Acme Mills"_s}));
    EXPECT_EQ(dlg.EmployerID(), 502) << "the selection stays";
    filter->setText(u"zz"_s);
    EXPECT_TRUE(dlg.ListedNames().isEmpty());
    EXPECT_FALSE(dlg.OKEnabled());
}

TEST_F(EmployerEditorTest, ThePayScheduleDialogActsOnTheShownChecksOnly)
{
    TfrmEmployerPay dlg(nullptr);
    dlg.SetPaycheckCount(12);
    dlg.SetWithdrawlSchedule(QString(52, u'T'));
    EXPECT_FALSE(dlg.OKEnabled());
    EXPECT_TRUE(dlg.CheckBox(12)->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.CheckBox(13)->isVisibleTo(&dlg));
    struct TCase
    {
        const char* Name;
        QString Start;
        TfrmEmployerPay::TCarryAction Action;
        int Focused;
        QString Expected;   // the first 14 characters
    };
    const TCase cases[] = {
        {"carry an unchecked box 5", u"TTTTF"_s, TfrmEmployerPay::caCarryValue, 5, u"TTTTFFFFFFFFTT"_s},
        {"carry without a focused box", u"TTTTF"_s, TfrmEmployerPay::caCarryValue, 0, u"TTTTFTTTTTTTTT"_s},
        {"odd checks", u""_s, TfrmEmployerPay::caOddChecks, 0, u"TFTFTFTFTFTFTT"_s},
        {"even checks", u""_s, TfrmEmployerPay::caEvenChecks, 0, u"FTFTFTFTFTFTTT"_s},
        {"toggle", u"FT"_s, TfrmEmployerPay::caToggle, 0, u"TFFFFFFFFFFFTT"_s},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        dlg.SetWithdrawlSchedule(c.Start);
        dlg.ApplyCarryAction(c.Action, c.Focused);
        EXPECT_EQ(dlg.WithdrawlSchedule().length(), 52);
        EXPECT_EQ(dlg.WithdrawlSchedule().left(14), c.Expected);
        EXPECT_EQ(dlg.WithdrawlSchedule().mid(12), QString(40, u'T')) << "the hidden checks stay";
    }
}

}   // namespace
