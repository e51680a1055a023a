#pragma once
// The person pages of the Social Security calculator: the client's and the
// spouse's inputs (date of birth, pay, benefit method, earnings history,
// GPO/WEP and pension; on the client page the household's "Include Spouse"
// and the ex-spouse and widow benefits) and the person's calculated FRA,
// PIA and age-62/70 benefits.
//
// Where the inputs live: the date of birth, pay and retirement age are the
// person's own record of the client file (the main data module's client or
// spouse data set); the Social Security inputs are the household's row
// (TdmSocialSecData::Row); the yearly earnings history is page state in
// the calculator's INI text, section "<Client|Spouse>_EEEarnings", one key
// per year. An edit goes into its store at once and raises OnDataChanged;
// AssignDataToCalcs copies the editors into the household's person.
//
// The earnings grid takes typed amounts ("45000", "45,000", "$45,000.50")
// and pasted columns (one amount per line from the current year on, or
// "year amount" lines; blank lines are skipped). An entry that is not an
// amount is refused with a message under the grid and changes nothing; a
// paste with one such line stores none of its lines.
#include "calculators/ui/SSBasePage.h"
#include "core/types/Currency.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTableView;
class QTimer;
class TCurrencyEdit;
class TDBEditDataSet;
class TDateEdit;
class TImageComboBox;
class TLayoutControl;
class TLayoutGroup;
class TSSAnnualEarnings;
class TSettingsBinder;
class TSpinEdit;
template <class Row>
class TColumnModel;

// ---- the earnings grid's decisions (no widgets) ----

// One row of the grid: a year, its taxable maximum and WEP substantial
// earnings, and the earnings entered for it (none: the person's assumed
// amount applies).
struct TSSEarningsRow
{
    int Year = 0;
    Currency MaxEarnings;
    Currency SubstantialEarnings;
    std::optional<Currency> Earnings;
};

// An amount of earnings as the agent types or pastes it: blanks, "$" and
// thousands separators are ignored. Empty text gives an empty value (no
// entry). Text that is no amount, a negative amount or one above
// $999,999,999 gives aError (the message shown) and no value.
std::optional<Currency> SSParseEarnings(const QString& aText, bool& aEmpty, QString& aError);

// A pasted earnings history applied to the grid's rows from row aFirstRow
// on: each non-blank line is either an amount (for the next row) or a year
// and an amount separated by blanks or a tab (for that year's row). False,
// with aError naming the line and nothing changed, when a line does not
// read or its year is not in the grid.
bool SSPasteEarnings(std::vector<TSSEarningsRow>& aRows, int aFirstRow, const QString& aText, QString& aError);

// The grid's year range for a person born in aBirthYear from the years
// entered (-1: none): a start year outside [birth + 16, birth + 71] becomes
// birth + 16, an end year outside [birth + 17, birth + 70] birth + 70.
void SSCorrectEarningsYears(int aBirthYear, int& aStartYear, int& aEndYear);

// The error group's header and text for a person's errors: "Error:" and
// the message for one, "Errors:" and "1) ...", "2) ..." lines for several;
// empty for none.
void SSErrorTexts(const QStringList& aMessages, QString& aHeader, QString& aText);

// ---- the pages ----

class TfrmSSPersonBase : public TfrmBaseSS
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 79225;

    TfrmSSPersonBase(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs, const QString& aName);
    ~TfrmSSPersonBase() override;

    // The person the page edits.
    virtual TClientSpouse GetCS() const = 0;

    bool GetHasDataChanged() override;
    void UpdateControls() override;
    void LoadClient(TMemIniFile& aIF) override;
    void SaveClient(TMemIniFile& aIF) override;
    void AssignDataToCalcs() override;
    bool HasCapture() override { return true; }
    void GetCapture(TCaptureList& aCap) override;
    void SkinChanged() override;

    // The INI section of the earnings history ("Client_EEEarnings").
    QString EarningsSection() const;
    // The page's working copy of the earnings history.
    TSSAnnualEarnings& SSEarnings() const { return *FSSEarnings; }
    TColumnModel<TSSEarningsRow>* EarningsModel() const { return FEarningsModel; }
    // Pastes aText into the grid from the current row (the first row when
    // none is current).
    void PasteEarnings(const QString& aText);
    // The grid's rows again from the year editors.
    void RebuildEarningsGrid();
    void UpdateEarningsColumns();
    // The grid's rows into the working copy.
    void ReadEarningsGrid();
    // The message under the grid (empty when the last entry was taken).
    QString EarningsMessage() const;
    QTimer* tmrEarnings() const { return FtmrEarnings; }
    // The grid's pop-up menu at aPos, its buttons set from the settings.
    void ShowGridMenu(const QPoint& aPos);
    // The editors' benefit method (0 when none is chosen).
    TSSBenefitMethod GetBenefitMethod() const;

