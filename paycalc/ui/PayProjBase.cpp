#include "paycalc/ui/PayProjBase.h"

#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"

TframePayProjBase::TframePayProjBase(QWidget* aOwner, TdmPayCalc* aDMPayCalc, const QString& aName)
    : TPELXBaseFrame(aOwner, aName), FdmPayCalcs(aDMPayCalc)
{
}

TframePayProjBase::~TframePayProjBase() = default;

QString TframePayProjBase::GetTSAName(const TEmployer& aEmployer)
{
    return aEmployer.TSA().FundName();
}

QString TframePayProjBase::Get457Name(const TEmployer& aEmployer)
{
    return aEmployer.Four57().FundName();
}

bool TframePayProjBase::GetHasTSARoth(const TEmployer& aEmployer)
{
    return aEmployer.ShowTSARoth();
}

bool TframePayProjBase::GetHas457(const TEmployer& aEmployer)
{
    return aEmployer.Show457();
}

bool TframePayProjBase::GetHas457Roth(const TEmployer& aEmployer)
{
    return aEmployer.Show457Roth();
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
    if (FActiveScenarioSet && aValue == FActiveScenario)
        return;
    FActiveScenario = aValue;
    if (!FActiveScenarioSet) {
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
