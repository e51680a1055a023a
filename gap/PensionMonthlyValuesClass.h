#pragma once
// The cells of the monthly values grid: one column value object per grid
// column, which knows the column it feeds and the period list it reads and
// answers the cell of any row (row i is period i of the list). The grid's
// data source asks these objects for every cell; the grid layout makes one
// per column and swaps their period list when the agent switches between
// annual totals, monthly averages and months.
//
//     TRetireGridBaseColumns columns;
//     columns.Add(std::make_unique<TRetireGridShortfall>(&values.AnnualValues(), &gridColumn));
//     columns.Init1();                        // each object learns its index
//     QVariant cell;
//     columns.Items(0)->GetValue(3, cell);    // the shortfall of year 4, or null
//
// Contract:
// - A row outside the period list answers the text "<label> [index: <row>]".
// - Money is Currency; an amount of 0 answers a null cell, so empty cells
//   stay blank and are not counted. Ages are texts, years integers, dates
//   TDateTime day numbers (doubles).
// - Values are read, never written.
//
// Model code (QtCore only).
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireTypes.h"
#include "engine/needs/RetireIncomeTypes.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TRetireAccount;
class TRetireValuesTimePeriod;
class TRetireValuesTimePeriods;
class TRetireGridBaseColumns;

// Which cash flows an account's income column counts.
enum TGridActIncomeType { gaitIncome = 0, gaitIncomeAndTx = 1, gaitTxOnly = 2, gaitCustom = 3 };

// The kind of a column's footer.
enum TGridSummaryKind { gskNone = 0, gskSum = 1, gskCount = 2 };
// What a column's cells hold.
enum TGridValueType { gvtCurrency = 0, gvtInteger = 1, gvtDate = 2, gvtString = 3 };

// One column of the monthly values grid as the layout keeps it: the view
// shows it under its band with its caption.
struct TRetireGridColumn
{
    QString Caption;
    // The band (an index of the layout's band list) that holds it.
    int Band = 0;
    bool Visible = true;
    TGridSummaryKind Summary = gskNone;
    TGridValueType ValueType = gvtString;
    // The footer's format ("$,0"); empty for a count or no footer.
    QString SummaryFormat;
};

// An age as a double, from a function without arguments (a person's
// life-expectancy age).
using TRetireLifeExpectAgeFunction = std::function<double()>;

class TRetireGridValueBase
{
public:
    TRetireGridValueBase(TRetireValuesTimePeriods* aValues, TRetireGridColumn* aClm)
        : FClm(aClm), FRetireValues(aValues)
    {}
    virtual ~TRetireGridValueBase() = default;
    TRetireGridValueBase(const TRetireGridValueBase&) = delete;
    TRetireGridValueBase& operator=(const TRetireGridValueBase&) = delete;

    virtual QString ClassName() const = 0;
    // The name that the index-error text of a cell starts with.
    virtual QString Label() const = 0;
    virtual bool IsHeader() const { return false; }
    virtual bool IsBalance() const { return false; }
    // The cell of row aIndex.
    virtual void GetValue(int aIndex, QVariant& Result) const = 0;
    // Index := the position of this object in aClms.
    virtual void Init(const TRetireGridBaseColumns& aClms);

    TRetireGridColumn* Column() const { return FClm; }
    int Index() const { return FIndex; }
    TRetireValuesTimePeriods* RetireValues() const { return FRetireValues; }
    void SetRetireValues(TRetireValuesTimePeriods* aValue) { FRetireValues = aValue; }

protected:
    // The period of row aIndex; null (and Result the index-error text)
    // outside the list.
    const TRetireValuesTimePeriod* Period(int aIndex, QVariant& Result) const;
    // A null cell for 0, else the amount.
    static QVariant Money(Currency aValue);

private:
    TRetireGridColumn* FClm;
    int FIndex = -1;
    TRetireValuesTimePeriods* FRetireValues;
};

// The owning list of the column value objects, in grid-column order.
class TRetireGridBaseColumns : public TObjectList<TRetireGridValueBase>
{
public:
    // The first object's period list; null when the list is empty.
    TRetireValuesTimePeriods* Values() const;
    // Every object's period list.
    void SetValues(TRetireValuesTimePeriods* aValue);
    // Init(*this) on every object in order.
    void Init1();
    // Appends aItem and returns it.
    template <class T>
    T* AddColumn(std::unique_ptr<T> aItem)
    {
        T* item = aItem.get();
        Add(std::move(aItem));
        return item;
    }
};

// ------------------------------------------------------------ row headers

