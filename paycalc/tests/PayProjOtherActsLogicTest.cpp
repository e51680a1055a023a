// The rules of the projection's other-accounts rows: the ID and name of a
// new row, and the check of an edited name against the employer accounts,
// the other rows and the client's known-income and lump-sum accounts.
#include "paycalc/PayProjOtherActsLogic.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PayProjOtherActsLogic, NewRowsTakeTheFirstFreeIDAndName)
{
    TPayProjTakenNames taken;
    TPayProjActRows rows;
    rows.push_back(NewPayProjActRow(rows, taken));
    rows.push_back(NewPayProjActRow(rows, taken));
    EXPECT_EQ(rows[0].ID, -1);
    EXPECT_EQ(rows[0].Name, u"Retirement Account #1"_s);
    EXPECT_EQ(rows[1].ID, -2);
    EXPECT_EQ(rows[1].Name, u"Retirement Account #2"_s);
    EXPECT_EQ(rows[1].CurrBalance, 0);

    // A stored account (ID 7) named like the next number and a gap at -1.
    TPayProjActRows stored{{7, u"retirement account #1"_s}, {-2, u"Old IRA"_s}};
    taken.ClientActs = {u"Retirement Account #2"_s};
    const TPayProjActRow next = NewPayProjActRow(stored, taken);
    EXPECT_EQ(next.ID, -1);
    EXPECT_EQ(next.Name, u"Retirement Account #3"_s) << "#1 is another row's, #2 a client account's";
}

TEST(PayProjOtherActsLogic, AnEditedNameIsCheckedAgainstEveryTakenName)
{
    const QString thirty = u"Supplemental Retirement Saving"_s;   // 30 characters
    ASSERT_EQ(thirty.size(), 30);
    TPayProjTakenNames taken;
    taken.EmployerActs = {u"403(b)"_s, u"403(b) Roth"_s};
    taken.ClientActs = {u"Rental House"_s};
    const TPayProjActRows rows{{-1, u"Brokerage"_s}, {-2, thirty}, {-3, u"Spare_1"_s}, {-4, u"Spare"_s}};
    const QString blank = u"Account name cannot be blank.  Account name assigned."_s;
    const QString inUse = u"Account name already in use.  The account name was modified."_s;
    const struct
    {
        int ID;
        QString Text;
        QString Name;
        QString Message;
    } cases[] = {
        {-1, u"Brokerage"_s, u"Brokerage"_s, QString()},         // its own name
        {-1, u"  Cash  "_s, u"Cash"_s, QString()},
        {-1, u"403(b)"_s, u"403(b)_1"_s, inUse},                // an employer account
        {-1, u"403(B)"_s, u"403(B)"_s, QString()},              // employer names compare as written
        {-1, u"rental house"_s, u"rental house_1"_s, inUse},    // a client account, any case
        {-1, u"BROKERAGE"_s, u"BROKERAGE"_s, QString()},
        {-3, u"brokerage"_s, u"brokerage_1"_s, inUse},          // another row's, any case
        {-1, thirty, thirty.left(28) + u"_1"_s, inUse},
        {-1, u"Spare"_s, u"Spare_2"_s, inUse},                  // "_1" is taken too
        {-1, u"   "_s, u"Retire Account"_s, blank},
        {0, u"Cash"_s, u"Retire Account"_s, blank},             // a row without an ID
    };
    for (const auto& c : cases) {
        const TPayProjActNameCheck check = CheckPayProjActName(rows, c.ID, c.Text, taken);
        EXPECT_EQ(check.Name, c.Name) << c.Text.toStdString();
        EXPECT_EQ(check.Message, c.Message) << c.Text.toStdString();
        EXPECT_LE(check.Name.size(), PayProjActNameLength);
    }
}
