#include "gap/GAdmCalcs.h"

#include "gap/GapReportAccountLines.h"
#include "gap/GapReportClientLines.h"

#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/SetupPensionClass.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "database/Masterdm.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/PercentNeedModel.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/TaxTableTiers.h"
#include "federal/FederalAccount.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "engine/accounts/ActRetireMonths.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/PensionPlan.h"
#include "plans/accounts/SSAccount.h"
#include "core/TypedLists.h"
#include "platform/report/ReportPipeline.h"
#include "platform/trace/Trace.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const char* const AnnuityReductionFormats[] = {"", "%s at First Death", "%s at Owner's Death"};

const QString DisclaimerText = QStringLiteral(
    "*- Rates of return are hypothetical and are not for predicting performance or imply that past performance "
    "will reoccur. These figures are estimates only and are based on information provided by you and do not "
    "represent guaranteed returns by your retirement system, Social Security, or any other source. Actual values "
    "may be significantly different. Required minimum distribution (RMD) rules applicable to qualified plans may "
    "apply. Taxation is not taken into consideration.You should consult with your tax advisor to determine the "
    "impact taxes and RMD rules may have on your particular situation. You should contact your retirement system "
    "benefits office for an official projection of your pension income and all available income options.");

const QString DBDisclaimerText = QStringLiteral(
    " Calculated values from defined benefit plans are estimates only. Actual values may differ substantially.");

bool Is(const QString& aField, const char* aName)
{
    return aField.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0;
}

// Money fields are declared as currency and answered in dollars, as every
// pipeline of the report layer answers them (the engine formats doubles).
QVariant Money(Currency aValue)
{
    return aValue.ToDouble();
}

double Dollars(Currency aValue)
{
    return aValue.ToDouble();
}

QString Money0(double aDollars)
{
    return FormatCurrencyText(aDollars, 0);
}

QString ShortYears(double aYears)
{
    return YearsMonthsDescription(true, false, true, aYears);
}

QString MonthYear(TDateTime aDate)
{
    return u"%1/%2"_s.arg(MonthOf(aDate)).arg(YearOf(aDate));
}

bool InRange(int aIndex, int aCount)
{
    return aIndex >= 0 && aIndex < aCount;
}

// The pension incomes of a person in a period: pension, rollover TSP and
// FERS supplement.
Currency PensionIncome(const TRetireValuesTimePeriod& aPeriod, TClientSpouse aCS)
{
    Currency total;
    for (TRetireAccountType type : {ratPension, ratRolloverTSP, ratFedSupp})
        total += aPeriod.IncomeByAccountType(aCS, type, {}, {}, rittAfterTax, false);
    return total;
}

Currency HouseholdIncome(const TRetireValuesTimePeriod& aPeriod, TRetireAccountType aType)
{
    return aPeriod.IncomeByAccountType(aType, {}, {}, rittAfterTax, false);
}

double OptionYearValue(TDBActBaseOption& aOption, int aYear)
{
    const TDoubleList& values = aOption.AnnualIncomes();
    return InRange(aYear, values.Count()) ? values.Values(aYear) : 0.0;
}

double OptionTotal(TDBActBaseOption& aOption)
{
    const TDoubleList& values = aOption.AnnualIncomes();
    double total = 0;
    for (int i = 0; i < values.Count(); ++i)
        total += values.Values(i);
    return total;
}

}   // namespace

// ---------------------------------------------------------------- module

TdmDBCalcs::TdmDBCalcs(TRetireCalcs& aRetireCalcs, TdmMaster* aMaster)
    : FRetireCalcs(aRetireCalcs), FMaster(aMaster), FAfterTaxIncomeTiers(std::make_unique<TAfterTaxIncomeTiers>())
{
    FPensionConfig = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    CreatePipelines();
}

TdmDBCalcs::~TdmDBCalcs() = default;

QString TdmDBCalcs::PayFrequencyName(int aPaysPerYear)
{
    return ::PayFrequencyName(aPaysPerYear);
}

QString TdmDBCalcs::AnnuityReductionFormat(int aKind)
{
    if (aKind < 0 || aKind > 2)
        return QString();
    return QString::fromLatin1(AnnuityReductionFormats[aKind]);
}

void TdmDBCalcs::SetGridDisplayValues(TRetireGridDisplayValues aValue)
{
    FGridDisplayValues = aValue;
    UpdateGridMonthlyValues();
}

void TdmDBCalcs::UpdateGridMonthlyValues()
{
    TRetireSavingValues& values = FRetireCalcs.RetireValues();
    switch (FGridDisplayValues)
    {
    case rgdvAnnual: FGridMonthlyValues = &values.AnnualValues(); break;
    case rgdvMonthly: FGridMonthlyValues = &values.MonthlyValues(); break;
    default: FGridMonthlyValues = &values.MonthlyAvgs(); break;
    }
}

TRetirePersonBase* TdmDBCalcs::Person(int aCS) const
{
    if (aCS < 0 || aCS > FRetireCalcs.HighCS())
        return nullptr;
    return FRetireCalcs.Persons(aCS);
}

TRetirePerson* TdmDBCalcs::PlanPerson(int aCS) const
{
    return dynamic_cast<TRetirePerson*>(Person(aCS));
}

int TdmDBCalcs::PlanType(int aCS) const
{
    const TRetirePerson* person = PlanPerson(aCS);
    return person && person->PensionAct() ? int(person->PensionActType()) : 0;
}

QString TdmDBCalcs::PersonName(int aCS) const
{
    const QString word = aCS == csSpouse ? u"Spouse"_s : u"Client"_s;
    return FMaster ? FMaster->GetPersonsFirstName(TClientSpouse(aCS), word) : word;
}

std::vector<TppDataPipeline*> TdmDBCalcs::Pipelines() const
{
    std::vector<TppDataPipeline*> result;
    for (const auto& p : FPipelines)
        result.push_back(p.get());
    for (const auto& added : FAddedPipelines)
        if (const auto list = added.lock())
            result.insert(result.end(), list->begin(), list->end());
    return result;
}

void TdmDBCalcs::AddPipelines(const std::shared_ptr<const std::vector<TppDataPipeline*>>& aPipelines)
{
    std::erase_if(FAddedPipelines, [](const auto& aAdded) { return aAdded.expired(); });
    FAddedPipelines.push_back(aPipelines);
}

TppDataPipeline* TdmDBCalcs::Pipeline(const QString& aName) const
{
    return FindPipeline(Pipelines(), aName);
}

void TdmDBCalcs::PreparePrint()
{
    TTraceMethod trace(u"PreparePrint"_s);
    FplGapClientSpouse->SetRecordCount(FRetireCalcs.HighCS() + 1);
    FplDBNormalData->SetRecordCount(0);
    if (!FGridMonthlyValues)
        UpdateGridMonthlyValues();
    FplRetireYears->SetRecordCount(FGridMonthlyValues->Count());
    FplDBCostYears->SetRecordCount(0);
    FplDBCostOptions->SetRecordCount(0);
    FOverviewHeader.clear();
    FPrintData.Clear();

    // The client data lines (the persons' retirement-plan lines among them),
    // then each person's retirement-plan print data.
    TGapClientLineOptions options;
    options.TwoCOLAs = FPensionConfig && FPensionConfig->QG2COLAs();
    AddClientDataLines(FPrintData.PersonInfo(), FRetireCalcs, options);
    for (int cs = csClient; cs <= FRetireCalcs.HighCS(); ++cs)
        if (TRetirePerson* person = PlanPerson(cs))
            AddRetirePlanPrintData(*person);
    FPrintData.DCData().UpdateValueCounts();

    FReportDisclaimer = DisclaimerText;
    if (PlanType(csClient) == pptDB || (FRetireCalcs.HasSpouse() && PlanType(csSpouse) == pptDB))
        FReportDisclaimer += DBDisclaimerText;

    FplTaxBracketsThisYear->SetRecordCount(FAfterTaxIncomeTiers->Count());
    FplTaxValuesThisYear->SetRecordCount(FAfterTaxIncomeTiers->Count() > 0 ? 1 : 0);

    UpdateRecordCounts();
    FplNotations->SetRecordCount(0);

    UpdateNotations();
    FplNotations->SetRecordCount(FNotations.size());
    FplGapPersonInfo->First();
}

