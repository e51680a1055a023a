#include "paycheck/dmEmployer.h"

#include "core/Config.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "database/DBAccess.h"
#include "database/DBInit.h"
#include "database/DBQuery.h"
#include "database/NameLength.h"
#include "paycheck/Employer.h"
#include "paycheck/PaySetup.h"
#include "paycheck/TaxTables.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// ---------------------------------------------------------------- the columns

// How one column of EmployerInfo is read into an employer and written from
// it. A column without a reader is not read; one without a writer is left
// to the save's caller (the key) or only copied.
struct TERColumn
{
    QString Column;
    std::function<void(TEmployer&, const QVariant&, const TValidStateTable&)> Load;
    std::function<QVariant(const TEmployer&)> Save;
};

QString FlagText(bool aValue)
{
    return aValue ? u"T"_s : u"F"_s;
}

// Only exactly "T" is true: "t", other text and null are false.
bool FlagValue(const QVariant& aValue)
{
    return !aValue.isNull() && aValue.toString() == u"T"_s;
}

// How a field-table value is stored.
enum class TStoredAs
{
    Value,   // the value of its kind (null reads as the kind's zero)
    Flag     // a Boolean as "T"/"F"
};

// A column that is a row of the field table of T, the employer itself or
// one of its parts. An enumeration read outside its names takes
// aOutOfRange.
template <class T>
TERColumn FieldColumn(const QString& aColumn, T& (*aPart)(const TEmployer&), const TFields<T>& aFields,
                      const QString& aName, TStoredAs aStoredAs = TStoredAs::Value, int aOutOfRange = 0)
{
    const TFieldDef* field = &aFields.Field(aName);
    TERColumn c{aColumn, {}, {}};
    c.Load = [field, aPart, aStoredAs, aOutOfRange](TEmployer& aER, const QVariant& aValue, const TValidStateTable&) {
        T& object = aPart(aER);
        if (aStoredAs == TStoredAs::Flag)
        {
            field->Set(&object, TFieldValue::Bool(FlagValue(aValue)));
            return;
        }
        switch (field->Kind())
        {
        case TFieldKind::Enum:
            if (!field->Set(&object, TFieldValue::Enum(aValue.toInt())))
                field->Set(&object, TFieldValue::Enum(aOutOfRange));
            break;
        case TFieldKind::String: field->Set(&object, TFieldValue::String(aValue.toString())); break;
        case TFieldKind::Bool: field->Set(&object, TFieldValue::Bool(aValue.toBool())); break;
        case TFieldKind::Int: field->Set(&object, TFieldValue::Int(aValue.toInt())); break;
        default: field->Set(&object, TFieldValue::Double(aValue.toDouble())); break;
        }
    };
    c.Save = [field, aPart, aStoredAs](const TEmployer& aER) -> QVariant {
        const TFieldValue value = field->Get(&aPart(aER));
        if (aStoredAs == TStoredAs::Flag)
            return FlagText(value.ToBool());
        return value.ToVariant();
    };
    return c;
}

TEmployer& Self(const TEmployer& aER)
{
    return const_cast<TEmployer&>(aER);
}
TSummerPay& SummerPayOf(const TEmployer& aER)
{
    return aER.SummerPay();
}
TERContactInfo& ContactOf(const TEmployer& aER)
{
    return aER.Contact();
}
TERRetSysContrib& TSAOf(const TEmployer& aER)
{
    return aER.TSA();
}
TERRetSysContrib& Four57Of(const TEmployer& aER)
{
    return aER.Four57();
}

TERColumn EmployerColumn(const QString& aColumn, const QString& aName, TStoredAs aStoredAs = TStoredAs::Value,
                         int aOutOfRange = 0)
{
    return FieldColumn(aColumn, &Self, TEmployer::Fields(), aName, aStoredAs, aOutOfRange);
}

