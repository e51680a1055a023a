#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/PaycheckHelpers.h"

#include "core/Config.h"
#include "core/NumberRoutines.h"
#include "core/NumberedSections.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"

using namespace Qt::StringLiterals;

namespace {

QString TaxSection(int aIndex)
{
    return LocalTaxSection() + QString::number(aIndex);
}

QString DefaultTaxName(int aIndex)
{
    return aIndex == 0 ? u"Local Tax"_s : u"Local Tax #"_s + QString::number(aIndex + 1);
}

}   // namespace

const TEnumNames<TLocalTaxMethod>& LocalTaxMethodNames()
{
    static const TEnumNames<TLocalTaxMethod> names{
        {ltmNone, u"ltmNone"_s, u"None"_s},
        {ltmDollar, u"ltmDollar"_s, u"Dollar Amount"_s},
        {ltmPercentOfGross, u"ltmPercentOfGross"_s, u"Percent of Gross"_s},
        {ltmPercentOfState, u"ltmPercentOfState"_s, u"Percent of State Tax"_s},
        {ltmPercentOfFed, u"ltmPercentOfFed"_s, u"Percent of Federal Tax"_s},
        {ltmYonkersRes, u"ltmYonkersRes"_s, u"Yonkers Resident"_s},
        {ltmYonkersNonres, u"ltmYonkersNonres"_s, u"Yonkers Nonresident"_s},
        {ltmNYCRes, u"ltmNYCRes"_s, u"New York City Resident"_s},
        {ltmPercentOfStateTaxable, u"ltmPercentOfStateTaxable"_s, u"Percent of State Taxable"_s},
    };
    return names;
}

// ---------------------------------------------------------------- one tax

TEmployerLocalTax::TEmployerLocalTax(TChangeEvent aOnChanged, int aID) : FOnChanged(std::move(aOnChanged)), FID(aID) {}

const TFields<TEmployerLocalTax>& TEmployerLocalTax::Fields()
{
    using F = TFieldRow<TEmployerLocalTax>;
    using T = TEmployerLocalTax;
    static const TFields<TEmployerLocalTax> fields{
        F{u"TaxName"_s, &T::TaxName, &T::SetTaxName, u"Name"_s},
        F{u"TaxMethod"_s, &T::TaxMethod, &T::SetTaxMethod, LocalTaxMethodNames(), u"Method"_s},
        F{u"Value"_s, &T::Value, &T::SetValue, u"Value"_s, u"0.####"_s},
        F{u"RoundValue"_s, &T::RoundValue, &T::SetRoundValue, u"Round"_s},
        F{u"PromptUser"_s, &T::PromptUser, &T::SetPromptUser, u"Prompt per Client"_s},
        F{u"TaxPrompt"_s, &T::TaxPrompt, &T::SetTaxPrompt, u"Prompt"_s},
        F{u"After125"_s, &T::After125, &T::SetAfter125, u"After Section 125"_s},
        F{u"AfterTSA"_s, &T::AfterTSA, &T::SetAfterTSA, u"After Primary Plan"_s},
        F{u"After457"_s, &T::After457, &T::SetAfter457, u"After Secondary Plan"_s},
        F{u"AfterPension"_s, &T::AfterPension, &T::SetAfterPension, u"After Pension"_s},
        F{u"IncludeInStateTax"_s, &T::IncludeInStateTax, &T::SetIncludeInStateTax, u"Include in State Tax"_s},
        F{u"ID"_s, &T::ID, nullptr, u"ID"_s}.NotStored(),
    };
    return fields;
}

void TEmployerLocalTax::Assign(const TEmployerLocalTax& aLocalTax)
{
    FValue = aLocalTax.FValue;
    FTaxName = aLocalTax.FTaxName;
    FTaxMethod = aLocalTax.FTaxMethod;
    FRoundValue = aLocalTax.FRoundValue;
    FAfter125 = aLocalTax.FAfter125;
    FAfter457 = aLocalTax.FAfter457;
    FAfterPension = aLocalTax.FAfterPension;
    FAfterTSA = aLocalTax.FAfterTSA;
    FPromptUser = aLocalTax.PromptUser();
    FTaxPrompt = aLocalTax.FTaxPrompt;
    FIncludeInStateTax = aLocalTax.FIncludeInStateTax;
}

void TEmployerLocalTax::SetTaxName(const QString& aValue)
{
    if (aValue.compare(FTaxName, Qt::CaseInsensitive) == 0)
        return;
    if (FTaxPrompt.compare(FTaxName, Qt::CaseInsensitive) == 0)
        FTaxPrompt = aValue;
    FTaxName = aValue;
    NotifyChange(FOnChanged);
}

