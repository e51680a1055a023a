{ Rhode Island withholding, tax years 2024 to 2026: the year script of
  table 121 (the rule is the same every year, only its wage limit moves, so
  every year names this file). The exemption allowance ($1,000 for each
  exemption, from the status) applies only up to the year's annual wage
  limit: $274,650 in 2024, $283,250 in 2025, $290,800 in 2026; above it no
  exemption is taken. }
uses TaxCalcClass, ScriptedFunctions;

var
  aFinished: Boolean;

procedure BeforeCalculate;
var
  aLimit: Double;
begin
  if Taxes.TaxYearID = 2024 then
    aLimit := 274650
  else if Taxes.TaxYearID = 2025 then
    aLimit := 283250
  else
    aLimit := 290800;
  if Taxes.Income > aLimit then
    Taxes.Allow := 0;
end;

begin
end.
