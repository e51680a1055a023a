/*
 * Works out one paycheck scenario's Form 1040 and can solve the client's W-4 for a wanted refund.
 * Reading a result goes through Recalc() to Calculate() and CalculateSteps(), which gathers
 * year-to-date and other annual values, projects the remaining checks and summer checks of each
 * person, and then derives deductions, tax and credits from the totals. The order of those steps
 * matters, because later ones read fields that earlier ones filled. The additional income,
 * adjustments and Schedule A classes hold amounts and supply totals to these steps. SetRefund()
 * and FactorRefund() run the other way: they change the client's paycheck, invalidate the return
 * and read the refund again until it fits.
 */
#include "paycheck/Fed1040Return.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "engine/rules/FederalDeductions.h"
#include "paycheck/Employer.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/PayContribChanges.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "socialsecurity/SSYearlyValues.h"

#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// The annual federal income tax table (Form 1040).
constexpr int Fed1040TableID = 89;

const Currency OneDollar(1);
// Raw values count ten-thousandths of a dollar, so 100 of them make one cent.
const Currency OneCent = Currency::FromRaw(100);

// aValue rounded to whole cents, ties to the even cent.
Currency ReturnCents(long double aValue)
{
    // RoundMoneyExt() does the rounding; the cast to double afterwards just carries the rounded
    // figure into Currency.
    return Currency(static_cast<double>(RoundMoneyExt(aValue)));
}

// The saver's credit AGI limits by tax year: 50 %, 20 % and 10 % of the
// contributions up to each figure. Sources: IRS Form 8880 and its
// instructions for 2023 and 2024; for 2025 Form 8880 (2025) with the limits
// of IRS Notice 2024-80.
const std::array<TSaversCreditLimits, 3>& SaversCreditTable()
{
    // Each row is the year, then the limits for joint, head of household and other filers. Keep
    // the rows in ascending order of year: SaversCreditLimitsForYear() takes the first and last
    // row as the limits for years outside the table.
    static const std::array<TSaversCreditLimits, 3> table{{
        {2023, {43500, 47500, 73000}, {32625, 35625, 54750}, {21750, 23750, 36500}},
        {2024, {46000, 50000, 76500}, {34500, 37500, 57375}, {23000, 25000, 38250}},
        {2025, {47500, 51000, 79000}, {35625, 38250, 59250}, {23750, 25500, 39500}},
    }};
    return table;
}

// The year of the annual federal table for tax year aTaxYear, none when
// the store lacks the table.
TTaxYear* Fed1040Year(int aTaxYear)
{
    TTaxTable* table = TaxTables().GetTaxTableByID(Fed1040TableID);
    return table->Years().IsEmpty() ? nullptr : table->Years().YearForCalendarYear(aTaxYear);
}

// Status "E" is compared without regard to case. It selects the separate-filer limit on state and
// local taxes and rules out the senior deduction.
bool MarriedSeparately(const QString& aStatusAbbr)
{
    return aStatusAbbr.compare(u"E"_s, Qt::CaseInsensitive) == 0;
}

}   // namespace

// Stores an amount and sends the change notice, returning whether it did. The field is set before
// the notice, so a listener that reads it back sees the new value.
bool UpdateFed1040Money(Currency& aField, Currency aValue, const TChangeNotice& aOnChanged)
{
    // The difference is taken from the stored value, not from the last attempt. With 10.00 stored,
    // 10.005 is dropped, and a following 10.01 is a full cent away and is stored.
    if (std::llabs((aValue - aField).Raw()) < OneCent.Raw())
        return false;
    aField = aValue;
    NotifyChange(aOnChanged);
    return true;
}

// ------------------------------------------------------------ TFedAddIncome

const TFields<TFedAddIncome>& TFedAddIncome::Fields()
{
    using F = TFieldRow<TFedAddIncome>;
    using A = TFedAddIncome;
    // Total has no setter and is not stored because it is summed from the other amounts on each
    // read.
    static const TFields<TFedAddIncome> fields{
        F{u"Business"_s, &A::Business, &A::SetBusiness, u"Business Income"_s, u"$,0.00"_s},
        F{u"Other"_s, &A::Other, &A::SetOther, u"Other Income"_s, u"$,0.00"_s},
        F{u"IRADist"_s, &A::IRADist, &A::SetIRADist, u"IRA Distributions"_s, u"$,0.00"_s},
        F{u"Interest"_s, &A::Interest, &A::SetInterest, u"Taxable Interest"_s, u"$,0.00"_s},
        F{u"CapitalGains"_s, &A::CapitalGains, &A::SetCapitalGains, u"Capital Gains"_s, u"$,0.00"_s},
        F{u"PensionDist"_s, &A::PensionDist, &A::SetPensionDist, u"Pensions and Annuities"_s, u"$,0.00"_s},
        F{u"Alimony"_s, &A::Alimony, &A::SetAlimony, u"Alimony Received"_s, u"$,0.00"_s},
        F{u"Unreported"_s, &A::Unreported, &A::SetUnreported, u"Unreported Income"_s, u"$,0.00"_s},
        F{u"Refunds"_s, &A::Refunds, &A::SetRefunds, u"Taxable Refunds"_s, u"$,0.00"_s},
        F{u"Dividend"_s, &A::Dividend, &A::SetDividend, u"Dividends"_s, u"$,0.00"_s},
        F{u"Rents"_s, &A::Rents, &A::SetRents, u"Rents and Royalties"_s, u"$,0.00"_s},
        F{u"Total"_s, &A::Total, nullptr, u"Total Additional Income"_s, u"$,0.00"_s}.NotStored(),
    };
    return fields;
}

// An amount reaches adjusted gross income through this sum, so a new income field must be added
// here as well as to Fields(). Business is also read separately in CalculateSteps() for the
// self-employment tax.
Currency TFedAddIncome::Total() const
{
    return FBusiness + FOther + FIRADist + FInterest + FCapitalGains + FPensionDist + FAlimony + FUnreported +
           FRefunds + FDividend + FRents;
}

// ------------------------------------------------------------- TAdjToIncome

