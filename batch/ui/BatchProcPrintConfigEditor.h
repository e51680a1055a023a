#pragma once
// The file-output controls that the Batch Paycheck window and its print
// dialog embed: one report file per client or many clients per file, the
// most reports one file takes, and (only with the debug switch) buttons
// that open the two report configurations.
//
//     FPrintConfig = std::make_unique<TBatchProcPrintConfigEditor>(this);
//     FPrintConfig->PrepareLayout(lgPrintOptions);
//     FPrintConfig->SetClientsPerFileMethod(layout.ClientsPerFileMethod());
//     FPrintConfig->SetReportsPerFile(layout.MaxClientsPerFile());
//
// The controls are children of the owner given at creation (they live and
// die with the window) and stay hidden until PrepareLayout places them in
// the host's layout; the object itself only ties them together.
#include "batch/BPLayoutConfig.h"

#include <QPointer>

#include <functional>

class QObject;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TLayoutGroup;
class TSpinEdit;

class TBatchProcPrintConfigEditor
{
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    // Makes the controls as children of AOwner: "Print All Clients to a
    // Single File" checked, the maximum from 1 to 1000 in steps of 10.
    explicit TBatchProcPrintConfigEditor(QWidget* AOwner);
    ~TBatchProcPrintConfigEditor();
    TBatchProcPrintConfigEditor(const TBatchProcPrintConfigEditor&) = delete;
    TBatchProcPrintConfigEditor& operator=(const TBatchProcPrintConfigEditor&) = delete;

    // Places the controls into aParentGroup: the group "When Printing to
    // File..." with the two choices, the two edit buttons when the program
    // runs with the debug switch, and the group "Maximum Number of Reports
    // per File"; then enables the maximum for the choice made.
    void PrepareLayout(TLayoutGroup* aParentGroup);

    TBPReportOutputConfig ClientsPerFileMethod() const;
    void SetClientsPerFileMethod(TBPReportOutputConfig aValue);
    // The spin editor's entry as an integer; 0 when it is none.
    int ReportsPerFile() const;
    void SetReportsPerFile(int aValue);

    const TNotifyEvent& OnEditBatchGapReportConfig() const { return FOnEditBatchGapReportConfig; }
    void SetOnEditBatchGapReportConfig(TNotifyEvent aEvent) { FOnEditBatchGapReportConfig = std::move(aEvent); }
    const TNotifyEvent& OnEditContribAnalysisReportConfig() const { return FOnEditContribAnalysisReportConfig; }
    void SetOnEditContribAnalysisReportConfig(TNotifyEvent aEvent)
    {
        FOnEditContribAnalysisReportConfig = std::move(aEvent);
    }

    // Once the layout is prepared: the maximum group is enabled only while
    // several clients go into one file. Before that nothing is touched.
    void UpdateControls();

    // The controls (null once the owner has freed them).
    QRadioButton* OnePerFileButton() const;
    QRadioButton* MultiplePerFileButton() const;
    TSpinEdit* MaxReportsPerFileEdit() const;
    QPushButton* EditContribAnalysisConfigButton() const;
    QPushButton* EditBatchGapConfigButton() const;
    // Null before PrepareLayout.
    TLayoutGroup* MaxReportsGroup() const;

private:
    QPointer<QRadioButton> FrbtnOnePerFile;
    QPointer<QRadioButton> FrbtnMultiplePerFile;
    QPointer<TSpinEdit> FspnMaxReportsPerFile;
    QPointer<QPushButton> FbtnEditContribAnalysisConfig;
    QPointer<QPushButton> FbtnEditBatchaGapConfig;
    QPointer<TLayoutGroup> FlgMaxReportsToFile;
    QPointer<QLabel> FlliMaxReports;
    // The window that holds the layout (known once it is prepared).
    QPointer<QWidget> FOwner;
    TNotifyEvent FOnEditBatchGapReportConfig;
    TNotifyEvent FOnEditContribAnalysisReportConfig;
};