bool TEmployerLocalTax::PromptUser() const
{
    if (!FPromptUser)
        return false;
    switch (FTaxMethod)
    {
    case ltmDollar:
    case ltmPercentOfGross:
    case ltmPercentOfState:
    case ltmPercentOfFed:
    case ltmPercentOfStateTaxable: return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- the list

TEmployerLocalTaxes::TEmployerLocalTaxes(TChangeEvent aOnChanged) : FOnChanged(std::move(aOnChanged)) {}

TEmployerLocalTax* TEmployerLocalTaxes::Add()
{
    auto* tax = new TEmployerLocalTax(FOnChanged, Count());
    TObjectList<TEmployerLocalTax>::Add(tax);
    return tax;
}

void TEmployerLocalTaxes::Assign(const TEmployerLocalTaxes& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    for (int i = 0; i < aItems.Count(); ++i)
        Add()->Assign(*aItems[i]);
}

int TEmployerLocalTaxes::IndexByName(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->TaxName().compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TEmployerLocalTax* TEmployerLocalTaxes::GetPromptItems(int aIndex) const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->PromptUser() && n++ == aIndex)
            return Items(i);
    return nullptr;
}

int TEmployerLocalTaxes::ClientPromptCount() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->PromptUser())
            ++n;
    return n;
}

bool TEmployerLocalTaxes::HasLocalTaxCalcs() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->TaxMethod() != ltmNone && !Items(i)->IncludeInStateTax())
            return true;
    return false;
}

void TEmployerLocalTaxes::SaveToIni(TMemIniFile& aIni) const
{
    aIni.WriteInteger(LocalTaxSection(), u"Count"_s, Count());
    for (int i = 0; i < Count(); ++i)
    {
        const TEmployerLocalTax& tax = *Items(i);
        const QString section = TaxSection(i);
        aIni.WriteString(section, u"Name"_s, tax.TaxName());
        aIni.WriteInteger(section, u"Method"_s, static_cast<int>(tax.TaxMethod()));
        aIni.WriteFloat(section, u"Value"_s, tax.Value());
        aIni.WriteBool(section, u"Round"_s, tax.RoundValue());
        aIni.WriteBool(section, u"ShowPrompt"_s, tax.PromptUser());
        aIni.WriteString(section, u"TaxPrompt"_s, tax.TaxPrompt());
        aIni.WriteBool(section, u"After125"_s, tax.After125());
        aIni.WriteBool(section, u"AfterTSA"_s, tax.AfterTSA());
        aIni.WriteBool(section, u"After457"_s, tax.After457());
        aIni.WriteBool(section, u"AfterPension"_s, tax.AfterPension());
        aIni.WriteBool(section, u"IncludeInState"_s, tax.IncludeInStateTax());
    }
}

void TEmployerLocalTaxes::LoadFromIni(const TMemIniFile& aIni)
{
    Clear();
    // A tax whose section is missing takes the defaults, but never more
    // taxes than the text has sections.
    const int count = ReadBoundedCount(aIni, LocalTaxSection(), u"Count"_s, ciSections);
    for (int i = 0; i < count; ++i)
    {
        const QString section = TaxSection(i);
        TEmployerLocalTax& tax = *Add();
        const QString name = aIni.ReadString(section, u"Name"_s, DefaultTaxName(i));
        tax.SetTaxName(name);
        const int method = aIni.ReadInteger(section, u"Method"_s, 0);
        tax.SetTaxMethod(LocalTaxMethodNames().Contains(method) ? static_cast<TLocalTaxMethod>(method) : ltmNone);
        tax.SetValue(aIni.ReadFloat(section, u"Value"_s, 0));
        tax.SetRoundValue(aIni.ReadBool(section, u"Round"_s, false));
        tax.SetPromptUser(aIni.ReadBool(section, u"ShowPrompt"_s, true));
        tax.SetTaxPrompt(aIni.ReadString(section, u"TaxPrompt"_s, name));
        tax.SetAfter125(aIni.ReadBool(section, u"After125"_s, false));
        tax.SetAfterTSA(aIni.ReadBool(section, u"AfterTSA"_s, false));
        tax.SetAfter457(aIni.ReadBool(section, u"After457"_s, false));
        tax.SetAfterPension(aIni.ReadBool(section, u"AfterPension"_s, false));
        tax.SetIncludeInStateTax(aIni.ReadBool(section, u"IncludeInState"_s, false));
    }
}

void TEmployerLocalTaxes::SaveToStream(QIODevice& aStream) const
{
    TMemIniFile ini;
    SaveToIni(ini);
    SaveINIToStream(ini, aStream);
}

void TEmployerLocalTaxes::LoadFromStream(QIODevice& aStream)
{
    Clear();
    TMemIniFile ini;
    LoadINIFromMemoryStream(aStream, ini);
    LoadFromIni(ini);
}
