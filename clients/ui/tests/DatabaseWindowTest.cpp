// The "Database" calculator's window on a real client database, driven as
// the agent drives it but without showing it: the grid and its columns,
// the filters, new groups, the focused client's editors, the spouse,
// notes, printing the clients shown, and the report archive page.
#include "CalcTestCalculator.h"

#include "clients/DatabaseCustomFields.h"
#include "clients/ui/ClientGridNewGroup.h"
#include "clients/ui/Database.h"
#include "clients/ui/DatabaseReportArchiveViewer.h"
#include "clients/ui/DatabaseSetupCustomFields.h"
#include "clients/ui/DatabaseSetupWordLists.h"
#include "core/Config.h"
#include "core/types/ColumnModel.h"
#include "core/ui/EditHelpers.h"
#include "database/WordListClass.h"
#include "database/WordLists.h"
#include "platform/report/ReportPipeline.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridHelpers.h"
#include "reports/ui/ReportViewerFrame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Drives the real client window against a live database, so every check reads one of three places:
// the window's model, the filter and grid on top of it, or the tables themselves. BeforeOpen seeds
// three clients and two retirement profiles, and the tests add their own groups, notes or archives
// through SQL. Rows added behind the window's back show up only after something makes it read
// again, such as LoadClient, a filter or a change of focus. Focus, GridText and Value are the
// shared steps: move to a client, read its cell, then look at what was stored.
class DatabaseWindowTest : public CalculatorWindowTest<TfrmChildDataBase>
{
protected:
    // Everything here must be in place before the window exists: the default grid test expects
    // these clients in the list without any reload, and the archive page test expects the
    // registered viewer among the window's custom editors.
    void BeforeOpen() override
    {
        RegisterSetupClass(u"CustomFields"_s, ConfigClassOf<TCustomFieldSetup>());
        // The registry can still be filled from an earlier test in the same process, so the lists
        // are registered only into an empty one and never twice.
        if (WordListClasses().Count() == 0)
            RegisterClientWordLists();
        RegisterDatabaseArchiveViewer();
        FAnn = AddClient(u"Ann"_s, u"Lee"_s);
        FBo = AddClient(u"Bo"_s, u"Adams"_s);
        FCy = AddClient(u"Cy"_s, u"Zorn"_s);
        // Ann's retirement date follows from these values: 1970 + 65 gives 2035, RetireMonth 6 is
        // the calendar month June rather than six months after the birthday, and the day is the
        // month's last, so the grid shows 06/30/2035.
        Exec(u"insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, DOB, RetireAge, RetireMonth) "
             u"values (9001, %1, 0, '1970-05-14', 65, 6)"_s.arg(FAnn));
        // Person 9002 is the link that later ties Bo to an employer, because a paycheck names a
        // person and not a client.
        Exec(u"insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, DOB, RetireAge, RetireMonth) "
             u"values (9002, %1, 0, '1961-12-03', 62, 12)"_s.arg(FBo));
        // Bo's second person has no date of birth, so it adds nothing to the two birthdays the
        // printing test counts.
        Exec(u"insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id) values (9003, %1, 1)"_s.arg(FBo));
    }

    // The word list manager and the custom frame classes are shared by all tests in the process.
    // The manager must let go of this test's database, and the frame classes are emptied because
    // BeforeOpen registers the viewer again each time; a leftover would break the test that
    // expects exactly one custom editor.
    void TearDown() override
    {
        CalculatorWindowTest<TfrmChildDataBase>::TearDown();
        WordTypesMgr().SetDBAccess(nullptr);
        ClearCustomDatabaseFrameClasses();
    }

    // Takes the id from the generator, so it cannot collide with ids drawn from it elsewhere, and
    // returns it for use in further SQL. The names are pasted into the statement between single
    // quotes, so a name passed here must not contain one.
    int AddClient(const QString& aFirst, const QString& aLast)
    {
        const int id = FDB->GeneratorValue("GEN_CLIENT_ID", 1);
        Exec(u"insert into ClientInfo (Client_Id, FirstName, LastName, Encrypted, Agent_Id) values (%1, '%2', '%3', "
             u"'F', %4)"_s.arg(id)
                 .arg(aFirst, aLast)
                 .arg(FDM->AgentID()));
        return id;
    }
    void Exec(const QString& aSQL) { FDB->ExecuteSQL(aSQL, true); }
    QVariant Value(const QString& aSQL) { return FDB->SelectValue(aSQL); }

    // The window's grid after the agent focused that client.
    void Focus(int aClientID)
    {
        FWindow->FocusClient(aClientID);
        // A failed ASSERT returns from this helper only; the failure is recorded, but the calling
        // test runs on.
        ASSERT_EQ(FWindow->FocusedClientID(), aClientID);
    }
    // Reads the source model by client id, not the filtered and sorted view, so it works for a
    // client in any position, even one a filter hides. The field must have a column: ColumnOf
    // gives -1 for one that is not shown.
    QString GridText(int aClientID, const QString& aField)
    {
        const int row = FWindow->dmDatabase().IndexOfClient(aClientID);
        return FWindow->Model()->data(FWindow->Model()->index(row, FWindow->Model()->ColumnOf(aField))).toString();
    }

    // By last name the order is Bo Adams, Ann Lee, Cy Zorn, which differs from the order of
    // creation, so a list left unsorted is noticed.
    int FAnn = 0;
    int FBo = 0;
    int FCy = 0;
};

}   // namespace

