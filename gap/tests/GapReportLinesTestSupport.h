#pragma once
// The gap report's line tests' common part: a line as one text, the lines
// of a list, and the engine's household projected once per test.
#include "gap/GapAnalysisPrintClass.h"

#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace gapreportlines {

using namespace Qt::Literals::StringLiterals;

inline QString TypeName(TGARecordType aType)
{
    switch (aType)
    {
    case gartTertiaryHeader: return u"Tert"_s;
    case gartData: return u"Data"_s;
    case gartPrompt2DataClms: return u"Two"_s;
    case gartNotation: return u"Note"_s;
    case gart3Column: return u"3col"_s;
    case gart4Column: return u"4col"_s;
    default: return QString::number(aType);
    }
}

// One line as "header / sub-header | type | prompt | value(s)".
inline QString LineText(const TGAClientReportRecord& r)
{
    QString text = r.Header() + u" / "_s + r.SubHeader() + u" | "_s + TypeName(r.RecordType()) + u" | "_s;
    switch (r.RecordType())
    {
    case gartTertiaryHeader: return text + r.TertiaryHeader();
    case gartNotation: return text + r.Notation();
    case gartPrompt2DataClms: return text + r.Prompt() + u" | "_s + r.Data() + u" | "_s + r.Data2();
    case gart3Column: return text + r.Column1() + u" | "_s + r.Column2() + u" | "_s + r.Column3();
    case gart4Column: return text + r.Column1() + u" | "_s + r.Column2() + u" | "_s + r.Data() + u" | "_s + r.Data2();
    default: return text + r.Prompt() + u" | "_s + r.Data();
    }
}

// Lists compare as their joined lines, so that a failure shows them.
inline std::string Shown(const QStringList& aList)
{
    return aList.join(u'\n').toStdString();
}

inline QStringList Texts(const TGAClientReportRecords& aLines)
{
    QStringList texts;
    for (int i = 0; i < aLines.Count(); ++i)
        texts << LineText(*aLines.Items(i));
    return texts;
}

// The lines carrying that header, sub-header and prompt (or tertiary
// header / notation).
inline QStringList Find(const TGAClientReportRecords& aLines, const QString& aPrefix)
{
    QStringList found;
    for (const QString& t : Texts(aLines))
        if (t.startsWith(aPrefix))
            found << t;
    return found;
}

inline QStringList Headers(const TGAClientReportRecords& aLines)
{
    QStringList headers;
    for (int i = 0; i < aLines.Count(); ++i)
        if (headers.isEmpty() || headers.last() != aLines.Items(i)->Header())
            headers << aLines.Items(i)->Header();
    return headers;
}

class GapHouseholdLines : public ::testing::Test
{
protected:
    GapHouseholdLines() { FHome.Values().MonthlyValues(); }
    THouseholdFixture FHome;
};

}   // namespace gapreportlines
