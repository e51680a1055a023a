// Override Crediting: the plan credits interest one quarter late, so every
// crediting moves three months.
var
  aMonthsAdj: Integer;

procedure Calculate;
begin
  aMonthsAdj := aMonthsAdj + 3;
end;

begin
end.
