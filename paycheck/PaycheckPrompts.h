#pragma once
// Three small value types of the paycheck model:
// - TPaycheckValuePrompt(s): one printable row of the paycheck and Form 1040
//   reports, a caption and one value text per paycheck scenario;
// - TPaycheckDeductItem(s): named amounts that make up an itemized deduction
//   (the section 125 items and the after-tax items of a paycheck), with
//   their text format for the database;
// - TPaycheckYTDValues: a person's year-to-date paycheck figures.
//
//   TPaycheckDeductItems items;
//   items.Add(u"Dental"_s, Currency(12.5));
//   QByteArray text = items.SaveToText();   // "Dental,12.5\r\n"
//   items.LoadFromText(text);
//
// Contract:
// - The deduction text is ANSI (windows-1252), one "name,value" line per
//   item ended by CR LF; names are INI-encoded so a comma or a space in a
//   name survives. Loading skips a line without a comma and reads a value
//   that does not parse as 0; it never throws.
// - TPaycheckYTDValues raises its change event only on a real change (a
//   cent or more for amounts).
//
// QtCore only.
#include "core/types/Currency.h"
#include "core/types/ObjectList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

class QIODevice;
template <class T>
class TFields;

// The six paycheck scenarios; paychecks, returns and report columns are
// indexed by it (stored ordinals).
enum TPaycheckIllustrationType
{
    pitCurrent = 0,
    pitMaximum = 1,
    pitProposed1 = 2,
    pitProposed2 = 3,
    pitWholeYear = 4,
    pitPartialYear = 5
};
inline constexpr int PaycheckIllustrationTypeCount = 6;

enum TPaycheckPromptType
{
    pptHeader = 0,
    pptNormal = 1,
    pptIndent = 2,
    pptSubHeader = 3
};

enum TPaycehckSubPromptType
{
    psptHeader = 0,
    psptValue = 1,
    psptFooter = 2
};

// A report colour as 0x00BBGGRR; the default means "no colour of its own".
using TPaycheckColor = std::uint32_t;
inline constexpr TPaycheckColor PaycheckDefaultColor = 0x1FFFFFFF;

class TPaycheckSubPrompt
{
public:
    TPaycheckSubPrompt(int aIndent, TPaycehckSubPromptType aType, const QString& aPrompt, const QString& aValue)
        : FIndent(aIndent), FPaycheckSubPromptType(aType), FPrompt(aPrompt), FValue(aValue)
    {}
    int Indent() const { return FIndent; }
    TPaycehckSubPromptType PromptType() const { return FPaycheckSubPromptType; }
    const QString& Prompt() const { return FPrompt; }
    const QString& Value() const { return FValue; }

private:
    int FIndent;
    TPaycehckSubPromptType FPaycheckSubPromptType;
    QString FPrompt;
    QString FValue;
};

class TPaycheckSubPrompts : public TObjectList<TPaycheckSubPrompt>
{};

class TPaycheckValuePrompt
{
public:
    // The caption goes to Prompt for pptHeader and pptNormal, to Indent for
    // pptIndent and pptSubHeader.
    TPaycheckValuePrompt(TPaycheckPromptType aPPT, const QString& aPrompt, const QString& aSubPrompt, bool aBoldPrompt,
                         bool aBoldValue);
    ~TPaycheckValuePrompt();
    TPaycheckValuePrompt(const TPaycheckValuePrompt&) = delete;
    TPaycheckValuePrompt& operator=(const TPaycheckValuePrompt&) = delete;

    static const TFields<TPaycheckValuePrompt>& Fields();

    TPaycheckPromptType PPT() const { return FPPT; }
    const QString& Prompt() const { return FPrompt; }
    const QString& Indent() const { return FIndent; }
    const QString& SubPrompt() const { return FSubPrompt; }
    bool BoldPrompt() const { return FBoldPrompt; }
    bool IsNotation() const { return FIsNotation; }
    TPaycheckSubPrompts& SubPrompts() { return FSubPrompts; }
    const TPaycheckSubPrompts& SubPrompts() const { return FSubPrompts; }
    bool IsHeader() const { return FPPT == pptHeader; }
    bool IsNormalPrompt() const { return FPPT == pptNormal; }
    bool IsIndentPrompt() const { return FPPT == pptIndent; }
    bool IsSubHeader() const { return FPPT == pptSubHeader; }

    bool Italic() const { return FItalic; }
    void SetItalic(bool aValue) { FItalic = aValue; }
    bool ShowBottomLine() const { return FShowBottomLine; }
    void SetShowBottomLine(bool aValue) { FShowBottomLine = aValue; }

    // Per scenario; plain stores.
    QString GetValues(TPaycheckIllustrationType aType) const { return FValues[aType]; }
    void SetValues(TPaycheckIllustrationType aType, const QString& aValue) { FValues[aType] = aValue; }
    bool GetValueBold(TPaycheckIllustrationType aType) const { return FValueBold[aType]; }
    void SetValueBold(TPaycheckIllustrationType aType, bool aValue) { FValueBold[aType] = aValue; }
    TPaycheckColor GetCustomColors(TPaycheckIllustrationType aType) const { return CustomColors[aType]; }
    void SetCustomColors(TPaycheckIllustrationType aType, TPaycheckColor aValue) { CustomColors[aType] = aValue; }

