#pragma once
// Pages that exist only in the tests of the Social Security window: one
// that stands where the scenarios page stands (enabled only without input
// errors, counting what the window asks of it and, when told, starting a
// scenario run), and two with a dock panel, one on a dock site and one
// without.
#include "calculators/ui/SSBasePage.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QLabel>
#include <QVBoxLayout>

class TfrmSSTestRunPage : public TfrmBaseSS
{
    Q_OBJECT
public:
    TfrmSSTestRunPage(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs)
        : TfrmBaseSS(aOwner, aData, aCalcs)
    {
        (new QVBoxLayout(MainArea()))->addWidget(new QLabel(QStringLiteral("Runs")));
    }
    static QString PageTitle(const TSocialSecurityData&) { return QStringLiteral("Select Scenarios"); }
    static int PageOrder() { return 100; }

    bool GetPageEnabled() override { return !FData->GetHasErrors({}); }
    void FlagCalcChanged() override
    {
        ++CalcChanged;
        if (StartRuns)
            FCalcs->Calculate();
    }
    void ActivatePage() override { ++Activated; }
    void DeactivatePage() override { ++Deactivated; }
    void AssignDataToCalcs() override { ++Assigned; }

    static inline bool StartRuns = false;
    int CalcChanged = 0;
    int Activated = 0;
    int Deactivated = 0;
    int Assigned = 0;
};

// A page with one dock panel, "dpnlNotes"; registered only through the two
// classes below.
class TfrmSSTestPanelPage : public TfrmBaseSS
{
    Q_OBJECT
public:
    TfrmSSTestPanelPage(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs)
        : TfrmBaseSS(aOwner, aData, aCalcs)
    {
        Panel = CreateDockPanel(QStringLiteral("dpnlNotes"), QStringLiteral("Notes"));
        Panel->setWidget(new QLabel(QStringLiteral("notes")));
    }

    TSSDockPanel* Panel = nullptr;
};

class TfrmSSTestDockPage : public TfrmSSTestPanelPage
{
    Q_OBJECT
public:
    using TfrmSSTestPanelPage::TfrmSSTestPanelPage;
    static QString PageTitle(const TSocialSecurityData&) { return QStringLiteral("Docked"); }
    static int PageOrder() { return 150; }
    bool UsesDockSite() override { return true; }
};

class TfrmSSTestPlainPage : public TfrmSSTestPanelPage
{
    Q_OBJECT
public:
    using TfrmSSTestPanelPage::TfrmSSTestPanelPage;
    static QString PageTitle(const TSocialSecurityData&) { return QStringLiteral("Plain"); }
    static int PageOrder() { return 160; }
};
