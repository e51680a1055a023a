#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckHelpers.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "paycheck/PayContribChanges.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/PaycheckPrompts.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "plans/PromptCustomValues.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Stores a changed value and reports whether it changed.
template <class V>
bool Store(V& aField, const V& aValue)
{
    if (aField == aValue)
        return false;
    aField = aValue;
    return true;
}

bool StoreMoney(Currency& aField, Currency aValue)
{
    if (!CurrencyValuesDiffer(aField, aValue))
        return false;
    aField = aValue;
    return true;
}

bool StoreDouble(double& aField, double aValue)
{
    if (!DoubleValuesDiffer(aField, aValue))
        return false;
    aField = aValue;
    return true;
}

// The year of table aTaxTableID that withholds a check paid in aPayYear.
TTaxYear* PayYearOf(int aTaxTableID, int aPayYear)
{
    if (aTaxTableID <= 0)
        return nullptr;
    return TaxTables().GetTaxTableByID(aTaxTableID)->Years().YearForCalendarYear(aPayYear);
}

}   // namespace

// ------------------------------------------------------------ field table

const TFields<TPaycheck>& TPaycheck::Fields()
{
    static const TEnumNames<TFICAMethod> ficaMethods{
        {fmUseERValues, u"fmUseERValues"_s, u"Employer Values"_s},
        {fmUseCustomValues, u"fmUseCustomValues"_s, u"Custom Values"_s},
    };
    static const TEnumNames<TStateMethod> stateMethods{
        {smERState, u"smERState"_s, u"Employer State"_s},
        {smUseCustomState, u"smUseCustomState"_s, u"Custom State"_s},
    };
    static const TEnumNames<TSummerPayMethod> summerMethods{
        {spmInactive, u"spmInactive"_s, u"Inactive"_s},
        {spmERValues, u"spmERValues"_s, u"Employer Values"_s},
        {spmCustomValues, u"spmCustomValues"_s, u"Custom Values"_s},
    };
    static const TEnumNames<TPayContribConfig> contribConfigs{
        {pccEmployer, u"pccEmployer"_s, u"Employer"_s},
        {pccPercent, u"pccPercent"_s, u"Percent"_s},
        {pccDollar, u"pccDollar"_s, u"Dollar"_s},
    };
    static const TEnumNames<TQualifiedPlanValueMethod> valueMethods{
        {qpvmContrib, u"qpvmContrib"_s, u"Contribution"_s},
        {qpvmTHP, u"qpvmTHP"_s, u"Take-Home Pay"_s},
        {qpvmChangeInPay, u"qpvmChangeInPay"_s, u"Change in Pay"_s},
    };
    static const TEnumNames<TPaycheckQuickMaxIncContrb> maxOptions{
        {pqmiccPreTax, u"pqmiccPreTax"_s, u"Pre-Tax"_s},
        {pqmiccEvenInc, u"pqmiccEvenInc"_s, u"Even Increase"_s},
        {pqmiccRothOnly, u"pqmiccRothOnly"_s, u"Roth Only"_s},
        {pqmiccProportional, u"pqmiccProportional"_s, u"Proportional"_s},
    };
    static const TEnumNames<TPaycheckQuickMaxPropIncOption> maxPropOptions{
        {pqmpicPreTax, u"pqmpicPreTax"_s, u"Pre-Tax"_s},
        {pqmpicBoth, u"pqmpicBoth"_s, u"Both"_s},
        {pqmpicRoth, u"pqmpicRoth"_s, u"Roth"_s},
    };
    static const TEnumNames<TPaycheckChangeInPayLine> payLines{
        {pciplTSAPreTax, u"pciplTSAPreTax"_s, u"Primary Pre-Tax"_s},
        {pciplTSARoth, u"pciplTSARoth"_s, u"Primary Roth"_s},
        {pcipl457PreTax, u"pcipl457PreTax"_s, u"Secondary Pre-Tax"_s},
        {pcipl457Roth, u"pcipl457Roth"_s, u"Secondary Roth"_s},
        {pciplGrossIncome, u"pciplGrossIncome"_s, u"Gross Income"_s},
    };
    static const TEnumNames<TPaycheckMedicareCalcMethod> medicareMethods{
        {pmcmPercent, u"pmcmPercent"_s, u"Percent"_s},
        {pcmcDollar, u"pcmcDollar"_s, u"Dollar"_s},
    };

    using F = TFieldRow<TPaycheck>;
    using P = TPaycheck;
    // Results calculate on reading; the table reads them on a paycheck it
    // was given as const, as a grid or a report does.
    auto result = [](auto aGetter) { return [aGetter](const P& p) { return (const_cast<P&>(p).*aGetter)(); }; };
    static const TFields<TPaycheck> fields{
        F{u"PaycheckID"_s, &P::PaycheckID, &P::SetPaycheckID}.Column(u"Paycheck_Id"_s),
        F{u"CheckNo"_s, &P::CheckNo, &P::SetCheckNo, u"Check No."_s},
        F{u"DOB"_s, TFieldKind::Date, &P::DOB, &P::SetDOB, u"Date of Birth"_s},
        F{u"DOE"_s, TFieldKind::Date, &P::DOE, &P::SetDOE, u"Date of Employment"_s},
        F{u"OverrideERPayPerYear"_s, &P::OverrideERPayPerYear, &P::SetOverrideERPayPerYear},
        F{u"PayPerYear"_s, &P::PayPerYear, &P::SetPayPerYear, u"Pays per Year"_s},
        F{u"ChangeInPayLine"_s, &P::ChangeInPayLine, &P::SetChangeInPayLine, payLines},
        F{u"Income"_s, &P::Income, &P::SetIncome, u"Gross Pay"_s, u"$,0.00"_s},
        F{u"AddIncome"_s, &P::AddIncome, &P::SetAddIncome, u"Additional Pay"_s, u"$,0.00"_s},
        F{u"NonTaxableIncome"_s, &P::NonTaxableIncome, &P::SetNonTaxableIncome, u"Non-Taxable Income"_s, u"$,0.00"_s},
        F{u"Sec125"_s, &P::Sec125, &P::SetSec125, u"Section 125"_s, u"$,0.00"_s},
        F{u"FICAMethod"_s, &P::FICAMethod, &P::SetFICAMethod, ficaMethods},
        F{u"FICARate"_s, &P::FICARate, &P::SetFICARate, u"FICA Rate"_s, u"0.00"_s},
        F{u"MedicareRate"_s, &P::MedicareRate, &P::SetMedicareRate, u"Medicare Rate"_s, u"0.00"_s},
        F{u"MedicareCalcMethod"_s, &P::MedicareCalcMethod, &P::SetMedicareCalcMethod, medicareMethods},
        F{u"MedicareDollarValue"_s, &P::MedicareDollarValue, &P::SetMedicareDollarValue, u"Medicare"_s, u"$,0.00"_s},
        F{u"SummerPayMethod"_s, &P::SummerPayMethod, &P::SetSummerPayMethod, summerMethods},
        F{u"TSAContribConfig"_s, &P::TSAContribConfig, &P::SetTSAContribConfig, contribConfigs},
        F{u"RothTSAContribConfig"_s, &P::RothTSAContribConfig, &P::SetRothTSAContribConfig, contribConfigs},
        F{u"Four57ContribConfig"_s, &P::Four57ContribConfig, &P::SetFour57ContribConfig, contribConfigs},
        F{u"Roth457ContribConfig"_s, &P::Roth457ContribConfig, &P::SetRoth457ContribConfig, contribConfigs},
        F{u"TSADollar"_s, &P::TSADollar, &P::SetTSADollar, u"Primary Pre-Tax"_s, u"$,0.00"_s},
        F{u"TSAPercent"_s, &P::TSAPercent, &P::SetTSAPercent, u"Primary Pre-Tax %"_s, u"0.00"_s},
        F{u"RothTSADollar"_s, &P::RothTSADollar, &P::SetRothTSADollar, u"Primary Roth"_s, u"$,0.00"_s},
        F{u"RothTSAPercent"_s, &P::RothTSAPercent, &P::SetRothTSAPercent, u"Primary Roth %"_s, u"0.00"_s},
        F{u"Four57Dollar"_s, &P::Four57Dollar, &P::SetFour57Dollar, u"Secondary Pre-Tax"_s, u"$,0.00"_s},
        F{u"Four57Percent"_s, &P::Four57Percent, &P::SetFour57Percent, u"Secondary Pre-Tax %"_s, u"0.00"_s},
        F{u"Roth457Dollar"_s, &P::Roth457Dollar, &P::SetRoth457Dollar, u"Secondary Roth"_s, u"$,0.00"_s},
        F{u"Roth457Percent"_s, &P::Roth457Percent, &P::SetRoth457Percent, u"Secondary Roth %"_s, u"0.00"_s},
        F{u"TSAValueMethod"_s, &P::TSAValueMethod, &P::SetTSAValueMethod, valueMethods},
        F{u"RothTSAValueMethod"_s, &P::RothTSAValueMethod, &P::SetRothTSAValueMethod, valueMethods},
        F{u"Four57ValueMethod"_s, &P::Four57ValueMethod, &P::SetFour57ValueMethod, valueMethods},
        F{u"Roth457ValueMethod"_s, &P::Roth457ValueMethod, &P::SetRoth457ValueMethod, valueMethods},
        F{u"AlwaysMaxTSA"_s, &P::AlwaysMaxTSA, &P::SetAlwaysMaxTSA, u"Always Maximize"_s},
        F{u"MaxTSAIncOption"_s, &P::MaxTSAIncOption, &P::SetMaxTSAIncOption, maxOptions},
        F{u"MaxTSAIncPropOption"_s, &P::MaxTSAIncPropOption, &P::SetMaxTSAIncPropOption, maxPropOptions},
        F{u"Max457IncOption"_s, &P::Max457IncOption, &P::SetMax457IncOption, maxOptions},
        F{u"Max457IncPropOption"_s, &P::Max457IncPropOption, &P::SetMax457IncPropOption, maxPropOptions},
        F{u"ProfitSharingClassTSA"_s, &P::ProfitSharingClassTSA, &P::SetProfitSharingClassTSA},
        F{u"ProfitSharingClass457"_s, &P::ProfitSharingClass457, &P::SetProfitSharingClass457},
        F{u"ShowOtherPreTaxDeduct"_s, &P::ShowOtherPreTaxDeduct, &P::SetShowOtherPreTaxDeduct},
        F{u"OtherPreTaxDeduct"_s, &P::OtherPreTaxDeduct, &P::SetOtherPreTaxDeduct, u"Other Pre-Tax Deduction"_s,
          u"$,0.00"_s},
        F{u"PensionDollar"_s, &P::PensionDollar, &P::SetPensionDollar, u"Pension"_s, u"$,0.00"_s},
        F{u"PensionPercent"_s, &P::PensionPercent, &P::SetPensionPercent, u"Pension %"_s, u"0.00"_s},
        F{u"FedStatus"_s, &P::FedStatus, &P::SetFedStatus, u"Federal Status"_s},
        F{u"FedAllow"_s, &P::FedAllow, &P::SetFedAllow, u"Federal Allowances"_s},
        F{u"FedUsePre2020W4"_s, &P::FedUsePre2020W4, &P::SetFedUsePre2020W4},
        F{u"FedMultipleJobs"_s, &P::FedMultipleJobs, &P::SetFedMultipleJobs},
        F{u"FedAddDeduct"_s, &P::FedAddDeduct, &P::SetFedAddDeduct, u"W-4 Step 4(b) Deductions per Check"_s,
          u"$,0.00"_s},
        // Kept in the paycheck's Data text, not in a column of their own.
        F{u"FedCredits"_s, &P::FedCredits, &P::SetFedCredits, u"W-4 Step 3 Credits per Year"_s, u"$,0.00"_s}
            .NotStored(),
        F{u"FedOtherIncome"_s, &P::FedOtherIncome, &P::SetFedOtherIncome, u"W-4 Step 4(a) Other Income per Year"_s,
          u"$,0.00"_s}
            .NotStored(),
        F{u"FedAddTx"_s, &P::FedAddTx, &P::SetFedAddTx, u"Add. Federal Tax"_s, u"$,0.00"_s},
        F{u"FedUsePercent"_s, &P::FedUsePercent, &P::SetFedUsePercent},
        F{u"FedPercent"_s, &P::FedPercent, &P::SetFedPercent, u"Federal %"_s, u"0.00"_s},
        F{u"StateMethod"_s, &P::StateMethod, &P::SetStateMethod, stateMethods},
        F{u"StateTaxTableID"_s, &P::StateTaxTableID, &P::SetStateTaxTableID},
        F{u"StateStatus"_s, &P::StateStatus, &P::SetStateStatus, u"State Status"_s},
        F{u"StateAllow"_s, &P::StateAllow, &P::SetStateAllow, u"State Allowances"_s},
        F{u"StateAddAllow"_s, &P::StateAddAllow, &P::SetStateAddAllow, u"State Add. Allowances"_s},
        F{u"StateAddTx"_s, &P::StateAddTx, &P::SetStateAddTx, u"Add. State Tax"_s, u"$,0.00"_s},
        F{u"StateUsePercent"_s, &P::StateUsePercent, &P::SetStateUsePercent},
        F{u"StatePercent"_s, &P::StatePercent, &P::SetStatePercent, u"State %"_s, u"0.00"_s},
        F{u"AfterTaxValue"_s, &P::AfterTaxValue, &P::SetAfterTaxValue, u"After-Tax Deductions"_s, u"$,0.00"_s},
        F{u"FEGLIDollar"_s, &P::FEGLIDollar, &P::SetFEGLIDollar, u"FEGLI"_s, u"$,0.00"_s},
        // Results.
        F{u"TSADollarCalc"_s, result(&P::TSADollarCalc), nullptr, u"Primary Pre-Tax"_s, u"$,0.00"_s}.NotStored(),
        F{u"RothTSADollarCalc"_s, result(&P::RothTSADollarCalc), nullptr, u"Primary Roth"_s, u"$,0.00"_s}.NotStored(),
        F{u"Four57DollarCalc"_s, result(&P::Four57DollarCalc), nullptr, u"Secondary Pre-Tax"_s, u"$,0.00"_s}
            .NotStored(),
        F{u"Roth457DollarCalc"_s, result(&P::Roth457DollarCalc), nullptr, u"Secondary Roth"_s, u"$,0.00"_s}.NotStored(),
        F{u"SummerPayCalc"_s, result(&P::SummerPayCalc), nullptr, u"Summer Pay"_s, u"$,0.00"_s}.NotStored(),
        F{u"NetTaxableCalc"_s, result(&P::NetTaxableCalc), nullptr, u"Net Taxable"_s, u"$,0.00"_s}.NotStored(),
        F{u"FICACalc"_s, result(&P::FICACalc), nullptr, u"FICA"_s, u"$,0.00"_s}.NotStored(),
        F{u"MedicareCalc"_s, result(&P::MedicareCalc), nullptr, u"Medicare"_s, u"$,0.00"_s}.NotStored(),
        F{u"PensionDollarCalc"_s, result(&P::PensionDollarCalc), nullptr, u"Pension"_s, u"$,0.00"_s}.NotStored(),
        F{u"FedTaxCalc"_s, result(&P::FedTaxCalc), nullptr, u"Federal Tax"_s, u"$,0.00"_s}.NotStored(),
        F{u"StateTaxCalc"_s, result(&P::StateTaxCalc), nullptr, u"State Tax"_s, u"$,0.00"_s}.NotStored(),
        F{u"EmployerTSACalc"_s, result(&P::EmployerTSACalc), nullptr, u"Employer Primary"_s, u"$,0.00"_s}.NotStored(),
        F{u"Employer457Calc"_s, result(&P::Employer457Calc), nullptr, u"Employer Secondary"_s, u"$,0.00"_s}.NotStored(),
        F{u"TotalTaxCalc"_s, result(&P::TotalTaxCalc), nullptr, u"Total Taxes"_s, u"$,0.00"_s}.NotStored(),
        F{u"TaxBracketCalc"_s, result(&P::TaxBracketCalc), nullptr, u"Tax Bracket"_s, u"0.00"_s}.NotStored(),
        F{u"THP"_s, result(&P::THP), nullptr, u"Take-Home Pay"_s, u"$,0.00"_s}.NotStored(),
    };
    return fields;
}

