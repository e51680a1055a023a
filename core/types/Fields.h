#pragma once
// Field tables: the stored, shown, printed and scripted values of a model
// class declared once. Each row names a value, how to read and write it on
// an object, its kind, its caption and its display format; the database
// adapter, the script bindings, grids, input pages and report pipelines all
// walk the same table, so a value is spelled once and not once per consumer.
//
//   // KnownIncomeAct.cpp
//   const TEnumNames<TKnownIncomeEnding>& KnownIncomeEndingNames()
//   {
//       static const TEnumNames<TKnownIncomeEnding> names{
//           {kieOwnersDeath, u"kieOwnersDeath"_s, u"Owner's death"_s},
//           {kieOwnersAge, u"kieOwnersAge"_s, u"Owner's age"_s},
//       };
//       return names;
//   }
//
//   const TFields<TKnownIncomeAct>& TKnownIncomeAct::Fields()
//   {
//       using F = TFieldRow<TKnownIncomeAct>;
//       static const TFields<TKnownIncomeAct> fields{
//           F{u"Name"_s, &TKnownIncomeAct::Name, &TKnownIncomeAct::SetName}.Column(u"Knownsavigns_Name"_s),
//           F{u"PayValue"_s, &TKnownIncomeAct::PayValue, &TKnownIncomeAct::SetPayValue, u"Pay"_s, u"$,0.00"_s},
//           F{u"EndingMethod"_s, &TKnownIncomeAct::EndingMethod, &TKnownIncomeAct::SetEndingMethod,
//             KnownIncomeEndingNames()}.Column(u"Ending_Id"_s),
//           F{u"StartDate"_s, TFieldKind::Date, &TKnownIncomeAct::StartDate, &TKnownIncomeAct::SetStartDate},
//       };
//       return fields;
//   }
//
//   TFieldValue pay = TKnownIncomeAct::Fields().Get(act, u"PayValue"_s);   // Money
//   TKnownIncomeAct::Fields().Set(act, u"PayValue"_s, TFieldValue::Money(Currency(1200)));
//
// Contract:
// - The kind follows from the value type of the getter: int Int, double
//   Double, Currency Money, bool Bool, QString String; an enumeration (or
//   an int holding ordinals) needs its TEnumNames and is an Enum. A date is
//   a double, so a Date row says so with TFieldKind::Date.
// - A getter is a const member function, a data member or any callable of
//   (const T&); a setter a member function, a data member or any callable
//   of (T&, value), or nullptr for a read-only row.
// - Set converts the value to the row's kind (TFieldValue's To...) and
//   answers false, leaving the object as it was, for a null value, a
//   read-only row or an ordinal its names do not list.
// - Names are looked up without regard to case. A row's Column is the
//   database column (its name unless given; NotStored: none).
// - The tables hold no object: make one per class, once (a function-local
//   static), and pass objects to it.
// - Consumers in lower-level code work on TFieldList and untyped objects
//   (const void*), so that their code is not a template per model class.
//
// QtCore only.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

enum class TFieldKind
{
    Int,
    Double,
    Money,
    Date,
    Bool,
    String,
    Enum
};

// The name of a kind ("Money"), for messages.
QString FieldKindName(TFieldKind aKind);

// One value of a field, or null.
class TFieldValue
{
public:
    TFieldValue() = default;   // null

    static TFieldValue Int(int aValue) { return {TFieldKind::Int, aValue}; }
    static TFieldValue Double(double aValue) { return {TFieldKind::Double, aValue}; }
    static TFieldValue Money(Currency aValue) { return {TFieldKind::Money, aValue}; }
    static TFieldValue Date(TDateTime aValue) { return {TFieldKind::Date, aValue}; }
    static TFieldValue Bool(bool aValue) { return {TFieldKind::Bool, aValue}; }
    static TFieldValue String(QString aValue) { return {TFieldKind::String, std::move(aValue)}; }
    static TFieldValue Enum(int aOrdinal) { return {TFieldKind::Enum, aOrdinal}; }
    // A value of aKind from a QVariant (an editor's or a grid's); null for an
    // invalid or null QVariant. Money from a double rounds to 1/10000.
    static TFieldValue FromVariant(TFieldKind aKind, const QVariant& aValue);

    bool IsNull() const { return std::holds_alternative<std::monostate>(FValue); }
    // The kind it was made as; meaningless for null.
    TFieldKind Kind() const { return FKind; }

