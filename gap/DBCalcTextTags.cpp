/*
 * Replaces the tags in a page note with values for one person. ExpandTextTags finds each tag,
 * splits off its parameters, asks the callback for the value and lets the parameters finish it.
 * ProcessTextTags is the general source of such values and answers problems with a visible text,
 * so the note still comes out whole.
 */
#include "gap/DBCalcTextTags.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/SharedConsts.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "database/Masterdm.h"
#include "engine/driver/RetireCalcs.h"
#include "gap/VariableParams.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/model/PensionPlan.h"

using namespace Qt::StringLiterals;

namespace {

QString PersonWord(TClientSpouse aCS)
{
    return QString(ClientSpouseText[aCS == csSpouse ? 1 : 0]);
}

// A name that fell back to the word "Client" or "Spouse" reads "the client".
QString WithArticle(const QString& aText, TClientSpouse aCS)
{
    // "Client" becomes "the client", while a real name or a pronoun passes unchanged.
    return SameText(aText, PersonWord(aCS)) ? u"the "_s + aText.toLower() : aText;
}

// The defined-contribution account of a person whose plan is one; null
// otherwise.
TDCAccount* DCAccountOf(TRetirePersonBase& aPerson)
{
    auto* person = dynamic_cast<TRetirePerson*>(&aPerson);
    // The plan type decides before the account is cast, so callers must expect null for any other
    // plan.
    if (!person || person->PensionActType() != pptDC)
        return nullptr;
    return dynamic_cast<TDCAccount*>(person->PensionAct());
}

QString AgeInWords(double aYears)
{
    return YearsMonthsDescription(false, false, true, aYears);
}

}   // namespace

// Tests the tag names one after another, ignoring case, and returns at the first match. aMaster
// may be null; each use is guarded and falls back to the person's word.
QString ProcessTextTags(TdmMaster* aMaster, TRetireCalcs& aCalcs, TRetirePersonBase& aPerson, const QString& aTag,
                        TVariableParameters& aParams)
{
    const TClientSpouse cs = aPerson.ClientSpouse();
    const auto firstName = [&] {
        return aMaster ? aMaster->GetPersonsFirstName(cs, PersonWord(cs)) : PersonWord(cs);
    };
    const auto is = [&](const char16_t* aName) { return SameText(aTag, QString::fromUtf16(aName)); };

    if (is(u"GenderHeShe"))
        return WithArticle(aMaster ? aMaster->GetPersonHeShe(cs, firstName()) : PersonWord(cs), cs);
    if (is(u"GenderHisHer"))
        return WithArticle(aMaster ? aMaster->GetPersonHisHer(cs, firstName()) : PersonWord(cs), cs);
    if (is(u"GenderHimHer"))
        return WithArticle(aMaster ? aMaster->GetPersonHimHer(cs) : PersonWord(cs), cs);
    if (is(u"Person"))
        return WithArticle(firstName(), cs);
    if (is(u"DCPreROR"))
    {
        TDCAccount* dc = DCAccountOf(aPerson);
        // The suffixes 1A, 1B and 1C tell which tag met a person without a defined-contribution
        // account.
        return dc ? FormatTrimmedPercent(dc->AccumROR(), 4) : u"Tag Error #1C"_s;
    }
    if (is(u"DCRetireBalance"))
    {
        TDCAccount* dc = DCAccountOf(aPerson);
        return dc ? FormatCurrencyText(dc->RetireActBalance().ToDouble(), 0) : u"Tag Error #1B"_s;
    }
    if (is(u"DCRetireROR"))
    {
        TDCAccount* dc = DCAccountOf(aPerson);
        return dc ? FormatTrimmedPercent(dc->PayoutROR(), 4) : u"Tag Error #1A"_s;
    }
    if (is(u"InflationRate"))
        return aParams.FormattedPercent(aCalcs.RetireInflation(), 2);
    if (is(u"PlanName"))
    {
        auto* person = dynamic_cast<TRetirePerson*>(&aPerson);
        TPensionAccount* act = person && person->PensionActType() != pptNone ? person->PensionAct() : nullptr;
        // Both the account and its plan are checked, since either one missing would leave no name
        // to read.
        if (!act || !act->Plan())
            return u"Tag Error #2"_s;
        return act->Plan()->PlanName();
    }
    if (is(u"RetireAge"))
        return AgeInWords(aPerson.RetireAgeDbl());
    if (is(u"LifeExpectDate"))
        return FormatDateTime(u"mmmm, yyyy"_s, aPerson.RetireLifeExpectDate());
    if (is(u"LifeExpectAge"))
        return AgeInWords(aPerson.RetireLifeExpectAgeCalc());
    return u"Unknown Tag<%1>"_s.arg(aTag);
}

// Copies plain text and answers into a separate result, so a '%' inside an answer is not scanned
// again.
QString ExpandTextTags(const QString& aNote, const TTextTagValue& aTagValue)
{
    QString result;
    qsizetype pos = 0;
    for (;;)
    {
        const qsizetype open = aNote.indexOf(u'%', pos);
        const qsizetype close = open < 0 ? -1 : aNote.indexOf(u'%', open + 1);
        // No closing sign is left, so the rest is copied as it stands: "5% off" stays "5% off".
        if (close < 0)
        {
            result += aNote.mid(pos);
            return result;
        }
        result += aNote.mid(pos, open - pos);
        // In "50%% of pay" the signs are at 2 and 3, so one '%' is written and scanning resumes at
        // 4.
        if (close == open + 1)
            result += u'%';
        else
        {
            // Fresh parameters for every tag keep one tag's settings from reaching the next.
            TVariableParameters params;
            const QString tag = params.Parse(aNote.mid(open + 1, close - open - 1));
            result += params.AddParams(aTagValue(tag, params));
        }
        pos = close + 1;
    }
}
