/*
 * Edits the Contribution Analysis print options and the custom disclaimer, moving them between the
 * BP_PRINTING configuration and the controls. LoadSettings fills a QTextDocument from the stored
 * lines, and SaveSettings turns it back into RTF through TRTFRichEdit, the report's own writer.
 * The formatting commands of the context menu act on FcxRichEdit, which the event filter sets
 * while the editor has the focus and keeps while a popup is open. Sizes and raises are stored in
 * twips, twentieths of a point, while the editor works in points and percentages, so the helpers
 * at the top convert between them.
 */
#include "batch/ui/SetupBPDisclaimer.h"

#include "batch/SetupBP.h"
#include "core/Config.h"
#include "core/SystemSetup.h"
#include "core/ui/ChartPictures.h"
#include "platform/report/RTFPreparer.h"
#include "platform/report/RtfReader.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The raise of superscripted text in twentieths of a point, kept beside
// the baseline offset the editor draws (a share of the font's height), so
// that the stored raise does not drift with rounding.
constexpr int BPRaiseTwipsProperty = QTextFormat::UserProperty + 101;

// Takes the font name and size from the report's writer, so that text without formats of its own
// looks in the editor as it does in the report.
QFont BPDisclaimerBaseFont()
{
    const TRTFRichEdit rich;
    QFont font(rich.BaseFontName());
    font.setPointSize(TRTFRichEdit::BaseFontSize);
    return font;
}

// Gives a size that is above zero as long as BaseFontSize is, which Superscript needs because it
// divides by it. The order is the run's own size, then the document's default font, then
// BaseFontSize; a default font sized in pixels reports -1 points and so takes the last step.
double BPPointsOf(const QTextCharFormat& aFormat, const QTextDocument& aDocument)
{
    if (aFormat.hasProperty(QTextFormat::FontPointSize) && aFormat.fontPointSize() > 0)
        return aFormat.fontPointSize();
    const double points = aDocument.defaultFont().pointSizeF();
    return points > 0 ? points : TRTFRichEdit::BaseFontSize;
}

// Prefers the exact raise stored beside the format and derives it from the baseline offset only
// when that is absent. An offset of 30 percent on 10 point text gives 0.3 * 10 * 20 = 60 twips.
int BPRaiseTwipsOf(const QTextCharFormat& aFormat, const QTextDocument& aDocument)
{
    if (aFormat.hasProperty(BPRaiseTwipsProperty))
        return aFormat.intProperty(BPRaiseTwipsProperty);
    if (!aFormat.hasProperty(QTextFormat::TextBaselineOffset))
        return 0;
    return static_cast<int>(std::lround(aFormat.baselineOffset() / 100.0 * BPPointsOf(aFormat, aDocument) * 20.0));
}

// Packs red into the lowest byte and blue into the third, the reverse of QRgb. Red 255, green 128,
// blue 0 becomes 255 + 128 * 256 = 33023. Alpha is dropped.
int BPColorToBGR(const QColor& aColor)
{
    return aColor.red() | (aColor.green() << 8) | (aColor.blue() << 16);
}

}   // namespace

