#pragma once
// One paycheck of one person at one employer: the gross pay and every input
// that turns it into take-home pay (section 125, FICA and Medicare, the
// primary (403(b), "TSA") and secondary (457) plan contributions with their
// Roth parts, pension, federal, state and local withholding, after-tax
// deductions, the summer-pay set-aside), with the results of the last
// calculation.
//
//   TPaycheck pay;
//   pay.SetEmployer(&employer);            // not owned
//   pay.SetIncome(Currency(2000));
//   pay.SetFedStatus(u"S"_s);
//   Currency thp = pay.THP();              // calculates once, until an input changes
//
// Contract:
// - Setters store only a real change (Money by more than a cent, doubles by
//   more than 0.0001) and then mark the paycheck dirty; reading a result
//   while dirty runs the calculation. A new paycheck is clean with zero
//   results.
// - One calculation uses only its own values: a calculation repeated with
//   unchanged inputs gives the same results.
// - Result getters read while a calculation runs (the solvers and the
//   maximum-contribution query call them) return the values held at that
//   moment.
// - Missing employer, hidden lines and checks a schedule leaves out give
//   zeros, never an error.
// - The employer is never owned; it must outlive the paycheck or be
//   replaced (SetEmployer(nullptr)) first.
//
// QtCore only.
#include "core/types/Currency.h"
#include "paycheck/W4Worksheet.h"
#include "core/types/DateTime.h"
#include "paycheck/Employer.h"

#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

template <class T>
class TFields;
class TCustomPromptDataMgr;
class TTaxedPaycheck;
class TPaycheckLocalTaxes;
class TPaycheckDeductItems;
class TPaycheckYTDValues;
class TPayActsContribChanges;
class TPensionPlan;
class TTaxYear;

enum TFICAMethod
{
    fmUseERValues = 0,
    fmUseCustomValues = 1
};
enum TStateMethod
{
    smERState = 0,
    smUseCustomState = 1
};
enum TSummerPayMethod
{
    spmInactive = 0,
    spmERValues = 1,
    spmCustomValues = 2
};
enum TPayContribConfig
{
    pccEmployer = 0,
    pccPercent = 1,
    pccDollar = 2
};
enum TQualifiedPlanValueMethod
{
    qpvmContrib = 0,
    qpvmTHP = 1,
    qpvmChangeInPay = 2
};
enum TPaycheckQuickMaxIncContrb
{
    pqmiccPreTax = 0,
    pqmiccEvenInc = 1,
    pqmiccRothOnly = 2,
    pqmiccProportional = 3
};
enum TPaycheckQuickMaxPropIncOption
{
    pqmpicPreTax = 0,
    pqmpicBoth = 1,
    pqmpicRoth = 2
};
enum TPaycheckChangeInPayLine
{
    pciplTSAPreTax = 0,
    pciplTSARoth = 1,
    pcipl457PreTax = 2,
    pcipl457Roth = 3,
    pciplGrossIncome = 4
};
enum TPaycheckMedicareCalcMethod
{
    pmcmPercent = 0,
    pcmcDollar = 1
};
enum TPayFedWithholdChange
{
    pfwcPreTax = 0,
    pfwcRoth = 1,
    pfwcTHP = 2
};

class TPaycheck
{
public:
    static const TFields<TPaycheck>& Fields();

    // Asked for the plan object of a plan ID (the pension step); set
    // aPlan or leave it null.
    using TGetPensionPlanEvent = std::function<void(TPaycheck& aPaycheck, int aPlanID, TPensionPlan*& aPlan)>;
    using TPaycheckEvent = std::function<void(TPaycheck& aPaycheck)>;

    TPaycheck();
    ~TPaycheck();
    TPaycheck(const TPaycheck&) = delete;
    TPaycheck& operator=(const TPaycheck&) = delete;

    // Copies every input (not AlwaysMaxTSA, FedPercent, the events or any
    // result) and marks this paycheck dirty.
    void Assign(const TPaycheck& aPaycheck);
    // Marks the paycheck and its three taxed paychecks dirty.
    void Invalidate();

    // Events; neither is copied by Assign.
    TGetPensionPlanEvent OnGetPensionPlan;
    TPaycheckEvent OnLoadStateCustomPromptData1;

