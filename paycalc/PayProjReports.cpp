// TdmPayProjPrint's report side: the prompt rows, the contribution
// sentences, the narratives and the pipelines the projection report
// templates read.
#include "paycalc/PayProjPrint.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "paycalc/PayProjCalc.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "plans/ActContribDescription.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "platform/report/ReportPipeline.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Looks texts up under the class's translation context, so that the free helpers and the members
// share one set of translations.
QString Tr(const char* aText)
{
    return QCoreApplication::translate("TdmPayProjPrint", aText);
}

// "%.0m": the currency without decimals.
QString Money0(double aValue)
{
    return FormatCurrencyText(aValue, 0);
}

// Lets account balances, which are Currency, and the rows' double totals go through the same
// formatting.
QString Money0(Currency aValue)
{
    return Money0(aValue.ToDouble());
}

// Prompt rows, sentences and pipeline fields take their rates from here, so one rate reads the
// same in each of them.
QString Pct4(double aValue)
{
    return FormatTrimmedPercent(aValue, 4);
}

QString LongYears(double aYears, bool aAlwaysYears)
{
    // The flag comes before the years in the called function, the other way round from this
    // helper's parameters. Prompt rows pass true for it, the running sentences false.
    return YearsMonthsDescription(false, false, aAlwaysYears, aYears);
}

// A deposit field of the first record prints blank for 0.
QVariant FirstBlank(double aValue, bool aFirstRecord)
{
    // The empty QVariant is what makes the field blank. A 0 in the first record gives no value, a
    // 0 in a later record stays 0, and 150 in the first record stays 150.
    return aFirstRecord && aValue == 0 ? QVariant() : QVariant(aValue);
}

const QString Disclaimer = QStringLiteral(
    "Illustrated rates of return are compounded annually. This analysis is hypothetical and is to be used for "
    "illustrative purposes only. No representation or warranty as to the accuracy of these figures is made. This "
    "analysis is not intended to reflect the performance of any specific product as to the retirement accumulation "
    "values or the projected distributions of funds. Your actual results will differ from this illustration. The "
    "sale of certain securities must be accompanied or preceded by a prospectus. Variable Annuity and Mutual Fund "
    "account performance will fluctuate with market conditions. You should consult your Tax, Legal, or Financial "
    "Advisor before making any investment.");

// The 0% and 2% are fixed words in this text and in DistDisclaimer. They do not follow the
// AccumROR, DistROR or AnnualFeePercent of the zero-percent prompts, so a change of those inputs
// needs a change here too.
const QString AccumDisclaimer = QStringLiteral(
    "This hypothetical illustration shows how a contribution can grow over a specified period of time and what can "
    "happen if the investment underperforms.  It assumes a gross 0% rate of return less 2% expenses. This "
    "illustration does not consider income taxes or early withdrawal charges, which all have the effect of reducing "
    "performance.");

const QString DistDisclaimer = QStringLiteral(
    "This hypothetical illustration shows a stream of hypothetical distributions over a specified period of time "
    "and what can happen if the investment underperforms.  It assumes a 0% gross rate of return less 2% expenses. "
    "This illustration does not consider income taxes or early withdrawal charges, which all have the effect of "
    "reducing performance.");

}   // namespace

// ------------------------------------------------------------------ lists

TProjPromptItem* TProjPromptItems::Add(const QString& aPrompt, const QString& aValue)
{
    // The list owns the item; the returned pointer is good only until the list is cleared, which
    // UpdatePaycheckPrompts does on each run.
    auto* item = new TProjPromptItem(aPrompt, aValue, pjptNormal);
    TObjectList<TProjPromptItem>::Add(item);
    return item;
}

// A memo keeps its whole text in the prompt part and leaves the value empty. Headers and RTF rows
// do the same, so a reader has to look at the prompt type to know how to print a row.
TProjPromptItem* TProjPromptItems::AddMemo(const QString& aMemo)
{
    auto* item = new TProjPromptItem(aMemo, QString(), pjptMemo);
    TObjectList<TProjPromptItem>::Add(item);
    return item;
}

TProjPromptItem* TProjPromptItems::AddHeader(const QString& aCaption)
{
    auto* item = new TProjPromptItem(aCaption, QString(), pjptHeader);
    TObjectList<TProjPromptItem>::Add(item);
    return item;
}

TProjPromptItem* TProjPromptItems::AddRTF(const QString& aStr)
{
    auto* item = new TProjPromptItem(aStr, QString(), pjptRTF);
    TObjectList<TProjPromptItem>::Add(item);
    return item;
}

// One account's name with its contribution sentence. The name given here is the caption the report
// shows, already resolved for the employer by the caller.
TPayContribDescrip* TPayContribDescrips::Add(const QString& aActName, const QString& aContribDescrip)
{
    auto* item = new TPayContribDescrip(aActName, aContribDescrip);
    TObjectList<TPayContribDescrip>::Add(item);
    return item;
}

