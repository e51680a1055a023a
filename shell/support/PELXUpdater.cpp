#include "shell/support/PELXUpdater.h"

#include "core/Config.h"
#include "core/FileUtils.h"
#include "core/INIFileConfig.h"
#include "core/IUi.h"
#include "core/SystemFolders.h"
#include "core/types/Clock.h"
#include "core/types/ColumnModel.h"
#include "core/types/SysUtils.h"
#include "platform/remoting/TlsSettings.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"
#include "shell/support/SetupUpdates.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <set>

#ifndef PELX_VERSION_TEXT
#define PELX_VERSION_TEXT ""
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

const QString EditionShortName = u"PELX"_s;

// The update threads that exist, so that the application object, when it
// goes, stops and waits for one still running (a check frees itself and may
// outlive its window). Never destroyed: a thread may still end while the
// program's statics go. Touched on the window thread only.
std::set<TBasePELXUpdate*>& UpdateThreads()
{
    static auto* threads = new std::set<TBasePELXUpdate*>;
    return *threads;
}

void StopUpdateThreadsAtProgramEnd()
{
    for (TBasePELXUpdate* thread : UpdateThreads())
    {
        thread->CancelDownload();
        // Cancelling ends a request within a poll (50 ms); the read time-out
        // bounds anything else.
        thread->wait(15000);
    }
}

void TraceText(const QString& aText)
{
    if (TracingOn)
        TTrace::Instance().Send(aText);
}

// A plain file name beside the control file: no folder, nothing hidden.
bool ValidInstallerName(const QString& aName)
{
    static const QRegularExpression pattern(u"^[A-Za-z0-9_\\-][A-Za-z0-9_.\\-]{0,127}$"_s);
    return pattern.match(aName).hasMatch();
}

bool ValidVersion(const QString& aVersion)
{
    static const QRegularExpression pattern(u"^\\d{1,9}(\\.\\d{1,9}){0,3}$"_s);
    return pattern.match(aVersion).hasMatch();
}

}   // namespace

// ---------------------------------------------------------------- control file

bool TUpdateControlFile::Parse(const QByteArray& aText, TUpdateControlFile& aFile, QString& aError)
{
    aFile = TUpdateControlFile();
    if (aText.size() > MaxUpdateControlFileSize)
    {
        aError = u"The update description is larger than %1 bytes."_s.arg(MaxUpdateControlFileSize);
        return false;
    }
    QString text = QString::fromUtf8(aText);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QString section;
    bool haveVersion = false, haveInstaller = false, haveSize = false, haveSha = false;
    int lineNo = 0;
    for (const QString& raw : text.split(QLatin1Char('\n')))
    {
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')))
        {
            if (!line.endsWith(QLatin1Char(']')))
            {
                aError = u"Line %1 of the update description is no section heading."_s.arg(lineNo);
                return false;
            }
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        if (section.isEmpty())
        {
            aError = u"Line %1 of the update description stands before any section."_s.arg(lineNo);
            return false;
        }
        if (section == u"states"_s)
        {
            aFile.StateLines << line;
            continue;
        }
        if (section != u"update"_s)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
        {
            aError = u"Line %1 of the update description is no \"key=value\" line."_s.arg(lineNo);
            return false;
        }
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"version"_s)
        {
            if (!ValidVersion(value))
            {
                aError = u"The update description's version \"%1\" is not a version number."_s.arg(value);
                return false;
            }
            aFile.Version = value;
            haveVersion = true;
        }
        else if (key == u"installer"_s)
        {
            if (!ValidInstallerName(value))
            {
                aError = u"The update description's installer \"%1\" is not a plain file name."_s.arg(value);
                return false;
            }
            aFile.Installer = value;
            haveInstaller = true;
        }
        else if (key == u"size"_s)
        {
            bool ok = false;
            const qint64 size = value.toLongLong(&ok);
            if (!ok || size <= 0)
            {
                aError = u"The update description's size \"%1\" is not a number of bytes."_s.arg(value);
                return false;
            }
            aFile.Size = size;
            haveSize = true;
        }
        else if (key == u"sha256"_s)
        {
            static const QRegularExpression hex(u"^[0-9A-Fa-f]{64}$"_s);
            if (!hex.match(value).hasMatch())
            {
                aError = u"The update description's SHA-256 is not 64 hexadecimal digits."_s;
                return false;
            }
            aFile.SHA256 = QByteArray::fromHex(value.toLatin1());
            haveSha = true;
        }
    }
    QStringList missing;
    if (!haveVersion)
        missing << u"Version"_s;
    if (!haveInstaller)
        missing << u"Installer"_s;
    if (!haveSize)
        missing << u"Size"_s;
    if (!haveSha)
        missing << u"SHA256"_s;
    if (!missing.isEmpty())
    {
        aError = u"The update description lacks %1."_s.arg(missing.join(u", "_s));
        return false;
    }
    return true;
}

