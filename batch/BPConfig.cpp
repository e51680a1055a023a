/*
 * Keeps a report layout's settings: it reads each group of options from INI text, fills in
 * defaults for missing or unusable values, writes the groups back and copies them between layouts.
 * TBPReportLayout owns the groups and passes a section name down; each group adds its own suffix,
 * so "Main" becomes "Main-Paycheck", "Main-Payout" and so on. Most groups describe their keys in
 * one field table that serves both loading and saving, while lists and tiers are handled beside
 * it. Defaults depend on the report type, so a built-in layout is simply one loaded from empty
 * text. StoreInitialLayouts ties this to the configuration store: it fills an empty store from
 * older settings text or from the built-in layouts.
 */
#include "batch/BPConfig.h"

#include "batch/dmPELXConfig.h"
#include "core/Config.h"
#include "core/ConfigFields.h"
#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// BPReportDefaultTypeName picks from this array by the enumeration's ordinal, so the order must
// follow TBPReportDefaultType. The captions also serve as the names of the built-in layouts, so
// changing one changes the name under which a new layout is stored.
const std::array<const char*, 5> BPReportDefaultTypeCaptions = {"Default", "Simple", "No Graphics", "Graphical",
                                                                "Short"};
const std::array<const char*, 2> BPDeferralCaptionTypeCaptions = {"Generate Captions Automatically",
                                                                  "Use Manual Captions"};
const std::array<const char*, 3> BPTaxDisplayMethodCaptions = {"Show Details", "Total Withholding Only", "None"};
const std::array<const char*, 4> BPValuesToDisplayCaptions = {"Percent then Dollar", "Dollar then Percent",
                                                              "Percent Only", "Dollar Only"};
const std::array<const char*, 2> BPContribValueTypeCaptions = {"Absolute Values", "Relative Values"};
const std::array<const char*, 3> BPContribValueActionCaptions = {"Add Offset, do not Round", "Round Value",
                                                                 "Round Value Up"};
const std::array<const char*, 3> BPAutoIncActCaptions = {"Both", "Pre-Tax", "Roth"};
const std::array<const char*, 5> BPRothActIncContribOptionCaptions = {
    "Split the Offset to Each Account Evenly", "Apply the Offset to Both Accounts",
    "Increase Contributions Only to the Roth Account", "Increase Contributions Only to the Pre-Tax Account",
    "Increase Contributions to Each Account Proportial to Current Contributions"};
const std::array<const char*, 3> BPProportionalIncOptionCaptions = {"Increase Pre-Tax", "Increase Roth",
                                                                    "Increase Both Equally"};
const std::array<const char*, 3> BPRothContribChangeBasisCaptions = {"Same for All Participants", "Based on Income",
                                                                     "Based on Age"};
const std::array<const char*, 3> BPLayoutDisplayMethodCaptions = {"Grid", "Chart", "Both"};
const std::array<const char*, 2> BPLayoutRothAccumBalanceCaptions = {"Show Combined Balance", "Show Separate Balances"};
const std::array<const char*, 3> BPAccumReportTypeCaptions = {"Expanded", "None", "Abridged"};
const std::array<const char*, 2> BPAbridgeAccumTypeCaptions = {"One ROR, # of Years", "Retire Year, # of RORs"};
const std::array<const char*, 2> BPLayoutCostToWaitDisplayCaptions = {"Dollars", "Percentage"};
const std::array<const char*, 4> BPPayoutMethodCaptions = {
    "Deplete the Account Principal over the Life Expectancy with no Annual Increase",
    "Retain the Account Principal over the Life Expectancy with No Annual Increase",
    "Deplete the Account Principal over the Life Expectancy with Annual Inflation Adjustments",
    "Retain the Account Principal over the Life Expectancy with Annual Inflation Adjustments"};
const std::array<const char*, 3> BPLifeExpectMethodCaptions = {"IRS Tables", "Number of Years", "Specific Age"};
const std::array<const char*, 3> BGRetireAgeMethodCaptions = {"Client Data", "Social Security Normal Retire Age",
                                                              "Custom Retirement Age"};
const std::array<const char*, 3> BGCloseToRetireActionCaptions = {"Do Not Modify Retirement Date",
                                                                  "Push Retirement Date out 6 Months Past Current Age",
                                                                  "Push Retirement Date out One Year Past Current Age"};

QString BPReportDefaultTypeName(TBPReportDefaultType aType)
{
    // The at() call throws std::out_of_range for an ordinal past the last caption instead of
    // reading beyond the array.
    return QString::fromLatin1(BPReportDefaultTypeCaptions.at(static_cast<std::size_t>(aType)));
}

