// The "Batch Paycheck:Config and Disclaimers" page: its options saved and
// shown, the custom disclaimer edited as rich text and stored as RTF that
// the report's reader takes back with its formats, the menu commands on
// the remembered editor, and the reset to the default text.
#include "batch/ui/SetupBPDisclaimer.h"

#include "BPSetupPageTest.h"

#include "platform/report/RTFPreparer.h"
#include "platform/report/RtfReader.h"
#include "platform/ui/Layout.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Drives the disclaimer page through its widgets and commands, then checks what reached the shared
// printing settings. SaveSettings turns the editor's document into RTF kept as a list of lines in
// PayCustomDisclaimer; the Stored helpers join those lines and parse them again, so their checks
// cover the writer and the report's reader together. Focus and Blur imitate the focus changes that
// decide which editor the menu commands act on. A test therefore has to call Focus before a
// command that should take effect, and SaveSettings before it asks a Stored helper for the result.
class SetupBPDisclaimerTest : public BPSetupPageTest
{
protected:
    static void Focus(QTextEdit* aEdit, Qt::FocusReason aReason = Qt::MouseFocusReason)
    {
        // The event goes straight to the editor, so no visible or active window is needed.
        // sendEvent delivers it before returning, which means the remembered editor can be checked
        // on the next line and the event may live on the stack.
        QFocusEvent in(QEvent::FocusIn, aReason);
        QCoreApplication::sendEvent(aEdit, &in);
    }
    // The reason decides the outcome: after a Tab the page forgets the editor, while after a popup
    // it still remembers it.
    static void Blur(QTextEdit* aEdit, Qt::FocusReason aReason)
    {
        QFocusEvent out(QEvent::FocusOut, aReason);
        QCoreApplication::sendEvent(aEdit, &out);
    }
    // Selects aLength characters from aStart in the editor.
    static void Select(QTextEdit* aEdit, int aStart, int aLength)
    {
        QTextCursor c(aEdit->document());
        // The first call moves anchor and position together, the second moves the position alone.
        // Select(edit, 5, 5) on "Plan rules apply" anchors at 5 and ends at 10, which covers
        // "rules". The cursor is a separate object, so the editor's selection changes only when it
        // is handed back with setTextCursor.
        c.setPosition(aStart);
        c.setPosition(aStart + aLength, QTextCursor::KeepAnchor);
        aEdit->setTextCursor(c);
    }
    // The character format of the stored disclaimer, read back as the
    // report reads it, at aPosition.
    static QTextCharFormat StoredFormatAt(int aPosition)
    {
        const auto doc = RtfToTextDocument(Printing().PayCustomDisclaimer.join(u"\r\n"_s));
        QTextCursor c(doc.get());
        // QTextCursor::charFormat describes the character before the cursor, hence the extra 1:
        // for position 0 the cursor stands at 1 and reports the first letter.
        c.setPosition(aPosition + 1);
        return c.charFormat();
    }
    static QTextBlockFormat StoredBlockFormat(int aBlock)
    {
        const auto doc = RtfToTextDocument(Printing().PayCustomDisclaimer.join(u"\r\n"_s));
        // Blocks are paragraphs counted from 0. A number past the end gives an invalid block whose
        // margins read as 0, so a check for 0 means something only once the paragraph is known to
        // exist.
        return doc->findBlockByNumber(aBlock).blockFormat();
    }
    static QString StoredPlainText()
    {
        return RtfToTextDocument(Printing().PayCustomDisclaimer.join(u"\r\n"_s))->toPlainText();
    }
};

TEST_F(SetupBPDisclaimerTest, RegisteredUnderItsPathWithItsMenu)
{
    RegisterSetupBPDisclaimer();
    ExpectRegisteredAs("TfrmSetupBPDisclaimer", "Batch Paycheck:Config and Disclaimers");
    EXPECT_EQ(TfrmSetupBPDisclaimer::HelpContext, 5000);
    TfrmSetupBPDisclaimer page;
    QStringList captions;
    for (QAction* a : page.PopupMenu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{u"&Bold"_s, u"&Underline"_s, u"&Italic"_s, u"&Color..."_s, u"&Font"_s,
                                     u"&Superscript"_s, u"Indent"_s}));
    QStringList indents;
    // The submenu is reached as the last entry, so "Indent" has to stay at the end of the menu; an
    // entry without a submenu after it would give a null menu here.
    for (QAction* a : page.PopupMenu()->actions().last()->menu()->actions())
        indents << a->text();
    EXPECT_EQ(indents,
              (QStringList{u"Left Increase"_s, u"Decrease Left"_s, u"Increase Right"_s, u"Decrease Right"_s}));
    EXPECT_EQ(page.btnPayResetDisclaimer->text(), u"Reset Disclaimer"_s);
}

