#pragma once
// Reading the plan library's sources (data/plans: one definition text per
// plan and the catalogue text "catalogue.txt", described in the README
// there) into the library file the program reads (plans/library/PensionFile.h).
//
//   const QByteArray library = BuildPlanLibrary(u"data/plans"_s);   // type-1 records
//
// The same sources give the same bytes: dates come from the sources, never
// from the clock. A fault of the sources raises EPlanSourceError with
// "<file>: <what>".
#include "core/types/Exception.h"

#include <QByteArray>
#include <QString>

PELX_DECLARE_EXCEPTION(EPlanSourceError, Exception)

// The file name of the catalogue text in the sources folder.
inline constexpr const char* PlanCatalogueFileName = "catalogue.txt";

// The library file of the sources in aSourceDir, every plan record a data
// block of aBlockType (aKey for type 2).
QByteArray BuildPlanLibrary(const QString& aSourceDir, int aBlockType = 1, const QByteArray& aKey = QByteArray());
