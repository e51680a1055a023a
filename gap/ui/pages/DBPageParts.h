#pragma once
// What the defined-benefit result pages share of their make-up: the page's
// content put into its main area, and the image names by size.
#include "engine/driver/RetireCalcs.h"
#include "gap/DBOptionValues.h"
#include "gap/ui/DBCalcBase.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

// aArea fills the page's main area (the main dock panel of a docking page).
inline void PutInMainArea(TfrmDBCalcBaseFrame& aPage, QWidget* aArea)
{
    QWidget* main = aPage.MainArea();
    if (!main)
        return;
    if (main->layout())
    {
        main->layout()->addWidget(aArea);
        return;
    }
    auto* l = new QVBoxLayout(main);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(aArea);
}

// aPrefix + "_16", "_32", "_48" or "_128".
inline QString PageImageName(const QString& aPrefix, TCalcImageSize aSize)
{
    switch (aSize)
    {
    case cis16x16: return aPrefix + QStringLiteral("_16");
    case cis48x48: return aPrefix + QStringLiteral("_48");
    case cis128x128: return aPrefix + QStringLiteral("_128");
    case cis32x32: break;
    }
    return aPrefix + QStringLiteral("_32");
}

// The defined-benefit pages show for a person with such a plan.
inline bool PersonHasDBPlan(TClientSpouse aCS, TRetireCalcs* aRetireCalcs)
{
    return aRetireCalcs && PersonDBAccount(aRetireCalcs->Persons(aCS)) != nullptr;
}