// Checks the class descriptor, the answers the window passes on from it, and the grid as it stands
// right after opening, with nothing clicked or filtered.
TEST_F(DatabaseWindowTest, ClassMetadataAndDefaultGrid)
{
    const TCalculateFormClass& c = TfrmChildDataBase::CalcClass();
    EXPECT_EQ(c.ClassGetName(), u"Database"_s);
    EXPECT_EQ(c.ClassCalcType(), tctDatabase);
    EXPECT_EQ(c.ClassCalcGroup(), tcgGroup);
    EXPECT_TRUE(c.ClassExclusive());
    EXPECT_FALSE(FWindow->ShowClientHeader());
    EXPECT_EQ(FWindow->GetContextColor(), 0x800080u);
    // The printing answers are the descriptor's.
    EXPECT_EQ(FWindow->ReportType(), u"DAT"_s);
    EXPECT_EQ(FWindow->CoverTitle(), u"Client Data Report"_s);
    TPELXCalculatorReports reports;
    FWindow->GetReportInfo(reports);
    ASSERT_EQ(reports.Count(), 1);
    EXPECT_EQ(reports.Items(0)->Description(), u"Database"_s);

    // Without a stored layout: Last Name, First Name, Spouse's Name and
    // Address, sorted by last name, with the hidden client id first.
    EXPECT_EQ(FWindow->Model()->FieldNames(),
              (QStringList{u"Client_Id"_s, u"LastName"_s, u"FirstName"_s, u"SpouseName"_s, u"Address"_s}));
    EXPECT_TRUE(FWindow->Grid()->isColumnHidden(0));
    const QList<int> shown = FWindow->ShownClientIDs();
    // The three clients of BeforeOpen and the program's own current client make at least four.
    ASSERT_GE(shown.size(), 4);
    // Only the relative order is compared, because other clients may stand between these.
    EXPECT_EQ(shown.indexOf(FBo) < shown.indexOf(FAnn), true);
    EXPECT_EQ(shown.indexOf(FAnn) < shown.indexOf(FCy), true);
    // The program's current client is focused.
    EXPECT_EQ(FWindow->FocusedClientID(), FDM->ClientID());
    EXPECT_EQ(FWindow->RecordCountLabel(), u"%1 Clients"_s.arg(shown.size()));
}

TEST_F(DatabaseWindowTest, ColumnsAreReadWhenShownAndTheClientIDColumnOnlyHides)
{
    Exec(u"update ClientInfo set City = 'Tulsa' where Client_Id = %1"_s.arg(FAnn));
    bool go = true;
    // City was changed directly in the table after the window had read its clients, so they are
    // read again before the column is shown.
    FWindow->LoadClient(go);
    FWindow->ShowFieldColumn(u"City"_s);
    EXPECT_EQ(GridText(FAnn, u"City"_s), u"Tulsa"_s);
    FWindow->ShowFieldColumn(u"RetireDate"_s);
    EXPECT_EQ(GridText(FAnn, u"RetireDate"_s), u"06/30/2035"_s);
    // Cy has neither a date of birth nor a retirement age, and a date that cannot be worked out is
    // an empty cell.
    EXPECT_EQ(GridText(FCy, u"RetireDate"_s), QString());

    // Hiding the id removes nothing from the model: it stays at column 0, hidden in the grid.
    // City, an ordinary field, loses its model column altogether and ColumnOf answers -1.
    FWindow->HideFieldColumn(u"Client_Id"_s);
    EXPECT_EQ(FWindow->Model()->ColumnOf(u"Client_Id"_s), 0);
    EXPECT_TRUE(FWindow->Grid()->isColumnHidden(0));
    FWindow->HideFieldColumn(u"City"_s);
    EXPECT_EQ(FWindow->Model()->ColumnOf(u"City"_s), -1);
    // The columns menu offers the visible fields, checked while shown.
    FWindow->BuildColumnsMenu();
    auto* menu = FWindow->findChild<QMenu*>(u"pmnuColumns"_s);
    ASSERT_NE(menu, nullptr);
    QAction* last = menu->findChild<QAction*>(u"actColumn_LastName"_s);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isChecked());
    EXPECT_EQ(menu->findChild<QAction*>(u"actColumn_Contact_Type"_s), nullptr);
}

// Filters by a group of two and an employer of one, which combine as an intersection, then turns
// the filtered rows into a group of their own and checks that clearing restores every count and
// action.
TEST_F(DatabaseWindowTest, GroupAndEmployerFiltersAndNewGroups)
{
    Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name) values (501, 'Acme')"_s);
    // Employer 501 reaches Bo through person 9002; Ann has no paycheck, so she is in the group but
    // not with the employer.
    Exec(u"insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id) values (601, 9002, 501)"_s);
    Exec(u"insert into GroupInfo (Group_Id, Group_Name) values (701, 'Group one')"_s);
    for (int id : {FAnn, FBo})
        Exec(u"insert into ClientGroupList (Group_Id, Client_Id) values (701, %1)"_s.arg(id));
    // Counted before any filter is set, as the number that the label and ClearFilters must come
    // back to.
    const int all = FWindow->Model()->rowCount();

    FWindow->SetGroupFilter({701});
    EXPECT_EQ(FWindow->ShownClientIDs(), (QList<int>{FBo, FAnn}));
    EXPECT_EQ(FWindow->RecordCountLabel(), u"%1 Clients; 2 Filtered Clients"_s.arg(all));
    // A group and an employer: only the group's clients paid there.
    FWindow->SetEmployerFilter({501});
    EXPECT_EQ(FWindow->ShownClientIDs(), QList<int>{FBo});
    EXPECT_TRUE(FWindow->findChild<QAction*>(u"actCreateGroup"_s)->isEnabled());

    // A new group holds the clients shown, and the menu lists it next time.
    FWindow->SetEmployerFilter({});
    FWindow->CreateGroup(u"Two of them"_s);
    EXPECT_EQ(FDB->SelectValue(u"select count(*) from ClientGroupList l join GroupInfo g on g.Group_Id = l.Group_Id "
                               u"where g.Group_Name = 'Two of them'"_s)
                  .toInt(),
              2);
    QMenu menu;
    // The menu is built afresh into a local menu, so it has to pick up the group stored a moment
    // ago.
    FWindow->BuildFilterMenu(&menu, true);
    QStringList captions;
    for (QAction* act : menu.actions())
        captions << act->text();
    EXPECT_TRUE(captions.contains(u"Two of them"_s));

    FWindow->ClearFilters();
    // The source model and the filter are checked separately: the first proves that every client
    // is held, the second that none is still hidden.
    EXPECT_EQ(FWindow->Model()->rowCount(), all);
    EXPECT_EQ(FWindow->Filter()->rowCount(), all);
    EXPECT_FALSE(FWindow->findChild<QAction*>(u"actClearFilters"_s)->isEnabled());
    EXPECT_FALSE(FWindow->findChild<QAction*>(u"actCreateGroup"_s)->isEnabled());

    // A literal search narrows the rows shown.
    FWindow->SetFindText(u"Zor"_s);
    EXPECT_EQ(FWindow->ShownClientIDs(), QList<int>{FCy});
}