class TRetireGridBaseHeader : public TRetireGridValueBase
{
public:
    using TRetireGridValueBase::TRetireGridValueBase;
    bool IsHeader() const override { return true; }
};

class TRetireGridHeaderYear : public TRetireGridBaseHeader
{
public:
    using TRetireGridBaseHeader::TRetireGridBaseHeader;
    QString ClassName() const override { return QStringLiteral("TRetireGridHeaderYear"); }
    QString Label() const override { return QStringLiteral("Yeaar"); }
    void GetValue(int aIndex, QVariant& Result) const override;
};

class TRetireGridHeaderDate : public TRetireGridBaseHeader
{
public:
    using TRetireGridBaseHeader::TRetireGridBaseHeader;
    QString ClassName() const override { return QStringLiteral("TRetireGridHeaderDate"); }
    QString Label() const override { return QStringLiteral("Date"); }
    void GetValue(int aIndex, QVariant& Result) const override;
};

// The age columns: ages truncated to aSigDigits decimals, "--" where the
// person is not retired, not born, past the life-expectancy age or absent.
class TRetireGridHeaderBaseAge : public TRetireGridBaseHeader
{
public:
    TRetireGridHeaderBaseAge(TRetireValuesTimePeriods* aValues, TRetireGridColumn* aClm, int aSigDigits,
                             TRetireLifeExpectAgeFunction aClientLifeExpectFunc,
                             TRetireLifeExpectAgeFunction aSpouseLifeExpectFunc);
    // Also fetches both life-expectancy limits.
    void Init(const TRetireGridBaseColumns& aClms) override;

    double MaxClientAge() const { return FMaxClientAge; }
    double MaxSpouseAge() const { return FMaxSpouseAge; }
    // The text of age aAge against the limit aLimit (0: none).
    QString AgeText(double aAge, double aLimit) const;

protected:
    QString PersonAge(const TRetireValuesTimePeriod& aPeriod, TClientSpouse aCS) const;

private:
    int FMultiplier = 1;
    double FDivider = 1;
    int FDecimals = 0;
    TRetireLifeExpectAgeFunction FClientLifeExpectFunc;
    TRetireLifeExpectAgeFunction FSpouseLifeExpectFunc;
    double FMaxClientAge = 0;
    double FMaxSpouseAge = 0;
};

class TRetireGridHeaderClientSpouseAge : public TRetireGridHeaderBaseAge
{
public:
    using TRetireGridHeaderBaseAge::TRetireGridHeaderBaseAge;
    QString ClassName() const override { return QStringLiteral("TRetireGridHeaderClientSpouseAge"); }
    QString Label() const override { return QStringLiteral("Client/Spouse Age"); }
    void GetValue(int aIndex, QVariant& Result) const override;
};

class TRetireGridHeaderClientAge : public TRetireGridHeaderBaseAge
{
public:
    using TRetireGridHeaderBaseAge::TRetireGridHeaderBaseAge;
    QString ClassName() const override { return QStringLiteral("TRetireGridHeaderClientAge"); }
    QString Label() const override { return QStringLiteral("Client Age"); }
    void GetValue(int aIndex, QVariant& Result) const override;
};

class TRetireGridHeaderSpouseAge : public TRetireGridHeaderBaseAge
{
public:
    using TRetireGridHeaderBaseAge::TRetireGridHeaderBaseAge;
    QString ClassName() const override { return QStringLiteral("TRetireGridHeaderSpouseAge"); }
    QString Label() const override { return QStringLiteral("Spouse Age"); }
    void GetValue(int aIndex, QVariant& Result) const override;
};

class TRetireGridHeaderClientNeed : public TRetireGridBaseHeader
{
public:
    using TRetireGridBaseHeader::TRetireGridBaseHeader;
    QString ClassName() const override { return QStringLiteral("TRetireGridHeaderClientNeed"); }
    QString Label() const override { return QStringLiteral("Client Need"); }
    void GetValue(int aIndex, QVariant& Result) const override;
};

class TRetireGridHeaderSpouseNeed : public TRetireGridBaseHeader
{
public:
    using TRetireGridBaseHeader::TRetireGridBaseHeader;
    QString ClassName() const override { return QStringLiteral("TRetireGridHeaderSpouseNeed"); }
    QString Label() const override { return QStringLiteral("Spouse Need"); }
    void GetValue(int aIndex, QVariant& Result) const override;
};

