#pragma once
// The one source of withholding tax tables: decides where the store is read
// from (the embedded resource "TAXTABLE_DATA" or a file), keeps one reader,
// answers questions about the store as a whole and fills the calculation
// objects of TaxTables.h from the stored items.
//
//   TaxTableManager().SetTaxTableFile(path);            // the shell's "/TaxTableFile"
//   TaxTableManager().SetTaxTableSource(ttsFile);
//   TaxTableManager().GetTaxTable(table);                // table stays empty when the store lacks it
//
// Contract:
// - Every operation first takes a reader: the current one, or the one
//   GetReader chooses. With no usable source it raises Exception "Unable to
//   Find Tax Table Resource" and tries again on the next operation.
// - A file store that does not exist falls back to the embedded store
//   (source ttsRes); a store that cannot be read raises the readers' errors.
// - The store is read under a lock, so worker threads loading tables into
//   lists of their own take turns with the window thread; the settings
//   (source and file) are the window thread's.
//
// Program-wide on purpose: the tables are one read-only store whose source is
// a machine setting, and every tax year, paycheck and calculator must read
// the same one (docs/conventions.md).
//
// QtCore only.
#include "core/types/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class TTaxTable;
class TTaxYear;
class TTaxStatus;
class TTaxTableItem;
class TTaxYearItem;
class TTaxStatusItem;
class TTaxBracketItems;
class TTaxTableStreamReader;

enum TTaxTableSource
{
    ttsNone,
    ttsAuto,
    ttsRes,
    ttsFile
};

class TTaxTableManager
{
public:
    TTaxTableManager();
    ~TTaxTableManager();
    TTaxTableManager(const TTaxTableManager&) = delete;
    TTaxTableManager& operator=(const TTaxTableManager&) = delete;

    // Releases the reader; the next operation chooses a source again.
    void Disconnect();
    TTaxTableSource TaxTableSource() const { return FSource; }
    void SetTaxTableSource(TTaxTableSource aSource);
    const QString& TaxTableFile() const { return FFile; }
    // An empty name stores "TaxTables.dat"; a new name disconnects a file
    // source.
    void SetTaxTableFile(const QString& aFile);

    // The reader, chosen by GetReader when there is none.
    TTaxTableStreamReader& Reader();

    // Fills aTable from the stored table of its ID; unchanged when the store
    // lacks it.
    void GetTaxTable(TTaxTable& aTable);
    // Table names in directory order (aIDs, when given, gets each line's
    // TableId).
    void GetTaxTableNames(bool aOnlyStates, bool aOnlyVisible, QStringList& aStrs, QList<int>* aIDs = nullptr);
    // The first table in directory order with that state number; 0 for none.
    int IDFromStateId(int aStateID);
    // Whether the store holds a table with that table ID.
    bool GetStateIDValid(int aStateID);
    // The standard deduction, in dollars, of the status with that
    // abbreviation in the default year of the Form 1040 table (89).
    double GetFederalDeduction(const QString& aStatusAbbr);
    // The Allowance of the first status of that year; 0 for none.
    double FederalAllowance();
    int TaxYear();
    QString TaxYearStr() { return QString::number(TaxYear()); }
    TDateTime LastUpdated();

    // The shell's "/TaxTableFile" switch, read once the main window shows: a
    // value names the store file (source ttsFile); no value changes nothing.
    void ApplyTaxTableFileSwitch(const QString& aValue);
    // LastUpdated for the About box: 0 (shown as N/A) when no store can be
    // read.
    TDateTime LastUpdatedOrNone();

    // Whether the program holds the embedded store; tests replace the check.
    static std::function<bool()>& ResourceCheck();

private:
    void GetReader();
    const TTaxYearItem* FederalYear(const TTaxTableItem& aTable) const;

    std::unique_ptr<TTaxTableStreamReader> FReader;
    // Guards FReader and its stream.
    std::recursive_mutex FLock;
    TTaxTableSource FSource = ttsAuto;
    QString FFile;
};

// The process-wide manager, made on first call.
TTaxTableManager& TaxTableManager();

// Fill the calculation objects from stored items (the items are only read).
// The table keeps its own TaxTableID; years are added in stored order, the
// default year marked, then sorted: default first, then newest LastModified.
void AssignTaxTableItem(const TTaxTableItem& aItem, TTaxTable& aTable);
void AssignTaxYearItem(const TTaxYearItem& aItem, TTaxYear& aYear);
// Brackets in ascending HighIncome, unlimited last; each one's low end is
// the High of the bracket before it (0 for the first).
void AssignTaxStatusItem(const TTaxStatusItem& aItem, TTaxStatus& aStatus, const TTaxBracketItems& aBrackets);