// Walks one window through a chain of filters, each step starting from the state the last one
// left. Cy belongs to group four and matches the search, so she is in every result and there is
// never a reason for the focus to move.
TEST_F(DatabaseWindowTest, TheGridShowsEachFilterAndKeepsTheFocusedClient)
{
    Exec(u"insert into GroupInfo (Group_Id, Group_Name) values (704, 'Group four')"_s);
    for (int id : {FAnn, FCy})
        Exec(u"insert into ClientGroupList (Group_Id, Client_Id) values (704, %1)"_s.arg(id));
    const int all = FWindow->Model()->rowCount();
    Focus(FCy);
    struct Step
    {
        QSet<int> Groups;
        QString Find;
        // An empty list stands for every client, not for none; the loop then expects the full
        // count and skips the comparison of ids.
        QList<int> Shown;
    };
    const Step steps[] = {
        {{704}, QString(), {FAnn, FCy}},
        {{704}, u"Zorn"_s, {FCy}},
        {{}, u"Zorn"_s, {FCy}},
        {{}, QString(), {}},
    };
    for (const Step& step : steps)
    {
        FWindow->SetGroupFilter(step.Groups);
        FWindow->SetFindText(step.Find);
        const int shown = step.Shown.isEmpty() ? all : static_cast<int>(step.Shown.size());
        if (!step.Shown.isEmpty())
            EXPECT_EQ(FWindow->ShownClientIDs(), step.Shown);
        // The grid itself has the rows of the filter, and the client the
        // agent was on stays focused in them.
        EXPECT_EQ(FWindow->Grid()->verticalHeader()->count(), shown);
        // The header count above is the view's own tally of rows, while this is the model's. They
        // part if the view misses a change of the filter, so both are needed.
        EXPECT_EQ(FWindow->Grid()->model()->rowCount(), shown);
        EXPECT_EQ(FWindow->FocusedClientID(), FCy);
        // The grid's focus and the data module's active client are kept separately and must agree,
        // since the editors work on the active one.
        EXPECT_EQ(FWindow->dmDatabase().ActiveClientID(), FCy);
        EXPECT_EQ(FWindow->RecordCountLabel(), RecordCountText(all, shown));
    }
}

// The archive page is read lazily: a change of focus reaches it at once while its tab is current,
// and otherwise waits until the tab is opened.
TEST_F(DatabaseWindowTest, ReportViewerShowsTheFocusedClientWhileOpenAndCatchesUpWhenOpened)
{
    TframeDatabaseArchiveViewer* viewer = FWindow->ArchiveViewer();
    ASSERT_NE(viewer, nullptr);
    Exec(u"insert into ReportArchive (ReportArchive_Id, Client_Id, Print_DateTime, Calculator, Print_Archive, "
         u"Compressed, ArchiveType_ID) values (821, %1, '2026-01-02 10:00', 'RMD', 'old bytes', 'F', 0)"_s.arg(FAnn));
    const int page = FWindow->Tabs()->indexOf(viewer);
    Focus(FCy);
    // Opening the tab loads for Cy, who has no archives, although Ann's row is already in the
    // table.
    FWindow->Tabs()->setCurrentIndex(page);
    EXPECT_TRUE(viewer->Archives().empty());
    // While the page shows, it follows the grid at once.
    Focus(FAnn);
    EXPECT_EQ(viewer->Archives().size(), 1u);
    // Hidden, it is left as it is until its tab is opened again.
    FWindow->Tabs()->setCurrentIndex(0);
    Focus(FCy);
    // The single entry is still Ann's, while the grid is on Cy; opening the tab below replaces it
    // with Cy's empty list.
    EXPECT_EQ(viewer->Archives().size(), 1u);
    EXPECT_TRUE(FWindow->Tabs()->isTabEnabled(page));
    FWindow->Tabs()->setCurrentIndex(page);
    EXPECT_TRUE(viewer->Archives().empty());
}

TEST_F(DatabaseWindowTest, NoGroupsShowsNoItems)
{
    // Memberships refer to groups by id, so they are removed before the groups themselves.
    Exec(u"delete from ClientGroupList"_s);
    Exec(u"delete from GroupInfo"_s);
    QMenu menu;
    FWindow->BuildFilterMenu(&menu, true);
    QStringList visible;
    for (QAction* act : menu.actions())
        if (act->isVisible())
            visible << act->text();
    EXPECT_EQ(visible, QStringList{u"(No Items)"_s});
}

// Follows an edit from the editor to the grid, to the pending state and, once the focus moves,
// into the table, and then shows what happens to a value that may not be stored.
TEST_F(DatabaseWindowTest, EditorsWriteTheFocusedClientAndTheGridFollows)
{
    Focus(FAnn);
    auto* city = Find<QLineEdit>(u"edtCity"_s);
    city->setText(u"O'Hare \"North\""_s);
    // Setting the text from code does not raise editingFinished, which Qt sends on Enter or loss
    // of focus, so the test sends it as the agent's typing would.
    emit city->editingFinished();
    EXPECT_TRUE(FWindow->GetDataChanged());

    // Retirement editors move the grid's retirement columns at once.
    FWindow->ShowFieldColumn(u"RetireDate"_s);
    Focus(FAnn);
    // 1970 + 67 gives 2037, with month and day unchanged. The cell moves before anything is saved.
    Find<TSpinEdit>(u"spnRetireAge0"_s)->SetValue(67);
    EXPECT_EQ(GridText(FAnn, u"RetireDate"_s), u"06/30/2037"_s);

    // Another client focused: the edits are saved.
    Focus(FBo);
    EXPECT_EQ(Value(u"select City from ClientInfo where Client_Id = %1"_s.arg(FAnn)).toString(), u"O'Hare \"North\""_s);
    EXPECT_EQ(Value(u"select RetireAge from PersonInfo where Person_Id = 9001"_s).toInt(), 67);

    // A blank last name is refused with the message and the row keeps its name.
    auto* last = Find<QLineEdit>(u"edtLastName"_s);
    last->setText(u"  "_s);
    emit last->editingFinished();
    // Focus itself checks that Ann becomes the focused client, so a refused name does not hold the
    // agent on Bo's row; the edit is dropped instead. Spaces alone count as blank.
    Focus(FAnn);
    EXPECT_TRUE(FUi->Messages.contains(u"Last Name must have a Value"_s));
    EXPECT_EQ(Value(u"select LastName from ClientInfo where Client_Id = %1"_s.arg(FBo)).toString(), u"Adams"_s);
    // The grid has to fall back to the stored name as well, or it would show a blank one that the
    // table never got.
    EXPECT_EQ(GridText(FBo, u"LastName"_s), u"Adams"_s);
}

