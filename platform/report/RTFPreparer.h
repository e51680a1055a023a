#pragma once
// Rich text from plain text with a small tag markup. Reports print texts
// such as disclaimers, notes and election wording as rich text; their
// authors write them as plain text with named variables ("%BrokerDealer%")
// and tags ("<bold>No</bold>", "<font size=9 color=255>...</font>",
// "<LineSpacing Value=1.5>"). TRTFTextPreparrer replaces the variables,
// applies the tags to a hidden rich-text document and returns it as RTF;
// a text in which no tag was applied comes back as plain text, which the
// report's rich-text items accept as well.
//
// Tag names ignore case. A tag is "<" + name followed by a blank or ">";
// its parameters follow the name, separated by blanks or commas, a
// parameter holding blanks enclosed in double quotes as a whole
// ("<DefaultFont \"Name=Segoe UI\" Size=8>"). Tags with a closing tag
// ("</bold>") format the enclosed text; the others format where they stood.
// Tags this formatter does not know stay in the text as written. Colours
// are numbers in blue-green-red order (255 is red).
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTextDocument;
class TRTFRichEdit;

// Text replacements applied one after the other, in the order the keys were
// first added.
class TStringReplacer
{
public:
    // Adds the key, or gives an existing key (spelled exactly so) its new
    // value.
    void AddOrSetValue(const QString& aKey, const QString& aValue);
    bool ContainsKey(const QString& aKey) const;
    QString Value(const QString& aKey) const;
    void Remove(const QString& aKey);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Keys match without regard to case unless set.
    bool CaseSensative() const { return FCaseSensative; }
    void SetCaseSensative(bool aValue) { FCaseSensative = aValue; }
    // Every key in turn replaces all its occurrences by its value.
    QString Replace(const QString& aText) const;

private:
    std::vector<std::pair<QString, QString>> FItems;
    bool FCaseSensative = false;
};

// What a tag does: the callable gets the editor, whose selection is the text
// to format (or the tag's position for a tag without closing tag), and the
// tag's parameters.
using TFormatRichTextAttr = std::function<void(TRTFRichEdit& aRichEdit, const QStringList& aParams)>;

class TRTFFormatObj
{
public:
    TRTFFormatObj(TFormatRichTextAttr aProc, bool aHasCloseParam)
        : Proc(std::move(aProc)), HasCloseParam(aHasCloseParam)
    {
    }
    void Exec(TRTFRichEdit& aRichEdit, const QStringList& aParams) const
    {
        if (Proc)
            Proc(aRichEdit, aParams);
    }

    TFormatRichTextAttr Proc;
    // The tag has a closing tag and formats the enclosed text.
    bool HasCloseParam = false;
};

// The tags by name, applied in the order they were added.
class TRTFFormatter
{
public:
    TRTFFormatter();
    // Adds or replaces a tag.
    void Add(const QString& aName, const TRTFFormatObj& aObj);
    // The tag of that name (ignoring case); null when none.
    const TRTFFormatObj* Find(const QString& aName) const;
    const QStringList& Names() const { return FNames; }

    QString OpenDelimitStart = QStringLiteral("<");
    QString OpenDelimitEnd = QStringLiteral(">");
    QString CloseDelimitStart = QStringLiteral("</");
    QString CloseDelimitEnd = QStringLiteral(">");

private:
    QStringList FNames;
    std::vector<TRTFFormatObj> FObjs;
};

// The hidden rich-text editor the tags work on: a text document with a
// selection, a base font and a default character format.
class TRTFRichEdit
{
public:
    // The editor's base font size in points.
    static constexpr int BaseFontSize = 10;

    TRTFRichEdit();
    ~TRTFRichEdit();

    // Replaces the content; line ends become paragraph breaks. The default
    // character format stays.
    void SetPlainText(const QString& aText);
    // The text, paragraphs separated by '\n'.
    const QString& Text() const { return FText; }
    void Delete(int aStart, int aLength);
    void Select(int aStart, int aLength);
    int SelStart() const { return FSelStart; }
    int SelLength() const { return FSelLength; }

    // The base font (the font name "Segoe UI").
    QString BaseFontName() const;

    // Default character format (used where the text sets none).
    void SetDefaultFontName(const QString& aName);
    void SetDefaultFontSize(int aPoints);
    void SetDefaultColor(int aColor);
    QString DefaultFontName() const;
    double DefaultFontSize() const;
    // -1 when none is set.
    int DefaultColor() const { return FDefaultColor; }

    // The selection's character format. Sizes are in twentieths of a point.
    void SetSelFontName(const QString& aName);
    void SetSelSizeTwips(int aTwentieths);
    void SetSelColor(int aColor);
    // Replaces bold, italic, underline and strike-out together.
    void SetSelStyle(bool aBold, bool aItalic, bool aUnderline, bool aStrikeOut);
    // Superscript: character height and raise, both in twentieths.
    void SetSelHeightAndOffset(int aHeightTwentieths, int aOffsetTwentieths);
    // The size of the text at the selection's start in points.
    double SelSize() const;

    // Paragraph formats: of the paragraph at the selection's start, or of
    // every paragraph the selection touches.
    // Indents in whole points; the ones not given stay.
    void SetParaIndents(std::optional<int> aFirstLine, std::optional<int> aLeft, std::optional<int> aRight);
    // Spacing in twentieths of a line (20 is single).
    void SetParaLineSpacing(int aTwentieths);
    void SetSelBullets();

    // The content as RTF.
    QString ToRTF() const;
    QTextDocument& Document() const { return *FDoc; }

private:
    std::unique_ptr<QTextDocument> FDoc;
    QString FText;
    int FSelStart = 0;
    int FSelLength = 0;
    int FDefaultColor = -1;
};

class TRTFTextPreparrer
{
public:
    TRTFTextPreparrer();
    ~TRTFTextPreparrer();
    TRTFTextPreparrer(const TRTFTextPreparrer&) = delete;
    TRTFTextPreparrer& operator=(const TRTFTextPreparrer&) = delete;

    TStringReplacer& Vars() { return FVars; }
    TRTFFormatter& Formatter() { return FFormatter; }

    // The text with every variable replaced.
    QString ProcessVars(const QString& aText) const;
    // The variables replaced; with aPrepareRTF the tags applied as well: RTF
    // when at least one tag was applied, else the plain text.
    QString Process(const QString& aText, bool aPrepareRTF);
    // The editor of the last formatting; null before the first.
    const TRTFRichEdit* RichEdit() const { return FRichEdit.get(); }

private:
    QString Format(const QString& aText);
    // Applies every occurrence of one tag; the number applied.
    int ApplyTag(const QString& aName, const TRTFFormatObj& aObj);

    TStringReplacer FVars;
    TRTFFormatter FFormatter;
    std::unique_ptr<TRTFRichEdit> FRichEdit;
};

// A preparer without variables, once: Process(aText, true).
QString ProcessRTFText(const QString& aText);

// Splits parameters like a comma text: items separated by commas or blanks,
// double quotes group an item (two quotes inside stand for one).
QStringList SplitTagParams(const QString& aText);

// The plain text of an RTF document (paragraphs as CR LF); text that does
// not start with "{\rtf" is returned unchanged.
QString RTFToPlainText(const QString& aRTF);
