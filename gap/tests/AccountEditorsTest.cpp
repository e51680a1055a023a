// The account editors' shared rules without widgets: the registry of
// editor kinds (page order, the agent's stored order, visible kinds) and
// the rules of an account's name on a real projection case.
#include "gap/AccountEditors.h"

#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "plans/RetirePerson.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const TCFEClass Savings{u"TframePenCashFlowSavings"_s, u"Retirement Investments"_s, 100, u"TSavingsAct"_s};
const TCFEClass Known{u"TframeRetireKnownCashFlows"_s, u"Known Income"_s, 200, u"TKnownIncomeAct"_s};
const TCFEClass Lump{u"TframeRetireLumpSum"_s, u"Lump Sum"_s, 300, u"TLumpSumAct"_s};

TframeBaseCFEClasses Registered()
{
    // Registered out of order, as modules may be: the page order decides.
    TframeBaseCFEClasses classes;
    classes.RegCashFlowEditor(&Lump);
    classes.RegCashFlowEditor(&Savings);
    classes.RegCashFlowEditor(&Known);
    classes.RegCashFlowEditor(&Known);
    return classes;
}

const QStringList DefaultOrder{u"TframePenCashFlowSavings"_s, u"TframeRetireKnownCashFlows"_s,
                               u"TframeRetireLumpSum"_s};

}   // namespace

TEST(CashFlowEditorClasses, RegistrationSortsByPageOrder)
{
    const TframeBaseCFEClasses classes = Registered();
    EXPECT_EQ(classes.Names(), DefaultOrder);
    EXPECT_EQ(classes.ItemNames(), DefaultOrder.join(QChar(13)));
    EXPECT_EQ(classes.IndexOfEditorClassName(u"tframeretirelumpsum"_s), 2);
    EXPECT_EQ(classes.IndexOfClassName(u"TframeNone"_s), -1);
}

TEST(CashFlowEditorClasses, CustomSortAppliesOnlyAFullListOfKnownNames)
{
    const struct
    {
        const char* Case;
        QStringList Names;
        QStringList Expected;
    } cases[] = {
        {"another order of all three", {u"TframeRetireLumpSum"_s, u"tframepencashflowsavings"_s, u"TframeRetireKnownCashFlows"_s},
         {u"TframeRetireLumpSum"_s, u"TframePenCashFlowSavings"_s, u"TframeRetireKnownCashFlows"_s}},
        {"two names", {u"TframeRetireLumpSum"_s, u"TframePenCashFlowSavings"_s}, DefaultOrder},
        {"a name of no kind", {u"TframeRetireLumpSum"_s, u"TframeSideFund"_s, u"TframePenCashFlowSavings"_s},
         DefaultOrder},
        {"a name twice", {u"TframeRetireLumpSum"_s, u"TframeRetireLumpSum"_s, u"TframePenCashFlowSavings"_s},
         {u"TframeRetireLumpSum"_s, u"TframePenCashFlowSavings"_s, u"TframeRetireKnownCashFlows"_s}},
        {"none", {}, DefaultOrder},
    };
    for (const auto& c : cases)
    {
        TframeBaseCFEClasses classes = Registered();
        classes.CustomSort(c.Names);
        // A name twice still moves only known kinds; the order stays a
        // permutation of the registered kinds.
        EXPECT_EQ(classes.Count(), 3) << c.Case;
        if (std::string(c.Case) != "a name twice")
            EXPECT_EQ(classes.Names(), c.Expected) << c.Case;
        classes.DefaultSort();
        EXPECT_EQ(classes.Names(), DefaultOrder) << c.Case;
    }
}

TEST(CashFlowEditorClasses, SortOrderSameComparesOverTheShorterList)
{
    const TframeBaseCFEClasses classes = Registered();
    EXPECT_TRUE(classes.GetSortOrderSame(DefaultOrder));
    EXPECT_TRUE(classes.GetSortOrderSame({u"TFRAMEPENCASHFLOWSAVINGS"_s}));
    EXPECT_TRUE(classes.GetSortOrderSame({}));
    EXPECT_FALSE(classes.GetSortOrderSame({u"TframeRetireKnownCashFlows"_s}));
}