const TFields<TAdjToIncome>& TAdjToIncome::Fields()
{
    using F = TFieldRow<TAdjToIncome>;
    using A = TAdjToIncome;
    // The keys repeat the member names letter for letter, unusual spellings included; the captions
    // carry the readable wording.
    static const TFields<TAdjToIncome> fields{
        F{u"StudentLoan"_s, &A::StudentLoan, &A::SetStudentLoan, u"Student Loan Interest"_s, u"$,0.00"_s},
        F{u"MSA"_s, &A::MSA, &A::SetMSA, u"Medical Savings Account"_s, u"$,0.00"_s},
        F{u"QualfiedPlans"_s, &A::QualfiedPlans, &A::SetQualfiedPlans, u"Qualified Plans"_s, u"$,0.00"_s},
        F{u"Alimony"_s, &A::Alimony, &A::SetAlimony, u"Alimony Paid"_s, u"$,0.00"_s},
        F{u"SelfEmployIns"_s, &A::SelfEmployIns, &A::SetSelfEmployIns, u"Self-Employed Health Insurance"_s,
          u"$,0.00"_s},
        F{u"EarlyWIthdrawlPenalty"_s, &A::EarlyWIthdrawlPenalty, &A::SetEarlyWIthdrawlPenalty,
          u"Early Withdrawal Penalty"_s, u"$,0.00"_s},
        F{u"SelfEmployTax"_s, &A::SelfEmployTax, &A::SetSelfEmployTax, u"Self-Employment Tax"_s, u"$,0.00"_s},
        F{u"IRA"_s, &A::IRA, &A::SetIRA, u"IRA Deduction"_s, u"$,0.00"_s},
        F{u"MovingExpense"_s, &A::MovingExpense, &A::SetMovingExpense, u"Moving Expenses"_s, u"$,0.00"_s},
        F{u"TeacherJobExpenses"_s, &A::TeacherJobExpenses, &A::SetTeacherJobExpenses, u"Educator Expenses"_s,
          u"$,0.00"_s},
        F{u"Total"_s, &A::Total, nullptr, u"Total Adjustments"_s, u"$,0.00"_s}.NotStored(),
    };
    return fields;
}

// This sum is subtracted from wages and additional income. IRA and QualfiedPlans have a second
// use: CalculateSteps() counts them as contributions for the saver's credit.
Currency TAdjToIncome::Total() const
{
    return FStudentLoan + FMSA + FQualfiedPlans + FAlimony + FSelfEmployIns + FEarlyWIthdrawlPenalty + FSelfEmployTax +
           FIRA + FMovingExpense + FTeacherJobExpenses;
}

// --------------------------------------------------------------- TFedSchedA

const TFields<TFedSchedA>& TFedSchedA::Fields()
{
    using F = TFieldRow<TFedSchedA>;
    using A = TFedSchedA;
    static const TFields<TFedSchedA> fields{
        F{u"RealEstateTaxes"_s, &A::RealEstateTaxes, &A::SetRealEstateTaxes, u"Real Estate Taxes"_s, u"$,0.00"_s},
        F{u"Theft"_s, &A::Theft, &A::SetTheft, u"Casualty and Theft Losses"_s, u"$,0.00"_s},
        F{u"OtherTaxes"_s, &A::OtherTaxes, &A::SetOtherTaxes, u"Other Taxes"_s, u"$,0.00"_s},
        F{u"JobExpenses"_s, &A::JobExpenses, &A::SetJobExpenses, u"Job Expenses"_s, u"$,0.00"_s},
        F{u"Points"_s, &A::Points, &A::SetPoints, u"Points"_s, u"$,0.00"_s},
        F{u"OtherInterest"_s, &A::OtherInterest, &A::SetOtherInterest, u"Other Interest"_s, u"$,0.00"_s},
        F{u"OtherDeductions"_s, &A::OtherDeductions, &A::SetOtherDeductions, u"Other Deductions"_s, u"$,0.00"_s},
        F{u"Interest"_s, &A::Interest, &A::SetInterest, u"Investment Interest"_s, u"$,0.00"_s},
        F{u"MedicalDental"_s, &A::MedicalDental, &A::SetMedicalDental, u"Medical and Dental"_s, u"$,0.00"_s},
        F{u"Mortgage"_s, &A::Mortgage, &A::SetMortgage, u"Home Mortgage Interest"_s, u"$,0.00"_s},
        F{u"Charity"_s, &A::Charity, &A::SetCharity, u"Gifts to Charity"_s, u"$,0.00"_s},
        F{u"OtherMortgage"_s, &A::OtherMortgage, &A::SetOtherMortgage, u"Other Home Interest"_s, u"$,0.00"_s},
    };
    return fields;
}

// Adds up Schedule A for the given state taxes. The status, year and modified AGI serve solely to
// find the limit on state and local taxes.
Currency TFedSchedA::ItemizedTotal(const QString& aStatusAbbr, Currency aStateTaxes, int aTaxYear,
                                   Currency aModifiedAGI) const
{
    const Currency cap = SaltDeductionLimit(aTaxYear, MarriedSeparately(aStatusAbbr), aModifiedAGI);
    // The limit applies to the sum of both taxes, not to each one. With a limit of 10,000, state
    // taxes of 7,000 and real estate taxes of 5,000 count as 10,000.
    const Currency taxes = std::min(aStateTaxes + FRealEstateTaxes, cap);
    return taxes + FTheft + FOtherTaxes + FJobExpenses + FPoints + FOtherInterest + FOtherDeductions + FInterest +
           FMedicalDental + FMortgage + FCharity + FOtherMortgage;
}

// Returns the larger of the standard deduction and the itemized total, so entering small Schedule
// A amounts changes nothing until they pass the standard deduction.
Currency TFedSchedA::GetTotalDeductions(const QString& aStatusAbbr, Currency aStateTaxes, int aTaxYear,
                                        Currency aModifiedAGI) const
{
    // Stays zero when the year or the status is not found; the itemized total then decides the
    // result.
    Currency standard;
    if (TTaxYear* year = Fed1040Year(aTaxYear))
        if (const TTaxStatus* status = year->Statuses().GetStatusByAbbr(aStatusAbbr))
            standard = status->Deduction;
    return std::max(standard, ItemizedTotal(aStatusAbbr, aStateTaxes, aTaxYear, aModifiedAGI));
}

// ------------------------------------------------------- saver's credit

const TSaversCreditLimits& SaversCreditLimitsForYear(int aYear)
{
    // An exact year wins. Otherwise 2022 gets the 2023 row and 2026 the 2025 row.
    const auto& table = SaversCreditTable();
    for (const TSaversCreditLimits& limits : table)
        if (limits.Year == aYear)
            return limits;
    return aYear < table.front().Year ? table.front() : table.back();
}

// Returns the credit rate as a whole percentage, 0 when the AGI is above the last limit. Statuses
// other than "M" and "H" use the Others column.
int SaversCreditRate(const TSaversCreditLimits& aLimits, const QString& aStatusAbbr, Currency aAGI)
{
    const Currency* limits = aLimits.Others;
    if (aStatusAbbr.compare(u"M"_s, Qt::CaseInsensitive) == 0)
        limits = aLimits.Joint;
    else if (aStatusAbbr.compare(u"H"_s, Qt::CaseInsensitive) == 0)
        limits = aLimits.HeadOfHousehold;
    static constexpr int rates[3] = {50, 20, 10};
    // The limits rise from left to right and are inclusive, so the first one that holds the AGI
    // gives the rate. For a joint return in 2024, 46,000 gives 50, 46,001 gives 20, 76,500 gives
    // 10 and 76,501 gives 0.
    for (int i = 0; i < 3; ++i)
        if (aAGI <= limits[i])
            return rates[i];
    return 0;
}

