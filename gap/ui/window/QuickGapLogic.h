#pragma once
// The Duruz Edi window's decisions that need no widgets: which catalogue
// reports the client's plans and accounts enable, the report caption the
// agent chose, and the rules for moving page tabs.
//
//     TQuickGapReportFacts facts = QuickGapReportFacts(calcs);
//     if (auto answer = QuickGapReportEnabledByFacts(type, properties, facts))
//         return *answer;                 // decided by the case alone
//     ... else the result page that prints the report answers ...
#include "core/SetupPensionClass.h"
#include "database/PELXPrintClass.h"

#include <QString>
#include <QStringList>

#include <optional>

class TRetireCalcs;

// What the report choice reads of the case.
struct TQuickGapReportFacts
{
    // "None", "DB" or "DC" for each person's plan (the spouse's is read
    // only when HasSpouse).
    QString ClientPlanType = QStringLiteral("None");
    QString SpousePlanType = QStringLiteral("None");
    bool HasSpouse = false;
    bool HasSavingsAct = false;
    // The data-entry mode in force is the plan and savings analysis.
    bool RiskProfileMode = false;
};

// The facts of a case.
TQuickGapReportFacts QuickGapReportFacts(const TRetireCalcs& aCalcs);
// "None", "DB" or "DC" for the person's pension account type (0, 1, 2).
QString QuickGapPlanTypeName(int aPensionActType);

// The answer for a report of the catalogue that the case decides alone, in
// this order: another report type (case ignored) is not ours; a federal
// report ("FEGLI", "CSRS", "FERS", "Federal") is off; a plan-type
// property ("None", "DB", "DC", the first found) is on when the client's
// or the spouse's plan is of that type; "DBPlanReport" is off;
// "OtherAccounts" is on with a savings account; "RiskProfile" follows the
// data-entry mode; an empty property list is on. Nothing (nullopt) when a
// result page has to answer.
std::optional<TPELXReportEnabled> QuickGapReportEnabledByFacts(const QString& aReportType,
                                                               const QStringList& aProperties,
                                                               const TQuickGapReportFacts& aFacts);

// The caption of the gap reports ("Gap Analysis Report" ...).
QString QuickGapReportCaption(TPensionReportCaption aCaption);

// Tab moves of the page tabs: a drag starts only on the active, enabled
// tab of a page that is not required, and only when there are at least
// three tabs; nothing is dropped in front of the first tab.
bool QuickGapCanStartTabDrag(int aTabIndex, int aActiveIndex, bool aTabEnabled, bool aPageRequired, int aTabCount);
bool QuickGapCanDropTab(int aTargetIndex);
