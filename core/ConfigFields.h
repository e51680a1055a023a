#pragma once
// Settings declared once. A settings class lists its stored values in one
// table, each field naming its section, its key, the member that holds it
// and the default a missing or unreadable key takes; the table's Load and
// Save walk it in order, so the order of the table is the order in which
// the keys are written. Whatever does not fit a field (registry values,
// lists, keys of earlier versions, erased sections, trace lines) is written
// after the walk in the class's LoadSettings and SaveSettings.
//
//   TConfigFields TIntCalcSetup::Fields()
//   {
//       return {
//           {Section, u"UseDates"_s, FUseDates, false},
//           {Section, u"GridDisplayType"_s, FGridDisplayType, 0},
//       };
//   }
//   void TIntCalcSetup::LoadSettings(TMemIniFile& aINIFile) { Fields().Load(aINIFile); }
//   void TIntCalcSetup::SaveSettings(TMemIniFile& aINIFile) { Fields().Save(aINIFile); }
//
// The table is made afresh for each load or save and refers to the
// object's members: it must not outlive the object. Values are read and
// written exactly as the INI file's own ReadBool, ReadInteger, ReadFloat,
// ReadString, ReadBinary and ReadDate (and their writers) do.
#include <QByteArray>
#include <QString>

#include <functional>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

class Currency;
class TCustomIniFile;

// The default of a field: a value, or a function that gives it when a load
// needs it (it is not called on saving). A function of nothing serves a
// default that depends on other values or on the program's state; a
// function of the settings text being loaded, a default taken from another
// key (the key of an earlier version that the field replaces).
template <class T>
class TConfigDefault
{
public:
    TConfigDefault(T aValue) : FValue(std::move(aValue)) {}
    template <class F, std::enable_if_t<std::is_invocable_r_v<T, F&>, int> = 0>
    TConfigDefault(F aFunction)
        : FFunction([function = std::move(aFunction)](const TCustomIniFile&) mutable { return T(function()); })
    {
    }
    template <class F, std::enable_if_t<!std::is_invocable_v<F&> &&
                                            std::is_invocable_r_v<T, F&, const TCustomIniFile&>,
                                        int> = 0>
    TConfigDefault(F aFunction) : FFunction(std::move(aFunction))
    {
    }

    T operator()(const TCustomIniFile& aINIFile) const { return FFunction ? FFunction(aINIFile) : FValue; }

private:
    T FValue{};
    std::function<T(const TCustomIniFile&)> FFunction;
};

// The values a number field accepts; a stored value outside them takes the
// default. The default range accepts everything the INI reader returns.
template <class T>
struct TConfigRange
{
    T Low = std::numeric_limits<T>::lowest();
    T High = std::numeric_limits<T>::max();
    bool Checked = false;

    TConfigRange() = default;
    TConfigRange(T aLow, T aHigh) : Low(aLow), High(aHigh), Checked(true) {}
    // False for a NaN as well.
    bool Contains(T aValue) const { return !Checked || (aValue >= Low && aValue <= High); }
};

// Any finite number (no NaN, no infinity).
inline TConfigRange<double> FiniteNumbers()
{
    return {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
}

class TConfigField
{
public:
    using TLoad = std::function<void(const TCustomIniFile&)>;
    using TSave = std::function<void(TCustomIniFile&)>;

    // A Boolean ("1"/"0"; any number other than 0 reads as true).
    TConfigField(QString aSection, QString aKey, bool& aMember, TConfigDefault<bool> aDefault);
    TConfigField(QString aSection, QString aKey, int& aMember, TConfigDefault<int> aDefault,
                 TConfigRange<int> aRange = {});
    TConfigField(QString aSection, QString aKey, double& aMember, TConfigDefault<double> aDefault,
                 TConfigRange<double> aRange = {});
    TConfigField(QString aSection, QString aKey, QString& aMember, TConfigDefault<QString> aDefault);
    // Binary bytes as hexadecimal text; a missing key reads as no bytes.
    TConfigField(QString aSection, QString aKey, QByteArray& aMember);
    // Money stored as a float; a value that is no number, or beyond what
    // Currency holds, takes the default.
    TConfigField(QString aSection, QString aKey, Currency& aMember, TConfigDefault<Currency> aDefault);
    // An enumeration stored as its ordinal; an ordinal outside 0..aHigh
    // (its last value) takes the default.
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    TConfigField(QString aSection, QString aKey, E& aMember, E aDefault, int aHigh)
        : TConfigField(std::move(aSection), std::move(aKey), [&aMember] { return static_cast<int>(aMember); },
                       [&aMember](int aValue) { aMember = static_cast<E>(aValue); }, static_cast<int>(aDefault),
                       aHigh)
    {
    }

    // A date (TDateTime) as the INI file's date text; text that is no date
    // takes the default.
    static TConfigField Date(QString aSection, QString aKey, double& aMember, TConfigDefault<double> aDefault);
    // A value of its own kind that still keeps its place in the table:
    // aLoad and aSave do the reading and writing. Either may be empty: a
    // key that is only written (a count of a list that LoadSettings reads
    // with the list) or only read.
    static TConfigField Custom(QString aSection, QString aKey, TLoad aLoad, TSave aSave);

    const QString& Section() const { return FSection; }
    const QString& Key() const { return FKey; }
    void Load(const TCustomIniFile& aINIFile) const
    {
        if (FLoad)
            FLoad(aINIFile);
    }
    void Save(TCustomIniFile& aINIFile) const
    {
        if (FSave)
            FSave(aINIFile);
    }

private:
    TConfigField(QString aSection, QString aKey, TLoad aLoad, TSave aSave);
    TConfigField(QString aSection, QString aKey, std::function<int()> aGet, std::function<void(int)> aSet,
                 int aDefault, int aHigh);

    QString FSection;
    QString FKey;
    TLoad FLoad;
    TSave FSave;
};

// The table of a settings class.
class TConfigFields
{
public:
    TConfigFields(std::initializer_list<TConfigField> aFields) : FFields(aFields) {}

    // Reads every field in table order (a field's computed default may use
    // the fields before it).
    void Load(const TCustomIniFile& aINIFile) const;
    // Writes every field in table order.
    void Save(TCustomIniFile& aINIFile) const;

    int Count() const { return static_cast<int>(FFields.size()); }
    const TConfigField& operator[](int aIndex) const { return FFields.at(static_cast<std::size_t>(aIndex)); }
    std::vector<TConfigField>::const_iterator begin() const { return FFields.begin(); }
    std::vector<TConfigField>::const_iterator end() const { return FFields.end(); }

private:
    std::vector<TConfigField> FFields;
};
