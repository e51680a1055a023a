/*
 * Builds the pay-date schedule of one person's retirement accounts and runs the accounts'
 * accumulators over it. Calculate initializes the accumulators, has BuildSchedule refresh FDates
 * when NeedsRebuild finds a changed input, then takes each accumulator through the steps of every
 * date and finalizes it. The records of FDates carry pay, age, years of service and links to their
 * neighbours, so a step can read them without looking around in the list. FLastData keeps the
 * inputs of the last build, which lets a repeated run with the same inputs reuse the schedule. The
 * pay dates are cached separately in FPayDates and outlive a rebuild with the same start and pay
 * frequency.
 */
#include "engine/accounts/CashCalcRetireBalance.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/rules/FieldAccess.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/EmploymentHistory.h"
#include "engine/rules/RMDCalc.h"

#include <algorithm>
#include <cmath>

namespace {
int DayNumber(TDateTime aDate)
{
    return static_cast<int>(std::floor(aDate));
}

// Multiplies in extended precision and rounds the product to money before it becomes Currency, so
// 1000.00 at a raise factor of 1.03 gives 1030.00 and no fraction of a cent is carried from one
// raise to the next.
Currency BalanceShareCents(Currency aAmount, double aFactor)
{
    return Currency(static_cast<double>(RoundMoneyExt(aAmount.ToExtended() * aFactor)));
}

// Ends the scope of the employer and end-date lists and the transactions
// of a run, also when an exception passes.
struct TRunLists
{
    explicit TRunLists(TRetireActMgr* aMgr) : Employer(aMgr), EndDate(aMgr) {}
    TActAccumulators Employer;
    TActAccumulators EndDate;
    TRetireActTxs Txs;
};
}   // namespace

// ------------------------------------------------------------ TAccumLastData

TAccumLastData::TAccumLastData() : FPlanHistory(std::make_unique<TEmploymentHistory>()) {}

// Defaulted here rather than in the class, because the unique_ptr can delete the plan history only
// where TEmploymentHistory is a complete type.
TAccumLastData::~TAccumLastData() = default;

// Copies the remembered inputs one by one. A new input that NeedsRebuild compares must be added
// here too, or a copy would be judged against its own older value.
void TAccumLastData::Assign(const TAccumLastData& aItem)
{
    PayPerYear = aItem.PayPerYear;
    PayrollIncome = aItem.PayrollIncome;
    Raises = aItem.Raises;
    RaiseCheckNo = aItem.RaiseCheckNo;
    InitDate = aItem.InitDate;
    EndDate = aItem.EndDate;
    DOB = aItem.DOB;
    RaiseMethod = aItem.RaiseMethod;
    RaiseStartDate = aItem.RaiseStartDate;
    YOSMethod = aItem.YOSMethod;
    DOE = aItem.DOE;
    YOSDate = aItem.YOSDate;
    YOSThroughDate = aItem.YOSThroughDate;
    MaxYOSRequired = aItem.MaxYOSRequired;
    RequiresAge = aItem.RequiresAge;
    Date = aItem.Date;
    AddIncome = aItem.AddIncome;
    // The history is held by pointer and owned by each object, so its contents are copied and the
    // two stay independent.
    FPlanHistory->Assign(*aItem.FPlanHistory);
    FAddIncomeSchedule = aItem.FAddIncomeSchedule;
}

void TAccumLastData::AssignAddIncomeSchedule(const TIntegerList& aItems)
{
    FAddIncomeSchedule = aItems.ToAnArray();
}

// Compares position by position, so the same check numbers in another order count as a change: 1,
// 3 against 3, 1 gives true.
bool TAccumLastData::AddIncomeScheduleChanged(const TIntegerList& aItems) const
{
    // The sizes are compared first, which also keeps the loop below within the remembered array.
    if (static_cast<int>(FAddIncomeSchedule.size()) != aItems.Count())
        return true;
    for (int i = 0; i < aItems.Count(); ++i)
        if (FAddIncomeSchedule[static_cast<size_t>(i)] != aItems.Items(i))
            return true;
    return false;
}

// ---------------------------------------------------- TCashCalcRetireBalance

TCashCalcRetireBalance::TCashCalcRetireBalance(TRetireAccount* aParentAct, TAnnualContribInfo* aLimits)
    : FParentAct(aParentAct), FRMDCalc(std::make_unique<TRMDCalcClass>()), FContribLimits(aLimits),
      FDateGen(std::make_unique<TDateTimeList>()), FLastData(std::make_unique<TAccumLastData>())
{}

