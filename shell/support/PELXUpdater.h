#pragma once
// Program update: the check for a newer version, the download of its
// installer and the update window.
//
// Where updates come from. The installation value "UpdateURL"
// (DefaultUpdateURL) names the update host; only an https:// address is
// used. With none (or another scheme) nothing goes on the network: the
// automatic check does nothing and "Check for Update" says "No update source
// is configured for this installation.". Certificate and host-name checks
// are always on, with the web-service channel's TLS rules and its read
// time-out (platform/remoting/TlsSettings.h); tests trust their own
// certificate authority through that seam, never by ignoring errors.
//
// The control file. GET <UpdateURL>/<program file's name without extension>
// ".INF" (for /opt/pelx/PELX: PELX.INF) returns the update description:
// UTF-8 text, at most 64 KB, in sections like an INI file. Blank lines and
// lines starting with ';' or '#' are skipped; text before the first section
// is an error.
//
//   [update]
//   Version=24.2.0.31                    up to four numbers joined by points
//   Installer=PELX-24.2.0.31-setup.run   a plain file name beside the control
//                                        file (letters, digits, '.', '-',
//                                        '_'; no folder, not starting with '.')
//   Size=48213077                        the installer's size in bytes
//   SHA256=9f86d081884c7d65...           the installer's SHA-256, 64 hex digits
//
//   [states]
//   45000 CA;TX / pension tables of California and Texas
//   45100 ALL
//
// "update" must give all four keys (keys ignore case); an unknown key is
// ignored. Each "states" line: a day number (whole days since 30 December
// 1899), one blank, US state abbreviations separated by ';' or the word
// "ALL", optionally "/" and a comment. A new version is one whose Version
// is greater than the running program's, part by part.
//
// Who is offered the update. An unforced check offers a new version only
// when a "states" line qualifies: its day number is greater than the
// program file's date (day number) and its list holds "ALL" or one of the
// agent's states (compared ignoring case). A forced check ("Check for
// Update") offers any newer version.
//
// The installer. GET <UpdateURL>/<Installer> is written into the folder
// "Updates" below the user's local maker folder (owner-only), hashed while
// it arrives; a body longer than Size, or whose SHA-256 differs from the
// control file's, is refused and deleted. It is an executable that the
// program starts detached (made executable for its owner), without
// arguments, after the agent confirms; the program then disconnects its
// data and ends. Before it is started its SHA-256 is checked again.
//
// Threads. The check and the download run on worker threads (QThread, each
// with its own network access and event loop); they touch no window and
// report only by queued calls to the window thread (the event context,
// normally the update window); a call whose context is gone is dropped.
// Cancelling is a flag the window sets on the thread.
#include "core/types/DateTime.h"
#include "shell/forms/PELXBaseForm.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class TLayoutControl;
class TSetupUpdates;
template <class Row>
class TColumnModel;

// ---------------------------------------------------------------- control file

inline constexpr qint64 MaxUpdateControlFileSize = 64 * 1024;

struct TUpdateControlFile
{
    QString Version;
    QString Installer;
    qint64 Size = 0;
    QByteArray SHA256;        // 32 bytes
    QStringList StateLines;   // the lines of "states" as written (trimmed)

    // Reads aText; false with a message naming the fault for a text that is
    // not a complete description. Never raises.
    static bool Parse(const QByteArray& aText, TUpdateControlFile& aFile, QString& aError);
};

// The control file's name for a program file: its name with the extension
// replaced by ".INF" ("/opt/pelx/PELX" gives "PELX.INF").
QString UpdateControlFileName(const QString& aProgramFile);
// The update host when it is usable: DefaultUpdateURL() when it is an
// https:// address with a host; empty otherwise.
QString UpdateSourceURL();
// aBase and aFileName joined by exactly one '/'.
QString UpdateFileURL(const QString& aBase, const QString& aFileName);

// Compares dotted versions part by part as numbers (missing parts are 0,
// text after the digits of a part is ignored): <0, 0, >0.
int CompareVersions(const QString& aLeft, const QString& aRight);
// True when a line of aStateLines qualifies (see above) for aStates
// (abbreviations; empty ones never match) and a program file dated
// aProgramFileDay.
bool StatesAllowUpdate(const QStringList& aStateLines, const QStringList& aStates, int aProgramFileDay);

