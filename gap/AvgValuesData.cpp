/*
 * Turns the engine's averages over retirement into the points, shares and texts of one chart, and
 * feeds them to report pipelines. BuildAvgValuesChart measures each account's income, sums it by
 * income type, rounds the sums to percent shares, then draws either type slices or bars and slices
 * by account. The result is a plain value; SetChart copies it into TdmAvgValuesPrint, whose
 * callbacks read that copy whenever a pipeline asks for a field. The pipelines therefore have no
 * records until SetChart has been called with a chart that has points.
 */
#include "gap/AvgValuesData.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/RetireIncomeTypes.h"
#include "gap/GAdmCalcs.h"
#include "platform/report/ReportPipeline.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The grid's rows and the chart both measure income here, so with the same aIncludeExcess they
// work from the same figures.
Currency AvgIncome(const TRetireValuesTimePeriod& aAll, TRetireAccount* aAct, bool aIncludeExcess)
{
    return aAll.IncomeByAccount(aAct, {}, {rartTransfer}, rittAfterTax, aIncludeExcess);
}

// One decimal, a half to the even neighbour.
double RoundShare(double aValue)
{
    // nearbyint follows the current rounding mode, by default half to even: 12.25 becomes 122.5,
    // then 122, so 12.2, while 12.75 becomes 12.8.
    return std::nearbyint(aValue * 10.0) / 10.0;
}

QString ShareText(double aShare)
{
    return FormatTrimmedPercent(aShare, 1);
}

}   // namespace

QString AvgIncomeTypeName(int aType)
{
    switch (aType)
    {
    case aitFixed: return u"Fixed Income"_s;
    case aitFlexible: return u"Flexible Income"_s;
    case aitShortfall: return u"Income Shortfall"_s;
    default: return QString();
    }
}

QString AvgIncomeTypeSentence(const double (&aShares)[3], int aHighType)
{
    // With the shortfall as a type the sentence is not of the income alone.
    QString text = aHighType == aitShortfall ? QString() : u"Of the Income "_s;
    for (int t = 0; t <= aHighType; ++t)
    {
        // Each part leaves a trailing space. Trimming it before the last joint gives "Of the
        // Income 40% is Fixed Income, and ".
        if (t == aHighType && t > 0)
            text = text.trimmed() + u", and "_s;
        else if (t > 0)
            text += u", "_s;
        // The arg() taking several strings fills all markers in one pass, so percent signs already
        // in the text are never read as markers.
        text = u"%1%2 is %3 "_s.arg(text, ShareText(aShares[t]), AvgIncomeTypeName(t));
    }
    return text.trimmed() + u'.';
}

TAvgFixedIncomeMethod AvgFixedIncomeMethodOf(int aStored)
{
    return aStored == afimManual ? afimManual : afimAutomatic;
}

bool IsFixedIncomeAct(TRetireAccount& aAct)
{
    const TRetireAccountType type = aAct.RetireAccountType();
    return type == ratSS || (type == ratPension && aAct.IsDBAccount());
}

int AvgIncomeTypeOf(TRetireAccount& aAct, const TAvgValuesOptions& aOptions)
{
    // Scans the ticks because a QHash lookup would respect case. A stored false is an answer too:
    // it makes even Social Security flexible. Only an account without an entry falls through to
    // its kind.
    if (aOptions.FixedMethod == afimManual)
        for (auto it = aOptions.ManualFixed.cbegin(); it != aOptions.ManualFixed.cend(); ++it)
            if (it.key().compare(aAct.GetUniqueName(), Qt::CaseInsensitive) == 0)
                return it.value() ? aitFixed : aitFlexible;
    return IsFixedIncomeAct(aAct) ? aitFixed : aitFlexible;
}

std::vector<TAvgFixedIncomeRow> AvgFixedIncomeRows(TRetireCalcs& aCalcs, bool aIncludeExcess)
{
    TRetireSavingValues& values = aCalcs.RetireValues();
    const TRetireValuesTimePeriod& all = values.Averages();
    TRetireAccounts acts(nullptr);
    values.GetAccounts(acts);
    acts.SortByName();
    std::vector<TAvgFixedIncomeRow> rows;
    for (int i = 0; i < acts.Count(); ++i)
    {
        TRetireAccount* act = acts.Items(i);
        // Only an average of exactly zero drops out here; the chart is stricter and takes incomes
        // above zero only.
        if (AvgIncome(all, act, aIncludeExcess) == Currency())
            continue;
        // The third value is what the kind says, untouched by the ticks, so the caller can show
        // the automatic choice beside a manual one.
        rows.push_back({act->GetUniqueName(), act->GetName(), IsFixedIncomeAct(*act)});
    }
    return rows;
}

