// The paycheck data module on a copy of the baseline database: new rows,
// every column saved and read back, damaged values, the Data text and the
// spouse's paycheck.
#include "MasterdmTestSupport.h"

#include "core/DateRoutines.h"
#include "core/EmployerSetup.h"
#include "core/types/IniFiles.h"
#include "database/DBInit.h"
#include "database/DBRecord.h"
#include "paycheck/Employer.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/PayContribChanges.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckPrompts.h"
#include "paycheck/dmEmployer.h"
#include "paycheck/dmPayCalc.h"

namespace {

class dmPayCalcTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        Exec("delete from AltPaycheckInfo");
        Exec("delete from PaycheckInfo");
        Exec("delete from EmployerInfo");
        Exec("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) "
             "values (500, 'Harbor Schools', 26, 94)");
        FClientID = InsertClient("Ann", "Lee", "Bo");
        InsertPerson(FClientID, csClient, "DOB, PaycheckValue", "'1970-03-04', 2500");
        FDM->LoadFile(FClientID);
        FEmployers = std::make_unique<TdmEmployer>(*FDB);
    }

    void TearDown() override
    {
        FEmployers.reset();
        MasterdmTest::TearDown();
    }

    std::unique_ptr<TdmPayCalc> NewModule() { return std::make_unique<TdmPayCalc>(*FDM, *FEmployers); }

    // A loaded module whose client's current paycheck has the employer 500
    // and pay of its own.
    std::unique_ptr<TdmPayCalc> ModuleWithPay()
    {
        auto dm = NewModule();
        dm->LoadClient();
        dm->AssignNewEmployerFile(csClient, 500);
        TPaycheck& p = dm->Paycheck(csClient, pitCurrent);
        p.SetIncome(Currency(3123.4567));
        p.SetAddIncome(Currency(111.11));
        return dm;
    }

    QString PaycheckColumn(TClientSpouse aCS, const QString& aColumn)
    {
        return Value(QString("select %1 from PaycheckInfo where Person_Id=%2").arg(aColumn).arg(FDM->GetPersonID(aCS)))
            .toString()
            .trimmed();
    }

    void SetPaycheckColumns(const QString& aAssignments)
    {
        Exec(
            QString("update PaycheckInfo set %1 where Person_Id=%2").arg(aAssignments).arg(FDM->GetPersonID(csClient)));
    }

    int FClientID = 0;
    std::unique_ptr<TdmEmployer> FEmployers;
};

TEST_F(dmPayCalcTest, AClientWithoutARowGetsTheDefaultRowBeforeLoading)
{
    TEmployerSetup* er = GetConfigAs<TEmployerSetup>("Employer");
    ASSERT_NE(er, nullptr);
    er->SetUseDefaultFICAMedicareRates(false);
    er->SetDefaultFICARate(5.5);
    er->SetDefaultMedicareRate(1.75);
    auto dm = NewModule();
    EXPECT_FALSE(dm->HasPaycheckData(csClient));
    dm->LoadClient();
    ASSERT_TRUE(dm->HasPaycheckData(csClient));
    EXPECT_EQ(PaycheckColumn(csClient, "FedStatus"), "Married");
    EXPECT_EQ(PaycheckColumn(csClient, "StStatus"), "Married");
    EXPECT_EQ(PaycheckColumn(csClient, "SP_NumChecks"), "3");
    EXPECT_EQ(PaycheckColumn(csClient, "SP_AfterCheck"), "6");
    EXPECT_EQ(PaycheckColumn(csClient, "SP_After125"), "T");
    EXPECT_EQ(PaycheckColumn(csClient, "YTD_Manual"), "F");
    EXPECT_DOUBLE_EQ(PaycheckColumn(csClient, "Alt_FICARate").toDouble(), 5.5);
    EXPECT_DOUBLE_EQ(PaycheckColumn(csClient, "Alt_MedicareRate").toDouble(), 1.75);
    // Without the default employer in use the row names none.
    EXPECT_EQ(PaycheckColumn(csClient, "Employer_Id"), "");

    TPaycheck& p = dm->Paycheck(csClient, pitCurrent);
    EXPECT_GT(p.PaycheckID(), 0);
    // The paycheck keeps the federal table's abbreviation of "Married".
    EXPECT_EQ(p.FedStatus(), "M");
    EXPECT_EQ(p.SummerPay().NumberOfChecks(), 3);
    EXPECT_EQ(p.SummerPay().AfterCheckNo(), 6);
    EXPECT_DOUBLE_EQ(p.FICARate(), 5.5);
    // The person row gives the pay.
    EXPECT_EQ(p.Income(), Currency(2500));
    // Every scenario is a copy of the current paycheck; only the maximum
    // one always maximizes.
    for (int t = pitMaximum; t <= pitPartialYear; ++t)
    {
        EXPECT_EQ(dm->Paycheck(csClient, TPaycheckIllustrationType(t)).PaycheckID(), p.PaycheckID()) << t;
        EXPECT_EQ(dm->Paycheck(csClient, TPaycheckIllustrationType(t)).AlwaysMaxTSA(), t == pitMaximum) << t;
    }
    EXPECT_FALSE(dm->HasSpousePaycheck());
    er->SetUseDefaultFICAMedicareRates(true);
}

TEST_F(dmPayCalcTest, ANewRowTakesTheDefaultEmployerItsStateAndPromptedLocalTaxes)
{
    Exec("update EmployerInfo set Config='[LocalTax]\r\nCount=2\r\n[LocalTax0]\r\nName=City\r\nMethod=2\r\n"
         "Value=1.5\r\nShowPrompt=1\r\n[LocalTax1]\r\nName=County\r\nMethod=1\r\nValue=4\r\nShowPrompt=0\r\n' "
         "where Employer_Id=500");
    TEmployerSetup* er = GetConfigAs<TEmployerSetup>("Employer");
    er->SetUseDefaultER(true);
    er->SetDefaultEmployer(77);   // not in EmployerInfo: the records' default takes over
    auto dm = NewModule();
    dm->LoadClient();
    EXPECT_EQ(er->DefaultEmployer(), 500);
    EXPECT_EQ(PaycheckColumn(csClient, "Employer_Id"), "500");
    EXPECT_EQ(PaycheckColumn(csClient, "Alt_State_Id"), "94");
    TPaycheck& p = dm->Paycheck(csClient, pitCurrent);
    ASSERT_NE(p.Employer(), nullptr);
    EXPECT_EQ(p.Employer()->EmployerID(), 500);
    EXPECT_EQ(p.PayPerYear(), 26);
    EXPECT_EQ(p.StateTaxTableID(), 94);
    // The row's Data holds the value of the tax that prompts the client.
    TMemIniFile data;
    data.SetText(PaycheckColumn(csClient, "Data"));
    QStringList keys;
    data.ReadSection("LocalTax", keys);
    EXPECT_EQ(keys, QStringList{"City"});
    EXPECT_DOUBLE_EQ(data.ReadFloat("LocalTax", "City", 0), 1.5);
    // One employer object serves every paycheck of that employer.
    EXPECT_EQ(dm->GetEmployer(500), p.Employer());
    EXPECT_EQ(dm->Employers().Count(), 1);
    er->SetUseDefaultER(false);
    er->SetDefaultEmployer(4);
}