void TdmDBCalcs::UpdateRecordCounts()
{
    FplGapPersonInfo->SetRecordCount(FPrintData.PersonInfo().Count());
    FplDBNormalData->SetRecordCount(FPrintData.DBPrimaryOption().Count());
    FplDBOptionsGrid->SetRecordCount(FPrintData.DBOptionGrid().Count());
    FplDBOptions->SetRecordCount(FPrintData.DBOptions().Count());
    FplDCValues->SetRecordCount(FPrintData.DCData().Count());
}

void TdmDBCalcs::UpdateNotations()
{
    FNotations.clear();
    FNotationPersons.clear();
    FClientNotationCount = 0;
    for (int cs = csClient; cs <= FRetireCalcs.HighCS(); ++cs)
    {
        TRetirePerson* person = PlanPerson(cs);
        const int type = PlanType(cs);
        if (person && type != pptNone)
        {
            for (const auto& note : person->PensionAct()->Notations())
            {
                FNotations << note.Text;
                FNotationPersons.push_back(cs);
            }
            TDBAccount* db = type == pptDB ? person->DBAct() : nullptr;
            if (db && db->HasDBPlan() && db->DBPlan().Options().CalcsUsePercentOfPrimary)
            {
                const TDBTerms& terms = db->DBPlan().Terms();
                QString line = u"The \"%1\" is the percent of the %2 the client will receive their first year of "
                               u"retirement. Its value "_s.arg(terms.Term(2), terms.Term(1));
                line += !db->UseAnnualCrediting() || db->CreditingComputed()
                            ? u"is calculated using methodology from the plan document."_s
                            : u"is taken from the plan document."_s;
                FNotations << line;
                FNotationPersons.push_back(cs);
            }
        }
        if (cs == csClient)
            FClientNotationCount = FNotations.size();
    }
}

void TdmDBCalcs::AddRetirePlanInfo(TRetirePerson& aPerson, TGAClientReportRecords& aRecords, bool aAddPrintData)
{
    ::AddRetirePlanInfo(aRecords, FRetireCalcs, aPerson);
    if (aAddPrintData)
        AddRetirePlanPrintData(aPerson);
}

void TdmDBCalcs::AddDCSummaryRows(TRetirePerson& aPerson)
{
    TDCAccount* dc = aPerson.DCAct();
    if (!dc)
        return;
    const TClientSpouse cs = aPerson.ClientSpouse();
    const TGapDataGroup group = cs == csSpouse ? gdgSpouse : gdgClient;
    TDCRothAccount& roth = dc->RothAct();
    const bool hasRoth = roth.GetActive();
    auto money = [](Currency aValue) { return FormatCurrencyText(std::round(aValue.ToDouble()), 0); };
    auto lastBalance = [&money](TRetireAccount& aAct) -> QString {
        TActRetireMonths* months = aAct.GetMonthlyValues();
        if (!months || months->Count() == 0)
            return u"N/A"_s;
        return money(months->Items(months->Count() - 1)->Balance());
    };
    auto columns = [hasRoth](const QString& aPreTax, const QString& aRoth) {
        return hasRoth ? QStringList{aPreTax, aRoth} : QStringList{aPreTax};
    };
    TDCDataList& rows = FPrintData.DCData();
    rows.AddHeader(group, u"Estimated \"%1\" Account Values"_s.arg(dc->GetActName(0)),
                   columns(u"Pre-Tax"_s, u"Roth"_s));
    rows.Add(group, u"Balance at Retirement"_s, columns(money(dc->RetireActBalance()), money(roth.GetRetireBalance())));
    TRetireAverageValuesTimePeriod& avg = FRetireCalcs.RetireValues().Averages();
    rows.Add(group, u"Average Monthly Payout"_s,
             columns(money(avg.IncomeByAccountType(cs, ratPension, {}, {}, rittAfterTax, false)),
                     money(avg.IncomeByAccountType(cs, ratRolloverTSP, {}, {}, rittAfterTax, false))));
    rows.Add(group, u"Balance at Life Expectancy"_s, columns(lastBalance(*dc), lastBalance(roth)));
    rows.Add(group, QString(), QStringList());
    rows.AddHeader(group, u"Estimated Additional Savings Required to Solve the Retirement Shortfall"_s, {});
    TRetireSavingValues& values = FRetireCalcs.RetireValues();
    const bool perPaycheck =
        FPensionConfig && FPensionConfig->AddSavingsFreq() == asfPrePaycheck && aPerson.PayPerYear() != 12;
    const QString prefix = perPaycheck ? u"Additional Savings per Paycheck Needed Starting "_s
                                       : u"Additional Monthly Savings Needed Starting "_s;
    rows.Add(group, prefix + u"Today"_s, {money(values.GetMonthlySavingsNeeded(cs, 0))});
    rows.Add(group, prefix + u"in %1 Months"_s.arg(FMonthsToWait),
             {money(values.GetMonthlySavingsNeeded(cs, FMonthsToWait / 12.0))});
    rows.Add(group, u"Additional Lump Sum Today"_s, {money(values.GetLumpSumSavingsNeeded(rtsmNoTaxes, false, 0))});
    rows.Add(group, u"Additional Lump Sum at Retirement"_s,
             {money(values.GetLumpSumSavingsNeeded(rtsmNoTaxes, true, 0))});
    rows.UpdateValueCounts();
}

void TdmDBCalcs::AddRetirePlanPrintData(TRetirePerson& aPerson)
{
    if (!aPerson.PensionAct())
        return;
    if (aPerson.PensionActType() == pptDC)
    {
        AddDCSummaryRows(aPerson);
        return;
    }
    if (aPerson.PensionActType() != pptDB)
        return;
    TDBAccount* db = aPerson.DBAct();
    if (!db || !db->HasDBPlan())
        return;
    UpdateOptionsGrid(aPerson.ClientSpouse());
    FPrintData.DBPrimaryOption().Add(db);
    TDBActBaseOptions& options = db->Options();
    if (options.Count() > 0)
    {
        FplDBCostYears->SetRecordCount(FplDBCostYears->RecordCount() + options.Items(0)->AnnualIncomes().Count());
        FplDBCostOptions->SetRecordCount(FplDBCostOptions->RecordCount() + options.Count());
    }
}

