// Step 1027, the restructuring for federal pensions: new person, pension,
// employment-history and savings columns, the TSP, retirement distribution,
// FEGLI and service-purchase tables, and the conversion of existing persons.
#include "Steps1001To1031Fixture.h"

#include <cmath>

using namespace Old1001;

namespace {
// PERSON_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID of the fixture's persons.
const char* const Persons =
    "INSERT INTO ClientInfo (CLIENT_ID) VALUES (1);\n"
    "INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID) VALUES (1, 1, 50000, 0, 5);\n"
    "INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID) VALUES (2, 1, 60000, 11, 0);\n"
    "INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID) VALUES (3, 1, NULL, NULL, NULL);\n"
    "INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID) VALUES (4, 1, 12345.67, 5, 1);\n"
    "INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID) VALUES (5, 1, 0.05, 6, 2);\n"
    "INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID) VALUES (6, 1, 1, 1, 3);\n"
    "INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID) VALUES (7, 1, 1, 1, 4);\n"
    "INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID) VALUES (8, 1, 1, 1, 6);\n"
    // Content the conversion cannot read as the old codes: kept and reported.
    "INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID) VALUES (9, 1, 1200, 14, 9);\n"
    "INSERT INTO PensionInfo (PENSION_ID, CLIENT_ID) VALUES (1, 1);\n"
    "INSERT INTO EmploymentHistoryInfo (EMPLOYMENTHISTORY_ID, PERSON_ID) VALUES (1, 1);\n"
    "INSERT INTO SavingsInfo (SAVINGS_ID, CLIENT_ID, BALANCE) VALUES (1, 1, 1000);\n";

class Steps1027Test : public Steps1001Test
{
protected:
    void SetUp() override
    {
        Steps1001Test::SetUp();
        Script(OldSchema({ClientInfo, PersonInfo, PensionInfo, EmploymentHistoryInfo, SavingsInfo}, true) + Persons);
    }

    QString Person(int aId, const char* aField)
    {
        return TextOf(QStringLiteral("select %1 from PersonInfo where PERSON_ID = %2").arg(aField).arg(aId));
    }
};

struct TPersonCase
{
    int PersonID;
    QVariant PaycheckValue;   // invalid: null
    QString RetireMonth;
    int SSStartMethod;
    int SSValueMethod;
};
}

TEST_F(Steps1027Test, ConvertsEveryPersonAndReportsWhatItCannotRead)
{
    ASSERT_TRUE(StepRequired(1027));
    QStringList status;
    ASSERT_TRUE(ApplyStep(1027, &status));

    const TPersonCase cases[] = {
        {1, 4166.67, "1", 2, 1},        {2, 5000.0, "12", 0, 0},   {3, QVariant(), "<null>", 0, 0},
        {4, 1028.81, "6", 1, 0},        {5, 0.0, "7", 2, 0},       {6, 0.08, "2", 3, 0},
        {7, 0.08, "2", 1, 1},           {8, 0.08, "2", 3, 1},      {9, 100.0, "14", 0, 0},
    };
    for (const TPersonCase& c : cases)
    {
        SCOPED_TRACE(c.PersonID);
        const QVariant paycheck = Value(QStringLiteral("select PaycheckValue from PersonInfo where PERSON_ID = %1")
                                            .arg(c.PersonID));
        if (c.PaycheckValue.isValid())
            EXPECT_NEAR(paycheck.toDouble(), c.PaycheckValue.toDouble(), 1e-9);
        else
            EXPECT_TRUE(paycheck.isNull());
        EXPECT_EQ(Person(c.PersonID, "RetireMonth"), c.RetireMonth);
        EXPECT_EQ(Person(c.PersonID, "SSStartMethod"), QString::number(c.SSStartMethod));
        EXPECT_EQ(Person(c.PersonID, "SSValueMethod"), QString::number(c.SSValueMethod));
    }
    ASSERT_EQ(status.size(), 2) << status.join("\n").toStdString();
    EXPECT_TRUE(status[0].startsWith("Person 9:") && status[0].contains("retirement month '14'"))
        << status[0].toStdString();
    EXPECT_TRUE(status[1].startsWith("Person 9:") && status[1].contains("Social Security method '9'"))
        << status[1].toStdString();

    // The same values in every person row.
    const QList<QPair<const char*, const char*>> constants = {
        {"PayPerYear", "12"},         {"RetireStartMethod_ID", "0"}, {"RetireStartAge", "65"},
        {"RaiseCheckNo", "7"},        {"LifeExpectMethod", "0"},     {"LifeExpectOffset", "10"},
        {"LifeExpectAge", "99"},      {"FedEmployeeType_ID", "0"},   {"FedRetirementType_ID", "0"},
        {"FedTransfer_ID", "0"},      {"ServiceBreaks_ID", "0"},     {"Fed40SSQuaters", "F"},
        {"MILITARYSVCDEPMADE", "F"},  {"FedTSPModel_ID", "0"},       {"FedTSPBalance", "0"},
        {"FedTSPPercent", "0"},       {"CSRSSickHoursPerWeek", "0"}, {"CSRSSickAccumHours", "0"},
        {"DCPayoutPercent", "0"},     {"TSPDistAccount_ID", "0"},    {"TSPTierMethod_ID", "0"},
        {"MilitarySvc_ID", "0"},      {"LifeExpectAdj", "0"},        {"MilitaryYOS", "0"},
        {"RetireStartDate", "<null>"}, {"MilitaryStartDate", "<null>"}};
    for (const auto& c : constants)
        EXPECT_EQ(TextsOf(QStringLiteral("select distinct %1 from PersonInfo").arg(c.first)),
                  QStringList({QString::fromLatin1(c.second)}))
            << c.first;

    EXPECT_EQ(TextOf("select TemporarySvc, BuyBackCost, PENSIONPLAN_ID from EmploymentHistoryInfo"), "F/0/<null>");
    EXPECT_EQ(TextOf("select SavingsActive, KnownIncomeActive, CashInfusionActive, LifeExpectBalance, SpouseMethod_ID, "
                     "IncomeNeedsMethod_ID, IncomeAdjPercent, IncomeModel_ID from PensionInfo"),
              "T/T/T/0/0/0/0/<null>");
    EXPECT_EQ(TextOf("select PayoutPercent, BALANCE from SavingsInfo"), "4/1000");

    // Not needed again; a second UpdateDB leaves the converted rows alone.
    EXPECT_FALSE(StepRequired(1027));
    auto step = CreateStep(1027);
    ASSERT_TRUE(step);
    EXPECT_NO_THROW(step->UpdateDB({}));
    FDB->IBConn().DefaultTransaction().Commit();
    EXPECT_EQ(Person(1, "RetireMonth"), "1");
    EXPECT_EQ(Person(2, "RetireMonth"), "12");
}