TEST_F(dmPayCalcTest, SavingBeforeLoadingWritesNothing)
{
    {
        auto dm = NewModule();
        dm->LoadClient();
        dm->Paycheck(csClient, pitCurrent).SetFedAllow(4);
        dm->SaveClient();
    }
    const int person = FDM->GetPersonID(csClient);
    auto dm = NewModule();
    dm->SaveClient();
    EXPECT_EQ(Value(QString("select count(*) from PaycheckInfo where Person_Id=%1").arg(person)).toInt(), 1);
    EXPECT_EQ(PaycheckColumn(csClient, "FedAllow"), "4");
    EXPECT_DOUBLE_EQ(Value(QString("select PaycheckValue from PersonInfo where Person_Id=%1").arg(person)).toDouble(),
                     2500);
}

TEST_F(dmPayCalcTest, LocalTaxesDefaultTextHoldsOnlyTheTaxesThatPrompt)
{
    TEmployerLocalTaxes taxes;
    EXPECT_EQ(TdmPayCalc::GetLocalTaxesDefaultStr(taxes), "");
    TEmployerLocalTax* city = taxes.Add();
    city->SetTaxName("City");
    city->SetTaxMethod(ltmPercentOfGross);
    city->SetValue(1.5);
    city->SetPromptUser(true);
    TEmployerLocalTax* county = taxes.Add();
    county->SetTaxName("County");
    county->SetTaxMethod(ltmDollar);
    county->SetValue(4);
    county->SetPromptUser(false);
    TMemIniFile ini;
    ini.SetText(TdmPayCalc::GetLocalTaxesDefaultStr(taxes));
    QStringList keys;
    ini.ReadSection("LocalTax", keys);
    EXPECT_EQ(keys, QStringList{"City"});
    EXPECT_DOUBLE_EQ(ini.ReadFloat("LocalTax", "City", 0), 1.5);
}