void TdmDBCalcs::UpdateOptionsGrid(TClientSpouse aCS)
{
    TTraceMethod trace(u"UpdateOptionsGrid"_s);
    TRetirePerson* person = PlanPerson(aCS);
    TDBAccount* act = person ? person->DBAct() : nullptr;
    if (!act || !act->HasDBPlan())
        return;
    TRetireSavingValues& values = FRetireCalcs.RetireValues();
    const int activeIdx = act->ActiveOptionIdx();
    const TNotifyEvent onChange = person->OnChange();
    person->SetOnChange(TNotifyEvent());
    const auto restore = qScopeGuard([&] {
        person->Update();
        act->SetActiveOptionIdx(activeIdx);
        act->Changed();
        values.Invalidate();
        values.CalcMonthlySavingsNeeded(aCS, rtsmNoTaxes, -1, 0);
        person->RetireDate();
        person->SetOnChange(onChange);
        values.Calculate();
    });

    const TDBPlanOptions& planOptions = act->DBPlan().Options();
    FPrintData.DBOptions().SetCalcsUsePercentOfPrimary(planOptions.CalcsUsePercentOfPrimary);
    TDBActBaseOptions& options = act->Options();

    Currency reference;
    bool first = true;
    for (int i = 0; i < options.Count(); ++i)
    {
        TDBActBaseOption& option = *options.Items(i);
        if (!option.Visible())
            continue;
        TDBOptionToPrint* row = FPrintData.DBOptions().Add(
            aCS, option.IsPrimary(), option.Name(), option.ShortName(), option.DescriptionTxt(),
            option.IsPrimary() ? 100.0 : option.PercentOfPrimary(), Dollars(option.MonthlyValue()),
            Dollars(option.MonthlyCost()), 0, option.ClientPercent(), Dollars(option.ClientValue()),
            option.SpousePercent(), Dollars(option.SpouseValue()));
        row->OptionPopupText = planOptions.PopupText();
        act->SetActiveOptionIdx(i);
        values.Invalidate();
        row->MonthlySavings = Dollars(values.GetMonthlySavingsNeeded(aCS, 0));
        row->MonthlySavingsInMonths = Dollars(values.GetMonthlySavingsNeeded(aCS, FMonthsToWait / 12.0));
        option.UpdateAnnualValues();
        const Currency income = act->GetClientIncomeThroughDate(&option, person->RetireLifeExpectDate());
        if (first)
        {
            reference = income;
            first = false;
        }
        else
            row->LifetimeCost = Dollars(reference - income);
    }

    // Values at retirement ages.
    const int wholeAge = person->RetireAgeInt();
    const auto restoreAge = qScopeGuard([&] { person->SetRetireAgeInt(wholeAge); });
    auto* fed = dynamic_cast<TFederalAccount*>(act);
    const bool federal = fed && act->DBPlan().IsFederalPlan();
    const TDateTime today = Date();
    for (int i = 0; i < options.Count(); ++i)
    {
        TDBActBaseOption& option = *options.Items(i);
        if (!option.Visible())
            continue;
        act->SetActiveOptionIdx(i);
        // A federal plan starts at its earliest retirement age (never after
        // 50), any other at the person's retirement age (never after 55).
        const int firstAge =
            federal ? std::min(int(std::ceil(fed->GetEarlyRetireAge())), 50) : std::min(wholeAge, 55);
        for (int age = firstAge; age <= 70; ++age)
        {
            const TDateTime date = RetireDateFromAge(age, person->RetireMonth(), person->DOB());
            if (date < today)
                continue;
            person->SetRetireAgeInt(age);
            person->Update();
            const int spouseAge = person->ShowSpouse() ? int(person->RetireSpouseAge()) : 0;
            act->EnsureCalculated();
            if (!act->EarlyRetire().RetireAllowed())
                continue;
            // Not yet eligible for a federal annuity at that age.
            if (federal && fed->GetEarlyRetireAge() > person->RetireAgeDbl())
                continue;
            FPrintData.DBOptionGrid().Add(aCS, age, person->RetireDate(), spouseAge, option.ShortName(),
                                          Dollars(option.MonthlyValue()));
        }
    }
}

bool TdmDBCalcs::GetDBCostIndexes(int& aCS, int& aOptionIdx, int& aYearIdx) const
{
    aCS = csClient;
    aOptionIdx = -1;
    aYearIdx = -1;
    auto optionsOf = [this](int aPerson) -> TDBActBaseOptions* {
        TRetirePerson* person = PlanPerson(aPerson);
        TDBAccount* db = PlanType(aPerson) == pptDB && person ? person->DBAct() : nullptr;
        return db && db->Options().Count() > 0 ? &db->Options() : nullptr;
    };
    int y = 0;
    int k = 0;
    if (TDBActBaseOptions* client = optionsOf(csClient))
    {
        y = client->Items(0)->AnnualIncomes().Count();
        k = client->Count() - 1;
    }
    const int yearRec = FplDBCostYears->RecordIndex();
    const int optionRec = FplDBCostOptions->RecordIndex();
    if (yearRec < y)
    {
        aOptionIdx = optionRec;
        aYearIdx = yearRec;
        return true;
    }
    if (FRetireCalcs.HasSpouse() && optionsOf(csSpouse))
    {
        aCS = csSpouse;
        aOptionIdx = optionRec - k;
        aYearIdx = yearRec - y;
        return true;
    }
    if (TracingOn)
        TTrace::Instance().Send(u"Unable to access value for plDBCostYears: "_s + QString::number(yearRec));
    return false;
}

// ---------------------------------------------------------------- pipelines

