/*
 * Builds the load and save closures behind a settings table. The typed constructors bind a member
 * by reference and differ in the reader and writer they call and in what sends a stored value back
 * to its default. Plain numbers share two helpers, while the other kinds write their lambdas out.
 * TConfigFields then runs the closures in table order, so a default computed during a load sees
 * the members that earlier entries have set.
 */
#include "core/ConfigFields.h"
#include "core/types/Currency.h"
#include "core/types/IniFiles.h"

#include <cmath>

namespace {

// Money is kept to 1/10000 in 64 bits; beyond this an amount is no amount.
constexpr double CurrencyLimit = 9.0e14;

// A number read with aRead; a value outside aRange takes the default.
template <class T>
TConfigField::TLoad RangedLoad(const QString& aSection, const QString& aKey, T& aMember, TConfigDefault<T> aDefault,
                               TConfigRange<T> aRange,
                               T (TCustomIniFile::*aRead)(const QString&, const QString&, T) const)
{
    // The default is worked out once per load and serves twice, for a missing key and for a value
    // out of range. It is not range-checked itself: with a range of 1..10 and a default of 0, a
    // stored 25 gives 0.
    return [s = aSection, k = aKey, &aMember, aDefault, aRange, aRead](const TCustomIniFile& aINIFile) {
        const T fallback = aDefault(aINIFile);
        const T value = (aINIFile.*aRead)(s, k, fallback);
        aMember = aRange.Contains(value) ? value : fallback;
    };
}

template <class T>
TConfigField::TSave MemberSave(const QString& aSection, const QString& aKey, T& aMember,
                               void (TCustomIniFile::*aWrite)(const QString&, const QString&, T))
{
    // The member is read when the save runs, not when the table is built, so changes made in
    // between are written.
    return [s = aSection, k = aKey, &aMember, aWrite](TCustomIniFile& aINIFile) { (aINIFile.*aWrite)(s, k, aMember); };
}

}  // namespace

// The readers and writers keep their own copies of the section and key:
// a table copies its fields.

TConfigField::TConfigField(QString aSection, QString aKey, TLoad aLoad, TSave aSave)
    : FSection(std::move(aSection)), FKey(std::move(aKey)), FLoad(std::move(aLoad)), FSave(std::move(aSave))
{
}

TConfigField::TConfigField(QString aSection, QString aKey, bool& aMember, TConfigDefault<bool> aDefault)
    : FSection(std::move(aSection)), FKey(std::move(aKey))
{
    // The copies come from FSection and FKey because the parameters were moved from in the
    // initializer list and can no longer be relied on.
    FLoad = [s = FSection, k = FKey, &aMember, aDefault](const TCustomIniFile& aINIFile) {
        aMember = aINIFile.ReadBool(s, k, aDefault(aINIFile));
    };
    FSave = [s = FSection, k = FKey, &aMember](TCustomIniFile& aINIFile) { aINIFile.WriteBool(s, k, aMember); };
}

TConfigField::TConfigField(QString aSection, QString aKey, int& aMember, TConfigDefault<int> aDefault,
                           TConfigRange<int> aRange)
    : FSection(std::move(aSection)), FKey(std::move(aKey))
{
    FLoad = RangedLoad(FSection, FKey, aMember, aDefault, aRange, &TCustomIniFile::ReadInteger);
    FSave = MemberSave(FSection, FKey, aMember, &TCustomIniFile::WriteInteger);
}

TConfigField::TConfigField(QString aSection, QString aKey, double& aMember, TConfigDefault<double> aDefault,
                           TConfigRange<double> aRange)
    : FSection(std::move(aSection)), FKey(std::move(aKey))
{
    FLoad = RangedLoad(FSection, FKey, aMember, aDefault, aRange, &TCustomIniFile::ReadFloat);
    FSave = MemberSave(FSection, FKey, aMember, &TCustomIniFile::WriteFloat);
}

