#include "gap/RetireContribChanges.h"

#include "core/DateRoutines.h"
#include "core/types/Currency.h"
#include "engine/accounts/RetirePersonBase.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Half to even at aDecimals, as the grid's keys are kept.
double RoundHalfEvenTo(double aValue, int aDecimals)
{
    const long double factor = std::pow(10.0L, aDecimals);
    return static_cast<double>(static_cast<long double>(RoundHalfEven(aValue * factor)) / factor);
}

QString MoneyText(double aValue)
{
    return u"$"_s + QLocale(QLocale::English).toString(aValue, 'f', 0);
}

// The person's age today, to two decimals; -1 without a person.
double CurrentAge(const TRetirePersonBase* aPerson, TDateTime aToday)
{
    if (!aPerson || aPerson->DOB() <= 0)
        return -1;
    return RoundHalfEvenTo(Years360Between(aToday, aPerson->DOB()), 2);
}

}   // namespace

bool AllowMaxContribMethod(TGapInputMode aMode, int aContribLimitType)
{
    return aMode == gimStandard && aContribLimitType != NoContribLimitType;
}

TRetireActDepMethod ContribMethodFromValue(const QVariant& aValue, bool aAllowMax)
{
    if (!aValue.isValid() || aValue.isNull())
        return radmPercentOfPay;
    switch (aValue.toInt())
    {
    case radmDollar: return radmDollar;
    case radmMaximum: return aAllowMax ? radmMaximum : radmPercentOfPay;
    default: return radmPercentOfPay;
    }
}

TContribEditorsLayout ContribEditorsLayout(const TContribEditorsState& aState)
{
    TContribEditorsLayout r;
    const bool standard = aState.InputMode == gimStandard;
    TRetireActDepMethod m = aState.ContribMethod;
    const TSavingsActDepIncMethod a = aState.AnnualIncMethod;

    r.LimitType = aState.ShowContribLimitType && standard;
    int limitType = aState.ContribLimitType;
    if (r.LimitType && aState.LimitTypesListed)
    {
        const bool usesMax = m == radmMaximum ||
                             (aState.ChangeFutureContrib && aState.FutureContribMethod == radmMaximum) ||
                             (a == sadimCustomize && aState.ChangesUseMaximum);
        r.OfferNoLimitType = !usesMax;
        if (!r.OfferNoLimitType && limitType == NoContribLimitType)
        {
            r.LimitTypeReset = true;
            limitType = DefaultContribLimitType;
        }
    }
    r.OfferMaximum = AllowMaxContribMethod(aState.InputMode, limitType);
    // A method the list no longer offers reads as percent of pay.
    if (!r.OfferMaximum && m == radmMaximum)
        m = radmPercentOfPay;
    TRetireActDepMethod future = aState.FutureContribMethod;
    if (!r.OfferMaximum && future == radmMaximum)
        future = radmPercentOfPay;

    r.ContribsPerYear = aState.ShowContribsPerYear && m != radmPercentOfPay &&
                        (!aState.ChangeFutureContrib || future != radmPercentOfPay);
    r.ContribPercent = m == radmPercentOfPay;
    r.ContribDollar = m == radmDollar;
    r.ChangeFuture = a != sadimCustomize;
    r.FutureChange = r.ChangeFuture && aState.ChangeFutureContrib;
    if (r.FutureChange)
        m = future;
    else
        future = m;
    r.FutureContribMethod = future;
    r.YearsBeforeChange = r.FutureChange;
    r.FutureMethod = r.FutureChange;
    r.FuturePercent = r.FutureChange && m == radmPercentOfPay;
    r.FutureDollar = r.FutureChange && m == radmDollar;
    r.OfferCustomize = !r.FutureChange;
    r.IncreaseMethod = m;

    const bool increases = standard && m != radmMaximum;
    r.IncMethod = increases;
    r.IncPercent = increases && m == radmPercentOfPay && a == sadimIncContribValue;
    r.IncDollar = increases && m == radmDollar && a == sadimIncContribValue;
    r.IncPercentage = increases && a == sadimIncContribPercent;

    const bool limited = increases && (a == sadimIncContribValue || a == sadimIncContribPercent);
    r.IncLimitMethod = limited;
    r.DepIncYears = limited && aState.IncLimitMethod == saditYears;
    r.DepIncMaxDollar = limited && aState.IncLimitMethod == saditMaxIncrease && m == radmDollar;
    r.DepIncMaxPercent = limited && aState.IncLimitMethod == saditMaxIncrease && m == radmPercentOfPay;
    r.DepIncMaxError = (r.DepIncMaxDollar || r.DepIncMaxPercent) && aState.DepIncMaxValue == 0;
    r.HasMaxContrib = limited;
    const bool capped = limited && aState.HasMaxContrib;
    r.MaxContribDollar = capped && m == radmDollar;
    r.MaxContribPercent = capped && m == radmPercentOfPay;
    r.MaxContribError = (r.MaxContribDollar || r.MaxContribPercent) && aState.MaxContribValue == 0;
    r.Detail = aState.ShowCustomChanges && increases && a == sadimCustomize;
    return r;
}

