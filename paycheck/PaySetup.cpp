#include "paycheck/PaySetup.h"

#include "core/ConfigFields.h"
#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "database/SetupReportsClass.h"
#include "engine/accounts/RetireFundTypes.h"
#include "platform/trace/Trace.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SectionPaycheck = u"Paycheck"_s;
const QString SectionPayProj = u"PayProj"_s;

// An enumeration stored as its ordinal: a missing key takes aDefault, an
// ordinal outside 0..aHigh takes aOutOfRange (not always the default).
template <class E>
TConfigField EnumField(const QString& aKey, E& aMember, E aDefault, int aHigh, E aOutOfRange)
{
    return TConfigField::Custom(
        SectionPaycheck, aKey,
        [aKey, &aMember, aDefault, aHigh, aOutOfRange](const TCustomIniFile& aIF) {
            const int value = aIF.ReadInteger(SectionPaycheck, aKey, static_cast<int>(aDefault));
            aMember = value >= 0 && value <= aHigh ? static_cast<E>(value) : aOutOfRange;
        },
        [aKey, &aMember](TCustomIniFile& aIF) { aIF.WriteInteger(SectionPaycheck, aKey, static_cast<int>(aMember)); });
}

template <class E>
TConfigField EnumField(const QString& aKey, E& aMember, E aDefault, int aHigh)
{
    return EnumField(aKey, aMember, aDefault, aHigh, aDefault);
}

// A list of names stored as one encoded value; an empty or missing value
// gives the built-in list.
TConfigField ItemsField(const QString& aKey, QStringList& aMember, const QStringList& aBuiltIn)
{
    return TConfigField::Custom(
        SectionPaycheck, aKey,
        [aKey, &aMember, aBuiltIn](const TCustomIniFile& aIF) {
            const QString value = aIF.ReadString(SectionPaycheck, aKey, QString());
            if (value.isEmpty())
            {
                aMember = aBuiltIn;
                return;
            }
            QStringList lines = DecodeINIValue(value).split(QRegularExpression(u"\r\n|\n|\r"_s));
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            aMember = lines;
        },
        [aKey, &aMember](TCustomIniFile& aIF) {
            aIF.WriteString(SectionPaycheck, aKey, EncodeINIValue(aMember.join(u"\r\n"_s)));
        });
}

// The ID of the registered fund type named aName (any case); aNone when
// none is.
int FundTypeIDByName(const QString& aName, int aNone)
{
    const TRetireFundTypeClasses& classes = RetireFundTypeClasses();
    const int idx = classes.GetIdxByName(aName);
    return idx >= 0 ? classes[idx]->ID() : aNone;
}

// Read only when present, never written: the plan types of earlier
// versions.
TConfigField LegacyPlanTypeField(const QString& aKey, const QString& aDefaultName, int& aMember, int aNone)
{
    return TConfigField::Custom(SectionPaycheck, aKey,
                                [aKey, aDefaultName, &aMember, aNone](const TCustomIniFile& aIF) {
                                    if (aIF.ValueExists(SectionPaycheck, aKey))
                                        aMember = FundTypeIDByName(aIF.ReadString(SectionPaycheck, aKey, aDefaultName),
                                                                   aNone);
                                },
                                {});
}

}   // namespace

// ---------------------------------------------------------------- projection

const QList<TPayColor>& TPayProjSetup::BuiltInOtherActClrs()
{
    static const QList<TPayColor> colors{2665982, 3314943, 3631354, 6491559, 13942290,
                                         5576230, 5708069, 7032100, 7296305, 3830859};
    return colors;
}

void TPayProjSetup::AssignDefaultArrayColors()
{
    FColorArrayLo = BuiltInColorArrayLo;
    FColorArrayHi = BuiltInColorArrayHi;
    if (const TReportsSetup* reports = GetConfigAs<TReportsSetup>(u"Reports"_s))
    {
        const TReportDef def = reports->ReportDefs().ActiveDef();
        for (const TReportDefColorArray* colors :
             {&def.PrimaryColorArray, &def.SecondaryColorArray, &def.ContrastColorArray})
            if (!colors->isEmpty())
            {
                FColorArrayLo = colors->first();
                FColorArrayHi = colors->last();
                break;
            }
    }
    FHighlightOption = pphoPrimaryAct;
    FHighlightColor = BuiltInHighlightColor;
}

void TPayProjSetup::AssignDefaultCustomColors()
{
    FPrimaryClr = BuiltInPrimaryClr;
    FPrimaryRothClr = BuiltInPrimaryRothClr;
    FSecondaryClr = BuiltInSecondaryClr;
    FSecondaryRothClr = BuiltInSecondaryRothClr;
    FGroupedDistClr = BuiltInGroupedDistClr;
    FOtherActClrs = BuiltInOtherActClrs();
}

