// The binder with the program's own editors: each shows its object's
// value, hands the agent's entry to the object, and lets no value outside
// its range reach the object.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/Set.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/RadioGroup.h"
#include "shell/forms/SettingsBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Fixed underlying types: the tests store ordinals that no name has.
enum TPayee : int
{
    ppClient = 0,
    ppSpouse = 1,
    ppBoth = 2
};
// The ordinals double as bit positions in TOwners: {owClient, owJoint} has the mask 1 + 4 = 0b101.
// The Owners check combo lists its items in this same order, so a change here must be made there
// too.
enum TOwner
{
    owClient = 0,
    owSpouse = 1,
    owJoint = 2
};
using TOwners = TSet<TOwner>;

// A calculator's inputs: any object with getters and setters.
class TInputs
{
public:
    Currency Balance() const { return FBalance; }
    void SetBalance(Currency aValue) { FBalance = aValue; }
    double Rate() const { return FRate; }
    void SetRate(double aValue) { FRate = aValue; }
    int Years() const { return FYears; }
    void SetYears(int aValue) { FYears = aValue; }
    double Factor() const { return FFactor; }
    void SetFactor(double aValue) { FFactor = aValue; }
    TDateTime Start() const { return FStart; }
    void SetStart(TDateTime aValue) { FStart = aValue; }
    TPayee Payee() const { return FPayee; }
    void SetPayee(TPayee aValue) { FPayee = aValue; }
    const QString& State() const { return FState; }
    void SetState(const QString& aValue) { FState = aValue; }
    // The type is that of Payee on purpose of coverage: the same ordinals go through an image
    // combo there and through a radio group here.
    TPayee Method() const { return FMethod; }
    void SetMethod(TPayee aValue) { FMethod = aValue; }
    TOwners Owners() const { return FOwners; }
    void SetOwners(TOwners aValue) { FOwners = aValue; }
    int Flags() const { return FFlags; }
    void SetFlags(int aValue) { FFlags = aValue; }

private:
    Currency FBalance;
    double FRate = 0;
    int FYears = 0;
    double FFactor = 0;
    // Zero stands for no date, and a cleared date editor saves it back as zero.
    TDateTime FStart = 0;
    TPayee FPayee = ppClient;
    QString FState;
    TPayee FMethod = ppClient;
    TOwners FOwners;
    int FFlags = 0;
};

// Every editor of the program's own, bound to its value.
struct TEditors
{
    TCurrencyEdit Balance;
    TPercentEdit Rate;
    TSpinEdit Years;
    TSpinEdit Factor;
    TDateEdit Start;
    TImageComboBox Payee;
    TImageComboBox State;
    TRadioGroup Method;
    TCheckComboBox Owners;
    TCheckComboBox Flags;
    // Declared last, so it is destroyed first, before the editors whose addresses it was given.
    TSettingsBinder Binder;