TEST_F(dmPayCalcTest, SaveThenLoadReturnsEveryColumnOfThePaycheckAndThePersonRow)
{
    auto dm = ModuleWithPay();
    TPaycheck& p = dm->Paycheck(csClient, pitCurrent);
    p.SetDOB(EncodeDate(1971, 5, 6));
    p.SetDOE(EncodeDate(1999, 8, 1));
    p.SetProfitSharingClassTSA("A1");
    p.SetProfitSharingClass457("B2");
    p.SetOverrideERPayPerYear(true);
    p.SetPayPerYear(24);
    p.SetFedUsePre2020W4(true);
    p.SetFedMultipleJobs(true);
    p.SetFedStatus("H");
    p.SetFedAllow(3);
    p.SetFedAddDeduct(Currency(12.5));
    p.SetFedAddTx(Currency(20));
    p.SetStateMethod(smUseCustomState);
    p.SetStateTaxTableID(78);
    p.SetStateStatus("S");
    p.SetStateAllow(2);
    p.SetStateAddAllow(1);
    p.SetStateAddTx(Currency(7.25));
    p.SetSec125(Currency(55));
    p.Sec125Items().Add("Dental", Currency(55));
    p.AfterTaxItems().Add("Union", Currency(9));
    p.SetSummerPayMethod(spmCustomValues);
    p.SummerPay().SetNumberOfChecks(4);
    p.SummerPay().SetAfterCheckNo(18);
    p.SummerPay().SetMethod(spsmDollar);
    p.SummerPay().SetSubtractValue(125.5);
    p.SetFICARate(6.1);
    p.SetMedicareRate(1.5);
    p.SetTSAContribConfig(pccDollar);
    // With dollar contributions a percent sets the dollars too: the percent
    // first.
    p.SetTSAPercent(4.5);
    p.SetTSADollar(Currency(200));
    p.SetRothTSAContribConfig(pccPercent);
    p.SetRothTSADollar(Currency(30));
    p.SetRothTSAPercent(2.5);
    p.SetFour57ContribConfig(pccDollar);
    p.SetFour57Dollar(Currency(40));
    p.SetFour57Percent(1.25);
    p.SetRoth457ContribConfig(pccPercent);
    p.SetRoth457Dollar(Currency(15));
    p.SetRoth457Percent(0.75);
    p.SetPensionDollar(Currency(60));
    p.SetPensionPercent(5.5);
    p.SetAfterTaxValue(Currency(9));
    dm->ResetCalcedPaychecks(csClient);
    dm->Paycheck(csClient, pitMaximum).SetMaxTSAIncOption(pqmiccProportional);
    dm->Paycheck(csClient, pitMaximum).SetMaxTSAIncPropOption(pqmpicRoth);
    TPaycheckYTDValues& ytd = dm->YTDValues(csClient);
    ytd.SetManual(true);
    ytd.SetCheckNo(11);
    ytd.SetIncome(Currency(30000));
    ytd.SetAddIncome(Currency(100));
    ytd.SetSec125(Currency(600));
    ytd.SetTSA(Currency(2200));
    ytd.SetPension(Currency(650));
    ytd.SetFour57(Currency(440));
    ytd.SetFederalTaxes(Currency(3100));
    ytd.SetStateTaxes(Currency(900));
    TPaycheck& proposed = dm->Paycheck(csClient, pitProposed2);
    proposed.SetIncome(Currency(3300));
    proposed.SetFedStatus("M");
    proposed.SetStateStatus("Married");
    proposed.SetStateAddTx(Currency(3));
    proposed.SetAfterTaxValue(Currency(11));
    proposed.SetMaxTSAIncOption(pqmiccEvenInc);
    dm->SaveClient();

    // Flags are stored as "T"/"F"; money exact.
    EXPECT_EQ(PaycheckColumn(csClient, "OverridePayPerYear"), "T");
    EXPECT_EQ(PaycheckColumn(csClient, "SP_Withhold125"), "T");
    EXPECT_EQ(PaycheckColumn(csClient, "YTD_Manual"), "T");
    EXPECT_EQ(PaycheckColumn(csClient, "Employer_Id"), "500");
    EXPECT_DOUBLE_EQ(PaycheckColumn(csClient, "Income").toDouble(), 3123.4567);
    EXPECT_EQ(Value(QString("select count(*) from AltPaycheckInfo where Paycheck_Id=%1").arg(p.PaycheckID())).toInt(),
              4);
    EXPECT_EQ(
        Value(QString("select Income from AltPaycheckInfo where Paycheck_Id=%1 and Scenario_Id=2").arg(p.PaycheckID()))
            .toDouble(),
        3300);

    FDM->LoadFile(FClientID);
    auto again = NewModule();
    again->LoadClient();
    TPaycheck& q = again->Paycheck(csClient, pitCurrent);
    EXPECT_EQ(q.PaycheckID(), p.PaycheckID());
    ASSERT_NE(q.Employer(), nullptr);
    EXPECT_EQ(q.Employer()->EmployerID(), 500);
    EXPECT_EQ(q.Income(), Currency(3123.4567));
    EXPECT_EQ(q.AddIncome(), Currency(111.11));
    EXPECT_EQ(q.DOB(), EncodeDate(1971, 5, 6));
    EXPECT_EQ(q.DOE(), EncodeDate(1999, 8, 1));
    EXPECT_EQ(q.ProfitSharingClassTSA(), "A1");
    EXPECT_EQ(q.ProfitSharingClass457(), "B2");
    EXPECT_TRUE(q.OverrideERPayPerYear());
    EXPECT_EQ(q.PayPerYear(), 24);
    EXPECT_TRUE(q.FedUsePre2020W4());
    EXPECT_TRUE(q.FedMultipleJobs());
    EXPECT_EQ(q.FedStatus(), "H");
    EXPECT_EQ(q.FedAllow(), 3);
    EXPECT_EQ(q.FedAddDeduct(), Currency(12.5));
    EXPECT_EQ(q.FedAddTx(), Currency(20));
    EXPECT_EQ(q.StateMethod(), smUseCustomState);
    EXPECT_EQ(q.StateTaxTableID(), 78);
    // The status as the state table keeps it.
    EXPECT_EQ(q.StateStatus(), p.StateStatus());
    EXPECT_EQ(PaycheckColumn(csClient, "StStatus"), p.StateStatus());
    EXPECT_EQ(q.StateAllow(), 2);
    EXPECT_EQ(q.StateAddAllow(), 1);
    EXPECT_EQ(q.StateAddTx(), Currency(7.25));
    EXPECT_EQ(q.Sec125(), Currency(55));
    EXPECT_EQ(q.Sec125Items().SaveToText(), p.Sec125Items().SaveToText());
    EXPECT_EQ(q.AfterTaxItems().SaveToText(), p.AfterTaxItems().SaveToText());
    EXPECT_EQ(q.SummerPayMethod(), spmCustomValues);
    EXPECT_EQ(q.SummerPay().NumberOfChecks(), 4);
    EXPECT_EQ(q.SummerPay().AfterCheckNo(), 18);
    EXPECT_EQ(q.SummerPay().Method(), spsmDollar);
    EXPECT_DOUBLE_EQ(q.SummerPay().SubtractValue(), 125.5);
    EXPECT_EQ(q.FICAMethod(), fmUseERValues);
    EXPECT_DOUBLE_EQ(q.FICARate(), 6.1);
    EXPECT_DOUBLE_EQ(q.MedicareRate(), 1.5);
    EXPECT_EQ(q.TSAContribConfig(), pccDollar);
    EXPECT_EQ(q.TSADollar(), Currency(200));
    EXPECT_EQ(q.RothTSAContribConfig(), pccPercent);
    EXPECT_EQ(q.RothTSADollar(), Currency(30));
    EXPECT_DOUBLE_EQ(q.RothTSAPercent(), 2.5);
    EXPECT_EQ(q.Four57ContribConfig(), pccDollar);
    EXPECT_EQ(q.Four57Dollar(), Currency(40));
    EXPECT_DOUBLE_EQ(q.Four57Percent(), 1.25);
    EXPECT_EQ(q.Roth457ContribConfig(), pccPercent);
    EXPECT_EQ(q.Roth457Dollar(), Currency(15));
    EXPECT_DOUBLE_EQ(q.Roth457Percent(), 0.75);
    EXPECT_EQ(q.PensionDollar(), Currency(60));
    EXPECT_DOUBLE_EQ(q.PensionPercent(), 5.5);
    EXPECT_EQ(q.AfterTaxValue(), Currency(9));
    // The percent is stored beside the dollar amount; with a dollar
    // configuration only the dollar amount is read.
    EXPECT_DOUBLE_EQ(PaycheckColumn(csClient, "TSAPercent").toDouble(), 4.5);
    EXPECT_EQ(q.TSAPercent(), 0);

    const TPaycheckYTDValues& y = again->YTDValues(csClient);
    EXPECT_TRUE(y.Manual());
    EXPECT_EQ(y.CheckNo(), 11);
    EXPECT_EQ(y.Income(), Currency(30000));
    EXPECT_EQ(y.AddIncome(), Currency(100));
    EXPECT_EQ(y.Sec125(), Currency(600));
    EXPECT_EQ(y.TSA(), Currency(2200));
    EXPECT_EQ(y.Pension(), Currency(650));
    EXPECT_EQ(y.Four57(), Currency(440));
    EXPECT_EQ(y.FederalTaxes(), Currency(3100));
    EXPECT_EQ(y.StateTaxes(), Currency(900));

    EXPECT_EQ(again->Paycheck(csClient, pitMaximum).MaxTSAIncOption(), pqmiccProportional);
    EXPECT_EQ(again->Paycheck(csClient, pitMaximum).MaxTSAIncPropOption(), pqmpicRoth);
    const TPaycheck& r = again->Paycheck(csClient, pitProposed2);
    EXPECT_EQ(r.Income(), Currency(3300));
    EXPECT_EQ(r.FedStatus(), "M");
    EXPECT_EQ(r.StateStatus(), proposed.StateStatus());
    EXPECT_EQ(r.StateAddTx(), Currency(3));
    EXPECT_EQ(r.AfterTaxValue(), Currency(11));
    EXPECT_EQ(r.MaxTSAIncOption(), pqmiccEvenInc);
    // An untouched scenario reads back as the current paycheck.
    EXPECT_EQ(again->Paycheck(csClient, pitProposed1).Income(), Currency(3123.4567));
    EXPECT_EQ(again->Paycheck(csClient, pitProposed1).FedStatus(), "H");

    // The primary paycheck alone, into a paycheck of the caller's.
    TPaycheck primary;
    again->LoadPrimaryPaycheck(csClient, primary);
    EXPECT_EQ(primary.PaycheckID(), p.PaycheckID());
    EXPECT_EQ(primary.Income(), Currency(3123.4567));
    EXPECT_EQ(primary.FedStatus(), "H");
    EXPECT_EQ(primary.TSADollar(), Currency(200));

    // A second save updates the same rows.
    again->SaveClient();
    EXPECT_EQ(
        Value(QString("select count(*) from PaycheckInfo where Person_Id=%1").arg(FDM->GetPersonID(csClient))).toInt(),
        1);
    EXPECT_EQ(Value(QString("select count(*) from AltPaycheckInfo where Paycheck_Id=%1").arg(p.PaycheckID())).toInt(),
              4);
}

