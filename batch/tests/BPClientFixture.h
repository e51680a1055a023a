/*
 * Builds a complete TBPClient from a salary and three contribution levels, with simple formulas
 * whose results can be checked by hand. Order matters: footnotes come first because columns and
 * cells point to them, and columns come before the blocks because the caption rows take their
 * texts from them. The retirement block gets its cost-of-waiting and payout tables inside the same
 * loop.
 */
#pragma once
// A participant's report data filled the way the batch run fills it:
// header blocks, a paycheck illustration of three contribution levels, a
// block five years out and one at retirement (with cost of waiting and two
// payout methods), and footnotes referenced from cells.
#include "batch/BPRecords.h"

#include "core/types/DateTime.h"

#include <QLocale>
#include <QString>

// Rounds to whole units with English digit grouping whatever the machine's locale: 2000 gives
// "$2,000" with the sign and "2,000" without.
inline QString BPFixtureMoney(double aValue, bool aSign)
{
    const QString digits = QLocale(QLocale::English).toString(aValue, 'f', 0);
    return aSign ? u'$' + digits : digits;
}

// Nothing is cleared first, so pass a client that holds no report data yet.
inline void FillBPClient(TBPClient& aClient, const QString& aFirst, const QString& aLast, int aPELXID,
                         double aSalary = 52000)
{
    aClient.FirstName = aFirst;
    aClient.LastName = aLast;
    aClient.PELX_ID = aPELXID;
    aClient.SetDOB(EncodeDate(1975, 4, 12));
    aClient.SetRetireAgeInt(65);
    // A fixed day instead of the clock keeps the years until retirement, and the balances computed
    // from them, the same on every run.
    aClient.SetToday(EncodeDate(2026, 12, 20));
    aClient.AnnualIncome = Currency(aSalary);
    aClient.CurrTSAPercent = 3;
    aClient.ERContribDescripFormatted = QStringLiteral("Employer matches 50% of the first 6%.");

    aClient.HeadersLeft().AddHeader(QStringLiteral("Prepared for"));
    aClient.HeadersLeft().Add(QStringLiteral("Participant:"), aClient.Name());
    aClient.HeadersRight().AddSubHeader(QStringLiteral("Employer Plan"));
    aClient.HeadersRight().Add(QStringLiteral("Annual Salary:"), BPFixtureMoney(aSalary, true));

    TBPFootnote* current = aClient.AddFootnote(QStringLiteral("Your contribution today."));
    TBPFootnote* max = aClient.AddFootnote(QStringLiteral("The most the plan allows this year."));
    const double levels[] = {3, 6, 10};
    const char* captions[] = {"Current", "6%", "Quick Max"};
    for (int c = 0; c < 3; ++c)
    {
        TPaycheckContribColumn* column =
            aClient.Columns().Add(QString::fromLatin1(captions[c]), levels[c], levels[c], 0,
                                  c == 0   ? bpptCurrent
                                  : c == 2 ? bpptMax
                                           : bpptNormal);
        // The middle column gets null, so the data also holds a column without a footnote.
        column->SetFootnote(c == 0 ? current : c == 2 ? max : nullptr);
    }
    const double pay = aSalary / 26;
    const char* rows[] = {"Gross Pay", "Pre-Tax Contribution", "Take-Home Pay"};
    for (int r = 0; r < 3; ++r)
    {
        TBPPaycheckRecord* row = aClient.PaycheckFields().Add();
        row->StdText = QString::fromLatin1(rows[r]);
        // r counts from zero, so the first and third rows are the odd sections.
        row->RecordType = r % 2 ? prtEvenSection : prtOddSection;
        for (int c = 0; c < 3; ++c)
        {
            const double contrib = pay * levels[c] / 100;
            // At the default salary pay is 2000; the 10% column shows 2000, then 200, then 1600 -
            // 200 = 1400.
            const double value = r == 0 ? pay : r == 1 ? contrib : pay * 0.8 - contrib;
            TBPPaycheckFieldValue* cell = row->Values().Add();
            cell->Text = BPFixtureMoney(value, true);
            // This cell shares its footnote with the third column, so one footnote is referenced
            // from several places.
            if (r == 1 && c == 2)
                cell->Footnote = max;
        }
    }
    const double rates[] = {4, 6, 8};
    for (bool retire : {false, true})
    {
        const double years = retire ? aClient.YearsUntilRetirement() : 5;
        TBPAccumGroup* group = aClient.AccumGroup().Add(retire, years);
        group->Title = retire ? QStringLiteral("At Retirement") : QStringLiteral("In 5 Years");
        group->SubTitle = retire ? QStringLiteral("Balances at age 65") : QStringLiteral("Balances in five years");
        TBPAccumRecord* caption = group->Records().Add();
        // The key -1 goes with caption rows and lies outside the keys of the value rows, here the
        // rates 4, 6 and 8.
        caption->SetValues(QStringLiteral("Rate of Return"), true, -1);
        for (int c = 0; c < 3; ++c)
            caption->Values().Add(0, aClient.Columns()[c]->DisplayText())->FootNote = aClient.Columns()[c]->Footnote();
        for (int r = 0; r < 3; ++r)
        {
            TBPAccumRecord* row = group->Records().Add();
            row->SetValues(QStringLiteral("%1%").arg(rates[r]), false, rates[r]);
            row->ActType = bpatPreTax;
            for (int c = 0; c < 3; ++c)
            {
                // Yearly contribution times years, plus simple interest over half the period. For
                // 52000, 3%, 5 years and a rate of 4: 1560 * 5 * 1.1 = 8580.
                const double balance = aSalary * levels[c] / 100 * years * (1 + rates[r] / 100 * years / 2);
                row->Values().Add(balance, BPFixtureMoney(balance, r == 0));
            }
        }
        if (!retire)
            continue;
        // The cast relies on Add having been called with the retirement flag set; the five-year
        // block has already left the loop body above.
        auto* retirement = static_cast<TBPRetireAccumGroup*>(group);
        TBPAccumGroup* ctw = retirement->CostToWait().Add(6);
        ctw->Title = QStringLiteral("Cost of Waiting at 6%");
        ctw->Description = QStringLiteral("What waiting to start the new contribution costs.");
        TBPAccumRecord* ctwCaption = ctw->Records().Add();
        ctwCaption->SetValues(QStringLiteral("Years Waited"), true, -1);
        for (int c = 0; c < 3; ++c)
            ctwCaption->Values().Add(0, aClient.Columns()[c]->DisplayText());
        for (int wait : {1, 3})
        {
            TBPAccumRecord* row = ctw->Records().Add();
            row->SetValues(QStringLiteral("Wait %1 Years").arg(wait), false, wait);
            for (int c = 0; c < 3; ++c)
            {
                // No return enters the amount: three years at 10% of 52000 give 15600, and the
                // table's 6% appears just in its key and title.
                const double lost = aSalary * levels[c] / 100 * wait;
                row->Values().Add(lost, BPFixtureMoney(lost, false));
            }
        }
        for (TBPPayoutMethod method : {bppmDepleteNoInflation, bppmDepleteInflation})
        {
            TBPPayoutMethodGroup* pm = group->PayoutMethods().Add(method, 3);
            TBPPayoutRate* table = pm->Rates().Add(6, QStringLiteral("6%"));
            TBPRecord* head = table->Records().Add();
            head->SetValues(QStringLiteral("Retirement Rate"), true, -1);
            for (int c = 0; c < 3; ++c)
                head->Values().Add(0, QStringLiteral("At %1%").arg(levels[c]));
            for (int r = 0; r < 2; ++r)
            {
                TBPRecord* row = table->Records().Add();
                row->SetValues(QStringLiteral("%1% in retirement").arg(rates[r]), false, rates[r]);
                for (int c = 0; c < 3; ++c)
                {
                    // The comparison adds 1 in the bppmDepleteInflation table, which keeps the two
                    // methods' figures apart: at 3% of 52000 the rows are 156 and 312 in the first
                    // table, 157 and 313 in the second.
                    const double monthly = aSalary * levels[c] / 1000 * (r + 1) + (method == bppmDepleteInflation);
                    row->Values().Add(monthly, BPFixtureMoney(monthly, true));
                }
            }
        }
    }
}
