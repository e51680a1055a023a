#pragma once
// The contribution-analysis report layout (TBPReportLayout): every option
// that shapes one Batch Paycheck report (the paycheck columns and the
// contribution values, the deferral election, the Roth account, the
// accumulation projection, the cost of waiting, the chart, the retirement
// distributions and the retirement age of each participant). A layout is a
// named configuration of kind pcitContribAnalysis and keeps itself as INI
// text in ConfigInfo.Data, with the section prefix "Main":
//
//   TBPReportLayout layout(-1, u"Default"_s);
//   layout.LoadSettings(emptyIni, u"Main"_s, rdtShort);   // the "Short" layout
//   QString text = layout.SaveConfigText();
//
// Rates, raises and increases are doubles in percent (5.0 = 5%); tier
// amounts are Currency. A stored number outside its range reads as the
// value the option names for that case; a missing key takes the default of
// the layout's default type; a list takes its defaults only when its
// "Count" is missing. Loading replaces every value (lists are cleared
// first), so a layout can be reloaded in place.
#include "batch/PELXConfigs.h"
#include "core/ConfigFields.h"
#include "core/TypedLists.h"
#include "core/types/Currency.h"
#include "core/types/ObjectList.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class TCustomIniFile;
class TdmPELXConfigs;

enum TBPReportDefaultType
{
    rdtNormal,
    rdtSimple,
    rdtNoGraphics,
    rdtGraphical,
    rdtShort
};
enum TBPDeferralCaptionType
{
    bpdctAuto,
    bpdctManual
};
enum TBPTaxDisplayMethod
{
    bgtdmDetails,
    bgtdmTotal,
    bgtdmNone
};
enum TBPValuesToDisplay
{
    bpvtdPercentDollar,
    bpvtdDollarPercent,
    bpvtdPercent,
    bpvtdDollar
};
enum TBPContribValueType
{
    bpcvtAbsolute,
    bpcvtOffset
};
enum TBPContribValueAction
{
    bpcvaLeave,
    bpcvaRound,
    pbcvaRoundUp
};
enum TBPAutoIncAct
{
    bpaiaBoth,
    bpaiaPreTax,
    bpaiaRoth
};
enum TBPRothActIncContribOption
{
    bpraicoSplitValue,
    bpraicoAddValue,
    bpraicoRothOnly,
    bpraicoPreTaxOnly,
    bpraicoProportional
};
enum TBPProportionalIncOption
{
    bppioPreTax,
    bppioRoth,
    bppioEven
};
enum TBPRothContribChangeBasis
{
    bgrcibAllSame,
    bgrciIncome,
    bgrciAge
};
enum TBPReportDisplayMethod
{
    bprdmGrid,
    bprdmChart,
    bprdmBoth
};
enum TBPRothAccumBalance
{
    bprabWithPreTax,
    bprabShowBelowPreTax
};
enum TBPAccumReportType
{
    artExpanded,
    artNone,
    artAbridged
};
enum TBPAbridgeAccumType
{
    aatOneRORDiffYears,
    aatOneYearDiffRORs
};
enum TCostToWaitDisplayMethod
{
    ctwdmDollars,
    ctwdmPercent
};
enum TBPPayoutMethod
{
    bppmDepleteNoInflation,
    bppmRetainNoInflation,
    bppmDepleteInflation,
    bppmRetainInflation
};
inline constexpr int BPPayoutMethodCount = 4;
enum TBPLifeExpectMethod
{
    bplemIRSTables,
    bplemSpecifyYears,
    bplemSpecifyAge
};
enum TBGRetireAgeMethod
{
    bgramClientData,
    bgramSSNormal,
    bgramCustomAge
};
enum TBGCloseToRetireAction
{
    bgcraLeaveAlone,
    bgcraPush6Months,
    bgcraPush1Year
};

