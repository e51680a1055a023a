#include "DBInitFixture.h"

#include "database/DBEditDataSet.h"

namespace {

class DBInitPaycheckTest : public DBInitTest
{
protected:
    int AddEmployer(const QString& aConfig)
    {
        const int id = FDB->GeneratorValue("GEN_EMPLOYER_ID", 1);
        TFBConnection conn(FPath);
        conn.Connect();
        TFBStatement st(conn, nullptr, "insert into EmployerInfo (EMPLOYER_ID, Config) values (:id, :config)");
        st.ParamByName("id").SetInt(id);
        st.ParamByName("config").SetString(aConfig);
        st.Execute();
        conn.DefaultTransaction().Commit();
        return id;
    }

    void UseDefaultEmployer(int aID)
    {
        Employer().SetUseDefaultER(true);
        Employer().SetDefaultEmployer(aID);
    }

    QVariantMap InsertPaycheck()
    {
        const int id = InsertRow("PaycheckInfo", TPaycheckInfoInit::Fields(), "Paycheck_Id", "Person_Id", FPersonID,
                                 [](TFBStatement& s) { TPaycheckInfoInit::Initialize(s); });
        return ReadRow("PaycheckInfo", "Paycheck_Id", id);
    }
};

const char* const ThreeLocalTaxes =
    "[LocalTax]\r\nCount=3\r\n"
    "[LocalTax0]\r\nName=City Tax\r\nMethod=1\r\nValue=1.5\r\n"
    "[LocalTax1]\r\nValue=2\r\nShowPrompt=0\r\n"
    "[LocalTax2]\r\nValue=0.25\r\n";

TEST_F(DBInitPaycheckTest, DefaultEmployerGivesItsPromptingLocalTaxes)
{
    const int employer = AddEmployer(ThreeLocalTaxes);
    UseDefaultEmployer(employer);
    ExpectRow(InsertPaycheck(), "EMPLOYER_ID,ALT_STATE_ID,DATA,ALT_FICARATE,ALT_MEDICARERATE",
              {{"EMPLOYER_ID", employer},
               {"ALT_STATE_ID", 0},
               // The second tax does not prompt; the third has no name of its own.
               {"DATA", QString("[LocalTax]\r\nCity Tax=1.5\r\nLocal Tax #3=0.25\r\n")},
               {"ALT_FICARATE", 6.2},
               {"ALT_MEDICARERATE", 1.45}});
}

TEST_F(DBInitPaycheckTest, LocalTaxTextCases)
{
    struct TCase
    {
        const char* Name;
        const char* Config;
        const char* Data;
    };
    const std::vector<TCase> cases = {
        {"no local taxes", "", ""},
        {"none prompts", "[LocalTax]\r\nCount=1\r\n[LocalTax0]\r\nName=Metro\r\nValue=1\r\nShowPrompt=0\r\n", ""},
        {"the first tax's default name", "[LocalTax]\r\nCount=1\r\n[LocalTax0]\r\nValue=0.5\r\n",
         "[LocalTax]\r\nLocal Tax=0.5\r\n"},
        {"a count beyond the sections", "[LocalTax]\r\nCount=2\r\n",
         "[LocalTax]\r\nLocal Tax=0\r\nLocal Tax #2=0\r\n"},
        {"a damaged count", "[LocalTax]\r\nCount=-3\r\n", ""},
        {"not INI text", "garbage\r\n=\r\n[", ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        UseDefaultEmployer(AddEmployer(QString::fromLatin1(c.Config)));
        const QVariantMap row = InsertPaycheck();
        EXPECT_EQ(row.value("DATA").toString().trimmed(), QString::fromLatin1(c.Data).trimmed());
    }
}

TEST_F(DBInitPaycheckTest, WithoutDefaultEmployerNothingIsLoaded)
{
    AddEmployer(ThreeLocalTaxes);
    bool asked = false;
    SetPaycheckEmployerLoader([&](int) {
        asked = true;
        return TPaycheckEmployerDefaults{};
    });
    Employer().SetDefaultEmployer(1);
    Employer().SetUseDefaultFICAMedicareRates(false);
    const QVariantMap row = InsertPaycheck();
    EXPECT_FALSE(asked);
    ExpectRow(row, "EMPLOYER_ID,ALT_STATE_ID,DATA,ALT_FICARATE,ALT_MEDICARERATE",
              {{"EMPLOYER_ID", QVariant()},
               {"ALT_STATE_ID", 0},
               {"DATA", QString("")},
               {"ALT_FICARATE", 4.2},
               {"ALT_MEDICARERATE", 1.45}});
}

TEST_F(DBInitPaycheckTest, EmployerModuleCanTakeOverTheLoading)
{
    const int employer = AddEmployer(ThreeLocalTaxes);
    UseDefaultEmployer(employer);
    int askedFor = 0;
    SetPaycheckEmployerLoader([&](int aID) {
        askedFor = aID;
        return TPaycheckEmployerDefaults{33, "[LocalTax]\r\nCounty=1\r\n"};
    });
    ExpectRow(InsertPaycheck(), "EMPLOYER_ID,ALT_STATE_ID,DATA",
              {{"EMPLOYER_ID", employer}, {"ALT_STATE_ID", 33}, {"DATA", QString("[LocalTax]\r\nCounty=1")}});
    EXPECT_EQ(askedFor, employer);
}

TEST_F(DBInitPaycheckTest, MissingEmployerRecordGivesNoStateAndNoTaxes)
{
    UseDefaultEmployer(999);
    auto tx = FDB->CreateTransaction(false);
    auto st = FDB->CreateDSQL(tx.get(), TDBAccess::BuildInsert("PaycheckInfo", TPaycheckInfoInit::Fields()));
    TPaycheckInfoInit::Initialize(*st);
    // The paycheck module makes sure the employer exists before it inserts.
    EXPECT_EQ(st->ParamByName("EMPLOYER_ID").IntValue(), 999);
    EXPECT_EQ(st->ParamByName("ALT_STATE_ID").IntValue(), 0);
    EXPECT_EQ(st->ParamByName("DATA").StringValue(), "");
}

TEST_F(DBInitPaycheckTest, EmployerErrorComesBeforeAnyValue)
{
    UseDefaultEmployer(5);
    SetPaycheckEmployerLoader([](int) -> TPaycheckEmployerDefaults { throw EReadError("employer unreadable"); });
    auto tx = FDB->CreateTransaction(false);
    auto st = FDB->CreateDSQL(tx.get(), TDBAccess::BuildInsert("PaycheckInfo", TPaycheckInfoInit::Fields()));
    EXPECT_THROW(TPaycheckInfoInit::Initialize(*st), EReadError);
    for (int i = 0; i < st->ParamCount(); ++i)
        EXPECT_TRUE(st->Param(i).IsNull()) << st->Param(i).Name().toStdString();
    EXPECT_FALSE(st->Prepared());
}

TEST_F(DBInitPaycheckTest, NewDataSetRecordReadsTheEmployerInItsTransaction)
{
    const int employer = AddEmployer(ThreeLocalTaxes);
    UseDefaultEmployer(employer);
    for (bool ownTransaction : {false, true})
    {
        SCOPED_TRACE(ownTransaction);
        auto tx = ownTransaction ? FDB->CreateTransaction(false) : nullptr;
        TDBEditDataSet ds(*FDB, "PaycheckInfo", QString(), {}, tx.get());
        ds.Open();
        ds.Append();
        TPaycheckInfoInit::Initialize(ds);
        ds.FieldByName("Person_Id").SetAsInteger(FPersonID);
        ds.Post();
        if (tx)
            tx->Commit();
        ExpectRow(ReadRow("PaycheckInfo", "Paycheck_Id", ds.FieldByName("Paycheck_Id").AsInteger()),
                  "EMPLOYER_ID,DATA,SP_NUMCHECKS",
                  {{"EMPLOYER_ID", employer},
                   {"DATA", QString("[LocalTax]\r\nCity Tax=1.5\r\nLocal Tax #3=0.25\r\n")},
                   {"SP_NUMCHECKS", 3}});
    }
}

}  // namespace
