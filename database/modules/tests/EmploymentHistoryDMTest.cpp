// TdmEmploymentHistory on a copy of the baseline database.
#include "DataModuleTestSupport.h"

#include "core/types/DateTime.h"
#include "database/modules/EmploymentHistoryDM.h"
#include "engine/rules/EmploymentHistory.h"

namespace {
struct Tier
{
    TDateTime Start;
    TDateTime End;
    double Percent;
};

void Fill(TEmploymentHistory& aHistory, const std::vector<Tier>& aTiers)
{
    aHistory.Clear();
    for (const Tier& t : aTiers)
        aHistory.AddTier(t.Start, t.End, t.Percent);
}

void ExpectTiers(const TEmploymentHistory& aHistory, const std::vector<Tier>& aTiers)
{
    ASSERT_EQ(aHistory.Count(), int(aTiers.size()));
    for (int i = 0; i < aHistory.Count(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(aHistory.GetTier(i)->StartDate(), aTiers[i].Start);
        EXPECT_EQ(aHistory.GetTier(i)->EndDate(), aTiers[i].End);
        EXPECT_EQ(aHistory.GetTier(i)->Percent(), aTiers[i].Percent);
    }
}
}   // namespace

class EmploymentHistoryDMTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        FDM = std::make_unique<TdmEmploymentHistory>(*FDB);
    }

    QString Ordered(int aPersonID, THistoryType aType)
    {
        return Rows(QStringLiteral("select StartingDate, EndingDate, PercentEmployed, TemporarySvc "
                                   "from EmploymentHistoryInfo where Person_Id = %1 and HistoryKind_Id = %2 "
                                   "order by EmploymentHistory_Id")
                        .arg(aPersonID)
                        .arg(int(aType)))
            .join('\n');
    }

    std::unique_ptr<TdmEmploymentHistory> FDM;
};

// Every kind for client and spouse: what is saved reads back equal, and
// the four sets stay apart.
TEST_F(EmploymentHistoryDMTest, EachPersonAndKindRoundTripsOnItsOwn)
{
    struct Case
    {
        bool Spouse;
        THistoryType Type;
        std::vector<Tier> Tiers;
    };
    const std::vector<Case> cases = {
        {false,
         htEmployment,
         {{EncodeDate(1990, 1, 2), EncodeDate(1999, 12, 31), 100},
          {EncodeDate(2000, 1, 1), EmploymentDateNotGiven, 62.5}}},
        {false, htPlan, {{EncodeDate(1995, 7, 1), EncodeDate(2010, 6, 30), 80}}},
        {true, htEmployment, {{EmploymentDateNotGiven, EncodeDate(2001, 3, 15), 33.3333}}},
        {true,
         htPlan,
         {{EncodeDate(2002, 2, 2), EncodeDate(2003, 3, 3), 50},
          {EncodeDate(2004, 4, 4), EncodeDate(2005, 5, 5), 75},
          {EncodeDate(2006, 6, 6), EmploymentDateNotGiven, 100}}},
    };
    for (const Case& c : cases)
    {
        TEmploymentHistory history;
        Fill(history, c.Tiers);
        FDM->SetHistory(c.Spouse ? FSpousePersonID : FClientPersonID, c.Type, history);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "spouse " << c.Spouse << " kind " << int(c.Type));
        TEmploymentHistory loaded;
        loaded.AddTier(1, 2, 3);   // replaced, not added to
        FDM->GetHistory(c.Spouse ? FSpousePersonID : FClientPersonID, c.Type, loaded);
        ExpectTiers(loaded, c.Tiers);
        EXPECT_TRUE(FDM->GetHistoryExists(c.Spouse ? FSpousePersonID : FClientPersonID, c.Type));
    }
    // Every stored row is marked as no temporary service.
    EXPECT_EQ(Rows(QStringLiteral("select distinct TemporarySvc from EmploymentHistoryInfo")),
              QStringList{QStringLiteral("F")});
}

TEST_F(EmploymentHistoryDMTest, FixedKindOperationsAddressTheirOwnKind)
{
    TEmploymentHistory work;
    Fill(work,
         {{EncodeDate(2000, 1, 1), EncodeDate(2010, 1, 1), 100}, {EncodeDate(2010, 1, 2), EmploymentDateNotGiven, 50}});
    FDM->SetEmploymentHistory(FClientPersonID, work);

    // Employment rows only: the plan history is empty.
    TEmploymentHistory plan;
    FDM->GetPlanHistory(FClientPersonID, plan);
    EXPECT_EQ(plan.Count(), 0);
    EXPECT_FALSE(FDM->GetPlanHistoryExists(FClientPersonID));
    EXPECT_TRUE(FDM->GetEmploymentHistoryExists(FClientPersonID));

    // The same tiers as plan history keep their own rows; clearing one kind
    // leaves the other.
    FDM->SetPlanHistory(FClientPersonID, work);
    FDM->ClearEmploymentHistory(FClientPersonID);
    EXPECT_FALSE(FDM->GetEmploymentHistoryExists(FClientPersonID));
    FDM->GetPlanHistory(FClientPersonID, plan);
    ExpectTiers(plan, {{EncodeDate(2000, 1, 1), EncodeDate(2010, 1, 1), 100},
                       {EncodeDate(2010, 1, 2), EmploymentDateNotGiven, 50}});
    TEmploymentHistory loaded;
    FDM->GetEmploymentHistory(FClientPersonID, loaded);
    EXPECT_EQ(loaded.Count(), 0);

    FDM->ClearPlanHistory(FClientPersonID);
    EXPECT_FALSE(FDM->GetPlanHistoryExists(FClientPersonID));
}

