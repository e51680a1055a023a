#include "shell/support/BugReportViewer.h"

#include "core/IUi.h"
#include "core/NumberRoutines.h"
#include "core/SystemFolders.h"
#include "core/types/ColumnModel.h"
#include "core/types/Exception.h"
#include "shell/forms/FormHelpers.h"
#include "shell/support/PELXExceptHandling.h"
#include "shell/support/SendBugReports.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int FileNameColumn = 3;

QLabel* NamedLabel(const QString& aName, const QString& aText, QWidget* aParent)
{
    auto* label = new QLabel(aText, aParent);
    label->setObjectName(aName);
    label->setTextFormat(Qt::PlainText);
    return label;
}
}   // namespace

std::vector<TBugReportRow> ReadBugReportRows()
{
    std::vector<TBugReportRow> rows;
    const QString logName = TPELXExceptionsHandler::GetBugRptLogFileName();
    if (!QFileInfo::exists(logName))
        return rows;
    TBugReportLogLines log;
    {
        QMutexLocker lock(&TPELXExceptionsHandler::LogLock());
        log.LoadFromFile(logName);
    }
    const QString folder = TPELXExceptionsHandler::GeBugRptPath();
    for (int i = 0; i < log.Count(); ++i)
    {
        const QString name = log.Names(i);
        if (name.compare(QStringLiteral("Index"), Qt::CaseInsensitive) == 0 || name.isEmpty())
            continue;
        TBugReportRow row;
        QString encoded;
        TPELXExceptionsHandler::GetValuesFromLogFileRecord(log.ValueFromIndex(i), row.Sent, encoded, row.DateTime);
        row.SendingException = DecodeINIValue(encoded);
        row.FileName = folder + name;
        rows.push_back(row);
    }
    return rows;
}

void DeleteAllBugReportFiles()
{
    const QString folder = TPELXExceptionsHandler::GeBugRptPath();
    // The log goes with the reports; hold its lock so that no thread
    // writes it half-way.
    QMutexLocker lock(&TPELXExceptionsHandler::LogLock());
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : files)
    {
        const QString ext = info.suffix();
        if (ext.compare(QStringLiteral("TXT"), Qt::CaseInsensitive) == 0 ||
            ext.compare(QStringLiteral("PNG"), Qt::CaseInsensitive) == 0)
            QFile::remove(info.absoluteFilePath());
    }
}

