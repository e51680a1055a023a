#include "gap/GeneralOverviewValues.h"

#include "core/NumberRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/needs/RetireIncomeTypes.h"
#include "gap/GeneralOverviewPrint.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

const char* const GeneralOverviewPendingDate = "\u2026";

const char* const GeneralOverviewExcessIncomeNote =
    "Values from \"Average Monthly Income Sources\" do not include distributions from accounts that exceed the "
    "need in retirement.";

namespace {

QString MoneyText(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

// After-tax income without transfer requests and without the income above
// the need: what the household lives on.
Currency ActIncome(const TRetireValuesTimePeriod& aPeriod, const TRetireAccount* aAct)
{
    return aPeriod.IncomeByAccount(aAct, {}, {rartTransfer}, rittAfterTax, false);
}

Currency TypeIncome(const TRetireValuesTimePeriod& aPeriod, TRetireAccountType aType)
{
    return aPeriod.IncomeByAccountType(aType, {}, {rartTransfer}, rittAfterTax, false);
}

Currency TotalIncome(const TRetireValuesTimePeriod& aPeriod)
{
    return aPeriod.GetTotalIncome({}, {rartTransfer}, rittAfterTax, {});
}

Currency NoNegative(Currency aValue)
{
    return std::max(aValue, Currency());
}

QString DateText(TDateTime aDate)
{
    return aDate > 0 ? DateToStr(aDate) : u"N/A"_s;
}

// A row of two values, the first only when the first year exists.
TGeneralOverviewRow ValueRow(const QString& aCaption, const TRetireValuesTimePeriod* aFirst, Currency aAll,
                             const std::function<Currency(const TRetireValuesTimePeriod&)>& aValue)
{
    TGeneralOverviewRow row;
    row.Caption = aCaption;
    if (aFirst)
        row.First = MoneyText(aValue(*aFirst));
    row.All = MoneyText(aAll);
    return row;
}

}   // namespace

TGeneralOverview BuildGeneralOverview(TRetireCalcs& aCalcs, const TGeneralOverviewTexts& aTexts)
{
    TGeneralOverview out;
    TRetireSavingValues& values = aCalcs.RetireValues();
    TRetireValuesTimePeriods& years = values.MonthlyAvgs();
    const TRetireValuesTimePeriod* first = years.Count() > 0 ? years.Items(0) : nullptr;
    const TRetireValuesTimePeriod& all = values.Averages();
    auto firstName = [&](TClientSpouse aCS) {
        const QString name = aTexts.FirstName ? aTexts.FirstName(aCS) : QString();
        return name.isEmpty() ? QString(aCS == csSpouse ? u"Spouse"_s : u"Client"_s) : name;
    };

    // The need: the household's total with the dollar model, else each
    // person's share.
    const bool dollars = values.IncomeModels().UseDollarModel();
    const bool spouse = !dollars && aCalcs.HasSpouse();
    if (dollars)
        out.Needs.push_back(ValueRow(u"Income Needed"_s, first, all.TotalNeed(),
                                     [](const TRetireValuesTimePeriod& p) { return p.TotalNeed(); }));
    else
        out.Needs.push_back(ValueRow(u"Client"_s, first, all.Need(csClient),
                                     [](const TRetireValuesTimePeriod& p) { return p.Need(csClient); }));
    out.AvgNeedAllYears = out.Needs.back().All;
    if (spouse)
        out.Needs.push_back(ValueRow(u"Spouse"_s, first, all.Need(csSpouse),
                                     [](const TRetireValuesTimePeriod& p) { return p.Need(csSpouse); }));
    const bool custom = all.CustomExpenses().TotalExpense() > Currency();
    if (custom)
    {
        out.Needs.push_back(ValueRow(u"Custom Distributions"_s, first, all.CustomExpenses().TotalExpense(),
                                     [](const TRetireValuesTimePeriod& p) { return p.CustomExpenses().TotalExpense(); }));
        out.Needs.back().Plus = true;
    }
    if (spouse || custom)
    {
        TGeneralOverviewRow total = ValueRow(u"Total Income Needed"_s, first, all.TotalNeed(),
                                             [](const TRetireValuesTimePeriod& p) { return p.TotalNeed(); });
        total.ScreenCaption = u"Total Need"_s;
        total.TotalLine = true;
        total.Bold = true;
        out.Needs.push_back(total);
    }

    // The sources: each person's own accounts, then the household's
    // savings, known incomes and lump sums, then the side fund.
    const bool headings = aCalcs.HasSpouse() || TypeIncome(all, ratSavings) > Currency() ||
                          TypeIncome(all, ratKnownIncome) > Currency() ||
                          TypeIncome(all, ratCashInfusion) > Currency();
    for (int cs = csClient; cs <= aCalcs.HighCS(); ++cs)
    {
        TRetirePersonBase* person = aCalcs.Persons(cs);
        if (!person)
            continue;
        std::vector<TGeneralOverviewRow> rows;
        TRetireAccounts& acts = person->Accounts();
        for (int i = 0; i < acts.Count(); ++i)
        {
            TRetireAccount* act = acts.Items(i);
            if (!act->GetActive() || TRetireCalcs::IsOtherAct(act))
                continue;
            const Currency income = ActIncome(all, act);
            if (income <= Currency())
                continue;
            TGeneralOverviewRow row =
                ValueRow(act->GetShortName(), first, income,
                         [act](const TRetireValuesTimePeriod& p) { return ActIncome(p, act); });
            row.Indent = headings;
            rows.push_back(row);
        }
        // A heading above nothing would read as a person without income
        // although the household's rows below may be theirs.
        if (headings && !rows.empty())
        {
            TGeneralOverviewRow heading;
            heading.Heading = true;
            heading.Caption = firstName(static_cast<TClientSpouse>(cs));
            heading.First.clear();
            out.Incomes.push_back(heading);
        }
        out.Incomes.insert(out.Incomes.end(), rows.begin(), rows.end());
    }
    const std::pair<TRetireAccountType, const char16_t*> types[] = {{ratSavings, u"Retirement Investment(s)"},
                                                                    {ratKnownIncome, u"Known Income(s)"},
                                                                    {ratCashInfusion, u"Lump Sum(s)"}};
    for (const auto& [type, caption] : types)
    {
        const Currency income = TypeIncome(all, type);
        if (income > Currency())
            out.Incomes.push_back(ValueRow(QString::fromUtf16(caption), first, income,
                                           [type = type](const TRetireValuesTimePeriod& p) { return TypeIncome(p, type); }));
    }
    if (const Currency side = all.SideFundIncome(rittAfterTax); side > Currency())
        out.Incomes.push_back(ValueRow(u"Side Fund"_s, first, side, [](const TRetireValuesTimePeriod& p) {
            return p.SideFundIncome(rittAfterTax);
        }));
    // The plus marks the last of several sources that add up to the total.
    if (!out.Incomes.empty() && !out.Incomes.back().Heading && out.Incomes.size() >= 2)
        out.Incomes.back().Plus = true;

    out.TotalIncome = ValueRow(u"Total Income"_s, first, TotalIncome(all), TotalIncome);
    out.TotalIncome.TotalLine = true;
    out.TotalIncome.Bold = true;
    out.Shortfall = ValueRow(u"Average Monthly Shortfall"_s, first, NoNegative(all.Shortfall()),
                             [](const TRetireValuesTimePeriod& p) { return NoNegative(p.Shortfall()); });

    // The savings that close the gap, tax-neutral.
    out.SavingsCaption = aTexts.SavingsCaption;
    out.SavingsStartCaption = aTexts.SavingsStartCaption;
    const double wait = std::min(aTexts.MonthsToWait / 12.0, values.YearsUntilRetire());
    out.SavingsMonthly = MoneyText(values.GetMonthlySavingsNeeded(aTexts.SavingsPerson, 0));
    out.SavingsMonthlyAfterWait = MoneyText(values.GetMonthlySavingsNeeded(aTexts.SavingsPerson, std::max(0.0, wait)));
    out.LumpSumToday = MoneyText(values.GetLumpSumSavingsNeeded(rtsmNoTaxes, false, 0));
    out.LumpSumAtRetire = MoneyText(values.GetLumpSumSavingsNeeded(rtsmNoTaxes, true, 0));

    out.TwoDates = aCalcs.HasSpouse();
    out.ExcessIncomeNote = values.GetHasExcessIncome();
    if (aTexts.FullyFundedDates)
        FillFullyFundedDates(aCalcs, out);
    else
        out.FullyFundedClient = out.FullyFundedSpouse = QString::fromUtf8(GeneralOverviewPendingDate);

    out.AddIncomeNote = aTexts.AddSavingsMsg;
    return out;
}

void FillFullyFundedDates(TRetireCalcs& aCalcs, TGeneralOverview& aValues)
{
    TDateTime clientDate = -1;
    TDateTime spouseDate = -1;
    aCalcs.RetireValues().FullyFundedRetireDate(clientDate, spouseDate);
    if (aValues.TwoDates)
    {
        // Both dates stand or fall with the client's.
        aValues.FullyFundedClient = clientDate > 0 ? DateText(clientDate) : u"N/A"_s;
        aValues.FullyFundedSpouse = clientDate > 0 ? DateText(spouseDate) : u"N/A"_s;
    }
    else
        aValues.FullyFundedClient = DateText(clientDate);
}

TGeneralOverviewChart BuildGeneralOverviewChart(TRetireCalcs& aCalcs, TGapShortfallCalcMethod aMethod)
{
    TGeneralOverviewChart out;
    TRetireSavingValues& values = aCalcs.RetireValues();
    const TRetireValuesTimePeriod& all = values.Averages();
    const bool funding = aMethod == gscmFundingAvailable;
    double d = 0;
    if (funding)
    {
        d = values.GetPercentOfIncomeFunded(1);
        if (d < 0)
        {
            out.Error = true;
            out.ErrorText =
                d == -1 ? u"Unable to calculate funding level: current scenario does not provide for the minumum "
                          u"adjustment percent (%1) of income needed."_s.arg(FormatTrimmedPercent(-90, 1))
                        : u"Unable to calculate funding level: current scenario excees the maximum adjustment percent "
                          u"(%1) of income needed."_s.arg(FormatTrimmedPercent(200, 1));
            return out;
        }
    }
    else
        d = all.PercentFunded();
    const TRetireValuesTimePeriod& avg = values.Averages();
    return GeneralOverviewChartFor(d, avg.Shortfall(), avg.TotalNeed(), TotalIncome(avg), aMethod);
}

TGeneralOverviewChart GeneralOverviewChartFor(double aFunded, Currency aShortfall, Currency aNeed, Currency aIncome,
                                              TGapShortfallCalcMethod aMethod)
{
    TGeneralOverviewChart out;
    const bool funding = aMethod == gscmFundingAvailable;
    out.Header = u"Average Monthly Income Goal During Retirement: %1"_s.arg(MoneyText(aNeed));
    if (NoNegative(aShortfall) == Currency())
    {
        out.Percent = 100;
        out.TargetCaption = u"Estimated calculation meets (or exceeds) estimated retirement income needs."_s;
    }
    else if (aNeed <= Currency())
    {
        out.Percent = 0;
        out.TargetCaption = u"Unable to calculate."_s;
    }
    else
    {
        const QString value = funding ? FormatTrimmedPercent(aFunded, 1) : MoneyText(aIncome);
        out.TargetCaption =
            funding ? u"The current funding is projected to provide %1 of the Retirement Income Needed."_s.arg(value)
                    : u"The projected average monthly income in retirement is %1."_s.arg(value);
        // Truncated, not rounded: the bar never shows more than is funded.
        out.Percent = static_cast<int>(std::trunc(aFunded));
        if (!funding)
            out.Footer = u"The estimated income is %1 less the Retirement Income Needed."_s.arg(
                FormatTrimmedPercent(100 - aFunded, 1));
    }
    return out;
}

void FillGeneralOverviewLines(const TGeneralOverview& aValues, TdmRetireGeneralOverview& aModule)
{
    aModule.Clear();
    for (const TGeneralOverviewRow& row : aValues.Needs)
    {
        TGeneralReportLine* line = aModule.AddLine(gvtIncomeNeeded, false, row.Caption, row.First, row.All);
        line->FShowPlusSign = row.Plus;
        line->FShowTotalLine = row.TotalLine;
        line->FBoldLine = row.Bold;
    }
    aModule.FIncomeNeedAllYears = aValues.AvgNeedAllYears;
    for (const TGeneralOverviewRow& row : aValues.Incomes)
    {
        if (row.Heading)
            aModule.AddNotation(gvtIncomeSource, row.Caption);
        else
            aModule.AddLine(gvtIncomeSource, row.Indent, row.Caption, row.First, row.All);
    }
    aModule.AddPlusToLastLine(gvtIncomeSource);
    TGeneralReportLine* total =
        aModule.AddLine(gvtIncomeSource, false, aValues.TotalIncome.Caption, aValues.TotalIncome.First,
                        aValues.TotalIncome.All);
    total->FShowTotalLine = aValues.TotalIncome.TotalLine;
    total->FBoldLine = true;
    aModule.FAvgShortfallFirstYear = aValues.Shortfall.First;
    aModule.FAvgShortfallAllYears = aValues.Shortfall.All;

    aModule.AddLine(gvtSavingsSolution, false, aValues.SavingsCaption, aValues.SavingsMonthly);
    aModule.AddLine(gvtSavingsSolution, false, aValues.SavingsStartCaption, aValues.SavingsMonthlyAfterWait);
    aModule.AddLine(gvtSavingsSolution, false, u"Additional Lump Sum Today"_s, aValues.LumpSumToday);
    aModule.AddLine(gvtSavingsSolution, false, u"Additional Lump Sum at Retirement"_s, aValues.LumpSumAtRetire);
    if (aValues.TwoDates)
    {
        aModule.AddNotation(gvtSavingsSolution, aValues.FullyFundedCaption);
        aModule.AddLine(gvtSavingsSolution, true, u"Client"_s, aValues.FullyFundedClient);
        aModule.AddLine(gvtSavingsSolution, true, u"Spouse"_s, aValues.FullyFundedSpouse);
    }
    else
        aModule.AddLine(gvtSavingsSolution, false, aValues.FullyFundedCaption, aValues.FullyFundedClient);
}
