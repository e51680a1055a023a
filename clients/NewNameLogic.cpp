#include "clients/NewNameLogic.h"

#include "core/DateRoutines.h"
#include "core/DefaultSetup.h"
#include "core/EmployerSetup.h"

#include <QDate>
#include <algorithm>

namespace {

bool IsBlankOrControl(QChar aChar)
{
    return aChar <= QLatin1Char(' ');
}

}   // namespace

QString ReadTrimmed(const QString& aText)
{
    int first = 0;
    int last = int(aText.size()) - 1;
    while (first <= last && IsBlankOrControl(aText[first]))
        ++first;
    while (last >= first && IsBlankOrControl(aText[last]))
        --last;
    return aText.mid(first, last - first + 1);
}

bool SSNIsEmpty(const QString& aSSN)
{
    return std::none_of(aSSN.begin(), aSSN.end(), [](QChar c) { return c.isDigit(); });
}

bool DOBInRange(TDateTime aDOB)
{
    return aDOB >= MinValidDate && aDOB <= MaxValidDate;
}

TDateRange EmploymentDateRange(TDateTime aDOB)
{
    return {IncMonth(aDOB, 180), IncMonth(aDOB, 1080)};
}

TEmploymentDateState UpdateEmploymentDate(TDateTime aDOB, TDateTime aDOE)
{
    TEmploymentDateState state;
    state.DOE = aDOE;
    if (aDOB <= NoDate)
        return state;
    if (!DOBInRange(aDOB))
    {
        state.Enabled = false;
        return state;
    }
    state.HasRange = true;
    state.Range = EmploymentDateRange(aDOB);
    if (aDOE > NoDate)
        state.DOE = std::clamp(aDOE, state.Range.Min, state.Range.Max);
    return state;
}

TNewNameValidation ValidateNewName(const TNewNameData& aData, int aClientID, const TSSNExists& aSSNExists)
{
    TNewNameValidation v;
    auto fail = [&v](const QString& aItem, const QString& aMessage) {
        v.ErrorItems << aItem;
        if (v.Message.isEmpty())
            v.Message = aMessage;
    };
    auto ssnInUse = [&](const QString& aSSN) {
        if (SSNIsEmpty(aSSN) || !aSSNExists)
            return false;
        const int owner = aSSNExists(aSSN);
        return owner > 0 && owner != aClientID;
    };
    auto doeInvalid = [](const TNewNamePerson& aPerson) {
        if (aPerson.DOE <= NoDate)
            return false;
        const TEmploymentDateState state = UpdateEmploymentDate(aPerson.DOB, aPerson.DOE);
        return state.HasRange && (aPerson.DOE < state.Range.Min || aPerson.DOE > state.Range.Max);
    };

    const TNewNamePerson& c = aData.Client;
    if (c.FirstName.isEmpty())
        fail(NewNameItem::ClientFirstName, QStringLiteral("Client's First Name must be entered."));
    if (c.LastName.isEmpty())
        fail(NewNameItem::ClientLastName, QStringLiteral("Client's Last Name must be entered."));
    if (ssnInUse(c.SSN))
        fail(NewNameItem::ClientSSN, QStringLiteral("Client's Social Security Number already in use."));
    if (!DOBInRange(c.DOB))
        fail(NewNameItem::ClientDOB, QStringLiteral("A valid client's date of birth (DOB) must be entered."));
    if (doeInvalid(c))
        fail(NewNameItem::ClientDOE, QStringLiteral("The employment date for the client is invalid."));
    if (!c.GenderChosen)
        fail(NewNameItem::ClientGender, QStringLiteral("Choose the client's gender."));
    if (aData.HasSpouse)
    {
        const TNewNamePerson& s = aData.Spouse;
        if (s.FirstName.isEmpty())
            fail(NewNameItem::SpouseFirstName, QStringLiteral("Spouse's First Name must be entered."));
        if (s.LastName.isEmpty())
            fail(NewNameItem::SpouseLastName, QStringLiteral("Spouse's Last Name must be entered."));
        if (ssnInUse(s.SSN))
            fail(NewNameItem::SpouseSSN, QStringLiteral("Spouse's Social Security Number already in use."));
        if (s.DOB <= NoDate)
            fail(NewNameItem::SpouseDOB, QStringLiteral("The Spouse's date of birth (DOB) must be entered."));
        if (doeInvalid(s))
            fail(NewNameItem::SpouseDOE, QStringLiteral("The employment date for the spouse is invalid"));
        if (!s.GenderChosen)
            fail(NewNameItem::SpouseGender, QStringLiteral("Choose the spouse's gender."));
    }
    return v;
}

