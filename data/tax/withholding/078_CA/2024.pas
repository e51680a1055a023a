{ California withholding, tax year 2024: the year script of table 78.
  Method B, exact calculation, of the California Withholding Schedules for
  2024 (DE 44). Taxes.Income is the employee's annual wages.

  - Married with two or more regular allowances takes the hidden status M2
    (standard deduction $10,726 instead of $5,363; the same rate table).
  - Low income exemption: annual wages not above $17,769 (single, or married
    with 0 or 1 allowance) or $35,538 (married with 2 or more allowances)
    are not taxed; the calculation ends with nothing to withhold.
  The exemption allowance credit ($158.40 for each regular allowance) is the
  year's after-tax credit. }
uses TaxCalcClass, ScriptedFunctions;

var
  aFinished: Boolean;

procedure BeforeCalculate;
var
  aLowIncome: Double;
begin
  aLowIncome := 17769;
  if SameText(Taxes.StatusAbbr, 'M') and (Taxes.Allow >= 2) then
  begin
    Taxes.StatusAbbr := 'M2';
    aLowIncome := 35538;
  end;
  if Taxes.Income <= aLowIncome then
  begin
    Taxes.TaxDue := 0;
    aFinished := True;
  end;
end;

begin
end.