TfrmBugReports::TfrmBugReports(QWidget* AOwner) : TPELXBaseForm(AOwner, QStringLiteral("frmBugReports"))
{
    setWindowTitle(QStringLiteral("PELX Bug Reports"));
    SetBorderStyle(bsSizeToolWin);

    using R = TBugReportRow;
    TColumn<R> dateColumn =
        Column<R>(QStringLiteral("Date/Time"), [](const R& r) { return DateTimeToStr(r.DateTime); });
    dateColumn.EditValue = [](const R& r) { return QVariant(r.DateTime); };
    FRows = new TColumnModel<R>({dateColumn, CheckColumn<R>(QStringLiteral("Sent"), &R::Sent, false),
                                 TextColumn<R>(QStringLiteral("Sending Exception"), &R::SendingException),
                                 TextColumn<R>(QStringLiteral("File Name"), &R::FileName)},
                                this);

    tblvwBugReports = new QTableView(this);
    tblvwBugReports->setObjectName(QStringLiteral("tblvwBugReports"));
    tblvwBugReports->setModel(FRows);
    tblvwBugReports->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblvwBugReports->setSelectionMode(QAbstractItemView::SingleSelection);
    tblvwBugReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblvwBugReports->verticalHeader()->hide();
    tblvwBugReports->horizontalHeader()->setStretchLastSection(true);
    tblvwBugReports->setColumnHidden(FileNameColumn, true);
    tblvwBugReports->setContextMenuPolicy(Qt::CustomContextMenu);
    tblvwBugReports->setWordWrap(false);
    tblvwBugReports->setColumnWidth(0, 170);
    tblvwBugReports->setColumnWidth(1, 50);

    pgcReport = new QTabWidget(this);
    pgcReport->setObjectName(QStringLiteral("pgcReport"));
    auto* tsReport = new QWidget;
    tsReport->setObjectName(QStringLiteral("tsReport"));
    auto* reportLayout = new QGridLayout(tsReport);
    reportLayout->addWidget(
        NamedLabel(QStringLiteral("lblReportFileNameCaption"), QStringLiteral("Report File Name"), tsReport), 0, 0);
    lblReportFileName = NamedLabel(QStringLiteral("lblReportFileName"), QString(), tsReport);
    lblReportFileName->setWordWrap(true);
    reportLayout->addWidget(lblReportFileName, 0, 1);
    lblReportNotFound =
        NamedLabel(QStringLiteral("lblReportNotFound"), QStringLiteral("File not Found for the Bug Report"), tsReport);
    reportLayout->addWidget(lblReportNotFound, 1, 0, 1, 2);
    memReport = new QPlainTextEdit(tsReport);
    memReport->setObjectName(QStringLiteral("memReport"));
    memReport->setReadOnly(true);
    memReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The report lines up its values in columns.
    memReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    reportLayout->addWidget(memReport, 2, 0, 1, 2);
    reportLayout->setColumnStretch(1, 1);
    reportLayout->setRowStretch(2, 1);
    pgcReport->addTab(tsReport, QStringLiteral("Report"));

    auto* tsScreen = new QWidget;
    tsScreen->setObjectName(QStringLiteral("tsScreenImage"));
    auto* screenLayout = new QGridLayout(tsScreen);
    screenLayout->addWidget(
        NamedLabel(QStringLiteral("lblImageFileNameCaption"), QStringLiteral("Image File Name"), tsScreen), 0, 0);
    lblImageFileName = NamedLabel(QStringLiteral("lblImageFileName"), QString(), tsScreen);
    lblImageFileName->setWordWrap(true);
    screenLayout->addWidget(lblImageFileName, 0, 1);
    lblImageNotFound = NamedLabel(QStringLiteral("lblImageNotFound"),
                                  QStringLiteral("Image File not Found for the Bug Report"), tsScreen);
    lblImageNotFound->setWordWrap(true);
    screenLayout->addWidget(lblImageNotFound, 1, 0, 1, 2);
    imgReport = new QLabel;
    imgReport->setObjectName(QStringLiteral("imgReport"));
    imgReport->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* imageScroll = new QScrollArea(tsScreen);
    imageScroll->setObjectName(QStringLiteral("sbImage"));
    imageScroll->setWidget(imgReport);
    imageScroll->setWidgetResizable(false);
    screenLayout->addWidget(imageScroll, 2, 0, 1, 2);
    screenLayout->setColumnStretch(1, 1);
    screenLayout->setRowStretch(2, 1);
    pgcReport->addTab(tsScreen, QStringLiteral("Screen Image"));

    btnSendReport = new QPushButton(QStringLiteral("&Send Report"), this);
    btnSendReport->setObjectName(QStringLiteral("btnSendReport"));
    btnDeleteReport = new QPushButton(QStringLiteral("&Delete Report"), this);
    btnDeleteReport->setObjectName(QStringLiteral("btnDeleteReport"));
    LoadGlyphFromResource(btnDeleteReport, QStringLiteral("RECYCLE_24"));
    btnDeleteAll = new QPushButton(QStringLiteral("Delete All"), this);
    btnDeleteAll->setObjectName(QStringLiteral("btnDeleteAll"));
    btnClose = new QPushButton(QStringLiteral("Cl&ose"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    LoadGlyphFromResource(btnClose, QStringLiteral("WINDOW_CLOSE_24"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSendReport);
    buttons->addWidget(btnDeleteReport);
    buttons->addWidget(btnDeleteAll);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tblvwBugReports, 2);
    layout->addWidget(pgcReport, 3);
    layout->addLayout(buttons);
    resize(720, 560);

    pmBugReports = new QMenu(this);
    pmBugReports->setObjectName(QStringLiteral("pmBugReports"));
    actOpenBugReportsDirectory = pmBugReports->addAction(QStringLiteral("Open Bug Reports directory"));
    actOpenBugReportsDirectory->setObjectName(QStringLiteral("actOpenBugReportsDirectory"));
    actLoadBugReport = pmBugReports->addAction(QStringLiteral("Load Bug Report"));
    actLoadBugReport->setObjectName(QStringLiteral("actLoadBugReport"));
    actLoadScreenImage = pmBugReports->addAction(QStringLiteral("Load Screen Image"));
    actLoadScreenImage->setObjectName(QStringLiteral("actLoadScreenImage"));
    actShowFileName = pmBugReports->addAction(QStringLiteral("Show File Name in Grid"));
    actShowFileName->setObjectName(QStringLiteral("actShowFileName"));
    actShowFileName->setCheckable(true);
    actShowFileName->setVisible(false);

    connect(pmBugReports, &QMenu::aboutToShow, this, [this] { UpdatePopupMenu(); });
    connect(tblvwBugReports, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aPos) { pmBugReports->popup(tblvwBugReports->viewport()->mapToGlobal(aPos)); });
    connect(actOpenBugReportsDirectory, &QAction::triggered, this,
            [] { ShellOpen(nullptr, TPELXExceptionsHandler::GeBugRptPath()); });
    connect(actLoadBugReport, &QAction::triggered, this,
            [this] { ShellOpen(this, FocusedFile(QStringLiteral(".TXT"))); });
    connect(actLoadScreenImage, &QAction::triggered, this,
            [this] { ShellOpen(this, FocusedFile(QStringLiteral(".PNG"))); });
    connect(actShowFileName, &QAction::toggled, this,
            [this](bool aOn) { tblvwBugReports->setColumnHidden(FileNameColumn, !aOn); });
    connect(tblvwBugReports->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        LoadBugReport();
        UpdateButtons();
    });
    connect(btnSendReport, &QPushButton::clicked, this, [this] { SendReport(); });
    connect(btnDeleteReport, &QPushButton::clicked, this, [this] { DeleteReport(); });
    connect(btnDeleteAll, &QPushButton::clicked, this, [this] { DeleteAll(); });
    connect(btnClose, &QPushButton::clicked, this, [this] {
        SetModalResult(mrClose);
        close();
    });
    UpdateButtons();
}

