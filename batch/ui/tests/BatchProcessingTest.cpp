// The Batch Paycheck window: its registration and printing answers, the
// group sets, the texts it shows, and the window on a real client database
// driven as the agent drives it: the count and the employer files that keep
// it from printing, the options that do not apply to one client, the
// built-in layouts, the client filter, the settings kept across windows and
// the messages before and after printing.
#include "BatchPaycheckWindowSupport.h"

#include "batch/BPRecords.h"
#include "batch/dmPELXConfig.h"
#include "batch/ui/BPProgressDlg.h"
#include "batch/ui/BPReportLayoutEditor.h"
#include "batch/ui/BatchGroupGroupEdit.h"
#include "batch/ui/BatchProcPrintConfigEditor.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "shell/forms/CalcFormClasses.h"

#include <QCheckBox>
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QMetaObject>
#include <QTimer>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------- without a window

TEST(BatchPaycheckGroupSets, SetsAreNamedInDatabaseOrderFoundInAnyOrderAndNumberedAboveTheHighest)
{
    const std::vector<TBPGroupItem> groups = {{7, u"Teachers"_s, 0}, {3, u"Nurses"_s, 0}, {4, u"Drivers"_s, 0}};
    TBPGroupSets sets;
    const TGroupedItem* first = sets.Add({4, 7}, groups);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ID, u"1000000"_s);
    // The names in the order the database gave the groups.
    EXPECT_EQ(first->Name, u"Teachers, Drivers"_s);
    EXPECT_EQ(first->GroupIds, (std::vector<int>{4, 7}));
    // The same set in another order or with repeats is that entry.
    EXPECT_EQ(sets.Add({7, 4}, groups), nullptr);
    EXPECT_EQ(sets.FindSet({7, 4, 7}), &sets.Items()[0]);
    // One group is no set.
    EXPECT_EQ(sets.Add({4}, groups), nullptr);
    ASSERT_EQ(sets.Items().size(), 1u);
    // Ids without a group add nothing to the name.
    const TGroupedItem* second = sets.Add({3, 99}, groups);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name, u"Nurses"_s);
    EXPECT_EQ(second->ID, u"1000001"_s);
    // After the first goes, the next number is still above the highest.
    EXPECT_TRUE(sets.Remove(u"1000000"_s));
    EXPECT_FALSE(sets.Remove(u"1000000"_s));
    const TGroupedItem* third = sets.Add({3, 4}, groups);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->ID, u"1000002"_s);
}

TEST(BatchPaycheckAnswers, CatalogueReportsAreOfferedByTypeAndProperty)
{
    struct Case
    {
        QString Type;
        QStringList Properties;
        TPELXReportEnabled Expected;
    };
    for (const Case& c : {Case{u"BatchProc"_s, {}, treTrue}, Case{u"batchproc"_s, {u"BatchPay"_s}, treTrue},
                          Case{u"BATCHPROC"_s, {u"Other"_s, u"BatchPay"_s}, treTrue},
                          Case{u"BatchProc"_s, {u"BatchGap"_s}, treFalse}, Case{u"Paycheck"_s, {}, treUnassigned},
                          Case{u"Paycheck"_s, {u"BatchPay"_s}, treUnassigned}})
    {
        SCOPED_TRACE(c.Type.toStdString() + " " + c.Properties.join(u',').toStdString());
        EXPECT_EQ(BatchPaycheckEnableReport(c.Type, c.Properties), c.Expected);
    }
}

TEST(BatchPaycheckAnswers, TheWarningAndTheLogMessageFollowTheirCounts)
{
    EXPECT_EQ(BatchERFilesWarning(1),
              u"The data in the Employer File below will be used in the report(s) that are going to be created.  The "
              "file does not have a properly configured raise (either the raise check number or raise value is "
              "zero)."_s);
    EXPECT_EQ(BatchERFilesWarning(2),
              u"The data in the Employer Files listed below will be used in the report(s) that are going to be "
              "created.  The files do not have a properly configured raise (either the raise check number or raise "
              "value is zero)."_s);
    EXPECT_EQ(BatchLogMessage({}), QString());
    EXPECT_EQ(BatchLogMessage({u"Ann Able: no paycheck"_s}),
              u"The following log item was noted when generating the report(s):\r\r    Ann Able: no paycheck"_s);
    EXPECT_EQ(BatchLogMessage({u"a"_s, u"b"_s, u"c"_s}),
              u"A log was generated during report generation. The log can be viewed in \"Report Generation Log\" tab "
              "located in the Batch Paycheck calculator."_s);
}

TEST(BatchPaycheckAnswers, CoverFieldsComeFromTheParticipantBeingPrinted)
{
    TClientPersonPay p;
    p.Client.Firstname = u"Ann"_s;
    p.Client.Lastname = u"Able"_s;
    p.Client.Address = u"1 Main St"_s;
    p.Client.City = u"Salem"_s;
    p.Client.State = u"OR"_s;
    p.Client.Zip = u"97301"_s;
    p.Client.HomePhone = u"555-0100"_s;
    p.Person.Email = u"ann@example.org"_s;
    p.Paycheck.EmployerId = 500;
    const auto employer = [](int aID) { return aID == 500 ? u"Harbor Schools"_s : u"?"_s; };
    struct Case
    {
        const char* Field;
        QVariant Expected;
    };
    for (const Case& c : {Case{"ClientAndSpouseName", u"Ann Able"_s}, Case{"clientandspousename", u"Ann Able"_s},
                          Case{"FullAddress", FormatAddressLines(u"1 Main St"_s, u"Salem"_s, u"OR"_s, u"97301"_s)},
                          Case{"EMAIL", u"ann@example.org"_s}, Case{"HomePhone", u"555-0100"_s},
                          Case{"ClientEmployer", u"Harbor Schools"_s}, Case{"SpouseName", QVariant()}})
    {
        SCOPED_TRACE(c.Field);
        EXPECT_EQ(BatchCoverFieldValue(&p, QString::fromLatin1(c.Field), employer), c.Expected);
    }
    EXPECT_FALSE(BatchCoverFieldValue(nullptr, u"ClientAndSpouseName"_s, employer).isValid());
}

// ---------------------------------------------------------------- the window

