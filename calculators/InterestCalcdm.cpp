#include "calculators/InterestCalcdm.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "platform/report/FieldsPipeline.h"
#include "platform/report/ReportPipeline.h"
#include "platform/trace/Trace.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString Table = u"InterestCalcInfo"_s;
const QString RowKey = u"InterestCalc_Id"_s;
const QString InterestClientKey = u"Client_Id"_s;

// "%m": money with two decimals.
QString MoneyText(double aValue)
{
    return FormatCurrencyText(aValue, 2);
}

double Round4(double aValue)
{
    return std::nearbyint(aValue * 10000) / 10000;
}

bool Is(const QString& aName, const char* aField)
{
    return aName.compare(QLatin1String(aField), Qt::CaseInsensitive) == 0;
}

bool IncreaseShown(TIntCalcDepIncMethod aMethod)
{
    return aMethod == dtIncPercent || aMethod == dtIncDollar;
}

// The increase as the printed inputs show it: a percent to four decimals or
// dollars.
QString IncreaseText(TIntCalcDepIncMethod aMethod, double aValue)
{
    return aMethod == dtIncDollar ? FormatTrimmedDollar(aValue) : FormatTrimmedPercent(aValue, 4);
}

}   // namespace

// ---------------------------------------------------------------- texts

QString IntCalcReportTitle(TIntCalcTypeOfFund aType)
{
    switch (aType)
    {
    case tofDistributions: return u"Hypothetical Distribution Illustration"_s;
    case tofLoan: return u"Hypothetical Loan Illustration"_s;
    case tofAccumAndDist: return u"Accumulation and Distribution"_s;
    case tofFutureValue: break;
    }
    return u"Hypothetical Future Value Illustration"_s;
}

QString IntCalcIntroParagraph(TIntCalcTypeOfFund aType)
{
    const QString intro =
        aType == tofFutureValue
            ? u"This illustration shows how a contribution can grow over a specified period of time at a selected "
              "hypothetical annual rate of return with continuing contributions.  This illustration does not "
              "consider income taxes, product fees, product expenses and product withdrawal charges which all have "
              "the effect of reducing performance. "_s
            : u"This illustration shows a stream of hypothetical distributions over a specified period of time at a "
              "selected hypothetical rate of return and initial account value. This illustration does not consider "
              "income taxes, product fees, product expenses and product withdrawal charges, which all have the "
              "effect of reducing performance."_s;
    return intro + u" Fenwold, Inc. assumes no liability for "_s +
           u"calculation errors in projections. Investments offering "
           "the potential "_s +
           u"for higher rates of return also involve a higher degree of risk."_s;
}

QString IntCalcDisclaimer()
{
    return u"Illustrated rate(s) of return are compounded annually. Past performance is not a guarantee of future "
           "results. It is possible to lose money when funding an investment product. Under current federal income "
           "tax law, taxable distributions under annuities, life insurance contracts and qualified plans (including "
           "IRAs) are taxed at ordinary income tax rates and do not qualify for the reduced tax rates that apply to "
           "long-term capital gains and dividends. Withdrawals from retirement account are subject to ordinary "
           "income tax, and withdrawals made before 59\u00BD  are generally subject to a 10% tax penalty. This "
           "analysis is hypothetical and is used for illustrative purposes only. It is not intended to reflect the "
           "performance of any specific product. Your actual results will differ from this illustration. The sale "
           "of certain securities must be accompanied or preceded by a prospectus. Mutual Fund and Variable Annuity "
           "account performance will fluctuate with market conditions.\r\nProducts may have annual fees and "
           "expenses, not illustrated here, which have the effect of reducing performance. You should consult your "
           "Tax, Legal, or Financial Advisor before making any investment. Rate(s) of return compounded "
           "annually."_s;
}

QString HypotheticalTitle(THypotheticalCalcType aType)
{
    return aType == hctPresentValue ? u"Hypothetical Present Value/Distribution Illustration"_s
                                    : u"Hypothetical Future Value Illustration"_s;
}

QString HypotheticalDisclaimer(THypotheticalCalcType aType)
{
    if (aType == hctPresentValue)
        return u"This hypothetical illustration shows a stream of hypothetical distributions over a specified period "
               "of time and what can happen if the investment underperforms.  It assumes a 0% gross rate of return "
               "less 2% expenses. This illustration does not consider income taxes or early withdrawal charges, "
               "which all have the effect of reducing performance."_s;
    return u"This hypothetical illustration shows how a contribution can grow over a specified period of time and "
           "what can happen if the investment underperforms.  It assumes a gross 0% rate of return less 2% "
           "expenses. This illustration does not consider income taxes or early withdrawal charges, which all have "
           "the effect of reducing performance."_s;
}

// ---------------------------------------------------------------- load and save

