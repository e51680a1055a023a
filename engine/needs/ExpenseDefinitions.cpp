#include "engine/needs/ExpenseDefinitions.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/NumberedSections.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/needs/BadDataMsgs.h"
#include "engine/needs/CustomExpenses.h"

#include <QVariant>
#include <cmath>

namespace {

// 31 December 2199, the last date an expense may start or end on.
constexpr TDateTime LastExpenseDate = 109574;

const QString KeyCount = QStringLiteral("Count");
const QString KeyInitialized = QStringLiteral("Initialized");

QString ItemSection(const QString& aSection, int aIndex)
{
    return QStringLiteral("%1_%2").arg(aSection).arg(aIndex);
}

// December 31 of the year ten years from today.
TDateTime DefaultEndDate()
{
    return EndOfYearOfDate(IncMonth(Date(), 120));
}

// An amount in dollars as money; a value no amount can hold (NaN, beyond
// the range of money) reads as aDefault.
Currency MoneyFromFloat(double aValue, Currency aDefault)
{
    if (!std::isfinite(aValue) || std::fabs(aValue) >= 9.2e14)
        return aDefault;
    return Currency(aValue);
}

}   // namespace

// ---------------------------------------------------------------------------
// TSpecialExpenseItem

TSpecialExpenseItem::TSpecialExpenseItem(TSpecialExpenseItems* aItems)
    : FItems(aItems), FStartDate(Date()), FEndDate(DefaultEndDate())
{}

void TSpecialExpenseItem::Assign(const TSpecialExpenseItem& aItem)
{
    if (&aItem == this)
        return;
    FID = aItem.FID;
    FName = aItem.FName;
    FActive = aItem.FActive;
    FPerson = aItem.FPerson;
    FEventFreq = aItem.FEventFreq;
    FStartMethod = aItem.FStartMethod;
    FStartYears = aItem.FStartYears;
    FStartDate = aItem.FStartDate;
    FStartAge = aItem.FStartAge;
    FEndMethod = aItem.FEndMethod;
    FEndYears = aItem.FEndYears;
    FEndDate = aItem.FEndDate;
    FEndAge = aItem.FEndAge;
    FEndMonths = aItem.FEndMonths;
    FValue = aItem.FValue;
    FCOLA = aItem.FCOLA;
    FTaxable = aItem.FTaxable;
}

double TSpecialExpenseItem::StartValue() const
{
    switch (FStartMethod)
    {
    case resmAge: return FStartAge;
    case resmDate: return FStartDate;
    case resmYearsAfterRetire: return FStartYears;
    default: return 0;
    }
}

double TSpecialExpenseItem::EndValue() const
{
    switch (FEndMethod)
    {
    case seemmMonths: return FEndMonths;
    case seemNumYears: return FEndYears;
    case seemAge: return FEndAge;
    case seemDate: return FEndDate;
    default: return 0;
    }
}

void TSpecialExpenseItem::LoadFromINIFile(const QString& aSection, const TCustomIniFile& aIF,
                                          TSpecialExpenseSections aSections)
{
    if (!aSections.IsEmpty() && !aSections.Contains(sesNormal))
        return;
    const TDateTime today = Date();
    FName = aIF.ReadString(aSection, QStringLiteral("Name"), QStringLiteral("New Item"));
    FActive = aIF.ReadBool(aSection, QStringLiteral("Active"), true);
    FPerson = aIF.ReadInteger(aSection, QStringLiteral("Owner"), 0) == 1 ? csSpouse : csClient;
    FEventFreq = VarToSpecialExpenseFreq(QVariant(aIF.ReadInteger(aSection, QStringLiteral("EventFreq"), 1)));
    FStartMethod =
        VarToSpecialExpenseStartMethod(QVariant(aIF.ReadInteger(aSection, QStringLiteral("StartMethod"), 0)));
    FStartYears = aIF.ReadFloat(aSection, QStringLiteral("StartYears"), 10);
    FStartDate = aIF.ReadFloat(aSection, QStringLiteral("StartDate"), today);
    FStartAge = aIF.ReadFloat(aSection, QStringLiteral("StartAge"), 75);
    FEndMethod = VarToSpecialExpenseEndMethod(QVariant(aIF.ReadInteger(aSection, QStringLiteral("EndMethod"), 3)));
    FEndYears = aIF.ReadFloat(aSection, QStringLiteral("EndNumYears"), 10);
    FEndDate = aIF.ReadDate(aSection, QStringLiteral("EndDate"), EncodeDate(YearOf(today) + 10, 12, 31));
    FEndAge = aIF.ReadFloat(aSection, QStringLiteral("EndAge"), 80);
    FEndMonths = aIF.ReadInteger(aSection, QStringLiteral("EndNumMonths"), 60);
    FValue = MoneyFromFloat(aIF.ReadFloat(aSection, QStringLiteral("Value"), 0), Currency());
    FCOLA = aIF.ReadFloat(aSection, QStringLiteral("COLA"), 0);
    FTaxable = aIF.ReadBool(aSection, QStringLiteral("Taxable"), true);
}

