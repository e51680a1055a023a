/*
 * Runs the Pascal event code stored in report templates. Prepare walks the report, joins global
 * code and event texts into one program, compiles it unless the kept program still fits, and ties
 * each text to a routine; RunEvent then finds the handler by object and event name, points shared
 * names at the nearest objects and executes the routine. Prepare must therefore succeed before an
 * event with code can run. The binder templates expose C++ objects as script classes, reached
 * through handles that the host registers and later forgets. A table of segments turns program
 * rows in error messages back into lines of the user's own text.
 */
#include "platform/report/ReportScript.h"

#include "platform/script/ScriptBinding.h"
#include "platform/script/Scripter.h"
#include "platform/script/StdLibraries.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <map>

using script::ObjectHandle;
using script::TatClass;
using script::TatScripter;
using script::TatVirtualMachine;
using script::TMachineProc;
using script::Value;
using script::ValueKind;

// The host's helpers sit in a named namespace: the host's own class holds
// some of them, and the library builds its files as one unit.

namespace reportscript {

// ---------------------------------------------------------------------------
// colours: event code uses Windows colour values ($BBGGRR)

constexpr std::int64_t clNone = 0x1FFFFFFF;

// Red goes into the low byte and blue into the high one, the reverse of the usual RGB order: red
// 255, green 128, blue 0 gives 255 | 128 << 8 | 0 = $0080FF, or 33023.
std::int64_t ToTColor(const QColor& aColor)
{
    // An invalid QColor has components of 0, so without this test "no colour" would reach event
    // code as black.
    if (!aColor.isValid())
        return clNone;
    return aColor.red() | (aColor.green() << 8) | (aColor.blue() << 16);
}

// clNone, and the system colours (high byte set) that have no meaning on a
// page, are no colour.
QColor FromTColor(std::int64_t aValue)
{
    // clNone is above $FFFFFF and ends here as an invalid QColor, which ToTColor turns back into
    // clNone, so "no colour" survives a read and a write.
    if (aValue < 0 || aValue > 0xFFFFFF)
        return QColor();
    // The low byte is red: $0080FF gives red 255, green 128 and blue 0, undoing ToTColor.
    return QColor(static_cast<int>(aValue & 0xFF), static_cast<int>((aValue >> 8) & 0xFF),
                  static_cast<int>((aValue >> 16) & 0xFF));
}

// ---------------------------------------------------------------------------
// a list of texts that belongs to a report object (a memo's lines, a
// report's column positions), as event code sees it

class TReportStrings
{
public:
    // The list keeps no texts of its own. Each reading method asks Get for the current texts, and
    // the editing methods change a copy and hand the whole list to Set, so changes made directly
    // on the report object are seen at the next call. Both functions must be set before a method
    // is used.
    std::function<QStringList()> Get;
    std::function<void(const QStringList&)> Set;

    int Count() const { return static_cast<int>(Get().size()); }
    QString Item(int aIndex) const
    {
        const QStringList l = Get();
        CheckIndex(aIndex, static_cast<int>(l.size()));
        return l.at(aIndex);
    }
    void SetItem(int aIndex, const QString& aText)
    {
        // The change is made on a copy, so Set is needed to bring it to the owner; an index out of
        // range raises before anything is written.
        QStringList l = Get();
        CheckIndex(aIndex, static_cast<int>(l.size()));
        l[aIndex] = aText;
        Set(l);
    }
    int Add(const QString& aText)
    {
        QStringList l = Get();
        l << aText;
        Set(l);
        // Answers the index of the new text: adding to a list of 3 makes its size 4 and returns 3.
        return static_cast<int>(l.size()) - 1;
    }
    void Insert(int aIndex, const QString& aText)
    {
        QStringList l = Get();
        // One more than the size is allowed, so that an insert at the end works: with 3 texts,
        // indexes 0 to 3 pass and 4 raises.
        CheckIndex(aIndex, static_cast<int>(l.size()) + 1);
        l.insert(aIndex, aText);
        Set(l);
    }
    void Delete(int aIndex)
    {
        QStringList l = Get();
        CheckIndex(aIndex, static_cast<int>(l.size()));
        l.removeAt(aIndex);
        Set(l);
    }
    void Clear() { Set(QStringList()); }
    // Compares without regard to case and answers the first match, or -1 when there is none.
    int IndexOf(const QString& aText) const
    {
        const QStringList l = Get();
        for (int i = 0; i < l.size(); ++i)
            if (l.at(i).compare(aText, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // Each text is closed by a line break, the last one too: "a" and "b" give "a", CR LF, "b", CR
    // LF. SplitLines drops one closing break, so this text can be set again without gaining an
    // empty line.
    QString Text() const
    {
        QString t;
        for (const QString& s : Get())
            t += s + QStringLiteral("\r\n");
        return t;
    }
    void SetText(const QString& aText) { Set(SplitLines(aText)); }
    // Quoting and separators are left to the script library's own string list, so a report list
    // reads and writes the same comma text as a TStringList in event code.
    QString CommaText() const
    {
        script::TStringList l;
        l.Items = Get();
        return l.CommaText();
    }
    void SetCommaText(const QString& aText)
    {
        script::TStringList l;
        l.SetCommaText(aText);
        Set(l.Items);
    }

    static QStringList SplitLines(const QString& aText)
    {
        QString t = aText;
        // CR LF pairs are replaced before single CRs; in the other order each pair would turn into
        // two line breaks and add an empty line.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // One final break ends the last line and does not start another: "a", break, break becomes
        // the two lines "a" and an empty one.
        if (t.endsWith(QLatin1Char('\n')))
            t.chop(1);
        // Splitting an empty string gives one empty line, so a truly empty text is answered as an
        // empty list instead. A text that was just one line break is not empty in aText and still
        // gives one empty line.
        return t.isEmpty() && aText.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    }

private:
    static void CheckIndex(int aIndex, int aCount)
    {
        if (aIndex < 0 || aIndex >= aCount)
            throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
    }
};

// ---------------------------------------------------------------------------
// the objects a member is called on

[[noreturn]] void WrongObject()
{
    throw Exception(QStringLiteral("Invalid object reference: the report object does not exist"));
}

// A report object, pipeline or font: found through the values' root
// table, so a handle of another kind is refused rather than misread.
template <typename C>
C& Self(TatVirtualMachine& vm)
{
    C* c = ReportObjectOf<C>(Value::Object(vm.CurrentObjectHandle()));
    if (!c)
        WrongObject();
    return *c;
}

// Objects only this host registers under their class names (lists, pens,
// brushes): the scripter has checked the class.
template <typename C>
C& Plain(TatVirtualMachine& vm)
{
    // The cast itself checks nothing. An object must therefore be registered under the script
    // class whose binder names its exact C++ type, as the calls to PlainValue do.
    auto* c = static_cast<C*>(vm.CurrentObject());
    if (!c)
        WrongObject();
    return *c;
}

// Property and method registration on one script class for C++ class C;
// getters answer anything a Value is made from, setters take the value.
template <typename C, C& (*SelfOf)(TatVirtualMachine&)>
struct TClassBinder
{
    // The procedures defined through a binder capture the getter, setter or call passed in, but
    // not the binder, so the binder may be a short-lived local while the script class keeps the
    // procedures.
    TatClass& Cls;

    template <typename G>
    void Get(const char* aName, G aGet)
    {
        // The empty procedure in the setter's place is what makes the property read-only.
        Cls.DefineProp(
            QLatin1String(aName), [aGet](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value(aGet(SelfOf(vm)))); },
            TMachineProc());
    }
    // The getter's result must be something a Value can be built from. The setter gets the raw
    // Value and has to convert and check it itself.
    template <typename G, typename S>
    void Prop(const char* aName, G aGet, S aSet)
    {
        Cls.DefineProp(
            QLatin1String(aName), [aGet](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value(aGet(SelfOf(vm)))); },
            [aSet](TatVirtualMachine& vm) { aSet(SelfOf(vm), vm.GetInputArg(0)); });
    }
    // An indexed property with one index.
    template <typename G, typename S>
    void Indexed(const char* aName, G aGet, S aSet)
    {
        TMachineProc set;
        // With nullptr as the setter this line is left out at compile time, as a call on nullptr
        // would not compile; the procedure stays empty and the property is read-only.
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            set = [aSet](TatVirtualMachine& vm) { aSet(SelfOf(vm), vm.GetArrayIndex(0), vm.GetInputArg(0)); };
        Cls.DefineProp(
            QLatin1String(aName),
            [aGet](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value(aGet(SelfOf(vm), vm.GetArrayIndex(0)))); },
            std::move(set), QString(), false, 1);
    }
    // A method: F takes (C&, TatVirtualMachine&) and answers a Value (or
    // nothing for a procedure).
    template <typename F>
    void Method(const char* aName, int aArgCount, const char* aParamText, F aCall)
    {
        // Whether the script sees a function or a procedure follows from the return type of the
        // callable, so adding or removing a return in a lambda below changes how event code may
        // use the method.
        constexpr bool hasResult = !std::is_void_v<std::invoke_result_t<F, C&, TatVirtualMachine&>>;
        Cls.DefineMethod(
            QLatin1String(aName), aArgCount, hasResult, QString(),
            [aCall](TatVirtualMachine& vm) {
                if constexpr (hasResult)
                    vm.ReturnOutputArg(Value(aCall(SelfOf(vm), vm)));
                else
                    aCall(SelfOf(vm), vm);
            },
            false, 0, QLatin1String(aParamText));
    }
};

template <typename C>
C& SelfOf(TatVirtualMachine& vm)
{
    return Self<C>(vm);
}
template <typename C>
C& PlainOf(TatVirtualMachine& vm)
{
    return Plain<C>(vm);
}

// For objects that go through ReportObjectValue: report objects, pipelines and fonts.
template <typename C>
using TReportBinder = TClassBinder<C, &SelfOf<C>>;
// For objects that go through the host's PlainValue: lists, pens, brushes, canvases and the parts
// of a canvas.
template <typename C>
using TPlainBinder = TClassBinder<C, &PlainOf<C>>;

double Num(const Value& v)
{
    return v.ToDouble();
}
int Int(const Value& v)
{
    return static_cast<int>(v.ToInt());
}

// An enumeration set from event code: a value outside its range is refused.
template <typename E>
E Enum(const Value& v, E aLast)
{
    // The test is made on the 64-bit value before the cast, so 4294967296 is refused and not cut
    // down to 0. It presumes that aLast is the highest member and that the members run from 0
    // without gaps: with a last member of 3, 0 to 3 pass and -1 or 4 raise.
    const std::int64_t i = v.ToInt();
    if (i < 0 || i > static_cast<std::int64_t>(aLast))
        throw ERangeError(QStringLiteral("Value %1 out of range (0 to %2)").arg(i).arg(static_cast<int>(aLast)));
    return static_cast<E>(i);
}

// Names that fail this test, such as one with a blank or a leading digit, are not bound as script
// variables; the object's event code is still compiled.
bool IsIdentifier(const QString& aName)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(aName).hasMatch();
}

