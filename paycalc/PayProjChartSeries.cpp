/*
 * Turns a projected case into three sets of chart series: one spanning saving and retirement, one
 * for saving only and one for retirement only. The accounts are classified first, then colours are
 * prepared, and then one pass over the active accounts of a charted kind appends each one's points
 * before retirement and after it. That pass carries state from account to account: the first
 * charted account also fills the grouped distribution, and the first savings account stands for
 * all when savings are grouped. The retirement markers come last, and only if something was
 * charted.
 */
#include "paycalc/PayProjChartSeries.h"

#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "plans/accounts/DCAccount.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The kind is found by run-time type, so an account matching none of the three casts is ppcakOther
// and gets no series of its own.
TPayProjChartAccountKind KindOf(TRetireAccount* aAccount)
{
    if (dynamic_cast<TDCAccount*>(aAccount))
        return ppcakDC;
    if (dynamic_cast<TSavingsAct*>(aAccount))
        return ppcakSavings;
    if (dynamic_cast<TCashValueAccount*>(aAccount))
        return ppcakCashValue;
    return ppcakOther;
}

double Dollars(Currency aValue)
{
    return PayProjChartValue(aValue.ToDouble());
}

TPayProjChartPoint Point(TDateTime aX, double aY, const QString& aLabel = QString())
{
    return {aX, PayProjChartValue(aY), aLabel, false};
}

// Y is only a filler here; whoever draws the series must test Null before using it, or the gap
// becomes a real zero.
TPayProjChartPoint NullPoint(TDateTime aX, const QString& aLabel = QString())
{
    return {aX, 0, aLabel, true};
}

}   // namespace

