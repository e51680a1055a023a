#include "gap/VariableParams.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"

using namespace Qt::StringLiterals;

namespace {

// The typographic apostrophe, whichever of the two marks the note used.
constexpr char16_t RightQuote = u'\u2019';

bool IsPossessive(const QString& aParam)
{
    return SameText(aParam, u"'s"_s) || SameText(aParam, QString(RightQuote) + u's');
}

bool IsArticle(const QString& aParam)
{
    return SameText(aParam, u"a"_s);
}

// "an " before a vowel sound as the notes spell it (y included), else "a ".
QString ArticleFor(const QString& aValue)
{
    if (aValue.isEmpty())
        return u"a "_s;
    const QChar first = aValue.at(0);
    const QChar lower = first >= u'A' && first <= u'Z' ? QChar(first.unicode() + 32) : first;
    return QStringView(u"aeiouy").contains(lower) ? u"an "_s : u"a "_s;
}

}   // namespace

TVariableParameter& TVariableParameters::Add(TVariablePos aPos, const QString& aParam)
{
    QString name = aParam;
    int value = 0;
    const int colon = aParam.indexOf(u':');
    if (colon >= 1)
    {
        name = aParam.left(colon);
        if (!TryStrToInt(aParam.mid(colon + 1), value))
            value = -1;
    }
    FItems.push_back(std::make_unique<TVariableParameter>(aPos, name, value));
    return *FItems.back();
}

QString TVariableParameters::Parse(const QString& aText)
{
    Clear();
    QString result = aText;
    qsizetype pos = 0;
    for (;;)
    {
        const qsizetype open = result.indexOf(u'<', pos);
        if (open < 0)
            break;
        const qsizetype close = result.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        Add(open == 0 ? vpBefore : vpAfter, result.mid(open + 1, close - open - 1));
        result.remove(open, close - open + 1);
        pos = open;
    }
    return result;
}

QString TVariableParameters::AddParams(const QString& aText) const
{
    QString result = aText;
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    {
        const TVariableParameter& param = **it;
        QString piece;
        if (IsPossessive(param.Param()))
        {
            if (!aText.isEmpty())
                piece = aText.back().toLower() == u's' ? QString(RightQuote) : QString(RightQuote) + u's';
        }
        else if (IsArticle(param.Param()))
            piece = ArticleFor(aText);
        if (piece.isEmpty())
            continue;
        if (param.Position() == vpAfter)
            result += piece;
        else
            result.prepend(piece);
    }
    return result;
}

QString TVariableParameters::FormattedPercent(double aPercent, int aNumDecimals)
{
    int decimals = aNumDecimals;
    const int d = LastIndexOf(u"d"_s);
    if (d >= 0 && FItems[static_cast<std::size_t>(d)]->Value() >= 0)
        decimals = FItems[static_cast<std::size_t>(d)]->Value();
    QString text = FormatTrimmedPercent(aPercent, decimals);
    const int a = LastIndexOf(u"a"_s);
    if (a >= 0)
    {
        // Said aloud: "an eleven", "an eighteen", "an eight...", "an eighty...".
        const bool an = (aPercent >= 11 && aPercent < 12) || (aPercent >= 18 && aPercent < 19) ||
                        text.startsWith(u'8');
        text.prepend(an ? u"an "_s : u"a "_s);
        FItems.erase(FItems.begin() + a);
    }
    return text;
}

int TVariableParameters::LastIndexOf(const QString& aName) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (SameText(FItems[static_cast<std::size_t>(i)]->Param(), aName))
            return i;
    return -1;
}
