#pragma once
// Reading the plan definition text: the INI text that defines one plan of
// the plan library. This unit holds the rules every plan's text follows
// (list namings, name tags, range rules, encoded scripts), the plan script
// and template lists and the contribution sections of defined-contribution
// plans. PlanTextDB.h reads the employee contributions of defined-benefit
// plans; PlanTextReader.h reads a whole text into a plan object.
//
// General rules, as the readers here apply them:
// - Section and key names compare without regard to case; a missing key
//   or section gives the key's default, and so does an integer, Boolean or
//   decimal that does not parse ("." is the decimal separator).
// - An enumeration is its ordinal. Three range rules occur: "else 0"
//   (ReadPlanTextRange), "else the first value" (EnumOrFirst of
//   DBRuleHelpers.h) and "stored as read".
// - Scripts, descriptions and notes are stored encoded ("+" a space, "%XX"
//   a character code); DecodeINIValue reads them. A "%" that is not
//   followed by two hexadecimal digits is kept as written.
// - The sections of a plan text that a reader does not know are accepted
//   and left alone: library texts carry keys for the plan editor only.
// QtCore only.
#include "plans/model/PlanTypes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TCustomIniFile;
class TEEContrib;
class TDCERContrib;

// The four ways a list names its items after the list's head name.
enum TPlanTextListNaming
{
    ptlnUnderscore = 0,   // "CustomItem_0", "DBTerminology_7", "Name_0"
    ptlnAppended = 1,     // "CustomCalcs0", "EEContribTier0", "TableRow0"
    ptlnFromOne = 2,      // "Option1", "Option2" ...
    ptlnLetter = 3        // "CreditingMethod_0A", "CreditingMethod_0B" ...
};

// The name of item aPosition (from 0, the list's order) of the list aHead.
QString PlanTextListItem(const QString& aHead, int aPosition, TPlanTextListNaming aNaming);

// The text without its name tag: the first "{" and everything up to the
// next "}" after it are deleted, then the spaces around are trimmed. A "{"
// without a later "}" is kept.
QString RemovePlanNameTag(const QString& aName);
// A plan's short name when its text gives none: the name before its first
// "(", trimmed (the whole name without "(").
QString PlanShortNameFrom(const QString& aPlanName);
// An option's short name when its text gives none: the name up to its first
// "-", trimmed (the whole name without "-"), without its name tag.
QString OptionShortNameFrom(const QString& aName);

// The integer under aKey, or 0 when it lies outside aLow..aHigh (a missing
// or unreadable value gives aDefault, which is then checked the same way).
int ReadPlanTextRange(const TCustomIniFile& aIni, const QString& aSection, const QString& aKey, int aDefault, int aLow,
                      int aHigh);
// The encoded text under aKey, decoded; empty when missing.
QString ReadPlanTextEncoded(const TCustomIniFile& aIni, const QString& aSection, const QString& aKey,
                            const QString& aDefault = QString());

// One plan script of the "CustomCalcs" list: the hook it runs at and its
// text, decoded (include references not yet expanded).
struct TPlanTextScript
{
    TCustomPensionCalcTypes CalcType = cpcOverrideCrediting;
    QString Script;
};

// The scripts of the "CustomCalcs" list in text order. An item with
// Override=0 is left out; a CalcType outside the hooks runs at the first
// hook.
std::vector<TPlanTextScript> ReadPlanTextScripts(const TCustomIniFile& aIni);

// A reference to a data template of the plan library ("Templates" list).
struct TPlanTextTemplateRef
{
    int TemplateID = 0;
    QString SectionName;
};
std::vector<TPlanTextTemplateRef> ReadPlanTextTemplateRefs(const TCustomIniFile& aIni);

// Calls aTier for each tier item of a list: the sections aHead + n, n from
// 0 to the Count of aCountSection less one, with the item's section and its
// High and Percent (decimals, default 0).
void ForEachPlanTextTier(const TCustomIniFile& aIni, const QString& aCountSection, const QString& aHead,
                         const std::function<void(const QString& aItem, double aHigh, double aPercent)>& aTier);

// Whether any of aScripts contains aText (as written, case counts): the
// plan's derived settings ask for ".DOE" and ".ScriptedYOSEndDate".
bool PlanScriptsMention(const QStringList& aScripts, const QString& aText);

// ------------------------------------- defined-contribution plan sections

// "EEContrib" of a defined-contribution plan into its employee model.
void ReadDCPlanEEContrib(const TCustomIniFile& aIni, TEEContrib& aContrib);
// "ERContrib" and its tier sections into the employer model. With
// CustomValues (the default) only that key is read: the agent enters the
// contribution.
void ReadDCPlanERContrib(const TCustomIniFile& aIni, TDCERContrib& aContrib);
// "PlanLimits" PlanType: the ID of the fund type whose yearly limits apply,
// a401kID when the text gives none.
int ReadDCPlanLimitsFundType(const TCustomIniFile& aIni, int a401kID);
