#include "platform/ui/MainForm.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& MainFormRef()
{
    static QPointer<QWidget> form;
    return form;
}

}  // namespace

void SetMainForm(QWidget* aForm)
{
    MainFormRef() = aForm;
}

QWidget* MainForm()
{
    return MainFormRef().data();
}

int WidgetPPI(const QWidget* aWidget)
{
    return aWidget ? aWidget->logicalDpiX() : 96;
}

QColor TColorToQColor(unsigned aColor)
{
    return QColor(static_cast<int>(aColor & 0xFF), static_cast<int>((aColor >> 8) & 0xFF),
                  static_cast<int>((aColor >> 16) & 0xFF));
}

unsigned QColorToTColor(const QColor& aColor)
{
    const QColor c = aColor.toRgb();
    return static_cast<unsigned>(c.red()) | (static_cast<unsigned>(c.green()) << 8) |
           (static_cast<unsigned>(c.blue()) << 16);
}