// The status codes of the status events, and the error codes (0: none).
enum TWebUpdateStatusCode
{
    wusConnecting = 1,     // asking for the control file
    wusControlFile = 2,    // control file received and read
    wusNewVersion = 3,     // a new version is offered
    wusNoNewVersion = 4,   // nothing newer (or not for the agent's states)
    wusDownloading = 5,    // asking for the installer
    wusDownloaded = 6,     // installer received and verified
    wusCancelled = 7,      // the download stopped on request
    wusError = 8,          // see the error code
};
enum TWebUpdateErrorCode
{
    wueNone = 0,
    wueNotConfigured = 1,   // no usable update host
    wueConnection = 2,      // network or TLS failure (text from the network)
    wueTimeout = 3,         // nothing read within the read time-out
    wueHttpStatus = 4,      // the host answered with an error status
    wueMalformed = 5,       // the control file is not a valid description
    wueTooLarge = 6,        // more bytes than allowed
    wueWrite = 7,           // the installer could not be written
    wueChecksum = 8,        // the installer's SHA-256 differs
};

// ---------------------------------------------------------------- worker threads

using TWebUpdateStatus = std::function<void(QObject* Sender, const QString& StatusStr, int StatusCode, int ErrCode)>;
using TUpdateNotifyEvent = std::function<void(QObject* Sender)>;
using TDownloadProgressEvent = std::function<void(QObject* Sender, qint64 aPos, qint64 aSize)>;
using TFileDownloadedEvent = std::function<void(QObject* Sender, const QString& aFileName)>;

class TBasePELXUpdate : public QThread
{
    Q_OBJECT
public:
    explicit TBasePELXUpdate(QObject* aParent = nullptr);
    ~TBasePELXUpdate() override;

    // The object queued calls go to (the window); the application when
    // none is set. Set before start.
    void SetEventContext(QObject* aContext)
    {
        FEventContext = aContext;
        FHasEventContext = aContext != nullptr;
    }
    // The update host (UpdateSourceURL() unless set).
    const QString& BaseURL() const { return FBaseURL; }
    void SetBaseURL(const QString& aValue) { FBaseURL = aValue; }

    const TWebUpdateStatus& OnStatusUpdate() const { return FOnStatusUpdate; }
    void SetOnStatusUpdate(TWebUpdateStatus aEvent) { FOnStatusUpdate = std::move(aEvent); }

    // Asks the running work to stop (any thread).
    void CancelDownload() { FCancelDownload = true; }
    bool CancelRequested() const { return FCancelDownload; }
    // The work stopped because cancel was asked.
    bool DownloadCancelled() const { return FDownloadCancelled; }
    // The first error code reported, and every error text, in order.
    // Read them after the thread ended (or from its events).
    int ErrorCode() const { return FErrorCode; }
    QStringList ErrorMsgs() const;
    QString StatusMsg() const;
    int StatusCode() const { return FStatusCode; }
    int StatusErrorCode() const { return FStatusErrorCode; }

protected:
    // Prepares a run: clears the cancel flag (as the set-up of the update
    // component does) and the errors.
    virtual void SetupWebUpdate();
    // Records a status (and an error when aErrCode > 0) and queues
    // OnStatusUpdate on the window thread.
    void StatusUpdate(const QString& aText, int aStatusCode, int aErrCode);
    // Queues aCall on the event context's thread.
    void Post(std::function<void()> aCall);

    // A GET of aURL on this thread: the body goes to aSink piece by piece
    // (false from aSink stops with the error it set); aMaxSize caps the
    // body. Reports its failures as status errors and returns false.
    bool HttpGet(const QString& aURL, qint64 aMaxSize, const std::function<bool(const QByteArray&)>& aSink,
                 const std::function<void(qint64, qint64)>& aProgress);

    // Read on the window thread only; the worker reads FHasEventContext.
    QPointer<QObject> FEventContext;
    bool FHasEventContext = false;
    QString FBaseURL;
    TWebUpdateStatus FOnStatusUpdate;
    mutable std::mutex FLock;   // guards the texts below
    QString FStatusMsg;
    std::atomic<int> FStatusCode{0};
    std::atomic<int> FStatusErrorCode{0};
    std::atomic<int> FErrorCode{0};
    QStringList FErrorMsgs;
    std::atomic<bool> FCancelDownload{false};
    std::atomic<bool> FDownloadCancelled{false};
};

