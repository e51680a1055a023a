// The need models as the program sees them: the classes registered at
// start-up (percent, then dollar), the container's active model for the
// income method, one model per class, and copies of the whole container.
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/needs/PercentNeedModel.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include "engine/accounts/tests/AccountTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture that fills the class registry and sets up one household, whose manager Home.Mgr is what
// the models and containers below are built on. It is made anew for each test, but the registry is
// reached through a free function and outlasts it, so SetUp registers again into a registry that
// may already be filled.
class RegisteredNeedModels : public testing::Test
{
protected:
    void SetUp() override
    {
        // As the main routine does at start-up.
        RegisterNeedModelClasses();
        Home.AddClient(EncodeDate(1965, 3, 14), 65, 3, 90);
    }

    TTestHousehold Home{EncodeDate(2027, 6, 15)};
};

}   // namespace

TEST_F(RegisteredNeedModels, TheRegistryHoldsPercentThenDollarOnceEach)
{
    // SetUp has already registered the classes, so this count is the filled one; an equal count
    // after the repeated call shows that nothing was added twice.
    const int count = NeedsModelClassRegistry().Count();
    RegisterNeedModelClasses();   // a second run of the main routine
    EXPECT_EQ(NeedsModelClassRegistry().Count(), count);

    const std::vector<TRetireNeedModelClass>& classes = NeedsModelClasses();
    // An assertion that ends the test, because the fixed indexes 0 and 1 below would run past a
    // shorter list.
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].Name, u"TRetireIncomePercentModel"_s);
    EXPECT_EQ(classes[1].Name, u"TRetireIncomeDollarModel"_s);
    // Both classes against both methods: each method is served by exactly one class, so the choice
    // of active model does not hang on registration order.
    const struct
    {
        int Class;
        TRetireIncomeTaxNeutralMethod Method;
        bool Serves;
    } answers[] = {{0, ritnmPercent, true}, {0, ritnmDollar, false}, {1, ritnmPercent, false}, {1, ritnmDollar, true}};
    for (const auto& a : answers)
        EXPECT_EQ(classes[a.Class].UseIncomeNeedMethod(a.Method), a.Serves) << a.Class << " " << a.Method;

    // Each class makes its own model and knows it.
    for (const TRetireNeedModelClass& c : classes)
    {
        // Create hands over ownership, so each model is freed at the end of its pass.
        std::unique_ptr<TRetireNeedBase> model(c.Create(&Home.Mgr, TNotifyEvent()));
        EXPECT_EQ(model->ClassName(), c.Name);
        EXPECT_TRUE(c.IsInstance(model.get()));
        // Compares addresses, not names: ClassOf must return the registry's own entry. The loop
        // therefore takes c by reference, since a copy would have another address.
        EXPECT_EQ(NeedsModelClassRegistry().ClassOf(model.get()), &c);
    }
    TRetireIncomeDollarModel dollar(&Home.Mgr, TNotifyEvent());
    EXPECT_FALSE(classes[0].IsInstance(&dollar));
}

TEST_F(RegisteredNeedModels, TheActiveModelServesTheIncomeMethodWhicheverWasMadeFirst)
{
    // Declared before the container, so it is destroyed after it.
    TChangeCounter notices;
    TRetireIncomeModels models(&Home.Mgr, notices.Event());
    EXPECT_EQ(models.IncomeMethod(), ritnmPercent);
    EXPECT_FALSE(models.UseDollarModel());
    TRetireNeedBase* percent = models.ActiveModel();
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->ClassName(), u"TRetireIncomePercentModel"_s);
    EXPECT_EQ(PercentModelOf(models), percent);

    models.SetIncomeMethod(ritnmDollar);
    // One notice in total: the switch sends it, and neither building the container nor the earlier
    // lookups added any.
    EXPECT_EQ(notices.Count, 1);
    EXPECT_TRUE(models.UseDollarModel());
    TRetireNeedBase* dollar = models.ActiveModel();
    ASSERT_NE(dollar, nullptr);
    EXPECT_EQ(dollar->ClassName(), u"TRetireIncomeDollarModel"_s);
    EXPECT_EQ(DollarModelOf(models), dollar);
    EXPECT_EQ(models.DollarModel(), dollar);
    EXPECT_EQ(models.PercentModel(), percent);
    // One percent and one dollar model, although both have been asked for several times by
    // different routes.
    EXPECT_EQ(models.Models().Count(), 2);

    // Each class once: asking again finds the same model.
    const TRetireNeedModelClass* dollarClass =
        NeedsModelClassRegistry().ByName(TRetireIncomeDollarModel::StaticClassName());
    const TRetireNeedModelClass* percentClass =
        NeedsModelClassRegistry().ByName(TRetireIncomePercentModel::StaticClassName());
    ASSERT_TRUE(dollarClass && percentClass);
    EXPECT_EQ(models.Models().GetByClass(*dollarClass), dollar);
    EXPECT_EQ(models.Models().GetByClass(*percentClass), percent);
    EXPECT_EQ(models.Models().Count(), 2);
}

