/*
 * Turns the calculated retirement of each person in the case into ready-made text rows and serves
 * them to a report template by field name. The free functions read the calculation objects and
 * build the rows; TdmDBCalcOverview keeps the rows and answers the pipelines from them.
 * BeforePrint has to run before printing, because it refills the rows and then sets the record
 * counts. While printing, a pipeline calls back with a field name and the answer comes from the
 * row at its current record index. Client rows come before spouse rows in the same list, and each
 * row carries its person.
 */
#include "gap/DBCalcOverviewPrint.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/DBCalcOverviewClass.h"
#include "gap/GAdmCalcs.h"
#include "gap/GapReportAccountLines.h"
#include "core/types/SysUtils.h"
#include "federal/FedDeposits.h"
#include "federal/FedSupplemental.h"
#include "federal/FederalAccount.h"
#include "federal/TSPAccount.h"
#include "platform/report/ReportPipeline.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActISSCrediting.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/SSAccount.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/PensionPlan.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Halves round away from zero, so 1234.5 becomes 1235. The fraction is lost here, so any
// comparison of amounts has to use the values themselves and not these texts.
QString OverviewMoney(double aValue)
{
    return GapMoneyText(std::round(aValue));
}

QString OverviewMoney(Currency aValue)
{
    return OverviewMoney(aValue.ToDouble());
}

QString OverviewYears(double aYears)
{
    return YearsMonthsDescription(true, false, true, aYears);
}

QString OverviewDefaultName(TClientSpouse aCS)
{
    return aCS == csSpouse ? u"Spouse"_s : u"Client"_s;
}

}   // namespace

// Expects an account whose crediting method integrates with Social Security; AddOverviewDBLines
// checks for dbcmISS before calling. The figures are read from the account's SSIL object and
// turned into text, with no benefit arithmetic done here.
TOverviewISSTable OverviewISSTable(TDBAccount& aAct, const TDBCrediting& aCrediting)
{
    TOverviewISSTable t;
    TDBTerms& terms = aAct.DBPlan().Terms();
    TDBActISSCrediting& iss = aAct.SSIL();
    t.Level = OverviewMoney(iss.SSIL());
    t.PayHeader = u"%1 (%2 Years)"_s.arg(terms.Term(dbptFAS)).arg(aCrediting.FASYears());
    t.CreditingHeader = terms.Term(dbptPercentCrediting);
    t.ShowYOS = aAct.UseAnnualCrediting();
    QString fasAbbr = terms.TermAbbr(dbptFAS);
    // Without a fallback the caption below would read "Full " with nothing after it when the plan
    // defines no abbreviation.
    if (fasAbbr.isEmpty())
        fasAbbr = u"FAS"_s;
    // With the dbssiftmFAS method the first tier is captioned as the full FAS, not as the part
    // below the level, so the row must not be called "Below SSIL".
    const QString below = aCrediting.SSIL.FirstTierMethod == dbssiftmFAS ? u"Full %1"_s.arg(fasAbbr) : u"Below SSIL"_s;
    TOverviewISSRow low{below, OverviewMoney(iss.BelowIncome()), {}, {}, OverviewMoney(iss.BelowValue())};
    TOverviewISSRow high{u"Above SSIL"_s, OverviewMoney(iss.AboveIncome()), {}, {}, OverviewMoney(iss.AboveValue())};
    // Annual crediting shows a factor per year together with the years; otherwise one percentage
    // stands for the whole service and YOS stays empty. AddOverviewDBLines relies on that empty
    // YOS to leave out the "for ... years" part.
    if (t.ShowYOS)
    {
        low.Crediting = FormatTrimmedPercent(iss.CreditingFactorBelow(), 4);
        high.Crediting = FormatTrimmedPercent(iss.CreditingFactorAbove(), 4);
        low.YOS = high.YOS = FormatTrimmedValue(iss.YOS(), 4);
    }
    else
    {
        // This form keeps four decimals, so 1.5 prints as "1.5000%", unlike the trimmed factors of
        // the annual branch.
        low.Crediting = QString::asprintf("%.4f%%", iss.BelowPercent());
        high.Crediting = QString::asprintf("%.4f%%", iss.AbovePercent());
    }
    t.Rows = {low, high};
    // The total comes from the account and is not summed from the row texts. Rows of 100.4 and
    // 100.4 print as 100 each, while a total of 200.8 prints as 201.
    t.Total = OverviewMoney(aAct.PrePenaltyValue());
    return t;
}