// The stored rows of a saved paycheck, column by column as text: what the
// module writes is the schema's contract with every other reader of these
// tables, so a change in how the module is written must leave it alone.
TEST_F(dmPayCalcTest, ASavedPaycheckWritesTheseColumnsAndValues)
{
    auto dm = ModuleWithPay();
    TPaycheck& p = dm->Paycheck(csClient, pitCurrent);
    p.SetOverrideERPayPerYear(true);
    p.SetPayPerYear(24);
    p.SetFedUsePre2020W4(true);
    p.SetFedStatus("H");
    p.SetFedAllow(3);
    p.SetFedAddDeduct(Currency(12.5));
    p.SetFedAddTx(Currency(20));
    p.SetStateAllow(2);
    p.SetStateAddTx(Currency(7.25));
    p.SetSec125(Currency(55));
    p.Sec125Items().Add("Dental", Currency(55));
    p.SetSummerPayMethod(spmCustomValues);
    p.SummerPay().SetNumberOfChecks(4);
    p.SummerPay().SetSubtractValue(125.5);
    p.SummerPay().SetWithhold457(false);
    p.SetFICARate(6.1);
    p.SetTSAContribConfig(pccDollar);
    p.SetTSADollar(Currency(200));
    p.SetRothTSAContribConfig(pccPercent);
    p.SetRothTSAPercent(2.5);
    p.SetFour57Dollar(Currency(40));
    p.SetPensionPercent(5.5);
    p.SetAfterTaxValue(Currency(9));
    dm->ResetCalcedPaychecks(csClient);
    TPaycheckYTDValues& ytd = dm->YTDValues(csClient);
    ytd.SetManual(true);
    ytd.SetCheckNo(11);
    ytd.SetIncome(Currency(30000));
    ytd.SetPension(Currency(650));
    ytd.SetStateTaxes(Currency(900));
    TPaycheck& proposed = dm->Paycheck(csClient, pitProposed2);
    proposed.SetIncome(Currency(3300));
    proposed.SetFedStatus("M");
    proposed.SetAfterTaxValue(Currency(11));
    TFed1040Calcs& f = dm->Federal();
    f.ScheduleA().SetMortgage(Currency(8000));
    f.AdjIncome().SetIRA(Currency(6500));
    f.AddIncome().SetDividend(Currency(321.5));
    f.SpouseAnnual().SetFederalTaxes(Currency(4400));
    f.ClientAnnual().SetInclude(true);
    f.SetTaxCreditLimited(Currency(2000));
    dm->SaveClient();
    dm->SaveClient();

    const QString person = QString::number(FDM->GetPersonID(csClient));
    // Saving again keeps the time the row was made.
    EXPECT_FALSE(Value("select Created_DateTime from PaycheckInfo where Person_Id=" + person).isNull());
    QStringList paycheckColumns = TPaycheckInfoInit::Fields().split(',');
    paycheckColumns.removeAll("CREATED_DATETIME");
    paycheckColumns.removeAll("UPDATED_DATETIME");
    EXPECT_EQ(ReadRowsOnOwnAttachment(FPath,
                                      "select " + paycheckColumns.join(',') +
                                          ",Person_Id from PaycheckInfo where Person_Id=" + person,
                                      true)
                  .join('\n')
                  .toStdString(),
              "500|3123.4567|111.11|H|3|20|M|7.25|55|200|0|5.5|40|9|2|4|6|0|125.5|T|T|T|T|T|T|T|T|T|T|T|T|F|0|6"
              ".1|1.45|0|78|11|T|30000|0|0|0|650|0|0|900|0|0|0|2.5|0|0|Dental,55\r\n||2|0|1|0|\r\n|2|0|T|T|T|12"
              ".5|1");
    EXPECT_EQ(ReadRowsOnOwnAttachment(FPath,
                                      "select Scenario_Id,Income,AddIncome,Sec125,TSA,Four57,FedStatus,FedAllow,"
                                      "FedAddTax,StStatus,StAddTax,AfterTaxDeduct,TSAPercent,Four57Percent,"
                                      "RothTSADollar,RothTSAPercent,Roth457Dollar,Roth457Percent,Sec125Items,"
                                      "AfterTaxItems,StateAllow,StateAddAllow,Data,FedAddDeduct "
                                      "from AltPaycheckInfo order by Scenario_Id",
                                      true)
                  .join('\n')
                  .toStdString(),
              "1|3123.4567|111.11|55|200|40|H|3|20|M|7.25|9|0|0|0|2.5|0|0|Dental,55\r\n||2|0|[ActChanges_0]\r\n"
              "FutureContribMethod=0\r\n\r\n[ActChanges_1]\r\nFutureContribMethod=0\r\n\r\n[ActChanges_2]\r\nFu"
              "tureContribMethod=0\r\n\r\n[ActChanges_3]\r\nFutureContribMethod=0\r\n\r\n|12.5\n2|3300|111.11|5"
              "5|200|40|M|3|20|M|7.25|11|0|0|0|2.5|0|0|Dental,55\r\n||2|0|[ActChanges_0]\r\nFutureContribMethod"
              "=0\r\n\r\n[ActChanges_1]\r\nFutureContribMethod=0\r\n\r\n[ActChanges_2]\r\nFutureContribMethod=0"
              "\r\n\r\n[ActChanges_3]\r\nFutureContribMethod=0\r\n\r\n|12.5\n3|3123.4567|111.11|55|200|40|H|3|2"
              "0|M|7.25|9|0|0|0|2.5|0|0|Dental,55\r\n||2|0|[ActChanges_0]\r\nFutureContribMethod=0\r\n\r\n[ActC"
              "hanges_1]\r\nFutureContribMethod=0\r\n\r\n[ActChanges_2]\r\nFutureContribMethod=0\r\n\r\n[ActCha"
              "nges_3]\r\nFutureContribMethod=0\r\n\r\n|12.5\n4|3123.4567|111.11|55|200|40|H|3|20|M|7.25|9|0|0|"
              "0|2.5|0|0|Dental,55\r\n||2|0|[ActChanges_0]\r\nFutureContribMethod=0\r\n\r\n[ActChanges_1]\r\nFu"
              "tureContribMethod=0\r\n\r\n[ActChanges_2]\r\nFutureContribMethod=0\r\n\r\n[ActChanges_3]\r\nFutu"
              "reContribMethod=0\r\n\r\n|12.5");
    // The filing status is the joint one the client's W-4 ("Married" when
    // the row was made) started the return on.
    EXPECT_EQ(ReadRowsOnOwnAttachment(FPath,
                                      "select " + TPaycheckFederalInfoInit::Fields() +
                                          ",Client_Id from PaycheckFederalInfo",
                                      true)
                  .join('\n')
                  .toStdString(),
              "1|2000|0|0|0|0|0|0|8000|0|0|0|0|0|0|0|0|6500|0|0|0|0|0|0|0|0|0|321.5|0|0|0|0|0|0|0|0|0|M|0|F|0|4"
              "400|0|T|0|0|0|F|1");
}

// Every column the paycheck and employer maps name is one the client
// database has.
TEST_F(dmPayCalcTest, ThePaycheckAndEmployerTablesMatchTheDatabase)
{
    RegisterPaycheckStoredTables();
    RegisterEmployerStoredTables();
    int checked = 0;
    for (const TStoredTable& table : StoredTables())
        if (table.Table.contains("Paycheck", Qt::CaseInsensitive) || table.Table == "EmployerInfo")
        {
            SCOPED_TRACE(table.Table.toStdString());
            EXPECT_EQ(MissingStoredColumns(FDB->IBConn(), table), QStringList());
            ++checked;
        }
    EXPECT_EQ(checked, 4);
}