// A report output that records what the run asks of it.
class TWindowRecordingOutput : public IBPReportOutput
{
public:
    bool PrintingToFile() const override { return true; }
    QString PrintDirectory() const override { return u"/out/"_s; }
    QString ReportFileName() const override { return FName; }
    void SetReportFileName(const QString& aValue) override { FName = aValue; }
    void SetStartPrintJob(bool) override {}
    void SetEndPrintJob(bool) override {}
    void SetClientID(int) override {}
    bool PrintReport(const QString& aTitle, TdmBPPrinting&, const QString&, QStringList&) override
    {
        Titles << aTitle;
        if (Files.isEmpty() || Files.last() != FName)
            Files << FName;
        return true;
    }
    QStringList Titles;
    QStringList Files;

private:
    QString FName = u"/out/Batch.pdf"_s;
};

using BatchProcessingWindow = BatchPaycheckWindowTest;

TEST_F(BatchProcessingWindow, TheCalculatorRegistersOnceWithItsMetadata)
{
    RegisterBatchPaycheckCalculator();
    RegisterBatchPaycheckCalculator();
    const TCalculateFormClassList& list = *GetCalculateFormClasses();
    int listed = 0;
    for (const TCalculateFormClass* cls : list)
        listed += cls == &TfrmChildBatchPaycheck::CalcClass();
    EXPECT_EQ(listed, 1);
    const TCalculateFormClass& c = TfrmChildBatchPaycheck::CalcClass();
    EXPECT_EQ(c.ClassGetName(), u"Batch Paycheck"_s);
    EXPECT_EQ(c.ClassGetShortName(), u"Batch Paycheck"_s);
    EXPECT_EQ(c.ClassKeyTip(), u"B"_s);
    EXPECT_EQ(c.ClassResourceName(), u"BATCHPROC"_s);
    EXPECT_EQ(c.ClassCalculatorOrder(), 2100);
    EXPECT_EQ(c.ClassCalcType(), tctBatchProc);
    EXPECT_EQ(c.ClassCalcGroup(), tcgGroup);
    EXPECT_TRUE(c.ClassExclusive());
    EXPECT_FALSE(c.ClassUsesClientID());
    EXPECT_FALSE(c.ClassShowAsToolBtn());
    UnregisterBatchPaycheckCalculator();
    EXPECT_EQ(list.IndexOf(&c), -1);

    TfrmChildBatchPaycheck& w = Open();
    EXPECT_FALSE(w.ShowClientHeader());
    EXPECT_EQ(w.GetDefaultSetup(), u"Batch Paycheck"_s);
    EXPECT_EQ(w.GetReportType(), u"BatchProc"_s);
    EXPECT_EQ(w.GetCoverTitle(), u"Contribution Analysis Report"_s);
    EXPECT_TRUE(w.GetCustomHandlePrinting());
    EXPECT_FALSE(w.ClassSupportsAutoGenPreview());
    EXPECT_TRUE(w.ClassOverrideClientCoverInfo());
    // The default report is one the catalogue lists for the window.
    QString name;
    QStringList properties{u"BatchPay"_s};
    EXPECT_EQ(w.GetEnableReport(u"BatchProc"_s, u"Batch Paycheck"_s, name, properties), treTrue);
    EXPECT_EQ(w.DefaultReportIds(), u"1470"_s);
}

// The count, the employer files without a raise and the print button, as
// the agent changes the choice and corrects an employer file.
TEST_F(BatchProcessingWindow, TheCountAndTheEmployerFilesDecideWhetherPrintingIsPossible)
{
    AddEmployer(502, u"Bay Transit"_s, 0);
    for (const char* last : {"Able", "Bond", "Cole"})
        AddParticipant(u"Pat"_s, QString::fromLatin1(last), Harbor);
    AddParticipant(u"Sam"_s, u"Dunn"_s, Summit);
    AddParticipant(u"Lee"_s, u"Eton"_s, 502);
    TfrmChildBatchPaycheck& w = Open();
    auto* print = Find<QPushButton>(u"btnPrint"_s);
    auto* count = Find<QLabel>(u"lblReportCount"_s);
    auto* files = Find<QListWidget>(u"lbxERFiles"_s);
    auto* employer = Find<QComboBox>(u"lcbEmployer"_s);

    // Everyone: Bay Transit's file has no raise check, so no printing.
    Find<QRadioButton>(u"lrbAllPaychecks"_s)->setChecked(true);
    w.UpdateCounts();
    EXPECT_EQ(w.PaycheckCount(), 5);
    EXPECT_EQ(count->text(), u"5"_s);
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), u"Bay Transit"_s);
    EXPECT_EQ(Find<QLabel>(u"lblERWarning"_s)->text(), BatchERFilesWarning(1));
    EXPECT_TRUE(Find<QWidget>(u"lgERFiles"_s)->isVisibleTo(&w));
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(w.GetPrintAvailable());

    // Harbor only: three reports, nothing in the way.
    Find<QRadioButton>(u"lrbSelectEmployer"_s)->setChecked(true);
    employer->setCurrentIndex(employer->findData(Harbor));
    Settle();
    EXPECT_EQ(w.PaycheckCount(), 3);
    EXPECT_EQ(files->count(), 0);
    EXPECT_FALSE(Find<QWidget>(u"lgERFiles"_s)->isVisibleTo(&w));
    EXPECT_TRUE(print->isEnabled());
    EXPECT_EQ(w.GetActiveEmployerFileID(), Harbor);
    EXPECT_FALSE(w.GetSupportsOpenPDFReport());

    // Bay Transit, then its file corrected and saved.
    employer->setCurrentIndex(employer->findData(502));
    Settle();
    EXPECT_EQ(w.PaycheckCount(), 1);
    EXPECT_TRUE(w.GetSupportsOpenPDFReport());
    EXPECT_FALSE(print->isEnabled());
    // A double-click on the file opens it for editing.
    std::vector<int> edited;
    w.SetOnEditEmployer([&edited](QObject*, int aID) { edited.push_back(aID); });
    ASSERT_EQ(files->count(), 1);
    emit files->itemDoubleClicked(files->item(0));
    EXPECT_EQ(edited, std::vector<int>{502});
    Exec(u"update EmployerInfo set RaiseCheckNu=14 where Employer_Id=502"_s);
    w.EmployerFileChanged(502);
    EXPECT_EQ(files->count(), 0);
    EXPECT_TRUE(print->isEnabled());
}