// Adding a spouse happens at once, while removing one deletes a person and so asks first.
TEST_F(DatabaseWindowTest, HasSpouseAddsAndDeletesOnlyWhenConfirmed)
{
    Focus(FCy);
    auto* pgPersons = Find<QTabWidget>(u"pgPersons"_s);
    auto* hasSpouse = Find<QCheckBox>(u"chkHasSpouse"_s);
    EXPECT_FALSE(pgPersons->isTabVisible(1));
    // A click toggles the box and raises its signals as the agent's click would, which setting the
    // state from code does not do in full.
    hasSpouse->click();
    EXPECT_TRUE(pgPersons->isTabVisible(1));
    // BeforeOpen gives Cy no PersonInfo row, so the count of two covers the client's own person as
    // well as the spouse.
    EXPECT_EQ(FDB->SelectValue(u"select count(*) from PersonInfo where Client_Id = %1"_s.arg(FCy)).toInt(), 2);

    // The answer must be set before the click, because the question is asked while the click is
    // being handled.
    AnswerNext(false);
    hasSpouse->click();
    // The click has already cleared the box by the time the question is refused, so the window has
    // to check it again to match the row that stays.
    EXPECT_TRUE(hasSpouse->isChecked());
    EXPECT_EQ(FDB->SelectValue(u"select count(*) from PersonInfo where Client_Id = %1"_s.arg(FCy)).toInt(), 2);
    AnswerNext(true);
    hasSpouse->click();
    EXPECT_FALSE(hasSpouse->isChecked());
    EXPECT_FALSE(pgPersons->isTabVisible(1));
    // Only the spouse is deleted; the client's own row remains.
    EXPECT_EQ(FDB->SelectValue(u"select count(*) from PersonInfo where Client_Id = %1"_s.arg(FCy)).toInt(), 1);
}

// Printing must follow what the agent sees, both the filter and the sort, so the expected order
// comes from the grid and not from the order the members were inserted in.
TEST_F(DatabaseWindowTest, PrintingTakesTheClientsShownInTheGridsOrder)
{
    Exec(u"insert into GroupInfo (Group_Id, Group_Name) values (702, 'Printed')"_s);
    for (int id : {FCy, FAnn, FBo})
        Exec(u"insert into ClientGroupList (Group_Id, Client_Id) values (702, %1)"_s.arg(id));
    FWindow->SetGroupFilter({702});
    // Descending by last name gives Zorn, Lee, Adams, the reverse of the default.
    FWindow->Grid()->sortByColumn(FWindow->Model()->ColumnOf(u"LastName"_s), Qt::DescendingOrder);
    // This call takes the shown clients into ClientIDArray and prepares the pipelines read below,
    // so it comes after the filter and the sort.
    FWindow->BeforePrint(nullptr, {}, {}, {});
    EXPECT_EQ(FWindow->dmDatabase().ClientIDArray(), (QList<int>{FCy, FAnn, FBo}));
    TppDataPipeline* list = FindPipeline(FWindow->ReportPipelines(), u"plDBClientInfo"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RecordCount(), 3);
    // Cy has no date of birth: in the client list, in no birthday list.
    TppDataPipeline* birthdays = FindPipeline(FWindow->ReportPipelines(), u"plDBBirthdayList"_s);
    ASSERT_NE(birthdays, nullptr);
    EXPECT_EQ(birthdays->RecordCount(), 2);
}

TEST_F(DatabaseWindowTest, ClosingTheWindowSavesPendingEdits)
{
    Focus(FAnn);
    auto* zip = Find<QLineEdit>(u"edtZip"_s);
    zip->setText(u"74103"_s);
    emit zip->editingFinished();
    // Destroys the window with the edit still pending, without SaveClient or a change of focus.
    // From here on FWindow is null and only the database can be asked.
    FWindow.reset();
    EXPECT_EQ(Value(u"select Zip from ClientInfo where Client_Id = %1"_s.arg(FAnn)).toString(), u"74103"_s);
}

// A note stores its types as ids in angle brackets and the grid turns them into names. An id whose
// word is gone is left out of the display but not out of the stored text.
TEST_F(DatabaseWindowTest, ANoteTypeDeletedFromItsListLeavesTheNoteText)
{
    Exec(u"insert into NoteTypes (NoteType_Id, NoteType_Name) values (41, 'Call')"_s);
    Exec(u"insert into NoteTypes (NoteType_Id, NoteType_Name) values (42, 'Visit')"_s);
    Exec(u"insert into ClientNotes (ClientNote_Id, Client_Id, Note, NoteType) values (3001, %1, 'Met', '<41><42>')"_s
             .arg(FAnn));
    // The two types were inserted straight into the table, so the shared list must be loaded
    // before the note can be shown by name.
    WordTypesMgr().GetWordList(TNoteTypes::ClassDescription())->LoadWords();
    Focus(FAnn);
    auto* notes = Find<QTableView>(u"grdNotes"_s);
    ASSERT_EQ(notes->model()->rowCount(), 1);
    EXPECT_EQ(notes->model()->index(0, 2).data().toString(), u"Call, Visit"_s);

    Exec(u"delete from NoteTypes where NoteType_Id = 41"_s);
    WordTypesMgr().GetWordList(TNoteTypes::ClassDescription())->LoadWords();
    // Both steps are needed: LoadWords drops the word from the shared list, and this call tells
    // the open window to show its notes anew.
    FWindow->SetupDataChanged(TSetupChangedDataSet{scdWordList});
    EXPECT_EQ(notes->model()->index(0, 2).data().toString(), u"Visit"_s);
    // Displaying fewer names must not write back a shortened list; the stored ids stay as they
    // were.
    EXPECT_EQ(Value(u"select NoteType from ClientNotes where ClientNote_Id = 3001"_s).toString(), u"<41><42>"_s);
}

