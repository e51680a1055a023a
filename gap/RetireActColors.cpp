#include "gap/RetireActColors.h"

#include "core/types/Exception.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "plans/model/AccountTypes.h"

using namespace Qt::Literals::StringLiterals;

void TRetireActColorMgr::InitActColors(const std::vector<const TRetireAccount*>& aActs)
{
    if (FColorSetup && FColorSetup->ColorMethod() == racmArray)
        TActColorAssignments::InitActColors(Palette(), aActs);
}

QList<TColor> TRetireActColorMgr::Palette() const
{
    TColorList palette;
    if (FColorSetup)
        FColorSetup->AssignColorArray(palette);
    return palette;
}

int OtherAccountColorPosition(TRetireAccountType aType, int aIndexInOwnList, int aSavingsCount,
                              int aKnownIncomeCount)
{
    switch (aType)
    {
    case ratSavings: return aIndexInOwnList;
    case ratKnownIncome: return aSavingsCount + aIndexInOwnList;
    case ratCashInfusion: return aSavingsCount + aKnownIncomeCount + aIndexInOwnList;
    default: return -1;
    }
}

TColor GetTSPActColor(const TGapChartConfig& aConfig, TTSPActType aActType, TGFCSIFundType aFundType,
                      int aLifeCycleFundID)
{
    return aActType == tatLifeCycleFund ? aConfig.GetTSPLifeCycleColor(aLifeCycleFundID)
                                        : aConfig.GetTSPFundColor(aFundType);
}

TColor GetActChartColor(const TGapChartConfig& aConfig, TRetireActColorMgr& aColors, const TRetireCalcs& aCalcs,
                        const TRetireAccount& aAct)
{
    const TRetireAccountType type = aAct.RetireAccountType();
    if (aConfig.ColorMethod() == racmArray)
        return type == ratSideFund ? aConfig.SideFund() : aColors.ActColor(&aAct);
    if (type < ratKnownIncome)
    {
        const TRetirePersonBase* person = aAct.Person();
        return aConfig.ColorByType(person ? person->ClientSpouse() : csClient, type, 0);
    }
    if (type == ratSideFund)
        return aConfig.SideFund();
    if (type != ratSavings && type != ratKnownIncome && type != ratCashInfusion)
        throw EPELXException(u"Unknown RetireAccountType: Class: %1; Type: %2"_s.arg(
            aAct.ClassName(), RetireAccountTypeNames().Text(type)));
    int own = -1;
    if (const auto* savings = dynamic_cast<const TSavingsAct*>(&aAct))
        own = aCalcs.SavingsActs().IndexOf(savings);
    else if (const auto* income = dynamic_cast<const TKnownIncomeAct*>(&aAct))
        own = aCalcs.KnownIncomeActs().IndexOf(income);
    else if (const auto* lump = dynamic_cast<const TLumpSumAct*>(&aAct))
        own = aCalcs.LumpSumActs().IndexOf(lump);
    // An account outside the case's lists takes the first colour of its
    // kind's part of the sequence.
    const int position = OtherAccountColorPosition(type, std::max(own, 0), aCalcs.SavingsActs().Count(),
                                                   aCalcs.KnownIncomeActs().Count());
    return aConfig.AccountColorByIndex(position);
}
