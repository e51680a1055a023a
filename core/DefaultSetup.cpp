/*
 * Loads and saves the default values through one table of fields, built by Fields(), in which an
 * entry names a key, the member behind it and its default. LoadSettings runs that table over the
 * settings and then applies what two superseded keys hold; SaveSettings empties the section and
 * writes the same table back. Apart from that, the gap payout method is picked at run time from
 * the stored choice, the methods on offer and the caller's exclusions, and picking it can change
 * the stored choice.
 */
#include "core/DefaultSetup.h"

#include "core/ConfigFields.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SectionDefault = u"Default"_s;
// Stored with a trailing blank, as agents' settings hold them.
const QString KeySlushFundThreshhold = u"SlushFundThreshhold "_s;
const QString KeySlushFundROR = u"SlushFundROR "_s;

// The order in which a payout method is chosen when the stored one does
// not qualify.
constexpr std::array<TRetirePayoutMethod, 11> PayoutFallbackOrder = {
    rpmAsNeeded,     rpmInterest, rpmAmortizeWithInflation, rpmAmortizeNoInflation, rpmPercentOfAct,    rpmOnlyRMD,
    rpmAnnuitize,    rpmDollarFlat, rpmDollarCOLA,          rpmMarketResponsive,    rpmTSPAnnuity};

// Rates, ages and amounts: a value that is no finite number takes the default.
const TConfigRange<double> Number = FiniteNumbers();

}  // namespace

// The two dates are set here; the other members take their initial values in the class. These
// starting values match the load defaults in Fields(), so a changed default has to be changed in
// both places, or a fresh object and one loaded from an empty section would differ.
TDefaultSetup::TDefaultSetup(TMemIniFile* aIF)
    : TBaseConfig(aIF), FDOB(EncodeDate(1980, 1, 1)), FChildDOB(EncodeDate(2000, 1, 1))
{
}

