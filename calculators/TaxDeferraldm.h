#pragma once
// The Tax Deferral calculator's data modules.
//
// TdmTaxDefer keeps a client's inputs (a TTaxDeferralInfo, the row of
// TaxDeferralInfo), loads and saves them:
//
//   TdmTaxDefer dm(dbAccess);
//   dm.LoadClient(clientID);            // stored row, or new-row values
//   dm.Info().Interest_Rate = 7;
//   if (dm.DataChanged()) dm.SaveClient();
//
// A new client's row is not stored until SaveClient: DataChanged reports it
// as unsaved. A NULL column, or a deposit type out of range, loads the
// new-row value. SaveClient writes the row in one transaction; when it
// fails nothing is stored, the inputs stay as they are (still unsaved) and
// the database's error, which says why, is raised.
//
// TdmTaxDeferralPrint turns the model into the report pipelines of the
// calculator's reports (report type "TDA"):
//
//   TdmTaxDeferralPrint print(calcs, setup, dm.Info());
//   print.PreparePrint();               // after the inputs reached the model
//   generator.SetPipelines(print.Pipelines());
#include "calculators/TaxDeferralInfo.h"
#include "core/types/Fields.h"
#include "core/types/ObjectList.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TDBAccess;
class TppDataPipeline;
class TppJITPipeline;

class TdmTaxDefer
{
public:
    explicit TdmTaxDefer(TDBAccess& aDBAccess);
    ~TdmTaxDefer();
    TdmTaxDefer(const TdmTaxDefer&) = delete;
    TdmTaxDefer& operator=(const TdmTaxDefer&) = delete;

    // The client's stored row, or a new row of its new-row values (not
    // stored yet).
    void LoadClient(int aClientID);
    // Inserts the row (a new key from GEN_TAXDEFERRAL_ID) or updates it, in
    // one transaction; see above for a failure.
    void SaveClient();
    // The inputs differ from the stored row, or the row is not stored.
    bool DataChanged() const;

    TTaxDeferralInfo& Info() { return FInfo; }
    const TTaxDeferralInfo& Info() const { return FInfo; }
    int ClientID() const { return FInfo.Client_ID; }

private:
    TDBAccess& FDBAccess;
    TTaxDeferralInfo FInfo;
    // The row as stored; none for a row not stored yet.
    std::optional<TTaxDeferralInfo> FStored;
    // The values as the window first showed them (stored, or the new-row
    // values): changed only when the agent changed something, so that a
    // calculator opened and closed untouched asks nothing.
    TTaxDeferralInfo FShown;
};

// ---------------------------------------------------------------- print records

// A row of the printed inputs: a sub-header or a caption and its value.
struct TTaxDeferralPrompt
{
    bool IsSubHeader = false;
    QString Caption;
    QString Value;

    static const TFields<TTaxDeferralPrompt>& Fields();
};

class TTaxDeferralPrompts : public TObjectList<TTaxDeferralPrompt>
{
public:
    // A sub-header.
    TTaxDeferralPrompt* Add(const QString& aHeader);
    TTaxDeferralPrompt* Add(const QString& aCaption, const QString& aValue);

private:
    TTaxDeferralPrompt* Append(bool aIsSubHeader, const QString& aCaption, const QString& aValue);
};

// A value of the year grid; Year from 0.
struct TGridDataValue
{
    int Year = 0;
    double Value = 0;
    bool SolidLine = true;
    bool ShowLine = true;
};

class TGridDataValues : public TObjectList<TGridDataValue>
{
public:
    TGridDataValue* Add(int aYear, double aValue);
};

// A vehicle's caption and its value after the final taxes.
struct TTaxDeferralAfterTaxValue
{
    QString Caption;
    double Value = 0;

    static const TFields<TTaxDeferralAfterTaxValue>& Fields();
};

class TTaxDeferralAfterTaxValues : public TObjectList<TTaxDeferralAfterTaxValue>
{
public:
    TTaxDeferralAfterTaxValue* Add(const QString& aCaption, double aValue);
};

class TdmTaxDeferralPrint
{
public:
    // The model, the settings and the inputs belong to the window and
    // outlive the module.
    TdmTaxDeferralPrint(TTaxProductComparison& aCalcs, const TTaxDeferralSetup& aSetup, const TTaxDeferralInfo& aInfo);
    ~TdmTaxDeferralPrint();
    TdmTaxDeferralPrint(const TdmTaxDeferralPrint&) = delete;
    TdmTaxDeferralPrint& operator=(const TdmTaxDeferralPrint&) = delete;

    // The prompts, column headers, grid values and after-tax values anew
    // from the model (recalculated when dirty) and the settings.
    void PreparePrint();

    const TTaxDeferralPrompts& Prompts() const { return FPrompts; }
    const QStringList& ClmHeaders() const { return FClmHeaders; }
    const TGridDataValues& GridValues() const { return FGridValues; }
    const TTaxDeferralAfterTaxValues& AfterTaxValues() const { return FAfterTaxValues; }
    int DataColumnCount() const { return FDataColumnCount; }
    const QString& ClmDepositSubHeader() const { return FClmDepsoitSubHeader; }

    // plTaxDeferral, plTaxDeferral1, plFundTypes, plTDConfig,
    // plTDClmHeaders, plTDClmSubHeaders, plTDYears, plTDYearRecs (the
    // values of plTDYears' current year), plTDPrompts, plTDAfterTaxValues
    // (owned by the module).
    std::vector<TppDataPipeline*> Pipelines() const;

private:
    void CreatePipelines();
    // The values per year: two per shown vehicle.
    int ValuesPerYear() const { return FDataColumnCount; }

    TTaxProductComparison& FCalcs;
    const TTaxDeferralSetup& FSetup;
    const TTaxDeferralInfo& FInfo;
    TTaxDeferralPrompts FPrompts;
    QStringList FClmHeaders;
    TGridDataValues FGridValues;
    TTaxDeferralAfterTaxValues FAfterTaxValues;
    QString FClmDepsoitSubHeader;
    int FDataColumnCount = 0;
    std::vector<std::unique_ptr<TppDataPipeline>> FPipelines;
    TppJITPipeline* FplTDYears = nullptr;
    TppJITPipeline* FplTDYearRecs = nullptr;
    TppJITPipeline* FplTDClmHeaders = nullptr;
    TppJITPipeline* FplTDClmSubHeaders = nullptr;
};

// The Tax Deferral model's start-up registration: the "TaxDeferral"
// settings, the table TaxDeferralInfo for the column check.
void RegisterTaxDeferralSetup();
