#include "paycheck/dmPayCalc.h"

#include "core/Config.h"
#include "core/EmployerSetup.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "database/DBAccess.h"
#include "database/DBEditDataSet.h"
#include "database/DBInit.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "database/Masterdm.h"
#include "database/PersonRecord.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/PayContribChanges.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/TaxTables.h"
#include "paycheck/dmEmployer.h"
#include "platform/fb/FBField.h"
#include "platform/fb/FBTransaction.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString QuickMaxSection = u"QuickMaxOptions"_s;
const QString QuickMax457Section = u"457QuickMaxOptions"_s;
const QString AccountIncKey = u"AccountIncOption"_s;
const QString ProportionIncKey = u"ProportionIncOption"_s;
const QString StatePromptPrefix = u"StateCustomPrompts"_s;
// The state table a paycheck gets when neither the stored one nor an
// employer's can be had.
constexpr int FallbackStateTableID = 78;

// An ordinal stored in an integer column: values outside 0..aMax read as 0.
int Bounded(int aValue, int aMax)
{
    return aValue >= 0 && aValue <= aMax ? aValue : 0;
}

QString Str(const TDBRow& aRow, const QString& aColumn)
{
    const TFBField& f = aRow.Field(aColumn);
    return f.IsNull() ? QString() : f.AsString();
}

void ReadQuickMaxOptions(TPaycheck& aPaycheck, const TMemIniFile& aData)
{
    if (aData.ValueExists(QuickMaxSection, AccountIncKey))
        aPaycheck.SetMaxTSAIncOption(
            TPaycheckQuickMaxIncContrb(Bounded(aData.ReadInteger(QuickMaxSection, AccountIncKey, 0), 3)));
    if (aData.ValueExists(QuickMaxSection, ProportionIncKey))
        aPaycheck.SetMaxTSAIncPropOption(
            TPaycheckQuickMaxPropIncOption(Bounded(aData.ReadInteger(QuickMaxSection, ProportionIncKey, 0), 2)));
    if (aData.ValueExists(QuickMax457Section, AccountIncKey))
        aPaycheck.SetMax457IncOption(
            TPaycheckQuickMaxIncContrb(Bounded(aData.ReadInteger(QuickMax457Section, AccountIncKey, 0), 3)));
    if (aData.ValueExists(QuickMax457Section, ProportionIncKey))
        aPaycheck.SetMax457IncPropOption(
            TPaycheckQuickMaxPropIncOption(Bounded(aData.ReadInteger(QuickMax457Section, ProportionIncKey, 0), 2)));
}

void WriteQuickMaxOptions(const TPaycheck& aPaycheck, TMemIniFile& aData)
{
    if (aPaycheck.MaxTSAIncOption() != 0)
        aData.WriteInteger(QuickMaxSection, AccountIncKey, aPaycheck.MaxTSAIncOption());
    if (aPaycheck.MaxTSAIncPropOption() != 0)
        aData.WriteInteger(QuickMaxSection, ProportionIncKey, aPaycheck.MaxTSAIncPropOption());
}

// The Form W-4 entries that PaycheckInfo and AltPaycheckInfo have no column
// for (Step 3 credits, Step 4(a) other income), kept in the row's Data text
// under their field-table names. A row without them (every row saved before
// they existed) reads 0, the withholding without those steps; a value that
// is no number reads 0 too.
const QString FormW4Section = u"FormW4"_s;

const QStringList& FormW4DataFields()
{
    static const QStringList names{u"FedCredits"_s, u"FedOtherIncome"_s};
    return names;
}

void ReadFormW4(TPaycheck& aPaycheck, const TMemIniFile& aData)
{
    for (const QString& name : FormW4DataFields())
        TPaycheck::Fields().Set(aPaycheck, name, TFieldValue::String(aData.ReadString(FormW4Section, name, {})));
}

void WriteFormW4(const TPaycheck& aPaycheck, TMemIniFile& aData)
{
    for (const QString& name : FormW4DataFields())
    {
        const TFieldValue value = TPaycheck::Fields().Get(aPaycheck, name);
        if (value.ToMoney() != Currency())
            aData.WriteString(FormW4Section, name, value.ToString());
    }
}

// The contribution changes of a scenario are kept in the method that the
// paycheck's primary plan contributions use.
TRetireActDepMethod ContribChangeMethod(const TPaycheck& aPaycheck)
{
    return aPaycheck.TSAContribMethod() == ecmPercent ? radmPercentOfPay : radmDollar;
}

bool HidesLocalTaxes(const TPaycheck& aPaycheck)
{
    return aPaycheck.Employer() && aPaycheck.Employer()->HiddenFields().HideLocalTaxes();
}

// The fields of several lists, in their order.
TFieldList Joined(std::initializer_list<const TFieldList*> aLists)
{
    std::vector<TFieldDef> all;
    for (const TFieldList* list : aLists)
        all.insert(all.end(), list->begin(), list->end());
    return TFieldList(std::move(all));
}

// The row of PaycheckInfo: a person's current paycheck and the person's
// year-to-date figures, with the rules of this module that a column of the
// paycheck alone cannot state.
struct TPaycheckInfoRow
{
    TPaycheck& Paycheck;
    TPaycheckYTDValues& YTD;
    // The stored state table as the module verifies it.
    std::function<int(int)> VerifiedStateTable;

    static const TFields<TPaycheckInfoRow>& Fields();
};

// The row of AltPaycheckInfo: one scenario's paycheck.
struct TAltPaycheckRow
{
    TPaycheck& Paycheck;
};

// What both paycheck tables hold of a paycheck, under the same columns.
TPaycheck& PaycheckOf(TPaycheckInfoRow& aRow)
{
    return aRow.Paycheck;
}

TPaycheck& ScenarioOf(TAltPaycheckRow& aRow)
{
    return aRow.Paycheck;
}