// ------------------------------------------------------------ summary view

int TdmPayProjPrint::GetRecordCount(TPayProjectionShowing aViewType, int aRecordCount)
{
    // The detail view shows the rows one to one; the code below is for the summary, which shows
    // every fifth row and the last.
    if (aViewType == ppsDetails)
        return aRecordCount;
    // Without this test an empty table would count as one record, because -1 / 5 is 0 in C++ and
    // the + 1 would remain.
    if (aRecordCount < 1)
        return 0;
    // Row 0, then one record for each full step of five, then one more when the last row falls
    // between steps. With 23 rows this is 22 / 5 + 1 + 1 = 6 records; with 21 rows the last row is
    // itself a step and the count is 5.
    return (aRecordCount - 1) / 5 + 1 + ((aRecordCount - 1) % 5 > 0 ? 1 : 0);
}

int TdmPayProjPrint::GetSummaryModeIdx(int aRecordIdx, int aRecordCount)
{
    // The partner of GetRecordCount: with 23 rows the records 0 to 5 map to rows 0, 5, 10, 15, 20
    // and 22. A record past the end also maps to the last row, so callers check the record number
    // first. An empty table gives -1, which the field readers reject.
    return 5 * aRecordIdx < aRecordCount ? 5 * aRecordIdx : aRecordCount - 1;
}

QString TdmPayProjPrint::CTWYearsText(double aYearsToWait)
{
    const double y = aYearsToWait;
    // The baseline row waits 0 years, and the exact comparison is meant for that plain 0.
    if (y == 0)
        return Tr("Today");
    const double whole = std::floor(y);
    const double f = y - whole;
    const QString wholeText = QString::number(static_cast<int>(whole));
    // The tolerance lets a fraction that is slightly off still print as a half: 1.505 becomes 1½.
    // Half a year alone prints without a leading 0.
    if (std::abs(f - 0.5) <= 0.0099)
        return (y > 1 ? wholeText : QString()) + QStringLiteral("½");
    if (std::abs(f - 0.25) <= 0.0099)
        return wholeText + QStringLiteral("¼");
    if (std::abs(f - 0.75) <= 0.0099)
        return wholeText + QStringLiteral("¾");
    // Whole years and fractions that are near none of the three quarters print as a number, for
    // example 2 or 1.4.
    return FormatTrimmedValue(y, 4);
}

// ------------------------------------------------------------- report rows

void TdmPayProjPrint::UpdateContribDescrips()
{
    // The list is rebuilt from scratch. An account the person does not have adds no row, so there
    // are zero to four rows, in the order TSA, TSA Roth, 457, 457 Roth.
    FContribDescrips.Clear();
    TRetirePerson& c = Person();
    const TEmployer* employer = Paycheck(FPropScenario).Employer();
    if (TDCAccount* tsa = c.DCAct())
        FContribDescrips.Add(TPayProjRules::GetTSAName(employer), GetActContribDescription(tsa));
    if (TDCRothAccount* roth = TPayProjRules::TSARothAct(c, employer))
        FContribDescrips.Add(TPayProjRules::GetTSARothName(employer), GetActContribDescription(roth));
    if (TDCAccount* f457 = TPayProjRules::Four57Act(c, employer))
        FContribDescrips.Add(TPayProjRules::Get457Name(employer), GetActContribDescription(f457));
    if (TDCRothAccount* roth = TPayProjRules::Four57RothAct(c, employer))
        FContribDescrips.Add(TPayProjRules::Get457RothName(employer), GetActContribDescription(roth));
    // The pipeline keeps its own record count, so it has to be told after each rebuild; otherwise
    // a report would run over the old number of rows.
    UpdateRecordCounts();
}

void TdmPayProjPrint::UpdatePaycheckPrompts()
{
    // Clears the whole prompt list, including rows UpdateProjPrompts added before. To have both
    // groups in the report, this method runs first and UpdateProjPrompts after it.
    FProjPrompts.Clear();
    TPaycheck& p = Paycheck(FPropScenario);
    FProjPrompts.AddHeader(Tr("Paycheck Summary"));
    FProjPrompts.Add(Tr("Income per Paycheck"), Money0(p.Income()));
    FProjPrompts.Add(Tr("Taxable Income"), Money0(p.NetTaxableCalc()));
    FProjPrompts.Add(Tr("Taxation"), Money0(p.TotalTaxCalc()));
    FProjPrompts.Add(Tr("Net Pay"), Money0(p.NetPay()));
    UpdateRecordCounts();
}

void TdmPayProjPrint::AddActPrompt(TProjPromptItems& aPrompts, const QString& aPrompt, const QString& aDescription)
{
    // A sentence too long for the value column becomes a memo row of its own.
    if (aDescription.length() < 21)
        aPrompts.Add(aPrompt, aDescription);
    else
        aPrompts.AddMemo(aPrompt + QStringLiteral(": ") + aDescription);
}