// ----------------------------------------------------------- TFed1040Return

const TFields<TFed1040Return>& TFed1040Return::Fields()
{
    using F = TFieldRow<TFed1040Return>;
    using R = TFed1040Return;
    // Results calculate on reading; a grid or report holds the return as const.
    auto result = [](auto aGetter) { return [aGetter](const R& r) { return (const_cast<R&>(r).*aGetter)(); }; };
    // The getters wrapped in result() are not const because reading them may calculate. The
    // bracket getters at the end are bound without the wrapper; of these, MarginalTaxBracket()
    // reads the tiers of the last calculation and starts none.
    static const TFields<TFed1040Return> fields{
        F{u"ClientIncome"_s, result(&R::ClientIncome), nullptr, u"Client Wages"_s, u"$,0.00"_s}.NotStored(),
        F{u"SpouseIncome"_s, result(&R::SpouseIncome), nullptr, u"Spouse Wages"_s, u"$,0.00"_s}.NotStored(),
        F{u"TotalWages"_s, result(&R::TotalWages), nullptr, u"Wages"_s, u"$,0.00"_s}.NotStored(),
        F{u"AdjustedGrossIncome"_s, result(&R::AdjustedGrossIncome), nullptr, u"Adjusted Gross Income"_s, u"$,0.00"_s}
            .NotStored(),
        F{u"SchedAStateTaxes"_s, result(&R::SchedAStateTaxes), nullptr, u"State and Local Taxes"_s, u"$,0.00"_s}
            .NotStored(),
        F{u"SchedATotal"_s, result(&R::SchedATotal), nullptr, u"Deductions"_s, u"$,0.00"_s}.NotStored(),
        F{u"SeniorDeduction"_s, result(&R::SeniorDeduction), nullptr, u"Deduction for Seniors"_s, u"$,0.00"_s}
            .NotStored(),
        F{u"NetTaxable"_s, result(&R::NetTaxable), nullptr, u"Taxable Income"_s, u"$,0.00"_s}.NotStored(),
        F{u"TaxDue"_s, result(&R::TaxDue), nullptr, u"Tax"_s, u"$,0.00"_s}.NotStored(),
        F{u"QualifiedPlanSavingsCredit"_s, result(&R::QualifiedPlanSavingsCredit), nullptr,
          u"Retirement Savings Credit"_s, u"$,0.00"_s}
            .NotStored(),
        F{u"TaxCreditCalc"_s, result(&R::TaxCreditCalc), nullptr, u"Credits"_s, u"$,0.00"_s}.NotStored(),
        F{u"TaxWithheld"_s, result(&R::TaxWithheld), nullptr, u"Tax Paid"_s, u"$,0.00"_s}.NotStored(),
        F{u"Refund"_s, result(&R::Refund), nullptr, u"Refund"_s, u"$,0.00"_s}.NotStored(),
        F{u"StateNetTaxable"_s, result(&R::StateNetTaxable), nullptr, u"State Taxable Income"_s, u"$,0.00"_s}
            .NotStored(),
        F{u"StateTaxWithheld"_s, result(&R::StateTaxWithheld), nullptr, u"State Tax Withheld"_s, u"$,0.00"_s}
            .NotStored(),
        F{u"ClientTSA"_s, result(&R::ClientTSA), nullptr, u"Client 403(b)"_s, u"$,0.00"_s}.NotStored(),
        F{u"ClientERTSA"_s, result(&R::ClientERTSA), nullptr, u"Client Employer 403(b)"_s, u"$,0.00"_s}.NotStored(),
        F{u"SpouseTSA"_s, result(&R::SpouseTSA), nullptr, u"Spouse 403(b)"_s, u"$,0.00"_s}.NotStored(),
        F{u"SpouseERTSA"_s, result(&R::SpouseERTSA), nullptr, u"Spouse Employer 403(b)"_s, u"$,0.00"_s}.NotStored(),
        F{u"MarginalTaxBracket"_s, &R::MarginalTaxBracket, nullptr, u"Marginal Bracket"_s, u"0.00"_s}.NotStored(),
        F{u"TaxBracket"_s, &R::TaxBracket, nullptr, u"Tax Bracket"_s, u"0.00"_s}.NotStored(),
        F{u"TaxBracketTaxes"_s, &R::TaxBracketTaxes, nullptr, u"Bracket Taxes"_s, u"$,0.00"_s}.NotStored(),
    };
    return fields;
}

// The paychecks are kept as plain pointers and either may be null, which the calculations check
// before use. aCalcs is kept by reference and has to outlive the return.
TFed1040Return::TFed1040Return(TFed1040Calcs& aCalcs, TPaycheckIllustrationType aIT, TPaycheck* aClientPaycheck,
                               TPaycheck* aSpousePaycheck)
    : FFedCalcs(aCalcs), FTaxTiers(std::make_unique<TTaxedPaycheckTiers>()),
      FFederal1040Taxes(std::make_unique<TTaxedPaycheck>(TaxTables())), FIllType(aIT), FClientPaycheck(aClientPaycheck),
      FSpousePaycheck(aSpousePaycheck), FClientIncomeLog(std::make_unique<TPayIncomeEvents>()),
      FSpouseIncomeLog(std::make_unique<TPayIncomeEvents>())
{}

TFed1040Return::~TFed1040Return() = default;

// Copies the source's fields directly instead of calling its getters, so copying starts no
// calculation in the source. The two income logs are copied by content, and each return keeps its
// own log objects.
void TFed1040Return::Assign(const TFed1040Return& aFedCalcs)
{
    Invalidate();
    FClientIncome = aFedCalcs.FClientIncome;
    FClientIncomeLog->Assign(*aFedCalcs.FClientIncomeLog);
    FSpouseIncome = aFedCalcs.FSpouseIncome;
    FSpouseIncomeLog->Assign(*aFedCalcs.FSpouseIncomeLog);
    FTaxWithheld = aFedCalcs.FTaxWithheld;
    FTaxDue = aFedCalcs.FTaxDue;
    FLowIncomeTaxCredit = aFedCalcs.FLowIncomeTaxCredit;
    FTaxCreditCalc = aFedCalcs.FTaxCreditCalc;
    FStateNetTaxable = aFedCalcs.FStateNetTaxable;
    FStateRefund = aFedCalcs.FStateRefund;
    FStateTaxCredit = aFedCalcs.FStateTaxCredit;
    FStateTaxDue = aFedCalcs.FStateTaxDue;
    FStateTaxWithheld = aFedCalcs.FStateTaxWithheld;
    FSpouseERTSA = aFedCalcs.FSpouseERTSA;
    FSpouseTSA = aFedCalcs.FSpouseTSA;
    FClientERTSA = aFedCalcs.FClientERTSA;
    FClientTSA = aFedCalcs.FClientTSA;
}