// Works in two passes: the whole plain text goes in first, then each paragraph and each run is
// selected by its position in the document and given its formats. This holds only while both sides
// count characters alike, with a paragraph break as one character, so the text must not be trimmed
// or changed in between.
QString BPDisclaimerDocumentToRtf(const QTextDocument& aDocument)
{
    // The report's own writer, given the document's text and then its
    // formats run by run.
    TRTFRichEdit rich;
    const QFont base = aDocument.defaultFont();
    const QStringList families = base.families();
    if (!families.isEmpty())
        rich.SetDefaultFontName(families.first());
    if (base.pointSize() > 0)
        rich.SetDefaultFontSize(base.pointSize());
    rich.SetPlainText(aDocument.toPlainText());
    for (QTextBlock block = aDocument.begin(); block.isValid(); block = block.next())
    {
        const QTextBlockFormat bf = block.blockFormat();
        // A margin the block does not set stays empty rather than becoming 0, so the writer can
        // tell an unset indent from an explicit zero.
        std::optional<int> first, left, right;
        if (bf.hasProperty(QTextFormat::TextIndent))
            first = static_cast<int>(std::lround(bf.textIndent()));
        if (bf.hasProperty(QTextFormat::BlockLeftMargin))
            left = static_cast<int>(std::lround(bf.leftMargin()));
        if (bf.hasProperty(QTextFormat::BlockRightMargin))
            right = static_cast<int>(std::lround(bf.rightMargin()));
        // An empty selection at the start of the block is enough to place the paragraph formats,
        // and it also works for a paragraph without text.
        rich.Select(block.position(), 0);
        if (first || left || right)
            rich.SetParaIndents(first, left, right);
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            rich.Select(fragment.position(), fragment.length());
            const QStringList fragmentFamilies = f.fontFamilies().toStringList();
            if (!fragmentFamilies.isEmpty())
                rich.SetSelFontName(fragmentFamilies.first());
            const int sizeTwips = static_cast<int>(std::lround(BPPointsOf(f, aDocument) * 20.0));
            // A raised run gets its size and raise in one call, even if the size is only
            // inherited. Other runs get a size only when they set one; the rest keep the default
            // given to the writer above. A size of 10.5 points is passed as 210 twips.
            if (const int raise = BPRaiseTwipsOf(f, aDocument); raise != 0)
                rich.SetSelHeightAndOffset(sizeTwips, raise);
            else if (f.hasProperty(QTextFormat::FontPointSize))
                rich.SetSelSizeTwips(sizeTwips);
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                rich.SetSelColor(BPColorToBGR(f.foreground().color()));
            // Set for every run, so that a plain run also states that it has no style. Weights
            // below QFont::Bold, such as DemiBold, are written as not bold.
            rich.SetSelStyle(f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline(), f.fontStrikeOut());
        }
    }
    return rich.ToRTF();
}

// Accepts both forms a disclaimer can have, RTF or plain text, and replaces the content of the
// document. RTF is read against the document's default font, so that font has to be set before
// loading.
void BPDisclaimerLoadDocument(QTextDocument& aDocument, const QString& aText)
{
    if (IsRtfText(aText))
        ReadRtf(aText, aDocument, aDocument.defaultFont());
    else
        aDocument.setPlainText(aText);
}

