#pragma once
// A client's or spouse's PersonInfo row as the calculators and the client
// database window read it: the keys, the dates and retirement age the
// calculators start from, the contact values the window edits and the pay
// the paycheck calculator keeps there. One field table serves every reader,
// so the columns are named once.
//
//   const TClientPersons persons = LoadPersons(db.IBConn(), clientID);
//   if (persons.Spouse)
//       spouseDOB = persons.Spouse->DOB;
//   const int age = persons.Client ? persons.Client->RetireAgeOr(65) : 65;
//
// Contract:
// - A NULL column reads as the zero of its kind (a date of 0 is "none");
//   HasRetireAge tells a stored retirement age from a NULL one.
// - A client has at most one person of each type that counts: the first
//   row of each type, in the order of Person_Id; rows of any other type are
//   ignored.
// - Database errors reach the caller (see DBQuery.h for transactions).
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/Fields.h"

#include <QString>
#include <optional>

class TFBConnection;
class TFBTransaction;

struct TPersonRecord
{
    int Person_Id = 0;
    int Client_Id = 0;
    int Person_Type_Id = 0;
    // 0: none (stored as null).
    TDateTime DOB = 0;
    QString Salutation;
    QString DearName;
    QString Email;
    int RetireAge = 0;
    int RetireMonth = 0;
    int Gender_Id = 0;
    QString CellPhone;
    QString WorkPhone;
    TDateTime DOE = 0;
    // The paycheck calculator's: the gross pay per paycheck, the paychecks
    // a year when the person's own count overrides the employer's, and the
    // profit-sharing classes.
    Currency PaycheckValue;
    int PayPerYear = 0;
    // The expected yearly raise, percent.
    double Raises = 0;
    QString ProfitSharingClassTSA;
    QString ProfitSharingClass457;
    // Not a column: whether RetireAge was stored (not NULL).
    bool HasRetireAge = false;

    int RetireAgeOr(int aDefault) const { return HasRetireAge ? RetireAge : aDefault; }

    static const TFields<TPersonRecord>& Fields();
};

// The person row's paycheck columns (rows of TPersonRecord::Fields()) in the
// groups the paycheck calculator writes back into the live person row
// (WriteRecord over a data set, DBRecord.h), each group with its own rule
// for a NULL column:
// - Pay: the gross pay; a NULL takes the value, 0 included.
// - PayPerYear: written only while the paycheck overrides the employer's
//   count; a NULL takes the value.
// - Kept: DOB and the profit-sharing classes; a NULL stays NULL while the
//   paycheck has none.
// - Employment: DOE; a date of 0 clears the column.
// All holds the four groups, for reading.
struct TPersonPayFields
{
    TFieldList All;
    TFieldList Pay;
    TFieldList PayPerYear;
    TFieldList Kept;
    TFieldList Employment;
};
const TPersonPayFields& PersonPayFields();

// The person row's columns the Social Security analysis edits in the live
// person row (rows of TPersonRecord::Fields()): DOB, PayPerYear,
// PaycheckValue, Raises, RetireAge, RetireMonth. Each is shown and stored on
// its own, a NULL column as an empty editor and an empty editor as NULL.
const TFieldList& PersonSSFields();

struct TClientPersons
{
    std::optional<TPersonRecord> Client;
    std::optional<TPersonRecord> Spouse;
};

TClientPersons LoadPersons(TFBConnection& aConnection, int aClientID, TFBTransaction* aTx = nullptr);
