// TdmPayPrint's pipelines: the fields every paycheck report template may
// ask for, answered from the rows PreparePrint made.
#include "paycalc/PayCalcPrint.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "database/Masterdm.h"
#include "paycalc/PayCalcsSolving.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxedPaycheck.h"
#include "paycheck/dmPayCalc.h"
#include "platform/report/ReportPipeline.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// Compares the whole field name without regard to case, so a template may ask for "ISHEADER" or
// "IsHeader" alike. The field handlers below rest on this, and a new field should be tested the
// same way.
bool Is(const QString& aField, const char* aName)
{
    return aField.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0;
}

// The scenario a suffixed field names: "1" to "6" by report column,
// "Focused", "Secondary", "Tertiary"; -1 for none. aColumn maps a column
// number to its scenario.
template <class F>
int FieldScenario(const QString& aSuffix, TPaycheckIllustrationType aFocused, TPaycheckIllustrationType aSecondary,
                  TPaycheckIllustrationType aTertiary, F aColumn)
{
    // The three words are tried before the number, because they stand for whichever scenarios the
    // last print run chose rather than for a fixed report column.
    if (aSuffix.compare(u"Focused"_s, Qt::CaseInsensitive) == 0)
        return aFocused;
    if (aSuffix.compare(u"Secondary"_s, Qt::CaseInsensitive) == 0)
        return aSecondary;
    if (aSuffix.compare(u"Tertiary"_s, Qt::CaseInsensitive) == 0)
        return aTertiary;
    // An empty or non-numeric suffix leaves ok false, so "Value" or "ValueX" names no scenario.
    // Checking 1 to 6 here means aColumn is called only with a column number in that range.
    bool ok = false;
    const int column = aSuffix.toInt(&ok);
    if (ok && column >= 1 && column <= 6)
        return aColumn(column);
    // The result is an int rather than the enumeration so that "no scenario" can be told apart:
    // scenario indexes run from 0 to 5, and callers test for a negative value before casting.
    return -1;
}

// Splits "Value3Bold" into the stem "Value", the scenario suffix "3" and
// the tail "Bold"; false when the field has none of those stems.
bool SplitScenarioField(const QString& aField, QString& aStem, QString& aSuffix, QString& aTail)
{
    // The spellings in this table are what callers receive in aStem, whatever case the template
    // used. CalcsField compares stems with a plain, case-sensitive ==, so a new stem must be
    // written the same way in both places.
    static const char* const stems[] = {"Value", "Color", "CITHP", "Title"};
    for (const char* stem : stems)
    {
        const QString s = QLatin1String(stem);
        if (!aField.startsWith(s, Qt::CaseInsensitive))
            continue;
        // For "color3" this leaves "3" with an empty tail. For "Value3Bold" it leaves "3Bold",
        // which the next test splits into the suffix "3" and the tail "Bold".
        QString rest = aField.mid(s.length());
        // The tail belongs to the caller and may hold text from before. An empty tail is how
        // callers recognise the plain field, so it has to be reset for each stem that matches.
        aTail.clear();
        if (rest.endsWith(u"Bold"_s, Qt::CaseInsensitive))
        {
            aTail = u"Bold"_s;
            rest.chop(4);
        }
        else if (rest.endsWith(u"Value"_s, Qt::CaseInsensitive))
            continue;
        aStem = s;
        aSuffix = rest;
        // A bare "Value" or "ValueBold" ends up here with no suffix and returns false although
        // aStem and aTail have already been written. The outputs mean something only when the
        // result is true.
        return !rest.isEmpty();
    }
    // FocusedValue, SecondaryValueBold, TertiaryColor, ...
    static const char* const prefixes[] = {"Focused", "Secondary", "Tertiary"};
    for (const char* prefix : prefixes)
    {
        const QString p = QLatin1String(prefix);
        if (!aField.startsWith(p, Qt::CaseInsensitive))
            continue;
        // Here the scenario comes first and the stem last: "SecondaryValueBold" leaves
        // "ValueBold", giving stem "Value", tail "Bold" and suffix "Secondary". "FocusedName"
        // leaves "Name", matches nothing and returns false, which is why CalcsField answers the
        // name fields itself beforehand.
        const QString rest = aField.mid(p.length());
        for (const char* stem : {"ValueBold", "Value", "Color"})
            if (rest.compare(QLatin1String(stem), Qt::CaseInsensitive) == 0)
            {
                // Stem and tail are rebuilt from literals instead of being cut from the field, so
                // that they have the same fixed spelling as in the first loop.
                aStem = rest.startsWith(u"Value"_s, Qt::CaseInsensitive) ? u"Value"_s : u"Color"_s;
                aTail = rest.endsWith(u"Bold"_s, Qt::CaseInsensitive) ? u"Bold"_s : QString();
                aSuffix = p;
                return true;
            }
    }
    return false;
}

