// One person's Gap Analysis input fields on screen (offscreen): the values
// of a DC plan with a Roth account loaded into every editor with the one
// refresh that ends a load (the frame's load takes two of these), and a
// visibility refresh alone after an edit (targets 1 ms).
#include "bench/BenchMain.h"
#include "core/types/DateTime.h"
#include "engine/rules/EmploymentHistory.h"
#include "gap/QGPersonInput.h"
#include "gap/ui/input/QGPersonDataFields.h"
#include "platform/ui/Layout.h"

#include <QApplication>
#include <memory>

namespace {

// The plan facts and lists the frame would give, without a database.
class TBenchHost : public IQGPersonFieldsHost
{
public:
    TBenchHost()
    {
        FPlan.PlanID = 6;
        FPlan.PlanName = QStringLiteral("City 457(b)");
        FPlan.Kind = qgpkDCRoth;
        FPlan.AllowsEEContrib = true;
        FPlan.HasERContrib = true;
        FPlan.AllowsERContrib = true;
        FPlan.ERMatchEditable = true;
    }
    TQGVisibilityInput VisibilitySettings(TClientSpouse aCS) const override
    {
        TQGVisibilityInput in;
        in.Input = Input;
        in.IsClient = aCS == csClient;
        in.Plan = FPlan;
        return in;
    }
    TQGPlanFacts PlanFacts(TClientSpouse, int) const override { return FPlan; }
    std::vector<std::pair<QString, int>> RetirePlanItems() const override
    {
        return {{QStringLiteral("None"), 0}, {FPlan.PlanName, FPlan.PlanID}};
    }
    std::vector<std::pair<QString, int>> PayoutMethodItems() const override
    {
        return {{QStringLiteral("As Needed"), rpmAsNeeded}, {QStringLiteral("Percent of Account"), rpmPercentOfAct}};
    }
    std::vector<std::pair<QString, int>> ScenarioItems(TClientSpouse) const override { return {}; }
    TEmploymentHistory* PlanHistory(TClientSpouse) override { return &History; }
    TDateTime Today() const override { return EncodeDate(2026, 6, 1); }

    const TQGPersonInput* Input = nullptr;
    TEmploymentHistory History;

private:
    TQGPlanFacts FPlan;
};

struct TBenchFields
{
    TBenchFields()
    {
        Window.resize(600, 900);
        Tab = new TLayoutControl(&Window);
        Input.DOB = EncodeDate(1970, 3, 15);
        Input.PensionPlan_ID = 6;
        Input.PreTax.Balance = Currency(184500.0);
        Input.PreTax.ElectivePercent = 6;
        Input.Roth.Balance = Currency(12250.0);
        Input.PreTax.IncMethod = sadimIncContribValue;
        Host.Input = &Input;
        Fields = std::make_unique<TQGPersonDataFields>(&Window, Tab, csClient, Input, Host);
        Window.show();
    }
    QWidget Window;
    TLayoutControl* Tab = nullptr;
    TQGPersonInput Input;
    TBenchHost Host;
    std::unique_ptr<TQGPersonDataFields> Fields;
};

void BM_PersonFieldsLoad(benchmark::State& state)
{
    TBenchFields bench;
    for (auto _ : state)
        bench.Fields->LoadData();
}
BENCHMARK(BM_PersonFieldsLoad)->Unit(benchmark::kMillisecond);

void BM_PersonFieldsVisibilityRefresh(benchmark::State& state)
{
    TBenchFields bench;
    bench.Fields->LoadData();
    int i = 0;
    for (auto _ : state)
    {
        // An edit that moves rows: the increase by value on and off.
        bench.Input.PreTax.IncMethod = ++i % 2 ? sadimNone : sadimIncContribValue;
        bench.Fields->UpdateControls();
    }
}
BENCHMARK(BM_PersonFieldsVisibilityRefresh)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