void InitNewContribChange(TContribChangeEvent& aEvent, const TContribChangeEvents& aEvents,
                          TContribChangesEventTypes aType, TRetirePersonBase* aPerson, TDateTime aToday)
{
    TDateTime base = std::trunc(aToday);
    for (const TContribChangeEvent* other : aEvents)
        if (other != &aEvent)
            base = std::max(base, std::trunc(other->Date()));
    const TDateTime candidate = std::min(IncMonth(base, 12), LastContribChangeDate);
    // The list sorts the change in and brings its other keys up to date.
    switch (aType)
    {
    case ccetAge: aEvent.SetAge(aPerson ? RoundHalfEvenTo(Years360Between(candidate, aPerson->DOB()), 2) : 40); break;
    case ccetCalendarYear: aEvent.SetCalendarYear(static_cast<Word>(YearOf(candidate))); break;
    case ccetDate: aEvent.SetDate(candidate); break;
    case ccetYears: aEvent.SetYears(RoundHalfEvenTo(Years360Between(candidate, aToday), 1)); break;
    }
    aEvent.SetPercentContrib(0);
    aEvent.SetDollarContrib(Currency());
}

// ---------------------------------------------------------------- data source

TRetireContribChangeDataSource::TRetireContribChangeDataSource(TContribChangeEvents* aEvents,
                                                               TBaseContribConfig* aConfig,
                                                               std::function<TRetirePersonBase*()> aPerson)
    : FEvents(aEvents), FConfig(aConfig), FPerson(std::move(aPerson))
{}

int TRetireContribChangeDataSource::GetRecordCount() const
{
    return FEvents ? FEvents->Count() : 0;
}

QVariant TRetireContribChangeDataSource::GetValue(int aRecord, int aItem) const
{
    if (aRecord < 0 || aRecord >= GetRecordCount())
        return {};
    const TContribChangeEvent& e = *FEvents->Items(aRecord);
    switch (aItem)
    {
    case ccciAge: return e.Age();
    case ccciCalendarYear: return static_cast<int>(e.CalendarYear());
    case ccciDate: return e.Date();
    case ccciYears: return e.Years();
    case ccciContribMethod: return static_cast<int>(e.ContribMethod());
    case ccciValue:
        switch (e.ContribMethod())
        {
        case radmPercentOfPay: return e.PercentContrib();
        case radmDollar: return e.DollarContrib().ToDouble();
        default: return {};
        }
    default: return {};
    }
}

QString TRetireContribChangeDataSource::CheckChange(const TContribChangeEvent& aEvent, int aSkipRecord) const
{
    QString result = CheckTrigger(aEvent, aSkipRecord);
    return result.isEmpty() ? CheckContrib(aEvent) : result;
}

QString TRetireContribChangeDataSource::CheckTrigger(const TContribChangeEvent& aEvent, int aSkipRecord) const
{
    const TDateTime today = ::Date();
    TRetirePersonBase* person = FPerson ? FPerson() : nullptr;
    const TContribChangesEventTypes type = FConfig ? FConfig->ChangeEventType() : ccetAge;
    switch (type)
    {
    case ccetAge:
    {
        const double age = CurrentAge(person, today);
        if (age >= 0 && aEvent.Age() <= age)
            return u"A change at age %1 lies in the past: the owner is already %2."_s.arg(
                QString::number(aEvent.Age(), 'f', 2), QString::number(age, 'f', 2));
        break;
    }
    case ccetCalendarYear:
        if (aEvent.CalendarYear() < YearOf(today))
            return u"A change in %1 lies in the past: changes start this year or later."_s.arg(aEvent.CalendarYear());
        break;
    case ccetDate:
        if (std::trunc(aEvent.Date()) < std::trunc(today))
            return u"A change on %1 lies in the past: changes start today or later."_s.arg(DateToStr(aEvent.Date()));
        break;
    case ccetYears: break;
    }
    if (std::trunc(aEvent.Date()) > LastContribChangeDate)
        return u"A change cannot start after %1."_s.arg(DateToStr(LastContribChangeDate));
    for (int i = 0; i < GetRecordCount(); ++i)
        if (i != aSkipRecord && FEvents->Items(i) != &aEvent &&
            std::trunc(FEvents->Items(i)->Date()) == std::trunc(aEvent.Date()))
            return u"Another change already starts on %1: two changes cannot overlap."_s.arg(
                DateToStr(aEvent.Date()));
    return {};
}

