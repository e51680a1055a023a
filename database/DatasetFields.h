#pragma once
// Writing values into dataset fields without needless edits: a value is
// written only when it differs from what the field holds, and the dataset
// is put into edit state only when a write happens. Nothing is posted.
#include "core/types/DateTime.h"

#include <QString>

class TDBField;
class TDBEditDataSet;

void SetFieldString(TDBField& aField, const QString& aValue);
void SetFieldInteger(TDBField& aField, int aValue);
void SetFieldBoolean(TDBField& aField, bool aValue);
// Equal within 9.99999999E-5 (inclusive).
void SetFieldFloat(TDBField& aField, double aValue);
// Compares and writes whole days (time of day dropped).
void SetFieldDate(TDBField& aField, TDateTime aValue);
void ClearField(TDBField& aField);
void ClearFieldValue(TDBField& aField);

// Posts when the dataset is in edit, insert or set-key state.
void PostIfEditing(TDBEditDataSet& aDataSet);
// Empties the display format of every numeric field.
void ClearNumericDisplayFormats(TDBEditDataSet& aDataSet);