// With one client chosen the exclusions are hidden and do not apply; the
// spouse option still does.
TEST_F(BatchProcessingWindow, ASingleClientIgnoresTheHiddenExclusions)
{
    AddParticipant(u"Pat"_s, u"Able"_s, Harbor);
    const int noIncome = AddParticipant(u"Kim"_s, u"Zero"_s, Harbor, 0);
    TfrmChildBatchPaycheck& w = Open();
    auto* includeNoIncome = Find<QCheckBox>(u"chkIncludeNoIncome"_s);
    includeNoIncome->setChecked(false);
    Find<QCheckBox>(u"chkExcludeSpouse"_s)->setChecked(true);
    Find<QCheckBox>(u"chkExcludeGapReports"_s)->setChecked(true);
    Find<QSpinBox>(u"spnMonths"_s)->setValue(6);
    Settle();
    TBatchParameters all = w.BuildBatchParameters();
    EXPECT_TRUE(all.ExcludeZeroIncome);
    EXPECT_TRUE(all.ExcludeClientWithSpouse);
    EXPECT_EQ(all.ExcludeClientWithGapReportsMonths, 6);
    EXPECT_TRUE(all.IDs.empty());
    EXPECT_EQ(w.PaycheckCount(), 1);

    Find<QRadioButton>(u"lrbSelectSingleClient"_s)->setChecked(true);
    Settle();
    EXPECT_FALSE(includeNoIncome->isVisibleTo(&w));
    EXPECT_FALSE(Find<QCheckBox>(u"chkExcludeSpouse"_s)->isVisibleTo(&w));
    EXPECT_TRUE(Find<QCheckBox>(u"chkIncludeSpouse"_s)->isVisibleTo(&w));
    // Choosing the client without income in the picker.
    auto* grid = Find<QTableView>(u"dbtblvwClients"_s);
    Find<QLineEdit>(u"edtLastName"_s)->setText(u"zer"_s);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    EXPECT_EQ(w.ClientID(), noIncome);
    EXPECT_EQ(Find<QLineEdit>(u"pueClients"_s)->text(), u"Zero, Kim"_s);
    const TBatchParameters one = w.BuildBatchParameters();
    EXPECT_EQ(one.BatchListType, biltClient);
    EXPECT_EQ(one.IDs, (std::vector<int>{noIncome}));
    EXPECT_FALSE(one.ExcludeZeroIncome);
    EXPECT_FALSE(one.ExcludeClientWithSpouse);
    EXPECT_EQ(one.ExcludeClientWithGapReportsMonths, 0);
    EXPECT_EQ(w.PaycheckCount(), 1);
}