bool TFed1040Return::UseYTD() const
{
    return FFedCalcs.ScenarioUsesYTD(FIllType);
}

// The rate is a percentage, such as 22, and 0 when there is no top tier. It does not calculate:
// callers must bring the return up to date first, as SetRefund() does by reading Refund().
double TFed1040Return::MarginalTaxBracket() const
{
    const TTaxedPaycheckTier* top = FTaxTiers->TopIncomeBracket();
    return top ? top->Rate() : 0;
}

// Looks up one bracket figure by its code. An unknown code gives -1.
Currency TFed1040Return::GetFedBracketInfo(int aInfoType)
{
    switch (aInfoType)
    {
    case fbiNetTaxable: return NetTaxable();
    case fbiTaxDue: return TaxDue();
    // The two bracket cases read fields directly, so they call Recalc() themselves; the cases
    // above rely on their getters to do it.
    case fbiTaxBracket: Recalc(); return Currency(FTaxBracket);
    case fbiTaxBracketTaxes: Recalc(); return FTaxBracketTaxes;
    default: return Currency(-1);
    }
}

Currency TFed1040Return::ClientIncome()
{
    Recalc();
    return FClientIncome;
}

Currency TFed1040Return::SpouseIncome()
{
    Recalc();
    return FSpouseIncome;
}

Currency TFed1040Return::TotalWages()
{
    return ClientIncome() + SpouseIncome();
}

// Wages come from the last calculation, while the two totals are summed anew from the inputs. It
// is also used inside CalculateSteps(), where the wage fields must already be complete.
Currency TFed1040Return::AdjustedGrossIncome()
{
    return TotalWages() + FFedCalcs.AddIncome().Total() - FFedCalcs.AdjIncome().Total();
}

// The result can be negative when deductions exceed income. CalculateSteps() raises it to zero
// before looking up the tax.
Currency TFed1040Return::NetTaxable()
{
    return AdjustedGrossIncome() - SchedATotal() - SeniorDeduction();
}

// Counts the persons who are 65 for the tax year and passes the count, with the AGI, to the free
// function of the same name.
Currency TFed1040Return::SeniorDeduction()
{
    const QString& status = FFedCalcs.FedStatusAbbr();
    if (MarriedSeparately(status))
        return {};
    const int year = TaxYear();
    const bool joint = status.compare(u"M"_s, Qt::CaseInsensitive) == 0;
    int persons = 0;
    if (FClientPaycheck && Aged65ForTaxYear(FClientPaycheck->DOB(), year))
        ++persons;
    // The spouse counts on a joint return alone, and is judged by the same tax year as the client,
    // which TaxYear() takes from the client's paycheck.
    if (joint && FSpousePaycheck && Aged65ForTaxYear(FSpousePaycheck->DOB(), year))
        ++persons;
    // The leading :: is needed: without it the name would find this method, which takes no
    // arguments.
    return ::SeniorDeduction(year, persons, joint, AdjustedGrossIncome());
}

Currency TFed1040Return::TaxWithheld()
{
    Recalc();
    return FTaxWithheld;
}

Currency TFed1040Return::SchedAStateTaxes()
{
    Recalc();
    return FSchedAStateTaxes;
}

// The AGI is passed for the limit on state and local taxes. During a calculation this reads
// FSchedAStateTaxes, so that field has to be set before anything asks for the deductions.
Currency TFed1040Return::SchedATotal()
{
    return FFedCalcs.ScheduleA().GetTotalDeductions(FFedCalcs.FedStatusAbbr(), SchedAStateTaxes(), TaxYear(),
                                                    AdjustedGrossIncome());
}

Currency TFed1040Return::TaxDue()
{
    Recalc();
    return FTaxDue;
}

QStringList TFed1040Return::TaxNotations()
{
    Recalc();
    return FFederal1040Taxes->Notations();
}

Currency TFed1040Return::TaxCreditCalc()
{
    Recalc();
    return FTaxCreditCalc;
}

// A negative result is a balance due: 5,000 paid against a tax of 6,000 with credits of 400 gives
// -600.
Currency TFed1040Return::Refund()
{
    Recalc();
    return FTaxWithheld - std::max(FTaxDue - FTaxCreditCalc, Currency());
}

Currency TFed1040Return::QualifiedPlanSavingsCredit()
{
    Recalc();
    return FLowIncomeTaxCredit;
}

Currency TFed1040Return::StateNetTaxable()
{
    Recalc();
    return FStateNetTaxable;
}

Currency TFed1040Return::StateTaxWithheld()
{
    Recalc();
    return FStateTaxWithheld;
}

Currency TFed1040Return::StateTaxDue()
{
    Recalc();
    return FStateTaxDue;
}

Currency TFed1040Return::StateRefund()
{
    Recalc();
    return FStateRefund;
}

Currency TFed1040Return::ClientTSA()
{
    Recalc();
    return FClientTSA;
}

Currency TFed1040Return::ClientERTSA()
{
    Recalc();
    return FClientERTSA;
}

Currency TFed1040Return::SpouseTSA()
{
    Recalc();
    return FSpouseTSA;
}

Currency TFed1040Return::SpouseERTSA()
{
    Recalc();
    return FSpouseERTSA;
}

// The client's paycheck sets the year for the whole return, spouse included. Without a client
// paycheck it is the current year.
int TFed1040Return::TaxYear() const
{
    return FClientPaycheck ? FClientPaycheck->PayYear() : YearOf(Date());
}

// Reads the income fields directly, so it must run after both persons are projected. For a head of
// household in 2024 with an AGI of 36,000 and contributions of 3,000, the base is 2,000, the rate
// 20 and the credit 400.
Currency TFed1040Return::CalcQualifiedPlanSavingsCredit(Currency aContrib)
{
    const Currency agi = FClientIncome + FSpouseIncome + FFedCalcs.AddIncome().Total() - FFedCalcs.AdjIncome().Total();
    const Currency base = std::min(aContrib, Currency(2000));
    const int rate = SaversCreditRate(SaversCreditLimitsForYear(TaxYear()), FFedCalcs.FedStatusAbbr(), agi);
    return ReturnCents(base.ToExtended() * rate / 100);
}