TPayColor TPayProjSetup::PrimaryClr() const
{
    return FUseDefaultCustomColors ? BuiltInPrimaryClr : FPrimaryClr;
}

TPayColor TPayProjSetup::PrimaryRothClr() const
{
    return FUseDefaultCustomColors ? BuiltInPrimaryRothClr : FPrimaryRothClr;
}

TPayColor TPayProjSetup::SecondaryClr() const
{
    return FUseDefaultCustomColors ? BuiltInSecondaryClr : FSecondaryClr;
}

TPayColor TPayProjSetup::SecondaryRothClr() const
{
    return FUseDefaultCustomColors ? BuiltInSecondaryRothClr : FSecondaryRothClr;
}

TPayColor TPayProjSetup::GroupedDistClr() const
{
    return FUseDefaultCustomColors ? BuiltInGroupedDistClr : FGroupedDistClr;
}

TPayColor TPayProjSetup::GetOtherActClrs(int aIndex) const
{
    const QList<TPayColor>& colors = FUseDefaultCustomColors ? BuiltInOtherActClrs() : FOtherActClrs;
    return aIndex >= 0 && aIndex < colors.size() ? colors.at(aIndex) : 0;
}

void TPayProjSetup::SetOtherActClrs(int aIndex, TPayColor aValue)
{
    if (aIndex >= 0 && aIndex < FOtherActClrs.size())
        FOtherActClrs[aIndex] = aValue;
}

int TPayProjSetup::OtherActCount() const
{
    // The built-in set offers one colour fewer than it holds.
    return FUseDefaultCustomColors ? static_cast<int>(BuiltInOtherActClrs().size()) - 1
                                   : static_cast<int>(FOtherActClrs.size());
}

void TPayProjSetup::SetOtherActCount(int aValue)
{
    FOtherActClrs.resize(std::max(aValue, 0), 0);
}

void TPayProjSetup::LoadSettings(TCustomIniFile& aIF)
{
    FShowProjRetireIncomePercent = aIF.ReadBool(SectionPaycheck, u"ProjectRetirePercentOfIncome"_s, true);
    FUseDefaultCustomColors = aIF.ReadBool(SectionPayProj, u"UseDefaultCustomColors"_s, true);
    const int method = aIF.ReadInteger(SectionPayProj, u"ColorMethod"_s, ppcmArray);
    FColorMethod = method == ppcmCustomize ? ppcmCustomize : ppcmArray;
    // The report definition's colours are the defaults of the array's ends.
    AssignDefaultArrayColors();
    FColorArrayLo = aIF.ReadInteger(SectionPayProj, u"ColorArrayLo"_s, FColorArrayLo);
    FColorArrayHi = aIF.ReadInteger(SectionPayProj, u"ColorArrayHi"_s, FColorArrayHi);
    const int highlight = aIF.ReadInteger(SectionPayProj, u"HighlightOption"_s, pphoPrimaryAct);
    FHighlightOption = highlight == pphoPrimaryAct ? pphoPrimaryAct : pphoNone;
    FHighlightColor = aIF.ReadInteger(SectionPayProj, u"ColorArrayHighlight"_s, BuiltInHighlightColor);
    const int count = aIF.ReadInteger(SectionPayProj, u"OtherActCount"_s, -1);
    if (count > 0)
    {
        FPrimaryClr = aIF.ReadInteger(SectionPayProj, u"PrimaryColor"_s, BuiltInPrimaryClr);
        FPrimaryRothClr = aIF.ReadInteger(SectionPayProj, u"PrimaryRothColor"_s, BuiltInPrimaryRothClr);
        FSecondaryClr = aIF.ReadInteger(SectionPayProj, u"SecondaryColor"_s, BuiltInSecondaryClr);
        FSecondaryRothClr = aIF.ReadInteger(SectionPayProj, u"SecondaryRothColor"_s, BuiltInSecondaryRothClr);
        FGroupedDistClr = aIF.ReadInteger(SectionPayProj, u"GroupedDistColor"_s, BuiltInGroupedDistClr);
        const QList<TPayColor>& builtIn = BuiltInOtherActClrs();
        FOtherActClrs.clear();
        for (int i = 0; i < count; ++i)
            FOtherActClrs.append(aIF.ReadInteger(SectionPayProj, u"OtherActClr"_s + QString::number(i + 1),
                                                 builtIn.at(i % builtIn.size())));
    }
    else
        AssignDefaultCustomColors();
    FUseCustomCTWColor = aIF.ReadBool(SectionPayProj, u"UseCustomCTWColor"_s, false);
    FCTWCustomColor = aIF.ReadInteger(SectionPayProj, u"CTWCustomColor"_s, BuiltInCTWColor);
}

