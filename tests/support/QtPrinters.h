#pragma once
// Readable Qt values in GoogleTest's failure messages. Declared here and
// defined once in the test support library; a test file that compares texts
// includes this header so that its messages show the text, not its bytes.
#include <QString>
#include <QStringList>
#include <ostream>

void PrintTo(const QString& aText, std::ostream* aOut);
void PrintTo(const QStringList& aList, std::ostream* aOut);
