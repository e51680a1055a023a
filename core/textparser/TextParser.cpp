/*
 * Expands templates: text in which statements in braces show a variable, keep a text only under a
 * condition, or set and remove variables. Parse finds each outermost pair of braces and hands its
 * inside to Evaluate, which splits it with ComponentParse, reads or changes the variable service
 * and, for a condition that holds, calls Parse again on the guarded text. Statements run from left
 * to right against one shared service, so an assignment affects what follows it. Failures go to
 * the error handlers and mostly leave an empty result instead of stopping the run. Compose goes
 * the other way and builds a statement's text.
 */
#include "core/textparser/TextParser.h"

#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <array>
#include <cmath>
#include <optional>

namespace {

// Indexed by the value of TOperation: OperationSymbol and ComponentParse both cast between index
// and enumerator, so the two orders must stay the same. Entry 0 is empty because opUnknown has no
// symbol.
constexpr std::array<const char*, 12> Symbols = {"", "!", "<", "<=", ">", ">=", "&", "&#", "=", "#", "+", "-"};

bool IsHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// '{', '}' and '~' as "~" and two hexadecimal digits.
QString Protect(const QString& aText)
{
    QString out;
    out.reserve(aText.size());
    for (QChar c : aText)
    {
        // The escape character is escaped too, or a value such as "~41" would leave Unprotect as
        // "A". As "~7E41" it comes back unchanged.
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('~'))
            out += QLatin1Char('~') + QStringLiteral("%1").arg(c.unicode() & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

// Every "~" followed by two hexadecimal digits becomes the character of
// that code; any other '~' stays.
QString Unprotect(const QString& aText)
{
    QString out;
    out.reserve(aText.size());
    for (qsizetype i = 0; i < aText.size(); ++i)
    {
        // Both digits must lie inside the text, so a "~" or "~7" at the very end is copied as it
        // is.
        if (aText[i] == QLatin1Char('~') && i + 2 < aText.size() && IsHexDigit(aText[i + 1]) &&
            IsHexDigit(aText[i + 2]))
        {
            out += QChar(static_cast<char16_t>(aText.mid(i + 1, 2).toUInt(nullptr, 16)));
            // Skipping the digits also means that a decoded character is not looked at again:
            // "~7E41" gives "~41" and not "A".
            i += 2;
        }
        else
            out += aText[i];
    }
    return out;
}

// ---------------------------------------------------------------- conversions

bool IsDateVariant(const QVariant& aValue)
{
    const int id = aValue.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime;
}

// Booleans count as numbers here, so such a variable gets the type "f" and compares as 0 or 1. A
// string of digits does not count.
bool IsNumericVariant(const QVariant& aValue)
{
    switch (aValue.metaType().id())
    {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

bool IsNull(const QVariant& aValue)
{
    return !aValue.isValid() || aValue.isNull();
}

TDateTime VariantToDateTime(const QVariant& aValue)
{
    if (aValue.metaType().id() == QMetaType::QDate)
        return QDateToDateTime(aValue.toDate());
    return QDateTimeToDateTime(aValue.toDateTime());
}

// The value as text, as the runtime shows a variant: numbers in their
// shortest form, Booleans "True"/"False", dates in the short date format
// (with the time when there is one), null as nothing.
QString ValueText(const QVariant& aValue)
{
    if (IsNull(aValue))
        return QString();
    switch (aValue.metaType().id())
    {
    case QMetaType::Bool: return aValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return FloatToStr(aValue.toDouble());
    case QMetaType::QDate:
    case QMetaType::QDateTime: return DateTimeToStr(VariantToDateTime(aValue));
    default: return aValue.toString();
    }
}

// A time of day ("14:30", "2:30:15 PM") as a fraction of a day.
std::optional<double> ReadTime(const QString& aText)
{
    static const char* formats[] = {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP", "h:mm:ssAP", "h:mmAP"};
    for (const char* f : formats)
    {
        // The whole text has to fit one pattern. "14:30" fits the second one and gives 52200000 /
        // 86400000, about 0.604 of a day.
        const QTime t = QTime::fromString(aText.trimmed(), QLatin1String(f));
        if (t.isValid())
            return t.msecsSinceStartOfDay() / 86400000.0;
    }
    return std::nullopt;
}

// A text holding the date separator read as a date with an optional time.
std::optional<TDateTime> ReadDateTime(const QString& aText)
{
    const QString t = aText.trimmed();
    TDateTime d = 0;
    if (TryStrToDate(t, d))
        return d;
    // The text is cut at the first space only, so the time part keeps its own space, as in "2:30
    // PM". Days and the fraction of a day are then simply added.
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    if (space > 0 && TryStrToDate(t.left(space), d))
    {
        if (const auto time = ReadTime(t.mid(space + 1)))
            return d + *time;
    }
    return std::nullopt;
}

// A text as a date: with the date separator a date (and time); otherwise,
// or when that fails, a number of days.
std::optional<TDateTime> TextToDate(const QString& aText)
{
    if (aText.contains(QLatin1Char('/')))
        if (const auto d = ReadDateTime(aText))
            return d;
    double days = 0;
    if (TryStrToFloat(aText, days))
        return days;
    return std::nullopt;
}

// A value of one type, ready to compare.
struct TTypedValue
{
    // Stays false for null and for a value that cannot be converted; Evaluate then treats the
    // condition as not met, even for opNEqual.
    bool Valid = false;
    bool IsText = false;
    QString Text;
    double Number = 0;
};

// Returns a negative number, zero or a positive number. Texts compare case-sensitively and
// character by character, so "10" comes before "9" when the type is text, but after it when the
// type is a number.
int Compare(const TTypedValue& a, const TTypedValue& b)
{
    if (a.IsText || b.IsText)
    {
        const QString at = a.IsText ? a.Text : FloatToStr(a.Number);
        const QString bt = b.IsText ? b.Text : FloatToStr(b.Number);
        return at.compare(bt, Qt::CaseSensitive);
    }
    return a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
}

// ---------------------------------------------------------------- formats

// A Format pattern applied to one argument: literal text, "%%", and
// specifiers "%[index:][-][width][.precision]type" of the types d u e f g
// m n s x. Nothing when the pattern asks for more than one argument or
// a type that does not fit aIsInteger.
std::optional<QString> FormatOneValue(const QString& aFormat, bool aIsInteger, long long aInt, double aNumber,
                                      const QString& aText)
{
    QString out;
    // Number of the argument that a specifier without an index takes next. There is only argument
    // 0, so "%d %d" fails at the second specifier while "%0:d %0:d" passes.
    int used = 0;
    for (qsizetype i = 0; i < aFormat.size(); ++i)
    {
        if (aFormat[i] != QLatin1Char('%'))
        {
            out += aFormat[i];
            continue;
        }
        if (++i >= aFormat.size())
            return std::nullopt;
        if (aFormat[i] == QLatin1Char('%'))
        {
            out += QLatin1Char('%');
            continue;
        }
        TFormatSpecifier specifier;
        // On success i stands on the type letter, which the switch below reads and the loop then
        // steps over.
        if (!ReadFormatSpecifier(aFormat, i, specifier) || (specifier.Index < 0 ? used : specifier.Index) != 0)
            return std::nullopt;
        const int prec = specifier.Precision;
        used = 1;
        QString piece;
        switch (aFormat[i].toLower().unicode())
        {
        case 'd':
        case 'u':
        case 'x': {
            if (!aIsInteger)
                return std::nullopt;
            const QChar kind = aFormat[i].toLower();
            // Hexadecimal shows a negative number in 64 bits, so -1 gives sixteen F digits, while
            // "u" cuts it to 32 bits and gives 4294967295.
            if (kind == QLatin1Char('x'))
                piece = QString::number(static_cast<qulonglong>(aInt), 16).toUpper();
            else if (kind == QLatin1Char('u') && aInt < 0)
                piece = QString::number(static_cast<quint32>(aInt));
            else
                piece = QString::number(std::llabs(aInt));
            if (prec > 0 && piece.size() < prec)
                piece = piece.rightJustified(prec, QLatin1Char('0'));
            // The sign is added after the zeros, so it does not count towards the precision: -5
            // with "%.3d" becomes "-005".
            if (aInt < 0 && kind == QLatin1Char('d'))
                piece.prepend(QLatin1Char('-'));
            break;
        }
        case 'e': {
            if (aIsInteger)
                return std::nullopt;
            // The precision counts all digits of the mantissa, hence one less after the point.
            // With "%.3e" 1234.5 becomes "1.23e+03" and, after the exponent is widened,
            // "1.23E+003".
            const int digits = prec < 0 ? 15 : std::max(1, prec);
            QString s = QString::number(aNumber, 'e', digits - 1);
            // Three exponent digits, upper-case E.
            const qsizetype e = s.indexOf(QLatin1Char('e'));
            const QString mant = s.left(e);
            const QChar sign = s[e + 1];
            QString exp = s.mid(e + 2);
            exp = exp.rightJustified(3, QLatin1Char('0'));
            piece = mant + QLatin1Char('E') + sign + exp;
            break;
        }
        case 'f':
            if (aIsInteger)
                return std::nullopt;
            piece = QString::number(aNumber, 'f', prec < 0 ? 2 : prec);
            break;
        case 'g':
            if (aIsInteger)
                return std::nullopt;
            piece = prec < 0 ? FloatToStr(aNumber) : QString::number(aNumber, 'g', std::max(1, prec)).toUpper();
            break;
        case 'm':
            if (aIsInteger)
                return std::nullopt;
            piece = FormatCurrencyText(aNumber, prec < 0 ? 2 : prec);
            break;
        case 'n':
            if (aIsInteger)
                return std::nullopt;
            piece = FormatNumberText(aNumber, prec < 0 ? 2 : prec);
            break;
        case 's':
            piece = aText;
            if (prec >= 0)
                piece = piece.left(prec);
            break;
        default: return std::nullopt;
        }
        out += AlignFormatPiece(piece, specifier);
    }
    return out;
}

}   // namespace

// ---------------------------------------------------------------- operations

QString OperationSymbol(TOperation aOp)
{
    const auto i = static_cast<std::size_t>(aOp);
    return i < Symbols.size() ? QLatin1String(Symbols[i]) : QString();
}

bool IsOneArgOperation(TOperation aOp)
{
    switch (aOp)
    {
    case opLess:
    case opLessEq:
    case opGreater:
    case opGreaterEq:
    case opEqual:
    case opNEqual:
    case opAssign: return true;
    default: return false;
    }
}

bool IsTwoArgOperation(TOperation aOp)
{
    return aOp == opBetween || aOp == opBetweenx;
}

bool IsConditionalOperation(TOperation aOp)
{
    // A range test on the enumeration, which also takes in opBetween and opBetweenx. An operation
    // inserted between these two ends would become conditional.
    return aOp >= opLess && aOp <= opNEqual;
}

// ---------------------------------------------------------------- TVariableService

TVariableService::TVariableService(const TVariableService& aService)
{
    // Each variable is cloned, so later changes in one service do not show in the other.
    for (const auto& v : aService.FVariables)
        FVariables.push_back(std::make_unique<TVariable>(*v));
}

TVariableService::~TVariableService() = default;

// Names match without regard to case. The pointer stays good while other variables are added,
// because the vector holds owning pointers, and ends when its variable is removed or the service
// is cleared.
TVariable* TVariableService::Find(const QString& aName) const
{
    for (const auto& v : FVariables)
        if (SameText(v->Name, aName))
            return v.get();
    return nullptr;
}

void TVariableService::AddVariable(const QString& aName, const QVariant& aValue, const QString& aType)
{
    if (aName.isEmpty())
        return;
    // An existing variable only gets the new value. It keeps its name and type, and aType is
    // ignored, so a text stored in an "f" variable is converted when it is compared.
    if (Find(aName))
    {
        SetVariable(aName, aValue);
        return;
    }
    auto v = std::make_unique<TVariable>();
    v->Name = aName;
    v->Value = aValue;
    v->ValueType = aType;
    // Without a given type it follows from the value: "f" for numbers and Booleans, "s" for
    // strings, "d" for dates. Other values leave it empty, and Evaluate compares those as text.
    if (aType.isEmpty())
    {
        if (IsNumericVariant(aValue))
            v->ValueType = QStringLiteral("f");
        if (aValue.metaType().id() == QMetaType::QString)
            v->ValueType = QStringLiteral("s");
        if (IsDateVariant(aValue))
            v->ValueType = QStringLiteral("d");
    }
    FVariables.push_back(std::move(v));
}

void TVariableService::SetVariable(const QString& aName, const QVariant& aValue)
{
    // An unknown name is ignored without an error; only AddVariable creates variables.
    if (TVariable* v = Find(aName))
        v->Value = aValue;
}

QVariant TVariableService::GetVariable(const QString& aName, QString& aType) const
{
    if (const TVariable* v = Find(aName))
    {
        aType = v->ValueType;
        return v->Value;
    }
    aType.clear();
    return QVariant();
}

QVariant TVariableService::GetVariable(const QString& aName) const
{
    QString type;
    return GetVariable(aName, type);
}

void TVariableService::RemoveVariable(const QString& aName)
{
    for (auto it = FVariables.begin(); it != FVariables.end(); ++it)
        if (SameText((*it)->Name, aName))
        {
            FVariables.erase(it);
            return;
        }
}

bool TVariableService::VariableExists(const QString& aName) const
{
    return Find(aName) != nullptr;
}

QString TVariableService::GetName(int aIndex) const
{
    return aIndex >= 0 && aIndex < Count() ? FVariables[static_cast<std::size_t>(aIndex)]->Name : QString();
}

void TVariableService::Clear()
{
    FVariables.clear();
}

// ---------------------------------------------------------------- TParser

TParser::TParser(TVariableService* aService)
{
    SetVariableService(aService);
    // From here on the parser owns the service: it is deleted with the parser or when another one
    // replaces it, so the caller must not delete it.
    FOwnsVariableService = true;
}

TParser::~TParser()
{
    if (FOwnsVariableService)
        delete FVariableService;
}

void TParser::SetVariableService(TVariableService* aService)
{
    if (!aService)
        throw Exception(QStringLiteral("Invalid Variable Service, cannot be null"));
    // Setting the current service again must stop here, or the owned service would be deleted and
    // then kept.
    if (aService == FVariableService)
        return;
    if (FOwnsVariableService)
        delete FVariableService;
    FVariableService = aService;
}

void TParser::Error(const QString& aMsg) const
{
    // Both handlers are told when both are set. Nothing is thrown here, so the callers go on and
    // must choose their own result after an error.
    if (FOnErrorEvent)
        FOnErrorEvent(aMsg);
    if (FErrorHandler)
        FErrorHandler(aMsg);
}

QString TParser::Parse(const QString& aText)
{
    // Only the totals are compared, before any statement runs, so a mismatch has no side effects
    // on the variables. "{{!a}" gives 1 and an empty result.
    const auto difference = aText.count(QLatin1Char('{')) - aText.count(QLatin1Char('}'));
    if (difference != 0)
    {
        Error(QStringLiteral("bracket mismatch %1").arg(difference));
        return QString();
    }
    QString out;
    qsizetype pos = 0;
    while (pos < aText.size())
    {
        const qsizetype open = aText.indexOf(QLatin1Char('{'), pos);
        if (open < 0)
            break;
        // Counting the depth finds the brace that belongs to the first one. In "{=a,1|x{!b}}" the
        // statement ends at the last brace, and the inner one stays whole for the nested call.
        int depth = 0;
        qsizetype close = -1;
        for (qsizetype i = open; i < aText.size(); ++i)
        {
            if (aText[i] == QLatin1Char('{'))
                ++depth;
            else if (aText[i] == QLatin1Char('}') && --depth == 0)
            {
                close = i;
                break;
            }
        }
        out += aText.mid(pos, open - pos);
        // Reached when the totals agree but the order does not, as in "}{". The rest of the text
        // from the open brace is then copied unchanged.
        if (close < 0)
        {
            Error(QStringLiteral("missing end bracket"));
            pos = open;
            break;
        }
        // The closing Unprotect runs over the whole output, so results are escaped first to pass
        // through it unchanged. Literal template text is not escaped, which lets a template write
        // "~7B" for a brace that neither counts nor opens a statement.
        out += Protect(Evaluate(aText.mid(open + 1, close - open - 1)));
        pos = close + 1;
    }
    out += aText.mid(pos);
    return Unprotect(out);
}

QString TParser::Evaluate(const QString& aInner)
{
    if (aInner.isEmpty())
        return QString();
    const TStatement stm = ComponentParse(aInner);
    const QString name = stm.Variable.trimmed();
    // An assignment does not look up its own variable and keeps this "s", so a variable named as
    // its source with "!" must have the type "s" too.
    QString type = QStringLiteral("s");
    QVariant value;
    if (stm.Op != opAssign && stm.Op != opRemove)
    {
        if (FVariableService->VariableExists(name))
            value = FVariableService->GetVariable(name, type);
        else
        {
            Error(QStringLiteral("Unknown variable ") + name);
            // With an empty type and a null value the statement still runs on, but a variable
            // shows nothing and a condition does not hold.
            type.clear();
        }
    }

    // The variable's value and the arguments in the variable's type.
    auto typed = [this](const QVariant& aValue, const QString& aType) {
        // Null gives an invalid result without a message, while a failed conversion also reports
        // an error. The type belongs to the variable being tested, so both sides of a comparison
        // are converted in the same way.
        TTypedValue t;
        if (IsNull(aValue))
            return t;
        if (aType == QLatin1String("f"))
        {
            if (IsNumericVariant(aValue))
                t.Number = aValue.toDouble();
            else if (!TryStrToFloat(ValueText(aValue), t.Number))
            {
                Error(QStringLiteral("'%1' is not a valid floating point value").arg(ValueText(aValue)));
                return t;
            }
        }
        else if (aType == QLatin1String("d"))
        {
            // Dates are compared as numbers of days with the time as the fraction, so a plain
            // number can stand in for a date.
            if (IsDateVariant(aValue))
                t.Number = VariantToDateTime(aValue);
            else if (IsNumericVariant(aValue))
                t.Number = aValue.toDouble();
            else if (const auto d = TextToDate(ValueText(aValue)))
                t.Number = *d;
            else
            {
                Error(QStringLiteral("'%1' is not a valid date").arg(ValueText(aValue)));
                return t;
            }
        }
        else
        {
            t.IsText = true;
            t.Text = ValueText(aValue);
        }
        t.Valid = true;
        return t;
    };

    const int argCount = IsOneArgOperation(stm.Op) ? 1 : (IsTwoArgOperation(stm.Op) ? 2 : 0);
    std::vector<TTypedValue> args;
    QVariant assignValue;
    bool typesDiffer = false;
    for (int i = 0; i < argCount; ++i)
    {
        const QString arg = stm.Args.value(i);
        // A leading "!" makes the argument the name of a variable, whose type has to equal that of
        // the tested one; otherwise it is a literal.
        if (arg.startsWith(QLatin1Char('!')))
        {
            QString otherType;
            const QVariant other = FVariableService->GetVariable(arg.mid(1).trimmed(), otherType);
            if (otherType != type)
            {
                Error(QStringLiteral("cannot compare different types"));
                typesDiffer = true;
            }
            // An assignment stores the source as it is, not the converted copy, so a new variable
            // takes its type from this value.
            if (i == 0)
                assignValue = other;
            args.push_back(typed(other, type));
        }
        else
        {
            // Literals keep their spaces: "{=a, x|...}" compares a text variable with " x".
            if (i == 0)
                assignValue = arg;
            args.push_back(typed(arg, type));
        }
    }

    QString result;
    switch (stm.Op)
    {
    case opUnknown: result = aInner; break;
    case opVariable: {
        if (IsNull(value))
            break;
        const QString v = ValueText(value);
        QString f = stm.Format;
        if (f.isEmpty())
        {
            result = v;
            break;
        }
        // The last letter selects the conversion, and its case matters: "d" is a whole number and
        // "D" a date picture, "f" a fixed number and "F" a number picture.
        const QChar kind = f.back();
        // The percent sign is optional, so "8.2f" and "%8.2f" mean the same. For the picture kinds
        // sign and letter are both dropped: "0.00F" leaves "0.00".
        const QString full = f.startsWith(QLatin1Char('%')) ? f : QLatin1Char('%') + f;
        const QString picture = (f.startsWith(QLatin1Char('%')) ? f.mid(1) : f).chopped(1);
        std::optional<QString> text;
        switch (kind.unicode())
        {
        case 's': text = v; break;
        case 'd':
        case 'u': {
            // A whole number, also when written as a float ("1E20").
            int i = 0;
            double n = 0;
            std::optional<long long> whole;
            // The second attempt takes whole values written as floats and those too large for an
            // int, such as 5000000000. A value like 2.5, or one of 9.0e15 and more in size, is
            // reported as no integer.
            if (TryStrToInt(v, i))
                whole = i;
            else if (TryStrToFloat(v, n) && n == std::trunc(n) && std::fabs(n) < 9.0e15)
                whole = static_cast<long long>(n);
            if (!whole)
                Error(QStringLiteral("'%1' is not a valid integer value").arg(v));
            else if (!(text = FormatOneValue(full, true, *whole, 0, v)))
                Error(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(full));
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'm':
        case 'n': {
            double n = 0;
            if (!TryStrToFloat(v, n))
                Error(QStringLiteral("'%1' is not a valid floating point value").arg(v));
            else if (!(text = FormatOneValue(full, false, 0, n, v)))
                Error(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(full));
            break;
        }
        case 'F': {
            double n = 0;
            if (TryStrToFloat(v, n))
                text = FormatFloat(picture, n);
            else
                Error(QStringLiteral("'%1' is not a valid floating point value").arg(v));
            break;
        }
        case 'D': {
            std::optional<TDateTime> d;
            if (IsDateVariant(value))
                d = VariantToDateTime(value);
            else
                d = ReadDateTime(v);
            // Unlike in a comparison, a text holding a plain number is not taken as a count of
            // days here, since ReadDateTime has no such fallback.
            if (d)
                text = FormatDateTime(picture, *d);
            else
                Error(QStringLiteral("'%1' is not a valid date").arg(v));
            break;
        }
        default: text = QStringLiteral("** unknown **"); break;
        }
        // After an error text is still unset, and the statement leaves nothing in the output.
        result = text.value_or(QString());
        break;
    }
    case opLess:
    case opLessEq:
    case opGreater:
    case opGreaterEq:
    case opEqual:
    case opNEqual:
    case opBetween:
    case opBetweenx: {
        const TTypedValue v = typed(value, type);
        bool holds = false;
        if (!typesDiffer && v.Valid &&
            std::all_of(args.begin(), args.end(), [](const TTypedValue& a) { return a.Valid; }))
        {
            // Every operation in this group has at least one argument, and the two range tests
            // have two, so the indexes are good. The range tests differ at the limits: for 1 to 5
            // the value 5 meets opBetween but not opBetweenx.
            const int c1 = Compare(v, args[0]);
            switch (stm.Op)
            {
            case opLess: holds = c1 < 0; break;
            case opLessEq: holds = c1 <= 0; break;
            case opGreater: holds = c1 > 0; break;
            case opGreaterEq: holds = c1 >= 0; break;
            case opEqual: holds = c1 == 0; break;
            case opNEqual: holds = c1 != 0; break;
            case opBetween: holds = c1 >= 0 && Compare(v, args[1]) <= 0; break;
            case opBetweenx: holds = c1 > 0 && Compare(v, args[1]) < 0; break;
            default: break;
            }
        }
        // The guarded text is parsed only when the condition holds, so assignments and removals
        // inside it take effect only then.
        if (holds)
            result = Parse(stm.Text);
        break;
    }
    case opAssign:
        if (!typesDiffer && !name.isEmpty())
        {
            FVariableService->AddVariable(name, assignValue);
        }
        break;
    case opRemove: FVariableService->RemoveVariable(name); break;
    }
    return result;
}

TStatement TParser::ComponentParse(const QString& aText) const
{
    TStatement stm;
    if (aText.isEmpty())
        return stm;
    const qsizetype bar = aText.indexOf(QLatin1Char('|'));
    const QString head = bar >= 0 ? aText.left(bar) : aText;
    const QStringList parts = head.split(QLatin1Char(','));

    qsizetype longest = 0;
    // The longest symbol wins, or "<=" would be read as "<" with "=" at the start of the name. The
    // loop skips entry 0 because every text starts with the empty symbol.
    for (std::size_t i = 1; i < Symbols.size(); ++i)
    {
        const QLatin1String symbol(Symbols[i]);
        if (aText.startsWith(symbol) && symbol.size() > longest)
        {
            longest = symbol.size();
            stm.Op = static_cast<TOperation>(i);
        }
    }
    if (stm.Op == opUnknown)
        return stm;
    if (stm.Op == opVariable)
    {
        // The whole text is split here and not the head, so a format may hold commas, as in
        // "{!sum:#,##0.00F}". Only the piece up to a second colon is used, so a format cannot
        // contain a colon.
        const QStringList pieces = aText.split(QLatin1Char(':'));
        stm.Variable = pieces[0].mid(1);
        if (pieces.size() > 1)
            stm.Format = pieces[1].trimmed();
        return stm;
    }
    // The name and the arguments come from the part before the first bar, cut at commas, so a
    // literal argument can hold neither. A missing argument becomes an empty text.
    stm.Variable = parts[0].mid(longest);
    if (IsOneArgOperation(stm.Op))
        stm.Args = {parts.value(1)};
    else if (IsTwoArgOperation(stm.Op))
        stm.Args = {parts.value(1), parts.value(2)};
    // Everything after the first bar belongs to the guarded text, including further bars in nested
    // statements.
    if (IsConditionalOperation(stm.Op) && bar >= 0)
        stm.Text = aText.mid(bar + 1);
    return stm;
}

QString TParser::Compose(const TStatement& aStm) const
{
    QString out = OperationSymbol(aStm.Op) + aStm.Variable;
    if (aStm.Op == opVariable && !aStm.Format.trimmed().isEmpty())
        out += QLatin1Char(':') + aStm.Format;
    for (const QString& arg : aStm.Args)
    {
        out += QLatin1Char(',');
        // An argument that equals the name of an existing variable is written as a reference, so
        // the result depends on the variables present at the time. With a variable b, the
        // arguments "b" and "5" become ",!b,5".
        if (FVariableService->VariableExists(arg))
            out += QLatin1Char('!');
        out += arg;
    }
    // The bar is written even when the text is empty, as in "{=a,5|}".
    if (IsConditionalOperation(aStm.Op))
        out += QLatin1Char('|') + aStm.Text;
    return QLatin1Char('{') + out + QLatin1Char('}');
}
