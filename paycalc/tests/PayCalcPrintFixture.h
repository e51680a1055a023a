#pragma once
// The paycheck reports' data on a real client database with the shipped
// report catalogue beside it: Ann Lee and her husband Bob, both paid every
// two weeks by Harbor Schools (no state tax), each with a current paycheck
// and proposals that put more into the 403(b). The paychecks withhold by
// the program's own tax tables.
//
//     PayCalcPrintTest: FPrint->PreparePrint(csClient, pitProposed1, pitMaximum, pitProposed2, false, ptdmDetails);
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "scripting/tests/EmbeddedTaxTablesTestSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "paycalc/PayCalcPrint.h"
#include "paycalc/PayCalcsSolving.h"
#include "paycheck/Employer.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmEmployer.h"
#include "paycheck/dmPayCalc.h"
#include "plans/FundTypes.h"
#include "platform/report/ReportPipeline.h"

#include <memory>

inline constexpr int PayPrintHarborSchools = 500;

class PayCalcPrintTest : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(RegisterEmbeddedTaxTableLibraries());
        RegisterPlanFundTypes();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        FSetup = GetConfigAs<TPaySetup>(QStringLiteral("Paycheck"));
        ASSERT_NE(FSetup, nullptr);
        FDB->ExecuteSQL(QStringLiteral("update ClientInfo set SpouseName = 'Bob' where Client_Id = %1").arg(FClientID),
                        true);
        FDB->ExecuteSQL(QStringLiteral("delete from EmployerInfo"), true);
        // State_Id 44 has no withholding table: no state tax.
        FDB->ExecuteSQL(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                                       "WithholdingTable_Id) values (%1, 'Harbor Schools', 26, 44, 1)")
                            .arg(PayPrintHarborSchools),
                        true);
        FMaster->LoadFile(FClientID);
        FEmployers = std::make_unique<TdmEmployer>(*FDB);
        FPayCalc = std::make_unique<TdmPayCalc>(*FMaster, *FEmployers);
        FPayCalc->LoadClient();
        FPayCalc->SetHasSpousePaycheck(true);
        for (TClientSpouse cs : {csClient, csSpouse})
        {
            FPayCalc->AssignNewEmployerFile(cs, PayPrintHarborSchools);
            TPaycheck& current = Pay(pitCurrent, cs);
            current.SetFedUsePre2020W4(false);
            current.SetTSAContribConfig(pccDollar);
            current.SetIncome(Currency(cs == csClient ? 3000 : 2400));
            current.SetTSADollar(Currency(cs == csClient ? 150 : 100));
            FPayCalc->ResetCalcedPaychecks(cs);
            Pay(pitMaximum, cs).SetTSADollar(Currency(900));
            Pay(pitProposed1, cs).SetTSADollar(Currency(300));
            Pay(pitProposed2, cs).SetTSADollar(Currency(450));
        }
        FPrint = std::make_unique<TdmPayPrint>(*FPayCalc, FMaster.get());
    }

    void TearDown() override
    {
        FPrint.reset();
        FPayCalc.reset();
        FEmployers.reset();
        FreeConfig();
        CatalogueReportTest::TearDown();
    }

    TPaycheck& Pay(TPaycheckIllustrationType aType, TClientSpouse aCS = csClient)
    {
        return FPayCalc->Paycheck(aCS, aType);
    }
    TEmployer& Employer() { return *Pay(pitCurrent).Employer(); }

    void Prepare(TClientSpouse aCS = csClient, bool a1040 = false, TPaycheckIllustrationType aFocused = pitProposed1,
                 TPaycheckIllustrationType aSecondary = pitMaximum, TPaycheckIllustrationType aTertiary = pitProposed2)
    {
        FPrint->PreparePrint(aCS, aFocused, aSecondary, aTertiary, a1040, ptdmDetails);
    }

    // A field of a pipeline at a record.
    QVariant Field(const char* aPipeline, int aRecord, const char* aField)
    {
        TppJITPipeline* p = FPrint->Pipeline(QLatin1String(aPipeline));
        EXPECT_NE(p, nullptr) << aPipeline;
        if (!p)
            return {};
        p->First();
        for (int i = 0; i < aRecord; ++i)
            p->Next();
        return p->GetFieldValue(QLatin1String(aField));
    }

    // The comparison row with that prompt (or indent prompt); -1 when none.
    int CalcRow(const QString& aPrompt) const
    {
        const TPaycheckValuePrompts& rows = FPrint->PaycheckValues();
        for (int i = 0; i < rows.Count(); ++i)
            if (rows.Items(i)->Prompt() == aPrompt || rows.Items(i)->Indent() == aPrompt)
                return i;
        return -1;
    }

    static QString Money(Currency aValue) { return FormatCurrencyText(aValue.ToDouble(), 2); }

    TFixedClock FClock{EncodeDate(2026, 3, 16)};
    TPaySetup* FSetup = nullptr;
    std::unique_ptr<TdmEmployer> FEmployers;
    std::unique_ptr<TdmPayCalc> FPayCalc;
    std::unique_ptr<TdmPayPrint> FPrint;
};