    // Configures and binds only. The editors show the object's values once the test calls
    // Binder.Load(), which leaves room to change their properties in between. aInputs is not owned
    // and must outlive the loads and saves.
    explicit TEditors(TInputs* aInputs)
    {
        Balance.Properties().SetMinValue(0);
        Balance.Properties().SetMaxValue(1000000);
        Rate.Properties().SetMinValue(0);
        Rate.Properties().SetMaxValue(25);
        // A fresh TInputs has 0 years, below this minimum, so a test that checks the years first
        // sets or enters a number from 1 to 40.
        Years.Properties().SetMinValue(1);
        Years.Properties().SetMaxValue(40);
        // Lets the factor take a fraction such as 7.75. Years keeps the default value type and
        // refuses "2.5".
        Factor.Properties().SetValueType(svtFloat);
        Start.Properties().SetMinDate(EncodeDate(2000, 1, 1));
        // Items whose values are not their positions.
        Payee.AddItem("Both", int(ppBoth));
        Payee.AddItem("Client", int(ppClient));
        Payee.AddItem("Spouse", int(ppSpouse));
        // The second argument is what the object stores: the agent sees "Texas", the object gets
        // "TX".
        State.AddItem("Texas", "TX");
        State.AddItem("Ohio", "OH");
        // These items carry no values, so the position is the ordinal: button 1 is ppSpouse. The
        // order must follow TPayee, unlike that of the Payee combo above.
        Method.SetItems({"Client", "Spouse", "Both"});
        for (const char* owner : {"Client", "Spouse", "Joint"})
            Owners.AddItem(owner);
        // Item i stands for bit i of the flags, so three items cover the mask 0b111 and no higher
        // bit.
        for (const char* flag : {"A", "B", "C"})
            Flags.AddItem(flag);

        using I = TInputs;
        Binder.Bind(&Balance, aInputs, &I::Balance, &I::SetBalance);
        Binder.Bind(&Rate, aInputs, &I::Rate, &I::SetRate);
        Binder.Bind(&Years, aInputs, &I::Years, &I::SetYears);
        Binder.Bind(&Factor, aInputs, &I::Factor, &I::SetFactor);
        Binder.Bind(&Start, aInputs, &I::Start, &I::SetStart);
        Binder.Bind(&Payee, aInputs, &I::Payee, &I::SetPayee);
        Binder.Bind(&State, aInputs, &I::State, &I::SetState);
        Binder.Bind(&Method, aInputs, &I::Method, &I::SetMethod);
        Binder.Bind(&Owners, aInputs, &I::Owners, &I::SetOwners);
        Binder.Bind(&Flags, aInputs, &I::Flags, &I::SetFlags);
    }
};

// The errors editors raise, collected instead of shown.
class EditorBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetEditErrorDisplay([this](QWidget*, const QString& aText) { FErrors << aText; });
    }
    // The display set in SetUp captures this fixture. Left in place, it would point to a destroyed
    // object once the test ends.
    void TearDown() override { SetEditErrorDisplay({}); }

    // Types aText into the editor and confirms it; false when refused.
    static bool Enter(TCustomEdit& aEditor, const QString& aText)
    {
        aEditor.SetText(aText);
        return aEditor.ValidateEdit();
    }

    QStringList FErrors;
};

TEST_F(EditorBindingTest, LoadShowsEveryValueInItsEditor)
{
    TInputs inputs;
    inputs.SetBalance(Currency::FromRaw(123456789));   // 12,345.6789
    inputs.SetRate(5.25);
    inputs.SetYears(12);
    inputs.SetFactor(2.5);
    inputs.SetStart(EncodeDate(2030, 3, 15));
    inputs.SetPayee(ppSpouse);
    inputs.SetState("OH");
    inputs.SetMethod(ppBoth);
    inputs.SetOwners({owClient, owJoint});
    inputs.SetFlags(0b010);
    TEditors e(&inputs);
    // One binding for each editor in TEditors; a new Bind there changes this number.
    EXPECT_EQ(e.Binder.Count(), 10);

    e.Binder.Load();
    EXPECT_DOUBLE_EQ(e.Balance.Value(), 12345.6789);
    EXPECT_DOUBLE_EQ(e.Rate.Value(), 5.25);
    EXPECT_DOUBLE_EQ(e.Years.Value(), 12);
    EXPECT_DOUBLE_EQ(e.Factor.Value(), 2.5);
    EXPECT_DOUBLE_EQ(e.Start.Date(), EncodeDate(2030, 3, 15));
    EXPECT_EQ(e.Payee.currentText(), "Spouse");
    EXPECT_EQ(e.State.currentText(), "Ohio");
    EXPECT_EQ(e.Method.ItemIndex(), 2);
    // Bit 0 is owClient and bit 2 is owJoint; the unchecked "Spouse" leaves bit 1 clear.
    EXPECT_EQ(e.Owners.EditValue(), 0b101u);
    EXPECT_EQ(e.Flags.EditValue(), 0b010u);

    // What was loaded saves back unchanged, money to the last 1/10000.
    TInputs before = inputs;
    // The values make the whole trip through the editors. The balance is compared as Currency, not
    // as a double, so a loss of a single 1/10000 on the way would show.
    e.Binder.Save();
    EXPECT_EQ(inputs.Balance(), before.Balance());
    EXPECT_EQ(inputs.Payee(), ppSpouse);
    EXPECT_EQ(inputs.State(), "OH");
    EXPECT_EQ(inputs.Owners().ToMask(), before.Owners().ToMask());
    EXPECT_DOUBLE_EQ(inputs.Start(), before.Start());
}

