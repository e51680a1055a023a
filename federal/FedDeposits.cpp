#include "federal/FedDeposits.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The published deposit interest rate by calendar year, percent.
const double kFedDepositRates[][2] = {
#include "data/federal/DepositInterestRates.inc"
};
// The present value factor of a CSRS annuity by whole age.
const double kCSRSPresentValueFactors[][2] = {
#include "data/federal/CSRSPresentValueFactors.inc"
};

// aValue rounded to four decimals, halves to even.
double FedDepRound4(double aValue)
{
    return std::nearbyint(aValue * 10000) / 10000;
}

double FedDepDaysInYear(int aYear)
{
    return IsLeapYear(aYear) ? 366 : 365;
}

// The 30/360 years from aStart to aCutoff, when the period straddles the
// cut-off date that ended credit for this kind of service.
double FedDepYearsBefore(TDateTime aStart, TDateTime aCutoff)
{
    return FedDepRound4(Years360Between(aStart, aCutoff));
}

const QString kFedDepMoney = u"$,0.00"_s;

}   // namespace

namespace FedClass {

const TEnumNames<TFedDepositCalcMode>& FedDepositCalcModeNames()
{
    static const TEnumNames<TFedDepositCalcMode> names{
        {fdcmNormal, u"fdcmNormal"_s, u"Normal"_s},
        {fdcmNeverCalc, u"fdcmNeverCalc"_s, u"Never Paid"_s},
        {fdcmAlwaysCalc, u"fdcmAlwaysCalc"_s, u"Always Paid"_s},
    };
    return names;
}

const TEnumNames<TFedDepositRORMethod>& FedDepositRORMethodNames()
{
    static const TEnumNames<TFedDepositRORMethod> names{
        {fdrm20YearAvg, u"fdrm20YearAvg"_s, u"20 Year Average"_s},
        {fdrmCustom, u"fdrmCustom"_s, u"Custom"_s},
    };
    return names;
}

int FedDepositLastPublishedYear()
{
    return int(kFedDepositRates[std::size(kFedDepositRates) - 1][0]);
}

double FedDepositInterestRate(int aYear, double aProjectionRate)
{
    if (aYear < 1948)
        return 4;
    if (aYear < 1985)
        return 3;
    for (const auto& row : kFedDepositRates)
        if (int(row[0]) == aYear)
            return row[1];
    return aProjectionRate;
}

double FedDepositInterest(double aAmount, TDateTime aStart, TDateTime aEnd, double aProjectionRate)
{
    const int firstYear = YearOf(aStart);
    const int lastYear = YearOf(aEnd);
    if (lastYear < firstYear)
        return 0;
    double balance = aAmount;
    for (int y = firstYear; y <= lastYear; ++y)
    {
        double fraction = 1;
        if (y == firstYear)
            fraction = (EncodeDate(y + 1, 1, 1) - std::trunc(aStart)) / FedDepDaysInYear(y);
        else if (y == lastYear)
            fraction = (std::trunc(aEnd) - EncodeDate(y, 1, 1)) / FedDepDaysInYear(y);
        const double rate = FedDepositInterestRate(y, aProjectionRate) / 100;
        balance = RoundMoney((1 + (fraction < 1 ? rate * fraction : rate)) * balance);
    }
    return balance - aAmount;
}

double CSRSPresentValueFactorOfAge(int aAge)
{
    for (const auto& row : kCSRSPresentValueFactors)
        if (int(row[0]) == aAge)
            return row[1];
    return -1;
}

// -------------------------------------------------------- TFedBaseDeposit

TFedBaseDeposit::TFedBaseDeposit(TFedDepositOwner* aFedAct) : FFedAct(aFedAct) {}

void TFedBaseDeposit::Changed()
{
    FDirty = true;
    if (FFedAct)
        FFedAct->DepositChanged(this);
}

void TFedBaseDeposit::SetActive(bool aValue)
{
    if (aValue == FActive)
        return;
    FActive = aValue;
    Changed();
}

void TFedBaseDeposit::SetStartDate(TDateTime aValue)
{
    if (aValue == FStartDate)
        return;
    FStartDate = aValue;
    Changed();
}

void TFedBaseDeposit::SetEndDate(TDateTime aValue)
{
    if (aValue == FEndDate)
        return;
    FEndDate = aValue;
    Changed();
}

void TFedBaseDeposit::SetCalcMode(TFedDepositCalcMode aValue)
{
    if (aValue == FCalcMode)
        return;
    FCalcMode = aValue;
    Changed();
}

void TFedBaseDeposit::SetInitialAmount(Currency aValue)
{
    if (aValue == FInitialAmount)
        return;
    FInitialAmount = aValue;
    Changed();
}

void TFedBaseDeposit::SetDepositDate(TDateTime aValue)
{
    if (aValue == FDepositDate)
        return;
    FDepositDate = aValue;
    Changed();
}

void TFedBaseDeposit::SetDepositMade(bool aValue)
{
    if (aValue == FDepositMade)
        return;
    FDepositMade = aValue;
    Changed();
}

void TFedBaseDeposit::SetRORMethod(TFedDepositRORMethod aValue)
{
    if (aValue == FRORMethod)
        return;
    FRORMethod = aValue;
    FDirty = true;
}

void TFedBaseDeposit::SetCustomROR(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FCustomROR))
        return;
    FCustomROR = aValue;
    FDirty = true;
}