TEST_F(DatabaseWindowTest, ReportArchivePageListsLoadsAndErases)
{
    TframeDatabaseArchiveViewer* viewer = FWindow->ArchiveViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(FWindow->CustomEditors().size(), 1u);
    EXPECT_EQ(FWindow->Tabs()->tabText(FWindow->Tabs()->indexOf(viewer)), u"Report Viewer"_s);
    Focus(FCy);
    // The page's tab is not open in this test, and a hidden viewer does not follow the focus, so
    // the refresh is asked for directly.
    viewer->UpdateDisplay();
    // No archives: an empty list and an empty viewer.
    EXPECT_TRUE(viewer->Archives().empty());
    EXPECT_FALSE(viewer->Viewer()->HasDocument());

    // An older-format report and an erased one.
    Exec(u"insert into ReportArchive (ReportArchive_Id, Client_Id, Print_DateTime, Calculator, Print_Archive, "
         u"Compressed, ArchiveType_ID) values (811, %1, '2026-01-02 10:00', 'RMD', 'old bytes', 'F', 0)"_s.arg(FAnn));
    Exec(u"insert into ReportArchive (ReportArchive_Id, Client_Id, Print_DateTime, Calculator, ArchiveErased, "
         u"ArchiveType_ID) values (812, %1, '2026-01-03 10:00', 'RMD', 'T', 1)"_s.arg(FAnn));
    Focus(FAnn);
    viewer->UpdateDisplay();
    // Only 811 is listed: 812 is marked as erased and is left out even though its row is still
    // there.
    ASSERT_EQ(viewer->Archives().size(), 1u);
    EXPECT_EQ(viewer->LastArchiveID(), 811);
    EXPECT_TRUE(viewer->Archives().front().ArchiveLoaded());

    // Refreshing for the same client reads nothing again.
    Exec(u"update ReportArchive set Calculator = 'Changed' where ReportArchive_Id = 811"_s);
    // The viewer still stands on Ann, so it keeps what it has, and the altered name in the table
    // is not seen.
    viewer->UpdateDisplay();
    EXPECT_EQ(viewer->Archives().front().Calculator, u"RMD"_s);

    // Deleting the last row erases the stored report and clears the viewer.
    viewer->DeleteArchive(false);
    EXPECT_TRUE(viewer->Archives().empty());
    EXPECT_EQ(viewer->LastArchiveID(), -1);
    EXPECT_FALSE(viewer->Viewer()->HasDocument());
    // Erasing marks the row instead of deleting it, which is why the row can still be selected
    // here.
    EXPECT_EQ(Value(u"select ArchiveErased from ReportArchive where ReportArchive_Id = 811"_s).toString(), u"T"_s);
}

// The name rules answer with a message, and an empty message is what enables OK. Five characters
// are the least allowed, so Abcde passes and Abcd does not, and an existing name is matched
// regardless of case.
TEST_F(DatabaseWindowTest, NewGroupNameDialog)
{
    TfrmGroupEditorNewGroup dialog;
    dialog.SetCurrentGroupNames({u"Teachers"_s});
    struct Case
    {
        QString Name;
        QString Message;
    };
    const Case cases[] = {
        {u"Abcde"_s, QString()},
        {u"Abcd"_s, u"Must be at least 5 characters."_s},
        {u"TEACHERS"_s, u"Group name already exists"_s},
    };
    for (const Case& c : cases)
    {
        dialog.SetGroupName(c.Name);
        EXPECT_EQ(dialog.Message(), c.Message) << c.Name.toStdString();
        EXPECT_EQ(dialog.OKEnabled(), c.Message.isEmpty()) << c.Name.toStdString();
    }
}

TEST_F(DatabaseWindowTest, CustomFieldsPageRelabelsTheGridAndStoresCaptionsLiterally)
{
    auto* setup = GetConfigAs<TCustomFieldSetup>(u"CustomFields"_s);
    ASSERT_NE(setup, nullptr);
    for (int i = 0; i < TCustomFieldSetup::Count; ++i)
    {
        // Fields are indexed from 0 but named from 1: index 0 has the caption Custom Field 1.
        EXPECT_EQ(setup->GetCustomField(i)->Caption(), u"Custom Field %1"_s.arg(i + 1));
        EXPECT_FALSE(setup->GetCustomField(i)->Visible());
    }
    int changes = 0;
    // The callback holds a reference to the local counter, so it must be removed by this handle
    // before the test ends; the setup object would otherwise call into a variable that is gone.
    const int handle = setup->AddOnChange([&changes] { ++changes; });
    TfrmSetupCustomFields page;
    page.LoadSettings();
    page.SaveSettings();
    // Loading and saving without an edit must not count as a change.
    EXPECT_EQ(changes, 0);

    // A caption with quotes and SQL is a caption, nothing more.
    const QString caption = u"Pet's \"name\"; drop table ClientInfo"_s;
    // Row 1 is the second field, which goes by three names below: GetCustomField(1), grid field
    // Custom2 and ini section CustomField2. Column 1 holds its caption and column 2 its visible
    // check.
    page.Rows()->setData(page.Rows()->index(1, 1), caption);
    page.Rows()->setData(page.Rows()->index(1, 2), Qt::Checked, Qt::CheckStateRole);
    page.SaveSettings();
    EXPECT_GE(changes, 1);
    EXPECT_EQ(setup->GetCustomField(1)->Caption(), caption);
    EXPECT_TRUE(setup->GetCustomField(1)->Visible());
    FWindow->ShowFieldColumn(u"Custom2"_s);
    const int column = FWindow->Model()->ColumnOf(u"Custom2"_s);
    // Column 0 is always the client id and -1 means not found, so a shown custom field must be
    // above 0.
    ASSERT_GT(column, 0);
    EXPECT_EQ(FWindow->Model()->headerData(column, Qt::Horizontal).toString(), caption);
    EXPECT_GT(FDB->SelectValue(u"select count(*) from ClientInfo"_s).toInt(), 0);

    TMemIniFile ini;
    setup->SaveSettings(ini);
    EXPECT_EQ(ini.ReadString(u"CustomField2"_s, u"Caption"_s, QString()), caption);
    // A second, fresh object reads the ini, so the values can only have come from what was
    // written.
    TCustomFieldSetup reread(nullptr);
    reread.LoadSettings(ini);
    EXPECT_EQ(reread.GetCustomField(1)->Caption(), caption);
    EXPECT_TRUE(reread.GetCustomField(1)->Visible());
    setup->RemoveOnChange(handle);
}

