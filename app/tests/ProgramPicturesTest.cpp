// A look over the program's windows as the agent meets them: every picture a
// window asks for by name is among the program's resources (no button shows
// an empty space or the desktop's stand-in), and no caption shows a known
// misspelling or a name meant for the program's insides.
#include "MainWindowTestSupport.h"

#include "clients/ui/AgentEditor.h"
#include "clients/ui/ClientNotes.h"
#include "clients/ui/DeleteClient.h"
#include "clients/ui/LoadClient.h"
#include "clients/ui/NewName.h"
#include "core/types/IniFiles.h"
#include "database/DBAccess.h"
#include "database/Masterdm.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Gallery.h"
#include "platform/ui/Ribbon.h"
#include "reports/ui/DeleteAllArchive.h"
#include "reports/ui/PELXPrintSort.h"
#include "reports/ui/PrintFilesDir.h"
#include "reports/ui/ReportViewerFrame.h"
#include "shell/forms/BackupData.h"
#include "shell/forms/CalcFormClasses.h"
#include "shell/forms/DBConnEditorForm.h"
#include "shell/forms/EditDBSettingsForm.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXLoginDlg.h"
#include "shell/forms/RestoreData.h"
#include "shell/forms/SetupForm.h"
#include "shell/forms/ToolProperties.h"
#include "shell/forms/ToolsEditor.h"
#include "shell/support/BugReportViewer.h"
#include "shell/support/PELXExceptionMsg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

// Words the captions once had wrong, raw skin identifiers, and the other
// names the product and its maker once went by: the agent reads one product
// name (PELX) and one maker (Fenwold, Inc.).
const char* const WrongWords[] = {"take affect", "Lastest",     "register user's", "occured",    "Previwed",
                                  "Direcory",    "Office2013",  "Office2016",      "Office2019", "\\bQOR\\b",
                                  "Brennor",     "Velmorant",   "Zelvora",         "Orrivan",    "Quenlith"};

// The texts a window shows: captions of labels, buttons, group boxes and
// grid headings, and its title.
QStringList ShownTexts(QWidget* aWindow)
{
    QStringList texts{aWindow->windowTitle()};
    QList<QWidget*> widgets = aWindow->findChildren<QWidget*>();
    widgets << aWindow;
    for (QWidget* w : widgets)
    {
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text() << button->toolTip();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            texts << group->title();
        else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                texts << view->model()->headerData(c, Qt::Horizontal).toString();
    }
    return texts;
}

// Checks aWindow and counts the named pictures and the captions it saw.
struct TLook
{
    int Pictures = 0;
    int Texts = 0;

    void Over(QWidget* aWindow, const QString& aWhat)
    {
        QList<QAbstractButton*> buttons = aWindow->findChildren<QAbstractButton*>();
        if (auto* self = qobject_cast<QAbstractButton*>(aWindow))
            buttons << self;
        for (QAbstractButton* button : buttons)
        {
            const QString picture = button->property(ButtonPictureProperty).toString();
            if (!picture.isEmpty())
            {
                ++Pictures;
                EXPECT_TRUE(QFile::exists(":/png/" + picture))
                    << aWhat.toStdString() << ": " << button->objectName().toStdString() << " asks for "
                    << picture.toStdString();
                EXPECT_FALSE(button->icon().isNull())
                    << aWhat.toStdString() << ": " << button->objectName().toStdString();
            }
            if (qobject_cast<TGalleryItem*>(button))
            {
                ++Pictures;
                EXPECT_FALSE(button->icon().isNull())
                    << aWhat.toStdString() << ": " << button->objectName().toStdString();
            }
        }
        for (const QString& text : ShownTexts(aWindow))
        {
            ++Texts;
            for (const char* wrong : WrongWords)
                EXPECT_FALSE(text.contains(QRegularExpression(QLatin1String(wrong))))
                    << aWhat.toStdString() << ": \"" << text.toStdString() << "\"";
        }
    }
};

}   // namespace

