// The proposals frame's rows: withholding by display method and W-4 form,
// FICA, state rows by the state year, local tax rows, the Roth header and
// the banding of row groups.
#include "paycalc/PayCalcsRows.h"

#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks which rows, captions and bands the proposals frame shows for a given paycheck, without
// drawing the frame. Employer carries the settings that hide rows and the local taxes, Pay points
// to it, and the row functions read both and return plain structs. A test attaches Pay to Employer
// first, changes one setting at a time and asks for the rows again, because a returned struct does
// not follow later changes.
class PayCalcsRows : public ::testing::Test
{
protected:
    void SetUp() override { Employer.SetEditorMode(eemAdvanced); }
    // Pay lets go of the employer while both objects still exist.
    void TearDown() override { Pay.SetEmployer(nullptr); }
    void AddLocalTax(const QString& aName, TLocalTaxMethod aMethod, bool aInState)
    {
        TEmployerLocalTax* tax = Employer.LocalTaxes().Add();
        tax->SetTaxName(aName);
        tax->SetTaxMethod(aMethod);
        tax->SetIncludeInStateTax(aInState);
    }

    TEmployer Employer;
    TPaycheck Pay;
};

TEST_F(PayCalcsRows, WithholdingRowsFollowTheDisplayAndTheW4)
{
    Pay.SetEmployer(&Employer);
    // The starting state: current W-4, details shown, FICA and Medicare on rows of their own.
    TPayTaxRows r = PayTaxRows(Pay, ptdmDetails, fmvShowSeparately);
    EXPECT_FALSE(r.ShowTotals);
    EXPECT_TRUE(r.ShowMultipleJobs && r.ShowFedAddDeduct && r.ShowFedTaxButtons);
    EXPECT_EQ(r.FedStatusCaption, u"Federal Status"_s);
    EXPECT_TRUE(r.ShowFICA && r.ShowMedicare);
    EXPECT_FALSE(r.ShowFICAAndMedicare);

    // The earlier form counts allowances, so the caption names them, and the rows for multiple
    // jobs, added deductions and the tax buttons go. The display mode changes in the same call,
    // which merges FICA and Medicare into one row.
    Pay.SetFedUsePre2020W4(true);
    r = PayTaxRows(Pay, ptdmDetails, fmvOneValue);
    EXPECT_EQ(r.FedStatusCaption, u"Federal Status/Allowances"_s);
    EXPECT_FALSE(r.ShowMultipleJobs || r.ShowFedAddDeduct || r.ShowFedTaxButtons);
    EXPECT_TRUE(r.ShowFICAAndMedicare);
    EXPECT_FALSE(r.ShowFICA || r.ShowMedicare);

    // Total only: every withholding row hides, one total per column shows.
    r = PayTaxRows(Pay, ptdmTotal, fmvShowSeparately);
    EXPECT_TRUE(r.ShowTotals);
    for (bool shown : {r.ShowMultipleJobs, r.ShowFedAddDeduct, r.ShowFedStatus, r.ShowFedAddTax, r.ShowFedTax,
                       r.ShowBracketAndTotal, r.ShowFICAAndMedicare, r.ShowFICA, r.ShowMedicare})
        EXPECT_FALSE(shown);
    // With totals only, the state rows hide even when no state year is passed.
    EXPECT_FALSE(PayStateRows(Pay, nullptr, ptdmTotal).Show);
    EXPECT_FALSE(ShowLocalTaxGroups(Pay, ptdmTotal));

    // FICA hidden by the employer: Medicare alone.
    Employer.HiddenFields().SetHideFICA(true);
    // The mode still asks for one combined value, but with FICA hidden there is nothing to
    // combine, so Medicare gets its own row.
    r = PayTaxRows(Pay, ptdmDetails, fmvOneValue);
    EXPECT_FALSE(r.ShowFICAAndMedicare || r.ShowFICA);
    EXPECT_TRUE(r.ShowMedicare);
}