TEST_F(Steps1027Test, ColumnsAndTablesAsTheLatestSchema)
{
    ASSERT_TRUE(ApplyStep(1027));
    ExpectColumnsAsLatest(
        "PersonInfo",
        {"PaycheckValue",       "PayPerYear",          "RaiseCheckNo",       "RetireStartMethod_ID", "RetireStartAge",
         "RetireStartDate",     "LifeExpectMethod",    "LifeExpectOffset",   "LifeExpectAge",        "SSStartMethod",
         "SSValueMethod",       "FedEmployeeType_ID",  "FedRetirementType_ID", "FedTransfer_ID",     "FedTransferDate",
         "ServiceBreaks_ID",    "Fed40SSQuaters",      "MILITARYSVCDEPMADE", "FedTSPModel_ID",       "FedTSPBalance",
         "FedTSPPercent",       "TSPDistAccount_ID",   "TSPTierMethod_ID",   "MilitarySvc_ID",       "MilitaryStartDate",
         "MilitaryEndDate",     "CSRSSickHoursPerWeek", "CSRSSickAccumHours", "DCPayoutPercent",     "LifeExpectAdj"},
        spType | spDomain | spDefault);
    EXPECT_EQ(Shape("PersonInfo", "MilitaryYOS").Domain, "DM_FLOAT");
    ExpectColumnsAsLatest("PensionInfo",
                          {"SavingsActive", "KnownIncomeActive", "CashInfusionActive", "LifeExpectBalance",
                           "SpouseMethod_ID", "IncomeNeedsMethod_ID", "IncomeModel_ID", "IncomeAdjPercent"},
                          spType | spDomain | spDefault);
    ExpectColumnsAsLatest("EmploymentHistoryInfo", {"PENSIONPLAN_ID", "TemporarySvc", "BuyBackCost"});
    ExpectColumnsAsLatest("SavingsInfo", {"PayoutPercent"});

    ExpectColumnsAsLatest("TSPAllocInfo", {"TSPALLOC_ID", "PERSON_ID", "TSPTYPE_ID", "Allocation", "Balance", "Rate"});
    ExpectColumnsAsLatest("RetireDistInfo", {"RetireDist_ID", "Client_ID", "DistType_ID", "DISTLENGTH", "DistValue",
                                             "EventType_ID", "EventStartValue"});
    ExpectColumnsAsLatest("RetireIncomeInfo", {"RetireIncome_ID", "Client_ID", "RetireEvent_ID", "ClientAge",
                                               "YearsAfterRetire", "IncomePercent"});
    ExpectColumnsAsLatest("FEGLIInfo", {"FEGLI_ID", "Person_ID", "Years", "BasicCoverage", "PostalEE", "BasicReduction",
                                        "OptionA", "OptionB", "OptionBMultiplier", "OptionC", "OptionCSpouse",
                                        "OptionCMultiplier"});
    EXPECT_EQ(Shape("FEGLIInfo", "OptionBReduction").Domain, "DM_TF");
    EXPECT_EQ(Shape("FEGLIInfo", "OptionCReduction").Domain, "DM_TF");
    ExpectTableAsLatest("FEGLIDependentInfo");
    ExpectColumnsAsLatest("DBYOSCostInfo", {"DBYOSCost_ID", "Person_ID", "YOSToPurchase", "AddLifeYears",
                                            "PaymentMethod", "LumpSumPayment", "LumpSumDateMethod", "LumpSumDate",
                                            "NumMonths", "MonthlyPayment", "MonthlyDateMehtod", "MonthlyDate"});
    // Dropped again by a later step, so only here.
    EXPECT_EQ(Fields("TSPContribTierInfo"),
              QStringList({"TSPCONTRIBTIER_ID", "PERSON_ID", "TIEREVENT_ID", "CONTRIBTYPE_ID", "AGE", "PERCENT"}));
    EXPECT_EQ(Shape("TSPContribTierInfo", "AGE").Domain, "DM_FLOAT");

    // Keys, generators and triggers of the new tables.
    const QList<QPair<const char*, const char*>> keyed = {
        {"TSPAllocInfo", "TSPALLOC_ID"},       {"RetireDistInfo", "RetireDist_ID"},
        {"RetireIncomeInfo", "RetireIncome_ID"}, {"TSPContribTierInfo", "TSPCONTRIBTIER_ID"},
        {"FEGLIInfo", "FEGLI_ID"},             {"FEGLIDependentInfo", "FEGLIDependent_ID"},
        {"DBYOSCostInfo", "DBYOSCost_ID"}};
    for (const auto& k : keyed)
    {
        SCOPED_TRACE(k.first);
        EXPECT_EQ(ConstraintType(k.first, QString::fromLatin1(k.first) + "_PK"), "PRIMARY KEY");
        EXPECT_TRUE(GeneratorExists(QStringLiteral("GEN_") + k.second));
        EXPECT_TRUE(TriggerExists(QStringLiteral("TRIG_%1_BI").arg(k.first)));
    }
    for (const char* name : {"TSPAllocInfo_FK1", "RetireDistInfo_FK1", "TSPContribTierInfo_FK1", "FEGLIInfo_FK1",
                             "FEGLIDependentInfo_FK1", "DBYOSCostInfo_FK1"})
        EXPECT_EQ(TextOf(QStringLiteral("select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where "
                                        "RDB$CONSTRAINT_NAME = '%1'")
                             .arg(QString::fromLatin1(name).toUpper())),
                  "FOREIGN KEY")
            << name;
    for (const auto& ref : {QPair<const char*, const char*>{"TSPALLOCINFO", "PERSONINFO"},
                            {"RETIREDISTINFO", "CLIENTINFO"}, {"RETIREINCOMEINFO", "CLIENTINFO"},
                            {"TSPCONTRIBTIERINFO", "PERSONINFO"}, {"FEGLIINFO", "PERSONINFO"},
                            {"FEGLIDEPENDENTINFO", "FEGLIINFO"}, {"DBYOSCOSTINFO", "PERSONINFO"}})
        EXPECT_EQ(DeleteRule(ref.first, ref.second), "CASCADE") << ref.first;

    // Domains.
    EXPECT_EQ(DomainDefault("DM_SSMETHOD"), "DEFAULT 0");
    EXPECT_EQ(DomainCheck("DM_RETIREMONTH"), "CHECK (VALUE BETWEEN 1 AND 12)");
}

