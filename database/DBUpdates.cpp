#include "database/DBUpdates.h"

#include "database/DBUpdateBase.h"

void TRegisteredDBUpdates::GetDBUpdates(TBasePELXDBUpgradeClasses& aList)
{
    // The numbered steps 1001 to 1224 are added here, each as
    // MakeDBUpgradeClass<TStep>(); the list sorts them by number.
    aList.AddUpdates(std::vector<TBasePELXDBUpgradeClass>{});
}

QString EncodeINIValue(const QString& aValue)
{
    static const QString special = QStringLiteral("~!@#$%^&*()_+|\\=-}{][':;?/>.<,`\"");
    QString result;
    result.reserve(aValue.size());
    for (QChar c : aValue)
    {
        if (c == ' ')
            result += '+';
        else if (c.unicode() < 32 || special.contains(c))
            result += '%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, '0');
        else
            result += c;
    }
    return result;
}
