/*
 * Asks for a layout name and for the source of its first settings, and hands both back to the
 * caller without creating anything. The caller fills the list of configurations first; showing the
 * dialog runs InitDisplay, which rebuilds the combo from that list and hides the default-settings
 * choices for kinds other than pcitContribAnalysis. CopyFrom combines the kind with the radio
 * buttons, and both UpdateEnabled and the caller depend on its answer. The buttons only set the
 * modal result, so the values are read from the controls afterwards.
 */
#include "batch/ui/NewBPConfig.h"

#include "platform/ui/ComboEditors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmNewBPConfig::TfrmNewBPConfig(QWidget* aOwner) : TPELXBaseForm(aOwner, u"frmNewBPConfig"_s)
{
    SetBorderStyle(bsDialog);
    setWindowTitle(u"New Batch Paycheck Layout Name"_s);
    auto* layout = new QVBoxLayout(this);
    // Keeps the dialog at its size hint, so it shrinks when InitDisplay hides controls.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* lctrl = new TLayoutControl(this);
    lctrl->setObjectName(u"lctrlNewLayout"_s);
    layout->addWidget(lctrl);
    edtLayoutName = AddTextEdit(lctrl, u"edtLayoutName"_s, u"Layout Name"_s);
    // The width of the name column of the configurations.
    edtLayoutName->setMaxLength(50);
    edtLayoutName->setMinimumWidth(260);

    lgInitialSettings = AddLayoutGroup(lctrl, u"lgInitialSettings"_s, u"Initial Settings"_s);
    auto* choices = new QWidget;
    auto* grid = new QGridLayout(choices);
    grid->setContentsMargins(0, 0, 0, 0);
    rbDefaultSettings = new QRadioButton(u"Default Settings"_s);
    rbDefaultSettings->setObjectName(u"rbDefaultSettings"_s);
    icbDefaultType = new TImageComboBox;
    icbDefaultType->setObjectName(u"icbDefaultType"_s);
    // The item value is the caption's index, which BPDefaultLayout casts to TBPReportDefaultType;
    // the captions must therefore stay in the order of that enum.
    for (int i = 0; i < int(BPReportDefaultTypeCaptions.size()); ++i)
        icbDefaultType->AddItem(QString::fromLatin1(BPReportDefaultTypeCaptions[std::size_t(i)]), i);
    icbDefaultType->setCurrentIndex(0);
    rbCurrentLayout = new QRadioButton(u"Current Layout"_s);
    rbCurrentLayout->setObjectName(u"rbCurrentLayout"_s);
    lblCopyFrom = new QLabel(u"Copy Initial Settings From..."_s);
    lblCopyFrom->setObjectName(u"lblCopyFrom"_s);
    icbLayouts = new TImageComboBox;
    icbLayouts->setObjectName(u"icbLayouts"_s);
    grid->addWidget(rbDefaultSettings, 0, 0);
    grid->addWidget(icbDefaultType, 0, 1);
    grid->addWidget(rbCurrentLayout, 1, 0);
    grid->addWidget(lblCopyFrom, 2, 0);
    grid->addWidget(icbLayouts, 2, 1);
    lgInitialSettings->Add(choices);
    rbDefaultSettings->setChecked(true);

    AddOKCancelFooter(this, layout, btnOK, btnCancel);
    btnOK->setText(u"OK"_s);
    btnCancel->setText(u"Cancel"_s);
    SetCancelButton(btnCancel);

    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(rbDefaultSettings, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    connect(rbCurrentLayout, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    // The default button was checked before the signals were connected, so the enabled states have
    // to be set once by hand.
    UpdateEnabled();
}

TfrmNewBPConfig::~TfrmNewBPConfig() = default;

void TfrmNewBPConfig::DoShow()
{
    InitDisplay();
    TPELXBaseForm::DoShow();
}

void TfrmNewBPConfig::InitDisplay()
{
    // Read before the list is cleared, so that a choice still in the new list survives a second
    // call.
    const int source = SourceLayoutID();
    icbLayouts->ClearItems();
    for (const TPELXConfigItem* item : FConfigs)
        icbLayouts->AddItem(item->Name(), item->ConfigID());
    if (source != -1)
        icbLayouts->SetEditValue(source);
    // Falls back to the first configuration when nothing is selected. With an empty list the index
    // stays negative.
    if (icbLayouts->currentIndex() < 0 && icbLayouts->ItemCount() > 0)
        icbLayouts->setCurrentIndex(0);

    const bool layouts = FConfigs.ConfigType() == pcitContribAnalysis;
    lgInitialSettings->SetShowCaption(layouts);
    rbDefaultSettings->setVisible(layouts);
    icbDefaultType->setVisible(layouts);
    rbCurrentLayout->setVisible(layouts);
    lblCopyFrom->setText(layouts ? u"Copy Initial Settings From..."_s : u"Copy Inital Settings From:"_s);
    // The kind may have changed without a radio button being toggled, and CopyFrom depends on it.
    UpdateEnabled();
}

void TfrmNewBPConfig::UpdateEnabled()
{
    const bool copying = CopyFrom() == nbldsLayout;
    icbDefaultType->setEnabled(!copying);
    icbLayouts->setEnabled(copying);
}

QString TfrmNewBPConfig::LayoutName() const
{
    return edtLayoutName->text();
}

void TfrmNewBPConfig::SetLayoutName(const QString& aValue)
{
    edtLayoutName->setText(aValue);
}

TBPReportDefaultType TfrmNewBPConfig::BPDefaultLayout() const
{
    // Without a selected value the type numbered 0 is returned.
    const int value = icbDefaultType->EditValue().isValid() ? icbDefaultType->EditValue().toInt() : 0;
    return static_cast<TBPReportDefaultType>(value);
}

void TfrmNewBPConfig::SetBPDefaultLayout(TBPReportDefaultType aValue)
{
    icbDefaultType->SetEditValue(int(aValue));
}

TNewBatchLayoutDefaultSource TfrmNewBPConfig::CopyFrom() const
{
    // The kind is tested too, because rbDefaultSettings stays checked while it is hidden; the
    // button alone would report defaults for a batch gap configuration.
    if (FConfigs.ConfigType() == pcitContribAnalysis && rbDefaultSettings->isChecked())
        return nbldsDefault;
    return nbldsLayout;
}

void TfrmNewBPConfig::SetCopyFrom(TNewBatchLayoutDefaultSource aValue)
{
    (aValue == nbldsDefault ? rbDefaultSettings : rbCurrentLayout)->setChecked(true);
}

int TfrmNewBPConfig::SourceLayoutID() const
{
    const QVariant value = icbLayouts->EditValue();
    return value.isValid() && !value.isNull() ? value.toInt() : -1;
}

void TfrmNewBPConfig::SetSourceLayoutID(int aValue)
{
    icbLayouts->SetEditValue(aValue);
}