TEST_F(RegisteredNeedModels, SwitchingTheIncomeMethodKeepsTheOtherModelsValues)
{
    TRetireIncomeModels models(&Home.Mgr, TNotifyEvent());
    models.SetIncomeMethod(ritnmDollar);
    TRetireIncomeDollarModel* dollar = DollarModelOf(models);
    ASSERT_NE(dollar, nullptr);
    dollar->SetClientIncome(Currency(4200));
    dollar->IncomeLevelChanges().Add(riceAge, 75, ricmPercent, -10);

    // The dollar pointer is kept across this switch and used again below, so the test also relies
    // on the inactive model staying alive at the same address.
    models.SetIncomeMethod(ritnmPercent);
    TRetireIncomePercentModel* percent = PercentModelOf(models);
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(models.ActiveModel(), percent);
    percent->SetFirstRetired(75);

    models.SetIncomeMethod(ritnmDollar);
    EXPECT_EQ(models.ActiveModel(), dollar);
    EXPECT_EQ(dollar->ClientIncome(), Currency(4200));
    EXPECT_EQ(dollar->IncomeLevelChanges().Count(), 1);
    EXPECT_EQ(percent->FirstRetired(), 75);
}

TEST_F(RegisteredNeedModels, AModelsChangeReachesTheContainersOwnerUnlessTheManagerIsLocked)
{
    TChangeCounter notices;
    TRetireIncomeModels models(&Home.Mgr, notices.Event());
    TRetireIncomePercentModel* percent = PercentModelOf(models);
    ASSERT_NE(percent, nullptr);
    EXPECT_FALSE(percent->Dirty());

    percent->SetFirstRetired(80);
    EXPECT_EQ(notices.Count, 1);
    EXPECT_TRUE(percent->Dirty());

    // Changes under the lock send no notice, and Unlock does not deliver them late: the count read
    // afterwards is still 1.
    Home.Mgr.Lock();
    percent->SetFirstRetired(70);
    DollarModelOf(models)->SetClientIncome(Currency(100));
    Home.Mgr.Unlock();
    EXPECT_EQ(notices.Count, 1);
    // The lock holds back the notice but not the dirty mark. The percent model was dirty before
    // the lock, so only the dollar model can show this.
    EXPECT_TRUE(DollarModelOf(models)->Dirty());
}

TEST_F(RegisteredNeedModels, ACopyOfTheContainerHoldsCopiesOfEachModel)
{
    TRetireIncomeModels source(&Home.Mgr, TNotifyEvent());
    source.SetIncomeMethod(ritnmDollar);
    DollarModelOf(source)->SetClientIncome(Currency(3100));
    DollarModelOf(source)->IncomeLevelChanges().Add(riceYearsAfterRetire, 5, ricmDollar, -200);
    // The percent model is inactive here, yet it gets values too, so that a copy of the active
    // model alone would fail.
    PercentModelOf(source)->SetSurvivor(55);
    PercentModelOf(source)->Model().Events().Add();

    TChangeCounter notices;
    TRetireIncomeModels copy(&Home.Mgr, notices.Event());
    copy.Assign(source);

    // Assign changes the method and the values without telling the copy's owner.
    EXPECT_EQ(notices.Count, 0);
    EXPECT_EQ(copy.IncomeMethod(), ritnmDollar);
    ASSERT_EQ(copy.Models().Count(), 2);
    TRetireIncomeDollarModel* dollar = DollarModelOf(copy);
    // Different addresses show that the copy has its own model; with a shared one, an edit in
    // either container would show in the other.
    EXPECT_NE(dollar, DollarModelOf(source));
    EXPECT_EQ(dollar->ClientIncome(), Currency(3100));
    ASSERT_EQ(dollar->IncomeLevelChanges().Count(), 1);
    EXPECT_EQ(dollar->IncomeLevelChanges()[0]->ChangeValue(), -200);
    EXPECT_EQ(PercentModelOf(copy)->Survivor(), 55);
    EXPECT_EQ(PercentModelOf(copy)->Model().Events().Count(), 1);
    // The active model must be the copy's own dollar model, not a pointer left to the source's.
    EXPECT_EQ(copy.ActiveModel(), dollar);
}
