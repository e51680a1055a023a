#include "plans/accounts/DBCOLAConfig.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "plans/accounts/DBAccount.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/PensionPlan.h"

#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

QString FrequencyText(int aFrequency)
{
    switch (aFrequency)
    {
    case dbccfEveryYear: return u"annually"_s;
    case dbccfEveryOtherYear: return u"every other year"_s;
    case dbccfEveryThirdYear: return u"every third year"_s;
    // Only three rhythms have names; any other stored value n means every
    // n + 1 years, as the payments apply it.
    default: return u"every %1 years"_s.arg(aFrequency + 1);
    }
}

QString Percent(double aValue)
{
    return FormatTrimmedPercent(aValue, 4);
}

}   // namespace

TDBCOLAConfig::TDBCOLAConfig(TDBAccount* aDBAccount, TChangeEvent aOnChange)
    : FOnChange(std::move(aOnChange)), FDBAccount(aDBAccount)
{}

void TDBCOLAConfig::Assign(const TDBCOLAConfig& aItem)
{
    if (&aItem == this)
        return;
    FMethod = aItem.FMethod;
    FFrequency = aItem.FFrequency;
    FOverrideCOLA = aItem.FOverrideCOLA;
    FMaxCOLA = aItem.FMaxCOLA;
    FPercentOfCOLA = aItem.FPercentOfCOLA;
    FEffectiveMaxCOLA = aItem.FEffectiveMaxCOLA;
    FFixedRate = aItem.FFixedRate;
    FEffectiveFixedRate = aItem.FEffectiveFixedRate;
    FEffectivePercentOfCOLA = aItem.FEffectivePercentOfCOLA;
}

void TDBCOLAConfig::Changed()
{
    if (FOnChange)
        FOnChange(this);
}

// Both are kept in one byte, as stored: a script's -1 reads back as 255.
void TDBCOLAConfig::SetMethod(int aValue)
{
    const int value = static_cast<std::uint8_t>(aValue);
    if (value == FMethod)
        return;
    FMethod = value;
    Changed();
}

void TDBCOLAConfig::SetFrequency(int aValue)
{
    const int value = static_cast<std::uint8_t>(aValue);
    if (value == FFrequency)
        return;
    FFrequency = value;
    Changed();
}

bool TDBCOLAConfig::OverrideCOLA() const
{
    // The agent's wish counts only while the plan lets its COLA be replaced.
    const TPensionAccount* account = FDBAccount;
    const auto* plan = account ? dynamic_cast<const TDBPlan*>(account->Plan()) : nullptr;
    return FOverrideCOLA && plan && plan->COLA().AllowOverride;
}

void TDBCOLAConfig::SetOverrideCOLA(bool aValue)
{
    if (aValue == FOverrideCOLA)
        return;
    FOverrideCOLA = aValue;
    Changed();
}

void TDBCOLAConfig::SetMaxCOLA(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FMaxCOLA))
        return;
    FMaxCOLA = aValue;
    FEffectiveMaxCOLA = 1 + aValue / 100;
    Changed();
}

void TDBCOLAConfig::SetPercentOfCOLA(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FPercentOfCOLA))
        return;
    FPercentOfCOLA = aValue;
    FEffectivePercentOfCOLA = aValue / 100;
    Changed();
}

void TDBCOLAConfig::SetFixedRate(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FFixedRate))
        return;
    FFixedRate = aValue;
    FEffectiveFixedRate = 1 + aValue / 100;
    Changed();
}

QString TDBCOLAConfig::ReportDescription() const
{
    QString text =
        u"The internally configured cost of living adjustment (COLA) was overridden for illustration purposes. "_s;
    if (FMethod == dbccmNoCOLA)
        return text + u"No COLAs are applied during retirement."_s;
    text += u"The COLA in retirement "_s;
    switch (FMethod)
    {
    case dbccmInflation: {
        const QString tail = FMaxCOLA > 0 ? u" but will not exceed %1."_s.arg(Percent(FMaxCOLA)) : u"."_s;
        return u"%1is %2 of inflation%3"_s.arg(text, Percent(FPercentOfCOLA), tail);
    }
    case dbccmFixedRateCompound:
        return u"%1is %2 compounded %3."_s.arg(text, Percent(FFixedRate), FrequencyText(FFrequency));
    case dbccmFixedRateSimple: return u"%1is a non-compounding %2."_s.arg(text, Percent(FFixedRate));
    default: {
        const TEnumName* name = DBCustomCOLAMethodNames().Find(FMethod);
        return text + u"; unknown COLA Method: "_s + (name ? name->Identifier : QString::number(FMethod));
    }
    }
}

const TFields<TDBCOLAConfig>& TDBCOLAConfig::Fields()
{
    using F = TFieldRow<TDBCOLAConfig>;
    using A = TDBCOLAConfig;
    static const TFields<TDBCOLAConfig> fields{
        F{u"Method"_s, &A::Method, &A::SetMethod, DBCustomCOLAMethodNames(), u"COLA Method"_s},
        F{u"Frequency"_s, &A::Frequency, &A::SetFrequency, DBCustomCOLAFreqNames(), u"Frequency"_s},
        F{u"MaxCOLA"_s, &A::MaxCOLA, &A::SetMaxCOLA, u"Maximum COLA"_s, u"0.####"_s},
        F{u"PercentOfCOLA"_s, &A::PercentOfCOLA, &A::SetPercentOfCOLA, u"Percent of Inflation"_s, u"0.####"_s},
        F{u"FixedRate"_s, &A::FixedRate, &A::SetFixedRate, u"Fixed Rate"_s, u"0.####"_s},
        F{u"OverrideCOLA"_s, &A::OverrideCOLA, &A::SetOverrideCOLA, u"Override COLA"_s},
        F{u"EffectiveMaxCOLA"_s, &A::EffectiveMaxCOLA, nullptr}.NotStored(),
        F{u"EffectivePercentOfCOLA"_s, &A::EffectivePercentOfCOLA, nullptr}.NotStored(),
        F{u"EffectiveFixedRate"_s, &A::EffectiveFixedRate, nullptr}.NotStored(),
        F{u"ReportDescription"_s, &A::ReportDescription, nullptr, u"Description"_s}.NotStored(),
    };
    return fields;
}
