#pragma once
// The adviser's defaults for new clients, persons, pension and savings
// records and paychecks, and the defaults of the gap analysis (life
// expectancy, income need, payout method, tax method, Social Security
// start). Registered as "Default"; section "Default" of the settings text.
#include "core/Config.h"
#include "core/PensionTypes.h"
#include "core/SharedConsts.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QString>
#include <array>

class TConfigField;
class TConfigFields;
class TCustomIniFile;
class TfrmSetupDefaults;

class TDefaultSetup : public TBaseConfig
{
public:
    explicit TDefaultSetup(TMemIniFile* aIF);

    // Every key with its default and load rule, and the keys of earlier
    // versions ("LifeExpectValue", "TSPContribMethod").
    void LoadSettings(TMemIniFile& aINIFile) override;
    // Erases the section, then writes every value.
    void SaveSettings(TMemIniFile& aINIFile) override;

    // The default payout method of gap accounts: the stored one when the
    // gap settings offer it and aExcludeMethods does not hold it; otherwise
    // the first of a fixed preference order that qualifies, which is stored
    // as the new default; when none qualifies, the stored one unchanged.
    TRetirePayoutMethod GetGapPayoutMethod(const TRetirePayoutMethodSet& aExcludeMethods);
    // The same with the offered methods given.
    TRetirePayoutMethod GetGapPayoutMethod(const TRetirePayoutMethodSet& aExcludeMethods,
                                           const TRetirePayoutMethodSet& aActiveMethods);
    // Stores aValue unless aExcludeMethods holds it; then "Use Funds as
    // Needed" is stored, provided some method lies outside aExcludeMethods.
    void SetGapPayoutMethod(const TRetirePayoutMethodSet& aExcludeMethods, TRetirePayoutMethod aValue);
    // The stored payout method, as it is.
    TRetirePayoutMethod GapPayoutMethod() const { return FGapPayoutMethod; }
    // The default rate of return of a TSP fund; the G fund's for any value
    // that is no other fund.
    double GetDefaultTSPFund(TGFCSIFundType aIndex) const;

    bool UseNullDOB() const { return FUseNullDOB; }
    void SetUseNullDOB(bool aValue) { FUseNullDOB = aValue; }
    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime aValue) { FDOB = aValue; }
    double Inflation() const { return FInflation; }
    void SetInflation(double aValue) { FInflation = aValue; }
    int RetireAge() const { return FRetireAge; }
    void SetRetireAge(int aValue) { FRetireAge = aValue; }
    Word RetireMonth() const { return FRetireMonth; }
    void SetRetireMonth(Word aValue) { FRetireMonth = aValue; }
    TDateTime ChildDOB() const { return FChildDOB; }
    void SetChildDOB(TDateTime aValue) { FChildDOB = aValue; }
    TGender Gender() const { return FGender; }
    void SetGender(TGender aValue) { FGender = aValue; }
    bool FedMultipleJobs() const { return FFedMultipleJobs; }
    void SetFedMultipleJobs(bool aValue) { FFedMultipleJobs = aValue; }
    bool FedUsePre2020W4() const { return FFedUsePre2020W4; }
    void SetFedUsePre2020W4(bool aValue) { FFedUsePre2020W4 = aValue; }
    const QString& FedStatus() const { return FFedStatus; }
    void SetFedStatus(const QString& aValue) { FFedStatus = aValue; }
    TLifeExpectMethod LifeExpectMethod() const { return FLifeExpectMethod; }
    void SetLifeExpectMethod(TLifeExpectMethod aValue) { FLifeExpectMethod = aValue; }
    double LifeExpectAge() const { return FLifeExpectAge; }
    void SetLifeExpectAge(double aValue) { FLifeExpectAge = aValue; }
    double LifeExpectAddYears() const { return FLifeExpectAddYears; }
    void SetLifeExpectAddYears(double aValue) { FLifeExpectAddYears = aValue; }
    double LifeExpectPercent() const { return FLifeExpectPercent; }
    void SetLifeExpectPercent(double aValue) { FLifeExpectPercent = aValue; }
    int PayPerYear() const { return FPayPerYear; }
    void SetPayPerYear(int aValue) { FPayPerYear = aValue; }
    double Raises() const { return FRaises; }
    void SetRaises(double aValue) { FRaises = aValue; }
    double PercentOfIncome() const { return FPercentOfIncome; }
    void SetPercentOfIncome(double aValue) { FPercentOfIncome = aValue; }
    Currency Fed1040Deduct() const { return FFed1040Deduct; }
    void SetFed1040Deduct(Currency aValue) { FFed1040Deduct = aValue; }
    TSocialSecurityStartMethod SSStartMethod() const { return FSSStartMethod; }
    void SetSSStartMethod(TSocialSecurityStartMethod aValue) { FSSStartMethod = aValue; }
    double SSStartAge() const { return FSSStartAge; }
    void SetSSStartAge(double aValue) { FSSStartAge = aValue; }
    TSocialSecurityValueMethod SSValueMethod() const { return FSSValueMethod; }
    void SetSSValueMethod(TSocialSecurityValueMethod aValue) { FSSValueMethod = aValue; }
    double SSPercentOfCalc() const { return FSSPercentOfCalc; }
    void SetSSPercentOfCalc(double aValue) { FSSPercentOfCalc = aValue; }
    bool SSUseHistoricalMinRaises() const { return FSSUseHistoricalMinRaises; }
    void SetSSUseHistoricalMinRaises(bool aValue) { FSSUseHistoricalMinRaises = aValue; }
    double SSHistoricalMinRaises() const { return FSSHistoricalMinRaises; }
    void SetSSHistoricalMinRaises(double aValue) { FSSHistoricalMinRaises = aValue; }
    TDBFASMethod DBFASMethod() const { return FDBFASMethod; }
    void SetDBFASMethod(TDBFASMethod aValue) { FDBFASMethod = aValue; }
    bool QuickGapUsesFlatTax() const { return FQuickGapUsesFlatTax; }
    void SetQuickGapUsesFlatTax(bool aValue) { FQuickGapUsesFlatTax = aValue; }
    double GapFlatTax() const { return FGapFlatTax; }
    void SetGapFlatTax(double aValue) { FGapFlatTax = aValue; }
    TRetireTaxMethod GapAnalysisTaxMethod() const { return FGapAnalysisTaxMethod; }
    void SetGapAnalysisTaxMethod(TRetireTaxMethod aValue) { FGapAnalysisTaxMethod = aValue; }
    bool AnnuallyIncAddSavings() const { return FAnnuallyIncAddSavings; }
    void SetAnnuallyIncAddSavings(bool aValue) { FAnnuallyIncAddSavings = aValue; }
    double PreRetireRate() const { return FPreRetireRate; }
    void SetPreRetireRate(double aValue) { FPreRetireRate = aValue; }
    double RetireRate() const { return FRetireRate; }
    void SetRetireRate(double aValue) { FRetireRate = aValue; }
    double PayoutPercent() const { return FPayoutPercent; }
    void SetPayoutPercent(double aValue) { FPayoutPercent = aValue; }
    double LifeInsRothROR() const { return FLifeInsRothROR; }
    void SetLifeInsRothROR(double aValue) { FLifeInsRothROR = aValue; }
    double LifeInsRothFee() const { return FLifeInsRothFee; }
    void SetLifeInsRothFee(double aValue) { FLifeInsRothFee = aValue; }
    TRetireActDepMethod TSPContribMethod() const { return FTSPContribMethod; }
    void SetTSPContribMethod(TRetireActDepMethod aValue) { FTSPContribMethod = aValue; }
    // The TSP funds' default rates of return; the settings page writes them.
    double TSP_G() const { return FTSP[tspG]; }
    double TSP_F() const { return FTSP[tspF]; }
    double TSP_C() const { return FTSP[tspC]; }
    double TSP_S() const { return FTSP[tspS]; }
    double TSP_I() const { return FTSP[tspI]; }
    bool UseDefaultAccumRate() const { return FUseDefaultAccumRate; }
    void SetUseDefaultAccumRate(bool aValue) { FUseDefaultAccumRate = aValue; }
    double DefaultAccumRate() const { return FDefaultAccumRate; }
    void SetDefaultAccumRate(double aValue) { FDefaultAccumRate = aValue; }
    bool UseSlushFund() const { return FUseSlushFund; }
    void SetUseSlushFund(bool aValue) { FUseSlushFund = aValue; }
    double SlushFundThreshhold() const { return FSlushFundThreshhold; }
    void SetSlushFundThreshhold(double aValue) { FSlushFundThreshhold = aValue; }
    double SlushFundROR() const { return FSlushFundROR; }
    void SetSlushFundROR(double aValue) { FSlushFundROR = aValue; }
    double TaxWiseBracketTreshold() const { return FTaxWiseBracketTreshold; }
    void SetTaxWiseBracketTreshold(double aValue) { FTaxWiseBracketTreshold = aValue; }

