/*
 * Supplies the built-in functions and base classes that scripts can use, by binding C++ lambdas
 * and member functions to script classes under a name and a parameter declaration.
 * RegisterStandardLibraries lists one factory per library; each makes an FnLibrary whose Init runs
 * the matching Init function on that library's own class. RegisterSystemClasses separately sets up
 * TObject and Exception and stores both in the scripter's internals, where MakeScriptException
 * relies on the latter. Functions that can build long text check the new length against a limit
 * kept per thread before they grow it, and the same check charges the run budget. Failures leave
 * as C++ exceptions, mostly EScriptError.
 */
#include "platform/script/StdLibraries.h"

#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptEngine.h"

#include "core/types/FormatPictures.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringMatcher>
#include <cmath>
#include <limits>
#include <numbers>

namespace script {

// ------------------------------------------------- binding helpers

namespace binding {

void WrongClass(const QString& aExpected, const QString& aActual)
{
    throw EScriptError(
        QStringLiteral("Object of class %1 expected, but the argument is of class %2").arg(aExpected, aActual), 0, 0);
}

void StaleObject()
{
    throw EScriptError(QStringLiteral("Invalid object reference: the object was freed or does not exist"), 0, 0);
}

void NoObject(const QString& aMember)
{
    throw EScriptError(QStringLiteral("Object or Record required to access method: '%1'").arg(aMember), 0, 0);
}

// Looks up the object's real type first, so a registered derived class is reported under its own
// name. If only the type it was declared with is registered, that name is used, and TObject is the
// last resort, so the result is never empty for lack of a registration.
QString ClassNameFor(TatScripter& s, std::type_index aDynamic, std::type_index aStatic)
{
    if (const TatClass* c = s.FindClass(aDynamic))
        return c->Name();
    if (const TatClass* c = s.FindClass(aStatic))
        return c->Name();
    return QStringLiteral("TObject");
}

// Turns the default written in a parameter declaration, such as "N: Integer = 1", into a value by
// trying one form after another. The order matters: keywords, then quoted text, then integers,
// then floating point, and whatever is left stays as plain text. The declared type is not looked
// at, only the spelling of the default.
Value DefaultValue(const TatParam& p)
{
    const QString t = p.DefaultText.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return Value(true);
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return Value(false);
    if (t.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        return Value::Nil();
    // The size test keeps a single quote character out, since it would both start and end with a
    // quote. Doubled quotes inside stand for one, so 'it''s' becomes it's.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return Value(t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'")));
    bool ok = false;
    const qlonglong i = t.toLongLong(&ok);
    if (ok)
        return Value(static_cast<std::int64_t>(i));
    const double d = t.toDouble(&ok);
    if (ok)
        return Value(d);
    // Text that matches no known form is handed on unchanged (but trimmed) as a string rather than
    // refused.
    return Value(t);
}

// Builds one slot per argument and fills the trailing ones that have defaults. Slots without a
// default stay default-constructed values. The number of filled slots goes to aOptCount, which may
// be null when the caller does not need it.
std::vector<Value> Defaults(const std::vector<TatParam>& aParams, int aArgCount, int* aOptCount)
{
    std::vector<Value> out(aArgCount);
    int opt = 0;
    // Walks back from the last argument and stops at the first one without a default, because only
    // arguments at the end can be left out of a call. With three arguments where only the third
    // has "= 1", slot 2 is filled and the count is 1. If fewer parameters are declared than
    // aArgCount says, the loop ends at once and nothing is filled.
    for (int i = aArgCount - 1; i >= 0 && i < static_cast<int>(aParams.size()) && aParams[i].HasDefault; --i)
    {
        out[i] = DefaultValue(aParams[i]);
        ++opt;
    }
    if (aOptCount)
        *aOptCount = opt;
    return out;
}

}   // namespace binding

// ------------------------------------------------------- length limit

thread_local std::int64_t ScriptLengthLimit = DefaultMaxScriptLength;

// Must be called before the text is built, so that an oversized request fails before memory is
// taken. A length equal to the limit still passes. The limit is thread_local, so a change made on
// one thread does not affect scripts on another.
void CheckScriptLength(std::int64_t aLength)
{
    if (aLength > ScriptLengthLimit)
        throw EScriptError(QStringLiteral("Length too large: %1").arg(aLength), 0, 0);
    // The budget is charged in bytes, and a QChar takes two, so a length of 1000 is noted as 2000.
    // The full length passed is charged on each call, not the growth since an earlier call.
    TRunBudget::NoteAllocation(aLength * static_cast<std::int64_t>(sizeof(QChar)));
}

namespace stdlibraries {

// aText with aFrom replaced by aTo (every one, or the first), made in one
// pass: QString::replace moves the rest of the text once per 1024 matches,
// which takes hours on long text with many matches. Fails with "Length too
// large" before the new text passes the limit.
QString ReplacedText(const QString& aText, const QString& aFrom, const QString& aTo, Qt::CaseSensitivity aCase,
                     bool aAll = true)
{
    // An empty pattern would match without moving the position forward, so the loop below could
    // not advance. The text is returned as it is.
    if (aFrom.isEmpty())
        return aText;
    const QStringMatcher matcher(aFrom, aCase);
    qsizetype at = matcher.indexIn(aText, 0);
    // Without a match the source is returned directly, with no new text built and no length check
    // or budget charge.
    if (at < 0)
        return aText;
    QString out;
    // Space is reserved only when the result cannot be longer than the source. With a longer
    // replacement the final size depends on the number of matches, which is not known yet.
    if (aTo.size() <= aFrom.size())
        out.reserve(aText.size());
    // Index of the first source character not yet copied or replaced. Replacing "," by "--" in
    // "a,b,c": the match at 1 adds "a--" and sets done to 2, the match at 3 adds "b--" and sets it
    // to 4, and the tail adds "c", giving "a--b--c".
    qsizetype done = 0;
    while (at >= 0)
    {
        // Counts the text so far, the gap before the match and the replacement, so the check comes
        // before either append.
        CheckScriptLength(static_cast<std::int64_t>(out.size()) + (at - done) + aTo.size());
        out.append(QStringView(aText).mid(done, at - done));
        out.append(aTo);
        done = at + aFrom.size();
        if (!aAll)
            break;
        // The search goes on behind the match in the source, so inserted text is never searched
        // again and matches do not overlap. Replacing "aa" by "b" in "aaa" gives "ba".
        at = matcher.indexIn(aText, done);
    }
    // The tail after the last match may be long even when few matches were found, so it needs its
    // own check.
    CheckScriptLength(static_cast<std::int64_t>(out.size()) + (aText.size() - done));
    out.append(QStringView(aText).mid(done));
    return out;
}

}   // namespace stdlibraries

using stdlibraries::ReplacedText;

// ---------------------------------------------------------- TStringList

QString TStringList::Get(int i) const
{
    if (i < 0 || i >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return Items[i];
}

void TStringList::Put(int i, const QString& t)
{
    if (i < 0 || i >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(i));
    Items[i] = t;
}

// Returns the index at which the text ended up, which is the last one only for an unsorted list.
// Duplicates are accepted in both modes.
int TStringList::Add(const QString& t)
{
    if (!Sorted)
    {
        Items.append(t);
        return Count() - 1;
    }
    // Relies on the items already being in CompareText order. The scan passes entries that compare
    // equal, so a new duplicate lands behind the existing ones, which matches what the stable sort
    // in Sort() does. Adding "b" to "a", "c" stops at index 1.
    int i = 0;
    while (i < Count() && CompareText(Items[i], t) <= 0)
        ++i;
    Items.insert(i, t);
    return i;
}

void TStringList::Insert(int i, const QString& t)
{
    // Unlike Get, Put and Delete, an index equal to Count is accepted here and appends. The index
    // given by the caller decides the place; Sorted is not consulted.
    if (i < 0 || i > Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(i));
    Items.insert(i, t);
}

void TStringList::Delete(int i)
{
    if (i < 0 || i >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(i));
    Items.removeAt(i);
}

// Linear scan that ignores case and returns the first match, or -1. It does not use the sort
// order, so it works the same for sorted and unsorted lists.
int TStringList::IndexOf(const QString& t) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items[i], t))
            return i;
    return -1;
}

// Finds the first "name=value" line with the given name, ignoring case, or returns -1. The name is
// what stands before the first "=".
int TStringList::IndexOfName(const QString& n) const
{
    for (int i = 0; i < Count(); ++i)
    {
        const int eq = Items[i].indexOf(QLatin1Char('='));
        // Lines without "=" are skipped entirely, so a bare line "abc" is not found under the name
        // "abc". A line that starts with "=" has an empty name and does match an empty n.
        if (eq >= 0 && SameText(Items[i].left(eq), n))
            return i;
    }
    return -1;
}

// A line without "=" has no name and gives empty text; a bad index throws from Get.
QString TStringList::Name(int i) const
{
    const QString s = Get(i);
    const int eq = s.indexOf(QLatin1Char('='));
    return eq >= 0 ? s.left(eq) : QString();
}

