#include "shell/forms/AboutPELX.h"

#include "core/CmdLine.h"
#include "core/DataConnSettings.h"
#include "core/FileUtils.h"
#include "core/INIFileConfig.h"
#include "core/NumberRoutines.h"
#include "core/SystemInfo.h"
#include "core/Tracing.h"
#include "core/types/ColumnModel.h"
#include "core/types/Exception.h"
#include "core/ui/ChartPictures.h"
#include "core/ui/EditHelpers.h"
#include "database/DBAccess.h"
#include "platform/registry/Registry.h"
#include "platform/report/ReportDisplayList.h"
#include "shell/forms/dmPELXAbout.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTableView>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtChartsVersion>

#include <cmath>

struct TAppVersionRow
{
    QString InitialRunDate;
    QString AppVersion;
    QString ExeDate;
    QString AppType;
};

namespace {

const QString PendingText = QStringLiteral("Pending...");
const QString ProductName = QStringLiteral("PELX");
const QString ReadmeName = QStringLiteral("Readme.txt");

TMonitorSource& MonitorSource()
{
    static TMonitorSource source;
    return source;
}

TOpenGLLogProc& OpenGLLog()
{
    static TOpenGLLogProc log;
    return log;
}

void LogOpenGLStep(const QString& aStep)
{
    if (OpenGLLog())
        OpenGLLog()(aStep);
}

QString InstallationValue(const QString& aName)
{
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(QLatin1String(InstallationRegistryKey)))
        return QString();
    return reg.ReadStringDef(aName, QString()).trimmed();
}

QString MemoryText()
{
    try
    {
        return GetMemoryInfoText();
    }
    catch (const Exception& e)
    {
        return e.Message();
    }
}

}   // namespace

// ---------------------------------------------------------------- texts

TMonitorSource SetAboutMonitorSource(TMonitorSource aSource)
{
    TMonitorSource old = MonitorSource();
    MonitorSource() = std::move(aSource);
    return old;
}

std::vector<TMonitorInfo> AboutMonitors()
{
    if (MonitorSource())
        return MonitorSource()();
    std::vector<TMonitorInfo> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens())
    {
        TMonitorInfo m;
        m.Width = screen->size().width();
        m.Height = screen->size().height();
        m.PixelsPerInch = qRound(screen->logicalDotsPerInch());
        m.Primary = screen == primary;
        monitors.push_back(m);
    }
    return monitors;
}

QString MonitorInformationText(const std::vector<TMonitorInfo>& aMonitors)
{
    if (aMonitors.size() == 1)
        return QStringLiteral("%1 x %2").arg(aMonitors.front().Width).arg(aMonitors.front().Height);
    QString text = QStringLiteral("Monitor Count %1").arg(aMonitors.size());
    int number = 0;
    for (const TMonitorInfo& m : aMonitors)
        text += QStringLiteral("\r#%1%2: %3 x %4")
                    .arg(++number)
                    .arg(m.Primary ? QStringLiteral(" (Primary) ") : QString())
                    .arg(m.Width)
                    .arg(m.Height);
    return text;
}

QStringList CommandLineLines(const QStringList& aArguments)
{
    QStringList lines;
    for (int i = 0; i < aArguments.size(); ++i)
        lines << QStringLiteral("#%1: %2").arg(i).arg(aArguments.at(i));
    return lines;
}

QString AvailableDiskSpaceText(const QString& aPath)
{
    if (aPath.trimmed().isEmpty())
        return QStringLiteral("N/A");
    // The file may not exist yet: its nearest existing folder is on the
    // same drive.
    QFileInfo info(aPath);
    QString path = info.absoluteFilePath();
    while (!path.isEmpty() && !QFileInfo::exists(path))
    {
        const QString up = QFileInfo(path).path();
        if (up == path)
            break;
        path = up;
    }
    QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return QStringLiteral("N/A");
    return FormatByteSize(storage.bytesAvailable());
}

