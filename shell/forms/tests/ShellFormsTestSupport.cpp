#include "ShellFormsTestSupport.h"
#include "ScriptedUi.h"

ShellFormsTest::ShellFormsTest() : FUi(std::make_unique<TScriptedUi>()) {}

ShellFormsTest::~ShellFormsTest() = default;

void ShellFormsTest::InstallUi()
{
    FOldUi = SetUi(FUi.get());
}

void ShellFormsTest::RemoveUi()
{
    SetUi(FOldUi);
}

void ShellFormsTest::AnswerNext(bool aYes)
{
    FUi->Answers.push_back(aYes ? mrYes : mrNo);
}

QStringList ShellFormsTest::Errors() const
{
    return FUi->Errors;
}

QStringList ShellFormsTest::Informations() const
{
    QStringList list;
    for (const TUiQuestion& q : FUi->Questions)
        if (q.Kind == mtInformation)
            list << q.Caption + "|" + q.Text;
    return list;
}

QStringList ShellFormsTest::Questions() const
{
    QStringList list;
    for (const TUiQuestion& q : FUi->Questions)
        if (q.Kind != mtInformation)
            list << q.Caption + "|" + q.Text;
    return list;
}
