{ Maine withholding, tax year 2025: the year script of table 100.
  The standard deduction ($12,150 single, $27,150 married) comes off the
  annual wages in full up to the phase-out minimum ($100,000; $200,050), not
  at all above the phase-out maximum ($175,000; $350,050), and in between in
  the part (maximum - annual wages) / divisor ($75,000; $150,000), that part
  rounded to four decimals. The allowances ($5,150 each) come off after it,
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
    aDeduction := 27150;
    aMinimum := 200050;
    aMaximum := 350050;
    aDivisor := 150000;
  end
  else
  begin
    aDeduction := 12150;
    aMinimum := 100000;
    aMaximum := 175000;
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
