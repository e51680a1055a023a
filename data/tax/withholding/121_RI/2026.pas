{ Rhode Island withholding, tax year 2026: the year script of table 121.
  The exemption allowance ($1,000 for each exemption, from the status)
  applies only up to annual wages of $290,800; above them no exemption is
  taken. }
uses TaxCalcClass, ScriptedFunctions;

var
  aFinished: Boolean;

procedure BeforeCalculate;
begin
  if Taxes.Income > 290800 then
    Taxes.Allow := 0;
end;

begin
end.
