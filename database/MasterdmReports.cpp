#include "database/MasterdmReports.h"

#include "core/AgentSetup.h"
#include "core/types/AnsiText.h"
#include "core/types/IniFiles.h"
#include "database/DBEditDataSet.h"
#include "database/DBPipelineSource.h"
#include "database/Masterdm.h"
#include "database/PELXPrintClass.h"
#include "database/SetupReportsClass.h"
#include "platform/report/RTFPreparer.h"
#include "platform/report/ReportPipeline.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CRLF = u"\r\n"_s;
const QString NotAvailable = u"N/A"_s;

bool Is(const QString& aFieldName, QLatin1StringView aName)
{
    return aFieldName.compare(aName, Qt::CaseInsensitive) == 0;
}

bool IsAnyOf(const QString& aFieldName, std::initializer_list<QLatin1StringView> aNames)
{
    for (QLatin1StringView n : aNames)
        if (Is(aFieldName, n))
            return true;
    return false;
}

// A value answered by an event: "null" when it holds nothing.
bool IsNullValue(const QVariant& aValue)
{
    return !aValue.isValid() || aValue.isNull();
}

// The built-in disclaimer page. Written in the tag markup; the variables
// are filled in by PreparePrint.
const char DefaultDisclaimerText[] =
    R"DISCLAIMER(<%DefaultFont%>This report was prepared with %PELX%, retirement planning software licensed by Fenwold, Inc. (the "software provider"). The software provider supplies the calculations and the report layouts only. It does not review, approve or supervise the information, the assumptions or any recommendation presented with them, and it has no knowledge of your personal circumstances.

The figures, charts and tables in this report are hypothetical illustrations. They are meant for general education and discussion, to help you see how different choices and assumptions might affect your income before and during retirement. They do not predict or guarantee future results, they do not show the performance of any particular investment, and actual results will almost certainly differ from those shown, possibly by a wide margin. Rates of return, inflation, pay raises, cost-of-living adjustments, benefit formulas and similar values used in the illustrations are assumptions, not forecasts, and they are shown as if they applied evenly every year, which real markets and programs do not do. Past performance does not guarantee future results. Where a report shows more than one scenario, the scenarios are meant to be compared with one another, not to point out a best or most likely outcome.

The results depend entirely on the information and assumptions entered by you or your financial professional, such as dates of birth, earnings, years of service, account balances, contributions, benefit elections, retirement dates and life expectancies. If any of that information is incomplete, out of date or incorrect, the results will be affected accordingly. Please review the summary of the information used and tell your financial professional about anything that should be corrected. Unless a page states otherwise, the illustrations do not reflect fees, expenses, sales charges, surrender charges, advisory charges or other costs that may apply to an account or product; such costs would reduce the values shown. Amounts are rounded, so a total may differ slightly from the sum of its parts.

Any income tax, withholding or after-tax amounts in this report are simplified estimates that illustrate general tax effects. They are not actual tax calculations, they may leave out rules, deductions, credits, phase-outs or limits that apply to you, and they must not be used to prepare a tax return or to decide on tax payments. Tax laws and their interpretation change over time, and future changes may affect the results shown.

This report is not legal, tax or accounting advice, and neither %BrokerDealer% nor its representatives give legal or tax advice. Before acting on any information in this report, please consult a qualified attorney or tax professional about your own situation.

This report is not an account statement. It does not replace the official statements, benefit estimates or confirmations you receive from your employer, plan administrator, insurance company, the Social Security Administration or any other financial institution, and where they differ, those official documents govern. Account values shown here are the values that were entered, as of the date they were entered, and may not be current.

The software does not calculate the reduction of Social Security benefits that may apply to a person who also receives a pension from government employment not covered by Social Security. Where such a reduction may apply, the Social Security amounts shown may be too high, and you should obtain an estimate directly from the Social Security Administration.