TEST_F(BatchProcessingWindow, TheLastNameFilterMatchesTheBeginningWithoutRegardToCase)
{
    for (const char* last : {"Smith", "SMALL", "Esmond", "Jones"})
        AddParticipant(u"Pat"_s, QString::fromLatin1(last), Harbor);
    Open();
    auto* grid = Find<QTableView>(u"dbtblvwClients"_s);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    Find<QLineEdit>(u"edtLastName"_s)->setText(u"sm"_s);
    QStringList shown;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        shown << grid->model()->index(r, 2).data().toString();
    // Sorted by last name.
    EXPECT_EQ(shown, (QStringList{u"SMALL"_s, u"Smith"_s}));
    Find<QLineEdit>(u"edtFirstName"_s)->setText(u"x"_s);
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

// The name boxes move the grid's focus, which chooses the client; Enter
// closes the pop-up; the program's client is focused when it loads.
TEST_F(BatchProcessingWindow, TheNameBoxesMoveTheClientGridAndTheProgramsClientIsFollowed)
{
    const int able = AddParticipant(u"Pat"_s, u"Able"_s, Harbor);
    AddParticipant(u"Sam"_s, u"Bond"_s, Harbor);
    const int cole = AddParticipant(u"Lee"_s, u"Cole"_s, Harbor);
    TfrmChildBatchPaycheck& w = Open();
    Find<QRadioButton>(u"lrbSelectSingleClient"_s)->setChecked(true);
    auto* last = Find<QLineEdit>(u"edtLastName"_s);
    QTest::keyClick(last, Qt::Key_Down);
    EXPECT_EQ(w.ClientID(), able);
    EXPECT_EQ(w.PaycheckCount(), 1);
    QTest::keyClick(last, Qt::Key_End);
    EXPECT_EQ(w.ClientID(), cole);
    QTest::keyClick(last, Qt::Key_Up);
    EXPECT_EQ(Find<QLineEdit>(u"pueClients"_s)->text(), u"Bond, Sam"_s);
    QTest::keyClick(last, Qt::Key_Home);
    EXPECT_EQ(w.ClientID(), able);

    FMaster->LoadFile(cole);
    bool go = true;
    w.LoadClient(go);
    EXPECT_EQ(w.ClientID(), cole);
    // A client without a paycheck changes nothing.
    FMaster->LoadFile(InsertClient());
    w.LoadClient(go);
    EXPECT_EQ(w.ClientID(), cole);
}

// The group picker's edit button and Ctrl+Enter open the group set editor
// on the chosen groups; its answer becomes the choice.
TEST_F(BatchProcessingWindow, TheGroupSetEditorOpensOnTheChosenGroups)
{
    const int a = AddParticipant(u"Pat"_s, u"Able"_s, Harbor);
    const int b = AddParticipant(u"Sam"_s, u"Dunn"_s, Summit);
    AddGroup(4, u"North"_s, {a});
    AddGroup(7, u"South"_s, {b});
    TfrmChildBatchPaycheck& w = Open();
    Find<QRadioButton>(u"lrbSelectClientGroup"_s)->setChecked(true);
    auto* groups = Find<QComboBox>(u"lcbGroup"_s);
    groups->setCurrentIndex(groups->findData(u"4"_s));
    // The window's own group set editor is there from the start.
    EXPECT_TRUE(Find<QToolButton>(u"FlcbGroupEditBtn"_s)->isEnabled());
    std::vector<std::vector<int>> opened;
    bool accept = false;
    w.SetGroupSetEditor([&](QWidget*, std::vector<int>& aSelected) {
        opened.push_back(aSelected);
        aSelected = {4, 7};
        return accept;
    });
    ASSERT_TRUE(Find<QToolButton>(u"FlcbGroupEditBtn"_s)->isEnabled());
    Find<QToolButton>(u"FlcbGroupEditBtn"_s)->click();
    EXPECT_TRUE(w.GroupSets().Items().empty());
    accept = true;
    QTest::keyClick(groups, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (std::vector<int>{4}));
    EXPECT_EQ(groups->currentText(), u"North, South"_s);
    EXPECT_EQ(w.PaycheckCount(), 2);
}

// How the reports go into files, as the print window asks.
TEST_F(BatchProcessingWindow, TheFileChoiceDecidesMultipleFilesFileStreamsAndAtLeastOneReportAFile)
{
    for (const char* last : {"Able", "Bond", "Cole"})
        AddParticipant(u"Pat"_s, QString::fromLatin1(last), Harbor);
    TfrmChildBatchPaycheck& w = Open();
    struct Case
    {
        TBPReportOutputConfig Method;
        int PerFile;
        bool Always;
        int Threshold;
        bool Multiple;
        bool Stream;
    };
    for (const Case& c : {Case{bprocOnePerFile, 500, true, 10, true, false},
                          Case{bprocManyPerFile, 100, false, 100, false, false},
                          Case{bprocManyPerFile, 101, false, 100, false, true},
                          Case{bprocManyPerFile, 5, true, 100, false, true}})
    {
        SCOPED_TRACE(c.PerFile);
        w.SetClientsPerFileMethod(c.Method);
        w.SetReportsPerFile(c.PerFile);
        Settings().SetAlwaysUseFileStream(c.Always);
        Settings().SetMemoryStreamReportMaxThreshold(c.Threshold);
        EXPECT_EQ(w.GetPrintMultipleFiles(), c.Multiple);
        EXPECT_EQ(w.GetUseFileStreamForCreatingReports(), c.Stream);
    }
    // No reports a file is one.
    w.SetProgressFactory([](QWidget*) -> std::unique_ptr<IBPRunProgress> { return nullptr; });
    w.SetClientsPerFileMethod(bprocManyPerFile);
    w.SetReportsPerFile(0);
    TWindowRecordingOutput output;
    bool cancel = false;
    w.RunBatch(output, false, cancel);
    EXPECT_EQ(w.BatchPaycheck().ReportsPerFile(), 1);
    EXPECT_EQ(output.Files.size(), 3);
}

TEST_F(BatchProcessingWindow, MonthsAreEnabledOnlyWithTheirCheckBoxAndZeroMonthsExcludesNobody)
{
    AddParticipant(u"Pat"_s, u"Able"_s, Harbor);
    TfrmChildBatchPaycheck& w = Open();
    auto* months = Find<QSpinBox>(u"spnMonths"_s);
    auto* gap = Find<QCheckBox>(u"chkExcludeGapReports"_s);
    gap->setChecked(false);
    Settle();
    EXPECT_FALSE(months->isEnabled());
    EXPECT_EQ(w.BuildBatchParameters().ExcludeClientWithGapReportsMonths, 0);
    gap->setChecked(true);
    months->setValue(0);
    Settle();
    EXPECT_TRUE(months->isEnabled());
    EXPECT_EQ(w.BuildBatchParameters().ExcludeClientWithGapReportsMonths, 0);
    EXPECT_EQ(w.PaycheckCount(), 1);
}

// With no layout stored the five built-in ones are stored once, listed by
// name, "Default" chosen for a stored id of 0.
TEST_F(BatchProcessingWindow, TheBuiltInLayoutsAreStoredOnceAndListedByName)
{
    Exec(u"delete from ConfigInfo"_s);
    Settings().SetBatchPayReportLayoutID(0);
    Open();
    auto* layouts = Find<QComboBox>(u"icbContribAnalysisConfig"_s);
    QStringList names;
    for (int i = 0; i < layouts->count(); ++i)
        names << layouts->itemText(i);
    EXPECT_EQ(names, (QStringList{u"Default"_s, u"Graphical"_s, u"No Graphics"_s, u"Short"_s, u"Simple"_s}));
    EXPECT_EQ(layouts->currentText(), u"Default"_s);
    Open();
    EXPECT_EQ(FDB->SelectValue(u"select count(*) from ConfigInfo"_s).toInt(), 5);
    // A stored id that no longer exists selects the first layout.
    Settings().SetBatchPayReportLayoutID(987654);
    Open();
    EXPECT_EQ(Find<QComboBox>(u"icbContribAnalysisConfig"_s)->currentText(), u"Default"_s);
}

// The editor opens on the chosen layout; a rename there reaches the
// picker at once, sorted, and the layouts are read again afterwards.
TEST_F(BatchProcessingWindow, TheLayoutEditorOpensOnTheChosenLayoutAndItsRenamesReachThePicker)
{
    TfrmChildBatchPaycheck& w = Open();
    auto* layouts = Find<QComboBox>(u"icbContribAnalysisConfig"_s);
    layouts->setCurrentIndex(layouts->findText(u"Graphical"_s));
    const int graphical = layouts->currentData().toInt();
    int shownOn = 0;
    w.SetEditorShown([&](TfrmBPReportLayoutEditor& aEditor) {
        shownOn = aEditor.LayoutID();
        TBPLayoutEditorDialogs dialogs;
        dialogs.AskText = [](QWidget*, const QString&, const QString&, QString& aText) {
            aText = u"Teachers"_s;
            return true;
        };
        aEditor.SetDialogs(dialogs);
        aEditor.RenameLayout();
        // The picker follows before the editor closes.
        QStringList names;
        for (int i = 0; i < layouts->count(); ++i)
            names << layouts->itemText(i);
        EXPECT_EQ(names,
                  (QStringList{u"Default"_s, u"No Graphics"_s, u"Short"_s, u"Simple"_s, u"Teachers"_s}));
    });
    Find<QAction>(u"atContribAnalysisConfig"_s)->trigger();
    EXPECT_EQ(shownOn, graphical);
    EXPECT_EQ(layouts->currentData().toInt(), graphical);
    EXPECT_EQ(layouts->currentText(), u"Teachers"_s);
    EXPECT_EQ(FDB->SelectValue(u"select Config_Name from ConfigInfo where Config_Id=%1"_s.arg(graphical)).toString(),
              u"Teachers"_s);
}

// The choice is kept in the "BP_LAYOUT" settings when the window closes
// and restored by the next window.
TEST_F(BatchProcessingWindow, TheChoiceIsKeptAcrossWindows)
{
    AddParticipant(u"Pat"_s, u"Able"_s, Harbor);
    AddParticipant(u"Sam"_s, u"Dunn"_s, Summit);
    {
        Open();
        Find<QRadioButton>(u"lrbSelectEmployer"_s)->setChecked(true);
        auto* employer = Find<QComboBox>(u"lcbEmployer"_s);
        employer->setCurrentIndex(employer->findData(Summit));
        Find<QComboBox>(u"icbSortOrder"_s)->setCurrentIndex(2);
        Find<QCheckBox>(u"chkIncludeSpouse"_s)->setChecked(true);
        Find<QCheckBox>(u"chkIncludeNoIncome"_s)->setChecked(true);
        Find<QCheckBox>(u"chkExcludeAccounts"_s)->setChecked(true);
        Find<QCheckBox>(u"chkExcludeGapReports"_s)->setChecked(true);
        Find<QSpinBox>(u"spnMonths"_s)->setValue(9);
        auto* layouts = Find<QComboBox>(u"icbContribAnalysisConfig"_s);
        layouts->setCurrentIndex(layouts->findText(u"Short"_s));
        FWindow->SetReportsPerFile(25);
        FWindow->SetClientsPerFileMethod(bprocOnePerFile);
        Settle();
        FWindow.reset();
    }
    const TBPLayoutConfig& s = Settings();
    EXPECT_EQ(s.ClientListType(), biltEmployer);
    EXPECT_EQ(s.EmployerID(), Summit);
    EXPECT_EQ(s.SortOrder(), bpsoID);
    EXPECT_TRUE(s.IncludeSpouse());
    EXPECT_FALSE(s.RemoveNoIncomeChecks());
    EXPECT_TRUE(s.ExcludeClientWithAccount());
    EXPECT_FALSE(s.ExcludeClientWithSpouse());
    EXPECT_TRUE(s.ExcludeClientWithGapReport());
    EXPECT_EQ(s.ExcludeClientWithGapReportMonths(), 9);
    EXPECT_EQ(s.MaxClientsPerFile(), 25);
    EXPECT_EQ(s.ClientsPerFileMethod(), bprocOnePerFile);

    TfrmChildBatchPaycheck& w = Open();
    EXPECT_TRUE(Find<QRadioButton>(u"lrbSelectEmployer"_s)->isChecked());
    EXPECT_EQ(Find<QComboBox>(u"lcbEmployer"_s)->currentData().toInt(), Summit);
    EXPECT_EQ(Find<QComboBox>(u"icbSortOrder"_s)->currentData().toInt(), int(bpsoID));
    EXPECT_EQ(Find<QComboBox>(u"icbContribAnalysisConfig"_s)->currentText(), u"Short"_s);
    EXPECT_EQ(Find<QSpinBox>(u"spnMonths"_s)->value(), 9);
    EXPECT_TRUE(Find<QCheckBox>(u"chkIncludeNoIncome"_s)->isChecked());
    EXPECT_EQ(w.ReportsPerFile(), 25);
    Settle();
    EXPECT_EQ(w.PaycheckCount(), 1);
}

// The client grid's view and filter come back in the next window; a
// damaged stored value is ignored.
TEST_F(BatchProcessingWindow, TheClientGridViewIsKeptAndADamagedOneIgnored)
{
    AddParticipant(u"Pat"_s, u"Able"_s, Harbor);
    AddParticipant(u"Sam"_s, u"Bond"_s, Harbor);
    Open();
    Find<QLineEdit>(u"edtLastName"_s)->setText(u"Bo"_s);
    Find<QTableView>(u"dbtblvwClients"_s)->horizontalHeader()->moveSection(4, 0);
    FWindow.reset();
    EXPECT_FALSE(GetConfig()->INIFile()->ReadBinary(u"TfrmChildBatchPaycheck"_s, u"ClientViewSettings"_s).isEmpty());

    Open();
    auto* grid = Find<QTableView>(u"dbtblvwClients"_s);
    EXPECT_EQ(Find<QLineEdit>(u"edtLastName"_s)->text(), u"Bo"_s);
    EXPECT_EQ(grid->horizontalHeader()->visualIndex(4), 0);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), u"Bond"_s);
    FWindow.reset();

    GetConfig()->INIFile()->WriteBinary(u"TfrmChildBatchPaycheck"_s, u"ClientViewSettings"_s, QByteArray("\x01\x02"));
    Open();
    EXPECT_EQ(Find<QLineEdit>(u"edtLastName"_s)->text(), QString());
    EXPECT_EQ(Find<QTableView>(u"dbtblvwClients"_s)->model()->rowCount(), 2);
}