TEST_F(dmPayCalcTest, FormW4Steps3And4aAreKeptInTheDataTextOfEachScenario)
{
    auto dm = NewModule();
    dm->LoadClient();
    dm->AssignNewEmployerFile(csClient, 500);
    TPaycheck& p = dm->Paycheck(csClient, pitCurrent);
    p.SetFedCredits(Currency(4400));
    p.SetFedOtherIncome(Currency(6000.5));
    dm->ResetCalcedPaychecks(csClient);
    TPaycheck& proposed = dm->Paycheck(csClient, pitProposed1);
    proposed.SetFedCredits(Currency(2200));
    proposed.SetFedOtherIncome(Currency());
    dm->SaveClient();
    EXPECT_TRUE(PaycheckColumn(csClient, "Data").contains("FedCredits=4400")) << PaycheckColumn(csClient, "Data").toStdString();

    FDM->LoadFile(FClientID);
    auto again = NewModule();
    again->LoadClient();
    EXPECT_EQ(again->Paycheck(csClient, pitCurrent).FedCredits(), Currency(4400));
    EXPECT_EQ(again->Paycheck(csClient, pitCurrent).FedOtherIncome(), Currency(6000.5));
    EXPECT_EQ(again->Paycheck(csClient, pitProposed1).FedCredits(), Currency(2200));
    EXPECT_EQ(again->Paycheck(csClient, pitProposed1).FedOtherIncome(), Currency());
    // An untouched scenario reads back as the current paycheck.
    EXPECT_EQ(again->Paycheck(csClient, pitProposed2).FedCredits(), Currency(4400));
    TPaycheck primary;
    again->LoadPrimaryPaycheck(csClient, primary);
    EXPECT_EQ(primary.FedOtherIncome(), Currency(6000.5));

    // A row saved before these entries existed, or one whose value is no
    // number, reads 0: the withholding without those steps.
    SetPaycheckColumns("Data='[FormW4]\r\nFedCredits=abc\r\n'");
    Exec("delete from AltPaycheckInfo");
    auto old = NewModule();
    old->LoadClient();
    EXPECT_EQ(old->Paycheck(csClient, pitCurrent).FedCredits(), Currency());
    EXPECT_EQ(old->Paycheck(csClient, pitCurrent).FedOtherIncome(), Currency());
}

TEST_F(dmPayCalcTest, EverySummerPayFlagIsWrittenAndReadBackAlone)
{
    using TSetter = void (TSummerPay::*)(bool);
    using TGetter = bool (TSummerPay::*)() const;
    struct TCase
    {
        const char* Column;
        TSetter Set;
        TGetter Get;
    };
    const TCase cases[] = {
        {"SP_AddIncomeSubject", &TSummerPay::SetAddIncomeSubToSummerPay, &TSummerPay::AddIncomeSubToSummerPay},
        {"SP_Withhold125", &TSummerPay::SetWithhold125, &TSummerPay::Withhold125},
        {"SP_WithholdTSA", &TSummerPay::SetWithholdTSA, &TSummerPay::WithholdTSA},
        {"SP_WithholdPreTaxRet", &TSummerPay::SetWithholdPension, &TSummerPay::WithholdPension},
        {"SP_Withhold457", &TSummerPay::SetWithhold457, &TSummerPay::Withhold457},
        {"SP_After125", &TSummerPay::SetCalcAfter125, &TSummerPay::CalcAfter125},
        {"SP_AfterFICA", &TSummerPay::SetCalcAfterFICAMedicare, &TSummerPay::CalcAfterFICAMedicare},
        {"SP_AfterTSA", &TSummerPay::SetCalcAfterTSA, &TSummerPay::CalcAfterTSA},
        {"SP_After457", &TSummerPay::SetCalcAfter457, &TSummerPay::CalcAfter457},
        {"SP_AfterPreTaxRet", &TSummerPay::SetCalcAfterPension, &TSummerPay::CalcAfterPension},
        {"SP_AfterTaxes", &TSummerPay::SetCalcAfterFedStateTaxes, &TSummerPay::CalcAfterFedStateTaxes},
        {"SP_AfterLocalTaxes", &TSummerPay::SetCalcAfterLocalTaxes, &TSummerPay::CalcAfterLocalTaxes},
        {"SP_AfterAfterTax", &TSummerPay::SetCalcAfterAfterTax, &TSummerPay::CalcAfterAfterTax},
    };
    auto dm = NewModule();
    dm->LoadClient();
    for (const TCase& c : cases)
    {
        // All on (the new row's value), then this one off.
        TSummerPay& sp = dm->Paycheck(csClient, pitCurrent).SummerPay();
        for (const TCase& other : cases)
            (sp.*other.Set)(true);
        (sp.*c.Set)(false);
        dm->SaveClient();
        for (const TCase& other : cases)
            EXPECT_EQ(PaycheckColumn(csClient, other.Column), &other == &c ? "F" : "T") << c.Column << other.Column;
        dm->ClearData();
        dm->LoadClient();
        const TSummerPay& back = dm->Paycheck(csClient, pitCurrent).SummerPay();
        for (const TCase& other : cases)
            EXPECT_EQ((back.*other.Get)(), &other != &c) << c.Column << " " << other.Column;
    }
}

TEST_F(dmPayCalcTest, DamagedValuesLoadAsTheirDefaults)
{
    auto dm = NewModule();
    dm->LoadClient();
    SetPaycheckColumns("SP_Method_Id=7, SP_Method=4, StateMethod_Id=9, TSAContribConfig=5, "
                       "Four57ContribConfig=-1, TSARothContribConfig=3, Four57RothContribConfig=8, FICAMethod_Id=1, "
                       "SP_After125='t', SP_Withhold457='x', YTD_Manual='t', OverridePayPerYear='t', "
                       "FedUsesPre2020W4='Y', Alt_State_Id=99999, "
                       "Data='[QuickMaxOptions]\r\nAccountIncOption=9\r\nProportionIncOption=2\r\n"
                       "[457QuickMaxOptions]\r\nAccountIncOption=2\r\nProportionIncOption=-4\r\n'");
    auto again = NewModule();
    again->LoadClient();
    const TPaycheck& p = again->Paycheck(csClient, pitCurrent);
    EXPECT_EQ(p.SummerPayMethod(), spmInactive);
    EXPECT_EQ(p.SummerPay().Method(), spsmPercent);
    EXPECT_EQ(p.StateMethod(), smERState);
    EXPECT_EQ(p.TSAContribConfig(), pccEmployer);
    EXPECT_EQ(p.Four57ContribConfig(), pccEmployer);
    EXPECT_EQ(p.RothTSAContribConfig(), pccEmployer);
    EXPECT_EQ(p.Roth457ContribConfig(), pccEmployer);
    EXPECT_EQ(p.FICAMethod(), fmUseERValues);
    EXPECT_FALSE(p.SummerPay().CalcAfter125());
    EXPECT_FALSE(p.SummerPay().Withhold457());
    EXPECT_FALSE(again->YTDValues(csClient).Manual());
    EXPECT_FALSE(p.OverrideERPayPerYear());
    EXPECT_FALSE(p.FedUsePre2020W4());
    // No valid state, no default employer, none loaded.
    EXPECT_EQ(p.StateTaxTableID(), 78);
    const TPaycheck& max = again->Paycheck(csClient, pitMaximum);
    EXPECT_EQ(max.MaxTSAIncOption(), pqmiccPreTax);
    EXPECT_EQ(max.MaxTSAIncPropOption(), pqmpicRoth);
    EXPECT_EQ(max.Max457IncOption(), pqmiccRothOnly);
    EXPECT_EQ(max.Max457IncPropOption(), pqmpicPreTax);
}

TEST_F(dmPayCalcTest, TheStoredStateTableIsVerified)
{
    struct TCase
    {
        int Stored;
        int EmployerID;   // the paycheck's employer; 0 none
        int Expected;
    };
    // 94 is a state table of the store; 99999 and 0 are none: the state of
    // the first loaded employer, else 78.
    const TCase cases[] = {{94, 0, 94}, {99999, 0, 78}, {0, 0, 78}, {99999, 500, 94}};
    for (const TCase& c : cases)
    {
        auto dm = NewModule();
        dm->LoadClient();
        SetPaycheckColumns(QString("Alt_State_Id=%1, Employer_Id=%2")
                               .arg(c.Stored)
                               .arg(c.EmployerID ? QString::number(c.EmployerID) : QString("null")));
        auto again = NewModule();
        again->LoadClient();
        EXPECT_EQ(again->Paycheck(csClient, pitCurrent).StateTaxTableID(), c.Expected)
            << c.Stored << " " << c.EmployerID;
    }
}