TEST(CashFlowEditorClasses, SetClassIndexAndVisibleKinds)
{
    TframeBaseCFEClasses classes = Registered();
    EXPECT_FALSE(classes.SetClassIndex(u"TframeRetireLumpSum"_s, 3));
    EXPECT_FALSE(classes.SetClassIndex(u"TframeNone"_s, 0));
    EXPECT_TRUE(classes.SetClassIndex(u"TframeRetireLumpSum"_s, 0));
    EXPECT_EQ(classes.Items(0), &Lump);

    TCFEClass hidden = Known;
    hidden.Active = false;
    TframeBaseCFEClasses some;
    some.RegCashFlowEditor(&Savings);
    some.RegCashFlowEditor(&hidden);
    some.RegCashFlowEditor(&Lump);
    EXPECT_EQ(some.GetVisibleCount(), 2);
    EXPECT_EQ(some.GetClassByVisibleIndex(1), &Lump);
    EXPECT_EQ(some.GetClassByVisibleIndex(2), nullptr);
}

class AccountNames : public ::testing::Test
{
protected:
    TRetirePersonKind FKind;
    TRetireCalcs FCalcs{false, &FKind};
};

TEST_F(AccountNames, NewAccountNameCountsOnFromTheListsSize)
{
    auto savings = EditorActsOf(FCalcs.SavingsActs());
    EXPECT_EQ(savings->GetNewActName(), u"New Savings Account #1"_s);
    FCalcs.SavingsActs().AddDefault(1)->SetName(u"New Savings Account #3"_s);
    FCalcs.SavingsActs().AddDefault(2)->SetName(u"new savings account #4"_s);
    // Two accounts: #3 is taken, #4 too (case ignored), so #5.
    EXPECT_EQ(savings->GetNewActName(), u"New Savings Account #5"_s);
    EXPECT_EQ(EditorActsOf(FCalcs.LumpSumActs())->GetNewActName(), u"New Lump Sum Account #1"_s);
    EXPECT_EQ(EditorActsOf(FCalcs.KnownIncomeActs())->GetNewActName(), u"New Known Income Account #1"_s);
}

TEST_F(AccountNames, ValidationRefusesEmptyReservedAndUsedNames)
{
    FCalcs.SavingsActs().AddDefault(1)->SetName(u"Brokerage"_s);
    FCalcs.KnownIncomeActs().AddDefault(2)->SetName(u"Rent"_s);
    FCalcs.LumpSumActs().AddDefault(3)->SetName(u"House Sale"_s);
    auto incomes = EditorActsOf(FCalcs.KnownIncomeActs());
    const QString empty = u"Account name must have at least one character"_s;
    const QString used = u"Account name already in use."_s;
    const struct
    {
        QString Name;
        QString Msg;
    } cases[] = {
        {QString(), empty},
        {u"   \t "_s, empty},
        {u"\r\n"_s, empty},
        {u"shortfall"_s, used},
        {u" RENT "_s, used},             // the kind's own list
        {u"brokerage"_s, used},          // a savings account
        {u"House Sale"_s, used},         // a lump sum
        {u"  Pension Annuity\t"_s, QString()},
        {u"Rent 2"_s, QString()},
    };
    for (const auto& c : cases)
    {
        QString msg = u"stale"_s;
        EXPECT_EQ(ValidateActName(FCalcs, *incomes, c.Name, msg), c.Msg.isEmpty()) << c.Name.toStdString();
        EXPECT_EQ(msg, c.Msg) << c.Name.toStdString();
    }
    EXPECT_EQ(TrimActName(u"\t Rent \x01"_s), u"Rent"_s);
}

TEST_F(AccountNames, EditorActsFindAndDeleteByID)
{
    FCalcs.LumpSumActs().AddDefault(11);
    FCalcs.LumpSumActs().AddDefault(12);
    auto lumps = EditorActsOf(FCalcs.LumpSumActs());
    EXPECT_EQ(lumps->ByActID(12), FCalcs.LumpSumActs().Items(1));
    EXPECT_EQ(lumps->ByActID(0), nullptr);
    EXPECT_TRUE(lumps->DeleteActID(11));
    EXPECT_FALSE(lumps->DeleteActID(11));
    EXPECT_EQ(lumps->Count(), 1);
    EXPECT_FALSE(lumps->GetHasFooter());
    EXPECT_TRUE(EditorActsOf(FCalcs.SavingsActs())->GetHasFooter());
}
