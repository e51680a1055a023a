// The defined-benefit account's custom values block (the agent's option
// choices stored with the client's data) and the rules by which each
// assignable value is accepted, refused or rounded.
#include "plans/accounts/DBAccount.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "plans/accounts/DBCreditingRules.h"
#include "platform/trace/Trace.h"

#include <QHash>
#include <QIODevice>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Numbers of the block always use "." as the decimal separator, so that a
// block saved under one locale reads back under another.
QString BlockNumber(double aValue)
{
    return QString::number(aValue, 'f', 2);
}

// The block's lines as key (lower case) to value.
QHash<QString, QString> ReadBlock(const QByteArray& aBytes, QStringList& aLines)
{
    QHash<QString, QString> values;
    const QString text = QString::fromUtf8(aBytes);
    for (QString line : text.split(u'\n'))
    {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        aLines << line;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).toLower();
        if (!values.contains(key))
            values.insert(key, line.mid(eq + 1));
    }
    return values;
}

int IntValue(const QHash<QString, QString>& aValues, const QString& aKey, int aDefault)
{
    bool ok = false;
    const int value = aValues.value(aKey.toLower()).trimmed().toInt(&ok);
    return ok ? value : aDefault;
}

}   // namespace

// ------------------------------------------------------------ the block

void TDBAccount::SaveCustomValuesToStream(QIODevice& aStream)
{
    if (TracingOn)
        TTrace::Instance().EnterMethod(u"SaveCustomValuesToStream"_s);
    TPensionAccount::SaveCustomValuesToStream(aStream);
    QStringList lines;
    lines << u"VERSION=1"_s;
    lines << u"%1=%2"_s.arg(u"ActiveOptionID"_s).arg(ActiveOptionID());
    if (OptionsCustomized())
    {
        for (int i = 0; i < FOptions->Count(); ++i)
        {
            const QString line = FOptions->Items(i)->CustomValuesLine();
            if (!line.isEmpty())
                lines << line;
        }
    }
    else
    {
        for (int i = 0; i < FOptions->Count(); ++i)
        {
            TDBActBaseOption* option = FOptions->Items(i);
            if (option->IsPrimary())
                continue;
            if (option->GetEditSpouseDollar() && !option->CalcSpouseDollar())
                lines << u"OPTION_%1_SPOUSE_DOLLAR=%2"_s.arg(option->OptionID())
                             .arg(BlockNumber(option->SpouseDollar().ToDouble()));
            if (option->GetEditSpousePercent() && !option->CalcSpousePercent())
                lines << u"OPTION_%1_SPOUSE_PERCENT=%2"_s.arg(option->OptionID())
                             .arg(BlockNumber(option->SpousePercentEntry()));
        }
    }
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    aStream.write(bytes);
    if (TracingOn)
    {
        TTrace::Instance().SendLines(u"Custom plan values"_s, lines);
        TTrace::Instance().ExitMethod(u"SaveCustomValuesToStream"_s);
    }
}

void TDBAccount::LoadCustomValuesFromStream(QIODevice& aStream)
{
    TPensionAccount::LoadCustomValuesFromStream(aStream);
    const QByteArray bytes = aStream.readAll();
    if (bytes.isEmpty())
        return;
    FLoading = true;
    struct TLoadingGuard
    {
        bool& Flag;
        ~TLoadingGuard() { Flag = false; }
    } guard{FLoading};

    QStringList lines;
    const QHash<QString, QString> values = ReadBlock(bytes, lines);
    const int version = IntValue(values, u"VERSION"_s, 0);
    if (TracingOn)
    {
        TTrace::Instance().SendLines(u"Custom Values"_s, lines);
        for (int i = 0; i < FOptions->Count(); ++i)
            TTrace::Instance().SendValue(u"ID for \"%1\""_s.arg(FOptions->Items(i)->Name()),
                                         static_cast<long long>(FOptions->Items(i)->OptionID()));
    }
    const int activeID = IntValue(values, u"ActiveOptionID"_s, -1);
    if (activeID >= 0)
        SetActiveOptionID(activeID);
    for (int i = 0; i < FOptions->Count(); ++i)
    {
        TDBActBaseOption* option = FOptions->Items(i);
        if (version == 1)
        {
            const QString line = values.value(option->CustomValuesKey().toLower());
            if (!line.isEmpty())
                option->LoadCustomValuesLine(line);
        }
        if (option->IsPrimary())
            continue;
        const auto number = [&values, option](const QString& aSuffix, bool& aFound) {
            const QString text = values.value(u"option_%1_%2"_s.arg(option->OptionID()).arg(aSuffix));
            aFound = !text.isEmpty();
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            return ok ? value : -1.0;
        };
        QString ignored;
        bool found = false;
        if (option->GetEditSpousePercent())
        {
            const double percent = number(u"spouse_percent"_s, found);
            if (found && percent > -1)
                option->SetSpousePercent(percent, ignored);
        }
        if (option->GetEditSpouseDollar())
        {
            const double dollar = number(u"spouse_dollar"_s, found);
            if (found && dollar > -1)
                option->SetSpouseDollar(Currency(dollar), ignored);
        }
    }
}

