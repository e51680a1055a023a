#pragma once
// A plan with custom input for the person input's tests: one check-box
// prompt "Bonus", two plan questions in the plan menu (question 21, a
// sub-menu "Pay Basis" with the answers 1 "Salary" (default) and 2
// "Hourly"; question 22, a check button "Include Overtime" with the
// answers 1 (checked) and 2 (default)). QGAddConfigScript adds a prompt
// configuration script that counts its runs.
#include "core/types/IniFiles.h"
#include "plans/CustomPensionCalc.h"
#include "plans/PromptCustomDefine.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/ScriptValue.h"

#include <QBuffer>

inline void QGAddCustomInput(TPensionPlan& aPlan)
{
    using namespace Qt::Literals::StringLiterals;
    TMemIniFile ini;
    ini.SetStrings({u"[CustomPrompts]"_s,
                    u"Count=1"_s,
                    u"[CustomPrompts0]"_s,
                    u"Name=Bonus"_s,
                    u"Caption=Bonus"_s,
                    u"PromptType=1"_s,
                    u"DefaultValue=0"_s,
                    u"[ConfigQuestions]"_s,
                    u"Count=2"_s,
                    u"[ConfigQuestions_0]"_s,
                    u"ID=21"_s,
                    u"Question=Pay+basis%3F"_s,
                    u"PELXMenuText=Pay+Basis"_s,
                    u"PELXMenuType=1"_s,
                    u"AnswserCount=2"_s,
                    u"QuestionAnswerID_0=1"_s,
                    u"QuestionAnswerCaption_0=Salary"_s,
                    u"QuestionAnswerID_1=2"_s,
                    u"QuestionAnswerCaption_1=Hourly"_s,
                    u"DefaultAnswerID=1"_s,
                    u"[ConfigQuestions_1]"_s,
                    u"ID=22"_s,
                    u"Question=Overtime%3F"_s,
                    u"PELXMenuText=Include+Overtime"_s,
                    u"PELXMenuType=0"_s,
                    u"AnswserCount=2"_s,
                    u"QuestionAnswerID_0=1"_s,
                    u"QuestionAnswerCaption_0=Yes"_s,
                    u"QuestionChecked_0=1"_s,
                    u"QuestionAnswerID_1=2"_s,
                    u"QuestionAnswerCaption_1=No"_s,
                    u"DefaultAnswerID=2"_s});
    aPlan.Custom().LoadFromINIFile(ini);
}

// Gives aPlan the prompt configuration script (an account's copy of its
// plan has none of the library plan's scripts) with its counter at 0.
inline void QGAddConfigScript(TPensionPlan& aPlan)
{
    using namespace Qt::Literals::StringLiterals;
    QByteArray script = "var gv_Config;\nprocedure ConfigAct; begin gv_Config := gv_Config + 1; end;\nbegin end.";
    QBuffer buffer(&script);
    buffer.open(QIODevice::ReadOnly);
    aPlan.CustomPensionCalcs().AddCalc(cpcConfigPrompts, true, &buffer);
    aPlan.CustomPensionCalcs().GlobalStore().AddUpdate(u"gv_Config"_s, script::Value(0));
}

// How often the plan's prompt configuration ran.
inline int QGConfigRuns(const TPensionPlan& aPlan)
{
    using namespace Qt::Literals::StringLiterals;
    const auto* var = aPlan.CustomPensionCalcs().GlobalStore().GetByName(u"gv_Config"_s);
    return var ? var->Value.ToInt() : -1;
}
