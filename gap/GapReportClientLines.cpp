/*
 * Turns the figures of a retirement case into the prompt-and-value lines that the gap report
 * prints as its client data. AddClientDataLines empties the record list and runs the builders in
 * print order: each person's data, income need, investments, projected balances and the CSRS
 * offset. Every builder sets a header and sub header on the shared list before it adds the lines
 * that belong under them, so the order of these calls is the layout. Figures are read from the
 * accounts and models as they stand, so the case must have been calculated before. Contribution,
 * payout and retirement-plan lines come from the builders in GapReportAccountLines.h.
 */
#include "gap/GapReportClientLines.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/FormatPictures.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/PercentNeedModel.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/RetireCalcSettings.h"
#include "federal/FedAccountIntf.h"
#include "federal/FedDeposits.h"
#include "federal/FederalAccount.h"
#include "federal/TSPAccount.h"
#include "gap/GapReportAccountLines.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/SSAccount.h"
#include "plans/model/AccountTypes.h"

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The trimmed percent and number with at most that many decimals.
QString (*const Pct)(double, int) = &FormatTrimmedPercent;
QString (*const Num)(double, int) = &FormatTrimmedValue;

// Differs from AgeShort just in the first flag. The long form serves lines with a single value;
// the short form serves the Today and Retirement columns, where two ages share a row.
QString AgeLong(double aYears)
{
    return YearsMonthsDescription(false, false, true, aYears);
}

QString AgeShort(double aYears)
{
    return YearsMonthsDescription(true, false, true, aYears);
}

QString YesNo(bool aValue)
{
    return aValue ? u"Yes"_s : u"No"_s;
}

// Compares with a tolerance so that floating-point noise does not count as a difference: 3 and
// 3.00005 are taken as equal, 3 and 3.001 are not. The callers use it to decide whether a rate
// deserves a line of its own.
bool Differ(double a, double b)
{
    return std::abs(a - b) > 0.0001;
}

// Starts at index 0 for January, while the case counts months from 1, so readers must subtract one
// after checking the range.
const std::array<const char*, 12> MonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};

// Puts the entered figure of the chosen method into the text, so 2.5 added years read "IRS Tables
// plus 2.5 years". The switch has no default; a value outside the four methods drops through to
// "Error".
QString LifeExpectMethodText(TRetirePersonBase& p)
{
    switch (p.RetireLifeExpectMethod())
    {
    case lemIRSTables: return u"IRS Tables"_s;
    case lemIRSTablesPlusYears: return u"IRS Tables plus "_s + Num(p.RetireLifeExpectAddYears(), 2) + u" years"_s;
    case lemAge: return u"Specify Age ("_s + Num(p.RetireLifeExpectAgeData(), 2) + u')';
    case lemPercentile: return u"Percentile ("_s + Pct(p.RetireLifeExpectProb(), 4) + u')';
    }
    return u"Error"_s;
}

const QString SSEstimateNote =
    u"The income for Social Security in retirement is estimated by the software.  The actual value may vary "
    "significantly.  A better estimate may be available from the Social Security Administration\u2019s website."_s;

// Describes how the benefit is started and valued. The sub header is set before the early return,
// so the note about an excluded benefit still stands under "Social Security".
void AddSocialSecurityLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, TRetireCalcs& aCalcs,
                            TRetirePersonBase& aPerson)
{
    aLines.SetSubHeader(u"Social Security"_s);
    // The benefit account is reached through TRetirePerson, so a person of another class leaves ss
    // null and is reported like one without Social Security. The null test must stay first in the
    // condition below, since the others dereference ss.
    auto* person = dynamic_cast<TRetirePerson*>(&aPerson);
    TSocialSecurityAct* ss = person ? &person->SocialSecurity() : nullptr;
    if (!ss || ss->StartMethod() == sssmNone || ss->StartMethod() == sssmScenario)
    {
        // The calculator's scenarios describe themselves on their own
        // report; here the benefit counts as not estimated.
        aLines.Add(aGDG, gartNotation, u"Social Security not included in calculation"_s);
        return;
    }
    // The start method is used directly as the index, so the names must stay in the order of the
    // enum, and a new start method needs its name here. The value names further down follow the
    // same rule.
    static const std::array<const char*, 5> startNames = {"Do Not Calculate", "Retirement or 62 (Latter of)",
                                                          "Age No Penalty Occurs", "Specified Age",
                                                          "Orrivan Social Security Models"};
    aLines.Add(aGDG, u"Payments Start At"_s, QString::fromLatin1(startNames[ss->StartMethod()]));
    if (aCalcs.HasSpouse())
        aLines.Add(aGDG, u"Includes Survivor Benefits"_s, YesNo(ss->IncludeSurvivorBenes()));
    // An entered age prints as the user gave it. For the other start methods the age is a result
    // of the case, which the different prompt makes clear.
    if (ss->StartMethod() == sssmManualAge)
        aLines.Add(aGDG, u"Age to Start Payments"_s, AgeLong(ss->ManualStartAge()));
    else
        aLines.Add(aGDG, u"Calculated Start Age"_s, AgeLong(ss->SSStartAge()));
    static const std::array<const char*, 3> valueNames = {"Calculate", "Enter Value at Retirement",
                                                          "Enter in Today's Value"};
    aLines.Add(aGDG, u"Value Method"_s, QString::fromLatin1(valueNames[ss->ValueMethod()]));
    // An entered benefit needs just its amount. The note on estimates, the earnings years and the
    // windfall lines explain a calculated benefit and would mislead beside an entered one.
    if (ss->ValueMethod() != ssvmCalculate)
        aLines.Add(aGDG, u"Estimated Value"_s, GapMoneyText(ss->ManualValue()));
    else
    {
        aLines.Add(aGDG, gartNotation, SSEstimateNote);
        const int years = ss->NumIncomeYears();
        // Social Security averages the 35 highest years of earnings, so more years make no
        // difference to the count: 34 prints as "34", while 35 and 41 both print as "35 or more".
        aLines.Add(aGDG, u"Social Security Income Years"_s, years >= 35 ? u"35 or more"_s : QString::number(years));
        aLines.Add(aGDG, u"Subject to Windfall Elimination Provision"_s, YesNo(ss->SubjectToWEP()));
        if (ss->SubjectToWEP())
        {
            // The windfall reduction changes between 20 and 30 years of substantial earnings, so
            // counts outside that span are grouped: 18 prints "20 or less", 25 prints "25" and 33
            // prints "30 or more".
            const int earning = ss->SubstantialEarningYears();
            aLines.Add(aGDG, u"Number of Substantial Earnings Years at Retirement"_s,
                       earning <= 20   ? u"20 or less"_s
                       : earning >= 30 ? u"30 or more"_s
                                       : QString::number(earning));
        }
        // With raise method 0 the minimum is shown when it exceeds the person's own raise: at a
        // minimum of 2 percent, a raise of 1 prints the line and a raise of 3 does not. With other
        // raise methods Raises() is not compared, and the line prints whenever the minimum is in
        // use.
        if (ss->UseMinimumRaise() && (aPerson.RaiseMethod() != 0 || aPerson.Raises() < ss->MinimumAnnualRaise()))
            aLines.Add(aGDG, u"Minimum Annual Raise in Historical Earnings Calculations"_s,
                       Pct(ss->MinimumAnnualRaise(), 2));
        // At 100 percent the calculated benefit stands unchanged, so the line would say nothing.
        if (Differ(ss->PercentOfCalcValue(), 100))
            aLines.Add(aGDG, u"Percent of Calculated Value"_s, Pct(ss->PercentOfCalcValue(), 2));
    }
    // Stands outside the branches above because a cap on the cost of living can apply to entered
    // and calculated benefits alike.
    if (ss->HasMaxRetireCOLA())
        aLines.Add(aGDG, u"Annual Max. Cost of Living"_s, Pct(ss->MaxRetireCOLA(), 2));
}

