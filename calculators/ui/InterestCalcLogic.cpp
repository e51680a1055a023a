#include "calculators/ui/InterestCalcLogic.h"

#include "core/types/ColumnModel.h"
#include "core/types/FieldColumns.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"

#include <QFont>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool IcIncreases(TIntCalcDepIncMethod aMethod)
{
    return aMethod == dtIncPercent || aMethod == dtIncDollar;
}

TColumn<TIntCalcDeposit> IcFieldOf(const QString& aName)
{
    return FieldColumn<TIntCalcDeposit>(TIntCalcDeposit::Fields().Field(aName));
}

// An edited value is drawn bold.
QVariant BoldWhen(int aRole, bool aEdited)
{
    if (aRole != Qt::FontRole || !aEdited)
        return {};
    QFont bold;
    bold.setBold(true);
    return bold;
}

// Row 0 shows only the balance; a row without a deposit shows "N/A".
TColumn<TIntCalcDeposit> IcDepositColumn(const QString& aField, const QString& aCaption, bool aEditable,
                                         TdmInterestCalc::TEditedValue aValue, const TIntCalcEdit& aEdit)
{
    TColumn<TIntCalcDeposit> column = IcFieldOf(aField);
    column.Caption = aCaption;
    const auto text = column.Text;
    column.Text = [text](const TIntCalcDeposit& aRow) {
        if (aRow.Number == 0 && aRow.Year == 0)
            return QString();
        return aRow.AllowDeposit ? text(aRow) : u"N/A"_s;
    };
    column.Data = [](const TIntCalcDeposit& aRow, int aRole) { return BoldWhen(aRole, aRow.DepositChanged()); };
    column.Editable = aEditable && aEdit;
    if (column.Editable)
        column.SetValue = [aEdit, aValue](TIntCalcDeposit& aRow, const QVariant& aNew) {
            if (aRow.Number == 0 || !aRow.AllowDeposit)
                return false;
            aEdit(aRow.Number, aValue, aNew.toDouble());
            return true;
        };
    return column;
}

}   // namespace

TIntCalcInputStates IntCalcInputStates(const TInterestCalcInfo& aInfo, TIntCalcCalculateInterestField aCalcField,
                                       bool aIncludeTaxRate)
{
    TIntCalcInputStates s;
    const bool accumDist = aInfo.TypeOfFund_ID == tofAccumAndDist;
    const TIntCalcDepIncMethod method = aInfo.DepositType_ID;
    s.CalculationList = !accumDist;
    s.PresentValue = aCalcField != cifPresentValue;
    s.InterestRate = aCalcField != cifInterestRate;
    s.NumOfYears = aCalcField != cifNumOfYears;
    s.FutureValue = aCalcField != cifFutureValue;
    s.DepPerYear = aCalcField != cifNumDepPerYear;
    s.Deposit = aCalcField != cifAmountOfDeposit;
    s.PercentOfIncome = method == dtPercentPaycheck;
    s.DepIncValue = method != dtLevel && aCalcField != cifDepositInc;
    s.DepIncDollar = method == dtIncDollar;
    s.TaxRate = aIncludeTaxRate;
    s.DistributionGroup = accumDist;
    s.DistAmount = accumDist && aInfo.DistCalcField_ID != icdcoPayment;
    s.DistFutureValue = accumDist && aInfo.DistCalcField_ID != icdcoFutureValue;
    s.DistIncrease = accumDist && IcIncreases(aInfo.DepositTypeDist_ID);
    s.DistIncreaseDollar = aInfo.DepositTypeDist_ID == dtIncDollar;
    s.DistTaxRate = accumDist && aIncludeTaxRate;
    s.Footer = !accumDist;
    return s;
}

TIntCalcItems IntCalcFieldItems(TIntCalcTypeOfFund aType, TIntCalcDepIncMethod aMethod)
{
    const QStringList& names = IntCalcVocabulary(aType).FieldNames;
    TIntCalcItems items;
    for (TIntCalcCalculateInterestField field : {cifPresentValue, cifInterestRate, cifNumOfYears, cifNumDepPerYear,
                                                 cifAmountOfDeposit, cifDepositInc, cifFutureValue})
        if (field != cifDepositInc || IcIncreases(aMethod))
            items.emplace_back(names.value(field), field);
    return items;
}

TIntCalcItems IntCalcDepositTypeItems(TIntCalcTypeOfFund aType, bool aDistribution)
{
    TIntCalcItems items;
    items.emplace_back(aDistribution ? u"Level Withdrawals"_s : IntCalcVocabulary(aType).LevelItem, dtLevel);
    items.emplace_back(u"Annually Increase by Percent"_s, dtIncPercent);
    items.emplace_back(u"Annually Increase by Dollar"_s, dtIncDollar);
    if (!aDistribution && (aType == tofFutureValue || aType == tofAccumAndDist))
        items.emplace_back(u"Percent of Paycheck"_s, dtPercentPaycheck);
    return items;
}

TIntCalcItems IntCalcTimingItems()
{
    return {{u"Beginning of Period"_s, doBeginningOfPeriod}, {u"End of Period"_s, doEndOfPeriod}};
}

