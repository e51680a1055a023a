#include "paycheck/PayContribChanges.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "plans/model/AccountTypes.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Money's four decimals, half to even, as a double.
double ToMoney4(double aValue)
{
    return Currency(aValue).ToDouble();
}

// The rule of the dollar-like doubles: both taken to Money, then more than a
// cent apart.
bool MoneyDoublesDiffer(double aOld, double aNew)
{
    return CurrencyValuesDiffer(Currency(aOld), Currency(aNew));
}

template <class E>
E OrdinalOr(int aValue, int aHigh, E aDefault)
{
    return aValue >= 0 && aValue <= aHigh ? static_cast<E>(aValue) : aDefault;
}
}   // namespace

const TEnumNames<TPaycheckRetireAct>& PaycheckRetireActNames()
{
    static const TEnumNames<TPaycheckRetireAct> names{
        {praTSAPreTax, u"praTSAPreTax"_s, u"403(b) Pre-Tax"_s},
        {praTSARoth, u"praTSARoth"_s, u"403(b) Roth"_s},
        {pra457PreTax, u"pra457PreTax"_s, u"457 Pre-Tax"_s},
        {pra457Roth, u"pra457Roth"_s, u"457 Roth"_s},
    };
    return names;
}

// --------------------------------------------------------------- one change

TPayActContribChange::TPayActContribChange(TChangedEvent aOnChanged) : FOnChanged(std::move(aOnChanged)) {}

const TFields<TPayActContribChange>& TPayActContribChange::Fields()
{
    using F = TFieldRow<TPayActContribChange>;
    using C = TPayActContribChange;
    static const TFields<TPayActContribChange> fields{
        F{u"ChangeContrib"_s, &C::ChangeContrib, &C::SetChangeContrib, u"Change Contribution"_s},
        F{u"FutureContribMethod"_s, &C::FutureContribMethod, &C::SetFutureContribMethod, RetireActDepMethodNames(),
          u"Future Method"_s},
        F{u"ChangeContribYears"_s, &C::ChangeContribYears, &C::SetChangeContribYears, u"Years Until Change"_s,
          u"0.##"_s},
        F{u"FutureContribDollar"_s, &C::FutureContribDollar, &C::SetFutureContribDollar, u"Future Dollars"_s,
          u"$,0.00"_s},
        F{u"FutureContribPercent"_s, &C::FutureContribPercent, &C::SetFutureContribPercent, u"Future Percent"_s,
          u"0.####"_s},
        F{u"IncContribMethod"_s, &C::IncContribMethod, &C::SetIncContribMethod, SavingsActDepIncMethodNames(),
          u"Increase"_s},
        F{u"IncDollar"_s, &C::IncDollar, &C::SetIncDollar, u"Increase Dollars"_s, u"$,0.00"_s},
        F{u"IncPercent"_s, &C::IncPercent, &C::SetIncPercent, u"Increase Percent"_s, u"0.####"_s},
        F{u"IncPercentage"_s, &C::IncPercentage, &C::SetIncPercentage, u"Increase Percentage"_s, u"0.####"_s},
        F{u"IncLimitMethod"_s, &C::IncLimitMethod, &C::SetIncLimitMethod, SavingsActIncLimiitMethodNames(),
          u"Increases Stop"_s},
        F{u"IncLimitYears"_s, &C::IncLimitYears, &C::SetIncLimitYears, u"Years of Increases"_s},
        F{u"IncLimitMaxIncDollar"_s, &C::IncLimitMaxIncDollar, &C::SetIncLimitMaxIncDollar,
          u"Maximum Increase Dollars"_s, u"$,0.00"_s},
        F{u"IncLimitMaxIncPercent"_s, &C::IncLimitMaxIncPercent, &C::SetIncLimitMaxIncPercent,
          u"Maximum Increase Percent"_s, u"0.####"_s},
        F{u"HasMaxContrib"_s, &C::HasMaxContrib, &C::SetHasMaxContrib, u"Has Maximum"_s},
        F{u"MaxContribDollar"_s, &C::MaxContribDollar, &C::SetMaxContribDollar, u"Maximum Dollars"_s, u"$,0.00"_s},
        F{u"MaxContribPercent"_s, &C::MaxContribPercent, &C::SetMaxContribPercent, u"Maximum Percent"_s, u"0.####"_s},
        F{u"FutureContribValue"_s, &C::FutureContribValue, nullptr, u"Future Value"_s},
    };
    return fields;
}