// Appends the accumulation, distribution and calculated rows to the prompt list without clearing
// it, so a second run without UpdatePaycheckPrompts in between would repeat them. It reads
// FAccumYears and FDistYears, which therefore have to be filled beforehand.
void TdmPayProjPrint::UpdateProjPrompts()
{
    TRetirePerson& c = Person();
    TPaycheck& p = Paycheck(FPropScenario);
    const TEmployer* employer = p.Employer();
    TDCAccount* tsa = c.DCAct();
    // The Roth parts count while they are active (their plan has one).
    TDCRothAccount* tsaRoth = TPayProjRules::TSARothAct(c, employer);
    // Setting the pointer to null takes an inactive Roth part out of both places below, its
    // contribution row and its share of the current balance.
    if (tsaRoth && !tsaRoth->GetActive())
        tsaRoth = nullptr;
    TDCAccount* f457 = TPayProjRules::Four57Act(c, employer);
    TDCRothAccount* f457Roth = TPayProjRules::Four57RothAct(c, employer);
    if (f457Roth && !f457Roth->GetActive())
        f457Roth = nullptr;

    FProjPrompts.AddHeader(Tr("Accumulation"));
    FProjPrompts.Add(Tr("Contributions per Year"), QString::number(p.ActualPayPerYear()));
    const QString tsaName = TPayProjRules::GetTSAName(employer);
    const QString f457Name = TPayProjRules::Get457Name(employer);
    // The caption is put together through a translatable pattern, so a language can place the
    // account name and the tax kind in another order.
    if (tsa)
        AddActPrompt(FProjPrompts, Tr("%1 %2").arg(tsaName, Tr("Pre-Tax")), GetActContribDescription(tsa));
    if (tsaRoth)
        AddActPrompt(FProjPrompts, Tr("%1 %2").arg(tsaName, Tr("Roth")), GetActContribDescription(tsaRoth));
    if (f457)
        AddActPrompt(FProjPrompts, Tr("%1 %2").arg(f457Name, Tr("Pre-Tax")), GetActContribDescription(f457));
    if (f457Roth)
        AddActPrompt(FProjPrompts, Tr("%1 %2").arg(f457Name, Tr("Roth")), GetActContribDescription(f457Roth));

    // The sum covers the accounts listed above and all savings accounts. The savings have no
    // contribution row of their own, so this balance can be larger than the listed accounts
    // suggest.
    Currency balance;
    if (tsa)
        balance += tsa->ActBalance();
    if (tsaRoth)
        balance += tsaRoth->ActBalance();
    if (f457)
        balance += f457->ActBalance();
    if (f457Roth)
        balance += f457Roth->ActBalance();
    TSavingsActs& savings = RetireCalcs().SavingsActs();
    for (int i = 0; i < savings.Count(); ++i)
        balance += savings.Items(i)->Balance();
    FProjPrompts.Add(Tr("Current Account Balance(s)"), Money0(balance));

    // One pair of rates stands for all accounts: those of the 457 account when there is one, else
    // those of the TSA. With neither, the rates print as 0.
    TDCAccount* rates = f457 ? f457 : tsa;
    FProjPrompts.Add(Tr("Accumulation Rate of Return"), Pct4(rates ? rates->AccumROR() : 0));
    FProjPrompts.Add(Tr("Annual Raises"), Pct4(c.Raises()));
    // The distribution table decides whether this section appears at all; an empty one leaves out
    // the header together with its rows.
    if (FDistYears.Count() > 0)
    {
        FProjPrompts.AddHeader(Tr("Distribution"));
        FProjPrompts.Add(Tr("Annual Rate of Return"), Pct4(rates ? rates->PayoutROR() : 0));
        FProjPrompts.Add(Tr("Number of Years In Retirement"), LongYears(c.RetireLifeExpectYears(), true));
        FProjPrompts.Add(Tr("Annual Increase in Distribution"), Pct4(RetireCalcs().RetireInflation()));
    }
    FProjPrompts.AddHeader(Tr("Calculated Values"));
    FProjPrompts.Add(Tr("Years Until Retirement"), LongYears(c.YearsUntilRetire(), true));
    // Without a distribution table the balance at retirement is the last
    // accumulation row's.
    QString atRetirement = Tr("N/A");
    if (FDistYears.Count() > 0)
        atRetirement = Money0(FDistYears.First()->TotalBalance());
    else if (FAccumYears.Count() > 0)
        atRetirement = Money0(FAccumYears.Last()->TotalBalance());
    FProjPrompts.Add(Tr("Projected Balance(s) at Retirement"), atRetirement);
    // Row 0 covers only the first retirement month, so the distribution shown comes from row 1,
    // the first full year, and the row is left out when the table has no such year.
    if (FDistYears.Count() >= 2)
        FProjPrompts.Add(Tr("Initial Annual Monthly Distribution"), Money0(FDistYears.Items(1)->TotalDist()));
    UpdateRecordCounts();
}