TEST_F(Steps1027Test, NewRowsGetKeysAndFollowTheirPerson)
{
    ASSERT_TRUE(ApplyStep(1027));
    Exec("insert into TSPAllocInfo (PERSON_ID, TSPTYPE_ID, Allocation) values (1, 3, 25)");
    Exec("insert into FEGLIInfo (PERSON_ID, OptionA) values (1, 'T')");
    Exec("insert into FEGLIDependentInfo (FEGLI_ID, NAME) values (1, 'Sam')");
    Exec("insert into DBYOSCostInfo (Person_ID, YOSToPurchase) values (1, 2.5)");
    Exec("insert into TSPContribTierInfo (PERSON_ID, TIEREVENT_ID, CONTRIBTYPE_ID) values (1, 1, 1)");
    Exec("insert into RetireDistInfo (CLIENT_ID, DistType_ID, EventType_ID) values (1, 1, 1)");
    Exec("insert into RetireIncomeInfo (CLIENT_ID, RetireEvent_ID) values (1, 1)");
    for (const char* sql : {"select TSPALLOC_ID from TSPAllocInfo", "select FEGLI_ID from FEGLIInfo",
                            "select FEGLIDependent_ID from FEGLIDependentInfo", "select DBYOSCost_ID from DBYOSCostInfo",
                            "select TSPCONTRIBTIER_ID from TSPContribTierInfo", "select RetireDist_ID from RetireDistInfo",
                            "select RetireIncome_ID from RetireIncomeInfo"})
        EXPECT_EQ(TextOf(sql), "1") << sql;

    // A new person row takes the column defaults (the offset's is 5, not the
    // 10 the conversion gave existing rows); a month outside 1..12 is refused
    // where the retirement-month domain is used.
    Exec("insert into PersonInfo (PERSON_ID, CLIENT_ID) values (20, 1)");
    EXPECT_EQ(Person(20, "LifeExpectOffset, PayPerYear, RaiseCheckNo, Fed40SSQuaters"), "5/12/7/F");
    Exec("create table MonthUse (M DM_RETIREMONTH)");
    Exec("insert into MonthUse values (12)");
    EXPECT_THROW(Exec("insert into MonthUse values (0)"), Exception);
    FDB->IBConn().DefaultTransaction().Rollback();

    Exec("delete from PersonInfo where PERSON_ID = 1");
    EXPECT_EQ(TextOf("select (select count(*) from TSPAllocInfo) + (select count(*) from FEGLIInfo) + "
                     "(select count(*) from FEGLIDependentInfo) + (select count(*) from DBYOSCostInfo) + "
                     "(select count(*) from TSPContribTierInfo) from RDB$DATABASE"),
              "0");
    Exec("delete from ClientInfo where CLIENT_ID = 1");
    EXPECT_EQ(TextOf("select (select count(*) from RetireDistInfo) + (select count(*) from RetireIncomeInfo) from "
                     "RDB$DATABASE"),
              "0");
}

