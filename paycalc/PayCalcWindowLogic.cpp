/*
 * Answers display and selection questions for the paycheck window from the values passed in.
 * PayCalcValidity builds its error lines through NumberedErrors; the other functions work alone,
 * and none keeps state between calls. The caller gets plain values or structs back and has to
 * apply them itself.
 */
#include "paycalc/PayCalcWindowLogic.h"

using namespace Qt::StringLiterals;

TPayCalcActionStates PayCalcActionStates(const TPayCalcActionInputs& aIn)
{
    TPayCalcActionStates s;
    s.PaycheckEditors = aIn.Enabled;
    const bool hasIncome = aIn.Enabled && aIn.HasPayAndEmployer;
    s.Form1040 = hasIncome;
    s.Projections = hasIncome;
    s.ViewCharts = hasIncome && !aIn.ShowingProjections;
    // Builds on ViewCharts, so it must be set after it: the solver thereby also needs income and
    // is off while the projections show.
    s.ContribSolver = s.ViewCharts && aIn.AllowContribSolver;
    s.Fed1040Input = hasIncome && aIn.Showing1040;
    s.Fed1040Calcs = s.Fed1040Input;
    s.ConvertW4 = hasIncome && aIn.DataValid && aIn.UsesPre2020W4 && !aIn.ShowingProjections;
    return s;
}

QStringList NumberedErrors(const QStringList& aErrors)
{
    QStringList lines;
    for (int i = 0; i < aErrors.size(); ++i)
        lines << u"%1) %2"_s.arg(i + 1).arg(aErrors[i]);
    return lines;
}

TPayCalcValidity PayCalcValidity(bool aHasValidEmployer, const QStringList& aErrors, TClientSpouse aActivePerson)
{
    TPayCalcValidity v;
    v.ConfigEnabled = aHasValidEmployer;
    v.CalcsVisible = aErrors.isEmpty();
    v.ErrorsVisible = !v.CalcsVisible;
    v.ErrorLines = NumberedErrors(aErrors);
    // False means that nothing was decided, not that the buttons are disabled. With the spouse
    // active PersonButtonsEnabled is false even for a valid employer, so test this flag first.
    v.PersonButtonsDecided = aActivePerson == csClient;
    v.PersonButtonsEnabled = v.PersonButtonsDecided && aHasValidEmployer;
    return v;
}

TClientSpouse PayCalcActivePerson(bool aShowingProjections, TClientSpouse aProjectionsPerson, bool aShowing1040,
                                  TClientSpouse a1040Person, bool aSpouseButtonDown)
{
    if (aShowingProjections)
        return aProjectionsPerson;
    if (aShowing1040)
        return a1040Person;
    return aSpouseButtonDown ? csSpouse : csClient;
}

TSpouseButtons SpouseButtons(bool aHasSpousePaycheck)
{
    return {aHasSpousePaycheck, !aHasSpousePaycheck};
}

bool SpouseMenuHit(int aX, int aWidth)
{
    // A width of 80 gives hits from 64 to 79; 80 is already outside the button.
    return aX >= aWidth - 16 && aX < aWidth;
}

TClientSpouse PersonAfterSpouseDeleted(TClientSpouse /*aActivePerson*/)
{
    // Without a spouse paycheck only the client is left.
    return csClient;
}

bool SetupChangeRecalculates(const TSetupChangedDataSet& aChanged)
{
    return aChanged.Contains(scdPaycheck) || aChanged.Contains(scdIndexContribLimit);
}

TPaycheckIllustrationType InitialProp1Scenario(bool aInitialProposed1)
{
    return aInitialProposed1 ? pitProposed1 : pitMaximum;
}
