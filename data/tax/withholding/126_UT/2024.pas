{ Utah withholding, tax year 2024: the year script of table 126.
  Tables effective June 1, 2024: the status's rate table taxes the annual Utah
  taxable wages at 4.55%; the withholding allowance then comes off the tax.
  The allowance is the base allowance ($440 single, $880 married) less 1.3% of
  the wages above $8,826 (single) or $17,652 (married), not less than zero; the
  tax is not less than zero either. Head of household is withheld as single. }
uses TaxCalcClass, ScriptedFunctions;

var
  aFinished: Boolean;

procedure AfterCalculate;
var
  aBase, aExempt, aOver, aAllowance: Double;
begin
  if SameText(Taxes.StatusAbbr, 'M') then
  begin
    aBase := 880;
    aExempt := 17652;
  end
  else
  begin
    aBase := 440;
    aExempt := 8826;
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