TCashCalcRetireBalance::~TCashCalcRetireBalance() = default;

// Takes over the settings, the date generator and the remembered inputs. The parent account, the
// contribution limits and the person are not copied: they stay those of this object.
void TCashCalcRetireBalance::Assign(const TCashCalcRetireBalance& aItem)
{
    if (&aItem == this)
        return;
    FDateGen->Assign(*aItem.FDateGen);
    // The generator just copied gives the dates aItem's gives, so the pay
    // dates aItem walked serve the copy's schedules too: a case copied again
    // for every projection would otherwise walk them all again each time.
    FPayDates = aItem.FPayDates;
    FAnnualRMD = aItem.FAnnualRMD;
    FPayPerYear = aItem.FPayPerYear;
    FPayPerYearInverse = aItem.FPayPerYearInverse;
    FEmploymentAge = aItem.FEmploymentAge;
    FAge50Year = aItem.FAge50Year;
    FAge60Year = aItem.FAge60Year;
    FAge63Year = aItem.FAge63Year;
    FRMDCalc->Assign(*aItem.FRMDCalc);
    FEndDate = aItem.FEndDate;
    FLastData->Assign(*aItem.FLastData);
    FAnnualPercentFee = aItem.FAnnualPercentFee;
    FAnnualPercentFeeUsed = aItem.FAnnualPercentFeeUsed;
}

// Keeps the inverse in step with the frequency: 26 gives about 0.03846. A frequency of 0 or less
// is stored as it is, but its inverse is 1, which avoids a division by zero.
void TCashCalcRetireBalance::SetPayPerYear(int aValue)
{
    if (aValue == FPayPerYear)
        return;
    FPayPerYear = aValue;
    FPayPerYearInverse = 1.0 / std::max(1, aValue);
}

// Stores the percentage together with the factor made from it, so 1.5 is kept as 1.5 and 0.015. A
// value that DoubleValuesDiffer takes for equal leaves both as they were.
void TCashCalcRetireBalance::SetAnnualPercentFee(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FAnnualPercentFee))
        return;
    FAnnualPercentFee = aValue;
    FAnnualPercentFeeUsed = aValue * 0.01;
}

// Compares the current inputs with those of the last build and stops at the first difference.
// Inputs that matter only in some cases are compared only then, so a changed birth date, for
// example, forces no rebuild when no account needs ages.
bool TCashCalcRetireBalance::NeedsRebuild(TActAccumulators& aActs, TRetirePersonBase& aPerson, TDateTime aEndDate,
                                          double aMaxYOS, bool aNeedsYOS, bool aNeedsAge) const
{
    const TAccumLastData& last = *FLastData;
    if (FDates.empty() || aActs.Dirty())
        return true;
    // The day itself is an input: BuildSchedule treats a start one day before Date() specially, so
    // a schedule built on another day can't be reused.
    if (DayNumber(Date()) != last.Date || FPayPerYear != last.PayPerYear)
        return true;
    if (CurrencyValuesDiffer(aPerson.PayrollIncome(), last.PayrollIncome) ||
        CurrencyValuesDiffer(aPerson.AddIncome(), last.AddIncome))
        return true;
    if (last.AddIncomeScheduleChanged(aPerson.AddIncomeSchedule()))
        return true;
    if (DoubleValuesDiffer(aPerson.Raises(), last.Raises) || aPerson.RaiseCheckNo() != last.RaiseCheckNo)
        return true;
    if (aActs.InitialDate() != last.InitDate || aEndDate != last.EndDate)
        return true;
    if (aNeedsAge != last.RequiresAge || (aNeedsAge && aPerson.DOB() != last.DOB))
        return true;
    // The raise start date counts only while the method is to wait for it.
    if (aPerson.RaiseMethod() != last.RaiseMethod ||
        (aPerson.RaiseMethod() == prrmWaitUntilDate && aPerson.RaiseStartDate() != last.RaiseStartDate))
        return true;
    if (aNeedsYOS)
    {
        if (aPerson.YOSMethod() != last.YOSMethod || aPerson.PlanHistory().Different(last.PlanHistory()) ||
            aPerson.DOE() != last.DOE || aPerson.YOSDate() != last.YOSDate ||
            DoubleValuesDiffer(aPerson.YOSThroughDate(), last.YOSThroughDate) ||
            DoubleValuesDiffer(aMaxYOS, last.MaxYOSRequired))
            return true;
    }
    return false;
}

