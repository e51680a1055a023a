#pragma once
// The standard libraries scripts call: a Delphi-compatible subset of the
// runtime. "System" is loaded into every scripter; the others are entered
// for explicit loading (a host's AddLibrary or a script's uses clause).
//
// What is in (case-insensitive names):
// System    constants True, False, MaxInt, Pi; Null, Unassigned, VarIsNull,
//           VarIsEmpty, VarType-free checks; Length, SetLength, High, Low,
//           Inc, Dec, Ord, Chr, Odd, Succ, Pred, Assigned, Copy, Pos, Delete,
//           Insert, StringOfChar, UpperCase, LowerCase, Trim, TrimLeft,
//           TrimRight, QuotedStr, IntToStr, StrToInt, StrToIntDef, FloatToStr,
//           StrToFloat, StrToFloatDef, CurrToStr, StrToCurr, BoolToStr,
//           IntToHex, Format (%d %s %f %n %m %x %g %e %%, width and
//           precision), FormatFloat (0 # . , patterns), Trunc, Round, Int,
//           Frac, Abs, Sqr, Sqrt, Exp, Ln, Sin, Cos, ArcTan, Random, Now,
//           Date, Time, EncodeDate, DecodeDate, EncodeTime, DateToStr,
//           StrToDate, DateTimeToStr, IsLeapYear, DayOfWeek, IncMonth,
//           CompareText, SameText, CompareStr, VarToStr; classes TObject
//           (Create, Free, Destroy, ClassName), Exception (Create, Message)
//           and the runtime's exception classes (EConvertError ...).
// SysUtils  FormatDateTime (d m y h n s and am/pm subset), ExtractFileName,
//           ExtractFileExt, ChangeFileExt, IncludeTrailingPathDelimiter,
//           Now/Date/Time aliases, AnsiUpperCase, AnsiLowerCase,
//           AnsiCompareText, AnsiSameText, TryStrToInt, TryStrToFloat.
// Math      Power, IntPower, Floor, Ceil, Max, Min, RoundTo, SimpleRoundTo,
//           Log10, Log2, LogN, Sign, InRange, EnsureRange, IsZero,
//           SameValue, Tan, ArcSin, ArcCos.
// StrUtils  LeftStr, RightStr, MidStr, ContainsStr, ContainsText, StartsStr,
//           StartsText, EndsStr, EndsText, AnsiContainsText,
//           AnsiStartsText, AnsiEndsText, ReplaceStr, ReplaceText,
//           StringReplace (rfReplaceAll, rfIgnoreCase), DupeString,
//           ReverseString, PosEx, IfThen, SplitString-free.
// DateUtils YearOf, MonthOf, DayOf, HourOf, MinuteOf, DayOfTheYear,
//           IncYear, IncDay, IncWeek, IncMonth, DaysBetween, DaysInMonth,
//           DaysInYear, DaysInAMonth, DaysInAYear, StartOfTheMonth,
//           EndOfTheMonth, StartOfTheYear, EndOfTheYear, Today, Yesterday,
//           Tomorrow, EncodeDateTime, IsSameDay, CompareDate.
// Classes   TStringList / TStrings: Create, Add, AddObject-free, Insert,
//           Delete, Clear, IndexOf, IndexOfName, Count, Strings[] (default),
//           Names[], Values[], ValueFromIndex[], Text, CommaText,
//           Delimiter, DelimitedText, Sorted, Sort, Duplicates-free.
// IniFiles  TMemIniFile: Create (no file name: scripts open no files),
//           ReadString, WriteString, ReadInteger, WriteInteger, ReadBool,
//           WriteBool, ReadFloat, WriteFloat, SectionExists, ValueExists,
//           EraseSection, DeleteKey, ReadSection, ReadSections,
//           ReadSectionValues, GetStrings, SetStrings, Clear, Text.
// Nothing here runs programs, opens files or reaches the network.
#include "platform/script/Scripter.h"

#include <QStringList>

namespace script {

class TatLibraryList;

// Enters the standard libraries in the list (done once by the list itself).
void RegisterStandardLibraries(TatLibraryList& aList);

// The list of texts scripts know as TStringList.
class TStringList
{
public:
    QStringList Items;
    bool Sorted = false;
    QChar Delimiter = QLatin1Char(',');

    int Count() const { return static_cast<int>(Items.size()); }
    QString Get(int aIndex) const;
    void Put(int aIndex, const QString& aText);
    int Add(const QString& aText);
    void Insert(int aIndex, const QString& aText);
    void Delete(int aIndex);
    void Clear() { Items.clear(); }
    int IndexOf(const QString& aText) const;
    int IndexOfName(const QString& aName) const;
    QString Name(int aIndex) const;
    QString GetValue(const QString& aName) const;
    void SetValue(const QString& aName, const QString& aValue);
    QString ValueFromIndex(int aIndex) const;
    QString Text() const;
    void SetText(const QString& aText);
    QString CommaText() const;
    void SetCommaText(const QString& aText);
    QString DelimitedText() const;
    void SetDelimitedText(const QString& aText);
    void SetSorted(bool aSorted);
    void Sort();
};

} // namespace script