// The household's need, less the custom expenses unless they are included.
class TRetireGridHeaderTotalNeedWithoutExcess : public TRetireGridBaseHeader
{
public:
    TRetireGridHeaderTotalNeedWithoutExcess(TRetireValuesTimePeriods* aValues, TRetireGridColumn* aClm,
                                            bool aIncludeSpecialExpenses)
        : TRetireGridBaseHeader(aValues, aClm), FIncludeSepcailExpesnes(aIncludeSpecialExpenses)
    {}
    QString ClassName() const override { return QStringLiteral("TRetireGridHeaderTotalNeedWithoutExcess"); }
    QString Label() const override { return QStringLiteral("Total Need"); }
    void GetValue(int aIndex, QVariant& Result) const override;
    bool IncludeSpecialExpenses() const { return FIncludeSepcailExpesnes; }

private:
    bool FIncludeSepcailExpesnes;
};

class TRetireGridHeaderTotalCustomExpenses : public TRetireGridBaseHeader
{
public:
    using TRetireGridBaseHeader::TRetireGridBaseHeader;
    QString ClassName() const override { return QStringLiteral("TRetireGridHeaderTotalCustomExpenses"); }
    QString Label() const override { return QStringLiteral("Custom Expense"); }
    void GetValue(int aIndex, QVariant& Result) const override;
};

class TRetireGridHeaderCustomExpense : public TRetireGridBaseHeader
{
public:
    TRetireGridHeaderCustomExpense(TRetireValuesTimePeriods* aValues, TRetireGridColumn* aClm, int aID)
        : TRetireGridBaseHeader(aValues, aClm), FID(aID)
    {}
    QString ClassName() const override { return QStringLiteral("TRetireGridHeaderCustomExpense"); }
    QString Label() const override { return QStringLiteral("Custom Expense"); }
    void GetValue(int aIndex, QVariant& Result) const override;
    int ID() const { return FID; }

private:
    int FID;
};

// ------------------------------------------------------------- accounts

class TRetireGridActBase : public TRetireGridValueBase
{
public:
    TRetireGridActBase(TRetireAccount* aAct, TRetireValuesTimePeriods* aValues, TRetireGridColumn* aClm)
        : TRetireGridValueBase(aValues, aClm), FAct(aAct)
    {}
    TRetireAccount* Act() const { return FAct; }

private:
    TRetireAccount* FAct;   // not owned
};

// An account's income in the period, with request-type filters, the
// include-excess flag and a tax type.
class TRetireGridBaseActIncome : public TRetireGridActBase
{
public:
    TRetireGridBaseActIncome(TRetireAccount* aAct, TRetireValuesTimePeriods* aValues, TRetireGridColumn* aClm);
    QString Label() const override;
    void GetValue(int aIndex, QVariant& Result) const override;

    bool IncludeExcessIncome() const { return FIncludeExcessIncome; }
    void SetIncludeExcessIncome(bool aValue) { FIncludeExcessIncome = aValue; }
    TRetireIncomeTaxType TaxType() const { return FTaxType; }
    void SetTaxType(TRetireIncomeTaxType aValue) { FTaxType = aValue; }
    const TRetireAccountRequestTypeSet& IncludeTypes() const { return FIncludeTypes; }
    void SetIncludeTypes(const TRetireAccountRequestTypeSet& aValue) { FIncludeTypes = aValue; }
    const TRetireAccountRequestTypeSet& ExcludeTypes() const { return FExcludeTypes; }
    void SetExcludeTypes(const TRetireAccountRequestTypeSet& aValue) { FExcludeTypes = aValue; }

protected:
    // The class's default request-type filters (the constructor of each
    // class calls its own).
    virtual void AssingDefaultIncomes() {}

private:
    bool FIncludeExcessIncome = true;
    TRetireIncomeTaxType FTaxType = rittAfterTax;
    TRetireAccountRequestTypeSet FIncludeTypes;
    TRetireAccountRequestTypeSet FExcludeTypes;
};

// The income type whose request-type filters aIncome holds; gaitCustom for
// any other pair.
TGridActIncomeType GridActIncomeTypeOf(const TRetireGridBaseActIncome& aIncome);

class TRetireGridActIncome : public TRetireGridBaseActIncome
{
public:
    TRetireGridActIncome(TRetireAccount* aAct, TRetireValuesTimePeriods* aValues, TRetireGridColumn* aClm);
    QString ClassName() const override { return QStringLiteral("TRetireGridActIncome"); }
    // Reading gives the type whose filters are present (gaitCustom for any
    // other pair); writing gaitCustom changes nothing.
    TGridActIncomeType IncomeType() const;
    void SetIncomeType(TGridActIncomeType aValue);

protected:
    void AssingDefaultIncomes() override;
};

