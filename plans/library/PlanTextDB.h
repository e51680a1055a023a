#pragma once
// The employee contributions of a defined-benefit plan's definition text.
// The crediting, COLA and retirement rule sections are read by their model
// units (ReadCreditingIni, ReadCOLAIni, ReadRetireRulesIni), the other
// defined-benefit sections by PlanTextReader.h. A method the model cannot
// work with ends the reading with an Exception whose message the plan
// factory shows with the plan's name.
// QtCore only.
class TCustomIniFile;
class TEEContrib;

// "EEContrib" of a defined-benefit plan into the employee contribution
// model: the prompt, mandatory and after-tax settings, then by the pre-tax
// method its percent and offsets, dated rate changes or tiers. A method
// outside 0..8 raises Exception "Employer Pre Tax Contribution Method is
// out of range [0--8; <value>]" and leaves aContrib as it was.
void ReadDBPlanEEContrib(const TCustomIniFile& aIni, TEEContrib& aContrib);