// Describes the TSA account alone, from the current paycheck and not from the scenario the prompt
// rows use. The sentence is built in three pieces: the opening with time and balance, the deposit
// phrase if there is one, and the closing with rate and result.
QString TdmPayProjPrint::AccumDescrip()
{
    TRetirePerson& c = Person();
    TPaycheck& p = Paycheck(pitCurrent);
    TDCAccount* a = c.DCAct();
    if (!a)
        return Tr("N/A");
    // Giving all values to one arg call matters: they are replaced in a single pass, so a percent
    // sign followed by a digit in an account name is not taken for a placeholder.
    QString text = Tr("In %1 the %2 account, with a balance of %3")
                       .arg(LongYears(c.YearsUntilRetire(), false), TPayProjRules::GetTSAName(p.Employer()),
                            Money0(a->ActBalance()));
    // The deposit phrase for an account that takes contributions, by percent
    // of pay or by dollars.
    if (a->HasContrib())
    {
        // The number of pay periods picks the wording. 12 gives "monthly deposits of", 26 gives
        // "26 deposits per year of", and 1 gives "1 deposit per year of" without the plural s.
        const int n = c.PayPerYear();
        text += Tr(", %1 deposit%2 %3of ")
                    .arg(n == 12 ? Tr("monthly") : QString::number(n), n >= 2 ? QStringLiteral("s") : QString(),
                         n == 12 ? QString() : Tr("per year "));
        // The paycheck decides which form is used, but the percent comes from the account and the
        // dollar amount from the paycheck's calculation.
        if (p.TSAContribMethod() == ecmPercent)
        {
            text += Pct4(a->ElectivePercent()) + Tr(" of pay (with ");
            text += c.Raises() > 0 ? FormatTrimmedPercent(c.Raises(), 2) + Tr(" raises per year)") : Tr("no raises)");
        }
        else
        {
            // The dollar form mentions a raise only when there is one, while the percent form says
            // "no raises" in words.
            text += FormatTrimmedDollar(p.TSADollarCalc().ToDouble());
            if (c.Raises() > 0)
                text +=
                    Tr(" (increasing by %1 per year with the client's raise)").arg(FormatTrimmedPercent(c.Raises(), 2));
        }
    }
    // The closing follows directly after the balance when the account takes no contributions, so
    // it has to begin with its own comma.
    return text + Tr(", and earning a %1 rate of return will grow to an estimated value at retirement of %2.")
                      .arg(Pct4(a->AccumROR()), Money0(a->RetireActBalance()));
}

QString TdmPayProjPrint::DistDescrip()
{
    TRetirePerson& c = Person();
    TDCAccount* a = c.DCAct();
    // The sentence needs the second monthly entry for the income, so a list with one entry or none
    // gives N/A, just as a missing account does.
    if (!a || a->MonthlyValues().Count() <= 1)
        return Tr("N/A");
    const TActRetireMonths& months = a->MonthlyValues();
    // The income is the required distribution of the second month, and the remaining balance is
    // that of the last month calculated. The yearly increase is the person's own RetireCOLA,
    // whereas the prompt rows show RetireInflation.
    return Tr("A retirement account balance of %1 earning %2 interest annually will provide an %3 monthly income. "
              "Payments will be made for %4, increasing by %5 per year, leaving a balance of %6 (at life "
              "expectancy).")
        .arg(Money0(a->RetireActBalance()), Pct4(a->PayoutROR()), Money0(months.Items(1)->Dist(rartRequired)),
             LongYears(c.RetireLifeExpectYears(), false), Pct4(c.RetireCOLA()), Money0(months.Last()->Balance()));
}

// --------------------------------------------------------------- pipelines

std::vector<TppDataPipeline*> TdmPayProjPrint::Pipelines() const
{
    // The list holds plain pointers in the order of creation. FPipelines keeps the ownership, so
    // the pointers must not be deleted and are valid only while it holds the pipelines.
    std::vector<TppDataPipeline*> list;
    for (const auto& p : FPipelines)
        list.push_back(p.get());
    return list;
}

void TdmPayProjPrint::UpdateRecordCounts()
{
    // The update methods may run before CreatePipelines has set the pipeline pointers used below;
    // in that case there is nothing to tell yet.
    if (FPipelines.empty())
        return;
    FplPayProjPrompts->SetRecordCount(FProjPrompts.Count());
    FplActGrowth->SetRecordCount(FAccumYears.Count());
    // The summaries count sampled rows of the same tables, so they need GetRecordCount and not the
    // plain count.
    FplActGrowthSummary->SetRecordCount(GetRecordCount(ppsSummary, FAccumYears.Count()));
    FplActPayout->SetRecordCount(FDistYears.Count());
    FplActPayoutSummary->SetRecordCount(GetRecordCount(ppsSummary, FDistYears.Count()));
    // Counts the selected cost-to-wait rows, not all calculated ones. The two one-record pipelines
    // are not touched here, since their count is fixed when they are made.
    FplCostToWait->SetRecordCount(static_cast<int>(FCTWRecordIndexes.size()));
    FplPayContribInfo->SetRecordCount(FContribDescrips.Count());
    FplPayProjZeroPercentAccum->SetRecordCount(FZeroPercentAccumYears.Count());
    FplPayProjZeroPercentDist->SetRecordCount(FZeroPercentDistYears.Count());
}

