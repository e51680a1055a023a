#include "engine/rules/FederalTaxTableModels.h"

#include "engine/rules/FederalDeductions.h"

#include "core/types/Exception.h"

#include <algorithm>
#include <span>

namespace FederalTaxTableModels {

// One row of a table under data/tax/federal: the upper bound in dollars
// (-1 for the top rate) and the rate in percent.
struct TBracketRow
{
    double High;
    double Percent;
};

const TBracketRow Rows2000Joint[] = {
#include "data/tax/federal/2000Joint.inc"
};
const TBracketRow Rows2000Single[] = {
#include "data/tax/federal/2000Single.inc"
};
const TBracketRow Rows2012Joint[] = {
#include "data/tax/federal/2012Joint.inc"
};
const TBracketRow Rows2012Single[] = {
#include "data/tax/federal/2012Single.inc"
};
const TBracketRow Rows2019Joint[] = {
#include "data/tax/federal/2019Joint.inc"
};
const TBracketRow Rows2019Single[] = {
#include "data/tax/federal/2019Single.inc"
};
const TBracketRow Rows2020Joint[] = {
#include "data/tax/federal/2020Joint.inc"
};
const TBracketRow Rows2020Single[] = {
#include "data/tax/federal/2020Single.inc"
};
const TBracketRow Rows2021Joint[] = {
#include "data/tax/federal/2021Joint.inc"
};
const TBracketRow Rows2021Single[] = {
#include "data/tax/federal/2021Single.inc"
};
const TBracketRow Rows2022Joint[] = {
#include "data/tax/federal/2022Joint.inc"
};
const TBracketRow Rows2022Single[] = {
#include "data/tax/federal/2022Single.inc"
};
const TBracketRow Rows2023Joint[] = {
#include "data/tax/federal/2023Joint.inc"
};
const TBracketRow Rows2023Single[] = {
#include "data/tax/federal/2023Single.inc"
};
const TBracketRow Rows2024Joint[] = {
#include "data/tax/federal/2024Joint.inc"
};
const TBracketRow Rows2024Single[] = {
#include "data/tax/federal/2024Single.inc"
};
const TBracketRow Rows2025Joint[] = {
#include "data/tax/federal/2025Joint.inc"
};
const TBracketRow Rows2025Single[] = {
#include "data/tax/federal/2025Single.inc"
};
const TBracketRow Rows2026Joint[] = {
#include "data/tax/federal/2026Joint.inc"
};
const TBracketRow Rows2026Single[] = {
#include "data/tax/federal/2026Single.inc"
};

// One row of data/tax/federal/StandardDeductions.txt: the year and the
// deductions of joint and single filers in dollars.
struct TStandardDeductionRow
{
    double Year;
    double Joint;
    double Single;
};

const TStandardDeductionRow StandardDeductionRows[] = {
#include "data/tax/federal/StandardDeductions.inc"
};

void AddRows(TBaseRetireTaxTableModel& aModel, std::span<const TBracketRow> aRows)
{
    for (const TBracketRow& row : aRows)
        aModel.AddTier(row.High, row.Percent);
}

template <class T>
TBaseFederalTaxTableModelClass Describe(const char* aClassName, int aID, TFedTaxTableType aType, int aYear,
                                        const char* aDescrip, int aSortOrder, bool aDefault = false)
{
    TBaseFederalTaxTableModelClass c;
    c.ClassName = QLatin1String(aClassName);
    c.FID = aID;
    c.FTableType = aType;
    c.FYear = aYear;
    c.FDescrip = QLatin1String(aDescrip);
    c.FSortOrder = aSortOrder;
    c.FDefaultTable = aDefault;
    c.Create = []() -> std::unique_ptr<TBaseFederalTaxTableModel> { return std::make_unique<T>(); };
    return c;
}

[[noreturn]] void RaiseAbstract(const TBaseFederalTaxTableModelClass& aClass, const char* aWhat)
{
    throw EAbstractError(QStringLiteral("Abstract Error: %1 has no %2.").arg(aClass.ClassName, QLatin1String(aWhat)));
}

}   // namespace FederalTaxTableModels

// ---------------------------------------------------------------------------
// TBaseFederalTaxTableModelClass

int TBaseFederalTaxTableModelClass::ID() const
{
    if (!FID)
        FederalTaxTableModels::RaiseAbstract(*this, "ID");
    return *FID;
}