void SetAboutOpenGLLog(TOpenGLLogProc aLog)
{
    OpenGLLog() = std::move(aLog);
}

QString OpenGLVersionText()
{
    try
    {
        QSurfaceFormat format;
        format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
        format.setRedBufferSize(8);
        format.setGreenBufferSize(8);
        format.setBlueBufferSize(8);
        LogOpenGLStep(QStringLiteral("Create surface"));
        QOffscreenSurface surface;
        surface.setFormat(format);
        surface.create();
        if (!surface.isValid())
        {
            LogOpenGLStep(QStringLiteral("No surface"));
            return QStringLiteral("N/A");
        }
        LogOpenGLStep(QStringLiteral("Create rendering context"));
        QOpenGLContext context;
        context.setFormat(format);
        if (!context.create())
        {
            LogOpenGLStep(QStringLiteral("No rendering context"));
            return QStringLiteral("N/A");
        }
        LogOpenGLStep(QStringLiteral("Make current"));
        if (!context.makeCurrent(&surface))
        {
            LogOpenGLStep(QStringLiteral("Make current failed"));
            return QStringLiteral("N/A");
        }
        const auto* version = reinterpret_cast<const char*>(context.functions()->glGetString(GL_VERSION));
        const QString text = version ? QString::fromLatin1(version) : QString();
        LogOpenGLStep(QStringLiteral("Release rendering context"));
        context.doneCurrent();
        LogOpenGLStep(QStringLiteral("OpenGL version: ") + (text.isEmpty() ? QStringLiteral("N/A") : text));
        return text.isEmpty() ? QStringLiteral("N/A") : text;
    }
    catch (const std::exception& e)
    {
        LogOpenGLStep(QStringLiteral("Failed: ") + QString::fromLocal8Bit(e.what()));
        return QStringLiteral("N/A");
    }
}

QString EditorControlsVersionText()
{
    return QStringLiteral("Qt Widgets ") + QString::fromLatin1(qVersion());
}

QString ChartingVersionText()
{
    return QStringLiteral("Qt Charts ") + QStringLiteral(QTCHARTS_VERSION_STR);
}

QString ReportVersionText()
{
    return QStringLiteral("Built-in report engine %1 (document format %2), Qt PDF output")
        .arg(GetAppVersionText())
        .arg(TReportDocument::StreamVersion);
}

QString FileUpdatedText(TDateTime aDate)
{
    return aDate > 0 ? DateToStr(aDate) : QStringLiteral("N/A");
}

QString AboutWebSiteAddress()
{
    return InstallationValue(QStringLiteral("WebSiteURL"));
}

QString AboutSupportAddress()
{
    return InstallationValue(QStringLiteral("SupportEmail"));
}

// ---------------------------------------------------------------- TAboutGroup

