/*
 * Runs SQL statements through the Firebird client interfaces, from parameter values to decoded
 * rows. Setting the text parses it and builds the parameters; preparing gets the server's
 * statement and describes its input and output; executing or opening packs the parameters into a
 * message buffer and sends it. Each fetch fills one output buffer, which is decoded into a value
 * per column that the field objects point to. Later steps call the earlier ones on demand, so a
 * caller may go straight from the text to reading rows. Handles are released cursor first, then
 * metadata, then the statement.
 */
#include "platform/fb/FBInternal.h"

#include <QDate>
#include <QDateTime>
#include <QScopeGuard>
#include <cstring>

using namespace fbi;

// ---------------------------------------------------------------------------
// TFBParam

void TFBParam::SetNull()
{
    // The numeric members keep their old contents: FKind alone decides which member counts. The
    // other setters start from here, so that no text or bytes of an earlier value stay in memory.
    FKind = TKind::Null;
    FString.clear();
    FBytes.clear();
}

void TFBParam::SetInt(int aValue)
{
    SetInt64(aValue);
}

void TFBParam::SetInt64(qint64 aValue)
{
    SetNull();
    FKind = TKind::Int;
    FInt = aValue;
}

void TFBParam::SetDouble(double aValue)
{
    SetNull();
    FKind = TKind::Double;
    FDouble = aValue;
}

// Shares FInt with whole numbers; the raw value counts ten-thousandths, so 12.5 is held as 125000
// and only the kind tells it from the integer 125000.
void TFBParam::SetCurrency(Currency aValue)
{
    SetNull();
    FKind = TKind::Currency;
    FInt = aValue.Raw();
}

void TFBParam::SetDate(TDateTime aValue)
{
    SetDateTime(DateOf(aValue));
}

void TFBParam::SetDateTime(TDateTime aValue)
{
    SetNull();
    FKind = TKind::DateTime;
    FDouble = aValue;
}

void TFBParam::SetBoolean(bool aValue)
{
    SetNull();
    FKind = TKind::Bool;
    FInt = aValue ? 1 : 0;
}

void TFBParam::SetString(const QString& aValue)
{
    SetNull();
    FKind = TKind::String;
    FString = aValue;
}

void TFBParam::SetBlob(const QByteArray& aValue)
{
    SetNull();
    FKind = TKind::Bytes;
    FBytes = aValue;
}

