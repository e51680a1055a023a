#pragma once
// The writing half of the tax-table store, for the build-time generator and
// the tests (the program only reads stores). It writes the sequential
// layout the readers expect:
//   "TDir", Int32 N = tables + 1, the entries (each table's ID and the
//   offset of its block from the end of the directory, then ID 0 for the
//   data section), "TTbl", Int32 table count, the table blocks, "TDta",
//   Int32 TaxYear, Double LastUpdated.
// Each block is the data-block header, the Int64 length and the stored
// bytes of the table's item stream. The same items give the same bytes.
#include "paycheck/TaxTableItems.h"
#include "plans/DataBlock.h"

#include <QByteArray>

// One table block: header of aType, Int64 length, the stored item stream.
QByteArray TaxTableBlock(const TTaxTableItem& aTable, int aType = dbtCompressed, const QByteArray& aKey = QByteArray());

// The whole store. Raises EInvalidOperation when it would exceed what a
// directory location can address.
QByteArray TaxTableStore(const TTaxTableItemList& aTables, const TTaxDataItem& aData, int aType = dbtCompressed,
                         const QByteArray& aKey = QByteArray());