std::vector<TColumn<TIntCalcDeposit>> IntCalcGridColumns(TIntCalcTypeOfFund aType, TIntCalcGridDisplayType aDisplay,
                                                         const TIntCalcEdit& aEdit)
{
    const TIntCalcVocabulary& words = IntCalcVocabulary(aType);
    const bool editable = aType != tofAccumAndDist;
    std::vector<TColumn<TIntCalcDeposit>> columns;
    columns.push_back(IcFieldOf(aDisplay == gdtAllValues ? u"Number"_s : u"Year"_s));
    columns.back().Text = [all = aDisplay == gdtAllValues](const TIntCalcDeposit& aRow) {
        return QString::number(all ? aRow.Number : aRow.Year);
    };
    if (aType != tofAccumAndDist)
    {
        TColumn<TIntCalcDeposit> rate = IcFieldOf(u"ROR"_s);
        const auto text = rate.Text;
        rate.Text = [text](const TIntCalcDeposit& aRow) { return aRow.Number == 0 ? QString() : text(aRow); };
        rate.Data = [](const TIntCalcDeposit& aRow, int aRole) { return BoldWhen(aRole, aRow.InterestChanged()); };
        rate.Editable = static_cast<bool>(aEdit);
        if (rate.Editable)
            rate.SetValue = [aEdit](TIntCalcDeposit& aRow, const QVariant& aNew) {
                // The rate editor's limit.
                if (aRow.Number == 0 || aNew.toDouble() > 12)
                    return false;
                aEdit(aRow.Number, TdmInterestCalc::evRate, aNew.toDouble());
                return true;
            };
        columns.push_back(rate);
    }
    if (aDisplay == gdtAnnual)
        columns.push_back(
            IcDepositColumn(u"AnnualDep"_s, words.AnnualCaption, editable, TdmInterestCalc::evAnnualDeposit, aEdit));
    else
        columns.push_back(IcDepositColumn(u"Deposit"_s, IntCalcAmountCaption(IntCalcCaptionKind(aType), dtLevel),
                                          editable, TdmInterestCalc::evDeposit, aEdit));
    TColumn<TIntCalcDeposit> accum = IcFieldOf(u"AccumDep"_s);
    accum.Caption = words.AccumulatedCaption;
    const auto accumText = accum.Text;
    accum.Text = [accumText](const TIntCalcDeposit& aRow) { return aRow.Number == 0 ? QString() : accumText(aRow); };
    columns.push_back(accum);
    columns.push_back(IcFieldOf(u"EndBalance"_s));
    return columns;
}

std::vector<TColumn<TIntCalcDeposit>> IntCalcCompareColumns(TIntCalcGridDisplayType aDisplay,
                                                            std::function<const TIntCalcDeposits&()> aRows2,
                                                            const TIntCalcEdit& aEdit2)
{
    // Account 2's row of the same number, or none.
    const auto other = [aRows2](const TIntCalcDeposit& aRow) -> const TIntCalcDeposit* {
        const TIntCalcDeposits& rows = aRows2();
        return aRow.Number >= 0 && aRow.Number < rows.Count() ? &rows[aRow.Number] : nullptr;
    };
    std::vector<TColumn<TIntCalcDeposit>> columns;
    std::vector<TColumn<TIntCalcDeposit>> own = IntCalcGridColumns(tofFutureValue, aDisplay, aEdit2);
    // Account 1's "#"/"Year" column is not repeated.
    own.erase(own.begin());
    const QString captions[] = {u"Interest Rate"_s, aDisplay == gdtAnnual ? u"Annual Deposit"_s : u"Deposit"_s,
                                u"Accum Payment"_s, u"Balance"_s};
    for (std::size_t i = 0; i < own.size(); ++i)
    {
        TColumn<TIntCalcDeposit> column = own[i];
        column.Caption = captions[i] + u" 2"_s;
        const auto text = column.Text;
        column.Text = [other, text](const TIntCalcDeposit& aRow) {
            const TIntCalcDeposit* row = other(aRow);
            return row ? text(*row) : QString();
        };
        const auto data = column.Data;
        column.Data = [other, data](const TIntCalcDeposit& aRow, int aRole) -> QVariant {
            const TIntCalcDeposit* row = other(aRow);
            return row && data ? data(*row, aRole) : QVariant();
        };
        const auto edit = column.EditValue;
        column.EditValue = [other, edit](const TIntCalcDeposit& aRow) {
            const TIntCalcDeposit* row = other(aRow);
            return row && edit ? edit(*row) : QVariant();
        };
        const auto set = column.SetValue;
        if (set)
            column.SetValue = [other, set](TIntCalcDeposit& aRow, const QVariant& aValue) {
                const TIntCalcDeposit* row = other(aRow);
                if (!row)
                    return false;
                TIntCalcDeposit copy = *row;
                return set(copy, aValue);
            };
        columns.push_back(column);
    }
    TColumn<TIntCalcDeposit> gain = IcFieldOf(u"EndBalance"_s);
    gain.Caption = u"Account  #1 Gain"_s;
    gain.Text = [other](const TIntCalcDeposit& aRow) {
        const TIntCalcDeposit* row = other(aRow);
        return row ? FormatFloat(u"$,0.00;($,0.00)"_s, (aRow.EndBalance - row->EndBalance).ToDouble()) : QString();
    };
    gain.EditValue = nullptr;
    columns.push_back(gain);
    return columns;
}