void TFBParam::SetValue(const QVariant& aValue)
{
    if (!aValue.isValid() || aValue.isNull())
    {
        SetNull();
        return;
    }
    // Registered value types have no constant to switch on, so they are compared by meta type
    // before the switch; without this they would reach the default and be sent as text.
    if (aValue.metaType() == QMetaType::fromType<Currency>())
    {
        SetCurrency(aValue.value<Currency>());
        return;
    }
    if (aValue.metaType() == QMetaType::fromType<TFBDateTimeValue>())
    {
        SetDateTime(aValue.value<TFBDateTimeValue>().Value);
        return;
    }
    switch (aValue.typeId())
    {
    case QMetaType::Bool: SetBoolean(aValue.toBool()); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::ULong: SetInt64(aValue.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: SetDouble(aValue.toDouble()); break;
    case QMetaType::QByteArray: SetBlob(aValue.toByteArray()); break;
    case QMetaType::QDate: SetDateTime(QDateToDateTime(aValue.toDate())); break;
    case QMetaType::QDateTime: SetDateTime(QDateTimeToDateTime(aValue.toDateTime())); break;
    default: SetString(aValue.toString()); break;
    }
}

// ---------------------------------------------------------------------------
// TFBStatement::TImpl

namespace {

// Expects the type without its nullable bit: SQL_LONG is 496 and its nullable form 497, which
// would come out as Unknown.
TFBFieldType FieldTypeOf(unsigned aSqlType)
{
    switch (aSqlType)
    {
    case SQL_SHORT: return TFBFieldType::SmallInt;
    case SQL_LONG: return TFBFieldType::Integer;
    case SQL_INT64: return TFBFieldType::BigInt;
    case SQL_FLOAT: return TFBFieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return TFBFieldType::Double;
    case SQL_TIMESTAMP: return TFBFieldType::Timestamp;
    case SQL_TYPE_DATE: return TFBFieldType::Date;
    case SQL_TYPE_TIME: return TFBFieldType::Time;
    case SQL_TEXT: return TFBFieldType::Char;
    case SQL_VARYING: return TFBFieldType::VarChar;
    case SQL_BLOB: return TFBFieldType::Blob;
    case SQL_BOOLEAN: return TFBFieldType::Boolean;
    case SQL_ARRAY: return TFBFieldType::Array;
    default: return TFBFieldType::Unknown;
    }
}

// Copies through memcpy because a message buffer is plain bytes: reading through a cast pointer
// would break the aliasing rules and could be misaligned.
template <class T>
T Load(const unsigned char* aAt)
{
    T v;
    std::memcpy(&v, aAt, sizeof(T));
    return v;
}

template <class T>
void Store(unsigned char* aAt, T aValue)
{
    std::memcpy(aAt, &aValue, sizeof(T));
}

// A parameter value as text, for blobs and text columns given other kinds.
QString ParamText(const TFBParam& aParam)
{
    switch (aParam.Kind())
    {
    case TFBParam::TKind::Int: return QString::number(aParam.IntValue());
    case TFBParam::TKind::Bool: return aParam.IntValue() ? QStringLiteral("1") : QStringLiteral("0");
    case TFBParam::TKind::Double: return QString::number(aParam.DoubleValue(), 'g', 17);
    case TFBParam::TKind::Currency: return Currency::FromRaw(aParam.IntValue()).ToString();
    case TFBParam::TKind::DateTime: return DateTimeToStr(aParam.DoubleValue());
    case TFBParam::TKind::String: return aParam.StringValue();
    default: return QString();
    }
}

}   // namespace

TFBConnection& TFBStatement::TImpl::Connection() const
{
    if (!Conn)
        Fail(QStringLiteral("The statement's connection no longer exists."));
    return *Conn;
}

TFBTransaction& TFBStatement::TImpl::Transaction() const
{
    // Checked before Tx: otherwise a statement whose own transaction has gone would silently run
    // in the default one.
    if (TxLost)
        Fail(QStringLiteral("The statement's transaction no longer exists."));
    if (Tx)
        return *Tx;
    return Connection().DefaultTransaction();
}

// Also the reset for statements without a cursor, whose current row is dropped too. The values are
// blanked in place and RowStorage keeps its size, because the fields hold pointers into it. The
// statement stays prepared.
void TFBStatement::TImpl::CloseCursor()
{
    EndOrRelease(Cursor, [](Firebird::IResultSet* c, Firebird::ThrowStatusWrapper* st) { c->close(st); });
    Eof = true;
    HasRow = false;
    for (TFBValue& v : RowStorage)
        v = TFBValue();
}

// The cursor goes first since it belongs to the statement freed last. Parameters, their values and
// the fields are kept, so the statement can be prepared again with the same values.
void TFBStatement::TImpl::ReleaseHandles()
{
    CloseCursor();
    // Without parameters In.Meta is the same object as InMeta, but holds a reference of its own,
    // so each pointer is released once.
    for (Firebird::IMessageMetadata** meta : {&OutMeta, &InMeta, &In.Meta})
        if (*meta)
        {
            (*meta)->release();
            *meta = nullptr;
        }
    In.Server.clear();
    In.Slots.clear();
    EndOrRelease(Stmt, [](Firebird::IStatement* h, Firebird::ThrowStatusWrapper* st) { h->free(st); });
    Type = 0;
}

// One entry in Params per distinct name, one pointer in Positions per '?'. For ':A, ?, :a' Params
// holds A and an unnamed one, and Positions points to A, the unnamed one and A again. The
// parameters live on the heap, so the pointers survive growth of the vector.
void TFBStatement::TImpl::BuildParams()
{
    // Keep the values of names that stay; positional ones start over.
    std::vector<std::unique_ptr<TFBParam>> old = std::move(Params);
    Params.clear();
    Positions.clear();
    for (const QString& name : Parsed.Positions)
    {
        TFBParam* p = nullptr;
        if (!name.isEmpty())
        {
            for (auto& q : Params)
                if (q->Name().compare(name, Qt::CaseInsensitive) == 0)
                    p = q.get();
            // Moving the object itself keeps its value, its earlier spelling and references a
            // caller may hold to it. The emptied entry left in old is why q is tested for null.
            if (!p)
                for (auto& q : old)
                    if (q && q->Name().compare(name, Qt::CaseInsensitive) == 0)
                    {
                        Params.push_back(std::move(q));
                        p = Params.back().get();
                        break;
                    }
        }
        if (!p)
        {
            Params.push_back(std::make_unique<TFBParam>(name));
            p = Params.back().get();
        }
        Positions.push_back(p);
    }
}

// Fields are built anew, so references to earlier ones end here. Their pointers into RowStorage
// are set only after it has its final size; resizing it later would leave them dangling.
void TFBStatement::TImpl::DescribeOutput()
{
    Fields.clear();
    RowStorage.clear();
    OutBuffer.clear();
    TStatus st;
    Call([&] {
        OutMeta = Stmt->getOutputMetadata(&st);
        const unsigned n = OutMeta->getCount(&st);
        const bool utf8 = Conn->Utf8();
        RowStorage.resize(n);
        for (unsigned i = 0; i < n; ++i)
        {
            TFBColumn c;
            c.Name = Conn->DecodeText(OutMeta->getAlias(&st, i)).trimmed();
            c.FieldName = Conn->DecodeText(OutMeta->getField(&st, i)).trimmed();
            c.RelationName = Conn->DecodeText(OutMeta->getRelation(&st, i)).trimmed();
            if (c.Name.isEmpty())
                c.Name = c.FieldName;
            c.SqlType = static_cast<int>(OutMeta->getType(&st, i) & ~1u);
            c.Type = FieldTypeOf(static_cast<unsigned>(c.SqlType));
            c.SubType = OutMeta->getSubType(&st, i);
            c.Scale = OutMeta->getScale(&st, i);
            c.Size = static_cast<int>(OutMeta->getLength(&st, i));
            c.CharSet = static_cast<int>(OutMeta->getCharSet(&st, i));
            c.Nullable = OutMeta->isNullable(&st, i);
            c.Utf8 = utf8;
            Fields.push_back(std::make_unique<TFBField>(c));
        }
        OutOffsets.resize(n);
        OutNullOffsets.resize(n);
        for (unsigned i = 0; i < n; ++i)
        {
            Fields[i]->SetValue(&RowStorage[i]);
            OutOffsets[i] = OutMeta->getOffset(&st, i);
            OutNullOffsets[i] = OutMeta->getNullOffset(&st, i);
        }
        OutBuffer.assign(OutMeta->getMessageLength(&st), 0);
    });
}

namespace {
// The bytes of a text value into aTo, in its own buffer when that is large
// enough and no one else holds it: a fetch of many rows then allocates no
// buffer per text. A value still shared (a caller kept the bytes of an
// earlier row) is left to its holder and a new buffer is made.
void StoreBytes(QByteArray& aTo, const unsigned char* aFrom, qsizetype aSize)
{
    const auto* from = reinterpret_cast<const char*>(aFrom);
    if (aSize > 0 && aTo.isDetached() && aTo.capacity() >= aSize)
    {
        aTo.resize(aSize);
        std::memcpy(aTo.data(), from, static_cast<std::size_t>(aSize));
    }
    else
        aTo = QByteArray(from, aSize);
}
}   // namespace

// Decodes OutBuffer, which must hold a row just received, into RowStorage. aTra is needed for
// blobs: the row holds just a blob's id, and its contents are read through the transaction.
void TFBStatement::TImpl::ReadRow(Firebird::ITransaction* aTra)
{
    Firebird::IAttachment* att = Conn->Impl().Attachment();
    const unsigned char* buf = OutBuffer.data();
    for (unsigned i = 0; i < Fields.size(); ++i)
    {
        TFBValue& v = RowStorage[i];
        const TFBColumn& c = Fields[i]->Column();
        const auto type = static_cast<unsigned>(c.SqlType);
        const bool text = type == SQL_TEXT || type == SQL_VARYING;
        const bool null = Load<ISC_SHORT>(buf + OutNullOffsets[i]) != 0;
        // A text column keeps its buffer from row to row (see StoreBytes);
        // every other value starts afresh.
        if (text && !null)
        {
            v.Null = true;
            v.Int = 0;
            v.Float = 0;
        }
        else
            v = TFBValue();
        if (null)
            continue;
        v.Null = false;
        const unsigned char* at = buf + OutOffsets[i];
        switch (type)
        {
        // Scaled numbers stay unscaled: a NUMERIC(9,2) of 12.34 arrives as 1234, with the scale of
        // -2 kept in the column description.
        case SQL_SHORT: v.Int = Load<ISC_SHORT>(at); break;
        case SQL_LONG: v.Int = Load<ISC_LONG>(at); break;
        case SQL_INT64: v.Int = Load<ISC_INT64>(at); break;
        case SQL_BOOLEAN: v.Int = Load<FB_BOOLEAN>(at) ? 1 : 0; break;
        case SQL_FLOAT: v.Float = Load<float>(at); break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT: v.Float = Load<double>(at); break;
        case SQL_TIMESTAMP: {
            const auto ts = Load<ISC_TIMESTAMP>(at);
            v.Float = FromIscTimestamp(ts.timestamp_date, ts.timestamp_time);
            break;
        }
        case SQL_TYPE_DATE: v.Float = FromIscTimestamp(Load<ISC_DATE>(at), 0); break;
        // Time counts ten-thousandths of a second, 864000000 to a day: noon is 432000000 and
        // becomes 0.5.
        case SQL_TYPE_TIME: v.Float = static_cast<double>(Load<ISC_TIME>(at)) / 864000000.0; break;
        // CHAR has no length of its own, so its full declared size is copied, padding included;
        // VARCHAR starts with a two-byte length.
        case SQL_TEXT: StoreBytes(v.Bytes, at, c.Size); break;
        case SQL_VARYING: StoreBytes(v.Bytes, at + 2, Load<ISC_USHORT>(at)); break;
        case SQL_BLOB: v.Bytes = ReadBlob(att, aTra, Load<ISC_QUAD>(at)); break;
        case SQL_NULL: v.Null = true; break;
        default: break;   // arrays and unknown types: present but not read
        }
    }
}

namespace {

// The declared length of a text parameter: small texts by length class, so
// the layout stays while a value grows a little; long ones exactly, so a few
// long texts never make an oversized message.
unsigned TextSlotLength(qsizetype aBytes)
{
    constexpr unsigned Smallest = 32;
    constexpr unsigned LargestClass = 4096;
    // A length of 20 gives 32, 33 gives 64 and 5000 stays 5000; an empty text still gets 32, as
    // the lower bound of 1 keeps the length positive.
    const auto bytes = static_cast<unsigned>(std::max<qsizetype>(1, aBytes));
    if (bytes > LargestClass)
        return bytes;
    unsigned length = Smallest;
    while (length < bytes)
        length *= 2;
    return length;
}

using TSlot = TFBStatement::TImpl::TSlot;

TSlot Slot(unsigned aType, unsigned aLength, int aScale = 0, unsigned aCharSet = 0)
{
    return {aType, 0, aLength, aCharSet, aScale};
}

}   // namespace

// Packs the parameter values into In.Buffer in two passes. The first chooses a slot per value and
// compares it with the present layout; only a mismatch builds new metadata and a new buffer. The
// second writes the values at the layout's offsets. Repeated executions with values of like kind
// and length thus reuse the layout.
void TFBStatement::TImpl::BuildInput(Firebird::ITransaction* aTra)
{
    TStatus st;
    const auto n = static_cast<unsigned>(In.Server.size());
    if (n == 0)
    {
        if (!In.Meta)
        {
            InMeta->addRef();
            In.Meta = InMeta;
            In.Buffer.assign(InMeta->getMessageLength(&st), 0);
            ++In.Builds;
        }
        return;
    }
    // Prepare has already added entries when the text had too few, so a difference here means the
    // text has more than the server expects.
    if (n != Positions.size())
        Fail(QStringLiteral("The statement expects %1 parameters, its text has %2.").arg(n).arg(Positions.size()));
    TFBConnection& conn = *Conn;
    // The slot each value needs, with its encoded text/bytes or blob id.
    In.Wanted.resize(n);
    In.Bytes.resize(n);
    In.Blobs.resize(n);
    bool fits = In.Meta != nullptr;
    for (unsigned i = 0; i < n; ++i)
    {
        const TFBParam& p = *Positions[i];
        const TSlot& server = In.Server[i];
        TSlot& wanted = In.Wanted[i];
        using K = TFBParam::TKind;
        // A NULL fits any layout and sets no slot; In.Wanted[i] may be left from an earlier call
        // and must not be read for it.
        if (p.Kind() == K::Null)
            continue;
        const unsigned target = server.Type;
        if (target == SQL_BLOB)
        {
            // The blob is written now, in the transaction that executes the statement, and the
            // message carries only its id. This happens on each call, even for an unchanged value.
            // Other kinds are stored as text, where a Bool is '1' or '0', unlike the 'T' or 'F' of
            // text columns.
            In.Bytes[i] = p.Kind() == K::Bytes ? p.BytesValue() : conn.EncodeText(ParamText(p));
            In.Blobs[i] = WriteBlob(conn.Impl().Attachment(), aTra, In.Bytes[i]);
            wanted = server;
            wanted.Length = sizeof(ISC_QUAD);
        }
        else
        {
            const bool targetIsText = target == SQL_TEXT || target == SQL_VARYING;
            switch (p.Kind())
            {
            // Values go in the type that suits their kind, not the column's: an integer is sent as
            // 64 bits even to a SMALLINT, and the server converts it and reports a value out of
            // range.
            case K::Int: wanted = target == SQL_BOOLEAN ? Slot(SQL_BOOLEAN, 1) : Slot(SQL_INT64, 8); break;
            case K::Currency: wanted = Slot(SQL_INT64, 8, -4); break;
            case K::Double: wanted = Slot(SQL_DOUBLE, 8); break;
            case K::DateTime: wanted = Slot(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP)); break;
            case K::Bool:
                if (target == SQL_BOOLEAN)
                    wanted = Slot(SQL_BOOLEAN, 1);
                else if (targetIsText)
                {
                    // A flag column: "T" or "F".
                    In.Bytes[i] = p.IntValue() ? QByteArrayLiteral("T") : QByteArrayLiteral("F");
                    wanted = Slot(SQL_VARYING, TextSlotLength(1), 0, server.CharSet);
                }
                else
                    wanted = Slot(SQL_SHORT, 2);
                break;
            case K::String:
            case K::Bytes: {
                In.Bytes[i] = p.Kind() == K::Bytes ? p.BytesValue() : conn.EncodeText(p.StringValue());
                // Counted in encoded bytes, not characters: 20000 two-byte characters are already
                // too long.
                if (In.Bytes[i].size() > 32765)
                    Fail(QStringLiteral("The value of parameter %1 is too long for a text parameter.")
                             .arg(p.Name().isEmpty() ? QString::number(i + 1) : p.Name()));
                const unsigned charSet = targetIsText           ? server.CharSet
                                         : p.Kind() == K::Bytes ? 1 /* OCTETS */
                                                                : 0 /* NONE */;
                wanted = Slot(SQL_VARYING, TextSlotLength(In.Bytes[i].size()), 0, charSet);
                break;
            }
            default: wanted = server; break;
            }
        }
        if (fits && !(wanted == In.Slots[i]))
            fits = false;
    }

    if (!fits)
    {
        // A NULL keeps the slot it had (or the server's own): any slot sends it.
        std::vector<TSlot> layout(n);
        // Keeping the present slot matters when a value turns NULL for one row: the next value of
        // the old kind then fits again without another build.
        for (unsigned i = 0; i < n; ++i)
            layout[i] = !Positions[i]->IsNull() ? In.Wanted[i] : In.Meta ? In.Slots[i] : In.Server[i];
        Firebird::IMetadataBuilder* b = InMeta->getBuilder(&st);
        const auto releaseBuilder = qScopeGuard([b] { b->release(); });
        for (unsigned i = 0; i < n; ++i)
        {
            b->setType(&st, i, layout[i].Type);
            b->setLength(&st, i, layout[i].Length);
            b->setScale(&st, i, layout[i].Scale);
            b->setSubType(&st, i, static_cast<int>(layout[i].SubType));
            b->setCharSet(&st, i, layout[i].CharSet);
        }
        // The old metadata is released only after the new one exists, so a failing builder leaves
        // the old layout, its slots and its buffer usable together.
        Firebird::IMessageMetadata* meta = b->getMetadata(&st);
        if (In.Meta)
            In.Meta->release();
        In.Meta = meta;
        In.Slots = std::move(layout);
        In.Offsets.resize(n);
        In.NullOffsets.resize(n);
        for (unsigned i = 0; i < n; ++i)
        {
            In.Offsets[i] = meta->getOffset(&st, i);
            In.NullOffsets[i] = meta->getNullOffset(&st, i);
        }
        In.Buffer.assign(meta->getMessageLength(&st), 0);
        ++In.Builds;
    }

    unsigned char* buf = In.Buffer.data();
    for (unsigned i = 0; i < n; ++i)
    {
        const TFBParam& p = *Positions[i];
        unsigned char* at = buf + In.Offsets[i];
        Store<ISC_SHORT>(buf + In.NullOffsets[i], p.IsNull() ? -1 : 0);
        if (p.IsNull())
            continue;
        // For a value that is not NULL the slot in use equals the one chosen above, so its type
        // tells which member of the parameter to read. SQL_INT64 serves integers and currency
        // alike; their slots differ in scale.
        switch (In.Slots[i].Type)
        {
        case SQL_BLOB: Store(at, In.Blobs[i]); break;
        case SQL_INT64: Store<ISC_INT64>(at, p.IntValue()); break;
        case SQL_DOUBLE: Store<double>(at, p.DoubleValue()); break;
        case SQL_SHORT: Store<ISC_SHORT>(at, static_cast<ISC_SHORT>(p.IntValue())); break;
        case SQL_BOOLEAN: Store<FB_BOOLEAN>(at, p.IntValue() ? FB_TRUE : FB_FALSE); break;
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            ToIscTimestamp(p.DoubleValue(), ts.timestamp_date, ts.timestamp_time);
            Store(at, ts);
            break;
        }
        case SQL_VARYING: {
            const QByteArray& bytes = In.Bytes[i];
            Store<ISC_USHORT>(at, static_cast<ISC_USHORT>(bytes.size()));
            std::memcpy(at + 2, bytes.constData(), static_cast<size_t>(bytes.size()));
            break;
        }
        default: break;
        }
    }
}

