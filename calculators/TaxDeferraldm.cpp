#include "calculators/TaxDeferraldm.h"

#include "core/Config.h"
#include "core/types/FieldPrompts.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "platform/report/FieldsPipeline.h"
#include "platform/report/ReportPipeline.h"
#include "platform/trace/Trace.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString TaxDeferralTable = u"TaxDeferralInfo"_s;
const QString TaxDeferralKey = u"TaxDeferral_Id"_s;
const QString TaxDeferralClientKey = u"Client_ID"_s;

constexpr TTaxProductVehicle PrintOrder[] = {tpvAfterTax, tpvTaxDeferredGrowth, tpvTaxFreeGrowth, tpvTaxDeferred};

// The printed inputs, from the rows of TTaxDeferralInfo: the deposits as
// the deposit type has them. Percents print with two decimals at most and
// no trailing zeros ("3%", "3.25%"), dollars whole with a leading minus;
// the captions end in a colon where the window's do not.
std::vector<TPromptGroup> PromptGroups(TTaxProductDepositsOccur aConfig)
{
    const QString percent = u"0.##%"_s;
    const QString dollars = u"$,0"_s;
    std::vector<TPromptGroup> groups;
    groups.push_back(
        {{}, {{u"Number_Of_Years"_s, u"Number of Years:"_s}, {u"Interest_Rate"_s, u"Interest Rate:"_s, percent}}});
    if (aConfig == fvdPercetOfPaycheck)
        groups.push_back({u"Paycheck Information"_s,
                          {{u"Income"_s, u"Income per Paycheck:"_s, dollars},
                           {u"PayPerYear"_s, u"Paychecks per Year:"_s},
                           {u"Percent_Of_Income"_s, {}, percent},
                           {u"Raises"_s, u"Average Annual Raises:"_s, percent}}});
    else
    {
        TPromptGroup deposits{u"Deposit Information"_s,
                              {{u"Deposits_Per_Year"_s}, {u"Deposit_Amount"_s, {}, dollars}}};
        if (aConfig == fvdPercentIncrease)
            deposits.Fields.push_back({u"Percent_Inc"_s, {}, percent});
        else if (aConfig == fvdDollarIncrease)
            deposits.Fields.push_back({u"Dollar_Inc"_s, {}, dollars});
        groups.push_back(std::move(deposits));
    }
    groups.push_back({u"Federal & State Marginal Tax Rates"_s,
                      {{u"Marginal_Tax_Rate"_s, u"Rate During Accumulation:"_s, percent},
                       {u"DistTaxRate"_s, u"Rate During Distribution:"_s, percent}}});
    return groups;
}

bool IsField(const QString& aName, const char* aField)
{
    return aName.compare(QLatin1String(aField), Qt::CaseInsensitive) == 0;
}
}   // namespace

// ---------------------------------------------------------------- TdmTaxDefer

TdmTaxDefer::TdmTaxDefer(TDBAccess& aDBAccess) : FDBAccess(aDBAccess) {}

TdmTaxDefer::~TdmTaxDefer() = default;

void TdmTaxDefer::LoadClient(int aClientID)
{
    TTraceMethod trace(u"TdmTaxDefer.LoadClient"_s);
    // A column that is NULL, or a deposit type out of range, keeps the
    // new-row value: a row with no years or no deposits would show nothing.
    TTaxDeferralInfo info = NewTaxDeferralInfo(aClientID);
    bool stored = false;
    FDBAccess.ForEachRow(u"select first 1 "_s + TaxDeferralKey + u',' + RecordColumns(TTaxDeferralInfo::Fields()) +
                             u" from "_s + TaxDeferralTable + u" where Client_ID = :Client_ID order by "_s +
                             TaxDeferralKey,
                         {{TaxDeferralClientKey, aClientID}}, [&](const TDBRow& aRow) {
                             info.TaxDeferral_Id = aRow.Int(0);
                             ReadRecord(aRow, info, TTaxDeferralInfo::Fields(), TNullValues::KeepDefault,
                                        TaxDeferralTable + u' ' + QString::number(info.TaxDeferral_Id));
                             stored = true;
                         });
    FInfo = info;
    FStored = stored ? std::optional<TTaxDeferralInfo>(info) : std::nullopt;
    FShown = info;
}

