// The debug window on the main data module's data sets (a real client
// database): the sorted list, the grid of the chosen data set, saving it to
// a file read back; and the print window's debug group and its command
// "Show Debug Window...".
#include "MasterdmTestSupport.h"
#include "PrintHostTestSupport.h"
#include "PrintTestSupport.h"

#include "core/CmdLine.h"
#include "core/types/Exception.h"
#include "database/DataSetModel.h"
#include "database/SetupReportsClass.h"
#include "reports/ReportsRegistration.h"
#include "reports/ui/DebugWindow.h"
#include "reports/ui/PELXPrint.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DebugWindowTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        FAnn = InsertClient("Ann", "Lee", "Bob", "Lee");
        InsertPerson(FAnn, csClient);
        InsertClient("Carl", "Moss");
        FDM->LoadFile(FAnn);
        ASSERT_TRUE(FOut.isValid());
    }

    QStringList Names(const TfrmDebugWindow& aWindow)
    {
        QStringList names;
        for (const TDebugDataSetRow& row : aWindow.DataSets())
            names << row.Name;
        return names;
    }

    QTemporaryDir FOut;
    int FAnn = 0;
};

TEST_F(DebugWindowTest, ListsTheDataSetsSortedAndShowsTheChosenOneInTheGrid)
{
    TfrmDebugWindow window(FUi);
    std::vector<TDBEditDataSet*> sets = FDM->Datasets();
    sets.push_back(nullptr);
    window.SetDataSets(sets);
    EXPECT_EQ(Names(window), QStringList({"dsqClient", "dsqMaster", "dsqSpouse"}));
    // The first is chosen and shown.
    ASSERT_EQ(window.SelectedDataSet(), &FDM->dsqClient());
    EXPECT_EQ(window.Grid()->model(), window.GridModel());
    EXPECT_EQ(window.GridModel()->rowCount(), 1);
    EXPECT_TRUE(window.ListMenuAllowed());

    window.SelectDataSet(1);
    ASSERT_EQ(window.SelectedDataSet(), &FDM->dsqMaster());
    TDataSetModel* grid = window.GridModel();
    ASSERT_EQ(grid->rowCount(), 2);
    const int first = grid->ColumnOf("FirstName");
    ASSERT_GE(first, 0);
    QStringList firstNames;
    for (int r = 0; r < grid->rowCount(); ++r)
        firstNames << grid->index(r, first).data().toString();
    firstNames.sort();
    EXPECT_EQ(firstNames, QStringList({"Ann", "Carl"}));
    // Showing the rows leaves the open client where it was.
    EXPECT_EQ(FDM->dsqMaster().FieldByName("Client_Id").AsInteger(), FAnn);
    EXPECT_FALSE(grid->flags(grid->index(0, first)).testFlag(Qt::ItemIsEditable));

    // No data set chosen: no grid and no menu.
    window.SelectDataSet(7);
    EXPECT_EQ(window.SelectedDataSet(), nullptr);
    EXPECT_EQ(window.Grid()->model(), nullptr);
    EXPECT_FALSE(window.ListMenuAllowed());
    TfrmDebugWindow empty(FUi);
    empty.SetDataSets({});
    EXPECT_FALSE(empty.ListMenuAllowed());
    EXPECT_FALSE(empty.SaveToFile());
}

TEST_F(DebugWindowTest, SaveToFileWritesEveryRowAndFieldThatReadBack)
{
    TfrmDebugWindow window(FUi);
    window.SetDataSets(FDM->Datasets());
    window.SelectDataSet(1);   // dsqMaster
    QStringList asked;
    QString answer = FOut.filePath("master.STM");
    window.OnAskFileName = [&](const QString& aTitle, const QString& aFilter) {
        asked << aTitle << aFilter;
        return answer;
    };
    ASSERT_TRUE(window.SaveToFile());
    EXPECT_EQ(asked, QStringList({"Save Dataset to Stream", "File Stream (*.STM);;All Files (*.*)"}));

    QFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TDataSetStream saved = ReadDataSetStream(file);
    const TDataSetModel& grid = *window.GridModel();
    ASSERT_EQ(saved.FieldNames.size(), grid.columnCount());
    EXPECT_EQ(saved.FieldNames[grid.ColumnOf("Client_Id")], grid.ColumnFieldName(grid.ColumnOf("Client_Id")));
    ASSERT_EQ(saved.Rows.size(), 2u);
    const int first = grid.ColumnOf("FirstName");
    const int id = grid.ColumnOf("Client_Id");
    for (int r = 0; r < 2; ++r)
    {
        ASSERT_EQ(saved.Rows[r].size(), grid.columnCount());
        EXPECT_EQ(saved.Rows[r][first].toString(), grid.index(r, first).data(Qt::EditRole).toString());
        EXPECT_EQ(saved.Rows[r][id].toInt(), grid.index(r, id).data(Qt::EditRole).toInt());
    }
    EXPECT_TRUE(FUi.Errors.isEmpty());

    // Cancelled: nothing written. A folder that does not exist: the error
    // names the file.
    answer.clear();
    EXPECT_FALSE(window.SaveToFile());
    answer = FOut.filePath("missing/master.STM");
    EXPECT_FALSE(window.SaveToFile());
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(FUi.Errors[0].startsWith("Save to File|")) << FUi.Errors[0].toStdString();
    EXPECT_TRUE(FUi.Errors[0].contains("missing/master.STM")) << FUi.Errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(answer));
}