TdmInterestCalc::TdmInterestCalc(TDBAccess& aDBAccess) : FDBAccess(aDBAccess)
{
    FDistCalc.SetCalcType(ictDist);
    // The distribution phase searches the level withdrawal that empties the
    // account.
    FHypotheticalDist.BeginUpdate();
    FHypotheticalDist.SetCalcType(hctPresentValue);
    FHypotheticalDist.SetCalcDeposit(true);
    FHypotheticalDist.EndUpdate();
    CreatePipelines();
}

TdmInterestCalc::~TdmInterestCalc() = default;

void TdmInterestCalc::LoadClient(int aClientID)
{
    TTraceMethod trace(u"TdmInterestCalc.LoadClient"_s);
    TInterestCalcInfo info = NewInterestCalcInfo(aClientID);
    bool stored = false;
    FDBAccess.ForEachRow(u"select first 1 "_s + RowKey + u',' + RecordColumns(TInterestCalcInfo::Fields()) +
                             u" from "_s + Table + u" where Client_Id = :Client_Id order by InterestCalc_Id"_s,
                         {{InterestClientKey, aClientID}}, [&](const TDBRow& aRow) {
                             info.InterestCalc_Id = aRow.Int(0);
                             ReadRecord(aRow, info, TInterestCalcInfo::Fields(), TNullValues::KeepDefault,
                                        Table + u' ' + QString::number(info.InterestCalc_Id));
                             stored = true;
                         });
    LimitInterestCalcInfo(info);
    FInfo = info;
    FStored = stored ? std::optional<TInterestCalcInfo>(info) : std::nullopt;
    FShown = info;
}

void TdmInterestCalc::Save()
{
    TTraceMethod trace(u"TdmInterestCalc.Save"_s);
    TInterestCalcInfo row = FInfo;
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    if (!FStored || UpdateRecord(FDBAccess.IBConn(), Table, row, TInterestCalcInfo::Fields(),
                                 InterestCalcInfoDefaults(), {{RowKey, row.InterestCalc_Id}}, scope.Tx()) == 0)
    {
        row.InterestCalc_Id = FDBAccess.NextID(u"GEN_INTERESTCALC_ID"_s, scope.Tx());
        InsertRecord(FDBAccess.IBConn(), Table, row, TInterestCalcInfo::Fields(), InterestCalcInfoDefaults(),
                     {{RowKey, row.InterestCalc_Id}, {InterestClientKey, row.Client_Id}}, scope.Tx());
    }
    scope.Done();
    FInfo.InterestCalc_Id = row.InterestCalc_Id;
    FStored = FInfo;
    FShown = FInfo;
}

bool TdmInterestCalc::DataChanged() const
{
    return !TInterestCalcInfo::Fields().Equal(FInfo, FShown);
}

// ---------------------------------------------------------------- calculation

TIntCalcCalculateInterestField TdmInterestCalc::CalcField() const
{
    return FInfo.TypeOfFund_ID == tofAccumAndDist ? cifFutureValue : FInfo.Calculation_ID;
}

void TdmInterestCalc::SetShow2ndAct(bool aValue)
{
    // Accumulation and distribution has no second account.
    FShow2ndAct = aValue && FInfo.TypeOfFund_ID != tofAccumAndDist;
    if (FShow2ndAct)
    {
        FCalc2.Assign(FCalc1);
        FCalc2.CalcDeposits(false, false);
    }
}

Currency TdmInterestCalc::FirstDeposit() const
{
    if (FInfo.DepositType_ID == dtPercentPaycheck)
        return Currency(RoundMoney(FInfo.AmountOfDeposit.ToDouble() * FInfo.PercentOfIncome / 100));
    if (std::max(FInfo.DepositsAYear, 0) == 0 && CalcField() != cifNumDepPerYear)
        return Currency();
    return FInfo.AmountOfDeposit;
}

TIntCalcResult TdmInterestCalc::Recalculate()
{
    // Only an accumulation deposits a share of a paycheck.
    if ((FInfo.TypeOfFund_ID == tofDistributions || FInfo.TypeOfFund_ID == tofLoan) &&
        FInfo.DepositType_ID == dtPercentPaycheck)
        FInfo.DepositType_ID = dtLevel;
    TIntCalcResult result = CalculateValues();
    if (result.Ok && FInfo.TypeOfFund_ID == tofAccumAndDist)
        CalculateValuesDist(result);
    AssignHypotheticalInputs();
    if (FShow2ndAct)
        SetShow2ndAct(true);
    return result;
}

