#include "DBInitFixture.h"

#include "paycheck/dmEmployer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A new paycheck of the agent's default employer, its defaults read by the
// employer data module.
class dmEmployerLoaderTest : public DBInitTest
{
protected:
    QVariantMap InsertPaycheck()
    {
        const int id = InsertRow(u"PaycheckInfo"_s, TPaycheckInfoInit::Fields(), u"Paycheck_Id"_s, u"Person_Id"_s,
                                 FPersonID, [](TFBStatement& s) { TPaycheckInfoInit::Initialize(s); });
        return ReadRow(u"PaycheckInfo"_s, u"Paycheck_Id"_s, id);
    }
};

// Table 142 is hidden and sent to 116; 12 is visible; nothing else exists.
int LoaderStateTable(int aStateID)
{
    return aStateID == 142 ? 116 : aStateID == 12 ? 12 : -1;
}

TEST_F(dmEmployerLoaderTest, NewPaycheckTakesTheEmployersTableAndPromptedTaxes)
{
    // The second tax does not prompt, the third has no method to prompt for.
    const QString config = u"[LocalTax]\r\nCount=3\r\n"
                           "[LocalTax0]\r\nName=City Tax\r\nMethod=1\r\nValue=1.5\r\n"
                           "[LocalTax1]\r\nName=School\r\nMethod=2\r\nValue=2\r\nShowPrompt=0\r\n"
                           "[LocalTax2]\r\nName=Idle\r\nValue=0.25\r\n"_s;
    struct TCase
    {
        int StoredState;
        int PaycheckState;
    };
    const TCase cases[] = {{142, 116}, {12, 12}, {999, -1}};
    TdmEmployer::InstallPaycheckEmployerLoader(*FDB, &LoaderStateTable);
    for (const TCase& c : cases)
    {
        const int employer = FDB->GeneratorValue(u"GEN_EMPLOYER_ID"_s, 1);
        FDB->Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name, State_Id, Config) values (:id, 'Bay', "
                  ":state, :config)"_s,
                  {{u"id"_s, employer}, {u"state"_s, c.StoredState}, {u"config"_s, config}});
        Employer().SetUseDefaultER(true);
        Employer().SetDefaultEmployer(employer);
        const QVariantMap row = InsertPaycheck();
        EXPECT_EQ(row.value(u"EMPLOYER_ID"_s).toInt(), employer);
        EXPECT_EQ(row.value(u"ALT_STATE_ID"_s).toInt(), c.PaycheckState) << c.StoredState;
        EXPECT_EQ(row.value(u"DATA"_s).toString().trimmed(), u"[LocalTax]\r\nCity Tax=1.5"_s);
    }
}

TEST_F(dmEmployerLoaderTest, AMissingDefaultEmployerGivesNoTableAndNoTaxes)
{
    TdmEmployer::InstallPaycheckEmployerLoader(*FDB, &LoaderStateTable);
    Employer().SetUseDefaultER(true);
    Employer().SetDefaultEmployer(987654);
    // Not inserted: the paycheck module makes sure the employer exists first.
    auto tx = FDB->CreateTransaction(false);
    auto st = FDB->CreateDSQL(tx.get(), TDBAccess::BuildInsert(u"PaycheckInfo"_s, TPaycheckInfoInit::Fields()));
    TPaycheckInfoInit::Initialize(*st);
    EXPECT_EQ(st->ParamByName(u"ALT_STATE_ID"_s).IntValue(), 0);
    EXPECT_EQ(st->ParamByName(u"DATA"_s).StringValue(), QString());
}

}   // namespace
