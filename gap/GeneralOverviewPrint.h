#pragma once
// The printed General Overview: ready-formatted lines in three lists (the
// income needs, the sources of income, the shortfall solutions) and a few
// single values, handed to the report template "Gap_GeneralValues" through
// four pipelines:
// - "plGONeeds", "plGOIncomes", "plGOSolutions": one record per line;
// - "plGOData": one record with the average monthly need, whether the
//   shortfall prints as a percent funded, and the two average shortfalls.
// The module computes nothing: the General Overview page fills it from the
// routine that fills its screen. Made over a gap report data module, it
// adds its pipelines to that module's list for as long as it lives.
//
//     TdmRetireGeneralOverview dm(gapCalcs);
//     dm.AddLine(gvtIncomeNeeded, false, u"Client"_s, u"$6,000"_s, u"$6,500"_s);
//     dm.AddPlusToLastLine(gvtIncomeSource);
//     dm.BeforePrint();                     // record counts
//
// Field names are compared without regard to case; an unknown field or a
// record outside the list answers an empty value. Window thread only.
#include "core/types/ObjectList.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TPensionConfig;
class TdmDBCalcs;
class TppDataPipeline;
class TppJITPipeline;

enum TGeneralValueType
{
    gvtIncomeNeeded,
    gvtIncomeSource,
    gvtSavingsSolution
};

// One printed line.
class TGeneralReportLine
{
public:
    // A notation line (a heading inside a list).
    explicit TGeneralReportLine(const QString& aNotation) : FNotation(aNotation) {}
    // A value line; the caption goes to FIndent when aIndent, else to
    // FCaption. aValue2 empty makes a one-value line.
    TGeneralReportLine(bool aIndent, const QString& aCaption, const QString& aValue1, const QString& aValue2 = QString())
        : FCaption(aIndent ? QString() : aCaption), FIndent(aIndent ? aCaption : QString()), FValue1(aValue1),
          FValue2(aValue2)
    {}

    QString FNotation;
    QString FCaption;
    QString FIndent;
    bool FShowTotalLine = false;
    bool FShowPlusSign = false;
    QString FValue1;   // the first calendar year of retirement, or the only value
    QString FValue2;   // the average over all of retirement
    bool FBoldLine = false;
};

using TGeneralReportLines = TObjectList<TGeneralReportLine>;

class TdmRetireGeneralOverview
{
public:
    // aGACalcs may be null (the pipelines are then only this module's).
    explicit TdmRetireGeneralOverview(TdmDBCalcs* aGACalcs = nullptr);
    ~TdmRetireGeneralOverview();
    TdmRetireGeneralOverview(const TdmRetireGeneralOverview&) = delete;
    TdmRetireGeneralOverview& operator=(const TdmRetireGeneralOverview&) = delete;

    TGeneralReportLines& GetLines(TGeneralValueType aType);
    TGeneralReportLine* AddNotation(TGeneralValueType aType, const QString& aNotation);
    TGeneralReportLine* AddLine(TGeneralValueType aType, bool aIndent, const QString& aCaption,
                                const QString& aValue1, const QString& aValue2);
    TGeneralReportLine* AddLine(TGeneralValueType aType, bool aIndent, const QString& aCaption,
                                const QString& aValue1);
    // The last line of the list gets its plus sign (its total rule) when
    // the list holds at least two lines; a single line is no sum.
    void AddPlusToLastLine(TGeneralValueType aType);
    void AddTotalLineToLastLine(TGeneralValueType aType);
    // Empties the lists; the average need reads "N/A". The shortfall texts
    // stay until they are set again.
    void Clear();
    // The record counts of the three line pipelines.
    void BeforePrint();

    QString FIncomeNeedAllYears = QStringLiteral("N/A");
    QString FAvgShortfallAllYears;
    QString FAvgShortfallFirstYear;

    TppJITPipeline& plGONeeds() const { return *FplNeeds; }
    TppJITPipeline& plGOIncomes() const { return *FplIncomes; }
    TppJITPipeline& plGOSolutions() const { return *FplSolutions; }
    TppJITPipeline& plGOData() const { return *FplData; }
    std::vector<TppDataPipeline*> Pipelines() const { return *FPipelineList; }

private:
    QVariant LineField(TppJITPipeline& aPipeline, TGeneralReportLines& aLines, const QString& aName, bool aSolutions);
    QVariant DataField(const QString& aName) const;

    TPensionConfig* FPensionConfig = nullptr;
    TGeneralReportLines FNeeds;
    TGeneralReportLines FIncomes;
    TGeneralReportLines FSolutions;
    std::unique_ptr<TppJITPipeline> FplNeeds;
    std::unique_ptr<TppJITPipeline> FplIncomes;
    std::unique_ptr<TppJITPipeline> FplSolutions;
    std::unique_ptr<TppJITPipeline> FplData;
    std::shared_ptr<std::vector<TppDataPipeline*>> FPipelineList;
};
