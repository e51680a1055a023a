#include "platform/script/Scripter.h"

#include "platform/script/ScriptEngine.h"
#include "platform/script/StdLibraries.h"

#include <atomic>
#include <map>
#include <mutex>

namespace script {

// ---------------------------------------------------------------- params

std::vector<TatParam> ParseParamText(const QString& aText, int aArgCount)
{
    std::vector<TatParam> out;
    const QStringList groups = aText.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& g0 : groups)
    {
        QString g = g0.trimmed();
        if (g.isEmpty())
            continue;
        TatParam p;
        if (g.startsWith(QLatin1String("var "), Qt::CaseInsensitive))
        {
            p.IsVar = true;
            g = g.mid(4).trimmed();
        }
        else if (g.startsWith(QLatin1String("const "), Qt::CaseInsensitive))
        {
            g = g.mid(6).trimmed();
        }
        const int eq = g.indexOf(QLatin1Char('='));
        if (eq >= 0)
        {
            p.HasDefault = true;
            p.DefaultText = g.mid(eq + 1).trimmed();
            g = g.left(eq).trimmed();
        }
        const int colon = g.indexOf(QLatin1Char(':'));
        if (colon >= 0)
        {
            p.TypeName = g.mid(colon + 1).trimmed();
            g = g.left(colon).trimmed();
        }
        // "a, b: integer" names two arguments of one type.
        const QStringList names = g.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& n : names)
        {
            TatParam q = p;
            q.Name = n.trimmed();
            out.push_back(q);
        }
    }
    if (aArgCount >= 0)
        while (static_cast<int>(out.size()) < aArgCount)
        {
            TatParam q;
            q.Name = QStringLiteral("Param%1").arg(out.size());
            out.push_back(q);
        }
    return out;
}

TatMethod& TatMethod::SetVarArgs(std::initializer_list<int> aPositions)
{
    for (int p : aPositions)
        if (p >= 0 && p < 64)
            VarArgMask |= std::uint64_t(1) << p;
    return *this;
}

// ----------------------------------------------------------------- class

TatClass::TatClass(TatScripter* aScripter, const QString& aName, TatClass* aAncestor, bool aLibraryBlock)
    : FScripter(aScripter), FName(aName), FAncestor(aAncestor), FLibraryBlock(aLibraryBlock)
{}

TatClass::~TatClass() = default;

bool TatClass::InheritsFrom(const TatClass* aClass) const
{
    for (const TatClass* c = this; c; c = c->FAncestor)
        if (c == aClass)
            return true;
    return false;
}

TatMethod& TatClass::DefineMethod(const QString& aName, int aArgCount, bool aHasResult, const QString& aResultClass,
                                  TMachineProc aProc, bool aIsClassMethod, int aOptArgCount, const QString& aParamText)
{
    auto m = std::make_shared<TatMethod>();
    m->Name = aName;
    m->ArgCount = aArgCount;
    m->OptArgCount = std::clamp(aOptArgCount, 0, aArgCount);
    m->HasResult = aHasResult;
    m->ResultClass = aResultClass;
    m->Proc = std::move(aProc);
    m->IsClassMethod = aIsClassMethod;
    m->ParamText = aParamText;
    m->Params = ParseParamText(aParamText, aArgCount);
    TatMethod& ref = *m;
    FMethods.insert(aName.toLower(), std::move(m));
    return ref;
}

TatProperty& TatClass::DefineProp(const QString& aName, TMachineProc aGetter, TMachineProc aSetter,
                                  const QString& aPropClass, bool aIsClassProp, int aIndexCount)
{
    auto p = std::make_shared<TatProperty>();
    p->Name = aName;
    p->Getter = std::move(aGetter);
    p->Setter = std::move(aSetter);
    p->PropClass = aPropClass;
    p->IsClassProp = aIsClassProp;
    p->IndexCount = std::clamp(aIndexCount, 0, 6);
    TatProperty& ref = *p;
    FProps.insert(aName.toLower(), std::move(p));
    return ref;
}

void TatClass::AddConstant(const QString& aName, const Value& aValue)
{
    FConstants.insert(aName.toLower(), aValue);
}

void TatClass::SetDefaultProperty(const QString& aName)
{
    FDefaultProp = aName.toLower();
}

