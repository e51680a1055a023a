#include "calculators/Seventy2tdm.h"

#include "calculators/Seventy2tSetup.h"
#include "core/Config.h"
#include "core/PensionTypes.h"
#include "core/types/FieldPrompts.h"
#include "core/types/Fields.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "database/PersonRecord.h"
#include "platform/report/FieldsPipeline.h"
#include "platform/report/ReportPipeline.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/Scripter.h"
#include "platform/trace/Trace.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString Seventy2tTable = u"Seventy2tInfo"_s;
const QString Seventy2tKey = u"Seventy2t_Id"_s;
const QString Seventy2tClientKey = u"Client_Id"_s;

bool Is72tField(const QString& aName, const char* aField)
{
    return aName.compare(QLatin1String(aField), Qt::CaseInsensitive) == 0;
}
}   // namespace

// ---------------------------------------------------------------- Tdm72t

Tdm72t::Tdm72t(TDBAccess& aDBAccess) : FDBAccess(aDBAccess) {}

Tdm72t::~Tdm72t() = default;

void Tdm72t::LoadClient(int aClientID)
{
    TTraceMethod trace(u"Tdm72t.LoadClient"_s);
    const TClientPersons persons = LoadPersons(FDBAccess.IBConn(), aClientID);
    FClientDOB = persons.Client ? persons.Client->DOB : 0;
    FSpouseDOB = persons.Spouse ? persons.Spouse->DOB : 0;
    TSeventy2tInfo info = NewSeventy2tInfo(aClientID);
    bool stored = false;
    FDBAccess.ForEachRow(u"select first 1 "_s + Seventy2tKey + u',' + RecordColumns(TSeventy2tInfo::Fields()) +
                             u" from "_s + Seventy2tTable + u" where Client_Id = :Client_Id order by "_s + Seventy2tKey,
                         {{Seventy2tClientKey, aClientID}}, [&](const TDBRow& aRow) {
                             info.Seventy2t_Id = aRow.Int(0);
                             ReadRecord(aRow, info, TSeventy2tInfo::Fields(), TNullValues::KeepDefault,
                                        Seventy2tTable + u' ' + QString::number(info.Seventy2t_Id));
                             stored = true;
                         });
    if (!stored)
        Insert(info);
    FInfo = info;
    FStored = info;
}

void Tdm72t::Insert(TSeventy2tInfo& aRow)
{
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    aRow.Seventy2t_Id = FDBAccess.NextID(u"GEN_SEVENTY2T_ID"_s, scope.Tx());
    InsertRecord(FDBAccess.IBConn(), Seventy2tTable, aRow, TSeventy2tInfo::Fields(), Seventy2tInfoDefaults(),
                 {{Seventy2tKey, aRow.Seventy2t_Id}, {Seventy2tClientKey, aRow.Client_Id}}, scope.Tx());
    scope.Done();
}

void Tdm72t::SaveClient()
{
    TTraceMethod trace(u"Tdm72t.SaveClient"_s);
    // A copy: when a statement fails, the inputs stay as the agent left them.
    TSeventy2tInfo row = FInfo;
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    // A row deleted since it was loaded (no row updated) is stored anew
    // rather than lost.
    if (!FStored || UpdateRecord(FDBAccess.IBConn(), Seventy2tTable, row, TSeventy2tInfo::Fields(),
                                 Seventy2tInfoDefaults(), {{Seventy2tKey, row.Seventy2t_Id}}, scope.Tx()) == 0)
    {
        row.Seventy2t_Id = FDBAccess.NextID(u"GEN_SEVENTY2T_ID"_s, scope.Tx());
        InsertRecord(FDBAccess.IBConn(), Seventy2tTable, row, TSeventy2tInfo::Fields(), Seventy2tInfoDefaults(),
                     {{Seventy2tKey, row.Seventy2t_Id}, {Seventy2tClientKey, row.Client_Id}}, scope.Tx());
    }
    scope.Done();
    FInfo.Seventy2t_Id = row.Seventy2t_Id;
    FStored = FInfo;
}

bool Tdm72t::DataChanged() const
{
    return !FStored || !TSeventy2tInfo::Fields().Equal(FInfo, *FStored, TFieldRows::Stored);
}

