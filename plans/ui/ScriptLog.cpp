#include "plans/ui/ScriptLog.h"

#include "core/SystemFolders.h"
#include "core/UiMessages.h"
#include "core/types/Clock.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "core/ui/EditHelpers.h"
#include "core/ui/LayoutLAF.h"
#include "scripting/ScriptedFunctions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// ---------------------------------------------------------------- messages

TCachedLogItem::TCachedLogItem(const QString& aData) : FDateTime(Now())
{
    const qsizetype colon = aData.indexOf(QLatin1Char(':'));
    if (colon < 0)
    {
        FCaption = aData;
        FData = aData;
        return;
    }
    FCaption = aData.left(colon);
    FData = aData.mid(colon + 1);
    // A mark at the very start is part of the caption.
    const qsizetype bar = FCaption.indexOf(QLatin1Char('|'));
    if (bar > 0)
    {
        if (FCaption.mid(bar + 1).toUpper() == QLatin1String("G"))
            FDataType = TLogDataType::dtGrid;
        FCaption.truncate(bar);
    }
}

TLogColumn ParseLogColumn(const QString& aHeaderField)
{
    TLogColumn column;
    const qsizetype bar = aHeaderField.indexOf(QLatin1Char('|'));
    column.Caption = bar < 0 ? aHeaderField : aHeaderField.left(bar);
    const QString mark = bar < 0 ? QString() : aHeaderField.mid(bar + 1);
    if (mark.isEmpty())
        return column;
    const QChar letter = mark.at(0).toLower();
    const QString digits = mark.mid(1);
    if (letter == QLatin1Char('f') || letter == QLatin1Char('c') || letter == QLatin1Char('m'))
    {
        const bool currency = letter != QLatin1Char('f');
        column.Kind = currency ? lckCurrency : lckFloat;
        bool ok = false;
        int decimals = digits.toInt(&ok);
        if (digits.isEmpty())
            decimals = currency ? 2 : 0;
        else if (!ok || decimals < 0)
            decimals = 0;
        column.DisplayFormat = (currency ? QStringLiteral("$,0") : QStringLiteral(",0")) +
                               (decimals > 0 ? QStringLiteral(".") + QString(decimals, QLatin1Char('0')) : QString());
    }
    else if (letter == QLatin1Char('i'))
        column.Kind = lckInteger;
    else if (letter == QLatin1Char('d'))
        column.Kind = lckDate;
    else if (letter == QLatin1Char('b'))
        column.Kind = lckBoolean;
    return column;
}

bool LogBooleanValue(const QString& aField)
{
    bool ok = false;
    const int number = aField.trimmed().toInt(&ok);
    if (ok)
        return number > 0;
    const QString upper = aField.toUpper();
    return upper == QLatin1String("Y") || upper == QLatin1String("T");
}

// ---------------------------------------------------------------- window

