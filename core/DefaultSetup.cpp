#include "core/DefaultSetup.h"

#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Section = u"Default"_s;
// Stored with a trailing blank, as agents' settings hold them.
const QString KeySlushFundThreshhold = u"SlushFundThreshhold "_s;
const QString KeySlushFundROR = u"SlushFundROR "_s;

// The order in which a payout method is chosen when the stored one does
// not qualify.
constexpr std::array<TRetirePayoutMethod, 11> PayoutFallbackOrder = {
    rpmAsNeeded,     rpmInterest, rpmAmortizeWithInflation, rpmAmortizeNoInflation, rpmPercentOfAct,    rpmOnlyRMD,
    rpmAnnuitize,    rpmDollarFlat, rpmDollarCOLA,          rpmMarketResponsive,    rpmTSPAnnuity};

template <typename E>
E ReadEnum(const TMemIniFile& aINIFile, const QString& aKey, E aDefault, int aHigh)
{
    const int value = aINIFile.ReadInteger(Section, aKey, static_cast<int>(aDefault));
    return value < 0 || value > aHigh ? aDefault : static_cast<E>(value);
}

// A float that is a number; anything else is the default.
double ReadNumber(const TMemIniFile& aINIFile, const QString& aKey, double aDefault)
{
    const double value = aINIFile.ReadFloat(Section, aKey, aDefault);
    return std::isfinite(value) ? value : aDefault;
}

// A key written with a trailing blank is read back without it once the
// text has been parsed again (blanks around keys are not kept); both
// spellings are found.
double ReadBlankKeyNumber(const TMemIniFile& aINIFile, const QString& aKey, double aDefault)
{
    if (aINIFile.ValueExists(Section, aKey))
        return ReadNumber(aINIFile, aKey, aDefault);
    return ReadNumber(aINIFile, aKey.trimmed(), aDefault);
}

}  // namespace

TDefaultSetup::TDefaultSetup(TMemIniFile* aIF)
    : TBaseConfig(aIF), FDOB(EncodeDate(1980, 1, 1)), FChildDOB(EncodeDate(2000, 1, 1))
{
}