TFedTaxTableType TBaseFederalTaxTableModelClass::TableType() const
{
    if (!FTableType)
        FederalTaxTableModels::RaiseAbstract(*this, "TableType");
    return *FTableType;
}

int TBaseFederalTaxTableModelClass::Year() const
{
    if (!FYear)
        FederalTaxTableModels::RaiseAbstract(*this, "Year");
    return *FYear;
}

QString TBaseFederalTaxTableModelClass::Descrip() const
{
    if (!FDescrip)
        FederalTaxTableModels::RaiseAbstract(*this, "Descrip");
    return *FDescrip;
}

int TBaseFederalTaxTableModelClass::SortOrder() const
{
    if (!FSortOrder)
        FederalTaxTableModels::RaiseAbstract(*this, "SortOrder");
    return *FSortOrder;
}

Currency TBaseFederalTaxTableModelClass::StandardDeduction() const
{
    const int year = Year();
    const TFedTaxTableType type = TableType();
    for (const FederalTaxTableModels::TStandardDeductionRow& row : FederalTaxTableModels::StandardDeductionRows)
        if (static_cast<int>(row.Year) == year)
            return Currency(type == ftttJoint ? row.Joint : row.Single);
    throw ERangeError(QStringLiteral("No standard deduction for the tax year %1").arg(year));
}

bool TBaseFederalTaxTableModelClass::HasStandardDeduction() const
{
    const int year = Year();
    return std::any_of(std::begin(FederalTaxTableModels::StandardDeductionRows),
                       std::end(FederalTaxTableModels::StandardDeductionRows),
                       [year](const auto& aRow) { return static_cast<int>(aRow.Year) == year; });
}

Currency TBaseFederalTaxTableModelClass::StandardDeduction(int aPersonsAged65, Currency aModifiedAGI) const
{
    const bool joint = TableType() == ftttJoint;
    const int persons = std::clamp(aPersonsAged65, 0, joint ? 2 : 1);
    return StandardDeduction() + SeniorDeduction(Year(), persons, joint, aModifiedAGI);
}

std::unique_ptr<TBaseFederalTaxTableModel> TBaseFederalTaxTableModelClass::CreateInstance() const
{
    if (!Create)
        FederalTaxTableModels::RaiseAbstract(*this, "constructor");
    return Create();
}

const TBaseFederalTaxTableModelClass& TBaseFederalTaxTableModel::ClassRef()
{
    static const TBaseFederalTaxTableModelClass cls = [] {
        TBaseFederalTaxTableModelClass c;
        c.ClassName = QStringLiteral("TBaseFederalTaxTableModel");
        c.Create = []() -> std::unique_ptr<TBaseFederalTaxTableModel> {
            return std::make_unique<TBaseFederalTaxTableModel>();
        };
        return c;
    }();
    return cls;
}

// ---------------------------------------------------------------------------
// The built-in classes: identity and tiers. The two 2000 tables are
// configured when made (their top tier holds the no-bound marker); the
// others keep their tiers as added (the top tier at the sentinel bound),
// which TaxDue treats alike.

