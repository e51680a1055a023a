#pragma once
// What the tests of whole batch runs share: the libraries the withholding
// scripts use, the plan fund types and the engine's need models registered
// (the run's participant calculator projects with them), and the languages
// database beside the report catalogue in aSupport (the reports of
// calculated participants read its texts). Call it under
// ASSERT_NO_FATAL_FAILURE.
#include "engine/needs/NeedsRegistration.h"
#include "plans/FundTypes.h"
#include "reports/LanguagesDatabase.h"
#include "reports/tests/CatalogTestSupport.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

inline void PrepareBatchRunTest(const QTemporaryDir& aSupport)
{
    ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
    RegisterPlanFundTypes();
    RegisterNeedModelClasses();
    BuildLanguagesDatabase(QFileInfo(ShippedReportsFolder()).absolutePath() + QStringLiteral("/languages"),
                           aSupport.filePath(QStringLiteral("KTWLanguages.FDB")));
}
