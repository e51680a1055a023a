#pragma once
// The lookup tables of a plan's custom calculations: two whole-number axes,
// a grid of values with a has-value flag per cell, lookup by index and by
// value (bilinear interpolation, optional linear extrapolation beyond one
// axis), and the INI form in which a plan stores its tables.
//
//   TCustomCalcLookupTable& t = *tables.Add(u"ERF"_s);
//   t.XAxis()->Values()->SetCommaText(u"55, 60, 65"_s);   // ages
//   t.YAxis()->Values()->SetCommaText(u"10, 20"_s);       // years of service
//   t.InitTable();                                        // after the axes
//   t.SetValueByIndex(0, 0, 0.7);
//   double f = t.TableByValue(57.5, 15);                  // -1: no answer
//
// Contract:
// - The grid is sized by InitTable to the axes' counts at that moment;
//   changing an axis afterwards does not resize it. The index operations
//   do not check their indexes (IndexInGrid tells a caller that must).
// - TableByValue answers -1 when it finds no value, which cannot be told
//   apart from a stored -1. Cells without a value count as 0 inside the
//   interpolation square; extrapolation only uses pairs of cells that both
//   hold a value.
// - Reading the INI form never fails on bad cells: a cell that is "-",
//   not a number or the unreadable marker has no value, missing cells have
//   none, extra cells are ignored.
//
// Window thread only.
#include "core/TypedLists.h"
#include "core/types/Fields.h"
#include "core/types/ObjectList.h"

#include <QString>
#include <memory>
#include <vector>

class TCustomIniFile;

enum TCustomCalcAxisTrend
{
    ccatNoTrend = 0,
    ccatGreaterThan = 1,
    ccatGreaterOrEqual = 2,
    ccatLessThan = 3,
    ccatLessThanOrEqual = 4
};
const TEnumNames<TCustomCalcAxisTrend>& CustomCalcAxisTrendNames();

using TDoubleDynArray = std::vector<double>;
using TPensionLookupValues = std::vector<std::vector<double>>;
using TPensionLookupValids = std::vector<std::vector<bool>>;

class TLookupTableAxis
{
public:
    TLookupTableAxis();

    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    // Sorted ascending, duplicates ignored.
    TIntegerList* Values() const { return FValues.get(); }
    TCustomCalcAxisTrend AxisDataTrend() const { return FAxisDataTrend; }
    void SetAxisDataTrend(TCustomCalcAxisTrend aValue) { FAxisDataTrend = aValue; }

    // First and last axis point; EListError on an empty axis.
    double MinValue() const;
    double MaxValue() const;

    // The interval of aValue: the index i with Values[i] <= aValue <
    // Values[i + 1], the last index when aValue equals the last point, -1
    // when the axis is empty or aValue lies outside it.
    int Position(double aValue) const;

    void Assign(const TLookupTableAxis& aTableAxis);

    static const TFields<TLookupTableAxis>& Fields();

private:
    QString FName;
    std::unique_ptr<TIntegerList> FValues;
    TCustomCalcAxisTrend FAxisDataTrend = ccatNoTrend;
};

class TCustomCalcLookupTable
{
public:
    explicit TCustomCalcLookupTable(const QString& aName = QString());

    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    int Decimals() const { return FDecimals; }
    void SetDecimals(int aValue) { FDecimals = aValue; }
    bool Extrapolate() const { return FExtrapolate; }
    void SetExtrapolate(bool aValue) { FExtrapolate = aValue; }
    bool Interpolate() const { return FInterpolate; }
    void SetInterpolate(bool aValue) { FInterpolate = aValue; }
    // True only when the flag is set and the short name is not empty.
    bool HasShortName() const { return FHasShortName && !FShortName.isEmpty(); }
    bool HasShortNameFlag() const { return FHasShortName; }
    void SetHasShortName(bool aValue) { FHasShortName = aValue; }
    const QString& ShortName() const { return FShortName; }
    void SetShortName(const QString& aValue) { FShortName = aValue; }
    const QString& Notes() const { return FNotes; }
    void SetNotes(const QString& aValue) { FNotes = aValue; }