%BrokerDealer% has relied on the information provided by you and has not verified it independently. %BrokerDealer% is not affiliated with the software provider, and the software provider is not responsible for any recommendation, product or service offered by %BrokerDealer% or its representatives.

<bold>This report is not an offer to sell, or a solicitation of an offer to buy, any security or insurance product. Investing involves risk, including the possible loss of principal. Before investing, carefully consider the investment objectives, risks, charges and expenses of any product; this and other information is contained in its prospectus, which is available from your representative, by calling %BDPhone% or at <underline>%BDWebSite%</underline>. Please read the prospectus carefully before you invest or send money.</bold>

Securities are offered through %BrokerDealer%, a registered broker-dealer whose executive office is located at %BDAddress%, and which can be reached at %BDPhone%.)DISCLAIMER";

}   // namespace

const QString TdmMasterReports::ReportLogoResource = u":/REPORTLOGOTOPRIGHT"_s;

TdmMasterReports::TdmMasterReports(TdmMaster& aMaster)
    : FMaster(aMaster), FReportDef(std::make_unique<TReportDef>(BuiltInReportDef(rdbDeepBlue))),
      FLogoSource(ReportLogoResource)
{
    CreatePipelines();
}

TdmMasterReports::~TdmMasterReports() = default;

const QString& TdmMasterReports::DefaultPageDisclaimer()
{
    static const QString text = QString::fromUtf8(DefaultDisclaimerText).replace(u"\n"_s, CRLF);
    return text;
}

const QString& TdmMasterReports::CopyrightNotice()
{
    static const QString text = u"Copyright \u00A9 Fenwold, Inc. All rights reserved."_s;
    return text;
}

std::vector<TppDataPipeline*> TdmMasterReports::Pipelines() const
{
    return {FplMaster.get(),     FplClient.get(),       FplSpouse.get(),      FplAgent.get(),
            FplPELXConfig.get(), FplReportConfig.get(), FplClientCover.get(), FplReportDef.get()};
}

// ---------------------------------------------------------------------------
// the pipelines and their fields

