#pragma once
// The note tags of the Gap Analysis result pages. A page note holds tags
// written as a name between two '%' signs, optionally with parameters in
// angle brackets ("%<a>PlanName%", "%InflationRate<d:1>%"); each tag is
// replaced by its value for one person of the case, shaped by its
// parameters (TVariableParameters).
//
//     const QString text = ExpandTextTags(note, [&](const QString& aTag, TVariableParameters& aParams) {
//         return ProcessTextTags(master, calcs, *calcs.Client(), aTag, aParams);
//     });
//
// A page that answers tags of its own answers them first and hands every
// other tag to ProcessTextTags. A tag that does not apply to the person's
// plan gives a "Tag Error #..." text and an unknown tag "Unknown Tag<name>";
// nothing throws. Window thread only.
#include <QString>

#include <functional>

class TRetireCalcs;
class TRetirePersonBase;
class TVariableParameters;
class TdmMaster;

// The value of one base tag (the name without '%' and parameters, any case)
// for aPerson of aCalcs. aMaster gives the names and pronouns of the loaded
// client; without one the person is "the client" or "the spouse". The
// article and possessive parameters are applied by the caller (AddParams);
// InflationRate consumes the article itself.
QString ProcessTextTags(TdmMaster* aMaster, TRetireCalcs& aCalcs, TRetirePersonBase& aPerson, const QString& aTag,
                        TVariableParameters& aParams);

// Answers one tag; aParams holds its parameters.
using TTextTagValue = std::function<QString(const QString& aTag, TVariableParameters& aParams)>;

// aNote with every "%tag%" replaced by aTagValue's answer finished with the
// tag's parameters; "%%" stands for one '%', and a '%' without a closing one
// stays as written.
QString ExpandTextTags(const QString& aNote, const TTextTagValue& aTagValue);