QString UpdateControlFileName(const QString& aProgramFile)
{
    QString name = QFileInfo(aProgramFile).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name + u".INF"_s;
}

QString UpdateSourceURL()
{
    const QString url = DefaultUpdateURL();
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || !parsed.isValid() || parsed.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0 ||
        parsed.host().isEmpty())
    {
        if (!url.isEmpty())
            TraceText(u"The update host \"%1\" is no https:// address; not used"_s.arg(url));
        return QString();
    }
    return url;
}

QString UpdateFileURL(const QString& aBase, const QString& aFileName)
{
    QString base = aBase;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + aFileName;
}

int CompareVersions(const QString& aLeft, const QString& aRight)
{
    const QStringList left = aLeft.split(QLatin1Char('.'));
    const QStringList right = aRight.split(QLatin1Char('.'));
    const auto part = [](const QStringList& aParts, int aIndex) -> long long {
        if (aIndex >= aParts.size())
            return 0;
        const QString& p = aParts[aIndex];
        int digits = 0;
        while (digits < p.size() && digits < 12 && p[digits].isDigit())
            ++digits;
        return digits ? p.left(digits).toLongLong() : 0;
    };
    for (int i = 0; i < std::max<int>({static_cast<int>(left.size()), static_cast<int>(right.size()), 4}); ++i)
    {
        const long long l = part(left, i);
        const long long r = part(right, i);
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

bool StatesAllowUpdate(const QStringList& aStateLines, const QStringList& aStates, int aProgramFileDay)
{
    for (const QString& raw : aStateLines)
    {
        const QString line = raw.trimmed();
        const int blank = line.indexOf(QLatin1Char(' '));
        bool ok = false;
        long long day = (blank < 0 ? line : line.left(blank)).toLongLong(&ok);
        if (!ok)
            day = 0;
        if (day <= aProgramFileDay)
            continue;
        QString rest = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
        const int slash = rest.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            rest = rest.left(slash).trimmed();
        for (const QString& piece : rest.split(QLatin1Char(';')))
        {
            const QString part = piece.trimmed();
            if (part.isEmpty())
                continue;
            if (part.compare(u"ALL"_s, Qt::CaseInsensitive) == 0)
                return true;
            for (const QString& state : aStates)
                if (!state.trimmed().isEmpty() && part.compare(state.trimmed(), Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- TBasePELXUpdate

TBasePELXUpdate::TBasePELXUpdate(QObject* aParent) : QThread(aParent), FBaseURL(UpdateSourceURL())
{
    static const bool routineAdded = [] {
        qAddPostRoutine(StopUpdateThreadsAtProgramEnd);
        return true;
    }();
    Q_UNUSED(routineAdded);
    UpdateThreads().insert(this);
}

TBasePELXUpdate::~TBasePELXUpdate()
{
    UpdateThreads().erase(this);
}

QStringList TBasePELXUpdate::ErrorMsgs() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FErrorMsgs;
}

QString TBasePELXUpdate::StatusMsg() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FStatusMsg;
}

void TBasePELXUpdate::SetupWebUpdate()
{
    FCancelDownload = false;
    FDownloadCancelled = false;
    FErrorCode = 0;
    std::lock_guard<std::mutex> guard(FLock);
    FErrorMsgs.clear();
}

void TBasePELXUpdate::StatusUpdate(const QString& aText, int aStatusCode, int aErrCode)
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        FStatusMsg = aText;
        if (aErrCode > 0)
            FErrorMsgs << aText;
    }
    FStatusCode = aStatusCode;
    FStatusErrorCode = aErrCode;
    if (aErrCode > 0 && FErrorCode == 0)
        FErrorCode = aErrCode;
    TraceText(u"WebUpdate status %1 (%2): %3"_s.arg(aStatusCode).arg(aErrCode).arg(aText));
    if (FOnStatusUpdate)
        Post([this, aText, aStatusCode, aErrCode] { FOnStatusUpdate(this, aText, aStatusCode, aErrCode); });
}

void TBasePELXUpdate::Post(std::function<void()> aCall)
{
    // The thread object lives on the window thread; the call runs there,
    // and only while the event context (when one was given) still exists.
    // Calls still queued when the thread object goes are dropped with it.
    const bool hasContext = FHasEventContext;
    QMetaObject::invokeMethod(
        this,
        [this, hasContext, call = std::move(aCall)] {
            if (!hasContext || FEventContext)
                call();
        },
        Qt::QueuedConnection);
}

bool TBasePELXUpdate::HttpGet(const QString& aURL, qint64 aMaxSize, const std::function<bool(const QByteArray&)>& aSink,
                              const std::function<void(qint64, qint64)>& aProgress)
{
    if (FCancelDownload)
    {
        FDownloadCancelled = true;
        StatusUpdate(u"Download Cancelled"_s, wusCancelled, wueNone);
        return false;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(aURL)};
    PrepareRemotingRequest(request);
    const int timeout = request.transferTimeout();
    // A redirect may not leave https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    qint64 received = 0;
    int failCode = wueNone;
    QString failText;
    bool cancelled = false;
    const auto httpStatus = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };

    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray data = reply->readAll();
        if (failCode != wueNone || cancelled || httpStatus() >= 300)
            return;
        received += data.size();
        if (received > aMaxSize)
        {
            failCode = wueTooLarge;
            failText = u"%1 sent more than the %2 bytes expected."_s.arg(aURL).arg(aMaxSize);
            reply->abort();
            return;
        }
        if (aSink && !aSink(data))
        {
            failCode = wueWrite;
            failText = u"The update could not be written to disk."_s;
            reply->abort();
        }
    });
    if (aProgress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 aPos, qint64) {
            if (failCode == wueNone && !cancelled)
                aProgress(std::min(aPos, aMaxSize), aMaxSize);
        });
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (FCancelDownload && !cancelled && !reply->isFinished())
        {
            cancelled = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    poll.start();
    if (!reply->isFinished())
        loop.exec();
    poll.stop();

    const QNetworkReply::NetworkError error = reply->error();
    const int status = httpStatus();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QString errorText = reply->errorString();
    delete reply;

    if (cancelled || (FCancelDownload && failCode == wueNone && error != QNetworkReply::NoError))
    {
        FDownloadCancelled = true;
        StatusUpdate(u"Download Cancelled"_s, wusCancelled, wueNone);
        return false;
    }
    if (failCode != wueNone)
    {
        StatusUpdate(failText, wusError, failCode);
        return false;
    }
    if (status >= 300)
    {
        StatusUpdate(u"%1 answered %2 %3."_s.arg(aURL).arg(status).arg(reason).trimmed(), wusError, wueHttpStatus);
        return false;
    }
    if (error == QNetworkReply::OperationCanceledError)
    {
        StatusUpdate(u"No answer from %1 within %2 seconds."_s.arg(QUrl(aURL).host()).arg(timeout / 1000.0), wusError,
                     wueTimeout);
        return false;
    }
    if (error != QNetworkReply::NoError)
    {
        StatusUpdate(errorText, wusError, wueConnection);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- TCheckForPELXUpdate

TCheckForPELXUpdate::TCheckForPELXUpdate(QObject* aParent)
    : TBasePELXUpdate(aParent), FProgramVersion(QStringLiteral(PELX_VERSION_TEXT))
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

bool TCheckForPELXUpdate::AllowUpdate(const TUpdateControlFile& aFile) const
{
    if (FForceUpdate)
        return true;
    const TDateTime fileDate = FProgramFileDate >= 0 ? FProgramFileDate : GetProgramFileDate();
    return StatesAllowUpdate(aFile.StateLines, FStates, static_cast<int>(std::floor(fileDate)));
}

void TCheckForPELXUpdate::run()
{
    SetupWebUpdate();
    FNewVersionAvailable = false;
    FErrorOccurred = false;
    TUpdateCheckResult result;
    if (FBaseURL.isEmpty())
    {
        StatusUpdate(u"No update source is configured for this installation."_s, wusError, wueNotConfigured);
        FErrorOccurred = true;
    }
    else
    {
        const QString url = UpdateFileURL(FBaseURL, UpdateControlFileName(GetProgramFileName()));
        StatusUpdate(u"Connecting to %1"_s.arg(url), wusConnecting, wueNone);
        QByteArray body;
        if (!HttpGet(url, MaxUpdateControlFileSize,
                     [&body](const QByteArray& aData) {
                         body += aData;
                         return true;
                     },
                     {}))
        {
            TraceText(u"WebUpdate.StartConnection - ERROR"_s);
            FErrorOccurred = true;
        }
        else
        {
            TUpdateControlFile file;
            QString error;
            if (!TUpdateControlFile::Parse(body, file, error))
                StatusUpdate(error, wusError, wueMalformed);
            else
            {
                StatusUpdate(u"Update description received: version %1"_s.arg(file.Version), wusControlFile, wueNone);
                const bool newer = CompareVersions(file.Version, FProgramVersion) > 0;
                FNewVersionAvailable = newer && AllowUpdate(file);
                if (FNewVersionAvailable)
                {
                    StatusUpdate(u"New version %1 available"_s.arg(file.Version), wusNewVersion, wueNone);
                    result.ControlFile = file;
                }
                else
                    StatusUpdate(u"No new version available"_s, wusNoNewVersion, wueNone);
            }
            FErrorOccurred = FErrorCode > 0;
        }
    }
    result.NewVersionAvailable = FNewVersionAvailable && !FErrorOccurred;
    result.ErrorOccurred = FErrorOccurred;
    result.DownloadCancelled = FDownloadCancelled;
    result.ErrorMsgs = ErrorMsgs();
    if (FOnAfterCheckForUpdate)
        Post([this, result] { FOnAfterCheckForUpdate(this, result); });
}

// ---------------------------------------------------------------- TDownlaodPELXUpdate

QString UpdateDownloadFolder()
{
    return GetLocalAppDataMakerFolder() + u"Updates/"_s;
}

QByteArray FileSHA256(const QString& aFileName)
{
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

TDownlaodPELXUpdate::TDownlaodPELXUpdate(const TUpdateControlFile& aControlFile, QObject* aParent)
    : TBasePELXUpdate(aParent), FControlFile(aControlFile)
{}

TDownlaodPELXUpdate::~TDownlaodPELXUpdate()
{
    CancelDownload();
    wait();
}

void TDownlaodPELXUpdate::run()
{
    SetupWebUpdate();
    FPos = 0;
    FSize = FControlFile.Size;
    const QString folder = FDownloadFolder.isEmpty() ? UpdateDownloadFolder() : FDownloadFolder;
    FFileName = QDir(folder).filePath(FControlFile.Installer);
    const QString url = UpdateFileURL(FBaseURL, FControlFile.Installer);

    bool ok = false;
    if (FBaseURL.isEmpty())
        StatusUpdate(u"No update source is configured for this installation."_s, wusError, wueNotConfigured);
    else if (!QDir().mkpath(folder) ||
             !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        StatusUpdate(u"The folder \"%1\" cannot be made for the update."_s.arg(folder), wusError, wueWrite);
    else
    {
        QFile::remove(FFileName);
        QFile file(FFileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            StatusUpdate(u"\"%1\" cannot be written: %2"_s.arg(FFileName, file.errorString()), wusError, wueWrite);
        else
        {
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            StatusUpdate(u"Downloading %1"_s.arg(url), wusDownloading, wueNone);
            ok = HttpGet(
                url, FControlFile.Size,
                [&file, &hash](const QByteArray& aData) {
                    hash.addData(aData);
                    return file.write(aData) == aData.size();
                },
                [this](qint64 aPos, qint64 aSize) {
                    FPos = aPos;
                    if (FOnDownloadProgress)
                        Post([this, aPos, aSize] { FOnDownloadProgress(this, aPos, aSize); });
                });
            if (ok && !file.flush())
            {
                StatusUpdate(u"\"%1\" cannot be written: %2"_s.arg(FFileName, file.errorString()), wusError, wueWrite);
                ok = false;
            }
            file.close();
            if (ok && hash.result() != FControlFile.SHA256)
            {
                StatusUpdate(u"The downloaded installer does not match the update description and was deleted."_s,
                             wusError, wueChecksum);
                ok = false;
            }
            if (!ok)
                QFile::remove(FFileName);
        }
    }
    if (ok)
    {
        StatusUpdate(u"Update downloaded: %1"_s.arg(FControlFile.Installer), wusDownloaded, wueNone);
        if (FOnFileDownloaded)
        {
            const QString name = FFileName;
            Post([this, name] { FOnFileDownloaded(this, name); });
        }
    }
    if ((!ErrorMsgs().isEmpty() || FCancelDownload) && FOnDownloadFailure)
        Post([this] { FOnDownloadFailure(this); });
}

// ---------------------------------------------------------------- decisions of the window

int DownloadProgressPercent(qint64 aPos, qint64 aSize)
{
    if (aSize <= 10000 || aPos <= 0)
        return 0;
    const double percent = static_cast<double>(aPos) / static_cast<double>(aSize) * 100.0;
    return static_cast<int>(std::min(100.0, std::floor(percent)));
}

QString InstallerTempName(const QString& aFileName)
{
    const QFileInfo info(aFileName);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    return info.path() + QLatin1Char('/') + name + u"_Temp"_s + ext;
}

// ---------------------------------------------------------------- TfrmPELXUpdater

struct TfrmPELXUpdater::TStatusRow
{
    int Number = 0;
    int StatusID = 0;
    QString Message;
    int ErrorCode = 0;
};

struct TfrmPELXUpdater::TErrorRow
{
    int Number = 0;
    QString Error;
};

namespace {

std::function<void(TfrmPELXUpdater&)>& ShowModalHandler()
{
    static std::function<void(TfrmPELXUpdater&)> handler;
    return handler;
}

std::function<void()>& TerminateProgramHandler()
{
    static std::function<void()> handler;
    return handler;
}

TfrmPELXUpdater::TTestSettings& TestSettings()
{
    static TfrmPELXUpdater::TTestSettings settings;
    return settings;
}

QPushButton* MakeButton(QWidget* aParent, const QString& aName, const QString& aCaption)
{
    auto* button = new QPushButton(aCaption, aParent);
    button->setObjectName(aName);
    button->setFixedWidth(120);
    return button;
}

}   // namespace

void TfrmPELXUpdater::SetShowModalHandler(std::function<void(TfrmPELXUpdater&)> aHandler)
{
    ShowModalHandler() = std::move(aHandler);
}

void TfrmPELXUpdater::SetTerminateProgramHandler(std::function<void()> aHandler)
{
    TerminateProgramHandler() = std::move(aHandler);
}

void TfrmPELXUpdater::SetTestSettings(const TTestSettings& aSettings)
{
    TestSettings() = aSettings;
}

QString TfrmPELXUpdater::ClassDescription()
{
    return u"This will check the Internet to determine if a new update is available for PELX.  (An Internet "
           "connection is required)."_s;
}

TfrmPELXUpdater::TfrmPELXUpdater(QWidget* AOwner) : TPELXBaseForm(AOwner, u"frmPELXUpdater"_s)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsDialog);
    setWindowTitle(u"%1 Updates"_s.arg(EditionShortName));
    FSetupUpdates = GetConfigAs<TSetupUpdates>(u"Updates"_s);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    lctrlMain = new TLayoutControl(this);
    lctrlMain->setObjectName(u"lctrlMain"_s);
    outer->addWidget(lctrlMain);
    QBoxLayout* content = lctrlMain->ContentLayout();

    auto* statusRow = new QWidget(lctrlMain);
    auto* statusLayout = new QHBoxLayout(statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    lliStatus = new QLabel(u"Status"_s, statusRow);
    lliStatus->setObjectName(u"lliStatus"_s);
    QFont bold = lliStatus->font();
    bold.setBold(true);
    lliStatus->setFont(bold);
    lblStatus = new QLabel(u"Starting..."_s, statusRow);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setWordWrap(true);
    lblStatus->setMinimumWidth(300);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLayout->addWidget(lliStatus, 0, Qt::AlignTop);
    statusLayout->addWidget(lblStatus, 1);
    content->addWidget(statusRow);

    prgDownloads = new QProgressBar(lctrlMain);
    prgDownloads->setObjectName(u"prgDownloads"_s);
    prgDownloads->setRange(0, 100);
    prgDownloads->setVisible(false);
    content->addWidget(prgDownloads);

    FErrorRows = new TColumnModel<TErrorRow>(
        {NumberColumn<TErrorRow>(u"#"_s, &TErrorRow::Number), TextColumn<TErrorRow>(u"Error"_s, &TErrorRow::Error)},
        this);
    tvwErrors = new QTableView(lctrlMain);
    tvwErrors->setObjectName(u"tvwErrors"_s);
    tvwErrors->setModel(FErrorRows);
    tvwErrors->verticalHeader()->hide();
    tvwErrors->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tvwErrors->horizontalHeader()->setStretchLastSection(true);
    tvwErrors->setMinimumWidth(500);
    tvwErrors->setWordWrap(true);
    tvwErrors->setMinimumHeight(90);
    tvwErrors->setVisible(false);
    content->addWidget(tvwErrors);

    FStatusRows = new TColumnModel<TStatusRow>({NumberColumn<TStatusRow>(u"#"_s, &TStatusRow::Number),
                                                NumberColumn<TStatusRow>(u"Status ID"_s, &TStatusRow::StatusID),
                                                TextColumn<TStatusRow>(u"Message"_s, &TStatusRow::Message),
                                                Column<TStatusRow>(u"Error Code"_s,
                                                                   [](const TStatusRow& r) {
                                                                       return r.ErrorCode > 0
                                                                                  ? QString::number(r.ErrorCode)
                                                                                  : QString();
                                                                   })},
                                               this);
    tvwStatus = new QTableView(lctrlMain);
    tvwStatus->setObjectName(u"tvwStatus"_s);
    tvwStatus->setModel(FStatusRows);
    tvwStatus->verticalHeader()->hide();
    tvwStatus->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvwStatus->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    tvwStatus->setWordWrap(false);
    tvwStatus->setMinimumWidth(600);
    tvwStatus->setMinimumHeight(120);
    tvwStatus->setContextMenuPolicy(Qt::CustomContextMenu);
    tvwStatus->setVisible(false);
    pmStatus = new QMenu(this);
    pmStatus->setObjectName(u"pmStatus"_s);
    QAction* copy = pmStatus->addAction(u"Copy to Clipboard"_s);
    copy->setObjectName(u"actCopyToClipboard"_s);
    connect(copy, &QAction::triggered, this, [this] { CopyStatusToClipboard(); });
    connect(tvwStatus, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aPos) { pmStatus->popup(tvwStatus->viewport()->mapToGlobal(aPos)); });
    content->addWidget(tvwStatus);

    chkRestart = new QCheckBox(u"Restart %1 to complete the update process"_s.arg(EditionShortName), lctrlMain);
    chkRestart->setObjectName(u"chkRestart"_s);
    chkRestart->setVisible(false);
    content->addWidget(chkRestart);

    auto* buttons = new QWidget(lctrlMain);
    buttons->setObjectName(u"pnlButtons"_s);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    btnStatusLog = MakeButton(buttons, u"btnStatusLog"_s, u"Show Status Log"_s);
    btnDownload = MakeButton(buttons, u"btnDownload"_s, u"&Download Update"_s);
    btnCancel = MakeButton(buttons, u"btnCancel"_s, u"C&ancel"_s);
    btnRunInstaller = MakeButton(buttons, u"btnRunInstaller"_s, u"&Run Installer"_s);
    btnClose = MakeButton(buttons, u"btnClose"_s, u"&Close"_s);
    buttonRow->addWidget(btnStatusLog);
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnDownload);
    buttonRow->addWidget(btnCancel);
    buttonRow->addWidget(btnRunInstaller);
    buttonRow->addWidget(btnClose);
    content->addWidget(buttons);

    btnStatusLog->setVisible(false);
    btnDownload->setVisible(false);
    btnCancel->setVisible(false);
    btnRunInstaller->setVisible(false);
    btnClose->setEnabled(false);

    connect(btnStatusLog, &QPushButton::clicked, this, [this] { ToggleStatusLog(); });
    connect(btnDownload, &QPushButton::clicked, this, &TfrmPELXUpdater::DownloadUpdate);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPELXUpdater::CancelDownloadClick);
    connect(btnRunInstaller, &QPushButton::clicked, this, &TfrmPELXUpdater::RunInstaller);
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });

    tmrUpdateSize = new QTimer(this);
    tmrUpdateSize->setObjectName(u"tmrUpdateSize"_s);
    tmrUpdateSize->setSingleShot(true);
    tmrUpdateSize->setInterval(10);
    connect(tmrUpdateSize, &QTimer::timeout, this, [this] { UpdateSize(); });
    RequestResize();
}

