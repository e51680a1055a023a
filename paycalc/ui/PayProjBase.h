#pragma once
// TframePayProjBase: the base of the paycheck projection frames (the input
// frame and the result pages of the "Account Projections" view). It holds
// what they share: the paycheck data module (not owned), the person and the
// paycheck scenario shown, which employer accounts exist and how they are
// named. The class functions answer for an employer without a frame, so
// the report data can ask them too.
//
//     auto* page = new TframeMyPage(parent, &dmPayCalc);
//     page->SetActivePerson(csClient);
//     page->SetActiveScenario(pitProposed1);   // first time: ActiveScenarioInitialized
//     if (page->GetCanEditTSAContrib()) ...
//
// Window thread only.
#include "core/PensionTypes.h"
#include "paycheck/PaycheckPrompts.h"
#include "shell/forms/PELXBaseFrame.h"

#include <QString>

class TEmployer;
class TPaycheck;
class TRetireCalcs;
class TRetirePerson;
class TdmPayCalc;

class TframePayProjBase : public TPELXBaseFrame
{
    Q_OBJECT
public:
    // Keeps the data module (may be null in a test of the visibility
    // rules); AfterCreate follows from the event loop.
    TframePayProjBase(QWidget* aOwner, TdmPayCalc* aDMPayCalc, const QString& aName = QString());
    ~TframePayProjBase() override;

    // ---- class functions: the employer accounts ----
    // The primary (TSA) plan's fund name.
    static QString GetTSAName(const TEmployer& aEmployer);
    static QString Get457Name(const TEmployer& aEmployer);
    static QString GetTSARothName(const TEmployer& aEmployer);
    static QString Get457RothName(const TEmployer& aEmployer);
    // The Roth part of the primary plan is shown: not hidden and, for a
    // custom plan, the plan itself has a Roth account.
    static bool GetHasTSARoth(const TEmployer& aEmployer);
    // The secondary (457) plan is not hidden.
    static bool GetHas457(const TEmployer& aEmployer);
    static bool GetHas457Roth(const TEmployer& aEmployer);
    // Whether an employee may make elective contributions to the plan.
    static bool GetTSAAllowsElective(const TEmployer& aEmployer);
    static bool Get457AllowsElective(const TEmployer& aEmployer);

    // ---- the person and scenario shown ----
    TPaycheckIllustrationType ActiveScenario() const { return FActiveScenario; }
    // The first assignment runs ActiveScenarioInitialized (also for the
    // initial value); later ones ActiveScenarioChanged when the value
    // differs, nothing when it does not.
    void SetActiveScenario(TPaycheckIllustrationType aValue);
    bool ActiveScenarioSet() const { return FActiveScenarioSet; }
    TClientSpouse ActivePerson() const { return FActivePerson; }
    virtual void SetActivePerson(TClientSpouse aValue) { FActivePerson = aValue; }

    TdmPayCalc* dmPayCalcs() const { return FdmPayCalcs; }
    // The paycheck of the active person and aScenario; null without a data
    // module.
    TPaycheck* GetPaycheck(TPaycheckIllustrationType aScenario) const;
    TPaycheck* GetActivePaycheck() const { return GetPaycheck(FActiveScenario); }
    // The active paycheck's employer; null without one.
    TEmployer* GetActiveEmployer() const;

    // Proposed #1 and later: only there may contributions and income be
    // edited.
    bool GetIsProposedScenario() const { return IsProposedScenario(FActiveScenario); }
    static bool IsProposedScenario(TPaycheckIllustrationType aScenario) { return aScenario > pitMaximum; }
    bool GetCanEditTSAContrib() const;
    bool GetCanEdit457Contrib() const;

    // The class functions for the active employer (false or empty without
    // one).
    QString TSAName() const;
    QString Four57Name() const;
    bool HasTSARoth() const;
    bool Has457() const;
    bool Has457Roth() const;

    // The paycheck's pay and contributions into the projection person of
    // the case (not as contribution events).
    void AssignActivePaycheck(TPaycheckIllustrationType aScenario, TPaycheck& aPaycheck);
    // The projection case (not owned); its client or spouse by ActivePerson
    // is the projected person. Null: nothing is assigned.
    TRetireCalcs* ProjectionCase() const { return FProjectionCase; }
    void SetProjectionCase(TRetireCalcs* aValue) { FProjectionCase = aValue; }
    TRetirePerson* ProjectionPerson() const;

protected:
    // Both empty here.
    virtual void ActiveScenarioChanged() {}
    virtual void ActiveScenarioInitialized() {}

private:
    TdmPayCalc* FdmPayCalcs = nullptr;
    TRetireCalcs* FProjectionCase = nullptr;
    TPaycheckIllustrationType FActiveScenario = pitCurrent;
    TClientSpouse FActivePerson = csClient;
    bool FActiveScenarioSet = false;
};
