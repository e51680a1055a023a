#include "plans/library/DataTemplates.h"

#include "core/StreamValues.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "tests/support/TraceCapture.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A template of the shape the library ships: a head section and assumption
// sections, values kept encoded as stored.
const QString AnalysisTemplate = u"[Template]\r\n"
                                 "ShowInScenarioEditor=1\r\n"
                                 "CustomScenarioPrompt=Retire+at%3A\r\n"
                                 "AnalysisAssumCount=2\r\n"
                                 "[Template_CustomAssum_0]\r\n"
                                 "AssumActive=1\r\n"
                                 "AssumKind=3\r\n"
                                 "[Template_CustomAssum_1]\r\n"
                                 "AssumActive=0\r\n"_s;

// Every section and key=value line of an INI text, in order.
QStringList Lines(const TMemIniFile& aIni)
{
    QStringList all;
    QStringList sections;
    aIni.ReadSections(sections);
    for (const QString& s : std::as_const(sections))
    {
        QStringList values;
        aIni.ReadSectionValues(s, values);
        all << u'[' + s + u']' << values;
    }
    return all;
}

QStringList SectionsAndValues(const TDataTemplate& aTemplate)
{
    QStringList all;
    for (int s = 0; s < aTemplate.Sections().Count(); ++s)
    {
        const TTemplateSection& section = *aTemplate.Sections()[s];
        all << u'[' + section.SectionName() + u']';
        for (int v = 0; v < section.Values().Count(); ++v)
            all << section.Values()[v]->Name() + u" -> "_s + section.Values()[v]->Value();
    }
    return all;
}

}   // namespace

TEST(DataTemplates, ParsingKeepsSectionsAndValuesInTextOrderAsStored)
{
    const TDataTemplate t(46541, AnalysisTemplate + u"[Notes]\r\nNote=a=b\r\nno equals sign here\r\nEmpty=\r\n"_s,
                          u"Scenario analysis"_s);
    EXPECT_EQ(t.ID(), 46541);
    EXPECT_EQ(t.Name(), u"Scenario analysis"_s);
    EXPECT_EQ(SectionsAndValues(t),
              (QStringList{u"[Template]"_s, u"ShowInScenarioEditor -> 1"_s, u"CustomScenarioPrompt -> Retire+at%3A"_s,
                           u"AnalysisAssumCount -> 2"_s, u"[Template_CustomAssum_0]"_s, u"AssumActive -> 1"_s,
                           u"AssumKind -> 3"_s, u"[Template_CustomAssum_1]"_s, u"AssumActive -> 0"_s, u"[Notes]"_s,
                           u"Note -> a=b"_s, u"Empty -> "_s}));

    // Look-ups ignore case and miss cleanly.
    ASSERT_NE(t.Sections().GetByName(u"template_customassum_0"_s), nullptr);
    EXPECT_EQ(t.Sections().GetByName(u"template_customassum_0"_s), t.Sections()[1]);
    EXPECT_EQ(t.Sections().GetByName(u"Template_CustomAssum_2"_s), nullptr);
    const TTemplateSectionValues& head = t.Sections()[0]->Values();
    ASSERT_NE(head.GetByName(u"analysisASSUMcount"_s), nullptr);
    EXPECT_EQ(head.GetByName(u"analysisASSUMcount"_s)->Value(), u"2"_s);
    EXPECT_EQ(head.GetByName(u"AssumKind"_s), nullptr);
}

TEST(DataTemplates, SettingDataAgainReplacesTheSections)
{
    TDataTemplate t(1, AnalysisTemplate, u"A"_s);
    t.SetTemplateData(u"[Template_Act_0]\r\nSelected=1\r\n"_s);
    EXPECT_EQ(SectionsAndValues(t), (QStringList{u"[Template_Act_0]"_s, u"Selected -> 1"_s}));
    t.SetTemplateData(QString());
    EXPECT_EQ(t.Sections().Count(), 0);
    EXPECT_EQ(TDataTemplate().Sections().Count(), 0);
    EXPECT_EQ(TDataTemplate().ID(), 0);
}

TEST(DataTemplates, DataWrittenBackParsesToTheSameTemplate)
{
    const TDataTemplate t(7, AnalysisTemplate + u"[Notes]\r\nNote=a=b\r\n"_s, u"N"_s);
    const QString data = t.GetData();
    EXPECT_TRUE(data.startsWith(u"[Template]\r\nShowInScenarioEditor=1\r\n"_s)) << data.toStdString();
    const TDataTemplate again(7, data, u"N"_s);
    EXPECT_EQ(SectionsAndValues(again), SectionsAndValues(t));
    EXPECT_EQ(again.GetData(), data);
}