TfrmSetupBPDisclaimer::TfrmSetupBPDisclaimer(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupBPDisclaimer"_s)
{
    setProperty("HelpContext", HelpContext);
    FPrinting = GetConfigAs<TBPPrintingConfig>(u"BP_PRINTING"_s);
    // Both pickers are held as callables, and the commands check them before use.
    // QColorDialog::getColor reports a cancel as an invalid colour, which ChooseColor tests for.
    FChooseColor = [this](const QColor& aInitial) {
        const TCmnDlgScope scope(SystemSetup());
        return QColorDialog::getColor(aInitial, this);
    };
    // The font is passed in as the starting choice and overwritten only on OK; after a cancel it
    // is unchanged and the result is false.
    FChooseFont = [this](QFont& aFont) {
        const TCmnDlgScope scope(SystemSetup());
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, aFont, this);
        if (ok)
            aFont = chosen;
        return ok;
    };

    auto* lctrlData = CreateDataLayout(this);
    auto* lgContribAnalysis = AddLayoutGroup(lctrlData, u"lgContribAnalysis"_s, u"Contribution Analysis"_s);
    lcbBrandBatchPayReports =
        AddLayoutCheckBox(lgContribAnalysis, u"lcbBrandBatchPayReports"_s,
                          u"Use Branding (Configured in Printing/Branding) on Contribution Analysis Reports"_s);
    lcbShowMethodology = AddLayoutCheckBox(lgContribAnalysis, u"lcbShowMethodology"_s, u"Show Methodology"_s);
    lcbContribAnalysUseBitmapImages =
        AddLayoutCheckBox(lgContribAnalysis, u"lcbContribAnalysUseBitmapImages"_s,
                          u"Use Bitmap Images in Contribution Analysis Report"_s);
    lcbBPShowPaycheckPennies =
        AddLayoutCheckBox(lgContribAnalysis, u"lcbBPShowPaycheckPennies"_s, u"Show Pennies with Paycheck Values"_s);

    auto* lgEndNote = AddLayoutGroup(lgContribAnalysis, u"lgPayEndnote"_s, u"Disclaimer/End Note"_s);
    lcbPayEndnoteNewPage = AddLayoutCheckBox(lgEndNote, u"lcbPayEndnoteNewPage"_s, u"Start on New Page"_s);
    lcbPayUseCustomDisclaimer =
        AddLayoutCheckBox(lgEndNote, u"lcbPayUseCustomDisclaimer"_s, u"Use Custom Disclaimer"_s);
    lgCACustomDisclaimer = AddLayoutGroup(lgEndNote, u"lgCACustomDisclaimer"_s, QString());
    edtPayDisclaimerHeader =
        AddTextEdit(lgCACustomDisclaimer, u"edtPayDisclaimerHeader"_s, u"Disclaimer Header"_s);
    rchPaycheckDisclaimer = new QTextEdit;
    rchPaycheckDisclaimer->setObjectName(u"rchPaycheckDisclaimer"_s);
    rchPaycheckDisclaimer->setAcceptRichText(true);
    // Set before any text is loaded, because reading, saving and BPPointsOf all fall back on the
    // document's default font.
    rchPaycheckDisclaimer->document()->setDefaultFont(BPDisclaimerBaseFont());
    rchPaycheckDisclaimer->setMinimumHeight(ScaleByPPI(200));
    // Replaces the editor's built-in context menu with a signal, which is connected below to open
    // pmRichEdit.
    rchPaycheckDisclaimer->setContextMenuPolicy(Qt::CustomContextMenu);
    AddLayoutItem(lgCACustomDisclaimer, u"liPaycheckDisclaimer"_s, QString(), rchPaycheckDisclaimer);
    btnPayResetDisclaimer = new QPushButton(u"Reset Disclaimer"_s);
    btnPayResetDisclaimer->setObjectName(u"btnPayResetDisclaimer"_s);
    LoadGlyphFromResource(btnPayResetDisclaimer, u"REFRESH_24"_s);
    AddLayoutItem(lgCACustomDisclaimer, u"liPayResetDisclaimer"_s, QString(), btnPayResetDisclaimer);
    KeepBesideCaption(btnPayResetDisclaimer);

    pmRichEdit = new QMenu(this);
    pmRichEdit->setObjectName(u"pmRichEdit"_s);
    actBold = AddMenuCommand(pmRichEdit, u"actBold"_s, u"&Bold"_s, u"FONT_BOLD_16"_s, &TfrmSetupBPDisclaimer::ToggleBold);
    actUnderline = AddMenuCommand(pmRichEdit, u"actUnderline"_s, u"&Underline"_s, u"FONT_UNDERLINE_16"_s,
                                  &TfrmSetupBPDisclaimer::ToggleUnderline);
    actItalic = AddMenuCommand(pmRichEdit, u"actItalic"_s, u"&Italic"_s, u"FONT_ITALIC_16"_s,
                               &TfrmSetupBPDisclaimer::ToggleItalic);
    // The check marks only display the state: PreparePopup sets them from the text, and the
    // commands read the character format, not the action.
    for (QAction* style : {actBold, actUnderline, actItalic})
        style->setCheckable(true);
    AddMenuCommand(pmRichEdit, u"actColor"_s, u"&Color..."_s, u"FONT_COLOR_16"_s, &TfrmSetupBPDisclaimer::ChooseColor);
    AddMenuCommand(pmRichEdit, u"actFont"_s, u"&Font"_s, u"FONT_EDIT_16"_s, &TfrmSetupBPDisclaimer::ChooseFont);
    AddMenuCommand(pmRichEdit, u"actSuperscript"_s, u"&Superscript"_s, u"FONT_SUPERSCRIPT_16"_s,
                   &TfrmSetupBPDisclaimer::Superscript);
    QMenu* indent = pmRichEdit->addMenu(u"Indent"_s);
    indent->setObjectName(u"pmIndent"_s);
    // Left picks the margin to change and the sign of Delta the direction; ChangeIndent takes
    // both.
    const struct
    {
        const char16_t* Name;
        const char16_t* Caption;
        const char16_t* Image;
        bool Left;
        int Delta;
    } indents[] = {
        {u"actIndentLeftIncrease", u"Left Increase", u"PARAGRAPH_INDENT_16", true, IndentStep},
        {u"actIndentLeftDecrease", u"Decrease Left", u"PARAGRAPH_OUTDENT_16", true, -IndentStep},
        {u"actIndentRightIncrease", u"Increase Right", u"PARAGRAPH_INDENT_RIGHT_16", false, IndentStep},
        {u"actIndentRightDecrease", u"Decrease Right", u"PARAGRAPH_OUTDENT_RIGHT_16", false, -IndentStep},
    };
    for (const auto& i : indents)
    {
        QAction* action = indent->addAction(QString::fromUtf16(i.Caption));
        action->setObjectName(QString::fromUtf16(i.Name));
        QPixmap image;
        LoadPngResource(image, QString::fromUtf16(i.Image));
        if (!image.isNull())
            action->setIcon(image);
        // Left and Delta are captured by value, because the table is local to the constructor and
        // gone by the time the action is triggered.
        connect(action, &QAction::triggered, this, [this, left = i.Left, delta = i.Delta] { ChangeIndent(left, delta); });
    }

    connect(pmRichEdit, &QMenu::aboutToShow, this, &TfrmSetupBPDisclaimer::PreparePopup);
    // A scroll area such as QTextEdit reports this position in viewport coordinates, so it has to
    // be mapped from the viewport and not from the editor.
    connect(rchPaycheckDisclaimer, &QTextEdit::customContextMenuRequested, this, [this](const QPoint& aPos) {
        pmRichEdit->popup(rchPaycheckDisclaimer->viewport()->mapToGlobal(aPos));
    });
    rchPaycheckDisclaimer->installEventFilter(this);
    connect(btnPayResetDisclaimer, &QPushButton::clicked, this, &TfrmSetupBPDisclaimer::ResetDisclaimer);
    // While settings are being loaded the toggle is ignored; LoadSettings updates the controls
    // itself once everything is filled in.
    connect(lcbPayUseCustomDisclaimer, &QCheckBox::toggled, this, [this] {
        if (FLoading == 0)
            UpdateControls();
    });
    AddStretch(lctrlData);
    UpdateControls();
}

