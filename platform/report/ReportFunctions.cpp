#include "platform/report/ReportFunctions.h"

#include "core/types/DateTime.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <cmath>

// ---------------------------------------------------------------------------
// report objects in values

namespace reportvalue_detail {

namespace {

// Which root each handle was stored by. Handles carry a generation, so an
// entry of a freed object never matches a later object's handle; entries of
// dead handles are pruned as the table grows.
struct TRootTable
{
    QHash<script::ObjectHandle, TRoot> Roots;
    qsizetype PruneAt = 64;

    void Prune()
    {
        for (auto it = Roots.begin(); it != Roots.end();)
            it = script::ScriptObjects::Lookup(it.key()) ? std::next(it) : Roots.erase(it);
        PruneAt = std::max<qsizetype>(64, Roots.size() * 2);
    }
};

TRootTable& Table()
{
    static TRootTable t;
    return t;
}

}   // namespace

script::ObjectHandle Store(void* aRoot, TRoot aKind, const QString& aClassName)
{
    TRootTable& t = Table();
    script::ObjectHandle h = script::ScriptObjects::Find(aRoot);
    if (h)
    {
        const script::ScriptObjectEntry* e = script::ScriptObjects::Lookup(h);
        const TRoot known = t.Roots.value(h, TRoot::None);
        // An entry for the same address but another class or root is a
        // freed object's leftover: the address now holds this object.
        if (!e || e->ClassName != aClassName || (known != TRoot::None && known != aKind))
        {
            t.Roots.remove(h);
            script::ScriptObjects::Unregister(aRoot);
            h = 0;
        }
    }
    if (!h)
        h = script::ScriptObjects::Register(aRoot, aClassName);
    t.Roots.insert(h, aKind);
    if (t.Roots.size() > t.PruneAt)
        t.Prune();
    return h;
}

void* Load(script::ObjectHandle aHandle, TRoot aKind)
{
    const script::ScriptObjectEntry* e = script::ScriptObjects::Lookup(aHandle);
    if (!e)
        return nullptr;
    return Table().Roots.value(aHandle, TRoot::None) == aKind ? e->Object : nullptr;
}

void Forget(void* aRoot)
{
    if (const script::ObjectHandle h = script::ScriptObjects::Find(aRoot))
        Table().Roots.remove(h);
    script::ScriptObjects::Unregister(aRoot);
}

QString PipelineClassName(const TppDataPipeline* aPipeline)
{
    if (dynamic_cast<const TppDBPipeline*>(aPipeline))
        return QStringLiteral("TppDBPipeline");
    if (dynamic_cast<const TppJITPipeline*>(aPipeline))
        return QStringLiteral("TppJITPipeline");
    return QStringLiteral("TppDataPipeline");
}

}   // namespace reportvalue_detail

// ---------------------------------------------------------------------------
// values and variants

