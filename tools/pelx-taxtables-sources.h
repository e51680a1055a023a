#pragma once
// The sources of the withholding tax-table store (data/tax/withholding, laid
// out as its README describes): one text per table, the year and status
// scripts beside them, and Store.txt with the data record. Reading checks
// them and refuses the first fault, naming the file and line.
//
//   TTaxTableSources sources = ReadTaxTableSources(folder, compileCheck);
//   QByteArray store = TaxTableStore(sources.Tables, sources.Data);
#include "core/types/Exception.h"
#include "paycheck/TaxTableItems.h"

#include <functional>

// A fault of the sources; Message() is "<file>:<line>: <what>".
PELX_DECLARE_EXCEPTION(ETaxTableSourceError, Exception)

// Tells whether a script compiles: an empty text when it does, else the
// compiler's message.
using TScriptCheck = std::function<QString(const QString& aScript)>;

struct TTaxTableSources
{
    TTaxTableItemList Tables;   // in ID order
    TTaxDataItem Data;
};

// One table text; aFileName names it in messages, scripts are read relative
// to aFolder. aCheck (when set) compiles every script.
std::unique_ptr<TTaxTableItem> ReadTaxTableText(const QString& aText, const QString& aFileName, const QString& aFolder,
                                                const TScriptCheck& aCheck = {});

// Every table text of aFolder ("NNN_*.txt") and its Store.txt; refuses a
// table ID that is missing or used twice.
TTaxTableSources ReadTaxTableSources(const QString& aFolder, const TScriptCheck& aCheck = {});
