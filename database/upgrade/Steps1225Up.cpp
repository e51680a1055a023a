// Schema upgrade steps from 1225 on.
#include "database/upgrade/UpgradeSteps.h"

namespace {

// AgentInfo.LoginPassword holds the salted hash of the agent's password
// (about 90 characters), too long for its 20 characters: widened to
// DM_VARCHAR200. Stored values, plain text of older versions among them,
// stay as they are; the column stays NOT NULL.
class TAgentPasswordHashWidth : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1225; }
    static QString ClassName() { return QStringLiteral("TAgentPasswordHashWidth"); }
    static QString Description() { return QStringLiteral("Agent Login Password Hash Width"); }

    bool RequiresUpdate() override
    {
        return FieldExists(QStringLiteral("AgentInfo"), QStringLiteral("LoginPassword")) &&
               !FieldHasDomain(QStringLiteral("AgentInfo"), QStringLiteral("LoginPassword"),
                               QStringLiteral("DM_VARCHAR200"));
    }

    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        if (!RequiresUpdate())
            return;
        CreateDomainIfMissing(QStringLiteral("DM_VARCHAR200"),
                              QStringLiteral("CREATE DOMAIN DM_VARCHAR200 AS VARCHAR(200)"));
        SwitchFieldDomain(QStringLiteral("AgentInfo"), QStringLiteral("LoginPassword"), QStringLiteral("DM_VARCHAR200"));
        ReConnect();
    }
};

}  // namespace

void AddDBUpdates1225Up(TDBUpgradeClassList& aList)
{
    aList.push_back(MakeDBUpgradeClass<TAgentPasswordHashWidth>());
}