TAboutGroup::TAboutGroup(const QString& aName, const QString& aCaption, bool aExpanded, QWidget* aParent)
    : QWidget(aParent)
{
    setObjectName(aName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    FCaption = new QToolButton(this);
    FCaption->setObjectName(aName + QStringLiteral("Caption"));
    FCaption->setText(aCaption);
    FCaption->setCheckable(true);
    FCaption->setChecked(aExpanded);
    FCaption->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FCaption->setArrowType(aExpanded ? Qt::DownArrow : Qt::RightArrow);
    FCaption->setAutoRaise(true);
    QFont bold = FCaption->font();
    bold.setBold(true);
    FCaption->setFont(bold);
    layout->addWidget(FCaption);
    FContent = new QWidget(this);
    FContent->setObjectName(aName + QStringLiteral("Content"));
    FContentLayout = new QVBoxLayout(FContent);
    FContentLayout->setContentsMargins(16, 0, 0, 4);
    layout->addWidget(FContent);
    FContent->setVisible(aExpanded);
    connect(FCaption, &QToolButton::toggled, this, [this](bool aChecked) {
        FCaption->setArrowType(aChecked ? Qt::DownArrow : Qt::RightArrow);
        FContent->setVisible(aChecked);
        emit ExpandedChanged(aChecked);
    });
}

QFormLayout* TAboutGroup::Form()
{
    if (!FForm)
    {
        FForm = new QFormLayout;
        FForm->setLabelAlignment(Qt::AlignLeft);
        FContentLayout->addLayout(FForm);
    }
    return FForm;
}

bool TAboutGroup::Expanded() const
{
    return FCaption->isChecked();
}

void TAboutGroup::SetExpanded(bool aValue)
{
    FCaption->setChecked(aValue);
}

// ---------------------------------------------------------------- TfrmAboutPELX

TfrmAboutPELX::TfrmAboutPELX(QWidget* AOwner, TDBAccess* aDBAccess)
    : TPELXBaseForm(AOwner, QStringLiteral("frmAboutPELX")), FDBAccess(aDBAccess),
      FProgramFolder(QFileInfo(GetProgramFileName()).path()), FVersions(std::make_unique<TAppVersions>())
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsDialog);
    setWindowTitle(QStringLiteral("About ") + ProductName);
    FLabelWidth = std::max(200, QFontMetrics(font()).horizontalAdvance(GetProgramFileName()) + 10);

    auto* layout = new QVBoxLayout(this);
    imgHeader = new QLabel(this);
    imgHeader->setObjectName(QStringLiteral("imgHeader"));
    imgHeader->setAttribute(Qt::WA_TranslucentBackground);
    layout->addWidget(imgHeader);

    // The main group: the collapsible groups in a scrolling column.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("lgAbout"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    lgAbout = scroll;
    auto* column = new QWidget(scroll);
    auto* columnLayout = new QVBoxLayout(column);
    scroll->setWidget(column);
    layout->addWidget(scroll, 1);

    const auto addGroup = [&](const QString& aName, const QString& aCaption, bool aExpanded) {
        auto* group = new TAboutGroup(aName, aCaption, aExpanded, column);
        group->setEnabled(false);
        columnLayout->addWidget(group);
        FGroups.push_back(group);
        return group;
    };

    TAboutGroup* g = addGroup(QStringLiteral("lgProgramInfo"), QStringLiteral("Pro&gram Information"), true);
    lblProductName = AddValue(g, QStringLiteral("lblProductName"), QStringLiteral("Product Name"));
    lblFileName = AddValue(g, QStringLiteral("lblFileName"), QStringLiteral("File Name"));
    lblProgramDate = AddValue(g, QStringLiteral("lblProgramDate"), QStringLiteral("Program Date"));
    lblVersionNumber = AddValue(g, QStringLiteral("lblVersionNumber"), QStringLiteral("Version Number"));

    g = addGroup(QStringLiteral("lgSystemInfo"), QStringLiteral("S&ystem Information"), false);
    lblComputerName = AddValue(g, QStringLiteral("lblComputerName"), QStringLiteral("Computer Name"));
    lblDiskSpace = AddValue(g, QStringLiteral("lblDiskSpace"), QStringLiteral("Available Disk Space"));
    lblLoginName = AddValue(g, QStringLiteral("lblLoginName"), QStringLiteral("Login Name"));
    lblCPUSpeed = AddValue(g, QStringLiteral("lblCPUSpeed"), QStringLiteral("CPU Speed"));
    lblProcessor = AddValue(g, QStringLiteral("lblProcessor"), QStringLiteral("Processor"));
    lblMonitorInfo = AddValue(g, QStringLiteral("lblMonitorInfo"), QStringLiteral("Monitor Information"));
    lblPhysicalMemory = AddValue(g, QStringLiteral("lblPhysicalMemory"), QStringLiteral("Physical Memory"));
    lblOperatingSystem = AddValue(g, QStringLiteral("lblOperatingSystem"), QStringLiteral("Operating System"));
    lblOpenGLVersion = AddValue(g, QStringLiteral("lblOpenGLVersion"), QStringLiteral("OpenGL Version"));

    g = addGroup(QStringLiteral("lgDBInfo"), QStringLiteral("DB In&formation"), false);
    lblConnectionInfo = AddValue(g, QStringLiteral("lblConnectionInfo"), QStringLiteral("Connection Info:"));
    lblDBInfo = new QLabel(PendingText, g->Content());
    lblDBInfo->setObjectName(QStringLiteral("lblDBInfo"));
    lblDBInfo->setWordWrap(true);
    lblDBInfo->setFixedWidth(ScaleByPPI(200));
    lblDBInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->ContentLayout()->addWidget(lblDBInfo);

    g = addGroup(QStringLiteral("lgSupportInfo"), QStringLiteral("S&upport Information"), false);
    lblPensionFilesUpdated =
        AddValue(g, QStringLiteral("lblPensionFilesUpdated"), QStringLiteral("Pension Files Last Updated"));
    lblTaxFilesUpdated = AddValue(g, QStringLiteral("lblTaxFilesUpdated"), QStringLiteral("Tax Files Last Updated"));
    lblReportFilesUpdated =
        AddValue(g, QStringLiteral("lblReportFilesUpdated"), QStringLiteral("Report Files Last Updated"));
    lblEditorVersion = AddValue(g, QStringLiteral("lblEditorVersion"), QStringLiteral("Editor Controls Version"));
    lblChartingVersion = AddValue(g, QStringLiteral("lblChartingVersion"), QStringLiteral("Charting Version"));
    lblReportVersion = AddValue(g, QStringLiteral("lblReportVersion"), QStringLiteral("Report Version"));

    g = addGroup(QStringLiteral("lgCommandLine"), QStringLiteral("Co&mmand Line"), false);
    memCommandLine = new QPlainTextEdit(g->Content());
    memCommandLine->setObjectName(QStringLiteral("memCommandLine"));
    memCommandLine->setReadOnly(true);
    memCommandLine->setLineWrapMode(QPlainTextEdit::NoWrap);
    memCommandLine->setPlainText(PendingText);
    g->ContentLayout()->addWidget(memCommandLine);

    g = addGroup(QStringLiteral("lgVersionHistory"), QStringLiteral("&Version History"), false);
    FVersionModel = new TColumnModel<TAppVersionRow>(
        {TextColumn<TAppVersionRow>(QStringLiteral("Initial Run Date"), &TAppVersionRow::InitialRunDate),
         TextColumn<TAppVersionRow>(QStringLiteral("App Version"), &TAppVersionRow::AppVersion),
         TextColumn<TAppVersionRow>(QStringLiteral("Exe Date"), &TAppVersionRow::ExeDate),
         TextColumn<TAppVersionRow>(QStringLiteral("App Type"), &TAppVersionRow::AppType)},
        this);
    auto* caption = new QLabel(QStringLiteral("Application Version History"), g->Content());
    caption->setObjectName(QStringLiteral("lblVersionHistory"));
    g->ContentLayout()->addWidget(caption);
    grdVersionHistory = new QTableView(g->Content());
    grdVersionHistory->setObjectName(QStringLiteral("grdVersionHistory"));
    grdVersionHistory->setModel(FVersionModel);
    grdVersionHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVersionHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVersionHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVersionHistory->verticalHeader()->hide();
    grdVersionHistory->horizontalHeader()->setStretchLastSection(true);
    grdVersionHistory->setFixedHeight(GetGridHeightForRows(grdVersionHistory, 2, 6));
    g->ContentLayout()->addWidget(grdVersionHistory);
    connect(g, &TAboutGroup::ExpandedChanged, this, [this](bool aExpanded) {
        if (aExpanded && FVersionModel->RowCount() == 0)
            LoadVersionHistory();
    });

    lgMonitors = new TAboutGroup(QStringLiteral("lgMonitors"), QString(), true, column);
    lgMonitors->CaptionButton()->hide();
    columnLayout->addWidget(lgMonitors);
    columnLayout->addStretch(1);

    // The latest changes, in place of the main group while shown.
    lgReadme = new QWidget(this);
    lgReadme->setObjectName(QStringLiteral("lgReadme"));
    auto* readmeLayout = new QVBoxLayout(lgReadme);
    auto* readmeCaption = new QLabel(QStringLiteral("Latest %1 Changes").arg(QStringLiteral("PELX")), lgReadme);
    readmeCaption->setObjectName(QStringLiteral("lblReadmeCaption"));
    QFont bold = readmeCaption->font();
    bold.setBold(true);
    readmeCaption->setFont(bold);
    readmeLayout->addWidget(readmeCaption);
    memReadme = new QPlainTextEdit(lgReadme);
    memReadme->setObjectName(QStringLiteral("memReadme"));
    memReadme->setReadOnly(true);
    readmeLayout->addWidget(memReadme, 1);
    btnHideREadme = new QPushButton(QStringLiteral("Hide \"%1\"").arg(ReadmeName), lgReadme);
    btnHideREadme->setObjectName(QStringLiteral("btnHideREadme"));
    readmeLayout->addWidget(btnHideREadme, 0, Qt::AlignRight);
    lgReadme->hide();
    layout->addWidget(lgReadme, 1);

    // The installation's addresses, hidden when not given.
    const QString site = AboutWebSiteAddress();
    const QString support = AboutSupportAddress();
    auto* links = new QHBoxLayout;
    auto* lblWebSite = new QLabel(this);
    lblWebSite->setObjectName(QStringLiteral("lblWebSite"));
    lblWebSite->setOpenExternalLinks(true);
    lblWebSite->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()));
    lblWebSite->setVisible(!site.isEmpty());
    auto* lblSupport = new QLabel(this);
    lblSupport->setObjectName(QStringLiteral("lblSupportAddress"));
    lblSupport->setOpenExternalLinks(true);
    lblSupport->setText(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(support.toHtmlEscaped()));
    lblSupport->setVisible(!support.isEmpty());
    links->addWidget(lblWebSite);
    links->addStretch(1);
    links->addWidget(lblSupport);
    layout->addLayout(links);

    auto* buttons = new QHBoxLayout;
    btnViewReadmeFile = new QPushButton(QStringLiteral("View Latest Changes (%1 file)").arg(ReadmeName), this);
    btnViewReadmeFile->setObjectName(QStringLiteral("btnViewReadmeFile"));
    btnViewPlanUpdates = new QPushButton(QStringLiteral("View Pension Plan Updates"), this);
    btnViewPlanUpdates->setObjectName(QStringLiteral("btnViewPlanUpdates"));
    // The plan library's update list is not available to this window yet.
    btnViewPlanUpdates->setEnabled(false);
    btnCopyVersionInfo = new QPushButton(QStringLiteral("&Copy Version Info to Clipboard"), this);
    btnCopyVersionInfo->setObjectName(QStringLiteral("btnCopyVersionInfo"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addWidget(btnViewReadmeFile);
    buttons->addWidget(btnViewPlanUpdates);
    buttons->addWidget(btnCopyVersionInfo);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);

    auto* footer = new QLabel(QStringLiteral("%1 is a product of Fenwold, Inc.").arg(ProductName), this);
    footer->setObjectName(QStringLiteral("lblFooter"));
    footer->setAlignment(Qt::AlignCenter);
    layout->addWidget(footer);

    connect(btnViewReadmeFile, &QPushButton::clicked, this, &TfrmAboutPELX::ViewReadmeFile);
    connect(btnHideREadme, &QPushButton::clicked, this, &TfrmAboutPELX::HideReadme);
    connect(btnCopyVersionInfo, &QPushButton::clicked, this, &TfrmAboutPELX::CopyVersionInfo);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });

    btnViewReadmeFile->setEnabled(QFileInfo::exists(ReadmeFileName()));
    LoadHeaderPicture();
    resize(std::max(ScaleByPPI(560), FLabelWidth + ScaleByPPI(220)), ScaleByPPI(520));
}