double TFedBaseDeposit::ProjectionRate() const
{
    return FRORMethod == fdrmCustom ? FCustomROR : FedDeposit20YearAvgRate;
}

bool TFedBaseDeposit::CalcPenalty() const
{
    return (!FDepositMade && FCalcMode == fdcmNormal) || FCalcMode == fdcmNeverCalc;
}

bool TFedBaseDeposit::CountsAsPaid() const
{
    return (FDepositMade && FCalcMode == fdcmNormal) || FCalcMode == fdcmAlwaysCalc;
}

void TFedBaseDeposit::Assign(const TFedBaseDeposit& aSource)
{
    FActive = aSource.FActive;
    FStartDate = aSource.FStartDate;
    FEndDate = aSource.FEndDate;
    FInitialAmount = aSource.FInitialAmount;
    FDepositDate = aSource.FDepositDate;
    FDepositMade = aSource.FDepositMade;
    FRORMethod = aSource.FRORMethod;
    FCustomROR = aSource.FCustomROR;
    FDirty = true;
}

QString TFedBaseDeposit::Validate(TDateTime aDepositDate) const
{
    if (!FActive || !FFedAct)
        return {};
    const TDateTime minDate = EarliestEmploymentDate(FFedAct->DepositBirthDate());
    const TDateTime maxDate = FFedAct->DepositEmploymentDate();
    const TDateTime retireDate = FFedAct->DepositRetireDate();
    if (FStartDate <= 0)
        return u"The Start Date must be entered."_s;
    if (FStartDate < minDate)
        return u"The Start Date is before minimum date of %1."_s.arg(DateToStr(minDate));
    if (FStartDate >= maxDate)
        return u"The Start Date must be before the maximum date (%1)."_s.arg(DateToStr(maxDate));
    if (FEndDate == 0)
        return u"The End Date must be entered."_s;
    if (FEndDate >= maxDate)
        return u"The End Date must be before the maximum date (%1)."_s.arg(DateToStr(maxDate));
    if (FStartDate >= FEndDate)
        return u"The End Date must be after Start Date."_s;
    if (FEndDate > aDepositDate)
        return u"The Deposit Date must be on or after the End Date."_s;
    if (aDepositDate > retireDate)
        return u"The Deposit Date must be before the maximum date (%1)."_s.arg(DateToStr(retireDate));
    return {};
}

void TFedBaseDeposit::Calculate() const
{
    FDirty = false;
    const TDateTime retireDate = FFedAct ? FFedAct->DepositRetireDate() : 0;
    FErrorMsg = Validate(FDepositDate == 0 ? retireDate : FDepositDate);

    FRetireYOSWithoutDeposit = 0;
    FInterestOnDeposit = 0;
    FDepositYOS = 0;
    FQualifingYOS = 0;
    FCreditingYOS = 0;
    FRetireYOSWithoutDepositYMD = TFedDurRec::Zero();
    FDepositYOSYMD = TFedDurRec::Zero();
    FQualifyingYOSYMD = TFedDurRec::Zero();
    FCreditingYOSYMD = TFedDurRec::Zero();

    if (!HasResults() || !FFedAct)
        return;
    FRetireYOSWithoutDeposit = FFedAct->DepositRetireYOS();
    FDepositYOS = FedDepRound4(YOSYears360Between(FStartDate, FEndDate));
    FRetireYOSWithoutDepositYMD = FFedAct->ServiceThroughSeparation();
    FDepositYOSYMD = FedDurBetweenDates(FStartDate, FEndDate);
    FInterestOnDeposit =
        FedDepositInterest(FInitialAmount.ToDouble(), InterestStartDate(), InterestEndDate(), ProjectionRate());
    if (!FFedAct->IsFERSPlan())
    {
        FQualifingYOS = FDepositYOS;
        FQualifyingYOSYMD = FDepositYOSYMD;
    }
}

