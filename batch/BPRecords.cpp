/*
 * Builds and searches the records behind the batch reports: headers, footnotes, contribution
 * columns, accumulation and payout groups, and the client they belong to. The list classes create
 * their items in Add and look them up by title or by value within a tolerance, since computed
 * doubles rarely compare equal. The client takes its input through AssignFacts and derives
 * retirement and life expectancy figures from it. Setters for the inputs of those figures raise a
 * shared flag, CalcRetireInfo fills all the results together and lowers it, and the getters call
 * NeedRetireInfo before they return a result.
 */
#include "batch/BPRecords.h"

#include "batch/BPClientPrep.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "engine/rules/LifeExpectancy.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

const std::array<const char*, 2> BPRothAccumBalanceCaptions = {"Show Combined Balance", "Show Separate Balances"};
const std::array<const char*, 3> BPReportDisplayMethodCaptions = {"Grid", "Chart", "Both"};
const std::array<const char*, 2> CostToWaitDisplayMethodCaptions = {"Dollar", "Percent"};
// Indexed by the TBPPayoutMethod value, so the order here and in the descriptions below must
// follow that enum.
const std::array<const char*, BPPayoutMethodCount> BPPayoutMethodTitles = {
    "Monthly Income, No Annual Increases, and Deplete Account Balance",
    "Monthly Income, No Annual Increases, and Maintain Account Balance",
    "Intial Monthly Income, Annual Increases by Inflation, and Deplete Account Balance",
    "Intial Monthly Income, Annual Increases by Inflation, and Maintain Account Balance"};
// The %s in the inflation texts is filled in by the TBPPayoutMethodGroup constructor; the other
// texts contain none and pass through it unchanged.
const std::array<const char*, BPPayoutMethodCount> BPPayoutMethodDescriptions = {
    "This grid displays the projected monthly incomes an account balance can produce at various rates of return over "
    "the stated life expectancy. The account balance will be depleted at life expectancy.",
    "This grid displays the projected monthly incomes an account balance can produce at various rates of return over "
    "the stated life expectancy. The account balance will be maintained until life expectancy. (RMDs are not taken "
    "into consideration). The income does not increase during retirement.",
    "This grid below shows the projected initial monthly incomes an account balance can produce at various rates of "
    "return over the stated life expectancy. The account balance will be depleted at life expectancy. To account for "
    "inflation, the monthly income increases by %s annually.",
    "This grid below shows the projected initial monthly incomes an account balance can produce at various rates of "
    "return over the stated life expectancy. The account balance will be maintained until life expectancy. (RMDs are "
    "not taken into consideration). To account for inflation, the monthly increases by %s annually."};

namespace {

// Equal within aTolerance; 0 takes the default of equal doubles (the larger
// of 1E-12 and 1E-12 times the smaller magnitude).
bool SameWithin(double a, double b, double aTolerance)
{
    // The relative part matters for large values: at 5,000,000 the tolerance is 0.000005, while
    // next to 0 it stays at 1E-12.
    if (aTolerance <= 0)
        aTolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= aTolerance;
}

bool SameMoney(Currency a, Currency b)
{
    // A cent of slack absorbs rounding differences: 10.00 matches 10.01 but not 10.02.
    return SameWithin(a.ToDouble(), b.ToDouble(), 0.01);
}

double Round4(double aValue)
{
    // Halves go away from zero, unlike in RoundHalfEven2. 1.23456 becomes 12345.6, then 12346,
    // then 1.2346.
    return std::round(aValue * 10000) / 10000;
}

// Half to even at two decimals.
double RoundHalfEven2(double aValue)
{
    const double scaled = aValue * 100;
    double whole = std::floor(scaled);
    const double rest = scaled - whole;
    // The slack of 1e-9 is there because a decimal half seldom survives scaling exactly. 2.675
    // scales to about 267.5 and 267 is odd, so it goes up to 2.68; 2.665 scales to about 266.5 and
    // 266 is even, so it stays at 2.66.
    if (rest > 0.5 + 1e-9 || (std::fabs(rest - 0.5) <= 1e-9 && std::fmod(whole, 2) != 0))
        whole += 1;
    return whole / 100;
}

}   // namespace