private:
    friend class TfrmSetupDefaults;

    TConfigFields Fields();
    static TConfigField BlankKeyNumber(const QString& aKey, double& aMember, double aDefault);
    void LoadTSPContribMethod(const TCustomIniFile& aINIFile);

    bool FUseNullDOB = true;
    TDateTime FDOB;
    double FInflation = 3.0;
    int FRetireAge = 65;
    Word FRetireMonth = 6;
    TDateTime FChildDOB;
    TGender FGender = geFemale;
    bool FFedMultipleJobs = true;
    bool FFedUsePre2020W4 = true;
    QString FFedStatus = QStringLiteral("Married");
    TLifeExpectMethod FLifeExpectMethod = lemIRSTables;
    double FLifeExpectAge = 95.0;
    double FLifeExpectAddYears = 10.0;
    double FLifeExpectPercent = 60.0;
    int FPayPerYear = 12;
    double FRaises = 3.0;
    double FPercentOfIncome = 80.0;
    Currency FFed1040Deduct;
    TSocialSecurityStartMethod FSSStartMethod = sssmRetireAge;
    double FSSStartAge = 67.0;
    TSocialSecurityValueMethod FSSValueMethod = ssvmCalculate;
    double FSSPercentOfCalc = 100.0;
    bool FSSUseHistoricalMinRaises = true;
    double FSSHistoricalMinRaises = 2.5;
    TRetirePayoutMethod FGapPayoutMethod = rpmAsNeeded;
    TDBFASMethod FDBFASMethod = fasmExact;
    bool FQuickGapUsesFlatTax = false;
    double FGapFlatTax = 20.0;
    TRetireTaxMethod FGapAnalysisTaxMethod = rtmNone;
    bool FAnnuallyIncAddSavings = true;
    double FPreRetireRate = 6.0;
    double FRetireRate = 4.0;
    double FPayoutPercent = 4.0;
    double FLifeInsRothROR = 6.0;
    double FLifeInsRothFee = 1.0;
    TRetireActDepMethod FTSPContribMethod = radmPercentOfPay;
    std::array<double, 5> FTSP{4.497, 5.247, 9.66, 10.543, 6.398};   // by TGFCSIFundType
    bool FUseDefaultAccumRate = false;
    double FDefaultAccumRate = 6.0;
    bool FUseSlushFund = false;
    double FSlushFundThreshhold = 2.0;
    double FSlushFundROR = 2.0;
    double FTaxWiseBracketTreshold = 20.0;
};
