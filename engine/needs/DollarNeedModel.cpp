#include "engine/needs/DollarNeedModel.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"

#include <array>
#include <cmath>

namespace DollarNeedModel {

// Beyond this many years from a person's dates no calendar date follows
// (the calendar ends in the year 9999); the date arithmetic is not asked.
constexpr double MaxEventYears = 9999;

TDateTime DateByYears(TDateTime aDate, double aYears)
{
    if (!std::isfinite(aYears) || std::fabs(aYears) > MaxEventYears)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return IncDateByYears(aDate, aYears);
}

int WholeDay(TDateTime aDate)
{
    return static_cast<int>(std::trunc(aDate));
}

// a comes before b in Sort's order.
bool ChangeBefore(const TRetireIncomeLevelChange& a, const TRetireIncomeLevelChange& b)
{
    const int dayA = WholeDay(a.EventDate());
    const int dayB = WholeDay(b.EventDate());
    if (dayA != dayB)
        return dayA < dayB;
    return a.ChangeMethod() == ricmPercent && b.ChangeMethod() == ricmDollar;
}

// To whole cents, a half cent to the even cent.
long double RoundCents(long double aValue)
{
    return RoundMoneyExt(aValue);
}

// To whole dollars, a half dollar to the even dollar.
Currency RoundDollars(long double aValue)
{
    return Currency::FromRaw(RoundHalfEven(aValue) * Currency::Scale);
}

}   // namespace DollarNeedModel

using namespace DollarNeedModel;

// ------------------------------------------------------------ level change

TRetireIncomeLevelChange::TRetireIncomeLevelChange(TRetireIncomeChangeEvent aEventType, double aEventValue,
                                                   TRetireIncomeChangeMethod aChangeMethod, double aChangeValue)
    : FChangeValue(aChangeValue), FEventType(aEventType), FEventValue(aEventValue), FChangeMethod(aChangeMethod)
{}

void TRetireIncomeLevelChange::Assign(const TRetireIncomeLevelChange& aItem)
{
    FChangeValue = aItem.FChangeValue;
    FEventDate = aItem.FEventDate;
    FEventType = aItem.FEventType;
    FEventValue = aItem.FEventValue;
    FChangeMethod = aItem.FChangeMethod;
}

QString TRetireIncomeLevelChange::Description() const
{
    const double size = std::fabs(FChangeValue);
    const QString amount = FChangeMethod == ricmDollar ? FormatCurrencyText(size, 0) : FormatTrimmedPercent(size, 4);
    QString event;
    GetEventDescription(FEventType, event, FEventValue);
    return QStringLiteral("%1 income %2 by %3")
        .arg(event, FChangeValue >= 0 ? QStringLiteral("increases") : QStringLiteral("decreases"), amount);
}

// ----------------------------------------------------------- level changes

TRetireIncomeLevelChange* TRetireIncomeLevelChanges::Add(TRetireIncomeChangeEvent aEventType, double aEventValue,
                                                         TRetireIncomeChangeMethod aChangeMethod, double aChangeValue)
{
    auto* change = new TRetireIncomeLevelChange(aEventType, aEventValue, aChangeMethod, aChangeValue);
    Add(change);
    return change;
}

void TRetireIncomeLevelChanges::Assign(const TRetireIncomeLevelChanges& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    for (const TRetireIncomeLevelChange* item : aItems)
    {
        auto* copy = new TRetireIncomeLevelChange(item->EventType(), item->EventValue(), item->ChangeMethod(),
                                                  item->ChangeValue());
        copy->Assign(*item);
        Add(copy);
    }
}

void TRetireIncomeLevelChanges::Calculate(TRetirePersonBase* aPerson)
{
    for (TRetireIncomeLevelChange* change : *this)
    {
        switch (change->FEventType)
        {
        case riceAge:
            if (aPerson)
                change->FEventDate = DateByYears(aPerson->DOB(), change->FEventValue);
            break;
        case riceDate: change->FEventDate = change->FEventValue; break;
        case riceYearsAfterRetire:
            if (aPerson)
                change->FEventDate = DateByYears(aPerson->RetireDate(), change->FEventValue);
            break;
        }
    }
    Sort();
}

void TRetireIncomeLevelChanges::Sort()
{
    TObjectList<TRetireIncomeLevelChange>::Sort(ChangeBefore);
}

bool TRetireIncomeLevelChanges::Sorted() const
{
    for (int i = 1; i < Count(); ++i)
        if (ChangeBefore(*Items(i), *Items(i - 1)))
            return false;
    return true;
}

bool TRetireIncomeLevelChanges::GetChangeBetweenDates(TDateTime aStartDate, TDateTime aEndDate,
                                                      std::vector<TRetireIncomeLevelChange*>& aChanges) const
{
    aChanges.clear();
    for (TRetireIncomeLevelChange* change : *this)
    {
        if (change->EventDate() > aEndDate)
            break;
        if (change->EventDate() >= aStartDate)
            aChanges.push_back(change);
    }
    return !IsEmpty();
}

// ------------------------------------------------------------------ model

TRetireIncomeDollarModel::TRetireIncomeDollarModel(TRetireActMgr* aActMgr, const TNotifyEvent& aOnChanged)
    : TRetireNeedBase(aActMgr, aOnChanged)
{}

TRetireIncomeDollarModel::~TRetireIncomeDollarModel() = default;