TEST_F(dmPayCalcTest, StateCustomPromptsKeepOnlyNamedValuesAndAreWrittenBack)
{
    auto dm = NewModule();
    dm->LoadClient();
    SetPaycheckColumns("Data='[Other]\r\nKeep=1\r\n[StateCustomPrompts_7]\r\n=lost\r\nEmpty=\r\n Credits = 2 \r\n"
                       "NoEquals\r\n[StateCustomPromptsNJ_]\r\nRate=0.5\r\n[StateCustomPrompts_9]\r\nBlank= \r\n'");
    auto again = NewModule();
    again->LoadClient();
    TMemIniFile& prompts = again->StateCustomPromptData(csClient);
    QStringList sections;
    prompts.ReadSections(sections);
    // A section without a kept line is not written at all.
    EXPECT_EQ(sections, (QStringList{"StateCustomPrompts_7", "StateCustomPromptsNJ_"}));
    QStringList lines;
    prompts.ReadSectionValues("StateCustomPrompts_7", lines);
    EXPECT_EQ(lines, QStringList{"Credits=2"});
    EXPECT_EQ(prompts.ReadString("StateCustomPromptsNJ_", "Rate", ""), "0.5");

    prompts.WriteString("StateCustomPrompts_7", "Credits", "3");
    again->SaveClient();
    TMemIniFile stored;
    stored.SetText(PaycheckColumn(csClient, "Data"));
    EXPECT_EQ(stored.ReadString("StateCustomPrompts_7", "Credits", ""), "3");
    EXPECT_EQ(stored.ReadString("StateCustomPromptsNJ_", "Rate", ""), "0.5");
    EXPECT_FALSE(stored.SectionExists("StateCustomPrompts_9"));
    EXPECT_EQ(again->GetStateCustomPromptStr(csClient), prompts.Text());
}

TEST_F(dmPayCalcTest, StateCustomPromptSectionNames)
{
    struct TCase
    {
        const char* Suffix;
        int ID;
        const char* Expected;
    };
    const TCase cases[] = {{"", 0, "StateCustomPrompts_"},
                           {"", 12, "StateCustomPrompts_12"},
                           {"NJ", 3, "StateCustomPromptsNJ_3"},
                           {"NJ", -1, "StateCustomPromptsNJ_"}};
    for (const TCase& c : cases)
        EXPECT_EQ(TdmPayCalc::GetStateCustomPromptSectionName(csClient, c.Suffix, c.ID), c.Expected);
}

TEST_F(dmPayCalcTest, TheSpousePaycheckIsAddedWithADefaultRowAndDeletedWhenTurnedOff)
{
    auto dm = NewModule();
    dm->LoadClient();
    EXPECT_FALSE(dm->HasSpousePaycheck());
    EXPECT_FALSE(dm->HasPaycheckData(csSpouse));
    // The client has no spouse row yet: turning it on adds the spouse.
    dm->SetHasSpousePaycheck(true);
    ASSERT_TRUE(FDM->HasSpouse());
    EXPECT_TRUE(dm->HasSpousePaycheck());
    EXPECT_TRUE(dm->PaycheckExists(csSpouse));
    EXPECT_EQ(PaycheckColumn(csSpouse, "SP_NumChecks"), "3");
    const int firstID = dm->Paycheck(csSpouse, pitCurrent).PaycheckID();
    EXPECT_GT(firstID, 0);
    EXPECT_EQ(dm->Paycheck(csSpouse, pitCurrent).FedStatus(), "M");

    dm->Paycheck(csSpouse, pitCurrent).SetFedStatus("S");
    dm->SaveClient();
    EXPECT_EQ(PaycheckColumn(csSpouse, "FedStatus"), "S");

    dm->SetHasSpousePaycheck(false);
    EXPECT_FALSE(dm->HasSpousePaycheck());
    EXPECT_FALSE(dm->PaycheckExists(csSpouse));
    // The client's paycheck stays.
    EXPECT_TRUE(dm->PaycheckExists(csClient));

    dm->SetHasSpousePaycheck(true);
    EXPECT_TRUE(dm->PaycheckExists(csSpouse));
    EXPECT_EQ(PaycheckColumn(csSpouse, "FedStatus"), "Married");
    EXPECT_NE(dm->Paycheck(csSpouse, pitCurrent).PaycheckID(), firstID);

    // A later load finds the spouse's paycheck.
    auto again = NewModule();
    again->LoadClient();
    EXPECT_TRUE(again->HasSpousePaycheck());
}

TEST_F(dmPayCalcTest, AssigningAnEmployerFollowsItsPayPeriodsUnlessOverridden)
{
    auto dm = NewModule();
    dm->LoadClient();
    TPaycheck& p = dm->Paycheck(csClient, pitCurrent);
    // An unknown employer changes nothing.
    dm->AssignNewEmployerFile(csClient, 12345);
    EXPECT_EQ(p.Employer(), nullptr);

    p.SetOverrideERPayPerYear(true);
    p.SetPayPerYear(12);
    dm->AssignNewEmployerFile(csClient, 500);
    ASSERT_NE(p.Employer(), nullptr);
    EXPECT_EQ(p.PayPerYear(), 12);
    p.SetOverrideERPayPerYear(false);
    dm->AssignNewEmployerFile(csClient, 500);
    EXPECT_EQ(p.PayPerYear(), 26);
    for (int t = pitMaximum; t <= pitPartialYear; ++t)
        EXPECT_EQ(dm->Paycheck(csClient, TPaycheckIllustrationType(t)).Employer(), p.Employer()) << t;

    // The employer has no custom plan: nothing to show anew.
    bool updateDisplay = true;
    dm->CustomPlansChanged(updateDisplay);
    EXPECT_FALSE(updateDisplay);

    // A changed employer row is read again.
    Exec("update EmployerInfo set PayPerYear=52 where Employer_Id=500");
    dm->EmployerFileChanged(500);
    EXPECT_EQ(p.Employer()->PayPerYear(), 52);
}

