#pragma once
// Data templates of the plan library: blocks of plan definition text that
// many plans share (above all the analysis settings of custom prompts),
// stored once in the library and copied into a plan's text where the text
// refers to them.
//
// A template's data is INI text whose section names hold the word
// "Template" where the target name goes. A plan text refers to templates in
// section "Templates" (key Count) and sections "Template0", "Template1" ...
// (keys TemplateID and SectionName); ProcessTemplates copies every section
// of each referenced template into the text under its target name:
//
//   TDataTemplates templates;
//   templates.Add(46541, u"Analysis"_s, u"[Template]\r\nAnalysisActive=1\r\n"_s);
//   TMemIniFile plan;  // holds Template0: TemplateID=46541, SectionName=CustomPrompts2
//   templates.ProcessTemplates(plan);   // adds [CustomPrompts2] AnalysisActive=1
//
// Contract:
// - Values are kept exactly as stored: nothing is decoded or encoded.
// - Sections and values keep the order of the template text; name look-ups
//   ignore case and give the first match.
// - A reference to a template ID the list does not hold is skipped (and
//   traced when tracing is on); the other references are still expanded.
// - A template's stored record is a tagged record (tag byte 1 ID as Int32,
//   2 Name and 3 data as strings, 0 end); a tag outside these ends it, and
//   a stream that ends inside the record raises EReadError.
//
// Window thread only, like the library manager that owns the list.
#include "core/types/ObjectList.h"

#include <QString>

class QIODevice;
class TCustomIniFile;

class TTemplateSectionValue
{
public:
    TTemplateSectionValue(const QString& aName, const QString& aValue) : FName(aName), FValue(aValue) {}

    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    const QString& Value() const { return FValue; }
    void SetValue(const QString& aValue) { FValue = aValue; }

private:
    QString FName;
    QString FValue;
};

class TTemplateSectionValues : public TObjectList<TTemplateSectionValue>
{
public:
    TTemplateSectionValue* Add(const QString& aName, const QString& aValue);
    // The first value whose name equals aName without regard to case; nil when none.
    TTemplateSectionValue* GetByName(const QString& aName) const;
};

class TTemplateSection
{
public:
    explicit TTemplateSection(const QString& aSectionName);
    ~TTemplateSection();

    const QString& SectionName() const { return FSectionName; }
    void SetSectionName(const QString& aValue) { FSectionName = aValue; }
    TTemplateSectionValues& Values() const { return *FValues; }

private:
    QString FSectionName;
    std::unique_ptr<TTemplateSectionValues> FValues;
};

class TTemplateSections : public TObjectList<TTemplateSection>
{
public:
    TTemplateSection* Add(const QString& aName);
    // The first section whose name equals aName without regard to case; nil when none.
    TTemplateSection* GetByName(const QString& aName) const;
};

class TDataTemplate
{
public:
    // An empty template: ID 0, no name, no sections.
    TDataTemplate();
    // Sets ID and name and parses aData (SetTemplateData).
    TDataTemplate(int aID, const QString& aData, const QString& aName);
    ~TDataTemplate();

    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    TTemplateSections& Sections() const { return *FSections; }

    // Replaces the sections by those of the INI text aData, in text order;
    // each line holding "=" becomes a value named by the part before its
    // first "=", valued by the rest; other lines are skipped.
    void SetTemplateData(const QString& aData);
    // The sections and values as INI text (CR LF), in list order.
    QString GetData() const;

    // The tagged record; LoadFromStream replaces what its tags carry.
    void LoadFromStream(QIODevice& aStream);
    void SaveToStream(QIODevice& aStream) const;

private:
    int FID = 0;
    QString FName;
    std::unique_ptr<TTemplateSections> FSections;
};

class TDataTemplates : public TObjectList<TDataTemplate>
{
public:
    TDataTemplate* Add(int aID, const QString& aName, const QString& aData);
    // The first template with that ID; nil when none.
    TDataTemplate* ByID(int aID) const;
    // Copies of every template (through GetData), replacing this list's.
    void Assign(const TDataTemplates& aSource);

    // Expands the template references of a plan definition text into it:
    // for each reference, every section of its template is written under
    // the template section's name with its first "Template" (case as
    // written) replaced by the reference's SectionName; a key already there
    // is replaced. Without references the text is left as it was.
    void ProcessTemplates(TCustomIniFile& aIniFile) const;
};
