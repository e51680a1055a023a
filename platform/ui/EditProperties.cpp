#include "platform/ui/EditProperties.h"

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
    const double day = std::floor(aValue);
    if (FMinAssigned && day < std::floor(FMinDate))
        return true;
    return FMaxAssigned && !(day <= std::floor(FMaxDate));
}
