#pragma once
// Internal header of the script engine: tokens, the syntax tree, compiled
// routines and the scripter's private state. Not for hosts.
#include "platform/script/RunBudget.h"
#include "platform/script/Scripter.h"

#include <QHash>
#include <cstdint>
#include <memory>
#include <vector>

namespace script::engine {

struct SrcPos
{
    int Row = 0;
    int Col = 0;
};

// ------------------------------------------------------------------ tokens

enum class Tok : std::uint8_t
{
    Eof,
    Ident,
    Int,
    Float,
    Str,
    // symbols
    Assign,
    Plus,
    Minus,
    Star,
    Slash,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    LParen,
    RParen,
    LBracket,
    RBracket,
    Comma,
    Semi,
    Colon,
    Dot,
    DotDot,
    Caret,
    At,
    // keywords
    KwAnd,
    KwArray,
    KwAs,
    KwBegin,
    KwCase,
    KwConst,
    KwDiv,
    KwDo,
    KwDownto,
    KwElse,
    KwEnd,
    KwExcept,
    KwFinally,
    KwFor,
    KwFunction,
    KwIf,
    KwImports,
    KwIn,
    KwIs,
    KwMod,
    KwNil,
    KwNot,
    KwOf,
    KwOr,
    KwProcedure,
    KwProgram,
    KwRaise,
    KwRepeat,
    KwShl,
    KwShr,
    KwThen,
    KwTo,
    KwTry,
    KwType,
    KwUntil,
    KwUses,
    KwVar,
    KwWhile,
    KwWith,
    KwXor,
    KwForward,
};

struct Token
{
    Tok Kind = Tok::Eof;
    SrcPos Pos;
    QString Text;   // identifier spelling or string value
    std::int64_t Int = 0;
    double Float = 0;
};

// Splits a script into tokens; throws EScriptError with row and column on a
// malformed literal or an unclosed comment.
std::vector<Token> Tokenize(const QString& aText);
QString TokenText(const Token& t);

// ------------------------------------------------------------ syntax tree

enum class NK : std::uint8_t
{
    // expressions
    Literal,
    Ident,
    Call,
    Member,
    Index,
    Unary,
    Binary,
    In,
    Is,
    As,
    SetCtor,
    Range,
    // resolved expressions
    Local,
    LocalRef,
    Global,
    RoutineCall,
    HostCall,
    HostProp,
    ClassRef,
    LibraryRef,
    Builtin,
    // statements
    Compound,
    Assign,
    ExprStmt,
    If,
    Case,
    CaseBranch,
    For,
    While,
    Repeat,
    Break,
    Continue,
    Exit,
    TryExcept,
    TryFinally,
    OnHandler,
    Raise,
    Empty,
};

enum class Builtin : std::uint8_t
{
    None,
    Inc,
    Dec,
    SetLength,
    Length,
    High,
    Low,
    Assigned,
    Ord,
    Chr
};

struct Routine;
struct Node;
using NodePtr = std::unique_ptr<Node>;

struct Node
{
    NK Kind;
    SrcPos Pos;
    Tok Op = Tok::Eof;
    bool HasArgs = false;                    // Member / Ident written with parentheses
    bool Flag = false;                       // For: downto; Case: has else; Exit: has value
    ValueKind ConvKind = ValueKind::Empty;   // Assign/For: kind of a typed target
    QString Name;
    QString Key;   // lower-cased name
    Value Lit;
    std::vector<NodePtr> Kids;

    // Bindings made by the resolver.
    int Slot = -1;
    Routine* Target = nullptr;
    const TatMethod* Method = nullptr;
    const TatProperty* Prop = nullptr;
    const TatClass* Class = nullptr;
    TatScripterLibrary* Library = nullptr;
    Builtin Fn = Builtin::None;

    // Inline cache of a member access on objects of one class.
    const TatClass* CacheClass = nullptr;
    const TatMethod* CacheMethod = nullptr;
    const TatProperty* CacheProp = nullptr;