namespace {

enum TLogColumnIndex
{
    colTime,
    colCaption,
    colDataType,
    colDetails
};

class TQtScriptLogTimer : public TScriptLogTimer
{
public:
    TQtScriptLogTimer(int aIntervalMs, std::function<void()> aOnTimeout)
    {
        FTimer.setSingleShot(true);
        FTimer.setInterval(aIntervalMs);
        QObject::connect(&FTimer, &QTimer::timeout, std::move(aOnTimeout));
    }
    void Start() override { FTimer.start(); }
    void Stop() override { FTimer.stop(); }
    bool Active() const override { return FTimer.isActive(); }

private:
    QTimer FTimer;
};

// "hh:mm:ss.z": the milliseconds without leading zeros.
QString LogTimeText(TDateTime aTime)
{
    Word h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(aTime, h, n, s, ms);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(n, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'))
        .arg(ms);
}

QStringList DetailLines(const QString& aData)
{
    QStringList lines = aData.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A line break that ends the text starts no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}   // namespace

TfrmScriptLog::TfrmScriptLog(QWidget* AOwner, TScriptLogTimerFactory aTimers)
    : TPELXBaseForm(AOwner, QStringLiteral("frmScriptLog"))
{
    setWindowTitle(QStringLiteral("Script Log"));
    if (!aTimers)
        aTimers = [](int aIntervalMs, std::function<void()> aOnTimeout) -> std::unique_ptr<TScriptLogTimer> {
            return std::make_unique<TQtScriptLogTimer>(aIntervalMs, std::move(aOnTimeout));
        };
    FPension.Timer = aTimers(UpdateDelayMs, [this] { tmrUpdatePensionDataTimer(); });
    FTax.Timer = aTimers(UpdateDelayMs, [this] { tmrUpdateTaxDataTimer(); });

    auto* root = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal);
    root->addWidget(splitter, 1);

    // The lists, with their limit and the clear button above them.
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* topRow = new QHBoxLayout;
    auto* lblNumRecords = new QLabel(QStringLiteral("Max # of Records"));
    spnNumRecords = new QSpinBox;
    spnNumRecords->setObjectName(QStringLiteral("spnNumRecords"));
    spnNumRecords->setRange(10, 9999);
    spnNumRecords->setValue(100);
    lblNumRecords->setBuddy(spnNumRecords);
    auto* btnClear = new QPushButton(QStringLiteral("&Clear"));
    btnClear->setObjectName(QStringLiteral("btnClear"));
    connect(btnClear, &QPushButton::clicked, this, [this] { ClearCurrentLog(); });
    topRow->addWidget(lblNumRecords);
    topRow->addWidget(spnNumRecords);
    topRow->addStretch(1);
    topRow->addWidget(btnClear);
    leftLayout->addLayout(topRow);
    lgLogs = new QTabWidget;
    lgLogs->setObjectName(QStringLiteral("lgLogs"));
    lgLogs->addTab(MakeLogView(FPension, QStringLiteral("tvwPensionLog")), QStringLiteral("Pension"));
    lgLogs->addTab(MakeLogView(FTax, QStringLiteral("tvwTaxLog")), QStringLiteral("Taxes"));
    connect(lgLogs, &QTabWidget::currentChanged, this, [this] { UpdateDetails(); });
    leftLayout->addWidget(lgLogs, 1);
    splitter->addWidget(left);

    // The details: text, a table, or the note that there are none.
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    lgDataStr = new QGroupBox(QStringLiteral("Details"));
    lgDataStr->setObjectName(QStringLiteral("lgDataStr"));
    auto* strLayout = new QVBoxLayout(lgDataStr);
    memDataStr = new QPlainTextEdit;
    memDataStr->setObjectName(QStringLiteral("memDataStr"));
    memDataStr->setReadOnly(true);
    strLayout->addWidget(memDataStr);
    rightLayout->addWidget(lgDataStr, 1);
    lgDataGrid = new QGroupBox;
    lgDataGrid->setObjectName(QStringLiteral("lgDataGrid"));
    lgDataGrid->setFlat(true);
    auto* gridLayout = new QVBoxLayout(lgDataGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    FDetailModel = new TLogDetailModel({}, this);
    tvwDataGrid = new QTableView;
    tvwDataGrid->setObjectName(QStringLiteral("tvwDataGrid"));
    tvwDataGrid->setModel(FDetailModel);
    tvwDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridLayout->addWidget(tvwDataGrid, 1);
    auto* gridButtons = new QHBoxLayout;
    auto* btnCopyToClip = new QPushButton(QStringLiteral("Copy to Clipboard"));
    btnCopyToClip->setObjectName(QStringLiteral("btnCopyToClip"));
    connect(btnCopyToClip, &QPushButton::clicked, this, [this] { CopyDetailsToClipboard(); });
    auto* btnExport = new QPushButton(QStringLiteral("Export..."));
    btnExport->setObjectName(QStringLiteral("btnExport"));
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportDetails(); });
    lcbOpenFileAfterExport = new QCheckBox(QStringLiteral("Open File After Export"));
    lcbOpenFileAfterExport->setObjectName(QStringLiteral("lcbOpenFileAfterExport"));
    gridButtons->addWidget(btnCopyToClip);
    gridButtons->addWidget(btnExport);
    gridButtons->addWidget(lcbOpenFileAfterExport);
    gridButtons->addStretch(1);
    gridLayout->addLayout(gridButtons);
    rightLayout->addWidget(lgDataGrid, 1);
    lliNoDetails = new QLabel(QStringLiteral("No details available for item"));
    lliNoDetails->setObjectName(QStringLiteral("lliNoDetails"));
    lliNoDetails->setAlignment(Qt::AlignCenter);
    if (const TdmLayoutLAF* looks = LayoutLAF())
        lliNoDetails->setFont(looks->SkinHeader()->ItemOptions().Font());
    rightLayout->addWidget(lliNoDetails, 1);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);

    auto* bottomRow = new QHBoxLayout;
    lcbShowAlwaysInFront = new QCheckBox(QStringLiteral("Show Always in Front"));
    lcbShowAlwaysInFront->setObjectName(QStringLiteral("lcbShowAlwaysInFront"));
    lcbShowAlwaysInFront->setChecked(true);
    // The level follows the check box at once rather than at the next
    // click on the details' caption.
    connect(lcbShowAlwaysInFront, &QCheckBox::toggled, this, [this] { ApplyWindowLevel(); });
    bottomRow->addWidget(lcbShowAlwaysInFront);
    bottomRow->addStretch(1);
    auto* btnClose = new QPushButton(QStringLiteral("C&lose"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bottomRow->addWidget(btnClose);
    root->addLayout(bottomRow);

    auto* atClose = new QAction(QStringLiteral("C&lose"), this);
    atClose->setObjectName(QStringLiteral("atClose"));
    atClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    atClose->setToolTip(QStringLiteral("Press Ctrl-X to close"));
    btnClose->setToolTip(atClose->toolTip());
    addAction(atClose);
    connect(atClose, &QAction::triggered, this,
            [this] { QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection); });
    connect(btnClose, &QPushButton::clicked, atClose, &QAction::trigger);

    resize(900, 500);
    SetScriptLogReceivers([this](const QString& aData) { PensionLog(aData); },
                          [this](const QString& aData) { TaxLog(aData); });
    UpdateDetails();
    ApplyWindowLevel();
}

