// Override Employer Contribution: the employer matches half the employee's
// contribution up to 3% of the paycheck's salary, adds 1% of it from ten
// years of service, pays nothing once the year's salary passes 345,000, and
// deposits what the outside contribution leaves.
var
  aDate, aYOS, aAge, aEEContrib, aEROutsideContrib, aPaycheckSalary, aYTDSalary, aERDeposit;

procedure Calculate;
var
  Match;
begin
  Match := aEEContrib * 0.5;
  if Match > aPaycheckSalary * 0.03 then
    Match := aPaycheckSalary * 0.03;
  if aYOS >= 10 then
    Match := Match + aPaycheckSalary * 0.01;
  if aYTDSalary > 345000 then
    Match := 0;
  aERDeposit := Match - aEROutsideContrib;
end;

begin
end.
