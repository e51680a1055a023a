// The input column on a paycheck of 2,000.00 every two weeks (tables built
// in memory): what shows without and with an employer, the Form W-4 box,
// the date-of-employment range, and the editors written back.
#include "paycalc/ui/PayDataInput.h"

#include "BiweeklyPaycheckTestSupport.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycalc/ui/PaycheckContribMethod.h"
#include "paycalc/ui/PaycheckItemValues.h"
#include "paycheck/PaySetup.h"
#include "paycheck/PaycheckPrompts.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture that joins the base class's paycheck and employer to an input frame. A test changes
// Pay() or Employer first, then calls MakeFrame(), so that the frame loads the prepared state;
// changes made later need LoadClient() or EmployerFileChanged() to reach the editors.
class PayDataInputFrame : public TBiweeklyPaycheckTest
{
protected:
    void SetUp() override
    {
        TBiweeklyPaycheckTest::SetUp();
        // The configuration is global, so it is dropped and loaded afresh with no stream to read
        // from. The settings classes are registered before the load, and TearDown() frees the
        // configuration again so that no test passes settings to the next.
        FreeConfig();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        GetConfig()->LoadFromStream(nullptr);
        // Matches the "Acme" entry that MakeFrame() lists, which lets the employer box find the
        // paycheck's employer.
        Employer.SetEmployerID(7);
        for (int cs = 0; cs < 2; ++cs)
            for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
            {
                // The first slot is the base class's paycheck, the one tests read through Pay().
                // The other slots get paychecks of their own, so the frame receives a full table
                // without null pointers.
                if (cs == 0 && t == 0)
                {
                    Checks[cs][t] = &Pay();
                    continue;
                }
                Others.push_back(std::make_unique<TPaycheck>());
                Checks[cs][t] = Others.back().get();
            }
    }
    void TearDown() override
    {
        // The frame was given raw pointers to the paychecks, so it is destroyed before them, and
        // the configuration and the base fixture go last.
        Frame.reset();
        Others.clear();
        FreeConfig();
        TBiweeklyPaycheckTest::TearDown();
    }
    TframePaycheckData& MakeFrame()
    {
        Frame = std::make_unique<TframePaycheckData>(nullptr, Checks);
        // The names are deliberately out of alphabetical order, so that a test can tell a sorted
        // box from one that keeps the list's order. The callback has to be in place before
        // EmployerListChanged() asks for the list.
        Frame->EmployerNames = [] { return QList<QPair<QString, int>>{{u"Zeta Schools"_s, 9}, {u"Acme"_s, 7}}; };
        Frame->EmployerListChanged();
        Frame->SetActivePerson(csClient);
        return *Frame;
    }
    // A check box has no layout item of its own.
    static bool Shown(QWidget* aControl)
    {
        const TLayoutItem* item = LayoutItemOf(aControl);
        // Asks isHidden() rather than isVisible(): most tests never show the frame, and a child of
        // an unshown parent is never visible, even when nothing has hidden it.
        return item ? !item->isHidden() : !aControl->isHidden();
    }

    // Owns the paychecks that Checks only points to, apart from the first slot.
    std::vector<std::unique_ptr<TPaycheck>> Others;
    TPaycheckCalcs Checks{};
    std::unique_ptr<TframePaycheckData> Frame;
};

TEST_F(PayDataInputFrame, PictureOfTheColumn)
{
    TframePaycheckData& f = MakeFrame();
    // Set on the paycheck after the frame was built, hence the LoadClient() that follows.
    Pay().SetDOB(EncodeDate(1970, 3, 1));
    f.LoadClient();
    f.show();
    QApplication::processEvents();
    f.resize(f.sizeHint().width() + 40, f.sizeHint().height());
    QApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    // Fails only if the picture can't be saved; its content is not compared with anything.
    EXPECT_TRUE(f.grab().save(QStringLiteral(PELX_ARTIFACTS_DIR) + u"/calculator-paycheck-input-column.png"_s));
}

