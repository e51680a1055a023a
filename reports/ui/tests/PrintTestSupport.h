/*
 * Gives tests a calculator window whose answers come from public fields, and a short way to fill a
 * report registry by hand. A test registers the window with a TPELXCalculatorReports and passes
 * the entry it gets back to AddReports, which turns each TTestReport into a report of one
 * category. The fields are read at the time of each call, so they must be set before the step that
 * depends on them. Several of the overrides also note their name in Calls, which keeps the order
 * in which they ran.
 */
#pragma once
// A printable window for the print window's tests: its report type, cover
// title and answers are set by the test; it records the print window's
// calls to it.
#include "database/PELXPrintClass.h"
#include "shell/forms/PELXCalculatorReports.h"
#include "shell/forms/PELXPrintableForm.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>

class TTestPrintable : public TfrmPELXPrintable
{
public:
    explicit TTestPrintable(const QString& aType = "DAT", const QString& aTitle = "Client Data")
        : FType(aType), FTitle(aTitle)
    {
        SetPrintAvailable(true);
    }
    QString GetReportType() override { return FType; }
    QString GetCoverTitle() override { return FTitle; }
    void GetReportInfo(TPELXCalculatorReports& aReports) override { aReports.Add(this, FType, FTitle); }
    // Refuses by category name alone; the report type and the two output arguments are ignored and
    // left unchanged.
    TPELXReportEnabled GetEnableReport(const QString&, const QString& aCategory, QString&, QStringList&) override
    {
        Calls << "GetEnableReport:" + aCategory;
        return Refused.contains(aCategory) ? treFalse : treTrue;
    }
    void RequestPrint(QObject*) override {}
    bool PreparePrint() override
    {
        Calls << "PreparePrint";
        return Prepare;
    }
    void GetReportGraphics(TPELXReportGraphics&) override {}
    // With no AliasType both arguments keep their values. Once it is set, the category is
    // overwritten too, even by an empty AliasCategory.
    void FindConfigAlias(QString& aReportType, QString& aCategory) override
    {
        if (!AliasType.isEmpty())
        {
            aReportType = AliasType;
            aCategory = AliasCategory;
        }
    }
    QString DefaultReportIds() override { return DefaultIDs; }
    void BeforePrint(QObject*, const TPrintSetStatus& aSetStatus, const TPrintGetCancel& aGetPrintCancelled,
                     const TPELXReportInfoProc& aGetReportInfo) override
    {
        Calls << "BeforePrint";
        if (aSetStatus)
            aSetStatus("Preparing client data");
        // Cancels before asking below whether printing was cancelled, so CancelSeen shows whether
        // a cancel raised during this very call is already visible to the window.
        if (CancelInBeforePrint && OnCancel)
            OnCancel();
        if (aGetPrintCancelled)
            CancelSeen = aGetPrintCancelled();
        if (aGetReportInfo && !InfoID.isEmpty())
            aGetReportInfo(InfoID, Info);
    }
    void AfterPrint(QObject*) override { Calls << "AfterPrint"; }
    // Works one way only: deselecting the linked report leaves its partner on, and selecting the
    // partner does not touch the linked one.
    void CheckSelectedReports(QObject*, const QString&, TSelectedReport* aReport,
                              TSelectedReports& aSelectedReports) override
    {
        // Test rule: selecting Linked selects its partner too.
        if (aReport && aReport->ReportID().toString() == LinkedID && aReport->Selected())
            aSelectedReports.Add(PartnerID, true);
    }

    QString FType;
    QString FTitle;
    QStringList Calls;
    QStringList Refused;
    bool Prepare = true;
    QString AliasType;
    QString AliasCategory;
    QString DefaultIDs;
    QString LinkedID;
    QString PartnerID;
    bool CancelInBeforePrint = false;
    std::function<void()> OnCancel;
    bool CancelSeen = false;
    QString InfoID;
    TPELXReportInfo Info;
};

// A report for a hand-made registry.
struct TTestReport
{
    TTestReport(const char* aID, const char* aCaption = "", bool aRequired = false, const char* aGroup = "",
                TPrinterOrientation aOrientation = poPortrait, bool aStandalone = false)
        : ID(aID), Caption(aCaption), Required(aRequired), Group(aGroup), Orientation(aOrientation),
          Standalone(aStandalone)
    {}
    QString ID;
    QString Caption;
    bool Required = false;
    QString Group;
    TPrinterOrientation Orientation = poPortrait;
    bool Standalone = false;
};

// Each call adds one category, so the order of the calls is the order of the categories. An empty
// name makes the unnamed category.
inline void AddReports(TPELXCalculatorReport& aCalc, const QString& aCategory, const std::vector<TTestReport>& aReports)
{
    TPELXReportCategory* category = aCalc.Categories().Add(aCategory);
    for (const TTestReport& item : aReports)
    {
        TCalculatorReport* report = category->Reports().Add();
        report->SetReportID(item.ID);
        // A report without a caption gets one from its id, such as "Report 7".
        report->SetCaption(item.Caption.isEmpty() ? "Report " + item.ID : item.Caption);
        report->SetRequired(item.Required);
        report->SetRadioGroup(item.Group);
        report->SetOrientation(item.Orientation);
        report->SetPrintStandalone(item.Standalone);
    }
}
