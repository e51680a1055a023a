// After Re-Request Funds: a re-request is granted up to half the balance,
// and nothing is granted in December.
var
  Date, Requested, Granted, Balance;

procedure Calculate;
begin
  if MonthOf(Date) = 12 then
    Granted := 0
  else if Requested > Balance / 2 then
    Granted := Balance / 2
  else
    Granted := Requested;
end;

begin
end.
