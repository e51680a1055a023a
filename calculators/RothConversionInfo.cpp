#include "calculators/RothConversionInfo.h"

#include "calculators/RothConversionSetup.h"
#include "core/types/Fields.h"
#include "core/types/FieldsIni.h"
#include "core/types/IniFiles.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
// The widths of what an adviser may enter.
constexpr double RothMaxBalance = 9999999;
constexpr double MaxAnnualAmount = 999999;
constexpr double RothMaxRate = 12;
}   // namespace

// Captions are the input page's; formats its editors' display formats;
// ranges what the editors (and the brackets' sliders) accept; keys those
// of the stored text, each with the range a stored value must lie in.
const TFields<TRothConversionInfo>& TRothConversionInfo::Fields()
{
    using F = TFieldRow<TRothConversionInfo>;
    using A = TRothConversionInfo;
    const QString dollars = u"$,0;($,0)"_s;
    const QString rate = u"0.00%"_s;
    const QString growth = u",0.##%;(,0.##%)"_s;
    // The keys' defaults: a new client's inputs.
    const TRothConversionInfo d;
    static const TFields<TRothConversionInfo> fields{
        F{u"ActValue"_s, &A::ActValue, u"Amount for Roth Conversion"_s, dollars}
            .Range(0, RothMaxBalance)
            .NotStored()
            .Key(u"ActValue"_s, d.ActValue),
        F{u"NonDeduct"_s, &A::NonDeduct, u"Non-Deductible IRA balance"_s, dollars}
            .Range(0, RothMaxBalance)
            .NotStored()
            .Key(u"NonDeduct"_s, d.NonDeduct),
        F{u"GrowthYears"_s, &A::GrowthYears, u"Number of Years Until Distribution"_s}
            .Range(1, 99)
            .NotStored()
            .Key(u"Growth Years"_s, d.GrowthYears)
            .KeyRange(1, 99),
        F{u"RothBonus"_s, &A::RothBonus, u"Roth Conversion Bonus"_s, u"0.0%"_s}
            .Range(0, 50)
            .NotStored()
            .Key(u"RothBonus"_s, d.RothBonus)
            .KeyRange(0, 50),
        F{u"Method"_s, &A::Method, &A::Method, RothConversionTimePeriodNames(), u"Conversion Time Period"_s}
            .NotStored()
            .Key(u"Method"_s, d.Method),
        F{u"NumYears"_s, &A::NumYears, u"Number of Years to Convert"_s}
            .Range(1, 99)
            .NotStored()
            .Key(u"NumYears"_s, d.NumYears)
            .KeyRange(1, 99),
        F{u"AnnualAmount"_s, &A::AnnualAmount, u"Annual Amount to Convert"_s, dollars}
            .Range(0, MaxAnnualAmount)
            .NotStored()
            .Key(u"AnnualAmount"_s, d.AnnualAmount),
        F{u"IRAROR"_s, &A::IRAROR, u"Qualified Plan Rate of Return"_s, rate}
            .Range(0, RothMaxRate)
            .NotStored()
            .Key(u"IRA"_s, d.IRAROR)
            .KeyRange(0, RothMaxRate),
        F{u"RothROR"_s, &A::RothROR, u"Roth IRA Rate of Return"_s, rate}
            .Range(0, RothMaxRate)
            .NotStored()
            .Key(u"Roth"_s, d.RothROR)
            .KeyRange(0, RothMaxRate),
        F{u"NonQualROR"_s, &A::NonQualROR, u"Non-Qualified After-Tax Rate of Return"_s, rate}
            .Range(0, RothMaxRate)
            .NotStored()
            .Key(u"NonQualifed"_s, d.NonQualROR)
            .KeyRange(0, RothMaxRate),
        F{u"PayTaxWithDist"_s, &A::PayTaxWithDist, &A::PayTaxWithDist, RothConversionTaxesPaidByNames(),
          u"Taxes Paid By"_s}
            .NotStored()
            .Key(u"PayTaxWithDist"_s, d.PayTaxWithDist),
        F{u"NoPenalty"_s, &A::NoPenalty,
          u"Account Owner is at Least 59\u00bd at Conversion and is not Subject to a 10% Penalty."_s}
            .NotStored()
            .Key(u"NoPenalty"_s, d.NoPenalty),
        F{u"KnownAGI"_s, &A::KnownAGI, u"Client's Federal Adjusted Gross Income (AGI) for Tax Year is Known"_s}
            .NotStored()
            .Key(u"KnownAGI"_s, d.KnownAGI),
        // A new client's table is the settings' (see RothConversionIniRows).
        F{u"FedTaxTableID"_s, &A::FedTaxTableID, u"Federal Tax Table"_s}.NotStored().Key(u"FedTaxTableID"_s,
                                                                                           d.FedTaxTableID),
        F{u"TierCOLA"_s, &A::TierCOLA, u"Annual Increase in Tax Table"_s, growth}
            .Range(0, RothMaxRate)
            .NotStored()
            .Key(u"TierCOLA"_s, d.TierCOLA)
            .KeyRange(0, 100),
        // No key: stored as whole dollars (RothConversionInfoText).
        F{u"AGI"_s, &A::AGI, u"Current Calendar Years Adjusted Gross Income (AGI)"_s, dollars}
            .Range(0, RothMaxBalance)
            .NotStored(),
        F{u"AGICOLA"_s, &A::AGICOLA, u"Annual Increase in AGI"_s, growth}
            .Range(0, RothMaxRate)
            .NotStored()
            .Key(u"AGI_COLA"_s, d.AGICOLA)
            .KeyRange(0, RothMaxRate),
        F{u"StateTaxBracket"_s, &A::StateTaxBracket, u"Marginal State Tax Bracket"_s, u",0%;(,0%)"_s}
            .Range(0, 45)
            .NotStored()
            .Key(u"StateTaxBracket"_s, d.StateTaxBracket)
            .KeyRange(0, 45),
        F{u"ConversionBracket"_s, &A::ConversionBracket, u"Federal and State Tax Bracket for Conversion"_s, u"0%"_s}
            .Range(0, 90)
            .NotStored()
            .Key(u"ConversionBracket"_s, d.ConversionBracket)
            .KeyRange(0, 90),
        F{u"PayoutTaxRate"_s, &A::PayoutTaxRate, u"Marginal Federal and State Tax Bracket for Distribution"_s,
          u"0%;(0%)"_s}
            .Range(0, 90)
            .NotStored()
            .Key(u"PayoutTaxRate"_s, d.PayoutTaxRate)
            .KeyRange(0, 90),
    };
    return fields;
}

