{ Maine withholding, tax years 2024 and 2025: the year script of table 100
  (the method is the same in both years, only its figures move, so both
  years name this file). The standard deduction comes off the annual wages
  in full up to the phase-out minimum, not at all above the phase-out
  maximum, and in between in the part (maximum - annual wages) / divisor,
  that part rounded to four decimals:
    2024: deduction $11,750 single, $26,350 married; minimum $97,150 /
      $194,300; maximum $172,150 / $344,300;
    2025: deduction $12,150 / $27,150; minimum $100,000 / $200,050; maximum
      $175,000 / $350,050;
    divisor $75,000 single, $150,000 married.
  The allowances ($5,000 each in 2024, $5,150 in 2025) come off after it,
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
    aDivisor := 150000;
    if Taxes.TaxYearID = 2024 then
    begin
      aDeduction := 26350;
      aMinimum := 194300;
      aMaximum := 344300;
    end
    else
    begin
      aDeduction := 27150;
      aMinimum := 200050;
      aMaximum := 350050;
    end;
  end
  else
  begin
    aDivisor := 75000;
    if Taxes.TaxYearID = 2024 then
    begin
      aDeduction := 11750;
      aMinimum := 97150;
      aMaximum := 172150;
    end
    else
    begin
      aDeduction := 12150;
      aMinimum := 100000;
      aMaximum := 175000;
    end;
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