// The other person of the case, or the spouse p shows without one.
bool ShowsOther(TRetireCalcs& aCalcs, TRetirePersonBase& aPerson)
{
    // The second condition covers a person who is shown with a spouse although the case itself
    // holds none. The caller then has no person object for the other one and must work with the
    // figures kept on aPerson.
    return aCalcs.HasSpouse() || aPerson.ShowSpouse();
}

}   // namespace

// Gives a name that can go straight into a caption: a null person, or a first name that is empty
// or just blanks, yields "Spouse" or "Client" by role, so the result is never empty. Blanks around
// a real name are cut off.
QString GapPersonName(TRetirePersonBase* aPerson, TClientSpouse aCS)
{
    const QString name = aPerson ? aPerson->FirstName().trimmed() : QString();
    if (!name.isEmpty())
        return name;
    return aCS == csSpouse ? u"Spouse"_s : u"Client"_s;
}

// Writes one person's whole block and is called once for each person of the case. The role decides
// the data group of the lines, which keeps the client's and the spouse's data apart. Sections 1 to
// 3 hold one value per line; from section 6 on the lines have two values, for today and for
// retirement.
void AddPersonDataLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs, TRetirePersonBase& aPerson,
                        const TGapClientLineOptions& aOptions)
{
    TRetirePersonBase& p = aPerson;
    const TClientSpouse cs = p.ClientSpouse();
    const TGapDataGroup gdg = cs == csSpouse ? gdgSpouse : gdgClient;
    const QString name = GapPersonName(&p, cs);
    const TClientSpouse otherCS = cs == csSpouse ? csClient : csSpouse;
    // Stays null without a spouse in the case, and the name below then falls back to the role.
    // Nothing further down may dereference it.
    TRetirePersonBase* other = aCalcs.HasSpouse() ? (cs == csSpouse ? aCalcs.Client() : aCalcs.Spouse()) : nullptr;
    const QString otherName = GapPersonName(other, otherCS);

    // 1. Personal.
    aLines.SetHeader(u"%1's Data"_s.arg(name));
    aLines.SetSubHeader(u"Personal"_s);
    aLines.Add(gdg, u"Date of Birth"_s, DateToStr(p.DOB()));
    aLines.Add(gdg, u"Current Age"_s, AgeLong(p.CurrentAge()));

    // 2. Income.
    aLines.SetSubHeader(u"Income"_s);
    // A frequency without a name comes back empty. The pay line then shows the amount alone, with
    // the blank before the missing name trimmed off, and the count gets its own line. Twelve pays
    // a year give "$4,000 Monthly"; ten give "$4,000" and a line with 10.
    const QString frequency = PayFrequencyName(p.PayPerYear());
    aLines.Add(gdg, u"Gross Income per Paycheck"_s,
               u"%1 %2"_s.arg(GapMoneyText(p.PayrollIncome()), frequency).trimmed());
    if (frequency.isEmpty())
        aLines.Add(gdg, u"Number of Pay Periods per Year"_s, QString::number(p.PayPerYear()));
    aLines.Add(gdg, u"Estimated Annual Raise*"_s,
               GetRaiseDescrip(p.RaiseMethod(), p.Raises(), p.RaiseStartDate(), p.HadRaiseThisYear()));
    aLines.Add(gdg, u"Check Number for Raise"_s, QString::number(p.RaiseCheckNo()));

    // 3. Retirement.
    aLines.SetSubHeader(u"Retirement"_s);
    aLines.Add(gdg, u"Retirement Age"_s, QString::number(p.RetireAgeInt()));
    const int month = p.RetireMonth();
    // The range check guards the array index. A month outside 1 to 12 leaves the value empty but
    // keeps the line, so the layout stays the same.
    aLines.Add(gdg, u"End of Month to Retire"_s,
               month >= 1 && month <= 12 ? QString::fromLatin1(MonthNames[month - 1]) : QString());
    aLines.Add(gdg, u"Calculated Age*"_s, AgeLong(p.RetireAgeDbl()));
    aLines.Add(gdg, u"Calculated Date*"_s, DateToStr(p.RetireDate()));
    aLines.Add(gdg, u"Life Expectancy Method"_s, LifeExpectMethodText(p));

    // 4. Social Security; 5. the retirement plan.
    AddSocialSecurityLines(aLines, gdg, aCalcs, p);
    // Brings its own sub header, so none is set here.
    AddRetirePlanInfo(aLines, aCalcs, p);

    // 6. Ages and dates today and at retirement.
    aLines.SetSubHeader(u"Age and Date Calculations*"_s);
    // Carries the column captions for the lines down to the end of this function. Its prompt is
    // empty because the first column holds the row names.
    TGAClientReportRecord* head = aLines.Add(gdg, QString(), u"Today"_s, u"Retirement"_s);
    head->SetIsHeaderRow(true);
    head->SetDrawBottomLine(false);
    // A TDateTime counts days, with the time of day as the fraction; rounding down leaves the
    // plain date of today.
    aLines.Add(gdg, u"Date"_s, DateToStr(std::floor(Now())), DateToStr(p.RetireDate()));
    aLines.Add(gdg, u"%1 's Age"_s.arg(name), AgeShort(p.CurrentAge()), AgeShort(p.RetireAgeDbl()));
    // The rows about the other person take their figures from p, not from the other person's
    // object, so they can print when p shows a spouse whom the case does not hold.
    const bool showOther = ShowsOther(aCalcs, p);
    if (showOther)
        aLines.Add(gdg, u"%1's Age"_s.arg(otherName.isEmpty() ? u"Spouse"_s : otherName), AgeShort(p.SpousesAge()),
                   AgeShort(p.RetireSpouseAge()));

    // 7. Life expectancy.
    const QString lifePrompt = aOptions.LifeExpectAsYears ? u"Life Expectancy (Years)"_s : u"Life Expectancy (Age)"_s;
    // The current expectancy is held as years still to live. In years mode it prints as it is; in
    // age mode the current age is added, so a person of 60 with 24 years left shows 24 or 84. The
    // retirement column uses the matching accessor, and the prompt must change together with the
    // values.
    if (aOptions.LifeExpectAsYears)
        aLines.Add(gdg, u"%1's %2"_s.arg(name, lifePrompt), AgeShort(p.CurrentLifeExpect()),
                   AgeShort(p.RetireLifeExpectYears()));
    else
        aLines.Add(gdg, u"%1's %2"_s.arg(name, lifePrompt), AgeShort(p.CurrentAge() + p.CurrentLifeExpect()),
                   AgeShort(p.RetireLifeExpectAgeCalc()));
    if (showOther)
    {
        if (aOptions.LifeExpectAsYears)
            aLines.Add(gdg, u"%1's %2"_s.arg(otherName, lifePrompt), AgeShort(p.SpousesLifeExpect()),
                       AgeShort(p.RetireSpouseLifeExpectYears()));
        else
            aLines.Add(gdg, u"%1's %2"_s.arg(otherName, lifePrompt), AgeShort(p.SpousesAge() + p.SpousesLifeExpect()),
                       AgeShort(p.RetireSpouseLifeExpectAgeCalc()));
    }

    // 8. The service of a defined-benefit plan.
    auto* planPerson = dynamic_cast<TRetirePerson*>(&p);
    // Years of service matter to a defined-benefit plan, so a person without such an account gets
    // no row. The cast is needed because the plan accounts hang on TRetirePerson.
    if (planPerson && planPerson->DBAct())
        aLines.Add(gdg, u"YOS"_s, AgeShort(planPerson->CurrentYOS()), AgeShort(planPerson->GetRetireYOS()));

    // 9. Years until retirement.
    aLines.Add(gdg, u"Years until Retirement"_s, AgeShort(p.YearsUntilRetire()), QString());
}