namespace {
const QString Main = u"Main"_s;
const QString Conversion = u"Conversion"_s;
const QString RORs = u"RORs"_s;
const QString Taxes = u"Taxes"_s;
const QString AGIKey = u"AGI"_s;

// The stored text's sections and keys in the order written; the AGI, kept
// as whole dollars, is written by hand between the two parts of [Taxes].
struct TRothConversionIniRows
{
    TFieldList Main, Conversion, RORs, Taxes, TaxesAfterAGI;
};

const TRothConversionIniRows& RothConversionIniRows()
{
    static const TRothConversionIniRows rows = [] {
        const TFieldList& info = TRothConversionInfo::Fields();
        TRothConversionIniRows r;
        r.Main = info.Rows({u"ActValue"_s, u"NonDeduct"_s, u"GrowthYears"_s, u"RothBonus"_s});
        r.Conversion = info.Rows({u"Method"_s, u"NumYears"_s, u"AnnualAmount"_s});
        r.RORs = info.Rows({u"IRAROR"_s, u"RothROR"_s, u"NonQualROR"_s});
        r.Taxes = info.Rows({u"PayTaxWithDist"_s, u"NoPenalty"_s, u"KnownAGI"_s, u"FedTaxTableID"_s, u"TierCOLA"_s});
        r.TaxesAfterAGI =
            info.Rows({u"AGICOLA"_s, u"StateTaxBracket"_s, u"ConversionBracket"_s, u"PayoutTaxRate"_s});
        return r;
    }();
    return rows;
}
}   // namespace