TPayProjChartData BuildPayProjChartData(TRetireSavingValues& aValues, TRetirePersonBase& aClient,
                                        const TPayProjSetup& aSetup, const TPayProjChartOptions& aOptions,
                                        const TPayProjChartRole& aRoleOf, const TPayProjColorRange& aColors)
{
    TPayProjChartData data;
    // Must run before the periods and balances below are read, since everything charted comes from
    // its results.
    aValues.Calculate();
    TRetireAccounts& accounts = aValues.Accounts();
    TRetireValuesMonthlyMonies& months = aValues.MonthlyValues();
    TRetireValuesTimePeriods& years = aValues.AnnualValues();
    const bool groupSavings = aOptions.GroupSavings;
    const bool groupDist = aOptions.GroupDist;

    // all and kinds run parallel: index a means the same account in both, so they must be filled
    // together.
    std::vector<TRetireAccount*> all;
    std::vector<TPayProjChartAccountKind> kinds;
    std::vector<TSavingsAct*> savings;   // the active ones
    for (int i = 0; i < accounts.Count(); ++i)
    {
        TRetireAccount* act = accounts.Items(i);
        all.push_back(act);
        kinds.push_back(KindOf(act));
        // The static_cast below relies on KindOf having already confirmed the type by
        // dynamic_cast.
        if (kinds.back() == ppcakSavings && act->GetActive())
            savings.push_back(static_cast<TSavingsAct*>(act));
    }

    std::vector<TPayColor> array;
    if (aSetup.ColorMethod() == ppcmArray && !all.empty())
    {
        data.ArrayColorCount = PayProjCountArrayColors(kinds, groupSavings, aSetup.HighlightOption(), groupDist);
        if (data.ArrayColorCount > 0)
        {
            // aColors has to hold a function when this is reached, because calling an empty
            // std::function throws; aRoleOf, by contrast, may be empty.
            array = aColors(aSetup.ColorArrayLo(), aSetup.ColorArrayHi(), data.ArrayColorCount);
            // The accounts stack next to each other: one gradient step
            // apart, two ends of one hue give them shades nobody tells
            // apart. The grouped distribution keeps the last colour.
            PayProjSpreadColors(array, data.ArrayColorCount - (groupDist ? 1 : 0));
        }
    }

    // The grouped distribution is the charted accounts' balance: the
    // period's total would add the side fund, which grows with every
    // payout above the need and is no account of the plan.
    std::vector<TRetireAccount*> charted;
    // Savings accounts are listed here one by one even when they share a series, so the grouped
    // distribution counts each active one once.
    for (std::size_t a = 0; a < all.size(); ++a)
        if (all[a]->GetActive() && kinds[a] != ppcakOther)
            charted.push_back(all[a]);
    const auto chartedBalance = [&charted](const TRetireValuesTimePeriod& aPeriod) {
        double total = 0;
        for (TRetireAccount* act : charted)
            total += Dollars(aPeriod.BalanceByAccount(act));
        return total;
    };

    // Taken after the array has been spread, so it sees the final colours.
    const TPayColor distColor = PayProjGroupedDistColor(aSetup, array);
    int oneDist = -1;
    if (groupDist)
    {
        // Added before any account, so it stays at index 0 while back() means the current
        // account's series. It is kept as an index because later push_backs may reallocate the
        // vector and would invalidate a reference.
        data.OneChart.push_back({u"Distribution"_s, distColor, {}});
        oneDist = 0;
    }

    // Stays true until one account has been charted completely; skipped accounts leave it alone.
    // If it is still true after the loop, nothing was charted.
    bool first = true;
    bool savingsCharted = false;
    int savingsIndex = -1;
    int arrayIndex = -1;
    for (std::size_t a = 0; a < all.size(); ++a)
    {
        TRetireAccount* act = all[a];
        if (!act->GetActive() || kinds[a] == ppcakOther)
            continue;
        const bool isSavings = kinds[a] == ppcakSavings;
        const bool grouped = isSavings && groupSavings;
        // The first active savings account already carries the sum of them all, so a second series
        // would count the money twice.
        if (grouped && savingsCharted)
            continue;
        QString name = act->GetName();
        if (grouped)
            name = u"Other Savings"_s;
        if (isSavings)
            savingsCharted = true;
        int role = 0;
        if (isSavings)
        {
            // Counts savings series from 0, so with grouping it never passes 0.
            ++savingsIndex;
            role = PayProjSavingsRole;
        }
        else
            role = aRoleOf ? aRoleOf(act) : -1;
        const TPayColor color = PayProjSeriesColor(aSetup, role, savingsIndex, array, arrayIndex);

        data.OneChart.push_back({name, color, {}});
        data.Accum.push_back({name, color, {}});
        // These references are taken after both push_backs and hold for this pass only; adding
        // another series to OneChart or Accum before the last use of one or accum could leave them
        // dangling.
        auto& one = data.OneChart.back().Points;
        auto& accum = data.Accum.back().Points;
        const bool distFromThis = first && groupDist;

        TPreRetireBalances& itemized = act->PreRetireValues().ItemizedValues();
        if (itemized.Count() > 0)
        {
            // The opening point, ahead of the annual ones and without a label. A grouped series
            // takes its date from the first savings account but its value from the current
            // balances of all active ones.
            const TDateTime at = itemized.Items(0)->Date();
            double value = Dollars(itemized.Items(0)->TotalBalance());
            if (grouped)
            {
                value = 0;
                for (TSavingsAct* s : savings)
                    value += Dollars(s->GetCurrentBalance());
            }
            one.push_back(Point(at, value));
            accum.push_back(Point(at, value));
            // Gives the distribution a gap at each date before retirement, so its points match the
            // first account's one for one.
            if (distFromThis)
                data.OneChart[static_cast<std::size_t>(oneDist)].Points.push_back(NullPoint(at));
        }

        TPreRetireBalances& annual = act->PreRetireValues().AnnualValues();
        const int k = annual.Count();
        TDateTime lastDate = 0;
        QString lastLabel;
        for (int i = 0; i < k; ++i)
        {
            const TPreRetireBalance& entry = *annual.Items(i);
            const QString label = PayProjPointLabel(aOptions.AxisStart + i, i == k - 1, entry.Month());
            double value = Dollars(entry.TotalBalance());
            if (grouped)
            {
                value = 0;
                // Accounts are matched by position, not by date; the bound check lets one with
                // fewer annual entries add nothing for the later positions.
                for (TSavingsAct* s : savings)
                    if (TPreRetireBalances& own = s->PreRetireValues().AnnualValues(); i < own.Count())
                        value += Dollars(own.Items(i)->TotalBalance());
            }
            one.push_back(Point(entry.Date(), value, label));
            accum.push_back(Point(entry.Date(), value, label));
            if (distFromThis)
                data.OneChart[static_cast<std::size_t>(oneDist)].Points.push_back(NullPoint(entry.Date(), label));
            lastDate = entry.Date();
            lastLabel = label;
        }

        int distSeries = -1;
        if (groupDist)
        {
            // Ends the account's area at its last date before retirement. The distribution begins
            // at that same date, with the charted balance of the first monthly period, so one area
            // takes over from the other without a gap in time.
            if (k > 0)
                one.push_back(NullPoint(lastDate));
            if (first)
            {
                data.Dist.push_back({u"Distribution"_s, distColor, {}});
                distSeries = static_cast<int>(data.Dist.size()) - 1;
                if (months.Count() > 0)
                {
                    const double start = chartedBalance(*months.Items(0));
                    data.OneChart[static_cast<std::size_t>(oneDist)].Points.push_back(Point(lastDate, start, lastLabel));
                    data.Dist.back().Points.push_back(Point(lastDate, start, lastLabel));
                }
            }
        }
        else
        {
            data.Dist.push_back({name, color, {}});
            distSeries = static_cast<int>(data.Dist.size()) - 1;
        }

        for (int j = 0; j < years.Count(); ++j)
        {
            TRetireValuesTimePeriod& period = *years.Items(j);
            // The first and the last retirement periods may be parts of a
            // year: a label there would stand a few months from its
            // neighbour's and overlap it.
            const QString label =
                PayProjPointLabel(aOptions.AxisStart + (k - 1) + j, j == 0 || j == years.Count() - 1, period.Month());
            if (groupDist)
            {
                // The account's own area ended at retirement.
                if (first)
                {
                    const double total = chartedBalance(period);
                    data.OneChart[static_cast<std::size_t>(oneDist)].Points.push_back(
                        Point(period.Date(), total, label));
                    data.Dist[static_cast<std::size_t>(distSeries)].Points.push_back(Point(period.Date(), total, label));
                }
                continue;
            }
            double value = Dollars(period.BalanceByAccount(act));
            if (grouped)
            {
                value = 0;
                for (TSavingsAct* s : savings)
                    value += Dollars(period.BalanceByAccount(s));
            }
            // The series of this account are the last ones added.
            data.OneChart.back().Points.push_back(Point(period.Date(), value, label));
            data.Dist[static_cast<std::size_t>(distSeries)].Points.push_back(Point(period.Date(), value, label));
        }
        first = false;
    }

    // No account: empty charts and no markers.
    if (first)
    {
        // Removes the grouped distribution that was added before the loop; Accum and Dist are
        // still empty, and both marker dates stay 0.
        data.OneChart.clear();
        return data;
    }
    {
        data.RetireDate = aClient.RetireDate();
        const double prorated = aClient.RetireMonthlyProratedIncome().ToDouble();
        // Item 1 is read below, so two monthly periods are needed, and without a positive prorated
        // income there is no note.
        if (months.Count() > 1 && prorated > 0)
        {
            // Every account's after-tax income of the first full month,
            // transfers between accounts left out, income above the need
            // counted (as the cost of waiting's average payout).
            double income = 0;
            // Runs over all accounts, including inactive and uncharted ones, unlike the balances
            // above.
            for (TRetireAccount* act : all)
                income += months.Items(1)->IncomeByAccount(act, {}, {rartTransfer}, rittAfterTax, true).ToDouble();
            data.PayoutNote = PayProjPayoutNote(income, prorated);
            // Halfway between retirement and life expectancy: days 46000 and 54000 give 46000 +
            // 8000 / 2 = 50000. Without a note it stays 0.
            if (!data.PayoutNote.isEmpty())
                data.MidRetireDate = data.RetireDate + (aClient.RetireLifeExpectDate() - data.RetireDate) / 2;
        }
    }
    return data;
}
