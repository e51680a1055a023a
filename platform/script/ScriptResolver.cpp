// Name resolution: binds every name of the parsed script once, to a local
// or global slot, a script routine, a host routine, property, constant or
// class, so that running the script never looks a name up by its text
// (members of objects, whose class is known only at run time, keep a
// one-entry cache per call site instead). An unknown name is a compile
// error with its row and column.
#include "platform/script/ScriptEngine.h"

namespace script {

using namespace engine;

Value EvalConstant(TatScripter::Impl& s, Node* n);   // ScriptInterpreter.cpp

namespace {

[[noreturn]] void CompileError(const QString& m, SrcPos p)
{
    throw EScriptError(m, p.Row, p.Col);
}

class Resolver
{
public:
    Resolver(TatScripter::Impl& aS) : S(aS) {}

    void ResolveRoutine(Routine& r)
    {
        R = &r;
        scopes.clear();
        for (int i = 0; i < static_cast<int>(r.Locals.size()); ++i)
        {
            LocalVar& v = r.Locals[i];
            if (v.HasDefault && v.Init)
            {
                ResolveExpr(v.Init);
                v.Default = ConvertTo(EvalConstant(S, v.Init.get()), v.Kind);
            }
            else if (v.Init)
            {
                ResolveExpr(v.Init);
                v.Default = ConvertTo(EvalConstant(S, v.Init.get()), v.Kind);
            }
        }
        r.RequiredCount = 0;
        for (int i = 0; i < r.ParamCount; ++i)
            if (!r.Locals[i].HasDefault)
                r.RequiredCount = i + 1;
        if (r.Body)
            ResolveStmt(r.Body);
    }

    void ResolveExpr(NodePtr& n)
    {
        switch (n->Kind)
        {
        case NK::Literal: return;
        case NK::Ident: ResolveIdent(n); return;
        case NK::Member: ResolveMember(n); return;
        case NK::Index:
        case NK::Unary:
        case NK::Binary:
        case NK::SetCtor:
        case NK::Range:
        case NK::In:
            for (NodePtr& k : n->Kids)
                ResolveExpr(k);
            return;
        case NK::Is:
        case NK::As: {
            ResolveExpr(n->Kids[0]);
            ResolveExpr(n->Kids[1]);
            if (n->Kids[1]->Kind != NK::ClassRef)
                CompileError(QStringLiteral("Class type expected"), n->Kids[1]->Pos);
            n->Class = n->Kids[1]->Class;
            return;
        }
        default: CompileError(QStringLiteral("Expression expected"), n->Pos);
        }
    }

private:
    TatScripter::Impl& S;
    Routine* R = nullptr;
    std::vector<std::pair<QString, int>> scopes;   // handler variables
    int loopDepth = 0;

    int FindLocal(const QString& key) const
    {
        for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
            if (it->first == key)
                return it->second;
        for (int i = 0; i < static_cast<int>(R->Locals.size()); ++i)
            if (R->Locals[i].Key == key && !R->Locals[i].Key.startsWith(QLatin1Char(' ')))
                return i;
        return -1;
    }

    void CheckHostArgs(const TatMethod* m, int given, SrcPos pos)
    {
        const int required = m->ArgCount - m->OptArgCount;
        if (given < required)
        {
            if (m->OptArgCount > 0)
                CompileError(
                    QStringLiteral("Not enough actual parameters for method '%1'. Expected %2 to %3 parameters")
                        .arg(m->Name)
                        .arg(required)
                        .arg(m->ArgCount),
                    pos);
            CompileError(QStringLiteral("Not enough actual parameters for method '%1'. Expected %2 parameters")
                             .arg(m->Name)
                             .arg(m->ArgCount),
                         pos);
        }
        if (given > m->ArgCount)
            CompileError(QStringLiteral("Too many parameters for method '%1'. Expected %2 parameters")
                             .arg(m->Name)
                             .arg(m->ArgCount),
                         pos);
    }

    // Where an expression starts in the text (operators sit at their symbol).
    static SrcPos StartPos(const Node* n)
    {
        switch (n->Kind)
        {
        case NK::Binary:
        case NK::In:
        case NK::Is:
        case NK::As:
        case NK::Member:
        case NK::Index: return n->Kids.empty() ? n->Pos : StartPos(n->Kids[0].get());
        default: return n->Pos;
        }
    }

