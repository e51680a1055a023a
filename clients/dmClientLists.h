#pragma once
// The client and group lists of the load and delete dialogs, read from the
// client database: the statements and the rows they give. The dialogs'
// decisions over these rows (filters, find, columns) are in
// LoadClientLogic.h.
#include "core/types/DateTime.h"

#include <QList>
#include <QPair>
#include <QString>
#include <vector>

class TDBAccess;
class TDBRow;
class TIntegerList;

// ------------------------------------------------------------ load dialog

struct TLoadClientRow
{
    int ClientID = 0;
    QString FirstName;
    QString LastName;
    QString SpouseName;
    QString Address;
    QString City;
    QString State;
    QString Zip;
    QString HomePhone;
    QString CellPhone;
    // 0: none.
    TDateTime Updated = 0;
    TDateTime Created = 0;
};
using TLoadClientRows = std::vector<TLoadClientRow>;

// The client list statement: every client, in a group when aGroupID > 0,
// paid by an employer when aEmployerID >= 0. The ids are parameters.
QString LoadClientListSQL(int aGroupID, int aEmployerID);

// The cells of the client lists (load and delete): a column's text (empty
// for null) and its time stamp (0 for null).
QString ClientRowText(const TDBRow& aRow, int aIndex);
TDateTime ClientRowStamp(const TDBRow& aRow, int aIndex);
// Reads the client list; a client paid more than once by the employer
// (client and spouse, several paychecks) is listed once, where it first
// comes back.
TLoadClientRows ReadLoadClientRows(TDBAccess& aDBAccess, int aGroupID, int aEmployerID);

// A list entry: the text shown and the id it stands for.
using TIdItem = QPair<QString, int>;
using TIdItems = QList<TIdItem>;
// "(All Groups)" (-1), then "name [date and time]" per group by name.
TIdItems ReadGroupItems(TDBAccess& aDBAccess);
// "(All Employers)" (-1), then every employer some paycheck uses, by name.
TIdItems ReadEmployerItems(TDBAccess& aDBAccess);

// ---------------------------------------------------------- delete dialog

// "not (Client_Id in (1, 2))" for the ids (integers only; more ids than
// the database takes in one list are split into several lists); empty for
// none.
QString ExcludeClientsCondition(const TIntegerList& aIDs);

struct TDeleteClientRow
{
    int ClientID = 0;
    QString LastName;
    QString FirstName;
    QString SSN;
    QString SpouseName;
    TDateTime Created = 0;
    TDateTime Updated = 0;
};
using TDeleteClientRows = std::vector<TDeleteClientRow>;

struct TDeleteGroupRow
{
    int GroupID = 0;
    QString Name;
    TDateTime Date = 0;
};
using TDeleteGroupRows = std::vector<TDeleteGroupRow>;

// Every client but aRemoveIDs.
TDeleteClientRows ReadDeleteClientRows(TDBAccess& aDBAccess, const TIntegerList& aRemoveIDs);
TDeleteGroupRows ReadDeleteGroupRows(TDBAccess& aDBAccess);