TfrmPELXUpdater::~TfrmPELXUpdater()
{
    // The download thread's destructor stops it and waits; its queued calls
    // go with it.
    delete FDownloadUpdate;
    FDownloadUpdate = nullptr;
}

QString TfrmPELXUpdater::StatusText() const
{
    return lblStatus->text();
}

QStringList TfrmPELXUpdater::StatusRows() const
{
    QStringList rows;
    for (const TStatusRow& r : FStatusRows->Rows())
        rows << u"%1|%2|%3|%4"_s.arg(r.Number)
                    .arg(r.StatusID)
                    .arg(r.Message, r.ErrorCode > 0 ? QString::number(r.ErrorCode) : QString());
    return rows;
}

QStringList TfrmPELXUpdater::ErrorRows() const
{
    QStringList rows;
    for (const TErrorRow& r : FErrorRows->Rows())
        rows << u"%1|%2"_s.arg(r.Number).arg(r.Error);
    return rows;
}

void TfrmPELXUpdater::SetStatus(const QString& aText)
{
    lblStatus->setText(aText);
    RequestResize();
}

void TfrmPELXUpdater::RequestResize()
{
    tmrUpdateSize->start();
}

void TfrmPELXUpdater::UpdateSize()
{
    // The layout's natural size; at least 425 pixels wide. The frame (the
    // caption) is the window system's, outside the client size.
    layout()->activate();
    const QSize natural = sizeHint();
    resize(std::max(425, natural.width()), natural.height());
}

