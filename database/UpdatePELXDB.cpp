#include "database/UpdatePELXDB.h"

#include "core/CmdLine.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "database/DBUpdates.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/trace/Trace.h"

#include <QScopeGuard>
#include <algorithm>

namespace {
// The line end of the statements the runner writes, as the steps write them.
const QString& RunnerCR = TBasePELXDBUpgrade::CR;

void TraceRunner(const QString& aMsg)
{
    if (TracingOn)
        TTrace::Instance().Send(aMsg);
}
}

const QStringList& TUpdatePELXDB::UpdateTriggers()
{
    static const QStringList triggers = {
        QStringLiteral("TRIG_ASSETALLOCINFO_BI"), QStringLiteral("TRIG_ASSETALLOCINFO_BU"),
        QStringLiteral("TRIG_PAYCHECKINFO_BI"),   QStringLiteral("TRIG_PAYCHECKINFO_BU"),
        QStringLiteral("TRIG_PENSIONINFO_BI"),    QStringLiteral("TRIG_PENSIONINFO_BU")};
    return triggers;
}

QString TUpdatePELXDB::EncryptedMessage()
{
    return QStringLiteral("Database is encrypted, unable to update database.") + RunnerCR +
           QStringLiteral("Contact Fenwold, Inc. at %1 for help.").arg(SupportTelephoneNumber());
}

QString TUpdatePELXDB::NotSingleConnectionMessage()
{
    return QStringLiteral("Database must be updated and PELX must have exclusive access to update the database but "
                          "another user is currently logged in. The database cannot be updated.");
}

QString TUpdatePELXDB::NewerSchemaMessage(int aDatabaseVersion, int aKnownVersion)
{
    return QStringLiteral("The database was updated by a newer version of PELX (database version %1; this version "
                          "knows up to %2) and cannot be used by this version. Install the newer version of PELX, or "
                          "choose another database.")
        .arg(aDatabaseVersion)
        .arg(aKnownVersion);
}

namespace {
QString& SupportPhone()
{
    static QString phone = QStringLiteral("the support line");
    return phone;
}
}

QString TUpdatePELXDB::SupportTelephoneNumber()
{
    return SupportPhone();
}

void TUpdatePELXDB::SetSupportTelephoneNumber(const QString& aNumber)
{
    SupportPhone() = aNumber;
}

TUpdatePELXDB::TUpdatePELXDB(TDBAccess& aDBAccess) : FDBAccess(aDBAccess)
{
}

TUpdatePELXDB::~TUpdatePELXDB() = default;

bool TUpdatePELXDB::IsDBEncrypted()
{
    if (!FDBAccess.FieldExists(QStringLiteral("ClientInfo"), QStringLiteral("Encrypted")))
        return false;
    for (const QString& sql :
         {QStringLiteral("Select First 1 Client_ID from ClientInfo where Encrypted = \"T\""),
          QStringLiteral("Select First 1 Client_ID, person_id, person_type_id from PersonInfo where Encrypted = \"T\"")})
    {
        auto q = FDBAccess.CreateCursor(nullptr, sql);
        q->Open();
        if (!q->Eof())
            return true;
    }
    return false;
}

namespace {
// Databases older than the client-stamping step have no such procedure yet;
// the run then has nothing to switch off or back on.
bool ClientStampProcedureExists(TDBAccess& aDBAccess)
{
    auto q = aDBAccess.CreateCursor(
        nullptr, QStringLiteral("select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'CLIENTINFOCHANGED'"));
    q->Open();
    return !q->Eof();
}
}

void TUpdatePELXDB::PrepareForUpdate()
{
    TraceRunner(QStringLiteral("PrepareForUpdate"));
    if (ClientStampProcedureExists(FDBAccess))
        FDBAccess.ExecuteSQL(QStringLiteral("ALTER PROCEDURE CLIENTINFOCHANGED (clientid integer)") + RunnerCR +
                                 QStringLiteral("as BEGIN") + RunnerCR + QStringLiteral(" exit;") + RunnerCR +
                                 QStringLiteral("END"),
                             true);
    for (const QString& trigger : UpdateTriggers())
        if (FDBAccess.TriggerExists(trigger))
            FDBAccess.ExecuteSQL(QStringLiteral("Alter trigger ") + trigger + QStringLiteral(" INACTIVE;"), true);
}

void TUpdatePELXDB::RestoreAfterUpdate()
{
    TraceRunner(QStringLiteral("RestoreAfterUpdate"));
    if (ClientStampProcedureExists(FDBAccess))
        FDBAccess.ExecuteScript(QStringLiteral("Set Term ^ ;") + RunnerCR + RunnerCR +
                                QStringLiteral("ALTER PROCEDURE CLIENTINFOCHANGED (clientid integer)") + RunnerCR +
                                QStringLiteral("as BEGIN") + RunnerCR +
                                QStringLiteral(" UPDATE CLIENTINFO SET UPDATED_DATETIME = CURRENT_TIMESTAMP WHERE "
                                               "CLIENT_ID = :CLIENTID;") +
                                RunnerCR + QStringLiteral("END^") + RunnerCR + RunnerCR +
                                QStringLiteral("Set Term ; ^"));
    for (const QString& trigger : UpdateTriggers())
        if (FDBAccess.TriggerExists(trigger))
            FDBAccess.ExecuteSQL(QStringLiteral("Alter trigger ") + trigger + QStringLiteral(" ACTIVE;"), true);
}