void TdmMasterReports::CreatePipelines()
{
    const auto dbPipeline = [](const QString& aName, TDBDataSetPipelineSource& aSource) {
        auto p = std::make_unique<TppDBPipeline>(aName, &aSource);
        p->SetCurrentRecordOnly(true);
        return p;
    };
    FdsMaster = std::make_unique<TDBDataSetPipelineSource>(FMaster.dsqMaster());
    FdsClient = std::make_unique<TDBDataSetPipelineSource>(FMaster.dsqClient());
    FdsSpouse = std::make_unique<TDBDataSetPipelineSource>(FMaster.dsqSpouse());
    FplMaster = dbPipeline(u"plMaster"_s, *FdsMaster);
    FplClient = dbPipeline(u"plClient"_s, *FdsClient);
    FplSpouse = dbPipeline(u"plSpouse"_s, *FdsSpouse);

    // plAgent: lengths in characters.
    FplAgent = std::make_unique<TppJITPipeline>(u"plAgent"_s, OpenRecordCount);
    TppJITPipeline& a = *FplAgent;
    a.DefineField(u"AGENT_ID"_s, dtInteger).Alignment = faRightJustify;
    a.DefineField(u"FIRST_NAME"_s, dtString, 50);
    a.DefineField(u"LAST_NAME"_s, dtString, 50);
    a.DefineField(u"REFNO"_s, dtString, 20);
    a.DefineField(u"CARRIER"_s, dtString, 40);
    a.DefineField(u"ADDRESS"_s, dtString, 40);
    a.DefineField(u"CITY"_s, dtString, 40);
    a.DefineField(u"STATE"_s, dtString, 2);
    a.DefineField(u"ZIP"_s, dtString, 10);
    a.DefineField(u"EMAIL"_s, dtString, 50);
    a.DefineField(u"PHONE"_s, dtString, 20);
    a.DefineField(u"FAX"_s, dtString, 20);
    TppField& settings = a.DefineField(u"SETTINGS"_s, dtMemo);
    settings.Searchable = false;
    settings.Sortable = false;
    a.DefineField(u"CityStateZip"_s, dtString, 100);
    a.DefineField(u"FullName"_s, dtString, 50);
    a.DefineField(u"PhoneDescrip"_s, dtString, 10);
    a.DefineField(u"FaxDescrip"_s, dtString, 10);
    a.DefineField(u"FullAddress"_s, dtMemo);
    a.DefineField(u"NameAndContactInfo"_s, dtMemo);
    a.DefineField(u"PhoneInfo"_s, dtMemo);
    a.DefineField(u"FullAddressMultiLine"_s, dtMemo);
    a.DefineField(u"FullAddressOneLine"_s, dtString, 10);
    // Kept for templates that name them; they print nothing.
    for (const QString& name : {u"AdvisorTitle"_s, u"AdvisorLicenseID"_s, u"DBA"_s})
        a.DefineField(name, dtString, 10).Visible = false;
    a.DefineField(u"HarwickCoverFooter"_s, dtMemo).Visible = false;
    a.OnGetFieldValue = [this](const QString& aName) { return plAgentGetFieldValue(aName); };

    FplPELXConfig = std::make_unique<TppJITPipeline>(u"plPELXConfig"_s, OpenRecordCount);
    TppJITPipeline& c = *FplPELXConfig;
    c.DefineField(u"Circular230Disclosure"_s);
    c.DefineField(u"GeneralDisclaimer"_s, dtMemo);
    c.DefineField(u"CoverFooter"_s, dtMemo);
    c.DefineField(u"ShowCoverFooter"_s, dtBoolean);
    c.DefineField(u"FooterNotation"_s, dtMemo);
    c.DefineField(u"ReportPrintDateTime"_s);
    c.DefineField(u"DisclaimerRefNo"_s);
    c.DefineField(u"ReportCaption"_s);
    c.OnGetFieldValue = [this](const QString& aName) { return plPELXConfigGetFieldValue(aName); };

    FplReportConfig = std::make_unique<TppJITPipeline>(u"plReportConfig"_s, OpenRecordCount);
    TppJITPipeline& r = *FplReportConfig;
    for (const QString& name :
         {u"CS_ID"_s, u"ReportTitleColor"_s, u"PrimaryHeaderFontColor"_s, u"PrimaryHeaderBackColor"_s,
          u"SecondaryHeaderFontColor"_s, u"SecondaryHeaderBackColor"_s, u"TertiaryHeaderFontColor"_s,
          u"TertiaryHeaderBackColor"_s, u"LineColor"_s, u"DataBackColor"_s, u"DataFontColor"_s, u"RowAltColor"_s,
          u"ReportSubTitleColor"_s})
        r.DefineField(name, dtInteger);
    r.DefineField(u"InternalLine"_s, dtBoolean);
    r.DefineField(u"ExternalLine"_s, dtBoolean);
    r.DefineField(u"PageDisclaimer"_s, dtMemo);
    r.DefineField(u"PageDisclaimerHeader"_s);
    r.OnGetFieldValue = [this](const QString& aName) { return plReportConfigGetFieldValue(aName); };

    // The tag tells where a cover field comes from when the printing form
    // does not answer it: 1 the client's person row, otherwise the master
    // row.
    FplClientCover = std::make_unique<TppJITPipeline>(u"plClientCover"_s, OpenRecordCount);
    TppJITPipeline& v = *FplClientCover;
    v.DefineField(u"ClientAndSpouseName"_s);
    v.DefineField(u"FullAddress"_s, dtMemo);
    v.DefineField(u"EMail"_s).Tag = 1;
    v.DefineField(u"HomePhone"_s);
    v.DefineField(u"ClientEmployer"_s).Tag = 2;
    v.OnGetFieldValue = [this](const QString& aName) { return plClientCoverGetFieldValue(aName); };

    FplReportDef = std::make_unique<TppJITPipeline>(u"plReportDef"_s, 1);
    TppJITPipeline& d = *FplReportDef;
    for (const QString& name :
         {u"CaptionFontColor"_s, u"CaptionLineColor"_s, u"TitleFontColor"_s, u"TitleLineColor"_s, u"HeaderFontColor"_s,
          u"SubHeaderFontColor"_s, u"TeriaryFontColor"_s, u"VertLineColor"_s, u"HorzLineColor"_s, u"FooterLineColor"_s,
          u"FooterFontColor"_s, u"ShadePrimaryColor"_s, u"ShadeSecondaryColor"_s, u"GridGroupHeaderFontColor"_s,
          u"GridHeaderFontColor"_s, u"GridAltRowBackColor"_s, u"TeriaryGradiantStartColor"_s, u"FooterContinuePos"_s})
        d.DefineField(name, dtInteger);
    for (const QString& name :
         {u"TitleBottomOffset"_s, u"ContentBtmOffset"_s, u"HorzLineBtmOffset"_s, u"HeaderFooterHMargin"_s})
        d.DefineField(name, dtSingle);
    d.DefineField(u"HasBranding"_s, dtBoolean);
    d.DefineField(u"FooterShowContinue"_s, dtBoolean);
    d.DefineField(u"ReportBranding"_s, dtGraphic);
    d.DefineField(u"FooterNotation1"_s);
    d.DefineField(u"FooterNotation2"_s);
    d.DefineField(u"Copyright"_s);
    d.OnGetFieldValue = [this](const QString& aName) { return plReportDefGetFieldValue(aName); };
    d.OnGetFieldAsPicture = [this](const QString& aName) { return plReportDefGetPicture(aName); };
}

