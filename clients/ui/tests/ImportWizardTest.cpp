// The import wizard on a copy of the baseline database: the page order and
// the pages it skips, each page's rule for Next, the settings menu, the
// progress and log windows, and a whole import of a CSV file of our own
// making driven page by page, read back client by client; Cancel in the
// progress window stores nothing.
#include "DialogsTestSupport.h"
#include "ImportTestSupport.h"

#include "clients/ui/ImportProgress.h"
#include "clients/ui/ImportWizard.h"
#include "core/DefaultSetup.h"
#include "core/types/DateTime.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/SourceTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractItemModel>

namespace {

// Shared fixture: one wizard over the test database FDB, built by NewWizard. Tests drive it in two
// ways: through Next and GoBack as a user would, or by writing W->Data().Settings and calling a
// page's FocusPage, UpdatePage, PageOkay and SaveSettings directly, which needs no walk through
// the pages before it.
class ImportWizardTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // Employer 5 is the one ToAssociations selects with findData(5) and other tests store as
        // EmployerID, so changing this id means changing them too.
        Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) values (5, 'Acme', 26, 94)");
        Defaults.SetDOB(EncodeDate(1970, 6, 15));
        Defaults.SetRetireAge(65);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // folder or a wizard. TearDown still runs and copes with a null W.
        ASSERT_TRUE(FDir.isValid());
        NewWizard();
    }
    void TearDown() override
    {
        // The wizard holds on to the test database, so it goes before the base class takes that
        // down. The clipboard belongs to the whole process and is emptied so that settings copied
        // by one test do not reach the next.
        W.reset();
        QApplication::clipboard()->clear();
        DialogsTest::TearDown();
    }
    // Gives the test a wizard without the old one's state: what it then knows can only come from
    // the database, the clipboard, a file or a text loaded into it. Every pointer or reference
    // taken from the old wizard, such as a Get result or a reference to its Settings, is dead
    // after this call.
    void NewWizard()
    {
        // Without this reset the new wizard would be constructed while the old one is still alive,
        // as the assignment frees the old one last.
        W.reset();
        W = std::make_unique<TfrmZAVImportEx>(nullptr, *FDB, Defaults, 3);
        // The log's message is kept as text for the test to compare. The hook captures the
        // fixture, which is sound because TearDown destroys the wizard first.
        W->Data().ShowLog = [this](TfrmZAVImportLog& aLog) { LogShown = aLog.MessageText(); };
    }
    // Looks a control up by object name anywhere below the wizard, so controls of pages other than
    // the current one can be read and set as well. The wizard owns the result.
    template <class T>
    T* Get(const char* aName)
    {
        return Child<T>(W.get(), aName);
    }
    // Clicks instead of setting the state, so the handlers of a real click run. On a check box
    // this toggles: a second call unticks it. Where a test needs a certain state whatever came
    // before, it uses setChecked.
    void Check(const char* aName) { Get<QAbstractButton>(aName)->click(); }
    // Reaches a page by its type whether or not it is the current one or would be shown at all.
    TframeZAVBasePage* Page(TSMIImportPageType aType) { return W->PageOfType(aType); }
    QString Title() { return W->CurrentPage()->PageTitle(); }
    // Presses Next and expects the wizard on aTitle.
    void Next(const QString& aTitle)
    {
        // A failed assertion leaves only this helper, not the test that called it. The test is
        // marked as failed but goes on from the wrong page, so the first failure reported is the
        // one to read.
        ASSERT_TRUE(W->NextEnabled()) << "on " << Title().toStdString();
        // GoNext passes over pages that are not visible, so aTitle may lie several places further
        // on in the page order.
        W->GoNext();
        ASSERT_EQ(Title(), aTitle);
    }
    // Writes into the test's temporary folder and returns the full path. A test that needs two
    // different files passes a second name.
    QString WriteCsv(const QByteArray& aText, const QString& aName = QStringLiteral("clients.csv"))
    {
        const QString path = FDir.filePath(aName);
        WriteImportFile(path, aText);
        return path;
    }
    // Welcome to Field Associations over a comma-separated file with a
    // field-name row.
    void ToAssociations(const QString& aFile)
    {
        Next(QStringLiteral("File Type"));
        Check("rbtText");
        Next(QStringLiteral("File Name"));
        Get<QComboBox>("comFileName")->setEditText(aFile);
        Next(QStringLiteral("Text File Settings"));
        Check("rbtASCIIDelimited");
        // Delimiter2 stands for the comma. The other tests show Delimiter1 going with the
        // semicolon and Delimiter4 with the character typed into edtCustomDelimiter.
        Check("rbtDelimiter2");
        // Entry 2 has to be the double quote: the import test expects "O'Brien, Jr." back as one
        // value without its quotes.
        Get<QComboBox>("icbTextQualifier")->setCurrentIndex(2);
        Next(QStringLiteral("Data Formats"));
        // The first data row goes before the field-name row, because the name row can be at most
        // one less than the first row. With the first row still at 1 the name row is disabled and
        // stays at 0, and the 1 set below would be lost.
        Get<QSpinBox>("spnFirstRowNu")->setValue(2);
        Get<QSpinBox>("spnFieldNameRow")->setValue(1);
        Next(QStringLiteral("Employer File"));
        QComboBox* er = Get<QComboBox>("icbDefaultEmployer");
        // Chosen by employer id, not by position. Should the id be missing, findData gives -1,
        // nothing is selected and the Next below fails, as this page asks for an employer.
        er->setCurrentIndex(er->findData(5));
        // Column Settings lies between these two pages but is shown for fixed-width files only.
        Next(QStringLiteral("Field Associations"));
    }
    // The selectors are numbered from 1, one for each source column, and the result is null for a
    // column the page does not have. The tests ask for the selector at each use and keep no
    // pointer while they move between pages.
    QComboBox* Selector(int aColumn)
    {
        return W->findChild<QComboBox*>(QStringLiteral("cmbField%1").arg(aColumn));
    }
    static QStringList Items(const QComboBox* aCombo)
    {
        QStringList l;
        for (int i = 0; i < aCombo->count(); ++i)
            l << aCombo->itemText(i);
        return l;
    }
    static QStringList Items(const QListWidget* aList)
    {
        QStringList l;
        for (int i = 0; i < aList->count(); ++i)
            l << aList->item(i)->text();
        return l;
    }
    QStringList Clients()
    {
        // Each row comes back as "First|Last". Ordering by Client_Id puts newly added clients
        // behind the existing ones, which lets the import test cut them off with
        // mid(before.size()).
        return Rows(QStringLiteral("select FirstName, LastName from ClientInfo where Client_Id > 0 order by Client_Id"));
    }

    // Declared before W, so that even without the reset in TearDown it would outlive the wizard
    // built from it.
    TDefaultSetup Defaults{nullptr};
    QTemporaryDir FDir;
    std::unique_ptr<TfrmZAVImportEx> W;
    // Filled by the ShowLog hook when the wizard shows its log; empty until then.
    QString LogShown;
};

// One heading line and three clients, each awkward in its own way. The first has a comma and an
// apostrophe inside a quoted name, and pay with a currency sign and a thousands separator. The
// second holds text that would end an SQL string if it were pasted into a statement, the third
// holds markup. All of it must come back letter for letter.
const QByteArray ThreeClients = "First,Last,SSN,Pay\r\n"
                                "Ada,\"O'Brien, Jr.\",123-45-6789,\"$1,250.00\"\r\n"
                                "\"Bo'); drop table C;--\",Tables,223-45-6789,900\r\n"
                                "<script>alert(1)</script>,Smith,323-45-6789,1000\r\n";

}   // namespace

