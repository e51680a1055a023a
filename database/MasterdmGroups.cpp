// TdmMaster: client groups, the plan picker lists and the word lists.
#include "database/Masterdm.h"

#include "core/ClientGroups.h"
#include "core/IUi.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "database/DBAccess.h"
#include "database/MasterPlanServices.h"
#include "database/NameLength.h"
#include "database/WordLists.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <algorithm>

namespace {

// The client ids of a group, read in aTx.
QList<int> GroupClientIDs(TDBAccess& aDB, TFBTransaction* aTx, int aGroupID)
{
    QList<int> ids;
    auto q = aDB.CreateCursor(
        aTx, QStringLiteral("select Client_Id, Group_ID from ClientGroupList where Group_Id=:groupid"));
    q->ParamByName(QStringLiteral("groupid")).SetInt(aGroupID);
    for (q->Open(); !q->Eof(); q->Next())
        ids << q->Field(0).AsInteger();
    q->Close();
    return ids;
}

}   // namespace

void TdmMaster::GetGroups(TPELXGroups& aGroups)
{
    aGroups.Clear();
    auto tx = FDBAccess.CreateTransaction(true);
    auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select Group_ID, Group_Name, Group_Date from GroupInfo "
                                                             "order by Group_Name"));
    for (q->Open(); !q->Eof(); q->Next())
        aGroups.Add(q->Field(0).AsInteger(), q->Field(2).IsNull() ? 0.0 : q->Field(2).AsDateTime(),
                    q->Field(1).AsString());
    q->Close();
    tx->Commit();
}

void TdmMaster::GetGroupClientIDs(int aGroupID, TIntegerList& aClientIDs)
{
    aClientIDs.Clear();
    auto tx = FDBAccess.CreateTransaction(true);
    for (int id : GroupClientIDs(FDBAccess, tx.get(), aGroupID))
        aClientIDs.Add(id);
    tx->Commit();
}

bool TdmMaster::HasGroups()
{
    auto tx = FDBAccess.CreateTransaction(true);
    auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select first 1 Group_ID from GroupInfo"));
    q->Open();
    const bool result = !q->Eof();
    q->Close();
    tx->Commit();
    return result;
}

bool TdmMaster::AreClientsInGroups(const TIntegerList& aClientIDs, const TIntegerList& aGroupIDs)
{
    auto tx = FDBAccess.CreateTransaction(true);
    auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select Client_Id,Group_Id from ClientGroupList"));
    bool result = false;
    for (q->Open(); !q->Eof() && !result; q->Next())
        result = aGroupIDs.ValueExists(q->Field(1).AsInteger()) && aClientIDs.ValueExists(q->Field(0).AsInteger());
    q->Close();
    tx->Commit();
    return result;
}

bool TdmMaster::IsClientInGroups(int aClientID, const TIntegerList& aGroupIDs)
{
    TIntegerList clients;
    clients.Add(aClientID);
    return AreClientsInGroups(clients, aGroupIDs);
}

int TdmMaster::AddGroupWithClients(const QString& aGroupName, const TIntegerArray& aClientIds)
{
    auto tx = FDBAccess.CreateTransaction(false);
    CheckNameFitsColumn(FDBAccess, tx.get(), QStringLiteral("GroupInfo"), QStringLiteral("Group_Name"),
                        QStringLiteral("group name"), aGroupName);
    // Every client must exist: a membership of a missing client would be
    // refused by the database half-way, so say which one it is instead.
    {
        auto q = FDBAccess.CreateCursor(tx.get(),
                                        QStringLiteral("select Client_Id from ClientInfo where Client_Id=:clientid"));
        for (int id : aClientIds)
        {
            q->ParamByName(QStringLiteral("clientid")).SetInt(id);
            q->Open();
            const bool found = !q->Eof();
            q->Close();
            if (!found)
                throw EPELXException(
                    QStringLiteral("The group \"%1\" was not created: there is no client file with the id %2.")
                        .arg(aGroupName)
                        .arg(id));
        }
    }
    const int groupID = FDBAccess.NextID(QStringLiteral("GEN_GROUP_ID"));
    auto ins = FDBAccess.CreateDSQL(tx.get(), TDBAccess::BuildInsert(QStringLiteral("GroupInfo"),
                                                                     QStringLiteral("Group_Id,Group_Name,Group_Date")));
    ins->ParamByName(QStringLiteral("Group_Id")).SetInt(groupID);
    ins->ParamByName(QStringLiteral("Group_Name")).SetString(aGroupName);
    ins->ParamByName(QStringLiteral("Group_Date")).SetDateTime(Now());
    ins->Execute();
    auto member = FDBAccess.CreateDSQL(
        tx.get(), TDBAccess::BuildInsert(QStringLiteral("ClientGroupList"), QStringLiteral("Group_Id,Client_Id")));
    for (int id : aClientIds)
    {
        member->ParamByName(QStringLiteral("Group_Id")).SetInt(groupID);
        member->ParamByName(QStringLiteral("Client_Id")).SetInt(id);
        member->Execute();
    }
    tx->Commit();
    return groupID;
}