TEST_F(EmploymentHistoryDMTest, AnEmptyHistoryDeletesTheStoredRowsOfThatKindOnly)
{
    TEmploymentHistory history;
    Fill(history, {{EncodeDate(2000, 1, 1), EncodeDate(2001, 1, 1), 100}});
    FDM->SetEmploymentHistory(FClientPersonID, history);
    FDM->SetPlanHistory(FClientPersonID, history);
    FDM->SetEmploymentHistory(FSpousePersonID, history);

    FDM->SetEmploymentHistory(FClientPersonID, TEmploymentHistory());

    EXPECT_FALSE(FDM->GetEmploymentHistoryExists(FClientPersonID));
    EXPECT_TRUE(FDM->GetPlanHistoryExists(FClientPersonID));
    EXPECT_TRUE(FDM->GetEmploymentHistoryExists(FSpousePersonID));
}

TEST_F(EmploymentHistoryDMTest, StoredTimesOfDayAndNullDatesLoadAsWholeDaysAndOpenDates)
{
    ExecParams(QStringLiteral("insert into EmploymentHistoryInfo (EmploymentHistory_Id, Person_Id, HistoryKind_Id, "
                              "StartingDate, EndingDate, PercentEmployed) values (gen_id(GEN_EMPLOYMENTHISTORY_ID, 1), "
                              ":p, 0, '2004-05-06 17:45:00', null, 40)"),
               {{QStringLiteral("p"), FClientPersonID}});
    TEmploymentHistory loaded;
    FDM->GetEmploymentHistory(FClientPersonID, loaded);
    ExpectTiers(loaded, {{EncodeDate(2004, 5, 6), EmploymentDateNotGiven, 40}});
}

// The replacement is one transaction: a failure among the inserts leaves
// the stored rows as they were.
TEST_F(EmploymentHistoryDMTest, ASaveThatFailsHalfWayKeepsTheStoredHistory)
{
    // The failure is in place before the module prepares its statements:
    // a statement prepared earlier does not see a trigger another
    // attachment adds (Firebird keeps the statement as it was prepared).
    Exec(QStringLiteral("create exception E_FORCED 'forced failure'"));
    Exec(QStringLiteral("create trigger T_FORCED for EmploymentHistoryInfo active before insert position 5 as "
                        "begin if (new.PercentEmployed = 13) then exception E_FORCED; end"));

    TEmploymentHistory stored;
    Fill(stored,
         {{EncodeDate(1990, 1, 1), EncodeDate(1999, 1, 1), 100}, {EncodeDate(1999, 1, 2), EmploymentDateNotGiven, 60}});
    FDM->SetEmploymentHistory(FClientPersonID, stored);
    const QString before = Ordered(FClientPersonID, htEmployment);

    TEmploymentHistory replacement;
    Fill(replacement,
         {{EncodeDate(2001, 1, 1), EncodeDate(2002, 1, 1), 100}, {EncodeDate(2002, 1, 2), EmploymentDateNotGiven, 13}});
    EXPECT_ANY_THROW(FDM->SetEmploymentHistory(FClientPersonID, replacement));

    EXPECT_EQ(Ordered(FClientPersonID, htEmployment), before);
    TEmploymentHistory loaded;
    FDM->GetEmploymentHistory(FClientPersonID, loaded);
    ExpectTiers(loaded, {{EncodeDate(1990, 1, 1), EncodeDate(1999, 1, 1), 100},
                         {EncodeDate(1999, 1, 2), EmploymentDateNotGiven, 60}});
}

TEST_F(EmploymentHistoryDMTest, TiersKeepTheirOrderAndGetNewKeys)
{
    TEmploymentHistory history;
    Fill(history,
         {{EncodeDate(2010, 1, 1), EncodeDate(2011, 1, 1), 10}, {EncodeDate(2000, 1, 1), EncodeDate(2001, 1, 1), 20}});
    FDM->SetEmploymentHistory(FClientPersonID, history);
    const QStringList firstIDs = Rows(QStringLiteral("select EmploymentHistory_Id from EmploymentHistoryInfo"));
    FDM->SetEmploymentHistory(FClientPersonID, history);
    const QStringList secondIDs = Rows(QStringLiteral("select EmploymentHistory_Id from EmploymentHistoryInfo"));
    ASSERT_EQ(secondIDs.size(), 2);
    for (const QString& id : secondIDs)
        EXPECT_FALSE(firstIDs.contains(id)) << id.toStdString();
    TEmploymentHistory loaded;
    FDM->GetEmploymentHistory(FClientPersonID, loaded);
    ExpectTiers(loaded, {{EncodeDate(2010, 1, 1), EncodeDate(2011, 1, 1), 10},
                         {EncodeDate(2000, 1, 1), EncodeDate(2001, 1, 1), 20}});
}
