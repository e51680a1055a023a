#include "gap/AccountEditors.h"

#include "engine/accounts/RetireAccount.h"
#include "engine/driver/RetireCalcs.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

int TEditorActs::IndexOfActID(int aActID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GetActID() == aActID)
            return i;
    return -1;
}

TRetireAccount* TEditorActs::ByActID(int aActID) const
{
    const int index = aActID > 0 ? IndexOfActID(aActID) : -1;
    return index >= 0 ? Items(index) : nullptr;
}

int TEditorActs::IndexOfName(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GetName().compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TEditorActs::GetNewActName() const
{
    int number = Count() + 1;
    QString name;
    do
        name = u"%1 #%2"_s.arg(GetNewActBaseName()).arg(number++);
    while (IndexOfName(name) >= 0);
    return name;
}

QString TrimActName(const QString& aName)
{
    // Blanks and control characters alike: a pasted tab or line break at
    // either end is no part of a name.
    auto outside = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    qsizetype first = 0;
    qsizetype last = aName.size();
    while (first < last && outside(aName.at(first)))
        ++first;
    while (last > first && outside(aName.at(last - 1)))
        --last;
    return aName.mid(first, last - first);
}

bool ValidateActName(const TRetireCalcs& aCalcs, const TEditorActs& aActs, const QString& aName, QString& aMsg)
{
    aMsg.clear();
    const QString name = TrimActName(aName);
    if (name.isEmpty())
        aMsg = u"Account name must have at least one character"_s;
    else if (aActs.IndexOfName(name) >= 0 || !aCalcs.IsUniqueActName(name))
        aMsg = u"Account name already in use."_s;
    return aMsg.isEmpty();
}

// ---------------------------------------------------------------- registry

void TframeBaseCFEClasses::RegCashFlowEditor(TframeBaseCFEClass aClass)
{
    if (!aClass || std::find(FItems.begin(), FItems.end(), aClass) != FItems.end())
        return;
    FItems.push_back(aClass);
    DefaultSort();
}

void TframeBaseCFEClasses::DefaultSort()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](TframeBaseCFEClass a, TframeBaseCFEClass b) { return a->PageOrder < b->PageOrder; });
}

void TframeBaseCFEClasses::CustomSort(const QStringList& aNames)
{
    if (aNames.size() != Count() || GetSortOrderSame(aNames))
        return;
    for (const QString& name : aNames)
        if (IndexOfClassName(name) < 0)
            return;
    for (int j = 0; j < aNames.size(); ++j)
    {
        const int from = IndexOfClassName(aNames.at(j));
        if (from == j)
            continue;
        TframeBaseCFEClass moved = FItems[static_cast<std::size_t>(from)];
        FItems.erase(FItems.begin() + from);
        FItems.insert(FItems.begin() + j, moved);
    }
}

bool TframeBaseCFEClasses::GetSortOrderSame(const QStringList& aNames) const
{
    const int n = std::min(Count(), static_cast<int>(aNames.size()));
    for (int i = 0; i < n; ++i)
        if (Items(i)->ClassName.compare(aNames.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

int TframeBaseCFEClasses::IndexOfClassName(const QString& aClassName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ClassName.compare(aClassName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TframeBaseCFEClasses::SetClassIndex(const QString& aClassName, int aNewIndex)
{
    const int from = IndexOfClassName(aClassName);
    if (aNewIndex < 0 || aNewIndex >= Count() || from < 0)
        return false;
    TframeBaseCFEClass moved = FItems[static_cast<std::size_t>(from)];
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + aNewIndex, moved);
    return true;
}

int TframeBaseCFEClasses::GetVisibleCount() const
{
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](TframeBaseCFEClass c) { return c->Active; }));
}

TframeBaseCFEClass TframeBaseCFEClasses::GetClassByVisibleIndex(int aIndex) const
{
    int visible = 0;
    for (TframeBaseCFEClass c : FItems)
        if (c->Active && visible++ == aIndex)
            return c;
    return nullptr;
}

QStringList TframeBaseCFEClasses::Names() const
{
    QStringList names;
    for (TframeBaseCFEClass c : FItems)
        names << c->ClassName;
    return names;
}

QString TframeBaseCFEClasses::ItemNames() const
{
    return Names().join(QChar(13));
}

TframeBaseCFEClasses& GetCashFlowEditorClasses()
{
    static TframeBaseCFEClasses classes;
    return classes;
}