// A pipeline whose named fields answer also past its records (the
// comparison's footnote prints below its last row).
class TAnyRecordPipeline : public TppJITPipeline
{
public:
    // Starts with a record count of 0; UpdateRecordCounts sets the real one. The field list should
    // hold only fields whose handler gives an answer without a current row.
    TAnyRecordPipeline(const QString& aUserName, QStringList aAnyRecordFields)
        : TppJITPipeline(aUserName, 0), FAnyRecordFields(std::move(aAnyRecordFields))
    {}
    QVariant GetFieldValue(const QString& aFieldName) override
    {
        // A listed field goes straight to the handler whatever record the pipeline stands on, so
        // the handler may see a record index outside the rows. Unlisted fields, or a pipeline
        // without a handler, take the base class's path.
        if (OnGetFieldValue && FAnyRecordFields.contains(aFieldName, Qt::CaseInsensitive))
            return OnGetFieldValue(aFieldName);
        return TppJITPipeline::GetFieldValue(aFieldName);
    }
    using TppJITPipeline::GetFieldValue;

private:
    QStringList FAnyRecordFields;
};

}   // namespace

// Returns plain pointers in the order CreatePipelines made them. FPipelines keeps ownership, so
// callers must not delete them or use them after this object is gone.
std::vector<TppDataPipeline*> TdmPayPrint::Pipelines() const
{
    std::vector<TppDataPipeline*> result;
    for (const auto& p : FPipelines)
        result.push_back(p.get());
    return result;
}

