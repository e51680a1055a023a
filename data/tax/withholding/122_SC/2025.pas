{ South Carolina withholding, tax year 2025: the year script of table 122.
  An employee who claims one or more allowances also takes the standard
  deduction: 10% of the annual wages, at most $7,300. The allowances
  ($4,860 each) come off after it, from the status. }
uses TaxCalcClass, ScriptedFunctions;

var
  aFinished: Boolean;

procedure BeforeCalculate;
var
  aDeduction: Double;
begin
  if Taxes.Allow >= 1 then
  begin
    aDeduction := Taxes.Income * 0.1;
    if aDeduction > 7300 then
      aDeduction := 7300;
    Taxes.Income := Taxes.Income - aDeduction;
  end;
end;

begin
end.
