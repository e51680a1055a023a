#include "plans/accounts/DBActISSCrediting.h"

#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBCreditingRules.h"
#include "plans/model/DBCrediting.h"
#include "socialsecurity/SSRules.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

TDBActISSCrediting::TDBActISSCrediting(TDBAccount* aDBAccount) : FDBAccount(aDBAccount) {}

void TDBActISSCrediting::Assign(const TDBActISSCrediting& aItem)
{
    FCreditingFactorBelow = aItem.FCreditingFactorBelow;
    FCreditingFactorAbove = aItem.FCreditingFactorAbove;
    FBelowPercent = aItem.FBelowPercent;
    FAbovePercent = aItem.FAbovePercent;
    FSSIL = aItem.FSSIL;
    FFactoredSSIL = aItem.FFactoredSSIL;
}

const TDBPlanISSCrediting* TDBActISSCrediting::Settings() const
{
    const TDBCrediting* crediting = FDBAccount->Crediting();
    return crediting ? &crediting->SSIL : nullptr;
}

int TDBActISSCrediting::RetireYear() const
{
    TRetirePersonBase* person = FDBAccount->Person();
    return person ? person->RetireYear() : 0;
}

void TDBActISSCrediting::Calculate()
{
    // A script of cpcDBCalcSSIL sets the level itself.
    if (!FDBAccount->RunPlanScript(cpcDBCalcSSIL))
        FSSIL = FinalAvgSSIL();
    const TDBPlanISSCrediting* settings = Settings();
    FCreditingFactorBelow = settings ? settings->BelowCrediting : 0;
    FCreditingFactorAbove = settings ? settings->AboveCrediting : 0;
    const double yos = YOS();
    FBelowPercent = RoundCreditingPercent(FCreditingFactorBelow * yos);
    FAbovePercent = RoundCreditingPercent(yos * FCreditingFactorAbove);
    FTotalValue = BelowValue() + AboveValue();
    FDBAccount->RunPlanScript(cpcDBAfterSSIL);
}

void TDBActISSCrediting::SetSSIL(Currency aValue)
{
    if (!FDBAccount->Calculating())
        throw ERetirePlanException(u"Access to SILL denied. Value can only be set in scripting."_s);
    FSSIL = aValue;
}

double TDBActISSCrediting::YOS() const
{
    const TDBPlanISSCrediting* settings = Settings();
    if (settings && settings->LimitFASYears && settings->MaxFASYears <= FDBAccount->CreditingYOS())
        return settings->MaxFASYears;
    return FDBAccount->CreditingYOS();
}

Currency TDBActISSCrediting::BelowIncome() const
{
    return std::min(FSSIL, FDBAccount->FAS());
}

Currency TDBActISSCrediting::AboveIncome() const
{
    return std::max(FDBAccount->FAS() - FSSIL, Currency());
}

Currency TDBActISSCrediting::BelowValue() const
{
    return CentRounding::RoundToCents(BelowIncome().ToExtended() * FBelowPercent / 100);
}

Currency TDBActISSCrediting::AboveValue() const
{
    return CentRounding::RoundToCents(AboveIncome().ToExtended() * FAbovePercent / 100);
}

Currency TDBActISSCrediting::FinalAvgSSIL() const
{
    const TDBPlanISSCrediting* settings = Settings();
    return settings ? Currency(settings->FinalAvgSSIL(RetireYear())) : Currency();
}

Currency TDBActISSCrediting::SSILForYear(int aYear)
{
    return GetSSILForYear(aYear);
}

Currency TDBActISSCrediting::SSILForRetirement() const
{
    return GetSSILForYear(RetireYear());
}

const TFields<TDBActISSCrediting>& TDBActISSCrediting::Fields()
{
    using F = TFieldRow<TDBActISSCrediting>;
    using A = TDBActISSCrediting;
    static const TFields<TDBActISSCrediting> fields{
        F{u"CreditingFactorBelow"_s, &A::CreditingFactorBelow, nullptr, u"Crediting Factor Below SSIL"_s, u"0.####"_s},
        F{u"CreditingFactorAbove"_s, &A::CreditingFactorAbove, nullptr, u"Crediting Factor Above SSIL"_s, u"0.####"_s},
        F{u"BelowPercent"_s, &A::BelowPercent, &A::SetBelowPercent, u"Percent Below SSIL"_s, u"0.####"_s},
        F{u"AbovePercent"_s, &A::AbovePercent, &A::SetAbovePercent, u"Percent Above SSIL"_s, u"0.####"_s},
        F{u"SSIL"_s, &A::SSIL, &A::SetSSIL, u"SSIL"_s, u"$,0.00"_s},
        F{u"FactoredSSIL"_s, &A::FactoredSSIL, nullptr, u"Factored SSIL"_s, u"$,0.00"_s},
        F{u"TotalValue"_s, &A::TotalValue, &A::SetTotalValue, u"Total Value"_s, u"$,0.00"_s},
        F{u"YOS"_s, &A::YOS, nullptr, u"YOS"_s, u"0.####"_s},
        F{u"BelowIncome"_s, &A::BelowIncome, nullptr, u"Income Below SSIL"_s, u"$,0.00"_s},
        F{u"AboveIncome"_s, &A::AboveIncome, nullptr, u"Income Above SSIL"_s, u"$,0.00"_s},
        F{u"BelowValue"_s, &A::BelowValue, nullptr, u"Value Below SSIL"_s, u"$,0.00"_s},
        F{u"AboveValue"_s, &A::AboveValue, nullptr, u"Value Above SSIL"_s, u"$,0.00"_s},
        F{u"FinalAvgSSIL"_s, &A::FinalAvgSSIL, nullptr, u"Final Average SSIL"_s, u"$,0.00"_s},
        F{u"SSILForRetirement"_s, &A::SSILForRetirement, nullptr, u"SSIL for Retirement"_s, u"$,0.00"_s},
    };
    return fields;
}
