#pragma once
// Field-table rows over the engine's own accessors, for tables of classes
// whose getters bring the object up to date before they answer (so they
// are not const) or keep a value as a Word or an enumeration.
//
//   F{u"RetireDate"_s, TFieldKind::Date, field_access::Fresh<&P::RetireDate>, nullptr}
//   F{u"BirthYear"_s, field_access::AsInt<&P::BirthYear>, nullptr}
//   F{u"RaiseMethod"_s, field_access::AsInt<&P::RaiseMethod>,
//     field_access::FromInt<&P::SetRaiseMethod, prrmWaitUntilDate>}
//
// The enumerations' names live above the engine, so their rows are Int rows
// of the ordinal; FromInt refuses an ordinal outside 0 .. aLast with
// ERangeError "Invalid property value" before anything is stored.
#include "core/types/Exception.h"

#include <QString>

#include <type_traits>

namespace field_access {

template <class M>
struct Member;
template <class C, class R>
struct Member<R (C::*)()>
{
    using Class = C;
};
template <class C, class R>
struct Member<R (C::*)() const>
{
    using Class = C;
};
template <class C, class A>
struct Member<void (C::*)(A)>
{
    using Class = C;
    using Arg = std::remove_cvref_t<A>;
};

template <auto aMember>
using ClassOf = typename Member<decltype(aMember)>::Class;

// Reads through a getter that may recalculate the object first.
template <auto aGetter>
inline constexpr auto Fresh =
    [](const ClassOf<aGetter>& aObject) { return (const_cast<ClassOf<aGetter>&>(aObject).*aGetter)(); };

// Reads a Word or an enumeration as an int.
template <auto aGetter>
inline constexpr auto AsInt = [](const ClassOf<aGetter>& aObject) {
    return static_cast<int>((const_cast<ClassOf<aGetter>&>(aObject).*aGetter)());
};

[[noreturn]] inline void InvalidValue()
{
    throw ERangeError(QStringLiteral("Invalid property value"));
}

// Writes an int through a setter of a Word or an enumeration, refusing a
// value outside 0 .. aLast.
template <auto aSetter, int aLast = 65535>
inline constexpr auto FromInt = [](ClassOf<aSetter>& aObject, int aValue) {
    if (aValue < 0 || aValue > aLast)
        InvalidValue();
    (aObject.*aSetter)(static_cast<typename Member<decltype(aSetter)>::Arg>(aValue));
};

}   // namespace field_access
