#include "shell/forms/FormHelpers.h"

#include "core/ui/ChartPictures.h"
#include "core/ui/DialogHelpers.h"
#include "platform/ui/ModalBackground.h"
#include "shell/forms/PELXBaseForm.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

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