TEST_F(EditorBindingTest, TheAgentsEntriesReachTheObject)
{
    TInputs inputs;
    TEditors e(&inputs);
    e.Binder.Load();

    // ASSERT, not EXPECT: after a refused entry the checks of the saved values would say nothing.
    // The entries carry the signs an agent may type, and the percent sign does not scale: "4.5%"
    // is stored as 4.5, not 0.045.
    ASSERT_TRUE(Enter(e.Balance, "$2,000.25"));
    ASSERT_TRUE(Enter(e.Rate, "4.5%"));
    ASSERT_TRUE(Enter(e.Years, "30"));
    ASSERT_TRUE(Enter(e.Factor, "7.75"));
    ASSERT_TRUE(Enter(e.Start, "12/31/2031"));
    // Position 0 holds the value 2, so a binding that saved the position would store ppClient and
    // fail below.
    e.Payee.setCurrentIndex(0);    // "Both"
    e.State.setCurrentIndex(0);    // "Texas"
    e.Method.Button(1)->click();   // "Spouse"
    e.Owners.SetChecked(1, true);
    // Item 2 sets 1 << 2 = 0b100. The flags were loaded as 0, so no other bit is set.
    e.Flags.SetChecked(2, true);
    e.Binder.Save();

    // Raw units are 1/10000: 2,000.25 * 10000 = 20002500.
    EXPECT_EQ(inputs.Balance(), Currency::FromRaw(20002500));
    EXPECT_DOUBLE_EQ(inputs.Rate(), 4.5);
    EXPECT_EQ(inputs.Years(), 30);
    EXPECT_DOUBLE_EQ(inputs.Factor(), 7.75);
    EXPECT_DOUBLE_EQ(inputs.Start(), EncodeDate(2031, 12, 31));
    EXPECT_EQ(inputs.Payee(), ppBoth);
    EXPECT_EQ(inputs.State(), "TX");
    EXPECT_EQ(inputs.Method(), ppSpouse);
    EXPECT_TRUE(inputs.Owners().Contains(owSpouse));
    EXPECT_EQ(inputs.Owners().Count(), 1u);
    EXPECT_EQ(inputs.Flags(), 0b100);
    EXPECT_TRUE(FErrors.isEmpty());
}

TEST_F(EditorBindingTest, AnEntryOutOfItsRangeNeverReachesTheObject)
{
    TInputs inputs;
    // Each starting value lies inside its editor's range, so an unchanged object at the end can
    // only mean that the refused entries were dropped.
    inputs.SetBalance(500);
    inputs.SetRate(3);
    inputs.SetYears(10);
    inputs.SetStart(EncodeDate(2010, 6, 1));
    TEditors e(&inputs);
    // As the program's windows configure them: an error is raised and the
    // editor keeps its value.
    for (TCustomEdit* editor : std::initializer_list<TCustomEdit*>{&e.Balance, &e.Rate, &e.Years, &e.Start})
        editor->Properties().SetValidationOptions({evoRaiseException});
    e.Years.Properties().SetExceptionOnInvalidInput(true);
    e.Binder.Load();

    struct TCase
    {
        TCustomEdit* Editor;
        const char* Entry;
    };
    // Most entries lie just past a bound: a cent over 1,000,000, 0 and 41 around 1 to 40, the day
    // before January 1, 2000. "2.5" is within the range but not whole, and "lots" and "not a date"
    // cannot be read as values.
    const TCase cases[] = {
        {&e.Balance, "-1"}, {&e.Balance, "1000000.01"}, {&e.Balance, "lots"},
        {&e.Rate, "25.5%"}, {&e.Years, "41"},           {&e.Years, "0"},
        {&e.Years, "2.5"},  {&e.Start, "12/31/1999"},   {&e.Start, "not a date"},
    };
    for (const TCase& c : cases)
        EXPECT_FALSE(Enter(*c.Editor, c.Entry)) << c.Entry;
    // Nine refusals must give nine errors in all; an editor that refused silently or reported
    // twice would upset the total.
    EXPECT_EQ(FErrors.size(), int(std::size(cases)));
    e.Binder.Save();
    EXPECT_EQ(inputs.Balance(), Currency(500));
    EXPECT_DOUBLE_EQ(inputs.Rate(), 3);
    EXPECT_EQ(inputs.Years(), 10);
    EXPECT_DOUBLE_EQ(inputs.Start(), EncodeDate(2010, 6, 1));

    // Without the error an editor keeps the entry within its bounds.
    TCurrencyEdit plain;
    plain.Properties().SetMaxValue(100);
    TSettingsBinder binder;
    binder.Bind(&plain, &inputs, &TInputs::Balance, &TInputs::SetBalance);
    // The result is still false, since "250" itself was not accepted, but the editor now holds the
    // bound, 100. The save below therefore changes the balance from 500 to 100.
    EXPECT_FALSE(Enter(plain, "250"));
    binder.Save();
    EXPECT_EQ(inputs.Balance(), Currency(100));
}

