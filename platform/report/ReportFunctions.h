#pragma once
// Functions that report templates call by a registered name.
//
// A function is a class derived from TraSystemFunction: it answers its
// signature text (the Pascal declaration shown to template authors, e.g.
// "function MaxFloat(aValue1, aValue2: double): double;"), whether it is a
// function or a procedure, and its category, and it runs in ExecuteFunction
// on a parameter list: the arguments by position (0 = the first) and, for a
// function, one more position after the last argument for the result.
//
//   class TMaxFloat : public TraSystemFunction
//   {
//   public:
//       QString GetSignature() const override
//       {
//           return QStringLiteral("function MaxFloat(aValue1, aValue2: double): double;");
//       }
//       void ExecuteFunction(TraParamList& aParams) override
//       {
//           const double a = aParams.GetFloat(0), b = aParams.GetFloat(1);
//           aParams.SetResult(b >= a ? b : a);   // = SetParamValue(2, ...)
//       }
//   };
//   GetReportFunctions().Register<TMaxFloat>("MaxFloat", "TMaxFloat");
//
// Registration is explicit: one registration function per module, called at
// program start (and by tests); Unregister removes a name again. Names
// compare without regard to case; a second registration of a name replaces
// the first. The registered name is what templates call; the signature text
// may name the routine differently (it is only shown).
//
// Calls: Call(name, arguments) checks the argument count against the
// signature, converts every argument to its declared type (integer types by
// the script engine's tolerant conversion, double/single/extended/real and
// currency, string and char, boolean by the standard conversions, variant
// as it is, class types must hold an object or nil) and returns the result
// converted to the declared result type (Empty for a procedure). The report
// script host (ReportScript.h) makes every registered name callable from
// event code with the same conversions; the generator's expressions call
// Call directly.
//
// Values: script::Value (ScriptValue.h) is the one value type: numbers,
// texts, Booleans, dates, Null, and objects. VariantToValue and ValueToVariant
// convert to and from the QVariant that pipelines and report variables hold.
//
// Objects: a report object (anything derived from TppCommunicator: the
// report, a child report, a band, a group, a component), a pipeline
// (TppDataPipeline) or a component's font (TppFont, a TFont for templates)
// travels as an object handle of the script object table (ScriptObjects.h),
// under its class name (ClassName(), "TppDBPipeline", "TFont").
//   const auto* label = aParams.GetObject<TppLabel>(1);      // nullptr: not a label
//   aParams.SetResult(ReportObjectValue(report->FindComponent(name)));
// ReportObjectValue(p) makes the value that holds p;
// ReportObjectOf<T>(value) and TraParamList::GetObject<T>(i) answer the
// object when the value holds one of class T (or derived from it), and
// nullptr for nil, a freed object or an object of another class, so that a
// function given "a pipeline of another kind" answers its 0 or false without
// failing. Objects that may die while a script still holds their value are
// dropped with ForgetReportObject (the script host does so for the report it
// runs); a script then gets a clear error instead of a dangling pointer.
//
// Errors: a function fails by throwing Exception (core/types/Exception.h)
// with a plain message; the script host and the generator report it as
// "Report <ID>: ..." naming the call.
#include "core/types/Exception.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/ScriptValue.h"
#include "platform/script/Scripter.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/report/ReportObjects.h"
#include "platform/report/ReportPipeline.h"

// ---------------------------------------------------------------------------
// report objects in values

namespace reportvalue_detail {

// The root classes objects are stored by: the object table holds a pointer
// to the root, and a class is cast down from it with dynamic_cast.
enum class TRoot : std::uint8_t
{
    None,
    Pipeline,
    Communicator,   // reports, bands, groups, components
    Font,           // a component's font (TppFont, by itself)
};

template <typename T>
constexpr TRoot RootOf()
{
    if constexpr (std::is_base_of_v<TppDataPipeline, T>)
        return TRoot::Pipeline;
    else if constexpr (std::is_base_of_v<TppCommunicator, T>)
        return TRoot::Communicator;
    else if constexpr (std::is_same_v<std::remove_cv_t<T>, TppFont>)
        return TRoot::Font;
    else
        return TRoot::None;
}

// Registers a root pointer under the class name scripts see (a stale entry
// left at the same address by a freed object is replaced).
script::ObjectHandle Store(void* aRoot, TRoot aKind, const QString& aClassName);
// The root pointer of a live handle stored with that root; nullptr otherwise.
void* Load(script::ObjectHandle aHandle, TRoot aKind);
void Forget(void* aRoot);
QString PipelineClassName(const TppDataPipeline* aPipeline);

}   // namespace reportvalue_detail