// Refreshes FDates in passes: a record for the start, one per pay date up to retirement, then
// numbering, running pay totals and links between neighbours. The later passes need the complete
// list, since they look at the previous or next record. The inputs are remembered last.
void TCashCalcRetireBalance::BuildSchedule(TActAccumulators& aActs, TRetirePersonBase& aPerson)
{
    const TDateTime endDate = aPerson.RetireDate();
    // Set before the early return, so the end date is current even when the schedule is reused.
    FEndDate = endDate;
    const double maxYOS = aActs.MaxYOSRequired();
    const bool needsYOS = maxYOS > 0;
    const bool needsAge = aActs.RequiresAge();
    const bool needsWageBase = aActs.SSWBRequired();
    if (!NeedsRebuild(aActs, aPerson, endDate, maxYOS, needsYOS, needsAge))
        return;
    ++FScheduleBuilds;

    const int perYear = std::max(1, FPayPerYear);
    // FLastData still holds the frequency of the last build here. When it differs, the generator
    // is set up anew and the cached pay dates, which came from the old one, are dropped.
    if (FLastData->PayPerYear != FPayPerYear || FDateGen->Count() == 0)
    {
        FDateGen->CreateGenericYearSchedule(perYear);
        FPayDates.clear();
    }

    // Where the paychecks and the raise start.
    const TDateTime start = std::floor(aActs.InitialDate());
    const bool startIsYesterday = DayNumber(start) == DayNumber(Date()) - 1;
    int raiseCheckNo;
    int checkNo;
    if (FPayPerYear == aPerson.PayPerYear())
    {
        raiseCheckNo = aPerson.RaiseCheckNo();
        // The number of the check before the first one to be paid, since the loop below increments
        // it first. With a next check of 7 this is 6, and the first pay date gets 7.
        checkNo =
            startIsYesterday ? aPerson.NextCheckNo() - 1 : FDateGen->DateNoInYear(FDateGen->GetNextDate(start)) - 1;
    }
    else
    {
        // Converts the raise's check number to this schedule's frequency, rounding up. With 12
        // payments here and 26 for the person, check 13 becomes 12 x 13 / 26 = 6, and check 14
        // gives 6.46, so 7.
        raiseCheckNo = static_cast<int>(
            std::ceil(static_cast<double>(FPayPerYear) * aPerson.RaiseCheckNo() / std::max(1, aPerson.PayPerYear())));
        checkNo = FPayPerYear == 1 ? 0 : FDateGen->DateNoInYear(start);
    }

    Currency salary = startIsYesterday ? aPerson.PayrollIncome() : aPerson.PaycheckIncomeForDate(start);
    Currency pay = salary;
    Currency additional;
    const TIntegerList& addSchedule = aPerson.AddIncomeSchedule();
    const bool scheduledAddIncome = aPerson.AddIncome() > Currency() && addSchedule.Count() > 0;
    if (aPerson.AddIncome() > Currency())
    {
        // Additional income without a schedule becomes part of every paycheck and is raised with
        // it. With a schedule it is kept apart, so that it can be added on the listed check
        // numbers only.
        if (!scheduledAddIncome)
            pay = salary + aPerson.AddIncome();
        else
        {
            additional = aPerson.AddIncome();
            // Scales the additional income as the salary at the start relates to the current one:
            // with income of 2000, a starting paycheck of 1800 and 100 additional, it becomes 90.
            // The test for income above 0 guards the division.
            if (!startIsYesterday && aPerson.PayrollIncome() > Currency())
                additional = BalanceShareCents(aPerson.AddIncome(), salary / aPerson.PayrollIncome());
        }
    }

    FDates.clear();
    // The first record stands for the starting balance, not for a paycheck: Calculate begins with
    // the record after it.
    TAccumDate first;
    first.Date = start;
    first.Year = static_cast<Word>(YearOf(start));
    first.Month = static_cast<Word>(MonthOf(start));
    // Integer division gives the quarter: March is 5 / 3 = 1, April 6 / 3 = 2, December 14 / 3 =
    // 4.
    first.Quarter = (first.Month + 2) / 3;
    first.IsLeapYear = IsLeapYear(first.Year);
    first.PaycheckNo = checkNo;
    if (needsAge)
        first.Age = Years360Between(aPerson.DOB(), start);
    double lastYOS = -1;
    if (needsYOS)
    {
        lastYOS = aPerson.YOSThrough(start);
        first.YOS = lastYOS;
    }
    FDates.push_back(first);

    TDateTime current = start;
    const int endDay = DayNumber(endDate);
    // The cache is a chain in which each date follows from the one before, so it serves only a
    // schedule with the same start. Otherwise it begins again with the start alone.
    if (FPayDates.empty() || FPayDates.front() != start)
        FPayDates.assign(1, start);
    std::size_t payDate = 0;   // current's place in FPayDates
    while (endDay > DayNumber(current))
    {
        // Check numbers run from 1 to perYear and then start over: with 26 a year, 26 is followed
        // by 1.
        if (++checkNo > perYear)
            checkNo = 1;
        // Asks the generator only past the end of the cache. A later retirement date therefore
        // walks just the added dates, and an earlier one none.
        if (payDate + 1 == FPayDates.size())
            FPayDates.push_back(std::floor(FDateGen->GetNextDate(FPayDates[payDate])));
        TDateTime newDate = FPayDates[++payDate];
        bool hasDeposit = true;
        // A pay date after retirement is cut back to the retirement day and carries no deposit:
        // with pay dates on June 15 and 30 and retirement on June 20, the last record is June 20.
        // Only newDate changes, so the cache keeps June 30 for other end dates.
        if (endDay < newDate)
        {
            newDate = endDay;
            hasDeposit = false;
        }
        // The raise counts for the paycheck that carries it.
        if (checkNo == raiseCheckNo && aPerson.AllowRaiseForDate(newDate) && aPerson.RaiseFactor() > 1)
        {
            // Salary and additional income are raised and rounded separately here, because pay is
            // put together from them again for each check just below.
            if (scheduledAddIncome)
            {
                salary = BalanceShareCents(salary, aPerson.RaiseFactor());
                additional = BalanceShareCents(additional, aPerson.RaiseFactor());
            }
            else
                pay = BalanceShareCents(pay, aPerson.RaiseFactor());
        }
        if (scheduledAddIncome)
            pay = addSchedule.ValueExists(checkNo) ? salary + additional : salary;

        TAccumDate rec;
        rec.Date = newDate;
        // Every paycheck of every account's schedule: the date decoded once.
        Word day = 0;
        DecodeDate(newDate, rec.Year, rec.Month, day);
        rec.KeepDecodedMonth();
        rec.Quarter = (rec.Month + 2) / 3;
        rec.PaycheckNo = checkNo;
        rec.Salary = pay;
        rec.IsLeapYear = IsLeapYear(rec.Year);
        rec.HasDeposit = hasDeposit;
        if (needsYOS)
        {
            // Once the service reaches the most any account asks for, it is no longer computed and
            // the last value is repeated. With a maximum of 5, values of 4.9 and 5.02 are followed
            // by 5.02 on every later date.
            if (lastYOS < maxYOS)
                lastYOS = aPerson.YOSThrough(newDate);
            rec.YOS = lastYOS;
        }
        if (needsAge)
            rec.Age = Years360Between(aPerson.DOB(), newDate);
        // Days since the previous record, so over the whole schedule they add up to the days from
        // the start to the retirement date.
        rec.Days = DayNumber(newDate) - DayNumber(current);
        rec.IsLastDate = false;
        FDates.push_back(rec);
        current = newDate;
    }
    // A retirement date at or before the start still closes the schedule
    // with a record on the retirement date.
    if (FDates.size() == 1)
    {
        TAccumDate rec;
        rec.Date = endDay;
        rec.Year = static_cast<Word>(YearOf(rec.Date));
        rec.Month = static_cast<Word>(MonthOf(rec.Date));
        rec.KeepDecodedMonth();
        rec.Quarter = (rec.Month + 2) / 3;
        rec.IsLeapYear = IsLeapYear(rec.Year);
        rec.PaycheckNo = checkNo;
        rec.HasDeposit = false;
        // Zero or negative here, as the retirement date is not after the start: a start on day 100
        // and retirement on day 97 give -3.
        rec.Days = endDay - DayNumber(start);
        if (needsYOS)
            rec.YOS = aPerson.YOSThrough(rec.Date);
        if (needsAge)
            rec.Age = Years360Between(aPerson.DOB(), rec.Date);
        FDates.push_back(rec);
    }

    // Numbering.
    for (size_t i = 0; i < FDates.size(); ++i)
    {
        TAccumDate& rec = FDates[i];
        rec.FNumber = static_cast<int>(i) + 1;
        if (i == 0)
        {
            rec.FirstInMonth = true;
            rec.FirstInYear = true;
            continue;
        }
        const TAccumDate& prev = FDates[i - 1];
        // The year is compared as well, since with one payment a year January follows January and
        // the month alone would show no change.
        rec.FirstInMonth = rec.Month != prev.Month || rec.Year != prev.Year;
        rec.FirstInYear = prev.Year < rec.Year;
    }

    // Month- and year-to-date pay and the wage base of each year.
    Currency wageBase = needsWageBase ? AccumSSWageBaseForYear(FDates.front().Year) : Currency();
    Currency mtd;
    Currency ytd;
    for (TAccumDate& rec : FDates)
    {
        // The first record is marked as first in both month and year, so both totals start from 0.
        // The wage base is looked up once per year and stays 0 when no account needs it.
        if (rec.FirstInMonth)
            mtd = Currency();
        if (rec.FirstInYear)
        {
            ytd = Currency();
            if (needsWageBase)
                wageBase = AccumSSWageBaseForYear(rec.Year);
        }
        mtd += rec.Salary;
        ytd += rec.Salary;
        rec.MTDSalary = mtd;
        rec.YTDSalary = ytd;
        rec.SSWB = wageBase;
    }

    // Links to the neighbours.
    for (size_t i = 0; i + 1 < FDates.size(); ++i)
    {
        TAccumDate& rec = FDates[i];
        TAccumDate& next = FDates[i + 1];
        rec.NextDate = next.Date;
        rec.NextYear = next.Year;
        rec.NextQuarter = static_cast<Word>(next.Quarter);
        rec.NextMonth = next.Month;
        // True when the next record falls in a later year. The last record has no successor in the
        // list and is completed after the loop.
        rec.LastInYear = rec.Year < next.Year;
        next.PrevAge = rec.Age;
        next.PrevDate = rec.Date;
    }
    TAccumDate& last = FDates.back();
    // The neighbour of the last record is the pay date that would have followed. After a
    // retirement on June 20 that is still in the same year, so LastInYear stays false; it is true
    // only when the next pay date falls in a later year.
    last.NextDate = FDateGen->GetNextDate(last.Date);
    last.NextYear = static_cast<Word>(YearOf(last.NextDate));
    last.NextMonth = static_cast<Word>(MonthOf(last.NextDate));
    last.NextQuarter = static_cast<Word>((last.NextMonth + 2) / 3);
    last.LastInYear = last.Year < last.NextYear;
    last.IsLastDate = true;

    // The accumulators' changes are now in the schedule. Were they left dirty, NeedsRebuild would
    // ask for a new build on every run.
    for (TBaseActAccumulator* a : aActs)
        a->SetDirty(false);
    // Remembers the inputs just used, for the next NeedsRebuild. An input compared there but not
    // stored here would rebuild the schedule each time.
    TAccumLastData& data = *FLastData;
    data.Date = DayNumber(Date());
    data.PayPerYear = FPayPerYear;
    data.PayrollIncome = aPerson.PayrollIncome();
    data.AddIncome = aPerson.AddIncome();
    data.Raises = aPerson.Raises();
    data.RaiseCheckNo = aPerson.RaiseCheckNo();
    data.InitDate = aActs.InitialDate();
    data.EndDate = endDate;
    data.DOB = aPerson.DOB();
    data.RaiseMethod = aPerson.RaiseMethod();
    data.YOSMethod = aPerson.YOSMethod();
    data.PlanHistory().Assign(aPerson.PlanHistory());
    data.YOSThroughDate = aPerson.YOSThroughDate();
    data.DOE = aPerson.DOE();
    data.YOSDate = aPerson.YOSDate();
    data.RaiseStartDate = aPerson.RaiseStartDate();
    data.MaxYOSRequired = maxYOS;
    data.RequiresAge = needsAge;
    data.AssignAddIncomeSchedule(addSchedule);
}

