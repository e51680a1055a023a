// Every defined-benefit plan the program ships, calculated on a member's
// account with all of the model's script libraries registered: a plan
// script that names something no library binds, or that stops with an
// error, fails here rather than in front of an adviser.
#include "core/DateRoutines.h"
#include "core/IUi.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"
#include "scripting/ScriptingRegistration.h"
#include "tests/support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class ShippedPlanScriptsTest : public ::testing::Test
{
protected:
    ShippedPlanScriptsTest() { PreviousUi = SetUi(&Ui); }
    ~ShippedPlanScriptsTest() override { SetUi(PreviousUi); }

    void SetUp() override
    {
        RegisterModelScriptLibraries();
        Client.SetDOB(EncodeDate(1964, 5, 20));
        Client.SetDOE(EncodeDate(1994, 9, 1));
        Client.SetRetireAgeInt(62);
        Client.SetRetireMonth(6);
        Client.SetPayrollIncome(Currency(7500));
        Client.SetRaises(3);
        Spouse.SetDOB(EncodeDate(1966, 11, 2));
    }

    TFixedClock Clock{EncodeDate(2026, 6, 15)};
    TScriptedUi Ui;
    IUi* PreviousUi = nullptr;
    TRetireActMgr Mgr;
    TLifeExpectancyValues Life;
    TRetirePerson Client{&Mgr, &Life, csClient};
    TRetirePerson Spouse{&Mgr, &Life, csSpouse};
};

}   // namespace

TEST_F(ShippedPlanScriptsTest, EveryShippedPensionPlanCalculatesWithoutAScriptError)
{
    const QDir dir(QStringLiteral(PELX_PLAN_TEXTS_DIR));
    const QStringList files = dir.entryList({u"*.ini"_s}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    int pensions = 0;
    int scripted = 0;
    for (const QString& name : files)
    {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TMemIniFile text;
        text.FromAnsi(file.readAll());
        if (text.ReadInteger(u"Main"_s, u"PlanType"_s, 0) != 1)
            continue;
        ++pensions;
        auto act = std::make_unique<TDBAccount>(&Mgr, &Client);
        act->SetPlan(TPensionFactory().CreatePension(7100 + pensions, text));
        act->Initialize();
        if (act->Plan()->CustomPensionCalcs().HasCustomCalcs())
            ++scripted;
        ASSERT_NO_THROW(act->Calculate());
        EXPECT_TRUE(act->ScriptErrors().isEmpty()) << act->ScriptErrors().join(u"\n"_s).toStdString();
        EXPECT_TRUE(Ui.Errors.isEmpty()) << Ui.Errors.join(u"\n"_s).toStdString();
        for (int i = 0; i < act->Options().Count(); ++i)
            EXPECT_FALSE(act->Options()[i]->ScriptError()) << act->Options()[i]->Name().toStdString();
        EXPECT_GT(act->PrePenaltyValue(), Currency());
        if (name == u"db-crediting-none-scripted.ini"_s)
        {
            // Its crediting is the script's: 2.1 % a year, 1.9 % after 25.
            const double yos = act->CreditingYOS();
            ASSERT_GT(yos, 25);
            EXPECT_NEAR(act->CreditingValue(), 52.5 + 1.9 * (yos - 25), 1e-4);
            EXPECT_DOUBLE_EQ(act->Options()[1]->PercentOfPrimary(), 90);
        }
        Ui.Errors.clear();
    }
    EXPECT_GT(pensions, 0);
    EXPECT_GT(scripted, 0);   // the check reaches plan scripts at all
}
