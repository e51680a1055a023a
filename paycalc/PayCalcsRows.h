#pragma once
// Which rows the proposals frame shows and what they say, without
// widgets: the withholding rows by the display method and the Form W-4 of
// the current paycheck, the FICA rows, the state rows by the state tax
// year, the local tax rows of the employer, the Roth header, and the
// alternation of banded row groups (shared with the input column).
//
// QtCore only.
#include "paycheck/PaySetup.h"

#include <QList>
#include <QString>
#include <vector>

class TPaycheck;
class TTaxYear;

struct TPayTaxRows
{
    // One total on the withholding header instead of the rows.
    bool ShowTotals = false;
    bool ShowMultipleJobs = false;
    bool ShowFedAddDeduct = false;
    bool ShowFedStatus = false;
    bool ShowFedAddTax = false;
    bool ShowFedTax = false;
    QString FedStatusCaption;
    bool ShowBracketAndTotal = false;
    bool ShowFICAAndMedicare = false;
    bool ShowFICA = false;
    bool ShowMedicare = false;
    bool ShowFedTaxButtons = false;
};
TPayTaxRows PayTaxRows(const TPaycheck& aPaycheck, TPaycheckTaxDisplayMethod aDisplay, TFICAMedicareMethod aFICA);

struct TPayStateRows
{
    bool Show = false;
    bool ShowStatusAllow = false;
    bool ShowStatus = false;
    bool ShowAllow = false;
    QString StatusAllowCaption;
    bool ShowAddAllow = false;
    QString AddAllowCaption;
};
TPayStateRows PayStateRows(const TPaycheck& aPaycheck, const TTaxYear* aStateYear, TPaycheckTaxDisplayMethod aDisplay);

// The local tax rows: one per employer local tax not included in the state
// tax, a "Local Taxes" heading with two or more paycheck taxes, and the
// caption indent that follows.
struct TPayLocalTaxRows
{
    // Indexes into the paycheck's local taxes that get a row.
    QList<int> Rows;
    QStringList Captions;
    bool Heading = false;
    int CaptionIndent = 0;
};
TPayLocalTaxRows PayLocalTaxRows(const TPaycheck& aPaycheck);
// The local tax groups show in details mode for an employer whose local
// taxes are shown and calculated.
bool ShowLocalTaxGroups(const TPaycheck& aPaycheck, TPaycheckTaxDisplayMethod aDisplay);

// "Roth" with one Roth row, "Roths" with two.
QString RothHeader(int aRothRows);

// The looks of consecutive bands of row groups: with banding on, the
// first visible band is banded, the next plain, and so on; a hidden band
// takes no turn. With banding off every band is plain.
std::vector<bool> AlternateBands(const std::vector<bool>& aBandVisible, bool aBandEditors);