TEST_F(PayDataInputFrame, WithoutAnEmployerOnlyTheEmployerBoxRemains)
{
    Pay().SetEmployer(nullptr);
    TframePaycheckData& f = MakeFrame();
    EXPECT_FALSE(f.dteDOB->isEnabled());
    EXPECT_FALSE(f.curIncome->isEnabled());
    EXPECT_FALSE(f.lgFederalWithholding->isEnabled());
    EXPECT_TRUE(f.lgStateWithholding->isHidden());
    EXPECT_TRUE(f.lgAfterTax->isHidden());
    EXPECT_TRUE(f.lgRoths->isHidden());
    QStringList errors;
    EXPECT_FALSE(f.DataValid(&errors));
    // Compares the whole list, so a second message would fail the test too.
    EXPECT_EQ(errors, QStringList{u"Employer File not selected"_s});
}

TEST_F(PayDataInputFrame, EmployerBoxListsByNameAndShowsTheEmployer)
{
    TframePaycheckData& f = MakeFrame();
    ASSERT_EQ(f.icbEmployer->ItemCount(), 2);
    // Acme was given second and Zeta Schools first; index 0 proves the sorting.
    EXPECT_EQ(f.icbEmployer->Item(0).Description, u"Acme"_s);
    EXPECT_EQ(f.EmployerID(), 7);
    EXPECT_TRUE(f.DataValid());
    EXPECT_TRUE(f.dteDOB->isEnabled());
    EXPECT_FALSE(f.dteDOB->HasValue()) << "no date of birth on the paycheck";
    EXPECT_FALSE(f.lgStateWithholding->isHidden());
    EXPECT_EQ(f.lliRothAccountsHeader->text(), u"Roth Accounts"_s);
}

TEST_F(PayDataInputFrame, PreFormBoxSwapsTheW4Inputs)
{
    TframePaycheckData& f = MakeFrame();
    int told = 0;
    // Attached after MakeFrame(), so only the click on the box is counted, not the first load.
    f.OnFederalConfigChanged = [&](QObject*) { ++told; };
    ASSERT_TRUE(Shown(f.chkFedUsePre2020W4)) << "the settings prompt for the form";
    EXPECT_FALSE(Shown(f.spnFedAllow));
    EXPECT_TRUE(Shown(f.chkFedMultiJobs));
    EXPECT_TRUE(Shown(f.curFedAddDeduct));
    f.chkFedUsePre2020W4->setChecked(true);
    EXPECT_TRUE(Shown(f.spnFedAllow));
    EXPECT_FALSE(Shown(f.chkFedMultiJobs));
    EXPECT_FALSE(Shown(f.curFedAddDeduct));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(Pay().FedUsePre2020W4());
}

TEST_F(PayDataInputFrame, DateOfEmploymentKeptInItsRange)
{
    TframePaycheckData& f = MakeFrame();
    // The early date goes in before the date of birth, so it is the change of birth date that must
    // pull it into range. Born 1 March 1970, the earliest date is the 15th birthday, 1 March 1985,
    // and the latest the 90th, 1 March 2060.
    f.dteDOE->SetDate(EncodeDate(1980, 1, 1));
    f.dteDOB->SetDate(EncodeDate(1970, 3, 1));
    EXPECT_EQ(f.dteDOE->Date(), EncodeDate(1985, 3, 1));
    EXPECT_EQ(f.dteDOE->Properties().MaxDate(), EncodeDate(2060, 3, 1));
}

TEST_F(PayDataInputFrame, EditorsAreWrittenBackOnEveryChange)
{
    TframePaycheckData& f = MakeFrame();
    EXPECT_DOUBLE_EQ(f.curIncome->Value(), 2000);
    int changed = 0;
    f.OnDataChanged = [&](QObject*) { ++changed; };
    f.curIncome->SetValue(2500);
    EXPECT_EQ(Pay().Income(), Currency(2500));
    f.curFedAddTax->SetValue(12.5);
    EXPECT_EQ(Pay().FedAddTx(), Currency(12.5));
    f.curAfterTax->SetValue(40);
    EXPECT_EQ(Pay().AfterTaxValue(), Currency(40));
    // Three edits, one notification each.
    EXPECT_EQ(changed, 3);
    // Loading the paycheck again fires nothing.
    f.LoadClient();
    EXPECT_EQ(changed, 3);
}

