#pragma once
// Moving a person's paychecks from a Form W-4 filed before 2020 (allowances)
// to the current form while each keeps its federal withholding: the
// calculator window's "Convert to New W-4".
//
//   TPersonPaychecks pays = PersonPaychecks(dm, csClient);
//   ConvertToNewW4(pays, multipleJobs, form1040Showing);
//
// Contract:
// - Only paychecks still on the earlier form are touched; each is switched
//   to the current form. Those up to LastW4ConvertScenario also get the
//   additional deduction or tax that brings their withholding back to what
//   the earlier form withheld (TPaycheck::CalcFedWithholding, which leaves a
//   paycheck without retirement-system income as switched); the others keep
//   their other W-4 entries.
// - Nothing is stored: the window saves the client as usual.
//
// QtCore only.
#include "core/PensionTypes.h"
#include "paycheck/PaycheckPrompts.h"

#include <array>

class TPaycheck;
class TdmPayCalc;

// A person's six paychecks, scenario pitCurrent to pitPartialYear.
using TPersonPaychecks = std::array<TPaycheck*, PaycheckIllustrationTypeCount>;
TPersonPaychecks PersonPaychecks(const TdmPayCalc& aDM, TClientSpouse aCS);

// The last scenario whose withholding is kept: the whole-year and
// partial-year checks only while the Form 1040 analysis shows.
TPaycheckIllustrationType LastW4ConvertScenario(bool a1040Showing);
// The count of paychecks switched to the current form.
int ConvertToNewW4(const TPersonPaychecks& aPaychecks, bool aMultipleJobs, bool a1040Showing);
// Whether the action is offered: valid data, the active paycheck has income
// and is on the earlier form, and the projections do not show.
bool CanConvertToNewW4(const TPaycheck& aActive, bool aDataValid, bool aProjectionsShowing);
// The dialog's first choice: the new-client default for multiple jobs or a
// working spouse (settings "Default"; off without them).
bool DefaultW4MultipleJobs();