// The deduction items and the contribution whose method picks the stored
// value: a paycheck with percent contributions reads the percent, one with
// dollars the dollar amount (the other follows from it); both are written.
template <class R>
const TFields<R>& ScenarioFields()
{
    using F = TFieldRow<R>;
    static const TFields<R> fields{
        F{u"Sec125Items"_s, [](const R& r) { return QString::fromLatin1(r.Paycheck.Sec125Items().SaveToText()); },
          [](R& r, const QString& aText) { r.Paycheck.Sec125Items().LoadFromText(aText.toLatin1()); }},
        F{u"TSADollar"_s, [](const R& r) { return r.Paycheck.TSADollar(); },
          [](R& r, Currency aValue) {
              if (r.Paycheck.TSAContribMethod() != ecmPercent)
                  r.Paycheck.SetTSADollar(aValue);
          }}
            .Column(u"TSA"_s),
        F{u"TSAPercent"_s, [](const R& r) { return r.Paycheck.TSAPercent(); },
          [](R& r, double aValue) {
              if (r.Paycheck.TSAContribMethod() == ecmPercent)
                  r.Paycheck.SetTSAPercent(aValue);
          }},
        F{u"AfterTaxItems"_s, [](const R& r) { return QString::fromLatin1(r.Paycheck.AfterTaxItems().SaveToText()); },
          [](R& r, const QString& aText) { r.Paycheck.AfterTaxItems().LoadFromText(aText.toLatin1()); }},
    };
    return fields;
}

const TFields<TPaycheckInfoRow>& TPaycheckInfoRow::Fields()
{
    using F = TFieldRow<TPaycheckInfoRow>;
    using R = TPaycheckInfoRow;
    static const TFields<TPaycheckInfoRow> fields{
        F{u"StateTaxTableID"_s, [](const R& r) { return r.Paycheck.StateTaxTableID(); },
          [](R& r, int aID) { r.Paycheck.SetStateTaxTableID(r.VerifiedStateTable(aID)); }}
            .Column(u"ALT_STATE_ID"_s),
        // Stored as chosen; always read as the employer's values.
        F{u"FICAMethod"_s, [](const R& r) { return int(r.Paycheck.FICAMethod()); },
          [](R& r, int) { r.Paycheck.SetFICAMethod(fmUseERValues); }}
            .Column(u"FICAMETHOD_ID"_s),
    };
    return fields;
}

// The columns both tables share, each a paycheck field.
const std::vector<TRecordColumn>& GrossPayColumns()
{
    static const std::vector<TRecordColumn> columns{{u"Income"_s}};
    return columns;
}

const std::vector<TRecordColumn>& FederalTaxColumns()
{
    static const std::vector<TRecordColumn> columns{
        {u"FedStatus"_s}, {u"FedAllow"_s}, {u"FedAddDeduct"_s}, {u"FedAddTx"_s, u"FEDADDTAX"_s}};
    return columns;
}

const std::vector<TRecordColumn>& StateTaxColumns()
{
    static const std::vector<TRecordColumn> columns{{u"StateStatus"_s, u"STSTATUS"_s},
                                                    {u"StateAllow"_s},
                                                    {u"StateAddAllow"_s},
                                                    {u"StateAddTx"_s, u"STADDTAX"_s}};
    return columns;
}

const std::vector<TRecordColumn>& Four57Columns()
{
    static const std::vector<TRecordColumn> columns{{u"Four57Dollar"_s, u"FOUR57"_s}, {u"Four57Percent"_s}};
    return columns;
}

const std::vector<TRecordColumn>& RothTSAColumns()
{
    static const std::vector<TRecordColumn> columns{{u"RothTSADollar"_s}, {u"RothTSAPercent"_s}};
    return columns;
}

const std::vector<TRecordColumn>& Roth457Columns()
{
    static const std::vector<TRecordColumn> columns{{u"Roth457Dollar"_s}, {u"Roth457Percent"_s}};
    return columns;
}

const std::vector<TRecordColumn>& AfterTaxColumns()
{
    static const std::vector<TRecordColumn> columns{{u"AfterTaxValue"_s, u"AFTERTAXDEDUCT"_s}};
    return columns;
}

// PaycheckInfo in three parts, each in the order the setters must run: the
// summer-pay method before its values, the state method and table before
// the status, each contribution's configuration before its amounts; the
// local taxes are read after the first, the pay periods after the second.
// The gross pay is the person row's: its column is written, never read.
struct TPaycheckInfoParts
{
    TFieldList GrossPay, Taxes, Plans, Rates, All;
};