TEST_F(PayDataInputFrame, TypedLocalTaxValueSurvivesTheEmployerBeingReRead)
{
    TEmployerLocalTax* city = Employer.LocalTaxes().Add();
    city->SetTaxName(u"City"_s);
    city->SetTaxMethod(ltmPercentOfGross);
    city->SetPromptUser(true);
    city->SetTaxPrompt(u"&City Rate"_s);
    TEmployerLocalTax* county = Employer.LocalTaxes().Add();
    county->SetTaxName(u"County"_s);
    // County is left without a prompt, so it must not get an editor.
    county->SetTaxMethod(ltmPercentOfGross);
    // The taxes were added after the paycheck had its employer; detaching and attaching it again
    // makes the paycheck rebuild its own list from them.
    Pay().SetEmployer(nullptr);
    Pay().SetEmployer(&Employer);
    TframePaycheckData& f = MakeFrame();
    ASSERT_EQ(f.LocalTaxEditors().size(), 1) << "only the prompted tax";
    TCurrencyEdit* editor = f.LocalTaxEditors()[0].Editor;
    // The ampersand of the prompt marks a shortcut key and must not appear in the caption.
    EXPECT_EQ(LayoutItemOf(editor)->Caption(), u"City Rate"_s);
    EXPECT_FALSE(f.lgLocalTaxes->isHidden());
    editor->SetValue(1.5);
    ASSERT_NE(Pay().LocalTaxes().GetByName(u"City"_s), nullptr);
    EXPECT_DOUBLE_EQ(Pay().LocalTaxes().GetByName(u"City"_s)->Value(), 1.5);

    // The employer file is read again: the paycheck's taxes are rebuilt,
    // the typed rate stays in the new editor.
    Pay().SetEmployer(nullptr);
    Pay().SetEmployer(&Employer);
    f.EmployerFileChanged();
    // The editor is fetched again, because the old pointer belongs to the set that was replaced.
    ASSERT_EQ(f.LocalTaxEditors().size(), 1);
    EXPECT_DOUBLE_EQ(f.LocalTaxEditors()[0].Editor->Value(), 1.5);

    Employer.HiddenFields().SetHideLocalTaxes(true);
    f.EmployerFileChanged();
    EXPECT_TRUE(f.LocalTaxEditors().isEmpty());
    EXPECT_TRUE(f.lgLocalTaxes->isHidden());
}

TEST_F(PayDataInputFrame, ContributionMethodWindowSwitchesThePlanEditor)
{
    Pay().SetTSAContribConfig(pccDollar);
    TframePaycheckData& f = MakeFrame();
    EXPECT_TRUE(Shown(f.curTSADollar));
    EXPECT_FALSE(Shown(f.curTSAPercent));
    int funds = 0;
    f.OnRetireFundsChanged = [&](QObject*) { ++funds; };
    f.PopupContribMethod(f.curTSADollar);
    TfrmPayContribMethod* w = f.ContribMethodWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->lrbDollar->isChecked());
    w->lrbPercent->setChecked(true);
    w->btnOK->click();
    // Runs the event loop briefly, so that work queued by the click is done before the checks.
    QTest::qWait(20);
    EXPECT_EQ(funds, 1);
    EXPECT_EQ(Pay().TSAContribConfig(), pccPercent);
    EXPECT_TRUE(Shown(f.curTSAPercent));
    EXPECT_FALSE(Shown(f.curTSADollar));

    // The 457 editor opens the window for the 457 plan; the same method
    // again changes nothing.
    f.PopupContribMethod(f.cur457Dollar);
    // The window pointer is not fetched again: the test relies on one window serving both plans.
    w->btnOK->click();
    QTest::qWait(20);
    EXPECT_EQ(funds, 1);
}

TEST_F(PayDataInputFrame, SectionItemsTotalShowsInItsEditor)
{
    TframePaycheckData& f = MakeFrame();
    Pay().AfterTaxItems().Add(u"Union Dues"_s, Currency(20));
    Pay().AfterTaxItems().Add(u"Parking"_s, Currency(12.5));
    f.btnAfterTaxItems->click();
    ASSERT_NE(f.ItemsWindow(), nullptr);
    EXPECT_FALSE(f.ItemsWindow()->ShowMoveTo125Column()) << "the input column moves nothing";
    // Closing with OK carries the total to the editor and the paycheck: 20 + 12.50 = 32.50.
    f.ItemsWindow()->btnOK->click();
    EXPECT_DOUBLE_EQ(f.curAfterTax->Value(), 32.5);
    EXPECT_EQ(Pay().AfterTaxValue(), Currency(32.5));
}

}   // namespace