TEST(DataTemplates, StoredRecordRoundTripsAndEndsAtAForeignTag)
{
    const TDataTemplate t(46541, AnalysisTemplate, u"Scenario \u00e9 analysis"_s);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    t.SaveToStream(buffer);
    const qint64 recordSize = buffer.pos();
    // What follows a record is not its business: a foreign tag ends it too.
    WriteStreamByte(buffer, 9);
    buffer.seek(0);

    TDataTemplate read;
    read.LoadFromStream(buffer);
    EXPECT_EQ(buffer.pos(), recordSize);
    EXPECT_EQ(read.ID(), 46541);
    EXPECT_EQ(read.Name(), t.Name());
    EXPECT_EQ(SectionsAndValues(read), SectionsAndValues(t));

    TDataTemplate foreign;
    foreign.LoadFromStream(buffer);   // the lone tag 9
    EXPECT_EQ(foreign.ID(), 0);
    EXPECT_EQ(foreign.Sections().Count(), 0);

    // The tags in their order: 1 ID, 2 name, 3 data, 0 end.
    buffer.seek(0);
    EXPECT_EQ(ReadStreamByte(buffer), 1);
    EXPECT_EQ(ReadStreamInt32(buffer), 46541);
    EXPECT_EQ(ReadStreamByte(buffer), 2);
    EXPECT_EQ(ReadStreamString(buffer), t.Name());
    EXPECT_EQ(ReadStreamByte(buffer), 3);
    EXPECT_EQ(ReadStreamString(buffer), t.GetData());
    EXPECT_EQ(ReadStreamByte(buffer), 0);
}

TEST(DataTemplates, ARecordCutShortRaisesAReadError)
{
    QBuffer full;
    full.open(QIODevice::ReadWrite);
    TDataTemplate(3, AnalysisTemplate, u"Cut"_s).SaveToStream(full);
    // Cut inside the data string and just before the end tag.
    for (const qint64 keep : {full.size() - 10, full.size() - 1})
    {
        QByteArray bytes = full.data().left(keep);
        QBuffer cut(&bytes);
        cut.open(QIODevice::ReadOnly);
        TDataTemplate t;
        EXPECT_THROW(t.LoadFromStream(cut), EReadError) << keep;
    }
}

TEST(DataTemplates, ListFindsByIDAndCopiesWholeTemplates)
{
    TDataTemplates list;
    list.Add(5, u"Five"_s, AnalysisTemplate);
    list.Add(6, u"Six"_s, u"[Template]\r\nA=1\r\n"_s);
    list.Add(5, u"Second five"_s, u"[Template]\r\nB=2\r\n"_s);
    ASSERT_NE(list.ByID(5), nullptr);
    EXPECT_EQ(list.ByID(5)->Name(), u"Five"_s);
    EXPECT_EQ(list.ByID(4), nullptr);

    TDataTemplates copy;
    copy.Add(99, u"Old"_s, QString());
    copy.Assign(list);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.ByID(99), nullptr);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(copy[i], list[i]);
        EXPECT_EQ(copy[i]->ID(), list[i]->ID());
        EXPECT_EQ(copy[i]->Name(), list[i]->Name());
        EXPECT_EQ(copy[i]->GetData(), list[i]->GetData());
    }
    list.Clear();   // the copies stand alone
    EXPECT_EQ(copy.ByID(6)->Sections()[0]->Values()[0]->Value(), u"1"_s);
}