const TPaycheckInfoParts& PaycheckInfoParts()
{
    using R = TPaycheckInfoRow;
    const auto& paycheck = TPaycheck::Fields();
    static const TPaycheckInfoParts parts = [&] {
    TPaycheckInfoParts g;
    g.GrossPay = TRecordMap<R>().Part(&PaycheckOf, paycheck, QString(), GrossPayColumns()).List();
    g.Taxes =
        TRecordMap<R>()
            .Part(&PaycheckOf, paycheck, QString(),
                  {{u"AddIncome"_s},
                   {u"SummerPayMethod"_s, u"SP_METHOD_ID"_s, TColumnKind::Ordinal}})
            .Part([](R& r) -> TSummerPay& { return r.Paycheck.SummerPay(); }, TSummerPay::Fields(), u"SP_"_s,
                  SummerPayColumns())
            .Part(&PaycheckOf, paycheck, QString(),
                  {{u"FedUsePre2020W4"_s, u"FEDUSESPRE2020W4"_s, TColumnKind::Flag},
                   {u"FedMultipleJobs"_s, {}, TColumnKind::Flag}})
            .Part(&PaycheckOf, paycheck, QString(), FederalTaxColumns())
            .Part(&PaycheckOf, paycheck, QString(), {{u"StateMethod"_s, u"STATEMETHOD_ID"_s, TColumnKind::Ordinal}})
            .Own(TPaycheckInfoRow::Fields(), {{u"StateTaxTableID"_s}})
            .Part(&PaycheckOf, paycheck, QString(), StateTaxColumns())
            .List();
    g.Plans =
        TRecordMap<R>()
            .Part(&PaycheckOf, paycheck, QString(),
                  {{u"Sec125"_s}, {u"TSAContribConfig"_s, u"TSACONTRIBCONFIG"_s, TColumnKind::Ordinal}})
            .Own(ScenarioFields<R>(), {{u"TSADollar"_s}, {u"TSAPercent"_s}})
            .Part(&PaycheckOf, paycheck, QString(),
                  {{u"Four57ContribConfig"_s, u"FOUR57CONTRIBCONFIG"_s, TColumnKind::Ordinal}})
            .Part(&PaycheckOf, paycheck, QString(), Four57Columns())
            .Part(&PaycheckOf, paycheck, QString(),
                  {{u"PensionDollar"_s, u"PENSIONPLANDOLLAR"_s}, {u"PensionPercent"_s, u"PENSIONPLANPERCENT"_s}})
            .Part(&PaycheckOf, paycheck, QString(), AfterTaxColumns())
            .Own(ScenarioFields<R>(), {{u"Sec125Items"_s}, {u"AfterTaxItems"_s}})
            .Part(&PaycheckOf, paycheck, QString(),
                  {{u"OverrideERPayPerYear"_s, u"OVERRIDEPAYPERYEAR"_s, TColumnKind::Flag}})
            .List();
    g.Rates =
        TRecordMap<R>()
            .Own(TPaycheckInfoRow::Fields(), {{u"FICAMethod"_s}})
            .Part(&PaycheckOf, paycheck, QString(),
                  {{u"FICARate"_s, u"ALT_FICARATE"_s},
                   {u"MedicareRate"_s, u"ALT_MEDICARERATE"_s},
                   {u"RothTSAContribConfig"_s, u"TSAROTHCONTRIBCONFIG"_s, TColumnKind::Ordinal}})
            .Part(&PaycheckOf, paycheck, QString(), RothTSAColumns())
            .Part(&PaycheckOf, paycheck, QString(),
                  {{u"Roth457ContribConfig"_s, u"FOUR57ROTHCONTRIBCONFIG"_s, TColumnKind::Ordinal}})
            .Part(&PaycheckOf, paycheck, QString(), Roth457Columns())
            .Part([](R& r) -> TPaycheckYTDValues& { return r.YTD; }, TPaycheckYTDValues::Fields(), u"YTD_"_s,
                  {{u"Manual"_s, {}, TColumnKind::Flag},
                   {u"CheckNo"_s},
                   {u"Income"_s},
                   {u"AddIncome"_s},
                   {u"Sec125"_s},
                   {u"TSA"_s},
                   {u"Pension"_s, u"YTD_PRETAXRETIRE"_s},
                   {u"Four57"_s, u"YTD_457"_s},
                   {u"FederalTaxes"_s, u"YTD_FEDTAXES"_s},
                   {u"StateTaxes"_s, u"YTD_STTAXES"_s}})
            .List();
    g.All = Joined({&g.GrossPay, &g.Taxes, &g.Plans, &g.Rates});
    return g;
    }();
    return parts;
}

const TFieldList& PaycheckInfoColumns()
{
    return PaycheckInfoParts().All;
}

// AltPaycheckInfo, in groups: the employer decides which groups a scenario
// reads (a hidden plan or tax keeps the current paycheck's values).
struct TAltPaycheckGroups
{
    TFieldList Pay, Four57, Federal, State, RothTSA, Roth457, AfterTax, All;
};

const TAltPaycheckGroups& AltPaycheckGroups()
{
    using R = TAltPaycheckRow;
    const auto& paycheck = TPaycheck::Fields();
    auto map = [&](const std::vector<TRecordColumn>& aColumns) {
        return TRecordMap<R>().Part(&ScenarioOf, paycheck, QString(), aColumns).List();
    };
    static const TAltPaycheckGroups groups = [&] {
        TAltPaycheckGroups g{
            TRecordMap<R>()
                .Part(&ScenarioOf, paycheck, QString(), GrossPayColumns())
                .Part(&ScenarioOf, paycheck, QString(), {{u"AddIncome"_s}, {u"Sec125"_s}})
                .Own(ScenarioFields<R>(), {{u"Sec125Items"_s}, {u"TSADollar"_s}, {u"TSAPercent"_s}})
                .List(),
            map(Four57Columns()),
            map(FederalTaxColumns()),
            map(StateTaxColumns()),
            map(RothTSAColumns()),
            map(Roth457Columns()),
            TRecordMap<R>()
                .Part(&ScenarioOf, paycheck, QString(), AfterTaxColumns())
                .Own(ScenarioFields<R>(), {{u"AfterTaxItems"_s}})
                .List(),
            {}};
        g.All = Joined({&g.Pay, &g.Four57, &g.Federal, &g.State, &g.RothTSA, &g.Roth457, &g.AfterTax});
        return g;
    }();
    return groups;
}

// A person's annual values in PaycheckFederalInfo, aPerson "CLIENT" or
// "SPOUSE": <aPerson>ANNUALINCOME ..., the flag INCLUDE<aPerson>ANNUAL.
std::vector<TRecordColumn> AnnualColumns(const QString& aPerson)
{
    return {{u"Include"_s, u"INCLUDE"_s + aPerson + u"ANNUAL"_s, TColumnKind::Flag},
            {u"Income"_s},
            {u"FederalTaxes"_s, aPerson + u"ANNUALFEDTAXES"_s},
            {u"StateTaxes"_s}};
}