TfrmAboutPELX::~TfrmAboutPELX() = default;

QLabel* TfrmAboutPELX::AddValue(TAboutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    QFormLayout* form = aGroup->Form();
    auto* value = new QLabel(PendingText, aGroup->Content());
    value->setObjectName(aName);
    value->setMinimumWidth(FLabelWidth);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(aCaption, value);
    return value;
}

void TfrmAboutPELX::LoadHeaderPicture()
{
    QPixmap picture;
    LoadPngResource(picture, QStringLiteral("ABOUTIMG_PNG"));
    if (picture.isNull())
        picture.load(QStringLiteral(":/jpg/ABOUTIMG"), "JPG");
    if (picture.isNull())
    {
        imgHeader->hide();
        return;
    }
    imgHeader->setPixmap(picture);
    // A picture wider than the window widens it; a narrower one is centred.
    if (picture.width() + 8 > width())
    {
        imgHeader->setAlignment(Qt::AlignLeft);
        imgHeader->setContentsMargins(4, 0, 0, 0);
        resize(picture.width() + 4 + 8, height());
    }
    else
        imgHeader->setAlignment(Qt::AlignHCenter);
}

TAboutGroup* TfrmAboutPELX::Group(const QString& aName) const
{
    for (TAboutGroup* g : FGroups)
        if (g->objectName() == aName)
            return g;
    return nullptr;
}

