#include "calculators/RothConversionReports.h"

#include "calculators/RothConversionModel.h"
#include "calculators/RothConversionSetup.h"
#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"
#include "engine/rules/FederalTaxTableModels.h"
#include "platform/report/FieldsPipeline.h"
#include "platform/report/ReportPipeline.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const TFields<TGrid4ColumnItem>& RothCompareGridFields()
{
    using F = TFieldRow<TGrid4ColumnItem>;
    using G = TGrid4ColumnItem;
    static const TFields<TGrid4ColumnItem> fields{
        F{u"RecType"_s, [](const G& aItem) { return static_cast<int>(aItem.RecType()); }, nullptr},
        F{u"2ClmHeaderLeft"_s, &G::Left2ClmHeader, nullptr},
        F{u"2ClmHeaderRight"_s, &G::Right2ClmHeader, nullptr},
        F{u"Caption"_s, &G::Caption, nullptr},
        F{u"Value1"_s, &G::Value1, nullptr},
        F{u"Value2"_s, &G::Value2, nullptr},
        F{u"Value3"_s, &G::Value3, nullptr},
        F{u"Value4"_s, &G::Value4, nullptr},
    };
    return fields;
}

// A one-record (or n-record) pipeline whose fields are computed: each name
// with its data type and its value.
struct TComputedField
{
    const char* Name;
    TppDataType Type;
    std::function<QVariant(int aRecord)> Value;
};

std::unique_ptr<TppJITPipeline> ComputedPipeline(const QString& aName, int aRecords,
                                                 std::vector<TComputedField> aFields)
{
    auto pipeline = std::make_unique<TppJITPipeline>(aName, aRecords);
    for (const TComputedField& field : aFields)
        pipeline->DefineField(QString::fromLatin1(field.Name), field.Type);
    pipeline->OnGetFieldValue = [fields = std::move(aFields), p = pipeline.get()](const QString& aName) -> QVariant {
        const int record = p->RecordIndex();
        if (record < 0 || record >= p->RecordCount())
            return {};
        for (const TComputedField& field : fields)
            if (aName.compare(QString::fromLatin1(field.Name), Qt::CaseInsensitive) == 0)
                return field.Value(record);
        return {};
    };
    return pipeline;
}

QString TaxTableDescription(int aID)
{
    const TBaseFederalTaxTableModelClass* table = FederalTaxTableModelClasses().ByID(aID);
    return table ? table->Descrip() : QString();
}

}   // namespace

QString RothConversionDisclaimer()
{
    return u"Values are hypothetical and for illustration purposes only.  Actual values may (and most likely will) "
           "vary significantly from the illustrated values.  Past performance is not a guarantee of future "
           "results.  Illustrated interest rates and taxation are hypothetical.  A Roth conversion may reduce or "
           "eliminate tax deductions and tax credits in the tax year that it occurs.  The sale of certain "
           "securities must be accompanied or preceded by a prospectus.  Mutual Fund and Variable Annuity account "
           "performance will fluctuate with market conditions.  Products may have annual fees and expenses, not "
           "illustrated here, which have the effect of reducing performance.  You should consult your Tax, Legal, "
           "or Financial Advisor before making any investment."_s;
}

TdmRothCalcs::TdmRothCalcs(const TRothAnlaysisCalc& aCalcs, const TSetupRothConversion& aConfig)
    : FCalcs(aCalcs), FConfig(aConfig)
{
    CreatePipelines();
}

TdmRothCalcs::~TdmRothCalcs() = default;

const TRothAnalysisTimes& TdmRothCalcs::GridRows() const
{
    return FMonthly ? FCalcs.Months() : FCalcs.Years();
}

// The model pays from the side account whenever the agent may not choose
// (TaxesPaidBy is then the non-qualified account): its balances and its
// rate of return print whenever they enter the figures.
bool TdmRothCalcs::SideAccount() const
{
    return FCalcs.TaxesPaidBy() == rctpbNonQualified;
}

