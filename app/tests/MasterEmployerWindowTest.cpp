// The employer file and custom plan commands of the real main window,
// offscreen: the "Employer Files.." button of the "Setup" tab and a
// calculator's request both open the employer file editor, "Retirement
// Plans..." and the employer editor's custom plan button the custom plan
// editor; each closes without a question when nothing changed.
#include "MasterClientsTestFixture.h"

#include "clients/ui/EmployerEditor.h"
#include "platform/ui/Ribbon.h"

#include <QPushButton>

namespace {

using MasterEmployerWindowTest = MasterClientsWindowFixture;

void ClickClose(TPELXBaseForm* aDialog)
{
    auto* close = aDialog->findChild<QPushButton*>(QStringLiteral("btnClose"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
}

// The enabled command aName of the "Setup" tab's group, with its caption
// and short cut; null (a failure) when it is missing.
QAction* SetupCommand(TfrmMaster* aWindow, const char* aName, const char* aText, const char* aShortcut)
{
    QAction* command = aWindow->findChild<QAction*>(QString::fromLatin1(aName));
    EXPECT_NE(command, nullptr) << aName;
    if (!command)
        return nullptr;
    EXPECT_EQ(command->text(), QString::fromLatin1(aText));
    EXPECT_EQ(command->shortcut(), QKeySequence(QString::fromLatin1(aShortcut)));
    EXPECT_TRUE(command->isEnabled());
    auto* group = qobject_cast<TRibbonGroup*>(aWindow->Ribbon()->FindTab("rbntSetup")->Groups().first());
    EXPECT_TRUE(group && group->ButtonFor(command)) << aName;
    return command;
}

}   // namespace

TEST_F(MasterEmployerWindowTest, TheRibbonButtonAndACalculatorOpenTheEmployerFileEditor)
{
    bool ran = false;
    QStringList opened;
    const int code = RunScript(
        [&](TfrmMaster* window)
        {
            QAction* command = SetupCommand(window, "dxblbEmployerFile", "Employer Files..", "Ctrl+E");
            ASSERT_NE(command, nullptr);
            EXPECT_TRUE(AnswerWindow<TPELXBaseForm>(
                window, "frmEmployer", [command] { command->trigger(); },
                [&](TPELXBaseForm* aDialog)
                {
                    opened << aDialog->windowTitle();
                    ClickClose(aDialog);
                }));
            TCalculateForm* calc = OpenTestCalc(window);
            ASSERT_NE(calc, nullptr);
            EXPECT_TRUE(AnswerWindow<TPELXBaseForm>(
                window, "frmEmployer", [calc] { calc->DoEditEmployer(0); },
                [&](TPELXBaseForm* aDialog)
                {
                    opened << aDialog->windowTitle();
                    ClickClose(aDialog);
                }));
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Employer File Editor"), QStringLiteral("Employer File Editor")}));
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
}

TEST_F(MasterEmployerWindowTest, RetirementPlansOpensTheCustomPlanEditorAlsoFromTheEmployerEditor)
{
    bool ran = false;
    QStringList opened;
    bool editButtonShown = false;
    const int code = RunScript(
        [&](TfrmMaster* window)
        {
            QAction* command =
                SetupCommand(window, "dxblbCustomRetirementPlan", "Retirement Plans...", "Shift+Ctrl+P");
            ASSERT_NE(command, nullptr);
            EXPECT_TRUE(AnswerWindow<TPELXBaseForm>(
                window, "frmCustomPensionPlans", [command] { command->trigger(); },
                [&](TPELXBaseForm* aDialog)
                {
                    opened << aDialog->windowTitle();
                    ClickClose(aDialog);
                }));
            // the employer editor's custom plan "Edit..." opens the same editor
            QAction* employer = window->findChild<QAction*>(QStringLiteral("dxblbEmployerFile"));
            ASSERT_NE(employer, nullptr);
            EXPECT_TRUE(AnswerWindow<TPELXBaseForm>(
                window, "frmEmployer", [employer] { employer->trigger(); },
                [&](TPELXBaseForm* aDialog)
                {
                    auto* edit = aDialog->findChild<QPushButton*>(QStringLiteral("btnEditCustomTSAPlan"));
                    ASSERT_NE(edit, nullptr);
                    editButtonShown = !edit->isHidden();
                    EXPECT_TRUE(AnswerWindow<TPELXBaseForm>(
                        window, "frmCustomPensionPlans", [edit] { edit->click(); },
                        [&](TPELXBaseForm* aPlans)
                        {
                            opened << aPlans->windowTitle();
                            ClickClose(aPlans);
                        }));
                    ClickClose(aDialog);
                }));
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(editButtonShown);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Custom Retirement Plan Editor"),
                                   QStringLiteral("Custom Retirement Plan Editor")}));
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
}