TERColumn SummerPayColumn(const QString& aColumn, const QString& aName, TStoredAs aStoredAs = TStoredAs::Value,
                          int aOutOfRange = 0)
{
    return FieldColumn(aColumn, &SummerPayOf, TSummerPay::Fields(), aName, aStoredAs, aOutOfRange);
}

TERColumn ContactColumn(const QString& aColumn, const QString& aName)
{
    return FieldColumn(aColumn, &ContactOf, TERContactInfo::Fields(), aName);
}

// A column that is neither read nor written by the save (copied only).
TERColumn CopiedOnly(const QString& aColumn)
{
    return {aColumn, {}, {}};
}

// A column the employer does not carry, written as aValue.
TERColumn WrittenAs(const QString& aColumn, const QVariant& aValue)
{
    return {aColumn, {}, [aValue](const TEmployer&) { return aValue; }};
}

QStringList TextLines(const QString& aText)
{
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    return aText.split(lineBreak);
}

// The hidden-field IDs one per line; lines that are no whole number above 0
// are skipped.
void LoadHiddenFieldIDs(TIntegerList& aIDs, const QString& aText)
{
    aIDs.Clear();
    for (const QString& line : TextLines(aText))
    {
        bool ok = false;
        const int id = line.trimmed().toInt(&ok);
        if (ok && id > 0)
            aIDs.Add(id);
    }
}

QString HiddenFieldsText(const TIntegerList& aIDs)
{
    QStringList lines;
    for (int i = 0; i < aIDs.Count(); ++i)
        lines << QString::number(aIDs[i]);
    return lines.join(u'\r');
}

// The columns of a contribution (the primary plan or the secondary one):
// the fund type comes before the custom plan, which is read only for the
// custom type (setting it may move the plan back to the default type).
void AddContribColumns(std::vector<TERColumn>& aColumns, TERRetSysContrib& (*aPart)(const TEmployer&),
                       const QString& aTypeColumn, const QString& aEEMethod, const QString& aCustomPlan,
                       const QString& aPrefix, const QString& aRothMethod, const QString& aSchedule,
                       const QString& aRothMatch)
{
    const TFields<TERRetSysContrib>& f = TERRetSysContrib::Fields();
    aColumns.push_back(FieldColumn(aTypeColumn, aPart, f, u"FundTypeID"_s));
    aColumns.push_back({aEEMethod,
                        [aPart](TEmployer& aER, const QVariant& aValue, const TValidStateTable&) {
                            aPart(aER).SetEEMethodID(aValue.toInt());
                        },
                        [aPart](const TEmployer& aER) { return QVariant(aPart(aER).EEMethodID()); }});
    aColumns.push_back({aCustomPlan,
                        [aPart](TEmployer& aER, const QVariant& aValue, const TValidStateTable&) {
                            if (aPart(aER).IsCustomPlan())
                                aPart(aER).SetCustomPlanID(aValue.toInt());
                        },
                        [aPart](const TEmployer& aER) { return QVariant(aPart(aER).CustomPlanID()); }});
    aColumns.push_back(FieldColumn(aPrefix + u"ERDOLLAR"_s, aPart, f, u"DollarPerPaycheck"_s));
    aColumns.push_back(FieldColumn(aPrefix + u"ERPERCENT"_s, aPart, f, u"Percent"_s));
    aColumns.push_back(FieldColumn(aPrefix + u"ERMATCHPERCENT"_s, aPart, f, u"MatchingPercent"_s));
    aColumns.push_back(FieldColumn(aPrefix + u"ERMAXPERCENT"_s, aPart, f, u"MaxMatchPercent"_s));
    aColumns.push_back(FieldColumn(aPrefix + u"ERMAXDOLLAR"_s, aPart, f, u"MaxMatchDollar"_s));
    aColumns.push_back({aRothMethod,
                        [aPart](TEmployer& aER, const QVariant& aValue, const TValidStateTable&) {
                            aPart(aER).SetRothContribMethodID(aValue.toInt());
                        },
                        [aPart](const TEmployer& aER) { return QVariant(aPart(aER).RothContribMethodID()); }});
    aColumns.push_back(FieldColumn(aSchedule, aPart, f, u"Schedule"_s));
    aColumns.push_back(FieldColumn(aRothMatch, aPart, f, u"ERMatchesRothContrib"_s, TStoredAs::Flag));
}