void TdmDBCalcs::CreatePipelines()
{
    constexpr int Open = 99999999;
    auto make = [this](const char* aName, int aCount, QVariant (TdmDBCalcs::*aHandler)(const QString&)) {
        FPipelines.push_back(std::make_unique<TppJITPipeline>(QString::fromLatin1(aName), aCount));
        TppJITPipeline* p = FPipelines.back().get();
        p->OnGetFieldValue = [this, aHandler](const QString& aField) { return (this->*aHandler)(aField); };
        return p;
    };
    auto fields = [](TppJITPipeline* aPipeline, std::initializer_list<std::pair<const char*, TppDataType>> aFields) {
        for (const auto& [name, type] : aFields)
            aPipeline->DefineField(QString::fromLatin1(name), type, type == dtString ? 50 : 10);
    };

    FplGapClientSpouse = make("plGapClientSpouse", 0, &TdmDBCalcs::GapClientSpouseField);
    fields(FplGapClientSpouse,
           {{"CS_ID", dtInteger}, {"ClientSpouseName", dtString}, {"Name", dtString}, {"SpousesName", dtString},
            {"MonthsToWait", dtString}, {"RetirePlanType", dtInteger}, {"ReportTitle", dtString},
            {"AvgShortfallPercent", dtDouble}, {"AvgShortfall", dtCurrency}, {"PlanName", dtString},
            {"CurrAge", dtString}, {"RetireAge", dtString}, {"CurrSpouseAge", dtString},
            {"RetireSpouseAge", dtString}, {"CurrYOS", dtString}, {"RetireYOS", dtString}, {"RetireDate", dtDate},
            {"CurrAnnualSalary", dtCurrency}, {"RetireAnnualSalary", dtCurrency},
            {"AddIncomeFrequenceMethod_ID", dtInteger}, {"PayPerYear", dtInteger}});

    FplGapPersonInfo = make("plGapPersonInfo", Open, &TdmDBCalcs::GapPersonInfoField);
    fields(FplGapPersonInfo,
           {{"CS_ID", dtInteger},          {"RecType", dtInteger},        {"IsHeader", dtBoolean},
            {"IsTertiary", dtBoolean},     {"IsData", dtBoolean},         {"IsDoubleData", dtBoolean},
            {"IsNotation", dtBoolean},     {"Is3Columns", dtBoolean},     {"Is4Columns", dtBoolean},
            {"Is5Columns", dtBoolean},     {"IsBudgetPriorityItem", dtBoolean},
            {"IsBudgetCategoryItem", dtBoolean}, {"IsBudgetItem", dtBoolean}, {"IsTSPContrib", dtBoolean},
            {"Header", dtString},          {"SubHeader", dtString},       {"Prompt", dtString},
            {"Data", dtMemo},              {"Data1", dtString},           {"Data2", dtString},
            {"TertiaryHeader", dtMemo},    {"Notation", dtMemo},          {"Column1", dtString},
            {"Column2", dtString},         {"Column3", dtString},         {"NotationBold", dtBoolean},
            {"DrawBottomLine", dtBoolean}, {"IsHeaderRow", dtBoolean},    {"InnerLines", dtBoolean},
            {"UnderlineValue", dtBoolean}, {"ValueAlignment", dtBoolean}, {"PromptWidth", dtDouble}});

    FplDBNormalData = make("plDBNormalData", Open, &TdmDBCalcs::DBNormalDataField);
    fields(FplDBNormalData,
           {{"CS_ID", dtInteger},
            {"FAS", dtDouble},
            {"PercentCrediting", dtDouble},
            {"PrePenaltyValue", dtDouble},
            {"PenaltyPercent", dtDouble},
            {"PenaltyValue", dtDouble},
            {"Value", dtDouble},
            {"MonthsEarly", dtInteger},
            {"ShowPrimaryCalcMethod", dtBoolean},
            {"ShowDBFASLine", dtBoolean},
            {"ShowYOSForCalc", dtBoolean},
            {"ShowPenaltyLine", dtBoolean},
            {"ShowDivorceReduct", dtBoolean},
            {"DivorceReduct", dtCurrency},
            {"ShowReductionLine", dtBoolean},
            {"ReducePrompt", dtString},
            {"ReduceValue", dtDouble},
            {"AnnualCrediting", dtDouble},
            {"PrimaryOptionShortName", dtString},
            {"FASName", dtString},
            {"PercentCreditingName", dtString},
            {"TotalPercentCreditingName", dtString},
            {"YOS", dtDouble},
            {"UseSSIL", dtBoolean},
            {"SSIL", dtDouble},
            {"SSILFASBelow", dtDouble},
            {"SSILFASAbove", dtDouble},
            {"SSILValueBelow", dtDouble},
            {"SSILValueAbove", dtDouble},
            {"SSILTotalValue", dtDouble},
            {"SSILPercentBelow", dtDouble},
            {"SSILPercentAbove", dtDouble},
            {"SSILFirstTierCaption", dtString},
            {"FERSSuppActive", dtBoolean},
            {"FERSSuppSSAge62", dtCurrency},
            {"FERSSuppValue", dtCurrency},
            {"FERSSuppYOS", dtString},
            {"FERSSuppFootnote", dtString},
            {"AddFunds", dtCurrency},
            {"AddYOS", dtDouble}});

    FplDBOptions = make("plDBOptions", Open, &TdmDBCalcs::DBOptionsField);
    fields(FplDBOptions, {{"CS_ID", dtInteger},
                          {"OptionName", dtString},
                          {"ShortName", dtString},
                          {"Description", dtMemo},
                          {"BothPercent", dtString},
                          {"BothValue", dtDouble},
                          {"ClientValue", dtDouble},
                          {"SpouseValue", dtDouble},
                          {"ClientPercent", dtString},
                          {"SpousePercent", dtString},
                          {"InitialCost", dtString},
                          {"LifetimeCost", dtString},
                          {"MonthlySavings", dtDouble},
                          {"MonthlySavingsInMonths", dtDouble},
                          {"MonthlySavingsAfterTax", dtDouble},
                          {"MonthlySavingsInMonthsAfterTax", dtDouble},
                          {"MonthlySavingsPreTax", dtDouble},
                          {"MonthlySavingsInMonthsPreTax", dtDouble}});

    FplDBOptionsGrid = make("plDBOptionsGrid", Open, &TdmDBCalcs::DBOptionsGridField);
    fields(FplDBOptionsGrid, {{"CS_ID", dtInteger},
                              {"Date", dtString},
                              {"ClientAge", dtInteger},
                              {"SpouseAge", dtInteger},
                              {"Option", dtString},
                              {"OptionValue", dtDouble}});

    FplDCValues = make("plDCValues", Open, &TdmDBCalcs::DCValuesField);
    fields(FplDCValues, {{"CS_ID", dtString},
                         {"IsHeader", dtBoolean},
                         {"Header", dtString},
                         {"Prompt", dtString},
                         {"Value1", dtString},
                         {"Value2", dtString},
                         {"Value3", dtString},
                         {"ValueCount", dtInteger}});

    FplNotations = make("plNotations", Open, &TdmDBCalcs::NotationsField);
    fields(FplNotations, {{"CS_ID", dtInteger}, {"Number", dtString}, {"Note", dtMemo}});

    FplRetireYears = make("plRetireYears", Open, &TdmDBCalcs::RetireYearsField);
    fields(FplRetireYears, {{"Year", dtString},
                            {"IncomeNeed", dtCurrency},
                            {"ClientSS", dtCurrency},
                            {"ClientPension", dtCurrency},
                            {"SpouseSS", dtCurrency},
                            {"SpousePension", dtCurrency},
                            {"OtherSourcesIncome", dtCurrency},
                            {"IncomeShortfall", dtCurrency},
                            {"IncomeNeedTitle", dtString},
                            {"IncomeSourceTitle", dtString},
                            {"DateTitle", dtString}});

    FplDBCostYears = make("plDBCostYears", 5, &TdmDBCalcs::DBCostYearsField);
    fields(FplDBCostYears, {{"ClientSpouse_ID", dtInteger}, {"YearNo", dtInteger}});
    FplDBCostOptions = make("plDBCostOptions", 4, &TdmDBCalcs::DBCostOptionsField);
    fields(FplDBCostOptions, {{"ClientSpouse_ID", dtInteger},
                              {"OptionName", dtString},
                              {"AnnualCost", dtDouble},
                              {"TotalCost", dtDouble}});

    FplTaxBracketsThisYear = make("plTaxBracketsThisYear", Open, &TdmDBCalcs::TaxBracketsField);
    fields(FplTaxBracketsThisYear, {{"TaxBracket", dtDouble},
                                    {"AfterTaxIncome", dtCurrency},
                                    {"Taxes", dtCurrency},
                                    {"PercentOfTaxation", dtDouble},
                                    {"PercentOfIncome", dtString}});
    FplTaxValuesThisYear = make("plTaxValuesThisYear", Open, &TdmDBCalcs::TaxValuesField);
    fields(FplTaxValuesThisYear, {{"AfterTaxIncome", dtDouble},
                                  {"FirstTierIncome", dtCurrency},
                                  {"FirstTierTaxRate", dtString},
                                  {"TopTierCount", dtInteger},
                                  {"TaxTierCountDescrip", dtString},
                                  {"TaxTierCountPlural", dtString},
                                  {"TopTierIncome", dtDouble},
                                  {"TopTierIncomePercent", dtDouble},
                                  {"TopTierTaxPercent", dtDouble},
                                  {"TopTaxTierTaxes", dtDouble},
                                  {"LowerTaxTierText", dtString},
                                  {"TaxYear", dtString},
                                  {"UnderstandingClosing", dtMemo}});

    FplGapConfig = make("plGapConfig", 1, &TdmDBCalcs::GapConfigField);
    fields(FplGapConfig, {{"Disclaimer", dtMemo},
                          {"ReportOrder", dtInteger},
                          {"RetireIncomeMethod_ID", dtInteger},
                          {"TaxMethodID", dtInteger},
                          {"WexcombePlanAdvisory", dtBoolean},
                          {"TaxNeutralMethod_ID", dtString},
                          {"HasSpouse", dtBoolean},
                          {"SpouseName", dtString},
                          {"VertcalSpacingFrac", dtInteger},
                          {"OffsetTop", dtDouble},
                          {"OffsetBottom", dtDouble},
                          {"HasShortfall", dtBoolean},
                          {"YearsUntilRetire", dtString},
                          {"AddRetireSavings", dtDouble},
                          {"AddRetireSavingsOneYear", dtString},
                          {"CurrRetireSavings", dtDouble},
                          {"CurrMonthlySavings", dtCurrency},
                          {"AddMonthlySavings", dtCurrency},
                          {"AddMonthlySavingsOneYear", dtString},
                          {"TotalRetireSavings", dtDouble},
                          {"CurrSavingsBalance", dtDouble},
                          {"RetireSavingsBalance", dtDouble},
                          {"RetireSavingsNeeded", dtDouble},
                          {"RetireAddSavingsNeeded", dtDouble},
                          {"RetireNeedText", dtString},
                          {"RetireInflation", dtString},
                          {"HasSpouseDOB", dtBoolean},
                          {"RetireChartIncomeAboveNeedMsg", dtString},
                          {"HasExcessRetireIncome", dtBoolean},
                          {"ShowAddSavingsNote", dtBoolean},
                          {"ClientAddIncomeFrequenceMethod_ID", dtInteger},
                          {"ClientPayPerYear", dtString},
                          {"Descrip", dtMemo},
                          {"DBGridShowAddSavings", dtBoolean},
                          {"DBGridShowAddSavingsInMonths", dtBoolean},
                          {"DBGridAddSavingsPosition", dtInteger}});

    for (TppJITPipeline* detail : {FplDBNormalData, FplDBOptions, FplDBOptionsGrid, FplNotations, FplDCValues,
                                   FplDBCostYears})
        detail->SetMasterDataPipeline(FplGapClientSpouse);
    FplDBCostOptions->SetMasterDataPipeline(FplDBCostYears);
    // The plan contribution limits and the risk profile's person lines have
    // no producer in the gap analysis: those pipelines are not offered.
}

