{ Maine withholding, tax year 2024: the year script of table 100.
  The standard deduction ($11,750 single, $26,350 married) comes off the
  annual wages in full up to the phase-out minimum ($97,150; $194,300), not
  at all above the phase-out maximum ($172,150; $344,300), and in between in
  the part (maximum - annual wages) / divisor ($75,000; $150,000), that part
  rounded to four decimals. The allowances ($5,000 each) come off after it,
  from the status. }
uses TaxCalcClass, ScriptedFunctions;

var
  aFinished: Boolean;

procedure BeforeCalculate;
var
  aDeduction, aMinimum, aMaximum, aDivisor, aPart: Double;
begin
  if SameText(Taxes.StatusAbbr, 'M') then
  begin
    aDeduction := 26350;
    aMinimum := 194300;
    aMaximum := 344300;
    aDivisor := 150000;
  end
  else
  begin
    aDeduction := 11750;
    aMinimum := 97150;
    aMaximum := 172150;
    aDivisor := 75000;
  end;
  if Taxes.Income < aMinimum then
    aPart := 1
  else if Taxes.Income > aMaximum then
    aPart := 0
  else
    aPart := Round((aMaximum - Taxes.Income) / aDivisor * 10000) / 10000;
  Taxes.Income := Taxes.Income - aDeduction * aPart;
end;

begin
end.