// The splitter is called on its own, without a wizard. The cases fix which empty values survive:
// one in the middle is kept, while nothing is added after a trailing delimiter or for an empty
// line, so a row can come back with fewer values than the file has columns.
TEST(ImportParseTextLine, SplitsDelimitedAndFixedWidthLines)
{
    struct TCase
    {
        const char* Name;
        QString Line;
        bool Fixed;
        // Positions counted in characters from the start of the line: 5 and 10 cut a line of 13
        // into characters 0 to 4, 5 to 9 and 10 to 12.
        QVector<int> Breaks;
        QStringList Expected;
    };
    const QChar q = QLatin1Char('"');
    // The case with 10 before 5 matters because the column page stores breaks in the order they
    // were clicked, not sorted. In the last case only blanks follow the break at 10, and they give
    // no third value.
    const TCase cases[] = {
        {"three values", "a,bb,ccc", false, {}, {"a", "bb", "ccc"}},
        {"quoted delimiter", "a,\"b,c\",d", false, {}, {"a", "b,c", "d"}},
        {"trailing delimiter", "a,b,", false, {}, {"a", "b"}},
        {"empty middle", "a,,c", false, {}, {"a", "", "c"}},
        {"empty line", "", false, {}, {}},
        {"fixed 5 and 10", "AAAAABBBBBCCC", true, {5, 10}, {"AAAAA", "BBBBB", "CCC"}},
        {"fixed made 10 then 5", "AAAAABBBBBCCC", true, {10, 5}, {"AAAAA", "BBBBB", "CCC"}},
        {"fixed blank rest", "AAAAABBBBB   ", true, {5, 10}, {"AAAAA", "BBBBB"}},
    };
    for (const TCase& c : cases)
    {
        // Each case hands over a copy, so nothing the call does to the breaks can reach the table.
        QVector<int> breaks = c.Breaks;
        EXPECT_EQ(ParseTextLine(c.Line, c.Fixed, q, breaks, QLatin1Char(',')), c.Expected) << c.Name;
    }
}

// Which pages Next passes through, by file type, fixed width, the
// auto-increase fields and the import action.
TEST_F(ImportWizardTest, PagesShownFollowTheChoicesMade)
{
    struct TCase
    {
        const char* Name;
        TSMImportType Type;
        bool Fixed;
        QStringList Fields;   // associated
        TSMIImportActionType Action;
        // Titles in page order, since the loop below collects them by index and the two lists are
        // compared as they stand.
        QStringList Hidden;
    };
    // Both fields together bring the Auto Increase page in; the 403(b) case below has only the
    // second of them and the page stays hidden.
    const QStringList autoInc{"AutoInc", "QualifiedPlan_1_Percent"};
    // Data Merge Options is hidden for iatAlwaysAdd and for iatAddDontUpdate, and shown for the
    // two actions that update existing clients.
    const TCase cases[] = {
        {"excel", teXLS, false, {}, iatAlwaysAdd, {"Text File Settings", "Column Settings", "Auto Increase", "Data Merge Options"}},
        {"delimited", teText, false, {}, iatAlwaysAdd, {"Column Settings", "Auto Increase", "Data Merge Options"}},
        {"fixed width", teText, true, {}, iatAlwaysAdd, {"Auto Increase", "Data Merge Options"}},
        {"403(b) without AutoInc", teXLS, false, {"QualifiedPlan_1_Percent"}, iatAlwaysAdd,
         {"Text File Settings", "Column Settings", "Auto Increase", "Data Merge Options"}},
        {"AutoInc with 403(b)", teXLS, false, autoInc, iatAddDontUpdate, {"Text File Settings", "Column Settings", "Data Merge Options"}},
        {"update and add", teXLS, false, {}, iatUpdateAdd, {"Text File Settings", "Column Settings", "Auto Increase"}},
        {"update only", teXLS, false, {}, iatUpdateOnly, {"Text File Settings", "Column Settings", "Auto Increase"}},
    };
    for (const TCase& c : cases)
    {
        // This is the wizard's own settings object, not a copy. PageVisible answers from it at
        // once, so no page has to be visited, but whatever one case sets stays for the next.
        TSMImportSettings& s = W->Data().Settings;
        s.FileType = c.Type;
        s.TextFileSettings.FixedWidth = c.Fixed;
        // The associations would otherwise add up from case to case, and the two update cases
        // would still see the fields of the AutoInc case.
        s.FieldConfigs.Clear();
        for (const QString& f : c.Fields)
            s.FieldConfigs.Add(f, f);
        s.ImportActionType = c.Action;
        QStringList hidden;
        for (int i = 0; i < W->PageCount(); ++i)
            if (!W->Page(i)->PageVisible())
                hidden << W->Page(i)->PageTitle();
        EXPECT_EQ(hidden, c.Hidden) << c.Name;
    }
}

TEST_F(ImportWizardTest, PagesComeInTheirOrderWithTheirHeadersAndHelp)
{
    const QStringList titles{"Welcome", "File Type", "File Name", "Text File Settings", "Data Formats", "Employer File",
                             "Column Settings", "Field Associations", "Data Options", "Default Values", "Auto Increase",
                             "Preview Data", "Group Name", "Import Action", "Data Merge Options", "Finished"};
    // Fatal, because the loop below indexes titles by page number and would run past its end if
    // the wizard had more pages.
    ASSERT_EQ(W->PageCount(), titles.size());
    for (int i = 0; i < W->PageCount(); ++i)
    {
        EXPECT_EQ(W->Page(i)->PageTitle(), titles[i]);
        // The page types are numbered from 0 in the order of the pages. A page put in at one place
        // must be put in at the same place in the enumeration.
        EXPECT_EQ(int(W->Page(i)->ImportPageType()), i);
        EXPECT_FALSE(W->Page(i)->PageDescrip().isEmpty()) << i;
    }
    EXPECT_EQ(W->CurrentHelpContext(), 54700);
    // The HelpContext property follows the current page: it has the Welcome page's number here and
    // another one as soon as File Type is reached.
    EXPECT_EQ(W->property("HelpContext").toInt(), 54700);
    Next(QStringLiteral("File Type"));
    EXPECT_EQ(W->property("HelpContext").toInt(), 22300);
    EXPECT_EQ(W->windowTitle(), QStringLiteral("PELX File Import Wizard"));
    EXPECT_FALSE(Get<QPushButton>("btnFinish")->isEnabled());
}

