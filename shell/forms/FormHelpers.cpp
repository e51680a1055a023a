#include "shell/forms/FormHelpers.h"

#include "core/ui/ChartPictures.h"
#include "core/ui/DialogHelpers.h"
#include "core/ui/LayoutLAF.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ModalBackground.h"
#include "shell/forms/PELXBaseForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

int ShowModalDimmed(TPELXBaseForm* aForm)
{
    if (!aForm)
        return mrCancel;
    TModalBackgroundScope background(aForm, ModalDisplaySettings());
    return aForm->ShowModal();
}

void LoadGlyphFromResource(QAbstractButton* aButton, const QString& aResourceName)
{
    if (!aButton)
        return;
    QPixmap glyph;
    LoadPngResource(glyph, aResourceName);
    if (!glyph.isNull())
        aButton->setIcon(glyph);
}

void CreateOKCancelButtons(QWidget* aParent, QPushButton*& aOK, QPushButton*& aCancel)
{
    aOK = new QPushButton(QStringLiteral("&OK"), aParent);
    aOK->setObjectName(QStringLiteral("btnOK"));
    aOK->setDefault(true);
    LoadGlyphFromResource(aOK, QStringLiteral("CHECK_24"));
    aCancel = new QPushButton(QStringLiteral("&Cancel"), aParent);
    aCancel->setObjectName(QStringLiteral("btnCancel"));
    LoadGlyphFromResource(aCancel, QStringLiteral("CANCEL_24"));
}

TLayoutControl* CreateDataLayout(QWidget* aOwner)
{
    auto* layout = new QVBoxLayout(aOwner);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* lctrlData = new TLayoutControl(aOwner);
    lctrlData->setObjectName(QStringLiteral("lctrlData"));
    lctrlData->SetLookAndFeel(GetLayoutLAF()->Skin());
    layout->addWidget(lctrlData);
    return lctrlData;
}

TLayoutGroup* AddLayoutGroup(TLayoutGroup* aParent, const QString& aName, const QString& aCaption)
{
    auto* group = new TLayoutGroup(aCaption, aParent);
    group->setObjectName(aName);
    group->SetShowCaption(!aCaption.isEmpty());
    aParent->Add(group);
    return group;
}

QCheckBox* AddLayoutCheckBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    auto* box = new QCheckBox(aCaption, aGroup);
    box->setObjectName(aName);
    aGroup->Add(box);
    return box;
}

void AddOKCancelFooter(QWidget* aParent, QBoxLayout* aLayout, QPushButton*& aOK, QPushButton*& aCancel)
{
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    CreateOKCancelButtons(aParent, aOK, aCancel);
    footer->addWidget(aOK);
    footer->addWidget(aCancel);
    aLayout->addLayout(footer);
}