void TPayProjSetup::SaveSettings(TCustomIniFile& aIF) const
{
    // The stored values, not the getters' built-in ones.
    aIF.WriteBool(SectionPaycheck, u"ProjectRetirePercentOfIncome"_s, FShowProjRetireIncomePercent);
    aIF.WriteInteger(SectionPayProj, u"ColorArrayLo"_s, FColorArrayLo);
    aIF.WriteInteger(SectionPayProj, u"ColorArrayHi"_s, FColorArrayHi);
    aIF.WriteInteger(SectionPayProj, u"HighlightOption"_s, FHighlightOption);
    aIF.WriteInteger(SectionPayProj, u"ColorArrayHighlight"_s, FHighlightColor);
    aIF.WriteBool(SectionPayProj, u"UseDefaultCustomColors"_s, FUseDefaultCustomColors);
    aIF.WriteInteger(SectionPayProj, u"ColorMethod"_s, FColorMethod);
    aIF.WriteInteger(SectionPayProj, u"PrimaryColor"_s, FPrimaryClr);
    aIF.WriteInteger(SectionPayProj, u"PrimaryRothColor"_s, FPrimaryRothClr);
    aIF.WriteInteger(SectionPayProj, u"SecondaryColor"_s, FSecondaryClr);
    aIF.WriteInteger(SectionPayProj, u"SecondaryRothColor"_s, FSecondaryRothClr);
    aIF.WriteInteger(SectionPayProj, u"GroupedDistColor"_s, FGroupedDistClr);
    aIF.WriteInteger(SectionPayProj, u"OtherActCount"_s, static_cast<int>(FOtherActClrs.size()));
    for (int i = 0; i < FOtherActClrs.size(); ++i)
        aIF.WriteInteger(SectionPayProj, u"OtherActClr"_s + QString::number(i + 1), FOtherActClrs.at(i));
    aIF.WriteBool(SectionPayProj, u"UseCustomCTWColor"_s, FUseCustomCTWColor);
    aIF.WriteInteger(SectionPayProj, u"CTWCustomColor"_s, FCTWCustomColor);
}

// ---------------------------------------------------------------- settings

TPaySetup::TPaySetup(TMemIniFile* aIF) : TBaseConfig(aIF), FProjection(std::make_unique<TPayProjSetup>()) {}

TPaySetup::~TPaySetup() = default;

const QStringList& TPaySetup::BuiltInDefault125Items()
{
    static const QStringList items{u"Major Medical"_s,        u"Dental"_s,
                                   u"Orthodontia"_s,          u"Vision"_s,
                                   u"Long Term Disability"_s, u"Cancer Insurance"_s,
                                   u"Term Life Insurance"_s,  u"Deductible/Co-Pays"_s,
                                   u"Child Care"_s,           u"Other"_s};
    return items;
}

const QStringList& TPaySetup::BuiltInDefaultAfterTaxItems()
{
    static const QStringList items{u"After-Tax Retirement"_s,
                                   u"Union Dues"_s,
                                   u"Credit Union"_s,
                                   u"Major Medical"_s,
                                   u"Dental"_s,
                                   u"Orthodontia"_s,
                                   u"Vision"_s,
                                   u"Long Term Disability"_s,
                                   u"Cancer Insurance"_s,
                                   u"Term Life Insurance"_s,
                                   u"Deductibles/Co-Pays"_s,
                                   u"Child Care"_s,
                                   u"Other Deduction(s)"_s};
    return items;
}