void TdmRothCalcs::PreparePrint(TDateTime aDOB)
{
    FMonthly = FConfig.GridShowMonthlyValues();
    const TRothAnlaysisCalc& c = FCalcs;
    const bool iraPays = c.TaxesPaidBy() == rctpbIRADist;

    FPrompts.Clear();
    FPrompts.AddHeader(u"Data"_s);
    FPrompts.Add(u"Client's DOB"_s, DateToStr(aDOB));
    FPrompts.AddSubHeader(u"Account Information"_s, QString());
    FPrompts.Add(u"Amount for Roth Conversion"_s, RothWholeDollars(c.IRABalance()));
    if (c.NonDeductibleBalance() > Currency())
        FPrompts.Add(u"Non-Deductible IRA Balance"_s, RothWholeDollars(c.NonDeductibleBalance()));
    FPrompts.Add(u"Number of Accumulation Years"_s, QString::number(c.GrowthYears()));
    if (c.ShowConvertBonus() && c.RothBonus() > 0)
        FPrompts.Add(u"Conversion Bonus"_s, FormatTrimmedPercent(c.RothBonus(), 1));
    FPrompts.Add(u"Conversion Method"_s, RothConversionTimePeriodNames().Text(c.ConvertTimePeriod()));
    if (c.ConvertTimePeriod() == rctpNumYears)
        FPrompts.Add(u"Number of Years to Convert"_s, QString::number(c.ConvertYears()));
    else if (c.ConvertTimePeriod() == rctpAnnualAmt)
        FPrompts.Add(u"Annual Amount to Convert"_s, RothWholeDollars(c.ConvertValue()));
    FPrompts.AddSubHeader(u"Federal & State Marginal Taxes"_s, QString());
    if (FConfig.ShowTaxesPaidBy())
        FPrompts.Add(u"Taxes Paid By"_s, RothConversionTaxesPaidByNames().Text(c.TaxesPaidBy()));
    if (iraPays)
        FPrompts.Add(u"Account Owner is at Least 59\u00bd at Conversion and is Not Subject to a 10% Penalty"_s,
                     c.NoTaxDistPenalty() ? u"Yes"_s : u"No"_s);
    if (!FConfig.AllowFedAGITaxation() || c.TaxMethod() == ratmAvgTaxRate)
        FPrompts.Add(u"Conversion Marginal Tax Rate"_s, FormatTrimmedPercent(c.ConversionTaxBracket(), 2));
    else
    {
        FPrompts.Add(u"Federal Tax Table"_s, TaxTableDescription(c.FedTaxTblID()));
        FPrompts.Add(u"Annual Increase in Tax Table"_s, FormatTrimmedPercent(c.FedTaxTierCOLA(), 2));
        FPrompts.Add(u"Current Calendar Year Adjusted Gross Income (AGI)"_s, RothWholeDollars(c.AGI()));
        FPrompts.Add(u"Annual Increase in AGI"_s, FormatTrimmedPercent(c.AGICOLA(), 2));
        FPrompts.Add(u"Marginal State Tax Bracket"_s, FormatTrimmedPercent(c.StateTxBracket(), 2));
    }
    FPrompts.Add(u"Distribution Marginal Tax Rate"_s, FormatTrimmedPercent(c.PayoutTaxRate(), 2));
    FPrompts.AddSubHeader(u"Rates of Return"_s, QString());
    FPrompts.Add(u"Qualified Plan Rate of Return"_s, FormatTrimmedPercent(c.IRAROR(), 4));
    FPrompts.Add(u"Roth IRA Rate of Return"_s, FormatTrimmedPercent(c.RothROR(), 4));
    if (SideAccount())
        FPrompts.Add(u"Non-Qualified After-Tax Rate of Return"_s, FormatTrimmedPercent(c.AfterTaxROR(), 4));

    FCompareGrid.Clear();
    FCompareGrid.Add(u"Comparison of Options"_s);
    FCompareGrid.Add(u"Current Values"_s, u"Projected Future Values"_s);
    FCompareGrid.Add(u"Pre-Conversion"_s, u"Converted Values"_s, u"Non-Converted"_s, u"Converted"_s);
    FCompareGrid.Add(u"IRA"_s, RothWholeDollars(c.CurrentIRA()), RothWholeDollars(c.ConvertedIRA()), RothWholeDollars(c.FutureNonConvertIRA()),
                     RothNotApplicable());
    FCompareGrid.Add(u"Non-Qualified"_s, RothWholeDollars(c.CurrentNonQualBalance()), RothWholeDollars(c.ConvertedNonQualified()),
                     RothWholeDollars(c.FutureNonConvertNonQual()), RothNotApplicable());
    FCompareGrid.Add(u"RMDs"_s, RothNotApplicable(), RothNotApplicable(), RothWholeDollars(c.TotalIRARMD()), RothNotApplicable());
    FCompareGrid.Add(u"Taxation"_s, RothNotApplicable(), RothWholeDollars(c.ConvertedTaxesToday()), RothWholeDollars(c.FutureNonConvertTaxes()),
                     RothNotApplicable());
    FCompareGrid.Add(u"Roth"_s, RothNotApplicable(), RothWholeDollars(c.ConvertedRoth()), RothNotApplicable(),
                     RothWholeDollars(c.FutureConvertRoth()));
    FCompareGrid.Add(g4tTotal, u"Total Account Values"_s, RothWholeDollars(c.TotalCurrent()), RothWholeDollars(c.TotalConverted()),
                     RothWholeDollars(c.TotalFutureNonConvert()), RothWholeDollars(c.TotalFutureConverted()));
}

