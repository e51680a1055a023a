#pragma once
// How the support databases are built from their text: made beside the
// target ("<target>.building") and moved over it only when complete, so a
// build that fails leaves the previous database as it was.
#include <QString>
#include <functional>

// Makes the target's folder, removes a "<target>.building" a killed build
// left, calls aBuild with that path (it creates and fills the database
// there and disconnects), then replaces aDatabasePath by it. On any failure
// the partial file is removed and the failure passes on; a target that
// cannot be replaced raises Exception naming it.
void BuildSupportDatabaseFile(const QString& aDatabasePath, const std::function<void(const QString&)>& aBuild);