namespace {

// An enumeration stored as its ordinal: a missing key takes aDefault, an
// ordinal outside 0..aHigh reads as aOutOfRange (which is not always the
// default).
template <class E>
TConfigField EnumField(const QString& aSection, const QString& aKey, E& aMember, int aDefault, int aHigh,
                       int aOutOfRange)
{
    // The two functions hold the member by reference but the section, key and limits by value, so
    // the field must not outlive the options object it was built from. The default goes through
    // the same range check as a stored number: with aHigh 4, a stored 7 or -2 becomes aOutOfRange,
    // and so would a default of 5.
    return TConfigField::Custom(
        aSection, aKey,
        [&aMember, aSection, aKey, aDefault, aHigh, aOutOfRange](const TCustomIniFile& aINIFile) {
            const int value = aINIFile.ReadInteger(aSection, aKey, aDefault);
            aMember = static_cast<E>(value >= 0 && value <= aHigh ? value : aOutOfRange);
        },
        [&aMember, aSection, aKey](TCustomIniFile& aINIFile) {
            aINIFile.WriteInteger(aSection, aKey, static_cast<int>(aMember));
        });
}

// A percent, a number of years or an age: any finite number.
TConfigField NumberField(const QString& aSection, const QString& aKey, double& aMember, double aDefault)
{
    return TConfigField(aSection, aKey, aMember, aDefault, FiniteNumbers());
}

// These two types get the shorter list of default contribution columns.
bool IsShortOrSimple(TBPReportDefaultType aType)
{
    return aType == rdtShort || aType == rdtSimple;
}

const QString Item = u"Item"_s;
const QString CountKey = u"Count"_s;

QString ItemKey(int aIndex)
{
    // The index is used as given, so the caller decides where the numbering starts: the double
    // lists, growth rates and growth years begin at Item0, the cost-to-wait years at Item1.
    return Item + QString::number(aIndex);
}

// A "Count" of -1 (the key missing) asks for the list's defaults.
int ReadCount(const TCustomIniFile& aINIFile, const QString& aSection)
{
    return aINIFile.ReadInteger(aSection, CountKey, -1);
}

// Replaces the whole list. Only a count of -1 brings in the defaults; a stored 0 is a list the
// user emptied, and it stays empty. A missing item reads as 0 and is added as 0, while infinities
// and NaN are dropped, so the list can end up shorter than the stored count.
void ReadDoubles(const TCustomIniFile& aINIFile, const QString& aSection, TDoubleList& aList,
                 const std::vector<double>& aDefaults)
{
    aList.Clear();
    const int count = ReadCount(aINIFile, aSection);
    if (count == -1)
    {
        for (double value : aDefaults)
            aList.Add(value);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const double value = aINIFile.ReadFloat(aSection, ItemKey(i), 0);
        if (std::isfinite(value))
            aList.Add(value);
    }
}

void WriteDoubles(TCustomIniFile& aINIFile, const QString& aSection, const TDoubleList& aList)
{
    // Erasing first removes the items of a longer earlier list: going from six values to four
    // would otherwise leave Item4 and Item5 lying behind the new Count.
    aINIFile.EraseSection(aSection);
    aINIFile.WriteInteger(aSection, CountKey, aList.Count());
    for (int i = 0; i < aList.Count(); ++i)
        aINIFile.WriteFloat(aSection, ItemKey(i), aList.Values(i));
}

const QString PaycheckSuffix = u"-Paycheck"_s;

// --------------------------------------------------------------- Roth tiers

void LoadTiers(const TCustomIniFile& aINIFile, const QString& aSection, TBPRothContribChangeBasis aBasis,
               TBPRothChangeContribTiers& aTiers, const TBPRothActOptions& aOptions)
{
    // The old tiers go first, since both paths below add to the list.
    aTiers.Clear();
    const int count = aINIFile.ReadInteger(aSection, CountKey, 0);
    // A missing count reads as 0. One tier alone makes no division, so 0 and 1 both lead to the
    // default tiers of the basis, and each of those takes over the layout's general funding and
    // proportional options. The caller must therefore have loaded these two options already.
    if (count < 2)
    {
        aTiers.InitDefaults(aBasis);
        for (TBPRothChangeContribTier* tier : aTiers)
        {
            tier->SetIncFundOption(aOptions.IncFundOption);
            tier->SetProportionalIncOption(aOptions.ProportionalIncOption1);
        }
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const QString section = aSection + u'_' + QString::number(i);
        const int value = aINIFile.ReadInteger(section, u"Value"_s, -1);
        // A missing bound reads as -1 and is skipped together with zero and negative ones, so the
        // list may hold fewer tiers than the count says.
        if (value <= 0)
            continue;
        TBPRothChangeContribTier* tier = aTiers.Add(Currency(value));
        const int funding = aINIFile.ReadInteger(section, u"FundingOption"_s, 0);
        // An unknown funding code in a stored tier becomes the first option, not the layout's
        // general one as in the default tiers above.
        tier->SetIncFundOption(static_cast<TBPRothActIncContribOption>(funding >= 0 && funding <= 4 ? funding : 0));
        // The key's spelling is part of the stored format. SaveTiers and the field table of the
        // Roth options use the same spelling, and correcting it in one place would make stored
        // choices read as 0.
        const int proportional = aINIFile.ReadInteger(section, u"ProporitonalIncOption"_s, 0);
        tier->SetProportionalIncOption(
            static_cast<TBPProportionalIncOption>(proportional >= 0 && proportional <= 2 ? proportional : 0));
    }
}

void SaveTiers(TCustomIniFile& aINIFile, const QString& aSection, const TBPRothChangeContribTiers& aTiers)
{
    aINIFile.WriteInteger(aSection, CountKey, aTiers.Count());
    for (int i = 0; i < aTiers.Count(); ++i)
    {
        const QString section = aSection + u'_' + QString::number(i);
        const TBPRothChangeContribTier* tier = aTiers[i];
        // Bounds are stored as whole numbers, rounded to the nearest: 49,999.60 is written as
        // 50000. A bound below 0.5 is written as 0, which LoadTiers skips on the way back.
        aINIFile.WriteInteger(section, u"Value"_s, static_cast<int>(std::llround(tier->HighValue().ToDouble())));
        aINIFile.WriteInteger(section, u"FundingOption"_s, static_cast<int>(tier->IncFundOption()));
        aINIFile.WriteInteger(section, u"ProporitonalIncOption"_s, static_cast<int>(tier->ProportionalIncOption()));
    }
}

}   // namespace

// ------------------------------------------------------------------ payout rates

TPayoutRate* TPayoutRates::Add(bool aIncludeInCTW, bool aIncludeInPayout, double aRate)
{
    // A rate occurs once in the list. Adding one that is already there changes the flags of the
    // existing entry and returns it, and DefaultProjectionRates relies on this to switch on a rate
    // it has just added.
    const int existing = IndexOfRate(aRate);
    if (existing >= 0)
    {
        TPayoutRate* rate = Items(existing);
        rate->SetIncludeInCTW(aIncludeInCTW);
        rate->SetIncludeInPayout(aIncludeInPayout);
        return rate;
    }
    auto* rate = new TPayoutRate(aRate, aIncludeInCTW, aIncludeInPayout);
    // The qualified name reaches the base class's Add, which takes the object; this class's own
    // Add takes the three values.
    TObjectList<TPayoutRate>::Add(rate);
    // The sort may move the new entry, which is why the pointer is returned and not a position.
    if (FSorted)
        Sort([](const TPayoutRate& a, const TPayoutRate& b) { return a.Rate() < b.Rate(); });
    return rate;
}

int TPayoutRates::IndexOfRate(double aRate) const
{
    // Rates come from text and from user input, so they are compared with a tolerance: 6 and
    // 6.00005 are the same rate, 6 and 6.0002 are two. The first match wins.
    for (int i = 0; i < Count(); ++i)
        if (std::abs(Items(i)->Rate() - aRate) <= 0.0001)
            return i;
    return -1;
}

// The flags come in a different order here than in Add: payout first, then CTW. Both are bool, so
// the compiler does not notice a swap.
void TPayoutRates::AssignFromArray(const std::vector<double>& aArray, bool aIncludeInPayout, bool aIncludeInCTW)
{
    Clear();
    for (double value : aArray)
        Add(aIncludeInCTW, aIncludeInPayout, value);
}

// Each entry is rebuilt through Add, so the two lists share no rate objects and this list's own
// rules on sorting and equal rates apply. The source must be another list, because Clear runs
// before the copy.
void TPayoutRates::Assign(const TPayoutRates& aList)
{
    Clear();
    for (const TPayoutRate* rate : aList)
        Add(rate->IncludeInCTW(), rate->IncludeInPayout(), rate->Rate());
}

// --------------------------------------------------------------- Roth tiers

void TBaseContribTier::Assign(const TBaseContribTier& aItem)
{
    FHighValue = aItem.FHighValue;
    FProportionalIncOption = aItem.FProportionalIncOption;
}

void TBPRothChangeContribTier::Assign(const TBaseContribTier& aItem)
{
    // The parameter is the base type, so the source may be some other kind of tier. In that case
    // this tier keeps its own funding option and takes over only the bound and the proportional
    // option.
    if (const auto* roth = dynamic_cast<const TBPRothChangeContribTier*>(&aItem))
        FIncFundOption = roth->FIncFundOption;
    TBaseContribTier::Assign(aItem);
}

namespace {

// A tier's bound as its basis words it: whole dollars of income, years of age.
QString TierValue(TBPRothContribChangeBasis aBasis, Currency aValue)
{
    return aBasis == bgrciIncome ? FormatCurrencyText(aValue.ToDouble(), 0)
                                 : QString::number(aValue.ToDouble(), 'f', 0);
}

// The text of the basis, empty when all participants share one tier.
QString TierText(TBPRothContribChangeBasis aBasis, const QString& aIncome, const QString& aAge)
{
    return aBasis == bgrciIncome ? aIncome : aBasis == bgrciAge ? aAge : QString();
}

}   // namespace

// The three descriptions word the lowest, the middle and the highest tier. With ages split at 50
// and 60 they read "Less than 50 Years Old", "From 50 but Less Than 60" and "Age 60 and Above": a
// bound belongs to the tier above it.
QString ContribTierFirstItemDescrip(TBPRothContribChangeBasis aBasis, Currency aHigh)
{
    const QString text = TierText(aBasis, u"Less than %1"_s, u"Less than %1 Years Old"_s);
    // An empty text is returned as it is, since QString::arg prints a warning when the string has
    // no place marker.
    return text.isEmpty() ? text : text.arg(TierValue(aBasis, aHigh));
}

