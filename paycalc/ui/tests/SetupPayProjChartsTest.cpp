// The projection chart options page on the agent's settings text: the
// colour count's limits and new rows, the stored colours left alone under
// the default colours, substitutes of stored values out of range, the two
// default buttons and what each choice enables.
#include "paycalc/ui/SetupPayProjCharts.h"

#include "gap/ui/tests/GapSetupPageTest.h"

#include "core/types/IniFiles.h"
#include "paycheck/PaySetup.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "reports/ui/SetupPrintingColorTheme.h"

#include <QBuffer>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tests put settings text into the config, let the page load it, work its controls or its colour
// grid, and read the result from Projection(), the settings object in the config. Edits stay in
// the page until SaveSettings; the two default buttons are the exception and change the settings
// at once.
class PayProjChartOptionsPage : public GapSetupPageTest
{
protected:
    PayProjChartOptionsPage() : GapSetupPageTest(PaycheckSettingsRegistrations()) {}

    // ASSERT_TRUE needs a function that returns void, and its failure leaves only this helper, not
    // the calling test.
    static void LoadSettingsText(const QByteArray& aText)
    {
        QBuffer buffer;
        // QBuffer ignores setData once it is open, so the text goes in first.
        buffer.setData(aText);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        GetConfig()->LoadFromStream(&buffer);
    }
    static TPayProjSetup& Projection() { return GetConfigAs<TPaySetup>(u"Paycheck"_s)->Projection(); }
    // The fixed rows, from the primary account to the grouped distribution, come first in the
    // grid; what remains are the other accounts.
    static int OtherRows(const TfrmSetupPayProj& aPage)
    {
        return aPage.CustomColors()->rowCount() - TfrmSetupPayProj::FixedColorRows;
    }
    // Imitates typing. ValidateEdit applies the limits to the text as leaving the field would; an
    // empty text goes through Clear, which has a result of its own.
    static void TypeCount(TfrmSetupPayProj& aPage, const QString& aText)
    {
        if (aText.isEmpty())
            aPage.spnOtherActColorCount->Clear();
        else
        {
            aPage.spnOtherActColorCount->SetText(aText);
            aPage.spnOtherActColorCount->ValidateEdit();
        }
    }
    // Rows 0 to 4 are the fixed colours, so other account n, counted from 1, is in row n + 4.
    static int RowColor(const TfrmSetupPayProj& aPage, int aRow)
    {
        return aPage.CustomColors()->Rows().at(static_cast<std::size_t>(aRow)).Color;
    }
    // The page set to the agent's own colours, loaded.
    static void OwnColors(TfrmSetupPayProj& aPage)
    {
        // Colour method 1 is the customized one, and switching the defaults off makes the stored
        // colours count. The three other accounts land in rows 5, 6 and 7 as 11, 22 and 33.
        LoadSettingsText("[PayProj]\r\nUseDefaultCustomColors=0\r\nColorMethod=1\r\nOtherActCount=3\r\n"
                         "OtherActClr1=11\r\nOtherActClr2=22\r\nOtherActClr3=33\r\n");
        aPage.LoadSettings();
    }
};

TEST_F(PayProjChartOptionsPage, RegisteredUnderItsPath)
{
    RegisterSetupPayProjPage();
    ExpectRegisteredAs("TfrmSetupPayProj", "Paycheck:Projection's Chart Options");
    TfrmSetupPayProj page;
    EXPECT_EQ(page.property("HelpContext").toInt(), 67800);
    EXPECT_EQ(page.btnAssignArrayDefaults->text(), u"Assigned\nDefaults"_s);
    EXPECT_EQ(page.btnAssignCustomDefaults->text(), u"Assigned\nDefaults"_s);
    // Highlighting the primary account, or no highlight.
    EXPECT_EQ(page.icbHighlightOption->ItemCount(), 2);
}