// PaycheckFederalInfo: the household's Form 1040 values and the parts that
// hold the return's line items, each part under its column prefix.
const TFieldList& FederalColumns()
{
    using C = TFed1040Calcs;
    static const TFieldList columns =
        TRecordMap<C>()
            .Own(C::Fields(),
                 {{u"FedStatusAbbr"_s},
                  {u"TaxCreditLimited"_s, u"TAXCREDIT"_s},
                  {u"TaxCreditUnLimited"_s, u"TAXCREDIT_UNLIMITED"_s},
                  {u"QuarterlyPayments"_s},
                  {u"UseYTD"_s, u"USEYTDVALUES"_s, TColumnKind::Flag}})
            .Part(&C::ScheduleA, TFedSchedA::Fields(), u"SCHA_"_s,
                  {{u"MedicalDental"_s, u"SCHA_MEDICAL"_s},
                   {u"RealEstateTaxes"_s},
                   {u"OtherTaxes"_s},
                   {u"Mortgage"_s},
                   {u"OtherMortgage"_s},
                   {u"Points"_s},
                   {u"Interest"_s},
                   {u"OtherInterest"_s},
                   {u"Charity"_s},
                   {u"Theft"_s},
                   {u"JobExpenses"_s, u"SCHA_JOB"_s},
                   {u"OtherDeductions"_s, u"SCHA_MISC"_s}})
            .Part(&C::AdjIncome, TAdjToIncome::Fields(), u"ADJ_"_s,
                  {{u"IRA"_s},
                   {u"StudentLoan"_s},
                   {u"MSA"_s},
                   {u"MovingExpense"_s},
                   {u"SelfEmployTax"_s, u"ADJ_SELFEMPLOYMENTTAX"_s},
                   {u"SelfEmployIns"_s, u"ADJ_SELFEMPLOYMENTINS"_s},
                   {u"QualfiedPlans"_s, u"ADJ_QUALIFIEDPLANS"_s},
                   {u"EarlyWIthdrawlPenalty"_s, u"ADJ_EARLYWITHDRAWL"_s},
                   {u"Alimony"_s},
                   {u"TeacherJobExpenses"_s, u"ADJ_TEACHERJOBEXP"_s}})
            .Part(&C::AddIncome, TFedAddIncome::Fields(), u"ADDINC_"_s,
                  {{u"Interest"_s},
                   {u"Dividend"_s},
                   {u"Refunds"_s},
                   {u"Alimony"_s},
                   {u"Business"_s},
                   {u"CapitalGains"_s},
                   {u"Unreported"_s},
                   {u"IRADist"_s},
                   {u"PensionDist"_s},
                   {u"Rents"_s},
                   {u"Other"_s}})
            .Part(&C::ClientAnnual, TFederalAnnualValues::Fields(), u"CLIENTANNUAL"_s, AnnualColumns(u"CLIENT"_s))
            .Part(&C::SpouseAnnual, TFederalAnnualValues::Fields(), u"SPOUSEANNUAL"_s, AnnualColumns(u"SPOUSE"_s))
            .List();
    return columns;
}

// aFirst, then every default whose column aFirst does not name (the
// adapter writes the first value of a column it meets twice).
TDBDefaults WithDefaults(TDBDefaults aFirst, const TDBDefaults& aDefaults)
{
    aFirst.insert(aFirst.end(), aDefaults.begin(), aDefaults.end());
    return aFirst;
}

// The new-row defaults of PaycheckInfo and PaycheckFederalInfo as the
// stored-table check reads them (their columns; the values are those of
// the settings' defaults).
const TDBDefaults& PaycheckInfoCheckDefaults()
{
    static const TDBDefaults defaults = TPaycheckInfoInit::Defaults({});
    return defaults;
}

const TDBDefaults& FederalInfoCheckDefaults()
{
    static const TDBDefaults defaults = TPaycheckFederalInfoInit::Defaults();
    return defaults;
}

const TDBDefaults& NoDefaults()
{
    static const TDBDefaults none;
    return none;
}

}   // namespace

QString TdmPayCalc::AltPaycheckColumns()
{
    return u"Scenario_Id,"_s + RecordColumns(AltPaycheckGroups().All) + u",Data"_s;
}

void RegisterPaycheckStoredTables()
{
    RegisterStoredTable({u"PaycheckInfo"_s, &PaycheckInfoColumns, &PaycheckInfoCheckDefaults});
    RegisterStoredTable({u"AltPaycheckInfo"_s, []() -> const TFieldList& { return AltPaycheckGroups().All; },
                         &NoDefaults});
    RegisterStoredTable({u"PaycheckFederalInfo"_s, &FederalColumns, &FederalInfoCheckDefaults});
}

TdmPayCalc::TdmPayCalc(TdmMaster& aMaster, const TdmEmployer& aEmployers)
    : FMaster(aMaster), FdmEmployer(aEmployers), FEmployers(std::make_unique<TEmployers>())
{
    FERSetup = GetConfigAs<TEmployerSetup>(u"Employer"_s);
    if (!FERSetup)
    {
        FOwnERSetup = std::make_unique<TEmployerSetup>(nullptr);
        FERSetup = FOwnERSetup.get();
    }
    for (int cs = csClient; cs <= csSpouse; ++cs)
    {
        FStateCustomPromptData[cs] = std::make_unique<TMemIniFile>();
        for (auto& paycheck : FPaychecks[cs])
            paycheck = std::make_unique<TPaycheck>();
        FPaychecks[cs][pitMaximum]->SetAlwaysMaxTSA(true);
    }
    TPaycheckCalcs checks{};
    for (int cs = csClient; cs <= csSpouse; ++cs)
        for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
            checks[cs][t] = FPaychecks[cs][t].get();
    FFederal = std::make_unique<TFed1040Calcs>(checks);
}

TdmPayCalc::~TdmPayCalc()
{
    // The returns point at the paychecks and the paychecks at the
    // employers: they go in that order.
    FFederal.reset();
    for (int cs = csSpouse; cs >= csClient; --cs)
        for (int t = PaycheckIllustrationTypeCount - 1; t >= 0; --t)
            FPaychecks[cs][t].reset();
}

TDBAccess& TdmPayCalc::DB() const
{
    return FMaster.DBAccess();
}

TPaycheckYTDValues& TdmPayCalc::YTDValues(TClientSpouse aCS) const
{
    return FFederal->YTDValues(aCS);
}

