#pragma once
// The local taxes an employer withholds: a name, a method (dollars per
// check, a percent of gross, state or federal tax, or the Yonkers and New
// York City rules the paycheck knows), the deductions taken out of the base
// first, and whether the value is asked for per client. The list travels in
// the employer row as an INI text:
//
//   [LocalTax]            Count=2
//   [LocalTax0] ...       Name, Method, Value, Round, ShowPrompt, TaxPrompt,
//   [LocalTax1] ...       After125, AfterTSA, After457, AfterPension,
//                         IncludeInState (Booleans "1"/"0")
//
// A missing section or key reads as its default ("Local Tax", "Local Tax #2"
// ..., method none), so a damaged text loses nothing it still holds and
// never fails. Setters fire the list's change event only on a real change.
// QtCore only.
#include "core/types/ObjectList.h"

#include <QString>
#include <functional>

class QIODevice;
class TMemIniFile;
template <class T>
class TFields;
template <class E>
class TEnumNames;

// How a local tax is computed (stored ordinals).
enum TLocalTaxMethod
{
    ltmNone = 0,
    ltmDollar = 1,
    ltmPercentOfGross = 2,
    ltmPercentOfState = 3,
    ltmPercentOfFed = 4,
    ltmYonkersRes = 5,
    ltmYonkersNonres = 6,
    ltmNYCRes = 7,
    ltmPercentOfStateTaxable = 8
};
const TEnumNames<TLocalTaxMethod>& LocalTaxMethodNames();

class TEmployerLocalTax
{
public:
    using TChangeEvent = std::function<void()>;

    TEmployerLocalTax(TChangeEvent aOnChanged, int aID);

    static const TFields<TEmployerLocalTax>& Fields();

    // Every value but the ID; the effective PromptUser is copied. Fires
    // nothing.
    void Assign(const TEmployerLocalTax& aLocalTax);

    // Dollars per check for ltmDollar, else a percent.
    double Value() const { return FValue; }
    void SetValue(double aValue);
    QString TaxName() const { return FTaxName; }
    // Ignores a name equal to the old one but for letter case; a prompt that
    // was the old name (any case) follows the new name.
    void SetTaxName(const QString& aValue);
    TLocalTaxMethod TaxMethod() const { return FTaxMethod; }
    void SetTaxMethod(TLocalTaxMethod aValue);
    bool RoundValue() const { return FRoundValue; }
    void SetRoundValue(bool aValue);
    bool After125() const { return FAfter125; }
    void SetAfter125(bool aValue);
    bool After457() const { return FAfter457; }
    void SetAfter457(bool aValue);
    bool AfterPension() const { return FAfterPension; }
    void SetAfterPension(bool aValue);
    bool AfterTSA() const { return FAfterTSA; }
    void SetAfterTSA(bool aValue);
    // The stored flag, and only for the methods whose value a client can
    // have (never none, Yonkers or New York City).
    bool PromptUser() const;
    bool StoredPromptUser() const { return FPromptUser; }
    void SetPromptUser(bool aValue);
    int ID() const { return FID; }
    bool IncludeInStateTax() const { return FIncludeInStateTax; }
    void SetIncludeInStateTax(bool aValue);
    QString TaxPrompt() const { return FTaxPrompt; }
    void SetTaxPrompt(const QString& aValue);
    bool EditDollarValue() const { return FTaxMethod == ltmDollar; }

private:
    void Changed() const;

    double FValue = 0;
    QString FTaxName;
    TLocalTaxMethod FTaxMethod = ltmNone;
    bool FRoundValue = false;
    bool FAfter125 = false;
    bool FAfter457 = false;
    bool FAfterPension = false;
    bool FAfterTSA = false;
    bool FPromptUser = false;
    TChangeEvent FOnChanged;
    int FID = 0;
    bool FIncludeInStateTax = false;
    QString FTaxPrompt;
};

class TEmployerLocalTaxes : public TObjectList<TEmployerLocalTax>
{
public:
    using TChangeEvent = TEmployerLocalTax::TChangeEvent;

    explicit TEmployerLocalTaxes(TChangeEvent aOnChanged = {});

    // A new tax at the end whose ID is the count before adding.
    TEmployerLocalTax* Add();
    // Clears the list and adds a copy of each item.
    void Assign(const TEmployerLocalTaxes& aItems);
    // The first tax named aName ignoring case; -1 when none.
    int IndexByName(const QString& aName) const;
    // The aIndex-th tax (from 0) whose PromptUser reads true; null when
    // there are fewer.
    TEmployerLocalTax* GetPromptItems(int aIndex) const;
    bool HasClientPrompts() const { return ClientPromptCount() > 0; }
    int ClientPromptCount() const;
    // Some tax is computed (a method) and kept apart from the state tax.
    bool HasLocalTaxCalcs() const;

    // The INI text above, written at the stream's position.
    void SaveToStream(QIODevice& aStream) const;
    // Clears the list, then reads the INI text from the stream's position.
    void LoadFromStream(QIODevice& aStream);
    // The same through an INI object, for callers that hold the text.
    void SaveToIni(TMemIniFile& aIni) const;
    void LoadFromIni(const TMemIniFile& aIni);

private:
    TChangeEvent FOnChanged;
};
