#pragma once
// The Paycheck calculator window on a new client of a real client database
// and the program's own withholding store, with an employer paid every two
// weeks whose primary plan is a 403(b) and secondary plan a 457(b) (both
// with Roth parts), for the tests of the projection view and its frames.
#include "CalcTestCalculator.h"
#include "EmbeddedTaxTablesTestSupport.h"

#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "paycalc/ui/PayCalculator.h"
#include "paycalc/ui/PayDataInput.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"
#include "paycheck/dmEmployer.h"
#include "paycheck/dmPayCalc.h"
#include "plans/FundTypes.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QMenu>

inline constexpr int PayProjHarborSchools = 500;
inline constexpr int PayProjBayCollege = 501;

class PayProjWindowTest : public CalculatorWindowTest<TfrmPayCalc>
{
protected:
    void BeforeOpen() override
    {
        ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
        RegisterPlanFundTypes();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        FDB->ExecuteSQL(QStringLiteral("delete from EmployerInfo"), true);
        // State_Id 44 is no withholding table: no state tax.
        FDB->ExecuteSQL(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                                       "WithholdingTable_Id) values (%1, 'Harbor Schools', 26, 44, 1)")
                            .arg(PayProjHarborSchools),
                        true);
        FDB->ExecuteSQL(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                                       "WithholdingTable_Id) values (%1, 'Bay College', 12, 44, 1)")
                            .arg(PayProjBayCollege),
                        true);
        TdmEmployer employers(FDM->DBAccess());
        for (int id : {PayProjHarborSchools, PayProjBayCollege}) {
            TEmployer er;
            employers.LoadEmployer(id, er);
            er.SetEditorMode(eemAdvanced);
            er.TSA().SetFundTypeID(0);      // 403(b)
            er.Four57().SetFundTypeID(1);   // 457(b)
            er.HiddenFields().SetHide457(id == PayProjBayCollege);
            employers.SaveEmployer(er);
        }
    }
    void TearDown() override
    {
        FWindow.reset();
        CalculatorWindowTest<TfrmPayCalc>::TearDown();
    }
    // The agent picks the employer, the 2026 federal year and the current
    // Form W-4, and types the pay.
    void EnterPay(double aIncome, int aEmployer = PayProjHarborSchools)
    {
        FWindow->PayData()->icbEmployer->SetEditValue(aEmployer);
        auto* years = FWindow->ConfigMenu()->findChild<QMenu*>(QStringLiteral("mnuFederalTaxYears"));
        ASSERT_NE(years, nullptr);
        for (QAction* a : years->actions())
            if (a->text() == QStringLiteral("2026"))
                a->trigger();
        FWindow->PayData()->chkFedUsePre2020W4->setChecked(false);
        FWindow->PayData()->chkFedMultiJobs->setChecked(false);
        FWindow->PayData()->curIncome->SetValue(aIncome);
    }
    TPaycheck& Check(TPaycheckIllustrationType aType, TClientSpouse aCS = csClient)
    {
        return FWindow->dmPayCalc().Paycheck(aCS, aType);
    }

    TFixedClock FClock{EncodeDate(2026, 3, 2)};
};