int TdmPayCalc::PersonID(TClientSpouse aCS) const
{
    return FMaster.GetPersonID(aCS);
}

// ---------------------------------------------------------------------------
// Look-ups

bool TdmPayCalc::HasPaycheckData(TClientSpouse aCS)
{
    if (aCS == csSpouse && !FMaster.HasSpouse())
        return false;
    return DB().SelectValue(u"select count(*) from PaycheckInfo where Person_Id=:Person_Id"_s,
                            {{u"Person_Id"_s, PersonID(aCS)}})
               .toInt() > 0;
}

bool TdmPayCalc::PaycheckExists(TClientSpouse aCS)
{
    return DB()
        .SelectRow(u"select Paycheck_Id from PaycheckInfo where Person_Id=:Person_Id"_s,
                   {{u"Person_Id"_s, PersonID(aCS)}})
        .has_value();
}

TEmployer* TdmPayCalc::GetEmployer(int aID)
{
    if (TEmployer* loaded = FEmployers->GetByID(aID))
        return loaded;
    int id = 0;
    if (FdmEmployer.EmployerIDExists(aID))
        id = aID;
    else if (FERSetup->UseDefaultER())
        id = FdmEmployer.DefaultEmployerID();
    if (id <= 0)
        return nullptr;
    if (TEmployer* loaded = FEmployers->GetByID(id))
        return loaded;
    TEmployer* employer = FEmployers->Add();
    FdmEmployer.LoadEmployer(id, *employer);
    return employer;
}

int TdmPayCalc::VerifiedStateTableID(int aStoredID)
{
    const int valid = TaxTables().ValidTaxTableID(aStoredID);
    if (TaxTables().GetStateIDValid(valid))
        return valid;
    if (FdmEmployer.EmployerIDExists(FERSetup->DefaultEmployer()))
        if (const TEmployer* employer = GetEmployer(FERSetup->DefaultEmployer()))
            return employer->StateTaxTableID();
    if (FEmployers->Count() > 0)
        return (*FEmployers)[0]->StateTaxTableID();
    return FallbackStateTableID;
}

QString TdmPayCalc::GetLocalTaxesDefaultStr(const TEmployerLocalTaxes& aLocalTaxes)
{
    if (!aLocalTaxes.HasClientPrompts())
        return QString();
    TMemIniFile ini;
    for (int i = 0; i < aLocalTaxes.Count(); ++i)
        if (const TEmployerLocalTax* tax = aLocalTaxes[i]; tax->PromptUser())
            ini.WriteFloat(u"LocalTax"_s, tax->TaxName(), tax->Value());
    return ini.Text();
}

QString TdmPayCalc::GetStateCustomPromptSectionName(TClientSpouse /*aCS*/, const QString& aSuffix, int aID)
{
    QString name = StatePromptPrefix + aSuffix + u'_';
    if (aID > 0)
        name += QString::number(aID);
    return name;
}

QString TdmPayCalc::GetStateCustomPromptStr(TClientSpouse aCS) const
{
    return FStateCustomPromptData[aCS]->Text();
}

bool TdmPayCalc::SpouseVisible() const
{
    return FHasSpousePaycheck && FPaychecks[csSpouse][pitCurrent]->Employer() != nullptr;
}

// ---------------------------------------------------------------------------
// Scenarios and employers

void TdmPayCalc::ResetCalcedPaychecks(TClientSpouse aCS)
{
    const TPaycheck& current = *FPaychecks[aCS][pitCurrent];
    for (int t = pitMaximum; t <= pitPartialYear; ++t)
        FPaychecks[aCS][t]->Assign(current);
}

void TdmPayCalc::InvalidatePaychecks()
{
    for (auto& person : FPaychecks)
        for (auto& paycheck : person)
            paycheck->Invalidate();
}

void TdmPayCalc::AssignNewEmployerFile(TClientSpouse aCS, int aEmployerID)
{
    TEmployer* employer = GetEmployer(aEmployerID);
    if (!employer)
        return;
    TPaycheck& current = *FPaychecks[aCS][pitCurrent];
    current.SetEmployer(employer);
    if (!current.OverrideERPayPerYear())
        current.SetPayPerYear(employer->PayPerYear());
    ResetCalcedPaychecks(aCS);
}

void TdmPayCalc::EmployerFileChanged(int aEmployerID)
{
    TEmployer* employer = FEmployers->GetByID(aEmployerID);
    if (!employer)
        return;
    FdmEmployer.LoadEmployer(aEmployerID, *employer);
    for (int cs = csClient; cs <= csSpouse; ++cs)
    {
        if (cs == csSpouse && !FHasSpousePaycheck)
            continue;
        if (FPaychecks[cs][pitCurrent]->Employer() != employer)
            continue;
        // Setting the employer again makes each paycheck take the reloaded
        // values.
        for (auto& paycheck : FPaychecks[cs])
        {
            paycheck->SetEmployer(nullptr);
            paycheck->SetEmployer(employer);
        }
    }
}

void TdmPayCalc::CustomPlansChanged(bool& aUpdateDisplay)
{
    aUpdateDisplay = false;
    for (int i = 0; i < FEmployers->Count(); ++i)
        if (TEmployer* employer = (*FEmployers)[i]; employer->UsesCustomPlan())
            employer->LoadCustomPlans();
    for (int cs = csClient; cs <= csSpouse; ++cs)
    {
        if (cs == csSpouse && !FHasSpousePaycheck)
            continue;
        const TEmployer* employer = FPaychecks[cs][pitCurrent]->Employer();
        if (!employer || !employer->UsesCustomPlan())
            continue;
        for (auto& paycheck : FPaychecks[cs])
            paycheck->Invalidate();
        aUpdateDisplay = true;
    }
}

// ---------------------------------------------------------------------------
// State custom prompts