    // Conversions; null gives 0, false or empty text. Int from a fraction
    // rounds half away from zero, Money from a double rounds half to even
    // to 1/10000; a Bool is 1 or 0 as a number; text reads as a number with
    // '.' (0 when it is none) and as true for "T", "Y", "1" and "True".
    int ToInt() const;
    double ToDouble() const;
    Currency ToMoney() const;
    TDateTime ToDate() const { return ToDouble(); }
    bool ToBool() const;
    // Numbers in full ("1234.5"), money with its four decimals cut to what
    // it needs ("1234.5"), dates as DateToStr, Booleans "True"/"False".
    QString ToString() const;
    // Int/Enum int, Double/Date double, Money double, Bool bool, String
    // QString, null an invalid QVariant.
    QVariant ToVariant() const;

    // The value as aKind (see the conversions above); null stays null.
    TFieldValue As(TFieldKind aKind) const;

    // Same kind and same value (null equals null).
    bool operator==(const TFieldValue& aOther) const;

private:
    using TStorage = std::variant<std::monostate, int, double, Currency, bool, QString>;
    template <class V>
    TFieldValue(TFieldKind aKind, V aValue) : FKind(aKind), FValue(std::move(aValue))
    {}

    TFieldKind FKind = TFieldKind::Int;
    TStorage FValue;
};

// One value of an enumeration: its stored ordinal, the identifier scripts
// know it by, the text a combo box shows.
struct TEnumName
{
    int Ordinal = 0;
    QString Identifier;
    QString Text;
};

// The values of an enumeration, in the order a combo box lists them.
class TEnumNameList
{
public:
    explicit TEnumNameList(std::vector<TEnumName> aNames) : FNames(std::move(aNames)) {}

    int Count() const { return static_cast<int>(FNames.size()); }
    const TEnumName& operator[](int aIndex) const { return FNames.at(static_cast<std::size_t>(aIndex)); }
    std::vector<TEnumName>::const_iterator begin() const { return FNames.begin(); }
    std::vector<TEnumName>::const_iterator end() const { return FNames.end(); }

    // The range check: is aOrdinal one of the values?
    bool Contains(int aOrdinal) const { return Find(aOrdinal) != nullptr; }
    const TEnumName* Find(int aOrdinal) const;
    // By identifier, any case; null for none.
    const TEnumName* FindIdentifier(const QString& aIdentifier) const;
    // The position of aOrdinal in the list (a combo box's index); -1 for none.
    int IndexOf(int aOrdinal) const;
    // The text of aOrdinal; the ordinal as a number for one not listed.
    QString Text(int aOrdinal) const;
    // Every text in list order (a combo box's items).
    QStringList Texts() const;

private:
    std::vector<TEnumName> FNames;
};

template <class E>
class TEnumNames : public TEnumNameList
{
    static_assert(std::is_enum_v<E>, "TEnumNames is made for an enumeration");

public:
    struct TItem
    {
        E Value;
        QString Identifier;
        QString Text;
    };

    TEnumNames(std::initializer_list<TItem> aItems) : TEnumNameList(Names(aItems)) {}

    using TEnumNameList::Contains;
    using TEnumNameList::Text;
    bool Contains(E aValue) const { return Contains(static_cast<int>(aValue)); }
    QString Text(E aValue) const { return Text(static_cast<int>(aValue)); }

private:
    static std::vector<TEnumName> Names(std::initializer_list<TItem> aItems)
    {
        std::vector<TEnumName> names;
        names.reserve(aItems.size());
        for (const TItem& item : aItems)
            names.push_back({static_cast<int>(item.Value), item.Identifier, item.Text});
        return names;
    }
};

// One row of a field table, untyped: the object is a void pointer to the
// class the table was made for.
class TFieldDef
{
public:
    using TGet = std::function<TFieldValue(const void*)>;
    using TSet = std::function<void(void*, const TFieldValue&)>;

    TFieldDef(QString aName, TFieldKind aKind, TGet aGet, TSet aSet, QString aCaption = {}, QString aFormat = {},
              std::shared_ptr<const TEnumNameList> aNames = {});

