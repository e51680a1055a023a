#include "calculators/RMDdm.h"

#include "calculators/RMDSetup.h"
#include "core/PensionTypes.h"
#include "core/types/Exception.h"
#include "core/types/FieldPrompts.h"
#include "core/types/Fields.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "database/PersonRecord.h"
#include "engine/rules/RMDCalc.h"
#include "platform/report/FieldsPipeline.h"
#include "platform/report/ReportPipeline.h"
#include "platform/trace/Trace.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString RMDTable = u"RMDInfo"_s;
const QString RMDKey = u"RMD_ID"_s;
const QString RMDClientKey = u"Client_ID"_s;
// The retirement age of a client whose person row gives none.
constexpr int DefaultRetireAge = 65;

const TEnumNames<TRMDPromptType>& RMDPromptTypeNames()
{
    static const TEnumNames<TRMDPromptType> names{
        {rmdptHeader, u"rmdptHeader"_s, u"Header"_s},
        {rmdptNormal, u"rmdptNormal"_s, u"Normal"_s},
        {rmdptCheckBox, u"rmdptCheckBox"_s, u"Check Box"_s},
    };
    return names;
}
}   // namespace

// ---------------------------------------------------------------- prompts

const TFields<TRMDPrompt>& TRMDPrompt::Fields()
{
    using F = TFieldRow<TRMDPrompt>;
    using P = TRMDPrompt;
    static const TFields<TRMDPrompt> fields{
        F{u"PromptType"_s, &P::PromptType, nullptr, RMDPromptTypeNames()},
        F{u"PromptLabel"_s, &P::PromptLabel, nullptr},
        F{u"PromptValue"_s, &P::PromptValue, nullptr},
        F{u"CheckBoxChecked"_s, &P::CheckBoxChecked, nullptr},
    };
    return fields;
}

TRMDPrompt* TRMDPrompts::Add(TRMDPromptType aType)
{
    return Append(aType, QString(), QString());
}

TRMDPrompt* TRMDPrompts::Add(const QString& aHeader)
{
    return Append(rmdptHeader, aHeader, QString());
}

TRMDPrompt* TRMDPrompts::Add(const QString& aLabel, const QString& aValue)
{
    return Append(rmdptNormal, aLabel, aValue);
}

TRMDPrompt* TRMDPrompts::Append(TRMDPromptType aType, const QString& aLabel, const QString& aValue)
{
    auto* prompt = new TRMDPrompt(aType, aLabel, aValue);
    TObjectList<TRMDPrompt>::Add(prompt);
    return prompt;
}

// ---------------------------------------------------------------- TdmRMD

TdmRMD::TdmRMD(TDBAccess& aDBAccess, TRMDAccount& aRMDAct, const TRMDSetup& aConfig)
    : FDBAccess(aDBAccess), FRMDAct(aRMDAct), FRMDConfig(aConfig)
{
    CreatePipelines();
}

TdmRMD::~TdmRMD() = default;

void TdmRMD::LoadClient(int aClientID)
{
    TTraceMethod trace(u"TdmRMD.LoadClient"_s);
    const TDBParams client{{RMDClientKey, aClientID}};
    const TClientPersons persons = LoadPersons(FDBAccess.IBConn(), aClientID);
    const TDateTime clientDOB = persons.Client ? persons.Client->DOB : 0;
    const TDateTime spouseDOB = persons.Spouse ? persons.Spouse->DOB : 0;
    const int retireAge = persons.Client ? persons.Client->RetireAgeOr(DefaultRetireAge) : DefaultRetireAge;

    // A column that is NULL, or a code out of range, keeps the new-row value.
    TRMDInfo info = NewRMDInfo(aClientID, spouseDOB, retireAge);
    bool stored = false;
    FDBAccess.ForEachRow(u"select first 1 "_s + RMDKey + u',' + RecordColumns(TRMDInfo::Fields()) + u" from "_s +
                             RMDTable + u" where Client_ID = :Client_ID order by RMD_ID"_s,
                         client, [&](const TDBRow& aRow) {
                             info.RMD_ID = aRow.Int(0);
                             ReadRecord(aRow, info, TRMDInfo::Fields(), TNullValues::KeepDefault,
                                        RMDTable + u' ' + QString::number(info.RMD_ID));
                             stored = true;
                         });
    FInfo = info;
    FStored = stored ? std::optional<TRMDInfo>(info) : std::nullopt;
    FShown = info;
    FClientDOB = clientDOB;
}