void TfrmPELXUpdater::ShowWindowModal()
{
    if (ShowModalHandler())
    {
        ShowModalHandler()(*this);
        return;
    }
    QPointer<TfrmPELXUpdater> self(this);
    if (isVisible())
        hide();
    ShowModal();
    // Closing frees the window (possibly already inside the modal loop).
    if (self && !self->isVisible())
        self->deleteLater();
}

void TfrmPELXUpdater::CheckForUpdates(bool aForceUpdate)
{
    SetStatus(u"Checking for updates..."_s);
    FShowWindowAlways = aForceUpdate;
    const TTestSettings& test = TestSettings();
    const QString baseURL = test.BaseURL.isEmpty() ? UpdateSourceURL() : test.BaseURL;
    if (baseURL.isEmpty())
    {
        // Nothing goes on the network without a configured update host.
        if (aForceUpdate)
            Ui().ShowMessage(u"No update source is configured for this installation."_s);
        close();
        return;
    }
    if (aForceUpdate)
        show();
    FStatusRows->Clear();

    auto* check = new TCheckForPELXUpdate();
    check->SetEventContext(this);
    check->SetBaseURL(baseURL);
    check->SetForceUpdate(aForceUpdate);
    if (FSetupUpdates)
        check->SetStates(FSetupUpdates->StateAbbrs().split(QLatin1Char(','), Qt::SkipEmptyParts));
    if (!test.ProgramVersion.isEmpty())
        check->SetProgramVersion(test.ProgramVersion);
    if (test.ProgramFileDate >= 0)
        check->SetProgramFileDate(test.ProgramFileDate);
    check->SetOnStatusUpdate([this](QObject* aSender, const QString& aText, int aCode, int aErr) {
        StatusUpdate(aSender, aText, aCode, aErr);
    });
    check->SetOnAfterCheckForUpdate(
        [this](QObject* aSender, const TUpdateCheckResult& aResult) { AfterCheckForUpdate(aSender, aResult); });
    check->start();
}

