// "Load Client File", offscreen, on a copy of the baseline database.
#include "DialogsTestSupport.h"
#include "LoadClientTestSupport.h"

#include "clients/ui/LoadClient.h"
#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class LoadClientTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        Exec("delete from ClientInfo");
    }

    std::unique_ptr<TfrmLoadClient> Open(int aClientID = -1)
    {
        auto form = std::make_unique<TfrmLoadClient>(nullptr, *FDB, &FINI);
        form->SetClientID(aClientID);
        form->show();
        EXPECT_TRUE(WaitFor([&] { return form->RowsRead() == Count("select count(*) from ClientInfo"); }));
        return form;
    }

    static QStringList Shown(TfrmLoadClient& aForm)
    {
        QStringList names;
        for (int r = 0; r < aForm.Proxy()->rowCount(); ++r)
            names << aForm.Proxy()->index(r, lccLastName).data().toString();
        return names;
    }

    static void Key(QWidget* aWidget, int aKey, Qt::KeyboardModifiers aModifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, aKey, aModifiers);
        QApplication::sendEvent(aWidget, &press);
    }

    TMemIniFile FINI;
};

TEST_F(LoadClientTest, NoClientsShowsCountZeroAndKeepsOKDisabled)
{
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Load Client (Client Count: 0)");
    EXPECT_FALSE(Child<QPushButton>(form.get(), "btnOK")->isEnabled());
    EXPECT_EQ(ExceptionOf([&] { form->ClientID(); }), "unable to get single id when 0 selected");
}

TEST_F(LoadClientTest, FocusesTheCallersClientAndNarrowsByNamePrefix)
{
    InsertClient("Ann", "Smith");
    const int small = InsertClient("Bob", "SMALL");
    InsertClient("Cy", "Asmus");
    auto form = Open(small);
    EXPECT_EQ(form->windowTitle(), "Load Client (Client Count: 3)");
    EXPECT_EQ(form->FocusedClientID(), small);
    EXPECT_EQ(form->ClientID(), small);
    EXPECT_TRUE(Child<QPushButton>(form.get(), "btnOK")->isEnabled());
    EXPECT_EQ(Shown(*form), (QStringList{"Asmus", "SMALL", "Smith"}));   // by last name

    Child<QLineEdit>(form.get(), "edtLastName")->setText("sm");
    EXPECT_EQ(Shown(*form), (QStringList{"SMALL", "Smith"}));
    EXPECT_EQ(form->windowTitle(), "Load Client (Client Count: 3)");   // the rows read, not shown
    Child<QLineEdit>(form.get(), "edtFirstName")->setText("an");
    EXPECT_EQ(Shown(*form), (QStringList{"Smith"}));

    // The navigation keys of the name boxes move the grid.
    Child<QLineEdit>(form.get(), "edtFirstName")->clear();
    auto* last = Child<QLineEdit>(form.get(), "edtLastName");
    Key(last, Qt::Key_Home);
    EXPECT_EQ(form->FocusedClientID(), small);
    Key(last, Qt::Key_Down);
    EXPECT_NE(form->FocusedClientID(), small);
    Key(last, Qt::Key_Up);
    EXPECT_EQ(form->FocusedClientID(), small);

    Child<QPushButton>(form.get(), "btnOK")->click();
    EXPECT_EQ(form->ClientIDs().Count(), 1);
    EXPECT_EQ(form->ClientIDs()[0], small);
    if (const QByteArray dir = qgetenv("PELX_GRAB_DIR"); !dir.isEmpty())
        form->grab().save(QString::fromLocal8Bit(dir) + "/LoadClient.png");
}

TEST_F(LoadClientTest, DoubleClickChoosesTheRowAndCancelChoosesNothing)
{
    InsertClient("Ann", "Smith");
    const int zed = InsertClient("Di", "Zed");
    {
        auto form = Open();
        auto* grid = Child<QTableView>(form.get(), "grdClients");
        const QModelIndex zedIndex = form->Proxy()->index(1, lccLastName);
        ASSERT_EQ(zedIndex.data().toString(), "Zed");
        grid->setCurrentIndex(zedIndex);
        emit grid->doubleClicked(zedIndex);
        EXPECT_EQ(form->ModalResult(), mrOk);
        EXPECT_EQ(form->ClientID(), zed);
    }
    auto form = Open(zed);
    Child<QPushButton>(form.get(), "btnCancel")->click();
    EXPECT_EQ(form->ModalResult(), mrCancel);
}

TEST_F(LoadClientTest, GroupFilterDropsTheCallersClientAndFocusesTheFirstRow)
{
    const int smith = InsertClient("Ann", "Smith");
    const int asmus = InsertClient("Cy", "Asmus");
    const int zed = InsertClient("Di", "Zed");
    FDM->AddGroupWithClients("Seminar", {asmus, zed});
    auto form = Open(smith);
    EXPECT_EQ(form->FocusedClientID(), smith);
    auto* groups = Child<QComboBox>(form.get(), "cmbGroupName");
    EXPECT_EQ(groups->itemText(0), "(All Groups)");
    groups->setCurrentIndex(groups->findText("Seminar", Qt::MatchStartsWith));
    EXPECT_EQ(form->RowsRead(), 2);
    EXPECT_EQ(form->FocusedClientID(), asmus);
    EXPECT_EQ(form->windowTitle(), "Load Client (Client Count: 2)");
    groups->setCurrentIndex(0);
    EXPECT_EQ(form->RowsRead(), 3);
    EXPECT_EQ(form->FocusedClientID(), asmus);   // the focused client stays focused
}