// Serves both the detail and the summary pipeline; the caller turns its record into a table row
// first. aFirstRecord is separate from aRow because it is about the place in the report. A row out
// of range or an unknown field gives an empty value.
QVariant TdmPayProjPrint::AccumField(const QString& aField, int aRow, bool aFirstRecord) const
{
    if (aRow < 0 || aRow >= FAccumYears.Count())
        return {};
    const TPayProjAccumYear& r = *FAccumYears.Items(aRow);
    // Field names are compared without regard to case, so a template may spell them either way.
    auto is = [&aField](const char* aName) { return aField.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0; };
    if (is("Year"))
        return double(r.Year());
    if (is("Age"))
        return double(r.Age());
    if (is("EEAnnualTSADep"))
        return FirstBlank(r.TSA().EEDeposit(), aFirstRecord);
    if (is("ERAnnualTSADep"))
        return FirstBlank(r.TSA().ERDeposit(), aFirstRecord);
    if (is("TtlAnnualTSADep"))
        return FirstBlank(r.TSA().TotalDeposits(), aFirstRecord);
    if (is("TSABalance"))
        return r.TSA().Balance();
    if (is("TtlAnnual457Dep"))
        return FirstBlank(r.Four57().TotalDeposits(), aFirstRecord);
    if (is("457Balance"))
        return r.Four57().Balance();
    // Everything outside the TSA part: its Roth part, both 457 parts and the other pool. With
    // total deposits of 8000 and 5000 of them in the TSA this is 3000. The 457 amounts also have
    // fields of their own, so adding those to this one would count them twice.
    if (is("NonTSADeposit"))
        return FirstBlank(r.TotalDeposit() - r.TSA().TotalDeposits(), aFirstRecord);
    if (is("NonTSABalance"))
        return r.TotalBalance() - r.TSA().Balance();
    if (is("BalanceTotal"))
        return r.TotalBalance();
    return {};
}

// The distribution counterpart of AccumField, with the same rules for rows, names and blanks.
// Balances are never blanked, so a used-up account shows 0.
QVariant TdmPayProjPrint::PayoutField(const QString& aField, int aRow, bool aFirstRecord) const
{
    if (aRow < 0 || aRow >= FDistYears.Count())
        return {};
    const TPayProjDistYear& r = *FDistYears.Items(aRow);
    auto is = [&aField](const char* aName) { return aField.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0; };
    if (is("Year"))
        return double(r.Year());
    if (is("Age"))
        return double(r.Age());
    if (is("MonthlyDist"))
        return FirstBlank(r.TotalDist(), aFirstRecord);
    if (is("EndOfYearBalance"))
        return r.TotalBalance();
    // The running after-tax total stored with the row, not a sum of the monthly amounts shown
    // beside it.
    if (is("AccumDist"))
        return FirstBlank(r.AccumDist(), aFirstRecord);
    return {};
}

