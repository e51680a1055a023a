#pragma once
// What the benchmarks on a client database share: a new database at the
// latest schema in a temporary folder, connected.
#include "database/ClientDatabaseCreate.h"
#include "database/DBAccess.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Makes "PELXClientData.FDB" in aDir and connects aDB to it; false, with
// the benchmark skipped, when it cannot be opened.
inline bool ConnectNewClientDatabase(benchmark::State& state, const QTemporaryDir& aDir, TDBAccess& aDB)
{
    const QString path = aDir.filePath(QStringLiteral("PELXClientData.FDB"));
    CreateClientDatabase(path);
    TDBConnParams params;
    params.Path = path;
    params.UserName = QStringLiteral("SYSDBA");
    aDB.SetConnParams(params);
    aDB.Connect();
    if (aDB.ErrorCode() != 0)
    {
        state.SkipWithError(aDB.Error().toStdString().c_str());
        return false;
    }
    return true;
}
