// After Request Funds: in the first five years of retirement and before 65,
// at most 4% of the balance is granted; Status 1 tells that the grant was
// cut, 0 that it stands.
var
  Date, Requested, Granted, Balance, Status, YearsRetired, aCurrAge;

procedure Calculate;
var
  Cap;
begin
  Status := 0;
  if (YearsRetired < 5) and (aCurrAge < 65) then
  begin
    Cap := Balance * 0.04;
    if Granted > Cap then
    begin
      Granted := Cap;
      Status := 1;
    end;
  end;
end;

begin
end.