// The first word of a code text, after blanks and comments.
QString FirstWord(const QString& aText, int* aEnd = nullptr)
{
    // Passes over blanks and the three Pascal comment forms in any order and number, then takes
    // letters, digits and underscores. For "{x} begin" the word is "begin" and aEnd becomes 9.
    int i = 0;
    const int n = static_cast<int>(aText.size());
    while (i < n)
    {
        const QChar c = aText[i];
        if (c.isSpace())
            ++i;
        else if (c == QLatin1Char('{'))
        {
            // A comment that is never closed takes up the rest of the text, which leaves an empty
            // word.
            const int e = static_cast<int>(aText.indexOf(QLatin1Char('}'), i));
            i = e < 0 ? n : e + 1;
        }
        else if (aText.mid(i, 2) == QLatin1String("(*"))
        {
            // The search starts behind the opening mark, so that the star in "(*)" is not used for
            // the closing mark as well.
            const int e = static_cast<int>(aText.indexOf(QLatin1String("*)"), i + 2));
            i = e < 0 ? n : e + 2;
        }
        else if (aText.mid(i, 2) == QLatin1String("//"))
        {
            const int e = static_cast<int>(aText.indexOf(QLatin1Char('\n'), i));
            i = e < 0 ? n : e + 1;
        }
        else
            break;
    }
    // The word is empty when the next character is something else, such as a quote or a bracket;
    // aEnd then equals the place where the blanks and comments stopped.
    int j = i;
    while (j < n && (aText[j].isLetterOrNumber() || aText[j] == QLatin1Char('_')))
        ++j;
    if (aEnd)
        *aEnd = j;
    return aText.mid(i, j - i);
}

// ---------------------------------------------------------------------------
// a paint box's canvas: the painter the generator lends the box while its
// "OnPrint" runs (screen pixels from the box's top left). Pen, brush and
// font act on the painter itself, so that template functions drawing on
// the same painter see them; the font's colour is the colour of TextOut.

class TReportCanvas;

// The canvas's pen, brush and font as event code sees them.
struct TCanvasPart
{
    // A handle on a part points at the part alone, so this pointer is the way back to the canvas
    // and its painter.
    TReportCanvas* Canvas = nullptr;
};
// The parts differ in type but not in content. The separate types let each one have its own script
// class and binder, with Plain casting to the right one.
struct TCanvasPen : TCanvasPart
{};
struct TCanvasBrush : TCanvasPart
{};
struct TCanvasFont : TCanvasPart
{};

class TReportCanvas
{
public:
    explicit TReportCanvas(TppPaintBox* aBox) : Box(aBox)
    {
        // The parts point back at this very object, so a canvas must not be copied or moved; the
        // host keeps each one behind a unique_ptr.
        PenPart.Canvas = BrushPart.Canvas = FontPart.Canvas = this;
    }

    // Each drawing method and state accessor goes through here, so a canvas that event code kept
    // in a variable raises once the box has no painter. It also starts the canvas's own state
    // afresh when the painter changes.
    QPainter& Painter()
    {
        QPainter* p = Box->Canvas();
        if (!p)
            throw Exception(QStringLiteral("The canvas of %1 can be drawn on only while it prints")
                                .arg(Box->UserName().isEmpty() ? Box->ClassName() : Box->UserName()));
        // Another painter means a new printing: the text colour goes back to the box's font
        // colour, or black when that is invalid, and the drawing position to the box's top left.
        // Pen, brush and font need no reset here, as they live in the painter.
        if (p != FSeen)
        {
            FSeen = p;
            FFontColor = Box->Font().Color.isValid() ? Box->Font().Color : QColor(Qt::black);
            FPos = QPointF();
        }
        return *p;
    }

