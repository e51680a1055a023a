// TdmMaster: client groups and the plan picker lists.
#include "MasterdmTestSupport.h"

#include "core/ClientGroups.h"
#include "database/MasterPlanServices.h"
#include "database/WordListClass.h"

namespace {

class MasterdmGroupsTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        FA = InsertClient("Ann", "Lee");
        FB = InsertClient("Bob", "Ray");
        FC = InsertClient("Cy", "Do");
        FD = InsertClient("Di", "Fo");
    }

    int Clients() { return Count("select count(*) from ClientInfo"); }
    int Groups() { return Count("select count(*) from GroupInfo"); }

    int FA = 0, FB = 0, FC = 0, FD = 0;
};

}  // namespace

TEST_F(MasterdmGroupsTest, GroupsAreCreatedReadAndTested)
{
    EXPECT_FALSE(FDM->HasGroups());
    const int zeta = FDM->AddGroupWithClients("Zeta", {FA, FB});
    const int alpha = FDM->AddGroupWithClients("Alpha", {FC});   // one client makes a group too
    const int empty = FDM->AddGroupWithClients("Empty", {});
    EXPECT_TRUE(FDM->HasGroups());
    EXPECT_EQ(Count(QString("select count(*) from ClientGroupList where Group_Id = %1").arg(alpha)), 1);
    EXPECT_EQ(Count(QString("select count(*) from ClientGroupList where Group_Id = %1").arg(empty)), 0);

    TPELXGroups groups;
    groups.Add(99, 0, "stale");
    FDM->GetGroups(groups);
    ASSERT_EQ(groups.Count(), 3);
    EXPECT_EQ(groups[0]->Name(), "Alpha");
    EXPECT_EQ(groups[1]->Name(), "Empty");
    EXPECT_EQ(groups[2]->Name(), "Zeta");
    EXPECT_EQ(groups[2]->ID(), zeta);
    EXPECT_GT(groups[2]->DateTime(), EncodeDate(2020, 1, 1));

    TIntegerList ids = IdList({12345});
    FDM->GetGroupClientIDs(zeta, ids);
    ASSERT_EQ(ids.Count(), 2);
    EXPECT_TRUE(ids.ValueExists(FA) && ids.ValueExists(FB));

    EXPECT_TRUE(FDM->AreClientsInGroups(IdList({FD, FB}), IdList({zeta})));
    EXPECT_FALSE(FDM->AreClientsInGroups(IdList({FC, FD}), IdList({zeta, empty})));
    EXPECT_TRUE(FDM->IsClientInGroups(FC, IdList({alpha})));
    EXPECT_FALSE(FDM->IsClientInGroups(FC, IdList({})));
}

TEST_F(MasterdmGroupsTest, GroupNamingAMissingClientIsRefusedWholeWithAClearMessage)
{
    const int before = Groups();
    try
    {
        FDM->AddGroupWithClients("Broken", {FA, 987654});
        FAIL() << "no error";
    }
    catch (const EPELXException& e)
    {
        EXPECT_EQ(e.Message(), "The group \"Broken\" was not created: there is no client file with the id 987654.");
    }
    EXPECT_EQ(Groups(), before);
    EXPECT_EQ(Count("select count(*) from ClientGroupList"), 0);
}

TEST_F(MasterdmGroupsTest, DeleteGroupWithItsClientsShowsEachStep)
{
    const int g = FDM->AddGroupWithClients("Trio", {FA, FB, FC});
    FDM->LoadFile(FD);
    FUi.Answers = {mrYes};
    FDM->DeleteGroup(g, true);
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Caption, "Confirm to delete Group and Clients");
    EXPECT_EQ(FUi.Questions[0].Text, "You are about to delete the group \"Trio\" AND all 3 client's associated with that "
                                     "group. Continue?\r\rNote: This can NOT be undone.");
    EXPECT_EQ(FUi.Questions[0].Kind, mtWarning);
    EXPECT_TRUE(FUi.Questions[0].StayOnTop);
    EXPECT_EQ(FUi.Questions[0].DefaultButton, mbNo);   // Enter keeps the group and its clients
    EXPECT_EQ(FUi.Statuses(), QStringList({"Deleting Client 1 of 3", "Deleting Client 2 of 3", "Deleting Client 3 of 3"}));
    EXPECT_EQ(FUi.Progress.front().Text, "Delete Group and Clients");
    EXPECT_EQ(FUi.Progress.back().Kind, "close");
    EXPECT_EQ(Clients(), 1);
    EXPECT_EQ(Groups(), 0);
    EXPECT_EQ(FUi.BusyDepth, 0);
}

