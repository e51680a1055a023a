#pragma once
// The Social Security window on a client of a real client database, with
// a test page where the scenarios page stands (SSTestPages.h).
#include "CalcTestCalculator.h"
#include "SSTestPages.h"

#include "calculators/ui/SSBasePage.h"
#include "calculators/ui/SSDisclosure.h"
#include "calculators/ui/SSPersonPages.h"
#include "calculators/ui/SocialSecurityCalc.h"
#include "core/Config.h"
#include "core/DefaultSetup.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "database/DBEditDataSet.h"
#include "platform/ui/Editors.h"
#include "platform/ui/PageControl.h"
#include "shell/forms/PELXCalculatorReports.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SSStorage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

// The window on a household: the test fixture's client, renamed and given
// dates of birth, with or without a spouse.
class SocialSecurityWindowTest : public CalculatorWindowTest<TfrmEstSocialSecurity>
{
protected:
    void BeforeOpen() override
    {
        RegisterSocialSecuritySetup();
        RegisterSocialSecurityStoredTable();
        RegisterSetupClass(u"Default"_s, ConfigClassOf<TDefaultSetup>());
        RegisterSocialSecurityCalculator();
        TfrmSSTestRunPage::StartRuns = false;
        RegisterSSPage(SSPageClassOf<TfrmSSTestRunPage>());
    }

    void TearDown() override
    {
        FWindow.reset();
        UnregisterSSPage(u"TfrmSSTestRunPage"_s);
        UnregisterSSPage(u"TfrmSSTestDockPage"_s);
        UnregisterSSPage(u"TfrmSSTestPlainPage"_s);
        UnregisterSocialSecurityCalculator();
        CalculatorWindowTest::TearDown();
    }

    // Names and dates of birth into the client file; a spouse record when
    // aSpouse is given; the household's row with the spouse included and
    // estimated benefits at FRA of $2,000 and $1,500. The window is made
    // anew afterwards (Reopen).
    void MakeHousehold(const QString& aClient, const QDate& aClientDOB, const QString& aSpouse = QString(),
                       const QDate& aSpouseDOB = QDate())
    {
        FWindow.reset();
        if (!aSpouse.isEmpty())
        {
            FDM->SetHasSpouse(true);
            FDM->LoadFile(FDM->ClientID());
        }
        TDBEditDataSet& master = FDM->dsqMaster();
        master.Edit();
        master.FieldByName(u"FirstName"_s).SetAsString(aClient);
        master.FieldByName(u"SpouseName"_s).SetAsString(aSpouse);
        master.Post();
        SetDOB(csClient, aClientDOB);
        if (!aSpouse.isEmpty())
            SetDOB(csSpouse, aSpouseDOB);
        TdmSocialSecData row(*FDB, *GetConfigAs<TSetupSocialSecurity>(u"Social Security Timing"_s),
                             *GetConfigAs<TDefaultSetup>(u"Default"_s));
        row.LoadClient(FDM->ClientID());
        row.Row().SetIncludeSpouse(!aSpouse.isEmpty());
        row.Row().Client().SetSSIncomeFRA(Currency(2000));
        row.Row().Spouse().SetSSIncomeFRA(Currency(1500));
        row.SaveClient();
    }

    void SetDOB(TClientSpouse aCS, const QDate& aDOB)
    {
        TDBEditDataSet& person = FDM->GetCSDataset(aCS);
        person.Edit();
        if (aDOB.isValid())
            person.FieldByName(u"DOB"_s).SetAsDateTime(QDateToDateTime(aDOB));
        else
            person.FieldByName(u"DOB"_s).Clear();
        person.Post();
    }

    void Reopen()
    {
        FWindow.reset();
        FWindow = std::make_unique<TfrmEstSocialSecurity>(*FDM);
        bool go = true;
        FWindow->LoadClient(go);
    }

    TfrmSocialSecurityCalc& C() { return FWindow->Calcs(); }
    QStringList TabCaptions()
    {
        QStringList captions;
        for (int i = 0; i < C().pgctrlPages()->count(); ++i)
            captions << C().pgctrlPages()->tabText(i);
        return captions;
    }
    bool TabEnabled(const QString& aCaption)
    {
        const int i = TabCaptions().indexOf(aCaption);
        EXPECT_GE(i, 0) << aCaption.toStdString();
        return C().pgctrlPages()->isTabEnabled(i);
    }
    TfrmSSTestRunPage* RunPage() { return C().CalcPages().GetByClass<TfrmSSTestRunPage>(); }

    // Lets queued events (the save timer) run until aDone.
    static bool WaitFor(const std::function<bool()>& aDone)
    {
        QDeadlineTimer deadline(20000);
        while (!aDone() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return aDone();
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
};
