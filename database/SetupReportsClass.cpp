/*
 * Keeps the report settings of an INI file: colour definitions, saved report selections, folders,
 * page and preview options. TReportsSetup::LoadSettings drives the reading: its field table and
 * the folders first, then the selections and the colours, with keys of earlier formats converted
 * along the way; SaveSettings writes these parts back. Selections form nested numbered sections,
 * from calculator to named selection to report type, and names are compared without regard to case
 * at every level. Colour definitions come from a built-in table or from the INI's custom values,
 * and BuildColorArray turns their arrays into one colour per series.
 */
#include "database/SetupReportsClass.h"

#include "core/CmdLine.h"
#include "core/ConfigFields.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "core/types/AnsiText.h"
#include "core/types/IniFiles.h"
#include "platform/report/RTFPreparer.h"
#include "platform/trace/Trace.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SectionReports = u"Reports"_s;
const QString SectionReportDef = u"ReportDef"_s;
// Plain text has a key of its own, so that a file still holding rich text can be told from a
// converted one. LoadSettings does the conversion and deletes the old key.
const QString KeyDisclaimerText = u"DisclaimerPageText2"_s;
// Earlier versions kept the disclaimer page as rich text under this key.
const QString KeyOldDisclaimerText = u"DisclaimerPageText"_s;
// More colours than an array can sensibly hold mean a damaged count.
constexpr int MaxArrayCount = 256;

// Ranks seven colours: colour j is used once the number of series is above StandardOrder[j]. One
// series takes colour 3, two take colours 3 and 6, three take 2, 3 and 6.
const TReportDefIntegerArray StandardOrder = {5, 4, 2, 0, 3, 6, 1};

// The 17 colours are given by position and must follow the assignments below, which run in the
// same order as ColorMembers; two swapped values still compile but colour the wrong parts. The
// three offsets are the same for every built-in definition.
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
    // A definition's position is the numeric value of its TReportDefType, because BuiltInReportDef
    // uses the type as the index. The table is built on first use and then shared, so whoever
    // wants to change a definition works on a copy.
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
    // The number is checked as an int before the cast, so a file value outside 0 to aHigh gives
    // the default instead of an enum value that has no name. An enumerator added at the end needs
    // a higher aHigh at the call, or it reads back as the default.
    const int value = aINIFile.ReadInteger(aSection, aKey, static_cast<int>(aDefault));
    return value < 0 || value > aHigh ? aDefault : static_cast<E>(value);
}

// The scalar members of a definition with their keys.
struct TColorMember
{
    const char* Key;
    TColor TReportDef::*Member;
};
// Loading and saving both walk this table, so a key is spelled in one place and a member added
// here is read and written alike. The keys stand in users' files: a renamed one no longer finds
// its stored value.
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
// Offsets have a table of their own because a member pointer to a float is another type than one
// to a colour, and because they are read with ReadFloat and a check of their own.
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
    // A count from 1 to 256 is accepted. With 0, a negative number or 257 the whole default array
    // is returned, never a mixture of stored and default colours.
    if (count <= 0 || count > MaxArrayCount)
        return aDefault;
    TReportDefColorArray colors;
    // Keys are numbered from 1, as WriteColorArray writes them: a count of 7 reads PrimaryColor_1
    // to PrimaryColor_7. A missing entry becomes 255, which is pure red, so the array keeps the
    // length its count promised.
    for (int i = 1; i <= count; ++i)
        colors << aINIFile.ReadInteger(SectionReportDef, aPrefix + QString::number(i), 255);
    return colors;
}

// The INI holds no ranks for custom colours, so they are ranked by position: 4 colours give 0, 1,
// 2, 3. BuildColorArray then takes the first colours when there are fewer series than colours.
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
    // The count decides what is read back. Keys numbered above it, left by a longer array, are not
    // deleted here but are not read either. An empty array writes 0, which ReadColorArray answers
    // with the default colours.
    aINIFile.WriteInteger(SectionReportDef, aCountKey, static_cast<int>(aColors.size()));
    for (int i = 0; i < aColors.size(); ++i)
        aINIFile.WriteInteger(SectionReportDef, aPrefix + QString::number(i + 1), aColors[i]);
}

}   // namespace

// Stands in the same order as the built-in definitions, so a new type needs its entry at the same
// place in both.
const char* const ReportDefTypeNames[5] = {"Green (Default)", "Orange", "Custom", "Blue", "Deep Blue"};
const char* const ReportFooterContinuePosNames[2] = {"Left of Branding", "Right of Branding"};

