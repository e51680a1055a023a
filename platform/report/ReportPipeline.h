#pragma once
// Report pipelines: the named data sources that report templates read. A
// template names a pipeline by its user name and its fields by their names;
// the report engine walks the pipeline's records (First, Next, Eof) and asks
// for the value, or the picture of a graphic field, of the current record.
//
// Two kinds:
// - TppDBPipeline shows the rows of a data set through the small source
//   interface IppDataSource, which the data layer implements for its data
//   sets. It never opens its source: a closed source has no records. With
//   CurrentRecordOnly it shows just the row the source stands on and never
//   moves it.
// - TppJITPipeline ("just in time") has declared fields and a record count;
//   every value and picture is answered by a handler for the field name.
//
// A pipeline may name a master pipeline; the engine restarts a detail
// pipeline when its master moves to another record.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

enum TppDataType
{
    dtString,
    dtInteger,
    dtSingle,
    dtDouble,
    dtCurrency,
    dtBoolean,
    dtDate,
    dtTime,
    dtDateTime,
    dtMemo,
    dtGraphic,
    dtBlob,
};

enum TppFieldAlignment
{
    faLeftJustify,
    faRightJustify,
    faCenter
};

// One declared field of a pipeline.
struct TppField
{
    QString FieldName;
    TppDataType DataType = dtString;
    // Characters for text, as declared; 10 unless given.
    int FieldLength = 10;
    TppFieldAlignment Alignment = faLeftJustify;
    bool Visible = true;
    bool Searchable = true;
    bool Sortable = true;
    int Tag = 0;
};

class TppDataPipeline
{
public:
    explicit TppDataPipeline(const QString& aUserName = QString());
    virtual ~TppDataPipeline();
    TppDataPipeline(const TppDataPipeline&) = delete;
    TppDataPipeline& operator=(const TppDataPipeline&) = delete;

    // The name templates use.
    const QString& UserName() const { return FUserName; }
    void SetUserName(const QString& aValue) { FUserName = aValue; }

    // ---- declared fields ----------------------------------------------------
    virtual int FieldCount() const = 0;
    virtual TppField Field(int aIndex) const = 0;
    // Index of the field of that name (ignoring case); -1 when none.
    int IndexOfField(const QString& aFieldName) const;
    QStringList FieldNames() const;

    // ---- records ----------------------------------------------------------------
    virtual int RecordCount() const = 0;
    // Position 0 is the first record; Eof once past the last.
    virtual void First();
    virtual void Next();
    virtual bool Eof() const;
    virtual int RecordIndex() const { return FRecordIndex; }

    // ---- values of the current record --------------------------------------------
    // Null for a field the pipeline does not know (unless a pipeline says
    // otherwise) and when there is no current record.
    virtual QVariant GetFieldValue(const QString& aFieldName) = 0;
    // By the index of a declared field; null for an index out of range.
    QVariant GetFieldValue(int aIndex);
    // The text a data-aware text without a display format of its own shows
    // for the field; none (the default) lets the engine format the value.
    // A pipeline that knows how its values are shown answers it.
    virtual std::optional<QString> GetFieldDisplayText(const QString& aFieldName);
    // The picture of a graphic field; a null image when there is none.
    virtual QImage GetFieldAsPicture(const QString& aFieldName);
    QImage GetFieldAsPicture(int aIndex);

    // ---- master link ----------------------------------------------------------------
    // Not owned.
    TppDataPipeline* MasterDataPipeline() const { return FMasterDataPipeline; }
    void SetMasterDataPipeline(TppDataPipeline* aValue) { FMasterDataPipeline = aValue; }

protected:
    int FRecordIndex = 0;

private:
    QString FUserName;
    TppDataPipeline* FMasterDataPipeline = nullptr;
};

// The first pipeline of the list with that user name (ignoring case); null
// when none.
TppDataPipeline* FindPipeline(const std::vector<TppDataPipeline*>& aPipelines, const QString& aUserName);

// ---------------------------------------------------------------------------
// data set pipelines

// What a data set pipeline needs of a data set. Positions count from 0.
class IppDataSource
{
public:
    virtual ~IppDataSource();
    virtual bool Active() const = 0;
    virtual int RecordCount() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    // True when the source stands on no row (an empty or closed source, or
    // past the last row).
    virtual bool Eof() const = 0;
    virtual int FieldCount() const = 0;
    virtual TppField FieldDef(int aIndex) const = 0;
    // The value of the row the source stands on.
    virtual QVariant FieldValue(int aIndex) const = 0;
};

class TppDBPipeline : public TppDataPipeline
{
public:
    explicit TppDBPipeline(const QString& aUserName = QString(), IppDataSource* aSource = nullptr);
    ~TppDBPipeline() override;

    // Not owned.
    IppDataSource* DataSource() const { return FSource; }
    void SetDataSource(IppDataSource* aValue) { FSource = aValue; }
    // Only the row the source stands on: one record (none when the source
    // stands on no row), and navigation never moves the source.
    bool CurrentRecordOnly() const { return FCurrentRecordOnly; }
    void SetCurrentRecordOnly(bool aValue) { FCurrentRecordOnly = aValue; }

    // The source's fields; none while it is closed.
    int FieldCount() const override;
    TppField Field(int aIndex) const override;
    int RecordCount() const override;
    void First() override;
    void Next() override;
    bool Eof() const override;
    int RecordIndex() const override;
    QVariant GetFieldValue(const QString& aFieldName) override;
    using TppDataPipeline::GetFieldValue;

private:
    bool SourceActive() const { return FSource && FSource->Active(); }

    IppDataSource* FSource = nullptr;
    bool FCurrentRecordOnly = false;
};

// ---------------------------------------------------------------------------
// just-in-time pipelines

class TppJITPipeline : public TppDataPipeline
{
public:
    using TGetFieldValueEvent = std::function<QVariant(const QString& aFieldName)>;
    using TGetFieldAsPictureEvent = std::function<QImage(const QString& aFieldName)>;

    explicit TppJITPipeline(const QString& aUserName = QString(), int aRecordCount = 1);
    ~TppJITPipeline() override;

    // Declares a field and returns it for further settings.
    TppField& DefineField(const QString& aFieldName, TppDataType aDataType = dtString, int aFieldLength = 10);
    // The declared field of that name (ignoring case); null when none.
    TppField* FindField(const QString& aFieldName);

    int FieldCount() const override { return static_cast<int>(FFields.size()); }
    TppField Field(int aIndex) const override;
    int RecordCount() const override { return FRecordCount; }
    void SetRecordCount(int aValue) { FRecordCount = aValue; }

    // The handler's answer; null without a handler or past the last record.
    QVariant GetFieldValue(const QString& aFieldName) override;
    QImage GetFieldAsPicture(const QString& aFieldName) override;
    using TppDataPipeline::GetFieldAsPicture;
    using TppDataPipeline::GetFieldValue;

    TGetFieldValueEvent OnGetFieldValue;
    TGetFieldAsPictureEvent OnGetFieldAsPicture;

private:
    std::vector<TppField> FFields;
    int FRecordCount = 1;
};