// ------------------------------------------------------------ life cycle

TPaycheck::TPaycheck()
    : FSummerPay(std::make_unique<TSummerPay>([this] { MarkDirty(); })),
      FContribChanges(std::make_unique<TPayActsContribChanges>([this](TPayActsContribChanges*) { MarkDirty(); })),
      FSec125Items(std::make_unique<TPaycheckDeductItems>()), FAfterTaxItems(std::make_unique<TPaycheckDeductItems>()),
      FStatePrompts(std::make_unique<TCustomPromptDataMgr>()),
      FLocalTaxes(std::make_unique<TPaycheckLocalTaxes>(
          this, [this] { Recalc(); }, [this] { MarkDirty(); })),
      FFedTaxedPaycheck(std::make_unique<TTaxedPaycheck>(TaxTables())),
      FStateTaxedPaycheck(std::make_unique<TTaxedPaycheck>(TaxTables())),
      FLocalTaxedPaycheck(std::make_unique<TTaxedPaycheck>(TaxTables()))
{}

TPaycheck::~TPaycheck() = default;

void TPaycheck::Assign(const TPaycheck& aPaycheck)
{
    const TPaycheck& p = aPaycheck;
    SetEmployer(p.FEmployer);
    FPaycheckID = p.FPaycheckID;
    FCheckNo = p.FCheckNo;
    FDOE = p.FDOE;
    FDOB = p.FDOB;
    FPayDate = p.FPayDate;
    FEndOfYearOver50 = p.FEndOfYearOver50;
    FOverrideERPayPerYear = p.FOverrideERPayPerYear;
    FPayPerYear = p.FPayPerYear;
    FContribChanges->Assign(*p.FContribChanges);
    FChangeInPayLine = p.FChangeInPayLine;
    FIncome = p.FIncome;
    FAddIncome = p.FAddIncome;
    FSec125 = p.FSec125;
    FSec125Items->Assign(*p.FSec125Items);
    FFICAMethod = p.FFICAMethod;
    FFICARate = p.FFICARate;
    FMedicareRate = p.FMedicareRate;
    FSummerPayMethod = p.FSummerPayMethod;
    FSummerPay->Assign(*p.FSummerPay);
    FMaxTSAIncOption = p.FMaxTSAIncOption;
    FMaxTSAIncPropOption = p.FMaxTSAIncPropOption;
    FTSAContribConfig = p.FTSAContribConfig;
    FProfitSharingClassTSA = p.FProfitSharingClassTSA;
    FTSADollar = p.FTSADollar;
    FTSAPercent = p.FTSAPercent;
    FMax457IncOption = p.FMax457IncOption;
    FMax457IncPropOption = p.FMax457IncPropOption;
    FFour57ContribConfig = p.FFour57ContribConfig;
    FProfitSharingClass457 = p.FProfitSharingClass457;
    FFour57Dollar = p.FFour57Dollar;
    FFour57Percent = p.FFour57Percent;
    FShowOtherPreTaxDeduct = p.FShowOtherPreTaxDeduct;
    FOtherPreTaxDeduct = p.FOtherPreTaxDeduct;
    FPensionDollar = p.FPensionDollar;
    FPensionPercent = p.FPensionPercent;
    FFedUsePercent = p.FFedUsePercent;
    FFedUsePre2020W4 = p.FFedUsePre2020W4;
    FFedMultipleJobs = p.FFedMultipleJobs;
    FFedStatus = p.FFedStatus;
    FFedAllow = p.FFedAllow;
    FFedAddDeduct = p.FFedAddDeduct;
    FFedCredits = p.FFedCredits;
    FFedOtherIncome = p.FFedOtherIncome;
    FFedAddTx = p.FFedAddTx;
    SetStateUsePercent(p.FStateUsePercent);
    FStatePercent = p.FStatePercent;
    FStateMethod = p.FStateMethod;
    FStateTaxTableID = p.FStateTaxTableID;
    FStateStatus = p.FStateStatus;
    FStateAllow = p.FStateAllow;
    FStateAddAllow = p.FStateAddAllow;
    FStateAddTx = p.FStateAddTx;
    FStatePrompts->Assign(*p.FStatePrompts);
    FLocalTaxes->Assign(*p.FLocalTaxes);
    FRothTSAContribConfig = p.FRothTSAContribConfig;
    FRothTSAPercent = p.FRothTSAPercent;
    FRothTSADollar = p.FRothTSADollar;
    FRoth457ContribConfig = p.FRoth457ContribConfig;
    FRoth457Percent = p.FRoth457Percent;
    FRoth457Dollar = p.FRoth457Dollar;
    FAfterTaxValue = p.FAfterTaxValue;
    FAfterTaxItems->Assign(*p.FAfterTaxItems);
    FTSAValueMethod = p.FTSAValueMethod;
    FRothTSAValueMethod = p.FRothTSAValueMethod;
    FFour57ValueMethod = p.FFour57ValueMethod;
    FRoth457ValueMethod = p.FRoth457ValueMethod;
    FNonTaxableIncome = p.FNonTaxableIncome;
    FMedicareCalcMethod = p.FMedicareCalcMethod;
    FMedicareDollarValue = p.FMedicareDollarValue;
    FFEGLIDollar = p.FFEGLIDollar;
    MarkDirty();
}