// A whole import: every page from Welcome to Finished over a CSV with
// quotes, delimiters in fields, money with thousands separators and
// names with SQL and script text; nothing is written before Import.
TEST_F(ImportWizardTest, ImportsACsvFileThroughEveryPage)
{
    const QString file = WriteCsv(ThreeClients);
    // Read from the baseline instead of assuming a number of clients, so the test holds whatever
    // clients the database comes with.
    const QStringList before = Clients();
    ToAssociations(file);
    EXPECT_FALSE(W->NextEnabled());   // FirstName and LastName not yet associated
    // The wizard is never shown in this test, so isVisible would be false for everything.
    // isVisibleTo asks whether the label would be seen if the wizard were.
    EXPECT_TRUE(Get<QLabel>("lliFieldAssnError")->isVisibleTo(W.get()));
    // The file's fourth column must have its selector; the lines below use the pointers unchecked.
    ASSERT_NE(Selector(4), nullptr);
    Selector(1)->setCurrentText("FirstName");
    Selector(2)->setCurrentText("LastName");
    Selector(3)->setCurrentText("SSN");
    Selector(4)->setCurrentText("Income");
    // Read back because setCurrentText silently leaves a list as it is when it has no such entry.
    // A field that was not offered shows up here and not as a puzzling result later on.
    EXPECT_EQ(Selector(1)->currentText(), "FirstName");
    EXPECT_EQ(Selector(4)->currentText(), "Income");
    Next(QStringLiteral("Data Options"));
    Next(QStringLiteral("Default Values"));
    // Auto Increase is passed over, as no AutoInc field is associated.
    Next(QStringLiteral("Preview Data"));
    const QAbstractItemModel* preview = Get<QTableView>("grdPreview")->model();
    ASSERT_NE(preview, nullptr);
    // Four lines in the file, less the one with the field names. The page's own error text goes
    // into the failure message, since a file that could not be read would show up here as missing
    // rows.
    ASSERT_EQ(preview->rowCount(), 3) << Get<QLabel>("lliErrorMsg")->text().toStdString();
    // The imported fields as columns, the rows' values as read.
    QStringList headers, firstRow;
    for (int c = 0; c < preview->columnCount(); ++c)
    {
        headers << preview->headerData(c, Qt::Horizontal).toString();
        firstRow << preview->index(0, c).data().toString();
    }
    // Fatal, because indexOf gives -1 for a missing heading and firstRow would then be read out of
    // range.
    ASSERT_TRUE(headers.contains("FirstName")) << headers.join(",").toStdString();
    ASSERT_TRUE(headers.contains("LastName")) << headers.join(",").toStdString();
    EXPECT_EQ(firstRow[headers.indexOf("FirstName")], "Ada");
    EXPECT_EQ(firstRow[headers.indexOf("LastName")], "O'Brien, Jr.");
    Next(QStringLiteral("Group Name"));
    Check("chkNameImportGroup");
    Get<QLineEdit>("edtNewGroupName")->setText("Imported");
    Next(QStringLiteral("Import Action"));
    // Action 0 adds without looking for existing clients, so no match condition is asked for and
    // Data Merge Options is skipped on the way to Finished.
    Check("rbtnAction0");
    Next(QStringLiteral("Finished"));
    EXPECT_EQ(Clients(), before);   // nothing written yet
    // The import runs inside this click: when it returns, the clients are stored and the log has
    // been shown, so the results can be read straight away.
    Get<QPushButton>("btnImportData")->click();
    EXPECT_TRUE(W->Data().ImportCompleted);
    EXPECT_TRUE(LogShown.startsWith("Data imported into database.")) << LogShown.toStdString();
    const QStringList after = Clients();
    // The size is checked first and fatally, so that a wrong number of clients is reported as such
    // and not as a long difference between lists.
    ASSERT_EQ(after.size(), before.size() + 3);
    EXPECT_EQ(after.mid(before.size()),
              (QStringList{"Ada|O'Brien, Jr.", "Bo'); drop table C;--|Tables", "<script>alert(1)</script>|Smith"}));
    // One group for the whole import, not one for each of the three clients.
    EXPECT_EQ(Count("select count(*) from GroupInfo where Group_Name = 'Imported'"), 1);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

TEST_F(ImportWizardTest, CancelInTheProgressWindowStoresNothing)
{
    ToAssociations(WriteCsv(ThreeClients));
    // The two names are enough for Next; the columns for SSN and pay stay unassigned.
    Selector(1)->setCurrentText("FirstName");
    Selector(2)->setCurrentText("LastName");
    for (const char* page : {"Data Options", "Default Values", "Preview Data", "Group Name"})
        Next(QString::fromLatin1(page));
    Next(QStringLiteral("Import Action"));
    Check("rbtnAction0");
    Next(QStringLiteral("Finished"));
    const QStringList before = Clients();
    // Counts how often the import reports progress, both to choose the moment of cancelling and to
    // prove below that it stopped there.
    int calls = 0;
    W->Data().OnWriteProgress = [&](TfrmZAVImportProgress& aProgress)
    {
        // Cancelling at the second report and not at the first lets the import get under way, so
        // the comparison at the end shows that a run broken off in the middle leaves no clients
        // behind.
        if (++calls == 2)
        {
            // The answer has to be queued before the click, because CancelClick asks its question
            // at once and takes the answer from this list.
            FUi.Answers.push_back(mrYes);
            aProgress.CancelClick();
        }
    };
    Get<QPushButton>("btnImportData")->click();
    // The file has three clients, so exactly two reports mean that the loop ended with the cancel.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(W->Data().ImportCompleted);
    EXPECT_EQ(Clients(), before);
}

TEST_F(ImportWizardTest, AssociationsTakeEachFieldOnceWithItsCounterpart)
{
    ToAssociations(WriteCsv("A,B,C,D\r\n1,2,3,4\r\n"));
    auto* unused = Get<QListWidget>("lbxRemainingFields");
    // Makes sure the field was offered to begin with; otherwise the checks that it is gone would
    // pass without proving anything.
    ASSERT_TRUE(Items(Selector(1)).contains("FirstName"));
    Selector(2)->setCurrentText("FirstName");
    EXPECT_FALSE(Items(Selector(1)).contains("FirstName"));
    EXPECT_FALSE(Items(Selector(3)).contains("FirstName"));
    // The selector that holds the field keeps it in its own list, or it could not show its choice.
    EXPECT_TRUE(Items(Selector(2)).contains("FirstName"));
    EXPECT_FALSE(Items(unused).contains("FirstName"));
    // Taking the age also takes the date away, although nobody chose the date: the two describe
    // one retirement choice and may not be associated side by side.
    Selector(3)->setCurrentText("RetireAge");
    EXPECT_FALSE(Items(Selector(1)).contains("RetireDate"));
    EXPECT_FALSE(Items(unused).contains("RetireDate"));

    // The dollar and percent fields pair up unless both may be imported.
    for (bool both : {false, true})
    {
        W->GoBack();
        ASSERT_EQ(Title(), "Employer File");
        // Set, not clicked, because the loop needs a certain state in each pass. With false the
        // percent field disappears from the other lists once the dollar field is taken, with true
        // it stays.
        Get<QCheckBox>("chkPreTaxContribDollarAndPercent")->setChecked(both);
        Next(QStringLiteral("Field Associations"));
        Selector(4)->setCurrentText("QualifiedPlan_1_Dollar");
        EXPECT_EQ(Items(Selector(1)).contains("QualifiedPlan_1_Percent"), both) << both;
    }
    // The associations survive leaving and coming back.
    W->GoBack();
    Next(QStringLiteral("Field Associations"));
    EXPECT_EQ(Selector(2)->currentText(), "FirstName");
    EXPECT_EQ(Selector(3)->currentText(), "RetireAge");
    // A new file name drops them.
    W->GoBack();
    W->GoBack();
    W->GoBack();
    W->GoBack();
    // Four steps back from Field Associations: Employer File, Data Formats, Text File Settings,
    // File Name. Column Settings is passed over in this direction too.
    ASSERT_EQ(Title(), "File Name");
    // The second file has the same headings as the first, so it is the changed name that drops the
    // associations and not a change of columns.
    Get<QComboBox>("comFileName")->setEditText(WriteCsv("A,B,C,D\r\n1,2,3,4\r\n5,6,7,8\r\n", "other.csv"));
    // No page is filled in again here. Next would refuse if the delimiter, the rows or the
    // employer from the first pass had been lost with the associations.
    for (const char* page : {"Text File Settings", "Data Formats", "Employer File", "Field Associations"})
        Next(QString::fromLatin1(page));
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(Selector(k)->currentText(), "(Unassigned)") << k;
}

TEST_F(ImportWizardTest, NextFollowsEachPagesRule)
{
    // File type and file name.
    Next(QStringLiteral("File Type"));
    // A new wizard has no file type chosen, and the page does not let the user pass without one.
    EXPECT_FALSE(W->NextEnabled());
    // The key goes to the wizard itself, not to the radio button, so the choice works wherever the
    // focus is.
    QTest::keyClick(W.get(), Qt::Key_T);
    EXPECT_TRUE(Get<QRadioButton>("rbtText")->isChecked());
    Next(QStringLiteral("File Name"));
    Get<QComboBox>("comFileName")->setEditText(FDir.filePath("missing.csv"));
    EXPECT_FALSE(W->NextEnabled());
    Get<QComboBox>("comFileName")->setEditText(WriteCsv("a,b\r\n"));
    Next(QStringLiteral("Text File Settings"));

    // Text settings: "Other" needs one character.
    EXPECT_FALSE(W->NextEnabled());
    Check("rbtASCIIDelimited");
    EXPECT_FALSE(W->NextEnabled());
    // Delimited alone is not enough, a delimiter has to be chosen, and "Other" counts only once
    // its edit holds a character. Each line adds one of these, and Next stays off until the last.
    Check("rbtDelimiter4");
    EXPECT_FALSE(W->NextEnabled());
    Get<QLineEdit>("edtCustomDelimiter")->setText("|");
    EXPECT_TRUE(W->NextEnabled());
    Next(QStringLiteral("Data Formats"));
    EXPECT_EQ(W->Data().Settings.TextFileSettings.FieldDelimiter, QLatin1Char('|'));

    // Data formats: the field-name row follows the first row.
    struct TRow
    {
        int First, NameRow;
        bool Enabled;
        // The value the name row ends up with, which differs from the one entered when that is too
        // large.
        int Shown;
    };
    auto* first = Get<QSpinBox>("spnFirstRowNu");
    auto* nameRow = Get<QSpinBox>("spnFieldNameRow");
    // The name row can be at most the first row less one: first row 3 allows 2, first row 6 allows
    // 5, and first row 1 leaves no room, so the box is disabled at 0.
    for (const TRow& r : {TRow{1, 0, false, 0}, TRow{3, 2, true, 2}, TRow{6, 5, true, 5}, TRow{3, 5, true, 2}})
    {
        first->setValue(r.First);
        nameRow->setValue(r.NameRow);
        // Entering 5 with the first row at 3 would only test the limit on input. This sets a valid
        // 6 and 5 and then lowers the first row to 3, so the name row has to follow by itself from
        // 5 down to 2.
        if (r.First == 3 && r.NameRow == 5)
        {
            first->setValue(6);
            nameRow->setValue(5);
            first->setValue(3);
        }
        EXPECT_EQ(nameRow->isEnabled(), r.Enabled) << r.First;
        EXPECT_EQ(nameRow->value(), r.Shown) << r.First << " " << r.NameRow;
    }
    // The page offers what suits the file type: for a text file the separators are shown and the
    // zip format is not.
    EXPECT_TRUE(Get<QLineEdit>("edtDecimalSeparator")->isVisibleTo(W.get()));
    EXPECT_FALSE(Get<QComboBox>("icbZipFormat")->isVisibleTo(W.get()));

    // Employer: an existing file only.
    Next(QStringLiteral("Employer File"));
    EXPECT_FALSE(W->NextEnabled());
    int edited = 0;
    // Stands in for the employer editor and adds an employer while it is "open", as a user would.
    W->SetOnEditEmployerFile([&](int aID)
                             {
                                 edited = aID;
                                 Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) "
                                      "values (7, 'Bravo', 12, 94)");
                             });
    Get<QPushButton>("btnEditEmployer")->click();
    // The editor is called with -1 while no employer is selected.
    EXPECT_EQ(edited, -1);
    QComboBox* er = Get<QComboBox>("icbDefaultEmployer");
    // The new employer is in the list without leaving the page, so the list is read again after
    // the editor returns.
    EXPECT_GE(er->findData(7), 0);
    er->setCurrentIndex(er->findData(7));
    EXPECT_TRUE(W->NextEnabled());
}

