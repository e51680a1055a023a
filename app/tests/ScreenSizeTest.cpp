// The program on a screen of 1366 x 768 pixels, the smallest an adviser's
// laptop has: every dialog the main window opens fits the screen with its
// OK and Cancel buttons in view (a form taller than the screen scrolls
// inside), has no minimise or maximise button and closes with Esc; and
// pictures of the main window, the File view and the New Client dialog in
// detail mode, for a person to look at (build folder's "artifacts").
//
// The screen comes from the offscreen platform's configuration
// (tests/screen-1366x768.json, the ctest "App.Screen1366x768"); on any
// other screen the tests are skipped.
#include "MasterClientsTestFixture.h"

#include "calculators/ui/RMD.h"
#include "core/SystemSetup.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/CalcFormClasses.h"
#include "shell/forms/SplashScreen.h"
#include "shell/main/MasterWidgets.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

namespace {

const QSize SmallScreen(1366, 768);

bool OnSmallScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->size() == SmallScreen;
}

QString ArtifactPath(const QString& aName)
{
    QDir().mkpath(QStringLiteral(PELX_ARTIFACTS_DIR));
    return QStringLiteral(PELX_ARTIFACTS_DIR) + QLatin1Char('/') + aName;
}

// What a dialog looked like while it was shown.
struct TDialogSeen
{
    QString Name;
    QStringList Problems;
    int FormHeight = 0;   // the height its form asks for
    bool Scrolls = false;
    bool ClosedByEsc = false;
};

bool InsideAScrollArea(const QWidget* aWidget, const QWidget* aWindow)
{
    for (const QWidget* w = aWidget->parentWidget(); w && w != aWindow; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(w))
            return true;
    return false;
}

bool IsOKOrCancel(const QPushButton* aButton)
{
    static const QStringList names = {"btnOK", "btnCancel", "btnClose"};
    QString text = aButton->text();
    text.remove('&');
    return aButton->isDefault() || names.contains(aButton->objectName()) ||
           QStringList{"OK", "Cancel", "Close"}.contains(text);
}

// The checks on a shown dialog.
void Inspect(QWidget* aDialog, TDialogSeen& aSeen)
{
    aSeen.Name = aDialog->objectName();
    const QRect avail = aDialog->screen()->availableGeometry();
    if (!avail.contains(aDialog->frameGeometry()))
        aSeen.Problems << QStringLiteral("frame %1,%2 %3x%4 leaves the screen")
                              .arg(aDialog->frameGeometry().x())
                              .arg(aDialog->frameGeometry().y())
                              .arg(aDialog->frameGeometry().width())
                              .arg(aDialog->frameGeometry().height());
    if (aDialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        aSeen.Problems << QStringLiteral("has a minimise or maximise button");
    int buttons = 0;
    for (QPushButton* b : aDialog->findChildren<QPushButton*>())
    {
        if (b->window() != aDialog || !b->isVisible() || !IsOKOrCancel(b))
            continue;
        ++buttons;
        const QRect r(b->mapTo(aDialog, QPoint(0, 0)), b->size());
        if (!aDialog->rect().contains(r) || InsideAScrollArea(b, aDialog))
            aSeen.Problems << QStringLiteral("%1 out of view").arg(b->objectName());
    }
    if (buttons == 0)
        aSeen.Problems << QStringLiteral("no OK or Cancel button in view");
    if (auto* scroll = aDialog->findChild<QAbstractScrollArea*>(QStringLiteral("scrData")))
    {
        aSeen.FormHeight = scroll->sizeHint().height();
        aSeen.Scrolls = scroll->verticalScrollBar()->maximum() > 0;
    }
}

class Screen1366x768 : public MasterClientsWindowFixture
{
protected:
    void SetUp() override
    {
        if (!OnSmallScreen())
            GTEST_SKIP() << "needs the 1366 x 768 screen of the ctest App.Screen1366x768";
        FBaseSetUp = true;
        MasterClientsWindowFixture::SetUp();
    }

    void TearDown() override
    {
        if (FBaseSetUp)
            MasterClientsWindowFixture::TearDown();
    }

    // Runs aCommand from the message loop; the modal window it opens is
    // inspected (aWhileShown runs on it too), then Esc is pressed on it.
    // A window Esc does not close is closed by force. False when no modal
    // window showed.
    bool ShowDialog(TfrmMaster* aWindow, const std::function<void()>& aCommand, TDialogSeen& aSeen,
                    const std::function<void(QWidget*)>& aWhileShown = {})
    {
        bool shown = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (shown || !modal || !modal->isVisible())
                return;
            shown = true;
            QApplication::processEvents();
            Inspect(modal, aSeen);
            if (aWhileShown)
                aWhileShown(modal);
            QPointer<QWidget> dialog = modal;
            const auto pressEsc = [&dialog] {
                QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog.data();
                QTest::keyClick(focus, Qt::Key_Escape);
                return QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 1000);
            };
            // A cell editor open in a grid takes the first Esc.
            aSeen.ClosedByEsc = pressEsc() || (dialog && pressEsc());
            if (dialog && dialog->isVisible())
            {
                if (auto* form = qobject_cast<TPELXBaseForm*>(dialog.data()))
                    form->SetModalResult(mrCancel);
                else if (auto* box = qobject_cast<QDialog*>(dialog.data()))
                    box->reject();
                else
                    dialog->close();
            }
        });
        return RunWhilePolling(aWindow, aCommand, poll) && shown;
    }

    bool FBaseSetUp = false;
};