void TFedBaseDeposit::EnsureCalculated() const
{
    if (FDirty)
        Calculate();
}

QString TFedBaseDeposit::ErrorMsg() const
{
    EnsureCalculated();
    return FErrorMsg;
}

TFedDurRec TFedBaseDeposit::RetireYOSWithoutDeposit() const
{
    EnsureCalculated();
    return FRetireYOSWithoutDepositYMD;
}

TFedDurRec TFedBaseDeposit::DepositYOS() const
{
    EnsureCalculated();
    return FDepositYOSYMD;
}

double TFedBaseDeposit::DepositYears() const
{
    EnsureCalculated();
    return FDepositYOS;
}

double TFedBaseDeposit::RetireYearsWithoutDeposit() const
{
    EnsureCalculated();
    return FRetireYOSWithoutDeposit;
}

double TFedBaseDeposit::InterstOnDeposit() const
{
    EnsureCalculated();
    return FInterestOnDeposit;
}

double TFedBaseDeposit::QualifingYOS() const
{
    EnsureCalculated();
    return FQualifingYOS;
}

double TFedBaseDeposit::CreditingYOS() const
{
    EnsureCalculated();
    return FCreditingYOS;
}

TFedDurRec TFedBaseDeposit::QualifyingYOSYMD() const
{
    EnsureCalculated();
    return FQualifyingYOSYMD;
}

// ------------------------------------------------------------ TFedDeposit

TDateTime TFedDeposit::InterestStartDate() const
{
    return std::trunc((FStartDate + FEndDate) / 2);
}

TDateTime TFedDeposit::InterestEndDate() const
{
    if (FDepositDate <= 0)
        return FFedAct ? FFedAct->DepositRetireDate() : 0;
    return FDepositDate;
}

void TFedDeposit::Calculate() const
{
    TFedBaseDeposit::Calculate();
    // Service without deductions after 1988 earns no FERS credit; an
    // inactive or faulty deposit credits nothing at all.
    if (HasResults() && FFedAct && CountsAsPaid())
    {
        const TDateTime cutoff = EncodeDate(1989, 1, 1);
        const bool fers = FFedAct->IsFERSPlan();
        if (!fers || FEndDate <= cutoff)
            FQualifingYOS = FDepositYOS;
        else if (FStartDate < cutoff)
            FQualifingYOS = FedDepYearsBefore(FStartDate, cutoff);
        FCreditingYOS = fers ? FQualifingYOS : FDepositYOS;
    }
    FDepositNeededAtRetire = Currency(FInitialAmount.ToDouble() + FInterestOnDeposit);
}

Currency TFedDeposit::DepositNeededAtRetire() const
{
    EnsureCalculated();
    return FDepositNeededAtRetire;
}

// ---------------------------------------------------------- TFedRedeposit

TDateTime TFedRedeposit::InterestStartDate() const
{
    return FRefundDate;
}

TDateTime TFedRedeposit::InterestEndDate() const
{
    if (FDepositDate == 0)
        return FFedAct ? FFedAct->DepositRetireDate() : 0;
    return FDepositDate;
}

void TFedRedeposit::SetRefundDate(TDateTime aValue)
{
    if (aValue == FRefundDate)
        return;
    FRefundDate = aValue;
    Changed();
}

void TFedRedeposit::Assign(const TFedBaseDeposit& aSource)
{
    TFedBaseDeposit::Assign(aSource);
    if (const auto* source = dynamic_cast<const TFedRedeposit*>(&aSource))
        FRefundDate = source->FRefundDate;
}

QString TFedRedeposit::Validate(TDateTime aDepositDate) const
{
    QString message = TFedBaseDeposit::Validate(aDepositDate);
    if (!message.isEmpty() || !FActive || !FFedAct)
        return message;
    const TDateTime retireDate = FFedAct->DepositRetireDate();
    if (FRefundDate == 0)
        return u"The Refund Date must be entered."_s;
    if (FRefundDate < FEndDate)
        return u"The Refund Date must be on/after End Date."_s;
    if (FRefundDate >= retireDate)
        return u"The Refund Date must be before the retirement date (%1)."_s.arg(DateToStr(retireDate));
    return {};
}