const TatProperty* TatClass::DefaultProperty() const
{
    for (const TatClass* c = this; c; c = c->FAncestor)
        if (!c->FDefaultProp.isEmpty())
            return FindProperty(c->FDefaultProp);
    return nullptr;
}

const TatMethod* TatClass::FindMethod(const QString& aName) const
{
    const QString key = aName.toLower();
    for (const TatClass* c = this; c; c = c->FAncestor)
    {
        auto it = c->FMethods.constFind(key);
        if (it != c->FMethods.constEnd())
            return it.value().get();
    }
    return nullptr;
}

const TatProperty* TatClass::FindProperty(const QString& aName) const
{
    const QString key = aName.toLower();
    for (const TatClass* c = this; c; c = c->FAncestor)
    {
        auto it = c->FProps.constFind(key);
        if (it != c->FProps.constEnd())
            return it.value().get();
    }
    return nullptr;
}

const Value* TatClass::FindConstant(const QString& aName) const
{
    const QString key = aName.toLower();
    for (const TatClass* c = this; c; c = c->FAncestor)
    {
        auto it = c->FConstants.constFind(key);
        if (it != c->FConstants.constEnd())
            return &it.value();
    }
    return nullptr;
}

std::function<void(void*)> TatClass::FindDeleter() const
{
    for (const TatClass* c = this; c; c = c->FAncestor)
        if (c->Deleter)
            return c->Deleter;
    return {};
}

// ------------------------------------------------------- virtual machine

const Value& TatVirtualMachine::GetInputArg(int aIndex) const
{
    static const Value empty{};
    return aIndex >= 0 && aIndex < FArgCount ? FArgs[aIndex] : empty;
}

const Value& TatVirtualMachine::GetArrayIndex(int aIndex) const
{
    static const Value empty{};
    return aIndex >= 0 && aIndex < FIndexCount ? FIndexes[aIndex] : empty;
}

void TatVirtualMachine::SetInputArg(int aIndex, const Value& aValue)
{
    if (aIndex < 0 || aIndex >= FArgCount)
        return;   // an optional by-reference argument the script left out
    if (!FRefs || !FRefs[aIndex])
        throw EScriptError(QStringLiteral("Method expects argument %1 as variable reference").arg(aIndex), 0, 0);
    if (aValue.Kind() == ValueKind::String)
        CheckScriptLength(aValue.AsString().size());
    *FRefs[aIndex] = aValue;
}

// ----------------------------------------------------------- libraries

TatClass& TatScripterLibrary::Block()
{
    for (const LibraryInstance& li : FScripter->Internal().Libraries)
        if (li.Library.get() == this)
            return *li.Block;
    // Init runs after the instance is entered, so this is not reached.
    throw EScriptError(QStringLiteral("Library is not loaded: '%1'").arg(LibraryName()), 0, 0);
}

TatLibraryList& TatLibraryList::Global()
{
    static TatLibraryList list;
    static bool standard = false;
    if (!standard)
    {
        standard = true;
        RegisterStandardLibraries(list);
    }
    return list;
}

void TatLibraryList::Add(const QString& aLibraryName, TatLibraryFactory aFactory, bool aExplicitLoad)
{
    for (TatLibraryItem& item : FItems)
        if (item.LibraryName.compare(aLibraryName, Qt::CaseInsensitive) == 0)
        {
            item.LibraryClass = std::move(aFactory);
            item.ExplicitLoad = aExplicitLoad;
            ++FRevision;
            return;
        }
    FItems.push_back(TatLibraryItem{aLibraryName, std::move(aFactory), aExplicitLoad});
    ++FRevision;
}