namespace {

// Appends the annual calculation in reading order: crediting, early-retirement penalty, reduction,
// federal extras, then the primary option's result. The caller must have checked HasDBPlan, since
// the plan is used here without a test. Values go in the Current column and Retirement stays
// empty.
void AddOverviewDBLines(TDBAccount& aAct, TRetirePerson& aPerson, std::vector<TOverviewPrintLine>& aLines)
{
    const TClientSpouse cs = aPerson.ClientSpouse();
    auto add = [&](const QString& aCaption, const QString& aValue) { aLines.push_back({cs, aCaption, aValue, {}}); };
    TDBPlan& plan = aAct.DBPlan();
    TDBTerms& terms = plan.Terms();
    QString primaryTerm = terms.Term(dbptPrimaryOption);
    if (primaryTerm.isEmpty())
        primaryTerm = u"Primary Option"_s;
    aLines.push_back({cs, u"%1 Annual Calculation"_s.arg(primaryTerm), {}, {}, true});
    // The crediting method depends on the person's DOE and may be null, which is why each branch
    // below tests c first. With no method, or with dbcmNone and ShowFAS off, this part adds no
    // lines after the heading.
    const TDBCrediting* c = plan.Crediting().GetCreditingMethodForDOEDate(aPerson.DOE());
    if (c && c->CreditingMethod != dbcmNone && c->CreditingMethod != dbcmISS)
    {
        add(terms.Term(dbptFAS), OverviewMoney(aAct.FAS()));
        // A rate per year and the years are shown when they explain the result. Once the maximum
        // percentage has been used they no longer multiply out to it, so the single CreditingValue
        // is shown instead.
        const bool yos = aAct.UseAnnualCrediting() && !aAct.MaxPercentCreditingUsed();
        if (yos)
        {
            add(terms.Term(dbptPercentCrediting), FormatTrimmedPercent(aAct.AnnualCrediting(), 4));
            add(u"Years of Service"_s, FormatTrimmedValue(aAct.CreditingYOS(), 4));
        }
        else
            add(terms.Term(dbptPercentCrediting), FormatTrimmedPercent(aAct.CreditingValue(), 4));
        add(u"Annual Value"_s, OverviewMoney(aAct.PrePenaltyValue()));
    }
    else if (c && c->CreditingMethod == dbcmNone && c->ShowFAS)
        add(terms.Term(dbptFAS), OverviewMoney(aAct.FAS()));
    else if (c && c->CreditingMethod == dbcmISS)
    {
        const TOverviewISSTable iss = OverviewISSTable(aAct, *c);
        add(u"Social Security Integration Level"_s, iss.Level);
        // Each tier becomes one line such as "Above SSIL: <pay> at <crediting> for 20 years". The
        // four texts are filled in by one arg call, so a '%' inside an inserted text is not taken
        // for another placeholder.
        for (const TOverviewISSRow& r : iss.Rows)
            add(u"%1: %2 at %3%4"_s.arg(r.Caption, r.Pay, r.Crediting,
                                       r.YOS.isEmpty() ? QString() : u" for "_s + r.YOS + u" years"_s),
                r.Value);
        add(u"Total Annual Value"_s, iss.Total);
    }
    TDBEarlyRetire& early = aAct.EarlyRetire();
    // Kept in a variable because it decides two things: whether the penalty line appears, and
    // whether the closing option line is needed.
    const bool penalty = early.IsEarly() && early.PenaltyValue() > Currency();
    if (penalty)
        add(u"Penalty of %1 for Retiring %2 Months Early"_s.arg(FormatTrimmedPercent(early.PenaltyPercent(), 4))
                .arg(early.MonthsEarly()),
            OverviewMoney(early.PenaltyValue()));
    TDBReduceAccount& reduction = aAct.ReductionPrompt();
    if (reduction.Active())
        add(reduction.Text(), OverviewMoney(reduction.Value()));
    // The cast is tried for federal plans alone, and a null result skips the whole block, so a
    // plan marked federal with another account type simply gets no federal lines.
    if (auto* fed = plan.IsFederalPlan() ? dynamic_cast<TFederalAccount*>(&aAct) : nullptr)
    {
        add(u"Projected TSP Balance at Retirement"_s, OverviewMoney(fed->TSPAct().GetRetireBalance()));
        if (fed->TSPRothAct().GetActive())
            add(u"Projected TSP Roth Balance at Retirement"_s, OverviewMoney(fed->TSPRothAct().GetRetireBalance()));
        if (fed->AnnualLeave().Active())
            add(u"Projected Annual Leave Payout at Retirement (%1 hours at %2 an hour)"_s.arg(
                    QString::number(fed->AnnualLeave().HoursAtRetire()),
                    FormatCurrencyText(fed->AnnualLeave().RetireHourlyRate().ToDouble(), 2)),
                OverviewMoney(fed->AnnualLeave().RetireAnnualLeave()));
        // The caption spells out the formula: an age-62 amount of 1600 with 30 years gives 1600 x
        // 30 / 40 = 1200. The value beside it is read from the supplement and is monthly, unlike
        // the annual amounts around it.
        if (fed->Supplement().Active())
            add(u"FERS Supplement: %1 x %2 / 40"_s.arg(OverviewMoney(fed->Supplement().SSAge62()),
                                                       OverviewYears(fed->Supplement().GetSuppYOS())),
                OverviewMoney(fed->Supplement().MonthlyValue()));
    }
    if (TDBActBaseOption* primary = aAct.PrimaryOption())
    {
        // The reduction is held per month, so it is multiplied by 12 to match the annual lines:
        // 100 a month shows as 1200.
        if (primary->HasDivorceReduction())
            add(u"Divorce Reduction"_s, OverviewMoney(primary->MonthlyDivorceReduct() * 12));
        // Without a penalty, a reduction or a differing option value, this line would repeat the
        // annual value already shown, so it is left out. The comparison uses the Currency values,
        // before rounding to text.
        if (penalty || reduction.Active() || CurrencyValuesDiffer(primary->AnnualValue(), aAct.PrePenaltyValue()))
            add(u"Calculated Annual Value for "_s + primary->Name(), OverviewMoney(primary->AnnualValue()));
    }
}

// Appends the balances and payouts of a defined-contribution account, then the extra savings
// needed. The first block uses the two value columns for pre-tax and Roth money when a Roth
// account is active, instead of current and retirement; the heading row names them accordingly.
void AddOverviewDCLines(TRetireCalcs& aCalcs, TDCAccount& aAct, TClientSpouse aCS, int aMonthsToWait,
                std::vector<TOverviewPrintLine>& aLines)
{
    auto add = [&](const QString& aCaption, const QString& aValue) { aLines.push_back({aCS, aCaption, aValue, {}}); };
    // The last monthly entry is the end of the projection. A missing or empty list gives "N/A",
    // which also keeps the index Count() - 1 from becoming -1.
    auto lastBalance = [](TRetireAccount& aAccount) -> QString {
        TActRetireMonths* months = aAccount.GetMonthlyValues();
        if (!months || months->Count() == 0)
            return u"N/A"_s;
        return OverviewMoney(months->Items(months->Count() - 1)->Balance());
    };
    TRetireSavingValues& values = aCalcs.RetireValues();
    TRetireAverageValuesTimePeriod& avg = values.Averages();
    TDCRothAccount& roth = aAct.RothAct();
    const bool hasRoth = roth.GetActive();
    // Without an active Roth account both column titles stay empty and the single balance stands
    // in the first value column.
    aLines.push_back({aCS, u"Retirement Account"_s, hasRoth ? u"Pre-Tax"_s : QString(), hasRoth ? u"Roth"_s : QString(),
                      true});
    aLines.push_back({aCS, u"Retirement Account Balance"_s, OverviewMoney(aAct.RetireActBalance()),
                      hasRoth ? OverviewMoney(roth.GetRetireBalance()) : QString()});
    aLines.push_back({aCS, u"Average Retirement Monthly Payout"_s,
                      OverviewMoney(avg.IncomeByAccountType(aCS, ratPension, {}, {}, rittAfterTax, false)),
                      hasRoth ? OverviewMoney(avg.IncomeByAccountType(aCS, ratRolloverTSP, {}, {}, rittAfterTax, false))
                              : QString()});
    aLines.push_back(
        {aCS, u"Balance at Life Expectancy"_s, lastBalance(aAct), hasRoth ? lastBalance(roth) : QString()});
    aLines.push_back({aCS, u"Additional Savings"_s, {}, {}, true});
    add(u"Monthly Savings Starting Today"_s, OverviewMoney(values.GetMonthlySavingsNeeded(aCS, 0)));
    // Dividing by 12.0 keeps part years: 18 months gives 1.5 years, where whole-number division
    // would give 1.
    add(u"Monthly Savings Starting in %1 Months"_s.arg(aMonthsToWait),
        OverviewMoney(values.GetMonthlySavingsNeeded(aCS, aMonthsToWait / 12.0)));
    // The two lump sums differ in the second argument, false for now and true for retirement.
    // Unlike the monthly savings, they are requested without naming a person.
    add(u"Lump Sum Now"_s, OverviewMoney(values.GetLumpSumSavingsNeeded(rtsmNoTaxes, false, 0)));
    add(u"Lump Sum at Retirement"_s, OverviewMoney(values.GetLumpSumSavingsNeeded(rtsmNoTaxes, true, 0)));
}

}   // namespace

