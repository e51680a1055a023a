/*
 * Decides whether a value breaks the assigned bounds, and tells listening editors when the extra
 * buttons of a property set change. A button reports its own changes through its owning set, so
 * each button setter ends in the same notification. The set owns its buttons, while listeners are
 * plain pointers that must be removed before they die.
 */
#include "platform/ui/EditProperties.h"

#include <algorithm>
#include <cmath>

bool TCustomNumericEditProperties::OutOfRange(double aValue) const
{
    if (FMinAssigned && aValue < FMinValue)
        return true;
    // A value that cannot be ordered against the maximum counts as above it.
    return FMaxAssigned && !(aValue <= FMaxValue);
}

bool TDateEditProperties::OutOfRange(TDateTime aValue) const
{
    // Both sides are cut to whole days, so with a maximum of 45000 the value 45000.75 is still in
    // range.
    const double day = std::floor(aValue);
    if (FMinAssigned && day < std::floor(FMinDate))
        return true;
    return FMaxAssigned && !(day <= std::floor(FMaxDate));
}

// ---------------------------------------------------------------- buttons

void TEditButton::SetKind(TEditButtonKind aKind)
{
    FKind = aKind;
    FOwner.ButtonsChanged();
}

void TEditButton::SetGlyph(const QPixmap& aGlyph)
{
    FGlyph = aGlyph;
    FOwner.ButtonsChanged();
}

void TEditButton::SetCaption(const QString& aCaption)
{
    FCaption = aCaption;
    FOwner.ButtonsChanged();
}

int TEditButton::Index() const
{
    for (int i = 0; i < FOwner.ButtonCount(); ++i)
        if (FOwner.Button(i) == this)
            return i;
    return -1;
}

TCustomEditProperties::~TCustomEditProperties() = default;

TEditButton* TCustomEditProperties::Button(int aIndex) const
{
    if (aIndex < 0 || aIndex >= ButtonCount())
        return nullptr;
    return FButtons[static_cast<std::size_t>(aIndex)].get();
}

TEditButton* TCustomEditProperties::AddButton(TEditButtonKind aKind)
{
    // The button's constructor is private to this friend class, so make_unique could not call it.
    FButtons.push_back(std::unique_ptr<TEditButton>(new TEditButton(*this, aKind)));
    ButtonsChanged();
    return FButtons.back().get();
}

void TCustomEditProperties::AddListener(IEditPropertiesListener* aListener)
{
    // Null and repeated listeners are ignored, so an editor is told once per change.
    if (aListener && std::find(FListeners.begin(), FListeners.end(), aListener) == FListeners.end())
        FListeners.push_back(aListener);
}

void TCustomEditProperties::RemoveListener(IEditPropertiesListener* aListener)
{
    FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), aListener), FListeners.end());
}

void TCustomEditProperties::ButtonsChanged()
{
    // A copy: a listener may stop listening while it is told.
    const std::vector<IEditPropertiesListener*> listeners = FListeners;
    for (IEditPropertiesListener* listener : listeners)
        listener->EditButtonsChanged();
}