T72tCalcMethod Tdm72t::CalcMethod() const
{
    return FInfo.CalcMethod_ID == s2tcmCalcBalance ? s2tcmCalcBalance : s2tcmCalcIncome;
}

void Tdm72t::SetCalcMethod(T72tCalcMethod aValue)
{
    if (FInfo.CalcMethod_ID != aValue)
        FInfo.CalcMethod_ID = aValue;
}

// ---------------------------------------------------------------- print records

const TEnumNames<T72PromptType>& PromptTypeNames()
{
    static const TEnumNames<T72PromptType> names{
        {ptData, u"ptData"_s, u"Data"_s},
        {ptNote, u"ptNote"_s, u"Note"_s},
    };
    return names;
}

const TFields<T72tPrompt>& T72tPrompt::Fields()
{
    using F = TFieldRow<T72tPrompt>;
    using P = T72tPrompt;
    static const TFields<T72tPrompt> fields{
        F{u"Prompt"_s, &P::Prompt},
        F{u"Value"_s, &P::Value},
        F{u"PromptType"_s, &P::PromptType, &P::PromptType, PromptTypeNames()},
    };
    return fields;
}

T72tPrompt* T72tPrompts::Add(const QString& aPrompt, const QString& aValue, T72PromptType aType)
{
    auto* prompt = new T72tPrompt{aPrompt, aValue, aType};
    TObjectList<T72tPrompt>::Add(prompt);
    return prompt;
}

QString Seventy2tMoneyText(double aDollars)
{
    QString text = FormatCurrencyText(aDollars, 2);
    if (text.endsWith(u".00"_s))
        text.chop(3);
    else if (text.endsWith(u".00)"_s))
        text.remove(text.size() - 4, 3);
    return text;
}