void TdmRMD::Save()
{
    TTraceMethod trace(u"TdmRMD.Save"_s);
    // A copy: when a statement fails, the inputs stay as the agent left them.
    TRMDInfo row = FInfo;
    TGivenOrOwnTransaction scope(FDBAccess.IBConn(), nullptr);
    // A row that was deleted since it was loaded (no row updated) is
    // stored anew rather than lost.
    if (!FStored || UpdateRecord(FDBAccess.IBConn(), RMDTable, row, TRMDInfo::Fields(), RMDInfoDefaults(),
                                 {{RMDKey, row.RMD_ID}}, scope.Tx()) == 0)
    {
        row.RMD_ID = FDBAccess.NextID(u"GEN_RMD_ID"_s, scope.Tx());
        InsertRecord(FDBAccess.IBConn(), RMDTable, row, TRMDInfo::Fields(), RMDInfoDefaults(),
                     {{RMDKey, row.RMD_ID}, {RMDClientKey, row.Client_ID}}, scope.Tx());
    }
    scope.Done();
    FInfo.RMD_ID = row.RMD_ID;
    FStored = FInfo;
    FShown = FInfo;
}

void TdmRMD::TakeShownValues()
{
    FShown = FInfo;
}

bool TdmRMD::DataChanged() const
{
    return !TRMDInfo::Fields().Equal(FInfo, FShown);
}

void TdmRMD::RefreshCalculations()
{
    AssignCalcValues(FRMDAct, FInfo, FClientDOB);
    UpdateCalculatedLifeExpectancies(FInfo, FRMDAct);
    FYears = RMDYearRows(FRMDAct, FRMDConfig);
    FSummary.front() = RMDSummary(FRMDAct, FInfo);
    FplRMDYears->SetRecordCount(static_cast<int>(FYears.size()));
}

void TdmRMD::PreparePrint()
{
    RefreshCalculations();
}

std::vector<TPromptGroup> TdmRMD::PromptGroups() const
{
    const TRMDInfo& info = FInfo;
    const TRMDInputStates states = RMDInputStates(info.Is403bAct, FRMDAct.ClientsBirthYear(), FRMDAct.ClientsEOYAge());
    const TIncreaseEditorSetup increase = IncreaseEditorSetup(info.ActDepIncMethod);
    std::vector<TPromptGroup> groups;
    // The client's date of birth is the client's own, not the row's.
    groups.push_back({u"Client Data"_s,
                      {{{}, u"Client's DOB"_s, {}, FClientDOB == 0 ? QString() : DateToStr(FClientDOB)},
                       {u"LifeExpectancy"_s},
                       {u"RetireAge"_s},
                       {u"HasBene"_s}}});
    if (info.HasBene)
    {
        TPromptGroup bene{u"Beneficiary Data"_s, {{u"BenesDOB"_s}, {u"BeneIsSpouse"_s}, {u"Show_Bene_Dist"_s}}};
        if (info.Show_Bene_Dist)
            bene.Fields.push_back({u"Bene_LifeExpect"_s});
        groups.push_back(std::move(bene));
    }
    TPromptGroup account{u"Account Information"_s, {{u"Is403bAct"_s}}};
    if (states.Dec311986BalanceEnabled)
        account.Fields.push_back({u"Dec311986Balance"_s});
    account.Fields.push_back({u"ActValue"_s, RMDBalanceCaption()});
    if (states.YTDDistributionsEnabled)
        account.Fields.push_back({u"YTDDistributions"_s});
    if (states.DepositsEnabled)
    {
        account.Fields.push_back({u"ActDepPerYear"_s});
        account.Fields.push_back({u"ActDepValue"_s});
    }
    account.Fields.push_back({u"ActPreRetireIntRate"_s});
    account.Fields.push_back({u"ActPostRetireIntRate"_s});
    account.Fields.push_back({u"ActDepIncMethod"_s});
    if (increase.Enabled)
        account.Fields.push_back({u"ActDepIncValue"_s, {}, increase.DisplayFormat});
    groups.push_back(std::move(account));
    return groups;
}

