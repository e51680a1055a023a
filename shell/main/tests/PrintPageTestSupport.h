#pragma once
// The real program with a support folder holding the shipped report
// catalogue and text books, for tests that print from the main window's
// "Print" page. The calculator registry is put back as it was after each
// test, and the text store the process keeps is made afresh for each.
#include "MainWindowTestSupport.h"

#include "reports/LanguagesDatabase.h"
#include "reports/Multilingual.h"
#include "reports/ReportsDatabase.h"
#include "reports/tests/CatalogTestSupport.h"
#include "shell/forms/CalcFormClasses.h"

#include <functional>

class PrintPageTest : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        ASSERT_TRUE(FSupport.isValid());
        const QString shipped = ShippedReportsFolder();
        ASSERT_FALSE(shipped.isEmpty());
        ASSERT_GT(BuildReportsDatabase(shipped, FSupport.filePath("KTWReports.FDB")), 0);
        BuildLanguagesDatabase(QFileInfo(shipped).absolutePath() + "/languages", FSupport.filePath("KTWLanguages.FDB"));
        InstallSupportDatabaseStandIns(FSupport.path());
        FreeProcessCatalogues();
        for (const TCalculateFormClass* c : *GetCalculateFormClasses())
            FSavedClasses << c;
    }

    void TearDown() override
    {
        GetCalculateFormClasses()->Clear();
        for (const TCalculateFormClass* c : FSavedClasses)
            GetCalculateFormClasses()->Add(c);
        FreeProcessCatalogues();
        MasterWindowTest::TearDown();
    }

    // The text store is made once per process; each test has its own.
    static void FreeProcessCatalogues() { FreeMultilingual(); }

    // RunScript with the support folder.
    int RunPrintScript(const std::function<void(TfrmMaster*)>& aScript, bool& aRan)
    {
        return RunScript({"/SupportPath:" + FSupport.path()}, aScript, aRan);
    }

    QTemporaryDir FSupport;
    QList<const TCalculateFormClass*> FSavedClasses;
};