void TdmTaxDefer::SaveClient()
{
    TTraceMethod trace(u"TdmTaxDefer.SaveClient"_s);
    // A copy: when a statement fails, the inputs stay as the agent left them.
    TTaxDeferralInfo row = FInfo;
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    // A row deleted since it was loaded (no row updated) is stored anew
    // rather than lost.
    if (!FStored || UpdateRecord(FDBAccess.IBConn(), TaxDeferralTable, row, TTaxDeferralInfo::Fields(),
                                 TaxDeferralInfoDefaults(), {{TaxDeferralKey, row.TaxDeferral_Id}}, scope.Tx()) == 0)
    {
        row.TaxDeferral_Id = FDBAccess.NextID(u"GEN_TAXDEFERRAL_ID"_s, scope.Tx());
        InsertRecord(FDBAccess.IBConn(), TaxDeferralTable, row, TTaxDeferralInfo::Fields(), TaxDeferralInfoDefaults(),
                     {{TaxDeferralKey, row.TaxDeferral_Id}, {TaxDeferralClientKey, row.Client_ID}}, scope.Tx());
    }
    scope.Done();
    FInfo.TaxDeferral_Id = row.TaxDeferral_Id;
    FStored = FInfo;
    FShown = FInfo;
}

bool TdmTaxDefer::DataChanged() const
{
    return !TTaxDeferralInfo::Fields().Equal(FInfo, FShown);
}

// ---------------------------------------------------------------- print records

const TFields<TTaxDeferralPrompt>& TTaxDeferralPrompt::Fields()
{
    using F = TFieldRow<TTaxDeferralPrompt>;
    using P = TTaxDeferralPrompt;
    static const TFields<TTaxDeferralPrompt> fields{
        F{u"IsSubHeader"_s, &P::IsSubHeader},
        F{u"Caption"_s, &P::Caption},
        F{u"Value"_s, &P::Value},
    };
    return fields;
}

TTaxDeferralPrompt* TTaxDeferralPrompts::Append(bool aIsSubHeader, const QString& aCaption, const QString& aValue)
{
    auto* prompt = new TTaxDeferralPrompt{aIsSubHeader, aCaption, aValue};
    TObjectList<TTaxDeferralPrompt>::Add(prompt);
    return prompt;
}

TTaxDeferralPrompt* TTaxDeferralPrompts::Add(const QString& aHeader)
{
    return Append(true, aHeader, QString());
}

TTaxDeferralPrompt* TTaxDeferralPrompts::Add(const QString& aCaption, const QString& aValue)
{
    return Append(false, aCaption, aValue);
}

TGridDataValue* TGridDataValues::Add(int aYear, double aValue)
{
    auto* value = new TGridDataValue{aYear, aValue, true, true};
    TObjectList<TGridDataValue>::Add(value);
    return value;
}

const TFields<TTaxDeferralAfterTaxValue>& TTaxDeferralAfterTaxValue::Fields()
{
    using F = TFieldRow<TTaxDeferralAfterTaxValue>;
    using V = TTaxDeferralAfterTaxValue;
    static const TFields<TTaxDeferralAfterTaxValue> fields{
        F{u"Caption"_s, &V::Caption},
        F{u"Value"_s, [](const V& aValue) { return Currency(aValue.Value); }, nullptr, QString(), u"$,0;($,0)"_s},
    };
    return fields;
}

TTaxDeferralAfterTaxValue* TTaxDeferralAfterTaxValues::Add(const QString& aCaption, double aValue)
{
    auto* value = new TTaxDeferralAfterTaxValue{aCaption, aValue};
    TObjectList<TTaxDeferralAfterTaxValue>::Add(value);
    return value;
}

// ---------------------------------------------------------------- TdmTaxDeferralPrint

TdmTaxDeferralPrint::TdmTaxDeferralPrint(TTaxProductComparison& aCalcs, const TTaxDeferralSetup& aSetup,
                                         const TTaxDeferralInfo& aInfo)
    : FCalcs(aCalcs), FSetup(aSetup), FInfo(aInfo)
{
    CreatePipelines();
}

TdmTaxDeferralPrint::~TdmTaxDeferralPrint() = default;