QString BPCellFormat(bool aFirstRow)
{
    // The first row gets the money form and the rows below it the plain number form, both without
    // decimals.
    return aFirstRow ? u"%.0m"_s : u"%.0n"_s;
}

// ---------------------------------------------------------------------------

QString TFootnoteNumbering::NextNumber()
{
    // Index 0 gives "1" or "A" and index 25 gives "26" or "Z"; the letter form has marks for
    // indexes 0 to 25. Both forms advance the same counter.
    const QString mark = FMethod == fnmNumber ? QString::number(FIndex + 1) : QString(QChar(u'A' + FIndex));
    ++FIndex;
    return mark;
}

void TRetireActAutoInc::SetMethodID(int aValue)
{
    // The range is checked before the cast, so a stored id outside the enum turns into "no
    // increase" and not into an invalid enum value.
    FMethod = aValue >= sadimNone && aValue <= sadimCustomize ? TSavingsActDepIncMethod(aValue) : sadimNone;
}

// An unknown limit id also switches the increase itself off, because FMethod is reset along with
// the limit. A method set earlier can thus be overruled here.
void TRetireActAutoInc::SetLimitMethodID(int aValue)
{
    if (aValue == saditYears || aValue == saditMaxIncrease)
        FLimitMethod = TSavingsActIncLimiitMethod(aValue);
    else
    {
        FLimitMethod = saditMaxIncrease;
        FMethod = sadimNone;
    }
}

void TRetireActAutoInc::Assign(const TBPStoredAutoInc& aStored)
{
    // Has to run before SetLimitMethodID: in the reverse order this call would bring back a method
    // that an unknown limit id had just switched off.
    SetMethodID(aStored.MethodID);
    IncPercent1 = aStored.IncPercent;
    IncDollar = aStored.IncDollar;
    IncPercentage = aStored.IncPercentage;
    SetLimitMethodID(aStored.LimitMethodID);
    IncYears = aStored.IncYears;
    MaxIncDollar = aStored.MaxIncDollar;
    MaxIncPercent = aStored.MaxIncPercent;
    HasMaxContrib = aStored.HasMaxContrib;
    MaxContribDollar = aStored.MaxContribDollar;
    MaxContribPercent = aStored.MaxContribPercent;
}

// Compares just the values that the chosen methods use, so leftovers in the other fields do not
// make two items differ. The methods and the HasMaxContrib flags must agree first, which lets the
// code below test one side's setting for both.
bool TRetireActAutoInc::ValuesMatch(const TRetireActAutoInc& aItem) const
{
    if (FMethod != aItem.FMethod || FLimitMethod != aItem.FLimitMethod || HasMaxContrib != aItem.HasMaxContrib)
        return false;
    switch (FMethod)
    {
    // Without an increase there are no amounts to compare, yet the limit and the maximum
    // contribution below still have to agree.
    case sadimNone: break;
    case sadimIncContribValue:
        if (!SameWithin(IncPercent1, aItem.IncPercent1, 0.0001) || !SameMoney(IncDollar, aItem.IncDollar))
            return false;
        break;
    case sadimIncContribPercent:
        if (!SameWithin(IncPercentage, aItem.IncPercentage, 0.0001))
            return false;
        break;
    // Customized increases never match, not even an item compared with itself.
    case sadimCustomize: return false;
    }
    // A limit by years compares the year counts alone; a limit by maximum needs both the dollar
    // and the percent value to agree, each rounded to four places first.
    if (FLimitMethod == saditYears)
    {
        if (IncYears != aItem.IncYears)
            return false;
    }
    else if (!SameWithin(Round4(MaxIncDollar.ToDouble()), Round4(aItem.MaxIncDollar.ToDouble()), 0.01) ||
             !SameWithin(Round4(MaxIncPercent), Round4(aItem.MaxIncPercent), 0.01))
        return false;
    if (HasMaxContrib && (!SameMoney(MaxContribDollar, aItem.MaxContribDollar) ||
                          !SameWithin(MaxContribPercent, aItem.MaxContribPercent, 0.0001)))
        return false;
    return true;
}