    const QString& Name() const { return FName; }
    TFieldKind Kind() const { return FKind; }
    // The caption a grid's header or an editor shows; the name when none
    // was given.
    const QString& Caption() const { return FCaption.isEmpty() ? FName : FCaption; }
    // A FormatFloat or FormatDateTime picture; empty for none.
    const QString& Format() const { return FFormat; }
    // The database column; empty when the value is not stored.
    const QString& Column() const { return FColumn; }
    bool Stored() const { return !FColumn.isEmpty(); }
    bool ReadOnly() const { return !FSet; }
    // The values of an Enum row; null for other kinds.
    const TEnumNameList* EnumNames() const { return FNames.get(); }
    // The bounds an editor keeps an entry within (a date's as days); none
    // unless the row gives them.
    bool HasRange() const { return FHasRange; }
    double Minimum() const { return FMinimum; }
    double Maximum() const { return FMaximum; }
    // The decimals a money editor keeps while editing; -1 for the editor's
    // own.
    int Decimals() const { return FDecimals; }
    // The INI key the value is kept under in a settings or plan text
    // (FieldsIni.h), and the value a missing key reads as; empty and null
    // for a value no text keeps.
    const QString& Key() const { return FKey; }
    bool HasKey() const { return !FKey.isEmpty(); }
    const TFieldValue& Default() const { return FDefault; }
    // Whether a number read under the key lies in the key's range (always,
    // without one; never for a NaN).
    bool KeyAccepts(double aValue) const { return !FHasKeyRange || (aValue >= FKeyLow && aValue <= FKeyHigh); }

    TFieldValue Get(const void* aObject) const { return FGet(aObject); }
    // See the contract above: false leaves the object as it was.
    bool Set(void* aObject, const TFieldValue& aValue) const;
    // The value as a grid or a report shows it: an Enum's text, a number or
    // date through Format (numbers in full, dates as DateToStr, without
    // one), a Bool "True"/"False".
    QString DisplayText(const void* aObject) const;

protected:
    QString FName;
    TFieldKind FKind;
    TGet FGet;
    TSet FSet;
    QString FCaption;
    QString FFormat;
    QString FColumn;
    QString FKey;
    TFieldValue FDefault;
    bool FHasKeyRange = false;
    double FKeyLow = 0;
    double FKeyHigh = 0;
    std::shared_ptr<const TEnumNameList> FNames;
    bool FHasRange = false;
    double FMinimum = 0;
    double FMaximum = 0;
    int FDecimals = -1;
};

// Which rows a comparison walks: all, or only those a table stores (a
// computed row follows the stored ones, and a value kept elsewhere does not
// make a row differ).
enum class TFieldRows
{
    All,
    Stored
};

// The rows of a table, untyped (what the adapters walk).
class TFieldList
{
public:
    TFieldList() = default;
    explicit TFieldList(std::vector<TFieldDef> aFields) : FFields(std::move(aFields)) {}

    int Count() const { return static_cast<int>(FFields.size()); }
    const TFieldDef& operator[](int aIndex) const { return FFields.at(static_cast<std::size_t>(aIndex)); }
    std::vector<TFieldDef>::const_iterator begin() const { return FFields.begin(); }
    std::vector<TFieldDef>::const_iterator end() const { return FFields.end(); }

    // By name, any case; -1 or null for none.
    int IndexOf(const QString& aName) const;
    const TFieldDef* Find(const QString& aName) const;
    // By name; raises EFieldNotFound for none.
    const TFieldDef& Field(const QString& aName) const;
    // By database column, any case; null for none.
    const TFieldDef* FindColumn(const QString& aColumn) const;
    // The rows named, in the order given: a part of the table one reader or
    // writer owns, or a stored text's own key order. Raises EFieldNotFound
    // for a name the table lacks.
    TFieldList Rows(std::initializer_list<QString> aNames) const;

    // Every row of aRows gives the same value for both objects (objects of
    // the table's class).
    bool Equal(const void* aA, const void* aB, TFieldRows aRows = TFieldRows::All) const;
    // Hands every writable row's value of aFrom to aTo's setter, in table
    // order.
    void Copy(const void* aFrom, void* aTo) const;

private:
    std::vector<TFieldDef> FFields;
};

// A name a field table does not hold (a programming fault: a consumer named
// a field that its class's table lacks).
class EFieldNotFound : public std::invalid_argument
{
public:
    explicit EFieldNotFound(const QString& aName);
};