    Node(NK k, SrcPos p) : Kind(k), Pos(p) {}
};

struct LocalVar
{
    QString Name;
    QString Key;
    ValueKind Kind = ValueKind::Empty;   // Empty: untyped (variant)
    bool IsArray = false;
    bool IsConst = false;
    bool IsVarParam = false;
    bool HasDefault = false;
    Value Default;   // parameter default or constant value
    NodePtr Init;    // initialiser of a typed var or const
    SrcPos Pos;
};

struct Routine
{
    QString Name;
    QString Key;
    SrcPos Pos;
    bool IsFunction = false;
    int ParamCount = 0;
    int RequiredCount = 0;
    int ResultSlot = -1;
    std::vector<LocalVar> Locals;   // parameters, Result, then locals
    NodePtr Body;
    bool Forward = false;
};

// A parsed script before resolution.
struct ParsedScript
{
    QStringList Uses;
    QStringList Imports;
    std::vector<SrcPos> UsesPos;
    std::vector<LocalVar> Globals;   // vars and consts, in order
    std::vector<std::unique_ptr<Routine>> Routines;
    NodePtr Main;   // may be null
};

ParsedScript Parse(const std::vector<Token>& aTokens);

// Type name -> value kind of a typed declaration; Empty for a variant,
// unknown or class type (class types hold nil).
ValueKind KindOfTypeName(const QString& aKey, bool* aIsObject = nullptr);

}   // namespace script::engine

namespace script {

// The longest text (in characters) or array (in elements) a script may make
// unless its scripter sets another. Every operator and routine that makes
// text checks the length before it makes the text, so a runaway script
// cannot take the machine's memory.
constexpr std::int64_t DefaultMaxScriptLength = 50'000'000;
// The limit of the run going on in this thread (the scripter's MaxLength;
// the default outside a run). Routines reach it without their scripter.
extern thread_local std::int64_t ScriptLengthLimit;
// Fails with the run-time error "Length too large: n" when aLength is above
// ScriptLengthLimit; otherwise notes the text of aLength characters about
// to be made with the run's memory budget (RunBudget.h).
void CheckScriptLength(std::int64_t aLength);
// The message of a run stopped by the time limit.
QString TimeLimitMessage(int aMilliseconds);

struct GlobalSlot
{
    QString Name;
    ValueKind Kind = ValueKind::Empty;
    bool IsConst = false;
    bool IsHost = false;   // added by the host (AddObject, AddVariable)
};

struct LibraryInstance
{
    // Shared with the scripters that share this one's libraries.
    std::shared_ptr<TatScripterLibrary> Library;
    TatClass* Block = nullptr;
    bool Default = false;
    bool Shared = false;   // another scripter's instance: not finalized here
};

struct TatScripter::Impl
{
    // The scripter whose classes and libraries this one shares
    // (ShareLibraries); declared first so that it goes last.
    std::shared_ptr<TatScripter> LibrarySource;
    TatScripter* Self = nullptr;
    std::uint64_t Serial = 0;
    QString Source;
    bool IsCompiled = false;
    TatScriptErrorInfo LastError;

    std::vector<LibraryInstance> Libraries;
    QHash<QString, std::shared_ptr<TatClass>> Classes;   // by lower-cased name
    QHash<std::type_index, TatClass*> TypeMap;

    // Globals: host-added first, then the script's own.
    std::vector<GlobalSlot> GlobalInfo;
    std::vector<Value> Globals;
    QHash<QString, int> GlobalIndex;
    int HostGlobalCount = 0;

    std::vector<std::unique_ptr<engine::Routine>> Routines;
    QHash<QString, int> RoutineIndex;
    std::unique_ptr<engine::Routine> MainRoutine;

    std::int64_t StepBudget = 50'000'000;
    int MaxCallDepth = 1000;
    int TimeLimitMs = 5000;
    std::int64_t MaxLength = DefaultMaxScriptLength;
    std::int64_t MemoryLimit = TRunBudget::DefaultLimitBytes;

    TatClass* ObjectClass = nullptr;      // TObject
    TatClass* ExceptionClass = nullptr;   // Exception

    TatClass* EnsureClass(const QString& aName, const QString& aAncestor);
    void ResetScript();
    void CompileScript();   // throws EScriptError
    Value Run(engine::Routine* aRoutine, std::span<Value> aArgs, bool aMain);
    [[noreturn]] void Fail(const QString& aMessage, int aRow, int aCol, bool aCompile,
                           const QString& aExceptionClass = QString());
};

// The script exception object that raise and except handle.
struct ScriptExceptionObject
{
    QString ClassName;
    QString Message;
};

// Registers the built-in classes (TObject, Exception and the runtime's
// exception classes) on a new scripter.
void RegisterSystemClasses(TatScripter& aScripter);
// Makes a script exception object for a host failure or an engine error.
ObjectHandle MakeScriptException(TatScripter& aScripter, const QString& aClassName, const QString& aMessage);

}   // namespace script
