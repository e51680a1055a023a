#pragma once
// What the Option Values at Various Ages page hands to its report
// templates: for every printed person the grid as shown (column headers,
// records of category and row header, one value per record and column) and
// the footnotes, behind six pipelines:
// - "plDBOptionValuePeople": one record per person ("CS");
// - "plDBOptionValueHeaders": the person's column headers (detail of the
//   people on "CS");
// - "plDBOptionValueRecords": the person's rows (detail of the people);
// - "plDBOptionValueColumns": the row's values (detail of the records on
//   "RecordID");
// - "plDBOptionValueFootnotes": the person's footnotes;
// - "plDBOptionValuesConfig": one record, the abbreviation description and
//   the deferred-election note.
// A detail pipeline counts only the records of its master's current one.
//
//     TdmDBOptionAtAges dm;
//     dm.Reset();
//     dm.AddPerson(csClient);
//     dm.ColumnHeaders().Add(csClient, u"Planned Retirement"_s, true);
//     int id = dm.RecordValues().Add(csClient, u"Calculations"_s, u"Age"_s)->RecordID;
//     dm.ColumnValues().Add(id, u"62y"_s)->IsCurrent = true;
//     dm.PreparePrint();
//
// Window thread only.
#include "core/PensionTypes.h"
#include "core/types/ObjectList.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDBOptionRows;
class TRetirementAgeValuesList;
class TppDataPipeline;
class TppJITPipeline;

class TDBOVClmHeader
{
public:
    TClientSpouse CS = csClient;
    QString Caption;
    bool IsCurrent = false;
};

class TDBOVClmHeaders : public TObjectList<TDBOVClmHeader>
{
public:
    TDBOVClmHeader* Add(TClientSpouse aCS, const QString& aCaption, bool aIsCurrent);
};

class TDBOVRecord
{
public:
    int RecordID = 0;
    TClientSpouse CS = csClient;
    QString Categroy;   // spelled as the templates know it
    QString RecordHeader;
};

class TDBOVRecords : public TObjectList<TDBOVRecord>
{
public:
    // The new record takes the next identifier (the first is 2).
    TDBOVRecord* Add(TClientSpouse aCS, const QString& aCategory, const QString& aRecordHeader);
    // The first record of that header, ignoring case; -1 when none.
    int IndexByHeader(const QString& aHeader) const;
    void Reset()
    {
        Clear();
        FNextID = 2;
    }

private:
    int FNextID = 2;
};

class TDBOVColumnValue
{
public:
    int RecordID = 0;
    QString Value;
    bool IsCurrent = false;
};

class TDBOVColumnValues : public TObjectList<TDBOVColumnValue>
{
public:
    TDBOVColumnValue* Add(int aRecordID, const QString& aValue);
};

inline const QString DBOVDeferredElectionNote =
    QStringLiteral("Values are calculated without the deferred retirement election.");

class TdmDBOptionAtAges
{
public:
    TdmDBOptionAtAges();
    ~TdmDBOptionAtAges();
    TdmDBOptionAtAges(const TdmDBOptionAtAges&) = delete;
    TdmDBOptionAtAges& operator=(const TdmDBOptionAtAges&) = delete;

    // Empties every list and the persons.
    void Reset();
    void AddPerson(TClientSpouse aCS);
    const std::vector<TClientSpouse>& Persons() const { return FPersons; }
    void AddFootnotes(TClientSpouse aCS, const QStringList& aFootnotes);
    void SetColumnCount(TClientSpouse aCS, int aValue) { FColumnCount[Idx(aCS)] = aValue; }
    int GetColumnCount(TClientSpouse aCS) const { return FColumnCount[Idx(aCS)]; }
    void SetShowDeferredElectionNote(TClientSpouse aCS, bool aValue) { FDeferredNote[Idx(aCS)] = aValue; }
    bool GetShowDeferredElectionNote(TClientSpouse aCS) const { return FDeferredNote[Idx(aCS)]; }
    // The record counts of the people, the configuration and the lists.
    void PreparePrint();
    // Adds aCS with the grid as the page shows it: a header per date
    // column, a record per row (its category and header) with a value per
    // column, the current column marked, the column count and footnotes.
    void AddPersonGrid(TClientSpouse aCS, const TRetirementAgeValuesList& aData, const TDBOptionRows& aRows,
                       const QStringList& aFootnotes, bool aDeferredElection);

    TDBOVClmHeaders& ColumnHeaders() { return FHeaders; }
    TDBOVRecords& RecordValues() { return FRecords; }
    TDBOVColumnValues& ColumnValues() { return FValues; }

    // The full and short names of the report's abbreviated row headers
    // ("DBOptionGridRecords" of the program's truncated names); none when
    // not set.
    std::function<QList<QPair<QString, QString>>()> OnGetTruncations;
    // The person's first name; "Client" or "Spouse" when not set or empty.
    std::function<QString(TClientSpouse)> OnGetFirstName;
    // "TruncatedNames": the rich text describing the abbreviations, rebuilt
    // only when their number changed.
    QString TruncatedNames();

    std::vector<TppDataPipeline*> Pipelines() const;
    TppDataPipeline* Pipeline(const QString& aName) const;

private:
    static int Idx(TClientSpouse aCS) { return aCS == csSpouse ? 1 : 0; }
    QString FirstName(TClientSpouse aCS) const;
    // The current record of the people pipeline's person; -1 outside.
    int CurrentPerson() const;
    std::vector<int> HeadersOf(int aPerson) const;
    std::vector<int> RecordsOf(int aPerson) const;
    std::vector<int> ValuesOf(int aRecordID) const;
    std::vector<int> FootnotesOf(int aPerson) const;

    std::vector<TClientSpouse> FPersons;
    std::array<int, 2> FColumnCount{0, 0};
    std::array<bool, 2> FDeferredNote{false, false};
    QList<QPair<TClientSpouse, QString>> FFootnotes;
    TDBOVClmHeaders FHeaders;
    TDBOVRecords FRecords;
    TDBOVColumnValues FValues;
    QString FTruncatedText;
    int FTruncationCount = -1;
    std::unique_ptr<TppJITPipeline> FPeople;
    std::unique_ptr<TppJITPipeline> FHeaderPipeline;
    std::unique_ptr<TppJITPipeline> FRecordPipeline;
    std::unique_ptr<TppJITPipeline> FColumnPipeline;
    std::unique_ptr<TppJITPipeline> FFootnotePipeline;
    std::unique_ptr<TppJITPipeline> FConfigPipeline;
};