// The months of a database whose person column uses the month domain (the
// old check allowed 0 to 11): moved to 1..12 under the new check.
TEST_F(Steps1001Test, RetirementMonthsInTheMonthDomainMoveUnderTheNewCheck)
{
    Script(OldSchema({ClientInfo, PensionInfo, EmploymentHistoryInfo, SavingsInfo}, true) +
           "CREATE TABLE PersonInfo (PERSON_ID DM_KEY NOT NULL PRIMARY KEY, ANNUALINCOME DM_FLOAT, "
           "RETIREMONTH DM_RETIREMONTH, SSMETHOD_ID DM_SSMETHOD);\n"
           "COMMIT;\n"
           "INSERT INTO PersonInfo VALUES (1, 1000, 0, 0);\n"
           "INSERT INTO PersonInfo VALUES (2, 1000, 11, 6);\n");
    ASSERT_TRUE(ApplyStep(1027));
    EXPECT_EQ(Column("select RetireMonth from PersonInfo order by PERSON_ID"), QVariantList({1, 12}));
    EXPECT_THROW(Exec("update PersonInfo set RetireMonth = 0 where PERSON_ID = 1"), Exception);
}

// Incomes kept as text in an old database: numbers convert, other text
// leaves the paycheck value empty and is reported; the row keeps its income.
TEST_F(Steps1001Test, IncomesStoredAsTextConvertOrAreReported)
{
    Script(OldSchema({ClientInfo, PensionInfo, EmploymentHistoryInfo, SavingsInfo}, true) +
           "CREATE TABLE PersonInfo (PERSON_ID DM_KEY NOT NULL PRIMARY KEY, ANNUALINCOME VARCHAR(20), "
           "RETIREMONTH INTEGER, SSMETHOD_ID DM_SSMETHOD);\n"
           "COMMIT;\n"
           "INSERT INTO PersonInfo VALUES (1, '52000', 3, 0);\n"
           "INSERT INTO PersonInfo VALUES (2, 'n/a', 3, 0);\n");
    QStringList status;
    ASSERT_TRUE(ApplyStep(1027, &status));
    EXPECT_EQ(TextOf("select PaycheckValue, ANNUALINCOME, RetireMonth from PersonInfo where PERSON_ID = 1"),
              "4333.33/52000/4");
    EXPECT_EQ(TextOf("select PaycheckValue, ANNUALINCOME, RetireMonth from PersonInfo where PERSON_ID = 2"),
              "<null>/n/a/4");
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].startsWith("Person 2:") && status[0].contains("'n/a'")) << status[0].toStdString();
}