bool TUpdatePELXDB::Execute(bool aCheckAll, const TDBUpdateStatusMsg& aStatus)
{
    TraceRunner(QStringLiteral("Execute"));
    FHasPassword = false;
    QList<int> applied;
    FUpdates.Clear();
    if (FDBAccess.DBUpdateListFactory())
        FDBAccess.DBUpdateListFactory()(FUpdates);
    else
        TRegisteredDBUpdates::GetDBUpdates(FUpdates);

    TFBConnection& conn = FDBAccess.IBConn();
    const QString revert = GetCmdLineSwitchValue(QStringLiteral("/RevertDB"));
    if (!revert.isEmpty())
    {
        bool ok = false;
        int number = revert.toInt(&ok);
        if (!ok)
            number = -1;
        if (number > 1000)
        {
            TFBStatement del(conn, nullptr, QStringLiteral("Delete from VersionInfo where VERSION_ID >= :Version_ID"));
            del.ParamByName(QStringLiteral("Version_ID")).SetInt(number);
            del.Execute();
            conn.DefaultTransaction().Commit();
        }
    }

    {
        TFBStatement q(conn, nullptr, QStringLiteral("Select VERSION_ID from VersionInfo where Version_ID >= 1000"));
        for (q.Open(); !q.Eof(); q.Next())
            applied << q.Field(0).AsInteger();
    }

    // A database that a newer program version has upgraded beyond the
    // steps known here is left alone: this version does not know what the
    // newer steps changed, and working on it could damage its data.
    int known = 0;
    {
        TBasePELXDBUpgradeClasses registered;
        TRegisteredDBUpdates::GetDBUpdates(registered);
        for (int i = 0; i < registered.Count(); ++i)
            known = std::max(known, registered[i].UpdateNumber);
        for (int i = 0; i < FUpdates.Count(); ++i)
            known = std::max(known, FUpdates[i].UpdateNumber);
    }
    const int newest = applied.isEmpty() ? 0 : *std::max_element(applied.cbegin(), applied.cend());
    if (newest > known)
        throw EPELXException(NewerSchemaMessage(newest, known));

    if (!aCheckAll)
        for (int i = FUpdates.Count() - 1; i >= 0; --i)
            if (applied.contains(FUpdates[i].UpdateNumber))
                FUpdates.Delete(i);

    const bool pending = !FUpdates.IsEmpty();
    if (!pending)
        return false;

    FDBEncrypted = IsDBEncrypted();
    if (FDBEncrypted)
        throw EEncryptedDatabase(EncryptedMessage());
    if (FDBAccess.UserCount() != 1)
        throw ENotSingleConnection(NotSingleConnectionMessage());

    if (TracingOn)
        TraceRunner(QStringLiteral("Reviewing %1 updates").arg(FUpdates.Count()));
    PrepareForUpdate();
    {
        // What a failed step left uncommitted goes; the procedure and the
        // triggers are put back before the failure travels on.
        auto restoreAfterFailure = qScopeGuard([&] {
            try
            {
                if (conn.Connected())
                    conn.DefaultTransaction().Rollback();
                else
                    conn.Connect();
                RestoreAfterUpdate();
            }
            catch (const Exception& e)
            {
                TraceRunner(QStringLiteral("RestoreAfterUpdate failed: ") + e.Message());
            }
        });
        for (int i = 0; i < FUpdates.Count(); ++i)
            RunUpdate(FUpdates[i], applied.contains(FUpdates[i].UpdateNumber), aStatus);
        restoreAfterFailure.dismiss();
    }
    RestoreAfterUpdate();
    return pending;
}

void TUpdatePELXDB::RunUpdate(const TBasePELXDBUpgradeClass& aClass, bool aAlreadyApplied,
                              const TDBUpdateStatusMsg& aStatus)
{
    struct TFree
    {
        std::unique_ptr<TBasePELXDBUpgrade>& Active;
        ~TFree() { Active.reset(); }
    } freeActive{FActive};
    try
    {
        FActive = aClass.Create(FDBAccess, FDBEncrypted);
        if (TracingOn)
            TraceRunner(QStringLiteral("Checking Update #%1 %2").arg(aClass.UpdateNumber).arg(aClass.ClassName));
        const bool needed = FActive->RequiresUpdate();
        if (TracingOn)
            TraceRunner(QStringLiteral("Update '%1' required: %2")
                            .arg(aClass.ClassName, needed ? QStringLiteral("True") : QStringLiteral("False")));
        if (needed)
        {
            if (aStatus)
                aStatus(aClass.Description);
            FActive->SetDBPassword(FPassword);
            FActive->UpdateDB([&aStatus](const QString& aMsg) {
                if (aStatus)
                    aStatus(aMsg);
            });
            // A step may change tables by routes the connection does not see
            // as DDL (a script, a service): nothing prepared before it is
            // used after it.
            FDBAccess.IBConn().ClearStatementCache();
        }
        if (!aAlreadyApplied && aClass.UpdateNumber > 0)
        {
            TFBConnection& conn = FDBAccess.IBConn();
            TFBStatement ins(conn, nullptr,
                             QStringLiteral("Insert into VersionInfo (VERSION_ID, VersionNumber, Description)") +
                                 RunnerCR + QStringLiteral("values (:Version_ID, :VersionNumber, :Description)"));
            ins.ParamByName(QStringLiteral("Version_ID")).SetInt(aClass.UpdateNumber);
            ins.ParamByName(QStringLiteral("VersionNumber")).SetInt(aClass.UpdateNumber);
            ins.ParamByName(QStringLiteral("Description")).SetString(aClass.ClassName);
            ins.Execute();
            conn.DefaultTransaction().Commit();
        }
    }
    catch (const Exception& e)
    {
        TraceRunner(QStringLiteral("Exception upgrading Database. Attempting to apply update object ") +
                    aClass.ClassName + QStringLiteral(": ") + e.Message());
        throw;
    }
}