std::vector<TppDataPipeline*> TdmRothCalcs::Pipelines() const
{
    std::vector<TppDataPipeline*> pipelines;
    for (const auto& pipeline : FPipelines)
        pipelines.push_back(pipeline.get());
    return pipelines;
}

void TdmRothCalcs::CreatePipelines()
{
    const TRothAnlaysisCalc& c = FCalcs;
    const auto money = [](Currency aValue) { return QVariant(aValue.ToDouble()); };

    FPipelines.push_back(ComputedPipeline(
        u"plRothConvertData"_s, 1,
        {
            {"ConvertAmount", dtCurrency, [&c, money](int) { return money(c.IRABalance()); }},
            {"NumYears", dtInteger, [&c](int) { return QVariant(c.GrowthYears()); }},
            {"ConvertBonus", dtDouble, [&c](int) { return QVariant(c.RothBonus()); }},
            {"IRAROR", dtDouble, [&c](int) { return QVariant(c.IRAROR()); }},
            {"RothIRAROR", dtDouble, [&c](int) { return QVariant(c.RothROR()); }},
            {"NonQualROR", dtDouble, [&c](int) { return QVariant(c.AfterTaxROR()); }},
            {"KnownAGI", dtBoolean, [&c](int) { return QVariant(c.TaxMethod() == ratmAGI); }},
            {"FedTaxTable", dtString, [&c](int) { return QVariant(TaxTableDescription(c.FedTaxTblID())); }},
            {"AGI", dtCurrency, [&c, money](int) { return money(c.AGI()); }},
            {"StateTaxBracket", dtDouble, [&c](int) { return QVariant(c.StateTxBracket()); }},
            {"FederalSateTaxBracket", dtDouble, [&c](int) { return QVariant(c.ConversionTaxBracket()); }},
            {"DistributionTaxBracket", dtDouble, [&c](int) { return QVariant(c.PayoutTaxRate()); }},
            {"ShowConvertBonus", dtBoolean, [&c](int) { return QVariant(c.ShowConvertBonus()); }},
            {"ShowTaxPaidMethod", dtBoolean, [this](int) { return QVariant(FConfig.ShowTaxesPaidBy()); }},
            {"ShowNonQualfROR", dtBoolean,
             [this, &c](int) { return QVariant(!FConfig.ShowTaxesPaidBy() && c.TaxesPaidBy() == rctpbNonQualified); }},
            {"TaxesPaidMethod", dtString,
             [&c](int) { return QVariant(RothConversionTaxesPaidByNames().Text(c.TaxesPaidBy())); }},
            {"NonDeductibleBalance", dtCurrency, [&c, money](int) { return money(c.NonDeductibleBalance()); }},
            {"Disclaimer", dtMemo, [](int) { return QVariant(RothConversionDisclaimer()); }},
            {"NoTaxDistPenalty", dtBoolean, [&c](int) { return QVariant(c.NoTaxDistPenalty()); }},
            {"ShowNoTaxDistPenaltyPrompt", dtString,
             [this, &c](int) {
                 return QVariant(FConfig.ShowTaxesPaidBy() && c.TaxesPaidBy() == rctpbIRADist ? u"True"_s : u"False"_s);
             }},
        }));

    using TAmount = Currency (TRothAnlaysisCalc::*)() const;
    const auto text = [&c](TAmount aAmount) {
        return [&c, aAmount](int) { return QVariant(RothWholeDollars((c.*aAmount)())); };
    };
    const auto na = [](int) { return QVariant(RothNotApplicable()); };
    FPipelines.push_back(
        ComputedPipeline(u"plRothConvertCalcs"_s, 1,
                         {
                             {"PreConvertIRA", dtString, text(&TRothAnlaysisCalc::CurrentIRA)},
                             {"PreConvertNonQual", dtString, text(&TRothAnlaysisCalc::CurrentNonQualBalance)},
                             {"PreConvertTaxation", dtString, na},
                             {"PreConvertRoth", dtString, na},
                             {"ConvertIRA", dtString, text(&TRothAnlaysisCalc::ConvertedIRA)},
                             {"ConvertNonQual", dtString, text(&TRothAnlaysisCalc::ConvertedNonQualified)},
                             {"ConvertTaxation", dtString, text(&TRothAnlaysisCalc::ConvertedTaxesToday)},
                             {"ConvertRoth", dtString, text(&TRothAnlaysisCalc::ConvertedRoth)},
                             {"FutureNonConvIRA", dtString, text(&TRothAnlaysisCalc::FutureNonConvertIRA)},
                             {"FutureNonConvRoth", dtString, na},
                             {"FutureNonConvTaxation", dtString, text(&TRothAnlaysisCalc::FutureNonConvertTaxes)},
                             {"FutureNonConvNonQual", dtString, text(&TRothAnlaysisCalc::FutureNonConvertNonQual)},
                             {"FutureConvertIRA", dtString, na},
                             {"FutureConvertNonQual", dtString, na},
                             {"FutureConvertTaxation", dtString, na},
                             {"FutureConvertRoth", dtString, text(&TRothAnlaysisCalc::FutureConvertRoth)},
                             {"TotalPreConvert", dtString, text(&TRothAnlaysisCalc::TotalCurrent)},
                             {"TotalConvert", dtString, text(&TRothAnlaysisCalc::TotalConverted)},
                             {"TotalFutureNonConvert", dtString, text(&TRothAnlaysisCalc::TotalFutureNonConvert)},
                             {"TotalFutureConvert", dtString, text(&TRothAnlaysisCalc::TotalFutureConverted)},
                             {"ConvertAvgTaxation", dtDouble, [](int) { return QVariant(); }},
                             {"FutureNonConvIRARMD", dtString, text(&TRothAnlaysisCalc::TotalIRARMD)},
                         }));

    const auto& qna = RothConversionQnA();
    const int questions = static_cast<int>(qna.size());
    FPipelines.push_back(ComputedPipeline(
        u"plRothConvQnA"_s, questions,
        {
            {"Number", dtString, [](int aRecord) { return QVariant(u"#%1."_s.arg(aRecord + 1)); }},
            {"Question", dtMemo,
             [&qna](int aRecord) { return QVariant(qna[static_cast<std::size_t>(aRecord)].Question); }},
            {"Answer", dtMemo, [&qna](int aRecord) { return QVariant(qna[static_cast<std::size_t>(aRecord)].Answer); }},
            {"IsDisclaimer", dtBoolean, [questions](int aRecord) { return QVariant(aRecord == questions - 1); }},
        }));

    // Only one of the two grids has rows: the side account's when it pays
    // the taxes, the other otherwise.
    for (const bool side : {true, false})
        FPipelines.push_back(std::make_unique<TFieldsPipeline<TRothAnalysisTime>>(
            side ? u"plRothConvertGridSideAct"_s : u"plRothConvertGridNoAct"_s, TRothAnalysisTime::Fields(),
            [this, side] { return SideAccount() == side ? GridRows().Count() : 0; },
            [this](int aIndex) -> const TRothAnalysisTime& { return GridRows()[aIndex]; }));

    FPipelines.push_back(std::make_unique<TFieldsPipeline<TPromptItem>>(
        u"plRothConvertPrompts"_s, TPromptItem::Fields(), [this] { return FPrompts.Count(); },
        [this](int aIndex) -> const TPromptItem& { return *FPrompts.Items(aIndex); }));
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TGrid4ColumnItem>>(
        u"plRothConvertCompareGrid"_s, RothCompareGridFields(), [this] { return FCompareGrid.Count(); },
        [this](int aIndex) -> const TGrid4ColumnItem& { return *FCompareGrid.Items(aIndex); }));
}