script::Value VariantToValue(const QVariant& aVariant)
{
    using script::Value;
    if (!aVariant.isValid() || aVariant.isNull())
        return Value::Null();
    switch (aVariant.typeId())
    {
    case QMetaType::Bool: return Value(aVariant.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong: return Value(static_cast<std::int64_t>(aVariant.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong: return Value(static_cast<std::int64_t>(aVariant.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return Value(aVariant.toDouble());
    case QMetaType::QDate: return Value::Date(QDateToDateTime(aVariant.toDate()));
    case QMetaType::QDateTime: return Value::Date(QDateTimeToDateTime(aVariant.toDateTime()));
    case QMetaType::QString: return Value(aVariant.toString());
    case QMetaType::QChar: return Value(aVariant.toChar());
    case QMetaType::QByteArray: return Value(QString::fromUtf8(aVariant.toByteArray()));
    default: break;
    }
    if (aVariant.canConvert<QString>())
        return Value(aVariant.toString());
    return Value::Null();
}

QVariant ValueToVariant(const script::Value& aValue)
{
    using script::ValueKind;
    switch (aValue.Kind())
    {
    case ValueKind::Empty: return QVariant();
    case ValueKind::Null: return QVariant(QMetaType::fromType<QString>());
    case ValueKind::Bool: return QVariant(aValue.AsBool());
    case ValueKind::Int: return QVariant(static_cast<qlonglong>(aValue.AsInt()));
    case ValueKind::Double: return QVariant(aValue.AsDouble());
    case ValueKind::Currency: return QVariant(aValue.AsCurrency().ToDouble());
    case ValueKind::Date: {
        const double d = aValue.AsDouble();
        if (std::isfinite(d) && d == std::floor(d))
            return QVariant(DateTimeToQDate(d));
        return QVariant(DateTimeToQDateTime(d));
    }
    case ValueKind::String: return QVariant(aValue.AsString());
    default: return QVariant();
    }
}

// ---------------------------------------------------------------------------
// parameters

TraParamList::TraParamList(std::vector<script::Value> aArguments, bool aIsFunction)
    : FValues(std::move(aArguments)), FArgCount(static_cast<int>(FValues.size()))
{
    if (aIsFunction)
        FValues.emplace_back();
}

const script::Value& TraParamList::GetParamValue(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        throw ERangeError(QStringLiteral("Parameter index %1 out of range (%2 parameters)").arg(aIndex).arg(Count()));
    return FValues[static_cast<std::size_t>(aIndex)];
}

void TraParamList::SetParamValue(int aIndex, const script::Value& aValue)
{
    if (aIndex < 0 || aIndex >= Count())
        throw ERangeError(QStringLiteral("Parameter index %1 out of range (%2 parameters)").arg(aIndex).arg(Count()));
    FValues[static_cast<std::size_t>(aIndex)] = aValue;
}

void TraParamList::SetResult(const script::Value& aValue)
{
    if (!IsFunction())
        throw EInvalidOperation(QStringLiteral("A procedure has no result"));
    FValues.back() = aValue;
}

const script::Value& TraParamList::Result() const
{
    static const script::Value empty{};
    return IsFunction() ? FValues.back() : empty;
}

// ---------------------------------------------------------------------------
// functions

TraSystemFunction::~TraSystemFunction() = default;

TraSignature ParseFunctionSignature(const QString& aText)
{
    // function Name(params): Result;   procedure Name(params);   procedure Name;
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(function|procedure)\s+([A-Za-z_][A-Za-z0-9_]*)\s*)"
                       R"((?:\(([^()]*)\))?\s*(?::\s*([A-Za-z_][A-Za-z0-9_.]*))?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    TraSignature sig;
    const QRegularExpressionMatch m = re.match(aText);
    if (!m.hasMatch())
        return sig;
    sig.IsFunction = m.captured(1).compare(QLatin1String("function"), Qt::CaseInsensitive) == 0;
    sig.RoutineName = m.captured(2);
    sig.ParamText = m.captured(3).trimmed();
    sig.ResultType = m.captured(4);
    // A function needs a result type, a procedure has none.
    if (sig.IsFunction == sig.ResultType.isEmpty())
        return TraSignature();
    sig.Params = script::ParseParamText(sig.ParamText);
    for (const script::TatParam& p : sig.Params)
        if (p.Name.isEmpty() || p.TypeName.isEmpty())
            return TraSignature();
    sig.Valid = true;
    return sig;
}

namespace {

enum class TArgType
{
    Integer,
    Float,
    Currency,
    Text,
    Boolean,
    Variant,
    Object,
};

TArgType ArgTypeOf(const QString& aTypeName)
{
    static const QHash<QString, TArgType> known = {
        {QStringLiteral("integer"), TArgType::Integer},  {QStringLiteral("longint"), TArgType::Integer},
        {QStringLiteral("int64"), TArgType::Integer},    {QStringLiteral("smallint"), TArgType::Integer},
        {QStringLiteral("shortint"), TArgType::Integer}, {QStringLiteral("word"), TArgType::Integer},
        {QStringLiteral("byte"), TArgType::Integer},     {QStringLiteral("cardinal"), TArgType::Integer},
        {QStringLiteral("longword"), TArgType::Integer}, {QStringLiteral("double"), TArgType::Float},
        {QStringLiteral("single"), TArgType::Float},     {QStringLiteral("extended"), TArgType::Float},
        {QStringLiteral("real"), TArgType::Float},       {QStringLiteral("currency"), TArgType::Currency},
        {QStringLiteral("string"), TArgType::Text},      {QStringLiteral("char"), TArgType::Text},
        {QStringLiteral("widestring"), TArgType::Text},  {QStringLiteral("ansistring"), TArgType::Text},
        {QStringLiteral("boolean"), TArgType::Boolean},  {QStringLiteral("variant"), TArgType::Variant},
    };
    return known.value(aTypeName.trimmed().toLower(), TArgType::Object);
}

}   // namespace

script::Value ConvertReportArgument(const script::Value& aValue, const QString& aTypeName, const QString& aParamName)
{
    using script::Value;
    using script::ValueKind;
    try
    {
        switch (ArgTypeOf(aTypeName))
        {
        case TArgType::Integer: return Value(aValue.ToInt());
        case TArgType::Float: return Value(aValue.ToDouble());
        case TArgType::Currency: return Value(aValue.ToCurrency());
        case TArgType::Text: return Value(aValue.ToString());
        case TArgType::Boolean: return Value(aValue.ToBool());
        case TArgType::Variant: return aValue;
        case TArgType::Object:
            if (aValue.Kind() == ValueKind::Object)
                return aValue;
            if (aValue.IsEmpty() || aValue.IsNull() || (aValue.Kind() == ValueKind::Int && aValue.AsInt() == 0))
                return Value::Nil();
            throw EConvertError(QStringLiteral("an object of class %1 expected").arg(aTypeName.trimmed()));
        }
    }
    catch (const EConvertError& e)
    {
        if (aParamName.isEmpty())
            throw;
        throw EConvertError(QStringLiteral("Parameter %1: %2").arg(aParamName, e.Message()));
    }
    return aValue;
}

struct TraFunctionRegistry::Entry
{
    QString Name;
    QString ClassName;
    std::unique_ptr<TraSystemFunction> Function;
    TraSignature Signature;
};

TraFunctionRegistry::TraFunctionRegistry() = default;
TraFunctionRegistry::~TraFunctionRegistry() = default;

const TraFunctionRegistry::Entry* TraFunctionRegistry::FindEntry(const QString& aName) const
{
    return FIndex.value(aName.toLower(), nullptr);
}

void TraFunctionRegistry::Changed()
{
    FIndex.clear();
    for (const auto& e : FEntries)
        FIndex.insert(e->Name.toLower(), e.get());
    ++FGeneration;
}

void TraFunctionRegistry::Register(const QString& aName, const QString& aClassName, TraFunctionFactory aFactory)
{
    auto e = std::make_unique<Entry>();
    e->Name = aName;
    e->ClassName = aClassName;
    e->Function = aFactory ? aFactory() : nullptr;
    if (!e->Function)
        throw EInvalidOperation(QStringLiteral("Report function %1 (%2) could not be made").arg(aName, aClassName));
    e->Signature = ParseFunctionSignature(e->Function->GetSignature());
    if (!e->Signature.Valid)
        throw EInvalidOperation(QStringLiteral("Report function %1 (%2) has an invalid signature: %3")
                                    .arg(aName, aClassName, e->Function->GetSignature()));
    if (e->Signature.IsFunction != e->Function->IsFunction())
        throw EInvalidOperation(
            QStringLiteral("Report function %1 (%2): its signature and IsFunction disagree").arg(aName, aClassName));
    for (auto& old : FEntries)
        if (old->Name.compare(aName, Qt::CaseInsensitive) == 0)
        {
            old = std::move(e);
            Changed();
            return;
        }
    FEntries.push_back(std::move(e));
    Changed();
}

bool TraFunctionRegistry::Unregister(const QString& aName)
{
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
        if ((*it)->Name.compare(aName, Qt::CaseInsensitive) == 0)
        {
            FEntries.erase(it);
            Changed();
            return true;
        }
    return false;
}

void TraFunctionRegistry::Clear()
{
    FEntries.clear();
    Changed();
}

bool TraFunctionRegistry::Exists(const QString& aName) const
{
    return FindEntry(aName) != nullptr;
}

QStringList TraFunctionRegistry::Names() const
{
    QStringList names;
    for (const auto& e : FEntries)
        names << e->Name;
    return names;
}

int TraFunctionRegistry::Count() const
{
    return static_cast<int>(FEntries.size());
}

TraSystemFunction* TraFunctionRegistry::Find(const QString& aName) const
{
    const Entry* e = FindEntry(aName);
    return e ? e->Function.get() : nullptr;
}

QString TraFunctionRegistry::ClassNameOf(const QString& aName) const
{
    const Entry* e = FindEntry(aName);
    return e ? e->ClassName : QString();
}

const TraSignature* TraFunctionRegistry::SignatureOf(const QString& aName) const
{
    const Entry* e = FindEntry(aName);
    return e ? &e->Signature : nullptr;
}

script::Value TraFunctionRegistry::Call(const QString& aName, std::span<const script::Value> aArgs) const
{
    const Entry* e = FindEntry(aName);
    if (!e)
        throw Exception(QStringLiteral("Unknown function: '%1'").arg(aName));
    const TraSignature& sig = e->Signature;
    const int n = static_cast<int>(sig.Params.size());
    if (static_cast<int>(aArgs.size()) != n)
        throw Exception(QStringLiteral("Function '%1' expects %2 parameters, but %3 were given")
                            .arg(e->Name)
                            .arg(n)
                            .arg(aArgs.size()));
    std::vector<script::Value> args;
    args.reserve(aArgs.size() + 1);
    for (int i = 0; i < n; ++i)
    {
        const script::TatParam& p = sig.Params[static_cast<std::size_t>(i)];
        args.push_back(ConvertReportArgument(aArgs[static_cast<std::size_t>(i)], p.TypeName, p.Name));
    }
    // The function object is shared by every call; a function that keeps
    // state during a call (the circle functions) finishes it before the
    // next call starts, as everything runs on one thread.
    TraParamList params(std::move(args), sig.IsFunction);
    e->Function->ExecuteFunction(params);
    if (!sig.IsFunction)
        return script::Value();
    const script::Value& r = params.Result();
    if (r.IsEmpty() || r.IsNull())
        return r;
    return ConvertReportArgument(r, sig.ResultType);
}

TraFunctionRegistry& GetReportFunctions()
{
    static TraFunctionRegistry registry;
    return registry;
}
