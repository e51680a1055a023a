#pragma once
// The parameters of a page-note variable. A variable reference in a note is
// a name with optional parameters in angle brackets, such as
// "<a>PlanName<'s>": Parse strips the parameters off and returns the name,
// remembering for each whether it stood before the name or after it; once
// the value is known, AddParams puts an indefinite article in front ("a" /
// "an") or a possessive ending behind ("’s" / "’"), and FormattedPercent
// formats a percentage with the decimals a "d:N" parameter asks for.
//
//     TVariableParameters params;
//     const QString name = params.Parse(u"<a>Person<'s>"_s);   // "Person"
//     params.AddParams(u"Ellen"_s);                           // "an Ellen’s"
//
// Parameters of other names stay in the list and change nothing. Nothing
// here fails: an unclosed "<" ends the parsing. Window thread only.
#include <QString>

#include <memory>
#include <vector>

enum TVariablePos { vpBefore = 0, vpAfter = 1 };

class TVariableParameter
{
public:
    TVariableParameter(TVariablePos aPos, const QString& aParam, int aValue)
        : FParam(aParam), FPosition(aPos), FValue(aValue)
    {}

    // The name as written; compared ignoring case.
    const QString& Param() const { return FParam; }
    TVariablePos Position() const { return FPosition; }
    // The number after a colon: 0 without a colon, -1 when it is no whole
    // number.
    int Value() const { return FValue; }

private:
    QString FParam;
    TVariablePos FPosition;
    int FValue;
};

class TVariableParameters
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TVariableParameter& operator[](int aIndex) const { return *FItems.at(static_cast<std::size_t>(aIndex)); }
    void Clear() { FItems.clear(); }

    // "d:1" gives the name "d" and the value 1, "d:x" the value -1; a colon
    // in the first place is part of the name (":5", value 0).
    TVariableParameter& Add(TVariablePos aPos, const QString& aParam);
    // Empties the list, takes every "<param>" out of aText and returns the
    // rest. A group whose "<" is the text's first character (as it stands
    // when the group is reached) is vpBefore, any other vpAfter.
    QString Parse(const QString& aText);
    // aText with the article and possessive parameters applied, visited
    // from the last to the first: a vpBefore piece goes in front, a vpAfter
    // piece behind. Both are decided on aText itself.
    QString AddParams(const QString& aText) const;
    // aPercent with the decimals of the last "d" parameter (aNumDecimals
    // without one, or when its number is not a whole number of 0 or more),
    // trailing zeros dropped, then "%". With an "a" parameter the article
    // goes in front ("an" for eleven, eighteen and numbers read with an
    // eight first) and that parameter is consumed, so that a later
    // AddParams adds no second one.
    QString FormattedPercent(double aPercent, int aNumDecimals);

private:
    // The last parameter of that name, ignoring case; -1 when none.
    int LastIndexOf(const QString& aName) const;

    std::vector<std::unique_ptr<TVariableParameter>> FItems;
};