// ---------------------------------------------------------------------------
// TFBStatement

TFBStatement::TFBStatement(TFBConnection& aConnection, TFBTransaction* aTx, const QString& aSQL)
    : FImpl(std::make_unique<TImpl>())
{
    FImpl->Conn = &aConnection;
    SetTransaction(aTx);   // may refuse the transaction: before registering
    SetSQL(aSQL);
    aConnection.Impl().Statements << this;
}

TFBStatement::~TFBStatement()
{
    FImpl->ReleaseHandles();
    if (FImpl->Conn)
        FImpl->Conn->Impl().Statements.removeOne(this);
}

TFBConnection* TFBStatement::Connection() const
{
    return FImpl->Conn;
}
TFBTransaction& TFBStatement::Transaction() const
{
    return FImpl->Transaction();
}

// A null aTx selects the connection's default transaction. An open cursor is closed because it
// belongs to the transaction it was opened in; the statement stays prepared.
void TFBStatement::SetTransaction(TFBTransaction* aTx)
{
    if (aTx && aTx->Connection() != FImpl->Conn)
        Fail(QStringLiteral("The transaction belongs to another connection."));
    FImpl->CloseCursor();
    FImpl->Tx = aTx;
    FImpl->TxLost = false;
}

// The transaction is checked before anything changes, so a refusal leaves the statement as it was.
// Handles belong to the old connection and are released before the switch; SQL text and parameter
// values carry over.
void TFBStatement::SetConnection(TFBConnection& aConnection, TFBTransaction* aTx)
{
    if (aTx && aTx->Connection() != &aConnection)
        Fail(QStringLiteral("The transaction belongs to another connection."));
    if (FImpl->Conn != &aConnection)
    {
        FImpl->ReleaseHandles();
        if (FImpl->Conn)
            FImpl->Conn->Impl().Statements.removeOne(this);
        FImpl->Conn = &aConnection;
        aConnection.Impl().Statements << this;
    }
    SetTransaction(aTx);
}