TEST_F(PayCalcsRows, StateRowsFollowTheStateYear)
{
    Pay.SetEmployer(&Employer);
    TTaxYear year(1, u"2026"_s);
    year.ShowStatusPrompt = true;
    TPayStateRows r = PayStateRows(Pay, &year, ptdmDetails);
    EXPECT_TRUE(r.Show && r.ShowStatusAllow && r.ShowStatus);
    EXPECT_FALSE(r.ShowAllow);
    EXPECT_EQ(r.StatusAllowCaption, u"State Status/Allowances"_s);
    EXPECT_FALSE(r.ShowAddAllow);

    // A prompt of the year's own replaces the default caption, with the spaces around it trimmed.
    year.SetStatusAllowPrompt(u"  Exemptions "_s);
    year.AddAllow = true;
    r = PayStateRows(Pay, &year, ptdmDetails);
    EXPECT_EQ(r.StatusAllowCaption, u"Exemptions"_s);
    EXPECT_TRUE(r.ShowAddAllow);
    EXPECT_EQ(r.AddAllowCaption, u"State Additional Allowances"_s);

    // The employer's setting wins over a year that would show its rows.
    Employer.HiddenFields().SetHideStateTaxes(true);
    EXPECT_FALSE(PayStateRows(Pay, &year, ptdmDetails).Show);
}

TEST_F(PayCalcsRows, LocalTaxRowsOfTheEmployer)
{
    struct Case
    {
        const char* Label;
        std::vector<std::tuple<QString, TLocalTaxMethod, bool>> Taxes;
        QStringList Captions;
        bool Heading;
        int Indent;
        bool Groups;
    };
    // A tax inside the state tax gets no caption. In the third row School is left out of the
    // captions, yet the heading shows and the indent is 40 instead of 20. In the last row School
    // is alone, so the indent is 20 but no group shows.
    const Case cases[] = {
        {"none", {}, {}, false, 0, false},
        {"one", {{u"City"_s, ltmPercentOfGross, false}}, {u"City"_s}, false, 20, true},
        {"two, one inside the state tax",
         {{u"City"_s, ltmPercentOfGross, false}, {u"School"_s, ltmPercentOfState, true}},
         {u"City"_s},
         true,
         40,
         true},
        {"only a tax inside the state tax", {{u"School"_s, ltmPercentOfState, true}}, {}, false, 20, false},
    };
    for (const Case& c : cases)
    {
        // Pay is detached while the tax list is emptied and refilled, then attached to the
        // finished list, so no case sees taxes of the one before.
        Pay.SetEmployer(nullptr);
        Employer.LocalTaxes().Clear();
        for (const auto& [name, method, inState] : c.Taxes)
            AddLocalTax(name, method, inState);
        Pay.SetEmployer(&Employer);
        const TPayLocalTaxRows r = PayLocalTaxRows(Pay);
        EXPECT_EQ(r.Captions, c.Captions) << c.Label;
        EXPECT_EQ(r.Heading, c.Heading) << c.Label;
        EXPECT_EQ(r.CaptionIndent, c.Indent) << c.Label;
        EXPECT_EQ(ShowLocalTaxGroups(Pay, ptdmDetails), c.Groups) << c.Label;
    }
}

TEST_F(PayCalcsRows, RothHeaderAndBanding)
{
    EXPECT_EQ(RothHeader(1), u"Roth"_s);
    EXPECT_EQ(RothHeader(2), u"Roths"_s);

    const std::vector<bool> all{true, true, true, true};
    // The second argument is the shade of the first visible band; with false, no band is shaded at
    // all.
    EXPECT_EQ(AlternateBands(all, false), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(AlternateBands(all, true), (std::vector<bool>{true, false, true, false}));
    // A hidden band (summer pay) takes no turn: the later bands shift.
    EXPECT_EQ(AlternateBands({true, false, true, true}, true), (std::vector<bool>{true, false, false, true}));
}

}   // namespace