// ---------------------------------------------------------------------------

TBPReportHeader* TBPReportHeaders::AddLine(TBPReportHeaderType aType, const QString& aClm1, const QString& aClm2)
{
    auto* item = new TBPReportHeader(aType, aClm1, aClm2);
    // Qualified with the base class because Add in this class is the two-column overload.
    TObjectList::Add(item);
    return item;
}

TBPReportHeader* TBPReportHeaders::Add(const QString& aClm1, const QString& aClm2)
{
    return AddLine(bprht2Clm, aClm1, aClm2);
}

TBPReportHeader* TBPReportHeaders::AddHeader(const QString& aCaption)
{
    return AddLine(bprhtHeader, aCaption, QString());
}

TBPReportHeader* TBPReportHeaders::AddSubHeader(const QString& aCaption)
{
    return AddLine(bprhtSubHeader, aCaption, QString());
}

TBPReportHeader* TBPReportHeaders::AddNotation(const QString& aNotation)
{
    return AddLine(bprhtNotation, aNotation, QString());
}

TBPFootnote* TBPFootnotes::Add(const QString& aNumber, const QString& aText)
{
    auto* item = new TBPFootnote(aNumber, aText);
    TObjectList::Add(item);
    return item;
}

QString FootnoteMark(const TBPFootnote* aNote)
{
    // A null note yields an empty mark, so callers can append the result without testing for a
    // note.
    return aNote ? aNote->Number() : QString();
}

// ---------------------------------------------------------------------------

double TPaycheckContribColumn::PreTaxMaxContribPercent() const
{
    // The result is a fraction, not a percentage: 300 pre-tax in a total of 400 gives 0.75. A
    // total of zero or less counts as wholly pre-tax, which also avoids the division by zero.
    const double total = TotalContrib();
    return total > 0 ? FPreTaxValue / total : 1;
}

TPaycheckContribColumn* TPaycheckContribColumns::Add(const QString& aDisplayText, double aValue, double aPreTaxValue,
                                                     double aRothValue, TBPPaycheckType aCheckType)
{
    auto* item = new TPaycheckContribColumn(aDisplayText, aValue, aPreTaxValue, aRothValue, aCheckType);
    TObjectList::Add(item);
    return item;
}

TPaycheckContribColumn* TPaycheckContribColumns::Insert(int aIdx, const QString& aDisplayText, double aPreTaxValue,
                                                        double aRothValue, TBPPaycheckType aCheckType)
{
    // Takes no aValue, unlike Add, and stores 0 in its place.
    auto* item = new TPaycheckContribColumn(aDisplayText, 0, aPreTaxValue, aRothValue, aCheckType);
    TObjectList::Insert(aIdx, item);
    return item;
}

// Searches by the pre-tax value, not by the aValue given to Add. The first match wins, -1 means
// none, and a tolerance of 0 asks for practically equal values.
int TPaycheckContribColumns::IndexOf(double aValue, double aTolerance) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameWithin(Items(i)->PreTaxValue(), aValue, aTolerance))
            return i;
    return -1;
}

// Both parts must match within the tolerance, so columns with the same pre-tax value and a
// different Roth value stay distinct.
int TPaycheckContribColumns::IndexOfContribs(double aPreTaxValue, double aRothValue, double aTolerance) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameWithin(Items(i)->PreTaxValue(), aPreTaxValue, aTolerance) &&
            SameWithin(Items(i)->RothValue(), aRothValue, aTolerance))
            return i;
    return -1;
}

void TPaycheckContribColumns::Sort()
{
    TObjectList::Sort([](const TPaycheckContribColumn& a, const TPaycheckContribColumn& b) {
        // Compared exactly on purpose of ordering: with a tolerance, a could equal b and b equal c
        // while a is less than c, and a sort needs a consistent order. Indexes obtained before
        // sorting no longer hold afterwards.
        if (a.PreTaxValue() != b.PreTaxValue())
            return a.PreTaxValue() < b.PreTaxValue();
        return a.RothValue() < b.RothValue();
    });
}