// Every column of the employer file after Employer_Id and Employer_Name,
// in the order a load sets them; then the columns the save writes without
// the employer and those only a copy takes.
std::vector<TERColumn> MakeERColumns()
{
    const TStoredAs flag = TStoredAs::Flag;
    std::vector<TERColumn> c;
    c.push_back(EmployerColumn(u"EMPLOYERMODE_ID"_s, u"EditorMode"_s, TStoredAs::Value, eemSimple));
    c.push_back(EmployerColumn(u"PAYPERYEAR"_s, u"PayPerYear"_s));
    c.push_back({u"HIDDEN_FIELDS"_s,
                 [](TEmployer& aER, const QVariant& aValue, const TValidStateTable&) {
                     LoadHiddenFieldIDs(aER.HiddenFields().FieldsCfg(), aValue.toString());
                 },
                 [](const TEmployer& aER) { return QVariant(HiddenFieldsText(aER.HiddenFields().FieldsCfg())); }});
    c.push_back(EmployerColumn(u"WITHHOLDINGTABLE_ID"_s, u"WithholdingTable"_s, TStoredAs::Value, wtWeekly));
    c.push_back(EmployerColumn(u"USEDEFAULTFICAMEDICARERATE"_s, u"UseDefaultFICAMedicareRates"_s, flag));
    c.push_back(EmployerColumn(u"FICA"_s, u"FICARate"_s));
    c.push_back(EmployerColumn(u"MEDICARE"_s, u"MedicareRate"_s));
    c.push_back({u"STATE_ID"_s,
                 [](TEmployer& aER, const QVariant& aValue, const TValidStateTable& aValid) {
                     aER.SetStateTaxTableID(aValid(aValue.toInt()));
                 },
                 [](const TEmployer& aER) { return QVariant(aER.StateTaxTableID()); }});
    c.push_back({u"STATETAXROUNDING_ID"_s,
                 [](TEmployer& aER, const QVariant& aValue, const TValidStateTable&) {
                     aER.SetRoundStateTaxes(!aValue.isNull() && aValue.toInt() == 1);
                 },
                 [](const TEmployer& aER) { return QVariant(aER.RoundStateTaxes() ? 1 : 0); }});
    c.push_back(EmployerColumn(u"SUBTRACTSTATEAFTER125"_s, u"StateCalcAfter125"_s, flag));
    c.push_back(EmployerColumn(u"SUBTRACTSTATEAFTERTSA"_s, u"StateCalcAfterTSA"_s, flag));
    c.push_back(EmployerColumn(u"SUBTRACTSTATEAFTERPRETAX"_s, u"StateCalcAfterPension"_s, flag));
    c.push_back(EmployerColumn(u"SUBTRACTSTATEAFTER457"_s, u"StateCalcAfter457"_s, flag));
    c.push_back({u"CONFIG"_s,
                 [](TEmployer& aER, const QVariant& aValue, const TValidStateTable&) {
                     TMemIniFile ini;
                     ini.SetText(aValue.toString());
                     aER.LocalTaxes().LoadFromIni(ini);
                 },
                 [](const TEmployer& aER) {
                     TMemIniFile ini;
                     aER.LocalTaxes().SaveToIni(ini);
                     return QVariant(ini.Text());
                 }});
    c.push_back(EmployerColumn(u"RETIRECALCMETHOD_ID"_s, u"PensionContribMethod"_s, TStoredAs::Value, cmPercent));
    c.push_back(EmployerColumn(u"PENSIONPLAN_ID"_s, u"PensionPlan_ID"_s));
    c.push_back(EmployerColumn(u"PENSIONPLANPROMPT"_s, u"PensionPlanPrompt"_s));
    c.push_back(EmployerColumn(u"RETIREFUNDDOLLAR"_s, u"PensionPlanDollar"_s));
    c.push_back(EmployerColumn(u"RETIREFUNDPERCENT"_s, u"PensionPlanPercent"_s));
    c.push_back(EmployerColumn(u"PENSIONVALUEOVERRIDE"_s, u"PensionValueOverride"_s, flag));
    AddContribColumns(c, &TSAOf, u"PRIMARYTSATYPE"_s, u"EETSAMETHOD_ID"_s, u"CUSTOMTSAPLAN_ID"_s, u"TSA"_s,
                      u"ROTHEETSAMETHOD"_s, u"TSASCHEDULE"_s, u"RothERMatchesEETSAContrib"_s);
    AddContribColumns(c, &Four57Of, u"SECONDARYTSATYPE"_s, u"EE457METHOD_ID"_s, u"CUSTOM457PLAN_ID"_s, u"FOUR57"_s,
                      u"ROTHEE457METHOD"_s, u"FOUR57SCHEDULE"_s, u"RothERMatchesEE457Contrib"_s);
    c.push_back(EmployerColumn(u"ADDPAYSCHEDULE"_s, u"ScheduleAddIncome"_s));
    c.push_back(EmployerColumn(u"ONE25SCHEDULE"_s, u"Schedule125"_s));
    c.push_back(EmployerColumn(u"RETIREMENTSCHEDULE"_s, u"SchedulePension"_s));
    c.push_back(EmployerColumn(u"RAISEPERCENT"_s, u"RaisePercent"_s));
    // Stored as a float; a check before the first is the first.
    c.push_back({u"RAISECHECKNU"_s,
                 [](TEmployer& aER, const QVariant& aValue, const TValidStateTable&) {
                     aER.SetRaiseCheckNo(std::max(1, static_cast<int>(aValue.toDouble())));
                 },
                 [](const TEmployer& aER) { return QVariant(static_cast<double>(aER.RaiseCheckNo())); }});
    c.push_back(EmployerColumn(u"ADDINCOMESUBTORETIRECONT"_s, u"AddIncomeSubjectToRetCont"_s, flag));
    c.push_back(EmployerColumn(u"ADDINCOMESUBTOFICA"_s, u"AddIncomeSubjectToFICA"_s, flag));
    c.push_back(EmployerColumn(u"ADDINCOMESUBTOTAXES"_s, u"AddIncomeSubjectToTaxes"_s, flag));
    c.push_back(EmployerColumn(u"ADDINCOMEFEDERAL"_s, u"AddIncomeFederalTaxRate"_s));
    c.push_back(EmployerColumn(u"ADDINCOMESTATE"_s, u"AddIncomeStateTaxRate"_s));
    c.push_back(EmployerColumn(u"ADDINCOMELOCAL"_s, u"AddIncomeLocalTaxRate"_s));
    c.push_back(ContactColumn(u"ADDRESS"_s, u"Address"_s));
    c.push_back(ContactColumn(u"CITY"_s, u"City"_s));
    c.push_back(ContactColumn(u"STATE"_s, u"State"_s));
    c.push_back(ContactColumn(u"ZIPCODE"_s, u"ZipCode"_s));
    c.push_back(ContactColumn(u"CONTACTNAME"_s, u"Name"_s));
    c.push_back(ContactColumn(u"CONTACTPHONE"_s, u"Phone"_s));
    c.push_back(ContactColumn(u"CONTACTPHONEEXT"_s, u"PhoneExt"_s));
    c.push_back(ContactColumn(u"NOTES"_s, u"Notes"_s));
    c.push_back(SummerPayColumn(u"SP_ACTIVE"_s, u"Active"_s, flag));
    c.push_back(SummerPayColumn(u"SP_NUMCHECKS"_s, u"NumberOfChecks"_s));
    c.push_back(SummerPayColumn(u"SP_AFTERCHECK"_s, u"AfterCheckNo"_s));
    c.push_back(SummerPayColumn(u"SP_METHOD"_s, u"Method"_s, TStoredAs::Value, spsmPercent));
    c.push_back(SummerPayColumn(u"SP_VALUE"_s, u"SubtractValue"_s));
    c.push_back(SummerPayColumn(u"SP_ADDINCOMESUBJECT"_s, u"AddIncomeSubToSummerPay"_s, flag));
    c.push_back(SummerPayColumn(u"SP_AFTERFICA"_s, u"CalcAfterFICAMedicare"_s, flag));
    c.push_back(SummerPayColumn(u"SP_AFTERTAXES"_s, u"CalcAfterFedStateTaxes"_s, flag));
    c.push_back(SummerPayColumn(u"SP_AFTERLOCALTAXES"_s, u"CalcAfterLocalTaxes"_s, flag));
    c.push_back(SummerPayColumn(u"SP_AFTERPRETAXRET"_s, u"CalcAfterPension"_s, flag));
    c.push_back(SummerPayColumn(u"SP_AFTER125"_s, u"CalcAfter125"_s, flag));
    c.push_back(SummerPayColumn(u"SP_AFTERTSA"_s, u"CalcAfterTSA"_s, flag));
    c.push_back(SummerPayColumn(u"SP_AFTER457"_s, u"CalcAfter457"_s, flag));
    c.push_back(SummerPayColumn(u"SP_AFTERAFTERTAX"_s, u"CalcAfterAfterTax"_s, flag));
    c.push_back(SummerPayColumn(u"SP_WITHHOLD125"_s, u"Withhold125"_s, flag));
    c.push_back(SummerPayColumn(u"SP_WITHHOLDTSA"_s, u"WithholdTSA"_s, flag));
    c.push_back(SummerPayColumn(u"SP_WITHHOLDPRETAXRET"_s, u"WithholdPension"_s, flag));
    c.push_back(SummerPayColumn(u"SP_WITHHOLD457"_s, u"Withhold457"_s, flag));
    // The local-tax columns of earlier versions: local taxes live in Config.
    c.push_back(WrittenAs(u"LOCALTAXMETHOD_ID"_s, 0));
    for (const QString& column : {u"SUBTRACTLOCALAFTER125"_s, u"SUBTRACTLOCALAFTERTSA"_s, u"SUBTRACTLOCALAFTERPRETAX"_s,
                                  u"SUBTRACTLOCALAFTER457"_s})
        c.push_back(WrittenAs(column, FlagText(false)));
    c.push_back(CopiedOnly(u"LOCALTAXDEFAULT"_s));
    c.push_back(CopiedOnly(u"EMPLOYERTYPE_ID"_s));
    c.push_back(CopiedOnly(u"LOCALTAXROUNDING_ID"_s));
    return c;
}