QVariant TdmDBCalcs::GapClientSpouseField(const QString& aField)
{
    const int r = FplGapClientSpouse->RecordIndex();
    TRetirePersonBase* person = Person(r);
    TRetirePerson* planPerson = PlanPerson(r);
    if (!person)
        return {};
    const int type = PlanType(r);
    if (Is(aField, "CS_ID"))
        return r;
    if (Is(aField, "ClientSpouseName") || Is(aField, "Name"))
        return PersonName(r);
    if (Is(aField, "SpousesName"))
        return PersonName(r == csClient ? csSpouse : csClient);
    if (Is(aField, "MonthsToWait"))
        return QString::number(FMonthsToWait);
    if (Is(aField, "RetirePlanType"))
        return type;
    if (Is(aField, "ReportTitle"))
        return FPensionConfig ? QString(PensionReportCaptionText[FPensionConfig->ReportCaption()])
                              : QString(PensionReportCaptionText[prtGapAnalysis]);
    if (Is(aField, "AvgShortfallPercent"))
    {
        TRetireAverageValuesTimePeriod& avg = FRetireCalcs.RetireValues().Averages();
        if (avg.TotalNeed() <= Currency())
            return {};
        return avg.ShortfallPercent();
    }
    if (Is(aField, "AvgShortfall"))
        return Money(FRetireCalcs.RetireValues().Averages().Shortfall());
    if (Is(aField, "PlanName"))
        return type != pptNone ? planPerson->PensionAct()->GetActName(0) : u"Unassigned"_s;
    if (Is(aField, "CurrAge"))
        return ShortYears(person->CurrentAge());
    if (Is(aField, "RetireAge"))
        return ShortYears(person->RetireAgeDbl());
    if (Is(aField, "CurrSpouseAge"))
        return person->ShowSpouse() ? ShortYears(person->SpousesAge()) : u"N/A"_s;
    if (Is(aField, "RetireSpouseAge"))
        return person->ShowSpouse() ? ShortYears(person->RetireSpouseAge()) : u"N/A"_s;
    if (Is(aField, "CurrYOS"))
        return ShortYears(planPerson ? planPerson->CurrentYOS() : 0.0);
    if (Is(aField, "RetireYOS"))
        return ShortYears(person->GetRetireYOS());
    if (Is(aField, "RetireDate"))
        return double(person->RetireDate());
    if (Is(aField, "CurrAnnualSalary"))
        return Money(person->AnnualIncome());
    if (Is(aField, "RetireAnnualSalary"))
        return Dollars(person->RetireAnnualIncome());
    if (Is(aField, "AddIncomeFrequenceMethod_ID"))
        return FPensionConfig && FPensionConfig->AddSavingsFreq() == asfPrePaycheck && person->PayPerYear() != 12
                   ? 1
                   : 0;
    if (Is(aField, "PayPerYear"))
        return person->PayPerYear();
    return {};
}

QVariant GapPersonInfoValue(const TGAClientReportRecord& aRecord, const QString& aField)
{
    const TGARecordType type = aRecord.RecordType();
    struct TTypeField
    {
        const char* Name;
        TGARecordType Type;
    };
    static const TTypeField typeFields[] = {
        {"IsHeader", gartHeader},
        {"IsSubPrompt", gartSubHeader},
        {"IsTertiary", gartTertiaryHeader},
        {"IsData", gartData},
        {"IsDoubleData", gartPrompt2DataClms},
        {"IsNotation", gartNotation},
        {"Is3Columns", gart3Column},
        {"Is4Columns", gart4Column},
        {"Is5Columns", gart5Column},
        {"IsBudgetPriorityItem", gartBudgetPriority},
        {"IsBudgetCategoryItem", gartBudgetCategory},
        {"IsBudgetItem", gartBudgetItem},
        {"IsTSPContrib", gartTSPContribData},
    };
    for (const TTypeField& f : typeFields)
        if (Is(aField, f.Name))
            return type == f.Type;
    if (Is(aField, "CS_ID"))
        return int(aRecord.GDG());
    if (Is(aField, "RecType"))
        return int(type);
    if (Is(aField, "Header"))
        return aRecord.Header();
    if (Is(aField, "SubHeader"))
        return aRecord.SubHeader();
    if (Is(aField, "Prompt"))
        return aRecord.Prompt();
    if (Is(aField, "Data2"))
        return aRecord.Data2();
    if (Is(aField, "Column1"))
        return aRecord.Column1();
    if (Is(aField, "Column2"))
        return aRecord.Column2();
    if (Is(aField, "Column3"))
        return aRecord.Column3();
    if (Is(aField, "TertiaryHeader"))
        return aRecord.TertiaryHeader();
    if (Is(aField, "Notation"))
        return aRecord.Notation();
    if (Is(aField, "Data"))
        return type == gartData ? QVariant(aRecord.Data()) : QVariant();
    if (Is(aField, "Data1"))
        return type == gartPrompt2DataClms || type == gart4Column || type == gart5Column || type == gartBudgetItem
                   ? QVariant(aRecord.Data())
                   : QVariant();
    if (Is(aField, "NotationBold"))
        return aRecord.NotationBold();
    if (Is(aField, "DrawBottomLine"))
        return aRecord.DrawBottomLine();
    if (Is(aField, "DrawLeftLine"))
        return aRecord.DrawLeftLine();
    if (Is(aField, "DrawRightLine"))
        return aRecord.DrawRightLine();
    if (Is(aField, "IsHeaderRow"))
        return aRecord.IsHeaderRow();
    if (Is(aField, "InnerLines"))
        return aRecord.InnerLines();
    if (Is(aField, "UnderlineValue"))
        return aRecord.UnderlineValue();
    if (Is(aField, "ValueAlignment"))
    {
        // Left 0, right 1, centre 2.
        switch (aRecord.ValueAlignment())
        {
        case taRightJustified: return 1;
        case taCentered: return 2;
        default: return 0;
        }
    }
    if (Is(aField, "PromptWidth"))
        return aRecord.PromptWidth();
    return {};
}

