/*
 * Stores one new client note: it draws a key, then inserts the row and commits it in a transaction
 * of its own.
 */
#include "clients/dmClientNotes.h"

#include "core/types/DateTime.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "platform/fb/FBTransaction.h"

#include <QDateTime>

void InsertClientNote(TDBAccess& aDBAccess, int aClientID, const QString& aNote, const QString& aNoteType,
                      TDateTime aNow)
{
    // The key is drawn before the transaction begins. If the insert then fails, the number is lost
    // and leaves a gap, which does no harm.
    const int noteID = NextID(aDBAccess.IBConn(), QStringLiteral("GEN_CLIENTNOTE_ID"));
    // Converted once and used for both stamps, so a new note has equal created and modified times.
    const QDateTime now = DateTimeToQDateTime(aNow);
    auto tx = aDBAccess.CreateTransaction(false);
    Exec(aDBAccess.IBConn(),
         TDBAccess::BuildInsert(QStringLiteral("ClientNotes"),
                                QStringLiteral("Created_Datetime,Modified_Datetime,Note,NoteType,Client_Id,"
                                               "ClientNote_Id")),
         {{QStringLiteral("Created_Datetime"), now},
          {QStringLiteral("Modified_Datetime"), now},
          {QStringLiteral("Note"), aNote},
          // An unset parameter is written as null.
          {QStringLiteral("NoteType"), aNoteType.isEmpty() ? QVariant() : QVariant(aNoteType)},
          {QStringLiteral("Client_Id"), aClientID},
          {QStringLiteral("ClientNote_Id"), noteID}},
         tx.get());
    tx->Commit();
}
