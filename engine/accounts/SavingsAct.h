#pragma once
// TSavingsAct: a person's savings account in a projection (an IRA, a
// brokerage account, any account the adviser enters with a balance,
// periodic deposits, a rate of return before and after retirement and a
// payout method). It may be an inherited IRA: before 2020 the inherited
// RMD table rule applies, after 2019 the ten-year rule, with the money
// taken out by dividing the balance over the years left, by an even amount
// that empties the account in the window, or by custom weights per year.
// When the late owner's birth year is known and the owner died on or after
// the required beginning date, no year of the window pays less than the
// law's yearly minimum (TenYearRuleRMD), whatever the chosen method.
//
// Before retirement the account accumulates pay date by pay date through
// its own TSavingsActAccumulator and TCashCalcRetireBalance; after
// retirement the cash-value account steps it month by month and asks
// CalcTenYearRuleDist for the inherited distribution.
//
//     TSavingsActs savings(&mgr);
//     TSavingsAct* ira = savings.AddDefault(7);     // "New Savings Account #1"
//     ira->SetBalance(Currency(100000));
//     ira->SetRMDMethod(2);                          // inherited
//     ira->SetYearInherited(2021);
//     ira->SetSecureActDistMethod(rsadDivide);
//     ira->RetireBalance();                          // accumulated to retirement
//
// Money is rounded to cents, half to even, at every step.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/RetireActMgr.h"

#include <QString>
#include <memory>

class TCashCalcRetireBalance;
class TCashContribDepositInc;
class TDefaultSetup;
class TIntegerList;
class TMaxContribMgr;

// When the distributions of an IRA inherited after 2019 start. A stored
// value outside the range stays as it is (the fixed underlying type keeps
// it valid).
enum TRetireActRMDSecureActDistStartMethod : int
{
    rsasImmediate = 0,
    rsasRetire = 1,
    rsasYearAfterRetire = 2
};

// How the ten-year window is emptied.
enum TRetireActRMDSecureActDistMethod : int
{
    rsadDivide = 0,
    rsadEven = 1,
    rsadCustom = 2
};

// "rsadDivide" ...; the number for a value outside the range.
QString SecureActDistMethodName(TRetireActRMDSecureActDistMethod aMethod);

// One step of the inherited-IRA simulation that finds the even
// distribution.
class TInheritedIRADate
{
public:
    TInheritedIRADate(bool aIsRetirement, TDateTime aDate, TDateTime aPrevDate);

    TDateTime Date() const { return FDate; }
    // A month after retirement rather than a year end before it.
    bool IsRetirement() const { return FIsRetirement; }
    Word Year() const { return FYear; }
    bool LeapYear() const { return FLeapYear; }
    // Whole days since the previous step; 0 for the first.
    int Days() const { return FDays; }
    // The growth factor over Days.
    double ROR() const { return FROR; }
    void SetROR(double aValue) { FROR = aValue; }
    bool HasDist() const { return FHasDist; }
    void SetHasDist(bool aValue) { FHasDist = aValue; }

private:
    TDateTime FDate;
    bool FIsRetirement;
    Word FYear;
    bool FLeapYear;
    int FDays;
    double FROR = 1;
    bool FHasDist = true;
};

class TInheritedIRADates : public TObjectList<TInheritedIRADate>
{
public:
    using TObjectList<TInheritedIRADate>::Add;
    // Days count from the last step (0 for the first).
    TInheritedIRADate* Add(bool aIsRetirement, TDateTime aDate);
    bool HasDists() const;
};

// The initial values of a savings account, in the order of its settings.
struct TSavingsActValues
{
    double PayoutROR = 0;
    TRetirePayoutMethod PayoutMethod = rpmAsNeeded;
    TSavingsDistStartMethods DistStartMethod = sdsmAtRetirement;
    double DistStartValue = 0;
    int ActID = -1;
    QString Name;
    TRetireActOwner ClientSpouse = raoClient;
    Currency Balance;
    TRetireActDepMethod DepType = radmPercentOfPay;
    int DepPerYear = -1;
    // Percent of pay for radmPercentOfPay, dollars for radmDollar.
    double DepValue = 0;
    double PreRetireInt = 0;
    int RMDMethod = 0;
};