// The value holding aObject (nil for nullptr).
template <typename T>
script::Value ReportObjectValue(T* aObject)
{
    using namespace reportvalue_detail;
    static_assert(RootOf<T>() != TRoot::None, "not a report object or pipeline class");
    if (!aObject)
        return script::Value::Nil();
    if constexpr (RootOf<T>() == TRoot::Pipeline)
    {
        TppDataPipeline* root = const_cast<std::remove_cv_t<T>*>(aObject);
        return script::Value::Object(Store(root, TRoot::Pipeline, PipelineClassName(root)));
    }
    else if constexpr (RootOf<T>() == TRoot::Communicator)
    {
        TppCommunicator* root = const_cast<std::remove_cv_t<T>*>(aObject);
        return script::Value::Object(Store(root, TRoot::Communicator, root->ClassName()));
    }
    else
    {
        return script::Value::Object(Store(const_cast<TppFont*>(aObject), TRoot::Font, QStringLiteral("TFont")));
    }
}

// The object of class T that aValue holds; nullptr for nil, a freed object,
// a value that is no object, and an object of another class.
template <typename T>
T* ReportObjectOf(const script::Value& aValue)
{
    using namespace reportvalue_detail;
    static_assert(RootOf<T>() != TRoot::None, "not a report object or pipeline class");
    if (aValue.Kind() != script::ValueKind::Object || aValue.AsObject() == 0)
        return nullptr;
    if constexpr (RootOf<T>() == TRoot::Pipeline)
        return dynamic_cast<T*>(static_cast<TppDataPipeline*>(Load(aValue.AsObject(), TRoot::Pipeline)));
    else if constexpr (RootOf<T>() == TRoot::Communicator)
        return dynamic_cast<T*>(static_cast<TppCommunicator*>(Load(aValue.AsObject(), TRoot::Communicator)));
    else
        return static_cast<T*>(Load(aValue.AsObject(), TRoot::Font));
}

// Drops the object from the object table: values that still hold it answer
// nullptr, and scripts get "Invalid object reference".
template <typename T>
void ForgetReportObject(T* aObject)
{
    using namespace reportvalue_detail;
    static_assert(RootOf<T>() != TRoot::None, "not a report object or pipeline class");
    if constexpr (RootOf<T>() == TRoot::Pipeline)
        Forget(static_cast<TppDataPipeline*>(aObject));
    else if constexpr (RootOf<T>() == TRoot::Communicator)
        Forget(static_cast<TppCommunicator*>(const_cast<std::remove_cv_t<T>*>(aObject)));
    else
        Forget(const_cast<TppFont*>(aObject));
}

// ---------------------------------------------------------------------------
// values and variants

// Null and an invalid variant become Null; texts, Booleans, integers and
// floating-point numbers keep their kind; dates and date-times become Date.
script::Value VariantToValue(const QVariant& aVariant);
// Empty becomes an invalid variant, Null a null variant; Currency becomes a
// double; Date a QDateTime (a whole day a QDate); objects and arrays are
// not variants and become an invalid variant.
QVariant ValueToVariant(const script::Value& aValue);

// ---------------------------------------------------------------------------
// parameters

// The parameters of one call: the arguments by position from 0 and, for a
// function, the result at position ArgCount().
class TraParamList
{
public:
    TraParamList() = default;
    TraParamList(std::vector<script::Value> aArguments, bool aIsFunction);

    // Arguments and the result position.
    int Count() const { return static_cast<int>(FValues.size()); }
    int ArgCount() const { return FArgCount; }
    bool IsFunction() const { return Count() > FArgCount; }

    // Positions outside 0 .. Count() - 1 fail with ERangeError.
    const script::Value& GetParamValue(int aIndex) const;
    void SetParamValue(int aIndex, const script::Value& aValue);

