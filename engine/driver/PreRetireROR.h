#pragma once
// The growth factors the savings-needed measures use before retirement:
// level savings grow from one pay date to the next at the case's
// pre-retirement rate, and the same gaps (14, 15, 28..31 days ...) come up
// again and again in every step of the search for the level payment. The
// cache keeps one factor per year type, day count and rate.
//
//     TPreRetireRORs rors;
//     rors.Find(0, 31, 6.0)->Factor();    // (1.06)^(31/365), created once
//     rors.Find(1, 29, 6.0)->Factor();    // (1.06)^(29/366)
//
// Year type 0 is a 365-day year, 1 a 366-day year.
#include "core/types/ObjectList.h"

#include <QtGlobal>

// One daily growth factor: (1 + ROR/100)^(1/days of the year).
class TDailyROR
{
public:
    TDailyROR(double aROR, quint8 aYearType);

    double ROR() const { return FROR; }
    // 0: 365-day year, 1: 366-day year.
    quint8 YearType() const { return FYearType; }
    double DailyFactor() const { return FDailyFactor; }

private:
    double FROR;
    quint8 FYearType;
    double FDailyFactor;
};

class TDailyRORs : public TObjectList<TDailyROR>
{
public:
    using TObjectList<TDailyROR>::Add;
    // The entry of that year type whose rate equals aROR (within 1E-12 of
    // the smaller magnitude, at least 1E-12); when there is none, entries
    // for both year types are added for aROR. A year type other than 0
    // counts as a 366-day year.
    TDailyROR* Find(quint8 aYearType, double aROR);
};

// The growth over a number of days at one rate.
class TPreRetireROR
{
public:
    TPreRetireROR(quint8 aYearType, int aDays, double aROR, double aFactor);

    int Days() const { return FDays; }
    double Factor() const { return FFactor; }
    double ROR() const { return FROR; }
    quint8 YearType() const { return FYearType; }

private:
    int FDays;
    double FFactor;
    double FROR;
    quint8 FYearType;
};

class TPreRetireRORs : public TObjectList<TPreRetireROR>
{
public:
    using TObjectList<TPreRetireROR>::Add;
    // The entry of that year type and day count whose rate is within 0.0001
    // of aROR; created from the daily factor raised to aDays when missing.
    // A year type other than 0 counts as a 366-day year.
    TPreRetireROR* Find(quint8 aYearType, int aDays, double aROR);

    TDailyRORs& DailyRORs() { return FDailyRORs; }

private:
    TDailyRORs FDailyRORs;
};