void TdmRMD::BuildPrintRows()
{
    RefreshCalculations();
    FPrompts.Clear();
    for (const TPromptRow& row : PromptRows(FInfo, TRMDInfo::Fields(), PromptGroups()))
    {
        if (row.Header)
            FPrompts.Add(row.Caption);
        else
            FPrompts.Add(row.Caption, row.Value);
    }
    const TRMDSummary& summary = Summary();
    FQuickCalcs.Clear();
    FQuickCalcs.Add(u"Personal Information"_s);
    FQuickCalcs.Add(u"Age at End of Year"_s, u"Life Expectancy Age"_s);
    FQuickCalcs.Add(u"Client"_s, summary.ClientsAge, summary.ClientsLifeExpectAge);
    if (FInfo.HasBene)
        FQuickCalcs.Add(u"Beneficiary"_s, summary.BenesAge, summary.BenesLifeExpectAge);
    FQuickCalcs.Add(u"Required Minimum Distributions (RMD)"_s);
    FQuickCalcs.Add(summary.RMDFirstYearLabel, summary.CurrentRMD, QString());
    FQuickCalcs.Add(summary.RemainingDistributionLabel, summary.RemainingDistribution, QString());
}

std::vector<TppDataPipeline*> TdmRMD::Pipelines() const
{
    std::vector<TppDataPipeline*> pipelines;
    for (const auto& pipeline : FPipelines)
        pipelines.push_back(pipeline.get());
    return pipelines;
}

void TdmRMD::CreatePipelines()
{
    FPipelines.push_back(std::make_unique<TFieldsPipeline<TRMDInfo>>(
        u"plRMD"_s, TRMDInfo::Fields(), [this] { return FInfo.Client_ID != 0 ? 1 : 0; },
        [this](int) -> const TRMDInfo& { return FInfo; }));
    FPipelines.push_back(
        std::make_unique<TFieldsPipeline<TRMDYearRow>>(u"plRMDDetails"_s, TRMDYearRow::Fields(), FYears));
    FPipelines.push_back(
        std::make_unique<TFieldsPipeline<TRMDSummary>>(u"plRMDCalcs"_s, TRMDSummary::Fields(), FSummary));

    auto config = std::make_unique<TppJITPipeline>(u"plRMDConfig"_s, 1);
    config->DefineField(u"Disclaimer"_s, dtMemo);
    config->DefineField(u"Descrip"_s, dtMemo);
    config->OnGetFieldValue = [](const QString& aFieldName) -> QVariant {
        if (aFieldName.compare(u"Disclaimer"_s, Qt::CaseInsensitive) == 0)
            return RMDDisclaimer();
        if (aFieldName.compare(u"Descrip"_s, Qt::CaseInsensitive) == 0)
            return RMDDescription();
        throw Exception(u"unable to access RMD Config Field: "_s + aFieldName);
    };
    FPipelines.push_back(std::move(config));

    FPipelines.push_back(std::make_unique<TFieldsPipeline<TRMDPrompt>>(
        u"plRMDPrompts"_s, TRMDPrompt::Fields(), [this] { return FPrompts.Count(); },
        [this](int aIndex) -> const TRMDPrompt& { return *FPrompts.Items(aIndex); }));

    auto years = std::make_unique<TppJITPipeline>(u"plRMDYears"_s, 0);
    years->DefineField(u"Year"_s, dtInteger);
    years->DefineField(u"Age"_s);
    years->DefineField(u"RMDFactor"_s);
    for (const char* money :
         {"BOYBalance", "InterestEarned", "RMD", "EOYBalance", "CompareDist", "CompareBalance", "Deposits"})
        years->DefineField(QString::fromLatin1(money), dtCurrency);
    years->OnGetFieldValue = [this, pipeline = years.get()](const QString& aFieldName) -> QVariant {
        const int index = pipeline->RecordIndex();
        if (index < 0 || index >= static_cast<int>(FYears.size()))
            return {};
        return RMDYearValue(FYears[static_cast<std::size_t>(index)], aFieldName, FRMDConfig.ShowFactionalAges(),
                            FInfo.HasBene);
    };
    FplRMDYears = years.get();
    FPipelines.push_back(std::move(years));

    FPipelines.push_back(std::make_unique<TFieldsPipeline<TTwoDataColumnItem>>(
        u"plRMDQuickCalcs"_s, TTwoDataColumnItem::Fields(),
        // The last prepared row (the RMD remaining this year) is left out.
        [this] { return std::max(FQuickCalcs.Count() - 1, 0); },
        [this](int aIndex) -> const TTwoDataColumnItem& { return *FQuickCalcs.Items(aIndex); }));
}

