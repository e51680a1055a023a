{ North Dakota withholding, tax years 2024 to 2026: the year script of
  table 115 (the rule did not change, so every year names this file).
  A Form W-4 from 2019 or earlier takes the hidden tables S1 (single or
  head of household) and M1, whose allowance deduction comes off the annual
  wages; a Form W-4 from 2020 or later takes the visible tables, which
  claim no allowances. }
uses TaxCalcClass, ScriptedFunctions;

var
  aFinished: Boolean;

procedure BeforeCalculate;
begin
  if Taxes.FedUsePre2020W4 then
  begin
    if SameText(Taxes.StatusAbbr, 'M') then
      Taxes.StatusAbbr := 'M1'
    else
      Taxes.StatusAbbr := 'S1';
  end;
end;

begin
end.