TAgentSetup& TdmMasterReports::Agent() const
{
    if (TAgentSetup* agent = FMaster.AgentSetup())
        return *agent;
    if (!FNoAgent)
        FNoAgent = std::make_unique<TAgentSetup>(nullptr);
    return *FNoAgent;
}

TReportsSetup* TdmMasterReports::Reports() const
{
    return dynamic_cast<TReportsSetup*>(FMaster.ReportsSetup());
}

// ---------------------------------------------------------------------------
// printing

void TdmMasterReports::BeforePrint()
{
    FMaster.SetReportCaption(QString());
    FMaster.PostClientSpouseDS();
    const TReportsSetup* reports = Reports();
    *FReportDef = reports ? reports->ReportDefs().ActiveDef() : BuiltInReportDef(rdbDeepBlue);
    GetReportVariables().Clear();

    // The logo: a JPEG when the program carries one; anything unreadable
    // leaves no logo.
    FpicReportLogo = QImage();
    QFile logo(FLogoSource);
    if (logo.exists() && logo.open(QIODevice::ReadOnly))
    {
        const QByteArray bytes = logo.readAll();
        if (!bytes.isEmpty() && !FpicReportLogo.loadFromData(bytes, "JPEG"))
            FpicReportLogo = QImage();
    }

    FMaster.SetReportFooterNotation1(u"Report is incomplete without attached disclaimer."_s);
    FMaster.SetReportFooterNotation2(QString());
}

QString TdmMasterReports::BrokerDealer(const TAgentSetup& aAgent)
{
    if (!aAgent.BDName().trimmed().isEmpty())
        return aAgent.BDName();
    if (!aAgent.CompanyName().trimmed().isEmpty())
        return aAgent.CompanyName();
    return NotAvailable;
}

