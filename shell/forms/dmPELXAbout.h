#pragma once
// The data of the about box that comes from the client database: the
// program versions that have run on it (table APPVERSIONLOG, one row for
// each version the first time it connects), newest first.
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"

#include <QString>

class TDBAccess;

// One program version that ran on the client database.
class TAppVersion
{
public:
    TAppVersion(const QString& aAppVersion, const QString& aAppType, TDateTime aEXEDate, TDateTime aFirstRunDate)
        : FExeDate(aEXEDate), FAppType(aAppType), FFirstRunDate(aFirstRunDate), FAppVersion(aAppVersion)
    {}

    // The program file's date of that version.
    TDateTime ExeDate() const { return FExeDate; }
    const QString& AppType() const { return FAppType; }
    // When the version first connected.
    TDateTime FirstRunDate() const { return FFirstRunDate; }
    const QString& AppVersion() const { return FAppVersion; }

private:
    TDateTime FExeDate;
    QString FAppType;
    TDateTime FFirstRunDate;
    QString FAppVersion;
};

class TAppVersions : public TObjectList<TAppVersion>
{
public:
    using TObjectList<TAppVersion>::Add;
    // Appends one version; returns its position.
    int Add(const QString& aAppVersion, const QString& aAppType, TDateTime aEXEDate, TDateTime aFirstRunDate);
};

class TdmPELXAbout
{
public:
    explicit TdmPELXAbout(TDBAccess& aDBAccess) : FDBAccess(aDBAccess) {}

    // Clears aVersions and fills it from APPVERSIONLOG, newest first, in a
    // transaction of its own. A null date reads as 0 (no date). Database
    // errors are raised (EFBError) with aVersions left empty.
    void GetAppVersionLog(TAppVersions& aVersions);

private:
    TDBAccess& FDBAccess;
};
