/*
 * Holds the program's connection to its Firebird database and turns connection failures into an
 * error code and a text that callers read afterwards. Connect and Disconnect go through
 * SetConnected, which rebuilds the connect string, opens or closes FConnection, then notifies
 * OnDBConnStatusChanged and, after opening, logs the program version. FHostName, FPort and
 * FDatabase, once set, take precedence over the string that SetConnParams put into FConnection.
 * UpdateDB opens the connection by its own path, runs the schema upgrade while FUpdating is set,
 * and closes the connection again if it was closed before. Threads get separate connections with
 * the same settings.
 */
#include "database/DBAccess.h"

#include "database/AgentPassword.h"

#include "core/CmdLine.h"
#include "core/FileUtils.h"
#include "core/Tracing.h"
#include "database/AgentPassword.h"
#include "database/DBUpdateBase.h"
#include "database/DBUpdates.h"
#include "database/UpdatePELXDB.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBDataSet.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBScript.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/trace/Trace.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QIODevice>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSysInfo>

namespace {
void TraceAccess(const QString& aMsg)
{
    if (TracingOn)
        TTrace::Instance().Send(aMsg);
}

// Two codes count as a structure mismatch: the file's on-disk structure is not supported, or the
// connection was rejected. Callers handle both before ClassifyConnectError, which has no branch of
// its own for them.
bool WrongStructure(const EFBError& e)
{
    return e.HasErrorCode(FBCode::WrongOds) || e.HasErrorCode(FBCode::ConnectReject);
}

// The major on-disk structure version Firebird reports finding ("found 13.0,
// support 12.0"); 0 when the message does not say.
int FoundODSMajor(const EFBError& e)
{
    // Only the major number is captured: "found 13.0, support 12.0" gives 13. The dot must follow
    // the digits directly, and the pattern is compiled once because it is static.
    static const QRegularExpression found(QStringLiteral("found (\\d+)\\."));
    const QRegularExpressionMatch m = found.match(e.Message());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Expects an error that WrongStructure accepted. A rejected connection without the WrongOds code
// says nothing about the file's age, so its own message is passed on unchanged.
QString WrongOdsMessage(const QString& aDatabase, const EFBError& e)
{
    if (!e.HasErrorCode(FBCode::WrongOds))
        return e.Message();
    // Compares major numbers only: with a latest version of 12.0, a found 13 is newer and a found
    // 10 is older. A message without a number gives 0 and so takes the text for older files.
    if (FoundODSMajor(e) > TFBConnLibConfig::LatestODSVersion().section(QLatin1Char('.'), 0, 0).toInt())
        return QStringLiteral("The database \"%1\" was made by a newer Firebird version (on-disk structure above "
                              "%2) and cannot be opened by this program. Open it with the program version that made "
                              "it, or choose another database.\n%3")
            .arg(aDatabase, TFBConnLibConfig::LatestODSVersion(), e.Message());
    // The three values go in with one arg call, which fills all places in a single pass; with
    // chained calls, a "%2" inside the database path would be taken for a place to fill.
    return QStringLiteral("The database \"%1\" was made by an older Firebird version (on-disk structure other "
                          "than %2) and cannot be opened by this program. Restore a backup of it made by the "
                          "older program to bring its data over.\n%3")
        .arg(aDatabase, TFBConnLibConfig::LatestODSVersion(), e.Message());
}
}   // namespace

// ---------------------------------------------------------------------------
// names

bool IsValidSQLName(const QString& aName)
{
    // [A-Za-z0-9_$]{1,31}, checked by hand: it runs for every column of
    // every record write.
    if (aName.isEmpty() || aName.size() > 31)
        return false;
    // The ranges are plain ASCII on purpose of the rule above: QChar::isLetter would also let
    // accented and other national letters through. Spaces, quotes, dots and semicolons fail here
    // too, so an accepted name cannot end the SQL text it is put into.
    for (const QChar c : aName)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$'))
            return false;
    return true;
}

// Returns its own argument, so the check can stand inside the expression that builds the SQL text.
// The result is a reference: when a temporary is passed in, it must not be kept beyond that
// expression.
const QString& CheckSQLName(const QString& aName)
{
    if (!IsValidSQLName(aName))
        throw EInvalidSQLName(QStringLiteral("Invalid database object name: \"%1\" (only letters, digits, "
                                             "'_' and '$', at most 31 characters).")
                                  .arg(aName));
    return aName;
}

TDBThreadTransaction::~TDBThreadTransaction()
{
    // The transaction works on FConnection, so it has to go before the connection is closed.
    // FConnection can still be null when creation failed early.
    FTransaction.reset();
    if (FConnection)
    {
        // A destructor must not let an exception out, as that would end the program; a failed
        // disconnect is dropped here.
        try
        {
            FConnection->Disconnect();
        }
        catch (const Exception&)
        {}
    }
}

// ---------------------------------------------------------------------------
// table-to-key map

const QString& TDBAccess::TableKeyMap()
{
    // Each entry reads TABLE.KEYFIELD=GENERATOR, and entries are parted by a comma without spaces,
    // since TableGenerator does not trim the pieces. A forgotten comma between two lines would
    // fuse two entries into one, and the second table would no longer be found. Letter case is
    // mixed, so lookups must ignore it.
    static const QString map =
        QStringLiteral("ACTINFO.ACT_ID=GEN_ACT_ID,"
                       "AGENTINFO.AGENT_ID=GEN_AGENT_ID,"
                       "ALTPAYCHECKINFO.ALTPAYCHECK_ID=GEN_ALTPAYCHECK_ID,"
                       "AnnuityActInfo.AnnuityAct_Id=GEN_ANNUITYACT_ID,"
                       "ANNUITYCOMPINFO.ANNUITYCOMP_ID=GEN_ANNUITYCOMP_ID,"
                       "ASSETALLOCINFO.ASSETALLOC_ID=GEN_ASSETALLOC_ID,"
                       "CalculatorUseLog.CalculatorUse_Id=GEN_CALCULATORUSE_ID,"
                       "CASHINFUSIONINFO.CASHINFUSION_ID=GEN_CASHINFUSION_ID,"
                       "CLIENTINFO.CLIENT_ID=GEN_CLIENT_ID,"
                       "CLIENTNOTES.CLIENTNOTE_ID=GEN_CLIENTNOTE_ID,"
                       "COLLEGEINFO.COLLEGE_ID=GEN_COLLEGE_ID,"
                       "COLLEGETYPES.COLLEGETYPE_ID=GEN_COLLEGETYPE_ID,"
                       "ConfigInfo.Config_Id=GEN_CONFIG_ID,"
                       "CustomPlanInfo.CustomPlan_ID=GEN_CUSTOMPLAN_ID,"
                       "DBYOSCOSTINFO.DBYOSCOST_ID=GEN_DBYOSCOST_ID,"
                       "EMPLOYERINFO.EMPLOYER_ID=GEN_EMPLOYER_ID,"
                       "EMPLOYMENTHISTORYINFO.EMPLOYMENTHISTORY_ID=GEN_EMPLOYMENTHISTORY_ID,"
                       "FEGLIDEPENDENTINFO.FEGLIDEPENDENT_ID=GEN_FEGLIDEPENDENT_ID,"
                       "FEGLIINFO.FEGLI_ID=GEN_FEGLI_ID,"
                       "GroupHist.GroupHist_Id=GEN_GROUPHIST_ID,"
                       "GroupInfo.Group_ID=GEN_GROUP_ID,"
                       "IMPORTSETTINGSINFO.IMPORTSETTINGS_ID=GEN_IMPORTSETTINGS_ID,"
                       "IncomeChangeInfo.INCOMECHANGE_ID=GEN_INCOMECHANGE_ID,"
                       "INTERESTCALCINFO.INTERESTCALC_ID=GEN_INTERESTCALC_ID,"
                       "KNOWNINCOMEINFO.KNOWNINCOME_ID=GEN_KNOWNINCOME_ID,"
                       "LifeInsNeedInfo.LifeInsNeed_Id=GEN_LIFEINSNEED_ID,"
                       "LOANACTINFO.LOANACT_ID=GEN_LOANACT_ID,"
                       "LOANINFO.LOAN_ID=GEN_LOAN_ID,"
                       "MEAINFO.MEA_ID=GEN_MEA_ID,"
                       "NTierAnnuityInfo.NTier_ID=GEN_NTIER_ID,"
                       "PAPERTRAILINFO.PaperTrail_ID=GEN_PAPERTRAIL_ID,"
                       "PAYCHECKFEDERALINFO.PAYCHECKFEDERAL_ID=GEN_PAYCHECKFEDERAL_ID,"
                       "PAYCHECKINFO.PAYCHECK_ID=GEN_PAYCHECK_ID,"
                       "PENSIONINFO.PENSION_ID=GEN_PENSION_ID,"
                       "PensionMaxInfo.PensionMax_Id=GEN_PENSIONMAX_ID,"
                       "PERSONINFO.PERSON_ID=GEN_PERSON_ID,"
                       "PrintEventLog.PrintEvent_Id=GEN_PRINTEVENT_ID,"
                       "PRODUCTCOMPAREINFO.PRODUCTCOMPARE_ID=GEN_PRODUCTCOMPARE_ID,"
                       "RATEOFRETURNINFO.ROR_ID=GEN_ROR_ID,"
                       "REPORTARCHIVE.REPORTARCHIVE_ID=GEN_REPORTARCHIVE_ID,"
                       "ReportLogInfo.ReportLog_Id=GEN_REPORTLOG_ID,"
                       "RETIREDISTINFO.RetireDist_ID=GEN_RETIREDIST_ID,"
                       "RETIREINCOMEINFO.RETIREINCOME_ID=GEN_RETIREINCOME_ID,"
                       "RetireTaxTableInfo.RetireTaxTable_ID=GEN_RetireTaxTable_ID,"
                       "RMDINFO.RMD_ID=GEN_RMD_ID,"
                       "ROLLOVERINFO.ROLLOVER_ID=GEN_ROLLOVER_ID,"
                       "RothConversionInfo.RothConversion_Id=GEN_ROTHCONVERSION_ID,"
                       "ROTHIRAINFO.RothIRA_ID=GEN_ROTHIRA_ID,"
                       "SAVINGSINFO.SAVINGS_ID=GEN_SAVINGS_ID,"
                       "SEVENTY2TINFO.SEVENTY2T_ID=GEN_SEVENTY2T_ID,"
                       "SocialSecurityInfo.SocialSecurity_ID=GEN_SOCIALSECURITY_ID,"
                       "STRETCHIRABENEINFO.STRETCHIRABENE_ID=GEN_STRETCHIRABENE_ID,"
                       "STRETCHIRAESTATEINFO.STRETCHIRA_ESTATEITEM_ID=GEN_STRETCHIRA_ESTATEITEM_ID,"
                       "STRETCHIRAINFO.STRETCHIRA_ID=GEN_STRETCHIRA_ID,"
                       "TAXDEFERRALINFO.TAXDEFERRAL_ID=GEN_TAXDEFERRAL_ID,"
                       "TSPALLOCINFO.TSPALLOC_ID=GEN_TSPALLOC_ID,"
                       "TSPCUSTOMALLOCINFO.TSPCUSTOMALLOC_ID=GEN_TSPCUSTOMALLOC_ID");
    return map;
}

// Splits one map entry: "ACTINFO.ACT_ID=GEN_ACT_ID" gives ACTINFO, ACT_ID and GEN_ACT_ID. Without
// '=' all three results stay empty; without a '.' before it, the whole left side is the table and
// the key field stays empty.
void TDBAccess::ParseGeneratorLink(const QString& aEntry, QString& aTable, QString& aKeyField, QString& aGenerator)
{
    // Cleared before aEntry is read, so none of the three results may be the same string as
    // aEntry.
    aTable.clear();
    aKeyField.clear();
    aGenerator.clear();
    const int eq = aEntry.indexOf('=');
    if (eq < 0)
        return;
    const QString left = aEntry.left(eq);
    aGenerator = aEntry.mid(eq + 1);
    const int dot = left.indexOf('.');
    if (dot < 0)
    {
        aTable = left;
        return;
    }
    aTable = left.left(dot);
    aKeyField = left.mid(dot + 1);
}

// Walks the map from the start on each call and stops at the first table with the wanted name,
// ignoring letter case and outer spaces. A table that is not in the map gives an empty string,
// which the caller has to check for.
QString TDBAccess::TableGenerator(const QString& aTablename)
{
    const QString wanted = aTablename.trimmed();
    for (const QString& entry : TableKeyMap().split(','))
    {
        QString table, key, gen;
        ParseGeneratorLink(entry, table, key, gen);
        if (table.compare(wanted, Qt::CaseInsensitive) == 0)
            return gen;
    }
    return QString();
}

// ---------------------------------------------------------------------------
// creation

TDBAccess::TDBAccess() : FConnection(std::make_unique<TFBConnection>())
{
    // Only the connection object is made here; nothing is opened until Connect or UpdateDB.
    TraceAccess(QStringLiteral("Client library: ") + FBConnLibConfig().ClientDBLibFileName());
    // The switch only installs the callback. MonitorOutputItem still drops each line while
    // TracingOn is off, so both are needed to see output.
    if (CmdLineSwitchExists(QStringLiteral("/DBMonitor")))
        FConnection->SetMonitor(&TDBAccess::MonitorOutputItem);
}

void TDBAccess::MonitorOutputItem(const QString& aLine)
{
    if (!TracingOn)
        return;
    TTrace& trace = TTrace::Instance();
    // The trace object is shared by the whole program, so the category and colour are remembered
    // and put back; otherwise later messages from elsewhere would appear under "DB Monitor".
    const QString category = trace.Category();
    const TTraceColor color = trace.CategoryColor();
    trace.SetCategory(QStringLiteral("DB Monitor"), color);
    trace.Send(aLine);
    trace.SetCategory(category, color);
}

TDBAccess::~TDBAccess()
{
    // Goes to FConnection directly instead of through Disconnect, so OnDBConnStatusChanged is not
    // called for an object that is being destroyed. The exception is dropped because a destructor
    // must not throw.
    try
    {
        if (FConnection && FConnection->Connected())
            FConnection->Disconnect();
    }
    catch (const Exception&)
    {}
}

// ---------------------------------------------------------------------------
// connection

bool TDBAccess::Connected() const
{
    return FConnection->Connected();
}

// Raises nothing for a refused or failed connection: SetConnected records it in FErrorCode and
// FError, so the caller has to look at those or at Connected afterwards.
void TDBAccess::Connect()
{
    SetConnected(true);
}

void TDBAccess::Disconnect()
{
    SetConnected(false);
}

void TDBAccess::SetConnParams(const TDBConnParams& aParams)
{
    // An open connection belongs to the old parameters, so it is closed first and listeners are
    // told. It is not opened again here.
    if (Connected())
        Disconnect();
    // The server counts only with the TCP/IP protocol and a name that is not blank. Server " srv "
    // with path "/data/a.fdb" gives "srv:/data/a.fdb"; otherwise the path stands alone and the
    // server is ignored.
    const bool remote = aParams.Protocol == dbpTCPIP && !aParams.Server.trimmed().isEmpty();
    FConnection->SetDatabase(remote ? aParams.Server.trimmed() + ':' + aParams.Path : aParams.Path);
    FConnection->SetUserName(aParams.UserName.isEmpty() ? QStringLiteral("SYSDBA") : aParams.UserName);
    FConnection->SetPassword(aParams.Password);
}

// Host "srv", port "3050" and path "/data/a.fdb" give "srv/3050:/data/a.fdb"; without a port the
// result is "srv:/data/a.fdb". Without a host the port is dropped, since a bare path has no place
// for it.
QString TDBAccess::BuildConnectString(const QString& aHost, const QString& aPort, const QString& aPath)
{
    if (aHost.isEmpty())
        return aPath;
    if (aPort.isEmpty())
        return aHost + ':' + aPath;
    return aHost + '/' + aPort + ':' + aPath;
}

void TDBAccess::UpdateConnectString()
{
    const QString text = BuildConnectString(FHostName, FPort, FDatabase);
    // When host and database are both empty there is no text, and the string set by SetConnParams
    // stays in force. An unchanged string is not set again.
    if (!text.isEmpty() && text != FConnection->Database())
        FConnection->SetDatabase(text);
}

// Fills FErrorCode and FError and raises nothing. One error can carry several codes at once, so
// the order of the tests decides: the more specific ones stand before the general ones. A network
// error together with NetConnectErr becomes Unavailable, while the same error without it falls
// through to Network.
void TDBAccess::ClassifyConnectError(const EFBError& e)
{
    const QString db = FConnection->Database();
    if (e.HasErrorCode(FBCode::AlreadyOpened) || e.HasErrorCode(FBCode::LockConflict))
    {
        // The file exists but another program holds it: not "missing".
        FErrorCode = DBError::Firebird;
        FError = QStringLiteral("The database \"%1\" is in use by another program and cannot be opened now.\n%2")
                     .arg(db, e.Message());
    }
    else if (e.HasErrorCode(FBCode::Unavailable) ||
             (e.HasErrorCode(FBCode::NetworkError) && e.HasErrorCode(FBCode::NetConnectErr)))
    {
        // No engine, or a server host that answers but has no database
        // server listening: the database software cannot be reached. A host
        // that cannot be found or a broken line stays a network error.
        FErrorCode = DBError::Unavailable;
        FError = e.Message();
    }
    else if (e.HasErrorCode(FBCode::NetworkError))
    {
        FErrorCode = DBError::Network;
        FError = e.Message();
    }
    else if (e.HasErrorCode(FBCode::IoError))
    {
        // A local file that is there but cannot be read (damaged, cut
        // short) is not "missing": telling the agent to look for it would
        // send him the wrong way.
        const bool local = !TFBConnection::IsRemoteDatabase(db);
        // The file test makes sense only for a local path; a remote string such as
        // "srv:/data/a.fdb" names a file on another computer. For a remote database the text
        // therefore says "cannot be opened" and does not claim that the file is missing.
        if (local && QFileInfo::exists(db))
        {
            FErrorCode = DBError::Unreadable;
            FError = QStringLiteral("The database file \"%1\" exists but cannot be read.\n%2").arg(db, e.Message());
        }
        else
        {
            FErrorCode = DBError::FileNotFound;
            if (local)
                FError = QStringLiteral("The database file \"%1\" does not exist.\n%2").arg(db, e.Message());
            else
                FError = QStringLiteral("The database file \"%1\" cannot be opened.\n%2").arg(db, e.Message());
        }
    }
    else if (e.HasErrorCode(FBCode::BadDbFormat))
    {
        FErrorCode = DBError::Unreadable;
        FError = QStringLiteral("The file \"%1\" is not a Firebird database.\n%2").arg(db, e.Message());
    }
    else
    {
        FErrorCode = DBError::Firebird;
        FError = e.Message();
    }
}

void TDBAccess::SetConnected(bool aValue)
{
    // The last error is cleared even when there is nothing to do, so afterwards FErrorCode tells
    // about this call and not about an earlier one.
    FErrorCode = DBError::None;
    FError.clear();
    if (Connected() == aValue)
        return;
    if (!aValue)
    {
        try
        {
            FConnection->Disconnect();
        }
        catch (const Exception& e)
        {
            FError = e.Message();
            FErrorCode = DBError::General;
        }
        // Reached after a failed disconnect as well, so listeners are told in either case; the
        // error stays recorded.
        AfterDisconnect();
        return;
    }

    // Limits the loop to one change of client library. In the first pass flft10 is switched and
    // the loop starts over; if the setting is still flft10 in the second pass, the old-library
    // message is recorded instead of looping for ever.
    bool retryAllowed = true;
    bool retry = false;
    do
    {
        retry = false;
        UpdateConnectString();
        if (FBConnLibConfig().ClientDBLibFileType() == flft10)
        {
            // The Firebird 1.5 client does not exist here: go back to the
            // Firebird 3 client once, as after a rejected connection.
            if (retryAllowed)
            {
                FBConnLibConfig().SwitchClientDBLibFileType();
                retryAllowed = false;
                retry = true;
                // In a do-while loop, continue jumps to the condition at the bottom. That
                // condition holds here because nothing is connected yet and retry is set.
                continue;
            }
            FErrorCode = DBError::Firebird;
            FError = TFBConnLibConfig::OldLibNotAvailableMessage();
            return;
        }
        try
        {
            FConnection->Connect();
        }
        catch (const EFBError& e)
        {
            if (WrongStructure(e))
            {
                // The other client library (Firebird 1.5) would be tried
                // next; it is not available here, and the stored choice
                // stays with the one that works.
                FErrorCode = DBError::Firebird;
                FError = WrongOdsMessage(FConnection->Database(), e);
                return;
            }
            ClassifyConnectError(e);
            return;
        }
        catch (const Exception& e)
        {
            FError = e.Message();
            FErrorCode = DBError::General;
            return;
        }
    } while (!Connected() && retry);
    // The failure branches have returned by now, so listeners hear only of a connection that is
    // open.
    if (Connected())
        AfterConnect();
}

void TDBAccess::AfterConnect()
{
    if (OnDBConnStatusChanged)
        OnDBConnStatusChanged(this);
    // The connection is already open, and a failure to log the version does not close it. After
    // Connect, then, an error can be recorded while Connected is true; the two have to be checked
    // separately.
    try
    {
        LogAppVersion();
    }
    catch (const EFBError& e)
    {
        ClassifyConnectError(e);
    }
    catch (const Exception& e)
    {
        FError = e.Message();
        FErrorCode = DBError::General;
    }
}

void TDBAccess::AfterDisconnect()
{
    if (OnDBConnStatusChanged)
        OnDBConnStatusChanged(this);
}

// Adds a row for this program version to APPVERSIONLOG unless one exists, so repeated starts of
// the same version leave a single row.
void TDBAccess::LogAppVersion()
{
    // While UpdateDB runs, FUpdating keeps this from writing into a schema that is still being
    // upgraded. FVersionLookedUp stays false then, so a later ordinary connect still does the
    // logging.
    if (FVersionLookedUp || FUpdating)
        return;
    const QString version = GetAppVersionText();
    if (version.isEmpty())
        return;
    // Set before the queries, so that after a failure later reconnects of this object do not try
    // and fail again.
    FVersionLookedUp = true;
    // The lookup and the insert share this transaction. The inner block ends the query before the
    // insert is prepared on it.
    TFBTransaction tx(*FConnection);
    bool found = false;
    {
        TFBStatement q(
            *FConnection, &tx,
            QStringLiteral("Select first 1 APPVERSION_ID from APPVERSIONLOG where APPVERSION = :AppVersion"));
        q.ParamByName(QStringLiteral("AppVersion")).SetString(version);
        q.Open();
        found = !q.Eof();
    }
    if (!found)
    {
        TFBStatement ins(*FConnection, &tx,
                         QStringLiteral("Insert into AppVersionLog(APPVERSION, EXE_DATE, APP_TYPE)\r") +
                             QStringLiteral("values (:AppVersion, :ExeDate, :AppType)"));
        ins.ParamByName(QStringLiteral("AppVersion")).SetString(version);
        ins.ParamByName(QStringLiteral("ExeDate")).SetDateTime(GetProgramFileDate());
        ins.ParamByName(QStringLiteral("AppType")).SetString(QStringLiteral("KTW"));
        ins.Execute();
    }
    tx.Commit();
}

// An empty name means a database opened by its path alone and counts as local. Names are only
// compared with "localhost" and the machine's own name, never looked up in DNS, so another alias
// of this computer counts as remote.
bool TDBAccess::IsLocalHostName(const QString& aHost)
{
    const QString host = aHost.trimmed();
    if (host.isEmpty() || host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
        host == QStringLiteral("127.0.0.1") || host == QStringLiteral("::1") ||
        host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0)
        return true;
    // An address of one of this computer's own interfaces is this computer
    // too (a server configured by its LAN address).
    const QHostAddress address(host);
    // QHostAddress parses numeric addresses only; a host name gives a null address, and having
    // failed the name tests above it is treated as another computer.
    if (address.isNull())
        return false;
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return std::any_of(own.begin(), own.end(), [&](const QHostAddress& a) { return a.isEqual(address); });
}

bool TDBAccess::IsLocalServer() const
{
    // The module's own host name when set, else the server the connection
    // settings configured.
    QString host = FHostName;
    if (host.isEmpty())
    {
        QString port, path;
        // Only the host is wanted; port and path are there because the split returns all three. A
        // string without a server leaves the host empty, which IsLocalHostName takes as local.
        TFBConnection::SplitConnectString(FConnection->Database(), host, port, path);
    }
    return IsLocalHostName(host);
}

TDBConnectionTypeEnum TDBAccess::ConnectionType() const
{
    if (!Connected())
        return dbctNone;
    return IsLocalServer() ? dbctDBLocal : dbctDBServer;
}

QStringList TDBAccess::Info()
{
    // The list is rebuilt on each call, so a closed connection gives an empty list and not the
    // lines of the last database. The lines come from one DatabaseInfo result and so describe the
    // same moment.
    FInfo.clear();
    if (!Connected())
        return FInfo;
    const TFBDatabaseInfo i = FConnection->DatabaseInfo();
    FInfo << QStringLiteral("DB File: ") + i.FileName << QStringLiteral("DB Site: ") + i.Site
          << QStringLiteral("DB Version: ") + i.Version << QStringLiteral("FB DB Version: ") + i.FirebirdVersion
          << QStringLiteral("ODS Version: ") + i.ODSVersion()
          << QStringLiteral("Page Size: ") + QString::number(i.PageSize)
          << QStringLiteral("SQL Dialect: ") + QString::number(i.SqlDialect)
          << QStringLiteral("Read Only: ") + (i.ReadOnly ? QStringLiteral("True") : QStringLiteral("False"))
          << QStringLiteral("Size in Pages: ") + QString::number(i.Pages)
          << QStringLiteral("Forced Writes: ") + QString::number(i.ForcedWrites ? 1 : 0);
    return FInfo;
}

qint64 TDBAccess::DBSize() const
{
    const TFBDatabaseInfo i = FConnection->DatabaseInfo();
    // The page size is widened to 64 bits before multiplying: 300000 pages of 8192 bytes are
    // 2457600000 bytes, more than a 32-bit int can hold.
    return i.Pages * qint64(i.PageSize);
}

QString TDBAccess::DatabasePath() const
{
    return FConnection->Database();
}

QString TDBAccess::DatabaseODSVersion() const
{
    if (ConnectionType() == dbctNone)
        return QStringLiteral("N/A");
    return FConnection->DatabaseInfo().ODSVersion();
}

// Maps the exact structure version to a client library kind: 10.1 to flft10 and 12.0 to flft12.
// Any other version, for example 11.2 or 13.0, raises EPELXException, so callers must be ready for
// it.
TFBLibFileType TDBAccess::DatabaseODSFileType() const
{
    const TFBDatabaseInfo i = FConnection->DatabaseInfo();
    if (i.ODSMajor == 10 && i.ODSMinor == 1)
        return flft10;
    if (i.ODSMajor == 12 && i.ODSMinor == 0)
        return flft12;
    throw EPELXException(QStringLiteral("Unable to access DB ODS Version. (Database Connected: %1.)")
                             .arg(Connected() ? QStringLiteral("Yes") : QStringLiteral("No")));
}

int TDBAccess::UserCount() const
{
    return FConnection->AttachmentCount();
}

// Parameter names ignore letter case. Host, database and port come from this object's own fields,
// which stay empty when the connection was set up through SetConnParams; DatabasePath gives the
// string in use. An unknown name returns an empty string, just as an unset value does.
QString TDBAccess::GetParam(const QString& aName) const
{
    const QString n = aName.toLower();
    if (n == QLatin1String("hostname"))
        return FHostName;
    if (n == QLatin1String("database"))
        return FDatabase;
    if (n == QLatin1String("port"))
        return FPort;
    if (n == QLatin1String("user_name") || n == QLatin1String("user name"))
        return FConnection->UserName();
    if (n == QLatin1String("password"))
        return FConnection->Password();
    if (n == QLatin1String("sql_role_name"))
        return FConnection->Role();
    if (n == QLatin1String("lc_ctype"))
        return FConnection->CharSet();
    return QString();
}

// Host, database and port make up the connect string, so a change to one of them reopens an open
// connection. The other parameters are only handed to FConnection, without a reconnect here, and
// unknown names are ignored.
void TDBAccess::SetParam(const QString& aName, const QString& aValue)
{
    const QString n = aName.toLower();
    if (n == QLatin1String("hostname") || n == QLatin1String("database") || n == QLatin1String("port"))
    {
        (n == QLatin1String("hostname") ? FHostName : n == QLatin1String("database") ? FDatabase : FPort) = aValue;
        if (Connected())
        {
            // SetConnected(true) rebuilds the connect string from the new value before it opens.
            // If that fails, the object stays disconnected with the error recorded. When several
            // of the three values change, it is better to set them while disconnected, as each
            // change reconnects.
            SetConnected(false);
            SetConnected(true);
        }
        else
            UpdateConnectString();
        return;
    }
    if (n == QLatin1String("user_name") || n == QLatin1String("user name"))
        FConnection->SetUserName(aValue);
    else if (n == QLatin1String("password"))
        FConnection->SetPassword(aValue);
    else if (n == QLatin1String("sql_role_name"))
        FConnection->SetRole(aValue);
    else if (n == QLatin1String("lc_ctype"))
        FConnection->SetCharSet(aValue);
}

// ---------------------------------------------------------------------------
// schema upgrade entry

void TDBAccess::UpdateDB(bool aCheckAll, const TDBUpdateStatusMsg& aStatus)
{
    // Reports failures in two ways. EEncryptedDatabase and ENotSingleConnection are recorded and
    // raised again, so the caller must catch them; other database and program errors are only
    // recorded in FErrorCode and FError.
    FErrorCode = DBError::None;
    FError.clear();
    bool retryAllowed = true;
    bool retry = false;
    do
    {
        retry = false;
        const bool wasConnected = Connected();
        FUpdating = true;
        // Stands outside the try block, so its destructor runs after the handlers, at the end of
        // each pass and also on return, continue or a raised exception. FUpdating is therefore
        // reset on all these ways out, and a connection that was closed before the call is closed
        // again.
        struct TCleanup
        {
            TDBAccess& Self;
            bool WasConnected;
            ~TCleanup()
            {
                if (!WasConnected && Self.Connected())
                {
                    try
                    {
                        // Closes FConnection directly because SetConnected(false) would clear the
                        // FErrorCode and FError that a handler has just filled in. AfterDisconnect
                        // is then called by hand to tell the listeners.
                        Self.FConnection->Disconnect();
                    }
                    catch (const Exception&)
                    {}
                    Self.AfterDisconnect();
                }
                Self.FUpdating = false;
            }
        } cleanup{*this, wasConnected};
        try
        {
            // The same single switch of the client library as in SetConnected, except that a
            // second pass with flft10 raises, and the handler below records the message.
            if (FBConnLibConfig().ClientDBLibFileType() == flft10)
            {
                if (!retryAllowed)
                    throw EPELXException(TFBConnLibConfig::OldLibNotAvailableMessage());
                FBConnLibConfig().SwitchClientDBLibFileType();
                retryAllowed = false;
                retry = true;
                continue;
            }
            if (!Connected())
            {
                UpdateConnectString();
                try
                {
                    FConnection->Connect();
                }
                catch (const EFBError& e)
                {
                    // A database that cannot be opened at all is reported as
                    // the connection would report it (missing file, no
                    // server, network), so that the caller can tell these
                    // apart from a failed upgrade.
                    if (!WrongStructure(e))
                    {
                        TraceAccess(QStringLiteral("Update DB could not connect: ") + e.Message());
                        ClassifyConnectError(e);
                        return;
                    }
                    // Leaves the inner handler for the outer EFBError one, which turns a wrong
                    // structure into the readable text of WrongOdsMessage.
                    throw;
                }
                // Tells the listeners about the new connection. The version logging inside it
                // returns at once because FUpdating is set.
                AfterConnect();
            }
            TUpdatePELXDB runner(*this);
            // The callback holds a reference to aStatus, so it may be used only while Execute
            // runs. An unset aStatus is allowed and its messages are dropped.
            runner.Execute(aCheckAll, [&aStatus](const QString& aMsg) {
                if (aStatus)
                    aStatus(aMsg);
            });
            // Runs only after Execute has returned without an exception, and while the connection
            // is still open, as the cleanup may close it at the end of the pass.
            HashPlainPasswordsAtStart();
        }
        catch (const EEncryptedDatabase& e)
        {
            TraceAccess(QStringLiteral("EEncryptedDatabase: ") + e.Message());
            FError = QStringLiteral("Encrypted Database ") + e.Message();
            FErrorCode = DBError::General;
            throw;
        }
        catch (const ENotSingleConnection& e)
        {
            TraceAccess(QStringLiteral("ENotSingleConnection: ") + e.Message());
            FError = QStringLiteral("Exception in Update DB: %1").arg(e.Message());
            FErrorCode = DBError::General;
            throw;
        }
        catch (const EFBError& e)
        {
            TraceAccess(QStringLiteral("Exception in Update DB: ") + e.Message());
            FError = QStringLiteral("Exception in Update DB: %1")
                         .arg(WrongStructure(e) ? WrongOdsMessage(FConnection->Database(), e) : e.Message());
            FErrorCode = DBError::General;
        }
        catch (const Exception& e)
        {
            TraceAccess(QStringLiteral("Exception in Update DB: ") + e.Message());
            FError = QStringLiteral("Exception in Update DB: %1").arg(e.Message());
            FErrorCode = DBError::General;
        }
    } while (retry);
}

void TDBAccess::HashPlainPasswordsAtStart()
{
    // The upgrade step that hashes them runs once per database; a plain
    // password written later (an older copy of the program, a hand-made
    // row) is hashed here, at the next start. A failure leaves it for the
    // next start and does not keep the program from the database.
    try
    {
        // Counts the rows really replaced; a row changed between reading and writing is left as it
        // is. The trace gets this number only, never a password.
        const int hashed = HashPlainAgentPasswords(*this);
        if (hashed > 0)
            TraceAccess(QStringLiteral("%1 agent password(s) stored as plain text are now stored hashed.").arg(hashed));
    }
    catch (const Exception& e)
    {
        TraceAccess(QStringLiteral("Agent passwords stored as plain text could not be hashed: ") + e.Message());
    }
}

// ---------------------------------------------------------------------------
// connection test, library, threads

bool TDBAccess::TestConnection(const QString& aServer, const QString& aPort, const QString& aDatabasePath,
                               const QString& aUserName, const QString& aPassword)
{
    // Tries the given settings on a connection of its own, so the state of FConnection is not
    // touched. The answer is the return value, with the reason for a failure in FError.
    TFBConnLibConfig& cfg = FBConnLibConfig();
    const TFBLibFileType remembered = cfg.ClientDBLibFileType();
    cfg.SetAllowSave(false);
    struct TRestore
    {
        TFBConnLibConfig& Cfg;
        TFBLibFileType Kind;
        ~TRestore()
        {
            // Puts the library kind back while saving is still off, and only then allows saving
            // again; the other way round, restoring the value could itself be saved. Being a
            // destructor, it also runs when something below raises.
            Cfg.SetClientDBLibFileType(Kind);
            Cfg.SetAllowSave(true);
        }
    } restore{cfg, remembered};

    FError.clear();
    TFBConnection conn(BuildConnectString(aServer, aPort, aDatabasePath), aUserName, aPassword);
    bool result = false;
    try
    {
        conn.Connect();
        result = conn.Connected();
    }
    catch (const EFBError& e)
    {
        TraceException(QStringLiteral("Connection test"), e);
        FError = WrongStructure(e) ? WrongOdsMessage(conn.Database(), e) : e.Message();
    }
    catch (const Exception& e)
    {
        TraceException(QStringLiteral("Connection test"), e);
        FError = e.Message();
    }
    // Disconnect is tried whether or not the connection was made. A failure here does not change
    // the result, which was settled above.
    try
    {
        conn.Disconnect();
    }
    catch (const Exception&)
    {}
    return result;
}

bool TDBAccess::CanLoadFB3Lib()
{
    return TFBConnLibConfig::LibFileTypeAvailable(flft12);
}

// Gives a thread its own connection to the same database, with the same user, role, character set
// and dialect, so that it does not share FConnection. The settings are read from FConnection here,
// so they are those in force at the time of the call.
std::unique_ptr<TDBThreadTransaction> TDBAccess::CreateTransactionForThread(bool aReadOnly)
{
    std::unique_ptr<TDBThreadTransaction> result(new TDBThreadTransaction);
    result->FConnection =
        std::make_unique<TFBConnection>(FConnection->Database(), FConnection->UserName(), FConnection->Password());
    result->FConnection->SetRole(FConnection->Role());
    result->FConnection->SetCharSet(FConnection->CharSet());
    result->FConnection->SetSqlDialect(FConnection->SqlDialect());
    // The settings above have to be in place before this call. An exception from it goes to the
    // caller, and the half-filled result is released by its destructor, which copes with a missing
    // transaction.
    result->FConnection->Connect();
    TFBTransactionOptions options;
    options.ReadOnly = aReadOnly;
    result->FTransaction = std::make_unique<TFBTransaction>(*result->FConnection, options);
    return result;
}

// Takes over ownership: the caller moves its pointer in, and the transaction and then the
// connection are ended before this returns. A null pointer does nothing.
void TDBAccess::DestroyTransactionForThread(std::unique_ptr<TDBThreadTransaction> aTx)
{
    aTx.reset();
}

// The connection type chooses the advice: dbctDBServer sends the user to an administrator, any
// other value points to the "Update Database" button. The current version is read from the open
// database, so without a connection the text shows "N/A" in its place.
QString RemoteDBUpdateMessage(const TDBAccess& aDBAccess, TDBConnectionTypeEnum aConnectionType)
{
    const QString suffix =
        aConnectionType == dbctDBServer
            ? QStringLiteral(" Because the database is remote, this must be done by an administrator on the "
                             "database server.")
            : QStringLiteral("  Note that this may take a few minutes to complete. Click on the \"Update "
                             "Database\" button below to open a window to start this process. (Current database "
                             "connection will be be disconnect from before update process can start).");
    return QStringLiteral("The remote database needs to be updated to the latest version (database ODS version: "
                          "%1; version to update to: %2). %3")
        .arg(aDBAccess.DatabaseODSVersion(), TFBConnLibConfig::LatestODSVersion(), suffix);
}
