/*
 * Moves the projection's person columns between the current dataset row and a plain struct. One
 * static field table maps column names to members; reading uses the whole table, while writing
 * picks columns from it by name, so that columns of plans that do not apply stay untouched. Both
 * directions do nothing to a dataset that is closed or empty.
 */
#include "paycalc/PayProjClientData.h"

#include "database/DBEditDataSet.h"
#include "database/DBRecord.h"

using namespace Qt::StringLiterals;

const TFields<TPayProjPersonRow>& TPayProjPersonRow::Fields()
{
    using F = TFieldRow<TPayProjPersonRow>;
    using P = TPayProjPersonRow;
    // Built once, on the first call, and shared afterwards. A column added here is read at once,
    // but is written only when it is also named in WritePayProjPersonRow.
    static const TFields<TPayProjPersonRow> fields{
        F{u"DOB"_s, TFieldKind::Date, &P::DOB, &P::DOB, u"DOB"_s, u"mm/dd/yyyy"_s},
        F{u"Raises"_s, &P::Raises, u"Annual Raise"_s},
        F{u"PayProjCOLA"_s, &P::PayProjCOLA, u"Cost of Living Adjustments"_s},
        F{u"RetireAge"_s, &P::RetireAge, u"Retirement Age"_s},
        F{u"RetireMonth"_s, &P::RetireMonth, u"Retirement Month"_s},
        F{u"LifeExpectMethod"_s, &P::LifeExpectMethod, u"Life Expectancy"_s},
        F{u"LifeExpectAge"_s, &P::LifeExpectAge, u"Life Expectancy Age"_s},
        F{u"LifeExpectOffset"_s, &P::LifeExpectOffset, u"Added Years"_s},
        F{u"DCBalance"_s, &P::DCBalance, u"TSA Balance"_s},
        F{u"PayProjAccumROR"_s, &P::PayProjAccumROR, u"Accumulation Rate of Return"_s},
        F{u"PayProjPayoutROR"_s, &P::PayProjPayoutROR, u"Rate of Return"_s},
        F{u"DCRothBalance"_s, &P::DCRothBalance, u"TSA Roth Balance"_s},
        F{u"PayProj457Balance"_s, &P::PayProj457Balance, u"457 Balance"_s},
        F{u"PayProj457RothBalance"_s, &P::PayProj457RothBalance, u"457 Roth Balance"_s},
    };
    return fields;
}

TPayProjPersonRow ReadPayProjPersonRow(TDBEditDataSet& aDataSet)
{
    TPayProjPersonRow row;
    // The caller then gets the struct's defaults, all zero, and cannot tell them from a stored row
    // of zeros.
    if (!aDataSet.Active() || aDataSet.IsEmpty())
        return row;
    ReadRecord(aDataSet, row, TPayProjPersonRow::Fields(), TNullValues::AsZero);
    // A stored 4 or -1 becomes 0, so callers can rely on 0 to 3.
    if (row.LifeExpectMethod < 0 || row.LifeExpectMethod > 3)
        row.LifeExpectMethod = 0;
    return row;
}

void WritePayProjPersonRow(TDBEditDataSet& aDataSet, const TPayProjPersonRow& aRow, bool aTSARoth, bool a457,
                           bool a457Roth)
{
    if (!aDataSet.Active() || aDataSet.IsEmpty())
        return;
    const TFields<TPayProjPersonRow>& fields = TPayProjPersonRow::Fields();
    WriteRecord(aDataSet, &aRow,
                fields.Rows({u"Raises"_s, u"PayProjCOLA"_s, u"RetireAge"_s, u"RetireMonth"_s, u"LifeExpectMethod"_s,
                             u"LifeExpectAge"_s, u"LifeExpectOffset"_s, u"DCBalance"_s, u"PayProjAccumROR"_s,
                             u"PayProjPayoutROR"_s}),
                TNullColumns::Written);
    if (aTSARoth)
        WriteRecord(aDataSet, &aRow, fields.Rows({u"DCRothBalance"_s}), TNullColumns::Written);
    if (a457)
        WriteRecord(aDataSet, &aRow, fields.Rows({u"PayProj457Balance"_s}), TNullColumns::Written);
    // Needs both flags: a457Roth without a457 writes nothing.
    if (a457 && a457Roth)
        WriteRecord(aDataSet, &aRow, fields.Rows({u"PayProj457RothBalance"_s}), TNullColumns::Written);
    // Posts once, after all groups, so they are saved together. An edit already open before the
    // call is posted too, while a row in any other state is left as it is.
    if (aDataSet.State() == dsEdit)
        aDataSet.Post();
}