TRothConversionInfo ReadRothConversionInfo(const QString& aText, int aDefaultTableID, double aDefaultAGICOLA)
{
    TMemIniFile ini;
    ini.SetText(aText);
    // A new client's inputs, with the settings' tax table and yearly raise.
    TRothConversionInfo defaults;
    defaults.FedTaxTableID = aDefaultTableID;
    defaults.AGICOLA = aDefaultAGICOLA;
    TRothConversionInfo info = defaults;
    const TRothConversionIniRows& rows = RothConversionIniRows();
    ReadIni(ini, Main, &info, rows.Main, &defaults);
    ReadIni(ini, Conversion, &info, rows.Conversion, &defaults);
    ReadIni(ini, RORs, &info, rows.RORs, &defaults);
    ReadIni(ini, Taxes, &info, rows.Taxes, &defaults);
    const int agi = ini.ReadInteger(Taxes, AGIKey, -1);
    info.AGI = agi >= 0 ? Currency(agi) : defaults.AGI;
    ReadIni(ini, Taxes, &info, rows.TaxesAfterAGI, &defaults);
    return info;
}

QString RothConversionInfoText(const TRothConversionInfo& aInfo)
{
    TMemIniFile ini;
    const TRothConversionIniRows& rows = RothConversionIniRows();
    WriteIni(ini, Main, &aInfo, rows.Main);
    WriteIni(ini, Conversion, &aInfo, rows.Conversion);
    WriteIni(ini, RORs, &aInfo, rows.RORs);
    WriteIni(ini, Taxes, &aInfo, rows.Taxes);
    // Whole dollars: the cents are cut off.
    ini.WriteInteger(Taxes, AGIKey, static_cast<int>(std::trunc(aInfo.AGI.ToDouble())));
    WriteIni(ini, Taxes, &aInfo, rows.TaxesAfterAGI);
    return ini.Text();
}

int RoundBracket(double aPercent)
{
    return static_cast<int>(std::nearbyint(aPercent));
}

void AssignRothConversionInputs(TRothAnlaysisCalc& aCalc, const TRothConversionInfo& aInfo,
                                const TSetupRothConversion& aSetup, TDateTime aDOB)
{
    aCalc.SetDOB(aDOB);
    aCalc.SetIRABalance(aInfo.ActValue);
    aCalc.SetNonDeductibleBalance(aInfo.NonDeduct);
    aCalc.SetGrowthYears(aInfo.GrowthYears);
    aCalc.SetShowConvertBonus(aSetup.ShowConvertBonus());
    aCalc.SetRothBonus(aInfo.RothBonus);
    aCalc.SetConvertTimePeriod(aInfo.Method);
    aCalc.SetConvertYears(aInfo.NumYears);
    aCalc.SetConvertValue(aInfo.AnnualAmount);
    aCalc.SetIRAROR(aInfo.IRAROR);
    aCalc.SetRothROR(aInfo.RothROR);
    aCalc.SetAfterTaxROR(aInfo.NonQualROR);
    aCalc.SetTaxesPaidBy(aSetup.ShowTaxesPaidBy() ? aInfo.PayTaxWithDist : rctpbNonQualified);
    aCalc.SetNoTaxDistPenalty(aInfo.NoPenalty);
    aCalc.SetTaxMethod(aSetup.AllowFedAGITaxation() && aInfo.KnownAGI ? ratmAGI : ratmAvgTaxRate);
    aCalc.SetFedTaxTblID(aInfo.FedTaxTableID);
    aCalc.SetFedTaxTierCOLA(aInfo.TierCOLA);
    aCalc.SetAGI(aInfo.AGI);
    aCalc.SetAGICOLA(aInfo.AGICOLA);
    aCalc.SetStateTxBracket(aInfo.StateTaxBracket);
    aCalc.SetConversionTaxBracket(aInfo.ConversionBracket);
    aCalc.SetPayoutTaxRate(aInfo.PayoutTaxRate);
}