void TPaycheck::Invalidate()
{
    MarkDirty();
    FFedTaxedPaycheck->Invalidate();
    FStateTaxedPaycheck->Invalidate();
    FLocalTaxedPaycheck->Invalidate();
}

void TPaycheck::SetEmployer(TEmployer* aEmployer)
{
    if (aEmployer == FEmployer)
        return;
    FEmployer = aEmployer;
    EmployerChanged();
    MarkDirty();
}

void TPaycheck::EmployerChanged()
{
    if (FEmployer && !FEmployer->HiddenFields().HidePension())
    {
        if (FEmployer->PensionContribMethod() == cmPercent)
            FPensionPercent = FEmployer->PensionPlanPercent();
        else if (FEmployer->PensionContribMethod() == cmDollar)
            FPensionDollar = Currency(FEmployer->PensionPlanDollar());
    }
    FLocalTaxes->RebuildFromEmployer(FEmployer);
    Invalidate();
}

// ------------------------------------------------------------ plain setters

void TPaycheck::SetPaycheckID(int aValue)
{
    if (Store(FPaycheckID, aValue))
        MarkDirty();
}

void TPaycheck::SetCheckNo(int aValue)
{
    if (Store(FCheckNo, aValue))
        MarkDirty();
}

void TPaycheck::SetYTDValues(const TPaycheckYTDValues* aValue)
{
    if (Store(FYTDValues, aValue))
        MarkDirty();
}