const std::vector<TERColumn>& ERColumns()
{
    static const std::vector<TERColumn> columns = MakeERColumns();
    return columns;
}

const QString EmployerIdColumn = u"EMPLOYER_ID"_s;
const QString EmployerNameColumn = u"EMPLOYER_NAME"_s;

int StoredStateTable(int aStateID)
{
    // A table the store lacks is none, whatever the row says.
    TTaxTables& tables = TaxTables();
    return tables.GetStateIDValid(aStateID) ? tables.ValidTaxTableID(aStateID) : -1;
}

// Fills aEmployer from the row (Employer_Id and Employer_Name first);
// false when there is none.
bool ReadEmployer(TDBAccess& aDBAccess, int aEmployerID, TEmployer& aEmployer, const TValidStateTable& aValid)
{
    TGivenOrOwnTransaction tx(aDBAccess.IBConn(), nullptr, true);
    bool found = false;
    aDBAccess.ForEachRow(
        u"select * from EmployerInfo where Employer_Id=:id"_s, {{u"id"_s, aEmployerID}},
        [&](const TDBRow& aRow) {
            if (found)
                return;
            found = true;
            aEmployer.SetEmployerID(aRow.Value(EmployerIdColumn).toInt());
            aEmployer.SetEmployerName(aRow.Value(EmployerNameColumn).toString());
            for (const TERColumn& column : ERColumns())
                if (column.Load)
                    column.Load(aEmployer, aRow.Value(column.Column), aValid);
        },
        tx.Tx());
    tx.Done();
    return found;
}

}   // namespace