TEST_F(MasterWindowTest, EveryWindowHasThePicturesItAsksForAndReadableCaptions)
{
    bool ran = false;
    EXPECT_EQ(
        RunScript(
            {},
            [](TfrmMaster* window) {
                TLook look;
                // The main window with every page of the File view made.
                TBackstageView* view = window->FileMenu();
                view->ShowView();
                for (const char* page : {"rbsvtsClient", "rbsvtsHelpSupport", "rbsvtsPrint", "rbsvtsReportArchives",
                                         "rbsvtsAbout", "rbsvtsOther"})
                    if (TBackstageTab* tab = window->BackstagePage(page))
                        view->SetActiveTab(tab);
                look.Over(window, "main window");
                // The report archives' viewer shows the program's own
                // pictures of printing and saving.
                auto* archives = window->BackstagePage("rbsvtsReportArchives");
                ASSERT_TRUE(archives);
                auto* viewer = archives->findChild<TframeReportViewer*>();
                ASSERT_TRUE(viewer);
                const auto picture = [](const QIcon& aIcon) { return aIcon.pixmap(16, 16).toImage(); };
                const auto command = [&](const char* aName) {
                    auto* action = window->findChild<QAction*>(aName, Qt::FindDirectChildrenOnly);
                    return action ? picture(action->icon()) : QImage();
                };
                const auto button = [&](const char* aName) {
                    auto* b = viewer->findChild<QAbstractButton*>(aName);
                    return b ? picture(b->icon()) : QImage();
                };
                EXPECT_EQ(button("btnPrint"), command("atPrint"));
                EXPECT_EQ(button("btnSave"), command("atSaveClient"));
                EXPECT_FALSE(button("btnPreviousPage").isNull());
                EXPECT_NE(button("btnPreviousPage"), button("btnNextPage"));
                view->HideView();

                // The settings editor with every page it offers.
                {
                    TfrmSetup setup(window);
                    setup.SetAllowDB(true);
                    setup.show();
                    for (const QString& path : setup.NodePaths())
                        setup.FocusNode(path);
                    EXPECT_GT(setup.SetupScreens().count(), 5);
                    look.Over(&setup, "settings editor");
                }

                // The program's dialogs.
                TdmMaster& master = window->Master();
                TMemIniFile ini;
                std::vector<std::pair<std::unique_ptr<QWidget>, QString>> dialogs;
                dialogs.emplace_back(std::make_unique<TfrmBackupData>(), "backup");
                dialogs.emplace_back(std::make_unique<TfrmRestoreData>(), "restore");
                dialogs.emplace_back(std::make_unique<TfrmBugReports>(), "bug reports");
                dialogs.emplace_back(std::make_unique<TfrmPELXLoginDlg>(), "login");
                dialogs.emplace_back(std::make_unique<TfrmPELXExceptMsg>(), "error message");
                dialogs.emplace_back(std::make_unique<TfrmToolsEditor>(), "tools editor");
                dialogs.emplace_back(std::make_unique<TfrmToolProgramProperties>(), "tool program");
                dialogs.emplace_back(std::make_unique<TfrmFolderItemProperties>(), "tool folder");
                dialogs.emplace_back(std::make_unique<TfrmSysDirProperties>(), "tool system folder");
                dialogs.emplace_back(std::make_unique<TfrmEditDBSettings>(), "database settings");
                dialogs.emplace_back(std::make_unique<TfrmDBConnEditor>(), "database connections");
                dialogs.emplace_back(std::make_unique<TfrmDeleteAllArchive>(), "delete all archives");
                dialogs.emplace_back(std::make_unique<TfrmPELXPrintSort>(), "report order");
                dialogs.emplace_back(std::make_unique<TfrmPrintFilesDir>(), "print files folder");
                dialogs.emplace_back(std::make_unique<TfrmClientNotes>(nullptr, master), "client notes");
                dialogs.emplace_back(std::make_unique<TfrmDeleteClient>(nullptr, master, &ini), "delete clients");
                dialogs.emplace_back(std::make_unique<TfrmLoadClient>(nullptr, window->DBAccess(), &ini),
                                     "load client");
                dialogs.emplace_back(std::make_unique<TfrmAgentEditor>(nullptr, window->DBAccess()), "agent editor");
                dialogs.emplace_back(std::make_unique<TfrmNewName>(nullptr, catNew, master), "new client");
                for (auto& [dialog, what] : dialogs)
                    look.Over(dialog.get(), what);

                // Each calculator's pictures of the ribbon and its screen tip.
                TCalculateFormClassList* classes = GetCalculateFormClasses();
                for (int i = 0; i < classes->Count(); ++i)
                    for (int size : {16, 32, 128})
                    {
                        QPixmap picture;
                        classes->Items(i)->ClassGetBitmap(picture, size);
                        EXPECT_EQ(picture.width(), size) << classes->Items(i)->IconResourceName(size).toStdString();
                    }

                // The look reached the pictures and captions it is about.
                EXPECT_GT(look.Pictures, 25);
                EXPECT_GT(look.Texts, 500);
            },
            ran),
        0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
