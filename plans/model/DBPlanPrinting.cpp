#include "plans/model/DBPlanPrinting.h"

#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "plans/model/DBPlanOptions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

void CheckRange(int aValue, int aHigh, const QString& aWhat)
{
    if (aValue < 0 || aValue > aHigh)
        throw EPensionRangeException(
            u"%1 %2 is out of range [0--%3]"_s.arg(aWhat, QString::number(aValue), QString::number(aHigh)));
}

void CheckTermType(int aTermType)
{
    CheckRange(aTermType, dbptAgeYOSRequirement, u"Term type"_s);
}

}   // namespace

// ============================================================ print items

QString DBPrintItemName(TDBPrintItem aItem)
{
    static const char* const names[] = {"Calculation Header",
                                        "Primary Option Formula",
                                        "FAS",
                                        "Percent Crediting",
                                        "COLA Header",
                                        "COLA Descript",
                                        "Retire Eligibility",
                                        "Normal Retire",
                                        "Early Retire",
                                        "Payout Options",
                                        "Payout Preamble",
                                        "Option Descriptions",
                                        "Contributions",
                                        "Employee Contributions",
                                        "Employer Contributions"};
    static_assert(std::size(names) == DB_PRINT_ITEM_COUNT);
    CheckRange(aItem, DB_PRINT_ITEM_COUNT - 1, u"Print item"_s);
    return QString::fromLatin1(names[aItem]);
}

void TDBPrintItemCfg::Assign(const TDBPrintItemCfg& aItem)
{
    PrintOption = aItem.PrintOption;
    CustomText = aItem.CustomText;
}

const TFields<TDBPrintItemCfg>& TDBPrintItemCfg::Fields()
{
    using F = TFieldRow<TDBPrintItemCfg>;
    using A = TDBPrintItemCfg;
    static const TFields<TDBPrintItemCfg> fields{
        F{u"PrintOption"_s, &A::PrintOption, &A::PrintOption, DBPrintItemOptionNames(), u"Print Option"_s}.NotStored(),
        F{u"CustomText"_s, &A::CustomText, u"Custom Text"_s}.NotStored(),
    };
    return fields;
}

const TFields<TDBPrintingCustomItem>& TDBPrintingCustomItem::Fields()
{
    using F = TFieldRow<TDBPrintingCustomItem>;
    using A = TDBPrintingCustomItem;
    static const TFields<TDBPrintingCustomItem> fields{
        F{u"ID"_s, &A::ID, u"ID"_s}.NotStored(),
        F{u"ItemType"_s, &A::ItemType, &A::ItemType, PensionCustomItemTypeNames(), u"Item Type"_s}.NotStored(),
        F{u"Text"_s, &A::Text, u"Text"_s}.NotStored(),
        F{u"Indent"_s, &A::Indent, u"Indent"_s}.NotStored(),
    };
    return fields;
}

TDBPrintingCustomItem* TDBPrintingCustomItems::Add(TPensionCustomItemType aItemType, int aIndent, const QString& aText)
{
    auto* item = new TDBPrintingCustomItem(aItemType, aIndent, aText);
    TObjectList<TDBPrintingCustomItem>::Add(item);
    return item;
}

TDBPrintingCustomItem* TDBPrintingCustomItems::ByID(int aID) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->ID == aID)
            return Items(i);
    return nullptr;
}

bool TDBPrintingCustomItems::ItemExists(TPensionCustomItemType aItemType, const QString& aText) const
{
    for (TDBPrintingCustomItem* item : *this)
        if (item->ItemType == aItemType && item->Text == aText)
            return true;
    return false;
}

void TDBPrintingCustomItems::Assign(const TDBPrintingCustomItems& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    for (TDBPrintingCustomItem* source : aItems)
        Add(source->ItemType, source->Indent, source->Text)->ID = source->ID;
}

TDBPrintItemCfg& TDBPrintingCfg::Items(int aItem)
{
    CheckRange(aItem, DB_PRINT_ITEM_COUNT - 1, u"Print item"_s);
    return FItems[static_cast<std::size_t>(aItem)];
}

const TDBPrintItemCfg& TDBPrintingCfg::Items(int aItem) const
{
    CheckRange(aItem, DB_PRINT_ITEM_COUNT - 1, u"Print item"_s);
    return FItems[static_cast<std::size_t>(aItem)];
}