// Builds the rows common to everybody first, then Social Security if active, then one plan section
// chosen by plan type. The order of the push_back calls is the order on the report. aMonthsToWait
// matters for the defined-contribution section alone.
std::vector<TOverviewPrintLine> OverviewPrintLines(TRetireCalcs& aCalcs, TRetirePersonBase& aPerson,
                                                   const QString& aName, int aMonthsToWait, bool aLifeYears)
{
    const TClientSpouse cs = aPerson.ClientSpouse();
    std::vector<TOverviewPrintLine> lines;
    auto row = [&](const QString& aCaption, const QString& aCurrent, const QString& aRetire) {
        lines.push_back({cs, aCaption, aCurrent, aRetire});
    };
    lines.push_back({cs, u"Values for %1"_s.arg(aName), u"Current"_s, u"Retirement"_s, true});
    row(u"Date"_s, DateToStr(Date()), DateToStr(aPerson.RetireDate()));
    row(u"Age"_s, OverviewYears(aPerson.CurrentAge()), OverviewYears(aPerson.RetireAgeDbl()));
    // The same expectancy in two forms: at age 60 with 25 years left, the Current column shows 25
    // as years or 60 + 25 = 85 as an age.
    if (aLifeYears)
        row(u"Life Expectancy (Years)"_s, OverviewYears(aPerson.CurrentLifeExpect()), OverviewYears(aPerson.RetireLifeExpectYears()));
    else
        row(u"Life Expectancy (Age)"_s, OverviewYears(aPerson.CurrentAge() + aPerson.CurrentLifeExpect()),
            OverviewYears(aPerson.RetireLifeExpectAgeCalc()));
    // A person who is not a TRetirePerson has no plan or Social Security to read. The type then
    // becomes pptNone, so planType == pptDB below guarantees that planPerson is not null.
    auto* planPerson = dynamic_cast<TRetirePerson*>(&aPerson);
    const TPensionPlanType planType = planPerson ? planPerson->PensionActType() : pptNone;
    if (planType != pptNone)
        row(u"Years of Service (YOS)"_s, OverviewYears(aPerson.CalcBaseYOS(yctCurrent)),
            OverviewYears(aPerson.CalcBaseYOS(yctRetirement)));
    row(u"Years Until Retirement"_s, OverviewYears(aPerson.YearsUntilRetire()), QString());
    if (planPerson && planPerson->SocialSecurity().GetActive())
    {
        TSocialSecurityAct& ss = planPerson->SocialSecurity();
        // A start date of zero or less means no start is known. The three rows still appear, with
        // "N/A", so the section keeps its shape.
        const bool known = ss.StartDate() > 0;
        lines.push_back({cs, u"Social Security"_s, {}, {}, true});
        row(u"Start Age"_s, known ? OverviewYears(ss.SSStartAge()) : u"N/A"_s, QString());
        row(u"Start Date"_s, known ? DateToStr(ss.StartDate()) : u"N/A"_s, QString());
        row(u"Initial Monthly Value"_s, known ? OverviewMoney(ss.InitialValue()) : u"N/A"_s, QString());
    }
    // At most one of the two pointers is set. Every type other than pptDB asks for the
    // defined-contribution account, so whether that section appears depends on DCAct() giving one.
    TDBAccount* db = planType == pptDB ? planPerson->DBAct() : nullptr;
    TDCAccount* dc = planType != pptDB && planPerson ? planPerson->DCAct() : nullptr;
    // A defined-benefit account without plan data falls through to the message row, because dc is
    // null for that type.
    if (db && db->HasDBPlan())
        AddOverviewDBLines(*db, *planPerson, lines);
    else if (dc)
        AddOverviewDCLines(aCalcs, *dc, cs, aMonthsToWait, lines);
    else
        row(planType == pptDB ? u"The defined-benefit plan has no plan data: there is no benefit calculation."_s
                              : u"No retirement plan is chosen."_s,
            QString(), QString());
    return lines;
}