// Adds an entry that runs a member function of this form. An image that cannot be loaded leaves
// the entry without an icon, but it still works.
QAction* TfrmSetupBPDisclaimer::AddMenuCommand(QMenu* aMenu, const QString& aName, const QString& aCaption,
                                               const QString& aImage, void (TfrmSetupBPDisclaimer::*aCommand)())
{
    QAction* action = aMenu->addAction(aCaption);
    action->setObjectName(aName);
    QPixmap image;
    LoadPngResource(image, aImage);
    if (!image.isNull())
        action->setIcon(image);
    connect(action, &QAction::triggered, this, aCommand);
    return action;
}

// The editor the commands would act on, or null while the disclaimer does not have the focus.
QTextEdit* TfrmSetupBPDisclaimer::RememberedRichEdit() const
{
    return FcxRichEdit;
}

void TfrmSetupBPDisclaimer::LoadSettings()
{
    {
        // Raises the counter for this block only and restores it on every way out, an exception
        // included. The block has to end before UpdateControls below.
        const QScopedValueRollback<int> loading(FLoading, FLoading + 1);
        TfrmSetupBase::LoadSettings();
        if (FPrinting)
        {
            lcbBrandBatchPayReports->setChecked(FPrinting->BrandBatchPayReports);
            lcbShowMethodology->setChecked(FPrinting->ShowMethodology);
            lcbContribAnalysUseBitmapImages->setChecked(FPrinting->UseBitmapImages);
            lcbBPShowPaycheckPennies->setChecked(FPrinting->ShowPaycheckPennies);
            lcbPayEndnoteNewPage->setChecked(FPrinting->PayEndnoteNewPage);
            lcbPayUseCustomDisclaimer->setChecked(FPrinting->PayUseCustomDisclaimer);
            edtPayDisclaimerHeader->setText(FPrinting->PayCustomDisclaimerHeader);
            // Reverses the split made by SaveSettings: the configuration holds a list of lines,
            // the reader wants one text.
            BPDisclaimerLoadDocument(*rchPaycheckDisclaimer->document(), FPrinting->PayCustomDisclaimer.join(u"\r\n"_s));
            rchPaycheckDisclaimer->moveCursor(QTextCursor::Start);
        }
    }
    UpdateControls();
}

