#include "gap/GeneralOverviewPrint.h"

#include "core/Config.h"
#include "core/SetupPensionClass.h"
#include "gap/GAdmCalcs.h"
#include "platform/report/ReportPipeline.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The record count a template sees at design time, before BeforePrint.
constexpr int DesignRecordCount = 99999999;

bool Is(const QString& aName, const char16_t* aField)
{
    return aName.compare(QString::fromUtf16(aField), Qt::CaseInsensitive) == 0;
}

void DefineLineFields(TppJITPipeline& aPipeline, bool aWithNotation)
{
    if (aWithNotation)
        aPipeline.DefineField(u"Notation"_s, dtString, 100);
    aPipeline.DefineField(u"Caption"_s, dtString, 100);
    aPipeline.DefineField(u"Indent"_s, dtString, 100);
    aPipeline.DefineField(u"ShowTotalLine"_s, dtBoolean);
    aPipeline.DefineField(u"ShowPlusSign"_s, dtBoolean);
    aPipeline.DefineField(u"Value1"_s, dtString, 30);
    aPipeline.DefineField(u"Value2"_s, dtString, 30);
    aPipeline.DefineField(u"BoldLine"_s, dtBoolean);
}

}   // namespace

TdmRetireGeneralOverview::TdmRetireGeneralOverview(TdmDBCalcs* aGACalcs)
{
    FPensionConfig = GetConfig() ? GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s) : nullptr;

    FplNeeds = std::make_unique<TppJITPipeline>(u"plGONeeds"_s, DesignRecordCount);
    DefineLineFields(*FplNeeds, false);
    FplNeeds->OnGetFieldValue = [this](const QString& aName) { return LineField(*FplNeeds, FNeeds, aName, false); };

    FplIncomes = std::make_unique<TppJITPipeline>(u"plGOIncomes"_s, DesignRecordCount);
    DefineLineFields(*FplIncomes, true);
    FplIncomes->OnGetFieldValue = [this](const QString& aName) {
        return LineField(*FplIncomes, FIncomes, aName, false);
    };

    // The solutions' pipeline declares Notation as Boolean and ShowTotalLine
    // as text, as the template was laid out; the values stay text and
    // Boolean.
    FplSolutions = std::make_unique<TppJITPipeline>(u"plGOSolutions"_s, DesignRecordCount);
    FplSolutions->DefineField(u"Notation"_s, dtBoolean);
    FplSolutions->DefineField(u"Caption"_s, dtString, 100);
    FplSolutions->DefineField(u"Indent"_s, dtString, 100);
    FplSolutions->DefineField(u"ShowTotalLine"_s, dtString, 10);
    FplSolutions->DefineField(u"ShowPlusSign"_s, dtBoolean);
    FplSolutions->DefineField(u"Value"_s, dtString, 30);
    FplSolutions->DefineField(u"BoldLine"_s, dtBoolean);
    FplSolutions->OnGetFieldValue = [this](const QString& aName) {
        return LineField(*FplSolutions, FSolutions, aName, true);
    };

    FplData = std::make_unique<TppJITPipeline>(u"plGOData"_s, 1);
    FplData->DefineField(u"AvgMonthlyNeed"_s, dtBoolean);
    FplData->DefineField(u"ShowShortfallPercent"_s, dtBoolean);
    FplData->DefineField(u"AvgShortfallFirstYear"_s, dtString, 30);
    FplData->DefineField(u"AvgShortfallAllYears"_s, dtString, 30);
    FplData->OnGetFieldValue = [this](const QString& aName) { return DataField(aName); };

    FPipelineList = std::make_shared<std::vector<TppDataPipeline*>>(
        std::vector<TppDataPipeline*>{FplNeeds.get(), FplIncomes.get(), FplSolutions.get(), FplData.get()});
    if (aGACalcs)
        aGACalcs->AddPipelines(FPipelineList);
    Clear();
}

TdmRetireGeneralOverview::~TdmRetireGeneralOverview() = default;