    static bool IsVariable(const Node* n)
    {
        return n->Kind == NK::Local || n->Kind == NK::LocalRef || n->Kind == NK::Global ||
               (n->Kind == NK::Index && IsVariable(n->Kids[0].get()));
    }

    void ResolveArgs(NodePtr& n, std::size_t first)
    {
        for (std::size_t i = first; i < n->Kids.size(); ++i)
            ResolveExpr(n->Kids[i]);
    }

    // A name found in a library block (method, property or constant).
    bool BindInBlock(NodePtr& n, const TatClass* block, std::size_t firstArg)
    {
        if (const TatMethod* m = block->FindMethod(n->Key))
        {
            ResolveArgs(n, firstArg);
            CheckHostArgs(m, static_cast<int>(n->Kids.size() - firstArg), n->Pos);
            n->Kind = NK::HostCall;
            n->Method = m;
            n->Class = block;
            n->Slot = static_cast<int>(firstArg);
            return true;
        }
        if (const TatProperty* p = block->FindProperty(n->Key))
        {
            ResolveArgs(n, firstArg);
            n->Kind = NK::HostProp;
            n->Prop = p;
            n->Class = block;
            n->Slot = static_cast<int>(firstArg);
            return true;
        }
        if (const Value* c = block->FindConstant(n->Key))
        {
            if (n->HasArgs)
                CompileError(QStringLiteral("Unknown method: '%1'").arg(n->Name), n->Pos);
            n->Kind = NK::Literal;
            n->Lit = *c;
            n->Kids.clear();
            return true;
        }
        return false;
    }

    void ResolveIdent(NodePtr& n)
    {
        const QString& key = n->Key;
        if (!n->HasArgs)
        {
            const int local = FindLocal(key);
            if (local >= 0)
            {
                n->Kind = R->Locals[local].IsVarParam ? NK::LocalRef : NK::Local;
                n->Slot = local;
                return;
            }
            if (R->IsFunction && key == R->Key)
            {
                n->Kind = NK::Local;
                n->Slot = R->ResultSlot;
                return;
            }
            auto g = S.GlobalIndex.constFind(key);
            if (g != S.GlobalIndex.constEnd())
            {
                n->Kind = NK::Global;
                n->Slot = g.value();
                return;
            }
        }
        auto rt = S.RoutineIndex.constFind(key);
        if (rt != S.RoutineIndex.constEnd())
        {
            Routine* target = S.Routines[rt.value()].get();
            ResolveArgs(n, 0);
            const int given = static_cast<int>(n->Kids.size());
            if (given < target->RequiredCount)
                CompileError(QStringLiteral("Not enough actual parameters for method '%1'. Expected %2 parameters")
                                 .arg(target->Name)
                                 .arg(target->RequiredCount),
                             n->Pos);
            if (given > target->ParamCount)
                CompileError(QStringLiteral("Too many parameters for method '%1'. Expected %2 parameters")
                                 .arg(target->Name)
                                 .arg(target->ParamCount),
                             n->Pos);
            for (int i = 0; i < given; ++i)
                if (target->Locals[i].IsVarParam && !IsVariable(n->Kids[i].get()))
                    CompileError(QStringLiteral("Variable required for var parameter '%1'").arg(target->Locals[i].Name),
                                 StartPos(n->Kids[i].get()));
            n->Kind = NK::RoutineCall;
            n->Target = target;
            return;
        }
        for (const LibraryInstance& lib : S.Libraries)
            if (lib.Default && BindInBlock(n, lib.Block, 0))
                return;
        if (TatClass* c = S.Self->FindClass(n->Name))
        {
            if (n->HasArgs)
            {
                // A typecast TFoo(obj) passes the object on.
                if (n->Kids.size() != 1)
                    CompileError(QStringLiteral("Unknown method: '%1'").arg(n->Name), n->Pos);
                ResolveArgs(n, 0);
                NodePtr inner = std::move(n->Kids[0]);
                n = std::move(inner);
                return;
            }
            n->Kind = NK::ClassRef;
            n->Class = c;
            n->Lit = Value::ClassRef(c);
            return;
        }
        if (TatScripterLibrary* lib = S.Self->FindLibrary(n->Name))
        {
            if (n->HasArgs)
                CompileError(QStringLiteral("Unknown method: '%1'").arg(n->Name), n->Pos);
            n->Kind = NK::LibraryRef;
            n->Library = lib;
            return;
        }
        if (n->HasArgs || FindLocal(key) >= 0)
            CompileError(QStringLiteral("Unknown method: '%1'").arg(n->Name), n->Pos);
        CompileError(QStringLiteral("Undeclared identifier: '%1'").arg(n->Name), n->Pos);
    }