// Group sets: made from the editor's choice, found again in any order,
// kept in the settings, and deleted back to their first group.
TEST_F(BatchProcessingWindow, GroupSetsAreMadeSelectedKeptAndDeleted)
{
    const int a = AddParticipant(u"Pat"_s, u"Able"_s, Harbor);
    const int b = AddParticipant(u"Sam"_s, u"Dunn"_s, Summit);
    AddParticipant(u"Lee"_s, u"Eton"_s, Summit);
    AddGroup(4, u"North"_s, {a});
    AddGroup(7, u"South"_s, {b});
    TfrmChildBatchPaycheck& w = Open();
    Find<QRadioButton>(u"lrbSelectClientGroup"_s)->setChecked(true);
    auto* groups = Find<QComboBox>(u"lcbGroup"_s);
    auto* remove = Find<QWidget>(u"FGroupDeleteBtn"_s);

    w.ChooseGroupSet({7, 4});
    ASSERT_EQ(w.GroupSets().Items().size(), 1u);
    EXPECT_EQ(w.GroupSets().Items()[0].Name, u"North, South"_s);
    EXPECT_EQ(groups->currentData().toString(), u"1000000"_s);
    EXPECT_EQ(groups->currentText(), u"North, South"_s);
    EXPECT_TRUE(remove->isVisibleTo(&w));
    EXPECT_EQ(w.PaycheckCount(), 2);

    // The same groups again: the same entry.
    w.ChooseGroupSet({4, 7});
    EXPECT_EQ(w.GroupSets().Items().size(), 1u);
    // One group: that group itself.
    w.ChooseGroupSet({4});
    EXPECT_EQ(w.GroupSets().Items().size(), 1u);
    EXPECT_EQ(groups->currentData().toString(), u"4"_s);
    EXPECT_FALSE(remove->isVisibleTo(&w));
    EXPECT_EQ(w.PaycheckCount(), 1);

    // Kept by the next window.
    groups->setCurrentIndex(groups->findData(u"1000000"_s));
    Settle();
    FWindow.reset();
    ASSERT_EQ(Settings().GroupLists().Count(), 1);
    EXPECT_EQ(Settings().GroupLists().Text(0), u"7,4"_s);
    TfrmChildBatchPaycheck& again = Open();
    groups = Find<QComboBox>(u"lcbGroup"_s);
    EXPECT_EQ(groups->currentData().toString(), u"1000000"_s);
    EXPECT_EQ(again.GetSelectedGroupIDs(), (std::vector<int>{7, 4}));

    // Deleting the set selects its first group.
    again.DeleteGroupedItem();
    EXPECT_TRUE(again.GroupSets().Items().empty());
    EXPECT_EQ(groups->currentData().toString(), u"7"_s);
    EXPECT_EQ(groups->findData(u"1000000"_s), -1);
    EXPECT_EQ(again.GroupIDs(), (std::vector<int>{7}));
}

