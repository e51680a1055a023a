#pragma once
// Reading a whole plan definition text into a plan object. The plan
// factory picks the plan class from "Main" PlanType, fetches the texts the
// plan's redirects name and hands them here; this unit fills the plan from
// them in the order the sections are read, and leaves what the plan
// library decides (the catalogue's overrides, templates, the plan ID) to
// its callers.
//
// Failures: a value the plan cannot work with (the defined-benefit
// employee contribution method, the early-retirement penalty method, an
// option table of another version, a list count no plan holds) raises an
// Exception; the plan is then incomplete and must be dropped.
// QtCore only.
class TCustomIniFile;
class TPensionPlan;
class TDBPlan;
class TDCPlan;

// The texts one plan reads from. Main is the plan's own; the others are the
// texts of the plans that "CustomCalcs", "Options" and "DBTerminology"
// RedirectID name, or Main itself when a redirect is 0.
struct TPlanTexts
{
    const TCustomIniFile& Main;
    const TCustomIniFile& Scripts;
    const TCustomIniFile& Options;
    const TCustomIniFile& Terms;
};

// Every section aPlan's kind reads: the common ones, then those of a
// defined-contribution or defined-benefit plan when aPlan is one.
void ReadPlanText(const TPlanTexts& aTexts, TPensionPlan& aPlan);
// The same with one text for all.
void ReadPlanText(const TCustomIniFile& aText, TPensionPlan& aPlan);

// The parts of ReadPlanText, for callers that read a section group alone.
// "Main", "PlanGroup", the common "Config" keys and "CustomCalcs" RedirectID.
void ReadPlanTextCommon(const TCustomIniFile& aMain, TPensionPlan& aPlan);
// The plan scripts with their includes, the lookup tables and the custom
// prompt form, from the scripts text, into aPlan's script manager and
// prompt definitions.
void ReadPlanTextScriptSections(const TCustomIniFile& aScripts, TPensionPlan& aPlan);
// "Plan", "EEContrib", "ERContrib" and "PlanLimits" of a
// defined-contribution plan. The plan's own fund type is the 401(k) one;
// "PlanLimits" names the fund type whose yearly limits apply.
void ReadDCPlanText(const TCustomIniFile& aMain, TDCPlan& aPlan);
// The defined-benefit sections, the options from the options text and the
// terms from the terms text.
void ReadDBPlanText(const TPlanTexts& aTexts, TDBPlan& aPlan);