void TDefaultSetup::LoadSettings(TMemIniFile& aINIFile)
{
    try
    {
        const TMemIniFile& ini = aINIFile;
        FUseNullDOB = ini.ReadBool(Section, u"UseNullDOB"_s, true);
        FDOB = ini.ReadDate(Section, u"DOB"_s, EncodeDate(1980, 1, 1));
        FInflation = ReadNumber(ini, u"Inflation"_s, 3.0);
        FRetireAge = ini.ReadInteger(Section, u"RetireAge"_s, 65);
        const int month = ini.ReadInteger(Section, u"RetireMonth"_s, 6);
        FRetireMonth = static_cast<Word>(month >= 1 && month <= 12 ? month : 6);
        FChildDOB = ini.ReadDate(Section, u"ChildDOB"_s, EncodeDate(2000, 1, 1));
        FGender = ReadEnum(ini, u"Gender"_s, geFemale, geMale);
        FFedMultipleJobs = ini.ReadBool(Section, u"FedMultipleJobs"_s, true);
        FFedUsePre2020W4 = ini.ReadBool(Section, u"FedUSePre2020W4"_s, true);
        FFedStatus = ini.ReadString(Section, u"FedStatus"_s, u"Married"_s);
        FLifeExpectMethod = ReadEnum(ini, u"LifeExpectMethod"_s, lemIRSTables, lemPercentile);
        FLifeExpectAge = ReadNumber(ini, u"LifeExpectAge"_s, 95.0);
        FLifeExpectAddYears = ReadNumber(ini, u"LifeExpectAddYears"_s, 10.0);
        FLifeExpectPercent = ReadNumber(ini, u"LifeExpectPercent"_s, 60.0);
        FPayPerYear = ini.ReadInteger(Section, u"PayPerYear"_s, 12);
        FRaises = ReadNumber(ini, u"Raises"_s, 3.0);
        FPercentOfIncome = ReadNumber(ini, u"PercentOfIncome"_s, 80.0);
        // Money is kept to 1/10000; an amount beyond what that can hold is no amount.
        const double deduct = ReadNumber(ini, u"Fed1040Deduct"_s, 0.0);
        FFed1040Deduct = std::fabs(deduct) < 9.0e14 ? Currency(deduct) : Currency();
        FSSStartMethod = ReadEnum(ini, u"SSStartMethod"_s, sssmRetireAge, sssmScenario);
        FSSStartAge = ReadNumber(ini, u"SSStartAge"_s, 67.0);
        if (FSSStartAge > 70.0 || FSSStartAge < 62.0)
            FSSStartAge = 67.0;
        FSSValueMethod = ReadEnum(ini, u"SSValueMethod"_s, ssvmCalculate, ssvmManualToday);
        FSSPercentOfCalc = ReadNumber(ini, u"SSPercentOfCalc"_s, 100.0);
        FSSUseHistoricalMinRaises = ini.ReadBool(Section, u"SSUseHistoricalMinRaises"_s, true);
        FSSHistoricalMinRaises = ReadNumber(ini, u"SSHistoricalMinRaises"_s, 2.5);
        FGapPayoutMethod = ReadEnum(ini, u"GapPayoutMethod"_s, rpmAsNeeded, RetirePayoutMethodHigh);
        FDBFASMethod = ReadEnum(ini, u"DBFASMethod"_s, fasmExact, fasmManual);
        FQuickGapUsesFlatTax = ini.ReadBool(Section, u"QuickGapUsesFlatTax"_s, false);
        FGapFlatTax = ReadNumber(ini, u"GapFlatTax"_s, 20.0);
        FGapAnalysisTaxMethod = ReadEnum(ini, u"GapAnalysisTaxMethod"_s, rtmNone, rtmTaxWise);
        FAnnuallyIncAddSavings = ini.ReadBool(Section, u"AnnualIncAddSavigns"_s, true);
        FPreRetireRate = ReadNumber(ini, u"PreRetireRate"_s, 6.0);
        FRetireRate = ReadNumber(ini, u"AfterRetireRate"_s, 4.0);
        FPayoutPercent = ReadNumber(ini, u"PayoutPercent"_s, 4.0);
        FLifeInsRothROR = ReadNumber(ini, u"LifeInsRothROR"_s, 6.0);
        FLifeInsRothFee = ReadNumber(ini, u"LifeInsRothFee"_s, 1.0);

        // Earlier versions stored the method under another key, with a value
        // since dropped between 0 and 1; it is read once and goes.
        int depMethod = 0;
        if (ini.ValueExists(Section, u"TSPContribMethod"_s))
        {
            depMethod = ini.ReadInteger(Section, u"TSPContribMethod"_s, 0);
            aINIFile.DeleteKey(Section, u"TSPContribMethod"_s);
            if (depMethod > 1)
                --depMethod;
        }
        else
            depMethod = ini.ReadInteger(Section, u"TSPContributionMethod"_s, radmPercentOfPay);
        FTSPContribMethod = depMethod >= 0 && depMethod <= radmMaximum ? static_cast<TRetireActDepMethod>(depMethod)
                                                                        : radmPercentOfPay;

        FTSP[tspG] = ReadNumber(ini, u"TSP_G"_s, 4.497);
        FTSP[tspF] = ReadNumber(ini, u"TSP_F"_s, 5.247);
        FTSP[tspC] = ReadNumber(ini, u"TSP_C"_s, 9.66);
        FTSP[tspS] = ReadNumber(ini, u"TSP_S"_s, 10.543);
        FTSP[tspI] = ReadNumber(ini, u"TSP_I"_s, 6.398);
        FUseDefaultAccumRate = ini.ReadBool(Section, u"UseDefaultAccumROR"_s, false);
        FDefaultAccumRate = ReadNumber(ini, u"DefaultAccumROR"_s, FPreRetireRate);
        FUseSlushFund = ini.ReadBool(Section, u"UseSlushFund"_s, false);
        FSlushFundThreshhold = ReadBlankKeyNumber(ini, KeySlushFundThreshhold, 2.0);
        FSlushFundROR = ReadBlankKeyNumber(ini, KeySlushFundROR, 2.0);
        FTaxWiseBracketTreshold = ReadNumber(ini, u"TaxWiseBracketTreshold"_s, 20.0);

        // Earlier versions kept one value for the two methods that take one.
        if (ini.ValueExists(Section, u"LifeExpectValue"_s))
        {
            if (FLifeExpectMethod == lemIRSTablesPlusYears)
                FLifeExpectAddYears = ReadNumber(ini, u"LifeExpectValue"_s, FLifeExpectAddYears);
            else if (FLifeExpectMethod == lemAge)
                FLifeExpectAge = ReadNumber(ini, u"LifeExpectValue"_s, FLifeExpectAge);
        }
    }
    catch (const std::exception& e)
    {
        if (TracingOn)
            TTrace::Instance().SendError(QString::fromUtf8(e.what()));
        throw;
    }
}