class TSavingsAct : public TCashValueAccount, public ISavingsAccumSource
{
public:
    // The owner's person is the manager's client or spouse.
    TSavingsAct(TRetireActMgr* aActMgr, const TSavingsActValues& aValues);
    ~TSavingsAct() override;

    static QString StaticClassName() { return QStringLiteral("TSavingsAct"); }
    QString ClassName() const override { return StaticClassName(); }
    TRetireAccountType RetireAccountType() const override { return ratSavings; }

    // Overrides of the account base and the cash-value account.
    void Assign(const TRetireAccount& aSource) override;
    bool GetActive() override;
    // Also dirty when the case's default accumulation rate changed since
    // the last calculation.
    bool GetDirty() override;
    bool GetHasGrowthYears() override { return true; }
    QString GetActName(int /*aIndex*/) override { return Name(); }
    bool GetSupportsTransferDeposits() override { return true; }
    bool GetSupportsTransferWithdrawals() override { return true; }
    QString GetUniqueName() override { return ClassName() + QStringLiteral("_") + QString::number(GetActID()); }
    // Only when dirty.
    void Calculate() override;
    // Adds the amount as a deposit to the last month record.
    void MakeTaxTransferDeposit(TDateTime aDate, Currency aAfterTaxValue) override;
    Currency GetCurrentBalance() override { return FBalance; }
    Currency GetAccumStartBalance() override { return FBalance; }
    int GetRMDMethod() override { return FRMDMethod; }
    int GetRMDYearInherited() override { return FYearInherited; }
    Currency GetRetireBalanceAfterTx() override;
    TClientSpouse GetActOwner() override;
    Currency CalcTenYearRuleDist(int aYear, int aMonth, Currency aLastBalance, TDateTime aDate) override;

    // ISavingsAccumSource
    Currency GetAccumBalance() override { return FBalance; }
    int GetAccumRMDMethod() override { return FRMDMethod; }
    int GetAccumYearInherited() override { return FYearInherited; }
    // The law's yearly minimums start the year after the death whatever the
    // chosen start.
    bool GetSecureActStartsImmediately() override
    {
        return FSecureActDistStartMethod == rsasImmediate || HasTenYearRuleMinimums();
    }
    TGetInheritedRMD GetInheritedRMDFunc() override;
    TRateForAnnualFee GetAnnualFeeFunc() override { return FeeFunc(); }
    double GetAccumPreRetireROR() override { return FPreRetireInt; }

