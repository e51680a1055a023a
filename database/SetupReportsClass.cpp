#include "database/SetupReportsClass.h"

#include "core/ConfigFields.h"
#include "core/types/AnsiText.h"
#include "core/types/IniFiles.h"
#include "platform/report/RTFPreparer.h"
#include "platform/trace/Trace.h"

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SectionReports = u"Reports"_s;
const QString SectionReportDef = u"ReportDef"_s;
const QString KeyDisclaimerText = u"DisclaimerPageText2"_s;
// Earlier versions kept the disclaimer page as rich text under this key.
const QString KeyOldDisclaimerText = u"DisclaimerPageText"_s;
// More colours than an array can sensibly hold mean a damaged count.
constexpr int MaxArrayCount = 256;

const TReportDefIntegerArray StandardOrder = {5, 4, 2, 0, 3, 6, 1};

TReportDef MakeDef(std::array<TColor, 17> c, TReportDefColorArray aPrimary, TReportDefIntegerArray aPrimaryOrder,
                   TReportDefColorArray aSecondary, TReportDefIntegerArray aSecondaryOrder,
                   TReportDefColorArray aContrast)
{
    TReportDef d;
    d.CaptionFontColor = c[0];
    d.TitleFontColor = c[1];
    d.TitleLineColor = c[2];
    d.TitleBottomOffset = 0.075f;
    d.HeaderFontColor = c[3];
    d.SubHeaderFontColor = c[4];
    d.TeriaryFontColor = c[5];
    d.ContentBtmOffset = 0.025f;
    d.HorzLineBtmOffset = 0.075f;
    d.CaptionLineColor = c[6];
    d.VertLineColor = c[7];
    d.HorzLineColor = c[8];
    d.FooterLineColor = c[9];
    d.FooterFontColor = c[10];
    d.ShadePrimaryColor = c[11];
    d.ShadeSecondaryColor = c[12];
    d.GridGroupHeaderFontColor = c[13];
    d.GridHeaderFontColor = c[14];
    d.GridAltRowBackColor = c[15];
    d.TeriaryGradiantStart = c[16];
    d.PrimaryColorArray = std::move(aPrimary);
    d.PrimaryColorOrder = std::move(aPrimaryOrder);
    d.SecondaryColorArray = std::move(aSecondary);
    d.SecondaryColorOrder = std::move(aSecondaryOrder);
    d.ContrastColorArray = std::move(aContrast);
    return d;
}