TEST_F(ImportWizardTest, ClosingPagesCheckTheirChoices)
{
    auto* group = Page(ipNameGroup);
    // Starts from a known state. With the box off, a name too short to be valid does not hold the
    // page up, and SaveSettings asks for no group although the edit has text.
    Get<QCheckBox>("chkNameImportGroup")->setChecked(false);
    Get<QLineEdit>("edtNewGroupName")->setText("X");
    EXPECT_TRUE(group->PageOkay());
    group->SaveSettings();
    EXPECT_FALSE(W->Data().Settings.GroupConfig.CreateNewGroup);
    // The same "X" now blocks the page and "XY" passes: a group name needs two characters.
    Check("chkNameImportGroup");
    EXPECT_FALSE(group->PageOkay());
    Get<QLineEdit>("edtNewGroupName")->setText("XY");
    EXPECT_TRUE(group->PageOkay());

    auto* action = Page(ipImportAction);
    Check("rbtnAction1");
    // An action that updates has to know how to recognise an existing client, so it is not
    // complete without a match condition.
    EXPECT_FALSE(action->PageOkay());
    // Brings the controls in line with the settings, as would happen on arriving at the page. No
    // SSN field is associated in this test, so matching by SSN cannot be offered.
    action->UpdatePage();
    EXPECT_FALSE(Get<QRadioButton>("rbtnRecordExists1")->isEnabled());   // SSN not imported
    Check("rbtnRecordExists2");
    EXPECT_TRUE(action->PageOkay());
    // Upper and lower case only matter when clients are matched by name, which is the condition
    // just chosen.
    EXPECT_TRUE(Get<QCheckBox>("chkNamesAreCaseSensitive")->isEnabled());
    Check("rbtnAction3");
    EXPECT_TRUE(Get<QRadioButton>("rbtnRecordExists2")->isEnabled());
    Check("rbtnAction0");
    // Without matching there is nothing to choose: the conditions are switched off, and the page
    // is complete without one.
    EXPECT_FALSE(Get<QRadioButton>("rbtnRecordExists2")->isEnabled());
    EXPECT_TRUE(action->PageOkay());

    // A stored condition outside 1..3 checks none.
    TSMImportSettings stored;
    stored.ImportActionType = iatUpdateAdd;
    stored.RecordExistsCondition = ireFirstLastName;
    const QString text = SettingsToText(stored);
    // The loop makes its bad texts by replacing this line. If it were written differently, the
    // replacement would find nothing and the texts would stay valid.
    ASSERT_TRUE(text.contains("Record Exists Condition=2"));
    for (const char* value : {"-1", "5"})
    {
        // The replacement works on a copy, as replace changes the string it is called on and the
        // second pass needs the original line again.
        W->LoadSettingsFromStream(QString(text).replace("Record Exists Condition=2",
                                                        QStringLiteral("Record Exists Condition=%1").arg(value)));
        // The action was read properly, so it is the missing condition alone that keeps the page
        // from being okay.
        EXPECT_TRUE(Get<QRadioButton>("rbtnAction1")->isChecked()) << value;
        EXPECT_FALSE(action->PageOkay()) << value;
    }

    auto* name = Get<QLineEdit>("edtImportSettingName");
    Check("chkSaveImportSettings");
    name->setText(QString(26, QLatin1Char('n')));
    // The edit cuts a settings name at 25 characters.
    EXPECT_EQ(name->text().size(), 25);
    name->setText("n");
    // With saving ticked, the name must have at least two characters before the import can start;
    // one disables the button.
    EXPECT_FALSE(Get<QPushButton>("btnImportData")->isEnabled());
    name->setText("nn");
    EXPECT_TRUE(Get<QPushButton>("btnImportData")->isEnabled());
}

TEST_F(ImportWizardTest, MergeClearAllStoresEveryFieldAsNotUpdated)
{
    TSMImportSettings& s = W->Data().Settings;
    // The Employer File page is not visited here, so the employer is set and loaded by hand.
    s.EmployerID = 5;
    W->Data().LoadEmployer();
    s.FieldConfigs.Add("Field 1", "FirstName");
    s.FieldConfigs.Add("Field 2", "LastName");
    // Default values are stored as the field's name, an equals sign and the quoted value. The
    // merge list shows only the name, here City.
    s.DefaultValues = QStringList{"City=\"Reno\""};
    s.ImportActionType = iatUpdateAdd;
    auto* merge = Page(ipMergeFields);
    // FocusPage fills the list from the settings, so it has to come after them: first the
    // associated fields in their order, then those that have a default value.
    merge->FocusPage();
    EXPECT_EQ(Items(Get<QListWidget>("chklstSelectedMergeFields")), (QStringList{"FirstName", "LastName", "City"}));
    Check("rbtnMergeSelectedFields");
    Check("btnClearAll");
    merge->SaveSettings();
    // The cleared fields are kept by name and not just left out of MergeFields, and the text below
    // must carry them through a round trip as well.
    EXPECT_EQ(s.UnmergedFields, (QStringList{"FirstName", "LastName", "City"}));
    EXPECT_TRUE(s.MergeFields.isEmpty());
    const QString text = SettingsToText(s);
    TSMImportSettings again;
    SettingsFromText(text, again);
    EXPECT_EQ(again.UnmergedFields, s.UnmergedFields);
}