void TPaycheck::SetDOB(TDateTime aValue)
{
    if (!Store(FDOB, aValue))
        return;
    const int year = YearOf(Date());
    FEndOfYearOver50 = Years360Between(EncodeDate(year, 12, 31), FDOB) >= 50;
    MarkDirty();
}

void TPaycheck::SetPayDate(TDateTime aValue)
{
    if (Store(FPayDate, aValue))
        MarkDirty();
}

int TPaycheck::PayYear() const
{
    return YearOf(FPayDate > 0 ? FPayDate : Today());
}

TDateTime TPaycheck::Today() const
{
    return FHeldToday > 0 ? FHeldToday : Date();
}

void TPaycheck::SetDOE(TDateTime aValue)
{
    if (Store(FDOE, aValue))
        MarkDirty();
}

void TPaycheck::SetOverrideERPayPerYear(bool aValue)
{
    if (Store(FOverrideERPayPerYear, aValue))
        MarkDirty();
}

void TPaycheck::SetPayPerYear(int aValue)
{
    if (Store(FPayPerYear, aValue))
        MarkDirty();
}

void TPaycheck::SetChangeInPayLine(TPaycheckChangeInPayLine aValue)
{
    if (Store(FChangeInPayLine, aValue))
        MarkDirty();
}

void TPaycheck::SetIncome(Currency aValue)
{
    if (StoreIfDiffers(FIncome, aValue))
        MarkDirty();
}

void TPaycheck::SetAddIncome(Currency aValue)
{
    if (StoreIfDiffers(FAddIncome, aValue))
        MarkDirty();
}

void TPaycheck::SetNonTaxableIncome(Currency aValue)
{
    if (StoreIfDiffers(FNonTaxableIncome, aValue))
        MarkDirty();
}

void TPaycheck::SetSec125(Currency aValue)
{
    if (StoreIfDiffers(FSec125, aValue))
        MarkDirty();
}

void TPaycheck::SetOtherPreTaxDeduct(Currency aValue)
{
    if (StoreIfDiffers(FOtherPreTaxDeduct, aValue))
        MarkDirty();
}

void TPaycheck::SetPensionDollar(Currency aValue)
{
    if (StoreIfDiffers(FPensionDollar, aValue))
        MarkDirty();
}

void TPaycheck::SetFedAddDeduct(Currency aValue)
{
    if (StoreIfDiffers(FFedAddDeduct, aValue))
        MarkDirty();
}

void TPaycheck::SetFedCredits(Currency aValue)
{
    if (StoreIfDiffers(FFedCredits, aValue))
        MarkDirty();
}

void TPaycheck::SetFedOtherIncome(Currency aValue)
{
    if (StoreIfDiffers(FFedOtherIncome, aValue))
        MarkDirty();
}

void TPaycheck::SetFedAddTx(Currency aValue)
{
    if (StoreIfDiffers(FFedAddTx, aValue))
        MarkDirty();
}

void TPaycheck::SetStateAddTx(Currency aValue)
{
    if (StoreIfDiffers(FStateAddTx, aValue))
        MarkDirty();
}

void TPaycheck::SetAfterTaxValue(Currency aValue)
{
    if (StoreIfDiffers(FAfterTaxValue, aValue))
        MarkDirty();
}

void TPaycheck::SetFICARate(double aValue)
{
    if (StoreIfDiffers(FFICARate, aValue))
        MarkDirty();
}

void TPaycheck::SetMedicareRate(double aValue)
{
    if (StoreIfDiffers(FMedicareRate, aValue))
        MarkDirty();
}

void TPaycheck::SetFedPercent(double aValue)
{
    if (StoreIfDiffers(FFedPercent, aValue))
        MarkDirty();
}

void TPaycheck::SetStatePercent(double aValue)
{
    if (StoreIfDiffers(FStatePercent, aValue))
        MarkDirty();
}

