#pragma once
// The federal annual limits on employee elective deferrals by calendar
// year: the general elective deferral limit, the 457 plan limit and the
// catch-up limit, for the maximum allowable contribution calculator.
//
//   Currency limit = GetElectiveDeferralLimit(2025);   // 23,500
//   Currency catchUp = GetCatchUpLimit(2025);          //  7,500
//
// Contract:
// - From 2008 the values are the engine's yearly limits table (one table for
//   the whole program); before 2008 the published figures of those years.
// - A year past the table has the table's last year's limits (the newest
//   published); limits are only ever raised, never set back.
// - The elective deferral limit (and through it the 457 limit) refuses a
//   year before 2002 by ERangeError "MEA Dollar Limit Year is out of range
//   [year]"; the 457 limit has its own figures for 1997 to 2001. There was
//   no catch-up before 2002: its limit is 0 then.
//
// QtCore only.
#include "core/types/Currency.h"

Currency CalcElectiveDeferralLimit(int aYear);
// The same value as CalcElectiveDeferralLimit.
Currency GetElectiveDeferralLimit(int aYear);
Currency Get457DeferralLimit(int aYear);
Currency GetCatchUpLimit(int aYear);