namespace {

// One byte (0 red, 1 green, 2 blue) of a colour; a system colour (negative)
// counts as black.
int ColorByte(TColor aColor, int aByte)
{
    // Red is the lowest byte: of 0x46BB5F, byte 0 is 0x5F, byte 1 is 0xBB and byte 2 is 0x46.
    return aColor < 0 ? 0 : (aColor >> (8 * aByte)) & 0xFF;
}

// Moves each channel from aFrom towards aTo by the share aWeight; 0 gives aFrom and 1 gives aTo.
// The channels are mixed one by one because arithmetic on the whole number would carry from one
// into the next.
TColor BlendColors(TColor aFrom, TColor aTo, double aWeight)
{
    TColor result = 0;
    for (int b = 0; b < 3; ++b)
    {
        const int from = ColorByte(aFrom, b);
        const int to = ColorByte(aTo, b);
        // The step is cut towards zero whichever way it goes: from 200 to 100 at 0.25 gives 200 -
        // 25 = 175, from 10 to 15 at 0.5 gives 10 + 2 = 12.
        const int value = std::min(255, from + static_cast<int>(std::trunc((to - from) * aWeight)));
        result |= value << (8 * b);
    }
    return result;
}

}   // namespace

// Returns exactly aCount colours, or none when aCount is 0 or less. With more series than colours
// it blends between neighbours in the array; otherwise it picks colours by their rank in aOrder
// and returns them in array order, not in rank order.
TReportDefColorArray BuildColorArray(const TReportDefColorArray& aColors, const TReportDefIntegerArray& aOrder,
                                     int aCount)
{
    TReportDefColorArray result;
    if (aCount <= 0)
        return result;
    const int n = static_cast<int>(aColors.size());
    if (n == 0)
    {
        // No colours to choose from: black for every series.
        result.fill(0, aCount);
        return result;
    }
    result.reserve(aCount);
    if (aCount > n)
    {
        for (int i = 0; i < aCount; ++i)
        {
            // Spreads the series evenly along the array. With 3 colours and 4 series the positions
            // are 0, 0.5, 1 and 1.5, so the second series is halfway between colours 0 and 1. A
            // single colour gives position 0 every time and is repeated. The cast has to come
            // first, or the division would drop the fraction.
            const double p = static_cast<double>(i) * (n - 1) / aCount;
            const int low = static_cast<int>(std::floor(p));
            const double fraction = p - low;
            if (fraction == 0)
                result << aColors[low];
            else
                result << BlendColors(aColors[low], aColors[std::min(low + 1, n - 1)], fraction);
        }
        return result;
    }
    // Remembers what the ranks have picked, so that the loop that fills up the rest does not use a
    // colour twice.
    QList<bool> taken(n, false);
    // A colour is picked when its rank is below aCount: StandardOrder with 5 series picks colours
    // 1, 2, 3, 4 and 6, whose ranks are 4, 2, 0, 3 and 1. The size test keeps repeated ranks from
    // giving too many, and colours past the end of a short order are left to the next loop.
    for (int j = 0; j < n && result.size() < aCount; ++j)
        if (j < aOrder.size() && aOrder[j] < aCount)
        {
            result << aColors[j];
            taken[j] = true;
        }
    // An order that does not number every colour: the rest in array order,
    // so that every series has a colour.
    for (int j = 0; j < n && result.size() < aCount; ++j)
        if (!taken[j])
            result << aColors[j];
    return result;
}