TEST_F(SetupBPDisclaimerTest, OptionsAndHeaderAreShownAndSaved)
{
    TBPPrintingConfig& p = Printing();
    // The flags alternate between true and false so that a check box wired to a neighbouring
    // setting is noticed. Each one is flipped further down, so a control that is not saved would
    // leave its old value behind.
    p.BrandBatchPayReports = true;
    p.ShowMethodology = false;
    p.UseBitmapImages = true;
    p.ShowPaycheckPennies = false;
    p.PayEndnoteNewPage = true;
    p.PayUseCustomDisclaimer = false;
    p.PayCustomDisclaimerHeader = u"Important"_s;
    TfrmSetupBPDisclaimer page;
    page.LoadSettings();
    EXPECT_TRUE(page.lcbBrandBatchPayReports->isChecked());
    EXPECT_FALSE(page.lcbShowMethodology->isChecked());
    EXPECT_TRUE(page.lcbContribAnalysUseBitmapImages->isChecked());
    EXPECT_FALSE(page.lcbBPShowPaycheckPennies->isChecked());
    EXPECT_TRUE(page.lcbPayEndnoteNewPage->isChecked());
    EXPECT_FALSE(page.lcbPayUseCustomDisclaimer->isChecked());
    EXPECT_EQ(page.edtPayDisclaimerHeader->text(), u"Important"_s);
    EXPECT_FALSE(page.lgCACustomDisclaimer->isEnabled());

    page.lcbBrandBatchPayReports->setChecked(false);
    page.lcbShowMethodology->setChecked(true);
    page.lcbContribAnalysUseBitmapImages->setChecked(false);
    page.lcbBPShowPaycheckPennies->setChecked(true);
    page.lcbPayEndnoteNewPage->setChecked(false);
    page.lcbPayUseCustomDisclaimer->setChecked(true);
    // The group follows the check box at once, without another LoadSettings.
    EXPECT_TRUE(page.lgCACustomDisclaimer->isEnabled());
    page.edtPayDisclaimerHeader->setText(u"Please Read"_s);
    page.rchPaycheckDisclaimer->setPlainText(u"Our own words.\nSecond paragraph."_s);
    page.SaveSettings();

    // The settings are written as text and read back, so the checks below cover the stored form as
    // well as the page's own assignments.
    const QByteArray text = SettingsText();
    LoadSettingsText(text);
    EXPECT_FALSE(Printing().BrandBatchPayReports);
    EXPECT_TRUE(Printing().ShowMethodology);
    EXPECT_FALSE(Printing().UseBitmapImages);
    EXPECT_TRUE(Printing().ShowPaycheckPennies);
    EXPECT_FALSE(Printing().PayEndnoteNewPage);
    EXPECT_TRUE(Printing().PayUseCustomDisclaimer);
    EXPECT_EQ(Printing().PayCustomDisclaimerHeader, u"Please Read"_s);
    // Has to stop the test on failure, because first() on an empty list is not allowed.
    ASSERT_FALSE(Printing().PayCustomDisclaimer.isEmpty());
    EXPECT_TRUE(IsRtfText(Printing().PayCustomDisclaimer.first()));
    EXPECT_EQ(StoredPlainText(), u"Our own words.\nSecond paragraph."_s);

    // Shown again as stored.
    TfrmSetupBPDisclaimer again;
    again.LoadSettings();
    EXPECT_EQ(again.rchPaycheckDisclaimer->toPlainText(), u"Our own words.\nSecond paragraph."_s);
}