// Every key of section "Default", in the order it is written.
TConfigFields TDefaultSetup::Fields()
{
    // The table is built anew on each call and its entries work on this object's members, so it
    // must not outlive the object. The default of DefaultAccumROR is a function, evaluated when
    // called and not when the table is built: with PreRetireRate loaded as 7 and no
    // DefaultAccumROR stored, it gives 7. Keep PreRetireRate above it in the list for that reason.
    return {
        {SectionDefault, u"UseNullDOB"_s, FUseNullDOB, true},
        TConfigField::Date(SectionDefault, u"DOB"_s, FDOB, EncodeDate(1980, 1, 1)),
        {SectionDefault, u"Inflation"_s, FInflation, 3.0, Number},
        {SectionDefault, u"RetireAge"_s, FRetireAge, 65},
        TConfigField::Custom(
            SectionDefault, u"RetireMonth"_s,
            [this](const TCustomIniFile& aINIFile) {
                const int month = aINIFile.ReadInteger(SectionDefault, u"RetireMonth"_s, 6);
                // The range is tested on the int, before the cast: as a Word, -1 would wrap to
                // 65535 and 65537 would pass for January. A month out of range is not clamped but
                // becomes June, so 13 gives 6 and not 12.
                FRetireMonth = static_cast<Word>(month >= 1 && month <= 12 ? month : 6);
            },
            [this](TCustomIniFile& aINIFile) { aINIFile.WriteInteger(SectionDefault, u"RetireMonth"_s, FRetireMonth); }),
        TConfigField::Date(SectionDefault, u"ChildDOB"_s, FChildDOB, EncodeDate(2000, 1, 1)),
        {SectionDefault, u"Gender"_s, FGender, geFemale, geMale},
        {SectionDefault, u"FedMultipleJobs"_s, FFedMultipleJobs, true},
        {SectionDefault, u"FedUSePre2020W4"_s, FFedUsePre2020W4, true},
        {SectionDefault, u"FedStatus"_s, FFedStatus, u"Married"_s},
        {SectionDefault, u"LifeExpectMethod"_s, FLifeExpectMethod, lemIRSTables, lemPercentile},
        {SectionDefault, u"LifeExpectAge"_s, FLifeExpectAge, 95.0, Number},
        {SectionDefault, u"LifeExpectAddYears"_s, FLifeExpectAddYears, 10.0, Number},
        {SectionDefault, u"LifeExpectPercent"_s, FLifeExpectPercent, 60.0, Number},
        {SectionDefault, u"PayPerYear"_s, FPayPerYear, 12},
        {SectionDefault, u"Raises"_s, FRaises, 3.0, Number},
        {SectionDefault, u"PercentOfIncome"_s, FPercentOfIncome, 80.0, Number},
        {SectionDefault, u"Fed1040Deduct"_s, FFed1040Deduct, Currency()},
        {SectionDefault, u"SSStartMethod"_s, FSSStartMethod, sssmRetireAge, sssmScenario},
        // Social Security starts between 62 and 70.
        {SectionDefault, u"SSStartAge"_s, FSSStartAge, 67.0, {62.0, 70.0}},
        {SectionDefault, u"SSValueMethod"_s, FSSValueMethod, ssvmCalculate, ssvmManualToday},
        {SectionDefault, u"SSPercentOfCalc"_s, FSSPercentOfCalc, 100.0, Number},
        {SectionDefault, u"SSUseHistoricalMinRaises"_s, FSSUseHistoricalMinRaises, true},
        {SectionDefault, u"SSHistoricalMinRaises"_s, FSSHistoricalMinRaises, 2.5, Number},
        {SectionDefault, u"GapPayoutMethod"_s, FGapPayoutMethod, rpmAsNeeded, RetirePayoutMethodHigh},
        {SectionDefault, u"DBFASMethod"_s, FDBFASMethod, fasmExact, fasmManual},
        {SectionDefault, u"QuickGapUsesFlatTax"_s, FQuickGapUsesFlatTax, false},
        {SectionDefault, u"GapFlatTax"_s, FGapFlatTax, 20.0, Number},
        {SectionDefault, u"GapAnalysisTaxMethod"_s, FGapAnalysisTaxMethod, rtmNone, rtmTaxWise},
        {SectionDefault, u"AnnualIncAddSavigns"_s, FAnnuallyIncAddSavings, true},
        {SectionDefault, u"PreRetireRate"_s, FPreRetireRate, 6.0, Number},
        {SectionDefault, u"AfterRetireRate"_s, FRetireRate, 4.0, Number},
        {SectionDefault, u"PayoutPercent"_s, FPayoutPercent, 4.0, Number},
        {SectionDefault, u"LifeInsRothROR"_s, FLifeInsRothROR, 6.0, Number},
        {SectionDefault, u"LifeInsRothFee"_s, FLifeInsRothFee, 1.0, Number},
        TConfigField::Custom(
            SectionDefault, u"TSPContributionMethod"_s,
            [this](const TCustomIniFile& aINIFile) { LoadTSPContribMethod(aINIFile); },
            [this](TCustomIniFile& aINIFile) {
                // Only this key is written, so once settings have been saved LoadTSPContribMethod
                // no longer meets the older numbering.
                aINIFile.WriteInteger(SectionDefault, u"TSPContributionMethod"_s, FTSPContribMethod);
            }),
        {SectionDefault, u"TSP_G"_s, FTSP[tspG], 4.497, Number},
        {SectionDefault, u"TSP_F"_s, FTSP[tspF], 5.247, Number},
        {SectionDefault, u"TSP_C"_s, FTSP[tspC], 9.66, Number},
        {SectionDefault, u"TSP_S"_s, FTSP[tspS], 10.543, Number},
        {SectionDefault, u"TSP_I"_s, FTSP[tspI], 6.398, Number},
        {SectionDefault, u"UseDefaultAccumROR"_s, FUseDefaultAccumRate, false},
        // Without its own rate, accumulation takes the pre-retirement rate.
        {SectionDefault, u"DefaultAccumROR"_s, FDefaultAccumRate, [this] { return FPreRetireRate; }, Number},
        {SectionDefault, u"UseSlushFund"_s, FUseSlushFund, false},
        BlankKeyNumber(KeySlushFundThreshhold, FSlushFundThreshhold, 2.0),
        BlankKeyNumber(KeySlushFundROR, FSlushFundROR, 2.0),
        {SectionDefault, u"TaxWiseBracketTreshold"_s, FTaxWiseBracketTreshold, 20.0, Number},
    };
}

// A key written with a trailing blank is read back without it once the
// text has been parsed again (blanks around keys are not kept); both
// spellings are found.
TConfigField TDefaultSetup::BlankKeyNumber(const QString& aKey, double& aMember, double aDefault)
{
    // Both functions hold the key by value, as the parameter may be gone when they run, but the
    // member by reference, because loading has to write into it.
    return TConfigField::Custom(
        SectionDefault, aKey,
        [aKey, &aMember, aDefault](const TCustomIniFile& aINIFile) {
            // The spelling with the blank wins when both are present. When neither is, ReadFloat
            // is asked for the trimmed key and returns aDefault.
            const QString key = aINIFile.ValueExists(SectionDefault, aKey) ? aKey : aKey.trimmed();
            const double value = aINIFile.ReadFloat(SectionDefault, key, aDefault);
            aMember = std::isfinite(value) ? value : aDefault;
        },
        [aKey, &aMember](TCustomIniFile& aINIFile) { aINIFile.WriteFloat(SectionDefault, aKey, aMember); });
}