QString ContribTierMidItemDescrip(TBPRothContribChangeBasis aBasis, Currency aLow, Currency aHigh)
{
    const QString text = TierText(aBasis, u"From %1 but Below %2"_s, u"From %1 but Less Than %2"_s);
    // Both values go into one arg call, which replaces the markers in a single pass, so nothing in
    // the first value can be mistaken for the marker of the second.
    return text.isEmpty() ? text : text.arg(TierValue(aBasis, aLow), TierValue(aBasis, aHigh));
}

QString ContribTierLastItemDescrip(TBPRothContribChangeBasis aBasis, Currency aLow)
{
    const QString text = TierText(aBasis, u"%1 and Above"_s, u"Age %1 and Above"_s);
    return text.isEmpty() ? text : text.arg(TierValue(aBasis, aLow));
}

// ------------------------------------------------------------ TBPRothActOptions

void TBPRothActOptions::Assign(const TBPRothActOptions& aOther)
{
    // Members are copied one by one, so a new setting has to be added here as well as in
    // RothFields; otherwise it is stored but lost when a layout is copied.
    Include1 = aOther.Include1;
    IncFundOption = aOther.IncFundOption;
    DisplayValues = aOther.DisplayValues;
    ProportionalIncOption1 = aOther.ProportionalIncOption1;
    ContribChangeBasis = aOther.ContribChangeBasis;
    ContribChangeIncomes.Assign(aOther.ContribChangeIncomes);
    ContribChangeAges.Assign(aOther.ContribChangeAges);
}

namespace {

TConfigFields RothFields(TBPRothActOptions& o, const QString& s)
{
    // One table serves LoadSettings and SaveSettings, which keeps their keys and sections in step.
    // It refers to the members of the options object, so it is built anew for each call and used
    // at once.
    return {
        {s, u"IncludeRothAct"_s, o.Include1, false},
        EnumField(s, u"RothCompareOptionValue"_s, o.IncFundOption, 0, 4, 0),
        EnumField(s, u"RothValuesToDisplay"_s, o.DisplayValues, 0, 3, 0),
        EnumField(s, u"ProporitonalIncOption"_s, o.ProportionalIncOption1, 0, 2, 0),
        EnumField(s, u"ChangeBasis"_s, o.ContribChangeBasis, 0, 2, 0),
    };
}

}   // namespace

void TBPRothActOptions::LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection)
{
    // The plain fields must be loaded before the tiers: when no tiers are stored, LoadTiers copies
    // IncFundOption and ProportionalIncOption1 from this object into the default ones.
    RothFields(*this, aSection).Load(aINIFile);
    // The tier sections are named from the section passed in, without a separator. For the layout
    // section "Main" the incomes lie in "Main-PaycheckChange_Incomes", which holds the count, and
    // "Main-PaycheckChange_Incomes_0" onwards, one for each tier.
    LoadTiers(aINIFile, aSection + u"Change_Incomes"_s, bgrciIncome, ContribChangeIncomes, *this);
    LoadTiers(aINIFile, aSection + u"Change_Ages"_s, bgrciAge, ContribChangeAges, *this);
}

void TBPRothActOptions::SaveSettings(TCustomIniFile& aINIFile, const QString& aSection)
{
    RothFields(*this, aSection).Save(aINIFile);
    SaveTiers(aINIFile, aSection + u"Change_Incomes"_s, ContribChangeIncomes);
    SaveTiers(aINIFile, aSection + u"Change_Ages"_s, ContribChangeAges);
}

TBPRothActIncContribOption TBPRothActOptions::GetInfFundOption(TBPProportionalIncOption& aPropMethod,
                                                               Currency aAnnualIncome, double aCurrAge) const
{
    // Starts from the general options, which stand when the basis is the same for all participants
    // or when FindTier gives no tier. A tier found by income or by age replaces both the funding
    // option and the proportional option, so the two results come from the same source.
    TBPRothActIncContribOption option = IncFundOption;
    aPropMethod = ProportionalIncOption1;
    const TBPRothChangeContribTier* tier = nullptr;
    if (ContribChangeBasis == bgrciIncome)
        tier = ContribChangeIncomes.FindTier(aAnnualIncome);
    else if (ContribChangeBasis == bgrciAge)
        tier = ContribChangeAges.FindTier(Currency(aCurrAge));
    if (tier)
    {
        option = tier->IncFundOption();
        aPropMethod = tier->ProportionalIncOption();
    }
    return option;
}

TBPRothActIncContribOption TBPRothActOptions::GetInfFundOption(Currency aAnnualIncome, double aCurrAge) const
{
    // For callers that need only the funding option: the proportional one is still worked out, but
    // dropped.
    TBPProportionalIncOption unused = bppioPreTax;
    return GetInfFundOption(unused, aAnnualIncome, aCurrAge);
}

// ----------------------------------------------------------- TBPPaycheckOptions

namespace {

std::vector<double> DefaultContribValues(TBPReportDefaultType aType)
{
    // These become the paycheck columns of a layout without stored values: four for the short and
    // simple types, six for the others.
    if (IsShortOrSimple(aType))
        return {2.5, 5, 7.5, 10};
    return {2, 4, 6, 8, 10, 12};
}

}   // namespace

TBPPaycheckOptions::TBPPaycheckOptions()
{
    // ReadDoubles adds the stored values without comparing them, so the list's treatment of
    // repeated ones has to be set before the first load.
    ContribValues.SetDuplicates(dupIgnore);
}

QString TBPPaycheckOptions::DefaultDeferralCaptionYes()
{
    return u"Yes, I wish to participate. I authorize a payroll deduction of ________% / $___________ pre-tax and "
           "________% / $___________ Roth contribution (fill in a value in either blank: the percent or dollar "
           "value, not both)."_s;
}

QString TBPPaycheckOptions::DefaultDeferralCaptionNo()
{
    return u"No, I elect not to participate."_s;
}