void TPayActContribChange::Assign(const TPayActContribChange& aChanges)
{
    FChangeContrib = aChanges.FChangeContrib;
    FFutureContribMethod = aChanges.FFutureContribMethod;
    FChangeContribYears = aChanges.FChangeContribYears;
    FFutureContribDollar = aChanges.FFutureContribDollar;
    FFutureContribPercent = aChanges.FFutureContribPercent;
    FIncContribMethod = aChanges.FIncContribMethod;
    FIncDollar = aChanges.FIncDollar;
    FIncPercent = aChanges.FIncPercent;
    FIncPercentage = aChanges.FIncPercentage;
    FIncLimitMethod = aChanges.FIncLimitMethod;
    FIncLimitYears = aChanges.FIncLimitYears;
    FIncLimitMaxIncDollar = aChanges.FIncLimitMaxIncDollar;
    FIncLimitMaxIncPercent = aChanges.FIncLimitMaxIncPercent;
    FHasMaxContrib = aChanges.FHasMaxContrib;
    FMaxContribDollar = aChanges.FMaxContribDollar;
    FMaxContribPercent = aChanges.FMaxContribPercent;
}

void TPayActContribChange::LoadFromINIFile(const QString& aSection, const TCustomIniFile& aIF,
                                           TRetireActDepMethod aDefaultContribMethod)
{
    FChangeContrib = aIF.ReadBool(aSection, u"ChangeContrib"_s, false);
    FFutureContribMethod = OrdinalOr(aIF.ReadInteger(aSection, u"FutureContribMethod"_s, aDefaultContribMethod),
                                     radmMaximum, aDefaultContribMethod);
    FChangeContribYears = aIF.ReadFloat(aSection, u"ChangeContribYears"_s, 1);
    FFutureContribDollar = aIF.ReadFloat(aSection, u"FutureContribDollar"_s, 0);
    FFutureContribPercent = aIF.ReadFloat(aSection, u"FutureContribPercent"_s, 0);
    FIncContribMethod = OrdinalOr(aIF.ReadInteger(aSection, u"IncContrib"_s, 0), sadimCustomize, sadimNone);
    FIncDollar = aIF.ReadFloat(aSection, u"IncDollar"_s, 0);
    FIncPercent = aIF.ReadFloat(aSection, u"IncPercent"_s, 0);
    FIncPercentage = aIF.ReadFloat(aSection, u"IncPercentage"_s, 0);
    FIncLimitMethod = OrdinalOr(aIF.ReadInteger(aSection, u"IncLimitMethod"_s, 0), saditMaxIncrease, saditYears);
    FIncLimitYears = aIF.ReadInteger(aSection, u"IncYears"_s, 3);
    FIncLimitMaxIncDollar = Currency(aIF.ReadFloat(aSection, u"IncLimitDollar"_s, 0));
    FIncLimitMaxIncPercent = aIF.ReadFloat(aSection, u"IncLimitPercent"_s, 0);
    FHasMaxContrib = aIF.ReadBool(aSection, u"HasMaxContrib"_s, false);
    FMaxContribDollar = Currency(aIF.ReadFloat(aSection, u"MaxContribDollar"_s, 0));
    FMaxContribPercent = aIF.ReadFloat(aSection, u"MaxContribPercent"_s, 0);
}