// Earlier versions stored the method under another key, with a value since
// dropped between 0 and 1; it is read once and goes (LoadSettings).
void TDefaultSetup::LoadTSPContribMethod(const TCustomIniFile& aINIFile)
{
    int depMethod = 0;
    if (aINIFile.ValueExists(SectionDefault, u"TSPContribMethod"_s))
    {
        depMethod = aINIFile.ReadInteger(SectionDefault, u"TSPContribMethod"_s, 0);
        // Closes the gap left by the dropped value: 2 becomes 1 and 3 becomes 2, while 0 and 1
        // stay as they are.
        if (depMethod > 1)
            --depMethod;
    }
    else
        depMethod = aINIFile.ReadInteger(SectionDefault, u"TSPContributionMethod"_s, radmPercentOfPay);
    // Checked after the renumbering and before the cast, so a negative number or one above
    // radmMaximum from either key ends as radmPercentOfPay.
    FTSPContribMethod =
        depMethod >= 0 && depMethod <= radmMaximum ? static_cast<TRetireActDepMethod>(depMethod) : radmPercentOfPay;
}

void TDefaultSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(u"TDefaultSetup.LoadSettings"_s);
    Fields().Load(aINIFile);
    // Must follow the load, which still reads this key. If it stayed, it would take precedence
    // over TSPContributionMethod on the next load and undo a later choice.
    aINIFile.DeleteKey(SectionDefault, u"TSPContribMethod"_s);

    // Earlier versions kept one value for the two methods that take one; a
    // value that is no number leaves the method's own.
    if (aINIFile.ValueExists(SectionDefault, u"LifeExpectValue"_s))
    {
        // Read after the table because the loaded FLifeExpectMethod decides which member receives
        // the value. With lemAge and a stored 90, FLifeExpectAge becomes 90 whatever LifeExpectAge
        // gave; under a method other than these two the value is ignored. NaN as the default makes
        // unreadable text fail the isfinite tests.
        const double value =
            aINIFile.ReadFloat(SectionDefault, u"LifeExpectValue"_s, std::numeric_limits<double>::quiet_NaN());
        if (std::isfinite(value) && FLifeExpectMethod == lemIRSTablesPlusYears)
            FLifeExpectAddYears = value;
        else if (std::isfinite(value) && FLifeExpectMethod == lemAge)
            FLifeExpectAge = value;
    }
}

void TDefaultSetup::SaveSettings(TMemIniFile& aINIFile)
{
    // Writing alone would leave keys behind that the table does not name: LifeExpectValue would
    // override the saved age or added years on the next load, and the slush fund keys could remain
    // in their trimmed spelling beside the new ones.
    aINIFile.EraseSection(SectionDefault);
    Fields().Save(aINIFile);
}

TRetirePayoutMethod TDefaultSetup::GetGapPayoutMethod(const TRetirePayoutMethodSet& aExcludeMethods)
{
    // Without gap settings every method is offered.
    TRetirePayoutMethodSet active;
    // In the branch without a pension configuration, the offered set is filled from
    // PayoutFallbackOrder, so a payout method missing from that array counts as not offered.
    if (TPensionConfig* pension = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s))
        active = pension->ActivePayoutMethods();
    else
        for (TRetirePayoutMethod m : PayoutFallbackOrder)
            active.Include(m);
    return GetGapPayoutMethod(aExcludeMethods, active);
}

// Despite its name this can write: a fallback replaces the stored method for later calls too. With
// rpmInterest stored but excluded, and rpmOnlyRMD and rpmDollarFlat offered, it returns and stores
// rpmOnlyRMD, which comes first in the order; a later call that no longer excludes rpmInterest
// still gets rpmOnlyRMD.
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
    // Reached only when the stored method is itself excluded or not offered and no fallback
    // qualifies, so a caller can't take the result as proof that the method is allowed.
    return FGapPayoutMethod;
}

void TDefaultSetup::SetGapPayoutMethod(const TRetirePayoutMethodSet& aExcludeMethods, TRetirePayoutMethod aValue)
{
    // Only the exclusions are tested here. Whether the gap settings offer the method is checked
    // when GetGapPayoutMethod is next called.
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
    // The cases list the values that may index FTSP, which keeps a value outside the enumeration
    // from reaching past its five elements. A further fund needs a case here as well as an element
    // and a key in Fields(), or it would silently get the G fund's rate.
    switch (aIndex)
    {
    case tspF:
    case tspC:
    case tspS:
    case tspI: return FTSP[aIndex];
    default: return FTSP[tspG];
    }
}
