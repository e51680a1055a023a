#include "shell/forms/RibbonBarSetup.h"
#include "core/ConfigFields.h"
#include "core/NumberedSections.h"
#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

namespace {
const QString SectionProgramToolbar = QStringLiteral("ProgramToolbar");
const QString SectionProgramToolbarVisible = QStringLiteral("ProgramToolbarVisible");
const QString KeyCustomOrder = QStringLiteral("CustomOrder");
const QString KeyCount = QStringLiteral("Count");

QString ProgramKey(int aPosition)
{
    return QStringLiteral("Program_%1").arg(aPosition);
}
}   // namespace

TRibbonBarSetup::TRibbonBarSetup(TMemIniFile* aIF) : TBaseConfig(aIF), FToolOrderList(GetIndividualCalculatorClasses())
{}

TRibbonBarSetup::~TRibbonBarSetup() = default;

int TRibbonBarSetup::IndexOfTool(const QString& aClassName) const
{
    return IndexOfCalculatorClass(FToolOrderList, aClassName);
}

void TRibbonBarSetup::MoveTool(int aFrom, int aTo)
{
    const int count = static_cast<int>(FToolOrderList.size());
    if (aFrom < 0 || aFrom >= count || aTo < 0 || aTo >= count || aFrom == aTo)
        return;
    TSetupCalculatorClass moved = FToolOrderList[aFrom];
    FToolOrderList.erase(FToolOrderList.begin() + aFrom);
    FToolOrderList.insert(FToolOrderList.begin() + aTo, moved);
}

int TRibbonBarSetup::IndexOfVisible(const QString& aClassName) const
{
    for (int i = 0; i < FVisibleOnRibbon.size(); ++i)
        if (FVisibleOnRibbon[i].first.compare(aClassName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TRibbonBarSetup::GetVisibleOnRibbon(const TSetupCalculatorClass& aClass) const
{
    if (!FCustomizePrograms)
        return aClass.VisibleOnRibbon;
    const int i = IndexOfVisible(aClass.ClassName);
    return i >= 0 ? FVisibleOnRibbon[i].second : aClass.VisibleOnRibbon;
}

void TRibbonBarSetup::SetVisibleOnRibbon(const TSetupCalculatorClass& aClass, bool aValue)
{
    const int i = IndexOfVisible(aClass.ClassName);
    if (i >= 0)
        FVisibleOnRibbon[i].second = aValue;
    else
        FVisibleOnRibbon.append({aClass.ClassName, aValue});
}

// The one plain key; the order and visibility lists follow it.
TConfigFields TRibbonBarSetup::Fields()
{
    return {
        {SectionProgramToolbar, KeyCustomOrder, FCustomizePrograms, false},
    };
}

void TRibbonBarSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(QStringLiteral("TRibbonBarSetup.LoadSettings"));
    // A load starts from the registered calculators, so that an agent whose
    // text lists nothing gets the default order and visibility rather than
    // what the previously logged-in agent chose.
    FToolOrderList = GetIndividualCalculatorClasses();
    FVisibleOnRibbon.clear();
    Fields().Load(aINIFile);
    const int count = ReadBoundedCount(aINIFile, SectionProgramToolbar, KeyCount, ciKeys);
    int position = 0;
    for (int j = 0; j < count; ++j)
    {
        const QString name = aINIFile.ReadString(SectionProgramToolbar, ProgramKey(j), QString());
        const int index = IndexOfTool(name);
        if (index < 0)
            continue;
        const TSetupCalculatorClass& found = FToolOrderList[index];
        if (aINIFile.ValueExists(SectionProgramToolbarVisible, found.ClassName))
            SetVisibleOnRibbon(found,
                               aINIFile.ReadBool(SectionProgramToolbarVisible, found.ClassName, found.VisibleOnRibbon));
        MoveTool(index, position);
        ++position;
    }
}

void TRibbonBarSetup::SaveSettings(TMemIniFile& aINIFile)
{
    aINIFile.EraseSection(SectionProgramToolbar);
    aINIFile.EraseSection(SectionProgramToolbarVisible);
    Fields().Save(aINIFile);
    aINIFile.WriteInteger(SectionProgramToolbar, KeyCount, static_cast<int>(FToolOrderList.size()));
    for (int i = 0; i < static_cast<int>(FToolOrderList.size()); ++i)
    {
        const TSetupCalculatorClass& c = FToolOrderList[i];
        aINIFile.WriteString(SectionProgramToolbar, ProgramKey(i), c.ClassName);
        const bool visible = GetVisibleOnRibbon(c);
        if (visible != c.VisibleOnRibbon)
            aINIFile.WriteBool(SectionProgramToolbarVisible, c.ClassName, visible);
    }
}
