#include "plans/library/PensionFactory.h"

#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "plans/custom/CustomCalcTables.h"
#include "plans/library/DataTemplates.h"

#include <QHash>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A loader over texts held by plan ID that counts its calls; an unknown ID
// gives an empty text, as the library does for a plan it does not hand out.
struct TextLibrary
{
    QHash<int, QString> Texts;
    std::vector<int> Calls;

    TPensionLoader Loader()
    {
        return [this](int aPlanID, TMemIniFile& aIni) {
            Calls.push_back(aPlanID);
            aIni.SetText(Texts.value(aPlanID));
        };
    }
};

// An INI text made from its lines.
struct IniText : TMemIniFile
{
    explicit IniText(const QString& aText) { SetText(aText); }
};

QString MessageOf(const std::function<void()>& aCall)
{
    try
    {
        aCall();
    }
    catch (const Exception& e)
    {
        return e.Message();
    }
    return u"(no error)"_s;
}

}   // namespace

TEST(PensionFactory, LoaderFillsAFreshTextAndIsReplaced)
{
    TPensionFactory factory;
    EXPECT_FALSE(factory.HasPensionLoader());
    EXPECT_EQ(factory.Templates().Count(), 0);
    IniText ini(u"[Stale]\r\nKey=1\r\n"_s);
    EXPECT_EQ(MessageOf([&] { factory.LoadPlanText(641, ini); }),
              u"Unable to load pension, pension loader not defined"_s);

    TextLibrary first;
    first.Texts[641] = u"[Main]\r\nPlanName=County Plan\r\n"_s;
    factory.SetPensionLoader(first.Loader());
    factory.LoadPlanText(641, ini);
    EXPECT_FALSE(ini.SectionExists(u"Stale"_s));
    EXPECT_EQ(ini.ReadString(u"Main"_s, u"PlanName"_s, QString()), u"County Plan"_s);

    TextLibrary second;
    factory.SetPensionLoader(second.Loader());
    factory.LoadPlanText(641, ini);
    EXPECT_EQ(first.Calls, std::vector<int>{641});
    EXPECT_EQ(second.Calls, std::vector<int>{641});
    EXPECT_FALSE(ini.SectionExists(u"Main"_s));
}

TEST(PensionFactory, ARedirectReadsTheOtherPlansTextOnce)
{
    TextLibrary library;
    library.Texts[641] = u"[Options]\r\nRedirectID=700\r\nCount=2\r\n[CustomCalcs]\r\nRedirectID=641\r\n"_s;
    library.Texts[700] = u"[Options]\r\nCount=5\r\n"_s;
    TPensionFactory factory;
    factory.SetPensionLoader(library.Loader());
    const IniText main(u"[Main]\r\nPlanName=Teachers\r\n[Options]\r\nRedirectID=641\r\nCount=1\r\n"
                       "[CustomCalcs]\r\nRedirectID=0\r\nCount=3\r\n"_s);

    const struct
    {
        QString section;
        int redirectID;
        int count;   // Count of the section in the text read
        std::vector<int> calls;
    } cases[] = {
        // Plan 641's own redirect to 700 is not followed.
        {u"Options"_s, 641, 2, {641}},
        {u"CustomCalcs"_s, 0, 3, {}},
        {u"DBTerminology"_s, 0, 0, {}},
    };
    for (const auto& c : cases)
    {
        library.Calls.clear();
        TRedirectedText text(factory, main, c.section, 12, u"Teachers"_s);
        EXPECT_EQ(text.RedirectID(), c.redirectID) << c.section.toStdString();
        EXPECT_EQ(text.Redirected(), c.redirectID != 0) << c.section.toStdString();
        EXPECT_EQ(&text.Text() == &main, c.redirectID == 0) << c.section.toStdString();
        EXPECT_EQ(text.Text().ReadInteger(c.section, u"Count"_s, 0), c.count) << c.section.toStdString();
        EXPECT_EQ(library.Calls, c.calls) << c.section.toStdString();
    }

    // A plan the library does not hand out gives an empty text, not an error.
    const IniText missing(u"[DBTerminology]\r\nRedirectID=999\r\n"_s);
    TRedirectedText empty(factory, missing, u"DBTerminology"_s, 12, u"Teachers"_s);
    EXPECT_TRUE(empty.Redirected());
    QStringList sections;
    empty.Text().ReadSections(sections);
    EXPECT_TRUE(sections.isEmpty());
}

TEST(PensionFactory, ARedirectBackToThePlanItselfIsRefusedNamingThePlan)
{
    TextLibrary library;
    TPensionFactory factory;
    factory.SetPensionLoader(library.Loader());
    const IniText main(u"[CustomCalcs]\r\nRedirectID=641\r\n"_s);
    EXPECT_EQ(MessageOf([&] { TRedirectedText(factory, main, u"CustomCalcs"_s, 641, u"County Plan"_s); }),
              u"Unable to load pension \"County Plan\" (641): its \"CustomCalcs\" section redirects to plan 641, "
              "which is already being loaded"_s);
    EXPECT_TRUE(library.Calls.empty());
}

TEST(PensionFactory, RedirectFailuresPassToTheCaller)
{
    const IniText main(u"[Options]\r\nRedirectID=641\r\n"_s);
    TPensionFactory factory;
    EXPECT_EQ(MessageOf([&] { TRedirectedText(factory, main, u"Options"_s, 12, u"P"_s); }),
              u"Unable to load pension, pension loader not defined"_s);
    factory.SetPensionLoader([](int, TMemIniFile&) { throw EReadError(u"Unable to Find Pension Data Resource"_s); });
    EXPECT_THROW(TRedirectedText(factory, main, u"Options"_s, 12, u"P"_s), EReadError);
}

TEST(PensionFactory, LookupTablesReplaceTheListInTheStoredForm)
{
    const IniText ini(u"[PensionLookupTables]\r\nCount=2\r\n"
                      "[PensionLookupTables_0]\r\nName=ERF\r\nXAxisValues=55,60\r\nYAxisValues=10, 20, 30\r\n"
                      "TableRow0=1.5,-,x,4\r\n"
                      "[PensionLookupTables_1]\r\nName=Multiplier\r\n"_s);
    TCustomCalcLookupTables tables;
    tables.Add(u"Old"_s);
    TPensionFactory::LoadLookupTables(ini, u"PensionLookupTables"_s, tables);
    ASSERT_EQ(tables.Count(), 2);
    EXPECT_EQ(tables[0]->Name(), u"ERF"_s);
    EXPECT_EQ(tables[1]->Name(), u"Multiplier"_s);
    EXPECT_EQ(tables.ByName(u"Old"_s), nullptr);
    EXPECT_DOUBLE_EQ(tables[0]->ValueByIndex(0, 0), 1.5);
    EXPECT_FALSE(tables[0]->ValidByIndex(0, 1));
    EXPECT_FALSE(tables[0]->ValidByIndex(1, 0));
}