void TDefaultSetup::SaveSettings(TMemIniFile& aINIFile)
{
    aINIFile.EraseSection(Section);
    aINIFile.WriteBool(Section, u"UseNullDOB"_s, FUseNullDOB);
    aINIFile.WriteDate(Section, u"DOB"_s, FDOB);
    aINIFile.WriteFloat(Section, u"Inflation"_s, FInflation);
    aINIFile.WriteInteger(Section, u"RetireAge"_s, FRetireAge);
    aINIFile.WriteInteger(Section, u"RetireMonth"_s, FRetireMonth);
    aINIFile.WriteDate(Section, u"ChildDOB"_s, FChildDOB);
    aINIFile.WriteInteger(Section, u"Gender"_s, FGender);
    aINIFile.WriteBool(Section, u"FedMultipleJobs"_s, FFedMultipleJobs);
    aINIFile.WriteBool(Section, u"FedUSePre2020W4"_s, FFedUsePre2020W4);
    aINIFile.WriteString(Section, u"FedStatus"_s, FFedStatus);
    aINIFile.WriteInteger(Section, u"LifeExpectMethod"_s, FLifeExpectMethod);
    aINIFile.WriteFloat(Section, u"LifeExpectAge"_s, FLifeExpectAge);
    aINIFile.WriteFloat(Section, u"LifeExpectAddYears"_s, FLifeExpectAddYears);
    aINIFile.WriteFloat(Section, u"LifeExpectPercent"_s, FLifeExpectPercent);
    aINIFile.WriteInteger(Section, u"PayPerYear"_s, FPayPerYear);
    aINIFile.WriteFloat(Section, u"Raises"_s, FRaises);
    aINIFile.WriteFloat(Section, u"PercentOfIncome"_s, FPercentOfIncome);
    aINIFile.WriteFloat(Section, u"Fed1040Deduct"_s, FFed1040Deduct.ToDouble());
    aINIFile.WriteInteger(Section, u"SSStartMethod"_s, FSSStartMethod);
    aINIFile.WriteFloat(Section, u"SSStartAge"_s, FSSStartAge);
    aINIFile.WriteInteger(Section, u"SSValueMethod"_s, FSSValueMethod);
    aINIFile.WriteFloat(Section, u"SSPercentOfCalc"_s, FSSPercentOfCalc);
    aINIFile.WriteBool(Section, u"SSUseHistoricalMinRaises"_s, FSSUseHistoricalMinRaises);
    aINIFile.WriteFloat(Section, u"SSHistoricalMinRaises"_s, FSSHistoricalMinRaises);
    aINIFile.WriteInteger(Section, u"GapPayoutMethod"_s, FGapPayoutMethod);
    aINIFile.WriteInteger(Section, u"DBFASMethod"_s, FDBFASMethod);
    aINIFile.WriteBool(Section, u"QuickGapUsesFlatTax"_s, FQuickGapUsesFlatTax);
    aINIFile.WriteFloat(Section, u"GapFlatTax"_s, FGapFlatTax);
    aINIFile.WriteInteger(Section, u"GapAnalysisTaxMethod"_s, FGapAnalysisTaxMethod);
    aINIFile.WriteBool(Section, u"AnnualIncAddSavigns"_s, FAnnuallyIncAddSavings);
    aINIFile.WriteFloat(Section, u"PreRetireRate"_s, FPreRetireRate);
    aINIFile.WriteFloat(Section, u"AfterRetireRate"_s, FRetireRate);
    aINIFile.WriteFloat(Section, u"PayoutPercent"_s, FPayoutPercent);
    aINIFile.WriteFloat(Section, u"LifeInsRothROR"_s, FLifeInsRothROR);
    aINIFile.WriteFloat(Section, u"LifeInsRothFee"_s, FLifeInsRothFee);
    aINIFile.WriteInteger(Section, u"TSPContributionMethod"_s, FTSPContribMethod);
    aINIFile.WriteFloat(Section, u"TSP_G"_s, FTSP[tspG]);
    aINIFile.WriteFloat(Section, u"TSP_F"_s, FTSP[tspF]);
    aINIFile.WriteFloat(Section, u"TSP_C"_s, FTSP[tspC]);
    aINIFile.WriteFloat(Section, u"TSP_S"_s, FTSP[tspS]);
    aINIFile.WriteFloat(Section, u"TSP_I"_s, FTSP[tspI]);
    aINIFile.WriteBool(Section, u"UseDefaultAccumROR"_s, FUseDefaultAccumRate);
    aINIFile.WriteFloat(Section, u"DefaultAccumROR"_s, FDefaultAccumRate);
    aINIFile.WriteBool(Section, u"UseSlushFund"_s, FUseSlushFund);
    aINIFile.WriteFloat(Section, KeySlushFundThreshhold, FSlushFundThreshhold);
    aINIFile.WriteFloat(Section, KeySlushFundROR, FSlushFundROR);
    aINIFile.WriteFloat(Section, u"TaxWiseBracketTreshold"_s, FTaxWiseBracketTreshold);
}