// Writes the controls back to the configuration object; without one, only the base class saves.
// The header and text are stored even when the custom disclaimer is switched off, so they are
// still there when it is switched on again.
void TfrmSetupBPDisclaimer::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FPrinting)
        return;
    FPrinting->BrandBatchPayReports = lcbBrandBatchPayReports->isChecked();
    FPrinting->ShowMethodology = lcbShowMethodology->isChecked();
    FPrinting->UseBitmapImages = lcbContribAnalysUseBitmapImages->isChecked();
    FPrinting->ShowPaycheckPennies = lcbBPShowPaycheckPennies->isChecked();
    FPrinting->PayEndnoteNewPage = lcbPayEndnoteNewPage->isChecked();
    FPrinting->PayUseCustomDisclaimer = lcbPayUseCustomDisclaimer->isChecked();
    FPrinting->PayCustomDisclaimerHeader = edtPayDisclaimerHeader->text();
    // Kept one line an entry; the report joins them with line breaks.
    QStringList lines = BPDisclaimerDocumentToRtf(*rchPaycheckDisclaimer->document())
                            .split(QRegularExpression(u"\r\n|\n|\r"_s));
    // A final line break leaves an empty entry after the split: "a\r\nb\r\n" gives "a", "b" and
    // "", and the last is dropped. Empty lines in the middle are kept.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    FPrinting->PayCustomDisclaimer = lines;
}

// Disabling the group leaves its contents alone, so turning the check box off and on loses no
// text.
void TfrmSetupBPDisclaimer::UpdateControls()
{
    lgCACustomDisclaimer->setEnabled(lcbPayUseCustomDisclaimer->isChecked());
}

// Replaces only the text in the editor. The header stays as it is, and the configuration does not
// change until SaveSettings runs.
void TfrmSetupBPDisclaimer::ResetDisclaimer()
{
    BPDisclaimerLoadDocument(*rchPaycheckDisclaimer->document(), DefaultPaycheckDisclaimer());
    rchPaycheckDisclaimer->moveCursor(QTextCursor::Start);
}

// Tracks the focus without consuming events; each one goes on to the base class. Opening the
// context menu takes the focus from the editor with PopupFocusReason, and clearing the pointer
// then would leave every menu command without a target.
bool TfrmSetupBPDisclaimer::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == rchPaycheckDisclaimer)
    {
        if (aEvent->type() == QEvent::FocusIn)
            FcxRichEdit = rchPaycheckDisclaimer;
        else if (aEvent->type() == QEvent::FocusOut &&
                 static_cast<QFocusEvent*>(aEvent)->reason() != Qt::PopupFocusReason)
            FcxRichEdit = nullptr;
    }
    return TfrmSetupBase::eventFilter(aWatched, aEvent);
}

// Runs just before the menu opens and matches the check marks to the text at the cursor. Without a
// remembered editor all three are cleared.
void TfrmSetupBPDisclaimer::PreparePopup()
{
    const QTextCharFormat f = FcxRichEdit ? FcxRichEdit->currentCharFormat() : QTextCharFormat();
    actBold->setChecked(FcxRichEdit && f.fontWeight() >= QFont::Bold);
    actUnderline->setChecked(FcxRichEdit && f.fontUnderline());
    actItalic->setChecked(FcxRichEdit && f.fontItalic());
}

// Reads the state at the cursor and applies its opposite to the whole selection, so a mixed
// selection becomes uniform rather than being flipped run by run. The merged format holds just the
// one property that aSet writes, which leaves font, colour and the other styles untouched.
void TfrmSetupBPDisclaimer::ToggleStyle(bool (*aIsOn)(const QTextCharFormat&), void (*aSet)(QTextCharFormat&, bool))
{
    if (!FcxRichEdit)
        return;
    QTextCharFormat f;
    aSet(f, !aIsOn(FcxRichEdit->currentCharFormat()));
    FcxRichEdit->mergeCurrentCharFormat(f);
}

void TfrmSetupBPDisclaimer::ToggleBold()
{
    // The test is the same threshold the menu and the RTF writer use, so a weight heavier than
    // Bold counts as bold and is switched to Normal.
    ToggleStyle([](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; },
                [](QTextCharFormat& f, bool aOn) { f.setFontWeight(aOn ? QFont::Bold : QFont::Normal); });
}

void TfrmSetupBPDisclaimer::ToggleUnderline()
{
    ToggleStyle([](const QTextCharFormat& f) { return f.fontUnderline(); },
                [](QTextCharFormat& f, bool aOn) { f.setFontUnderline(aOn); });
}