TEST_F(ImportWizardTest, DefaultValuesKeepQuotesAndOneRetirementChoice)
{
    TSMImportSettings& s = W->Data().Settings;
    s.EmployerID = 5;
    s.FieldConfigs.Add("Field 1", "FirstName");
    auto* page = Page(ipDefaultValues);
    page->FocusPage();
    auto* grid = Get<QTableView>("vgrdDefaults")->model();
    // Finds a field's row by the name stored under UserRole in column 0, or gives -1. It captures
    // the variable grid by reference, so it works on the new wizard's model as soon as grid is set
    // again below. Column 1 holds the tick and column 2 the value.
    auto row = [&](const QString& aField)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->index(r, 0).data(Qt::UserRole).toString() == aField)
                return r;
        return -1;
    };
    auto tick = [&](int aRow, bool aOn)
    { return grid->setData(grid->index(aRow, 1), aOn ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole); };
    auto ticked = [&](int aRow) { return grid->index(aRow, 1).data(Qt::CheckStateRole).toInt() == Qt::Checked; };
    auto value = [&](int aRow) { return grid->index(aRow, 2).data().toString(); };
    EXPECT_EQ(row("FirstName"), -1);   // associated: no default offered
    const int city = row("City");
    ASSERT_GE(city, 0);
    EXPECT_EQ(value(city), "N/A");
    // A value can only be entered for a ticked field; the model refuses the change and returns
    // false.
    EXPECT_FALSE(grid->setData(grid->index(city, 2), "typed while inactive"));
    EXPECT_TRUE(tick(city, true));
    EXPECT_TRUE(grid->setData(grid->index(city, 2), "Say \"Hi\""));
    const int date = row("RetireDate"), age = row("RetireAge");
    ASSERT_GE(date, 0);
    ASSERT_GE(age, 0);
    // Ticking the date after the age takes the tick off the age, so the last choice wins.
    tick(age, true);
    tick(date, true);
    EXPECT_FALSE(ticked(age));
    EXPECT_TRUE(ticked(date));
    // An untick keeps the value for the next tick.
    tick(city, false);
    EXPECT_EQ(value(city), "N/A");
    tick(city, true);
    EXPECT_EQ(value(city), "Say \"Hi\"");
    page->SaveSettings();
    // The value is put in quotes and each quote inside it is doubled: Say "Hi" becomes "Say
    // ""Hi""". Reading the text back must undo exactly this.
    ASSERT_TRUE(s.DefaultValues.contains("City=\"Say \"\"Hi\"\"\"")) << s.DefaultValues.join(";").toStdString();

    // Back through the stored text into a new wizard.
    const QString text = W->SaveSettingsToStream();
    // From here on s, page and the old grid belong to a wizard that is gone, which is why the page
    // and the model are looked up again.
    NewWizard();
    W->LoadSettingsFromStream(text);
    Page(ipDefaultValues)->FocusPage();
    grid = Get<QTableView>("vgrdDefaults")->model();
    const int again = row("City");
    ASSERT_GE(again, 0);
    EXPECT_TRUE(ticked(again));
    EXPECT_EQ(value(again), "Say \"Hi\"");
}

TEST_F(ImportWizardTest, AutoIncreaseWithoutRothOffersPreTaxOnly)
{
    TSMImportSettings& s = W->Data().Settings;
    // These two fields bring the page in, and neither is a Roth field.
    s.FieldConfigs.Add("Field 1", "AutoInc");
    s.FieldConfigs.Add("Field 2", "QualifiedPlan_1_Percent");
    auto* page = Page(ipAutoInc);
    ASSERT_TRUE(page->PageVisible());
    Get<QCheckBox>("lcbAllowAutoIncrase")->setChecked(true);
    auto* act = Get<QComboBox>("icbAutoIncAccount");
    // Picks another account on purpose, so that UpdatePage has something to undo: without a Roth
    // field the choice goes back to entry 0 and is locked.
    act->setCurrentIndex(2);
    page->UpdatePage();
    EXPECT_FALSE(act->isEnabled());
    EXPECT_EQ(act->currentIndex(), 0);
    EXPECT_FALSE(Get<QCheckBox>("lcbOnlyIncreaseWhenContributions")->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>("lcbDoubleIncreaseWhenOnlyOneAccount")->isEnabled());
    Get<QCheckBox>("lcbHasMaxInc")->setChecked(true);
    // A limit that is switched on must be greater than 0. With the 3 set below the page is okay.
    Get<QDoubleSpinBox>("curMaxInc")->setValue(0);
    EXPECT_FALSE(page->PageOkay());
    // isHidden looks at the label's own state only, so the answer does not depend on which page
    // the wizard is showing.
    EXPECT_FALSE(Get<QLabel>("lliMaxIncError")->isHidden());
    Get<QDoubleSpinBox>("curMaxInc")->setValue(3);
    EXPECT_TRUE(page->PageOkay());
}

// The welcome list: hidden without saved settings; with one, two entries
// and the delete button only on the saved one; "Start with Default
// Values" loads an empty text into every page.
TEST_F(ImportWizardTest, WelcomeListsSavedSettingsAndStartsFromDefaults)
{
    EXPECT_FALSE(Get<QComboBox>("icbImportSettings")->isVisibleTo(W.get()));
    TSMImportSettings saved;
    saved.FileType = teText;
    saved.TextFileSettings.FixedWidth = false;
    saved.TextFileSettings.FieldDelimiter = QLatin1Char(';');
    saved.DataConfig.FirstDataRow = 4;
    TdmImportSettings dm(*FDB);
    dm.SaveImportSettings("Payroll", SettingsToText(saved));
    // A new wizard is needed because the first one was set up before anything was saved.
    NewWizard();
    auto* list = Get<QComboBox>("icbImportSettings");
    EXPECT_TRUE(list->isVisibleTo(W.get()));
    // Entry 0 starts from the default values and entry 1 is the saved "Payroll". Only the second
    // can be deleted.
    ASSERT_EQ(list->count(), 2);
    EXPECT_FALSE(Get<QPushButton>("btnDeleteSettings")->isVisibleTo(W.get()));
    list->setCurrentIndex(1);
    EXPECT_TRUE(Get<QPushButton>("btnDeleteSettings")->isVisibleTo(W.get()));
    // The saved settings reach the pages.
    Next(QStringLiteral("File Type"));
    EXPECT_TRUE(Get<QRadioButton>("rbtText")->isChecked());
    // The saved semicolon shows as Delimiter1. This page and the next ones have not been visited
    // yet: leaving Welcome loads the settings into all of them at once.
    EXPECT_TRUE(Get<QRadioButton>("rbtDelimiter1")->isChecked());
    EXPECT_EQ(Get<QSpinBox>("spnFirstRowNu")->value(), 4);
    EXPECT_EQ(list->currentText(), "<Use Current Settings>");

    // Default values.
    W->GoBack();
    list->setCurrentIndex(0);
    Next(QStringLiteral("File Type"));
    // The saved settings had the delimited layout. The defaults choose neither layout, so both
    // buttons must be off again and nothing may be left over from "Payroll".
    EXPECT_FALSE(Get<QRadioButton>("rbtASCIIDelimited")->isChecked());
    EXPECT_FALSE(Get<QRadioButton>("rbtASCIIFixedWidth")->isChecked());
    EXPECT_EQ(Get<QSpinBox>("spnFirstRowNu")->value(), 1);
    EXPECT_EQ(Get<QSpinBox>("spnLastRowNu")->value(), 0);
    EXPECT_EQ(Get<QSpinBox>("spnFieldNameRow")->value(), 0);
    EXPECT_EQ(Get<QComboBox>("icbDateFormat")->currentText(), "MDY");
    EXPECT_TRUE(Get<QCheckBox>("chkFourDigitYears")->isChecked());
    // The separators and symbols have defaults of their own and do not come up empty when an empty
    // text is loaded.
    for (const auto& [edit, text] : {std::pair{"edtDecimalSeparator", "."}, {"edtThousandSeparator", ","},
                                     {"edtCurrencySymbol", "$"}, {"edtDateDelimiter", "/"}, {"edtTimeDelimiter", ":"}})
        EXPECT_EQ(Get<QLineEdit>(edit)->text(), text) << edit;
}