void TPaycheck::SetFICAMethod(TFICAMethod aValue)
{
    if (StoreIfDiffers(FFICAMethod, aValue))
        MarkDirty();
}

void TPaycheck::SetMedicareCalcMethod(TPaycheckMedicareCalcMethod aValue)
{
    if (StoreIfDiffers(FMedicareCalcMethod, aValue))
        MarkDirty();
}

void TPaycheck::SetSummerPayMethod(TSummerPayMethod aValue)
{
    if (StoreIfDiffers(FSummerPayMethod, aValue))
        MarkDirty();
}

void TPaycheck::SetTSAContribConfig(TPayContribConfig aValue)
{
    if (StoreIfDiffers(FTSAContribConfig, aValue))
        MarkDirty();
}

void TPaycheck::SetRothTSAContribConfig(TPayContribConfig aValue)
{
    if (StoreIfDiffers(FRothTSAContribConfig, aValue))
        MarkDirty();
}

void TPaycheck::SetFour57ContribConfig(TPayContribConfig aValue)
{
    if (StoreIfDiffers(FFour57ContribConfig, aValue))
        MarkDirty();
}

void TPaycheck::SetRoth457ContribConfig(TPayContribConfig aValue)
{
    if (StoreIfDiffers(FRoth457ContribConfig, aValue))
        MarkDirty();
}

void TPaycheck::SetTSAValueMethod(TQualifiedPlanValueMethod aValue)
{
    if (StoreIfDiffers(FTSAValueMethod, aValue))
        MarkDirty();
}

void TPaycheck::SetRothTSAValueMethod(TQualifiedPlanValueMethod aValue)
{
    if (StoreIfDiffers(FRothTSAValueMethod, aValue))
        MarkDirty();
}

void TPaycheck::SetFour57ValueMethod(TQualifiedPlanValueMethod aValue)
{
    if (StoreIfDiffers(FFour57ValueMethod, aValue))
        MarkDirty();
}

void TPaycheck::SetRoth457ValueMethod(TQualifiedPlanValueMethod aValue)
{
    if (StoreIfDiffers(FRoth457ValueMethod, aValue))
        MarkDirty();
}

void TPaycheck::SetAlwaysMaxTSA(bool aValue)
{
    if (StoreIfDiffers(FAlwaysMaxTSA, aValue))
        MarkDirty();
}

void TPaycheck::SetMaxTSAIncOption(TPaycheckQuickMaxIncContrb aValue)
{
    if (StoreIfDiffers(FMaxTSAIncOption, aValue))
        MarkDirty();
}

void TPaycheck::SetMaxTSAIncPropOption(TPaycheckQuickMaxPropIncOption aValue)
{
    if (StoreIfDiffers(FMaxTSAIncPropOption, aValue))
        MarkDirty();
}

void TPaycheck::SetMax457IncOption(TPaycheckQuickMaxIncContrb aValue)
{
    if (StoreIfDiffers(FMax457IncOption, aValue))
        MarkDirty();
}

void TPaycheck::SetMax457IncPropOption(TPaycheckQuickMaxPropIncOption aValue)
{
    if (StoreIfDiffers(FMax457IncPropOption, aValue))
        MarkDirty();
}

void TPaycheck::SetProfitSharingClassTSA(const QString& aValue)
{
    if (StoreIfDiffers(FProfitSharingClassTSA, aValue))
        MarkDirty();
}

void TPaycheck::SetProfitSharingClass457(const QString& aValue)
{
    if (StoreIfDiffers(FProfitSharingClass457, aValue))
        MarkDirty();
}

void TPaycheck::SetShowOtherPreTaxDeduct(bool aValue)
{
    if (StoreIfDiffers(FShowOtherPreTaxDeduct, aValue))
        MarkDirty();
}

void TPaycheck::SetFedAllow(int aValue)
{
    if (StoreIfDiffers(FFedAllow, aValue))
        MarkDirty();
}

void TPaycheck::SetFedUsePre2020W4(bool aValue)
{
    if (StoreIfDiffers(FFedUsePre2020W4, aValue))
        MarkDirty();
}

void TPaycheck::SetFedMultipleJobs(bool aValue)
{
    if (StoreIfDiffers(FFedMultipleJobs, aValue))
        MarkDirty();
}

void TPaycheck::SetFedUsePercent(bool aValue)
{
    if (StoreIfDiffers(FFedUsePercent, aValue))
        MarkDirty();
}

void TPaycheck::SetStateAllow(int aValue)
{
    if (StoreIfDiffers(FStateAllow, aValue))
        MarkDirty();
}

void TPaycheck::SetStateAddAllow(int aValue)
{
    if (StoreIfDiffers(FStateAddAllow, aValue))
        MarkDirty();
}

void TPaycheck::SetStateUsePercent(bool aValue)
{
    if (StoreIfDiffers(FStateUsePercent, aValue))
        MarkDirty();
}

void TPaycheck::SetMedicareDollarValue(Currency aValue)
{
    if (Store(FMedicareDollarValue, aValue))
        MarkDirty();
}

void TPaycheck::SetFEGLIDollar(Currency aValue)
{
    if (Store(FFEGLIDollar, aValue))
        MarkDirty();
}

void TPaycheck::SetPensionPercent(double aValue)
{
    if (StoreDouble(FPensionPercent, RoundTo4(aValue)))
        MarkDirty();
}

// ------------------------------------------------ contribution setters

void TPaycheck::SetTSADollar(Currency aValue)
{
    if (!StoreMoney(FTSADollar, aValue))
        return;
    FTSAValueMethod = qpvmContrib;
    const Currency pay = RetireSysIncome();
    if (TSAContribMethod() == ecmPercent && pay > Currency())
        FTSAPercent = RoundTo4(std::min(FTSADollar / pay, 0.9)) * 100.0;
    MarkDirty();
}

void TPaycheck::SetTSAPercent(double aValue)
{
    if (!StoreDouble(FTSAPercent, RoundTo4(aValue)))
        return;
    FTSAValueMethod = qpvmContrib;
    if (TSAContribMethod() == ecmDollar)
        FTSADollar = Currency(RoundMoney(RetireSysIncome() * FTSAPercent / 100.0));
    MarkDirty();
}

void TPaycheck::SetRothTSADollar(Currency aValue)
{
    FRothTSAValueMethod = qpvmContrib;
    if (!StoreMoney(FRothTSADollar, aValue))
        return;
    const Currency pay = RetireSysIncome();
    if (RothTSAContribMethod() == ecmPercent && pay > Currency())
        FRothTSAPercent = RoundTo4(std::min(FRothTSADollar / pay, 0.9)) * 100.0;
    MarkDirty();
}