// What a check found, handed to the window's after-check handler.
struct TUpdateCheckResult
{
    bool NewVersionAvailable = false;
    bool ErrorOccurred = false;
    bool DownloadCancelled = false;
    QStringList ErrorMsgs;
    TUpdateControlFile ControlFile;   // valid when NewVersionAvailable
};
using TAfterCheckEvent = std::function<void(QObject* Sender, const TUpdateCheckResult& aResult)>;

// Fetches the control file and decides whether a new version is offered.
// Frees itself when it ends (start it and let go).
class TCheckForPELXUpdate : public TBasePELXUpdate
{
    Q_OBJECT
public:
    explicit TCheckForPELXUpdate(QObject* aParent = nullptr);

    bool ForceUpdate() const { return FForceUpdate; }
    void SetForceUpdate(bool aValue) { FForceUpdate = aValue; }
    const QStringList& States() const { return FStates; }
    void SetStates(const QStringList& aValue) { FStates = aValue; }
    // The running program's version (the build's unless set) and the program
    // file's date (GetProgramFileDate unless set).
    void SetProgramVersion(const QString& aValue) { FProgramVersion = aValue; }
    void SetProgramFileDate(TDateTime aValue) { FProgramFileDate = aValue; }
    const TAfterCheckEvent& OnAfterCheckForUpdate() const { return FOnAfterCheckForUpdate; }
    void SetOnAfterCheckForUpdate(TAfterCheckEvent aEvent) { FOnAfterCheckForUpdate = std::move(aEvent); }

    // The state filter: whether the update the control file describes may
    // be offered (always with ForceUpdate).
    bool AllowUpdate(const TUpdateControlFile& aFile) const;

protected:
    void run() override;

private:
    bool FErrorOccurred = false;
    TAfterCheckEvent FOnAfterCheckForUpdate;
    bool FNewVersionAvailable = false;
    QStringList FStates;
    bool FForceUpdate = false;
    QString FProgramVersion;
    TDateTime FProgramFileDate = -1;
};

// Downloads the installer the control file names. Does not free itself:
// the window keeps it until its finished signal.
class TDownlaodPELXUpdate : public TBasePELXUpdate
{
    Q_OBJECT
public:
    explicit TDownlaodPELXUpdate(const TUpdateControlFile& aControlFile, QObject* aParent = nullptr);
    // Asks the work to stop and waits for it.
    ~TDownlaodPELXUpdate() override;

    // The folder the installer is written to (UpdateDownloadFolder() unless
    // set).
    void SetDownloadFolder(const QString& aValue) { FDownloadFolder = aValue; }
    const QString& FileName() const { return FFileName; }

    void SetOnDownloadProgress(TDownloadProgressEvent aEvent) { FOnDownloadProgress = std::move(aEvent); }
    void SetOnFileDownloaded(TFileDownloadedEvent aEvent) { FOnFileDownloaded = std::move(aEvent); }
    void SetOnDownloadFailure(TUpdateNotifyEvent aEvent) { FOnDownloadFailure = std::move(aEvent); }

protected:
    void run() override;

private:
    TUpdateControlFile FControlFile;
    QString FDownloadFolder;
    std::atomic<qint64> FPos{0};
    std::atomic<qint64> FSize{0};
    QString FFileName;
    TDownloadProgressEvent FOnDownloadProgress;
    TFileDownloadedEvent FOnFileDownloaded;
    TUpdateNotifyEvent FOnDownloadFailure;
};

// GetLocalAppDataMakerFolder() + "Updates/".
QString UpdateDownloadFolder();
// The lower-case hexadecimal SHA-256 of a file; empty when it cannot be
// read.
QByteArray FileSHA256(const QString& aFileName);

// ---------------------------------------------------------------- decisions of the window

// The progress bar's position: aPos / aSize x 100 when aSize is above
// 10,000 bytes, else 0; within 0..100.
int DownloadProgressPercent(qint64 aPos, qint64 aSize);
// Where a downloaded installer is moved: its folder + its file name (with
// extension) + "_Temp" + its extension ("/u/Setup.run" gives
// "/u/Setup.run_Temp.run").
QString InstallerTempName(const QString& aFileName);