class TRetireGridActRequestIncome : public TRetireGridBaseActIncome
{
public:
    TRetireGridActRequestIncome(TRetireAccount* aAct, TRetireValuesTimePeriods* aValues, TRetireGridColumn* aClm);
    QString ClassName() const override { return QStringLiteral("TRetireGridActRequestIncome"); }

protected:
    void AssingDefaultIncomes() override;
};

class TRetireGridActNonRequestIncome : public TRetireGridBaseActIncome
{
public:
    TRetireGridActNonRequestIncome(TRetireAccount* aAct, TRetireValuesTimePeriods* aValues, TRetireGridColumn* aClm);
    QString ClassName() const override { return QStringLiteral("TRetireGridActNonRequestIncome"); }

protected:
    void AssingDefaultIncomes() override;
};

class TRetireGridActBalance : public TRetireGridActBase
{
public:
    using TRetireGridActBase::TRetireGridActBase;
    QString ClassName() const override { return QStringLiteral("TRetireGridActBalance"); }
    QString Label() const override;
    bool IsBalance() const override { return true; }
    void GetValue(int aIndex, QVariant& Result) const override;
};

class TRetireGridSideFundIncome : public TRetireGridActBase
{
public:
    using TRetireGridActBase::TRetireGridActBase;
    QString ClassName() const override { return QStringLiteral("TRetireGridSideFundIncome"); }
    QString Label() const override { return QStringLiteral("Income (Sidefund)"); }
    void GetValue(int aIndex, QVariant& Result) const override;
    TRetireIncomeTaxType TaxType() const { return FTaxType; }
    void SetTaxType(TRetireIncomeTaxType aValue) { FTaxType = aValue; }

private:
    TRetireIncomeTaxType FTaxType = rittAfterTax;
};

class TRetireGridSideFundBalance : public TRetireGridActBase
{
public:
    using TRetireGridActBase::TRetireGridActBase;
    QString ClassName() const override { return QStringLiteral("TRetireGridSideFundBalance"); }
    QString Label() const override { return QStringLiteral("Balance (Sidefund)"); }
    bool IsBalance() const override { return true; }
    void GetValue(int aIndex, QVariant& Result) const override;
};

// ---------------------------------------------------------------- totals

class TRetireGridTotalIncome : public TRetireGridValueBase
{
public:
    using TRetireGridValueBase::TRetireGridValueBase;
    QString ClassName() const override { return QStringLiteral("TRetireGridTotalIncome"); }
    QString Label() const override { return QStringLiteral("Income"); }
    void GetValue(int aIndex, QVariant& Result) const override;

    // Pre-tax and without excess income until the data source pushes its
    // settings.
    TRetireIncomeTaxType TaxType() const { return FTaxType; }
    void SetTaxType(TRetireIncomeTaxType aValue) { FTaxType = aValue; }
    bool IncludeExcessIncome() const { return FIncludeExcessIncome; }
    void SetIncludeExcessIncome(bool aValue) { FIncludeExcessIncome = aValue; }
    const TRetireAccountRequestTypeSet& IncludeTypes() const { return FIncludeTypes; }
    void SetIncludeTypes(const TRetireAccountRequestTypeSet& aValue) { FIncludeTypes = aValue; }
    const TRetireAccountRequestTypeSet& ExcludeTypes() const { return FExcludeTypes; }
    void SetExcludeTypes(const TRetireAccountRequestTypeSet& aValue) { FExcludeTypes = aValue; }

private:
    TRetireIncomeTaxType FTaxType = rittPreTax;
    bool FIncludeExcessIncome = false;
    TRetireAccountRequestTypeSet FIncludeTypes;
    TRetireAccountRequestTypeSet FExcludeTypes;
};

class TRetireGridIgnoredIncome : public TRetireGridValueBase
{
public:
    using TRetireGridValueBase::TRetireGridValueBase;
    QString ClassName() const override { return QStringLiteral("TRetireGridIgnoredIncome"); }
    QString Label() const override { return QStringLiteral("Ignored Income"); }
    void GetValue(int aIndex, QVariant& Result) const override;
};

class TRetireGridShortfall : public TRetireGridValueBase
{
public:
    using TRetireGridValueBase::TRetireGridValueBase;
    QString ClassName() const override { return QStringLiteral("TRetireGridShortfall"); }
    QString Label() const override { return QStringLiteral("Shortfall"); }
    void GetValue(int aIndex, QVariant& Result) const override;
};
