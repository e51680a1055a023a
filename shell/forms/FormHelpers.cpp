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
    const TModalDisplaySettings settings = ModalDisplaySettings();
    QPointer<TPELXBaseForm> form(aForm);
    QPointer<QWidget> oldParent = aForm->parentWidget();
    const Qt::WindowFlags flags = aForm->windowFlags();
    auto background = std::make_unique<TfrmModalBackground>();
    background->SetDimmed(settings.DimBackgroundForModals);
    const bool reparent = settings.SetPopupMode;
    if (reparent)
        aForm->setParent(background.get(), flags);
    background->show();
    // The form gets its parent back however the modal display ends.
    struct TRestore
    {
        QPointer<TPELXBaseForm>& Form;
        QPointer<QWidget>& OldParent;
        Qt::WindowFlags Flags;
        bool Reparented;
        ~TRestore()
        {
            if (Reparented && Form)
                Form->setParent(OldParent, Flags);
        }
    } restore{form, oldParent, flags, reparent};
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