// The list name is matched regardless of case, and an unknown or empty name opens Note Types. Each
// case has a page of its own, so no earlier choice can carry over.
TEST_F(DatabaseWindowTest, WordListsPageOpensTheListAskedFor)
{
    struct Case
    {
        QString Asked;
        QString Shown;
    };
    const Case cases[] = {
        {u"Keywords"_s, u"Keywords"_s},
        {u"contact types"_s, u"Contact Types"_s},
        {u"No such list"_s, u"Note Types"_s},
        {QString(), u"Note Types"_s},
    };
    for (const Case& c : cases)
    {
        TfrmSetupWordLists page;
        page.SetDBAccess(FDB.get());
        // The wish is set before the page is activated, since activation is where the list is
        // opened.
        page.SetInitialSettings(c.Asked);
        page.ActivatePage();
        ASSERT_NE(page.Words(), nullptr) << c.Asked.toStdString();
        EXPECT_EQ(page.Words()->Description(), c.Shown) << c.Asked.toStdString();
        EXPECT_EQ(page.ListType()->currentText(), c.Shown) << c.Asked.toStdString();
    }
}

// Edits rows by position in the page and then saves them in one go. Added words get real ids, a
// deleted word loses its table row, and clients that refer to it keep their text.
TEST_F(DatabaseWindowTest, WordListsPageStoresNewChangedAndDeletedWords)
{
    Exec(u"insert into KeywordTypes (KeywordType_Id, KeywordType_Name) values (51, 'Retiree')"_s);
    Exec(u"insert into KeywordTypes (KeywordType_Id, KeywordType_Name) values (52, 'Teacher')"_s);
    Exec(u"update ClientInfo set Key_Words = '<51><52>' where Client_Id = %1"_s.arg(FAnn));
    WordTypesMgr().GetWordList(TKeywordTypes::ClassDescription())->LoadWords();
    int reported = 0;
    TfrmSetupWordLists page;
    page.SetDBAccess(FDB.get());
    page.SetOnSetupDataChanged([&reported](QObject*, TSetupChangedData aData) {
        if (aData == scdWordList)
            ++reported;
    });
    page.SetInitialSettings(u"Keywords"_s);
    page.ActivatePage();
    ASSERT_EQ(page.Rows()->rowCount(), 2);

    // Two new words hold the provisional ids 0 and -1 until saved.
    page.AppendWord();
    // Inserting at 0 pushes the others down: the rows are now New Record (-1), Retiree (51),
    // Teacher (52) and the appended word (0).
    page.InsertWord(0);
    EXPECT_EQ(page.Rows()->At(0).Word, u"New Record"_s);
    EXPECT_EQ(page.Rows()->At(0).ID, -1);
    EXPECT_EQ(page.Rows()->At(3).ID, 0);
    page.Rows()->setData(page.Rows()->index(3, 0), u"O'Brien \"VIP\"; --"_s);
    // A word removed: its table row goes, the client's text stays.
    page.DeleteWord(2);   // Teacher
    // Nothing has reached the table until now; the save writes the additions and the deletion
    // together and reports the change once.
    page.SaveSettings();
    EXPECT_EQ(reported, 1);

    QStringList stored;
    int newIDs = 0;
    for (const auto& item : WordItems(WordTypesMgr().GetWordList(TKeywordTypes::ClassDescription())))
    {
        stored << item.first;
        // Generator ids, never the provisional 0 or below.
        if (item.second != 51 && item.second > 0)
            ++newIDs;
    }
    EXPECT_EQ(stored.size(), 3);
    EXPECT_TRUE(stored.contains(u"O'Brien \"VIP\"; --"_s));
    EXPECT_TRUE(stored.contains(u"New Record"_s));
    EXPECT_FALSE(stored.contains(u"Teacher"_s));
    EXPECT_EQ(newIDs, 2);
    EXPECT_EQ(Value(u"select count(*) from KeywordTypes where KeywordType_Id = 52"_s).toInt(), 0);
    // Id 52 has no word any more but stays in the client's text; the window has to cope with such
    // ids when it checks the boxes.
    EXPECT_EQ(Value(u"select Key_Words from ClientInfo where Client_Id = %1"_s.arg(FAnn)).toString(), u"<51><52>"_s);

    // The window shows the word still listed and ignores the deleted id.
    FWindow->SetupDataChanged(TSetupChangedDataSet{scdWordList});
    Focus(FAnn);
    auto* keywords = Find<TCheckListBox>(u"clbKeywords"_s);
    QStringList checked;
    for (int i = 0; i < keywords->ItemCount(); ++i)
        if (keywords->Checked(i))
            checked << keywords->ItemText(i);
    EXPECT_EQ(checked, QStringList{u"Retiree"_s});
}