TEST_F(MasterdmGroupsTest, DeleteGroupAnsweredNoOrUnknownChangesNothing)
{
    const int g = FDM->AddGroupWithClients("Pair", {FA, FB});
    FUi.Answers = {mrNo};
    FDM->DeleteGroup(g, false);
    EXPECT_EQ(FUi.Questions.back().Text, "Confirm the deletion of the group \"Pair\".\r\nNote: The client files "
                                         "associated with this group will NOT be deleted.");
    EXPECT_EQ(Groups(), 1);
    FDM->DeleteGroup(g + 1000, true);   // unknown: silently nothing
    EXPECT_EQ(FUi.Questions.size(), 1u);
    FUi.Answers = {mrYes};
    FDM->DeleteGroup(g, false);
    EXPECT_EQ(Groups(), 0);
    EXPECT_EQ(Clients(), 4);
    EXPECT_EQ(Count("select count(*) from ClientGroupList"), 0);   // memberships went with the group
}

TEST_F(MasterdmGroupsTest, DeleteGroupsKeepsTheOpenClient)
{
    const int g1 = FDM->AddGroupWithClients("One", {FA, FB});
    const int g2 = FDM->AddGroupWithClients("Two", {FC});
    FDM->LoadFile(FA);
    FUi.Answers = {mrYes};
    FDM->DeleteGroups(IdList({g1, 4242, g2}), true);
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Caption, "Confirm to delete Group(s) and Clients");
    EXPECT_EQ(FUi.Questions[0].Text, "You are about to delete the group(s) \"One, Two\" AND all client's associated with "
                                     "those group(s). Continue?\r\rNote: This can NOT be undone.");
    EXPECT_EQ(FUi.Statuses(), QStringList({"Deleting Group 1 of 3", "Deleting Group 1 of 3, Deleting Client 1 of 1",
                                           "Deleting Group 2 of 3", "Deleting Group 3 of 3",
                                           "Deleting Group 3 of 3, Deleting Client 1 of 1"}));
    EXPECT_EQ(Groups(), 0);
    EXPECT_EQ(Count(QString("select count(*) from ClientInfo where Client_Id = %1").arg(FA)), 1);
    EXPECT_EQ(Clients(), 2);   // the open client and the one in no group
    EXPECT_EQ(Count("select count(*) from ClientGroupList"), 0);
}

TEST_F(MasterdmGroupsTest, DeleteGroupsWithoutClientsAsksItsOwnQuestion)
{
    const int g1 = FDM->AddGroupWithClients("One", {FA});
    FUi.Answers = {mrNo};
    FDM->DeleteGroups(IdList({g1}), false);
    EXPECT_EQ(FUi.Questions.back().Caption, "Confirm to delete Group(s)");
    EXPECT_EQ(Groups(), 1);
    // Enter on either question keeps the group and its clients.
    for (const bool withClients : {false, true})
    {
        FUi.Answers = {};
        FDM->DeleteGroups(IdList({g1}), withClients);
        EXPECT_EQ(FUi.Questions.back().DefaultButton, mbNo);
        EXPECT_EQ(Groups(), 1);
        EXPECT_EQ(Clients(), 4);
    }
    FUi.Answers = {mrYes};
    FDM->DeleteGroups(IdList({g1}), false);
    EXPECT_EQ(Groups(), 0);
    EXPECT_EQ(Clients(), 4);
}

namespace {
class TPickerPlans : public IMasterPlanServices
{
public:
    int GetLibraryPlanMappingID(int) override { return -1; }
    QString GetLibraryPlanName(int) override { return QString(); }
    QString GetCustomPlanName(int) override { return QString(); }
    std::vector<TPlanPickerEntry> GetPensionPlans() override
    {
        return {{123, "State Plan", false, true},
                {7, "federal FERS", true, true},
                {55, "county DC", false, false},
                {300, "Zeta DB", false, true}};
    }
    QList<QPair<QString, int>> GetCustomPlanList(bool aOnlyVisible) override
    {
        OnlyVisible = aOnlyVisible;
        return {{"My Plan", 10000001}};
    }
    bool AppendPlanNameWithID() override { return Append; }
    bool Append = true;
    bool OnlyVisible = false;
};

QStringList Descriptions(const TPlanPickerList& aList)
{
    QStringList d;
    for (const auto& i : aList.Items)
        d << i.Description;
    return d;
}
}  // namespace

