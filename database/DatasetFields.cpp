#include "database/DatasetFields.h"

#include "database/DBEditDataSet.h"

#include <cmath>

namespace {
bool Editing(const TDBEditDataSet& aDataSet)
{
    const TDataSetState s = aDataSet.State();
    return s == dsEdit || s == dsInsert || s == dsSetKey;
}

void EnsureEditing(TDBField& aField)
{
    if (!Editing(aField.DataSet()))
        aField.DataSet().Edit();
}
}

void SetFieldString(TDBField& aField, const QString& aValue)
{
    if (!aField.IsNull() && aField.AsString() == aValue)
        return;
    EnsureEditing(aField);
    aField.SetAsString(aValue);
}

void SetFieldInteger(TDBField& aField, int aValue)
{
    if (!aField.IsNull() && aField.AsInteger() == aValue)
        return;
    EnsureEditing(aField);
    aField.SetAsInteger(aValue);
}

void SetFieldBoolean(TDBField& aField, bool aValue)
{
    if (!aField.IsNull() && aField.AsBoolean() == aValue)
        return;
    EnsureEditing(aField);
    aField.SetAsBoolean(aValue);
}

void SetFieldFloat(TDBField& aField, double aValue)
{
    if (!aField.IsNull() &&
        std::fabs(static_cast<long double>(aField.AsFloat()) - static_cast<long double>(aValue)) <=
            9.99999999E-5L)
        return;
    EnsureEditing(aField);
    aField.SetAsFloat(aValue);
}

void SetFieldDate(TDBField& aField, TDateTime aValue)
{
    const double day = std::trunc(aValue);
    if (!aField.IsNull() && std::trunc(aField.AsDateTime()) == day)
        return;
    EnsureEditing(aField);
    aField.SetAsDateTime(day);
}

void ClearField(TDBField& aField)
{
    if (aField.IsNull())
        return;
    EnsureEditing(aField);
    aField.Clear();
}

void ClearFieldValue(TDBField& aField)
{
    ClearField(aField);
}

void PostIfEditing(TDBEditDataSet& aDataSet)
{
    if (Editing(aDataSet))
        aDataSet.Post();
}

void ClearNumericDisplayFormats(TDBEditDataSet& aDataSet)
{
    for (int i = 0; i < aDataSet.FieldCount(); ++i)
        if (aDataSet.Field(i).IsNumeric())
            aDataSet.Field(i).SetDisplayFormat(QString());
}