// The texts the layout editor shows for the values, in ordinal order.
// TBPReportDefaultType's are also the names of the built-in layouts.
extern const std::array<const char*, 5> BPReportDefaultTypeCaptions;
extern const std::array<const char*, 2> BPDeferralCaptionTypeCaptions;
extern const std::array<const char*, 3> BPTaxDisplayMethodCaptions;
extern const std::array<const char*, 4> BPValuesToDisplayCaptions;
extern const std::array<const char*, 2> BPContribValueTypeCaptions;
extern const std::array<const char*, 3> BPContribValueActionCaptions;
extern const std::array<const char*, 3> BPAutoIncActCaptions;
extern const std::array<const char*, 5> BPRothActIncContribOptionCaptions;
extern const std::array<const char*, 3> BPProportionalIncOptionCaptions;
extern const std::array<const char*, 3> BPRothContribChangeBasisCaptions;
extern const std::array<const char*, 3> BPLayoutDisplayMethodCaptions;
extern const std::array<const char*, 2> BPLayoutRothAccumBalanceCaptions;
extern const std::array<const char*, 3> BPAccumReportTypeCaptions;
extern const std::array<const char*, 2> BPAbridgeAccumTypeCaptions;
extern const std::array<const char*, 2> BPLayoutCostToWaitDisplayCaptions;
extern const std::array<const char*, 4> BPPayoutMethodCaptions;
extern const std::array<const char*, 3> BPLifeExpectMethodCaptions;
extern const std::array<const char*, 3> BGRetireAgeMethodCaptions;
extern const std::array<const char*, 3> BGCloseToRetireActionCaptions;

// The name of a built-in layout ("Default", "Simple", ...).
QString BPReportDefaultTypeName(TBPReportDefaultType aType);

// The employee contribution method of the plan model, by value (ecmDollar,
// ecmPercent); kept as an integer here so that the layout stays free of
// the plan headers.
inline constexpr int BPContribMethodDollar = 0;
inline constexpr int BPContribMethodPercent = 1;

// ------------------------------------------------------------------ payout rates

class TPayoutRate
{
public:
    TPayoutRate(double aRate, bool aIncludeInCTW, bool aIncludeInPayout)
        : FRate(aRate), FIncludeInCTW(aIncludeInCTW), FIncludeInPayout(aIncludeInPayout)
    {}
    double Rate() const { return FRate; }
    void SetRate(double aValue) { FRate = aValue; }
    // The rate is illustrated in the cost of waiting.
    bool IncludeInCTW() const { return FIncludeInCTW; }
    void SetIncludeInCTW(bool aValue) { FIncludeInCTW = aValue; }
    // The rate is used for the retirement distributions.
    bool IncludeInPayout() const { return FIncludeInPayout; }
    void SetIncludeInPayout(bool aValue) { FIncludeInPayout = aValue; }

private:
    double FRate = 0;
    bool FIncludeInCTW = false;
    bool FIncludeInPayout = false;
};

class TPayoutRates : public TObjectList<TPayoutRate>
{
public:
    explicit TPayoutRates(bool aSorted) : FSorted(aSorted) {}

    bool Sorted() const { return FSorted; }
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates aValue) { FDuplicates = aValue; }

    // A rate equal to aRate within 0.0001 takes the two flags and is
    // returned; otherwise a new rate is appended (and the list sorted
    // ascending when it is sorted).
    TPayoutRate* Add(bool aIncludeInCTW, bool aIncludeInPayout, double aRate);
    // Clears, then adds every value with the same two flags.
    void AssignFromArray(const std::vector<double>& aArray, bool aIncludeInPayout, bool aIncludeInCTW);
    void Assign(const TPayoutRates& aList);
    int IndexOfRate(double aRate) const;

private:
    bool FSorted;
    TDuplicates FDuplicates = dupIgnore;
};

// --------------------------------------------------------------- Roth tiers

// One tier of the Roth contribution changes: it covers the values above the
// previous tier's high value up to and including its own; the last tier
// covers everything above the one before it.
class TBaseContribTier
{
public:
    explicit TBaseContribTier(Currency aValue) : FHighValue(aValue) {}
    virtual ~TBaseContribTier() = default;
    TBaseContribTier(const TBaseContribTier&) = delete;
    TBaseContribTier& operator=(const TBaseContribTier&) = delete;

    void Init(Currency aValue) { FHighValue = aValue; }
    virtual void Assign(const TBaseContribTier& aItem);