// Gives an empty list unless the person has a defined-benefit account with plan data, the same
// condition under which OverviewPrintLines adds the annual calculation.
std::vector<TOverviewPrintOption> OverviewPrintOptions(TRetireCalcs& aCalcs, TRetirePersonBase& aPerson,
                                                       int aMonthsToWait)
{
    auto* planPerson = dynamic_cast<TRetirePerson*>(&aPerson);
    if (!planPerson || planPerson->PensionActType() != pptDB || !planPerson->DBAct() ||
        !planPerson->DBAct()->HasDBPlan())
        return {};
    TDBOptionData data(&aCalcs);
    // Account and waiting months are inputs to UpdateData, so they are set first; the record count
    // and grid rows are read after it.
    data.SetDBAct(planPerson->DBAct());
    data.SetMonthsToWait(aMonthsToWait);
    data.UpdateData();
    std::vector<TOverviewPrintOption> result;
    for (int r = 0; r < data.RecordCount(); ++r)
    {
        const TDBAccountGridOption& o = data.GridData().Items(r);
        // A negative spouse percentage marks an option that has no single percentage to show, so
        // its popup text takes the place. Zero still prints as a percentage.
        result.push_back({aPerson.ClientSpouse(), o.Name, o.Selected, OverviewMoney(o.SavingsToday), OverviewMoney(o.BothIncome),
                          OverviewMoney(o.ClientIncome), OverviewMoney(o.SpouseIncome),
                          o.SpousePercent < 0 ? o.PopupText : FormatTrimmedPercent(o.SpousePercent, 4)});
    }
    return result;
}

