#pragma once
// Text templates: plain text with statements between braces that insert a
// variable's value, show conditional text, or set and remove variables.
// Variables live in a TVariableService, each a name, a value and a
// one-letter value type ("s" text, "f" number, "d" date; may be empty).
//
//     auto* vars = new TVariableService;
//     vars->AddVariable("Age", 66);                      // type "f"
//     vars->AddVariable("Name", QStringLiteral("Ann"));  // type "s"
//     TParser parser(vars);                              // owns vars
//     parser.Parse("{!Name} is {!Age:%d}{>Age,65| and retired}");
//     // "Ann is 66 and retired"
//
// Statements ("name" is a variable, "arg" a text or "!" and a variable):
//     {!name}  {!name:format}     the value; format: a Format pattern for one
//                                 argument ("%.2f", ".2f", "%d", "%m"), or a
//                                 FormatFloat picture ending in "F" ("#,##0.00F")
//                                 or a date picture ending in "D" ("mm/dd/yyyyD")
//     {<name,arg|text}  {<=…}  {>…}  {>=…}  {=…}  {#…} (not equal)
//     {&name,low,high|text}  (low <= value <= high)   {&#…} (strictly between)
//     {+name,value}  sets (creates) the variable      {-name}  removes it
// Conditional text may hold statements of its own. A statement that does
// not start with an operator symbol gives its inner text.
//
// Braces and '~' that statements produce come out as they are, not parsed
// again: they travel as "~" and two hexadecimal digits, turned back at the
// end of every Parse; so "~7B" written in a template gives "{".
//
// Template errors never raise: each goes to OnError and then to the error
// handler, and parsing goes on (see Parse). Comparisons of a variable that
// does not exist are false.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// The statement kinds, in this order.
enum TOperation
{
    opUnknown,
    opVariable,
    opLess,
    opLessEq,
    opGreater,
    opGreaterEq,
    opBetween,
    opBetweenx,
    opEqual,
    opNEqual,
    opAssign,
    opRemove
};

// The operator symbol of each kind ("" for opUnknown).
QString OperationSymbol(TOperation aOp);
// The kinds with one argument: <, <=, >, >=, =, #, +.
bool IsOneArgOperation(TOperation aOp);
// The kinds with two arguments: &, &#.
bool IsTwoArgOperation(TOperation aOp);
// The kinds with conditional text: opLess .. opNEqual.
bool IsConditionalOperation(TOperation aOp);

// One statement split into its parts.
struct TStatement
{
    TOperation Op = opUnknown;
    QString Variable;
    // The display format of opVariable.
    QString Format;
    // The arguments as written ("65", "!Other").
    QStringList Args;
    // The conditional text.
    QString Text;

    bool operator==(const TStatement&) const = default;
};

class TVariable
{
public:
    QString Name;
    QVariant Value;
    QString ValueType;
};

class TVariableService
{
public:
    TVariableService() = default;
    // A copy of every variable of aService (name, value, type), in order.
    explicit TVariableService(const TVariableService& aService);
    TVariableService& operator=(const TVariableService&) = delete;
    ~TVariableService();

    // Nothing for an empty name. An existing variable (ASCII case ignored)
    // only takes the new value. Otherwise a new one is appended with aType,
    // or, when aType is empty, the type of the value: "f" for a number
    // (and a Boolean), "s" for a text, "d" for a QDate or QDateTime; other
    // values get no type.
    void AddVariable(const QString& aName, const QVariant& aValue, const QString& aType = QString());
    // Replaces the value; nothing when absent.
    void SetVariable(const QString& aName, const QVariant& aValue);
    // The value and type; a null value and an empty type when absent.
    QVariant GetVariable(const QString& aName, QString& aType) const;
    QVariant GetVariable(const QString& aName) const;
    void RemoveVariable(const QString& aName);
    bool VariableExists(const QString& aName) const;
    // The name at 0..Count-1; empty outside.
    QString GetName(int aIndex) const;
    int Count() const { return static_cast<int>(FVariables.size()); }
    void Clear();

private:
    // The first variable of that name (ASCII case ignored); null when none.
    TVariable* Find(const QString& aName) const;
    std::vector<std::unique_ptr<TVariable>> FVariables;
};

using TErrorNotify = std::function<void(const QString& aMsg)>;

class TParser
{
public:
    // Takes aService (see SetVariableService) and owns it: the parser frees
    // it unless the caller clears OwnsVariableService.
    explicit TParser(TVariableService* aService);
    ~TParser();
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    TVariableService* VariableService() const { return FVariableService; }
    // Frees the current service when owned and takes aService; a null
    // service raises Exception "Invalid Variable Service, cannot be null"
    // (the current one then stays).
    void SetVariableService(TVariableService* aService);
    bool OwnsVariableService() const { return FOwnsVariableService; }
    void SetOwnsVariableService(bool aValue) { FOwnsVariableService = aValue; }

    const TErrorNotify& OnError() const { return FOnErrorEvent; }
    void SetOnError(const TErrorNotify& aValue) { FOnErrorEvent = aValue; }
    void SetErrorHandler(const TErrorNotify& aFunc) { FErrorHandler = aFunc; }

    // Expands a template. Errors: "bracket mismatch " and the count of '{'
    // less the count of '}' (the result is then empty); "missing end
    // bracket" (the rest from the unmatched brace on is copied as it is);
    // "Unknown variable " and the name; "cannot compare different types"
    // (the comparison is then false); a value or argument that cannot be
    // read as its type, and a format that does not fit its value (the
    // statement then gives nothing).
    QString Parse(const QString& aText);
    // Splits one statement's inner text (without the braces). Missing
    // arguments are empty texts.
    TStatement ComponentParse(const QString& aText) const;
    // The statement's text, braces included. An argument that names an
    // existing variable gets "!" in front.
    QString Compose(const TStatement& aStm) const;

private:
    QString Evaluate(const QString& aInner);
    void Error(const QString& aMsg) const;

    TVariableService* FVariableService = nullptr;
    TErrorNotify FOnErrorEvent;
    TErrorNotify FErrorHandler;
    bool FOwnsVariableService = true;
};
