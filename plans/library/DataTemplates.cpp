#include "plans/library/DataTemplates.h"

#include "core/StreamValues.h"
#include "core/types/IniFiles.h"
#include "plans/library/PlanText.h"
#include "platform/trace/Trace.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Tags of the stored template record.
enum : std::uint8_t
{
    tagEnd = 0,
    tagID = 1,
    tagName = 2,
    tagData = 3
};

// The first item whose name (aNameOf) equals aName without regard to case.
template <typename T, typename TNameOf>
T* FirstByName(const TObjectList<T>& aList, const QString& aName, TNameOf aNameOf)
{
    for (int i = 0; i < aList.Count(); ++i)
        if (aNameOf(aList[i]).compare(aName, Qt::CaseInsensitive) == 0)
            return aList[i];
    return nullptr;
}

}   // namespace

TTemplateSectionValue* TTemplateSectionValues::Add(const QString& aName, const QString& aValue)
{
    auto* value = new TTemplateSectionValue(aName, aValue);
    TObjectList::Add(value);
    return value;
}

TTemplateSectionValue* TTemplateSectionValues::GetByName(const QString& aName) const
{
    return FirstByName(*this, aName, [](const TTemplateSectionValue* v) { return v->Name(); });
}

TTemplateSection::TTemplateSection(const QString& aSectionName)
    : FSectionName(aSectionName), FValues(std::make_unique<TTemplateSectionValues>())
{}

TTemplateSection::~TTemplateSection() = default;

TTemplateSection* TTemplateSections::Add(const QString& aName)
{
    auto* section = new TTemplateSection(aName);
    TObjectList::Add(section);
    return section;
}

TTemplateSection* TTemplateSections::GetByName(const QString& aName) const
{
    return FirstByName(*this, aName, [](const TTemplateSection* s) { return s->SectionName(); });
}

TDataTemplate::TDataTemplate() : FSections(std::make_unique<TTemplateSections>()) {}

TDataTemplate::TDataTemplate(int aID, const QString& aData, const QString& aName) : TDataTemplate()
{
    FID = aID;
    FName = aName;
    SetTemplateData(aData);
}

TDataTemplate::~TDataTemplate() = default;

void TDataTemplate::SetTemplateData(const QString& aData)
{
    FSections->Clear();
    TMemIniFile ini;
    ini.SetText(aData);
    QStringList sections;
    ini.ReadSections(sections);
    for (const QString& name : std::as_const(sections))
    {
        TTemplateSection* section = FSections->Add(name);
        QStringList lines;
        ini.ReadSectionValues(name, lines);
        for (const QString& line : std::as_const(lines))
        {
            const qsizetype eq = line.indexOf(u'=');
            if (eq >= 0)
                section->Values().Add(line.left(eq), line.mid(eq + 1));
        }
    }
}

QString TDataTemplate::GetData() const
{
    QStringList lines;
    for (int s = 0; s < FSections->Count(); ++s)
    {
        const TTemplateSection& section = *FSections->Items(s);
        lines << u'[' + section.SectionName() + u']';
        for (int v = 0; v < section.Values().Count(); ++v)
        {
            const TTemplateSectionValue& value = *section.Values()[v];
            lines << value.Name() + u'=' + value.Value();
        }
        lines << QString();
    }
    return JoinTextLines(lines);
}

void TDataTemplate::LoadFromStream(QIODevice& aStream)
{
    for (;;)
    {
        switch (ReadStreamByte(aStream))
        {
        case tagID: FID = ReadStreamInt32(aStream); break;
        case tagName: FName = ReadStreamString(aStream); break;
        case tagData: SetTemplateData(ReadStreamString(aStream)); break;
        default:   // tag 0, or a tag this record does not have
            return;
        }
    }
}

void TDataTemplate::SaveToStream(QIODevice& aStream) const
{
    WriteStreamByte(aStream, tagID);
    WriteStreamInt32(aStream, FID);
    WriteStreamByte(aStream, tagName);
    WriteStreamString(aStream, FName);
    WriteStreamByte(aStream, tagData);
    WriteStreamString(aStream, GetData());
    WriteStreamByte(aStream, tagEnd);
}

TDataTemplate* TDataTemplates::Add(int aID, const QString& aName, const QString& aData)
{
    auto* item = new TDataTemplate(aID, aData, aName);
    TObjectList::Add(item);
    return item;
}

TDataTemplate* TDataTemplates::ByID(int aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ID() == aID)
            return Items(i);
    return nullptr;
}

void TDataTemplates::Assign(const TDataTemplates& aSource)
{
    if (&aSource == this)
        return;
    Clear();
    for (int i = 0; i < aSource.Count(); ++i)
        Add(aSource[i]->ID(), aSource[i]->Name(), aSource[i]->GetData());
}

void TDataTemplates::ProcessTemplates(TCustomIniFile& aIniFile) const
{
    const std::vector<TPlanTextTemplateRef> refs = ReadPlanTextTemplateRefs(aIniFile);
    for (std::size_t n = 0; n < refs.size(); ++n)
    {
        const TDataTemplate* found = ByID(refs[n].TemplateID);
        if (!found)
        {
            if (TracingOn)
                TTrace::Instance().SendError(
                    u"Data template %1 named by [Template%2] not found; reference skipped"_s.arg(refs[n].TemplateID)
                        .arg(n));
            continue;
        }
        for (int s = 0; s < found->Sections().Count(); ++s)
        {
            const TTemplateSection& section = *found->Sections()[s];
            QString name = section.SectionName();
            const qsizetype at = name.indexOf(u"Template"_s, 0, Qt::CaseSensitive);
            if (at >= 0)
                name.replace(at, 8, refs[n].SectionName);
            for (int v = 0; v < section.Values().Count(); ++v)
            {
                const TTemplateSectionValue& value = *section.Values()[v];
                aIniFile.WriteString(name, value.Name(), value.Value());
            }
        }
    }
}