    // --- Identity, employer and person
    int PaycheckID() const { return FPaycheckID; }
    void SetPaycheckID(int aValue);
    int CheckNo() const { return FCheckNo; }
    void SetCheckNo(int aValue);
    TEmployer* Employer() const { return FEmployer; }
    void SetEmployer(TEmployer* aEmployer);
    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime aValue);
    TDateTime DOE() const { return FDOE; }
    void SetDOE(TDateTime aValue);
    // The day the check is paid; 0 (the default) is today by the program's
    // clock. The withholding tables are those of its calendar year.
    TDateTime PayDate() const { return FPayDate; }
    void SetPayDate(TDateTime aValue);
    // The calendar year of the pay date.
    int PayYear() const;
    // Today's date by the program's clock. While the guard HoldToday
    // returns lives, the date the clock gave when it was made: a run of
    // calculations (one paycheck, a year of checks) reads the clock once.
    // Guards nest; the outermost one decides.
    TDateTime Today() const;
    [[nodiscard]] auto HoldToday() const
    {
        const bool outermost = FHeldToday == 0;
        if (outermost)
            FHeldToday = Today();
        return qScopeGuard([this, outermost] {
            if (outermost)
                FHeldToday = 0;
        });
    }
    bool EndOfYearOver50() const { return FEndOfYearOver50; }
    bool OverrideERPayPerYear() const { return FOverrideERPayPerYear; }
    void SetOverrideERPayPerYear(bool aValue);
    int PayPerYear() const { return FPayPerYear; }
    void SetPayPerYear(int aValue);
    bool Dirty() const { return FDirty; }
    bool Changed() const { return FDirty; }
    // The person's year-to-date figures (not owned, not copied by Assign;
    // none by default). Social Security stops at the year's wage base and
    // the Additional Medicare Tax starts above $200,000 by the wages paid
    // before this check: these figures spread over the checks they cover
    // and this check's wages for each check after them, or, without
    // figures, this check's wages for each check before CheckNo. A check
    // without a number is the one after the figures. The owner invalidates
    // the paycheck when the figures change; they must outlive the link.
    const TPaycheckYTDValues* YTDValues() const { return FYTDValues; }
    void SetYTDValues(const TPaycheckYTDValues* aValue);
    TPaycheckChangeInPayLine ChangeInPayLine() const { return FChangeInPayLine; }
    void SetChangeInPayLine(TPaycheckChangeInPayLine aValue);
    TPayActsContribChanges& ContribChanges() const { return *FContribChanges; }

    // --- Pay, deductions and withholding inputs
    Currency Income() const { return FIncome; }
    void SetIncome(Currency aValue);
    Currency AddIncome() const { return FAddIncome; }
    void SetAddIncome(Currency aValue);
    Currency NonTaxableIncome() const { return FNonTaxableIncome; }
    void SetNonTaxableIncome(Currency aValue);
    Currency Sec125() const { return FSec125; }
    void SetSec125(Currency aValue);
    TPaycheckDeductItems& Sec125Items() const { return *FSec125Items; }
    TFICAMethod FICAMethod() const { return FFICAMethod; }
    void SetFICAMethod(TFICAMethod aValue);
    double FICARate() const { return FFICARate; }
    void SetFICARate(double aValue);
    double MedicareRate() const { return FMedicareRate; }
    void SetMedicareRate(double aValue);
    TPaycheckMedicareCalcMethod MedicareCalcMethod() const { return FMedicareCalcMethod; }
    void SetMedicareCalcMethod(TPaycheckMedicareCalcMethod aValue);
    Currency MedicareDollarValue() const { return FMedicareDollarValue; }
    void SetMedicareDollarValue(Currency aValue);
    TSummerPayMethod SummerPayMethod() const { return FSummerPayMethod; }
    void SetSummerPayMethod(TSummerPayMethod aValue);
    TSummerPay& SummerPay() const { return *FSummerPay; }

    TPayContribConfig TSAContribConfig() const { return FTSAContribConfig; }
    void SetTSAContribConfig(TPayContribConfig aValue);
    TPayContribConfig RothTSAContribConfig() const { return FRothTSAContribConfig; }
    void SetRothTSAContribConfig(TPayContribConfig aValue);
    TPayContribConfig Four57ContribConfig() const { return FFour57ContribConfig; }
    void SetFour57ContribConfig(TPayContribConfig aValue);
    TPayContribConfig Roth457ContribConfig() const { return FRoth457ContribConfig; }
    void SetRoth457ContribConfig(TPayContribConfig aValue);

    Currency TSADollar() const { return FTSADollar; }
    void SetTSADollar(Currency aValue);
    double TSAPercent() const { return FTSAPercent; }
    void SetTSAPercent(double aValue);
    Currency RothTSADollar() const { return FRothTSADollar; }
    void SetRothTSADollar(Currency aValue);
    double RothTSAPercent() const { return FRothTSAPercent; }
    void SetRothTSAPercent(double aValue);
    Currency Four57Dollar() const { return FFour57Dollar; }
    void SetFour57Dollar(Currency aValue);
    double Four57Percent() const { return FFour57Percent; }
    void SetFour57Percent(double aValue);
    Currency Roth457Dollar() const { return FRoth457Dollar; }
    void SetRoth457Dollar(Currency aValue);
    double Roth457Percent() const { return FRoth457Percent; }
    void SetRoth457Percent(double aValue);

    TQualifiedPlanValueMethod TSAValueMethod() const { return FTSAValueMethod; }
    void SetTSAValueMethod(TQualifiedPlanValueMethod aValue);
    TQualifiedPlanValueMethod RothTSAValueMethod() const { return FRothTSAValueMethod; }
    void SetRothTSAValueMethod(TQualifiedPlanValueMethod aValue);
    TQualifiedPlanValueMethod Four57ValueMethod() const { return FFour57ValueMethod; }
    void SetFour57ValueMethod(TQualifiedPlanValueMethod aValue);
    TQualifiedPlanValueMethod Roth457ValueMethod() const { return FRoth457ValueMethod; }
    void SetRoth457ValueMethod(TQualifiedPlanValueMethod aValue);

    bool AlwaysMaxTSA() const { return FAlwaysMaxTSA; }
    void SetAlwaysMaxTSA(bool aValue);
    TPaycheckQuickMaxIncContrb MaxTSAIncOption() const { return FMaxTSAIncOption; }
    void SetMaxTSAIncOption(TPaycheckQuickMaxIncContrb aValue);
    TPaycheckQuickMaxPropIncOption MaxTSAIncPropOption() const { return FMaxTSAIncPropOption; }
    void SetMaxTSAIncPropOption(TPaycheckQuickMaxPropIncOption aValue);
    TPaycheckQuickMaxIncContrb Max457IncOption() const { return FMax457IncOption; }
    void SetMax457IncOption(TPaycheckQuickMaxIncContrb aValue);
    TPaycheckQuickMaxPropIncOption Max457IncPropOption() const { return FMax457IncPropOption; }
    void SetMax457IncPropOption(TPaycheckQuickMaxPropIncOption aValue);
    const QString& ProfitSharingClassTSA() const { return FProfitSharingClassTSA; }
    void SetProfitSharingClassTSA(const QString& aValue);
    const QString& ProfitSharingClass457() const { return FProfitSharingClass457; }
    void SetProfitSharingClass457(const QString& aValue);
    bool ShowOtherPreTaxDeduct() const { return FShowOtherPreTaxDeduct; }
    void SetShowOtherPreTaxDeduct(bool aValue);
    Currency OtherPreTaxDeduct() const { return FOtherPreTaxDeduct; }
    void SetOtherPreTaxDeduct(Currency aValue);
    Currency PensionDollar() const { return FPensionDollar; }
    void SetPensionDollar(Currency aValue);
    double PensionPercent() const { return FPensionPercent; }
    void SetPensionPercent(double aValue);

    const QString& FedStatus() const { return FFedStatus; }
    void SetFedStatus(const QString& aValue);
    int FedAllow() const { return FFedAllow; }
    void SetFedAllow(int aValue);
    bool FedUsePre2020W4() const { return FFedUsePre2020W4; }
    void SetFedUsePre2020W4(bool aValue);
    bool FedMultipleJobs() const { return FFedMultipleJobs; }
    void SetFedMultipleJobs(bool aValue);
    // Form W-4 (2020 or later) Step 4(b) deductions, per check: the form's
    // yearly amount divided by the checks of the year (the calculation takes
    // it times the checks, once).
    Currency FedAddDeduct() const { return FFedAddDeduct; }
    void SetFedAddDeduct(Currency aValue);
    // Form W-4 (2020 or later) Step 3, the credits for dependents and other
    // credits, and Step 4(a), other income: yearly amounts as the form has
    // them, used by Worksheet 1A of IRS Publication 15-T. A W-4 from 2019 or
    // earlier has neither. The value is stored as given; the calculation
    // counts one below 0 as 0 and says so in the federal notations
    // (FedW4AmountError gives the message for an editor).
    Currency FedCredits() const { return FFedCredits; }
    void SetFedCredits(Currency aValue);
    Currency FedOtherIncome() const { return FFedOtherIncome; }
    void SetFedOtherIncome(Currency aValue);
    Currency FedAddTx() const { return FFedAddTx; }
    void SetFedAddTx(Currency aValue);
    bool FedUsePercent() const { return FFedUsePercent; }
    void SetFedUsePercent(bool aValue);
    double FedPercent() const { return FFedPercent; }
    void SetFedPercent(double aValue);

    TStateMethod StateMethod() const { return FStateMethod; }
    void SetStateMethod(TStateMethod aValue);
    int StateTaxTableID() const { return FStateTaxTableID; }
    void SetStateTaxTableID(int aValue);
    const QString& StateStatus() const { return FStateStatus; }
    void SetStateStatus(const QString& aValue);
    int StateAllow() const { return FStateAllow; }
    void SetStateAllow(int aValue);
    int StateAddAllow() const { return FStateAddAllow; }
    void SetStateAddAllow(int aValue);
    Currency StateAddTx() const { return FStateAddTx; }
    void SetStateAddTx(Currency aValue);
    bool StateUsePercent() const { return FStateUsePercent; }
    void SetStateUsePercent(bool aValue);
    double StatePercent() const { return FStatePercent; }
    void SetStatePercent(double aValue);
    TCustomPromptDataMgr& StatePrompts() const { return *FStatePrompts; }
    TPaycheckLocalTaxes& LocalTaxes() const { return *FLocalTaxes; }

    Currency AfterTaxValue() const { return FAfterTaxValue; }
    void SetAfterTaxValue(Currency aValue);
    TPaycheckDeductItems& AfterTaxItems() const { return *FAfterTaxItems; }
    Currency FEGLIDollar() const { return FFEGLIDollar; }
    void SetFEGLIDollar(Currency aValue);

    // --- Results: each first calculates while the paycheck is dirty; the
    // contribution results return 0 when their plan is not on this check.
    Currency TSADollarCalc();
    double TSAPercentCalc();
    Currency RothTSADollarCalc();
    double RothTSAPercentCalc();
    Currency Four57DollarCalc();
    double Four57PercentCalc();
    Currency Roth457DollarCalc();
    double Roth457PercentCalc();
    Currency SummerPayCalc();
    Currency NetTaxableCalc();
    Currency FICACalc();
    Currency MedicareCalc();
    Currency PensionDollarCalc();
    Currency FedTaxCalc();
    double FedTaxBracketCalc();
    Currency StateTaxCalc();
    double StateTaxBracketCalc();
    Currency EmployerTSACalc();
    Currency Employer457Calc();
    Currency TotalTaxCalc();
    double TaxBracketCalc();
    // Take-home pay.
    Currency THP();
    Currency NetPay() { return THP(); }
    // Finds the gross pay or the contribution of ChangeInPayLine that gives
    // aValue as take-home pay.
    void SetNetPay(Currency aValue);
    // Converts to the current W-4: fits the additional deductions or tax to
    // the wanted withholding per check, with take-home pay kept by the line
    // aChangeInIncomeTo names.
    void CalcFedWithholding(Currency aWithholding, bool aMultipleJobs, TPayFedWithholdChange aChangeInIncomeTo);
    QStringList FederalNotations();
    QStringList StateNotations();
    TTaxedPaycheck& StateWithholding();
    TTaxedPaycheck& FederalWithholding() { return *FFedTaxedPaycheck; }
    TTaxedPaycheck& LocalWithholding() { return *FLocalTaxedPaycheck; }

    // The same results with the calculation's own state: what local taxes
    // and the solvers work with while a calculation runs.
    void SetStateTaxCalc(Currency aValue) { FStateTaxCalc = aValue; }
    void SetStateTaxBracketCalc(double aValue) { FStateTaxBracketCalc = aValue; }
    bool SummerPayDone() const { return FSummerDone; }
    bool Calculating() const { return FCalculating; }

    // --- Maximum allowable contribution per check, truncated to the cent.
    Currency GetMACDollars(TERRetirePlanType aWhichPlan, Currency aYTD, bool aReduceByRoth, bool aAllowCatchup,
                           int aDepositsRemaining);
    Currency GetTSAMaxBaseContribDollar(bool aReduceRothContrib);
    double GetTSAMaxBaseContribPercent(bool aReduceRothContrib);
    Currency GetTSAMaxCatchUpContribDollar(bool aReduceByRoth);
    double GetTSAMaxCatchUpContribPercent(bool aReduceRothContrib);
    double GetTSAMaxContribPercent(bool aReduceRothContrib);
    bool TSAExceedsBasicMAC();
    bool TSAExceedsMACWithCatchups();
    bool Four57ExceedsBasicMAC();
    bool Four57ExceedsMACWithCatchups();

    // --- Descriptive texts
    QString FedStatusName();
    QString FedWithDescrip() const;
    QString StateStatusName();
    QString StateStatusPrompt();
    QString StateAllowPrompt();
    QString StateAddAllowPrompt();
    QString StateStatusAllowPrompt();
    QString StateWithDescrip();

    // --- Other derived values
    bool SummerPayActive() const;
    // Pay subject to retirement contributions.
    Currency RetireSysIncome() const;
    int ActualPayPerYear() const;
    int ActualTaxableCheckCount() const;
    int UsedStateTaxTableID() const;
    TEEContribMethod TSAContribMethod() const;
    TEEContribMethod RothTSAContribMethod() const;
    TEEContribMethod Four57ContribMethod() const;
    TEEContribMethod Roth457ContribMethod() const;
    double TSAValue() const;
    void SetTSAValue(double aValue);
    double RothTSAValue() const;
    void SetRothTSAValue(double aValue);
    double TSAContribValue();
    void SetTSAContribValue(double aValue);
    double Four57ContribValue();
    double Roth457Value();
    bool Sec125Itemized() const;
    bool AfterTaxItemized() const;

    // A line is shown when an employer is assigned and does not hide it.
    bool ShowAddIncome() const;
    bool ShowSummerPay() const;
    bool ShowSec125() const;
    bool ShowFICA() const;
    bool Show457() const;
    bool ShowPension() const;
    bool ShowStateTaxes() const;
    bool ShowLocalTaxes() const;
    bool ShowAfterTax() const;
    bool ShowTSARoth() const;
    bool Show457Roth() const;
    bool ShowNonTaxableIncome() const;
    // The check carries the deduction: CheckNo 0 or the schedule has it.
    bool AddIncomeOnCheck() const;
    bool Sec125OnCheck() const;
    bool PensionOnCheck() const;
    bool TSAOnCheck() const;
    bool Four57OnCheck() const;