QVariant TdmDBCalcs::GapPersonInfoField(const QString& aField)
{
    const int r = FplGapPersonInfo->RecordIndex();
    if (!InRange(r, FPrintData.PersonInfo().Count()))
        return {};
    return GapPersonInfoValue(*FPrintData.PersonInfo().Items(r), aField);
}

QVariant TdmDBCalcs::DBNormalDataField(const QString& aField)
{
    const int r = FplDBNormalData->RecordIndex();
    if (!InRange(r, FPrintData.DBPrimaryOption().Count()))
        return {};
    const TDBActInfo& info = *FPrintData.DBPrimaryOption().Items(r);
    if (Is(aField, "CS_ID"))
        return int(info.CS());
    if (Is(aField, "FAS"))
        return info.FAS();
    if (Is(aField, "PercentCrediting"))
        return info.PercentCrediting();
    if (Is(aField, "PrePenaltyValue"))
        return info.PrePenaltyValue();
    if (Is(aField, "PenaltyPercent"))
        return info.PenaltyPercent();
    if (Is(aField, "PenaltyValue"))
        return info.PenaltyValue();
    if (Is(aField, "Value"))
        return info.Value();
    if (Is(aField, "MonthsEarly"))
        return info.MonthsEarly();
    if (Is(aField, "ShowPrimaryCalcMethod"))
        return info.ShowPrimaryCalcMethod();
    if (Is(aField, "ShowDBFASLine"))
        return info.ShowDBFASLine();
    if (Is(aField, "ShowYOSForCalc"))
        return info.ShowYOSForCalc() && info.ShowPrimaryCalcMethod();
    if (Is(aField, "ShowPenaltyLine"))
        return info.ShowPenaltyLine();
    if (Is(aField, "ShowDivorceReduct"))
        return info.ShowDivorceReduct();
    if (Is(aField, "DivorceReduct"))
        return Money(info.DivorceReduct());
    if (Is(aField, "ShowReductionLine"))
        return info.ShowReductionLine();
    if (Is(aField, "ReducePrompt"))
        return info.ReducePrompt();
    if (Is(aField, "ReduceValue"))
        return info.ReduceValue();
    if (Is(aField, "AnnualCrediting"))
        return info.ShowYOSForCalc() ? QVariant(info.AnnualCrediting()) : QVariant();
    if (Is(aField, "PrimaryOptionShortName"))
        return info.PrimaryOptionShortName();
    if (Is(aField, "FASName"))
        return info.FASName();
    if (Is(aField, "PercentCreditingName"))
        return info.PercentCreditingName();
    if (Is(aField, "TotalPercentCreditingName"))
        return u"Total "_s + info.PercentCreditingName();
    if (Is(aField, "YOS"))
        return info.YOS();
    if (Is(aField, "UseSSIL"))
        return info.UseSSIL();
    if (Is(aField, "SSIL"))
        return info.SSIL();
    if (Is(aField, "SSILFASBelow"))
        return info.SSILFASBelow();
    if (Is(aField, "SSILFASAbove"))
        return info.SSILFASAbove();
    if (Is(aField, "SSILValueBelow"))
        return info.SSILValueBelow();
    if (Is(aField, "SSILValueAbove"))
        return info.SSILValueAbove();
    if (Is(aField, "SSILTotalValue"))
        return info.SSILTotalValue();
    if (Is(aField, "SSILPercentBelow"))
        return info.SSILPercentBelow();
    if (Is(aField, "SSILPercentAbove"))
        return info.SSILPercentAbove();
    if (Is(aField, "SSILFirstTierCaption"))
        return info.SSILFirstTierCaption();
    if (Is(aField, "FERSSuppActive"))
        return info.FERSSuppActive();
    if (Is(aField, "FERSSuppSSAge62"))
        return Money(info.FERSSuppSSAge62());
    if (Is(aField, "FERSSuppValue"))
        return Money(info.FERSSuppValue());
    if (Is(aField, "FERSSuppYOS"))
        return info.FERSSuppYOS();
    if (Is(aField, "FERSSuppFootnote"))
        return info.FERSSuppFootnote();
    return {};
}

QVariant TdmDBCalcs::DBOptionsField(const QString& aField)
{
    const int r = FplDBOptions->RecordIndex();
    const TDBOptionToPrintList& list = FPrintData.DBOptions();
    if (!InRange(r, list.Count()))
        return {};
    const TDBOptionToPrint& row = *list.Items(r);
    const QString na = u"N/A"_s;
    auto percent = [&row, &na](double aValue) -> QVariant {
        if (row.IsPrimary)
            return na;
        return aValue < 0 ? row.OptionPopupText : FormatTrimmedPercent(aValue, 4);
    };
    if (Is(aField, "CS_ID"))
        return int(row.CS);
    if (Is(aField, "OptionName"))
        return row.Name;
    if (Is(aField, "ShortName"))
        return row.ShortName;
    if (Is(aField, "Description"))
        return row.Description;
    if (Is(aField, "BothPercent"))
        return row.IsPrimary || !list.CalcsUsePercentOfPrimary() ? na : FormatTrimmedPercent(row.BothPercent, 2);
    if (Is(aField, "BothValue"))
        return row.BothValue;
    if (Is(aField, "ClientValue"))
        return row.ClientValue;
    if (Is(aField, "SpouseValue"))
        return row.SpouseValue;
    if (Is(aField, "ClientPercent"))
        return percent(row.ClientPercent);
    if (Is(aField, "SpousePercent"))
        return percent(row.SpousePercent);
    if (Is(aField, "InitialCost"))
        return row.IsPrimary ? na : Money0(row.InitialCost);
    if (Is(aField, "LifetimeCost"))
        return row.IsPrimary ? na : Money0(row.LifetimeCost);
    if (Is(aField, "MonthlySavings"))
        return row.MonthlySavings;
    if (Is(aField, "MonthlySavingsInMonths"))
        return row.MonthlySavingsInMonths;
    if (Is(aField, "MonthlySavingsAfterTax"))
        return row.MonthlySavingsAfterTax;
    if (Is(aField, "MonthlySavingsInMonthsAfterTax"))
        return row.MonthlySavingsInMonthsAfterTax;
    if (Is(aField, "MonthlySavingsPreTax"))
        return row.MonthlySavingsPreTax;
    if (Is(aField, "MonthlySavingsInMonthsPreTax"))
        return row.MonthlySavingsInMonthsPreTax;
    return {};
}

