// Initialize Pension Plan: the plan's cost-of-living rate and a count of the
// inflation steps, shared with the plan's other scripts. The constant is the
// script's own: constants are never shared.
var
  gv_COLARate: Double;
  GV_Steps: Integer;

const
  gv_Version = 2;

procedure InitializePlan;
begin
  gv_COLARate := 0.025;
  GV_Steps := 0;
end;

begin
end.