// Returns the first column marked bpptCurrent, or null if there is none, so callers have to test
// the result.
TPaycheckContribColumn* TPaycheckContribColumns::CurrentContrib() const
{
    for (TPaycheckContribColumn* c : *this)
        if (c->CheckType() == bpptCurrent)
            return c;
    return nullptr;
}

TBPPaycheckFieldValue* TBPPaycheckFieldValues::Add()
{
    auto* item = new TBPPaycheckFieldValue;
    TObjectList::Add(item);
    return item;
}

TBPPaycheckRecord* TBPPaycheckRecords::Add()
{
    auto* item = new TBPPaycheckRecord;
    TObjectList::Add(item);
    return item;
}

// ---------------------------------------------------------------------------

TBPRecordValue* TBPRecordValues::Add()
{
    auto* item = new TBPRecordValue;
    TObjectList::Add(item);
    return item;
}

TBPRecordValue* TBPRecordValues::Add(double aValue, const QString& aTitle)
{
    // The new record is already in the list when its values are set.
    TBPRecordValue* item = Add();
    item->SetValues(aValue, aTitle);
    return item;
}

TBPRecord* TBPRecords::Add()
{
    auto* item = new TBPRecord;
    TObjectList::Add(item);
    return item;
}

int TBPRecords::IndexOf(const QString& aTitle) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Title.compare(aTitle, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TBPRecords::IndexOf(double aValue) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameWithin(Items(i)->RecordValue, aValue, 0.02))
            return i;
    return -1;
}

QString TBPAccumRecord::SubTitle() const
{
    switch (ActType)
    {
    case bpatPreTax: return u"Pre-Tax"_s;
    case bpatRoth: return u"Roth"_s;
    // Falls through to the empty string, so records without an account type get no subtitle.
    case bpatNA: break;
    }
    return QString();
}

TBPAccumRecord* TBPAccumRecords::Add()
{
    auto* item = new TBPAccumRecord;
    TObjectList::Add(item);
    return item;
}

// The account type has to match as well, since a pre-tax and a Roth record can carry the same
// value.
TBPAccumRecord* TBPAccumRecords::Find(double aValue, TBPActType aActType) const
{
    for (TBPAccumRecord* r : *this)
        if (r->ActType == aActType && SameWithin(r->RecordValue, aValue, 0.02))
            return r;
    return nullptr;
}

// ---------------------------------------------------------------------------

TBPPayoutRate::TBPPayoutRate(double aRate, const QString& aRateDescrip)
    : FRate(aRate), FSubTitle(u"Account balances are from accumulation earning %1 prior to retirement."_s.arg(
                        FormatTrimmedPercent(aRate, 4))),
      FRateDescrip(aRateDescrip)
{}

QString TBPPayoutRate::Description() const
{
    // Shows the rate as the caller worded it, whereas the subtitle formats the number itself.
    return u"The following section shows hypothetical pre-tax payout values assuming a pre-retirement accumulation "
           u"rate of %1, and various retirement interest rates and paycheck contribution levels (as noted)."_s.arg(
               FRateDescrip);
}

TBPPayoutRate* TBPPayoutRates::Add(double aRate, const QString& aRateDescrip)
{
    auto* item = new TBPPayoutRate(aRate, aRateDescrip);
    TObjectList::Add(item);
    return item;
}

TBPPayoutRate* TBPPayoutRates::FindRate(double aRate) const
{
    for (TBPPayoutRate* r : *this)
        if (SameWithin(r->Rate1(), aRate, 0.02))
            return r;
    return nullptr;
}

// Matches the rate's wording exactly, including case, unlike the title searches in the other
// lists.
int TBPPayoutRates::IndexOf(const QString& aRate) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->RateDescrip() == aRate)
            return i;
    return -1;
}

// The enum value is the index into both text tables and must be below BPPayoutMethodCount. The
// inflation rate replaces %s here once, so the group keeps finished text.
TBPPayoutMethodGroup::TBPPayoutMethodGroup(TBPPayoutMethod aPM, double aCOLA)
    : FPM(aPM), FTitle(QString::fromLatin1(BPPayoutMethodTitles[std::size_t(aPM)])),
      FDescription(QString::fromLatin1(BPPayoutMethodDescriptions[std::size_t(aPM)])
                       .replace(u"%s"_s, FormatTrimmedPercent(aCOLA, 4)))
{}

