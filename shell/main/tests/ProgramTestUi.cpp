#include "ProgramTestUi.h"

#include "core/IUi.h"

namespace {

class TNoProgress : public IUiProgress
{
public:
    void SetStatus(const QString&) override {}
    void SetProgress(int) override {}
    void SetProgress2(int) override {}
};

class TScriptedUi : public IUi
{
public:
    explicit TScriptedUi(TUiScript& aScript) : FScript(aScript) {}

    TModalResult MessageDlg(const TUiQuestion& aQuestion) override
    {
        FScript.Questions << aQuestion.Caption + "|" + aQuestion.Text;
        if (FScript.Answers.empty())
            return DefaultAnswer(aQuestion);
        const QString answer = FScript.Answers.front();
        FScript.Answers.pop_front();
        if (answer == "Yes")
            return mrYes;
        if (answer == "No")
            return mrNo;
        if (answer == "OK")
            return mrOk;
        if (answer == "Cancel")
            return mrCancel;
        return DefaultAnswer(aQuestion);
    }
    void ShowMessage(const QString& aText) override { FScript.Messages << aText; }
    void ShowError(const QString& aCaption, const QString& aText) override
    {
        FScript.Errors << aCaption + "|" + aText;
    }
    std::unique_ptr<IUiProgress> BeginProgress(const QString& aTitle) override
    {
        FScript.Progress << aTitle;
        return std::make_unique<TNoProgress>();
    }
    void BeginBusy() override { ++FScript.BusyDepth; }
    void EndBusy() override { --FScript.BusyDepth; }

private:
    TUiScript& FScript;
};

}  // namespace

std::shared_ptr<IUi> MakeScriptedUi(TUiScript& aScript)
{
    return std::make_shared<TScriptedUi>(aScript);
}