const TReportDef& BuiltInReportDef(TReportDefType aType)
{
    // A type outside the known range falls back to deep blue, so the index stays within the table
    // whatever number was cast to the enum.
    const int i = aType >= rdtGreen && aType <= rdbDeepBlue ? static_cast<int>(aType) : static_cast<int>(rdbDeepBlue);
    return BuiltInDefs()[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------------------
// TReportDefs

TReportDefs::TReportDefs() : FActiveReportDef(BuiltInReportDef(rdbDeepBlue)) {}

void TReportDefs::SetActiveReportType(TReportDefType aValue)
{
    FActiveReportDefType = aValue;
    // The definition is copied, so a later change to FCustomReportDef does not show in
    // FActiveReportDef until this is called again.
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

// Replaces whatever aColors held with a palette of aCount colours; a count of 0 or less leaves it
// empty.
void TReportDefs::GetPrimaryColorArray(int aCount, TReportDefColorArray& aColors) const
{
    const TReportDef def = ActiveDef();
    aColors = BuildColorArray(def.PrimaryColorArray, def.PrimaryColorOrder, aCount);
}

void TReportDefs::GetSecondaryColorArray(int aCount, TReportDefColorArray& aColors) const
{
    const TReportDef def = ActiveDef();
    aColors = BuildColorArray(def.SecondaryColorArray, def.SecondaryColorOrder, aCount);
}

void TReportDefs::LoadSettings(const TMemIniFile& aINIFile)
{
    // Deep blue serves twice here, as the default and, being the last enumerator, as the highest
    // value accepted.
    const auto type = ReadEnum(aINIFile, SectionReportDef, u"ActiveReportDef"_s, rdbDeepBlue, rdbDeepBlue);
    FCustomReportDefActive = aINIFile.ReadBool(SectionReportDef, u"CustomReportDefActive"_s, false);
    // The built-in custom definition is all zeros, that is black on black, so when the custom type
    // is active missing scalars are taken from green. With any other type they come from that
    // type's own definition.
    const TReportDef& defaults = BuiltInReportDef(type == rdtCustom1 ? rdtGreen : type);
    TReportDef custom = defaults;
    for (const TColorMember& m : ColorMembers)
        custom.*m.Member = aINIFile.ReadInteger(SectionReportDef, QLatin1String(m.Key), defaults.*m.Member);
    for (const TOffsetMember& m : OffsetMembers)
    {
        const double v = aINIFile.ReadFloat(SectionReportDef, QLatin1String(m.Key), defaults.*m.Member);
        // A value that is not finite gives way to the default, because a NaN would spread through
        // every position calculated from it.
        custom.*m.Member = std::isfinite(v) ? static_cast<float>(v) : defaults.*m.Member;
    }
    // The arrays fall back to deep blue whatever the type is, unlike the scalars above. Each falls
    // back on its own, so a file may supply primary colours and leave out the others.
    const TReportDef& deepBlue = BuiltInReportDef(rdbDeepBlue);
    custom.PrimaryColorArray =
        ReadColorArray(aINIFile, u"PrimaryArrayCount"_s, u"PrimaryColor_"_s, deepBlue.PrimaryColorArray);
    // The ranks are made after the array has been read, because there must be one for each colour
    // and only now is the number known.
    custom.PrimaryColorOrder = InOrder(static_cast<int>(custom.PrimaryColorArray.size()));
    custom.SecondaryColorArray =
        ReadColorArray(aINIFile, u"SecondaryArrayCount"_s, u"SecondaryColor_"_s, deepBlue.SecondaryColorArray);
    custom.SecondaryColorOrder = InOrder(static_cast<int>(custom.SecondaryColorArray.size()));
    custom.ContrastColorArray =
        ReadColorArray(aINIFile, u"ContrastArrayCount"_s, u"ContrastColor_"_s, deepBlue.ContrastColorArray);
    // The custom definition must be in place before the type is set: for rdtCustom1
    // SetActiveReportType copies it, and in the reverse order the previous colours would stay
    // active.
    FCustomReportDef = custom;
    SetActiveReportType(type);
}

void TReportDefs::SaveSettings(TMemIniFile& aINIFile) const
{
    // The custom definition is written whatever type is active, so choosing a built-in one does
    // not lose the user's colours. The ranks are not written; LoadSettings makes them again from
    // the array sizes.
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
// Report selections

namespace {

// Count and Name are used at each level of the nested sections: Count says how many numbered
// sections follow, Name holds the calculator, the selection or the report type.
const QString KeyConfigCount = u"Count"_s;
const QString KeyConfigName = u"Name"_s;
const QString SectionCustomConfig = u"CustomConfig"_s;
const QString PrefixReportConfig = u"ReportConfig"_s;

// A list as comma text: an item holding a comma, a double quote, a blank or
// a control character is quoted, its quotes doubled.
QString IDsToCommaText(const QStringList& aItems)
{
    QStringList parts;
    for (const QString& item : aItems)
    {
        // A blank must be quoted as well as a comma, because IDsFromCommaText ends an unquoted
        // item at either. The item 4"B is written as "4""B", and My List as "My List".
        const bool quote = std::any_of(item.begin(), item.end(),
                                       [](QChar c) { return c == u',' || c == u'"' || c.unicode() <= u' '; });
        parts << (quote ? u'"' + QString(item).replace(u"\""_s, u"\"\""_s) + u'"' : item);
    }
    return parts.join(u',');
}

// Comma text read as the settings of earlier versions were written: items
// end at a comma or a blank unless quoted.
QStringList IDsFromCommaText(const QString& aText)
{
    QStringList items;
    const qsizetype n = aText.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && aText[i].unicode() <= u' ')
            ++i;
    };
    skipBlanks();
    // Each pass begins on a character that is not a blank and moves past at least one, so the loop
    // ends on any text. Two commas in a row yield an empty item, since the second one ends an item
    // before it has begun.
    while (i < n)
    {
        QString item;
        if (aText[i] == u'"')
        {
            ++i;
            while (i < n)
            {
                // Two quotes in a row stand for one quote within the item, a single one closes it:
                // "4""B" reads as 4"B. If the closing quote is missing, the item runs to the end
                // of the text.
                if (aText[i] == u'"')
                {
                    ++i;
                    if (i < n && aText[i] == u'"')
                    {
                        item += u'"';
                        ++i;
                        continue;
                    }
                    break;
                }
                item += aText[i++];
            }
        }
        else
            while (i < n && aText[i] != u',' && aText[i].unicode() > u' ')
                item += aText[i++];
        items << item;
        skipBlanks();
        if (i < n && aText[i] == u',')
        {
            ++i;
            // A comma as the last character stands for one more, empty item. The list A and an
            // empty item is written as A followed by a comma, and reads back as two items because
            // of this.
            if (i == n)
                items << QString();
            skipBlanks();
        }
    }
    return items;
}

// How many numbered sections aPrefix + i (i below aCount) are worth reading:
// one past the highest that exists. A damaged count of billions thus reads
// no more sections than the text holds.
int NumberedSectionBound(const TCustomIniFile& aINIFile, const QString& aPrefix, int aCount)
{
    if (aCount <= 0)
        return 0;
    QStringList sections;
    aINIFile.ReadSections(sections);
    int bound = 0;
    for (const QString& section : sections)
    {
        // Sections are matched to the prefix without regard to case.
        if (!section.startsWith(aPrefix, Qt::CaseInsensitive))
            continue;
        const QString rest = section.mid(aPrefix.size());
        bool ok = false;
        const int index = rest.toInt(&ok);
        // Only a number written the way the readers build it counts: 7 does, 07 does not, and
        // neither does 0_1, the tail of a deeper level. With a stored count of 1000000 and
        // sections 0 and 2 the bound is 3; the gap at 1 is left to the callers, which skip a
        // section without a name.
        if (ok && index >= 0 && index < aCount && QString::number(index) == rest)
            bound = std::max(bound, index + 1);
    }
    return bound;
}

// The one rule for equal names: every lookup in the selection lists goes through it, so names that
// differ only in case share an entry.
bool SameConfigName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}   // namespace

// Returns the entry that already has this type and category, with its lists as they are, and
// creates one only when there is none. A pair therefore occurs once among the entries made here.
TCalculatorReportConfig* TCalculatorReportConfigs::Add(const QString& aReportType, const QString& aCategory)
{
    if (TCalculatorReportConfig* config = GetByTypeAndCat(aReportType, aCategory))
        return config;
    auto* config = new TCalculatorReportConfig(aReportType, aCategory);
    // The base class is named because this class's own Add hides the inherited one.
    TObjectList<TCalculatorReportConfig>::Add(config);
    return config;
}

TCalculatorReportConfig* TCalculatorReportConfigs::GetByTypeAndCat(const QString& aReportType,
                                                                   const QString& aCategory) const
{
    for (TCalculatorReportConfig* config : *this)
        if (SameConfigName(config->ReportType(), aReportType) && SameConfigName(config->Category(), aCategory))
            return config;
    return nullptr;
}

QString TCalculatorReportConfigs::Values() const
{
    QString result;
    // One arg call with all four values replaces the markers in a single pass, so a percent sign
    // followed by a digit in a name or ID is not taken for a marker. Each round puts the text so
    // far in front; the line break this leaves at the very start is trimmed at the end.
    for (const TCalculatorReportConfig* config : *this)
        result = u"%1\r\nReport Type: %2; Category: %3 [%4]"_s.arg(
            result, config->ReportType(), config->Category(), config->CheckedReportIDs().join(u"\r\n"_s).trimmed());
    return result.trimmed();
}

void TCalculatorReportConfigs::LoadFromINI(const TCustomIniFile& aINIFile, const QString& aPrefix)
{
    // The list is replaced, not extended. This matters when an installed selection has the name of
    // a user's own: its report types take the place of the user's instead of mixing with them.
    Clear();
    // The count sits in a section named by the bare prefix, the entries in the prefix followed by
    // 0, 1 and so on: ReportConfig holds the count, ReportConfig0 the first entry.
    const int count = NumberedSectionBound(aINIFile, aPrefix, aINIFile.ReadInteger(aPrefix, KeyConfigCount, 0));
    for (int i = 0; i < count; ++i)
    {
        const QString section = aPrefix + QString::number(i);
        const QString type = aINIFile.ReadString(section, KeyConfigName, QString()).trimmed();
        if (type.isEmpty())
            continue;
        const QString category = aINIFile.ReadString(section, u"Category"_s, QString()).trimmed();
        // Add may return an entry read earlier in this loop. Two sections with the same type and
        // category thus end as one, holding the lists of the later section.
        TCalculatorReportConfig* config = Add(type, category);
        config->ReportIdOrder() = IDsFromCommaText(aINIFile.ReadString(section, u"ReportOrder"_s, QString()));
        config->CheckedReportIDs() = IDsFromCommaText(aINIFile.ReadString(section, u"ReportsChecked"_s, QString()));
    }
}

void TCalculatorReportConfigs::SaveToINI(TCustomIniFile& aINIFile, const QString& aPrefix) const
{
    // Sections numbered above the new count, left from a longer list, are not removed here; the
    // count is what keeps LoadFromINI from reading them.
    aINIFile.WriteInteger(aPrefix, KeyConfigCount, Count());
    for (int i = 0; i < Count(); ++i)
    {
        const QString section = aPrefix + QString::number(i);
        const TCalculatorReportConfig* config = Items(i);
        aINIFile.WriteString(section, KeyConfigName, config->ReportType());
        aINIFile.WriteString(section, u"Category"_s, config->Category());
        aINIFile.WriteString(section, u"ReportOrder"_s, IDsToCommaText(config->ReportIdOrder()));
        aINIFile.WriteString(section, u"ReportsChecked"_s, IDsToCommaText(config->CheckedReportIDs()));
    }
}

TNamedCalculatorReportConfig* TNamedCalculatorReportConfigs::CreateNew(const QString& aName, bool aCanModify)
{
    // A name already present keeps its entry and its report types, and only the can-modify flag is
    // set anew. That is how a selection from the installed file turns a user's selection of the
    // same name into a fixed one.
    for (int i = Count() - 1; i >= 0; --i)
        if (SameConfigName(Items(i)->Name(), aName))
        {
            Items(i)->SetCanModify(aCanModify);
            return Items(i);
        }
    auto* config = new TNamedCalculatorReportConfig(aName, aCanModify);
    TObjectList<TNamedCalculatorReportConfig>::Add(config);
    return config;
}

void TNamedCalculatorReportConfigs::DeleteByName(const QString& aName)
{
    // Runs from the end because Delete moves later entries down, which would make a forward loop
    // skip the one after a match. It does not stop at the first match.
    for (int i = Count() - 1; i >= 0; --i)
        if (SameConfigName(Items(i)->Name(), aName))
            Delete(i);
}

TNamedCalculatorReportConfig* TNamedCalculatorReportConfigs::GetByName(const QString& aName) const
{
    const int i = IndexOf(aName);
    return i >= 0 ? Items(i) : nullptr;
}

// Gives the first match, or -1 when there is none, which GetByName turns into a null pointer.
int TNamedCalculatorReportConfigs::IndexOf(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameConfigName(Items(i)->Name(), aName))
            return i;
    return -1;
}

TCalculatorNamedReportConfigs* TCalculatorNamedReportConfigsList::Add(const QString& aCalcName)
{
    // An existing calculator entry is returned, so a second file loaded into the same list adds
    // its selections to those of the first.
    if (TCalculatorNamedReportConfigs* entry = GetByCalcType(aCalcName))
        return entry;
    auto* entry = new TCalculatorNamedReportConfigs(aCalcName);
    TObjectList<TCalculatorNamedReportConfigs>::Add(entry);
    return entry;
}

TCalculatorNamedReportConfigs* TCalculatorNamedReportConfigsList::GetByCalcType(const QString& aName) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (SameConfigName(Items(i)->CalcName(), aName))
            return Items(i);
    return nullptr;
}

