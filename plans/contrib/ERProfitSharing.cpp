#include "plans/contrib/ERProfitSharing.h"

#include "core/types/Fields.h"
#include "core/types/SysUtils.h"

using namespace Qt::Literals::StringLiterals;

// --------------------------------------------------------------- classes

const TFields<TDCProfitSharingEmployerClass>& TDCProfitSharingEmployerClass::Fields()
{
    using F = TFieldRow<TDCProfitSharingEmployerClass>;
    using C = TDCProfitSharingEmployerClass;
    static const TFields<TDCProfitSharingEmployerClass> fields{
        F{u"EmployeeClass"_s, &C::EmployeeClass, nullptr, u"Employee Class"_s},
        F{u"Percent"_s, &C::Percent, nullptr, u"Percent"_s, u"0.00"_s},
    };
    return fields;
}

TDCProfitSharingEmployerClass* TDCProfitSharingEmployerClasses::Add(const QString& aEmployeeClass, double aPercent)
{
    auto* item = new TDCProfitSharingEmployerClass(aEmployeeClass, aPercent);
    TObjectList::Add(item);
    return item;
}

TDCProfitSharingEmployerClass* TDCProfitSharingEmployerClasses::ClassByName(const QString& aEmployeeClass) const
{
    for (TDCProfitSharingEmployerClass* item : *this)
        if (SameText(item->EmployeeClass(), aEmployeeClass))
            return item;
    return nullptr;
}

double TDCProfitSharingEmployerClasses::RateByClass(const QString& aEmployeeClass) const
{
    const TDCProfitSharingEmployerClass* item = ClassByName(aEmployeeClass);
    return item ? item->Percent() : 0;
}

TDCProfitSharingEmployerClass* TDCProfitSharingEmployerClasses::LowestRate() const
{
    TDCProfitSharingEmployerClass* lowest = nullptr;
    for (TDCProfitSharingEmployerClass* item : *this)
        if (!lowest || item->Percent() < lowest->Percent())
            lowest = item;
    return lowest;
}

bool TDCProfitSharingEmployerClasses::HasContribValue() const
{
    for (const TDCProfitSharingEmployerClass* item : *this)
        if (item->Percent() > 0)
            return true;
    return false;
}

// -------------------------------------------------------- profit sharing

TDCProfitSharing::TDCProfitSharing() : FEmployeeClasses(std::make_unique<TDCProfitSharingEmployerClasses>()) {}

TDCProfitSharing::~TDCProfitSharing() = default;

const TFields<TDCProfitSharing>& TDCProfitSharing::Fields()
{
    using F = TFieldRow<TDCProfitSharing>;
    using P = TDCProfitSharing;
    static const TFields<TDCProfitSharing> fields{
        F{u"Method"_s, &P::Method, &P::SetMethod, EmployerProfitSharingMethodNames(), u"Profit Sharing"_s},
        F{u"FlatPercent"_s, &P::FlatPercent, &P::SetFlatPercent, u"Flat Rate"_s, u"0.####"_s},
        F{u"MaxDollar"_s, &P::MaxDollar, &P::SetMaxDollar, u"Yearly Maximum"_s, u"$,0"_s},
        F{u"SSIMethod"_s, &P::SSIMethod, &P::SetSSIMethod, DCERProfitSharingSSIMethodNames(),
          u"Social Security Integration"_s},
        F{u"SSICustomPercent"_s, &P::SSICustomPercent, &P::SetSSICustomPercent, u"Added above the SSWB"_s, u"0.####"_s},
        F{u"HasContrib"_s, &P::HasContrib, nullptr}.NotStored(),
    };
    return fields;
}

void TDCProfitSharing::Assign(const TDCProfitSharing& aItem)
{
    if (&aItem == this)
        return;
    FMethod = aItem.FMethod;
    FFlatPercent = aItem.FFlatPercent;
    FMaxDollar = aItem.FMaxDollar;
    // A copy carries the integration too: without it a copied plan would
    // word and compute profit sharing without its wage-base rate.
    FTERProfitSharingSSIMethod = aItem.FTERProfitSharingSSIMethod;
    FSSICustomPercent = aItem.FSSICustomPercent;
    FEmployeeClasses->Clear();
    for (const TDCProfitSharingEmployerClass* item : *aItem.FEmployeeClasses)
        FEmployeeClasses->Add(item->EmployeeClass(), item->Percent());
}

bool TDCProfitSharing::HasContrib() const
{
    switch (FMethod)
    {
    case epsmFlatRate: return FFlatPercent > 0;
    case epsmEmployeeClass: return FEmployeeClasses->HasContribValue();
    default: return false;
    }
}