// ---------------------------------------------------------------- report texts

QString RMDDescription()
{
    return u"Required Minimum Distributions (RMDs) generally are minimum amounts that a retirement plan account "
           "owner must withdraw annually starting with the year that he or she reaches 73 years of age (75 for "
           "those born in 1960 or later; 72 for those born before 1951) or, if later, the year in which he or she "
           "retires (limitations apply). However, if the retirement plan account is an IRA or the account owner is "
           "a 5% owner of the business sponsoring the retirement plan, the RMDs must begin once the account holder "
           "reaches that age, regardless of whether he or she is retired.\r\rRetirement plan participants and IRA "
           "owners are responsible for taking the correct amount of RMDs on time every year from their accounts, "
           "and they face stiff penalties for failure to take RMDs."_s;
}

QString RMDAnnuityNotice()
{
    return u"Starting in 2006 changes in the IRS code requiring the \"Actuarial Value of death and living "
           "benefits\" associated with annuity contracts to be included in calculating the RMD payment require that "
           "the calculations  involving such annuities must be provided by the company providing the annuity "
           "product as the actuarial values of the benefits vary by company and by benefits included in the "
           "annuity contract. Therefore, the %1 calculations should only be used for illustration purposes."_s.arg(
               u"PELX"_s);
}

QString RMDDisclaimer()
{
    return u"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Segoe UI;}}\r\n"
           "\\viewkind4\\uc1\\pard\\fs16 Illustrated rates of return are compounded annually. This analysis is "
           "hypothetical and is used for illustrative purposes only. It is not intended to reflect the performance "
           "of any specific product. Your actual results may differ from this illustration. \\b The sales of any "
           "mutual fund or variable annuity must be accompanied by a prospectus for the product, which can be "
           "provided by your representative. Investment return and principal value will fluctuate with changes in "
           "market conditions such that shares may be worth more or less than original cost when redeemed.\\b0 "
           "Under current federal income tax law, taxable distributions under annuities, life insurance contracts "
           "and qualified plans (including IRAs) are taxed at ordinary income tax rates and do not qualify for the "
           "reduced tax rates that apply to long-term capital gains and dividends. You should consult your Tax, "
           "Legal, or Financial Advisor before making any investment. Rates of return compounded annually.\\par\r\n"
           "\\par\r\n"_s +
           RMDAnnuityNotice() + u"\\par\r\n}\r\n"_s;
}
