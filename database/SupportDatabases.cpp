#include "database/SupportDatabases.h"

#include "core/DBConnParams.h"
#include "core/INIFileConfig.h"
#include "core/types/Exception.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QFileInfo>

namespace {

struct TSupportDatabase
{
    const char* FileName;
    TPELXDBConnType ConnType;
    const char* MainTable;   // upper case, as the engine keeps the name
    const char* Use;
};

constexpr TSupportDatabase SupportDatabases[] = {
    {"KTWReports.FDB", tdbctReports, "REPORTS", "printing (the report catalogue)"},
    {"KTWLanguages.FDB", tdbctLanguages, "BOOKS", "printing (the texts of the reports)"},
    {"AssetAllocation.FDB", tdbctAssetAlloc, "QUESTIONNAIREINFO", "asset allocation (its questionnaires)"},
};

// Why the database of aParams cannot be used; empty when it can.
QString ProblemOf(const TDBConnParams& aParams, const QString& aMainTable)
{
    const bool remote = aParams.Protocol == dbpTCPIP && !aParams.Server.trimmed().isEmpty();
    if (!remote && !QFileInfo(aParams.Path).isFile())
        return QFileInfo::exists(aParams.Path) ? QStringLiteral("it is not a file")
                                               : QStringLiteral("the file is missing");
    try
    {
        TFBConnection conn(remote ? aParams.Server.trimmed() + QLatin1Char(':') + aParams.Path : aParams.Path,
                           aParams.UserName.isEmpty() ? QStringLiteral("SYSDBA") : aParams.UserName, aParams.Password);
        conn.Connect();
        bool found = false;
        {
            TFBTransaction tx(conn);
            TFBStatement table(conn, &tx,
                               QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :Name"));
            table.ParamByName(QStringLiteral("Name")).SetString(aMainTable);
            table.Open();
            found = table.Field(0).AsInteger() > 0;
            if (found)
            {
                // Its rows are read as well: a file cut short opens but
                // fails here.
                TFBStatement rows(conn, &tx, QStringLiteral("select count(*) from %1").arg(aMainTable));
                rows.Open();
            }
        }
        conn.Disconnect();
        if (!found)
            return QStringLiteral("it has no table \"%1\"; it is not this program's support database").arg(aMainTable);
    }
    catch (const Exception& e)
    {
        return QStringLiteral("it cannot be opened (%1)").arg(e.Message().trimmed());
    }
    return QString();
}

}   // namespace

std::vector<TSupportDatabaseProblem> CheckSupportDatabases()
{
    std::vector<TSupportDatabaseProblem> problems;
    TINIFileConfig* config = GetINIFileConfig();
    if (!config)
        return problems;
    for (const TSupportDatabase& db : SupportDatabases)
    {
        TDBConnParams params;
        config->ConfigSupportConn(params, db.ConnType, QLatin1String(db.FileName));
        const QString problem = ProblemOf(params, QLatin1String(db.MainTable));
        if (problem.isEmpty())
            continue;
        const bool remote = params.Protocol == dbpTCPIP && !params.Server.trimmed().isEmpty();
        problems.push_back({QLatin1String(db.FileName),
                            remote ? params.Server.trimmed() + QLatin1Char(':') + params.Path : params.Path,
                            QLatin1String(db.Use), problem});
    }
    return problems;
}

QString SupportDatabasesMessage(const std::vector<TSupportDatabaseProblem>& aProblems)
{
    QString text = aProblems.size() == 1 ? QStringLiteral("A support database cannot be used:")
                                         : QStringLiteral("%1 support databases cannot be used:").arg(aProblems.size());
    for (const TSupportDatabaseProblem& p : aProblems)
        text += QStringLiteral("\n\n%1 (%2): %3.\nUnavailable without it: %4.")
                    .arg(p.FileName, p.Location, p.Problem, p.Use);
    text += QStringLiteral(
        "\n\nThe client data is not affected and the program goes on. To rebuild a support database, delete the "
        "damaged file (if there is one) and run \"make run\" in the program's source folder: it makes every support "
        "database that is missing. Then start the program again.");
    return text;
}