TBPPayoutMethodGroup* TBPPayoutMethodGroups::Add(TBPPayoutMethod aPayoutMethod, double aCOLA)
{
    auto* item = new TBPPayoutMethodGroup(aPayoutMethod, aCOLA);
    TObjectList::Add(item);
    return item;
}

TBPPayoutMethodGroup* TBPPayoutMethodGroups::FindGroup(TBPPayoutMethod aPayoutMethod) const
{
    for (TBPPayoutMethodGroup* g : *this)
        if (g->PayoutMethod() == aPayoutMethod)
            return g;
    return nullptr;
}

// ---------------------------------------------------------------------------

TBPAccumGroup::TBPAccumGroup(double aYears) : FYears(aYears) {}

TBPAccumGroup::~TBPAccumGroup() = default;

// Scans from the back, while IndexOfRetirement scans from the front. The two name the same group
// as long as the list holds a single retirement group.
TBPAccumGroup* TBPAccumGroups::Retirement() const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->IsRetireYear())
            return Items(i);
    return nullptr;
}

TBPAccumGroup* TBPAccumGroups::Add(bool aIsRetirement, double aYears)
{
    // The flag picks the class to build; later searches recognise retirement groups by
    // IsRetireYear, not by their years.
    TBPAccumGroup* item = aIsRetirement ? new TBPRetireAccumGroup(aYears) : new TBPAccumGroup(aYears);
    Add(item);
    return item;
}

// Retirement groups are not skipped, so one whose years lie within 0.02 of aYears can be returned
// too.
TBPAccumGroup* TBPAccumGroups::FindGroup(double aYears) const
{
    for (TBPAccumGroup* g : *this)
        if (SameWithin(g->Years(), aYears, 0.02))
            return g;
    return nullptr;
}

TBPAccumGroup* TBPAccumGroups::FindGroup(bool aIsRetirement, double aYears) const
{
    // For retirement aYears is ignored: the group is found by its kind, whatever its length.
    return aIsRetirement ? Retirement() : FindGroup(aYears);
}

int TBPAccumGroups::IndexOf(const QString& aTitle) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Title.compare(aTitle, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TBPAccumGroups::IndexOfRetirement() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IsRetireYear())
            return i;
    return -1;
}

// ---------------------------------------------------------------------------

TBPClient::TBPClient() : FLifeExpect(std::make_unique<TLifeExpectancyValues>()) {}

TBPClient::~TBPClient() = default;

// aRetireMonth counts from 1, whereas the TMonth kept in the client counts from 0; CalcRetireInfo
// adds the 1.
TDateTime TBPClient::CalcRetireDate(TDateTime aDOB, int aRetireAge, int aRetireMonth)
{
    return RetireDateFromAge(aRetireAge, aRetireMonth, aDOB);
}

double TBPClient::CalcRetireAge(TDateTime aDOB, int aRetireAge, int aRetireMonth)
{
    // Goes by way of the retirement date, so the age carries the part of a year that the
    // whole-number age lacks and agrees with that date.
    return Years360Between(CalcRetireDate(aDOB, aRetireAge, aRetireMonth), aDOB);
}