QString TRetireContribChangeDataSource::CheckContrib(const TContribChangeEvent& aEvent)
{
    switch (aEvent.ContribMethod())
    {
    case radmPercentOfPay:
        if (aEvent.PercentContrib() < 0)
            return u"A contribution cannot be negative."_s;
        if (aEvent.PercentContrib() > MaxContribPercentValue)
            return u"A contribution cannot be more than %1% of pay."_s.arg(MaxContribPercentValue);
        break;
    case radmDollar:
        if (aEvent.DollarContrib() < Currency())
            return u"A contribution cannot be negative."_s;
        if (aEvent.DollarContrib() > Currency(MaxContribDollarValue))
            return u"A contribution cannot be more than %1 a deposit."_s.arg(MoneyText(MaxContribDollarValue));
        break;
    default: break;
    }
    return {};
}

QString TRetireContribChangeDataSource::SetValue(int aRecord, int aItem, const QVariant& aValue)
{
    if (aRecord < 0 || aRecord >= GetRecordCount() || aItem < 0 || aItem >= ContribChangeColumnCount)
        return {};
    TContribChangeEvent& event = *FEvents->Items(aRecord);
    const bool null = !aValue.isValid() || aValue.isNull();
    const TDateTime today = ::Date();
    const Word nextYear = static_cast<Word>(YearOf(today) + 1);
    bool ok = true;
    const double number = null ? 0 : aValue.toDouble(&ok);
    if (!ok && aItem != ccciContribMethod)
        return u"\"%1\" is not a number."_s.arg(aValue.toString());

    // The value is tried on a copy first: a refused value leaves the change
    // as it was, and the list is not sorted around a change that stays.
    TContribChangeEvent trial({}, {}, {});
    trial.Assign(event);
    TRetirePersonBase* person = FPerson ? FPerson() : nullptr;
    const TContribChangesEventTypes type = FConfig ? FConfig->ChangeEventType() : ccetAge;
    const auto key = [&](TContribChangeEvent& aTarget) {
        switch (aItem)
        {
        case ccciAge: aTarget.SetAge(null ? 50 : number); break;
        case ccciCalendarYear: aTarget.SetCalendarYear(null ? nextYear : static_cast<Word>(std::lround(number))); break;
        case ccciDate: aTarget.SetDate(null ? EncodeDate(nextYear, 1, 1) : std::trunc(number)); break;
        case ccciYears: aTarget.SetYears(null ? 1 : number); break;
        case ccciContribMethod:
            aTarget.SetContribMethod(null ? radmPercentOfPay : static_cast<TRetireActDepMethod>(std::clamp(aValue.toInt(), 0, 2)));
            break;
        case ccciValue:
            if (aTarget.ContribMethod() == radmPercentOfPay)
                aTarget.SetPercentContrib(number);
            else if (aTarget.ContribMethod() == radmDollar)
                aTarget.SetDollarContrib(Currency(number));
            break;
        }
    };
    key(trial);
    trial.UpdateValues(type, person);
    // Only what was edited is judged: a change stored before (dated in a
    // year now past) keeps standing until its own trigger is edited.
    const QString error = aItem <= ccciYears ? CheckTrigger(trial, aRecord) : CheckContrib(trial);
    if (!error.isEmpty())
        return error;
    key(event);
    if (FConfig)
        FConfig->UpdateEventValues(event);
    return {};
}

int TRetireContribChangeDataSource::AppendRecord()
{
    if (!FEvents)
        return -1;
    TContribChangeEvent* added = FEvents->Add();
    return FEvents->IndexOf(added);
}

int TRetireContribChangeDataSource::InsertRecord(int)
{
    return AppendRecord();
}

void TRetireContribChangeDataSource::DeleteRecord(int aRecord)
{
    if (aRecord < 0 || aRecord >= GetRecordCount())
        return;
    FEvents->Delete(aRecord);
}