void TdmPayCalc::ReadStateCustomPrompts(TClientSpouse aCS, const TMemIniFile& aData)
{
    QStringList kept;
    QString section;
    bool inPrompts = false;
    bool headerWritten = false;
    for (const QString& line : aData.GetStrings())
    {
        if (line.startsWith(u'[') && line.endsWith(u']'))
        {
            section = line.mid(1, line.size() - 2);
            inPrompts = section.startsWith(StatePromptPrefix, Qt::CaseInsensitive);
            headerWritten = false;
            continue;
        }
        if (!inPrompts)
            continue;
        // A line without a name or without "=" is dropped, and so is one
        // whose name or value is empty once trimmed.
        const int eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (name.isEmpty() || value.isEmpty())
            continue;
        if (!headerWritten)
        {
            kept << u'[' + section + u']';
            headerWritten = true;
        }
        kept << name + u'=' + value;
    }
    FStateCustomPromptData[aCS]->SetStrings(kept);
}

QString TdmPayCalc::WithStateCustomPrompts(TClientSpouse aCS, const TMemIniFile& aData) const
{
    TMemIniFile rest;
    rest.SetText(aData.Text());
    QStringList sections;
    rest.ReadSections(sections);
    for (const QString& s : sections)
        if (s.startsWith(StatePromptPrefix, Qt::CaseInsensitive))
            rest.EraseSection(s);
    return rest.Text() + u"\r\n"_s + FStateCustomPromptData[aCS]->Text();
}

// ---------------------------------------------------------------------------
// Loading

void TdmPayCalc::LoadClient()
{
    if (FDataLoaded)
        return;
    LoadPaycheck(csClient);
    FHasSpousePaycheck = FMaster.HasSpouse() && PaycheckExists(csSpouse);
    if (FHasSpousePaycheck)
        LoadPaycheck(csSpouse);
    FFederal->SetIncludeSpousePaycheck(FHasSpousePaycheck);
    LoadFederal();
    FDataLoaded = true;
}

void TdmPayCalc::LoadPrimaryPaycheck(TClientSpouse aCS, TPaycheck& aPaycheck)
{
    TMemIniFile data;
    ReadPaycheckRow(aCS, aPaycheck, data, nullptr, false);
}

void TdmPayCalc::LoadPaycheck(TClientSpouse aCS)
{
    if (!HasPaycheckData(aCS))
        InsertNewPaycheck(aCS);
    TMemIniFile data;
    ReadPaycheckRow(aCS, *FPaychecks[aCS][pitCurrent], data, &YTDValues(aCS), true);
    ResetCalcedPaychecks(aCS);
    ReadQuickMaxOptions(*FPaychecks[aCS][pitMaximum], data);
    LoadAltPaychecks(aCS);
}

bool TdmPayCalc::ReadPaycheckRow(TClientSpouse aCS, TPaycheck& aPaycheck, TMemIniFile& aData, TPaycheckYTDValues* aYTD,
                                 bool aReadPrompts)
{
    TPersonRecord person;
    ReadRecord(FMaster.GetCSDataset(aCS), &person, PersonPayFields().All, TNullValues::AsZero);
    TPaycheckYTDValues unused;
    TPaycheckInfoRow row{aPaycheck, aYTD ? *aYTD : unused, [this](int aID) { return VerifiedStateTableID(aID); }};
    const TPaycheckInfoParts& parts = PaycheckInfoParts();
    bool found = false;
    DB().ForEachRow(
        u"select first 1 Paycheck_Id,Employer_Id,Data,"_s + RecordColumns(parts.All) +
            u" from PaycheckInfo where Person_Id=:Person_Id"_s,
        {{u"Person_Id"_s, PersonID(aCS)}}, [&](const TDBRow& r) {
            found = true;
            TPaycheck& p = aPaycheck;
            // From the person row.
            p.SetIncome(person.PaycheckValue);
            p.SetDOB(person.DOB);
            p.SetDOE(person.DOE);
            p.SetProfitSharingClassTSA(person.ProfitSharingClassTSA);
            p.SetProfitSharingClass457(person.ProfitSharingClass457);

            aData.SetText(Str(r, u"DATA"_s));
            p.SetPaycheckID(r.Field(0).AsInteger());
            // The employer first: its plan values are the paycheck's until
            // the stored ones are read.
            p.SetEmployer(GetEmployer(r.Field(1).AsInteger()));
            ReadRecord(r, &row, parts.Taxes, TNullValues::AsZero);
            ReadFormW4(p, aData);
            if (aReadPrompts)
                ReadStateCustomPrompts(aCS, aData);
            if (!HidesLocalTaxes(p))
                p.LocalTaxes().LoadFromINIFile(aData);
            ReadRecord(r, &row, parts.Plans, TNullValues::AsZero);
            if (p.OverrideERPayPerYear())
                p.SetPayPerYear(person.PayPerYear);
            else if (p.Employer())
                p.SetPayPerYear(p.Employer()->PayPerYear());
            ReadRecord(r, &row, parts.Rates, TNullValues::AsZero);
        });
    return found;
}

void TdmPayCalc::LoadAltPaychecks(TClientSpouse aCS)
{
    const int paycheckID = FPaychecks[aCS][pitCurrent]->PaycheckID();
    const TAltPaycheckGroups& groups = AltPaycheckGroups();
    DB().ForEachRow(u"select Scenario_Id,Data,"_s + RecordColumns(groups.All) +
                        u" from AltPaycheckInfo where Paycheck_Id=:Paycheck_Id"_s,
                    {{u"Paycheck_Id"_s, paycheckID}}, [&](const TDBRow& r) {
                        const int scenario = r.Field(0).AsInteger();
                        if (scenario < 1 || scenario > 4)
                            return;
                        TPaycheck& p = *FPaychecks[aCS][scenario + 1];
                        TAltPaycheckRow row{p};
                        const TEmployer* employer = p.Employer();
                        auto read = [&](const TFieldList& aGroup) {
                            ReadRecord(r, &row, aGroup, TNullValues::AsZero);
                        };
                        read(groups.Pay);
                        if (employer && employer->Show457())
                            read(groups.Four57);
                        read(groups.Federal);
                        if (!employer || !employer->HiddenFields().HideStateTaxes())
                            read(groups.State);
                        if (employer && employer->ShowTSARoth())
                            read(groups.RothTSA);
                        if (employer && employer->Show457Roth())
                            read(groups.Roth457);
                        read(groups.AfterTax);
                        TMemIniFile data;
                        data.SetText(Str(r, u"Data"_s));
                        ReadQuickMaxOptions(p, data);
                        ReadFormW4(p, data);
                        p.ContribChanges().LoadFromIniFile(data, ContribChangeMethod(p));
                    });
}