void TSpecialExpenseItem::SaveToINIFile(const QString& aSection, TCustomIniFile& aIF,
                                        TSpecialExpenseSections aSections) const
{
    if (!aSections.IsEmpty() && !aSections.Contains(sesNormal))
        return;
    aIF.WriteString(aSection, QStringLiteral("Name"), FName);
    aIF.WriteBool(aSection, QStringLiteral("Active"), FActive);
    aIF.WriteInteger(aSection, QStringLiteral("Owner"), FPerson);
    aIF.WriteInteger(aSection, QStringLiteral("EventFreq"), FEventFreq);
    aIF.WriteInteger(aSection, QStringLiteral("StartMethod"), FStartMethod);
    aIF.WriteFloat(aSection, QStringLiteral("StartYears"), FStartYears);
    aIF.WriteFloat(aSection, QStringLiteral("StartDate"), FStartDate);
    aIF.WriteFloat(aSection, QStringLiteral("StartAge"), FStartAge);
    aIF.WriteInteger(aSection, QStringLiteral("EndMethod"), FEndMethod);
    aIF.WriteFloat(aSection, QStringLiteral("EndNumYears"), FEndYears);
    aIF.WriteDate(aSection, QStringLiteral("EndDate"), FEndDate);
    aIF.WriteFloat(aSection, QStringLiteral("EndAge"), FEndAge);
    aIF.WriteInteger(aSection, QStringLiteral("EndNumMonths"), FEndMonths);
    aIF.WriteFloat(aSection, QStringLiteral("Value"), FValue.ToDouble());
    aIF.WriteFloat(aSection, QStringLiteral("COLA"), FCOLA);
    aIF.WriteBool(aSection, QStringLiteral("Taxable"), FTaxable);
}