    // Dollars of annual income or years of age.
    Currency HighValue() const { return FHighValue; }
    void SetHighValue(Currency aValue) { FHighValue = aValue; }
    TBPProportionalIncOption ProportionalIncOption() const { return FProportionalIncOption; }
    void SetProportionalIncOption(TBPProportionalIncOption aValue) { FProportionalIncOption = aValue; }

private:
    Currency FHighValue;
    TBPProportionalIncOption FProportionalIncOption = bppioPreTax;
};

class TBPRothChangeContribTier : public TBaseContribTier
{
public:
    using TBaseContribTier::TBaseContribTier;
    // Takes IncFundOption only from another Roth tier, then the base fields.
    void Assign(const TBaseContribTier& aItem) override;

    TBPRothActIncContribOption IncFundOption() const { return FIncFundOption; }
    void SetIncFundOption(TBPRothActIncContribOption aValue) { FIncFundOption = aValue; }

private:
    TBPRothActIncContribOption FIncFundOption = bpraicoSplitValue;
};

// The tier texts of the layout editor and the report, by basis.
QString ContribTierFirstItemDescrip(TBPRothContribChangeBasis aBasis, Currency aHigh);
QString ContribTierMidItemDescrip(TBPRothContribChangeBasis aBasis, Currency aLow, Currency aHigh);
QString ContribTierLastItemDescrip(TBPRothContribChangeBasis aBasis, Currency aLow);

template <class T>
class TBaseContribTiers : public TObjectList<T>
{
public:
    // A new tier with that high value, appended.
    T* Add(Currency aValue)
    {
        T* tier = new T(aValue);
        TObjectList<T>::Add(tier);
        return tier;
    }
    bool ValueExists(Currency aValue) const
    {
        for (const T* tier : *this)
            if (tier->HighValue() == aValue)
                return true;
        return false;
    }
    // With two or more tiers the first (the last one aside) whose high value
    // is not below aValue, else the last; with no tiers none.
    T* FindTier(Currency aValue) const
    {
        const int n = this->Count();
        if (n == 0)
            return nullptr;
        for (int i = 0; i < n - 1; ++i)
            if (!(this->Items(i)->HighValue() < aValue))
                return this->Items(i);
        return this->Items(n - 1);
    }
    void Sort()
    {
        TObjectList<T>::Sort([](const T& a, const T& b) { return a.HighValue() < b.HighValue(); });
    }
    QString GetItemDescrip(TBPRothContribChangeBasis aIncBasis, int aIndex) const
    {
        const int n = this->Count();
        if (n == 0)
            return QString();
        if (aIndex <= 0 || n == 1)
            return ContribTierFirstItemDescrip(aIncBasis, this->Items(0)->HighValue());
        if (aIndex >= n - 1)
            return ContribTierLastItemDescrip(aIncBasis, this->Items(n - 2)->HighValue());
        return ContribTierMidItemDescrip(aIncBasis, this->Items(aIndex - 1)->HighValue(),
                                         this->Items(aIndex)->HighValue());
    }
    // Income: 5,000 and 9,999,999; age: 50 and 99; the same for all: none.
    void InitDefaults(TBPRothContribChangeBasis aIncBasis)
    {
        this->Clear();
        if (aIncBasis == bgrciIncome)
        {
            Add(Currency(5000));
            Add(Currency(9999999));
        }
        else if (aIncBasis == bgrciAge)
        {
            Add(Currency(50));
            Add(Currency(99));
        }
    }
    void Assign(const TBaseContribTiers& aItems)
    {
        this->Clear();
        for (const T* tier : aItems)
            Add(tier->HighValue())->Assign(*tier);
    }
};

using TBPRothChangeContribTiers = TBaseContribTiers<TBPRothChangeContribTier>;

// ------------------------------------------------------------- option classes