void TBPPaycheckOptions::Assign(const TBPPaycheckOptions& aOther)
{
    // A setting left out here is lost when a layout is copied, even though it loads and saves
    // correctly. Besides the members of the Fields table this covers what LoadSettings reads
    // separately: the manual captions, the contribution values and the Roth options.
    ShowSubMatchingWarning = aOther.ShowSubMatchingWarning;
    ShowCurrentContrib = aOther.ShowCurrentContrib;
    AllowAutoIncOnCurrContrib = aOther.AllowAutoIncOnCurrContrib;
    HideLowerValuePaychecks = aOther.HideLowerValuePaychecks;
    ShowMaxContrib = aOther.ShowMaxContrib;
    HideContribsAboveQuickMax = aOther.HideContribsAboveQuickMax;
    ShowNativeTHPinRed = aOther.ShowNativeTHPinRed;
    ShowCurrentContribEvenIfAboveQuickMax = aOther.ShowCurrentContribEvenIfAboveQuickMax;
    IncludeTHPFields = aOther.IncludeTHPFields;
    PreTaxValuesToDisplay = aOther.PreTaxValuesToDisplay;
    TaxDisplayMethod = aOther.TaxDisplayMethod;
    PrintTaxBracket = aOther.PrintTaxBracket;
    PrintTaxSavings = aOther.PrintTaxSavings;
    ShowElectionDeferal = aOther.ShowElectionDeferal;
    DeferralCaptionType = aOther.DeferralCaptionType;
    ShowDeferralCatchupSeparate = aOther.ShowDeferralCatchupSeparate;
    ShowCatchupOnlyForEligibleClients = aOther.ShowCatchupOnlyForEligibleClients;
    DeferralShowSeparateRothElection = aOther.DeferralShowSeparateRothElection;
    DeferralIncludePercentAndDollar = aOther.DeferralIncludePercentAndDollar;
    DeferralCaptionManualYes = aOther.DeferralCaptionManualYes;
    DeferralCaptionManualNo = aOther.DeferralCaptionManualNo;
    ShowAnnualIncrease = aOther.ShowAnnualIncrease;
    AutoIncAct = aOther.AutoIncAct;
    AutoIncPreTaxActIfNoRoth = aOther.AutoIncPreTaxActIfNoRoth;
    ImmediateInc = aOther.ImmediateInc;
    AnnualIncPercent = aOther.AnnualIncPercent;
    IncContribForYears = aOther.IncContribForYears;
    NumYearsIncContrib = aOther.NumYearsIncContrib;
    AutoIncHasMaxContrib = aOther.AutoIncHasMaxContrib;
    AutoIncMaxContrib = aOther.AutoIncMaxContrib;
    ContribMethod = aOther.ContribMethod;
    ContribValues.Assign(aOther.ContribValues);
    HideZeroValueFields = aOther.HideZeroValueFields;
    ShowFICAMedicareOnOneLine = aOther.ShowFICAMedicareOnOneLine;
    FContribValueType = aOther.FContribValueType;
    ContribValueAction = aOther.ContribValueAction;
    RothAct.Assign(aOther.RothAct);
}

// The table behind both LoadSettings and SaveSettings. The keys are the stored format and do not
// follow the member names throughout: ShowNativeTHPinRed is kept under "ShowNegativeTHPinRed" and
// ImmediateInc under "ImmediateIncrease". Renaming a key makes existing layouts fall back to the
// default.
TConfigFields TBPPaycheckOptions::Fields(const QString& s)
{
    // The fallback for a bad code can differ from the default. For TaxDisplayMethod a missing key
    // reads as 0, the first method, but a stored code outside 0 to 2 reads as bgtdmTotal.
    return {
        {s, u"ShowSubMatchingWarning"_s, ShowSubMatchingWarning, true},
        {s, u"ShowCurrentContrib"_s, ShowCurrentContrib, true},
        {s, u"AllowAutoIncOnCurrContrib"_s, AllowAutoIncOnCurrContrib, true},
        {s, u"HideLowerValuePaychecks"_s, HideLowerValuePaychecks, true},
        {s, u"ShowMaxContrib"_s, ShowMaxContrib, true},
        {s, u"HideContribsAboveQuickMax"_s, HideContribsAboveQuickMax, true},
        {s, u"ShowNegativeTHPinRed"_s, ShowNativeTHPinRed, true},
        {s, u"ShowCurrentContribEvenIfAboveQuickMax"_s, ShowCurrentContribEvenIfAboveQuickMax, true},
        {s, u"IncludeTHPFields"_s, IncludeTHPFields, true},
        EnumField(s, u"PreTaxValuesToDisplay"_s, PreTaxValuesToDisplay, 0, 3, 0),
        EnumField(s, u"TaxDisplayMethod"_s, TaxDisplayMethod, 0, 2, bgtdmTotal),
        {s, u"TaxPrintBracket"_s, PrintTaxBracket, true},
        {s, u"TaxPrintSavings"_s, PrintTaxSavings, true},
        {s, u"ShowElectionDeferal"_s, ShowElectionDeferal, false},
        EnumField(s, u"DeferralCaptionType"_s, DeferralCaptionType, 0, 1, 0),
        {s, u"ShowDeferralCatchupSeparate"_s, ShowDeferralCatchupSeparate, true},
        {s, u"ShowCatchupOnlyForEligibleClients"_s, ShowCatchupOnlyForEligibleClients, true},
        {s, u"DeferralShowSeparateRothElection"_s, DeferralShowSeparateRothElection, true},
        {s, u"DeferralIncludePercentAndDollar"_s, DeferralIncludePercentAndDollar, true},
        {s, u"ShowAnnualIncrease"_s, ShowAnnualIncrease, false},
        EnumField(s, u"AutoIncAct"_s, AutoIncAct, 0, 2, 0),
        {s, u"AutoIncPreTaxActIfNoRoth"_s, AutoIncPreTaxActIfNoRoth, true},
        NumberField(s, u"ImmediateIncrease"_s, ImmediateInc, 1.0),
        NumberField(s, u"AnnualIncPercent"_s, AnnualIncPercent, 1.0),
        {s, u"IncContribForYears"_s, IncContribForYears, true},
        {s, u"NumYearsIncContrib"_s, NumYearsIncContrib, 5},
        {s, u"IncContribHasMaxContrib"_s, AutoIncHasMaxContrib, false},
        NumberField(s, u"IncContribMaxContrib"_s, AutoIncMaxContrib, 6.0),
        EnumField(s, u"ContribMethod"_s, ContribMethod, BPContribMethodPercent, 1, BPContribMethodPercent),
        {s, u"HideZeroValueFields"_s, HideZeroValueFields, true},
        {s, u"ShowFICAMedicareOnOneLine"_s, ShowFICAMedicareOnOneLine, true},
        EnumField(s, u"EEContribValueType"_s, FContribValueType, bpcvtOffset, 1, bpcvtOffset),
        EnumField(s, u"EEContribValueAction"_s, ContribValueAction, 0, 2, 0),
    };
}

void TBPPaycheckOptions::LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection,
                                      TBPReportDefaultType aType)
{
    const QString s = aSection + PaycheckSuffix;
    Fields(s).Load(aINIFile);
    // The manual captions are stored encoded, and only while they are used.
    DeferralCaptionManualYes = aINIFile.ValueExists(s, u"DeferralCaptionManualYes"_s)
                                   ? DecodeINIValue(aINIFile.ReadString(s, u"DeferralCaptionManualYes"_s, QString()))
                                   : DefaultDeferralCaptionYes();
    // The key is looked for first because stored text has to be decoded and the built-in sentence
    // must not be; handing the sentence to ReadString as its default would send it through
    // DecodeINIValue.
    DeferralCaptionManualNo = aINIFile.ValueExists(s, u"DeferralCaptionManualNo"_s)
                                  ? DecodeINIValue(aINIFile.ReadString(s, u"DeferralCaptionManualNo"_s, QString()))
                                  : DefaultDeferralCaptionNo();
    // The only place in this group where the report type matters: it picks the columns used when
    // no list is stored.
    ReadDoubles(aINIFile, s + u"-Contrib Rates"_s, ContribValues, DefaultContribValues(aType));
    // The Roth options get the paycheck section itself, so their plain keys lie beside the ones in
    // Fields. A new key must be unique across both tables.
    RothAct.LoadSettings(aINIFile, s);
}

void TBPPaycheckOptions::SaveSettings(TCustomIniFile& aINIFile, const QString& aSection)
{
    const QString s = aSection + PaycheckSuffix;
    Fields(s).Save(aINIFile);
    if (DeferralCaptionType == bpdctManual)
    {
        aINIFile.WriteString(s, u"DeferralCaptionManualYes"_s, EncodeINIValue(DeferralCaptionManualYes));
        aINIFile.WriteString(s, u"DeferralCaptionManualNo"_s, EncodeINIValue(DeferralCaptionManualNo));
    }
    else
    {
        // With the keys gone, the next load finds no stored caption and restores the built-in
        // sentences. Manual wording therefore does not survive saving with automatic captions and
        // loading again.
        aINIFile.DeleteKey(s, u"DeferralCaptionManualYes"_s);
        aINIFile.DeleteKey(s, u"DeferralCaptionManualNo"_s);
    }
    WriteDoubles(aINIFile, s + u"-Contrib Rates"_s, ContribValues);
    RothAct.SaveSettings(aINIFile, s);
}