// ---------------------------------------------------------------------------
// New rows

void TdmPayCalc::InsertNewPaycheck(TClientSpouse aCS)
{
    // A default employer that EmployerInfo lacks gives way to the records'
    // own default first.
    const int defaultEmployer = FERSetup->VerifyDefaultEmployer(FdmEmployer);
    TPaycheckEmployerDefaults employerDefaults;
    const bool withEmployer = FERSetup->UseDefaultER() && defaultEmployer > 0;
    if (withEmployer)
    {
        TEmployer employer;
        FdmEmployer.LoadEmployer(defaultEmployer, employer);
        employerDefaults.StateTaxTableID = employer.StateTaxTableID();
        employerDefaults.LocalTaxesDefault = GetLocalTaxesDefaultStr(employer.LocalTaxes());
    }
    TGivenOrOwnTransaction scope(DB().IBConn(), nullptr);
    const TDBDefaults columns =
        WithDefaults({{u"EMPLOYER_ID"_s, withEmployer ? TFieldValue::Int(defaultEmployer) : TFieldValue()},
                      {u"FEDSTATUS"_s, TFieldValue::String(u"Married"_s)},
                      {u"STSTATUS"_s, TFieldValue::String(u"Married"_s)}},
                     TPaycheckInfoInit::Defaults(employerDefaults));
    InsertRecord(DB().IBConn(), u"PaycheckInfo"_s, nullptr, TFieldList(), columns,
                 {{u"Person_Id"_s, PersonID(aCS)}, {u"Paycheck_Id"_s, DB().NextID(u"GEN_PAYCHECK_ID"_s, scope.Tx())}},
                 scope.Tx());
    scope.Done();
}

// ---------------------------------------------------------------------------
// Saving

void TdmPayCalc::SaveClient()
{
    // Before loading, the paychecks are empty: saving them would write
    // blanks over the client's stored pay.
    if (!FDataLoaded)
        return;
    SavePaycheck(csClient);
    if (FHasSpousePaycheck)
        SavePaycheck(csSpouse);
    SaveFederal();
}

// ---------------------------------------------------------------------------
// The federal row

void TdmPayCalc::LoadFederal()
{
    const int clientID = FMaster.ClientID();
    // Until the household picks a filing status, the return files as the
    // client's W-4 withholds; a status already stored is kept.
    const QString w4Status = Fed1040StatusOfW4(FPaychecks[csClient][pitCurrent]->FedStatus());
    if (!DB().SelectRow(u"select Client_ID from PaycheckFederalInfo where Client_Id=:Client_Id"_s,
                        {{u"Client_Id"_s, clientID}}))
    {
        TGivenOrOwnTransaction scope(DB().IBConn(), nullptr);
        InsertRecord(DB().IBConn(), u"PaycheckFederalInfo"_s, nullptr, TFieldList(),
                     WithDefaults({{u"FEDSTATUSABBR"_s, TFieldValue::String(w4Status)}},
                                  TPaycheckFederalInfoInit::Defaults()),
                     {{u"Client_Id"_s, clientID},
                      {u"PaycheckFederal_Id"_s, DB().NextID(u"GEN_PAYCHECKFEDERAL_ID"_s, scope.Tx())}},
                     scope.Tx());
        scope.Done();
    }
    DB().ForEachRow(u"select first 1 "_s + RecordColumns(FederalColumns()) +
                        u" from PaycheckFederalInfo where Client_Id=:Client_Id"_s,
                    {{u"Client_Id"_s, clientID}}, [&](const TDBRow& r) {
                        ReadRecord(r, static_cast<void*>(FFederal.get()), FederalColumns(), TNullValues::AsZero);
                    });
    if (FFederal->FedStatusAbbr().trimmed().isEmpty())
        FFederal->SetFedStatusAbbr(w4Status);
}

void TdmPayCalc::SaveFederal()
{
    const int clientID = FMaster.ClientID();
    TGivenOrOwnTransaction scope(DB().IBConn(), nullptr);
    const auto row = DB().SelectRow(u"select PaycheckFederal_Id from PaycheckFederalInfo where Client_Id=:Client_Id"_s,
                                    {{u"Client_Id"_s, clientID}}, scope.Tx());
    const TDBDefaults columns = WithDefaults(
        {{u"FEDERALEXEMPTIONS"_s, TFieldValue::Int(1)}, {u"Client_Id"_s, TFieldValue::Int(clientID)}},
        TPaycheckFederalInfoInit::Defaults());
    if (row)
        UpdateRecord(DB().IBConn(), u"PaycheckFederalInfo"_s, FFederal.get(), FederalColumns(), columns,
                     {{u"PaycheckFederal_Id"_s, row->at(0).toInt()}}, scope.Tx());
    else
        InsertRecord(DB().IBConn(), u"PaycheckFederalInfo"_s, FFederal.get(), FederalColumns(), columns,
                     {{u"PaycheckFederal_Id"_s, DB().NextID(u"GEN_PAYCHECKFEDERAL_ID"_s, scope.Tx())}}, scope.Tx());
    scope.Done();
}