void TdmMaster::DeleteGroup(int aGroupID, bool aClientsInGroup)
{
    TUiBusy busy;
    auto tx = FDBAccess.CreateTransaction(false);
    QString name;
    {
        auto q = FDBAccess.CreateCursor(
            tx.get(), QStringLiteral("select Group_Id, Group_Name from GroupInfo where Group_Id=:groupid"));
        q->ParamByName(QStringLiteral("groupid")).SetInt(aGroupID);
        q->Open();
        if (q->Eof())
            return;
        name = q->Field(1).AsString();
        q->Close();
    }
    QList<int> clients;
    QString question;
    if (aClientsInGroup)
    {
        clients = GroupClientIDs(FDBAccess, tx.get(), aGroupID);
        question =
            QStringLiteral("You are about to delete the group \"%1\" AND all %2 client's associated with that group. "
                           "Continue?\r\rNote: This can NOT be undone.")
                .arg(name, FormatNumberText(clients.size(), 0));
    }
    else
        question =
            QStringLiteral("Confirm the deletion of the group \"%1\".\r\nNote: The client files associated with this "
                           "group will NOT be deleted.")
                .arg(name);
    if (MessageDlgCaption(QStringLiteral("Confirm to delete Group and Clients"), question, mtWarning, mbYesNo, mbNo,
                          true) != mrYes)
        return;
    if (aClientsInGroup)
    {
        auto progress = Ui().BeginProgress(QStringLiteral("Delete Group and Clients"));
        progress->SetProgress(0);
        const int count = static_cast<int>(clients.size());
        int n = 0;
        FDBAccess.DeleteRecords(tx.get(), QStringLiteral("ClientInfo"), QStringLiteral("Client_Id"), clients, [&](int) {
            ++n;
            progress->SetStatus(QStringLiteral("Deleting Client %1 of %2").arg(n).arg(count));
            progress->SetProgress(int(double(n) / count * 100));
        });
    }
    FDBAccess.DeleteRecord(tx.get(), QStringLiteral("GroupInfo"), QStringLiteral("Group_Id"), aGroupID);
    tx->Commit();
}

void TdmMaster::DeleteGroups(const TIntegerList& aGroupIDs, bool aClientsInGroup)
{
    auto tx = FDBAccess.CreateTransaction(false);
    QStringList names;
    {
        auto q = FDBAccess.CreateCursor(tx.get(), QStringLiteral("select Group_Id, Group_Name from GroupInfo"));
        for (q->Open(); !q->Eof(); q->Next())
            if (aGroupIDs.ValueExists(q->Field(0).AsInteger()))
                names << q->Field(1).AsString();
        q->Close();
    }
    const QString joined = names.join(QStringLiteral(", "));
    // Enter keeps the groups (and their clients): the default answer is No.
    const TModalResult answer =
        aClientsInGroup
            ? MessageDlgCaption(
                  QStringLiteral("Confirm to delete Group(s) and Clients"),
                  QStringLiteral("You are about to delete the group(s) \"%1\" AND all client's associated with "
                                 "those group(s). Continue?\r\rNote: This can NOT be undone.")
                      .arg(joined),
                  mtWarning, mbYesNo, mbNo, true)
            : MessageDlgCaption(QStringLiteral("Confirm to delete Group(s)"),
                                QStringLiteral("Confirm the deletion of the group(s) \"%1\".\r\nNote: The client files "
                                               "associated with this group will NOT be deleted.")
                                    .arg(joined),
                                mtWarning, mbYesNo, mbNo, true);
    if (answer != mrYes)
        return;
    TUiBusy busy;
    auto progress = Ui().BeginProgress(QStringLiteral("Delete Group(s) and Clients"));
    progress->SetProgress(0);
    const int k = aGroupIDs.Count();
    for (int i = 1; i <= k; ++i)
    {
        const int groupID = aGroupIDs[i - 1];
        const QString groupStatus = QStringLiteral("Deleting Group %1 of %2").arg(i).arg(k);
        progress->SetStatus(groupStatus);
        progress->SetProgress(i * 100 / k);
        if (aClientsInGroup)
        {
            // The open client file is never deleted here.
            QList<int> clients = GroupClientIDs(FDBAccess, tx.get(), groupID);
            clients.removeAll(FClientID);
            const int count = static_cast<int>(clients.size());
            int n = 0;
            FDBAccess.DeleteRecords(
                tx.get(), QStringLiteral("ClientInfo"), QStringLiteral("Client_Id"), clients, [&](int) {
                    ++n;
                    progress->SetStatus(groupStatus + QStringLiteral(", Deleting Client %1 of %2").arg(n).arg(count));
                    progress->SetProgress2(n * 100 / count);
                });
        }
        FDBAccess.DeleteRecord(tx.get(), QStringLiteral("GroupInfo"), QStringLiteral("Group_Id"), groupID);
    }
    progress.reset();
    tx->Commit();
}