int TBPPaycheckOptions::ColumnCount() const
{
    // Counts columns from the settings alone, before any hiding for a participant. A normal layout
    // with its defaults gives 6 values plus the current and the maximum contribution, 8 in all; a
    // short one gives 4 + 2 = 6.
    return ContribValues.Count() + (ShowCurrentContrib ? 1 : 0) + (ShowMaxContrib ? 1 : 0);
}

QString TBPPaycheckOptions::GetIncreaseDescrip(bool aHasRoth) const
{
    // Holds the account phrase until the first clause that can use it. Without a Roth account the
    // pre-tax account is named exactly once: in the immediate clause if there is one, otherwise in
    // the annual clause. The trailing space belongs to the phrase, because the patterns put the
    // next word directly after its marker.
    QString r = aHasRoth ? QString() : u"to the pre-tax account "_s;
    QString s = u"\"Auto-Inc.\" is defined as"_s;
    // An immediate increase of zero or less drops the whole clause, and the sentence goes straight
    // on to the yearly increase.
    if (ImmediateInc > 0)
    {
        s = u"%1 immediately increasing the current contribution %2by %3, then"_s.arg(
            s, r, FormatTrimmedPercent(ImmediateInc, 4));
        // The phrase is used up here, so the annual clause below does not repeat the account.
        r.clear();
    }
    s = u"%1 increasing the contribution %2annually with each raise by %3"_s.arg(
        s, r, FormatTrimmedPercent(AnnualIncPercent, 4));
    if (IncContribForYears)
        s = u"%1 for %2 years"_s.arg(s).arg(NumYearsIncContrib);
    if (AutoIncHasMaxContrib)
        s = u"%1, with a maximum contribution of %2"_s.arg(s, FormatTrimmedPercent(AutoIncMaxContrib, 4));
    s += u'.';
    // With a Roth account the phrase was empty from the start, so a separate sentence says which
    // account the increase goes to.
    if (aHasRoth)
    {
        if (AutoIncAct == bpaiaBoth)
            s = u"%1 The increase is applied to both the %2 and %3 account."_s.arg(s, u"pre-tax"_s, u"Roth"_s);
        else
            s = u"%1 The increase is applied only to the %2 account."_s.arg(s, AutoIncAct == bpaiaPreTax ? u"pre-tax"_s
                                                                                                         : u"Roth"_s);
    }
    return s;
}

// ---------------------------------------------------------- TBPProjectionOptions

TBPProjectionOptions::TBPProjectionOptions()
{
    Rates.SetDuplicates(dupIgnore);
}

void TBPProjectionOptions::Assign(const TBPProjectionOptions& aOther)
{
    ShowRetireYearDetails = aOther.ShowRetireYearDetails;
    StartOnNewPage = aOther.StartOnNewPage;
    ShowRetireYear = aOther.ShowRetireYear;
    Rates.Assign(aOther.Rates);
    Years.Assign(aOther.Years);
    DisplayBothAtRetire = aOther.DisplayBothAtRetire;
    RemoveYearsCloseToRetire = aOther.RemoveYearsCloseToRetire;
    UseEmployerRaises1 = aOther.UseEmployerRaises1;
    AnnualRaise = aOther.AnnualRaise;
    AbrAccumROR = aOther.AbrAccumROR;
    ShowNonRetireYears = aOther.ShowNonRetireYears;
    ValueFormat = aOther.ValueFormat;
    RothAccumValueOption = aOther.RothAccumValueOption;
    DisplayMethod = aOther.DisplayMethod;
    AccumType = aOther.AccumType;
    AbridgeAccumType = aOther.AbridgeAccumType;
}

namespace {

TConfigFields ProjectionFields(TBPProjectionOptions& o, const QString& s, TBPReportDefaultType aType)
{
    // aType serves only for defaults here. Grid and chart together at retirement start switched on
    // for the normal and simple types, the non-retirement years start switched off for the short
    // type, and the graphical type starts with display method 1. A stored display code outside 0
    // to 2 still reads as 0, whatever the type.
    return {
        {s, u"ShowRetireYearDetails"_s, o.ShowRetireYearDetails, true},
        {s, u"NewPage"_s, o.StartOnNewPage, false},
        {s, u"ShowRetireYear"_s, o.ShowRetireYear, true},
        {s, u"ShowBothAtRetire"_s, o.DisplayBothAtRetire, aType == rdtNormal || aType == rdtSimple},
        NumberField(s, u"RemoveYearsCloseToRetire"_s, o.RemoveYearsCloseToRetire, 0.25),
        {s, u"UseEmployerRaises"_s, o.UseEmployerRaises1, true},
        NumberField(s, u"AnnualRaise"_s, o.AnnualRaise, 3.0),
        NumberField(s, u"AbrAccumROR"_s, o.AbrAccumROR, 0.0),
        {s, u"ShowNonRetireYears"_s, o.ShowNonRetireYears, aType != rdtShort},
        // Written for older readers; loading always takes ",0".
        TConfigField::Custom(
            s, u"ValueFormat"_s, {},
            [&o, s](TCustomIniFile& aINIFile) { aINIFile.WriteString(s, u"ValueFormat"_s, o.ValueFormat); }),
        EnumField(s, u"RothAccumDisplay"_s, o.RothAccumValueOption, 0, 1, 0),
        EnumField(s, u"ReportDisplayMethod"_s, o.DisplayMethod, aType == rdtGraphical ? 1 : 0, 2, 0),
        EnumField(s, u"AccumType"_s, o.AccumType, 0, 2, 0),
        EnumField(s, u"AbridgeAccumType"_s, o.AbridgeAccumType, 0, 1, 0),
    };
}

void DefaultProjectionRates(TPayoutRates& aRates, TBPReportDefaultType aType)
{
    // All rates start with both flags off. The next line adds 8 again, which both lists already
    // contain, so TPayoutRates::Add finds the entry and turns its two flags on without making a
    // second row.
    aRates.AssignFromArray(aType == rdtShort ? std::vector<double>{6, 8, 10} : std::vector<double>{0, 2, 4, 6, 8, 10},
                           false, false);
    aRates.Add(true, true, 8);
}

}   // namespace

void TBPProjectionOptions::LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection,
                                        TBPReportDefaultType aType)
{
    const QString s = aSection + u"-Projections"_s;
    ProjectionFields(*this, s, aType).Load(aINIFile);
    ValueFormat = u",0"_s;

    const QString rates = s + u"-Growth Rates"_s;
    Rates.Clear();
    const int rateCount = ReadCount(aINIFile, rates);
    // With the key missing the count stays -1, so the loop below does not run after the defaults
    // are set. A stored 0 skips both and leaves the list empty.
    if (rateCount == -1)
        DefaultProjectionRates(Rates, aType);
    for (int i = 0; i < rateCount; ++i)
    {
        const double rate = aINIFile.ReadFloat(rates, ItemKey(i), 0);
        // Zero is a valid growth rate, and a missing item reads as 0; negative and non-finite
        // values are left out.
        if (rate < 0 || !std::isfinite(rate))
            continue;
        // For entries without stored flags only the last one counts as included, in both uses.
        // "Last" goes by the stored position: of three rates without flags, the one at Item2 is
        // switched on.
        const bool last = i == rateCount - 1;
        const bool ctw = aINIFile.ReadBool(rates, u"IncludeCTW"_s + QString::number(i), last);
        const bool payout = aINIFile.ReadBool(rates, u"IncludePayout"_s + QString::number(i), last);
        Rates.Add(ctw, payout, rate);
    }

    const QString years = s + u"-Growth Years"_s;
    Years.Clear();
    const int yearCount = ReadCount(aINIFile, years);
    // Without stored years a short layout gets none and the other types get 5 and 10. A stored
    // count of 0 means no years for any type.
    if (yearCount == -1)
    {
        if (aType != rdtShort)
        {
            Years.Add(5);
            Years.Add(10);
        }
    }
    for (int i = 0; i < yearCount; ++i)
        Years.Add(aINIFile.ReadInteger(years, ItemKey(i), 0));
}