QString TFBStatement::SQL() const
{
    return FImpl->SQL;
}

// Undoes any preparation, even for the same text. Named parameters that occur again keep their
// values through BuildParams. Fields go before the storage they point into.
void TFBStatement::SetSQL(const QString& aSQL)
{
    FImpl->ReleaseHandles();
    FImpl->SQL = aSQL;
    FImpl->Parsed = FBParseSQL(aSQL);
    FImpl->BuildParams();
    FImpl->Fields.clear();
    FImpl->RowStorage.clear();
    FImpl->RowsAffected = 0;
}

QString TFBStatement::ProcessedSQL() const
{
    return FImpl->Parsed.Text;
}

void TFBStatement::Prepare()
{
    if (FImpl->Stmt)
        return;
    if (FImpl->SQL.trimmed().isEmpty())
        Fail(QStringLiteral("The statement has no SQL text."));
    TFBConnection& conn = FImpl->Connection();
    Firebird::IAttachment* att = conn.Impl().Attachment();
    TFBTransaction& tx = FImpl->Transaction();
    Firebird::ITransaction* tra = tx.Impl().Handle(tx);
    const QByteArray sql = conn.EncodeText(FImpl->Parsed.Text);
    if (conn.Monitor())
        conn.Monitor()(QStringLiteral("Prepare: ") + FImpl->Parsed.Text);
    TStatus st;
    // A statement half prepared is no statement.
    auto release = qScopeGuard([this] { FImpl->ReleaseHandles(); });
    Call([&] {
        FImpl->Stmt = att->prepare(&st, tra, static_cast<unsigned>(sql.size()), sql.constData(), conn.SqlDialect(),
                                   Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        FImpl->Type = FImpl->Stmt->getType(&st);
        // Texts passed unchanged may hold '?' of their own.
        Firebird::IMessageMetadata* in = FImpl->Stmt->getInputMetadata(&st);
        // Stored at once, so the guard releases it if a later call throws.
        FImpl->InMeta = in;
        const unsigned n = in->getCount(&st);
        FImpl->In.Server.resize(n);
        for (unsigned i = 0; i < n; ++i)
        {
            TImpl::TSlot& server = FImpl->In.Server[i];
            server.Type = in->getType(&st, i) & ~1u;
            server.SubType = static_cast<unsigned>(in->getSubType(&st, i));
            server.Length = in->getLength(&st, i);
            server.CharSet = in->getCharSet(&st, i);
            server.Scale = in->getScale(&st, i);
        }
        // 'EXECUTE BLOCK (X INTEGER = ?) ...' has one input and no entry in Positions, so an
        // unnamed parameter is added. Positions survives Unprepare, so preparing again adds no
        // more.
        while (FImpl->Positions.size() < n)
        {
            FImpl->Params.push_back(std::make_unique<TFBParam>());
            FImpl->Positions.push_back(FImpl->Params.back().get());
        }
    });
    FImpl->DescribeOutput();
    release.dismiss();
}

bool TFBStatement::Prepared() const
{
    return FImpl->Stmt != nullptr;
}
void TFBStatement::Unprepare()
{
    FImpl->ReleaseHandles();
}

// Prepares if needed and may therefore throw. The enum must use Firebird's own type numbers, as
// the value is cast without a table.
TFBStatementType TFBStatement::StatementType() const
{
    const_cast<TFBStatement*>(this)->Prepare();
    return static_cast<TFBStatementType>(FImpl->Type);
}

// Unlike FieldCount this does not prepare. For a text passed unchanged with '?' in it the count is
// 0 until Prepare has run.
int TFBStatement::ParamCount() const
{
    return static_cast<int>(FImpl->Params.size());
}

TFBParam& TFBStatement::Param(int aIndex)
{
    if (aIndex < 0 || aIndex >= ParamCount())
        Fail(QStringLiteral("Parameter index %1 out of range (%2 parameters).").arg(aIndex).arg(ParamCount()));
    return *FImpl->Params[static_cast<size_t>(aIndex)];
}

// Unnamed parameters never match, not even an empty aName; they are reached by index.
TFBParam* TFBStatement::FindParam(const QString& aName)
{
    for (auto& p : FImpl->Params)
        if (!p->Name().isEmpty() && p->Name().compare(aName, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TFBParam& TFBStatement::ParamByName(const QString& aName)
{
    TFBParam* p = FindParam(aName);
    if (!p)
        Fail(QStringLiteral("Parameter '%1' not found.").arg(aName));
    return *p;
}

QStringList TFBStatement::ParamNames() const
{
    QStringList names;
    for (auto& p : FImpl->Params)
        names << p->Name();
    return names;
}

void TFBStatement::ClearParams()
{
    for (auto& p : FImpl->Params)
        p->SetNull();
}

// Prepares first because the server's statement type decides the route. Selects go to Open, while
// COMMIT and ROLLBACK are run through the transaction object instead of being executed as
// statements.
void TFBStatement::Execute()
{
    Prepare();
    const auto type = static_cast<TFBStatementType>(FImpl->Type);
    switch (type)
    {
    case TFBStatementType::Select:
    case TFBStatementType::SelectForUpdate: Open(); return;
    case TFBStatementType::Commit: Transaction().Commit(); return;
    case TFBStatementType::Rollback: Transaction().Rollback(); return;
    case TFBStatementType::StartTransaction:
        Fail(QStringLiteral("Transactions are started through TFBTransaction, not SET TRANSACTION."));
    default: break;
    }
    FImpl->CloseCursor();
    TFBTransaction& tx = Transaction();
    Firebird::ITransaction* tra = tx.Impl().Handle(tx);
    if (type == TFBStatementType::DDL)
        FImpl->Connection().Impl().SchemaChanged(tx);
    TStatus st;
    Call([&] {
        FImpl->BuildInput(tra);
        // EXECUTE PROCEDURE returns its one row with the call itself, directly into OutBuffer and
        // without a cursor.
        const bool hasOutput = !FImpl->Fields.empty();
        FImpl->Stmt->execute(&st, tra, FImpl->In.Meta, FImpl->In.Buffer.data(), hasOutput ? FImpl->OutMeta : nullptr,
                             hasOutput ? FImpl->OutBuffer.data() : nullptr);
        FImpl->RowsAffected = static_cast<qint64>(FImpl->Stmt->getAffectedRecords(&st));
        if (hasOutput)
        {
            FImpl->ReadRow(tra);
            FImpl->HasRow = true;
            FImpl->Eof = false;
        }
    });
}

qint64 TFBStatement::RowsAffected() const
{
    return FImpl->RowsAffected;
}

// Afterwards either the first row is current or Eof is true. Other kinds of statement go to
// Execute, which sends just the two select types back here, so the calls cannot circle.
void TFBStatement::Open()
{
    Prepare();
    const auto type = static_cast<TFBStatementType>(FImpl->Type);
    if (type != TFBStatementType::Select && type != TFBStatementType::SelectForUpdate)
    {
        Execute();
        return;
    }
    FImpl->CloseCursor();
    TFBTransaction& tx = Transaction();
    Firebird::ITransaction* tra = tx.Impl().Handle(tx);
    if (type == TFBStatementType::DDL)
        FImpl->Connection().Impl().SchemaChanged(tx);
    TStatus st;
    Call([&] {
        FImpl->BuildInput(tra);
        FImpl->Cursor = FImpl->Stmt->openCursor(&st, tra, FImpl->In.Meta, FImpl->In.Buffer.data(), FImpl->OutMeta, 0);
    });
    // Eof is settled by the fetch: Next closes the cursor on an empty result, which sets it to
    // true again. RowsAffected starts at 0 and counts the rows fetched, so it reaches the size of
    // the result only at the end.
    FImpl->Eof = false;
    FImpl->RowsAffected = 0;
    Next();
}

void TFBStatement::Next()
{
    if (!FImpl->Cursor)
    {
        FImpl->CloseCursor();   // past the single row of EXECUTE PROCEDURE
        return;
    }
    TFBTransaction& tx = Transaction();
    if (!FImpl->FetchStatus)
        FImpl->FetchStatus.emplace();
    TStatus& st = *FImpl->FetchStatus;
    // A cursor that failed to fetch is closed.
    auto close = qScopeGuard([this] { FImpl->CloseCursor(); });
    Call([&] {
        if (FImpl->Cursor->fetchNext(&st, FImpl->OutBuffer.data()) == Firebird::IStatus::RESULT_OK)
        {
            FImpl->ReadRow(tx.Impl().Handle(tx));
            FImpl->HasRow = true;
            FImpl->Eof = false;
            ++FImpl->RowsAffected;
        }
        else
            FImpl->CloseCursor();
    });
    close.dismiss();
}

bool TFBStatement::Eof() const
{
    return FImpl->Eof;
}
// False for the single row of EXECUTE PROCEDURE, which has no cursor, and false once Next has
// passed the last row.
bool TFBStatement::Active() const
{
    return FImpl->Cursor != nullptr;
}
void TFBStatement::Close()
{
    FImpl->CloseCursor();
}

int TFBStatement::FieldCount() const
{
    const_cast<TFBStatement*>(this)->Prepare();
    return static_cast<int>(FImpl->Fields.size());
}

// FieldCount prepares, so the index is checked against the real output. The field object follows
// the cursor: it shows the current row, not a copy of this one.
const TFBField& TFBStatement::Field(int aIndex) const
{
    if (aIndex < 0 || aIndex >= FieldCount())
        Fail(QStringLiteral("Field index %1 out of range (%2 fields).").arg(aIndex).arg(FieldCount()));
    return *FImpl->Fields[static_cast<size_t>(aIndex)];
}

// With two columns of the same name the first wins; the other is reached by index.
const TFBField* TFBStatement::FindField(const QString& aName) const
{
    const_cast<TFBStatement*>(this)->Prepare();
    for (auto& f : FImpl->Fields)
        if (f->Name().compare(aName, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

const TFBField& TFBStatement::FieldByName(const QString& aName) const
{
    const TFBField* f = FindField(aName);
    if (!f)
        Fail(QStringLiteral("Field '%1' not found.").arg(aName));
    return *f;
}

QStringList TFBStatement::FieldNames() const
{
    const_cast<TFBStatement*>(this)->Prepare();
    QStringList names;
    for (auto& f : FImpl->Fields)
        names << f->Name();
    return names;
}