namespace FieldsDetail {
template <class V>
constexpr bool IsPlainKind = std::is_same_v<V, int> || std::is_same_v<V, double> || std::is_same_v<V, Currency> ||
                             std::is_same_v<V, bool> || std::is_same_v<V, QString>;

template <class V>
constexpr TFieldKind KindOf()
{
    if constexpr (std::is_same_v<V, int>)
        return TFieldKind::Int;
    else if constexpr (std::is_same_v<V, double>)
        return TFieldKind::Double;
    else if constexpr (std::is_same_v<V, Currency>)
        return TFieldKind::Money;
    else if constexpr (std::is_same_v<V, bool>)
        return TFieldKind::Bool;
    else
        return TFieldKind::String;
}

// The value a row's setter receives, converted from a field value.
template <class V>
V ValueAs(const TFieldValue& aValue)
{
    if constexpr (std::is_enum_v<V>)
        return static_cast<V>(aValue.ToInt());
    else if constexpr (std::is_same_v<V, int>)
        return aValue.ToInt();
    else if constexpr (std::is_same_v<V, double>)
        return aValue.ToDouble();
    else if constexpr (std::is_same_v<V, Currency>)
        return aValue.ToMoney();
    else if constexpr (std::is_same_v<V, bool>)
        return aValue.ToBool();
    else
        return aValue.ToString();
}

template <class V>
TFieldValue FieldValueOf(TFieldKind aKind, const V& aValue)
{
    TFieldValue value;
    if constexpr (std::is_enum_v<V>)
        value = TFieldValue::Enum(static_cast<int>(aValue));
    else if constexpr (std::is_same_v<V, int>)
        value = TFieldValue::Int(aValue);
    else if constexpr (std::is_same_v<V, double>)
        value = TFieldValue::Double(aValue);
    else if constexpr (std::is_same_v<V, Currency>)
        value = TFieldValue::Money(aValue);
    else if constexpr (std::is_same_v<V, bool>)
        value = TFieldValue::Bool(aValue);
    else
        value = TFieldValue::String(aValue);
    return value.Kind() == aKind ? value : value.As(aKind);
}

template <class S, class T, class V>
concept SetterFor = std::is_null_pointer_v<S> || std::is_member_object_pointer_v<S> || std::invocable<const S&, T&, V>;

template <class T, class G>
using GetterValue = std::remove_cvref_t<std::invoke_result_t<const G&, const T&>>;

template <class T, class G>
TFieldDef::TGet MakeGet(TFieldKind aKind, G aGet)
{
    using V = GetterValue<T, G>;
    return [aKind, aGet](const void* aObject) {
        return FieldValueOf<V>(aKind, std::invoke(aGet, *static_cast<const T*>(aObject)));
    };
}

template <class T, class V, class S>
TFieldDef::TSet MakeSet(S aSet)
{
    if constexpr (std::is_null_pointer_v<S>)
        return {};
    else if constexpr (std::is_member_object_pointer_v<S>)
        return
            [aSet](void* aObject, const TFieldValue& aValue) { static_cast<T*>(aObject)->*aSet = ValueAs<V>(aValue); };
    else
        return [aSet](void* aObject, const TFieldValue& aValue) {
            std::invoke(aSet, *static_cast<T*>(aObject), ValueAs<V>(aValue));
        };
}
}   // namespace FieldsDetail

// One row of the table of T, made from typed getters and setters.
template <class T>
class TFieldRow : public TFieldDef
{
public:
    // Kind from the getter's value type (int, double, Currency, bool,
    // QString).
    template <class G, class S>
    requires std::invocable<const G&, const T&> && FieldsDetail::SetterFor<S, T, FieldsDetail::GetterValue<T, G>>
    TFieldRow(QString aName, G aGet, S aSet, QString aCaption = {}, QString aFormat = {})
        : TFieldDef(aName, Plain<G>(), FieldsDetail::MakeGet<T>(Plain<G>(), aGet),
                    FieldsDetail::MakeSet<T, FieldsDetail::GetterValue<T, G>>(aSet), std::move(aCaption),
                    std::move(aFormat))
    {}
    // A data member, read and written.
    template <class V>
    TFieldRow(QString aName, V T::*aMember, QString aCaption = {}, QString aFormat = {})
        : TFieldRow(std::move(aName), aMember, aMember, std::move(aCaption), std::move(aFormat))
    {}
    // A kind said outright: Date for a double; Int, Double or Money for a
    // number that is to be shown and stored as such.
    template <class G, class S>
    requires std::invocable<const G&, const T&> && FieldsDetail::SetterFor<S, T, FieldsDetail::GetterValue<T, G>>
    TFieldRow(QString aName, TFieldKind aKind, G aGet, S aSet, QString aCaption = {}, QString aFormat = {})
        : TFieldDef(aName, Checked<G>(aName, aKind), FieldsDetail::MakeGet<T>(aKind, aGet),
                    FieldsDetail::MakeSet<T, FieldsDetail::GetterValue<T, G>>(aSet), std::move(aCaption),
                    std::move(aFormat))
    {}
    // An enumeration (or an int holding its ordinals) with its values.
    template <class G, class S, class E>
    requires std::invocable<const G&, const T&> && FieldsDetail::SetterFor<S, T, FieldsDetail::GetterValue<T, G>>
    TFieldRow(QString aName, G aGet, S aSet, const TEnumNames<E>& aNames, QString aCaption = {}, QString aFormat = {})
        : TFieldDef(aName, TFieldKind::Enum, FieldsDetail::MakeGet<T>(TFieldKind::Enum, aGet),
                    FieldsDetail::MakeSet<T, FieldsDetail::GetterValue<T, G>>(aSet), std::move(aCaption),
                    std::move(aFormat), std::make_shared<const TEnumNameList>(aNames))
    {
        using V = FieldsDetail::GetterValue<T, G>;
        static_assert(std::is_same_v<V, E> || std::is_same_v<V, int>,
                      "an enumeration row reads its enumeration or an int");
    }

