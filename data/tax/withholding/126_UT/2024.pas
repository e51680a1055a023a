{ Utah withholding, tax years 2024 and 2025: the year script of table 126
  (the method is the same in both years, only its figures move, so both
  years name this file). The status's rate table taxes the annual Utah
  taxable wages (4.55% in 2024, 4.5% in 2025); the withholding allowance
  then comes off the tax. The allowance is the base allowance less 1.3% of
  the wages above the exempt amount, not less than zero:
    2024 (tables effective June 1, 2024): $440 single, $880 married; wages
      above $8,826 single, $17,652 married;
    2025 (tables effective June 1, 2025): $450 single, $900 married; wages
      above $9,107 single, $18,213 married.
  The tax is not less than zero either. Head of household is withheld as
  single. }
uses TaxCalcClass, ScriptedFunctions;

var
  aFinished: Boolean;

procedure AfterCalculate;
var
  aBase, aExempt, aOver, aAllowance: Double;
begin
  if SameText(Taxes.StatusAbbr, 'M') then
  begin
    if Taxes.TaxYearID = 2024 then
    begin
      aBase := 880;
      aExempt := 17652;
    end
    else
    begin
      aBase := 900;
      aExempt := 18213;
    end;
  end
  else if Taxes.TaxYearID = 2024 then
  begin
    aBase := 440;
    aExempt := 8826;
  end
  else
  begin
    aBase := 450;
    aExempt := 9107;
  end;
  aOver := Taxes.Income - aExempt;
  if aOver < 0 then
    aOver := 0;
  aAllowance := aBase - aOver * 0.013;
  if aAllowance > 0 then
    Taxes.TaxDue := Taxes.TaxDue - aAllowance;
end;

begin
end.
