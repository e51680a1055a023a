#include "shell/main/ProgramLauncher.h"

std::vector<TProgramCommand> BuildProgramCommands(const TCalculateFormClassList& aRegistry,
                                                  const TProgramListSettings& aSettings)
{
    TCalculateFormClassList ordered = aRegistry;
    if (aSettings.CustomizePrograms)
        ordered.CustomSort(aSettings.ToolOrder);
    else
        ordered.Sort();

    std::vector<TProgramCommand> result;
    int clientButtons = 0;
    for (const TCalculateFormClass* cls : ordered)
    {
        if (aSettings.CustomizePrograms && aSettings.VisibleOnRibbon && !aSettings.VisibleOnRibbon(*cls))
            continue;
        if (cls->ClassArchived() && !aSettings.ShowArchivedCalculators)
            continue;
        TProgramCommand command;
        command.Class = cls;
        command.GroupProgram = cls->ClassCalcGroup() == tcgGroup;
        command.ShortForm = !command.GroupProgram && clientButtons >= aSettings.LargeIconCount;
        command.ActionCaption = command.ShortForm ? cls->ClassGetShortName() : cls->ClassGetName();
        command.ButtonCaption = cls->ClassGetShortName();
        command.KeyTip = cls->ClassKeyTip();
        if (!command.GroupProgram)
            ++clientButtons;
        result.push_back(command);
    }

    QStringList keyTips;
    for (const TProgramCommand& command : result)
        keyTips << command.KeyTip;
    ShortenKeyTips(keyTips);
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i].KeyTip = keyTips[static_cast<int>(i)];
    return result;
}

void ShortenKeyTips(QStringList& aKeyTips)
{
    // Decided on the key tips as given, so that shortening one does not
    // change what the others are compared with.
    const QStringList given = aKeyTips;
    for (int i = 0; i < given.size(); ++i)
    {
        if (given[i].size() != 2)
            continue;
        const QString first = given[i].left(1);
        bool shared = false;
        for (int j = 0; j < given.size() && !shared; ++j)
            shared = j != i && given[j].left(1).compare(first, Qt::CaseInsensitive) == 0;
        if (!shared)
            aKeyTips[i] = first;
    }
}

QString MakeComponentName(const QString& aBase, const std::function<bool(const QString&)>& aOwnerHas,
                          const std::function<bool(const QString&)>& aListHas)
{
    QString name = QStringLiteral("pr") + aBase;
    static const std::pair<const char*, const char*> replacements[] = {
        {"/", "_"},         {" ", "_"},      {"#", "Hash"},      {"&", "Ampersand"}, {"+", "Plus"},
        {".", "Period"},    {"-", "Period"}, {")", "_"},         {"(", "_"},
    };
    for (const auto& [from, to] : replacements)
        name.replace(QLatin1String(from), QLatin1String(to));

    int counter = 0;
    if (aOwnerHas)
        while (aOwnerHas(name))
            name += QString::number(++counter);
    if (aListHas)
        while (aListHas(name))
            name += QString::number(++counter);
    return name;
}

TOpenProgramPlan PlanOpenProgram(const TCalculateFormClass& aRequested,
                                 const QList<const TCalculateFormClass*>& aOpenChildren, int aActiveIndex)
{
    TOpenProgramPlan plan;
    for (int i = 0; i < aOpenChildren.size(); ++i)
        if (aOpenChildren[i] && aOpenChildren[i]->ClassName.compare(aRequested.ClassName, Qt::CaseInsensitive) == 0)
        {
            plan.ExistingIndex = i;
            plan.BringToFront = i != aActiveIndex;
            return plan;
        }

    const bool hasGroup = aRequested.ClassGroupID() > 0;
    for (int i = static_cast<int>(aOpenChildren.size()) - 1; i >= 0; --i)
    {
        const TCalculateFormClass* open = aOpenChildren[i];
        if (open && (open->ClassExclusive() || (hasGroup && open->ClassGroupID() == aRequested.ClassGroupID())))
            plan.CloseIndexes << i;
    }
    return plan;
}
