// Override Contrib: members contribute 8% of their pay, 9% from twenty
// years of service; members hired before 2000 contribute 7%.
var
  aAnnualComp, aDOE, aDOB, aCurrYOS, aContrib;

procedure Calculate;
var
  Rate;
begin
  if YearOf(aDOE) < 2000 then
    Rate := 0.07
  else if aCurrYOS >= 20 then
    Rate := 0.09
  else
    Rate := 0.08;
  aContrib := aAnnualComp * Rate;
end;

begin
end.