const std::array<TReportDef, 5>& BuiltInDefs()
{
    static const std::array<TReportDef, 5> defs = {
        // rdtGreen
        MakeDef({0x201F23, 0x46BB5F, 0x46BB5F, 0xF1BF24, 0xF1BF24, 0x67553C, 0x46BB5F, 0xCFC6BD, 0xADA9A8, 0x46BB5F,
                 0x201F23, 0xD9EEE2, 0xEFF8F3, 0x585858, 0x787878, 0xD9EEE2, 0xE8E5E1},
                {0xF9E5A5, 0xEAD38C, 0xDBC173, 0xCCAF5A, 0xBD9D41, 0xAE8B28, 0x9A780A}, StandardOrder,
                {0xB3D5BA, 0xA5CAA9, 0x97BF98, 0x89B487, 0x7BA976, 0x6D9E65, 0x5D8F4F}, StandardOrder,
                {0x46BB5F, 0x5F46BB, 0x4675BB, 0xBB7946, 0x2465F1, 0x24CBF1, 0xF124A2}),
        // rdtOrange
        MakeDef({0x201F23, 0x07A4FF, 0x07A4FF, 0xF1BF24, 0xF1BF24, 0x67553C, 0x07A4FF, 0xCFC6BD, 0xADA9A8, 0x07A4FF,
                 0x201F23, 0xD7E0FD, 0xEBEFFE, 0x585858, 0x787878, 0xD7E0FD, 0xE8E5E1},
                {0xFFC78F, 0xF29537, 0xE78A2C, 0xDC7F21, 0xD17416, 0xC6690B, 0xBB5E00}, StandardOrder,
                {0xA3B4EB, 0x94A8E8, 0x859CE5, 0x7690E2, 0x6784DF, 0x5878DC, 0x4568D7}, StandardOrder,
                {0x4907FF, 0xFF07BD, 0xBDFF07, 0x24BFF1, 0xF16524, 0xF1CB24, 0xA224F1}),
        // rdtCustom1
        MakeDef({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 2, 3}, {0, 0, 0, 0},
                {0, 1, 2, 3}, {}),
        // rdtBlue
        MakeDef({0x713800, 0xAE5700, 0x800000, 0xBB5E00, 0xCA6500, 0x67553C, 0x280000, 0x280000, 0x280000, 0x280000,
                 0xBB5E00, 0xFFE0C1, 0xFFF0E1, 0x585858, 0x787878, 0xFFF0E1, 0xE8E5E1},
                {0xFF9D61, 0xF29251, 0xE58741, 0xD87C31, 0xCB7121, 0xBE6611, 0xAE5700}, StandardOrder,
                {0xB8E389, 0xABD879, 0x9ECD69, 0x91C259, 0x84B749, 0x77AC39, 0x659E26}, StandardOrder,
                {0xAE5700, 0x0043AE, 0x009AAE, 0xAE0083, 0x034AFF, 0xFFDD03, 0xFF0392, 0x03C8FF}),
        // rdbDeepBlue
        MakeDef({0xA87345, 0x5C8A45, 0x5C8A45, 0xA87345, 0xC4976F, 0x67553C, 0x5C8A45, 0x500000, 0x500000, 0x5C8A45,
                 0x714E2F, 0xDFC7B0, 0xECDDCE, 0x6C5858, 0x8C7878, 0xDFC7B0, 0xE8E5E1},
                {0xCAA17C, 0xBF9671, 0xB48B66, 0xA9805B, 0x9E7550, 0x936A45, 0x885E38}, StandardOrder,
                {0x9DD7BB, 0x8DCCAE, 0x7DC1A1, 0x6DB694, 0x5DAB87, 0x4DA07A, 0x3D956B}, StandardOrder,
                {0x5C8A45, 0x454B8A, 0x456D8A, 0x8A4550, 0xC4976F, 0x6F8FC4, 0x6FBAC4, 0xC46FB0}),
    };
    return defs;
}

template <typename E>
E ReadEnum(const TMemIniFile& aINIFile, const QString& aSection, const QString& aKey, E aDefault, int aHigh)
{
    const int value = aINIFile.ReadInteger(aSection, aKey, static_cast<int>(aDefault));
    return value < 0 || value > aHigh ? aDefault : static_cast<E>(value);
}

// The scalar members of a definition with their keys.
struct TColorMember
{
    const char* Key;
    TColor TReportDef::*Member;
};
const std::array<TColorMember, 17> ColorMembers = {{
    {"CaptionFontColor", &TReportDef::CaptionFontColor},
    {"TitleFontColor", &TReportDef::TitleFontColor},
    {"TitleLineColor", &TReportDef::TitleLineColor},
    {"HeaderFontColor", &TReportDef::HeaderFontColor},
    {"SubHeaderFontColor", &TReportDef::SubHeaderFontColor},
    {"TeriaryFontColor", &TReportDef::TeriaryFontColor},
    {"CaptionLineColor", &TReportDef::CaptionLineColor},
    {"VertLineColor", &TReportDef::VertLineColor},
    {"HorzLineColor", &TReportDef::HorzLineColor},
    {"FooterLineColor", &TReportDef::FooterLineColor},
    {"FooterFontColor", &TReportDef::FooterFontColor},
    {"ShadePrimaryColor", &TReportDef::ShadePrimaryColor},
    {"ShadeSecondaryColor", &TReportDef::ShadeSecondaryColor},
    {"GridGroupHeaderFontColor", &TReportDef::GridGroupHeaderFontColor},
    {"GridHeaderFontColor", &TReportDef::GridHeaderFontColor},
    {"GridAltRowBackColor", &TReportDef::GridAltRowBackColor},
    {"TeriaryGradiantStart", &TReportDef::TeriaryGradiantStart},
}};
struct TOffsetMember
{
    const char* Key;
    float TReportDef::*Member;
};
const std::array<TOffsetMember, 3> OffsetMembers = {{
    {"TitleBottomOffset", &TReportDef::TitleBottomOffset},
    {"ContentBtmOffset", &TReportDef::ContentBtmOffset},
    {"HorzLineBtmOffset", &TReportDef::HorzLineBtmOffset},
}};