TEST_F(Screen1366x768, EveryDialogFitsShowsOKAndCancelAndClosesWithEsc)
{
    struct TCase
    {
        const char* Command;
        const char* Dialog;
    };
    const TCase commands[] = {
        {"atNewClient", "frmNewName"},      {"bvgciModify", "frmNewName"},         {"atLoadClient", "frmLoadClient"},
        {"bvgciDelete", "frmDeleteClient"}, {"bvgciQuickNote", "frmClientNotes"},  {"dxbbAgents", "frmAgentEditor"},
        {"dxblbConfig", "frmSetup"},        {"dxblbDBConnect", "frmDBConnEditor"},
    };
    const char* const otherPageButtons[][2] = {{"btnDBBackup", "frmBackupData"}, {"btnDBRestore", "frmRestoreData"}};
    QList<TDialogSeen> seen;
    QStringList missing;
    bool ran = false;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            // The New Client dialog in detail mode, the tallest form.
            GetConfigAs<TSystemSetup>(QStringLiteral("System"))->SetClientEditDisplayMode(cedmDetail);
            for (const TCase& c : commands)
            {
                QAction* command = window->findChild<QAction*>(QString::fromLatin1(c.Command));
                ASSERT_NE(command, nullptr) << c.Command;
                TDialogSeen s;
                if (!ShowDialog(
                        window, [command] { command->trigger(); }, s))
                    missing << QString::fromLatin1(c.Command);
                else
                {
                    EXPECT_EQ(s.Name, c.Dialog) << c.Command;
                    seen << s;
                }
            }
            for (const auto& b : otherPageButtons)
            {
                TDialogSeen s;
                const QString name = QString::fromLatin1(b[0]);
                const bool shown = ShowDialog(
                    window,
                    [window, name] {
                        window->FileMenu()->ShowView();
                        window->FileMenu()->SetActiveTab(window->BackstagePage(QStringLiteral("rbsvtsOther")));
                        if (auto* button = window->findChild<QAbstractButton*>(name))
                            button->click();
                    },
                    s);
                window->FileMenu()->HideView();
                if (!shown)
                    missing << name;
                else
                {
                    EXPECT_EQ(s.Name, b[1]) << b[0];
                    seen << s;
                }
            }
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(missing.isEmpty()) << "no dialog from " << missing.join(", ").toStdString();
    for (const TDialogSeen& s : seen)
    {
        EXPECT_TRUE(s.Problems.isEmpty()) << s.Name.toStdString() << ": " << s.Problems.join("; ").toStdString();
        EXPECT_TRUE(s.ClosedByEsc) << s.Name.toStdString();
    }
    // The client file in detail mode asks for more than the screen and
    // scrolls inside the dialog.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first().Name, "frmNewName");
    EXPECT_GT(seen.first().FormHeight, SmallScreen.height());
    EXPECT_TRUE(seen.first().Scrolls);
}