void TSpecialExpenseItem::GetErrors(bool aHasSpouse, TBadDataMsgs& aErrorMsgs) const
{
    const TDateTime today = Date();
    QStringList msgs;
    // The range tests are written so that a value that is not a number
    // (read from a damaged text) fails them too.
    auto outside = [](double aValue, double aLow, double aHigh) { return !(aValue >= aLow && aValue <= aHigh); };

    if (!aHasSpouse && (FStartMethod == resmSecondRetire || FStartMethod == resmFirstDeceased))
        msgs << QStringLiteral("Start Method requires spouse but there is no spouse.");
    switch (FStartMethod)
    {
    case resmAge:
        if (outside(FStartAge, 40, 120))
            msgs << QStringLiteral("Age (%1) for Start Method is not a valid value (should be between %2 and %3).")
                        .arg(FormatTrimmedValue(FStartAge, 2))
                        .arg(40)
                        .arg(120);
        break;
    case resmDate:
        if (outside(FStartDate, today, LastExpenseDate))
            msgs << QStringLiteral("Date (%1) for Start Method is not a valid value (should be between %2 (today) "
                                   "and %3).")
                        .arg(DateToStr(FStartDate), DateToStr(today), DateToStr(LastExpenseDate));
        break;
    case resmYearsAfterRetire:
        if (outside(FStartYears, 0, 99.99))
            msgs << QStringLiteral("Years After Retire (%1) for Start Method is not a valid value (should be between "
                                   "%2 (today) and %3).")
                        .arg(FormatTrimmedValue(FStartYears, 4))
                        .arg(0)
                        .arg(FormatTrimmedValue(99.99, 2));
        break;
    default: break;
    }

    if (!aHasSpouse &&
        (FEndMethod == seemBothLifeExpect || FEndMethod == seemSecondRetire || FEndMethod == seemFirstDeceased))
        msgs << QStringLiteral("End Method requires spouse but there is no spouse.");
    switch (FEndMethod)
    {
    case seemmMonths:
        if (FEndMonths < 1 || FEndMonths > 999)
            msgs << QStringLiteral(
                        "# of Months (%1) for End Method is not a valid value (should be between %2 and %3).")
                        .arg(FEndMonths)
                        .arg(1)
                        .arg(999);
        break;
    case seemNumYears:
        if (outside(FEndYears, 0, 99.99))
            msgs << QStringLiteral("Number of Years (%1) for End Method is not a valid value (should be between %2 "
                                   "and %3).")
                        .arg(FormatTrimmedValue(FEndYears, 4))
                        .arg(0)
                        .arg(FormatTrimmedValue(99.99, 2));
        break;
    case seemAge:
        if (outside(FEndAge, 40, 120))
            msgs << QStringLiteral("Age (%1) for End Method Method is not a valid value (should be between %2 and "
                                   "%3).")
                        .arg(FormatTrimmedValue(FEndAge, 2))
                        .arg(40)
                        .arg(120);
        break;
    case seemDate:
        if (outside(FEndDate, today, LastExpenseDate))
            msgs << QStringLiteral("Date (%1) for End Method is not a valid value (should be between %2 (today) and "
                                   "%3).")
                        .arg(DateToStr(FEndDate), DateToStr(today), DateToStr(LastExpenseDate));
        break;
    default: break;
    }

    if (msgs.isEmpty())
    {
        TRetirePersonBase* owner = nullptr;
        if (FItems)
        {
            TRetirePersonBase* client = FItems->Client();
            owner =
                (FPerson == csSpouse && client && client->HasSpouse() && FItems->Spouse()) ? FItems->Spouse() : client;
        }
        if (owner)
        {
            // A start method outside its enumeration (or dates beyond the
            // calendar) cannot be worked out: that is reported, not raised.
            try
            {
                const TDateTime start = TRetireCustomExpense::CalcStartDate(owner, FStartMethod, StartValue());
                const TDateTime end =
                    TRetireCustomExpense::CalcEndDate(owner, FEventFreq, FEndMethod, EndValue(), start);
                if (end < start)
                    msgs << QStringLiteral("The Start Date (%1) occurs after the End Date (%2).")
                                .arg(DateToStr(start), DateToStr(end));
            }
            catch (const Exception& e)
            {
                msgs << e.Message();
            }
        }
    }

    if (msgs.isEmpty())
        return;
    const QString prefix = QStringLiteral("Special Expense \"") + FName + QStringLiteral("\": ");
    // Joined by plain concatenation: a name may itself hold "%1".
    QString text;
    if (msgs.size() == 1)
        text = prefix + QLatin1Char(' ') + msgs.first();
    else
    {
        text = prefix;
        for (int i = 0; i < msgs.size(); ++i)
            text += QStringLiteral(" #") + QString::number(i + 1) + QStringLiteral(") ") + msgs[i];
    }
    aErrorMsgs.Add(bdtError, text);
}

// ---------------------------------------------------------------------------
// TSpecialExpenseItems

TSpecialExpenseItems::TSpecialExpenseItems(TRetirePersonBase* aClient, TRetirePersonBase* aSpouse)
    : FClient(aClient), FSpouse(aSpouse)
{}