// An array of colours stored as a count and numbered keys; with no count
// (or a damaged one) the deep blue colours.
TReportDefColorArray ReadColorArray(const TMemIniFile& aINIFile, const QString& aCountKey, const QString& aPrefix,
                                    const TReportDefColorArray& aDefault)
{
    const int count = aINIFile.ReadInteger(SectionReportDef, aCountKey, 0);
    if (count <= 0 || count > MaxArrayCount)
        return aDefault;
    TReportDefColorArray colors;
    for (int i = 1; i <= count; ++i)
        colors << aINIFile.ReadInteger(SectionReportDef, aPrefix + QString::number(i), 255);
    return colors;
}

TReportDefIntegerArray InOrder(int aCount)
{
    TReportDefIntegerArray order;
    for (int i = 0; i < aCount; ++i)
        order << i;
    return order;
}

void WriteColorArray(TMemIniFile& aINIFile, const QString& aCountKey, const QString& aPrefix,
                     const TReportDefColorArray& aColors)
{
    aINIFile.WriteInteger(SectionReportDef, aCountKey, static_cast<int>(aColors.size()));
    for (int i = 0; i < aColors.size(); ++i)
        aINIFile.WriteInteger(SectionReportDef, aPrefix + QString::number(i + 1), aColors[i]);
}

}  // namespace