TdmEmployer::TdmEmployer(TDBAccess& aDBAccess, TValidStateTable aValidStateTable)
    : FDBAccess(aDBAccess), FValidStateTable(aValidStateTable ? std::move(aValidStateTable) : &StoredStateTable)
{
    // Employers stored before the plan types were kept take the agent's.
    const TPaySetup fresh(nullptr);
    const TPaySetup* settings = GetConfigAs<TPaySetup>(u"Paycheck"_s);
    if (!settings)
        settings = &fresh;
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), nullptr, false);
    FDBAccess.Exec(u"update EmployerInfo set PrimaryTSAType=:primary where PrimaryTSAType is null"_s,
                   {{u"primary"_s, settings->TSA1TypeID()}}, tx.Tx());
    FDBAccess.Exec(u"update EmployerInfo set SecondaryTSAType=:second where SecondaryTSAType is null"_s,
                   {{u"second"_s, settings->TSA2TypeID()}}, tx.Tx());
    tx.Done();
}

QString TdmEmployer::CopiedColumns()
{
    QStringList columns;
    for (const TERColumn& column : ERColumns())
        columns << column.Column;
    return columns.join(u',');
}

void TdmEmployer::LoadEmployer(int aEmployerID, TEmployer& aEmployer) const
{
    ReadEmployer(FDBAccess, aEmployerID, aEmployer, FValidStateTable);
}