void TfrmPELXUpdater::StatusUpdate(QObject*, const QString& aText, int aStatusCode, int aErrCode)
{
    TStatusRow row;
    row.Number = FStatusRows->RowCount() + 1;
    row.StatusID = aStatusCode;
    row.Message = aText;
    row.ErrorCode = aErrCode;
    FStatusRows->Append(row);
    if (aErrCode > 0)
        FErrorOccurred = true;
    RequestResize();
}

void TfrmPELXUpdater::ShowErrors(const QStringList& aErrors)
{
    std::vector<TErrorRow> rows;
    for (const QString& e : aErrors)
        rows.push_back({static_cast<int>(rows.size()) + 1, e});
    FErrorRows->Reset(rows);
    tvwErrors->setVisible(!rows.empty());
    tvwErrors->resizeRowsToContents();
    RequestResize();
}

void TfrmPELXUpdater::AfterCheckForUpdate(QObject*, const TUpdateCheckResult& aResult)
{
    btnStatusLog->setVisible(FStatusRows->RowCount() > 0);
    btnClose->setEnabled(true);
    if (aResult.DownloadCancelled)
        SetStatus(u"Download Cancelled"_s);
    else if (FErrorOccurred || aResult.ErrorOccurred)
    {
        SetStatus(u"The following exception(s) occurred attempting to download the update information:"_s);
        ShowErrors(aResult.ErrorMsgs);
    }
    else
    {
        if (FSetupUpdates)
            FSetupUpdates->SetLastChecked(static_cast<int>(std::floor(Date())));
        if (aResult.NewVersionAvailable)
        {
            FControlFile = aResult.ControlFile;
            btnDownload->setVisible(true);
            SetStatus(u"There is a new version of %1"_s.arg(EditionShortName));
            ShowWindowModal();
            return;
        }
        if (FShowWindowAlways)
        {
            SetStatus(u"You have the most recent version of %1"_s.arg(EditionShortName));
            ShowWindowModal();
            return;
        }
        close();
        return;
    }
    // An error or a cancel: the agent who asked sees it in the window that
    // is already showing; an automatic check ends silently (its window was
    // never shown).
    if (!FShowWindowAlways)
        close();
}

