#include "gap/ui/SetupPensionPrinting.h"

#include "core/Config.h"
#include "core/SetupPensionClass.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RadioGroup.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

namespace {

QComboBox* AddChoice(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, const auto& aCaptions)
{
    QComboBox* combo = AddComboBox(aGroup, aName, aCaption);
    for (const auto& caption : aCaptions)
        combo->addItem(QString(caption));
    return combo;
}

}   // namespace

TfrmSetupPensionPrinting::TfrmSetupPensionPrinting(QWidget* AOwner)
    : TfrmSetupBase(AOwner, u"frmSetupPensionPrinting"_s)
{
    FConfig = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    using C = TPensionConfig;

    auto* lctrlData = CreateDataLayout(this);
    auto* lgReports = AddLayoutGroup(lctrlData, u"lgReports"_s, QString());
    cbReportCaption = AddChoice(lgReports, u"cbReportCaption"_s, u"Caption on Reports"_s, PensionReportCaptionText);
    cbMainReportOrder = AddChoice(lgReports, u"cbMainReportOrder"_s, u"Client Data && Calculations Report Order"_s,
                                  std::array{u"Data then Calcs"_s, u"Calcs then Data"_s});
    cbReportVerticalLayout = AddChoice(lgReports, u"cbReportVerticalLayout"_s,
                                       u"Client Data && Calculations Report Layout"_s, GapReportVertLayoutText);
    chkOneChartSolutions =
        AddLayoutCheckBox(lgReports, u"chkOneChartSolutions"_s,
                          u"Include the Report \"Retirement Solutions - One Chart\""_s);
    auto* lgRetireYears = AddLayoutGroup(lctrlData, u"lgRetireYearsChart"_s, u"Retirement Years Chart Report"_s);
    rgRetireYearsCharts = AddRadioGroup(lgRetireYears, u"rgRetireYearsCharts"_s, QString(),
                                        {u"Show Income and Balance Charts on One Page"_s,
                                         u"Show Income and Balance Charts on Separate Pages"_s});

    Bind(cbReportCaption, FConfig, &C::ReportCaption, &C::SetReportCaption);
    Bind(cbMainReportOrder, FConfig, &C::MainReportOrder, &C::SetMainReportOrder);
    Bind(cbReportVerticalLayout, FConfig, &C::ReportVerticalLayout, &C::SetReportVerticalLayout);
    Bind(chkOneChartSolutions, FConfig, &C::AllowSavingsSolutionsOneChartReport,
         &C::SetAllowSavingsSolutionsOneChartReport);
    // The second button means separate pages.
    Bind(
        rgRetireYearsCharts, FConfig, [](C* aConfig) { return aConfig->RetireYearsChartsFullPage() ? 1 : 0; },
        [](C* aConfig, int aIndex) { aConfig->SetRetireYearsChartsFullPage(aIndex == 1); });
}

void RegisterSetupPensionPrinting()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupPensionPrinting>());
}
