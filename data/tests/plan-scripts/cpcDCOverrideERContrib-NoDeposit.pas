// Override Employer Contribution without the deposit variable: the script
// only rounds the employee's contribution to whole dollars and cannot
// return a deposit.
var
  aDate, aYOS, aAge, aEEContrib, aEROutsideContrib, aPaycheckSalary, aYTDSalary;

procedure Calculate;
begin
  aEEContrib := Round(aEEContrib);
end;

begin
end.
