#pragma once
// Moving a custom prompt's value into and out of the editor a prompt window
// made for it, by the editor's kind. Values are the script engine's
// variants, as the prompt values (plans/PromptCustomValues.h) keep them.
//
//   SetEditValue(editor, data->Value(), data->PromptDef());
//   data->SetValue(GetEditValue(editor));
//
// By kind (the first that fits); aPromptDef's default stands in for a
// stored value the editor cannot take:
// | editor                    | written                              | read                          |
// | TSpinEditMaxValue, spin   | a number; a text read as an integer, | integer (float spin: double)  |
// |                           | the current value kept when it is none|                              |
// | TDateEdit                 | a number (a date); a text with "/" in| a date; null when empty       |
// |                           | the date format; empty: unchanged    |                               |
// | TCurrencyEdit, percent    | a number; a text without "$" and "%" | double                        |
// |                           | that reads as a number without       |                               |
// |                           | thousands commas; else the default   |                               |
// | TCheckComboBox            | ticks the items whose detail ID is   | "<ID>" per ticked item in     |
// |                           | in the text as "<ID>"; a text that is| order; null when none         |
// |                           | not all "<ID>" items: the default's  |                               |
// | QComboBox (fixed list)    | the item of that text, else the      | the shown text                |
// |                           | default's item, else the first item  |                               |
// | QCheckBox                 | ticked for true, a non-zero number,  | "1" or "0"                    |
// |                           | "1" or "True" (any case)             |                               |
// | QLabel                    | the text; empty: the default         | the text                      |
// | line and memo             | the text                             | the text                      |
// Any other object raises Exception "Unable to set classes value: [<class>]"
// (writing) or "Unable to access classes value. [<class>]" (reading).
//
// The check combo's items are the definition's detail items in order (the
// item's tag is the detail's index, FillPromptCheckCombo): the value names
// the detail IDs, which is what the prompt value's caption and the reports
// read.
#include "platform/script/ScriptValue.h"

class QObject;
class TCheckComboBox;
class TCustomPromptDef;

// The dynamic property of a check combo box that holds its detail IDs.
inline constexpr char PromptDetailIDsProperty[] = "pelxPromptDetailIDs";
// One item per detail item of the definition (its description, tagged with
// its index); the IDs go into the box's PromptDetailIDsProperty.
void FillPromptCheckCombo(TCheckComboBox* aBox, const TCustomPromptDef& aPromptDef);

void SetEditValue(QObject* aEdit, const script::Value& aValue, const TCustomPromptDef* aPromptDef = nullptr);
script::Value GetEditValue(const QObject* aEdit);

// A value read as a number: numbers as they are, a text that reads as one,
// else 0 (null, empty, other text).
double PromptNumberOrZero(const script::Value& aValue);