// ---------------------------------------------------------------------------
// TPELXCustomReports

QString TPELXCustomReports::CustomSupportPath()
{
    const QString path = GetCmdLineSwitchValue(u"/CustomReports"_s).trimmed();
    // A folder given on the command line counts only if it exists; otherwise the shared
    // application data folder is used. The result must end in a slash, because the callers append
    // a file name directly.
    if (!path.isEmpty() && QFileInfo(path).isDir())
        return path.endsWith(u'/') ? path : path + u'/';
    return GetCommonAppDataMakerFolder() + u"Reports/"_s;
}

QString TPELXCustomReports::INIFileName()
{
    return CustomSupportPath() + ReleaseName() + u"Reports.INI"_s;
}

QString TPELXCustomReports::INIFileMask()
{
    const QString name = INIFileName();
    // Puts a star before the extension, so XReports.INI becomes XReports*.INI. The star also
    // stands for nothing, so the plain file matches too.
    return name.left(name.lastIndexOf(u'.')) + u"*.INI"_s;
}

// Appends full paths, sorted by name without regard to case, and leaves what aFileNames already
// holds. A folder that does not exist adds nothing.
void TPELXCustomReports::GetCustomReportINIFiles(QStringList& aFileNames)
{
    const QFileInfo mask(INIFileMask());
    // Names as the installation spells them, whatever their case.
    const QFileInfoList files =
        QDir(mask.path()).entryInfoList({mask.fileName()}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        aFileNames << file.absoluteFilePath();
}

std::unique_ptr<TMemIniFile> TPELXCustomReports::CreateINIFile(const QString& aFileName)
{
    return std::make_unique<TMemIniFile>(aFileName);
}

QString TPELXCustomReports::ReportSettingsFileName()
{
    // The underscore before ReportSettings keeps this file outside INIFileMask, so it is not
    // listed among the custom report files.
    return CustomSupportPath() + ReleaseName() + u"_ReportSettings.INI"_s;
}

// ---------------------------------------------------------------------------
// TReportsSetup

QString DefaultReportFolder()
{
    return GetDocumentsMakerFolder2() + u"Reports"_s;
}

namespace {

bool ForceReportFolder(const QString& aPath)
{
    // Succeeds when the folder exists already or could be made with its missing parents. An empty
    // path is refused before mkpath sees it.
    return !aPath.isEmpty() && QDir().mkpath(aPath);
}

}   // namespace

TReportsSetup::TReportsSetup(TMemIniFile* aIF) : TBaseConfig(aIF), FCustomPageDisclaimerHeader(u"Disclaimer"_s) {}

TReportsSetup::~TReportsSetup() = default;

// Every key of section "Reports", in the order it is written.
TConfigFields TReportsSetup::Fields()
{
    const QString& s = SectionReports;
    // The entries work on this object's members, and the lambdas capture this, so the table must
    // not outlive the object; LoadSettings and SaveSettings each make a fresh one. Defaults given
    // as lambdas are values that are known only at run time, such as the screen size or what a
    // member holds at that moment.
    return {
        {s, u"AutoName"_s, FAutoNameReports, false},
        {s, u"AutoGeneratePreview"_s, FAutoGeneratePreview, true},
        {s, u"PrintDirectlyToPrinter"_s, FPrintDirectlyToPrinter, false},
        {s, u"OutlineVisible"_s, FOutlineVisible, true},
        {s, u"PreviewWindowState"_s, FPreviewWindowState, wsMaximized, wsMaximized},
        {s, u"PreviewPagePercent"_s, FPreviewPagePercent, 100},
        {s, u"PreviewPageView"_s, FPreviewPageView, 2},
        {s, u"PreviewFormWidth"_s, FPreviewFormWidth, [] { return TDesktopMetrics::Current().PrimaryScreen.width(); }},
        {s, u"PreviewFormHeight"_s, FPreviewFormHeight,
         [] { return TDesktopMetrics::Current().PrimaryScreen.height(); }},
        {s, u"ForceDirectDraw"_s, FForceDirectDraw, true},
        // Missing, these keep the value in memory.
        {s, u"AllowTransparentImages"_s, FAllowTransparentImages, [this] { return FAllowTransparentImages; }},
        {s, u"PrintCoverPage"_s, FPrintCoverPage, [this] { return FPrintCoverPage; }},
        {s, u"DisclaimerPageInclusion"_s, FDisclaimerPageInclusion, dpoRequired, dpoDoNotShow},
        {s, u"DisclaimerPageLocation"_s, FDisclaimerPageLocation, dplFirst, dplLast},
        {s, u"UseDefaultPageDisclaimer"_s, FUseDefaultPageDisclaimer, true},
        {s, u"DisclaimerHeader"_s, FCustomPageDisclaimerHeader, u"Disclaimer"_s},
        {s, KeyDisclaimerText, FCustomPageDisclaimerText},
        // Missing, the preview window opens at the primary screen's corner:
        // the main window's place is not known to the settings.
        {s, u"PreviewFormLeft"_s, FPreviewFormLeft, [] { return TDesktopMetrics::Current().PrimaryScreen.left(); }},
        {s, u"PreviewFormTop"_s, FPreviewFormTop, [] { return TDesktopMetrics::Current().PrimaryScreen.top(); }},
        {s, u"AutoSelectDefaultReports"_s, FAutoSelectDefaultReports, true},
        {s, u"ShowPreview"_s, FShowReportPreview, true},
        {s, u"PreviewTime"_s, FPreviewTime, rptFast, rptInstant},
        {s, u"ShowTitleOnCover"_s, FShowReportTitleOnCover, true},
        {s, u"CoverHasFaxNumber"_s, FCoverHasFaxNumber, true},
        {s, u"AlwaysSelectCoverPage"_s, FAlwaysSelectCoverPage, true},
        {s, u"CoverPageLayout"_s, FCoverPageLayout, rcplAuto, rcplPortrait},
        {s, u"LanguageID"_s, FLanguageID, 16},
        {s, u"AllowArchiveToFile"_s, FAllowArchiveToFile, false},
        {s, u"ReportDefaultLocation"_s, FReportDefaultLocation, rdlSpecificPath, rdlLastPath},
        // The folders are read with their fall-backs by LoadReportPaths.
        TConfigField::Custom(
            s, u"LastReprotPath"_s, {},
            [this](TCustomIniFile& aIF) { aIF.WriteString(SectionReports, u"LastReprotPath"_s, FLastReportPath); }),
        TConfigField::Custom(s, u"DefaultReportPath"_s, {},
                             [this](TCustomIniFile& aIF) {
                                 // Has a writer but an empty reader: loading the field table
                                 // leaves both folders alone, and LoadReportPaths must follow it.
                                 aIF.WriteString(SectionReports, u"DefaultReportPath"_s, FDefaultReportPath);
                             }),
        {s, u"AfterCreatePDFAction"_s, FAfterCreatePDFAction, acpaNone, acpaOpenFolder},
        {s, u"DefaultFileName"_s, FDefaultFileNameMethod, rdfnFirstLast, rdfnIDLastFirst},
        {s, u"DefaultNameUseImportID"_s, FDefaultNameUseImportID, false},
        {s, u"FooterShowContinue"_s, FFooterShowContinue, false},
        {s, u"FooterContinueLocation"_s, FFooterContinueLocation, rfcpLeft, rfcpRight},
    };
}

void TReportsSetup::LoadReportPaths(const TMemIniFile& aINIFile)
{
    // The default folder is settled first because the last folder falls back on it. A side effect
    // to know about is that loading the settings creates these folders on disk.
    const QString folder = DefaultReportFolder();
    const QString keyDefault = u"DefaultReportPath"_s;
    FDefaultReportPath = aINIFile.ValueExists(SectionReports, keyDefault)
                             ? aINIFile.ReadString(SectionReports, keyDefault, folder)
                             : folder;
    // The key may exist and hold nothing but blanks, which counts as no folder at all.
    if (FDefaultReportPath.trimmed().isEmpty())
        FDefaultReportPath = folder;
    // A stored folder that cannot be made, for instance on a drive that is gone, is replaced in
    // memory by the standard one.
    if (!ForceReportFolder(FDefaultReportPath))
    {
        FDefaultReportPath = folder;
        ForceReportFolder(folder);   // nothing to fall back on when this fails
    }
    // The spelling must stay the same as in Fields(), which writes this key; a change in one place
    // alone would lose the stored folder.
    const QString keyLast = u"LastReprotPath"_s;
    if (aINIFile.ValueExists(SectionReports, keyLast))
    {
        FLastReportPath = aINIFile.ReadString(SectionReports, keyLast, QString());
        // An empty stored path fails here as well, so FLastReportPath ends up as the default
        // folder and not as an empty string.
        if (!ForceReportFolder(FLastReportPath))
            FLastReportPath = FDefaultReportPath;
    }
    else
        FLastReportPath = FDefaultReportPath;
}

void TReportsSetup::LoadCustomNamedConfigs(const TCustomIniFile& aINIFile, bool aCanModify)
{
    // Adds to FCustomConfigs without clearing it, so that LoadSettings can call it for the user's
    // file and then for the installed one. aCanModify goes to every selection read from aINIFile.
    const int count = NumberedSectionBound(aINIFile, SectionCustomConfig,
                                           aINIFile.ReadInteger(SectionCustomConfig, KeyConfigCount, 0));
    for (int i = 0; i < count; ++i)
    {
        const QString section = SectionCustomConfig + QString::number(i);
        const QString calcName = aINIFile.ReadString(section, KeyConfigName, QString()).trimmed();
        if (calcName.isEmpty())
            continue;
        TCalculatorNamedReportConfigs* entry = FCustomConfigs.Add(calcName);
        // For calculator 0 the selections are CustomConfig0_0, CustomConfig0_1 and so on. The
        // report types of selection 1 have their count in CustomConfig0_1_ and their entries in
        // CustomConfig0_1_0 onwards, which is why another underscore is added for LoadFromINI
        // below.
        const QString selectionPrefix = section + u'_';
        const int selections =
            NumberedSectionBound(aINIFile, selectionPrefix, aINIFile.ReadInteger(section, KeyConfigCount, 0));
        if (TracingOn)
        {
            TTrace::Instance().Send(u"Number Load Report Type Config to Load: "_s + calcName);
            TTrace::Instance().SendValue(u"# of Named Configs"_s, static_cast<long long>(selections));
        }
        for (int j = 0; j < selections; ++j)
        {
            const QString selectionSection = selectionPrefix + QString::number(j);
            const QString name = aINIFile.ReadString(selectionSection, KeyConfigName, QString());
            // An empty name marks a gap in the numbering or a section without a Name key; neither
            // makes a selection.
            if (name.isEmpty())
                continue;
            // Selections go by name within one calculator: a name met before gives the existing
            // entry, its flag changed, and LoadFromINI then replaces its content.
            TNamedCalculatorReportConfig* selection = entry->Configs().CreateNew(name, aCanModify);
            selection->Configs().LoadFromINI(aINIFile, selectionSection + u'_');
        }
    }
}

void TReportsSetup::SaveCustomNamedConfigs(TCustomIniFile& aINIFile) const
{
    // Builds the same section names as LoadCustomNamedConfigs, so the two must change together.
    // Entries are numbered afresh from 0, which closes any gaps. The can-modify flag is not
    // stored; on loading it follows from the file a selection is read from.
    aINIFile.WriteInteger(SectionCustomConfig, KeyConfigCount, FCustomConfigs.Count());
    for (int i = 0; i < FCustomConfigs.Count(); ++i)
    {
        const TCalculatorNamedReportConfigs* entry = FCustomConfigs[i];
        const QString section = SectionCustomConfig + QString::number(i);
        aINIFile.WriteString(section, KeyConfigName, entry->CalcName());
        aINIFile.WriteInteger(section, KeyConfigCount, entry->Configs().Count());
        for (int j = 0; j < entry->Configs().Count(); ++j)
        {
            const TNamedCalculatorReportConfig* selection = entry->Configs()[j];
            const QString selectionSection = section + u'_' + QString::number(j);
            aINIFile.WriteString(selectionSection, KeyConfigName, selection->Name());
            selection->Configs().SaveToINI(aINIFile, selectionSection + u'_');
        }
    }
}

void TReportsSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(u"TReportsSetup.LoadSettings"_s);
    try
    {
        // Comes first because later steps build on it: the disclaimer conversion needs
        // FUseDefaultPageDisclaimer, and the old OpenPDF key overrules the action read here.
        Fields().Load(aINIFile);
        LoadReportPaths(aINIFile);

        FCustomDisclaimerUpdated = false;
        if (aINIFile.ValueExists(SectionReports, KeyOldDisclaimerText))
        {
            // Earlier versions kept rich text; the page now keeps plain text.
            const QString rich = AnsiToString(aINIFile.ReadBinary(SectionReports, KeyOldDisclaimerText));
            FCustomPageDisclaimerText = StringToAnsi(RTFToPlainText(rich));
            // With the old key gone, the conversion does not run again on this INI and cannot
            // overwrite text the user edits later.
            aINIFile.DeleteKey(SectionReports, KeyOldDisclaimerText);
            aINIFile.DeleteKey(SectionReports, KeyDisclaimerText);
            aINIFile.WriteBinary(SectionReports, KeyDisclaimerText, FCustomPageDisclaimerText);
            // The conversion is reported only when the user's own disclaimer is in use; with the
            // default text there is nothing on the page that changed.
            FCustomDisclaimerUpdated = !FUseDefaultPageDisclaimer;
        }

        // Earlier versions counted the default selections in "Reports".
        const QString keyOldCount = u"ConfigCount"_s;
        if (aINIFile.ValueExists(SectionReports, keyOldCount))
        {
            // The count must move before the default selections are loaded, because LoadFromINI
            // looks for it in the section ReportConfig. It is copied as text, and a value that
            // makes no sense is handled there like any other.
            aINIFile.WriteString(PrefixReportConfig, KeyConfigCount,
                                 aINIFile.ReadString(SectionReports, keyOldCount, QString()));
            aINIFile.DeleteKey(SectionReports, keyOldCount);
        }
        FDefaultConfigs.LoadFromINI(aINIFile, PrefixReportConfig);

        // Cleared here because LoadCustomNamedConfigs only adds. The installed file comes second
        // so that its selections win over the user's of the same name and end up fixed.
        FCustomConfigs.Clear();
        LoadCustomNamedConfigs(aINIFile, true);
        const QString installed = TPELXCustomReports::ReportSettingsFileName();
        if (QFileInfo(installed).isFile())
        {
            const std::unique_ptr<TMemIniFile> file = TPELXCustomReports::CreateINIFile(installed);
            LoadCustomNamedConfigs(*file, false);
        }

        // Earlier versions only knew whether to open the PDF.
        const QString keyOpenPDF = u"OpenPDF"_s;
        if (aINIFile.ValueExists(SectionReports, keyOpenPDF))
        {
            // The old yes or no becomes open the file or do nothing, in place of the action from
            // the field table. Deleting the key lets a newer choice stand at the next load.
            FAfterCreatePDFAction = aINIFile.ReadBool(SectionReports, keyOpenPDF, false) ? acpaOpenFile : acpaNone;
            aINIFile.DeleteKey(SectionReports, keyOpenPDF);
        }

        FReportDefs.LoadSettings(aINIFile);
    }
    catch (const Exception& e)
    {
        if (TracingOn)
            TTrace::Instance().SendError(u"TReportsSetup.LoadSettings: "_s + e.Message());
        // Passes on the same exception with its type unchanged. Whatever was read before the
        // failure stays in the members; nothing is rolled back.
        throw;
    }
}