QString TdmMasterReports::BDAddress(const TAgentSetup& aAgent)
{
    if (!aAgent.BDAddress().trimmed().isEmpty())
        return aAgent.BDAddress();
    // The office address on one line: the street's carriage returns become
    // ", ".
    const QString street = aAgent.Address().trimmed().replace(QLatin1Char('\r'), u", "_s).trimmed();
    if (street.isEmpty() || aAgent.City().isEmpty() || aAgent.State().isEmpty() || aAgent.Zip().isEmpty())
        return NotAvailable;
    return u"%1, %2, %3  %4"_s.arg(street, aAgent.City(), aAgent.State(), aAgent.Zip());
}

QString TdmMasterReports::BDPhone(const TAgentSetup& aAgent)
{
    if (!aAgent.BDPhone().trimmed().isEmpty())
        return aAgent.BDPhone();
    if (!aAgent.Phone().trimmed().isEmpty())
        return aAgent.Phone();
    return NotAvailable;
}

QString TdmMasterReports::BDWebSite(const TAgentSetup& aAgent)
{
    return aAgent.BDWebsite().trimmed().isEmpty() ? NotAvailable : aAgent.BDWebsite();
}

QString TdmMasterReports::DisclaimerPageText(const TReportsSetup* aReports)
{
    if (aReports && aReports->DisclaimerPageInclusion() == dpoDoNotShow)
        return QString();
    if (!aReports || aReports->UseDefaultPageDisclaimer())
        return DefaultPageDisclaimer();
    return JoinTextLines(SplitTextLines(AnsiToString(aReports->CustomPageDisclaimerText())));
}

QStringList TdmMasterReports::MissingDisclaimerFields(const TAgentSetup& aAgent, const TReportsSetup* aReports)
{
    const QString text = DisclaimerPageText(aReports);
    struct TField
    {
        QString Variable;
        QString Caption;
        QString Value;
    };
    const TField fields[] = {{u"%BrokerDealer%"_s, u"Broker Dealer Name"_s, BrokerDealer(aAgent)},
                             {u"%BDAddress%"_s, u"Address"_s, BDAddress(aAgent)},
                             {u"%BDPhone%"_s, u"Phone Number"_s, BDPhone(aAgent)},
                             {u"%BDWebSite%"_s, u"Website"_s, BDWebSite(aAgent)}};
    QStringList missing;
    for (const TField& f : fields)
        if (f.Value == NotAvailable && text.contains(f.Variable, Qt::CaseInsensitive))
            missing << f.Caption;
    return missing;
}

void TdmMasterReports::PreparePrint()
{
    QStringList& page = FMaster.PageDisclaimer();
    page.clear();

    const QString text = DisclaimerPageText(Reports());
    if (text.isEmpty())
        return;

    TRTFTextPreparrer preparer;
    TStringReplacer& vars = preparer.Vars();
    vars.AddOrSetValue(u"%DefaultFont%"_s, u"DefaultFont \"Name=%1\" Size=%2"_s.arg(u"Segoe UI"_s).arg(8));
    vars.AddOrSetValue(u"%PELX_LONG%"_s, u"PELX"_s);
    vars.AddOrSetValue(u"%PELX%"_s, u"PELX"_s);
    const TAgentSetup& agent = Agent();
    vars.AddOrSetValue(u"%BrokerDealer%"_s, BrokerDealer(agent));
    vars.AddOrSetValue(u"%BDAddress%"_s, BDAddress(agent));
    vars.AddOrSetValue(u"%BDPhone%"_s, BDPhone(agent));
    vars.AddOrSetValue(u"%BDWebSite%"_s, BDWebSite(agent));
    page = SplitTextLines(preparer.Process(text, true));
}

// ---------------------------------------------------------------------------
// field values

