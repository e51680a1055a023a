#include "shell/main/MasterWidgets.h"

#include "core/ui/Appearance.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MainForm.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
const QString ClientCaptionText = QStringLiteral("Active Client File: ");
const QString NotConnectedText = QStringLiteral("Database not connected");
}   // namespace

TRibbonStatusBar::TRibbonStatusBar(const QString& aName, QWidget* aParent) : QFrame(aParent)
{
    setObjectName(aName);
    setFont(ProgramFont(QStringLiteral("Tahoma"), 8));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    for (int i = 0; i < PanelCount; ++i)
    {
        auto* panel = new QLabel(this);
        panel->setObjectName(aName + QStringLiteral("Panel") + QString::number(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAlignment(i == KeyboardPanel ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (i == KeyboardPanel)
            panel->setTextFormat(Qt::RichText);
        layout->addWidget(panel, i == 0 ? 1 : 0);
        FPanels[i] = panel;
    }
}

QString TRibbonStatusBar::PanelText(int aIndex) const
{
    return FPanels.at(aIndex)->text();
}

void TRibbonStatusBar::SetPanelText(int aIndex, const QString& aText)
{
    FPanels.at(aIndex)->setText(aText);
}

int TRibbonStatusBar::PanelWidth(int aIndex) const
{
    return FPanels.at(aIndex)->minimumWidth();
}

void TRibbonStatusBar::SetPanelWidth(int aIndex, int aWidth)
{
    FPanels.at(aIndex)->setMinimumWidth(aWidth);
    if (aIndex != 0)
        FPanels.at(aIndex)->setMaximumWidth(aWidth);
}

TKeyboardLocks ReadKeyboardLocks(const QString& aLedsFolder)
{
    TKeyboardLocks locks;
    const auto lit = [&aLedsFolder](const QString& aLight) {
        const QDir leds(aLedsFolder);
        for (const QString& device :
             leds.entryList({QStringLiteral("*::") + aLight}, QDir::Dirs | QDir::NoDotAndDotDot))
        {
            QFile brightness(leds.filePath(device + QStringLiteral("/brightness")));
            if (!brightness.open(QIODevice::ReadOnly))
                continue;
            bool ok = false;
            const int value = brightness.read(16).trimmed().toInt(&ok);
            if (ok && value > 0)
                return true;
        }
        return false;
    };
    locks.Caps = lit(QStringLiteral("capslock"));
    locks.Num = lit(QStringLiteral("numlock"));
    return locks;
}

void TRibbonStatusBar::UpdateKeyboardPanel()
{
    const TKeyboardLocks locks = FKeyboardLocksReader ? FKeyboardLocksReader() : ReadKeyboardLocks();
    if (FKeyboardPanelFilled && locks.Caps == FLocksShown.Caps && locks.Num == FLocksShown.Num)
        return;
    FKeyboardPanelFilled = true;
    FLocksShown = locks;
    const QString on = palette().color(QPalette::Active, QPalette::WindowText).name();
    const QString off = palette().color(QPalette::Disabled, QPalette::WindowText).name();
    const auto key = [&](const char* aText, bool aOn) {
        return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(aOn ? on : off, QLatin1String(aText));
    };
    FPanels[KeyboardPanel]->setText(key("CAPS", locks.Caps) + QStringLiteral("&nbsp;") + key("NUM", locks.Num));
}

bool TRibbonStatusBar::PanelVisible(int aIndex) const
{
    return !FPanels.at(aIndex)->isHidden();
}

void TRibbonStatusBar::SetPanelVisible(int aIndex, bool aVisible)
{
    FPanels.at(aIndex)->setVisible(aVisible);
}

TClientNameStrip::TClientNameStrip(QWidget* aParent) : QWidget(aParent)
{
    setObjectName(QStringLiteral("pbClientsName"));
}

QString TClientNameStrip::ClientName() const
{
    return FNameProvider ? FNameProvider().trimmed() : QString();
}

QString TClientNameStrip::DisplayText() const
{
    const QString name = isEnabled() ? ClientName() : QString();
    if (name.isEmpty())
        return NotConnectedText;
    return ClientCaptionText + name;
}

QFont TClientNameStrip::StripFont() const
{
    // 8 points at the window's pixels per inch.
    QFont f = font();
    const int ppi = WidgetPPI(this);
    f.setPixelSize(qRound(8.0 * ppi / 72.0));
    return f;
}

QSize TClientNameStrip::sizeHint() const
{
    QFont bold = StripFont();
    bold.setBold(true);
    return QSize(200, QFontMetrics(bold).height() + 4);
}

void TClientNameStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont regular = StripFont();
    TSkinColorMgr* colors = GetSkinColorMgr();
    const QString name = isEnabled() ? ClientName() : QString();
    const int baseline = 1 + QFontMetrics(regular).ascent();
    if (name.isEmpty())
    {
        QFont italic = regular;
        italic.setItalic(true);
        painter.setFont(italic);
        painter.setPen(colors ? colors->DisabledTextColor() : palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(1, baseline, NotConnectedText);
        return;
    }
    painter.setFont(regular);
    painter.setPen(colors ? colors->ContentTextColor() : palette().color(QPalette::Text));
    painter.drawText(1, baseline, ClientCaptionText);
    const int x = 1 + QFontMetrics(regular).horizontalAdvance(ClientCaptionText) + 1;
    QFont bold = regular;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(x, baseline, name);
}