TSpecialExpenseItem* TSpecialExpenseItems::Add()
{
    int id = -1;
    while (ItemByID(id))
        --id;
    auto* item = new TSpecialExpenseItem(this);
    item->SetID(id);
    TObjectList<TSpecialExpenseItem>::Add(item);
    return item;
}

void TSpecialExpenseItems::Assign(const TSpecialExpenseItems& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    for (const TSpecialExpenseItem* item : aItems)
        Add()->Assign(*item);
}

TSpecialExpenseItem* TSpecialExpenseItems::ItemByID(int aID) const
{
    for (TSpecialExpenseItem* item : *this)
        if (item->ID() == aID)
            return item;
    return nullptr;
}

int TSpecialExpenseItems::IndexOfName(const QString& aName) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (SameText(Items(i)->Name(), aName))
            return i;
    return -1;
}

QString TSpecialExpenseItems::GetNewName(const QString& aBaseName) const
{
    if (aBaseName.isEmpty())
    {
        for (int n = 1;; ++n)
        {
            const QString name = QStringLiteral("Special Expense #%1").arg(n);
            if (IndexOfName(name) < 0)
                return name;
        }
    }
    if (IndexOfName(aBaseName) < 0)
        return aBaseName;
    for (int n = 1;; ++n)
    {
        const QString name = QStringLiteral("%1 #%2").arg(aBaseName).arg(n);
        if (IndexOfName(name) < 0)
            return name;
    }
}

QString TSpecialExpenseItems::GetNewName(const QString& aBaseName, const QStringList& /*aNames*/) const
{
    return GetNewName(aBaseName);
}

void TSpecialExpenseItems::LoadFromINIFile(bool /*aCreateDefault*/, const QString& aSection, const TCustomIniFile& aIF)
{
    Clear();
    // Every item lives in a section of its own, so a damaged "Count" far
    // beyond the sections of the text reads no more items than there are
    // sections (an item whose section is missing still reads its defaults).
    const int count = ReadBoundedCount(aIF, aSection, KeyCount, ciSections);
    for (int i = 1; i <= count; ++i)
        Add()->LoadFromINIFile(ItemSection(aSection, i), aIF, TSpecialExpenseSections());

    if (IsEmpty() && !aIF.ReadBool(aSection, KeyInitialized, false))
    {
        struct TDefault
        {
            const char* Name;
            TSpecialExpenseStartMethod StartMethod;
            TSpecialExpenseEndMethod EndMethod;
            int EndMonths;
            int Value;
            double COLA;
        };
        static constexpr TDefault Defaults[] = {
            {"Nursing Home", resmAge, seemmMonths, 42, 6000, 6},
            {"LTCI", resmRetirement, seemOwnersLife, 0, 250, 2.5},
            {"Nursing Home-90 days", resmAge, seemmMonths, 3, 6000, 6},
        };
        for (const TDefault& d : Defaults)
        {
            TSpecialExpenseItem* item = Add();
            item->SetName(QString::fromLatin1(d.Name));
            item->SetStartMethod(d.StartMethod);
            if (d.StartMethod == resmAge)
                item->SetStartAge(75);
            item->SetEndMethod(d.EndMethod);
            if (d.EndMethod == seemmMonths)
                item->SetEndMonths(d.EndMonths);
            item->SetValue(Currency(d.Value));
            item->SetCOLA(d.COLA);
            item->SetActive(false);
        }
    }
}

void TSpecialExpenseItems::SaveToINIFile(const QString& aSection, TCustomIniFile& aIF) const
{
    aIF.WriteInteger(aSection, KeyCount, Count());
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINIFile(ItemSection(aSection, i + 1), aIF, TSpecialExpenseSections());
    aIF.WriteBool(aSection, KeyInitialized, true);
}

bool TSpecialExpenseItems::HasUnsavedItems() const
{
    for (const TSpecialExpenseItem* item : *this)
        if (item->ID() < 0)
            return true;
    return false;
}