    TLookupTableAxis* XAxis() const { return FXAxis.get(); }
    TLookupTableAxis* YAxis() const { return FYAxis.get(); }

    // Sizes the grid to the axes' counts, every cell 0 and without value.
    void InitTable();
    // Whether the indexes lie within the grid last made by InitTable.
    bool IndexInGrid(int aX, int aY) const;
    int GridXCount() const { return static_cast<int>(FValues.size()); }
    int GridYCount() const { return FValues.empty() ? 0 : static_cast<int>(FValues.front().size()); }

    double ValueByIndex(int aX, int aY) const { return FValues[aX][aY]; }
    // Stores the value and marks the cell as having one.
    void SetValueByIndex(int aX, int aY, double aValue);
    bool ValidByIndex(int aX, int aY) const { return FValids[aX][aY]; }
    // Clearing the flag also sets the value to 0.
    void SetValidByIndex(int aX, int aY, bool aValue);

    // The lookup of (aXValue, aYValue); -1 when there is no answer.
    double TableByValue(double aXValue, double aYValue) const;
    // For every X index in order, the value at Y index aYIndex; empty when
    // aYIndex lies outside the grid.
    TDoubleDynArray Row(int aYIndex) const;
    // Row of the last Y index whose point equals aYValue; empty when none.
    TDoubleDynArray RowByValue(int aYValue) const;

    void Assign(const TCustomCalcLookupTable& aLookupTable);

    static const TFields<TCustomCalcLookupTable>& Fields();

private:
    double ExtrapolateAlongX(double aX, int aYIndex) const;
    double ExtrapolateAlongY(double aY, int aXIndex) const;

    QString FName;
    int FDecimals = 0;
    bool FExtrapolate = false;
    bool FInterpolate = false;
    bool FHasShortName = false;
    QString FShortName;
    QString FNotes;
    std::unique_ptr<TLookupTableAxis> FXAxis;
    std::unique_ptr<TLookupTableAxis> FYAxis;
    TPensionLookupValues FValues;
    TPensionLookupValids FValids;
};

// The tables of a plan, in insertion order.
class TCustomCalcLookupTables : public TObjectList<TCustomCalcLookupTable>
{
public:
    // Appends a new empty table of that name (a name already present is not
    // refused); the form without a name names it "Unassigned".
    TCustomCalcLookupTable* Add(const QString& aName);
    TCustomCalcLookupTable* Add();
    void Assign(const TCustomCalcLookupTables& aLookupTables);
    // First match without regard to case; nil or -1 when none. Short names
    // count only for tables whose HasShortName is true.
    TCustomCalcLookupTable* ByName(const QString& aName) const;
    TCustomCalcLookupTable* ByShortName(const QString& aShortName) const;
    int IndexByName(const QString& aName) const;
    int IndexByShortName(const QString& aShortName) const;
    bool TableExists(const QString& aName) const { return IndexByName(aName) >= 0; }
};

// The INI form of a table in section aSection (keys Name, HasShortName,
// ShortName, NumDecimals, Interpolate, Extrapolate, the axes' names, values
// and trends, Notes and "TableRow" + r).
void SaveLookupTable(TCustomIniFile& aIF, const QString& aSection, const TCustomCalcLookupTable& aTable);
void LoadLookupTable(const TCustomIniFile& aIF, const QString& aSection, TCustomCalcLookupTable& aTable);
// Count in aSection, then each table in aSection + "_" + n. Loading empties
// the list first and skips unnamed sections and names already loaded.
void SaveLookupTables(TCustomIniFile& aIF, const QString& aSection, const TCustomCalcLookupTables& aTables);
void LoadLookupTables(const TCustomIniFile& aIF, const QString& aSection, TCustomCalcLookupTables& aTables);

// Splits a comma text as the stored rows write it: items separated by
// commas or blanks, a double-quoted item may hold either ("" for one
// quote), an empty item between two commas counts.
QStringList SplitCommaText(const QString& aText);
