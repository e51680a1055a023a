#pragma once
// A model class's field table bound to the script engine: every row becomes
// a property of the script class, every enumeration value a constant, so a
// script library states each value once, through the class's table.
//
//   void TatKnownIncomeLibrary::Init()
//   {
//       TatClass& c = FScripter->DefineClass<TKnownIncomeAct>(u"TKnownIncomeAct"_s);
//       BindFields(c, TKnownIncomeAct::Fields());        // Name, PayValue, EndingMethod ...
//       BindEnum(Block(), KnownIncomeEndingNames());     // kieOwnersDeath, kieOwnersAge
//   }
//
// Contract:
// - The script class's objects are objects of the table's class (what the
//   table's getters and setters take).
// - Kinds become the script's value kinds: Int and Enum Int64 (an Enum as
//   its ordinal), Double Double, Money Currency, Date Date, Bool Boolean,
//   String String.
// - Writing converts with the engine's own rules: the tolerant integer
//   conversion for Int and Enum, the standard conversions for the others, so
//   text that is not a number, or Null, fails with the engine's message and
//   stores nothing. An ordinal its enumeration does not list fails with
//   "Invalid property value" and stores nothing. A read-only row is a
//   read-only property.
// - An Enum row's identifiers also become constants of the class
//   (TPension.pfAnnual); BindEnum puts them where scripts use them bare.
// - A property registered earlier under the same name is replaced.
#include "core/types/Fields.h"

namespace script {

class TatClass;
class Value;

// A script's value as a value of a row of aKind, with the engine's
// conversions: a value of the wrong kind raises EConvertError, an ordinal
// beyond int "Invalid property value".
TFieldValue FieldValueOf(const Value& aValue, TFieldKind aKind);

void BindFields(TatClass& aClass, const TFieldList& aFields);

// The identifiers of aNames as constants of aBlock (a library's Block() or
// a class), each its ordinal as an Int64.
void BindEnum(TatClass& aBlock, const TEnumNameList& aNames);

}   // namespace script