void TDBPrintingCfg::Assign(const TDBPrintingCfg& aPrintCfg)
{
    if (&aPrintCfg == this)
        return;
    Active = aPrintCfg.Active;
    for (std::size_t i = 0; i < FItems.size(); ++i)
        FItems[i].Assign(aPrintCfg.FItems[i]);
    CustomItems.Assign(aPrintCfg.CustomItems);
}

const TFields<TDBPrintingCfg>& TDBPrintingCfg::Fields()
{
    using F = TFieldRow<TDBPrintingCfg>;
    using A = TDBPrintingCfg;
    static const TFields<TDBPrintingCfg> fields{
        F{u"Active"_s, &A::Active, u"Active"_s}.NotStored(),
    };
    return fields;
}

// ================================================================== terms

QString DBTermDefaultName(int aTermType)
{
    CheckTermType(aTermType);
    return DBPlanTerminologyNames().Text(aTermType);
}

QString DBTermDefaultAbbr(int aTermType)
{
    CheckTermType(aTermType);
    switch (aTermType)
    {
    case dbptFAS: return u"FAS"_s;
    case dbptCOLA: return u"COLA"_s;
    default: return QString();
    }
}

TDBTerm::TDBTerm(TDBPlanTerminology aTermType, const QString& aTerm, const QString& aAbbr)
    : NewTerm(aTerm), NewAbbr(aAbbr), TermType(aTermType)
{
    CheckTermType(aTermType);
}

QString TDBTerm::DefaultName() const
{
    return DBTermDefaultName(TermType);
}

QString TDBTerm::DefaultAbbr() const
{
    return DBTermDefaultAbbr(TermType);
}

const TFields<TDBTerm>& TDBTerm::Fields()
{
    using F = TFieldRow<TDBTerm>;
    using A = TDBTerm;
    static const TFields<TDBTerm> fields{
        F{u"NewTerm"_s, &A::NewTerm, u"Term"_s}.NotStored(),
        F{u"NewAbbr"_s, &A::NewAbbr, u"Abbreviation"_s}.NotStored(),
        F{u"TermType"_s, &A::TermType, &A::TermType, DBPlanTerminologyNames(), u"Term Type"_s}.NotStored(),
        F{u"DefaultName"_s, &A::DefaultName, nullptr, u"Default Name"_s}.NotStored(),
        F{u"DefaultAbbr"_s, &A::DefaultAbbr, nullptr, u"Default Abbreviation"_s}.NotStored(),
        F{u"HasAbbr"_s, &A::HasAbbr, nullptr, u"Has Abbreviation"_s}.NotStored(),
    };
    return fields;
}

TDBTerm* TDBTerms::Add(TDBPlanTerminology aTermType, const QString& aTerm, const QString& aAbbr)
{
    auto* term = new TDBTerm(aTermType, aTerm, aAbbr);
    TObjectList<TDBTerm>::Add(term);
    return term;
}

TDBTerm* TDBTerms::GetByType(TDBPlanTerminology aTermType) const
{
    for (TDBTerm* term : *this)
        if (term->TermType == aTermType)
            return term;
    return nullptr;
}

void TDBTerms::Assign(const TDBTerms& aTerms)
{
    if (&aTerms == this)
        return;
    Clear();
    for (TDBTerm* term : aTerms)
        Add(term->TermType, term->NewTerm, term->NewAbbr);
}

QString TDBTerms::Term(int aTermType) const
{
    const QString standard = DBTermDefaultName(aTermType);
    const TDBTerm* own = GetByType(static_cast<TDBPlanTerminology>(aTermType));
    if (own && !own->NewTerm.isEmpty())
        return own->NewTerm;
    if (aTermType == dbptPrimaryOption)
        return FPlan ? FPlan->PrimaryOptionShortName() : QString();
    return standard;
}

QString TDBTerms::TermAbbr(int aTermType) const
{
    const QString standard = DBTermDefaultAbbr(aTermType);
    if (standard.isEmpty())
        return Term(aTermType);
    const TDBTerm* own = GetByType(static_cast<TDBPlanTerminology>(aTermType));
    // An own term without any word of its own prints the standard
    // abbreviation rather than nothing.
    if (own && !own->NewAbbr.isEmpty())
        return own->NewAbbr;
    if (own && !own->NewTerm.isEmpty())
        return own->NewTerm;
    return standard;
}
