#include "tests/support/QtPrinters.h"

void PrintTo(const QString& aText, std::ostream* aOut)
{
    *aOut << '"' << aText.toStdString() << '"';
}

void PrintTo(const QStringList& aList, std::ostream* aOut)
{
    *aOut << '{' << aList.join(", ").toStdString() << '}';
}
