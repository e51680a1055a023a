// Override Inflation: the value grows by the plan's cost-of-living rate
// (set by the plan's InitializePlan script) over the previous value, and
// every step is counted in the plan's shared counter.
var
  gv_COLARate: Double;
  gv_Steps: Integer;

procedure Calculate;
begin
  gv_Steps := gv_Steps + 1;
  CustomCalc.COLARate := gv_COLARate;
  CustomCalc.Value := CustomCalc.PreviousValue * (1 + gv_COLARate);
  CustomCalc.COLAEventCount := gv_Steps;
end;

begin
end.