void TdmTaxDeferralPrint::PreparePrint()
{
    FPrompts.Clear();
    FClmHeaders.clear();
    FGridValues.Clear();
    FAfterTaxValues.Clear();

    const TTaxProductYears& years = FCalcs.Years();
    const TTaxProductFinalYearValues& final = FCalcs.FinalYear();
    for (const TPromptRow& row : PromptRows(FInfo, TTaxDeferralInfo::Fields(), PromptGroups(FCalcs.DepositConfig())))
    {
        if (row.Header)
            FPrompts.Add(row.Caption);
        else
            FPrompts.Add(row.Caption, row.Value);
    }

    std::vector<TTaxProductVehicle> shown;
    for (TTaxProductVehicle vehicle : PrintOrder)
        if (VehicleShown(FSetup, vehicle))
        {
            shown.push_back(vehicle);
            FClmHeaders << VehicleCaption(vehicle);
            FAfterTaxValues.Add(VehicleCaption(vehicle), FinalValueOf(final, vehicle));
        }
    FDataColumnCount = 2 * static_cast<int>(FClmHeaders.size());
    FClmDepsoitSubHeader = FSetup.DepositType() != tdsdtAnnualDep ? u"Accum. Deposits"_s : u"Annual Deposits"_s;

    for (int i = 0; i < years.Count(); ++i)
    {
        TGridDataValue* last = nullptr;
        for (TTaxProductVehicle vehicle : shown)
        {
            const TTaxProductAct& act = VehicleOf(years.Item(i), vehicle);
            FGridValues.Add(i, act.DepositValue())->SolidLine = false;
            last = FGridValues.Add(i, act.Balance());
        }
        if (last)
            last->ShowLine = false;
    }

    FplTDClmHeaders->SetRecordCount(static_cast<int>(FClmHeaders.size()));
    FplTDClmSubHeaders->SetRecordCount(FDataColumnCount);
    FplTDYears->SetRecordCount(years.Count());
    FplTDYearRecs->SetRecordCount(FDataColumnCount);
}

std::vector<TppDataPipeline*> TdmTaxDeferralPrint::Pipelines() const
{
    std::vector<TppDataPipeline*> pipelines;
    for (const auto& pipeline : FPipelines)
        pipelines.push_back(pipeline.get());
    return pipelines;
}