void TdmEmployer::SaveEmployer(const TEmployer& aER)
{
    QStringList columns{EmployerNameColumn};
    TDBParams params{{EmployerNameColumn, aER.EmployerName()}};
    for (const TERColumn& column : ERColumns())
        if (column.Save)
        {
            columns << column.Column;
            params.push_back({column.Column, column.Save(aER)});
        }
    params.push_back({EmployerIdColumn, aER.EmployerID()});
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), nullptr, false);
    // The same clear refusal as for a new employer, not the engine's
    // truncation error.
    CheckNameFitsColumn(FDBAccess, tx.Tx(), u"EmployerInfo"_s, u"Employer_Name"_s, u"employer name"_s,
                        aER.EmployerName());
    FDBAccess.Exec(TDBAccess::BuildUpdate(u"EmployerInfo"_s, columns.join(u','), u"Employer_Id=:Employer_Id"_s), params,
                   tx.Tx());
    tx.Done();
}

void TdmEmployer::DeleteEmployer(int aERID)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), nullptr, false);
    FDBAccess.DeleteRecord(tx.Tx(), u"EmployerInfo"_s, u"Employer_Id"_s, aERID);
    tx.Done();
}

bool TdmEmployer::GetEmployerNameExists(const QString& aName, int aIgnoreERId) const
{
    const std::optional<QVariantList> row = FDBAccess.SelectRow(
        u"select Employer_Id from EmployerInfo where Upper(Employer_Name)=:name"_s, {{u"name"_s, aName.toUpper()}});
    return row && row->at(0).toInt() != aIgnoreERId;
}

bool TdmEmployer::EmployerIDExists(int aID) const
{
    return FDBAccess.SelectRow(u"select Employer_Id from EmployerInfo where Employer_Id=:id"_s, {{u"id"_s, aID}})
        .has_value();
}

int TdmEmployer::DefaultEmployerID() const
{
    const std::optional<QVariantList> row =
        FDBAccess.SelectRow(u"select Employer_Id from EmployerInfo order by Employer_Id"_s);
    return row ? row->at(0).toInt() : 0;
}

