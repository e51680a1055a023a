// TdmOtherActs: known incomes, lump sums and the account name list, on a
// copy of the baseline database.
#include "DataModuleTestSupport.h"

#include "core/types/DateTime.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireActMgr.h"

class OtherActsIncomeDMTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        FCurrentClient = FClientID;
        FDM = MakeDM(nullptr);
    }

    std::unique_ptr<TdmOtherActs> MakeDM(TFBTransaction* aTx)
    {
        return std::make_unique<TdmOtherActs>(
            *FDB, [this] { return FCurrentClient; }, aTx);
    }

    template <typename TList>
    static auto* ByID(const TList& aList, int aID)
    {
        const int index = aList.IndexOfActID(aID);
        EXPECT_GE(index, 0) << "no account " << aID;
        return index >= 0 ? aList.Items(index) : nullptr;
    }

    QString KnownIncomeRow(int aID, const QString& aColumns)
    {
        return Rows(QStringLiteral("select %1 from KnownIncomeInfo where KnownIncome_Id = %2").arg(aColumns).arg(aID))
            .join('\n');
    }

    QString LumpSumRow(int aID, const QString& aColumns)
    {
        return Rows(QStringLiteral("select %1 from CashInfusionInfo where CashInfusion_Id = %2").arg(aColumns).arg(aID))
            .join('\n');
    }

    // Makes every update of aTable fail (the follow-up save of an add).
    void FailUpdatesOf(const QString& aTable)
    {
        Exec(QStringLiteral("create exception E_FORCED 'forced failure'"));
        Exec(QStringLiteral("create trigger T_FORCED for %1 active before update position 5 as "
                            "begin exception E_FORCED; end")
                 .arg(aTable));
    }

    int FCurrentClient = 0;
    TRetireActMgr FMgr;
    std::unique_ptr<TdmOtherActs> FDM;
};

// --- known incomes -------------------------------------------------------------

struct KnownIncomeCase
{
    TRetireActOwner Owner;
    int PayPerYear;
    double PayDollars;
    double GrowthPre;
    double GrowthPost;
    bool Compound;
    TKnownIncomeStarting Starting;
    double StartingValue;
    TKnownIncomeEnding Ending;
    double EndingValue;
    int PreRetireMethod;
    double SavePercent;
    TKnownIncomeReduceEvent Reduce;
    double ReducePercent;
};