TEST_F(SetupBPDisclaimerTest, ResetThenSaveStoresTheDefaultTextAsTheCustomOne)
{
    Printing().PayUseCustomDisclaimer = false;
    // This stored text is not RTF, and the page is expected to show it as it stands.
    Printing().PayCustomDisclaimer = QStringList{u"Old text"_s};
    TfrmSetupBPDisclaimer page;
    page.LoadSettings();
    EXPECT_EQ(page.rchPaycheckDisclaimer->toPlainText(), u"Old text"_s);
    // The reset button works only with the custom disclaimer chosen.
    EXPECT_FALSE(page.btnPayResetDisclaimer->isEnabled());
    // The order matters: click() does nothing on a disabled button, so the custom disclaimer is
    // chosen before the reset. It is switched off again before saving to show that the text is
    // stored whatever the check box says.
    page.lcbPayUseCustomDisclaimer->setChecked(true);
    page.btnPayResetDisclaimer->click();
    page.lcbPayUseCustomDisclaimer->setChecked(false);
    page.SaveSettings();
    // Both sides pass through the same reader, so the comparison concerns the words and not the
    // RTF source. The check for one known word rules out two texts that are equal because both are
    // empty.
    const auto expected = RtfToTextDocument(DefaultPaycheckDisclaimer());
    EXPECT_EQ(StoredPlainText(), expected->toPlainText());
    EXPECT_TRUE(StoredPlainText().contains(u"hypothetical"_s));
    // Still used only once the agent chooses the custom disclaimer.
    EXPECT_FALSE(Printing().PayUseCustomDisclaimer);
}

TEST_F(SetupBPDisclaimerTest, MenuCommandsFormatTheSelectionAndTheFormatsAreStored)
{
    // No stored text: the editor starts without formats.
    Printing().PayCustomDisclaimer.clear();
    TfrmSetupBPDisclaimer page;
    page.LoadSettings();
    page.lcbPayUseCustomDisclaimer->setChecked(true);
    QTextEdit* edit = page.rchPaycheckDisclaimer;
    // These positions are used by the selections below: "Plan" is 0 to 3, "rules" 5 to 9 and
    // "apply" 11 to 15. The paragraph break takes 16, so "Second" begins at 17.
    edit->insertPlainText(u"Plan rules apply\nSecond line"_s);
    // ToggleBold reverses the present state, so the result checked at the end depends on starting
    // from normal weight.
    ASSERT_EQ(edit->currentCharFormat().fontWeight(), QFont::Normal);
    int colorCalls = 0;
    // The callbacks supply fixed answers for the colour and the font, so the test needs no user.
    // The counter shows that the colour is asked for once.
    page.SetColorChooser([&](const QColor&) {
        ++colorCalls;
        return QColor(200, 10, 30);
    });
    page.SetFontChooser([](QFont& aFont) {
        aFont.setFamily(u"DejaVu Serif"_s);
        aFont.setPointSize(14);
        return true;
    });
    Focus(edit);
    ASSERT_EQ(page.RememberedRichEdit(), edit);

    Select(edit, 0, 4);   // "Plan"
    page.ToggleBold();
    page.ToggleUnderline();
    Select(edit, 5, 5);   // "rules"
    page.ToggleItalic();
    page.ChooseColor();
    Select(edit, 11, 5);   // "apply"
    page.ChooseFont();
    Select(edit, 17, 6);   // "Second"
    page.Superscript();
    // A second time leaves the raise at the same height.
    page.Superscript();
    // Margins belong to the paragraph, so selecting "Second" is enough to indent its whole line.
    // Two left steps add up to the 20 checked below; the right margin starts at 0 and the negative
    // step has to leave it there.
    page.ChangeIndent(true, TfrmSetupBPDisclaimer::IndentStep);
    page.ChangeIndent(true, TfrmSetupBPDisclaimer::IndentStep);
    page.ChangeIndent(false, -TfrmSetupBPDisclaimer::IndentStep);
    EXPECT_EQ(colorCalls, 1);

    // The menu shows the selection's styles when it opens.
    Select(edit, 1, 2);
    // The selection is "la" inside "Plan", which is bold and underlined but not italic. The check
    // marks are read after this call because it brings them in line with the selection.
    page.PreparePopup();
    EXPECT_TRUE(page.PopupMenu()->findChild<QAction*>(u"actBold"_s)->isChecked());
    EXPECT_TRUE(page.PopupMenu()->findChild<QAction*>(u"actUnderline"_s)->isChecked());
    EXPECT_FALSE(page.PopupMenu()->findChild<QAction*>(u"actItalic"_s)->isChecked());
    // Bold again takes it off.
    Select(edit, 0, 4);
    // The first call removes the bold and the second restores it, so "Plan" has to be stored as
    // bold.
    page.ToggleBold();
    page.ToggleBold();
    page.SaveSettings();

    const QString rtf = Printing().PayCustomDisclaimer.join(u"\r\n"_s);
    EXPECT_TRUE(rtf.contains(u"\\up6"_s)) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(u"\\up12"_s));
    EXPECT_EQ(StoredPlainText(), u"Plan rules apply\nSecond line"_s);
    const QTextCharFormat plan = StoredFormatAt(0);
    EXPECT_TRUE(plan.fontWeight() >= QFont::Bold);
    EXPECT_TRUE(plan.fontUnderline());
    const QTextCharFormat rules = StoredFormatAt(5);
    EXPECT_TRUE(rules.fontItalic());
    // The bold of "Plan" must not spread to the neighbouring word.
    EXPECT_FALSE(rules.fontWeight() >= QFont::Bold);
    EXPECT_EQ(rules.foreground().color(), QColor(200, 10, 30));
    const QTextCharFormat apply = StoredFormatAt(11);
    EXPECT_EQ(apply.fontFamilies().toStringList().value(0), u"DejaVu Serif"_s);
    EXPECT_DOUBLE_EQ(apply.fontPointSize(), 14);
    // The baseline offset is a percentage of the font size, so it is turned back into points: at
    // 12 points, an offset of 25 gives 3. The tolerance absorbs rounding in the percentage.
    const QTextCharFormat second = StoredFormatAt(17);
    // Raised by 3 points over the text's own size.
    EXPECT_NEAR(second.baselineOffset() / 100.0 * second.fontPointSize(), 3.0, 0.01);
    EXPECT_DOUBLE_EQ(StoredBlockFormat(1).leftMargin(), 20);
    // A decrease never goes below nothing.
    EXPECT_DOUBLE_EQ(StoredBlockFormat(1).rightMargin(), 0);
    // The first paragraph was never selected for an indent and has to keep its margin.
    EXPECT_DOUBLE_EQ(StoredBlockFormat(0).leftMargin(), 0);
}