void TfrmAboutPELX::ShowDate(QLabel* aLabel, TDateTime aDate)
{
    if (FUpdated)
        aLabel->setText(FileUpdatedText(aDate));
}

void TfrmAboutPELX::SetDBInfo(const QString& aText)
{
    FDBInfo = aText;
    if (FUpdated)
        lblDBInfo->setText(FDBInfo);
}

void TfrmAboutPELX::SetPensionFileUpdated(TDateTime aValue)
{
    FPensionFileUpdated = aValue;
    ShowDate(lblPensionFilesUpdated, aValue);
}

void TfrmAboutPELX::SetTaxFileUpdated(TDateTime aValue)
{
    FTaxFileUpdated = aValue;
    ShowDate(lblTaxFilesUpdated, aValue);
}

void TfrmAboutPELX::SetReportFileUpdated(TDateTime aValue)
{
    FReportFileUpdated = aValue;
    ShowDate(lblReportFilesUpdated, aValue);
}

void TfrmAboutPELX::SetProgramFolder(const QString& aFolder)
{
    FProgramFolder = aFolder;
    btnViewReadmeFile->setEnabled(QFileInfo::exists(ReadmeFileName()));
}

QString TfrmAboutPELX::ReadmeFileName() const
{
    return QDir(FProgramFolder).filePath(ReadmeName);
}