TIntCalcResult TdmInterestCalc::CalculateValues()
{
    const TIntCalcTypeOfFund type = FInfo.TypeOfFund_ID;
    FCalc1.SetCalcType(type == tofDistributions || type == tofLoan ? ictDist : ictAccum);
    FCalc1.SetIsLoan(type == tofLoan);
    FCalc1.SetCurrentValue(FInfo.PresentValue);
    FCalc1.SetIntRate(FInfo.InterestRate);
    FCalc1.SetNumYears(FInfo.NumberOfYears);
    FCalc1.SetDepPerYear(std::max(FInfo.DepositsAYear, 0));
    FCalc1.SetDepIncMethod(FInfo.DepositType_ID);
    FCalc1.SetDepValue(FirstDeposit());
    FCalc1.SetDepIncValue(FInfo.IncreaseInDeposit);
    FCalc1.SetDepOccur(FInfo.DepositsOccur_ID);
    FCalc1.SetTaxRate(FUseTaxRate ? FInfo.TaxRate : 0);
    FCalc1.SetFutureValue(FInfo.FutureValue);

    const TIntCalcCalculateInterestField field = CalcField();
    QString error;
    const QVariant solved = FCalc1.CalcField(field, error);
    TIntCalcResult result;
    result.CalculatedCaption = u"Calculated "_s + IntCalcVocabulary(type).FieldNames.value(field);
    if (!error.isEmpty())
    {
        result.Ok = false;
        result.ErrorHeading = u"Calculation Error"_s;
        result.ErrorText = error;
        result.CalculatedValue = u"N/A"_s;
        return result;
    }
    const double value = solved.toDouble();
    switch (field)
    {
    case cifPresentValue:
        FInfo.PresentValue = Currency(RoundMoney(value));
        result.CalculatedValue = MoneyText(FInfo.PresentValue.ToDouble());
        break;
    case cifAmountOfDeposit:
        FInfo.AmountOfDeposit = Currency(RoundMoney(value));
        result.CalculatedValue = MoneyText(FInfo.AmountOfDeposit.ToDouble());
        break;
    case cifDepositInc:
        if (FInfo.DepositType_ID == dtIncDollar)
        {
            FInfo.IncreaseInDeposit = RoundMoney(value);
            result.CalculatedValue = MoneyText(FInfo.IncreaseInDeposit);
        }
        else
        {
            FInfo.IncreaseInDeposit = Round4(value);
            result.CalculatedValue = FormatTrimmedPercent(FInfo.IncreaseInDeposit, 4);
        }
        break;
    case cifFutureValue: result.CalculatedValue = MoneyText(FCalc1.FutureValue().ToDouble()); break;
    case cifInterestRate:
        FInfo.InterestRate = Round4(value);
        result.CalculatedValue = FormatTrimmedPercent(FInfo.InterestRate, 4);
        break;
    case cifNumOfYears:
        FInfo.NumberOfYears = Round4(value);
        result.CalculatedValue = FormatTrimmedValue(FInfo.NumberOfYears, 4);
        break;
    case cifNumDepPerYear:
        FInfo.DepositsAYear = solved.toInt();
        result.CalculatedValue = QString::number(FInfo.DepositsAYear);
        break;
    }
    // The target gives way to the balance the solved value reaches.
    if (field != cifFutureValue)
        FInfo.FutureValue = FCalc1.FutureValue();
    return result;
}

void TdmInterestCalc::CalculateValuesDist(TIntCalcResult& aResult)
{
    FDistCalc.SetCalcType(ictDist);
    FDistCalc.SetIsLoan(false);
    FDistCalc.SetCurrentValue(FCalc1.FutureValue());
    FDistCalc.SetNumYears(FInfo.NumberOfYearsDist);
    FDistCalc.SetDepPerYear(std::max(FInfo.DepositsAYearDist, 1));
    FDistCalc.SetIntRate(FInfo.InterestRateDist);
    FDistCalc.SetDepValue(FInfo.AmountOfDepositDist);
    // The distribution list has no paycheck item.
    FDistCalc.SetDepIncMethod(FInfo.DepositTypeDist_ID == dtPercentPaycheck ? dtLevel : FInfo.DepositTypeDist_ID);
    FDistCalc.SetDepIncValue(FInfo.IncreaseInDepositDist);
    FDistCalc.SetDepOccur(FInfo.DepositsOccurDist_ID);
    FDistCalc.SetTaxRate(FUseTaxRate ? FInfo.TaxRateDist : 0);
    FDistCalc.SetFutureValue(FInfo.FutureValueDist);
    const bool amount = FInfo.DistCalcField_ID == icdcoPayment;
    QString error;
    const QVariant solved = FDistCalc.CalcField(amount ? cifAmountOfDeposit : cifFutureValue, error);
    aResult.DistCalculatedCaption = u"Calculated "_s + (amount ? u"Withdrawal Amount"_s : u"Future Value"_s);
    if (!error.isEmpty())
    {
        aResult.Ok = false;
        aResult.ErrorHeading = u"Error in Distribution Calculation"_s;
        aResult.ErrorText = error;
        aResult.DistCalculatedValue = u"N/A"_s;
        return;
    }
    aResult.DistCalculatedValue =
        MoneyText(amount ? RoundMoney(solved.toDouble()) : FDistCalc.FutureValue().ToDouble());
}