    // The colour per scenario that the report reads.
    std::array<TPaycheckColor, PaycheckIllustrationTypeCount> CustomColors;

private:
    TPaycheckPromptType FPPT;
    bool FBoldPrompt;
    QString FIndent;
    QString FSubPrompt;
    QString FPrompt;
    TPaycheckSubPrompts FSubPrompts;
    bool FIsNotation = false;
    bool FShowBottomLine = true;
    bool FItalic = false;
    std::array<QString, PaycheckIllustrationTypeCount> FValues;
    std::array<bool, PaycheckIllustrationTypeCount> FValueBold{};
};

class TPaycheckValuePrompts : public TObjectList<TPaycheckValuePrompt>
{
public:
    using TObjectList<TPaycheckValuePrompt>::Add;
    TPaycheckValuePrompt* Add(TPaycheckPromptType aPPT, const QString& aPrompt, const QString& aSubPrompt,
                              bool aBoldPrompt, bool aBoldValue);
    // Sub prompts of all prompts together.
    int SubPromptCount() const;
};

class TPaycheckDeductItem
{
public:
    TPaycheckDeductItem() = default;
    TPaycheckDeductItem(const QString& aName, Currency aValue) : FName(aName), FValue(aValue) {}

    static const TFields<TPaycheckDeductItem>& Fields();

    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    Currency Value() const { return FValue; }
    void SetValue(Currency aValue) { FValue = aValue; }

private:
    QString FName;
    Currency FValue;
};

class TPaycheckDeductItems : public TObjectList<TPaycheckDeductItem>
{
public:
    using TObjectList<TPaycheckDeductItem>::Add;
    TPaycheckDeductItem* Add(const QString& aName, Currency aValue);

    // Copies of aItems' items.
    void Assign(const TPaycheckDeductItems& aItems);
    Currency TotalValue() const;
    // The first item of that name (any case), or none.
    TPaycheckDeductItem* ItemByName(const QString& aName) const;
    // aItemsToAdd's items above zero: added to the item of the same name, or
    // appended.
    void AddItemsAndValues(const TPaycheckDeductItems& aItemsToAdd);
    // This list's items above zero that aItems lacks: appended to aItems.
    void AddItemsWithValues(TPaycheckDeductItems& aItems) const;
    // One item of value 0 per name.
    void LoadDefaultItems(const QStringList& aItems);

    // The text format (ANSI, CR LF lines "name,value").
    void LoadFromStream(QIODevice& aStream);
    void SaveToStream(QIODevice& aStream) const;
    void LoadFromText(const QByteArray& aText);
    QByteArray SaveToText() const;
};

class TPaycheckYTDValues
{
public:
    explicit TPaycheckYTDValues(std::function<void(TPaycheckYTDValues*)> aOnDataChanged = {});

    static const TFields<TPaycheckYTDValues>& Fields();

    // Copies every value without an event.
    void Assign(const TPaycheckYTDValues& aYTDValues);

    int CheckNo() const { return FCheckNo; }
    void SetCheckNo(int aValue);
    bool Manual() const { return FManual; }
    void SetManual(bool aValue);
    Currency Income() const { return FIncome; }
    void SetIncome(Currency aValue) { SetMoney(FIncome, aValue); }
    Currency AddIncome() const { return FAddincome; }
    void SetAddIncome(Currency aValue) { SetMoney(FAddincome, aValue); }
    Currency Sec125() const { return FSec125; }
    void SetSec125(Currency aValue) { SetMoney(FSec125, aValue); }
    Currency TSA() const { return FTSA; }
    void SetTSA(Currency aValue) { SetMoney(FTSA, aValue); }
    Currency Pension() const { return FPension; }
    void SetPension(Currency aValue) { SetMoney(FPension, aValue); }
    Currency Four57() const { return FFour57; }
    void SetFour57(Currency aValue) { SetMoney(FFour57, aValue); }
    Currency FederalTaxes() const { return FFederalTaxes; }
    void SetFederalTaxes(Currency aValue) { SetMoney(FFederalTaxes, aValue); }
    Currency StateTaxes() const { return FStateTaxes; }
    void SetStateTaxes(Currency aValue) { SetMoney(FStateTaxes, aValue); }

    bool HasYTDData() const { return FCheckNo > 0; }
    // Pay less the pre-tax deductions; taxes do not enter.
    Currency NetIncome() const { return FIncome + FAddincome - FSec125 - FTSA - FFour57 - FPension; }

private:
    void SetMoney(Currency& aField, Currency aValue);
    void DataChanged();

    std::function<void(TPaycheckYTDValues*)> FOnDataChanged;
    bool FManual = false;
    int FCheckNo = 0;
    Currency FIncome;
    Currency FStateTaxes;
    Currency FAddincome;
    Currency FPension;
    Currency FFederalTaxes;
    Currency FSec125;
    Currency FFour57;
    Currency FTSA;
};
