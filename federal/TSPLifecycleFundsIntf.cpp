// The lifecycle funds as the plans' TSP accounts and fund holdings read them.
#include "federal/TSPLifecycleFunds.h"
#include "plans/contrib/TSPFunds.h"

namespace {

class TTSPLifeCycleFundsView : public ITSPLifeCycleFunds
{
public:
    TBaseTSPLifeCycleFund* ByID(int aID) const override { return TSPLifeCycleFunds().ByID(aID); }
    int ID(const TBaseTSPLifeCycleFund& aFund) const override { return aFund.ID(); }
    QString Name(const TBaseTSPLifeCycleFund& aFund) const override { return aFund.Name(); }
    bool IsCustom(const TBaseTSPLifeCycleFund& aFund) const override { return aFund.IsCustom(); }
    bool IsMixed(const TBaseTSPLifeCycleFund& aFund) const override { return aFund.IsMixed(); }
    bool HasExpired(const TBaseTSPLifeCycleFund& aFund) const override { return aFund.HasExpired(); }
    bool GetAllocPercents(const TBaseTSPLifeCycleFund& aFund, TDateTime aDate,
                          TGFCSIPercents& aPercents) const override
    {
        const TTSPAllocQuarter* quarter = aFund.GetTSPValuesForDate(aDate);
        if (!quarter)
            return false;
        for (int type = tspG; type <= tspI; ++type)
            aPercents[static_cast<std::size_t>(type)] = quarter->GetAllocByFundType(type) * 100;
        return true;
    }
};

}   // namespace

void InstallTSPLifeCycleFunds()
{
    static const TTSPLifeCycleFundsView view;
    SetTSPLifeCycleFunds(&view);
}
