#pragma once
// "About PELX": what support staff ask for. The program's
// name, file, date and version; the computer (name, free disk space of the
// client database's drive, user, processor, memory, monitors, operating
// system, OpenGL); the database connection; the data files' dates and the
// versions of the libraries really in use; the command line; the program
// versions recorded in the client database; the latest-changes file.
//
//     TfrmAboutPELX about(mainWindow, &dbAccess);
//     about.SetDBInfo(dbAccess.DatabasePath());
//     about.SetReportFileUpdated(reportsDate);
//     about.UpdateControls();
//     ShowModalDimmed(&about);
//
// Every value reads "Pending..." and the groups are disabled until
// UpdateControls has run.
#include "core/types/DateTime.h"
#include "shell/forms/PELXBaseForm.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TAppVersions;
class TDBAccess;
struct TAppVersionRow;
template <class Row>
class TColumnModel;

// One monitor as the about box describes it.
struct TMonitorInfo
{
    int Width = 0;
    int Height = 0;
    int PixelsPerInch = 96;
    bool Primary = false;
};
// Where the monitors come from: the screens of the desktop unless replaced
// (tests). Returns the source in use before; an empty one brings back the
// desktop's.
using TMonitorSource = std::function<std::vector<TMonitorInfo>()>;
TMonitorSource SetAboutMonitorSource(TMonitorSource aSource);
std::vector<TMonitorInfo> AboutMonitors();

// One monitor: "%d x %d"; more: "Monitor Count %d" and for each monitor
// "\r#%d%s: %d x %d" (number from 1, " (Primary) " for the primary one).
QString MonitorInformationText(const std::vector<TMonitorInfo>& aMonitors);
// One line per argument, "#%d: %s", numbered from 0 (the program itself).
QStringList CommandLineLines(const QStringList& aArguments);
// The bytes free to this user on the file system that holds aPath (or its
// nearest existing folder), as FormatByteSize text; "N/A" when there is
// none.
QString AvailableDiskSpaceText(const QString& aPath);
// The OpenGL version of a double-buffered context with 24 colour bits,
// made current on an offscreen surface and released again; "N/A" when any
// step fails. Each step is handed to the OpenGL log (SetAboutOpenGLLog).
QString OpenGLVersionText();
using TOpenGLLogProc = std::function<void(const QString& aStep)>;
void SetAboutOpenGLLog(TOpenGLLogProc aLog);
// The versions of what the program is built on, read at run time.
QString EditorControlsVersionText();
QString ChartingVersionText();
QString ReportVersionText();
// The short date of a data file's update; "N/A" for none (0 or below).
QString FileUpdatedText(TDateTime aDate);
// The installation's web site and support address; empty hides them.
QString AboutWebSiteAddress();
QString AboutSupportAddress();

// A group of the about box whose caption button shows or hides it.
class TAboutGroup : public QWidget
{
    Q_OBJECT
public:
    TAboutGroup(const QString& aName, const QString& aCaption, bool aExpanded, QWidget* aParent = nullptr);

    bool Expanded() const;
    // Shows or hides the content (as a caption click does) and announces it.
    void SetExpanded(bool aValue);
    QToolButton* CaptionButton() const { return FCaption; }
    QWidget* Content() const { return FContent; }
    QVBoxLayout* ContentLayout() const { return FContentLayout; }
    // The caption-and-value rows of the content (made on first use).
    QFormLayout* Form();

signals:
    void ExpandedChanged(bool aExpanded);

private:
    QToolButton* FCaption = nullptr;
    QWidget* FContent = nullptr;
    QVBoxLayout* FContentLayout = nullptr;
    QFormLayout* FForm = nullptr;
};

class TfrmAboutPELX : public TPELXBaseForm
{
    Q_OBJECT
public:
    // aDBAccess: the client database the version history is read from;
    // without one, or while it is not connected, the history stays empty.
    explicit TfrmAboutPELX(QWidget* AOwner = nullptr, TDBAccess* aDBAccess = nullptr);
    ~TfrmAboutPELX() override;

    // Fills every value and the monitors group, then enables the groups.
    void UpdateControls();
    void SetDBInfo(const QString& aText);
    void SetPensionFileUpdated(TDateTime aValue);
    void SetTaxFileUpdated(TDateTime aValue);
    void SetReportFileUpdated(TDateTime aValue);

    // The folder "Readme.txt" is looked for in: the program's unless set.
    void SetProgramFolder(const QString& aFolder);
    QString ReadmeFileName() const;
    // `btnViewReadmeFile`: the latest-changes group with the file's lines in
    // place of the main group (when the file exists).
    void ViewReadmeFile();
    // `btnHideREadme`: the main group again.
    void HideReadme();
    // "&Copy Version Info to Clipboard".
    void CopyVersionInfo();

    // The collapsible group named aName ("lgProgramInfo", "lgSystemInfo",
    // "lgDBInfo", "lgSupportInfo", "lgCommandLine", "lgVersionHistory").
    TAboutGroup* Group(const QString& aName) const;
    // The rows of the version history grid.
    const TAppVersions& Versions() const { return *FVersions; }
    bool Updated() const { return FUpdated; }

private:
    QLabel* AddValue(TAboutGroup* aGroup, const QString& aName, const QString& aCaption);
    void LoadVersionHistory();
    void RebuildMonitors(const std::vector<TMonitorInfo>& aMonitors);
    void LoadHeaderPicture();
    void ShowDate(QLabel* aLabel, TDateTime aDate);

    TDBAccess* FDBAccess = nullptr;
    TDateTime FPensionFileUpdated = 0;
    TDateTime FTaxFileUpdated = 0;
    TDateTime FReportFileUpdated = 0;
    int FLabelWidth = 200;
    QString FDBInfo;
    QString FProgramFolder;
    bool FUpdated = false;
    std::unique_ptr<TAppVersions> FVersions;
    TColumnModel<TAppVersionRow>* FVersionModel = nullptr;
    std::vector<TAboutGroup*> FGroups;

    QLabel* imgHeader = nullptr;
    QWidget* lgAbout = nullptr;
    QWidget* lgReadme = nullptr;
    QPlainTextEdit* memReadme = nullptr;
    TAboutGroup* lgMonitors = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblProgramDate = nullptr;
    QLabel* lblVersionNumber = nullptr;
    QLabel* lblComputerName = nullptr;
    QLabel* lblDiskSpace = nullptr;
    QLabel* lblLoginName = nullptr;
    QLabel* lblCPUSpeed = nullptr;
    QLabel* lblProcessor = nullptr;
    QLabel* lblMonitorInfo = nullptr;
    QLabel* lblPhysicalMemory = nullptr;
    QLabel* lblOperatingSystem = nullptr;
    QLabel* lblOpenGLVersion = nullptr;
    QLabel* lblConnectionInfo = nullptr;
    QLabel* lblDBInfo = nullptr;
    QLabel* lblPensionFilesUpdated = nullptr;
    QLabel* lblTaxFilesUpdated = nullptr;
    QLabel* lblReportFilesUpdated = nullptr;
    QLabel* lblEditorVersion = nullptr;
    QLabel* lblChartingVersion = nullptr;
    QLabel* lblReportVersion = nullptr;
    QPlainTextEdit* memCommandLine = nullptr;
    QTableView* grdVersionHistory = nullptr;
    QPushButton* btnViewReadmeFile = nullptr;
    QPushButton* btnViewPlanUpdates = nullptr;
    QPushButton* btnHideREadme = nullptr;
    QPushButton* btnCopyVersionInfo = nullptr;
    QPushButton* btnOK = nullptr;
};
