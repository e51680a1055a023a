// The visibility rules of one person's Gap Analysis input.
#include "gap/QGPersonVisibility.h"

#include "gap/QGPersonInput.h"

using namespace Qt::Literals::StringLiterals;

bool TQGPersonVisibility::Visible(const QString& aItem) const
{
    const TQGItemState* state = Item(aItem);
    return state && state->Visible;
}

QString TQGPersonVisibility::Caption(const QString& aItem) const
{
    const TQGItemState* state = Item(aItem);
    return state ? state->Caption : QString();
}

const TQGItemState* TQGPersonVisibility::Item(const QString& aItem) const
{
    const auto it = FItems.constFind(aItem);
    return it == FItems.constEnd() ? nullptr : &it.value();
}

QStringList TQGPersonVisibility::Items() const
{
    return FOrder;
}

TQGItemState& TQGPersonVisibility::State(const QString& aItem)
{
    auto it = FItems.find(aItem);
    if (it == FItems.end())
    {
        FOrder.append(aItem);
        it = FItems.insert(aItem, TQGItemState());
    }
    return it.value();
}

void TQGPersonVisibility::Set(const QString& aItem, bool aVisible, const QString& aCaption)
{
    TQGItemState& state = State(aItem);
    state.Visible = aVisible;
    if (!aCaption.isEmpty())
        state.Caption = aCaption;
}
