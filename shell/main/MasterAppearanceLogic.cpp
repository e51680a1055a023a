/*
 * Computes the main window's layout figures, texts and choices from plain values, and keeps the
 * quick-access entries in an ini file. Most functions are independent and hold no state between
 * calls; GlideImage changes the caller's point and is meant to be called repeatedly until it
 * returns false. SaveQuickAccessEntries and LoadQuickAccessEntries form a pair that must agree on
 * the section, the key pattern and the numbering from 0.
 */
#include "shell/main/MasterAppearanceLogic.h"

#include "core/NumberedSections.h"
#include "core/types/IniFiles.h"

#include <algorithm>

namespace {

const QString QATSection = QStringLiteral("QuickAccessToolbar");

// Clamping the difference prevents overshoot: with a step of 5, 10 goes to 15 on the way to 30,
// but straight to 13 when that is the target. aStep must not be negative, since std::clamp needs
// its lower bound no higher than its upper.
int StepTowards(int aCurrent, int aTarget, int aStep)
{
    return aCurrent + std::clamp(aTarget - aCurrent, -aStep, aStep);
}

}   // namespace

bool GlideImage(QPoint& aPos, int aTargetTop, int aTargetLeft, int aStep)
{
    bool moved = false;
    if (aPos.y() != aTargetTop)
    {
        aPos.setY(StepTowards(aPos.y(), aTargetTop, aStep));
        moved = true;
    }
    if (aTargetLeft > 0 && aPos.x() != aTargetLeft)
    {
        aPos.setX(StepTowards(aPos.x(), aTargetLeft, aStep));
        moved = true;
    }
    // The step that arrives still returns true; only the next call, finding nothing to change,
    // returns false.
    return moved;
}

TBackImageTargets BackImageTargets(const QSize& aPanel, const QSize& aBackImage, int aLogoHeight, int aMargin)
{
    TBackImageTargets t;
    // Integer division truncates toward zero, as the layout wants for a
    // picture larger than the panel too.
    t.BackTop = (aPanel.height() - aBackImage.height()) / 2;
    // A panel 100 wide with a picture 105 wide gives -5 / 2 = -2, not -3.
    t.BackLeft = (aPanel.width() - aBackImage.width()) / 2;
    t.LogoTop = aPanel.height() - (aLogoHeight + aMargin);
    return t;
}

int StatusPanel0Width(int aWindowWidth, const std::array<int, 5>& aWidths, const std::array<bool, 5>& aVisible)
{
    // The sum starts at the fixed 100 and the loop at 1, so panel 0's own entries are not read. A
    // window of 1000 with visible panels of 80 and 120 leaves 700; a narrow window can give a
    // negative result.
    int used = 100;
    for (std::size_t i = 1; i < aWidths.size(); ++i)
        if (aVisible[i])
            used += aWidths[i];
    return aWindowWidth - used;
}

QString DateTimePanelText(bool aShowDate, bool aShowTime, const QString& aDateText, const QString& aTimeText)
{
    QString text = aShowDate ? aDateText : QString();
    // Both values go in with one arg call, so a percent sign in the date text is not taken for a
    // place marker. With the time alone the text starts with a space, which the trim removes.
    if (aShowTime)
        text = QStringLiteral("%1 %2").arg(text, aTimeText);
    return text.trimmed();
}

bool FileMenuOpensClientPage(const TFileMenuState& aState)
{
    // False needs all of this: a print request, a current page that can be shown, and no print
    // page that was active and is now disabled.
    return (aState.PreviousWasPrint && !aState.PrintEnabled) || !aState.PrintRequested ||
           aState.CurrentHiddenOrDisabled;
}

QList<QPair<QString, int>> RibbonStyleItems()
{
    // The style table by number; "-" stands for a style the program does
    // not offer.
    static const char* const Texts[] = {"2007", "2010", "2013", "2016", "-", "2019"};
    QList<QPair<QString, int>> items;
    // The style number is the table index, so "2019" keeps 5 although it is the fifth item
    // returned; removing the "-" entry would shift it.
    for (int i = 0; i < static_cast<int>(std::size(Texts)); ++i)
        if (QLatin1String(Texts[i]) != QLatin1String("-"))
            items.append({QString::fromLatin1(Texts[i]), i});
    return items;
}

int HelpContextFor(bool aRibbonActive, const QString& aActiveTabName)
{
    if (aRibbonActive)
        return HelpContexts::Ribbon;
    if (aActiveTabName == QLatin1String("dxrtHome"))
        return HelpContexts::Home;
    if (aActiveTabName == QLatin1String("rbntSetup"))
        return HelpContexts::Setup;
    if (aActiveTabName == QLatin1String("rbtbQuickTools"))
        return HelpContexts::QuickTools;
    if (aActiveTabName == QLatin1String("rbntAppearance"))
        return HelpContexts::Appearance;
    return HelpContexts::MainWindow;
}

TPaletteChoice ChooseSkinPalette(const QStringList& aSkinPalettes, const QString& aStored)
{
    TPaletteChoice choice;
    // With fewer than two palettes the defaults go back: no list, an empty palette and no request
    // to store anything.
    if (aSkinPalettes.size() < 2)
        return choice;
    choice.ShowList = true;
    for (const QString& p : aSkinPalettes)
        if (p.compare(aStored, Qt::CaseInsensitive) == 0)
        {
            // Returns the skin's own spelling, which may differ in case from the stored one.
            choice.Palette = p;
            return choice;
        }
    choice.Palette = QStringLiteral("Default");
    choice.StoreDefault = true;
    return choice;
}

void SaveQuickAccessEntries(TCustomIniFile& aIni, const QList<TQuickAccessEntry>& aEntries)
{
    // Without the erase, saving 3 entries over 5 would leave the keys numbered 3 and 4 behind.
    aIni.EraseSection(QATSection);
    int n = 0;
    for (const TQuickAccessEntry& e : aEntries)
    {
        const QString key = QStringLiteral("QATComponent%1_").arg(n);
        aIni.WriteString(QATSection, key + QStringLiteral("NAME"), e.Name);
        aIni.WriteBool(QATSection, key + QStringLiteral("VISIBLE"), e.Visible);
        ++n;
    }
    aIni.WriteInteger(QATSection, QStringLiteral("Count"), n);
}

QList<TQuickAccessEntry> LoadQuickAccessEntries(const TCustomIniFile& aIni,
                                                const std::function<bool(const QString&)>& aExists,
                                                bool aDefaultVisible)
{
    QList<TQuickAccessEntry> entries;
    const int count = ReadBoundedCount(aIni, QATSection, QStringLiteral("Count"), ciKeys);
    for (int n = 0; n < count; ++n)
    {
        const QString key = QStringLiteral("QATComponent%1_").arg(n);
        const QString name = aIni.ReadString(QATSection, key + QStringLiteral("NAME"), QString());
        // A skipped entry still uses up its number, so the result can be shorter than the count.
        // An empty aExists accepts any non-empty name; calling it unchecked would throw.
        if (name.isEmpty() || (aExists && !aExists(name)))
            continue;
        entries.append({name, aIni.ReadBool(QATSection, key + QStringLiteral("VISIBLE"), aDefaultVisible)});
    }
    return entries;
}
