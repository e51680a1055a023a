/*
 * Answers two kinds of question for the projection frames: which plan accounts an employer has and
 * what they are called, and which paycheck, employer and projected person the current selection
 * leads to. The static functions forward to TPayProjRules, except for elective contributions,
 * which are read from the employer's own plan. The member versions look the employer up through
 * the data module on each call, so a change of person or scenario takes effect without a refresh.
 * A missing module or employer passes along that chain as null and ends as false or an empty name.
 */
#include "paycalc/ui/PayProjBase.h"

#include "paycalc/PayProjCalc.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"
#include "engine/driver/RetireCalcs.h"
#include "plans/RetirePerson.h"

TframePayProjBase::TframePayProjBase(QWidget* aOwner, TdmPayCalc* aDMPayCalc, const QString& aName)
    : TPELXBaseFrame(aOwner, aName), FdmPayCalcs(aDMPayCalc)
{
}

TframePayProjBase::~TframePayProjBase() = default;

QString TframePayProjBase::GetTSAName(const TEmployer& aEmployer)
{
    return TPayProjRules::GetTSAName(&aEmployer);
}

QString TframePayProjBase::Get457Name(const TEmployer& aEmployer)
{
    return TPayProjRules::Get457Name(&aEmployer);
}

QString TframePayProjBase::GetTSARothName(const TEmployer& aEmployer)
{
    return TPayProjRules::GetTSARothName(&aEmployer);
}

QString TframePayProjBase::Get457RothName(const TEmployer& aEmployer)
{
    return TPayProjRules::Get457RothName(&aEmployer);
}

bool TframePayProjBase::GetHasTSARoth(const TEmployer& aEmployer)
{
    return TPayProjRules::GetHasTSARoth(&aEmployer);
}

bool TframePayProjBase::GetHas457(const TEmployer& aEmployer)
{
    return TPayProjRules::GetHas457(&aEmployer);
}

bool TframePayProjBase::GetHas457Roth(const TEmployer& aEmployer)
{
    return TPayProjRules::GetHas457Roth(&aEmployer);
}

bool TframePayProjBase::GetTSAAllowsElective(const TEmployer& aEmployer)
{
    return aEmployer.TSA().AllowEEElectiveContrib();
}

bool TframePayProjBase::Get457AllowsElective(const TEmployer& aEmployer)
{
    return aEmployer.Four57().AllowEEElectiveContrib();
}

void TframePayProjBase::SetActiveScenario(TPaycheckIllustrationType aValue)
{
    // The flag is tested as well because the field starts as pitCurrent: a first call with
    // pitCurrent would otherwise count as no change and skip the initialization.
    if (FActiveScenarioSet && aValue == FActiveScenario)
        return;
    FActiveScenario = aValue;
    if (!FActiveScenarioSet) {
        // Set before the hook runs, so a nested call from the hook with another scenario goes to
        // ActiveScenarioChanged and does not initialize twice.
        FActiveScenarioSet = true;
        ActiveScenarioInitialized();
    } else {
        ActiveScenarioChanged();
    }
}

TPaycheck* TframePayProjBase::GetPaycheck(TPaycheckIllustrationType aScenario) const
{
    return FdmPayCalcs ? &FdmPayCalcs->Paycheck(FActivePerson, aScenario) : nullptr;
}

TEmployer* TframePayProjBase::GetActiveEmployer() const
{
    TPaycheck* pay = GetActivePaycheck();
    // Null has two sources here: no data module, or a paycheck that has no employer.
    return pay ? pay->Employer() : nullptr;
}

bool TframePayProjBase::GetCanEditTSAContrib() const
{
    const TEmployer* er = GetActiveEmployer();
    return GetIsProposedScenario() && er && GetTSAAllowsElective(*er);
}

bool TframePayProjBase::GetCanEdit457Contrib() const
{
    const TEmployer* er = GetActiveEmployer();
    return GetIsProposedScenario() && er && Get457AllowsElective(*er);
}

QString TframePayProjBase::TSAName() const
{
    const TEmployer* er = GetActiveEmployer();
    return er ? GetTSAName(*er) : QString();
}

QString TframePayProjBase::Four57Name() const
{
    const TEmployer* er = GetActiveEmployer();
    return er ? Get457Name(*er) : QString();
}

bool TframePayProjBase::HasTSARoth() const
{
    const TEmployer* er = GetActiveEmployer();
    return er && GetHasTSARoth(*er);
}

bool TframePayProjBase::Has457() const
{
    const TEmployer* er = GetActiveEmployer();
    return er && GetHas457(*er);
}

bool TframePayProjBase::Has457Roth() const
{
    const TEmployer* er = GetActiveEmployer();
    return er && GetHas457Roth(*er);
}

TRetirePerson* TframePayProjBase::ProjectionPerson() const
{
    if (!FProjectionCase)
        return nullptr;
    // Any value but csSpouse selects the client. The cast gives null when the case's person is
    // absent or is not a TRetirePerson.
    return dynamic_cast<TRetirePerson*>(FActivePerson == csSpouse ? FProjectionCase->Spouse()
                                                                   : FProjectionCase->Client());
}

void TframePayProjBase::AssignActivePaycheck(TPaycheckIllustrationType aScenario, TPaycheck& aPaycheck)
{
    // The target follows ActivePerson while the paycheck comes from the caller, so the two must
    // belong to the same person.
    if (TRetirePerson* person = ProjectionPerson())
        TPayProjRules::AssignPaycheckToClient(aScenario, false, *person, aPaycheck);
}
