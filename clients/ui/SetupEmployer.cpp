#include "clients/ui/SetupEmployer.h"

#include "clients/ui/EmployerDialogs.h"
#include "core/Config.h"
#include "core/EmployerSetup.h"
#include "core/IUi.h"
#include "core/SharedConsts.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "paycheck/dmEmployer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmSetupEmployer::TfrmSetupEmployer(QWidget* AOwner) : TfrmSetupBase(AOwner, u"frmSetupEmployer"_s)
{
    setProperty("HelpContext", HelpContext);
    FERSetup = GetConfigAs<TEmployerSetup>(u"Employer"_s);
    auto* root = new QVBoxLayout(this);
    auto* employer = new QGroupBox(u"Default Employer"_s, this);
    auto* ef = new QFormLayout(employer);
    ef->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    chkUseDefaultER = new QCheckBox(u"Use Default Employer"_s, employer);
    chkUseDefaultER->setObjectName(u"chkUseDefaultER"_s);
    ef->addRow(chkUseDefaultER);
    cbxDefaultEmployer = new QComboBox(employer);
    cbxDefaultEmployer->setObjectName(u"cbxDefaultEmployer"_s);
    cbxDefaultEmployer->setMinimumWidth(240);
    ef->addRow(u"Default Employer"_s, cbxDefaultEmployer);
    root->addWidget(employer);

    auto* rates = new QGroupBox(u"FICA && Medicare"_s, this);
    auto* rf = new QFormLayout(rates);
    rf->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    chkUseStandardRates = new QCheckBox(u"Use Standard FICA and Medicare Rates"_s, rates);
    chkUseStandardRates->setObjectName(u"chkUseStandardRates"_s);
    rf->addRow(chkUseStandardRates);
    const auto rate = [rates](const QString& aName, double aMax)
    {
        auto* e = new QDoubleSpinBox(rates);
        e->setObjectName(aName);
        e->setDecimals(2);
        e->setRange(0, aMax);
        e->setSuffix(u" %"_s);
        return e;
    };
    curFICA = rate(u"curFICA"_s, 20);
    curMedicare = rate(u"curMedicare"_s, 10);
    rf->addRow(u"Default FICA Rate"_s, curFICA);
    rf->addRow(u"Default Medicare Rate"_s, curMedicare);
    root->addWidget(rates);

    auto* state = new QGroupBox(u"Employer State"_s, this);
    auto* sf = new QFormLayout(state);
    sf->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* text = new QLabel(u"To change the state tax tables for all employers, select the desired state in the combo "
                            "box below and press the 'Set State' button."_s,
                            state);
    text->setWordWrap(true);
    sf->addRow(text);
    cbxState = new QComboBox(state);
    cbxState->setObjectName(u"cbxState"_s);
    cbxState->setMinimumWidth(240);
    sf->addRow(u"State"_s, cbxState);
    btnSetState = new QPushButton(u"Set State"_s, state);
    btnSetState->setObjectName(u"btnSetState"_s);
    sf->addRow(QString(), btnSetState);
    root->addWidget(state);
    root->addStretch();

    connect(chkUseDefaultER, &QCheckBox::clicked, this, &TfrmSetupEmployer::UpdateControls);
    connect(cbxState, &QComboBox::currentIndexChanged, this, &TfrmSetupEmployer::UpdateControls);
    connect(chkUseStandardRates, &QCheckBox::clicked, this, &TfrmSetupEmployer::StandardRatesClicked);
    connect(btnSetState, &QPushButton::clicked, this, &TfrmSetupEmployer::SetState);
    FLoading = false;
}