// Both row pipelines start with no records and get their counts in BeforePrint. The callbacks
// capture this, so the object must stay where it is while they can be called. Field names defined
// here must match those answered by LineField and OptionField.
TdmDBCalcOverview::TdmDBCalcOverview(TdmDBCalcs* aGACalcs, TRetireCalcs* aRetireCalcs)
    : FGACalcs(aGACalcs), FRetireCalcs(aRetireCalcs)
{
    FplOverview = std::make_unique<TppJITPipeline>(u"plGAOverview"_s, 0);
    for (const QString& name : {u"Caption"_s, u"Current"_s, u"Retirement"_s})
        FplOverview->DefineField(name, dtString, 200);
    FplOverview->DefineField(u"CS_ID"_s, dtInteger);
    FplOverview->DefineField(u"IsHeader"_s, dtBoolean);
    FplOverview->OnGetFieldValue = [this](const QString& aName) { return LineField(aName); };

    FplOptions = std::make_unique<TppJITPipeline>(u"plGAOverviewOptions"_s, 0);
    for (const QString& name : {u"Name"_s, u"Elected"_s, u"SavingsToday"_s, u"BothIncome"_s, u"ClientIncome"_s,
                                u"SpouseIncome"_s, u"SpousePercent"_s, u"PersonName"_s})
        FplOptions->DefineField(name, dtString, 100);
    FplOptions->DefineField(u"CS_ID"_s, dtInteger);
    FplOptions->OnGetFieldValue = [this](const QString& aName) { return OptionField(aName); };

    // One record: what the template asks about the report as a whole.
    FplInfo = std::make_unique<TppJITPipeline>(u"plGAOverviewInfo"_s, 1);
    FplInfo->DefineField(u"HasOptions"_s, dtBoolean);
    // Reads FOptions at the moment of the call, so the answer follows the latest BeforePrint
    // without a count to update.
    FplInfo->OnGetFieldValue = [this](const QString& aName) -> QVariant {
        if (aName.compare(u"HasOptions"_s, Qt::CaseInsensitive) == 0)
            return !FOptions.empty();
        return {};
    };

    // The list holds plain pointers; the unique_ptr members own the pipelines. It is built after
    // all three exist, and the same shared list is handed to the gap module when there is one.
    FPipelineList = std::make_shared<std::vector<TppDataPipeline*>>(
        std::vector<TppDataPipeline*>{FplOverview.get(), FplOptions.get(), FplInfo.get()});
    if (FGACalcs)
        FGACalcs->AddPipelines(FPipelineList);
}