void TdmMaster::UpdatePensionPlanList()
{
    {
        TUiBusy busy;
        std::vector<TPlanPickerEntry> catalogue;
        bool appendID = false;
        if (IMasterPlanServices* plans = MasterPlanServices())
        {
            catalogue = plans->GetPensionPlans();
            // Custom plans join the catalogue as private defined-contribution plans.
            for (const auto& custom : plans->GetCustomPlanList(true))
                catalogue.push_back(TPlanPickerEntry{custom.second, custom.first, false, false});
            appendID = plans->AppendPlanNameWithID();
        }
        std::stable_sort(catalogue.begin(), catalogue.end(), [](const TPlanPickerEntry& a, const TPlanPickerEntry& b) {
            return CompareText(a.PlanName, b.PlanName) < 0;
        });
        for (TPlanPickerList* list : {&FPensionPlansNoFed, &FPensionPlansWithFed, &FDBPlansNoFed, &FDBPlansWithFed})
            list->Items.clear();
        for (const TPlanPickerEntry& e : catalogue)
        {
            const QString description =
                appendID && e.PlanID < 10000000 ? QStringLiteral("%1 [%2]").arg(e.PlanName).arg(e.PlanID) : e.PlanName;
            // Federal plans are in none of the lists.
            if (e.Federal)
                continue;
            FPensionPlansNoFed.Items.push_back({e.PlanID, description});
            if (e.DefinedBenefit)
                FDBPlansNoFed.Items.push_back({e.PlanID, description});
            FPensionPlansWithFed.Items.push_back({e.PlanID, description});
            if (e.DefinedBenefit)
                FDBPlansWithFed.Items.push_back({e.PlanID, description});
        }
    }
    if (OnPensionPlanListChanged)
        OnPensionPlanListChanged(this);
}

void TdmMaster::PlanPickerButtonClick(const TPlanPickerList& aList, int aButtonIndex, const QVariant& aEditValue)
{
    if (aButtonIndex != 1)
        return;
    const bool pensionList = aList.Name == FPensionPlansNoFed.Name || aList.Name == FPensionPlansWithFed.Name;
    bool isInt = false;
    const int id = aEditValue.isValid() && !aEditValue.isNull() ? aEditValue.toInt(&isInt) : 0;
    if (pensionList && isInt && IMasterPlanServices::IsCustomPlan(id))
    {
        if (OnEditCustomRetirePlan)
            OnEditCustomRetirePlan(this, id);
        return;
    }
    if (OnShowSetup)
    {
        IMasterPlanServices* plans = MasterPlanServices();
        OnShowSetup(this, plans ? plans->RetirementPlansSetupName() : QStringLiteral("Gap Analysis:Retirement Plans"),
                    QString());
    }
}

TBaseWords* TdmMaster::GetWordList(const QString& aValue)
{
    // The program-wide manager reads the lists from this module's database.
    TWordTypesMgr& mgr = WordTypesMgr();
    if (mgr.DBAccess() != &FDBAccess)
        mgr.SetDBAccess(&FDBAccess);
    return mgr.GetWordList(aValue);
}