void TfrmPELXUpdater::DownloadUpdate()
{
    if (FDownloadUpdate)
        return;
    FCancelDownload = false;
    FErrorOccurred = false;
    prgDownloads->setValue(0);
    SetStatus(u"Downloading update..."_s);
    tvwErrors->setVisible(false);
    btnDownload->setVisible(false);
    btnClose->setVisible(false);
    btnCancel->setVisible(true);
    btnCancel->setEnabled(true);
    prgDownloads->setVisible(true);
    FStatusRows->Clear();

    const TTestSettings& test = TestSettings();
    FDownloadUpdate = new TDownlaodPELXUpdate(FControlFile);
    FDownloadUpdate->SetEventContext(this);
    if (!test.BaseURL.isEmpty())
        FDownloadUpdate->SetBaseURL(test.BaseURL);
    if (!test.DownloadFolder.isEmpty())
        FDownloadUpdate->SetDownloadFolder(test.DownloadFolder);
    FDownloadUpdate->SetOnDownloadProgress(
        [this](QObject* aSender, qint64 aPos, qint64 aSize) { DownloadProgress(aSender, aPos, aSize); });
    FDownloadUpdate->SetOnFileDownloaded(
        [this](QObject* aSender, const QString& aName) { FileDownloaded(aSender, aName); });
    FDownloadUpdate->SetOnStatusUpdate([this](QObject* aSender, const QString& aText, int aCode, int aErr) {
        StatusUpdate(aSender, aText, aCode, aErr);
    });
    FDownloadUpdate->SetOnDownloadFailure([this](QObject* aSender) { DownloadFailure(aSender); });
    // Queued: the thread's last calls reach the window before its end.
    connect(
        FDownloadUpdate, &QThread::finished, this, [this] { DownloadThreadEnded(); }, Qt::QueuedConnection);
    if (FCancelDownload)
        FDownloadUpdate->CancelDownload();
    FDownloadUpdate->start();
    RequestResize();
}