TEST_F(BatchProcessingWindow, PrintingIsRefusedWithoutParticipantsOrLayout)
{
    TfrmChildBatchPaycheck& w = Open();
    EXPECT_EQ(w.PaycheckCount(), 0);
    EXPECT_FALSE(w.PreparePrint());
    EXPECT_EQ(FUi.Errors, (QStringList{u"No Paychecks to Process|There are no paychecks in the selected criteria "
                                       "and therefore they can not be printed."_s}));
    FUi.Errors.clear();

    AddParticipant(u"Pat"_s, u"Able"_s, Harbor);
    w.UpdateCounts();
    Find<QComboBox>(u"icbContribAnalysisConfig"_s)->setCurrentIndex(-1);
    EXPECT_FALSE(w.PreparePrint());
    EXPECT_EQ(FUi.Errors, (QStringList{u"No Report Layout Selected|Select a \"Report Layout\" for printing."_s}));
    FUi.Errors.clear();
    Find<QComboBox>(u"icbContribAnalysisConfig"_s)->setCurrentIndex(0);
    EXPECT_TRUE(w.PreparePrint());
    EXPECT_TRUE(FUi.Errors.isEmpty());
}

// A progress the test reads, cancelling at one participant.
class TScriptedProgress : public IBPRunProgress
{
public:
    TScriptedProgress(QStringList& aSteps, int aCancelAt) : FSteps(aSteps), FCancelAt(aCancelAt) {}
    void StartUpdate() override {}
    void SetClientName(const QString& aName) override { FName = aName; }
    void SetPosition(int aValue) override { FPosition = aValue; }
    void SetCount(int aValue) override { FCount = aValue; }
    void SetProgress(const QString& aText, bool& aCancel) override
    {
        FSteps << u"%1|%2|%3/%4"_s.arg(aText, FName).arg(FPosition).arg(FCount);
        FCancel = FCancel || FPosition == FCancelAt;
        aCancel = FCancel;
    }
    bool Cancel() const override { return FCancel; }

private:
    QStringList& FSteps;
    int FCancelAt;
    QString FName;
    int FPosition = 0;
    int FCount = 0;
    bool FCancel = false;
};

// The run takes the window's choice, shows each participant in the
// progress, stops on a cancel and passes it on; a preview has no progress.
TEST_F(BatchProcessingWindow, TheRunReportsProgressAndPassesTheCancelOn)
{
    for (const char* last : {"Cole", "Able", "Bond"})
        AddParticipant(u"Pat"_s, QString::fromLatin1(last), Harbor);
    TfrmChildBatchPaycheck& w = Open();
    Find<QComboBox>(u"icbSortOrder"_s)->setCurrentIndex(1);
    QStringList steps;
    int cancelAt = 0;
    w.SetProgressFactory([&](QWidget*) { return std::make_unique<TScriptedProgress>(steps, cancelAt); });
    int cancels = 0;
    w.SetOnCancelPrint([&cancels](QObject*) { ++cancels; });

    TWindowRecordingOutput all;
    bool cancel = false;
    w.RunBatch(all, false, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(cancels, 0);
    ASSERT_EQ(all.Titles.size(), 3);
    EXPECT_TRUE(all.Titles[0].contains(u"Able"_s)) << all.Titles[0].toStdString();
    EXPECT_TRUE(all.Titles[2].contains(u"Cole"_s)) << all.Titles[2].toStdString();
    ASSERT_EQ(steps.size(), 3);
    EXPECT_TRUE(steps[0].startsWith(u"Calculating Paycheck 1 of 3|"_s)) << steps[0].toStdString();
    EXPECT_TRUE(steps[0].contains(u"Able"_s)) << steps[0].toStdString();
    EXPECT_TRUE(steps[2].endsWith(u"|3/3"_s)) << steps[2].toStdString();

    steps.clear();
    cancelAt = 2;
    TWindowRecordingOutput stopped;
    w.RunBatch(stopped, false, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(stopped.Titles.size(), 1);
    EXPECT_TRUE(w.BatchPaycheck().CancelPrinting());

    steps.clear();
    cancel = false;
    TWindowRecordingOutput preview;
    w.RunBatch(preview, true, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(preview.Titles.size(), 1);
}

// After printing: no log, no tab and no message; one line in the message;
// several lines point to the log tab. The next print hides the log again.
TEST_F(BatchProcessingWindow, TheLogIsShownAfterARunThatLoggedLines)
{
    AddParticipant(u"Pat"_s, u"Able"_s, Harbor);
    TfrmChildBatchPaycheck& w = Open();
    w.SetProgressFactory([](QWidget*) -> std::unique_ptr<IBPRunProgress> { return nullptr; });
    struct Case
    {
        int Lines;
        bool Tab;
    };
    int skipped = 0;
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{3, true}})
    {
        SCOPED_TRACE(c.Lines);
        // Participants whose paychecks have no employer file are skipped
        // with a log line each.
        for (; skipped < c.Lines; ++skipped)
            AddParticipant(u"No"_s, u"Employer%1"_s.arg(skipped), -2);
        w.UpdateCounts();
        FUi.Questions.clear();
        w.BeforePrint(&w, {}, {}, {});
        EXPECT_FALSE(w.LogShown());
        TWindowRecordingOutput output;
        bool cancel = false;
        w.RunBatch(output, false, cancel);
        w.AfterPrint(&w);
        const QStringList log = w.BatchPaycheck().GenerationLog();
        EXPECT_EQ(log.size(), c.Lines) << log.join(u'\n').toStdString();
        EXPECT_EQ(w.LogShown(), c.Tab);
        EXPECT_EQ(Find<QPlainTextEdit>(u"memReportGenLog"_s)->toPlainText(), log.join(u'\n'));
        if (c.Lines == 0)
            EXPECT_TRUE(FUi.Questions.empty());
        else
        {
            ASSERT_EQ(FUi.Questions.size(), 1u);
            EXPECT_EQ(FUi.Questions[0].Caption, u"Report Generation Log"_s);
            EXPECT_EQ(FUi.Questions[0].Kind, mtInformation);
            EXPECT_EQ(FUi.Questions[0].Text, BatchLogMessage(log));
        }
    }
}

// ---------------------------------------------------------------- the embedded dialogs

// The window's progress dialog with the agent at it: notes what the dialog
// shows at each participant and, once participant aClickAt is shown, clicks
// its Cancel (the click waits in the event queue, as a real one does while
// the run works on that participant).
class TAgentAtProgressDialog : public IBPRunProgress
{
public:
    TAgentAtProgressDialog(QWidget* aOwner, QStringList& aShown, int aClickAt)
        : FDialog(MakeBatchProgressDialog(aOwner)), FOwner(*aOwner), FShown(aShown), FClickAt(aClickAt)
    {
    }
    void StartUpdate() override { FDialog->StartUpdate(); }
    void SetClientName(const QString& aName) override { FDialog->SetClientName(aName); }
    void SetPosition(int aValue) override
    {
        FPosition = aValue;
        FDialog->SetPosition(aValue);
    }
    void SetCount(int aValue) override { FDialog->SetCount(aValue); }
    void SetProgress(const QString& aText, bool& aCancel) override
    {
        FDialog->SetProgress(aText, aCancel);
        auto* dialog = FOwner.findChild<TfrmBPProgressDlg*>();
        if (!dialog)
        {
            FShown << u"no dialog"_s;
            return;
        }
        FShown << dialog->findChild<QLabel*>(u"lliProgress"_s)->text() + u'|' +
                      dialog->findChild<QLabel*>(u"lliClientName"_s)->text();
        // A picture of the dialog during the run, where pictures are kept.
        if (const QString folder = qEnvironmentVariable("PELX_SCREENSHOT_DIR"); !folder.isEmpty() && FPosition == 2)
            dialog->grab().save(QDir(folder).filePath(u"BatchProgressDialog.png"_s));
        if (FPosition == FClickAt)
            QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(u"btnCancel"_s), "click", Qt::QueuedConnection);
    }
    bool Cancel() const override { return FDialog->Cancel(); }

private:
    std::unique_ptr<IBPRunProgress> FDialog;
    QWidget& FOwner;
    QStringList& FShown;
    int FClickAt;
    int FPosition = 0;
};

