#include "shell/main/MasterClientsLogic.h"

#include "core/IUi.h"
#include "core/MRUClients.h"

#include <cmath>

// ---- recent clients ---------------------------------------------------------------

QList<int> RecentClientIDs(const QList<int>& aMRU, int aSaveCount, int aCurrentClientID)
{
    QList<int> result;
    for (const int id : aMRU)
    {
        if (result.size() >= aSaveCount)
            break;
        if (id != aCurrentClientID)
            result.append(id);
    }
    return result;
}

QList<int> RecentClientIDs(const TMRUClientsSetup& aMRU, int aCurrentClientID)
{
    QList<int> ids;
    for (int i = 0; i < aMRU.Count(); ++i)
        ids.append(aMRU.GetClientID(i));
    return RecentClientIDs(ids, aMRU.SaveCount(), aCurrentClientID);
}

QList<TRecentClientItem> RecentClientItems(const QList<QPair<QString, int>>& aNames)
{
    QList<TRecentClientItem> items;
    for (const auto& [name, id] : aNames)
    {
        const int index = static_cast<int>(items.size());
        items.append({name, id, index < 9 ? QString::number(index + 1) : QString()});
    }
    return items;
}

QString RecentClientsGroupCaption(int aItemCount)
{
    return QString::fromLatin1(aItemCount > 0 ? RecentClientsCaption : NoRecentClientsText);
}

// ---- the client id on the client-name strip ---------------------------------------------

namespace {

// Levels in whole hundredths: adding 0.05 seventeen times in floating point
// would stop short of, or overshoot, the top and zero.
double Hundredths(double aLevel)
{
    return std::round(aLevel * 100.0) / 100.0;
}

}   // namespace

bool ClientIDFading(double aLevel)
{
    return aLevel >= 0.0 && aLevel <= ClientIDFadeTop;
}

double ClientIDFadeOnEnter(double aLevel)
{
    return ClientIDFading(aLevel) ? aLevel : 0.0;
}

double NextClientIDFade(double aLevel, bool aMouseOver)
{
    if (!ClientIDFading(aLevel))
        return aLevel;
    double level = aMouseOver ? std::min(Hundredths(aLevel + ClientIDFadeStep), ClientIDFadeTop)
                              : Hundredths(aLevel - ClientIDFadeStep);
    if (level < 0.0 || level > 1.0)
        level = ClientIDHidden;
    return level;
}

bool ClientIDVisible(double aLevel)
{
    return aLevel >= 0.0 && aLevel <= 1.0;
}

QString ClientIDText(int aClientID)
{
    return QStringLiteral("[ID: %1]").arg(aClientID);
}

// ---- the hidden debug tabs ---------------------------------------------------------------

bool IsDebugTabsClick(Qt::MouseButton aButton, Qt::KeyboardModifiers aModifiers)
{
    const Qt::KeyboardModifiers held =
        aModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return aButton == Qt::LeftButton && held == (Qt::ShiftModifier | Qt::ControlModifier);
}

namespace {

// A whole number, or -1.
int SizeOrMinusOne(const QString& aText)
{
    bool ok = false;
    const int value = aText.trimmed().toInt(&ok);
    return ok ? value : -1;
}

}   // namespace

TScreenSizeInput ParseScreenSize(const QString& aText)
{
    TScreenSizeInput result;
    const qsizetype x = aText.indexOf(QLatin1Char('x'));
    if (x < 1)
    {
        result.Message = QString::fromLatin1(DebugTexts::ScreenSizeFormat);
        return result;
    }
    result.Width = SizeOrMinusOne(aText.left(x));
    result.Height = SizeOrMinusOne(aText.mid(x + 1));
    if (result.Width < 0 || result.Height < 0)
    {
        result.Message = DebugTexts::InvalidScreenSize(result.Width, result.Height);
        return result;
    }
    result.Valid = true;
    return result;
}

QString ScreenSizeText(int aWidth, int aHeight)
{
    return QStringLiteral("%1 x %2").arg(aWidth).arg(aHeight);
}

QString DebugTexts::InvalidScreenSize(int aWidth, int aHeight)
{
    return QStringLiteral("Invalid input for screen size.  Screen size must be entered as : [width] x [height].  "
                          "Size read was (%1x%2)")
        .arg(aWidth)
        .arg(aHeight);
}

QString DebugTexts::PanelSize(int aWidth, int aHeight)
{
    return QStringLiteral("Panel size: w: %1; h: %2").arg(aWidth).arg(aHeight);
}

QString TraceHostOrDefault(const QString& aText)
{
    return aText.isEmpty() ? QString::fromLatin1(DebugTexts::DefaultHost) : aText;
}

// ---- questions and messages ------------------------------------------------------------

void ShowClientDataSaved()
{
    MessageDlg(QString::fromLatin1(ClientDataSavedText), mtInformation, mbOK);
}

bool AskIrreversible(const QString& aCaption, const QString& aText)
{
    return MessageDlgCaption(aCaption, aText, mtError, mbYesNo, mbNo) == mrYes;
}

void ShowDebugMessage(const QString& aText)
{
    Ui().ShowMessage(aText);
}