TEST(DataTemplates, ExpansionWritesTemplateSectionsUnderTheReferencedNames)
{
    TDataTemplates templates;
    templates.Add(46541, u"Analysis"_s, AnalysisTemplate);
    templates.Add(12, u"Odd names"_s,
                  u"[MyTemplate_Template]\r\nK=v\r\n[NoMarker]\r\nL=w\r\n[template_lower]\r\nM=x\r\n"_s);

    const struct
    {
        const char* name;
        QString text;
        QStringList expected;   // the whole text afterwards
    } cases[] = {
        {"no references", u"[Main]\r\nPlanType=1\r\n"_s, {u"[Main]"_s, u"PlanType=1"_s}},
        {"count 0",
         u"[Templates]\r\nCount=0\r\n[Template0]\r\nTemplateID=46541\r\nSectionName=X\r\n"_s,
         {u"[Templates]"_s, u"Count=0"_s, u"[Template0]"_s, u"TemplateID=46541"_s, u"SectionName=X"_s}},
        {"the library's analysis block",
         u"[Templates]\r\nCount=1\r\n[Template0]\r\nTemplateID=46541\r\nSectionName=CustomPrompts2\r\n"_s,
         {u"[Templates]"_s, u"Count=1"_s, u"[Template0]"_s, u"TemplateID=46541"_s, u"SectionName=CustomPrompts2"_s,
          u"[CustomPrompts2]"_s, u"ShowInScenarioEditor=1"_s, u"CustomScenarioPrompt=Retire+at%3A"_s,
          u"AnalysisAssumCount=2"_s, u"[CustomPrompts2_CustomAssum_0]"_s, u"AssumActive=1"_s, u"AssumKind=3"_s,
          u"[CustomPrompts2_CustomAssum_1]"_s, u"AssumActive=0"_s}},
        {"only the first marker, case as written",
         u"[Templates]\r\nCount=1\r\n[Template0]\r\nTemplateID=12\r\nSectionName=X\r\n"_s,
         {u"[Templates]"_s, u"Count=1"_s, u"[Template0]"_s, u"TemplateID=12"_s, u"SectionName=X"_s, u"[MyX_Template]"_s,
          u"K=v"_s, u"[NoMarker]"_s, u"L=w"_s, u"[template_lower]"_s, u"M=x"_s}},
        {"two references, two copies; a key already there is replaced",
         u"[CustomPrompts]\r\nAssumActive=9\r\nKeep=1\r\n[Templates]\r\nCount=2\r\n"
         "[Template0]\r\nTemplateID=12\r\nSectionName=A\r\n"
         "[Template1]\r\nTemplateID=12\r\nSectionName=B\r\n"_s,
         {u"[CustomPrompts]"_s, u"AssumActive=9"_s, u"Keep=1"_s, u"[Templates]"_s, u"Count=2"_s, u"[Template0]"_s,
          u"TemplateID=12"_s, u"SectionName=A"_s, u"[Template1]"_s, u"TemplateID=12"_s, u"SectionName=B"_s,
          u"[MyA_Template]"_s, u"K=v"_s, u"[NoMarker]"_s, u"L=w"_s, u"[template_lower]"_s, u"M=x"_s,
          u"[MyB_Template]"_s, u"K=v"_s}},
    };
    for (const auto& c : cases)
    {
        TMemIniFile ini;
        ini.SetText(c.text);
        templates.ProcessTemplates(ini);
        EXPECT_EQ(Lines(ini), c.expected) << c.name;
    }

    // A key of the target section that the template also has takes the template's value.
    TMemIniFile ini;
    ini.SetText(u"[P_CustomAssum_0]\r\nAssumKind=1\r\nOwn=2\r\n[Templates]\r\nCount=1\r\n"
                "[Template0]\r\nTemplateID=46541\r\nSectionName=P\r\n"_s);
    templates.ProcessTemplates(ini);
    EXPECT_EQ(ini.ReadString(u"P_CustomAssum_0"_s, u"AssumKind"_s, QString()), u"3"_s);
    EXPECT_EQ(ini.ReadString(u"P_CustomAssum_0"_s, u"Own"_s, QString()), u"2"_s);
    EXPECT_EQ(ini.ReadString(u"P_CustomAssum_0"_s, u"AssumActive"_s, QString()), u"1"_s);
}

TEST(DataTemplates, AReferenceToAMissingTemplateIsSkippedAndTraced)
{
    TDataTemplates templates;
    templates.Add(46541, u"Analysis"_s, AnalysisTemplate);
    TMemIniFile ini;
    ini.SetText(u"[Templates]\r\nCount=3\r\n"
                "[Template0]\r\nTemplateID=777\r\nSectionName=Lost\r\n"
                "[Template1]\r\nTemplateID=46541\r\nSectionName=Found\r\n"
                "[Template2]\r\nSectionName=NoID\r\n"_s);
    TraceCapture trace;
    templates.ProcessTemplates(ini);
    const QString log = trace.Text();

    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (QStringList{u"Templates"_s, u"Template0"_s, u"Template1"_s, u"Template2"_s, u"Found"_s,
                                     u"Found_CustomAssum_0"_s, u"Found_CustomAssum_1"_s}));
    EXPECT_TRUE(log.contains(u"Data template 777 named by [Template0] not found"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"Data template 0 named by [Template2] not found"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"46541"_s)) << log.toStdString();
}