std::vector<TColumn<TIntCalcDeposit>> IntCalcDistGridColumns(TIntCalcGridDisplayType aDisplay)
{
    std::vector<TColumn<TIntCalcDeposit>> columns;
    columns.push_back(IcFieldOf(aDisplay == gdtAllValues ? u"Number"_s : u"Year"_s));
    if (aDisplay == gdtAllValues)
        columns.back().Caption = u"Distributions"_s;
    TColumn<TIntCalcDeposit> payment = IcFieldOf(aDisplay == gdtAnnual ? u"AnnualDep"_s : u"Deposit"_s);
    payment.Caption = aDisplay == gdtAnnual ? u"Annual Distributions"_s : u"Distribution Amount"_s;
    columns.push_back(payment);
    TColumn<TIntCalcDeposit> accum = IcFieldOf(u"AccumDep"_s);
    accum.Caption = u"Accum. Distribution"_s;
    columns.push_back(accum);
    TColumn<TIntCalcDeposit> balance = IcFieldOf(u"EndBalance"_s);
    balance.Caption = u"Account Balance"_s;
    columns.push_back(balance);
    for (TColumn<TIntCalcDeposit>& column : columns)
        column.Editable = false;
    return columns;
}

TIntCalcChartData IntCalcChartData(TdmInterestCalc& aDM)
{
    const TIntCalcTypeOfFund type = aDM.CalcType();
    const bool all = aDM.GridDisplayType() == gdtAllValues;
    const bool compare = aDM.Show2ndAct();
    TIntCalcChartData data;
    data.BalanceTitle = compare ? u"Account 1"_s : u"Account Balance"_s;
    data.SecondTitle = compare ? u"Account 2"_s : IntCalcVocabulary(type).AccumulatedCaption;
    data.DistTitle = u"Accumulated Distributions"_s;
    if (all)
        data.BottomTitle = IntCalcVocabulary(type).DepositGroup;
    else
        data.BottomTitle = type == tofFutureValue ? u"Accumulation Years"_s : u"Distribution Years"_s;

    const TIntCalcDeposits& rows = aDM.Shown(aDM.Calc1());
    const TIntCalcDeposits& rows2 = aDM.Shown(aDM.Calc2());
    for (int i = 0; i < rows.Count(); ++i)
    {
        const double x = rows[i].Period();
        data.Balance.push_back({x, rows[i].EndBalance.ToDouble()});
        if (compare)
            data.Second.push_back(
                {x, i < rows2.Count() ? std::optional<double>(rows2[i].EndBalance.ToDouble()) : std::nullopt});
        else
            data.Second.push_back({x, rows[i].AccumDep.ToDouble()});
    }
    if (type != tofAccumAndDist || rows.IsEmpty())
        return data;
    const double end = rows[rows.Count() - 1].Period();
    for (int i = 0; i + 1 < rows.Count(); ++i)
        data.Dist.push_back({rows[i].Period(), std::nullopt});
    data.Dist.push_back({end, 0.0});
    const TIntCalcDeposits& dist = aDM.Shown(aDM.DistCalc());
    for (int i = 0; i < dist.Count(); ++i)
    {
        const double x = end + dist[i].Period();
        data.Balance.push_back({x, dist[i].EndBalance.ToDouble()});
        data.Dist.push_back({x, dist[i].AccumDep.ToDouble()});
        data.Second.push_back({x, std::nullopt});
    }
    if (aDM.Info().NumberOfYears > 0)
        data.DistStart = aDM.Info().NumberOfYears * (all ? std::max(aDM.Calc1().DepPerYear(), 1) : 1);
    return data;
}

QString IntCalcFootnote(TdmInterestCalc& aDM, bool aChartTab)
{
    const bool changed = aDM.Shown(aDM.Calc1()).Changed() || (aDM.Show2ndAct() && aDM.Shown(aDM.Calc2()).Changed());
    if (!changed)
        return {};
    return aChartTab ? u"Changes may have been made to the deposits and/or interest rates in the calculation grid. The "
                       "changes to these values are included in the chart above, but not in the calculation on the "
                       "left."_s
                     : u"Changes may have been made to the deposits and/or interest rates in the calculation grid. The "
                       "changes to these values are included in the calculations above, but not in the calculation "
                       "on the left."_s;
}

TIntCalcSeriesStyle IntCalcSeriesStyle(bool aArea, int aTransparency, TIntCalcTypeOfFund aType, bool aSecond)
{
    TIntCalcSeriesStyle style;
    style.Area = aArea;
    style.Transparency = aArea ? std::clamp(aTransparency, 0, 100) : 0;
    style.Clear = aArea && aSecond && aType != tofFutureValue && style.Transparency > 80;
    return style;
}
