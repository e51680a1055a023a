#include "gap/PensionPlansFilter.h"

#include "core/SetupPensionClass.h"
#include "core/StateTable.h"
#include "core/types/SysUtils.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool SameSet(QList<int> a, QList<int> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

}   // namespace

TPensionPlansFilter::TPensionPlansFilter(std::vector<TPlanRow> aPlans) : FPlans(std::move(aPlans))
{
    for (const TPELXStates& state : StateTable)
        if (state.IsState)
            FStates.push_back({state.StateID, state.Name, false});
    std::stable_sort(FStates.begin(), FStates.end(), [](const TStateRow& a, const TStateRow& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
}

void TPensionPlansFilter::Load(const TPensionConfig& aConfig)
{
    const QList<int> states = aConfig.ShowStateIDs();
    const QList<int> plans = aConfig.ShowPlanIDS();
    FShowAllPlans = aConfig.ShowAllPlans();
    FShowPrivate = states.contains(PrivatePlansStateID);
    FShowGeneric = states.contains(GenericPlansStateID);
    FShowFederal = states.contains(FederalPlansStateID);
    FShowCategoryColumn = aConfig.ShowPlanCateogryColumn();
    ApplySelection([&plans](const TPlanRow& aRow) { return plans.contains(aRow.PlanID); });
    for (TStateRow& state : FStates)
        state.Visible = states.contains(state.StateID);
    FDefaultPlanID = aConfig.DefaultPlanID();
    FAppendPlanNameWithID = aConfig.AppendPlanNameWithID();
}

TPensionPlansFilter::TSaveResult TPensionPlansFilter::Save(TPensionConfig& aConfig) const
{
    TSaveResult result;
    QList<int> plans = aConfig.ShowPlanIDS();
    QList<int> states = aConfig.ShowStateIDs();
    if (!FShowAllPlans)
    {
        plans = TickedPlanIDs();
        states = TickedStateIDs();
        if (FShowPrivate)
            states << PrivatePlansStateID;
        if (FShowFederal)
            states << FederalPlansStateID;
        if (FShowGeneric)
            states << GenericPlansStateID;
    }
    result.FilterChanged = FShowAllPlans != aConfig.ShowAllPlans() || !SameSet(plans, aConfig.ShowPlanIDS()) ||
                           !SameSet(states, aConfig.ShowStateIDs());
    if (result.FilterChanged)
    {
        aConfig.SetShowAllPlans(FShowAllPlans);
        if (!FShowAllPlans)
        {
            aConfig.SetShowPlanIDS(plans);
            aConfig.SetShowStateIDs(states);
        }
    }
    aConfig.SetShowPlanCateogryColumn(FShowCategoryColumn);
    aConfig.SetDefaultPlanID(DefaultPlanChoice());
    result.AppendChanged = FAppendPlanNameWithID != aConfig.AppendPlanNameWithID();
    if (result.AppendChanged)
        aConfig.SetAppendPlanNameWithID(FAppendPlanNameWithID);
    return result;
}

void TPensionPlansFilter::ApplySelection(const TPredicate& aPredicate)
{
    for (TPlanRow& row : FPlans)
        row.Visible = aPredicate(row);
}

TPensionPlansFilter::TPredicate TPensionPlansFilter::SpecificPlans(const QString& aCommaText)
{
    QList<int> ids;
    for (const QString& entry : aCommaText.split(QLatin1Char(',')))
    {
        const int id = StrToIntDef(entry.trimmed(), 0);
        if (id > 0)
            ids << id;
    }
    return [ids](const TPlanRow& aRow) { return ids.contains(aRow.PlanID); };
}

QString TPensionPlansFilter::TickedPlanIDText() const
{
    QStringList ids;
    for (int id : TickedPlanIDs())
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

QString TPensionPlansFilter::DisplayName(const TPlanRow& aRow) const
{
    return FAppendPlanNameWithID ? u"%1 [%2]"_s.arg(aRow.PlanName).arg(aRow.PlanID) : aRow.PlanName;
}

bool TPensionPlansFilter::IsStateVisible(int aStateID) const
{
    switch (aStateID)
    {
    case FederalPlansStateID: return FShowFederal;
    case PrivatePlansStateID: return FShowPrivate;
    case GenericPlansStateID: return FShowGeneric;
    default: break;
    }
    const auto row = std::find_if(FStates.begin(), FStates.end(),
                                  [aStateID](const TStateRow& aRow) { return aRow.StateID == aStateID; });
    return row != FStates.end() && row->Visible;
}

std::vector<std::pair<QString, int>> TPensionPlansFilter::DefaultPlanChoices() const
{
    std::vector<std::pair<QString, int>> choices;
    for (const TPlanRow& row : FPlans)
        if (FShowAllPlans)
            choices.emplace_back(row.PlanName, row.PlanID);
        else if (row.Visible && IsStateVisible(row.StateID))
            choices.emplace_back(DisplayName(row), row.PlanID);
    std::stable_sort(choices.begin(), choices.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    return choices;
}

int TPensionPlansFilter::DefaultPlanChoice() const
{
    const auto choices = DefaultPlanChoices();
    if (choices.empty())
        return -1;
    for (int wanted : {FDefaultPlanID, FallbackDefaultPlanID})
        for (const auto& choice : choices)
            if (choice.second == wanted)
                return wanted;
    return choices.front().second;
}

QString TPensionPlansFilter::CategoryCaption(TPensionPlanCategory aCategory)
{
    switch (aCategory)
    {
    case ppcState: return u"State"_s;
    case ppcRegionalPublic: return u"Regional (Public)"_s;
    case pccFederal: return u"Federal"_s;
    case ppcPrivate: return u"Private"_s;
    default: return {};
    }
}

QString TPensionPlansFilter::PlanListText() const
{
    QString text;
    for (const TPlanRow& row : FPlans)
        text += DisplayName(row) + u"\r\n"_s;
    return text;
}

QList<int> TPensionPlansFilter::TickedPlanIDs() const
{
    QList<int> ids;
    for (const TPlanRow& row : FPlans)
        if (row.Visible)
            ids << row.PlanID;
    return ids;
}

QList<int> TPensionPlansFilter::TickedStateIDs() const
{
    QList<int> ids;
    for (const TStateRow& row : FStates)
        if (row.Visible)
            ids << row.StateID;
    return ids;
}
