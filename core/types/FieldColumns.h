#pragma once
// ColumnsOf: a grid's columns from a field table, so that a grid shows the
// values under the captions and in the formats the table declares once.
// The columns serve TColumnModel (rows in a vector) and TTreeColumnModel
// (nodes of a tree) alike.
//
//     auto* years = new TColumnModel<TRMDYear>(
//         ColumnsOf(TRMDYear::Fields(), {u"Year"_s, u"Age"_s, u"Balance"_s, u"Distribution"_s}), this);
//
// Each column:
// - Caption: the row's caption; the text shown: the row's DisplayText (the
//   format's picture, an Enum's text, "True"/"False").
// - EditRole: the value itself (a number, money and a date as numbers, an
//   Enum as its ordinal), so that sorting goes by value, not by text.
// - Int, Double and Money right-aligned, the others left.
// - A Bool is a check box.
// - Read-only unless aEditable; then the rows with a setter take edits
//   (and ticks), and a value the row refuses (an ordinal its names do not
//   list, a null) is refused and changes nothing.
// A name the table lacks raises EFieldNotFound (a programming fault, found
// by the window's first test).
//
// QtCore only.
#include "core/types/ColumnModel.h"
#include "core/types/Fields.h"

#include <initializer_list>
#include <vector>

// The alignment of a column of aKind.
Qt::Alignment FieldAlignment(TFieldKind aKind);

// One column over aField, a row of the table of Row's class; the table
// outlives the column (tables are made once per class).
template <class Row>
TColumn<Row> FieldColumn(const TFieldDef& aField, bool aEditable = false)
{
    const TFieldDef* field = &aField;
    TColumn<Row> column;
    column.Caption = aField.Caption();
    column.Alignment = FieldAlignment(aField.Kind());
    column.Editable = aEditable && !aField.ReadOnly();
    if (aField.Kind() == TFieldKind::Bool)
    {
        column.Checked = [field](const Row& aRow) { return field->Get(&aRow).ToBool(); };
        if (column.Editable)
            column.SetChecked = [field](Row& aRow, bool aValue) { field->Set(&aRow, TFieldValue::Bool(aValue)); };
        return column;
    }
    column.Text = [field](const Row& aRow) { return field->DisplayText(&aRow); };
    column.EditValue = [field](const Row& aRow) { return field->Get(&aRow).ToVariant(); };
    if (column.Editable)
        column.SetValue = [field](Row& aRow, const QVariant& aValue) {
            return field->Set(&aRow, TFieldValue::FromVariant(field->Kind(), aValue));
        };
    return column;
}

// The columns of the named rows of aFields, in the order of aNames.
template <class Row>
std::vector<TColumn<Row>> ColumnsOf(const TFields<Row>& aFields, std::initializer_list<QString> aNames,
                                    bool aEditable = false)
{
    std::vector<TColumn<Row>> columns;
    columns.reserve(aNames.size());
    for (const QString& name : aNames)
        columns.push_back(FieldColumn<Row>(aFields.Field(name), aEditable));
    return columns;
}
