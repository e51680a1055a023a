#include "clients/AgentEditorLogic.h"

#include "core/types/Exception.h"
#include "database/AgentPassword.h"
#include "database/NameLength.h"

namespace {

bool NameTaken(const TAgentRows& aRows, const QString& aName)
{
    for (const TAgentRow& row : aRows)
        if (row.LoginName.compare(aName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The password the row is saved with is long enough: a typed one by its
// length; a kept one when it is a hash (its length tells nothing) or a
// plain text of enough characters.
bool PasswordLongEnough(const TAgentRow& aRow)
{
    if (AgentPasswordTyped(aRow))
        return aRow.Password.size() >= MinAgentPasswordLength;
    if (aRow.StoredPassword.isEmpty())
        return false;
    return IsAgentPasswordHash(aRow.StoredPassword) || aRow.StoredPassword.size() >= MinAgentPasswordLength;
}

}   // namespace

QString NewAgentName(const TAgentRows& aRows)
{
    const QString base = QStringLiteral("New Agent");
    QString name = base;
    for (int counter = 2; NameTaken(aRows, name); ++counter)
        name = base + QStringLiteral(" #") + QString::number(counter);
    return name;
}

bool AgentPasswordTyped(const TAgentRow& aRow)
{
    return !aRow.Password.isEmpty() || !aRow.PasswordAgain.isEmpty();
}

bool AgentPasswordsDiffer(const TAgentRow& aRow)
{
    return aRow.Password != aRow.PasswordAgain;
}

bool AgentLoginNameRepeated(const TAgentRows& aRows, int aIndex)
{
    if (aIndex < 0 || aIndex >= static_cast<int>(aRows.size()))
        return false;
    const QString& name = aRows[static_cast<size_t>(aIndex)].LoginName;
    for (int i = 0; i < static_cast<int>(aRows.size()); ++i)
        if (i != aIndex && aRows[static_cast<size_t>(i)].LoginName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TAgentValidation ValidateAgents(const TAgentRows& aRows, int aLoginNameWidth)
{
    TAgentValidation result;
    for (size_t i = 0; i < aRows.size(); ++i)
    {
        const TAgentRow& row = aRows[i];
        for (size_t j = i + 1; j < aRows.size() && result.Valid; ++j)
            if (aRows[j].LoginName == row.LoginName)
                result.Valid = false;
        if (!PasswordLongEnough(row) || row.LoginName.size() < MinAgentLoginNameLength || AgentPasswordsDiffer(row))
            result.Valid = false;
        if (result.Message.isEmpty())
        {
            try
            {
                CheckNameLength(QStringLiteral("login name"), row.LoginName, aLoginNameWidth);
            }
            catch (const EPELXException& e)
            {
                result.Valid = false;
                result.Message = e.Message();
            }
        }
    }
    return result;
}
