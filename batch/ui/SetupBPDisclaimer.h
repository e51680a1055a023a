#pragma once
// The settings page "Batch Paycheck:Config and Disclaimers": the
// contribution-analysis report's options (branding, methodology, bitmap
// pictures, pennies) and its end note, with the agent's own disclaimer
// edited as rich text. The text is stored as RTF, one line an entry, as
// the report reads it; "Reset Disclaimer" puts the program's default text
// into the editor.
//
// The editor's pop-up menu formats the selection of the rich-text editor
// that last had the focus (bold, underline, italic, colour, font, raised
// text, indents); with none remembered its commands do nothing.
#include "shell/forms/SetupBaseForm.h"

#include <QColor>
#include <QFont>
#include <QPointer>

#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class TBPPrintingConfig;
class TLayoutGroup;

// The rich text of aDocument as RTF, as the report's rich-text reader takes
// it back (fonts, sizes, colours, bold, italic, underline, raised text,
// paragraph indents).
QString BPDisclaimerDocumentToRtf(const QTextDocument& aDocument);
// Replaces aDocument's content by aText: RTF read as rich text, anything
// else as plain text.
void BPDisclaimerLoadDocument(QTextDocument& aDocument, const QString& aText);

class TfrmSetupBPDisclaimer : public TfrmSetupBase
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 5000;
    // How far the Superscript command raises the selection, in twentieths
    // of a point.
    static constexpr int SuperscriptOffsetTwips = 60;
    // The step of the indent commands, in points.
    static constexpr int IndentStep = 10;

    explicit TfrmSetupBPDisclaimer(QWidget* AOwner = nullptr);
    static QString ClassCalculatorName() { return QStringLiteral("Batch Paycheck:Config and Disclaimers"); }

    void LoadSettings() override;
    void SaveSettings() override;
    // The custom disclaimer's header, editor and reset button follow "Use
    // Custom Disclaimer".
    void UpdateControls();
    // Puts the program's default disclaimer into the editor.
    void ResetDisclaimer();

    // The rich-text editor the menu commands work on: set when the editor
    // gets the focus, cleared when the focus leaves it (but not for the
    // pop-up menu itself).
    QTextEdit* RememberedRichEdit() const;
    // Sets the menu's Bold, Underline and Italic marks from the selection.
    void PreparePopup();
    // The menu commands on the remembered editor's selection.
    void ToggleBold();
    void ToggleUnderline();
    void ToggleItalic();
    void ChooseColor();
    void ChooseFont();
    void Superscript();
    // aLeft: the left indent, else the right one; aDelta points (never
    // below 0).
    void ChangeIndent(bool aLeft, int aDelta);

    // The colour and font dialogs; replaceable (tests). A chooser answers
    // an invalid colour, or false, when the agent cancels.
    using TColorChooser = std::function<QColor(const QColor& aInitial)>;
    using TFontChooser = std::function<bool(QFont& aFont)>;
    void SetColorChooser(TColorChooser aChooser) { FChooseColor = std::move(aChooser); }
    void SetFontChooser(TFontChooser aChooser) { FChooseFont = std::move(aChooser); }

    QMenu* PopupMenu() const { return pmRichEdit; }

    QCheckBox* lcbBrandBatchPayReports = nullptr;
    QCheckBox* lcbShowMethodology = nullptr;
    QCheckBox* lcbContribAnalysUseBitmapImages = nullptr;
    QCheckBox* lcbBPShowPaycheckPennies = nullptr;
    QCheckBox* lcbPayEndnoteNewPage = nullptr;
    QCheckBox* lcbPayUseCustomDisclaimer = nullptr;
    TLayoutGroup* lgCACustomDisclaimer = nullptr;
    QLineEdit* edtPayDisclaimerHeader = nullptr;
    QTextEdit* rchPaycheckDisclaimer = nullptr;
    QPushButton* btnPayResetDisclaimer = nullptr;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    // Turns a style bit of the selection off when the selection has it,
    // else on.
    void ToggleStyle(bool (*aIsOn)(const QTextCharFormat&), void (*aSet)(QTextCharFormat&, bool));
    QAction* AddMenuCommand(QMenu* aMenu, const QString& aName, const QString& aCaption, const QString& aImage,
                            void (TfrmSetupBPDisclaimer::*aCommand)());

    TBPPrintingConfig* FPrinting = nullptr;
    int FLoading = 0;
    QPointer<QTextEdit> FcxRichEdit;
    TColorChooser FChooseColor;
    TFontChooser FChooseFont;

    QMenu* pmRichEdit = nullptr;
    QAction* actBold = nullptr;
    QAction* actUnderline = nullptr;
    QAction* actItalic = nullptr;
};

// Adds the page to the settings editor's registry.
void RegisterSetupBPDisclaimer();