// Describes the income goal according to the active need model. A dollar model lists amounts, a
// percent model lists shares of income, and with neither just the inflation and a possible cash
// balance goal are printed.
void AddRetireIncomeLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs, const TGapClientLineOptions& aOptions)
{
    aLines.SetHeader(u"Retirement Income"_s);
    aLines.ClearSubHeader();
    TRetireNeedBase* model = aCalcs.RetireValues().IncomeModels().ActiveModel();
    // A cast of a null or different model gives null, so these two pointers also serve as the test
    // for which model is active.
    auto* dollars = dynamic_cast<TRetireIncomeDollarModel*>(model);
    auto* percents = dynamic_cast<TRetireIncomePercentModel*>(model);
    // Two inflation lines appear when the case works with two rates and they really differ, such
    // as 2.5 before and 3 during retirement. Otherwise one line shows the rate during retirement.
    // The pre-retirement rate is printed for a dollar model alone.
    if ((aCalcs.Advanced() || aOptions.TwoCOLAs) && Differ(aCalcs.PreRetireInflation(), aCalcs.RetireInflation()))
    {
        aLines.SetSubHeader(u"Projected Inflation*"_s);
        if (dollars)
            aLines.Add(gdgGeneral, u"Pre-Retirement"_s, Pct(aCalcs.PreRetireInflation(), 4));
        aLines.Add(gdgGeneral, u"During Retirement"_s, Pct(aCalcs.RetireInflation(), 4));
    }
    else
    {
        aLines.ClearSubHeader();
        aLines.Add(gdgGeneral, u"Inflation*"_s, Pct(aCalcs.RetireInflation(), 4));
    }
    // The model may be null here, so it is tested before the balance. A goal of zero means there
    // is nothing to report, and the sub header is left out too.
    if (model && model->DesireLifeExpectBalance() > 0)
    {
        aLines.SetSubHeader(u"Cash Balance"_s);
        aLines.Add(gdgGeneral, u"Cash balance at Life Expectancy"_s, GapMoneyText(model->DesireLifeExpectBalance()));
    }
    if (dollars)
    {
        aLines.SetSubHeader(u"Monthly Income Needed*"_s);
        // A couple has three needs, one for each stage from the first retirement to the survivor.
        // A single client has one, read from a different accessor.
        if (aCalcs.HasSpouse())
        {
            aLines.Add(
                gdgGeneral, gartNotation,
                u"The incomes below are %1in today's dollars with increases from the inflation value above."_s.arg(
                    QString()));
            aLines.Add(gdgGeneral, u"First Retirement"_s, GapMoneyText(dollars->FirstRetireIncome()));
            aLines.Add(gdgGeneral, u"Both Retired"_s, GapMoneyText(dollars->BothRetiredIncome()));
            aLines.Add(gdgGeneral, u"Survivor"_s, GapMoneyText(dollars->SurvivorIncome()));
        }
        else
        {
            aLines.Add(gdgGeneral, gartNotation,
                       u"The income below is %1in today's dollars with increases from the appropriate inflation "
                       "values above."_s.arg(QString()));
            aLines.Add(gdgGeneral, u"Income need"_s, GapMoneyText(dollars->ClientIncome()));
        }
        const TRetireIncomeLevelChanges& changes = dollars->IncomeLevelChanges();
        // Tested before the sub header is set, so that a need without changes does not leave a
        // caption with nothing under it.
        if (changes.Count() > 0)
        {
            aLines.SetSubHeader(u"Retirement Income Changes*"_s);
            for (int i = 0; i < changes.Count(); ++i)
                aLines.Add(gdgGeneral, gartNotation, changes.Items(i)->Description());
        }
    }
    else if (percents)
    {
        aLines.SetSubHeader(u"Percent of Income Needed*"_s);
        // No line has been added since the starred sub header was set, so the fixed-percent method
        // can still replace it with the plain one. The event method keeps the star.
        if (percents->PercentMethod() == rpimPercent)
        {
            aLines.SetSubHeader(u"Percent of Income Needed"_s);
            if (aCalcs.HasSpouse())
            {
                aLines.Add(gdgGeneral, gartNotation,
                           u"Income below is the percent of retirement income of the respective individual."_s);
                aLines.Add(gdgGeneral, u"First retirement"_s, Pct(percents->FirstRetired(), 4));
                aLines.Add(gdgGeneral, u"Both retired"_s, Pct(percents->BothRetired(), 4));
                aLines.Add(gdgGeneral, u"Survivor"_s, Pct(percents->Survivor(), 4));
            }
            else
                aLines.Add(gdgGeneral, u"Percent of Income"_s, Pct(percents->FirstRetired(), 4));
        }
        else
        {
            // Lists the events as a three-column table, in the order in which the model keeps
            // them. Without events even the column captions are left out.
            const TPercentIncomeLevelEvents& events = percents->Model().Events();
            if (events.Count() > 0)
            {
                aLines.Add3Column(gdgGeneral, u"Event"_s, u"Value"_s, u"Percent"_s)->SetIsHeaderRow(true);
                static const std::array<const char*, 6> eventNames = {
                    "First Retirement", "Years After First Retirement",
                    "Both Retired",     "Years After Both Retired",
                    "Client's Age",     "First Deceased"};
                TGAClientReportRecord* last = nullptr;
                for (int i = 0; i < events.Count(); ++i)
                {
                    const TPercentIncomeLevelEvent& e = *events.Items(i);
                    const int type = static_cast<int>(e.EventType());
                    QString value = u"N/A"_s;
                    // Two kinds of event are placed by a number of years and one by an age. The
                    // remaining kinds happen at a point that needs no figure, so their value
                    // column keeps "N/A".
                    if (e.EventType() == rieYearsAfterFirstRetire || e.EventType() == rieYearsAfterBothRetired)
                        value = Num(e.Years(), 4);
                    else if (e.EventType() == rieClientAge)
                        value = Num(e.Age(), 4);
                    last = aLines.Add3Column(gdgGeneral,
                                             type >= 0 && type < 6 ? QString::fromLatin1(eventNames[type]) : QString(),
                                             value, Pct(e.Percent(), 2));
                    last->SetDrawBottomLine(false);
                }
                // Each row was added without a bottom line to make the table read as one block;
                // the last row gets it back to close the table. The pointer is set because the
                // loop ran at least once under the count test above.
                last->SetDrawBottomLine(true);
            }
        }
    }
}