int TdmEmployer::GetERPayPerYear(int aEmployerID) const
{
    const std::optional<QVariantList> row =
        FDBAccess.SelectRow(u"select PayPerYear from EmployerInfo where Employer_Id=:id"_s, {{u"id"_s, aEmployerID}});
    return row ? row->at(0).toInt() : 0;
}

int TdmEmployer::GetERStateID(int aEmployerID) const
{
    const std::optional<QVariantList> row =
        FDBAccess.SelectRow(u"select state_ID from EmployerInfo where Employer_Id=:id"_s, {{u"id"_s, aEmployerID}});
    return row ? row->at(0).toInt() : 78;
}

void TdmEmployer::IDsUseByPaychecks(TIntegerList& aIntList) const
{
    TIntegerList ids;
    FDBAccess.ForEachRow(u"select distinct Employer_Id from paycheckInfo"_s, {},
                         [&ids](const TDBRow& aRow) { ids.Add(aRow.Int(0)); });
    aIntList.Assign(ids);
}

void TdmEmployer::SaveHiddenFields(int aEmployerID, const TIntegerList& aHiddenFields)
{
    FDBAccess.Exec(u"update EmployerInfo set Hidden_Fields=:hidden where Employer_Id=:id"_s,
                   {{u"hidden"_s, HiddenFieldsText(aHiddenFields)}, {u"id"_s, aEmployerID}});
}

void TdmEmployer::SetHiddenFieldState(const QStringList& aHiddenIDs, const QStringList& aVisibleIDs)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), nullptr, false);
    QList<QPair<int, QString>> changed;
    FDBAccess.ForEachRow(
        u"select Employer_Id,Hidden_Fields from EmployerInfo"_s, {},
        [&](const TDBRow& aRow) {
            const QString text = aRow.String(1);
            QStringList lines = text.isEmpty() ? QStringList() : TextLines(text);
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            bool edited = false;
            for (const QString& id : aHiddenIDs)
                if (!lines.contains(id))
                {
                    lines << id;
                    edited = true;
                }
            for (const QString& id : aVisibleIDs)
                if (const qsizetype i = lines.indexOf(id); i >= 0)
                {
                    lines.removeAt(i);
                    edited = true;
                }
            if (edited)
                changed.append({aRow.Int(0), lines.join(u'\r')});
        },
        tx.Tx());
    for (const auto& [id, hidden] : changed)
        FDBAccess.Exec(u"update EmployerInfo set Hidden_Fields=:hidden where Employer_Id=:id"_s,
                       {{u"hidden"_s, hidden}, {u"id"_s, id}}, tx.Tx());
    tx.Done();
}

void TdmEmployer::SetWithholdingStateID(int aEmployerID, int aStateID)
{
    FDBAccess.Exec(u"update EmployerInfo set State_Id=:stateid where Employer_Id=:id"_s,
                   {{u"stateid"_s, aStateID}, {u"id"_s, aEmployerID}});
}

void TdmEmployer::SetWithholdingStateID(int aID)
{
    FDBAccess.Exec(u"update EmployerInfo set State_id=:id"_s, {{u"id"_s, aID}});
}

void TdmEmployer::SetFICAMedicareRate(int aEmployerID, double aFICA, double aMedicare)
{
    FDBAccess.Exec(u"update EmployerInfo set FICA=:fica,Medicare=:medicare where Employer_Id=:id"_s,
                   {{u"fica"_s, aFICA}, {u"medicare"_s, aMedicare}, {u"id"_s, aEmployerID}});
}

void TdmEmployer::SetEEContribMethod(int aEEContribMethod)
{
    FDBAccess.Exec(u"update EmployerInfo set EETSAMethod_id=:tsa, EE457Method_Id=:f57"_s,
                   {{u"tsa"_s, aEEContribMethod}, {u"f57"_s, aEEContribMethod}});
}

void TdmEmployer::SetPlanTypes(int aPlanType1ID, int aPlanType2ID)
{
    QString sql = u"update EmployerInfo set PrimaryTSAType=:t1"_s;
    TDBParams params{{u"t1"_s, aPlanType1ID}};
    if (aPlanType2ID >= 0)
    {
        sql += u", SecondaryTSAType=:t2"_s;
        params.push_back({u"t2"_s, aPlanType2ID});
    }
    FDBAccess.Exec(sql, params);
}