void TDBAccount::ClearCustomization()
{
    if (!CustomizedPrimaryOption() && !OptionsCustomized())
        return;
    TPensionAccount::ClearCustomization();
    FCreditingComputed = true;
    FPrePenaltyComputed = true;
    if (FFASMethod == fasmManual)
        FFASMethod = fasmExact;
    for (int i = 0; i < FOptions->Count(); ++i)
        FOptions->Items(i)->ClearCustomization();
    Changed();
}

// ------------------------------------------------------ assignment rules

double TDBAccount::CreditingValue()
{
    EnsureCalculated();
    return FCreditingValue;
}

Currency TDBAccount::PrePenaltyValue()
{
    EnsureCalculated();
    return FPrePenaltyValue;
}

void TDBAccount::SetFAS(Currency aValue)
{
    if (Calculating())
    {
        FFASExact = RoundCurrencyToCents(aValue);
        FFASSimple = FFASExact;
        return;
    }
    FFASManual = aValue;
    FFASMethod = fasmManual;
    FCalcFAS = false;
}

void TDBAccount::SetFASExact(Currency aValue)
{
    if (!GetRunningScript())
        throw ERetirePlanException(u"Access to SetFASExact denied. Value can only be set in scripting."_s);
    FFASExact = aValue;
}

void TDBAccount::SetFASSimple(Currency aValue)
{
    if (!GetRunningScript())
        throw ERetirePlanException(u"Access to SetFASSimple denied. Value can only be set in scripting."_s);
    FFASSimple = aValue;
}

void TDBAccount::SetFinalYearCrediting(double aValue)
{
    if (!GetRunningScript())
        throw ERetirePlanException(u"Access to SetFinalYearCrediting denied. Value can only be set in scripting."_s);
    FFinalYearCrediting = aValue;
}

void TDBAccount::SetAnnualCrediting(double aValue)
{
    if (!Calculating())
        throw ERetirePlanException(u"Unable to set AnnualCrediting.  Value not assignable."_s);
    FAnnualCrediting = std::max(0.0, aValue);
}

void TDBAccount::SetUseAnnualCrediting(bool aValue)
{
    if (!Calculating())
        throw ERetirePlanException(u"Unable to set UseAnnualCrediting.  Value not assignable."_s);
    FUseAnnualCrediting = aValue;
}

void TDBAccount::SetCreditingValue(double aValue)
{
    FCreditingValue = RoundCreditingPercent(std::max(0.0, aValue));
    if (Calculating())
        return;
    FCreditingComputed = false;
    Changed();
}

void TDBAccount::SetPrePenaltyValue(Currency aValue)
{
    FPrePenaltyValue = std::max(Currency(), aValue);
    if (Calculating())
        return;
    FPrePenaltyComputed = false;
    Changed();
}

void TDBAccount::SetFASManual(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FFASManual))
        return;
    FFASManual = aValue;
    Changed();
}

void TDBAccount::SetFASMethod(TDBFASMethod aValue)
{
    if (aValue == FFASMethod)
        return;
    FFASMethod = aValue;
    Changed();
}

void TDBAccount::SetAddFunds(Currency aValue)
{
    if (aValue == FAddFunds)
        return;
    FAddFunds = aValue;
    Changed();
}

void TDBAccount::SetAddCreditingYOS(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FAddCreditingYOS))
        return;
    FAddCreditingYOS = aValue;
    Changed();
}

void TDBAccount::SetAddQualifyingYOS(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FAddQualifyingYOS))
        return;
    FAddQualifyingYOS = aValue;
    Changed();
}

void TDBAccount::SetDivorceReduceMethod(TDBDivorceReduceMethod aValue)
{
    if (aValue == FDivorceReduceMethod)
        return;
    FDivorceReduceMethod = aValue;
    Changed();
}

void TDBAccount::SetDivorceReduceDollar(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FDivorceReduceDollar))
        return;
    FDivorceReduceDollar = aValue;
    Changed();
}

void TDBAccount::SetDivorceReducePercent(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FDivorceReducePercent))
        return;
    FDivorceReducePercent = aValue;
    FDivorceFraction = std::clamp(aValue / 100.0, 0.0, 1.0);
    Changed();
}

void TDBAccount::SetSSOffsetValue(Currency aValue)
{
    FSSOffsetValue = RoundCurrencyToCents(aValue);
}

void TDBAccount::SetPensionAdjValue(Currency aValue)
{
    FPensionAdjValue = RoundCurrencyToCents(aValue);
}