    // The database column, when it differs from the name.
    TFieldRow&& Column(QString aColumn) &&
    {
        FColumn = std::move(aColumn);
        return std::move(*this);
    }
    // A value that no table stores (computed, or kept elsewhere).
    TFieldRow&& NotStored() &&
    {
        FColumn.clear();
        return std::move(*this);
    }
    // The bounds of what an adviser may enter (a date row: dates).
    TFieldRow&& Range(double aMinimum, double aMaximum) &&
    {
        FHasRange = true;
        FMinimum = aMinimum;
        FMaximum = aMaximum;
        return std::move(*this);
    }
    // The decimals a money editor keeps while editing.
    TFieldRow&& Decimals(int aDecimals) &&
    {
        FDecimals = aDecimals;
        return std::move(*this);
    }
    // The INI key of the value and what a missing key reads as (a value
    // of the row's type: 0, 1.5, true, u"text"_s, an enumeration value).
    template <class V>
    TFieldRow&& Key(QString aKey, const V& aDefault) &&
    {
        FKey = std::move(aKey);
        FDefault = FieldsDetail::FieldValueOf<V>(FKind, aDefault);
        return std::move(*this);
    }
    // The numbers a stored text may hold under the key; one outside them
    // (a damaged text) reads as the default. Apart from the editor's Range:
    // a text may keep what no editor enters.
    TFieldRow&& KeyRange(double aLow, double aHigh) &&
    {
        FHasKeyRange = true;
        FKeyLow = aLow;
        FKeyHigh = aHigh;
        return std::move(*this);
    }

private:
    template <class G>
    static constexpr TFieldKind Plain()
    {
        using V = FieldsDetail::GetterValue<T, G>;
        static_assert(!std::is_enum_v<V>, "an enumeration row needs its TEnumNames");
        static_assert(FieldsDetail::IsPlainKind<V>, "a row reads int, double, Currency, bool or QString");
        return FieldsDetail::KindOf<V>();
    }
    // Raises std::invalid_argument for a kind the value type cannot hold.
    template <class G>
    static TFieldKind Checked(const QString& aName, TFieldKind aKind)
    {
        using V = FieldsDetail::GetterValue<T, G>;
        const bool fits =
            aKind == FieldsDetail::KindOf<V>() || (std::is_arithmetic_v<V> && !std::is_same_v<V, bool> &&
                                                   (aKind == TFieldKind::Date || aKind == TFieldKind::Double ||
                                                    aKind == TFieldKind::Int || aKind == TFieldKind::Money));
        if (!fits || aKind == TFieldKind::Enum)
            throw std::invalid_argument(
                (aName + QStringLiteral(": a row of this value type cannot be ") + FieldKindName(aKind)).toStdString());
        return aKind;
    }
};

// The field table of T.
template <class T>
class TFields : public TFieldList
{
public:
    TFields(std::initializer_list<TFieldRow<T>> aRows) : TFieldList(std::vector<TFieldDef>(aRows.begin(), aRows.end()))
    {}

    TFieldValue Get(const T& aObject, const QString& aName) const { return Field(aName).Get(&aObject); }
    bool Set(T& aObject, const QString& aName, const TFieldValue& aValue) const
    {
        return Field(aName).Set(&aObject, aValue);
    }
    QString DisplayText(const T& aObject, const QString& aName) const { return Field(aName).DisplayText(&aObject); }

    // Every row (TFieldRows::Stored: every stored row) gives the same value
    // for both.
    bool Equal(const T& aA, const T& aB, TFieldRows aRows = TFieldRows::All) const
    {
        return TFieldList::Equal(&aA, &aB, aRows);
    }
    // aTo takes every writable row's value of aFrom (read-only rows are
    // computed from the others, or not the table's to write).
    void Copy(const T& aFrom, T& aTo) const { TFieldList::Copy(&aFrom, &aTo); }
};