TRetirePayoutMethod TDefaultSetup::GetGapPayoutMethod(const TRetirePayoutMethodSet& aExcludeMethods)
{
    // Without gap settings every method is offered.
    TRetirePayoutMethodSet active;
    if (TPensionConfig* pension = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s))
        active = pension->ActivePayoutMethods();
    else
        for (TRetirePayoutMethod m : PayoutFallbackOrder)
            active.Include(m);
    return GetGapPayoutMethod(aExcludeMethods, active);
}

TRetirePayoutMethod TDefaultSetup::GetGapPayoutMethod(const TRetirePayoutMethodSet& aExcludeMethods,
                                                      const TRetirePayoutMethodSet& aActiveMethods)
{
    if (aActiveMethods.Contains(FGapPayoutMethod) && !aExcludeMethods.Contains(FGapPayoutMethod))
        return FGapPayoutMethod;
    for (TRetirePayoutMethod m : PayoutFallbackOrder)
        if (aActiveMethods.Contains(m) && !aExcludeMethods.Contains(m))
        {
            FGapPayoutMethod = m;
            return m;
        }
    return FGapPayoutMethod;
}

void TDefaultSetup::SetGapPayoutMethod(const TRetirePayoutMethodSet& aExcludeMethods, TRetirePayoutMethod aValue)
{
    if (!aExcludeMethods.Contains(aValue))
    {
        FGapPayoutMethod = aValue;
        return;
    }
    for (TRetirePayoutMethod m : PayoutFallbackOrder)
        if (!aExcludeMethods.Contains(m))
        {
            FGapPayoutMethod = rpmAsNeeded;
            return;
        }
}

double TDefaultSetup::GetDefaultTSPFund(TGFCSIFundType aIndex) const
{
    switch (aIndex)
    {
    case tspF:
    case tspC:
    case tspS:
    case tspI: return FTSP[aIndex];
    default: return FTSP[tspG];
    }
}