TEST_F(PayProjChartOptionsPage, ColorRowsAreNamedByTheirAccount)
{
    // Row numbers start at 0 and account numbers at 1: row 13 is 13 - 5 + 1 = 9. The list covers
    // each fixed row and two of the numbered ones.
    const std::pair<int, const char*> rows[] = {{0, "Primary Account"},        {1, "Primary Roth Account"},
                                                {2, "Secondary Account"},      {3, "Secondary Roth Account"},
                                                {4, "Grouped Distribution"},   {5, "Other Account #1"},
                                                {13, "Other Account #9"}};
    for (const auto& [row, caption] : rows)
        EXPECT_EQ(TfrmSetupPayProj::ColorRowCaption(row), QString::fromLatin1(caption)) << row;
}

TEST_F(PayProjChartOptionsPage, TheOtherColorCountStaysWithinItsLimits)
{
    struct Case
    {
        const char* Typed;
        int Rows;
    };
    // The count is held between 3 and 29: 40 becomes 29 and 1 becomes 3, while 12 and 29 stay. An
    // emptied field gives 5, neither the lower limit nor the stored count.
    const Case cases[] = {{"40", 29}, {"", 5}, {"1", 3}, {"12", 12}, {"29", 29}};
    for (const Case& c : cases)
    {
        // A new page for each case starts from the three stored colours, so no count carries over
        // from the case before.
        TfrmSetupPayProj page;
        OwnColors(page);
        TypeCount(page, QString::fromLatin1(c.Typed));
        EXPECT_EQ(OtherRows(page), c.Rows) << '"' << c.Typed << '"';
    }
}

TEST_F(PayProjChartOptionsPage, NewRowsTakeTheBuiltInColorsAndFewerKeepTheFirst)
{
    TfrmSetupPayProj page;
    OwnColors(page);
    ASSERT_EQ(OtherRows(page), 3);
    TypeCount(page, u"12"_s);
    const QList<TPayColor>& builtIn = TPayProjSetup::BuiltInOtherActClrs();
    EXPECT_EQ(RowColor(page, 5), 11) << "existing rows keep their colours";
    EXPECT_EQ(RowColor(page, 7), 33);
    // The ten built-in colours are repeated for longer lists: index 9 takes the last, index 10 the
    // first again and index 11 the second. A new row takes the colour of its own position, so the
    // first one added here, index 3, gets the fourth colour.
    for (int index = 3; index <= 11; ++index)
        EXPECT_EQ(RowColor(page, 5 + index), builtIn.at(index % 10)) << "other account index " << index;
    EXPECT_EQ(page.CustomColors()->Rows().back().Account, u"Other Account #12"_s);

    TypeCount(page, u"4"_s);
    // Rows are cut from the end: of twelve, the first four remain with the colours they had.
    ASSERT_EQ(OtherRows(page), 4);
    EXPECT_EQ(RowColor(page, 5), 11);
    EXPECT_EQ(RowColor(page, 8), builtIn.at(3));

    page.SaveSettings();
    TPayProjSetup& p = Projection();
    ASSERT_EQ(p.OtherActCount(), 4);
    EXPECT_EQ(p.GetOtherActClrs(0), 11);
    EXPECT_EQ(p.GetOtherActClrs(3), builtIn.at(3));
}

TEST_F(PayProjChartOptionsPage, DefaultColorsLeaveTheStoredColorsUnchanged)
{
    TfrmSetupPayProj page;
    OwnColors(page);
    page.lcbUseDefaultCustomColors->setChecked(true);
    // The grid shows the stored colours, but edits no longer count.
    page.CustomColors()->setData(page.CustomColors()->index(0, 1), 4242, Qt::EditRole);
    // With the defaults in force, neither this count nor the edit above may reach the settings.
    TypeCount(page, u"20"_s);
    page.SaveSettings();

    TPayProjSetup& p = Projection();
    EXPECT_TRUE(p.UseDefaultCustomColors());
    // The settings are written out and read back as text because the getters answer with built-in
    // colours while the defaults are on, which would hide a change to the stored ones. The
    // fallback of -1 exposes a missing key.
    TMemIniFile ini;
    p.SaveSettings(ini);
    EXPECT_EQ(ini.ReadInteger(u"PayProj"_s, u"OtherActCount"_s, -1), 3);
    EXPECT_EQ(ini.ReadInteger(u"PayProj"_s, u"OtherActClr2"_s, -1), 22);
    // The loaded text had no primary colour, so the built-in one is written, and not the 4242
    // typed into the grid.
    EXPECT_EQ(ini.ReadInteger(u"PayProj"_s, u"PrimaryColor"_s, -1), TPayProjSetup::BuiltInPrimaryClr);
    EXPECT_EQ(p.PrimaryClr(), TPayProjSetup::BuiltInPrimaryClr);
}