TfrmScriptLog::~TfrmScriptLog()
{
    SetScriptLogReceivers(nullptr, nullptr);
}

QTableView* TfrmScriptLog::MakeLogView(TLog& aLog, const QString& aName)
{
    TColumn<TLogRow> time =
        Column<TLogRow>(QStringLiteral("Time"), [](const TLogRow& r) { return LogTimeText(r.DateTime); });
    time.Data = [](const TLogRow& r, int aRole) { return aRole == Qt::UserRole ? QVariant(r.DateTime) : QVariant(); };
    TColumn<TLogRow> type = Column<TLogRow>(
        QStringLiteral("Data Type"), [](const TLogRow& r) { return QString::number(static_cast<int>(r.DataType)); });
    type.Data = [](const TLogRow& r, int aRole) {
        return aRole == Qt::UserRole ? QVariant(static_cast<int>(r.DataType)) : QVariant();
    };
    aLog.Model = new TLogModel({time, TextColumn<TLogRow>(QStringLiteral("Caption"), &TLogRow::Caption), type,
                                TextColumn<TLogRow>(QStringLiteral("Details"), &TLogRow::Data)},
                               this);
    aLog.View = new QTableView;
    aLog.View->setObjectName(aName);
    aLog.View->setModel(aLog.Model);
    aLog.View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    aLog.View->setSelectionBehavior(QAbstractItemView::SelectRows);
    aLog.View->setSelectionMode(QAbstractItemView::SingleSelection);
    aLog.View->verticalHeader()->hide();
    aLog.View->horizontalHeader()->setStretchLastSection(true);
    aLog.View->setColumnHidden(colDataType, true);
    aLog.View->setColumnHidden(colDetails, true);
    aLog.View->setColumnWidth(colTime, 90);
    connect(aLog.View->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateDetails(); });
    return aLog.View;
}