void TPaycheck::SetRothTSAPercent(double aValue)
{
    FRothTSAValueMethod = qpvmContrib;
    if (!StoreDouble(FRothTSAPercent, RoundTo4(aValue)))
        return;
    if (RothTSAContribMethod() == ecmDollar)
        FRothTSADollar = Currency(RoundMoney(RetireSysIncome() * FRothTSAPercent / 100.0));
    MarkDirty();
}

void TPaycheck::SetFour57Dollar(Currency aValue)
{
    FFour57ValueMethod = qpvmContrib;
    if (StoreMoney(FFour57Dollar, aValue))
        MarkDirty();
}

void TPaycheck::SetFour57Percent(double aValue)
{
    FFour57ValueMethod = qpvmContrib;
    if (StoreDouble(FFour57Percent, aValue))
        MarkDirty();
}

void TPaycheck::SetRoth457Dollar(Currency aValue)
{
    FRoth457ValueMethod = qpvmContrib;
    if (StoreMoney(FRoth457Dollar, aValue))
        MarkDirty();
}

void TPaycheck::SetRoth457Percent(double aValue)
{
    FRoth457ValueMethod = qpvmContrib;
    if (StoreDouble(FRoth457Percent, RoundTo4(aValue)))
        MarkDirty();
}

double TPaycheck::TSAValue() const
{
    return TSAContribMethod() == ecmPercent ? FTSAPercent : FTSADollar.ToDouble();
}

void TPaycheck::SetTSAValue(double aValue)
{
    FTSAValueMethod = qpvmContrib;
    if (TSAContribMethod() == ecmPercent)
        SetTSAPercent(aValue);
    else
        SetTSADollar(Currency(aValue));
}

double TPaycheck::RothTSAValue() const
{
    return RothTSAContribMethod() == ecmPercent ? FRothTSAPercent : FRothTSADollar.ToDouble();
}

void TPaycheck::SetRothTSAValue(double aValue)
{
    FRothTSAValueMethod = qpvmContrib;
    if (RothTSAContribMethod() == ecmPercent)
        FRothTSAPercent = aValue;
    else
        FRothTSADollar = Currency(aValue);
}

double TPaycheck::TSAContribValue()
{
    return TSAContribMethod() == ecmPercent ? TSAPercentCalc() : TSADollarCalc().ToDouble();
}

void TPaycheck::SetTSAContribValue(double aValue)
{
    FTSAValueMethod = qpvmContrib;
    if (TSAContribMethod() == ecmPercent)
        FTSAPercent = RoundTo4(aValue);
    else
        FTSADollar = Currency(aValue);
}

double TPaycheck::Four57ContribValue()
{
    return Four57ContribMethod() == ecmPercent ? Four57PercentCalc() : Four57DollarCalc().ToDouble();
}

double TPaycheck::Roth457Value()
{
    return Four57ContribValue();
}

// ------------------------------------------------ status setters

void TPaycheck::SetFedStatus(const QString& aValue)
{
    if (aValue.compare(FFedStatus, Qt::CaseInsensitive) == 0)
        return;
    QString status = aValue;
    if (TTaxYear* year = PayYearOf(FederalTaxTableID, PayYear()))
    {
        if (TTaxStatus* found = year->Statuses().GetStatusByAbbr(aValue))
            status = found->StatusAbbr;
        else if (TTaxStatus* fallback = year->Statuses().DefaultStatus())
            status = fallback->StatusAbbr;
    }
    if (Store(FFedStatus, status))
        MarkDirty();
}

void TPaycheck::SetStateStatus(const QString& aValue)
{
    if (aValue.compare(FStateStatus, Qt::CaseInsensitive) == 0 && !aValue.isEmpty())
        return;
    TTaxYear* year = PayYearOf(UsedStateTaxTableID(), PayYear());
    if (!year)
        return;
    QString status;
    if (TTaxStatus* found = year->Statuses().GetStatusByAbbr(aValue))
        status = found->StatusAbbr;
    else if (TTaxStatus* fallback = year->Statuses().DefaultStatus())
        status = fallback->StatusAbbr;
    if (Store(FStateStatus, status))
        MarkDirty();
}

void TPaycheck::SetStateMethod(TStateMethod aValue)
{
    if (!Store(FStateMethod, aValue))
        return;
    const QString old = FStateStatus;
    FStateStatus.clear();
    SetStateStatus(old);
    MarkDirty();
}

void TPaycheck::SetStateTaxTableID(int aValue)
{
    if (!Store(FStateTaxTableID, aValue))
        return;
    const QString old = FStateStatus;
    FStateStatus.clear();
    SetStateStatus(old);
    MarkDirty();
}

// ------------------------------------------------ shown lines and schedules

bool TPaycheck::ShowAddIncome() const
{
    return FEmployer && !FEmployer->HiddenFields().HideAddIncome();
}

bool TPaycheck::ShowSummerPay() const
{
    return FEmployer && !FEmployer->HiddenFields().HideSummerPay();
}

bool TPaycheck::ShowSec125() const
{
    return FEmployer && !FEmployer->HiddenFields().HideSec125();
}

bool TPaycheck::ShowFICA() const
{
    return FEmployer && !FEmployer->HiddenFields().HideFICA();
}

bool TPaycheck::Show457() const
{
    return FEmployer && !FEmployer->HiddenFields().Hide457();
}

bool TPaycheck::ShowPension() const
{
    return FEmployer && !FEmployer->HiddenFields().HidePension();
}

bool TPaycheck::ShowStateTaxes() const
{
    return FEmployer && !FEmployer->HiddenFields().HideStateTaxes();
}

bool TPaycheck::ShowLocalTaxes() const
{
    return FEmployer && !FEmployer->HiddenFields().HideLocalTaxes();
}

bool TPaycheck::ShowAfterTax() const
{
    return FEmployer && !FEmployer->HiddenFields().HideAfterTax();
}

bool TPaycheck::ShowTSARoth() const
{
    return FEmployer && !FEmployer->HiddenFields().HideTSARoth();
}

bool TPaycheck::Show457Roth() const
{
    return FEmployer && !FEmployer->HiddenFields().Hide457Roth();
}

bool TPaycheck::ShowNonTaxableIncome() const
{
    return FEmployer && !FEmployer->HiddenFields().HideNonTaxableIncome();
}

bool TPaycheck::AddIncomeOnCheck() const
{
    return FCheckNo == 0 || (FEmployer && FEmployer->GetAddIncomeCheckActive(FCheckNo));
}

bool TPaycheck::Sec125OnCheck() const
{
    return FCheckNo == 0 || (FEmployer && FEmployer->GetSec125CheckActive(FCheckNo));
}

bool TPaycheck::PensionOnCheck() const
{
    return FCheckNo == 0 || (FEmployer && FEmployer->GetPensionCheckActive(FCheckNo));
}

bool TPaycheck::TSAOnCheck() const
{
    return FCheckNo == 0 || (FEmployer && FEmployer->TSA().GetCheckActive(FCheckNo));
}