TEST_F(PayProjChartOptionsPage, OwnColorsAreSavedFromTheGrid)
{
    TfrmSetupPayProj page;
    OwnColors(page);
    EXPECT_FALSE(page.lcbUseDefaultCustomColors->isChecked());
    EXPECT_EQ(RowColor(page, 6), 22);
    TColumnModel<TPayProjColorRow>* grid = page.CustomColors();
    // Column 1 holds the colour. Row 0 is the primary account, row 4 the grouped distribution and
    // row 6 the second other account, index 1 in the settings.
    ASSERT_TRUE(grid->setData(grid->index(0, 1), 4242, Qt::EditRole));
    ASSERT_TRUE(grid->setData(grid->index(4, 1), 77, Qt::EditRole));
    ASSERT_TRUE(grid->setData(grid->index(6, 1), 99, Qt::EditRole));
    page.SaveSettings();
    TPayProjSetup& p = Projection();
    EXPECT_EQ(p.PrimaryClr(), 4242);
    EXPECT_EQ(p.GroupedDistClr(), 77);
    EXPECT_EQ(p.GetOtherActClrs(1), 99);
    EXPECT_EQ(p.ColorMethod(), ppcmCustomize);
}

TEST_F(PayProjChartOptionsPage, StoredValuesOutOfRangeShowTheirSubstitutes)
{
    struct Case
    {
        const char* Label;
        QByteArray Text;
        bool CustomizeChecked;
        const char* Highlight;
        bool HighlightColorEnabled;
    };
    // An unknown value isn't treated like a missing one. With nothing stored the primary account
    // is highlighted, but highlight 3 turns into no highlight. Method 5 falls back to the colour
    // array, as does a missing method.
    const Case cases[] = {
        {"nothing stored", "", false, "Highlight Primary Account", true},
        {"method 5, highlight 3", "[PayProj]\r\nColorMethod=5\r\nHighlightOption=3\r\n", false, "Do not highlight",
         false},
        {"customized, no highlight", "[PayProj]\r\nColorMethod=1\r\nHighlightOption=0\r\n", true, "Do not highlight",
         false},
    };
    for (const Case& c : cases)
    {
        LoadSettingsText(c.Text);
        TfrmSetupPayProj page;
        page.LoadSettings();
        EXPECT_EQ(page.lrbCustomizeColors->isChecked(), c.CustomizeChecked) << c.Label;
        EXPECT_EQ(page.lrbUseColorArray->isChecked(), !c.CustomizeChecked) << c.Label;
        // The page is never shown, so isVisible() would be false for both groups; isHidden() tells
        // which one the page itself has hidden. One of the two is shown in each case.
        EXPECT_EQ(page.lgCustomChartColors->isHidden(), !c.CustomizeChecked) << c.Label;
        EXPECT_EQ(page.lgColorArray->isHidden(), c.CustomizeChecked) << c.Label;
        EXPECT_EQ(page.icbHighlightOption->currentText(), QString::fromLatin1(c.Highlight)) << c.Label;
        EXPECT_EQ(page.ccbColorArrayHighlight->isEnabled(), c.HighlightColorEnabled) << c.Label;
    }
}