    // The inherited distribution at the end of aYear before retirement, from
    // the prior year-end balance aEOYBalance and the balance aBalance.
    Currency GetInheritedRMD(Currency aEOYBalance, Currency aBalance, int aYear);
    // The late owner died on or after the required beginning date. Known only
    // with OrigOwnerBirthYear; a death in the year of that date counts as on
    // or after it (the safe side: a yearly minimum rather than none).
    bool OwnerDiedOnOrAfterRBD() const;
    // The ten-year rule asks for a yearly minimum in some year of the window:
    // an inherited account (RMD method 2) inherited after 2019 whose late
    // owner, born in a known year before the year of death, died on or after
    // the required beginning date.
    bool HasTenYearRuleMinimums() const;
    // The law's minimum for aYear, a year before the last of the window, from
    // the balance at the end of the year before (TenYearRuleRMD with the
    // owner's and this account owner's birth years); 0 without yearly
    // minimums and from the last year on.
    Currency TenYearRuleMinimum(int aYear, Currency aPriorEOYBalance) const;
    // TenYearRuleMinimum spread over the months aMonth to December, rounded
    // up to the cent so that the months together reach it. In January
    // aLastBalance is the year-end balance; later in the year (the first
    // month after retirement) that balance comes from the year-end values,
    // aLastBalance only when there are none.
    Currency MonthlyTenYearRuleMinimum(int aYear, int aMonth, Currency aLastBalance);
    // The employee (or, aEmployer, employer) contribution of a pay date.
    Currency GetContribForDate(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps, bool aEmployer);
    // The case's default accumulation rate when the case says to use it,
    // else PreRetireInt.
    double GetPreRetireInt() const;
    // "2.5%", "$1,200", "Maximum" or "N/A" by DepType.
    QString GetDepValueText() const;
    double GetDepValue() const;
    bool HasDeposit() const;
    // The fund type of the contribution limit class; 0 without one.
    int GetLimitFundType() const;
    bool HasContribLimits() const;
    // Brings the limits up to the current year and returns the EE limit.
    Currency GetEEAnnualLimitForCurrentYear(bool aIncludeCatchup, bool aIncludeAge60Increase, double aCOLA);
    // The annual even distribution search (rsadEven); public for the
    // ten-year rule's checks. Raises when no bracket is found.
    void CalcAnnualEvenDist();
    // The final balance of the even-distribution simulation when aAnnual is
    // taken a year (aAnnual / 12 a month after retirement).
    Currency EvenDistTrial(Currency aAnnual);

    // Settings (setters store a changed value, then Changed).
    TRetireActOwner ClientSpouse() const { return FClientSpouse; }
    // Moves the account to the new owner's account list.
    void SetClientSpouse(TRetireActOwner aValue);
    bool ActActive() const { return FActActive; }
    void SetActActive(bool aValue);
    TRetireActDepMethod DepType() const { return FDepType; }
    void SetDepType(TRetireActDepMethod aValue);
    int DepPerYear() const { return FDepPerYear; }
    // Reaches the maximum-contribution manager at once.
    void SetDepPerYear(int aValue);
    Currency Balance() const { return FBalance; }
    void SetBalance(Currency aValue);
    double DepPercent() const { return FDepPercent; }
    double DepFraction() const { return FDepFraction; }
    void SetDepPercent(double aValue);
    Currency DepDollar() const { return FDepDollar; }
    void SetDepDollar(Currency aValue);
    double MaxActBalanceCOLA() const { return FMaxActBalanceCOLA; }
    void SetMaxActBalanceCOLA(double aValue);
    double PreRetireInt() const { return FPreRetireInt; }
    void SetPreRetireInt(double aValue);
    int RMDMethodValue() const { return FRMDMethod; }
    void SetRMDMethod(int aValue);
    Word YearInherited() const { return FYearInherited; }
    // 0 stands for the current year.
    void SetYearInherited(Word aValue);
    // The birth year of the person the account was inherited from; 0 when
    // it is not known (then only the ten-year rule's last year is required).
    Word OrigOwnerBirthYear() const { return FOrigOwnerBirthYear; }
    void SetOrigOwnerBirthYear(Word aValue);
    TRetireActRMDSecureActDistStartMethod SecureActDistStartMethod() const { return FSecureActDistStartMethod; }
    void SetSecureActDistStartMethod(TRetireActRMDSecureActDistStartMethod aValue);
    TRetireActRMDSecureActDistMethod SecureActDistMethod() const { return FSecureActDistMethod; }
    void SetSecureActDistMethod(TRetireActRMDSecureActDistMethod aValue);
    TIntegerList& SecureActDistYears() const { return *FSecureActDistYears; }
    // One weight per line; lines that are not non-negative integers are
    // dropped.
    void SetSecureActDistYearsText(const QString& aText);
    QString SecureActDistYearsText() const;
    bool ChangeContrib() const { return FChangeContrib; }
    void SetChangeContrib(bool aValue);
    TCashContribDepositInc& DepositInc() const { return *FDepositInc; }
    TMaxContribMgr& MaxContribMgr() const { return *FMaxContribMgr; }
    TSavingsActAccumulator& Accumulator() const { return *FAccumulator; }
    TCashCalcRetireBalance& BalanceCalc() const { return *FBalanceCalc; }