// Searches in creation order, ignoring case, and returns null for an unknown name. Callers with a
// name that might not exist have to check the result.
TppJITPipeline* TdmPayPrint::Pipeline(const QString& aUserName) const
{
    for (const auto& p : FPipelines)
        if (p->UserName().compare(aUserName, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

// Passes the current list sizes to the pipelines, so it has to run after the lists are rebuilt.
// plPaycheckConfig and pl1040Data are left out because each keeps the single record it was created
// with.
void TdmPayPrint::UpdateRecordCounts()
{
    // The looked-up pointer is used without a null check, so every name below must match a
    // pipeline made by CreatePipelines, which must have run first. Renaming a pipeline means
    // changing both places.
    auto set = [this](const char* aName, int aCount) { Pipeline(QLatin1String(aName))->SetRecordCount(aCount); };
    set("plPaycheckChartLegend", FPaycheckChartLegend.count());
    set("plPaycheckPrompts", FPaycheckPrompts.Count());
    set("plPaycheckCalcs", FPaycheckValues.Count());
    set("plFed1040Overview", 0);
    set("plFed1040Brackets", 0);
    set("pl1040Calcs", F1040Values.Count());
    set("pl1040ScheA", F1040SchedA.Count());
    set("pl1040AddIncome", F1040AddIncome.Count());
    set("pl1040AdjIncome", F1040AdjIncome.Count());
    set("pl1040ClientYTD", F1040ClientYTD.Count());
    set("pl1040SpouseYTD", F1040SpouseYTD.Count());
    set("pl1040BracketAnalysis", F1040Analysis.Count());
}

// Works in three stages: fields that are the same on every row, then the row index test, then the
// fields of one row. The first stage must stay ahead of the index test, because TAnyRecordPipeline
// passes those fields on even when no row is current.
QVariant TdmPayPrint::CalcsField(const QString& aField, int aIndex)
{
    if (Is(aField, "Footnote"))
        return FPaycheckCalcsFootnote;
    if (Is(aField, "FocusedName"))
        return PaycheckScenarioName(FActiveScenario);
    if (Is(aField, "SecondaryName"))
        return PaycheckScenarioName(F2ndScenario);
    if (Is(aField, "TertiaryName"))
        return PaycheckScenarioName(F3rdScenario);
    QString stem, suffix, tail;
    const bool byScenario = SplitScenarioField(aField, stem, suffix, tail);
    // A field that does not split gets -1 here, so the half-filled stem and suffix of a failed
    // split are never looked at further down.
    const int scenario = byScenario ? FieldScenario(suffix, FActiveScenario, F2ndScenario, F3rdScenario,
                                                    [this](int aColumn) { return ColumnScenario(aColumn); })
                                    : -1;
    // Needing an empty tail keeps names such as "Title3Bold" from being answered as a title; they
    // run on to the null at the end.
    if (scenario >= 0 && tail.isEmpty())
    {
        const auto type = TPaycheckIllustrationType(scenario);
        if (stem == u"Title"_s)
            return PaycheckScenarioName(type);
        // The change is the named scenario's pay minus the current paycheck's: 2,150.00 against
        // 2,000.00 gives 150.0, and a lower pay gives a negative number. The conversion to double
        // comes after the subtraction. "CITHP1" is left out and ends as null.
        if (stem == u"CITHP"_s && suffix != u"1"_s)
            return (Paycheck(type).THP() - Paycheck(pitCurrent).THP()).ToDouble();
    }
    // Reached only by fields that depend on a row. An index outside the rows gives a null value,
    // and this test is also what makes the row access below valid.
    if (aIndex < 0 || aIndex >= FPaycheckValues.Count())
        return {};
    const TPaycheckValuePrompt& row = *FPaycheckValues.Items(aIndex);
    if (Is(aField, "Prompt"))
        return row.Prompt();
    if (Is(aField, "IndentPrompt"))
        return row.Indent();
    if (Is(aField, "SubPrompt"))
        return row.SubPrompt();
    if (Is(aField, "Italic"))
        return row.Italic();
    // A header row prints bold even when its own bold flag is not set.
    if (Is(aField, "BoldPrompt"))
        return row.BoldPrompt() || row.IsHeader();
    // Bold values are marked per scenario, through fields such as "Value3Bold" or
    // "FocusedValueBold"; this row-wide field stays false.
    if (Is(aField, "BoldValue"))
        return false;
    if (Is(aField, "IsHeader"))
        return row.IsHeader();
    if (Is(aField, "IsSubHeader"))
        return row.IsSubHeader();
    if (Is(aField, "IsNormalPrompt"))
        return row.IsNormalPrompt();
    if (Is(aField, "IsIndentPrompt"))
        return row.IsIndentPrompt();
    if (Is(aField, "ShowBottomLine"))
        return row.ShowBottomLine();
    // From here on only scenario fields are left, so an unknown name becomes null instead of
    // raising an exception.
    if (scenario < 0)
        return {};
    const auto type = TPaycheckIllustrationType(scenario);
    // The same stem serves two fields: "Value3" gives the text and "Value3Bold" the bold mark of
    // the same scenario. Both branches are wrapped in QVariant because a conditional expression
    // needs one common type.
    if (stem == u"Value"_s)
        return tail.isEmpty() ? QVariant(row.GetValues(type)) : QVariant(row.GetValueBold(type));
    if (stem == u"Color"_s && tail.isEmpty())
        return static_cast<int>(row.GetCustomColors(type));
    return {};
}

// The plainer counterpart of CalcsField for the Form 1040 rows, with no colours, per-scenario bold
// marks or secondary and tertiary fields. FocusedName comes before the index test because
// pl1040Calcs lists it as answerable without a row.
QVariant TdmPayPrint::Fed1040CalcsField(const QString& aField, int aIndex)
{
    if (Is(aField, "FocusedName"))
        return PaycheckScenarioName(FActiveScenario);
    if (aIndex < 0 || aIndex >= F1040Values.Count())
        return {};
    const TPaycheckValuePrompt& row = *F1040Values.Items(aIndex);
    if (Is(aField, "Prompt"))
        return row.Prompt();
    if (Is(aField, "IndentPrompt"))
        return row.Indent();
    if (Is(aField, "BoldValue"))
        return false;
    if (Is(aField, "IsHeader"))
        return row.IsHeader();
    if (Is(aField, "IsNormalPrompt"))
        return row.IsNormalPrompt();
    if (Is(aField, "IsIndentPrompt"))
        return row.IsIndentPrompt();
    if (Is(aField, "FocusedValue"))
        return row.GetValues(FActiveScenario);
    if (aField.startsWith(u"Value"_s, Qt::CaseInsensitive))
    {
        bool ok = false;
        // Takes what follows the five letters of "Value": "Value3" asks for column 3, while
        // "Value3Bold", "Value0" and "Value7" fail the conversion or the range and come back null.
        const int column = aField.mid(5).toInt(&ok);
        if (ok && column >= 1 && column <= 6)
            return row.GetValues(ColumnScenario(column));
    }
    return {};
}

// Meant to run once per object: each call appends to FPipelines, and after a second one Pipeline
// would still find the first set. The order of creation here is the order Pipelines hands out. The
// handlers capture this, which ties them to one object that must not be copied or moved.
void TdmPayPrint::CreatePipelines()
{
    auto make = [this](const char* aName, int aCount) {
        // The vector holds pointers to the pipelines, so growing it does not move the pipelines
        // themselves. The raw pointers returned here and captured by the handlers therefore remain
        // valid.
        FPipelines.push_back(std::make_unique<TppJITPipeline>(QString::fromLatin1(aName), aCount));
        return FPipelines.back().get();
    };
    // Declares several fields of one type at once. Declaring a field does not answer it: each name
    // also needs a branch in the pipeline's handler. Longer texts pass their own length in place
    // of 60.
    auto define = [](TppJITPipeline* aPipeline, std::initializer_list<const char*> aNames, TppDataType aType,
                     int aLength = 60) {
        for (const char* name : aNames)
            aPipeline->DefineField(QString::fromLatin1(name), aType, aLength);
    };

    // ---- configuration ----
    TppJITPipeline* config = make("plPaycheckConfig", 1);
    define(config, {"Header2ClmRowCount"}, dtInteger);
    define(config, {"Disclaimer"}, dtString, 2000);
    define(config, {"HeaderDisclaimer"}, dtMemo);
    define(config, {"FooterDisclaimer", "PersonName"}, dtString);
    define(config, {"Fed1040Overview", "UseBarCharts"}, dtBoolean);
    define(config, {"TopMargin", "BtmMargin"}, dtDouble);
    // The return type is spelled out because the branches return strings, numbers and booleans,
    // from which a lambda cannot deduce one type.
    config->OnGetFieldValue = [this](const QString& aField) -> QVariant {
        if (Is(aField, "PersonName"))
            return FMaster ? FMaster->GetPersonName(FActivePerson) : QString();
        if (Is(aField, "Header2ClmRowCount"))
            return FPaycheckPrompts.TwoClmRowCount();
        if (Is(aField, "Disclaimer"))
            return FPaycheckDisclaimer;
        if (Is(aField, "HeaderDisclaimer") || Is(aField, "FooterDisclaimer"))
            return QString();
        if (Is(aField, "Fed1040Overview"))
            return false;
        // Every chart type other than the pie counts as bars.
        if (Is(aField, "UseBarCharts"))
            return Setup().GraphType() != pctPie;
        if (Is(aField, "TopMargin") || Is(aField, "BtmMargin"))
        {
            // Room above and below the rows by the vertical spacing; all
            // three spacings print the rows as tight as the bands are.
            static constexpr double top[] = {0.0, 0.0, 0.0};
            static constexpr double bottom[] = {0.0, 0.0, 0.0};
            // Clamps the stored setting to the three entries of the tables, so a value of 5 uses
            // entry 2 and -1 uses entry 0. A further spacing needs a new entry in both tables and
            // a higher limit here.
            const int spacing = qBound(0, int(Setup().ReportVertSpacing()), 2);
            return Is(aField, "TopMargin") ? top[spacing] : bottom[spacing];
        }
        // Each field declared above has a branch before this point. A newly declared configuration
        // field without one would stop the report here.
        throw Exception(u"plPaycheckConfig field undefined: "_s + aField);
    };

    // ---- paycheck data section ----
    TppJITPipeline* prompts = make("plPaycheckPrompts", 0);
    define(prompts, {"IndentedPrompt", "Data", "Header", "Prompt"}, dtString, 100);
    define(prompts, {"IsHeader", "IsSubPrompt", "IsData", "IsNotation", "ShowBottomLine", "Italic"}, dtBoolean);
    prompts->OnGetFieldValue = [this, prompts](const QString& aField) -> QVariant {
        static const char* const known[] = {"IndentedPrompt", "Data",   "Header",     "Prompt",
                                            "IsHeader",       "IsSubPrompt", "IsData", "IsNotation",
                                            "ShowBottomLine", "Italic"};
        // The name is checked before the row, so a misspelt field raises its exception even when
        // the list is empty or no row is current.
        bool isKnown = false;
        for (const char* k : known)
            isKnown = isKnown || Is(aField, k);
        if (!isKnown)
            throw Exception(u"plPaycheckPrompts field undefined: "_s + aField);
        const int i = prompts->RecordIndex();
        if (i < 0 || i >= FPaycheckPrompts.Count())
            return {};
        const TPELXReportPrompt& row = *FPaycheckPrompts.Items(i);
        if (Is(aField, "Header"))
            return row.Header();
        if (Is(aField, "Prompt"))
            return row.Prompt();
        if (Is(aField, "IndentedPrompt"))
            return row.IndentedPrompt();
        if (Is(aField, "Data"))
            return row.Value();
        if (Is(aField, "IsHeader"))
            return row.IsHeader();
        if (Is(aField, "IsSubPrompt"))
            return row.IsSubPrompt();
        if (Is(aField, "IsData"))
            return row.IsData();
        if (Is(aField, "IsNotation"))
            return row.IsNotation();
        if (Is(aField, "ShowBottomLine"))
            return row.ShowBottomLine();
        // Italic is the one known name left at this point. A name added to the known list without
        // a branch of its own would wrongly get this answer.
        return row.Italic();
    };

    // ---- paycheck comparison ----
    // The footnote, the column titles and the change in take-home pay are
    // the same on every row: they answer also where a band prints before
    // the first row or after the last.
    FPipelines.push_back(std::make_unique<TAnyRecordPipeline>(
        u"plPaycheckCalcs"_s,
        QStringList{u"Footnote"_s, u"Title1"_s, u"Title2"_s, u"Title3"_s, u"Title4"_s, u"Title5"_s, u"Title6"_s,
                    u"FocusedName"_s, u"SecondaryName"_s, u"TertiaryName"_s, u"CITHP2"_s, u"CITHP3"_s, u"CITHP4"_s,
                    u"CITHP5"_s, u"CITHP6"_s, u"CITHPFocused"_s, u"CITHPSecondary"_s, u"CITHPTertiary"_s}));
    // Held through the base type like the other pipelines; the any-record behaviour still applies
    // because GetFieldValue is virtual. The field names listed in the constructor call have to
    // agree with those CalcsField answers before its index test.
    TppJITPipeline* calcs = FPipelines.back().get();
    define(calcs, {"Prompt", "IndentPrompt", "SubPrompt"}, dtString, 100);
    define(calcs, {"BoldPrompt"}, dtBoolean);
    define(calcs, {"Italic"}, dtString);
    define(calcs, {"Value1", "Value2", "Value3", "Value4", "Value5", "Value6", "FocusedValue", "SecondaryValue",
                   "TertiaryValue"},
           dtString);
    define(calcs, {"Color1", "Color2", "Color3", "Color4", "Color5", "Color6", "FocusedColor", "SecondaryColor",
                   "TertiaryColor"},
           dtInteger);
    define(calcs, {"CITHP2", "CITHP3", "CITHP4", "CITHP5", "CITHP6", "CITHPFocused", "CITHPSecondary", "CITHPTertiary"},
           dtDouble);
    define(calcs, {"FocusedName", "SecondaryName", "TertiaryName"}, dtString);
    define(calcs, {"BoldValue"}, dtBoolean);
    define(calcs, {"IsHeader"}, dtString);
    define(calcs, {"IsSubHeader"}, dtBoolean);
    define(calcs, {"IsNormalPrompt", "IsIndentPrompt"}, dtString);
    define(calcs, {"ShowBottomLine"}, dtBoolean);
    define(calcs, {"Title1", "Title2", "Title3", "Title4", "Title5", "Title6"}, dtString);
    define(calcs, {"Value1Bold", "Value2Bold", "Value3Bold", "Value4Bold", "Value5Bold", "Value6Bold",
                   "FocusedValueBold", "SecondaryValueBold", "TertiaryValueBold"},
           dtBoolean);
    define(calcs, {"Footnote"}, dtString, 500);
    calcs->OnGetFieldValue = [this, calcs](const QString& aField) {
        return CalcsField(aField, calcs->RecordIndex());
    };

    // ---- chart legend ----
    TppJITPipeline* legend = make("plPaycheckChartLegend", 0);
    define(legend, {"ItemColor"}, dtInteger);
    define(legend, {"Description"}, dtString);
    legend->OnGetFieldValue = [this, legend](const QString& aField) -> QVariant {
        // The index is compared with the legend as it is now, not with the count set by
        // UpdateRecordCounts, because the window can change the list through ChartLegend at any
        // time between prints.
        const int i = legend->RecordIndex();
        if (i < 0 || i >= FPaycheckChartLegend.count())
            return {};
        if (Is(aField, "ItemColor"))
            return static_cast<int>(FPaycheckChartLegend[i].second);
        if (Is(aField, "Description"))
            return FPaycheckChartLegend[i].first;
        return {};
    };

    // ---- Form 1040 overview and brackets (declared for the templates) ----
    static const char* const byScenario[] = {"Current",   "Focused",   "QuickMax",   "Proposed1",
                                             "Proposed2", "WholeYear", "PartialYear"};
    TppJITPipeline* overview = make("plFed1040Overview", 0);
    define(overview, {"Caption", "Current", "Focused", "QuickMax", "Proposed1", "Proposed2", "WholeYear", "PartialYear"},
           dtString);
    overview->OnGetFieldValue = [this, overview](const QString& aField) -> QVariant {
        const int i = overview->RecordIndex();
        // The four rows are fixed: the index picks the caption below and is also the argument of
        // GetFedBracketInfo, so the order of the captions must follow that method's numbering.
        if (i < 0 || i > 3)
            return {};
        static const char* const captions[] = {"Net Taxable", "Tax Due", "Tax Bracket", "Top Bracket Taxes"};
        if (Is(aField, "Caption"))
            return QCoreApplication::translate("TdmPayPrint", captions[i]);
        // Runs parallel to byScenario, name by name, so both need the same order and length. Entry
        // 1 belongs to "Focused" and is only a filler, since the loop puts the active scenario in
        // its place.
        static const TPaycheckIllustrationType types[] = {pitCurrent,   pitCurrent,   pitMaximum,    pitProposed1,
                                                          pitProposed2, pitWholeYear, pitPartialYear};
        for (int s = 0; s < 7; ++s)
            if (Is(aField, byScenario[s]))
            {
                // The figures are read from the federal returns at the moment a template asks, not
                // from rows kept by PreparePrint.
                TFed1040Return& r = FdmPayCalcs.Federal().Returns(s == 1 ? FActiveScenario : types[s]);
                const Currency info = r.GetFedBracketInfo(i);
                // Row 2 is a rate and the others are amounts. The rate is not scaled: 22 prints as
                // "22.00%", the second percent sign being plain text after the placeholder.
                return i == 2 ? QStringLiteral("%1%").arg(info.ToDouble(), 0, 'f', 2)
                              : FormatCurrencyText(info.ToDouble(), 0);
            }
        return {};
    };
    TppJITPipeline* brackets = make("plFed1040Brackets", 0);
    define(brackets, {"High"}, dtCurrency);
    define(brackets, {"Bracket"}, dtString);
    define(brackets, {"Taxable", "CurrentTaxable", "CurrentTaxes", "ProposedTaxable", "ProposedTaxes"}, dtDouble);
    // Nothing fills the bracket rows: the pipeline answers no field.
    brackets->OnGetFieldValue = [](const QString&) { return QVariant(); };

    // ---- Form 1040 comparison ----
    FPipelines.push_back(std::make_unique<TAnyRecordPipeline>(u"pl1040Calcs"_s, QStringList{u"FocusedName"_s}));
    TppJITPipeline* fedCalcs = FPipelines.back().get();
    define(fedCalcs, {"Prompt", "IndentPrompt"}, dtString, 100);
    define(fedCalcs, {"Value1", "Value2", "Value3", "Value4", "Value5", "Value6", "FocusedValue", "IsHeader",
                      "IsNormalPrompt", "IsIndentPrompt", "FocusedName"},
           dtString);
    define(fedCalcs, {"BoldValue"}, dtBoolean);
    fedCalcs->OnGetFieldValue = [this, fedCalcs](const QString& aField) {
        return Fed1040CalcsField(aField, fedCalcs->RecordIndex());
    };

    // ---- Form 1040 detail lists ----
    auto recordList = [&](const char* aName, const T1040Records& aList) {
        // The list is kept by reference in a handler that outlives this function, so only members
        // of this object may be passed as aList, never a local or a temporary.
        TppJITPipeline* p = make(aName, 0);
        define(p, {"RecType"}, dtInteger);
        define(p, {"Prompt", "Value"}, dtString, 100);
        // The pipeline pointer is captured by value because the variable p ends with this call.
        // Reading the list through the reference means rows rebuilt by a later PreparePrint show
        // up without setting the handler again.
        p->OnGetFieldValue = [p, &aList](const QString& aField) -> QVariant {
            const int i = p->RecordIndex();
            if (i < 0 || i >= aList.Count())
                return {};
            const T1040Record& r = *aList.Items(i);
            // Templates receive the enumeration's number: 0 for a title, 1 for a prompt, 2 for a
            // notation. Renumbering T1040RecordType would change what they see.
            if (Is(aField, "RecType"))
                return int(r.RecType());
            if (Is(aField, "Prompt"))
                return r.Prompt();
            if (Is(aField, "Value"))
                return r.Value();
            return {};
        };
    };
    recordList("pl1040ScheA", F1040SchedA);
    recordList("pl1040AddIncome", F1040AddIncome);
    recordList("pl1040AdjIncome", F1040AdjIncome);

    // A single record with no list behind it. Its handler reads the federal calculations and the
    // setup directly on each request, so it needs no index test.
    TppJITPipeline* data = make("pl1040Data", 1);
    define(data, {"FedStatus"}, dtString);
    define(data, {"FedExemp"}, dtInteger);
    define(data, {"CreditLimited", "CreditUnlimited", "QrtlyTaxPayments"}, dtDouble);
    define(data, {"Shwow1040Data", "Show1040Overview", "Show1040Brackets"}, dtBoolean);
    data->OnGetFieldValue = [this](const QString& aField) -> QVariant {
        TFed1040Calcs& fed = FdmPayCalcs.Federal();
        if (Is(aField, "FedStatus"))
            return fed.FedStatusName();
        if (Is(aField, "CreditLimited"))
            return fed.TaxCreditLimited().ToDouble();
        if (Is(aField, "CreditUnlimited"))
            return fed.TaxCreditUnLimited().ToDouble();
        if (Is(aField, "QrtlyTaxPayments"))
            return fed.QuarterlyPayments().ToDouble();
        if (Is(aField, "Shwow1040Data") || Is(aField, "Show1040Data"))
            return Setup().Fed1040PrintData();
        if (Is(aField, "Show1040Overview"))
            return Setup().Fed1040PrintOverview();
        if (Is(aField, "Show1040Brackets"))
            return Setup().Fed1040PrintBrackets();
        return {};
    };
    recordList("pl1040ClientYTD", F1040ClientYTD);
    recordList("pl1040SpouseYTD", F1040SpouseYTD);

    TppJITPipeline* analysis = make("pl1040BracketAnalysis", 0);
    define(analysis, {"Caption", "Current", "Focused", "QuickMax", "Proposed1", "Proposed2", "WholeYear", "PartialYear"},
           dtString);
    // Unlike plFed1040Overview, this one reads texts stored per scenario in F1040Analysis, so it
    // shows the state at the last preparation, and its number of rows follows that list.
    analysis->OnGetFieldValue = [this, analysis](const QString& aField) -> QVariant {
        const int i = analysis->RecordIndex();
        if (i < 0 || i >= F1040Analysis.Count())
            return {};
        const T1040AnalysisRecord& r = *F1040Analysis.Items(i);
        if (Is(aField, "Caption"))
            return r.Caption();
        static const TPaycheckIllustrationType types[] = {pitCurrent,   pitCurrent,   pitMaximum,    pitProposed1,
                                                          pitProposed2, pitWholeYear, pitPartialYear};
        // Uses the same pairing of names and types as the overview: "QuickMax" is entry 2 and
        // reads pitMaximum, while entry 1, "Focused", follows the active scenario. A name that
        // matches none of the seven gives null.
        for (int s = 0; s < 7; ++s)
            if (Is(aField, byScenario[s]))
                return r.GetValues(s == 1 ? FActiveScenario : types[s]);
        return {};
    };
}