void TBPProjectionOptions::SaveSettings(TCustomIniFile& aINIFile, const QString& aSection)
{
    const QString s = aSection + u"-Projections"_s;
    // The table needs a report type to be built, but uses it only for defaults, so rdtNormal does
    // here for a layout of any type.
    ProjectionFields(*this, s, rdtNormal).Save(aINIFile);

    const QString rates = s + u"-Growth Rates"_s;
    aINIFile.EraseSection(rates);
    aINIFile.WriteInteger(rates, CountKey, Rates.Count());
    for (int i = 0; i < Rates.Count(); ++i)
    {
        aINIFile.WriteFloat(rates, ItemKey(i), Rates[i]->Rate());
        aINIFile.WriteBool(rates, u"IncludePayout"_s + QString::number(i), Rates[i]->IncludeInPayout());
        aINIFile.WriteBool(rates, u"IncludeCTW"_s + QString::number(i), Rates[i]->IncludeInCTW());
    }

    const QString years = s + u"-Growth Years"_s;
    aINIFile.EraseSection(years);
    aINIFile.WriteInteger(years, CountKey, Years.Count());
    for (int i = 0; i < Years.Count(); ++i)
        aINIFile.WriteInteger(years, ItemKey(i), Years[i]);
}

// Not the opposite of ShowingChart: both hold when the method is bprdmBoth, and
// DisplayBothAtRetire makes both true even if the method names just one of them.
bool TBPProjectionOptions::ShowingGrid() const
{
    return DisplayMethod == bprdmGrid || DisplayMethod == bprdmBoth || DisplayBothAtRetire;
}

bool TBPProjectionOptions::ShowingChart() const
{
    return DisplayMethod == bprdmChart || DisplayMethod == bprdmBoth || DisplayBothAtRetire;
}

bool TBPProjectionOptions::AccumLeftColumnIsYears() const
{
    // True only for the abridged table with one rate of return, whose rows are then the years; in
    // the other layouts the left column holds something else.
    return AccumType == artAbridged && AbridgeAccumType == aatOneRORDiffYears;
}

// Reduces an abridged projection to one varying dimension. With different rates the extra years go
// and the retirement year is forced on; with different years the rates shrink to AbrAccumROR
// alone. It overwrites the lists of this object, so saving afterwards stores the reduced ones.
// Other accumulation types are left untouched.
void TBPProjectionOptions::ConfigAbrAvalues()
{
    if (AccumType != artAbridged)
        return;
    if (AbridgeAccumType == aatOneYearDiffRORs)
    {
        Years.Clear();
        ShowRetireYear = true;
    }
    else
    {
        Rates.Clear();
        // The single rate is marked for the CTW use but not for payout.
        Rates.Add(true, false, AbrAccumROR);
    }
}

// ---------------------------------------------------------- TBPCostToWaitOptions

TBPCostToWaitOptions::TBPCostToWaitOptions() = default;

void TBPCostToWaitOptions::Assign(const TBPCostToWaitOptions& aOther)
{
    ShowCostToWait = aOther.ShowCostToWait;
    DisplayMethod = aOther.DisplayMethod;
    Years.Assign(aOther.Years);
}

namespace {

TConfigFields CostToWaitFields(TBPCostToWaitOptions& o, const QString& s)
{
    return {
        {s, u"ShowCostToWait"_s, o.ShowCostToWait, true},
        EnumField(s, u"DisplayMethod"_s, o.DisplayMethod, 0, 1, 0),
    };
}

}   // namespace

void TBPCostToWaitOptions::LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection,
                                        TBPReportDefaultType /*aType*/)
{
    const QString s = aSection + u"-CostToWait"_s;
    CostToWaitFields(*this, s).Load(aINIFile);
    Years.Clear();
    // This list is stored differently from the others: the count lies in the group's own section
    // and the items in a second one, numbered from 1. For "Main" that is Count in
    // "Main-CostToWait" and Item1 onwards in "Main-CostToWait_Years". SaveSettings must keep to
    // the same numbering.
    const int count = ReadCount(aINIFile, s);
    if (count == -1)
        Years.AssignFromArray({0.5, 1, 2, 5});
    const QString years = s + u"_Years"_s;
    for (int i = 1; i <= count; ++i)
    {
        // A missing item reads as -1 and fails the test below, so gaps are dropped and do not turn
        // into a wait of zero years. Fractions are allowed, as in the default of half a year.
        const double value = aINIFile.ReadFloat(years, ItemKey(i), -1);
        if (value > 0 && std::isfinite(value))
            Years.Add(value);
    }
    Years.Sort();
}

void TBPCostToWaitOptions::SaveSettings(TCustomIniFile& aINIFile, const QString& aSection)
{
    const QString s = aSection + u"-CostToWait"_s;
    CostToWaitFields(*this, s).Save(aINIFile);
    aINIFile.WriteInteger(s, CountKey, Years.Count());
    const QString years = s + u"_Years"_s;
    for (int i = 0; i < Years.Count(); ++i)
        aINIFile.WriteFloat(years, ItemKey(i + 1), Years.Values(i));
}

// -------------------------------------------------------------- TBPChartSettings

void TBPChartSettings::Assign(const TBPChartSettings& aOther)
{
    ShowHorzLines = aOther.ShowHorzLines;
    ShowLinesInFront = aOther.ShowLinesInFront;
    ChartHeight = aOther.ChartHeight;
}

void TBPChartSettings::LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection)
{
    const QString s = aSection + u"-Chart"_s;
    // The member's present value is the default, so a missing key leaves the setting as it was
    // before the load.
    ShowHorzLines = aINIFile.ReadBool(s, u"ShowHorzInChart"_s, ShowHorzLines);
    ShowLinesInFront = aINIFile.ReadBool(s, u"ShowLinesInFront"_s, ShowLinesInFront);
    // The height is fixed at each load; the value that SaveSettings writes is not read back.
    ChartHeight = 2.1;
}

void TBPChartSettings::SaveSettings(TCustomIniFile& aINIFile, const QString& aSection)
{
    const QString s = aSection + u"-Chart"_s;
    aINIFile.WriteBool(s, u"ShowHorzInChart"_s, ShowHorzLines);
    aINIFile.WriteBool(s, u"ShowLinesInFront"_s, ShowLinesInFront);
    aINIFile.WriteFloat(s, u"ChartHeight"_s, ChartHeight);
}

// -------------------------------------------------------------- TBPPayoutOptions

TBPPayoutOptions::TBPPayoutOptions(const TBPReportLayout& aLayout) : FLayout(aLayout)
{
    // The layout is still being constructed when it passes itself in, so this constructor may keep
    // the reference but must not read anything through it.
    Rates.SetDuplicates(dupIgnore);
}