    void MoveTo(double x, double y)
    {
        // Called for its side effects: it raises outside printing, and it must come before the
        // position is set, because the first call with a new painter moves the position back to
        // the origin.
        Painter();
        FPos = QPointF(x, y);
    }
    void LineTo(double x, double y)
    {
        // Fetched before FPos is read, so that a line drawn first in a new printing starts from
        // the origin and not from where the previous printing ended.
        QPainter& p = Painter();
        p.drawLine(FPos, QPointF(x, y));
        FPos = QPointF(x, y);
    }
    // Takes two corners and not a corner with a size: 10, 10, 30, 20 is a rectangle 20 wide and 10
    // high.
    static QRectF Rect(double x1, double y1, double x2, double y2) { return QRectF(QPointF(x1, y1), QPointF(x2, y2)); }
    void Rectangle(double x1, double y1, double x2, double y2) { Painter().drawRect(Rect(x1, y1, x2, y2)); }
    void Ellipse(double x1, double y1, double x2, double y2) { Painter().drawEllipse(Rect(x1, y1, x2, y2)); }
    void RoundRect(double x1, double y1, double x2, double y2, double rx, double ry)
    {
        // Event code gives the full width and height of the corner ellipse, while Qt wants its
        // radii, so 8 and 6 become 4 and 3.
        Painter().drawRoundedRect(Rect(x1, y1, x2, y2), rx / 2, ry / 2);
    }
    void FillRect(double x1, double y1, double x2, double y2)
    {
        QPainter& p = Painter();
        // Fills with the current brush and draws no outline, unlike Rectangle, which uses the pen
        // too.
        p.fillRect(Rect(x1, y1, x2, y2), p.brush());
    }
    void TextOut(double x, double y, const QString& aText)
    {
        QPainter& p = Painter();
        const QPen pen = p.pen();
        // Qt draws text with the pen, so the pen is swapped for one in the font's colour and put
        // back afterwards. Text thus stays visible when event code has set a clear pen, and later
        // lines keep their own pen.
        p.setPen(FFontColor);
        // Aligning to the top left of a very large rectangle makes y the top of the text and not
        // its baseline, and lets line breaks in the text work without wrapping or clipping.
        p.drawText(QRectF(x, y, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, aText);
        p.setPen(pen);
    }
    double TextWidth(const QString& aText)
    {
        QPainter& p = Painter();
        // The metrics are taken for the painter's own device, so that the width agrees with the
        // resolution the text is drawn at.
        return QFontMetricsF(p.font(), p.device()).horizontalAdvance(aText);
    }
    // The height depends on the font alone; the text is accepted but not used, and a text of
    // several lines answers the height of one.
    double TextHeight(const QString&)
    {
        QPainter& p = Painter();
        return QFontMetricsF(p.font(), p.device()).height();
    }

    // Pen, brush and font of the painter.
    QPen Pen() { return Painter().pen(); }
    void SetPen(const QPen& aPen) { Painter().setPen(aPen); }
    QBrush Brush() { return Painter().brush(); }
    void SetBrush(const QBrush& aBrush) { Painter().setBrush(aBrush); }
    QFont Font() { return Painter().font(); }
    void SetFont(const QFont& aFont) { Painter().setFont(aFont); }
    QColor FontColor()
    {
        // Brings FFontColor up to date for a new painter before it is read.
        Painter();
        return FFontColor;
    }
    void SetFontColor(const QColor& aColor)
    {
        // Must come before the assignment: with a new painter this call resets FFontColor and
        // would otherwise wipe out the colour just set at the next drawing call.
        Painter();
        FFontColor = aColor;
    }

    // As the first member, Box shares the canvas's address and each part below has a different
    // one. PlainValue looks objects up by address, so the canvas and its parts must not share one.
    TppPaintBox* Box;
    TCanvasPen PenPart;
    TCanvasBrush BrushPart;
    TCanvasFont FontPart;

private:
    // The painter seen at the last call, kept for comparison only; drawing uses the pointer that
    // Box answers at that moment.
    QPainter* FSeen = nullptr;
    QColor FFontColor;
    QPointF FPos;
};

// Styles without a case of their own, psSolid among them, become a solid line.
Qt::PenStyle QtPenStyleOf(TppPenStyle aStyle)
{
    switch (aStyle)
    {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// The way back from QtPenStyleOf; a custom dash pattern has no counterpart and is reported as
// psSolid.
TppPenStyle PenStyleOf(Qt::PenStyle aStyle)
{
    switch (aStyle)
    {
    case Qt::DashLine: return psDash;
    case Qt::DotLine: return psDot;
    case Qt::DashDotLine: return psDashDot;
    case Qt::DashDotDotLine: return psDashDotDot;
    case Qt::NoPen: return psClear;
    default: return psSolid;
    }
}

}   // namespace reportscript

// ---------------------------------------------------------------------------

struct TReportScriptHost::TImpl
{
    // One event handler of the program.
    struct THandler
    {
        // Not owned: the object belongs to the report that was prepared last.
        TppCommunicator* Object = nullptr;
        QString Event;
        // Either the name the user's own routine declares or a generated one such as "__ev3";
        // RoutineIndex stays -1 until the program is compiled and the name has been looked up.
        QString Routine;
        int RoutineIndex = -1;
        // True when the routine is called with the variable's value as its one argument and the
        // argument is stored back after the call.
        bool PassesValue = false;
        // Names that more than one object of the report answers to: the
        // global slot and the object this handler sees under it.
        std::vector<std::pair<int, TppCommunicator*>> ScopedNames;
    };
    // Where a piece of user code sits in the program.
    struct TSegment
    {
        // Rows are counted from 1, as the compiler reports them. Lines that the host adds around
        // the text, such as "begin" and "end;", do not count as part of the segment.
        int FirstRow = 0;   // program row of the text's first line
        int Rows = 1;
        QString Where;   // "lblName.OnPrint" or "global code"
    };

    std::unique_ptr<TatScripter> Scripter;
    // The text compiled last. Together with Bound and Generation it decides whether the compiled
    // program can serve the next report as well.
    QString Program;
    // A pipeline's name has "@" in front, so the same name moving from a report object to a
    // pipeline counts as a change.
    QStringList Bound;   // names bound before compiling, in order
    std::vector<THandler> Handlers;
    // Variable slots and the values they had straight after compiling. The slots belong to that
    // compiled program and mean nothing for another one.
    std::vector<std::pair<int, Value>> InitialGlobals;
    // Handler by object and lower-case event name.
    QHash<QPair<const void*, QString>, int> HandlerIndex;
    std::vector<TSegment> Segments;
    // Everything registered for event code, forgotten when the host ends
    // or binds another report.
    std::vector<TppCommunicator*> Communicators;
    // A set, because event code can ask for the same font again and again through FontValue.
    QSet<TppFont*> Fonts;
    std::vector<void*> PlainObjects;
    // Held by pointer so that their addresses stay the same while script handles refer to them.
    // The key is the address of the memo or of the report's position list.
    std::map<const void*, std::unique_ptr<reportscript::TReportStrings>> Lists;
    std::map<const void*, std::unique_ptr<reportscript::TReportCanvas>> Canvases;
    // The state of the function registry at the last Prepare; the starting value makes no match by
    // itself, as reuse also needs a compiled scripter.
    int Generation = -1;

    // Runs before the members are destroyed, so no handle is left pointing at a list or canvas
    // that is about to be freed.
    ~TImpl() { ForgetAll(); }

    // Ends the registrations but leaves the scripter and its compiled program alone, which is what
    // lets Prepare reuse them. The order matters: lists and canvases are also in PlainObjects, so
    // they must be unregistered before Lists and Canvases free them.
    void ForgetAll()
    {
        for (TppCommunicator* c : Communicators)
            ForgetReportObject(c);
        for (TppFont* f : Fonts)
            ForgetReportObject(f);
        for (void* p : PlainObjects)
            script::ScriptObjects::Unregister(p);
        Communicators.clear();
        Fonts.clear();
        PlainObjects.clear();
        Lists.clear();
        Canvases.clear();
    }

    Value PlainValue(void* aObject, const QString& aClassName)
    {
        if (!aObject)
            return Value::Nil();
        // Only an object that is not registered yet is noted, so each is unregistered once, and
        // one that somebody else registered is not taken away from them.
        if (!script::ScriptObjects::Find(aObject))
            PlainObjects.push_back(aObject);
        return Value::Object(script::ScriptObjects::Register(aObject, aClassName));
    }

    // Makes the list object at the first request and answers the same one from then on. While the
    // entry exists the functions passed in later are ignored, so one owner address must always
    // stand for the same list.
    Value ListValue(const void* aOwner, std::function<QStringList()> aGet, std::function<void(const QStringList&)> aSet)
    {
        auto& slot = Lists[aOwner];
        if (!slot)
        {
            slot = std::make_unique<reportscript::TReportStrings>();
            slot->Get = std::move(aGet);
            slot->Set = std::move(aSet);
        }
        return PlainValue(slot.get(), QStringLiteral("TppStrings"));
    }

    // Turns whatever event code assigns to a list property into plain texts: a text is split into
    // lines, nil gives an empty list, and a report list or a TStringList gives its items. Any
    // other object raises. The result is a copy, so the target does not stay tied to the source.
    QStringList ListFromValue(const Value& aValue) const
    {
        if (aValue.Kind() != ValueKind::Object)
            return reportscript::TReportStrings::SplitLines(aValue.ToString());
        if (aValue.AsObject() == 0)
            return QStringList();
        const script::ScriptObjectEntry* e = script::ScriptObjects::Lookup(aValue.AsObject());
        if (!e)
            throw Exception(QStringLiteral("Invalid object reference: the object was freed or does not exist"));
        // The entry holds an untyped pointer, so the script class has to settle the type before
        // either cast below; descendants of the two classes are accepted as well.
        const TatClass* c = Scripter->ClassOf(aValue.AsObject());
        const TatClass* mine = Scripter->FindClass(QStringLiteral("TppStrings"));
        const TatClass* stringList = Scripter->FindClass(std::type_index(typeid(script::TStringList)));
        if (c && mine && c->InheritsFrom(mine))
            return static_cast<const reportscript::TReportStrings*>(e->Object)->Get();
        if (c && stringList && c->InheritsFrom(stringList))
            return static_cast<const script::TStringList*>(e->Object)->Items;
        throw Exception(QStringLiteral("A list of texts expected, but the value is of class %1").arg(e->ClassName));
    }

    // One canvas per paint box, made when event code first asks for it. Event code may keep it
    // longer than one event, so the canvas's methods ask for the painter themselves each time.
    Value CanvasValue(TppPaintBox& aBox)
    {
        auto& slot = Canvases[&aBox];
        if (!slot)
        {
            slot = std::make_unique<reportscript::TReportCanvas>(&aBox);
            slot->Painter();   // refused outside the box's printing
        }
        return PlainValue(slot.get(), QStringLiteral("TCanvas"));
    }
    Value CanvasPartValue(reportscript::TReportCanvas& aCanvas, void* aPart, const char* aClassName)
    {
        aCanvas.Painter();   // refused outside the box's printing
        return PlainValue(aPart, QLatin1String(aClassName));
    }

    // Fonts are registered through ReportObjectValue and must be forgotten through
    // ForgetReportObject, so they are noted here and not in PlainObjects.
    Value FontValue(TppFont& aFont)
    {
        Fonts.insert(&aFont);
        return ReportObjectValue(&aFont);
    }

    void DefineClasses(TatScripter& s);
    void DefineFunctions(TatClass& aBlock, TraFunctionRegistry& aFunctions);
};

namespace reportscript {

// The library of report classes and functions, made for one host.
class TatReportLibrary : public script::TatScripterLibrary
{
public:
    // Host and registry are held as plain pointers. The host owns the scripter that owns this
    // library and so outlives it; the registry has to do the same.
    TatReportLibrary(TatScripter* aScripter, TReportScriptHost::TImpl* aHost, TraFunctionRegistry* aFunctions)
        : TatScripterLibrary(aScripter), FHost(aHost), FFunctions(aFunctions)
    {}
    QString LibraryName() const override { return QStringLiteral("ReportObjects"); }
    void Init() override;

private:
    TReportScriptHost::TImpl* FHost;
    TraFunctionRegistry* FFunctions;
};

void TatReportLibrary::Init()
{
    FHost->DefineClasses(*FScripter);
    FHost->DefineFunctions(Block(), *FFunctions);
    struct TConst
    {
        const char* Name;
        std::int64_t Value;
    };
    // Colours are written blue first, so clMaroon, $000080, is a red of 128. The other names carry
    // the ordinals of the C++ enumerations, which is also what the property getters answer, so
    // event code can compare the two directly.
    static const TConst consts[] = {
        {"clBlack", 0x000000},
        {"clMaroon", 0x000080},
        {"clGreen", 0x008000},
        {"clOlive", 0x008080},
        {"clNavy", 0x800000},
        {"clPurple", 0x800080},
        {"clTeal", 0x808000},
        {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0},
        {"clRed", 0x0000FF},
        {"clLime", 0x00FF00},
        {"clYellow", 0x00FFFF},
        {"clBlue", 0xFF0000},
        {"clFuchsia", 0xFF00FF},
        {"clAqua", 0xFFFF00},
        {"clWhite", 0xFFFFFF},
        {"clNone", clNone},
        {"taLeftJustified", taLeftJustified},
        {"taRightJustified", taRightJustified},
        {"taCentered", taCentered},
        {"taFullJustified", taFullJustified},
        {"lpTop", lpTop},
        {"lpBottom", lpBottom},
        {"lpLeft", lpLeft},
        {"lpRight", lpRight},
        {"stRectangle", stRectangle},
        {"stRoundRect", stRoundRect},
        {"stEllipse", stEllipse},
        {"stCircle", stCircle},
        {"stSquare", stSquare},
        {"stRoundSquare", stRoundSquare},
        {"pbChild", pbChild},
        {"pbSection", pbSection},
        {"pbFixed", pbFixed},
        {"psSolid", psSolid},
        {"psDash", psDash},
        {"psDot", psDot},
        {"psDashDot", psDashDot},
        {"psDashDotDot", psDashDotDot},
        {"psClear", psClear},
        {"bsSolid", bsSolid},
        {"bsClear", bsClear},
    };
    for (const TConst& c : consts)
        Block().AddConstant(QLatin1String(c.Name), Value(c.Value));
}

}   // namespace reportscript

// Describes the report classes to the scripter, with each ancestor defined before its descendants
// because def passes an ancestor by name. Getters on objects such as fonts and pens hand out the
// live object, while setters convert the value first and raise on one they cannot take.
void TReportScriptHost::TImpl::DefineClasses(TatScripter& s)
{
    using namespace reportscript;
    // Captured by the lambdas that need lists, fonts or canvases. The host owns the scripter, so
    // the pointer stays good for as long as the lambdas do.
    TImpl* host = this;
    auto def = [&](const char* aName, const char* aAncestor) -> TatClass& {
        return s.DefineClass(QLatin1String(aName), QLatin1String(aAncestor));
    };

    // ---- fonts, pens, brushes, lists ----
    {
        // The members act on the component's own font, so "Label1.Font.Bold := True" changes the
        // label without the font being assigned back.
        TReportBinder<TppFont> f{def("TFont", "TObject")};
        f.Prop(
            "Name", [](TppFont& x) { return x.Name; }, [](TppFont& x, const Value& v) { x.Name = v.ToString(); });
        f.Prop(
            "Size", [](TppFont& x) { return x.Size; }, [](TppFont& x, const Value& v) { x.Size = Num(v); });
        f.Prop(
            "Bold", [](TppFont& x) { return x.Bold; }, [](TppFont& x, const Value& v) { x.Bold = v.ToBool(); });
        f.Prop(
            "Italic", [](TppFont& x) { return x.Italic; }, [](TppFont& x, const Value& v) { x.Italic = v.ToBool(); });
        f.Prop(
            "Underline", [](TppFont& x) { return x.Underline; },
            [](TppFont& x, const Value& v) { x.Underline = v.ToBool(); });
        f.Prop(
            "StrikeOut", [](TppFont& x) { return x.StrikeOut; },
            [](TppFont& x, const Value& v) { x.StrikeOut = v.ToBool(); });
        // Reading a font with no colour gives clNone, and writing clNone or a system colour clears
        // the colour.
        f.Prop(
            "Color", [](TppFont& x) { return ToTColor(x.Color); },
            [](TppFont& x, const Value& v) { x.Color = FromTColor(v.ToInt()); });
    }
    {
        TPlainBinder<TppPen> p{def("TPen", "TObject")};
        p.Prop(
            "Color", [](TppPen& x) { return ToTColor(x.Color); },
            [](TppPen& x, const Value& v) { x.Color = FromTColor(v.ToInt()); });
        p.Prop(
            "Width", [](TppPen& x) { return x.Width; }, [](TppPen& x, const Value& v) { x.Width = Num(v); });
        // Styles travel as ordinals. psClear is the upper limit here, so it has to remain the last
        // member of its enumeration.
        p.Prop(
            "Style", [](TppPen& x) { return static_cast<int>(x.Style); },
            [](TppPen& x, const Value& v) { x.Style = Enum(v, psClear); });
        TPlainBinder<TppBrush> b{def("TBrush", "TObject")};
        b.Prop(
            "Color", [](TppBrush& x) { return ToTColor(x.Color); },
            [](TppBrush& x, const Value& v) { x.Color = FromTColor(v.ToInt()); });
        b.Prop(
            "Style", [](TppBrush& x) { return static_cast<int>(x.Style); },
            [](TppBrush& x, const Value& v) { x.Style = Enum(v, bsClear); });
    }
    {
        TatClass& cls = def("TppStrings", "TObject");
        TPlainBinder<TReportStrings> l{cls};
        l.Get("Count", [](TReportStrings& x) { return x.Count(); });
        l.Indexed(
            "Strings", [](TReportStrings& x, const Value& i) { return x.Item(Int(i)); },
            [](TReportStrings& x, const Value& i, const Value& v) { x.SetItem(Int(i), v.ToString()); });
        // Lets event code write Lines[0] for Lines.Strings[0].
        cls.SetDefaultProperty(QStringLiteral("Strings"));
        l.Prop(
            "Text", [](TReportStrings& x) { return x.Text(); },
            [](TReportStrings& x, const Value& v) { x.SetText(v.ToString()); });
        l.Prop(
            "CommaText", [](TReportStrings& x) { return x.CommaText(); },
            [](TReportStrings& x, const Value& v) { x.SetCommaText(v.ToString()); });
        l.Method("Add", 1, "S: string",
                 [](TReportStrings& x, TatVirtualMachine& vm) { return x.Add(vm.GetInputArg(0).ToString()); });
        l.Method("Insert", 2, "Index: Integer; S: string", [](TReportStrings& x, TatVirtualMachine& vm) {
            x.Insert(Int(vm.GetInputArg(0)), vm.GetInputArg(1).ToString());
        });
        l.Method("Delete", 1, "Index: Integer",
                 [](TReportStrings& x, TatVirtualMachine& vm) { x.Delete(Int(vm.GetInputArg(0))); });
        l.Method("Clear", 0, "", [](TReportStrings& x, TatVirtualMachine&) { x.Clear(); });
        l.Method("IndexOf", 1, "S: string",
                 [](TReportStrings& x, TatVirtualMachine& vm) { return x.IndexOf(vm.GetInputArg(0).ToString()); });
        // The source is read completely before Set is called, so assigning a list to itself does
        // no harm. A plain text is accepted too and split into lines.
        l.Method("Assign", 1, "Source: TStrings",
                 [host](TReportStrings& x, TatVirtualMachine& vm) { x.Set(host->ListFromValue(vm.GetInputArg(0))); });
    }

    // ---- communicators ----
    {
        TReportBinder<TppCommunicator> c{def("TppCommunicator", "TObject")};
        c.Get("UserName", [](TppCommunicator& x) { return x.UserName(); });
        c.Prop(
            "Tag", [](TppCommunicator& x) { return x.Tag(); },
            [](TppCommunicator& x, const Value& v) { x.SetTag(Int(v)); });
        c.Get("Report", [](TppCommunicator& x) { return ReportObjectValue(x.Report()); });
        c.Method("IsClass", 1, "aClassName: string",
                 [](TppCommunicator& x, TatVirtualMachine& vm) { return x.IsClass(vm.GetInputArg(0).ToString()); });
    }
    {
        TReportBinder<TppComponent> c{def("TppComponent", "TppCommunicator")};
        c.Prop(
            "Left", [](TppComponent& x) { return x.Left(); },
            [](TppComponent& x, const Value& v) { x.SetLeft(Num(v)); });
        c.Prop(
            "Top", [](TppComponent& x) { return x.Top(); }, [](TppComponent& x, const Value& v) { x.SetTop(Num(v)); });
        c.Prop(
            "Width", [](TppComponent& x) { return x.Width(); },
            [](TppComponent& x, const Value& v) { x.SetWidth(Num(v)); });
        c.Prop(
            "Height", [](TppComponent& x) { return x.Height(); },
            [](TppComponent& x, const Value& v) { x.SetHeight(Num(v)); });
        c.Prop(
            "Visible", [](TppComponent& x) { return x.Visible(); },
            [](TppComponent& x, const Value& v) { x.SetVisible(v.ToBool()); });
        c.Prop(
            "Color", [](TppComponent& x) { return ToTColor(x.Color()); },
            [](TppComponent& x, const Value& v) { x.SetColor(FromTColor(v.ToInt())); });
        c.Prop(
            "Transparent", [](TppComponent& x) { return x.Transparent(); },
            [](TppComponent& x, const Value& v) { x.SetTransparent(v.ToBool()); });
        c.Prop(
            "Stretch", [](TppComponent& x) { return x.Stretch(); },
            [](TppComponent& x, const Value& v) { x.SetStretch(v.ToBool()); });
        c.Prop(
            "DataPipelineName", [](TppComponent& x) { return x.DataPipelineName(); },
            [](TppComponent& x, const Value& v) { x.SetDataPipelineName(v.ToString()); });
        c.Prop(
            "DataField", [](TppComponent& x) { return x.DataField(); },
            [](TppComponent& x, const Value& v) { x.SetDataField(v.ToString()); });
        c.Get("Band", [](TppComponent& x) { return ReportObjectValue(x.Band()); });
        // Font := another font copies it, as assigning a font does.
        c.Prop(
            "Font", [host](TppComponent& x) { return host->FontValue(x.Font()); },
            [](TppComponent& x, const Value& v) {
                // Anything that is not a TppFont raises, nil included, so the component always
                // keeps a usable font.
                if (const TppFont* f = ReportObjectOf<TppFont>(v))
                    x.SetFont(*f);
                else
                    throw Exception(QStringLiteral("A font expected"));
            });
    }
    {
        TReportBinder<TppCustomText> t{def("TppCustomText", "TppComponent")};
        t.Prop(
            "Caption", [](TppCustomText& x) { return x.Caption(); },
            [](TppCustomText& x, const Value& v) { x.SetCaption(v.ToString()); });
        t.Prop(
            "Text", [](TppCustomText& x) { return x.Text(); },
            [](TppCustomText& x, const Value& v) { x.SetText(v.ToString()); });
        t.Prop(
            "Alignment", [](TppCustomText& x) { return static_cast<int>(x.Alignment()); },
            [](TppCustomText& x, const Value& v) { x.SetAlignment(Enum(v, taFullJustified)); });
        t.Prop(
            "AutoSize", [](TppCustomText& x) { return x.AutoSize(); },
            [](TppCustomText& x, const Value& v) { x.SetAutoSize(v.ToBool()); });
        t.Prop(
            "WordWrap", [](TppCustomText& x) { return x.WordWrap(); },
            [](TppCustomText& x, const Value& v) { x.SetWordWrap(v.ToBool()); });
        t.Prop(
            "DisplayFormat", [](TppCustomText& x) { return x.DisplayFormat(); },
            [](TppCustomText& x, const Value& v) { x.SetDisplayFormat(v.ToString()); });
        // Labels and data texts bring no members of their own and inherit all of these from
        // TppCustomText.
        def("TppLabel", "TppCustomText");
        def("TppDBText", "TppCustomText");
        TReportBinder<TppSystemVariable> sv{def("TppSystemVariable", "TppCustomText")};
        sv.Prop(
            "VarType", [](TppSystemVariable& x) { return static_cast<int>(x.VarType()); },
            [](TppSystemVariable& x, const Value& v) { x.SetVarType(Enum(v, vtPageSetDesc)); });
        TReportBinder<TppVariable> var{def("TppVariable", "TppCustomText")};
        // The value crosses as a variant in both directions, so its type can change with what
        // event code assigns.
        var.Prop(
            "Value", [](TppVariable& x) { return VariantToValue(x.Value()); },
            [](TppVariable& x, const Value& v) { x.SetValue(ValueToVariant(v)); });
        var.Get("DataType", [](TppVariable& x) { return static_cast<int>(x.DataType()); });
    }
    {
        TReportBinder<TppCustomMemo> m{def("TppCustomMemo", "TppComponent")};
        m.Prop(
            "Lines",
            [host](TppCustomMemo& x) {
                // The functions capture the memo and not its lines, so the list object reads the
                // memo's current lines at each use and writes back to it. They are valid while the
                // memo exists and are dropped by ForgetAll.
                TppCustomMemo* memo = &x;
                return host->ListValue(
                    memo, [memo] { return memo->Lines(); }, [memo](const QStringList& l) { memo->SetLines(l); });
            },
            [host](TppCustomMemo& x, const Value& v) { x.SetLines(host->ListFromValue(v)); });
        m.Prop(
            "Text", [](TppCustomMemo& x) { return x.Text(); },
            [](TppCustomMemo& x, const Value& v) { x.SetText(v.ToString()); });
        m.Prop(
            "Alignment", [](TppCustomMemo& x) { return static_cast<int>(x.Alignment()); },
            [](TppCustomMemo& x, const Value& v) { x.SetAlignment(Enum(v, taFullJustified)); });
        m.Prop(
            "WordWrap", [](TppCustomMemo& x) { return x.WordWrap(); },
            [](TppCustomMemo& x, const Value& v) { x.SetWordWrap(v.ToBool()); });
        m.Prop(
            "Leading", [](TppCustomMemo& x) { return x.Leading(); },
            [](TppCustomMemo& x, const Value& v) { x.SetLeading(Num(v)); });
        def("TppMemo", "TppCustomMemo");
        def("TppDBMemo", "TppCustomMemo");
    }
    {
        TReportBinder<TppCustomRichText> r{def("TppCustomRichText", "TppComponent")};
        r.Prop(
            "RichText", [](TppCustomRichText& x) { return x.RichText(); },
            [](TppCustomRichText& x, const Value& v) { x.SetRichText(v.ToString()); });
        r.Get("PlainText", [](TppCustomRichText& x) { return x.PlainText(); });
        r.Prop(
            "SelStart", [](TppCustomRichText& x) { return x.SelStart(); },
            [](TppCustomRichText& x, const Value& v) { x.SetSelStart(Int(v)); });
        r.Prop(
            "SelLength", [](TppCustomRichText& x) { return x.SelLength(); },
            [](TppCustomRichText& x, const Value& v) { x.SetSelLength(Int(v)); });
        r.Method("SelectAll", 0, "", [](TppCustomRichText& x, TatVirtualMachine&) { x.SelectAll(); });
        def("TppRichText", "TppCustomRichText");
        def("TppDBRichText", "TppCustomRichText");
    }
    {
        TReportBinder<TppCustomImage> i{def("TppCustomImage", "TppComponent")};
        i.Prop(
            "StretchPicture", [](TppCustomImage& x) { return x.StretchPicture(); },
            [](TppCustomImage& x, const Value& v) { x.SetStretchPicture(v.ToBool()); });
        i.Prop(
            "MaintainAspectRatio", [](TppCustomImage& x) { return x.MaintainAspectRatio(); },
            [](TppCustomImage& x, const Value& v) { x.SetMaintainAspectRatio(v.ToBool()); });
        i.Prop(
            "Center", [](TppCustomImage& x) { return x.Center(); },
            [](TppCustomImage& x, const Value& v) { x.SetCenter(v.ToBool()); });
        def("TppImage", "TppCustomImage");
        def("TppDBImage", "TppCustomImage");
        TReportBinder<TppDrawImage> d{def("TppDrawImage", "TppCustomImage")};
        d.Prop(
            "UseBitmap", [](TppDrawImage& x) { return x.UseBitmap(); },
            [](TppDrawImage& x, const Value& v) { x.SetUseBitmap(v.ToBool()); });
    }
    {
        TReportBinder<TppLine> l{def("TppLine", "TppComponent")};
        l.Prop(
            "Position", [](TppLine& x) { return static_cast<int>(x.Position()); },
            [](TppLine& x, const Value& v) { x.SetPosition(Enum(v, lpRight)); });
        // The address of the line's own pen is registered, so "Line1.Pen.Width := 2" changes the
        // line itself.
        l.Get("Pen", [host](TppLine& x) { return host->PlainValue(&x.Pen(), QStringLiteral("TPen")); });
        TReportBinder<TppShape> sh{def("TppShape", "TppComponent")};
        sh.Prop(
            "Shape", [](TppShape& x) { return static_cast<int>(x.Shape()); },
            [](TppShape& x, const Value& v) { x.SetShape(Enum(v, stRoundSquare)); });
        sh.Get("Pen", [host](TppShape& x) { return host->PlainValue(&x.Pen(), QStringLiteral("TPen")); });
        sh.Get("Brush", [host](TppShape& x) { return host->PlainValue(&x.Brush(), QStringLiteral("TBrush")); });
        sh.Prop(
            "CornerRadius", [](TppShape& x) { return x.CornerRadius(); },
            [](TppShape& x, const Value& v) { x.SetCornerRadius(Num(v)); });
        TReportBinder<TppPaintBox> pb{def("TppPaintBox", "TppComponent")};
        pb.Get("Canvas", [host](TppPaintBox& x) { return host->CanvasValue(x); });
        // This is the pen stored in the paint box; Canvas.Pen is another object, of class
        // TCanvasPen, and acts on the painter of the running event.
        pb.Get("Pen", [host](TppPaintBox& x) { return host->PlainValue(&x.Pen(), QStringLiteral("TPen")); });
        pb.Get("Brush", [host](TppPaintBox& x) { return host->PlainValue(&x.Brush(), QStringLiteral("TBrush")); });
        TReportBinder<TppSubReport> sub{def("TppSubReport", "TppComponent")};
        // Takes the place of the inherited Report property: for a sub-report it answers the child
        // report it prints, not the report the sub-report lies in.
        sub.Get("Report", [](TppSubReport& x) { return ReportObjectValue(&x.ChildReport()); });
        sub.Prop(
            "PrintBehavior", [](TppSubReport& x) { return static_cast<int>(x.PrintBehavior()); },
            [](TppSubReport& x, const Value& v) { x.SetPrintBehavior(Enum(v, pbFixed)); });
        sub.Prop(
            "Text", [](TppSubReport& x) { return x.Text(); },
            [](TppSubReport& x, const Value& v) { x.SetText(v.ToString()); });
    }

    // ---- a paint box's canvas ----
    {
        TPlainBinder<TReportCanvas> c{def("TCanvas", "TObject")};
        // Coordinates are taken as doubles although the parameter texts say Integer, so this
        // helper drops no fraction of a pixel.
        auto arg = [](TatVirtualMachine& vm, int i) { return vm.GetInputArg(i).ToDouble(); };
        c.Method("MoveTo", 2, "X, Y: Integer",
                 [arg](TReportCanvas& x, TatVirtualMachine& vm) { x.MoveTo(arg(vm, 0), arg(vm, 1)); });
        c.Method("LineTo", 2, "X, Y: Integer",
                 [arg](TReportCanvas& x, TatVirtualMachine& vm) { x.LineTo(arg(vm, 0), arg(vm, 1)); });
        c.Method("Rectangle", 4, "X1, Y1, X2, Y2: Integer", [arg](TReportCanvas& x, TatVirtualMachine& vm) {
            x.Rectangle(arg(vm, 0), arg(vm, 1), arg(vm, 2), arg(vm, 3));
        });
        c.Method("Ellipse", 4, "X1, Y1, X2, Y2: Integer", [arg](TReportCanvas& x, TatVirtualMachine& vm) {
            x.Ellipse(arg(vm, 0), arg(vm, 1), arg(vm, 2), arg(vm, 3));
        });
        c.Method("RoundRect", 6, "X1, Y1, X2, Y2, X3, Y3: Integer", [arg](TReportCanvas& x, TatVirtualMachine& vm) {
            x.RoundRect(arg(vm, 0), arg(vm, 1), arg(vm, 2), arg(vm, 3), arg(vm, 4), arg(vm, 5));
        });
        c.Method("FillRect", 4, "X1, Y1, X2, Y2: Integer", [arg](TReportCanvas& x, TatVirtualMachine& vm) {
            x.FillRect(arg(vm, 0), arg(vm, 1), arg(vm, 2), arg(vm, 3));
        });
        c.Method("TextOut", 3, "X, Y: Integer; Text: string", [arg](TReportCanvas& x, TatVirtualMachine& vm) {
            x.TextOut(arg(vm, 0), arg(vm, 1), vm.GetInputArg(2).ToString());
        });
        c.Method("TextWidth", 1, "Text: string", [](TReportCanvas& x, TatVirtualMachine& vm) {
            // Adding a half before the cast rounds to the nearest whole pixel: 12.6 becomes 13 and
            // 12.4 becomes 12.
            return static_cast<std::int64_t>(x.TextWidth(vm.GetInputArg(0).ToString()) + 0.5);
        });
        c.Method("TextHeight", 1, "Text: string", [](TReportCanvas& x, TatVirtualMachine& vm) {
            return static_cast<std::int64_t>(x.TextHeight(vm.GetInputArg(0).ToString()) + 0.5);
        });
        c.Get("Pen", [host](TReportCanvas& x) { return host->CanvasPartValue(x, &x.PenPart, "TCanvasPen"); });
        c.Get("Brush", [host](TReportCanvas& x) { return host->CanvasPartValue(x, &x.BrushPart, "TCanvasBrush"); });
        c.Get("Font", [host](TReportCanvas& x) { return host->CanvasPartValue(x, &x.FontPart, "TCanvasFont"); });

        TPlainBinder<TCanvasPen> pen{def("TCanvasPen", "TObject")};
        // The painter hands out its pen by value, so a change has to be made on the copy and the
        // copy set again; changing the copy alone would not reach the painter.
        auto withPen = [](TCanvasPen& x, const std::function<void(QPen&)>& aChange) {
            QPen p = x.Canvas->Pen();
            aChange(p);
            x.Canvas->SetPen(p);
        };
        pen.Prop(
            "Color", [](TCanvasPen& x) { return ToTColor(x.Canvas->Pen().color()); },
            [withPen](TCanvasPen& x, const Value& v) {
                const QColor c = FromTColor(v.ToInt());
                // No colour turns the pen off by its style. A valid colour changes the colour
                // alone and leaves the style as it is, so a pen that was turned off draws again
                // after Style is set.
                withPen(x, [&](QPen& p) { c.isValid() ? p.setColor(c) : p.setStyle(Qt::NoPen); });
            });
        pen.Prop(
            "Width", [](TCanvasPen& x) { return x.Canvas->Pen().widthF(); },
            [withPen](TCanvasPen& x, const Value& v) {
                const double w = Num(v);
                withPen(x, [&](QPen& p) { p.setWidthF(w); });
            });
        pen.Prop(
            "Style", [](TCanvasPen& x) { return static_cast<int>(PenStyleOf(x.Canvas->Pen().style())); },
            [withPen](TCanvasPen& x, const Value& v) {
                const Qt::PenStyle st = QtPenStyleOf(Enum(v, psClear));
                withPen(x, [&](QPen& p) { p.setStyle(st); });
            });

        TPlainBinder<TCanvasBrush> brush{def("TCanvasBrush", "TObject")};
        brush.Prop(
            "Color", [](TCanvasBrush& x) { return ToTColor(x.Canvas->Brush().color()); },
            [](TCanvasBrush& x, const Value& v) {
                // A valid colour gives a solid brush whatever the brush was before; no colour
                // means that shapes are not filled.
                const QColor c = FromTColor(v.ToInt());
                x.Canvas->SetBrush(c.isValid() ? QBrush(c) : QBrush(Qt::NoBrush));
            });
        // Event code knows just two states, so any brush that fills, patterns included, reads as 0
        // and no brush as 1.
        brush.Prop(
            "Style", [](TCanvasBrush& x) { return x.Canvas->Brush().style() == Qt::NoBrush ? 1 : 0; },
            [](TCanvasBrush& x, const Value& v) {
                QBrush b = x.Canvas->Brush();
                // Clearing replaces the brush and its colour. Going back to solid fills with the
                // colour the empty brush still has, or white when that is invalid; a brush that
                // already fills is left as it is.
                if (Enum(v, bsClear) == bsClear)
                    b = QBrush(Qt::NoBrush);
                else if (b.style() == Qt::NoBrush)
                    b = QBrush(b.color().isValid() ? b.color() : QColor(Qt::white));
                x.Canvas->SetBrush(b);
            });

        TPlainBinder<TCanvasFont> font{def("TCanvasFont", "TObject")};
        // Works like withPen: the painter's font is a copy until it is set again.
        auto withFont = [](TCanvasFont& x, const std::function<void(QFont&)>& aChange) {
            QFont f = x.Canvas->Font();
            aChange(f);
            x.Canvas->SetFont(f);
        };
        font.Prop(
            "Name", [](TCanvasFont& x) { return x.Canvas->Font().family(); },
            [withFont](TCanvasFont& x, const Value& v) {
                const QString n = v.ToString();
                withFont(x, [&](QFont& f) { f.setFamily(n); });
            });
        font.Prop(
            "Size", [](TCanvasFont& x) { return x.Canvas->Font().pointSizeF(); },
            [withFont](TCanvasFont& x, const Value& v) {
                const double size = Num(v);
                // Qt takes no point size of 0 or below and would leave the font as it was, so
                // event code gets an error instead of a change that silently does nothing.
                if (size <= 0)
                    throw ERangeError(QStringLiteral("A font size must be above 0 (%1 given)").arg(size));
                withFont(x, [&](QFont& f) { f.setPointSizeF(size); });
            });
        font.Prop(
            "Bold", [](TCanvasFont& x) { return x.Canvas->Font().bold(); },
            [withFont](TCanvasFont& x, const Value& v) {
                const bool b = v.ToBool();
                withFont(x, [&](QFont& f) { f.setBold(b); });
            });
        font.Prop(
            "Italic", [](TCanvasFont& x) { return x.Canvas->Font().italic(); },
            [withFont](TCanvasFont& x, const Value& v) {
                const bool b = v.ToBool();
                withFont(x, [&](QFont& f) { f.setItalic(b); });
            });
        // The colour is kept by the canvas and not in the painter's font, as a QFont has none;
        // TextOut applies it.
        font.Prop(
            "Color", [](TCanvasFont& x) { return ToTColor(x.Canvas->FontColor()); },
            [](TCanvasFont& x, const Value& v) { x.Canvas->SetFontColor(FromTColor(v.ToInt())); });
    }

    // ---- bands and groups ----
    {
        TReportBinder<TppBand> b{def("TppBand", "TppCommunicator")};
        b.Prop(
            "Height", [](TppBand& x) { return x.Height(); }, [](TppBand& x, const Value& v) { x.SetHeight(Num(v)); });
        b.Prop(
            "Visible", [](TppBand& x) { return x.Visible(); },
            [](TppBand& x, const Value& v) { x.SetVisible(v.ToBool()); });
        b.Prop(
            "NewPage", [](TppBand& x) { return x.NewPage(); },
            [](TppBand& x, const Value& v) { x.SetNewPage(v.ToBool()); });
        b.Get("ObjectCount", [](TppBand& x) { return x.ObjectCount(); });
        b.Indexed(
            "Objects",
            [](TppBand& x, const Value& i) {
                // Objects are counted from 0: a band with 3 objects answers 0 to 2 and raises for
                // -1 or 3, before the band is asked.
                const int k = Int(i);
                if (k < 0 || k >= x.ObjectCount())
                    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(k));
                return ReportObjectValue(x.Object(k));
            },
            nullptr);
        b.Get("Group", [](TppBand& x) { return ReportObjectValue(x.Group()); });
        for (const char* band :
             {"TppTitleBand", "TppHeaderBand", "TppColumnHeaderBand", "TppGroupHeaderBand", "TppDetailBand",
              "TppGroupFooterBand", "TppColumnFooterBand", "TppSummaryBand", "TppFooterBand", "TppPageStyle"})
            def(band, "TppBand");
        TReportBinder<TppGroup> g{def("TppGroup", "TppCommunicator")};
        g.Prop(
            "BreakName", [](TppGroup& x) { return x.BreakName(); },
            [](TppGroup& x, const Value& v) { x.SetBreakName(v.ToString()); });
        g.Prop(
            "NewPage", [](TppGroup& x) { return x.NewPage(); },
            [](TppGroup& x, const Value& v) { x.SetNewPage(v.ToBool()); });
        g.Get("HeaderBand", [](TppGroup& x) { return ReportObjectValue(x.HeaderBand()); });
        g.Get("FooterBand", [](TppGroup& x) { return ReportObjectValue(x.FooterBand()); });
    }

    // ---- reports ----
    {
        TReportBinder<TppCustomReport> r{def("TppCustomReport", "TppCommunicator")};
        // Shared by the two names Columns and ColumnCount, so that both read and set the same
        // number and refuse anything below 1.
        auto columns = [](TppCustomReport& x) { return x.ColumnCount(); };
        auto setColumns = [](TppCustomReport& x, const Value& v) {
            const int n = Int(v);
            if (n < 1)
                throw ERangeError(QStringLiteral("A report has at least one column (%1 given)").arg(n));
            x.SetColumnCount(n);
        };
        r.Prop("Columns", columns, setColumns);
        r.Prop("ColumnCount", columns, setColumns);
        r.Prop(
            "ColumnWidth", [](TppCustomReport& x) { return x.ColumnWidth(); },
            [](TppCustomReport& x, const Value& v) { x.SetColumnWidth(Num(v)); });
        r.Prop(
            "ColumnPositions",
            [host](TppCustomReport& x) {
                // The list is found again by the address of the position list, while its functions
                // go through the report, so edits pass through SetColumnPositions.
                TppCustomReport* rep = &x;
                return host->ListValue(
                    &x.ColumnPositions(), [rep] { return rep->ColumnPositions(); },
                    [rep](const QStringList& l) { rep->SetColumnPositions(l); });
            },
            [host](TppCustomReport& x, const Value& v) { x.SetColumnPositions(host->ListFromValue(v)); });
        r.Get("PageNo", [](TppCustomReport& x) { return x.PageNo(); });
        r.Get("PageCount", [](TppCustomReport& x) { return x.PageCount(); });
        r.Get("PageBottom", [](TppCustomReport& x) { return x.PageBottom(); });
        r.Get("DataPipeline", [](TppCustomReport& x) { return ReportObjectValue(x.DataPipeline()); });
        r.Get("TitleBand", [](TppCustomReport& x) { return ReportObjectValue(x.TitleBand()); });
        r.Get("HeaderBand", [](TppCustomReport& x) { return ReportObjectValue(x.HeaderBand()); });
        r.Get("DetailBand", [](TppCustomReport& x) { return ReportObjectValue(x.DetailBand()); });
        r.Get("SummaryBand", [](TppCustomReport& x) { return ReportObjectValue(x.SummaryBand()); });
        r.Get("FooterBand", [](TppCustomReport& x) { return ReportObjectValue(x.FooterBand()); });
        r.Method("FindComponent", 1, "aUserName: string", [](TppCustomReport& x, TatVirtualMachine& vm) {
            return ReportObjectValue(x.FindComponent(vm.GetInputArg(0).ToString()));
        });
        def("TppReport", "TppCustomReport");
        TReportBinder<TppChildReport> c{def("TppChildReport", "TppCustomReport")};
        c.Get("Parent", [](TppChildReport& x) { return ReportObjectValue(x.Parent()); });
    }

    // ---- pipelines ----
    {
        TatClass& cls = def("TppDataPipeline", "TObject");
        TReportBinder<TppDataPipeline> p{cls};
        // Shared by the method FieldValue and the indexed property. A misspelt field raises with
        // the pipeline's name as long as the pipeline declares fields; with none declared the
        // request goes through unchecked.
        auto fieldValue = [](TppDataPipeline& x, const QString& aField) {
            // A pipeline over a closed data set declares no fields: its
            // fields are not known, and it has no record to answer from.
            if (x.FieldCount() > 0 && x.IndexOfField(aField) < 0)
                throw Exception(QStringLiteral("Pipeline '%1' has no field '%2'").arg(x.UserName(), aField));
            return VariantToValue(x.GetFieldValue(aField));
        };
        p.Method("FieldValue", 1, "aFieldName: string", [fieldValue](TppDataPipeline& x, TatVirtualMachine& vm) {
            return fieldValue(x, vm.GetInputArg(0).ToString());
        });
        p.Indexed(
            "FieldValues", [fieldValue](TppDataPipeline& x, const Value& f) { return fieldValue(x, f.ToString()); },
            nullptr);
        // Lets event code write Customers['Name'] for Customers.FieldValues['Name'].
        cls.SetDefaultProperty(QStringLiteral("FieldValues"));
        p.Method("FieldExists", 1, "aFieldName: string", [](TppDataPipeline& x, TatVirtualMachine& vm) {
            return x.IndexOfField(vm.GetInputArg(0).ToString()) >= 0;
        });
        p.Get("UserName", [](TppDataPipeline& x) { return x.UserName(); });
        p.Get("RecordCount", [](TppDataPipeline& x) { return x.RecordCount(); });
        p.Get("RecordIndex", [](TppDataPipeline& x) { return x.RecordIndex(); });
        p.Get("Eof", [](TppDataPipeline& x) { return x.Eof(); });
        p.Get("FieldCount", [](TppDataPipeline& x) { return x.FieldCount(); });
        def("TppDBPipeline", "TppDataPipeline");
        def("TppJITPipeline", "TppDataPipeline");
    }
}

// Makes each function of the registry a global routine of the event code. A call collects the
// arguments and passes them to the registry by name, so the registry has to outlive the scripter.
void TReportScriptHost::TImpl::DefineFunctions(TatClass& aBlock, TraFunctionRegistry& aFunctions)
{
    using namespace reportscript;
    for (const QString& name : aFunctions.Names())
    {
        // Used during this loop only. The lambda captures the name and the kind but not this
        // pointer, so it does not depend on the signature staying where it is.
        const TraSignature* sig = aFunctions.SignatureOf(name);
        TraFunctionRegistry* registry = &aFunctions;
        const bool isFunction = sig->IsFunction;
        aBlock.DefineMethod(
            name, static_cast<int>(sig->Params.size()), isFunction, QString(),
            [registry, name, isFunction](TatVirtualMachine& vm) {
                std::vector<Value> args;
                args.reserve(static_cast<std::size_t>(vm.InputArgCount()));
                for (int i = 0; i < vm.InputArgCount(); ++i)
                    args.push_back(vm.GetInputArg(i));
                const Value r = registry->Call(name, args);
                // The registry answers a Value for procedures as well; it is dropped, as a
                // procedure has no place for a result.
                if (isFunction)
                    vm.ReturnOutputArg(r);
            },
            false, 0, sig->ParamText);
    }
}

// ---------------------------------------------------------------------------
// the program

namespace reportscript {

// Every report object with event code or a user name, reports first, then
// their groups, bands and components in band order; a sub-report's child
// report follows the sub-report.
void CollectObjects(TppCustomReport& aReport, std::vector<TppCommunicator*>& aOut, QSet<const void*>& aSeen)
{
    // Drops nulls and repeats. The set is shared with the recursive calls, so an object that can
    // be reached in two ways appears once, at its first place. That order matters later: the first
    // object with a name gets the global variable.
    auto add = [&](TppCommunicator* c) {
        if (c && !aSeen.contains(c))
        {
            aSeen.insert(c);
            aOut.push_back(c);
        }
    };
    add(&aReport);
    for (TppGroup* g : aReport.Groups())
        add(g);
    auto addBand = [&](TppBand* b) {
        if (!b || aSeen.contains(b))
            return;
        add(b);
        for (TppComponent* c : b->Objects())
        {
            add(c);
            // The child report is walked at once, before the next component of the band, which
            // puts it and its objects right behind the sub-report.
            if (auto* sub = dynamic_cast<TppSubReport*>(c))
                CollectObjects(sub->ChildReport(), aOut, aSeen);
        }
    };
    for (TppBand* b : aReport.Bands())
        addBand(b);
    // Reaches group bands that Bands() did not list; those already seen are passed over by addBand
    // together with their components.
    for (TppGroup* g : aReport.Groups())
    {
        addBand(g->HeaderBand());
        addBand(g->FooterBand());
    }
}

// The name used in error texts and segments; objects without a user name appear under their class
// name.
QString EventObjectName(const TppCommunicator& aObject)
{
    return aObject.UserName().isEmpty() ? aObject.ClassName() : aObject.UserName();
}

// True just for OnCalc of a TppVariable, which works on the variable's value. An event called
// OnCalc on another object runs without an argument.
bool PassesValue(const TppCommunicator& aObject, const QString& aEvent)
{
    return aEvent.compare(QLatin1String("OnCalc"), Qt::CaseInsensitive) == 0 &&
           dynamic_cast<const TppVariable*>(&aObject) != nullptr;
}

// The report whose sub-report holds aReport; nullptr for the main report.
TppCustomReport* EnclosingReport(const TppCustomReport& aReport)
{
    // A child report's parent is the sub-report that holds it, and the report of that sub-report
    // is the next one outward.
    const auto* child = dynamic_cast<const TppChildReport*>(&aReport);
    return child && child->Parent() ? child->Parent()->Report() : nullptr;
}

// True when aObject belongs to aReport or to a report nested in it.
bool WithinReport(const TppCommunicator& aObject, const TppCustomReport* aReport)
{
    // Climbs from the object's own report outward, so depth does not matter: an object two
    // sub-reports down is within its own report, the one around it and the main report.
    for (const TppCustomReport* r = aObject.Report(); r; r = EnclosingReport(*r))
        if (r == aReport)
            return true;
    return false;
}

// Of the objects answering to one name (in the program's order), the one
// event code of aObject means: the nearest, looked for in aObject's own
// report with its sub-reports first, then in each report around it. A
// print run puts many templates side by side, whose objects may share
// names; each template's code speaks of its own objects.
TppCommunicator* NearestNamed(const TppCommunicator& aObject, const std::vector<TppCommunicator*>& aNamed)
{
    // With sub-reports A and B that both hold lblName, code in B starts with B: A's label is not
    // within B, so B's own is taken. Code in the main report finds both within it and gets the one
    // that comes first in the program's order.
    for (const TppCustomReport* r = aObject.Report(); r; r = EnclosingReport(*r))
        for (TppCommunicator* candidate : aNamed)
            if (WithinReport(*candidate, r))
                return candidate;
    // Reached when no candidate lies in a report around the object; aNamed must therefore not be
    // empty.
    return aNamed.front();
}

int CountRows(const QString& aText)
{
    // A text without a line break is one row, and a break at the end counts one more, empty row.
    return static_cast<int>(aText.count(QLatin1Char('\n'))) + 1;
}

}   // namespace reportscript

TReportScriptHost::TReportScriptHost(const QString& aReportID, TraFunctionRegistry& aFunctions)
    : FReportID(aReportID), FFunctions(aFunctions), d(std::make_unique<TImpl>())
{}

// Defined here, where TImpl is complete, because unique_ptr needs the full type to delete it.
TReportScriptHost::~TReportScriptHost() = default;

// False before the first Prepare and after a failed compilation.
bool TReportScriptHost::Prepared() const
{
    return d->Scripter && d->Scripter->Compiled();
}

QString TReportScriptHost::ProgramText() const
{
    return d->Program;
}

// Builds, compiles and binds the program for one report. It throws EReportError when the code does
// not compile or an event's routine is missing. The host then keeps plain pointers to the report's
// objects and registers the named pipelines with the scripter, so they have to exist while events
// run.
void TReportScriptHost::Prepare(TppReport& aReport, const std::vector<TppDataPipeline*>& aPipelines)
{
    using namespace reportscript;
    // Nothing of an earlier report runs once this one is being prepared,
    // also when preparing fails.
    d->Handlers.clear();
    d->HandlerIndex.clear();

    // ---- the program text and its map back to the templates' texts ----
    std::vector<TppCommunicator*> objects;
    QSet<const void*> seen;
    CollectObjects(aReport, objects, seen);

    QString program;
    // The program row at which the next appended text will start. A segment has to be recorded
    // just before its text is appended, when this is still the row of its first line.
    int row = 1;
    std::vector<TImpl::TSegment> segments;
    std::vector<TImpl::THandler> handlers;
    // The program must grow through this function alone, as it also moves row on. A text of 3
    // lines with a closing break, appended at row 1, leaves row at 4.
    auto append = [&](const QString& aText) {
        program += aText;
        row += static_cast<int>(aText.count(QLatin1Char('\n')));
    };
    // The global code of the main report and its nested ones comes before the event handlers, as
    // Pascal needs a routine or variable declared before it is used.
    for (TppCommunicator* o : objects)
        if (auto* r = dynamic_cast<TppCustomReport*>(o); r && !r->GlobalCode().trimmed().isEmpty())
        {
            segments.push_back(
                {row, CountRows(r->GlobalCode()), QStringLiteral("%1: global code").arg(EventObjectName(*r))});
            append(r->GlobalCode() + QLatin1Char('\n'));
        }
    // Numbers the generated routines. It runs over the whole program and not per object, so the
    // names stay unique across nested reports.
    int n = 0;
    for (TppCommunicator* o : objects)
        for (const auto& [event, code] : o->Events().Items())
        {
            if (code.trimmed().isEmpty())
                continue;
            TImpl::THandler h;
            h.Object = o;
            h.Event = event;
            // Decided before the form of the code is known, so a whole routine the user wrote for
            // OnCalc is called with one argument as well.
            h.PassesValue = PassesValue(*o, event);
            // RunEvent builds the same text from the same parts for the running event, and
            // ErrorText compares the two; a change to this format has to be made in both places.
            const QString where = EventObjectName(*o) + QLatin1Char('.') + event;
            // The end of the first word, behind which a whole routine's name is looked for:
            // "procedure DoPrint;" gives 9 here and DoPrint as the routine.
            int wordEnd = 0;
            // In lower case because Pascal keywords may be written in any case.
            const QString first = FirstWord(code, &wordEnd).toLower();
            // The trimmed copy only serves to look at the last character. The program gets the
            // untrimmed code, so that rows and columns match what the user sees.
            QString text = code.trimmed();
            if (first == QLatin1String("procedure") || first == QLatin1String("function"))
            {
                // A whole routine: it is the handler.
                h.Routine = FirstWord(code.mid(wordEnd));
                segments.push_back({row, CountRows(code), where});
                append(code + QLatin1Char('\n'));
            }
            else
            {
                h.Routine = QStringLiteral("__ev%1").arg(++n);
                // The generated heading takes one row of its own, ahead of the segment. For OnCalc
                // the value is a var parameter, so an assignment to Value in the code comes back
                // to RunEvent.
                const QString header =
                    QStringLiteral("procedure %1%2;\n")
                        .arg(h.Routine, h.PassesValue ? QStringLiteral("(var Value: Variant)") : QString());
                append(header);
                // A text ending in "end." ends its handler with "end;".
                QString body = code;
                // One character replaces another in place, so the code keeps its rows and columns.
                if (text.endsWith(QLatin1Char('.')))
                    body[body.lastIndexOf(QLatin1Char('.'))] = QLatin1Char(';');
                // Code that opens with declarations brings its own begin and end, which fit
                // straight under the generated heading; a "begin" put before "var" would not be
                // valid Pascal.
                if (first == QLatin1String("var") || first == QLatin1String("const"))
                {
                    segments.push_back({row, CountRows(code), where});
                    append(body + QLatin1Char('\n'));
                    // A missing final semicolon goes on a row of its own behind the text, the one
                    // extra row that ErrorText still counts to the segment.
                    if (!body.trimmed().endsWith(QLatin1Char(';')))
                        append(QStringLiteral(";\n"));
                }
                else
                {
                    // Bare statements are wrapped. If the heading falls on row 5, "begin" is row
                    // 6, a one-line text is row 7 and the segment starts there, "end;" is row 8
                    // and the next text starts at row 9.
                    append(QStringLiteral("begin\n"));
                    segments.push_back({row, CountRows(code), where});
                    append(body + QStringLiteral("\nend;\n"));
                }
            }
            handlers.push_back(h);
        }

    // ---- names: report objects first, then pipelines, then "Report" ----
    QStringList bound;
    // Names are compared in lower case, as Pascal does. "report" is taken from the start because
    // it always stands for the main report.
    QSet<QString> taken{QStringLiteral("report")};
    std::vector<std::pair<QString, TppCommunicator*>> objectNames;
    // Keeps all objects with a usable name and not just the first, in program order, which is the
    // order NearestNamed expects.
    QHash<QString, std::vector<TppCommunicator*>> sharedNames;   // by lower-case name
    for (TppCommunicator* o : objects)
    {
        const QString& name = o->UserName();
        if (!IsIdentifier(name) || name.compare(QLatin1String("report"), Qt::CaseInsensitive) == 0)
            continue;
        sharedNames[name.toLower()].push_back(o);
        // The first object with a name gets the global variable. Later ones with the same name are
        // reached by switching that variable before an event runs.
        if (!taken.contains(name.toLower()))
        {
            taken.insert(name.toLower());
            objectNames.emplace_back(name, o);
            bound << name;
        }
    }
    std::vector<std::pair<QString, TppDataPipeline*>> pipelineNames;
    // A pipeline that shares its name with a report object, or with an earlier pipeline, is not
    // bound and cannot be reached by name.
    for (TppDataPipeline* p : aPipelines)
        if (p && IsIdentifier(p->UserName()) && !taken.contains(p->UserName().toLower()))
        {
            taken.insert(p->UserName().toLower());
            pipelineNames.emplace_back(p->UserName(), p);
            bound << QLatin1Char('@') + p->UserName();
        }

    // ---- compile when the program or its names changed ----
    // The compiled program is kept for the same code and names, also when
    // the template was loaded again into another report object: handlers
    // and names are bound to the objects of this report below.
    const bool reuse = d->Scripter && d->Scripter->Compiled() && d->Program == program && d->Bound == bound &&
                       d->Generation == FFunctions.Generation();
    // Done for a reused program too, as the handles of the earlier report must go. It has to stand
    // before the registrations below, which it would otherwise undo.
    d->ForgetAll();
    if (!reuse)
    {
        // The old scripter is gone before the new one is built, so the two do not exist side by
        // side.
        d->Scripter.reset();
        d->Scripter = std::make_unique<TatScripter>();
        for (const char* lib : {"SysUtils", "Math", "StrUtils", "DateUtils", "Classes"})
            d->Scripter->AddLibrary(QLatin1String(lib));
        d->Scripter->AddLibrary(std::make_unique<TatReportLibrary>(d->Scripter.get(), d.get(), &FFunctions));
    }
    // Every object of the report is registered, so that template functions
    // and event code reach the same objects, and forgotten again later.
    for (TppCommunicator* o : objects)
    {
        // Noted before it is registered, so that ForgetAll covers it even if a later step throws.
        d->Communicators.push_back(o);
        ReportObjectValue(o);
        if (auto* c = dynamic_cast<TppComponent*>(o))
            d->FontValue(c->Font());
    }
    // On a reused program the same names are given handles to this report's objects; the equal
    // Bound lists guarantee that the names match those compiled in.
    for (const auto& [name, o] : objectNames)
        d->Scripter->AddObject(name, ReportObjectValue(o).AsObject());
    for (const auto& [name, p] : pipelineNames)
        d->Scripter->AddObject(name, ReportObjectValue(p).AsObject());
    d->Scripter->AddObject(QStringLiteral("Report"), ReportObjectValue(&aReport).AsObject());

    // Stored before compiling, so they describe the new text even when it fails. A failed program
    // is still not reused, since reuse also asks for Compiled().
    d->Program = program;
    d->Bound = bound;
    // Has to be in place before Compile, because ErrorText uses it to place a compile error in the
    // user's text.
    d->Segments = std::move(segments);
    d->Generation = FFunctions.Generation();
    if (!reuse)
    {
        d->Scripter->SetSourceCode(program);
        // Counts attempts, so a compilation that fails is included.
        ++FCompileCount;
        if (!d->Scripter->Compile())
        {
            const script::TatScriptErrorInfo& e = d->Scripter->LastError();
            const QString message = ErrorText(e.Message, e.Row, e.Col);
            throw EReportError(message);
        }
        // The global code's variables as compiled: every print run of the
        // report starts from them.
        d->InitialGlobals.clear();
        // Bound names are variables as well, but they hold handles that each Prepare sets anew.
        // Saving them would put handles of an earlier report back when the program is reused.
        QSet<QString> names{QStringLiteral("report")};
        // The "@" that marks a pipeline in Bound is not part of the variable's name and has to be
        // taken off.
        for (const QString& b : bound)
            names.insert(b.startsWith(QLatin1Char('@')) ? b.mid(1).toLower() : b.toLower());
        for (const QString& v : d->Scripter->VariableNames())
            if (!names.contains(v.toLower()))
            {
                const int slot = d->Scripter->FindVariable(v);
                d->InitialGlobals.emplace_back(slot, d->Scripter->GetVariable(slot));
            }
    }
    else
    {
        // Undoes what the events of the last run left in the global variables. A counter that
        // started at 0 and ended at 12 starts at 0 again, although nothing is compiled.
        for (const auto& [slot, value] : d->InitialGlobals)
            d->Scripter->SetVariable(slot, value);
    }
    for (TImpl::THandler& h : handlers)
    {
        // Looked up for new and reused programs alike, since the handlers are built afresh in each
        // Prepare.
        h.RoutineIndex = d->Scripter->FindRoutine(h.Routine);
        // Throwing here leaves the host without handlers, as they were cleared at the start and
        // the new ones are installed only after this loop.
        if (h.RoutineIndex < 0)
            throw EReportError(QStringLiteral("Report %1: %2.%3: the code declares no routine \"%4\"")
                                   .arg(FReportID, EventObjectName(*h.Object), h.Event, h.Routine));
        // Names with a single owner are bound once and for all above. For a shared name each
        // handler notes the variable's slot and the object its own code means; the name is in
        // lower case here, so the lookup has to ignore case.
        for (const auto& [name, named] : sharedNames.asKeyValueRange())
            if (named.size() > 1)
                h.ScopedNames.emplace_back(d->Scripter->FindVariable(name), NearestNamed(*h.Object, named));
    }
    d->Handlers = std::move(handlers);
    d->HandlerIndex.clear();
    // The index refers to positions in Handlers, so it has to be rebuilt whenever that vector is
    // replaced.
    for (int i = 0; i < static_cast<int>(d->Handlers.size()); ++i)
        d->HandlerIndex.insert({d->Handlers[i].Object, d->Handlers[i].Event.toLower()}, i);
}

// Turns a program row into the place a user knows. aRunning names the event being executed and is
// empty for compile errors; it changes the wording when the error lies in a different text from
// the event's own.
QString TReportScriptHost::ErrorText(const QString& aMessage, int aRow, int aCol, const QString& aRunning) const
{
    for (const TImpl::TSegment& s : d->Segments)
        if (aRow >= s.FirstRow && aRow < s.FirstRow + s.Rows + 1)
        {
            // An error at the row after a text (its closing) is its last line.
            const int line = std::min(aRow - s.FirstRow + 1, s.Rows);
            if (aRunning.isEmpty() || aRunning == s.Where)
                return QStringLiteral("Report %1: %2: %3 (line %4, column %5)")
                    .arg(FReportID, s.Where, aMessage)
                    .arg(line)
                    .arg(aCol);
            // The event called a routine of the global code (or of another
            // event's text): the event comes first, where the error is after.
            return QStringLiteral("Report %1: %2: %3 (%4, line %5, column %6)")
                .arg(FReportID, aRunning, aMessage, s.Where)
                .arg(line)
                .arg(aCol);
        }
    // No text covers the row, as with an error in a generated heading, so no line is given; the
    // event is still named when one was running.
    if (!aRunning.isEmpty())
        return QStringLiteral("Report %1: %2: %3").arg(FReportID, aRunning, aMessage);
    return QStringLiteral("Report %1: %2").arg(FReportID, aMessage);
}

// Runs one event's code and returns quietly when the object has none for it. Errors in the script
// come out as EReportError with the report, the event and the line in the user's text.
void TReportScriptHost::RunEvent(TppCommunicator& aObject, const QString& aEvent)
{
    using namespace reportscript;
    if (!aObject.Events().HasCode(aEvent))
        return;
    // Tested after the check for code, so a report without event code can print without Prepare
    // having been called.
    if (!Prepared())
        throw EReportError(QStringLiteral("Report %1: %2.%3: the event code was not prepared")
                               .arg(FReportID, EventObjectName(aObject), aEvent));
    const TImpl::THandler* handler = nullptr;
    // Missing when the object was not part of the report at the last Prepare or got this event's
    // code afterwards; the code is then refused instead of being skipped.
    const int index = d->HandlerIndex.value({&aObject, aEvent.toLower()}, -1);
    if (index >= 0)
        handler = &d->Handlers[static_cast<std::size_t>(index)];
    if (!handler)
        throw EReportError(QStringLiteral("Report %1: %2.%3: the event code was not prepared")
                               .arg(FReportID, EventObjectName(aObject), aEvent));
    std::vector<Value> args;
    // Null for handlers without a value, in which case the argument list stays empty and nothing
    // is stored back at the end.
    auto* variable = handler->PassesValue ? dynamic_cast<TppVariable*>(&aObject) : nullptr;
    if (variable)
        args.push_back(VariantToValue(variable->Value()));
    // Set before each run, because the previous event may have left these variables on another
    // template's objects. Every handler lists the same shared names, so none keeps an object
    // chosen for someone else.
    for (const auto& [slot, object] : handler->ScopedNames)
        d->Scripter->SetVariable(slot, ReportObjectValue(object));
    try
    {
        // args is handed over by the caller's own vector: the var parameter's final value is read
        // from it after the call.
        d->Scripter->ExecuteSubroutine(handler->RoutineIndex, args);
    }
    catch (const script::EScriptError& e)
    {
        // Only script errors are rewritten; other exceptions pass through as they are. The
        // position is the row where the script failed, which may lie in a global routine the event
        // called.
        throw EReportError(
            ErrorText(e.Message(), e.Row(), e.Col(), EventObjectName(aObject) + QLatin1Char('.') + handler->Event));
    }
    // Reached only when the code ran to its end, so an OnCalc that fails leaves the variable's
    // value to what it was apart from any direct changes by the code.
    if (variable)
        variable->SetValue(ValueToVariant(args.front()));
}
