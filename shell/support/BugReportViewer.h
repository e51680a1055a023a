#pragma once
// The bug-report viewer "PELX Bug Reports": the reports recorded in the
// bug-report log (PELXExceptHandling.h) with their time, whether they were
// sent and the error of the last upload; the text and the screen image of
// the focused report; sending, deleting one and deleting all reports.
#include "core/types/DateTime.h"
#include "shell/forms/PELXBaseForm.h"

#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TSendBugReports;
template <class Row>
class TColumnModel;

// One report of the log.
struct TBugReportRow
{
    TDateTime DateTime = 0;
    bool Sent = false;
    QString SendingException;   // decoded
    QString FileName;           // bug-report folder + report name (no extension)
};

// The rows of the log, in file order ("Index" left out); none without a log.
std::vector<TBugReportRow> ReadBugReportRows();
// Deletes every ".TXT" and ".PNG" file of the bug-report folder, in any
// letter case (the log "BugReportLog.txt" with them).
void DeleteAllBugReportFiles();

class TfrmBugReports : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmBugReports(QWidget* AOwner = nullptr);
    ~TfrmBugReports() override;

    // Fills the grid from the log (also each time the window is shown);
    // focuses the first row, or clears the report tabs when there is none.
    void LoadBugReportList();
    // Shows the focused row's text and image.
    void LoadBugReport();

    // The buttons' work.
    void SendReport();
    void DeleteReport();
    void DeleteAll();

    // The completion of an upload started here: updates the row of that
    // report (matched by file name without regard to case).
    void ReportSent(TSendBugReports* Sender, const QString& aFileName, bool aSent, TDateTime aSentDateTime,
                    const QString& aErrorMsg);

    int FocusedRow() const;
    void SetFocusedRow(int aRow);
    const std::vector<TBugReportRow>& Rows() const;

protected:
    void AfterShow() override;

private:
    void UpdateButtons();
    void UpdatePopupMenu();
    QString FocusedFile(const QString& aExt) const;

    TColumnModel<TBugReportRow>* FRows = nullptr;
    QTableView* tblvwBugReports = nullptr;
    QTabWidget* pgcReport = nullptr;
    QPlainTextEdit* memReport = nullptr;
    QLabel* lblReportFileName = nullptr;
    QLabel* lblReportNotFound = nullptr;
    QLabel* imgReport = nullptr;
    QLabel* lblImageFileName = nullptr;
    QLabel* lblImageNotFound = nullptr;
    QPushButton* btnSendReport = nullptr;
    QPushButton* btnDeleteReport = nullptr;
    QPushButton* btnDeleteAll = nullptr;
    QPushButton* btnClose = nullptr;
    QMenu* pmBugReports = nullptr;
    QAction* actOpenBugReportsDirectory = nullptr;
    QAction* actLoadBugReport = nullptr;
    QAction* actLoadScreenImage = nullptr;
    QAction* actShowFileName = nullptr;
};