void TdmInterestCalc::AssignHypotheticalInputs()
{
    const TIntCalcTypeOfFund type = FInfo.TypeOfFund_ID;
    const auto assign = [](THypotheticalReturnClass& aModel, double aYears, double aStart, int aPerYear,
                           double aDeposit, TDepositsOccur aOccur, TIntCalcDepIncMethod aMethod, double aIncrease,
                           double aRate) {
        aModel.SetNumYears(aYears);
        aModel.SetStartingValue(aStart);
        aModel.SetDepPerYear(aPerYear);
        aModel.SetDeposit(std::fabs(aDeposit));
        aModel.SetDepOccur(aOccur);
        aModel.SetAllowDepInc(aMethod != dtLevel);
        aModel.SetAnnualPercentIncInDep(aMethod == dtIncPercent || aMethod == dtPercentPaycheck ? aIncrease : 0);
        aModel.SetAnnualDollarIncInDep(aMethod == dtIncDollar ? aIncrease : 0);
        aModel.SetAnnualFeeDollar(0);
        aModel.SetAnnualFeePercent(2);
        aModel.SetRate(aRate);
    };
    FHypothetical.BeginUpdate();
    FHypothetical.SetCalcType(type == tofFutureValue    ? hctFutureValue
                              : type == tofAccumAndDist ? hctAccumAndDist
                                                        : hctPresentValue);
    // With a paycheck deposit the tab shows the deposit the solver makes.
    assign(FHypothetical, FInfo.NumberOfYears, FInfo.PresentValue.ToDouble(), std::max(FInfo.DepositsAYear, 0),
           FirstDeposit().ToDouble(), FInfo.DepositsOccur_ID, FInfo.DepositType_ID, FInfo.IncreaseInDeposit,
           FInfo.InterestRate);
    FHypothetical.EndUpdate();
    if (type != tofAccumAndDist)
        return;
    FHypotheticalDist.BeginUpdate();
    assign(FHypotheticalDist, FInfo.NumberOfYearsDist, FHypothetical.FutureValue(),
           std::max(FInfo.DepositsAYearDist, 1), FInfo.AmountOfDepositDist.ToDouble(), FInfo.DepositsOccurDist_ID,
           FInfo.DepositTypeDist_ID, FInfo.IncreaseInDepositDist, FInfo.InterestRateDist);
    FHypotheticalDist.EndUpdate();
}

// ---------------------------------------------------------------- grid edits

const TIntCalcDeposits& TdmInterestCalc::Shown(const TIntCalcClass& aCalc) const
{
    return FGridDisplayType == gdtAllValues ? aCalc.Deposits() : aCalc.Years();
}

void TdmInterestCalc::EditShownRow(TIntCalcClass& aCalc, int aRow, TEditedValue aValue, double aNewValue,
                                   bool aCarryDown)
{
    TIntCalcDeposits& rows = FGridDisplayType == gdtAllValues ? aCalc.Deposits() : aCalc.Years();
    if (aRow < 1 || aRow >= rows.Count() || !std::isfinite(aNewValue))
        return;
    const int last = aCarryDown ? rows.Count() - 1 : aRow;
    for (int r = aRow; r <= last; ++r)
    {
        TIntCalcDeposit& row = rows[r];
        switch (aValue)
        {
        case evRate: row.SetROR(aNewValue); break;
        case evDeposit: row.SetDeposit(Currency(RoundMoney(aNewValue))); break;
        case evAnnualDeposit:
            row.SetDeposit(FCalc1.DepPerYear() < 1 ? Currency()
                                                   : Currency(RoundMoney(aNewValue / FCalc1.DepPerYear())));
            break;
        }
    }
    RecalculateShown(aCalc);
}

void TdmInterestCalc::RecalculateShown(TIntCalcClass& aCalc)
{
    if (FGridDisplayType == gdtAllValues)
        aCalc.CalcDeposits(false, false);
    else
        aCalc.CalcFromYears();
}

// ---------------------------------------------------------------- printing

void TdmInterestCalc::AddIncreaseRow(TIntCalcCaptionKind aKind, TIntCalcDepIncMethod aMethod, double aValue,
                                     const QString& aPrefix, bool aSubHeader)
{
    if (!IncreaseShown(aMethod))
        return;
    const QString caption = aPrefix + IntCalcIncreaseCaption(aKind, aMethod);
    if (aSubHeader)
        FInputData.AddSubHeader(caption, IncreaseText(aMethod, aValue));
    else
        FInputData.Add(caption, IncreaseText(aMethod, aValue));
}