    // Values of the last calculation.
    Currency AnnualEvenDist() const { return FAnnualEvenDist; }
    Currency MonthlyEvenDist() const { return FMonthlyEvenDist; }
    TDateTime InheritedDistStartDate() const { return FInheritedDistStartDate; }
    Currency InitialAnnualRMD() const { return FInitialAnnualRMD; }

private:
    void UpdatePerson();
    // The share of the balance the custom weights give index aIndex up to
    // aEndIndex; aWhole when aIndex is not below the last weight.
    double CustomShare(int aIndex, int aEndIndex, double aWhole) const;
    // The distribution the chosen start and method give at the end of aYear
    // before the last year of the window.
    Currency ChosenInheritedRMD(Currency aEOYBalance, int aYear) const;
    // The monthly distribution the chosen start and method give.
    Currency ChosenTenYearRuleDist(int aYear, int aMonth, Currency aLastBalance, TDateTime aDate);

    // Read by the month step every month: on the line of the cash-value
    // account's month growth rows (the default rate only while the case's
    // default is used).
    bool FUsedDefaultAccumROR = false;
    Word FYearInherited = 0;
    int FRMDMethod = 0;
    double FUsedDefaultAccumRORValue = 0;

    TRetireActOwner FClientSpouse = raoClient;
    bool FActActive = true;
    TRetireActDepMethod FDepType = radmPercentOfPay;
    int FDepPerYear = -1;
    Currency FBalance;
    double FDepPercent = 0;
    double FDepFraction = 0;
    Currency FDepDollar;
    double FMaxActBalanceCOLA = 0;
    double FPreRetireInt = 0;
    Word FOrigOwnerBirthYear = 0;
    TRetireActRMDSecureActDistStartMethod FSecureActDistStartMethod = rsasImmediate;
    TRetireActRMDSecureActDistMethod FSecureActDistMethod = rsadDivide;
    bool FChangeContrib = false;
    std::unique_ptr<TIntegerList> FSecureActDistYears;
    std::unique_ptr<TCashContribDepositInc> FDepositInc;
    std::unique_ptr<TMaxContribMgr> FMaxContribMgr;
    std::unique_ptr<TSavingsActAccumulator> FAccumulator;
    std::unique_ptr<TCashCalcRetireBalance> FBalanceCalc;

    Currency FAnnualEvenDist;
    Currency FMonthlyEvenDist;
    TDateTime FInheritedDistStartDate = 0;
    Currency FInitialAnnualRMD;
};

class TSavingsActs : public TBaseRetireOtherAccounts<TSavingsAct>
{
public:
    explicit TSavingsActs(TRetireActMgr* aMgr);
    ~TSavingsActs() override;

    QString GetNewActBaseName() const override { return QStringLiteral("New Savings Account"); }
    bool GetHasFooter() const override { return true; }
    QString GetFooterText() const override;
    void CalculateAll() override;
    void SetFooterType(int aType, int aValue) override;
    void SaveListSettings(QString& aSettings) const override;
    void LoadListSettings(const QString& aSettings) override;

    // Creates and appends an account, then sorts the list by payout method.
    TSavingsAct* AddAccount(const TSavingsActValues& aValues);
    // A new account with the "Default" settings' payout method and rates.
    TSavingsAct* AddDefault(int aActID);
    // Makes this list a copy of aList, position by position.
    void Assign(const TSavingsActs& aList);
    bool HasInheritedIRAs() const;
    // The spouse's accounts become the client's.
    void MoveSpouseAccountsToClient();

    int FooterType() const { return FFooterType; }
    TDefaultSetup& Defaults() const { return *FDefaults; }

private:
    int FFooterType = 0;
    TDefaultSetup* FDefaults;
    std::unique_ptr<TDefaultSetup> FOwnDefaults;
};