TEST_F(MasterdmGroupsTest, PlanPickerListsLeaveOutFederalPlansAndAppendLibraryIds)
{
    auto owned = std::make_unique<TPickerPlans>();
    TPickerPlans* plans = owned.get();
    auto previous = SetMasterPlanServices(std::move(owned));
    int changed = 0;
    FDM->OnPensionPlanListChanged = [&](TdmMaster* aSender) {
        EXPECT_EQ(aSender, FDM.get());
        ++changed;
    };
    FDM->UpdatePensionPlanList();
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(plans->OnlyVisible);
    const QStringList all = {"county DC [55]", "My Plan", "State Plan [123]", "Zeta DB [300]"};
    EXPECT_EQ(Descriptions(FDM->rptitmPensionPlansNoFed()), all);
    EXPECT_EQ(Descriptions(FDM->rptitmPensionPlansWithFed()), all);
    EXPECT_EQ(Descriptions(FDM->rptitmDBPlansNoFed()), QStringList({"State Plan [123]", "Zeta DB [300]"}));
    EXPECT_EQ(Descriptions(FDM->rptitmDBPlansWithFed()), QStringList({"State Plan [123]", "Zeta DB [300]"}));
    EXPECT_EQ(FDM->rptitmPensionPlansNoFed().Items[1].PlanID, 10000001);
    EXPECT_EQ(FDM->rptitmDBPlansNoFed().ButtonCount, 2);

    plans->Append = false;
    FDM->UpdatePensionPlanList();
    EXPECT_EQ(Descriptions(FDM->rptitmDBPlansNoFed()), QStringList({"State Plan", "Zeta DB"}));

    // Without plan services the lists are empty.
    SetMasterPlanServices(nullptr);
    FDM->UpdatePensionPlanList();
    EXPECT_TRUE(FDM->rptitmPensionPlansNoFed().Items.empty());
    EXPECT_EQ(changed, 3);
    SetMasterPlanServices(std::move(previous));
}

TEST_F(MasterdmGroupsTest, EllipsisButtonEditsACustomPlanOrOpensTheSettingsPage)
{
    QList<int> edited;
    QStringList setups;
    FDM->OnEditCustomRetirePlan = [&](TdmMaster*, int aID) { edited << aID; };
    FDM->OnShowSetup = [&](TdmMaster*, const QString& aName, const QString& aDetails) { setups << aName + "|" + aDetails; };
    FDM->PlanPickerButtonClick(FDM->rptitmPensionPlansNoFed(), 1, 10000001);
    FDM->PlanPickerButtonClick(FDM->rptitmPensionPlansWithFed(), 1, QVariant(123));
    FDM->PlanPickerButtonClick(FDM->rptitmPensionPlansNoFed(), 1, QVariant());
    FDM->PlanPickerButtonClick(FDM->rptitmDBPlansNoFed(), 1, 10000001);   // not a pension list
    FDM->PlanPickerButtonClick(FDM->rptitmPensionPlansNoFed(), 0, 10000001);   // the drop-down button
    EXPECT_EQ(edited, QList<int>({10000001}));
    EXPECT_EQ(setups, QStringList(3, "Gap Analysis:Retirement Plans|"));
}

TEST_F(MasterdmGroupsTest, WordListsComeFromTheSharedManager)
{
    WordListClasses().Clear();
    RegisterClientWordLists();
    TBaseWords* notes = FDM->GetWordList("note types");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes, FDM->GetWordList("NOTE TYPES"));   // one shared copy
    EXPECT_EQ(WordTypesMgr().DBAccess(), FDB.get());
    QStringList words;
    for (int i = 0; i < notes->Count(); ++i)
        words << notes->Items(i)->Word();
    EXPECT_EQ(words, QStringList({"General", "Personal", "Transaction"}));
    EXPECT_EQ(FDM->GetWordList("No Such List"), nullptr);

    // A new word gets a provisional id until the list is saved.
    const int provisional = notes->NextAvailableID();
    EXPECT_LE(provisional, 0);
    notes->Add(provisional, "Meeting");
    notes->SaveWords();
    EXPECT_EQ(Count("select count(*) from NoteTypes where NoteType_Name = 'Meeting' and NoteType_ID > 0"), 1);
    WordTypesMgr().Clear();
    WordListClasses().Clear();
}