void TdmTaxDeferralPrint::CreatePipelines()
{
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TTaxDeferralInfo>>(
        u"plTaxDeferral"_s, TTaxDeferralInfo::Fields(), [this] { return FInfo.Client_ID != 0 ? 1 : 0; },
        [this](int) -> const TTaxDeferralInfo& { return FInfo; }));

    // The details table nothing fills: its fields answer, it has no records.
    auto details = std::make_unique<TppJITPipeline>(u"plTaxDeferral1"_s, 0);
    details->DefineField(u"Year"_s, dtInteger);
    for (const char* money : {"AllAfterTaxDep", "AllAfterTaxValue", "TaxFreeGrowthDep", "TaxFreeGrowthValue",
                              "TaxFreeGrowthGain", "AllTaxFreeDep", "AllTaxFreeValue", "AllTaxFreeGain"})
        details->DefineField(QString::fromLatin1(money), dtCurrency);
    FPipelines.push_back(std::move(details));

    // Names compared with case, as the reports have always asked for them.
    auto fundTypes = std::make_unique<TppJITPipeline>(u"plFundTypes"_s, 1);
    for (const char* name : {"AllAfterTax", "TaxDeferredGrowth", "TaxDeferredDepositAndGrowth"})
        fundTypes->DefineField(QString::fromLatin1(name));
    fundTypes->OnGetFieldValue = [](const QString& aFieldName) -> QVariant {
        if (aFieldName == u"AllAfterTax"_s)
            return VehicleCaption(tpvAfterTax);
        if (aFieldName == u"TaxDeferredGrowth"_s)
            return VehicleCaption(tpvTaxDeferredGrowth);
        if (aFieldName == u"TaxDeferredDepositAndGrowth"_s)
            return VehicleCaption(tpvTaxDeferred);
        return u"Field Name not Defined: "_s + aFieldName;
    };
    FPipelines.push_back(std::move(fundTypes));

    auto config = std::make_unique<TppJITPipeline>(u"plTDConfig"_s, 1);
    config->DefineField(u"DataColumnCount"_s, dtInteger);
    config->OnGetFieldValue = [this](const QString& aFieldName) -> QVariant {
        return IsField(aFieldName, "DataColumnCount") ? QVariant(FDataColumnCount) : QVariant();
    };
    FPipelines.push_back(std::move(config));

    auto headers = std::make_unique<TppJITPipeline>(u"plTDClmHeaders"_s, 0);
    headers->DefineField(u"Header"_s);
    headers->OnGetFieldValue = [this, pipeline = headers.get()](const QString& aFieldName) -> QVariant {
        const int index = pipeline->RecordIndex();
        if (!IsField(aFieldName, "Header") || index < 0 || index >= FClmHeaders.size())
            return {};
        return FClmHeaders[index];
    };
    FplTDClmHeaders = headers.get();
    FPipelines.push_back(std::move(headers));

    auto subHeaders = std::make_unique<TppJITPipeline>(u"plTDClmSubHeaders"_s, 0);
    subHeaders->DefineField(u"SubHeader"_s);
    subHeaders->DefineField(u"ShowSolidLine"_s, dtBoolean);
    subHeaders->DefineField(u"ShowLine"_s, dtBoolean);
    subHeaders->OnGetFieldValue = [this, pipeline = subHeaders.get()](const QString& aFieldName) -> QVariant {
        const int index = pipeline->RecordIndex();
        if (index < 0 || index >= FDataColumnCount)
            return {};
        // Records alternate deposit, balance: the balance (odd) records
        // close a vehicle's pair with a solid line.
        const bool balance = index % 2 == 1;
        if (IsField(aFieldName, "SubHeader"))
            return balance ? u"Balance"_s : FClmDepsoitSubHeader;
        if (IsField(aFieldName, "ShowSolidLine"))
            return balance;
        if (IsField(aFieldName, "ShowLine"))
            return (index + 1) % FDataColumnCount != 0;
        return {};
    };
    FplTDClmSubHeaders = subHeaders.get();
    FPipelines.push_back(std::move(subHeaders));

    auto years = std::make_unique<TppJITPipeline>(u"plTDYears"_s, 0);
    years->DefineField(u"Year"_s, dtInteger);
    years->OnGetFieldValue = [pipeline = years.get()](const QString& aFieldName) -> QVariant {
        return IsField(aFieldName, "Year") ? QVariant(pipeline->RecordIndex() + 1) : QVariant();
    };
    FplTDYears = years.get();

    // The detail of plTDYears: the values of its current year, deposit and
    // balance of each shown vehicle.
    auto yearRecs = std::make_unique<TppJITPipeline>(u"plTDYearRecs"_s, 0);
    yearRecs->DefineField(u"Year"_s, dtInteger);
    yearRecs->DefineField(u"Value"_s, dtCurrency);
    yearRecs->DefineField(u"ShowLine"_s, dtBoolean);
    yearRecs->DefineField(u"SolidLine"_s, dtBoolean);
    yearRecs->SetMasterDataPipeline(years.get());
    yearRecs->OnGetFieldValue = [this, pipeline = yearRecs.get()](const QString& aFieldName) -> QVariant {
        const int index = FplTDYears->RecordIndex() * ValuesPerYear() + pipeline->RecordIndex();
        if (pipeline->RecordIndex() < 0 || pipeline->RecordIndex() >= ValuesPerYear() || index < 0 ||
            index >= FGridValues.Count())
            return {};
        const TGridDataValue& value = *FGridValues.Items(index);
        if (IsField(aFieldName, "Year"))
            return value.Year + 1;
        if (IsField(aFieldName, "Value"))
            return value.Value;
        if (IsField(aFieldName, "ShowLine"))
            return value.ShowLine;
        if (IsField(aFieldName, "SolidLine"))
            return value.SolidLine;
        return {};
    };
    FplTDYearRecs = yearRecs.get();
    FPipelines.push_back(std::move(years));
    FPipelines.push_back(std::move(yearRecs));

    FPipelines.push_back(std::make_unique<TFieldsPipeline<TTaxDeferralPrompt>>(
        u"plTDPrompts"_s, TTaxDeferralPrompt::Fields(), [this] { return FPrompts.Count(); },
        [this](int aIndex) -> const TTaxDeferralPrompt& { return *FPrompts.Items(aIndex); }));
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TTaxDeferralAfterTaxValue>>(
        u"plTDAfterTaxValues"_s, TTaxDeferralAfterTaxValue::Fields(), [this] { return FAfterTaxValues.Count(); },
        [this](int aIndex) -> const TTaxDeferralAfterTaxValue& { return *FAfterTaxValues.Items(aIndex); }));
}

// ---------------------------------------------------------------- registration

void RegisterTaxDeferralSetup()
{
    RegisterSetupClass(u"TaxDeferral"_s, ConfigClassOf<TTaxDeferralSetup>());
    RegisterStoredTable(
        {TaxDeferralTable, []() -> const TFieldList& { return TTaxDeferralInfo::Fields(); }, &TaxDeferralInfoDefaults});
}