void TfrmSetupBPDisclaimer::ToggleItalic()
{
    ToggleStyle([](const QTextCharFormat& f) { return f.fontItalic(); },
                [](QTextCharFormat& f, bool aOn) { f.setFontItalic(aOn); });
}

void TfrmSetupBPDisclaimer::ChooseColor()
{
    if (!FcxRichEdit || !FChooseColor)
        return;
    const QTextCharFormat current = FcxRichEdit->currentCharFormat();
    // Text without a colour of its own starts the dialog at black.
    const QColor initial = current.hasProperty(QTextFormat::ForegroundBrush) ? current.foreground().color()
                                                                             : QColor(Qt::black);
    const QColor chosen = FChooseColor(initial);
    if (!chosen.isValid())
        return;
    QTextCharFormat f;
    f.setForeground(chosen);
    FcxRichEdit->mergeCurrentCharFormat(f);
}

void TfrmSetupBPDisclaimer::ChooseFont()
{
    if (!FcxRichEdit || !FChooseFont)
        return;
    // The dialog starts from the selection's font (name, style, size,
    // colour is kept by the selection).
    QFont font = FcxRichEdit->currentCharFormat().font();
    // A font sized in pixels has no point size, so the dialog is given the size BPPointsOf works
    // out.
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(BPPointsOf(FcxRichEdit->currentCharFormat(), *FcxRichEdit->document()));
    if (!FChooseFont(font))
        return;
    QTextCharFormat f;
    // FontPropertiesAll copies every property of the font, including those never set explicitly,
    // so the chosen font fully replaces the old one. Colour and raise are not font properties and
    // stay. After a change of size the stored raise still holds, since BPRaiseTwipsOf reads it
    // before the percentage.
    f.setFont(font, QTextCharFormat::FontPropertiesAll);
    FcxRichEdit->mergeCurrentCharFormat(f);
}

void TfrmSetupBPDisclaimer::Superscript()
{
    if (!FcxRichEdit)
        return;
    // Set, not added: a second Superscript leaves the raise where it is.
    const QTextCharFormat current = FcxRichEdit->currentCharFormat();
    const double points = BPPointsOf(current, *FcxRichEdit->document());
    QTextCharFormat f;
    f.setProperty(BPRaiseTwipsProperty, SuperscriptOffsetTwips);
    // The editor wants the raise as a percentage of the font size: twips / 20 are points, divided
    // by the size and times 100. A raise of 60 twips on 12 point text would be 3 / 12, or 25
    // percent. The exact twips are kept in the property above for saving.
    f.setBaselineOffset(SuperscriptOffsetTwips / 20.0 / points * 100.0);
    FcxRichEdit->mergeCurrentCharFormat(f);
}

// Shifts one margin of every paragraph the selection touches, or of the cursor's paragraph if
// nothing is selected. Each paragraph moves from its own margin, so differences between them
// remain until one reaches zero.
void TfrmSetupBPDisclaimer::ChangeIndent(bool aLeft, int aDelta)
{
    if (!FcxRichEdit)
        return;
    const QTextCursor selection = FcxRichEdit->textCursor();
    QTextDocument* doc = FcxRichEdit->document();
    const QTextBlock first = doc->findBlock(selection.selectionStart());
    const QTextBlock last = doc->findBlock(selection.selectionEnd());
    // A separate cursor leaves the user's selection in place, and the edit block makes the change
    // to all paragraphs a single undo step.
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next())
    {
        const QTextBlockFormat current = b.blockFormat();
        // Only the margin being changed is set, so the merge keeps the other margin and the
        // first-line indent. The result stops at zero: a margin of 15 reduced by 20 becomes 0, not
        // -5.
        QTextBlockFormat f;
        if (aLeft)
            f.setLeftMargin(std::max(0.0, current.leftMargin() + aDelta));
        else
            f.setRightMargin(std::max(0.0, current.rightMargin() + aDelta));
        cursor.setPosition(b.position());
        cursor.mergeBlockFormat(f);
        // Tested after the change, so that the last paragraph is included, also when it is the
        // only one.
        if (b == last)
            break;
    }
    cursor.endEditBlock();
}

void RegisterSetupBPDisclaimer()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupBPDisclaimer>());
}