// Defined here and not in the header, where TppJITPipeline is merely declared: unique_ptr needs
// the full type to delete it.
TdmDBCalcOverview::~TdmDBCalcOverview() = default;

std::vector<TppDataPipeline*> TdmDBCalcOverview::Pipelines() const
{
    return *FPipelineList;
}

// Both lists are cleared before anything else, so a second call replaces the rows, and a null
// FRetireCalcs leaves both pipelines with zero records.
void TdmDBCalcOverview::BeforePrint(int aMonthsToWait, bool aLifeYears)
{
    FLines.clear();
    FOptions.clear();
    if (FRetireCalcs)
        for (TClientSpouse cs : {csClient, csSpouse})
        {
            TRetirePersonBase* person = FRetireCalcs->Persons(cs);
            // A spouse object can exist in a case without a spouse, so HasSpouse decides as well
            // as the pointer.
            if (!person || (cs == csSpouse && !FRetireCalcs->HasSpouse()))
                continue;
            QString name = OnGetFirstName ? OnGetFirstName(cs) : QString();
            if (name.isEmpty())
                name = OverviewDefaultName(cs);
            const auto lines = OverviewPrintLines(*FRetireCalcs, *person, name, aMonthsToWait, aLifeYears);
            FLines.insert(FLines.end(), lines.begin(), lines.end());
            const auto options = OverviewPrintOptions(*FRetireCalcs, *person, aMonthsToWait);
            FOptions.insert(FOptions.end(), options.begin(), options.end());
        }
    // Set after both people are added, so the counts match the full lists that the field callbacks
    // index.
    FplOverview->SetRecordCount(static_cast<int>(FLines.size()));
    FplOptions->SetRecordCount(static_cast<int>(FOptions.size()));
}

// Field names match in any letter case. An index outside the rows, or an unknown name, gives an
// invalid QVariant instead of failing.
QVariant TdmDBCalcOverview::LineField(const QString& aName) const
{
    const int idx = FplOverview->RecordIndex();
    if (idx < 0 || idx >= static_cast<int>(FLines.size()))
        return {};
    const TOverviewPrintLine& l = FLines[static_cast<std::size_t>(idx)];
    if (aName.compare(u"Caption"_s, Qt::CaseInsensitive) == 0)
        return l.Caption;
    if (aName.compare(u"Current"_s, Qt::CaseInsensitive) == 0)
        return l.Current;
    if (aName.compare(u"Retirement"_s, Qt::CaseInsensitive) == 0)
        return l.Retirement;
    if (aName.compare(u"CS_ID"_s, Qt::CaseInsensitive) == 0)
        return int(l.CS);
    if (aName.compare(u"IsHeader"_s, Qt::CaseInsensitive) == 0)
        return l.IsHeader;
    return {};
}

QVariant TdmDBCalcOverview::OptionField(const QString& aName) const
{
    const int idx = FplOptions->RecordIndex();
    if (idx < 0 || idx >= static_cast<int>(FOptions.size()))
        return {};
    const TOverviewPrintOption& o = FOptions[static_cast<std::size_t>(idx)];
    // The table is built anew for each field read, so the person's name is looked up at print time
    // and not stored by BeforePrint. CS_ID is handled apart because it is returned as a number,
    // not text.
    const std::pair<const char16_t*, QString> fields[] = {
        {u"Name", o.Name},
        {u"Elected", o.Selected ? u"Elected"_s : QString()},
        {u"SavingsToday", o.SavingsToday},
        {u"BothIncome", o.BothIncome},
        {u"ClientIncome", o.ClientIncome},
        {u"SpouseIncome", o.SpouseIncome},
        {u"SpousePercent", o.SpousePercent},
        {u"PersonName", OnGetFirstName && !OnGetFirstName(o.CS).isEmpty() ? OnGetFirstName(o.CS) : OverviewDefaultName(o.CS)},
    };
    for (const auto& [name, value] : fields)
        if (aName.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0)
            return value;
    if (aName.compare(u"CS_ID"_s, Qt::CaseInsensitive) == 0)
        return int(o.CS);
    return {};
}