    void ResolveMember(NodePtr& n)
    {
        ResolveExpr(n->Kids[0]);
        Node* base = n->Kids[0].get();
        if (base->Kind == NK::LibraryRef)
        {
            TatScripterLibrary* lib = base->Library;
            for (const LibraryInstance& li : S.Libraries)
                if (li.Library.get() == lib && BindInBlock(n, li.Block, 1))
                    return;
            CompileError(QStringLiteral("Unknown method: '%1'").arg(n->Name), n->Pos);
        }
        if (base->Kind == NK::ClassRef)
        {
            const TatClass* c = base->Class;
            if (const TatMethod* m = c->FindMethod(n->Key))
            {
                ResolveArgs(n, 1);
                CheckHostArgs(m, static_cast<int>(n->Kids.size() - 1), n->Pos);
                n->Kind = NK::HostCall;
                n->Method = m;
                n->Class = c;
                n->Slot = 1;
                return;
            }
            if (const Value* k = c->FindConstant(n->Key))
            {
                n->Kind = NK::Literal;
                n->Lit = *k;
                n->Kids.clear();
                return;
            }
            CompileError(QStringLiteral("Unknown property or method: '%1'").arg(n->Name), n->Pos);
        }
        ResolveArgs(n, 1);
    }

    void ResolveStmt(NodePtr& n)
    {
        switch (n->Kind)
        {
        case NK::Compound:
            for (NodePtr& k : n->Kids)
                ResolveStmt(k);
            return;
        case NK::Empty: return;
        case NK::Assign: {
            ResolveTarget(n->Kids[0]);
            ResolveExpr(n->Kids[1]);
            n->ConvKind = TargetKind(n->Kids[0].get());
            return;
        }
        case NK::ExprStmt: {
            Node* e = n->Kids[0].get();
            ResolveExpr(n->Kids[0]);
            e = n->Kids[0].get();
            if (e->Kind != NK::RoutineCall && e->Kind != NK::HostCall && e->Kind != NK::Member &&
                e->Kind != NK::HostProp && e->Kind != NK::Index)
                CompileError(QStringLiteral("Statement expected"), n->Pos);
            return;
        }
        case NK::If:
            ResolveExpr(n->Kids[0]);
            for (std::size_t i = 1; i < n->Kids.size(); ++i)
                ResolveStmt(n->Kids[i]);
            return;
        case NK::Case:
            ResolveExpr(n->Kids[0]);
            for (std::size_t i = 1; i < n->Kids.size(); ++i)
            {
                Node* br = n->Kids[i].get();
                if (br->Kind == NK::CaseBranch)
                {
                    ResolveExpr(br->Kids[0]);
                    ResolveStmt(br->Kids[1]);
                }
                else
                {
                    ResolveStmt(n->Kids[i]);
                }
            }
            return;
        case NK::For: {
            ResolveExpr(n->Kids[0]);
            const NK k = n->Kids[0]->Kind;
            if (k != NK::Local && k != NK::Global && k != NK::LocalRef)
                CompileError(QStringLiteral("For loop control variable must be a simple variable"), n->Kids[0]->Pos);
            if (k == NK::Global && S.GlobalInfo[n->Kids[0]->Slot].IsConst)
                CompileError(QStringLiteral("Cannot assign to a constant"), n->Kids[0]->Pos);
            ResolveExpr(n->Kids[1]);
            ResolveExpr(n->Kids[2]);
            ++loopDepth;
            ResolveStmt(n->Kids[3]);
            --loopDepth;
            return;
        }
        case NK::While:
            ResolveExpr(n->Kids[0]);
            ++loopDepth;
            ResolveStmt(n->Kids[1]);
            --loopDepth;
            return;
        case NK::Repeat:
            ++loopDepth;
            ResolveStmt(n->Kids[0]);
            --loopDepth;
            ResolveExpr(n->Kids[1]);
            return;
        case NK::Break:
        case NK::Continue:
            if (loopDepth == 0)
                CompileError(QStringLiteral("BREAK or CONTINUE outside of loop"), n->Pos);
            return;
        case NK::Exit:
            if (n->Flag)
            {
                if (!R->IsFunction)
                    CompileError(QStringLiteral("Exit with a value is allowed only in functions"), n->Pos);
                ResolveExpr(n->Kids[0]);
                n->Slot = R->ResultSlot;
                n->ConvKind = R->Locals[R->ResultSlot].Kind;
            }
            return;
        case NK::Raise:
            if (!n->Kids.empty())
                ResolveExpr(n->Kids[0]);
            return;
        case NK::TryFinally:
            ResolveStmt(n->Kids[0]);
            ResolveStmt(n->Kids[1]);
            return;
        case NK::TryExcept:
            ResolveStmt(n->Kids[0]);
            for (std::size_t i = 1; i < n->Kids.size(); ++i)
            {
                Node* h = n->Kids[i].get();
                if (h->Kind != NK::OnHandler)
                {
                    ResolveStmt(n->Kids[i]);
                    continue;
                }
                ResolveExpr(h->Kids[0]);
                if (h->Kids[0]->Kind != NK::ClassRef)
                    CompileError(QStringLiteral("Exception class expected"), h->Kids[0]->Pos);
                h->Class = h->Kids[0]->Class;
                if (!h->Key.isEmpty())
                {
                    LocalVar v;
                    v.Name = h->Name;
                    v.Key = QLatin1Char(' ') + h->Key;   // hidden from ordinary look-ups
                    v.Kind = ValueKind::Object;
                    R->Locals.push_back(std::move(v));
                    h->Slot = static_cast<int>(R->Locals.size()) - 1;
                    scopes.emplace_back(h->Key, h->Slot);
                    ResolveStmt(h->Kids[1]);
                    scopes.pop_back();
                }
                else
                {
                    ResolveStmt(h->Kids[1]);
                }
            }
            return;
        default: CompileError(QStringLiteral("Statement expected"), n->Pos);
        }
    }