// The run shows the progress dialog: each participant's line and name; a
// confirmed Cancel clicked while the second participant is worked on ends
// the run after it, each file complete; the dialog is gone after the run.
// Answering No goes on to the end; a preview shows no dialog.
TEST_F(BatchProcessingWindow, TheProgressDialogShowsEachParticipantAndItsCancelStopsTheRun)
{
    for (const char* last : {"Able", "Bond", "Cole", "Dunn"})
        AddParticipant(u"Pat"_s, QString::fromLatin1(last), Harbor);
    TfrmChildBatchPaycheck& w = Open();
    Find<QComboBox>(u"icbSortOrder"_s)->setCurrentIndex(1);
    w.SetClientsPerFileMethod(bprocManyPerFile);
    w.SetReportsPerFile(1);
    int cancels = 0;
    w.SetOnCancelPrint([&cancels](QObject*) { ++cancels; });
    QStringList shown;
    int clickAt = 2;
    w.SetProgressFactory(
        [&](QWidget* aOwner) { return std::make_unique<TAgentAtProgressDialog>(aOwner, shown, clickAt); });

    FUi.Answers = {mrYes};
    TWindowRecordingOutput output;
    bool cancel = false;
    w.RunBatch(output, false, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(cancels, 1);
    ASSERT_EQ(shown.size(), 3) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(u"Calculating Paycheck 1 of 4|"_s)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(u"Able"_s)) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(u"Calculating Paycheck 2 of 4|"_s)) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(u"Bond"_s)) << shown[1].toStdString();
    ASSERT_EQ(output.Titles.size(), 2) << output.Titles.join(u'|').toStdString();
    EXPECT_TRUE(output.Titles[1].contains(u"Bond"_s)) << output.Titles[1].toStdString();
    EXPECT_EQ(output.Files.size(), 2);
    ASSERT_FALSE(FUi.Questions.empty());
    EXPECT_EQ(FUi.Questions.back().Caption, u"Cancel Calculations?"_s);
    EXPECT_EQ(w.findChild<TfrmBPProgressDlg*>(), nullptr);

    FUi.Questions.clear();
    FUi.Answers = {mrNo};
    shown.clear();
    clickAt = 1;
    TWindowRecordingOutput kept;
    cancel = false;
    w.RunBatch(kept, false, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(kept.Titles.size(), 4);
    EXPECT_EQ(shown.size(), 4);
    EXPECT_EQ(FUi.Questions.size(), 1u);

    // Without a factory of its own the window shows the dialog too.
    w.SetProgressFactory({});
    TWindowRecordingOutput plain;
    w.RunBatch(plain, false, cancel);
    EXPECT_EQ(plain.Titles.size(), 4);
    EXPECT_EQ(w.findChild<TfrmBPProgressDlg*>(), nullptr);
    shown.clear();
    w.SetProgressFactory(
        [&](QWidget* aOwner) { return std::make_unique<TAgentAtProgressDialog>(aOwner, shown, clickAt); });
    TWindowRecordingOutput preview;
    w.RunBatch(preview, true, cancel);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(preview.Titles.size(), 1);
}