const TReportDef& BuiltInReportDef(TReportDefType aType)
{
    const int i = aType >= rdtGreen && aType <= rdbDeepBlue ? static_cast<int>(aType) : static_cast<int>(rdbDeepBlue);
    return BuiltInDefs()[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------------------
// TReportDefs

TReportDefs::TReportDefs() : FActiveReportDef(BuiltInReportDef(rdbDeepBlue))
{
}

void TReportDefs::SetActiveReportType(TReportDefType aValue)
{
    FActiveReportDefType = aValue;
    FActiveReportDef = aValue == rdtCustom1 ? FCustomReportDef : BuiltInReportDef(aValue);
}

TReportDef TReportDefs::ActiveDef() const
{
    return BuiltInReportDef(rdbDeepBlue);
}

TReportDef TReportDefs::DefaultDef() const
{
    return BuiltInReportDef(rdbDeepBlue);
}

TReportDef TReportDefs::GetReportDef(TReportDefType aIndex) const
{
    return BuiltInReportDef(aIndex);
}

void TReportDefs::LoadSettings(const TMemIniFile& aINIFile)
{
    const auto type = ReadEnum(aINIFile, SectionReportDef, u"ActiveReportDef"_s, rdbDeepBlue, rdbDeepBlue);
    FCustomReportDefActive = aINIFile.ReadBool(SectionReportDef, u"CustomReportDefActive"_s, false);
    const TReportDef& defaults = BuiltInReportDef(type == rdtCustom1 ? rdtGreen : type);
    TReportDef custom = defaults;
    for (const TColorMember& m : ColorMembers)
        custom.*m.Member = aINIFile.ReadInteger(SectionReportDef, QLatin1String(m.Key), defaults.*m.Member);
    for (const TOffsetMember& m : OffsetMembers)
    {
        const double v = aINIFile.ReadFloat(SectionReportDef, QLatin1String(m.Key), defaults.*m.Member);
        custom.*m.Member = std::isfinite(v) ? static_cast<float>(v) : defaults.*m.Member;
    }
    const TReportDef& deepBlue = BuiltInReportDef(rdbDeepBlue);
    custom.PrimaryColorArray = ReadColorArray(aINIFile, u"PrimaryArrayCount"_s, u"PrimaryColor_"_s,
                                              deepBlue.PrimaryColorArray);
    custom.PrimaryColorOrder = InOrder(static_cast<int>(custom.PrimaryColorArray.size()));
    custom.SecondaryColorArray = ReadColorArray(aINIFile, u"SecondaryArrayCount"_s, u"SecondaryColor_"_s,
                                                deepBlue.SecondaryColorArray);
    custom.SecondaryColorOrder = InOrder(static_cast<int>(custom.SecondaryColorArray.size()));
    custom.ContrastColorArray = ReadColorArray(aINIFile, u"ContrastArrayCount"_s, u"ContrastColor_"_s,
                                               deepBlue.ContrastColorArray);
    FCustomReportDef = custom;
    SetActiveReportType(type);
}

void TReportDefs::SaveSettings(TMemIniFile& aINIFile) const
{
    aINIFile.WriteInteger(SectionReportDef, u"ActiveReportDef"_s, static_cast<int>(FActiveReportDefType));
    aINIFile.WriteBool(SectionReportDef, u"CustomReportDefActive"_s, FCustomReportDefActive);
    for (const TColorMember& m : ColorMembers)
        aINIFile.WriteInteger(SectionReportDef, QLatin1String(m.Key), FCustomReportDef.*m.Member);
    for (const TOffsetMember& m : OffsetMembers)
        aINIFile.WriteFloat(SectionReportDef, QLatin1String(m.Key), FCustomReportDef.*m.Member);
    WriteColorArray(aINIFile, u"PrimaryArrayCount"_s, u"PrimaryColor_"_s, FCustomReportDef.PrimaryColorArray);
    WriteColorArray(aINIFile, u"SecondaryArrayCount"_s, u"SecondaryColor_"_s, FCustomReportDef.SecondaryColorArray);
    WriteColorArray(aINIFile, u"ContrastArrayCount"_s, u"ContrastColor_"_s, FCustomReportDef.ContrastColorArray);
}

// ---------------------------------------------------------------------------
// TReportsSetup

TReportsSetup::TReportsSetup(TMemIniFile* aIF) : TBaseConfig(aIF), FCustomPageDisclaimerHeader(u"Disclaimer"_s)
{
}

TReportsSetup::~TReportsSetup() = default;

// Every key of section "Reports", in the order it is written.
TConfigFields TReportsSetup::Fields()
{
    const QString& s = SectionReports;
    return {
        {s, u"ForceDirectDraw"_s, FForceDirectDraw, true},
        // Missing, it keeps the value in memory.
        {s, u"AllowTransparentImages"_s, FAllowTransparentImages, [this] { return FAllowTransparentImages; }},
        {s, u"AutoSelectDefaultReports"_s, FAutoSelectDefaultReports, true},
        {s, u"ShowPreview"_s, FShowReportPreview, true},
        {s, u"PreviewTime"_s, FPreviewTime, rptFast, rptInstant},
        {s, u"ShowTitleOnCover"_s, FShowReportTitleOnCover, true},
        {s, u"CoverHasFaxNumber"_s, FCoverHasFaxNumber, true},
        {s, u"AlwaysSelectCoverPage"_s, FAlwaysSelectCoverPage, true},
        {s, u"CoverPageLayout"_s, FCoverPageLayout, rcplAuto, rcplPortrait},
        {s, u"AllowArchiveToFile"_s, FAllowArchiveToFile, false},
        {s, u"FooterShowContinue"_s, FFooterShowContinue, false},
        {s, u"FooterContinueLocation"_s, FFooterContinueLocation, rfcpLeft, rfcpRight},
        {s, u"DisclaimerPageInclusion"_s, FDisclaimerPageInclusion, dpoRequired, dpoDoNotShow},
        {s, u"UseDefaultPageDisclaimer"_s, FUseDefaultPageDisclaimer, true},
        {s, u"DisclaimerHeader"_s, FCustomPageDisclaimerHeader, u"Disclaimer"_s},
        {s, KeyDisclaimerText, FCustomPageDisclaimerText},
    };
}

void TReportsSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(u"TReportsSetup.LoadSettings"_s);
    Fields().Load(aINIFile);
    FCustomDisclaimerUpdated = false;
    if (aINIFile.ValueExists(SectionReports, KeyOldDisclaimerText))
    {
        // Earlier versions kept rich text; the page now keeps plain text.
        const QString rich = AnsiToString(aINIFile.ReadBinary(SectionReports, KeyOldDisclaimerText));
        FCustomPageDisclaimerText = StringToAnsi(RTFToPlainText(rich));
        aINIFile.DeleteKey(SectionReports, KeyOldDisclaimerText);
        aINIFile.DeleteKey(SectionReports, KeyDisclaimerText);
        aINIFile.WriteBinary(SectionReports, KeyDisclaimerText, FCustomPageDisclaimerText);
        FCustomDisclaimerUpdated = !FUseDefaultPageDisclaimer;
    }
    FReportDefs.LoadSettings(aINIFile);
}

void TReportsSetup::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
    Fields().Save(aINIFile);
    FReportDefs.SaveSettings(aINIFile);
}
