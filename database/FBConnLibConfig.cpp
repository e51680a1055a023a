#include "database/FBConnLibConfig.h"

#include "platform/registry/Registry.h"
#include "platform/trace/Trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {
const char* const DatabaseKey = "\\Software\\Fenwold, Inc.\\Database";
const char* const ClientValue = "ClientDBLibType";
const char* const SupportValue = "SupportDBLibType";

QString ProgramFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

bool ReadKind(TRegistry& aReg, const char* aName, TFBLibFileType& aKind)
{
    if (!aReg.ValueExists(aName))
        return false;
    const int value = aReg.ReadIntegerDef(aName, -1);
    if (value != flft10 && value != flft12)
        return false;
    aKind = static_cast<TFBLibFileType>(value);
    return true;
}
}

TFBConnLibConfig::TFBConnLibConfig()
{
    Load();
}

void TFBConnLibConfig::Load()
{
    TTraceMethod trace(QStringLiteral("Load"));
    FClientDBLibFileType = flft12;
    FSupportDBLibFileType = flft12;
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (reg.OpenKeyReadOnly(DatabaseKey))
    {
        ReadKind(reg, ClientValue, FClientDBLibFileType);
        ReadKind(reg, SupportValue, FSupportDBLibFileType);
    }
    if (TracingOn)
    {
        TTrace::Instance().SendValue(QStringLiteral("ClientDBLibFileType"), LibFileTypeName(FClientDBLibFileType));
        TTrace::Instance().SendValue(QStringLiteral("SupportDBLibFileType"), LibFileTypeName(FSupportDBLibFileType));
    }
}

void TFBConnLibConfig::Save()
{
    if (!FAllowSave)
        return;
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKey(DatabaseKey, FClientDBLibFileType != flft12))
        return;
    if (FClientDBLibFileType == flft10)
        reg.WriteInteger(ClientValue, flft10);
    else if (reg.ValueExists(ClientValue))
        reg.DeleteValue(ClientValue);
}

void TFBConnLibConfig::SetClientDBLibFileType(TFBLibFileType aValue)
{
    if (aValue == FClientDBLibFileType)
        return;
    FClientDBLibFileType = aValue;
    Save();
}

void TFBConnLibConfig::SwitchClientDBLibFileType()
{
    SetClientDBLibFileType(FClientDBLibFileType == flft10 ? flft12 : flft10);
}

QString TFBConnLibConfig::ClientDBLibFileName() const
{
    return ProgramFolder() + LibFileName(FClientDBLibFileType);
}

QString TFBConnLibConfig::SupportDLibBFileName() const
{
    return ProgramFolder() + LibFileName(FSupportDBLibFileType);
}

QString TFBConnLibConfig::LibFileName(TFBLibFileType aLibFileType)
{
    return aLibFileType == flft10 ? QStringLiteral("FB 1.56/gds32.dll") : QStringLiteral("FB 3/fbclient.dll");
}

QString TFBConnLibConfig::LibFileTypeName(TFBLibFileType aLibFileType)
{
    return aLibFileType == flft10 ? QStringLiteral("flft10") : QStringLiteral("flft12");
}

QStringList TFBConnLibConfig::SupportedODSVersions()
{
    return {QStringLiteral("10.1"), QStringLiteral("12.0")};
}

QString TFBConnLibConfig::LatestODSVersion()
{
    return SupportedODSVersions().constLast();
}

bool TFBConnLibConfig::ValidODSVersion(const QString& aODSVersion)
{
    for (const QString& v : SupportedODSVersions())
        if (aODSVersion.compare(v, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TFBConnLibConfig::LibFileTypeAvailable(TFBLibFileType aLibFileType)
{
    if (aLibFileType == flft10)
        return false;
    QLibrary lib(QStringLiteral("fbclient"), 2);
    const bool loaded = lib.load();
    if (loaded)
        lib.unload();
    return loaded;
}

QString TFBConnLibConfig::OldLibNotAvailableMessage()
{
    return QStringLiteral("The Firebird 1.5 client library (%1) is not available on this system; "
                          "only databases with on-disk structure %2 can be opened.")
        .arg(LibFileName(flft10), LatestODSVersion());
}

TFBConnLibConfig& FBConnLibConfig()
{
    static TFBConnLibConfig instance;
    return instance;
}