QVariant TdmDBCalcs::DBOptionsGridField(const QString& aField)
{
    const int r = FplDBOptionsGrid->RecordIndex();
    if (!InRange(r, FPrintData.DBOptionGrid().Count()))
        return {};
    const TDBOptionGridRecord& row = *FPrintData.DBOptionGrid().Items(r);
    if (Is(aField, "CS_ID"))
        return int(row.CS);
    if (Is(aField, "Date"))
        return MonthYear(row.Date);
    if (Is(aField, "ClientAge"))
        return row.ClientAge;
    if (Is(aField, "SpouseAge"))
        return row.SpouseAge;
    if (Is(aField, "Option"))
        return row.Option;
    if (Is(aField, "OptionValue"))
        return row.OptionValue;
    return {};
}

QVariant TdmDBCalcs::DCValuesField(const QString& aField)
{
    const int r = FplDCValues->RecordIndex();
    if (!InRange(r, FPrintData.DCData().Count()))
        return {};
    const TDCData& row = *FPrintData.DCData().Items(r);
    if (Is(aField, "CS_ID"))
        return int(row.CS());
    if (Is(aField, "IsHeader"))
        return row.IsHeader();
    if (Is(aField, "Header"))
        return row.Header();
    if (Is(aField, "Prompt"))
        return row.Prompt();
    if (Is(aField, "Value1"))
        return row.Value1();
    if (Is(aField, "Value2"))
        return row.Value2();
    if (Is(aField, "Value3"))
        return row.Value3();
    if (Is(aField, "ValueCount"))
        return row.ValueCount();
    return {};
}

QVariant TdmDBCalcs::NotationsField(const QString& aField)
{
    const int r = FplNotations->RecordIndex();
    const bool known = Is(aField, "CS_ID") || Is(aField, "Number") || Is(aField, "Note");
    if (!known)
        return 1;
    if (!InRange(r, FNotations.size()))
        return {};
    if (Is(aField, "CS_ID"))
        return FNotationPersons[std::size_t(r)];
    if (Is(aField, "Number"))
        return QString::number(r < FClientNotationCount ? r + 1 : r - FClientNotationCount + 1) + u')';
    return FNotations[r];
}

QVariant TdmDBCalcs::RetireYearsField(const QString& aField)
{
    if (Is(aField, "IncomeNeedTitle") || Is(aField, "IncomeSourceTitle"))
        return u"<unassigned>"_s;
    if (Is(aField, "DateTitle"))
        return FGridDisplayValues == rgdvMonthly ? u"Date"_s : u"Year"_s;
    const int r = FplRetireYears->RecordIndex();
    if (!FGridMonthlyValues || !InRange(r, FGridMonthlyValues->Count()))
        return {};
    const TRetireValuesTimePeriod& period = *FGridMonthlyValues->Items(r);
    TRetirePerson* client = PlanPerson(csClient);
    TRetirePerson* spouse = FRetireCalcs.HasSpouse() ? PlanPerson(csSpouse) : nullptr;
    if (Is(aField, "Year"))
        return FGridDisplayValues == rgdvMonthly ? MonthYear(period.Date()) : QString::number(period.Year());
    if (Is(aField, "IncomeNeed"))
        return Money(period.TotalNeed());
    if (Is(aField, "ClientSS"))
        return client && client->SocialSecurity().GetActive()
                   ? Money(period.IncomeByAccountType(csClient, ratSS, {}, {}, rittAfterTax, false))
                   : QVariant();
    if (Is(aField, "ClientPension"))
        return client && PlanType(csClient) != pptNone ? Money(PensionIncome(period, csClient)) : QVariant();
    if (Is(aField, "SpouseSS"))
        return spouse && spouse->SocialSecurity().GetActive()
                   ? Money(period.IncomeByAccountType(csSpouse, ratSS, {}, {}, rittAfterTax, false))
                   : QVariant();
    if (Is(aField, "SpousePension"))
        return spouse && FRetireCalcs.SpouseHasPlan() ? Money(PensionIncome(period, csSpouse)) : QVariant();
    if (Is(aField, "SavingsIncome"))
        return Money(HouseholdIncome(period, ratSavings));
    if (Is(aField, "KnownIncome"))
        return Money(HouseholdIncome(period, ratKnownIncome));
    if (Is(aField, "LumpSumIncome"))
        return Money(HouseholdIncome(period, ratCashInfusion));
    if (Is(aField, "SideFundIncome"))
        return Money(HouseholdIncome(period, ratSideFund));
    if (Is(aField, "OtherSourcesIncome"))
    {
        Currency total;
        for (TRetireAccountType type : {ratSavings, ratKnownIncome, ratCashInfusion, ratSideFund})
            total += HouseholdIncome(period, type);
        return Money(total);
    }
    if (Is(aField, "IncomeShortfall"))
        return Money(period.Shortfall());
    return {};
}

QVariant TdmDBCalcs::DBCostYearsField(const QString& aField)
{
    int cs = 0;
    int option = 0;
    int year = 0;
    const bool found = GetDBCostIndexes(cs, option, year);
    if (Is(aField, "ClientSpouse_ID"))
        return cs;
    if (Is(aField, "YearNo"))
        return found ? year + 1 : 0;
    return {};
}

QVariant TdmDBCalcs::DBCostOptionsField(const QString& aField)
{
    int cs = 0;
    int optionIdx = 0;
    int year = 0;
    if (!GetDBCostIndexes(cs, optionIdx, year))
        return {};
    if (Is(aField, "ClientSpouse_ID"))
        return cs;
    TRetirePerson* person = PlanPerson(cs);
    TDBAccount* db = person ? person->DBAct() : nullptr;
    if (!db || !InRange(optionIdx + 1, db->Options().Count()))
        return {};
    TDBActBaseOption& first = *db->Options().Items(0);
    TDBActBaseOption& option = *db->Options().Items(optionIdx + 1);
    if (Is(aField, "OptionName"))
        return option.ShortName();
    if (Is(aField, "AnnualCost"))
        return OptionYearValue(first, year) - OptionYearValue(option, year);
    if (Is(aField, "TotalCost"))
        return OptionTotal(first) - OptionTotal(option);
    return {};
}

QVariant TdmDBCalcs::TaxBracketsField(const QString& aField)
{
    const int r = FplTaxBracketsThisYear->RecordIndex();
    if (!InRange(r, FAfterTaxIncomeTiers->Count()))
        return {};
    const TAfterTaxIncomeTier& tier = *FAfterTaxIncomeTiers->Items(r);
    if (Is(aField, "TaxBracket"))
        return tier.TaxBracket();
    if (Is(aField, "AfterTaxIncome"))
        return Money(tier.AfterTaxIncome());
    if (Is(aField, "Taxes"))
        return Money(tier.TaxesPaid());
    if (Is(aField, "PercentOfTaxation"))
        return tier.PercentOfTaxation();
    if (Is(aField, "PercentOfIncome"))
        return FormatTrimmedPercent(tier.PercentOfIncome(), 2);
    return {};
}

