#pragma once
// What no printed report may show, read from the generated pages (the
// display list before it is painted): a page with nothing of its own, a
// picture that does not lie inside its page, lines of text over one
// another, and "N/A" standing in a
// sentence (a firm's field the disclaimer fills in, left empty). Each
// fault is a line naming the page (from 1).
#include "platform/report/ReportDisplayList.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace ReportPageChecksDetail {

// An operation by what it draws and where; the digits of a page number
// blanked, so that the same footer on two pages ("Page 2 of 5", "Page 3 of
// 5", "3") is one key.
inline QString OpKey(const TReportDrawOp& aOp)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    static const QRegularExpression pageNumber(QStringLiteral("^\\s*[0-9]+\\s*$|\\bpage\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString text = aOp.Text;
    if (aOp.Kind == TReportDrawKind::Text && pageNumber.match(text).hasMatch())
        text.replace(digits, QStringLiteral("#"));
    const QRect at = aOp.Rect.toAlignedRect();
    return QStringLiteral("%1|%2,%3,%4,%5|%6")
        .arg(int(aOp.Kind))
        .arg(at.left())
        .arg(at.top())
        .arg(at.width())
        .arg(at.height())
        .arg(text);
}

inline QSet<QString> PageKeys(const TReportPage& aPage)
{
    QSet<QString> keys;
    for (const TReportDrawOp& op : aPage.Ops())
        keys.insert(OpKey(op));
    return keys;
}

// Where a text's letters stand: laid out in its rectangle as the display
// list lays it out, and clipped to it.
inline QRectF InkRect(const TReportDrawOp& aOp)
{
    const QFontMetricsF metrics(aOp.Font, &ReportLayoutDevice());
    const QRectF ink = metrics.boundingRect(aOp.Rect, aOp.Flags, aOp.Text);
    return (aOp.Flags & Qt::TextDontClip) ? ink : ink.intersected(aOp.Rect);
}

inline bool IsPicture(const TReportDrawOp& aOp)
{
    return aOp.Kind == TReportDrawKind::Image || aOp.Kind == TReportDrawKind::Picture;
}

}   // namespace ReportPageChecksDetail

// The faults of a generated document; empty when it is clean.
inline QStringList ReportPageFaults(const TReportDocument& aDocument)
{
    using namespace ReportPageChecksDetail;
    QStringList faults;
    if (aDocument.PageCount() == 0)
        return {QStringLiteral("the report has no page")};
    std::vector<QSet<QString>> keys;
    for (int p = 0; p < aDocument.PageCount(); ++p)
        keys.push_back(PageKeys(aDocument.Page(p)));
    // "through N/A, a registered broker-dealer": a lower-case word just
    // before it. A grid cell holding "N/A" alone is an answer, not a fault.
    static const QRegularExpression inSentence(QStringLiteral("\\b[a-z]+[ ]+N/A\\b"));
    for (int p = 0; p < aDocument.PageCount(); ++p)
    {
        const TReportPage& page = aDocument.Page(p);
        const QRectF box(QPointF(0, 0), page.Size());
        bool own = false;
        for (const TReportDrawOp& op : page.Ops())
        {
            const QString key = OpKey(op);
            const bool repeated =
                (p > 0 && keys[p - 1].contains(key)) || (p + 1 < aDocument.PageCount() && keys[p + 1].contains(key));
            // A picture filling the whole page is its background.
            const bool background = IsPicture(op) && op.Rect.contains(box.adjusted(1, 1, -1, -1));
            if (!repeated && !background && (IsPicture(op) || !op.Text.trimmed().isEmpty()))
                own = true;
            if (IsPicture(op) && (op.Rect.isEmpty() || !box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(op.Rect)))
                faults << QStringLiteral("page %1: a picture at (%2, %3, %4 x %5) is outside the page of %6 x %7")
                              .arg(p + 1)
                              .arg(op.Rect.left())
                              .arg(op.Rect.top())
                              .arg(op.Rect.width())
                              .arg(op.Rect.height())
                              .arg(box.width())
                              .arg(box.height());
            if (const QRegularExpressionMatch m = inSentence.match(op.Text); m.hasMatch())
                faults << QStringLiteral("page %1: \"%2\" in a sentence").arg(p + 1).arg(m.captured(0));
        }
        if (!own)
            faults << QStringLiteral("page %1 is blank (nothing but what the pages around it repeat)").arg(p + 1);
        // Lines of text drawn over one another (an address block whose
        // lines run into the next field).
        const std::vector<TReportDrawOp>& ops = page.Ops();
        for (std::size_t i = 0; i < ops.size(); ++i)
            for (std::size_t j = i + 1; j < ops.size(); ++j)
            {
                const TReportDrawOp& a = ops[i];
                const TReportDrawOp& b = ops[j];
                if (a.Kind != TReportDrawKind::Text || b.Kind != TReportDrawKind::Text || a.Text.trimmed().isEmpty() ||
                    b.Text.trimmed().isEmpty())
                    continue;
                const QRectF both = InkRect(a).intersected(InkRect(b));
                if (both.height() > 1 && both.width() > 1)
                    faults << QStringLiteral("page %1: \"%2\" and \"%3\" overlap")
                                  .arg(p + 1)
                                  .arg(a.Text.simplified(), b.Text.simplified());
            }
    }
    return faults;
}

// The faults of the layout alone: blank pages and pictures off their page,
// without "N/A" in a sentence (where the firm is missing, the print window
// asks before anything prints).
inline QStringList ReportLayoutFaults(const TReportDocument& aDocument)
{
    QStringList faults = ReportPageFaults(aDocument);
    faults.removeIf([](const QString& aFault) { return aFault.endsWith(QStringLiteral("in a sentence")); });
    return faults;
}