TAvgValuesChart BuildAvgValuesChart(TRetireCalcs& aCalcs, const TAvgValuesOptions& aOptions)
{
    TAvgValuesChart out;
    TRetireSavingValues& values = aCalcs.RetireValues();
    const TRetireValuesTimePeriod& all = values.Averages();
    TRetireAccounts acts(nullptr);
    values.GetAccounts(acts);
    out.HighType = aOptions.ShortfallAsIncomeType ? aitShortfall : aitFlexible;

    // The income types' totals and shares.
    struct TActIncome
    {
        TRetireAccount* Act;
        double Income;
    };
    std::vector<TActIncome> incomes;
    for (int i = 0; i < acts.Count(); ++i)
    {
        TRetireAccount* act = acts.Items(i);
        const double income = AvgIncome(all, act, aOptions.IncludeExcessIncome).ToDouble();
        // Skipping zero and negative incomes keeps every type total at 0 or more, so no share can
        // fall below 0 or exceed 100.
        if (income <= 0)
            continue;
        incomes.push_back({act, income});
        out.TypeTotal[AvgIncomeTypeOf(*act, aOptions)] += income;
    }
    // A negative shortfall counts as 0 and cannot shrink the grand total. Without the option this
    // total stays 0 and HighType keeps the loops below from reaching it.
    if (aOptions.ShortfallAsIncomeType)
        out.TypeTotal[aitShortfall] = std::max(0.0, all.Shortfall().ToDouble());
    double grand = 0;
    for (int t = 0; t <= out.HighType; ++t)
        grand += out.TypeTotal[t];
    // Totals of 2000, 3000 and a shortfall of 1000 give 33.3, 50 and 16.7; without the shortfall
    // as a type, 40 and 60. Each share is rounded alone, so the sum can miss 100: three equal
    // totals give 99.9.
    for (int t = 0; t <= out.HighType; ++t)
        out.TypeShare[t] = grand > 0 ? RoundShare(out.TypeTotal[t] / grand * 100.0) : 0;

    // The carriage return puts the value on a second line; only the bar chart's label carries the
    // bold markup.
    auto label = [&](const QString& aName, double aValue) {
        if (!aOptions.IncludeValueInName)
            return aName;
        const QString money = FormatCurrencyText(aValue, 0);
        return aOptions.PieChart ? aName + u'\r' + money : aName + u"\r<b>"_s + money + u"</b>"_s;
    };

    if (aOptions.PieChart && aOptions.PieByIncomeType)
    {
        if (grand > 0)
            for (int t = 0; t <= out.HighType; ++t)
            {
                // A type with a zero total still gets its point, so the slices always run from
                // fixed income to HighType. The value is the rounded share, not dollars, and the
                // label shows it whatever IncludeValueInName says.
                TAvgValuesPoint p;
                p.Kind = apkIncomeType;
                p.IncomeType = t;
                p.Name = AvgIncomeTypeName(t);
                p.Label = p.Name + u'\r' + ShareText(out.TypeShare[t]);
                p.Value = out.TypeShare[t];
                out.Points.push_back(p);
            }
        else
            out.Empty = u"No income and no shortfall to group by income type."_s;
    }
    else
    {
        // Points are added in drawing order: the shortfall, the accounts by rising income, then
        // the total need.
        const double shortfall = std::max(0.0, all.Shortfall().ToDouble());
        if (shortfall > 0)
            out.Points.push_back({apkShortfall, nullptr, -1, u"Shortfall"_s, label(u"Shortfall"_s, shortfall), shortfall});
        const double pctShortfall = all.PercentShortfall();
        if (all.TotalNeed() > Currency() && pctShortfall > 0)
            out.ShortfallMark = u"Represents %1% of\rmonthly income needed."_s.arg(pctShortfall, 0, 'f', 2);
        // A stable sort keeps accounts of equal income in the order GetAccounts gave them.
        std::stable_sort(incomes.begin(), incomes.end(),
                         [](const TActIncome& a, const TActIncome& b) { return a.Income < b.Income; });
        for (const TActIncome& i : incomes)
        {
            const QString name = i.Act->GetShortName();
            // The point borrows the account pointer, so Act may be followed only while that
            // account lives.
            out.Points.push_back({apkAccount, i.Act, -1, name, label(name, i.Income), i.Income});
        }
        // The need is no slice of the pie: the incomes and the shortfall are measured against it,
        // and it would squeeze their shares.
        const double need = all.TotalNeed().ToDouble();
        if (!aOptions.PieChart && need > 0)
            out.Points.push_back({apkTotalNeed, nullptr, -1, u"Total Need"_s, label(u"Total Need"_s, need), need});
        if (out.Points.empty())
            out.Empty = u"The household has no income in retirement and no need to show: every account is empty."_s;
    }

    // Left out where the pie already shows the shares, and where a zero grand total would make
    // every share read 0.
    if (aOptions.ShowIncomeTypeInSubFooter && !(aOptions.PieChart && aOptions.PieByIncomeType) && grand > 0)
        out.SubFooter = AvgIncomeTypeSentence(out.TypeShare, out.HighType);
    return out;
}