// Calculates whether or not the return is dirty. FCalculating marks the run because
// CalculateSteps() calls getters that themselves call Recalc().
void TFed1040Return::Calculate()
{
    FCalculating = true;
    // The guard clears the flag even if a step throws. FDirty is cleared after the steps, so a
    // calculation that was cut short stays marked as dirty.
    const auto done = qScopeGuard([this] { FCalculating = false; });
    CalculateSteps();
    FDirty = false;
}

// Fills the result fields from scratch: first the values already known, then the projected checks,
// then the tax and credits built on those totals. Most amounts are running sums, so each must be
// reset before the first addition.
void TFed1040Return::CalculateSteps()
{
    const bool useYTD = UseYTD();
    const TFed1040Calcs& calcs = FFedCalcs;
    const Currency iraQualified = calcs.AdjIncome().IRA() + calcs.AdjIncome().QualfiedPlans();
    FClientERTSA = Currency();
    FSpouseIncome = Currency();
    FSpouseTSA = Currency();
    FSpouseERTSA = Currency();
    // Estimated payments count as tax already paid, so the running total starts from them and not
    // from zero.
    FTaxWithheld = calcs.QuarterlyPayments();
    FTaxDue = Currency();
    FTaxCreditCalc = Currency();
    FStateRefund = Currency();
    FStateTaxCredit = Currency();
    FStateTaxDue = Currency();
    FClientIncomeLog->Clear();
    FSpouseIncomeLog->Clear();

    const TPaycheckYTDValues& clientYTD = calcs.ClientYTDValues();
    // Year-to-date values replace the checks already paid; ProjectPerson() then starts after the
    // last of them, so no check is counted twice.
    if (useYTD && clientYTD.HasYTDData())
    {
        FClientIncome = clientYTD.NetIncome();
        FClientIncomeLog->Add(u"YTD Income"_s, FClientIncome);
        FClientTSA = clientYTD.TSA();
        FTaxWithheld += clientYTD.FederalTaxes();
        FStateTaxWithheld = clientYTD.StateTaxes();
    }
    else
    {
        // These three fields are not among the resets above, so both branches must assign them.
        // The state tax withheld is shared by both persons, which is why the spouse's steps below
        // add to it and never assign it.
        FClientIncome = Currency();
        FClientTSA = Currency();
        FStateTaxWithheld = Currency();
    }
    if (calcs.ClientAnnual().Include())
    {
        FClientIncome += calcs.ClientAnnual().Income();
        FClientIncomeLog->Add(u"Annual Income"_s, calcs.ClientAnnual().Income());
        FTaxWithheld += calcs.ClientAnnual().FederalTaxes();
        FStateTaxWithheld += calcs.ClientAnnual().StateTaxes();
    }
    const TPaycheckYTDValues& spouseYTD = calcs.SpouseYTDValues();
    // The spouse's year-to-date values need the spouse's paycheck to be included. The other annual
    // income below depends on its own Include switch alone.
    if (calcs.IncludeSpousePaycheck() && useYTD && spouseYTD.HasYTDData())
    {
        FSpouseIncome = spouseYTD.NetIncome();
        FSpouseIncomeLog->Add(u"YTD Income"_s, FSpouseIncome);
        FSpouseTSA = spouseYTD.TSA();
        FTaxWithheld += spouseYTD.FederalTaxes();
        FStateTaxWithheld += spouseYTD.StateTaxes();
    }
    if (calcs.SpouseAnnual().Include())
    {
        FSpouseIncome += calcs.SpouseAnnual().Income();
        FSpouseIncomeLog->Add(u"Annual Income"_s, calcs.SpouseAnnual().Income());
        FTaxWithheld += calcs.SpouseAnnual().FederalTaxes();
        FStateTaxWithheld += calcs.SpouseAnnual().StateTaxes();
    }

    // Takes the income known so far, before any projection, because AddCheckIncomeEvents() adds
    // each projected check to this field as well. Setting it later would count those checks twice.
    FStateNetTaxable = FClientIncome + FSpouseIncome;
    // Starts with the contributions already made; ProjectPerson() adds those of the remaining
    // checks through the reference.
    Currency contributions = iraQualified + FSpouseTSA + FClientTSA;
    if (FClientPaycheck)
        ProjectPerson(csClient, *FClientPaycheck, contributions);
    if (calcs.IncludeSpousePaycheck() && FSpousePaycheck)
        ProjectPerson(csSpouse, *FSpousePaycheck, contributions);

    // Must come before NetTaxable() and after both projections: the deductions read this field,
    // and it should hold the withholding of the full year.
    FSchedAStateTaxes = FStateTaxWithheld;

    const Currency netTaxable = NetTaxable();
    TTaxedPaycheck& tax = *FFederal1040Taxes;
    // The tax is looked up on an income of at least zero, since deductions may exceed income.
    tax.SetValues(Fed1040TableID, std::max(netTaxable, Currency()), calcs.FedStatusAbbr(), false, false, {}, {}, {}, 0,
                  0, 1, nullptr);
    tax.SetCalendarYear(TaxYear());
    FTaxDue = tax.TaxDue();
    FTaxBracket = tax.TaxBracket();
    FTaxBracketTaxes = tax.TaxBracketTaxes();
    // The tiers are copied so that MarginalTaxBracket() can answer later without another
    // calculation.
    FTaxTiers->Assign(tax.Brackets());

    // Self-employment tax: Social Security on the business income up to the
    // room the client's wages leave under the year's wage base, Medicare on
    // all of it.
    const Currency business = calcs.AddIncome().Business();
    if (business > Currency())
    {
        // With business income of 10,000 and room for 4,000, the tax is 12.4% of 4,000 plus 2.9%
        // of 10,000, or 496 + 290 = 786. Wages at or above the wage base leave no room, and just
        // the 2.9% part remains.
        const Currency room = std::max(SSWageBaseForYear(static_cast<Word>(TaxYear())) - FClientIncome, Currency());
        FTaxDue += ReturnCents(0.124L * std::min(room, business).ToExtended() + 0.029L * business.ToExtended());
    }

    // Runs after the self-employment tax is added, because FTaxDue is the ceiling for the limited
    // credits. With limited credits of 300, a saver's credit of 400 and a tax of 500, the first
    // part is 500; unlimited credits of 200 then make 700.
    FLowIncomeTaxCredit = CalcQualifiedPlanSavingsCredit(contributions);
    FTaxCreditCalc = std::min(calcs.TaxCreditLimited() + FLowIncomeTaxCredit, FTaxDue) + calcs.TaxCreditUnLimited();
}