TConfigField::TConfigField(QString aSection, QString aKey, QString& aMember, TConfigDefault<QString> aDefault)
    : FSection(std::move(aSection)), FKey(std::move(aKey))
{
    FLoad = [s = FSection, k = FKey, &aMember, aDefault](const TCustomIniFile& aINIFile) {
        aMember = aINIFile.ReadString(s, k, aDefault(aINIFile));
    };
    FSave = [s = FSection, k = FKey, &aMember](TCustomIniFile& aINIFile) { aINIFile.WriteString(s, k, aMember); };
}

TConfigField::TConfigField(QString aSection, QString aKey, QByteArray& aMember)
    : FSection(std::move(aSection)), FKey(std::move(aKey))
{
    FLoad = [s = FSection, k = FKey, &aMember](const TCustomIniFile& aINIFile) {
        aMember = aINIFile.ReadBinary(s, k);
    };
    FSave = [s = FSection, k = FKey, &aMember](TCustomIniFile& aINIFile) { aINIFile.WriteBinary(s, k, aMember); };
}

TConfigField::TConfigField(QString aSection, QString aKey, Currency& aMember, TConfigDefault<Currency> aDefault)
    : FSection(std::move(aSection)), FKey(std::move(aKey))
{
    FLoad = [s = FSection, k = FKey, &aMember, aDefault](const TCustomIniFile& aINIFile) {
        const Currency fallback = aDefault(aINIFile);
        const double value = aINIFile.ReadFloat(s, k, fallback.ToDouble());
        // The limit itself is already refused. At 10000 units to one, 9.0e14 is 9.0e18 units, just
        // under the 64-bit maximum of about 9.22e18, so an accepted value cannot overflow the
        // conversion.
        aMember = std::isfinite(value) && std::fabs(value) < CurrencyLimit ? Currency(value) : fallback;
    };
    FSave = [s = FSection, k = FKey, &aMember](TCustomIniFile& aINIFile) {
        aINIFile.WriteFloat(s, k, aMember.ToDouble());
    };
}

TConfigField::TConfigField(QString aSection, QString aKey, std::function<int()> aGet, std::function<void(int)> aSet,
                           int aDefault, int aHigh)
    : FSection(std::move(aSection)), FKey(std::move(aKey))
{
    // The ordinal is tested before aSet casts it, so a stored number without an enumerator does
    // not reach the member. With aHigh 3, a stored 4 or -1 sets aDefault, which is not tested
    // itself.
    FLoad = [s = FSection, k = FKey, aSet, aDefault, aHigh](const TCustomIniFile& aINIFile) {
        const int value = aINIFile.ReadInteger(s, k, aDefault);
        aSet(value >= 0 && value <= aHigh ? value : aDefault);
    };
    FSave = [s = FSection, k = FKey, aGet](TCustomIniFile& aINIFile) { aINIFile.WriteInteger(s, k, aGet()); };
}

TConfigField TConfigField::Date(QString aSection, QString aKey, double& aMember, TConfigDefault<double> aDefault)
{
    // A date is held in a double, so the public constructor for that type would give it the float
    // reader and writer. The private constructor takes empty functions here, and the date versions
    // are filled in below.
    TConfigField field(std::move(aSection), std::move(aKey), TLoad(), TSave());
    field.FLoad = [s = field.FSection, k = field.FKey, &aMember, aDefault](const TCustomIniFile& aINIFile) {
        aMember = aINIFile.ReadDate(s, k, aDefault(aINIFile));
    };
    field.FSave = [s = field.FSection, k = field.FKey, &aMember](TCustomIniFile& aINIFile) {
        aINIFile.WriteDate(s, k, aMember);
    };
    return field;
}

TConfigField TConfigField::Custom(QString aSection, QString aKey, TLoad aLoad, TSave aSave)
{
    return TConfigField(std::move(aSection), std::move(aKey), std::move(aLoad), std::move(aSave));
}

// The table is const because only the bound members change, through the references in the
// closures.
void TConfigFields::Load(const TCustomIniFile& aINIFile) const
{
    for (const TConfigField& field : FFields)
        field.Load(aINIFile);
}

void TConfigFields::Save(TCustomIniFile& aINIFile) const
{
    for (const TConfigField& field : FFields)
        field.Save(aINIFile);
}
