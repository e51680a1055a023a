#pragma once
// TdmRMD: the RMD calculator's data module. It keeps the client's inputs (a
// TRMDInfo, the row of RMDInfo), loads and saves them, computes the results
// from the window's account and answers the report pipelines of the RMD
// reports.
//
//   TRMDAccount account;
//   TdmRMD dm(dbAccess, account, setup);
//   dm.LoadClient(clientID);            // stored row, or new-row values
//   dm.Info().ActValue = Currency(100000);
//   dm.RefreshCalculations();           // account, Years(), Summary()
//   if (dm.DataChanged()) dm.Save();
//   dm.BuildPrintRows();                // the printed inputs and quick calculations
//   dm.PreparePrint();
//   generator.SetPipelines(dm.Pipelines());
//
// A new client's row is not stored until Save: DataChanged reports it as
// unsaved. Save writes the row in one transaction; when it fails nothing is
// stored, the inputs stay as they are (still unsaved) and the database's
// error, which says why, is raised.
#include "calculators/RMDInfo.h"
#include "calculators/RMDResults.h"
#include "core/types/FieldPrompts.h"
#include "core/types/ObjectList.h"
#include "reports/ReportPromptRows.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TDBAccess;
class TppDataPipeline;
class TppJITPipeline;
class TRMDAccount;
class TRMDSetup;

enum TRMDPromptType
{
    rmdptHeader = 0,
    rmdptNormal = 1,
    rmdptCheckBox = 2
};

// One prompt row of the printed inputs.
class TRMDPrompt
{
public:
    TRMDPrompt(TRMDPromptType aType, const QString& aLabel, const QString& aValue, bool aChecked = false)
        : FPromptValue(aValue), FPromptType(aType), FCheckBoxChecked(aChecked), FPromptLabel(aLabel)
    {}

    const QString& PromptValue() const { return FPromptValue; }
    TRMDPromptType PromptType() const { return FPromptType; }
    bool CheckBoxChecked() const { return FCheckBoxChecked; }
    const QString& PromptLabel() const { return FPromptLabel; }

    static const TFields<TRMDPrompt>& Fields();

private:
    QString FPromptValue;
    TRMDPromptType FPromptType;
    bool FCheckBoxChecked;
    QString FPromptLabel;
};

class TRMDPrompts : public TObjectList<TRMDPrompt>
{
public:
    // A row of the type with no texts.
    TRMDPrompt* Add(TRMDPromptType aType);
    // A header row.
    TRMDPrompt* Add(const QString& aHeader);
    // A normal row: a caption and its value.
    TRMDPrompt* Add(const QString& aLabel, const QString& aValue);

private:
    TRMDPrompt* Append(TRMDPromptType aType, const QString& aLabel, const QString& aValue);
};

class TdmRMD
{
public:
    // The account and the settings belong to the window and outlive the
    // module.
    TdmRMD(TDBAccess& aDBAccess, TRMDAccount& aRMDAct, const TRMDSetup& aConfig);
    ~TdmRMD();
    TdmRMD(const TdmRMD&) = delete;
    TdmRMD& operator=(const TdmRMD&) = delete;

    // The client's stored row, or a new row of its new-row values (not
    // stored yet), with the client's date of birth. A NULL column or a code
    // out of range loads the new-row value.
    void LoadClient(int aClientID);
    // Inserts the row (a new key from GEN_RMD_ID) or updates it, in one
    // transaction; see above for a failure.
    void Save();
    // The inputs differ from the stored row, or the row is not stored.
    // The values now shown count as the unchanged ones (the window calls it
    // once its first calculation has filled in what it figures itself).
    void TakeShownValues();
    bool DataChanged() const;

    TRMDInfo& Info() { return FInfo; }
    const TRMDInfo& Info() const { return FInfo; }
    int ClientID() const { return FInfo.Client_ID; }
    // The client's date of birth as loaded; the window sets the one the
    // agent edits.
    TDateTime ClientDOB() const { return FClientDOB; }
    void SetClientDOB(TDateTime aValue) { FClientDOB = aValue; }

    // The account fed from the inputs, the calculated life expectancies
    // written back where they are calculated, then the year rows and the
    // summary anew.
    void RefreshCalculations();
    const std::vector<TRMDYearRow>& Years() const { return FYears; }
    const TRMDSummary& Summary() const { return FSummary.front(); }

    // The rows printed with the reports: the inputs an adviser sees, by
    // group (the beneficiary's only with one, each account value only where
    // it takes input), and the quick calculations of the summary.
    TRMDPrompts& Prompts() { return FPrompts; }
    TTwoDataColumnItems& QuickCalcs() { return FQuickCalcs; }
    std::vector<TPromptGroup> PromptGroups() const;
    // Both anew from the inputs and the results (recalculated first), so
    // that the calculator prints without its window.
    void BuildPrintRows();

    // Before the reports read the pipelines: the results anew.
    void PreparePrint();
    // plRMD, plRMDDetails, plRMDCalcs, plRMDConfig, plRMDPrompts,
    // plRMDYears, plRMDQuickCalcs (owned by the module).
    std::vector<TppDataPipeline*> Pipelines() const;

private:
    void CreatePipelines();

    TDBAccess& FDBAccess;
    TRMDAccount& FRMDAct;
    const TRMDSetup& FRMDConfig;
    TRMDInfo FInfo;
    // The row as stored; none for a row not stored yet.
    std::optional<TRMDInfo> FStored;
    // The values as the window first showed them (stored, or the new-row
    // values): changed only when the agent changed something, so that a
    // calculator opened and closed untouched asks nothing.
    TRMDInfo FShown;
    TDateTime FClientDOB = 0;
    std::vector<TRMDYearRow> FYears;
    // One row: the pipeline reads a vector.
    std::vector<TRMDSummary> FSummary{1};
    TRMDPrompts FPrompts;
    TTwoDataColumnItems FQuickCalcs;
    std::vector<std::unique_ptr<TppDataPipeline>> FPipelines;
    // Its record count follows the years.
    TppJITPipeline* FplRMDYears = nullptr;
};

// The report texts of plRMDConfig, also shown by the window.
QString RMDDescription();
QString RMDDisclaimer();
// The annuity notice of the disclaimer, with the product's short name.
QString RMDAnnuityNotice();

// The RMD model's start-up registration: the "RMD" settings, the table
// RMDInfo for the column check, and the script library "RMD".
void RegisterRMDSetup();