QString Seventy2tRateText(double aPercent)
{
    QString text = QString::number(aPercent, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return (text == u"-0"_s ? u"0"_s : text) + u'%';
}

// The report's texts keep their double spaces after some sentences. The
// disclaimer states the rate limit as IRS Notice 2022-6 has it since 2023
// (the greater of 5% and 120% of the mid-term rate), not the older 120% alone.
const QString Seventy2tDisclaimer =
    uR"(This calculation is provided as an informational aid only. No representations or warranty as to the accuracy of these figures is made. The rates of return illustrated are not guaranteed and may be higher or lower in future years. You should always consult your tax, legal or financial advisor before investing regarding your specific situation.  Under current federal income tax guidelines, unless otherwise approved by the Internal Revenue Service the maximum "reasonable" interest rate that can generally be used under the annuitization or amortization method is limited to the greater of 5% and 120% of the federal mid-term Applicable Federal Rate ("AFR") for either of the two months immediately preceding the month in which the payments start, as published by the IRS (IRS Notice 2022-6).  Any modification in the stream of payments (except on death or disability) made before the later of (a) age 59½ or (b) five years from the payment start date, will result in adverse tax consequences including the retroactive imposition of the 10% penalty tax (with interest) on prior payments. For this purpose, modifications include any additional contributions, additional withdrawals (including rollovers to another annuity contract), or change in the method used to compute the payments. The tax law permits a one-time change to the minimum distribution methods under certain conditions without triggering these adverse tax consequences. Consult your own tax advisor before starting the stream of payments, or making any such changes.)"_s;

const QString Seventy2tDescrip =
    u"The Internal Revenue Code section 72(t) and 72(q) provides for penalty free early withdrawals from retirement "
    u"accounts as long as the rules are followed.  First, the annual distributions must be calculated using one of "
    u"the three approved methods (shown below), and second, distributions must occur for at least 5 years, or until "
    u"you are 59\u00BD, whichever is later."_s;

const QString Seventy2tCalcExplain =
    u"Divided by Life Expectancy: the account balance divided by the life expectancy at the age reached this year; "
    u"recalculated every year from the balance at the end of the year before.\n"
    u"Amortization: the level yearly payment that pays out the balance over the life expectancy at the interest "
    u"rate; the same amount every year.\n"
    u"Annuitization: the balance divided by an annuity factor (the value of $1 a year for life, from the mortality "
    u"table of Rev. Rul. 2002-62 and the interest rate); the same amount every year."_s;

Tdm72tPrint::Tdm72tPrint(TSeventy2Calc& aCalc, const T72tSetup& aSetup, TSeventy2tInfo& aInfo)
    : FCalc(aCalc), FSetup(aSetup), FInfo(aInfo)
{
    CreatePipelines();
}

Tdm72tPrint::~Tdm72tPrint() = default;

void Tdm72tPrint::PreparePrint()
{
    FData.Clear();
    FCalcs.Clear();
    UpdateCalcFields(FInfo, FCalc);
    const bool balance = FCalc.CalcMethod() == s2tcmCalcBalance;
    // The rows of TSeventy2tInfo under the report's captions; money with
    // cents only when there are some.
    const auto money = [](const TFieldValue& aValue) { return Seventy2tMoneyText(aValue.ToDouble()); };
    const auto rate = [](const TFieldValue& aValue) { return Seventy2tRateText(aValue.ToDouble()); };
    TPromptGroup data{{}, {{{}, u"Date of Birth"_s, {}, FCalc.DOB() > 0 ? DateToStr(FCalc.DOB()) : QString()}}};
    if (balance)
        data.Fields.push_back({u"REQUIRED_INCOME"_s, u"Required Annual Income"_s, {}, {}, money});
    else
    {
        data.Fields.push_back({u"ActValue"_s, u"Current Account Balance"_s, {}, {}, money});
        // Only a part of the balance set apart for the series is a figure of
        // its own; the whole balance is the row above.
        if (FInfo.DistValue != FInfo.ActValue)
            data.Fields.push_back({u"DistValue"_s, u"Amount to be Distributed"_s, {}, {}, money});
    }
    data.Fields.push_back({u"IntRate"_s, u"Interest Rate*"_s, {}, {}, rate});
    for (const TPromptRow& row : PromptRows(FInfo, TSeventy2tInfo::Fields(), {data}))
        FData.Add(row.Caption, row.Value);

    FCalcs.Add(balance ? u"The calculated values below are the balances required from the respective 72(t) "
                         u"calculation methods for the required annual income."_s
                       : u"The calculated values below are the different incomes available using the respective "
                         u"72(t) calculation methods for the balance of the account"_s,
               QString(), ptNote);
    // Each method with the figures its result rests on, as the window
    // shows them: the annuity factor, the life expectancy and the rate.
    const QString rateText = Seventy2tRateText(FInfo.IntRate);
    const QString years = FormatFloat(u"#0.00"_s, FCalc.LifeExpect());
    const TPromptGroup results{
        {},
        {{u"Calc_Annuitize"_s,
          u"Annuitized (annuity factor %1 at %2)"_s.arg(FormatFloat(u"#0.0000"_s, FCalc.AnnuityRate()), rateText),
          {},
          {},
          money},
         {u"Calc_Amortize"_s, u"Amortized (over %1 years at %2)"_s.arg(years, rateText), {}, {}, money},
         {u"Calc_DivLIfe"_s, u"Divided by Life Expectancy (%1 years at age %2)"_s.arg(years).arg(FCalc.Age()), {}, {},
          money}}};
    for (const TPromptRow& row : PromptRows(FInfo, TSeventy2tInfo::Fields(), {results}))
        FCalcs.Add(row.Caption, row.Value);
    FRateNote = Seventy2tRateNoteToday(FSetup, FInfo.IntRate);
    // Why a figure is 0 goes on the page as well as on the screen.
    if (!FCalc.Warning().isEmpty())
        FCalcs.Add(FCalc.Warning(), QString(), ptNote);
}

std::vector<TppDataPipeline*> Tdm72tPrint::Pipelines() const
{
    std::vector<TppDataPipeline*> pipelines;
    for (const auto& pipeline : FPipelines)
        pipelines.push_back(pipeline.get());
    return pipelines;
}

void Tdm72tPrint::CreatePipelines()
{
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TSeventy2tInfo>>(
        u"pl72t"_s, TSeventy2tInfo::Fields(), [this] { return FInfo.Client_Id != 0 ? 1 : 0; },
        [this](int) -> const TSeventy2tInfo& { return FInfo; }));

    auto config = std::make_unique<TppJITPipeline>(u"pl72tConfig"_s, 1);
    config->DefineField(u"Disclaimer"_s, dtMemo);
    config->DefineField(u"Descrip"_s, dtMemo);
    config->DefineField(u"ExplainCalc"_s, dtBoolean);
    config->DefineField(u"CalcExplain"_s, dtMemo);
    config->DefineField(u"LifeTable"_s);
    config->DefineField(u"RateNote"_s, dtMemo);
    config->OnGetFieldValue = [this](const QString& aFieldName) -> QVariant {
        if (Is72tField(aFieldName, "Disclaimer"))
            return Seventy2tDisclaimer;
        if (Is72tField(aFieldName, "Descrip"))
            return Seventy2tDescrip;
        // The description of the methods follows the agent's report option.
        if (Is72tField(aFieldName, "ExplainCalc"))
            return FSetup.ShowCalcExplainInReport();
        if (Is72tField(aFieldName, "CalcExplain"))
            return FSetup.ShowCalcExplainInReport() ? Seventy2tCalcExplain : QString();
        if (Is72tField(aFieldName, "LifeTable"))
            return u"Life expectancy: "_s + LifeTableNames().Text(FCalc.LifeTable()) + u" Table"_s;
        if (Is72tField(aFieldName, "RateNote"))
            return FRateNote;
        if (Is72tField(aFieldName, "MLDisclaimer"))
            return QString();
        return {};
    };
    FPipelines.push_back(std::move(config));

    FPipelines.push_back(std::make_unique<TFieldsPipeline<T72tPrompt>>(
        u"pl72tData"_s, T72tPrompt::Fields(), [this] { return FData.Count(); },
        [this](int aIndex) -> const T72tPrompt& { return *FData.Items(aIndex); }));
    FPipelines.push_back(std::make_unique<TFieldsPipeline<T72tPrompt>>(
        u"pl72tCalcs"_s, T72tPrompt::Fields(), [this] { return FCalcs.Count(); },
        [this](int aIndex) -> const T72tPrompt& { return *FCalcs.Items(aIndex); }));
}