// Inputs of the retirement figures pass through their setters, which mark those figures for
// recalculation; assigning the members directly would leave old results in use. The other facts
// are plain copies.
void TBPClient::AssignFacts(const TBPClientFacts& aFacts)
{
    SetLifeExpectMethod(aFacts.LifeExpectMethod);
    SetLifeExpectYears(aFacts.LifeExpectYears);
    SetLifeExpectAge(aFacts.LifeExpectAge);
    ID = aFacts.ID;
    PELX_ID = aFacts.PELX_ID;
    FirstName = aFacts.FirstName;
    LastName = aFacts.LastName;
    SSN = aFacts.SSN;
    SetDOB(aFacts.DOB);
    DOE = aFacts.DOE;
    SetRetireAgeInt(aFacts.RetireAgeInt);
    // Forced into the range of TMonth before the cast: a stored 12 becomes 11, and -1 becomes 0.
    SetRetireMonth(TMonth(std::clamp(aFacts.RetireMonth, 0, 11)));
    DBAccountIncome = aFacts.DBAccountIncome;
    StateName = aFacts.StateName;
    // Appends, so warnings already on the client are kept, and assigning facts twice lists them
    // twice.
    FWarnings << aFacts.Warnings;
    ERContribDescrip = aFacts.ERContribDescrip;
    ERContribDescripFormatted = aFacts.ERContribDescripFormatted;
    ERFundType = aFacts.ERFundType;
    PayPerYear = aFacts.PayPerYear;
    RaiseCheckNo = aFacts.RaiseCheckNo;
    FederalStatus = aFacts.FederalStatus;
    FederalAllow = aFacts.FederalAllow;
    FederalAddTax = aFacts.FederalAddTax;
    StateStatus = aFacts.StateStatus;
    StateAllow = aFacts.StateAllow;
    StateAddTax = aFacts.StateAddTax;
    CurrTSABalance = aFacts.CurrTSABalance;
    CurrRothBalance = aFacts.CurrRothBalance;
    FPreTaxAutoInc.Assign(aFacts.PreTaxAutoInc);
    FRothAutoInc.Assign(aFacts.RothAutoInc);
    CurrTSADollar = aFacts.CurrTSADollar;
    CurrTSAPercent = aFacts.CurrTSAPercent;
    CurrRothTSADollar = aFacts.CurrRothTSADollar;
    CurrRothTSAPercent = aFacts.CurrRothTSAPercent;
    AnnualIncome = aFacts.AnnualIncome;
    Raises = aFacts.Raises;
}

TBPFootnote* TBPClient::AddFootnote(const QString& aText)
{
    // Marks come from one counter for the client, so footnotes have to be added in the order in
    // which their marks should run.
    return FFootnotes.Add(FFootNoteNumbering.NextNumber(), aText);
}

void TBPClient::SetDOB(TDateTime aValue)
{
    // An unchanged value leaves the flag alone and spares a recalculation.
    if (aValue != FDOB)
    {
        FDOB = aValue;
        FRecalcRetireInfo = true;
    }
}

void TBPClient::SetRetireAgeInt(int aValue)
{
    if (aValue != FRetireAgeInt)
    {
        FRetireAgeInt = aValue;
        FRecalcRetireInfo = true;
    }
}

void TBPClient::SetRetireMonth(TMonth aValue)
{
    if (aValue != FRetireMonth)
    {
        FRetireMonth = aValue;
        FRecalcRetireInfo = true;
    }
}

void TBPClient::SetLifeExpectMethod(TBPLifeExpectMethod aValue)
{
    FLifeExpectMethod = aValue;
    // Set without comparing values, so each call leads to a new calculation, even with the same
    // method.
    FRecalcRetireInfo = true;
}

void TBPClient::SetLifeExpectAge(double aValue)
{
    // Differences up to 0.00009 count as rounding noise and the old value stays: after 85, a value
    // of 85.00005 is ignored.
    if (std::fabs(aValue - FLifeExpectAge) > 0.00009)
    {
        FLifeExpectAge = aValue;
        FRecalcRetireInfo = true;
    }
}

void TBPClient::SetLifeExpectYears(double aValue)
{
    if (std::fabs(aValue - FLifeExpectYears) > 0.00009)
    {
        FLifeExpectYears = aValue;
        FRecalcRetireInfo = true;
    }
}