TGeneralReportLines& TdmRetireGeneralOverview::GetLines(TGeneralValueType aType)
{
    switch (aType)
    {
    case gvtIncomeNeeded: return FNeeds;
    case gvtIncomeSource: return FIncomes;
    case gvtSavingsSolution: break;
    }
    return FSolutions;
}

TGeneralReportLine* TdmRetireGeneralOverview::AddNotation(TGeneralValueType aType, const QString& aNotation)
{
    auto* line = new TGeneralReportLine(aNotation);
    GetLines(aType).Add(line);
    return line;
}

TGeneralReportLine* TdmRetireGeneralOverview::AddLine(TGeneralValueType aType, bool aIndent, const QString& aCaption,
                                                      const QString& aValue1, const QString& aValue2)
{
    auto* line = new TGeneralReportLine(aIndent, aCaption, aValue1, aValue2);
    GetLines(aType).Add(line);
    return line;
}

TGeneralReportLine* TdmRetireGeneralOverview::AddLine(TGeneralValueType aType, bool aIndent, const QString& aCaption,
                                                      const QString& aValue1)
{
    return AddLine(aType, aIndent, aCaption, aValue1, QString());
}

void TdmRetireGeneralOverview::AddPlusToLastLine(TGeneralValueType aType)
{
    TGeneralReportLines& lines = GetLines(aType);
    if (lines.Count() >= 2)
        lines.Last()->FShowPlusSign = true;
}

void TdmRetireGeneralOverview::AddTotalLineToLastLine(TGeneralValueType aType)
{
    TGeneralReportLines& lines = GetLines(aType);
    if (lines.Count() >= 2)
        lines.Last()->FShowTotalLine = true;
}

void TdmRetireGeneralOverview::Clear()
{
    FNeeds.Clear();
    FIncomes.Clear();
    FSolutions.Clear();
    FIncomeNeedAllYears = u"N/A"_s;
}

void TdmRetireGeneralOverview::BeforePrint()
{
    FplNeeds->SetRecordCount(FNeeds.Count());
    FplIncomes->SetRecordCount(FIncomes.Count());
    FplSolutions->SetRecordCount(FSolutions.Count());
}

QVariant TdmRetireGeneralOverview::LineField(TppJITPipeline& aPipeline, TGeneralReportLines& aLines,
                                             const QString& aName, bool aSolutions)
{
    const int idx = aPipeline.RecordIndex();
    if (idx < 0 || idx >= aLines.Count())
        return QVariant();
    const TGeneralReportLine& line = *aLines.Items(idx);
    const bool notation = &aLines != &FNeeds;
    if (notation && Is(aName, u"Notation"))
        return line.FNotation;
    if (Is(aName, u"Caption"))
        return line.FCaption;
    if (Is(aName, u"Indent"))
        return line.FIndent;
    if (Is(aName, u"ShowTotalLine"))
        return line.FShowTotalLine;
    if (Is(aName, u"ShowPlusSign"))
        return line.FShowPlusSign;
    if (Is(aName, u"BoldLine"))
        return line.FBoldLine;
    if (aSolutions)
        return Is(aName, u"Value") ? QVariant(line.FValue1) : QVariant();
    if (Is(aName, u"Value1"))
        return line.FValue1;
    if (Is(aName, u"Value2"))
        return line.FValue2;
    return QVariant();
}

QVariant TdmRetireGeneralOverview::DataField(const QString& aName) const
{
    // One record, read wherever the report stands (its summary prints
    // after the record was passed).
    if (Is(aName, u"AvgMonthlyNeed"))
        return FIncomeNeedAllYears;
    if (Is(aName, u"ShowShortfallPercent"))
        return !FPensionConfig || FPensionConfig->ShortfallCalcMethod() == gscmPercentFunded;
    if (Is(aName, u"AvgShortfallFirstYear"))
        return FAvgShortfallFirstYear;
    if (Is(aName, u"AvgShortfallAllYears"))
        return FAvgShortfallAllYears;
    return QVariant();
}