void TfrmScriptLog::PensionLog(const QString& aData)
{
    Receive(FPension, aData);
}

void TfrmScriptLog::TaxLog(const QString& aData)
{
    Receive(FTax, aData);
}

void TfrmScriptLog::Receive(TLog& aLog, const QString& aData)
{
    aLog.Cached.Add(aData);
    aLog.Timer->Stop();
    aLog.Timer->Start();
}

void TfrmScriptLog::tmrUpdatePensionDataTimer()
{
    ShowReceived(FPension, 0);
}

void TfrmScriptLog::tmrUpdateTaxDataTimer()
{
    ShowReceived(FTax, 1);
}

void TfrmScriptLog::ShowReceived(TLog& aLog, int aTab)
{
    aLog.Timer->Stop();
    if (lgLogs->currentIndex() != aTab)
        lgLogs->setCurrentIndex(aTab);
    // Newest first: each message goes on top, in the order of arrival, so
    // messages of the same millisecond keep it too.
    for (int i = 0; i < aLog.Cached.Count(); ++i)
    {
        const TCachedLogItem& message = aLog.Cached.Items(i);
        aLog.Model->Insert(0, TLogRow{message.DateTime(), message.Caption(), message.DataType(), message.Data()});
    }
    aLog.Cached.Clear();
    // Oldest first out; a lowered limit takes effect here.
    while (aLog.Model->RowCount() > spnNumRecords->value())
        aLog.Model->Remove(aLog.Model->RowCount() - 1);
}

TfrmScriptLog::TLog& TfrmScriptLog::CurrentLog()
{
    return lgLogs->currentIndex() == 1 ? FTax : FPension;
}

void TfrmScriptLog::UpdateDetails()
{
    QString details;
    TLogDataType type = TLogDataType::dtString;
    const TLog& log = CurrentLog();
    const QModelIndex current = log.View->currentIndex();
    if (current.isValid())
    {
        const TLogRow& row = log.Model->At(current.row());
        details = row.Data;
        type = row.DataType;
    }
    lgDataStr->setVisible(!details.isEmpty() && type == TLogDataType::dtString);
    lgDataGrid->setVisible(!details.isEmpty() && type == TLogDataType::dtGrid);
    lliNoDetails->setVisible(details.isEmpty());
    if (memDataStr->isVisibleTo(this))
        memDataStr->setPlainText(details);
    if (lgDataGrid->isVisibleTo(this))
        FillDetailGrid(details);
}