// Steps the person's own paycheck through the checks still to come and adds each one to the
// return. The check number and income are changed on that paycheck along the way and put back by
// guards.
void TFed1040Return::ProjectPerson(TClientSpouse aPerson, TPaycheck& aPaycheck, Currency& aContributions)
{
    // Every check of the year withholds by the same year's tables; reading
    // the clock once for them keeps the year's calculations from spending
    // most of their time on it.
    const auto today = aPaycheck.HoldToday();
    const bool useYTD = UseYTD();
    const TPaycheckYTDValues& ytd = FFedCalcs.YTDValues(aPerson);
    TEmployer* employer = aPaycheck.Employer();
    // The employer's summer pay settings apply if the paycheck asks for them and has an employer;
    // otherwise its own do. AddSummerChecks() makes the same choice, and the two must stay alike.
    const TSummerPay& summer =
        aPaycheck.SummerPayMethod() == spmERValues && employer ? employer->SummerPay() : aPaycheck.SummerPay();
    const bool summerActive = aPaycheck.SummerPayActive();

    // Collects what is held back for the summer checks. The part from checks already paid is
    // rebuilt from year-to-date values: 100 a check over 8 checks gives 800, while 5% of 20,000
    // income gives 1,000.
    Currency setAside;
    if (summerActive && useYTD)
    {
        if (summer.Method() == spsmDollar)
            setAside = Currency(summer.SubtractValue()) * ytd.CheckNo();
        else
        {
            setAside = ReturnCents(ytd.Income().ToExtended() * summer.SubtractValue() / 100);
            if (summer.AddIncomeSubToSummerPay())
                setAside += ReturnCents(ytd.AddIncome().ToExtended() * summer.SubtractValue() / 100);
        }
    }

    // With 8 checks in the year-to-date values the projection starts at check 9. If all checks of
    // the year are paid, the loop does not run.
    const int firstCheck = useYTD ? ytd.CheckNo() + 1 : 1;
    {
        // The enclosing block ends before AddSummerChecks() is called, so the check number is
        // already back at 0 when the summer checks copy values from this paycheck.
        const auto resetCheckNo = qScopeGuard([&aPaycheck] { aPaycheck.SetCheckNo(0); });
        for (int n = firstCheck; n <= aPaycheck.ActualPayPerYear(); ++n)
        {
            aPaycheck.SetCheckNo(n);
            const Currency income = aPaycheck.Income();
            // Restores the income after each check, so every raise is figured on the original
            // income. Without it a 3% raise would compound from check to check.
            const auto restoreIncome = qScopeGuard([&aPaycheck, income] { aPaycheck.SetIncome(income); });
            // A raise applies from its check number on, provided that number lies after the first
            // projected check. Starting at check 9, a raise at check 12 turns 2,000 into 2,060
            // from check 12 at 3%; a raise at check 5 leaves the entered income as it is.
            if (employer && employer->RaiseCheckNo() > firstCheck && employer->RaiseCheckNo() <= n)
                aPaycheck.SetIncome(ReturnCents(income.ToExtended() * (1 + employer->RaisePercent() / 100)));
            aContributions += aPaycheck.TSADollarCalc();
            // 457 contributions count unless the employer hides them; without an employer they
            // count.
            if (!employer || !employer->HiddenFields().Hide457())
                aContributions += aPaycheck.Four57DollarCalc();
            // Has to run while the check number and any raised income are still set, because the
            // amounts are calculated from the paycheck at this moment.
            AddCheckIncomeEvents(aPerson, aPaycheck);
            if (summerActive)
                setAside +=
                    summer.Method() == spsmDollar ? Currency(summer.SubtractValue()) : aPaycheck.SummerPayCalc();
        }
    }
    if (summerActive)
        AddSummerChecks(aPerson, aPaycheck, setAside);
}

// Adds one check as the paycheck now stands. Income, its log and the 403(b) amounts are kept by
// person; tax withheld and state figures go into totals shared by the household.
void TFed1040Return::AddCheckIncomeEvents(TClientSpouse aPerson, TPaycheck& aPaycheck)
{
    const Currency netTaxable = aPaycheck.NetTaxableCalc();
    const QString descrip = u"Check #"_s + QString::number(aPaycheck.CheckNo());
    if (aPerson == csClient)
    {
        FClientIncome += netTaxable;
        FClientIncomeLog->Add(descrip, netTaxable);
        FClientTSA += aPaycheck.TSADollarCalc();
        FClientERTSA += aPaycheck.EmployerTSACalc();
    }
    else
    {
        FSpouseIncome += netTaxable;
        FSpouseIncomeLog->Add(descrip, netTaxable);
        FSpouseTSA += aPaycheck.TSADollarCalc();
        FSpouseERTSA += aPaycheck.EmployerTSACalc();
    }
    FTaxWithheld += aPaycheck.FedTaxCalc();
    FStateNetTaxable += netTaxable;
    FStateTaxWithheld += aPaycheck.StateTaxCalc();
}