// Makes each pipeline, declares its fields and attaches a function that fetches a value when a
// report asks for it. The functions read the current lists, so data filled in later is seen
// without making the pipelines anew. The table pipelines start with 0 records and stay empty until
// UpdateRecordCounts runs. A second call would add another set and point the members at it.
void TdmPayProjPrint::CreatePipelines()
{
    auto make = [this](const char* aName, int aCount) {
        FPipelines.push_back(std::make_unique<TppJITPipeline>(QString::fromLatin1(aName), aCount));
        // The pointer stays good while further pipelines are added, because a growing vector moves
        // the owning pointers and not the pipelines themselves.
        return FPipelines.back().get();
    };
    // The value functions capture this helper by copy since they are called long after this method
    // has returned. The captured this must likewise outlive every use of the pipelines.
    auto is = [](const QString& aField, const char* aName) {
        return aField.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0;
    };

    // A single record of settings for the whole report. Its count of 1 is final, so a local
    // pointer is enough and no member is kept.
    TppJITPipeline* config = make("plPayProjectConfig", 1);
    config->DefineField(u"TSAHasERContrib"_qs, dtBoolean);
    config->DefineField(u"Disclaimer"_qs, dtString, 1000);
    config->DefineField(u"GROWTH_INTEREST_PIC"_qs);
    config->DefineField(u"DEPOSIT_INCREASE_PIC"_qs);
    config->DefineField(u"CTWDescrip"_qs, dtMemo);
    config->OnGetFieldValue = [this, is](const QString& aField) -> QVariant {
        // The employer is fetched anew for each field, so a changed paycheck shows at once.
        // Without an employer the contribution flag is false and the raise 0.
        const TEmployer* employer = Paycheck(pitCurrent).Employer();
        if (is(aField, "TSAHasERContrib"))
            return employer && employer->TSA().HasERContrib();
        if (is(aField, "Disclaimer"))
            return Disclaimer;
        if (is(aField, "GROWTH_INTEREST_PIC"))
            return Pct4(Person().DCAct() ? Person().DCAct()->AccumROR() : 0);
        if (is(aField, "DEPOSIT_INCREASE_PIC"))
            return Pct4(employer ? employer->RaisePercent() : 0);
        if (is(aField, "CTWDescrip"))
            return FCTWDescrip;
        return {};
    };

    // The prompt type goes out as a plain integer, so the values of its enumeration are part of
    // what the templates rely on.
    FplPayProjPrompts = make("plPayProjPrompts", 0);
    FplPayProjPrompts->DefineField(u"Prompt"_qs, dtString, 100);
    FplPayProjPrompts->DefineField(u"Value"_qs, dtString, 100);
    FplPayProjPrompts->DefineField(u"PromptType"_qs, dtInteger);
    FplPayProjPrompts->OnGetFieldValue = [this, is](const QString& aField) -> QVariant {
        const int i = FplPayProjPrompts->RecordIndex();
        if (i < 0 || i >= FProjPrompts.Count())
            return {};
        const TProjPromptItem& item = *FProjPrompts.Items(i);
        if (is(aField, "Prompt"))
            return item.Prompt();
        if (is(aField, "Value"))
            return item.Value();
        if (is(aField, "PromptType"))
            return int(item.PromptType());
        return {};
    };

    // Declares the fields for both growth tables. The summary leaves out the employee and employer
    // split and the single pools, and keeps the TSA deposits and the total balance.
    auto growthFields = [](TppJITPipeline& aPipeline, bool aSummary) {
        aPipeline.DefineField(u"Year"_qs, dtDouble);
        aPipeline.DefineField(u"Age"_qs, dtDouble);
        if (!aSummary)
        {
            aPipeline.DefineField(u"EEAnnualTSADep"_qs, dtCurrency);
            aPipeline.DefineField(u"ERAnnualTSADep"_qs, dtCurrency);
        }
        aPipeline.DefineField(u"TtlAnnualTSADep"_qs, dtCurrency);
        if (!aSummary)
        {
            aPipeline.DefineField(u"TSABalance"_qs, dtCurrency);
            aPipeline.DefineField(u"TtlAnnual457Dep"_qs, dtCurrency);
            aPipeline.DefineField(u"457Balance"_qs, dtCurrency);
            aPipeline.DefineField(u"NonTSADeposit"_qs, dtCurrency);
            aPipeline.DefineField(u"NonTSABalance"_qs, dtCurrency);
        }
        aPipeline.DefineField(u"BalanceTotal"_qs, dtCurrency);
    };
    FplActGrowth = make("plActGrowth", 0);
    growthFields(*FplActGrowth, false);
    FplActGrowth->OnGetFieldValue = [this](const QString& aField) {
        const int i = FplActGrowth->RecordIndex();
        // Record and table row are the same here, so the blank zeros belong to row 0, which is
        // today and has no deposits yet.
        return AccumField(aField, i, i == 0);
    };
    FplActGrowthSummary = make("plActGrowthSummary", 0);
    growthFields(*FplActGrowthSummary, true);
    FplActGrowthSummary->OnGetFieldValue = [this](const QString& aField) {
        const int r = FplActGrowthSummary->RecordIndex();
        // The upper limit has to be checked here, because GetSummaryModeIdx would answer a record
        // past the end with the last row once more.
        if (r < 0 || r >= FplActGrowthSummary->RecordCount())
            return QVariant();
        // Deposits are those of the sampled year alone. The record for row 5 shows the deposits of
        // year 5, not the sum of years 1 to 5.
        return AccumField(aField, GetSummaryModeIdx(r, FAccumYears.Count()), r == 0);
    };

    // Both payout tables have the same fields, so unlike the growth fields this needs no summary
    // switch.
    auto payoutFields = [](TppJITPipeline& aPipeline) {
        aPipeline.DefineField(u"Year"_qs, dtDouble);
        aPipeline.DefineField(u"Age"_qs, dtDouble);
        aPipeline.DefineField(u"MonthlyDist"_qs, dtCurrency);
        aPipeline.DefineField(u"EndOfYearBalance"_qs, dtCurrency);
        aPipeline.DefineField(u"AccumDist"_qs, dtCurrency);
    };
    FplActPayout = make("plActPayout", 0);
    payoutFields(*FplActPayout);
    FplActPayout->OnGetFieldValue = [this](const QString& aField) {
        const int i = FplActPayout->RecordIndex();
        return PayoutField(aField, i, i == 0);
    };
    FplActPayoutSummary = make("plActPayoutSummary", 0);
    payoutFields(*FplActPayoutSummary);
    FplActPayoutSummary->OnGetFieldValue = [this, is](const QString& aField) {
        const int r = FplActPayoutSummary->RecordIndex();
        if (r < 0 || r >= FplActPayoutSummary->RecordCount())
            return QVariant();
        // The first summary record shows the first full year's monthly
        // distribution.
        if (r == 0 && is(aField, "MonthlyDist") && FDistYears.Count() > 1)
            return PayoutField(aField, 1, false);
        // The other fields of the first record still come from row 0, so its year, age and balance
        // belong to the first retirement month even when its monthly amount was taken from row 1.
        return PayoutField(aField, GetSummaryModeIdx(r, FDistYears.Count()), r == 0);
    };

    FplCostToWait = make("plCostToWait", 0);
    FplCostToWait->DefineField(u"RecId"_qs, dtInteger);
    FplCostToWait->DefineField(u"Years"_qs);
    // The six amounts go out as plain numbers and the template formats them. The years are text,
    // because CTWYearsText can return a word or a fraction sign.
    for (const char16_t* name : {u"AvgPayout", u"AvgPayoutChangeDollar", u"AvgPayoutChangePercent", u"ActValue",
                                 u"ActValueChangeDollar", u"ActValueChangePercent"})
        FplCostToWait->DefineField(QString::fromUtf16(name), dtDouble);
    FplCostToWait->OnGetFieldValue = [this, is](const QString& aField) -> QVariant {
        const int r = FplCostToWait->RecordIndex();
        if (r < 0 || r >= static_cast<int>(FCTWRecordIndexes.size()))
            return {};
        // There are two steps from record to data: the record picks an entry of FCTWRecordIndexes,
        // and that entry is the row in FCTWYears. With entries 0, 2 and 4, record 1 shows row 2.
        const int row = FCTWRecordIndexes[static_cast<std::size_t>(r)];
        // The index list and the rows are separate, so an index kept from a longer table is caught
        // here and prints empty.
        if (row < 0 || row >= FCTWYears.Count())
            return {};
        const TPayPrjoCTWYear& y = *FCTWYears.Items(row);
        if (is(aField, "Years"))
            return CTWYearsText(y.YearsToWait());
        if (is(aField, "AvgPayout"))
            return y.AvgPayout();
        if (is(aField, "AvgPayoutChangeDollar"))
            return y.PayoutDollarChange();
        if (is(aField, "AvgPayoutChangePercent"))
            return y.PayoutPercentChange();
        if (is(aField, "ActValue"))
            return y.ActBalance();
        if (is(aField, "ActValueChangeDollar"))
            return y.BalanceDollarChange();
        if (is(aField, "ActValueChangePercent"))
            return y.BalancePercentChange();
        return {};
    };

    // Reads the rows UpdateContribDescrips has built. The sentence is a memo field because its
    // length depends on the account.
    FplPayContribInfo = make("plPayContribInfo", 0);
    FplPayContribInfo->DefineField(u"ActName"_qs, dtString, 60);
    FplPayContribInfo->DefineField(u"ContribDescrip"_qs, dtMemo);
    FplPayContribInfo->OnGetFieldValue = [this, is](const QString& aField) -> QVariant {
        const int i = FplPayContribInfo->RecordIndex();
        if (i < 0 || i >= FContribDescrips.Count())
            return {};
        if (is(aField, "ActName"))
            return FContribDescrips.Items(i)->ActName();
        if (is(aField, "ContribDescrip"))
            return FContribDescrips.Items(i)->ContribDescrip();
        return {};
    };

    // The inputs of the zero-percent illustration as one fixed record, read from
    // FZeroPercentPrompts at the time of asking. Amounts and counts go out as numbers, rates and
    // time spans as finished text, so a template cannot calculate with the latter.
    TppJITPipeline* zeroPrompts = make("plPayProjZeroPercentPrompts", 1);
    zeroPrompts->DefineField(u"CurrBalance"_qs, dtCurrency);
    zeroPrompts->DefineField(u"AccumYears"_qs);
    zeroPrompts->DefineField(u"DepPerYear"_qs, dtInteger);
    zeroPrompts->DefineField(u"DepValue"_qs, dtCurrency);
    zeroPrompts->DefineField(u"DepIncrease"_qs);
    zeroPrompts->DefineField(u"AccumROR"_qs);
    zeroPrompts->DefineField(u"AnnualFeePercent"_qs);
    zeroPrompts->DefineField(u"RetireBalance"_qs, dtCurrency);
    zeroPrompts->DefineField(u"YearsInRetire"_qs);
    zeroPrompts->DefineField(u"DistPerYear"_qs, dtInteger);
    zeroPrompts->DefineField(u"InitialPaymentValue"_qs, dtCurrency);
    zeroPrompts->DefineField(u"DistROR"_qs);
    zeroPrompts->DefineField(u"DistPaymentIncrease"_qs);
    zeroPrompts->DefineField(u"AccumDisclaimer"_qs, dtMemo);
    zeroPrompts->DefineField(u"DistDisclaimer"_qs, dtMemo);
    zeroPrompts->OnGetFieldValue = [this, is](const QString& aField) -> QVariant {
        const TPayProjZeroRORPrompts& z = FZeroPercentPrompts;
        if (is(aField, "CurrBalance"))
            return z.CurrBalance;
        if (is(aField, "AccumYears"))
            return LongYears(z.AccumYears, true);
        if (is(aField, "DepPerYear"))
            return z.DepPerYear;
        if (is(aField, "DepValue"))
            return z.DepValue;
        if (is(aField, "DepIncrease"))
            return Pct4(z.DepIncrease);
        if (is(aField, "AccumROR"))
            return Pct4(z.AccumROR);
        if (is(aField, "AnnualFeePercent"))
            return Pct4(z.AnnualFeePercent);
        if (is(aField, "RetireBalance"))
            return z.RetireBalance;
        if (is(aField, "YearsInRetire"))
            return LongYears(z.YearsInRetire, true);
        if (is(aField, "DistPerYear"))
            return z.DistPerYear;
        if (is(aField, "InitialPaymentValue"))
            return z.InitialPaymentValue;
        if (is(aField, "DistROR"))
            return Pct4(z.DistROR);
        if (is(aField, "DistPaymentIncrease"))
            return Pct4(z.DistPaymentIncrease);
        if (is(aField, "AccumDisclaimer"))
            return AccumDisclaimer;
        if (is(aField, "DistDisclaimer"))
            return DistDisclaimer;
        return {};
    };

    // The year and age are integers here, unlike the doubles of the growth tables, and a 0 in the
    // first record is printed and not blanked.
    FplPayProjZeroPercentAccum = make("plPayProjZeroPercentAccum", 0);
    FplPayProjZeroPercentAccum->DefineField(u"Year"_qs, dtInteger);
    FplPayProjZeroPercentAccum->DefineField(u"Age"_qs, dtInteger);
    FplPayProjZeroPercentAccum->DefineField(u"AnnualContrib"_qs, dtCurrency);
    FplPayProjZeroPercentAccum->DefineField(u"AnnualFee"_qs, dtCurrency);
    FplPayProjZeroPercentAccum->DefineField(u"EOYBalance"_qs, dtCurrency);
    FplPayProjZeroPercentAccum->OnGetFieldValue = [this, is](const QString& aField) -> QVariant {
        const int i = FplPayProjZeroPercentAccum->RecordIndex();
        if (i < 0 || i >= FZeroPercentAccumYears.Count())
            return {};
        const TPayProjZeroPercentAccumYear& r = *FZeroPercentAccumYears.Items(i);
        if (is(aField, "Year"))
            return r.Year();
        if (is(aField, "Age"))
            return r.Age();
        // Employee and employer money are shown as one amount: 3000 and 600 give 3600.
        if (is(aField, "AnnualContrib"))
            return r.EEContrib() + r.ERContrib();
        if (is(aField, "AnnualFee"))
            return r.FeeDollar();
        if (is(aField, "EOYBalance"))
            return r.EOYBalance();
        return {};
    };

    // Built like the accumulation table above, with distributions in place of contributions. The
    // fee and balance fields have the same names in both, so it is the pipeline that tells them
    // apart.
    FplPayProjZeroPercentDist = make("plPayProjZeroPercentDist", 0);
    FplPayProjZeroPercentDist->DefineField(u"Year"_qs, dtInteger);
    FplPayProjZeroPercentDist->DefineField(u"Age"_qs, dtInteger);
    FplPayProjZeroPercentDist->DefineField(u"AnnualDist"_qs, dtCurrency);
    FplPayProjZeroPercentDist->DefineField(u"AnnualFee"_qs, dtCurrency);
    FplPayProjZeroPercentDist->DefineField(u"EOYBalance"_qs, dtCurrency);
    FplPayProjZeroPercentDist->OnGetFieldValue = [this, is](const QString& aField) -> QVariant {
        const int i = FplPayProjZeroPercentDist->RecordIndex();
        if (i < 0 || i >= FZeroPercentDistYears.Count())
            return {};
        const TPayProZeroPercentDistYear& r = *FZeroPercentDistYears.Items(i);
        if (is(aField, "Year"))
            return r.Year();
        if (is(aField, "Age"))
            return r.Age();
        // The amount taken out since the previous row, so unlike MonthlyDist in the payout tables
        // it is a sum and not a monthly average.
        if (is(aField, "AnnualDist"))
            return r.Distribution();
        if (is(aField, "AnnualFee"))
            return r.FeeDollar();
        if (is(aField, "EOYBalance"))
            return r.Balance();
        return {};
    };
}