TEST(DataSetStream, AStreamThatIsNoneOrIsCutShortRaises)
{
    QByteArray garbage("not a stream at all");
    QBuffer device(&garbage);
    device.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadDataSetStream(device), EReadError);

    // A header promising rows that are not there.
    QByteArray cut;
    {
        QBuffer out(&cut);
        out.open(QIODevice::WriteOnly);
        QDataStream stream(&out);
        stream.setVersion(QDataStream::Qt_6_0);
        stream << QByteArray("PELXSTM") << qint32(1) << QStringList{"A"} << qint32(3) << QVariantList{1};
    }
    QBuffer in(&cut);
    in.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadDataSetStream(in), EReadError);
}

// ---------------------------------------------------------------------------
// the print window's debug group

class PrintDebugGroupTest : public DebugWindowTest
{
protected:
    void SetUp() override
    {
        DebugWindowTest::SetUp();
        FDM.reset();
        FreeConfig();
        RegisterSettingsClasses(ReportsSettingsRegistrations());
        FDM = std::make_unique<TdmMaster>(*FDB);
        FDM->LoadFile(FAnn);
        FHost.UiOverride = &FUi;
        FHost.DataSets = FDM->Datasets();
    }
    void TearDown() override
    {
        SetCommandLineArgs({});
        DebugWindowTest::TearDown();
    }

    TReportsSetup& Settings() { return *dynamic_cast<TReportsSetup*>(FDM->ReportsSetup()); }
    void Request(TfrmPELXPrint& aWindow) { ASSERT_TRUE(PrintReports(aWindow, FHost, &FPrintable)); }
    QAction* DebugCommand(TfrmPELXPrint& aWindow)
    {
        for (QAction* action : aWindow.findChild<QMenu*>("mnuOptions")->actions())
            if (action->text() == "Show Debug Window...")
                return action;
        return nullptr;
    }

    TTestPrintHost FHost;
    TTestPrintable FPrintable{"DAT", "Client Data"};
};

TEST_F(PrintDebugGroupTest, OnlyWithDebugTheGroupShowsAndWritesTheFooterSettingsAtOnce)
{
    Settings().SetFooterShowContinue(false);
    Settings().SetFooterContinueLocation(rfcpRight);
    {
        SetCommandLineArgs({});
        TfrmPELXPrint window(FHost);
        Request(window);
        EXPECT_TRUE(window.findChild<QGroupBox*>("lgDebug")->isHidden());
        ASSERT_NE(DebugCommand(window), nullptr);
        EXPECT_FALSE(DebugCommand(window)->isVisible());
    }

    SetCommandLineArgs({"/debug"});
    TfrmPELXPrint window(FHost);
    Request(window);
    EXPECT_FALSE(window.findChild<QGroupBox*>("lgDebug")->isHidden());
    EXPECT_TRUE(DebugCommand(window)->isVisible());
    auto* show = window.findChild<QCheckBox*>("cbxFooterShowContinue");
    auto* location = window.findChild<QComboBox*>("cmbFooterContinueLocation");
    ASSERT_NE(show, nullptr);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(show->text(), "Show \"Continue...\" in Footer");
    ASSERT_EQ(location->count(), 2);
    EXPECT_EQ(location->itemText(0), "Left of Branding");
    EXPECT_EQ(location->itemText(1), "Right of Branding");
    // Filled from the settings without writing them.
    EXPECT_FALSE(show->isChecked());
    EXPECT_EQ(location->currentIndex(), 1);
    EXPECT_FALSE(location->isEnabled());

    show->setChecked(true);
    EXPECT_TRUE(Settings().FooterShowContinue());
    EXPECT_TRUE(location->isEnabled());
    location->setCurrentIndex(0);
    EXPECT_EQ(Settings().FooterContinueLocation(), rfcpLeft);
    show->setChecked(false);
    EXPECT_FALSE(Settings().FooterShowContinue());
    EXPECT_FALSE(location->isEnabled());
    EXPECT_EQ(Settings().FooterContinueLocation(), rfcpLeft);

    // The next request shows what the settings hold now.
    Settings().SetFooterShowContinue(true);
    Settings().SetFooterContinueLocation(rfcpRight);
    Request(window);
    EXPECT_TRUE(show->isChecked());
    EXPECT_EQ(location->currentIndex(), 1);
    EXPECT_TRUE(Settings().FooterShowContinue());
}

TEST_F(PrintDebugGroupTest, ShowDebugWindowListsTheMainDataModulesDataSets)
{
    SetCommandLineArgs({"/debug"});
    TfrmPELXPrint window(FHost);
    Request(window);
    TfrmDebugWindow* debug = window.ShowDebugWindow();
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(debug->isVisible());
    EXPECT_EQ(debug->parent(), &window);
    EXPECT_EQ(Names(*debug), QStringList({"dsqClient", "dsqMaster", "dsqSpouse"}));
    EXPECT_EQ(debug->SelectedDataSet(), &FDM->dsqClient());
    debug->close();
}

}   // namespace