void TFedRedeposit::Calculate() const
{
    TFedBaseDeposit::Calculate();
    FRedepositNeededAtRetire = Currency();
    FCSRSPresentValueFactor = Currency();
    if (!HasResults() || !FFedAct)
        return;
    const bool fers = FFedAct->IsFERSPlan();
    if (CountsAsPaid())
    {
        // Under CSRS a refund of service that ended after February 1991
        // leaves that service creditable only up to the cut-off.
        const TDateTime cutoff = EncodeDate(1991, 3, 1);
        if (fers || FEndDate < cutoff)
            FQualifingYOS = FDepositYOS;
        else if (FStartDate < cutoff)
            FQualifingYOS = FedDepYearsBefore(FStartDate, cutoff);
        FCreditingYOS = FDepositYOS;
    }
    if (fers || !CalcPenalty())
        return;
    FRedepositNeededAtRetire = Currency(FInitialAmount.ToDouble() + FInterestOnDeposit);
    FCSRSPresentValueFactor = Currency(CSRSPresentValueFactorOfAge(FFedAct->DepositRetireAge()));
}

Currency TFedRedeposit::RedepositNeededAtRetire() const
{
    EnsureCalculated();
    return FRedepositNeededAtRetire;
}

Currency TFedRedeposit::CSRSPresentValueFactor() const
{
    EnsureCalculated();
    return FCSRSPresentValueFactor;
}

// ------------------------------------------------------------ field tables

namespace {

// The table of a deposit or a redeposit (T): the rows they share, then
// aExtra, the rows of T's own.
template <class T, class... R>
TFields<T> FedDepositFieldTable(R... aExtra)
{
    using F = TFieldRow<T>;
    using A = TFedBaseDeposit;
    return TFields<T>{
        F{u"Active"_s, &A::Active, &A::SetActive, u"Active"_s},
        F{u"StartDate"_s, TFieldKind::Date, &A::StartDate, &A::SetStartDate, u"Start Date"_s},
        F{u"EndDate"_s, TFieldKind::Date, &A::EndDate, &A::SetEndDate, u"End Date"_s},
        F{u"InitialAmount"_s, &A::InitialAmount, &A::SetInitialAmount, u"Amount Before Interest"_s, kFedDepMoney},
        F{u"DepositDate"_s, TFieldKind::Date, &A::DepositDate, &A::SetDepositDate, u"Deposit Date"_s},
        F{u"DepositMade"_s, &A::DepositMade, &A::SetDepositMade, u"Deposit Made"_s},
        F{u"RORMethod"_s, &A::RORMethod, &A::SetRORMethod, FedDepositRORMethodNames(), u"Interest Rate"_s},
        F{u"CustomROR"_s, &A::CustomROR, &A::SetCustomROR, u"Custom Rate"_s, u"0.000"_s},
        F{u"CalcMode"_s, &A::CalcMode, &A::SetCalcMode, FedDepositCalcModeNames(), u"Calculation"_s},
        F{u"ErrorMsg"_s, &A::ErrorMsg, nullptr, u"Error"_s}.NotStored(),
        F{u"DepositYOS"_s, [](const T& a) { return YMDToText(a.DepositYOS()); }, nullptr, u"Service of the Period"_s}
            .NotStored(),
        F{u"RetireYOSWithDeposit"_s, [](const T& a) { return YMDToText(a.RetireYOSWithDeposit()); }, nullptr,
          u"Service with the Deposit"_s}
            .NotStored(),
        F{u"InterstOnDeposit"_s, &A::InterstOnDeposit, nullptr, u"Interest"_s, kFedDepMoney}.NotStored(),
        F{u"TotalDeposit"_s, &A::TotalDeposit, nullptr, u"Total Due"_s, kFedDepMoney}.NotStored(),
        F{u"QualifingYOS"_s, &A::QualifingYOS, nullptr, u"Qualifying Years"_s, u"0.0000"_s}.NotStored(),
        F{u"CreditingYOS"_s, &A::CreditingYOS, nullptr, u"Crediting Years"_s, u"0.0000"_s}.NotStored(),
        std::move(aExtra)...,
    };
}

}   // namespace

const TFields<TFedDeposit>& TFedDeposit::Fields()
{
    using F = TFieldRow<TFedDeposit>;
    static const TFields<TFedDeposit> fields =
        FedDepositFieldTable<TFedDeposit>(F{u"DepositNeededAtRetire"_s, &TFedDeposit::DepositNeededAtRetire, nullptr,
                                            u"Deposit Needed at Retirement"_s, kFedDepMoney}
                                              .NotStored());
    return fields;
}