QVariant TdmMasterReports::plAgentGetFieldValue(const QString& aFieldName) const
{
    const TAgentSetup& agent = Agent();
    const QString& f = aFieldName;
    if (Is(f, "FirstName"_L1))
        return agent.FirstName();
    if (Is(f, "LastName"_L1))
        return agent.LastName();
    if (Is(f, "FullName"_L1))
        return agent.FullName();
    if (Is(f, "FullAddress"_L1))
        return agent.FullAddress();
    if (Is(f, "FullAddressMultiLine"_L1))
        return agent.FullAddressMultiLine();
    if (Is(f, "FullAddressOneLine"_L1))
        return agent.FullAddressOneLine();
    if (Is(f, "CityStateZip"_L1))
        return agent.CityStateZip();
    if (Is(f, "Address"_L1))
        return agent.Address();
    if (Is(f, "City"_L1))
        return agent.City();
    if (Is(f, "State"_L1))
        return agent.State();
    if (Is(f, "Zip"_L1))
        return agent.Zip();
    if (Is(f, "Phone"_L1))
        return agent.Phone();
    if (Is(f, "EMail"_L1))
        return agent.EMail();
    if (Is(f, "Fax"_L1))
        return agent.Fax();
    if (Is(f, "Carrier"_L1))
        return agent.CompanyName();
    if (Is(f, "NameAndContactInfo"_L1))
        return agent.NameAndContactInfoMultiLine();
    if (Is(f, "PhoneDescrip"_L1))
        return agent.Phone().trimmed().isEmpty() ? QString(u""_s) : u"p: "_s + agent.Phone();
    if (Is(f, "FaxDescrip"_L1))
        return agent.Fax().trimmed().isEmpty() ? QString(u""_s) : u"f: "_s + agent.Fax();
    if (Is(f, "PhoneInfo"_L1))
    {
        const TReportsSetup* reports = Reports();
        const bool showFax = (!reports || reports->CoverHasFaxNumber()) && !agent.Fax().trimmed().isEmpty();
        if (agent.Phone().trimmed().isEmpty())
            return showFax ? QVariant(u"f: "_s + agent.Fax()) : QVariant();
        return showFax ? u"p: "_s + agent.Phone() + CRLF + u"f: "_s + agent.Fax() : agent.Phone();
    }
    if (IsAnyOf(f, {"AdvisorTitle"_L1, "AdvisorLicenseID"_L1, "DBA"_L1, "HarwickCoverFooter"_L1}))
        return QVariant();
    return QVariant(u"plAgent:ERROR: "_s + aFieldName);
}

QVariant TdmMasterReports::plPELXConfigGetFieldValue(const QString& aFieldName) const
{
    const QString& f = aFieldName;
    if (Is(f, "ReportCaption"_L1))
        return FMaster.ReportCaption();
    if (IsAnyOf(f, {"Circular230Disclosure"_L1, "GeneralDisclaimer"_L1, "CoverFooter"_L1}))
        return QString(u""_s);
    if (Is(f, "ShowCoverFooter"_L1))
        return false;
    if (Is(f, "FooterNotation"_L1))
        return u"**** REASSIGN **** "_s;
    if (Is(f, "ReportPrintDateTime"_L1))
        return u"****No Used Any More****"_s;
    if (Is(f, "DisclaimerRefNo"_L1))
        return FMaster.OnGetDisclaimerPageFieldValue ? FMaster.OnGetDisclaimerPageFieldValue(&FMaster, aFieldName)
                                                     : QVariant();
    return QVariant();
}

QVariant TdmMasterReports::plReportConfigGetFieldValue(const QString& aFieldName) const
{
    if (Is(aFieldName, "PageDisclaimerHeader"_L1))
    {
        const TReportsSetup* reports = Reports();
        return !reports || reports->UseDefaultPageDisclaimer() ? u"Disclaimer"_s
                                                               : reports->CustomPageDisclaimerHeader();
    }
    if (Is(aFieldName, "PageDisclaimer"_L1))
        return JoinTextLines(FMaster.PageDisclaimer());
    return QVariant();
}

