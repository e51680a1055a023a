#pragma once
// The standard libraries scripts call: a Delphi-compatible subset of the
// runtime. "System" is loaded into every scripter; the others are entered
// for explicit loading (a host's AddLibrary or a script's uses clause).
//
// What is in (names compare without regard to case):
// System    constants True, False, MaxInt, Pi, rfReplaceAll, rfIgnoreCase;
//           Null, Unassigned, VarIsNull, VarIsEmpty, VarToStr; Length,
//           SetLength, High, Low, Inc, Dec, Ord, Chr, Odd, Succ, Pred,
//           Assigned; Copy, Pos, Delete, Insert, StringOfChar, UpperCase,
//           LowerCase, Trim, TrimLeft, TrimRight, QuotedStr, CompareText,
//           SameText, CompareStr; IntToStr, StrToInt, StrToIntDef,
//           FloatToStr, StrToFloat, StrToFloatDef, CurrToStr, StrToCurr,
//           BoolToStr, IntToHex, Format (%d %u %s %f %n %m %e %g %x %%, with
//           index, width and precision), FormatFloat (0 # . , and ';'
//           sections); Trunc, Round (halves to even), Int, Frac, Abs, Sqr,
//           Sqrt, Exp, Ln, Sin, Cos, ArcTan, Random; Now, Date, Time,
//           EncodeDate, EncodeTime, DecodeDate, DateToStr, DateTimeToStr,
//           StrToDate, IsLeapYear, DayOfWeek, IncMonth. Classes TObject
//           (Create, Free, Destroy, ClassName), Exception (Create, Message)
//           and EConvertError, EListError, EStringListError, ERangeError,
//           EAbort, EInvalidOperation, EOSError, EFOpenError, EReadError,
//           EWriteError, EZeroDivide, EDivByZero and the program's own
//           exception classes.
// SysUtils  FormatDateTime (y m d h n s, mmm/mmmm, ddd/dddd, am/pm, quoted
//           text), ExtractFileName, ExtractFileExt, ChangeFileExt,
//           IncludeTrailingPathDelimiter (texts only, no file access),
//           AnsiUpperCase, AnsiLowerCase, AnsiCompareText, AnsiSameText,
//           TryStrToInt, TryStrToFloat.
// Math      Power, IntPower, Floor, Ceil, Max, Min, RoundTo, SimpleRoundTo,
//           Log10, Log2, LogN, Sign, InRange, EnsureRange, IsZero,
//           SameValue, Tan, ArcSin, ArcCos.
// StrUtils  LeftStr, RightStr, MidStr, ContainsStr, ContainsText,
//           AnsiContainsText, StartsStr, StartsText, AnsiStartsText,
//           EndsStr, EndsText, AnsiEndsText, ReplaceStr, ReplaceText,
//           StringReplace, DupeString, ReverseString, PosEx, IfThen.
// DateUtils YearOf, MonthOf, DayOf, HourOf, MinuteOf, DayOfTheYear,
//           IncYear, IncMonth, IncDay, IncWeek, DaysBetween, DaysInMonth,
//           DaysInYear, DaysInAMonth, DaysInAYear, StartOfTheMonth,
//           EndOfTheMonth, StartOfTheYear, EndOfTheYear, Today, Yesterday,
//           Tomorrow, EncodeDateTime, IsSameDay, CompareDate.
// Classes   TStrings / TStringList: Create, Add, Insert, Delete, Clear,
//           IndexOf, IndexOfName, Sort, Count, Strings[] (default),
//           Names[], Values[], ValueFromIndex[], Text, CommaText,
//           Delimiter, DelimitedText, Sorted.
// IniFiles  TMemIniFile: Create (empty file name only), ReadString,
//           WriteString, ReadInteger, WriteInteger, ReadBool, WriteBool,
//           ReadFloat, WriteFloat, SectionExists, ValueExists, EraseSection,
//           DeleteKey, ReadSection, ReadSections, ReadSectionValues,
//           GetStrings, SetStrings, Clear, UpdateFile (does nothing), Text.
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

}   // namespace script