TEST_F(DatabaseWindowTest, GridEditingChangesStoredColumnsOnlyAndStoresThemLiterally)
{
    FWindow->ShowFieldColumn(u"Custom1"_s);
    FWindow->ShowFieldColumn(u"FullName"_s);
    TClientGridModel* model = FWindow->Model();
    const int row = FWindow->dmDatabase().IndexOfClient(FCy);
    // Taken after both columns have been added, because a model index kept from before a change of
    // columns may point to the wrong cell.
    const QModelIndex custom = model->index(row, model->ColumnOf(u"Custom1"_s));
    // Not before editing is allowed.
    EXPECT_FALSE(model->setData(custom, u"x"_s));
    // The action's checked state is the switch for editing; until it is set the model refuses
    // setData.
    FWindow->findChild<QAction*>(u"actAllowGridEditing"_s)->setChecked(true);
    struct Case
    {
        QString Field;
        bool Editable;
    };
    // The key and the full name are refused even with editing on, while a custom field and the
    // last name can be typed into.
    const Case cases[] = {{u"Client_Id"_s, false}, {u"FullName"_s, false}, {u"Custom1"_s, true}, {u"LastName"_s, true}};
    for (const Case& c : cases)
        EXPECT_EQ(bool(model->flags(model->index(row, model->ColumnOf(c.Field))) & Qt::ItemIsEditable), c.Editable)
            << c.Field.toStdString();

    const QString value = u"Pet's \"name\"'); delete from ClientInfo; --"_s;
    ASSERT_TRUE(model->setData(custom, value));
    // An edit in a row makes its client the active one, so that the save below writes Cy and not
    // whoever was active before.
    EXPECT_EQ(FWindow->dmDatabase().ActiveClientID(), FCy);
    EXPECT_EQ(model->data(custom).toString(), value);
    EXPECT_TRUE(FWindow->GetDataChanged());
    FWindow->SaveClient();
    EXPECT_EQ(Value(u"select Custom1 from ClientInfo where Client_Id = %1"_s.arg(FCy)).toString(), value);
    // Every client is still there, so the SQL inside the value was stored as text and not run.
    EXPECT_EQ(Value(u"select count(*) from ClientInfo"_s).toInt(), model->rowCount());
}

TEST_F(DatabaseWindowTest, SaveToFileWritesTheClientsShown)
{
    Exec(u"insert into GroupInfo (Group_Id, Group_Name) values (703, 'Exported')"_s);
    Exec(u"insert into ClientGroupList (Group_Id, Client_Id) values (703, %1)"_s.arg(FAnn));
    FWindow->SetGroupFilter({703});
    const QString written =
        ExportGridToChosenFile(FWindow->Grid(), FTemp.filePath(u"clients"_s), 3, u"Save Client Data"_s);
    // The returned path is the one to open; the name passed in has no extension.
    ASSERT_FALSE(written.isEmpty());
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(u"Lee"_s)) << text.toStdString();
    // Cy is outside the group, so her absence shows that the export takes the filtered rows and
    // not the whole model.
    EXPECT_FALSE(text.contains(u"Zorn"_s)) << text.toStdString();
    EXPECT_NE(FWindow->findChild<QAction*>(u"actSaveToFile"_s), nullptr);
}

// The program's current client is also held by the main data module, so a save in this window has
// to renew the name there, here without that client being loaded again.
TEST_F(DatabaseWindowTest, EditsOfTheProgramsClientReachTheMainDataModule)
{
    const int current = FDM->ClientID();
    Focus(current);
    auto* first = Find<QLineEdit>(u"edtFirstName"_s);
    auto* last = Find<QLineEdit>(u"edtLastName"_s);
    first->setText(u"Marta"_s);
    emit first->editingFinished();
    last->setText(u"O'Neil"_s);
    emit last->editingFinished();
    FWindow->SaveClient();
    EXPECT_EQ(FDM->ClientName(), u"Marta O'Neil"_s);
    EXPECT_EQ(GridText(current, u"LastName"_s), u"O'Neil"_s);
}

TEST_F(DatabaseWindowTest, RecentSearchesAreKeptInTheAgentsSettings)
{
    ASSERT_NE(GetConfig()->INIFile(), nullptr);
    FWindow->RememberFind(u"O'Hare \"North\""_s);
    FWindow->RememberFind(u"smith"_s);
    FWindow->RememberFind(u"  "_s);
    // A repeated text moves to the front instead of being listed twice, and blank text is not
    // kept. The list goes from smith, O'Hare to O'Hare, smith, newest first.
    FWindow->RememberFind(u"O'Hare \"North\""_s);
    EXPECT_EQ(FWindow->FindTexts(), (QStringList{u"O'Hare \"North\""_s, u"smith"_s}));
    // The list is written to the settings when the window closes, so the window must be gone
    // before the ini is read.
    FWindow.reset();
    EXPECT_FALSE(
        GetConfig()->INIFile()->ReadString(u"TfrmChildDataBase"_s, u"ViewFindPanlMRUItems"_s, QString()).isEmpty());
    // A new window on the same data module stands in for the agent's next visit and must read the
    // list back in the same order.
    FWindow = std::make_unique<TfrmChildDataBase>(*FDM);
    EXPECT_EQ(FWindow->FindTexts(), (QStringList{u"O'Hare \"North\""_s, u"smith"_s}));
    // Reading them back searches for nothing.
    EXPECT_EQ(FWindow->Filter()->FindText(), QString());
}

// ---------------------------------------------------------------- the first screen

namespace {

// Enough clients that a first screen of five leaves most of them out, the
// window read whole once (which stores their name keys) and then opened on
// its first screen.
class DatabaseFirstScreenTest : public DatabaseWindowTest
{
protected:
    void SetUp() override
    {
        DatabaseWindowTest::SetUp();
        // The last names differ by case, accent, trailing space or spelling alone, and each occurs
        // twice, so a first screen sorted by the database gives itself away if it breaks a tie
        // differently from the grid.
        for (const QString& last : {u"smith"_s, u"Smith"_s, u"Baker"_s, u"baker"_s, u"\u00C9mile"_s, u"emile"_s,
                                    u"Lee"_s, u"Lee "_s, u"\u00DF"_s, u"ss"_s, u"Young"_s, u"Abbott"_s, u"Ng"_s})
            for (int n = 0; n < 2; ++n)
                AddClient(u"F%1"_s.arg(n), last);
        // The program's client has names, so that its edits are saved.
        Exec(u"update ClientInfo set FirstName = 'Pat', LastName = 'Moss' where Client_Id = %1"_s.arg(FDM->ClientID()));
        // Twice: the first read still shows the focused client as the
        // window held it.
        bool go = true;
        FWindow->LoadClient(go);
        FWindow->LoadClient(go);
        ASSERT_FALSE(FWindow->ClientsLoading());
        FWholeOrder = FWindow->ShownClientIDs();
        FWholeLabel = FWindow->RecordCountLabel();
        // The first screen's size follows the header's precision: with 5 set, the same LoadClient
        // that just read everything now stops early and leaves ClientsLoading true.
        FWindow->Grid()->horizontalHeader()->setResizeContentsPrecision(5);
        FWindow->LoadClient(go);
        ASSERT_TRUE(FWindow->ClientsLoading());
    }