#define PELX_FEDERAL_TAX_TABLE(aName, aID, aType, aYear, aDescrip, aSortOrder, aDefault, aConfigure)                   \
    aName::aName()                                                                                                     \
    {                                                                                                                  \
        FederalTaxTableModels::AddRows(*this, FederalTaxTableModels::Rows##aYear##aType);                              \
        if (aConfigure)                                                                                                \
            TaxTableTiers().Configure();                                                                               \
    }                                                                                                                  \
    const TBaseFederalTaxTableModelClass& aName::ClassRef()                                                            \
    {                                                                                                                  \
        static const TBaseFederalTaxTableModelClass cls =                                                              \
            FederalTaxTableModels::Describe<aName>(#aName, aID, fttt##aType, aYear, aDescrip, aSortOrder, aDefault);   \
        return cls;                                                                                                    \
    }

PELX_FEDERAL_TAX_TABLE(TFederal2000Joint, 1, Joint, 2000, "2000 Joint", 110, false, true)
PELX_FEDERAL_TAX_TABLE(TFederal2000Single, 2, Single, 2000, "2000 Single", 100, false, true)
PELX_FEDERAL_TAX_TABLE(TFederal2012Joint, 13, Joint, 2012, "2012 Joint", 710, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2012Single, 14, Single, 2012, "2012 Single", 700, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2019Joint, 27, Joint, 2019, "2019 Joint", 1410, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2019Single, 28, Single, 2019, "2019 Single", 1400, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2020Joint, 29, Joint, 2020, "2020 Joint", 1510, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2020Single, 30, Single, 2020, "2020 Single", 1500, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2021Joint, 31, Joint, 2021, "2021 Joint", 1610, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2021Single, 32, Single, 2021, "2021 Single", 1600, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2022Joint, 33, Joint, 2022, "2022 Joint", 1710, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2022Single, 34, Single, 2022, "2022 Single", 1700, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2023Joint, 35, Joint, 2023, "2023 Joint", 1810, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2023Single, 36, Single, 2023, "2023 Single", 1800, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2024Joint, 37, Joint, 2024, "2024 Joint", 1910, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2024Single, 38, Single, 2024, "2024 Single", 1900, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2025Joint, 39, Joint, 2025, "2025 Joint", 2010, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2025Single, 40, Single, 2025, "2025 Single", 2000, false, false)
PELX_FEDERAL_TAX_TABLE(TFederal2026Joint, 41, Joint, 2026, "2026 Joint", 2110, true, false)
PELX_FEDERAL_TAX_TABLE(TFederal2026Single, 42, Single, 2026, "2026 Single", 2100, false, false)

#undef PELX_FEDERAL_TAX_TABLE

const QList<const TBaseFederalTaxTableModelClass*>& BuiltInFederalTaxTableModels()
{
    static const QList<const TBaseFederalTaxTableModelClass*> classes = {
        &TFederal2000Joint::ClassRef(),  &TFederal2000Single::ClassRef(), &TFederal2012Joint::ClassRef(),
        &TFederal2012Single::ClassRef(), &TFederal2019Joint::ClassRef(),  &TFederal2019Single::ClassRef(),
        &TFederal2020Joint::ClassRef(),  &TFederal2020Single::ClassRef(), &TFederal2021Joint::ClassRef(),
        &TFederal2021Single::ClassRef(), &TFederal2022Joint::ClassRef(),  &TFederal2022Single::ClassRef(),
        &TFederal2023Joint::ClassRef(),  &TFederal2023Single::ClassRef(), &TFederal2024Joint::ClassRef(),
        &TFederal2024Single::ClassRef(), &TFederal2025Joint::ClassRef(),  &TFederal2025Single::ClassRef(),
        &TFederal2026Joint::ClassRef(),  &TFederal2026Single::ClassRef(),
    };
    return classes;
}

// ---------------------------------------------------------------------------
// TBaseFederalTaxTableModelClasses

const TBaseFederalTaxTableModelClass* TBaseFederalTaxTableModelClasses::Items(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
    return FItems[aIndex];
}

int TBaseFederalTaxTableModelClasses::Add(const TBaseFederalTaxTableModelClass* aClass)
{
    FItems.append(aClass);
    return Count() - 1;
}

void TBaseFederalTaxTableModelClasses::Assign(const TBaseFederalTaxTableModelClasses& aTables)
{
    if (&aTables != this)
        FItems = aTables.FItems;
}

int TBaseFederalTaxTableModelClasses::IndexByID(int aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i]->ID() == aID)
            return i;
    return -1;
}

const TBaseFederalTaxTableModelClass* TBaseFederalTaxTableModelClasses::ByID(int aID) const
{
    const int i = IndexByID(aID);
    return i >= 0 ? FItems[i] : nullptr;
}

const TBaseFederalTaxTableModelClass* TBaseFederalTaxTableModelClasses::DefaultTable() const
{
    for (const TBaseFederalTaxTableModelClass* c : FItems)
        if (c->DefaultTable())
            return c;
    return nullptr;
}

void TBaseFederalTaxTableModelClasses::SortOldestToYoungest()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TBaseFederalTaxTableModelClass* a, const TBaseFederalTaxTableModelClass* b) {
                         return a->ID() > b->ID();
                     });
}

TBaseFederalTaxTableModelClasses& FederalTaxTableModelClasses()
{
    static TBaseFederalTaxTableModelClasses registry;
    return registry;
}

void RegisterFederalTaxTableModels(const QList<const TBaseFederalTaxTableModelClass*>& aClasses)
{
    for (const TBaseFederalTaxTableModelClass* c : aClasses)
        FederalTaxTableModelClasses().Add(c);
}