void TfrmAboutPELX::UpdateControls()
{
    lblCPUSpeed->setText(QStringLiteral("Calculating..."));

    lblProductName->setText(ProductName);
    lblFileName->setText(GetProgramFileName());
    lblProgramDate->setText(DateToStr(GetProgramFileDate()));
    lblVersionNumber->setText(GetAppVersionText());

    TINIFileConfig* machine = GetINIFileConfig();
    lblComputerName->setText(GetComputerNameStr());
    lblDiskSpace->setText(AvailableDiskSpaceText(machine ? machine->ConnSettings().DBLocal().ClientDB() : QString()));
    lblLoginName->setText(GetWindowsUserName());
    lblProcessor->setText(GetProcessorName());
    const std::vector<TMonitorInfo> monitors = AboutMonitors();
    // The text keeps its carriage returns; the label breaks its lines there.
    lblMonitorInfo->setText(MonitorInformationText(monitors).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    lblPhysicalMemory->setText(MemoryText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    lblOperatingSystem->setText(QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
                                QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')'));
    lblOpenGLVersion->setText(OpenGLVersionText());

    QString descrip;
    if (machine)
        machine->ConnSettings().GetDescrip(machine->ActiveConnection(), descrip);
    lblConnectionInfo->setText(descrip);
    lblDBInfo->setText(FDBInfo);

    lblPensionFilesUpdated->setText(FileUpdatedText(FPensionFileUpdated));
    lblTaxFilesUpdated->setText(FileUpdatedText(FTaxFileUpdated));
    lblReportFilesUpdated->setText(FileUpdatedText(FReportFileUpdated));
    lblEditorVersion->setText(EditorControlsVersionText());
    lblChartingVersion->setText(ChartingVersionText());
    lblReportVersion->setText(ReportVersionText());

    QStringList arguments = CommandLineArgs();
    arguments.prepend(GetProgramFileName());
    const QStringList lines = CommandLineLines(arguments);
    memCommandLine->setPlainText(lines.join(QLatin1Char('\n')));
    const QFontMetrics metrics(memCommandLine->font());
    memCommandLine->setFixedHeight(metrics.lineSpacing() * static_cast<int>(lines.size()) + 2 * metrics.height());

    RebuildMonitors(monitors);
    lblCPUSpeed->setText(GetProcessorSpeed());
    FUpdated = true;
    for (TAboutGroup* g : FGroups)
        g->setEnabled(true);
}

void TfrmAboutPELX::RebuildMonitors(const std::vector<TMonitorInfo>& aMonitors)
{
    QLayout* content = lgMonitors->ContentLayout();
    while (QLayoutItem* item = content->takeAt(0))
    {
        delete item->widget();
        delete item;
    }
    auto* header = new QLabel(QStringLiteral("Monitors"), lgMonitors->Content());
    header->setObjectName(QStringLiteral("lblMonitors"));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    content->addWidget(header);
    int number = 0;
    for (const TMonitorInfo& m : aMonitors)
    {
        ++number;
        auto* row = new QWidget(lgMonitors->Content());
        row->setObjectName(QStringLiteral("lgMonitor%1").arg(number));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        const QStringList texts = {QStringLiteral("Monitor #: %1").arg(number),
                                   QStringLiteral("Dimensions: %1 x %2").arg(m.Width).arg(m.Height),
                                   QStringLiteral("Pixels per Inch: %1").arg(m.PixelsPerInch)};
        for (const QString& text : texts)
            rowLayout->addWidget(new QLabel(text, row));
        rowLayout->addStretch(1);
        content->addWidget(row);
    }
}

void TfrmAboutPELX::LoadVersionHistory()
{
    // Without a connection there is no history to show (and the next
    // expansion tries again).
    if (!FDBAccess || !FDBAccess->Connected())
        return;
    TdmPELXAbout dm(*FDBAccess);
    dm.GetAppVersionLog(*FVersions);
    std::vector<TAppVersionRow> rows;
    for (int i = 0; i < FVersions->Count(); ++i)
    {
        const TAppVersion* v = FVersions->Items(i);
        rows.push_back({DateTimeToStr(v->FirstRunDate()), v->AppVersion(),
                        v->ExeDate() > 0 ? DateToStr(std::trunc(v->ExeDate())) : QString(), v->AppType()});
    }
    FVersionModel->Reset(std::move(rows));
    grdVersionHistory->setFixedHeight(GetGridHeightForRows(grdVersionHistory, 2, 6));
}

void TfrmAboutPELX::ViewReadmeFile()
{
    lgAbout->hide();
    QFile file(ReadmeFileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        lgAbout->show();
        return;
    }
    memReadme->setPlainText(QString::fromLocal8Bit(file.readAll()));
    lgReadme->show();
}

void TfrmAboutPELX::HideReadme()
{
    lgReadme->hide();
    lgAbout->show();
}

void TfrmAboutPELX::CopyVersionInfo()
{
    QApplication::clipboard()->setText(GetAppVersionText());
}
