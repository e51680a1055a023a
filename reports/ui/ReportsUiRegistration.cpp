#include "reports/ui/ReportsUiRegistration.h"

#include "reports/ui/SetupPrintingArchive.h"
#include "reports/ui/SetupPrintingColorTheme.h"
#include "reports/ui/SetupPrintingDisclaimer.h"
#include "reports/ui/SetupPrintingFileDir.h"

void RegisterReportsUiSetupPages()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupReportsArchive>());
    RegisterSetupForm(SetupFormClassOf<TfrmSetupReportFileAndDir>());
    RegisterSetupForm(SetupFormClassOf<TfrmSetupCustomThemeColor>());
    RegisterSetupForm(SetupFormClassOf<TfrmSetupReportDisclaimer>());
}
