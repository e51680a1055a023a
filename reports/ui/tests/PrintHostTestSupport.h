#pragma once
// The print window's host in its tests: what the main window would supply,
// set by the test, and a record of what the window asked of it.
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrintFilesDir.h"
#include "tests/support/ScriptedUi.h"

#include <QList>
#include <QStringList>

#include <vector>

class TTestPrintHost : public IPELXPrintHost
{
public:
    IUi& Ui() override { return UiOverride ? *UiOverride : FUi; }
    int CurrentClientID() override { return ClientID; }
    QString CurrentClientName() override { return ClientName; }
    TDBAccess* ClientDatabase() override { return DB; }
    TdmPELXPrint* Catalogue() override { return CataloguePtr; }
    std::vector<TppDataPipeline*> ReportPipelines() override { return Pipelines; }
    QString AgentFullName() override { return QStringLiteral("Carla Diaz"); }
    TfrmPELXPrintable* FirstPrintable() override { return First; }
    // Records the proposed name and answers PdfName (empty: cancelled).
    QString AskPdfFileName(const QString& aProposed) override
    {
        ++Asked;
        Proposed << aProposed;
        return PdfName;
    }
    QString CmdLinePdfFolder() override { return PdfFolder; }
    void AfterPublish(const TPELXReportOutputOptions& aOptions) override { Published << aOptions.Bits(); }
    void RequestClose() override { ++CloseRequests; }
    void OpenFile(const QString& aPath) override { Opened << aPath; }
    std::vector<TDBEditDataSet*> DebugDataSets() override { return DataSets; }
    // Records what the folder dialog was given and answers Folder (empty:
    // cancelled).
    bool ShowPrintFilesDir(TfrmPrintFilesDir& aDialog, QWidget*) override
    {
        ShownTypes = aDialog.FileTypes();
        ShownFileTypes = aDialog.IncludeFileTypes();
        if (Folder.isEmpty())
            return false;
        aDialog.SetDirectory(Folder);
        return true;
    }

    TScriptedUi FUi;
    // Another IUi to answer instead of FUi (null: FUi).
    IUi* UiOverride = nullptr;
    int ClientID = 0;
    QString ClientName;
    TDBAccess* DB = nullptr;
    TdmPELXPrint* CataloguePtr = nullptr;
    std::vector<TppDataPipeline*> Pipelines;
    TfrmPELXPrintable* First = nullptr;
    std::vector<TDBEditDataSet*> DataSets;
    QString PdfName;
    QString PdfFolder;
    QString Folder;
    int Asked = 0;
    int CloseRequests = 0;
    QStringList Proposed;
    QStringList Opened;
    QList<int> Published;
    QStringList ShownTypes;
    bool ShownFileTypes = false;
};