// Prints the side fund first, then the savings accounts, known incomes and lump sums. The last two
// have headers of their own, set just when there is an entry, so an empty list leaves no trace in
// the report.
void AddRetireInvestmentLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs,
                              const TGapClientLineOptions& aOptions)
{
    TRetireSavingValues& values = aCalcs.RetireValues();
    const bool hasSpouse = aCalcs.HasSpouse();
    const QString clientName = GapPersonName(aCalcs.Client(), csClient);
    const QString spouseName = GapPersonName(hasSpouse ? aCalcs.Spouse() : nullptr, csSpouse);

    // 1. The side fund.
    aLines.SetHeader(u"Retirement Investments"_s);
    aLines.SetSubHeader(u"Side Fund / Additional Savings "_s);
    aLines.Add(gdgGeneral, gartNotation,
               u"PELX will calculate the additional savings that is needed to meet the client's (and spouse's, when "
               "relevant) retirement goals. Additionally, any retirement income above the estimated need will be "
               "deposited into this account. Enter the anticipated rates of return for the additional savings."_s);
    aLines.Add(gdgGeneral, u"Prior to Retirement*"_s, Pct(values.PreRetireROR(), 4));
    aLines.Add(gdgGeneral, u"During Retirement*"_s, Pct(values.RetireROR(), 4));
    aLines.Add(gdgGeneral, u"Annual Increase %1's with Raise"_s.arg(clientName),
               YesNo(values.IncreaseMonthlySavings()));

    // 2. Savings accounts.
    TSavingsActs& savings = aCalcs.SavingsActs();
    for (int i = 0; i < savings.Count(); ++i)
    {
        TSavingsAct& act = *savings.Items(i);
        // Inactive accounts are skipped before their sub header is set. The projected balances
        // apply the same test, so both sections name the same accounts.
        if (!act.GetActive())
            continue;
        aLines.SetSubHeader(act.Name());
        const TRetireActOwner owner = act.ClientSpouse();
        if (hasSpouse)
            aLines.Add(gdgGeneral, u"Owner"_s,
                       owner == raoSpouse ? spouseName
                       : owner == raoBoth ? u"Both"_s
                                          : clientName);
        aLines.Add(gdgGeneral, u"Balance"_s, GapMoneyText(act.Balance()));
        // A cash balance fund is credited at its own rate, so the report-wide default does not
        // replace it. With a default of 6 in use and 4 on the account, a cash balance fund prints
        // 4 and another account prints 6.
        const bool cashBalance = act.GetLimitFundType() == dcftCashBalanceER;
        const double rate =
            aOptions.UseDefaultAccumRate && !cashBalance ? aOptions.DefaultAccumRate : act.PreRetireInt();
        aLines.Add(gdgGeneral, cashBalance ? u"Interest Crediting Rate*"_s : u"Pre-Retirement Rate of Return*"_s,
                   Pct(rate, 4));
        // The value 2 is the "Inherited RMD" entry of the names below. An inherited account gets
        // no contribution lines and instead the lines on the year and the way it is paid out.
        const bool inherited = act.RMDMethodValue() == 2;
        if (!inherited)
        {
            // The raise goes along because it belongs to the person, not the account. A joint
            // account uses the client's raise, as does an account marked for a spouse in a case
            // without one; with no person at all it is zero.
            TRetirePersonBase* ownerPerson = owner == raoSpouse && hasSpouse ? aCalcs.Spouse() : aCalcs.Client();
            AddSavingsContributionLines(aLines, act, ownerPerson ? ownerPerson->Raises() : 0);
        }
        aLines.Add(gdgGeneral, gartTertiaryHeader, u"Retirement Distributions"_s);
        static const std::array<const char*, 3> rmdNames = {"None", "RMD Only", "Inherited RMD"};
        const int rmd = act.RMDMethodValue();
        aLines.Add(gdgGeneral, u"Required Minimum Distribution"_s,
                   rmd >= 0 && rmd < 3 ? QString::fromLatin1(rmdNames[rmd]) : QString());
        if (inherited)
        {
            aLines.Add(gdgGeneral, u"Year Inherited"_s, QString::number(act.YearInherited()));
            // The SECURE Act changed the payout rules for accounts inherited from 2020 on, so the
            // start and distribution methods are printed for those years and left out for earlier
            // ones.
            if (act.YearInherited() >= 2020)
            {
                static const std::array<const char*, 3> startNames = {"Immediately", "Retirement",
                                                                      "Year After Retirement"};
                static const std::array<const char*, 3> methodNames = {"Divide by Years", "Even Balance each Year",
                                                                       "Custom"};
                const int start = static_cast<int>(act.SecureActDistStartMethod());
                const int method = static_cast<int>(act.SecureActDistMethod());
                aLines.Add(gdgGeneral, u"Distribution Start Method"_s,
                           start >= 0 && start < 3 ? QString::fromLatin1(startNames[start]) : QString());
                aLines.Add(gdgGeneral, u"Distribution Method"_s,
                           method >= 0 && method < 3 ? QString::fromLatin1(methodNames[method]) : QString());
                // Index 2 is "Custom" in the names above, the one method with yearly weights to
                // show.
                if (method == 2)
                {
                    const TIntegerList& weights = act.SecureActDistYears();
                    double sum = 0;
                    for (int w = 0; w < weights.Count(); ++w)
                        sum += weights.Items(w);
                    // The weights are relative and need not add up to 100: weights of 1, 1 and 2
                    // sum to 4 and print as 25, 25 and 50 percent. An empty list or all zeros
                    // would divide by zero, and is reported as everything paid at the end of the
                    // ten years.
                    if (sum > 0)
                    {
                        QStringList shares;
                        for (int w = 0; w < weights.Count(); ++w)
                            shares << Pct(weights.Items(w) * 100.0 / sum, 1);
                        aLines.Add(gdgGeneral, u"Distribution Per Year"_s, shares.join(u"; "_s));
                        aLines.Add(gdgGeneral, gartNotation,
                                   u"Distributions start next year and are a percent of the balance at the end of "
                                   "the prior calendar year."_s);
                    }
                    else
                        aLines.Add(gdgGeneral, u"Custom Distribution"_s, u"All at End of 10 Years"_s);
                }
            }
        }
        aLines.Add(gdgGeneral, u"Payout Method"_s, RetirePayoutMethodNames().Text(act.PayoutMethod()));
        // PayoutSourceOf gathers the account's payout figures into the plain struct that
        // AddPayoutLines reads, so savings accounts share that builder with other accounts.
        AddPayoutLines(aLines, gdgGeneral, PayoutSourceOf(act));
    }

    // 3. Known incomes.
    TKnownIncomeActs& incomes = aCalcs.KnownIncomeActs();
    if (incomes.Count() > 0)
    {
        aLines.SetHeader(u"Known Incomes"_s);
        for (int i = 0; i < incomes.Count(); ++i)
        {
            TKnownIncomeAct& act = *incomes.Items(i);
            aLines.SetSubHeader(act.Name());
            if (hasSpouse)
            {
                // Indexed directly by the owner, so the order must match TRetireActOwner. The
                // names of the starting and ending methods below depend on their enums in the same
                // way.
                static const std::array<const char*, 3> owners = {"Client", "Spouse", "Both"};
                aLines.Add(gdgGeneral, u"Owner"_s, QString::fromLatin1(owners[act.Owner()]));
            }
            aLines.Add(gdgGeneral, gartTertiaryHeader, u"Payment Information"_s);
            const QString frequency = PayFrequencyName(act.PayPerYear());
            if (frequency.isEmpty())
                aLines.Add(gdgGeneral, u"Payments per Year"_s, QString::number(act.PayPerYear()));
            aLines.Add(gdgGeneral, u"Income Stream Value"_s,
                       u"%1 %2"_s.arg(GapMoneyText(act.PayValue()), frequency).trimmed());
            // A reduction is worth a line if it has an event, takes something away and comes no
            // later than the end of the income. One dated on the end date itself still prints; one
            // dated after it would never be felt.
            if (act.ReduceEvent() != kireNone && act.ReducePercent() > 0 && !(act.GetReduceDate() > act.EndDate()))
            {
                QString reduction = u"Unknown"_s;
                if (act.ReduceEvent() == kireOwnersDeath)
                    reduction = u"Income reduces by %1 percent after owner's death."_s.arg(Pct(act.ReducePercent(), 4));
                else if (act.ReduceEvent() == kireFristDeath)
                    reduction = u"Income reduces by %1 percent after first death."_s.arg(Pct(act.ReducePercent(), 4));
                aLines.Add(gdgGeneral, u"Reduction"_s, reduction);
            }
            aLines.Add(gdgGeneral, gartTertiaryHeader, u"Rate of Increase/Inflation"_s);
            // An income owned by both shows one rate, the one for retirement, even if the two
            // rates differ. For a single owner, rates of 2 and 3 give two lines and equal rates
            // give one.
            if (act.Owner() != raoBoth && Differ(act.GrowthPreRetire(), act.GrowthPostRetire()))
            {
                aLines.Add(gdgGeneral, u"Before Retirement*"_s, Pct(act.GrowthPreRetire(), 4));
                aLines.Add(gdgGeneral, u"During Retirement*"_s, Pct(act.GrowthPostRetire(), 4));
            }
            else
                aLines.Add(gdgGeneral, u"Annual COLA*"_s, Pct(act.GrowthPostRetire(), 4));
            aLines.Add(gdgGeneral, u"Compound Increase"_s, YesNo(act.CompoundGrowth()));
            aLines.Add(gdgGeneral, gartTertiaryHeader, u"Income Period"_s);
            static const std::array<const char*, 7> starts = {
                "Owner's Retirement", "Today", "First Retirement", "Both Retired", "First Death",
                "Owner's Age",        "Date"};
            aLines.Add(gdgGeneral, u"Starting Method"_s, QString::fromLatin1(starts[act.StartingMethod()]));
            // The starting value is what the user entered, an age or a date. The other methods
            // name an event and have no value to show.
            if (act.StartingMethod() == kisAge)
                aLines.Add(gdgGeneral, u"Starting Value*"_s, Num(act.StartingValue(), 4));
            else if (act.StartingMethod() == kisDate)
                aLines.Add(gdgGeneral, u"Starting Value*"_s, DateToStr(act.StartDate()));
            // The date that the starting method leads to. With the date method it has just been
            // printed as the starting value, so it is not repeated. The ending lines below follow
            // the same pattern.
            if (act.StartingMethod() != kisDate)
                aLines.Add(gdgGeneral, u"Starting Date*"_s, DateToStr(act.StartDate()));
            // Only payments before the first retirement can be saved; the
            // projection moves the income's start past it, so what it saved
            // tells whether any came before.
            if (act.PreRetireIncomeMethod() == 1 && act.SavedIncomeBalance() > Currency())
            {
                aLines.Add(gdgGeneral, u"Pre-Retirement Distribution Option"_s, u"Save for Retirement"_s);
                aLines.Add(gdgGeneral, u"Percent of Pre-Retirement Income to Save"_s, Pct(act.SavePercent(), 4));
            }
            static const std::array<const char*, 7> ends = {"Owner's Death",  "Both Deceased", "Second Retirement",
                                                            "First Deceased", "# of Years",    "Date",
                                                            "Owner's Age"};
            aLines.Add(gdgGeneral, u"Ending Method"_s, QString::fromLatin1(ends[act.EndingMethod()]));
            // For these methods the entered number counts years or gives the owner's age. An
            // income that ends after 10 years prints 10 here and the date it works out to on the
            // next line.
            if (act.EndingMethod() == kieYears || act.EndingMethod() == kieOwnersAge)
                aLines.Add(gdgGeneral, u"Ending Value*"_s, Num(act.EndingValue(), 4));
            else if (act.EndingMethod() == kieDate)
                aLines.Add(gdgGeneral, u"Ending Value*"_s, DateToStr(act.EndDate()));
            if (act.EndingMethod() != kieDate)
                aLines.Add(gdgGeneral, u"Ending Date*"_s, DateToStr(act.EndDate()));
        }
    }

    // 4. Lump sums.
    TLumpSumActs& lumps = aCalcs.LumpSumActs();
    if (lumps.Count() > 0)
    {
        aLines.SetHeader(u"Lump Sums"_s);
        for (int i = 0; i < lumps.Count(); ++i)
        {
            TLumpSumAct& act = *lumps.Items(i);
            aLines.SetSubHeader(act.Name());
            aLines.Add(gdgGeneral, gartTertiaryHeader, u"Distribution Event"_s);
            static const std::array<const char*, 5> kinds = {"Client's Age", "Date", "Years After Client Retirement",
                                                             "Client Life Expectancy", "Spouse Life Expectancy"};
            const int trigger = act.Trigger();
            aLines.Add(gdgGeneral, u"Type of Event"_s,
                       trigger >= 0 && trigger < 5 ? QString::fromLatin1(kinds[trigger]) : QString());
            // The trigger decides what the one stored value means: an age, a date or a number of
            // years, each with its own prompt and format. The two life expectancy triggers use no
            // value and print none.
            if (trigger == lstClientAge)
                aLines.Add(gdgGeneral, u"Client's Age"_s, Num(act.TriggerValue(), 2));
            else if (trigger == lstDate)
                aLines.Add(gdgGeneral, u"Date"_s, DateToStr(act.TriggerValue()));
            else if (trigger == lstYearsAfterRetire)
                aLines.Add(gdgGeneral, u"Years After Retirement"_s, Num(act.TriggerValue(), 2));
            // An event tied to an age or a date can fall before retirement, which is when the
            // choice to move it matters. Events counted from retirement or life expectancy skip
            // the line.
            if (act.TriggerIsAgeOrDate())
                aLines.Add(gdgGeneral, u"If the Event Occurs Prior to Retirement, Move it to the Start of Retirement"_s,
                           YesNo(act.MovePreRetireEventToStart()));
            aLines.Add(gdgGeneral, gartTertiaryHeader, u"Value"_s);
            aLines.Add(gdgGeneral, u"Current Value"_s, GapMoneyText(act.DistValue()));
            aLines.Add(gdgGeneral, u"Annual Growth*"_s, Pct(act.Growth(), 4));
            aLines.Add(gdgGeneral, gartTertiaryHeader, u"Calculated Values"_s);
            // Shows the month and year without a day, such as "June 2031".
            aLines.Add(gdgGeneral, u"Event Date"_s, FormatDateTime(u"mmmm yyyy"_s, act.GetPaymentDate()));
            // Rounded to the nearest dollar before formatting, so 1,234.50 prints as "$1,235".
            aLines.Add(gdgGeneral, u"Value at Event"_s, GapMoneyText(std::round(act.GetLumpSumValue().ToDouble())));
        }
    }
}