TEST_F(EditorBindingTest, AStoredValueNoChoiceHasChoosesNoneAndSavesNothing)
{
    TInputs inputs;
    inputs.SetPayee(static_cast<TPayee>(7));
    // For a radio group the ordinal is the position, so -1 is also the index of no choice. The 7
    // in Payee covers an ordinal that has no such double meaning.
    inputs.SetMethod(static_cast<TPayee>(-1));
    inputs.SetState("ZZ");
    inputs.SetFlags(0b11000);   // items 3 and 4 do not exist
    TEditors e(&inputs);
    e.Binder.Load();
    EXPECT_EQ(e.Payee.currentIndex(), -1);
    EXPECT_EQ(e.State.currentIndex(), -1);
    EXPECT_EQ(e.Method.ItemIndex(), -1);
    EXPECT_EQ(e.Flags.EditValue(), 0u);

    // An editor with nothing chosen has no value to give, so the stored 7, -1 and "ZZ" survive.
    // The check combo differs: no checks is a value in itself, the mask 0, and it replaces
    // 0b11000.
    e.Binder.Save();
    EXPECT_EQ(int(inputs.Payee()), 7);
    EXPECT_EQ(int(inputs.Method()), -1);
    EXPECT_EQ(inputs.State(), "ZZ");
    // The check combo holds only its items' bits.
    EXPECT_EQ(inputs.Flags(), 0);
}

TEST_F(EditorBindingTest, AnEmptyDateIsZeroBothWays)
{
    TInputs inputs;
    inputs.SetStart(EncodeDate(2020, 1, 1));
    TEditors e(&inputs);
    e.Binder.Load();
    EXPECT_TRUE(e.Start.HasValue());
    e.Start.Clear();
    e.Binder.Save();
    EXPECT_EQ(inputs.Start(), 0);

    // Puts a date in the editor without saving it. The object still holds 0, so the load has to
    // empty an editor that shows something.
    e.Start.SetDate(EncodeDate(2021, 5, 5));
    e.Binder.Load();
    EXPECT_FALSE(e.Start.HasValue());
    EXPECT_EQ(e.Start.Text(), "");
}

// ------------------------------------------------------- by field table

enum TMethod : int
{
    // The gaps are deliberate test data: with 0, 3 and 7 an ordinal cannot pass for a position in
    // a list. mtTable, for one, is 3 but comes third, at index 2, in the names.
    mtUniform = 0,
    mtTable = 3,
    mtFixed = 7
};

// An account as a calculator keeps it: one field table names its values.
struct TAccount
{
    Currency Balance;
    double Rate = 0;
    int Years = 0;
    TDateTime Start = 0;
    TMethod Method = mtUniform;
    TMethod Fallback = mtUniform;
    TMethod Plan = mtUniform;
    bool Spouse = false;
    QString Name;
    int Id = 0;