    void ResolveTarget(NodePtr& n)
    {
        if (n->Kind == NK::Ident && R->IsFunction && n->Key == R->Key && FindLocal(n->Key) < 0)
        {
            n->Kind = NK::Local;
            n->Slot = R->ResultSlot;
            return;
        }
        ResolveExpr(n);
        switch (n->Kind)
        {
        case NK::Local:
            if (R->Locals[n->Slot].IsConst)
                CompileError(QStringLiteral("Cannot assign to a constant"), n->Pos);
            return;
        case NK::Global:
            if (S.GlobalInfo[n->Slot].IsConst)
                CompileError(QStringLiteral("Cannot assign to a constant"), n->Pos);
            return;
        case NK::LocalRef:
        case NK::Index: return;
        case NK::Member:
            // Members are bound when the statement runs; where the object's
            // class is already known, a read-only property is refused now.
            if (const TatClass* c = StaticClass(n->Kids[0].get()))
                if (const TatProperty* p = c->FindProperty(n->Key); p && !p->Setter && p->IndexCount == 0)
                    CompileError(QStringLiteral("Cannot assign to a read-only property: '%1'").arg(p->Name), n->Pos);
            return;
        case NK::HostProp:
            if (!n->Prop->Setter)
                CompileError(QStringLiteral("Cannot assign to a read-only property: '%1'").arg(n->Prop->Name), n->Pos);
            return;
        default: CompileError(QStringLiteral("Left side cannot be assigned to"), n->Pos);
        }
    }

    // The class of the object an expression gives, when the compiler can
    // know it: an object the host added, and the object properties of such
    // objects whose class is registered. Otherwise nullptr.
    const TatClass* StaticClass(const Node* n) const
    {
        if (n->Kind == NK::Global)
        {
            if (!S.GlobalInfo[n->Slot].IsHost)
                return nullptr;
            const Value& v = S.Globals[n->Slot];
            return v.Kind() == ValueKind::Object && v.AsObject() != 0 ? S.Self->ClassOf(v.AsObject()) : nullptr;
        }
        if (n->Kind == NK::Member && !n->HasArgs && n->Kids.size() == 1)
            if (const TatClass* c = StaticClass(n->Kids[0].get()))
                if (const TatProperty* p = c->FindProperty(n->Key); p && p->IndexCount == 0 && !p->PropClass.isEmpty())
                    return S.Self->FindClass(p->PropClass);
        return nullptr;
    }