// The Roth account options, kept in the paycheck section.
class TBPRothActOptions
{
public:
    TBPRothActOptions() = default;
    void Assign(const TBPRothActOptions& aOther);
    void LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection);
    void SaveSettings(TCustomIniFile& aINIFile, const QString& aSection);

    // The funding option (and the proportional option) for a participant:
    // the options' own, or those of the tier of the income or the age when
    // the contributions change by one of them.
    TBPRothActIncContribOption GetInfFundOption(TBPProportionalIncOption& aPropMethod, Currency aAnnualIncome,
                                                double aCurrAge) const;
    TBPRothActIncContribOption GetInfFundOption(Currency aAnnualIncome, double aCurrAge) const;

    // Include the Roth account in the comparison.
    bool Include1 = false;
    TBPRothActIncContribOption IncFundOption = bpraicoSplitValue;
    TBPValuesToDisplay DisplayValues = bpvtdPercentDollar;
    TBPProportionalIncOption ProportionalIncOption1 = bppioPreTax;
    TBPRothContribChangeBasis ContribChangeBasis = bgrcibAllSame;
    TBPRothChangeContribTiers ContribChangeIncomes;
    TBPRothChangeContribTiers ContribChangeAges;
};

class TBPPaycheckOptions
{
public:
    TBPPaycheckOptions();
    void Assign(const TBPPaycheckOptions& aOther);
    void LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection, TBPReportDefaultType aType);
    void SaveSettings(TCustomIniFile& aINIFile, const QString& aSection);

    // The number of contribution values, plus the current and the maximum
    // column when shown.
    int ColumnCount() const;
    // Offsets need a current contribution: absolute values while the
    // current contribution is not shown (the stored value is kept).
    TBPContribValueType ContribValueType() const { return ShowCurrentContrib ? FContribValueType : bpcvtAbsolute; }
    void SetContribValueType(TBPContribValueType aValue) { FContribValueType = aValue; }
    // The sentence that explains "Auto-Inc." in the report.
    QString GetIncreaseDescrip(bool aHasRoth) const;

    bool ShowSubMatchingWarning = true;
    bool ShowCurrentContrib = true;
    bool AllowAutoIncOnCurrContrib = true;
    bool HideLowerValuePaychecks = true;
    bool ShowMaxContrib = true;
    bool HideContribsAboveQuickMax = true;
    bool ShowNativeTHPinRed = true;
    bool ShowCurrentContribEvenIfAboveQuickMax = true;
    bool IncludeTHPFields = true;
    TBPValuesToDisplay PreTaxValuesToDisplay = bpvtdPercentDollar;
    TBPTaxDisplayMethod TaxDisplayMethod = bgtdmDetails;
    bool PrintTaxBracket = true;
    bool PrintTaxSavings = true;
    bool ShowElectionDeferal = false;
    TBPDeferralCaptionType DeferralCaptionType = bpdctAuto;
    bool ShowDeferralCatchupSeparate = true;
    bool ShowCatchupOnlyForEligibleClients = true;
    bool DeferralShowSeparateRothElection = true;
    bool DeferralIncludePercentAndDollar = true;
    QString DeferralCaptionManualYes;
    QString DeferralCaptionManualNo;
    bool ShowAnnualIncrease = false;
    TBPAutoIncAct AutoIncAct = bpaiaBoth;
    bool AutoIncPreTaxActIfNoRoth = true;
    double ImmediateInc = 1.0;
    double AnnualIncPercent = 1.0;
    bool IncContribForYears = true;
    int NumYearsIncContrib = 5;
    bool AutoIncHasMaxContrib = false;
    double AutoIncMaxContrib = 6.0;
    // BPContribMethodDollar or BPContribMethodPercent.
    int ContribMethod = BPContribMethodPercent;
    // Sorted, duplicates ignored.
    TDoubleList ContribValues{true};
    bool HideZeroValueFields = true;
    bool ShowFICAMedicareOnOneLine = true;
    TBPContribValueAction ContribValueAction = bpcvaLeave;
    TBPRothActOptions RothAct;

    static QString DefaultDeferralCaptionYes();
    static QString DefaultDeferralCaptionNo();

private:
    // The keys of the paycheck section.
    TConfigFields Fields(const QString& aSection);

    TBPContribValueType FContribValueType = bpcvtOffset;
};

