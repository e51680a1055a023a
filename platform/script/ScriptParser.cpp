// Recursive-descent parser of the script language into the syntax tree.
// Names stay unresolved here; the resolver binds them afterwards, so a
// routine may call one declared further down.
#include "platform/script/ScriptEngine.h"

namespace script::engine {

namespace {

// Nest counts against this, so deeply nested input ends in a script error instead of using up the
// C++ stack. Parentheses cost two levels each, one in Expression and one in Factor: for 'x := (1)'
// Statement is level 1, Expression 2, Factor 3, and the inner Expression and Factor are 4 and 5.
constexpr int MaxNesting = 500;
// Operands of one chain of binary operators (each deepens the tree by one).
constexpr int MaxChain = 1000;

// One object parses one token list from front to back, and p only moves forward. Each parsing
// method starts on the first token of its construct and leaves p on the first token after it,
// which lets the methods call one another freely. There is no recovery: the first error throws
// EScriptError and the half-built tree is freed by its owners. The token list must not be empty
// and must end with an Eof token, where the loops stop.
class Parser
{
public:
    // Keeps a reference, so the token list has to outlive the parser.
    explicit Parser(const std::vector<Token>& aTokens) : t(aTokens) {}

    // Reads the declaration sections in whatever order and number they come, then the main part.
    // Main stays null when the script holds declarations only.
    ParsedScript Script()
    {
        ParsedScript ps;
        if (Is(Tok::KwProgram))
        {
            Next();
            ExpectIdent();
            Expect(Tok::Semi, "';'");
        }
        for (;;)
        {
            if (Is(Tok::KwUses) || Is(Tok::KwImports))
            {
                const bool isUses = Is(Tok::KwUses);
                Next();
                for (;;)
                {
                    // name refers to the first part of a dotted name, so the position stored below
                    // is where 'A.B' begins, while full collects the whole of it.
                    const Token& name = ExpectIdent();
                    QString full = name.Text;
                    while (Is(Tok::Dot))
                    {   // dotted unit names
                        Next();
                        full += QLatin1Char('.') + ExpectIdent().Text;
                    }
                    if (Is(Tok::KwIn))
                    {   // "uses X in 'file'" is not supported: no files
                        Error(QStringLiteral("Loading script files is not supported"), Cur().Pos);
                    }
                    (isUses ? ps.Uses : ps.Imports).append(full);
                    ps.UsesPos.push_back(name.Pos);
                    if (!Is(Tok::Comma))
                        break;
                    Next();
                }
                Expect(Tok::Semi, "';'");
            }
            else if (Is(Tok::KwVar))
            {
                Next();
                VarSection(ps.Globals);
            }
            else if (Is(Tok::KwConst))
            {
                Next();
                ConstSection(ps.Globals);
            }
            else if (Is(Tok::KwProcedure) || Is(Tok::KwFunction))
            {
                ps.Routines.push_back(RoutineDecl());
            }
            else if (Is(Tok::KwType))
            {
                Error(QStringLiteral("Type declarations are not supported"), Cur().Pos);
            }
            else
            {
                break;
            }
        }
        if (Is(Tok::KwBegin))
        {
            // Only a '.' may follow the closing 'end'; whatever else is left is refused by the Eof
            // check below.
            ps.Main = Compound();
            if (Is(Tok::Dot))
                Next();
        }
        else if (!Is(Tok::Eof))
        {
            // A script may also be a plain list of statements.
            auto block = std::make_unique<Node>(NK::Compound, Cur().Pos);
            StatementList(block->Kids, {Tok::Eof});
            ps.Main = std::move(block);
        }
        if (!Is(Tok::Eof))
            Unexpected("end of file");
        return ps;
    }

private:
    const std::vector<Token>& t;
    std::size_t p = 0;
    int depth = 0;

    // Counts one level for as long as it is in scope, so each return path of Statement, Expression
    // and Factor gives its level back.
    struct Nest
    {
        Parser& P;
        explicit Nest(Parser& aP, SrcPos pos) : P(aP)
        {
            if (++P.depth > MaxNesting)
                P.Error(QStringLiteral("Expression or statement nested too deeply"), pos);
        }
        ~Nest() { --P.depth; }
    };

