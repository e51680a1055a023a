#include "paycheck/PaycheckPrompts.h"

#include "core/NumberRoutines.h"
#include "core/types/AnsiText.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"

#include <QIODevice>
#include <cmath>

using namespace Qt::StringLiterals;

// ------------------------------------------------------------ value prompts

TPaycheckValuePrompt::TPaycheckValuePrompt(TPaycheckPromptType aPPT, const QString& aPrompt, const QString& aSubPrompt,
                                           bool aBoldPrompt, bool aBoldValue)
    : FPPT(aPPT), FBoldPrompt(aBoldPrompt), FSubPrompt(aSubPrompt)
{
    // The per-scenario bold flags are set scenario by scenario by the report
    // preparation; the argument only says the row was meant to be bold.
    (void)aBoldValue;
    if (aPPT == pptIndent || aPPT == pptSubHeader)
        FIndent = aPrompt;
    else
        FPrompt = aPrompt;
    CustomColors.fill(PaycheckDefaultColor);
}

TPaycheckValuePrompt::~TPaycheckValuePrompt() = default;

const TFields<TPaycheckValuePrompt>& TPaycheckValuePrompt::Fields()
{
    using F = TFieldRow<TPaycheckValuePrompt>;
    using P = TPaycheckValuePrompt;
    auto value = [](TPaycheckIllustrationType aType) {
        return [aType](const P& aPrompt) { return aPrompt.GetValues(aType); };
    };
    static const TFields<TPaycheckValuePrompt> fields{
        F{u"Prompt"_s, &P::Prompt, nullptr, u"Prompt"_s},
        F{u"Indent"_s, &P::Indent, nullptr, u"Indent"_s},
        F{u"SubPrompt"_s, &P::SubPrompt, nullptr, u"Sub Prompt"_s},
        F{u"BoldPrompt"_s, &P::BoldPrompt, nullptr, u"Bold Prompt"_s},
        F{u"IsNotation"_s, &P::IsNotation, nullptr, u"Notation"_s},
        F{u"Italic"_s, &P::Italic, &P::SetItalic, u"Italic"_s},
        F{u"ShowBottomLine"_s, &P::ShowBottomLine, &P::SetShowBottomLine, u"Bottom Line"_s},
        F{u"CurrentValue"_s, value(pitCurrent), nullptr, u"Current"_s},
        F{u"MaximumValue"_s, value(pitMaximum), nullptr, u"Maximum"_s},
        F{u"Proposed1Value"_s, value(pitProposed1), nullptr, u"Proposed 1"_s},
        F{u"Proposed2Value"_s, value(pitProposed2), nullptr, u"Proposed 2"_s},
        F{u"WholeYearValue"_s, value(pitWholeYear), nullptr, u"Whole Year"_s},
        F{u"PartialYearValue"_s, value(pitPartialYear), nullptr, u"Partial Year"_s},
    };
    return fields;
}

TPaycheckValuePrompt* TPaycheckValuePrompts::Add(TPaycheckPromptType aPPT, const QString& aPrompt,
                                                 const QString& aSubPrompt, bool aBoldPrompt, bool aBoldValue)
{
    auto* prompt = new TPaycheckValuePrompt(aPPT, aPrompt, aSubPrompt, aBoldPrompt, aBoldValue);
    Add(prompt);
    return prompt;
}

int TPaycheckValuePrompts::SubPromptCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += Items(i)->SubPrompts().Count();
    return count;
}

// ---------------------------------------------------------- deduction items

const TFields<TPaycheckDeductItem>& TPaycheckDeductItem::Fields()
{
    using F = TFieldRow<TPaycheckDeductItem>;
    using D = TPaycheckDeductItem;
    static const TFields<TPaycheckDeductItem> fields{
        F{u"Name"_s, &D::Name, &D::SetName, u"Item"_s},
        F{u"Value"_s, &D::Value, &D::SetValue, u"Amount"_s, u"$,0.00"_s},
    };
    return fields;
}

TPaycheckDeductItem* TPaycheckDeductItems::Add(const QString& aName, Currency aValue)
{
    auto* item = new TPaycheckDeductItem(aName, aValue);
    Add(item);
    return item;
}

void TPaycheckDeductItems::Assign(const TPaycheckDeductItems& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    for (int i = 0; i < aItems.Count(); ++i)
        Add(aItems[i]->Name(), aItems[i]->Value());
}

Currency TPaycheckDeductItems::TotalValue() const
{
    Currency total;
    for (int i = 0; i < Count(); ++i)
        total += Items(i)->Value();
    return total;
}

TPaycheckDeductItem* TPaycheckDeductItems::ItemByName(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Name(), aName))
            return Items(i);
    return nullptr;
}

void TPaycheckDeductItems::AddItemsAndValues(const TPaycheckDeductItems& aItemsToAdd)
{
    // A copy first: adding a list to itself must not see its own appends.
    std::vector<std::pair<QString, Currency>> toAdd;
    for (int i = 0; i < aItemsToAdd.Count(); ++i)
        if (aItemsToAdd[i]->Value() > Currency())
            toAdd.emplace_back(aItemsToAdd[i]->Name(), aItemsToAdd[i]->Value());
    for (const auto& [name, value] : toAdd)
    {
        if (TPaycheckDeductItem* item = ItemByName(name))
            item->SetValue(item->Value() + value);
        else
            Add(name, value);
    }
}