void TfrmPELXUpdater::CancelDownloadClick()
{
    FCancelDownload = true;
    btnCancel->setEnabled(false);
    if (FDownloadUpdate)
        FDownloadUpdate->CancelDownload();
}

void TfrmPELXUpdater::DownloadProgress(QObject*, qint64 aPos, qint64 aSize)
{
    prgDownloads->setValue(DownloadProgressPercent(aPos, aSize));
}

void TfrmPELXUpdater::FileDownloaded(QObject*, const QString& aFileName)
{
    FInstallerFile = aFileName;
    prgDownloads->setVisible(false);
    btnCancel->setVisible(false);
    btnClose->setVisible(true);
    btnClose->setEnabled(true);
    btnDownload->setVisible(false);
    if (QFile::exists(FInstallerFile))
    {
        const QString moved = InstallerTempName(FInstallerFile);
        QFile::remove(moved);
        if (QFile::rename(FInstallerFile, moved))
            FInstallerFile = moved;
    }
    if (QFile::exists(FInstallerFile))
    {
        btnRunInstaller->setVisible(true);
        SetStatus(u"Update downloaded and ready to install."_s);
    }
    else
        SetStatus(u"Unable to locate updater."_s);
    chkRestart->setVisible(false);
    RequestResize();
}

void TfrmPELXUpdater::DownloadFailure(QObject* aSender)
{
    auto* thread = qobject_cast<TBasePELXUpdate*>(aSender);
    prgDownloads->setVisible(false);
    btnCancel->setVisible(false);
    btnClose->setVisible(true);
    btnClose->setEnabled(true);
    btnDownload->setVisible(true);
    btnDownload->setEnabled(true);
    const QStringList errors = thread ? thread->ErrorMsgs() : QStringList();
    if (thread && thread->DownloadCancelled())
        SetStatus(u"Download Cancelled"_s);
    else if (errors.isEmpty())
        SetStatus(u"An unknown problem occurred downloading the update."_s);
    else
    {
        SetStatus(u"The following error(s) occurred attempting to download the update:"_s);
        ShowErrors(errors);
    }
}

