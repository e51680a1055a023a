#pragma once
// The decisions of the employer file editor, kept apart from its widgets:
// which employer file the editor opens, which paycheck parts an employer
// uses in each editor mode, the name checks of new and renamed files, which
// files the delete list may offer, and the checks before a save or a delete
// reaches the employer data module (paycheck/dmEmployer.h).
//
//     TdmEmployer dm(db);
//     const int id = ChooseEditorEmployerID(dm, requestedID, setup);
//     TEmployer er;
//     dm.LoadEmployer(id, er);
//     TEmployerInUse inUse = ReadEmployerInUse(er);
//     ...                                   // the agent edits
//     WriteEmployerInUse(er, inUse);
//     const QString why = SaveEditedEmployer(dm, er);   // empty: stored
#include <QString>
#include <QStringList>

class TEmployer;
class TEmployerSetup;
class TIntegerList;
class TdmEmployer;

// The name check's refusal of a new or renamed file.
inline constexpr char16_t EmployerNameExistsCaption[] = u"Unable to Create Employer File";
inline constexpr char16_t EmployerNameExistsText[] =
    u"Employer name already exists--employer name must be unique in the database.";
// The shortest name the new and rename dialogs accept (trimmed, more than 4).
inline constexpr int MinEmployerNameLength = 5;
// The longest name EmployerInfo keeps.
inline constexpr int MaxEmployerNameLength = 30;

// Which optional parts of the paycheck an employer uses: checked = used,
// the inverse of its hidden fields. In the simple mode summer pay and the
// secondary plan's Roth account are never in use.
struct TEmployerInUse
{
    bool AddIncome = true;
    bool SummerPay = true;
    bool Sec125 = true;
    bool AfterTax = true;
    bool PrimaryRoth = true;
    bool Secondary = true;
    bool SecondaryRoth = true;
    bool Pension = true;
    bool FICA = true;
    bool StateTaxes = true;
    bool LocalTaxes = true;

    bool operator==(const TEmployerInUse&) const = default;
};

// The boxes as stored: each the inverse of its Hide flag, as the flags are
// kept (not as the editor mode would read them).
TEmployerInUse ReadEmployerInUse(const TEmployer& aEmployer);
// The Hide flags from the boxes of the employer's editor mode; in the
// simple mode summer pay and the secondary Roth account are hidden.
void WriteEmployerInUse(TEmployer& aEmployer, const TEmployerInUse& aInUse);

// The employer file the editor opens for aRequestedID: that one when it
// exists, else the last file edited when it is 0 or above and exists, else
// the data module's default (the lowest id; 0 for an empty table).
int ChooseEditorEmployerID(const TdmEmployer& aDM, int aRequestedID, const TEmployerSetup& aSetup);
// The id a load of aID reads: aID, or for 0 the last file edited when
// above -1, else the settings' default employer when above -1, else -1.
int EmployerIDToLoad(int aID, const TEmployerSetup& aSetup);

// Why aName can not name an employer file (empty: it can): too short, too
// long, or taken by another file than aIgnoreID (any letter case).
QString CheckEmployerName(const TdmEmployer& aDM, const QString& aName, int aIgnoreID);
// A rename to aNewName of the file aID now named aCurrentName: empty when
// allowed (a change of letter case only is never checked).
QString CheckEmployerRename(const TdmEmployer& aDM, int aID, const QString& aCurrentName, const QString& aNewName);

// The employer ids the delete list leaves out: every file a paycheck uses,
// the file shown, the file the editor was opened on (when above 0) and,
// with "Use Default Employer", the default employer unless it is the file
// shown.
void EmployerDeleteHiddenIDs(const TdmEmployer& aDM, int aShownID, int aActiveID, const TEmployerSetup& aSetup,
                             TIntegerList& aHideIDs);

// The values a save refuses, one sentence each (empty: none): pays per year
// outside 1..52, a FICA or Medicare rate outside 0..100 %, a raise, active
// summer pay or a schedule naming more checks than the employer pays a year, a local
// tax without a name.
QStringList ValidateEmployer(const TEmployer& aEmployer);
// Stores aEmployer when ValidateEmployer finds nothing and returns empty;
// else stores nothing and returns the refusal.
QString SaveEditedEmployer(TdmEmployer& aDM, const TEmployer& aEmployer);
// Deletes the file aID unless a paycheck uses it or it is the last file;
// returns the refusal (empty: deleted). Nothing else is touched.
QString DeleteEditedEmployer(TdmEmployer& aDM, int aID);