protected:
    // Showing the page updates the earnings columns.
    void DoShow() override;
    // The person's own data set of the client file (null without a host).
    TDBEditDataSet* PersonDataSet() const;
    // Makes the editors' bindings once the host's data modules are known.
    virtual void BindEditors();
    // An editor changed by the agent: into its store, then OnDataChanged.
    void EditorChanged();
    void WatchEditor(QWidget* aEditor);
    // Leaving the year editors rebuilds the grid first.
    void YearsChanged();
    void ShowEarningsMessage(const QString& aMessage);
    void AssignEarnings();
    void WriteEarningsGrid(int aStartYear, int aEndYear);
    QString EarningsText() const;
    QVariant EarningsCellData(const TSSEarningsRow& aRow, int aColumn, int aRole) const;

    int FLoading = 1;
    // The agent has changed an input of the page since it opened.
    bool FEdited = false;
    std::unique_ptr<TSSAnnualEarnings> FSSEarnings;
    std::unique_ptr<TSettingsBinder> FBinder;
    bool FBound = false;
    bool FLayoutStretched = false;
    QString FLoadedEarnings;

    TLayoutControl* lctrlData = nullptr;
    TLayoutGroup* lcgPersonal = nullptr;
    TLayoutGroup* lcgIncome = nullptr;
    TLayoutGroup* lcgBenefits = nullptr;
    TLayoutGroup* lcgFRA = nullptr;
    TLayoutGroup* lcgEarnings = nullptr;
    TLayoutGroup* lcgWEPGPO = nullptr;
    TLayoutGroup* lcgPension = nullptr;
    TLayoutGroup* lcgErrors = nullptr;

public:
    TDateEdit* dbdteDOB = nullptr;
    TSpinEdit* dbspnLifeExpectAge = nullptr;
    TSpinEdit* dbspnPayPerYear = nullptr;
    TCurrencyEdit* dbcurIncome = nullptr;
    TCurrencyEdit* dbcurRaises = nullptr;
    TSpinEdit* dbspnRetireAge = nullptr;
    TImageComboBox* dbicbRetireMonth = nullptr;
    TImageComboBox* dbicbBenefitMethod = nullptr;
    TCurrencyEdit* dbcurSSCurrBenefit = nullptr;
    TCurrencyEdit* dbcurSSIncomeFRA = nullptr;
    QLabel* lblFRA = nullptr;
    QLabel* lblPIA = nullptr;
    QLabel* lblAge62 = nullptr;
    QLabel* lblAge70 = nullptr;
    TSpinEdit* dbspnSSEarningsStartYear = nullptr;
    TSpinEdit* dbspnSSEarningsEndYear = nullptr;
    TCurrencyEdit* dbcurSSEarningsInc = nullptr;
    QTableView* grdSSEarnings = nullptr;
    QLabel* lblEarningsNote = nullptr;
    QLabel* lblEarningsMessage = nullptr;
    QLabel* lblSSWebsite = nullptr;
    QCheckBox* dbchkSubjectToGPO = nullptr;
    QCheckBox* dbchkSubjectToWEP = nullptr;
    QComboBox* dbcmbWEPYears = nullptr;
    QLabel* lblWEPIncome = nullptr;
    TSpinEdit* dbspnPensionAge = nullptr;
    TImageComboBox* dbicbPensionMonth = nullptr;
    TCurrencyEdit* dbcurPensionValue = nullptr;
    TCurrencyEdit* dbcurPensionCOLA = nullptr;
    QCheckBox* dbchkPensionCompound = nullptr;
    QLabel* lblErrorHeader = nullptr;
    QLabel* lblErrors = nullptr;
    QMenu* mnuGrid = nullptr;

private:
    TColumnModel<TSSEarningsRow>* FEarningsModel = nullptr;
    QTimer* FtmrEarnings = nullptr;
};

class TfrmSSClient : public TfrmSSPersonBase
{
    Q_OBJECT
public:
    TfrmSSClient(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs);

    static QString PageTitle(const TSocialSecurityData& aData);
    static int PageOrder() { return 30; }

    TClientSpouse GetCS() const override { return csClient; }
    void UpdateControls() override;
    void AssignDataToCalcs() override;

    QCheckBox* dbchkIncludeSpouseSS = nullptr;
    TLayoutGroup* lcgExSpouse = nullptr;
    QCheckBox* dbchkHasExSpouseBenes = nullptr;
    QLabel* lblExSpouseText = nullptr;
    TCurrencyEdit* dbcurExSpousePIA = nullptr;
    TLayoutGroup* lcgWidow = nullptr;
    QCheckBox* dbchkHasWidowBenes = nullptr;
    QLabel* lblWidowText = nullptr;
    TCurrencyEdit* dbcurPredeceasedPIA = nullptr;

protected:
    void BindEditors() override;
};

class TfrmSSSpouse : public TfrmSSPersonBase
{
    Q_OBJECT
public:
    TfrmSSSpouse(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs);

    static QString PageTitle(const TSocialSecurityData& aData);
    static int PageOrder() { return 31; }

    TClientSpouse GetCS() const override { return csSpouse; }
    bool GetPageEnabled() override;
};

void RegisterSSPersonPages();
void UnregisterSSPersonPages();