TEST_F(ImportWizardTest, SettingsGoThroughTheClipboardAndFiles)
{
    // Emptied here as well, since the first check needs a clipboard that surely holds no settings.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(W->LoadSettingsFromClipboardAllowed());
    W->Data().Settings.FileType = teText;
    W->Data().Settings.ImportActionType = iatUpdateOnly;
    W->Data().Settings.RecordExistsCondition = ireFirstLastName;
    W->CopySettingsToClipboard();
    ASSERT_TRUE(W->LoadSettingsFromClipboardAllowed());
    // In a new wizard the choices can only have come from the clipboard; the same is done for the
    // file below.
    NewWizard();
    W->LoadSettingsFromClipboard();
    EXPECT_TRUE(Get<QRadioButton>("rbtText")->isChecked());
    EXPECT_TRUE(Get<QRadioButton>("rbtnAction2")->isChecked());
    EXPECT_TRUE(Get<QRadioButton>("rbtnRecordExists2")->isChecked());

    const QString path = FDir.filePath("settings.INI");
    W->SaveSettingsToFile(path);
    NewWizard();
    W->LoadSettingsFromFile(path);
    EXPECT_TRUE(Get<QRadioButton>("rbtnAction2")->isChecked());
    const QString missing = FDir.filePath("gone.INI");
    // A missing file is reported by an exception that names the full path.
    EXPECT_EQ(ExceptionOf([&] { W->LoadSettingsFromFile(missing); }), QStringLiteral("Unable to locate file \"%1\"").arg(missing));
}

TEST_F(ImportWizardTest, CancelAsksFirst)
{
    FUi.Answers.push_back(mrNo);
    W->CancelWizard();
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Text, "Are you sure you want to cancel the import wizard?");
    // Gives a close that was merely queued the chance to happen, so the result is still 0 because
    // the wizard stayed open and not because the check came too early.
    QApplication::processEvents();
    EXPECT_EQ(W->ModalResult(), 0);
}

TEST(ImportProgressWindow, CountsRecordsAndAsksBeforeCancelling)
{
    TfrmZAVImportProgress p;
    double now = 100;
    // The window reads the time through this hook, so the test moves the clock by hand and never
    // waits. Times are in days, as the division by 86400 below shows.
    p.Now = [&] { return now; };
    p.SetStepNumber(2);
    p.SetStepDescription("Importing Client Data to Database");
    p.ProgressCount = 12500;
    p.ProgressPosition = 1;
    p.UpdateControls();
    EXPECT_EQ(p.findChild<QLabel*>("lblSteps")->text(), "Step 2 of 2");
    EXPECT_EQ(p.findChild<QLabel*>("lblProgress")->text(), "Record 1 of 12,500");
    // Within half a second no repaint; the last record always.
    p.ProgressPosition = 50;
    // A tenth of a second, too soon for another repaint, so the label still shows record 1
    // although the position is 50.
    now += 0.1 / 86400;
    p.UpdateControls();
    EXPECT_EQ(p.findChild<QLabel*>("lblProgress")->text(), "Record 1 of 12,500");
    // The clock has not moved since, yet the label changes: the last record is shown regardless of
    // the time, so the window never ends on an older number.
    p.ProgressPosition = 12500;
    p.UpdateControls();
    EXPECT_EQ(p.findChild<QLabel*>("lblProgress")->text(), "Record 12,500 of 12,500");
}

TEST(ImportLogWindow, ShowsEntriesByView)
{
    struct TCase
    {
        const char* Name;
        // One number for each client in the log: {0, 2, 0} is three clients, of whom the second
        // has two notes.
        std::vector<int> NotesPerEntry;
        QString Message;
        int CompleteRows;
        int MessageRows;
    };
    const TCase cases[] = {
        {"no notes", {0, 0}, "Data imported into database.  There are no messages from importing data.", 2, 0},
        {"one with two", {0, 2, 0}, "Data imported into database.  There are 2 messages from importing data.", 3, 1},
    };
    for (const TCase& c : cases)
    {
        TImportClientsNotes log;
        for (size_t i = 0; i < c.NotesPerEntry.size(); ++i)
        {
            // The reference is used only until the next Add, so it does not matter whether the log
            // moves its entries when it grows.
            TImportClientNotes& e = log.Add(int(i) + 1, "First", "Last", false);
            e.ClientRecordAction = iraAdded;
            for (int n = 0; n < c.NotesPerEntry[i]; ++n)
                e.AddNote(intRangeError, QStringLiteral("note %1").arg(n + 1));
        }
        TfrmZAVImportLog w;
        // The window is given the log's address. The log is declared first and so outlives the
        // window.
        w.SetImportLog(&log);
        // The message counts notes, not clients: one client with two notes gives "2 messages".
        EXPECT_EQ(w.MessageText(), c.Message) << c.Name;
        EXPECT_EQ(w.ToggleCaption(), "Show Import &Log");
        w.ToggleLog();
        EXPECT_EQ(w.ToggleCaption(), "Hide Import &Log");
        // The log opens on the clients that have messages, so a log without notes shows no rows
        // until the complete view is chosen.
        EXPECT_EQ(w.GridModel()->rowCount(), c.MessageRows) << c.Name;
        w.SetView(TfrmZAVImportLog::ivCompleteLog);
        EXPECT_EQ(w.GridModel()->rowCount(), c.CompleteRows) << c.Name;
        if (c.MessageRows == 1)
        {
            w.SetView(TfrmZAVImportLog::ivOnlyWithMessages);
            const QAbstractItemModel* model = w.GridModel();
            const QModelIndex row = model->index(0, 0);
            EXPECT_EQ(row.data().toString(), "2");
            EXPECT_EQ(model->index(0, 3).data().toString(), "Added");
            // Notes are child rows of their client and are therefore counted and read with the
            // client's index as parent.
            ASSERT_EQ(model->rowCount(row), 2);
            EXPECT_EQ(model->index(1, 0, row).data().toString(), "2");
            EXPECT_EQ(model->index(1, 1, row).data().toString(), "note 2");
        }
    }
}