void TPaycheckDeductItems::AddItemsWithValues(TPaycheckDeductItems& aItems) const
{
    if (&aItems == this)
        return;
    for (int i = 0; i < Count(); ++i)
    {
        const TPaycheckDeductItem* item = Items(i);
        if (item->Value() > Currency() && !aItems.ItemByName(item->Name()))
            aItems.Add(item->Name(), item->Value());
    }
}

void TPaycheckDeductItems::LoadDefaultItems(const QStringList& aItems)
{
    Clear();
    for (const QString& name : aItems)
        Add(name, Currency());
}

QByteArray TPaycheckDeductItems::SaveToText() const
{
    QString text;
    for (int i = 0; i < Count(); ++i)
    {
        const TPaycheckDeductItem* item = Items(i);
        text += EncodeINIValue(item->Name()) + u',' + FloatToStr(item->Value().ToDouble()) + u"\r\n"_s;
    }
    return StringToAnsi(text);
}

void TPaycheckDeductItems::LoadFromText(const QByteArray& aText)
{
    Clear();
    const QString text = AnsiToString(aText);
    for (const QString& rawLine : text.split(u'\n'))
    {
        QString line = rawLine;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue;
        const QString name = Trim(DecodeINIValue(line.left(comma)));
        double value = 0;
        if (!TryStrToFloat(line.mid(comma + 1), value) || !std::isfinite(value))
            value = 0;
        Add(name, Currency(value));
    }
}

void TPaycheckDeductItems::LoadFromStream(QIODevice& aStream)
{
    LoadFromText(aStream.readAll());
}

void TPaycheckDeductItems::SaveToStream(QIODevice& aStream) const
{
    aStream.write(SaveToText());
}

// ------------------------------------------------------- year-to-date values

TPaycheckYTDValues::TPaycheckYTDValues(std::function<void(TPaycheckYTDValues*)> aOnDataChanged)
    : FOnDataChanged(std::move(aOnDataChanged))
{}

const TFields<TPaycheckYTDValues>& TPaycheckYTDValues::Fields()
{
    using F = TFieldRow<TPaycheckYTDValues>;
    using Y = TPaycheckYTDValues;
    static const TFields<TPaycheckYTDValues> fields{
        F{u"CheckNo"_s, &Y::CheckNo, &Y::SetCheckNo, u"Check #"_s},
        F{u"Manual"_s, &Y::Manual, &Y::SetManual, u"Entered by Hand"_s},
        F{u"Income"_s, &Y::Income, &Y::SetIncome, u"Gross Pay"_s, u"$,0.00"_s},
        F{u"AddIncome"_s, &Y::AddIncome, &Y::SetAddIncome, u"Additional Income"_s, u"$,0.00"_s},
        F{u"Sec125"_s, &Y::Sec125, &Y::SetSec125, u"Section 125"_s, u"$,0.00"_s},
        F{u"TSA"_s, &Y::TSA, &Y::SetTSA, u"403(b)"_s, u"$,0.00"_s},
        F{u"Pension"_s, &Y::Pension, &Y::SetPension, u"Pension"_s, u"$,0.00"_s},
        F{u"Four57"_s, &Y::Four57, &Y::SetFour57, u"457"_s, u"$,0.00"_s},
        F{u"FederalTaxes"_s, &Y::FederalTaxes, &Y::SetFederalTaxes, u"Federal Taxes"_s, u"$,0.00"_s},
        F{u"StateTaxes"_s, &Y::StateTaxes, &Y::SetStateTaxes, u"State Taxes"_s, u"$,0.00"_s},
        F{u"HasYTDData"_s, &Y::HasYTDData, nullptr, u"Has Year-to-Date Data"_s},
        F{u"NetIncome"_s, &Y::NetIncome, nullptr, u"Net Income"_s, u"$,0.00"_s},
    };
    return fields;
}

void TPaycheckYTDValues::Assign(const TPaycheckYTDValues& aYTDValues)
{
    FManual = aYTDValues.FManual;
    FCheckNo = aYTDValues.FCheckNo;
    FIncome = aYTDValues.FIncome;
    FStateTaxes = aYTDValues.FStateTaxes;
    FAddincome = aYTDValues.FAddincome;
    FPension = aYTDValues.FPension;
    FFederalTaxes = aYTDValues.FFederalTaxes;
    FSec125 = aYTDValues.FSec125;
    FFour57 = aYTDValues.FFour57;
    FTSA = aYTDValues.FTSA;
}

void TPaycheckYTDValues::SetCheckNo(int aValue)
{
    if (FCheckNo == aValue)
        return;
    FCheckNo = aValue;
    DataChanged();
}

void TPaycheckYTDValues::SetManual(bool aValue)
{
    if (FManual == aValue)
        return;
    FManual = aValue;
    DataChanged();
}

void TPaycheckYTDValues::SetMoney(Currency& aField, Currency aValue)
{
    // Within a fraction of a cent counts as the same amount.
    const Currency diff = aField > aValue ? aField - aValue : aValue - aField;
    if (diff < Currency::FromRaw(100))
        return;
    aField = aValue;
    DataChanged();
}

void TPaycheckYTDValues::DataChanged()
{
    if (FOnDataChanged)
        FOnDataChanged(this);
}
