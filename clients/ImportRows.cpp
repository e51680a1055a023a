/*
 * Builds the field list of the client import, holds the rows read into it, and turns source values
 * into the form the fields need. The constructor lays down the fixed fields and the account
 * fields; UpdateLocalTaxFields then keeps one field per local-tax prompt of the employer at the
 * end of the list. A cell is found by its field's position, so names go through an index that must
 * match the list, and rows are sized for the list as it stood when they were appended.
 * IncomePayCount gives the divisor that ConvertImportValue takes for income, so it has to be
 * called first.
 */
#include "clients/ImportRows.h"

#include "clients/ImportSettings.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"

#include <cmath>

namespace {

// Scales, rounds to a whole number and scales back. std::round takes halves away from zero, so
// with two digits 0.125 becomes 12.5, then 13, then 0.13, and -0.125 becomes -0.13.
double RoundImportDigits(double aValue, int aDigits)
{
    const double scale = std::pow(10.0, aDigits);
    return std::round(aValue * scale) / scale;
}

// One line of the field table.
struct TImportFieldDef
{
    const char* Name;
    const char* Label;   // nullptr: the name
    TImportFieldType Type;
    // Length in characters for the string and memo fields; 0 for the other types.
    int Size;
    int Tag;
    // More than display: GetFieldRepositoryItem picks the editor from the percent sign and the
    // number of zeros after the point.
    const char* Format;
    bool Offered;
    bool Visible;
};

// The two zeros after the point matter: a percent format with a count other than two or four makes
// GetFieldRepositoryItem throw.
constexpr const char* ImportPct2 = "#,0.00%";

// The order here becomes the position of each field in the model and of its cell in a row. Default
// values, conversions and editors are chosen by comparing these names as strings, so a renamed
// entry silently loses its special handling unless those lists change too.
const TImportFieldDef ImportFieldDefs[] = {
    {"FirstName", "First Name", iftString, 25, 1, "", true, true},
    {"LastName", "Last Name", iftString, 25, 1, "", true, true},
    {"Income", "Income (per paycheck)", iftCurrency, 0, 2, "", true, true},
    {"AddIncome", "Additional Income (per paycheck)", iftCurrency, 0, 2, "", true, true},
    {"FedW4PriorTo2020", "Fed Form W-4 Prior to 2020", iftBoolean, 0, 2, "", true, true},
    {"FedMultipleJobsSpouseWorks", "Fed Multiple Jobs/Spouse Works", iftBoolean, 0, 2, "", true, true},
    {"FedAddDeduct", nullptr, iftCurrency, 0, 2, "", true, true},
    {"FederalStatus", "Federal Status", iftString, 20, 2, "", true, true},
    {"FederalAllow", "Federal Allow", iftInteger, 0, 2, "", true, true},
    {"AddFederalTax", "Additional Federal Tax", iftCurrency, 0, 2, "", true, true},
    {"StateStatus", "State Status", iftString, 30, 2, "", true, true},
    {"StateAllow", "State Allow", iftInteger, 0, 2, "", true, true},
    {"StateAddAllow", nullptr, iftInteger, 0, 2, "", true, true},
    {"AddStateTax", "Additional State Tax", iftCurrency, 0, 2, "", true, true},
    {"Sec125", "Section 125", iftCurrency, 0, 2, "", true, true},
    {"QualifiedPlan_1_Dollar", nullptr, iftCurrency, 0, 2, "", true, true},
    {"QualifiedPlan_1_Percent", nullptr, iftFloat, 0, 2, ImportPct2, true, true},
    {"QualifiedPlan_2_Dollar", nullptr, iftCurrency, 0, 2, "", true, true},
    {"QualifiedPlan_2_Percent", nullptr, iftFloat, 0, 2, ImportPct2, true, true},
    {"PensionPlanDollar", "Pension Plan $", iftCurrency, 0, 2, "", true, true},
    {"PensionPlanPercent", "Pension Plan %", iftBCD, 0, 2, "$,0.00%", true, true},
    {"AfterTaxDeduct", "After-Tax Deduction", iftCurrency, 0, 2, "", true, true},
    {"Current Balance", nullptr, iftCurrency, 0, 2, "", true, true},
    {"SSN", nullptr, iftString, 20, 3, "", true, true},
    // The address column holds 200 characters.
    {"Address", nullptr, iftMemo, 200, 3, "", true, true},
    {"City", nullptr, iftString, 25, 3, "", true, true},
    {"State", nullptr, iftString, 20, 3, "", true, true},
    {"Zip", nullptr, iftString, 10, 3, "", true, true},
    {"HomePhone", "Home Phone", iftString, 20, 3, "", true, true},
    {"MobilePhone", "Mobile Phone", iftString, 20, 3, "", true, true},
    {"Fax", nullptr, iftString, 20, 3, "", true, true},
    {"WorkPhone", "Work Phone", iftString, 20, 3, "", true, true},
    {"DOB", nullptr, iftDate, 0, 2, "", true, true},
    {"DOE", nullptr, iftDate, 0, 2, "", true, true},
    {"RetireDate", "Retirement Date", iftDate, 0, 2, "", true, true},
    {"RetireAge", nullptr, iftFloat, 0, 2, "", true, true},
    {"EMail", "E-Mail", iftString, 50, 3, "", true, true},
    {"SpouseName", "Spouse Name", iftString, 20, 3, "", true, true},
    {"DBValue", "DB Value", iftCurrency, 0, 2, "", true, true},
    {"QualifiedPlan_1_RothPercent", "Roth Percent", iftCurrency, 0, 2, ",0.0000%", true, true},
    {"QualifiedPlan_1_RothDollar", "Roth Dollar", iftCurrency, 0, 2, "$,0.00", true, true},
    {"RothActBalance", "Roth Account Balance", iftCurrency, 0, 2, "", true, true},
    {"EmployeeClass", nullptr, iftString, 20, 2, "", true, true},
    {"Import ID", nullptr, iftString, 20, 3, "", true, true},
    {"Pay Per Year", nullptr, iftInteger, 0, 2, "", true, true},
    {"AutoInc", "Auto Increase", iftBoolean, 0, 2, "", true, true},
    {"Percent of Income", "Percent of Income (Need)", iftFloat, 0, 2, ImportPct2, false, true},
    {"Gender", nullptr, iftString, 20, 2, "", false, true},
    {"UseSS", "Use Social Security", iftBoolean, 0, 2, "", false, true},
    {"ESOP Current Balance", nullptr, iftCurrency, 0, 2, "", false, true},
    {"ESOP Balance Tansfered", nullptr, iftCurrency, 0, 2, "", false, true},
    // Federal employees' values: kept in the model, never offered or written.
    {"SickHours", "Sick Leave Hours", iftInteger, 0, 2, "", false, false},
    {"PensionPlan", "Pension Plan", iftString, 20, 2, "", false, false},
    {"CSRSOffsetDate", "CSRS Offset Date", iftDate, 0, 2, "", false, false},
    {"TSPContribution", "TSP Pre-Tax Contribution", iftCurrency, 0, 2, "", false, false},
    {"TSPRothContribution", "TSP Roth Contribution", iftCurrency, 0, 2, "", false, false},
    {"TSPBalance", "TSP Pre-Tax Balance", iftCurrency, 0, 2, "", false, false},
    {"TSPRothBalance", "TSP Roth Balance", iftCurrency, 0, 2, "", false, false},
    {"FedEmployeeType", "Federal Employee Type", iftString, 20, 2, "", false, false},
    {"FEGLI", nullptr, iftString, 20, 2, "", false, false},
    {"FEGLIPostal", "FEGLI Postal Employee", iftString, 20, 2, "", false, false},
    {"FEGLIOptA", "FEGLI Option A", iftString, 20, 2, "", false, false},
    {"FEGLIOptB", "FEGLI Option B Multiplier", iftInteger, 0, 2, "", false, false},
    {"FEGLIOptC", "FEGLI Option C Multiplier", iftInteger, 0, 2, "", false, false},
    {"FEGLIOptCDep", "FEGLI Option C Children", iftInteger, 0, 2, "", false, false},
    {"FEGLIOptCSpouse", "FEGLI Option C Spouse", iftString, 20, 2, "", false, false},
};

// Currency fields shown with a percent format hold a percent, not money.
bool ImportFieldShowsMoney(const TImportFieldDef& aDef)
{
    // The result lands in IsMoney. "$,0.00" counts as money and gets the dollar editor, while
    // ",0.0000%" does not and goes on to the percent check, although both fields are of the
    // currency type.
    return aDef.Type == iftCurrency && !QString::fromLatin1(aDef.Format).contains(QLatin1Char('%'));
}

// Compares without regard to case, as FieldIndex does, so a name the index accepts also matches
// its special rules here.
bool IsImportFieldOf(const QString& aName, std::initializer_list<const char*> aNames)
{
    for (const char* n : aNames)
        if (aName.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}   // namespace

TImportRowModel::TImportRowModel()
{
    // The fixed fields go in before anything else. Local-tax fields are added later, behind these
    // and the account fields, and UpdateLocalTaxFields relies on that.
    for (const TImportFieldDef& d : ImportFieldDefs)
    {
        TImportField f;
        f.Name = QString::fromLatin1(d.Name);
        // An entry without a label shows its name, as "SSN" does.
        f.Label = d.Label ? QString::fromLatin1(d.Label) : f.Name;
        f.Type = d.Type;
        f.Size = d.Size;
        f.Tag = d.Tag;
        f.DisplayFormat = QString::fromLatin1(d.Format);
        f.Offered = d.Offered;
        f.Visible = d.Visible;
        f.IsMoney = ImportFieldShowsMoney(d);
        AddField(f);
    }
    // Four accounts' names, balances, contributions and counts (never offered).
    for (int a = 1; a <= 4; ++a)
    {
        // Gives names such as "Act #1 Balance". GetDefaultFieldValue recognises these fields by
        // the "Act #" prefix and the " Name" ending, so the spelling and the blanks must stay in
        // step with it.
        const QString act = QStringLiteral("Act #%1 ").arg(a);
        AddField({act + QStringLiteral("Name"), act + QStringLiteral("Name"), iftString, 30, 2, true, false});
        AddField({act + QStringLiteral("Balance"), act + QStringLiteral("Balance"), iftCurrency, 0, 2, true, false,
                  QString(), true});
        AddField({act + QStringLiteral("Contribution"), act + QStringLiteral("Contribution"), iftCurrency, 0, 2, true,
                  false, QString(), true});
        AddField({act + QStringLiteral("Contribs. Per Year"), act + QStringLiteral("Contribs. Per Year"), iftInteger,
                  0, 2, true, false});
    }
}

void TImportRowModel::AddField(const TImportField& aField)
{
    FFields.push_back(aField);
    // The key is stored in upper case, to match the lookup in FieldIndex. If a name comes twice,
    // the later position replaces the earlier one.
    FIndex.insert(aField.Name.toUpper(), int(FFields.size()) - 1);
}

void TImportRowModel::RebuildIndex()
{
    // Clearing first drops the names of fields that were removed or renamed, which would otherwise
    // still lead to a position.
    FIndex.clear();
    for (int i = 0; i < FieldCount(); ++i)
        FIndex.insert(FFields[size_t(i)].Name.toUpper(), i);
}

int TImportRowModel::FieldIndex(const QString& aName) const
{
    // Returns -1 for an unknown name; callers test for it before using the position.
    return FIndex.value(aName.toUpper(), -1);
}

// The return value tells whether the field exists and aValid whether it is visible. For an unknown
// name aValid is left as it was, so the caller should set it beforehand.
bool TImportRowModel::CheckValidField(const QString& aFieldName, bool& aValid) const
{
    const int i = FieldIndex(aFieldName);
    if (i < 0)
        return false;
    aValid = FFields[size_t(i)].Visible;
    return true;
}

TImportRow& TImportRowModel::AppendRow()
{
    // The row gets one cell for each field present now. A later change to the field list does not
    // resize it, which is why UpdateLocalTaxFields calls Reset after a change.
    FRows.emplace_back(FieldCount());
    return FRows.back();
}

QVariant TImportRowModel::Value(int aRow, const QString& aField) const
{
    // An unknown field gives a null value. The row number is not checked, so it must be that of an
    // existing row.
    const int f = FieldIndex(aField);
    return f < 0 ? QVariant() : FRows[size_t(aRow)][f];
}

bool TImportRowModel::IsLocalTaxField(const QString& aFieldName) const
{
    return FLocalTaxFields.contains(aFieldName, Qt::CaseInsensitive);
}

// Matches the trailing fields to the employer's prompts by position: first the count, then the
// names. With prompts A, B, C and A taken away, the last field is dropped and the remaining two
// are renamed from A, B to B, C.
void TImportRowModel::UpdateLocalTaxFields(const TEmployer& aEmployer)
{
    const TEmployerLocalTaxes& taxes = aEmployer.LocalTaxes();
    const int n = taxes.ClientPromptCount();
    bool changed = false;
    // Surplus fields go from the end; the local-tax fields are the last ones.
    while (FLocalTaxFields.size() > n)
    {
        // Both lists shrink together, because entry i of FLocalTaxFields has to describe the i-th
        // field of the trailing block.
        FFields.pop_back();
        FLocalTaxFields.removeLast();
        changed = true;
    }
    // Starts at the number of fields already there, so only the missing ones are added. They are
    // pushed straight into the list and stay unknown to the index until RebuildIndex runs below.
    for (int i = int(FLocalTaxFields.size()); i < n; ++i)
    {
        const QString tax = taxes.GetPromptItems(i)->TaxName();
        TImportField f{LocalTaxFieldName(tax), tax, iftFloat, 0, 2};
        f.LocalTax = true;
        FFields.push_back(f);
        FLocalTaxFields << f.Name;
        changed = true;
    }
    // Position of the first local-tax field. It holds only now that the block has exactly n
    // fields.
    const int first = FieldCount() - n;
    for (int i = 0; i < n; ++i)
    {
        const QString tax = taxes.GetPromptItems(i)->TaxName();
        TImportField& f = FFields[size_t(first + i)];
        if (f.Name != LocalTaxFieldName(tax))
        {
            // Name, label and the entry in FLocalTaxFields change together; otherwise
            // IsLocalTaxField would go on answering for the old name.
            f.Name = LocalTaxFieldName(tax);
            f.Label = tax;
            FLocalTaxFields[i] = f.Name;
            changed = true;
        }
    }
    // Must follow the last change to names or positions, since the loops above bypass AddField.
    RebuildIndex();
    // Calling this again with the same taxes changes nothing and so does not reset the model.
    if (changed)
        Reset();
}

// Tests run from the particular to the general and the first match wins. A field without a rule of
// its own gets an empty string.
QVariant TImportRowModel::GetDefaultFieldValue(const QString& aFieldName, const QString& aAgentState) const
{
    const QString& n = aFieldName;
    if (IsImportFieldOf(n, {"State"}))
        return aAgentState;
    if (IsImportFieldOf(n, {"DOB"}))
        return EncodeDate(1960, 1, 1);
    if (IsImportFieldOf(n, {"DOE"}))
        return EncodeDate(1990, 1, 1);
    if (IsImportFieldOf(n, {"RetireDate"}))
        return EncodeDate(2015, 1, 1);
    if (IsImportFieldOf(n, {"FederalStatus", "StateStatus"}))
        return QStringLiteral("Married");
    if (IsImportFieldOf(n, {"FederalAllow"}))
        return 2;
    if (IsImportFieldOf(n, {"RetireAge"}))
        return 65;
    if (IsImportFieldOf(n, {"UseSS"}))
        return true;
    if (IsImportFieldOf(n, {"AutoInc"}))
        return false;
    // Has to come before the general "Act #" test, which would give 0 for a name. The single
    // character after "#" is taken over, so "Act #3 Name" yields "Account #3"; this suits
    // one-digit account numbers only.
    if (n.startsWith(QStringLiteral("Act #"), Qt::CaseInsensitive) && n.endsWith(QStringLiteral(" Name"), Qt::CaseInsensitive))
        return QStringLiteral("Account #") + n.mid(n.indexOf(QLatin1Char('#')) + 1, 1);
    if (n.startsWith(QStringLiteral("Act #"), Qt::CaseInsensitive))
        return 0;
    if (IsImportFieldOf(n, {"Income", "AddIncome", "AddFederalTax", "StateAllow", "StateAddAllow", "AddStateTax", "Sec125",
                    "QualifiedPlan_1_Dollar", "QualifiedPlan_1_Percent", "QualifiedPlan_2_Dollar",
                    "QualifiedPlan_2_Percent", "PensionPlanDollar", "PensionPlanPercent", "AfterTaxDeduct",
                    "Current Balance", "QualifiedPlan_1_RothPercent", "QualifiedPlan_1_RothDollar", "RothActBalance",
                    "Percent of Income", "Gender", "DBValue"}))
        return 0;
    bool visible = false;
    if (!CheckValidField(n, visible) || !visible)
        return QString();
    if (IsImportFieldOf(n, {"SickHours", "TSPContribution", "TSPBalance", "TSPRothContribution", "TSPRothBalance"}))
        return 0;
    return QString();
}

// Chooses by name first, then by type, because some fields need a list that their type would not
// give: RetireAge is a float and would otherwise get the spin editor. aEditable matters only for
// booleans, and aField must be a valid position.
TImportEditorKind TImportRowModel::GetFieldRepositoryItem(bool aEditable, int aField) const
{
    const TImportField& f = FFields[size_t(aField)];
    if (IsImportFieldOf(f.Name, {"RetireAge"}))
        return iekRetireAgeCombo;
    if (IsImportFieldOf(f.Name, {"FEGLI", "FEGLIPostal", "FEGLIOptA", "FEGLIOptCSpouse"}))
        return iekTrueFalseCombo;
    if (IsImportFieldOf(f.Name, {"FedEmployeeType"}))
        return iekEmployeeTypeCombo;
    switch (f.Type)
    {
    case iftBoolean: return aEditable ? iekCheckBox : iekText;
    case iftString: return iekText;
    case iftMemo: return iekMemo;
    case iftDate: return iekDate;
    case iftInteger: return iekSpin;
    case iftCurrency:
        if (f.IsMoney)
            return iekDollar;
        // Only currency fields with a percent format get here; they are handled like the other
        // numbers.
        [[fallthrough]];
    case iftFloat:
    case iftBCD:
    {
        const QString& fmt = f.DisplayFormat;
        const int dot = fmt.indexOf(QLatin1Char('.'));
        int decimals = 0;
        // Counts the zeros directly after the point: "#,0.00%" gives 2 and ",0.0000%" gives 4.
        // Without a point dot is -1, the loop does not run and the count stays 0, so an empty
        // format ends at the spin editor.
        for (int i = dot + 1; dot >= 0 && i < fmt.size() && fmt[i] == QLatin1Char('0'); ++i)
            ++decimals;
        if (fmt.contains(QLatin1Char('%')))
        {
            // The Roth percent shows four decimals; the percent editor takes
            // those too rather than leave the column without an editor.
            if (decimals != 2 && decimals != 4)
                throw EPELXException(QStringLiteral("Has Percent Decimal count incorrect: %1(%2)").arg(f.Name).arg(decimals));
            return iekPercent;
        }
        // A number with decimals but no percent sign has no editor here, so a new field with such
        // a format throws unless it is marked as money.
        if (decimals != 0)
            throw EPELXException(QStringLiteral("Percent decimal count incorrect: %1 [%2: %3]")
                                     .arg(decimals)
                                     .arg(f.Name, QStringLiteral("TFloatField")));
        return iekSpin;
    }
    }
    throw EPELXException(QStringLiteral("no default value's grid repository item defined for ") + f.Name);
}

QVector<QPair<QString, int>> TImportRowModel::RetireAgeItems()
{
    QVector<QPair<QString, int>> items;
    for (int age = 40; age <= 85; ++age)
        items.append({QString::number(age), age});
    // The value 1 stands for this choice rather than an age; it cannot clash with the ages listed,
    // which start at 40.
    items.append({QStringLiteral("SSA Normal Retirement Age"), 1});
    return items;
}

int IncomePayCount(const TSMImportSettings& aSettings, const QVariant& aRowPayPerYear, bool aPayPerYearAssociated,
                   int aEmployerPayPerYear)
{
    switch (aSettings.DataConversion.IncomeConvertMethod)
    {
    case icmPayPerYear:
        // The row's own count is used only if its column is associated and holds at least 1. An
        // empty cell, a zero or text that is no number falls back to the employer's count, which
        // keeps such values out of the division.
        if (aPayPerYearAssociated && !aRowPayPerYear.isNull() && aRowPayPerYear.toInt() >= 1)
            return aRowPayPerYear.toInt();
        return aEmployerPayPerYear;
    case icmCustom: return aSettings.DataConversion.ImportCustomNumChecks;
    // 0 means no division: ConvertImportValue leaves the income alone unless the count is above 0.
    default: return 0;
    }
}

QVariant ConvertImportValue(const TSMImportSettings& aSettings, const TImportField& aField, const QVariant& aValue,
                            int aPayCount)
{
    // An empty cell stays null. Without this the conversions below would turn it into 0 or false,
    // and it could no longer be told from a real value.
    if (aValue.isNull())
        return aValue;
    const TSMIDataConversion& c = aSettings.DataConversion;
    const QString& n = aField.Name;
    if (n.compare(QStringLiteral("Income"), Qt::CaseInsensitive) == 0)
    {
        // Turns a yearly amount into one per paycheck, in whole cents: 52000 with 26 paychecks
        // gives 2000.00.
        if (c.ConvertIncome() && aPayCount > 0)
            return RoundImportDigits(aValue.toDouble() / aPayCount, 2);
        return aValue;
    }
    if (IsImportFieldOf(n, {"QualifiedPlan_1_Percent", "QualifiedPlan_1_RothPercent"}))
        return c.ConvertContribPercent ? QVariant(aValue.toDouble() * 100) : aValue;
    if (n.compare(QStringLiteral("Sec125"), Qt::CaseInsensitive) == 0)
        return c.ConvertSec125 ? QVariant(RoundImportDigits(aValue.toDouble() * c.Sec125NumChecksInverse(), 2)) : aValue;
    if (aField.Type == iftBoolean)
    {
        // A value that is already a boolean passes as it is; the rest is judged by its text.
        if (aValue.typeId() == QMetaType::Bool)
            return aValue;
        const QString text = aValue.toString().trimmed();
        if (text.isEmpty())
            return false;
        // Only the first character counts, in either case: "Yes", "true" and "1" are true, while
        // "No", "0" and any other text are false.
        const QChar first = text.at(0).toUpper();
        return first == QLatin1Char('T') || first == QLatin1Char('Y') || first == QLatin1Char('1');
    }
    return aValue;
}