bool TPaycheck::Four57OnCheck() const
{
    return FCheckNo == 0 || (FEmployer && FEmployer->Four57().GetCheckActive(FCheckNo));
}

TERRetSysContrib* TPaycheck::Plan(TERRetirePlanType aWhichPlan) const
{
    return FEmployer ? &FEmployer->GetAct(aWhichPlan) : nullptr;
}

// ------------------------------------------------ derived values

bool TPaycheck::SummerPayActive() const
{
    if (!FEmployer)
        return false;
    switch (FSummerPayMethod)
    {
    case spmCustomValues: return true;
    case spmERValues: return FEmployer->SummerPay().Active();
    default: return false;
    }
}

Currency TPaycheck::RetireSysIncome() const
{
    Currency pay = FIncome;
    if (FEmployer && !FEmployer->HiddenFields().HideAddIncome() && FEmployer->AddIncomeSubjectToRetCont() &&
        AddIncomeOnCheck())
        pay += FAddIncome;
    return pay;
}

int TPaycheck::ActualPayPerYear() const
{
    int n = FOverrideERPayPerYear && FPayPerYear > 0 ? FPayPerYear : (FEmployer ? FEmployer->PayPerYear() : 0);
    return std::max(n, 1);
}

int TPaycheck::ActualTaxableCheckCount() const
{
    int n = FOverrideERPayPerYear && FPayPerYear > 0 ? FPayPerYear : (FEmployer ? FEmployer->TaxableCheckCount() : 0);
    return std::max(n, 1);
}

int TPaycheck::UsedStateTaxTableID() const
{
    if (FStateMethod == smUseCustomState || !FEmployer)
        return FStateTaxTableID;
    return FEmployer->StateTaxTableID();
}

namespace {
TEEContribMethod Resolve(TPayContribConfig aConfig, const TERRetSysContrib* aPlan, bool aRoth)
{
    switch (aConfig)
    {
    case pccPercent: return ecmPercent;
    case pccDollar: return ecmDollar;
    default:
        if (!aPlan)
            return ecmDollar;
        return aRoth ? aPlan->RothContribMethod() : aPlan->PreTaxContribMethod();
    }
}
}   // namespace

TEEContribMethod TPaycheck::TSAContribMethod() const
{
    return Resolve(FTSAContribConfig, Plan(eptTSA), false);
}

TEEContribMethod TPaycheck::RothTSAContribMethod() const
{
    return Resolve(FRothTSAContribConfig, Plan(eptTSA), true);
}

TEEContribMethod TPaycheck::Four57ContribMethod() const
{
    return Resolve(FFour57ContribConfig, Plan(ept457), false);
}

TEEContribMethod TPaycheck::Roth457ContribMethod() const
{
    return Resolve(FRoth457ContribConfig, Plan(ept457), true);
}

bool TPaycheck::Sec125Itemized() const
{
    return !CurrencyValuesDiffer(FSec125Items->TotalValue(), FSec125);
}

bool TPaycheck::AfterTaxItemized() const
{
    return !CurrencyValuesDiffer(FAfterTaxItems->TotalValue(), FAfterTaxValue);
}

// ------------------------------------------------ results

bool TPaycheck::ContribGate(TERRetirePlanType aWhichPlan) const
{
    if (FCheckNo == 0)
        return true;
    return FEmployer && FEmployer->GetAct(aWhichPlan).GetCheckActive(FCheckNo);
}

Currency TPaycheck::TSADollarCalc()
{
    if (!ContribGate(eptTSA))
        return {};
    Recalc();
    return FAlwaysMaxTSA || TSAContribMethod() == ecmPercent ? FTSADollarCalc : FTSADollar;
}

double TPaycheck::TSAPercentCalc()
{
    if (!ContribGate(eptTSA))
        return 0;
    Recalc();
    if (!FAlwaysMaxTSA && TSAContribMethod() == ecmPercent && FEmployer && FEmployer->TSA().AllowEEElectiveContrib())
        return FTSAPercent;
    return FTSAPercentCalc;
}

Currency TPaycheck::RothTSADollarCalc()
{
    if (!ShowTSARoth() || !ContribGate(eptTSA))
        return {};
    Recalc();
    return FAlwaysMaxTSA || RothTSAContribMethod() == ecmPercent ? FRothTSADollarCalc : FRothTSADollar;
}

double TPaycheck::RothTSAPercentCalc()
{
    if (!ShowTSARoth() || !ContribGate(eptTSA))
        return 0;
    Recalc();
    if (!FAlwaysMaxTSA && RothTSAContribMethod() == ecmPercent && FEmployer->TSA().AllowEEElectiveContrib())
        return FRothTSAPercent;
    return FRothTSAPercentCalc;
}

Currency TPaycheck::Four57DollarCalc()
{
    if (!Show457() || !ContribGate(ept457))
        return {};
    Recalc();
    return Four57ContribMethod() == ecmPercent ? FFour57DollarCalc : FFour57Dollar;
}

double TPaycheck::Four57PercentCalc()
{
    if (!Show457() || !ContribGate(ept457))
        return 0;
    Recalc();
    if (Four57ContribMethod() == ecmPercent && FEmployer->Four57().AllowEEElectiveContrib())
        return FFour57Percent;
    return FFour57PercentCalc;
}

Currency TPaycheck::Roth457DollarCalc()
{
    if (!Show457Roth() || !ContribGate(ept457))
        return {};
    Recalc();
    return Roth457ContribMethod() == ecmPercent ? FRoth457DollarCalc : FRoth457Dollar;
}

double TPaycheck::Roth457PercentCalc()
{
    if (!Show457Roth() || !ContribGate(ept457))
        return 0;
    Recalc();
    return Roth457ContribMethod() == ecmPercent ? FRoth457Percent : FRoth457PercentCalc;
}

#define PAYCHECK_RESULT(Type, Name)                                                                                    \
    Type TPaycheck::Name()                                                                                             \
    {                                                                                                                  \
        Recalc();                                                                                                      \
        return F##Name;                                                                                                \
    }

PAYCHECK_RESULT(Currency, SummerPayCalc)
PAYCHECK_RESULT(Currency, NetTaxableCalc)
PAYCHECK_RESULT(Currency, FICACalc)
PAYCHECK_RESULT(Currency, MedicareCalc)
PAYCHECK_RESULT(Currency, PensionDollarCalc)
PAYCHECK_RESULT(Currency, FedTaxCalc)
PAYCHECK_RESULT(double, FedTaxBracketCalc)
PAYCHECK_RESULT(Currency, StateTaxCalc)
PAYCHECK_RESULT(double, StateTaxBracketCalc)
PAYCHECK_RESULT(Currency, EmployerTSACalc)
PAYCHECK_RESULT(Currency, Employer457Calc)
PAYCHECK_RESULT(Currency, TotalTaxCalc)

