/*
 * Answers the employer editor's questions with an id, a set of in-use boxes or a refusal text,
 * where an empty text means allowed. The boxes travel from the stored hidden-field list through
 * ReadEmployerInUse to the agent and return through WriteEmployerInUse. A save runs
 * ValidateEmployer before it reaches the data module, and a delete first counts the paychecks that
 * use the file. Nothing is remembered here between calls: the state lives in the employer, the
 * setup and the data module that the caller passes in.
 */
#include "clients/EmployerEditorLogic.h"

#include "core/EmployerSetup.h"
#include "core/TypedLists.h"
#include "database/DBAccess.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/dmEmployer.h"

using namespace Qt::StringLiterals;

namespace {

// The most checks any pay year has (weekly pay).
constexpr int MaxChecksPerYear = 52;

}   // namespace

namespace {

// The stored Hide flag of the field aID, whatever the editor mode: the
// hidden-field getters also answer for the mode and the plan types, which
// would lose a choice the agent made before switching modes or plan types.
bool StoredHidden(const TERHiddenFields& aFields, int aID)
{
    // The list holds ids, and Inverse turns the meaning of an entry round: a listed id is hidden
    // for a normal field but shown for an inverse one. An id missing from the table counts as not
    // hidden.
    for (const TERHiddenField& field : ERHiddenFieldTable())
        if (field.ID == aID)
            return aFields.FieldsCfg().ValueExists(aID) != field.Inverse;
    return false;
}

// Counterpart of StoredHidden: it adds or removes the id so that StoredHidden would give aHidden
// back. An id outside the table changes nothing.
void StoreHidden(TERHiddenFields& aFields, int aID, bool aHidden)
{
    for (const TERHiddenField& field : ERHiddenFieldTable())
        if (field.ID == aID)
        {
            TIntegerList& list = aFields.FieldsCfg();
            const int at = list.IndexOf(aID);
            // The id belongs in the list when aHidden differs from Inverse. Testing the position
            // as well keeps a repeated write from adding the id twice or deleting at -1.
            if (aHidden != field.Inverse && at < 0)
                list.Add(aID);
            else if (aHidden == field.Inverse && at >= 0)
                list.Delete(at);
        }
}

}   // namespace

TEmployerInUse ReadEmployerInUse(const TEmployer& aEmployer)
{
    const TERHiddenFields& h = aEmployer.HiddenFields();
    TEmployerInUse r;
    r.AddIncome = !StoredHidden(h, 1);
    r.SummerPay = !StoredHidden(h, 2);
    r.Sec125 = !StoredHidden(h, 3);
    r.Secondary = !StoredHidden(h, 4);
    r.Pension = !StoredHidden(h, 5);
    r.StateTaxes = !StoredHidden(h, 6);
    r.LocalTaxes = !StoredHidden(h, 7);
    r.AfterTax = !StoredHidden(h, 8);
    r.FICA = !StoredHidden(h, 9);
    r.PrimaryRoth = !StoredHidden(h, 10);
    r.SecondaryRoth = !StoredHidden(h, 11);
    return r;
}

void WriteEmployerInUse(TEmployer& aEmployer, const TEmployerInUse& aInUse)
{
    // The mode is taken from the employer itself, so it must be set before the boxes are written.
    const bool simple = aEmployer.EditorMode() == eemSimple;
    TERHiddenFields& h = aEmployer.HiddenFields();
    StoreHidden(h, 1, !aInUse.AddIncome);
    StoreHidden(h, 2, simple || !aInUse.SummerPay);
    StoreHidden(h, 3, !aInUse.Sec125);
    StoreHidden(h, 4, !aInUse.Secondary);
    StoreHidden(h, 5, !aInUse.Pension);
    StoreHidden(h, 6, !aInUse.StateTaxes);
    StoreHidden(h, 7, !aInUse.LocalTaxes);
    StoreHidden(h, 8, !aInUse.AfterTax);
    StoreHidden(h, 9, !aInUse.FICA);
    StoreHidden(h, 10, !aInUse.PrimaryRoth);
    // The secondary plan's Roth account is hidden along with the plan, so a ticked Roth box is not
    // kept once Secondary is cleared.
    StoreHidden(h, 11, simple || !aInUse.Secondary || !aInUse.SecondaryRoth);
}

int ChooseEditorEmployerID(const TdmEmployer& aDM, int aRequestedID, const TEmployerSetup& aSetup)
{
    if (aDM.EmployerIDExists(aRequestedID))
        return aRequestedID;
    // The remembered id is checked for existence too, because its file may have been deleted since
    // it was stored.
    if (aSetup.LastERFile() >= 0 && aDM.EmployerIDExists(aSetup.LastERFile()))
        return aSetup.LastERFile();
    return aDM.DefaultEmployerID();
}

int EmployerIDToLoad(int aID, const TEmployerSetup& aSetup)
{
    // Unlike ChooseEditorEmployerID, this does not ask the database whether the id exists; the
    // result may name a file that is gone.
    if (aID != 0)
        return aID;
    if (aSetup.LastERFile() > -1)
        return aSetup.LastERFile();
    if (aSetup.DefaultEmployer() > -1)
        return aSetup.DefaultEmployer();
    return -1;
}

QString CheckEmployerName(const TdmEmployer& aDM, const QString& aName, int aIgnoreID)
{
    // The length is measured on the trimmed name, so blanks at the ends do not help a short name:
    // "Abc  " counts as 3 and is refused.
    const QString name = aName.trimmed();
    if (name.length() < MinEmployerNameLength)
        return u"The Employer Name must be a least 5 characters long"_s;
    if (name.length() > MaxEmployerNameLength)
        return u"The Employer Name can be at most %1 characters long"_s.arg(MaxEmployerNameLength);
    if (aDM.GetEmployerNameExists(name, aIgnoreID))
        return QString::fromUtf16(EmployerNameExistsText);
    return QString();
}

