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

}   // namespace

TEST_F(MasterEmployerWindowTest, TheRibbonButtonAndACalculatorOpenTheEmployerFileEditor)
{
    bool ran = false;
    QStringList opened;
    const int code = RunScript(
        [&](TfrmMaster* window)
        {
            QAction* command = window->findChild<QAction*>(QStringLiteral("dxblbEmployerFile"));
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->text(), "Employer Files..");
            EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
            EXPECT_TRUE(command->isEnabled());
            TRibbonGroup* group =
                qobject_cast<TRibbonGroup*>(window->Ribbon()->FindTab("rbntSetup")->Groups().first());
            ASSERT_NE(group, nullptr);
            EXPECT_NE(group->ButtonFor(command), nullptr);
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
            QAction* command = window->findChild<QAction*>(QStringLiteral("dxblbCustomRetirementPlan"));
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->text(), "Retirement Plans...");
            EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Shift+Ctrl+P")));
            EXPECT_TRUE(command->isEnabled());
            TRibbonGroup* group =
                qobject_cast<TRibbonGroup*>(window->Ribbon()->FindTab("rbntSetup")->Groups().first());
            ASSERT_NE(group, nullptr);
            EXPECT_NE(group->ButtonFor(command), nullptr);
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