// Flattened: every pay date of every account calls each accumulator's steps
// in turn, and those the compiler sees (the accumulators' own steps, and
// the overrides it can tell apart by their class) then run inline in the
// loop instead of as a call each.
[[gnu::flatten]] void TCashCalcRetireBalance::Calculate(TActAccumulators& aActs)
{
    const int n = aActs.Count();
    // BuildSchedule runs only further down, so this is the start of the schedule left by an
    // earlier run, or the default date when there is none yet.
    const TDateTime balanceDate = FDates.empty() ? TActAccumulators::GetDefaultBalanceDate() : FDates.front().Date;
    bool perDeposit = false;
    bool resort = false;
    // A single account needs no sorting, and its interest credit method is read once, before the
    // loop over the dates.
    if (n == 1)
    {
        aActs[0]->Initialize(balanceDate);
        perDeposit = aActs[0]->InterestCredit() == icEachDeposit;
    }
    else
    {
        aActs.SortForEEContribs(balanceDate);
        for (TBaseActAccumulator* a : aActs)
            a->Initialize(balanceDate);
        // When at least one account asks for it, the contribution order is worked out again after
        // each date. The employer and end-date lists keep the order they are given below.
        resort = std::any_of(aActs.begin(), aActs.end(), [](TBaseActAccumulator* a) { return a->RequiresResort(); });
    }

    // A person set directly takes precedence over the parent account's.
    TRetirePersonBase* person = FPerson ? FPerson : (FParentAct ? FParentAct->Person() : nullptr);
    if (!person)
    {
        // Without a person there are no pay dates: the accounts keep their
        // starting balance.
        for (TBaseActAccumulator* a : aActs)
            a->Finalize(FPayPerYear);
        return;
    }
    FEmploymentAge = Years360Between(person->DOB(), person->DOE());
    // Calendar years in which the person reaches these ages, whatever the birthday: born in 1970,
    // they are 2020, 2030 and 2033.
    FAge50Year = person->BirthYear() + 50;
    FAge60Year = person->BirthYear() + 60;
    FAge63Year = person->BirthYear() + 63;
    BuildSchedule(aActs, *person);

    FAnnualRMD = Currency();
    // No record has year 0, so the first one processed always sets the contribution limits.
    int currentYear = 0;
    TRunLists lists(aActs.ActMgr());
    for (TBaseActAccumulator* a : aActs)
    {
        if (a->HasERContrib())
            lists.Employer.Add(a);
        lists.EndDate.Add(a);
    }
    lists.Employer.SortForERContribs();
    lists.EndDate.SortForEndDateProcessing();

    // Starts at 1 because record 0 is the starting balance.
    for (size_t i = 1; i < FDates.size(); ++i)
    {
        TAccumDate* rec = &FDates[i];
        if (rec->Year != currentYear)
        {
            currentYear = rec->Year;
            // The limits are brought up to date once per calendar year, before any account handles
            // a date in it. The age flags hold for the whole year: for a birth year of 1970 the
            // range from 60 to 63 covers 2030 through 2033.
            if (FContribLimits)
                FContribLimits->UpdateLimitsForYear(rec->Year, person->BirthYear(), true, rec->Year >= FAge50Year,
                                                    FAge60Year <= rec->Year && rec->Year <= FAge63Year,
                                                    rec->Year >= person->RMDYear(), person->PreRetireCOLA());
        }
        const Currency salaryLimit = FContribLimits ? FContribLimits->AnnualSalaryLimit() : Currency();
        // Starts at 0 on each date, and the same variable is handed to every account's employee
        // step in turn.
        Currency eeDeposits;
        // Each date's transfers are handed only to that date's closings.
        lists.Txs.Clear();
        if (n == 1)
        {
            TBaseActAccumulator* a = aActs[0];
            // The order of the steps is the same as for several accounts below: set up the date,
            // loan payment, employee contribution, employer contribution, closing.
            a->InitForDate(rec);
            if (a->HasLoan())
                a->ProcessDateForLoanPayment(rec->Date, rec->FNumber);
            if (a->HasEEContrib())
                a->ProcessDateForEE(rec, 0, n, salaryLimit, eeDeposits);
            if (a->HasERContrib())
                a->ProcessDateForER(rec, salaryLimit);
            // The last date counts as a deposit date for an account credited at each deposit.
            // Otherwise a retirement between two pay dates would not be flagged for it.
            a->EndDateProcessing(rec, perDeposit && (rec->HasDeposit || rec->IsLastDate), salaryLimit, lists.Txs);
            continue;
        }
        // With several accounts each step is finished for all of them before the next begins, so
        // the employer contributions of a date come after every account's employee contribution,
        // and the closings after both.
        for (TBaseActAccumulator* a : aActs)
            a->InitForDate(rec);
        for (TBaseActAccumulator* a : aActs)
            if (a->HasLoan())
                a->ProcessDateForLoanPayment(rec->Date, rec->FNumber);
        // The account's position in the sorted list, counted also for accounts without employee
        // contributions: if the first has none, the second is still passed 1.
        int k = 0;
        for (TBaseActAccumulator* a : aActs)
        {
            if (a->HasEEContrib())
                a->ProcessDateForEE(rec, k, n, salaryLimit, eeDeposits);
            ++k;
        }
        for (TBaseActAccumulator* a : lists.Employer)
            if (a->HasERContrib())
                a->ProcessDateForER(rec, salaryLimit);
        for (TBaseActAccumulator* a : lists.EndDate)
            a->EndDateProcessing(rec, (rec->HasDeposit || rec->IsLastDate) && a->InterestCredit() == icEachDeposit,
                                 salaryLimit, lists.Txs);
        // Done only after the closings, so that the new order applies from the next date on.
        if (resort)
            aActs.SortForEEContribs(rec->Date);
    }

    for (TBaseActAccumulator* a : aActs)
        a->Finalize(FPayPerYear);
}

