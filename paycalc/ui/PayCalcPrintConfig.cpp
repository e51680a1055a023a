/*
 * Ties three check boxes to the paycheck settings and lends them to a print options group. The
 * constructor and PrepareLayout both go through EnsureBoxes, so the boxes exist before they are
 * placed. A toggle of one box runs WriteSettings, which stores all three states.
 */
#include "paycalc/ui/PayCalcPrintConfig.h"

#include "core/Config.h"
#include "paycheck/PaySetup.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

TPayPrintConfig::TPayPrintConfig(QWidget* aOwner) : QObject(aOwner), FOwner(aOwner)
{
    FSetup = GetConfigAs<TPaySetup>(u"Paycheck"_s);
    EnsureBoxes();
}

void TPayPrintConfig::EnsureBoxes()
{
    // The QPointers turn null when a group is destroyed together with its boxes. One missing box
    // is enough to rebuild the set, and deleting a null pointer does nothing.
    if (FchkPrint1040Data && FchkPrint1040Overview && FchkPrint1040Brackets)
        return;
    delete FchkPrint1040Data;
    delete FchkPrint1040Overview;
    delete FchkPrint1040Brackets;
    auto make = [this](const QString& aName, const QString& aCaption, bool aChecked) {
        auto* box = new QCheckBox(aCaption, FOwner);
        box->setObjectName(aName);
        // Checked before the connection is made, so the starting state is not written back as a
        // change.
        box->setChecked(aChecked);
        box->hide();
        connect(box, &QCheckBox::toggled, this, [this] { WriteSettings(); });
        return box;
    };
    FchkPrint1040Data = make(u"chkPrint1040Data"_s, tr("Print 1040 Data"), FSetup && FSetup->Fed1040PrintData());
    FchkPrint1040Overview =
        make(u"chkPrint1040Overview"_s, tr("Print 1040 Overview"), FSetup && FSetup->Fed1040PrintOverview());
    FchkPrint1040Brackets =
        make(u"chkPrint1040Brackets"_s, tr("Print 1040 Brackets"), FSetup && FSetup->Fed1040PrintBrackets());
}

TPayPrintConfig::~TPayPrintConfig() = default;

void TPayPrintConfig::WriteSettings()
{
    if (!FSetup || !FchkPrint1040Data || !FchkPrint1040Overview || !FchkPrint1040Brackets)
        return;
    FSetup->SetFed1040PrintData(FchkPrint1040Data->isChecked());
    FSetup->SetFed1040PrintOverview(FchkPrint1040Overview->isChecked());
    FSetup->SetFed1040PrintBrackets(FchkPrint1040Brackets->isChecked());
}

void TPayPrintConfig::PrepareLayout(TLayoutGroup* aParent, bool aInclude1040)
{
    EnsureBoxes();
    QCheckBox* boxes[] = {FchkPrint1040Data, FchkPrint1040Overview, FchkPrint1040Brackets};
    if (aInclude1040 && aParent)
    {
        auto* group = new TLayoutGroup(tr("Federal 1040 Report"), aParent);
        group->setObjectName(u"lcgFed1040Report"_s);
        for (QCheckBox* box : boxes)
        {
            group->Add(box);
            box->show();
        }
        aParent->Add(group);
        return;
    }
    // The boxes stay with their owner, off any options group.
    for (QCheckBox* box : boxes)
    {
        // Going back to the owner keeps the boxes from being destroyed with the group that held
        // them.
        box->hide();
        box->setParent(FOwner);
    }
}
