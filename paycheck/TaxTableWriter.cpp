#include "paycheck/TaxTableWriter.h"

#include "paycheck/TaxTableStream.h"

#include <QBuffer>
#include <limits>

QByteArray TaxTableBlock(const TTaxTableItem& aTable, int aType, const QByteArray& aKey)
{
    QBuffer item;
    item.open(QIODevice::WriteOnly);
    aTable.SaveToStream(item);
    const QByteArray stored = EncodeDataBlock(item.data(), aType, aKey);
    QBuffer block;
    block.open(QIODevice::WriteOnly);
    WriteDataBlockHeader(block, aType);
    WriteStreamInt64(block, stored.size());
    block.write(stored);
    return block.data();
}

QByteArray TaxTableStore(const TTaxTableItemList& aTables, const TTaxDataItem& aData, int aType, const QByteArray& aKey)
{
    QBuffer tables;
    tables.open(QIODevice::WriteOnly);
    WriteStreamTag(tables, QStringLiteral("TTbl"));
    WriteStreamInt32(tables, aTables.Count());
    std::vector<TDirEntry> entries;
    for (int i = 0; i < aTables.Count(); ++i)
    {
        if (tables.pos() > std::numeric_limits<std::uint32_t>::max())
            throw EInvalidOperation(QStringLiteral("The tax tables do not fit into one store."));
        entries.push_back(TDirEntry::Create(aTables[i]->TableId(), static_cast<std::uint32_t>(tables.pos())));
        tables.write(TaxTableBlock(*aTables[i], aType, aKey));
    }
    entries.push_back(TDirEntry::Create(0, static_cast<std::uint32_t>(tables.pos())));

    QBuffer store;
    store.open(QIODevice::WriteOnly);
    WriteStreamTag(store, QStringLiteral("TDir"));
    WriteStreamInt32(store, static_cast<std::int32_t>(entries.size()));
    for (const TDirEntry& entry : entries)
    {
        WriteStreamInt32(store, entry.Id);
        WriteStreamUInt32(store, entry.Location);
    }
    store.write(tables.data());
    WriteStreamTag(store, QStringLiteral("TDta"));
    aData.SaveToStream(store);
    return store.data();
}