void TfrmSetupEmployer::LoadSettings()
{
    TfrmSetupBase::LoadSettings();
    FLoading = true;
    cbxDefaultEmployer->clear();
    if (FDB)
        FDB->ForEachRow(u"select Employer_Id, Employer_Name from EmployerInfo order by Employer_Id"_s, {},
                        [this](const TDBRow& aRow) { cbxDefaultEmployer->addItem(aRow.Trimmed(1), aRow.Int(0)); });
    if (FERSetup && cbxDefaultEmployer->count() > 0 && FERSetup->DefaultEmployer() == 0)
        FERSetup->SetDefaultEmployer(cbxDefaultEmployer->itemData(0).toInt());
    cbxState->clear();
    const QList<QPair<QString, int>> states = FStateTables ? FStateTables() : VisibleStateTableItems();
    for (const auto& s : states)
        cbxState->addItem(s.first, s.second);
    cbxState->setCurrentIndex(-1);
    if (FERSetup)
    {
        chkUseDefaultER->setChecked(FERSetup->UseDefaultER());
        cbxDefaultEmployer->setCurrentIndex(cbxDefaultEmployer->findData(FERSetup->DefaultEmployer()));
        chkUseStandardRates->setChecked(FERSetup->UseDefaultFICAMedicareRates());
        curFICA->setValue(FERSetup->UseDefaultFICAMedicareRates() ? StandardFICARate : FERSetup->DefaultFICARate());
        curMedicare->setValue(FERSetup->UseDefaultFICAMedicareRates() ? StandardMedicareRate
                                                                      : FERSetup->DefaultMedicareRate());
    }
    FLoading = false;
    UpdateControls();
}

void TfrmSetupEmployer::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FERSetup)
        return;
    FERSetup->SetUseDefaultER(chkUseDefaultER->isChecked());
    if (cbxDefaultEmployer->currentIndex() >= 0)
        FERSetup->SetDefaultEmployer(cbxDefaultEmployer->currentData().toInt());
    if (chkUseStandardRates->isChecked() != FERSetup->UseDefaultFICAMedicareRates() ||
        qAbs(curFICA->value() - FERSetup->DefaultFICARate()) > 0.0001 ||
        qAbs(curMedicare->value() - FERSetup->DefaultMedicareRate()) > 0.0001)
    {
        DoSetupDataChanged(scdPaycheck);
        FERSetup->SetUseDefaultFICAMedicareRates(chkUseStandardRates->isChecked());
        FERSetup->SetDefaultFICARate(curFICA->value());
        FERSetup->SetDefaultMedicareRate(curMedicare->value());
    }
}

void TfrmSetupEmployer::SetState()
{
    if (MessageDlgCaption(u"Default State Changed"_s,
                          u"This will change the state for all of the employer files. Do you wish to continue?"_s,
                          mtConfirmation, mbYesNo) != mrYes)
        return;
    if (!FDB)
        return;
    TdmEmployer dm(*FDB);
    dm.SetWithholdingStateID(cbxState->currentIndex() < 0 ? -1 : cbxState->currentData().toInt());
    DoEmployerChanged();
}

void TfrmSetupEmployer::UpdateControls()
{
    cbxDefaultEmployer->setEnabled(chkUseDefaultER->isChecked());
    btnSetState->setEnabled(cbxState->currentIndex() >= 0);
    curFICA->setEnabled(!chkUseStandardRates->isChecked());
    curMedicare->setEnabled(!chkUseStandardRates->isChecked());
}

void TfrmSetupEmployer::StandardRatesClicked()
{
    if (FLoading)
        return;
    if (chkUseStandardRates->isChecked())
    {
        curFICA->setValue(StandardFICARate);
        curMedicare->setValue(StandardMedicareRate);
    }
    UpdateControls();
}

void RegisterSetupEmployer(TDBAccess& aClientDatabase)
{
    TSetupFormClass c = SetupFormClassOf<TfrmSetupEmployer>();
    c.Create = [db = &aClientDatabase](QWidget* aOwner) -> TfrmSetupBase*
    {
        auto* page = new TfrmSetupEmployer(aOwner);
        page->SetDBAccess(db);
        return page;
    };
    RegisterSetupForm(c);
}