TEST_F(Screen1366x768, PicturesOfTheMainWindowTheFileViewAndTheNewClientDialog)
{
    const QString mainFile = ArtifactPath(QStringLiteral("main-window-1366x768.png"));
    const QString fileViewFile = ArtifactPath(QStringLiteral("file-view-1366x768.png"));
    const QString newClientFile = ArtifactPath(QStringLiteral("new-client-detail-1366x768.png"));
    for (const QString& f : {mainFile, fileViewFile, newClientFile})
        QFile::remove(f);
    bool ran = false;
    QRect mainFrame;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            window->showMaximized();
            // Once the splash has faded (the commands come on then) and the
            // backdrop has glided to its place.
            QTest::qWaitFor([] { return SplashScreen() == nullptr; }, 10000);
            QTest::qWait(800);
            mainFrame = window->frameGeometry();
            window->grab().save(mainFile);
            window->FileMenu()->ShowView();
            window->FileMenu()->SetActiveTab(window->BackstagePage(QStringLiteral("rbsvtsClient")));
            QTest::qWait(100);
            window->grab().save(fileViewFile);
            window->FileMenu()->HideView();
            GetConfigAs<TSystemSetup>(QStringLiteral("System"))->SetClientEditDisplayMode(cedmDetail);
            TDialogSeen s;
            ShowDialog(
                window, [window] { window->findChild<QAction*>(QStringLiteral("atNewClient"))->trigger(); }, s,
                [&](QWidget* aDialog) { aDialog->grab().save(newClientFile); });
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(QRect(QPoint(0, 0), SmallScreen).contains(mainFrame));
    for (const QString& f : {mainFile, fileViewFile, newClientFile})
    {
        const QImage picture(f);
        EXPECT_FALSE(picture.isNull()) << f.toStdString();
        // Not a blank: many colours are drawn.
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 4)
            for (int x = 0; x < picture.width(); x += 4)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 20) << f.toStdString();
    }
}

// The controls of aRoot that are shown with more than aGap pixels between
// their caption column and themselves: a field the eye has to hunt for
// beside its label.
QStringList FarFromTheirCaptions(QWidget* aRoot, QWidget* aWindow, int aGap)
{
    QStringList far;
    for (TLayoutItem* item : aRoot->findChildren<TLayoutItem*>())
    {
        QWidget* control = item->Control();
        if (!control || !item->isVisible() || !item->CaptionLabel()->isVisible() ||
            item->CaptionPosition() != lcpLeft || item->Caption().isEmpty())
            continue;
        const QRect caption(item->CaptionLabel()->mapTo(aWindow, QPoint(0, 0)), item->CaptionLabel()->size());
        const QRect field(control->mapTo(aWindow, QPoint(0, 0)), control->size());
        // The caption column is as wide as the group's widest caption.
        const QLabel* label = item->CaptionLabel();
        const int columnEnd = caption.left() + std::max(label->sizeHint().width(), label->minimumWidth());
        if (field.left() - columnEnd > aGap)
            far << QStringLiteral("%1 (%2 px)").arg(item->Caption()).arg(field.left() - columnEnd);
    }
    return far;
}