void TdmInterestCalc::PreparePrint()
{
    const TIntCalcTypeOfFund type = FInfo.TypeOfFund_ID;
    const TIntCalcVocabulary& words = IntCalcVocabulary(type);
    const TIntCalcCaptionKind kind = IntCalcCaptionKind(type);
    const TIntCalcCalculateInterestField field = CalcField();
    const TIntCalcClass& c = FCalc1;
    const TIntCalcDepIncMethod method = c.DepIncMethod();
    const QString calculated = u"Calculated "_s;
    FInputData.Clear();
    if (type == tofAccumAndDist)
        FInputData.AddHeader(u"Accumulation"_s);
    if (field != cifPresentValue)
        FInputData.Add(words.StartingValue, FormatTrimmedDollar(c.CurrentValue().ToDouble()));
    if (field != cifInterestRate)
        FInputData.Add(u"Rate of Return"_s, FormatTrimmedPercent(c.IntRate(), 4));
    if (field != cifNumOfYears)
        FInputData.Add(u"Number of Years"_s, FormatTrimmedValue(c.NumYears(), 4));
    if (method == dtPercentPaycheck)
    {
        FInputData.Add(u"Gross Paycheck Value"_s, FormatTrimmedDollar(FInfo.AmountOfDeposit.ToDouble()));
        FInputData.Add(u"Paychecks per Year"_s, QString::number(c.DepPerYear()));
        FInputData.Add(u"Percent of Income to Deposit"_s, FormatTrimmedPercent(FInfo.PercentOfIncome, 2));
        FInputData.Add(u"Annual Raise"_s, FormatTrimmedPercent(c.DepIncValue(), 2));
    }
    else
    {
        if (field != cifNumDepPerYear)
            FInputData.Add(IntCalcPerYearCaption(kind, method), QString::number(c.DepPerYear()));
        if (field != cifDepositInc && c.DepIncValue() > 0)
            AddIncreaseRow(kind, method, c.DepIncValue(), QString(), false);
        if (field != cifAmountOfDeposit)
            FInputData.Add(IntCalcAmountCaption(kind, method), FormatTrimmedDollar(c.DepValue().ToDouble()));
    }
    if (FUseTaxRate)
        FInputData.Add(u"Tax Rate"_s, FormatTrimmedPercent(c.TaxRate(), 4));
    if (field != cifFutureValue)
        FInputData.Add(words.FutureValue, FormatTrimmedDollar(c.FutureValue().ToDouble()));
    switch (field)
    {
    case cifPresentValue:
        FInputData.AddSubHeader(calculated + words.StartingValue, FormatTrimmedDollar(c.CurrentValue().ToDouble()));
        break;
    case cifInterestRate:
        FInputData.AddSubHeader(calculated + u"Rate of Return"_s, FormatTrimmedPercent(c.IntRate(), 4));
        break;
    case cifNumOfYears:
        FInputData.AddSubHeader(calculated + u"Number of Years"_s, FormatTrimmedValue(c.NumYears(), 4));
        break;
    case cifFutureValue:
        FInputData.AddSubHeader(calculated + words.FutureValue, FormatTrimmedDollar(c.FutureValue().ToDouble()));
        break;
    case cifNumDepPerYear:
        FInputData.AddSubHeader(calculated + IntCalcPerYearCaption(kind, method), QString::number(c.DepPerYear()));
        break;
    case cifAmountOfDeposit:
        FInputData.AddSubHeader(calculated + IntCalcAmountCaption(kind, method),
                                FormatTrimmedDollar(c.DepValue().ToDouble()));
        break;
    case cifDepositInc: AddIncreaseRow(kind, method, c.DepIncValue(), calculated, true); break;
    }
    if (type == tofAccumAndDist)
    {
        const TIntCalcClass& d = FDistCalc;
        const bool amount = FInfo.DistCalcField_ID == icdcoPayment;
        FInputData.AddHeader(u"Distribution"_s);
        FInputData.Add(u"Projected Balance at Start of Distribution"_s,
                       FormatTrimmedDollar(d.CurrentValue().ToDouble()));
        if (!amount)
            FInputData.Add(u"Distribution Amount"_s, FormatTrimmedDollar(d.DepValue().ToDouble()));
        FInputData.Add(u"Distributions per Year"_s, QString::number(d.DepPerYear()));
        AddIncreaseRow(ickDistribution, d.DepIncMethod(), d.DepIncValue(), QString(), false);
        FInputData.Add(u"Rate of Return"_s, FormatTrimmedPercent(d.IntRate(), 4));
        FInputData.Add(u"Number of Years"_s, FormatTrimmedValue(d.NumYears(), 4));
        if (FUseTaxRate)
            FInputData.Add(u"Tax Rate"_s, FormatTrimmedPercent(d.TaxRate(), 4));
        if (amount)
            FInputData.Add(u"Account Value"_s, FormatTrimmedDollar(d.FutureValue().ToDouble()));
        FInputData.AddSubHeader(calculated + (amount ? u"Distribution Amount"_s : u"Account Value"_s),
                                FormatTrimmedDollar(amount ? d.DepValue().ToDouble() : d.FutureValue().ToDouble()));
    }
    FplYears->SetRecordCount(Shown(FCalc1).Count());
    FplYearsDist->SetRecordCount(type == tofAccumAndDist ? Shown(FDistCalc).Count() : 0);
    FplHypotheticalYears->SetRecordCount(static_cast<int>(FHypothetical.YearLst().size()));
    FplHypotheticalYearsDist->SetRecordCount(
        type == tofAccumAndDist ? static_cast<int>(FHypotheticalDist.YearLst().size()) : 0);
}