// Empty text means either that the name is missing or that its value is empty. Use IndexOfName
// where the two must be told apart.
QString TStringList::GetValue(const QString& n) const
{
    const int i = IndexOfName(n);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

// Assigning an empty value removes the line instead of storing "name=", and does nothing if the
// name is missing. An existing line is overwritten in place, taking over the spelling of n given
// here; only the first line with that name is touched.
void TStringList::SetValue(const QString& n, const QString& v)
{
    const int i = IndexOfName(n);
    if (v.isEmpty())
    {
        if (i >= 0)
            Items.removeAt(i);
    }
    else if (i >= 0)
    {
        Items[i] = n + QLatin1Char('=') + v;
    }
    else
    {
        // A new pair goes through Add, so that a sorted list puts it at its sorted position
        // instead of at the end.
        Add(n + QLatin1Char('=') + v);
    }
}

// Cuts at the first "=" only, so the value may itself contain that character: "a=b=c" gives "b=c".
// A line without "=" gives empty text.
QString TStringList::ValueFromIndex(int i) const
{
    const QString s = Get(i);
    const int eq = s.indexOf(QLatin1Char('='));
    return eq >= 0 ? s.mid(eq + 1) : QString();
}

// Joins the items with CR LF after each one, the last included. The total is computed first, so an
// oversized result fails before any text is built and the buffer is reserved once. Items "a" and
// "b" make 2 * (1 + 2) = 6 characters.
QString TStringList::Text() const
{
    std::int64_t length = 0;
    for (const QString& s : Items)
        length += s.size() + 2;
    CheckScriptLength(length);
    QString out;
    out.reserve(length);
    for (const QString& s : Items)
    {
        out += s;
        out += QLatin1String("\r\n");
    }
    return out;
}

void TStringList::SetText(const QString& t)
{
    // Replaces the old items completely. The split lines come in text order, so a sorted list has
    // to be sorted again, or later calls of Add would search an unordered list.
    Items = SplitTextLines(t);
    if (Sorted)
        Sort();
}

// Same format as DelimitedText but with a comma, whatever Delimiter holds. DelimitedText reads the
// separator from the member, so it is swapped for the call and then put back; the const_cast is
// needed because this method is const. The object must not be read from another thread meanwhile.
QString TStringList::CommaText() const
{
    const QChar saved = Delimiter;
    auto* self = const_cast<TStringList*>(this);
    self->Delimiter = QLatin1Char(',');
    const QString out = DelimitedText();
    self->Delimiter = saved;
    return out;
}

// Uses the same temporary swap as CommaText, so that the parser in SetDelimitedText splits at
// commas and the list's own Delimiter is unchanged after the call.
void TStringList::SetCommaText(const QString& t)
{
    const QChar saved = Delimiter;
    Delimiter = QLatin1Char(',');
    SetDelimitedText(t);
    Delimiter = saved;
}

// Joins the items with Delimiter between them, in the form that SetDelimitedText reads. With a
// comma, the items a, b c and d"e give a,"b c","d""e".
QString TStringList::DelimitedText() const
{
    QString out;
    for (int i = 0; i < Count(); ++i)
    {
        const QString& s = Items[i];
        bool quote = false;
        // An item needs quotes when it holds the delimiter, a double quote, or any character up to
        // and including the space, since the parser would otherwise end the item there or skip the
        // character.
        for (QChar c : s)
            if (c == Delimiter || c == QLatin1Char('"') || c.unicode() <= ' ')
                quote = true;
        const QString piece =
            quote
                ? QLatin1Char('"') + ReplacedText(s, QStringLiteral("\""), QStringLiteral("\"\""), Qt::CaseSensitive) +
                      QLatin1Char('"')
                : s;
        // Checked for each item before it is added, because quoting can lengthen items and the
        // total is not known beforehand. The extra 1 is the delimiter, which the first item does
        // not have.
        CheckScriptLength(static_cast<std::int64_t>(out.size()) + (i > 0 ? 1 : 0) + piece.size());
        if (i > 0)
            out += Delimiter;
        out += piece;
    }
    return out;
}

// Replaces the items with the parts of t. An item is either quoted, with "" standing for one
// quote, or plain. One pass of the outer loop reads one item and leaves i on the delimiter or at
// the end.
void TStringList::SetDelimitedText(const QString& t)
{
    Items.clear();
    int i = 0;
    const int n = t.size();
    // The loop also runs for i equal to n, so that a delimiter at the very end still yields one
    // more, empty item. This is why each read of t[i] below is guarded by i < n.
    while (i <= n)
    {
        // Blanks before an item are skipped, but not when the blank is itself the delimiter;
        // otherwise a list separated by spaces or tabs would lose its empty items.
        while (i < n && t[i].unicode() <= ' ' && t[i] != Delimiter)
            ++i;
        QString item;
        if (i < n && t[i] == QLatin1Char('"'))
        {
            ++i;
            while (i < n)
            {
                if (t[i] == QLatin1Char('"'))
                {
                    // Two quotes in a row are one quote character of the item and reading goes on;
                    // a single one closes the item. The test of i + 1 keeps the look-ahead inside
                    // the text.
                    if (i + 1 < n && t[i + 1] == QLatin1Char('"'))
                    {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += t[i++];
            }
            // Anything between the closing quote and the next delimiter is skipped.
            while (i < n && t[i] != Delimiter)
                ++i;
        }
        else
        {
            while (i < n && t[i] != Delimiter && t[i].unicode() > ' ')
                item += t[i++];
            while (i < n && t[i] != Delimiter)
                ++i;
        }
        // Stops when the end is reached with nothing read, unless the text ends in a delimiter.
        // Empty text therefore gives no items, while "a," gives "a" and an empty item: after "a" i
        // becomes 2, which equals n, and the last character is the delimiter.
        if (i >= n && item.isEmpty() && (n == 0 || t[n - 1] != Delimiter))
            break;
        Items << item;
        // Steps over the delimiter. At the end of the text it pushes i past n, which ends the
        // loop.
        ++i;
    }
    // Items were appended in text order, so the sorted state is restored once at the end rather
    // than per item.
    if (Sorted)
        Sort();
}

// Switching sorting on orders the existing items at once, because Add assumes that order when it
// looks for a place. Switching it off leaves the items as they stand.
void TStringList::SetSorted(bool s)
{
    Sorted = s;
    if (s)
        Sort();
}

// Orders by CompareText, the same comparison that Add uses, which must stay the same in both
// places. The sort is stable, so items that compare equal keep their relative order.
void TStringList::Sort()
{
    std::stable_sort(Items.begin(), Items.end(),
                     [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
}

// ------------------------------------------------------------- helpers

namespace {

// Integer arithmetic of the runtime wraps around instead of failing.
std::int64_t Wrap(std::uint64_t v)
{
    return static_cast<std::int64_t>(v);
}
// Adds as unsigned because overflow of signed integers is undefined in C++, while unsigned
// addition wraps. The largest 64-bit integer plus 1 thus becomes the smallest one.
std::int64_t AddWrap(std::int64_t a, std::int64_t b)
{
    return Wrap(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// Marked noreturn so that callers may use it in a branch of a function that returns a value
// without adding a dummy return.
[[noreturn]] void RunError(const QString& m)
{
    throw EScriptError(m, 0, 0);
}

// Negative lengths count as zero, so scripts may pass them without an error. Use the returned
// value, not the argument, when sizing the text.
std::int64_t CheckedLength(std::int64_t n)
{
    if (n < 0)
        n = 0;
    CheckScriptLength(n);
    return n;
}

// Fills a format string with arguments: literal characters are copied, and each specifier takes
// one argument, converts it by its letter and aligns the result. An array supplies its elements as
// arguments, any other non-empty value counts as a single argument, and an empty value means none.
// Arguments left over are ignored; missing ones are an error.
QString FormatText(const QString& fmt, const Value& argsValue)
{
    std::vector<Value> args;
    if (argsValue.Kind() == ValueKind::Array)
        args = *argsValue.AsArray();
    else if (!argsValue.IsEmpty())
        args.push_back(argsValue);
    QString out;
    // Arguments may be long and used again ("%0:s%0:s"): the text is checked
    // against the length limit before each piece is added.
    auto add = [&out](QStringView aPiece) {
        CheckScriptLength(static_cast<std::int64_t>(out.size()) + aPiece.size());
        out += aPiece;
    };
    // Index of the argument for the next specifier. An explicit index moves it, and counting goes
    // on from there: "%1:s %s" with a, b, c gives "b c".
    std::size_t next = 0;
    for (int i = 0; i < fmt.size(); ++i)
    {
        if (fmt[i] != QLatin1Char('%'))
        {
            add(QStringView(&fmt.constData()[i], 1));
            continue;
        }
        // A percent sign at the very end has no letter after it and is refused. The increment also
        // moves i onto the character after the sign, which the next test and the specifier reader
        // expect.
        if (++i >= fmt.size())
            RunError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
        if (fmt[i] == QLatin1Char('%'))
        {
            add(u"%");
            continue;
        }
        TFormatSpecifier specifier;
        qsizetype pos = i;
        if (!ReadFormatSpecifier(fmt, pos, specifier))
            RunError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
        // The reader has moved pos to the conversion letter. The switch below reads that letter
        // from fmt[i], and the loop increment then steps past it.
        i = static_cast<int>(pos);
        if (specifier.Index >= 0)
            next = static_cast<std::size_t>(specifier.Index);
        const int prec = specifier.Precision;
        // Compared as unsigned sizes, so it covers both running out of arguments and an explicit
        // index beyond the last one.
        if (next >= args.size())
            RunError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
        const Value& a = args[next++];
        QString piece;
        switch (fmt[i].toLower().unicode())
        {
        case 'd':
        case 'u': {
            // Only integers and booleans are taken here; text or a floating-point value is an
            // error rather than being converted.
            if (a.Kind() != ValueKind::Int && a.Kind() != ValueKind::Bool)
                RunError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
            piece = QString::number(a.AsInt());
            // For whole numbers the precision is a minimum number of digits, filled with zeros
            // behind the sign: -5 with precision 3 gives -005.
            if (prec > 0)
            {
                const bool neg = piece.startsWith(QLatin1Char('-'));
                QString digits = neg ? piece.mid(1) : piece;
                while (digits.size() < prec)
                    digits.prepend(QLatin1Char('0'));
                piece = (neg ? QStringLiteral("-") : QString()) + digits;
            }
            break;
        }
        case 's':
            piece = a.ToString();
            // For text the precision is a maximum length. Zero is a real precision and gives empty
            // text; a negative one means that none was given.
            if (prec >= 0)
                piece = piece.left(prec);
            break;
        case 'f': piece = QString::number(a.ToDouble(), 'f', prec < 0 ? 2 : prec); break;
        case 'n': piece = FormatNumberText(a.ToDouble(), prec < 0 ? 2 : prec); break;
        case 'm': piece = FormatCurrencyText(a.ToDouble(), prec < 0 ? 2 : prec); break;
        // The script's precision counts all significant digits, whereas QString::number counts
        // only those after the point, hence the minus one: 1234.5 with precision 3 gives 1.23E+03.
        // The default of 14 gives 15 significant digits.
        case 'e': piece = QString::number(a.ToDouble(), 'E', prec < 0 ? 14 : std::max(0, prec - 1)); break;
        case 'g': piece = prec < 0 ? FloatToStr(a.ToDouble()) : QString::number(a.ToDouble(), 'g', prec); break;
        // Negative numbers are shown as their unsigned 64-bit pattern, so -1 gives sixteen F
        // digits.
        case 'x': piece = QString::number(static_cast<qulonglong>(a.ToInt()), 16).toUpper(); break;
        default: RunError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
        }
        add(AlignFormatPiece(piece, specifier));
    }
    return out;
}

// A library whose Init runs a registration function.
class FnLibrary : public TatScripterLibrary
{
public:
    using InitFn = void (*)(TatScripter&, TatClass&);
    FnLibrary(TatScripter* s, QString aName, InitFn aInit)
        : TatScripterLibrary(s), FName(std::move(aName)), FInit(aInit)
    {}
    // The function gets the class that Block() returns, so what it adds there belongs to this
    // library. The scripter is passed as well for libraries that define classes of their own.
    void Init() override { FInit(*FScripter, Block()); }
    QString LibraryName() const override { return FName; }

private:
    QString FName;
    // A plain function pointer, so an Init function cannot carry captured state; whatever it needs
    // must come from the two references it is given.
    InitFn FInit;
};

// Element count for arrays, zero for empty and Null values, and otherwise the length of the
// value's text form, so the number 123 has length 3. High builds on this result.
Value LengthOf(const Value& v)
{
    if (v.Kind() == ValueKind::Array)
        return Value(static_cast<std::int64_t>(v.AsArray()->size()));
    if (v.IsEmpty() || v.IsNull())
        return Value(0);
    return Value(static_cast<std::int64_t>(v.ToString().size()));
}

// Functions of the System library. The last string of each AddMethod call is the script-side
// declaration, and its order and "var" markers must agree with the lambda's parameters: a var
// parameter is taken by non-const reference so that the script's variable is changed. Defaults
// written there, such as "= 1", make an argument optional.
void InitSystem(TatScripter&, TatClass& b)
{
    b.AddConstant(QStringLiteral("True"), Value(true));
    b.AddConstant(QStringLiteral("False"), Value(false));
    b.AddConstant(QStringLiteral("MaxInt"), Value(2147483647));
    b.AddConstant(QStringLiteral("Pi"), Value(std::numbers::pi));
    // This value and the next are single bits that StringReplace tests with & 1 and & 2, so they
    // must stay in step with it. Both together make 3.
    b.AddConstant(QStringLiteral("rfReplaceAll"), Value(1));
    b.AddConstant(QStringLiteral("rfIgnoreCase"), Value(2));
    b.AddMethod("Null", [] { return Value::Null(); });
    b.AddMethod("Unassigned", [] { return Value(); });
    b.AddMethod(
        "VarIsNull", [](const Value& v) { return v.IsNull(); }, "V: Variant");
    b.AddMethod(
        "VarIsEmpty", [](const Value& v) { return v.IsEmpty(); }, "V: Variant");
    b.AddMethod(
        "VarToStr", [](const Value& v) { return v.ToString(); }, "V: Variant");
    b.AddMethod(
        "Length", [](const Value& v) { return LengthOf(v); }, "S: Variant");
    // Arrays count from 0 and text from 1, so the last index is the length minus 1 for an array
    // and the length itself for text. An empty array gives -1 and empty text 0, so a loop from Low
    // to High does not run in either case.
    b.AddMethod(
        "High", [](const Value& v) { return Value(LengthOf(v).AsInt() - (v.Kind() == ValueKind::Array ? 1 : 0)); },
        "S: Variant");
    b.AddMethod(
        "Low", [](const Value& v) { return Value(v.Kind() == ValueKind::Array ? 0 : 1); }, "S: Variant");
    b.AddMethod(
        "SetLength",
        [](Value& v, std::int64_t n) {
            n = CheckedLength(n);
            // Whatever is neither an array nor empty is handled as text: it is converted, cut or
            // padded with spaces, and stored back as a string.
            if (v.Kind() == ValueKind::String || (v.Kind() != ValueKind::Array && v.Kind() != ValueKind::Empty))
            {
                QString s = v.ToString();
                s.resize(static_cast<int>(n), QLatin1Char(' '));
                v = Value(s);
                return;
            }
            // A variable that holds nothing yet becomes a new array, since there is no value to
            // tell that text was wanted.
            if (v.Kind() != ValueKind::Array)
                v = Value::NewArray(0);
            // CheckedLength has charged the budget as if for characters. Array elements are whole
            // Value objects, so their size is charged too, before the resize takes the memory.
            TRunBudget::NoteAllocation(n * static_cast<std::int64_t>(sizeof(Value)));
            v.AsArray()->resize(static_cast<std::size_t>(n));
        },
        "var S: Variant; NewLength: Integer");
    b.AddMethod(
        "Inc", [](Value& v, std::int64_t n) { v = Value(AddWrap(v.ToInt(), n)); }, "var X: Integer; N: Integer = 1");
    // The step is negated as unsigned, because negating the smallest 64-bit integer as signed
    // would overflow. Adding the result wraps just as Inc does.
    b.AddMethod(
        "Dec", [](Value& v, std::int64_t n) { v = Value(AddWrap(v.ToInt(), Wrap(0 - static_cast<std::uint64_t>(n)))); },
        "var X: Integer; N: Integer = 1");
    b.AddMethod(
        "Ord",
        [](const Value& v) {
            // Text of exactly one character gives its UTF-16 code, so "A" gives 65. Any other
            // value goes through the ordinary integer conversion.
            if (v.Kind() == ValueKind::String && v.AsString().size() == 1)
                return Value(static_cast<int>(v.AsString()[0].unicode()));
            return Value(v.ToInt());
        },
        "X: Variant");
    b.AddMethod(
        "Chr",
        [](std::int64_t c) {
            // The result is a single UTF-16 unit, which sets the upper bound. A larger number
            // would be cut to 16 bits by the cast and give a different character.
            if (c < 0 || c > 0xFFFF)
                RunError(QStringLiteral("Character code out of range: %1").arg(c));
            return QString(QChar(static_cast<char16_t>(c)));
        },
        "X: Integer");
    // Testing the lowest bit works for negative numbers too: -3 & 1 is 1.
    b.AddMethod(
        "Odd", [](std::int64_t x) { return (x & 1) != 0; }, "X: Integer");
    b.AddMethod(
        "Succ", [](std::int64_t x) { return AddWrap(x, 1); }, "X: Integer");
    b.AddMethod(
        "Pred", [](std::int64_t x) { return AddWrap(x, -1); }, "X: Integer");
    // True for a non-zero object reference or integer. Values of another kind count as not
    // assigned instead of raising an error. The reference is not looked up, so a non-zero one does
    // not prove that the object still exists.
    b.AddMethod(
        "Assigned",
        [](const Value& v) { return (v.Kind() == ValueKind::Object || v.Kind() == ValueKind::Int) && v.AsInt() != 0; },
        "P: TObject");
    b.AddMethod(
        "Copy",
        [](const QString& s, std::int64_t index, std::int64_t count) {
            // An index below 1 is moved to 1 and the count is kept as it is, so Copy('abc', 0, 2)
            // gives 'ab'.
            if (index < 1)
                index = 1;
            if (index > s.size() || count <= 0)
                return QString();
            // The count is limited to the text length before it is narrowed to int; otherwise a
            // huge 64-bit count could turn into a wrong small one. It may still reach past the
            // end, where mid stops by itself: index 2 of "abc" with the default count gives "bc".
            return s.mid(static_cast<int>(index - 1), static_cast<int>(std::min<std::int64_t>(count, s.size())));
        },
        "S: string; Index: Integer; Count: Integer = 2147483647");
    b.AddMethod(
        "Pos",
        [](const QString& sub, const QString& s) { return sub.isEmpty() ? 0 : static_cast<int>(s.indexOf(sub)) + 1; },
        "Substr: string; S: string");
    b.AddMethod(
        "Delete",
        [](QString& s, std::int64_t index, std::int64_t count) {
            // Delete changes nothing when the index lies outside the text or the count is not
            // positive. The count is limited before the cast for the same reason as in Copy.
            if (index >= 1 && index <= s.size() && count > 0)
                s.remove(static_cast<int>(index - 1), static_cast<int>(std::min<std::int64_t>(count, s.size())));
        },
        "var S: string; Index: Integer; Count: Integer");
    b.AddMethod(
        "Insert",
        [](const QString& sub, QString& s, std::int64_t index) {
            // Only the check is wanted here, so the result is dropped. It comes before the
            // insertion, while s is still unchanged.
            CheckedLength(static_cast<std::int64_t>(s.size()) + sub.size());
            // An index outside the text is moved to the nearest valid one: zero or less inserts at
            // the front, and anything beyond the end appends, which is what size + 1 stands for.
            index = std::clamp<std::int64_t>(index, 1, s.size() + 1);
            s.insert(static_cast<int>(index - 1), sub);
        },
        "Source: string; var S: string; Index: Integer");
    b.AddMethod(
        "StringOfChar",
        [](const QString& c, std::int64_t n) {
            // Only the first character is repeated if the text is longer. The length check runs
            // before the string is constructed.
            return c.isEmpty() ? QString() : QString(static_cast<int>(CheckedLength(n)), c[0]);
        },
        "Ch: Char; Count: Integer");
    b.AddMethod(
        "UpperCase", [](const QString& s) { return UpperCaseAscii(s); }, "S: string");
    b.AddMethod(
        "LowerCase",
        [](const QString& s) {
            QString r = s;
            // Changes only the letters A to Z, whose lower-case forms lie 32 codes higher.
            // Accented and other letters stay as they are; AnsiLowerCase is the function that
            // converts those.
            for (QChar& c : r)
                if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                    c = QChar(c.unicode() + 32);
            return r;
        },
        "S: string");
    b.AddMethod(
        "Trim", [](const QString& s) { return s.trimmed(); }, "S: string");
    b.AddMethod(
        "TrimLeft",
        [](const QString& s) {
            int i = 0;
            // Removes everything up to and including the space, control characters among them.
            // Trim goes by QString::trimmed and Unicode white space instead, so a non-breaking
            // space is removed there but kept here.
            while (i < s.size() && s[i].unicode() <= ' ')
                ++i;
            return s.mid(i);
        },
        "S: string");
    b.AddMethod(
        "TrimRight",
        [](const QString& s) {
            int i = static_cast<int>(s.size());
            while (i > 0 && s[i - 1].unicode() <= ' ')
                --i;
            return s.left(i);
        },
        "S: string");
    b.AddMethod(
        "QuotedStr",
        [](const QString& s) {
            // Quotes inside are doubled and the whole is enclosed: it's becomes 'it''s'. The two
            // outer quotes are counted in a second check, since ReplacedText knows only about the
            // body.
            const QString body = ReplacedText(s, QStringLiteral("'"), QStringLiteral("''"), Qt::CaseSensitive);
            CheckScriptLength(static_cast<std::int64_t>(body.size()) + 2);
            return QLatin1Char('\'') + body + QLatin1Char('\'');
        },
        "S: string");
    b.AddMethod(
        "IntToStr", [](std::int64_t v) { return IntToStr(v); }, "Value: Integer");
    b.AddMethod(
        "StrToInt", [](const QString& s) { return StrToInt(s); }, "S: string");
    b.AddMethod(
        "StrToIntDef", [](const QString& s, int d) { return StrToIntDef(s, d); }, "S: string; Default: Integer");
    b.AddMethod(
        "FloatToStr", [](double v) { return FloatToStr(v); }, "Value: Extended");
    b.AddMethod(
        "StrToFloat", [](const QString& s) { return StrToFloat(s); }, "S: string");
    b.AddMethod(
        "StrToFloatDef", [](const QString& s, double d) { return StrToFloatDef(s, d); },
        "S: string; Default: Extended");
    b.AddMethod(
        "CurrToStr", [](Currency c) { return c.ToString(); }, "Value: Currency");
    b.AddMethod(
        "StrToCurr", [](const QString& s) { return Currency::FromString(s.trimmed()); }, "S: string");
    b.AddMethod(
        "BoolToStr",
        [](bool v, bool useText) {
            // Without the text option true is "-1" and false is "0".
            return useText ? (v ? QStringLiteral("True") : QStringLiteral("False"))
                           : (v ? QStringLiteral("-1") : QStringLiteral("0"));
        },
        "B: Boolean; UseBoolStrs: Boolean = False");
    b.AddMethod(
        "IntToHex",
        [](std::int64_t v, int digits) {
            // Digits is a minimum width: 255 with 4 gives 00FF, and longer numbers are not cut.
            // The width is clamped to 0..32, which also bounds the size of the result. Negative
            // numbers appear as their 64-bit pattern.
            return QString::number(static_cast<qulonglong>(v), 16)
                .toUpper()
                .rightJustified(std::clamp(digits, 0, 32), QLatin1Char('0'));
        },
        "Value: Integer; Digits: Integer");
    b.AddMethod(
        "Format", [](const QString& f, const Value& args) { return FormatText(f, args); },
        "Format: string; Args: array of const");
    b.AddMethod(
        "FormatFloat", [](const QString& f, double v) { return FormatFloat(f, v); }, "Format: string; Value: Extended");
    b.AddMethod(
        "Trunc",
        [](double v) {
            // Converting a double that does not fit into 64 bits is undefined in C++, and the
            // limit lies just under 2^63, about 9.22e18. The comparison is written negated so that
            // NaN, which compares false with everything, is refused as well.
            if (!(std::fabs(v) < 9.2e18))
                RunError(QStringLiteral("Invalid floating point operation"));
            return static_cast<std::int64_t>(v);
        },
        "X: Extended");
    b.AddMethod(
        "Round",
        [](double v) {
            // The same range guard as in Trunc, needed before the cast. The rounding itself is
            // left to RoundHalfEven, which sends ties to the even neighbour: 2.5 gives 2 and 3.5
            // gives 4.
            if (!(std::fabs(v) < 9.2e18))
                RunError(QStringLiteral("Invalid floating point operation"));
            return static_cast<std::int64_t>(RoundHalfEven(v));
        },
        "X: Extended");
    b.AddMethod(
        "Int", [](double v) { return std::trunc(v); }, "X: Extended");
    b.AddMethod(
        "Frac", [](double v) { return v - std::trunc(v); }, "X: Extended");
    b.AddMethod(
        "Abs",
        [](const Value& v) {
            // Keeps the kind of its argument, so integers and currency amounts do not pass through
            // a double and lose digits. The smallest 64-bit integer has no positive counterpart
            // and wraps to itself.
            if (v.Kind() == ValueKind::Int)
                return Value(v.AsInt() < 0 ? Wrap(0 - static_cast<std::uint64_t>(v.AsInt())) : v.AsInt());
            if (v.Kind() == ValueKind::Currency)
                return Value(v.AsCurrency() < Currency() ? -v.AsCurrency() : v.AsCurrency());
            return Value(std::fabs(v.ToDouble()));
        },
        "X: Variant");
    b.AddMethod(
        "Sqr",
        [](const Value& v) {
            // Integers are multiplied as unsigned so that overflow wraps. Any other kind, currency
            // included, gives a double.
            if (v.Kind() == ValueKind::Int)
                return Value(Wrap(static_cast<std::uint64_t>(v.AsInt()) * static_cast<std::uint64_t>(v.AsInt())));
            return Value(v.ToDouble() * v.ToDouble());
        },
        "X: Variant");
    b.AddMethod(
        "Sqrt", [](double v) { return std::sqrt(v); }, "X: Extended");
    b.AddMethod(
        "Exp", [](double v) { return std::exp(v); }, "X: Extended");
    b.AddMethod(
        "Ln", [](double v) { return std::log(v); }, "X: Extended");
    b.AddMethod(
        "Sin", [](double v) { return std::sin(v); }, "X: Extended");
    b.AddMethod(
        "Cos", [](double v) { return std::cos(v); }, "X: Extended");
    b.AddMethod(
        "ArcTan", [](double v) { return std::atan(v); }, "X: Extended");
    // Bound by hand instead of through AddMethod because the result depends on whether the
    // argument was passed at all. Without it the result is a fraction from 0 up to but not
    // including 1; with n it is a whole number from 0 to n - 1.
    b.DefineMethod(
        QStringLiteral("Random"), 1, true, QString(),
        [](TatVirtualMachine& vm) {
            if (vm.InputArgCount() == 0)
            {
                vm.ReturnOutputArg(Value(QRandomGenerator::global()->generateDouble()));
                return;
            }
            const std::int64_t n = vm.GetInputArg(0).ToInt();
            // A range of zero or less gives 0; a negative one would otherwise become a huge
            // unsigned bound.
            vm.ReturnOutputArg(Value(
                n <= 0 ? std::int64_t(0)
                       : static_cast<std::int64_t>(QRandomGenerator::global()->bounded(static_cast<quint64>(n)))));
        },
        false, 1, QStringLiteral("Range: Integer"));
    b.AddMethod("Now", [] { return Value::Date(::Now()); });
    b.AddMethod("Date", [] { return Value::Date(::Date()); });
    b.AddMethod("Time", [] { return Value::Date(TimeOf(::Now())); });
    b.AddMethod(
        "EncodeDate", [](int y, int m, int d) { return Value::Date(EncodeDate(y, m, d)); },
        "Year: Word; Month: Word; Day: Word");
    b.AddMethod(
        "EncodeTime",
        [](int h, int m, int s, int ms) {
            // Checks each field separately, so out-of-range parts are refused instead of running
            // over into the next unit: 90 minutes is an error, not an hour and a half.
            if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
                throw EConvertError(QStringLiteral("Invalid argument to time encode"));
            return Value::Date(EncodeTime(h, m, s, ms));
        },
        "Hour: Word; Min: Word; Sec: Word; MSec: Word");
    // The three int references are the script's var parameters, which receive the parts of the
    // date.
    b.AddMethod(
        "DecodeDate", [](double d, int& y, int& m, int& dd) { DecodeDate(d, y, m, dd); },
        "Date: TDateTime; var Year: Word; var Month: Word; var Day: Word");
    b.AddMethod(
        "DateToStr", [](double d) { return DateToStr(d); }, "Date: TDateTime");
    b.AddMethod(
        "DateTimeToStr", [](double d) { return DateTimeToStr(d); }, "DateTime: TDateTime");
    b.AddMethod(
        "StrToDate", [](const QString& s) { return Value::Date(StrToDate(s)); }, "S: string");
    b.AddMethod(
        "IsLeapYear", [](int y) { return IsLeapYear(y); }, "Year: Word");
    // Gives 1 for Sunday to 7 for Saturday; day 1 of the TDateTime count is a Sunday. The floor
    // drops the time of day, and adding 7 before the second remainder keeps dates before day 1 in
    // range: day 0 gives -1 % 7 = -1, then 6, then 7.
    b.AddMethod(
        "DayOfWeek", [](double d) { return ((static_cast<std::int64_t>(std::floor(d)) - 1) % 7 + 7) % 7 + 1; },
        "Date: TDateTime");
    b.AddMethod(
        "IncMonth", [](double d, int n) { return Value::Date(IncMonth(d, n)); },
        "Date: TDateTime; NumberOfMonths: Integer = 1");
    b.AddMethod(
        "CompareText", [](const QString& a, const QString& c) { return CompareText(a, c); }, "S1: string; S2: string");
    b.AddMethod(
        "SameText", [](const QString& a, const QString& c) { return SameText(a, c); }, "S1: string; S2: string");
    b.AddMethod(
        "CompareStr", [](const QString& a, const QString& c) { return QString::compare(a, c); },
        "S1: string; S2: string");
}

// Functions for file names, locale-independent case conversion of non-ASCII letters, and
// conversions that report failure through their result. The file functions work on text only and
// do not touch the file system.
void InitSysUtils(TatScripter&, TatClass& b)
{
    b.AddMethod(
        "FormatDateTime", [](const QString& f, double d) { return FormatDateTime(f, d); },
        "Format: string; DateTime: TDateTime");
    b.AddMethod(
        "ExtractFileName",
        [](const QString& s) {
            // Both slash kinds count as separators, whichever comes last. With neither present
            // both searches give -1, so the text is taken from index 0, the whole name.
            const int i = static_cast<int>(std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\'))));
            return s.mid(i + 1);
        },
        "FileName: string");
    b.AddMethod(
        "ExtractFileExt",
        [](const QString& s) {
            const int dot = static_cast<int>(s.lastIndexOf(QLatin1Char('.')));
            const int sep =
                static_cast<int>(std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\'))));
            // The dot counts only behind the last separator, so a dot in a folder name is not
            // taken for an extension: "a.b/c" has none. The result includes the dot.
            return dot > sep ? s.mid(dot) : QString();
        },
        "FileName: string");
    b.AddMethod(
        "ChangeFileExt",
        [](const QString& s, const QString& ext) {
            const int dot = static_cast<int>(s.lastIndexOf(QLatin1Char('.')));
            const int sep =
                static_cast<int>(std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\'))));
            // Uses the same rule for the dot as ExtractFileExt. The new extension is added as
            // given, so it must bring its own dot, and an empty one just removes the old
            // extension.
            const QString stem = dot > sep ? s.left(dot) : s;
            CheckScriptLength(static_cast<std::int64_t>(stem.size()) + ext.size());
            return stem + ext;
        },
        "FileName: string; Extension: string");
    b.AddMethod(
        "IncludeTrailingPathDelimiter",
        [](const QString& s) { return s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/'); }, "S: string");
    b.AddMethod(
        "AnsiUpperCase", [](const QString& s) { return s.toUpper(); }, "S: string");
    b.AddMethod(
        "AnsiLowerCase", [](const QString& s) { return s.toLower(); }, "S: string");
    b.AddMethod(
        "AnsiCompareText",
        [](const QString& a, const QString& c) { return QString::compare(a, c, Qt::CaseInsensitive); },
        "S1: string; S2: string");
    b.AddMethod(
        "AnsiSameText",
        [](const QString& a, const QString& c) { return QString::compare(a, c, Qt::CaseInsensitive) == 0; },
        "S1: string; S2: string");
    // The bool result tells whether the conversion worked; the number itself goes to the script's
    // var parameter.
    b.AddMethod(
        "TryStrToInt", [](const QString& s, int& v) { return TryStrToInt(s, v); }, "S: string; var Value: Integer");
    b.AddMethod(
        "TryStrToFloat", [](const QString& s, double& v) { return TryStrToFloat(s, v); },
        "S: string; var Value: Extended");
}

void InitMath(TatScripter&, TatClass& b)
{
    b.AddMethod(
        "Power", [](double x, double y) { return std::pow(x, y); }, "Base: Extended; Exponent: Extended");
    b.AddMethod(
        "IntPower", [](double x, int y) { return std::pow(x, y); }, "Base: Extended; Exponent: Integer");
    b.AddMethod(
        "Floor",
        [](double x) {
            // The same guard as in Trunc: it keeps the cast below defined and refuses NaN.
            if (!(std::fabs(x) < 9.2e18))
                RunError(QStringLiteral("Invalid floating point operation"));
            return static_cast<std::int64_t>(std::floor(x));
        },
        "X: Extended");
    b.AddMethod(
        "Ceil",
        [](double x) {
            if (!(std::fabs(x) < 9.2e18))
                RunError(QStringLiteral("Invalid floating point operation"));
            return static_cast<std::int64_t>(std::ceil(x));
        },
        "X: Extended");
    // Compares with CompareValues and returns the chosen argument itself, so its kind is kept. Max
    // and Min both return the first one when the two compare equal.
    b.AddMethod(
        "Max", [](const Value& a, const Value& c) { return CompareValues(a, c) >= 0 ? a : c; },
        "A: Variant; B: Variant");
    b.AddMethod(
        "Min", [](const Value& a, const Value& c) { return CompareValues(a, c) <= 0 ? a : c; },
        "A: Variant; B: Variant");
    b.AddMethod(
        "RoundTo",
        [](double v, int digits) {
            // digits is a power of ten, not a number of decimals: -2 rounds to hundredths and 3 to
            // thousands. The value is scaled, rounded with ties to even and scaled back, so 2500
            // with 3 gives 2.5, then 2, then 2000.
            const double f = std::pow(10.0, digits);
            return static_cast<double>(RoundHalfEven(static_cast<long double>(v) / f) * static_cast<long double>(f));
        },
        "AValue: Double; ADigit: Integer");
    b.AddMethod(
        "SimpleRoundTo",
        [](double v, int digits) {
            const long double f = std::pow(10.0L, digits);
            // Unlike RoundTo, ties go away from zero: 2500 with digits 3 gives 2.5, then
            // floor(3.0), then 3000. Negative values are mirrored before the floor and back after
            // it, so -2500 gives -3000.
            const long double q = static_cast<long double>(v) / f;
            return static_cast<double>((q < 0 ? -std::floor(-q + 0.5L) : std::floor(q + 0.5L)) * f);
        },
        "AValue: Double; ADigit: Integer = -2");
    b.AddMethod(
        "Log10", [](double x) { return std::log10(x); }, "X: Extended");
    b.AddMethod(
        "Log2", [](double x) { return std::log2(x); }, "X: Extended");
    // The base comes first in the parameter list, the number second.
    b.AddMethod(
        "LogN", [](double base, double x) { return std::log(x) / std::log(base); }, "Base: Extended; X: Extended");
    b.AddMethod(
        "Sign", [](double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }, "AValue: Double");
    b.AddMethod(
        "InRange",
        [](const Value& v, const Value& lo, const Value& hi) {
            return CompareValues(v, lo) >= 0 && CompareValues(v, hi) <= 0;
        },
        "AValue: Variant; AMin: Variant; AMax: Variant");
    b.AddMethod(
        "EnsureRange",
        [](const Value& v, const Value& lo, const Value& hi) {
            // The lower bound is tested first, so it wins for a value below it even if the two
            // bounds are given in the wrong order.
            return CompareValues(v, lo) < 0 ? lo : (CompareValues(v, hi) > 0 ? hi : v);
        },
        "AValue: Variant; AMin: Variant; AMax: Variant");
    b.AddMethod(
        "IsZero", [](double x) { return std::fabs(x) <= 1e-12; }, "A: Extended");
    b.AddMethod(
        "SameValue",
        [](double a, double c, double eps) {
            // An epsilon of 0, also the default, selects a tolerance relative to the larger
            // operand: for values near 1000 it is about 1e-9. If both are zero the tolerance is
            // zero as well, which is why the test below uses <= and not <.
            if (eps == 0)
                eps = std::max(std::fabs(a), std::fabs(c)) * 1e-12;
            return std::fabs(a - c) <= eps;
        },
        "A: Extended; B: Extended; Epsilon: Extended = 0");
    b.AddMethod(
        "Tan", [](double x) { return std::tan(x); }, "X: Extended");
    b.AddMethod(
        "ArcSin", [](double x) { return std::asin(x); }, "X: Extended");
    b.AddMethod(
        "ArcCos", [](double x) { return std::acos(x); }, "X: Extended");
}

// Text functions with 1-based positions. Watch the argument order when adding or calling them: the
// Contains functions take the text first, the Starts and Ends functions take the part to look for
// first. Names ending in Str respect case in these groups, and those ending in Text ignore it.
void InitStrUtils(TatScripter&, TatClass& b)
{
    b.AddMethod(
        "LeftStr",
        [](const QString& s, std::int64_t n) {
            // A count beyond the length gives the whole text. It is limited before the cast so
            // that a large 64-bit count is not cut to a wrong int.
            return n <= 0 ? QString() : s.left(static_cast<int>(std::min<std::int64_t>(n, s.size())));
        },
        "AText: string; ACount: Integer");
    b.AddMethod(
        "RightStr",
        [](const QString& s, std::int64_t n) {
            return n <= 0 ? QString() : s.right(static_cast<int>(std::min<std::int64_t>(n, s.size())));
        },
        "AText: string; ACount: Integer");
    b.AddMethod(
        "MidStr",
        [](const QString& s, std::int64_t start, std::int64_t n) {
            // Follows the same rules as Copy in the System library: a start below 1 counts as 1,
            // and a start behind the end gives empty text.
            if (start < 1)
                start = 1;
            if (start > s.size() || n <= 0)
                return QString();
            return s.mid(static_cast<int>(start - 1), static_cast<int>(std::min<std::int64_t>(n, s.size())));
        },
        "AText: string; AStart: Integer; ACount: Integer");
    b.AddMethod(
        "ContainsStr", [](const QString& s, const QString& sub) { return s.contains(sub); },
        "AText: string; ASubText: string");
    b.AddMethod(
        "ContainsText", [](const QString& s, const QString& sub) { return s.contains(sub, Qt::CaseInsensitive); },
        "AText: string; ASubText: string");
    b.AddMethod(
        "AnsiContainsText", [](const QString& s, const QString& sub) { return s.contains(sub, Qt::CaseInsensitive); },
        "AText: string; ASubText: string");
    b.AddMethod(
        "StartsStr", [](const QString& sub, const QString& s) { return s.startsWith(sub); },
        "ASubText: string; AText: string");
    b.AddMethod(
        "StartsText", [](const QString& sub, const QString& s) { return s.startsWith(sub, Qt::CaseInsensitive); },
        "ASubText: string; AText: string");
    b.AddMethod(
        "AnsiStartsText", [](const QString& sub, const QString& s) { return s.startsWith(sub, Qt::CaseInsensitive); },
        "ASubText: string; AText: string");
    b.AddMethod(
        "EndsStr", [](const QString& sub, const QString& s) { return s.endsWith(sub); },
        "ASubText: string; AText: string");
    b.AddMethod(
        "EndsText", [](const QString& sub, const QString& s) { return s.endsWith(sub, Qt::CaseInsensitive); },
        "ASubText: string; AText: string");
    b.AddMethod(
        "AnsiEndsText", [](const QString& sub, const QString& s) { return s.endsWith(sub, Qt::CaseInsensitive); },
        "ASubText: string; AText: string");
    b.AddMethod(
        "ReplaceStr",
        [](const QString& s, const QString& from, const QString& to) {
            return ReplacedText(s, from, to, Qt::CaseSensitive);
        },
        "AText: string; AFromText: string; AToText: string");
    b.AddMethod(
        "ReplaceText",
        [](const QString& s, const QString& from, const QString& to) {
            return ReplacedText(s, from, to, Qt::CaseInsensitive);
        },
        "AText: string; AFromText: string; AToText: string");
    b.AddMethod(
        "StringReplace",
        [](const QString& s, const QString& from, const QString& to, std::int64_t flags) {
            // Bit 2 is rfIgnoreCase and bit 1 is rfReplaceAll, as defined in InitSystem. Without
            // the latter only the first match is replaced.
            const Qt::CaseSensitivity cs = (flags & 2) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            return ReplacedText(s, from, to, cs, (flags & 1) != 0);
        },
        "S: string; OldPattern: string; NewPattern: string; Flags: TReplaceFlags");
    b.AddMethod(
        "DupeString",
        [](const QString& s, std::int64_t n) {
            if (n <= 0 || s.isEmpty())
                return QString();
            std::int64_t length = 0;
            // The product may exceed 64 bits for a huge count. It is then treated as the largest
            // possible length, so that the check refuses it rather than seeing a wrapped small
            // number.
            if (__builtin_mul_overflow(n, static_cast<std::int64_t>(s.size()), &length))
                length = std::numeric_limits<std::int64_t>::max();
            CheckScriptLength(length);
            // The length check has already bounded n times the size, and the text is not empty, so
            // n itself is bounded too before the cast.
            return s.repeated(static_cast<int>(n));
        },
        "AText: string; ACount: Integer");
    b.AddMethod(
        "ReverseString",
        [](const QString& s) {
            QString r = s;
            std::reverse(r.begin(), r.end());
            return r;
        },
        "AText: string");
    b.AddMethod(
        "PosEx",
        [](const QString& sub, const QString& s, std::int64_t offset) {
            // An offset outside the text gives 0, the same as "not found".
            if (sub.isEmpty() || offset < 1 || offset > s.size())
                return 0;
            // The offset only sets where the search starts; the result still counts from the start
            // of the text. Looking for "a" in "banana" from 3 searches from index 2, finds index 3
            // and returns 4.
            return static_cast<int>(s.indexOf(sub, static_cast<int>(offset - 1))) + 1;
        },
        "SubStr: string; S: string; Offset: Integer = 1");
    // Both alternatives are arguments and so are evaluated before the call, whichever of them is
    // returned.
    b.AddMethod(
        "IfThen", [](bool c, const Value& t, const Value& f) { return c ? t : f; },
        "AValue: Boolean; ATrue: string; AFalse: string = ''");
}

// Date functions on TDateTime values: doubles whose whole part counts days and whose fraction is
// the time of day. Results that are dates are wrapped with Value::Date so that the script sees a
// date and not a plain number.
void InitDateUtils(TatScripter&, TatClass& b)
{
    b.AddMethod(
        "YearOf", [](double d) { return YearOf(d); }, "AValue: TDateTime");
    b.AddMethod(
        "MonthOf", [](double d) { return MonthOf(d); }, "AValue: TDateTime");
    b.AddMethod(
        "DayOf", [](double d) { return DayOf(d); }, "AValue: TDateTime");
    b.AddMethod(
        "HourOf",
        [](double d) {
            Word h, m, s, ms;
            DecodeTime(d, h, m, s, ms);
            return static_cast<int>(h);
        },
        "AValue: TDateTime");
    b.AddMethod(
        "MinuteOf",
        [](double d) {
            Word h, m, s, ms;
            DecodeTime(d, h, m, s, ms);
            return static_cast<int>(m);
        },
        "AValue: TDateTime");
    b.AddMethod(
        "DayOfTheYear", [](double d) { return DayOfTheYear(d); }, "AValue: TDateTime");
    b.AddMethod(
        "IncYear", [](double d, int n) { return Value::Date(IncYear(d, n)); },
        "AValue: TDateTime; ANumberOfYears: Integer = 1");
    b.AddMethod(
        "IncMonth", [](double d, int n) { return Value::Date(IncMonth(d, n)); },
        "AValue: TDateTime; ANumberOfMonths: Integer = 1");
    b.AddMethod(
        "IncDay", [](double d, int n) { return Value::Date(IncDay(d, n)); },
        "AValue: TDateTime; ANumberOfDays: Integer = 1");
    b.AddMethod(
        "IncWeek", [](double d, int n) { return Value::Date(IncDay(d, 7 * n)); },
        "AValue: TDateTime; ANumberOfWeeks: Integer = 1");
    b.AddMethod(
        "DaysBetween",
        [](double a, double c) { return static_cast<std::int64_t>(std::trunc(std::fabs(a - c) + 1e-9)); },
        "ANow: TDateTime; AThen: TDateTime");
    b.AddMethod(
        "DaysInMonth", [](double d) { return DaysInAMonth(YearOf(d), MonthOf(d)); }, "AValue: TDateTime");
    b.AddMethod(
        "DaysInYear", [](double d) { return DaysInAYear(YearOf(d)); }, "AValue: TDateTime");
    b.AddMethod(
        "DaysInAMonth",
        [](int y, int m) {
            // The month comes straight from the script, so it is checked here. DaysInMonth above
            // needs no such test because it takes the month from a real date.
            if (m < 1 || m > 12)
                throw EConvertError(QStringLiteral("Invalid argument to date encode"));
            return DaysInAMonth(y, m);
        },
        "AYear: Word; AMonth: Word");
    b.AddMethod(
        "DaysInAYear", [](int y) { return DaysInAYear(y); }, "AYear: Word");
    b.AddMethod(
        "StartOfTheMonth", [](double d) { return Value::Date(EncodeDate(YearOf(d), MonthOf(d), 1)); },
        "AValue: TDateTime");
    b.AddMethod(
        "EndOfTheMonth",
        [](double d) {
            // The last day of the month plus 23:59:59.999, the last instant at millisecond
            // resolution. DaysInAMonth supplies the last day, so leap years are taken into
            // account.
            return Value::Date(EncodeDate(YearOf(d), MonthOf(d), DaysInAMonth(YearOf(d), MonthOf(d))) +
                               EncodeTime(23, 59, 59, 999));
        },
        "AValue: TDateTime");
    b.AddMethod(
        "StartOfTheYear", [](double d) { return Value::Date(EncodeDate(YearOf(d), 1, 1)); }, "AValue: TDateTime");
    b.AddMethod(
        "EndOfTheYear",
        [](double d) { return Value::Date(EncodeDate(YearOf(d), 12, 31) + EncodeTime(23, 59, 59, 999)); },
        "AValue: TDateTime");
    b.AddMethod("Today", [] { return Value::Date(::Date()); });
    b.AddMethod("Yesterday", [] { return Value::Date(::Date() - 1); });
    b.AddMethod("Tomorrow", [] { return Value::Date(::Date() + 1); });
    b.AddMethod(
        "EncodeDateTime",
        [](int y, int mo, int d, int h, int mi, int s, int ms) {
            // The same field checks as in EncodeTime, made before the date and time parts are
            // added together.
            if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
                throw EConvertError(QStringLiteral("Invalid argument to time encode"));
            return Value::Date(EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms));
        },
        "AYear: Word; AMonth: Word; ADay: Word; AHour: Word; AMinute: Word; ASecond: Word; AMilliSecond: Word");
    // Comparing the floors ignores the time of day: 5.1 and 5.9 are the same day, 5.9 and 6.1 are
    // not.
    b.AddMethod(
        "IsSameDay", [](double a, double c) { return std::floor(a) == std::floor(c); },
        "AValue: TDateTime; ABasis: TDateTime");
    b.AddMethod(
        "CompareDate",
        [](double a, double c) { return std::floor(a) < std::floor(c) ? -1 : (std::floor(a) > std::floor(c) ? 1 : 0); },
        "A: TDateTime; B: TDateTime");
}

// Defines the list classes for scripts. The members are bound on TStrings, and TStringList
// inherits them, yet they point to TStringList methods. Objects of any script class derived from
// TStrings must therefore really be TStringList objects in C++.
void InitClasses(TatScripter& s, TatClass&)
{
    TatClass& strings = s.DefineClass(QStringLiteral("TStrings"), QStringLiteral("TObject"));
    TatClass& c = s.DefineClass<TStringList>(QStringLiteral("TStringList"), QStringLiteral("TStrings"));
    (void)c;
    // Registered on the base class, so creating a TStrings also gives a TStringList object.
    strings.AddConstructor<TStringList>();
    strings.AddMethod("Add", &TStringList::Add, "S: string");
    strings.AddMethod("Insert", &TStringList::Insert, "Index: Integer; S: string");
    strings.AddMethod("Delete", &TStringList::Delete, "Index: Integer");
    strings.AddMethod("Clear", &TStringList::Clear);
    strings.AddMethod("IndexOf", &TStringList::IndexOf, "S: string");
    strings.AddMethod("IndexOfName", &TStringList::IndexOfName, "Name: string");
    strings.AddMethod("Sort", &TStringList::Sort);
    strings.AddProperty("Count", &TStringList::Count);
    strings.AddProperty("Strings", &TStringList::Get, &TStringList::Put);
    // Lets scripts index the list directly, as in List[0], instead of writing List.Strings[0].
    strings.SetDefaultProperty(QStringLiteral("Strings"));
    strings.AddProperty("Names", &TStringList::Name);
    strings.AddProperty("Values", &TStringList::GetValue, &TStringList::SetValue);
    strings.AddProperty("ValueFromIndex", &TStringList::ValueFromIndex);
    strings.AddProperty("Text", &TStringList::Text, &TStringList::SetText);
    strings.AddProperty("CommaText", &TStringList::CommaText, &TStringList::SetCommaText);
    strings.AddProperty("DelimitedText", &TStringList::DelimitedText, &TStringList::SetDelimitedText);
    strings.DefineProp(
        QStringLiteral("Delimiter"),
        [](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(Value(QString(static_cast<TStringList*>(vm.CurrentObject())->Delimiter)));
        },
        [](TatVirtualMachine& vm) {
            const QString d = vm.GetInputArg(0).ToString();
            // Text that is not exactly one character long is ignored and the old delimiter stays.
            // No error is raised.
            if (d.size() == 1)
                static_cast<TStringList*>(vm.CurrentObject())->Delimiter = d[0];
        });
    strings.DefineProp(
        QStringLiteral("Sorted"),
        [](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value(static_cast<TStringList*>(vm.CurrentObject())->Sorted)); },
        [](TatVirtualMachine& vm) {
            // Goes through SetSorted rather than setting the field, so that the existing items are
            // put in order when sorting is switched on.
            static_cast<TStringList*>(vm.CurrentObject())->SetSorted(vm.GetInputArg(0).ToBool());
        });
}

// Gets the C++ list behind a script argument and raises an error if there is none, so callers may
// use the result without a null test. The list still belongs to the script; callers must not
// delete it.
TStringList* StringsArg(TatScripter& s, const Value& v)
{
    TStringList* l = binding::FromValue<TStringList*>(s, v);
    if (!l)
        RunError(QStringLiteral("A string list is required"));
    return l;
}

// Binds INI access for scripts. Reading and writing of single values sits on TCustomIniFile and is
// inherited; what concerns the whole content, such as Text, Clear and the string list transfer,
// sits on TMemIniFile, the only one of the two with a constructor here.
void InitIniFiles(TatScripter& s, TatClass&)
{
    TatClass& base = s.DefineClass(QStringLiteral("TCustomIniFile"), QStringLiteral("TObject"));
    TatClass& c = s.DefineClass<TMemIniFile>(QStringLiteral("TMemIniFile"), QStringLiteral("TCustomIniFile"));
    c.DefineMethod(
        QStringLiteral("Create"), 1, true, QStringLiteral("TMemIniFile"),
        [](TatVirtualMachine& vm) {
            // A file name is refused outright, so a script cannot reach the disk through this
            // class. It works on text set through Text or SetStrings.
            if (!vm.GetInputArg(0).ToString().isEmpty())
                RunError(QStringLiteral("Scripts cannot open files: TMemIniFile.Create takes an empty file name"));
            auto* ini = new TMemIniFile();
            // The registry receives the object together with the function that deletes it; the
            // script holds only the handle.
            vm.ReturnOutputArg(Value::Object(ScriptObjects::Register(
                ini, QStringLiteral("TMemIniFile"), [](void* p) { delete static_cast<TMemIniFile*>(p); })));
        },
        true, 1, QStringLiteral("FileName: string = ''"));
    base.AddMethod("ReadString", &TCustomIniFile::ReadString, "Section: string; Ident: string; Default: string");
    base.AddMethod("WriteString", &TCustomIniFile::WriteString, "Section: string; Ident: string; Value: string");
    base.AddMethod("ReadInteger", &TCustomIniFile::ReadInteger, "Section: string; Ident: string; Default: Integer");
    base.AddMethod("WriteInteger", &TCustomIniFile::WriteInteger, "Section: string; Ident: string; Value: Integer");
    base.AddMethod("ReadBool", &TCustomIniFile::ReadBool, "Section: string; Ident: string; Default: Boolean");
    base.AddMethod("WriteBool", &TCustomIniFile::WriteBool, "Section: string; Ident: string; Value: Boolean");
    base.AddMethod("ReadFloat", &TCustomIniFile::ReadFloat, "Section: string; Ident: string; Default: Double");
    base.AddMethod("WriteFloat", &TCustomIniFile::WriteFloat, "Section: string; Ident: string; Value: Double");
    base.AddMethod("SectionExists", &TCustomIniFile::SectionExists, "Section: string");
    base.AddMethod("ValueExists", &TCustomIniFile::ValueExists, "Section: string; Ident: string");
    base.AddMethod("EraseSection", &TCustomIniFile::EraseSection, "Section: string");
    base.AddMethod("DeleteKey", &TCustomIniFile::DeleteKey, "Section: string; Ident: string");
    base.DefineMethod(
        QStringLiteral("ReadSection"), 2, false, QString(),
        [](TatVirtualMachine& vm) {
            // The list is resolved first, so a missing list raises an error before the INI object
            // is read. These three methods are bound by hand because the C++ side fills the raw
            // Items of the list rather than taking the list object.
            TStringList* l = StringsArg(vm.Scripter(), vm.GetInputArg(1));
            static_cast<TCustomIniFile*>(vm.CurrentObject())->ReadSection(vm.GetInputArg(0).ToString(), l->Items);
        },
        false, 0, QStringLiteral("Section: string; Strings: TStrings"));
    base.DefineMethod(
        QStringLiteral("ReadSections"), 1, false, QString(),
        [](TatVirtualMachine& vm) {
            TStringList* l = StringsArg(vm.Scripter(), vm.GetInputArg(0));
            static_cast<TCustomIniFile*>(vm.CurrentObject())->ReadSections(l->Items);
        },
        false, 0, QStringLiteral("Strings: TStrings"));
    base.DefineMethod(
        QStringLiteral("ReadSectionValues"), 2, false, QString(),
        [](TatVirtualMachine& vm) {
            TStringList* l = StringsArg(vm.Scripter(), vm.GetInputArg(1));
            static_cast<TCustomIniFile*>(vm.CurrentObject())->ReadSectionValues(vm.GetInputArg(0).ToString(), l->Items);
        },
        false, 0, QStringLiteral("Section: string; Strings: TStrings"));
    c.DefineMethod(
        QStringLiteral("GetStrings"), 1, false, QString(),
        [](TatVirtualMachine& vm) {
            // Assigns to Items directly, replacing whatever the list held before.
            StringsArg(vm.Scripter(), vm.GetInputArg(0))->Items =
                static_cast<TMemIniFile*>(vm.CurrentObject())->GetStrings();
        },
        false, 0, QStringLiteral("List: TStrings"));
    c.DefineMethod(
        QStringLiteral("SetStrings"), 1, false, QString(),
        [](TatVirtualMachine& vm) {
            static_cast<TMemIniFile*>(vm.CurrentObject())
                ->SetStrings(StringsArg(vm.Scripter(), vm.GetInputArg(0))->Items);
        },
        false, 0, QStringLiteral("List: TStrings"));
    c.AddMethod("Clear", &TMemIniFile::Clear);
    c.AddMethod("UpdateFile", [] {});   // a script's INI text has no file
    c.AddProperty("Text", &TMemIniFile::Text, &TMemIniFile::SetText);
}

}   // namespace

// -------------------------------------------------------- system classes

ObjectHandle MakeScriptException(TatScripter& aScripter, const QString& aClassName, const QString& aMessage)
{
    // Starts with the requested name and replaces it by Exception when the class is unknown or
    // does not descend from Exception. Message is bound on Exception and casts its object to
    // ScriptExceptionObject, so this object must not appear under an unrelated class.
    // ExceptionClass must already be set, which RegisterSystemClasses does.
    QString name = aClassName;
    const TatClass* c = aScripter.FindClass(name);
    if (!c || !c->InheritsFrom(aScripter.Internal().ExceptionClass))
        name = QStringLiteral("Exception");
    // Ownership passes to the registry with the deleter below; the caller gets only a handle.
    auto* e = new ScriptExceptionObject{name, aMessage};
    return ScriptObjects::Register(e, name, [](void* p) { delete static_cast<ScriptExceptionObject*>(p); });
}

// Defines the classes that the others build on, so it has to run before a library that names
// TObject as a parent. The order inside counts too: TObject first, then Exception, then the table
// of exception classes derived from it.
void RegisterSystemClasses(TatScripter& s)
{
    auto& d = s.Internal();
    TatClass& obj = *d.EnsureClass(QStringLiteral("TObject"), QString());
    d.ObjectClass = &obj;
    obj.DefineMethod(
        QStringLiteral("Create"), 0, true, QString(),
        [](TatVirtualMachine& vm) {
            // The current class is the one the script named, not TObject, so this one method
            // serves the derived classes that have a factory. A class without a factory cannot be
            // created and gives an error; "?" stands in when no class is known.
            const TatClass* c = vm.CurrentClass();
            if (!c || !c->Factory)
                RunError(
                    QStringLiteral("Class %1 cannot be created by scripts").arg(c ? c->Name() : QStringLiteral("?")));
            // The new object is registered under the name of its class and with its deleter, so
            // that Free can later destroy it through the right type.
            vm.ReturnOutputArg(Value::Object(ScriptObjects::Register(c->Factory(), c->Name(), c->FindDeleter())));
        },
        true);
    auto free = [](TatVirtualMachine& vm) {
        // Only objects the script owns are freed; the program's own objects
        // stay alive (their lifetime follows the model).
        ScriptObjects::Free(vm.CurrentObjectHandle());
    };
    obj.DefineMethod(QStringLiteral("Free"), 0, false, QString(), free);
    obj.DefineMethod(QStringLiteral("Destroy"), 0, false, QString(), free);
    obj.DefineMethod(
        QStringLiteral("ClassName"), 0, true, QString(),
        [](TatVirtualMachine& vm) {
            // Works on an object and on a class alike. A live object answers with the name it was
            // registered under; otherwise the class named in the call answers, or empty text if
            // there is none.
            if (const ScriptObjectEntry* e = ScriptObjects::Lookup(vm.CurrentObjectHandle()))
                vm.ReturnOutputArg(Value(e->ClassName));
            else
                vm.ReturnOutputArg(Value(vm.CurrentClass() ? vm.CurrentClass()->Name() : QString()));
        },
        true);

    TatClass& exc = s.DefineClass(QStringLiteral("Exception"), QStringLiteral("TObject"));
    d.ExceptionClass = &exc;
    exc.DefineMethod(
        QStringLiteral("Create"), 1, true, QStringLiteral("Exception"),
        [](TatVirtualMachine& vm) {
            // Derived exceptions inherit this constructor, so the name is taken from the class
            // being created. Creating an EAbort thus gives an object named EAbort, even though its
            // C++ type is the same for the whole family.
            const QString name = vm.CurrentClass() ? vm.CurrentClass()->Name() : QStringLiteral("Exception");
            vm.ReturnOutputArg(Value::Object(MakeScriptException(vm.Scripter(), name, vm.GetInputArg(0).ToString())));
        },
        true, 0, QStringLiteral("Msg: string"));
    exc.DefineProp(
        QStringLiteral("Message"),
        [](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(Value(static_cast<ScriptExceptionObject*>(vm.CurrentObject())->Message));
        },
        [](TatVirtualMachine& vm) {
            static_cast<ScriptExceptionObject*>(vm.CurrentObject())->Message = vm.GetInputArg(0).ToString();
        });
    // Pairs of class name and parent, defined from top to bottom. A parent must stand above its
    // children, as EListError does above EStringListError.
    static const char* const classes[][2] = {
        {"EConvertError", "Exception"},
        {"EListError", "Exception"},
        {"EStringListError", "EListError"},
        {"ERangeError", "Exception"},
        {"EAbort", "Exception"},
        {"EInvalidOperation", "Exception"},
        {"EOSError", "Exception"},
        {"EFOpenError", "Exception"},
        {"EReadError", "Exception"},
        {"EWriteError", "Exception"},
        {"EZeroDivide", "Exception"},
        {"EDivByZero", "Exception"},
        {"EPELXException", "Exception"},
        {"EPensionRangeException", "Exception"},
        {"ERetirePlanException", "Exception"},
        {"EDBOptionTableException", "Exception"},
        {"ECancel", "Exception"},
    };
    for (const auto& c : classes)
        s.DefineClass(QLatin1String(c[0]), QLatin1String(c[1]));
}

// Only adds factories to the list; no library is built here. System is registered with
// explicitLoad false, the others with true.
void RegisterStandardLibraries(TatLibraryList& aList)
{
    // The inner lambda is kept by the list after this function returns, so it captures the name
    // and the function pointer by value. The outer one is used only here and may refer to aList
    // directly. Each run of a factory makes a new library object for the given scripter.
    auto add = [&](const char* name, FnLibrary::InitFn init, bool explicitLoad) {
        const QString n = QLatin1String(name);
        aList.Add(
            n, [n, init](TatScripter* s) { return std::make_unique<FnLibrary>(s, n, init); }, explicitLoad);
    };
    add("System", InitSystem, false);
    add("SysUtils", InitSysUtils, true);
    add("Math", InitMath, true);
    add("StrUtils", InitStrUtils, true);
    add("DateUtils", InitDateUtils, true);
    add("Classes", InitClasses, true);
    add("IniFiles", InitIniFiles, true);
}

}   // namespace script
