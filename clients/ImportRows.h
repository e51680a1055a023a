#pragma once
// The import's row model: one field per importable value (name, label,
// type, category tag, visibility), the local-tax fields of the chosen
// employer, the rows read from the source file, the defaults the Default
// Values page proposes, the cell editor each field takes and the
// conversions applied to values on their way into a row.
//
//     TImportRowModel rows;
//     rows.UpdateLocalTaxFields(employer);        // "<tax> [Local Tax]" fields
//     const int income = rows.FieldIndex("Income");
//     rows.AppendRow()[income] = 1250.0;
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

class TEmployer;
class TSMImportSettings;

enum TImportFieldType { iftString, iftMemo, iftCurrency, iftFloat, iftBCD, iftInteger, iftBoolean, iftDate };

class TImportField
{
public:
    QString Name;
    QString Label;
    TImportFieldType Type = iftString;
    int Size = 20;             // strings
    int Tag = 2;               // 1 Required, 2 Calculation, 3 Information
    bool Visible = true;
    bool Offered = true;       // may be associated with a column
    QString DisplayFormat;     // floats: "#,0.00%" and the like
    bool IsMoney = false;      // currency fields that display money
    bool LocalTax = false;

    bool IsNumeric() const
    {
        return Type == iftCurrency || Type == iftFloat || Type == iftBCD || Type == iftInteger;
    }
};

// The editors of the default-values and preview grids.
enum TImportEditorKind {
    iekRetireAgeCombo, iekTrueFalseCombo, iekEmployeeTypeCombo, iekCheckBox, iekText, iekMemo, iekDate,
    iekDollar, iekPercent, iekSpin
};

using TImportRow = QVector<QVariant>;

class TImportRowModel
{
public:
    TImportRowModel();

    int FieldCount() const { return int(FFields.size()); }
    const TImportField& Field(int aIndex) const { return FFields[size_t(aIndex)]; }
    // The field named aName (no case); -1 when none.
    int FieldIndex(const QString& aName) const;
    // False when there is no such field; else true with aValid = its visibility.
    bool CheckValidField(const QString& aFieldName, bool& aValid) const;

    // Empties the rows.
    void Reset() { FRows.clear(); }
    int RowCount() const { return int(FRows.size()); }
    const TImportRow& Row(int aIndex) const { return FRows[size_t(aIndex)]; }
    TImportRow& Row(int aIndex) { return FRows[size_t(aIndex)]; }
    TImportRow& AppendRow();
    void RemoveLastRow() { FRows.pop_back(); }
    QVariant Value(int aRow, const QString& aField) const;

    // The local-tax fields, in the employer's prompt order.
    const QStringList& LocalTaxFields() const { return FLocalTaxFields; }
    bool IsLocalTaxField(const QString& aFieldName) const;
    // Makes the local-tax fields those of the taxes of aEmployer that prompt
    // per client; the rows are emptied when a field changes.
    void UpdateLocalTaxFields(const TEmployer& aEmployer);
    static QString LocalTaxFieldName(const QString& aTaxName) { return aTaxName + QStringLiteral(" [Local Tax]"); }

    // The value the Default Values page proposes (aAgentState: the agent
    // profile's state).
    QVariant GetDefaultFieldValue(const QString& aFieldName, const QString& aAgentState) const;
    // The cell editor of a field; raises EPELXException for a field no
    // editor fits.
    TImportEditorKind GetFieldRepositoryItem(bool aEditable, int aField) const;
    // The retire-age combo's items: the ages 40 to 85 and the normal
    // retirement age of Social Security (value 1).
    static QVector<QPair<QString, int>> RetireAgeItems();

private:
    void AddField(const TImportField& aField);
    void RebuildIndex();

    std::vector<TImportField> FFields;
    QHash<QString, int> FIndex;   // upper-cased name
    std::vector<TImportRow> FRows;
    QStringList FLocalTaxFields;
};

// The pay count that turns a row's annual income into income per paycheck
// (0: no conversion).
int IncomePayCount(const TSMImportSettings& aSettings, const QVariant& aRowPayPerYear, bool aPayPerYearAssociated,
                   int aEmployerPayPerYear);
// A value on its way into aField: text of a numeric field trimmed; Income
// divided by aPayCount; contribution percents times 100; Section 125 per
// check; Booleans from their text. aValue is already of the field's type
// except for Booleans.
QVariant ConvertImportValue(const TSMImportSettings& aSettings, const TImportField& aField, const QVariant& aValue,
                            int aPayCount);
