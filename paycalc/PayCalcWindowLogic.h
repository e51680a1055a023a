#pragma once
// The decisions of the Paycheck calculator window, without widgets: which
// ribbon actions are enabled, what the input errors do to the window, the
// person and scenario the views work on, the spouse buttons and which
// setup changes recalculate. The window moves these answers into its
// actions, panels and frames.
//
// QtCore only.
#include "core/PensionTypes.h"
#include "core/SharedConsts.h"
#include "paycheck/PaycheckPrompts.h"

#include <QString>
#include <QStringList>

// What the action states depend on.
struct TPayCalcActionInputs
{
    // The window's own flag (false while it is being built).
    bool Enabled = false;
    // The active paycheck has income above zero and an employer.
    bool HasPayAndEmployer = false;
    bool DataValid = false;
    bool UsesPre2020W4 = false;
    bool Showing1040 = false;
    bool ShowingProjections = false;
    // The showing editor offers the contribution solver.
    bool AllowContribSolver = false;
};
struct TPayCalcActionStates
{
    bool PaycheckEditors = false;
    bool Form1040 = false;
    bool Projections = false;
    bool ViewCharts = false;
    bool ContribSolver = false;
    bool Fed1040Input = false;
    bool Fed1040Calcs = false;
    bool ConvertW4 = false;
};
TPayCalcActionStates PayCalcActionStates(const TPayCalcActionInputs& aIn);

// The window after the input column was checked: the configuration button
// needs a valid employer; the compared paychecks show only for valid data,
// the numbered errors otherwise; the person buttons (decided only while the
// client is active) need a valid employer.
struct TPayCalcValidity
{
    bool ConfigEnabled = false;
    bool CalcsVisible = false;
    bool ErrorsVisible = false;
    QStringList ErrorLines;
    bool PersonButtonsDecided = false;
    bool PersonButtonsEnabled = false;
};
TPayCalcValidity PayCalcValidity(bool aHasValidEmployer, const QStringList& aErrors, TClientSpouse aActivePerson);
// "1) text", "2) text", ...
QStringList NumberedErrors(const QStringList& aErrors);

// The person the window works on: the projections' while they show, else
// the Form 1040 analysis' while it shows, else the spouse when the "Spouse"
// button shows and is down, else the client.
TClientSpouse PayCalcActivePerson(bool aShowingProjections, TClientSpouse aProjectionsPerson, bool aShowing1040,
                                  TClientSpouse a1040Person, bool aSpouseButtonDown);
// "Client" and "Spouse" show with a spouse paycheck, "Add Spouse Paycheck"
// without one.
struct TSpouseButtons
{
    bool ClientAndSpouse = false;
    bool AddSpouse = false;
};
TSpouseButtons SpouseButtons(bool aHasSpousePaycheck);
// A press at aX on the "Spouse" button aWidth wide opens the menu that
// deletes the spouse's paycheck when it falls on the rightmost 16 pixels.
bool SpouseMenuHit(int aX, int aWidth);
// The person after the spouse's paycheck is deleted.
TClientSpouse PersonAfterSpouseDeleted(TClientSpouse aActivePerson);
// Only paycheck settings and indexed contribution limits recalculate.
bool SetupChangeRecalculates(const TSetupChangedDataSet& aChanged);
// The first proposal's scenario when a client is loaded.
TPaycheckIllustrationType InitialProp1Scenario(bool aInitialProposed1);