void TPayActContribChange::SaveToINIFile(const QString& aSection, TCustomIniFile& aIF,
                                         TRetireActDepMethod aDefaultContribMethod) const
{
    auto writeFloat = [&](const QString& aKey, double aValue, bool aWrite) {
        if (aWrite)
            aIF.WriteFloat(aSection, aKey, aValue);
    };
    if (FChangeContrib)
        aIF.WriteBool(aSection, u"ChangeContrib"_s, true);
    if (FFutureContribMethod != aDefaultContribMethod)
        aIF.WriteInteger(aSection, u"FutureContribMethod"_s, FFutureContribMethod);
    writeFloat(u"ChangeContribYears"_s, FChangeContribYears, FChangeContribYears != 1.0);
    writeFloat(u"FutureContribDollar"_s, FFutureContribDollar, FFutureContribDollar != 0.0);
    writeFloat(u"FutureContribPercent"_s, FFutureContribPercent, FFutureContribPercent != 0.0);
    if (FIncContribMethod != sadimNone)
        aIF.WriteInteger(aSection, u"IncContrib"_s, FIncContribMethod);
    writeFloat(u"IncDollar"_s, FIncDollar, FIncDollar != 0.0);
    writeFloat(u"IncPercent"_s, FIncPercent, FIncPercent != 0.0);
    writeFloat(u"IncPercentage"_s, FIncPercentage, FIncPercentage != 0.0);
    if (FIncLimitMethod != saditYears)
        aIF.WriteInteger(aSection, u"IncLimitMethod"_s, FIncLimitMethod);
    if (FIncLimitYears != 3)
        aIF.WriteInteger(aSection, u"IncYears"_s, FIncLimitYears);
    writeFloat(u"IncLimitDollar"_s, FIncLimitMaxIncDollar.ToDouble(),
               CurrencyValuesDiffer(FIncLimitMaxIncDollar, Currency()));
    writeFloat(u"IncLimitPercent"_s, FIncLimitMaxIncPercent, DoubleValuesDiffer(FIncLimitMaxIncPercent, 0));
    if (FHasMaxContrib)
        aIF.WriteBool(aSection, u"HasMaxContrib"_s, true);
    writeFloat(u"MaxContribDollar"_s, FMaxContribDollar.ToDouble(),
               CurrencyValuesDiffer(FMaxContribDollar, Currency()));
    writeFloat(u"MaxContribPercent"_s, FMaxContribPercent, DoubleValuesDiffer(FMaxContribPercent, 0));
}

void TPayActContribChange::Changed()
{
    if (FOnChanged)
        FOnChanged(this);
}

void TPayActContribChange::SetChangeContrib(bool aValue)
{
    if (FChangeContrib == aValue)
        return;
    FChangeContrib = aValue;
    // A scheduled change replaces the yearly increases of today's method.
    if (aValue)
        FIncContribMethod = sadimNone;
    Changed();
}

void TPayActContribChange::SetFutureContribMethod(TRetireActDepMethod aValue)
{
    if (FFutureContribMethod == aValue)
        return;
    FFutureContribMethod = aValue;
    Changed();
}

void TPayActContribChange::SetChangeContribYears(double aValue)
{
    if (!MoneyDoublesDiffer(FChangeContribYears, aValue))
        return;
    FChangeContribYears = aValue;
    Changed();
}

void TPayActContribChange::SetFutureContribDollar(double aValue)
{
    if (!MoneyDoublesDiffer(FFutureContribDollar, aValue))
        return;
    FFutureContribDollar = aValue;
    Changed();
}

void TPayActContribChange::SetFutureContribPercent(double aValue)
{
    if (!MoneyDoublesDiffer(FFutureContribPercent, aValue))
        return;
    FFutureContribPercent = ToMoney4(aValue);
    Changed();
}

void TPayActContribChange::SetIncContribMethod(TSavingsActDepIncMethod aValue)
{
    if (FIncContribMethod == aValue)
        return;
    FIncContribMethod = aValue;
    Changed();
}

void TPayActContribChange::SetIncDollar(double aValue)
{
    if (!MoneyDoublesDiffer(FIncDollar, aValue))
        return;
    FIncDollar = aValue;
    Changed();
}

void TPayActContribChange::SetIncPercent(double aValue)
{
    if (!DoubleValuesDiffer(FIncPercent, aValue))
        return;
    FIncPercent = aValue;
    Changed();
}

void TPayActContribChange::SetIncPercentage(double aValue)
{
    if (!DoubleValuesDiffer(FIncPercentage, aValue))
        return;
    FIncPercentage = aValue;
    Changed();
}

void TPayActContribChange::SetIncLimitMethod(TSavingsActIncLimiitMethod aValue)
{
    if (FIncLimitMethod == aValue)
        return;
    FIncLimitMethod = aValue;
    Changed();
}

void TPayActContribChange::SetIncLimitYears(int aValue)
{
    if (FIncLimitYears == aValue)
        return;
    FIncLimitYears = aValue;
    Changed();
}