// ---- TdmAvgValuesPrint ----

TdmAvgValuesPrint::TdmAvgValuesPrint(TdmDBCalcs* aGACalcs)
{
    // The callbacks capture this and look at FChart at the time of the call, so a new chart needs
    // no new binding.
    FplPoints = std::make_unique<TppJITPipeline>(u"plGapAvgValues"_s, 0);
    FplPoints->DefineField(u"Name"_s, dtString, 100);
    FplPoints->DefineField(u"Value"_s, dtString, 30);
    FplPoints->OnGetFieldValue = [this](const QString& aName) -> QVariant {
        // The index is checked against the points because the pipeline's position is kept apart
        // from the chart and may lie outside it.
        const int idx = FplPoints->RecordIndex();
        if (idx < 0 || idx >= static_cast<int>(FChart.Points.size()))
            return QVariant();
        const TAvgValuesPoint& p = FChart.Points[static_cast<std::size_t>(idx)];
        if (aName.compare(u"Name"_s, Qt::CaseInsensitive) == 0)
            return p.Name;
        if (aName.compare(u"Value"_s, Qt::CaseInsensitive) == 0)
            return FPercent ? ShareText(p.Value) : FormatCurrencyText(p.Value, 0);
        return QVariant();
    };
    FplData = std::make_unique<TppJITPipeline>(u"plGapAvgValuesData"_s, 1);
    FplData->DefineField(u"SubFooter"_s, dtString, 300);
    FplData->DefineField(u"ShortfallMark"_s, dtString, 100);
    FplData->DefineField(u"Empty"_s, dtString, 200);
    FplData->OnGetFieldValue = [this](const QString& aName) -> QVariant {
        if (aName.compare(u"SubFooter"_s, Qt::CaseInsensitive) == 0)
            return FChart.SubFooter;
        // The line break that suits the chart's mark becomes a space in print; the replacement
        // works on a copy, so FChart keeps its break.
        if (aName.compare(u"ShortfallMark"_s, Qt::CaseInsensitive) == 0)
            return QString(FChart.ShortfallMark).replace(u'\r', u' ');
        if (aName.compare(u"Empty"_s, Qt::CaseInsensitive) == 0)
            return FChart.Empty;
        return QVariant();
    };
    // The shared list holds plain pointers. Sharing it keeps the list alive but not the pipelines,
    // which belong to this object.
    FPipelineList =
        std::make_shared<std::vector<TppDataPipeline*>>(std::vector<TppDataPipeline*>{FplPoints.get(), FplData.get()});
    if (aGACalcs)
        aGACalcs->AddPipelines(FPipelineList);
}

// Defined here because the header only forward-declares TppJITPipeline, and unique_ptr needs the
// complete type to delete it.
TdmAvgValuesPrint::~TdmAvgValuesPrint() = default;

// Pass true only for a chart built with both PieChart and PieByIncomeType. The flag decides how
// values print, so a share of 40 would otherwise come out as money. The record count is set last,
// from the new points.
void TdmAvgValuesPrint::SetChart(const TAvgValuesChart& aChart, bool aPieByIncomeType)
{
    FChart = aChart;
    FPercent = aPieByIncomeType;
    FplPoints->SetRecordCount(static_cast<int>(FChart.Points.size()));
}
