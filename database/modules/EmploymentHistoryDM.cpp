// TdmEmploymentHistory: the employment and plan histories of a person.
#include "database/modules/EmploymentHistoryDM.h"

#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "engine/rules/EmploymentHistory.h"
#include "platform/fb/FBField.h"
#include "platform/fb/FBTransaction.h"

#include <QDateTime>
#include <cmath>

namespace {
const QString PersonParam = QStringLiteral("Person_Id");
const QString KindParam = QStringLiteral("HistoryKind_Id");

TDBParams KeyParams(int aPersonID, THistoryType aType)
{
    return {{PersonParam, aPersonID}, {KindParam, int(aType)}};
}

// A stored date as a whole day; a null date is one not given.
TDateTime StoredDay(const TDBRow& aRow, int aIndex)
{
    if (aRow.IsNull(aIndex))
        return EmploymentDateNotGiven;
    return std::floor(aRow.Field(aIndex).AsDateTime());
}
}   // namespace

// The tiers in the order they were saved (the keys ascend with every
// insert).
void TdmEmploymentHistory::GetHistory(int aPersonID, THistoryType aType, TEmploymentHistory& aHistory)
{
    aHistory.Clear();
    FDBAccess.ForEachRow(QStringLiteral("select Person_Id, HistoryKind_Id, StartingDate, EndingDate, PercentEmployed "
                                        "from EmploymentHistoryInfo "
                                        "where Person_Id = :Person_Id and HistoryKind_Id = :HistoryKind_Id "
                                        "order by EmploymentHistory_Id"),
                         KeyParams(aPersonID, aType), [&](const TDBRow& aRow) {
                             aHistory.AddTier(StoredDay(aRow, 2), StoredDay(aRow, 3), aRow.Double(4));
                         });
}

void TdmEmploymentHistory::GetEmploymentHistory(int aPersonID, TEmploymentHistory& aHistory)
{
    GetHistory(aPersonID, htEmployment, aHistory);
}

void TdmEmploymentHistory::GetPlanHistory(int aPersonID, TEmploymentHistory& aHistory)
{
    GetHistory(aPersonID, htPlan, aHistory);
}

void TdmEmploymentHistory::SetHistory(int aPersonID, THistoryType aType, const TEmploymentHistory& aHistory)
{
    // The delete and the inserts commit together: a failure on the way
    // rolls back to the stored history instead of leaving none.
    auto tx = FDBAccess.CreateTransaction(false);
    TFBTransactionGuard guard(*tx);
    FDBAccess.Exec(QStringLiteral("delete from EmploymentHistoryInfo "
                                  "where Person_Id = :Person_Id and HistoryKind_Id = :HistoryKind_Id"),
                   KeyParams(aPersonID, aType), tx.get());
    const QString insert = TDBAccess::BuildInsert(
        QStringLiteral("EmploymentHistoryInfo"),
        QStringLiteral("Person_Id,HistoryKind_Id,StartingDate,EndingDate,PercentEmployed,TemporarySvc,"
                       "EmploymentHistory_Id"));
    for (int i = 0; i < aHistory.Count(); ++i)
    {
        const TEmploymentHistoryItem* tier = aHistory.GetTier(i);
        const int id = FDBAccess.NextID(QStringLiteral("GEN_EMPLOYMENTHISTORY_ID"), tx.get());
        FDBAccess.Exec(insert,
                       {{PersonParam, aPersonID},
                        {KindParam, int(aType)},
                        {QStringLiteral("StartingDate"), DateTimeToQDateTime(tier->StartDate())},
                        {QStringLiteral("EndingDate"), DateTimeToQDateTime(tier->EndDate())},
                        {QStringLiteral("PercentEmployed"), tier->Percent()},
                        {QStringLiteral("TemporarySvc"), QStringLiteral("F")},
                        {QStringLiteral("EmploymentHistory_Id"), id}},
                       tx.get());
    }
    guard.Commit();
}

void TdmEmploymentHistory::SetEmploymentHistory(int aPersonID, const TEmploymentHistory& aHistory)
{
    SetHistory(aPersonID, htEmployment, aHistory);
}

void TdmEmploymentHistory::SetPlanHistory(int aPersonID, const TEmploymentHistory& aHistory)
{
    SetHistory(aPersonID, htPlan, aHistory);
}

void TdmEmploymentHistory::ClearHistory(int aPersonID, THistoryType aType)
{
    FDBAccess.Exec(QStringLiteral("delete from EmploymentHistoryInfo "
                                  "where Person_Id = :Person_Id and HistoryKind_Id = :HistoryKind_Id"),
                   KeyParams(aPersonID, aType));
}

void TdmEmploymentHistory::ClearEmploymentHistory(int aPersonID)
{
    ClearHistory(aPersonID, htEmployment);
}

void TdmEmploymentHistory::ClearPlanHistory(int aPersonID)
{
    ClearHistory(aPersonID, htPlan);
}

bool TdmEmploymentHistory::GetHistoryExists(int aPersonID, THistoryType aType)
{
    return FDBAccess
        .SelectRow(QStringLiteral("select first 1 Person_Id from EmploymentHistoryInfo "
                                  "where Person_Id = :Person_Id and HistoryKind_Id = :HistoryKind_Id"),
                   KeyParams(aPersonID, aType))
        .has_value();
}

bool TdmEmploymentHistory::GetEmploymentHistoryExists(int aPersonID)
{
    return GetHistoryExists(aPersonID, htEmployment);
}

bool TdmEmploymentHistory::GetPlanHistoryExists(int aPersonID)
{
    return GetHistoryExists(aPersonID, htPlan);
}
