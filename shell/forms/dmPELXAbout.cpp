#include "shell/forms/dmPELXAbout.h"

#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "platform/fb/FBField.h"

int TAppVersions::Add(const QString& aAppVersion, const QString& aAppType, TDateTime aEXEDate, TDateTime aFirstRunDate)
{
    return Add(std::make_unique<TAppVersion>(aAppVersion, aAppType, aEXEDate, aFirstRunDate));
}

void TdmPELXAbout::GetAppVersionLog(TAppVersions& aVersions)
{
    aVersions.Clear();
    TAppVersions read;
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), nullptr);
    FDBAccess.ForEachRow(
        QStringLiteral("select APPVERSION_ID, RUN_DATETIME, APPVERSION, EXE_DATE, APP_TYPE\r"
                       "from APPVERSIONLOG\r"
                       "order by APPVERSION_ID desc"),
        {},
        [&read](const TDBRow& aRow) {
            read.Add(aRow.Trimmed(2), aRow.Trimmed(4), aRow.Field(3).AsDateTime(), aRow.Field(1).AsDateTime());
        },
        tx.Tx());
    tx.Done();
    // Only a complete read is handed over.
    aVersions = std::move(read);
}