// The person row's paycheck columns keep their NULLs where the paycheck has
// nothing, except the gross pay, which is always written; the pay periods
// are the person's only while they override the employer's.
TEST_F(dmPayCalcTest, ThePersonRowKeepsItsNullsExceptTheGrossPay)
{
    const int client = InsertClient("Cy", "Day");
    const int person =
        InsertPerson(client, csClient, "DOB, PaycheckValue, DOE, PayPerYear", "null, null, '2001-02-03', 6");
    FDM->LoadFile(client);
    const auto column = [&](const char* aColumn) {
        return Value(QString("select %1 from PersonInfo where Person_Id=%2").arg(aColumn).arg(person));
    };
    {
        auto dm = NewModule();
        dm->LoadClient();
        TPaycheck& p = dm->Paycheck(csClient, pitCurrent);
        EXPECT_EQ(p.Income(), Currency());
        EXPECT_EQ(p.DOE(), EncodeDate(2001, 2, 3));
        p.SetDOE(0);
        p.SetPayPerYear(52);
        dm->SaveClient();
    }
    EXPECT_FALSE(column("PaycheckValue").isNull());
    EXPECT_EQ(column("PaycheckValue").toDouble(), 0);
    EXPECT_TRUE(column("DOB").isNull());
    EXPECT_TRUE(column("DOE").isNull());
    EXPECT_TRUE(column("ProfitSharingClassTSA").isNull());
    EXPECT_EQ(column("PayPerYear").toInt(), 6);

    FDM->LoadFile(client);
    auto dm = NewModule();
    dm->LoadClient();
    TPaycheck& p = dm->Paycheck(csClient, pitCurrent);
    p.SetOverrideERPayPerYear(true);
    p.SetPayPerYear(52);
    p.SetDOB(EncodeDate(1980, 1, 2));
    dm->SaveClient();
    EXPECT_EQ(column("PayPerYear").toInt(), 52);
    EXPECT_EQ(column("DOB").toDouble(), EncodeDate(1980, 1, 2));
}

// Each money column of the federal row with the value of the Form 1040
// calculations it holds.
struct TdmPayCalcFederalColumn
{
    const char* Column;
    std::function<void(TFed1040Calcs&, Currency)> Set;
    std::function<Currency(const TFed1040Calcs&)> Get;
};

template <class TPart>
TdmPayCalcFederalColumn FederalColumn(const char* aColumn, TPart& (TFed1040Calcs::*aPart)() const,
                                      void (TPart::*aSet)(Currency), Currency (TPart::*aGet)() const)
{
    return {aColumn, [=](TFed1040Calcs& f, Currency v) { ((f.*aPart)().*aSet)(v); },
            [=](const TFed1040Calcs& f) { return ((f.*aPart)().*aGet)(); }};
}

std::vector<TdmPayCalcFederalColumn> FederalColumns()
{
    using C = TFed1040Calcs;
    using S = TFedSchedA;
    using A = TAdjToIncome;
    using I = TFedAddIncome;
    using Y = TFederalAnnualValues;
    return {
        {"TaxCredit", [](C& f, Currency v) { f.SetTaxCreditLimited(v); },
         [](const C& f) { return f.TaxCreditLimited(); }},
        {"QuarterlyPayments", [](C& f, Currency v) { f.SetQuarterlyPayments(v); },
         [](const C& f) { return f.QuarterlyPayments(); }},
        FederalColumn("Scha_Medical", &C::ScheduleA, &S::SetMedicalDental, &S::MedicalDental),
        FederalColumn("Scha_RealEstateTaxes", &C::ScheduleA, &S::SetRealEstateTaxes, &S::RealEstateTaxes),
        FederalColumn("Scha_OtherTaxes", &C::ScheduleA, &S::SetOtherTaxes, &S::OtherTaxes),
        FederalColumn("Scha_Mortgage", &C::ScheduleA, &S::SetMortgage, &S::Mortgage),
        FederalColumn("Scha_OtherMortgage", &C::ScheduleA, &S::SetOtherMortgage, &S::OtherMortgage),
        FederalColumn("Scha_Points", &C::ScheduleA, &S::SetPoints, &S::Points),
        FederalColumn("Scha_Interest", &C::ScheduleA, &S::SetInterest, &S::Interest),
        FederalColumn("Scha_OtherInterest", &C::ScheduleA, &S::SetOtherInterest, &S::OtherInterest),
        FederalColumn("Scha_Charity", &C::ScheduleA, &S::SetCharity, &S::Charity),
        FederalColumn("Scha_Theft", &C::ScheduleA, &S::SetTheft, &S::Theft),
        FederalColumn("Scha_Job", &C::ScheduleA, &S::SetJobExpenses, &S::JobExpenses),
        FederalColumn("Scha_Misc", &C::ScheduleA, &S::SetOtherDeductions, &S::OtherDeductions),
        FederalColumn("Adj_IRA", &C::AdjIncome, &A::SetIRA, &A::IRA),
        FederalColumn("Adj_StudentLoan", &C::AdjIncome, &A::SetStudentLoan, &A::StudentLoan),
        FederalColumn("Adj_MSA", &C::AdjIncome, &A::SetMSA, &A::MSA),
        FederalColumn("Adj_MovingExpense", &C::AdjIncome, &A::SetMovingExpense, &A::MovingExpense),
        FederalColumn("Adj_SelfEmploymentTax", &C::AdjIncome, &A::SetSelfEmployTax, &A::SelfEmployTax),
        FederalColumn("Adj_SelfEmploymentIns", &C::AdjIncome, &A::SetSelfEmployIns, &A::SelfEmployIns),
        FederalColumn("Adj_QualifiedPlans", &C::AdjIncome, &A::SetQualfiedPlans, &A::QualfiedPlans),
        FederalColumn("Adj_EarlyWithdrawl", &C::AdjIncome, &A::SetEarlyWIthdrawlPenalty, &A::EarlyWIthdrawlPenalty),
        FederalColumn("Adj_Alimony", &C::AdjIncome, &A::SetAlimony, &A::Alimony),
        FederalColumn("Adj_TeacherJobExp", &C::AdjIncome, &A::SetTeacherJobExpenses, &A::TeacherJobExpenses),
        FederalColumn("AddInc_Interest", &C::AddIncome, &I::SetInterest, &I::Interest),
        FederalColumn("AddInc_Dividend", &C::AddIncome, &I::SetDividend, &I::Dividend),
        FederalColumn("AddInc_Refunds", &C::AddIncome, &I::SetRefunds, &I::Refunds),
        FederalColumn("AddInc_Alimony", &C::AddIncome, &I::SetAlimony, &I::Alimony),
        FederalColumn("AddInc_Business", &C::AddIncome, &I::SetBusiness, &I::Business),
        FederalColumn("AddInc_CapitalGains", &C::AddIncome, &I::SetCapitalGains, &I::CapitalGains),
        FederalColumn("AddInc_Unreported", &C::AddIncome, &I::SetUnreported, &I::Unreported),
        FederalColumn("AddInc_IRADist", &C::AddIncome, &I::SetIRADist, &I::IRADist),
        FederalColumn("AddInc_PensionDist", &C::AddIncome, &I::SetPensionDist, &I::PensionDist),
        FederalColumn("AddInc_Rents", &C::AddIncome, &I::SetRents, &I::Rents),
        FederalColumn("AddInc_Other", &C::AddIncome, &I::SetOther, &I::Other),
        FederalColumn("ClientAnnualIncome", &C::ClientAnnual, &Y::SetIncome, &Y::Income),
        FederalColumn("ClientAnnualFedTaxes", &C::ClientAnnual, &Y::SetFederalTaxes, &Y::FederalTaxes),
        FederalColumn("ClientAnnualStateTaxes", &C::ClientAnnual, &Y::SetStateTaxes, &Y::StateTaxes),
        FederalColumn("SpouseAnnualIncome", &C::SpouseAnnual, &Y::SetIncome, &Y::Income),
        FederalColumn("SpouseAnnualFedTaxes", &C::SpouseAnnual, &Y::SetFederalTaxes, &Y::FederalTaxes),
        FederalColumn("SpouseAnnualStateTaxes", &C::SpouseAnnual, &Y::SetStateTaxes, &Y::StateTaxes),
    };
}