void TRetireIncomeDollarModel::CopyValuesFrom(const TRetireIncomeDollarModel& aSource)
{
    if (&aSource == this)
        return;
    FClientIncome = aSource.FClientIncome;
    FBothRetiredIncome = aSource.FBothRetiredIncome;
    FFirstRetireIncome = aSource.FFirstRetireIncome;
    FSurvivorIncome = aSource.FSurvivorIncome;
    // The dates follow from the persons of the model that calculates next.
    FIncomeLevelChanges.Clear();
    for (const TRetireIncomeLevelChange* change : aSource.FIncomeLevelChanges)
        FIncomeLevelChanges.Add(change->EventType(), change->EventValue(), change->ChangeMethod(),
                                change->ChangeValue());
}

void TRetireIncomeDollarModel::AssignTo(TRetireNeedBase& aDest) const
{
    TRetireNeedBase::AssignTo(aDest);
    if (auto* dest = dynamic_cast<TRetireIncomeDollarModel*>(&aDest))
        dest->CopyValuesFrom(*this);
}

void TRetireIncomeDollarModel::Assign(const TRetireIncomeDollarModel& aItem)
{
    TRetireNeedBase::Assign(aItem);
    CopyValuesFrom(aItem);
}

void TRetireIncomeDollarModel::SetClientIncome(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FClientIncome))
        return;
    FClientIncome = aValue;
    Changed();
}

void TRetireIncomeDollarModel::SetBothRetiredIncome(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FBothRetiredIncome))
        return;
    FBothRetiredIncome = aValue;
    Changed();
}

void TRetireIncomeDollarModel::SetFirstRetireIncome(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FFirstRetireIncome))
        return;
    FFirstRetireIncome = aValue;
    Changed();
}

void TRetireIncomeDollarModel::SetSurvivorIncome(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FSurvivorIncome))
        return;
    FSurvivorIncome = aValue;
    Changed();
}

Currency TRetireIncomeDollarModel::IncomeByTimePeriod(TIncomeTimePeriods aTimePeriod) const
{
    switch (aTimePeriod)
    {
    case itpFirstRetired: return FFirstRetireIncome;
    case itpBothRetired: return FBothRetiredIncome;
    case itpSurvivor: return FSurvivorIncome;
    }
    return Currency();
}

double TRetireIncomeDollarModel::ClassGetTaxFactorPercent(TRetireTaxFactorRate aFactor)
{
    return 0.5 + 0.1 * static_cast<int>(aFactor);
}

void TRetireIncomeDollarModel::ChangeIncomeLevel(double aPercentChange)
{
    const long double factor = 1.0L + static_cast<long double>(aPercentChange) / 100;
    if (HasSpouse())
    {
        FBothRetiredIncome = RoundDollars(FBothRetiredIncome.ToExtended() * factor);
        FFirstRetireIncome = RoundDollars(FFirstRetireIncome.ToExtended() * factor);
        FSurvivorIncome = RoundDollars(FSurvivorIncome.ToExtended() * factor);
    }
    else
        FClientIncome = RoundDollars(FClientIncome.ToExtended() * factor);
}

void TRetireIncomeDollarModel::UpdateDataAndIncomes(TRetireIncomeNeedList& aMonths)
{
    TRetireNeedBase::UpdateDataAndIncomes(aMonths);
    if (aMonths.Count() == 0)
        return;
    FIncomeLevelChanges.Calculate(ActMgr() ? ActMgr()->Client() : nullptr);

    TRetireIncomeNeed* prev = aMonths.Row(0);
    const long double factor =
        std::pow(static_cast<long double>(EffectivePreRetireCOLA()), YearsUntilYear(prev->Year())) *
        static_cast<long double>(EffectivePercentOffset());
    const long double retireCOLA = EffectiveRetireCOLA();

    // The working amounts by income period; a household without spouse uses
    // only the first.
    const bool couple = HasSpouse();
    std::array<long double, IncomeTimePeriodsCount> amounts{};
    const int used = couple ? IncomeTimePeriodsCount : 1;
    if (couple)
    {
        amounts[itpFirstRetired] = RoundCents(FFirstRetireIncome.ToExtended() * factor);
        amounts[itpBothRetired] = RoundCents(FBothRetiredIncome.ToExtended() * factor);
        amounts[itpSurvivor] = RoundCents(FSurvivorIncome.ToExtended() * factor);
    }
    else
        amounts[itpFirstRetired] = RoundCents(FClientIncome.ToExtended() * factor);

    std::vector<TRetireIncomeLevelChange*> changes;
    for (int r = 0; r < aMonths.Count(); ++r)
    {
        TRetireIncomeNeed* row = aMonths.Row(r);
        if (row->Year() != prev->Year())
            for (int i = 0; i < used; ++i)
                amounts[i] = RoundCents(amounts[i] * retireCOLA);
        FIncomeLevelChanges.GetChangeBetweenDates(prev->Date() + 1, row->Date(), changes);
        for (const TRetireIncomeLevelChange* change : changes)
            for (int i = 0; i < used; ++i)
            {
                if (change->ChangeMethod() == ricmDollar)
                {
                    amounts[i] += change->ChangeValue();
                    if (amounts[i] < 0)
                        amounts[i] = 0;
                }
                else if (change->ChangeMethod() == ricmPercent)
                    amounts[i] = RoundCents(amounts[i] * (1 + static_cast<long double>(change->ChangeValue()) / 100));
            }
        Currency need;
        if (r > 0)
        {
            int period = itpFirstRetired;
            if (couple)
                period = row->IncomeStatus();
            if (period >= 0 && period < IncomeTimePeriodsCount)
                need = Currency(static_cast<double>(amounts[period]));
        }
        row->SetNeed(csClient, need);
        prev = row;
    }
}

TRetireIncomeDollarModel* DollarModelOf(TRetireIncomeModels& aModels)
{
    return dynamic_cast<TRetireIncomeDollarModel*>(aModels.DollarModel());
}