// Lists what the retirement accounts are projected to hold at retirement: federal TSP accounts
// first, then defined-contribution plans, then savings. Each group has its own loop, so the order
// follows the kind of account before the person.
void AddProjectedBalanceLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs)
{
    bool headerSet = false;
    // Sets the section header when the first balance is about to be printed and does nothing on
    // later calls. A case without any balance thus gets no header. Each group must call it before
    // it sets a sub header or adds lines.
    auto header = [&] {
        if (!headerSet)
            aLines.SetHeader(u"Projected Retirement Balances"_s);
        headerSet = true;
    };
    const bool hasSpouse = aCalcs.HasSpouse();
    // Tells whose account it is when the case has a spouse; a single client needs no such prefix.
    auto prefixOf = [hasSpouse](TRetirePersonBase* p) {
        return hasSpouse ? (p->ClientSpouse() == csSpouse ? u"Spouse's "_s : u"Client's "_s) : QString();
    };
    for (int i = 0; i < aCalcs.PersonCount(); ++i)
    {
        TRetirePersonBase* p = aCalcs.Persons(i);
        auto* federal = dynamic_cast<TFederalAccount*>(aCalcs.PersonKind().PensionAct(p));
        if (!federal)
            continue;
        TTSPAccount& tsp = federal->TSPAct();
        const Currency pre = tsp.RetireBalance();
        // Null means that no Roth part is in use, and its balance then counts as zero. The pointer
        // also chooses between the layout with two lines and the one with a single line.
        TTSPRothAccount* roth = tsp.RothInUse() ? tsp.RothAct() : nullptr;
        const Currency rothBalance = roth ? roth->RetireBalance() : Currency();
        // A person is left out when neither part holds money. With a Roth balance of 500 and
        // nothing pre-tax both lines still print, the pre-tax one showing zero.
        if (!(pre > Currency()) && !(roth && rothBalance > Currency()))
            continue;
        header();
        const QString name = TRetireCalcSettings::TSPActName();
        const QString label = prefixOf(p) + name;
        if (roth)
        {
            aLines.SetSubHeader(label);
            aLines.Add(gdgCalcs, name + u", Pre-Tax"_s, GapMoneyText(pre));
            aLines.Add(gdgCalcs, name + u", Roth"_s, GapMoneyText(rothBalance));
        }
        else
        {
            // A single line carries the owner and the account name in its own prompt, so the sub
            // header of the lines before it is cleared.
            aLines.ClearSubHeader();
            aLines.Add(gdgCalcs, label + u", Pre-Tax"_s, GapMoneyText(pre));
        }
    }
    for (int i = 0; i < aCalcs.PersonCount(); ++i)
    {
        TRetirePersonBase* p = aCalcs.Persons(i);
        auto* dc = dynamic_cast<TDCAccount*>(aCalcs.PersonKind().PensionAct(p));
        if (!dc)
            continue;
        const Currency pre = dc->RetireActBalance();
        const bool roth = dc->RothAct().GetActive();
        const Currency rothBalance = roth ? dc->RothAct().RetireBalance() : Currency();
        if (!(pre > Currency()) && !(roth && rothBalance > Currency()))
            continue;
        header();
        // Unlike the TSP, a plan here always gets a sub header with its own name, so the prompts
        // can stay short with or without a Roth part.
        aLines.SetSubHeader(prefixOf(p) + dc->GetName());
        aLines.Add(gdgCalcs, u"Pre-Tax"_s, GapMoneyText(pre));
        if (roth)
            aLines.Add(gdgCalcs, u"Roth"_s, GapMoneyText(rothBalance));
    }
    TSavingsActs& savings = aCalcs.SavingsActs();
    // Leaves before the header is set, so a case with no savings accounts adds nothing here.
    if (savings.Count() == 0)
        return;
    header();
    aLines.SetSubHeader(u"Retirement Investments"_s);
    for (int i = 0; i < savings.Count(); ++i)
    {
        TSavingsAct& act = *savings.Items(i);
        if (!act.GetActive())
            continue;
        aLines.Add(gdgCalcs, gartTertiaryHeader, act.Name());
        // The comparison relies on the order of the enum: the start methods from sdsmOwnersAge on
        // are the ones that show a date. A date of -1 or lower counts as not set and prints no
        // line.
        if (act.DistStartMethod() >= sdsmOwnersAge && act.GetDistStartDate() > -1)
            aLines.Add(gdgCalcs, u"Distribution Start Date"_s, DateToStr(act.GetDistStartDate()));
        aLines.Add(gdgCalcs, u"Potential Retirement Value"_s, GapMoneyText(act.RetireBalance()));
    }
}