void TBPPayoutOptions::Assign(const TBPPayoutOptions& aOther)
{
    // FLayout is not copied: a reference cannot be rebound, and IncludePayout has to ask the
    // projections of the layout that owns this object, not those of the source.
    StartOnNewPage = aOther.StartOnNewPage;
    LifeExpectMethod = aOther.LifeExpectMethod;
    LifeExpectYears = aOther.LifeExpectYears;
    LifeExpectAge = aOther.LifeExpectAge;
    InflationRate = aOther.InflationRate;
    FPayoutMethodVisible = aOther.FPayoutMethodVisible;
    Rates.Assign(aOther.Rates);
    DisplayMethod = aOther.DisplayMethod;
}

namespace {

const QString OlderPrintingSection = u"Batch Paycheck Printing"_s;

TConfigFields PayoutFields(TBPPayoutOptions& o, const QString& s, TBPReportDefaultType aType, int aLifeMethod,
                           double aLifeYears, double aLifeAge)
{
    return {
        {s, u"NewPage"_s, o.StartOnNewPage, false},
        EnumField(s, u"LifeExpectMethod"_s, o.LifeExpectMethod, aLifeMethod, 2, 0),
        NumberField(s, u"LifeExpectYears"_s, o.LifeExpectYears, aLifeYears),
        NumberField(s, u"LifeExpectAge"_s, o.LifeExpectAge, aLifeAge),
        NumberField(s, u"InflationRate"_s, o.InflationRate, 3.0),
        EnumField(s, u"DisplayMethod"_s, o.DisplayMethod, aType == rdtGraphical ? 1 : 0, 2, 0),
    };
}

}   // namespace

void TBPPayoutOptions::LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection, TBPReportDefaultType aType,
                                    const TCustomIniFile* aAgentSettings)
{
    int lifeMethod = bplemIRSTables;
    double lifeYears = 30.0;
    double lifeAge = 95.0;
    // The life expectancy comes from the layout's own keys, then from the agent's older printing
    // settings, then from the built-in values. If the agent's text has LifeMethod 1 and LifeYears
    // 25 and the layout has neither key, the layout gets 1 and 25; a LifeExpectYears of 20 in the
    // layout still wins. Null settings, or settings without the section, leave the IRS tables, 30
    // years and age 95.
    if (aAgentSettings && aAgentSettings->SectionExists(OlderPrintingSection))
    {
        const int method = aAgentSettings->ReadInteger(OlderPrintingSection, u"LifeMethod"_s, bplemIRSTables);
        lifeMethod = method >= 0 && method <= 2 ? method : 0;
        const double years = aAgentSettings->ReadFloat(OlderPrintingSection, u"LifeYears"_s, 30.0);
        lifeYears = std::isfinite(years) ? years : 30.0;
        const double age = aAgentSettings->ReadFloat(OlderPrintingSection, u"LifeAge"_s, 95.0);
        lifeAge = std::isfinite(age) ? age : 95.0;
    }
    const QString s = aSection + u"-Payout"_s;
    PayoutFields(*this, s, aType, lifeMethod, lifeYears, lifeAge).Load(aINIFile);
    // Each method has its own key ending in its ordinal, so the order of the methods is part of
    // the stored format. In a layout without these keys only bppmDepleteInflation is shown.
    for (int m = 0; m < BPPayoutMethodCount; ++m)
        FPayoutMethodVisible[static_cast<std::size_t>(m)] =
            aINIFile.ReadBool(s, u"PayoutMethod"_s + QString::number(m), m == bppmDepleteInflation);
    ReadDoubles(aINIFile, s + u"-Payout Rates"_s, Rates,
                aType == rdtShort ? std::vector<double>{2, 4, 6} : std::vector<double>{0, 2, 4, 6, 8});
}

void TBPPayoutOptions::SaveSettings(TCustomIniFile& aINIFile, const QString& aSection)
{
    const QString s = aSection + u"-Payout"_s;
    // The type and the three life expectancy values only fill the table's default parameters; what
    // is saved comes from the members.
    PayoutFields(*this, s, rdtNormal, 0, 30.0, 95.0).Save(aINIFile);
    for (int m = 0; m < BPPayoutMethodCount; ++m)
        aINIFile.WriteBool(s, u"PayoutMethod"_s + QString::number(m),
                           FPayoutMethodVisible[static_cast<std::size_t>(m)]);
    WriteDoubles(aINIFile, s + u"-Payout Rates"_s, Rates);
}

bool TBPPayoutOptions::IncludePayout() const
{
    // The payout builds on the projection's retirement-year figures, so it needs the expanded
    // table with those details shown, and at least one visible method. Changing the projection
    // options can therefore remove the payout without any change in this group.
    const TBPProjectionOptions& projections = FLayout.Projections();
    if (projections.AccumType != artExpanded || !projections.ShowRetireYearDetails)
        return false;
    for (bool visible : FPayoutMethodVisible)
        if (visible)
            return true;
    return false;
}

// ------------------------------------------------------------ TBPRetireAgeConfig

void TBPRetireAgeConfig::Assign(const TBPRetireAgeConfig& aOther)
{
    RetireAgeMethod = aOther.RetireAgeMethod;
    CustomRetireAge = aOther.CustomRetireAge;
    SkipRetiredClients = aOther.SkipRetiredClients;
    CloseToRetireAction = aOther.CloseToRetireAction;
}

namespace {

TConfigFields RetireAgeFields(TBPRetireAgeConfig& o, const QString& s)
{
    return {
        EnumField(s, u"RetireAgeMethod"_s, o.RetireAgeMethod, 0, 2, 0),
        {s, u"SkipRetiredClients"_s, o.SkipRetiredClients, true},
        EnumField(s, u"CloseToRetireAction"_s, o.CloseToRetireAction, 0, 2, 0),
    };
}

}   // namespace

void TBPRetireAgeConfig::LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection)
{
    const QString s = aSection + u"-RetireAge"_s;
    RetireAgeFields(*this, s).Load(aINIFile);
    // Read outside the table because a number out of range goes to the nearest bound, not to a
    // default: 30 becomes 40, 90 becomes 85, and a missing key gives 65.
    CustomRetireAge = std::clamp(aINIFile.ReadInteger(s, u"CustomRetireAge"_s, 65), 40, 85);
}

void TBPRetireAgeConfig::SaveSettings(TCustomIniFile& aINIFile, const QString& aSection)
{
    const QString s = aSection + u"-RetireAge"_s;
    RetireAgeFields(*this, s).Save(aINIFile);
    aINIFile.WriteInteger(s, u"CustomRetireAge"_s, CustomRetireAge);
}

// --------------------------------------------------------------- TBPReportLayout

TBPReportLayout::TBPReportLayout(int aConfigID, const QString& aName)
    : TBasePELXConfig(aConfigID, aName), FPaycheck(std::make_unique<TBPPaycheckOptions>()),
      FProjections(std::make_unique<TBPProjectionOptions>()), FChartSettings(std::make_unique<TBPChartSettings>()),
      FPayout(std::make_unique<TBPPayoutOptions>(*this)), FCostToWait(std::make_unique<TBPCostToWaitOptions>()),
      FRetireAge(std::make_unique<TBPRetireAgeConfig>())
{}

TBPReportLayout::~TBPReportLayout() = default;

QString TBPReportLayout::MainSection()
{
    return u"Main"_s;
}

