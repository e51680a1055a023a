/*
 * Sends questions, messages and progress displays to the installed IUi, or to a fallback that
 * needs no desktop. The free MessageDlg functions pack their arguments into a TUiQuestion and hand
 * it to Ui(), which picks the target anew on each call. The fallback answers at once through
 * DefaultAnswer and logs both question and answer, so the caller is never kept waiting.
 */
#include "core/IUi.h"

#include "core/UiMessages.h"

#include <QUrl>
#include <QtGlobal>

namespace {

// The slot is returned by reference so that Ui() can read it and SetUi() can overwrite it. It is a
// plain pointer: the object is not owned here and must outlive its installation.
IUi*& Installed()
{
    static IUi* ui = nullptr;
    return ui;
}

TDefaultUi& DefaultUi()
{
    static TDefaultUi ui;
    return ui;
}

// Logs what a progress window would show.
class TLoggedProgress : public IUiProgress
{
public:
    void SetStatus(const QString& aText) override { qInfo("%s", qUtf8Printable(aText)); }
    void SetProgress(int) override {}
    void SetProgress2(int) override {}
};

// Order of preference when a question has no usable default; the first offered button wins.
const TMsgDlgBtn ButtonOrder[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore};

}  // namespace

TModalResult ModalResultOf(TMsgDlgBtn aButton)
{
    switch (aButton)
    {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    default: return mrNone;
    }
}

TModalResult IUi::DefaultAnswer(const TUiQuestion& aQuestion)
{
    // A default that is not among the offered buttons is ignored: mbOK and mbCancel with default
    // mbYes falls through to the loop and gives mrOk.
    if (aQuestion.DefaultButton != mbNone && (aQuestion.Buttons & aQuestion.DefaultButton))
        return ModalResultOf(aQuestion.DefaultButton);
    for (TMsgDlgBtn b : ButtonOrder)
        if (aQuestion.Buttons & b)
            return ModalResultOf(static_cast<TMsgDlgBtn>(b));
    return mrNone;
}

// aScreens stays untouched, so the result must be checked before reading it.
bool IUi::Screens(TUiScreens& aScreens)
{
    Q_UNUSED(aScreens);
    return false;
}

bool IUi::IsShiftDown()
{
    return false;
}

bool IUi::OpenUrl(const QUrl& aUrl)
{
    qInfo("Not opened without a desktop: %s", qUtf8Printable(aUrl.toDisplayString()));
    return false;
}

TModalResult TDefaultUi::MessageDlg(const TUiQuestion& aQuestion)
{
    const TModalResult answer = DefaultAnswer(aQuestion);
    qInfo("%s: %s [answered %d]", qUtf8Printable(aQuestion.Caption), qUtf8Printable(aQuestion.Text), int(answer));
    return answer;
}

void TDefaultUi::ShowMessage(const QString& aText)
{
    ShowMessageText(aText);
}

void TDefaultUi::ShowError(const QString& aCaption, const QString& aText)
{
    ShowMessageText(aCaption + QStringLiteral(": ") + aText);
}

std::unique_ptr<IUiProgress> TDefaultUi::BeginProgress(const QString& aTitle)
{
    qInfo("%s", qUtf8Printable(aTitle));
    return std::make_unique<TLoggedProgress>();
}

IUi& Ui()
{
    return Installed() ? *Installed() : DefaultUi();
}

// Null brings the fallback back. The previous pointer is returned, not freed, so a caller can
// reinstall it later.
IUi* SetUi(IUi* aUi)
{
    IUi* previous = Installed();
    Installed() = aUi;
    return previous;
}

TModalResult MessageDlg(const QString& aText, TMsgDlgType aKind, TMsgDlgButtons aButtons, TMsgDlgBtn aDefault)
{
    return MessageDlgCaption(QString(), aText, aKind, aButtons, aDefault);
}

TModalResult MessageDlgCaption(const QString& aCaption, const QString& aText, TMsgDlgType aKind,
                               TMsgDlgButtons aButtons, TMsgDlgBtn aDefault, bool aStayOnTop)
{
    TUiQuestion q;
    q.Caption = aCaption;
    q.Text = aText;
    q.Kind = aKind;
    q.Buttons = aButtons;
    q.DefaultButton = aDefault;
    q.StayOnTop = aStayOnTop;
    return Ui().MessageDlg(q);
}