void TfrmPELXUpdater::DownloadThreadEnded()
{
    TDownlaodPELXUpdate* thread = FDownloadUpdate;
    FDownloadUpdate = nullptr;
    if (thread)
        thread->deleteLater();
    btnStatusLog->setVisible(FStatusRows->RowCount() > 0);
    if (FCloseASAP)
        close();
}

void TfrmPELXUpdater::RunInstaller()
{
    const bool exists = !FInstallerFile.isEmpty() && QFile::exists(FInstallerFile);
    // The installer runs only as the update description describes it.
    const bool verified =
        exists && !FControlFile.SHA256.isEmpty() && FileSHA256(FInstallerFile) == FControlFile.SHA256.toHex();
    if (!verified)
    {
        if (exists)
            QFile::remove(FInstallerFile);
        Ui().ShowError(QString(), u"Installer file not found.  Unable to continue."_s);
        btnRunInstaller->setVisible(false);
        return;
    }
    TUiQuestion question;
    question.Text =
        u"Running the installer will immediately close %1.  Do you wish to continue?"_s.arg(EditionShortName);
    question.Kind = mtWarning;
    question.Buttons = mbYes | mbCancel;
    if (Ui().MessageDlg(question) != mrYes)
        return;
    if (FOnDisconnectData)
        FOnDisconnectData(this);
    QFile::setPermissions(FInstallerFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!QProcess::startDetached(FInstallerFile, {}, QFileInfo(FInstallerFile).path()))
        Ui().ShowError(QString(), u"The installer \"%1\" could not be started."_s.arg(FInstallerFile));
    if (TerminateProgramHandler())
        TerminateProgramHandler()();
    else
        QCoreApplication::exit(0);
}

void TfrmPELXUpdater::ToggleStatusLog()
{
    FStatusLogShown = !FStatusLogShown;
    tvwStatus->setVisible(FStatusLogShown);
    btnStatusLog->setText(FStatusLogShown ? u"Hide Status Log"_s : u"Show Status Log"_s);
    RequestResize();
}

void TfrmPELXUpdater::CopyStatusToClipboard()
{
    QStringList lines{u"#\tStatus ID\tMessage\tError Code"_s};
    for (const TStatusRow& r : FStatusRows->Rows())
        lines << u"%1\t%2\t%3\t%4"_s.arg(r.Number)
                     .arg(r.StatusID)
                     .arg(r.Message, r.ErrorCode > 0 ? QString::number(r.ErrorCode) : QString());
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void TfrmPELXUpdater::closeEvent(QCloseEvent* aEvent)
{
    if (FDownloadUpdate)
    {
        // The window closes when the download has stopped.
        aEvent->ignore();
        FCancelDownload = true;
        FCloseASAP = true;
        btnCancel->setEnabled(false);
        FDownloadUpdate->CancelDownload();
        return;
    }
    TPELXBaseForm::closeEvent(aEvent);
    if (aEvent->isAccepted())
        deleteLater();
}