QString TdmEmployer::LocalTaxesDefaultStr(const TEmployerLocalTaxes& aLocalTaxes)
{
    TMemIniFile prompts;
    bool any = false;
    for (int i = 0; i < aLocalTaxes.Count(); ++i)
        if (const TEmployerLocalTax& tax = *aLocalTaxes[i]; tax.PromptUser())
        {
            prompts.WriteFloat(u"LocalTax"_s, tax.TaxName(), tax.Value());
            any = true;
        }
    return any ? prompts.Text() : QString();
}

void TdmEmployer::InstallPaycheckEmployerLoader(TDBAccess& aDBAccess, TValidStateTable aValidStateTable)
{
    if (!aValidStateTable)
        aValidStateTable = &StoredStateTable;
    SetPaycheckEmployerLoader([&aDBAccess, valid = std::move(aValidStateTable)](int aEmployerID) {
        TEmployer employer;
        TPaycheckEmployerDefaults defaults;
        if (ReadEmployer(aDBAccess, aEmployerID, employer, valid))
        {
            defaults.StateTaxTableID = employer.StateTaxTableID();
            defaults.LocalTaxesDefault = LocalTaxesDefaultStr(employer.LocalTaxes());
        }
        return defaults;
    });
}

void TdmEmployer::GetEmployerNames(TEmployerNameList& aStrs, bool aOnlyUsedEmployers)
{
    QString sql = QStringLiteral("select ei.Employer_Id,ei.Employer_Name from EmployerInfo ei");
    if (aOnlyUsedEmployers)
        sql += QStringLiteral(" where exists (select pi.paycheck_id from PaycheckInfo pi where "
                              "pi.employer_id=ei.employer_id)");
    // Filled aside, so that a failed read leaves the caller's list as it was.
    TEmployerNameList names;
    FDBAccess.ForEachRow(sql, {}, [&names](const TDBRow& aRow) { names.append({aRow.String(1), aRow.Int(0)}); });
    aStrs = std::move(names);
}

void TdmEmployer::GetEmployerNames(TEmployerNames& aEmployerNames)
{
    TEmployerNames names;
    FDBAccess.ForEachRow(QStringLiteral("select Employer_Id,Employer_Name from EmployerInfo"), {},
                         [&names](const TDBRow& aRow) { names.insert(aRow.Int(0), aRow.String(1)); });
    aEmployerNames = std::move(names);
}

int TdmEmployer::CreateNewEmployer(const QString& aName, int aSourceID)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), nullptr, false);
    // The insert copies from the source's row: without it the copy would
    // insert nothing and the new id would name no employer.
    if (!FDBAccess.SelectRow(QStringLiteral("select employer_Id from EmployerInfo where Employer_Id=:id"),
                             {{QStringLiteral("id"), aSourceID}}, tx.Tx()))
        throw EPELXException(u"Unable to locate source employer file (Employer ID: %1)"_s.arg(aSourceID));
    CheckNameFitsColumn(FDBAccess, tx.Tx(), QStringLiteral("EmployerInfo"), QStringLiteral("Employer_Name"),
                        QStringLiteral("employer name"), aName);
    const int id = FDBAccess.NextID(QStringLiteral("GEN_EMPLOYER_ID"));
    const QString columns = CopiedColumns();
    FDBAccess.Exec(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name,") + columns +
                       QStringLiteral(") select :employer_Id,:employer_Name,") + columns +
                       QStringLiteral(" from EmployerInfo where Employer_Id=:sourceid"),
                   {{QStringLiteral("employer_Id"), id},
                    {QStringLiteral("employer_Name"), aName},
                    {QStringLiteral("sourceid"), aSourceID}},
                   tx.Tx());
    tx.Done();
    return id;
}