TEST_F(PayProjChartOptionsPage, ChoicesEnableTheirEditors)
{
    TfrmSetupPayProj page;
    // No text is loaded first, so these are the states under the built-in settings: defaults in
    // use, and the editors for own colours disabled.
    page.LoadSettings();
    EXPECT_TRUE(page.lcbProjectRetirePercent->isChecked());
    EXPECT_TRUE(page.lcbUseDefaultCustomColors->isChecked());
    EXPECT_FALSE(page.spnOtherActColorCount->isEnabled());
    EXPECT_FALSE(page.tvwCustomColors->isEnabled());
    EXPECT_FALSE(page.btnAssignCustomDefaults->isEnabled());
    EXPECT_FALSE(page.ccbCTWSeries->isEnabled());

    page.lrbCustomizeColors->setChecked(true);
    EXPECT_FALSE(page.lgCustomChartColors->isHidden());
    EXPECT_TRUE(page.lgColorArray->isHidden());
    // Clearing this box is what opens the count, the grid and the button, as their values have no
    // effect while the defaults are in use.
    page.lcbUseDefaultCustomColors->setChecked(false);
    EXPECT_TRUE(page.spnOtherActColorCount->isEnabled());
    EXPECT_TRUE(page.tvwCustomColors->isEnabled());
    EXPECT_TRUE(page.btnAssignCustomDefaults->isEnabled());
    page.lcbUseCustomCTWColor->setChecked(true);
    EXPECT_TRUE(page.ccbCTWSeries->isEnabled());
    page.icbHighlightOption->SetEditValue(static_cast<int>(pphoNone));
    // A highlight colour has no use without a highlight, so its editor follows the option.
    EXPECT_FALSE(page.ccbColorArrayHighlight->isEnabled());
}

TEST_F(PayProjChartOptionsPage, DefaultButtonsActOnTheSettingsAtOnce)
{
    // Highlight option, highlight colour, array start, primary colour and count are all stored
    // with values other than their defaults, so each reset below is visible.
    LoadSettingsText("[PayProj]\r\nHighlightOption=0\r\nColorArrayHighlight=123\r\nColorArrayLo=1\r\n"
                     "UseDefaultCustomColors=0\r\nColorMethod=1\r\nPrimaryColor=5\r\nOtherActCount=3\r\n");
    TfrmSetupPayProj page;
    page.LoadSettings();
    // Refers to the object inside the config, so the checks after each click see a change that no
    // SaveSettings has made.
    TPayProjSetup& p = Projection();

    page.btnAssignArrayDefaults->click();
    EXPECT_EQ(p.HighlightOption(), pphoPrimaryAct) << "before the page is saved";
    EXPECT_EQ(p.HighlightColor(), TPayProjSetup::BuiltInHighlightColor);
    EXPECT_EQ(p.ColorArrayLo(), TPayProjSetup::BuiltInColorArrayLo);
    // The controls are refreshed too; otherwise a later save would write the old values over the
    // defaults.
    EXPECT_EQ(page.icbHighlightOption->EditValue().toInt(), static_cast<int>(pphoPrimaryAct));
    EXPECT_EQ(page.ccbColorArrayHighlight->Color(), static_cast<TColor>(TPayProjSetup::BuiltInHighlightColor));

    page.btnAssignCustomDefaults->click();
    EXPECT_EQ(p.PrimaryClr(), TPayProjSetup::BuiltInPrimaryClr);
    // One row for each of the ten built-in colours. The settings, the grid and the count field
    // must agree on it, since the grid's length follows the count.
    EXPECT_EQ(p.OtherActCount(), 10);
    EXPECT_EQ(OtherRows(page), 10);
    EXPECT_EQ(RowColor(page, 0), TPayProjSetup::BuiltInPrimaryClr);
    EXPECT_EQ(page.spnOtherActColorCount->Value(), 10);
}

TEST_F(PayProjChartOptionsPage, TheCostOfWaitingColorRoundTrips)
{
    TfrmSetupPayProj page;
    page.LoadSettings();
    // Checked first, because the colour editor is enabled only while this box is on.
    page.lcbUseCustomCTWColor->setChecked(true);
    page.ccbCTWSeries->SetColor(255);
    page.lcbProjectRetirePercent->setChecked(false);
    page.SaveSettings();
    // Read after SaveSettings, which carries all three choices from the controls into the
    // settings.
    TPayProjSetup& p = Projection();
    EXPECT_TRUE(p.UseCustomCTWColor());
    EXPECT_EQ(p.CTWColor(), 255);
    EXPECT_FALSE(p.ShowProjRetireIncomePercent());
}

}   // namespace