namespace {

// An ordinal of an enumeration whose last element is aLast; another value is
// refused before anything is stored.
int LastDataOrdinal(int aValue, int aLast)
{
    if (aValue < 0 || aValue > aLast)
        field_access::InvalidValue();
    return aValue;
}

}   // namespace

// The table is built on the first call and shared by all later ones. Date, the additional income
// with its schedule and the plan history have no row in it.
const TFields<TAccumLastData>& TAccumLastData::Fields()
{
    using F = TFieldRow<TAccumLastData>;
    using A = TAccumLastData;
    static const TFields<TAccumLastData> fields{
        F{QStringLiteral("PayPerYear"), &A::PayPerYear},
        F{QStringLiteral("PayrollIncome"), &A::PayrollIncome},
        F{QStringLiteral("Raises"), &A::Raises},
        F{QStringLiteral("RaiseCheckNo"), &A::RaiseCheckNo},
        F{QStringLiteral("InitDate"), &A::InitDate},
        F{QStringLiteral("EndDate"), &A::EndDate},
        F{QStringLiteral("DOB"), &A::DOB},
        F{QStringLiteral("RaiseMethod"), [](const A& a) { return static_cast<int>(a.RaiseMethod); },
          [](A& a, int aValue) {
              // The upper bound is the last element of the enumeration, here and for YOSMethod
              // below. An element added after it would be refused until the bound is moved.
              a.RaiseMethod = static_cast<TPreRetireRaiseMethod>(LastDataOrdinal(aValue, prrmWaitUntilDate));
          }},
        F{QStringLiteral("RaiseStartDate"), &A::RaiseStartDate},
        F{QStringLiteral("YOSMethod"), [](const A& a) { return static_cast<int>(a.YOSMethod); },
          [](A& a, int aValue) { a.YOSMethod = static_cast<TRetireYOSMethod>(LastDataOrdinal(aValue, rymDateYOS)); }},
        F{QStringLiteral("DOE"), &A::DOE},
        F{QStringLiteral("YOSDate"), &A::YOSDate},
        F{QStringLiteral("YOSThroughDate"), &A::YOSThroughDate},
        F{QStringLiteral("MaxYOSRequired"), &A::MaxYOSRequired},
        F{QStringLiteral("RequiresAge"), &A::RequiresAge},
    };
    return fields;
}

// The two rows with nullptr have no setter. The other two write through the setters, so the
// inverse frequency and the fee factor follow a value set by field name.
const TFields<TCashCalcRetireBalance>& TCashCalcRetireBalance::Fields()
{
    using F = TFieldRow<TCashCalcRetireBalance>;
    using A = TCashCalcRetireBalance;
    static const TFields<TCashCalcRetireBalance> fields{
        F{QStringLiteral("AnnualRMD"), &A::AnnualRMD, nullptr},
        F{QStringLiteral("PayPerYearInverse"), &A::PayPerYearInverse, nullptr},
        F{QStringLiteral("PayPerYear"), &A::PayPerYear, &A::SetPayPerYear},
        F{QStringLiteral("AnnualPercentFee"), &A::AnnualPercentFee, &A::SetAnnualPercentFee},
    };
    return fields;
}