namespace {
// The rates of the two months before this one (-1: not known).
std::pair<double, double> RatesBeforeThisMonth(const T72tSetup& aSetup)
{
    const T72Rates history = aSetup.History();
    const TDateTime today = Date();
    const TDateTime thisMonth = EncodeDate(YearOf(today), MonthOf(today), 1);
    return {history.RateForDate(IncMonth(thisMonth, -1)), history.RateForDate(IncMonth(thisMonth, -2))};
}
}   // namespace

double Seventy2tMaxRateToday(const T72tSetup& aSetup)
{
    const auto [last, before] = RatesBeforeThisMonth(aSetup);
    return Seventy2tMaxRate(last, before);
}

QString Seventy2tRateNoteToday(const T72tSetup& aSetup, double aIntRate)
{
    const auto [last, before] = RatesBeforeThisMonth(aSetup);
    QString note = Seventy2tRateWarning(aIntRate, Seventy2tMaxRate(last, before));
    if (!note.isEmpty() && last < 0 && before < 0)
        note += u" No 120% federal mid-term rate of those months is on file: add them in the 72(t) settings or "
                u"read a rate file."_s;
    return note;
}

// ---------------------------------------------------------------- registration

namespace {

// Script library "Seventy2t": a client's inputs through their field table,
// with the constants of the enumerations.
class TatSeventy2tLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    QString LibraryName() const override { return u"Seventy2t"_s; }
    void Init() override
    {
        script::BindFields(FScripter->DefineClass<TSeventy2tInfo>(u"TSeventy2tInfo"_s), TSeventy2tInfo::Fields());
        script::BindEnum(Block(), CalcMethodNames());
        script::BindEnum(Block(), LifeTableNames());
    }
};

}   // namespace

void RegisterSeventy2tSetup()
{
    RegisterSetupClass(u"72t"_s, ConfigClassOf<T72tSetup>());
    RegisterStoredTable(
        {Seventy2tTable, []() -> const TFieldList& { return TSeventy2tInfo::Fields(); }, &Seventy2tInfoDefaults});
    script::TatLibraryList::Global().Add<TatSeventy2tLibrary>();
}
