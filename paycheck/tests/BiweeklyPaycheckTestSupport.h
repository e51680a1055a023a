#pragma once
// A paycheck of 2,000.00 every two weeks (status "M" federal, "S" state) at
// an employer in the advanced editor mode with a 403(b) and a 457(b), on a
// federal table of the 2024 married schedule (multiple-jobs box) and a flat
// 5 % state table, both built in memory and made the process-wide list.
#include "TaxTablesTestSupport.h"

#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"
#include "plans/FundTypes.h"

#include <gtest/gtest.h>
#include <memory>

inline constexpr int BiweeklyStateTableID = 210;

class TBiweeklyPaycheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPlanFundTypes();
        SetTaxTables(&Tables);
        AddTestFederalTable(Tables);
        auto* table = new TTaxTable(BiweeklyStateTableID);
        table->TableName = QStringLiteral("State");
        table->IsState = true;
        Tables.Add(table);
        TTaxStatus* single = table->Years().Add(1, QStringLiteral("2024"))->Statuses().Add(0);
        single->StatusAbbr = QStringLiteral("S");
        single->StatusName = QStringLiteral("Single");
        AddTestBrackets(*single, {{-1, 0, 5, 0}});

        Employer.SetEditorMode(eemAdvanced);   // the 457 lines are shown
        Employer.SetPayPerYear(26);
        Employer.SetWithholdingTable(wtBiWeekly);
        Employer.SetStateTaxTableID(BiweeklyStateTableID);
        Employer.TSA().SetFundTypeID(0);      // 403(b)
        Employer.Four57().SetFundTypeID(1);   // 457(b)

        // Made after the tax tables, which its withholdings work on.
        PayHolder = std::make_unique<TPaycheck>();
        Pay().SetEmployer(&Employer);
        Pay().SetIncome(Currency(2000));
        Pay().SetFedStatus(QStringLiteral("M"));
        Pay().SetStateStatus(QStringLiteral("S"));
    }
    TPaycheck& Pay() { return *PayHolder; }

    void TearDown() override
    {
        PayHolder.reset();
        SetTaxTables(nullptr);
    }

    TTaxTables Tables;
    TEmployer Employer;
    std::unique_ptr<TPaycheck> PayHolder;
};