TEST_F(OtherActsIncomeDMTest, KnownIncomesOfEveryOwnerRoundTripFieldByField)
{
    const std::vector<KnownIncomeCase> cases = {
        {raoClient, 12, 1250.5, 3, 2.5, true, kisAge, 67, kieYears, 10, 1, 40, kireOwnersDeath, 50},
        {raoSpouse, 4, 0.01, 0, 0, false, kisDate, EncodeDate(2031, 4, 1), kieDate, EncodeDate(2050, 1, 31), 0, 100,
         kireFristDeath, 25},
        {raoBoth, 1, 987654.3211, 1.25, 0.75, true, kisFirstDeath, 0, kieOwnersAge, 90, 0, 0, kireNone, 0},
    };
    TKnownIncomeActs saved(&FMgr);
    std::vector<int> ids;
    for (const KnownIncomeCase& c : cases)
    {
        int id = 0;
        FDM->AddKnownIncomeAct(0, saved, QStringLiteral("Income %1").arg(ids.size()), id);
        TKnownIncomeAct* act = ByID(saved, id);
        ASSERT_NE(act, nullptr);
        act->SetOwner(c.Owner);
        act->SetPayPerYear(c.PayPerYear);
        act->SetPayValue(Currency(c.PayDollars));
        act->SetGrowthPreRetire(c.GrowthPre);
        act->SetGrowthPostRetire(c.GrowthPost);
        act->SetCompoundGrowth(c.Compound);
        act->SetStartingMethod(c.Starting);
        act->SetStartingValue(c.StartingValue);
        act->SetEndingMethod(c.Ending);
        act->SetEndingValue(c.EndingValue);
        act->SetPreRetireIncomeMethod(c.PreRetireMethod);
        act->SetSavePercent(c.SavePercent);
        act->SetReduceEvent(c.Reduce);
        act->SetReducePercent(c.ReducePercent);
        FDM->UpdateKnownIncomeAct(*act);
        ids.push_back(id);
    }

    TKnownIncomeActs loaded(&FMgr);
    FDM->LoadKnownIncomeActs(FClientID, loaded, true);
    ASSERT_EQ(loaded.Count(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        const KnownIncomeCase& c = cases[i];
        const TKnownIncomeAct* act = ByID(loaded, ids[i]);
        ASSERT_NE(act, nullptr);
        EXPECT_EQ(act->Name(), QStringLiteral("Income %1").arg(i));
        EXPECT_EQ(act->Owner(), c.Owner);
        EXPECT_EQ(act->PayPerYear(), c.PayPerYear);
        EXPECT_EQ(act->PayValue(), Currency(c.PayDollars));
        EXPECT_EQ(act->GrowthPreRetire(), c.GrowthPre);
        EXPECT_EQ(act->GrowthPostRetire(), c.GrowthPost);
        EXPECT_EQ(act->CompoundGrowth(), c.Compound);
        EXPECT_EQ(act->StartingMethod(), c.Starting);
        EXPECT_EQ(act->StartingValue(), c.StartingValue);
        EXPECT_EQ(act->EndingMethod(), c.Ending);
        EXPECT_EQ(act->EndingValue(), c.EndingValue);
        EXPECT_EQ(act->PreRetireIncomeMethod(), c.PreRetireMethod);
        EXPECT_EQ(act->SavePercent(), c.SavePercent);
        EXPECT_EQ(act->ReduceEvent(), c.Reduce);
        EXPECT_EQ(act->ReducePercent(), c.ReducePercent);
    }
    // The table holds dollars.
    EXPECT_EQ(KnownIncomeRow(ids[0], QStringLiteral("PayValue, CompoundGrowth, ActOwner_Id")),
              QStringLiteral("1250.5|T|0"));
}

// Dollars in the table become Currency rounded once to 1/10000.
TEST_F(OtherActsIncomeDMTest, StoredDollarsLoadAsExactCurrency)
{
    const struct
    {
        double Stored;
        std::int64_t Raw;
    } cases[] = {{1250.5, 12505000}, {1234.5678, 12345678}, {0.01, 100}, {1000000.25, 10000002500}, {-75.1, -751000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Stored);
        ExecParams(QStringLiteral("delete from KnownIncomeInfo"), {});
        ExecParams(QStringLiteral("insert into KnownIncomeInfo (KnownIncome_Id, Client_Id, Knownsavigns_Name, "
                                  "PayValue) values (1, :c, 'x', :v)"),
                   {{QStringLiteral("c"), FClientID}, {QStringLiteral("v"), c.Stored}});
        TKnownIncomeActs loaded(&FMgr);
        FDM->LoadKnownIncomeActs(FClientID, loaded, true);
        ASSERT_EQ(loaded.Count(), 1);
        EXPECT_EQ(loaded[0]->PayValue().Raw(), c.Raw);
    }
}

// Without a spouse a spouse's income loads as the client's, and the next
// save stores it so.
TEST_F(OtherActsIncomeDMTest, ASpouseOwnedIncomeLoadsAsTheClientsWhenThereIsNoSpouse)
{
    TKnownIncomeActs saved(&FMgr);
    int id = 0;
    FDM->AddKnownIncomeAct(FClientID, saved, QStringLiteral("Pension"), id);
    ExecParams(QStringLiteral("update KnownIncomeInfo set ActOwner_Id = 1 where KnownIncome_Id = :id"),
               {{QStringLiteral("id"), id}});

    TKnownIncomeActs withSpouse(&FMgr);
    FDM->LoadKnownIncomeActs(FClientID, withSpouse, true);
    ASSERT_EQ(withSpouse.Count(), 1);
    EXPECT_EQ(withSpouse[0]->Owner(), raoSpouse);

    TKnownIncomeActs alone(&FMgr);
    FDM->LoadKnownIncomeActs(FClientID, alone, false);
    ASSERT_EQ(alone.Count(), 1);
    EXPECT_EQ(alone[0]->Owner(), raoClient);
    FDM->UpdateKnownIncomeAct(*alone[0]);
    EXPECT_EQ(KnownIncomeRow(id, QStringLiteral("ActOwner_Id")), QStringLiteral("0"));
}

TEST_F(OtherActsIncomeDMTest, CompoundGrowthIsTrueOnlyForT)
{
    const struct
    {
        const char* Stored;   // null: a null column
        bool Expected;
    } cases[] = {{"T", true}, {"F", false}, {nullptr, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Stored ? c.Stored : "null");
        ExecParams(QStringLiteral("delete from KnownIncomeInfo"), {});
        ExecParams(QStringLiteral("insert into KnownIncomeInfo (KnownIncome_Id, Client_Id, CompoundGrowth) "
                                  "values (1, :c, :g)"),
                   {{QStringLiteral("c"), FClientID},
                    {QStringLiteral("g"), c.Stored ? QVariant(QString::fromLatin1(c.Stored)) : QVariant()}});
        TKnownIncomeActs loaded(&FMgr);
        FDM->LoadKnownIncomeActs(FClientID, loaded, true);
        ASSERT_EQ(loaded.Count(), 1);
        EXPECT_EQ(loaded[0]->CompoundGrowth(), c.Expected);
    }
}

TEST_F(OtherActsIncomeDMTest, ASaveResetsTheTaxColumnsTheAccountDoesNotCarry)
{
    TKnownIncomeActs saved(&FMgr);
    int id = 0;
    FDM->AddKnownIncomeAct(FClientID, saved, QStringLiteral("Rent"), id);
    const QString columns =
        QStringLiteral("TaxMethod_Id, TaxModel_Id, TaxCostBasis, TaxTierPriorityMethod_Id, DistAssetType_Id");
    ExecParams(QStringLiteral("update KnownIncomeInfo set TaxMethod_Id = 3, TaxModel_Id = 4, TaxCostBasis = 5.5, "
                              "TaxTierPriorityMethod_Id = 6, DistAssetType_Id = 7 where KnownIncome_Id = :id"),
               {{QStringLiteral("id"), id}});
    FDM->UpdateKnownIncomeAct(*saved[0]);
    EXPECT_EQ(KnownIncomeRow(id, columns), QStringLiteral("0|0|0|0|0"));
}

// The add commits its row before the follow-up save; when that save fails
// the row keeps the defaults of a new one and the account stays listed.
TEST_F(OtherActsIncomeDMTest, ANewKnownIncomeRowHoldsTheDefaultsOfANewOne)
{
    FailUpdatesOf(QStringLiteral("KnownIncomeInfo"));
    TKnownIncomeActs accounts(&FMgr);
    int id = 0;
    EXPECT_ANY_THROW(FDM->AddKnownIncomeAct(0, accounts, QStringLiteral("Annuity"), id));
    ASSERT_GT(id, 0);
    EXPECT_EQ(accounts.Count(), 1);
    EXPECT_EQ(KnownIncomeRow(id, QStringLiteral("Client_Id, Knownsavigns_Name, PayPerYear, SavePercent, "
                                                "CompoundGrowth, PayValue, ActOwner_Id, Starting_Id, Ending_Id")),
              QStringLiteral("%1|Unassinged|12|100|T|0|0|0|0").arg(FClientID));
}

TEST_F(OtherActsIncomeDMTest, OutOfRangeOrdinalsLoadAsTheDefaultsWithATraceLine)
{
    ExecParams(
        QStringLiteral("insert into KnownIncomeInfo (KnownIncome_Id, Client_Id, Knownsavigns_Name, "
                       "Starting_Id, Ending_Id, ReduceEvent_ID, PayPerYear) values (41, :c, 'Odd', 9, -1, 7, 12)"),
        {{QStringLiteral("c"), FClientID}});
    ExecParams(QStringLiteral("insert into CashInfusionInfo (CashInfusion_Id, Client_Id, Fund_Name, Trigger_Id, "
                              "Trigger_Value, DistMethod_Id) values (42, :c, 'Odd', 12, 50, 5)"),
               {{QStringLiteral("c"), FClientID}});
    TKnownIncomeActs incomes(&FMgr);
    TLumpSumActs lumps(&FMgr);
    TraceCapture trace;
    FDM->LoadKnownIncomeActs(FClientID, incomes, true);
    FDM->LoadLumpSumActs(FClientID, lumps);
    const QString text = trace.Text();

    ASSERT_EQ(incomes.Count(), 1);
    EXPECT_EQ(incomes[0]->StartingMethod(), kisOwnerRetire);
    EXPECT_EQ(incomes[0]->EndingMethod(), kieOwnersDeath);
    EXPECT_EQ(incomes[0]->ReduceEvent(), kireNone);
    ASSERT_EQ(lumps.Count(), 1);
    EXPECT_EQ(lumps[0]->Trigger(), lstClientAge);
    EXPECT_EQ(lumps[0]->TriggerValue(), 50);
    EXPECT_EQ(lumps[0]->DistMethod(), lsdmNormal);
    for (const char* line :
         {"KnownIncomeInfo 41: Starting_Id 9 is out of range", "KnownIncomeInfo 41: Ending_Id -1 is out of range",
          "KnownIncomeInfo 41: ReduceEvent_ID 7 is out of range", "CashInfusionInfo 42: Trigger_Id 12 is out of range",
          "CashInfusionInfo 42: DistMethod_Id 5 is out of range"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
}

TEST_F(OtherActsIncomeDMTest, DeletedAccountsAreGoneAndOtherClientsAreNotLoaded)
{
    const int other = InsertClient();
    TKnownIncomeActs incomes(&FMgr);
    TLumpSumActs lumps(&FMgr);
    int keep = 0, drop = 0, lump = 0, foreign = 0;
    FDM->AddKnownIncomeAct(0, incomes, QStringLiteral("Keep"), keep);
    FDM->AddKnownIncomeAct(0, incomes, QStringLiteral("Drop"), drop);
    FDM->AddLumpSumAct(0, lumps, QStringLiteral("Gift"), lump);
    FDM->AddKnownIncomeAct(other, incomes, QStringLiteral("Foreign"), foreign);

    FDM->DeleteKnownIncomeAct(drop);
    FDM->DeleteLumpSumAct(lump);

    TKnownIncomeActs loaded(&FMgr);
    FDM->LoadKnownIncomeActs(0, loaded, true);
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded[0]->GetActID(), keep);
    TLumpSumActs loadedLumps(&FMgr);
    FDM->LoadLumpSumActs(0, loadedLumps);
    EXPECT_EQ(loadedLumps.Count(), 0);
    EXPECT_EQ(KnownIncomeRow(foreign, QStringLiteral("Client_Id")), QString::number(other));
}

TEST_F(OtherActsIncomeDMTest, AClientWithoutAccountsLoadsNothing)
{
    TKnownIncomeActs incomes(&FMgr);
    TLumpSumActs lumps(&FMgr);
    TClientRetireActInfoList names;
    FDM->LoadKnownIncomeActs(FClientID, incomes, true);
    FDM->LoadLumpSumActs(FClientID, lumps);
    FDM->GetClientActNames(names, {});
    EXPECT_EQ(incomes.Count(), 0);
    EXPECT_EQ(lumps.Count(), 0);
    EXPECT_EQ(names.Count(), 0);
}

// --- lump sums -----------------------------------------------------------------

TEST_F(OtherActsIncomeDMTest, LumpSumsRoundTripFieldByField)
{
    const struct
    {
        int Trigger;
        double TriggerValue;
        double Growth;
        double Dollars;
        bool Move;
    } cases[] = {{lstClientAge, 72, 3.5, 25000.75, true},
                 {lstDate, EncodeDate(2031, 3, 31), 0, 0.5, false},
                 {lstYearsAfterRetire, 5, 1.25, 1e6, true},
                 {lstSpouseDeath, 0, 0, 100, false}};
    TLumpSumActs saved(&FMgr);
    std::vector<int> ids;
    for (const auto& c : cases)
    {
        int id = 0;
        FDM->AddLumpSumAct(0, saved, QStringLiteral("Lump %1").arg(ids.size()), id);
        TLumpSumAct* act = ByID(saved, id);
        ASSERT_NE(act, nullptr);
        act->SetTrigger(c.Trigger);
        act->SetTriggerValue(c.TriggerValue);
        act->SetGrowth(c.Growth);
        act->SetDistValue(Currency(c.Dollars));
        act->SetMovePreRetireEventToStart(c.Move);
        act->SetDistMethod(lsdmDeposit);
        FDM->UpdateLumpSumAct(*act);
        ids.push_back(id);
    }
    TLumpSumActs loaded(&FMgr);
    FDM->LoadLumpSumActs(FClientID, loaded);
    ASSERT_EQ(loaded.Count(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        const TLumpSumAct* act = ByID(loaded, ids[i]);
        ASSERT_NE(act, nullptr);
        EXPECT_EQ(act->Name(), QStringLiteral("Lump %1").arg(i));
        EXPECT_EQ(act->Trigger(), c.Trigger);
        EXPECT_EQ(act->TriggerValue(), c.TriggerValue);
        EXPECT_EQ(act->Growth(), c.Growth);
        EXPECT_EQ(act->DistValue(), Currency(c.Dollars));
        EXPECT_EQ(act->MovePreRetireEventToStart(), c.Move);
        EXPECT_EQ(act->DistMethod(), lsdmDeposit);
    }
    EXPECT_EQ(LumpSumRow(ids[0], QStringLiteral("DistValue, MovePreRetireEventToStart")), QStringLiteral("25000.75|T"));
}

// A receiving account that is not among the projection's accounts is not
// kept; the tax columns are written 0.
TEST_F(OtherActsIncomeDMTest, ALumpSumWithoutItsReceivingAccountSavesAnEmptyName)
{
    ExecParams(QStringLiteral("insert into CashInfusionInfo (CashInfusion_Id, Client_Id, Fund_Name, Trigger_Value, "
                              "DistActUniqueName, TaxMethod_Id, TaxModel_Id, TaxCostBasis, TaxTierPriorityMethod_Id, "
                              "DistAssetType_Id) values (7, :c, 'Sale', 70, 'TSavingsAct_99', 1, 2, 3, 4, 5)"),
               {{QStringLiteral("c"), FClientID}});
    TLumpSumActs lumps(&FMgr);
    FDM->LoadLumpSumActs(0, lumps);
    ASSERT_EQ(lumps.Count(), 1);
    EXPECT_EQ(lumps[0]->DistActUniqueName(), QStringLiteral("TSavingsAct_99"));
    FDM->UpdateLumpSumAct(*lumps[0]);
    EXPECT_EQ(LumpSumRow(7, QStringLiteral("Fund_Name, DistActUniqueName, TaxMethod_Id, TaxModel_Id, TaxCostBasis, "
                                           "TaxTierPriorityMethod_Id, DistAssetType_Id")),
              QStringLiteral("Sale||0|0|0|0|0"));
}

TEST_F(OtherActsIncomeDMTest, ANewLumpSumRowHoldsEmptyNamesFAndZeros)
{
    FailUpdatesOf(QStringLiteral("CashInfusionInfo"));
    TLumpSumActs accounts(&FMgr);
    int id = 0;
    EXPECT_ANY_THROW(FDM->AddLumpSumAct(0, accounts, QStringLiteral("Bonus"), id));
    ASSERT_GT(id, 0);
    EXPECT_EQ(accounts.Count(), 1);
    EXPECT_EQ(LumpSumRow(id, QStringLiteral("Client_Id, Fund_Name, DistActUniqueName, MovePreRetireEventToStart, "
                                            "Trigger_Id, Trigger_Value, Growth, DistValue, TaxMethod_Id, TaxModel_Id, "
                                            "TaxCostBasis, TaxTierPriorityMethod_Id, DistAssetType_Id, DistMethod_Id")),
              QStringLiteral("%1|||F|0|0|0|0|0|0|0|0|0|0").arg(FClientID));
}

// --- names ---------------------------------------------------------------------

TEST_F(OtherActsIncomeDMTest, ClientActNamesAppendByKindInOrder)
{
    ExecParams(QStringLiteral("insert into SavingsInfo (Savings_Id, Client_Id, Fund_Name) values (501, :c, 'IRA')"),
               {{QStringLiteral("c"), FClientID}});
    ExecParams(QStringLiteral("insert into KnownIncomeInfo (KnownIncome_Id, Client_Id, Knownsavigns_Name) "
                              "values (502, :c, 'Rent')"),
               {{QStringLiteral("c"), FClientID}});
    ExecParams(QStringLiteral("insert into CashInfusionInfo (CashInfusion_Id, Client_Id, Fund_Name) "
                              "values (503, :c, 'Sale')"),
               {{QStringLiteral("c"), FClientID}});
    const int other = InsertClient();
    ExecParams(QStringLiteral("insert into KnownIncomeInfo (KnownIncome_Id, Client_Id, Knownsavigns_Name) "
                              "values (504, :c, 'Not mine')"),
               {{QStringLiteral("c"), other}});

    auto text = [](const TClientRetireActInfoList& aList) {
        QStringList entries;
        for (int i = 0; i < aList.Count(); ++i)
            entries
                << QStringLiteral("%1:%2:%3").arg(int(aList[i]->ActType())).arg(aList[i]->ID()).arg(aList[i]->Name());
        return entries.join(' ');
    };

    TClientRetireActInfoList names;
    names.Add(rcatLumpSum, 1, QStringLiteral("Held"));
    FDM->GetClientActNames(names, {});
    EXPECT_EQ(text(names), QStringLiteral("2:1:Held 0:501:IRA 1:502:Rent 2:503:Sale"));
    FDM->GetClientActNames(names, {});
    EXPECT_EQ(text(names), QStringLiteral("2:1:Held 0:501:IRA 1:502:Rent 2:503:Sale 0:501:IRA 1:502:Rent 2:503:Sale"));

    TClientRetireActInfoList known;
    TRetireClientActTypeSet onlyKnown;
    onlyKnown.Include(rcatKnownIncome);
    FDM->GetClientActNames(known, onlyKnown);
    EXPECT_EQ(text(known), QStringLiteral("1:502:Rent"));

    // The list is the current client's.
    FCurrentClient = other;
    TClientRetireActInfoList others;
    FDM->GetClientActNames(others, {});
    EXPECT_EQ(text(others), QStringLiteral("1:504:Not mine"));
}

// --- transactions --------------------------------------------------------------

// With the caller's transaction nothing is committed: the caller decides.
TEST_F(OtherActsIncomeDMTest, ACallersTransactionIsNeitherCommittedNorRolledBack)
{
    for (const bool commit : {false, true})
    {
        SCOPED_TRACE(commit);
        auto tx = FDB->CreateTransaction(false);
        auto dm = MakeDM(tx.get());
        TKnownIncomeActs incomes(&FMgr);
        TLumpSumActs lumps(&FMgr);
        int income = 0, lump = 0;
        dm->AddKnownIncomeAct(0, incomes, QStringLiteral("Rent"), income);
        dm->AddLumpSumAct(0, lumps, QStringLiteral("Gift"), lump);
        // Seen inside the transaction, not outside it.
        TKnownIncomeActs inside(&FMgr);
        dm->LoadKnownIncomeActs(0, inside, true);
        ASSERT_EQ(inside.Count(), 1);
        EXPECT_EQ(inside[0]->Name(), QStringLiteral("Rent"));
        EXPECT_TRUE(tx->Active());
        EXPECT_EQ(KnownIncomeRow(income, QStringLiteral("Knownsavigns_Name")), QString());
        if (commit)
            tx->Commit();
        else
            tx->Rollback();
        EXPECT_EQ(KnownIncomeRow(income, QStringLiteral("Knownsavigns_Name")),
                  commit ? QStringLiteral("Rent") : QString());
        EXPECT_EQ(LumpSumRow(lump, QStringLiteral("Fund_Name")), commit ? QStringLiteral("Gift") : QString());
    }
}

// Without one every operation commits its own.
TEST_F(OtherActsIncomeDMTest, WithoutATransactionEachOperationCommitsItsOwn)
{
    TKnownIncomeActs incomes(&FMgr);
    int id = 0;
    FDM->AddKnownIncomeAct(0, incomes, QStringLiteral("Rent"), id);
    EXPECT_EQ(KnownIncomeRow(id, QStringLiteral("Knownsavigns_Name")), QStringLiteral("Rent"));
    incomes[0]->SetPayValue(Currency(900));
    FDM->UpdateKnownIncomeAct(*incomes[0]);
    EXPECT_EQ(KnownIncomeRow(id, QStringLiteral("PayValue")), QStringLiteral("900"));
}