// Pictures of every page at 1366 x 768 (PELX_SCREENSHOT_DIR names the
// folder): a delimited file through every page it shows, with the
// auto-increase and merge pages in, then a fixed-width file's column page.
TEST_F(ImportWizardTest, PicturesOfEveryPage)
{
    // Without the variable the test is skipped, so an ordinary run writes no pictures.
    const QByteArray folder = qgetenv("PELX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "PELX_SCREENSHOT_DIR not set";
    QStringList taken;
    auto picture = [&]
    {
        // Lets pending layout and paint work finish before the picture is taken.
        QApplication::processEvents();
        // The file is named after the page: "Text File Settings" becomes
        // import-text-file-settings-1366x768.png.
        const QString name = Title().toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString path = QStringLiteral("%1/import-%2-1366x768.png").arg(QString::fromLocal8Bit(folder), name);
        ASSERT_TRUE(W->grab().save(path)) << path.toStdString();
        taken << name;
    };
    W->resize(1366, 768);
    W->show();
    picture();
    const QString file = WriteCsv("First,Last,SSN,AutoInc,Pct\r\nAda,Lowe,123-45-6789,True,5\r\nBen,Marr,223-45-6789,False,4\r\n");
    ToAssociations(file);
    Selector(1)->setCurrentText("FirstName");
    Selector(2)->setCurrentText("LastName");
    Selector(3)->setCurrentText("SSN");
    Selector(4)->setCurrentText("AutoInc");
    // Which of the pair is on offer depends on whether the other has been withdrawn, so the test
    // takes the one it finds. Together with AutoInc either has to bring in the Auto Increase page
    // expected below.
    if (Items(Selector(5)).contains("QualifiedPlan_1_Percent"))
        Selector(5)->setCurrentText("QualifiedPlan_1_Percent");
    else
        Selector(5)->setCurrentText("QualifiedPlan_1_Dollar");
    picture();
    for (const char* page : {"Data Options", "Default Values", "Auto Increase", "Preview Data", "Group Name", "Import Action"})
    {
        Next(QString::fromLatin1(page));
        picture();
    }
    Check("rbtnAction1");
    // Matching by SSN is open here because the SSN column was associated above. Together with an
    // updating action it leads on to Data Merge Options.
    Check("rbtnRecordExists1");
    Next(QStringLiteral("Data Merge Options"));
    picture();
    Next(QStringLiteral("Finished"));
    picture();

    // The earlier pages, and the column page of a fixed-width file.
    while (W->CurrentIndex() > 0)
        W->GoBack();
    Next(QStringLiteral("File Type"));
    picture();
    Next(QStringLiteral("File Name"));
    Get<QComboBox>("comFileName")->setEditText(WriteCsv("Ada  Lowe  123456789\r\nBen  Marr  223456789\r\n", "fixed.txt"));
    picture();
    Next(QStringLiteral("Text File Settings"));
    Check("rbtASCIIFixedWidth");
    picture();
    Next(QStringLiteral("Data Formats"));
    // The fixed-width file has no heading line, so its data starts in row 1.
    Get<QSpinBox>("spnFirstRowNu")->setValue(1);
    picture();
    Next(QStringLiteral("Employer File"));
    picture();
    Next(QStringLiteral("Column Settings"));
    auto* ruler = Get<QWidget>("pbBreaks");
    const int w = ruler->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    // The columns of the sample lines: "Ada" and two blanks take characters 0 to 4, "Lowe" and two
    // blanks 5 to 10, and the digits start at 11.
    for (int column : {5, 11})
        QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(column * w + w / 2, 40));
    picture();
    // Two pictures up to Field Associations, six in the loop, two for Merge Options and Finished,
    // and six on the second way through make 16.
    EXPECT_EQ(taken.size(), 16) << taken.join(",").toStdString();
}

// Breaks of the column page: a click at the left edge adds none, a double
// click removes one, and three make the page okay.
TEST_F(ImportWizardTest, ColumnBreaksComeFromClicks)
{
    W->Data().Settings.FileType = teText;
    W->Data().Settings.TextFileSettings.FixedWidth = true;
    auto* page = Page(ipFixedWidthColumnDef);
    ASSERT_TRUE(page->PageVisible());
    auto* ruler = Get<QWidget>("pbBreaks");
    ruler->resize(600, 200);
    const int w = ruler->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    // Aims at the middle of a character cell, so that dividing by the width gives the column
    // without doubt: for column 5 the point lies at 5.5 widths.
    auto at = [&](int aColumn) { return QPoint(aColumn * w + w / 2, 40); };
    QTest::mouseClick(ruler, Qt::LeftButton, {}, at(0));
    QTest::mouseClick(ruler, Qt::LeftButton, {}, at(10));
    QTest::mouseClick(ruler, Qt::LeftButton, {}, at(5));
    // Only 10 and 5 count so far, as the click at column 0 added nothing.
    EXPECT_FALSE(page->PageOkay());
    QTest::mouseClick(ruler, Qt::LeftButton, {}, at(20));
    EXPECT_TRUE(page->PageOkay());
    QTest::mouseDClick(ruler, Qt::LeftButton, {}, at(20));
    EXPECT_FALSE(page->PageOkay());
    QTest::mouseClick(ruler, Qt::LeftButton, {}, at(15));
    page->SaveSettings();
    // The breaks are kept in the order of the clicks, unsorted, without the one at 20 that was
    // removed. ParseTextLine accepts them in any order.
    EXPECT_EQ(W->Data().Settings.TextFileSettings.ColumnBreaks, (QVector<int>{10, 5, 15}));
}

TEST_F(ImportWizardTest, AWorkbookWithFurtherSheetsIsWarnedAboutOncePerFile)
{
    TScriptedUi ui;
    // Puts the former user interface back even when a failed assertion leaves the test early. It
    // is declared after ui, so it is destroyed first and the global pointer never refers to a dead
    // object.
    struct TRestoreUi
    {
        IUi* Previous;
        ~TRestoreUi() { SetUi(Previous); }
    } restore{SetUi(&ui)};
    const TZipParts parts = WorkbookParts({{"Last", "First"}, {"Able", "Ann"}});
    const QString two = FDir.filePath("two.xlsx");
    const QString one = FDir.filePath("one.xlsx");
    WriteZip(two, WithSheets(parts, 2));
    WriteZip(one, parts);
    const QString old = SourcePath(QStringLiteral("clients/tests/data/clients.xls"));
    const QString warning = QStringLiteral("Spreadsheet contains more than one sheet, only the first sheet will be imported.");
    struct Step
    {
        const char* Name;
        QString File;
        int Warnings;   // shown in all after the association page was built for File
        int Columns;    // the source's columns on the page
    };
    // Warnings is a running total, as the messages are not cleared between steps. Returning to the
    // same file, or to a name differing only in case, adds none. Going back to two.xlsx after
    // other files does, so a warning once given is not remembered for good.
    const Step steps[] = {
        {"two sheets", two, 1, 2},
        {"the same file again", two, 1, 2},
        {"the same name in other letters", FDir.filePath("TWO.xlsx"), 1, 2},
        {"one sheet", one, 1, 2},
        {"an old workbook with two", old, 2, 6},
        {"back to the first file", two, 3, 2},
    };
    // File Name only accepts an existing file, so the name in capitals needs a file behind it.
    ASSERT_TRUE(QFile::copy(two, FDir.filePath("TWO.xlsx")));
    Next(QStringLiteral("File Type"));
    Check("rbtExcel");
    Next(QStringLiteral("File Name"));
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.Name);
        Get<QComboBox>("comFileName")->setEditText(step.File);
        // Text File Settings is passed over for a workbook, which is why three steps back are
        // enough at the end of the loop.
        Next(QStringLiteral("Data Formats"));
        Get<QSpinBox>("spnFirstRowNu")->setValue(2);
        Get<QSpinBox>("spnFieldNameRow")->setValue(1);
        Next(QStringLiteral("Employer File"));
        QComboBox* er = Get<QComboBox>("icbDefaultEmployer");
        er->setCurrentIndex(er->findData(5));
        Next(QStringLiteral("Field Associations"));
        EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join('\n').toStdString();
        EXPECT_EQ(ui.Messages.size(), step.Warnings);
        for (const QString& m : ui.Messages)
            EXPECT_EQ(m, warning);
        // The grid has one column more than the source.
        EXPECT_EQ(Get<QTableView>("grdAssociations")->model()->columnCount(), step.Columns + 1);
        W->GoBack();
        W->GoBack();
        W->GoBack();
        ASSERT_EQ(Title(), "File Name");
    }
}