QString NewNameCancelQuestion(TClientActionType aCAT)
{
    return QStringLiteral("The new client data has changed. Do you want to cancel %1 client?")
        .arg(aCAT == catEdit ? QStringLiteral("modifying the") : QStringLiteral("creating a new"));
}

bool IsQuickFillKey(int aKey, Qt::KeyboardModifiers aModifiers)
{
    const Qt::KeyboardModifiers relevant =
        aModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return relevant == Qt::ControlModifier && (aKey == Qt::Key_Q || aKey == Qt::Key_Space);
}

void QuickFill(TNewNameData& aData, const QString& aAgentState, const QString& aAgentName)
{
    aData.State = aAgentState;
    aData.Client.Citizenship = USCitizen;
    aData.Spouse.Citizenship = USCitizen;
    aData.Client.CountryOfRes = UnitedStates;
    aData.Spouse.CountryOfRes = UnitedStates;
    aData.Representative = aAgentName;
}

int ClampRetireMonth(int aMonth)
{
    return std::clamp(aMonth, 1, 12);
}

int DefaultEmployerOf(const TEmployerSetup& aEmployer)
{
    return aEmployer.UseDefaultER() ? aEmployer.DefaultEmployer() : NoneEmployerID;
}

namespace {

void PersonDefaults(TNewNamePerson& aPerson, const TDefaultSetup& aDefaults)
{
    aPerson = TNewNamePerson();
    aPerson.DOB = aDefaults.UseNullDOB() ? NoDate : aDefaults.DOB();
    aPerson.RetireAge = aDefaults.RetireAge();
    aPerson.RetireMonth = ClampRetireMonth(aDefaults.RetireMonth());
    aPerson.PayPerYear = aDefaults.PayPerYear();
    aPerson.Citizenship = USCitizen;
    aPerson.CountryOfRes = UnitedStates;
}

}   // namespace

void ClearSpouseData(TNewNameData& aData, const TDefaultSetup& aDefaults)
{
    PersonDefaults(aData.Spouse, aDefaults);
    aData.Spouse.Gender = aData.Client.Gender == geMale ? geFemale : geMale;
    aData.Spouse.GenderChosen = aData.Client.GenderChosen;
    aData.Spouse.EmployerID = NoEmployerSelected;
}

TMaritalStatus MaritalStatusOf(const QVariant& aStored)
{
    bool ok = false;
    const int value = aStored.toInt(&ok);
    switch (ok ? value : -1)
    {
    case msSingle:
        return msSingle;
    case msWidowed:
        return msWidowed;
    case msDivorced:
        return msDivorced;
    default:
        return msMarried;
    }
}

TMaritalStatus MaritalStatusForSpouse(bool aHasSpouse, TMaritalStatus aNow)
{
    if (aHasSpouse)
        return msMarried;
    return aNow == msMarried ? msSingle : aNow;
}

void AssignNewNameDefaults(TNewNameData& aData, const TDefaultSetup& aDefaults, const TEmployerSetup& aEmployer)
{
    aData = TNewNameData();
    PersonDefaults(aData.Client, aDefaults);
    // No gender is guessed for a new client: the agent picks it.
    aData.Client.Gender = aDefaults.Gender();
    aData.Client.GenderChosen = false;
    aData.Client.EmployerID = DefaultEmployerOf(aEmployer);
    aData.ClientSpouseDOB = aData.Client.DOB;
    // No spouse yet: single until "Has Spouse" is checked.
    aData.MaritalStatus = msSingle;
    ClearSpouseData(aData, aDefaults);
    aData.HasSpouse = false;
}
