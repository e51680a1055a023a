/*
 * Builds the select statements for the load and delete dialogs and turns the rows that come back
 * into plain structs or id and text pairs. The load list is narrowed by optional joins on group
 * and employer, and the delete list by a "not in" condition over client ids. ClientRowText and
 * ClientRowStamp read the nullable cells for these lists, so the dialogs get an empty text or a 0
 * date in place of null. Nothing is kept between calls.
 */
#include "clients/dmClientLists.h"

#include "clients/LoadClientLogic.h"
#include "core/TypedLists.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "platform/fb/FBField.h"

#include <QStringList>

#include <set>

QString ClientRowText(const TDBRow& aRow, int aIndex)
{
    return aRow.IsNull(aIndex) ? QString() : aRow.Field(aIndex).AsText();
}

TDateTime ClientRowStamp(const TDBRow& aRow, int aIndex)
{
    return aRow.IsNull(aIndex) ? TDateTime(0) : aRow.Field(aIndex).AsDateTime();
}

// The two filters have different limits: a group id of 0 means no filter, while an employer id of
// 0 is a real filter and only a negative one means none. With group 5 and employer -1 the
// statement gains the ClientGroupList join and "where lt.Group_Id=:Group_Id". Joins are appended
// at once and conditions collected, because the where part must follow the last join.
QString LoadClientListSQL(int aGroupID, int aEmployerID)
{
    QString sql = QStringLiteral("select ci.Client_Id,ci.Firstname,ci.Lastname,ci.Spousename,\r"
                                 "ci.Updated_Datetime,ci.Address,ci.City,ci.State,ci.Zip,ci.HomePhone,\r"
                                 "ci.MobilePhone,ci.Created_DateTime\r"
                                 "from clientinfo ci\r");
    QStringList where;
    if (aGroupID > 0)
    {
        sql += QStringLiteral(" join ClientGroupList lt on lt.Client_Id=ci.Client_id");
        where << QStringLiteral("lt.Group_Id=:Group_Id");
    }
    if (aEmployerID >= 0)
    {
        sql += QStringLiteral(" join PersonInfo pi on pi.Client_Id=ci.Client_id "
                              "join PaycheckInfo py on py.Person_Id=pi.Person_Id "
                              "join EmployerInfo ei on ei.Employer_Id=py.Employer_Id");
        where << QStringLiteral("ei.Employer_Id=:Employer_Id");
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    return sql;
}

TLoadClientRows ReadLoadClientRows(TDBAccess& aDBAccess, int aGroupID, int aEmployerID)
{
    // The same two tests as in LoadClientListSQL, so that exactly the parameters named in the
    // statement are bound. Change them together.
    TDBParams params;
    if (aGroupID > 0)
        params.emplace_back(QStringLiteral("Group_Id"), aGroupID);
    if (aEmployerID >= 0)
        params.emplace_back(QStringLiteral("Employer_Id"), aEmployerID);
    TLoadClientRows rows;
    std::set<int> seen;
    ForEachRow(aDBAccess.IBConn(), LoadClientListSQL(aGroupID, aEmployerID), params, [&](const TDBRow& aRow) {
        TLoadClientRow row;
        row.ClientID = aRow.Int(0);
        // The joins return a client once per matching paycheck or group entry. Insert reports
        // false for an id already seen, and the repeated row is dropped before its cells are read.
        if (!seen.insert(row.ClientID).second)
            return;
        row.FirstName = ClientRowText(aRow, 1);
        row.LastName = ClientRowText(aRow, 2);
        row.SpouseName = ClientRowText(aRow, 3);
        row.Updated = ClientRowStamp(aRow, 4);
        row.Address = ClientRowText(aRow, 5);
        row.City = ClientRowText(aRow, 6);
        row.State = ClientRowText(aRow, 7);
        row.Zip = ClientRowText(aRow, 8);
        row.HomePhone = ClientRowText(aRow, 9);
        row.CellPhone = ClientRowText(aRow, 10);
        row.Created = ClientRowStamp(aRow, 11);
        rows.push_back(std::move(row));
    });
    return rows;
}

TIdItems ReadGroupItems(TDBAccess& aDBAccess)
{
    // The id -1 means no filter in ReadLoadClientRows, for groups as for employers, so the chosen
    // item's id can be passed on as it is.
    TIdItems items{{QStringLiteral("(All Groups)"), -1}};
    ForEachRow(aDBAccess.IBConn(),
               QStringLiteral("select Group_Id,Group_Name,Group_Date from GroupInfo order by Group_Name"), {},
               [&](const TDBRow& aRow) {
                   // Both texts go in with one arg call, so a group name that itself contains "%2"
                   // is not filled in a second time.
                   items << TIdItem(
                       QStringLiteral("%1 [%2]").arg(ClientRowText(aRow, 1), ClientStampText(ClientRowStamp(aRow, 2))),
                       aRow.Int(0));
               });
    return items;
}

TIdItems ReadEmployerItems(TDBAccess& aDBAccess)
{
    TIdItems items{{QStringLiteral("(All Employers)"), -1}};
    // The inner join leaves out employers without a paycheck, and distinct folds an employer with
    // many paychecks into one entry.
    ForEachRow(aDBAccess.IBConn(),
               QStringLiteral("select distinct ei.Employer_Id,ei.Employer_Name from EmployerInfo ei "
                              "join PaycheckInfo py on py.Employer_Id=ei.Employer_Id "
                              "order by ei.Employer_Name"),
               {}, [&](const TDBRow& aRow) { items << TIdItem(ClientRowText(aRow, 1), aRow.Int(0)); });
    return items;
}

// With ids 1, 2, 3 and a limit of two per list this gives "not (Client_Id in (1, 2) or Client_Id
// in (3))". The lists are joined by "or" inside a single "not", so a client is left out when it is
// in one of them.
QString ExcludeClientsCondition(const TIntegerList& aIDs)
{
    if (aIDs.Count() == 0)
        return QString();
    QStringList lists;
    QStringList ids;
    for (int i = 0; i < aIDs.Count(); ++i)
    {
        ids << QString::number(aIDs[i]);
        // A list is closed when it is full or when the last id has been added, so no empty "in ()"
        // is ever written, even if the count is an exact multiple of the limit.
        if (ids.size() == TDBIdList::MaxIDs || i == aIDs.Count() - 1)
        {
            lists << QStringLiteral("Client_Id in (") + ids.join(QStringLiteral(", ")) + QLatin1Char(')');
            ids.clear();
        }
    }
    return QStringLiteral("not (") + lists.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

TDeleteClientRows ReadDeleteClientRows(TDBAccess& aDBAccess, const TIntegerList& aRemoveIDs)
{
    QString sql = QStringLiteral("select Client_Id,LastName,FirstName,SSN,SpouseName,Encrypted,Updated_Datetime,"
                                 "Created_Datetime from ClientInfo");
    const QString condition = ExcludeClientsCondition(aRemoveIDs);
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    TDeleteClientRows rows;
    ForEachRow(aDBAccess.IBConn(), sql, {}, [&rows](const TDBRow& aRow) {
        TDeleteClientRow row;
        row.ClientID = aRow.Int(0);
        row.LastName = ClientRowText(aRow, 1);
        row.FirstName = ClientRowText(aRow, 2);
        row.SSN = ClientRowText(aRow, 3);
        row.SpouseName = ClientRowText(aRow, 4);
        // The indexes follow the select list: Encrypted takes 5, so the stamps are at 6 and 7,
        // with the updated one first.
        row.Updated = ClientRowStamp(aRow, 6);
        row.Created = ClientRowStamp(aRow, 7);
        rows.push_back(std::move(row));
    });
    return rows;
}

TDeleteGroupRows ReadDeleteGroupRows(TDBAccess& aDBAccess)
{
    TDeleteGroupRows rows;
    ForEachRow(aDBAccess.IBConn(), QStringLiteral("select Group_id,Group_Name,Group_Date from GroupInfo"), {},
               [&rows](const TDBRow& aRow) {
                   // Filled by position: the values must stay in the order of TDeleteGroupRow's
                   // members, id, name, date.
                   rows.push_back({aRow.Int(0), ClientRowText(aRow, 1), ClientRowStamp(aRow, 2)});
               });
    return rows;
}