QVariant TdmMasterReports::plClientCoverGetFieldValue(const QString& aFieldName) const
{
    QVariant result;
    if (FMaster.OnGetCoverPageFieldValue)
        result = FMaster.OnGetCoverPageFieldValue(&FMaster, aFieldName);
    if (!IsNullValue(result))
        return result;
    const TppField* field = FplClientCover->FindField(aFieldName);
    if (!field)
        return QVariant();
    TDBDataSetPipelineSource& source = field->Tag == 1 ? *FdsClient : *FdsMaster;
    if (source.Eof())
        return QVariant();
    const TDBField* column = source.DataSet().FindField(aFieldName);
    return column ? column->Value() : QVariant();
}

QVariant TdmMasterReports::plReportDefGetFieldValue(const QString& aFieldName) const
{
    const TReportDef& d = *FReportDef;
    const QString& f = aFieldName;
    struct TColorField
    {
        QLatin1StringView Name;
        TColor Value;
    };
    const TColorField colors[] = {
        {"CaptionFontColor"_L1, d.CaptionFontColor},
        {"CaptionLineColor"_L1, d.CaptionLineColor},
        {"TitleFontColor"_L1, d.TitleFontColor},
        {"TitleLineColor"_L1, d.TitleLineColor},
        {"HeaderFontColor"_L1, d.HeaderFontColor},
        {"SubHeaderFontColor"_L1, d.SubHeaderFontColor},
        {"TeriaryFontColor"_L1, d.TeriaryFontColor},
        {"VertLineColor"_L1, d.VertLineColor},
        {"HorzLineColor"_L1, d.HorzLineColor},
        {"FooterLineColor"_L1, d.FooterLineColor},
        {"FooterFontColor"_L1, d.FooterFontColor},
        {"ShadePrimaryColor"_L1, d.ShadePrimaryColor},
        {"ShadeSecondaryColor"_L1, d.ShadeSecondaryColor},
        {"GridGroupHeaderFontColor"_L1, d.GridGroupHeaderFontColor},
        {"GridHeaderFontColor"_L1, d.GridHeaderFontColor},
        {"GridAltRowBackColor"_L1, d.GridAltRowBackColor},
        {"TeriaryGradiantStartColor"_L1, d.TeriaryGradiantStart},
    };
    for (const TColorField& c : colors)
        if (Is(f, c.Name))
            return c.Value;
    if (Is(f, "TitleBottomOffset"_L1))
        return d.TitleBottomOffset;
    if (Is(f, "ContentBtmOffset"_L1))
        return d.ContentBtmOffset;
    if (Is(f, "HorzLineBtmOffset"_L1))
        return d.HorzLineBtmOffset;
    if (Is(f, "FooterNotation1"_L1))
        return FMaster.ReportFooterNotation1();
    if (Is(f, "FooterNotation2"_L1))
        return FMaster.ReportFooterNotation2();
    if (Is(f, "Copyright"_L1))
        return CopyrightNotice();
    if (Is(f, "HasBranding"_L1))
        return !FpicReportLogo.isNull();
    if (Is(f, "HeaderFooterHMargin"_L1))
        return 0.2f;
    const TReportsSetup* reports = Reports();
    if (Is(f, "FooterShowContinue"_L1))
        return reports && reports->FooterShowContinue();
    if (Is(f, "FooterContinuePos"_L1))
        return reports && reports->FooterContinueLocation() == rfcpRight ? 1 : 0;
    return QVariant();
}

QImage TdmMasterReports::plReportDefGetPicture(const QString& aFieldName) const
{
    return Is(aFieldName, "ReportBranding"_L1) ? FpicReportLogo : QImage();
}

// ---------------------------------------------------------------------------
// TdmMaster

TppDataPipeline* TdmMaster::FindPipeline(const QString& aUserName) const
{
    return ::FindPipeline(FReports->Pipelines(), aUserName);
}

void TdmMaster::BeforePrint()
{
    FReports->BeforePrint();
}

void TdmMaster::PreparePrint()
{
    FReports->PreparePrint();
}