// The group set editor of the window opens on the chosen groups; the set
// picked there becomes a grouped entry, is selected, and counts the
// participants of its groups.
TEST_F(BatchProcessingWindow, TheWindowsGroupSetEditorsSetIsSelectedAndYieldsItsGroupsParticipants)
{
    const int a = AddParticipant(u"Pat"_s, u"Able"_s, Harbor);
    const int b = AddParticipant(u"Sam"_s, u"Bond"_s, Harbor);
    const int c = AddParticipant(u"Lee"_s, u"Cole"_s, Harbor);
    AddParticipant(u"Kim"_s, u"Dunn"_s, Harbor);
    AddGroup(4, u"North"_s, {a});
    AddGroup(7, u"South"_s, {b, c});
    AddGroup(9, u"West"_s, {});
    TfrmChildBatchPaycheck& w = Open();
    Find<QRadioButton>(u"lrbSelectClientGroup"_s)->setChecked(true);
    auto* groups = Find<QComboBox>(u"lcbGroup"_s);
    groups->setCurrentIndex(groups->findData(u"4"_s));

    QStringList openedOn;
    // Once the editor shows (it is the window's child), the agent moves
    // South across and clicks OK.
    std::function<void(int)> pick = [&](int aTries) {
        auto* editor = w.findChild<TfrmBatchGroupGroup*>();
        if (!editor || !editor->isVisible())
        {
            if (aTries > 0)
                QTimer::singleShot(0, &w, [&pick, aTries] { pick(aTries - 1); });
            return;
        }
        for (const TBPGroupItem& g : editor->SelectedItems())
            openedOn << g.Name;
        auto* left = editor->findChild<QListView*>(u"lbxUnselected"_s);
        for (int i = 0; i < int(editor->UnselectedItems().size()); ++i)
            if (editor->UnselectedItems()[i].ID == 7)
                left->selectionModel()->select(left->model()->index(i, 0), QItemSelectionModel::Select);
        editor->MoveRight();
        editor->findChild<QPushButton*>(u"btnOK"_s)->click();
    };
    QTimer::singleShot(0, &w, [&pick] { pick(1000); });
    Find<QToolButton>(u"FlcbGroupEditBtn"_s)->click();
    EXPECT_EQ(openedOn, QStringList{u"North"_s});
    ASSERT_EQ(w.GroupSets().Items().size(), 1u);
    EXPECT_EQ(w.GroupSets().Items()[0].GroupIds, (std::vector<int>{4, 7}));
    EXPECT_EQ(groups->currentText(), u"North, South"_s);
    EXPECT_EQ(w.GetSelectedGroupIDs(), (std::vector<int>{4, 7}));
    EXPECT_EQ(w.PaycheckCount(), 3);

    TWindowRecordingOutput output;
    bool cancel = false;
    w.SetProgressFactory([](QWidget*) -> std::unique_ptr<IBPRunProgress> { return nullptr; });
    w.RunBatch(output, false, cancel);
    ASSERT_EQ(output.Titles.size(), 3);
    for (const char* last : {"Able", "Bond", "Cole"})
        EXPECT_TRUE(output.Titles.join(u'|').contains(QString::fromLatin1(last))) << last;
    EXPECT_FALSE(output.Titles.join(u'|').contains(u"Dunn"_s));
}

// The file-output controls start from the kept settings, go into the print
// window's options group, decide the run's files there (two participants a
// file gives files of two), are written back to the settings, and a new
// print window gets them again with the last choice.
TEST_F(BatchProcessingWindow, TheFileOutputControlsInThePrintOptionsDecideTheRunsFiles)
{
    for (const char* last : {"Able", "Bond", "Cole", "Dunn", "Eads"})
        AddParticipant(u"Pat"_s, QString::fromLatin1(last), Harbor);
    Settings().SetClientsPerFileMethod(bprocOnePerFile);
    Settings().SetMaxClientsPerFile(40);
    TfrmChildBatchPaycheck& w = Open();
    w.SetProgressFactory([](QWidget*) -> std::unique_ptr<IBPRunProgress> { return nullptr; });
    EXPECT_EQ(w.ClientsPerFileMethod(), bprocOnePerFile);
    EXPECT_EQ(w.ReportsPerFile(), 40);
    EXPECT_TRUE(w.GetPrintMultipleFiles());
    {
        auto print = std::make_unique<QWidget>();
        auto* group = new TLayoutGroup(QString(), print.get());
        w.ConfigPrintOptions(group);
        TBatchProcPrintConfigEditor* config = w.PrintConfig();
        ASSERT_NE(config, nullptr);
        ASSERT_NE(group->findChild<QRadioButton*>(u"rbtnMultiplePerFile"_s), nullptr);
        EXPECT_TRUE(group->findChild<QRadioButton*>(u"rbtnOnePerFile"_s)->isChecked());
        if (const QString folder = qEnvironmentVariable("PELX_SCREENSHOT_DIR"); !folder.isEmpty())
        {
            print->resize(420, 260);
            group->resize(420, 260);
            print->show();
            QCoreApplication::processEvents();
            print->grab().save(QDir(folder).filePath(u"BatchPrintOptions.png"_s));
        }
        // The agent chooses several clients a file, two to a file.
        group->findChild<QRadioButton*>(u"rbtnMultiplePerFile"_s)->click();
        group->findChild<TSpinEdit*>(u"spnMaxReportsPerFile"_s)->SetValue(2);
        EXPECT_FALSE(w.GetPrintMultipleFiles());
        EXPECT_EQ(w.ReportsPerFile(), 2);
        Settings().SetAlwaysUseFileStream(true);
        EXPECT_TRUE(w.GetUseFileStreamForCreatingReports());

        TWindowRecordingOutput output;
        bool cancel = false;
        w.RunBatch(output, false, cancel);
        EXPECT_EQ(output.Titles.size(), 5);
        // Five participants two to a file: three files.
        EXPECT_EQ(output.Files.size(), 3) << output.Files.join(u',').toStdString();
        EXPECT_EQ(w.BatchPaycheck().ReportsPerFile(), 2);
        EXPECT_EQ(w.BatchPaycheck().ClientsPerFileMethod(), bprocManyPerFile);
    }
    // The print window is gone with the controls; the choice stays.
    EXPECT_EQ(w.ClientsPerFileMethod(), bprocManyPerFile);
    EXPECT_EQ(w.ReportsPerFile(), 2);
    w.SaveBatchSettings();
    EXPECT_EQ(Settings().ClientsPerFileMethod(), bprocManyPerFile);
    EXPECT_EQ(Settings().MaxClientsPerFile(), 2);

    QWidget again;
    auto* group = new TLayoutGroup(QString(), &again);
    w.ConfigPrintOptions(group);
    ASSERT_NE(group->findChild<QRadioButton*>(u"rbtnMultiplePerFile"_s), nullptr);
    EXPECT_TRUE(group->findChild<QRadioButton*>(u"rbtnMultiplePerFile"_s)->isChecked());
    EXPECT_EQ(group->findChild<TSpinEdit*>(u"spnMaxReportsPerFile"_s)->EditValue().toInt(), 2);
}

}   // namespace