    // The calls that bind by name pass only the object and the row's name, so the rows are found
    // through this function of the object's type.
    static const TFields<TAccount>& Fields();
};

const TFields<TAccount>& TAccount::Fields()
{
    // Each entry gives the ordinal, its identifier and the text shown. The order counts as well:
    // the items of Fallback and Plan are listed to match it. Being static and declared before the
    // rows, the names live as long as the rows that use them.
    static const TEnumNames<TMethod> methods{
        {mtFixed, "mtFixed", "Fixed"},
        {mtUniform, "mtUniform", "Uniform"},
        {mtTable, "mtTable", "Table"},
    };
    using F = TFieldRow<TAccount>;
    using A = TAccount;
    // Built once, on the first call, so the returned reference stays valid. Start states its kind
    // outright to be treated as a date. Rows with separate read and write arguments name the
    // member twice; Id passes nullptr for the second, which makes it read-only.
    static const TFields<TAccount> fields{
        F{"Balance", &A::Balance},
        F{"Rate", &A::Rate},
        F{"Years", &A::Years},
        F{"Start", TFieldKind::Date, &A::Start, &A::Start},
        F{"Method", &A::Method, &A::Method, methods},
        F{"Fallback", &A::Fallback, &A::Fallback, methods},
        F{"Plan", &A::Plan, &A::Plan, methods},
        F{"Spouse", &A::Spouse},
        F{"Name", &A::Name},
        F{"Id", [](const A& a) { return a.Id; }, nullptr},
    };
    return fields;
}

// Every kind of editor bound by the name of its row.
struct TFieldEditors
{
    TCurrencyEdit Balance;
    TPercentEdit Rate;
    TSpinEdit Years;
    TDateEdit Start;
    TImageComboBox Method;
    TRadioGroup Fallback;
    QComboBox Plan;
    QCheckBox Spouse;
    QLineEdit Name;
    TSpinEdit Id;
    // Bound to the same row as the Method combo, to show the text of the value.
    QLabel MethodText;
    TSettingsBinder Binder;

    explicit TFieldEditors(TAccount* aAccount)
    {
        Years.Properties().SetMaxValue(50);
        // Offers two of the three methods, each with its ordinal: "Fixed" is at index 1 but stores
        // 7. An account with mtTable would find no item here.
        Method.AddItem("Uniform", int(mtUniform));
        Method.AddItem("Fixed", int(mtFixed));
        // In the names' order: Fixed, Uniform, Table.
        Fallback.SetItems({"Fixed", "Uniform", "Table"});
        Plan.addItems({"Fixed", "Uniform", "Table"});
        Binder.Bind(&Balance, aAccount, QStringLiteral("Balance"));
        Binder.Bind(&Rate, aAccount, QStringLiteral("Rate"));
        Binder.Bind(&Years, aAccount, QStringLiteral("Years"));
        Binder.Bind(&Start, aAccount, QStringLiteral("Start"));
        Binder.Bind(&Method, aAccount, QStringLiteral("Method"));
        Binder.Bind(&Fallback, aAccount, QStringLiteral("Fallback"));
        Binder.Bind(&Plan, aAccount, QStringLiteral("Plan"));
        Binder.Bind(&Spouse, aAccount, QStringLiteral("Spouse"));
        // Lower case on purpose of the test: the row is called "Name", and the lookup must find it
        // regardless of case.
        Binder.Bind(&Name, aAccount, QStringLiteral("name"));
        Binder.Bind(&Id, aAccount, QStringLiteral("Id"));
        Binder.Bind(&MethodText, aAccount, QStringLiteral("Method"));
    }
};