    // Both are taken from the complete read, before the first screen is opened, and are what the
    // tests compare the finished list with.
    QList<int> FWholeOrder;
    QString FWholeLabel;
};

}   // namespace

// The first rows of the grid's order at once, the status line saying the
// clients are still loading; once the window is painted every client is
// in, in the whole read's order, and the program's client is focused.
TEST_F(DatabaseFirstScreenTest, TheRestIsReadOncePaintedAndTheGridIsTheWholeReads)
{
    // The filter is counted directly, since ShownClientIDs would first read the remaining clients
    // and end the state under test.
    const int shown = FWindow->Filter()->rowCount();
    EXPECT_GE(shown, 5);
    EXPECT_LT(shown, FWholeOrder.size());
    QList<int> first;
    for (int row = 0; row < shown; ++row)
        first << FWindow->Model()->ClientIDAt(FWindow->Filter()->mapToSource(FWindow->Filter()->index(row, 0)).row());
    EXPECT_EQ(first, FWholeOrder.mid(0, shown));
    EXPECT_EQ(FWindow->RecordCountLabel(), LoadingCountText());
    EXPECT_EQ(FWindow->dmDatabase().ActiveClientID(), FDM->ClientID());

    FWindow->resize(900, 700);
    FWindow->show();
    // Painting and the read behind it need the event loop. The limit of 20 passes lets a load that
    // never ends fail the check below instead of hanging the test.
    for (int pass = 0; pass < 20 && FWindow->ClientsLoading(); ++pass)
        QApplication::processEvents();
    EXPECT_FALSE(FWindow->ClientsLoading());
    EXPECT_EQ(FWindow->Filter()->rowCount(), FWholeOrder.size());
    EXPECT_EQ(FWindow->ShownClientIDs(), FWholeOrder);
    EXPECT_EQ(FWindow->FocusedClientID(), FDM->ClientID());
    EXPECT_EQ(FWindow->RecordCountLabel(), FWholeLabel);
}

// A search, another sort and an edit of the focused client before the rest
// is in: the search and the sort see every client, the edit stays and is
// saved.
TEST_F(DatabaseFirstScreenTest, SearchSortAndEditWhileLoadingSeeEveryClientAndKeepTheEdit)
{
    const int focused = FWindow->dmDatabase().ActiveClientID();
    auto* last = Find<QLineEdit>(u"edtLastName"_s);
    last->setText(u"Quimby"_s);
    emit last->editingFinished();
    // The new name is not saved yet, so a match shows two things: the search waited for every
    // client, and reading them did not overwrite the pending edit.
    FWindow->SetFindText(u"Quimby"_s);
    EXPECT_FALSE(FWindow->ClientsLoading());
    ASSERT_EQ(FWindow->Filter()->rowCount(), 1);
    EXPECT_EQ(FWindow->ShownClientIDs(), QList<int>{focused});
    FWindow->SetFindText(QString());
    EXPECT_EQ(FWindow->Filter()->rowCount(), FWholeOrder.size());
    FWindow->SaveClient();
    EXPECT_EQ(Value(u"select LastName from ClientInfo where Client_Id = %1"_s.arg(focused)).toString(), u"Quimby"_s);

    // Another sort while loading sorts every client.
    bool go = true;
    // Opens on the first screen again, because the search above had completed the list.
    FWindow->LoadClient(go);
    ASSERT_TRUE(FWindow->ClientsLoading());
    FWindow->Grid()->sortByColumn(FWindow->Model()->ColumnOf(u"LastName"_s), Qt::DescendingOrder);
    EXPECT_FALSE(FWindow->ClientsLoading());
    EXPECT_EQ(FWindow->Filter()->rowCount(), FWholeOrder.size());
}

// Closed before the rest is read: the focused client's edit is saved and
// nothing else is written.
TEST_F(DatabaseFirstScreenTest, ClosingWhileLoadingSavesTheEdit)
{
    const int focused = FWindow->dmDatabase().ActiveClientID();
    auto* zip = Find<QLineEdit>(u"edtZip"_s);
    zip->setText(u"74103"_s);
    emit zip->editingFinished();
    FWindow.reset();
    EXPECT_EQ(Value(u"select Zip from ClientInfo where Client_Id = %1"_s.arg(focused)).toString(), u"74103"_s);
    // Exactly one row has the new zip, so closing early did not write it to another client.
    EXPECT_EQ(Value(u"select count(*) from ClientInfo where Zip = '74103'"_s).toInt(), 1);
}

// The connection lost before the rest is read: a clear message, the first
// screen stays and says that not every client could be read; once the
// connection is back, the next look at every row reads them.
TEST_F(DatabaseFirstScreenTest, ALostConnectionLeavesTheFirstScreenAndTheNextLookReadsEveryClient)
{
    const int shown = FWindow->Filter()->rowCount();
    FDB->Disconnect();
    // Asks for the rest while the connection is down, instead of waiting for a paint. The window
    // must stay in its loading state, or it would pass off a partial list as complete.
    FWindow->FinishClientLoad();
    EXPECT_TRUE(FWindow->ClientsLoading());
    EXPECT_EQ(FWindow->Filter()->rowCount(), shown);
    ASSERT_EQ(FUi->Errors.size(), 1);
    // Only the beginning is compared, because the rest of the text depends on the error.
    EXPECT_TRUE(FUi->Errors.first().startsWith(u"Database|Not every client could be read: "_s))
        << FUi->Errors.first().toStdString();
    EXPECT_TRUE(FWindow->RecordCountLabel().startsWith(u"Not every client could be read: "_s));

    FDB->Connect();
    // No reload is asked for: ShownClientIDs needs every row and so repeats the read that failed,
    // after which the label is the normal count again.
    EXPECT_EQ(FWindow->ShownClientIDs(), FWholeOrder);
    EXPECT_FALSE(FWindow->ClientsLoading());
    EXPECT_EQ(FWindow->RecordCountLabel(), FWholeLabel);
}