class TBPProjectionOptions
{
public:
    TBPProjectionOptions();
    void Assign(const TBPProjectionOptions& aOther);
    void LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection, TBPReportDefaultType aType);
    void SaveSettings(TCustomIniFile& aINIFile, const QString& aSection);

    bool ShowingGrid() const;
    bool ShowingChart() const;
    bool AccumLeftColumnIsYears() const;
    // The abridged projection on a working copy: one retirement year and
    // several rates, or one rate (AbrAccumROR) and several years.
    void ConfigAbrAvalues();

    bool ShowRetireYearDetails = true;
    bool StartOnNewPage = false;
    bool ShowRetireYear = true;
    // Sorted, duplicates ignored.
    TPayoutRates Rates{true};
    // Sorted, duplicates ignored.
    TIntegerList Years{true};
    bool DisplayBothAtRetire = true;
    double RemoveYearsCloseToRetire = 0.25;
    bool UseEmployerRaises1 = true;
    double AnnualRaise = 3.0;
    double AbrAccumROR = 0.0;
    bool ShowNonRetireYears = true;
    // The number format of the projected values.
    QString ValueFormat = QStringLiteral(",0");
    TBPRothAccumBalance RothAccumValueOption = bprabWithPreTax;
    TBPReportDisplayMethod DisplayMethod = bprdmGrid;
    TBPAccumReportType AccumType = artExpanded;
    TBPAbridgeAccumType AbridgeAccumType = aatOneRORDiffYears;
};

class TBPCostToWaitOptions
{
public:
    TBPCostToWaitOptions();
    void Assign(const TBPCostToWaitOptions& aOther);
    void LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection, TBPReportDefaultType aType);
    void SaveSettings(TCustomIniFile& aINIFile, const QString& aSection);

    bool ShowCostToWait = true;
    TCostToWaitDisplayMethod DisplayMethod = ctwdmDollars;
    // Years of waiting, sorted after loading.
    TDoubleList Years{false};
};

class TBPChartSettings
{
public:
    TBPChartSettings() = default;
    void Assign(const TBPChartSettings& aOther);
    // The two Booleans read with their current values as defaults; the
    // height is always 2.1.
    void LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection);
    void SaveSettings(TCustomIniFile& aINIFile, const QString& aSection);

    bool ShowHorzLines = true;
    bool ShowLinesInFront = false;
    double ChartHeight = 0;
};

class TBPReportLayout;

class TBPPayoutOptions
{
public:
    explicit TBPPayoutOptions(const TBPReportLayout& aLayout);
    void Assign(const TBPPayoutOptions& aOther);
    // Before its own keys it looks for the older settings of the agent
    // (section "Batch Paycheck Printing" of aAgentSettings, when given),
    // which replace the life-expectancy defaults.
    void LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection, TBPReportDefaultType aType,
                      const TCustomIniFile* aAgentSettings);
    void SaveSettings(TCustomIniFile& aINIFile, const QString& aSection);

    bool PayoutVisible(TBPPayoutMethod aMethod) const { return FPayoutMethodVisible[aMethod]; }
    void SetPayoutVisible(TBPPayoutMethod aMethod, bool aValue) { FPayoutMethodVisible[aMethod] = aValue; }
    // The expanded projection with retirement details and at least one
    // payout method shown.
    bool IncludePayout() const;

    bool StartOnNewPage = false;
    TBPLifeExpectMethod LifeExpectMethod = bplemIRSTables;
    double LifeExpectYears = 30.0;
    double LifeExpectAge = 95.0;
    double InflationRate = 3.0;
    // Sorted, duplicates ignored.
    TDoubleList Rates{true};
    TBPReportDisplayMethod DisplayMethod = bprdmGrid;

private:
    const TBPReportLayout& FLayout;
    std::array<bool, BPPayoutMethodCount> FPayoutMethodVisible{false, false, true, false};
};

class TBPRetireAgeConfig
{
public:
    TBPRetireAgeConfig() = default;
    void Assign(const TBPRetireAgeConfig& aOther);
    void LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection);
    void SaveSettings(TCustomIniFile& aINIFile, const QString& aSection);

    TBGRetireAgeMethod RetireAgeMethod = bgramClientData;
    // Years, 40 to 85 (a stored value outside is clamped).
    int CustomRetireAge = 65;
    bool SkipRetiredClients = true;
    TBGCloseToRetireAction CloseToRetireAction = bgcraLeaveAlone;
};