void TPayActContribChange::SetIncLimitMaxIncDollar(Currency aValue)
{
    if (!CurrencyValuesDiffer(FIncLimitMaxIncDollar, aValue))
        return;
    FIncLimitMaxIncDollar = aValue;
    Changed();
}

void TPayActContribChange::SetIncLimitMaxIncPercent(double aValue)
{
    if (!DoubleValuesDiffer(FIncLimitMaxIncPercent, aValue))
        return;
    FIncLimitMaxIncPercent = aValue;
    Changed();
}

void TPayActContribChange::SetHasMaxContrib(bool aValue)
{
    if (FHasMaxContrib == aValue)
        return;
    FHasMaxContrib = aValue;
    Changed();
}

void TPayActContribChange::SetMaxContribDollar(Currency aValue)
{
    if (!CurrencyValuesDiffer(FMaxContribDollar, aValue))
        return;
    FMaxContribDollar = aValue;
    Changed();
}

void TPayActContribChange::SetMaxContribPercent(double aValue)
{
    if (!DoubleValuesDiffer(FMaxContribPercent, aValue))
        return;
    FMaxContribPercent = aValue;
    Changed();
}

double TPayActContribChange::FutureContribValue() const
{
    switch (FFutureContribMethod)
    {
    case radmPercentOfPay: return FFutureContribPercent;
    case radmDollar: return FFutureContribDollar;
    default: return 0;
    }
}

// ---------------------------------------------------------- the four changes

TPayActsContribChanges::TPayActsContribChanges(TChangedEvent aOnChanged) : FOnChanged(std::move(aOnChanged))
{
    for (auto& change : FChanges)
        change = std::make_unique<TPayActContribChange>([this](TPayActContribChange*) {
            if (FOnChanged)
                FOnChanged(this);
        });
}

TPayActsContribChanges::~TPayActsContribChanges() = default;

TPayActContribChange* TPayActsContribChanges::GetChanges(TPaycheckRetireAct aAct) const
{
    return FChanges.at(static_cast<std::size_t>(aAct)).get();
}

void TPayActsContribChanges::Assign(const TPayActsContribChanges& aContribChanges)
{
    for (std::size_t i = 0; i < FChanges.size(); ++i)
        FChanges[i]->Assign(*aContribChanges.FChanges[i]);
}

QString TPayActsContribChanges::SectionName(TPaycheckRetireAct aAct)
{
    return u"ActChanges_"_s + QString::number(static_cast<int>(aAct));
}

void TPayActsContribChanges::LoadFromIniFile(const TCustomIniFile& aIF, TRetireActDepMethod aDefaultContribMethod)
{
    for (int i = 0; i < PaycheckRetireActCount; ++i)
        FChanges[static_cast<std::size_t>(i)]->LoadFromINIFile(SectionName(static_cast<TPaycheckRetireAct>(i)), aIF,
                                                               aDefaultContribMethod);
}

void TPayActsContribChanges::SaveToINIFile(TCustomIniFile& aIF, TRetireActDepMethod aDefaultContribMethod) const
{
    for (int i = 0; i < PaycheckRetireActCount; ++i)
        FChanges[static_cast<std::size_t>(i)]->SaveToINIFile(SectionName(static_cast<TPaycheckRetireAct>(i)), aIF,
                                                             aDefaultContribMethod);
}

// ------------------------------------------------------------ income events

const TFields<TPayIncomeEvent>& TPayIncomeEvent::Fields()
{
    using F = TFieldRow<TPayIncomeEvent>;
    using E = TPayIncomeEvent;
    static const TFields<TPayIncomeEvent> fields{
        F{u"Descrip"_s, &E::Descrip, nullptr, u"Description"_s},
        F{u"Value"_s, &E::Value, nullptr, u"Amount"_s, u"$,0.00"_s},
    };
    return fields;
}

TPayIncomeEvent* TPayIncomeEvents::Add(const QString& aDescrip, Currency aValue)
{
    auto* event = new TPayIncomeEvent(aDescrip, aValue);
    Add(event);
    return event;
}

void TPayIncomeEvents::Assign(const TPayIncomeEvents& aIncomeLog)
{
    if (&aIncomeLog == this)
        return;
    Clear();
    for (int i = 0; i < aIncomeLog.Count(); ++i)
        Add(aIncomeLog[i]->Descrip(), aIncomeLog[i]->Value());
}
