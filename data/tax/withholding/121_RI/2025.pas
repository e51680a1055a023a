{ Rhode Island withholding, tax year 2025: the year script of table 121.
  The exemption allowance ($1,000 for each exemption, from the status)
  applies only up to annual wages of $283,250; above them no exemption is
  taken. }
uses TaxCalcClass, ScriptedFunctions;

var
  aFinished: Boolean;

procedure BeforeCalculate;
begin
  if Taxes.Income > 283250 then
    Taxes.Allow := 0;
end;

begin
end.