class dmPayCalcFederalTest : public dmPayCalcTest
{
protected:
    QString FederalColumnValue(const QString& aColumn)
    {
        return Value(QString("select %1 from PaycheckFederalInfo where Client_Id=%2").arg(aColumn).arg(FClientID))
            .toString()
            .trimmed();
    }
};

TEST_F(dmPayCalcFederalTest, AClientWithoutAFederalRowGetsOneWithItsDefaults)
{
    ASSERT_EQ(Value(QString("select count(*) from PaycheckFederalInfo where Client_Id=%1").arg(FClientID)).toInt(), 0);
    auto dm = NewModule();
    dm->LoadClient();
    EXPECT_EQ(Value(QString("select count(*) from PaycheckFederalInfo where Client_Id=%1").arg(FClientID)).toInt(), 1);
    // A new client's W-4 is "Married": the return starts on the joint status.
    EXPECT_EQ(FederalColumnValue("FedStatusAbbr"), "M");
    EXPECT_EQ(FederalColumnValue("UseYTDValues"), "F");
    EXPECT_EQ(dm->Federal().FedStatusAbbr(), "M");
    EXPECT_FALSE(dm->Federal().UseYTD());
    // Saving writes one exemption and keeps the one row.
    dm->SaveClient();
    EXPECT_EQ(FederalColumnValue("FederalExemptions"), "1");
    EXPECT_EQ(Value(QString("select count(*) from PaycheckFederalInfo where Client_Id=%1").arg(FClientID)).toInt(), 1);
}

TEST_F(dmPayCalcFederalTest, TheFilingStatusFollowsTheClientsW4UntilOneIsStored)
{
    struct TCase
    {
        const char* W4;       // the client's federal W-4 status
        const char* Stored;   // the stored filing status; nullptr: no row, "-": a null column
        const char* Expected;
    };
    const TCase cases[] = {
        {"M", nullptr, "M"}, {"H", nullptr, "H"}, {"S", nullptr, "S"}, {"M", "-", "M"},
        {"H", "-", "H"},     {"M", "S", "S"},     {"S", "M", "M"},     {"M", "E", "E"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.W4) + " stored " + (c.Stored ? c.Stored : "none"));
        {
            auto dm = NewModule();
            dm->LoadClient();
            dm->Paycheck(csClient, pitCurrent).SetFedStatus(QString::fromLatin1(c.W4));
            dm->SaveClient();
        }
        Exec(QString("delete from PaycheckFederalInfo where Client_Id=%1").arg(FClientID));
        if (c.Stored)
            Exec(QString("insert into PaycheckFederalInfo (PaycheckFederal_Id, Client_Id, FedStatusAbbr) "
                         "values (gen_id(GEN_PAYCHECKFEDERAL_ID, 1), %1, %2)")
                     .arg(FClientID)
                     .arg(QString::fromLatin1(c.Stored) == "-" ? QString("null")
                                                              : QString("'%1'").arg(QString::fromLatin1(c.Stored))));
        auto dm = NewModule();
        dm->LoadClient();
        ASSERT_EQ(dm->Paycheck(csClient, pitCurrent).FedStatus(), QString::fromLatin1(c.W4));
        EXPECT_EQ(dm->Federal().FedStatusAbbr(), QString::fromLatin1(c.Expected));
        // A new row stores the status it starts on; a null column stays
        // unchosen until the household saves.
        if (!c.Stored)
        {
            EXPECT_EQ(FederalColumnValue("FedStatusAbbr"), QString::fromLatin1(c.Expected));
        }
        // Saving keeps the status the return was shown on.
        dm->SaveClient();
        EXPECT_EQ(FederalColumnValue("FedStatusAbbr"), QString::fromLatin1(c.Expected));
    }
}

TEST_F(dmPayCalcFederalTest, SaveThenLoadReturnsEveryFederalColumn)
{
    const std::vector<TdmPayCalcFederalColumn> columns = FederalColumns();
    auto dm = NewModule();
    dm->LoadClient();
    TFed1040Calcs& f = dm->Federal();
    // A different amount per column, so that two swapped columns show.
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i].Set(f, Currency(100.0 * (i + 1) + 0.25));
    f.SetFedStatusAbbr("M");
    f.ClientAnnual().SetInclude(true);
    f.SpouseAnnual().SetInclude(false);
    f.SetUseYTD(true);
    dm->SaveClient();
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_DOUBLE_EQ(FederalColumnValue(columns[i].Column).toDouble(), 100.0 * (i + 1) + 0.25) << columns[i].Column;
    EXPECT_EQ(FederalColumnValue("IncludeClientAnnual"), "T");
    EXPECT_EQ(FederalColumnValue("IncludeSpouseAnnual"), "F");
    EXPECT_EQ(FederalColumnValue("UseYTDValues"), "T");
    EXPECT_EQ(FederalColumnValue("FedStatusAbbr"), "M");

    auto again = NewModule();
    again->LoadClient();
    const TFed1040Calcs& g = again->Federal();
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns[i].Get(g), Currency(100.0 * (i + 1) + 0.25)) << columns[i].Column;
    EXPECT_EQ(g.FedStatusAbbr(), "M");
    EXPECT_TRUE(g.ClientAnnual().Include());
    EXPECT_FALSE(g.SpouseAnnual().Include());
    EXPECT_TRUE(g.UseYTD());
}

TEST_F(dmPayCalcFederalTest, FlagsReadAsTheySayAndTheUnlimitedCreditIsAnAmount)
{
    struct TCase
    {
        const char* Flag;   // IncludeClientAnnual and UseYTDValues
        bool Set;
    };
    const TCase cases[] = {{"T", true}, {"t", false}, {"x", false}, {"F", false}};
    for (const TCase& c : cases)
    {
        Exec(QString("delete from PaycheckFederalInfo where Client_Id=%1").arg(FClientID));
        Exec(QString(
                 "insert into PaycheckFederalInfo (PaycheckFederal_Id, Client_Id, FedStatusAbbr, "
                 "IncludeClientAnnual, UseYTDValues) values (gen_id(GEN_PAYCHECKFEDERAL_ID, 1), %1, 'M', '%2', '%2')")
                 .arg(FClientID)
                 .arg(c.Flag));
        auto dm = NewModule();
        dm->LoadClient();
        EXPECT_EQ(dm->Federal().ClientAnnual().Include(), c.Set) << c.Flag;
        EXPECT_EQ(dm->Federal().UseYTD(), c.Set) << c.Flag;
    }
    // Credits added in full of any size are stored and read back.
    auto dm = NewModule();
    dm->LoadClient();
    dm->Federal().SetTaxCreditUnLimited(Currency(1234.56));
    dm->Federal().SetQuarterlyPayments(Currency(1200));
    dm->SaveClient();
    EXPECT_DOUBLE_EQ(FederalColumnValue("QuarterlyPayments").toDouble(), 1200);
    EXPECT_DOUBLE_EQ(FederalColumnValue("TaxCredit_Unlimited").toDouble(), 1234.56);
    auto again = NewModule();
    again->LoadClient();
    EXPECT_EQ(again->Federal().TaxCreditUnLimited(), Currency(1234.56));
}

}   // namespace