void TBPReportLayout::LoadFromINI(TMemIniFile& aINIFile)
{
    // The stored text does not record the report type, so a key missing from a saved layout takes
    // the default of the normal type, even if the layout began as a built-in short one.
    LoadSettings(aINIFile, MainSection(), rdtNormal);
}

void TBPReportLayout::SaveToINI(TMemIniFile& aINIFile)
{
    SaveSettings(aINIFile, MainSection());
}

void TBPReportLayout::Assign(const TBPReportLayout& aSettings)
{
    TPELXConfigItem::Assign(aSettings);
    // The groups are copied value by value into this layout's own objects. The objects stay in
    // place, so references to them remain valid and the payout group keeps pointing to this
    // layout.
    FPayout->Assign(*aSettings.FPayout);
    FCostToWait->Assign(*aSettings.FCostToWait);
    FChartSettings->Assign(*aSettings.FChartSettings);
    FProjections->Assign(*aSettings.FProjections);
    FPaycheck->Assign(*aSettings.FPaycheck);
    FRetireAge->Assign(*aSettings.FRetireAge);
}

void TBPReportLayout::LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection,
                                   TBPReportDefaultType aReportDefaultType)
{
    // Takes the older life expectancy defaults from the running program's settings; the overload
    // with four parameters lets the caller name another source or none.
    LoadSettings(aINIFile, aSection, aReportDefaultType, AgentSettingsText());
}

void TBPReportLayout::LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection,
                                   TBPReportDefaultType aReportDefaultType, const TCustomIniFile* aAgentSettings)
{
    // Each group reads its own sections and none looks at another group while loading, so the
    // order of these calls is free.
    FPaycheck->LoadSettings(aINIFile, aSection, aReportDefaultType);
    FProjections->LoadSettings(aINIFile, aSection, aReportDefaultType);
    FCostToWait->LoadSettings(aINIFile, aSection, aReportDefaultType);
    FChartSettings->LoadSettings(aINIFile, aSection);
    FPayout->LoadSettings(aINIFile, aSection, aReportDefaultType, aAgentSettings);
    FRetireAge->LoadSettings(aINIFile, aSection);
}

void TBPReportLayout::SaveSettings(TCustomIniFile& aINIFile, const QString& aSection)
{
    FPaycheck->SaveSettings(aINIFile, aSection);
    FProjections->SaveSettings(aINIFile, aSection);
    FCostToWait->SaveSettings(aINIFile, aSection);
    FChartSettings->SaveSettings(aINIFile, aSection);
    FPayout->SaveSettings(aINIFile, aSection);
    FRetireAge->SaveSettings(aINIFile, aSection);
}

const TCustomIniFile* AgentSettingsText()
{
    TConfig* config = GetConfig();
    // Null when there is no configuration; TBPPayoutOptions::LoadSettings accepts that and uses
    // its built-in life expectancy.
    return config ? config->INIFile() : nullptr;
}

std::unique_ptr<TBPReportLayout> NewBuiltInLayout(TBPReportDefaultType aType, int aConfigID)
{
    auto layout = std::make_unique<TBPReportLayout>(aConfigID, BPReportDefaultTypeName(aType));
    // Loading from empty text makes each key count as missing, so the layout consists of the
    // defaults for its type. The agent's settings are still consulted, so an older life expectancy
    // choice reaches the built-in layouts too.
    TMemIniFile empty;
    layout->LoadSettings(empty, TBPReportLayout::MainSection(), aType);
    return layout;
}

// -------------------------------------------------------------- TBPReportLayouts

namespace {

const QString LegacySection = u"BatchPaycheck"_s;
const QString LegacyPrefix = u"BatchPaycheck_"_s;

}   // namespace

void TBPReportLayouts::LoadSettings(const TCustomIniFile& aINIFile)
{
    Clear();
    // The older format numbers its layouts from 1: Count in "BatchPaycheck", then
    // "BatchPaycheck_1", "BatchPaycheck_2" and so on. A missing count reads as 0 and leaves the
    // list empty, which StoreInitialLayouts takes to mean that there is nothing to migrate.
    const int count = aINIFile.ReadInteger(LegacySection, CountKey, 0);
    for (int n = 1; n <= count; ++n)
    {
        const QString section = LegacyPrefix + QString::number(n);
        const QString name = aINIFile.ReadString(section, u"Name"_s, u"Default"_s);
        TBPReportLayout* layout = Add(NewID(), name);
        // The agent's settings text is the older one itself.
        layout->LoadSettings(aINIFile, section, rdtNormal, &aINIFile);
    }
}

void TBPReportLayouts::RemoveFromINIFile(TCustomIniFile& aINIFile)
{
    // Only the count leaves the main section; its other keys stay. The layouts' sections are found
    // by prefix, because each layout spreads over several, such as "BatchPaycheck_1-Paycheck" and
    // "BatchPaycheck_1-Payout".
    aINIFile.DeleteKey(LegacySection, CountKey);
    QStringList sections;
    aINIFile.ReadSections(sections);
    for (int i = sections.size() - 1; i >= 0; --i)
        if (sections[i].startsWith(LegacyPrefix, Qt::CaseInsensitive))
            aINIFile.EraseSection(sections[i]);
}

void TBPReportLayouts::AddBuiltInLayouts()
{
    // The order here is the order in which StoreInitialLayouts saves them.
    for (TBPReportDefaultType type : {rdtNormal, rdtSimple, rdtNoGraphics, rdtGraphical, rdtShort})
    {
        std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(type, NewID());
        TObjectList<TBPReportLayout>::Add(std::move(layout));
    }
}

namespace {

// Names are unique within a kind and hold at most 50 characters: older
// settings could keep two layouts of one name, which would refuse the
// second row. A repeated name gets " 2", " 3", ... .
QString UniqueLayoutName(const QString& aName, const TPELXConfigItems& aTaken)
{
    constexpr int MaxName = 50;
    const QString base = aName.left(MaxName);
    QString name = base;
    for (int n = 2; aTaken.ByName(name); ++n)
    {
        const QString suffix = u" "_s + QString::number(n);
        // The suffix goes onto the original base each time, not onto the previous attempt, so a
        // third "Default" becomes "Default 3" and not "Default 2 3". The base is shortened to make
        // room: a name of 50 characters keeps its first 48 before " 2" and 47 before " 10".
        name = base.left(MaxName - suffix.size()) + suffix;
    }
    return name;
}

}   // namespace

// Fills the store on first use. True means that older layouts were moved over; false covers both a
// store that already had layouts, where nothing is changed, and one that received the built-in
// layouts.
bool StoreInitialLayouts(TdmPELXConfigs& aDM, TCustomIniFile& aAgentSettings)
{
    TPELXConfigItems stored(pcitContribAnalysis);
    aDM.LoadConfigList(stored);
    if (stored.Count() > 0)
        return false;
    TBPReportLayouts layouts;
    layouts.LoadSettings(aAgentSettings);
    const bool migrating = layouts.Count() > 0;
    if (!migrating)
        layouts.AddBuiltInLayouts();
    for (TBPReportLayout* layout : layouts)
    {
        // The name has to be settled before SaveConfig writes the row. Adding each saved layout to
        // the list makes the next one compare against it, so two older layouts called "Default"
        // are stored as "Default" and "Default 2".
        layout->UpdateConfigName(UniqueLayoutName(layout->Name(), stored));
        aDM.SaveConfig(pcitContribAnalysis, *layout);
        stored.Add(layout->ConfigID(), layout->Name());
    }
    // The older sections go only once every layout is stored.
    if (migrating)
        TBPReportLayouts::RemoveFromINIFile(aAgentSettings);
    return migrating;
}