// ---------------------------------------------------------------- pipelines

std::vector<TppDataPipeline*> TdmInterestCalc::Pipelines() const
{
    std::vector<TppDataPipeline*> pipelines;
    for (const auto& pipeline : FPipelines)
        pipelines.push_back(pipeline.get());
    return pipelines;
}

QVariant TdmInterestCalc::ConfigValue(const QString& aName) const
{
    const TIntCalcTypeOfFund type = FInfo.TypeOfFund_ID;
    const TIntCalcVocabulary& words = IntCalcVocabulary(type);
    if (Is(aName, "Title"))
        return IntCalcReportTitle(type);
    if (Is(aName, "UseDates"))
        return false;
    if (Is(aName, "DisplayAnnual"))
        return FGridDisplayType != gdtAllValues;
    if (Is(aName, "IDColumn"))
        return FGridDisplayType == gdtAllValues ? u"#"_s : u"Year"_s;
    if (Is(aName, "AnnualDepColumn"))
        return FGridDisplayType == gdtAnnual ? words.AnnualCaption
                                             : IntCalcAmountCaption(IntCalcCaptionKind(type), dtLevel);
    if (Is(aName, "DistAnnualDepColumn"))
        return FGridDisplayType == gdtAnnual ? u"Annual Distributions"_s : u"Distribution Amount"_s;
    if (Is(aName, "TotalDepColumn"))
        return words.AccumulatedCaption;
    if (Is(aName, "DistTotalDepColumn"))
        return u"Accumulated Distributions"_s;
    if (Is(aName, "IntroPar"))
        return IntCalcIntroParagraph(type);
    if (Is(aName, "ShowGridChangedFlag"))
        return Shown(FCalc1).Changed() || (FShow2ndAct && Shown(FCalc2).Changed());
    if (Is(aName, "Disclaimer"))
        return IntCalcDisclaimer();
    if (Is(aName, "Show2Acts"))
        return FShow2ndAct;
    return {};
}

QVariant TdmInterestCalc::YearsValue(int aIndex, const QString& aName) const
{
    const TIntCalcDeposits& rows1 = Shown(FCalc1);
    if (aIndex < 0 || aIndex >= rows1.Count())
        return {};
    const TIntCalcDeposits& rows2 = Shown(FCalc2);
    const bool has2 = FShow2ndAct && aIndex < rows2.Count();
    const TIntCalcDeposit& row = rows1[aIndex];
    if (Is(aName, "AccountValue"))
        return row.EndBalance.ToDouble();
    if (Is(aName, "AccountValue2"))
        return has2 ? QVariant(rows2[aIndex].EndBalance.ToDouble()) : QVariant();
    if (Is(aName, "Act1Gain"))
        return has2 ? QVariant((row.EndBalance - rows2[aIndex].EndBalance).ToDouble()) : QVariant();
    if (aIndex == 0)
        return {};
    const auto payment = [this](const TIntCalcDeposit& aRow) {
        return (FGridDisplayType == gdtAnnual ? aRow.AnnualDep : aRow.Deposit()).ToDouble();
    };
    if (Is(aName, "Year"))
        return QString::number(FGridDisplayType == gdtAllValues ? row.Number : row.Year);
    if (Is(aName, "DepositID"))
        return aIndex;
    if (Is(aName, "Payment"))
        return payment(row);
    if (Is(aName, "IntRate"))
        return row.ROR();
    if (Is(aName, "AccumPayment"))
        return row.AccumDep.ToDouble();
    if (Is(aName, "InterestEdited"))
        return row.InterestChanged();
    if (Is(aName, "DepositEdited"))
        return row.DepositChanged();
    if (!has2)
        return {};
    const TIntCalcDeposit& row2 = rows2[aIndex];
    if (Is(aName, "IntRate2"))
        return row2.ROR();
    if (Is(aName, "AccumPayment2"))
        return row2.AccumDep.ToDouble();
    if (Is(aName, "Payment2"))
        return payment(row2);
    if (Is(aName, "Interest2Edited"))
        return row2.InterestChanged();
    if (Is(aName, "Deposit2Edited"))
        return row2.DepositChanged();
    return {};
}