void TdmPayCalc::WritePersonRow(TClientSpouse aCS, const TPaycheck& aPaycheck)
{
    TDBEditDataSet& ds = FMaster.GetCSDataset(aCS);
    if (!ds.Active() || ds.IsEmpty())
        return;
    TPersonRecord person;
    person.PaycheckValue = aPaycheck.Income();
    person.PayPerYear = aPaycheck.PayPerYear();
    person.DOB = aPaycheck.DOB();
    person.DOE = aPaycheck.DOE() <= 0 ? 0 : aPaycheck.DOE();
    person.ProfitSharingClassTSA = aPaycheck.ProfitSharingClassTSA();
    person.ProfitSharingClass457 = aPaycheck.ProfitSharingClass457();
    const TPersonPayFields& fields = PersonPayFields();
    WriteRecord(ds, &person, fields.Pay, TNullColumns::Written);
    if (aPaycheck.OverrideERPayPerYear())
        WriteRecord(ds, &person, fields.PayPerYear, TNullColumns::Written);
    WriteRecord(ds, &person, fields.Kept);
    WriteRecord(ds, &person, fields.Employment, TNullColumns::ZeroIsNull, TZeroDates::AsNull);
    // The person row is the master's; what this module changed in it is
    // stored with the paycheck, not left for a later save that may not come.
    if (ds.State() == dsEdit)
        ds.Post();
}

void TdmPayCalc::SavePaycheck(TClientSpouse aCS)
{
    if (!HasPaycheckData(aCS))
        InsertNewPaycheck(aCS);
    TPaycheck& p = *FPaychecks[aCS][pitCurrent];
    WritePersonRow(aCS, p);

    TGivenOrOwnTransaction scope(DB().IBConn(), nullptr);
    int paycheckID = p.PaycheckID();
    const bool exists = DB().SelectRow(u"select Paycheck_Id from PaycheckInfo where Paycheck_Id=:Paycheck_Id"_s,
                                       {{u"Paycheck_Id"_s, paycheckID}}, scope.Tx())
                            .has_value();
    TMemIniFile data;
    if (!HidesLocalTaxes(p))
        p.LocalTaxes().SaveToINIFile(data);
    WriteQuickMaxOptions(*FPaychecks[aCS][pitMaximum], data);
    WriteFormW4(p, data);
    // A paycheck without an employer keeps the settings' default employer,
    // or none.
    TDBDefaults columns{{u"DATA"_s, TFieldValue::String(WithStateCustomPrompts(aCS, data))},
                        {u"Person_Id"_s, TFieldValue::Int(PersonID(aCS))}};
    if (p.Employer())
        columns.push_back({u"EMPLOYER_ID"_s, TFieldValue::Int(p.Employer()->EmployerID())});
    else if (!FERSetup->UseDefaultER())
        columns.push_back({u"EMPLOYER_ID"_s, TFieldValue()});
    columns = WithDefaults(std::move(columns), TPaycheckInfoInit::Defaults({}));
    TPaycheckInfoRow row{p, YTDValues(aCS), {}};
    if (exists)
        UpdateRecord(DB().IBConn(), u"PaycheckInfo"_s, &row, PaycheckInfoColumns(), columns,
                     {{u"Paycheck_Id"_s, paycheckID}}, scope.Tx());
    else
    {
        paycheckID = DB().NextID(u"GEN_PAYCHECK_ID"_s, scope.Tx());
        InsertRecord(DB().IBConn(), u"PaycheckInfo"_s, &row, PaycheckInfoColumns(), columns,
                     {{u"Paycheck_Id"_s, paycheckID}}, scope.Tx());
    }

    for (auto& paycheck : FPaychecks[aCS])
        paycheck->SetPaycheckID(paycheckID);
    for (int t = pitProposed1; t <= pitPartialYear; ++t)
        WriteAltPaycheck(*scope.Tx(), aCS, TPaycheckIllustrationType(t));
    scope.Done();
}

void TdmPayCalc::WriteAltPaycheck(TFBTransaction& aTx, TClientSpouse aCS, TPaycheckIllustrationType aType)
{
    TPaycheck& p = *FPaychecks[aCS][aType];
    const int scenario = aType - 1;
    const auto row = DB().SelectRow(
        u"select AltPaycheck_Id from AltPaycheckInfo where Paycheck_Id=:Paycheck_Id and Scenario_Id=:Scenario_Id"_s,
        {{u"Paycheck_Id"_s, p.PaycheckID()}, {u"Scenario_Id"_s, scenario}}, &aTx);
    TMemIniFile data;
    WriteQuickMaxOptions(p, data);
    WriteFormW4(p, data);
    p.ContribChanges().SaveToINIFile(data, ContribChangeMethod(p));
    const TDBDefaults columns{{u"Scenario_Id"_s, TFieldValue::Int(scenario)},
                              {u"Data"_s, TFieldValue::String(data.Text())},
                              {u"Paycheck_Id"_s, TFieldValue::Int(p.PaycheckID())}};
    TAltPaycheckRow altRow{p};
    const TFieldList& fields = AltPaycheckGroups().All;
    if (row)
        UpdateRecord(DB().IBConn(), u"AltPaycheckInfo"_s, &altRow, fields, columns,
                     {{u"AltPaycheck_Id"_s, row->at(0).toInt()}}, &aTx);
    else
        InsertRecord(DB().IBConn(), u"AltPaycheckInfo"_s, &altRow, fields, columns,
                     {{u"AltPaycheck_Id"_s, DB().NextID(u"GEN_ALTPAYCHECK_ID"_s, &aTx)}}, &aTx);
}

// ---------------------------------------------------------------------------
// The spouse's paycheck

void TdmPayCalc::SetHasSpousePaycheck(bool aValue)
{
    if (aValue)
    {
        if (!FMaster.HasSpouse())
            FMaster.AddPerson(csSpouse);
        if (!HasPaycheckData(csSpouse))
        {
            InsertNewPaycheck(csSpouse);
            LoadPaycheck(csSpouse);
        }
    }
    else if (FMaster.HasSpouse())
        DB().Exec(u"delete from PaycheckInfo where Person_Id=:Person_Id"_s, {{u"Person_Id"_s, PersonID(csSpouse)}});
    FHasSpousePaycheck = aValue;
    FFederal->SetIncludeSpousePaycheck(aValue);
}
