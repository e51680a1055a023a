#include "tests/support/ScriptedUi.h"

#include <utility>

namespace {

// The answer a script names ("Yes", "No", "OK", "Cancel"); the default
// button for any other name.
TModalResult NamedAnswer(const QString& aName, const TUiQuestion& aQuestion)
{
    static const std::pair<const char*, TModalResult> Names[] = {
        {"Yes", mrYes}, {"No", mrNo}, {"OK", mrOk}, {"Cancel", mrCancel}};
    for (const auto& [name, result] : Names)
        if (aName == QLatin1String(name))
            return result;
    return IUi::DefaultAnswer(aQuestion);
}

}  // namespace

class TScriptedUi::TProgress : public IUiProgress
{
public:
    explicit TProgress(TScriptedUi& aUi) : FUi(aUi) {}
    ~TProgress() override { FUi.Progress.push_back({"close", QString(), 0}); }
    void SetStatus(const QString& aText) override { FUi.Progress.push_back({"status", aText, 0}); }
    void SetProgress(int aValue) override { FUi.Progress.push_back({"progress", QString(), aValue}); }
    void SetProgress2(int aValue) override { FUi.Progress.push_back({"progress2", QString(), aValue}); }

private:
    TScriptedUi& FUi;
};

TModalResult TScriptedUi::MessageDlg(const TUiQuestion& aQuestion)
{
    Questions.push_back(aQuestion);
    if (FScript)
        FScript->Questions << aQuestion.Caption + "|" + aQuestion.Text;
    if (!Answers.empty())
    {
        const TModalResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    if (FScript && !FScript->Answers.empty())
    {
        const QString name = FScript->Answers.front();
        FScript->Answers.pop_front();
        return NamedAnswer(name, aQuestion);
    }
    return DefaultAnswer(aQuestion);
}

void TScriptedUi::ShowMessage(const QString& aText)
{
    Messages << aText;
    if (FScript)
        FScript->Messages << aText;
}

void TScriptedUi::ShowError(const QString& aCaption, const QString& aText)
{
    Errors << aCaption + "|" + aText;
    if (FScript)
        FScript->Errors << aCaption + "|" + aText;
}

std::unique_ptr<IUiProgress> TScriptedUi::BeginProgress(const QString& aTitle)
{
    Progress.push_back({"title", aTitle, 0});
    if (FScript)
        FScript->Progress << aTitle;
    return std::make_unique<TProgress>(*this);
}

void TScriptedUi::BeginBusy()
{
    ++BusyDepth;
    ++BusyCalls;
    if (FScript)
        ++FScript->BusyDepth;
}

void TScriptedUi::EndBusy()
{
    --BusyDepth;
    if (FScript)
        --FScript->BusyDepth;
}

QStringList TScriptedUi::Statuses() const
{
    QStringList statuses;
    for (const TProgressEvent& e : Progress)
        if (e.Kind == "status")
            statuses << e.Text;
    return statuses;
}

std::shared_ptr<IUi> MakeScriptedUi(TUiScript& aScript)
{
    return std::make_shared<TScriptedUi>(aScript);
}
