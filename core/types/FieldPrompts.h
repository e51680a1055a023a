#pragma once
// Printed inputs from a field table: a report's prompt rows (a caption and
// the value as the adviser entered it) made from the rows of the model's
// table, so that a calculator prints its inputs without its window.
//
//   const std::vector<TPromptRow> rows = PromptRows(info, TRMDInfo::Fields(), {
//       {u"Client Data"_s, {{u"LifeExpectancy"_s}, {u"RetireAge"_s}, {u"HasBene"_s}}},
//       {u"Account Information"_s, {{u"ActValue"_s, RMDBalanceCaption()},
//                                   {u"ActDepIncValue"_s, {}, u",0.0000%"_s}}},
//   });
//
// Each group gives a header row (none when its header is empty: rows above
// the first header), then one row per field in its order: the
// row's caption (or the one given), its value as an editor shows it: an
// Enum's text, a number through the row's format (or the one given), a
// Bool "Yes" or "No", a date as DateToStr and no date (0) as nothing, or
// the text the field's Text function gives. A
// field without a name prints the caption and value it is given (a value
// the table does not hold). A name the table lacks raises EFieldNotFound.
//
// QtCore only.
#include "core/types/Fields.h"

#include <QString>

#include <vector>

struct TPromptField
{
    // The row; empty for a value the table does not hold.
    QString Field;
    // In place of the row's caption.
    QString Caption;
    // In place of the row's format.
    QString Format;
    // The text of a value the table does not hold.
    QString Value;
    // The value's text in place of the format's, for a printout whose text
    // no display format gives (cents shown only when there are some).
    QString (*Text)(const TFieldValue& aValue) = nullptr;
};

struct TPromptGroup
{
    QString Header;
    std::vector<TPromptField> Fields;
};

struct TPromptRow
{
    bool Header = false;
    QString Caption;
    QString Value;

    bool operator==(const TPromptRow&) const = default;
};

// The printed text of aField's value on aObject (see above); aFormat in
// place of the row's.
QString PromptText(const TFieldDef& aField, const void* aObject, const QString& aFormat = QString());

std::vector<TPromptRow> PromptRows(const void* aObject, const TFieldList& aFields,
                                   const std::vector<TPromptGroup>& aGroups);

template <class T>
std::vector<TPromptRow> PromptRows(const T& aObject, const TFields<T>& aFields,
                                   const std::vector<TPromptGroup>& aGroups)
{
    return PromptRows(static_cast<const void*>(&aObject), aFields, aGroups);
}