const TFields<TFedRedeposit>& TFedRedeposit::Fields()
{
    using F = TFieldRow<TFedRedeposit>;
    using A = TFedRedeposit;
    static const TFields<TFedRedeposit> fields = FedDepositFieldTable<TFedRedeposit>(
        F{u"RefundDate"_s, TFieldKind::Date, &A::RefundDate, &A::SetRefundDate, u"Refund Date"_s},
        F{u"RedepositNeededAtRetire"_s, &A::RedepositNeededAtRetire, nullptr, u"Redeposit Needed at Retirement"_s,
          kFedDepMoney}
            .NotStored(),
        F{u"CSRSPresentValueFactor"_s, &A::CSRSPresentValueFactor, nullptr, u"Present Value Factor"_s, u"0.0"_s}
            .NotStored());
    return fields;
}

// ------------------------------------------------------------ TCSRSOffset

TCSRSOffset::TCSRSOffset(const TFedDepositOwner* aFedAct) : FFedAct(aFedAct) {}

void TCSRSOffset::Assign(const TCSRSOffset& aSource)
{
    FOffsetSSAge62 = aSource.FOffsetSSAge62;
    FSSAge62 = aSource.FSSAge62;
    FUseCustomInflation = aSource.FUseCustomInflation;
    FSSCustomInflation = aSource.FSSCustomInflation;
    FOffsetDate = aSource.FOffsetDate;
}

Currency TCSRSOffset::Method1Result() const
{
    return std::max(Currency(), FSSAge62 - FOffsetSSAge62);
}

int TCSRSOffset::OffsetSSYears() const
{
    if (!FFedAct)
        return 0;
    return int(std::nearbyint(FFedAct->DepositYOSBetween(FOffsetDate, FFedAct->DepositRetireDate())));
}

Currency TCSRSOffset::Method2Result() const
{
    return std::max(Currency(), Currency(OffsetSSYears() * FSSAge62.ToDouble() / 40));
}

Currency TCSRSOffset::OffsetValue() const
{
    return std::min(Method1Result(), Method2Result());
}

QString TCSRSOffset::Descrip() const
{
    if (!FFedAct || !FFedAct->IsCSRSOffsetPlan())
        return u"Not applicable."_s;
    const Currency offset = OffsetValue();
    if (offset <= Currency())
        return u"No offset was calculated for this illustration."_s;
    const QString start = FFedAct->DepositRetireAge() < 62 ? u"Starting at age 62"_s : u"Starting at retirement"_s;
    return u"%1 the CSRS annuity will be reduced by %2 per month."_s.arg(start,
                                                                         FormatFloat(u"$,0"_s, offset.ToDouble()));
}

const TFields<TCSRSOffset>& TCSRSOffset::Fields()
{
    using F = TFieldRow<TCSRSOffset>;
    using A = TCSRSOffset;
    static const TFields<TCSRSOffset> fields{
        F{u"OffsetDate"_s, TFieldKind::Date, &A::OffsetDate, &A::SetOffsetDate, u"Offset Employment Date"_s},
        F{u"SSAge62"_s, &A::SSAge62, &A::SetSSAge62, u"Social Security at 62"_s, kFedDepMoney},
        F{u"OffsetSSAge62"_s, &A::OffsetSSAge62, &A::SetOffsetSSAge62,
          u"Social Security at 62 without Offset Service"_s, kFedDepMoney},
        F{u"UseCustomInflation"_s, &A::UseCustomInflation, &A::SetUseCustomInflation, u"Custom Inflation"_s},
        F{u"SSCustomInflation"_s, &A::SSCustomInflation, &A::SetSSCustomInflation, u"Inflation Rate"_s, u"0.00"_s},
        F{u"Method1Result"_s, &A::Method1Result, nullptr, u"Method 1"_s, kFedDepMoney}.NotStored(),
        F{u"Method2Result"_s, &A::Method2Result, nullptr, u"Method 2"_s, kFedDepMoney}.NotStored(),
        F{u"OffsetValue"_s, &A::OffsetValue, nullptr, u"Offset"_s, kFedDepMoney}.NotStored(),
        F{u"OffsetSSYears"_s, &A::OffsetSSYears, nullptr, u"Offset Years"_s}.NotStored(),
        F{u"Descrip"_s, &A::Descrip, nullptr, u"Description"_s}.NotStored(),
    };
    return fields;
}