void TfrmScriptLog::FillDetailGrid(const QString& aData)
{
    FDetailColumns.clear();
    std::vector<TLogDetailRow> rows;
    const QStringList lines = DetailLines(aData);
    if (!lines.isEmpty())
    {
        for (const QString& field : lines.first().split(QLatin1Char('\t')))
            FDetailColumns.push_back(ParseLogColumn(field));
        for (int r = 1; r < lines.size(); ++r)
        {
            const QStringList fields = lines.at(r).split(QLatin1Char('\t'));
            while (fields.size() > static_cast<qsizetype>(FDetailColumns.size()))
                FDetailColumns.push_back(TLogColumn{QStringLiteral("no header"), lckString, QString()});
            TLogDetailRow row;
            for (int c = 0; c < fields.size(); ++c)
            {
                TLogColumn& column = FDetailColumns[static_cast<std::size_t>(c)];
                const QString& f = fields.at(c);
                TLogCell cell{f, QVariant(), false};
                // A field that cannot be read as its column's kind turns the
                // column into text from here on; the field goes in as text.
                const auto MakeTextColumn = [&](const QString& aKindName) {
                    ShowMessageText(QStringLiteral("Unable to convert row %1 column %2 to %3. Column change to string")
                                        .arg(r)
                                        .arg(c)
                                        .arg(aKindName));
                    column.Kind = lckString;
                    column.DisplayFormat.clear();
                };
                switch (column.Kind)
                {
                case lckBoolean:
                    cell.Text.clear();
                    cell.Value = LogBooleanValue(f);
                    cell.IsCheck = true;
                    break;
                case lckFloat:
                case lckCurrency: {
                    QString plain = f;
                    plain.remove(QLatin1Char('$')).remove(QLatin1Char(','));
                    double value = 0;
                    if (TryStrToFloat(plain, value))
                    {
                        cell.Value = value;
                        cell.Text = FormatFloat(column.DisplayFormat, value);
                    }
                    else
                        MakeTextColumn(QStringLiteral("float"));
                    break;
                }
                case lckDate: {
                    TDateTime value = 0;
                    if (TryStrToDate(f, value))
                    {
                        cell.Value = value;
                        cell.Text = DateToStr(value);
                    }
                    else
                        MakeTextColumn(QStringLiteral("date"));
                    break;
                }
                case lckInteger:
                case lckString: break;
                }
                row.Cells.push_back(std::move(cell));
            }
            rows.push_back(std::move(row));
        }
    }
    // The columns as the message ends them; a cell beyond a short row's end
    // is empty.
    std::vector<TColumn<TLogDetailRow>> columns;
    for (std::size_t c = 0; c < FDetailColumns.size(); ++c)
    {
        const auto cellOf = [c](const TLogDetailRow& aRow) -> const TLogCell* {
            return c < aRow.Cells.size() ? &aRow.Cells[c] : nullptr;
        };
        TColumn<TLogDetailRow> column =
            Column<TLogDetailRow>(FDetailColumns[c].Caption, [cellOf](const TLogDetailRow& aRow) {
                const TLogCell* cell = cellOf(aRow);
                return cell ? cell->Text : QString();
            });
        column.Data = [cellOf](const TLogDetailRow& aRow, int aRole) {
            const TLogCell* cell = cellOf(aRow);
            if (!cell)
                return QVariant();
            return aRole == Qt::UserRole ? cell->Value : QVariant();
        };
        const TLogColumnKind kind = FDetailColumns[c].Kind;
        if (kind == lckBoolean)
            column.Checked = [cellOf](const TLogDetailRow& aRow) {
                const TLogCell* cell = cellOf(aRow);
                return cell && cell->Value.toBool();
            };
        if (kind == lckInteger || kind == lckFloat || kind == lckCurrency)
            column.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        column.Editable = false;
        columns.push_back(std::move(column));
    }
    auto* model = new TLogDetailModel(std::move(columns), this);
    model->Reset(std::move(rows));
    tvwDataGrid->setModel(model);
    delete FDetailModel;
    FDetailModel = model;
    tvwDataGrid->resizeColumnsToContents();
}

void TfrmScriptLog::ClearCurrentLog()
{
    CurrentLog().Model->Clear();
    UpdateDetails();
}

void TfrmScriptLog::CopyDetailsToClipboard()
{
    QStringList lines;
    for (const TLogDetailRow& row : FDetailModel->Rows())
    {
        QStringList cells;
        for (std::size_t c = 0; c < FDetailColumns.size(); ++c)
        {
            if (c >= row.Cells.size())
                cells << QString();
            else if (row.Cells[c].IsCheck)
                cells << (row.Cells[c].Value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
            else
                cells << row.Cells[c].Text;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}

void TfrmScriptLog::ExportDetails()
{
    const QString file = ExportGridToFile(QStringLiteral("Export Values"), tvwDataGrid);
    if (!file.isEmpty() && QFileInfo::exists(file) && lcbOpenFileAfterExport->isChecked())
        ShellOpen(this, file);
}

void TfrmScriptLog::ApplyWindowLevel()
{
    const bool onTop = lcbShowAlwaysInFront->isChecked();
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing the flags hides a shown window.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        show();
}

TfrmScriptLog* ShowScriptLog()
{
    static QPointer<TfrmScriptLog> window;
    if (!window)
    {
        window = new TfrmScriptLog;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