#undef PAYCHECK_RESULT

Currency TPaycheck::THP()
{
    Recalc();
    return FNetPayCalc;
}

double TPaycheck::TaxBracketCalc()
{
    Recalc();
    return FFedTaxBracketCalc + FStateTaxBracketCalc + FLocalTaxes->BracketTotal();
}

namespace {
QStringList PercentNotations(double aPercent)
{
    return {u"%1 of taxable income"_s.arg(FormatTrimmedPercent(aPercent, 4))};
}
}   // namespace

QStringList TPaycheck::FederalNotations()
{
    Recalc();
    if (FFedPercentNotations)
        return PercentNotations(FFedPercent);
    QStringList notes = FFedTaxedPaycheck->Notations();
    if (FFedW4Worksheet)
        notes += FFedW4Worksheet->Notations(FFedW4Annual);
    return notes;
}

QStringList TPaycheck::StateNotations()
{
    Recalc();
    return FStatePercentNotations ? PercentNotations(FStatePercent) : FStateTaxedPaycheck->Notations();
}

TTaxedPaycheck& TPaycheck::StateWithholding()
{
    Recalc();
    return *FStateTaxedPaycheck;
}

// ------------------------------------------------ descriptive texts

TTaxYear* TPaycheck::StateTaxYear()
{
    const int id = UsedStateTaxTableID();
    if (FStateTaxedPaycheck->TaxTableID() != id)
        FStateTaxedPaycheck->SetTaxTableID(id);
    return PayYearOf(id, PayYear());
}

QString TPaycheck::FedStatusName()
{
    if (!FFedTaxedPaycheck->TaxYear() && FDirty)
        Recalc();
    TTaxYear* year = PayYearOf(FederalTaxTableID, PayYear());
    TTaxStatus* status = year ? year->Statuses().GetStatusByAbbr(FFedStatus) : nullptr;
    return status ? status->StatusName : QString();
}

QString TPaycheck::FedWithDescrip() const
{
    QString text;
    if (FFedUsePre2020W4)
        text = u"Status: %1; Allow.: %2"_s.arg(FFedStatus).arg(FFedAllow);
    else
    {
        text = u"Multiple Job/Spouse Works: %1"_s.arg(FFedMultipleJobs ? u"Yes"_s : u"No"_s);
        if (FFedAddDeduct > Currency())
            text = u"%1; Add. Deduct: %2"_s.arg(text, FormatTrimmedDollar(FFedAddDeduct.ToDouble()));
        if (FFedCredits > Currency())
            text = u"%1; Credits: %2"_s.arg(text, FormatTrimmedDollar(FFedCredits.ToDouble()));
        if (FFedOtherIncome > Currency())
            text = u"%1; Other Income: %2"_s.arg(text, FormatTrimmedDollar(FFedOtherIncome.ToDouble()));
    }
    if (FFedAddTx > Currency())
        text = u"%1; Add. Tax: %2"_s.arg(text, FormatTrimmedDollar(FFedAddTx.ToDouble()));
    return text;
}

QString TPaycheck::StateStatusName()
{
    TTaxYear* year = StateTaxYear();
    TTaxStatus* status = year ? year->Statuses().GetStatusByAbbr(FStateStatus) : nullptr;
    return status ? status->StatusName : QString();
}

QString TPaycheck::StateStatusPrompt()
{
    TTaxYear* year = StateTaxYear();
    return year && !year->StatusPrompt().isEmpty() ? year->StatusPrompt() : u"Status"_s;
}

QString TPaycheck::StateAllowPrompt()
{
    TTaxYear* year = StateTaxYear();
    return year && !year->AllowPrompt().isEmpty() ? year->AllowPrompt() : u"Allowances"_s;
}

QString TPaycheck::StateAddAllowPrompt()
{
    TTaxYear* year = StateTaxYear();
    return year && !year->AddAllowPrompt().isEmpty() ? year->AddAllowPrompt() : u"Additional Allowances"_s;
}

QString TPaycheck::StateStatusAllowPrompt()
{
    TTaxYear* year = StateTaxYear();
    if (!year)
        return {};
    if (!year->StatusAllowPrompt().isEmpty())
        return year->StatusAllowPrompt();
    if (year->ShowStatusPrompt)
        return year->ShowAllowPrompt ? u"State Status/Allow."_s : u"State Status"_s;
    return year->ShowAllowPrompt ? u"State Allowances"_s : QString();
}

QString TPaycheck::StateWithDescrip()
{
    TTaxYear* year = StateTaxYear();
    if (!year)
        return u"Unavailable"_s;
    QString text;
    if (year->ShowStatusPrompt)
        text = u"%1: %2"_s.arg(StateStatusPrompt(), FStateStatus);
    if (year->ShowAllowPrompt)
    {
        if (!text.isEmpty())
            text += u"; "_s;
        text = u"%1%2: %3"_s.arg(text, StateAllowPrompt()).arg(FStateAllow);
    }
    if (year->AddAllow && FStateAddAllow > 0)
        text = u"%1; %2: %3"_s.arg(text, StateAddAllowPrompt()).arg(FStateAddAllow);
    if (FStateAddTx > Currency())
        text = u"%1; Add. Tax: %2"_s.arg(text, FormatTrimmedDollar(FStateAddTx.ToDouble()));
    return text;
}

QString GetFedStatusAllowText(TPaycheck& aPaycheck)
{
    TTaxYear* year = PayYearOf(FederalTaxTableID, aPaycheck.PayYear());
    TTaxStatus* status = year ? year->Statuses().GetStatusByAbbr(aPaycheck.FedStatus()) : nullptr;
    QString text = status ? status->StatusAbbr : u"N/A"_s;
    if (aPaycheck.FedUsePre2020W4())
        text = u"%1/%2"_s.arg(text).arg(aPaycheck.FedAllow());
    return text;
}

QString GetStateStatusAllowText(TPaycheck& aPaycheck)
{
    TTaxYear* year = PayYearOf(aPaycheck.UsedStateTaxTableID(), aPaycheck.PayYear());
    if (!year)
        return u"N/A"_s;
    QString text;
    if (year->ShowStatusPrompt)
    {
        TTaxStatus* status = year->Statuses().GetStatusByAbbr(aPaycheck.StateStatus());
        text = status ? status->StatusAbbr : u"not found"_s;
    }
    if (year->ShowAllowPrompt)
        text = year->ShowStatusPrompt ? u"%1/%2"_s.arg(text).arg(aPaycheck.StateAllow())
                                      : QString::number(aPaycheck.StateAllow());
    if (!year->ShowStatusPrompt && !year->ShowAllowPrompt)
        text = u"N/A"_s;
    return text;
}
