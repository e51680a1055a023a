#pragma once
// The window "Script Log": while it is open, the messages plan scripts and
// tax scripts send through DebugMessage and TaxDebugMessage go into its two
// lists, "Pension" and "Taxes", with their time; the selected message shows
// its details beside the lists, as text or as a table.
//
// A message text is "caption:details". Without ':' the whole text is both.
// A caption "name|G" (the mark in any case, after the caption's first
// character) makes the details a table: lines of tab-separated fields, the
// first line the header, whose fields are "caption|kind decimals" with the
// kind letters f (float), c or m (currency), i (integer), d (date),
// b (Boolean) and anything else text.
//
// Messages are not shown one by one: each restarts a 100 ms one-shot timer
// of its log, and when it fires every message received since is moved into
// the view at once (a script that logs in a loop costs one repaint).
#include "core/types/ColumnModel.h"
#include "core/types/DateTime.h"
#include "shell/forms/PELXBaseForm.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QTableView;
class QGroupBox;

// Scoped: the report engine's field types name a dtString of their own.
enum class TLogDataType
{
    dtString,   // the details are text
    dtGrid      // the details are a table
};

// One received message; read-only once made.
class TCachedLogItem
{
public:
    // Splits the message text (see above); the time is Now().
    explicit TCachedLogItem(const QString& aData);

    TDateTime DateTime() const { return FDateTime; }
    const QString& Caption() const { return FCaption; }
    const QString& Data() const { return FData; }
    TLogDataType DataType() const { return FDataType; }

private:
    TDateTime FDateTime;
    QString FCaption;
    QString FData;
    TLogDataType FDataType = TLogDataType::dtString;
};

// The messages received and not yet shown, in arrival order.
class TCachedLogData
{
public:
    void Add(const QString& aData) { FItems.push_back(std::make_unique<TCachedLogItem>(aData)); }
    int Count() const { return static_cast<int>(FItems.size()); }
    const TCachedLogItem& Items(int aIndex) const { return *FItems.at(static_cast<std::size_t>(aIndex)); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TCachedLogItem>> FItems;
};

enum TLogColumnKind
{
    lckString,
    lckFloat,
    lckCurrency,
    lckInteger,
    lckDate,
    lckBoolean
};

// A details table's column as its header field describes it.
struct TLogColumn
{
    QString Caption;
    TLogColumnKind Kind = lckString;
    // The FormatFloat picture of float and currency columns (",0.00",
    // "$,0"); empty for the other kinds.
    QString DisplayFormat;
};

// "Amount|c2" gives a currency column "Amount" shown with "$,0.00"; the
// decimals default to 2 for currency and 0 for float, and digits that are
// not a number count as 0.
TLogColumn ParseLogColumn(const QString& aHeaderField);
// A Boolean field: a whole number is true above 0; other text is true when
// it is "Y" or "T" in either case.
bool LogBooleanValue(const QString& aField);

// The one-shot timer that moves a log's received messages into its view;
// the window makes two through a factory so that a test can drive them.
class TScriptLogTimer
{
public:
    virtual ~TScriptLogTimer() = default;
    // (Re)starts the countdown from its full interval.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};
using TScriptLogTimerFactory =
    std::function<std::unique_ptr<TScriptLogTimer>(int aIntervalMs, std::function<void()> aOnTimeout)>;

class TfrmScriptLog : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int UpdateDelayMs = 100;

    // Becomes the receiver of both logs; aTimers makes the batching timers
    // (Qt timers when empty).
    explicit TfrmScriptLog(QWidget* AOwner = nullptr, TScriptLogTimerFactory aTimers = {});
    // Stops receiving.
    ~TfrmScriptLog() override;

    // The receivers handed to the script routines.
    void PensionLog(const QString& aData);
    void TaxLog(const QString& aData);

    // Timer handlers: show the received messages of that log and make its
    // tab the current one.
    void tmrUpdatePensionDataTimer();
    void tmrUpdateTaxDataTimer();

    // Details of the selected message of the current tab.
    void UpdateDetails();
    // "&Clear": empties the current tab's view; messages not yet shown stay.
    void ClearCurrentLog();
    // "Copy to Clipboard": every row of the details table, tab-separated.
    void CopyDetailsToClipboard();
    // "Export...": the details table to a file, opened afterwards when
    // "Open File After Export" is ticked.
    void ExportDetails();
    // The window level from "Show Always in Front".
    void ApplyWindowLevel();

    // The columns of the details table as last filled.
    const std::vector<TLogColumn>& DetailColumns() const { return FDetailColumns; }

    // A shown message, newest first.
    struct TLogRow
    {
        TDateTime DateTime = 0;
        QString Caption;
        TLogDataType DataType = TLogDataType::dtString;
        QString Data;
    };
    // One cell of the details table: its text and, for numbers, dates and
    // check boxes, the value read from the message.
    struct TLogCell
    {
        QString Text;
        QVariant Value;
        bool IsCheck = false;
    };
    struct TLogDetailRow
    {
        std::vector<TLogCell> Cells;
    };
    using TLogModel = TColumnModel<TLogRow>;
    using TLogDetailModel = TColumnModel<TLogDetailRow>;

private:
    struct TLog
    {
        TCachedLogData Cached;
        std::unique_ptr<TScriptLogTimer> Timer;
        TLogModel* Model = nullptr;
        QTableView* View = nullptr;
    };

    QTableView* MakeLogView(TLog& aLog, const QString& aName);
    void Receive(TLog& aLog, const QString& aData);
    void ShowReceived(TLog& aLog, int aTab);
    TLog& CurrentLog();
    void FillDetailGrid(const QString& aData);

    TLog FPension;
    TLog FTax;

    QTabWidget* lgLogs = nullptr;
    QSpinBox* spnNumRecords = nullptr;
    QGroupBox* lgDataStr = nullptr;
    QPlainTextEdit* memDataStr = nullptr;
    QGroupBox* lgDataGrid = nullptr;
    QTableView* tvwDataGrid = nullptr;
    // Made anew for each message shown: its columns come from the message.
    TLogDetailModel* FDetailModel = nullptr;
    QLabel* lliNoDetails = nullptr;
    QCheckBox* lcbOpenFileAfterExport = nullptr;
    QCheckBox* lcbShowAlwaysInFront = nullptr;
    std::vector<TLogColumn> FDetailColumns;
};

// "Show Script Log...": opens the window, made on first use and kept until
// the agent closes it (it is freed then).
TfrmScriptLog* ShowScriptLog();