QVariant TdmInterestCalc::YearsDistValue(int aIndex, const QString& aName) const
{
    const TIntCalcDeposits& rows = Shown(FDistCalc);
    if (aIndex < 0 || aIndex >= rows.Count())
        return {};
    const TIntCalcDeposit& row = rows[aIndex];
    if (Is(aName, "AccountValue"))
        return row.EndBalance.ToDouble();
    if (aIndex == 0)
        return {};
    if (Is(aName, "Year"))
        return QString::number(FGridDisplayType == gdtAllValues ? row.Number : row.Year);
    if (Is(aName, "Payment"))
        return (FGridDisplayType == gdtAnnual ? row.AnnualDep : row.Deposit()).ToDouble();
    // The interest earned, not the rate.
    if (Is(aName, "IntRate"))
        return row.Interest.ToDouble();
    if (Is(aName, "AccumPayment"))
        return row.AccumDep.ToDouble();
    return {};
}

QVariant TdmInterestCalc::HypotheticalValue(const QString& aName)
{
    const bool dist = aName.endsWith(u"Dist"_s, Qt::CaseInsensitive);
    THypotheticalReturnClass& model = dist ? FHypotheticalDist : FHypothetical;
    const QString name = dist ? aName.chopped(4) : aName;
    if (Is(name, "Title"))
        return HypotheticalTitle(model.CalcType());
    if (Is(name, "Disclaimer"))
        return HypotheticalDisclaimer(model.CalcType());
    if (Is(name, "CurrentValue"))
        return model.StartingValue();
    if (Is(name, "NumYears"))
        return model.NumYears();
    if (Is(name, "DepPerYear"))
        return model.DepPerYear();
    if (Is(name, "InitialDeposit"))
        return model.Deposit();
    if (Is(name, "AnnualDepPercentInc"))
        return model.AllowDepInc() ? FormatFloat(u",0.0000"_s, model.AnnualPercentIncInDep()) + u'%' : u"N/A"_s;
    if (Is(name, "AnnualDepDollarInc"))
        return model.AllowDepInc() ? u"$"_s + FormatFloat(u",0.00"_s, model.AnnualDollarIncInDep()) : u"N/A"_s;
    if (Is(name, "DepOccur"))
        return DepositsOccurNames().Text(model.DepOccur());
    if (Is(name, "Rate"))
        return model.Rate();
    if (Is(name, "FutureValue"))
        return model.FutureValue();
    if (Is(name, "AnnualFeePercent"))
        return model.AnnualFeePercent();
    if (Is(name, "AnnualFeeDollar"))
        return model.AnnualFeeDollar();
    return {};
}

namespace {
// A year row of a hypothetical model by field name; an unknown name is a
// template fault and is raised.
QVariant HypotheticalYearValue(const TReturnYear& aYear, const QString& aName, const QString& aFieldName)
{
    if (Is(aName, "Year"))
        return aYear.Year();
    if (Is(aName, "AnnualDep"))
        return aYear.AnnualDep();
    // The age column is hidden on the tab.
    if (Is(aName, "Age"))
        return u"N/A"_s;
    if (Is(aName, "IntRate"))
        return aYear.IntRate();
    if (Is(aName, "FeePercent"))
        return aYear.FeePercent();
    if (Is(aName, "FeeAmount"))
        return aYear.FeeAmount();
    if (Is(aName, "EOYValue"))
        return aYear.EOYValue();
    throw Exception(u"Hypothetical Years Detail Field not found: \"%1\""_s.arg(aFieldName));
}
}   // namespace

