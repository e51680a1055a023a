/*
 * Prepares everything a batch window needs before it is created, and dismantles it with the window
 * going first. A test adds its participants and groups as rows, calls Open, reaches the controls
 * by object name through Find, and calls Settle after changing them so that queued work is done
 * before results are read. The window, the scripted messages and the program settings are shared
 * by these helpers, so Find is of use only after Open. Each test starts with two employers and
 * fresh settings.
 */
#pragma once
// The Batch Paycheck window on a client database with the shipped report
// catalogue: employers, participants with paychecks and client groups put
// in by SQL, the batch settings registered, messages answered by a script.
#include "batch/BPLayoutConfig.h"
#include "batch/ui/BatchProcessing.h"
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/FundTypes.h"
#include "reports/LanguagesDatabase.h"
#include "reports/ReportsRegistration.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

using namespace Qt::StringLiterals;

class BatchPaycheckWindowTest : public CatalogueReportTest
{
protected:
    static constexpr int Harbor = 500;
    static constexpr int Summit = 501;
    static constexpr int StateID = 78;

    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        // A fatal failure inside a called function ends only that function; the macro ends SetUp
        // as well, so the rest does not run without tax tables.
        ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
        RegisterPlanFundTypes();
        // The run's participant calculator projects with the engine's need
        // models; the calculated reports read texts of the languages
        // database beside the catalogue.
        RegisterNeedModelClasses();
        BuildLanguagesDatabase(QFileInfo(ShippedReportsFolder()).absolutePath() + u"/languages"_s,
                               FSupport.filePath(u"KTWLanguages.FDB"_s));
        // Drops settings left by an earlier test, so that the values start from the classes
        // registered below.
        FreeConfig();
        // Report and batch settings are joined into one list, the reports' first, and registered
        // in a single call.
        std::vector<TSettingsRegistration> settings = ReportsSettingsRegistrations();
        const std::vector<TSettingsRegistration> batch = BatchSettingsRegistrations();
        settings.insert(settings.end(), batch.begin(), batch.end());
        RegisterSettingsClasses(settings);
        // The previous handler is kept so that TearDown can put it back.
        FPreviousUi = SetUi(&FUi);
        Exec(u"delete from EmployerInfo"_s);
        AddEmployer(Harbor, u"Harbor Schools"_s, 14);
        AddEmployer(Summit, u"Summit County"_s, 14);
    }
    void TearDown() override
    {
        // The window goes first, while the master it was built on, the settings and the scripted
        // messages still exist.
        FWindow.reset();
        // Destroys objects that were handed to deleteLater now, rather than after the things they
        // may use are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // FUi is a member of this fixture, so the program must stop pointing to it before the
        // fixture is destroyed.
        SetUi(FPreviousUi);
        FreeConfig();
        CatalogueReportTest::TearDown();
    }

    void AddEmployer(int aID, const QString& aName, int aRaiseCheck)
    {
        Exec(u"insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, WithholdingTable_Id, "
             "RaisePercent, RaiseCheckNu) values (%1, '%2', 26, %3, 1, 3, %4)"_s.arg(aID)
                 .arg(aName)
                 .arg(StateID)
                 .arg(aRaiseCheck));
    }
    // A client born in 1980 with a paycheck of aEmployer (-2: a paycheck
    // without an employer file; 0: no paycheck), income aIncome; its id.
    int AddParticipant(const QString& aFirst, const QString& aLast, int aEmployer, int aIncome = 2500)
    {
        const int client = InsertClient();
        // The two-string arg fills %1 and %2 in one pass; the next one takes the lowest marker
        // left, %3.
        Exec(u"update ClientInfo set FirstName='%1', LastName='%2' where Client_Id=%3"_s.arg(aFirst, aLast)
                 .arg(client));
        const int person = InsertPerson(client, 0);
        Exec(u"update PersonInfo set DOB='1980-05-10', DOE='2015-08-01', RetireAge=65, RetireMonth=5, "
             "PaycheckValue=3000, DCBalance=42000 where Person_Id=%1"_s.arg(person));
        // The client and its person exist by now; only the paycheck is left out.
        if (aEmployer == 0)
            return client;
        // The value goes into the statement without quotes, so -2 becomes the SQL keyword null and
        // 500 stays a number.
        const QString employer = aEmployer == -2 ? u"null"_s : QString::number(aEmployer);
        const int id = FDB->GeneratorValue(u"GEN_PAYCHECK_ID"_s, 1);
        Exec(u"insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id, Income, FedStatus, FedAllow, "
             "StStatus, StateAllow, TSAContribConfig, TSA, StateMethod_Id, FICAMethod_Id, SP_Method_Id) values (%1, "
             "%2, %3, %4, 'S', 2, 'S', 1, 2, 150, 0, 0, 0)"_s.arg(id)
                 .arg(person)
                 .arg(employer)
                 .arg(aIncome));
        return client;
    }
    void AddGroup(int aID, const QString& aName, const std::vector<int>& aClients)
    {
        // The remainder plus one lies between 1 and 9, so a single digit after the zero gives a
        // valid day: group 10 is dated 2026-01-02.
        Exec(u"insert into GroupInfo (Group_Id, Group_Name, Group_Date) values (%1, '%2', '2026-01-0%3')"_s.arg(aID)
                 .arg(aName)
                 .arg(aID % 9 + 1));
        for (int client : aClients)
            Exec(u"insert into ClientGroupList (Group_Id, Client_Id) values (%1, %2)"_s.arg(aID).arg(client));
    }

    TBPLayoutConfig& Settings() { return *GetConfigAs<TBPLayoutConfig>(u"BP_LAYOUT"_s); }

    // A new window, shown offscreen at a fixed size, printable.
    TfrmChildBatchPaycheck& Open()
    {
        // Without this the new window would be built while the old one still existed, since the
        // assignment destroys the old one only afterwards. A reference from an earlier Open is
        // invalid from here on.
        FWindow.reset();
        FWindow = std::make_unique<TfrmChildBatchPaycheck>(*FMaster);
        FWindow->SetCatalogue(FCatalogue.get());
        FWindow->resize(1100, 700);
        FWindow->show();
        FWindow->EnablePrint();
        QCoreApplication::processEvents();
        return *FWindow;
    }
    template <class T>
    T* Find(const QString& aName)
    {
        // A wrong name or type fails the test without stopping it and yields null.
        T* child = FWindow->findChild<T*>(aName);
        EXPECT_NE(child, nullptr) << aName.toStdString();
        return child;
    }
    // Lets the queued count run.
    static void Settle() { QCoreApplication::processEvents(); }

    // On this date the participants, born on 10 May 1980, are 45, with their birthday still ahead.
    TFixedClock FClock{EncodeDate(2026, 3, 16)};
    TScriptedUi FUi;
    IUi* FPreviousUi = nullptr;
    // Declared after FUi and FClock, so it is destroyed before them.
    std::unique_ptr<TfrmChildBatchPaycheck> FWindow;
};
