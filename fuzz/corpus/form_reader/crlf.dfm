object Form1: TForm
  Caption = #8364#55357#56832
  BorderStyle = bsDialog
  Scaled = false
end
