/*
 * Builds a settings page with one check box tied to a flag of the stored TMEASetup, and registers
 * the page's form class with the other setup forms.
 */
#include "calculators/ui/MEASetupPage.h"

#include "core/Config.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>

using namespace Qt::Literals::StringLiterals;

TfrmSetupMEA::TfrmSetupMEA(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupMEA"_s)
{
    setWindowTitle(u"MAC"_s);
    FSetup = GetConfigAs<TMEASetup>(QString::fromLatin1(MEASetupKey));
    auto* lctrlData = CreateDataLayout(this);
    auto* lgReport = AddLayoutGroup(lctrlData, u"lgReport"_s, QString());
    FIncludeSignatureBlocks = AddLayoutCheckBox(lgReport, u"chkIncludeSignatureBlocksInReport"_s,
                                                u"Include Signature Blocks in Reports"_s);
    // Without stored settings the box is still built but stays unbound, so ticking it reaches no
    // setting.
    if (FSetup)
        Bind(FIncludeSignatureBlocks, FSetup, &TMEASetup::IncludeSignatureBlocks, &TMEASetup::SetIncludeSignatureBlocks);
}

TfrmSetupMEA::~TfrmSetupMEA() = default;

void RegisterMEASetupPage()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupMEA>());
}