// Spreads the amount set aside over the summer checks and adds them as income of the person. A
// temporary paycheck stands for one such check, so the person's own paycheck keeps its values.
void TFed1040Return::AddSummerChecks(TClientSpouse aPerson, TPaycheck& aPaycheck, Currency aSetAside)
{
    TEmployer* employer = aPaycheck.Employer();
    const TSummerPay& summer =
        aPaycheck.SummerPayMethod() == spmERValues && employer ? employer->SummerPay() : aPaycheck.SummerPay();
    // Summer checks already paid are in the year-to-date values.
    if (UseYTD() && FFedCalcs.YTDValues(aPerson).CheckNo() > summer.AfterCheckNo())
        return;
    // Also protects the division by the number of checks further down.
    const int checks = summer.NumberOfChecks();
    if (checks <= 0)
        return;
    if (summer.CalcAfterFedStateTaxes())
    {
        // The set-aside was taxed when it was earned: only a 403(b)
        // contribution taken from the summer checks still counts.
        if (!summer.WithholdTSA() || (aPaycheck.TSADollarCalc() == Currency() && aPaycheck.TSAPercentCalc() == 0))
            return;
        // A fixed dollar contribution without an employer share can be multiplied directly: 200
        // over 4 checks adds 800 to the person's 403(b), with no income added.
        if (aPaycheck.TSAContribMethod() == ecmDollar && !(employer && employer->TSA().HasERContrib()))
        {
            (aPerson == csClient ? FClientTSA : FSpouseTSA) += aPaycheck.TSADollarCalc() * checks;
            return;
        }
    }

    auto summerCheck = std::make_unique<TPaycheck>();
    const TContribMethod pensionMethod = employer ? employer->PensionContribMethod() : cmNone;
    bool pensionChanged = false;
    // The temporary paycheck refers to the real employer, so it is destroyed before the employer's
    // pension method is put back. The guard is set up ahead of the changes so that an exception
    // cannot leave the employer altered.
    const auto restore = qScopeGuard([&] {
        summerCheck.reset();
        if (pensionChanged)
            employer->SetPensionContribMethod(pensionMethod);
    });
    TPaycheck& pay = *summerCheck;
    pay.SetEmployer(employer);
    // A set-aside of 3,000 over 4 checks makes an income of 750 each.
    pay.SetIncome(ReturnCents(aSetAside.ToExtended() / checks));
    pay.SetAddIncome(Currency());
    // Keeps summer pay from being held back again out of the summer check itself.
    pay.SetSummerPayMethod(spmInactive);
    // The summer checks are withheld on the person's own W-4 and state
    // inputs, pay periods included.
    pay.SetOverrideERPayPerYear(aPaycheck.OverrideERPayPerYear());
    pay.SetPayPerYear(aPaycheck.PayPerYear());
    pay.SetFedStatus(aPaycheck.FedStatus());
    pay.SetFedUsePre2020W4(aPaycheck.FedUsePre2020W4());
    pay.SetFedMultipleJobs(aPaycheck.FedMultipleJobs());
    pay.SetFedAllow(aPaycheck.FedAllow());
    pay.SetFedAddDeduct(aPaycheck.FedAddDeduct());
    pay.SetFedAddTx(aPaycheck.FedAddTx());
    pay.SetStateStatus(aPaycheck.StateStatus());
    pay.SetStateAllow(aPaycheck.StateAllow());
    pay.SetStateAddTx(aPaycheck.StateAddTx());
    pay.LocalTaxes().AssignTaxValues(aPaycheck.LocalTaxes());
    pay.SetSec125(aPaycheck.Sec125());
    pay.SetFICAMethod(aPaycheck.FICAMethod());
    pay.SetFICARate(aPaycheck.FICARate());
    pay.SetMedicareRate(aPaycheck.MedicareRate());
    pay.SetStateMethod(aPaycheck.StateMethod());
    pay.SetStateTaxTableID(aPaycheck.StateTaxTableID());
    pay.SetDOB(aPaycheck.DOB());
    pay.SetDOE(aPaycheck.DOE());
    if (summer.WithholdTSA())
    {
        // The contribution settings are copied first, then the one amount that matches the method,
        // percent or dollar.
        pay.SetTSAContribConfig(aPaycheck.TSAContribConfig());
        if (aPaycheck.TSAContribMethod() == ecmPercent)
            pay.SetTSAPercent(aPaycheck.TSAPercent());
        else
            pay.SetTSADollar(aPaycheck.TSADollar());
    }
    if (summer.WithholdPension())
    {
        pay.SetPensionDollar(aPaycheck.PensionDollar());
        pay.SetPensionPercent(aPaycheck.PensionPercent());
    }
    else if (employer && pensionMethod != cmNone)
    {
        // The pension method belongs to the employer and not to the paycheck, so leaving the
        // temporary check's pension amounts unset is not enough. It is switched off for these
        // checks and restored by the guard above.
        employer->SetPensionContribMethod(cmNone);
        pensionChanged = true;
    }
    if (summer.Withhold457())
    {
        pay.SetFour57Dollar(aPaycheck.Four57Dollar());
        pay.SetFour57Percent(aPaycheck.Four57Percent());
    }
    // The summer checks are identical, so the same paycheck is added once for each of them.
    for (int i = 0; i < checks; ++i)
        AddCheckIncomeEvents(aPerson, pay);
}

// Applies one trial W-4 change, sets the same net pay again and invalidates the return, so the
// next Refund() reflects the trial. The caller must have checked that there is a client paycheck.
template <class F>
void TFed1040Return::TryW4(F aChange, Currency aTHP)
{
    aChange(*FClientPaycheck);
    FClientPaycheck->SetNetPay(aTHP);
    Invalidate();
}

// Searches for client W-4 entries that bring the refund to aValue while the net pay stays as it
// was. Each trial recalculates the return. Without a client paycheck, or with no pay periods,
// nothing changes.
void TFed1040Return::SetRefund(Currency aValue)
{
    TPaycheck* pc = FClientPaycheck;
    if (!pc || pc->ActualPayPerYear() < 1)
        return;
    const int payPerYear = pc->ActualPayPerYear();
    const Currency thp = pc->THP();
    // Runs on each exit below, including the early returns, and leaves the net pay at its starting
    // value and the return invalidated.
    const auto finish = qScopeGuard([this, pc, thp] {
        pc->SetNetPay(thp);
        Invalidate();
    });

    if (pc->FedUsePre2020W4())
    {
        // Older W-4 forms are solved in whole allowances first, starting from none and no
        // additional tax, and the remainder is then closed with additional tax per check.
        TryW4(
            [](TPaycheck& p) {
                p.SetFedAllow(0);
                p.SetFedAddTx(Currency());
            },
            thp);
        // One dollar above the current refund lets the first pass through the loop; from then on
        // prev holds the refund before the latest allowance. The loop ends once the target is
        // reached or another allowance no longer lowers the refund.
        Currency prev = Refund() + OneDollar;
        while (Refund() > aValue && Refund() < prev)
        {
            prev = Refund();
            TryW4([](TPaycheck& p) { p.SetFedAllow(p.FedAllow() + 1); }, thp);
        }
        // The last allowance had no effect, so it is taken back.
        if (Refund() >= prev && pc->FedAllow() > 0)
            TryW4([](TPaycheck& p) { p.SetFedAllow(p.FedAllow() - 1); }, thp);
        // With a target of 1,000, a refund of 400 and 24 checks, the additional tax is 25 per
        // check.
        const Currency addTax = ReturnCents((aValue - Refund()).ToExtended() / payPerYear);
        TryW4([addTax](TPaycheck& p) { p.SetFedAddTx(addTax); }, thp);
        return;
    }

    // The later W-4 form has no allowances here; both of its amounts are cleared so that start
    // shows the refund without them and tells which way to search.
    TryW4(
        [](TPaycheck& p) {
            p.SetFedAddDeduct(Currency());
            p.SetFedAddTx(Currency());
        },
        thp);
    const Currency start = Refund();
    if (aValue > start)
    {
        // More withholding: search the additional tax per check.
        auto setAddTx = [&](Currency v) { TryW4([v](TPaycheck& p) { p.SetFedAddTx(v); }, thp); };
        Currency low;
        // The shortfall spread over the checks, plus 10 as a margin: 1,200 over 24 checks starts
        // at 60. If that is too little, the next try is (60 + 1) * 2 = 122, and the failed value
        // becomes the lower end.
        Currency high = ReturnCents((aValue - start).ToExtended() / payPerYear) + Currency(10);
        for (int tries = 0; tries < 5; ++tries)
        {
            setAddTx(high);
            if (Refund() >= aValue)
                break;
            low = high;
            high = (high + OneDollar) * 2;
        }
        // Halves the range: a refund above the target lowers the upper end, one below it raises
        // the lower end. Both ends are whole cents, so the gap shrinks to one cent and the loop
        // ends; the last value tried stays on the paycheck.
        while (high - low > OneCent)
        {
            const Currency mid = ReturnCents((high + low).ToExtended() / 2);
            setAddTx(mid);
            const Currency refund = Refund();
            if (refund > aValue)
                high = mid;
            else if (refund < aValue)
                low = mid;
            else
                break;
        }
        return;
    }

    // Less withholding: search the additional deductions. The first guess
    // spreads the excess refund at the marginal rate; without a marginal
    // rate (no tax on the return) the doubling below finds the range.
    auto setAddDeduct = [&](Currency v) { TryW4([v](TPaycheck& p) { p.SetFedAddDeduct(v); }, thp); };
    // Reading start above has just calculated the return, so the tiers behind this rate are
    // current.
    const double bracket = MarginalTaxBracket();
    const long double rate = bracket > 0 ? bracket / 100.0L : 1.0L;
    Currency low;
    // An excess refund of 1,100 at 22% stands for 5,000 of income; over 24 checks that is 208.33,
    // and the added dollar makes 209.33.
    Currency high = ReturnCents((start - aValue).ToExtended() / rate / payPerYear) + OneDollar;
    for (int tries = 0; tries < 5; ++tries)
    {
        setAddDeduct(high);
        // Once no federal tax is withheld, more deductions cannot lower the withholding, so the
        // doubling stops there too.
        if (Refund() <= aValue || pc->FedTaxCalc() <= Currency())
            break;
        low = high;
        high = (high + OneDollar) * 2;
    }
    // The comparisons are reversed against the search above, because a larger deduction makes a
    // smaller refund.
    while (high - low > OneCent)
    {
        const Currency mid = ReturnCents((high + low).ToExtended() / 2);
        setAddDeduct(mid);
        const Currency refund = Refund();
        if (refund < aValue)
            high = mid;
        else if (refund > aValue)
            low = mid;
        else
            break;
    }
}