// ------------------------------------------------------------------- layout

class TBPReportLayout : public TBasePELXConfig
{
public:
    TBPReportLayout(int aConfigID, const QString& aName);
    ~TBPReportLayout() override;

    // The section prefix of layouts in ConfigInfo.
    static QString MainSection();

    void LoadFromINI(TMemIniFile& aINIFile) override;
    void SaveToINI(TMemIniFile& aINIFile) override;

    // Copies id, name and every option with its lists.
    void Assign(const TBPReportLayout& aSettings);
    // The six option groups from the sections of prefix aSection; missing
    // keys take the defaults of aReportDefaultType. The payout options look
    // for the agent's older life-expectancy settings in aAgentSettings
    // (AgentSettingsText() by default).
    void LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection, TBPReportDefaultType aReportDefaultType);
    void LoadSettings(const TCustomIniFile& aINIFile, const QString& aSection, TBPReportDefaultType aReportDefaultType,
                      const TCustomIniFile* aAgentSettings);
    void SaveSettings(TCustomIniFile& aINIFile, const QString& aSection);

    TBPPaycheckOptions& Paycheck() { return *FPaycheck; }
    const TBPPaycheckOptions& Paycheck() const { return *FPaycheck; }
    TBPProjectionOptions& Projections() { return *FProjections; }
    const TBPProjectionOptions& Projections() const { return *FProjections; }
    TBPChartSettings& ChartSettings() { return *FChartSettings; }
    const TBPChartSettings& ChartSettings() const { return *FChartSettings; }
    TBPPayoutOptions& Payout() { return *FPayout; }
    const TBPPayoutOptions& Payout() const { return *FPayout; }
    TBPCostToWaitOptions& CostToWait() { return *FCostToWait; }
    const TBPCostToWaitOptions& CostToWait() const { return *FCostToWait; }
    TBPRetireAgeConfig& RetireAge() { return *FRetireAge; }
    const TBPRetireAgeConfig& RetireAge() const { return *FRetireAge; }

private:
    std::unique_ptr<TBPPaycheckOptions> FPaycheck;
    std::unique_ptr<TBPProjectionOptions> FProjections;
    std::unique_ptr<TBPChartSettings> FChartSettings;
    std::unique_ptr<TBPPayoutOptions> FPayout;
    std::unique_ptr<TBPCostToWaitOptions> FCostToWait;
    std::unique_ptr<TBPRetireAgeConfig> FRetireAge;
};

// The agent's settings text of the settings container, or null when there
// is none.
const TCustomIniFile* AgentSettingsText();

// A built-in layout: loaded from an empty text with its default type, so
// that every value is that type's default.
std::unique_ptr<TBPReportLayout> NewBuiltInLayout(TBPReportDefaultType aType, int aConfigID);

// The layouts, and the reader of the layouts older versions kept in the
// agent's settings text (section "BatchPaycheck" and "BatchPaycheck_" + n).
class TBPReportLayouts : public TBasePELXConfigs<TBPReportLayout>
{
public:
    TBPReportLayouts() : TBasePELXConfigs<TBPReportLayout>(pcitContribAnalysis) {}

    // Clears, then adds every older layout with a temporary id.
    void LoadSettings(const TCustomIniFile& aINIFile);
    // Deletes the older layouts from the agent's settings text.
    static void RemoveFromINIFile(TCustomIniFile& aINIFile);
    // Adds the five built-in layouts, in the order of their default types,
    // with temporary ids.
    void AddBuiltInLayouts();
};

// When ConfigInfo holds no layout yet: stores the older layouts of the
// agent's settings text as new rows and removes them from it (true is
// returned: the agent's settings changed and are to be saved), or, when
// there are none, the five built-in layouts in their order.
bool StoreInitialLayouts(TdmPELXConfigs& aDM, TCustomIniFile& aAgentSettings);