TEST_F(SetupBPDisclaimerTest, CommandsDoNothingWithoutARememberedEditor)
{
    TfrmSetupBPDisclaimer page;
    page.LoadSettings();
    QTextEdit* edit = page.rchPaycheckDisclaimer;
    edit->setPlainText(u"Unchanged"_s);
    int chooserCalls = 0;
    page.SetColorChooser([&](const QColor&) {
        ++chooserCalls;
        return QColor(Qt::red);
    });
    // Counts the call and accepts the font in one expression, so a command that wrongly went ahead
    // would be caught by the counter.
    page.SetFontChooser([&](QFont&) { return ++chooserCalls > 0; });
    // Focus came and went (not to the menu).
    Focus(edit);
    Blur(edit, Qt::TabFocusReason);
    ASSERT_EQ(page.RememberedRichEdit(), nullptr);
    Select(edit, 0, 9);
    // Comparing RTF instead of plain text also reveals changed formats. All nine characters are
    // selected, so a command that ran would have something to change.
    const QString before = BPDisclaimerDocumentToRtf(*edit->document());
    page.ToggleBold();
    page.ToggleUnderline();
    page.ToggleItalic();
    page.ChooseColor();
    page.ChooseFont();
    page.Superscript();
    page.ChangeIndent(true, 10);
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_EQ(BPDisclaimerDocumentToRtf(*edit->document()), before);

    // Opening the menu takes the focus from the editor but not the editor
    // the commands work on.
    Focus(edit);
    Blur(edit, Qt::PopupFocusReason);
    EXPECT_EQ(page.RememberedRichEdit(), edit);
}

}   // namespace