void TdmInterestCalc::CreatePipelines()
{
    auto config = std::make_unique<TppJITPipeline>(u"plIntCalcConfig"_s, 99999999);
    config->DefineField(u"Disclaimer"_s, dtMemo);
    for (const char* text : {"Title", "IDColumn", "AnnualDepColumn", "TotalDepColumn", "IntroPar",
                             "DistAnnualDepColumn", "DistTotalDepColumn"})
        config->DefineField(QString::fromLatin1(text), dtString, 250);
    for (const char* flag : {"UseDates", "DisplayAnnual", "ShowGridChangedFlag", "Show2Acts"})
        config->DefineField(QString::fromLatin1(flag), dtBoolean);
    config->OnGetFieldValue = [this](const QString& aName) { return ConfigValue(aName); };
    FPipelines.push_back(std::move(config));

    FPipelines.push_back(std::make_unique<TFieldsPipeline<TPromptItem>>(
        // The templates name the prompt "Caption".
        u"plCalcData"_s, TPromptItem::Fields(), [this] { return FInputData.Count(); },
        [this](int aIndex) -> const TPromptItem& { return *FInputData.Items(aIndex); },
        QStringList{u"RecType"_s, u"Caption=Prompt"_s, u"Value"_s}));

    auto years = std::make_unique<TppJITPipeline>(u"plYears"_s, 0);
    years->DefineField(u"Year"_s);
    years->DefineField(u"DepositID"_s, dtInteger);
    for (const char* money :
         {"Payment", "AccumPayment", "AccountValue", "AccumPayment2", "Payment2", "AccountValue2", "Act1Gain"})
        years->DefineField(QString::fromLatin1(money), dtCurrency);
    years->DefineField(u"IntRate"_s, dtDouble);
    years->DefineField(u"IntRate2"_s, dtDouble);
    for (const char* flag : {"InterestEdited", "DepositEdited", "Interest2Edited", "Deposit2Edited"})
        years->DefineField(QString::fromLatin1(flag), dtBoolean);
    years->OnGetFieldValue = [this, p = years.get()](const QString& aName) {
        return YearsValue(p->RecordIndex(), aName);
    };
    FplYears = years.get();
    FPipelines.push_back(std::move(years));

    auto yearsDist = std::make_unique<TppJITPipeline>(u"plYearsDist"_s, 0);
    yearsDist->DefineField(u"Year"_s);
    yearsDist->DefineField(u"Date"_s);
    yearsDist->DefineField(u"DepositID"_s, dtInteger);
    for (const char* money : {"Payment", "IntRate", "AccumPayment", "AccountValue"})
        yearsDist->DefineField(QString::fromLatin1(money), dtCurrency);
    yearsDist->OnGetFieldValue = [this, p = yearsDist.get()](const QString& aName) {
        return YearsDistValue(p->RecordIndex(), aName);
    };
    FplYearsDist = yearsDist.get();
    FPipelines.push_back(std::move(yearsDist));

    // Kept for templates that name it; it has no data.
    FPipelines.push_back(std::make_unique<TppJITPipeline>(u"plInterest"_s, 0));

    auto values = std::make_unique<TppJITPipeline>(u"plHypotheticalReturnValues"_s, 1);
    for (const QString& suffix : {QString(), u"Dist"_s})
    {
        values->DefineField(u"Title"_s + suffix, dtString, 100);
        values->DefineField(u"Disclaimer"_s + suffix, dtMemo);
        for (const char* number :
             {"CurrentValue", "InitialDeposit", "Rate", "FutureValue", "AnnualFeePercent", "AnnualFeeDollar"})
            values->DefineField(QString::fromLatin1(number) + suffix, dtDouble);
        values->DefineField(u"NumYears"_s + suffix, dtInteger);
        values->DefineField(u"DepPerYear"_s + suffix, dtInteger);
        values->DefineField(u"AnnualDepPercentInc"_s + suffix);
        values->DefineField(u"AnnualDepDollarInc"_s + suffix);
        values->DefineField(u"DepOccur"_s + suffix, dtString, 25);
    }
    values->OnGetFieldValue = [this](const QString& aName) { return HypotheticalValue(aName); };
    FPipelines.push_back(std::move(values));

    for (const bool dist : {false, true})
    {
        const QString suffix = dist ? u"Dist"_s : QString();
        auto hypYears = std::make_unique<TppJITPipeline>(u"plHypotheticalReturnYears"_s + suffix, 0);
        hypYears->DefineField(u"Year"_s + suffix, dtInteger);
        hypYears->DefineField(u"AnnualDep"_s + suffix, dtDouble);
        hypYears->DefineField(u"Age"_s + suffix);
        if (!dist)
            hypYears->DefineField(u"IntRate"_s, dtDouble);
        for (const char* number : {"FeePercent", "FeeAmount", "EOYValue"})
            hypYears->DefineField(QString::fromLatin1(number) + suffix, dtDouble);
        hypYears->OnGetFieldValue = [this, dist, p = hypYears.get()](const QString& aName) -> QVariant {
            const std::vector<TReturnYear>& rows = (dist ? FHypotheticalDist : FHypothetical).YearLst();
            const int index = p->RecordIndex();
            if (dist && !aName.endsWith(u"Dist"_s, Qt::CaseInsensitive))
                throw Exception(u"Hypothetical Years Detail Field not found: \"%1\""_s.arg(aName));
            const QString name = dist ? aName.chopped(4) : aName;
            const TReturnYear* year =
                index >= 0 && index < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(index)] : nullptr;
            if (!year)
            {
                // Past the rows: the name is still checked.
                static const TReturnYear none(0, 0, 0, 0, 0, 0, 0);
                HypotheticalYearValue(none, name, aName);
                return {};
            }
            return HypotheticalYearValue(*year, name, aName);
        };
        (dist ? FplHypotheticalYearsDist : FplHypotheticalYears) = hypYears.get();
        FPipelines.push_back(std::move(hypYears));
    }
}

// ---------------------------------------------------------------- registration

void RegisterInterestCalcSetup()
{
    RegisterStoredTable(
        {Table, []() -> const TFieldList& { return TInterestCalcInfo::Fields(); }, &InterestCalcInfoDefaults});
}