// -------------------------------------------------------- TFedAnnualLeave

TFedAnnualLeave::TFedAnnualLeave(const TFedAnnualLeavePerson* aPerson) : FPerson(aPerson) {}

void TFedAnnualLeave::Assign(const TFedAnnualLeave& aSource)
{
    FActive = aSource.FActive;
    FHoursAtRetire = aSource.FHoursAtRetire;
    FHourlyRateMethod = aSource.FHourlyRateMethod;
    FCurrHourlyRate = aSource.FCurrHourlyRate;
    FDirty = true;
    FHeldPaychecksPerYear = -1;
    FHeldPaycheckAmount = Currency();
}

void TFedAnnualLeave::SetActive(bool aValue)
{
    if (aValue == FActive)
        return;
    FActive = aValue;
    FDirty = true;
}

void TFedAnnualLeave::SetHoursAtRetire(int aValue)
{
    if (aValue == FHoursAtRetire)
        return;
    FHoursAtRetire = aValue;
    FDirty = true;
}

void TFedAnnualLeave::SetHourlyMethod(TFedHourlyRateMethod aValue)
{
    if (aValue == FHourlyRateMethod)
        return;
    FHourlyRateMethod = aValue;
    FDirty = true;
}

void TFedAnnualLeave::SetCurrHourlyRate(Currency aValue)
{
    if (aValue == FCurrHourlyRate)
        return;
    FCurrHourlyRate = aValue;
    FDirty = true;
}

bool TFedAnnualLeave::NeedsRecalc() const
{
    if (FDirty)
        return true;
    return FHourlyRateMethod == fhrmAuto && FPerson &&
           (FPerson->PaychecksPerYear() != FHeldPaychecksPerYear || FPerson->PaycheckAmount() != FHeldPaycheckAmount);
}

void TFedAnnualLeave::Recalc() const
{
    if (FPerson)
    {
        FHeldPaychecksPerYear = FPerson->PaychecksPerYear();
        FHeldPaycheckAmount = FPerson->PaycheckAmount();
    }
    if (FHourlyRateMethod == fhrmAuto)
        FCurrHourlyRate = FHeldPaychecksPerYear < 1
                              ? Currency()
                              : Currency(RoundMoney(FHeldPaychecksPerYear * FHeldPaycheckAmount.ToDouble() / 2080));
    FRetireHourlyRate = FPerson ? FPerson->RaisedToRetirement(FCurrHourlyRate) : FCurrHourlyRate;
    FRetireAnnualLeave = Currency(RoundMoney(FHoursAtRetire * FRetireHourlyRate.ToDouble()));
    FDirty = false;
}

Currency TFedAnnualLeave::CurrHourlyRate() const
{
    if (NeedsRecalc())
        Recalc();
    return FCurrHourlyRate;
}

Currency TFedAnnualLeave::RetireHourlyRate() const
{
    if (!FActive)
        return Currency();
    if (NeedsRecalc())
        Recalc();
    return FRetireHourlyRate;
}

Currency TFedAnnualLeave::RetireAnnualLeave() const
{
    if (!FActive)
        return Currency();
    if (NeedsRecalc())
        Recalc();
    return FRetireAnnualLeave;
}

const TFields<TFedAnnualLeave>& TFedAnnualLeave::Fields()
{
    using F = TFieldRow<TFedAnnualLeave>;
    using A = TFedAnnualLeave;
    static const TFields<TFedAnnualLeave> fields{
        F{u"Active"_s, &A::Active, &A::SetActive, u"Active"_s},
        F{u"HoursAtRetire"_s, &A::HoursAtRetire, &A::SetHoursAtRetire, u"Hours at Retirement"_s},
        F{u"HourlyMethod"_s, &A::HourlyMethod, &A::SetHourlyMethod, FedHourlyRateMethodNames(), u"Hourly Rate"_s},
        F{u"CurrHourlyRate"_s, &A::CurrHourlyRate, &A::SetCurrHourlyRate, u"Current Hourly Rate"_s, kFedDepMoney},
        F{u"RetireHourlyRate"_s, &A::RetireHourlyRate, nullptr, u"Hourly Rate at Retirement"_s, kFedDepMoney}
            .NotStored(),
        F{u"RetireAnnualLeave"_s, &A::RetireAnnualLeave, nullptr, u"Annual Leave Payout"_s, kFedDepMoney}.NotStored(),
    };
    return fields;
}

}   // namespace FedClass