QString CheckEmployerRename(const TdmEmployer& aDM, int aID, const QString& aCurrentName, const QString& aNewName)
{
    const QString name = aNewName.trimmed();
    // A change of case alone skips the uniqueness test, but only for a name of full length. An old
    // name that is too short falls through to CheckEmployerName and is refused there.
    if (name.compare(aCurrentName.trimmed(), Qt::CaseInsensitive) == 0 && name.length() >= MinEmployerNameLength)
        return QString();
    return CheckEmployerName(aDM, name, aID);
}

void EmployerDeleteHiddenIDs(const TdmEmployer& aDM, int aShownID, int aActiveID, const TEmployerSetup& aSetup,
                             TIntegerList& aHideIDs)
{
    aDM.IDsUseByPaychecks(aHideIDs);
    aHideIDs.Add(aShownID);
    if (aActiveID > 0)
        aHideIDs.Add(aActiveID);
    // With the default employer shown, its id is already in the list through aShownID.
    if (aSetup.UseDefaultER() && aShownID != aSetup.DefaultEmployer())
        aHideIDs.Add(aSetup.DefaultEmployer());
}

QStringList ValidateEmployer(const TEmployer& aEmployer)
{
    QStringList r;
    const int pays = aEmployer.PayPerYear();
    if (pays < 1 || pays > MaxChecksPerYear)
        r << u"Pays per year must be from 1 to %1 (it is %2)."_s.arg(MaxChecksPerYear).arg(pays);
    const auto rate = [&r](const QString& aName, double aValue)
    {
        if (aValue < 0 || aValue > 100)
            r << u"The %1 rate must be from 0 %% to 100 %% (it is %2 %%)."_s.arg(aName).arg(aValue);
    };
    rate(u"FICA"_s, aEmployer.FICARate());
    rate(u"Medicare"_s, aEmployer.MedicareRate());
    rate(u"additional pay's federal tax"_s, aEmployer.AddIncomeFederalTaxRate());
    rate(u"additional pay's state tax"_s, aEmployer.AddIncomeStateTaxRate());
    rate(u"additional pay's local tax"_s, aEmployer.AddIncomeLocalTaxRate());
    // With a pay count below 1 the comparison is skipped, so one bad number does not bring a
    // second message.
    if (pays >= 1 && aEmployer.RaiseCheckNo() > pays)
        r << u"The raise starts with check %1, but the employer pays only %2 checks a year."_s
                 .arg(aEmployer.RaiseCheckNo())
                 .arg(pays);
    const TSummerPay& sp = aEmployer.SummerPay();
    // With 52 pays, 12 checks after check 40 end exactly at 52 and pass; 13 checks would reach 53
    // and are refused.
    if (sp.Active() && pays >= 1 && sp.AfterCheckNo() + sp.NumberOfChecks() > pays)
        r << u"Summer pay after check %1 over %2 checks runs past the %3 checks of the year."_s.arg(sp.AfterCheckNo())
                 .arg(sp.NumberOfChecks())
                 .arg(pays);
    const auto schedule = [&r](const QString& aName, const QString& aSchedule)
    {
        // One character of a schedule stands for one check, and the limit is MaxChecksPerYear,
        // whatever the employer's own pay count is.
        if (aSchedule.length() > MaxChecksPerYear)
            r << u"The %1 schedule names %2 checks; a year has at most %3."_s.arg(aName)
                     .arg(aSchedule.length())
                     .arg(MaxChecksPerYear);
    };
    schedule(u"additional pay"_s, aEmployer.ScheduleAddIncome());
    schedule(u"section 125"_s, aEmployer.Schedule125());
    schedule(u"pension"_s, aEmployer.SchedulePension());
    schedule(u"primary plan"_s, aEmployer.TSA().Schedule());
    schedule(u"secondary plan"_s, aEmployer.Four57().Schedule());
    for (int i = 0; i < aEmployer.LocalTaxes().Count(); ++i)
        if (aEmployer.LocalTaxes()[i]->TaxName().trimmed().isEmpty())
            r << u"Local tax %1 has no name."_s.arg(i + 1);
    return r;
}

QString SaveEditedEmployer(TdmEmployer& aDM, const TEmployer& aEmployer)
{
    // All problems are gathered before refusing, so the agent sees the whole list at once and
    // nothing is stored in part.
    const QStringList problems = ValidateEmployer(aEmployer);
    if (!problems.isEmpty())
        return u"The employer file was not saved:\n"_s + problems.join(u'\n');
    aDM.SaveEmployer(aEmployer);
    return QString();
}

QString DeleteEditedEmployer(TdmEmployer& aDM, int aID)
{
    // Usage is counted before existence is tested, so an id that paychecks still name gets the
    // usage message even when its employer file is gone.
    const int uses = aDM.DBAccess()
                         .SelectValue(u"select count(*) from PaycheckInfo where Employer_Id = :id"_s, {{u"id"_s, aID}})
                         .toInt();
    if (uses > 0)
        return u"The employer file is used by %1 client paycheck(s) and can not be deleted. Give those clients "
               "another employer file first."_s.arg(uses);
    if (!aDM.EmployerIDExists(aID))
        return u"The employer file (Employer ID: %1) no longer exists."_s.arg(aID);
    aDM.DeleteEmployer(aID);
    return QString();
}