void TReportsSetup::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
    // Also writes the two report folders, through their writers in the field table. Only
    // present-day keys are written, so the ones LoadSettings has converted do not come back.
    Fields().Save(aINIFile);
    FDefaultConfigs.SaveToINI(aINIFile, PrefixReportConfig);
    SaveCustomNamedConfigs(aINIFile);
    FReportDefs.SaveSettings(aINIFile);
}

QString TReportsSetup::ActiveReportPath() const
{
    // The folder is checked again at each call, since it may have disappeared after loading; the
    // default folder is then used, without being checked itself.
    if (FReportDefaultLocation == rdlLastPath && !FLastReportPath.isEmpty() && QFileInfo(FLastReportPath).isDir())
        return FLastReportPath;
    return FDefaultReportPath;
}

// ---------------------------------------------------------------------------
// TReportArchiveSetup

TReportArchiveSetup::TReportArchiveSetup(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TConfigFields TReportArchiveSetup::Fields()
{
    // These two keys share the section Reports with TReportsSetup but are not in its table, so
    // each class reads and writes only its own.
    return {
        {SectionReports, u"AlwaysPrintToArchive"_s, FAlwaysPrintToArchive, true},
        {SectionReports, u"ArchivePreviewedReports"_s, FArchivePreviewedReports, false},
    };
}

void TReportArchiveSetup::LoadSettings(TMemIniFile& aINIFile)
{
    Fields().Load(aINIFile);
}

void TReportArchiveSetup::SaveSettings(TMemIniFile& aINIFile)
{
    // Runs the base class's part first and then adds the two keys, in the same order as
    // TReportsSetup::SaveSettings.
    TBaseConfig::SaveSettings(aINIFile);
    Fields().Save(aINIFile);
}
