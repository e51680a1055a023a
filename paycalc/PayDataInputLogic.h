#pragma once
// The decisions of the Paycheck calculator's input column, without
// widgets: which inputs show for a paycheck and its employer, what the
// federal Form W-4 inputs are, the date-of-employment range, which
// employer the employer box shows, the employee class chosen and whether
// the inputs can be calculated. The frame moves values between these
// answers and its editors.
//
//   TPayDataVisibility v = PayDataVisibility(pay, [](int aPlanID) { return planNeedsDOE(aPlanID); });
//   lliDOE->setVisible(v.ShowDOE);
//
// QtCore only.
#include "core/types/DateTime.h"
#include "paycheck/PaySetup.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TEmployer;
class TERRetSysContrib;
class TPaycheck;

// Whether the pension plan of that catalogue ID needs a date of employment;
// false for a plan the catalogue lacks.
using TPensionNeedsDOE = std::function<bool(int aPensionPlanID)>;

// Which inputs of the column show for the active person's current
// paycheck; none but the employer box without an employer.
struct TPayDataVisibility
{
    bool DOBEnabled = false;
    bool IncomeEnabled = false;
    bool ShowDOE = false;
    bool ShowAddIncome = false;
    bool ShowSummerPay = false;
    bool ShowSec125 = false;
    bool ShowPreTaxHeader = false;
    bool ShowRetireHeader = false;
    bool ShowPreTaxGroup = false;
    bool ShowTSADollar = false;
    bool ShowTSAPercent = false;
    QString TSACaption;
    bool ShowTSAClasses = false;
    bool Show457Dollar = false;
    bool Show457Percent = false;
    QString Four57Caption;
    bool Show457Classes = false;
    bool ShowPensionDollar = false;
    bool ShowPensionPercent = false;
    QString PensionCaption;
    // The Roth accounts: their count heads the group ("Roth" / "Roth
    // Accounts").
    int RothCount = 0;
    QString RothHeader;
    bool ShowTSARothDollar = false;
    bool ShowTSARothPercent = false;
    QString TSARothCaption;
    bool Show457RothDollar = false;
    bool Show457RothPercent = false;
    QString Four57RothCaption;
    bool ShowStateGroup = false;
    bool ShowLocalTaxes = false;
    bool ShowAfterTax = false;
};

// The employer needs a date of employment: a plan that counts years of
// service (the 457 plan only when shown), else the pension plan's answer
// unless the pension is hidden; false without an employer.
bool EmployerRequiresDOE(const TEmployer* aEmployer, const TPensionNeedsDOE& aPensionNeedsDOE);
// The plan catalogue's answer (the installed pension plan lookup): whether
// the plan of that ID needs a date of employment; false for no plan, or a
// plan the catalogue does not hold.
bool CataloguePensionNeedsDOE(int aPensionPlanID);
TPayDataVisibility PayDataVisibility(const TPaycheck& aPaycheck, const TPensionNeedsDOE& aPensionNeedsDOE);

// The federal Form W-4 inputs for the settings' W-4 option and the
// "Use Pre-2020 Form W-4" box.
struct TFedW4Prompts
{
    bool ShowPre2020Box = false;
    bool UsesCurrentW4 = true;
    bool ShowMultipleJobs = false;
    bool ShowAddDeduct = false;
    bool ShowAllowances = false;
    // Every federal input, only with an employer.
    bool Enabled = false;
};
TFedW4Prompts FedW4Prompts(TPaycheckFedPre2020W4 aOption, bool aPre2020BoxTicked, bool aHasEmployer);
// The status list of a federal year after its pre-processing: with the
// earlier form ticked and a year ID above 809, the last status whose name
// starts with "H" is dropped (one entry).
void PreprocessFedStatusList(QStringList& aNames, int aTaxYearID, bool aPre2020BoxTicked);

// The range of the date of employment: 180 to 1080 months after the date
// of birth.
void DOERange(TDateTime aDOB, TDateTime& aLow, TDateTime& aHigh);
// An entered date moved to the nearer end of the range; 0 (empty) stays 0.
TDateTime ClampDOE(TDateTime aDOE, TDateTime aDOB);

// The employer the box shows for a paycheck's employer ID: the ID when
// listed; else, with the default-employer setting, the default when
// listed, else the first listed; else 0.
int ValidEmployerID(int aID, const QList<int>& aListed, bool aUseDefaultER, int aDefaultER);

// The employee classes of a plan (none unless its custom plan pays profit
// sharing by employee class) and the one chosen: the wanted class without
// regard to case, else the class with the lowest rate.
struct TEmployeeClassChoice
{
    QStringList Classes;
    QString Chosen;
};
TEmployeeClassChoice EmployeeClassChoice(const TERRetSysContrib* aPlan, const QString& aWanted);

// Whether the inputs can be calculated; the reasons go to aErrors when
// given.
// What the paycheck cannot honour as typed, in words, for the window to
// show beside the comparison (the notes hide nothing and change nothing):
// withholding tables of an earlier year than the pay date's, a state
// without withholding tables, no pay, contributions above the pay, and a
// plan's contributions of a year above that year's elective deferral limit
// (with the catch-up from the year of the 50th birthday). None without an
// employer: that is an input error.
QStringList PayInputNotes(TPaycheck& aPaycheck);
bool PayDataValid(bool aHasValidEmployer, bool aDOEShown, TDateTime aDOE, QStringList* aErrors);