// ---------------------------------------------------------------- the update window

class TfrmPELXUpdater : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmPELXUpdater(QWidget* AOwner = nullptr);
    ~TfrmPELXUpdater() override;

    // "This will check the Internet ..." (the command's description).
    static QString ClassDescription();

    // Starts a check. aForceUpdate: the agent asked for it (the window shows
    // at once, and also reports "the most recent version"); otherwise the
    // window shows only when a new version is offered and closes silently
    // else. With no usable update host: forced, the message "No update
    // source is configured for this installation."; either way the window
    // closes.
    void CheckForUpdates(bool aForceUpdate);

    // Set by the main window: saves the agent settings and closes the
    // database before the installer starts.
    void SetOnDisconnectData(TUpdateNotifyEvent aEvent) { FOnDisconnectData = std::move(aEvent); }

    // Test seams: how the window is shown modally (ShowModal unless set; a
    // test shows it without a nested loop) and how the program ends after
    // the installer started (the application's exit with code 0 unless
    // set).
    static void SetShowModalHandler(std::function<void(TfrmPELXUpdater&)> aHandler);
    static void SetTerminateProgramHandler(std::function<void()> aHandler);
    // Test seams for the check and download threads: the update host, the
    // program's version and file date, the download folder. Empty or
    // negative values keep the program's own.
    struct TTestSettings
    {
        QString BaseURL;
        QString ProgramVersion;
        TDateTime ProgramFileDate = -1;
        QString DownloadFolder;
    };
    static void SetTestSettings(const TTestSettings& aSettings);

    // For tests and the sizing: the state of the window.
    QString StatusText() const;
    bool DownloadRunning() const { return FDownloadUpdate != nullptr; }
    const QString& InstallerFile() const { return FInstallerFile; }
    bool ErrorOccurred() const { return FErrorOccurred; }
    QStringList StatusRows() const;   // "#|Status ID|Message|Error Code"
    QStringList ErrorRows() const;    // "#|Error"

public slots:
    void DownloadUpdate();
    void CancelDownloadClick();
    void RunInstaller();

protected:
    void closeEvent(QCloseEvent* aEvent) override;

private:
    struct TStatusRow;
    struct TErrorRow;

    void SetStatus(const QString& aText);
    void StatusUpdate(QObject* Sender, const QString& aText, int aStatusCode, int aErrCode);
    void AfterCheckForUpdate(QObject* Sender, const TUpdateCheckResult& aResult);
    void DownloadProgress(QObject* Sender, qint64 aPos, qint64 aSize);
    void FileDownloaded(QObject* Sender, const QString& aFileName);
    void DownloadFailure(QObject* Sender);
    void DownloadThreadEnded();
    void ShowErrors(const QStringList& aErrors);
    void ToggleStatusLog();
    void CopyStatusToClipboard();
    void RequestResize();
    void UpdateSize();
    void ShowWindowModal();

    QLabel* lliStatus = nullptr;   // "Status" caption
    QLabel* lblStatus = nullptr;
    QTableView* tvwStatus = nullptr;
    QTableView* tvwErrors = nullptr;
    QProgressBar* prgDownloads = nullptr;
    QCheckBox* chkRestart = nullptr;
    QPushButton* btnDownload = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnRunInstaller = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnStatusLog = nullptr;
    QMenu* pmStatus = nullptr;
    QTimer* tmrUpdateSize = nullptr;
    TLayoutControl* lctrlMain = nullptr;
    TColumnModel<TStatusRow>* FStatusRows = nullptr;
    TColumnModel<TErrorRow>* FErrorRows = nullptr;

    bool FShowWindowAlways = false;
    TSetupUpdates* FSetupUpdates = nullptr;
    TDownlaodPELXUpdate* FDownloadUpdate = nullptr;
    bool FCancelDownload = false;
    bool FErrorOccurred = false;
    bool FCloseASAP = false;
    QString FInstallerFile;
    TUpdateNotifyEvent FOnDisconnectData;
    TUpdateControlFile FControlFile;
    bool FStatusLogShown = false;
};