private:
    friend class TPaycheckCalc;

    void MarkDirty() { FDirty = true; }
    void Recalc()
    {
        if (FDirty && !FCalculating)
            Calculate();
    }
    void EmployerChanged();
    void Calculate();
    // The employer's plan of aWhichPlan, none without an employer.
    TERRetSysContrib* Plan(TERRetirePlanType aWhichPlan) const;
    // Points the state taxed paycheck at UsedStateTaxTableID; its year.
    TTaxYear* StateTaxYear();
    bool ContribGate(TERRetirePlanType aWhichPlan) const;
    bool ExceedsMAC(TERRetirePlanType aWhichPlan, bool aOver50);

    // Solver steps (the net-pay and withholding solvers).
    double PayLineValue(TPaycheckChangeInPayLine aLine) const;
    void WritePayLineValue(TPaycheckChangeInPayLine aLine, double aValue);
    void FitFedWithholding(Currency aWithholding);

    int FPaycheckID = 0;
    int FCheckNo = 0;
    TEmployer* FEmployer = nullptr;
    const TPaycheckYTDValues* FYTDValues = nullptr;
    TDateTime FDOB = 0;
    TDateTime FDOE = 0;
    TDateTime FPayDate = 0;
    // The date HoldToday keeps; 0 when none is held.
    mutable TDateTime FHeldToday = 0;
    bool FEndOfYearOver50 = false;
    bool FOverrideERPayPerYear = false;
    int FPayPerYear = 0;
    bool FDirty = false;
    TPaycheckChangeInPayLine FChangeInPayLine = pciplTSAPreTax;

    Currency FIncome;
    Currency FAddIncome;
    Currency FNonTaxableIncome;
    Currency FSec125;
    TFICAMethod FFICAMethod = fmUseERValues;
    double FFICARate = 0;
    double FMedicareRate = 0;
    TPaycheckMedicareCalcMethod FMedicareCalcMethod = pmcmPercent;
    Currency FMedicareDollarValue;
    TSummerPayMethod FSummerPayMethod = spmInactive;
    TPayContribConfig FTSAContribConfig = pccEmployer;
    TPayContribConfig FRothTSAContribConfig = pccEmployer;
    TPayContribConfig FFour57ContribConfig = pccEmployer;
    TPayContribConfig FRoth457ContribConfig = pccEmployer;
    Currency FTSADollar;
    double FTSAPercent = 0;
    Currency FRothTSADollar;
    double FRothTSAPercent = 0;
    Currency FFour57Dollar;
    double FFour57Percent = 0;
    Currency FRoth457Dollar;
    double FRoth457Percent = 0;
    TQualifiedPlanValueMethod FTSAValueMethod = qpvmContrib;
    TQualifiedPlanValueMethod FRothTSAValueMethod = qpvmContrib;
    TQualifiedPlanValueMethod FFour57ValueMethod = qpvmContrib;
    TQualifiedPlanValueMethod FRoth457ValueMethod = qpvmContrib;
    bool FAlwaysMaxTSA = false;
    TPaycheckQuickMaxIncContrb FMaxTSAIncOption = pqmiccPreTax;
    TPaycheckQuickMaxPropIncOption FMaxTSAIncPropOption = pqmpicPreTax;
    TPaycheckQuickMaxIncContrb FMax457IncOption = pqmiccPreTax;
    TPaycheckQuickMaxPropIncOption FMax457IncPropOption = pqmpicPreTax;
    QString FProfitSharingClassTSA;
    QString FProfitSharingClass457;
    bool FShowOtherPreTaxDeduct = false;
    Currency FOtherPreTaxDeduct;
    Currency FPensionDollar;
    double FPensionPercent = 0;
    QString FFedStatus;
    int FFedAllow = 0;
    bool FFedUsePre2020W4 = false;
    bool FFedMultipleJobs = false;
    Currency FFedAddDeduct;
    Currency FFedCredits;
    Currency FFedOtherIncome;
    Currency FFedAddTx;
    bool FFedUsePercent = false;
    double FFedPercent = 0;
    TStateMethod FStateMethod = smERState;
    int FStateTaxTableID = 0;
    QString FStateStatus;
    int FStateAllow = 0;
    int FStateAddAllow = 0;
    Currency FStateAddTx;
    bool FStateUsePercent = false;
    double FStatePercent = 0;
    Currency FAfterTaxValue;
    Currency FFEGLIDollar;

    // Results of the last calculation.
    Currency FTSADollarCalc;
    double FTSAPercentCalc = 0;
    Currency FRothTSADollarCalc;
    double FRothTSAPercentCalc = 0;
    Currency FFour57DollarCalc;
    double FFour57PercentCalc = 0;
    Currency FRoth457DollarCalc;
    double FRoth457PercentCalc = 0;
    Currency FSummerPayCalc;
    Currency FNetTaxableCalc;
    Currency FFICACalc;
    Currency FMedicareCalc;
    Currency FPensionDollarCalc;
    Currency FFedTaxCalc;
    double FFedTaxBracketCalc = 0;
    Currency FStateTaxCalc;
    double FStateTaxBracketCalc = 0;
    Currency FEmployerTSACalc;
    Currency FEmployer457Calc;
    Currency FTotalTaxCalc;
    Currency FNetPayCalc;
    // The withholding notes are the taxed paychecks' own, or a flat-percent
    // line written when read.
    bool FFedPercentNotations = false;
    // Worksheet 1A's lines for Steps 3 and 4(a), after the table's notes:
    // made from the worksheet and the annual tentative amount when read
    // (writing amounts as text cost more than the withholding itself); no
    // worksheet, no lines.
    std::optional<TW4Worksheet> FFedW4Worksheet;
    Currency FFedW4Annual;
    bool FStatePercentNotations = false;
    bool FCalculating = false;
    bool FSummerDone = false;

    std::unique_ptr<TSummerPay> FSummerPay;
    std::unique_ptr<TPayActsContribChanges> FContribChanges;
    std::unique_ptr<TPaycheckDeductItems> FSec125Items;
    std::unique_ptr<TPaycheckDeductItems> FAfterTaxItems;
    std::unique_ptr<TCustomPromptDataMgr> FStatePrompts;
    std::unique_ptr<TPaycheckLocalTaxes> FLocalTaxes;
    std::unique_ptr<TTaxedPaycheck> FFedTaxedPaycheck;
    std::unique_ptr<TTaxedPaycheck> FStateTaxedPaycheck;
    std::unique_ptr<TTaxedPaycheck> FLocalTaxedPaycheck;
};

// The federal status abbreviation (with "/allowances" on a pre-2020 W-4)
// for the calculator's grid and report; "N/A" for a status table 88 lacks.
QString GetFedStatusAllowText(TPaycheck& aPaycheck);
// The state status and allowances as the used state table shows them.
QString GetStateStatusAllowText(TPaycheck& aPaycheck);