// Lowers the client's withholding to bring a positive refund towards zero, at the net pay aNetPay.
// It does nothing if there is no refund to begin with.
void TFed1040Return::FactorRefund(Currency aNetPay)
{
    TPaycheck* pc = FClientPaycheck;
    if (!pc || Refund() <= Currency() || pc->ActualPayPerYear() <= 0)
        return;
    const int payPerYear = pc->ActualPayPerYear();
    const auto finish = qScopeGuard([this, pc, aNetPay] {
        pc->SetNetPay(aNetPay);
        Invalidate();
    });
    // Calculates at once instead of waiting for a read, because MarginalTaxBracket() below does
    // not calculate by itself.
    auto recalc = [&] {
        pc->SetNetPay(aNetPay);
        Invalidate();
        Calculate();
    };
    recalc();
    // Setting the net pay can change the refund, so it is checked again before any W-4 entry is
    // touched.
    if (Refund() < Currency())
        return;

    if (pc->FedUsePre2020W4())
    {
        // State tables that keep their own allowances.
        static constexpr int keepStateAllow[] = {76, 103, 120, 121, 122, 127, 128, 136};
        // State allowances rise together with the federal ones, except for the tables listed
        // above.
        const bool stateFollows = std::find(std::begin(keepStateAllow), std::end(keepStateAllow),
                                            pc->UsedStateTaxTableID()) == std::end(keepStateAllow);
        // Remembers the last allowances that still left a refund, beginning with the present ones,
        // for the case that the final step goes too far.
        int fallbackFed = pc->FedAllow();
        int fallbackState = pc->StateAllow();
        int fallbackStateAdd = pc->StateAddAllow();
        Currency lastTax = pc->FedTaxCalc();
        // The additional tax is left out of the test because allowances do not reduce it: once the
        // rest of the withholding is gone, another allowance has nothing left to lower.
        while (pc->FedTaxCalc() - pc->FedAddTx() > Currency() && Refund() > Currency())
        {
            pc->SetFedAllow(pc->FedAllow() + 1);
            if (stateFollows)
                pc->SetStateAllow(pc->StateAllow() + 1);
            recalc();
            const Currency tax = pc->FedTaxCalc();
            // If 3 allowances leave a refund of 450 and 4 turn it into -20, the entries for 3 are
            // the ones remembered and are put back after the loop.
            if (Refund() > OneDollar && tax < lastTax)
            {
                fallbackFed = pc->FedAllow();
                fallbackState = pc->StateAllow();
                fallbackStateAdd = pc->StateAddAllow();
            }
            // Stops when an allowance no longer lowers the tax, which also keeps the loop from
            // running on without progress.
            if (tax >= lastTax)
                break;
            lastTax = tax;
        }
        if (Refund() < Currency())
        {
            pc->SetFedAllow(fallbackFed);
            pc->SetStateAllow(fallbackState);
            pc->SetStateAddAllow(fallbackStateAdd);
            recalc();
        }
        return;
    }

    const double bracket = MarginalTaxBracket();
    // The first guess divides by the marginal rate, so without one there is no starting point and
    // the deductions stay as they are.
    if (bracket <= 0)
        return;
    // Cleared before the first guess, so the refund read there is the one without additional
    // deductions.
    pc->SetFedAddDeduct(Currency());
    Invalidate();
    Currency low;
    // A refund of 1,100 at 22% over 24 checks gives 208.33 as the first upper end.
    Currency high = ReturnCents(Refund().ToExtended() / (bracket / 100.0L) / payPerYear);
    auto setAddDeduct = [&](Currency v) {
        pc->SetFedAddDeduct(v);
        recalc();
    };
    for (int tries = 0; tries < 5; ++tries)
    {
        setAddDeduct(high);
        // A refund of a dollar or less is near enough to end the doubling; the halving below then
        // narrows it further towards zero.
        if (Refund() <= OneDollar || pc->FedTaxCalc() <= Currency())
            break;
        low = high;
        high = (high + OneDollar) * 2;
    }
    // A remaining refund calls for more deductions and raises the lower end; a balance due lowers
    // the upper end. The search stops at an exact zero or at a range of one cent.
    while (high - low > OneCent)
    {
        const Currency mid = ReturnCents((high + low).ToExtended() / 2);
        setAddDeduct(mid);
        const Currency refund = Refund();
        if (refund > Currency())
            low = mid;
        else if (refund < Currency())
            high = mid;
        else
            break;
    }
}