// Shows the two ways to find the CSRS offset as written-out sums, with the lesser result as the
// value that applies. Persons under another plan are skipped, and in a couple the header names the
// person, since both may have a block.
void AddCSRSOffsetLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs)
{
    for (int i = 0; i < aCalcs.PersonCount(); ++i)
    {
        TRetirePersonBase* p = aCalcs.Persons(i);
        auto* federal = dynamic_cast<TFederalAccount*>(aCalcs.PersonKind().PensionAct(p));
        if (!federal || federal->PlanID() != FED_PLAN_CSRS_OFFSET)
            continue;
        const FedClass::TCSRSOffset& offset = federal->CSRSOffset();
        aLines.SetHeader(aCalcs.HasSpouse()
                             ? GapPersonName(p, p->ClientSpouse()) + u"'s "_s + u"Calculations for CSRS Offset"_s
                             : u"Calculations for CSRS Offset"_s);
        aLines.ClearSubHeader();
        // Remembers where this person's block starts, so that the styling at the end touches these
        // lines alone and not those of earlier sections or of the other person.
        const int first = aLines.Count();
        aLines.Add(gdgCalcs, u"Method 1"_s, QString())->SetIsHeaderRow(true);
        aLines.Add(gdgCalcs, u"Projected Social Security at Age 62"_s, GapMoneyText(offset.SSAge62()));
        // The one figure worked out here: with 1,500 and 1,200 it prints "-  $300". The underline
        // marks it as the last term above a result. The results of both methods are read from the
        // offset object.
        aLines
            .Add(gdgCalcs, u"Social Security Benefit Attributed to Offset"_s,
                 u"-  "_s + GapMoneyText(offset.SSAge62() - offset.OffsetSSAge62()))
            ->SetUnderlineValue(true);
        aLines.Add(gdgCalcs, u"Method 1 Result"_s, GapMoneyText(offset.Method1Result()));
        aLines.Add(gdgCalcs, u"Method 2"_s, QString())->SetIsHeaderRow(true);
        aLines.Add(gdgCalcs, u"Projected Social Security at Age 62"_s, GapMoneyText(offset.SSAge62()));
        aLines.Add(gdgCalcs, u"Rounded CSRS Offset Service at Retirement"_s,
                   u"x  "_s + QString::number(offset.OffsetSSYears()));
        // Completes the second sum, the benefit at 62 times the years of service divided by 40. A
        // benefit of 1,600 with 5 years reads as 1,600 x 5 ÷ 40, which comes to 200.
        TGAClientReportRecord* quarters = aLines.Add(gdgCalcs, u"40 Quarters"_s, u"\u00F7 40"_s);
        quarters->SetUnderlineValue(true);
        aLines.Add(gdgCalcs, u"Method 2 Result"_s, GapMoneyText(offset.Method2Result()));
        aLines.Add(gdgCalcs, u"CSRS Offset Value"_s, QString())->SetIsHeaderRow(true);
        aLines.Add(gdgCalcs, u"Lesser of Results from Method 1 and Method 2"_s, GapMoneyText(offset.OffsetValue()));
        // Gives the block the look of a calculation: no grid and the amounts aligned at the right,
        // so that they stand under each other. New lines must be added before this loop to get the
        // same style.
        for (int l = first; l < aLines.Count(); ++l)
        {
            TGAClientReportRecord& line = *aLines.Items(l);
            line.SetInnerLines(false);
            line.SetDrawBottomLine(false);
            line.SetValueAlignment(taRightJustified);
            line.SetPromptWidth(2.5);
        }
        // Must follow the loop, which has just switched off the bottom line of every row. The last
        // row, the value that applies, is set off as a header row and closes the block.
        aLines.Items(aLines.Count() - 1)->SetIsHeaderRow(true);
        aLines.Items(aLines.Count() - 1)->SetDrawBottomLine(true);
    }
}

// The entry point for the complete client data. It clears the list first, so preparing a second
// print does not append to the lines of the first. The options steer the wording of life
// expectancy, the split of inflation and the default accumulation rate.
void AddClientDataLines(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs, const TGapClientLineOptions& aOptions)
{
    aLines.Clear();
    if (aCalcs.Client())
        AddPersonDataLines(aLines, aCalcs, *aCalcs.Client(), aOptions);
    // Both tests are needed: the flag says whether the case counts a spouse, and the pointer must
    // be set before it is dereferenced.
    if (aCalcs.HasSpouse() && aCalcs.Spouse())
        AddPersonDataLines(aLines, aCalcs, *aCalcs.Spouse(), aOptions);
    AddRetireIncomeLines(aLines, aCalcs, aOptions);
    AddRetireInvestmentLines(aLines, aCalcs, aOptions);
    AddProjectedBalanceLines(aLines, aCalcs);
    AddCSRSOffsetLines(aLines, aCalcs);
}