TfrmBugReports::~TfrmBugReports() = default;

const std::vector<TBugReportRow>& TfrmBugReports::Rows() const
{
    return FRows->Rows();
}

int TfrmBugReports::FocusedRow() const
{
    const QModelIndex current = tblvwBugReports->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TfrmBugReports::SetFocusedRow(int aRow)
{
    if (aRow < 0 || aRow >= FRows->RowCount())
        tblvwBugReports->setCurrentIndex(QModelIndex());
    else
        tblvwBugReports->setCurrentIndex(FRows->index(aRow, 0));
    LoadBugReport();
    UpdateButtons();
}

QString TfrmBugReports::FocusedFile(const QString& aExt) const
{
    const int row = FocusedRow();
    return row >= 0 ? FRows->At(row).FileName + aExt : QString();
}

void TfrmBugReports::AfterShow()
{
    TPELXBaseForm::AfterShow();
    LoadBugReportList();
}

void TfrmBugReports::LoadBugReportList()
{
    FRows->Reset(ReadBugReportRows());
    SetFocusedRow(FRows->RowCount() > 0 ? 0 : -1);
}

void TfrmBugReports::LoadBugReport()
{
    const int row = FocusedRow();
    if (row < 0)
    {
        // No report: both tabs empty.
        memReport->clear();
        memReport->setVisible(false);
        lblReportFileName->clear();
        lblReportNotFound->setVisible(false);
        imgReport->clear();
        lblImageFileName->clear();
        lblImageNotFound->setVisible(false);
        return;
    }
    const QString txt = FocusedFile(QStringLiteral(".TXT"));
    QFile file(txt);
    if (file.open(QIODevice::ReadOnly))
    {
        memReport->setPlainText(QString::fromUtf8(file.readAll()));
        memReport->setVisible(true);
        lblReportFileName->setText(QFileInfo(txt).fileName());
        lblReportNotFound->setVisible(false);
    }
    else
    {
        memReport->clear();
        memReport->setVisible(false);
        lblReportFileName->clear();
        lblReportNotFound->setVisible(true);
    }

    const QString png = FocusedFile(QStringLiteral(".PNG"));
    lblImageFileName->setText(png);
    lblImageNotFound->setMinimumWidth(0);
    imgReport->clear();
    if (!QFileInfo::exists(png))
    {
        imgReport->setVisible(false);
        lblImageNotFound->setText(QStringLiteral("Image File not Found for the Bug Report"));
        lblImageNotFound->setVisible(true);
        return;
    }
    QImageReader reader(png);
    const QImage image = reader.read();
    if (image.isNull())
    {
        imgReport->setVisible(false);
        lblImageNotFound->setText(QStringLiteral("Unable to Load Bug Report Image (Exception: %1 [%2])")
                                      .arg(reader.errorString(), QStringLiteral("EInvalidGraphic")));
        lblImageNotFound->setFixedWidth(300);
        lblImageNotFound->setVisible(true);
        return;
    }
    imgReport->setPixmap(QPixmap::fromImage(image));
    imgReport->adjustSize();
    imgReport->setVisible(true);
    lblImageNotFound->setVisible(false);
}

void TfrmBugReports::UpdateButtons()
{
    const bool focused = FocusedRow() >= 0;
    btnSendReport->setEnabled(focused);
    btnDeleteReport->setEnabled(focused);
    btnDeleteAll->setEnabled(focused);
}

void TfrmBugReports::UpdatePopupMenu()
{
    const QString txt = FocusedFile(QStringLiteral(".TXT"));
    const bool exists = !txt.isEmpty() && QFileInfo::exists(txt);
    actLoadBugReport->setEnabled(exists);
    actLoadScreenImage->setEnabled(exists);
}

void TfrmBugReports::SendReport()
{
    const QString txt = FocusedFile(QStringLiteral(".TXT"));
    if (txt.isEmpty())
        return;
    // The upload may end after the viewer has closed: the log is updated
    // either way, and a closed viewer has nothing to show.
    QPointer<TfrmBugReports> self(this);
    TPELXExceptionsHandler::SendBugReport(txt, false,
                                          [self](TSendBugReports* aSender, const QString& aFileName, bool aSent,
                                                 TDateTime aSentDateTime, const QString& aErrorMsg) {
                                              if (self)
                                                  self->ReportSent(aSender, aFileName, aSent, aSentDateTime, aErrorMsg);
                                          });
}

void TfrmBugReports::ReportSent(TSendBugReports* Sender, const QString& aFileName, bool aSent, TDateTime aSentDateTime,
                                const QString& aErrorMsg)
{
    Q_UNUSED(Sender);
    const int row =
        FRows->FindRow([&](const TBugReportRow& r) { return r.FileName.compare(aFileName, Qt::CaseInsensitive) == 0; });
    if (row < 0)
        return;
    TBugReportRow updated = FRows->At(row);
    updated.DateTime = aSentDateTime;
    updated.Sent = aSent;
    updated.SendingException = DecodeINIValue(aErrorMsg);
    FRows->SetRow(row, updated);
}

void TfrmBugReports::DeleteReport()
{
    const int row = FocusedRow();
    if (row < 0)
        return;
    TPELXExceptionsHandler::DeleteBugReport(FRows->At(row).FileName);
    FRows->Remove(row);
    SetFocusedRow(row < FRows->RowCount() ? row : FRows->RowCount() - 1);
}

void TfrmBugReports::DeleteAll()
{
    if (MessageDlgCaption(QStringLiteral("Delete All"), QStringLiteral("Confirm to delete all bug reports."),
                          mtConfirmation, mbOKCancel) != mrOk)
        return;
    DeleteAllBugReportFiles();
    LoadBugReportList();
}
