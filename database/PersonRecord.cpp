/*
 * Maps PersonInfo rows to TPersonRecord through one static field table and loads a client's
 * persons with it. The pay and Social Security lists pick their rows from that table by column
 * name, so a column renamed there must be renamed in them too. LoadPersons builds its select from
 * the same table, reads each row into a temporary record and files it as client or spouse.
 */
#include "database/PersonRecord.h"

#include "core/PensionTypes.h"
#include "core/types/Fields.h"
#include "database/DBQuery.h"
#include "database/DBRecord.h"
#include "platform/fb/FBField.h"

using namespace Qt::Literals::StringLiterals;

const TFields<TPersonRecord>& TPersonRecord::Fields()
{
    using F = TFieldRow<TPersonRecord>;
    using P = TPersonRecord;
    static const QString dateFormat = u"mm/dd/yyyy"_s;
    static const TFields<TPersonRecord> fields{
        F{u"Person_Id"_s, &P::Person_Id},
        F{u"Client_Id"_s, &P::Client_Id},
        F{u"Person_Type_Id"_s, &P::Person_Type_Id},
        F{u"DOB"_s, TFieldKind::Date, &P::DOB, &P::DOB, u"DOB"_s, dateFormat},
        F{u"Salutation"_s, &P::Salutation, u"Salutation"_s},
        F{u"DearName"_s, &P::DearName, u"\"Dear\" Name"_s},
        F{u"Email"_s, &P::Email, u"Email"_s},
        F{u"RetireAge"_s, &P::RetireAge, u"Retire Age"_s},
        F{u"RetireMonth"_s, &P::RetireMonth, u"Retire Month"_s},
        F{u"Gender_Id"_s, &P::Gender_Id, u"Gender"_s},
        F{u"CellPhone"_s, &P::CellPhone, u"Cell Phone"_s},
        F{u"WorkPhone"_s, &P::WorkPhone, u"Work Phone"_s},
        F{u"DOE"_s, TFieldKind::Date, &P::DOE, &P::DOE, u"DOE"_s, dateFormat},
        F{u"PaycheckValue"_s, &P::PaycheckValue, u"Income per Paycheck"_s},
        F{u"PayPerYear"_s, &P::PayPerYear, u"Paychecks per Year"_s},
        F{u"Raises"_s, &P::Raises, u"Raises"_s},
        F{u"ProfitSharingClassTSA"_s, &P::ProfitSharingClassTSA},
        F{u"ProfitSharingClass457"_s, &P::ProfitSharingClass457},
    };
    return fields;
}

const TPersonPayFields& PersonPayFields()
{
    // Built once, on the first call, by a lambda that runs in place; later calls return the same
    // object.
    static const TPersonPayFields groups = [] {
        const TFieldList& all = TPersonRecord::Fields();
        TPersonPayFields g;
        g.Pay = all.Rows({u"PaycheckValue"_s});
        g.PayPerYear = all.Rows({u"PayPerYear"_s});
        g.Kept = all.Rows({u"DOB"_s, u"ProfitSharingClassTSA"_s, u"ProfitSharingClass457"_s});
        g.Employment = all.Rows({u"DOE"_s});
        // The groups are joined in the order Pay, PayPerYear, Kept, Employment, so a column added
        // to one of them reaches All without a second list.
        std::vector<TFieldDef> every;
        for (const TFieldList* group : {&g.Pay, &g.PayPerYear, &g.Kept, &g.Employment})
            every.insert(every.end(), group->begin(), group->end());
        g.All = TFieldList(std::move(every));
        return g;
    }();
    return groups;
}

const TFieldList& PersonSSFields()
{
    static const TFieldList fields = TPersonRecord::Fields().Rows(
        {u"DOB"_s, u"PayPerYear"_s, u"PaycheckValue"_s, u"Raises"_s, u"RetireAge"_s, u"RetireMonth"_s});
    return fields;
}

TClientPersons LoadPersons(TFBConnection& aConnection, int aClientID, TFBTransaction* aTx)
{
    TClientPersons persons;
    // The select names exactly the columns of the field table, which is what ReadRecord then looks
    // for in the row.
    ForEachRow(
        aConnection,
        u"select "_s + RecordColumns(TPersonRecord::Fields()) +
            u" from PersonInfo where Client_Id=:Client_Id order by Person_Id"_s,
        {{u"Client_Id"_s, aClientID}},
        [&](const TDBRow& aRow) {
            TPersonRecord person;
            ReadRecord(aRow, person, TPersonRecord::Fields(), TNullValues::AsZero);
            // AsZero has turned a NULL age into 0 by now, so only the raw field can still tell the
            // two apart.
            person.HasRetireAge = !aRow.Field(u"RetireAge"_s).IsNull();
            std::optional<TPersonRecord>* slot = person.Person_Type_Id == csClient   ? &persons.Client
                                                 : person.Person_Type_Id == csSpouse ? &persons.Spouse
                                                                                     : nullptr;
            // Keeps the first row of a type: with client rows 12 and 30, the order by Person_Id
            // brings 12 first and 30 is dropped.
            if (slot && !*slot)
                *slot = std::move(person);
        },
        aTx);
    return persons;
}