    const Token& Cur() const { return t[p]; }
    const Token& Peek(int k = 1) const { return t[std::min(p + k, t.size() - 1)]; }
    bool Is(Tok k) const { return t[p].Kind == k; }
    // Returns the token it steps over. On the last token p stays put, so Cur remains valid however
    // often this is called.
    const Token& Next()
    {
        const Token& c = t[p];
        if (p + 1 < t.size())
            ++p;
        return c;
    }
    // For words that are special in a few places only, such as 'on', 'out' and 'exit'. They arrive
    // as identifiers and can still name things elsewhere.
    bool IsWord(const char* w) const
    {
        return Is(Tok::Ident) && Cur().Text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    [[noreturn]] void Error(const QString& m, SrcPos pos) { throw EScriptError(m, pos.Row, pos.Col); }
    [[noreturn]] void Unexpected(const char* what)
    {
        // Both texts go in with one arg call, so a '%1' inside the token's own text is not
        // replaced in turn.
        Error(QStringLiteral("%1 expected but %2 found").arg(QLatin1String(what), TokenText(Cur())), Cur().Pos);
    }
    const Token& Expect(Tok k, const char* what)
    {
        if (!Is(k))
            Unexpected(what);
        return Next();
    }
    const Token& ExpectIdent()
    {
        if (!Is(Tok::Ident))
            Unexpected("Identifier");
        return Next();
    }

    NodePtr Make(NK k, SrcPos pos) { return std::make_unique<Node>(k, pos); }

    // Names separated by commas (a declaration group or a parameter group).
    std::vector<LocalVar> IdentGroup(bool aIsVarParam)
    {
        std::vector<LocalVar> group;
        for (;;)
        {
            const Token& n = ExpectIdent();
            LocalVar v;
            v.Name = n.Text;
            v.Key = n.Text.toLower();
            v.Pos = n.Pos;
            v.IsVarParam = aIsVarParam;
            group.push_back(std::move(v));
            if (!Is(Tok::Comma))
                break;
            Next();
        }
        return group;
    }

    // Values and ranges separated by commas: case labels and set constructors.
    void ElementList(Node& aTarget)
    {
        // '1, 3..5' adds a literal for 1 and a Range node whose kids are 3 and 5. At least one
        // element is required, so a caller that allows an empty list tests for it first.
        for (;;)
        {
            NodePtr lo = Expression();
            if (Is(Tok::DotDot))
            {
                auto r = Make(NK::Range, lo->Pos);
                Next();
                r->Kids.push_back(std::move(lo));
                r->Kids.push_back(Expression());
                aTarget.Kids.push_back(std::move(r));
            }
            else
            {
                aTarget.Kids.push_back(std::move(lo));
            }
            if (!Is(Tok::Comma))
                break;
            Next();
        }
    }

    // Type after a colon: a name, "array of T" or "array[lo..hi] of T".
    void TypeSpec(LocalVar& v)
    {
        if (Is(Tok::KwArray))
        {
            Next();
            if (Is(Tok::LBracket))
                Error(QStringLiteral("Only dynamic arrays (array of T) are supported"), Cur().Pos);
            Expect(Tok::KwOf, "'of'");
            if (Is(Tok::KwArray))
            {
                // The inner type is read for its syntax only: 'array of array of Integer' and
                // 'array of Integer' both give Kind Array, and the element type is not recorded.
                LocalVar inner;
                TypeSpec(inner);
            }
            else
            {
                ExpectIdent();
            }
            v.IsArray = true;
            v.Kind = ValueKind::Array;
            return;
        }
        const Token& name = ExpectIdent();
        QString key = name.Text.toLower();
        while (Is(Tok::Dot))
        {   // Unit.TypeName
            Next();
            // Only the last part counts, so 'System.Integer' is looked up as 'integer'.
            key = ExpectIdent().Text.toLower();
        }
        bool isObject = false;
        v.Kind = KindOfTypeName(key, &isObject);
        if (isObject)
            v.Kind = ValueKind::Object;
    }

    // Starts on the first name, after 'var', and appends to out, so a routine's variables land
    // behind its parameters and result. Plain statements may follow the section, so it goes on
    // only while a name is followed by ':', ',', ';' or '='. In 'var x: Integer; x := 1' the
    // second x has ':=' after it and is left for the statement list.
    void VarSection(std::vector<LocalVar>& out)
    {
        do
        {
            std::vector<LocalVar> group = IdentGroup(false);
            LocalVar type;
            if (Is(Tok::Colon))
            {
                Next();
                TypeSpec(type);
            }
            NodePtr init;
            if (Is(Tok::Eq))
            {
                Next();
                init = Expression();
            }
            Expect(Tok::Semi, "';'");
            for (LocalVar& v : group)
            {
                v.Kind = type.Kind;
                v.IsArray = type.IsArray;
                // init can be moved only once; CloneLiteralOrShare throws unless the group has a
                // single name, so no second variable finds it empty.
                if (init)
                    v.Init = CloneLiteralOrShare(init, group.size() == 1);
                out.push_back(std::move(v));
            }
        } while (Is(Tok::Ident) && (Peek().Kind == Tok::Colon || Peek().Kind == Tok::Comma ||
                                    Peek().Kind == Tok::Semi || Peek().Kind == Tok::Eq));
    }

    // Initialisers are evaluated once at compile time; a shared initialiser
    // of "a, b: integer = 1" is only allowed for one name.
    NodePtr CloneLiteralOrShare(NodePtr& init, bool single)
    {
        if (single)
            return std::move(init);
        Error(QStringLiteral("Only one variable can be initialized"), init->Pos);
    }

    // Constants go into the same list as the variables, marked IsConst, and cannot do without an
    // initialiser. The type is optional: 'Max: Integer = 5' sets Kind, while 'Max = 5' leaves it
    // at its default.
    void ConstSection(std::vector<LocalVar>& out)
    {
        do
        {
            const Token& n = ExpectIdent();
            LocalVar v;
            v.Name = n.Text;
            v.Key = n.Text.toLower();
            v.Pos = n.Pos;
            v.IsConst = true;
            if (Is(Tok::Colon))
            {
                Next();
                TypeSpec(v);
            }
            Expect(Tok::Eq, "'='");
            v.Init = Expression();
            Expect(Tok::Semi, "';'");
            out.push_back(std::move(v));
        } while (Is(Tok::Ident) && (Peek().Kind == Tok::Colon || Peek().Kind == Tok::Eq));
    }

    // Builds Locals in slot order: parameters, then Result for a function, then the routine's own
    // variables and constants. For 'function F(a, b: Integer; c: string): Double; var i: Integer;'
    // a, b and c take 0 to 2, ParamCount and ResultSlot are 3, and i is 4. Moving one of these
    // steps would shift the indexes.
    std::unique_ptr<Routine> RoutineDecl()
    {
        auto r = std::make_unique<Routine>();
        r->IsFunction = Is(Tok::KwFunction);
        Next();
        const Token& n = ExpectIdent();
        r->Name = n.Text;
        r->Key = n.Text.toLower();
        r->Pos = n.Pos;
        if (Is(Tok::LParen))
        {
            Next();
            if (!Is(Tok::RParen))
            {
                for (;;)
                {
                    bool isVar = false;
                    // 'out' is handled exactly like 'var'; 'const' is accepted but leaves no mark
                    // on the parameter.
                    if (Is(Tok::KwVar) || IsWord("out"))
                    {
                        isVar = true;
                        Next();
                    }
                    else if (Is(Tok::KwConst))
                    {
                        Next();
                    }
                    std::vector<LocalVar> group = IdentGroup(isVar);
                    LocalVar type;
                    if (Is(Tok::Colon))
                    {
                        Next();
                        TypeSpec(type);
                    }
                    NodePtr def;
                    if (Is(Tok::Eq))
                    {
                        if (isVar)
                            Error(QStringLiteral("A var parameter cannot have a default value"), Cur().Pos);
                        Next();
                        def = Expression();
                        // The default is moved into the one parameter below, so a group like 'a,
                        // b: Integer = 1' has to be refused before that.
                        if (group.size() != 1)
                            Error(QStringLiteral("Only one parameter can have a default value"), def->Pos);
                    }
                    for (LocalVar& v : group)
                    {
                        v.Kind = type.Kind;
                        v.IsArray = type.IsArray;
                        if (def)
                        {
                            v.HasDefault = true;
                            v.Init = std::move(def);
                        }
                        r->Locals.push_back(std::move(v));
                    }
                    if (!Is(Tok::Semi))
                        break;
                    Next();
                }
            }
            Expect(Tok::RParen, "')'");
        }
        r->ParamCount = static_cast<int>(r->Locals.size());
        // A function without a result type is allowed and gets a Result of the default kind. A ':'
        // after a procedure's parameters is left for the ';' check, which refuses it.
        if (r->IsFunction && Is(Tok::Colon))
        {
            Next();
            LocalVar res;
            TypeSpec(res);
            LocalVar v;
            v.Name = QStringLiteral("Result");
            v.Key = QStringLiteral("result");
            v.Kind = res.Kind;
            v.IsArray = res.IsArray;
            v.Pos = r->Pos;
            r->Locals.push_back(std::move(v));
        }
        else if (r->IsFunction)
        {
            LocalVar v;
            v.Name = QStringLiteral("Result");
            v.Key = QStringLiteral("result");
            v.Pos = r->Pos;
            r->Locals.push_back(std::move(v));
        }
        if (r->IsFunction)
            r->ResultSlot = r->ParamCount;
        Expect(Tok::Semi, "';'");
        if (Is(Tok::KwForward))
        {
            Next();
            Expect(Tok::Semi, "';'");
            // A forward declaration has no Body; its parameters and Result are recorded as for a
            // full one.
            r->Forward = true;
            return r;
        }
        for (;;)
        {
            if (Is(Tok::KwVar))
            {
                Next();
                VarSection(r->Locals);
            }
            else if (Is(Tok::KwConst))
            {
                Next();
                ConstSection(r->Locals);
            }
            else
            {
                break;
            }
        }
        // Without this test a nested routine would fail in Compound with the less helpful message
        // that 'begin' was expected.
        if (Is(Tok::KwProcedure) || Is(Tok::KwFunction))
            Error(QStringLiteral("Nested routines are not supported"), Cur().Pos);
        r->Body = Compound();
        Expect(Tok::Semi, "';'");
        return r;
    }

    NodePtr Compound()
    {
        auto n = Make(NK::Compound, Expect(Tok::KwBegin, "'begin'").Pos);
        StatementList(n->Kids, {Tok::KwEnd});
        Expect(Tok::KwEnd, "'end'");
        return n;
    }

    // Reads statements separated by ';' and leaves the ender as the current token, for the caller
    // to check and skip. Empty statements are dropped, so 'begin ; a;; end' gives one kid. The ';'
    // before the ender is optional.
    void StatementList(std::vector<NodePtr>& out, std::initializer_list<Tok> enders)
    {
        auto atEnd = [&] {
            for (Tok k : enders)
                if (Is(k))
                    return true;
            return false;
        };
        for (;;)
        {
            if (atEnd())
                return;
            NodePtr s = Statement();
            if (s->Kind != NK::Empty)
                out.push_back(std::move(s));
            if (Is(Tok::Semi))
            {
                Next();
                continue;
            }
            // Keeps the loop from stalling: Statement takes no token for an Empty, so a stray
            // 'else' or 'until' has to end in an error here.
            if (!atEnd())
                Unexpected("';'");
        }
    }

    // Picks the form by the first token; what matches no case is an assignment or a call. The node
    // returned carries the position of the statement's first token.
    NodePtr Statement()
    {
        const SrcPos pos = Cur().Pos;
        Nest nest(*this, pos);
        switch (Cur().Kind)
        {
        case Tok::KwBegin: return Compound();
        case Tok::KwIf: {
            Next();
            auto n = Make(NK::If, pos);
            n->Kids.push_back(Expression());
            Expect(Tok::KwThen, "'then'");
            n->Kids.push_back(StatementOrEmpty());
            // An 'else' goes to the innermost open 'if', since the inner Statement call sees it
            // first. Kids are condition, then-part and, when written, else-part.
            if (Is(Tok::KwElse))
            {
                Next();
                n->Kids.push_back(StatementOrEmpty());
            }
            return n;
        }
        case Tok::KwCase: return CaseStatement();
        case Tok::KwFor: {
            Next();
            auto n = Make(NK::For, pos);
            // Only a plain name may be the loop variable. Kids are variable, start, end and body,
            // and Flag marks 'downto'.
            const Token& v = ExpectIdent();
            auto var = Make(NK::Ident, v.Pos);
            var->Name = v.Text;
            var->Key = v.Text.toLower();
            n->Kids.push_back(std::move(var));
            Expect(Tok::Assign, "':='");
            n->Kids.push_back(Expression());
            if (Is(Tok::KwDownto))
                n->Flag = true;
            else if (!Is(Tok::KwTo))
                Unexpected("'to'");
            Next();
            n->Kids.push_back(Expression());
            Expect(Tok::KwDo, "'do'");
            n->Kids.push_back(StatementOrEmpty());
            return n;
        }
        case Tok::KwWhile: {
            Next();
            auto n = Make(NK::While, pos);
            n->Kids.push_back(Expression());
            Expect(Tok::KwDo, "'do'");
            n->Kids.push_back(StatementOrEmpty());
            return n;
        }
        case Tok::KwRepeat: {
            Next();
            // The body comes first and the condition second, the reverse of While. The list needs
            // no 'begin' because 'until' ends it.
            auto n = Make(NK::Repeat, pos);
            auto body = Make(NK::Compound, pos);
            StatementList(body->Kids, {Tok::KwUntil});
            Expect(Tok::KwUntil, "'until'");
            n->Kids.push_back(std::move(body));
            n->Kids.push_back(Expression());
            return n;
        }
        case Tok::KwTry: return TryStatement();
        case Tok::KwRaise: {
            Next();
            auto n = Make(NK::Raise, pos);
            // A bare 'raise' leaves the node without kids. These tokens can follow a statement but
            // cannot start an expression.
            if (!Is(Tok::Semi) && !Is(Tok::KwEnd) && !Is(Tok::KwElse) && !Is(Tok::KwExcept) && !Is(Tok::KwFinally) &&
                !Is(Tok::KwUntil))
                n->Kids.push_back(Expression());
            return n;
        }
        case Tok::KwWith: Error(QStringLiteral("'with' statements are not supported"), pos);
        // None of these tokens is taken: it belongs to the caller, which decides whether it may
        // stand here.
        case Tok::Semi:
        case Tok::KwEnd:
        case Tok::KwElse:
        case Tok::KwUntil:
        case Tok::KwExcept:
        case Tok::KwFinally: return Make(NK::Empty, pos);
        default: break;
        }
        // Break, continue and exit are not keywords, so the next token is checked first: 'exit :=
        // 1' is an assignment to a variable of that name, while 'exit(1)' becomes an Exit node
        // with a value.
        if (Is(Tok::Ident) && Peek().Kind != Tok::Assign && Peek().Kind != Tok::Dot && Peek().Kind != Tok::LBracket)
        {
            if (IsWord("break"))
            {
                Next();
                return Make(NK::Break, pos);
            }
            if (IsWord("continue"))
            {
                Next();
                return Make(NK::Continue, pos);
            }
            if (IsWord("exit"))
            {
                Next();
                auto n = Make(NK::Exit, pos);
                if (Is(Tok::LParen))
                {
                    Next();
                    if (!Is(Tok::RParen))
                    {
                        n->Kids.push_back(Expression());
                        // Flag tells 'exit(x)' from 'exit' and 'exit()', which carry no value.
                        n->Flag = true;
                    }
                    Expect(Tok::RParen, "')'");
                }
                return n;
            }
        }
        NodePtr lhs = Expression();
        if (Is(Tok::Assign))
        {
            Next();
            auto n = Make(NK::Assign, Cur().Pos);
            n->Pos = pos;
            // Only names, members and indexed elements can be assigned. 'F(1) := 2' is stopped by
            // HasArgs, while 'F(1)[0] := 2' passes because the outermost node is the Index.
            if (lhs->Kind != NK::Ident && lhs->Kind != NK::Member && lhs->Kind != NK::Index)
                Error(QStringLiteral("Left side cannot be assigned to"), pos);
            if (lhs->HasArgs)
                Error(QStringLiteral("Left side cannot be assigned to"), pos);
            n->Kids.push_back(std::move(lhs));
            n->Kids.push_back(Expression());
            return n;
        }
        // An expression standing alone has to be a name, member or index; 'a + 1;' and '5;' are
        // refused.
        if (lhs->Kind != NK::Ident && lhs->Kind != NK::Member && lhs->Kind != NK::Index)
            Error(QStringLiteral("Statement expected"), pos);
        auto n = Make(NK::ExprStmt, pos);
        n->Kids.push_back(std::move(lhs));
        return n;
    }

    // An empty body comes back as an Empty node and is kept, because the parts of If, For and
    // While are told apart by their place among the kids.
    NodePtr StatementOrEmpty() { return Statement(); }

    // Kids are the selector, one CaseBranch per label list and, when Flag is set, a Compound for
    // 'else'. For '1, 3..5: a' the branch holds a SetCtor with the literal 1 and the Range 3 to 5,
    // then the statement.
    NodePtr CaseStatement()
    {
        auto n = Make(NK::Case, Next().Pos);
        n->Kids.push_back(Expression());
        Expect(Tok::KwOf, "'of'");
        while (!Is(Tok::KwElse) && !Is(Tok::KwEnd))
        {
            auto br = Make(NK::CaseBranch, Cur().Pos);
            auto labels = Make(NK::SetCtor, Cur().Pos);
            ElementList(*labels);
            Expect(Tok::Colon, "':'");
            br->Kids.push_back(std::move(labels));
            br->Kids.push_back(Statement());
            n->Kids.push_back(std::move(br));
            // The last branch may do without its ';'. An 'else' after a branch whose statement is
            // an 'if' goes to that 'if', unless a ';' comes between.
            if (Is(Tok::Semi))
                Next();
            else if (!Is(Tok::KwElse) && !Is(Tok::KwEnd))
                Unexpected("';'");
        }
        if (Is(Tok::KwElse))
        {
            auto els = Make(NK::Compound, Next().Pos);
            StatementList(els->Kids, {Tok::KwEnd});
            n->Kids.push_back(std::move(els));
            n->Flag = true;
        }
        Expect(Tok::KwEnd, "'end'");
        return n;
    }

    // Kids begin with the guarded body. TryFinally adds the cleanup block; TryExcept adds its
    // OnHandler nodes and, when Flag is set, one last Compound that comes from 'else' or from an
    // 'except' part without handlers.
    NodePtr TryStatement()
    {
        const SrcPos pos = Next().Pos;
        auto body = Make(NK::Compound, pos);
        StatementList(body->Kids, {Tok::KwExcept, Tok::KwFinally});
        if (Is(Tok::KwFinally))
        {
            Next();
            auto n = Make(NK::TryFinally, pos);
            auto fin = Make(NK::Compound, Cur().Pos);
            StatementList(fin->Kids, {Tok::KwEnd});
            Expect(Tok::KwEnd, "'end'");
            n->Kids.push_back(std::move(body));
            n->Kids.push_back(std::move(fin));
            return n;
        }
        Expect(Tok::KwExcept, "'except' or 'finally'");
        auto n = Make(NK::TryExcept, pos);
        n->Kids.push_back(std::move(body));
        if (IsWord("on"))
        {
            while (IsWord("on"))
            {
                auto h = Make(NK::OnHandler, Next().Pos);
                // The token after the name tells the two forms apart: 'on E: Exception do' has a
                // ':' there, while 'on Exception do' has not and sets no Name.
                if (Peek().Kind == Tok::Colon)
                {
                    h->Name = ExpectIdent().Text;
                    h->Key = h->Name.toLower();
                    Next();
                }
                const Token& cls = ExpectIdent();
                auto c = Make(NK::Ident, cls.Pos);
                c->Name = cls.Text;
                c->Key = cls.Text.toLower();
                Expect(Tok::KwDo, "'do'");
                h->Kids.push_back(std::move(c));
                h->Kids.push_back(Statement());
                n->Kids.push_back(std::move(h));
                if (Is(Tok::Semi))
                    Next();
            }
            if (Is(Tok::KwElse))
            {
                auto els = Make(NK::Compound, Next().Pos);
                StatementList(els->Kids, {Tok::KwEnd});
                n->Kids.push_back(std::move(els));
                n->Flag = true;
            }
        }
        else
        {
            auto all = Make(NK::Compound, Cur().Pos);
            StatementList(all->Kids, {Tok::KwEnd});
            n->Kids.push_back(std::move(all));
            n->Flag = true;
        }
        Expect(Tok::KwEnd, "'end'");
        return n;
    }

    // ---------------------------------------------------------- expressions

public:
    // The lowest level of precedence: comparisons, 'in' and 'is'. Its operands come from Simple (+
    // - or xor), whose operands come from Term (* / div mod and shl shr as), and those from Factor
    // (signs and 'not'). 'a = 1 and b = 2' therefore becomes '(a = (1 and b)) = 2', so a script
    // needs parentheses around each comparison.
    NodePtr Expression()
    {
        Nest nest(*this, Cur().Pos);
        NodePtr l = Simple();
        int chain = 0;
        for (;;)
        {
            CheckChain(chain, Cur().Pos);
            const Tok k = Cur().Kind;
            if (k == Tok::Eq || k == Tok::Ne || k == Tok::Lt || k == Tok::Gt || k == Tok::Le || k == Tok::Ge)
            {
                auto n = Make(NK::Binary, Next().Pos);
                n->Op = k;
                n->Kids.push_back(std::move(l));
                n->Kids.push_back(Simple());
                l = std::move(n);
            }
            else if (k == Tok::KwIn)
            {
                auto n = Make(NK::In, Next().Pos);
                n->Kids.push_back(std::move(l));
                n->Kids.push_back(Simple());
                l = std::move(n);
            }
            else if (k == Tok::KwIs)
            {
                auto n = Make(NK::Is, Next().Pos);
                n->Kids.push_back(std::move(l));
                n->Kids.push_back(Simple());
                l = std::move(n);
            }
            else
            {
                return l;
            }
        }
    }

private:
    // The operator loops do not recurse, so Nest does not see a long chain, yet each operator
    // makes the tree one level deeper, and destroying it recurses that far. The count goes up once
    // per pass, also on the pass that finds no further operator: 1000 operands are accepted, and
    // one more is an error.
    void CheckChain(int& n, SrcPos pos)
    {
        if (++n > MaxChain)
            Error(QStringLiteral("Expression or statement nested too deeply"), pos);
    }

    NodePtr Simple()
    {
        NodePtr l = Term();
        int chain = 0;
        for (;;)
        {
            CheckChain(chain, Cur().Pos);
            const Tok k = Cur().Kind;
            if (k != Tok::Plus && k != Tok::Minus && k != Tok::KwOr && k != Tok::KwXor)
                return l;
            auto n = Make(NK::Binary, Next().Pos);
            n->Op = k;
            // The tree so far becomes the left kid, so operators of one level group from the left:
            // 'a - b - c' is '(a - b) - c'.
            n->Kids.push_back(std::move(l));
            n->Kids.push_back(Term());
            l = std::move(n);
        }
    }

    NodePtr Term()
    {
        NodePtr l = Factor();
        int chain = 0;
        for (;;)
        {
            CheckChain(chain, Cur().Pos);
            const Tok k = Cur().Kind;
            // 'as' shares the level of '*', so 'a + x as TFoo' applies it to x alone. A member of
            // the result needs parentheses, as in '(x as TFoo).Name'.
            if (k == Tok::KwAs)
            {
                auto n = Make(NK::As, Next().Pos);
                n->Kids.push_back(std::move(l));
                n->Kids.push_back(Factor());
                l = std::move(n);
                continue;
            }
            if (k != Tok::Star && k != Tok::Slash && k != Tok::KwDiv && k != Tok::KwMod && k != Tok::KwAnd &&
                k != Tok::KwShl && k != Tok::KwShr)
                return l;
            auto n = Make(NK::Binary, Next().Pos);
            n->Op = k;
            n->Kids.push_back(std::move(l));
            n->Kids.push_back(Factor());
            l = std::move(n);
        }
    }

    NodePtr Factor()
    {
        const SrcPos pos = Cur().Pos;
        Nest nest(*this, pos);
        if (Is(Tok::KwNot) || Is(Tok::Minus) || Is(Tok::Plus))
        {
            auto n = Make(NK::Unary, pos);
            n->Op = Next().Kind;
            // Recursing here lets signs stack up, as in 'not not b', each taking a nesting level.
            // The operand includes its postfix parts but no binary operator: '-a.b * c' is
            // '(-(a.b)) * c'.
            n->Kids.push_back(Factor());
            return n;
        }
        return Postfix(Primary());
    }

    NodePtr Primary()
    {
        const Token& c = Cur();
        const SrcPos pos = c.Pos;
        switch (c.Kind)
        {
        case Tok::Int: {
            auto n = Make(NK::Literal, pos);
            n->Lit = Value(Next().Int);
            return n;
        }
        case Tok::Float: {
            auto n = Make(NK::Literal, pos);
            n->Lit = Value(Next().Float);
            return n;
        }
        case Tok::Str: {
            auto n = Make(NK::Literal, pos);
            n->Lit = Value(Next().Text);
            return n;
        }
        case Tok::KwNil: {
            Next();
            auto n = Make(NK::Literal, pos);
            n->Lit = Value::Nil();
            return n;
        }
        case Tok::LParen: {
            Next();
            // Parentheses leave no node of their own; their grouping survives only in the shape of
            // the tree.
            NodePtr e = Expression();
            Expect(Tok::RParen, "')'");
            return e;
        }
        case Tok::LBracket: {
            Next();
            auto n = Make(NK::SetCtor, pos);
            if (!Is(Tok::RBracket))
                ElementList(*n);
            Expect(Tok::RBracket, "']'");
            return n;
        }
        case Tok::Ident: {
            auto n = Make(NK::Ident, pos);
            n->Name = Next().Text;
            n->Key = n->Name.toLower();
            if (Is(Tok::LParen))
            {
                // HasArgs tells 'F()' from 'F', as both have no kids.
                n->HasArgs = true;
                Arguments(n->Kids, Tok::RParen);
            }
            return n;
        }
        default: Unexpected("Expression");
        }
    }

    // Starts on the opening bracket, which the caller has checked, and ends past the closing one.
    // An empty list is accepted for either closer.
    void Arguments(std::vector<NodePtr>& out, Tok closer)
    {
        Next();
        if (!Is(closer))
        {
            for (;;)
            {
                out.push_back(Expression());
                if (!Is(Tok::Comma))
                    break;
                Next();
            }
        }
        Expect(closer, closer == Tok::RParen ? "')'" : "']'");
    }

    // Wraps e once per '.name' or '[...]', so 'a.b[1]' is an Index over a Member over the Ident a.
    // In each wrapper kid 0 is what stands to the left, and arguments or indexes follow: 'a.F(x)'
    // has the kids a and x, 'a[1, 2]' has a, 1 and 2.
    NodePtr Postfix(NodePtr e)
    {
        int chain = 0;
        for (;;)
        {
            CheckChain(chain, Cur().Pos);
            if (Is(Tok::Dot))
            {
                const SrcPos pos = Next().Pos;
                const Token& name = ExpectIdent();
                auto n = Make(NK::Member, name.Pos);
                n->Name = name.Text;
                n->Key = name.Text.toLower();
                n->Kids.push_back(std::move(e));
                if (Is(Tok::LParen))
                {
                    n->HasArgs = true;
                    Arguments(n->Kids, Tok::RParen);
                }
                (void)pos;
                e = std::move(n);
            }
            else if (Is(Tok::LBracket))
            {
                auto n = Make(NK::Index, Cur().Pos);
                n->Kids.push_back(std::move(e));
                Arguments(n->Kids, Tok::RBracket);
                // Arguments accepts '[]', and the base is already kid 0, so fewer than two kids
                // means no index was given.
                if (n->Kids.size() < 2)
                    Error(QStringLiteral("Index expected"), n->Pos);
                e = std::move(n);
            }
            else if (Is(Tok::LParen))
            {
                // A name or member takes its own '(' when it is read, so one seen here follows
                // something else, as in 'a[0](1)' or 'F(1)(2)'.
                Error(QStringLiteral("';' expected but '(' found"), Cur().Pos);
            }
            else if (Is(Tok::Caret))
            {
                Error(QStringLiteral("Pointers are not supported"), Cur().Pos);
            }
            else
            {
                return e;
            }
        }
    }
};

}   // namespace

// Either a whole tree comes back or EScriptError is thrown with the row and column of the first
// error.
ParsedScript Parse(const std::vector<Token>& aTokens)
{
    return Parser(aTokens).Script();
}

// k has to be in lower case, as the table is matched exactly. Names outside it give Empty.
// aIsObject may be null; otherwise it is set on each call, to true for an unknown name that begins
// with 't'. 'tdatetime' is in the table, so it is a Date and no object, while 'tstringlist' gives
// Empty and true, which TypeSpec turns into Object.
ValueKind KindOfTypeName(const QString& k, bool* aIsObject)
{
    static const QHash<QString, ValueKind> kinds = {
        {"integer", ValueKind::Int},
        {"int64", ValueKind::Int},
        {"longint", ValueKind::Int},
        {"cardinal", ValueKind::Int},
        {"longword", ValueKind::Int},
        {"word", ValueKind::Int},
        {"byte", ValueKind::Int},
        {"smallint", ValueKind::Int},
        {"shortint", ValueKind::Int},
        {"uint64", ValueKind::Int},
        {"nativeint", ValueKind::Int},
        {"double", ValueKind::Double},
        {"extended", ValueKind::Double},
        {"single", ValueKind::Double},
        {"real", ValueKind::Double},
        {"currency", ValueKind::Currency},
        {"tdatetime", ValueKind::Date},
        {"tdate", ValueKind::Date},
        {"ttime", ValueKind::Date},
        {"string", ValueKind::String},
        {"ansistring", ValueKind::String},
        {"widestring", ValueKind::String},
        {"unicodestring", ValueKind::String},
        {"shortstring", ValueKind::String},
        {"char", ValueKind::String},
        {"widechar", ValueKind::String},
        {"ansichar", ValueKind::String},
        {"boolean", ValueKind::Bool},
        {"bytebool", ValueKind::Bool},
        {"wordbool", ValueKind::Bool},
        {"longbool", ValueKind::Bool},
    };
    auto it = kinds.constFind(k);
    if (aIsObject)
        *aIsObject = it == kinds.constEnd() && k != QLatin1String("variant") && k != QLatin1String("olevariant") &&
                     k.startsWith(QLatin1Char('t'));
    return it == kinds.constEnd() ? ValueKind::Empty : it.value();
}

}   // namespace script::engine