QVariant TdmDBCalcs::TaxValuesField(const QString& aField)
{
    const TAfterTaxIncomeTiers& tiers = *FAfterTaxIncomeTiers;
    if (tiers.Count() == 0 || FplTaxValuesThisYear->RecordIndex() != 0)
        return {};
    const TAfterTaxIncomeTier& first = *tiers.Items(0);
    if (Is(aField, "AfterTaxIncome"))
        return tiers.TotalAfterTaxIncome();
    if (Is(aField, "FirstTierIncome"))
        return Money(first.AfterTaxIncome());
    if (Is(aField, "FirstTierTaxRate"))
        return first.TaxBracket();
    if (Is(aField, "TopTierCount"))
        return FTopTaxTierCount;
    if (Is(aField, "TaxTierCountDescrip"))
        return FTopTaxTierCount >= 2 ? QString::number(FTopTaxTierCount) : QString();
    if (Is(aField, "TaxTierCountPlural"))
        return FTopTaxTierCount >= 2 ? u"s"_s : QString();
    if (Is(aField, "TopTierIncome"))
        return tiers.TopTiersIncome(FTopTaxTierCount);
    if (Is(aField, "TopTierIncomePercent"))
        return tiers.TopTiersIncomePercent(FTopTaxTierCount);
    if (Is(aField, "TopTierTaxPercent"))
        return tiers.TopTiersTaxPercent(FTopTaxTierCount);
    if (Is(aField, "TopTaxTierTaxes"))
        return tiers.TopTiersTaxes(FTopTaxTierCount);
    if (Is(aField, "LowerTaxTierText"))
        return first.TaxBracket() > 0 ? u"is the lowest tax rate"_s : u"no taxes are being paid in this tier"_s;
    if (Is(aField, "TaxYear"))
        return QString::number(YearOf(Date()));
    if (Is(aField, "UnderstandingClosing"))
        return FTaxWiseUnderstandingClosing;
    return {};
}

QVariant TdmDBCalcs::GapConfigField(const QString& aField)
{
    if (FplGapConfig->RecordIndex() != 0)
        return {};
    TRetireSavingValues& values = FRetireCalcs.RetireValues();
    TRetirePersonBase* client = Person(csClient);
    const TPensionConfig* config = FPensionConfig;
    const TGapReportVertLayout layout = config ? config->ReportVerticalLayout() : grvlNormal;
    auto addSavings = [&values] { return values.CalcMonthlySavingsNeeded(csClient, rtsmNoTaxes, -1, 0); };
    auto addSavingsOneYear = [&]() -> QVariant {
        if (!client || client->YearsUntilRetire() < 1)
            return u"N/A"_s;
        return FormatCurrencyText(Dollars(values.CalcMonthlySavingsNeeded(csClient, rtsmNoTaxes, -1, 1)), 0);
    };
    auto lumpSum = [&values] { return values.GetLumpSumSavingsNeeded(rtsmNoTaxes, true, 0); };

    if (Is(aField, "Disclaimer"))
        return FReportDisclaimer;
    if (Is(aField, "ReportOrder"))
        return config ? int(config->MainReportOrder()) : 0;
    if (Is(aField, "RetireIncomeMethod_ID") || Is(aField, "TaxMethodID"))
        return 0;
    if (Is(aField, "WexcombePlanAdvisory"))
        return false;
    if (Is(aField, "TaxNeutralMethod_ID"))
        return int(values.IncomeModels().IncomeMethod());
    if (Is(aField, "HasSpouse"))
        return FRetireCalcs.HasSpouse();
    if (Is(aField, "SpouseName"))
        return FMaster ? FMaster->ClientSpouseName().trimmed() : QString();
    if (Is(aField, "VertcalSpacingFrac"))
        return layout == grvlTight ? 0.5 : layout == grvlVeryTight ? 0.2 : 1.0;
    if (Is(aField, "OffsetTop") || Is(aField, "OffsetBottom"))
        return layout == grvlTight ? 0.015 : layout == grvlVeryTight ? 0.005 : 0.0313;
    if (Is(aField, "HasShortfall"))
        return values.HasShortfall();
    if (Is(aField, "YearsUntilRetire"))
        return client ? YearsMonthsDescription(false, false, false, client->YearsUntilRetire()).toLower()
                      : QString();
    if (Is(aField, "AddRetireSavings") || Is(aField, "AddMonthlySavings"))
        return Money(addSavings());
    if (Is(aField, "AddRetireSavingsOneYear") || Is(aField, "AddMonthlySavingsOneYear"))
        return addSavingsOneYear();
    if (Is(aField, "CurrRetireSavings") || Is(aField, "CurrMonthlySavings"))
        return Money(values.CurrRetireSavings());
    if (Is(aField, "TotalRetireSavings"))
        return Money(addSavings() + values.CurrRetireSavings());
    if (Is(aField, "CurrSavingsBalance"))
        return Money(values.CurrBalance());
    if (Is(aField, "RetireSavingsBalance"))
        return Money(values.RetireBalance());
    if (Is(aField, "RetireSavingsNeeded"))
        return Money(values.RetireBalance() + lumpSum());
    if (Is(aField, "RetireAddSavingsNeeded"))
        return Money(lumpSum());
    if (Is(aField, "RetireNeedText"))
    {
        TRetireIncomeModels& models = values.IncomeModels();
        const bool dollar = models.UseDollarModel();
        auto* dollars = dynamic_cast<TRetireIncomeDollarModel*>(models.DollarModel());
        auto* percents = dynamic_cast<TRetireIncomePercentModel*>(models.PercentModel());
        auto pct = [](double aValue) { return QString::number(aValue, 'f', 2) + u'%'; };
        if (FRetireCalcs.HasSpouse())
        {
            if (dollar && dollars)
                return u"%1 per month for the first retiree, %2 while both are retired and %3 for the survivor  "
                       u"(all expressed in today's dollars)"_s.arg(Money0(Dollars(dollars->FirstRetireIncome())),
                                                                   Money0(Dollars(dollars->BothRetiredIncome())),
                                                                   Money0(Dollars(dollars->SurvivorIncome())));
            if (!dollar && percents)
                return u"%1 of the the first retiree's income, %2 of your cominbed incomes and %3 for the survivor"_s
                    .arg(pct(percents->FirstRetired()), pct(percents->BothRetired()), pct(percents->Survivor()));
            return QString();
        }
        if (dollar && dollars)
            return u"%1 per month in today\u2019s dollars"_s.arg(Money0(Dollars(dollars->ClientIncome())));
        if (!dollar && percents)
            return u"%1 of your pre-retirement income"_s.arg(pct(percents->FirstRetired()));
        return QString();
    }
    if (Is(aField, "RetireInflation"))
        return QString::number(FRetireCalcs.RetireInflation(), 'f', 2) + u'%';
    if (Is(aField, "HasSpouseDOB"))
        return FRetireCalcs.HasSpouse() || (client && client->SpousesDOBValid());
    if (Is(aField, "RetireChartIncomeAboveNeedMsg"))
        return FRetireYearsChartShowIncomeAboveNeed ? u"Income in Excess of the Need is not Displayed in the Chart"_s
                                                    : QString();
    if (Is(aField, "HasExcessRetireIncome"))
        return values.GetHasExcessIncome();
    if (Is(aField, "ShowAddSavingsNote"))
    {
        if (!FRetireCalcs.HasSpouse() || !client || !Person(csSpouse))
            return false;
        return client->RetireDate() != Person(csSpouse)->RetireDate();
    }
    if (Is(aField, "ClientAddIncomeFrequenceMethod_ID"))
        return config && config->AddSavingsFreq() == asfPrePaycheck && client && client->PayPerYear() != 12 ? 1 : 0;
    if (Is(aField, "ClientPayPerYear"))
        return client ? client->PayPerYear() : 12;
    if (Is(aField, "Descrip"))
        return FOverviewHeader;
    if (Is(aField, "DBGridShowAddSavings"))
        return config && config->DBGridShowAddSavings();
    if (Is(aField, "DBGridShowAddSavingsInMonths"))
        return config && config->DBGridShowAddSavingsInMonths();
    if (Is(aField, "DBGridAddSavingsPosition"))
        return config ? int(config->DBGridAddSavingsPosition()) : 0;
    return {};
}
