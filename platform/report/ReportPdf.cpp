#include "platform/report/ReportPdf.h"

#include "platform/report/ReportDisplayList.h"

#include <QBuffer>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <map>

namespace {

[[noreturn]] void PdfStructureError(const QString& aWhat)
{
    throw EReportPdfError(QStringLiteral("The PDF file's structure cannot be read: %1.").arg(aWhat));
}

// ---------------------------------------------------------------------------
// Reading the objects an update needs: the cross-reference table, the
// trailer, the catalog, the page tree and the Info dictionary.

struct TPdfValue
{
    enum TKind
    {
        Other,   // number, string, name, Boolean, null: kept as written
        PdfRef,
        Array,
        Dict
    };
    TKind Kind = Other;
    QByteArray Raw;   // the value as written
    int RefNumber = -1;
    QList<TPdfValue> Items;
    QList<std::pair<QByteArray, TPdfValue>> Entries;   // names without '/'

    const TPdfValue* Find(const QByteArray& aKey) const
    {
        for (const auto& e : Entries)
            if (e.first == aKey)
                return &e.second;
        return nullptr;
    }
};

bool PdfIsWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool PdfIsDelimiter(char c)
{
    return PdfIsWhite(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

class TPdfParser
{
public:
    TPdfParser(const QByteArray& aData, qsizetype aPos) : FData(aData), FPos(aPos) {}

    qsizetype Pos() const { return FPos; }

    void SkipWhite()
    {
        while (FPos < FData.size())
        {
            const char c = FData[FPos];
            if (PdfIsWhite(c))
                ++FPos;
            else if (c == '%')
            {
                while (FPos < FData.size() && FData[FPos] != '\n' && FData[FPos] != '\r')
                    ++FPos;
            }
            else
                break;
        }
    }

    QByteArray Token()
    {
        SkipWhite();
        const qsizetype start = FPos;
        while (FPos < FData.size() && !PdfIsDelimiter(FData[FPos]))
            ++FPos;
        return FData.mid(start, FPos - start);
    }

    bool Integer(qint64& aValue)
    {
        const qsizetype save = FPos;
        const QByteArray t = Token();
        bool ok = false;
        aValue = t.toLongLong(&ok);
        if (!ok || t.isEmpty() || t.size() > 12)
        {
            FPos = save;
            return false;
        }
        return true;
    }

    bool Keyword(const char* aWord)
    {
        const qsizetype save = FPos;
        if (Token() == aWord)
            return true;
        FPos = save;
        return false;
    }

    TPdfValue Value(int aDepth = 0)
    {
        if (aDepth > 32)
            PdfStructureError(QStringLiteral("objects nested too deeply"));
        SkipWhite();
        if (FPos >= FData.size())
            PdfStructureError(QStringLiteral("an object ends early"));
        const qsizetype start = FPos;
        TPdfValue v;
        const char c = FData[FPos];
        if (c == '<' && FPos + 1 < FData.size() && FData[FPos + 1] == '<')
        {
            FPos += 2;
            v.Kind = TPdfValue::Dict;
            for (;;)
            {
                SkipWhite();
                if (FPos + 1 < FData.size() && FData[FPos] == '>' && FData[FPos + 1] == '>')
                {
                    FPos += 2;
                    break;
                }
                if (FPos >= FData.size() || FData[FPos] != '/')
                    PdfStructureError(QStringLiteral("a dictionary key is missing"));
                ++FPos;
                const QByteArray key = Token();
                v.Entries.append({key, Value(aDepth + 1)});
            }
        }
        else if (c == '[')
        {
            ++FPos;
            v.Kind = TPdfValue::Array;
            for (;;)
            {
                SkipWhite();
                if (FPos >= FData.size())
                    PdfStructureError(QStringLiteral("an array ends early"));
                if (FData[FPos] == ']')
                {
                    ++FPos;
                    break;
                }
                v.Items.append(Value(aDepth + 1));
            }
        }
        else if (c == '(')
        {
            int depth = 0;
            for (; FPos < FData.size(); ++FPos)
            {
                const char d = FData[FPos];
                if (d == '\\')
                    ++FPos;
                else if (d == '(')
                    ++depth;
                else if (d == ')' && --depth == 0)
                {
                    ++FPos;
                    break;
                }
            }
            if (depth != 0)
                PdfStructureError(QStringLiteral("a string ends early"));
        }
        else if (c == '<')
        {
            const qsizetype end = FData.indexOf('>', FPos);
            if (end < 0)
                PdfStructureError(QStringLiteral("a string ends early"));
            FPos = end + 1;
        }
        else if (c == '/')
        {
            ++FPos;
            Token();
        }
        else
        {
            qint64 number = 0;
            if (Integer(number))
            {
                // "n g R" is a reference.
                const qsizetype afterNumber = FPos;
                qint64 generation = 0;
                if (Integer(generation) && Keyword("R"))
                {
                    v.Kind = TPdfValue::PdfRef;
                    v.RefNumber = static_cast<int>(std::clamp<qint64>(number, -1, 0x7FFFFFFF));
                }
                else
                    FPos = afterNumber;
            }
            else if (Token().isEmpty())
                PdfStructureError(QStringLiteral("an unexpected character"));
        }
        v.Raw = FData.mid(start, FPos - start).trimmed();
        return v;
    }

private:
    const QByteArray& FData;
    qsizetype FPos;
};

class TPdfFile
{
public:
    explicit TPdfFile(const QByteArray& aData) : FData(aData) { ReadTrailers(); }

    const TPdfValue& Trailer() const { return FTrailer; }
    qint64 LastXref() const { return FLastXref; }
    int Size() const { return FSize; }

    // The dictionary of object aNumber.
    TPdfValue Object(int aNumber) const
    {
        const auto it = FOffsets.constFind(aNumber);
        if (it == FOffsets.constEnd())
            PdfStructureError(QStringLiteral("object %1 is not in the cross-reference table").arg(aNumber));
        TPdfParser p(FData, *it);
        qint64 number = 0, generation = 0;
        if (!p.Integer(number) || number != aNumber || !p.Integer(generation) || !p.Keyword("obj"))
            PdfStructureError(QStringLiteral("object %1 is not where the table says").arg(aNumber));
        return p.Value();
    }

    // The page objects in the page tree's order.
    QList<int> Pages(int aPagesRef) const
    {
        QList<int> pages;
        QSet<int> seen;
        CollectPages(aPagesRef, pages, seen, 0);
        return pages;
    }

private:
    void ReadTrailers()
    {
        const qsizetype at = FData.lastIndexOf("startxref");
        if (at < 0)
            PdfStructureError(QStringLiteral("no startxref"));
        TPdfParser p(FData, at + 9);
        if (!p.Integer(FLastXref) || FLastXref < 0 || FLastXref >= FData.size())
            PdfStructureError(QStringLiteral("the startxref offset is damaged"));
        // The newest section first; entries of newer sections win.
        qint64 xref = FLastXref;
        QSet<qint64> visited;
        bool first = true;
        while (xref >= 0)
        {
            if (visited.contains(xref) || visited.size() > 64)
                PdfStructureError(QStringLiteral("the cross-reference sections loop"));
            visited.insert(xref);
            const TPdfValue trailer = ReadXref(xref);
            if (first)
            {
                FTrailer = trailer;
                first = false;
            }
            const TPdfValue* prev = trailer.Find("Prev");
            xref = prev ? prev->Raw.toLongLong() : -1;
            if (prev && (xref < 0 || xref >= FData.size()))
                PdfStructureError(QStringLiteral("the Prev offset is damaged"));
        }
        const TPdfValue* size = FTrailer.Find("Size");
        bool ok = false;
        FSize = size ? size->Raw.toInt(&ok) : 0;
        if (!ok || FSize <= 0)
            PdfStructureError(QStringLiteral("the trailer has no Size"));
    }

    TPdfValue ReadXref(qint64 aOffset)
    {
        TPdfParser p(FData, aOffset);
        if (!p.Keyword("xref"))
            PdfStructureError(
                QStringLiteral("no cross-reference table at offset %1 (a stream is not read)").arg(aOffset));
        for (;;)
        {
            if (p.Keyword("trailer"))
                break;
            qint64 start = 0, count = 0;
            if (!p.Integer(start) || !p.Integer(count) || start < 0 || count < 0 || count > 10000000 ||
                count * 18 > FData.size() - p.Pos())
                PdfStructureError(QStringLiteral("a cross-reference subsection is damaged"));
            for (qint64 i = 0; i < count; ++i)
            {
                qint64 offset = 0, generation = 0;
                if (!p.Integer(offset) || !p.Integer(generation))
                    PdfStructureError(QStringLiteral("a cross-reference entry is damaged"));
                const QByteArray kind = p.Token();
                const int number = static_cast<int>(start + i);
                if (kind == "n" && !FOffsets.contains(number) && offset >= 0 && offset < FData.size())
                    FOffsets.insert(number, offset);
                else if (kind != "n" && kind != "f")
                    PdfStructureError(QStringLiteral("a cross-reference entry is damaged"));
            }
        }
        TPdfValue trailer = p.Value();
        if (trailer.Kind != TPdfValue::Dict)
            PdfStructureError(QStringLiteral("the trailer is no dictionary"));
        return trailer;
    }

    void CollectPages(int aRef, QList<int>& aPages, QSet<int>& aSeen, int aDepth) const
    {
        if (aDepth > 32 || aSeen.contains(aRef))
            PdfStructureError(QStringLiteral("the page tree loops"));
        aSeen.insert(aRef);
        const TPdfValue node = Object(aRef);
        const TPdfValue* type = node.Find("Type");
        if (type && type->Raw == "/Page")
        {
            aPages << aRef;
            return;
        }
        const TPdfValue* kids = node.Find("Kids");
        if (!kids || kids->Kind != TPdfValue::Array)
            PdfStructureError(QStringLiteral("a page tree node has no Kids"));
        for (const TPdfValue& kid : kids->Items)
        {
            if (kid.Kind != TPdfValue::PdfRef)
                PdfStructureError(QStringLiteral("a page tree node has a kid that is no reference"));
            CollectPages(kid.RefNumber, aPages, aSeen, aDepth + 1);
        }
    }

    const QByteArray& FData;
    QHash<int, qint64> FOffsets;
    TPdfValue FTrailer;
    qint64 FLastXref = 0;
    int FSize = 0;
};

// ---------------------------------------------------------------------------
// Writing the update

// A text string: literal when printable ASCII, else UTF-16BE with its byte
// order mark, in hex.
QByteArray PdfString(const QString& aText)
{
    bool ascii = true;
    for (QChar c : aText)
        if (c.unicode() < 32 || c.unicode() > 126)
            ascii = false;
    if (ascii)
    {
        QByteArray s("(");
        for (QChar c : aText)
        {
            const char b = static_cast<char>(c.unicode());
            if (b == '(' || b == ')' || b == '\\')
                s += '\\';
            s += b;
        }
        return s + ')';
    }
    QByteArray s("<FEFF");
    for (QChar c : aText)
        s += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return s + '>';
}

QByteArray PdfRef(int aNumber)
{
    return QByteArray::number(aNumber) + " 0 R";
}

QByteArray PdfNumber(double aValue)
{
    return QByteArray::number(aValue, 'f', 2);
}

QByteArray PdfDict(const QList<std::pair<QByteArray, QByteArray>>& aEntries)
{
    QByteArray s("<<");
    for (const auto& e : aEntries)
        s += " /" + e.first + ' ' + e.second;
    return s + " >>";
}

}   // namespace

QByteArray AddPdfInfoAndOutline(const QByteArray& aPdf, const TReportDocument& aDocument)
{
    const TPdfFile file(aPdf);
    const TPdfValue* rootRef = file.Trailer().Find("Root");
    if (!rootRef || rootRef->Kind != TPdfValue::PdfRef)
        PdfStructureError(QStringLiteral("the trailer names no catalog"));
    const TPdfValue catalog = file.Object(rootRef->RefNumber);
    if (catalog.Kind != TPdfValue::Dict)
        PdfStructureError(QStringLiteral("the catalog is no dictionary"));
    const TPdfValue* pagesRef = catalog.Find("Pages");
    if (!pagesRef || pagesRef->Kind != TPdfValue::PdfRef)
        PdfStructureError(QStringLiteral("the catalog names no page tree"));
    const QList<int> pages = file.Pages(pagesRef->RefNumber);

    int next = file.Size();
    std::map<int, QByteArray> objects;

    // Info: Qt's entries kept (creator, producer, date), the five set.
    const TPdfValue* infoRef = file.Trailer().Find("Info");
    const int infoNumber = infoRef && infoRef->Kind == TPdfValue::PdfRef ? infoRef->RefNumber : next++;
    QList<std::pair<QByteArray, QByteArray>> info;
    const std::pair<const char*, QString> fields[] = {{"Title", aDocument.Title()},
                                                      {"Author", aDocument.Author()},
                                                      {"Subject", aDocument.Subject()},
                                                      {"Keywords", aDocument.Keywords()},
                                                      {"Stamp", aDocument.Stamp()}};
    if (infoRef && infoRef->Kind == TPdfValue::PdfRef)
    {
        const TPdfValue old = file.Object(infoNumber);
        for (const auto& e : old.Entries)
        {
            const bool replaced = std::any_of(std::begin(fields), std::end(fields),
                                              [&](const auto& f) { return e.first == f.first && !f.second.isEmpty(); });
            if (!replaced)
                info.append({e.first, e.second.Raw});
        }
    }
    for (const auto& f : fields)
        if (!f.second.isEmpty())
            info.append({f.first, PdfString(f.second)});
    objects[infoNumber] = PdfDict(info);

    // The outline: one item per bookmark whose page exists.
    std::vector<const TReportBookmark*> marks;
    for (const TReportBookmark& b : aDocument.Bookmarks())
        if (b.PageIndex >= 0 && b.PageIndex < pages.size())
            marks.push_back(&b);
    QList<std::pair<QByteArray, QByteArray>> root;
    for (const auto& e : catalog.Entries)
        if (e.first != "Outlines" && e.first != "PageMode")
            root.append({e.first, e.second.Raw});
    if (!marks.empty())
    {
        const int outline = next++;
        const int first = next;
        next += static_cast<int>(marks.size());
        for (int i = 0; i < static_cast<int>(marks.size()); ++i)
        {
            const TReportBookmark& b = *marks[static_cast<std::size_t>(i)];
            const double height =
                b.PageIndex < aDocument.PageCount() ? aDocument.Page(b.PageIndex).Size().height() : 792;
            QList<std::pair<QByteArray, QByteArray>> item{
                {"Title", PdfString(b.Title)},
                {"Parent", PdfRef(outline)},
                {"Dest",
                 "[" + PdfRef(pages[b.PageIndex]) + " /XYZ 0 " + PdfNumber(std::max(0.0, height - b.Top)) + " null]"}};
            if (i > 0)
                item.append({"Prev", PdfRef(first + i - 1)});
            if (i + 1 < static_cast<int>(marks.size()))
                item.append({"Next", PdfRef(first + i + 1)});
            objects[first + i] = PdfDict(item);
        }
        objects[outline] = PdfDict({{"Type", "/Outlines"},
                                    {"First", PdfRef(first)},
                                    {"Last", PdfRef(first + static_cast<int>(marks.size()) - 1)},
                                    {"Count", QByteArray::number(qsizetype(marks.size()))}});
        root.append(std::pair<QByteArray, QByteArray>("Outlines", PdfRef(outline)));
        root.append(std::pair<QByteArray, QByteArray>("PageMode", "/UseOutlines"));
    }
    objects[rootRef->RefNumber] = PdfDict(root);

    // The objects, their cross-reference section and the new trailer.
    QByteArray out = aPdf;
    if (!out.endsWith('\n'))
        out += '\n';
    std::map<int, qsizetype> offsets;
    for (const auto& [number, body] : objects)
    {
        offsets[number] = out.size();
        out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n";
    for (auto it = offsets.begin(); it != offsets.end();)
    {
        auto end = it;
        int count = 0;
        while (end != offsets.end() && end->first == it->first + count)
        {
            ++end;
            ++count;
        }
        out += QByteArray::number(it->first) + ' ' + QByteArray::number(count) + '\n';
        for (; it != end; ++it)
            out += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n\r\n";
    }
    QList<std::pair<QByteArray, QByteArray>> trailer{{"Size", QByteArray::number(std::max(next, file.Size()))},
                                                     {"Root", PdfRef(rootRef->RefNumber)},
                                                     {"Info", PdfRef(infoNumber)},
                                                     {"Prev", QByteArray::number(file.LastXref())}};
    if (const TPdfValue* id = file.Trailer().Find("ID"))
        trailer.append({"ID", id->Raw});
    out += "trailer\n" + PdfDict(trailer) + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

namespace {

QByteArray PdfBytes(const TReportDocument& aDocument)
{
    const auto layoutOf = [&](int aPage) {
        const QSizeF size = aDocument.Page(aPage).Size();
        return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
    };
    QByteArray raw;
    {
        QBuffer buffer(&raw);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(aDocument.Title());
        if (!aDocument.Creator().isEmpty())
            writer.setCreator(aDocument.Creator());
        writer.setPageLayout(layoutOf(0));
        QPainter painter;
        if (!painter.begin(&writer))
            throw EReportPdfError(QStringLiteral("The PDF writer could not start."));
        // Pictures keep their pixels (charts and text in bitmaps blur as
        // JPEG).
        painter.setRenderHint(QPainter::LosslessImageRendering);
        for (int i = 0; i < aDocument.PageCount(); ++i)
        {
            if (i > 0)
            {
                writer.setPageLayout(layoutOf(i));
                writer.newPage();
            }
            aDocument.PaintPage(i, painter);
        }
        painter.end();
    }
    return AddPdfInfoAndOutline(raw, aDocument);
}

}   // namespace

QByteArray ReportPdfBytes(const TReportDocument& aDocument)
{
    if (aDocument.PageCount() == 0)
        throw EReportPdfError(QStringLiteral("The report has no pages to write."));
    try
    {
        return PdfBytes(aDocument);
    }
    catch (const std::bad_alloc&)
    {
        throw EReportPdfError(QStringLiteral("There was not enough memory to write the report as PDF. Close other "
                                             "programs or print fewer pages at once, and try again."));
    }
}

void WriteReportPdf(const TReportDocument& aDocument, QIODevice& aDevice)
{
    const QByteArray bytes = ReportPdfBytes(aDocument);
    if (aDevice.write(bytes) != bytes.size())
        throw EReportPdfError(QStringLiteral("The PDF file could not be written: %1.").arg(aDevice.errorString()));
}

void WriteReportPdf(const TReportDocument& aDocument, const QString& aPath)
{
    const QByteArray bytes = ReportPdfBytes(aDocument);
    QSaveFile file(aPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EReportPdfError(
            QStringLiteral("The PDF file \"%1\" could not be written: %2.").arg(aPath, file.errorString()));
}