    ValueKind TargetKind(const Node* t) const
    {
        switch (t->Kind)
        {
        case NK::Local:
        case NK::LocalRef: return R->Locals[t->Slot].Kind;
        case NK::Global: return S.GlobalInfo[t->Slot].Kind;
        default: return ValueKind::Empty;
        }
    }
};

}   // namespace

void TatScripter::Impl::CompileScript()
{
    ResetScript();
    const std::vector<Token> tokens = Tokenize(Source);
    ParsedScript ps = Parse(tokens);

    for (int i = 0; i < ps.Uses.size(); ++i)
        if (!Self->LoadLibrary(ps.Uses[i]))
            throw EScriptError(QStringLiteral("Library not found: '%1'").arg(ps.Uses[i]), ps.UsesPos[i].Row,
                               ps.UsesPos[i].Col);
    for (int i = 0; i < ps.Imports.size(); ++i)
    {
        const SrcPos pos = ps.UsesPos[ps.Uses.size() + i];
        if (!Self->AddLibrary(ps.Imports[i], false))
            throw EScriptError(QStringLiteral("Library not found: '%1'").arg(ps.Imports[i]), pos.Row, pos.Col);
    }

    // Script routines first, so that globals' initialisers and every body
    // can call them in any order.
    for (auto& r : ps.Routines)
    {
        auto it = RoutineIndex.constFind(r->Key);
        if (it != RoutineIndex.constEnd())
        {
            Routine* prev = Routines[it.value()].get();
            if (prev->Forward && !r->Forward)
            {
                Routines[it.value()] = std::move(r);
                continue;
            }
            throw EScriptError(QStringLiteral("Identifier redeclared: '%1'").arg(r->Name), r->Pos.Row, r->Pos.Col);
        }
        RoutineIndex.insert(r->Key, static_cast<int>(Routines.size()));
        Routines.push_back(std::move(r));
    }
    for (auto& r : Routines)
        if (r->Forward)
            throw EScriptError(QStringLiteral("Unsatisfied forward declaration: '%1'").arg(r->Name), r->Pos.Row,
                               r->Pos.Col);

    // Globals are declared in order; an initialiser may use those before it.
    Routine mainRoutine;
    mainRoutine.Name = QStringLiteral("(main)");
    Resolver globalsResolver(*this);
    globalsResolver.ResolveRoutine(mainRoutine);
    for (LocalVar& v : ps.Globals)
    {
        if (GlobalIndex.contains(v.Key) && GlobalIndex.value(v.Key) >= HostGlobalCount)
            throw EScriptError(QStringLiteral("Identifier redeclared: '%1'").arg(v.Name), v.Pos.Row, v.Pos.Col);
        Value init;
        if (v.Init)
        {
            globalsResolver.ResolveExpr(v.Init);
            init = ConvertTo(EvalConstant(*this, v.Init.get()), v.Kind);
        }
        else if (v.IsArray)
        {
            init = Value::NewArray(0);
        }
        else if (v.Kind == ValueKind::Object)
        {
            init = Value::Nil();
        }
        else if (v.Kind != ValueKind::Empty)
        {
            init = ConvertTo(Value(), v.Kind);
        }
        GlobalSlot slot;
        slot.Name = v.Name;
        slot.Kind = v.Kind == ValueKind::Object || v.IsArray ? ValueKind::Empty : v.Kind;
        slot.IsConst = v.IsConst;
        GlobalIndex.insert(v.Key, static_cast<int>(Globals.size()));
        GlobalInfo.push_back(slot);
        Globals.push_back(init);
    }

    for (auto& r : Routines)
    {
        Resolver res(*this);
        res.ResolveRoutine(*r);
    }
    if (ps.Main)
    {
        auto main = std::make_unique<Routine>();
        main->Name = QStringLiteral("(main)");
        main->Body = std::move(ps.Main);
        Resolver res(*this);
        res.ResolveRoutine(*main);
        MainRoutine = std::move(main);
    }
}

}   // namespace script