// Fills all the cached retirement results in one pass. The order matters: the life expectancy date
// builds on the retirement date and age, and the years and months build on that date after it has
// been moved to a month end.
void TBPClient::CalcRetireInfo()
{
    FRetireDate = CalcRetireDate(FDOB, FRetireAgeInt, int(FRetireMonth) + 1);
    FRetireAgeDbl = CalcRetireAge(FDOB, FRetireAgeInt, int(FRetireMonth) + 1);
    TDateTime lifeDate = 0;
    // The methods count from different starting points: given years and the table's years run from
    // retirement, a given age runs from birth.
    switch (FLifeExpectMethod)
    {
    case bplemSpecifyYears: lifeDate = IncDateByYears(FRetireDate, FLifeExpectYears); break;
    case bplemSpecifyAge: lifeDate = IncDateByYears(FDOB, FLifeExpectAge); break;
    case bplemIRSTables:
        lifeDate = IncDateByYears(FRetireDate, FLifeExpect->GetLifeExpectancy(float(FRetireAgeDbl), gtNeutral));
        break;
    }
    // Moves the date to a month end, with day 15 as the divide: 15 June becomes 30 June, while 14
    // June becomes 31 May.
    lifeDate = DayOf(lifeDate) >= 15 ? LastDayOfMonthDate(lifeDate) : LastDayOfPriorMonth(lifeDate);
    FRetireLifeExpectDate = lifeDate;
    // Taken from the adjusted date, so the age can differ slightly from the one specified but
    // agrees with the date shown.
    FRetireLifeExpectAge = Years360Between(lifeDate, FDOB);
    FRetireLifeExpectYears = FRetireLifeExpectAge - FRetireAgeDbl;
    // The 0.1 keeps a count just short of a whole month from losing it: 239.95 months become 240,
    // while 239.8 still become 239.
    FRetireMonthCount = int(std::trunc(FRetireLifeExpectYears * 12 + 0.1));
    // Lowered last, when all the results above are in place.
    FRecalcRetireInfo = false;
}

TDateTime TBPClient::RetireDate()
{
    // Comes before the read because a setter may have outdated the cached value; the getters below
    // follow the same pattern and are therefore not const.
    NeedRetireInfo();
    return FRetireDate;
}

// Keeps only the age in whole years and the month; the day is dropped, and RetireDate works the
// date out again from those two. The birth date must be set beforehand, because the age is counted
// from it, and changing it later moves the retirement date.
void TBPClient::SetRetireDate(TDateTime aValue)
{
    SetRetireAgeInt(WholeYearsBetween(FDOB, aValue));
    SetRetireMonth(TMonth(MonthOf(aValue) - 1));
}

double TBPClient::RetireAgeDbl()
{
    NeedRetireInfo();
    return FRetireAgeDbl;
}

double TBPClient::RetireLifeExpectYears()
{
    NeedRetireInfo();
    return FRetireLifeExpectYears;
}

double TBPClient::RetireLifeExpectAge()
{
    NeedRetireInfo();
    return FRetireLifeExpectAge;
}

TDateTime TBPClient::RetireLifeExpectDate()
{
    NeedRetireInfo();
    return FRetireLifeExpectDate;
}

int TBPClient::RetireMonthCount()
{
    NeedRetireInfo();
    return FRetireMonthCount;
}

QString TBPClient::Name() const
{
    QString name = FirstName + u' ' + LastName;
    // Control characters count as blanks too. Trimming both ends means that a missing first or
    // last name leaves no stray blank, and two missing names give an empty string; blanks inside
    // the name stay.
    auto blank = [](QChar c) { return c.isSpace() || c.unicode() < 32; };
    while (!name.isEmpty() && blank(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && blank(name.back()))
        name.chop(1);
    return name;
}

double TBPClient::Age() const
{
    // Measured against the client's own FToday rather than the system clock, as are the two
    // methods below.
    return Years360Between(FToday, FDOB);
}

double TBPClient::EOYAge() const
{
    return Years360Between(EncodeDate(YearOf(FToday), 12, 31), FDOB);
}

double TBPClient::YearsUntilRetirement()
{
    const TDateTime retire = RetireDate();
    // A retirement date of today or earlier gives 0, never a negative number of years.
    if (retire <= FToday)
        return 0;
    // Exact halves go to the even digit: 12.345 years become 12.34.
    return RoundHalfEven2(Years360Between(retire, FToday));
}

bool TBPClient::HasCurrContrib() const
{
    // One positive value is enough, whether dollar or percent, pre-tax or Roth.
    return CurrTSADollar > Currency(0) || CurrTSAPercent > 0 || CurrRothTSAPercent > 0 ||
           CurrRothTSADollar > Currency(0);
}
