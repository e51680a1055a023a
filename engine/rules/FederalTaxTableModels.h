#pragma once
// The built-in federal income tax bracket tables: one class per tax year
// and filing status (married filing jointly, single), each a tier list
// (TaxTableTiers.h) filled from the IRS figures under data/tax/federal.
//
// A class is described by a descriptor (TBaseFederalTaxTableModelClass): its
// class-level identity (ID, filing status, year, description, sort order,
// whether it is the default choice) as constant data, and a factory. The
// registry FederalTaxTableModelClasses lists the classes; it is filled once
// at start-up (RegisterEngineFederalTaxTableModels, EngineRegistration.h).
// A calculator lists the classes for the agent, stores the chosen ID, and
// makes an instance of that class to ask its tiers for TaxDue; a year after
// the table's year is handled by the caller passing the bracket growth:
//
// The newest year's joint table is the default choice for a new case.
//
//   const TBaseFederalTaxTableModelClass* cls = FederalTaxTableModelClasses().ByID(storedID);
//   if (!cls)
//       cls = FederalTaxTableModelClasses().DefaultTable();
//   std::unique_ptr<TBaseFederalTaxTableModel> table = cls->CreateInstance();
//   const Currency tax = table->TaxTableTiers().TaxDue(income, std::pow(1 + cola / 100, years) - 1);
//
// IDs are stored by calculators: an ID once handed out keeps its meaning,
// and a table of a later year is a new class with a new ID.
#include "engine/rules/TaxTableTiers.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

enum TFedTaxTableType
{
    ftttJoint = 0,
    ftttSingle = 1
};

class TBaseFederalTaxTableModel;

// A class reference: the class's identity and its factory. Reading an
// identity value that the descriptor leaves out (the abstract base's)
// raises EAbstractError.
struct TBaseFederalTaxTableModelClass
{
    QString ClassName;
    std::optional<int> FID;
    std::optional<TFedTaxTableType> FTableType;
    std::optional<int> FYear;
    std::optional<QString> FDescrip;
    std::optional<int> FSortOrder;
    bool FDefaultTable = false;
    std::function<std::unique_ptr<TBaseFederalTaxTableModel>()> Create;

    int ID() const;
    TFedTaxTableType TableType() const;
    int Year() const;
    // The text shown to the agent ("2024 Joint").
    QString Descrip() const;
    int SortOrder() const;
    // The basic standard deduction of the table's year and filing status
    // (data/tax/federal/StandardDeductions.txt), which a calculator may
    // offer as the deduction; the additional amounts for age or blindness
    // are not included.
    Currency StandardDeduction() const;
    // Whether the shipped deductions hold the table's year (StandardDeduction
    // raises ERangeError when they do not).
    bool HasStandardDeduction() const;
    // What comes off income before this table on a return that does not
    // itemize: the standard deduction, plus the deduction for seniors of the
    // table's year (FederalDeductions.h) for aPersonsAged65 of the return
    // (at most 2 on a joint table, 1 on a single one) at aModifiedAGI.
    Currency StandardDeduction(int aPersonsAged65, Currency aModifiedAGI) const;
    bool DefaultTable() const { return FDefaultTable; }
    // A new instance of the class, with its tiers.
    std::unique_ptr<TBaseFederalTaxTableModel> CreateInstance() const;
};

class TBaseFederalTaxTableModel : public TBaseRetireTaxTableModel
{
public:
    TBaseFederalTaxTableModel() = default;

    // The abstract base's descriptor: no identity; its instances have no
    // tiers.
    static const TBaseFederalTaxTableModelClass& ClassRef();
    // The descriptor of the instance's own class.
    virtual const TBaseFederalTaxTableModelClass& ClassType() const { return ClassRef(); }

    int ID() const { return ClassType().ID(); }
    TFedTaxTableType TableType() const { return ClassType().TableType(); }
    int Year() const { return ClassType().Year(); }
    QString Descrip() const { return ClassType().Descrip(); }
    int SortOrder() const { return ClassType().SortOrder(); }
    bool DefaultTable() const { return ClassType().DefaultTable(); }
    Currency StandardDeduction() const { return ClassType().StandardDeduction(); }
    Currency StandardDeduction(int aPersonsAged65, Currency aModifiedAGI) const
    {
        return ClassType().StandardDeduction(aPersonsAged65, aModifiedAGI);
    }
};

// The built-in classes. Each constructor adds its tiers in ascending order,
// the top rate with no upper bound.
#define PELX_FEDERAL_TAX_TABLE_CLASS(aName)                                                                            \
    class aName final : public TBaseFederalTaxTableModel                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        aName();                                                                                                       \
        static const TBaseFederalTaxTableModelClass& ClassRef();                                                       \
        const TBaseFederalTaxTableModelClass& ClassType() const override { return ClassRef(); }                        \
    };

PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2000Joint)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2000Single)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2012Joint)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2012Single)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2019Joint)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2019Single)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2020Joint)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2020Single)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2021Joint)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2021Single)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2022Joint)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2022Single)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2023Joint)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2023Single)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2024Joint)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2024Single)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2025Joint)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2025Single)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2026Joint)
PELX_FEDERAL_TAX_TABLE_CLASS(TFederal2026Single)

#undef PELX_FEDERAL_TAX_TABLE_CLASS

// A list of class references (not owned: descriptors live as long as the
// program).
class TBaseFederalTaxTableModelClasses
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError outside the list.
    const TBaseFederalTaxTableModelClass* Items(int aIndex) const;
    const TBaseFederalTaxTableModelClass* operator[](int aIndex) const { return Items(aIndex); }
    int IndexOf(const TBaseFederalTaxTableModelClass* aClass) const { return static_cast<int>(FItems.indexOf(aClass)); }
    // Appends; a class added twice is listed twice.
    int Add(const TBaseFederalTaxTableModelClass* aClass);
    void Clear() { FItems.clear(); }
    // Replaces the list by aTables' classes, in order.
    void Assign(const TBaseFederalTaxTableModelClasses& aTables);

    // The first class with that ID; -1 / null when none has it.
    int IndexByID(int aID) const;
    bool IDExists(int aID) const { return IndexByID(aID) >= 0; }
    const TBaseFederalTaxTableModelClass* ByID(int aID) const;
    // The first class, in list order, whose DefaultTable is true; null when
    // none is.
    const TBaseFederalTaxTableModelClass* DefaultTable() const;
    // By ID descending: the newest tables first.
    void SortOldestToYoungest();

    QList<const TBaseFederalTaxTableModelClass*>::const_iterator begin() const { return FItems.cbegin(); }
    QList<const TBaseFederalTaxTableModelClass*>::const_iterator end() const { return FItems.cend(); }

private:
    QList<const TBaseFederalTaxTableModelClass*> FItems;
};

// The program's registry, made empty on first use.
TBaseFederalTaxTableModelClasses& FederalTaxTableModelClasses();
// Appends the classes to the registry in order (duplicates are not refused).
void RegisterFederalTaxTableModels(const QList<const TBaseFederalTaxTableModelClass*>& aClasses);
// The built-in classes, in registration order (2000 Joint, 2000 Single,
// 2012 Joint, ..., 2026 Single).
const QList<const TBaseFederalTaxTableModelClass*>& BuiltInFederalTaxTableModels();