TEST_F(EditorBindingTest, ByFieldNameEachEditorShowsAndSavesItsRowsKind)
{
    TAccount account;
    account.Balance = Currency::FromRaw(5000001);   // 500.0001
    account.Rate = 6.5;
    account.Years = 20;
    account.Start = EncodeDate(2029, 1, 31);
    account.Method = mtFixed;
    account.Fallback = mtTable;
    account.Plan = mtUniform;
    account.Spouse = true;
    account.Name = "IRA";
    account.Id = 42;
    TFieldEditors e(&account);
    // Eleven bindings on ten rows, since Method has both a combo and a label.
    EXPECT_EQ(e.Binder.Count(), 11);

    e.Binder.Load();
    EXPECT_DOUBLE_EQ(e.Balance.Value(), 500.0001);
    EXPECT_DOUBLE_EQ(e.Rate.Value(), 6.5);
    EXPECT_DOUBLE_EQ(e.Years.Value(), 20);
    EXPECT_DOUBLE_EQ(e.Start.Date(), EncodeDate(2029, 1, 31));
    EXPECT_EQ(e.Method.currentText(), "Fixed");
    EXPECT_EQ(e.Fallback.ItemIndex(), 2);   // "Table", third of the names
    EXPECT_EQ(e.Plan.currentText(), "Uniform");
    EXPECT_TRUE(e.Spouse.isChecked());
    EXPECT_EQ(e.Name.text(), "IRA");
    EXPECT_DOUBLE_EQ(e.Id.Value(), 42);
    EXPECT_EQ(e.MethodText.text(), "Fixed");

    ASSERT_TRUE(Enter(e.Balance, "1,250.5"));
    ASSERT_TRUE(Enter(e.Years, "35"));
    e.Start.Clear();
    // Index 0 means "Uniform", ordinal 0, in this combo, but "Fixed", ordinal 7, in the radio
    // group on the next line. Index 2 of Plan is "Table", ordinal 3.
    e.Method.setCurrentIndex(0);
    e.Fallback.SetItemIndex(0);
    e.Plan.setCurrentIndex(2);
    e.Spouse.setChecked(false);
    e.Name.setText("Roth IRA");
    e.Id.SetValue(7);   // a read-only row is shown only
    e.Binder.Save();
    EXPECT_EQ(account.Balance, Currency::FromRaw(12505000));
    EXPECT_EQ(account.Years, 35);
    EXPECT_EQ(account.Start, 0);
    // The label on this row still had "Fixed" from the load; saving must take the combo's choice
    // and nothing from the label.
    EXPECT_EQ(account.Method, mtUniform);
    EXPECT_EQ(account.Fallback, mtFixed);
    EXPECT_EQ(account.Plan, mtTable);
    EXPECT_FALSE(account.Spouse);
    EXPECT_EQ(account.Name, "Roth IRA");
    EXPECT_EQ(account.Id, 42);
}

TEST_F(EditorBindingTest, ByFieldNameAnOrdinalOutsideTheNamesIsNeverStored)
{
    TAccount account;
    account.Method = static_cast<TMethod>(9);
    account.Fallback = static_cast<TMethod>(9);
    account.Plan = static_cast<TMethod>(-2);
    TFieldEditors e(&account);
    e.Binder.Load();
    EXPECT_EQ(e.Method.currentIndex(), -1);
    EXPECT_EQ(e.Fallback.ItemIndex(), -1);
    EXPECT_EQ(e.Plan.currentIndex(), -1);
    // With no name for the ordinal, the label falls back to the number itself.
    EXPECT_EQ(e.MethodText.text(), "9");
    e.Binder.Save();
    EXPECT_EQ(int(account.Method), 9);
    EXPECT_EQ(int(account.Fallback), 9);
    EXPECT_EQ(int(account.Plan), -2);

    // An image combo item whose value the names do not list is refused.
    e.Method.AddItem("Other", 4);
    // The new item comes after "Uniform" and "Fixed", so its index is 2. Its value 4 is a real
    // choice in the combo, yet the row's names stop it and the account keeps 9.
    e.Method.setCurrentIndex(2);
    e.Binder.Save();
    EXPECT_EQ(int(account.Method), 9);

    // A name the table lacks is a fault when the binding is made.
    TSettingsBinder binder;
    EXPECT_THROW(binder.Bind(&e.Name, &account, QStringLiteral("Nmae")), EFieldNotFound);
    // The failed call must leave no binding behind that a later load or save would run into.
    EXPECT_EQ(binder.Count(), 0);
}

}   // namespace