// In the order the keys are written.
TConfigFields TPaySetup::Fields()
{
    const QString& s = SectionPaycheck;
    return {
        // A fresh agent sees one proposal check, an agent with paycheck
        // settings three.
        {s, u"InitialCheckCount"_s, FInitialCheckCount,
         TConfigDefault<int>([](const TCustomIniFile& aIF) { return aIF.SectionExists(SectionPaycheck) ? 3 : 1; }),
         TConfigRange<int>(1, 3)},
        {s, u"Show State 1040"_s, FPaycheckShowState1040, true},
        EnumField(u"PayGraphType"_s, FGraphType, pctPie, pctBarHorz),
        {s, u"GroupPieSlices"_s, FGroupPieSlice, false},
        {s, u"GroupPieSlicePercent"_s, FGroupPieSlicePercent, 5},
        {s, u"HighlightStateTaxes"_s, FHighlightStateTaxes, false},
        EnumField(u"TaxDisplayMethod"_s, FTaxDisplayMethod, ptdmDetails, ptdmTotal),
        EnumField(u"PayProjDetails"_s, FPayProjShowing, ppsDetails, ppsSummary),
        EnumField(u"PayProjGridLayout"_s, FPayProjGridLayout, ppglVert, ppglTabs),
        {s, u"PayProjOneChart1"_s, FPayProjShowAsOneChart, true},
        EnumField(u"PaycheckReportWithholding"_s, FPaycheckReportWithholding, prwCopyUI, prwTotal),
        EnumField(u"ERContribInReports"_s, FERContribInReports, pecrdAlways, pecrdNever),
        {s, u"ShowQuickGapOnRightInReport"_s, FShowQuickGapOnRightInreport, false},
        {s, u"PrintItemizeSec125"_s, FPrintItemizeSec125, false},
        {s, u"PrintItemizeAfterTax"_s, FPrintItemizeAfterTax, false},
        {s, u"PrintShowItemizationTotal"_s, FPrintShowItemizationTotal, true},
        {s, u"PayProjGroupAddSavings"_s, FPayProjGroupAddSavings, true},
        {s, u"PayProjGroupDistYears"_s, FPayProjGroupDistYears, true},
        EnumField(u"PayProjHorzAxisType"_s, FPayProjAccumChartHorzAxisTitle, ppchattYear, ppchattCalendarYear),
        {s, u"BandEditors"_s, FBandEditors, false},
        EnumField(u"InitialCalc"_s, FInitialCalc, pp1MaxContrib, pp1Proposed1),
        EnumField(u"CostToWait"_s, FCostToWaitDisplay, ctwddActValueChangeDollar, ctwddAvgPayoutChangePercent,
                  ctwddActValue),
        EnumField(u"Init1040Ill"_s, FInitial1040Ill, tfiiWholeYear, tfiiProposed1),
        {s, u"ShowFedBrackets"_s, FShowFedBrackets, true},
        {s, u"ShowFedSummary"_s, FShowFed1040TopBracketAnalysis, true},
        {s, u"ShowFedBracketTotals"_s, FShowFedBracketTotals, true},
        {s, u"FedShowAnnualContrib"_s, FFedShowAnnualContrib, true},
        EnumField(u"FICAMedicareValue"_s, FFICAMedicareMethod, fmvShowSeparately, fmvShowSeparately),
        EnumField(u"ChartHighlight"_s, FPayPieHighlightItem, pchiTaxes, pchiNone),
        EnumField(u"FedPre2020W4"_s, FFedPre2020W4Option, pfpwPrompt, pfpwPost2019),
        ItemsField(u"Default125Items"_s, FDefault125Items, BuiltInDefault125Items()),
        ItemsField(u"DefaultAfterTaxItems"_s, FDefaultAfterTaxItems, BuiltInDefaultAfterTaxItems()),
        {s, u"ItemizeReportValues"_s, FItemizeReportValues, false},
        EnumField(u"ReportVertSpacing"_s, FReportVertSpacing, prvsNormal, prvsVeryTight),
        {s, u"Print1040Data"_s, FFed1040PrintData, true},
        {s, u"Print1040Overview"_s, FFed1040PrintOverview, true},
        {s, u"Print1040Brackets"_s, FFed1040PrintBrackets, true},
        EnumField(u"ReportBoldValues"_s, FReportBoldValues, pbvCalcs, pbvNone),
        EnumField(u"CTWIncomeChart"_s, FCTWIncomeChart, ctwicChangeInIncome, ctwicIncome),
        EnumField(u"CTWBalanceChart"_s, FCTWBalanceChart, ctwbcChangeInBalnce, ctwbcBalance),
        EnumField(u"FedWithholdChange"_s, FFedWithholdChage, pfwcPreTax, pfwcTHP),
        LegacyPlanTypeField(u"TSAType"_s, u"TSA"_s, FTSA1TypeID, 0),
        LegacyPlanTypeField(u"TSAType2"_s, u"TSA2"_s, FTSA2TypeID, 1),
    };
}

void TPaySetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(u"TPaySetup.LoadSettings"_s);
    Fields().Load(aINIFile);
    // The state Form 1040 page is no longer offered: whatever was stored,
    // it stays off.
    FPaycheckShowState1040 = false;
    FProjection->LoadSettings(aINIFile);
}

void TPaySetup::SaveSettings(TMemIniFile& aINIFile)
{
    Fields().Save(aINIFile);
    FProjection->SaveSettings(aINIFile);
}

std::vector<TSettingsRegistration> PaycheckSettingsRegistrations()
{
    return {{u"Paycheck"_s, ConfigClassOf<TPaySetup>()}};
}