TEST_F(ImportWizardTest, ColumnRulerScrollsAndDrawsItsBreaksAsArrows)
{
    QByteArray text;
    // Twelve lines: five full of W, then seven empty ones. That gives the vertical scrolling below
    // a visible edge between text and blank.
    for (int i = 0; i < 12; ++i)
        text += (i < 5 ? QByteArray(80, 'W') : QByteArray()) + "\r\n";
    TSMImportSettings& s = W->Data().Settings;
    s.FileType = teText;
    s.TextFileSettings.FixedWidth = true;
    s.FileName = WriteCsv(text, "fixed.txt");
    s.DataConfig.FieldNameRow = 0;
    s.DataConfig.FirstDataRow = 1;
    auto* page = Page(ipFixedWidthColumnDef);
    auto* ruler = Get<QWidget>("pbBreaks");
    auto* horz = Get<QScrollBar>("sbBreakHorz");
    auto* vert = Get<QScrollBar>("sbBreakVert");
    // The size is fixed before FocusPage, since the page step checked below follows from the
    // ruler's width.
    ruler->setFixedSize(600, 200);
    page->FocusPage();
    const int w = ruler->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    // The y position where the sample text starts, below the ruler's scale. The arrow and line
    // checks below are all measured from it.
    const int top = ruler->fontMetrics().boundingRect(QStringLiteral("Wg")).height() + 15;
    const int cols = (600 - 2) / w;
    EXPECT_EQ(horz->maximum(), 1000);
    EXPECT_EQ(horz->pageStep(), cols);
    EXPECT_EQ(vert->maximum(), 12);

    // Scroll steps as the bar's own actions give them, clamped to the range.
    struct Step
    {
        QAbstractSlider::SliderAction Action;
        int Value;
    };
    // The steps build on each other and must stay in this order. The last one leaves the view
    // starting at column cols, which the click after the loop relies on.
    for (const Step& st : {Step{QAbstractSlider::SliderPageStepAdd, cols}, Step{QAbstractSlider::SliderSingleStepSub, cols - 1},
                           Step{QAbstractSlider::SliderToMaximum, 1000}, Step{QAbstractSlider::SliderSingleStepAdd, 1000},
                           Step{QAbstractSlider::SliderToMinimum, 0}, Step{QAbstractSlider::SliderSingleStepSub, 0},
                           Step{QAbstractSlider::SliderPageStepAdd, cols}})
    {
        horz->triggerAction(st.Action);
        EXPECT_EQ(horz->value(), st.Value) << int(st.Action);
    }
    // A click counts from the first column in view.
    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(3 * w + w / 2, 40));
    page->SaveSettings();
    // The click lies in the third column after the first one in view, and the view starts at cols,
    // so the break is stored as cols + 3 and not as 3.
    EXPECT_EQ(s.TextFileSettings.ColumnBreaks, (QVector<int>{cols + 3}));

    const QColor blue(Qt::blue);
    auto isBlue = [&](const QImage& aImage, int aX, int aY) { return QColor(aImage.pixel(aX, aY)) == blue; };
    // Counts the blue pixels of the break's line from the top of the sample to the bottom of the
    // ruler. A solid line gives 200 - top, a dotted one fewer.
    auto blueInLine = [&](const QImage& aImage) {
        int n = 0;
        for (int y = top; y < 200; ++y)
            n += isBlue(aImage, 3 * w, y);
        return n;
    };
    const QImage shown = ruler->grab().toImage();
    // The arrow: tip 7 pixels above the sample, 6-pixel base 3 above it.
    EXPECT_TRUE(isBlue(shown, 3 * w, top - 7));
    EXPECT_TRUE(isBlue(shown, 3 * w - 2, top - 3));
    EXPECT_TRUE(isBlue(shown, 3 * w + 2, top - 3));
    EXPECT_FALSE(isBlue(shown, 3 * w + 5, top - 3));
    EXPECT_TRUE(isBlue(shown, 3 * w + 2, top - 4));
    EXPECT_FALSE(isBlue(shown, 3 * w + 3, top - 7));
    EXPECT_FALSE(isBlue(shown, 3 * w - 3, top - 6));
    EXPECT_FALSE(isBlue(shown, 3 * w, top - 9));
    EXPECT_EQ(blueInLine(shown), 200 - top);
    // Held for dragging, the break's line is dotted; released, solid again.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(3 * w + w / 2, 40));
    // Taken between press and release, as the line is dotted only while the button is down.
    const int dotted = blueInLine(ruler->grab().toImage());
    EXPECT_GT(dotted, 0);
    EXPECT_LT(dotted, 200 - top);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(3 * w + w / 2, 40));
    EXPECT_EQ(blueInLine(ruler->grab().toImage()), 200 - top);

    // The sample scrolls by lines: five lines down, the first line in view is
    // one of the blank ones.
    horz->triggerAction(QAbstractSlider::SliderToMinimum);
    // Counts the black pixels in the first text line in view, leaving out a pixel at its upper and
    // lower edge so that the frame or a neighbouring line does not count as text.
    auto inkInFirstLine = [&] {
        const QImage image = ruler->grab().toImage();
        int n = 0;
        for (int y = top + 1; y < top + ruler->fontMetrics().height() - 1; ++y)
            for (int x = 1; x < 200; ++x)
                n += QColor(image.pixel(x, y)) == QColor(Qt::black);
        return n;
    };
    EXPECT_GT(inkInFirstLine(), 0);
    vert->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(vert->value(), 5);
    EXPECT_EQ(inkInFirstLine(), 0);
    vert->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(vert->value(), 12);
}

TEST_F(ImportWizardTest, CtrlEnterBrowsesForTheFileAndEditsTheEmployer)
{
    const QString chosen = WriteCsv(ThreeClients);
    QStringList asked;
    // Takes the place of the file dialog: it records the filter and starting name it is given and
    // answers with a file that exists.
    W->Data().ChooseSourceFile = [&](const QString& aFilter, const QString& aStart)
    {
        asked << aFilter + "|" + aStart;
        return chosen;
    };
    int edited = 0;
    W->SetOnEditEmployerFile([&](int aID) { edited = aID; });
    W->show();
    // Key presses go by the focus, and a widget only gets that in an active window, so this test
    // has to show the wizard.
    QApplication::setActiveWindow(W.get());
    ToAssociations(chosen);
    W->GoBack();
    ASSERT_EQ(Title(), "Employer File");
    QComboBox* er = Get<QComboBox>("icbDefaultEmployer");
    er->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), er);
    QTest::keyClick(er, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(edited, 5);
    // The employer chosen before is still selected after the editor returns.
    EXPECT_EQ(er->currentData().toInt(), 5);

    for (const char* page : {"Data Formats", "Text File Settings", "File Name"})
    {
        W->GoBack();
        ASSERT_EQ(Title(), QString::fromLatin1(page));
    }
    auto* name = Get<QComboBox>("comFileName");
    name->setEditText("start.csv");
    name->setFocus();
    // The focus of an editable box may rest on the edit inside it, so either is accepted. For the
    // same reason the keys below go to whatever widget really has the focus.
    ASSERT_TRUE(name->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == name);
    struct Key
    {
        Qt::Key Code;
        Qt::KeyboardModifiers Modifiers;
        // Total calls of the file chooser so far: a plain Return must not open it, while Ctrl with
        // either Enter key does.
        int Asked;
    };
    for (const Key& k : {Key{Qt::Key_Return, Qt::NoModifier, 0}, Key{Qt::Key_Return, Qt::ControlModifier, 1},
                         Key{Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 2}})
    {
        QTest::keyClick(QApplication::focusWidget(), k.Code, k.Modifiers);
        EXPECT_EQ(asked.size(), k.Asked) << int(k.Code);
    }
    ASSERT_FALSE(asked.isEmpty());
    // Only the first request starts from "start.csv", because its answer replaces the name in the
    // box before the second. The filter is the one for the text type chosen in ToAssociations.
    EXPECT_EQ(asked.first(), "Text (ASCII) file (*.txt *.csv)|start.csv");
    EXPECT_EQ(name->currentText(), chosen);
}