TEST_F(LoadClientTest, LayoutFilterAndColumnsAreRememberedForTheNextOpening)
{
    InsertClient("Ann", "Smith");
    InsertClient("Cy", "Asmus");
    {
        auto form = Open();
        auto* grid = Child<QTableView>(form.get(), "grdClients");
        EXPECT_TRUE(grid->isColumnHidden(lccState));
        Child<QAction>(form.get(), "mnuStateVisible")->trigger();
        EXPECT_FALSE(grid->isColumnHidden(lccState));
        // The column and its menu item read "Client ID", not an internal name.
        EXPECT_EQ(grid->model()->headerData(lccPELXID, Qt::Horizontal).toString(), "Client ID");
        EXPECT_EQ(Child<QAction>(form.get(), "mnuPELXIDVisible")->text(), "Client &ID");
        Child<QAction>(form.get(), "mnuPELXIDVisible")->trigger();
        EXPECT_TRUE(grid->isColumnHidden(lccPELXID));
        grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(lccCity), 0);
        grid->sortByColumn(lccFirstName, Qt::DescendingOrder);
        Child<QLineEdit>(form.get(), "edtLastName")->setText("sm");
        // Sorting is not kept, filtering is.
        Child<QAction>(form.get(), "mnuPersistColumnSorting")->trigger();
    }
    EXPECT_EQ(FINI.ReadString("LoadClientColumn", "StateVisible", ""), "1");
    EXPECT_EQ(FINI.ReadString("LoadClientColumn", "PELXIDVisible", ""), "0");
    EXPECT_EQ(FINI.ReadString("TfrmLoadClient", "PersistColumnSorting", ""), "0");
    ASSERT_TRUE(FINI.ValueExists("TfrmLoadClient", "tvwClients_12"));

    auto form = Open();
    auto* grid = Child<QTableView>(form.get(), "grdClients");
    auto* lastName = Child<QLineEdit>(form.get(), "edtLastName");
    EXPECT_EQ(lastName->text(), "sm");
    EXPECT_EQ(Shown(*form), (QStringList{"Smith"}));
    // The kept filter starts selected: the first key typed replaces it.
    EXPECT_EQ(form->focusWidget(), lastName);
    EXPECT_EQ(lastName->selectedText(), "sm");
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), lccCity);
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), lccLastName);
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_FALSE(grid->isColumnHidden(lccState));
    EXPECT_TRUE(grid->isColumnHidden(lccPELXID));
    EXPECT_FALSE(Child<QAction>(form.get(), "mnuPersistColumnSorting")->isChecked());
    QTest::keyClicks(lastName, "as");
    EXPECT_EQ(lastName->text(), "as");
}

TEST_F(LoadClientTest, StoredLayoutOfAnotherColumnCountIsNotApplied)
{
    InsertClient("Ann", "Smith");
    TGridLayout layout;
    for (int c = 11; c >= 0; --c)
        layout.Order << c;
    layout.Widths = QList<int>(12, 80);
    layout.Filter = {{lccLastName, "zz"}};
    QString text = GridLayoutToText(layout);
    text.replace("\"columns\":12", "\"columns\":13");
    FINI.WriteString("TfrmLoadClient", "tvwClients_12", EncodeINIValue(text));
    auto form = Open();
    auto* grid = Child<QTableView>(form.get(), "grdClients");
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), lccPELXID);
    EXPECT_TRUE(Child<QLineEdit>(form.get(), "edtLastName")->text().isEmpty());
    EXPECT_EQ(form->Proxy()->rowCount(), 1);
}

TEST_F(LoadClientTest, FindPanelSearchesAfterItsDelayAndRemembersTexts)
{
    InsertClient("Ann", "Smith");
    InsertClient("Cy", "Asmus");
    InsertClient("Di", "Zed");
    {
        auto form = Open();
        auto* grid = Child<QTableView>(form.get(), "grdClients");
        auto* panel = Child<QWidget>(form.get(), "pnlFind");
        EXPECT_TRUE(panel->isHidden());
        Key(grid, Qt::Key_F, Qt::ControlModifier);
        EXPECT_FALSE(panel->isHidden());
        auto* find = Child<QComboBox>(form.get(), "cmbFindText");
        find->setEditText("sm -cy");
        // Nothing is searched while the agent may still be typing.
        EXPECT_EQ(form->Proxy()->rowCount(), 3);
        EXPECT_TRUE(WaitFor([&] { return form->Proxy()->rowCount() == 1; }));
        EXPECT_EQ(Shown(*form), (QStringList{"Smith"}));
        Key(find->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(find->itemText(0), "sm -cy");
    }
    EXPECT_EQ(FINI.ReadString("TfrmLoadClient", "ViewFindPanlMRUItems", ""), EncodeINIValue("sm -cy"));
    auto form = Open();
    EXPECT_EQ(Child<QComboBox>(form.get(), "cmbFindText")->itemText(0), "sm -cy");
    EXPECT_EQ(form->Proxy()->rowCount(), 3);   // the search itself is not kept
}

}   // namespace