const TatLibraryItem* TatLibraryList::Find(const QString& aLibraryName) const
{
    for (const TatLibraryItem& item : FItems)
        if (item.LibraryName.compare(aLibraryName, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

// -------------------------------------------------------------- scripter

namespace {
std::uint64_t NextSerial()
{
    // Scripters are made on worker threads too.
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}
}   // namespace

TatScripter::TatScripter() : d(std::make_unique<Impl>())
{
    d->Self = this;
    d->Serial = NextSerial();
    RegisterSystemClasses(*this);
    for (const TatLibraryItem& item : TatLibraryList::Global().Items())
        if (!item.ExplicitLoad)
            AddLibrary(item.LibraryName, true);
}

TatScripter::TatScripter(std::shared_ptr<TatScripter> aLibrarySource) : d(std::make_unique<Impl>())
{
    d->Self = this;
    d->Serial = NextSerial();
    if (aLibrarySource)
        ShareLibraries(std::move(aLibrarySource));
    else
        RegisterSystemClasses(*this);
}

TatScripter::~TatScripter()
{
    for (LibraryInstance& li : d->Libraries)
        if (!li.Shared)
            li.Library->Finalize();
}

void TatScripter::ShareLibraries(std::shared_ptr<TatScripter> aSource)
{
    if (!aSource || aSource.get() == this)
        return;
    for (LibraryInstance& li : d->Libraries)
        if (!li.Shared)
            li.Library->Finalize();
    d->Libraries.clear();
    const Impl& source = *aSource->d;
    for (const LibraryInstance& li : source.Libraries)
        d->Libraries.push_back(LibraryInstance{li.Library, li.Block, li.Default, true});
    d->Classes = source.Classes;
    d->TypeMap = source.TypeMap;
    d->ObjectClass = source.ObjectClass;
    d->ExceptionClass = source.ExceptionClass;
    d->LibrarySource = std::move(aSource);
    d->ResetScript();
}

bool TatScripter::AddLibrary(const QString& aLibraryName, bool aDefaultInstance)
{
    if (TatScripterLibrary* lib = FindLibrary(aLibraryName))
    {
        if (aDefaultInstance)
            for (LibraryInstance& li : d->Libraries)
                if (li.Library.get() == lib)
                    li.Default = true;
        return true;
    }
    const TatLibraryItem* item = TatLibraryList::Global().Find(aLibraryName);
    if (!item)
        return false;
    AddLibrary(item->LibraryClass(this), aDefaultInstance);
    return true;
}

void TatScripter::AddLibrary(std::unique_ptr<TatScripterLibrary> aLibrary, bool aDefaultInstance)
{
    if (!aLibrary)
        return;
    const QString name = aLibrary->LibraryName();
    if (FindLibrary(name))
        return;
    LibraryInstance li;
    li.Default = aDefaultInstance;
    li.Block = d->EnsureClass(QStringLiteral(" lib ") + name, QString());
    TatScripterLibrary* lib = aLibrary.get();
    li.Library = std::move(aLibrary);
    d->Libraries.push_back(std::move(li));
    lib->Init();
}

bool TatScripter::LoadLibrary(const QString& aLibraryName)
{
    return AddLibrary(aLibraryName, true);
}

TatScripterLibrary* TatScripter::FindLibrary(const QString& aLibraryName) const
{
    for (const LibraryInstance& li : d->Libraries)
        if (li.Library->LibraryName().compare(aLibraryName, Qt::CaseInsensitive) == 0)
            return li.Library.get();
    return nullptr;
}

QStringList TatScripter::LibraryNames() const
{
    QStringList out;
    for (const LibraryInstance& li : d->Libraries)
        out << li.Library->LibraryName();
    return out;
}

TatClass* TatScripter::Impl::EnsureClass(const QString& aName, const QString& aAncestor)
{
    const QString key = aName.toLower();
    auto it = Classes.find(key);
    if (it != Classes.end())
        return it.value().get();
    TatClass* ancestor = nullptr;
    if (!aAncestor.isEmpty() && aAncestor.compare(aName, Qt::CaseInsensitive) != 0)
    {
        const bool root = aAncestor.compare(QLatin1String("TObject"), Qt::CaseInsensitive) == 0;
        ancestor = EnsureClass(aAncestor, root ? QString() : QStringLiteral("TObject"));
    }
    auto c = std::make_shared<TatClass>(Self, aName, ancestor, aName.startsWith(QLatin1Char(' ')));
    TatClass* raw = c.get();
    Classes.insert(key, std::move(c));
    return raw;
}

TatClass& TatScripter::DefineClass(const QString& aClassName, const QString& aAncestor)
{
    TatClass* c = d->EnsureClass(aClassName, aAncestor);
    // A class first made as someone's ancestor gets its real ancestor now.
    if (!aAncestor.isEmpty() && c != d->ObjectClass && (!c->FAncestor || c->FAncestor == d->ObjectClass))
    {
        const bool root = aAncestor.compare(QLatin1String("TObject"), Qt::CaseInsensitive) == 0;
        TatClass* anc = d->EnsureClass(aAncestor, root ? QString() : QStringLiteral("TObject"));
        if (!anc->InheritsFrom(c))
            c->FAncestor = anc;
    }
    return *c;
}

TatClass* TatScripter::FindClass(const QString& aClassName) const
{
    auto it = d->Classes.constFind(aClassName.toLower());
    return it != d->Classes.constEnd() && !it.value()->IsLibraryBlock() ? it.value().get() : nullptr;
}

TatClass* TatScripter::FindClass(std::type_index aType) const
{
    return d->TypeMap.value(aType, nullptr);
}

void TatScripter::MapType(std::type_index aType, TatClass* aClass)
{
    d->TypeMap.insert(aType, aClass);
}

const TatClass* TatScripter::ClassOf(ObjectHandle aHandle) const
{
    const ScriptObjectEntry* e = ScriptObjects::Lookup(aHandle);
    if (!e)
        return nullptr;
    if (e->CacheOwner == d->Serial)
        return static_cast<const TatClass*>(e->CacheClass);
    // The most derived of the classes hosts named for the object that this
    // scripter knows: an object handed on as its base class by one host and
    // as its own class by another answers the same class whichever came first.
    const TatClass* c = nullptr;
    int depth = -1;
    for (const QString& name : e->ClassNames)
        if (const TatClass* known = FindClass(name))
        {
            int level = 0;
            for (const TatClass* a = known->Ancestor(); a; a = a->Ancestor())
                ++level;
            if (level > depth)
            {
                c = known;
                depth = level;
            }
        }
    if (!c)
        c = d->ObjectClass;
    e->CacheOwner = d->Serial;
    e->CacheClass = c;
    return c;
}

void TatScripter::AddObject(const QString& aName, ObjectHandle aHandle)
{
    AddVariable(aName, Value::Object(aHandle));
}

void TatScripter::AddVariable(const QString& aName, const Value& aValue)
{
    const QString key = aName.toLower();
    auto it = d->GlobalIndex.constFind(key);
    if (it != d->GlobalIndex.constEnd())
    {
        d->Globals[it.value()] = aValue;
        return;
    }
    // Host names come before the script's own globals.
    if (d->IsCompiled || d->Globals.size() > static_cast<std::size_t>(d->HostGlobalCount))
        d->ResetScript();
    GlobalSlot slot;
    slot.Name = aName;
    slot.IsHost = true;
    d->GlobalIndex.insert(key, static_cast<int>(d->Globals.size()));
    d->GlobalInfo.push_back(slot);
    d->Globals.push_back(aValue);
    d->HostGlobalCount = static_cast<int>(d->Globals.size());
}

void TatScripter::SetSourceCode(const QString& aText)
{
    d->Source = aText;
    d->ResetScript();
}

const QString& TatScripter::SourceCode() const
{
    return d->Source;
}

void TatScripter::Impl::ResetScript()
{
    IsCompiled = false;
    Routines.clear();
    RoutineIndex.clear();
    MainRoutine.reset();
    Globals.resize(HostGlobalCount);
    GlobalInfo.resize(HostGlobalCount);
    for (auto it = GlobalIndex.begin(); it != GlobalIndex.end();)
    {
        if (it.value() >= HostGlobalCount)
            it = GlobalIndex.erase(it);
        else
            ++it;
    }
}

void TatScripter::Impl::Fail(const QString& aMessage, int aRow, int aCol, bool aCompile, const QString& aExceptionClass)
{
    LastError = TatScriptErrorInfo{aMessage, aRow, aCol};
    if (aCompile)
    {
        if (Self->OnCompileError)
            Self->OnCompileError(LastError);
    }
    else if (Self->OnRuntimeError)
    {
        Self->OnRuntimeError(LastError);
    }
    throw EScriptError(aMessage, aRow, aCol, aExceptionClass);
}

bool TatScripter::Compile()
{
    try
    {
        d->CompileScript();
        d->IsCompiled = true;
        d->LastError = {};
        return true;
    }
    catch (const EScriptError& e)
    {
        d->ResetScript();
        d->LastError = TatScriptErrorInfo{e.Message(), e.Row(), e.Col()};
    }
    catch (const Exception& e)
    {
        d->ResetScript();
        d->LastError = TatScriptErrorInfo{e.Message(), 0, 0};
    }
    if (OnCompileError)
        OnCompileError(d->LastError);
    return false;
}

bool TatScripter::Compiled() const
{
    return d->IsCompiled;
}

void TatScripter::Execute()
{
    if (!d->IsCompiled && !Compile())
        throw EScriptError(d->LastError.Message, d->LastError.Row, d->LastError.Col);
    if (d->MainRoutine)
        d->Run(d->MainRoutine.get(), {}, true);
}

bool TatScripter::RoutineExists(const QString& aName) const
{
    return FindRoutine(aName) >= 0;
}

int TatScripter::FindRoutine(const QString& aName) const
{
    return d->RoutineIndex.value(aName.toLower(), -1);
}

Value TatScripter::ExecuteSubroutine(const QString& aName, std::span<Value> aArgs)
{
    if (!d->IsCompiled && !Compile())
        throw EScriptError(d->LastError.Message, d->LastError.Row, d->LastError.Col);
    const int r = FindRoutine(aName);
    if (r < 0)
        d->Fail(QStringLiteral("Unknown method: '%1'").arg(aName), 0, 0, false);
    return ExecuteSubroutine(r, aArgs);
}

Value TatScripter::ExecuteSubroutine(const QString& aName, std::initializer_list<Value> aArgs)
{
    std::vector<Value> args(aArgs);
    return ExecuteSubroutine(aName, std::span<Value>(args));
}

Value TatScripter::ExecuteSubroutine(int aRoutine, std::span<Value> aArgs)
{
    if (!d->IsCompiled || aRoutine < 0 || aRoutine >= static_cast<int>(d->Routines.size()))
        d->Fail(QStringLiteral("Unknown method: '%1'").arg(aRoutine), 0, 0, false);
    return d->Run(d->Routines[aRoutine].get(), aArgs, false);
}

bool TatScripter::VariableExists(const QString& aName) const
{
    return FindVariable(aName) >= 0;
}

int TatScripter::FindVariable(const QString& aName) const
{
    return d->GlobalIndex.value(aName.toLower(), -1);
}

Value TatScripter::GetVariable(const QString& aName) const
{
    return GetVariable(FindVariable(aName));
}

Value TatScripter::GetVariable(int aSlot) const
{
    return aSlot >= 0 && aSlot < static_cast<int>(d->Globals.size()) ? d->Globals[aSlot] : Value();
}

bool TatScripter::SetVariable(const QString& aName, const Value& aValue)
{
    const int slot = FindVariable(aName);
    if (slot < 0 || d->GlobalInfo[slot].IsConst)
        return false;
    SetVariable(slot, aValue);
    return true;
}

void TatScripter::SetVariable(int aSlot, const Value& aValue)
{
    if (aSlot < 0 || aSlot >= static_cast<int>(d->Globals.size()) || d->GlobalInfo[aSlot].IsConst)
        return;
    const ValueKind k = d->GlobalInfo[aSlot].Kind;
    d->Globals[aSlot] = k == ValueKind::Empty ? aValue : ConvertTo(aValue, k);
}

QStringList TatScripter::VariableNames() const
{
    QStringList out;
    for (const GlobalSlot& g : d->GlobalInfo)
        out << g.Name;
    return out;
}

QStringList TatScripter::ScriptVariableNames(bool aWithConstants) const
{
    QStringList out;
    for (const GlobalSlot& g : d->GlobalInfo)
        if (!g.IsHost && (aWithConstants || !g.IsConst))
            out << g.Name;
    return out;
}

const TatScriptErrorInfo& TatScripter::LastError() const
{
    return d->LastError;
}

void TatScripter::SetStepBudget(std::int64_t aSteps)
{
    d->StepBudget = std::max<std::int64_t>(1, aSteps);
}
std::int64_t TatScripter::StepBudget() const
{
    return d->StepBudget;
}
void TatScripter::SetMaxCallDepth(int aDepth)
{
    d->MaxCallDepth = std::max(1, aDepth);
}
int TatScripter::MaxCallDepth() const
{
    return d->MaxCallDepth;
}
void TatScripter::SetTimeLimit(int aMilliseconds)
{
    d->TimeLimitMs = std::max(1, aMilliseconds);
}
int TatScripter::TimeLimit() const
{
    return d->TimeLimitMs;
}
void TatScripter::SetMaxLength(std::int64_t aLength)
{
    d->MaxLength = std::max<std::int64_t>(1, aLength);
}
std::int64_t TatScripter::MaxLength() const
{
    return d->MaxLength;
}
void TatScripter::SetMemoryLimit(std::int64_t aBytes)
{
    d->MemoryLimit = std::max<std::int64_t>(1, aBytes);
}
std::int64_t TatScripter::MemoryLimit() const
{
    return d->MemoryLimit;
}

QString TimeLimitMessage(int aMilliseconds)
{
    QString span;
    if (aMilliseconds == 1000)
        span = QStringLiteral("1 second");
    else if (aMilliseconds % 1000 == 0)
        span = QStringLiteral("%1 seconds").arg(aMilliseconds / 1000);
    else
        span = QStringLiteral("%1 milliseconds").arg(aMilliseconds);
    return QStringLiteral("The script ran longer than %1 and was stopped.").arg(span);
}

// ------------------------------------------------------- script kinds

QStringList ScriptLibrariesOfKind(int aKind)
{
    QStringList out = {QStringLiteral("Math"), QStringLiteral("ScriptedFunctions"), QStringLiteral("StrUtils"),
                       QStringLiteral("PromptCustomValues")};
    if (aKind == skCustomPrompt)
        out << QStringLiteral("Controls");
    if (aKind == skPlan || aKind == skCustomPrompt)
        out << QStringList{"DateUtils",
                           "SysUtils",
                           "CustomCalcTableClass",
                           "PensionAccountClass",
                           "PensionFunctions",
                           "PensionPlanClass",
                           "PromptCustomDefine",
                           "PensionTypes",
                           "RetireActSocialSecurity",
                           "RetireBaseClass",
                           "RetireCalcClass",
                           "RetirePerson",
                           "SocialSecurityTypes",
                           "RetireAccumDBCashAct",
                           "RetireCashValueCalc",
                           "RetireBaseAccum",
                           "CustomCalcVariables",
                           "RetireEEContribYOSIncomeTier",
                           "PensionPlanEEContrib",
                           "RetireSettingsClass"};
    if (aKind == skTaxTable)
        out << QStringLiteral("TaxCalcClass");
    return out;
}

QStringList AddScriptLibraries(TatScripter& aScripter, int aKind)
{
    QStringList missing;
    for (const QString& name : ScriptLibrariesOfKind(aKind))
        if (!aScripter.AddLibrary(name, true))
            missing << name;
    return missing;
}

namespace {

// The scripter that holds the kind's libraries, made again once the global
// library list has changed.
std::shared_ptr<TatScripter> SharedKindSource(int aKind, QStringList& aMissing)
{
    struct TKindLibraries
    {
        std::shared_ptr<TatScripter> Source;
        int Revision = -1;
        QStringList Missing;
    };
    // Each thread compiles its own library sources: a scripter runs its
    // libraries' code, which is not shared across threads.
    static std::mutex lock;
    thread_local std::map<int, TKindLibraries> kinds;
    const std::lock_guard<std::mutex> guard(lock);
    TKindLibraries& kind = kinds[aKind];
    const int revision = TatLibraryList::Global().Revision();
    if (!kind.Source || kind.Revision != revision)
    {
        kind.Source = std::make_shared<TatScripter>();
        kind.Missing = AddScriptLibraries(*kind.Source, aKind);
        kind.Revision = revision;
    }
    aMissing = kind.Missing;
    return kind.Source;
}

}   // namespace

QStringList AddSharedScriptLibraries(TatScripter& aScripter, int aKind)
{
    QStringList missing;
    aScripter.ShareLibraries(SharedKindSource(aKind, missing));
    return missing;
}

std::unique_ptr<TatScripter> MakeSharedScripter(int aKind, QStringList* aMissing)
{
    QStringList missing;
    auto scripter = std::make_unique<TatScripter>(SharedKindSource(aKind, missing));
    if (aMissing)
        *aMissing = std::move(missing);
    return scripter;
}

}   // namespace script