// Every calculator on a household at 1366 x 768: opened untouched it holds
// no change (closing asks nothing), its fields sit beside their labels, the
// RMD grid shows ten rows, the Roth Story Board has room for its picture,
// every tab paints on screen, and a picture of each tab goes to the
// artifacts ("calculators/").
TEST_F(Screen1366x768, EveryCalculatorFitsAndOpensUntouched)
{
    const QString folder = ArtifactPath(QStringLiteral("calculators"));
    QDir().mkpath(folder);
    bool ran = false;
    QStringList opened;
    QStringList changed;
    QStringList farFields;
    QStringList pictures;
    QStringList unpainted;
    int rmdRows = -1;
    QString storyBoardNotes = QStringLiteral("not seen");
    const int code = RunScript(
        [&](TfrmMaster* window) {
            window->showMaximized();
            QTest::qWaitFor([] { return SplashScreen() == nullptr; }, 10000);
            TdmMaster& master = MainWindow()->Master();
            const int id = AddClient(QStringLiteral("Ada"), QStringLiteral("Household"));
            window->LoadClientFile(id);
            master.AddPerson(csClient);
            master.DBAccess().Exec(QStringLiteral("update PersonInfo set DOB = '1959-03-14', RetireAge = 66 "
                                                  "where Client_Id = :ID and Person_Type_Id = 0"),
                                   {{QStringLiteral("ID"), QVariant(id)}});
            window->LoadClientFile(id);
            TCalculateFormClassList* classes = GetCalculateFormClasses();
            for (int i = 0; i < classes->Count(); ++i)
            {
                const TCalculateFormClass* cls = classes->Items(i);
                if (cls->ClassName == QLatin1String("TfrmTestCalc"))
                    continue;
                window->UMOpenProgram(cls);
                const bool shown = QTest::qWaitFor(
                    [&] {
                        TCalculateForm* calc = window->ActiveCalculator();
                        return calc && &calc->CalcClass() == cls && calc->isVisible();
                    },
                    20000);
                if (!shown)
                {
                    ADD_FAILURE() << cls->ClassName.toStdString() << " did not open";
                    continue;
                }
                QTest::qWait(300);
                TCalculateForm* calc = window->ActiveCalculator();
                const QString name = cls->ClassGetShortName().simplified().replace(' ', '-').toLower();
                opened << name;
                if (calc->GetDataChanged())
                    changed << name;
                farFields << FarFromTheirCaptions(calc, window, 40).replaceInStrings(QRegularExpression("^"),
                                                                                       name + ": ");
                const auto take = [&](const QString& aPart) {
                    QApplication::processEvents();
                    // A widget shown but held from painting stays white on
                    // screen (the offscreen picture below would not tell).
                    for (QWidget* w : calc->findChildren<QWidget*>())
                        if (w->isVisible() && !w->updatesEnabled())
                        {
                            unpainted << name + aPart + ": " + w->objectName();
                            break;
                        }
                    const QString file = folder + "/" + name + aPart + "-1366x768.png";
                    // 256 colours: small enough to keep with the documents.
                    const QImage picture =
                        window->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
                    if (picture.save(file))
                        pictures << file;
                };
                take(QString());
                // The Social Security pages with a benefit to show: the
                // client's at full retirement age as the statement gives it.
                if (auto* pia = calc->findChild<TCurrencyEdit*>(QStringLiteral("dbcurSSIncomeFRA")))
                {
                    pia->SetValue(2400);
                    QTest::qWait(300);
                }
                if (auto* rmd = qobject_cast<TfrmRMDCalculator*>(calc))
                {
                    QTableView* grid = rmd->Grid();
                    rmdRows = grid->isVisible() ? grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize()
                                                : 0;
                }
                // Each page of the calculator's own tabs.
                for (QTabWidget* tabs : calc->findChildren<QTabWidget*>())
                {
                    if (!tabs->isVisible() || tabs->count() < 2)
                        continue;
                    for (int t = 1; t < tabs->count(); ++t)
                    {
                        tabs->setCurrentIndex(t);
                        // Long enough for a page that calculates when shown.
                        QTest::qWait(tabs->tabText(t).contains(QLatin1String("Scenario")) ? 2500 : 200);
                        const QString tab = tabs->tabText(t).remove('&').simplified().replace(' ', '-').toLower();
                        take("-" + tab);
                        if (tabs->tabText(t) == QLatin1String("Story Board"))
                            if (auto* notes = calc->findChild<QLabel*>(QStringLiteral("lblNotes")))
                                storyBoardNotes = notes->isVisibleTo(calc) ? notes->text() : QString();
                    }
                    tabs->setCurrentIndex(0);
                }
                window->CloseChildren();
            }
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_GE(opened.size(), 8) << opened.join(", ").toStdString();
    EXPECT_TRUE(changed.isEmpty()) << "changed without typing: " << changed.join(", ").toStdString();
    EXPECT_TRUE(farFields.isEmpty()) << farFields.join("; ").toStdString();
    EXPECT_TRUE(unpainted.isEmpty()) << "held from painting: " << unpainted.join("; ").toStdString();
    EXPECT_GE(rmdRows, 10);
    EXPECT_FALSE(storyBoardNotes.contains("Image size")) << storyBoardNotes.toStdString();
    for (const QString& f : pictures)
        EXPECT_FALSE(QImage(f).isNull()) << f.toStdString();
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
}

}   // namespace
