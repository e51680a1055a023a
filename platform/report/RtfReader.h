#pragma once
// Reads rich text format into a QTextDocument for drawing. Covers what the
// tag markup writes (font and colour tables, bold, italic, underline,
// strike-out, sizes, colours, raised text, indents, line spacing, bullets)
// and the common plain RTF of other writers: alignment (\ql \qc \qr \qj),
// spacing before and after, \tab, \line, \uN with its \ucN fallback,
// \'hh in code page 1252 (or the Symbol font's bullet), highlight and
// sub- and superscript. A table's rows become paragraphs with their cells
// separated by tabs. Pictures, headers, footers, fields' codes and every
// destination it does not know are skipped; unknown control words are
// ignored; hidden text (\v) is left out.
//
//     QTextDocument doc;
//     ReadRtf(ProcessRTFText("<bold>No</bold>, I elect not to participate."), doc,
//             QFont("Segoe UI", 10));
//     doc.toPlainText();                  // "No, I elect not to participate."
//
// Damaged text (unbalanced braces, a cut-off control word, out-of-range
// table indexes, huge numbers) is read as far as it makes sense and never
// fails: the document then holds the text that could be read.
//
// Where the text sets no font, size or colour, the default font and colour
// given apply (RTF's own default of 12 points only when the default font
// has no size). Families are kept as written; ReportFonts' substitutions
// decide the face drawn.
#include <QColor>
#include <QFont>
#include <QString>
#include <memory>

class QTextDocument;

// True when aText is RTF (starts with "{\rtf", blanks before it allowed).
bool IsRtfText(const QString& aText);

// Replaces aDocument's content by the RTF text read. aDefaultColor invalid:
// the text colour is left to the painter.
void ReadRtf(const QString& aRtf, QTextDocument& aDocument, const QFont& aDefaultFont = QFont(),
             const QColor& aDefaultColor = QColor());

// A new document holding aRtf.
std::unique_ptr<QTextDocument> RtfToTextDocument(const QString& aRtf, const QFont& aDefaultFont = QFont(),
                                                 const QColor& aDefaultColor = QColor());
