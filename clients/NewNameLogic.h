#pragma once
// The decisions of the client file dialog (new client, rename/modify),
// kept apart from its widgets: the values it edits, their defaults, the
// validation and the employment-date range. The reading and writing of a
// client's rows are the data module's (dmNewClient.h).
//
//     TNewNameData data;
//     AssignNewNameDefaults(data, defaults, employerSetup);
//     const TNewNameValidation v = ValidateNewName(data, 0, ssnExists);
//     if (v.Message.isEmpty())
//         clientID = SaveNewNameData(db, dm, data, options, 0, agentID, Now());
#include "core/PensionTypes.h"   // TClientSpouse
#include "core/SharedConsts.h"   // TMaritalStatus, TGender
#include "core/types/DateTime.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>
#include <functional>

class TDefaultSetup;
class TEmployerSetup;

enum TClientActionType
{
    catNew = 0,
    catEdit = 1
};

// A date editor's value; 0 stands for an empty editor.
inline constexpr TDateTime NoDate = 0;

// The employer list's "<None>" entry, and no entry selected.
inline constexpr int NoneEmployerID = 0;
inline constexpr int NoEmployerSelected = -1;

// One person's part of the dialog.
struct TNewNamePerson
{
    QString FirstName;
    QString MiddleInitial;
    QString LastName;
    QString SSN;
    TDateTime DOB = NoDate;
    int RetireAge = 65;
    int RetireMonth = 1;   // 1 to 12
    TDateTime DOE = NoDate;
    QString Email;
    QString Salutation;
    QString CellPhone;
    QString WorkPhone;
    QString WorkPhoneExt;
    double PaycheckValue = 0;
    int PayPerYear = 26;
    TGender Gender = geMale;
    // A new client's gender is the agent's choice, never a preset one.
    bool GenderChosen = true;
    int EmployerID = NoEmployerSelected;
    QString Citizenship;
    QString CountryOfRes;
};

struct TNewNameData
{
    TNewNamePerson Client;
    TNewNamePerson Spouse;
    bool HasSpouse = false;
    // The client group's "Spouse's DOB" (shown while there is no spouse).
    TDateTime ClientSpouseDOB = NoDate;
    TMaritalStatus MaritalStatus = msSingle;
    QString Address;
    QString City;
    QString State;
    QString Zip;
    QString HomePhone;
    QString Fax;
    QString Representative;
    QString ClientNumber;
};

// How the dialog is shown, as far as saving depends on it.
struct TNewNameOptions
{
    TClientActionType CAT = catNew;
    bool Detail = false;    // "Detail" data entry mode
    bool Forms = false;     // detail mode with the application-form fields
    bool ShowSSN = false;   // the SSN items are shown
    int DefaultPayPerYear = 26;
};

inline const QString USCitizen = QStringLiteral("U.S. Citizen");
inline const QString UnitedStates = QStringLiteral("United States");

// The names of the checked items the validation marks.
namespace NewNameItem {
inline const QString ClientFirstName = QStringLiteral("ClientFirstName");
inline const QString ClientLastName = QStringLiteral("ClientLastName");
inline const QString ClientSSN = QStringLiteral("ClientSSN");
inline const QString ClientDOB = QStringLiteral("ClientDOB");
inline const QString ClientDOE = QStringLiteral("ClientDOE");
inline const QString SpouseFirstName = QStringLiteral("SpouseFirstName");
inline const QString SpouseLastName = QStringLiteral("SpouseLastName");
inline const QString SpouseSSN = QStringLiteral("SpouseSSN");
inline const QString SpouseDOB = QStringLiteral("SpouseDOB");
inline const QString SpouseDOE = QStringLiteral("SpouseDOE");
inline const QString ClientGender = QStringLiteral("ClientGender");
inline const QString SpouseGender = QStringLiteral("SpouseGender");
}   // namespace NewNameItem

// Text of a name, SSN or similar editor: leading and trailing blanks and
// control characters removed.
QString ReadTrimmed(const QString& aText);
// An SSN editor counts as empty while it holds no digit (the mask's
// separators alone).
bool SSNIsEmpty(const QString& aSSN);
// Within the system's date-of-birth range (1 January 1920 to 1 January
// 2007, both included).
bool DOBInRange(TDateTime aDOB);

// The range of a date of employment for a date of birth: DOB + 180 months
// to DOB + 1080 months.
struct TDateRange
{
    TDateTime Min = 0;
    TDateTime Max = 0;
};
TDateRange EmploymentDateRange(TDateTime aDOB);

// What the date-of-employment editor becomes after its DOB changed.
struct TEmploymentDateState
{
    bool Enabled = true;
    bool HasRange = false;   // Range applies
    TDateRange Range;
    TDateTime DOE = NoDate;   // the date of employment, moved into the range
};
TEmploymentDateState UpdateEmploymentDate(TDateTime aDOB, TDateTime aDOE);

// The validation's outcome: the first failing rule's message (empty when
// all pass) and every failing item (NewNameItem names).
struct TNewNameValidation
{
    QString Message;
    QStringList ErrorItems;
};
// The client whose SSN or spouse SSN equals the text; 0 when none.
using TSSNExists = std::function<int(const QString& aSSN)>;
TNewNameValidation ValidateNewName(const TNewNameData& aData, int aClientID, const TSSNExists& aSSNExists);

// The question Cancel asks after changes.
QString NewNameCancelQuestion(TClientActionType aCAT);
// Ctrl+Q and Ctrl+Space with Ctrl as the only modifier.
bool IsQuickFillKey(int aKey, Qt::KeyboardModifiers aModifiers);
// The quick fill: State from the agent profile, both citizenships and
// countries, and the representative.
void QuickFill(TNewNameData& aData, const QString& aAgentState, const QString& aAgentName);

// Every field at its default (the spouse cleared, no spouse).
void AssignNewNameDefaults(TNewNameData& aData, const TDefaultSetup& aDefaults, const TEmployerSetup& aEmployer);
// The spouse's fields at their defaults; the client group's "Spouse's
// DOB" is kept.
void ClearSpouseData(TNewNameData& aData, const TDefaultSetup& aDefaults);

// The stored Marital_Status read back: one of the four statuses, anything
// else (empty or damaged) as married, as it always read.
TMaritalStatus MaritalStatusOf(const QVariant& aStored);
// The marital status once "Has Spouse" is checked (married) or cleared (a
// married client becomes single; widowed, divorced and single stay).
TMaritalStatus MaritalStatusForSpouse(bool aHasSpouse, TMaritalStatus aNow);
// A retirement month kept within 1 to 12.
int ClampRetireMonth(int aMonth);
// The employer a person of a stored client gets when it has no paycheck.
int DefaultEmployerOf(const TEmployerSetup& aEmployer);
