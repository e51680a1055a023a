#pragma once
// The profit-sharing part of an employer contribution model: a flat rate of
// pay or a rate per employee class, an optional yearly cap and the
// integration with the Social Security wage base. QtCore only.
#include "core/types/ObjectList.h"
#include "plans/contrib/ContribTypes.h"

#include <QString>
#include <memory>

template <class T>
class TFields;

// One employee class and its rate (percent of pay).
class TDCProfitSharingEmployerClass
{
public:
    TDCProfitSharingEmployerClass(const QString& aEmployeeClass, double aPercent)
        : FEmployeeClass(aEmployeeClass), FPercent(aPercent)
    {}
    static const TFields<TDCProfitSharingEmployerClass>& Fields();

    const QString& EmployeeClass() const { return FEmployeeClass; }
    double Percent() const { return FPercent; }

private:
    QString FEmployeeClass;
    double FPercent;
};

// The classes in the order added.
class TDCProfitSharingEmployerClasses : public TObjectList<TDCProfitSharingEmployerClass>
{
public:
    // Appends a class (a class of the same name is not looked for).
    TDCProfitSharingEmployerClass* Add(const QString& aEmployeeClass, double aPercent);
    // The first class of that name, A to Z compared without case; null for
    // none.
    TDCProfitSharingEmployerClass* ClassByName(const QString& aEmployeeClass) const;
    // That class's rate; 0 for none.
    double RateByClass(const QString& aEmployeeClass) const;
    // The class of the smallest rate, the first of equals; null when empty.
    TDCProfitSharingEmployerClass* LowestRate() const;
    // Some class has a rate above 0.
    bool HasContribValue() const;
};

class TDCProfitSharing
{
public:
    // epsmNone, every number 0, no classes.
    TDCProfitSharing();
    ~TDCProfitSharing();
    TDCProfitSharing(const TDCProfitSharing&) = delete;
    TDCProfitSharing& operator=(const TDCProfitSharing&) = delete;

    static const TFields<TDCProfitSharing>& Fields();

    // Copies every value and the classes.
    void Assign(const TDCProfitSharing& aItem);
    // epsmFlatRate: FlatPercent > 0; epsmEmployeeClass: a class rate above
    // 0; epsmNone: false.
    bool HasContrib() const;

    double FlatPercent() const { return FFlatPercent; }
    void SetFlatPercent(double aValue) { FFlatPercent = aValue; }
    // Yearly cap in dollars; 0 = none.
    double MaxDollar() const { return FMaxDollar; }
    void SetMaxDollar(double aValue) { FMaxDollar = aValue; }
    TEmployerProfitSharingMethod Method() const { return FMethod; }
    void SetMethod(TEmployerProfitSharingMethod aValue) { FMethod = aValue; }
    TDCProfitSharingEmployerClasses* EmployeeClasses() const { return FEmployeeClasses.get(); }
    // With depsssimCustom: percentage points added above the wage base.
    double SSICustomPercent() const { return FSSICustomPercent; }
    void SetSSICustomPercent(double aValue) { FSSICustomPercent = aValue; }
    TDCERProfitSharingSSIMethod SSIMethod() const { return FTERProfitSharingSSIMethod; }
    void SetSSIMethod(TDCERProfitSharingSSIMethod aValue) { FTERProfitSharingSSIMethod = aValue; }

private:
    double FFlatPercent = 0;
    double FMaxDollar = 0;
    TEmployerProfitSharingMethod FMethod = epsmNone;
    std::unique_ptr<TDCProfitSharingEmployerClasses> FEmployeeClasses;
    double FSSICustomPercent = 0;
    TDCERProfitSharingSSIMethod FTERProfitSharingSSIMethod = depsssimNone;
};