    // Typed reads: the script engine's conversions (integers tolerant; a
    // text that is not a number, and Null, fail with EConvertError).
    double GetFloat(int aIndex) const { return GetParamValue(aIndex).ToDouble(); }
    std::int64_t GetInteger(int aIndex) const { return GetParamValue(aIndex).ToInt(); }
    QString GetString(int aIndex) const { return GetParamValue(aIndex).ToString(); }
    bool GetBoolean(int aIndex) const { return GetParamValue(aIndex).ToBool(); }
    QVariant GetVariant(int aIndex) const { return ValueToVariant(GetParamValue(aIndex)); }
    template <typename T>
    T* GetObject(int aIndex) const
    {
        return ReportObjectOf<T>(GetParamValue(aIndex));
    }

    // The result of a function (fails with EInvalidOperation for a
    // procedure). Numbers, texts and Booleans convert implicitly to a value;
    // objects through ReportObjectValue, variants through SetVariantResult.
    void SetResult(const script::Value& aValue);
    void SetVariantResult(const QVariant& aValue) { SetResult(VariantToValue(aValue)); }
    const script::Value& Result() const;

private:
    std::vector<script::Value> FValues;
    int FArgCount = 0;
};

// ---------------------------------------------------------------------------
// functions

class TraSystemFunction
{
public:
    virtual ~TraSystemFunction();
    // The group under which the function is listed.
    virtual QString Category() const { return QStringLiteral("Custom"); }
    // The Pascal declaration, ending in ";".
    virtual QString GetSignature() const = 0;
    // False for a procedure (no result position).
    virtual bool IsFunction() const { return true; }
    virtual void ExecuteFunction(TraParamList& aParams) = 0;
};

// A signature text taken apart: "function Name(aA, aB: double; aC: string):
// boolean;" or "procedure Name;". Valid is false for a text of neither form.
struct TraSignature
{
    bool Valid = false;
    bool IsFunction = false;
    QString RoutineName;
    std::vector<script::TatParam> Params;
    QString ResultType;
    // The text between the parentheses (empty without parameters).
    QString ParamText;
};
TraSignature ParseFunctionSignature(const QString& aText);

// An argument converted to a declared type name (see the file comment);
// fails with EConvertError naming aParamName.
script::Value ConvertReportArgument(const script::Value& aValue, const QString& aTypeName,
                                    const QString& aParamName = QString());

using TraFunctionFactory = std::function<std::unique_ptr<TraSystemFunction>()>;

class TraFunctionRegistry
{
public:
    TraFunctionRegistry();
    ~TraFunctionRegistry();
    TraFunctionRegistry(const TraFunctionRegistry&) = delete;
    TraFunctionRegistry& operator=(const TraFunctionRegistry&) = delete;

    // Makes the function's one instance now; a signature that does not
    // parse fails with EInvalidOperation naming the function.
    void Register(const QString& aName, const QString& aClassName, TraFunctionFactory aFactory);
    template <typename F>
    void Register(const QString& aName, const QString& aClassName)
    {
        Register(aName, aClassName, [] { return std::unique_ptr<TraSystemFunction>(std::make_unique<F>()); });
    }
    // False when the name is not registered.
    bool Unregister(const QString& aName);
    void Clear();

    bool Exists(const QString& aName) const;
    // The registered names in registration order (as registered).
    QStringList Names() const;
    int Count() const;
    // nullptr / empty when the name is not registered.
    TraSystemFunction* Find(const QString& aName) const;
    QString ClassNameOf(const QString& aName) const;
    const TraSignature* SignatureOf(const QString& aName) const;

    // Runs the function aName with the arguments (see the file comment).
    // Fails with Exception "Unknown function: 'Name'", "Function 'Name'
    // expects n parameters, but m were given", a conversion error, or the
    // function's own failure.
    script::Value Call(const QString& aName, std::span<const script::Value> aArgs) const;

    // Bumped by every change, so that a script host can tell its bindings
    // are out of date.
    int Generation() const { return FGeneration; }

private:
    struct Entry;
    const Entry* FindEntry(const QString& aName) const;
    void Changed();
    std::vector<std::unique_ptr<Entry>> FEntries;
    // By lower-case name.
    QHash<QString, const Entry*> FIndex;
    int FGeneration = 0;
};

// The process-wide registry that templates call.
TraFunctionRegistry& GetReportFunctions();
